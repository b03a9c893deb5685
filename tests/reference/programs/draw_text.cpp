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

// The layout table: each face at two cell heights, each string in each
// rectangle under each set of flags.  Both systems draw these faces with
// the same advances, so the places are reported as numbers: DrawText's
// result, the rectangle DT_CALCRECT gives (and its result), and what each
// line's band holds, left,top..right,bottom, read back from the surface:
// the box of the opaque background, the line's cells, which the face's
// advances fix, rather than its glyphs' pixels.
struct TableFace {
  const char* key;
  const char* name;
  int height;  // the cell height asked for
};
const TableFace kTableFaces[] = {
    {"sans13", "Liberation Sans", 13},
    {"sans16", "Liberation Sans", 16},
    {"mono13", "Liberation Mono", 13},
    {"mono16", "Liberation Mono", 16},
};
struct TableText {
  const char* key;
  const char* text;
};
const TableText kTableTexts[] = {
    {"plain", "Hello, world"},
    {"sentence", "The quick brown fox jumps over the lazy dog"},
    {"path", "C:\\Program Files\\Zorvic\\palette.txt"},
    {"lines", "First line\nSecond\r\n\r\nLast one here"},
    {"tabs", "a\tbc\tdef\tg"},
    {"prefix", "&Open && save &as"},
    {"long_word", "Antidisestablishmentarianism is long"},
    {"spaces", "  two  spaces  "},
};
struct TableRect {
  const char* key;
  RECT rect;
};
const TableRect kTableRects[] = {
    {"wide", {8, 8, 232, 232}},
    {"narrow", {8, 8, 72, 232}},
    {"short", {8, 8, 100, 30}},
};
struct TableFlags {
  const char* key;
  UINT format;
};
const TableFlags kTableFlags[] = {
    {"left", DT_LEFT},
    {"center", DT_CENTER},
    {"right", DT_RIGHT},
    {"vcenter", DT_VCENTER | DT_SINGLELINE},
    {"bottom", DT_BOTTOM | DT_SINGLELINE | DT_RIGHT},
    {"single", DT_SINGLELINE},
    {"wordbreak", DT_WORDBREAK},
    {"wordbreak_center", DT_WORDBREAK | DT_CENTER},
    {"wordbreak_right", DT_WORDBREAK | DT_RIGHT},
    {"wordbreak_bottom", DT_WORDBREAK | DT_BOTTOM},
    {"expandtabs", DT_EXPANDTABS},
    {"tabstop", DT_EXPANDTABS | DT_TABSTOP | (3 << 8)},
    {"noclip", DT_NOCLIP},
    {"noprefix", DT_NOPREFIX},
    {"hideprefix", DT_HIDEPREFIX},
    {"prefixonly", DT_PREFIXONLY},
    {"end_ellipsis", DT_END_ELLIPSIS},
    {"path_ellipsis", DT_PATH_ELLIPSIS},
    {"word_ellipsis", DT_WORD_ELLIPSIS},
    {"wordbreak_end_ellipsis", DT_WORDBREAK | DT_END_ELLIPSIS},
    {"wordbreak_word_ellipsis", DT_WORDBREAK | DT_WORD_ELLIPSIS},
    {"single_end_ellipsis", DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER},
    {"external_leading", DT_EXTERNALLEADING},
    {"internal", DT_INTERNAL},
};

// The surface's pixels, a row at a time, top first; true where the
// background colour (red) is: the cells of the text, whatever the glyphs
// drawn over them.
std::vector<bool> inked(const Surface& s) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = s.width;
  info.bmiHeader.biHeight = -s.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> bits(static_cast<size_t>(s.width) * s.height);
  GetDIBits(s.dc, s.bitmap, 0, s.height, bits.data(), &info, DIB_RGB_COLORS);
  std::vector<bool> out(bits.size());
  for (size_t i = 0; i < bits.size(); ++i) out[i] = (bits[i] & 0xFFFFFF) == 0xFF0000;
  return out;
}

