// Leaves per second of the demo's spoke figure: the real path (the app's
// spoke_branch through the graphics layer into the platform's memory and
// window contexts) against a bare reference that does the same leaf work
// straight into two plain buffers, measured in the same run.
//
// The display is headless (ZORVIC_DISPLAY=headless, ZORVIC_SCREEN=1024x768)
// unless the environment says otherwise; bench/window_bench.sh runs this
// binary with ZORVIC_DISPLAY=window under its own X server.  After the runs
// the binary prints the real/bare wall-time ratio of the medians, which is
// the figure to compare across machines (absolute rates are not).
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
  std::vector<uint32_t> pixels;
  PlainBuffer(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
};

PlainBuffer* bare_page = nullptr;
PlainBuffer* bare_client = nullptr;
uint32_t bare_colour = 0x00FFFF55;

void bare_line(PlainBuffer& b, int x0, int y0, int x1, int y1, uint32_t colour) {
  const int dx = x1 - x0, dy = y1 - y0;
  const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool x_major = adx >= ady;
  const int n = x_major ? adx : ady;
  const int dm = x_major ? dy : dx;
  const int sM = (x_major ? dx : dy) > 0 ? 1 : -1;
  const int sm = dm >= 0 ? 1 : -1;
  const ptrdiff_t major = x_major ? sM : ptrdiff_t{sM} * b.width;
  const ptrdiff_t minor = x_major ? ptrdiff_t{sm} * b.width : sm;
  const int add = 2 * (dm < 0 ? -dm : dm), sub = 2 * n;
  int err = dm >= 0 ? -n : 1 - n;
  uint32_t* p = b.pixels.data() + static_cast<ptrdiff_t>(y0) * b.width + x0;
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
  bare_page->pixels[static_cast<size_t>(iy2) * bare_page->width + ix2] = bare_colour;
  bare_client->pixels[static_cast<size_t>(iy2) * bare_client->width + ix2] = bare_colour;
  bare_line(*bare_page, ix, iy, ix2, iy2, bare_colour);
  bare_line(*bare_client, ix, iy, ix2, iy2, bare_colour);
}

// The demo's recursion, written the same way (two separate roundings of the
// angle kept by volatile), ending in the bare leaf.  noinline keeps it a
// real recursion that callgrind can toggle collection on.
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
    if (std::memcmp(s.row(y), b.pixels.data() + static_cast<size_t>(y) * b.width,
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
  bare_page = new PlainBuffer(page->width, page->height);
  bare_client = new PlainBuffer(client->width, client->height);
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

BENCHMARK(BM_leaves)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_reference)->Arg(10)->Unit(benchmark::kMillisecond);

// The console output, plus the wall time per leaf of every measured run
// (aggregates excluded), kept for the summary line.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  explicit SummaryReporter(bool color) : ConsoleReporter(color ? OO_ColorTabular : OO_Tabular) {}
  std::map<std::string, std::vector<double>> per_leaf;  // family -> ns per leaf of each run
  std::map<std::string, double> median_per_leaf;        // family -> the median aggregate

  // The median wall time per leaf of a family, 0 when it did not run.
  double median_of(const std::string& family) const {
    auto runs = per_leaf.find(family);
    if (runs != per_leaf.end() && !runs->second.empty()) {
      std::vector<double> v = runs->second;
      std::sort(v.begin(), v.end());
      return v[v.size() / 2];
    }
    auto m = median_per_leaf.find(family);
    return m == median_per_leaf.end() ? 0.0 : m->second;
  }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      auto it = r.counters.find("per_leaf");
      if (r.error_occurred || it == r.counters.end() || it->second.value <= 0) continue;
      // Finished by the library by now: seconds per leaf.
      const double ns = it->second.value * 1e9;
      const std::string& family = r.run_name.function_name;
      if (r.run_type == Run::RT_Iteration)
        per_leaf[family].push_back(ns);
      else if (r.aggregate_name == "median")
        median_per_leaf[family] = ns;  // all there is with --benchmark_report_aggregates_only
    }
    ConsoleReporter::ReportRuns(runs);
  }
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

// Runs one workload once, outside Google Benchmark, for callgrind:
//   leaves_bench --workload=leaves|bare --depth=N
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

  const double real = reporter.median_of("BM_leaves");
  const double bare = reporter.median_of("BM_bare_reference");
  if (real > 0 && bare > 0)
    std::printf("summary: display %s: real %.1f ns/leaf, bare %.1f ns/leaf, real/bare %.3f\n",
                getenv("ZORVIC_DISPLAY"), real, bare, real / bare);
  return layer_open ? 0 : 1;
}
