// The platform's drawing services against pixman and cairo doing the same
// work in the same run, each into its own 640 x 480 32-bit surface, cairo
// with antialiasing off: solid and 8 x 8 pattern fills of the whole surface,
// a copy of a whole surface, filled polygons (a five-pointed star, a 50-gon),
// a filled 200 x 150 ellipse, ellipse outlines and a 1000-gon's with solid
// pens one and three pixels wide, a flood fill of the whole surface (ours; the
// others, which have none, fill the same area solid), stretching by 2 and by
// 0.5 (ours in the default stretch mode and in COLORONCOLOR), and a blend at
// half constant alpha.
//
// Each benchmark takes one argument, the drawer: 0 ours, 1 pixman, 2 cairo,
// so the three rows of one operation sit together.  A service that is not in
// the platform yet shows as an error on our row.  Medians:
//   drawing_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
// (bench/drawing_table.sh prints them as a table).
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "windows.h"

namespace {

// The three drawers share these sizes. The shape builders write the centre as the literals 320 and
// 240, so a new size means changing those too. Both must halve to whole multiples of 8, because
// the half-size surface is filled in 8 x 8 cells.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPi = 3.14159265358979323846;

// Services other parts of the platform are adding: where the platform does
// not declare one, the unqualified call finds the template below instead,
// whose type says so, and our row is skipped.  The calls pass the declared
// parameter types exactly, so a declared service is always the better match.
namespace missing {
// An empty marker returned by the fallback templates. They have no bodies: their calls appear
// inside decltype, or in a branch that if constexpr discards, so nothing asks the linker for them.
struct Missing {};
template <class... A>
Missing Polygon(A...);
template <class... A>
Missing ExtFloodFill(A...);
template <class... A>
Missing StretchBlt(A...);
template <class... A>
Missing AlphaBlend(A...);
}  // namespace missing
using namespace missing;

// True when overload resolution picked a real service. Callers pass the decltype of the very call
// they mean to time, which is examined for its type and not executed.
template <class R>
constexpr bool declared = !std::is_same_v<R, Missing>;

// ---- our surfaces ----------------------------------------------------------

struct Ours {
  HDC dest = nullptr;
  HDC source = nullptr;
  HDC half = nullptr;  // 320 x 240, for stretching by 2
  // Set last by the constructor; start() reads it and skips our row when any device context is
  // missing.
  bool ok = false;

  // Builds the three memory surfaces from the device context of a small window. A new memory
  // context holds a one-bit bitmap, so bitmaps made compatible with that would be monochrome; the
  // window's context gives them the display's colour format.
  Ours() {
    WNDCLASSA c = {};
    c.lpfnWndProc = DefWindowProcA;
    c.lpszClassName = "drawing_bench";
    RegisterClassA(&c);
    HWND w = CreateWindowExA(0, "drawing_bench", "bench", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                             nullptr, nullptr);
    HDC screen = GetDC(w);
    dest = make(screen, kWidth, kHeight);
    source = make(screen, kWidth, kHeight);
    half = make(screen, kWidth / 2, kHeight / 2);
    ok = screen && dest && source && half;
    if (!ok) return;
    // Paints the source in flat 8 x 8 cells. The cell at x = 264, y = 16 gets 264 & 255 = 8, then
    // 16, then (264 ^ 16) & 255 = 24, that is RGB(8, 16, 24).
    for (int y = 0; y < kHeight; y += 8)
      for (int x = 0; x < kWidth; x += 8) {
        RECT r = {x, y, x + 8, y + 8};
        HBRUSH b = CreateSolidBrush(RGB(x & 255, y & 255, (x ^ y) & 255));
        FillRect(source, &r, b);
        // The half surface receives the same cells as the source's top-left quarter. 320 and 240
        // are multiples of 8, so no cell straddles the edge.
        if (x < kWidth / 2 && y < kHeight / 2) FillRect(half, &r, b);
        DeleteObject(b);
      }
  }
  // Returns a memory context with a w x h bitmap selected into it, or null when the screen
  // context, the memory context or the bitmap is missing. Without the selection, drawing would
  // land in the context's initial one-pixel bitmap.
  static HDC make(HDC screen, int w, int h) {
    if (!screen) return nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    if (!dc || !bitmap) return nullptr;
    SelectObject(dc, bitmap);
    return dc;
  }
};

// Built on the first call, which comes from start(), after main has set the display variables and
// before the timed loop begins.
Ours& ours() {
  static Ours o;
  return o;
}

// ---- pixman and cairo surfaces ---------------------------------------------

struct Pixels {
  // The order of declaration matters: the constructor sizes source and half from dest.size(), so
  // dest has to be initialised first.
  std::vector<uint32_t> dest, source, half;
  Pixels()
      : dest(static_cast<size_t>(kWidth) * kHeight, 0xFFFFFF),
        source(dest.size()),
        half(dest.size() / 4) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Packs one 32-bit pixel with blue in the low byte. For x = 300, y = 5 the parts are (300
        // ^ 5) & 255 = 0x29, 5 and 300 & 255 = 0x2C, giving 0x29052C.
        const uint32_t c = (((x ^ y) & 255u) << 16) | ((y & 255u) << 8) | (x & 255u);
        source[static_cast<size_t>(y) * kWidth + x] = c;
        // Copies the top-left quarter, with rows packed 320 pixels apart instead of 640.
        if (x < kWidth / 2 && y < kHeight / 2) half[static_cast<size_t>(y) * (kWidth / 2) + x] = c;
      }
  }
};