// The ink of each band `h` rows high from `top`, as far as the surface
// goes: "l,t..r,b" for a band with ink, "-" for one without, trailing
// empty bands left out; "none" for no ink at all.
std::string bands(const Surface& s, int top, int h) {
  const std::vector<bool> ink = inked(s);
  std::vector<std::string> out;
  size_t used = 0;
  for (int band = top; band < s.height; band += h) {
    int l = s.width, t = s.height, r = -1, b = -1;
    for (int y = std::max(0, band); y < std::min(s.height, band + h); ++y)
      for (int x = 0; x < s.width; ++x)
        if (ink[static_cast<size_t>(y) * s.width + x])
          l = std::min(l, x), r = std::max(r, x + 1), t = std::min(t, y), b = std::max(b, y + 1);
    if (r < 0) {
      out.push_back("-");
      continue;
    }
    out.push_back(report::num(l) + "," + report::num(t) + ".." + report::num(r) + "," +
                  report::num(b));
    used = out.size();
  }
  // Ink above the first band.
  std::string above;
  for (int y = 0; y < std::min(top, s.height) && above.empty(); ++y)
    for (int x = 0; x < s.width; ++x)
      if (ink[static_cast<size_t>(y) * s.width + x]) above = "ink above ";
  if (used == 0) return above.empty() ? "none" : above;
  std::string joined = above;
  for (size_t i = 0; i < used; ++i) joined += (i ? " " : "") + out[i];
  return joined;
}

std::string rect_text(const RECT& r) {
  return report::num(r.left) + "," + report::num(r.top) + ".." + report::num(r.right) + "," +
         report::num(r.bottom);
}

void run_table(Surface& s) {
  for (const TableFace& face : kTableFaces) {
    HFONT font = CreateFontA(face.height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH, face.name);
    HGDIOBJ old = SelectObject(s.dc, font);
    SetBkMode(s.dc, OPAQUE);
    SetBkColor(s.dc, RGB(255, 0, 0));
    TEXTMETRICA tm = {};
    GetTextMetricsA(s.dc, &tm);
    report::line(std::string("table.metrics.") + face.key,
                 report::num(tm.tmHeight) + " " + report::num(tm.tmAscent) + " " +
                     report::num(tm.tmExternalLeading) + " " + report::num(tm.tmAveCharWidth));
    for (const TableText& text : kTableTexts)
      for (const TableRect& rect : kTableRects)
        for (const TableFlags& flags : kTableFlags) {
          // table.FLAGS.WHAT.FACE.TEXT.RECT
          const std::string flag = std::string("table.") + flags.key + ".";
          const std::string place = std::string(".") + face.key + "." + text.key + "." + rect.key;
          const UINT format = flags.format;
          int h = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
          int top = rect.rect.top;
          if ((format & DT_SINGLELINE) && (format & DT_BOTTOM)) top = rect.rect.bottom - h;
          if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
            top = rect.rect.top + (rect.rect.bottom - rect.rect.top - h + 1) / 2;
          s.clear(RGB(255, 255, 255));
          RECT r = rect.rect;
          const int result = DrawTextA(s.dc, text.text, -1, &r, format);
          report::line(flag + "result" + place, report::num(result));
          report::line(flag + "ink" + place, bands(s, top, h));
          r = rect.rect;
          const int calc = DrawTextA(s.dc, text.text, -1, &r, format | DT_CALCRECT);
          report::line(flag + "calc" + place, report::num(calc) + " " + rect_text(r));
        }
    SetBkMode(s.dc, TRANSPARENT);
    SelectObject(s.dc, old);
    DeleteObject(font);
  }
}

// A string on one report line: line breaks as "\n".
std::string visible(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out;
}

