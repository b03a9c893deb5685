// Text under the mapping modes: a font's height is logical units, so the
// font a context draws with is its height through the mapping's scale;
// metrics and extents come back in logical units, DrawText's rectangle and
// the current position are logical, and text reads upright whichever way
// the y axis goes.  For each mapping the report gives the metrics, the
// extents, the boxes of the cells (the background colour) read back in
// device pixels, and whether the ink of a "T" reads upright.
#include <windows.h>

#include <string>

#include "report.h"
#include "surface.h"

namespace {

const COLORREF kInk = RGB(0, 0, 255);
const COLORREF kBack = RGB(255, 0, 0);
const int kWidth = 420, kHeight = 300;

// One mapping: its mode, window and viewport extents (for the modes that
// take them), the viewport origin in device pixels, the font's height and
// the unit lengths (x along, y down the page: negative when y goes up) in
// logical units.
struct Case {
  const char* key;
  int mode;
  SIZE window, viewport;
  POINT origin;
  int font_height;
  int unit_x, unit_y;
};
const Case kCases[] = {
    {"text", MM_TEXT, {1, 1}, {1, 1}, {40, 60}, -20, 10, 10},
    {"aniso_x2", MM_ANISOTROPIC, {1, 1}, {2, 2}, {40, 60}, -10, 5, 5},
    {"aniso_half", MM_ANISOTROPIC, {2, 2}, {1, 1}, {40, 60}, -40, 20, 20},
    {"aniso_tall", MM_ANISOTROPIC, {1, 1}, {1, 2}, {40, 60}, -10, 10, 5},
    {"aniso_odd", MM_ANISOTROPIC, {3, 3}, {4, 4}, {40, 60}, -15, 7, 7},
    {"lometric", MM_LOMETRIC, {1, 1}, {1, 1}, {40, 60}, -50, 25, -25},
    {"iso_flipped", MM_ISOTROPIC, {100, 100}, {150, -150}, {40, 60}, -14, 7, -7},
};

// The context in MM_TEXT with its origin at the corner while pixels are
// read back, and its mapping as it was after.
class DeviceUnits {
 public:
  explicit DeviceUnits(HDC dc) : dc_(dc), mode_(GetMapMode(dc)) {
    GetWindowExtEx(dc_, &window_);
    GetViewportExtEx(dc_, &viewport_);
    GetViewportOrgEx(dc_, &origin_);
    SetMapMode(dc_, MM_TEXT);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
  }
  ~DeviceUnits() {
    SetMapMode(dc_, mode_);
    if (mode_ == MM_ISOTROPIC || mode_ == MM_ANISOTROPIC) {
      SetWindowExtEx(dc_, window_.cx, window_.cy, nullptr);
      SetViewportExtEx(dc_, viewport_.cx, viewport_.cy, nullptr);
    }
    SetViewportOrgEx(dc_, origin_.x, origin_.y, nullptr);
  }
  DeviceUnits(const DeviceUnits&) = delete;
  DeviceUnits& operator=(const DeviceUnits&) = delete;

