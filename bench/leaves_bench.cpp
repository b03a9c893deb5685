// Leaves per second of the demo's spoke figure: the real path (the app's
// spoke_branch through the graphics layer into the platform's memory and
// window contexts) against a bare reference that does the same leaf work
// straight into two plain buffers, measured in the same run.
//
// The display is headless (ZORVIC_DISPLAY=headless, ZORVIC_SCREEN=1024x768)
// unless the environment says otherwise; bench/window_bench.sh runs this
// binary with ZORVIC_DISPLAY=window under its own X server.  After the runs
// the binary prints the real/bare wall-time ratio of the best runs (and of
// the medians), the figure to compare across machines (absolute rates are
// not).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/spoke_figure.h"
#include "bench/bench_layer.h"

namespace {

constexpr double kCentreX = 200.0;
constexpr double kCentreY = 250.0;

long long leaves_at(int depth) {
  long long n = 1;
  for (int i = 0; i < depth; ++i) n *= 3;
  return n;
}

// ---------------------------------------------------------------------------
// The bare reference: what a naive program would write for the same figure.
// Two plain buffers of exactly width x 4 bytes per row, the sizes of the
// page bitmap and of the client surface; per leaf the same cosine, sine and
// truncations as draw_spoke, two pixel stores and two one-pixel lines with
// the platform's pixel rule (nearest minor coordinate, an exact half to the
// smaller one, final point not painted).  No clipping: every spoke lies
// inside both buffers.

struct PlainBuffer {
  int width, height;
  int pitch;  // pixels per row: the width, unless a variant asks for slack
  std::vector<uint32_t> pixels;
  PlainBuffer(int w, int h, int p)
      : width(w), height(h), pitch(p), pixels(static_cast<size_t>(p) * h) {}
};

PlainBuffer* bare_page = nullptr;  // the buffers the bare leaf draws into
PlainBuffer* bare_client = nullptr;
PlainBuffer* plain_page = nullptr;   // 1024 x 768, rows of exactly 4096 bytes
PlainBuffer* padded_page = nullptr;  // the same with the page bitmap's row pitch
uint32_t bare_colour = 0x00FFFF55;

void bare_line(PlainBuffer& b, int x0, int y0, int x1, int y1, uint32_t colour) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool x_major = adx >= ady;
  const int n = x_major ? adx : ady;
  const int dm = x_major ? dy : dx;
  const int sM = (x_major ? dx : dy) > 0 ? 1 : -1;
  const int sm = dm >= 0 ? 1 : -1;
  const ptrdiff_t major = x_major ? sM : ptrdiff_t{sM} * b.pitch;
  const ptrdiff_t minor = x_major ? ptrdiff_t{sm} * b.pitch : sm;
  const int add = 2 * (dm < 0 ? -dm : dm), sub = 2 * n;
  int err = dm >= 0 ? -n : 1 - n;
  uint32_t* p = b.pixels.data() + static_cast<ptrdiff_t>(y0) * b.pitch + x0;
  for (int i = 0; i < n; ++i) {
    *p = colour;
    p += major;
    err += add;
    if (err > 0) {
      p += minor;
      err -= sub;
    }
  }
}

void bare_leaf(double x, double y, double angle) {
  const double x2 = static_cast<double>(static_cast<long double>(x) +
                                        static_cast<long double>(std::cos(angle)) * 100.0L);
  const double y2 = static_cast<double>(static_cast<long double>(y) +
                                        static_cast<long double>(std::sin(angle)) * 100.0L);
  const int ix2 = static_cast<int>(x2), iy2 = static_cast<int>(y2);
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  bare_page->pixels[static_cast<size_t>(iy2) * bare_page->pitch + ix2] = bare_colour;
  bare_client->pixels[static_cast<size_t>(iy2) * bare_client->pitch + ix2] = bare_colour;
  bare_line(*bare_page, ix, iy, ix2, iy2, bare_colour);
  bare_line(*bare_client, ix, iy, ix2, iy2, bare_colour);
}

