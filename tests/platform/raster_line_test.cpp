// Tests of the line rasteriser: polylines drawn with raster::polyline into
// plain pixel buffers fenced by guard pixels, read back pixel by pixel and
// compared with hand-worked cases and with a per-column model of the rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "raster/line.h"
#include "support/alloc_counter.h"

namespace zorvic::raster {
namespace {

constexpr uint32_t kBack = 0x00203040;
constexpr uint32_t kInk = 0x00FFFF00;
constexpr uint32_t kGap = 0x000000AA;

using Pixel = std::pair<int64_t, int64_t>;  // x, y
using PixelSet = std::set<Pixel>;

// A buffer covering the logical rectangle [left, left + width) x [top, top +
// height), with kGuard pixels of fence on every side.  left and top are <= 0
// so that the logical origin lies inside the buffer.
class Canvas {
 public:
  static constexpr int kGuard = 3;
  Canvas(int left, int top, int width, int height)
      : left_(left),
        top_(top),
        width_(width),
        height_(height),
        pitch_(width + 2 * kGuard),
        buf_(static_cast<size_t>(pitch_) * (height + 2 * kGuard), kBack) {}

  Target target() const { return target({left_, top_, left_ + width_, top_ + height_}); }
  Target target(RECT clip) const {
    uint32_t* origin =
        const_cast<uint32_t*>(buf_.data()) + (kGuard - top_) * pitch_ + (kGuard - left_);
    return Target{origin, pitch_, clip};
  }
  uint32_t at(int64_t x, int64_t y) const { return buf_[index(x, y)]; }
  void set(int64_t x, int64_t y, uint32_t v) { buf_[index(x, y)] = v; }
  void fill(uint32_t v) { std::fill(buf_.begin(), buf_.end(), v); }

  // Pixels of the logical rectangle that differ from `back`.
  PixelSet changed(uint32_t back = kBack) const {
    PixelSet out;
    for (int y = top_; y < top_ + height_; ++y)
      for (int x = left_; x < left_ + width_; ++x)
        if (at(x, y) != back) out.insert({x, y});
    return out;
  }
  // The fence around the logical rectangle still holds `back`.
  bool fence_intact(uint32_t back = kBack) const {
    for (int y = 0; y < height_ + 2 * kGuard; ++y)
      for (int x = 0; x < pitch_; ++x) {
        const bool inside =
            y >= kGuard && y < kGuard + height_ && x >= kGuard && x < kGuard + width_;
        if (!inside && buf_[static_cast<size_t>(y) * pitch_ + x] != back) return false;
      }
    return true;
  }
  bool same_pixels(const Canvas& o) const { return buf_ == o.buf_; }

