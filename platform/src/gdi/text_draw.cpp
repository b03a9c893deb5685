// Text drawing as driver work: the font realised into the context's glyph
// source on first use, the colours resolved, the run placed by the
// alignment, the pen advanced along the turned baseline, and the cells,
// bars and glyph masks handed to the raster tier.
#include "gdi/text_draw.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/code_page.h"
#include "core/handles.h"
#include "gdi/bitmaps.h"
#include "gdi/objects.h"
#include "raster/glyphs.h"
#include "text/font_object.h"

namespace zorvic::gdi {
namespace {

constexpr unsigned char kBreakChar = ' ';

raster::GlyphMask mask_of(const text::Glyph& g) {
  return raster::GlyphMask{g.bits.data(), g.pitch, g.width, g.rows};
}

raster::CoverageMask coverage_of(const text::GreyGlyph& g) {
  return raster::CoverageMask{g.coverage.data(), g.pitch, g.width, g.rows};
}

constexpr RECT kAnywhere{INT_MIN, INT_MIN, INT_MAX, INT_MAX};

RECT ordered(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

// How the characters of a run advance (gdi/text_draw.h).  The break
// characters seen so far decide which of them take the remainder, so a
// pass over the run counts them in `breaks`.
struct Spacing {
  const INT* dx = nullptr;
  bool pairs = false;
  int extra = 0;
  int per_break = 0;
  int remainder = 0;  // signed: its sign is the one pixel's

  bool justifies() const { return per_break != 0 || remainder != 0; }

  // The advance of character i along the baseline; `rise` receives how far
  // the next character moves up the cell.
  long long step(text::SizedFont& font, const TextRun& run, int i, int& breaks,
                 long long& rise) const {
    rise = 0;
    if (dx) {
      if (!pairs) return static_cast<long long>(dx[i]) + extra;
      rise = dx[2 * i + 1];
      return static_cast<long long>(dx[2 * i]) + extra;
    }
    if (run.glyphs) return static_cast<long long>(font.index_advance(run.glyphs[i])) + extra;
    const char* text = run.text;
    const auto c = static_cast<unsigned char>(text[i]);
    long long a = static_cast<long long>(font.advance(c)) + extra;
    if (c == kBreakChar && justifies()) {
      a += per_break;
      if (breaks < std::abs(remainder)) a += remainder > 0 ? 1 : -1;
      ++breaks;
    }
    return a;
  }
};

Spacing spacing_of(const DeviceContext& dc, const TextRun& run, bool justify) {
  Spacing s;
  s.dx = run.dx;
  s.pairs = run.dx_pairs;
  s.extra = dc.char_extra;
  if (justify && dc.break_count > 0) {
    s.per_break = dc.break_extra / dc.break_count;
    s.remainder = dc.break_remainder;
  }
  return s;
}

// The run's advance along the baseline, and the break characters it holds.
long long run_width(text::SizedFont& font, const TextRun& run, const Spacing& sp, int* breaks) {
  long long sum = 0, rise = 0;
  int seen = 0;
  for (int i = 0; i < run.length; ++i) sum += sp.step(font, run, i, seen, rise);
  if (breaks) *breaks = seen;
  return sum;
}

// How much a transform stretches text: along the baseline the length of
// the x axis' image, across it the height between two baselines a unit
// apart (the determinant over that length), which is the y axis' length
// for any transform that keeps the axes square and stays so under a shear
// along the baseline.
double axis_scale(const Affine& t, bool along_x) {
  const double along = std::hypot(t.m11, t.m12);
  if (along_x) return along;
  if (t.m12 == 0 && t.m21 == 0) return std::abs(t.m22);
  return along > 0 ? std::abs(t.m11 * t.m22 - t.m12 * t.m21) / along : std::hypot(t.m21, t.m22);
}

// Lengths between logical units and pixels, signed, held to the int range.
long long logical_x(const DeviceContext& dc, long long pixels) {
  return length_to_logical_x(dc,
                             static_cast<int>(std::clamp<long long>(pixels, -INT_MAX, INT_MAX)));
}
// A logical length along x or y in pixels: through the axis' scale with
// its sign and rounded with halves upward along the device axis, as a
// point is (13 units where y goes up at x 1.5 are 19 pixels, not 20),
// then back to the length's own sign.
long long device_along(const Mapping& m, long long units, bool along_x) {
  const Affine& t = m.to_device;
  double scale = axis_scale(t, along_x);
  if ((along_x ? t.m11 : t.m22) < 0) scale = -scale;
  const double d =
      std::clamp(std::floor(static_cast<double>(units) * scale + 0.5), -2147483647.0, 2147483647.0);
  return static_cast<long long>(scale < 0 ? -d : d);
}

// Where a run's characters go, in pixels: the advance of the whole run and
// the cell's ascent and height; under a scaling mapping also each
// character's pen along the baseline from the run's start and how far it
// has risen (the identity mapping steps through the advances as it draws).
struct Placement {
  long long width = 0;
  int ascent = 0, height = 0;
  int breaks = 0;  // the break characters the run holds
  std::vector<long long> pen, rise;
  // Under a mapping, the same places and rises in logical units.
  std::vector<long long> units, rise_units;
};

// The cell's ascent and descent as the program measures them (GetText-
// Metrics' logical units), each back in pixels on its own.
void mapped_cell(const DeviceContext& dc, const text::SizedFont& font, int* ascent, int* height) {
  const long long up = device_along(dc.mapping, length_to_logical_y(dc, font.ascent()), false);
  const long long down = device_along(dc.mapping, length_to_logical_y(dc, font.descent()), false);
  *ascent = static_cast<int>(up);
  *height = static_cast<int>(up + down);
}

// Under a mapping a run is laid out in logical units, as the program
// measures it, and each place is then taken to pixels on its own: the
// place of a character is the font's advances before it in logical units
// (their pixels through the inverse scale, rounded once, as GetText-
// ExtentPoint32 measures the run up to there) plus the character extra
// and the justification's shares before it, which are logical units; the
// caller's advances are logical units already.  The run's advance is the
// place past its last character.
Placement mapped_placement(const DeviceContext& dc, text::SizedFont& font, const TextRun& run,
                           const Spacing& sp, std::vector<long long>* units_out = nullptr) {
  Placement p;
  const size_t n = static_cast<size_t>(run.length);
  p.pen.resize(n + 1);
  p.rise.resize(n + 1);
  p.units.resize(n + 1);
  p.rise_units.resize(n + 1);
  long long pixels = 0, added = 0, units = 0, rise = 0;
  for (size_t i = 0;; ++i) {
    p.pen[i] = device_along(dc.mapping, units, true);
    p.rise[i] = device_along(dc.mapping, rise, false);
    p.units[i] = units;
    p.rise_units[i] = rise;
    if (units_out) units_out->push_back(units);
    if (i == n) break;
    long long r = 0;
    const long long a = sp.step(font, run, static_cast<int>(i), p.breaks, r);
    if (sp.dx) {
      units += a;
      rise += r;
      continue;
    }
    const long long natural = run.glyphs ? font.index_advance(run.glyphs[i])
                                         : font.advance(static_cast<unsigned char>(run.text[i]));
    pixels += natural;
    added += a - natural;
    units = logical_x(dc, pixels) + added;
  }
  p.width = p.pen[n];
  mapped_cell(dc, font, &p.ascent, &p.height);
  return p;
}

Placement placement_of(const DeviceContext& dc, text::SizedFont& font, const TextRun& run,
                       const Spacing& sp) {
  if (!dc.mapping.identity) return mapped_placement(dc, font, run, sp);
  Placement p;
  p.width = run_width(font, run, sp, &p.breaks);
  p.ascent = font.ascent();
  p.height = font.height();
  return p;
}

// The bars an underlined or struck-out font draws across its runs: their
// top below the cell's top and their height, in pixels.
struct Bar {
  int top;
  int height;
};

long scaled_units(const text::SizedFont& font, long units) {
  const long upem = std::max(1L, font.tables().units_per_em);
  const double pixels = static_cast<double>(units) * font.em_y26() / (64.0 * upem);
  return std::lround(pixels);
}

// A bar at `position` above the baseline (negative below it) `size` high,
// both font units: each rounded to whole pixels first (as the outline
// metrics report them), the position the bar's middle, the bar at least a
// pixel high.
Bar bar_at(const text::SizedFont& font, int ascent, long position, long size) {
  const int height = static_cast<int>(std::max(1L, scaled_units(font, size)));
  const int above = static_cast<int>(scaled_units(font, position)) + height / 2;
  return Bar{ascent - above, height};
}

// Underline: the post table's position and thickness; strike-out: the
// OS/2 table's.  `ascent` is the cell's, the baseline's depth below its top.
Bar underline_bar(const text::SizedFont& font, int ascent) {
  const text::FaceTables& t = font.tables();
  return bar_at(font, ascent, t.underline_position, t.underline_thickness);
}

Bar strike_out_bar(const text::SizedFont& font, int ascent) {
  const text::FaceTables& t = font.tables();
  return bar_at(font, ascent, t.strikeout_position, t.strikeout_size);
}

// The font a context draws with: its glyph source and the request it was
// made from (for its underline, strike-out and quality).
struct Source {
  text::SizedFont* font = nullptr;
  const LOGFONTA* request = nullptr;
  bool smooth = false;  // the glyphs are blended as coverage
};

// Whether a surface takes smoothed glyphs: one of 16 bits a pixel or more
// (a window's, a bitmap's or a section's of those depths).  Monochrome and
// palette surfaces take every pixel as ink or none.
bool blends_glyphs(const DeviceContext& dc) {
  if (dc.format->monochrome) return false;
  if (dc.window) return true;
  const auto* bitmap = handles::get_as<BitmapObject>(dc.bitmap, Kind::bitmap);
  return bitmap && bitmap_depth(*bitmap) >= 16;
}

// A font request's height or width (logical units) as device pixels: its
// size through the mapping's scale on that axis, the part of a pixel cut
// off (50 units of MM_LOMETRIC on a 96 dpi display, 18.9 pixels, ask for
// 18, as the reference realises them), its sign kept (a negative
// height asks for the character height, a positive one for the cell's),
// and no non-zero length made 0, which would ask for the default size.
// A scale a hair under a whole one (a turn held in single precision)
// counts as that whole one.
LONG font_length_to_device(const DeviceContext& dc, LONG length, bool along_x) {
  if (length == 0) return 0;
  const double scale = axis_scale(dc.mapping.to_device, along_x);
  const double pixels = std::abs(static_cast<double>(length)) * scale;
  const int device = static_cast<int>(std::clamp(std::floor(pixels + 1e-4), 1.0, 2147483647.0));
  return length < 0 ? -device : device;
}

Source source_of(DeviceContext& dc) {
  text::FontObject* object = text::font_or_system(dc.font);
  if (!object) return {};
  if (dc.glyph_font_serial != object->serial) {
    const LOGFONTA& request = object->logfont;
    dc.glyph_source = dc.mapping.identity
                          ? &object->realised()
                          : &object->realised_at(font_length_to_device(dc, request.lfHeight, false),
                                                 font_length_to_device(dc, request.lfWidth, true));
    dc.glyph_font_serial = object->serial;
  }
  const bool smooth = text::smoothed(object->logfont.lfQuality) && blends_glyphs(dc);
  return Source{dc.glyph_source, &object->logfont, smooth};
}

// Draws a run whose first cell has its top-left corner at (ox, oy), placed
// as `place` says: the cells in the background colour when `fill_cells`,
// the glyphs, then the font's bars, all inside `bounds`.
void draw_run(DeviceContext& dc, const Source& src, long long ox, long long oy, const TextRun& run,
              const Spacing& sp, const Placement& place, bool fill_cells, const RECT& bounds) {
  const long long width = place.width;
  const bool placed = !place.pen.empty();
  text::SizedFont& font = *src.font;
  Surface* surface = dc.surface;
  const uint32_t fg = resolve_color(dc, dc.text_color);
  const uint32_t bg = resolve_color(dc, dc.bk_color);
  const double c = font.cos_a(), s = font.sin_a();
  const bool quarter = font.angle() % 900 == 0;
  // Smoothed qualities blend the glyphs' coverage into surfaces deep enough
  // (blends_glyphs); other surfaces take the 1-bit masks.
  const bool smooth = src.smooth;
  Bar bars[2];
  int bar_count = 0;
  if (src.request->lfUnderline) bars[bar_count++] = underline_bar(font, place.ascent);
  if (src.request->lfStrikeOut) bars[bar_count++] = strike_out_bar(font, place.ascent);

  // Drawn once for each rectangle of the clip, cut to it.
  for_each_clip_rect(dc, bounds, [&](const RECT& clip) {
    const raster::Target target{surface->pixels, surface->pitch, clip};
    if (fill_cells) {
      raster::fill_cell_box(target, raster::CellBox{ox, oy, width, place.height, c, s, quarter},
                            bg);
    }
    const long long reach = 2LL * (font.height() + font.avg_width()) + 2;  // glyph overhang bound
    long long u = 0, w = 0;  // the pen along the baseline, and how far it rose
    int breaks = 0;
    for (int i = 0; i < run.length; ++i) {
      const unsigned char ch = run.glyphs ? 0 : static_cast<unsigned char>(run.text[i]);
      const int natural = run.glyphs ? font.index_advance(run.glyphs[i]) : font.advance(ch);
      if (placed) {
        u = place.pen[static_cast<size_t>(i)];
        w = place.rise[static_cast<size_t>(i)];
      }
      // The pen on the baseline, the ascent down the turned cell from the
      // cell's corner.
      const double down = place.ascent - static_cast<double>(w);
      const double fx = ox + u * c + down * s;
      const double fy = oy - u * s + down * c;
      if (!placed) {
        long long rise = 0;
        u += sp.step(font, run, i, breaks, rise);
        w += rise;
      }
      // Skip characters far outside the clip without rasterising them.
      if (fx + reach + natural < clip.left || fx - reach - natural > clip.right ||
          fy + reach + natural < clip.top || fy - reach - natural > clip.bottom)
        continue;
      if (run.glyphs) {
        const text::Glyph g = font.index_glyph(run.glyphs[i]);
        raster::draw_glyph_mask(target, mask_of(g), std::llround(fx) + g.left,
                                std::llround(fy) - g.top, fg);
        continue;
      }
      if (smooth) {
        const text::GreyGlyph& g = font.grey_glyph(ch);
        raster::draw_coverage_mask(target, coverage_of(g), std::llround(fx) + g.left,
                                   std::llround(fy) - g.top, fg);
        continue;
      }
      const text::Glyph& g = font.glyph(ch);
      raster::draw_glyph_mask(target, mask_of(g), std::llround(fx) + g.left,
                              std::llround(fy) - g.top, fg);
    }
    for (int b = 0; b < bar_count; ++b) {
      const raster::CellBox box{std::llround(ox + bars[b].top * s),
                                std::llround(oy + bars[b].top * c),
                                width,
                                bars[b].height,
                                c,
                                s,
                                quarter};
      raster::fill_cell_box(target, box, fg);
    }
  });
  surface->touch();
}

bool drawable_surface(const DeviceContext& dc) {
  return dc.surface && dc.surface->pixels;
}

// Where the text's cell starts from its reference point in text space,
// along the baseline (the alignment's left, centre or right) and down the
// cell (its top, baseline or bottom).
long long along_from_reference(UINT align, long long width) {
  if ((align & TA_CENTER) == TA_CENTER) return -width / 2;
  if (align & TA_RIGHT) return -width;
  return 0;
}
int across_from_reference(UINT align, int ascent, int height) {
  if ((align & TA_BASELINE) == TA_BASELINE) return -ascent;
  if (align & TA_BOTTOM) return -height;
  return 0;
}

}  // namespace

text::SizedFont* glyph_source(DeviceContext& dc) {
  return source_of(dc).font;
}

void text_out(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, const TextRun& run) {
  const Source src = source_of(dc);
  // Faces and glyph caches are shared between threads.  Taken after the
  // glyph source is found, which may take the handle lock: never the other
  // way round.
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());
  if (!src.font) return;
  text::SizedFont& font = *src.font;
  const UINT align = dc.text_align;
  const bool update_cp = align & TA_UPDATECP;
  const POINT ref = update_cp ? dc.position : POINT{x, y};
  const Spacing sp = spacing_of(dc, run, true);
  const Placement place = placement_of(dc, font, run, sp);
  const long long width = place.width;
  const int breaks = place.breaks;

