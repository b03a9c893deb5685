// Entry points of the text services: font creation from a LOGFONTA
// (CreateFontIndirectA; CreateFontA is in api/text_fonts.cpp), text output (TextOutA/W,
// ExtTextOutA/W, TabbedTextOutA/W), the attributes of output (SetTextAlign, SetTextCharacterExtra,
// SetTextJustification and their readers) and text extents (GetTextExtentPoint32A/W,
// GetTabbedTextExtentA/W).
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/text_draw.h"
#include "text/font_object.h"
#include "windows.h"

using namespace zorvic;

namespace {

// The glyphs draw Windows-1252 characters: a wide string is drawn as those
// characters (gdi::cells_of_wide).
std::string drawable(const wchar_t* text, int length) {
  return gdi::cells_of_wide(text, length);
}

// The advances of a wide string's units as the advances of its cells: a
// surrogate pair, one cell, advances by both its units' values.  Empty
// when every unit is a cell (the caller's array stands as it is).
std::vector<INT> cell_advances(const wchar_t* text, int length, const INT* dx, bool pairs) {
  std::vector<INT> out;
  const size_t n = static_cast<size_t>(length);
  const int per = pairs ? 2 : 1;
  size_t i = 0;
  bool merged = false;
  while (i < n) {
    const size_t from = i;
    code_page::next_wide(text, n, &i);
    long long x = 0, y = 0;
    for (size_t k = from; k < i; ++k) {
      x += dx[k * per];
      if (pairs) y += dx[k * per + 1];
    }
    merged = merged || i - from > 1;
    out.push_back(static_cast<INT>(x));
    if (pairs) out.push_back(static_cast<INT>(y));
  }
  if (!merged) out.clear();
  return out;
}

// A run output at the logical point (x, y), with its rectangle (logical
// too): under a transform that turns, shears or mirrors text the driver
// takes them as they are; otherwise the point and the rectangle's corners
// go to device pixels here.
void text_out_at(gdi::DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
                 const gdi::TextRun& run) {
  if (gdi::text_follows_world(dc)) return gdi::world_text_out(dc, x, y, options, rect, run);
  const POINT at = gdi::to_device(dc.mapping, x, y);
  if (dc.mapping.identity) return gdi::text_out(dc, at.x, at.y, options, rect, run);
  RECT box{};
  if (rect) {
    const RECT d = gdi::rect_to_device(dc.mapping, *rect);
    box = RECT{std::min(d.left, d.right), std::min(d.top, d.bottom), std::max(d.left, d.right),
               std::max(d.top, d.bottom)};
  }
  gdi::DevicePosition position(dc);
  gdi::text_out(dc, at.x, at.y, options, rect ? &box : nullptr, run);
}

// TabbedTextOut's and GetTabbedTextExtent's work: the driver lays the
// pieces out in logical units and outputs them through the mapping, the
// current position in device pixels meanwhile.
DWORD tabbed_logical(gdi::DeviceContext& dc, int x, int y, const char* text, int length, int count,
                     const INT* stops, int origin, bool draw) {
  if (dc.mapping.identity)
    return gdi::tabbed_text(dc, x, y, text, length, count, stops, origin, draw);
  gdi::DevicePosition position(dc);
  return gdi::tabbed_text(dc, x, y, text, length, count, stops, origin, draw);
}

// ExtTextOut's checks and work, for either form once its text is cells.
BOOL ext_text_out(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text,
                  UINT length, const INT* dx, bool has_text) {
  gdi::DeviceContext* dc = gdi::checked_dc(hdc);
  if (!dc) return FALSE;
  if (length > static_cast<UINT>(INT_MAX) || (length > 0 && !has_text)) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  gdi::TextRun run;
  run.text = text;
  run.length = static_cast<int>(length);
  run.dx = length > 0 ? dx : nullptr;
  run.dx_pairs = options & ETO_PDY;
  // Glyph indices: the string of either form is an array of `length`
  // WORDs naming glyphs of the face.
  if ((options & ETO_GLYPH_INDEX) && length > 0) run.glyphs = reinterpret_cast<const WORD*>(text);
  gdi::SurfaceUse use(*dc);
  text_out_at(*dc, x, y, options, rect, run);  // the point and the rectangle in logical units
  return TRUE;
}

}  // namespace

