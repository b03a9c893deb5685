// Font metrics as driver work: the context's font realised (through the
// glyph source, as drawing finds it) and its record filled by the text
// module under the font lock.
#include "gdi/text_metrics.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>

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
  long long sum = 0;
  int fitted = 0;
  bool fitting = true;
  for (int i = 0; i < length; ++i) {
    sum += s.font->advance(static_cast<unsigned char>(text[i]));
    const INT extent = static_cast<INT>(std::min<long long>(sum, INT_MAX));
    if (fitting && sum <= max_extent) {
      fitted = i + 1;
    } else {
      fitting = false;
    }
    // The extents stop with the characters that fit when a fit is asked.
    if (dx && (!fit || fitting)) dx[i] = extent;
  }
  if (fit) *fit = fitted;
  size->cx = static_cast<LONG>(std::min<long long>(sum, INT_MAX));
  size->cy = s.font->height();
  return true;
}

bool outline_metrics(DeviceContext& dc, std::string* bytes) {
  Selected s = selected(dc);
  if (!s.font) return false;
  OUTLINETEXTMETRICA otm;
  std::string names;
  if (!text::outline_metrics(*s.font, s.object->logfont, &otm, &names)) return false;
  bytes->assign(reinterpret_cast<const char*>(&otm), sizeof otm);
  bytes->append(names);
  return true;
}

}  // namespace zorvic::gdi
