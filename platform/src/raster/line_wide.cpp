// Geometric pens: a path of pieces with integer corners (a parallelogram a
// segment or dash, the discs of round ends and joins, the corners of bevel
// and miter joins), filled as polygons fill and mixed once a pixel per
// call; one pixel wide, the cosmetic line with its final point.  The
// pieces that reach the clip are made once a call and kept (on the stack
// up to a few score, in one block beyond), ordered by their top rows, so
// that each row visits only the pieces whose rows hold it: a path costs its
// segments and the pixels it covers.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <type_traits>

#include "raster/ellipse.h"
#include "raster/line.h"

namespace zorvic::raster::detail {

namespace {

using real = long double;
using i64 = int64_t;
using i128 = __int128;

// Offsets within this of a whole number count as that number, so that
// rounding errors in the unit vectors do not move a corner.
constexpr real kTiny = 1e-9L;

// The clip is processed in column strips of this many pixels, each row of a
// strip gathering coverage in a fixed bit set on the stack.
constexpr int kStrip = 2048;
constexpr int kWords = kStrip / 64;

struct IPoint {
  i64 x, y;
};
IPoint operator+(IPoint a, IPoint b) {
  return {a.x + b.x, a.y + b.y};
}

// A polygon of up to six integer vertices filled with the nonzero winding
// rule, or the pen's disc centred (as a round end is) on v[0].
struct Piece {
  bool disc = false;
  bool thin = false;  // steps v[2].x .. v[2].y of the one-pixel segment v[0] -> v[1]
  // The products of the piece's extents fit 32 bits (2) or 64 (1), or
  // take 128 (0).
  int product_bits = 0;
  int count = 0;
  IPoint v[6];
  i64 top = 0, bottom = 0;  // rows top .. bottom - 1 may be covered
  i64 left = 0, right = 0;  // columns left .. right - 1 may be covered
};

// Discs up to this width take their rows from raster::disc_rows; wider
// ones are the circle of the box.
constexpr int kTableDisc = 512;

i64 outward(real v) {  // away from zero
  return static_cast<i64>(v > 0 ? std::ceil(v - kTiny) : std::floor(v + kTiny));
}
i64 nearest(real v) {  // an exact half upward
  return static_cast<i64>(std::floor(v + 0.5L + kTiny));
}
i64 nearest_in(real v) {  // an exact half toward zero
  return static_cast<i64>(v > 0 ? std::ceil(v - 0.5L - kTiny) : std::floor(v + 0.5L + kTiny));
}

// A segment's half-width across it (n, the side on the right of its
// direction on the screen) and along it (e).
struct Frame {
  real nx = 0, ny = 0, ex = 0, ey = 0;
  bool axis = false;  // horizontal or vertical
  i64 dx = 0, dy = 0;
};

Frame frame(i64 dx, i64 dy, real half) {
  Frame f;
  const real len = std::sqrt(static_cast<real>(dx) * dx + static_cast<real>(dy) * dy);
  f.dx = dx, f.dy = dy;
  f.nx = -dy / len * half, f.ny = dx / len * half;
  f.ex = dx / len * half, f.ey = dy / len * half;
  f.axis = dx == 0 || dy == 0;
  return f;
}

// The integer offset of a side: outward on the side facing +x, to nearest
// otherwise.
IPoint across(real vx, real vy) {
  if (vx > kTiny) return {outward(vx), outward(vy)};
  return {nearest(vx), nearest(vy)};
}
// The integer offset of a square end: outward when it faces +y, to nearest
// otherwise; on a horizontal or vertical segment an exact half goes in.
IPoint along(const Frame& f, int sign) {
  const real vx = sign * f.ex, vy = sign * f.ey;
  if (f.axis) return {nearest_in(vx), nearest_in(vy)};
  if (vy > kTiny) return {outward(vx), outward(vy)};
  return {nearest(vx), nearest(vy)};
}

// The integer offsets of a segment's sides and square ends.
struct Sides {
  Sides() = default;
  explicit Sides(const Frame& f)
      : left(across(f.nx, f.ny)),
        right(across(-f.nx, -f.ny)),
        start(along(f, -1)),
        end(along(f, 1)) {}
  IPoint left{}, right{}, start{}, end{};
};

// The frames and sides of the directions paths take, each made once as
// far as a small table of the thread's holds them: an outline of one-pixel
// steps, as Ellipse strokes a piece at a time, turns among eight
// directions only.
class Frames {
 public:
  struct Entry {
    Frame frame;
    Sides sides;
    // Whether the stretch of a segment one pixel step long lies inside the
    // discs at its ends (unknown below zero).
    int inside_discs = -1;
  };
  Entry& get(i64 dx, i64 dy, int width) {
    const i64 key = dx * 7 + dy + static_cast<i64>(width) * 3;
    Slot& s = slots_[static_cast<uint64_t>(key) & (kSlots - 1)];
    if (s.width != width || s.dx != dx || s.dy != dy) {
      s.width = width, s.dx = dx, s.dy = dy;
      s.entry.frame = frame(dx, dy, width / 2.0L);
      s.entry.sides = Sides(s.entry.frame);
      s.entry.inside_discs = -1;
    }
    return s.entry;
  }