// DT_MODIFYSTRING: with an ellipsis flag the string becomes the text drawn.
void run_modify(Surface& s) {
  HFONT font =
      CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Liberation Sans");
  HGDIOBJ old = SelectObject(s.dc, font);
  SetBkMode(s.dc, OPAQUE);
  SetBkColor(s.dc, RGB(255, 0, 0));
  const struct {
    const char* key;
    const char* text;
    int right, bottom;
    UINT format;
  } cases[] = {
      {"end", "The quick brown fox", 80, 100, DT_END_ELLIPSIS},
      {"end_fits", "The quick", 200, 100, DT_END_ELLIPSIS},
      {"path", "C:\\Program Files\\Zorvic\\palette.txt", 150, 100, DT_PATH_ELLIPSIS},
      {"path_narrow", "C:\\Program Files\\Zorvic\\palette.txt", 70, 100, DT_PATH_ELLIPSIS},
      {"path_no_backslash", "Program Files Zorvic palette", 90, 100, DT_PATH_ELLIPSIS},
      {"word", "The quick brown fox", 80, 100, DT_WORD_ELLIPSIS},
      {"none", "The quick brown fox", 80, 100, 0},
      {"calc", "The quick brown fox", 80, 100, DT_END_ELLIPSIS | DT_CALCRECT},
      {"prefix", "&The quick brown fox", 80, 100, DT_END_ELLIPSIS},
      // The last line above the bottom, ended with an ellipsis.
      {"below", "First\nSecond line\nThird", 120, 30, DT_END_ELLIPSIS},
      {"below_broken", "The quick brown fox jumps over", 80, 30, DT_END_ELLIPSIS | DT_WORDBREAK},
      {"below_word", "First\nSecond line\nThird", 120, 30, DT_WORD_ELLIPSIS},
  };
  for (const auto& c : cases) {
    const std::string key = std::string("modify.") + c.key;
    char buffer[64] = {};
    strcpy(buffer, c.text);
    memset(buffer + strlen(c.text) + 1, 'Z', 8);
    RECT r = {8, 8, c.right, c.bottom};
    s.clear(RGB(255, 255, 255));
    const int result = DrawTextExA(s.dc, buffer, -1, &r, c.format | DT_MODIFYSTRING, nullptr);
    report::line(key + ".result", report::num(result));
    std::string shown;
    for (size_t i = 0; i < strlen(c.text) + 6; ++i)
      shown += buffer[i] == 0 ? std::string("\\0") : visible(std::string(1, buffer[i]));
    report::line(key + ".buffer", shown);
    report::line(key + ".rect", rect_text(r));
    report::line(key + ".ink", bands(s, 8, 1000));
    wchar_t wide[64] = {};
    for (size_t i = 0; c.text[i]; ++i) wide[i] = static_cast<unsigned char>(c.text[i]);
    r = {8, 8, c.right, c.bottom};
    DrawTextExW(s.dc, wide, -1, &r, c.format | DT_MODIFYSTRING, nullptr);
    std::string back;
    for (size_t i = 0; wide[i]; ++i) back += static_cast<char>(wide[i]);
    report::line(key + ".wide", visible(back));
    // DrawText's string is constant in its declaration, and written all the same.
    char plain[64] = {};
    strcpy(plain, c.text);
    r = {8, 8, c.right, c.bottom};
    DrawTextA(s.dc, plain, -1, &r, c.format | DT_MODIFYSTRING);
    report::line(key + ".draw_text", visible(plain));
  }
  SetBkMode(s.dc, TRANSPARENT);
  SelectObject(s.dc, old);
  DeleteObject(font);
}

// GrayString: the text (or what an output function draws) copied through
// a memory bitmap and greyed, drawn in the brush on every other pixel of
// it, in a checkerboard.
struct GrayCall {
  int calls = 0;
  int count = 0;
  bool own_context = false;
  std::string white_before;
  std::string state;  // the context's colours and mode
  BOOL result = TRUE;
  DWORD rop = WHITENESS;
};
HDC gray_target = nullptr;