 private:
  HDC dc_;
  int mode_;
  SIZE window_{}, viewport_{};
  POINT origin_{};
};

struct Scene {
  Surface s;
  HFONT font;
  HGDIOBJ old;
  const Case& c;
  Scene(const Case& mapping, int height) : s(kWidth, kHeight), c(mapping) {
    font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                       DEFAULT_PITCH, "Liberation Sans");
    old = SelectObject(s.dc, font);
    SetTextColor(s.dc, kInk);
    SetBkColor(s.dc, kBack);
    SetMapMode(s.dc, c.mode);
    if (c.mode == MM_ISOTROPIC || c.mode == MM_ANISOTROPIC) {
      SetWindowExtEx(s.dc, c.window.cx, c.window.cy, nullptr);
      SetViewportExtEx(s.dc, c.viewport.cx, c.viewport.cy, nullptr);
    }
    SetViewportOrgEx(s.dc, c.origin.x, c.origin.y, nullptr);
  }
  ~Scene() {
    SelectObject(s.dc, old);
    DeleteObject(font);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int x(int units) const { return units * c.unit_x; }
  int y(int units) const { return units * c.unit_y; }

  // The box of the pixels of one colour in device pixels, "left,top,right,
  // bottom" (right and bottom exclusive), or "none".
  std::string box(COLORREF color) const {
    DeviceUnits device(s.dc);
    int l = kWidth, t = kHeight, r = -1, b = -1;
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px)
        if (GetPixel(s.dc, px, py) == color) {
          if (px < l) l = px;
          if (px > r) r = px;
          if (py < t) t = py;
          if (py > b) b = py;
        }
    if (r < 0) return "none";
    return report::num(l) + "," + report::num(t) + "," + report::num(r + 1) + "," +
           report::num(b + 1);
  }
  // The cells' box (the ink's pixels differ between rasterisers, so only
  // which way up it is gets reported: upright()).
  void boxes(const std::string& key) const { report::line(key + ".cells", box(kBack)); }
  // Whether the ink reads upright: the top row of the ink of a "T" (its
  // bar) holds more ink than its bottom row (its stem).
  std::string upright() const {
    DeviceUnits device(s.dc);
    int top = kHeight, bottom = -1;
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px)
        if (GetPixel(s.dc, px, py) == kInk) {
          if (py < top) top = py;
          bottom = py;
        }
    if (bottom < 0) return "none";
    int top_row = 0, bottom_row = 0;
    for (int px = 0; px < kWidth; ++px) {
      top_row += GetPixel(s.dc, px, top) == kInk;
      bottom_row += GetPixel(s.dc, px, bottom) == kInk;
    }
    return top_row > 2 * bottom_row ? "upright" : "turned";
  }
};

std::string pair(long a, long b) {
  return report::num(a) + "," + report::num(b);
}

std::string rect(const RECT& r) {
  return report::num(r.left) + "," + report::num(r.top) + "," + report::num(r.right) + "," +
         report::num(r.bottom);
}

std::string list(const INT* values, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? " " : "") + report::num(values[i]);
  return out;
}

// GetTextExtentExPoint's extents and fit with a character extra (logical
// units), for limits about the run's extent with and without the extra.
void extent_with_extra(const Scene& sc, const std::string& k) {
  const char* text = "Wiggle";
  for (int extra : {1, 3, -1}) {
    SetTextCharacterExtra(sc.s.dc, extra);
    const std::string key = k + "extent_ex_extra." + report::num(extra);
    SIZE whole{};
    INT all[6] = {};
    GetTextExtentExPointA(sc.s.dc, text, 6, -1, nullptr, all, &whole);
    report::line(key + ".size", pair(whole.cx, whole.cy));
    report::line(key + ".dx", list(all, 6));
    // Limits at the third character's extent and one short of it.
    const struct {
      const char* name;
      int limit;
    } limits[] = {{"third", all[2]}, {"short_of_third", all[2] - 1}, {"four_units", sc.x(4)}};
    for (const auto& l : limits) {
      INT fit = -1, dx[6] = {};
      SIZE size{};
      GetTextExtentExPointA(sc.s.dc, text, 6, l.limit, &fit, dx, &size);
      report::line(key + "." + l.name,
                   "fit " + report::num(fit) + " dx " + list(dx, 6) + " " + pair(size.cx, size.cy));
    }
    const WCHAR wide[] = L"Wiggle";
    INT fit = -1, dx[6] = {};
    SIZE size{};
    GetTextExtentExPointW(sc.s.dc, wide, 6, sc.x(4), &fit, dx, &size);
    // Only the extents of the characters that fit are given.
    report::line(key + ".wide", "fit " + report::num(fit) + " dx " +
                                    list(dx, fit >= 0 && fit <= 6 ? fit : 0) + " " +
                                    pair(size.cx, size.cy));
  }
  SetTextCharacterExtra(sc.s.dc, 0);
}

