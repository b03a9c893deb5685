// Entry points of fonts and their metrics: font creation from CreateFont's
// fields and from a LOGFONTW (CreateFontA/W, CreateFontIndirectW), the
// metrics of a context's font (GetTextMetricsA/W, GetOutlineTextMetricsA,
// GetTextFaceA/W), character
// widths (GetCharWidth32A/W, GetCharABCWidthsA/W), fitting extents
// (GetTextExtentExPointA/W) and the enumeration of installed faces
// (EnumFontFamiliesExA/W, EnumFontsA).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/last_error.h"
#include "core/relay.h"
#include "gdi/dc.h"
#include "gdi/text_draw.h"
#include "gdi/text_metrics.h"
#include "text/font_enum.h"
#include "text/font_metrics.h"
#include "text/font_object.h"
#include "windows.h"

using namespace zorvic;

namespace {

// A wide request as the ANSI one the font objects keep: the same fields,
// the face name in the code page (a character outside it becomes '?').
LOGFONTA narrow_request(const LOGFONTW& w) {
  // Zeroing the whole record keeps the face name terminated: the loop below writes at most
  // LF_FACESIZE - 1 characters and adds no NUL of its own.
  LOGFONTA a{};
  // The two forms share the layout of every field before the face name, so one block copy takes
  // them all. It has to stop at lfFaceName, whose elements differ in size between the forms.
  std::memcpy(&a, &w, offsetof(LOGFONTW, lfFaceName));
  // The count stops at the first NUL or at 31 characters, so a name that fills its array without a
  // NUL is still read within bounds.
  size_t length = 0;
  while (length < LF_FACESIZE - 1 && w.lfFaceName[length]) ++length;
  for (size_t i = 0; i < length; ++i) {
    // One wide unit gives one byte, and a negative result from to_ansi marks a unit the code page
    // lacks. The test has to come before the cast to char, which would turn the negative value
    // into some ordinary character.
    const int ansi = code_page::to_ansi(w.lfFaceName[i]);
    a.lfFaceName[i] = static_cast<char>(ansi >= 0 ? ansi : '?');
  }
  return a;
}

// GetTextFace's copy: up to count - 1 characters and a NUL, the number
// copied returned; with no buffer, the length the name needs with its NUL.
template <typename Char>
int copy_face(const std::basic_string<Char>& name, int count, Char* out) {
  const int length = static_cast<int>(name.size());
  // This comes before the test of count, so a size query succeeds whatever count holds. For
  // "Arial" it gives 6, the NUL included, whereas a full copy returns 5.
  if (!out) return length + 1;
  if (count <= 0) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // One place is kept for the NUL. With "Arial" and a count of 4, n is min(5, 3) = 3: the buffer
  // gets "Ari" and a NUL, and 3 is returned. A count of 1 stores just the NUL and returns 0.
  const int n = std::min(length, count - 1);
  std::copy(name.begin(), name.begin() + n, out);
  out[n] = 0;
  return n;
}

// GetTextMetricsA/W's common checks and record.
bool wide_metrics(HDC hdc, const void* out, TEXTMETRICW* metrics) {
  gdi::DeviceContext* dc = gdi::checked_dc(hdc);
  if (!dc) return false;
  // `out` is the caller's pointer and is tested but not written through; the results go to
  // `metrics`. GetTextMetricsW passes one pointer as both, so this test has to precede
  // font_metrics.
  if (!out) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!gdi::font_metrics(*dc, metrics)) {
    set_last_error(ERROR_INVALID_HANDLE);  // no font to measure with
    return false;
  }
  // The conversion to logical units is done here, once, so both forms report the same figures and
  // neither caller has to convert again.
  gdi::metrics_to_logical(*dc, metrics);
  return true;
}

