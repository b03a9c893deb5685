// Region algebra: combining by every mode checked pixel by pixel against a
// model (a grid of booleans), for a table of shapes and for random ones;
// the one banded form (so that equal pixels give equal rectangle lists and
// counts); spans, offsets and coordinates at the int limits; the entry
// points' results, kinds and record; regions made from records
// (ExtCreateRegion) and a context's system clip (GetRandomRgn).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "gdi/region.h"
#include "windows.h"

namespace {

[[maybe_unused]] const bool headless = [] {
  setenv("ZORVIC_DISPLAY", "headless", 1);
  unsetenv("ZORVIC_SNAPSHOT");
  return true;
}();

using zorvic::gdi::Region;
using zorvic::gdi::RegionSpan;
namespace gdi = zorvic::gdi;

// The model: which pixels of a kSide x kSide grid, from (kOrigin, kOrigin),
// are in the set.
constexpr int kOrigin = -4, kSide = 40;
struct Model {
  std::vector<bool> cells = std::vector<bool>(kSide * kSide, false);
  bool at(int x, int y) const { return cells[(y - kOrigin) * kSide + (x - kOrigin)]; }
  void set(int x, int y, bool v) { cells[(y - kOrigin) * kSide + (x - kOrigin)] = v; }
};

Model model_of_rect(const RECT& r) {
  Model m;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) m.set(x, y, true);
  return m;
}

Model model_combine(const Model& a, const Model& b, int mode) {
  Model out;
  for (size_t i = 0; i < a.cells.size(); ++i) {
    const bool p = a.cells[i], q = b.cells[i];
    out.cells[i] = mode == RGN_AND    ? p && q
                   : mode == RGN_OR   ? p || q
                   : mode == RGN_XOR  ? p != q
                   : mode == RGN_DIFF ? p && !q
                                      : p;
  }
  return out;
}

std::string text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

std::string rects_text(const Region& r) {
  std::string out;
  for (const RECT& x : r.rects) out += (out.empty() ? "" : " ") + text(x);
  return out.empty() ? "none" : out;
}

// The banded form: bands sorted and apart, the rectangles of a band of one
// height, sorted, neither overlapping nor touching; touching bands differ;
// the box is the rectangles' bounds.
void expect_banded(const Region& r) {
  RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  size_t band = 0;  // first rectangle of the current band
  for (size_t i = 0; i < r.rects.size(); ++i) {
    const RECT& x = r.rects[i];
    ASSERT_LT(x.left, x.right) << rects_text(r);
    ASSERT_LT(x.top, x.bottom) << rects_text(r);
    box = {std::min(box.left, x.left), std::min(box.top, x.top), std::max(box.right, x.right),
           std::max(box.bottom, x.bottom)};
    if (i == 0) continue;
    const RECT& p = r.rects[i - 1];
    if (x.top == p.top) {
      ASSERT_EQ(x.bottom, p.bottom) << rects_text(r);
      ASSERT_GT(x.left, p.right) << "touching or overlapping in a band: " << rects_text(r);
    } else {
      ASSERT_GE(x.top, p.bottom) << rects_text(r);
      // A band touching the one above it with the same runs would be one.
      size_t next = i;
      while (next < r.rects.size() && r.rects[next].top == x.top) ++next;
      if (x.top == p.bottom && next - i == i - band) {
        bool same = true;
        for (size_t k = 0; k < next - i; ++k)
          same = same && r.rects[band + k].left == r.rects[i + k].left &&
                 r.rects[band + k].right == r.rects[i + k].right;
        ASSERT_FALSE(same) << "bands left apart: " << rects_text(r);
      }
      band = i;
    }
  }
  if (r.rects.empty()) box = {0, 0, 0, 0};
  EXPECT_EQ(text(r.box), text(box));
}

void expect_matches(const Region& r, const Model& m) {
  expect_banded(r);
  for (int y = kOrigin; y < kOrigin + kSide; ++y)
    for (int x = kOrigin; x < kOrigin + kSide; ++x)
      ASSERT_EQ(gdi::contains(r, x, y), m.at(x, y))
          << "at " << x << "," << y << ": " << rects_text(r);
}