// The images borrow the memory of px and tile instead of copying it. The object must therefore
// stay where it is and the vectors must keep their size as long as the images are in use; the
// function-level static below sees to the first.
struct Pixman {
  Pixels px;
  pixman_image_t* dest;
  pixman_image_t* source;
  pixman_image_t* half;
  pixman_image_t* pattern;
  pixman_image_t* solid;
  pixman_image_t* alpha;
  uint32_t tile[64];
  Pixman() {
    // The last argument is the row stride in bytes, 640 * 4 = 2560, with no padding between rows,
    // just as Pixels lays them out.
    dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, px.dest.data(), kWidth * 4);
    source =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, px.source.data(), kWidth * 4);
    half = pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth / 2, kHeight / 2, px.half.data(),
                                    kWidth / 2 * 4);
    // Marks each cell whose row plus column is a multiple of 3: columns 0, 3 and 6 in row 0,
    // columns 2 and 5 in row 1, columns 1, 4 and 7 in row 2. Cairo's tile follows the same rule.
    for (int i = 0; i < 64; ++i) tile[i] = ((i / 8 + i % 8) % 3 == 0) ? 0x000080 : 0xFFFFFF;
    pattern = pixman_image_create_bits(PIXMAN_x8r8g8b8, 8, 8, tile, 32);
    // Lets the composite read beyond the 8 x 8 tile by wrapping round. Without a repeat, the area
    // outside the tile would count as transparent.
    pixman_image_set_repeat(pattern, PIXMAN_REPEAT_NORMAL);
    const pixman_color_t red = {0xFFFF, 0, 0, 0xFFFF};
    solid = pixman_image_create_solid_fill(&red);
    // Used as a mask, so its alpha is the part that counts. Channels are 16 bits wide: 0x8080 /
    // 0xFFFF is exactly 128 / 255, the same weight our row and cairo's row use.
    const pixman_color_t half_alpha = {0, 0, 0, 0x8080};
    alpha = pixman_image_create_solid_fill(&half_alpha);
  }
};

Pixman& pixman() {
  static Pixman p;
  return p;
}

// The dest, source and half surfaces draw directly into px, so px has to outlive them and keep its
// buffers. One context, cr, serves all the cairo rows and keeps its settings between benchmarks,
// which is why each of them sets its own operator and source.
struct Cairo {
  Pixels px;
  cairo_surface_t* dest;
  cairo_surface_t* source;
  cairo_surface_t* half;
  cairo_surface_t* tile;
  cairo_pattern_t* pattern;
  cairo_t* cr;
  Cairo() {
    // Cairo accepts only strides that suit its alignment. For 640 pixels of 4 bytes this is 2560,
    // equal to the packed rows of Pixels, and half of it, 1280, fits the 320-pixel surface.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, kWidth);
    dest = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.dest.data()),
                                               CAIRO_FORMAT_RGB24, kWidth, kHeight, stride);
    source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.source.data()),
                                                 CAIRO_FORMAT_RGB24, kWidth, kHeight, stride);
    half = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px.half.data()),
                                               CAIRO_FORMAT_RGB24, kWidth / 2, kHeight / 2,
                                               stride / 2);
    tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 8, 8);
    cairo_t* t = cairo_create(tile);
    cairo_set_source_rgb(t, 1, 1, 1);
    cairo_paint(t);
    cairo_set_source_rgb(t, 0, 0, 0.5);
    // Gathers all the marked cells into one path, which the single fill below then paints.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if ((x + y) % 3 == 0) cairo_rectangle(t, x, y, 1, 1);
    cairo_fill(t);
    // Only the drawing context goes away; the tile surface stays and backs the pattern.
    cairo_destroy(t);
    pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    // Takes tile pixels as they are, with no interpolation between neighbours.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cr = cairo_create(dest);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  }
};

