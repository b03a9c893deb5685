// The window procedure after the first paint: later paints, the palette
// messages, size, characters, timers, default handling, the destroy and the
// page surfaces; and how open shows the window and reopens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/layer_fixture.h"
#include "graphics/our_platform.h"

namespace {

using namespace layer_test;

// The procedure is called directly and not through the message queue, so a trace holds just the
// calls it makes itself, and its return value can be checked. The window handle is the current one
// of the record.
LRESULT send(UINT message, WPARAM wparam, LPARAM lparam) {
  return graphics_window_proc(graphics_state.window, message, wparam, lparam);
}

class WindowProc : public OpenWindow {};

TEST_F(WindowProc, LaterPaintsOnlyCopyTheMemorySurface) {
  NEEDS_OUR_PLATFORM();
  // This copy of the whole record holds the handles from before, to show that a later paint makes
  // no new context or page.
  const graphics_record before = graphics_state;
  zorvic::trace::Recorder trace;
  EXPECT_EQ(send(WM_PAINT, 0, 0), 0);
  // ValidateRect is what ends the paint here: as long as the window has an invalid area, the
  // system keeps producing WM_PAINT messages.
  EXPECT_EQ(names(trace.lines()), (std::vector<std::string>{"BitBlt", "ValidateRect"}));
  EXPECT_EQ(graphics_state.window_dc, before.window_dc);
  EXPECT_EQ(graphics_state.memory_dc, before.memory_dc);
  EXPECT_EQ(graphics_state.page_bitmaps[0], before.page_bitmaps[0]);
  EXPECT_EQ(GetCurrentObject(graphics_state.memory_dc, OBJ_BITMAP), before.page_bitmaps[0]);
}

TEST_F(WindowProc, PaintShowsTheVisualPageAndReturnsToTheActiveOne) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  create_page_surface(1);
  // Creating page 1 left its bitmap in the memory context, so page 0, still the active one, is
  // selected again by hand.
  SelectObject(g.memory_dc, g.page_bitmaps[0]);
  g.visual_page = 1;
  zorvic::trace::Recorder trace;
  send(WM_PAINT, 0, 0);
  const auto& lines = trace.lines();
  // All pages share one memory context. The visual page is selected for the copy and the active
  // one put back after it, or later drawing would go to the page on display.
  ASSERT_EQ(names(lines),
            (std::vector<std::string>{"SelectObject", "BitBlt", "SelectObject", "ValidateRect"}));
  EXPECT_EQ(args(lines[0]), (std::vector<std::string>{H(g.memory_dc), H(g.page_bitmaps[1])}));
  EXPECT_EQ(args(lines[2]), (std::vector<std::string>{H(g.memory_dc), H(g.page_bitmaps[0])}));
  // Back to page 0, so that the record again shows the page it draws on.
  g.visual_page = 0;
}

TEST_F(WindowProc, FocusRebuildsThePaletteOnceAfterAPaletteChange) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  {
    zorvic::trace::Recorder trace;
    // No palette change is pending yet, so taking the focus makes no call.
    send(WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(trace.lines().empty());
  }
  {
    zorvic::trace::Recorder trace;
    // The parameter names the window that changed the palette. Neither value is this window, and
    // both messages are handled alike. The mark stays at 1 after two of them, so it is a flag and
    // no count.
    send(WM_PALETTECHANGED, 12345, 0);
    send(WM_PALETTECHANGED, 0, 0);
    EXPECT_EQ(names(trace.lines()), (std::vector<std::string>{"RealizePalette", "UpdateColors",
                                                              "RealizePalette", "UpdateColors"}));
    EXPECT_EQ(arg(trace.lines()[1], 0), H(g.window_dc));
    EXPECT_EQ(palette_changed, 1);
  }
  const HPALETTE old = g.palette;
  zorvic::trace::Recorder trace;
  send(WM_SETFOCUS, 0, 0);
  const auto& lines = trace.lines();
  // The old palette is deleted last, after all four contexts have taken the new one, because a
  // palette still selected in a context cannot be deleted. Only the window context realises it.
  ASSERT_EQ(names(lines), (std::vector<std::string>{
                              "CreatePalette", "SelectPalette", "RealizePalette", "SelectPalette",
                              "SelectPalette", "SelectPalette", "DeleteObject"}));
  const std::string fresh = result(lines[0]);
  EXPECT_EQ(H(g.palette), fresh);
  EXPECT_NE(g.palette, old);
  EXPECT_EQ(args(lines[1]), (std::vector<std::string>{H(g.window_dc), fresh, "0"}));
  EXPECT_EQ(arg(lines[2], 0), H(g.window_dc));
  // This is the order in which the remaining contexts are given the palette.
  const HDC others[3] = {g.memory_dc, g.aux_dc[0], g.aux_dc[1]};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(args(lines[3 + i]), (std::vector<std::string>{H(others[i]), fresh, "0"}));
  EXPECT_EQ(zorvic::handles::kind_of(old), zorvic::Kind::none);  // released
  EXPECT_EQ(palette_changed, 0);
  trace.clear();
  // The rebuild cleared the flag, so the next focus does nothing.
  send(WM_SETFOCUS, 0, 0);
  EXPECT_TRUE(trace.lines().empty());
}

