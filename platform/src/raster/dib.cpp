// Device-independent bitmaps: the header checks and row conversions.
#include "raster/dib.h"

#include <cstring>
#include <limits>

namespace zorvic::raster {
namespace {

// The copy through memcpy lets p sit at any alignment, as masks and pixels inside a caller's
// packed data may.
uint32_t read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Position of the lowest set bit: 0x03E0 gives 5. A zero mask gives 32, which is no valid shift
// for a 32-bit value, so the channel functions return before calling this for one.
int mask_shift(uint32_t mask) {
  int s = 0;
  while (s < 32 && !(mask & (1u << s))) ++s;
  return s;
}

// Length of the unbroken run of set bits from shift upward; 0x07E0 with shift 5 gives 6.
int mask_width(uint32_t mask, int shift) {
  int w = 0;
  while (shift + w < 32 && (mask & (1u << (shift + w)))) ++w;
  return w;
}

// Reads the raw pixel value, a table index at 1 to 8 bits and packed channels above. Within a byte
// the leftmost pixel takes the highest bits: at 1 bit, x = 10 is row[1] shifted right by 5; at 4
// bits an even x is the high nibble. 16 and 24 bits are put together low byte first.
uint32_t pixel_of(const DibLayout& layout, const uint8_t* row, int x) {
  switch (layout.bits) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF;
    case 8:
      return row[x];
    case 16:
      return row[2 * x] | (row[2 * x + 1] << 8);
    case 24:
      return row[3 * x] | (row[3 * x + 1] << 8) | (static_cast<uint32_t>(row[3 * x + 2]) << 16);
    default:
      return read32(row + 4 * x);
  }
}

}  // namespace

void default_masks(int bits, uint32_t masks[3]) {
  if (bits == 16) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
}

// Example under the 5-bit mask 0x03E0: the value 22 is doubled up to the 10 bits 22 * 32 + 22 =
// 726, and dropping the lowest 2 gives 181. Full scale 31 comes out as 255 and 0 as 0.
uint32_t channel_from(uint32_t pixel, uint32_t mask) {
  // A zero mask has width 0, and the widening loop below would never end.
  if (!mask) return 0;
  int shift = mask_shift(mask);
  int width = mask_width(mask, shift);
  uint32_t v = (pixel & mask) >> shift;
  // Channels wider than 8 bits lose their low bits: a 10-bit value is shifted right by 2.
  if (width >= 8) return (v >> (width - 8)) & 0xFF;
  // Widen by repeating the value's high bits below it.
  uint32_t out = 0;
  int have = 0;
  while (have < 8) {
    out = (out << width) | v;
    have += width;
  }
  return (out >> (have - 8)) & 0xFF;
}

// Undoes channel_from for a channel of up to 8 bits: 181 under 0x03E0 becomes 181 >> 3 = 22,
// placed at bit 5. Wider channels get zeros in their extra low bits.
uint32_t channel_to(uint32_t value, uint32_t mask) {
  if (!mask) return 0;
  int shift = mask_shift(mask);
  int width = mask_width(mask, shift);
  uint32_t v = width >= 8 ? value << (width - 8) : value >> (8 - width);
  return (v << shift) & mask;
}

// Compares by the sum of squared channel differences, all three weighted alike, and ignores the
// fourth byte. An empty table gives 0.
uint32_t nearest_index(const std::vector<uint32_t>& colors, uint32_t cell) {
  uint32_t best = 0;
  long best_d = std::numeric_limits<long>::max();
  const int r = (cell >> 16) & 0xFF, g = (cell >> 8) & 0xFF, b = cell & 0xFF;
  for (size_t i = 0; i < colors.size(); ++i) {
    const uint32_t c = colors[i];
    const long dr = r - static_cast<int>((c >> 16) & 0xFF);
    const long dg = g - static_cast<int>((c >> 8) & 0xFF);
    const long db = b - static_cast<int>(c & 0xFF);
    const long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the first of equally near entries, which also makes it right to
    // stop at the first exact match.
    if (d < best_d) {
      best_d = d;
      best = static_cast<uint32_t>(i);
      if (!d) break;
    }
  }
  return best;
}

