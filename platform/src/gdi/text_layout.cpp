// DrawText's layout: prefixes resolved into underlined characters, the text
// cut into lines at line breaks and between words, every line measured with
// the font's advances and tab stops, placed in the rectangle and drawn
// through TextOut's path (gdi::draw_text), confined to the rectangle.
#include "gdi/text_layout.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "gdi/text_draw.h"
#include "text/font_object.h"

namespace zorvic::gdi {
namespace {

constexpr unsigned char kTab = '\t';

// A character to draw and whether a prefix underlines it.
struct Cell {
  unsigned char ch;
  bool underline;
  int source;  // where in the text the character (or its prefix) begins
};

// One line: cells [begin, end), drawn and measured alike.
struct Line {
  size_t begin, end;
  bool ellipsis = false;  // "..." follows the cells (DT_END_ELLIPSIS)
};

// The characters after prefix processing: "&&" is "&", "&x" an underlined
// x; a lone "&" at the very end stays, as Win32 draws it.
std::vector<Cell> cells_of(const char* text, int length, UINT format) {
  std::vector<Cell> cells;
  cells.reserve(static_cast<size_t>(length));
  const bool prefixes = !(format & DT_NOPREFIX);
  const bool hide = format & DT_HIDEPREFIX;
  bool underline_next = false;
  int start = 0;  // where the next character's source begins
  for (int i = 0; i < length; ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    if (prefixes && ch == '&' && i + 1 < length) {
      if (text[i + 1] == '&') {
        cells.push_back({'&', underline_next, start});
        underline_next = false;
        ++i;
        start = i + 1;
      } else {
        underline_next = !hide;
      }
      continue;
    }
    cells.push_back({ch, underline_next, start});
    underline_next = false;
    start = i + 1;
  }
  return cells;
}

class Measure {
 public:
  Measure(text::SizedFont& font, const std::vector<Cell>& cells, bool expand_tabs, int tab_width)
      : font_(font), cells_(cells), expand_tabs_(expand_tabs), tab_width_(tab_width) {}

  // The advance of cell i with the pen `pos` pixels from the line's start.
  long long advance(size_t i, long long pos) const {
    if (expand_tabs_ && cells_[i].ch == kTab) return (pos / tab_width_ + 1) * tab_width_ - pos;
    return font_.advance(cells_[i].ch);
  }
  long long width(size_t begin, size_t end) const {
    long long pos = 0;
    for (size_t i = begin; i < end; ++i) pos += advance(i, pos);
    return pos;
  }