TEST_F(WindowProc, SizeFollowsTheClientAreaButNotTheViewport) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  // A minimised window has a client area of 0 by 0. Painting it must still work and copies
  // nothing: arguments 3 and 4 of BitBlt are the width and height.
  send(WM_SIZE, SIZE_MINIMIZED, MAKELONG(0, 0));
  EXPECT_EQ(g.width, 0);
  EXPECT_EQ(g.height, 0);
  {
    zorvic::trace::Recorder trace;
    send(WM_PAINT, 0, 0);
    const auto blits = trace.only({"BitBlt"});
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(num_arg(blits[0], 3), 0);
    EXPECT_EQ(num_arg(blits[0], 4), 0);
  }
  // Read as a signed 16-bit value, 65535 would become a width of -1.
  send(WM_SIZE, SIZE_RESTORED, MAKELONG(65535, 600));  // both halves unsigned
  EXPECT_EQ(g.width, 65535);
  EXPECT_EQ(g.height, 600);
  // The viewport keeps the corners it had from opening, 639 and 479, through both size messages.
  EXPECT_EQ(g.viewport_right, 639);
  EXPECT_EQ(g.viewport_bottom, 479);
  // The record goes back to the size the window really has.
  send(WM_SIZE, 0, MAKELONG(640, 480));
}

TEST_F(WindowProc, CharactersTimersAndOtherMessages) {
  NEEDS_OUR_PLATFORM();
  const int before = key_queue.put_index;
  // Only the low byte of the character is stored: 0x141 becomes 0x41. The queue is a ring of 256
  // places, so the index goes from 255 back to 0.
  EXPECT_EQ(send(WM_CHAR, 0x141, 0), 0);
  EXPECT_EQ(key_queue.buffer[before], 0x41);
  EXPECT_EQ(key_queue.put_index, (before + 1) % 256);

  graphics_state.timer_elapsed = 0;
  // Whatever timer the message names, timer 1 is the one killed, and the flag is raised for timer
  // 7 just the same.
  for (WPARAM timer : {1u, 7u}) {
    zorvic::trace::Recorder trace;
    EXPECT_EQ(send(WM_TIMER, timer, 0), 0);
    ASSERT_EQ(names(trace.lines()), std::vector<std::string>{"KillTimer"});
    EXPECT_EQ(args(trace.lines()[0]), (std::vector<std::string>{H(graphics_state.window), "1"}));
    EXPECT_EQ(graphics_state.timer_elapsed, 1);
  }

  zorvic::trace::Recorder trace;
  // A message the procedure does not handle goes to DefWindowProcA with its parameters unchanged,
  // and that call's result is returned as it is.
  const LRESULT r = send(WM_USER + 1, 2, 3);
  const auto defaults = trace.only({"DefWindowProcA"});
  ASSERT_EQ(defaults.size(), 1u);
  EXPECT_EQ(arg(defaults[0], 0), H(graphics_state.window));
  EXPECT_EQ(arg(defaults[0], 1), "WM_USER+1");
  EXPECT_EQ(num_arg(defaults[0], 2), 2);
  EXPECT_EQ(num_arg(defaults[0], 3), 3);
  EXPECT_EQ(num(result(defaults[0])), r);
}

TEST_F(WindowProc, PumpMessageDispatchesPeeksAndStopsAtQuit) {
  // Messages left over from opening the window are taken first, so that the empty queue below is
  // certain.
  while (pump_message(false)) {
  }
  EXPECT_FALSE(pump_message(false));  // empty: false at once
  const int before = key_queue.put_index;
  PostMessageA(graphics_state.window, WM_CHAR, 'z', 0);
  EXPECT_TRUE(pump_message(false));
  EXPECT_EQ(key_queue.buffer[before], 'z');
  // The quit message taken without waiting is dispatched like any other.
  PostQuitMessage(0);
  EXPECT_TRUE(pump_message(false));
  EXPECT_FALSE(pump_message(false));
  // Waiting: false exactly for the quit message.
  PostMessageA(graphics_state.window, WM_CHAR, 'y', 0);
  // The system hands out the quit message only after the posted ones, so the character comes first
  // although both are already pending.
  PostQuitMessage(0);
  EXPECT_TRUE(pump_message(true));
  EXPECT_FALSE(pump_message(true));
}

