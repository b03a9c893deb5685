// DrawText's layout: prefixes resolved into underlined characters, the text
// cut into lines at line breaks and between words, every line measured with
// the font's advances and tab stops, shortened by ellipses, placed in the
// rectangle and drawn through TextOut's path (gdi::draw_text), confined to
// the rectangle.  And GrayString's greying through a memory bitmap.
#include "gdi/text_layout.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "core/relay.h"
#include "gdi/attributes.h"
#include "gdi/bitmaps.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "gdi/region.h"
#include "gdi/text_draw.h"
#include "gdi/text_metrics.h"
#include "raster/format.h"
#include "text/font_metrics.h"
#include "text/font_object.h"

namespace zorvic::gdi {
namespace {

constexpr unsigned char kTab = '\t';
constexpr int kDot = -1;  // an item of an ellipsis: one '.'

// A character to draw and whether a prefix underlines it.
struct Cell {
  unsigned char ch;
  bool underline;
  int source;  // where in the text the character (or its prefix) begins
  int at;      // where in the text the character itself is
};

// One line: cells [begin, end) as the text gives them.
struct Line {
  size_t begin, end;
};

// A line as it is shown: its cells by index, with kDot for each dot an
// ellipsis puts among them.
using Items = std::vector<int>;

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
        cells.push_back({'&', underline_next, start, i});
        underline_next = false;
        ++i;
        start = i + 1;
      } else {
        underline_next = !hide;
      }
      continue;
    }
    cells.push_back({ch, underline_next, start, i});
    underline_next = false;
    start = i + 1;
  }
  return cells;
}

// How far the pen is along a line: `pos` from the line's start in the
// units of the layout; under a mapping also where the text since the last
// tab started, the font's pixels since then and the character extra since
// then.
struct Pen {
  long long pos = 0;
  long long start = 0;
  long long pixels = 0;
  long long extra = 0;
};

// The advances of a line's items, each with the context's character extra
// as output lays it.  With the identity mapping they are the font's
// advances in pixels.  Under a mapping the line is measured in logical
// units as the program measures it: the text since the last tab is its
// pixels through the inverse scale, rounded once (GetTextExtentPoint32 of
// that much), plus the extra of each of its characters, from where it
// started; a tab moves to the next multiple of the tab width from the
// line's start.
class Measure {
 public:
  Measure(const DeviceContext& dc, text::SizedFont& font, const std::vector<Cell>& cells,
          bool expand_tabs, int tab_width)
      : dc_(dc),
        mapped_(!dc.mapping.identity),
        font_(font),
        cells_(cells),
        expand_tabs_(expand_tabs),
        tab_width_(tab_width),
        dot_(font.advance('.')),
        extra_(dc.char_extra) {}

  // The pen past item i (a cell or a dot).
  void step(Pen& pen, int i) const {
    const unsigned char ch = i == kDot ? '.' : cells_[static_cast<size_t>(i)].ch;
    if (expand_tabs_ && i != kDot && ch == kTab) {
      pen.pos = (pen.pos / tab_width_ + 1) * tab_width_;
      pen.start = pen.pos;
      pen.pixels = 0;
      pen.extra = 0;
      return;
    }
    const long long a = i == kDot ? dot_ : font_.advance(ch);
    if (!mapped_) {
      pen.pos += a + extra_;
      return;
    }
    pen.pixels += a;
    pen.extra += extra_;
    pen.pos = pen.start +
              length_to_logical_x(dc_, static_cast<int>(std::min<long long>(pen.pixels, INT_MAX))) +
              pen.extra;
  }
  Pen after(Pen pen, int i) const {
    step(pen, i);
    return pen;
  }
  // Where the pen would be past an ellipsis.
  long long with_dots(Pen pen) const {
    for (int k = 0; k < 3; ++k) step(pen, kDot);
    return pen.pos;
  }
  long long width(size_t begin, size_t end) const {
    Pen pen;
    for (size_t i = begin; i < end; ++i) step(pen, static_cast<int>(i));
    return pen.pos;
  }
  long long width(const Items& items) const {
    Pen pen;
    for (int i : items) step(pen, i);
    return pen.pos;
  }

