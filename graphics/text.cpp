// Text output and measuring: the current text font, the drawing colour (set
// only when text output has not set it already), the text's box moved by the
// justification, into memory_dc then window_dc under the two-target rule;
// the extents of a text; text at the current position.
#include <cstdint>
#include <cstring>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

// The reset's justification, left and top: the point is the box's top-left
// corner, which is where TextOutA puts it under the contexts' TA_TOP|TA_LEFT.
constexpr int32_t justify_left = 0;
constexpr int32_t justify_top = 2;

// The extent of the text in the selected font, as memory_dc measures it:
// cx along the run, cy the cell height, in the text's own frame whatever
// its direction.  A null text measures as an empty one.
SIZE extent_of(const char* text) {
  SIZE extent = {0, 0};
  const char* s = text ? text : "";
  GetTextExtentPoint32A(graphics_state.memory_dc, s, static_cast<int>(std::strlen(s)), &extent);
  return extent;
}

// value + offset, kept inside the coordinate range.
int32_t moved(int32_t value, int64_t offset) {
  const int64_t v = static_cast<int64_t>(value) + offset;
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}

// Moves the point TextOutA is given so that the text's box lies against the
// point as the justification says.  Horizontal justification acts along the
// run and vertical across it.  Horizontal text's box is (x, y) to
// (x + cx, y + cy).  Text turned a quarter counter-clockwise runs up the
// screen from the point, the tops of its characters to the left: its box is
// (x, y - cx) to (x + cy, y), so its start is at the bottom and its cell's top
// at the left.  Centre moves by half the extent, rounded toward the start or
// the top, so centre and centre put the box's middle on the point either way.
void justify(int32_t& x, int32_t& y, SIZE extent, int32_t horizontal, int32_t vertical,
             int32_t direction) {
  const int64_t along = horizontal == 1 ? extent.cx / 2 : horizontal == 2 ? extent.cx : 0;
  const int64_t across = vertical == 1 ? extent.cy / 2 : vertical == 0 ? extent.cy : 0;
  if (direction == 0) {
    x = moved(x, -along);
    y = moved(y, -across);
  } else {
    y = moved(y, along);
    x = moved(x, -across);
  }
}

// draw_text_at's work.  Under the reset's justification the text goes to
// (x, y) as given and is measured only when `extent` asks for its extent;
// under any other it is measured once and the point moved.  `extent`, when
// given, receives the extent.
void output_text(int x, int y, const char* text, SIZE* extent) {
  graphics_record& g = graphics_state;
  select_text_font();
  if (g.draw_color != g.text_color_in_dc) {
    g.text_color_in_dc = g.draw_color;
    SetTextColor(g.window_dc, PALETTEINDEX(16 + g.text_color_in_dc));
    SetTextColor(g.memory_dc, PALETTEINDEX(16 + g.text_color_in_dc));
  }
  const int32_t horizontal = setting_in_range(g.text_horiz, 2, justify_left);
  const int32_t vertical = setting_in_range(g.text_vert, 2, justify_top);
  if (horizontal != justify_left || vertical != justify_top || extent) {
    const SIZE measured = extent_of(text);
    if (extent) *extent = measured;
    justify(x, y, measured, horizontal, vertical, setting_in_range(g.text_direction, 1, 0));
  }
  // A null text draws nothing (the platform refuses it) rather than crash.
  const int length = text ? static_cast<int>(std::strlen(text)) : 0;
  if (mirror_to_memory || g.active_page != g.visual_page) TextOutA(g.memory_dc, x, y, text, length);
  if (g.active_page == g.visual_page) TextOutA(g.window_dc, x, y, text, length);
}

}  // namespace

void draw_text_at(int x, int y, const char* text) {
  output_text(x, y, text, nullptr);
}

int text_width(const char* text) {
  if (!require_open()) return 0;
  if (!text) {
    reject_argument();
    return 0;
  }
  select_text_font();
  return extent_of(text).cx;
}

int text_height(const char* text) {
  if (!require_open()) return 0;
  if (!text) {
    reject_argument();
    return 0;
  }
  select_text_font();
  return extent_of(text).cy;
}

void draw_text(const char* text) {
  graphics_record& g = graphics_state;
  if (!require_open()) return;
  if (!text) {
    reject_argument();
    return;
  }
  POINT at = {0, 0};
  GetCurrentPositionEx(g.memory_dc, &at);
  const bool moves = setting_in_range(g.text_horiz, 2, justify_left) == justify_left &&
                     setting_in_range(g.text_direction, 1, 0) == 0;
  SIZE extent = {0, 0};
  output_text(at.x, at.y, text, moves ? &extent : nullptr);
  if (!moves) return;
  const int32_t x = moved(at.x, extent.cx);
  set_in_both([&](HDC dc) { MoveToEx(dc, x, at.y, nullptr); });
}