Cairo& cairo() {
  static Cairo c;
  return c;
}

// ---- shapes ----------------------------------------------------------------

// A star of five points (ten corners), a 50-gon, and an ellipse as a
// polygon for pixman (128 corners), all centred on the surface.
std::vector<POINT> star() {
  // Corners alternate between radius 220 and radius 90, 36 degrees apart, beginning straight up.
  // Corner 0 is (320, 20); corner 1, at 126 degrees, is (267, 167). The sine is subtracted because
  // y grows downward. The outline does not cross itself, so the alternate and winding fill rules
  // paint the same area.
  std::vector<POINT> p;
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 90 : 220, a = kPi / 2 + i * kPi / 5;
    p.push_back({static_cast<LONG>(std::lround(320 + r * std::cos(a))),
                 static_cast<LONG>(std::lround(240 - r * std::sin(a)))});
  }
  return p;
}
// Corners at equal angle steps on an ellipse with radii rx and ry, rounded to whole pixels, the
// first at (320 + rx, 240). A count of 0 gives an empty list, which outline() relies on when it
// draws a true ellipse.
std::vector<POINT> regular(int corners, double rx, double ry) {
  std::vector<POINT> p;
  for (int i = 0; i < corners; ++i) {
    const double a = 2 * kPi * i / corners;
    p.push_back({static_cast<LONG>(std::lround(320 + rx * std::cos(a))),
                 static_cast<LONG>(std::lround(240 + ry * std::sin(a)))});
  }
  return p;
}

// Both shapes lie around the centre, so a fan of triangles from it covers
// each exactly.
std::vector<pixman_triangle_t> fan(const std::vector<POINT>& p) {
  std::vector<pixman_triangle_t> t;
  const pixman_point_fixed_t c = {pixman_int_to_fixed(320), pixman_int_to_fixed(240)};
  for (size_t i = 0; i < p.size(); ++i) {
    const POINT& a = p[i];
    // The modulo joins the last corner back to the first, so n corners yield n triangles and the
    // shape is closed.
    const POINT& b = p[(i + 1) % p.size()];
    t.push_back({c,
                 {pixman_int_to_fixed(a.x), pixman_int_to_fixed(a.y)},
                 {pixman_int_to_fixed(b.x), pixman_int_to_fixed(b.y)}});
  }
  return t;
}

// ---- the benchmarks ----------------------------------------------------------

enum Drawer { kOurs = 0, kPixman = 1, kCairo = 2 };
// Indexed by the benchmark's argument, so the order must match the values of Drawer.
const char* const kLabels[] = {"ours", "pixman", "cairo"};