// The demo's recursion, written the same way (two separate roundings of the
// angle kept by volatile), ending in the bare leaf.  noinline keeps it a
// real recursion, as the demo's is.
__attribute__((noinline)) void bare_branch(double x, double y, int depth, double angle) {
  if (depth <= 0) {
    bare_leaf(x, y, angle);
    return;
  }
  bare_branch(x, y, depth - 1, angle);
  volatile double stepped = angle + spoke_angle_step;
  bare_branch(x, y, depth - 1, stepped);
  volatile double back = stepped - spoke_angle_step;
  bare_branch(x, y, depth - 1, back);
}

// ---------------------------------------------------------------------------
// Set-up: the layer opened once for the whole binary, and a check that the
// bare reference paints exactly what the real path paints.

bool layer_open = false;
std::string setup_problem;

// Compares a surface with a plain buffer over the buffer's area.
bool same_pixels(const zorvic::Surface& s, const PlainBuffer& b) {
  if (s.width != b.width || s.height != b.height) return false;
  for (int y = 0; y < b.height; ++y)
    if (std::memcmp(s.row(y), b.pixels.data() + static_cast<size_t>(y) * b.pitch,
                    static_cast<size_t>(b.width) * 4) != 0)
      return false;
  return true;
}

// Opens the layer.  With `check`, one depth-6 figure drawn both ways must
// leave identical pixels in both surfaces (the real path's yellow is read
// back first); the callgrind workloads skip it so that nothing but the
// measured recursion runs inside the collected function.
void open_layer(bool check) {
  setup_problem = bench::open_layer();
  if (!setup_problem.empty()) return;
  const graphics_record& g = graphics_state;
  zorvic::Surface* page = bench::surface_of(g.memory_dc);
  zorvic::Surface* client = bench::surface_of(g.window_dc);
  plain_page = new PlainBuffer(page->width, page->height, page->width);
  padded_page = new PlainBuffer(page->width, page->height, page->pitch);
  bare_page = plain_page;
  bare_client = new PlainBuffer(client->width, client->height, client->width);
  layer_open = true;
  if (!check) return;
  std::fprintf(stderr,
               "leaves_bench: display %s, page %d x %d (pitch %d pixels), client %d x %d "
               "(pitch %d pixels)\n",
               getenv("ZORVIC_DISPLAY"), page->width, page->height, page->pitch, client->width,
               client->height, client->pitch);
  spoke_branch(kCentreX, kCentreY, 0, 0.0);
  bare_colour = client->row(250)[300];
  std::fill(bare_page->pixels.begin(), bare_page->pixels.end(), page->row(0)[0]);
  std::fill(bare_client->pixels.begin(), bare_client->pixels.end(), client->row(0)[0]);
  spoke_branch(kCentreX, kCentreY, 6, 0.0);
  bare_branch(kCentreX, kCentreY, 6, 0.0);
  if (!same_pixels(*page, *bare_page) || !same_pixels(*client, *bare_client)) {
    setup_problem = "the bare reference and the real path paint different pixels";
    layer_open = false;
  }
}

template <typename Body>
void run_leaves(benchmark::State& state, Body body) {
  if (!layer_open) {
    state.SkipWithError(setup_problem.c_str());
    return;
  }
  const int depth = static_cast<int>(state.range(0));
  const double leaves = static_cast<double>(leaves_at(depth));
  for (auto _ : state) body(depth);
  const double total = leaves * static_cast<double>(state.iterations());
  state.counters["leaves"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
  // Wall time per leaf (seconds, shown with an SI prefix): a rate inverted.
  state.counters["per_leaf"] =
      benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_leaves(benchmark::State& state) {
  run_leaves(state, [](int depth) { spoke_branch(kCentreX, kCentreY, depth, 0.0); });
}

void BM_bare_reference(benchmark::State& state) {
  run_leaves(state, [](int depth) {
    bare_branch(kCentreX, kCentreY, depth, 0.0);
    benchmark::ClobberMemory();
  });
}

// Not a target: the bare reference with the page bitmap's row pitch instead
// of rows of exactly 4,096 bytes, to show how much of the real path's time
// the platform's bitmap layout saves.
void BM_bare_padded_page(benchmark::State& state) {
  bare_page = padded_page;
  run_leaves(state, [](int depth) {
    bare_branch(kCentreX, kCentreY, depth, 0.0);
    benchmark::ClobberMemory();
  });
  bare_page = plain_page;
}

BENCHMARK(BM_leaves)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_reference)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_padded_page)->Arg(10)->Unit(benchmark::kMillisecond);