 private:
  text::SizedFont& font_;
  const std::vector<Cell>& cells_;
  bool expand_tabs_;
  long long tab_width_;
};

bool is_break(unsigned char ch) {
  return ch == '\r' || ch == '\n';
}

// Lines of [begin, end) broken between words to fit `max_width`.  A line
// takes the characters that fit; where that cuts a word, it ends at the
// space before the word (the space a left-aligned line keeps when it fits,
// the break otherwise), and where it ends inside a run of spaces, the
// space that did not fit is the break.  A word wider than the line stays
// whole, on a line of its own up to the space after it.
void wrap(const Measure& m, const std::vector<Cell>& cells, size_t begin, size_t end,
          long long max_width, bool left_aligned, std::vector<Line>& lines) {
  size_t s = begin;
  while (true) {
    long long pos = 0;
    size_t i = s;
    while (i < end) {
      long long a = m.advance(i, pos);
      if (pos + a > max_width && i > s) break;
      pos += a;
      ++i;
    }
    if (i >= end) {
      lines.push_back({s, end});
      return;
    }
    // i > s: the first character that did not fit.
    if (cells[i].ch == ' ' && cells[i - 1].ch == ' ') {
      lines.push_back({s, i});
      s = i + 1;
    } else {
      size_t j = i;
      while (j > s && cells[j - 1].ch != ' ') --j;
      if (j > s) {  // the space at j - 1 ends the line
        const bool keep_space = left_aligned && m.width(s, j) <= max_width;
        lines.push_back({s, keep_space ? j : j - 1});
        s = j;
      } else {  // one word wider than the line: up to the space after it
        size_t k = i;
        while (k < end && cells[k].ch != ' ') ++k;
        lines.push_back({s, k});
        s = k + 1;
      }
    }
    if (s >= end) return;
  }
}

// One piece of output: a run of cells at (x, y) through TextOut's path, or
// a prefix's underline from `from` to `to` along the baseline of a run
// drawn at (x, y).
struct Piece {
  int x, y;
  std::string run;  // empty: an underline
  int from = 0, to = 0;
};

// The pieces of a line whose first cell is at (x, y): runs between tabs,
// then the prefixes' underlines, last so that an opaque run's background
// does not cover them.
void line_pieces(const Measure& m, const std::vector<Cell>& cells, const Line& line, int x, int y,
                 bool expand_tabs, bool underlines_only, std::vector<Piece>& out) {
  std::string run;
  long long pos = 0, run_start = 0;
  auto flush = [&] {
    if (!run.empty() && !underlines_only)
      out.push_back({static_cast<int>(x + run_start), y, std::move(run)});
    run.clear();
  };
  for (size_t i = line.begin; i < line.end; ++i) {
    long long a = m.advance(i, pos);
    if (expand_tabs && cells[i].ch == kTab) {
      flush();
      run_start = pos + a;
    } else {
      if (run.empty()) run_start = pos;
      run += static_cast<char>(cells[i].ch);
    }
    pos += a;
  }
  flush();
  if (line.ellipsis && !underlines_only) out.push_back({static_cast<int>(x + pos), y, "..."});
  pos = 0;
  for (size_t i = line.begin; i < line.end; ++i) {
    long long a = m.advance(i, pos);
    if (cells[i].underline)
      out.push_back({x, y, std::string(), static_cast<int>(pos), static_cast<int>(pos + a)});
    pos += a;
  }
}

}  // namespace

bool text_metrics(DeviceContext& dc, TEXTMETRICA* tm) {
  text::SizedFont* font = glyph_source(dc);
  text::FontObject* object = text::font_or_system(dc.font);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());
  if (!font || !object) return false;
  const LOGFONTA& lf = object->logfont;
  *tm = TEXTMETRICA{};
  tm->tmHeight = font->height();
  tm->tmAscent = font->ascent();
  tm->tmDescent = font->descent();
  tm->tmInternalLeading = std::max(0, font->height() - font->em_pixels());
  tm->tmExternalLeading = font->external_leading();
  tm->tmAveCharWidth = font->avg_width();
  tm->tmMaxCharWidth = font->max_advance();
  tm->tmWeight = lf.lfWeight > 0 ? std::min<LONG>(lf.lfWeight, 1000) : FW_NORMAL;
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  // The faces are scalable and hold the code page from the space up; the
  // character before the space stands for the default character.
  tm->tmFirstChar = 0x1E;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = lf.lfItalic ? 0xFF : 0;
  tm->tmUnderlined = lf.lfUnderline ? 0xFF : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
  int family = lf.lfPitchAndFamily & 0xF0;
  if (family == FF_DONTCARE) family = font->fixed_pitch() ? FF_MODERN : FF_SWISS;
  // TMPF_FIXED_PITCH set means a variable pitch.
  tm->tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR |
                                           (font->fixed_pitch() ? 0 : TMPF_FIXED_PITCH));
  tm->tmCharSet = ANSI_CHARSET;
  return true;
}