 private:
  static constexpr int kSlots = 64;
  struct Slot {
    int width = 0;  // none yet
    i64 dx = 0, dy = 0;
    Entry entry;
  };
  Slot slots_[kSlots];
};
thread_local Frames t_frames;

// Hands each piece of the path to `sink` as it is made: fill_pieces walks
// the path once over the clip and keeps what reaches it, or, for a path of
// very many pieces, walks it again for every row, when segments and dashes
// that cannot reach the row are passed over by arithmetic.
template <typename Sink>
class Builder {
 public:
  Builder(Sink& sink, int width) : sink_(sink), width_(width) {}

  void polygon(std::initializer_list<IPoint> vertices) {
    Piece p;
    p.top = p.left = INT64_MAX;
    p.bottom = p.right = INT64_MIN;
    for (IPoint v : vertices) {
      p.v[p.count++] = v;
      p.top = std::min(p.top, v.y), p.bottom = std::max(p.bottom, v.y);
      p.left = std::min(p.left, v.x), p.right = std::max(p.right, v.x);
    }
    const i64 w = p.right - p.left, h = p.bottom - p.top;
    constexpr i64 k31 = i64{1} << 31;
    if (w < k31 && h < k31) p.product_bits = w * h < k31 ? 2 : 1;
    if (p.top < p.bottom && p.left < p.right) sink_(p);
  }

  // The stretch from a to b of a segment with these sides; square_start
  // and square_end move its ends out.
  void stretch(IPoint a, IPoint b, const Sides& sides, bool square_start, bool square_end) {
    if (a.x == b.x && a.y == b.y && !square_start && !square_end) return;
    const IPoint s = square_start ? sides.start : IPoint{0, 0};
    const IPoint e = square_end ? sides.end : IPoint{0, 0};
    polygon({a + s + sides.left, b + e + sides.left, b + e + sides.right, a + s + sides.right});
  }

  // Steps first .. last of the one-pixel segment a -> b (step n is b).
  void thin(IPoint a, IPoint b, i64 first, i64 last) {
    if ((a.x == b.x && a.y == b.y) || first > last) return;
    Piece p;
    p.thin = true;
    p.v[0] = a, p.v[1] = b, p.v[2] = {first, last};
    p.top = std::min(a.y, b.y), p.bottom = std::max(a.y, b.y) + 1;
    p.left = std::min(a.x, b.x), p.right = std::max(a.x, b.x) + 1;
    sink_(p);
  }

  void disc(IPoint c) {
    if (width_ <= 1) return;
    Piece p;
    p.disc = true;
    p.v[0] = c;
    p.top = c.y - width_ / 2, p.bottom = p.top + width_;
    p.left = c.x - width_ / 2, p.right = p.left + width_;
    sink_(p);
  }

  // The join at c of a segment of frame f1 into one of frame f2.
  void join(IPoint c, const Frame& f1, const Frame& f2, int kind, real miter_limit) {
    if (kind != PS_JOIN_BEVEL && kind != PS_JOIN_MITER) {
      disc(c);
      return;
    }
    // The segments' extents reach 2^32, so their products take 128 bits.
    const __int128 cross =
        static_cast<__int128>(f1.dx) * f2.dy - static_cast<__int128>(f1.dy) * f2.dx;
    const __int128 dot =
        static_cast<__int128>(f1.dx) * f2.dx + static_cast<__int128>(f1.dy) * f2.dy;
    if (cross == 0 && dot > 0) return;  // straight on
    const int s = cross > 0 ? -1 : 1;   // the outer side, as a multiple of n
    // The corners of the two segments' sides at c, outer and inner.
    const IPoint o1 = across(s * f1.nx, s * f1.ny), o2 = across(s * f2.nx, s * f2.ny);
    const IPoint i1 = across(-s * f1.nx, -s * f1.ny), i2 = across(-s * f2.nx, -s * f2.ny);
    // The outer edge leaves a horizontal or vertical incoming segment a
    // pixel before its corner, at the corner of its last pixel there.
    const auto step_back = [](i64 d) -> i64 { return d > 0 ? -1 : d < 0 ? 1 : 0; };
    const IPoint back = f1.axis ? IPoint{step_back(f1.dx), step_back(f1.dy)} : IPoint{0, 0};
    polygon({c + o1, c + o1 + back, c + o2, c + i2, c + i1});
    if (kind != PS_JOIN_MITER || cross == 0) return;
    // The ideal outer edges meet at c + m, m along n1 + n2 on the outer
    // side; the limit is taken on it.
    const real h2 = f1.nx * f1.nx + f1.ny * f1.ny;
    const real k = h2 / (h2 + f1.nx * f2.nx + f1.ny * f2.ny);
    const real mx = s * (f1.nx + f2.nx) * k, my = s * (f1.ny + f2.ny) * k;
    if (std::sqrt(mx * mx + my * my) > miter_limit * std::sqrt(h2) + kTiny) return;
    // The tip is where the outer edges through the integer corners o1 and
    // o2 meet, rounded to nearest; one that a huge miter limit lets run far
    // off is kept along the first edge within 2^40 pixels, where every sum
    // stays exact.
    real t = (static_cast<real>(o2.x - o1.x) * f2.dy - static_cast<real>(o2.y - o1.y) * f2.dx) /
             static_cast<real>(cross);
    const real reach = std::fabs(t) * std::max(std::fabs(static_cast<real>(f1.dx)),
                                               std::fabs(static_cast<real>(f1.dy)));
    constexpr real kFar = static_cast<real>(int64_t{1} << 40);
    if (reach > kFar) t *= kFar / reach;
    const IPoint tip = {o1.x + nearest(t * f1.dx), o1.y + nearest(t * f1.dy)};
    polygon({c + o1 + back, c + tip, c + o2});
  }