// Labels the row and puts a zero rate in place, which finish() later overwrites; shapes whose
// covered area is not counted pass 0. On false the error is already recorded and the caller must
// return without drawing.
bool start(benchmark::State& state, long long pixels_per_call) {
  state.SetLabel(kLabels[state.range(0)]);
  state.counters["pixels"] = benchmark::Counter(0, benchmark::Counter::kIsRate);
  state.counters["per_call"] = static_cast<double>(pixels_per_call);
  if (state.range(0) == kOurs && !ours().ok) {
    state.SkipWithError("our surfaces could not be made");
    return false;
  }
  return true;
}
// Call it after the timed loop, when iterations() holds the full count. The library divides a rate
// counter by the measured time: 307200 pixels over 1000 iterations in 0.05 seconds would show as
// 6.144e9 per second.
void finish(benchmark::State& state, long long pixels_per_call) {
  state.counters["pixels"] = benchmark::Counter(
      static_cast<double>(pixels_per_call) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

// Widened before the multiplication, so the product is computed in 64 bits: 307200 pixels.
constexpr long long kWhole = static_cast<long long>(kWidth) * kHeight;

void BM_FillRect_solid(benchmark::State& state) {
  if (!start(state, kWhole)) return;
  switch (state.range(0)) {
    case kOurs: {
      // The brush is made and deleted outside the loop, so only the fill itself is timed.
      HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
      const RECT whole = {0, 0, kWidth, kHeight};
      for (auto _ : state) benchmark::DoNotOptimize(FillRect(ours().dest, &whole, brush));
      DeleteObject(brush);
      break;
    }
    case kPixman: {
      const pixman_color_t red = {0xFFFF, 0, 0, 0xFFFF};
      // The box holds two corners, not a corner and a size, and its right and bottom edges are
      // exclusive.
      const pixman_box32_t box = {0, 0, kWidth, kHeight};
      for (auto _ : state)
        benchmark::DoNotOptimize(
            pixman_image_fill_boxes(PIXMAN_OP_SRC, pixman().dest, &red, 1, &box));
      break;
    }
    default: {
      cairo_t* cr = cairo().cr;
      // SOURCE replaces the destination instead of blending over it. It has to be set here because
      // cr may still hold the operator of an earlier benchmark.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 1, 0, 0);
      for (auto _ : state) {
        // cairo_fill consumes the path, so the rectangle has to be added again for each iteration
        // and its cost is part of the timing.
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_fill(cr);
      }
      break;
    }
  }
  finish(state, kWhole);
}

void BM_FillRect_pattern8x8(benchmark::State& state) {
  if (!start(state, kWhole)) return;
  switch (state.range(0)) {
    case kOurs: {
      const BYTE bits[16] = {0x92, 0, 0x49, 0, 0x24, 0, 0x92, 0,
                             0x49, 0, 0x24, 0, 0x92, 0, 0x49, 0};
      // Rows of such a bitmap are padded to 16 bits, so 8 rows of 8 pixels take 16 bytes, every
      // second one padding.
      HBITMAP mono = CreateBitmap(8, 8, 1, 1, bits);
      HBRUSH brush = CreatePatternBrush(mono);
      const RECT whole = {0, 0, kWidth, kHeight};
      for (auto _ : state) benchmark::DoNotOptimize(FillRect(ours().dest, &whole, brush));
      // Deleting a pattern brush does not delete the bitmap it was made from, so each needs its
      // own call.
      DeleteObject(brush);
      DeleteObject(mono);
      break;
    }
    case kPixman:
      for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_SRC, pixman().pattern, nullptr, pixman().dest, 0, 0, 0,
                                 0, 0, 0, kWidth, kHeight);
      break;
    default: {
      cairo_t* cr = cairo().cr;
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source(cr, cairo().pattern);
      for (auto _ : state) {
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_fill(cr);
      }
      break;
    }
  }
  finish(state, kWhole);
}

void BM_BitBlt_copy(benchmark::State& state) {
  if (!start(state, kWhole)) return;
  switch (state.range(0)) {
    case kOurs:
      for (auto _ : state)
        benchmark::DoNotOptimize(
            BitBlt(ours().dest, 0, 0, kWidth, kHeight, ours().source, 0, 0, SRCCOPY));
      break;
    case kPixman:
      for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_SRC, pixman().source, nullptr, pixman().dest, 0, 0, 0, 0,
                                 0, 0, kWidth, kHeight);
      break;
    default: {
      cairo_t* cr = cairo().cr;
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      // The context holds a reference to this surface until another source is set.
      cairo_set_source_surface(cr, cairo().source, 0, 0);
      for (auto _ : state) cairo_paint(cr);
      break;
    }
  }
  finish(state, kWhole);
}