// GetOutlineTextMetricsA's record under the mapping, field by field.
void outline(const Scene& sc, const std::string& k) {
  const UINT need = GetOutlineTextMetricsA(sc.s.dc, 0, nullptr);
  std::string buffer(need ? need : 1, '\0');
  OUTLINETEXTMETRICA* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(&buffer[0]);
  if (!need || GetOutlineTextMetricsA(sc.s.dc, need, otm) != need) {
    report::line(k + "otm", "failed");
    return;
  }
  const TEXTMETRICA& tm = otm->otmTextMetrics;
  const std::string o = k + "otm.";
  report::line(o + "tm", report::num(tm.tmHeight) + " " + report::num(tm.tmAscent) + " " +
                             report::num(tm.tmDescent) + " " + report::num(tm.tmInternalLeading) +
                             " " + report::num(tm.tmExternalLeading) + " " +
                             report::num(tm.tmAveCharWidth) + " " + report::num(tm.tmMaxCharWidth) +
                             " " + report::num(tm.tmOverhang));
  report::line(o + "em_square", report::num(otm->otmEMSquare));
  report::line(o + "ascent", report::num(otm->otmAscent) + " " + report::num(otm->otmDescent) +
                                 " " + report::num(otm->otmLineGap));
  report::line(o + "cap_x",
               report::num(otm->otmsCapEmHeight) + " " + report::num(otm->otmsXHeight));
  report::line(o + "box", report::num(otm->otmrcFontBox.left) + " " +
                              report::num(otm->otmrcFontBox.top) + " " +
                              report::num(otm->otmrcFontBox.right) + " " +
                              report::num(otm->otmrcFontBox.bottom));
  report::line(o + "mac", report::num(otm->otmMacAscent) + " " + report::num(otm->otmMacDescent) +
                              " " + report::num(otm->otmMacLineGap));
  report::line(o + "min_ppem", report::num(otm->otmusMinimumPPEM));
  report::line(o + "subscript", report::num(otm->otmptSubscriptSize.x) + " " +
                                    report::num(otm->otmptSubscriptSize.y) + " " +
                                    report::num(otm->otmptSubscriptOffset.x) + " " +
                                    report::num(otm->otmptSubscriptOffset.y));
  report::line(o + "superscript", report::num(otm->otmptSuperscriptSize.x) + " " +
                                      report::num(otm->otmptSuperscriptSize.y) + " " +
                                      report::num(otm->otmptSuperscriptOffset.x) + " " +
                                      report::num(otm->otmptSuperscriptOffset.y));
  report::line(o + "underscore", report::num(otm->otmsUnderscoreSize) + " " +
                                     report::num(otm->otmsUnderscorePosition));
  report::line(o + "strikeout",
               report::num(otm->otmsStrikeoutSize) + " " + report::num(otm->otmsStrikeoutPosition));
  report::line(o + "slope", report::num(otm->otmsCharSlopeRise) + " " +
                                report::num(otm->otmsCharSlopeRun) + " " +
                                report::num(otm->otmItalicAngle));
}

void metrics(const Case& c) {
  Scene sc(c, c.font_height);
  const std::string k = std::string(c.key) + ".";
  TEXTMETRICA tm{};
  GetTextMetricsA(sc.s.dc, &tm);
  report::line(k + "tm.height", report::num(tm.tmHeight));
  report::line(k + "tm.ascent", report::num(tm.tmAscent));
  report::line(k + "tm.descent", report::num(tm.tmDescent));
  report::line(k + "tm.ave_char_width", report::num(tm.tmAveCharWidth));
  report::line(k + "tm.max_char_width", report::num(tm.tmMaxCharWidth));
  report::line(k + "tm.external_leading", report::num(tm.tmExternalLeading));

  SIZE size{};
  GetTextExtentPoint32A(sc.s.dc, "Hello, world", 12, &size);
  report::line(k + "extent", pair(size.cx, size.cy));
  GetTextExtentPoint32A(sc.s.dc, "i", 1, &size);
  report::line(k + "extent_i", pair(size.cx, size.cy));
  INT fit = -1, dx[5] = {};
  GetTextExtentExPointA(sc.s.dc, "Wiggle", 5, sc.x(6), &fit, dx, &size);
  report::line(k + "extent_ex", pair(size.cx, size.cy) + " fit " + report::num(fit) + " dx " +
                                    report::num(dx[0]) + " " + report::num(dx[1]) + " " +
                                    report::num(dx[4]));
  INT widths[3] = {};
  GetCharWidth32A(sc.s.dc, 'W', 'Y', widths);
  report::line(k + "char_width", report::num(widths[0]) + " " + report::num(widths[1]) + " " +
                                     report::num(widths[2]));
  ABC abc{};
  if (GetCharABCWidthsA(sc.s.dc, 'W', 'W', &abc))
    report::line(k + "abc_W",
                 report::num(abc.abcA) + " " + report::num(abc.abcB) + " " + report::num(abc.abcC));
  const INT stop = sc.x(8);
  const DWORD tabbed = GetTabbedTextExtentA(sc.s.dc, "ab\tcd", 5, 1, &stop);
  report::line(k + "tabbed_extent", pair(LOWORD(tabbed), HIWORD(tabbed)));
  const DWORD standard = GetTabbedTextExtentA(sc.s.dc, "ab\tcd", 5, 0, nullptr);
  report::line(k + "tabbed_standard", pair(LOWORD(standard), HIWORD(standard)));
  extent_with_extra(sc, k);
  outline(sc, k);
}

