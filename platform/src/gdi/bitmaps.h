// Bitmaps of every depth, DIB sections and the conversions of their bits:
// the driver work of CreateBitmap, Get/SetBitmapBits, CreateDIBSection,
// Get/SetDIBits, SetDIBitsToDevice, GdiFlush and loading .bmp files.
// Arguments arrive checked; nothing here reports to the call trace.
//
// Every bitmap is drawn as 32-bit cells (its BitmapObject's surface).  A
// 32-bit BI_RGB DIB section's bits are those cells (a bottom-up one with a
// negative pitch); a section of any other depth keeps the cells as a
// shadow of its bits, synchronised at two hooks:
//   sync_in(dc)  before an operation reads or writes the context's
//                pixels: cells refreshed from bits the program changed;
//   sync_out(dc) after an operation that may have changed pixels (and at
//                GdiFlush): the changed cells encoded into the bits, and
//                read back, so that the cells hold what the depth holds.
// Both cost one well-predicted branch while no such section exists.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "gdi/dc.h"
#include "gdi/objects.h"
#include "raster/dib.h"
#include "windows.h"

namespace zorvic::gdi {

struct DibSection {
  raster::DibLayout layout;
  uint8_t* bits = nullptr;      // layout.image_size bytes, owned
  Surface* surface = nullptr;   // the bitmap's cells
  bool direct = false;          // the bits are the cells (32-bit, 8-8-8 masks)
  std::vector<uint8_t> kept;    // the bits as last synchronised (shadowed sections)
  uint32_t synced_changes = 0;  // surface->changes when last synchronised
  ~DibSection();
};

namespace detail {
extern std::atomic<int> shadowed_sections;
void sync_in_slow(const Surface* surface);
void sync_out_slow(const Surface* surface);
}  // namespace detail

inline void sync_in(const DeviceContext& dc) {
  if (detail::shadowed_sections.load(std::memory_order_relaxed)) detail::sync_in_slow(dc.surface);
}
inline void sync_out(const DeviceContext& dc) {
  if (detail::shadowed_sections.load(std::memory_order_relaxed)) detail::sync_out_slow(dc.surface);
}
// The scope of one drawing entry point on a context: the context's
// section cells refreshed from its bits on entry, the drawn cells encoded
// into the bits on exit.  While the context holds no shadowed section (its
// shadowed_surface flag) each end costs one well-predicted branch.  Every
// entry point that reads or writes a context's pixels opens one, e.g.
//   gdi::SurfaceUse use(*dc);
// right after its handles are checked and before the driver call; one that
// only reads them (GetPixel, the source of a transfer) opens a
// SurfaceRead.  Driver code nests them freely: a second one finds the cells
// already in step.
class SurfaceUse {
 public:
  explicit SurfaceUse(const DeviceContext& dc) : dc_(dc.shadowed_surface ? &dc : nullptr) {
    if (dc_) detail::sync_in_slow(dc_->surface);
  }
  ~SurfaceUse() {
    if (dc_) detail::sync_out_slow(dc_->surface);
  }
  SurfaceUse(const SurfaceUse&) = delete;
  SurfaceUse& operator=(const SurfaceUse&) = delete;

 private:
  const DeviceContext* dc_;
};
class SurfaceRead {
 public:
  explicit SurfaceRead(const DeviceContext& dc) {
    if (dc.shadowed_surface) detail::sync_in_slow(dc.surface);
  }
  SurfaceRead(const SurfaceRead&) = delete;
  SurfaceRead& operator=(const SurfaceRead&) = delete;
};

// The same for a bitmap that is read or written outside a context.
void sync_in(BitmapObject& bitmap);
void sync_out(BitmapObject& bitmap);
// GdiFlush's work: every section's drawn cells into its bits, and bits the
// program changed into the cells.
void flush_all_sections();

// The depth a bitmap reports: its section's, or its format's.
int bitmap_depth(const BitmapObject& bitmap);

// Whether the context draws into a 32-bit bitmap or a section whose cells
// carry a fourth byte (the program's, or its pixels' spare bits); every
// other surface's cells are 0x00RRGGBB.
bool has_fourth_byte(const DeviceContext& dc);

// GetObject of a bitmap: a DIBSECTION for a section when the buffer holds
// one, else a BITMAP; with a null buffer the BITMAP's size; 0 for a buffer
// smaller than a BITMAP.
int describe_bitmap(BitmapObject& bitmap, int size, void* buffer);

// GetBitmapBits / SetBitmapBits: up to `size` bytes of the bitmap's bits in
// its depth's layout (rows padded to WORDs, top row first); whole rows and
// then a part row.  The bytes done.
long get_bitmap_bits(BitmapObject& bitmap, long size, uint8_t* bits);
long set_bitmap_bits(BitmapObject& bitmap, long size, const uint8_t* bits);

// A DIB section of the layout (its colour table already resolved); its
// bits, zero-filled, through `bits_out`.  Null when memory or the handle
// quota is spent.
HBITMAP make_dib_section(raster::DibLayout layout, void** bits_out);

// GetDIBits with null bits: the header filled (bit count 0 in), or the
// colour table or masks (bit count set).  The lines it reports.
int query_dib_header(BitmapObject& bitmap, BITMAPINFO* info);
// GetDIBits with bits: `lines` DIB rows from `start` (counted as the DIB
// stores them) converted into `bits`, the colour table of 1..8 bits into
// `info`.  The rows copied.
int get_dib_bits(BitmapObject& bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
                 const raster::DibLayout& layout);
// SetDIBits: the rows into the bitmap.  The rows set.
int set_dib_bits(BitmapObject& bitmap, UINT start, UINT lines, const void* bits,
                 const raster::DibLayout& layout);
// SetDIBitsToDevice: a source rectangle of the DIB (its origin the lower
// left for a bottom-up DIB) drawn at (x, y) through the clip; only rows
// start .. start + lines - 1 are in `bits`.  The rows given that lie below
// the source rectangle's top (all of them for a top-down DIB).
int set_dib_bits_to_device(DeviceContext& dc, int x, int y, int width, int height, int src_x,
                           int src_y, UINT start, UINT lines, const void* bits,
                           const raster::DibLayout& layout);
// Get/SetDIBColorTable of the section selected into a context.
UINT dib_color_table(DeviceContext& dc, UINT start, UINT count, RGBQUAD* colors, bool set);

// LoadImage(LR_LOADFROMFILE) of a .bmp file: a bitmap of the display's
// depth (monochrome with LR_MONOCHROME), or a DIB section of the file's
// depth with LR_CREATEDIBSECTION; cx, cy non-zero stretch it.  Null with
// the error set: ERROR_FILE_NOT_FOUND, ERROR_FILE_INVALID (empty) or
// ERROR_INVALID_DATA (anything malformed).
HBITMAP load_bmp_file(const std::string& path, int cx, int cy, UINT flags);
// The same for a .bmp file held in memory.
HBITMAP load_bmp_data(const uint8_t* data, size_t size, int cx, int cy, UINT flags);

}  // namespace zorvic::gdi