BOOL CALLBACK gray_output(HDC dc, LPARAM data, int count) {
  GrayCall* call = reinterpret_cast<GrayCall*>(data);
  ++call->calls;
  call->count = count;
  call->own_context = dc != gray_target;
  call->white_before = report::color(GetPixel(dc, 0, 0));
  call->state = report::color(GetTextColor(dc)) + " on " + report::color(GetBkColor(dc)) +
                (GetBkMode(dc) == OPAQUE ? " opaque" : " transparent");
  BITMAP bm = {};
  GetObjectA(GetCurrentObject(dc, OBJ_BITMAP), sizeof bm, &bm);
  call->state += " " + report::num(bm.bmWidth) + "x" + report::num(bm.bmHeight) + "x" +
                 report::num(bm.bmBitsPixel);
  // A block 6 x 3 from (1, 1).
  PatBlt(dc, 1, 1, 6, 3, call->rop);
  return call->result;
}

// The box's pixels, a row each: '#' for `color`, '.' for white, '?' else.
std::string gray_rows(HDC dc, int x, int y, int w, int h, COLORREF color) {
  std::string out;
  for (int row = y; row < y + h; ++row) {
    if (!out.empty()) out += ' ';
    for (int col = x; col < x + w; ++col) {
      const COLORREF p = GetPixel(dc, col, row);
      out += p == color ? '#' : p == RGB(255, 255, 255) ? '.' : '?';
    }
  }
  return out;
}

