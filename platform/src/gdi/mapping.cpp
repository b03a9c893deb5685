// The page transform from the mode, window and viewport; the world
// transform composed before it; MM_ISOTROPIC's adjustment of the viewport.
#include "gdi/mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zorvic::gdi {
namespace {

long long magnitude(long long v) {
  return v < 0 ? -v : v;
}

// v * num / den rounded to the nearest (halves away from zero).
long long scaled(long long v, long long num, long long den) {
  const long long p = v * num;
  const long long half = magnitude(den) / 2;
  const long long q = (magnitude(p) + half) / magnitude(den);
  return (p < 0) != (den < 0) ? -q : q;
}

LONG held(long long v) {
  return static_cast<LONG>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
}

// MM_ISOTROPIC: a logical unit the same physical size both ways.  The
// viewport extent on the axis where a unit would come out larger shrinks
// (its sign kept) so that both axes take the smaller unit.
void make_isotropic(Mapping& m, const DeviceSize& d) {
  if (m.mode != MM_ISOTROPIC) return;
  // A unit's size along x is |vx| mm_x / (|wx| px_x), along y
  // |vy| mm_y / (|wy| px_y); compared over a common denominator.
  const long long ux = magnitude(m.viewport_ext.cx) * d.mm_x * magnitude(m.window_ext.cy) *
                       d.pixels_y;
  const long long uy = magnitude(m.viewport_ext.cy) * d.mm_y * magnitude(m.window_ext.cx) *
                       d.pixels_x;
  if (ux == uy || ux == 0 || uy == 0) return;
  if (ux > uy) {
    m.viewport_ext.cx = held(scaled(m.viewport_ext.cx, uy, ux));
    if (m.viewport_ext.cx == 0) m.viewport_ext.cx = m.viewport_ext.cx >= 0 ? 1 : -1;
  } else {
    m.viewport_ext.cy = held(scaled(m.viewport_ext.cy, ux, uy));
    if (m.viewport_ext.cy == 0) m.viewport_ext.cy = 1;
  }
}

bool free_extents(const Mapping& m) {
  return m.mode == MM_ISOTROPIC || m.mode == MM_ANISOTROPIC;
}

}  // namespace

void Mapping::update() {
  const double sx = static_cast<double>(viewport_ext.cx) / window_ext.cx;
  const double sy = static_cast<double>(viewport_ext.cy) / window_ext.cy;
  const Affine page{sx, 0, 0, sy, viewport_org.x - window_org.x * sx,
                    viewport_org.y - window_org.y * sy};
  // Both ways held at XFORM's single precision, as the reference holds
  // them: the inverse (for DPtoLP) is worked out in single precision from
  // the single-precision transform.
  to_device = affine(xform(graphics_mode == GM_ADVANCED ? combine(affine(world), page) : page));
  const XFORM d = xform(to_device);
  const float det = d.eM11 * d.eM22 - d.eM12 * d.eM21;
  if (det != 0 && std::isfinite(det)) {
    const float i11 = d.eM22 / det, i12 = -d.eM12 / det, i21 = -d.eM21 / det, i22 = d.eM11 / det;
    to_logical = affine(XFORM{i11, i12, i21, i22, -(d.eDx * i11 + d.eDy * i21),
                              -(d.eDx * i12 + d.eDy * i22)});
  } else {
    to_logical = Affine{};
  }
  axis_aligned = to_device.m12 == 0 && to_device.m21 == 0;
  identity = axis_aligned && to_device.m11 == 1 && to_device.m22 == 1 && to_device.dx == 0 &&
             to_device.dy == 0;
}

void set_map_mode(Mapping& m, int mode, const DeviceSize& d) {
  // Units per millimetre as a fraction: the window extent is the device's
  // size in millimetres times it.
  long long num = 0, den = 1;
  switch (mode) {
    case MM_LOMETRIC:
    case MM_ISOTROPIC:
      num = 10;
      break;
    case MM_HIMETRIC:
      num = 100;
      break;
    case MM_LOENGLISH:
      num = 1000, den = 254;
      break;
    case MM_HIENGLISH:
      num = 10000, den = 254;
      break;
    case MM_TWIPS:
      num = 14400, den = 254;
      break;
    default:
      break;
  }
  m.mode = mode;
  if (mode == MM_TEXT) {
    m.window_ext = {1, 1};
    m.viewport_ext = {1, 1};
  } else if (num != 0) {
    m.window_ext = {held(scaled(d.mm_x, num, den)), held(scaled(d.mm_y, num, den))};
    m.viewport_ext = {d.pixels_x, -d.pixels_y};
    make_isotropic(m, d);
  }
  m.update();
}