 private:
  const DeviceContext& dc_;
  bool mapped_;
  text::SizedFont& font_;
  const std::vector<Cell>& cells_;
  bool expand_tabs_;
  long long tab_width_;
  long long dot_;
  long long extra_;
};

bool is_break(unsigned char ch) {
  return ch == '\r' || ch == '\n';
}
bool is_space(unsigned char ch) {
  return ch == ' ' || ch == kTab;
}
bool is_digit(unsigned char ch) {
  return ch >= '0' && ch <= '9';
}

// Whether a line may break between cells k - 1 and k, neither of them
// white space: after a hyphen or a slash not followed by a digit, after
// '!', '?', '|' and '}', and before a backslash, '$', '%' or '+' that no
// digit precedes.
bool breaks_between(const std::vector<Cell>& cells, size_t k) {
  const unsigned char before = cells[k - 1].ch, after = cells[k].ch;
  if (is_space(before) || is_space(after)) return false;
  switch (before) {
    case '-':
    case '/':
      if (!is_digit(after)) return true;
      break;
    case '!':
    case '?':
    case '|':
    case '}':
      return true;
    default:
      break;
  }
  switch (after) {
    case '\\':
    case '$':
    case '%':
    case '+':
      return !is_digit(before);
    default:
      return false;
  }
}

// Lines of [begin, end) broken to fit `max_width`.  A line takes the
// characters that fit; where that cuts a word, it ends at the last place a
// line may break: after the white space before the word (a tab, or the
// space of a left-aligned line, kept where it fits; the break otherwise) or, later,
// between the word's characters (see breaks_between); where it ends inside
// a run of white space, the space that did not fit is the break.  A word
// wider than the line with nowhere to break stays whole, on a line of its
// own up to the white space after it, unless `split_words` (an edit
// control's way): then it breaks before its first character that does not
// fit.
void wrap(const Measure& m, const std::vector<Cell>& cells, size_t begin, size_t end,
          long long max_width, bool left_aligned, bool split_words, std::vector<Line>& lines) {
  size_t s = begin;
  while (true) {
    Pen pen;
    size_t i = s;
    while (i < end) {
      const Pen next = m.after(pen, static_cast<int>(i));
      if (next.pos > max_width && i > s) break;
      pen = next;
      ++i;
    }
    if (i >= end) {
      lines.push_back({s, end});
      return;
    }
    // i > s: the first character that did not fit.
    if (is_space(cells[i].ch) && is_space(cells[i - 1].ch)) {
      lines.push_back({s, i});
      s = i + 1;
    } else {
      size_t j = i;  // just after the last white space
      while (j > s && !is_space(cells[j - 1].ch)) --j;
      size_t p = i;  // the last break between other characters
      while (p > j && p > s && !breaks_between(cells, p)) --p;
      if (p > j && p > s) {
        lines.push_back({s, p});
        s = p;
      } else if (j > s) {  // the white space at j - 1 ends the line
        const bool keep_space =
            (left_aligned || cells[j - 1].ch == kTab) && m.width(s, j) <= max_width;
        lines.push_back({s, keep_space ? j : j - 1});
        s = j;
      } else if (split_words) {  // one word wider than the line, cut where it passes
        lines.push_back({s, i});
        s = i;
      } else {  // one word wider than the line: up to the white space after it
        size_t k = i;
        while (k < end && !is_space(cells[k].ch)) ++k;
        lines.push_back({s, k});
        s = k + 1;
      }
    }
    if (s >= end) return;
  }
}

// The most of `items` that fits `room` with an ellipsis after it, and the
// ellipsis.  With tabs expanded only the text after the line's last tab is
// shortened, in the room left after that tab; when none is left, the line
// stays whole.  Returns where the shortened text begins among the items
// (what DT_MODIFYSTRING writes back), or npos when nothing was shortened.
size_t end_ellipsis(const Measure& m, const std::vector<Cell>& cells, bool expand_tabs,
                    Items& items, long long room) {
  size_t first = 0;
  Pen pen, start;
  if (expand_tabs) {
    for (size_t k = 0; k < items.size(); ++k) {
      m.step(pen, items[k]);
      if (items[k] != kDot && cells[static_cast<size_t>(items[k])].ch == kTab) {
        first = k + 1;
        start = pen;
      }
    }
    if (first > 0 && start.pos >= room) return std::string::npos;
  }
  pen = start;
  size_t keep = first;
  for (size_t k = first; k < items.size(); ++k) {
    m.step(pen, items[k]);
    if (m.with_dots(pen) > room) break;
    keep = k + 1;
  }
  items.resize(keep);
  items.insert(items.end(), 3, kDot);
  return first;
}