// Everything is gathered in a local layout and moved to `out` only at the end, so a false return
// leaves the caller's layout as it was.
bool read_dib_info(const BITMAPINFO* info, UINT usage, const uint32_t* palette_pixels,
                   uint32_t palette_count, DibLayout& out, bool allow_rle) {
  if (!info || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return false;
  const uint8_t* base = reinterpret_cast<const uint8_t*>(info);
  const DWORD size = info->bmiHeader.biSize;
  DibLayout l;
  long long width, height;
  int planes;
  DWORD compression = BI_RGB, clr_used = 0;
  DWORD size_image = 0;
  bool core = false;
  // biSize alone tells the header kinds apart. A core header has 16-bit unsigned sizes, so it is
  // never top-down, and no compression or colour count, so the defaults above stand.
  if (size == sizeof(BITMAPCOREHEADER)) {
    const auto* h = reinterpret_cast<const BITMAPCOREHEADER*>(info);
    core = true;
    width = h->bcWidth;
    height = h->bcHeight;
    planes = h->bcPlanes;
    l.bits = h->bcBitCount;
  } else if (size >= sizeof(BITMAPINFOHEADER)) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    width = h.biWidth;
    height = h.biHeight;
    planes = h.biPlanes;
    l.bits = h.biBitCount;
    compression = h.biCompression;
    clr_used = h.biClrUsed;
    size_image = h.biSizeImage;
  } else {
    return false;
  }
  (void)planes;
  if (width <= 0 || height == 0) return false;
  // The magnitude of the lowest LONG, 2^31, does not fit the int height that is stored below.
  if (height == std::numeric_limits<LONG>::min()) return false;
  l.top_down = height < 0;
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height < 0 ? -height : height);
  switch (l.bits) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  switch (compression) {
    case BI_RGB:
      break;
    case BI_BITFIELDS:
      if (l.bits != 16 && l.bits != 32) return false;
      break;
    case BI_RLE8:
    case BI_RLE4:
      if (!allow_rle || l.top_down || l.bits != (compression == BI_RLE8 ? 8 : 4)) return false;
      break;
    default:
      return false;
  }
  l.compression = compression;
  l.header_size = size;
  // Rows of whole DWORDs; 32767 * 32 bits fits with room, but a header may
  // claim up to 2^31 pixels a row.
  const unsigned long long stride =
      (static_cast<unsigned long long>(l.width) * l.bits + 31) / 32 * 4;
  // Width and height are each below 2^31, so a stride is below 2^33 and this product still fits 64
  // bits; the limit can be tested after multiplying.
  const unsigned long long image = stride * static_cast<unsigned long long>(l.height);
  if (image > (1ull << 31)) return false;
  l.stride = static_cast<size_t>(stride);
  l.image_size = static_cast<size_t>(image);
  // Encoded rows have no fixed length, so only the header can tell how many bytes the data takes.
  if (compression == BI_RLE8 || compression == BI_RLE4) l.image_size = size_image;

  if (compression == BI_BITFIELDS) {
    const uint8_t* m = base + size;
    // From V4 on the masks are fields of the header and nothing follows it for them; otherwise
    // three DWORDs come after it, the 12 bytes counted in table_bytes.
    if (size >= sizeof(BITMAPV4HEADER)) m = base + offsetof(BITMAPV4HEADER, bV4RedMask);
    for (int i = 0; i < 3; ++i) l.masks[i] = read32(m + 4 * i);
    l.table_bytes = size >= sizeof(BITMAPV4HEADER) ? 0 : 12;
  } else {
    default_masks(l.bits, l.masks);
  }

  if (l.bits <= 8) {
    const uint32_t full = 1u << l.bits;
    // A 4-bit image declaring 10 colours reads 10 entries but still gets 16 cells, so whatever
    // index a pixel holds, the lookup stays inside the table.
    const uint32_t entries = clr_used && clr_used < full ? clr_used : full;
    l.table_entries = entries;
    l.colors.assign(full, 0);
    if (usage == DIB_PAL_COLORS) {
      const uint8_t* t = base + size;
      for (uint32_t i = 0; i < entries; ++i) {
        WORD index;
        std::memcpy(&index, t + 2 * i, 2);
        // With no palette to index, the entries keep the black they were assigned.
        if (palette_count) l.colors[i] = palette_pixels[index < palette_count ? index : 0];
      }
      l.table_bytes = entries * 2;
    } else {
      const uint8_t* t = base + size;
      // Core headers are followed by 3-byte entries, the others by 4-byte ones; both store blue
      // first, and a fourth byte is not read.
      const size_t step = core ? 3 : 4;
      for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* q = t + step * i;
        l.colors[i] = (static_cast<uint32_t>(q[2]) << 16) | (q[1] << 8) | q[0];
      }
      l.table_bytes = entries * step;
    }
  } else if (compression == BI_RGB && clr_used <= 256) {
    // A table at a direct depth only hints at colours to favour.
    l.table_entries = clr_used;
    // The entries are not read, but their bytes must be counted for the pixel data of a packed DIB
    // to be found behind them.
    l.table_bytes = static_cast<size_t>(clr_used) * (usage == DIB_PAL_COLORS ? 2 : 4);
  }
  out = std::move(l);
  return true;
}