void run_gray(Surface& s) {
  HFONT font =
      CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Liberation Mono");
  HGDIOBJ old = SelectObject(s.dc, font);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  gray_target = s.dc;
  SetTextColor(s.dc, RGB(0, 0, 255));  // not used: the brush colours the text
  SetBkMode(s.dc, OPAQUE);

  // The text, against TextOut's pixels for it at the same place.
  s.clear(RGB(255, 255, 255));
  TextOutA(s.dc, 11, 150, "Hello", 5);
  std::vector<POINT> text;
  for (int y = 140; y < 180; ++y)
    for (int x = 0; x < 80; ++x)
      if (GetPixel(s.dc, x, y) != RGB(255, 255, 255)) text.push_back({x, y});
  s.clear(RGB(255, 255, 255));
  report::line("gray.text.result",
               report::num(GrayStringA(s.dc, red, nullptr, reinterpret_cast<LPARAM>("Hello"), 0, 11,
                                       150, 0, 0)));
  int on_even = 0, on_odd = 0, off = 0, others = 0;
  for (const POINT& p : text) {
    const COLORREF c = GetPixel(s.dc, p.x, p.y);
    if (c == RGB(255, 0, 0))
      ((p.x - 11 + p.y - 150) % 2 ? on_odd : on_even)++;
    else
      off++;
  }
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const COLORREF c = GetPixel(s.dc, x, y);
      if (c != RGB(255, 255, 255) && c != RGB(255, 0, 0)) others++;
    }
  int red_pixels = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) red_pixels += GetPixel(s.dc, x, y) == RGB(255, 0, 0);
  // Which of the text's pixels are greyed: those an even or an odd number
  // of steps from the box's corner.
  report::line("gray.text.greyed", on_even && !on_odd   ? "even"
                                   : on_odd && !on_even ? "odd"
                                   : on_odd             ? "mixed"
                                                        : "none");
  report::line(
      "gray.text.all_of_that_parity",
      text.empty() ? "no text"
      : static_cast<size_t>(on_even + on_odd) + off == text.size() && red_pixels == on_even + on_odd
          ? "yes"
          : "no");
  report::line("gray.text.other_colors", report::num(others));

  // An output function's drawing, in a box of a given size.
  GrayCall call;
  s.clear(RGB(255, 255, 255));
  report::line("gray.output.result",
               report::num(GrayStringA(s.dc, red, gray_output, reinterpret_cast<LPARAM>(&call), 7,
                                       20, 20, 8, 5)));
  report::line("gray.output.calls", report::num(call.calls));
  report::line("gray.output.count", report::num(call.count));
  report::line("gray.output.own_context", call.own_context ? "yes" : "no");
  report::line("gray.output.white_before", call.white_before);
  report::line("gray.output.state", call.state);
  report::line("gray.output.pixels", gray_rows(s.dc, 19, 19, 10, 7, RGB(255, 0, 0)));
  // The box confines it.
  s.clear(RGB(255, 255, 255));
  call = GrayCall{};
  GrayStringA(s.dc, red, gray_output, reinterpret_cast<LPARAM>(&call), 7, 20, 20, 4, 3);
  report::line("gray.small_box.pixels", gray_rows(s.dc, 19, 19, 10, 7, RGB(255, 0, 0)));
  // What the context holds before is not greyed.
  s.clear(RGB(255, 255, 255));
  call = GrayCall{};
  call.rop = BLACKNESS;
  GrayStringA(s.dc, red, gray_output, reinterpret_cast<LPARAM>(&call), 7, 20, 20, 8, 5);
  report::line("gray.blackness.pixels", gray_rows(s.dc, 19, 19, 10, 7, RGB(255, 0, 0)));
  // An output function that fails: nothing drawn.
  s.clear(RGB(255, 255, 255));
  call = GrayCall{};
  call.result = FALSE;
  report::line("gray.failed.result",
               report::num(GrayStringA(s.dc, red, gray_output, reinterpret_cast<LPARAM>(&call), 7,
                                       20, 20, 8, 5)));
  report::line("gray.failed.pixels", gray_rows(s.dc, 19, 19, 10, 7, RGB(255, 0, 0)));
  // No brush: the window text's colour.
  s.clear(RGB(255, 255, 255));
  call = GrayCall{};
  GrayStringA(s.dc, nullptr, gray_output, reinterpret_cast<LPARAM>(&call), 7, 20, 20, 8, 5);
  report::line("gray.no_brush.pixels",
               gray_rows(s.dc, 19, 19, 10, 7, GetSysColor(COLOR_WINDOWTEXT)));
  // ... whatever brush the context holds.
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  HGDIOBJ old_brush = SelectObject(s.dc, blue);
  s.clear(RGB(255, 255, 255));
  call = GrayCall{};
  GrayStringA(s.dc, nullptr, gray_output, reinterpret_cast<LPARAM>(&call), 7, 20, 20, 8, 5);
  report::line("gray.no_brush_selected.pixels",
               gray_rows(s.dc, 19, 19, 10, 7, GetSysColor(COLOR_WINDOWTEXT)));
  SelectObject(s.dc, old_brush);
  DeleteObject(blue);
  // A count of -1 and an output function that fails: shown, not greyed.
  s.clear(RGB(255, 255, 255));
  call = GrayCall{};
  call.result = FALSE;
  report::line("gray.failed_all.result",
               report::num(GrayStringA(s.dc, red, gray_output, reinterpret_cast<LPARAM>(&call), -1,
                                       20, 20, 8, 5)));
  report::line("gray.failed_all.pixels", gray_rows(s.dc, 19, 19, 10, 7, RGB(255, 0, 0)));
  // A count of 0 is the string's length; a size of 0 its extent.
  s.clear(RGB(255, 255, 255));
  RECT box = {0, 0, 0, 0};
  DrawTextA(s.dc, "Hi", -1, &box, DT_CALCRECT | DT_NOPREFIX);
  GrayStringA(s.dc, red, nullptr, reinterpret_cast<LPARAM>("Hi there"), 2, 0, 0, 0, 0);
  int right = 0, bottom = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      if (GetPixel(s.dc, x, y) == RGB(255, 0, 0))
        right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
  report::line("gray.count.within_extent",
               right <= box.right && bottom <= box.bottom && right > box.right / 2 ? "yes" : "no");

  SetBkMode(s.dc, TRANSPARENT);
  SetTextColor(s.dc, RGB(0, 0, 0));
  SelectObject(s.dc, old);
  DeleteObject(red);
  DeleteObject(font);
}