int draw_formatted_text(DeviceContext& dc, const char* text, int length, RECT* rect,
                        const TextLayout& layout) {
  text::SizedFont* font = glyph_source(dc);
  // Measured under the font lock, drawn after it is let go: drawing finds
  // the glyph source again, which may take the handle lock, and that is
  // never taken under the font lock.
  std::unique_lock<std::recursive_mutex> guard(text::font_lock());
  if (!font) return 0;
  std::vector<Piece> pieces;
  UINT format = layout.format;
  int tab_chars = layout.tab_chars;
  if (format & DT_TABSTOP) {  // the count takes the place of the flags in bits 8-15
    tab_chars = (format >> 8) & 0xFF;
    format &= ~0xFF00u;
  }
  if (tab_chars <= 0) tab_chars = 8;
  const bool calc = format & DT_CALCRECT;
  const bool single = format & DT_SINGLELINE;
  const bool expand_tabs = format & DT_EXPANDTABS;
  const int tab_width = std::max(1, tab_chars * font->avg_width());
  const int line_height =
      font->height() + ((format & DT_EXTERNALLEADING) ? font->external_leading() : 0);

  RECT box = *rect;
  box.left += layout.left_margin;
  box.right -= layout.right_margin;
  const long long box_width = static_cast<long long>(box.right) - box.left;

  if (length == 0) {  // an empty string: one empty line, an empty extent
    if (calc) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return line_height;
  }

  if (layout.processed) *layout.processed = length;
  const std::vector<Cell> cells = cells_of(text, length, format);
  const Measure measure(*font, cells, expand_tabs, tab_width);

  // The lines: hard lines at the breaks, each wrapped when asked.
  std::vector<Line> lines;
  const bool wraps = (format & DT_WORDBREAK) && !single && box_width >= 0;
  size_t s = 0;
  const size_t n = cells.size();
  do {
    size_t e = s;
    if (!single)
      while (e < n && !is_break(cells[e].ch)) ++e;
    else
      e = n;
    if (wraps)
      wrap(measure, cells, s, e, box_width, !(format & (DT_CENTER | DT_RIGHT)), lines);
    else
      lines.push_back({s, e});
    s = e;
    if (s < n) {  // one break: "\r\n" and "\n\r" are one, as "\r" and "\n" are
      unsigned char first = cells[s].ch;
      ++s;
      if (s < n && is_break(cells[s].ch) && cells[s].ch != first) ++s;
    }
  } while (s < n);

  long long y = box.top;
  if (single && (format & DT_BOTTOM))
    y = static_cast<long long>(box.bottom) - line_height;
  else if (single && (format & DT_VCENTER))
    y = box.top + (static_cast<long long>(box.bottom) - box.top - line_height + 1) / 2;
  const RECT clip = *rect;
  const RECT* limit = (format & DT_NOCLIP) ? nullptr : &clip;
  long long widest = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    Line& line = lines[li];
    // Lines wholly below the rectangle are not laid out when drawing.
    if (li > 0 && !calc && limit && y > clip.bottom) {
      if (layout.processed && line.begin < cells.size())
        *layout.processed = cells[line.begin].source;
      break;
    }
    long long width = measure.width(line.begin, line.end);
    if ((format & DT_END_ELLIPSIS) && width > box_width) {
      // As much of the line as fits with "..." after it.
      const long long dots = 3LL * font->advance('.');
      line.ellipsis = true;
      long long pos = 0;
      size_t end = line.begin;
      while (end < line.end) {
        const long long a = measure.advance(end, pos);
        if (pos + a + dots > box_width) break;
        pos += a;
        ++end;
      }
      line.end = end;
      width = pos + dots;
      widest = std::max(widest, box_width);  // the line fills the rectangle
    }
    widest = std::max(widest, width);
    if (!calc) {
      long long x = box.left;
      if (format & DT_CENTER)
        x = box.left + (box_width - width) / 2;
      else if (format & DT_RIGHT)
        x = box.right - width;
      if (x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX)
        line_pieces(measure, cells, line, static_cast<int>(x), static_cast<int>(y), expand_tabs,
                    format & DT_PREFIXONLY, pieces);
    }
    y += line_height;
  }
  const long long height = y - rect->top;
  if (calc) {
    rect->right = static_cast<LONG>(std::min<long long>(
        static_cast<long long>(rect->left) + layout.left_margin + widest + layout.right_margin,
        INT_MAX));
    rect->bottom = static_cast<LONG>(std::min<long long>(y, INT_MAX));
  }
  guard.unlock();
  for (const Piece& p : pieces) {
    if (!p.run.empty())
      draw_text(dc, p.x, p.y, p.run.data(), static_cast<int>(p.run.size()), limit);
    else
      draw_text_bar(dc, p.x, p.y, p.from, p.to, limit);
  }
  return static_cast<int>(std::clamp<long long>(height, INT_MIN, INT_MAX));
}

}  // namespace zorvic::gdi
