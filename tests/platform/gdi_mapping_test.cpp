// Coordinate spaces of a context: the conversions each mapping mode makes
// (the reference program `mapping` checks the same calls against Win32 on
// a wider table), MM_ISOTROPIC's viewport adjustment, the world transform
// before the page transform, saved states and a new context's identity.
#include <gtest/gtest.h>

#include <string>

#include "gdi/dc.h"
#include "windows.h"

namespace {

struct MemoryDc {
  HDC dc = CreateCompatibleDC(nullptr);
  ~MemoryDc() { DeleteDC(dc); }
};

POINT to_device(HDC dc, int x, int y) {
  POINT p{x, y};
  EXPECT_TRUE(LPtoDP(dc, &p, 1));
  return p;
}

POINT to_logical(HDC dc, int x, int y) {
  POINT p{x, y};
  EXPECT_TRUE(DPtoLP(dc, &p, 1));
  return p;
}

TEST(GdiMapping, ANewContextMapsOneToOneAndSaysSo) {
  MemoryDc m;
  EXPECT_EQ(GetMapMode(m.dc), MM_TEXT);
  EXPECT_EQ(GetGraphicsMode(m.dc), GM_COMPATIBLE);
  EXPECT_TRUE(zorvic::gdi::get_dc(m.dc)->mapping.identity);
  const POINT p = to_device(m.dc, -12345, 678);
  EXPECT_EQ(p.x, -12345);
  EXPECT_EQ(p.y, 678);
  SetViewportOrgEx(m.dc, 3, 0, nullptr);
  EXPECT_FALSE(zorvic::gdi::get_dc(m.dc)->mapping.identity);
  SetViewportOrgEx(m.dc, 0, 0, nullptr);
  EXPECT_TRUE(zorvic::gdi::get_dc(m.dc)->mapping.identity);
}

// Origins and extents in MM_ANISOTROPIC, halves rounding upward both ways.
TEST(GdiMapping, PageTransformRoundsHalvesUpward) {
  MemoryDc m;
  EXPECT_EQ(SetMapMode(m.dc, MM_ANISOTROPIC), MM_TEXT);
  SetWindowOrgEx(m.dc, 10, 20, nullptr);
  SetWindowExtEx(m.dc, 2, 4, nullptr);
  SetViewportOrgEx(m.dc, 100, 200, nullptr);
  SetViewportExtEx(m.dc, 1, -2, nullptr);
  struct Case {
    int x, y, dx, dy;
  };
  // x: (x - 10) / 2 + 100; y: (y - 20) * -1/2 + 200.
  for (const Case& c : {Case{10, 20, 100, 200}, Case{11, 21, 101, 200}, Case{9, 19, 100, 201},
                        Case{13, 23, 102, 199}, Case{-10, -20, 90, 220}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const POINT d = to_device(m.dc, c.x, c.y);
    EXPECT_EQ(d.x, c.dx);
    EXPECT_EQ(d.y, c.dy);
  }
  const POINT l = to_logical(m.dc, 101, 199);  // (1 * 2 + 10, -1 * -2 + 20)
  EXPECT_EQ(l.x, 12);
  EXPECT_EQ(l.y, 22);
}

TEST(GdiMapping, IsotropicShrinksTheLargerUnit) {
  MemoryDc m;
  SetMapMode(m.dc, MM_ISOTROPIC);
  SetWindowExtEx(m.dc, 100, 100, nullptr);
  SetViewportExtEx(m.dc, 400, -100, nullptr);
  SIZE v{};
  GetViewportExtEx(m.dc, &v);
  EXPECT_EQ(v.cx, 100);  // the device's pixels are square
  EXPECT_EQ(v.cy, -100);
  // Fixed modes ignore extents; MM_TEXT puts them back to one to one.
  SetMapMode(m.dc, MM_LOMETRIC);
  SIZE w{};
  EXPECT_TRUE(SetWindowExtEx(m.dc, 5, 5, nullptr));
  GetWindowExtEx(m.dc, &w);
  EXPECT_NE(w.cx, 5);
  SetMapMode(m.dc, MM_TEXT);
  GetWindowExtEx(m.dc, &w);
  EXPECT_EQ(w.cx, 1);
  EXPECT_EQ(w.cy, 1);
}

TEST(GdiMapping, WorldTransformComesBeforeThePage) {
  MemoryDc m;
  const XFORM quarter = {0, 1, -1, 0, 0, 0};  // (x, y) -> (-y, x)
  EXPECT_FALSE(SetWorldTransform(m.dc, &quarter));  // only in GM_ADVANCED
  EXPECT_EQ(SetGraphicsMode(m.dc, GM_ADVANCED), GM_COMPATIBLE);
  EXPECT_TRUE(SetWorldTransform(m.dc, &quarter));
  SetViewportOrgEx(m.dc, 50, 60, nullptr);
  POINT d = to_device(m.dc, 3, 4);
  EXPECT_EQ(d.x, 46);
  EXPECT_EQ(d.y, 63);
  const XFORM flat = {1, 2, 2, 4, 0, 0};
  EXPECT_FALSE(SetWorldTransform(m.dc, &flat));
  EXPECT_EQ(SetGraphicsMode(m.dc, GM_COMPATIBLE), 0);  // not until the world is the identity
  EXPECT_TRUE(ModifyWorldTransform(m.dc, nullptr, MWT_IDENTITY));
  EXPECT_EQ(SetGraphicsMode(m.dc, GM_COMPATIBLE), GM_ADVANCED);
}

TEST(GdiMapping, SavedStatesKeepTheMapping) {
  MemoryDc m;
  SetMapMode(m.dc, MM_ANISOTROPIC);
  SetWindowExtEx(m.dc, 10, 10, nullptr);
  SetViewportExtEx(m.dc, 30, 30, nullptr);
  const int level = SaveDC(m.dc);
  SetMapMode(m.dc, MM_TEXT);
  EXPECT_EQ(to_device(m.dc, 2, 2).x, 2);
  ASSERT_TRUE(RestoreDC(m.dc, level));
  EXPECT_EQ(GetMapMode(m.dc), MM_ANISOTROPIC);
  EXPECT_EQ(to_device(m.dc, 2, 2).x, 6);
}

}  // namespace