// The flags at the edges of layout: an edit control's lines and breaks,
// the system font's metrics, how much DrawTextEx says an ellipsis laid
// out, an ellipsis after a tab, and a prefix's underline at the
// rectangle's bottom.
void run_edges(Surface& s) {
  HFONT font =
      CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Liberation Sans");
  HGDIOBJ old = SelectObject(s.dc, font);
  SetBkMode(s.dc, OPAQUE);
  SetBkColor(s.dc, RGB(255, 0, 0));
  TEXTMETRICA tm = {};
  GetTextMetricsA(s.dc, &tm);
  const struct {
    const char* key;
    const char* text;
    RECT rect;
    UINT format;
  } cases[] = {
      {"edit.partial_last", "First\nSecond\nThird", {8, 8, 120, 8 + 16 + 10}, DT_EDITCONTROL},
      {"edit.partial_last_plain", "First\nSecond\nThird", {8, 8, 120, 8 + 16 + 10}, 0},
      {"edit.whole_lines", "First\nSecond\nThird", {8, 8, 120, 8 + 32}, DT_EDITCONTROL},
      {"edit.first_partial", "First\nSecond", {8, 8, 120, 8 + 10}, DT_EDITCONTROL},
      {"edit.long_word", "Antidisestablishment is", {8, 8, 60, 200}, DT_EDITCONTROL | DT_WORDBREAK},
      {"edit.long_word_plain", "Antidisestablishment is", {8, 8, 60, 200}, DT_WORDBREAK},
      {"edit.words", "The quick brown fox jumps", {8, 8, 70, 200}, DT_EDITCONTROL | DT_WORDBREAK},
      {"edit.noclip", "First\nSecond\nThird", {8, 8, 120, 8 + 16 + 10}, DT_EDITCONTROL | DT_NOCLIP},
      {"internal.plain", "Hello there", {8, 8, 200, 100}, DT_INTERNAL},
      {"internal.lines", "Hello\nthere", {8, 8, 200, 100}, DT_INTERNAL},
      {"internal.tabs", "a\tb", {8, 8, 200, 100}, DT_INTERNAL | DT_EXPANDTABS},
      {"tab_ellipsis.end", "ab\tcdefghijklmnop", {8, 8, 100, 100}, DT_EXPANDTABS | DT_END_ELLIPSIS},
      {"tab_ellipsis.at_tab", "abcdefghijk\tlm", {8, 8, 100, 100}, DT_EXPANDTABS | DT_END_ELLIPSIS},
      {"tab_ellipsis.word",
       "ab\tcdefghijklmnop",
       {8, 8, 100, 100},
       DT_EXPANDTABS | DT_WORD_ELLIPSIS},
      // The underline lies a row below the baseline: rectangles ending
      // about it (the glyphs' ink ends on the baseline).
      {"underline.cell", "&ama", {8, 8, 120, 8 + 16}, 0},
      {"underline.bottom_13", "&ama", {8, 8, 120, 8 + 13}, 0},
      {"underline.bottom_14", "&ama", {8, 8, 120, 8 + 14}, 0},
      {"underline.bottom_15", "&ama", {8, 8, 120, 8 + 15}, 0},
      {"underline.bottom_14_noclip", "&ama", {8, 8, 120, 8 + 14}, DT_NOCLIP},
      {"underline.single_bottom", "&ama", {8, 8, 120, 40}, DT_SINGLELINE | DT_BOTTOM},
  };
  for (const auto& c : cases) {
    const std::string key = std::string("edges.") + c.key;
    s.clear(RGB(255, 255, 255));
    char buffer[64] = {};
    strcpy(buffer, c.text);
    RECT r = c.rect;
    DRAWTEXTPARAMS params = {sizeof(DRAWTEXTPARAMS), 0, 0, 0, 99};
    const int result = DrawTextExA(s.dc, buffer, -1, &r, c.format | DT_MODIFYSTRING, &params);
    report::line(key + ".result", report::num(result));
    report::line(key + ".buffer", visible(buffer));
    report::line(key + ".cells", bands(s, c.rect.top, tm.tmHeight));
    // The text colour's rows: the glyphs and any underline, whatever the
    // background.
    int top = -1, bottom = -1;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (GetPixel(s.dc, x, y) == RGB(0, 0, 0)) {
          if (top < 0) top = y;
          bottom = y + 1;
        }
    report::line(key + ".ink_rows",
                 top < 0 ? "none" : report::num(top) + ".." + report::num(bottom));
    r = c.rect;
    const int calc = DrawTextA(s.dc, c.text, -1, &r, c.format | DT_CALCRECT);
    report::line(key + ".calc", report::num(calc) + " " + rect_text(r));
  }
  // How much DrawTextEx says it laid out when an ellipsis shortened a line.
  const struct {
    const char* key;
    const char* text;
    RECT rect;
    UINT format;
  } lengths[] = {
      {"end", "The quick brown fox", {8, 8, 80, 100}, DT_END_ELLIPSIS},
      {"word", "The quick brown fox", {8, 8, 80, 100}, DT_WORD_ELLIPSIS},
      {"path", "C:\\Program Files\\Zorvic\\palette.txt", {8, 8, 100, 100}, DT_PATH_ELLIPSIS},
      {"end_fits", "The quick", {8, 8, 200, 100}, DT_END_ELLIPSIS},
      {"end_below", "First\nSecond line\nThird", {8, 8, 120, 30}, DT_END_ELLIPSIS},
      {"end_wordbreak",
       "The quick brown fox jumps over",
       {8, 8, 80, 30},
       DT_END_ELLIPSIS | DT_WORDBREAK},
      {"end_modify", "The quick brown fox", {8, 8, 80, 100}, DT_END_ELLIPSIS | DT_MODIFYSTRING},
      {"end_calc", "The quick brown fox", {8, 8, 80, 100}, DT_END_ELLIPSIS | DT_CALCRECT},
      {"end_noclip", "First\nSecond line\nThird", {8, 8, 120, 30}, DT_END_ELLIPSIS | DT_NOCLIP},
  };
  for (const auto& c : lengths) {
    char buffer[64] = {};
    strcpy(buffer, c.text);
    RECT r = c.rect;
    DRAWTEXTPARAMS params = {sizeof(DRAWTEXTPARAMS), 0, 0, 0, 99};
    DrawTextExA(s.dc, buffer, -1, &r, c.format, &params);
    report::line(std::string("ellipsis_length.") + c.key,
                 report::num(static_cast<int>(params.uiLengthDrawn)));
  }
  SetBkMode(s.dc, TRANSPARENT);
  SelectObject(s.dc, old);
  DeleteObject(font);
}

