// Writing snapshots with libpng.  Compression is kept low: a snapshot is
// written up to four times a second by the display thread, and speed
// matters more there than file size.
#include "display/snapshot.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace zorvic::display {
namespace {

// libpng and zlib allocate a few hundred KiB for every image; a snapshot
// every 250 ms would churn that much memory for as long as the program
// runs.  Their blocks come from one arena instead, reused for every file
// (a block that does not fit falls back to malloc).
struct Arena {
  std::mutex mutex;  // one snapshot at a time
  std::vector<unsigned char> bytes = std::vector<unsigned char>(4u << 20);
  size_t top = 0;
  std::vector<png_byte> row;
};

Arena& arena() {
  static Arena* a = new Arena;  // never destroyed: a last snapshot may be written at exit
  return *a;
}

png_voidp arena_malloc(png_structp png, png_alloc_size_t size) {
  Arena& a = *static_cast<Arena*>(png_get_mem_ptr(png));
  size_t need = (size + 15) & ~size_t{15};
  if (a.top + need <= a.bytes.size()) {
    void* p = a.bytes.data() + a.top;
    a.top += need;
    return p;
  }
  return std::malloc(size);
}

void arena_free(png_structp png, png_voidp p) {
  Arena& a = *static_cast<Arena*>(png_get_mem_ptr(png));
  auto* b = static_cast<unsigned char*>(p);
  if (b >= a.bytes.data() && b < a.bytes.data() + a.bytes.size()) return;  // freed with the arena
  std::free(p);
}

}  // namespace

bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, int pitch,
               std::string* why) {
  if (width <= 0 || height <= 0) {
    if (why) *why = "the window has no client area";
    return false;
  }
  std::string temp = path + ".tmp" + std::to_string(getpid());
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (!file) {
    if (why) *why = std::strerror(errno);
    return false;
  }
  Arena& a = arena();
  std::lock_guard<std::mutex> lock(a.mutex);
  a.top = 0;
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr, &a,
                                              arena_malloc, arena_free);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte>& row = a.row;
  row.resize(static_cast<size_t>(width) * 3);
  volatile bool ok = false;  // read after a libpng error jumps back
  if (png && info && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const uint32_t* src = pixels + static_cast<size_t>(y) * pitch;
      for (int x = 0; x < width; ++x) {
        row[x * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(file) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    if (why) *why = std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  if (!ok) {
    if (why) *why = "the PNG could not be encoded or the file could not be written";
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace zorvic::display