TEST_F(WindowProc, DestroyReleasesTheSurfacesAndPostsQuitZero) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  // Only pages 0 and 3 have a bitmap now, so the destroy has to pass over the empty places between
  // them.
  create_page_surface(3);
  SelectObject(g.memory_dc, g.page_bitmaps[0]);
  const HBITMAP page0 = g.page_bitmaps[0];
  const HPALETTE palette = g.palette;
  // The names are taken now because the destroy sets these fields to null.
  const std::string page0_name = H(page0), page3_name = H(g.page_bitmaps[3]),
                    palette_name = H(palette);
  const std::string wnd = H(g.window);
  const std::vector<std::string> dcs = {H(g.memory_dc), H(g.aux_dc[0]), H(g.aux_dc[1])};
  const HDC memory_dcs[3] = {g.memory_dc, g.aux_dc[0], g.aux_dc[1]};

  zorvic::trace::Recorder trace;
  // DestroyWindow sends WM_DESTROY directly, so the whole release is in the trace when it returns,
  // after the DestroyWindow entry itself.
  DestroyWindow(g.window);
  const auto lines =
      trace.only({"EndPaint", "DeleteDC", "DeleteObject", "PostQuitMessage", "DestroyWindow"});
  // The order matters: a bitmap or palette cannot be deleted properly while a living context has
  // it selected. The window context ends with EndPaint, then the three memory contexts go, then
  // the two pages and the palette.
  ASSERT_EQ(names(lines), (std::vector<std::string>{
                              "DestroyWindow", "EndPaint", "DeleteDC", "DeleteDC", "DeleteDC",
                              "DeleteObject", "DeleteObject", "DeleteObject", "PostQuitMessage"}));
  EXPECT_EQ(arg(lines[1], 0), wnd);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(arg(lines[2 + i], 0), dcs[i]);
  EXPECT_EQ(arg(lines[5], 0), page0_name);  // pages in order, then the palette
  EXPECT_EQ(arg(lines[6], 0), page3_name);
  EXPECT_EQ(arg(lines[7], 0), palette_name);
  EXPECT_EQ(num_arg(lines[8], 0), 0);
  for (HDC dc : memory_dcs) EXPECT_EQ(zorvic::handles::kind_of(dc), zorvic::Kind::none);
  EXPECT_EQ(zorvic::handles::kind_of(page0), zorvic::Kind::none);
  EXPECT_EQ(zorvic::handles::kind_of(palette), zorvic::Kind::none)
      << "the palette outlived its window: still selected in the paint context after EndPaint?";

  // Cleared fields keep later calls from using handles that are already released.
  EXPECT_EQ(g.window_dc, nullptr);
  EXPECT_EQ(g.palette, nullptr);
  EXPECT_EQ(g.image_bitmap, nullptr);
  for (HBITMAP b : g.page_bitmaps) EXPECT_EQ(b, nullptr);

  MSG message;
  int got;
  while ((got = GetMessageA(&message, nullptr, 0, 0)) != 0) DispatchMessageA(&message);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 0u);
  EXPECT_FALSE(close_graphics());  // no window left: returns at once
}

TEST_F(WindowProc, CloseDestroysAndPumpsUntilQuit) {
  NEEDS_OUR_PLATFORM();
  zorvic::trace::Recorder trace;
  EXPECT_FALSE(close_graphics());
  const auto gets = trace.only({"GetMessageA"});
  ASSERT_FALSE(gets.empty());
  // The last GetMessageA returned 0, so closing went on pumping until it had taken the quit
  // message itself.
  EXPECT_EQ(result(gets.back()), "0");
  EXPECT_EQ(trace.only({"DestroyWindow"}).size(), 1u);
  EXPECT_FALSE(IsWindow(graphics_state.window));
  open_default();  // for the fixture's close
}

