// DrawText's layout of a table of strings, rectangles and flags: the height
// it returns, the rectangle DT_CALCRECT gives and the rows and columns the
// drawn pixels cover; and the metrics of the font it lays out with.  Faces
// differ between systems in their advances, so horizontal places are
// reported against the program's own measure of the expected lines
// (GetTextExtentPoint32A), and rows, which the face's cell fixes, as
// numbers.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "report.h"
#include "surface.h"

namespace {

constexpr int kSize = 240;

struct Case {
  const char* key;
  const char* text;
  RECT rect;
  UINT format;
  // The lines Win32 lays the text out as, each as it is measured (a line
  // broken at a space keeps that space).
  std::vector<std::string> lines;
  bool wide = false;  // drawn with DrawTextW
};

const RECT kBox = {10, 10, 110, 110};
const RECT kNarrow = {10, 10, 60, 110};
const RECT kShort = {10, 10, 110, 40};

const Case kCases[] = {
    {"left", "Hello", kBox, DT_LEFT, {"Hello"}},
    {"center", "Hello", kBox, DT_CENTER, {"Hello"}},
    {"right", "Hello", kBox, DT_RIGHT, {"Hello"}},
    {"vcenter", "Hello", kBox, DT_VCENTER | DT_SINGLELINE, {"Hello"}},
    {"vcenter_odd", "Hello", {10, 10, 110, 30}, DT_VCENTER | DT_SINGLELINE, {"Hello"}},
    {"bottom", "Hello", kBox, DT_BOTTOM | DT_SINGLELINE | DT_CENTER, {"Hello"}},
    {"bottom_short", "Hello", {10, 10, 110, 20}, DT_BOTTOM | DT_SINGLELINE, {"Hello"}},
    {"vcenter_multiline", "Hello", kBox, DT_VCENTER, {"Hello"}},
    {"breaks", "A\nB\r\nC\rD", kBox, 0, {"A", "B", "C", "D"}},
    {"break_pairs", "A\n\rB\r\n\r\nC", kBox, 0, {"A", "B", "", "C"}},
    {"final_break", "Ab\n", kBox, 0, {"Ab"}},
    {"two_final_breaks", "Ab\n\n", kBox, 0, {"Ab", ""}},
    {"first_break", "\nAb", kBox, 0, {"", "Ab"}},
    {"single_line_breaks", "Ab\nCd", kBox, DT_SINGLELINE, {"Ab\nCd"}},
    {"word_break",
     "The quick brown fox jumps over",
     kBox,
     DT_WORDBREAK,
     {"The quick ", "brown fox ", "jumps over"}},
    {"word_break_right",
     "The quick brown fox jumps over",
     kBox,
     DT_WORDBREAK | DT_RIGHT,
     {"The quick", "brown fox", "jumps over"}},
    // A centred or right-aligned line leaves the space it breaks at out of
    // its width, as a line does where the space would pass the edge.
    {"word_break_center",
     "The quick brown fox",
     kBox,
     DT_WORDBREAK | DT_CENTER,
     {"The quick", "brown fox"}},
    {"word_break_lines", "ab cd\nef", {10, 10, 30, 110}, DT_WORDBREAK, {"ab", "cd", "ef"}},
    {"long_word", "Supercalifragilistic x", kBox, DT_WORDBREAK, {"Supercalifragilistic", "x"}},
    {"word_break_single",
     "The quick brown fox",
     kNarrow,
     DT_WORDBREAK | DT_SINGLELINE,
     {"The quick brown fox"}},
    {"no_word_break", "The quick brown fox", kNarrow, 0, {"The quick brown fox"}},
    {"no_clip", "The quick brown fox", kNarrow, DT_NOCLIP, {"The quick brown fox"}},
    {"below_rect", "A\nB\nA\nB\nA", kShort, 0, {"A", "B"}},
    {"below_rect_no_clip", "A\nB\nA\nB\nA", kShort, DT_NOCLIP, {"A", "B", "A", "B", "A"}},
    {"tab", "a\tb", kBox, DT_EXPANDTABS, {"a\tb"}},
    // The count takes DT_CALCRECT's bit among others: asked to measure, it
    // is a count of 4 | 4 and draws.
    {"tab_stop", "a\tb", kBox, DT_EXPANDTABS | DT_TABSTOP | (4 << 8), {"a\tb"}},
    {"prefix", "&File", kBox, 0, {"File"}},
    {"prefix_double", "a&&b", kBox, 0, {"a&b"}},
    {"prefix_none", "a&b", kBox, DT_NOPREFIX, {"a&b"}},
    {"prefix_final", "ab&", kBox, 0, {"ab&"}},
    {"external_leading", "A\nB", kBox, DT_EXTERNALLEADING, {"A", "B"}},
    {"wide", "Hello", kBox, DT_CENTER, {"Hello"}, true},
};

// The horizontal and vertical places the expected lines take.
struct Expected {
  int top = 0;       // the first line's top
  int widest = 0;    // the widest line, as measured
  int left = kSize;  // where the first drawn pixel may be, at the least
  int right = 0;     // and the last
};

int measure(HDC dc, const std::string& s, UINT format, int avg) {
  // Tabs as DrawText expands them: stops every eight (or the DT_TABSTOP
  // count of) average characters from the line's start.
  int stops = (format & DT_TABSTOP) ? (format >> 8) & 0xFF : 8;
  if (stops == 0) stops = 8;
  int pos = 0;
  std::string run;
  auto flush = [&] {
    SIZE size = {};
    if (!run.empty()) GetTextExtentPoint32A(dc, run.data(), static_cast<int>(run.size()), &size);
    pos += size.cx;
    run.clear();
  };
  for (char c : s) {
    if (c == '\t' && (format & DT_EXPANDTABS)) {
      flush();
      pos = (pos / (stops * avg) + 1) * (stops * avg);
    } else {
      run += c;
    }
  }
  flush();
  return pos;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

void run_case(HDC dc, Surface& s, const Case& c, const TEXTMETRICA& tm) {
  const std::string key = c.key;
  const int h = tm.tmHeight + ((c.format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const UINT layout_flags = (c.format & DT_TABSTOP) ? c.format & ~0xFF00u : c.format;
  Expected e;
  e.top = c.rect.top;
  if ((c.format & DT_SINGLELINE) && (c.format & DT_BOTTOM)) e.top = c.rect.bottom - h;
  if ((c.format & DT_SINGLELINE) && (c.format & DT_VCENTER))
    e.top = c.rect.top + (c.rect.bottom - c.rect.top - h + 1) / 2;
  for (const std::string& line : c.lines) {
    const int w = measure(dc, line, c.format, tm.tmAveCharWidth);
    e.widest = std::max(e.widest, w);
    const int shown = measure(dc, trimmed(line), c.format, tm.tmAveCharWidth);
    if (shown == 0) continue;
    int x = c.rect.left;
    if (layout_flags & DT_CENTER) x = c.rect.left + (c.rect.right - c.rect.left - w) / 2;
    if (layout_flags & DT_RIGHT) x = c.rect.right - w;
    int left = x, right = x + shown;
    if (!(layout_flags & DT_NOCLIP)) {
      left = std::max<int>(left, c.rect.left);
      right = std::min<int>(right, c.rect.right);
    }
    e.left = std::min(e.left, left);
    e.right = std::max(e.right, right);
  }

  // Drawn.
  s.clear(RGB(255, 255, 255));
  RECT r = c.rect;
  int result;
  if (c.wide) {
    std::wstring w(c.text, c.text + strlen(c.text));
    result = DrawTextW(dc, w.c_str(), -1, &r, c.format);
  } else {
    result = DrawTextA(dc, c.text, -1, &r, c.format);
  }
  report::line(key + ".result", report::num(result));
  report::line(key + ".lines", report::num(static_cast<int>(c.lines.size())) + " expected, " +
                                   report::num((result - (e.top - c.rect.top)) / h) + " laid out");
  int top = kSize, bottom = -1, left = kSize, right = -1;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      if (GetPixel(dc, x, y) == RGB(255, 255, 255)) continue;
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
      left = std::min(left, x), right = std::max(right, x + 1);
    }
  }
  if (bottom < 0) {
    report::line(key + ".ink", "none");
  } else {
    report::line(key + ".ink_rows", report::num(top) + ".." + report::num(bottom));
    // The first pixel within the side bearing of the first cell; the last
    // within a pixel past the last cell and short of it by no more than an
    // eighth of the line (a face's drawn advances may fall short of the
    // measured ones), or at the rectangle's edge when cut there.
    const bool starts = left >= e.left - 1 && left <= e.left + 2;
    const int slack = std::max(4, (e.right - e.left) / 8);
    const bool ends = right <= e.right + 1 && right >= e.right - slack;
    report::line(key + ".ink_left",
                 starts ? "at the first cell" : report::num(left) + " for " + report::num(e.left));
    report::line(key + ".ink_right",
                 ends ? "at the last cell" : report::num(right) + " for " + report::num(e.right));
    report::line(
        key + ".ink_past_rect",
        left < c.rect.left || right > c.rect.right || bottom > c.rect.bottom ? "yes" : "no");
  }

  // Measured.
  RECT calc = c.rect;
  const int calc_result = c.wide
                              ? DrawTextW(dc, std::wstring(c.text, c.text + strlen(c.text)).c_str(),
                                          -1, &calc, c.format | DT_CALCRECT)
                              : DrawTextA(dc, c.text, -1, &calc, c.format | DT_CALCRECT);
  report::line(key + ".calc_result", report::num(calc_result));
  report::line(key + ".calc_rows", report::num(calc.top) + ".." + report::num(calc.bottom));
  report::line(key + ".calc_width", calc.left == c.rect.left && calc.right - calc.left == e.widest
                                        ? "the widest line's"
                                        : report::num(calc.left) + ".." + report::num(calc.right) +
                                              " for widest " + report::num(e.widest));
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  Surface s(kSize, kSize);
  HFONT font =
      CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  HGDIOBJ old = SelectObject(s.dc, font);
  SetTextColor(s.dc, RGB(0, 0, 0));
  SetBkMode(s.dc, TRANSPARENT);

  TEXTMETRICA tm = {};
  report::line("metrics.result", report::num(GetTextMetricsA(s.dc, &tm)));
  report::line("metrics.height", report::num(tm.tmHeight));
  report::line("metrics.ascent", report::num(tm.tmAscent));
  report::line("metrics.descent", report::num(tm.tmDescent));
  report::line("metrics.internal_leading", report::num(tm.tmInternalLeading));
  report::line("metrics.external_leading", report::num(tm.tmExternalLeading));
  report::line("metrics.average_width", report::num(tm.tmAveCharWidth));
  report::line("metrics.weight", report::num(tm.tmWeight));
  report::line("metrics.overhang", report::num(tm.tmOverhang));
  report::line("metrics.pitch_and_family", report::hex(tm.tmPitchAndFamily, 2));
  report::line("metrics.char_set", report::num(tm.tmCharSet));
  TEXTMETRICW tmw = {};
  report::line("metrics_w.result", report::num(GetTextMetricsW(s.dc, &tmw)));
  report::line("metrics_w.height", report::num(tmw.tmHeight));
  report::line("metrics_w.average_width", report::num(tmw.tmAveCharWidth));

  HFONT styled = CreateFontA(20, 0, 0, 0, FW_BOLD, TRUE, TRUE, TRUE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             FIXED_PITCH | FF_MODERN, "Courier New");
  SelectObject(s.dc, styled);
  TEXTMETRICA st = {};
  GetTextMetricsA(s.dc, &st);
  report::line("styled.height", report::num(st.tmHeight));
  report::line("styled.weight", report::num(st.tmWeight));
  report::line("styled.italic", report::num(st.tmItalic));
  report::line("styled.underlined", report::num(st.tmUnderlined));
  report::line("styled.struck_out", report::num(st.tmStruckOut));
  report::line("styled.pitch_and_family", report::hex(st.tmPitchAndFamily, 2));
  SelectObject(s.dc, font);

  for (const Case& c : kCases) run_case(s.dc, s, c, tm);

  // Counts: none at all draws and measures nothing; an empty string is one
  // empty line of no width.
  RECT r = kBox;
  report::line("count_zero.result", report::num(DrawTextA(s.dc, "abc", 0, &r, DT_CALCRECT)));
  report::line("count_zero.rect_kept",
               r.right == kBox.right && r.bottom == kBox.bottom ? "yes" : "no");
  r = kBox;
  report::line("empty.result", report::num(DrawTextA(s.dc, "", -1, &r, DT_CALCRECT)));
  report::line("empty.rect", report::num(r.right - r.left) + "x" + report::num(r.bottom - r.top));
  r = kBox;
  report::line("count_two.result", report::num(DrawTextA(s.dc, "abcdef", 2, &r, DT_CALCRECT)));
  SIZE ab = {};
  GetTextExtentPoint32A(s.dc, "ab", 2, &ab);
  report::line("count_two.width",
               r.right - r.left == ab.cx ? "of ab" : report::num(r.right - r.left));
  r = kBox;
  DRAWTEXTPARAMS* no_params = nullptr;
  report::line("ex.result", report::num(DrawTextExA(s.dc, const_cast<char*>("Hello"), -1, &r,
                                                    DT_CALCRECT, no_params)));
  // DrawTextEx's margins, and how much it says it laid out: all of the
  // text, or up to the first line below the rectangle.
  char hello[] = "Hello";
  DRAWTEXTPARAMS params = {sizeof(DRAWTEXTPARAMS), 0, 5, 7, 99};
  r = kBox;
  report::line("ex_margins.result",
               report::num(DrawTextExA(s.dc, hello, -1, &r, DT_CALCRECT, &params)));
  SIZE hello_size = {};
  GetTextExtentPoint32A(s.dc, hello, 5, &hello_size);
  report::line("ex_margins.width", r.right - r.left == 5 + hello_size.cx + 7
                                       ? "margins and text"
                                       : report::num(r.right - r.left));
  report::line("ex_margins.length_drawn", report::num(params.uiLengthDrawn));
  char four[] = "A\nB\nC\nD";
  r = kShort;
  r.bottom = r.top + 20;
  params.uiLengthDrawn = 99;
  report::line("ex_below.result", report::num(DrawTextExA(s.dc, four, -1, &r, 0, &params)));
  report::line("ex_below.length_drawn", report::num(params.uiLengthDrawn));
  // A rectangle of no width breaks at every space; a reversed one at none.
  r = {10, 10, 10, 10};
  report::line("zero_width.result",
               report::num(DrawTextA(s.dc, "ab cd", -1, &r, DT_CALCRECT | DT_WORDBREAK)));
  r = {100, 100, 50, 50};
  report::line("reversed.result",
               report::num(DrawTextA(s.dc, "ab cd", -1, &r, DT_CALCRECT | DT_WORDBREAK)));
  SetLastError(0);
  r = kBox;
  report::outcome("null_dc", report::num(DrawTextA(nullptr, "a", -1, &r, 0)));

  // An opaque background fills the text's cells, not the rectangle.
  s.clear(RGB(255, 255, 255));
  SetBkMode(s.dc, OPAQUE);
  SetBkColor(s.dc, RGB(255, 0, 0));
  r = {10, 10, 30, 110};
  report::line("opaque.result", report::num(DrawTextA(s.dc, "ab cd", -1, &r, DT_WORDBREAK)));
  int top = kSize, bottom = -1, left = kSize;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (GetPixel(s.dc, x, y) == RGB(255, 0, 0))
        top = std::min(top, y), bottom = std::max(bottom, y + 1), left = std::min(left, x);
  report::line("opaque.background_rows", report::num(top) + ".." + report::num(bottom));
  report::line("opaque.background_left", report::num(left));

  // Breaks in runs of spaces, in a face named outright: the width of each
  // line's cells, shown by the opaque background, in a rectangle 40 pixels
  // wide.  The face's advances are reported with them, since the lines
  // follow from those.
  HFONT named = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                            VARIABLE_PITCH | FF_SWISS, "Liberation Sans");
  SelectObject(s.dc, named);
  SIZE a = {}, space = {}, b = {};
  GetTextExtentPoint32A(s.dc, "a", 1, &a);
  GetTextExtentPoint32A(s.dc, " ", 1, &space);
  GetTextExtentPoint32A(s.dc, "b", 1, &b);
  report::line("spaces.advances",
               report::num(a.cx) + " " + report::num(space.cx) + " " + report::num(b.cx));
  const struct {
    const char* key;
    const char* text;
    UINT format;
  } runs[] = {
      {"spaces.one", "aaa bbb", DT_WORDBREAK},
      {"spaces.one_right", "aaa bbb", DT_WORDBREAK | DT_RIGHT},
      {"spaces.two", "aaa  bbb", DT_WORDBREAK},
      {"spaces.two_right", "aaa  bbb", DT_WORDBREAK | DT_RIGHT},
      {"spaces.six", "aaa      bbb", DT_WORDBREAK},
      {"spaces.six_right", "aaa      bbb", DT_WORDBREAK | DT_RIGHT},
      {"spaces.leading", "   aaa bbb", DT_WORDBREAK},
      {"spaces.leading_right", "   aaa bbb", DT_WORDBREAK | DT_RIGHT},
      {"spaces.long_word", "a aaaaaaaaa b", DT_WORDBREAK},
  };
  for (const auto& run : runs) {
    s.clear(RGB(255, 255, 255));
    r = {10, 10, 50, 200};
    const int result = DrawTextA(s.dc, run.text, -1, &r, run.format);
    std::string widths;
    for (int line = 0; line < 8; ++line) {
      int l = kSize, rr = -1;
      for (int y = 10 + line * tm.tmHeight; y < 10 + (line + 1) * tm.tmHeight; ++y)
        for (int x = 0; x < s.width; ++x)
          if (GetPixel(s.dc, x, y) != RGB(255, 255, 255))
            l = std::min(l, x), rr = std::max(rr, x + 1);
      if (rr < 0) break;
      widths += (widths.empty() ? "" : " ") + report::num(l) + ".." + report::num(rr);
    }
    report::line(std::string(run.key) + ".result", report::num(result));
    report::line(std::string(run.key) + ".cells", widths);
    r = {10, 10, 50, 200};
    DrawTextA(s.dc, run.text, -1, &r, run.format | DT_CALCRECT);
    report::line(std::string(run.key) + ".calc_width", report::num(r.right - r.left));
  }
  SetBkMode(s.dc, TRANSPARENT);

  SelectObject(s.dc, old);
  DeleteObject(named);
  DeleteObject(styled);
  DeleteObject(font);
  return 0;
}
