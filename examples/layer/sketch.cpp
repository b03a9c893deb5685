// A sketch pad: the arrow keys move a pen that draws as it goes, dragging
// with the left mouse button draws, the keys 0-9 and a-f pick colour number
// 0..15, space clears the page and Esc quits.  A scripted run posts a fixed
// sequence of keys and mouse messages to the window instead.
#include <cstdio>
#include <vector>

#include "example_run.h"
#include "graphics/graphics.h"

namespace {

int pen_color = 15;

void show_help() {
  set_draw_color(7);
  draw_text_at(8, 6, "arrows: pen   drag: draw   0-9 a-f: colour   space: clear   Esc: quit");
  set_fill_settings(1, pen_color);  // the colour in use, top right
  fill_rectangle(610, 4, 633, 18);
}

// A character key: Esc quits (false), the rest pick a colour or clear.
bool character_key(int key) {
  if (key == 27) return false;
  if (key >= '0' && key <= '9') pen_color = key - '0';
  if (key >= 'a' && key <= 'f') pen_color = key - 'a' + 10;
  if (key == ' ') clear_device();
  show_help();
  return true;
}

// Keys that make no character give 0 and then their scan code: the arrows
// move the pen 10 pixels, drawing from where it was.
void arrow_key(int scan_code) {
  int dx = 0, dy = 0;
  if (scan_code == 0x48) dy = -10;  // up
  if (scan_code == 0x50) dy = 10;   // down
  if (scan_code == 0x4B) dx = -10;  // left
  if (scan_code == 0x4D) dx = 10;   // right
  set_draw_color(pen_color);
  line_relative(dx, dy);  // from the current position, which moves along
}

// The scripted session: messages as the keyboard and mouse would send them.
struct step {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

step arrow(UINT virtual_key, int scan_code) {
  return {WM_KEYDOWN, virtual_key, static_cast<LPARAM>(1 | scan_code << 16 | 1 << 24)};
}
step character(char c) {
  return {WM_CHAR, static_cast<WPARAM>(c), 1};
}
step mouse(UINT message, WPARAM buttons, int x, int y) {
  return {message, buttons, static_cast<LPARAM>(y << 16 | x)};  // y in the high word
}

std::vector<step> script() {
  std::vector<step> s;
  s.push_back(character('b'));  // light cyan: a box with the arrows
  for (int i = 0; i < 6; ++i) s.push_back(arrow(VK_RIGHT, 0x4D));
  for (int i = 0; i < 4; ++i) s.push_back(arrow(VK_DOWN, 0x50));
  for (int i = 0; i < 6; ++i) s.push_back(arrow(VK_LEFT, 0x4B));
  for (int i = 0; i < 4; ++i) s.push_back(arrow(VK_UP, 0x48));
  s.push_back(character('e'));  // yellow: a zigzag with the mouse
  s.push_back(mouse(WM_LBUTTONDOWN, MK_LBUTTON, 60, 300));
  for (int i = 1; i <= 8; ++i)
    s.push_back(mouse(WM_MOUSEMOVE, MK_LBUTTON, 60 + i * 30, i % 2 ? 380 : 300));
  s.push_back(mouse(WM_LBUTTONUP, 0, 300, 300));
  s.push_back(mouse(WM_MOUSEMOVE, 0, 420, 120));  // moved without the button: no line
  s.push_back(character('c'));                    // light red: a second stroke
  s.push_back(mouse(WM_LBUTTONDOWN, MK_LBUTTON, 420, 120));
  const POINT stroke[6] = {{560, 120}, {560, 260}, {420, 260}, {490, 190}, {560, 260}, {600, 440}};
  for (const POINT& p : stroke) s.push_back(mouse(WM_MOUSEMOVE, MK_LBUTTON, p.x, p.y));
  s.push_back(mouse(WM_LBUTTONUP, 0, 600, 440));
  s.push_back(character(27));  // Esc
  return s;
}

}  // namespace

int main() {
  int driver = 9, mode = 2;  // 640 x 480, sixteen colours
  open_graphics(driver, mode, "");
  if (const int code = graphics_result()) {
    std::fprintf(stderr, "sketch: %s\n", graphics_error_text(code));
    return 1;
  }
  show_help();
  move_to(320, 200);  // where the arrow keys' pen starts

  const bool scripted = scripted_run();
  const std::vector<step> steps = scripted ? script() : std::vector<step>{};
  const HWND window = GetActiveWindow();  // the layer's window, to post the script to
  size_t next = 0;
  bool running = true, dragging = false;
  int last_x = 0, last_y = 0;
  while (running) {
    // One scripted message at a time, so that each is seen on its own.
    if (next < steps.size()) {
      PostMessageA(window, steps[next].message, steps[next].wparam, steps[next].lparam);
      ++next;
    }
    delay(10);  // the window takes its messages meanwhile
    if (window_closed()) break;
    while (running && key_waiting()) {
      const int key = read_key();
      if (key == 0)
        arrow_key(read_key());
      else
        running = character_key(key);
    }
    // While the left button is held, a line from where the mouse was.
    if (mouse_buttons() & 1) {
      if (dragging) {
        set_draw_color(pen_color);
        draw_line(last_x, last_y, mouse_x(), mouse_y());
      }
      dragging = true;
      last_x = mouse_x();
      last_y = mouse_y();
    } else {
      dragging = false;
    }
  }
  if (scripted) wait_for_key();  // the picture stays up, as in the other examples
  close_graphics();
  return 0;
}