const char* mode_name(int mode) {
  static const char* names[] = {"?", "and", "or", "xor", "diff", "copy"};
  return names[mode];
}

// The rectangle lists are the ones Win32 gives for these (read back with
// GetRegionData there).
TEST(Region, CombiningKnownShapesGivesWin32sRectangles) {
  struct Case {
    RECT a, b;
    int mode;
    const char* rects;
    int kind;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, "5,5,10,10", SIMPLEREGION},
      {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, "0,0,10,5 0,5,15,10 5,10,15,15", COMPLEXREGION},
      {{0, 0, 10, 10},
       {5, 5, 15, 15},
       RGN_XOR,
       "0,0,10,5 0,5,5,10 10,5,15,10 5,10,15,15",
       COMPLEXREGION},
      {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_DIFF, "0,0,10,5 0,5,5,10", COMPLEXREGION},
      {{0, 0, 10, 10}, {5, 5, 15, 15}, RGN_COPY, "0,0,10,10", SIMPLEREGION},
      {{0, 0, 5, 10}, {5, 0, 10, 10}, RGN_OR, "0,0,10,10", SIMPLEREGION},  // side by side
      {{0, 0, 10, 5}, {0, 5, 10, 10}, RGN_OR, "0,0,10,10", SIMPLEREGION},  // stacked
      {{0, 0, 4, 4}, {6, 6, 9, 9}, RGN_OR, "0,0,4,4 6,6,9,9", COMPLEXREGION},
      {{0, 0, 4, 4}, {6, 6, 9, 9}, RGN_AND, "none", NULLREGION},
      {{0, 0, 12, 12},
       {4, 4, 8, 8},
       RGN_DIFF,
       "0,0,12,4 0,4,4,8 8,4,12,8 0,8,12,12",
       COMPLEXREGION},
      {{2, 2, 6, 6}, {2, 2, 6, 6}, RGN_DIFF, "none", NULLREGION},
      {{4, 0, 8, 12}, {0, 4, 12, 8}, RGN_OR, "4,0,8,4 0,4,12,8 4,8,8,12", COMPLEXREGION},
      {{0, 0, 10, 10}, {3, 0, 6, 4}, RGN_DIFF, "0,0,3,4 6,0,10,4 0,4,10,10", COMPLEXREGION},
      {{0, 0, 10, 10}, {0, 0, 0, 0}, RGN_XOR, "0,0,10,10", SIMPLEREGION},
      {{0, 0, 0, 0}, {3, 3, 5, 5}, RGN_DIFF, "none", NULLREGION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.a) + " " + mode_name(c.mode) + " " + text(c.b));
    const Region r = gdi::combine(gdi::region_from_rect(c.a), gdi::region_from_rect(c.b), c.mode);
    EXPECT_EQ(rects_text(r), c.rects);
    EXPECT_EQ(r.kind(), c.kind);
    expect_matches(r, model_combine(model_of_rect(c.a), model_of_rect(c.b), c.mode));
  }
}

// Regions of a few random rectangles each, combined by every mode; equal
// pixels must give equal regions however they were reached.
TEST(Region, RandomCombinationsMatchThePixelModel) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::printf("Region random seed: %u\n", seed);
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coord(-3, 34);
  auto random_shape = [&](Model& m) {
    Region r;
    const int n = 1 + static_cast<int>(rng() % 5);
    for (int i = 0; i < n; ++i) {
      const RECT x{coord(rng), coord(rng), coord(rng), coord(rng)};
      const int mode = 1 + static_cast<int>(rng() % 4);
      r = gdi::combine(r, gdi::region_from_rect(x), i == 0 ? RGN_OR : mode);
      RECT n2{std::min(x.left, x.right), std::min(x.top, x.bottom), std::max(x.left, x.right),
              std::max(x.top, x.bottom)};
      m = model_combine(m, model_of_rect(n2), i == 0 ? RGN_OR : mode);
    }
    return r;
  };
  for (int round = 0; round < 300; ++round) {
    Model ma, mb;
    const Region a = random_shape(ma), b = random_shape(mb);
    for (int mode = RGN_AND; mode <= RGN_COPY; ++mode) {
      SCOPED_TRACE(std::string("round ") + std::to_string(round) + " " + mode_name(mode) + ": " +
                   rects_text(a) + " | " + rects_text(b));
      const Region r = gdi::combine(a, b, mode);
      ASSERT_NO_FATAL_FAILURE(expect_matches(r, model_combine(ma, mb, mode)));
      EXPECT_EQ(r.kind(), r.rects.empty()       ? NULLREGION
                          : r.rects.size() == 1 ? SIMPLEREGION
                                                : COMPLEXREGION);
    }
    // The same pixels by another route: (a - b) | (a & b) | (b - a) is a | b.
    const Region joined = gdi::combine(
        gdi::combine(gdi::combine(a, b, RGN_DIFF), gdi::combine(a, b, RGN_AND), RGN_OR),
        gdi::combine(b, a, RGN_DIFF), RGN_OR);
    EXPECT_TRUE(gdi::equal(joined, gdi::combine(b, a, RGN_OR)))
        << rects_text(joined) << " vs " << rects_text(gdi::combine(b, a, RGN_OR));
  }
}

