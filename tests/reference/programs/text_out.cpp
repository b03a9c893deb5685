// Text output and its attributes: alignment and the current position,
// character extra, justification, ExtTextOut's options and advances,
// tabbed text, underline and strike-out, and the font quality.  Glyph
// pixels differ between rasterisers, so the report gives boxes read back
// from 32-bit surfaces: the box of the background colour (the cells and
// opaque rectangles, exact) and the box of the text colour (the ink, which
// may differ by a pixel at its edges).
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report.h"
#include "surface.h"

namespace {

// The three colours must differ and must come back from a surface unchanged, because box() and
// blended() classify pixels by exact equality. Each channel here is either 0 or 255, so a mix of
// ink and paper cannot equal any of them.
const COLORREF kInk = RGB(0, 0, 255);
const COLORREF kBack = RGB(255, 0, 0);
const COLORREF kPaper = RGB(255, 255, 255);

// The escapement is in tenths of a degree and is passed as the orientation too, so 900 turns both
// the run and its glyphs a quarter turn. A negative height asks for an em height, a positive one
// for a cell height. The default quality keeps every glyph pixel at the full text colour, which
// box(kInk) needs. The caller owns the font returned; Scene takes that over for the fonts handed
// to it.
HFONT make_font(const char* face, int height, int escapement = 0, bool underline = false,
                bool strike_out = false, int quality = NONANTIALIASED_QUALITY) {
  return CreateFontA(height, 0, escapement, escapement, FW_NORMAL, FALSE, underline, strike_out,
                     ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, quality, DEFAULT_PITCH,
                     face);
}

// A surface with a font selected, text in kInk on kBack.
struct Scene {
  Surface s;
  HFONT font;
  HGDIOBJ old;
  // Takes ownership of f: the destructor deletes it, so a caller must neither delete it nor hand
  // it to a second Scene.
  Scene(int w, int h, HFONT f) : s(w, h), font(f) {
    // The font selected before is kept because the new one has to leave the context before it can
    // be deleted.
    old = SelectObject(s.dc, font);
    SetTextColor(s.dc, kInk);
    SetBkColor(s.dc, kBack);
  }
  ~Scene() {
    // This order matters: the font is first replaced in the context and then deleted. The surface
    // member is destroyed after this body has run, so its context still exists here.
    SelectObject(s.dc, old);
    DeleteObject(font);
  }
  // A copy would select out and delete the same font a second time.
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The box of the pixels of one colour, "left,top,right,bottom" (right and
  // bottom exclusive), or "none".
  std::string box(COLORREF color) const {
    // The limits start inverted, so the first matching pixel sets all four at once. That is why
    // the tests below are independent and not else-branches: a lone pixel must move both the left
    // and the right edge. If nothing matches, r stays -1, which is the sign for "none".
    int l = s.width, t = s.height, r = -1, b = -1;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (GetPixel(s.dc, x, y) == color) {
          if (x < l) l = x;
          if (x > r) r = x;
          if (y < t) t = y;
          if (y > b) b = y;
        }
    if (r < 0) return "none";
    // The largest matching column and row are inclusive, hence the added 1: a fill of columns 20
    // to 79 and rows 10 to 29 is reported as "20,10,80,30".
    return report::num(l) + "," + report::num(t) + "," + report::num(r + 1) + "," +
           report::num(b + 1);
  }
  // Whether any pixel is neither the paper, the background nor the ink.
  bool blended() const {
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const COLORREF c = GetPixel(s.dc, x, y);
        if (c != kInk && c != kBack && c != kPaper) return true;
      }
    return false;
  }
  // The cells box counts only pixels still showing the background colour, so ink drawn over a cell
  // does not count towards it. In transparent mode it reads "none" unless an opaque rectangle was
  // filled.
  void boxes(const std::string& key) const {
    report::line(key + ".cells", box(kBack));
    report::line(key + ".ink", box(kInk));
  }
  std::string position() const {
    POINT p{};
    GetCurrentPositionEx(s.dc, &p);
    return report::num(p.x) + "," + report::num(p.y);
  }
};

std::string size_of(const SIZE& s) {
  return report::num(s.cx) + "x" + report::num(s.cy);
}

std::string extent(HDC dc, const char* text) {
  // Starting from -1 makes a call that leaves the size unwritten show up as "-1x-1", which cannot
  // be mistaken for the 0x0 of an empty string.
  SIZE size{-1, -1};
  GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
  return size_of(size);
}

// The tabbed text calls return their extent in one DWORD, width in the low word and height in the
// high word: 0x00110028 becomes "40x17".
std::string packed(DWORD value) {
  return report::num(LOWORD(value)) + "x" + report::num(HIWORD(value));
}

void alignment() {
  const UINT horizontal[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
  const UINT vertical[] = {TA_TOP, TA_BASELINE, TA_BOTTOM};
  const char* hnames[] = {"left", "center", "right"};
  const char* vnames[] = {"top", "baseline", "bottom"};
  for (int h = 0; h < 3; ++h)
    for (int v = 0; v < 3; ++v) {
      // Each combination gets a fresh scene, so neither pixels nor alignment carry over. The
      // reference point stays at (100,50), which makes the boxes directly comparable.
      Scene sc(200, 100, make_font("Liberation Sans", -16));
      SetTextAlign(sc.s.dc, horizontal[h] | vertical[v]);
      TextOutA(sc.s.dc, 100, 50, "Hxg", 3);
      sc.boxes(std::string("align.") + hnames[h] + "_" + vnames[v]);
    }
  // An odd width centred.
  {
    Scene sc(200, 100, make_font("Liberation Mono", -15));
    // Half of an odd width is not a whole pixel, so the box shows which way the start of the run
    // is rounded. The extent is reported beside it to allow that check.
    SetTextAlign(sc.s.dc, TA_CENTER);
    TextOutA(sc.s.dc, 100, 10, "abc", 3);
    report::line("align.center_odd.extent", extent(sc.s.dc, "abc"));
    sc.boxes("align.center_odd");
  }
  // Turned a quarter: the run goes up from the reference point.
  const UINT turned[] = {TA_LEFT | TA_TOP, TA_RIGHT | TA_BASELINE, TA_CENTER | TA_BOTTOM};
  const char* tnames[] = {"left_top", "right_baseline", "center_bottom"};
  for (int i = 0; i < 3; ++i) {
    // The surface is taller than it is wide because the run is vertical, and the reference point
    // in the middle leaves room for it above and below.
    Scene sc(120, 200, make_font("Liberation Sans", -16, 900));
    SetTextAlign(sc.s.dc, turned[i]);
    TextOutA(sc.s.dc, 60, 100, "Hxg", 3);
    sc.boxes(std::string("align.turned_") + tnames[i]);
  }
}

// Checks how output moves the current position under TA_UPDATECP. The coordinates passed to the
// text calls differ from the position set by MoveToEx, so the boxes show which of the two was
// used.
void update_cp() {
  const UINT horizontal[] = {TA_LEFT, TA_CENTER, TA_RIGHT};
  const char* names[] = {"left", "center", "right"};
  for (int h = 0; h < 3; ++h) {
    Scene sc(240, 60, make_font("Liberation Sans", -16));
    const std::string key = std::string("cp.") + names[h];
    // SetTextAlign returns the setting it replaces, so this line records the alignment of a
    // context nobody has changed yet.
    report::line(key + ".previous",
                 report::num(SetTextAlign(sc.s.dc, horizontal[h] | TA_UPDATECP)));
    // Column 120 is the middle of the surface, leaving equal room for a run that grows to the
    // right, to the left or both ways.
    MoveToEx(sc.s.dc, 120, 20, nullptr);
    report::line(key + ".result", report::num(TextOutA(sc.s.dc, 5, 5, "Hxg", 3)));
    report::line(key + ".after_one", sc.position());
    TextOutA(sc.s.dc, 5, 5, "ab", 2);
    report::line(key + ".after_two", sc.position());
    // A run of no characters has no width; the position reported next shows whether such a call
    // disturbs it.
    ExtTextOutA(sc.s.dc, 5, 5, 0, nullptr, "", 0, nullptr);
    report::line(key + ".after_empty", sc.position());
    sc.boxes(key);
  }
  {
    // With the run turned upwards, its advance shows in the y coordinate of the position and not
    // in x.
    Scene sc(120, 200, make_font("Liberation Sans", -16, 900));
    SetTextAlign(sc.s.dc, TA_UPDATECP);
    MoveToEx(sc.s.dc, 40, 150, nullptr);
    TextOutA(sc.s.dc, 0, 0, "Hxg", 3);
    report::line("cp.turned.after", sc.position());
    sc.boxes("cp.turned");
  }
  {
    Scene sc(240, 60, make_font("Liberation Sans", -16));
    SetTextAlign(sc.s.dc, TA_UPDATECP | TA_BASELINE);
    MoveToEx(sc.s.dc, 10, 30, nullptr);
    // The advances add up to 60, so a position moved by the whole run goes from x = 10 to x = 70,
    // whatever the natural widths of the glyphs.
    const INT dx[] = {20, 20, 20};
    ExtTextOutA(sc.s.dc, 0, 0, 0, nullptr, "abc", 3, dx);
    report::line("cp.dx.after", sc.position());
    sc.boxes("cp.dx");
  }
}

void align_values() {
  Surface s(10, 10);
  report::line("align.default", report::num(GetTextAlign(s.dc)));
  report::line("align.set_first",
               report::num(SetTextAlign(s.dc, TA_RIGHT | TA_BOTTOM | TA_UPDATECP)));
  report::line("align.get", report::num(GetTextAlign(s.dc)));
  // Sets bits that belong to no alignment flag as well; reading the value back tells whether they
  // are stored or masked off.
  SetTextAlign(s.dc, 0xFFFF);
  report::line("align.all_bits", report::hex(GetTextAlign(s.dc)));
  SetTextAlign(s.dc, TA_CENTER);
  // The alignment is part of the state SaveDC records, so the centre setting should be back after
  // RestoreDC and the baseline setting gone.
  const int saved = SaveDC(s.dc);
  SetTextAlign(s.dc, TA_BASELINE);
  RestoreDC(s.dc, saved);
  report::line("align.restored", report::num(GetTextAlign(s.dc)));
  // A context created and deleted at once yields a handle that was real but no longer names
  // anything. The other tests build their invalid handle the same way.
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  // arm() comes before each probed call and error() is reported after it, so each error line
  // belongs to the result line just above it. Keep these in threes when adding a probe.
  report::arm();
  report::line("align.bad_dc.set", report::hex(SetTextAlign(gone, TA_RIGHT)));
  report::line("align.bad_dc.set.error", report::error());
  report::arm();
  report::line("align.bad_dc.get", report::hex(GetTextAlign(gone)));
  report::line("align.bad_dc.get.error", report::error());
}

// Follows the character extra through set, get, measurement, drawing and save/restore. The setter
// returns the previous value, so "extra.set" reports the old extra and "extra.get" the new one.
void extra() {
  {
    Scene sc(240, 60, make_font("Liberation Sans", -16));
    HDC dc = sc.s.dc;
    report::line("extra.default", report::num(GetTextCharacterExtra(dc)));
    report::line("extra.plain_extent", extent(dc, "abcd"));
    report::line("extra.set", report::num(SetTextCharacterExtra(dc, 3)));
    report::line("extra.get", report::num(GetTextCharacterExtra(dc)));
    // Four characters with an extra of 3 each make the run 12 wider than "extra.plain_extent" if
    // the last character gets its share too, and 9 wider if it does not.
    report::line("extra.extent", extent(dc, "abcd"));
    report::line("extra.empty_extent", extent(dc, ""));
    TextOutA(dc, 10, 10, "abcd", 4);
    sc.boxes("extra.text");
    const int saved = SaveDC(dc);
    SetTextCharacterExtra(dc, 9);
    RestoreDC(dc, saved);
    report::line("extra.restored", report::num(GetTextCharacterExtra(dc)));
    // A negative extra tightens the run; -2 on each of four characters would take 8 off the plain
    // width.
    SetTextCharacterExtra(dc, -2);
    report::line("extra.negative_extent", extent(dc, "abcd"));
  }
  {
    // With advances given, is the extra added to them?
    Scene sc(240, 60, make_font("Liberation Sans", -16));
    SetTextCharacterExtra(sc.s.dc, 5);
    // The advances alone make a run of 48; with the extra of 5 added to each of them it would be
    // 68. The right edge of the cells box, 58 or 78 from a start at 10, gives the answer.
    const INT dx[] = {12, 12, 12, 12};
    ExtTextOutA(sc.s.dc, 10, 10, 0, nullptr, "abcd", 4, dx);
    sc.boxes("extra.with_dx");
  }
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  report::arm();
  report::line("extra.bad_dc.set", report::hex(SetTextCharacterExtra(gone, 2)));
  report::line("extra.bad_dc.set.error", report::error());
  report::arm();
  report::line("extra.bad_dc.get", report::hex(GetTextCharacterExtra(gone)));
  report::line("extra.bad_dc.get.error", report::error());
}

// The order of calls is part of this test: the context keeps the justification and what is left of
// its remainder, so every call here can depend on those before it.
void justification() {
  Scene sc(300, 60, make_font("Liberation Sans", -16));
  HDC dc = sc.s.dc;
  const char* line = "a b c d";
  report::line("justify.plain", extent(dc, line));
  // 11 does not divide evenly over 3 breaks: each gets 3 and 2 units remain. The line has exactly
  // three spaces, so its extent shows whether the full 11 is handed out.
  report::line("justify.set", report::num(SetTextJustification(dc, 11, 3)));
  report::line("justify.extent", extent(dc, line));
  report::line("justify.one_break", extent(dc, "a b"));
  report::line("justify.no_break", extent(dc, "ab"));
  // Output spends the remainder: the next run gets what is left.
  TextOutA(dc, 10, 10, "a b", 3);
  sc.boxes("justify.first_run");
  report::line("justify.after_first", extent(dc, "c d"));
  TextOutA(dc, 10, 30, "c d", 3);
  report::line("justify.after_second", extent(dc, "e f"));
  // Setting zero for both also clears the remainder carried over from earlier runs, so the extent
  // below can be compared with "justify.plain".
  report::line("justify.reset", report::num(SetTextJustification(dc, 0, 0)));
  report::line("justify.after_reset", extent(dc, line));
  SetTextJustification(dc, -7, 2);
  report::line("justify.negative", extent(dc, line));
  // A break count of zero leaves nothing to divide the 6 units by; the extent shows how that is
  // handled.
  SetTextJustification(dc, 6, 0);
  report::line("justify.no_count", extent(dc, line));
  // 9 over 3 breaks leaves no remainder, so a restored justification adds a clean 9 to the plain
  // extent, while a lost one adds nothing.
  SetTextJustification(dc, 9, 3);
  const int saved = SaveDC(dc);
  SetTextJustification(dc, 0, 0);
  RestoreDC(dc, saved);
  report::line("justify.restored", extent(dc, line));
  SetTextJustification(dc, 0, 0);
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  report::arm();
  report::line("justify.bad_dc", report::num(SetTextJustification(gone, 4, 2)));
  report::line("justify.bad_dc.error", report::error());
}

void ext_text_out() {
  // One call of ExtTextOutA per entry. The rectangle is passed only where use_rect is set;
  // otherwise the call gets a null pointer, even with options that refer to a rectangle.
  struct Case {
    const char* key;
    UINT options;
    bool use_rect;
    RECT rect;
    int mode;
    const char* text;
  } cases[] = {
      {"eto.opaque_no_text", ETO_OPAQUE, true, {20, 10, 80, 30}, TRANSPARENT, ""},
      {"eto.opaque_transparent_mode", ETO_OPAQUE, true, {20, 10, 80, 30}, TRANSPARENT, "Hxg"},
      {"eto.opaque_past_rect", ETO_OPAQUE, true, {20, 10, 40, 20}, OPAQUE, "Hxgbd"},
      {"eto.clipped", ETO_CLIPPED, true, {25, 12, 45, 22}, OPAQUE, "Hxgbd"},
      {"eto.opaque_clipped", ETO_OPAQUE | ETO_CLIPPED, true, {25, 12, 45, 22}, OPAQUE, "Hxgbd"},
      {"eto.reversed_rect", ETO_OPAQUE, true, {80, 30, 20, 10}, TRANSPARENT, ""},
      {"eto.null_rect", ETO_OPAQUE | ETO_CLIPPED, false, {0, 0, 0, 0}, OPAQUE, "Hxg"},
      {"eto.rect_no_options", 0, true, {25, 12, 45, 22}, OPAQUE, "Hxgbd"},
  };
  // The text starts at (20,10) in every case, so the rectangle {25,12,45,22} begins inside the
  // first cell and cuts the run at its left and top as well as further on. In the cases with a
  // transparent mode, pixels of the background colour can come only from the filled rectangle.
  for (const Case& c : cases) {
    Scene sc(160, 60, make_font("Liberation Sans", -16));
    SetBkMode(sc.s.dc, c.mode);
    report::line(std::string(c.key) + ".result",
                 report::num(ExtTextOutA(sc.s.dc, 20, 10, c.options, c.use_rect ? &c.rect : nullptr,
                                         c.text, static_cast<UINT>(strlen(c.text)), nullptr)));
    sc.boxes(c.key);
  }
  {
    Scene sc(200, 60, make_font("Liberation Sans", -16));
    // Uneven advances put the pens at 10, 40 and 45 and the end of the run at 85. The small middle
    // one sets the last glyph close upon the second, so their cells may overlap.
    const INT dx[] = {30, 5, 40};
    ExtTextOutA(sc.s.dc, 10, 10, 0, nullptr, "Hxg", 3, dx);
    sc.boxes("eto.dx");
  }
  {
    Scene sc(200, 80, make_font("Liberation Sans", -16));
    // With ETO_PDY the array holds a horizontal and a vertical advance for each character, six
    // values for three. The 10 and -10 cancel out, so only the middle glyph leaves the line, while
    // the pens stand at x = 10, 40 and 70.
    const INT dx[] = {30, 10, 30, -10, 30, 0};
    ExtTextOutA(sc.s.dc, 10, 30, ETO_PDY, nullptr, "Hxg", 3, dx);
    sc.boxes("eto.pdy");
  }
  {
    Scene sc(200, 60, make_font("Liberation Sans", -16));
    const wchar_t text[] = L"Hxg";
    const INT dx[] = {25, 25, 25};
    report::line("eto.wide.result",
                 report::num(ExtTextOutW(sc.s.dc, 10, 10, 0, nullptr, text, 3, dx)));
    sc.boxes("eto.wide");
    // Only the result is reported: the boxes were read before this second run was drawn, so it
    // cannot widen them.
    report::line("eto.textout_wide.result", report::num(TextOutW(sc.s.dc, 10, 35, text, 3)));
  }
  // Glyph indices of the face in place of characters ("Hxga" in Liberation
  // Sans), in either form; index 0 is the face's missing-glyph shape.
  {
    // The count passed with these arrays is in glyphs, not bytes, for both forms of the call. The
    // ANSI form also gets 16-bit indices; the casts only satisfy the parameter types.
    const WORD glyphs[] = {43, 91, 74, 68};
    const WORD notdef[] = {0, 43};
    const INT dx[] = {20, 20, 20, 20};
    const struct {
      const char* key;
      bool wide;
      const WORD* glyphs;
      UINT count;
      const INT* dx;
    } cases[] = {
        {"eto.glyphs_wide", true, glyphs, 4, nullptr},
        {"eto.glyphs_ansi", false, glyphs, 4, nullptr},
        {"eto.glyphs_dx", true, glyphs, 4, dx},
        {"eto.glyphs_notdef", true, notdef, 2, nullptr},
    };
    for (const auto& c : cases) {
      Scene sc(200, 60, make_font("Liberation Sans", -16));
      SetBkMode(sc.s.dc, OPAQUE);
      const BOOL ok = c.wide ? ExtTextOutW(sc.s.dc, 10, 10, ETO_GLYPH_INDEX, nullptr,
                                           reinterpret_cast<LPCWSTR>(c.glyphs), c.count, c.dx)
                             : ExtTextOutA(sc.s.dc, 10, 10, ETO_GLYPH_INDEX, nullptr,
                                           reinterpret_cast<LPCSTR>(c.glyphs), c.count, c.dx);
      report::line(std::string(c.key) + ".result", report::num(ok));
      sc.boxes(c.key);
    }
  }
  // Compares a null string with a count of 3 and one with a count of 0, to tell whether the
  // pointer or the count decides the result.
  Surface s(10, 10);
  report::arm();
  report::line("eto.null_text.result",
               report::num(ExtTextOutA(s.dc, 0, 0, 0, nullptr, nullptr, 3, nullptr)));
  report::line("eto.null_text.error", report::error());
  report::arm();
  report::line("eto.null_text_empty.result",
               report::num(ExtTextOutA(s.dc, 0, 0, 0, nullptr, nullptr, 0, nullptr)));
  report::line("eto.null_text_empty.error", report::error());
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  report::arm();
  report::line("eto.bad_dc.result",
               report::num(ExtTextOutA(gone, 0, 0, 0, nullptr, "a", 1, nullptr)));
  report::line("eto.bad_dc.error", report::error());
}

// All cases share one context, so each must leave behind the background mode and alignment the
// next relies on, and the surface is cleared before a new box is read.
void tabbed() {
  Scene sc(300, 80, make_font("Liberation Mono", -15));
  HDC dc = sc.s.dc;
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // The default stops lie eight average character widths apart, so this figure is needed to
  // interpret the two default results: an average of 9 puts the stops at 72, 144 and so on.
  report::line("tab.ave_width", report::num(tm.tmAveCharWidth));
  report::line("tab.plain", extent(dc, "ab"));
  report::line("tab.default", packed(GetTabbedTextExtentA(dc, "a\tb", 3, 0, nullptr)));
  report::line("tab.default_two", packed(GetTabbedTextExtentA(dc, "a\t\tb", 4, 0, nullptr)));
  // A single entry is an interval and not one position: the stops are 40, 80 and so on, which
  // places b at 40 and c at 80.
  const INT one[] = {40};
  report::line("tab.one", packed(GetTabbedTextExtentA(dc, "a\tb\tc", 5, 1, one)));
  // An interval of zero never produces a stop beyond the text, so this is the degenerate case of
  // the rule above.
  const INT zero[] = {0};
  report::line("tab.one_zero", packed(GetTabbedTextExtentA(dc, "a\tb", 3, 1, zero)));
  // Two entries are positions: b starts at 30 and c at 70. In the "past_last" case the third tab
  // finds no entry left. In "long_piece" the seven characters already reach beyond 30, so the tab
  // has to look further on.
  const INT two[] = {30, 70};
  report::line("tab.two", packed(GetTabbedTextExtentA(dc, "a\tb\tc", 5, 2, two)));
  report::line("tab.past_last", packed(GetTabbedTextExtentA(dc, "a\tb\tc\td", 7, 2, two)));
  report::line("tab.long_piece", packed(GetTabbedTextExtentA(dc, "abcdefg\tb", 9, 2, two)));
  report::line("tab.trailing", packed(GetTabbedTextExtentA(dc, "a\t", 2, 1, one)));
  report::line("tab.empty", packed(GetTabbedTextExtentA(dc, "", 0, 1, one)));
  // The last argument is the origin the stops are measured from. With 20, the same as the start of
  // the text, b lands at 20 + 40 = 60; with 0, in the next call, the first stop past the a is at
  // 40.
  report::line("tab.out",
               packed(static_cast<DWORD>(TabbedTextOutA(dc, 20, 10, "a\tb", 3, 1, one, 20))));
  sc.boxes("tab.out");
  sc.s.clear(kPaper);
  report::line("tab.out_origin0",
               packed(static_cast<DWORD>(TabbedTextOutA(dc, 20, 10, "a\tb", 3, 1, one, 0))));
  sc.boxes("tab.out_origin0");
  // The point lies between the end of the a and the stop at 40, one row below the top of the run,
  // so it shows whether an opaque background also covers the gap a tab leaves.
  report::line("tab.gap_pixel", report::color(GetPixel(dc, 35, 11)));
  sc.s.clear(kPaper);
  SetBkMode(dc, TRANSPARENT);
  TabbedTextOutA(dc, 20, 10, "a\tb", 3, 1, one, 20);
  report::line("tab.gap_pixel_transparent", report::color(GetPixel(dc, 35, 11)));
  // The cells boxes below need the background painted again.
  SetBkMode(dc, OPAQUE);
  // The context's alignment: vertical, horizontal, and the current position.
  const struct {
    const char* key;
    UINT align;
  } aligned[] = {{"tab.baseline", TA_BASELINE},
                 {"tab.right", TA_RIGHT},
                 {"tab.center_bottom", TA_CENTER | TA_BOTTOM},
                 {"tab.updatecp", TA_UPDATECP}};
  for (const auto& a : aligned) {
    sc.s.clear(kPaper);
    SetTextAlign(dc, a.align);
    // The position is set anew for each entry and differs in x from the point passed in, so the
    // ".after" line and the box together show which of the two was used and whether the position
    // moved.
    MoveToEx(dc, 30, 40, nullptr);
    report::line(a.key,
                 packed(static_cast<DWORD>(TabbedTextOutA(dc, 100, 40, "a\tb", 3, 1, one, 100))));
    report::line(std::string(a.key) + ".after", sc.position());
    sc.boxes(a.key);
  }
  // Takes back the last entry's TA_UPDATECP; otherwise the runs below would ignore their
  // coordinates.
  SetTextAlign(dc, TA_LEFT);
  // Negative stops: the text after the tab ends at the stop's distance
  // rather than starting there.
  const INT right_two[] = {-60, 100};
  const INT right_second[] = {30, -100};
  const INT right_one[] = {-40};
  const struct {
    const char* key;
    const char* text;
    int count;
    const INT* stops;
  } negative[] = {
      {"tab.negative.first", "a\tbcd\te", 2, right_two},
      {"tab.negative.second", "a\tbcd\tef", 2, right_second},
      {"tab.negative.end", "a\tbcd", 2, right_second},
      {"tab.negative.too_wide", "a\tbcdefghijk", 2, right_two},
      {"tab.negative.empty_piece", "a\t\tb", 2, right_two},
      {"tab.negative.one", "a\tbc\tde", 1, right_one},
      {"tab.negative.trailing", "a\t", 2, right_two},
  };
  for (const auto& n : negative) {
    const int len = static_cast<int>(strlen(n.text));
    report::line(std::string(n.key) + ".extent",
                 packed(GetTabbedTextExtentA(dc, n.text, len, n.count, n.stops)));
    sc.s.clear(kPaper);
    // The tab origin equals the start of the text, so the stops lie at the same distances as in
    // the extent call, which has no origin, and the two results can be compared.
    report::line(
        std::string(n.key) + ".out",
        packed(static_cast<DWORD>(TabbedTextOutA(dc, 10, 10, n.text, len, n.count, n.stops, 10))));
    sc.boxes(n.key);
  }
  HDC gone = CreateCompatibleDC(nullptr);
  DeleteDC(gone);
  // These two are reported as raw numbers, not through packed(), so a failure value is shown
  // whole.
  report::line("tab.bad_dc.out", report::num(TabbedTextOutA(gone, 0, 0, "a", 1, 0, nullptr, 0)));
  report::line("tab.bad_dc.extent", report::num(GetTabbedTextExtentA(gone, "a", 1, 0, nullptr)));
}

void bars() {
  struct Case {
    const char* key;
    const char* face;
    int height;
    bool underline, strike_out;
  } cases[] = {
      {"bar.underline_16", "Liberation Sans", -16, true, false},
      {"bar.underline_32", "Liberation Sans", -32, true, false},
      {"bar.strike_16", "Liberation Sans", -16, false, true},
      {"bar.strike_32", "Liberation Sans", -32, false, true},
      {"bar.mono_underline_20", "Liberation Mono", -20, true, false},
      {"bar.mono_strike_20", "Liberation Mono", -20, false, true},
  };
  // Two sizes of one face show how the bar's place and thickness scale. The text starts at row 10,
  // so the top of the ink box less 10 is the bar's distance from the top of the cell, and the
  // extent tells whether the bar spans the entire run.
  for (const Case& c : cases) {
    // Spaces have no ink: what the text colour paints is the bar.
    Scene sc(200, 80, make_font(c.face, c.height, 0, c.underline, c.strike_out));
    SetBkMode(sc.s.dc, TRANSPARENT);
    TextOutA(sc.s.dc, 10, 10, "    ", 4);
    report::line(std::string(c.key) + ".extent", extent(sc.s.dc, "    "));
    report::line(std::string(c.key) + ".ink", sc.box(kInk));
  }
}

void quality() {
  const struct {
    const char* key;
    int quality;
  } cases[] = {{"quality.nonantialiased", NONANTIALIASED_QUALITY},
               {"quality.antialiased", ANTIALIASED_QUALITY}};
  for (const auto& c : cases) {
    Scene sc(120, 50, make_font("Liberation Sans", -20, 0, false, false, c.quality));
    // Without painted cells, the only colours that are not blends are ink and paper, so smoothing
    // shows as a mix of just those two.
    SetBkMode(sc.s.dc, TRANSPARENT);
    TextOutA(sc.s.dc, 10, 10, "Sow", 3);
    report::line(std::string(c.key) + ".blended", sc.blended() ? "yes" : "no");
  }
}

// The shades of smoothed glyphs: every colour a smoothed run leaves on the
// ground, sorted, for text and ground colours whose channels run both ways
// (darker text, lighter text, a channel at neither end).  The glyphs'
// coverage is the same on both sides, so the list shows the shading alone.
void quality_shades() {
  const struct {
    const char* key;
    COLORREF text, ground;
  } cases[] = {
      {"quality.shades.black_on_white", RGB(0, 0, 0), RGB(255, 255, 255)},
      {"quality.shades.white_on_black", RGB(255, 255, 255), RGB(0, 0, 0)},
      {"quality.shades.red_on_blue", RGB(255, 0, 0), RGB(0, 0, 255)},
      {"quality.shades.grey_on_yellow", RGB(128, 128, 128), RGB(255, 255, 0)},
      {"quality.shades.white_on_grey", RGB(255, 255, 255), RGB(128, 128, 128)},
      {"quality.shades.black_on_grey", RGB(0, 0, 0), RGB(128, 128, 128)},
  };
  for (const auto& c : cases) {
    // A plain Surface is used because Scene fixes the text colour and these cases need their own;
    // the font is therefore released by hand at the end of the loop.
    Surface s(90, 40);
    s.clear(c.ground);
    HFONT font = make_font("Liberation Sans", -24, 0, false, false, ANTIALIASED_QUALITY);
    HGDIOBJ old = SelectObject(s.dc, font);
    SetBkMode(s.dc, TRANSPARENT);
    SetTextColor(s.dc, c.text);
    TextOutA(s.dc, 4, 4, "Sow", 3);
    // GDI may batch drawing calls; this completes them before the pixels are read.
    GdiFlush();
    std::vector<COLORREF> seen;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        const COLORREF p = GetPixel(s.dc, x, y);
        if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
      }
    // Sorting by the COLORREF value, with blue as the most significant channel, makes the list
    // independent of where in the run each shade was first met.
    std::sort(seen.begin(), seen.end());
    std::string list;
    for (COLORREF p : seen) list += (list.empty() ? "" : " ") + report::color(p);
    report::line(c.key, list);
    SelectObject(s.dc, old);
    DeleteObject(font);
  }
}

// Smoothed glyphs on surfaces of every depth: blended where the surface
// holds enough colours, ink or none elsewhere.  Colour tables are grey
// ramps, so that a blend has entries to land on.
void quality_depths() {
  const int depths[] = {0, 1, 4, 8, 16, 24, 32};  // 0: a monochrome bitmap
  for (int depth : depths) {
    // BITMAPINFO itself declares room for one colour only. This layout has the same start with
    // space for the 256 entries of an 8-bit bitmap, so it can be passed by a cast.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = 60;
    info.header.biHeight = -40;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(depth);
    info.header.biCompression = BI_RGB;
    // Only depths of 1 to 8 bits have a colour table: 2, 16 or 256 entries. The leading test keeps
    // the monochrome case at zero.
    const int entries = depth && depth <= 8 ? 1 << depth : 0;
    for (int i = 0; i < entries; ++i) {
      // Spreads the greys evenly from black to white: with 16 entries the step is 17, so entry 15
      // is 255. The loop runs only when there are at least 2 entries, so the divisor is never
      // zero.
      const BYTE level = static_cast<BYTE>(i * 255 / (entries - 1));
      info.colors[i] = RGBQUAD{level, level, level, 0};
    }
    // This memory belongs to the section bitmap and goes with it, so it is not freed separately.
    void* bits = nullptr;
    HBITMAP bitmap = depth ? CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                              DIB_RGB_COLORS, &bits, nullptr, 0)
                           : CreateBitmap(60, 40, 1, 1, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    HFONT font = make_font("Liberation Sans", -20, 0, false, false, ANTIALIASED_QUALITY);
    HGDIOBJ old_font = SelectObject(dc, font);
    RECT all = {0, 0, 60, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, 5, 5, "Sow", 3);
    GdiFlush();
    // The corner pixel lies outside the run, which starts at (5,5), and so gives the ground
    // colour. The other two slots are filled as new colours turn up.
    COLORREF seen[3] = {GetPixel(dc, 0, 0), CLR_INVALID, CLR_INVALID};
    int colors = 1;
    for (int y = 0; y < 40 && colors < 3; ++y)
      for (int x = 0; x < 60 && colors < 3; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        // The second slot is consulted only once it holds a colour. A third distinct colour
        // settles the question and ends both loops: ground and ink alone make two, so anything
        // more is a blend.
        if (c != seen[0] && (colors < 2 || c != seen[1])) seen[colors++] = c;
      }
    report::line("quality.depth_" + report::num(depth) + ".blended", colors > 2 ? "yes" : "no");
    // Font and bitmap are each selected out before they are deleted, and the context goes last
    // because it is needed for that.
    SelectObject(dc, old_font);
    DeleteObject(font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

// The glyphs of a narrowed (or widened) font: a width asked for scales the
// face sideways, so that its glyphs are drawn at a narrower em than they
// are high.  The run's pixels, in faces that are the same on both sides.
void narrowed() {
  const struct {
    const char* key;
    const char* face;
    int height, width;
  } cases[] = {
      {"narrow.sans_20_6", "Liberation Sans", -20, 6},
      {"narrow.sans_20_7", "Liberation Sans", -20, 7},
      {"narrow.sans_16_5", "Liberation Sans", -16, 5},
      {"narrow.sans_32_10", "Liberation Sans", -32, 10},
      {"narrow.sans_20_14", "Liberation Sans", -20, 14},
      {"narrow.serif_20_6", "Liberation Serif", -20, 6},
      {"narrow.serif_24_9", "Liberation Serif", 24, 9},
  };
  for (const auto& c : cases) {
    // make_font() always passes a width of 0, which keeps the face's own proportions, so the font
    // is created directly here. The Scene below becomes its owner.
    HFONT font = CreateFontA(c.height, c.width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH, c.face);
    Scene sc(150, 50, font);
    SetBkMode(sc.s.dc, TRANSPARENT);
    const std::string key = c.key;
    report::line(key + ".extent", extent(sc.s.dc, "Hamburg"));
    INT widths[7] = {};
    std::string list;
    for (int i = 0; i < 7; ++i) {
      // The cast through unsigned char keeps a character code from being sign-extended when it is
      // widened to UINT.
      const UINT ch = static_cast<unsigned char>("Hamburg"[i]);
      // First and last character are the same, so exactly one width is written, into this
      // character's slot. The array later serves as the advances of the placed run.
      GetCharWidth32A(sc.s.dc, ch, ch, &widths[i]);
      list += (list.empty() ? "" : " ") + report::num(widths[i]);
    }
    report::line(key + ".widths", list);
    // The run with the font's own advances.
    TextOutA(sc.s.dc, 4, 4, "Hamburg", 7);
    report::line(key + ".ink", sc.box(kInk));
    // Its glyphs' pixels, each character placed by its width.
    sc.s.clear(kPaper);
    // Placing every glyph by its measured width keeps the pixel dump from depending on how a plain
    // run spaces its characters.
    ExtTextOutA(sc.s.dc, 4, 4, 0, nullptr, "Hamburg", 7, widths);
    SIZE size{};
    GetTextExtentPoint32A(sc.s.dc, "Hamburg", 7, &size);
    // The dump starts two pixels before the pen on both axes, to catch ink that overhangs the
    // origin. The caps keep it inside the 150 by 50 surface, and the explicit int is needed
    // because the extents are LONG.
    report::pixels(sc.s.dc, key + ".pixels", 2, 2, std::min<int>(146, size.cx + 6),
                   std::min<int>(46, size.cy + 4));
    // Each character alone at the same point: where its ink lies from the
    // pen.
    std::string each;
    // The pointer walks the literal and each call draws one character from it at the same pen, so
    // the boxes show each glyph's own offset, free of its neighbours.
    for (const char* ch = "Hamburg"; *ch; ++ch) {
      sc.s.clear(kPaper);
      TextOutA(sc.s.dc, 4, 4, ch, 1);
      each += (each.empty() ? "" : " ") + sc.box(kInk);
    }
    report::line(key + ".glyphs", each);
  }
}

}  // namespace

// The order of the calls fixes the order of the report. Each test makes its own surfaces and
// contexts, so none depends on another's drawing state. The exit code is 0 whatever the results
// are, because the findings are in the report itself.
int main(int argc, char** argv) {
  report::begin(argc, argv);
  alignment();
  update_cp();
  align_values();
  extra();
  justification();
  ext_text_out();
  tabbed();
  bars();
  quality();
  quality_shades();
  quality_depths();
  narrowed();
  return 0;
}
