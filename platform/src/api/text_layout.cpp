// Entry points of formatted text: DrawTextA/W, DrawTextExA/W and
// GrayStringA/W (the font metrics are in text_fonts.cpp).  The wide forms draw the same
// Windows-1252 cells as TextOutW.  With DT_MODIFYSTRING and an ellipsis
// flag the string becomes the line an ellipsis shortened, as Win32 writes
// it even through DrawText's constant string.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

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
// never arrives here.  Returns the height; `*processed` the cells laid out
// and `*shown`, when given, the line an ellipsis shortened (see TextLayout).
int formatted(HDC hdc, const char* cells, int length, RECT* rect, UINT format,
              DRAWTEXTPARAMS* params, int* processed, std::vector<int>* shown) {
  gdi::DeviceContext* dc = gdi::checked_dc(hdc);
  if (!dc) return 0;
  gdi::TextLayout layout;
  if (!rect || !layout_of(format, params, &layout)) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  layout.processed = processed;
  layout.shown = shown;
  gdi::SurfaceUse use(*dc);
  // The rectangle, the margins, DT_CALCRECT's rectangle and the height are
  // logical units: under a mapping the driver lays the text out in them.
  return gdi::draw_formatted_text(*dc, cells, length, rect, layout);
}

// Whether the string is to become the text drawn: DT_MODIFYSTRING with an
// ellipsis, into a string the caller may change.
bool modifies(UINT format, bool writable) {
  return writable && (format & DT_MODIFYSTRING) &&
         (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS));
}

// The shortened line written over the string, zero-terminated, in no more
// than its length and four characters more, as Win32 lets it grow.  `put`
// writes one character (by its place in the string, -1 for a dot) at a
// position and returns the units it took, or 0 when there was no room.
template <typename Put>
void write_shown(const std::vector<int>& shown, size_t room, Put put) {
  size_t at = 0;
  for (int from : shown) {
    const size_t units = put(at, from, room);
    if (!units) break;
    at += units;
  }
  put(at, -2, room);  // the terminator
}

int draw_ansi(HDC hdc, const char* text, int count, RECT* rect, UINT format, DRAWTEXTPARAMS* params,
              char* writable = nullptr) {
  if (count == 0) return 0;
  // No text at all is laid out as an empty string, as Win32 does.
  int length = !text ? 0 : count < 0 ? static_cast<int>(std::strlen(text)) : count;
  int processed = 0;
  std::vector<int> shown;
  const bool modify = modifies(format, writable && length > 0);
  int height =
      formatted(hdc, text, length, rect, format, params, &processed, modify ? &shown : nullptr);
  if (params && height) params->uiLengthDrawn = static_cast<UINT>(processed);
  if (!shown.empty()) {
    const std::string original(text, static_cast<size_t>(length));
    write_shown(shown, static_cast<size_t>(length) + 4, [&](size_t at, int from, size_t room) {
      if (at >= room) return size_t{0};
      writable[at] = from == -2 ? '\0' : from < 0 ? '.' : original[static_cast<size_t>(from)];
      return size_t{1};
    });
  }
  return height;
}

int draw_wide(HDC hdc, const wchar_t* text, int count, RECT* rect, UINT format,
              DRAWTEXTPARAMS* params, wchar_t* writable = nullptr) {
  if (count == 0) return 0;
  int length = !text ? 0 : count < 0 ? static_cast<int>(std::wcslen(text)) : count;
  std::string cells = length > 0 ? gdi::cells_of_wide(text, length) : std::string();
  // Where each cell's character begins in the string's units, and ends.
  std::vector<size_t> unit_of;
  for (size_t i = 0; i < static_cast<size_t>(length);) {
    unit_of.push_back(i);
    code_page::next_wide(text, static_cast<size_t>(length), &i);
  }
  unit_of.push_back(static_cast<size_t>(length));
  int processed = 0;
  std::vector<int> shown;
  const bool modify = modifies(format, writable && length > 0);
  int height = formatted(hdc, cells.data(), static_cast<int>(cells.size()), rect, format, params,
                         &processed, modify ? &shown : nullptr);
  if (params && height) {
    // Back from cells to the string's units: a surrogate pair is one cell.
    params->uiLengthDrawn = static_cast<UINT>(
        unit_of[std::min<size_t>(static_cast<size_t>(processed), unit_of.size() - 1)]);
  }
  if (!shown.empty()) {
    const std::wstring original(text, static_cast<size_t>(length));
    write_shown(shown, static_cast<size_t>(length) + 4, [&](size_t at, int from, size_t room) {
      if (from < 0) {
        if (at >= room) return size_t{0};
        writable[at] = from == -2 ? L'\0' : L'.';
        return size_t{1};
      }
      const size_t begin = unit_of[static_cast<size_t>(from)];
      const size_t units = unit_of[static_cast<size_t>(from) + 1] - begin;
      if (at + units > room) return size_t{0};
      for (size_t k = 0; k < units; ++k) writable[at + k] = original[begin + k];
      return units;
    });
  }
  return height;
}

}  // namespace

