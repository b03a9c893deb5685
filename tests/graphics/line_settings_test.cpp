// Line settings, the write mode, the aspect ratio and the current position:
// what the settings keep and how the next line uses them, the position in
// both contexts after each form, the lines drawn from it, bad arguments and
// the closed layer.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "graphics/layer_fixture.h"

namespace {

using namespace layer_test;

// Reads the memory surface, which lines reach whichever pages are active and visual, so the checks
// made through it hold for a hidden page too.
COLORREF pixel(int x, int y) {
  return GetPixel(graphics_state.memory_dc, x, y);
}

POINT position_of(HDC dc) {
  // The start value is a point that no test here expects, so a query that failed and left p alone
  // would show up as a mismatch and not pass as the origin.
  POINT p = {-7, -7};
  GetCurrentPositionEx(dc, &p);
  return p;
}

// The position in each context and as the layer reports it.
void expect_position(int x, int y, const std::string& what) {
  // The layer keeps a position in each of two contexts and they must agree. Each is read from the
  // platform directly, so a move that reached just one of them fails here even if current_x and
  // current_y look right.
  const POINT w = position_of(graphics_state.window_dc);
  const POINT m = position_of(graphics_state.memory_dc);
  EXPECT_EQ(w.x, x) << what;
  EXPECT_EQ(w.y, y) << what;
  EXPECT_EQ(m.x, x) << what;
  EXPECT_EQ(m.y, y) << what;
  EXPECT_EQ(current_x(), x) << what;
  EXPECT_EQ(current_y(), y) << what;
}

using LineSettings = OpenWindow;

TEST_F(LineSettings, AreKeptAsGivenAndTakeNoPlatformCall) {
  NEEDS_OUR_PLATFORM();
  struct Case {
    int style;
    unsigned pattern;
    int thickness;
  };
  // The pattern must come back whole with styles that do not draw from it, and with its upper 16
  // bits, although a style 4 line uses the lower 16 alone.
  const Case cases[] = {
      {0, 0xFFFFFFFFu, 1}, {4, 0x12345678u, 3}, {1, 0, 1}, {4, 0x0000FFFFu, 1000}};
  for (const Case& c : cases) {
    zorvic::trace::Recorder trace;
    set_line_settings(c.style, c.pattern, c.thickness);
    // The message is built when the check fails, and then the trace has at least one line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(trace.lines().empty()) << trace.lines().front();
    EXPECT_EQ(graphics_result(), 0);
    // These start values differ from those in the cases, so a getter that left an argument
    // unwritten would be caught.
    int style = -1, thickness = -1;
    unsigned pattern = 1;
    get_line_settings(style, pattern, thickness);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(pattern, c.pattern);
    EXPECT_EQ(thickness, c.thickness);
  }
  // 0 to 4 is the whole accepted range; -1 and 5 are refused in the bad-argument test. Setting a
  // mode makes no platform call because SetROP2 is called around the line itself.
  for (int mode = 0; mode <= 4; ++mode) {
    zorvic::trace::Recorder trace;
    set_write_mode(mode);
    EXPECT_TRUE(trace.lines().empty());
    EXPECT_EQ(get_write_mode(), mode);
  }
  set_aspect_ratio(3, 4);
  int ax = 0, ay = 0;
  get_aspect_ratio(ax, ay);
  EXPECT_EQ(ax, 3);
  EXPECT_EQ(ay, 4);
  EXPECT_EQ(graphics_result(), 0);
}

// Pixels are read back here and not calls, so the test needs no trace. Each part draws on rows of
// its own, 10, 20 and 29 to 31, so that one line's pixels cannot pass for another's.
TEST_F(LineSettings, TheNextLineDrawsInThem) {
  // Style 4 takes the pattern's low 16 bits, bit 0 first: eight pixels
  // drawn, eight left out.
  set_line_settings(4, 0xABCD00FFu, 1);
  set_draw_color(14);
  draw_line(0, 10, 40, 10);
  // The low half of the pattern is 0x00FF, so bits 0 to 7 draw and 8 to 15 do not: x 0 to 7 are
  // painted, 8 to 15 clear, 16 to 23 painted again. The loop covers two full periods and stops
  // short of the line's end at 40.
  for (int x = 0; x < 32; ++x) EXPECT_EQ(pixel(x, 10) == rgb_of(14), x % 16 < 8) << "x " << x;
  // A dotted line: its gaps are painted in the contexts' background colour
  // (here green, to tell it from the cleared page).
  set_in_both([](HDC dc) { SetBkColor(dc, PALETTEINDEX(16 + 2)); });
  set_line_settings(1, 0, 1);
  draw_line(0, 20, 40, 20);
  int drawn = 0, gaps = 0;
  for (int x = 0; x < 32; ++x) {
    drawn += pixel(x, 20) == rgb_of(14);
    gaps += pixel(x, 20) == rgb_of(2);
  }
  EXPECT_GT(drawn, 0);
  // Each of the 32 pixels must have the pen's colour or the background's. A gap left transparent
  // would show the black page, count as neither, and make the sum too small.
  EXPECT_EQ(drawn + gaps, 32);
  // Thickness 3 covers the rows either side of the line.
  set_line_settings(0, 0, 3);
  draw_line(10, 30, 30, 30);
  // Column 20 is midway between the ends, so the shape of the line's ends does not affect the rows
  // read. Rows 27 and 33 lie clear of the three painted rows, 29 to 31.
  for (int y : {29, 30, 31}) EXPECT_EQ(pixel(20, y), rgb_of(14)) << "y " << y;
  EXPECT_EQ(pixel(20, 27), rgb_of(0));
  EXPECT_EQ(pixel(20, 33), rgb_of(0));
}

TEST_F(LineSettings, BadArgumentsRecord87AndChangeNothing) {
  NEEDS_OUR_PLATFORM();
  // None of these are values a reset would be likely to give, so the checks below can tell
  // settings left alone from settings put back to a default. The position also matters: the
  // overflow cases are worked out from (10, -20).
  set_line_settings(2, 0x0F0F, 2);
  set_write_mode(3);
  set_aspect_ratio(5, 7);
  move_to(10, -20);
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"style -1", [] { set_line_settings(-1, 0, 1); }},
      {"style 5", [] { set_line_settings(5, 0, 1); }},
      {"thickness 0", [] { set_line_settings(0, 0, 0); }},
      {"thickness -2", [] { set_line_settings(0, 0, -2); }},
      {"write mode -1", [] { set_write_mode(-1); }},
      {"write mode 5", [] { set_write_mode(5); }},
      {"aspect 0:1", [] { set_aspect_ratio(0, 1); }},
      {"aspect 1:0", [] { set_aspect_ratio(1, 0); }},
      {"aspect -3:4", [] { set_aspect_ratio(-3, 4); }},
      {"move past the right", [] { move_relative(INT_MAX, 0); }},
      {"move past the top", [] { move_relative(0, INT_MIN); }},
      {"line past the right", [] { line_relative(INT_MAX - 5, 1); }},
      {"line past the top", [] { line_relative(1, INT_MIN + 5); }},
  };
  // The settings are made once, before the loop, so each case also relies on those before it
  // having changed nothing. The four relative cases overflow from the position: 10 + (INT_MAX - 5)
  // is 5 too large, and -20 + (INT_MIN + 5) is 15 too small.
  for (const auto& c : cases) {
    zorvic::trace::Recorder trace;
    c.second();
    EXPECT_EQ(graphics_result(), 87) << c.first;
    // A refused call must stop before it reaches the platform: no move, no line, no raster
    // operation and no pen made or selected.
    EXPECT_TRUE(
        trace.only({"MoveToEx", "LineTo", "SetROP2", "CreatePen", "ExtCreatePen", "SelectObject"})
            .empty())
        << c.first;
    int style = 0, thickness = 0, ax = 0, ay = 0;
    unsigned pattern = 0;
    get_line_settings(style, pattern, thickness);
    get_aspect_ratio(ax, ay);
    EXPECT_EQ(style, 2) << c.first;
    EXPECT_EQ(pattern, 0x0F0Fu) << c.first;
    EXPECT_EQ(thickness, 2) << c.first;
    EXPECT_EQ(get_write_mode(), 3) << c.first;
    EXPECT_EQ(ax, 5) << c.first;
    EXPECT_EQ(ay, 7) << c.first;
    expect_position(10, -20, c.first);
  }
  // The largest moves that stay inside the int range are taken.
  move_relative(INT_MAX - 10, INT_MIN + 20);
  EXPECT_EQ(graphics_result(), 0);
  expect_position(INT_MAX, INT_MIN, "the largest moves");
}

