// The corpus: the programs of examples/win32, what the harness does to each
// (its input script) and how their captures are compared.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "image_compare.h"

namespace zorvic::corpus {

// One step of a user's input, in client-area coordinates.
struct Step {
  enum class Kind { move, press, release, type, key, resize };
  Kind kind;
  int x = 0, y = 0;  // move, press, release: the point; resize: the new client size
  std::string text;  // type: the characters; key: an X keysym name
};

struct Program {
  std::string name;   // examples/win32/NAME.c, or examples/layer/NAME.cpp
  std::string title;  // its main window's title
  // One of the graphics layer's examples (examples/layer), which the
  // corpus runs with ZORVIC_EXAMPLE_RUN=scripted: the interactive ones play
  // their fixed session, and each waits for its window's close.
  bool layer = false;
  // The least time from the window's appearance to the first capture, for
  // programs that draw on a timer until they rest.
  int settle_ms = 0;
  std::vector<Step> script;
  // Where the program writes text: compared by the boxes of its lines,
  // by their middles when the program centres its text.
  std::vector<Area> text_areas;
  bool centred_text = false;
  // The title of the box that WM_CLOSE opens, answered with Return; empty
  // when the window just closes.
  std::string close_box;
  // Not empty: the drawing services the program needs that the platform
  // does not have yet.  Such a program is built and run (it must show its
  // window and close on WM_CLOSE) but its pixels are compared later.
  std::string compared_later;
  // Not empty: why the two are known to differ.  A mismatch is then
  // reported, not failed, and a match fails until this is cleared.
  std::string known_difference;
};

const std::vector<Program>& corpus();

// A program's name in test output, its output folder and the build's list:
// the layer's examples as layer_NAME.
inline std::string display_name(const Program& program) {
  return (program.layer ? "layer_" : "") + program.name;
}
inline void PrintTo(const Program& program, std::ostream* out) {
  *out << display_name(program);
}

}  // namespace zorvic::corpus