 private:
  size_t index(int64_t x, int64_t y) const {
    return static_cast<size_t>((y - top_ + kGuard) * pitch_ + (x - left_ + kGuard));
  }
  int left_, top_, width_, height_, pitch_;
  std::vector<uint32_t> buf_;
};

LinePen cosmetic(uint32_t pixel = kInk, int style = PS_SOLID, int rop2 = R2_COPYPEN,
                 bool fill = false) {
  LinePen pen;
  pen.type = LinePen::Type::cosmetic;
  pen.style = style;
  pen.fg = make_mix(rop2, pixel);
  pen.bg = make_mix(rop2, kGap);
  pen.fill_gaps = fill;
  return pen;
}

LinePen geometric(int width, int rop2 = R2_COPYPEN, const std::vector<uint32_t>* dashes = nullptr) {
  LinePen pen;
  pen.type = LinePen::Type::geometric;
  pen.width = width;
  pen.fg = make_mix(rop2, kInk);
  if (dashes) {
    pen.style = PS_USERSTYLE;
    pen.dashes = dashes->data();
    pen.dash_count = static_cast<int>(dashes->size());
  }
  return pen;
}

void draw(const Target& t, const LinePen& pen, const std::vector<POINT>& pts) {
  polyline(t, pen, pts.data(), static_cast<int>(pts.size()));
}

// Restores the fast-path switch however a test ends.
struct FastPaths {
  explicit FastPaths(bool on) { set_fast_paths(on); }
  ~FastPaths() { set_fast_paths(true); }
};

// The model of the one-pixel rule, written per column (per row for steep
// segments) of the clip rather than by stepping: the pixel of step i is the
// major coordinate plus i, and the minor coordinate rounded to nearest with
// exact halves to the smaller one.  `step` counts steps from the start of
// the call, for styles.
struct ModelPixel {
  int64_t x, y;
  uint64_t step;
};
__int128 ceil_div(__int128 a, __int128 b) {
  __int128 q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return q;
}
std::vector<ModelPixel> model(const std::vector<POINT>& pts, RECT clip) {
  std::vector<ModelPixel> out;
  uint64_t base = 0;
  for (size_t s = 0; s + 1 < pts.size(); ++s) {
    const int64_t dx = int64_t{pts[s + 1].x} - pts[s].x, dy = int64_t{pts[s + 1].y} - pts[s].y;
    const bool xmaj = std::llabs(dx) >= std::llabs(dy);
    const int64_t n = xmaj ? std::llabs(dx) : std::llabs(dy);
    if (n == 0) continue;
    const int64_t dM = xmaj ? dx : dy, dm = xmaj ? dy : dx;
    const int64_t M0 = xmaj ? pts[s].x : pts[s].y, m0 = xmaj ? pts[s].y : pts[s].x;
    const int64_t loM = xmaj ? clip.left : clip.top, hiM = xmaj ? clip.right : clip.bottom;
    const int64_t lom = xmaj ? clip.top : clip.left, him = xmaj ? clip.bottom : clip.right;
    for (int64_t M = loM; M < hiM; ++M) {
      const __int128 i = (__int128{M} - M0) * (dM > 0 ? 1 : -1);
      if (i < 0 || i >= n) continue;
      const int64_t minor =
          m0 + static_cast<int64_t>(ceil_div(2 * __int128{dm} * i - n, 2 * __int128{n}));
      if (minor < lom || minor >= him) continue;
      out.push_back({xmaj ? M : minor, xmaj ? minor : M, base + static_cast<uint64_t>(i)});
    }
    base += static_cast<uint64_t>(n);
  }
  return out;
}
PixelSet model_set(const std::vector<POINT>& pts, RECT clip) {
  PixelSet out;
  for (const auto& p : model(pts, clip)) out.insert({p.x, p.y});
  return out;
}

// Whether step `s` of a dash pattern {on, off, on, ...} is on.
bool pattern_on(const std::vector<uint32_t>& pattern, uint64_t s) {
  uint64_t period = 0;
  for (uint32_t l : pattern) period += l;
  if (period == 0) return true;
  s %= period;
  for (size_t j = 0;; ++j) {
    if (s < pattern[j]) return j % 2 == 0;
    s -= pattern[j];
  }
}

std::string describe(const std::vector<POINT>& pts) {
  std::string s;
  for (const auto& p : pts) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

// ---------------------------------------------------------------- mixes

uint32_t rop_formula(int rop2, uint32_t p, uint32_t d) {
  switch (rop2) {
    case R2_BLACK:
      return 0;
    case R2_NOTMERGEPEN:
      return ~(d | p);
    case R2_MASKNOTPEN:
      return d & ~p;
    case R2_NOTCOPYPEN:
      return ~p;
    case R2_MASKPENNOT:
      return p & ~d;
    case R2_NOT:
      return ~d;
    case R2_XORPEN:
      return d ^ p;
    case R2_NOTMASKPEN:
      return ~(d & p);
    case R2_MASKPEN:
      return d & p;
    case R2_NOTXORPEN:
      return ~(d ^ p);
    case R2_NOP:
      return d;
    case R2_MERGENOTPEN:
      return d | ~p;
    case R2_COPYPEN:
      return p;
    case R2_MERGEPENNOT:
      return p | ~d;
    case R2_MERGEPEN:
      return d | p;
    case R2_WHITE:
      return ~0u;
  }
  return 0xDEADBEEF;
}

TEST(RasterMix, EveryRop2ComputesItsBooleanFormula) {
  const uint32_t values[] = {0x000000, 0xFFFFFF, 0x123456, 0xA5C30F};
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop)
    for (uint32_t p : values)
      for (uint32_t d : values) {
        const Mix m = make_mix(rop, p);
        EXPECT_EQ(apply(m, d), rop_formula(rop, p, d) & 0xFFFFFF)
            << "rop " << rop << " p " << p << " d " << d;
        EXPECT_EQ((m.and_mask | m.xor_mask) >> 24, 0u) << "rop " << rop;
      }
}

TEST(RasterMix, MasksOfTheCommonMixesAndOutOfRangeCodes) {
  const uint32_t P = 0x00C08040, NP = 0x003F7FBF, ONES = 0x00FFFFFF;
  struct Case {
    int rop;
    uint32_t and_mask, xor_mask;
  } cases[] = {
      {R2_COPYPEN, 0, P},   {R2_XORPEN, ONES, P},
      {R2_NOT, ONES, ONES}, {R2_MERGEPEN, NP, P},
      {R2_MASKPEN, P, 0},   {R2_NOTCOPYPEN, 0, NP},
      {R2_NOP, ONES, 0},    {R2_BLACK, 0, 0},
      {R2_WHITE, 0, ONES},  {0, 0, P},
      {17, 0, P},           {-5, 0, P},
  };
  for (const auto& c : cases) {
    const Mix m = make_mix(c.rop, P | 0xFF000000u);  // a stray top byte is ignored
    EXPECT_EQ(m.and_mask, c.and_mask) << "rop " << c.rop;
    EXPECT_EQ(m.xor_mask, c.xor_mask) << "rop " << c.rop;
  }
}

TEST(RasterMix, EveryRop2DrawsThroughBothLinePaths) {
  constexpr uint32_t kDst = 0x00C3A55A, kPen = 0x0096F00F;
  for (bool fast : {true, false}) {
    FastPaths mode(fast);
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
      Canvas c(0, 0, 16, 6);
      c.fill(kDst);
      draw(c.target(), cosmetic(kPen, PS_SOLID, rop), {{2, 3}, {12, 3}});
      const uint32_t want = rop_formula(rop, kPen, kDst) & 0xFFFFFF;
      for (int x = 2; x < 12; ++x)
        EXPECT_EQ(c.at(x, 3), want) << "rop " << rop << " x " << x << " fast " << fast;
      PixelSet expect_changed;
      if (want != kDst)
        for (int x = 2; x < 12; ++x) expect_changed.insert({x, 3});
      EXPECT_EQ(c.changed(kDst), expect_changed) << "rop " << rop;
      EXPECT_TRUE(c.fence_intact(kDst));
    }
  }
}

// ------------------------------------------------------- cosmetic pixels

TEST(RasterCosmetic, HorizontalLinePaintsStartButNotEnd) {
  Canvas c(0, 0, 32, 24);
  draw(c.target(), cosmetic(), {{10, 10}, {20, 10}});
  PixelSet want;
  for (int x = 10; x <= 19; ++x) want.insert({x, 10});
  EXPECT_EQ(c.changed(), want);
  EXPECT_EQ(c.at(10, 10), kInk);
  EXPECT_EQ(c.at(20, 10), kBack);
}

TEST(RasterCosmetic, ExactHalvesGoToTheSmallerCoordinate) {
  struct Case {
    POINT a, b;
    std::vector<Pixel> pixels;
  } cases[] = {
      {{0, 0}, {4, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}}},
      {{4, 1}, {0, 0}, {{4, 1}, {3, 1}, {2, 0}, {1, 0}}},
      {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
      {{0, 4}, {1, 0}, {{0, 4}, {0, 3}, {0, 2}, {1, 1}}},
      {{0, 0}, {-4, -1}, {{0, 0}, {-1, 0}, {-2, -1}, {-3, -1}}},
      {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {{0, 0}, {3, -3}, {{0, 0}, {1, -1}, {2, -2}}},  // a diagonal steps along x
  };
  for (bool fast : {true, false}) {
    FastPaths mode(fast);
    for (const auto& k : cases) {
      Canvas c(-8, -8, 16, 16);
      draw(c.target(), cosmetic(), {k.a, k.b});
      EXPECT_EQ(c.changed(), PixelSet(k.pixels.begin(), k.pixels.end())) << describe({k.a, k.b});
      EXPECT_EQ(model_set({k.a, k.b}, {-8, -8, 8, 8}), PixelSet(k.pixels.begin(), k.pixels.end()));
    }
  }
}

TEST(RasterCosmetic, EveryDirectionFollowsThePixelRule) {
  const POINT ends[] = {{17, 5},    {5, 17},   {-5, 17}, {-17, 5}, {-17, -5}, {-5, -17}, {5, -17},
                        {17, -5},   {20, 0},   {-20, 0}, {0, 20},  {0, -20},  {13, 13},  {-13, 13},
                        {-13, -13}, {13, -13}, {1, 0},   {0, -1},  {20, 19},  {-19, -20}};
  for (bool fast : {true, false}) {
    FastPaths mode(fast);
    for (const POINT& e : ends) {
      Canvas c(-24, -24, 48, 48);
      const std::vector<POINT> pts = {{0, 0}, e};
      draw(c.target(), cosmetic(), pts);
      const PixelSet got = c.changed();
      EXPECT_EQ(got, model_set(pts, {-24, -24, 24, 24})) << describe(pts) << " fast " << fast;
      EXPECT_EQ(got.size(), static_cast<size_t>(std::max(std::abs(e.x), std::abs(e.y))));
      EXPECT_EQ(c.at(0, 0), kInk);
      EXPECT_EQ(c.at(e.x, e.y), kBack) << describe(pts);
      EXPECT_TRUE(c.fence_intact());
    }
  }
}

TEST(RasterCosmetic, TheDemoSpokesLeaveTheirEndPixels) {
  struct Spoke {
    POINT end;
    std::vector<Pixel> along;  // worked out by hand from the rounding rule
  } spokes[] = {
      {{300, 250}, {{250, 250}, {299, 250}}},
      {{250, 336}, {{225, 293}, {200, 250}}},
      {{150, 336}, {{175, 293}}},
      {{100, 250}, {{150, 250}, {101, 250}}},
      {{149, 163}, {{183, 221}}},
      {{249, 163}, {{216, 221}}},
      {{299, 249}, {{249, 250}, {250, 249}, {298, 249}}},
  };
  for (bool fast : {true, false}) {
    FastPaths mode(fast);
    for (const auto& s : spokes) {
      Canvas c(0, 0, 640, 480);
      const std::vector<POINT> pts = {{200, 250}, s.end};
      draw(c.target(), cosmetic(), pts);
      EXPECT_EQ(c.at(200, 250), kInk);
      EXPECT_EQ(c.at(s.end.x, s.end.y), kBack) << describe(pts);
      for (const auto& p : s.along)
        EXPECT_EQ(c.at(p.first, p.second), kInk) << describe(pts) << " " << p.first;
      EXPECT_EQ(c.changed(), model_set(pts, {0, 0, 640, 480})) << describe(pts);
    }
  }
}

TEST(RasterCosmetic, ClippingNeverMovesPixelsWhateverThePenAndMix) {
  std::mt19937 rng(1234);
  auto coord = [&] { return static_cast<int>(rng() % 241) - 60; };
  const int styles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
  const int rops[] = {R2_COPYPEN, R2_XORPEN, R2_NOTCOPYPEN, R2_MERGEPEN};
  for (int iter = 0; iter < 600; ++iter) {
    std::vector<POINT> pts(2 + rng() % 3);
    for (auto& p : pts) p = {coord(), coord()};
    const LinePen pen = cosmetic(kInk, styles[rng() % 5], rops[rng() % 4], rng() % 2);
    RECT clip;
    clip.left = static_cast<int>(rng() % 120) - 10;
    clip.top = static_cast<int>(rng() % 120) - 10;
    clip.right = clip.left + static_cast<int>(rng() % 80);
    clip.bottom = clip.top + static_cast<int>(rng() % 80);
    FastPaths mode(rng() % 2);
    Canvas whole(-60, -60, 241, 241), clipped(-60, -60, 241, 241);
    draw(whole.target(), pen, pts);
    draw(clipped.target(clip), pen, pts);
    bool ok = true;
    for (int y = -60; y <= 180 && ok; ++y)
      for (int x = -60; x <= 180 && ok; ++x) {
        const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ok = clipped.at(x, y) == (in ? whole.at(x, y) : kBack);
      }
    EXPECT_TRUE(ok) << describe(pts) << " style " << pen.style << " clip " << clip.left << ","
                    << clip.top << "," << clip.right << "," << clip.bottom;
    EXPECT_TRUE(clipped.fence_intact());
    if (pen.style == PS_SOLID && pen.fg.and_mask == 0 && pts.size() == 2) {
      EXPECT_EQ(whole.changed(), model_set(pts, {-60, -60, 181, 181})) << describe(pts);
    }
  }
}

TEST(RasterCosmetic, FastPathMatchesGeneralPathPixelForPixel) {
  std::mt19937 rng(99);
  auto coord = [&](int span) {
    if (rng() % 8 == 0) return static_cast<int>(rng());  // anywhere in 32 bits
    return static_cast<int>(rng() % (2 * span)) - span / 2;
  };
  int drawn = 0;
  for (int iter = 0; iter < 1500; ++iter) {
    const std::vector<POINT> pts = {{coord(400), coord(300)}, {coord(400), coord(300)}};
    RECT clip = {0, 0, 300, 200};
    if (rng() % 2)
      clip = {static_cast<int>(rng() % 100), static_cast<int>(rng() % 80),
              150 + static_cast<int>(rng() % 150), 120 + static_cast<int>(rng() % 80)};
    const uint32_t colour = rng() & 0xFFFFFF;
    const int rop = (rng() % 2) ? R2_COPYPEN : R2_NOTCOPYPEN;
    Canvas fast(0, 0, 300, 200), general(0, 0, 300, 200);
    {
      FastPaths mode(true);
      draw(fast.target(clip), cosmetic(colour, PS_SOLID, rop), pts);
    }
    {
      FastPaths mode(false);
      draw(general.target(clip), cosmetic(colour, PS_SOLID, rop), pts);
    }
    ASSERT_TRUE(fast.same_pixels(general)) << describe(pts);
    drawn += !general.changed().empty();
  }
  EXPECT_GT(drawn, 500);  // most lines cross the clip, so the comparison has pixels to compare
}

TEST(RasterCosmetic, ExtremeCoordinatesCostOnlyTheClippedPixels) {
  const std::vector<std::vector<POINT>> cases = {
      {{INT_MIN, 0}, {INT_MAX, 5}},
      {{INT_MAX, 3}, {INT_MIN, 9}},
      {{5, INT_MIN}, {5, INT_MAX}},
      {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {{-3, INT_MIN}, {70, INT_MAX}},
      {{INT_MAX, INT_MIN + 60}, {INT_MIN + 60, INT_MAX}},
      {{INT_MIN, 20}, {INT_MAX, 20}, {7, INT_MIN}},
  };
  const RECT clip = {0, 0, 64, 32};
  for (int style : {PS_SOLID, PS_DASHDOT}) {
    for (bool fast : {true, false}) {
      FastPaths mode(fast);
      for (const auto& pts : cases) {
        Canvas c(0, 0, 64, 32);
        draw(c.target(), cosmetic(kInk, style, R2_COPYPEN, true), pts);
        const auto want = model(pts, clip);
        const std::vector<uint32_t> pattern = {9, 6, 3, 6};
        std::map<Pixel, uint32_t> expect;
        for (const auto& p : want)
          expect[{p.x, p.y}] = (style == PS_SOLID || pattern_on(pattern, p.step)) ? kInk : kGap;
        std::map<Pixel, uint32_t> got;
        for (const auto& p : c.changed()) got[p] = c.at(p.first, p.second);
        EXPECT_FALSE(expect.empty());
        EXPECT_EQ(got, expect) << describe(pts) << " style " << style;
        EXPECT_TRUE(c.fence_intact());
      }
    }
  }
}

// --------------------------------------------------------- cosmetic styles

TEST(RasterCosmetic, StylesFollowTheirPatternsWithAndWithoutGapFilling) {
  struct Case {
    int style;
    std::vector<uint32_t> pattern;
  } cases[] = {
      {PS_DOT, {3, 3}},
      {PS_DASH, {18, 6}},
      {PS_DASHDOT, {9, 6, 3, 6}},
      {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}},
  };
  const std::vector<std::vector<POINT>> lines = {
      {{0, 5}, {100, 5}}, {{90, 0}, {90, 60}}, {{99, 59}, {40, 0}}, {{0, 50}, {100, 10}}};
  for (bool fill : {false, true})
    for (const auto& k : cases)
      for (const auto& pts : lines) {
        Canvas c(0, 0, 101, 61);
        draw(c.target(), cosmetic(kInk, k.style, R2_COPYPEN, fill), pts);
        bool ok = true;
        for (const auto& p : model(pts, {0, 0, 101, 61})) {
          const uint32_t want = pattern_on(k.pattern, p.step) ? kInk : (fill ? kGap : kBack);
          ok = ok && c.at(p.x, p.y) == want;
        }
        EXPECT_TRUE(ok) << "style " << k.style << " fill " << fill << " " << describe(pts);
        PixelSet line = model_set(pts, {0, 0, 101, 61});
        for (const auto& p : c.changed()) EXPECT_TRUE(line.count(p)) << p.first << "," << p.second;
      }
}

TEST(RasterCosmetic, StyleRunsOnAcrossSegmentsAndRestartsAtTheNextCall) {
  Canvas c(0, 0, 64, 64);
  const std::vector<POINT> path = {{0, 0}, {10, 0}, {10, 20}, {0, 30}};
  draw(c.target(), cosmetic(kInk, PS_DASH), path);
  // PS_DASH is 18 on, 6 off: steps 0..17 on, 18..23 off, 24..41 on.
  EXPECT_EQ(c.at(9, 0), kInk);     // step 9
  EXPECT_EQ(c.at(10, 7), kInk);    // step 17
  EXPECT_EQ(c.at(10, 8), kBack);   // step 18
  EXPECT_EQ(c.at(10, 13), kBack);  // step 23
  EXPECT_EQ(c.at(10, 14), kInk);   // step 24
  EXPECT_EQ(c.at(10, 20), kInk);   // step 30, the inner vertex, painted by the third segment
  for (const auto& p : model(path, {0, 0, 64, 64}))
    EXPECT_EQ(c.at(p.x, p.y), pattern_on({18, 6}, p.step) ? kInk : kBack) << p.x << "," << p.y;

  // A new call starts the pattern afresh; clipped-away steps still count.
  draw(c.target(), cosmetic(kInk, PS_DOT), {{20, 40}, {40, 40}});
  EXPECT_EQ(c.at(20, 40), kInk);
  draw(c.target({0, 0, 64, 64}), cosmetic(kInk, PS_DOT), {{-5, 50}, {30, 50}});
  const char* want = "-+++---+++---";  // x = 0.. : steps 5..17 of 3 on, 3 off
  for (int x = 0; want[x]; ++x) EXPECT_EQ(c.at(x, 50), want[x] == '+' ? kInk : kBack) << x;
}

TEST(RasterCosmetic, NullPensAndDegenerateInputsDrawNothing) {
  const POINT line[] = {{1, 1}, {9, 7}};
  const POINT same[] = {{4, 4}, {4, 4}};
  LinePen null_type = cosmetic();
  null_type.type = LinePen::Type::null;
  LinePen null_style = cosmetic(kInk, PS_NULL);
  LinePen wide_null = geometric(5);
  wide_null.style = PS_NULL;
  struct Case {
    const char* what;
    LinePen pen;
    const POINT* pts;
    int count;
    RECT clip;
  } cases[] = {
      {"null type", null_type, line, 2, {0, 0, 16, 16}},
      {"PS_NULL", null_style, line, 2, {0, 0, 16, 16}},
      {"wide PS_NULL", wide_null, line, 2, {0, 0, 16, 16}},
      {"one point", cosmetic(), line, 1, {0, 0, 16, 16}},
      {"no points", cosmetic(), nullptr, 2, {0, 0, 16, 16}},
      {"negative count", geometric(3), line, -3, {0, 0, 16, 16}},
      {"zero length", cosmetic(), same, 2, {0, 0, 16, 16}},
      {"empty clip", cosmetic(), line, 2, {5, 5, 5, 16}},
      {"inverted clip", geometric(3), line, 2, {9, 9, 2, 2}},
  };
  for (bool fast : {true, false}) {
    FastPaths mode(fast);
    for (const auto& k : cases) {
      Canvas c(0, 0, 16, 16);
      polyline(c.target(k.clip), k.pen, k.pts, k.count);
      EXPECT_TRUE(c.changed().empty()) << k.what;
      EXPECT_TRUE(c.fence_intact()) << k.what;
    }
  }
}

TEST(RasterLine, DrawingAllocatesNothing) {
  Canvas c(0, 0, 200, 200);
  const std::vector<uint32_t> dashes = {4, 4, 0, 8};
  const std::vector<POINT> pts = {{-50, 10}, {180, 150}, {20, 190}, {20, 20}};
  const LinePen pens[] = {cosmetic(),
                          cosmetic(kInk, PS_DASHDOT, R2_XORPEN, true),
                          geometric(1),
                          geometric(6),
                          geometric(3, R2_XORPEN, &dashes),
                          geometric(INT_MAX)};
  const std::size_t before = zorvic::test::allocation_count();
  for (const auto& pen : pens) draw(c.target(), pen, pts);
  EXPECT_EQ(zorvic::test::allocation_count(), before);
  EXPECT_FALSE(c.changed().empty());
}

// ----------------------------------------------------------- wide pens

// Rows of an ASCII picture anchored at (x0, y0): '#' painted, '.' not.
void expect_picture(const Canvas& c, int x0, int y0, const std::vector<std::string>& rows,
                    const std::string& what) {
  PixelSet want;
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t k = 0; k < rows[r].size(); ++k)
      if (rows[r][k] == '#') want.insert({x0 + static_cast<int>(k), y0 + static_cast<int>(r)});
  EXPECT_EQ(c.changed(), want) << what;
}

TEST(RasterWide, AxisAlignedCrossSectionsAreExact) {
  for (int w = 1; w <= 6; ++w) {
    const std::vector<std::vector<POINT>> lines = {
        {{10, 20}, {30, 20}}, {{30, 20}, {10, 20}}, {{20, 10}, {20, 30}}, {{20, 30}, {20, 10}}};
    for (const auto& pts : lines) {
      Canvas c(0, 0, 40, 40);
      draw(c.target(), geometric(w), pts);
      const bool horizontal = pts[0].y == pts[1].y;
      std::set<int64_t> across;
      for (const auto& p : c.changed())
        if ((horizontal ? p.first : p.second) == 22) across.insert(horizontal ? p.second : p.first);
      std::set<int64_t> want;
      for (int v = 20 - w / 2; v <= 20 + (w - 1) / 2; ++v) want.insert(v);
      EXPECT_EQ(across, want) << "width " << w << " " << describe(pts);
      // The round end covers the end point; one pixel wide, the pen is the
      // cosmetic line, which leaves the end of a horizontal or vertical one.
      EXPECT_EQ(c.at(pts[1].x, pts[1].y), w == 1 ? kBack : kInk)
          << "the end point at width " << w << " " << describe(pts);
    }
  }
}

// Win32's round ends are the disc of the ellipse in the width x width box
// half a width up and left of the point (a plus at width 3), added to the
// flat stroke.
TEST(RasterWide, DotsAndCapsAreRound) {
  struct Case {
    int width;
    std::vector<POINT> pts;
    int x0, y0;
    std::vector<std::string> picture;
  } cases[] = {
      {1, {{20, 20}, {20, 20}}, 20, 20, {"."}},
      {2, {{20, 20}, {20, 20}}, 19, 19, {"##", "##"}},
      {3, {{20, 20}, {20, 20}}, 19, 19, {".#.", "###", ".#."}},
      {4, {{20, 20}, {20, 20}}, 18, 18, {".##.", "####", "####", ".##."}},
      {5, {{20, 20}, {20, 20}}, 18, 18, {".###.", "#####", "#####", "#####", ".###."}},
      {6,
       {{20, 20}, {20, 20}},
       17,
       17,
       {"..##..", ".####.", "######", "######", ".####.", "..##.."}},
      {4, {{10, 20}, {14, 20}}, 8, 18, {".######.", "########", "########", ".######."}},
      {5,
       {{10, 20}, {14, 20}},
       8,
       18,
       {".#######.", "#########", "#########", "#########", ".#######."}},
      // One pixel wide: the cosmetic line's pixels and the final point.
      {1, {{10, 10}, {14, 12}}, 10, 10, {"##...", "..##.", "....#"}},
      {3, {{10, 10}, {12, 12}}, 9, 9, {".###.", "#####", "####.", ".####", "...#."}},
  };
  for (const auto& k : cases) {
    Canvas c(0, 0, 40, 40);
    draw(c.target(), geometric(k.width), k.pts);
    expect_picture(c, k.x0, k.y0, k.picture,
                   "width " + std::to_string(k.width) + " " + describe(k.pts));
  }
}

TEST(RasterWide, OverlappingCapsulesAreMixedOnce) {
  const std::vector<uint32_t> dashes = {6, 2};
  const std::vector<POINT> pts = {{10, 10}, {40, 10}, {12, 14}, {35, 25}, {35, 25}, {20, 5}};
  for (const std::vector<uint32_t>* d :
       {static_cast<const std::vector<uint32_t>*>(nullptr), &dashes}) {
    for (int w : {1, 3, 4, 9}) {
      Canvas copy(0, 0, 50, 40), xored(0, 0, 50, 40);
      draw(copy.target(), geometric(w, R2_COPYPEN, d), pts);
      draw(xored.target(), geometric(w, R2_XORPEN, d), pts);
      const PixelSet painted = copy.changed();
      EXPECT_EQ(xored.changed(), painted) << "width " << w << (d ? " dashed" : " solid");
      for (const auto& p : painted) EXPECT_EQ(xored.at(p.first, p.second), kBack ^ kInk);
      if (!d) {  // the union of the separate segments
        Canvas parts(0, 0, 50, 40);
        for (size_t s = 0; s + 1 < pts.size(); ++s)
          draw(parts.target(), geometric(w), {pts[s], pts[s + 1]});
        EXPECT_EQ(painted, parts.changed()) << "width " << w;
      }
    }
  }
}

// A closed ring round (cx, cy) with radii rx, ry, its corners `step`
// pixels apart at most on each axis (1: the one-pixel steps of an
// outline, as Ellipse strokes with a wide pen).
std::vector<POINT> ring(int cx, int cy, double rx, double ry, int step) {
  std::vector<POINT> pts;
  const int n = static_cast<int>(8 * (rx + ry)) + 8;
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * 3.14159265358979323846 * i / n;
    const POINT p = {cx + static_cast<LONG>(std::lround(rx * std::cos(a))),
                     cy + static_cast<LONG>(std::lround(ry * std::sin(a)))};
    if (!pts.empty() && std::abs(p.x - pts.back().x) < step && std::abs(p.y - pts.back().y) < step)
      continue;
    pts.push_back(p);
  }
  pts.push_back(pts.front());
  return pts;
}

