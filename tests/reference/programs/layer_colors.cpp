// The graphics layer's fill settings and colours on both systems: every
// fill style and a user pattern over a background colour, palette edits
// and what is drawn before and after them, and get_pixel's answers, read
// back from the page surface (the layer's memory context).
#include <windows.h>

#include <string>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"
#include "report.h"

namespace {

// A fill as the layer's fill operations make it: the fill colour into the
// contexts' text colour, then the brush of the current style.
void fill(int left, int top, int right, int bottom) {
  use_fill_color();
  const RECT r = {left, top, right, bottom};
  const HBRUSH brush = graphics_state.fill_brushes[graphics_state.fill_style];
  draw_in_targets([&](HDC dc) { FillRect(dc, &r, brush); });
}

std::string fill_settings() {
  int style = -1, color = -1;
  get_fill_settings(style, color);
  return report::num(style) + " " + report::num(color);
}

std::string pattern_bytes() {
  unsigned char rows[8] = {};
  get_fill_pattern(rows);
  std::string text;
  for (unsigned char row : rows) text += (text.empty() ? "" : " ") + report::hex(row, 2);
  return text;
}

// Colour number 4 drawn five ways in a row of 4 x 4 cells at y: a pixel
// block, lines, a solid fill, a pattern's gaps, and a text cell at x + 30
// (its size is the face's, which differs between the systems).
void draw_in_four(int x, int y) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) put_pixel(x + i, y + j, 4);
  set_draw_color(4);
  for (int j = 0; j < 4; ++j) draw_line(x + 6, y + j, x + 10, y + j);
  set_fill_settings(1, 4);
  fill(x + 12, y, x + 16, y + 4);
  set_background_color(4);
  set_fill_settings(2, 15);  // horizontal lines: the top rows are gaps
  fill(x + 18, y, x + 22, y + 4);
  draw_text_at(x + 30, y, " ");
  set_background_color(0);
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  int driver = 9, mode = 2;
  open_graphics(driver, mode, "");
  const graphics_record& g = graphics_state;
  report::line("open.last_error", report::num(g.last_error));
  report::line("defaults.fill", fill_settings());
  report::line("defaults.pattern", pattern_bytes());
  report::line("defaults.background", report::num(get_background_color()));
  report::line("max_color", report::num(max_color()));

  // Every style in yellow over a blue background, each in a 16 x 16 cell on
  // a red square (which style 0 leaves showing).
  set_background_color(1);
  for (int style = 0; style <= 12; ++style) {
    const int x = 2 + 18 * style;
    set_fill_settings(1, 4);
    fill(x, 2, x + 16, 18);
    set_fill_settings(style, 14);
    fill(x, 2, x + 16, 18);
  }
  report::pixels(g.memory_dc, "styles", 0, 0, 236, 20);
  report::line("styles.last", fill_settings());

  const unsigned char user[8] = {0x80, 0x01, 0xF0, 0x0F, 0xAA, 0x00, 0xFF, 0x3C};
  set_background_color(2);
  set_fill_pattern(user, 13);
  report::line("user.result", report::num(graphics_result()));
  report::line("user.fill", fill_settings());
  report::line("user.pattern", pattern_bytes());
  fill(3, 30, 21, 46);  // not on the 8-pixel grid: the pattern keeps to it
  report::pixels(g.memory_dc, "user", 0, 28, 24, 20);
  set_fill_settings(1, 3);
  set_fill_settings(12, 11);
  fill(30, 30, 46, 46);
  report::pixels(g.memory_dc, "user_again", 30, 30, 16, 16);
  // Under a viewport origin off the grid: the pattern keeps to the page's.
  set_in_both([](HDC dc) { SetViewportOrgEx(dc, 3, 5, nullptr); });
  fill(47, 25, 63, 41);
  set_in_both([](HDC dc) { SetViewportOrgEx(dc, 0, 0, nullptr); });
  report::pixels(g.memory_dc, "user_viewport", 48, 28, 20, 20);
  set_background_color(0);

  // Colour 4 drawn five ways, then changed twice; what was drawn stays.
  const int rows_y[3] = {60, 70, 80};
  draw_in_four(2, rows_y[0]);
  set_rgb_color(4, 10, 200, 30);
  draw_in_four(2, rows_y[1]);
  set_palette_color(4, 13);
  draw_in_four(2, rows_y[2]);
  palette_record info = {};
  get_palette(info);
  std::string numbers;
  for (uint8_t n : info.color_numbers) numbers += (numbers.empty() ? "" : " ") + report::num(n);
  report::line("palette.count", report::num(info.color_count));
  report::line("palette.numbers", numbers);
  report::pixels(g.memory_dc, "edits", 0, 58, 26, 28);
  std::string cells;
  for (int y : rows_y)
    cells += (cells.empty() ? "" : " ") + report::color(GetPixel(g.memory_dc, 33, y + 1));
  report::line("edits.text_cells", cells);
  // The window got the same drawing (the active page is the one shown).
  std::string window;
  for (int y : rows_y)
    for (int dx : {1, 7, 13, 19})
      window += (window.empty() ? "" : " ") + report::color(GetPixel(g.window_dc, 2 + dx, y + 1));
  report::line("edits.window", window);
  // The background brush the clears use is of entry 16: colour 0.
  const RECT clear_before = {60, 60, 64, 64};
  FillRect(g.memory_dc, &clear_before, g.background_brush);
  set_rgb_color(0, 40, 40, 90);
  const RECT clear_after = {66, 60, 70, 64};
  FillRect(g.memory_dc, &clear_after, g.background_brush);
  report::pixels(g.memory_dc, "clear_brush", 58, 58, 14, 8);

  // get_pixel: the numbers of what was drawn, then colours set directly.
  const POINT drawn[] = {{3, 61}, {3, 71}, {3, 81}, {33, 71}, {60, 61}, {67, 61}, {5, 5}};
  std::string answers;
  for (const POINT& p : drawn)
    answers += (answers.empty() ? "" : " ") + report::num(get_pixel(p.x, p.y));
  report::line("get_pixel.drawn", answers);
  set_rgb_color(2, 30, 30, 30);
  set_rgb_color(5, 10, 10, 10);
  set_rgb_color(9, 0, 0, 0);
  const COLORREF colors[] = {RGB(255, 255, 255), RGB(20, 20, 20), RGB(19, 20, 20),
                             RGB(0, 0, 0),       RGB(0, 0, 133),  RGB(200, 200, 200),
                             RGB(41, 40, 90),    RGB(250, 5, 250)};
  answers.clear();
  int x = 300;
  for (COLORREF c : colors) {
    SetPixel(g.memory_dc, x, 300, c);
    answers += (answers.empty() ? "" : " ") + report::num(get_pixel(x, 300));
    ++x;
  }
  report::line("get_pixel.nearest", answers);
  const POINT outside[] = {{-1, 0}, {0, -1}, {g.screen_width, 0}, {0, g.screen_height}};
  answers.clear();
  for (const POINT& p : outside)
    answers += (answers.empty() ? "" : " ") + report::num(get_pixel(p.x, p.y));
  report::line("get_pixel.outside", answers);

  report::line("close", report::num(close_graphics()));
  return 0;
}
