// Geometric pens: wide lines with round caps and joins, solid or with a user
// dash array measured along the path.  Each pixel whose centre lies within
// width / 2 of a drawn piece of the path is mixed exactly once per call.
#include <algorithm>
#include <cmath>

#include "raster/line.h"

namespace zorvic::raster::detail {

namespace {

// Geometry runs in half-pixel units, so that the even-width shift by half a
// pixel up and to the left stays integral: pixel (x, y) has its centre at
// (2x, 2y) and the pen radius is `width` units.  Long double carries 64
// significant bits, exact for the products of ordinary coordinates; for
// coordinates near the 32-bit limits a pixel whose centre lies within
// rounding distance of the outline may fall either way.
using real = long double;
using i64 = int64_t;

// Distances within this many units of the outline count as inside, so that
// centres exactly on it (a tie) are painted whatever the rounding.
constexpr real kEps = 1e-6L;

// The clip is processed in column strips of this many pixels, each row of a
// strip gathering coverage in a fixed bit set on the stack: the union of all
// capsules costs no allocation and paints every pixel once.
constexpr int kStrip = 2048;
constexpr int kWords = kStrip / 64;

struct Seg {
  real ax, ay, dx, dy;  // start and direction (end minus start), half units
  real len;             // Euclidean length, half units
};

Seg make_seg(const POINT& a, const POINT& b, int shift) {
  Seg s;
  s.ax = 2.0L * a.x - shift;
  s.ay = 2.0L * a.y - shift;
  s.dx = 2.0L * (static_cast<real>(b.x) - a.x);
  s.dy = 2.0L * (static_cast<real>(b.y) - a.y);
  s.len = std::sqrt(s.dx * s.dx + s.dy * s.dy);
  return s;
}

void widen(real& lo, real& hi, real a, real b) {
  lo = std::min(lo, a);
  hi = std::max(hi, b);
}

// The cross-section [lo, hi] of the closed capsule of radius r around the
// segment at row Y: the union of the two end disks and the band between.
bool capsule_span(const Seg& s, real r, real Y, real& lo, real& hi) {
  lo = INFINITY;
  hi = -INFINITY;
  const real ey = Y - s.ay;
  for (int end = 0; end < 2; ++end) {
    const real cx = s.ax + (end ? s.dx : 0), cy = ey - (end ? s.dy : 0);
    const real h2 = r * r - cy * cy;
    if (h2 >= -kEps) {
      const real h = std::sqrt(std::max<real>(h2, 0));
      widen(lo, hi, cx - h, cx + h);
    }
  }
  if (s.len > 0) {
    // |cross(P - A, D)| <= r * len and 0 <= dot(P - A, D) <= len^2, both
    // linear in the column X of P = (X, Y).
    real a = -INFINITY, b = INFINITY;
    bool empty = false;
    const real rl = r * s.len, len2 = s.dx * s.dx + s.dy * s.dy;
    if (s.dy != 0) {
      real p = (ey * s.dx - rl) / s.dy, q = (ey * s.dx + rl) / s.dy;
      if (p > q) std::swap(p, q);
      a = std::max(a, p), b = std::min(b, q);
    } else if (std::fabs(ey) > r) {
      empty = true;
    }
    if (s.dx != 0) {
      real p = -(ey * s.dy) / s.dx, q = (len2 - ey * s.dy) / s.dx;
      if (p > q) std::swap(p, q);
      a = std::max(a, p), b = std::min(b, q);
    } else if (ey * s.dy < 0 || ey * s.dy > len2) {
      empty = true;
    }
    if (!empty && a <= b) widen(lo, hi, s.ax + a, s.ax + b);
  }
  return lo <= hi;
}

// The user dash array, in half units: even elements are dashes, odd ones
// gaps, the array repeating along the whole path.
struct Dashes {
  const uint32_t* lengths = nullptr;
  int count = 0;
  real period = 0;
  bool zero_dashes_draw = false;  // a zero-length dash is a dot wider than 1

  bool qualifies(int j) const { return (j & 1) == 0 && (lengths[j] > 0 || zero_dashes_draw); }

