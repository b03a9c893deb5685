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

// What went wrong while writing one file.  libpng's own handlers would
// print every error and warning on standard error, once for every snapshot
// that fails; the caller tells the reason once instead.
struct Failure {
  std::string reason;
};

[[noreturn]] void png_failed(png_structp png, png_const_charp message) {
  auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
  // A failed write leaves its cause in errno (a full disk, a file too large).
  failure->reason =
      errno != 0 ? std::strerror(errno) : std::string("the PNG could not be encoded: ") + message;
  png_longjmp(png, 1);
}

// Warnings do not stop the file being written: nothing to tell.
void png_warned(png_structp, png_const_charp) {}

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
  Failure failure;
  errno = 0;
  png_structp png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, &failure, png_failed,
                                              png_warned, &a, arena_malloc, arena_free);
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
  if (!png || !info) failure.reason = "no memory for the PNG encoder";
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // What is still buffered goes out on closing, and may fail there.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    failure.reason = std::strerror(errno);
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    failure.reason = std::strerror(errno);
  }
  if (!ok) {
    if (why) *why = failure.reason.empty() ? "the file could not be written" : failure.reason;
    std::remove(temp.c_str());
  }
  return ok;
}

}  // namespace zorvic::display