extern "C" {

UINT WINAPI SetTextAlign(HDC hdc, UINT align) {
  return relay::entry(
      "SetTextAlign",
      [&]() -> UINT {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return GDI_ERROR;
        const UINT previous = dc->text_align;
        dc->text_align = align;
        return previous;
      },
      hdc, relay::Hex{align});
}

UINT WINAPI GetTextAlign(HDC hdc) {
  return relay::entry(
      "GetTextAlign",
      [&]() -> UINT {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        return dc ? dc->text_align : GDI_ERROR;
      },
      hdc);
}

int WINAPI SetTextCharacterExtra(HDC hdc, int extra) {
  return relay::entry(
      "SetTextCharacterExtra",
      [&]() -> int {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return INT_MIN;  // 0x80000000
        const int previous = dc->char_extra;
        dc->char_extra = extra;
        return previous;
      },
      hdc, extra);
}

int WINAPI GetTextCharacterExtra(HDC hdc) {
  return relay::entry(
      "GetTextCharacterExtra",
      [&]() -> int {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        return dc ? dc->char_extra : INT_MIN;
      },
      hdc);
}

// The break extra is shared by `count` break characters, the remainder a
// pixel to each of the first ones; a call with no extra or no count ends
// the justification and its remainder.
BOOL WINAPI SetTextJustification(HDC hdc, int extra, int count) {
  return relay::entry(
      "SetTextJustification",
      [&]() -> BOOL {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return FALSE;
        if (extra == 0 || count <= 0) {
          dc->break_extra = dc->break_count = dc->break_remainder = 0;
        } else {
          dc->break_extra = extra;
          dc->break_count = count;
          dc->break_remainder = extra % count;
        }
        return TRUE;
      },
      hdc, extra, count);
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                        UINT length, const INT* dx) {
  return relay::entry(
      "ExtTextOutA",
      [&] { return ext_text_out(hdc, x, y, options, rect, text, length, dx, text != nullptr); },
      hdc, x, y, relay::Hex{options}, rect,
      relay::Text{text, length > static_cast<UINT>(INT_MAX) ? 0 : static_cast<int>(length)}, length,
      relay::Data{dx});
}

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                        UINT length, const INT* dx) {
  return relay::entry(
      "ExtTextOutW",
      [&]() -> BOOL {
        if (length > static_cast<UINT>(INT_MAX) || !text || length == 0)
          return ext_text_out(hdc, x, y, options, rect, nullptr, length, dx, text != nullptr);
        if (options & ETO_GLYPH_INDEX)  // glyph indices, not characters
          return ext_text_out(hdc, x, y, options, rect, reinterpret_cast<const char*>(text), length,
                              dx, true);
        const int n = static_cast<int>(length);
        std::string cells = drawable(text, n);
        std::vector<INT> advances;
        if (dx) advances = cell_advances(text, n, dx, options & ETO_PDY);
        return ext_text_out(hdc, x, y, options, rect, cells.data(), static_cast<UINT>(cells.size()),
                            advances.empty() ? dx : advances.data(), true);
      },
      hdc, x, y, relay::Hex{options}, rect,
      relay::Wide{text, length > static_cast<UINT>(INT_MAX) ? 0 : static_cast<int>(length)}, length,
      relay::Data{dx});
}

// TabbedTextOut and GetTabbedTextExtent: a handle that names no context or
// a negative length or a null text with a length gives 0.
LONG WINAPI TabbedTextOutA(HDC hdc, int x, int y, LPCSTR text, int length, int tab_count,
                           const INT* tab_stops, int tab_origin) {
  return relay::entry(
      "TabbedTextOutA",
      [&]() -> LONG {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc || length < 0 || (length > 0 && !text)) return 0;
        gdi::SurfaceUse use(*dc);
        return static_cast<LONG>(
            tabbed_logical(*dc, x, y, text, length, tab_count, tab_stops, tab_origin, true));
      },
      hdc, x, y, relay::Text{text, length}, length, tab_count, relay::Data{tab_stops}, tab_origin);
}