// A path shortened in its middle: the part from the last backslash on
// (the whole line when it has none) kept after an ellipsis, and before
// them the most of the rest that fits `room`.
void path_ellipsis(const Measure& m, const std::vector<Cell>& cells, Items& items, long long room) {
  size_t slash = 0;
  for (size_t k = items.size(); k-- > 0;)
    if (items[k] != kDot && cells[static_cast<size_t>(items[k])].ch == '\\') {
      slash = k;
      break;
    }
  Items tail(3, kDot);
  tail.insert(tail.end(), items.begin() + static_cast<long>(slash), items.end());
  Items shown;
  for (size_t keep = slash + 1; keep-- > 0;) {
    shown.assign(items.begin(), items.begin() + static_cast<long>(keep));
    shown.insert(shown.end(), tail.begin(), tail.end());
    if (keep == 0 || m.width(shown) <= room) break;
  }
  items = std::move(shown);
}

// One piece of output: a run of cells at (x, y) through TextOut's path, or
// a prefix's underline from `from` to `to` along the baseline of a run
// drawn at (x, y).
struct Piece {
  int x, y;
  std::string run;  // empty: an underline
  int from = 0, to = 0;
};

// The pieces of a line whose first item is at (x, y): runs between tabs,
// then the prefixes' underlines, last so that an opaque run's background
// does not cover them.
void line_pieces(const Measure& m, const std::vector<Cell>& cells, const Items& items, int x, int y,
                 bool expand_tabs, bool underlines_only, std::vector<Piece>& out) {
  std::string run;
  long long run_start = 0;
  Pen pen;
  auto flush = [&] {
    if (!run.empty() && !underlines_only)
      out.push_back({static_cast<int>(x + run_start), y, std::move(run)});
    run.clear();
  };
  for (int i : items) {
    const long long before = pen.pos;
    m.step(pen, i);
    const unsigned char ch = i == kDot ? '.' : cells[static_cast<size_t>(i)].ch;
    if (expand_tabs && i != kDot && ch == kTab) {
      flush();
      run_start = pen.pos;
    } else {
      if (run.empty()) run_start = before;
      run += static_cast<char>(ch);
    }
  }
  flush();
  pen = Pen{};
  for (int i : items) {
    const long long before = pen.pos;
    m.step(pen, i);
    if (i != kDot && cells[static_cast<size_t>(i)].underline)
      out.push_back({x, y, std::string(), static_cast<int>(before), static_cast<int>(pen.pos)});
  }
}

}  // namespace

