// Stretched, masked, colour-keyed and blended transfers.  Each works out
// the destination rectangle, crosses it with the drawable area, maps its
// columns and rows to the source once, narrows it to the cells whose
// source lies inside the source surface, and then hands each clip
// rectangle to the raster tier.
#include "gdi/transfer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdi/draw.h"
#include "raster/blend.h"
#include "raster/blit.h"
#include "raster/dib.h"
#include "raster/format.h"
#include "raster/stretch.h"

namespace zorvic::gdi {
namespace {

constexpr int kChunk = 256;

// How a source of the other format reads in the destination, as for BitBlt.
raster::Recolour recolour(const DeviceContext& dest, const DeviceContext& src) {
  if (src.format->monochrome)
    return {0, resolve_color(dest, dest.text_color), resolve_color(dest, dest.bk_color)};
  return {resolve_color(src, src.bk_color), 0x00FFFFFFu, 0};
}

// The destination cells of one transfer and where their source lies.
struct Plan {
  RECT bounds{0, 0, 0, 0};
  raster::Axis columns, rows;
  const Surface* src = nullptr;
  Surface copy;  // the source read before the transfer, when it is the destination
  std::vector<uint32_t> copy_cells;

  bool empty() const { return bounds.right <= bounds.left || bounds.bottom <= bounds.top; }
};

// A rectangle from an origin and an extent: x .. x + w - 1, or for a
// negative extent x + w + 1 .. x.
void span_of(long long origin, long long extent, long long& lo, long long& hi) {
  if (extent >= 0) {
    lo = origin;
    hi = origin + extent;
  } else {
    lo = origin + extent + 1;
    hi = origin + 1;
  }
}

// Narrows [first, last) of `axis` to the positions whose source run lies
// inside 0 .. size - 1 (the runs move monotonically, so they form one range).
void narrow(const raster::Axis& axis, LONG& first, LONG& last, int size) {
  auto ok = [&](LONG p) {
    const int i = static_cast<int>(p - axis.base);
    return axis.lo[i] >= 0 && axis.hi[i] < size;
  };
  while (first < last && !ok(first)) ++first;
  while (last > first && !ok(last - 1)) --last;
}

bool plan(const DeviceContext& dest, long long x, long long y, long long w, long long h,
          const Surface* src, long long sx, long long sy, long long sw, long long sh, Plan& p,
          bool whole_single = false) {
  if (w == 0 || h == 0) return false;
  long long x0, x1, y0, y1;
  span_of(x, w, x0, x1);
  span_of(y, h, y0, y1);
  const RECT area = drawable_rect(dest);
  x0 = std::max<long long>(x0, area.left), x1 = std::min<long long>(x1, area.right);
  y0 = std::max<long long>(y0, area.top), y1 = std::min<long long>(y1, area.bottom);
  if (x1 <= x0 || y1 <= y0) return false;
  p.bounds = {static_cast<LONG>(x0), static_cast<LONG>(y0), static_cast<LONG>(x1),
              static_cast<LONG>(y1)};
  if (!src) {
    sw = w, sh = h, sx = x, sy = y;  // no source: any mapping does
  } else if (sw == 0 || sh == 0 || !src->pixels) {
    return false;
  }
  raster::stretch_axis(x, w, sx, sw, p.bounds.left, p.bounds.right, true, p.columns, whole_single);
  raster::stretch_axis(y, h, sy, sh, p.bounds.top, p.bounds.bottom, false, p.rows, whole_single);
  if (src) {
    narrow(p.columns, p.bounds.left, p.bounds.right, src->width);
    narrow(p.rows, p.bounds.top, p.bounds.bottom, src->height);
    if (p.empty()) return false;
    p.src = src;
    if (src->pixels == dest.surface->pixels) {
      p.copy_cells.resize(static_cast<size_t>(src->width) * src->height);
      for (int row = 0; row < src->height; ++row)
        std::memcpy(p.copy_cells.data() + static_cast<size_t>(row) * src->width, src->row(row),
                    static_cast<size_t>(src->width) * 4);
      p.copy.pixels = p.copy_cells.data();
      p.copy.width = src->width;
      p.copy.height = src->height;
      p.copy.pitch = src->width;
      p.src = &p.copy;
    }
  }
  return true;
}

int wrap(long long v, int size) {
  long long r = v % size;
  return static_cast<int>(r < 0 ? r + size : r);
}

raster::StretchCombine combine_of(int mode) {
  switch (mode) {
    case BLACKONWHITE:
      return raster::StretchCombine::all_and;
    case WHITEONBLACK:
      return raster::StretchCombine::all_or;
    case HALFTONE:
      return raster::StretchCombine::halftone;
    default:
      return raster::StretchCombine::pick;
  }
}

// The source rows of a plan through `fn(row, x0, cells, n)` a chunk at a
// time, for every clip rectangle.
template <class Fn>
void each_chunk(DeviceContext& dest, const raster::StretchTransfer& base, const Plan& p, Fn&& fn) {
  // Columns one to one, read as they are: the source row itself.
  const raster::Axis& cols = p.columns;
  const int n = static_cast<int>(cols.pick.size());
  const bool direct = !base.recolour && base.combine == raster::StretchCombine::pick && n > 0 &&
                      base.keep_alpha && cols.pick[n - 1] - cols.pick[0] == n - 1;
  for_each_clip_rect(dest, p.bounds, [&](const RECT& r) {
    uint32_t cells[kChunk];
    for (int row = r.top; row < r.bottom; ++row) {
      if (direct) {
        const int x0 = r.left;
        const uint32_t* in = p.src->row(p.rows.pick[row - p.rows.base]) + cols.pick[x0 - cols.base];
        fn(row, x0, in, r.right - r.left);
        continue;
      }
      for (int x0 = r.left; x0 < r.right; x0 += kChunk) {
        const int n = std::min<int>(kChunk, r.right - x0);
        raster::stretch_row(base, row, x0, n, cells);
        fn(row, x0, cells, n);
      }
    }
  });
}

}  // namespace

namespace {

// StretchBlt's work from `source` (null when the operation reads none),
// its cells read through `map` when not null; `source_fourth`: the
// source's cells may carry a fourth byte.
void stretch_from(DeviceContext& dest, int x, int y, int width, int height, const Surface* source,
                  const raster::Recolour* map, int src_x, int src_y, int src_width, int src_height,
                  uint8_t code, bool source_fourth = false) {
  const RealisedBrush* fill = nullptr;
  if (raster::rop_uses_pattern(code)) {
    fill = &selected_fill(dest);
    if (fill->null) return;
  }
  Plan p;
  if (!plan(dest, x, y, width, height, source, src_x, src_y, src_width, src_height, p)) return;
  const raster::Pattern pattern = fill ? fill->pattern() : raster::Pattern{nullptr, 1, 1};
  raster::StretchTransfer t{code,
                            dest.surface,
                            p.bounds,
                            p.src,
                            &p.columns,
                            &p.rows,
                            combine_of(dest.stretch_mode),
                            map,
                            fill ? &pattern : nullptr,
                            dest.brush_origin};
  t.keep_fourth = dest.format->fourth_byte;
  t.source_fourth = source_fourth;
  for_each_clip_rect(dest, p.bounds, [&](const RECT& r) {
    t.rect = r;
    raster::stretch(t);
  });
  dest.surface->touch();
}

}  // namespace

void stretch_blt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext* src,
                 int src_x, int src_y, int src_width, int src_height, uint8_t code) {
  const bool convert = src && raster::converts(*src->format, *dest.format);
  const raster::Recolour map = convert ? recolour(dest, *src) : raster::Recolour{};
  stretch_from(dest, x, y, width, height, src ? src->surface : nullptr, convert ? &map : nullptr,
               src_x, src_y, src_width, src_height, code, src && src->format->fourth_byte);
}