// A filled polygon in solid red, without an outline.
void polygon(benchmark::State& state, const std::vector<POINT>& points) {
  if (!start(state, 0)) return;
  switch (state.range(0)) {
    case kOurs: {
      HDC dc = ours().dest;
      // Held in variables of the declared parameter types, so a real Polygon is an exact match and
      // wins over the fallback template.
      const POINT* p = points.data();
      const int n = static_cast<int>(points.size());
      if constexpr (declared<decltype(Polygon(dc, p, n))>) {
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        HGDIOBJ old_brush = SelectObject(dc, brush);
        // The null pen suppresses the outline, which would otherwise be drawn along with the fill.
        HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
        for (auto _ : state) benchmark::DoNotOptimize(Polygon(dc, p, n));
        // The old objects go back in before the brush is deleted: an object still selected into a
        // context must not be deleted, and later benchmarks use the same context.
        SelectObject(dc, old_pen);
        SelectObject(dc, old_brush);
        DeleteObject(brush);
      } else {
        state.SkipWithError("Polygon is not in the platform yet");
      }
      break;
    }
    case kPixman: {
      // The triangles are computed before the loop, so the timing covers their rasterising alone.
      // The one-bit mask format PIXMAN_a1 gives hard edges, in keeping with cairo's antialiasing
      // being off.
      const std::vector<pixman_triangle_t> t = fan(points);
      for (auto _ : state)
        pixman_composite_triangles(PIXMAN_OP_SRC, pixman().solid, pixman().dest, PIXMAN_a1, 0, 0, 0,
                                   0, static_cast<int>(t.size()), t.data());
      break;
    }
    default: {
      cairo_t* cr = cairo().cr;
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 1, 0, 0);
      for (auto _ : state) {
        cairo_move_to(cr, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
        cairo_fill(cr);
      }
      break;
    }
  }
}

void BM_Polygon_star(benchmark::State& state) {
  polygon(state, star());
}
void BM_Polygon_50gon(benchmark::State& state) {
  polygon(state, regular(50, 220, 220));
}

// A 200 x 150 ellipse filled red without an outline (pixman: as a polygon of
// 128 corners).
void BM_Ellipse_filled(benchmark::State& state) {
  if (!start(state, 0)) return;
  switch (state.range(0)) {
    case kOurs: {
      HDC dc = ours().dest;
      HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
      HGDIOBJ old_brush = SelectObject(dc, brush);
      HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
      // The box measures 421 - 220 = 201 by 316 - 165 = 151, its right and bottom edges being
      // exclusive.
      for (auto _ : state) benchmark::DoNotOptimize(Ellipse(dc, 220, 165, 421, 316));
      SelectObject(dc, old_pen);
      SelectObject(dc, old_brush);
      DeleteObject(brush);
      break;
    }
    case kPixman: {
      const std::vector<pixman_triangle_t> t = fan(regular(128, 100, 75));
      for (auto _ : state)
        pixman_composite_triangles(PIXMAN_OP_SRC, pixman().solid, pixman().dest, PIXMAN_a1, 0, 0, 0,
                                   0, static_cast<int>(t.size()), t.data());
      break;
    }
    default: {
      cairo_t* cr = cairo().cr;
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 1, 0, 0);
      for (auto _ : state) {
        cairo_save(cr);
        cairo_translate(cr, 320, 240);
        cairo_scale(cr, 100, 75);
        // A unit circle becomes the ellipse through the scale of 100 by 75. Points are transformed
        // as they enter the path, so the restore that follows drops the scale and leaves the shape
        // intact.
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_fill(cr);
      }
      break;
    }
  }
}

