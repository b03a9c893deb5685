// Logical palettes: their entries read, set, animated and resized, the
// nearest entry to a colour, and how a colour reference with a high byte
// (a palette index, a DIB index, flags) resolves on the true-colour
// display.  A palette changed while contexts hold it is seen by their next
// drawing call: each of them points at the palette's pixels again and
// realises its pen and brush anew.
#include <algorithm>
#include <climits>
#include <vector>

#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "windows.h"

namespace zorvic::gdi {
namespace {

uint32_t entry_pixel(const PALETTEENTRY& e) {
  return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}

// The entries' pixels made again from the entries, and every context that
// holds the palette pointed at them.
void palette_changed(PaletteObject& palette) {
  palette.pixels.resize(palette.entries.size());
  for (size_t i = 0; i < palette.entries.size(); ++i)
    palette.pixels[i] = entry_pixel(palette.entries[i]);
  for (DeviceContext* dc : all_contexts()) {
    if (handles::get_as<PaletteObject>(dc->palette, Kind::palette) != &palette) continue;
    dc->palette_pixels = palette.pixels.data();
    dc->palette_count = static_cast<uint32_t>(palette.pixels.size());
    dc->line_pen_stale = true;
    dc->fill_stale = true;
  }
}

// How many of `count` entries from `start` the palette has.
UINT span(const PaletteObject& palette, UINT start, UINT count) {
  const size_t size = palette.entries.size();
  if (start >= size) return 0;
  return static_cast<UINT>(std::min<size_t>(count, size - start));
}

// DIBINDEX(i): entry i of the colour table of the DIB section the context
// draws into (entry 0 when past the end).  A surface with no colour table
// has no entry to take and paints black, but a monochrome bitmap takes
// index 1 as white.
uint32_t dib_index_pixel(const DeviceContext& dc, uint32_t i) {
  if (dc.memory) {
    auto* bitmap = handles::get_as<BitmapObject>(dc.bitmap, Kind::bitmap);
    if (bitmap && bitmap->dib && !bitmap->dib->layout.colors.empty()) {
      const std::vector<uint32_t>& table = bitmap->dib->layout.colors;
      return table[i < table.size() ? i : 0] & 0x00FFFFFFu;
    }
  }
  return dc.format->monochrome && i == 1 ? 0x00FFFFFFu : 0;
}

}  // namespace

UINT palette_entries(const PaletteObject& palette, UINT start, UINT count, PALETTEENTRY* out) {
  if (!out) return static_cast<UINT>(palette.entries.size());
  const UINT n = span(palette, start, count);
  std::copy_n(palette.entries.begin() + start, n, out);
  return n;
}

UINT set_palette_entries(PaletteObject& palette, UINT start, UINT count,
                         const PALETTEENTRY* entries) {
  if (palette.stock) return 0;
  const UINT n = span(palette, start, count);
  if (!n) return 0;
  std::copy_n(entries, n, palette.entries.begin() + start);
  palette_changed(palette);
  return n;
}

bool animate_palette(PaletteObject& palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  if (start >= palette.entries.size()) return false;
  const UINT n = span(palette, start, count);
  bool changed = false;
  for (UINT i = 0; i < n; ++i) {
    PALETTEENTRY& e = palette.entries[start + i];
    if (!(e.peFlags & PC_RESERVED)) continue;
    e = entries[i];
    changed = true;
  }
  if (changed) palette_changed(palette);
  return true;
}

bool resize_palette(PaletteObject& palette, UINT count) {
  if (palette.stock || count == 0 || count > kMaxPaletteEntries) return false;
  palette.entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
  palette_changed(palette);
  return true;
}

UINT nearest_palette_index(const PaletteObject& palette, COLORREF color) {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  UINT best = 0;
  long best_distance = LONG_MAX;
  for (size_t i = 0; i < palette.entries.size(); ++i) {
    const PALETTEENTRY& e = palette.entries[i];
    const long dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best = static_cast<UINT>(i);
      if (!distance) break;
    }
  }
  return best;
}

COLORREF nearest_color(const DeviceContext& dc, COLORREF color) {
  return colorref_from_pixel(resolve_color(dc, color));
}

uint32_t resolve_flagged_color(const DeviceContext& dc, COLORREF color) {
  uint32_t pixel;
  if (color & 0x01000000) {
    // PALETTEINDEX, and any high byte with bit 0 set.
    const uint32_t i = color & 0xFFFF;
    pixel = !dc.palette_count ? 0 : dc.palette_pixels[i < dc.palette_count ? i : 0];
  } else if ((color >> 16) == 0x10FF) {
    pixel = dib_index_pixel(dc, color & 0xFFFF);
  } else {
    pixel = pixel_from_colorref(color & 0x00FFFFFF);
  }
  return to_surface_pixel(dc, pixel);
}

}  // namespace zorvic::gdi