  // Whether the closed stretch [a, b] of the array's positions meets a
  // drawn dash.
  bool meets(real a, real b) const {
    real off = std::fmod(a, period);
    if (off < 0) off += period;
    real c = a - off;  // absolute start of the current element
    int j = 0;
    while (j < count - 1 && c + 2.0L * lengths[j] < a) c += 2.0L * lengths[j++];
    for (int guard = 0; guard <= 2 * count + 1; ++guard) {
      if (c > b) return false;
      if (qualifies(j)) return true;
      c += 2.0L * lengths[j];
      j = j + 1 == count ? 0 : j + 1;
    }
    return false;
  }
};

void set_bits(uint64_t* bits, i64 a, i64 b) {  // inclusive, inside the strip
  for (i64 i = a; i <= b;) {
    const int w = static_cast<int>(i >> 6), o = static_cast<int>(i & 63);
    const i64 n = std::min<i64>(64 - o, b - i + 1);
    const uint64_t m = n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << o;
    bits[w] |= m;
    i += n;
  }
}

}  // namespace

void polyline_geometric(const Target& t, const LinePen& pen, const POINT* points, int count) {
  const int width = std::max(1, pen.width);
  const real r = width;
  const int shift = (width % 2 == 0) ? 1 : 0;

  Dashes dashes;
  bool dashed = false;
  if (pen.style == PS_USERSTYLE && pen.dashes && pen.dash_count > 0) {
    dashes.lengths = pen.dashes;
    dashes.count = pen.dash_count;
    dashes.zero_dashes_draw = width > 1;
    bool any = false;
    for (int j = 0; j < pen.dash_count; ++j) {
      dashes.period += 2.0L * pen.dashes[j];
      any = any || dashes.qualifies(j);
    }
    if (!any) return;            // only empty dashes at width 1: nothing shows
    dashed = dashes.period > 0;  // an array of zeros draws solid
  }

  // Rows that any capsule reaches, inside the clip.
  real ymin = INFINITY, ymax = -INFINITY;
  for (int i = 0; i < count; ++i) {
    const real y = 2.0L * points[i].y - shift;
    ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  const real row_lo = std::max<real>(t.clip.top, std::ceil((ymin - r - kEps) / 2));
  const real row_hi = std::min<real>(t.clip.bottom - 1, std::floor((ymax + r + kEps) / 2));
  if (row_lo > row_hi) return;

  uint64_t bits[kWords];
  for (i64 y = static_cast<i64>(row_lo); y <= static_cast<i64>(row_hi); ++y) {
    const real Y = 2.0L * y;
    uint32_t* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch;
    for (i64 x0 = t.clip.left; x0 < t.clip.right; x0 += kStrip) {
      const i64 x1 = std::min<i64>(t.clip.right, x0 + kStrip);  // exclusive
      std::fill(bits, bits + kWords, 0);
      bool any = false;
      real path = 0;  // path length before the segment, half units
      for (int i = 0; i + 1 < count; ++i) {
        const Seg s = make_seg(points[i], points[i + 1], shift);
        const real seg_start = path;
        path += s.len;
        if (std::fabs(Y - (s.ay + s.dy / 2)) > std::fabs(s.dy / 2) + r + kEps) continue;
        real lo, hi;
        if (!capsule_span(s, r, Y, lo, hi)) continue;
        const i64 xa = static_cast<i64>(std::max<real>(x0, std::ceil((lo - kEps) / 2)));
        const i64 xb = static_cast<i64>(std::min<real>(x1 - 1, std::floor((hi + kEps) / 2)));
        if (xa > xb) continue;
        if (!dashed) {
          set_bits(bits, xa - x0, xb - x0);
          any = true;
          continue;
        }
        // Pixel P is covered when a drawn stretch passes strictly within r
        // of its centre: some point of it at |along - s| < rho, with `along`
        // the projection of P on the segment and h its distance from the
        // segment's line.
        for (i64 x = xa; x <= xb; ++x) {
          const real px = 2.0L * x - s.ax, py = Y - s.ay;
          real along = 0, h = std::sqrt(px * px + py * py);
          if (s.len > 0) {
            along = (px * s.dx + py * s.dy) / s.len;
            h = std::fabs(px * s.dy - py * s.dx) / s.len;
          }
          const real rho2 = r * r - h * h;
          if (rho2 <= kEps) continue;
          const real rho = std::sqrt(rho2);
          const real a = std::max<real>(0, along - rho + kEps),
                     b = std::min(s.len, along + rho - kEps);
          if (a > b) continue;
          // The pixel at path position p stands for the stretch p - 1/2 ..
          // p + 1/2, so a dash of length L covers L pixels at width 1: the
          // array's positions lie half a pixel (one unit) ahead of the path.
          // The path's very start also takes the array's first unit, so a
          // leading zero-length dash still draws its dot, centred on the
          // start point like the dot of a zero-length segment.
          const real pa = seg_start + a <= 0 ? 0 : seg_start + a + 1;
          if (dashes.meets(pa, seg_start + b + 1)) {
            bits[(x - x0) >> 6] |= uint64_t{1} << ((x - x0) & 63);
            any = true;
          }
        }
      }
      if (!any) continue;
      for (int w = 0; w < kWords; ++w) {
        for (uint64_t m = bits[w]; m != 0; m &= m - 1) {
          uint32_t* p = row + x0 + w * 64 + __builtin_ctzll(m);
          *p = apply(pen.fg, *p);
        }
      }
    }
  }
}

}  // namespace zorvic::raster::detail
