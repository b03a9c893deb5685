// Stretched block transfers over 32-bit cells: each destination column and
// row reads a run of source columns and rows, precomputed once a transfer,
// either one cell of the run (deleting the others) or all of them combined
// by AND or OR, and the result goes through any ternary raster operation.
#pragma once

#include <cstdint>
#include <vector>

#include "core/surface.h"
#include "raster/blit.h"
#include "windows.h"

namespace zorvic::raster {

// How the runs of source cells under one destination cell combine.
enum class StretchCombine {
  pick,  // the run's chosen cell (Axis::pick)
  all_and,
  all_or,
  // Each colour byte interpolated between the two source cells nearest the
  // destination cell's place in the source, across and then down.
  halftone,
};

// One axis of a stretch: for destination positions base .. base + size - 1,
// the source positions lo[i] .. hi[i] (inclusive) they cover, and the one
// a deleting stretch takes.
struct Axis {
  int base = 0;
  std::vector<int> lo, hi, pick;
  // The whole stretch along the axis, for the halftone interpolation: the
  // first destination cell (the lowest position), the source cells'
  // lowest and highest positions, both extents' sizes, and whether the two
  // run opposite ways.
  long long dst_first = 0, src_first = 0, src_last = 0, src_size = 1, dst_size = 1;
  bool mirrored = false;
};

// Fills `axis` for the destination positions `first` .. `last` - 1 of a
// stretch of `src_extent` source cells from `src_origin` onto `dst_extent`
// destination cells from `dst_origin` (extents negative for a rectangle
// going left or up from its origin; a mirrored stretch runs the source from
// its origin one way while the destination runs the other).  Enlarging,
// destination cell k from the origin reads source cell
// ceil((2k + 1) * |src| / (2 * |dst|)) - 1; shrinking, source cell j belongs
// to destination cell ceil((2j + 1) * |dst| / (2 * |src|)) - 1, except that
// a single destination cell of an unmirrored stretch takes all but the last.  A deleting stretch
// keeps the run's last cell across (`take_last`) and its first down.
// Positions outside `first` .. `last` - 1 of the destination are not
// computed.  Both extents are non-zero.  Alpha blending keeps the last
// cell for a single destination cell too (`whole_single`).
void stretch_axis(long long dst_origin, long long dst_extent, long long src_origin,
                  long long src_extent, int first, int last, bool take_last, Axis& axis,
                  bool whole_single = false);

// One stretched transfer into `rect` of `dst` (inside the destination and
// inside the axes' ranges); every source position the axes name for it lies
// inside `src`, which is not `dst`.
struct StretchTransfer {
  uint8_t code;  // the ternary operation's index byte
  Surface* dst;
  RECT rect;
  const Surface* src;
  const Axis* columns;
  const Axis* rows;
  StretchCombine combine;
  const Recolour* recolour;  // null: the source is of the destination's format
  const Pattern* pattern;    // null when the operation uses none
  POINT pattern_origin;      // where the pattern repeats from
  bool keep_alpha = false;   // gathered cells keep their top (alpha) byte
  // The destination's cells carry a fourth byte (raster/format.h): the
  // operation works on all 32 bits of them, as Transfer::keep_fourth.
  bool keep_fourth = false;
  // The source's cells may carry a fourth byte, which a destination that
  // keeps none must not take.
  bool source_fourth = false;
};
void stretch(const StretchTransfer& t);

// The source row of destination row y gathered through the columns (and
// for AND/OR the rows), recoloured: n cells from destination column x0.
// Shared by the transfers that stretch before blending.
void stretch_row(const StretchTransfer& t, int y, int x0, int n, uint32_t* out);

}  // namespace zorvic::raster