 private:
  Sink& sink_;
  int width_;
};

i64 ceil_div(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if (a % b != 0 && a > 0) ++q;
  return static_cast<i64>(q);
}

void set_bits(uint64_t* bits, i64 a, i64 b) {  // a .. b - 1, inside the strip
  for (i64 i = a; i < b;) {
    const int w = static_cast<int>(i >> 6), o = static_cast<int>(i & 63);
    const i64 n = std::min<i64>(64 - o, b - i);
    const uint64_t m = n == 64 ? ~uint64_t{0} : ((uint64_t{1} << n) - 1) << o;
    bits[w] |= m;
    i += n;
  }
}

i64 floor_div(i128 a, i128 b) {  // b > 0
  i128 q = a / b;
  if (a % b != 0 && a < 0) --q;
  return static_cast<i64>(q);
}

// The pixels of a one-pixel segment in row y, as the cosmetic pen picks
// them: step i along the major axis has the minor offset
// ceil((2 * dminor * i - n) / 2n), an exact half going to the smaller.
template <typename Mark>
void thin_row(const Piece& p, i64 y, Mark mark) {
  const IPoint a = p.v[0], b = p.v[1];
  const i64 dx = b.x - a.x, dy = b.y - a.y;
  const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const i64 n = std::max(adx, ady), first_step = p.v[2].x, last_step = p.v[2].y;
  if (adx >= ady) {  // x-major: the steps whose row is y
    const i128 k = y - a.y, nn = n;
    i128 first = first_step, last = last_step;
    if (dy == 0) {
      if (k != 0) return;
    } else if (dy > 0) {
      first = std::max<i128>(first, floor_div(2 * nn * (k - 1) + nn, 2 * i128{dy}) + 1);
      last = std::min<i128>(last, floor_div(2 * nn * k + nn, 2 * i128{dy}));
    } else {
      const i128 e = -i128{dy};
      first = std::max<i128>(first, ceil_div(-(2 * nn * k + nn), 2 * e));
      last = std::min<i128>(last, ceil_div(nn - 2 * nn * k, 2 * e) - 1);
    }
    if (first > last) return;
    const i64 s = dx > 0 ? 1 : -1;
    const i64 xa = a.x + s * static_cast<i64>(first), xb = a.x + s * static_cast<i64>(last);
    mark(std::min(xa, xb), std::max(xa, xb) + 1);
    return;
  }
  const i64 i = dy > 0 ? y - a.y : a.y - y;  // y-major: one step a row
  if (i < first_step || i > last_step) return;
  const i64 x = a.x + ceil_div(2 * i128{dx} * i - n, 2 * i128{n});
  mark(x, x + 1);
}

// Where the edges of polygon p cross row y (at pixel centres, the first
// column at or right of each edge), in order, with their directions; T
// holds the products of the piece's coordinates.
template <typename T>
int crossings(const Piece& p, i64 y, i64* xs, int* dirs) {
  int n = 0;
  for (int k = 0; k < p.count; ++k) {
    const IPoint a = p.v[k], b = p.v[k + 1 == p.count ? 0 : k + 1];
    if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
    T num = static_cast<T>(b.x - a.x) * static_cast<T>(y - a.y), den = static_cast<T>(b.y - a.y);
    if (den < 0) num = -num, den = -den;
    T q = num / den;
    if (num % den != 0 && num > 0) ++q;
    const i64 x = a.x + static_cast<i64>(q);
    const int dir = b.y > a.y ? 1 : -1;
    int j = n++;
    for (; j > 0 && xs[j - 1] > x; --j) xs[j] = xs[j - 1], dirs[j] = dirs[j - 1];
    xs[j] = x, dirs[j] = dir;
  }
  return n;
}

// Marks in `bits` (columns x0 .. x1 - 1) the pixels of row y inside piece p.
void cover_row(const Piece& p, const int* disc_left, int width, i64 y, i64 x0, i64 x1,
               uint64_t* bits) {
  const auto mark = [&](i64 a, i64 b) {
    a = std::max(a, x0), b = std::min(b, x1);
    if (a < b) set_bits(bits, a - x0, b - x0);
  };
  if (p.disc) {
    i64 l;
    if (width <= kTableDisc) {
      l = disc_left[y - p.top];
    } else {  // the circle through the box's outer pixel centres
      const real r = (width - 1) / 2.0L, dy = static_cast<real>(y - p.top) - r;
      const real h2 = r * r - dy * dy;
      if (h2 < 0) return;
      l = static_cast<i64>(std::ceil(r - std::sqrt(h2) - kTiny));
    }
    if (l <= width - 1 - l) mark(p.left + l, p.left + width - l);
    return;
  }
  if (p.thin) {
    thin_row(p, y, mark);
    return;
  }
  i64 xs[6];
  int dirs[6];
  const int n = p.product_bits == 2   ? crossings<int32_t>(p, y, xs, dirs)
                : p.product_bits == 1 ? crossings<i64>(p, y, xs, dirs)
                                      : crossings<i128>(p, y, xs, dirs);
  int winding = 0;
  for (int j = 0; j + 1 < n; ++j) {
    winding += dirs[j];
    if (winding != 0) mark(xs[j], xs[j + 1]);
  }
}

// The disc rows of the common widths, made before any drawing, so that
// drawing with them asks for no memory.
constexpr int kCachedDisc = 64;
struct DiscRows {
  int left[kCachedDisc + 1][kCachedDisc];
  DiscRows() {
    for (int w = 2; w <= kCachedDisc; ++w) disc_rows(w, left[w]);
  }
};
const DiscRows g_disc_rows;

// Whether the stretch of frame e's segment, from (0, 0) a step of at most
// a pixel on each axis to (dx, dy), lies inside the pen's discs centred at
// its ends, pixel for pixel; found once per direction and width up to 60.
bool inside_discs(Frames::Entry& e, int width) {
  if (e.inside_discs >= 0) return e.inside_discs != 0;
  const i64 dx = e.frame.dx, dy = e.frame.dy;
  e.inside_discs = 0;
  if (width > 60 || dx < -1 || dx > 1 || dy < -1 || dy > 1) return false;
  Piece pieces[3];
  int n = 0;
  auto keep = [&](const Piece& p) { pieces[n++] = p; };
  Builder<decltype(keep)> b(keep, width);
  b.stretch({0, 0}, {dx, dy}, e.sides, false, false);
  if (n == 0) {
    e.inside_discs = 1;
    return true;
  }
  b.disc({0, 0});
  b.disc({dx, dy});
  const int* disc_left = g_disc_rows.left[width];
  const Piece& stretch = pieces[0];
  const i64 x0 = stretch.left - 2, x1 = x0 + 128;
  for (i64 y = stretch.top; y < stretch.bottom; ++y) {
    uint64_t own[2] = {0, 0}, discs[2] = {0, 0};
    cover_row(stretch, disc_left, width, y, x0, x1, own);
    for (int k = 1; k < n; ++k)
      if (y >= pieces[k].top && y < pieces[k].bottom)
        cover_row(pieces[k], disc_left, width, y, x0, x1, discs);
    if ((own[0] & ~discs[0]) != 0 || (own[1] & ~discs[1]) != 0) return false;
  }
  e.inside_discs = 1;
  return true;
}

// Paints row y of the pieces `each(cover)` hands out, strip by strip, each
// strip's row until the pieces cover it.
template <typename Each>
void paint_row(const Target& t, const LinePen& pen, const int* disc_left, i64 y, Each each) {
  uint32_t* row = t.pixels + static_cast<ptrdiff_t>(y) * t.pitch;
  uint64_t bits[kWords];
  for (i64 x0 = t.clip.left; x0 < t.clip.right; x0 += kStrip) {
    const i64 x1 = std::min<i64>(t.clip.right, x0 + kStrip);
    const int whole = static_cast<int>((x1 - x0) >> 6), rest = static_cast<int>((x1 - x0) & 63);
    const uint64_t rest_mask = rest ? (uint64_t{1} << rest) - 1 : 0;
    const int words = whole + (rest ? 1 : 0);
    bool any = false, full = false;
    auto cover = [&](const Piece& p) {
      if (full || y < p.top || y >= p.bottom || p.right <= x0 || p.left >= x1) return;
      if (!any) std::fill(bits, bits + words, 0);
      any = true;
      cover_row(p, disc_left, pen.width, y, x0, x1, bits);
      full = (!rest || (bits[whole] & rest_mask) == rest_mask) &&
             std::all_of(bits, bits + whole, [](uint64_t w) { return w == ~uint64_t{0}; });
    };
    each(cover, x0, x1, &full);
    if (!any) continue;
    const Mix fg = pen.fg;
    for (int w = 0; w < words; ++w) {
      for (uint64_t m = bits[w]; m != 0; m &= m - 1) {
        uint32_t* px = row + x0 + w * 64 + __builtin_ctzll(m);
        *px = apply(fg, *px);
      }
    }
  }
}

// Paths of up to this many pieces reaching the clip keep them, made once a
// call (the first few on the stack); longer ones are walked again for
// every row.
constexpr size_t kKeptPieces = size_t{1} << 17;
constexpr size_t kStackPieces = 160;

// Paints the union of the pieces `walk(sink, area, stop)` hands out for
// `area`.  The pieces that reach the clip are kept, ordered by their top
// rows, and each row visits only those whose rows include it, so a path
// costs its pieces once and the pixels they cover.  A path with too many
// of them (dashes in their thousands across the clip) is walked again for
// each row of the clip, strip by strip instead, segments and dashes that
// cannot reach the row passed over by arithmetic, until the pieces cover
// the strip's row (`stop` is set then).
template <typename Walk>
void fill_pieces(const Target& t, const LinePen& pen, const int* disc_left, Walk walk) {
  i64 top = INT64_MAX, bottom = INT64_MIN;
  size_t count = 0;
  alignas(Piece) unsigned char local[sizeof(Piece) * kStackPieces];
  Piece* kept = std::launder(reinterpret_cast<Piece*>(local));
  const auto reaches = [&](const Piece& p) {
    return p.right > t.clip.left && p.left < t.clip.right && p.bottom > t.clip.top &&
           p.top < t.clip.bottom;
  };
  auto first = [&](const Piece& p) {
    if (!reaches(p)) return;
    if (count < kStackPieces) new (&kept[count]) Piece(p);
    ++count;
    top = std::min(top, p.top), bottom = std::max(bottom, p.bottom);
  };
  walk(first, t.clip, nullptr);
  top = std::max<i64>(top, t.clip.top);
  bottom = std::min<i64>(bottom, t.clip.bottom);
  if (top >= bottom) return;
  // The pieces past the stack's and all their indices in one block.
  std::unique_ptr<unsigned char[]> block;
  uint32_t local_order[kStackPieces];
  uint32_t* order = local_order;
  if (count > kStackPieces && count <= kKeptPieces) {
    block.reset(new (std::nothrow) unsigned char[count * (sizeof(Piece) + sizeof(uint32_t))]);
    if (!block) count = kKeptPieces + 1;
  }
  if (count > kKeptPieces) {
    for (i64 y = top; y < bottom; ++y) {
      paint_row(t, pen, disc_left, y, [&](auto& cover, i64 x0, i64 x1, const bool* full) {
        const RECT area = {static_cast<LONG>(x0), static_cast<LONG>(y), static_cast<LONG>(x1),
                           static_cast<LONG>(y + 1)};
        walk(cover, area, full);
      });
    }
    return;
  }
  if (count > kStackPieces) {
    kept = std::launder(reinterpret_cast<Piece*>(block.get()));
    order = reinterpret_cast<uint32_t*>(block.get() + count * sizeof(Piece));
    size_t n = 0;
    auto keep = [&](const Piece& p) {
      if (reaches(p) && n < count) new (&kept[n++]) Piece(p);
    };
    walk(keep, t.clip, nullptr);
    count = n;
  }
  for (size_t i = 0; i < count; ++i) order[i] = static_cast<uint32_t>(i);
  std::sort(order, order + count,
            [&](uint32_t a, uint32_t b) { return kept[a].top < kept[b].top; });
  // Pieces order[done .. started) are those that have begun by row y: the
  // ones ended by it are moved to the front and left behind.
  size_t done = 0, started = 0;
  for (i64 y = top; y < bottom; ++y) {
    while (started < count && kept[order[started]].top <= y) ++started;
    for (size_t i = done; i < started; ++i)
      if (kept[order[i]].bottom <= y) std::swap(order[i], order[done++]);
    if (done == started) continue;
    paint_row(t, pen, disc_left, y, [&](auto& cover, i64, i64, const bool* full) {
      for (size_t i = done; i < started && !*full; ++i) cover(kept[order[i]]);
    });
  }
}

IPoint at(const POINT& p) {
  return {p.x, p.y};
}

// A point of a segment at `pos` along it (ux, uy its direction): its
// offset from the segment's start rounded toward zero, so toward the start
// on each axis whichever way the segment runs.
IPoint point_along(const POINT& a, real ux, real uy, real pos) {
  const real x = ux * pos, y = uy * pos;
  // Truncation is the rounding toward zero: offsets stay far below 2^63.
  const auto toward_zero = [](real v) { return static_cast<i64>(v > 0 ? v + 1e-7L : v - 1e-7L); };
  return {a.x + toward_zero(x), a.y + toward_zero(y)};
}

// The user dash array walked along the path: the element the walk is in
// and what is left of it.
struct DashWalk {
  const uint32_t* lengths = nullptr;
  int count = 0;
  int index = 0;
  real left = 0;  // of the current element
  bool dash() const { return (index & 1) == 0; }
  bool at_start() const { return left == static_cast<real>(lengths[index % stored]); }
  real period = 0;
  int stored = 0;  // entries in `lengths`; an odd number runs twice a period
  void start(const LinePen& pen) {
    lengths = pen.dashes;
    stored = pen.dash_count;
    count = stored % 2 ? 2 * stored : stored;  // the second pass swaps dashes and gaps
    index = 0;
    left = lengths[0];
    period = 0;
    for (int j = 0; j < count; ++j) period += lengths[j % stored];
  }
};

// The stretch of positions along a segment (from p, length len, frame f)
// at which a point of `area` lies within `across` of the segment's line,
// widened at both ends by `along`, or by as far as a disc of radius
// `across` centred on the line there can reach such a point, and kept
// within the segment; hi < lo when none does.
void reach(const RECT& area, const POINT& p, const Frame& f, real len, real across, real along,
           bool discs, real& lo, real& hi) {
  const real ux = f.dx / len, uy = f.dy / len;
  // The area's corners (a pixel out) as (along, across) of the segment.
  const real xs[2] = {static_cast<real>(area.left) - 1 - p.x,
                      static_cast<real>(area.right) + 1 - p.x};
  const real ys[2] = {static_cast<real>(area.top) - 1 - p.y,
                      static_cast<real>(area.bottom) + 1 - p.y};
  real t[12], w[12];
  int n = 0;
  for (int k = 0; k < 4; ++k) {
    const real x = xs[(k == 1 || k == 2) ? 1 : 0], y = ys[k >= 2 ? 1 : 0];
    t[n] = x * ux + y * uy, w[n] = y * ux - x * uy, ++n;
  }
  // Clipped to the band |w| <= across, one side at a time.
  for (int side = -1; side <= 1; side += 2) {
    real ct[12], cw[12];
    int m = 0;
    const auto inside = [&](int k) { return side * w[k] <= across; };
    for (int k = 0; k < n; ++k) {
      const int j = (k + 1) % n;
      if (inside(k)) ct[m] = t[k], cw[m] = w[k], ++m;
      if (inside(k) != inside(j)) {
        const real edge = side * across, r = (edge - w[k]) / (w[j] - w[k]);
        ct[m] = t[k] + r * (t[j] - t[k]), cw[m] = edge, ++m;
      }
    }
    n = m;
    std::copy(ct, ct + m, t), std::copy(cw, cw + m, w);
  }
  lo = len + 1, hi = -1;
  real w_lo = across, w_hi = -across;
  for (int k = 0; k < n; ++k) {
    lo = std::min(lo, t[k]), hi = std::max(hi, t[k]);
    w_lo = std::min(w_lo, w[k]), w_hi = std::max(w_hi, w[k]);
  }
  if (n == 0) return;
  if (discs) {  // the point nearest the line bounds how far along a disc reaches
    const real nearest_w = w_lo <= 0 && w_hi >= 0 ? 0 : std::min(std::fabs(w_lo), std::fabs(w_hi));
    along =
        std::max(along, std::sqrt(std::max<real>(0, across * across - nearest_w * nearest_w)) + 3);
  }
  lo = std::max<real>(0, lo - along), hi = std::min(len, hi + along);
}

// Segments of the path with length, as indices of their first points.
template <typename Fn>
void for_each_segment(const POINT* points, int count, Fn fn) {
  for (int i = 0; i + 1 < count; ++i)
    if (points[i].x != points[i + 1].x || points[i].y != points[i + 1].y) fn(i);
}

// Whether the segment p -> q comes within `margin` of `area` on both axes:
// its pieces lie within twice the pen's half-width and a pixel or two of it
// there (a square end's corner reaches half-widths along and across at
// once; a miter's tip may go further).
bool near(const RECT& area, const POINT& p, const POINT& q, i64 margin) {
  const auto apart = [&](LONG a, LONG b, LONG lo, LONG hi) {
    return i64{std::max(a, b)} + margin < lo || i64{std::min(a, b)} - margin >= hi;
  };
  return !apart(p.x, q.x, area.left, area.right) && !apart(p.y, q.y, area.top, area.bottom);
}

template <typename B>
void build_solid(B& b, Frames& frames, const LinePen& pen, const POINT* points, int count,
                 const RECT& area) {
  int first = -1, last = -1;
  for_each_segment(points, count, [&](int i) {
    if (first < 0) first = i;
    last = i;
  });
  const bool round = pen.cap != PS_ENDCAP_SQUARE && pen.cap != PS_ENDCAP_FLAT;
  if (first < 0) {  // no length: a round end's disc
    if (round) b.disc(at(points[0]));
    return;
  }
  const bool square = pen.cap == PS_ENDCAP_SQUARE;
  const bool round_join = pen.join != PS_JOIN_BEVEL && pen.join != PS_JOIN_MITER;
  Frame previous;
  bool have_previous = false;
  for_each_segment(points, count, [&](int i) {
    const POINT& p = points[i];
    const POINT& q = points[i + 1];
    Frames::Entry& e = frames.get(i64{q.x} - p.x, i64{q.y} - p.y, pen.width);
    const Frame& f = e.frame;
    // Far from the area only a miter's tip may reach it.
    const bool close = near(area, p, q, i64{pen.width} + 3);
    if (have_previous && (close || pen.join == PS_JOIN_MITER))
      b.join(at(p), previous, f, pen.join, pen.miter_limit);
    // A step between two discs that hold it adds nothing.
    const bool discs = (i == first ? round : round_join) && (i == last ? round : round_join);
    if (close && !(discs && inside_discs(e, pen.width)))
      b.stretch(at(p), at(q), e.sides, square && i == first, square && i == last);
    previous = f;
    have_previous = true;
  });
  if (round) {
    b.disc(at(points[first]));
    b.disc(at(points[last + 1]));
  }
}

// An element of the dash array on one segment: `start` is its position
// from the segment's start, below zero for the one the segment begins
// inside.
struct Element {
  int index = 0;
  real start = 0, length = 0;
  real end() const { return start + length; }
};

// Dashes on the segments of a path, as many as reach `area`: each dash
// found by arithmetic from the state of the array at its segment's start,
// and none outside the area built.  With `stop`, the row strip the area is
// asks for nothing more once *stop is set: the dash in the middle of the
// area comes first, the one most likely to cover it.
template <typename B>
void build_dashed(B& b, Frames& frames, const LinePen& pen, const POINT* points, int count,
                  real half, const RECT& area, const bool* stop) {
  const bool round = pen.cap != PS_ENDCAP_SQUARE && pen.cap != PS_ENDCAP_FLAT;
  const bool square = pen.cap == PS_ENDCAP_SQUARE;
  // A piece lies within this of its dash's line across it, and along it
  // within this of the dash's ends (a round end's disc as far as reach
  // finds it may go).
  const real across_margin = half + 3, along_margin = square ? half + 3 : 3;
  DashWalk walk;
  walk.start(pen);
  const auto length = [&](int j) { return static_cast<real>(walk.lengths[j % walk.stored]); };
  const auto next = [&](Element& c) {
    c.start += c.length;
    c.index = c.index + 1 == walk.count ? 0 : c.index + 1;
    c.length = length(c.index);
  };
  // Moves c on to the first element that ends after `pos`, whole periods
  // at a time first.
  const auto seek = [&](Element& c, real pos) {
    if (c.end() > pos) return;
    next(c);
    if (pos - c.start >= walk.period)
      c.start += std::floor((pos - c.start) / walk.period) * walk.period;
    for (int guard = 0; c.end() <= pos && guard < 2 * walk.count + 2; ++guard) next(c);
  };
  int last = -1;
  for_each_segment(points, count, [&](int i) { last = i; });
  Frame previous;
  bool have_previous = false;
  bool done = false;
  for_each_segment(points, count, [&](int i) {
    if (done) return;
    const POINT& p = points[i];
    const POINT& q = points[i + 1];
    const Frames::Entry& e = frames.get(i64{q.x} - p.x, i64{q.y} - p.y, pen.width);
    const Frame& f = e.frame;
    const real len = std::sqrt(static_cast<real>(f.dx) * f.dx + static_cast<real>(f.dy) * f.dy);
    // A dash running on over the vertex takes the join there; the path's
    // end cuts its last dash with the pen's end.
    const bool close = near(area, p, q, i64{pen.width} + 3);
    if (have_previous && walk.dash() && !walk.at_start() && (close || pen.join == PS_JOIN_MITER))
      b.join(at(p), previous, f, pen.join, pen.miter_limit);
    const Element first{walk.index, walk.left - length(walk.index), length(walk.index)};
    const real ux = f.dx / len, uy = f.dy / len;
    // The pieces of dash c: it starts here when it has not run on from the
    // segment before, and ends here unless it runs on into the next.
    const auto emit = [&](const Element& c) {
      if ((c.index & 1) != 0 || c.start >= len) return;
      if (c.length <= 0) {  // a zero-length dash: a dot at the path's start only
        if (round && !have_previous && c.start == 0) b.disc(at(p));
        return;
      }
      const bool starts = c.start >= 0;
      const bool ends = c.end() <= len || i == last;
      const IPoint from = starts ? point_along(p, ux, uy, c.start) : at(p);
      const IPoint to = c.end() < len ? point_along(p, ux, uy, c.end()) : at(q);
      b.stretch(from, to, e.sides, square && starts, square && ends);
      if (round && starts) b.disc(from);
      if (round && ends) b.disc(to);
    };
    real lo = 0, hi = -1;
    if (close) reach(area, p, f, len, across_margin, along_margin, round, lo, hi);
    if (lo <= hi) {
      if (stop) {
        Element c = first;
        seek(c, (lo + hi) / 2);
        if ((c.index & 1) != 0 && c.end() < len) next(c);
        emit(c);
        if (*stop) {
          done = true;
          return;
        }
      }
      Element c = first;
      if (lo > 0) seek(c, lo);
      for (int guard = 0; c.start < len && c.start <= hi && guard < (1 << 22); ++guard) {
        emit(c);
        if (stop && *stop) {
          done = true;
          return;
        }
        next(c);
      }
    }
    // The array's state at the segment's end: past every element that
    // starts on the segment and ends on it (or within kTiny after it).
    Element c = first;
    if (c.start < len) seek(c, len + kTiny);
    walk.index = c.index;
    walk.left = c.start >= len ? c.length : c.end() - len;
    // A dash that starts right at the path's end is its round end alone.
    if (i == last && round && walk.dash() && walk.at_start() && walk.left > 0) b.disc(at(q));
    previous = f;
    have_previous = true;
  });
}

// The steps 0 .. n of the one-pixel segment a -> c (n steps along its
// major axis) whose pixels can lie in `area`, two pixels out on every side:
// a bound, so that the dashes of a segment far longer than the area are
// walked only where they may show.  lo > hi when none can.
void visible_steps(IPoint a, IPoint c, i64 n, const RECT& area, i64& lo, i64& hi) {
  lo = 0, hi = n;
  // Position from + d * i / n (either rounding) within [min, max].
  const auto keep = [&](i64 from, i64 d, i64 min, i64 max) {
    if (d == 0) {
      if (from < min || from > max) lo = 1, hi = 0;
      return;
    }
    const i128 nn = n, below = i128{min} - from, above = i128{max} - from;
    i64 first, last;
    if (d > 0) {
      first = floor_div(below * nn, d) - 1, last = ceil_div(above * nn, d) + 1;
    } else {
      first = floor_div(-above * nn, -i128{d}) - 1, last = ceil_div(-below * nn, -i128{d}) + 1;
    }
    lo = std::max(lo, first), hi = std::min(hi, last);
  };
  keep(a.x, c.x - a.x, i64{area.left} - 2, i64{area.right} + 1);
  keep(a.y, c.y - a.y, i64{area.top} - 2, i64{area.bottom} + 1);
}

// One pixel wide: the cosmetic line's pixels, and the path's final point
// too when its last segment is slanted; dashes count pixels along the major
// axis, as a cosmetic pen's do, running on across the segments, and leave
// the final point.  The dashes of a segment are walked from a whole number
// of periods before the first step that may reach `area` to the last one
// that may: the pattern is the same a period on, so what is drawn does not
// depend on the area.
template <typename B>
void build_thin(B& b, const LinePen& pen, const POINT* points, int count, bool dashed,
                const RECT& area) {
  int last = -1;
  for_each_segment(points, count, [&](int i) { last = i; });
  // An odd number of lengths runs twice a period, dashes and gaps swapped.
  const int stored = pen.dash_count, entries = stored % 2 ? 2 * stored : stored;
  const auto length = [&](int j) { return static_cast<uint64_t>(pen.dashes[j % stored]); };
  uint64_t period = 0, pos = 0;
  if (dashed)
    for (int j = 0; j < entries; ++j) period += length(j);
  for_each_segment(points, count, [&](int i) {
    const IPoint a = at(points[i]), c = at(points[i + 1]);
    const i64 dx = c.x - a.x, dy = c.y - a.y;
    const i64 n = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const i64 steps = !dashed && i == last && dx != 0 && dy != 0 ? n + 1 : n;
    if (!dashed) {
      b.thin(a, c, 0, steps - 1);
      return;
    }
    // Walk the array from this segment's start, one run of steps a piece.
    // On a slanted segment a dash that follows an empty gap leaves out its
    // first step.
    const bool slanted = dx != 0 && dy != 0;
    bool after_empty_gap = false;
    uint64_t offset = pos % period;
    int j = 0;
    while (offset >= length(j)) offset -= length(j++);
    i64 seen_lo, seen_hi;
    visible_steps(a, c, n, area, seen_lo, seen_hi);
    const i64 whole = static_cast<i64>(std::min<uint64_t>(period, uint64_t{1} << 62));
    for (i64 k = 0; k < steps && k <= seen_hi;) {
      const i64 run = std::min<i64>(steps - k, static_cast<i64>(length(j) - offset));
      if ((j & 1) == 0) b.thin(a, c, after_empty_gap && slanted ? k + 1 : k, k + run - 1);
      k += run;
      offset = 0;
      after_empty_gap = false;
      j = j + 1 == entries ? 0 : j + 1;
      for (int guard = 0; length(j) == 0 && guard < entries; ++guard) {
        after_empty_gap = after_empty_gap || (j & 1) != 0;
        j = j + 1 == entries ? 0 : j + 1;
      }
      // At the start of an entry the walk is where it will be again a
      // whole period later: periods that end before the area are passed.
      if (seen_lo - k > 2 * whole) k += (seen_lo - k) / whole * whole - whole;
    }
    pos += static_cast<uint64_t>(n);
  });
}

}  // namespace

void polyline_geometric(const Target& t, const LinePen& pen, const POINT* points, int count) {
  const int width = std::max(1, pen.width);
  bool dashed = false;
  if (pen.style == PS_USERSTYLE && pen.dashes && pen.dash_count > 0) {
    uint64_t period = 0;
    for (int j = 0; j < pen.dash_count; ++j) period += pen.dashes[j];
    dashed = period > 0;  // an array of zeros draws solid
  }
  int table[kTableDisc];
  const int* disc_left = table;
  if (width <= kCachedDisc) {
    disc_left = g_disc_rows.left[width];
  } else if (width <= kTableDisc) {
    disc_rows(width, table);
  }
  const real half = width / 2.0L;
  Frames& frames = t_frames;
  fill_pieces(t, pen, disc_left, [&](auto& sink, const RECT& area, const bool* stop) {
    Builder<std::remove_reference_t<decltype(sink)>> b(sink, width);
    if (width == 1) {
      build_thin(b, pen, points, count, dashed, area);
    } else if (dashed) {
      build_dashed(b, frames, pen, points, count, half, area, stop);
    } else {
      build_solid(b, frames, pen, points, count, area);
    }
  });
}

}  // namespace zorvic::raster::detail