void row_to_cells(const DibLayout& layout, const uint8_t* row, int x0, int n, uint32_t* out) {
  if (layout.bits <= 8) {
    for (int i = 0; i < n; ++i) out[i] = layout.colors[pixel_of(layout, row, x0 + i)];
    return;
  }
  // With these masks the pixel already is the cell once its top byte is cleared. 24-bit layouts
  // from read_dib_info come this way, since only 16 and 32 bits may bring masks of their own.
  if ((layout.bits == 32 || layout.bits == 24) && layout.masks[0] == 0xFF0000 &&
      layout.masks[1] == 0xFF00 && layout.masks[2] == 0xFF) {
    for (int i = 0; i < n; ++i) out[i] = pixel_of(layout, row, x0 + i) & 0x00FFFFFF;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const uint32_t p = pixel_of(layout, row, x0 + i);
    out[i] = (channel_from(p, layout.masks[0]) << 16) | (channel_from(p, layout.masks[1]) << 8) |
             channel_from(p, layout.masks[2]);
  }
}

void row_to_surface(const DibLayout& layout, const uint8_t* row, int x0, int n, uint32_t* out,
                    bool monochrome) {
  row_to_cells(layout, row, x0, n, out);
  if (!monochrome) return;
  for (int i = 0; i < n; ++i) {
    const uint32_t c = out[i];
    const unsigned sum = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
    // The sum runs from 0 to 765: grey 128 gives 384 and turns white, grey 127 gives 381 and turns
    // black.
    out[i] = sum >= 384 ? 0xFFFFFFu : 0u;
  }
}

// Below 8 bits a byte is shared, so only the pixel's own bits change and its neighbours outside x0
// .. x0 + n - 1 survive. From 16 bits up the whole pixel is rewritten, with bits outside the masks
// zero; carrying_cells_to_dib builds on that.
void cells_to_row(const DibLayout& layout, uint8_t* row, int x0, int n, const uint32_t* cells) {
  if (layout.bits == 32 && layout.masks[0] == 0xFF0000u && layout.masks[1] == 0xFF00u &&
      layout.masks[2] == 0xFFu) {
    // The usual 32-bit layout is the cells' own (blue first, as a
    // little-endian cell is stored), less their fourth byte.
    for (int i = 0; i < n; ++i) {
      const uint32_t c = cells[i] & 0x00FFFFFF;
      std::memcpy(row + 4 * static_cast<size_t>(x0 + i), &c, 4);
    }
    return;
  }
  for (int i = 0; i < n; ++i) {
    const int x = x0 + i;
    const uint32_t c = cells[i] & 0x00FFFFFF;
    switch (layout.bits) {
      case 1: {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if (nearest_index(layout.colors, c) & 1)
          row[x >> 3] |= bit;
        else
          row[x >> 3] &= static_cast<uint8_t>(~bit);
        break;
      }
      case 4: {
        const uint8_t v = static_cast<uint8_t>(nearest_index(layout.colors, c) & 0xF);
        uint8_t& b = row[x >> 1];
        b = x & 1 ? static_cast<uint8_t>((b & 0xF0) | v)
                  : static_cast<uint8_t>((b & 0x0F) | (v << 4));
        break;
      }
      case 8:
        row[x] = static_cast<uint8_t>(nearest_index(layout.colors, c));
        break;
      default: {
        const uint32_t p = channel_to((c >> 16) & 0xFF, layout.masks[0]) |
                           channel_to((c >> 8) & 0xFF, layout.masks[1]) |
                           channel_to(c & 0xFF, layout.masks[2]);
        uint8_t* q = row + x * (layout.bits / 8);
        q[0] = static_cast<uint8_t>(p);
        q[1] = static_cast<uint8_t>(p >> 8);
        if (layout.bits >= 24) q[2] = static_cast<uint8_t>(p >> 16);
        if (layout.bits == 32) q[3] = static_cast<uint8_t>(p >> 24);
        break;
      }
    }
  }
}

// dib_row turns y, counted from the top, into the stored row: in a bottom-up image of 10 rows, y =
// 0 is stored row 9.
void dib_to_cells(const DibLayout& layout, const void* bits, int y, int x0, int n, uint32_t* out) {
  row_to_cells(layout, dib_row(layout, bits, y), x0, n, out);
}