  // The cell's corner from the reference point, in text space.
  const long long du = along_from_reference(align, width);
  const int dv = across_from_reference(align, place.ascent, place.height);
  const double c = font.cos_a(), s = font.sin_a();
  const long long ox = std::llround(ref.x + du * c + dv * s);
  const long long oy = std::llround(ref.y - du * s + dv * c);

  if (update_cp && (align & TA_CENTER) != TA_CENTER) {
    const long long along = (align & TA_RIGHT) ? -width : width;
    const auto clamp = [](double v) {
      return static_cast<LONG>(std::clamp<double>(std::round(v), INT_MIN, INT_MAX));
    };
    dc.position = POINT{clamp(ref.x + along * c), clamp(ref.y - along * s)};
  }
  // The remainder handed out is spent: the next run continues with the rest.
  if (!run.dx && sp.remainder != 0) {
    const int used = std::min(breaks, std::abs(sp.remainder));
    dc.break_remainder = sp.remainder > 0 ? sp.remainder - used : sp.remainder + used;
  }

  if (!drawable_surface(dc)) return;
  RECT bounds = kAnywhere;
  if (rect) {
    const RECT box = ordered(*rect);
    if (options & ETO_OPAQUE) {
      const uint32_t bg = resolve_color(dc, dc.bk_color);
      const raster::CellBox fill{box.left,
                                 box.top,
                                 static_cast<long long>(box.right) - box.left,
                                 box.bottom - box.top,
                                 1.0,
                                 0.0,
                                 true};
      for_each_clip_rect(dc, box, [&](const RECT& clip) {
        raster::fill_cell_box(raster::Target{dc.surface->pixels, dc.surface->pitch, clip}, fill,
                              bg);
      });
      dc.surface->touch();
    }
    if (options & ETO_CLIPPED) bounds = box;
  }
  if (run.length > 0) draw_run(dc, src, ox, oy, run, sp, place, dc.bk_mode != TRANSPARENT, bounds);
}

bool text_follows_world(const DeviceContext& dc) {
  const Affine& t = dc.mapping.to_device;
  return dc.mapping.graphics_mode == GM_ADVANCED &&
         !(t.m12 == 0 && t.m21 == 0 && t.m11 > 0 && t.m22 > 0);
}

namespace {

struct DevicePoint {
  double x, y;
};

// A glyph of a run under the world transform, rendered once and drawn
// into each rectangle of the clip.
struct WorldGlyph {
  text::Glyph mono;
  text::GreyGlyph grey;
  long long x, y;  // the pen's pixel
};

raster::TextParallelogram parallelogram(const DevicePoint& corner, const DevicePoint& along,
                                        const DevicePoint& down) {
  return raster::TextParallelogram{corner.x,           corner.y,          along.x - corner.x,
                                   along.y - corner.y, down.x - corner.x, down.y - corner.y};
}

}  // namespace

void world_text_out(DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
                    const TextRun& run) {
  const Source src = source_of(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());  // as in text_out
  if (!src.font) return;
  text::SizedFont& font = *src.font;
  const Affine& t = dc.mapping.to_device;
  const UINT align = dc.text_align;
  const bool update_cp = align & TA_UPDATECP;
  const POINT ref = update_cp ? dc.position : POINT{x, y};
  const Spacing sp = spacing_of(dc, run, true);
  const Placement place = mapped_placement(dc, font, run, sp);
  const long long width = place.units.back();
  // The cell in logical units, as GetTextMetrics gives it.
  const int ascent = length_to_logical_y(dc, font.ascent());
  const int height = ascent + length_to_logical_y(dc, font.descent());

  const long long du = along_from_reference(align, width);
  const int dv = across_from_reference(align, ascent, height);
  const double c = font.cos_a(), s = font.sin_a();
  // A point of text space (u along the baseline, v down the cell, from the
  // cell's corner) in logical units, then in device pixels.
  const auto logical_at = [&](double u, double v) {
    return DevicePoint{ref.x + (du + u) * c + (dv + v) * s, ref.y - (du + u) * s + (dv + v) * c};
  };
  const auto device_of = [&](const DevicePoint& l) {
    return DevicePoint{l.x * t.m11 + l.y * t.m21 + t.dx, l.x * t.m12 + l.y * t.m22 + t.dy};
  };
  const auto device_at = [&](double u, double v) { return device_of(logical_at(u, v)); };

  if (update_cp && (align & TA_CENTER) != TA_CENTER) {
    // The far end's pixel, back in logical units, as under any mapping.
    const double along = static_cast<double>((align & TA_RIGHT) ? -width : width);
    const DevicePoint end = device_of({ref.x + along * c, ref.y - along * s});
    const auto clamp = [](double v) {
      return static_cast<LONG>(std::clamp<double>(std::floor(v + 0.5), INT_MIN, INT_MAX));
    };
    dc.position = to_logical(dc.mapping, clamp(end.x), clamp(end.y));
  }
  if (!run.dx && sp.remainder != 0) {
    const int used = std::min(place.breaks, std::abs(sp.remainder));
    dc.break_remainder = sp.remainder > 0 ? sp.remainder - used : sp.remainder + used;
  }
  if (!drawable_surface(dc)) return;
  Surface* surface = dc.surface;

  // The rectangle is logical: its corners go through the transform, and
  // ETO_CLIPPED confines the text to the device box they span.
  RECT bounds = kAnywhere;
  if (rect) {
    const RECT box = ordered(*rect);
    const DevicePoint corner = device_of({double(box.left), double(box.top)});
    const DevicePoint right = device_of({double(box.right), double(box.top)});
    const DevicePoint bottom = device_of({double(box.left), double(box.bottom)});
    const DevicePoint far = device_of({double(box.right), double(box.bottom)});
    if (options & ETO_OPAQUE) {
      const uint32_t bg = resolve_color(dc, dc.bk_color);
      const raster::TextParallelogram fill = parallelogram(corner, right, bottom);
      for_each_clip_rect(dc, kAnywhere, [&](const RECT& clip) {
        raster::fill_text_parallelogram(raster::Target{surface->pixels, surface->pitch, clip}, fill,
                                        bg);
      });
      surface->touch();
    }
    if (options & ETO_CLIPPED) {
      const double xs[4] = {corner.x, right.x, bottom.x, far.x};
      const double ys[4] = {corner.y, right.y, bottom.y, far.y};
      const auto whole = [](double v) {
        return static_cast<LONG>(std::clamp(std::round(v), -2147483647.0, 2147483647.0));
      };
      bounds = RECT{whole(*std::min_element(xs, xs + 4)), whole(*std::min_element(ys, ys + 4)),
                    whole(*std::max_element(xs, xs + 4)), whole(*std::max_element(ys, ys + 4))};
    }
  }
  if (run.length <= 0) return;

  // The glyphs' outlines go through the transform's linear part: a pixel
  // of the font (made at the mapped size) is a logical length through the
  // inverse scale on its axis, the glyph's y going up the cell.
  const Affine& inv = dc.mapping.to_logical;
  const double kx = axis_scale(inv, true), ky = axis_scale(inv, false);
  const DevicePoint o = device_at(0, 0), ex = device_at(kx, 0), ey = device_at(0, -ky);
  const double m[4] = {ex.x - o.x, ey.x - o.x, -(ex.y - o.y), -(ey.y - o.y)};
  const bool smooth = src.smooth;
  std::vector<WorldGlyph> glyphs;
  glyphs.reserve(static_cast<size_t>(run.length));
  for (int i = 0; i < run.length; ++i) {
    const size_t k = static_cast<size_t>(i);
    const DevicePoint pen = device_at(static_cast<double>(place.units[k]),
                                      ascent - static_cast<double>(place.rise_units[k]));
    WorldGlyph g;
    g.x = std::llround(std::clamp(pen.x, -4.0e18, 4.0e18));
    g.y = std::llround(std::clamp(pen.y, -4.0e18, 4.0e18));
    const unsigned char ch = run.glyphs ? 0 : static_cast<unsigned char>(run.text[i]);
    const unsigned index = run.glyphs ? run.glyphs[i] : font.index_of(ch);
    if (run.glyphs && font.builtin())
      g.mono = font.transformed_glyph(index, m);
    else if (font.builtin())
      g.mono = font.glyph(ch);
    else if (smooth && !run.glyphs)
      g.grey = font.transformed_grey_glyph(index, m);
    else
      g.mono = font.transformed_glyph(index, m);
    glyphs.push_back(std::move(g));
  }

  const uint32_t fg = resolve_color(dc, dc.text_color);
  const uint32_t bg = resolve_color(dc, dc.bk_color);
  const bool fill_cells = dc.bk_mode != TRANSPARENT;
  const raster::TextParallelogram cells = parallelogram(
      device_at(0, 0), device_at(static_cast<double>(width), 0), device_at(0, height));
  // The bars as the level font places them, their pixels logical lengths.
  std::vector<raster::TextParallelogram> bars;
  const auto add_bar = [&](const Bar& b) {
    const double top = ascent + b.top * ky, bottom = top + b.height * ky;
    bars.push_back(parallelogram(device_at(0, top), device_at(static_cast<double>(width), top),
                                 device_at(0, bottom)));
  };
  if (src.request->lfUnderline) add_bar(underline_bar(font, 0));
  if (src.request->lfStrikeOut) add_bar(strike_out_bar(font, 0));

  for_each_clip_rect(dc, bounds, [&](const RECT& clip) {
    const raster::Target target{surface->pixels, surface->pitch, clip};
    if (fill_cells) raster::fill_text_parallelogram(target, cells, bg);
    for (const WorldGlyph& g : glyphs) {
      if (!g.grey.coverage.empty())
        raster::draw_coverage_mask(target, coverage_of(g.grey), g.x + g.grey.left, g.y - g.grey.top,
                                   fg);
      else if (!g.mono.bits.empty())
        raster::draw_glyph_mask(target, mask_of(g.mono), g.x + g.mono.left, g.y - g.mono.top, fg);
    }
    for (const raster::TextParallelogram& bar : bars)
      raster::fill_text_parallelogram(target, bar, fg);
  });
  surface->touch();
}

void draw_text(DeviceContext& dc, int x, int y, const char* text, int length, const RECT* limit) {
  const Source src = source_of(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());  // as in text_out
  if (!src.font || !drawable_surface(dc) || length <= 0) return;
  TextRun run;
  run.text = text;
  run.length = length;
  const Spacing sp = spacing_of(dc, run, false);
  draw_run(dc, src, x, y, run, sp, placement_of(dc, *src.font, run, sp), dc.bk_mode != TRANSPARENT,
           limit ? *limit : kAnywhere);
}

void draw_text_bar(DeviceContext& dc, int x, int y, int from, int to, const RECT* limit) {
  text::SizedFont* font = glyph_source(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());  // as in text_out
  Surface* surface = dc.surface;
  if (!font || !surface || !surface->pixels || to <= from) return;
  const double c = font->cos_a(), s = font->sin_a();
  int ascent = font->ascent(), height = 0;
  if (!dc.mapping.identity) mapped_cell(dc, *font, &ascent, &height);
  const int v = ascent + 1;  // a pixel below the baseline
  const raster::CellBox bar{std::llround(x + from * c + v * s),
                            std::llround(y - from * s + v * c),
                            to - from,
                            1,
                            c,
                            s,
                            font->angle() % 900 == 0};
  const uint32_t fg = resolve_color(dc, dc.text_color);
  for_each_clip_rect(dc, limit ? *limit : kAnywhere, [&](const RECT& clip) {
    raster::fill_cell_box(raster::Target{surface->pixels, surface->pitch, clip}, bar, fg);
  });
  surface->touch();
}

namespace {
int logical_length(double scale, int length) {
  const double v = std::round(std::abs(static_cast<double>(length)) * scale);
  const int magnitude = static_cast<int>(std::min(v, 2147483647.0));
  return length < 0 ? -magnitude : magnitude;
}
}  // namespace

int text_length_to_device(const DeviceContext& dc, long long units, bool along_x) {
  if (dc.mapping.identity) return static_cast<int>(std::clamp<long long>(units, INT_MIN, INT_MAX));
  return static_cast<int>(device_along(dc.mapping, units, along_x));
}

int length_to_logical_x(const DeviceContext& dc, int length) {
  if (dc.mapping.identity) return length;
  return logical_length(axis_scale(dc.mapping.to_logical, true), length);
}

int length_to_logical_y(const DeviceContext& dc, int length) {
  if (dc.mapping.identity) return length;
  return logical_length(axis_scale(dc.mapping.to_logical, false), length);
}

void metrics_to_logical(const DeviceContext& dc, TEXTMETRICW* m) {
  if (dc.mapping.identity) return;
  m->tmHeight = length_to_logical_y(dc, m->tmHeight);
  m->tmAscent = length_to_logical_y(dc, m->tmAscent);
  m->tmDescent = length_to_logical_y(dc, m->tmDescent);
  m->tmInternalLeading = length_to_logical_y(dc, m->tmInternalLeading);
  m->tmExternalLeading = length_to_logical_y(dc, m->tmExternalLeading);
  m->tmAveCharWidth = length_to_logical_x(dc, m->tmAveCharWidth);
  m->tmMaxCharWidth = length_to_logical_x(dc, m->tmMaxCharWidth);
  m->tmOverhang = length_to_logical_x(dc, m->tmOverhang);
}

std::string cells_of_wide(const wchar_t* text, int length) {
  constexpr char kMissing = '\x81';
  std::string out;
  size_t n = static_cast<size_t>(length), i = 0;
  out.reserve(n);
  while (i < n) {
    int byte = code_page::to_ansi(code_page::next_wide(text, n, &i));
    out += byte < 0 ? kMissing : static_cast<char>(byte);
  }
  return out;
}

int spaced_advance(DeviceContext& dc, text::SizedFont& font, unsigned char c) {
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());
  return font.advance(c) + dc.char_extra;
}