// The console output, plus the wall time per leaf of every measured run
// (aggregates are not kept: pass no --benchmark_report_aggregates_only), for
// the summary line.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}

  // The best (smallest) and the median wall time per leaf of a family in
  // ns, 0 when it did not run.  On a busy machine the best run is the one
  // least disturbed by other work.
  double best(const std::string& family) const { return nth(family, false); }
  double median(const std::string& family) const { return nth(family, true); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      auto it = r.counters.find("per_leaf");
      if (r.run_type != Run::RT_Iteration || r.error_occurred || it == r.counters.end() ||
          it->second.value <= 0)
        continue;
      // Finished by the library by now: seconds per leaf.
      per_leaf_[r.run_name.function_name].push_back(it->second.value * 1e9);
    }
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  double nth(const std::string& family, bool middle) const {
    auto runs = per_leaf_.find(family);
    if (runs == per_leaf_.end() || runs->second.empty()) return 0.0;
    std::vector<double> v = runs->second;
    std::sort(v.begin(), v.end());
    return middle ? v[v.size() / 2] : v.front();
  }
  std::map<std::string, std::vector<double>> per_leaf_;  // family -> ns per leaf of each run
};

// A non-recursive entry for callgrind's --toggle-collect (which toggles on
// every entry, so it must not name the recursive function itself).
__attribute__((noinline)) void workload(bool bare, int depth) {
  if (bare)
    bare_branch(kCentreX, kCentreY, depth, 0.0);
  else
    spoke_branch(kCentreX, kCentreY, depth, 0.0);
}

}  // namespace

// With no --workload: the benchmarks and the summary lines.  With
//   leaves_bench --workload=leaves|bare --depth=N
// that workload once, outside Google Benchmark, for bench/instructions.sh.
int main(int argc, char** argv) {
  bench::default_display();
  std::string which;
  int depth = 10;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--workload=", 0) == 0)
      which = a.substr(11);
    else if (a.rfind("--depth=", 0) == 0)
      depth = std::atoi(a.c_str() + 8);
    else
      rest.push_back(argv[i]);
  }
  open_layer(which.empty());
  if (!which.empty()) {
    if (!layer_open || (which != "leaves" && which != "bare")) {
      std::fprintf(stderr, "leaves_bench: %s\n",
                   layer_open ? "--workload is leaves or bare" : setup_problem.c_str());
      return 1;
    }
    workload(which == "bare", depth);
    std::printf("%s: %lld leaves\n", which.c_str(), leaves_at(depth));
    return 0;
  }

  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());
  if (benchmark::ReportUnrecognizedArguments(rest_count, rest.data())) return 1;
  // Colour only on a terminal: the scripts read this output.
  SummaryReporter reporter(isatty(1) != 0);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double real = reporter.best("BM_leaves"), bare = reporter.best("BM_bare_reference");
  if (real > 0 && bare > 0)
    std::printf(
        "summary: display %s: best real %.1f ns/leaf, best bare %.1f ns/leaf, real/bare %.3f "
        "(medians %.1f, %.1f: %.3f)\n",
        getenv("ZORVIC_DISPLAY"), real, bare, real / bare, reporter.median("BM_leaves"),
        reporter.median("BM_bare_reference"),
        reporter.median("BM_leaves") / reporter.median("BM_bare_reference"));
  if (const double padded = reporter.best("BM_bare_padded_page"); real > 0 && padded > 0)
    std::printf("summary: bare with the page's row pitch %.1f ns/leaf, real/that %.3f\n", padded,
                real / padded);
  return layer_open ? 0 : 1;
}