void cells_to_dib(const DibLayout& layout, void* bits, int y, int x0, int n,
                  const uint32_t* cells) {
  cells_to_row(layout, dib_row(layout, bits, y), x0, n, cells);
}

uint32_t spare_bits(const DibLayout& layout) {
  const uint32_t used = layout.masks[0] | layout.masks[1] | layout.masks[2];
  if (layout.bits == 32 && (used & 0xFF000000u) == 0) return 0xFF000000u;
  // Exactly 0x7FFF leaves the top bit over; 5-6-5 masks use all 16 bits and give 0.
  if (layout.bits == 16 && used == 0x7FFF) return 0x8000;
  return 0;
}

void dib_to_carrying_cells(const DibLayout& layout, const void* bits, int y, int x0, int n,
                           uint32_t* out) {
  const uint8_t* row = dib_row(layout, bits, y);
  // Leaves the fourth byte zero at the depths that have spare bits, so these can simply be ORed in
  // afterwards.
  row_to_cells(layout, row, x0, n, out);
  const uint32_t spare = spare_bits(layout);
  if (spare == 0xFF000000u) {
    for (int i = 0; i < n; ++i) out[i] |= pixel_of(layout, row, x0 + i) & spare;
  } else if (spare) {
    for (int i = 0; i < n; ++i)
      if (pixel_of(layout, row, x0 + i) & spare) out[i] |= 0xFF000000u;
  }
}

void carrying_cells_to_dib(const DibLayout& layout, void* bits, int y, int x0, int n,
                           const uint32_t* cells) {
  uint8_t* row = dib_row(layout, bits, y);
  // Must come first: it clears the spare bits, which are then filled from the cells. At 16 bits
  // only bit 31 of a cell decides, so a fourth byte of 0x80 or more sets the pixel's top bit.
  cells_to_row(layout, row, x0, n, cells);
  const uint32_t spare = spare_bits(layout);
  if (spare == 0xFF000000u) {
    for (int i = 0; i < n; ++i) row[4 * (x0 + i) + 3] = static_cast<uint8_t>(cells[i] >> 24);
  } else if (spare) {
    for (int i = 0; i < n; ++i)
      if (cells[i] & 0x80000000u) row[2 * (x0 + i) + 1] |= 0x80;
  }
}

// The data is a series of byte pairs: a nonzero count repeats the second byte, a zero count makes
// the second byte an escape. Data that ends between pairs without an end-of-bitmap mark is
// accepted.
bool decode_rle(const DibLayout& layout, const uint8_t* data, size_t size, uint32_t background,
                std::vector<uint32_t>& cells) {
  const size_t w = static_cast<size_t>(layout.width);
  cells.assign(w * static_cast<size_t>(layout.height), background);
  const bool four = layout.compression == BI_RLE4;
  long long x = 0, y = 0;  // y counts rows from the bottom
  size_t i = 0;
  // Pixels outside the image are dropped, yet x still advances, so a run too long for its row
  // neither fails nor wraps into the next. The index is cut to the depth and so stays inside the
  // colour table.
  auto put = [&](uint32_t index) {
    if (x < layout.width && y < layout.height)
      cells[(layout.height - 1 - y) * w + x] = layout.colors[index & ((1u << layout.bits) - 1)];
    ++x;
  };
  while (i < size) {
    if (i + 2 > size) return false;
    const uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count) {
      // At 4 bits the two nibbles alternate, high one first: count 3 with value 0x12 paints 1, 2,
      // 1.
      for (int k = 0; k < count; ++k) put(four ? (k & 1 ? value & 0xF : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // delta
      if (i + 2 > size) return false;
      // A delta moves from the current position and, unlike an end of line, does not return x to
      // 0.
      x += data[i];
      y += data[i + 1];
      i += 2;
    } else {  // absolute run of `value` pixels, padded to a WORD
      // Five 4-bit pixels take 3 bytes and are padded to 4; the padding is checked against the
      // data's size too.
      const size_t bytes = four ? (value + 1u) / 2 : value;
      const size_t padded = (bytes + 1) / 2 * 2;
      if (i + padded > size) return false;
      for (int k = 0; k < value; ++k)
        put(four ? (k & 1 ? data[i + k / 2] & 0xF : data[i + k / 2] >> 4) : data[i + k]);
      i += padded;
    }
    // y equal to the height is allowed, because the last row may close with an end of line before
    // the end-of-bitmap mark; put writes nothing there.
    if (y > layout.height) return false;
  }
  return true;
}

}  // namespace zorvic::raster
