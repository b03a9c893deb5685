// Text under a world transform (GM_ADVANCED): the glyphs, the direction of
// the run, the cells of opaque mode, ExtTextOut's opaque rectangle and the
// font's bars all go through the transform, turned, scaled or mirrored with
// it, while the font's metrics and the run's extent stay in logical units.
// For each transform the report gives the extent, the current position a
// run moves to, the boxes of the ink (the text colour) and of the cells or
// the opaque rectangle (the background colour) in device pixels, and the
// pixels of a short run, read back with the identity transform.
#include <windows.h>

#include <algorithm>
#include <string>

#include "report.h"
#include "surface.h"

namespace {

const COLORREF kInk = RGB(0, 0, 255);
const COLORREF kBack = RGB(255, 0, 0);
const int kSize = 220;
const int kCentre = 110;

// A world transform about the surface's centre: the logical origin lands
// there.  The turns go counter-clockwise on the screen, as an escapement
// does.
struct Case {
  const char* key;
  float m11, m12, m21, m22;
};
const Case kCases[] = {
    {"turn30", 0.8660254f, -0.5f, 0.5f, 0.8660254f},
    {"turn90", 0.0f, -1.0f, 1.0f, 0.0f},
    {"turn180", -1.0f, 0.0f, 0.0f, -1.0f},
    {"turn270", 0.0f, 1.0f, -1.0f, 0.0f},
    {"scale2", 2.0f, 0.0f, 0.0f, 2.0f},
    {"scale2_turn90", 0.0f, -2.0f, 2.0f, 0.0f},
    {"mirror_x", -1.0f, 0.0f, 0.0f, 1.0f},
    {"mirror_y", 1.0f, 0.0f, 0.0f, -1.0f},
    {"shear", 1.0f, 0.0f, 0.5f, 1.0f},
};

HFONT make_font(const char* face, int height, bool underline = false) {
  return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH,
                     face);
}

// A surface with a font selected and the case's transform set.
struct Scene {
  Surface s;
  HFONT font;
  HGDIOBJ old;
  Scene(const Case& c, HFONT f) : s(kSize, kSize), font(f) {
    old = SelectObject(s.dc, font);
    SetTextColor(s.dc, kInk);
    SetBkColor(s.dc, kBack);
    SetBkMode(s.dc, TRANSPARENT);
    SetGraphicsMode(s.dc, GM_ADVANCED);
    const XFORM x{
        c.m11, c.m12, c.m21, c.m22, static_cast<float>(kCentre), static_cast<float>(kCentre)};
    SetWorldTransform(s.dc, &x);
  }
  ~Scene() {
    SelectObject(s.dc, old);
    DeleteObject(font);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The drawing is done: device pixels from here on.
  void device() { ModifyWorldTransform(s.dc, nullptr, MWT_IDENTITY); }

  // The box of the pixels of one colour, "left,top,right,bottom" (right and
  // bottom exclusive), or "none".
  std::string box(COLORREF color) const {
    int l = kSize, t = kSize, r = -1, b = -1;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (GetPixel(s.dc, x, y) == color) {
          if (x < l) l = x;
          if (x > r) r = x;
          if (y < t) t = y;
          if (y > b) b = y;
        }
    if (r < 0) return "none";
    return report::num(l) + "," + report::num(t) + "," + report::num(r + 1) + "," +
           report::num(b + 1);
  }
};

std::string point(const POINT& p) {
  return report::num(p.x) + "," + report::num(p.y);
}

void runs() {
  for (const Case& c : kCases) {
    const std::string key = std::string("world.") + c.key;
    {
      // The run in transparent mode: its extent, and where its ink lies.
      Scene sc(c, make_font("Liberation Sans", -20));
      SIZE size{-1, -1};
      GetTextExtentPoint32A(sc.s.dc, "Hello", 5, &size);
      report::line(key + ".extent", report::num(size.cx) + "x" + report::num(size.cy));
      TEXTMETRICA tm{};
      GetTextMetricsA(sc.s.dc, &tm);
      report::line(key + ".height", report::num(tm.tmHeight));
      TextOutA(sc.s.dc, 0, 0, "Hello", 5);
      sc.device();
      report::line(key + ".ink", sc.box(kInk));
    }
    {
      // The cells of opaque mode, under the baseline alignment.
      Scene sc(c, make_font("Liberation Sans", -20));
      SetBkMode(sc.s.dc, OPAQUE);
      SetTextAlign(sc.s.dc, TA_BASELINE);
      TextOutA(sc.s.dc, 0, 0, "Hello", 5);
      sc.device();
      report::line(key + ".opaque.cells", sc.box(kBack));
      report::line(key + ".opaque.ink", sc.box(kInk));
    }
    {
      // ExtTextOut's opaque rectangle, in logical units like the point.
      Scene sc(c, make_font("Liberation Sans", -20));
      const RECT r{-10, -6, 70, 30};
      ExtTextOutA(sc.s.dc, 0, 0, ETO_OPAQUE, &r, "Hello", 5, nullptr);
      sc.device();
      report::line(key + ".eto_opaque.box", sc.box(kBack));
      report::line(key + ".eto_opaque.ink", sc.box(kInk));
    }
    {
      // The current position moves along the run in logical units.
      Scene sc(c, make_font("Liberation Sans", -20));
      SetTextAlign(sc.s.dc, TA_UPDATECP);
      MoveToEx(sc.s.dc, 5, 7, nullptr);
      TextOutA(sc.s.dc, 0, 0, "Hello", 5);
      POINT p{};
      GetCurrentPositionEx(sc.s.dc, &p);
      report::line(key + ".cp", point(p));
    }
    {
      // An underline: the ink of spaces is the bar alone.
      Scene sc(c, make_font("Liberation Sans", -20, true));
      TextOutA(sc.s.dc, 0, 0, "     ", 5);
      sc.device();
      report::line(key + ".underline", sc.box(kInk));
    }
    {
      // The glyphs' own pixels: a short run on its baseline, each
      // character placed by its width, read back around the device box of
      // a fixed logical box about it.
      Scene sc(c, make_font("Liberation Sans", -16));
      SetTextAlign(sc.s.dc, TA_BASELINE);
      INT widths[2] = {};
      GetCharWidth32A(sc.s.dc, 'T', 'T', &widths[0]);
      GetCharWidth32A(sc.s.dc, 'g', 'g', &widths[1]);
      report::line(key + ".widths", report::num(widths[0]) + " " + report::num(widths[1]));
      ExtTextOutA(sc.s.dc, 0, 0, 0, nullptr, "Tg", 2, widths);
      POINT corners[4] = {{-2, -16}, {22, -16}, {-2, 6}, {22, 6}};
      LPtoDP(sc.s.dc, corners, 4);
      sc.device();
      int l = kSize, t = kSize, r = 0, b = 0;
      for (const POINT& p : corners) {
        l = std::min<int>(l, p.x), r = std::max<int>(r, p.x);
        t = std::min<int>(t, p.y), b = std::max<int>(b, p.y);
      }
      l = std::max(0, l), t = std::max(0, t);
      r = std::min(kSize, r), b = std::min(kSize, b);
      report::pixels(sc.s.dc, key + ".pixels", l, t, r - l, b - t);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  runs();
  return 0;
}