TEST(Region, SpansJoinOverlapsAndRowsIntoBands) {
  struct Case {
    std::vector<RegionSpan> spans;
    const char* rects;
  } cases[] = {
      {{}, "none"},
      {{{3, 5, 5}}, "none"},                           // an empty span
      {{{0, 1, 4}, {0, 2, 6}, {0, 6, 8}}, "1,0,8,1"},  // overlapping, touching
      {{{0, 1, 4}, {1, 1, 4}, {2, 1, 4}}, "1,0,4,3"},  // rows join
      {{{0, 1, 4}, {2, 1, 4}}, "1,0,4,1 1,2,4,3"},     // a gap row
      {{{0, 0, 2}, {0, 4, 6}, {1, 0, 2}, {1, 4, 6}, {2, 0, 6}}, "0,0,2,2 4,0,6,2 0,2,6,3"},
      {{{5, 2, 3}, {5, 0, 1}, {5, 1, 2}}, "0,5,3,6"},  // a row out of order: still a set
  };
  for (const Case& c : cases) {
    const Region r = gdi::region_from_spans(c.spans.data(), c.spans.size());
    EXPECT_EQ(rects_text(r), c.rects);
    expect_banded(r);
  }
}

TEST(Region, HitTestsKeepRightAndBottomEdgesOutside) {
  const Region cross =
      gdi::combine(gdi::region_from_rect(4, 0, 8, 12), gdi::region_from_rect(0, 4, 12, 8), RGN_OR);
  // Win32's answers for these points and rectangles (regions reference).
  const POINT points[] = {{4, 0},  {7, 11}, {8, 0}, {3, 0}, {0, 4},
                          {11, 7}, {12, 7}, {3, 3}, {4, 12}};
  std::string hits;
  for (const POINT& p : points) hits += gdi::contains(cross, p.x, p.y) ? '1' : '0';
  EXPECT_EQ(hits, "110011000");
  const RECT rects[] = {{0, 0, 4, 4}, {0, 0, 5, 4}, {8, 8, 12, 12},
                        {7, 7, 9, 9}, {6, 6, 6, 9}, {20, 0, 30, 5}};
  std::string meets;
  for (const RECT& r : rects) meets += gdi::meets(cross, r) ? '1' : '0';
  EXPECT_EQ(meets, "010110");
}