int stretch_dib(DeviceContext& dest, int x, int y, int width, int height, int src_x, int src_y,
                int src_width, int src_height, const void* bits, const raster::DibLayout& layout,
                uint8_t code) {
  if (src_width < 0 || src_height < 0) return 0;
  // The source rectangle's y counts rows up from the image's bottom edge,
  // whichever way its rows are stored; but a top-down image's rectangle at
  // y 0 starts at its top row.
  long long top = static_cast<long long>(layout.height) - src_y - src_height;
  if (layout.top_down && src_y == 0) top = 0;
  // Only the image cells inside the source rectangle are decoded, as
  // a surface of its own: the rectangle moves with it.
  const long long r0 = std::max(0LL, top),
                  r1 = std::min<long long>(layout.height, top + src_height);
  const long long c0 = std::max<long long>(0, src_x),
                  c1 = std::min<long long>(layout.width, static_cast<long long>(src_x) + src_width);
  const bool uses_source = raster::rop_uses_source(code);
  std::vector<uint32_t> cells;
  Surface image;
  if (uses_source) {
    if (r1 <= r0 || c1 <= c0 || src_width == 0 || src_height == 0) return layout.height;
    const size_t w = static_cast<size_t>(c1 - c0), h = static_cast<size_t>(r1 - r0);
    if (layout.compression == BI_RLE8 || layout.compression == BI_RLE4) {
      constexpr size_t kMostCells = size_t{1} << 26;  // what a run-length image may unpack to
      if (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height) > kMostCells)
        return 0;
      std::vector<uint32_t> whole;
      if (!raster::decode_rle(layout, static_cast<const uint8_t*>(bits), layout.image_size, 0,
                              whole))
        return 0;
      cells.resize(w * h);
      for (size_t row = 0; row < h; ++row)
        std::memcpy(cells.data() + w * row,
                    whole.data() + static_cast<size_t>(layout.width) * (r0 + row) + c0, w * 4);
    } else {
      cells.resize(w * h);
      for (size_t row = 0; row < h; ++row)
        raster::dib_to_cells(layout, bits, static_cast<int>(r0 + row), static_cast<int>(c0),
                             static_cast<int>(w), cells.data() + w * row);
    }
    if (dest.format->monochrome)
      for (uint32_t& c : cells) c = raster::cell(*dest.format, c);
    image.pixels = cells.data();
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.pitch = static_cast<int>(w);
  }
  stretch_from(dest, x, y, width, height, uses_source ? &image : nullptr, nullptr,
               static_cast<int>(src_x - c0), static_cast<int>(top - r0), src_width, src_height,
               code);
  return layout.height;
}

