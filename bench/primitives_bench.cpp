// The platform's drawing primitives one at a time, in the contexts the
// demo's layer made (memory context: the 1024 x 768 page bitmap; window
// context: the 640 x 480 client surface): SetPixel, one-segment Polyline of
// 100 pixels at the seven spoke angles, FillRect of the client area with a
// solid and a pattern brush, BitBlt of the client area and TextOutA of 20
// characters in the layer's default font (cached after the first call).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/bench_layer.h"

namespace {

std::string setup_problem = "not set up";

// The seven spokes' end points from (200, 250), as the demo draws them.
constexpr POINT kCentre{200, 250};
constexpr POINT kEnds[7] = {{300, 250}, {250, 336}, {150, 336}, {100, 250},
                            {149, 163}, {249, 163}, {299, 249}};

HDC context(int which) {
  return which == 0 ? graphics_state.memory_dc : graphics_state.window_dc;
}
const char* context_label(int which) {
  return which == 0 ? "memory_dc (page 1024x768)" : "window_dc (client 640x480)";
}

bool ready(benchmark::State& state) {
  if (setup_problem.empty()) return true;
  state.SkipWithError(setup_problem.c_str());
  return false;
}

void BM_SetPixel(benchmark::State& state) {
  if (!ready(state)) return;
  HDC hdc = context(static_cast<int>(state.range(0)));
  const COLORREF yellow = PALETTEINDEX(30);
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SetPixel(hdc, kEnds[i].x, kEnds[i].y, yellow));
    i = i == 6 ? 0 : i + 1;
  }
  state.counters["calls"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetLabel(context_label(static_cast<int>(state.range(0))));
}

void BM_Polyline_spoke(benchmark::State& state) {
  if (!ready(state)) return;
  HDC hdc = context(static_cast<int>(state.range(0)));
  set_draw_color(14);
  draw_line(kCentre.x, kCentre.y, kEnds[0].x, kEnds[0].y);  // selects the yellow pen in both
  POINT segments[7][2];
  long long pixels_per_round = 0;
  for (int k = 0; k < 7; ++k) {
    segments[k][0] = kCentre;
    segments[k][1] = kEnds[k];
    pixels_per_round +=
        std::max(std::abs(kEnds[k].x - kCentre.x), std::abs(kEnds[k].y - kCentre.y));
  }
  int k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Polyline(hdc, segments[k], 2));
    k = k == 6 ? 0 : k + 1;
  }
  const double calls = static_cast<double>(state.iterations());
  state.counters["calls"] = benchmark::Counter(calls, benchmark::Counter::kIsRate);
  state.counters["pixels"] = benchmark::Counter(calls * static_cast<double>(pixels_per_round) / 7.0,
                                                benchmark::Counter::kIsRate);
  state.SetLabel(context_label(static_cast<int>(state.range(0))));
}

void fill_client(benchmark::State& state, HBRUSH brush) {
  if (!ready(state)) return;
  HDC hdc = graphics_state.window_dc;
  const zorvic::Surface* client = bench::surface_of(hdc);
  const RECT whole{0, 0, client->width, client->height};
  for (auto _ : state) benchmark::DoNotOptimize(FillRect(hdc, &whole, brush));
  const double pixels = static_cast<double>(client->width) * client->height;
  state.counters["pixels"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()),
                                                benchmark::Counter::kIsRate);
}

// The layer's background brush (palette entry 16, solid) and its fill
// style 2 brush (an 8 x 8 monochrome pattern in the text and background
// colours).
void BM_FillRect_solid(benchmark::State& state) {
  fill_client(state, graphics_state.background_brush);
}
void BM_FillRect_pattern(benchmark::State& state) {
  fill_client(state, graphics_state.fill_brushes[3]);
}

// The window procedure's repaint: the page's top-left 640 x 480 copied to
// the window.
void BM_BitBlt_client(benchmark::State& state) {
  if (!ready(state)) return;
  const graphics_record& g = graphics_state;
  for (auto _ : state)
    benchmark::DoNotOptimize(BitBlt(g.window_dc, 0, 0, 640, 480, g.memory_dc, 0, 0, SRCCOPY));
  state.counters["pixels"] = benchmark::Counter(
      640.0 * 480.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextOutA_20(benchmark::State& state) {
  if (!ready(state)) return;
  const graphics_record& g = graphics_state;
  draw_text_at(10, 10, "x");  // selects the layer's default font in both contexts
  static const char twenty[] = "Windows Zorvic 01234";
  static_assert(sizeof twenty - 1 == 20, "twenty characters");
  for (auto _ : state) benchmark::DoNotOptimize(TextOutA(g.window_dc, 10, 10, twenty, 20));
  state.counters["calls"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_SetPixel)->Arg(0)->Arg(1);
BENCHMARK(BM_Polyline_spoke)->Arg(0)->Arg(1);
BENCHMARK(BM_FillRect_solid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRect_pattern)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBlt_client)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextOutA_20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::default_display();
  setup_problem = bench::open_layer();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return setup_problem.empty() ? 0 : 1;
}