// Coordinates at the ends of the int range: sums do not wrap.
TEST(Region, CoordinatesAtTheIntLimitsNeitherWrapNorBreakTheForm) {
  const Region all = gdi::region_from_rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  const Region holed = gdi::combine(all, gdi::region_from_rect(-1, -1, 1, 1), RGN_DIFF);
  EXPECT_EQ(holed.rects.size(), 4u);
  EXPECT_TRUE(gdi::contains(holed, INT_MIN, INT_MIN));
  EXPECT_TRUE(gdi::contains(holed, INT_MAX - 1, 0));
  EXPECT_FALSE(gdi::contains(holed, 0, 0));
  expect_banded(holed);

  Region near_edge = gdi::combine(gdi::region_from_rect(INT_MAX - 10, 0, INT_MAX - 5, 4),
                                  gdi::region_from_rect(INT_MAX - 3, 0, INT_MAX, 4), RGN_OR);
  gdi::offset(near_edge, 8, 0);  // pressed against the limit, the runs join or go
  expect_banded(near_edge);
  EXPECT_TRUE(gdi::contains(near_edge, INT_MAX - 1, 2));
  EXPECT_FALSE(gdi::contains(near_edge, INT_MAX - 5, 2));

  Region low = gdi::region_from_rect(INT_MIN, INT_MIN, INT_MIN + 4, INT_MIN + 4);
  gdi::offset(low, -10, -10);
  expect_banded(low);
  EXPECT_TRUE(low.empty());

  Region moved = gdi::region_from_rect(0, 0, 5, 5);
  gdi::offset(moved, INT_MAX - 5, INT_MIN);
  EXPECT_EQ(rects_text(moved), text(RECT{INT_MAX - 5, INT_MIN, INT_MAX, INT_MIN + 5}));
}

// The entry points: results and kinds as Win32 gives them, the record's
// layout, and bad handles.
TEST(RegionApi, ResultsKindsAndRecord) {
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15),
       out = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_DIFF), COMPLEXREGION);
  EXPECT_EQ(CombineRgn(out, a, b, 0), ERROR);
  EXPECT_EQ(CombineRgn(out, a, b, 6), ERROR);
  EXPECT_EQ(CombineRgn(out, b, nullptr, RGN_COPY), SIMPLEREGION);  // the second is not read
  EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR);
  RECT box{};
  EXPECT_EQ(GetRgnBox(out, &box), SIMPLEREGION);  // unchanged by the failures
  EXPECT_EQ(text(box), "5,5,15,15");
  EXPECT_EQ(CombineRgn(a, a, b, RGN_XOR), COMPLEXREGION);  // in place

  // The cross: its record, asked for by size, too small, larger.
  HRGN cross = CreateRectRgn(4, 0, 8, 12), bar = CreateRectRgn(0, 4, 12, 8);
  CombineRgn(cross, cross, bar, RGN_OR);
  const DWORD size = GetRegionData(cross, 0, nullptr);
  EXPECT_EQ(size, sizeof(RGNDATAHEADER) + 3 * sizeof(RECT));
  std::vector<char> buffer(size + 16, 0x55);
  RGNDATA* data = reinterpret_cast<RGNDATA*>(buffer.data());
  EXPECT_EQ(GetRegionData(cross, size - 1, data), 0u);
  EXPECT_EQ(GetRegionData(cross, size + 16, data), size + 16);
  EXPECT_EQ(data->rdh.dwSize, 32u);
  EXPECT_EQ(data->rdh.iType, static_cast<DWORD>(RDH_RECTANGLES));
  EXPECT_EQ(data->rdh.nCount, 3u);
  EXPECT_EQ(data->rdh.nRgnSize, 48u);
  EXPECT_EQ(text(data->rdh.rcBound), "0,0,12,12");
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  EXPECT_EQ(text(rects[0]) + " " + text(rects[1]) + " " + text(rects[2]),
            "4,0,8,4 0,4,12,8 4,8,8,12");
  static_assert(sizeof(RGNDATAHEADER) == 32 && offsetof(RGNDATA, Buffer) == 32,
                "RGNDATA as Win32 lays it out");

  // Equal pixels, equal regions; empties are equal.
  HRGN other = CreateRectRgn(4, 8, 8, 12), top = CreateRectRgn(4, 0, 8, 4);
  CombineRgn(other, other, bar, RGN_OR);
  CombineRgn(other, other, top, RGN_OR);
  EXPECT_TRUE(EqualRgn(cross, other));
  EXPECT_FALSE(EqualRgn(cross, bar));
  HRGN e1 = CreateRectRgn(0, 0, 0, 0), e2 = CreateRectRgn(5, 5, 5, 9);
  EXPECT_TRUE(EqualRgn(e1, e2));
  EXPECT_EQ(GetRegionData(e1, 0, nullptr), 32u);

  // Edges in either order; SetRectRgn; OffsetRgn's kinds.
  HRGN flipped = CreateRectRgn(10, 8, 2, 1);
  EXPECT_EQ(GetRgnBox(flipped, &box), SIMPLEREGION);
  EXPECT_EQ(text(box), "2,1,10,8");
  EXPECT_TRUE(SetRectRgn(flipped, 3, 3, 3, 9));
  EXPECT_EQ(GetRgnBox(flipped, &box), NULLREGION);
  EXPECT_EQ(text(box), "0,0,0,0");
  EXPECT_EQ(OffsetRgn(flipped, 4, 4), NULLREGION);
  EXPECT_EQ(OffsetRgn(cross, -4, 2), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(cross, 0, 2));
  EXPECT_FALSE(PtInRegion(cross, 0, 0));
  RECT inverted{5, 9, 0, 5};
  EXPECT_TRUE(RectInRegion(bar, &inverted));
  RECT inverted_apart{5, 4, 0, 0};
  EXPECT_FALSE(RectInRegion(bar, &inverted_apart));

  // Handles that name no region.
  HBRUSH brush = CreateSolidBrush(0);
  HRGN not_region = reinterpret_cast<HRGN>(brush);
  EXPECT_EQ(OffsetRgn(not_region, 1, 1), ERROR);
  EXPECT_EQ(GetRgnBox(nullptr, &box), ERROR);
  EXPECT_FALSE(PtInRegion(not_region, 0, 0));
  EXPECT_FALSE(SetRectRgn(not_region, 0, 0, 1, 1));
  EXPECT_EQ(GetRegionData(not_region, 0, nullptr), 0u);
  EXPECT_EQ(CombineRgn(not_region, a, b, RGN_OR), ERROR);
  for (HGDIOBJ o :
       {static_cast<HGDIOBJ>(a), static_cast<HGDIOBJ>(b), static_cast<HGDIOBJ>(out),
        static_cast<HGDIOBJ>(cross), static_cast<HGDIOBJ>(bar), static_cast<HGDIOBJ>(other),
        static_cast<HGDIOBJ>(top), static_cast<HGDIOBJ>(e1), static_cast<HGDIOBJ>(e2),
        static_cast<HGDIOBJ>(flipped), static_cast<HGDIOBJ>(brush)})
    EXPECT_TRUE(DeleteObject(o));
}