// Long paths of short segments, as outlines are: the union of the
// segments drawn one by one with flat ends and of the pen's dot at every
// corner (a round join or end is that dot), each pixel of it mixed once,
// whatever the width, the length of the steps or the number of segments.
TEST(RasterWide, OutlinesOfShortStepsAreTheUnionOfTheirSegments) {
  struct Case {
    double rx, ry;
    int step;
  };
  const Case cases[] = {{3, 2, 1}, {9, 6, 1}, {40, 27, 1}, {45, 45, 2}, {44, 30, 3}, {20, 44, 1}};
  for (const Case& k : cases) {
    const std::vector<POINT> pts = ring(50, 50, k.rx, k.ry, k.step);
    for (int w : {2, 3, 4, 5, 7, 9, 16, 33, 60, 64}) {
      Canvas parts(0, 0, 100, 100), xored(0, 0, 100, 100);
      LinePen flat = geometric(w);
      flat.cap = PS_ENDCAP_FLAT;
      for (size_t s = 0; s + 1 < pts.size(); ++s) {
        draw(parts.target(), flat, {pts[s], pts[s + 1]});
        draw(parts.target(), geometric(w), {pts[s], pts[s]});
      }
      draw(xored.target(), geometric(w, R2_XORPEN), pts);
      const PixelSet painted = parts.changed();
      const std::string what = "ring " + std::to_string(k.rx) + " x " + std::to_string(k.ry) +
                               " of " + std::to_string(pts.size()) + " corners, step " +
                               std::to_string(k.step) + ", width " + std::to_string(w);
      EXPECT_EQ(xored.changed(), painted) << what;
      bool once = true;
      for (const auto& p : painted) once = once && xored.at(p.first, p.second) == (kBack ^ kInk);
      EXPECT_TRUE(once) << what;
    }
  }
}

