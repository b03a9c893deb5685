// The stretching, masked, colour-keyed and alpha-blended transfers of a
// context, over raster/stretch.h and raster/blend.h, each writing through
// the context's clip rectangles.  Extents are in device coordinates; a
// negative extent runs the rectangle left (or up) from its origin and
// mirrors the image when source and destination run opposite ways.  A
// shadowed DIB section is brought in step by the entry point's guard
// (gdi/bitmaps.h SurfaceUse/SurfaceRead), not here.
#pragma once

#include <cstdint>

#include "gdi/dc.h"
#include "raster/dib.h"
#include "windows.h"

namespace zorvic::gdi {

// StretchBlt's work for the ternary operation `code` (its index byte);
// `src` is null exactly when the operation reads no source.  The context's
// stretch mode says how runs of source cells shrink onto one: combined by
// AND (BLACKONWHITE) or OR (WHITEONBLACK), or one of them kept
// (COLORONCOLOR, HALFTONE).  Destination cells whose source cells are
// outside the source surface are left alone.  Source colours convert as
// for BitBlt.
void stretch_blt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext* src,
                 int src_x, int src_y, int src_width, int src_height, uint8_t code);

// StretchDIBits' work for a checked header: the image decoded and
// stretched as StretchBlt does.  The source rectangle's y counts up from
// the image's bottom edge, for top-down images too (except that a top-down
// image's rectangle at y 0 starts at its top row).  The image's height in
// rows, or 0 for a negative source extent (nothing drawn).
int stretch_dib(DeviceContext& dest, int x, int y, int width, int height, int src_x, int src_y,
                int src_width, int src_height, const void* bits, const raster::DibLayout& layout,
                uint8_t code);

// Whether (x, y, width, height) lies inside the surface of `dc`, both
// extents non-negative.
bool inside_surface(const DeviceContext& dc, int x, int y, int width, int height);

// Whether two rectangles of one surface, extents non-negative, overlap.
bool rects_overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh);

// AlphaBlend's work for checked arguments (positive extents, the source
// rectangle inside the source surface): the source stretched as
// COLORONCOLOR does (a single destination cell taking the run's last
// column), blended as raster/blend.h describes.
void alpha_blend(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext& src,
                 int src_x, int src_y, int src_width, int src_height, uint8_t constant_alpha,
                 bool per_pixel);

// TransparentBlt's work for checked arguments: the source stretched with
// runs of cells combined by AND, whatever the stretch mode; cells whose
// result is the colour `key` (a colour reference) leave the destination
// alone.
void transparent_blt(DeviceContext& dest, int x, int y, int width, int height,
                     const DeviceContext& src, int src_x, int src_y, int src_width, int src_height,
                     COLORREF key);

// MaskBlt's work: where the monochrome `mask` (its cell at the destination
// cell's offset from (mask_x, mask_y)) is white the foreground operation
// `fore`, elsewhere the background one `back`; the mask repeats beyond its
// edges.  `src` is null when neither operation reads a source.
void mask_blt(DeviceContext& dest, int x, int y, int width, int height, const DeviceContext* src,
              int src_x, int src_y, const Surface& mask, int mask_x, int mask_y, uint8_t fore,
              uint8_t back);

}  // namespace zorvic::gdi