bool text_metrics(DeviceContext& dc, TEXTMETRICA* tm) {
  TEXTMETRICW wide;
  if (!font_metrics(dc, &wide)) return false;
  text::narrow_metrics(wide, tm);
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
  // Under a mapping the layout is in logical units: the rectangle, the
  // margins, the font's metrics as GetTextMetrics gives them, and lines
  // stacked down the page (toward lower y when y goes up).
  const bool mapped = !dc.mapping.identity;
  const int avg_width = mapped ? length_to_logical_x(dc, font->avg_width()) : font->avg_width();
  const int tab_width = std::max(1, tab_chars * avg_width);
  int line_height = font->height() + ((format & DT_EXTERNALLEADING) ? font->external_leading() : 0);
  if (mapped) {
    line_height =
        length_to_logical_y(dc, font->height()) +
        ((format & DT_EXTERNALLEADING) ? length_to_logical_y(dc, font->external_leading()) : 0);
  }
  // The step from one line to the next along y, and which way is down.
  const int down = mapped && dc.mapping.to_device.m22 < 0 ? -1 : 1;
  const long long line_step = static_cast<long long>(down) * line_height;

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
  const Measure measure(dc, *font, cells, expand_tabs, tab_width);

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
      wrap(measure, cells, s, e, box_width, !(format & (DT_CENTER | DT_RIGHT)),
           format & DT_EDITCONTROL, lines);
    else
      lines.push_back({s, e});
    s = e;
    if (s < n) {  // one break: "\r\n" and "\n\r" are one, as "\r" and "\n" are
      unsigned char first = cells[s].ch;
      ++s;
      if (s < n && is_break(cells[s].ch) && cells[s].ch != first) ++s;
    }
  } while (s < n);

  // A single line is placed by DT_BOTTOM and DT_VCENTER by the unsigned
  // line height, whichever way y goes: where y goes up, a line at the
  // bottom starts below the rectangle, and a centred one half its height
  // further down than where y goes down.
  long long y = box.top;
  if (single && (format & DT_BOTTOM))
    y = static_cast<long long>(box.bottom) - line_height;
  else if (single && (format & DT_VCENTER))
    y = box.top + (static_cast<long long>(box.bottom) - box.top - line_height + 1) / 2;
  const RECT clip = *rect;
  const RECT* limit = (format & DT_NOCLIP) ? nullptr : &clip;
  // Lines wholly below the rectangle are not laid out when drawing; with
  // DT_EDITCONTROL, nor is one partly below it (but for the first).
  const long long last_top = (format & DT_EDITCONTROL)
                                 ? static_cast<long long>(clip.bottom) - line_step
                                 : static_cast<long long>(clip.bottom);
  const auto laid_out = [&](size_t li, long long top) {
    return li == 0 || calc || !limit || (top - last_top) * down <= 0;
  };
  long long widest = 0;
  Items items;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    if (!laid_out(li, y)) {
      if (layout.processed && line.begin < cells.size())
        *layout.processed = cells[line.begin].source;
      break;
    }
    items.clear();
    for (size_t i = line.begin; i < line.end; ++i) items.push_back(static_cast<int>(i));
    long long width = measure.width(items);
    // Ellipses: a path shortened in its middle and any word cut short
    // wherever a line does not fit; the end of the text cut short where it
    // does not, and the last line laid out ended with one when more text
    // follows below the rectangle.
    const bool last = li + 1 == lines.size();
    const bool more_below = !last && !laid_out(li + 1, y + line_step);
    bool shortened = false;
    size_t shown_from = 0;  // the first item DT_MODIFYSTRING writes back
    const auto cut_end = [&] {
      const size_t from = end_ellipsis(measure, cells, expand_tabs, items, box_width);
      if (from == std::string::npos) return;
      shown_from = from;
      shortened = true;
    };
    if ((format & DT_PATH_ELLIPSIS) && width > box_width) {
      path_ellipsis(measure, cells, items, box_width);
      shortened = true;
    }
    if ((format & DT_WORD_ELLIPSIS) && measure.width(items) > box_width) cut_end();
    if ((format & DT_END_ELLIPSIS) && ((last && measure.width(items) > box_width) || more_below))
      cut_end();
    if (shortened && layout.shown) {
      layout.shown->clear();
      for (size_t k = shown_from; k < items.size(); ++k) {
        const int i = items[k];
        layout.shown->push_back(i == kDot ? -1 : cells[static_cast<size_t>(i)].at);
      }
    }
    width = measure.width(items);
    widest = std::max(widest, width);
    if (!calc) {
      long long x = box.left;
      if (format & DT_CENTER)
        x = box.left + (box_width - width) / 2;
      else if (format & DT_RIGHT)
        x = box.right - width;
      if (x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX)
        line_pieces(measure, cells, items, static_cast<int>(x), static_cast<int>(y), expand_tabs,
                    format & DT_PREFIXONLY, pieces);
    }
    y += line_step;
  }
  const long long height = y - rect->top;
  if (calc) {
    rect->right = static_cast<LONG>(std::min<long long>(
        static_cast<long long>(rect->left) + layout.left_margin + widest + layout.right_margin,
        INT_MAX));
    rect->bottom = static_cast<LONG>(std::min<long long>(y, INT_MAX));
  }
  guard.unlock();
  // Under a mapping each piece goes to pixels on its own: its corner, the
  // underline's ends along the baseline, the rectangle that confines them.
  RECT device_clip = clip;
  if (mapped) {
    const RECT d = rect_to_device(dc.mapping, clip);
    device_clip = RECT{std::min(d.left, d.right), std::min(d.top, d.bottom),
                       std::max(d.left, d.right), std::max(d.top, d.bottom)};
    limit = limit ? &device_clip : nullptr;
  }
  // A prefix's underline may take the row just below the rectangle too, as
  // Win32 draws it.
  RECT bar_clip = device_clip;
  if (bar_clip.bottom < INT_MAX) ++bar_clip.bottom;
  const RECT* bar_limit = limit ? &bar_clip : nullptr;
  for (const Piece& p : pieces) {
    const POINT at = mapped ? to_device(dc.mapping, p.x, p.y) : POINT{p.x, p.y};
    if (!p.run.empty()) {
      draw_text(dc, at.x, at.y, p.run.data(), static_cast<int>(p.run.size()), limit);
    } else if (mapped) {
      draw_text_bar(dc, at.x, at.y, text_length_to_device(dc, p.from, true),
                    text_length_to_device(dc, p.to, true), bar_limit);
    } else {
      draw_text_bar(dc, p.x, p.y, p.from, p.to, bar_limit);
    }
  }
  return static_cast<int>(std::clamp<long long>(height, INT_MIN, INT_MAX));
}