TEST_F(LineSettings, ThePositionAfterEachForm) {
  struct Step {
    const char* what;
    std::function<void()> run;
    int x, y;
  };
  // The steps build on each other, so their order matters. From (40,50) the relative move (-15,7)
  // gives (25,57); the line to (60,57) then moves the position as a move would, and (0,-20) from
  // there gives (60,37). The first step does nothing and checks the position right after the open.
  const Step steps[] = {
      {"open", [] {}, 0, 0},
      {"move_to", [] { move_to(40, 50); }, 40, 50},
      {"move_relative", [] { move_relative(-15, 7); }, 25, 57},
      {"line_to", [] { line_to(60, 57); }, 60, 57},
      {"line_relative", [] { line_relative(0, -20); }, 60, 37},
      {"move_to negative", [] { move_to(-5, -9); }, -5, -9},
      {"line_relative back", [] { line_relative(10, 12); }, 5, 3},
  };
  for (const Step& s : steps) {
    s.run();
    EXPECT_EQ(graphics_result(), 0) << s.what;
    expect_position(s.x, s.y, s.what);
  }
}

TEST_F(LineSettings, LineToDrawsFromThePositionAndLeavesItsEndOut) {
  set_draw_color(12);
  move_to(10, 40);
  line_to(20, 40);
  line_relative(0, 5);
  // The first line paints x 10 to 19 and leaves out (20,40). That pixel is painted all the same,
  // because the second line starts there and goes down to row 44.
  for (int x = 9; x <= 21; ++x)
    EXPECT_EQ(pixel(x, 40), x >= 10 && x <= 20 ? rgb_of(12) : rgb_of(0)) << "x " << x;
  for (int y = 41; y <= 44; ++y) EXPECT_EQ(pixel(20, y), rgb_of(12)) << "y " << y;
  EXPECT_EQ(pixel(20, 45), rgb_of(0));
  // The window's surface got the same line.
  EXPECT_EQ(GetPixel(graphics_state.window_dc, 15, 40), rgb_of(12));
}