// A path with more pieces over the clip than a call keeps (dashes by the
// hundred thousand) is drawn row by row instead, to the same pixels as the
// same path drawn a band of rows at a time.
TEST(RasterWide, PathsOfVeryManyDashesDrawAsTheirBandsDo) {
  const std::vector<uint32_t> dashes = {1, 1};
  std::vector<POINT> pts;
  for (int i = 0; i < 1200; ++i) pts.push_back({i % 2 ? 300 : -10, (i * 7) % 290});
  LinePen pen = geometric(2, R2_XORPEN, &dashes);
  pen.cap = PS_ENDCAP_FLAT;
  Canvas whole(0, 0, 290, 290), banded(0, 0, 290, 290);
  draw(whole.target(), pen, pts);
  for (int y = 0; y < 290; y += 5) draw(banded.target({0, y, 290, y + 5}), pen, pts);
  EXPECT_FALSE(whole.changed().empty());
  EXPECT_TRUE(whole.same_pixels(banded));
}

TEST(RasterWide, HugeWidthsAndCoordinatesStayInsideTheClip) {
  const std::vector<uint32_t> sparse = {1, 15};
  struct Case {
    const char* what;
    LinePen pen;
    std::vector<POINT> pts;
    int rows_from, rows_to;  // rows fully painted; all others untouched
  } cases[] = {
      {"widest dot", geometric(INT_MAX, R2_XORPEN), {{0, 0}, {0, 0}}, 0, 31},
      {"widest dashes far away",
       geometric(INT_MAX, R2_XORPEN, &sparse),
       {{-500000000, -500000000}, {-500000000, -499999991}},
       0,
       31},
      {"long thin line", geometric(3, R2_XORPEN), {{INT_MIN, 20}, {INT_MAX, 20}}, 19, 21},
      {"wide line", geometric(1000001, R2_XORPEN), {{INT_MIN, 400000}, {INT_MAX, 400000}}, 0, 31},
      {"wide line out of reach",
       geometric(1000, R2_XORPEN),
       {{0, -2000000000}, {10, -2000000000}},
       1,
       0},
  };
  for (const auto& k : cases) {
    Canvas c(0, 0, 64, 32);
    draw(c.target(), k.pen, k.pts);
    bool ok = true;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x)
        ok = ok && c.at(x, y) == ((y >= k.rows_from && y <= k.rows_to) ? (kBack ^ kInk) : kBack);
    EXPECT_TRUE(ok) << k.what;
    EXPECT_TRUE(c.fence_intact()) << k.what;
  }
}