// Shared body of GetTextExtentExPointA/W: the character type picks, at compile time, how the text
// becomes the byte cells that text_extent_ex measures. A null text is accepted with a length of 0,
// while `size` is required even then. `fit` and `dx` are passed on without a check here.
template <typename Char>
BOOL extent_ex(HDC hdc, const Char* text, int length, int max_extent, LPINT fit, LPINT dx,
               LPSIZE size) {
  gdi::DeviceContext* dc = gdi::checked_dc(hdc);
  if (!dc) return FALSE;
  if (length < 0 || !size || (length > 0 && !text)) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string cells;
  if constexpr (sizeof(Char) == 1) {
    // Past the checks above a null text implies a length of 0, so the substitute empty literal
    // just keeps a null pointer out of assign.
    cells.assign(text ? reinterpret_cast<const char*>(text) : "", text ? length : 0);
  } else {
    if (length > 0) cells = gdi::cells_of_wide(text, length);
  }
  if (!gdi::text_extent_ex(*dc, cells.data(), static_cast<int>(cells.size()), max_extent, fit, dx,
                           size)) {
    set_last_error(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

// The context of a width query over first .. last (at most 0xFF for the
// ANSI forms) into `widths`; null, with the error set, when either is bad.
gdi::DeviceContext* width_query(HDC hdc, UINT first, UINT last, const void* widths, bool ansi) {
  // A bad handle skips the tests below and comes back as null, so callers need a single null check
  // for both kinds of failure. Rejecting first > last also means that last - first, which the
  // callers use as their loop bound, cannot wrap below zero.
  gdi::DeviceContext* dc = gdi::checked_dc(hdc);
  if (dc && (!widths || first > last || (ansi && last > 0xFF))) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return dc;
}

// `widths` must hold last - first + 1 entries, entry i belonging to character first + i: a query
// for 65 to 67 fills widths[0] to widths[2].
BOOL char_widths(HDC hdc, UINT first, UINT last, LPINT widths, bool ansi) {
  gdi::DeviceContext* dc = width_query(hdc, first, last, widths, ansi);
  if (!dc) return FALSE;
  if (!gdi::char_advances(*dc, first, last, ansi, widths)) {
    set_last_error(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The mapping test sits in the loop condition, so an identity mapping leaves the advances as
  // measured and the body does not run. The bound is inclusive because `last` itself is part of
  // the range.
  for (UINT i = 0; !dc->mapping.identity && i <= last - first; ++i)
    widths[i] = gdi::length_to_logical_x(*dc, widths[i]);
  return TRUE;
}

// Same course as char_widths, with three figures per character. The failure differs: a font
// without these widths is reported as a bad parameter, not as a bad handle.
BOOL abc_widths(HDC hdc, UINT first, UINT last, LPABC widths, bool ansi) {
  gdi::DeviceContext* dc = width_query(hdc, first, last, widths, ansi);
  if (!dc) return FALSE;
  // Only TrueType faces have these widths.
  if (!gdi::char_abc_widths(*dc, first, last, ansi, widths)) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (UINT i = 0; !dc->mapping.identity && i <= last - first; ++i) {
    // A and C are signed, since a glyph may reach outside its cell on either side, and they go
    // through the conversion with their sign.
    widths[i].abcA = gdi::length_to_logical_x(*dc, widths[i].abcA);
    // abcB is unsigned in the ABC record, while the conversion takes and returns a signed length,
    // hence the cast on the way in and again on the way out.
    widths[i].abcB =
        static_cast<UINT>(gdi::length_to_logical_x(*dc, static_cast<int>(widths[i].abcB)));
    widths[i].abcC = gdi::length_to_logical_x(*dc, widths[i].abcC);
  }
  return TRUE;
}

// An enumeration's callbacks, in order, until one returns 0; the last value
// returned (1 when there was no callback).
template <typename Callback>
int run_enumeration(HDC hdc, const std::string& family, int charset, bool have_proc,
                    Callback call) {
  // The context is used for nothing but this check: the entries come from the family and the
  // character set alone, not from the font selected in the context.
  if (!gdi::checked_dc(hdc)) return 0;
  // The callers wrap the application's callback in a lambda, which cannot be compared with null,
  // so they pass the result of that test separately. It has to be made before the first entry is
  // delivered.
  if (!have_proc) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The entries are held in a local list for the whole run, so references and pointers to them
  // stay valid through every callback.
  std::vector<text::EnumEntry> entries = text::enumerate_fonts(family, charset);
  int result = 1;
  for (const text::EnumEntry& entry : entries) {
    // Each return value replaces the one before. Two entries answered with 5 and then 7 give 7; an
    // answer of 0 to the first gives 0, and the second is not delivered.
    result = call(entry);
    if (result == 0) break;
  }
  return result;
}

// Runs the enumeration for an ANSI callback, narrowing each entry just before its delivery. Both
// records live on the stack of one call, so the pointers handed to the callback are good only
// until it returns.
int enumerate_ansi(HDC hdc, const std::string& family, int charset, FONTENUMPROCA proc,
                   LPARAM param) {
  return run_enumeration(hdc, family, charset, proc != nullptr, [&](const text::EnumEntry& e) {
    ENUMLOGFONTEXA lf;
    NEWTEXTMETRICEXA tm;
    text::narrow_entry(e, &lf, &tm);
    // The callback's type names the short records, but each pointer addresses the start of an
    // extended one, so a callback may cast it back to ENUMLOGFONTEXA or NEWTEXTMETRICEXA for the
    // remaining fields.
    return proc(&lf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&tm), e.type, param);
  });
}

// Reads at most LF_FACESIZE - 1 bytes, so it accepts both a LOGFONT's array without a NUL and a
// longer string from the caller, which is cut to 31 bytes. Null gives an empty name.
std::string face_of(const char* name) {
  return name ? std::string(name, strnlen(name, LF_FACESIZE - 1)) : std::string();
}

}  // namespace

namespace {

// CreateFont's fields as a LOGFONTA or LOGFONTW, the face name left empty;
// the byte fields keep the low byte, as Win32 stores them.
template <typename LogFont>
LogFont font_request(int height, int width, int escapement, int orientation, int weight,
                     DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                     DWORD out_precision, DWORD clip_precision, DWORD quality,
                     DWORD pitch_and_family) {
  // The zeroed face name matters to both callers: they copy at most 31 characters into it and rely
  // on the rest being NUL.
  LogFont lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // The narrowing drops the high bits, so a flag passed as 0x100 is stored as 0 while 0x101 is
  // stored as 1.
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out);
  lf.lfCharSet = static_cast<BYTE>(char_set);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  return lf;
}

}  // namespace

extern "C" {

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font) {
  return relay::entry(
      "CreateFontIndirectW",
      [&]() -> HFONT {
        // The test must come first, because narrow_request takes a reference and the argument is
        // dereferenced to make it.
        if (!font) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return nullptr;
        }
        return text::create_font(narrow_request(*font));  // past the quota: null, error set
      },
      relay::Data{font});
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                         DWORD out_precision, DWORD clip_precision, DWORD quality,
                         DWORD pitch_and_family, LPCSTR face_name) {
  return relay::entry(
      "CreateFontA",
      [&] {
        LOGFONTA lf = font_request<LOGFONTA>(height, width, escapement, orientation, weight, italic,
                                             underline, strike_out, char_set, out_precision,
                                             clip_precision, quality, pitch_and_family);
        // strnlen bounds both the read and the write: a name of 40 characters keeps its first 31,
        // and the last byte of the zeroed array remains the NUL. A null name leaves the array
        // empty.
        if (face_name) std::memcpy(lf.lfFaceName, face_name, strnlen(face_name, LF_FACESIZE - 1));
        return text::create_font(lf);
      },
      height, width, escapement, orientation, weight, italic, underline, strike_out, char_set,
      out_precision, clip_precision, quality, pitch_and_family, face_name);
}

HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                         DWORD out_precision, DWORD clip_precision, DWORD quality,
                         DWORD pitch_and_family, LPCWSTR face_name) {
  return relay::entry(
      "CreateFontW",
      [&] {
        LOGFONTW lf = font_request<LOGFONTW>(height, width, escapement, orientation, weight, italic,
                                             underline, strike_out, char_set, out_precision,
                                             clip_precision, quality, pitch_and_family);
        // The null test is part of the loop condition, so a null name copies nothing. The copy
        // ends at the NUL or after 31 units, leaving the zeroed last unit as terminator.
        for (int i = 0; face_name && i < LF_FACESIZE - 1 && face_name[i]; ++i)
          lf.lfFaceName[i] = face_name[i];
        // The request is built wide and then narrowed, so the name follows the same character
        // conversion as in CreateFontIndirectW.
        return text::create_font(narrow_request(lf));
      },
      height, width, escapement, orientation, weight, italic, underline, strike_out, char_set,
      out_precision, clip_precision, quality, pitch_and_family, relay::Wide{face_name});
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
  return relay::entry(
      "GetTextMetricsA",
      [&]() -> BOOL {
        // The metrics are taken in a local wide record and narrowed at the end, so on failure the
        // caller's record is left untouched.
        TEXTMETRICW wide;
        if (!wide_metrics(hdc, metrics, &wide)) return FALSE;
        text::narrow_metrics(wide, metrics);
        return TRUE;
      },
      hdc, relay::Data{metrics});
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics) {
  return relay::entry(
      "GetTextMetricsW", [&]() -> BOOL { return wide_metrics(hdc, metrics, metrics); }, hdc,
      relay::Data{metrics});
}