// Ours floods the whole surface from its centre, one colour into the other
// and back; the others have no flood fill and fill the same area solid.
void BM_FloodFill_whole(benchmark::State& state) {
  if (!start(state, kWhole)) return;
  if (state.range(0) != kOurs) {
    // Replaces the label set by start(), so the table shows that these rows do not run a flood
    // fill.
    state.SetLabel(std::string(kLabels[state.range(0)]) + " (solid fill of the area)");
    if (state.range(0) == kPixman) {
      const pixman_color_t red = {0xFFFF, 0, 0, 0xFFFF};
      const pixman_box32_t box = {0, 0, kWidth, kHeight};
      for (auto _ : state)
        benchmark::DoNotOptimize(
            pixman_image_fill_boxes(PIXMAN_OP_SRC, pixman().dest, &red, 1, &box));
    } else {
      cairo_t* cr = cairo().cr;
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 1, 0, 0);
      for (auto _ : state) {
        cairo_rectangle(cr, 0, 0, kWidth, kHeight);
        cairo_fill(cr);
      }
    }
    finish(state, kWhole);
    return;
  }
  HDC dc = ours().dest;
  const int x = kWidth / 2, y = kHeight / 2;
  const COLORREF colors[2] = {RGB(255, 0, 0), RGB(0, 0, 255)};
  const UINT type = 1;  // FLOODFILLSURFACE: the area of the colour given
  if constexpr (declared<decltype(ExtFloodFill(dc, x, y, colors[0], type))>) {
    HBRUSH brushes[2] = {CreateSolidBrush(colors[0]), CreateSolidBrush(colors[1])};
    const RECT whole = {0, 0, kWidth, kHeight};
    // The surface must be one even colour, colors[0], before the first flood; otherwise the flood
    // would stop at leftovers of earlier benchmarks.
    FillRect(dc, &whole, brushes[0]);
    HGDIOBJ old = SelectObject(dc, brushes[1]);
    int i = 0;
    for (auto _ : state) {
      // i is the colour now on the surface and 1 - i the one to flood with. The first pass turns
      // colors[0] into colors[1], the second turns it back, so each iteration again finds the
      // whole surface in the colour it looks for. The selection is inside the timing.
      SelectObject(dc, brushes[1 - i]);
      benchmark::DoNotOptimize(ExtFloodFill(dc, x, y, colors[i], type));
      i = 1 - i;
    }
    SelectObject(dc, old);
    DeleteObject(brushes[0]);
    DeleteObject(brushes[1]);
    finish(state, kWhole);
  } else {
    state.SkipWithError("ExtFloodFill is not in the platform yet");
  }
}

// Stretching: a 320 x 240 surface to the whole 640 x 480 one (by 2), or the
// whole one into its top-left quarter (by 0.5), nearest pixel; ours in the
// stretch mode `mode` (the default BLACKONWHITE ANDs the cells a shrink
// puts together, COLORONCOLOR keeps one).
void stretch(benchmark::State& state, bool up, int mode = BLACKONWHITE) {
  // Counts destination pixels: 307200 when enlarging, 76800 when shrinking.
  const long long pixels = up ? kWhole : kWhole / 4;
  if (!start(state, pixels)) return;
  switch (state.range(0)) {
    case kOurs: {
      HDC dc = ours().dest;
      HDC from = up ? ours().half : ours().source;
      const int w = up ? kWidth : kWidth / 2, h = up ? kHeight : kHeight / 2;
      const int sw = up ? kWidth / 2 : kWidth, sh = up ? kHeight / 2 : kHeight;
      const int zero = 0;
      const DWORD rop = SRCCOPY;
      // The mode belongs to the shared context, so the previous one is kept and put back after the
      // loop.
      const int old_mode = SetStretchBltMode(dc, mode);
      if constexpr (declared<decltype(StretchBlt(dc, zero, zero, w, h, from, zero, zero, sw, sh,
                                                 rop))>) {
        for (auto _ : state)
          benchmark::DoNotOptimize(StretchBlt(dc, zero, zero, w, h, from, zero, zero, sw, sh, rop));
        SetStretchBltMode(dc, old_mode);
      } else {
        state.SkipWithError("StretchBlt is not in the platform yet");
        return;
      }
      break;
    }
    case kPixman: {
      pixman_image_t* from = up ? pixman().half : pixman().source;
      pixman_transform_t t;
      // This transform leads from destination to source, so the factor is the inverse of the
      // stretch: doubling takes 0.5. The centre of destination column 639, 639.5, maps to 319.75,
      // which is source column 319.
      pixman_transform_init_scale(&t, up ? pixman_double_to_fixed(0.5) : pixman_int_to_fixed(2),
                                  up ? pixman_double_to_fixed(0.5) : pixman_int_to_fixed(2));
      pixman_image_set_transform(from, &t);
      pixman_image_set_filter(from, PIXMAN_FILTER_NEAREST, nullptr, 0);
      const int w = up ? kWidth : kWidth / 2, h = up ? kHeight : kHeight / 2;
      for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, pixman().dest, 0, 0, 0, 0, 0, 0, w,
                                 h);
      // The images are shared; a transform left on source would also scale the plain copy and the
      // blend benchmarks.
      pixman_image_set_transform(from, nullptr);
      break;
    }
    default: {
      cairo_t* cr = cairo().cr;
      cairo_save(cr);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      // Cairo's scale leads from user space to the surface, so doubling takes 2, the opposite of
      // the pixman branch. It must come before the source is set, because the source is fixed to
      // the matrix in force at that moment.
      cairo_scale(cr, up ? 2 : 0.5, up ? 2 : 0.5);
      cairo_set_source_surface(cr, up ? cairo().half : cairo().source, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      // In user units, so these are source sizes: 320 x 240 under a scale of 2 covers 640 x 480.
      const double w = up ? kWidth / 2 : kWidth, h = up ? kHeight / 2 : kHeight;
      for (auto _ : state) {
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
      }
      cairo_restore(cr);
      break;
    }
  }
  finish(state, pixels);
}