bool inside_surface(const DeviceContext& dc, int x, int y, int width, int height) {
  if (!dc.surface || width < 0 || height < 0 || x < 0 || y < 0) return false;
  return static_cast<long long>(x) + width <= dc.surface->width &&
         static_cast<long long>(y) + height <= dc.surface->height;
}

bool rects_overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
  return static_cast<long long>(ax) < static_cast<long long>(bx) + bw &&
         static_cast<long long>(bx) < static_cast<long long>(ax) + aw &&
         static_cast<long long>(ay) < static_cast<long long>(by) + bh &&
         static_cast<long long>(by) < static_cast<long long>(ay) + ah;
}

void alpha_blend(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext& src,
                 int src_x, int src_y, int src_width, int src_height, uint8_t constant_alpha,
                 bool per_pixel) {
  Plan p;
  if (!plan(dest, x, y, width, height, src.surface, src_x, src_y, src_width, src_height, p, true))
    return;
  const bool convert = raster::converts(*src.format, *dest.format);
  const raster::Recolour map = convert ? recolour(dest, src) : raster::Recolour{};
  raster::StretchTransfer t{0xCC,
                            dest.surface,
                            p.bounds,
                            p.src,
                            &p.columns,
                            &p.rows,
                            raster::StretchCombine::pick,
                            convert ? &map : nullptr,
                            nullptr,
                            dest.brush_origin,
                            !convert};
  each_chunk(dest, t, p, [&](int row, int x0, const uint32_t* cells, int n) {
    raster::blend_row(dest.surface->row(row) + x0, cells, n, constant_alpha, per_pixel);
  });
  dest.surface->touch();
}

