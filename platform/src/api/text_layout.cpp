// Entry points of formatted text and font metrics: DrawTextA/W,
// DrawTextExA/W and GetTextMetricsA/W.  The wide forms draw the same
// Windows-1252 cells as TextOutW.
#include <cstring>
#include <cwchar>
#include <string>

#include "core/code_page.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/bitmaps.h"
#include "gdi/dc.h"
#include "gdi/text_draw.h"
#include "gdi/text_layout.h"
#include "windows.h"

using namespace zorvic;

namespace {

// The layout a DRAWTEXTPARAMS asks for; false for a record of another size.
bool layout_of(UINT format, const DRAWTEXTPARAMS* params, gdi::TextLayout* layout) {
  layout->format = format;
  if (!params) return true;
  if (params->cbSize != sizeof(DRAWTEXTPARAMS)) return false;
  layout->tab_chars = params->iTabLength;
  layout->left_margin = params->iLeftMargin;
  layout->right_margin = params->iRightMargin;
  return true;
}

// DrawText's checks and work for text already as cells.  `length` < 0
// never arrives here.  Returns the height; `*processed` the cells laid out.
int formatted(HDC hdc, const char* cells, int length, RECT* rect, UINT format,
              DRAWTEXTPARAMS* params, int* processed) {
  gdi::DeviceContext* dc = gdi::checked_dc(hdc);
  if (!dc) return 0;
  gdi::TextLayout layout;
  if (!rect || !layout_of(format, params, &layout)) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  layout.processed = processed;
  gdi::SurfaceUse use(*dc);
  return gdi::draw_formatted_text(*dc, cells, length, rect, layout);
}

int draw_ansi(HDC hdc, const char* text, int count, RECT* rect, UINT format,
              DRAWTEXTPARAMS* params) {
  if (count == 0) return 0;
  // No text at all is laid out as an empty string, as Win32 does.
  int length = !text ? 0 : count < 0 ? static_cast<int>(std::strlen(text)) : count;
  int processed = 0;
  int height = formatted(hdc, text, length, rect, format, params, &processed);
  if (params && height) params->uiLengthDrawn = static_cast<UINT>(processed);
  return height;
}

int draw_wide(HDC hdc, const wchar_t* text, int count, RECT* rect, UINT format,
              DRAWTEXTPARAMS* params) {
  if (count == 0) return 0;
  int length = !text ? 0 : count < 0 ? static_cast<int>(std::wcslen(text)) : count;
  std::string cells = length > 0 ? gdi::cells_of_wide(text, length) : std::string();
  int processed = 0;
  int height = formatted(hdc, cells.data(), static_cast<int>(cells.size()), rect, format, params,
                         &processed);
  if (params && height) {
    // Back from cells to the string's units: a surrogate pair is one cell.
    size_t units = 0;
    for (int k = 0; k < processed && units < static_cast<size_t>(length); ++k)
      code_page::next_wide(text, static_cast<size_t>(length), &units);
    params->uiLengthDrawn = static_cast<UINT>(units);
  }
  return height;
}

}  // namespace

extern "C" {

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  return relay::entry(
      "DrawTextA", [&] { return draw_ansi(hdc, text, count, rect, format, nullptr); }, hdc,
      relay::Text{text, count < 0 && text ? static_cast<int>(std::strlen(text))
                        : text            ? count
                                          : 0},
      count, static_cast<const RECT*>(rect), relay::Hex{format});
}

int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  return relay::entry(
      "DrawTextW", [&] { return draw_wide(hdc, text, count, rect, format, nullptr); }, hdc,
      relay::Wide{text, count}, count, static_cast<const RECT*>(rect), relay::Hex{format});
}

int WINAPI DrawTextExA(HDC hdc, LPSTR text, int count, LPRECT rect, UINT format,
                       LPDRAWTEXTPARAMS params) {
  return relay::entry(
      "DrawTextExA", [&] { return draw_ansi(hdc, text, count, rect, format, params); }, hdc,
      relay::Text{text, count < 0 && text ? static_cast<int>(std::strlen(text))
                        : text            ? count
                                          : 0},
      count, static_cast<const RECT*>(rect), relay::Hex{format}, relay::Data{params});
}

int WINAPI DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format,
                       LPDRAWTEXTPARAMS params) {
  return relay::entry(
      "DrawTextExW", [&] { return draw_wide(hdc, text, count, rect, format, params); }, hdc,
      relay::Wide{text, count}, count, static_cast<const RECT*>(rect), relay::Hex{format},
      relay::Data{params});
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
  return relay::entry(
      "GetTextMetricsA",
      [&]() -> BOOL {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return FALSE;
        if (!metrics) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        if (!gdi::text_metrics(*dc, metrics)) {
          set_last_error(ERROR_INVALID_HANDLE);  // no font to measure with
          return FALSE;
        }
        return TRUE;
      },
      hdc, relay::Data{metrics});
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics) {
  return relay::entry(
      "GetTextMetricsW",
      [&]() -> BOOL {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return FALSE;
        if (!metrics) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return FALSE;
        }
        TEXTMETRICA a;
        if (!gdi::text_metrics(*dc, &a)) {
          set_last_error(ERROR_INVALID_HANDLE);
          return FALSE;
        }
        TEXTMETRICW& w = *metrics;
        w.tmHeight = a.tmHeight;
        w.tmAscent = a.tmAscent;
        w.tmDescent = a.tmDescent;
        w.tmInternalLeading = a.tmInternalLeading;
        w.tmExternalLeading = a.tmExternalLeading;
        w.tmAveCharWidth = a.tmAveCharWidth;
        w.tmMaxCharWidth = a.tmMaxCharWidth;
        w.tmWeight = a.tmWeight;
        w.tmOverhang = a.tmOverhang;
        w.tmDigitizedAspectX = a.tmDigitizedAspectX;
        w.tmDigitizedAspectY = a.tmDigitizedAspectY;
        // The wide form counts in code points: the faces reach past the
        // code page, to the last character a wide string can name here.
        w.tmFirstChar = 0x20;
        w.tmLastChar = 0xFFFC;
        w.tmDefaultChar = 0x1F;
        w.tmBreakChar = 0x20;
        w.tmItalic = a.tmItalic;
        w.tmUnderlined = a.tmUnderlined;
        w.tmStruckOut = a.tmStruckOut;
        w.tmPitchAndFamily = a.tmPitchAndFamily;
        w.tmCharSet = a.tmCharSet;
        return TRUE;
      },
      hdc, relay::Data{metrics});
}

}  // extern "C"