extern "C" {

int WINAPI DrawTextA(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  return relay::entry(
      "DrawTextA",
      [&] { return draw_ansi(hdc, text, count, rect, format, nullptr, const_cast<char*>(text)); },
      hdc,
      relay::Text{text, count < 0 && text ? static_cast<int>(std::strlen(text))
                        : text            ? count
                                          : 0},
      count, static_cast<const RECT*>(rect), relay::Hex{format});
}

int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
  return relay::entry(
      "DrawTextW",
      [&] {
        return draw_wide(hdc, text, count, rect, format, nullptr, const_cast<wchar_t*>(text));
      },
      hdc, relay::Wide{text, count}, count, static_cast<const RECT*>(rect), relay::Hex{format});
}

int WINAPI DrawTextExA(HDC hdc, LPSTR text, int count, LPRECT rect, UINT format,
                       LPDRAWTEXTPARAMS params) {
  return relay::entry(
      "DrawTextExA", [&] { return draw_ansi(hdc, text, count, rect, format, params, text); }, hdc,
      relay::Text{text, count < 0 && text ? static_cast<int>(std::strlen(text))
                        : text            ? count
                                          : 0},
      count, static_cast<const RECT*>(rect), relay::Hex{format}, relay::Data{params});
}

int WINAPI DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format,
                       LPDRAWTEXTPARAMS params) {
  return relay::entry(
      "DrawTextExW", [&] { return draw_wide(hdc, text, count, rect, format, params, text); }, hdc,
      relay::Wide{text, count}, count, static_cast<const RECT*>(rect), relay::Hex{format},
      relay::Data{params});
}

BOOL WINAPI GrayStringA(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x,
                        int y, int width, int height) {
  return relay::entry(
      "GrayStringA",
      [&]() -> BOOL {
        if (!gdi::checked_dc(hdc)) return FALSE;
        // Without an output function the data is the string; a count of 0
        // is its length, and so is a size of 0 its extent.
        const char* text = reinterpret_cast<const char*>(data);
        if (count == 0 && text) count = static_cast<int>(std::strlen(text));
        const int cells = text && count > 0 ? count : 0;
        return gdi::gray_string(hdc, brush, output, data, count, text, cells, x, y, width, height);
      },
      hdc, brush, relay::Opaque{reinterpret_cast<LONG_PTR>(output)}, relay::Opaque{data}, count, x,
      y, width, height);
}

BOOL WINAPI GrayStringW(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x,
                        int y, int width, int height) {
  return relay::entry(
      "GrayStringW",
      [&]() -> BOOL {
        if (!gdi::checked_dc(hdc)) return FALSE;
        const wchar_t* text = reinterpret_cast<const wchar_t*>(data);
        if (count == 0 && text) count = static_cast<int>(std::wcslen(text));
        const std::string cells =
            text && count > 0 ? gdi::cells_of_wide(text, count) : std::string();
        return gdi::gray_string(hdc, brush, output, data, count, text ? cells.data() : nullptr,
                                static_cast<int>(cells.size()), x, y, width, height);
      },
      hdc, brush, relay::Opaque{reinterpret_cast<LONG_PTR>(output)}, relay::Opaque{data}, count, x,
      y, width, height);
}

}  // extern "C"