bool set_window_ext(Mapping& m, int cx, int cy, const DeviceSize& d) {
  if (!free_extents(m)) return true;
  if (cx == 0 || cy == 0) return false;
  m.window_ext = {cx, cy};
  make_isotropic(m, d);
  m.update();
  return true;
}

bool set_viewport_ext(Mapping& m, int cx, int cy, const DeviceSize& d) {
  if (!free_extents(m)) return true;
  if (cx == 0 || cy == 0) return false;
  m.viewport_ext = {cx, cy};
  make_isotropic(m, d);
  m.update();
  return true;
}

bool scale_window_ext(Mapping& m, int xn, int xd, int yn, int yd, const DeviceSize& d) {
  if (!free_extents(m)) return true;
  if (xd == 0 || yd == 0) return false;
  // An extent scaled to nothing becomes 1.
  const long long cx = static_cast<long long>(m.window_ext.cx) * xn / xd;
  const long long cy = static_cast<long long>(m.window_ext.cy) * yn / yd;
  return set_window_ext(m, cx ? held(cx) : 1, cy ? held(cy) : 1, d);
}

bool scale_viewport_ext(Mapping& m, int xn, int xd, int yn, int yd, const DeviceSize& d) {
  if (!free_extents(m)) return true;
  if (xd == 0 || yd == 0) return false;
  // An extent scaled to nothing becomes 1.
  const long long cx = static_cast<long long>(m.viewport_ext.cx) * xn / xd;
  const long long cy = static_cast<long long>(m.viewport_ext.cy) * yn / yd;
  return set_viewport_ext(m, cx ? held(cx) : 1, cy ? held(cy) : 1, d);
}

Affine affine(const XFORM& x) {
  return Affine{x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy};
}

XFORM xform(const Affine& a) {
  return XFORM{static_cast<FLOAT>(a.m11), static_cast<FLOAT>(a.m12), static_cast<FLOAT>(a.m21),
               static_cast<FLOAT>(a.m22), static_cast<FLOAT>(a.dx),  static_cast<FLOAT>(a.dy)};
}

Affine combine(const Affine& a, const Affine& b) {
  return Affine{a.m11 * b.m11 + a.m12 * b.m21,       a.m11 * b.m12 + a.m12 * b.m22,
                a.m21 * b.m11 + a.m22 * b.m21,       a.m21 * b.m12 + a.m22 * b.m22,
                a.dx * b.m11 + a.dy * b.m21 + b.dx, a.dx * b.m12 + a.dy * b.m22 + b.dy};
}

bool invert(const Affine& x, Affine& out) {
  const double det = x.m11 * x.m22 - x.m12 * x.m21;
  if (det == 0 || !std::isfinite(det)) return false;
  const double i11 = x.m22 / det, i12 = -x.m12 / det, i21 = -x.m21 / det, i22 = x.m11 / det;
  out = Affine{i11, i12, i21, i22, -(x.dx * i11 + x.dy * i21), -(x.dx * i12 + x.dy * i22)};
  return true;
}

POINT apply(const Affine& x, double px, double py) {
  const double dx = px * x.m11 + py * x.m21 + x.dx;
  const double dy = px * x.m12 + py * x.m22 + x.dy;
  auto round = [](double v) {
    if (v != v) return 0L;
    return static_cast<long>(std::clamp(std::floor(v + 0.5), -2147483648.0, 2147483647.0));
  };
  return POINT{static_cast<LONG>(round(dx)), static_cast<LONG>(round(dy))};
}

int length_to_device_x(const Mapping& m, int length) {
  if (m.identity) return length;
  const double s = std::hypot(m.to_device.m11, m.to_device.m12);
  return static_cast<int>(std::min(std::round(std::abs(length * s)), 2147483647.0));
}

int length_to_device_y(const Mapping& m, int length) {
  if (m.identity) return length;
  const double s = std::hypot(m.to_device.m21, m.to_device.m22);
  return static_cast<int>(std::min(std::round(std::abs(length * s)), 2147483647.0));
}

