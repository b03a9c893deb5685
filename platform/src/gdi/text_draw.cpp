// Text drawing as driver work: the font realised into the context's glyph
// source on first use, the colours resolved, the pen advanced along the
// turned baseline, and the cells and glyph masks handed to the raster tier.
#include "gdi/text_draw.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/code_page.h"
#include "raster/glyphs.h"
#include "text/font_object.h"

namespace zorvic::gdi {
namespace {

long long total_advance(text::SizedFont& font, const char* text, int length) {
  long long sum = 0;
  for (int i = 0; i < length; ++i) sum += font.advance(static_cast<unsigned char>(text[i]));
  return sum;
}

raster::GlyphMask mask_of(const text::Glyph& g) {
  return raster::GlyphMask{g.bits.data(), g.pitch, g.width, g.rows};
}

// The bounds text output keeps to: `limit` when given, else anywhere.
RECT output_bounds(const RECT* limit) {
  return limit ? *limit : RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
}

}  // namespace

text::SizedFont* glyph_source(DeviceContext& dc) {
  text::FontObject* font = text::font_or_system(dc.font);
  if (!font) return nullptr;
  if (dc.glyph_font_serial != font->serial) {
    dc.glyph_source = &font->realised();
    dc.glyph_font_serial = font->serial;
  }
  return dc.glyph_source;
}

void draw_text(DeviceContext& dc, int x, int y, const char* text, int length, const RECT* limit) {
  text::SizedFont* font = glyph_source(dc);
  // Faces and glyph caches are shared between threads.  Taken after the
  // glyph source is found, which may take the handle lock: never the other
  // way round.
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());
  Surface* surface = dc.surface;
  if (!font || !surface || !surface->pixels) return;
  const uint32_t fg = resolve_color(dc, dc.text_color);
  const uint32_t bg = resolve_color(dc, dc.bk_color);
  // Drawn once for each rectangle of the clip, cut to it.
  for_each_clip_rect(dc, output_bounds(limit), [&](const RECT& clip) {
    const raster::Target target{surface->pixels, surface->pitch, clip};
    if (dc.bk_mode != TRANSPARENT) {
      const raster::CellBox cells{x,
                                  y,
                                  total_advance(*font, text, length),
                                  font->height(),
                                  font->cos_a(),
                                  font->sin_a(),
                                  font->angle() % 900 == 0};
      raster::fill_cell_box(target, cells, bg);
    }

    const double c = font->cos_a(), s = font->sin_a();
    const long long reach = 2LL * (font->height() + font->avg_width()) + 2;  // glyph overhang bound
    long long u = 0;  // pen position along the baseline
    for (int i = 0; i < length; ++i) {
      unsigned char ch = static_cast<unsigned char>(text[i]);
      int advance = font->advance(ch);
      // The pen on the baseline, the ascent down the turned cell from (x, y).
      double fx = x + u * c + font->ascent() * s;
      double fy = y - u * s + font->ascent() * c;
      u += advance;
      // Skip characters far outside the clip without rasterising them.
      if (fx + reach + advance < clip.left || fx - reach - advance > clip.right ||
          fy + reach + advance < clip.top || fy - reach - advance > clip.bottom)
        continue;
      const text::Glyph& g = font->glyph(ch);
      raster::draw_glyph_mask(target, mask_of(g), std::llround(fx) + g.left,
                              std::llround(fy) - g.top, fg);
    }
  });
  surface->touch();
}

void draw_text_bar(DeviceContext& dc, int x, int y, int from, int to, const RECT* limit) {
  text::SizedFont* font = glyph_source(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());  // as in draw_text
  Surface* surface = dc.surface;
  if (!font || !surface || !surface->pixels || to <= from) return;
  const double c = font->cos_a(), s = font->sin_a();
  const int v = font->ascent() + 1;  // a pixel below the baseline
  const raster::CellBox bar{std::llround(x + from * c + v * s),
                            std::llround(y - from * s + v * c),
                            to - from,
                            1,
                            c,
                            s,
                            font->angle() % 900 == 0};
  const uint32_t fg = resolve_color(dc, dc.text_color);
  for_each_clip_rect(dc, output_bounds(limit), [&](const RECT& clip) {
    raster::fill_cell_box(raster::Target{surface->pixels, surface->pitch, clip}, bar, fg);
  });
  surface->touch();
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

bool text_extent(DeviceContext& dc, const char* text, int length, SIZE* size) {
  text::SizedFont* font = glyph_source(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());  // as in draw_text
  if (!font) return false;
  size->cx = static_cast<LONG>(std::min<long long>(total_advance(*font, text, length), INT_MAX));
  size->cy = font->height();
  return true;
}

}  // namespace zorvic::gdi
