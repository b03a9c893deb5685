// A recording stand-in for the graphics layer: every interface operation
// appends one line, "name(arg, arg, ...)", to a log that the demo's tests
// read back, so the demo's calls can be checked in order without a window.
#pragma once

#include <string>
#include <vector>

namespace fake_graphics {

// The calls recorded since the last clear, oldest first.
std::vector<std::string>& log();
void clear();

}  // namespace fake_graphics
