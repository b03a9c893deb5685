// Brushes made from a LOGBRUSH record and from device-independent
// patterns.  A device-independent pattern keeps its own pixels, decoded
// once, so it paints as a colour pattern whatever the context's text and
// background colours; one whose colour table holds palette indices keeps
// the indices, which the context's palette turns into colours when the
// brush is realised there (gdi/realise.cpp).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "core/handles.h"
#include "core/last_error.h"
#include "gdi/fill.h"
#include "gdi/objects.h"
#include "raster/dib.h"
#include "windows.h"

namespace zorvic::gdi {

HBRUSH make_brush_indirect(const LOGBRUSH& record) {
  switch (record.lbStyle) {
    case BS_SOLID:
      return make_solid_brush(record.lbColor);
    case BS_NULL:
      return stock().brushes[NULL_BRUSH];
    case BS_HATCHED:
      if (record.lbHatch > 11) return nullptr;
      return make_hatch_brush(static_cast<int>(record.lbHatch), record.lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: {
      HBITMAP handle = reinterpret_cast<HBITMAP>(record.lbHatch);
      auto* bitmap = handles::get_as<BitmapObject>(handle, Kind::bitmap);
      return bitmap ? make_pattern_brush(*bitmap) : nullptr;
    }
    case BS_DIBPATTERNPT:
      return make_dib_pattern_brush(reinterpret_cast<const void*>(record.lbHatch),
                                    record.lbColor & 0xFFFF);
    default:
      // BS_DIBPATTERN needs global memory, which the subset has not got;
      // BS_INDEXED and BS_DIBPATTERN8X8 are made by no Win32 call either.
      return nullptr;
  }
}

HBRUSH make_dib_pattern_brush(const void* packed_dib, UINT usage) {
  if (!packed_dib || (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS)) return nullptr;
  // A colour table of palette indices names entries of the palette of the
  // context the brush fills in, when it fills: the cells keep the indices
  // (the header read with a stand-in palette of one entry, then each of
  // the table's entries set to its index), and the brush's colour says so.
  const uint32_t none = 0;
  raster::DibLayout layout;
  const auto* info = static_cast<const BITMAPINFO*>(packed_dib);
  if (!raster::read_dib_info(info, usage, &none, 1, layout) ||
      !bitmap_size_ok(layout.width, layout.height))
    return nullptr;
  const bool indices = usage == DIB_PAL_COLORS && layout.bits <= 8;
  if (indices) {
    const uint8_t* table = static_cast<const uint8_t*>(packed_dib) + layout.header_size;
    const uint32_t entries = std::min<uint32_t>(static_cast<uint32_t>(layout.table_bytes / 2),
                                                static_cast<uint32_t>(layout.colors.size()));
    for (uint32_t i = 0; i < entries; ++i) {
      WORD index;
      std::memcpy(&index, table + 2 * i, 2);
      layout.colors[i] = index;
    }
  }
  const auto* bits =
      static_cast<const uint8_t*>(packed_dib) + layout.header_size + layout.table_bytes;
  std::unique_ptr<BrushObject> brush(new (std::nothrow) BrushObject);
  try {
    if (brush) brush->pattern.resize(static_cast<size_t>(layout.width) * layout.height);
  } catch (const std::bad_alloc&) {
    brush.reset();
  }
  if (!brush) {
    set_last_error(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  brush->style = BS_DIBPATTERN;
  brush->color = indices ? DIB_PAL_COLORS : DIB_RGB_COLORS;  // cells of indices or of colours
  brush->pattern_width = layout.width;
  brush->pattern_height = layout.height;
  for (int y = 0; y < layout.height; ++y)
    raster::dib_to_cells(layout, bits, y, 0, layout.width,
                         &brush->pattern[static_cast<size_t>(y) * layout.width]);
  return static_cast<HBRUSH>(handles::add(Kind::brush, std::move(brush)));
}

}  // namespace zorvic::gdi