TEST_F(LineSettings, MovesGoToBothContextsWindowFirst) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  zorvic::trace::Recorder trace;
  move_to(3, 4);
  const auto moves = trace.only({"MoveToEx"});
  ASSERT_EQ(moves.size(), 2u);
  // The last argument is null because the layer does not ask for the previous position. Lines go
  // the other way round, memory first and then window, as the next test shows.
  EXPECT_EQ(args(moves[0]), (std::vector<std::string>{wdc, "3", "4", "null"}));
  EXPECT_EQ(arg(moves[1], 0), mdc);
}

TEST_F(LineSettings, LineToOnAHiddenPageMovesTheWindowsPositionWithoutDrawing) {
  NEEDS_OUR_PLATFORM();
  const std::string wdc = H(graphics_state.window_dc), mdc = H(graphics_state.memory_dc);
  struct Case {
    int active, visual;
    std::vector<std::string> calls;
  };
  // With equal pages both contexts get the line. With different pages the window must not show it,
  // but its position still has to follow, so it gets a MoveToEx to the same end.
  const Case cases[] = {
      {0, 0, {"LineTo " + mdc, "LineTo " + wdc}},
      {1, 0, {"LineTo " + mdc, "MoveToEx " + wdc}},
  };
  for (const Case& c : cases) {
    graphics_state.active_page = c.active;
    graphics_state.visual_page = c.visual;
    // The move comes before the recorder starts; otherwise its own MoveToEx calls would appear
    // among those of the line.
    move_to(5, 5);
    zorvic::trace::Recorder trace;
    line_to(30, 5);
    std::vector<std::string> calls;
    for (const auto& l : trace.only({"LineTo", "MoveToEx"}))
      calls.push_back(call_name(l) + " " + arg(l, 0));
    EXPECT_EQ(calls, c.calls) << "active " << c.active;
    expect_position(30, 5, "active " + std::to_string(c.active));
  }
  // The tests write to the shared graphics_state directly, so the pages are put back before the
  // window closes.
  graphics_state.active_page = 0;
  graphics_state.visual_page = 0;
}