TEST(RasterWide, ClippingNeverMovesPixels) {
  std::mt19937 rng(77);
  const std::vector<std::vector<uint32_t>> arrays = {{5, 3}, {0, 6}, {2, 1, 7, 3, 1}, {1, 15}};
  for (int iter = 0; iter < 150; ++iter) {
    std::vector<POINT> pts(2 + rng() % 3);
    for (auto& p : pts)
      p = {static_cast<int>(rng() % 100) - 20, static_cast<int>(rng() % 100) - 20};
    const int width = 1 + static_cast<int>(rng() % 8);
    const auto* dashes = (rng() % 2) ? &arrays[rng() % arrays.size()] : nullptr;
    const LinePen pen = geometric(width, (rng() % 2) ? R2_XORPEN : R2_COPYPEN, dashes);
    RECT clip;
    clip.left = static_cast<int>(rng() % 70) - 15;
    clip.top = static_cast<int>(rng() % 70) - 15;
    clip.right = clip.left + static_cast<int>(rng() % 60);
    clip.bottom = clip.top + static_cast<int>(rng() % 60);
    Canvas whole(-30, -30, 120, 120), clipped(-30, -30, 120, 120);
    draw(whole.target(), pen, pts);
    draw(clipped.target(clip), pen, pts);
    bool ok = true;
    for (int y = -30; y < 90 && ok; ++y)
      for (int x = -30; x < 90 && ok; ++x) {
        const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ok = clipped.at(x, y) == (in ? whole.at(x, y) : kBack);
      }
    EXPECT_TRUE(ok) << describe(pts) << " width " << width << (dashes ? " dashed" : "");
    EXPECT_TRUE(clipped.fence_intact());
  }
}