bool text_extent(DeviceContext& dc, const char* text, int length, SIZE* size) {
  text::SizedFont* font = glyph_source(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());  // as in text_out
  if (!font) return false;
  if (length <= 0) {  // no text: no cell either
    *size = SIZE{0, 0};
    return true;
  }
  TextRun run;
  run.text = text;
  run.length = length;
  const long long width = run_width(*font, run, spacing_of(dc, run, true), nullptr);
  size->cx = static_cast<LONG>(std::clamp<long long>(width, 0, INT_MAX));
  size->cy = font->height();
  return true;
}

bool logical_text_extent(DeviceContext& dc, const char* text, int length, SIZE* size) {
  if (dc.mapping.identity) return text_extent(dc, text, length, size);
  text::SizedFont* font = glyph_source(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());  // as in text_out
  if (!font) return false;
  if (length <= 0) {
    *size = SIZE{0, 0};
    return true;
  }
  TextRun run;
  run.text = text;
  run.length = length;
  std::vector<long long> units;
  mapped_placement(dc, *font, run, spacing_of(dc, run, true), &units);
  size->cx = static_cast<LONG>(std::clamp<long long>(units.back(), 0, INT_MAX));
  size->cy = length_to_logical_y(dc, font->height());
  return true;
}

DWORD tabbed_text(DeviceContext& dc, int x, int y, const char* text, int length, int count,
                  const INT* stops, int origin, bool draw) {
  const Source src = source_of(dc);
  // Measured under the font lock, drawn without it: text_out finds the
  // glyph source again, which may take the handle lock.
  std::unique_lock<std::recursive_mutex> guard(text::font_lock());
  if (!src.font || length <= 0) return 0;
  text::SizedFont& font = *src.font;
  if (!stops) count = 0;
  // Laid out in logical units (pixels for the identity mapping): the
  // average width, the cell's height and each piece's advance as the
  // program measures them.
  const bool mapped = !dc.mapping.identity;
  const int standard = 8 * (mapped ? length_to_logical_x(dc, font.avg_width()) : font.avg_width());
  // A stop's place from the origin and whether the text after it ends
  // there (a negative stop) rather than starts there.
  const auto place = [](int stop) { return std::abs(static_cast<long long>(stop)); };
  const long long every = count <= 0 ? standard : count == 1 ? place(stops[0]) : 0;
  const bool every_right = count == 1 && stops[0] < 0;
  const int height = mapped ? length_to_logical_y(dc, font.height()) : font.height();
  const bool opaque = dc.bk_mode != TRANSPARENT;

  // The pieces between the tabs: where each starts and how wide it is.
  struct Piece {
    int start;
    int length;
    long long from;
    long long width;
  };
  std::vector<Piece> pieces;
  for (int i = 0, start = 0; i <= length; ++i) {
    if (i < length && text[i] != '\t') continue;
    TextRun run;
    run.text = text + start;
    run.length = i - start;
    const Spacing sp = spacing_of(dc, run, false);
    long long width = 0;
    if (mapped) {
      std::vector<long long> units;
      mapped_placement(dc, font, run, sp, &units);
      width = units.back();
    } else {
      width = run_width(font, run, sp, nullptr);
    }
    pieces.push_back(Piece{start, i - start, 0, width});
    start = i + 1;
  }
  // Each tab takes the piece after it to the first stop past the pen: one
  // it starts at, or one it ends at (a negative stop) when it fits between
  // the pen and that stop; past the list of stops, the standard ones.
  long long pen = x;
  int next_stop = 0;  // with a list of stops, the first one not yet passed
  for (size_t k = 0; k < pieces.size(); ++k) {
    Piece& p = pieces[k];
    p.from = pen;
    if (k > 0) {
      const auto next_of = [&](long long step) {
        const long long past = pen - origin;
        return origin + (past >= 0 ? past / step + 1 : past / step) * step;
      };
      if (count == 1 && every == 0) {
        p.from = origin;  // a stop at the origin itself: every tab goes back there
      } else if (count == 1 && every_right) {
        // The first stop past the pen with room for the piece before it.
        const long long need = std::max(next_of(every), pen + p.width) - origin;
        const long long steps = need >= 0 ? (need + every - 1) / every : need / every;
        p.from = origin + steps * every - p.width;
      } else if (count == 1 || count <= 0) {
        p.from = next_of(std::max<long long>(1, every));
      } else {
        while (next_stop < count) {
          const long long stop = origin + place(stops[next_stop]);
          if (stop > pen && (stops[next_stop] >= 0 || stop - p.width >= pen)) break;
          ++next_stop;
        }
        if (next_stop < count) {
          const long long stop = origin + place(stops[next_stop]);
          p.from = stops[next_stop] < 0 ? stop - p.width : stop;
        } else {
          p.from = next_of(std::max(1, standard));
        }
      }
    }
    pen = p.from + p.width;
  }
  // Each piece is output as ExtTextOut outputs it, with the context's
  // alignment; in opaque mode its span and the gap after it, up to where
  // the next piece starts, from the reference point down a cell, take the
  // background.
  if (draw) {
    guard.unlock();
    for (size_t k = 0; k < pieces.size(); ++k) {
      const Piece& p = pieces[k];
      if (p.from < INT_MIN || p.from > INT_MAX) continue;
      const long long to = k + 1 < pieces.size() ? pieces[k + 1].from : pen;
      RECT span{
          static_cast<LONG>(p.from), y,
          static_cast<LONG>(std::clamp<long long>(to, p.from, INT_MAX)),
          static_cast<LONG>(std::min<long long>(static_cast<long long>(y) + height, INT_MAX))};
      TextRun run;
      run.text = text + p.start;
      run.length = p.length;
      POINT at{static_cast<LONG>(p.from), y};
      if (mapped) {
        // The span is logical too: from y a cell's height along the y axis,
        // which is up the page when y goes up.
        at = to_device(dc.mapping, at.x, at.y);
        span = ordered(rect_to_device(dc.mapping, span));
      }
      text_out(dc, at.x, at.y, opaque ? ETO_OPAQUE : 0, &span, run);
    }
  }
  const long long extent = std::clamp<long long>(pen - x, 0, 0xFFFF);
  return static_cast<DWORD>(extent) | static_cast<DWORD>(height & 0xFFFF) << 16;
}

}  // namespace zorvic::gdi