// The region's rectangles as its record gives them, "l,t,r,b ..." ("none").
std::string rects_of(HRGN region) {
  std::vector<char> buffer(GetRegionData(region, 0, nullptr));
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (buffer.empty() || GetRegionData(region, static_cast<DWORD>(buffer.size()), data) == 0)
    return "failed";
  std::string out;
  const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
  for (DWORD i = 0; i < data->rdh.nCount; ++i) out += (i ? " " : "") + text(rects[i]);
  return out.empty() ? "none" : out;
}

struct Record {
  RGNDATAHEADER rdh;
  RECT rects[4];
};

Record record_of(std::initializer_list<RECT> rects) {
  Record r{};
  r.rdh.dwSize = sizeof(RGNDATAHEADER);
  r.rdh.iType = RDH_RECTANGLES;
  for (const RECT& each : rects) r.rects[r.rdh.nCount++] = each;
  r.rdh.nRgnSize = r.rdh.nCount * sizeof(RECT);
  return r;
}

// ExtCreateRegion checks the record's header and that its rectangles lie
// within the bytes given, and joins the rectangles (those with no width or
// height, or edges the wrong way round, add nothing); the values as the
// reference gives them.
TEST(RegionApi, ExtCreateRegionChecksTheRecordAndJoinsItsRectangles) {
  const Record two = record_of({{0, 0, 4, 3}, {6, 1, 9, 5}});
  const DWORD exact = sizeof(RGNDATAHEADER) + 2 * sizeof(RECT);
  Record small_header = two, other_type = two, larger_header = two;
  small_header.rdh.dwSize = 31;
  other_type.rdh.iType = 2;
  larger_header.rdh.dwSize = 33;
  struct Case {
    const char* name;
    Record record;
    DWORD count;
    const char* rects;  // null: no region
  };
  const Case cases[] = {
      {"exact", two, exact, "0,0,4,1 0,1,4,3 6,1,9,3 6,3,9,5"},
      {"larger buffer", two, exact + 16, "0,0,4,1 0,1,4,3 6,1,9,3 6,3,9,5"},
      {"larger header", larger_header, exact, "0,0,4,1 0,1,4,3 6,1,9,3 6,3,9,5"},
      {"one byte short", two, exact - 1, nullptr},
      {"header only", two, sizeof(RGNDATAHEADER), nullptr},
      {"no bytes", two, 0, nullptr},
      {"small header", small_header, exact, nullptr},
      {"other type", other_type, exact, nullptr},
      {"no rectangles", record_of({}), sizeof(RGNDATAHEADER), "none"},
      {"overlapping", record_of({{0, 0, 5, 5}, {3, 3, 8, 8}, {1, 1, 2, 2}}), exact + 16,
       "0,0,5,3 0,3,8,5 3,5,8,8"},
      {"inverted", record_of({{4, 3, 0, 0}}), exact - 16, "none"},
      {"no width", record_of({{2, 2, 2, 6}, {1, 1, 3, 3}}), exact, "1,1,3,3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(0xBEEF);
    HRGN r = ExtCreateRegion(nullptr, c.count, reinterpret_cast<const RGNDATA*>(&c.record));
    EXPECT_EQ(GetLastError(), 0xBEEFu) << "no error is set for a record that fails";
    if (!c.rects) {
      EXPECT_EQ(r, nullptr);
      continue;
    }
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(rects_of(r), c.rects);
    DeleteObject(r);
  }
  SetLastError(0);
  EXPECT_EQ(ExtCreateRegion(nullptr, exact, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// Through a transform: upright ones move and scale the rectangles, corners
// rounded to the nearest pixel; a turn or a shear makes each rectangle a
// polygon.  The rectangles as the reference gives them.
TEST(RegionApi, ExtCreateRegionTransformsTheRectangles) {
  const Record two = record_of({{0, 0, 4, 3}, {6, 1, 9, 5}});
  const DWORD exact = sizeof(RGNDATAHEADER) + 2 * sizeof(RECT);
  struct Case {
    const char* name;
    XFORM xform;
    const char* rects;
  };
  const Case cases[] = {
      {"identity", {1, 0, 0, 1, 0, 0}, "0,0,4,1 0,1,4,3 6,1,9,3 6,3,9,5"},
      {"move", {1, 0, 0, 1, 5, -2}, "5,-2,9,-1 5,-1,9,1 11,-1,14,1 11,1,14,3"},
      {"scale", {2, 0, 0, 3, 1, 1}, "1,1,9,4 1,4,9,10 13,4,19,10 13,10,19,16"},
      {"half", {0.5f, 0, 0, 0.5f, 0, 0}, "0,0,2,1 0,1,2,2 3,1,5,2 3,2,5,3"},
      {"third", {1.0f / 3, 0, 0, 0.75f, 0.5f, 0.5f}, "1,1,2,3 3,1,4,3 3,3,4,4"},
      {"mirror", {-1, 0, 0, 1, 0, 0}, "-4,0,0,1 -9,1,-6,3 -4,1,0,3 -9,3,-6,5"},
      {"flip", {1, 0, 0, -2, 0, 10}, "6,0,9,4 0,4,4,8 6,4,9,8 0,8,4,10"},
      {"zero", {0, 0, 0, 1, 0, 0}, "none"},
      {"turn90", {0, 1, -1, 0, 0, 0}, "-3,0,0,4 -5,6,-1,9"},
      {"shear",
       {1, 0, 0.5f, 1, 0, 0},
       "0,0,4,1 1,1,5,2 7,1,10,2 2,2,6,3 8,2,11,3 8,3,11,4 9,4,12,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HRGN r = ExtCreateRegion(&c.xform, exact, reinterpret_cast<const RGNDATA*>(&two));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(rects_of(r), c.rects);
    DeleteObject(r);
  }
}

// GetRandomRgn: SYSRGN is the system's clip in screen coordinates (a
// window's client area on the screen, nothing while it is hidden, a
// paint's update area; a memory context's bitmap), untouched by the
// program's clip, which numbers 1 and 3 give; 2 (the meta region) is
// never there; other numbers and bad handles fail.
bool g_check_paint = false, g_paint_checked = false;  // the first paint is the system's
LRESULT CALLBACK random_proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT && g_check_paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetRandomRgn(dc, r, SYSRGN), 1);
    EXPECT_EQ(rects_of(r), "33,44,40,49");
    g_paint_checked = true;
    DeleteObject(r);
    EndPaint(w, &ps);
    return 0;
  }
  return DefWindowProcA(w, m, wp, lp);
}

TEST(RegionApi, GetRandomRgnGivesTheSystemClipInScreenCoordinates) {
  WNDCLASSA c{};
  c.lpfnWndProc = random_proc;
  c.lpszClassName = "RandomRgnClass";
  ASSERT_NE(RegisterClassA(&c), 0);
  HWND w = CreateWindowExA(0, "RandomRgnClass", "r", WS_POPUP, 30, 40, 50, 20, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  HRGN r = CreateRectRgn(7, 7, 9, 9);
  HDC dc = GetDC(w);
  EXPECT_EQ(GetRandomRgn(dc, r, SYSRGN), 1);
  EXPECT_EQ(rects_of(r), "none") << "a hidden window shows nothing";
  ReleaseDC(w, dc);
  ShowWindow(w, SW_SHOWNOACTIVATE);
  UpdateWindow(w);
  dc = GetDC(w);
  EXPECT_EQ(GetRandomRgn(dc, r, SYSRGN), 1);
  EXPECT_EQ(rects_of(r), "30,40,80,60");
  SetRectRgn(r, 7, 7, 9, 9);
  EXPECT_EQ(GetRandomRgn(dc, r, 1), 0) << "no program clip yet";
  EXPECT_EQ(rects_of(r), "7,7,9,9") << "left as it was";
  IntersectClipRect(dc, 1, 1, 5, 5);
  EXPECT_EQ(GetRandomRgn(dc, r, SYSRGN), 1);
  EXPECT_EQ(rects_of(r), "30,40,80,60") << "the program's clip is not the system's";
  struct Number {
    INT which;
    int result;
    const char* rects;
  };
  const Number numbers[] = {{1, 1, "1,1,5,5"},  {2, 0, "7,7,9,9"},  {3, 1, "1,1,5,5"},
                            {0, -1, "7,7,9,9"}, {5, -1, "7,7,9,9"}, {-1, -1, "7,7,9,9"}};
  for (const Number& n : numbers) {
    SetRectRgn(r, 7, 7, 9, 9);
    EXPECT_EQ(GetRandomRgn(dc, r, n.which), n.result) << n.which;
    EXPECT_EQ(rects_of(r), n.rects) << n.which;
  }
  EXPECT_EQ(GetRandomRgn(dc, nullptr, SYSRGN), -1);
  ReleaseDC(w, dc);

  RECT part{3, 4, 10, 9};
  InvalidateRect(w, &part, FALSE);
  g_check_paint = true;
  UpdateWindow(w);
  g_check_paint = false;
  EXPECT_TRUE(g_paint_checked);

  SetWindowPos(w, nullptr, -10, -5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  dc = GetDC(w);
  EXPECT_EQ(GetRandomRgn(dc, r, SYSRGN), 1);
  EXPECT_EQ(rects_of(r), "0,0,40,15") << "cut to the screen";
  ReleaseDC(w, dc);
  DestroyWindow(w);

  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetRandomRgn(memory, r, SYSRGN), 1);
  EXPECT_EQ(rects_of(r), "0,0,1,1") << "the default bitmap";
  HBITMAP bitmap = CreateBitmap(20, 10, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  EXPECT_EQ(GetRandomRgn(memory, r, SYSRGN), 1);
  EXPECT_EQ(rects_of(r), "0,0,20,10");
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  SetLastError(0xBEEF);
  EXPECT_EQ(GetRandomRgn(memory, r, SYSRGN), -1);
  EXPECT_EQ(GetLastError(), 0xBEEFu);
  DeleteObject(r);
  UnregisterClassA("RandomRgnClass", nullptr);
}

}  // namespace