TEST_F(WindowProc, PageSurfaceIsNewClearedAndReplacesTheOldBitmap) {
  NEEDS_OUR_PLATFORM();
  graphics_record& g = graphics_state;
  // A white pixel on page 0 makes sure that the black one read further down belongs to the new
  // page.
  put_pixel(5, 5, 15);
  zorvic::trace::Recorder trace;
  create_page_surface(2);
  auto lines = trace.lines();
  // The new bitmap must be selected before the fill, which would otherwise paint the page that was
  // in the context. The clip is lifted around the fill; with no clipping viewport set, null is
  // also what is put back.
  ASSERT_EQ(names(lines), (std::vector<std::string>{"CreateCompatibleBitmap", "SelectObject",
                                                    "SelectClipRgn", "FillRect", "SelectClipRgn"}));
  const std::string mdc = H(g.memory_dc);
  EXPECT_EQ(result(lines[0]), H(g.page_bitmaps[2]));
  EXPECT_EQ(args(lines[0]),
            (std::vector<std::string>{H(g.window_dc), std::to_string(g.screen_width),
                                      std::to_string(g.screen_height)}));
  EXPECT_EQ(args(lines[1]), (std::vector<std::string>{mdc, H(g.page_bitmaps[2])}));
  EXPECT_EQ(args(lines[2]), (std::vector<std::string>{mdc, "null"}));
  const std::string rect = "{0,0," + std::to_string(g.screen_width - 1) + "," +
                           std::to_string(g.screen_height - 1) + "}";
  EXPECT_EQ(args(lines[3]), (std::vector<std::string>{mdc, rect, H(g.background_brush)}));
  EXPECT_EQ(args(lines[4]), (std::vector<std::string>{mdc, "null"}));
  // The active page number does not change, although the new page's bitmap is now the one in the
  // memory context. The caller has to select the page it wants to draw on.
  EXPECT_EQ(g.active_page, 0);
  EXPECT_EQ(GetPixel(g.memory_dc, 5, 5), RGB(0, 0, 0));  // the new page is clear

  // Page 0 again, while its bitmap is the one in memory_dc: the old bitmap is
  // released once the new one is selected, and nothing else.
  SelectObject(g.memory_dc, g.page_bitmaps[0]);
  const HBITMAP old = g.page_bitmaps[0];
  const std::string old_name = H(old);
  const int live = zorvic::handles::live_count(zorvic::Kind::bitmap);
  trace.clear();
  // The old bitmap can be deleted only once the new one has taken its place in the context. One is
  // added and one released, so the number of live bitmaps stays the same.
  create_page_surface(0);
  lines = trace.only({"SelectObject", "DeleteObject"});
  ASSERT_EQ(names(lines), (std::vector<std::string>{"SelectObject", "DeleteObject"}));
  EXPECT_EQ(arg(lines[1], 0), old_name);
  EXPECT_EQ(zorvic::handles::kind_of(old), zorvic::Kind::none);
  EXPECT_NE(g.page_bitmaps[0], old);
  EXPECT_EQ(zorvic::handles::live_count(zorvic::Kind::bitmap), live);
  EXPECT_EQ(GetCurrentObject(g.memory_dc, OBJ_BITMAP), g.page_bitmaps[0]);
}

struct ShowCase {
  int driver, mode, show;
};

TEST(OpenGraphics, OnlyModeThreeOfARecognisedDriverOpensMaximised) {
  NEEDS_OUR_PLATFORM();
  // Both conditions are needed: drivers 9 and 6 open maximised with mode 3, driver 9 with mode 2
  // does not, and neither does mode 3 with driver 0 or -1.
  const ShowCase cases[] = {{9, 3, SW_SHOWMAXIMIZED},
                            {6, 3, SW_SHOWMAXIMIZED},
                            {0, 3, SW_SHOWNORMAL},
                            {9, 2, SW_SHOWNORMAL},
                            {-1, 3, SW_SHOWNORMAL}};
  for (const ShowCase& c : cases) {
    int driver = c.driver, mode = c.mode;
    zorvic::trace::Recorder trace;
    open_graphics(driver, mode, " ");
    const auto shows = trace.only({"ShowWindow"});
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(num_arg(shows[0], 1), c.show) << "driver " << c.driver << " mode " << c.mode;
    // Each round closes its window, so the next open makes and shows a new one.
    close_graphics();
  }
}

// The pen selected in the first window's contexts died with them; the
// second window's first spoke must select its pen again and draw yellow.
TEST(OpenGraphics, SecondWindowDrawsItsSpokesYellow) {
  for (int window = 0; window < 2; ++window) {
    open_default();
    // The line leaves out its end point, so the pixel at x 300 is yellow only because it is put
    // there first; 200 to 299 come from the line and its pen.
    put_pixel(300, 250, 14);
    set_draw_color(14);
    draw_line(200, 250, 300, 250);
    for (int x : {200, 250, 299, 300})
      EXPECT_EQ(GetPixel(graphics_state.memory_dc, x, 250), RGB(255, 255, 0))
          << "window " << window << " x " << x;
    close_graphics();
  }
}

}  // namespace