LONG WINAPI TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int length, int tab_count,
                           const INT* tab_stops, int tab_origin) {
  return relay::entry(
      "TabbedTextOutW",
      [&]() -> LONG {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc || length < 0 || (length > 0 && !text)) return 0;
        std::string cells = length > 0 ? drawable(text, length) : std::string();
        gdi::SurfaceUse use(*dc);
        return static_cast<LONG>(tabbed_logical(*dc, x, y, cells.data(),
                                                static_cast<int>(cells.size()), tab_count,
                                                tab_stops, tab_origin, true));
      },
      hdc, x, y, relay::Wide{text, length}, length, tab_count, relay::Data{tab_stops}, tab_origin);
}

DWORD WINAPI GetTabbedTextExtentA(HDC hdc, LPCSTR text, int length, int tab_count,
                                  const INT* tab_stops) {
  return relay::entry(
      "GetTabbedTextExtentA",
      [&]() -> DWORD {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc || length < 0 || (length > 0 && !text)) return 0;
        return tabbed_logical(*dc, 0, 0, text, length, tab_count, tab_stops, 0, false);
      },
      hdc, relay::Text{text, length}, length, tab_count, relay::Data{tab_stops});
}

DWORD WINAPI GetTabbedTextExtentW(HDC hdc, LPCWSTR text, int length, int tab_count,
                                  const INT* tab_stops) {
  return relay::entry(
      "GetTabbedTextExtentW",
      [&]() -> DWORD {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc || length < 0 || (length > 0 && !text)) return 0;
        std::string cells = length > 0 ? drawable(text, length) : std::string();
        return tabbed_logical(*dc, 0, 0, cells.data(), static_cast<int>(cells.size()), tab_count,
                              tab_stops, 0, false);
      },
      hdc, relay::Wide{text, length}, length, tab_count, relay::Data{tab_stops});
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) {
  return relay::entry(
      "CreateFontIndirectA",
      [&]() -> HFONT {
        if (!font) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        return text::create_font(*font);  // past the quota: null, error set
      },
      font);
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  return relay::entry(
      "TextOutA",
      [&]() -> BOOL {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return FALSE;
        if (length < 0 || (length > 0 && !text)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        gdi::TextRun run;
        run.text = text;
        run.length = length;
        gdi::SurfaceUse use(*dc);
        text_out_at(*dc, x, y, 0, nullptr, run);  // (x, y) in logical units
        return TRUE;
      },
      hdc, x, y, relay::Text{text, length}, length);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  return relay::entry(
      "GetTextExtentPoint32A",
      [&]() -> BOOL {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return FALSE;
        if (length < 0 || !size || (length > 0 && !text)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        if (!gdi::logical_text_extent(*dc, text, length, size)) {
          set_last_error(ERROR_INVALID_HANDLE);  // no font to measure with
          return FALSE;
        }
        return TRUE;
      },
      hdc, relay::Text{text, length}, length, relay::Out<SIZE>{size});
}

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR text, int length) {
  return relay::entry(
      "TextOutW",
      [&]() -> BOOL {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return FALSE;
        if (length < 0 || (length > 0 && !text)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        std::string cells = length > 0 ? drawable(text, length) : std::string();
        gdi::TextRun run;
        run.text = cells.data();
        run.length = static_cast<int>(cells.size());
        gdi::SurfaceUse use(*dc);
        text_out_at(*dc, x, y, 0, nullptr, run);  // (x, y) in logical units
        return TRUE;
      },
      hdc, x, y, relay::Wide{text, length}, length);
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int length, LPSIZE size) {
  return relay::entry(
      "GetTextExtentPoint32W",
      [&]() -> BOOL {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return FALSE;
        if (length < 0 || !size || (length > 0 && !text)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        std::string cells = length > 0 ? drawable(text, length) : std::string();
        if (!gdi::logical_text_extent(*dc, cells.data(), static_cast<int>(cells.size()), size)) {
          set_last_error(ERROR_INVALID_HANDLE);  // no font to measure with
          return FALSE;
        }
        return TRUE;
      },
      hdc, relay::Wide{text, length}, length, relay::Out<SIZE>{size});
}

}  // extern "C"
