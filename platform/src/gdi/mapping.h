// A context's coordinate spaces: its mapping mode, window and viewport, and
// the world transform of GM_ADVANCED.  A logical point goes through the
// world transform (identity in GM_COMPATIBLE) into page space, and through
// the page transform into device pixels:
//
//   device = (page - window origin) * viewport extent / window extent
//            + viewport origin
//
// The fixed modes give the window and viewport extents from the device's
// size in pixels and in millimetres (GetDeviceCaps' HORZRES, HORZSIZE), y
// going up; MM_TEXT maps one to one; MM_ISOTROPIC keeps one unit the same
// size both ways by shrinking one viewport extent; MM_ANISOTROPIC takes the
// extents as given.  Nothing here knows of contexts or surfaces: the
// driver keeps a Mapping in each context and asks it for conversions.
#pragma once

#include <vector>

#include "windows.h"

namespace zorvic::gdi {

// The device's size, which the fixed modes scale by.
struct DeviceSize {
  int pixels_x, pixels_y;  // HORZRES, VERTRES
  int mm_x, mm_y;          // HORZSIZE, VERTSIZE
};

// A transform in double precision: (x, y) maps to
// (x m11 + y m21 + dx, x m12 + y m22 + dy), as XFORM's fields.
struct Affine {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

struct Mapping {
  int mode = MM_TEXT;
  int graphics_mode = GM_COMPATIBLE;
  POINT window_org{0, 0};
  SIZE window_ext{1, 1};
  POINT viewport_org{0, 0};
  SIZE viewport_ext{1, 1};
  XFORM world{1, 0, 0, 1, 0, 0};

  // Kept by update(): logical to device and back, and whether logical
  // coordinates are device coordinates (MM_TEXT, origins at zero, no world
  // transform), which the drawing paths test to skip all conversion.
  Affine to_device;
  Affine to_logical;
  bool identity = true;
  // Whether the transform only moves and scales (no rotation or shear):
  // rectangles stay rectangles.
  bool axis_aligned = true;

  void update();
};

// SetMapMode's work: the extents the mode gives (from `device` for the
// fixed modes, MM_ISOTROPIC starting from MM_LOMETRIC's whatever the mode
// before, MM_ANISOTROPIC keeping the current ones).  The mode must be MM_TEXT .. MM_ANISOTROPIC.
void set_map_mode(Mapping& m, int mode, const DeviceSize& device);
// SetWindowExtEx and SetViewportExtEx: false for a zero extent; ignored
// (true) outside MM_ISOTROPIC and MM_ANISOTROPIC.  MM_ISOTROPIC then
// adjusts the viewport extent.
bool set_window_ext(Mapping& m, int cx, int cy, const DeviceSize& device);
bool set_viewport_ext(Mapping& m, int cx, int cy, const DeviceSize& device);
// ScaleWindowExtEx and ScaleViewportExtEx: each extent times num / denom
// (an extent that comes to 0 becomes 1); false for a zero denominator.
bool scale_window_ext(Mapping& m, int xn, int xd, int yn, int yd, const DeviceSize& device);
bool scale_viewport_ext(Mapping& m, int xn, int xd, int yn, int yd, const DeviceSize& device);

Affine affine(const XFORM& x);
XFORM xform(const Affine& a);
// The product of two transforms: `first` applied, then `second`.
Affine combine(const Affine& first, const Affine& second);
// False for a transform with no inverse (its determinant 0).
bool invert(const Affine& a, Affine& inverse);

// A point through a transform, rounded to the nearest integer (halves
// upward) and held to the int range.
POINT apply(const Affine& a, double px, double py);

inline POINT to_device(const Mapping& m, LONG x, LONG y) {
  return m.identity ? POINT{x, y} : apply(m.to_device, x, y);
}
inline POINT to_logical(const Mapping& m, LONG x, LONG y) {
  return m.identity ? POINT{x, y} : apply(m.to_logical, x, y);
}
// A length along x or y (a pen's width, a font's height) in device pixels:
// its size through the transform's scale on that axis, rounded, at least
// 0.  Widths of pens take the x axis, heights of fonts the y axis.
int length_to_device_x(const Mapping& m, int length);
int length_to_device_y(const Mapping& m, int length);

// A box's width and height: the device span from its first corner to its
// second (right - left, bottom - top through the transform), each rounded
// with halves upward along the device axis (-14.5 to -14) and taken
// without its sign.  This is the size of the shape the box holds before
// its corners are rounded to pixels, which can be a pixel less than the
// rounded corners span.
SIZE box_size_to_device(const Mapping& m, int left, int top, int right, int bottom);

// Points through the transform into `out` (resized to `count`).
void points_to_device(const Mapping& m, const POINT* points, size_t count, std::vector<POINT>& out);
// A box's corners through the transform: the device box they span, as the
// corners came (not put in order), for a transform that keeps rectangles.
RECT box_to_device(const Mapping& m, int left, int top, int right, int bottom);
// A rectangle's corners through the transform, as they come: a flipped
// axis gives an inverted device rectangle, which each operation takes as
// it takes one given inverted (FillRect's left 34, right 24 covers
// 25 .. 34).
RECT rect_to_device(const Mapping& m, const RECT& r);
// An origin and extent (a block transfer's) through the transform: the
// device rectangle of (x, y) .. (x + w, y + h), corners as they come.
RECT extent_to_device(const Mapping& m, int x, int y, int w, int h);
// A transform that rotates or shears turns a box into a parallelogram and
// the ellipse in it into a turned one: their outlines in device points,
// the ellipse (and a round rectangle's corners of `corner_w` x `corner_h`)
// flattened into short chords.
std::vector<POINT> turned_box(const Mapping& m, int left, int top, int right, int bottom);
std::vector<POINT> turned_ellipse(const Mapping& m, int left, int top, int right, int bottom);
std::vector<POINT> turned_round_rect(const Mapping& m, int left, int top, int right, int bottom,
                                     int corner_w, int corner_h);

}  // namespace zorvic::gdi
