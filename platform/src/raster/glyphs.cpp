// Glyph-mask composition and the cell box fill.  Text is stored, not mixed:
// the text and background colours replace what was there, whatever the
// context's raster operation; only a smoothed glyph's partly covered
// pixels blend with what was there, in the shading steps of draw_coverage_mask.
#include "raster/glyphs.h"

#include <algorithm>
#include <cmath>

namespace zorvic::raster {

void draw_glyph_mask(const Target& target, const GlyphMask& mask, long long left, long long top,
                     uint32_t pixel) {
  const RECT& clip = target.clip;
  long long c0 = std::max<long long>(0, clip.left - left);
  long long c1 = std::min<long long>(mask.width, clip.right - left);
  long long r0 = std::max<long long>(0, clip.top - top);
  long long r1 = std::min<long long>(mask.rows, clip.bottom - top);
  for (long long r = r0; r < r1; ++r) {
    uint32_t* row = target.pixels + (top + r) * target.pitch;
    const uint8_t* bits = mask.bits + r * mask.pitch;
    for (long long col = c0; col < c1; ++col) {
      if (bits[col >> 3] & (0x80 >> (col & 7))) row[left + col] = pixel;
    }
  }
}

namespace {

// The share of the text colour at each shading step, in 255ths: for a text
// channel darker than the ground, and for one lighter than it.  The light
// ramp is the dark one turned end for end (light[k] = 255 - dark[16 - k]).
constexpr uint8_t kDarkShare[17] = {0,  0,  15,  22,  30,  38,  47,  56, 66,
                                    77, 88, 101, 115, 131, 151, 178, 255};
constexpr uint8_t kLightShare[17] = {0,   0,   104, 124, 140, 154, 167, 178, 189,
                                     199, 208, 217, 225, 233, 240, 248, 255};

// One channel: `ground` moved towards `text` at step `step` (2..15).  The
// ramp gives what the text makes of the far end of the scale at this step:
// white for a text channel darker than the ground, black for a lighter
// one (the text's share of the two, its fraction dropped).  A ground
// between the text and that end lands as far between the text and the
// ramp's value, the distance from the text rounded down.
uint32_t shade_channel(uint32_t ground, uint32_t text, int step) {
  if (text < ground) {
    const uint32_t s = kDarkShare[step];
    const uint32_t over_white = (text * s + 255 * (255 - s)) / 255;
    return text + (ground - text) * (over_white - text) / (255 - text);
  }
  if (text == ground) return text;
  const uint32_t over_black = text * kLightShare[step] / 255;
  return text - (text - ground) * (text - over_black) / text;
}

}  // namespace

void draw_coverage_mask(const Target& target, const CoverageMask& mask, long long left,
                        long long top, uint32_t pixel) {
  const RECT& clip = target.clip;
  const long long c0 = std::max<long long>(0, clip.left - left);
  const long long c1 = std::min<long long>(mask.width, clip.right - left);
  const long long r0 = std::max<long long>(0, clip.top - top);
  const long long r1 = std::min<long long>(mask.rows, clip.bottom - top);
  for (long long r = r0; r < r1; ++r) {
    uint32_t* row = target.pixels + (top + r) * target.pitch;
    const uint8_t* cover = mask.bits + r * mask.pitch;
    for (long long col = c0; col < c1; ++col) {
      const int step = (cover[col] * 17) >> 8;
      if (step < 2) continue;
      uint32_t& cell = row[left + col];
      if (step == 16) {
        cell = pixel;
        continue;
      }
      uint32_t out = 0;
      for (int shift = 0; shift < 24; shift += 8)
        out |= shade_channel((cell >> shift) & 0xFF, (pixel >> shift) & 0xFF, step) << shift;
      cell = out;
    }
  }
}

void fill_cell_box(const Target& target, const CellBox& box, uint32_t pixel) {
  const double c = box.cos_a, s = box.sin_a;
  const double h = box.height;
  const double w = static_cast<double>(box.width);
  const double us[4] = {0, w, 0, w};
  const double vs[4] = {0, 0, h, h};
  double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
  for (int i = 0; i < 4; ++i) {
    double px = box.x + us[i] * c + vs[i] * s, py = box.y - us[i] * s + vs[i] * c;
    min_x = std::min(min_x, px), max_x = std::max(max_x, px);
    min_y = std::min(min_y, py), max_y = std::max(max_y, py);
  }
  const RECT& clip = target.clip;
  long long left = std::max<long long>(clip.left, static_cast<long long>(std::floor(min_x)));
  long long right = std::min<long long>(clip.right, static_cast<long long>(std::ceil(max_x)));
  long long top = std::max<long long>(clip.top, static_cast<long long>(std::floor(min_y)));
  long long bottom = std::min<long long>(clip.bottom, static_cast<long long>(std::ceil(max_y)));
  if (left >= right || top >= bottom) return;
  for (long long py = top; py < bottom; ++py) {
    uint32_t* row = target.pixels + py * target.pitch;
    if (box.quarter_turn) {
      std::fill(row + left, row + right, pixel);
      continue;
    }
    for (long long px = left; px < right; ++px) {
      // Pixel centre back into text space.
      double dx = px + 0.5 - box.x, dy = py + 0.5 - box.y;
      double u = dx * c - dy * s, v = dx * s + dy * c;
      if (u < 0 || u >= box.width || v < 0 || v >= h) continue;
      row[px] = pixel;
    }
  }
}

void fill_text_parallelogram(const Target& target, const TextParallelogram& box, uint32_t pixel) {
  const double det = box.ux * box.vy - box.uy * box.vx;
  if (det == 0 || !std::isfinite(det)) return;
  const double xs[4] = {box.x, box.x + box.ux, box.x + box.vx, box.x + box.ux + box.vx};
  const double ys[4] = {box.y, box.y + box.uy, box.y + box.vy, box.y + box.uy + box.vy};
  const double min_x = *std::min_element(xs, xs + 4), max_x = *std::max_element(xs, xs + 4);
  const double min_y = *std::min_element(ys, ys + 4), max_y = *std::max_element(ys, ys + 4);
  const RECT& clip = target.clip;
  const auto held = [](double v) { return std::clamp(v, -4.0e18, 4.0e18); };
  const long long left =
      std::max<long long>(clip.left, static_cast<long long>(held(std::floor(min_x))));
  const long long right =
      std::min<long long>(clip.right, static_cast<long long>(held(std::ceil(max_x))));
  const long long top =
      std::max<long long>(clip.top, static_cast<long long>(held(std::floor(min_y))));
  const long long bottom =
      std::min<long long>(clip.bottom, static_cast<long long>(held(std::ceil(max_y))));
  if (left >= right || top >= bottom) return;
  // A pixel centre as (a, b) along the two sides, inside for 0 <= a, b < 1.
  for (long long py = top; py < bottom; ++py) {
    uint32_t* row = target.pixels + py * target.pitch;
    const double dy = py + 0.5 - box.y;
    for (long long px = left; px < right; ++px) {
      const double dx = px + 0.5 - box.x;
      const double a = (dx * box.vy - dy * box.vx) / det;
      const double b = (box.ux * dy - box.uy * dx) / det;
      if (a >= 0 && a < 1 && b >= 0 && b < 1) row[px] = pixel;
    }
  }
}

}  // namespace zorvic::raster
