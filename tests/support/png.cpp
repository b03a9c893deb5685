// A small PNG reader on libpng's simplified interface, for tests.
#include "support/png.h"

#include <png.h>

#include <cstring>

namespace zorvic::test {

bool read_png(const std::string& path, Image* out, std::string* error) {
  png_image image;
  // libpng's simplified interface expects a zeroed structure with its version set before reading
  // begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (error) *error = image.message;
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which derives the buffer size from it; finish_read then
  // converts to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    if (error) *error = image.message;
    png_image_free(&image);
    return false;
  }
  // The caller's image is touched only after decoding succeeded, so a failed read leaves it
  // unchanged.
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  for (size_t i = 0; i < out->pixels.size(); ++i)
    out->pixels[i] =
        (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  return true;
}

}  // namespace zorvic::test