bool gray_string(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count,
                 const char* cells, int cell_count, int x, int y, int width, int height) {
  DeviceContext* dc = get_dc(hdc);
  if (!dc) return false;
  if (width == 0 || height == 0) {  // the text's extent
    SIZE size{};
    if (!cells || !text_extent(*dc, cells, cell_count, &size)) return false;
    if (width == 0) width = size.cx;
    if (height == 0) height = size.cy;
  }
  if (width <= 0 || height <= 0 || !bitmap_size_ok(width, height)) return false;
  HDC mem = create_memory_dc();
  if (!mem) return false;
  const HBITMAP bitmap = make_bitmap(width, height, raster::monochrome_format);
  bool drawn = false;
  Region marked;
  if (bitmap) {
    // A monochrome bitmap cleared to black, drawn on in white in the
    // context's font.
    DeviceContext* m = get_dc(mem);
    select_object(*m, bitmap);
    select_object(*m, current_object(*dc, OBJ_FONT));
    set_text_color(*m, RGB(255, 255, 255));
    set_bk_color(*m, RGB(0, 0, 0));
    set_bk_mode(*m, OPAQUE);
    if (output) {
      drawn = relay::callback(
          "OutputProc", [&] { return output(mem, data, count) != FALSE; }, mem, relay::Opaque{data},
          count);
    } else {
      SurfaceUse use(*m);
      if (cell_count > 0) draw_text(*m, 0, 0, cells, cell_count);
      drawn = true;
    }
    // Every other pixel drawn, in a checkerboard from the box's corner;
    // all of them when a function asked to draw the whole string failed.
    const bool greyed = drawn || count != -1;
    m = get_dc(mem);
    if (m && m->surface && m->surface->pixels) {
      SurfaceRead read(*m);
      const Surface& surface = *m->surface;
      std::vector<RegionSpan> spans;
      for (int row = 0; row < std::min(height, surface.height); ++row) {
        const uint32_t* pixels = surface.row(row);
        for (int col = 0; col < std::min(width, surface.width); ++col) {
          if (!(pixels[col] & 0xFFFFFF) || (greyed && ((row + col) & 1))) continue;
          if (!spans.empty() && spans.back().y == row && spans.back().x1 == col)
            ++spans.back().x1;
          else
            spans.push_back({row, col, col + 1});
        }
      }
      marked = region_from_spans(spans.data(), spans.size());
      offset(marked, x, y);
    }
  }
  delete_memory_dc(mem);
  if (bitmap) delete_object(bitmap);
  dc = get_dc(hdc);  // the output function may have done anything
  if (dc && !marked.empty()) {
    // No brush: the one the context holds.
    if (!brush) brush = static_cast<HBRUSH>(current_object(*dc, OBJ_BRUSH));
    SurfaceUse use(*dc);
    fill_region(hdc, marked, brush);
  }
  return drawn;
}

}  // namespace zorvic::gdi