void output(const Case& c) {
  const std::string k = std::string(c.key) + ".";
  {
    Scene sc(c, c.font_height);
    SetBkMode(sc.s.dc, OPAQUE);
    TextOutA(sc.s.dc, sc.x(1), sc.y(1), "Hxg", 3);
    sc.boxes(k + "text_out");
  }
  {
    Scene sc(c, c.font_height);
    SetBkMode(sc.s.dc, TRANSPARENT);
    const RECT r = {sc.x(0), sc.y(0), sc.x(12), sc.y(5)};
    ExtTextOutA(sc.s.dc, sc.x(2), sc.y(2), ETO_OPAQUE, &r, "Hxg", 3, nullptr);
    sc.boxes(k + "ext_opaque");
  }
  {
    Scene sc(c, c.font_height);
    TextOutA(sc.s.dc, sc.x(1), sc.y(1), "T", 1);
    report::line(k + "upright", sc.upright());
  }
  {
    Scene sc(c, c.font_height);
    SetBkMode(sc.s.dc, OPAQUE);
    SetTextAlign(sc.s.dc, TA_BASELINE | TA_RIGHT);
    TextOutA(sc.s.dc, sc.x(10), sc.y(4), "Hxg", 3);
    sc.boxes(k + "baseline_right");
  }
  {
    Scene sc(c, c.font_height);
    SetBkMode(sc.s.dc, OPAQUE);
    SetTextAlign(sc.s.dc, TA_UPDATECP);
    MoveToEx(sc.s.dc, sc.x(1), sc.y(1), nullptr);
    TextOutA(sc.s.dc, 0, 0, "Hi", 2);
    TextOutA(sc.s.dc, 0, 0, "gh", 2);
    POINT p{};
    GetCurrentPositionEx(sc.s.dc, &p);
    report::line(k + "cp.position", pair(p.x, p.y));
    sc.boxes(k + "cp");
  }
  {
    // The character extra is logical units: each character's place is the
    // font's advances before it in units plus the extra, each place then
    // through the mapping on its own.
    Scene sc(c, c.font_height);
    SetBkMode(sc.s.dc, OPAQUE);
    SetTextCharacterExtra(sc.s.dc, 1);
    report::line(k + "extra.get", report::num(GetTextCharacterExtra(sc.s.dc)));
    SIZE size{};
    GetTextExtentPoint32A(sc.s.dc, "iiiiiiii", 8, &size);
    report::line(k + "extra.extent", pair(size.cx, size.cy));
    SetTextAlign(sc.s.dc, TA_UPDATECP);
    MoveToEx(sc.s.dc, sc.x(1), sc.y(1), nullptr);
    TextOutA(sc.s.dc, 0, 0, "iiiiiiii", 8);
    POINT p{};
    GetCurrentPositionEx(sc.s.dc, &p);
    report::line(k + "extra.cp", pair(p.x, p.y));
    sc.boxes(k + "extra");
  }
  {
    // ExtTextOut's advances are logical units, and so is the extra added
    // to them.
    Scene sc(c, c.font_height);
    SetBkMode(sc.s.dc, OPAQUE);
    SetTextCharacterExtra(sc.s.dc, 2);
    SetTextAlign(sc.s.dc, TA_RIGHT | TA_UPDATECP);
    MoveToEx(sc.s.dc, sc.x(10), sc.y(1), nullptr);
    const INT dx[3] = {5, 7, 9};
    ExtTextOutA(sc.s.dc, 0, 0, 0, nullptr, "Hxg", 3, dx);
    POINT p{};
    GetCurrentPositionEx(sc.s.dc, &p);
    report::line(k + "dx.cp", pair(p.x, p.y));
    sc.boxes(k + "dx");
  }
  {
    Scene sc(c, c.font_height);
    SetBkMode(sc.s.dc, OPAQUE);
    const INT stop = sc.x(8);
    const LONG r = TabbedTextOutA(sc.s.dc, sc.x(1), sc.y(1), "ab\tcd", 5, 1, &stop, sc.x(1));
    report::line(k + "tabbed_out", pair(LOWORD(r), HIWORD(r)));
    sc.boxes(k + "tabbed");
  }
}

