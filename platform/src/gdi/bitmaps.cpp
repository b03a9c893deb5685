// Bitmaps of every depth and DIB sections: records, bits in and out, the
// synchronisation of sections' cells with their bits, and the transfer of
// DIB rows to a context.
#include "gdi/bitmaps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/handles.h"
#include "raster/bitmap_layout.h"
#include "raster/format.h"

namespace zorvic::gdi {

namespace detail {
// Equals the size of shadowed(). It is stored under sections_lock() whenever a section joins or
// leaves the list, so the inline hooks can test it without taking the lock.
std::atomic<int> shadowed_sections{0};
}  // namespace detail

namespace {

// Sections whose cells shadow their bits.  Drawing runs on one thread at a
// time, but sections come and go on any.
std::mutex& sections_lock() {
  static std::mutex m;
  return m;
}
std::vector<DibSection*>& shadowed() {
  // The pointers do not own their sections: make_dib_section adds one and ~DibSection takes it
  // out. Hold sections_lock() for every use of the list.
  static std::vector<DibSection*> list;
  return list;
}

// Finds a section by the address of its bitmap's surface. Direct sections are not in the list, so
// for them, as for a plain bitmap, the answer is null. The lock covers the search alone; the
// section must stay alive while the caller uses the result.
DibSection* find_shadowed(const Surface* surface) {
  std::lock_guard<std::mutex> lock(sections_lock());
  for (DibSection* s : shadowed())
    if (s->surface == surface) return s;
  return nullptr;
}

// Makes bits, cells and `kept` agree, taking the bits as the truth: any drawing not yet encoded is
// lost. It does not bump `changes`, so a caller that has altered the picture calls touch() and
// then notes the new count itself.
void decode_all(DibSection& s) {
  for (int y = 0; y < s.layout.height; ++y)
    raster::dib_to_carrying_cells(s.layout, s.bits, y, 0, s.layout.width, s.surface->row(y));
  s.kept.assign(s.bits, s.bits + s.layout.image_size);
  s.synced_changes = s.surface->changes.load(std::memory_order_relaxed);
}

// The program writes into the bits without any call, so comparing them with the last snapshot is
// how a change is found. One differing byte decodes the whole image again, which is why drawn
// cells have to be encoded before the next refresh.
void refresh(DibSection& s) {
  if (s.direct) return;
  if (std::memcmp(s.bits, s.kept.data(), s.layout.image_size) != 0) decode_all(s);
}

// Only the pixels drawing changed are written: one the drawing left alone
// keeps the program's bytes, also those no cell tells apart (an index past
// the colour table, an entry the table holds twice).  The spare bits of a
// pixel (raster::spare_bits) ride in its cell's fourth byte.
void encode(DibSection& s) {
  if (s.direct) return;
  // An unchanged count means nothing was drawn since the last synchronisation, which spares the
  // decoding and comparing of every row.
  if (s.surface->changes.load(std::memory_order_relaxed) == s.synced_changes) return;
  std::vector<uint32_t> before(static_cast<size_t>(s.layout.width));
  // Without spare bits the fourth byte of a cell means nothing to the section, so a difference
  // there must not count as drawing.
  const uint32_t compared = raster::spare_bits(s.layout) ? 0xFFFFFFFFu : 0x00FFFFFFu;
  for (int y = 0; y < s.layout.height; ++y) {
    // The comparison is with the cells as decoded from `kept`, not from the current bits: the
    // program may have written to the bits since, and that must not pass for drawing.
    raster::dib_to_carrying_cells(s.layout, s.kept.data(), y, 0, s.layout.width, before.data());
    const uint32_t* cells = s.surface->row(y);
    for (int x = 0; x < s.layout.width;) {
      if (((cells[x] ^ before[x]) & compared) == 0) {
        ++x;
        continue;
      }
      // Gathers a run of changed pixels to convert in one call. With pixels 2, 3 and 4 changed, x
      // is 2 and end stops at 5, so three pixels are written and the scan goes on from 5.
      int end = x + 1;
      while (end < s.layout.width && ((cells[end] ^ before[end]) & compared) != 0) ++end;
      raster::carrying_cells_to_dib(s.layout, s.bits, y, x, end - x, cells + x);
      x = end;
    }
  }
  // This also renews `kept` and the noted count, and brings in bytes the program wrote to pixels
  // that drawing left alone.
  decode_all(s);  // the cells now hold what the depth keeps of them
}

// The layout of a device-dependent bitmap's rows as GetBitmapBits gives
// them, or a section's own rows top-down.
size_t ddb_row_bytes(const BitmapObject& b) {
  if (b.dib) return b.dib->layout.stride;
  return static_cast<size_t>(b.format->row_bytes(b.surface.width));
}

// A bitmap of a depth that cannot be drawn into holds only what its depth
// keeps: its cells go through its bits and back.
void quantise(BitmapObject& b) {
  // Sections are left out because encode already takes their cells through the bits and back.
  if (b.dib || b.format->selectable) return;
  std::vector<uint8_t> bytes(ddb_row_bytes(b) * static_cast<size_t>(b.surface.height));
  b.format->store_bits(b.surface, bytes.data(), b.surface.height);
  b.format->load_bits(b.surface, bytes.data());
}

// The colour table GetDIBits writes for `bits` (1..8) reading `b`: a
// section's own at its depth, else the depth's default colours.
std::vector<uint32_t> table_for(const BitmapObject& b, int bits) {
  // A section's table fits only its own depth; a 4-bit section read as 8 bits gets the 256 default
  // colours instead.
  if (b.dib && b.dib->layout.bits == bits) return b.dib->layout.colors;
  const uint32_t* c = raster::default_colors(bits);
  return std::vector<uint32_t>(c, c + (1 << bits));
}

// Entries are 0x00RRGGBB and go right behind the header, whatever its size: with a 40-byte header
// entry 2 lands at byte 48. The caller's buffer must have room for all of `colors`.
void write_table(BITMAPINFO* info, const std::vector<uint32_t>& colors) {
  for (size_t i = 0; i < colors.size(); ++i) {
    RGBQUAD q;
    q.rgbRed = static_cast<BYTE>(colors[i] >> 16);
    q.rgbGreen = static_cast<BYTE>(colors[i] >> 8);
    q.rgbBlue = static_cast<BYTE>(colors[i]);
    q.rgbReserved = 0;
    std::memcpy(reinterpret_cast<uint8_t*>(info) + info->bmiHeader.biSize + 4 * i, &q, 4);
  }
}

// Where a header of `size` bytes keeps BI_BITFIELDS masks.
uint8_t* masks_of(BITMAPINFO* info) {
  uint8_t* base = reinterpret_cast<uint8_t*>(info);
  // From V4 on the masks are fields of the header itself; a shorter header has them directly after
  // its biSize bytes.
  if (info->bmiHeader.biSize >= sizeof(BITMAPV4HEADER))
    return base + offsetof(BITMAPV4HEADER, bV4RedMask);
  return base + info->bmiHeader.biSize;
}

}  // namespace

// The section leaves the list before its bits are freed, so that a later search or flush cannot
// come upon freed memory. One that failed before it was listed passes through here too, and the
// removal then finds nothing.
DibSection::~DibSection() {
  if (!direct) {
    std::lock_guard<std::mutex> lock(sections_lock());
    auto& list = shadowed();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    detail::shadowed_sections.store(static_cast<int>(list.size()), std::memory_order_relaxed);
  }
  std::free(bits);
}

namespace detail {
void sync_in_slow(const Surface* surface) {
  if (DibSection* s = find_shadowed(surface)) refresh(*s);
}
void sync_out_slow(const Surface* surface) {
  if (DibSection* s = find_shadowed(surface)) encode(*s);
}
}  // namespace detail

void sync_in(BitmapObject& bitmap) {
  if (bitmap.dib) refresh(*bitmap.dib);
}
void sync_out(BitmapObject& bitmap) {
  if (bitmap.dib) encode(*bitmap.dib);
}

// The lock is held just long enough to copy the list, not while whole images are converted.
void flush_all_sections() {
  std::vector<DibSection*> list;
  {
    std::lock_guard<std::mutex> lock(sections_lock());
    list = shadowed();
  }
  for (DibSection* s : list) {
    // Drawn cells go first: encode writes them and then decodes all the bits, which also picks up
    // the program's own changes. A refresh here would overwrite the drawing whenever the bits had
    // changed too. Where both changed the same pixel, the drawn one stays.
    if (s->surface->changes.load(std::memory_order_relaxed) != s->synced_changes)
      encode(*s);
    else
      refresh(*s);
  }
}

bool has_fourth_byte(const DeviceContext& dc) {
  return dc.format->fourth_byte;
}

// A section's format is one of the two colour formats whatever its depth, so its depth has to come
// from the layout.
int bitmap_depth(const BitmapObject& bitmap) {
  return bitmap.dib ? bitmap.dib->layout.bits : bitmap.format->bits_per_pixel;
}

int describe_bitmap(BitmapObject& b, int size, void* buffer) {
  BITMAP bm{};
  bm.bmType = 0;
  bm.bmWidth = b.surface.width;
  bm.bmHeight = b.surface.height;
  bm.bmWidthBytes = static_cast<LONG>(ddb_row_bytes(b));
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(bitmap_depth(b));
  bm.bmBits = b.dib ? b.dib->bits : nullptr;
  // Asked before the size is looked at, so with a null buffer `size` does not matter.
  if (!buffer) return sizeof bm;
  if (size < static_cast<int>(sizeof bm)) return 0;
  if (!b.dib || size < static_cast<int>(sizeof(DIBSECTION))) {
    std::memcpy(buffer, &bm, sizeof bm);
    return sizeof bm;
  }
  const raster::DibLayout& l = b.dib->layout;
  DIBSECTION ds{};
  ds.dsBm = bm;
  ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
  ds.dsBmih.biWidth = l.width;
  // The height is given as a positive number for a top-down section as well.
  ds.dsBmih.biHeight = l.height;
  ds.dsBmih.biPlanes = 1;
  ds.dsBmih.biBitCount = static_cast<WORD>(l.bits);
  // A 16-bit section reports BI_BITFIELDS however it was made, so its masks are always filled in
  // below; a 32-bit one does so only if it was made with masks.
  ds.dsBmih.biCompression =
      l.bits == 16 || (l.bits == 32 && l.compression == BI_BITFIELDS) ? BI_BITFIELDS : BI_RGB;
  ds.dsBmih.biSizeImage = static_cast<DWORD>(l.image_size);
  ds.dsBmih.biClrUsed = l.bits <= 8 ? 1u << l.bits : 0;
  if (ds.dsBmih.biCompression == BI_BITFIELDS)
    for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = l.masks[i];
  std::memcpy(buffer, &ds, sizeof ds);
  return sizeof ds;
}

long get_bitmap_bits(BitmapObject& b, long size, uint8_t* bits) {
  sync_in(b);
  const size_t stride = ddb_row_bytes(b);
  const size_t total = stride * static_cast<size_t>(b.surface.height);
  if (!bits) return static_cast<long>(total);
  const size_t n = std::min(total, static_cast<size_t>(size));
  if (b.dib) {
    // The last row may be a part row: with a stride of 8 and n = 20 the rows take 8, 8 and 4
    // bytes.
    for (size_t y = 0; y * stride < n; ++y) {
      const size_t take = std::min(stride, n - y * stride);
      std::memcpy(bits + y * stride,
                  raster::dib_row(b.dib->layout, b.dib->bits, static_cast<int>(y)), take);
    }
    return static_cast<long>(n);
  }
  // store_bits writes whole rows, so they go to a buffer of full size first and only the n bytes
  // asked for reach the caller.
  std::vector<uint8_t> all(total);
  b.format->store_bits(b.surface, all.data(), b.surface.height);
  std::memcpy(bits, all.data(), n);
  return static_cast<long>(n);
}

long set_bitmap_bits(BitmapObject& b, long size, const uint8_t* bits) {
  sync_in(b);
  const size_t stride = ddb_row_bytes(b);
  const size_t total = stride * static_cast<size_t>(b.surface.height);
  const size_t n = std::min(total, static_cast<size_t>(size));
  if (b.dib) {
    for (size_t y = 0; y * stride < n; ++y) {
      const size_t take = std::min(stride, n - y * stride);
      std::memcpy(raster::dib_row(b.dib->layout, b.dib->bits, static_cast<int>(y)),
                  bits + y * stride, take);
    }
    // The new bits are decoded first, then the count is bumped so that the change is noticed, and
    // then that count is noted as synchronised. Without the last step the next encode would take
    // this change for drawing and compare every row for nothing.
    refresh(*b.dib);
    b.surface.touch();
    b.dib->synced_changes = b.surface.changes.load(std::memory_order_relaxed);
    return static_cast<long>(n);
  }
  std::vector<uint8_t> all(total);
  // The present bits are fetched first because load_bits takes the whole bitmap: bytes past the n
  // given must go back as they were.
  b.format->store_bits(b.surface, all.data(), b.surface.height);
  std::memcpy(all.data(), bits, n);
  b.format->load_bits(b.surface, all.data());
  b.surface.touch();
  return static_cast<long>(n);
}

HBITMAP make_dib_section(raster::DibLayout layout, void** bits_out) {
  if (!bitmap_size_ok(layout.width, layout.height)) return nullptr;
  auto section = std::make_shared<DibSection>();
  // Rounded up to whole 32-bit units and at least one, as direct sections are accessed as
  // uint32_t: 10 bytes become 12.
  const size_t bytes = std::max<size_t>(4, (layout.image_size + 3) / 4 * 4);
  section->bits = static_cast<uint8_t*>(std::calloc(1, bytes));
  if (!section->bits) return nullptr;
  section->layout = std::move(layout);
  const raster::DibLayout& l = section->layout;
  auto bitmap = std::make_unique<BitmapObject>();
  // Cells that carry the pixels' spare bits keep them through transfers.
  bitmap->format = raster::spare_bits(l) ? &raster::colour_bitmap_format : &raster::colour_format;
  Surface& s = bitmap->surface;
  s.width = l.width;
  s.height = l.height;
  // The surface lives inside the heap-allocated BitmapObject, so this address stays good when the
  // unique_ptr is moved into the handle table.
  section->surface = &s;
  section->direct =
      l.bits == 32 && l.masks[0] == 0xFF0000 && l.masks[1] == 0xFF00 && l.masks[2] == 0xFF;
  if (section->direct) {
    uint32_t* first = reinterpret_cast<uint32_t*>(section->bits);
    // Row 0 of a surface is the top one, which a bottom-up DIB stores last. For 4 x 3 pixels the
    // surface starts at cell 8 with a pitch of -4, so row 2 is at cell 0.
    s.pitch = l.top_down ? l.width : -l.width;
    s.pixels = l.top_down ? first : first + static_cast<size_t>(l.height - 1) * l.width;
  } else {
    const int pitch = raster::row_pitch(l.width);
    if (!bitmap->block.allocate(pitch, l.height)) return nullptr;
    s.pixels = bitmap->block.data();
    s.pitch = pitch;
    // Fills `kept` to image_size bytes, which refresh relies on when it compares that many.
    decode_all(*section);
  }
  // Both pointers are taken now because the section is about to move into the bitmap, and the
  // bitmap into the handle table.
  void* bits = section->bits;
  DibSection* raw = section.get();
  bitmap->dib = std::move(section);
  HBITMAP handle = static_cast<HBITMAP>(handles::add(Kind::bitmap, std::move(bitmap)));
  if (!handle) return nullptr;
  // Listed only once the handle exists, so no failure path leaves an entry behind.
  if (!raw->direct) {
    std::lock_guard<std::mutex> lock(sections_lock());
    shadowed().push_back(raw);
    detail::shadowed_sections.store(static_cast<int>(shadowed().size()), std::memory_order_relaxed);
  }
  *bits_out = bits;
  return handle;
}

int query_dib_header(BitmapObject& b, BITMAPINFO* info) {
  BITMAPINFOHEADER& h = info->bmiHeader;
  const int depth = bitmap_depth(b);
  // A bit count of 0 asks for a description of the bitmap; any other count falls through to the
  // table or masks for that depth.
  if (h.biBitCount == 0) {
    h.biWidth = b.surface.width;
    h.biHeight = b.surface.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(depth);
    h.biCompression = depth == 16 || depth == 32 ? BI_BITFIELDS : BI_RGB;
    if (b.dib && depth == 32 && b.dib->layout.compression == BI_RGB) h.biCompression = BI_RGB;
    // Rows are padded to 32 bits: 10 pixels of 24 bits are 240 bits, and 271 / 32 * 4 gives 32
    // bytes. The 64-bit arithmetic keeps the product from overflowing before it is narrowed.
    h.biSizeImage =
        static_cast<DWORD>((static_cast<unsigned long long>(b.surface.width) * depth + 31) / 32 *
                           4 * static_cast<unsigned long long>(b.surface.height));
    h.biXPelsPerMeter = 0;
    h.biYPelsPerMeter = 0;
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    return b.surface.height;
  }
  const int bits = h.biBitCount;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return 0;
  if (h.biWidth > 0 && h.biHeight != 0) {
    // The height is widened before it is negated, since the lowest 32-bit value has no positive
    // counterpart.
    const unsigned long long rows =
        h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    h.biSizeImage = static_cast<DWORD>((static_cast<unsigned long long>(h.biWidth) * bits + 31) /
                                       32 * 4 * rows);
  }
  if (bits <= 8) {
    write_table(info, table_for(b, bits));
  } else if (h.biCompression == BI_BITFIELDS) {
    uint32_t masks[3];
    if (b.dib && b.dib->layout.bits == bits)
      std::memcpy(masks, b.dib->layout.masks, sizeof masks);
    else
      raster::default_masks(bits, masks);
    std::memcpy(masks_of(info), masks, sizeof masks);
  }
  return 1;
}

int get_dib_bits(BitmapObject& b, UINT start, UINT lines, void* bits, BITMAPINFO* info,
                 const raster::DibLayout& given) {
  sync_in(b);
  raster::DibLayout layout = given;
  if (layout.bits <= 8) {
    // The same table serves the conversion and the caller, so the indices written below match the
    // colours returned in `info`.
    layout.colors = table_for(b, layout.bits);
    write_table(info, layout.colors);
  } else if (layout.compression == BI_BITFIELDS && !layout.masks[0] && !layout.masks[1] &&
             !layout.masks[2]) {
    raster::default_masks(layout.bits, layout.masks);
    std::memcpy(masks_of(info), layout.masks, sizeof layout.masks);
  }
  const UINT height = static_cast<UINT>(layout.height);
  if (start >= height) return 0;
  // Added in 64 bits so that a huge count cannot wrap: start 2 with 0xFFFFFFFF lines of a 10-row
  // DIB ends at 10.
  const UINT end =
      std::min<unsigned long long>(height, static_cast<unsigned long long>(start) + lines);
  const int n = std::min(layout.width, b.surface.width);
  std::vector<uint32_t> row(static_cast<size_t>(layout.width), 0);
  uint8_t* out = static_cast<uint8_t*>(bits);
  const bool indices = !b.dib && b.format == &raster::format_8bpp && layout.bits == 8;
  const uint32_t whole_byte = 0xFF000000u;
  // Fourth bytes are passed on only when both sides use the whole byte as spare bits.
  const bool fourth = raster::spare_bits(layout) == whole_byte &&
                      (b.dib ? raster::spare_bits(b.dib->layout) == whole_byte
                             : b.format == &raster::colour_bitmap_format);
  for (UINT r = start; r < end; ++r) {
    // Bottom-up row 0 is the lowest image row: with a layout height of 10 it is row 9.
    const int image_row =
        layout.top_down ? static_cast<int>(r) : layout.height - 1 - static_cast<int>(r);
    // Cleared for each row, so that columns and rows beyond the bitmap read as zero cells rather
    // than as the previous row.
    std::fill(row.begin(), row.end(), 0);
    if (image_row < b.surface.height)
      std::memcpy(row.data(), b.surface.row(image_row), static_cast<size_t>(n) * 4);
    uint8_t* dst = out + layout.stride * (r - start);
    std::memset(dst, 0, layout.stride);
    raster::cells_to_row(layout, dst, 0, layout.width, row.data());
    // An 8-bit bitmap's pixels are the indices they were set with.
    if (indices)
      for (int x = 0; x < n; ++x) dst[x] = raster::eight_bit_index(row[static_cast<size_t>(x)]);
    // A 32-bit bitmap's fourth bytes read into 32-bit rows that leave them free.
    if (fourth)
      for (int x = 0; x < n; ++x)
        dst[4 * x + 3] = static_cast<uint8_t>(row[static_cast<size_t>(x)] >> 24);
  }
  return static_cast<int>(end - start);
}

int set_dib_bits(BitmapObject& b, UINT start, UINT lines, const void* bits,
                 const raster::DibLayout& layout) {
  sync_in(b);
  const UINT height = static_cast<UINT>(layout.height);
  if (start >= height) return 0;
  const UINT end =
      std::min<unsigned long long>(height, static_cast<unsigned long long>(start) + lines);
  const int n = std::min(layout.width, b.surface.width);
  const uint8_t* in = static_cast<const uint8_t*>(bits);
  for (UINT r = start; r < end; ++r) {
    const int image_row =
        layout.top_down ? static_cast<int>(r) : layout.height - 1 - static_cast<int>(r);
    // A DIB taller than the bitmap has rows with no place to go; they are skipped but still count
    // in the result.
    if (image_row >= b.surface.height) continue;
    raster::row_to_surface(layout, in + layout.stride * (r - start), 0, n, b.surface.row(image_row),
                           b.format->monochrome);
  }
  // The order matters: cells are first reduced to the depth, then touch() bumps the count, and
  // only then does sync_out see a count that differs from the noted one. Without the touch it
  // would return with the section's bits unchanged.
  quantise(b);
  b.surface.touch();
  sync_out(b);
  return static_cast<int>(end - start);
}

int set_dib_bits_to_device(DeviceContext& dc, int x, int y, int width, int height, int src_x,
                           int src_y, UINT start, UINT lines, const void* bits,
                           const raster::DibLayout& layout) {
  // The rows given that lie below the top of the source rectangle.
  long long given = static_cast<long long>(src_y) + height - start;
  if (layout.top_down || given > static_cast<long long>(lines)) given = lines;
  const int result = static_cast<int>(given < 0 ? 0 : given);
  // The count is settled before this point, so it is returned even when nothing can be drawn.
  if (!dc.surface || width <= 0 || height <= 0) return result;
  sync_in(dc);
  // Columns of the source that exist.
  const long long j0 = std::max<long long>(0, -static_cast<long long>(src_x));
  // With src_x -3, width 10 and a DIB 5 wide, j0 is 3 and j1 is 8: the five existing columns land
  // at x + 3 to x + 7.
  const long long j1 = std::min<long long>(width, static_cast<long long>(layout.width) - src_x);
  if (j1 <= j0) return result;
  RECT bounds;
  bounds.left = static_cast<LONG>(std::max<long long>(INT32_MIN, x + j0));
  bounds.right = static_cast<LONG>(std::min<long long>(INT32_MAX, x + j1));
  bounds.top = y;
  bounds.bottom =
      static_cast<LONG>(std::min<long long>(INT32_MAX, static_cast<long long>(y) + height));
  const uint8_t* in = static_cast<const uint8_t*>(bits);
  const bool mono = dc.format->monochrome;
  Surface& surface = *dc.surface;
  bool drew = false;
  for_each_clip_rect(dc, bounds, [&](const RECT& r) {
    for (LONG row = r.top; row < r.bottom; ++row) {
      const long long i = static_cast<long long>(row) - y;  // 0 = the destination's top row
      // The DIB row as stored: bottom-up rows count from the bottom.
      const long long stored = layout.top_down ? src_y + i : src_y + (height - 1 - i);
      // Rows outside the band held in `bits` leave the destination as it is, so an image can be
      // sent in several bands.
      if (stored < start || stored >= static_cast<long long>(start) + lines || stored < 0 ||
          stored >= layout.height)
        continue;
      const uint8_t* src = in + layout.stride * static_cast<size_t>(stored - start);
      // A clip rectangle may begin right of x, and the source column moves along with it.
      const int sx = static_cast<int>(src_x + (r.left - x));
      raster::row_to_surface(layout, src, sx, r.right - r.left, surface.row(row) + r.left, mono);
      drew = true;
    }
  });
  // When the clip or the band left nothing to draw, the count stays as it is and there is nothing
  // to encode.
  if (drew) {
    surface.touch();
    sync_out(dc);
  }
  return result;
}

UINT dib_color_table(DeviceContext& dc, UINT start, UINT count, RGBQUAD* colors, bool set) {
  auto* b = handles::get_as<BitmapObject>(dc.bitmap, Kind::bitmap);
  if (!b || !b->dib || b->dib->layout.bits > 8) return 0;
  DibSection& s = *b->dib;
  const UINT entries = static_cast<UINT>(s.layout.colors.size());
  if (start >= entries) return 0;
  // Subtracting after the check on `start` avoids the overflow that start + count could have.
  const UINT n = std::min(count, entries - start);
  if (!set) {
    for (UINT i = 0; i < n; ++i) {
      const uint32_t c = s.layout.colors[start + i];
      colors[i].rgbRed = static_cast<BYTE>(c >> 16);
      colors[i].rgbGreen = static_cast<BYTE>(c >> 8);
      colors[i].rgbBlue = static_cast<BYTE>(c);
      colors[i].rgbReserved = 0;
    }
    return n;
  }
  // Drawn cells must become indices while the old colours still hold; the decode below rebuilds
  // the cells from the bits and would otherwise drop the drawing.
  encode(s);
  for (UINT i = 0; i < n; ++i)
    s.layout.colors[start + i] = (static_cast<uint32_t>(colors[i].rgbRed) << 16) |
                                 (colors[i].rgbGreen << 8) | colors[i].rgbBlue;
  decode_all(s);  // the same bits now stand for other colours
  // The picture has changed, so the count is bumped, and then noted because cells and bits already
  // agree.
  b->surface.touch();
  s.synced_changes = b->surface.changes.load(std::memory_order_relaxed);
  return n;
}

}  // namespace zorvic::gdi
