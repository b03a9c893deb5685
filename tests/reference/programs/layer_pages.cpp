// The layer's viewport, clears, pages and images on both systems: drawing
// under a clipped and an unclipped viewport, the two clears, the memory
// context's viewport across a change of page, page flips read back from the
// window, and images taken and put back in each operation.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"
#include "report.h"

namespace {

// The whole window as the viewport, unclipped, so reads are in window pixels.
void full_viewport() {
  set_viewport(0, 0, graphics_state.width - 1, graphics_state.height - 1, false);
}

void samples(HDC dc, const char* key, const POINT* points, int count) {
  std::string values;
  for (int i = 0; i < count; ++i)
    values += (i ? " " : "") + report::color(GetPixel(dc, points[i].x, points[i].y));
  report::line(key, values);
}

void position(const char* key) {
  POINT window = {-1, -1}, memory = {-1, -1};
  GetCurrentPositionEx(graphics_state.window_dc, &window);
  GetCurrentPositionEx(graphics_state.memory_dc, &memory);
  report::line(key, report::num(window.x) + "," + report::num(window.y) + " " +
                        report::num(memory.x) + "," + report::num(memory.y));
}

// The memory context's viewport origin and clip box (logical).
void memory_viewport(const char* key) {
  POINT origin = {-1, -1};
  GetViewportOrgEx(graphics_state.memory_dc, &origin);
  RECT box = {0, 0, 0, 0};
  const int kind = GetClipBox(graphics_state.memory_dc, &box);
  report::line(key, report::num(origin.x) + "," + report::num(origin.y) + " " + report::num(kind) +
                        " {" + report::num(box.left) + "," + report::num(box.top) + "," +
                        report::num(box.right) + "," + report::num(box.bottom) + "}");
}

void image_report(const char* key, const std::vector<unsigned char>& bytes) {
  int32_t header[4];
  std::memcpy(header, bytes.data(), sizeof header);
  report::line(std::string(key) + ".header",
               report::num(header[0]) + " " + report::num(header[1]) + " " +
                   report::hex(static_cast<uint32_t>(header[2])) + " " + report::num(header[3]));
  std::string values;
  for (size_t i = 16; i + 4 <= bytes.size(); i += 4) {
    uint32_t p;
    std::memcpy(&p, &bytes[i], 4);
    values += (i > 16 ? " " : "") + report::hex(p, 8);
  }
  report::line(std::string(key) + ".pixels", values);
}

std::vector<unsigned char> take(int left, int top, int right, int bottom) {
  std::vector<unsigned char> bytes(image_size(left, top, right, bottom), 0xA5);
  get_image(left, top, right, bottom, bytes.data());
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  int driver = 9, mode = 2;
  open_graphics(driver, mode, "");
  graphics_record& g = graphics_state;
  report::line("open.last_error", report::num(g.last_error));

  // A clipped viewport: a line across it, a pixel at its origin and one
  // just outside, a frame of its own corners.
  set_viewport(20, 20, 59, 49, true);
  set_draw_color(14);
  draw_line(-10, 5, 60, 5);
  put_pixel(0, 0, 12);
  put_pixel(-1, -1, 12);
  set_draw_color(10);
  const POINT frame[] = {{0, 0}, {39, 0}, {39, 29}, {0, 29}, {0, 0}};
  draw_polyline(5, frame);
  int left = 0, top = 0, right = 0, bottom = 0;
  bool clip = false;
  get_viewport(left, top, right, bottom, clip);
  report::line("clip.viewport", report::num(left) + " " + report::num(top) + " " +
                                    report::num(right) + " " + report::num(bottom) + " " +
                                    report::num(clip));
  position("clip.position");
  // The same without the clip, further right.
  set_viewport(80, 20, 119, 49, false);
  set_draw_color(11);
  draw_line(-5, 3, 45, 3);
  put_pixel(-1, -1, 12);
  full_viewport();
  report::pixels(g.memory_dc, "viewports", 15, 15, 110, 40);
  report::line("viewports.result", report::num(graphics_result()));

  // Refused corners leave the viewport as it is.
  set_viewport(10, 10, 5, 5, true);
  report::line("bad_viewport.result", report::num(graphics_result()));
  set_viewport(0, 0, g.screen_width, 10, false);
  report::line("beyond_screen.result", report::num(graphics_result()));

  // clear_viewport, clipped and not, in two background colours.
  g.background_color = 15;
  clear_device();
  set_viewport(10, 60, 29, 79, true);
  g.background_color = 4;
  MoveToEx(g.window_dc, 3, 3, nullptr);
  MoveToEx(g.memory_dc, 3, 3, nullptr);
  clear_viewport();
  position("clear_viewport.position");
  set_viewport(40, 60, 49, 69, false);
  g.background_color = 2;
  clear_viewport();
  full_viewport();
  report::pixels(g.memory_dc, "clear_viewport", 5, 55, 50, 30);
  const POINT window_points[] = {{10, 60}, {29, 79}, {30, 79}, {45, 65}};
  samples(g.window_dc, "clear_viewport.window", window_points, 4);

  // clear_device under a clipped viewport paints all of the page.
  set_viewport(100, 100, 120, 120, true);
  g.background_color = 1;
  MoveToEx(g.memory_dc, 3, 3, nullptr);
  clear_device();
  position("clear_device.position");
  memory_viewport("clear_device.viewport");
  full_viewport();
  const POINT corners[] = {
      {0, 0}, {639, 479}, {g.screen_width - 1, g.screen_height - 1}, {110, 110}};
  samples(g.memory_dc, "clear_device.corners", corners, 4);
  g.background_color = 0;
  clear_device();

  // The memory context keeps its viewport when its page changes: a new
  // page, an existing one, and drawing there.
  set_viewport(10, 10, 49, 49, true);
  set_active_page(2);
  memory_viewport("page.new.viewport");
  set_active_page(0);
  memory_viewport("page.existing.viewport");
  set_draw_color(15);
  draw_line(-5, 2, 60, 2);
  full_viewport();
  report::pixels(g.memory_dc, "page.clipped", 0, 8, 60, 8);

  // Page flips: drawing into hidden page 1, then showing it; the window's
  // pixels are read back each time.
  put_pixel(200, 10, 14);
  set_active_page(1);
  set_draw_color(12);
  draw_line(200, 12, 230, 12);
  put_pixel(201, 10, 9);
  report::line("flip.pages", report::num(active_page()) + " " + report::num(visual_page()));
  report::pixels(g.window_dc, "flip.hidden.window", 198, 8, 36, 6);
  report::pixels(g.memory_dc, "flip.hidden.memory", 198, 8, 36, 6);
  set_visual_page(1);
  report::pixels(g.window_dc, "flip.shown.window", 198, 8, 36, 6);
  set_active_page(0);
  set_visual_page(0);
  report::pixels(g.window_dc, "flip.back.window", 198, 8, 36, 6);
  // A visual page first named: shown cleared, memory stays on page 0.
  set_visual_page(7);
  report::pixels(g.window_dc, "flip.new.window", 198, 8, 36, 6);
  report::line("flip.new.memory_page",
               report::num(GetCurrentObject(g.memory_dc, OBJ_BITMAP) == g.page_bitmaps[0]));
  set_visual_page(0);
  set_active_page(16);
  report::line("flip.bad_page.result", report::num(graphics_result()));

  // Images: sixteen colours taken, put back in each operation over a
  // destination of other colours, and one off the page.
  for (int i = 0; i < 16; ++i) put_pixel(300 + i % 4, 300 + i / 4, i);
  const std::vector<unsigned char> colours = take(300, 300, 303, 303);
  image_report("image.colours", colours);
  report::line("image.size", report::num(image_size(300, 300, 303, 303)));
  const unsigned bad_size = image_size(5, 5, 4, 5);
  report::line("image.bad_size", report::num(bad_size) + " " + report::num(graphics_result()));
  for (int operation = 0; operation < 5; ++operation) {
    const int x = 320 + 6 * operation;
    for (int i = 0; i < 16; ++i) put_pixel(x + i % 4, 300 + i / 4, (i * 7 + 3) & 15);
    put_image(x, 300, colours.data(), operation);
  }
  report::pixels(g.memory_dc, "image.operations", 320, 300, 30, 4);
  report::pixels(g.window_dc, "image.operations.window", 320, 300, 30, 4);
  image_report("image.operations.taken", take(344, 300, 347, 303));

  g.background_color = 15;
  clear_device();
  g.background_color = 0;
  image_report("image.off_page", take(-2, -1, 1, 1));
  image_report("image.off_page_end",
               take(g.screen_width - 2, g.screen_height - 1, g.screen_width, g.screen_height));

  // Under a clipped viewport: taken relative to it, also beyond its clip;
  // put back clipped.
  put_pixel(405, 405, 4);
  put_pixel(398, 405, 1);
  set_viewport(400, 400, 409, 409, true);
  image_report("image.viewport", take(-2, 5, 5, 5));
  put_image(7, 2, take(-2, 5, 5, 5).data(), 0);
  full_viewport();
  report::pixels(g.memory_dc, "image.viewport.put", 395, 400, 20, 5);

  // Refused buffers.
  std::vector<unsigned char> bad = colours;
  bad[8] ^= 1;
  put_image(0, 0, bad.data(), 0);
  report::line("image.bad_tag", report::num(graphics_result()));
  put_image(0, 0, colours.data(), 5);
  report::line("image.bad_operation", report::num(graphics_result()));

  report::line("close", report::num(close_graphics()));
  return 0;
}