// Pens far wider than the clip, solid or with dashes of a pixel or two:
// each row of the clip looks only at the segments and dashes that can
// reach it and stops once they cover it, so the pixels of any part of the
// path must not depend on where the clip lies, whatever the ends and joins
// and however far off the path's dashes start.
TEST(RasterWide, WidePensDrawTheSameWhateverTheClip) {
  std::mt19937 rng(4000);
  const std::vector<std::vector<uint32_t>> arrays = {
      {}, {1, 1}, {1, 2}, {2, 1, 3, 1, 1}, {0, 3}, {7, 1}, {300, 2}, {1, 600}, {0, 1, 2}};
  const int widths[] = {9, 40, 56, 151, 400, 1201};
  const int caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
  const int joins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
  for (int iter = 0; iter < 400; ++iter) {
    std::vector<POINT> pts(2 + rng() % 3);
    const int reach = (rng() % 2) ? 100 : 1500;
    for (auto& p : pts)
      p = {static_cast<int>(rng() % (2 * reach)) - reach + 30,
           static_cast<int>(rng() % (2 * reach)) - reach + 30};
    const auto& dashes = arrays[rng() % arrays.size()];
    LinePen pen =
        geometric(widths[rng() % std::size(widths)], R2_XORPEN, dashes.empty() ? nullptr : &dashes);
    pen.cap = caps[rng() % 3];
    pen.join = joins[rng() % 3];
    RECT clip;
    clip.left = static_cast<int>(rng() % 90) - 30;
    clip.top = static_cast<int>(rng() % 90) - 30;
    clip.right = std::min(90, clip.left + 1 + static_cast<int>(rng() % 40));
    clip.bottom = std::min(90, clip.top + 1 + static_cast<int>(rng() % 40));
    Canvas whole(-30, -30, 120, 120), clipped(-30, -30, 120, 120);
    draw(whole.target(), pen, pts);
    draw(clipped.target(clip), pen, pts);
    bool ok = true;
    for (int y = -30; y < 90 && ok; ++y)
      for (int x = -30; x < 90 && ok; ++x) {
        const bool in = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
        ok = clipped.at(x, y) == (in ? whole.at(x, y) : kBack);
      }
    std::string style = "solid";
    if (!dashes.empty()) {
      style = "dashes";
      for (uint32_t l : dashes) style += " " + std::to_string(l);
    }
    EXPECT_TRUE(ok) << describe(pts) << " width " << pen.width << " cap " << pen.cap << " join "
                    << pen.join << " " << style;
    EXPECT_TRUE(clipped.fence_intact());
  }
}

