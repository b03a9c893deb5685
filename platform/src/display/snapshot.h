// The PNG snapshot writer: a client surface as an 8-bit RGB PNG file,
// written to a temporary file in the same folder and renamed over the
// target, so that a reader never sees half a file.
#pragma once

#include <cstdint>
#include <string>

namespace zorvic::display {

// `pixels` are 0x00RRGGBB, `pitch` in pixels.  False with a reason when the
// file cannot be written.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, int pitch,
               std::string* why);

}  // namespace zorvic::display
