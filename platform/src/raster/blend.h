// Alpha blending and colour-keyed copies of rows of 32-bit cells, whose
// top byte holds the alpha channel.
#pragma once

#include <cstdint>

namespace zorvic::raster {

// AlphaBlend over n cells.  With a constant alpha a only, every channel
// (alpha too) becomes (s * a + d * (255 - a) + 127) / 255.  With per-pixel
// alpha (a premultiplied source), each source channel is first scaled to
// s' = (s * a + 127) / 255, then the result is s' + (d * (255 - A') + 127)
// / 255, A' the scaled source alpha, kept at most 255.
void blend_row(uint32_t* dst, const uint32_t* src, int n, uint8_t constant_alpha, bool per_pixel);

// TransparentBlt over n cells: each source cell whose colour (low 24 bits)
// is not `key` replaces the destination's.
void keyed_row(uint32_t* dst, const uint32_t* src, int n, uint32_t key);

}  // namespace zorvic::raster