// A square end moves the end out by half the width along the segment, and
// the sides lie half the width across it: on a slanted segment the corner
// reaches further than either alone, above and beside both end points, and
// the drawing reaches it.
TEST(RasterWide, SquareEndsReachTheirSlantedCorners) {
  const std::vector<uint32_t> short_dashes = {1, 1};
  struct Case {
    POINT a, b;
  } cases[] = {{{150, 150}, {250, 250}},
               {{150, 150}, {200, 250}},
               {{250, 150}, {150, 200}},
               {{150, 250}, {260, 210}}};
  for (const auto& k : cases) {
    for (const auto* dashes : {static_cast<const std::vector<uint32_t>*>(nullptr), &short_dashes}) {
      LinePen pen = geometric(100, R2_XORPEN, dashes);
      pen.cap = PS_ENDCAP_SQUARE;
      Canvas c(0, 0, 400, 400);
      draw(c.target(), pen, {k.a, k.b});
      const double dx = k.b.x - k.a.x, dy = k.b.y - k.a.y, len = std::sqrt(dx * dx + dy * dy);
      const double ux = dx / len * 50, uy = dy / len * 50;
      double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
      // The corners: each end moved out along the segment, then across.
      for (int end = 0; end < 2; ++end)
        for (int across : {-1, 1}) {
          const POINT& e = end ? k.b : k.a;
          const int along = end ? 1 : -1;
          const double x = e.x + along * ux - across * uy, y = e.y + along * uy + across * ux;
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
      int64_t got_left = INT64_MAX, got_right = INT64_MIN, got_top = INT64_MAX,
              got_bottom = INT64_MIN;
      for (const Pixel& px : c.changed()) {
        got_left = std::min(got_left, px.first), got_right = std::max(got_right, px.first);
        got_top = std::min(got_top, px.second), got_bottom = std::max(got_bottom, px.second);
      }
      // A sharp corner's tip may cover no pixel centre for a row or two.
      constexpr double kTip = 3;
      const std::string what = describe({k.a, k.b}) + (dashes ? " dashed" : " solid");
      EXPECT_NEAR(static_cast<double>(got_left), left, kTip) << what;
      EXPECT_NEAR(static_cast<double>(got_right), right - 1, kTip) << what;
      EXPECT_NEAR(static_cast<double>(got_top), top, kTip) << what;
      EXPECT_NEAR(static_cast<double>(got_bottom), bottom - 1, kTip) << what;
    }
  }
}

TEST(RasterWide, ClipsWiderThanOneStripAreSeamless) {
  const std::vector<uint32_t> eight = {8, 8};
  struct Case {
    const char* what;
    LinePen pen;
    std::vector<POINT> pts;
  } cases[] = {
      {"solid", geometric(3, R2_XORPEN), {{-10, 4}, {4300, 4}}},
      {"dashed", geometric(1, R2_XORPEN, &eight), {{0, 4}, {4300, 4}}},
  };
  for (const auto& k : cases) {
    Canvas c(0, 0, 4200, 9);
    draw(c.target(), k.pen, k.pts);
    bool ok = true;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 4200; ++x) {
        const bool on = k.pen.dashes ? (y == 4 && pattern_on(eight, static_cast<uint64_t>(x)))
                                     : (y >= 3 && y <= 5);
        ok = ok && c.at(x, y) == (on ? (kBack ^ kInk) : kBack);
      }
    EXPECT_TRUE(ok) << k.what;
  }
}

// ------------------------------------------------------ user-styled pens

// Whether pixel x of a straight path from x = 0 lies on a dash at width 1:
// a dash of length L covers L pixels.
bool dash_pixel(const std::vector<uint32_t>& dashes, int64_t x) {
  return pattern_on(dashes, static_cast<uint64_t>(x));
}

TEST(RasterUserStyle, TheLayersPatternsAtWidthsOneAndThree) {
  const std::vector<std::vector<uint32_t>> patterns = {
      {16, 0}, {8, 8}, {4, 4, 4, 4}, {2, 2, 2, 2, 2, 2, 2, 2}, {0, 8, 8, 0}, {1, 15}, {0, 16}};
  for (const auto& d : patterns) {
    std::string name;
    for (auto l : d) name += std::to_string(l) + " ";
    {
      // One pixel wide: the dashes' pixels, the end point (47) left.
      Canvas c(-4, 0, 60, 20);
      draw(c.target(), geometric(1, R2_COPYPEN, &d), {{0, 10}, {47, 10}});
      PixelSet want;
      for (int x = 0; x < 47; ++x)
        if (dash_pixel(d, x)) want.insert({x, 10});
      EXPECT_EQ(c.changed(), want) << "width 1: " << name;
    }
    {
      // At width 3 every dash s..e (cut at the path's end, 47) is the flat
      // stroke of rows 9..11 from s to e - 1 with the round end's plus at s
      // and at e: row 10 covers s - 1 .. e + 1, rows 9 and 11 s .. e.  A
      // zero-length dash draws nothing, but at the start it is the plus.
      Canvas c(-4, 0, 60, 20);
      draw(c.target(), geometric(3, R2_COPYPEN, &d), {{0, 10}, {47, 10}});
      PixelSet want;
      int64_t start = 0;
      for (int period = 0; period < 4; ++period)
        for (size_t j = 0; j < d.size(); start += d[j], ++j) {
          if (j % 2 != 0 || start >= 47 || (d[j] == 0 && start != 0)) continue;
          const int64_t end = std::min<int64_t>(start + d[j], 47);
          for (int64_t x = start - 1; x <= end + 1; ++x) want.insert({x, 10});
          for (int64_t x = start; x <= end; ++x) want.insert({x, 9}), want.insert({x, 11});
        }
      EXPECT_EQ(c.changed(), want) << "width 3: " << name;
    }
  }
}

TEST(RasterUserStyle, DashesAreMeasuredAlongThePath) {
  const std::vector<uint32_t> eight = {8, 8};
  Canvas c(0, 0, 40, 50);
  draw(c.target(), geometric(1, R2_COPYPEN, &eight), {{0, 10}, {20, 10}, {20, 40}});
  PixelSet want;
  for (int x = 0; x <= 20; ++x)
    if (dash_pixel(eight, x)) want.insert({x, 10});
  for (int k = 1; k < 30; ++k)  // the vertical line's end (20, 40) stays unpainted
    if (dash_pixel(eight, 20 + k)) want.insert({20, 10 + k});
  EXPECT_EQ(c.changed(), want);

  // One pixel wide, a slanted line counts its dashes in steps along its
  // major axis, as a cosmetic pen does: on (0, 0) - (30, 40) the point
  // (3k, 4k) is step 4k, dashes of 10 and gaps of 10 take steps 0..9 and
  // 20..29; the final point (step 40) stays unpainted, as a dashed line
  // leaves it.
  const std::vector<uint32_t> ten = {10, 10};
  Canvas d(0, 0, 40, 50);
  draw(d.target(), geometric(1, R2_COPYPEN, &ten), {{0, 0}, {30, 40}});
  for (int k = 0; k <= 10; ++k)
    EXPECT_EQ(d.at(3 * k, 4 * k), k < 10 && (4 * k) % 20 < 10 ? kInk : kBack) << "step " << 4 * k;
}

