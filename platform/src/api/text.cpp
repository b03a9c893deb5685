// Entry points of the text services: font creation (CreateFontA,
// CreateFontIndirectA), text output (TextOutA, TextOutW) and text extents
// (GetTextExtentPoint32A, GetTextExtentPoint32W).
#include <cstring>
#include <string>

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

}  // namespace

extern "C" {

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

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                         DWORD out_precision, DWORD clip_precision, DWORD quality,
                         DWORD pitch_and_family, LPCSTR face_name) {
  return relay::entry(
      "CreateFontA",
      [&] {
        LOGFONTA lf{};
        lf.lfHeight = height;
        lf.lfWidth = width;
        lf.lfEscapement = escapement;
        lf.lfOrientation = orientation;
        lf.lfWeight = weight;
        // The byte fields keep the low byte, as Win32 stores them.
        lf.lfItalic = static_cast<BYTE>(italic);
        lf.lfUnderline = static_cast<BYTE>(underline);
        lf.lfStrikeOut = static_cast<BYTE>(strike_out);
        lf.lfCharSet = static_cast<BYTE>(char_set);
        lf.lfOutPrecision = static_cast<BYTE>(out_precision);
        lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
        lf.lfQuality = static_cast<BYTE>(quality);
        lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
        if (face_name) std::memcpy(lf.lfFaceName, face_name, strnlen(face_name, LF_FACESIZE - 1));
        return text::create_font(lf);
      },
      height, width, escapement, orientation, weight, italic, underline, strike_out, char_set,
      out_precision, clip_precision, quality, pitch_and_family, face_name);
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
        if (length > 0) {
          gdi::SurfaceUse use(*dc);
          gdi::draw_text(*dc, x, y, text, length);
        }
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
        if (!gdi::text_extent(*dc, text, length, size)) {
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
        if (length > 0) {
          std::string cells = drawable(text, length);
          gdi::SurfaceUse use(*dc);
          gdi::draw_text(*dc, x, y, cells.data(), static_cast<int>(cells.size()));
        }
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
        if (!gdi::text_extent(*dc, cells.data(), static_cast<int>(cells.size()), size)) {
          set_last_error(ERROR_INVALID_HANDLE);  // no font to measure with
          return FALSE;
        }
        return TRUE;
      },
      hdc, relay::Wide{text, length}, length, relay::Out<SIZE>{size});
}

}  // extern "C"
