// Images: a rectangle of the active page copied out into a caller's buffer
// (a 16-byte header, then 32-bit pixels, rows top first) and copied back in
// with one of five raster operations, through image_bitmap in aux_dc[0].
#include <cstdint>
#include <cstring>

#include "graphics/graphics.h"
#include "graphics/graphics_state.h"

namespace {

struct image_header {
  int32_t width;
  int32_t height;
  uint32_t tag;
  uint32_t reserved;
};
static_assert(sizeof(image_header) == 16, "the header the buffer format names");

// The raster operation of each put_image operation.
const DWORD image_rops[5] = {SRCCOPY, SRCINVERT, SRCPAINT, SRCAND, NOTSRCCOPY};

// The bytes of a width x height image, or 0 when either is below 1 or the
// total does not fit in 32 bits.
uint32_t bytes_for(int64_t width, int64_t height) {
  if (width < 1 || height < 1 || width > UINT32_MAX || height > UINT32_MAX) return 0;
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  if (pixels > (UINT32_MAX - sizeof(image_header)) / 4) return 0;
  return static_cast<uint32_t>(sizeof(image_header) + 4 * pixels);
}

uint32_t bytes_for_rectangle(int left, int top, int right, int bottom) {
  return bytes_for(int64_t{right} - left + 1, int64_t{bottom} - top + 1);
}

// A 32-bit top-down DIB of the image's size: what GetDIBits writes and
// SetDIBits reads.
BITMAPINFO pixel_format(int32_t width, int32_t height) {
  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// image_bitmap at width x height: kept when it has that size, otherwise made
// anew (window-compatible) and the old one released.  It is selected into
// aux_dc[0] only for the length of one copy, so it is free to release here
// and to read and write with GetDIBits and SetDIBits.  Null, with error 8
// recorded, when it cannot be made.
HBITMAP image_bitmap_of_size(int32_t width, int32_t height) {
  graphics_record& g = graphics_state;
  if (g.image_bitmap) {
    BITMAP held;
    if (GetObjectA(g.image_bitmap, sizeof held, &held) == sizeof held && held.bmWidth == width &&
        held.bmHeight == height)
      return g.image_bitmap;
  }
  const HBITMAP fresh = CreateCompatibleBitmap(g.window_dc, width, height);
  if (!fresh) {
    g.last_error = ERROR_NOT_ENOUGH_MEMORY;
    return nullptr;
  }
  if (g.image_bitmap) DeleteObject(g.image_bitmap);
  g.image_bitmap = fresh;
  return fresh;
}

// Whether the rectangle (viewport coordinates) lies wholly on the page.
bool on_page(int left, int top, int right, int bottom) {
  const graphics_record& g = graphics_state;
  const int64_t x0 = int64_t{left} + g.viewport_left, y0 = int64_t{top} + g.viewport_top;
  const int64_t x1 = int64_t{right} + g.viewport_left, y1 = int64_t{bottom} + g.viewport_top;
  return x0 >= 0 && y0 >= 0 && x1 < g.screen_width && y1 < g.screen_height;
}

}  // namespace

unsigned image_size(int left, int top, int right, int bottom) {
  if (!require_open()) return 0;
  const uint32_t bytes = bytes_for_rectangle(left, top, right, bottom);
  if (bytes == 0) reject_argument();
  return bytes;
}

void get_image(int left, int top, int right, int bottom, void* buffer) {
  if (!require_open()) return;
  if (!buffer || bytes_for_rectangle(left, top, right, bottom) == 0) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  const int32_t width = right - left + 1, height = bottom - top + 1;
  const HBITMAP bitmap = image_bitmap_of_size(width, height);
  if (!bitmap) return;
  const HDC aux = g.aux_dc[0];
  const HGDIOBJ previous = SelectObject(aux, bitmap);
  // The copy leaves what lies off the page untouched: it is cleared first.
  if (!on_page(left, top, right, bottom)) PatBlt(aux, 0, 0, width, height, BLACKNESS);
  BitBlt(aux, 0, 0, width, height, g.memory_dc, left, top, SRCCOPY);
  SelectObject(aux, previous);
  const image_header header = {width, height, image_format_tag, 0};
  unsigned char* bytes = static_cast<unsigned char*>(buffer);
  std::memcpy(bytes, &header, sizeof header);
  BITMAPINFO info = pixel_format(width, height);
  unsigned char* pixels = bytes + sizeof header;
  GetDIBits(aux, bitmap, 0, static_cast<UINT>(height), pixels, &info, DIB_RGB_COLORS);
  // The fourth byte of each pixel is not colour (raster operations may have
  // set it in the bitmap): it is written as 0.
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  for (size_t i = 0; i < count; ++i) pixels[4 * i + 3] = 0;
}

void put_image(int x, int y, const void* buffer, int operation) {
  if (!require_open()) return;
  if (!buffer || static_cast<unsigned>(operation) > 4u) {
    reject_argument();
    return;
  }
  image_header header;
  std::memcpy(&header, buffer, sizeof header);
  if (header.tag != image_format_tag || bytes_for(header.width, header.height) == 0) {
    reject_argument();
    return;
  }
  graphics_record& g = graphics_state;
  const HBITMAP bitmap = image_bitmap_of_size(header.width, header.height);
  if (!bitmap) return;
  const HDC aux = g.aux_dc[0];
  const BITMAPINFO info = pixel_format(header.width, header.height);
  const unsigned char* pixels = static_cast<const unsigned char*>(buffer) + sizeof header;
  SetDIBits(aux, bitmap, 0, static_cast<UINT>(header.height), pixels, &info, DIB_RGB_COLORS);
  const HGDIOBJ previous = SelectObject(aux, bitmap);
  const DWORD rop = image_rops[operation];
  draw_in_targets([&](HDC dc) { BitBlt(dc, x, y, header.width, header.height, aux, 0, 0, rop); });
  SelectObject(aux, previous);
}