// One DrawText call drawn in opaque mode and measured: its height, the
// cells' ink a line at a time, and the DT_CALCRECT rectangle.
void drawn(Surface& s, const std::string& key, const char* text, RECT rect, UINT format, int h) {
  s.clear(RGB(255, 255, 255));
  RECT r = rect;
  report::line(key + ".result", report::num(DrawTextA(s.dc, text, -1, &r, format)));
  report::line(key + ".cells", bands(s, rect.top, h));
  r = rect;
  const int calc = DrawTextA(s.dc, text, -1, &r, format | DT_CALCRECT);
  report::line(key + ".calc", report::num(calc) + " " + rect_text(r));
}

// The character extra in DrawText's layout: lines measured and broken,
// placed and shortened, with an extra and with a negative one.
void run_extra(Surface& s) {
  HFONT font =
      CreateFontA(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Liberation Sans");
  HGDIOBJ old = SelectObject(s.dc, font);
  SetBkMode(s.dc, OPAQUE);
  SetBkColor(s.dc, RGB(255, 0, 0));
  TEXTMETRICA tm = {};
  GetTextMetricsA(s.dc, &tm);
  const struct {
    const char* key;
    const char* text;
    RECT rect;
    UINT format;
  } cases[] = {
      {"single", "Hello", {8, 8, 200, 100}, DT_SINGLELINE},
      {"center", "Hello", {8, 8, 200, 100}, DT_SINGLELINE | DT_CENTER},
      {"right", "Hello", {8, 8, 200, 100}, DT_SINGLELINE | DT_RIGHT},
      {"wrap", "The quick brown fox jumps", {8, 8, 100, 200}, DT_WORDBREAK},
      {"wrap_edit", "Antidisestablishment is", {8, 8, 60, 200}, DT_WORDBREAK | DT_EDITCONTROL},
      {"end_ellipsis", "The quick brown fox", {8, 8, 80, 100}, DT_END_ELLIPSIS},
      {"tabs", "a\tb\tc", {8, 8, 200, 100}, DT_EXPANDTABS},
      {"prefix", "&File", {8, 8, 200, 100}, 0},
  };
  for (int extra : {3, -1}) {
    SetTextCharacterExtra(s.dc, extra);
    const std::string k = "extra." + report::num(extra) + ".";
    SIZE size = {};
    GetTextExtentPoint32A(s.dc, "Hello", 5, &size);
    report::line(k + "extent", report::num(size.cx) + "x" + report::num(size.cy));
    for (const auto& c : cases) drawn(s, k + c.key, c.text, c.rect, c.format, tm.tmHeight);
  }
  SetTextCharacterExtra(s.dc, 0);
  SetBkMode(s.dc, TRANSPARENT);
  SelectObject(s.dc, old);
  DeleteObject(font);
}

// DT_EDITCONTROL's average character width, as an edit control takes it:
// tabs expanded with it, in faces whose letters' mean advance and whose
// recorded average differ.
void run_edit_average(Surface& s) {
  const struct {
    const char* key;
    const char* face;
    int height;
    int width;
  } faces[] = {
      {"sans", "Liberation Sans", -16, 0},
      {"serif", "Liberation Serif", 20, 0},
      {"mono", "Liberation Mono", -13, 0},
      {"narrow", "Liberation Sans", -16, 4},
  };
  SetBkMode(s.dc, OPAQUE);
  SetBkColor(s.dc, RGB(255, 0, 0));
  for (const auto& f : faces) {
    HFONT font = CreateFontA(f.height, f.width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH, f.face);
    HGDIOBJ old = SelectObject(s.dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(s.dc, &tm);
    const std::string k = std::string("edit_average.") + f.key + ".";
    SIZE letters = {};
    GetTextExtentPoint32A(s.dc, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 52,
                          &letters);
    report::line(k + "widths", report::num(tm.tmAveCharWidth) + " " + report::num(letters.cx));
    const struct {
      const char* key;
      UINT format;
    } flags[] = {
        {"tabs", DT_EXPANDTABS},
        {"tabs_edit", DT_EXPANDTABS | DT_EDITCONTROL},
        {"tabstop_edit", DT_EXPANDTABS | DT_EDITCONTROL | DT_TABSTOP | (3 << 8)},
        {"single_edit", DT_EXPANDTABS | DT_EDITCONTROL | DT_SINGLELINE},
    };
    for (const auto& fl : flags)
      drawn(s, k + fl.key, "a\tb", {0, 8, 240, 100}, fl.format, tm.tmHeight);
    SelectObject(s.dc, old);
    DeleteObject(font);
  }
  SetBkMode(s.dc, TRANSPARENT);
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
  run_table(s);
  run_modify(s);
  run_gray(s);
  run_edges(s);
  run_extra(s);
  run_edit_average(s);
  DeleteObject(named);
  DeleteObject(styled);
  DeleteObject(font);
  return 0;
}