UINT WINAPI GetOutlineTextMetricsA(HDC hdc, UINT size, LPOUTLINETEXTMETRICA metrics) {
  return relay::entry(
      "GetOutlineTextMetricsA",
      [&]() -> UINT {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return 0;
        // The string serves as a byte buffer for the OUTLINETEXTMETRICA and the names that follow
        // it, so its size is the full size a caller needs.
        std::string bytes;
        if (!gdi::outline_metrics(*dc, &bytes)) {
          set_last_error(ERROR_INVALID_PARAMETER);  // not an outline face
          return 0;
        }
        // With no buffer the required size is returned and `size` is ignored, so this has to come
        // before the check of `size`. A caller can ask first, allocate, and call again.
        if (!metrics) return static_cast<UINT>(bytes.size());
        if (size < sizeof(OUTLINETEXTMETRICA)) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        // A buffer short of the names gets the record and what names fit.
        const size_t n = std::min<size_t>(size, bytes.size());
        // The smaller size bounds the copy on both sides: a larger buffer is not filled past the
        // data, and a smaller one is not overrun. The bytes copied, not the bytes needed, are
        // returned.
        std::memcpy(metrics, bytes.data(), n);
        return static_cast<UINT>(n);
      },
      hdc, size, relay::Data{metrics});
}