TEST_F(LineSettings, LineToInXorTwiceRestoresAndLeavesTheCopyMode) {
  NEEDS_OUR_PLATFORM();
  // FillRect leaves out the right and bottom edges, so this fills x 0 to 39 and y 0 to 9. The line
  // on row 5 lies wholly inside it.
  const RECT block = {0, 0, 40, 10};
  graphics_state.fill_color = 9;
  use_fill_color();
  FillRect(graphics_state.memory_dc, &block, graphics_state.fill_brushes[1]);
  // Entry n of colour numbers 1..9 is a colour other than black (entries
  // 10..15 are black, which XOR leaves as it is).
  set_draw_color(4);
  set_write_mode(1);
  zorvic::trace::Recorder trace;
  move_to(2, 5);
  line_to(30, 5);
  const auto rops = trace.only({"SetROP2"});
  // One line makes four calls: both contexts are set to XOR before drawing and both are put back
  // to copy after it.
  ASSERT_EQ(rops.size(), 4u);
  EXPECT_EQ(num_arg(rops[0], 1), R2_XORPEN);
  EXPECT_EQ(num_arg(rops[3], 1), R2_COPYPEN);
  for (HDC dc : {graphics_state.window_dc, graphics_state.memory_dc})
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
  EXPECT_NE(pixel(10, 5), rgb_of(9));
  EXPECT_EQ(pixel(10, 4), rgb_of(9));
  move_to(2, 5);
  line_to(30, 5);
  // XOR with the same pen twice cancels out, so the whole row must be the fill colour again,
  // including the pixels beside the line that neither pass touched.
  for (int x = 0; x < 40; ++x) EXPECT_EQ(pixel(x, 5), rgb_of(9)) << "x " << x;
}

TEST(LineSettingsClosed, EveryOperationRecordsTheClosedLayer) {
  NEEDS_OUR_PLATFORM();
  open_default();
  close_graphics();
  // Discards any code left by the open and close, so that what is read below comes from the calls
  // under test.
  graphics_result();
  const std::vector<std::pair<std::string, std::function<void()>>> setters = {
      {"set_line_settings", [] { set_line_settings(1, 0, 1); }},
      {"set_write_mode", [] { set_write_mode(1); }},
      {"set_aspect_ratio", [] { set_aspect_ratio(1, 2); }},
      {"move_to", [] { move_to(1, 2); }},
      {"move_relative", [] { move_relative(1, 2); }},
      {"line_to", [] { line_to(1, 2); }},
      {"line_relative", [] { line_relative(1, 2); }},
  };
  for (const auto& s : setters) {
    zorvic::trace::Recorder trace;
    s.second();
    EXPECT_EQ(graphics_result(), 1400) << s.first;
    EXPECT_TRUE(trace.lines().empty()) << s.first;
  }
  // Values the layer would not store, so the checks below show that the getters leave the caller's
  // variables alone when the layer is closed.
  int style = -1, thickness = -1, ax = -1, ay = -1;
  unsigned pattern = 99;
  get_line_settings(style, pattern, thickness);
  EXPECT_EQ(graphics_result(), 1400);
  get_aspect_ratio(ax, ay);
  EXPECT_EQ(graphics_result(), 1400);
  EXPECT_EQ(style, -1);
  EXPECT_EQ(pattern, 99u);
  EXPECT_EQ(thickness, -1);
  EXPECT_EQ(ax, -1);
  EXPECT_EQ(ay, -1);
  // These return their value and so cannot leave it unset. They give 0, which is also a valid mode
  // or position, and the recorded result is what tells the two apart.
  for (const auto& query : {get_write_mode, current_x, current_y}) {
    EXPECT_EQ(query(), 0);
    EXPECT_EQ(graphics_result(), 1400);
  }
}

}  // namespace