SIZE box_size_to_device(const Mapping& m, int left, int top, int right, int bottom) {
  const double w = static_cast<double>(right) - left, h = static_cast<double>(bottom) - top;
  const Affine& t = m.to_device;
  const double dx = m.identity ? w : w * t.m11 + h * t.m21;
  const double dy = m.identity ? h : w * t.m12 + h * t.m22;
  // Halves go upward as the device axis runs: -14.5 comes to -14.
  auto rounded = [](double d) {
    return static_cast<LONG>(std::min(std::abs(std::floor(d + 0.5)), 2147483647.0));
  };
  return SIZE{rounded(dx), rounded(dy)};
}

void points_to_device(const Mapping& m, const POINT* points, size_t count,
                      std::vector<POINT>& out) {
  out.resize(count);
  for (size_t i = 0; i < count; ++i) out[i] = to_device(m, points[i].x, points[i].y);
}

RECT box_to_device(const Mapping& m, int left, int top, int right, int bottom) {
  const POINT a = to_device(m, left, top), b = to_device(m, right, bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

RECT rect_to_device(const Mapping& m, const RECT& r) {
  if (m.identity) return r;
  return box_to_device(m, r.left, r.top, r.right, r.bottom);
}

RECT extent_to_device(const Mapping& m, int x, int y, int w, int h) {
  const long long x1 = static_cast<long long>(x) + w, y1 = static_cast<long long>(y) + h;
  const POINT a = to_device(m, x, y);
  const POINT b = apply(m.to_device, static_cast<double>(x1), static_cast<double>(y1));
  return RECT{a.x, a.y, b.x, b.y};
}

std::vector<POINT> turned_box(const Mapping& m, int left, int top, int right, int bottom) {
  return {to_device(m, left, top), to_device(m, right, top), to_device(m, right, bottom),
          to_device(m, left, bottom)};
}

namespace {

// The quarter of an ellipse about (cx, cy) with radii (rx, ry) from angle
// a0 to a0 + pi/2 (y down), in enough steps that a chord strays from the
// curve by under a quarter pixel, appended through the transform.
void quarter(const Mapping& m, double cx, double cy, double rx, double ry, double a0,
             std::vector<POINT>& out) {
  const double scale = std::max(std::hypot(m.to_device.m11, m.to_device.m12),
                                std::hypot(m.to_device.m21, m.to_device.m22));
  const double r = std::max(std::abs(rx), std::abs(ry)) * scale;
  const int steps = std::clamp(static_cast<int>(std::ceil(std::sqrt(r) * 1.2)), 2, 256);
  for (int i = 0; i <= steps; ++i) {
    const double a = a0 + (M_PI / 2) * i / steps;
    const double x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
    const double dx = x * m.to_device.m11 + y * m.to_device.m21 + m.to_device.dx;
    const double dy = x * m.to_device.m12 + y * m.to_device.m22 + m.to_device.dy;
    const POINT p{static_cast<LONG>(std::lround(dx)), static_cast<LONG>(std::lround(dy))};
    if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
  }
}

}  // namespace

std::vector<POINT> turned_ellipse(const Mapping& m, int left, int top, int right, int bottom) {
  return turned_round_rect(m, left, top, right, bottom, std::abs(right - left),
                           std::abs(bottom - top));
}

std::vector<POINT> turned_round_rect(const Mapping& m, int left, int top, int right, int bottom,
                                     int corner_w, int corner_h) {
  const double l = std::min(left, right), r = std::max(left, right);
  const double t = std::min(top, bottom), b = std::max(top, bottom);
  const double rx = std::min(std::abs(corner_w) / 2.0, (r - l) / 2);
  const double ry = std::min(std::abs(corner_h) / 2.0, (b - t) / 2);
  std::vector<POINT> out;
  quarter(m, r - rx, b - ry, rx, ry, 0, out);
  quarter(m, l + rx, b - ry, rx, ry, M_PI / 2, out);
  quarter(m, l + rx, t + ry, rx, ry, M_PI, out);
  quarter(m, r - rx, t + ry, rx, ry, 3 * M_PI / 2, out);
  return out;
}

}  // namespace zorvic::gdi