int WINAPI GetTextFaceA(HDC hdc, int count, LPSTR face_name) {
  return relay::entry(
      "GetTextFaceA",
      [&]() -> int {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return 0;
        std::string name;
        if (!gdi::font_face_name(*dc, &name)) {
          set_last_error(ERROR_INVALID_HANDLE);
          return 0;
        }
        return copy_face(name, count, face_name);
      },
      hdc, count, relay::Data{face_name});
}

int WINAPI GetTextFaceW(HDC hdc, int count, LPWSTR face_name) {
  return relay::entry(
      "GetTextFaceW",
      [&]() -> int {
        gdi::DeviceContext* dc = gdi::checked_dc(hdc);
        if (!dc) return 0;
        std::string name;
        if (!gdi::font_face_name(*dc, &name)) {
          set_last_error(ERROR_INVALID_HANDLE);
          return 0;
        }
        // Widening comes before copy_face so that `count`, the cut and the returned length are all
        // in wide characters rather than code page bytes.
        std::wstring wide = code_page::wide_from_ansi(name.data(), name.size());
        return copy_face(wide, count, face_name);
      },
      hdc, count, relay::Data{face_name});
}

BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR text, int length, int max_extent, LPINT fit,
                                  LPINT dx, LPSIZE size) {
  return relay::entry(
      "GetTextExtentExPointA",
      [&] { return extent_ex(hdc, text, length, max_extent, fit, dx, size); }, hdc,
      relay::Text{text, text && length > 0 ? length : 0}, length, max_extent, relay::Data{fit},
      relay::Data{dx}, relay::Out<SIZE>{size});
}

BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR text, int length, int max_extent, LPINT fit,
                                  LPINT dx, LPSIZE size) {
  return relay::entry(
      "GetTextExtentExPointW",
      [&] { return extent_ex(hdc, text, length, max_extent, fit, dx, size); }, hdc,
      relay::Wide{text, text && length > 0 ? length : 0}, length, max_extent, relay::Data{fit},
      relay::Data{dx}, relay::Out<SIZE>{size});
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
  return relay::entry(
      "GetCharWidth32A", [&] { return char_widths(hdc, first, last, widths, true); }, hdc, first,
      last, relay::Data{widths});
}

BOOL WINAPI GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths) {
  return relay::entry(
      "GetCharWidth32W", [&] { return char_widths(hdc, first, last, widths, false); }, hdc, first,
      last, relay::Data{widths});
}

BOOL WINAPI GetCharABCWidthsA(HDC hdc, UINT first, UINT last, LPABC widths) {
  return relay::entry(
      "GetCharABCWidthsA", [&] { return abc_widths(hdc, first, last, widths, true); }, hdc, first,
      last, relay::Data{widths});
}

BOOL WINAPI GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC widths) {
  return relay::entry(
      "GetCharABCWidthsW", [&] { return abc_widths(hdc, first, last, widths, false); }, hdc, first,
      last, relay::Data{widths});
}

int WINAPI EnumFontFamiliesExA(HDC hdc, LPLOGFONTA font, FONTENUMPROCA proc, LPARAM param,
                               DWORD flags) {
  return relay::entry(
      "EnumFontFamiliesExA",
      [&]() -> int {
        // This test runs before the handle is looked at, since the name and character set are read
        // from the record first. The handle and the callback are checked later, in
        // run_enumeration.
        if (!font) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        return enumerate_ansi(hdc, face_of(font->lfFaceName), font->lfCharSet, proc, param);
      },
      hdc, relay::Data{font}, relay::Opaque{reinterpret_cast<LONG_PTR>(proc)}, relay::Opaque{param},
      flags);
}

int WINAPI EnumFontFamiliesExW(HDC hdc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM param,
                               DWORD flags) {
  return relay::entry(
      "EnumFontFamiliesExW",
      [&]() -> int {
        if (!font) {
          set_last_error(ERROR_INVALID_PARAMETER);
          return 0;
        }
        // The list is searched by a code page name, so the wide name goes through the same
        // narrowing as at font creation, and a font is asked for and looked up under the same
        // spelling.
        LOGFONTA request = narrow_request(*font);
        return run_enumeration(hdc, face_of(request.lfFaceName), font->lfCharSet, proc != nullptr,
                               [&](const text::EnumEntry& e) {
                                 // The entries are kept in wide form, so this callback gets
                                 // pointers straight into the list, with no conversion per entry
                                 // as in enumerate_ansi.
                                 return proc(&e.logfont.elfLogFont,
                                             reinterpret_cast<const TEXTMETRICW*>(&e.metrics),
                                             e.type, param);
                               });
      },
      hdc, relay::Data{font}, relay::Opaque{reinterpret_cast<LONG_PTR>(proc)}, relay::Opaque{param},
      flags);
}

// There is no LOGFONT to take a character set from, so DEFAULT_CHARSET stands in for it. A null
// face name is accepted here and reaches the enumeration as an empty one.
int WINAPI EnumFontsA(HDC hdc, LPCSTR face_name, FONTENUMPROCA proc, LPARAM param) {
  return relay::entry(
      "EnumFontsA",
      [&] { return enumerate_ansi(hdc, face_of(face_name), DEFAULT_CHARSET, proc, param); }, hdc,
      face_name, relay::Opaque{reinterpret_cast<LONG_PTR>(proc)}, relay::Opaque{param});
}

}  // extern "C"
