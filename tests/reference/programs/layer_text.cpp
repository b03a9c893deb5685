// The graphics layer's text on both systems: the face each of the eleven
// fonts gets, the extents of a string in every font at several sizes and in
// both directions, the user factors of size 0, the box of text under every
// justification in both directions, and the position text at the current
// position moves to.  Boxes are read back from the page surface.
#include <windows.h>

#include <string>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"
#include "report.h"

namespace {

const char sample[] = "Zorvic Wg 42";

std::string extent_text(const char* text) {
  return report::num(text_width(text)) + " " + report::num(text_height(text));
}

void clear_page() {
  PatBlt(graphics_state.memory_dc, 0, 0, 640, 480, BLACKNESS);
}

// The box of the pixels that are not black, as "left,top,right,bottom"
// (right and bottom excluded), or "none".
std::string drawn_box() {
  int left = 640, top = 480, right = -1, bottom = -1;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (GetPixel(graphics_state.memory_dc, x, y) == RGB(0, 0, 0)) continue;
      if (x < left) left = x;
      if (y < top) top = y;
      if (x + 1 > right) right = x + 1;
      if (y + 1 > bottom) bottom = y + 1;
    }
  if (right < 0) return "none";
  return report::num(left) + "," + report::num(top) + "," + report::num(right) + "," +
         report::num(bottom);
}

// The box's corner less the corner of the reset's justification's box: how
// far the justification moved the text.
std::string moved_by(const std::string& box, const std::string& base) {
  int l1 = 0, t1 = 0, l0 = 0, t0 = 0;
  if (sscanf(box.c_str(), "%d,%d", &l1, &t1) != 2 || sscanf(base.c_str(), "%d,%d", &l0, &t0) != 2)
    return "none";
  return report::num(l1 - l0) + "," + report::num(t1 - t0);
}

void faces_and_extents() {
  const int sizes[] = {1, 2, 4, 7, 10};
  for (int font = 0; font < 11; ++font) {
    const std::string f = report::num(font);
    set_text_settings(font, 0, 4);
    text_width(sample);  // selects the font
    char face[LF_FACESIZE] = {};
    GetTextFaceA(graphics_state.memory_dc, LF_FACESIZE, face);
    report::line("face." + f, face);
    for (int size : sizes) {
      set_text_settings(font, 0, size);
      report::line("extent." + f + "." + report::num(size), extent_text(sample));
    }
    set_text_settings(font, 1, 4);
    report::line("extent_turned." + f + ".4", extent_text(sample));
  }
  set_text_settings(4, 0, 4);
  report::line("extent.empty", extent_text(""));
  report::line("extent.space", extent_text(" "));
}

void user_factors() {
  struct Case {
    const char* key;
    int font, mult_x, div_x, mult_y, div_y;
  };
  const Case cases[] = {
      {"one", 1, 1, 1, 1, 1},  {"double", 4, 2, 1, 2, 1}, {"wide", 8, 3, 1, 1, 1},
      {"tall", 9, 1, 1, 5, 2}, {"small", 0, 1, 2, 1, 2},  {"thirds", 6, 2, 3, 4, 3},
  };
  for (const Case& c : cases) {
    set_text_settings(c.font, 0, 1);
    set_user_char_size(c.mult_x, c.div_x, c.mult_y, c.div_y);
    report::line(std::string("user.") + c.key, extent_text(sample));
  }
  set_text_settings(0, 0, 1);
}

// The background colour of text cells, in both contexts.
void cell_color(int color) {
  SetBkColor(graphics_state.window_dc, PALETTEINDEX(16 + color));
  SetBkColor(graphics_state.memory_dc, PALETTEINDEX(16 + color));
}

// Fonts whose faces and extents agree on both systems, so that the boxes
// show the justification alone.  Horizontal text's box is its cells, in a
// visible background colour.  Turned text is measured by its ink (the
// background colour is the page's), since the reference fills no cells
// behind turned text, and its ink is rasterised a pixel apart on the two
// systems: only how far each justification moves it is reported.
void justified_boxes() {
  struct Font {
    const char* key;
    int font, size;
  };
  const Font fonts[] = {{"sans", 3, 4}, {"mono", 8, 5}, {"serif", 6, 7}};
  const char* texts[] = {"Box Wg", "i"};
  for (const Font& font : fonts) {
    for (int t = 0; t < 2; ++t) {
      for (int direction = 0; direction < 2; ++direction) {
        set_text_settings(font.font, direction, font.size);
        cell_color(direction ? 0 : 4);
        const std::string key = std::string("justify.") + font.key + "." + report::num(t) + "." +
                                (direction ? "turned" : "across");
        report::line(key + ".extent", extent_text(texts[t]));
        std::string base;
        for (int vertical = 2; vertical >= 0; --vertical) {
          for (int horizontal = 0; horizontal < 3; ++horizontal) {
            set_text_justify(horizontal, vertical);
            clear_page();
            draw_text_at(300, 240, texts[t]);
            const std::string box = drawn_box();
            if (horizontal == 0 && vertical == 2) base = box;
            const std::string pair = "." + report::num(horizontal) + report::num(vertical);
            if (!direction) report::line(key + pair + ".box", box);
            report::line(key + pair + ".moved", moved_by(box, base));
          }
        }
      }
    }
  }
  set_text_justify(0, 2);
  cell_color(0);
}

void at_the_position() {
  set_text_settings(8, 0, 5);
  const std::string widths = report::num(text_width("run")) + " " + report::num(text_width(" on"));
  report::line("position.widths", widths);
  struct Case {
    const char* key;
    int horizontal, vertical, direction;
  };
  const Case cases[] = {{"left_top", 0, 2, 0},    {"left_bottom", 0, 0, 0},
                        {"centre_top", 1, 2, 0},  {"right_centre", 2, 1, 0},
                        {"turned_left", 0, 2, 1}, {"turned_right", 2, 0, 1}};
  for (const Case& c : cases) {
    set_text_settings(8, c.direction, 5);
    set_text_justify(c.horizontal, c.vertical);
    MoveToEx(graphics_state.window_dc, 100, 200, nullptr);
    MoveToEx(graphics_state.memory_dc, 100, 200, nullptr);
    draw_text("run");
    draw_text(" on");
    POINT window = {}, memory = {};
    GetCurrentPositionEx(graphics_state.window_dc, &window);
    GetCurrentPositionEx(graphics_state.memory_dc, &memory);
    report::line(std::string("position.") + c.key,
                 report::num(memory.x) + "," + report::num(memory.y) + " " + report::num(window.x) +
                     "," + report::num(window.y));
  }
  set_text_justify(0, 2);
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  int driver = 9, mode = 2;
  open_graphics(driver, mode, "");
  report::line("open.last_error", report::num(graphics_state.last_error));
  faces_and_extents();
  user_factors();
  justified_boxes();
  at_the_position();
  report::line("errors", report::num(graphics_result()));
  report::line("close", report::num(close_graphics()));
  return 0;
}