void transparent_blt(DeviceContext& dest, int x, int y, int width, int height,
                     const DeviceContext& src, int src_x, int src_y, int src_width, int src_height,
                     COLORREF key) {
  Plan p;
  if (!plan(dest, x, y, width, height, src.surface, src_x, src_y, src_width, src_height, p)) return;
  const uint32_t key_cell = resolve_color(src, key);
  const bool convert = raster::converts(*src.format, *dest.format);
  const raster::Recolour map = convert ? recolour(dest, src) : raster::Recolour{};
  // The key is a colour of the source: compare before any conversion.
  // Shrinking combines the run of source cells by AND, whatever the
  // context's stretch mode; a run whose AND is the key stays transparent.
  raster::StretchTransfer t{0xCC,
                            dest.surface,
                            p.bounds,
                            p.src,
                            &p.columns,
                            &p.rows,
                            raster::StretchCombine::all_and,
                            nullptr,
                            nullptr,
                            dest.brush_origin};
  each_chunk(dest, t, p, [&](int row, int x0, const uint32_t* cells, int n) {
    uint32_t* out = dest.surface->row(row) + x0;
    for (int i = 0; i < n; ++i) {
      const uint32_t c = cells[i] & 0x00FFFFFF;
      if (c == key_cell) continue;
      out[i] = convert ? (c == map.key ? map.match : map.other) : c;
    }
  });
  dest.surface->touch();
}

void mask_blt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext* src,
              int src_x, int src_y, const Surface& mask, int mask_x, int mask_y, uint8_t fore,
              uint8_t back) {
  const RealisedBrush* fill = nullptr;
  if (raster::rop_uses_pattern(fore) || raster::rop_uses_pattern(back)) {
    fill = &selected_fill(dest);
    if (fill->null) return;
  }
  // A block transfer: the source moves with the destination, no mirroring.
  long long x0 = x, y0 = y, w = width, h = height;
  long long sx = src_x, sy = src_y, mx = mask_x, my = mask_y;
  if (w < 0) x0 += w, sx += w, mx += w, w = -w;
  if (h < 0) y0 += h, sy += h, my += h, h = -h;
  Plan p;
  if (!plan(dest, x0, y0, w, h, src ? src->surface : nullptr, sx, sy, w, h, p)) return;
  const raster::Pattern pattern = fill ? fill->pattern() : raster::Pattern{nullptr, 1, 1};
  const bool convert = src && raster::converts(*src->format, *dest.format);
  const raster::Recolour map = convert ? recolour(dest, *src) : raster::Recolour{};
  raster::StretchTransfer t{fore,
                            dest.surface,
                            p.bounds,
                            p.src,
                            &p.columns,
                            &p.rows,
                            raster::StretchCombine::pick,
                            convert ? &map : nullptr,
                            fill ? &pattern : nullptr,
                            dest.brush_origin};
  std::vector<uint32_t> saved;
  for_each_clip_rect(dest, p.bounds, [&](const RECT& r) {
    const int n = r.right - r.left;
    saved.resize(static_cast<size_t>(n));
    for (int row = r.top; row < r.bottom; ++row) {
      uint32_t* out = dest.surface->row(row) + r.left;
      std::memcpy(saved.data(), out, static_cast<size_t>(n) * 4);
      // The background operation into the saved copy, the foreground's in place.
      Surface scratch;
      scratch.pixels = saved.data() - r.left;
      scratch.width = r.right;
      scratch.height = 1;
      scratch.pitch = 0;
      raster::StretchTransfer b = t;
      b.code = back;
      b.dst = &scratch;
      b.rect = {r.left, 0, r.right, 1};
      // The scratch row is row 0: map it to this row's source and pattern.
      raster::Axis one_row;
      one_row.base = 0;
      one_row.lo = {p.rows.lo[row - p.rows.base]};
      one_row.hi = one_row.lo;
      one_row.pick = one_row.lo;
      b.rows = &one_row;
      b.pattern_origin.y = dest.brush_origin.y - row;
      raster::stretch(b);
      t.rect = {r.left, row, r.right, row + 1};
      raster::stretch(t);
      // The mask repeats beyond its edges.
      const uint32_t* mrow = mask.row(wrap(row - y0 + my, mask.height));
      int mcol = wrap(r.left - x0 + mx, mask.width);
      for (int i = 0; i < n; ++i) {
        if ((mrow[mcol] & 0x00FFFFFF) == 0) out[i] = saved[static_cast<size_t>(i)];
        if (++mcol == mask.width) mcol = 0;
      }
    }
  });
  dest.surface->touch();
}

}  // namespace zorvic::gdi
