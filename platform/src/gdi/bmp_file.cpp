// .bmp files: a BITMAPFILEHEADER, a DIB header (core, info, V4 or V5), its
// masks and colour table, and the pixels at bfOffBits, uncompressed or run
// length encoded.  Every field is checked against the file's size before it
// is used; anything that does not fit is ERROR_INVALID_DATA.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/last_error.h"
#include "gdi/bitmaps.h"
#include "raster/format.h"

namespace zorvic::gdi {
namespace {

constexpr size_t kFileHeader = 14;
constexpr long long kLargestFile = 1ll << 30;

uint32_t read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

HBITMAP fail(DWORD error) {
  set_last_error(error);
  return nullptr;
}

// The image as 32-bit cells, top row first; false when the file's pixels
// do not hold it.
bool decode_pixels(const raster::DibLayout& layout, const uint8_t* data, size_t size, size_t offset,
                   std::vector<uint32_t>& cells) {
  if (offset > size) return false;
  const uint8_t* bits = data + offset;
  const size_t available = size - offset;
  if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
    size_t n = layout.image_size ? layout.image_size : available;
    if (n > available || n == 0) return false;
    return raster::decode_rle(layout, bits, n, layout.colors.empty() ? 0 : layout.colors[0], cells);
  }
  if (layout.image_size > available) return false;
  const size_t w = static_cast<size_t>(layout.width);
  cells.assign(w * static_cast<size_t>(layout.height), 0);
  for (int y = 0; y < layout.height; ++y)
    raster::dib_to_cells(layout, bits, y, 0, layout.width, cells.data() + w * y);
  return true;
}

}  // namespace

HBITMAP load_bmp_data(const uint8_t* data, size_t size, int cx, int cy, UINT flags) {
  if (size == 0) return fail(ERROR_FILE_INVALID);
  if (size < kFileHeader + 4 || data[0] != 'B' || data[1] != 'M') return fail(ERROR_INVALID_DATA);
  const uint32_t offset = read32(data + 10);
  const uint32_t header_size = read32(data + kFileHeader);
  if (header_size != sizeof(BITMAPCOREHEADER) &&
      (header_size < sizeof(BITMAPINFOHEADER) || header_size > size - kFileHeader))
    return fail(ERROR_INVALID_DATA);
  if (header_size > size - kFileHeader) return fail(ERROR_INVALID_DATA);
  if (offset && offset < kFileHeader + header_size) return fail(ERROR_INVALID_DATA);
  // The header, its masks and a colour table of up to 256 entries, copied
  // as far as the file holds them before its pixels; entries the file does
  // not hold are black.
  const size_t table_end = offset && offset < size ? offset : size;
  std::vector<uint8_t> info(header_size + 12 + 256 * 4, 0);
  const size_t have = std::min(info.size(), table_end - kFileHeader);
  std::memcpy(info.data(), data + kFileHeader, have);
  raster::DibLayout layout;
  if (!raster::read_dib_info(reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS,
                             nullptr, 0, layout, true))
    return fail(ERROR_INVALID_DATA);
  if (!bitmap_size_ok(layout.width, layout.height)) return fail(ERROR_INVALID_DATA);
  // Masks must be in the file.
  const bool masks_after =
      layout.compression == BI_BITFIELDS && header_size < sizeof(BITMAPV4HEADER);
  if (masks_after && kFileHeader + header_size + 12 > table_end) return fail(ERROR_INVALID_DATA);
  const size_t pixels_at =
      offset ? offset : std::min(size, kFileHeader + header_size + layout.table_bytes);

  std::vector<uint32_t> cells;
  if (!decode_pixels(layout, data, size, pixels_at, cells)) return fail(ERROR_INVALID_DATA);

  const int width = cx > 0 ? cx : layout.width;
  const int height = cy > 0 ? cy : layout.height;
  if (!bitmap_size_ok(width, height)) return fail(ERROR_NOT_ENOUGH_MEMORY);
  // The cells at the size asked for, nearest source pixel each.
  std::vector<uint32_t> sized(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const size_t sy = static_cast<size_t>(static_cast<long long>(y) * layout.height / height);
    for (int x = 0; x < width; ++x) {
      const size_t sx = static_cast<size_t>(static_cast<long long>(x) * layout.width / width);
      sized[static_cast<size_t>(y) * width + x] = cells[sy * layout.width + sx];
    }
  }
  // The sized cells read as a top-down 32-bit DIB.
  raster::DibLayout cell_rows;
  cell_rows.width = width;
  cell_rows.height = height;
  cell_rows.top_down = true;
  cell_rows.bits = 32;
  cell_rows.stride = static_cast<size_t>(width) * 4;
  cell_rows.image_size = cell_rows.stride * height;
  raster::default_masks(32, cell_rows.masks);

  if (flags & LR_CREATEDIBSECTION) {
    raster::DibLayout out = layout;
    out.width = width;
    out.height = height;
    if (out.compression == BI_RLE8 || out.compression == BI_RLE4) out.compression = BI_RGB;
    out.stride = (static_cast<size_t>(width) * out.bits + 31) / 32 * 4;
    out.image_size = out.stride * height;
    void* bits = nullptr;
    HBITMAP section = make_dib_section(out, &bits);
    if (!section) return fail(ERROR_NOT_ENOUGH_MEMORY);
    auto* b = handles::get_as<BitmapObject>(section, Kind::bitmap);
    for (int y = 0; y < height; ++y)
      raster::cells_to_dib(b->dib->layout, bits, y, 0, width,
                           sized.data() + static_cast<size_t>(y) * width);
    if (b->dib->direct) {
      // The bits are the cells; nothing to refresh.
    } else {
      sync_in(*b);
    }
    return section;
  }
  const raster::Format& format =
      flags & LR_MONOCHROME ? raster::monochrome_format : raster::colour_format;
  HBITMAP bitmap = make_bitmap(width, height, format);
  if (!bitmap) return fail(ERROR_NOT_ENOUGH_MEMORY);
  auto* b = handles::get_as<BitmapObject>(bitmap, Kind::bitmap);
  for (int y = 0; y < height; ++y)
    raster::row_to_surface(cell_rows,
                           reinterpret_cast<const uint8_t*>(sized.data()) + cell_rows.stride * y, 0,
                           width, b->surface.row(y), format.monochrome);
  return bitmap;
}

HBITMAP load_bmp_file(const std::string& path, int cx, int cy, UINT flags) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(ERROR_FILE_NOT_FOUND);
  std::vector<uint8_t> data;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long long length = ok ? std::ftell(f) : -1;
  ok = ok && length >= 0 && length <= kLargestFile && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    data.resize(static_cast<size_t>(length));
    ok = length == 0 || std::fread(data.data(), 1, data.size(), f) == data.size();
  }
  std::fclose(f);
  if (!ok) return fail(ERROR_INVALID_DATA);
  return load_bmp_data(data.data(), data.size(), cx, cy, flags);
}

}  // namespace zorvic::gdi
