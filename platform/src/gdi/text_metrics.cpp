// Font metrics as driver work: the context's font realised (through the
// glyph source, as drawing finds it) and its record filled by the text
// module under the font lock.
#include "gdi/text_metrics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <type_traits>

#include "core/code_page.h"
#include "gdi/text_draw.h"
#include "text/font_metrics.h"
#include "text/font_object.h"

namespace zorvic::gdi {
namespace {

// The font and the request it was realised from; null when there is none.
// Found before the font lock is taken: finding it may take the handle lock.
struct Selected {
  text::SizedFont* font;
  text::FontObject* object;
};
Selected selected(DeviceContext& dc) {
  text::SizedFont* font = glyph_source(dc);
  text::FontObject* object = text::font_or_system(dc.font);
  if (!font || !object) return {nullptr, nullptr};
  return {font, object};
}

uint32_t code_point(UINT c, bool ansi) {
  return ansi ? text::unicode_of(static_cast<unsigned char>(c)) : c;
}

}  // namespace

bool font_metrics(DeviceContext& dc, TEXTMETRICW* tm) {
  Selected s = selected(dc);
  if (!s.font) return false;
  text::text_metrics(*s.font, s.object->logfont, tm);
  return true;
}

bool font_face_name(DeviceContext& dc, std::string* name) {
  Selected s = selected(dc);
  if (!s.font) return false;
  *name = text::face_name(*s.font);
  return true;
}

bool char_advances(DeviceContext& dc, UINT first, UINT last, bool ansi, INT* widths) {
  Selected s = selected(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());
  if (!s.font) return false;
  for (UINT c = first; c <= last; ++c) {
    widths[c - first] = s.font->advance_of(code_point(c, ansi));
    if (c == UINT_MAX) break;
  }
  return true;
}

bool char_abc_widths(DeviceContext& dc, UINT first, UINT last, bool ansi, ABC* widths) {
  Selected s = selected(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());
  if (!s.font || !s.font->tables().outline) return false;
  for (UINT c = first; c <= last; ++c) {
    text::CharWidths w = s.font->widths_of(code_point(c, ansi));
    widths[c - first] = ABC{w.a, static_cast<UINT>(w.b), w.c};
    if (c == UINT_MAX) break;
  }
  return true;
}

bool text_extent_ex(DeviceContext& dc, const char* text, int length, int max_extent, INT* fit,
                    INT* dx, SIZE* size) {
  Selected s = selected(dc);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());
  if (!s.font) return false;
  const bool mapped = !dc.mapping.identity;
  long long pixels = 0, extent = 0;
  int fitted = 0;
  bool fitting = true;
  for (int i = 0; i < length; ++i) {
    pixels += s.font->advance(static_cast<unsigned char>(text[i]));
    // The font's advances so far in logical units, rounded once, and the
    // extra of every character so far.
    const long long natural =
        mapped ? length_to_logical_x(dc, static_cast<int>(std::min<long long>(pixels, INT_MAX)))
               : pixels;
    extent = natural + static_cast<long long>(i + 1) * dc.char_extra;
    if (fitting && extent <= max_extent) {
      fitted = i + 1;
    } else {
      fitting = false;
    }
    // The extents stop with the characters that fit when a fit is asked.
    if (dx && (!fit || fitting))
      dx[i] = static_cast<INT>(std::clamp<long long>(extent, INT_MIN, INT_MAX));
  }
  if (fit) *fit = fitted;
  size->cx = static_cast<LONG>(std::clamp<long long>(extent, INT_MIN, INT_MAX));
  size->cy = mapped ? length_to_logical_y(dc, s.font->height()) : s.font->height();
  return true;
}

namespace {

// A length of the outline record along one axis in logical units: through
// the inverse scale, halves rounded upward, so that a signed place half a
// unit below the baseline is the baseline's.
int outline_length(double scale, long long length) {
  return static_cast<int>(std::clamp(std::floor(static_cast<double>(length) * scale + 0.5),
                                     -2147483648.0, 2147483647.0));
}

// The outline record's sizes and places in logical units: the TEXTMETRIC
// part as GetTextMetrics gives it, the lengths across the baseline along
// y, those along it along x.  The em square, the slope, the italic angle
// and the minimum size are the face's own and stay.
void outline_to_logical(const DeviceContext& dc, OUTLINETEXTMETRICA* otm) {
  if (dc.mapping.identity) return;
  TEXTMETRICW tm;
  std::memset(&tm, 0, sizeof tm);
  TEXTMETRICA& a = otm->otmTextMetrics;
  tm.tmHeight = a.tmHeight;
  tm.tmAscent = a.tmAscent;
  tm.tmDescent = a.tmDescent;
  tm.tmInternalLeading = a.tmInternalLeading;
  tm.tmExternalLeading = a.tmExternalLeading;
  tm.tmAveCharWidth = a.tmAveCharWidth;
  tm.tmMaxCharWidth = a.tmMaxCharWidth;
  tm.tmOverhang = a.tmOverhang;
  metrics_to_logical(dc, &tm);
  a.tmHeight = tm.tmHeight;
  a.tmAscent = tm.tmAscent;
  a.tmDescent = tm.tmDescent;
  a.tmInternalLeading = tm.tmInternalLeading;
  a.tmExternalLeading = tm.tmExternalLeading;
  a.tmAveCharWidth = tm.tmAveCharWidth;
  a.tmMaxCharWidth = tm.tmMaxCharWidth;
  a.tmOverhang = tm.tmOverhang;

  const Affine& t = dc.mapping.to_logical;
  const double sx = std::hypot(t.m11, t.m12), sy = std::hypot(t.m21, t.m22);
  const auto x = [&](auto& v) {
    v = static_cast<std::decay_t<decltype(v)>>(outline_length(sx, v));
  };
  const auto y = [&](auto& v) {
    v = static_cast<std::decay_t<decltype(v)>>(outline_length(sy, v));
  };
  y(otm->otmAscent);
  y(otm->otmDescent);
  y(otm->otmLineGap);
  y(otm->otmsCapEmHeight);
  y(otm->otmsXHeight);
  x(otm->otmrcFontBox.left);
  y(otm->otmrcFontBox.top);
  x(otm->otmrcFontBox.right);
  y(otm->otmrcFontBox.bottom);
  y(otm->otmMacAscent);
  y(otm->otmMacDescent);
  y(otm->otmMacLineGap);
  for (POINT* p : {&otm->otmptSubscriptSize, &otm->otmptSubscriptOffset, &otm->otmptSuperscriptSize,
                   &otm->otmptSuperscriptOffset}) {
    x(p->x);
    y(p->y);
  }
  y(otm->otmsStrikeoutSize);
  y(otm->otmsStrikeoutPosition);
  y(otm->otmsUnderscoreSize);
  y(otm->otmsUnderscorePosition);
}

}  // namespace

bool outline_metrics(DeviceContext& dc, std::string* bytes) {
  Selected s = selected(dc);
  if (!s.font) return false;
  OUTLINETEXTMETRICA otm;
  std::string names;
  if (!text::outline_metrics(*s.font, s.object->logfont, &otm, &names)) return false;
  outline_to_logical(dc, &otm);
  bytes->assign(reinterpret_cast<const char*>(&otm), sizeof otm);
  bytes->append(names);
  return true;
}

}  // namespace zorvic::gdi