void draw_text(const Case& c) {
  const std::string k = std::string(c.key) + ".";
  const struct {
    const char* key;
    const char* text;
    UINT format;
    int extra;  // the character extra, logical units
  } texts[] = {
      {"left", "Hxg", DT_LEFT | DT_SINGLELINE, 0},
      {"center_vcenter", "Hxg", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0},
      {"right_bottom", "Hxg", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 0},
      {"lines", "one\ntwo", DT_LEFT, 0},
      {"wrap", "word wrap here", DT_WORDBREAK, 0},
      {"wrap_extra", "word wrap here", DT_WORDBREAK, 1},
      {"right_extra", "Hxg", DT_RIGHT | DT_SINGLELINE, 2},
  };
  for (const auto& t : texts) {
    Scene sc(c, c.font_height);
    SetBkMode(sc.s.dc, OPAQUE);
    SetTextCharacterExtra(sc.s.dc, t.extra);
    RECT r = {sc.x(1), sc.y(1), sc.x(11), sc.y(7)};
    RECT calc = r;
    const int calc_height = DrawTextA(sc.s.dc, t.text, -1, &calc, t.format | DT_CALCRECT);
    report::line(k + "draw." + t.key + ".calc", rect(calc) + " " + report::num(calc_height));
    const int height = DrawTextA(sc.s.dc, t.text, -1, &r, t.format);
    report::line(k + "draw." + t.key + ".height", report::num(height));
    sc.boxes(k + "draw." + t.key);
  }
}

}  // namespace

// A font narrowed by its width, measured under a mapping: its width is
// logical units too.
void narrowed(const Case& c) {
  Scene sc(c, c.font_height);
  HFONT narrow = CreateFontA(c.font_height, c.font_height / -4, 0, 0, FW_NORMAL, FALSE, FALSE,
                             FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Liberation Sans");
  SelectObject(sc.s.dc, narrow);
  const std::string k = std::string(c.key) + ".narrow.";
  SIZE size{};
  GetTextExtentPoint32A(sc.s.dc, "Hello, world", 12, &size);
  report::line(k + "extent", pair(size.cx, size.cy));
  INT widths[3] = {};
  GetCharWidth32A(sc.s.dc, 'W', 'Y', widths);
  report::line(k + "char_width", list(widths, 3));
  outline(sc, k);
  SelectObject(sc.s.dc, sc.font);
  DeleteObject(narrow);
}

int main(int argc, char** argv) {
  report::begin(argc, argv);
  for (const Case& c : kCases) {
    metrics(c);
    output(c);
    draw_text(c);
    narrowed(c);
  }
  {
    // The font realised for a context follows a change of mapping made
    // while it stays selected.
    Scene sc(kCases[0], -20);
    SIZE before{}, after{}, back{};
    GetTextExtentPoint32A(sc.s.dc, "Hello", 5, &before);
    SetMapMode(sc.s.dc, MM_ANISOTROPIC);
    SetViewportExtEx(sc.s.dc, 3, 3, nullptr);
    GetTextExtentPoint32A(sc.s.dc, "Hello", 5, &after);
    TEXTMETRICA tm{};
    GetTextMetricsA(sc.s.dc, &tm);
    report::line("change.scaled", pair(after.cx, after.cy) + " " + report::num(tm.tmHeight));
    SetMapMode(sc.s.dc, MM_TEXT);
    GetTextExtentPoint32A(sc.s.dc, "Hello", 5, &back);
    report::line("change.before", pair(before.cx, before.cy));
    report::line("change.back", pair(back.cx, back.cy));
    SetTextColor(sc.s.dc, kInk);
    SetMapMode(sc.s.dc, MM_ANISOTROPIC);
    SetViewportExtEx(sc.s.dc, 3, 3, nullptr);
    SetBkMode(sc.s.dc, OPAQUE);
    TextOutA(sc.s.dc, 10, 10, "Hxg", 3);
    sc.boxes("change.x3");
  }
  return 0;
}