// Bevel and miter joins at one vertex, (20, 20), after a horizontal
// segment from (6, 20), with flat ends: the pixels where Win32's joins
// differ from the ideal corner polygon.  A bevel's outer edge leaves the
// horizontal segment one pixel before its corner; a miter's tip is where
// the outer edges through the integer corners meet, to nearest.
TEST(RasterWide, BevelAndMiterJoinsMatchWin32sCorners) {
  struct Case {
    int join, width;
    POINT out;                                   // the second segment, from the vertex
    std::vector<std::pair<POINT, bool>> pixels;  // painted or not
  } cases[] = {
      {PS_JOIN_BEVEL, 2, {-9, 9}, {{{20, 20}, false}, {{20, 21}, true}}},
      {PS_JOIN_BEVEL, 4, {-9, 9}, {{{20, 19}, false}, {{20, 20}, true}}},
      {PS_JOIN_BEVEL, 5, {0, 10}, {{{21, 19}, false}, {{20, 19}, true}}},
      {PS_JOIN_BEVEL, 7, {0, 10}, {{{21, 18}, false}, {{20, 18}, true}, {{22, 19}, true}}},
      {PS_JOIN_BEVEL,
       8,
       {-9, 9},
       {{{20, 17}, false}, {{21, 19}, false}, {{22, 21}, false}, {{20, 18}, true}}},
      {PS_JOIN_MITER, 2, {-9, 9}, {{{22, 19}, true}, {{23, 19}, false}}},
      {PS_JOIN_MITER, 3, {-9, 9}, {{{24, 19}, true}, {{25, 19}, false}}},
      {PS_JOIN_MITER, 8, {-9, 4}, {{{26, 16}, true}, {{26, 17}, true}, {{25, 19}, true}}},
      {PS_JOIN_MITER, 4, {-12, 5}, {{{30, 18}, true}, {{28, 19}, true}, {{31, 18}, false}}},
  };
  for (const Case& k : cases) {
    LinePen pen = geometric(k.width);
    pen.cap = PS_ENDCAP_FLAT;
    pen.join = k.join;
    Canvas c(0, 0, 48, 48);
    draw(c.target(), pen, {{6, 20}, {20, 20}, {20 + k.out.x, 20 + k.out.y}});
    for (const auto& [p, painted] : k.pixels)
      EXPECT_EQ(c.at(p.x, p.y), painted ? kInk : kBack)
          << (k.join == PS_JOIN_BEVEL ? "bevel" : "miter") << " width " << k.width << " to "
          << k.out.x << "," << k.out.y << " at " << p.x << "," << p.y;
  }
}

TEST(RasterUserStyle, ADashEndsAtItsPointRoundedTowardTheSegmentsStart) {
  // A dash of 8 runs 6 along a horizontal segment and on 2 along a slanted
  // one of (14, 4): it ends at the vertex plus (1.92, 0.55), whose offset
  // rounds toward zero to (1, 0) whichever way the segment runs, so the
  // round end's plus reaches 2 pixels past the vertex along the row, not 3.
  const std::vector<uint32_t> dash = {8, 100};
  for (int sx : {1, -1})
    for (int sy : {1, -1}) {
      const POINT vertex = {40, 20};
      Canvas c(0, 0, 80, 40);
      draw(c.target(), geometric(3, R2_COPYPEN, &dash),
           {{vertex.x - 6 * sx, vertex.y}, vertex, {vertex.x + 14 * sx, vertex.y + 4 * sy}});
      EXPECT_EQ(c.at(vertex.x + 2 * sx, vertex.y), kInk) << sx << "," << sy;
      EXPECT_EQ(c.at(vertex.x + 3 * sx, vertex.y), kBack) << sx << "," << sy;
      EXPECT_EQ(c.at(vertex.x + 1 * sx, vertex.y + 2 * sy), kBack) << sx << "," << sy;
    }
}

// One pixel wide, a dash that follows an empty gap loses its first pixel on
// a slanted segment and keeps it on a horizontal or vertical one: with
// {3, 0} the dashes on a slant from (0, 0) are steps 0..2, 4..5, 7..8, ...
TEST(RasterUserStyle, ADashAfterAnEmptyGapLosesItsFirstPixelOnASlant) {
  struct Case {
    std::vector<uint32_t> dashes;
    POINT end;
    std::vector<int> steps;  // the painted steps along the major axis
  } cases[] = {
      {{3, 0}, {12, 2}, {0, 1, 2, 4, 5, 7, 8, 10, 11}},
      {{3, 0}, {-2, 12}, {0, 1, 2, 4, 5, 7, 8, 10, 11}},
      {{3, 0}, {12, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {{3, 0}, {0, -12}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {{1, 14, 1, 0}, {26, 4}, {0, 15}},
      {{1, 14, 1, 0}, {26, 0}, {0, 15, 16}},
      {{3, 0, 2, 4}, {13, 3}, {0, 1, 2, 4, 9, 10, 11}},
  };
  for (const Case& k : cases) {
    Canvas c(-30, -30, 60, 60);
    draw(c.target(), geometric(1, R2_COPYPEN, &k.dashes), {{0, 0}, k.end});
    const int n = std::max(std::abs(k.end.x), std::abs(k.end.y));
    PixelSet want;
    for (const auto& p : model({{0, 0}, k.end}, RECT{-30, -30, 30, 30}))
      if (std::find(k.steps.begin(), k.steps.end(), static_cast<int>(p.step)) != k.steps.end())
        want.insert({p.x, p.y});
    EXPECT_EQ(c.changed(), want) << k.dashes.size() << " entries to " << k.end.x << "," << k.end.y
                                 << " over " << n << " steps";
  }
}

TEST(RasterUserStyle, FullDashesDrawAsTheSolidPen) {
  const std::vector<uint32_t> full = {16, 0};
  // Along horizontal and vertical segments; on a slant Win32's dash pieces
  // take corners of their own, which need not be the solid stroke's.
  const std::vector<std::vector<POINT>> paths = {{{5, 5}, {40, 5}, {40, 30}, {5, 30}},
                                                 {{30, 8}, {30, 33}, {8, 33}}};
  for (int w : {1, 2, 3, 7})
    for (const auto& pts : paths) {
      Canvas solid(0, 0, 50, 40), dashed(0, 0, 50, 40);
      draw(solid.target(), geometric(w), pts);
      draw(dashed.target(), geometric(w, R2_COPYPEN, &full), pts);
      EXPECT_EQ(dashed.changed(), solid.changed()) << "width " << w << " " << describe(pts);
    }
}

}  // namespace
}  // namespace zorvic::raster
