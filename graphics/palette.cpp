// The layer's colours: the 256-entry logical palette block (explicit entries
// at both ends, the sixteen default colours at 16..31), the fill patterns and
// the thirteen fill brushes, and the background brush of palette entry 16.
#include <cstring>

#include "graphics/graphics_state.h"

const PALETTEENTRY default_colors[16] = {
    {0, 0, 0, PC_NOCOLLAPSE},        // black
    {0, 0, 255, PC_NOCOLLAPSE},      // blue
    {0, 255, 0, PC_NOCOLLAPSE},      // green
    {0, 255, 255, PC_NOCOLLAPSE},    // cyan
    {255, 0, 0, PC_NOCOLLAPSE},      // red
    {255, 0, 255, PC_NOCOLLAPSE},    // magenta
    {165, 42, 42, PC_NOCOLLAPSE},    // brown
    {211, 211, 211, PC_NOCOLLAPSE},  // light grey
    {47, 79, 79, PC_NOCOLLAPSE},     // dark slate grey
    {173, 216, 230, PC_NOCOLLAPSE},  // light blue
    {32, 178, 170, PC_NOCOLLAPSE},   // light sea green
    {224, 255, 255, PC_NOCOLLAPSE},  // light cyan
    {240, 128, 128, PC_NOCOLLAPSE},  // light coral
    {219, 112, 147, PC_NOCOLLAPSE},  // pale violet red
    {255, 255, 0, PC_NOCOLLAPSE},    // yellow
    {255, 255, 255, PC_NOCOLLAPSE},  // white
};

// Eight rows of two bytes: the pattern byte (most significant bit leftmost;
// 0 bits paint the text colour, 1 bits the background colour), then 0xFF
// filling the row out to the 16-bit word a monochrome bitmap row occupies.
#define ZORVIC_PATTERN(a, b, c, d, e, f, g, h) \
  { a, 0xFF, b, 0xFF, c, 0xFF, d, 0xFF, e, 0xFF, f, 0xFF, g, 0xFF, h, 0xFF }
const uint8_t fill_patterns[11][16] = {
    ZORVIC_PATTERN(0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00),  // solid
    ZORVIC_PATTERN(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00),  // horizontal lines
    ZORVIC_PATTERN(0xFE, 0xFD, 0xFB, 0xF7, 0xEF, 0xDF, 0xBF, 0x7F),  // thin rising diagonal
    ZORVIC_PATTERN(0x7E, 0xFC, 0xF9, 0xF3, 0xE7, 0xCF, 0x9F, 0x3F),  // thick rising diagonal
    ZORVIC_PATTERN(0x3F, 0x9F, 0xCF, 0xE7, 0xF3, 0xF9, 0xFC, 0x7E),  // thick falling diagonal
    ZORVIC_PATTERN(0x7F, 0xBF, 0xDF, 0xEF, 0xF7, 0xFB, 0xFD, 0xFE),  // thin falling diagonal
    ZORVIC_PATTERN(0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0x00),  // square grid
    ZORVIC_PATTERN(0x7E, 0xBD, 0xDB, 0xE7, 0xE7, 0xDB, 0xBD, 0x7E),  // diagonal cross-hatch
    ZORVIC_PATTERN(0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55),  // checkerboard
    ZORVIC_PATTERN(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE),  // one dot per cell
    ZORVIC_PATTERN(0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF),  // close dots
};
#undef ZORVIC_PATTERN

static_assert(logical_palette_bytes == 1032, "header with one entry, plus 256 entries");

namespace {

// The block's entries through a plain pointer: the header declares one entry
// but the block holds 256.
PALETTEENTRY* palette_entries() {
  return graphics_state.logical_palette->palPalEntry;
}

HBRUSH make_pattern_brush(int pattern) {
  HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, fill_patterns[pattern]);
  // The layer keeps no handle to the bitmap once its brush is made, so the
  // twelve bitmaps live, unreleased, as long as the process (a small cost).
  return CreatePatternBrush(bitmap);
}

}  // namespace

void init_palette_and_brushes() {
  graphics_record& g = graphics_state;
  g.logical_palette = static_cast<LOGPALETTE*>(LocalAlloc(LMEM_FIXED, logical_palette_bytes));
  // Without a block nothing is written through it; the brushes are still made.
  if (g.logical_palette) {
    g.logical_palette->palVersion = 0x300;
    g.logical_palette->palNumEntries = 256;
    PALETTEENTRY* entries = palette_entries();
    std::memset(entries, 0, 256 * sizeof(PALETTEENTRY));
    for (int i = 0; i < 16; ++i) {
      entries[i] = {static_cast<BYTE>(i), 0, 0, PC_EXPLICIT};
      entries[240 + i] = {static_cast<BYTE>(240 + i), 0, 0, PC_EXPLICIT};
    }
  }
  g.background_brush = CreateSolidBrush(0x01000010);
  g.fill_brushes[0] = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  for (int k = 0; k <= 10; ++k) g.fill_brushes[k + 1] = make_pattern_brush(k);
  g.fill_brushes[12] = make_pattern_brush(0);
  // Brush 12 starts as the solid pattern: the user pattern with every bit
  // drawn.
  std::memset(g.fill_pattern, 0xFF, sizeof g.fill_pattern);
}

void load_default_palette() {
  graphics_record& g = graphics_state;
  std::memcpy(g.rgb_palette, default_colors, sizeof g.rgb_palette);
  g.palette_info.color_count = 16;
  PALETTEENTRY* entries = g.logical_palette ? palette_entries() : nullptr;
  if (entries)
    for (int i = 10; i <= 15; ++i) entries[i] = default_colors[0];
  for (int i = 0; i < 16; ++i) {
    g.palette_info.color_numbers[i] = static_cast<uint8_t>(i);
    if (entries) entries[16 + i] = default_colors[i];
  }
  // A focus message between two windows may have left a rebuilt palette
  // here, selected in no context: it is released rather than lost.
  if (g.palette) DeleteObject(g.palette);
  // Without a block palette stays null and the contexts keep the platform's
  // default palette.
  if (entries) g.palette = CreatePalette(g.logical_palette);
}