void BM_StretchBlt_x2(benchmark::State& state) {
  stretch(state, true);
}
void BM_StretchBlt_half(benchmark::State& state) {
  stretch(state, false);
}
// The mode reaches only our branch; the pixman and cairo rows do the same work as in
// BM_StretchBlt_x2.
void BM_StretchBlt_x2_deleting(benchmark::State& state) {
  stretch(state, true, COLORONCOLOR);
}
void BM_StretchBlt_half_deleting(benchmark::State& state) {
  stretch(state, false, COLORONCOLOR);
}

// The whole source over the whole surface at half constant alpha (ours once
// the platform declares AlphaBlend's record, whose AC_SRC_OVER shows it).
void BM_AlphaBlend_half(benchmark::State& state) {
  if (!start(state, kWhole)) return;
  switch (state.range(0)) {
    case kOurs: {
#ifdef AC_SRC_OVER
      HDC dc = ours().dest;
      HDC from = ours().source;
      const int zero = 0, w = kWidth, h = kHeight;
      // The third value is the constant alpha, 128 of 255; the final 0 means the source's own
      // alpha is ignored. Each iteration blends over the result of the one before.
      BLENDFUNCTION blend = {AC_SRC_OVER, 0, 128, 0};
      if constexpr (declared<decltype(AlphaBlend(dc, zero, zero, w, h, from, zero, zero, w, h,
                                                 blend))>) {
        for (auto _ : state)
          benchmark::DoNotOptimize(AlphaBlend(dc, zero, zero, w, h, from, zero, zero, w, h, blend));
        // Leaves the switch when the service exists. Otherwise control drops to the error below,
        // which also serves a build without AC_SRC_OVER.
        break;
      }
#endif
      state.SkipWithError("AlphaBlend is not in the platform yet");
      return;
    }
    case kPixman:
      for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, pixman().source, pixman().alpha, pixman().dest, 0,
                                 0, 0, 0, 0, 0, kWidth, kHeight);
      break;
    default: {
      cairo_t* cr = cairo().cr;
      cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
      cairo_set_source_surface(cr, cairo().source, 0, 0);
      for (auto _ : state) cairo_paint_with_alpha(cr, 128.0 / 255.0);
      break;
    }
  }
  finish(state, kWhole);
}

// The outline of an ellipse (its box w x h, centred on the surface) with a
// solid pen `width` pixels wide and no fill, and a closed ring of 1000
// corners the same way; pixman, which strokes nothing, fills the band
// between two 128-gons half the pen's width either side of the outline as
// triangles.
std::vector<pixman_triangle_t> ring(const std::vector<POINT>& outer,
                                    const std::vector<POINT>& inner) {
  // Each step round the ring is a four-sided piece cut into two triangles, so n corners give 2n
  // triangles. Both lists must have the same length, corner i of one facing corner i of the other.
  std::vector<pixman_triangle_t> t;
  const auto fixed = [](const POINT& p) -> pixman_point_fixed_t {
    return {pixman_int_to_fixed(p.x), pixman_int_to_fixed(p.y)};
  };
  for (size_t i = 0; i < outer.size(); ++i) {
    const size_t j = (i + 1) % outer.size();
    t.push_back({fixed(outer[i]), fixed(outer[j]), fixed(inner[i])});
    t.push_back({fixed(inner[i]), fixed(outer[j]), fixed(inner[j])});
  }
  return t;
}

