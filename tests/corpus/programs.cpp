// The table of the corpus.  Text areas are generous about the width of the
// text (the fonts differ) and keep clear of the lines and fills around it,
// which are compared exactly.
#include "programs.h"

namespace zorvic::corpus {
namespace {

using K = Step::Kind;

Step move(int x, int y) {
  return Step{K::move, x, y, ""};
}
Step press(int x, int y) {
  return Step{K::press, x, y, ""};
}
Step release(int x, int y) {
  return Step{K::release, x, y, ""};
}
Step type(const std::string& text) {
  return Step{K::type, 0, 0, text};
}
Step key(const std::string& name) {
  return Step{K::key, 0, 0, name};
}
Step resize(int width, int height) {
  return Step{K::resize, width, height, ""};
}

constexpr int kWide = 100000;  // a right or bottom edge beyond any window

std::vector<Program> make_corpus() {
  std::vector<Program> list;
  list.reserve(32);  // each entry is filled in before the next is added
  auto add = [&list](const char* name, const char* title) -> Program& {
    list.push_back(Program{});
    list.back().name = name;
    list.back().title = title;
    return list.back();
  };

  add("hello", "Hello Program").text_areas = {{0, 0, kWide, 70}};

  Program& centred = add("hello_centred", "Centred Hello");
  centred.text_areas = {{0, 0, kWide, kWide}};
  centred.centred_text = true;

  add("lines", "Line Art");
  add("star", "Polyline Star");

  // Five one-second ticks, then it rests (a second to spare for a slow
  // timer on a loaded machine).
  Program& clock = add("clock", "Stopwatch");
  clock.settle_ms = 6000;
  clock.text_areas = {{0, 0, kWide, 34}};

  Program& keys = add("keys", "Keyboard Echo");
  keys.script = {move(60, 60), type("Hello, Win32!"), key("BackSpace"), type("?")};
  keys.text_areas = {{0, 0, kWide, kWide}};

  // Two strokes, and a move without the button between them.
  add("scribble", "Mouse Scribble").script = {press(20, 20),  move(60, 40),     move(100, 100),
                                              move(180, 60),  move(250, 150),   release(250, 150),
                                              move(30, 150),  press(30, 150),   move(120, 190),
                                              move(200, 120), release(200, 120)};

  // Sixty frames of 20 ms, then it rests.
  add("bounce", "Bouncing Ball").settle_ms = 2000;

  // The sixteen cells agree; the background between them does not.
  add("greys", "Sixteen Greys").known_difference =
      "COLOR_BTNFACE is the classic C0C0C0 grey in ours, the F5F5F5 of its own theme in Wine "
      "and F0F0F0 in Windows 10";

  Program& resize_me = add("resize", "Resize Me");
  resize_me.script = {resize(300, 200)};
  resize_me.text_areas = {{5, 5, 140, 30}};

  Program& closebox = add("closebox", "Close Box Demo");
  closebox.text_areas = {{0, 0, kWide, kWide}};
  closebox.close_box = "Close Box";

  add("unicode", "Unicode Window").text_areas = {{0, 0, kWide, kWide}};

  Program& subclass = add("subclass", "Subclassed Window");
  subclass.script = {move(60, 50), type("abc, Def!")};
  subclass.text_areas = {{0, 0, kWide, kWide}};

  add("shapes", "Filled Shapes");

  // Drawn in logical units about the centre; the second size turns the
  // square face into a wide window, which keeps the face round.
  add("analog", "Analog Clock").script = {resize(360, 240)};

  // The text of the page by its boxes: above the two frames, inside each
  // frame (clear of its lines) and the table and line below them; the
  // frames themselves by their pixels.
  add("textlayout", "Text Layout").text_areas = {
      {0, 0, kWide, 175}, {12, 182, 188, 228}, {212, 192, 378, 218}, {0, 235, kWide, kWide}};

  // The graphics layer's examples, in its window.  Their scripted runs
  // draw the same picture every time and wait for WM_CLOSE.
  auto layer = [&add](const char* name) -> Program& {
    Program& p = add(name, "Windows Zorvic");
    p.layer = true;
    return p;
  };
  // Their text areas hold the titles; the gallery's are its panels'.
  layer("gallery").text_areas = {{0, 0, kWide, 22}, {0, 240, kWide, 262}};
  layer("styles").text_areas = {{0, 0, kWide, 24}, {0, 120, kWide, 148}, {0, 272, kWide, 296}};
  // The fonts' column, the sizes, the user size, the justifications with
  // their crosses and the turned text, each apart.
  Program& text = layer("text");
  text.text_areas = {{0, 0, 330, 320},
                     {0, 320, 330, 390},
                     {0, 390, 330, kWide},
                     {330, 20, 590, 260},
                     {580, 290, kWide, kWide}};
  text.known_difference =
      "Wine has no Script face and draws fonts 5 and 7 in a sans face, whose boxes reach "
      "4 pixels less low; and the turned text's letters, compared as rows, split into other "
      "runs in the two renderings of its face";
  // Sixty frames of 20 ms on two pages, then it rests.
  Program& animation = layer("animation");
  animation.settle_ms = 2000;
  animation.text_areas = {{22, 22, 300, 44}};
  layer("sketch").text_areas = {{0, 0, 600, 22}};
  // The sprite's walk: 28 steps of 20 ms after a box shown for 300 ms.
  Program& images = layer("images");
  images.settle_ms = 1500;
  images.text_areas = {{0, 0, kWide, 24}};
  // The bars' titles and numbers, and the line under them.
  layer("palette").text_areas = {{0, 14, kWide, 33},
                                 {0, 119, kWide, 135},
                                 {0, 164, kWide, 183},
                                 {0, 269, kWide, 285},
                                 {0, 324, kWide, 344}};
  return list;
}

}  // namespace

const std::vector<Program>& corpus() {
  static const std::vector<Program> programs = make_corpus();
  return programs;
}

}  // namespace zorvic::corpus