// A corners value of 0 selects a true ellipse for our row and cairo's; path is then empty and is
// not read. Any other value draws a closed polygon with that many corners.
void outline(benchmark::State& state, int w, int h, int width, int corners) {
  if (!start(state, 0)) return;
  const std::vector<POINT> path = regular(corners, w / 2.0, h / 2.0);
  switch (state.range(0)) {
    case kOurs: {
      HDC dc = ours().dest;
      HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 255));
      HGDIOBJ old_pen = SelectObject(dc, pen);
      // With the null brush the interior is left alone, so only the pen is timed.
      HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      // Centres the box: w = 600 and h = 440 give left = 20 and top = 20, so it runs to 620 and
      // 460.
      const int left = (kWidth - w) / 2, top = (kHeight - h) / 2;
      if (corners == 0) {
        for (auto _ : state) benchmark::DoNotOptimize(Ellipse(dc, left, top, left + w, top + h));
      } else {
        for (auto _ : state)
          benchmark::DoNotOptimize(Polygon(dc, path.data(), static_cast<int>(path.size())));
      }
      SelectObject(dc, old_brush);
      SelectObject(dc, old_pen);
      DeleteObject(pen);
      break;
    }
    case kPixman: {
      const double half = width / 2.0;
      // Pixman has no curve to draw here, so an ellipse becomes 128 corners. With a pen of 3 and w
      // = 600 the horizontal radii are 301.5 outside and 298.5 inside.
      const int n = corners == 0 ? 128 : corners;
      const std::vector<pixman_triangle_t> t = ring(regular(n, w / 2.0 + half, h / 2.0 + half),
                                                    regular(n, w / 2.0 - half, h / 2.0 - half));
      for (auto _ : state)
        pixman_composite_triangles(PIXMAN_OP_SRC, pixman().solid, pixman().dest, PIXMAN_a1, 0, 0, 0,
                                   0, static_cast<int>(t.size()), t.data());
      break;
    }
    default: {
      cairo_t* cr = cairo().cr;
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_rgb(cr, 0, 0, 1);
      cairo_set_line_width(cr, width);
      for (auto _ : state) {
        if (corners == 0) {
          cairo_save(cr);
          cairo_translate(cr, 320, 240);
          cairo_scale(cr, w / 2.0, h / 2.0);
          cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
          // Must come before the stroke: the pen width is measured under the matrix in force when
          // stroking, and a scale of 300 by 220 would turn a 3-pixel pen into a huge, uneven one.
          cairo_restore(cr);
        } else {
          cairo_move_to(cr, path[0].x, path[0].y);
          for (size_t i = 1; i < path.size(); ++i) cairo_line_to(cr, path[i].x, path[i].y);
          cairo_close_path(cr);
        }
        cairo_stroke(cr);
      }
      break;
    }
  }
  finish(state, 0);
}

void BM_Ellipse_600x440_pen1(benchmark::State& state) {
  outline(state, 600, 440, 1, 0);
}
void BM_Ellipse_600x440_pen3(benchmark::State& state) {
  outline(state, 600, 440, 3, 0);
}
void BM_Ellipse_60x40_pen3(benchmark::State& state) {
  outline(state, 60, 40, 3, 0);
}
void BM_Polygon_1000gon_pen3(benchmark::State& state) {
  outline(state, 440, 440, 3, 1000);
}

// DenseRange(0, 2) runs each benchmark with the arguments 0, 1 and 2, the values of Drawer;
// another drawer would need a wider range on each of these lines.
BENCHMARK(BM_FillRect_solid)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRect_pattern8x8)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBlt_copy)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polygon_star)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polygon_50gon)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ellipse_filled)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ellipse_600x440_pen1)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ellipse_600x440_pen3)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ellipse_60x40_pen3)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Polygon_1000gon_pen3)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodFill_whole)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBlt_x2)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBlt_half)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBlt_x2_deleting)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBlt_half_deleting)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaBlend_half)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a value already in the environment. Both variables are set before any
  // benchmark runs, hence before ours() makes the first platform call.
  setenv("ZORVIC_DISPLAY", "headless", 0);
  setenv("ZORVIC_SCREEN", "1024x768", 0);
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows from argv; anything left over is reported and ends
  // the program with 1 before a benchmark runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
