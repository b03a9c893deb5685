// The Win32 text functions: font creation, text output and text extents.
// Text is laid out in the default alignment (TA_TOP | TA_LEFT): (x, y) is
// the top-left corner of the first character cell, the baseline lies
// `ascent` below it, and a turned font turns the whole cell about (x, y).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "core/last_error.h"
#include "gdi/dc.h"
#include "text/font_object.h"
#include "text/stock.h"
#include "windows.h"
#include "zorvic/trace.h"

namespace zorvic::text {

// Makes the object complete before handles::add publishes it: the request is copied, its name
// terminated and the sized font attached, so nobody can look up a half-built font. The table takes
// ownership, and the caller holds only the handle.
HFONT create_font(const LOGFONTA& font, const char* stock_name) {
  auto object = std::make_unique<FontObject>();
  object->logfont = font;
  // A caller's name may fill the whole array with no NUL; ending the stored copy here bounds later
  // reads of it as a C string.
  object->logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
  // Has to happen before the handle exists, because font_of returns `sized` as it finds it and
  // never realises a font itself.
  object->sized = realise(object->logfont);
  return static_cast<HFONT>(handles::add(Kind::font, std::move(object), stock_name));
}

namespace {

// Falls back to the system font when the context's handle names no live font. The pointer is
// borrowed from the font object and must not outlive it; callers have to handle null.
SizedFont* font_of(const gdi::DeviceContext& dc) {
  auto* font = handles::get_as<FontObject>(dc.font, Kind::font);
  if (!font) font = handles::get_as<FontObject>(stock_font(SYSTEM_FONT), Kind::font);
  return font ? font->sized.get() : nullptr;
}

// Right and bottom edges are exclusive, so equal or inverted edges both count as empty: {5, 0, 5,
// 10} holds no pixel.
bool empty(const RECT& r) {
  return r.right <= r.left || r.bottom <= r.top;
}

// Fills the character cells (advance x cell height, turned with the text)
// with the background colour.
void fill_cells(Surface& surface, const RECT& clip, const SizedFont& font, long long x, long long y,
                long long width, uint32_t color) {
  // y grows downwards, so a positive angle turns the text anticlockwise. With c = 0 and s = 1, a
  // run 30 wide and 10 high at (100, 100) covers x 100 to 110 and y 70 to 100.
  const double c = font.cos_a(), s = font.sin_a();
  const double h = font.height();
  // Corners: the text-space point (u, v) (u along the baseline, v down the
  // cell) lies at (x + u cos + v sin, y - u sin + v cos).
  const double us[4] = {0, static_cast<double>(width), 0, static_cast<double>(width)};
  const double vs[4] = {0, 0, h, h};
  double min_x = 1e300, max_x = -1e300, min_y = 1e300, max_y = -1e300;
  for (int i = 0; i < 4; ++i) {
    double px = x + us[i] * c + vs[i] * s, py = y - us[i] * s + vs[i] * c;
    min_x = std::min(min_x, px), max_x = std::max(max_x, px);
    min_y = std::min(min_y, py), max_y = std::max(max_y, py);
  }
  // The turned box is widened outwards to whole pixels, then cut to the clip. The cut is what
  // keeps the row and column indexes below inside the surface, so the clip must already lie within
  // it.
  long long left = std::max<long long>(clip.left, static_cast<long long>(std::floor(min_x)));
  long long right = std::min<long long>(clip.right, static_cast<long long>(std::ceil(max_x)));
  long long top = std::max<long long>(clip.top, static_cast<long long>(std::floor(min_y)));
  long long bottom = std::min<long long>(clip.bottom, static_cast<long long>(std::ceil(max_y)));
  if (left >= right || top >= bottom) return;
  // Angles count in tenths of a degree, so multiples of 900 are quarter turns; there the bounding
  // box equals the cell and the per-pixel test can be skipped.
  const bool square = font.angle() % 900 == 0;  // the box is the cell itself
  for (long long py = top; py < bottom; ++py) {
    uint32_t* row = surface.row(static_cast<int>(py));
    for (long long px = left; px < right; ++px) {
      if (!square) {
        // Pixel centre back into text space.
        double dx = px + 0.5 - x, dy = py + 0.5 - y;
        // The inverse of the corner mapping. With c = 0.8 and s = 0.6, the offset (10, -5) gives u
        // = 8 + 3 = 11 and v = 6 - 4 = 2.
        double u = dx * c - dy * s, v = dx * s + dy * c;
        if (u < 0 || u >= width || v < 0 || v >= h) continue;
      }
      row[px] = color;
    }
  }
}

// (ox, oy) is the pen position on the baseline; g.top counts rows above it. The loops run only
// over the part of the mask inside the clip: with oy = 20, g.top = 12 and clip.top = 10, the mask
// starts at y = 8 and drawing begins at its row 2.
void draw_glyph(Surface& surface, const RECT& clip, const Glyph& g, long long ox, long long oy,
                uint32_t color) {
  long long gx = ox + g.left, gy = oy - g.top;
  long long c0 = std::max<long long>(0, clip.left - gx);
  long long c1 = std::min<long long>(g.width, clip.right - gx);
  long long r0 = std::max<long long>(0, clip.top - gy);
  long long r1 = std::min<long long>(g.rows, clip.bottom - gy);
  for (long long r = r0; r < r1; ++r) {
    uint32_t* row = surface.row(static_cast<int>(gy + r));
    for (long long col = c0; col < c1; ++col) {
      // A mask pixel is either ink or not: ink replaces the destination outright, and the rest
      // keeps what was there.
      if (g.ink(static_cast<int>(col), static_cast<int>(r))) row[gx + col] = color;
    }
  }
}

long long total_advance(SizedFont& font, const char* text, int length) {
  long long sum = 0;
  // The cast keeps bytes from 0x80 up from turning into negative character codes where char is
  // signed.
  for (int i = 0; i < length; ++i) sum += font.advance(static_cast<unsigned char>(text[i]));
  return sum;
}

BOOL text_out(HDC hdc, int x, int y, const char* text, int length) {
  gdi::DeviceContext* dc = gdi::get_dc(hdc);
  if (!dc) {
    set_last_error(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (length < 0 || (length > 0 && !text)) {
    set_last_error(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Tested after the parameter check, which lets a null text through when the length is 0.
  if (length == 0) return TRUE;
  SizedFont* font = font_of(*dc);
  Surface* surface = dc->surface;
  // Having nothing to draw on still counts as success, as does an empty clip below.
  if (!font || !surface || !surface->pixels) return TRUE;
  RECT clip = gdi::drawable_rect(*dc);
  if (empty(clip)) return TRUE;

  const uint32_t fg = gdi::resolve_color(*dc, dc->text_color);
  // The background of the whole run goes down before any glyph; filling cell by cell would erase
  // the parts of a glyph that overhang into its neighbour's cell.
  if (dc->bk_mode != TRANSPARENT) {
    const uint32_t bg = gdi::resolve_color(*dc, dc->bk_color);
    fill_cells(*surface, clip, *font, x, y, total_advance(*font, text, length), bg);
  }

  const double c = font->cos_a(), s = font->sin_a();
  // For a height of 16 and an average width of 7 this is 2 * 23 + 2 = 48 pixels on every side.
  const long long reach = 2LL * (font->height() + font->avg_width()) + 2;  // glyph overhang bound
  long long u = 0;  // pen position along the baseline
  for (int i = 0; i < length; ++i) {
    unsigned char ch = static_cast<unsigned char>(text[i]);
    int advance = font->advance(ch);
    // The same mapping as in fill_cells, taken at v = ascent. Unturned text at (10, 20) with an
    // ascent of 13 has its baseline at y = 33.
    double fx = x + u * c + font->ascent() * s;
    double fy = y - u * s + font->ascent() * c;
    // The pen moves before the clip test, so a skipped character still takes up its width.
    u += advance;
    // Skip characters far outside the clip without rasterising them.
    if (fx + reach + advance < clip.left || fx - reach - advance > clip.right ||
        fy + reach + advance < clip.top || fy - reach - advance > clip.bottom)
      continue;
    // Each position is rounded from the exact integer pen sum, so rounding errors do not build up
    // along a turned line.
    draw_glyph(*surface, clip, font->glyph(ch), std::llround(fx), std::llround(fy), fg);
  }
  surface->touch();
  return TRUE;
}

}  // namespace

// Null means either that the handle names no context or that no font could be found for it; the
// two cases look alike to the caller.
SizedFont* selected_font(HDC hdc) {
  gdi::DeviceContext* dc = gdi::get_dc(hdc);
  return dc ? font_of(*dc) : nullptr;
}

}  // namespace zorvic::text

using namespace zorvic;

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) {
  HFONT result = nullptr;
  if (!font) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else {
    result = text::create_font(*font);
    if (!result) set_last_error(ERROR_NOT_ENOUGH_QUOTA);
  }
  if (trace::active()) {
    std::string lf = "null";
    // The length is bounded because this is the program's own record, whose name may lack a NUL;
    // create_font terminates only its copy.
    if (font) {
      lf = "{" + std::to_string(font->lfHeight) + ", " + std::to_string(font->lfWidth) + ", " +
           std::to_string(font->lfEscapement) + ", " + std::to_string(font->lfOrientation) + ", " +
           std::to_string(font->lfWeight) + ", " + std::to_string(font->lfItalic) + ", " +
           std::to_string(font->lfUnderline) + ", " + std::to_string(font->lfStrikeOut) + ", " +
           std::to_string(font->lfCharSet) + ", " + std::to_string(font->lfOutPrecision) + ", " +
           std::to_string(font->lfClipPrecision) + ", " + std::to_string(font->lfQuality) + ", " +
           std::to_string(font->lfPitchAndFamily) + ", \"" +
           std::string(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE)) + "\"}";
    }
    trace::Call("CreateFontIndirectA").raw(lf).ret_handle(result);
  }
  return result;
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                         DWORD out_precision, DWORD clip_precision, DWORD quality,
                         DWORD pitch_and_family, LPCSTR face_name) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // The byte fields keep the low byte, as Win32 stores them.
  lf.lfItalic = static_cast<BYTE>(italic);
  // A flag of 256 is therefore stored as 0 and reads as off.
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strike_out);
  lf.lfCharSet = static_cast<BYTE>(char_set);
  lf.lfOutPrecision = static_cast<BYTE>(out_precision);
  lf.lfClipPrecision = static_cast<BYTE>(clip_precision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitch_and_family);
  // Copies at most LF_FACESIZE - 1 bytes, cutting longer names; the zeroed record supplies the
  // NUL. A null name leaves the field empty, which asks for the default face.
  if (face_name) std::memcpy(lf.lfFaceName, face_name, strnlen(face_name, LF_FACESIZE - 1));
  HFONT result = text::create_font(lf);
  if (!result) set_last_error(ERROR_NOT_ENOUGH_QUOTA);
  // Records the arguments as passed, before their narrowing to bytes.
  if (trace::active())
    trace::Call("CreateFontA")
        .num(height)
        .num(width)
        .num(escapement)
        .num(orientation)
        .num(weight)
        .unum(italic)
        .unum(underline)
        .unum(strike_out)
        .unum(char_set)
        .unum(out_precision)
        .unum(clip_precision)
        .unum(quality)
        .unum(pitch_and_family)
        .text(face_name)
        .ret_handle(result);
  return result;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  BOOL result = text::text_out(hdc, x, y, text, length);
  // A rejected call is traced too, so a negative length is raised to 0 for the text argument while
  // the number shows it unchanged.
  if (trace::active())
    trace::Call("TextOutA")
        .handle(hdc)
        .num(x)
        .num(y)
        .text(text, std::max(length, 0))
        .num(length)
        .ret_num(result);
  return result;
}

// Measures along the baseline and ignores the font's angle. An empty string gives a width of 0 but
// still the full cell height.
BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  BOOL result = FALSE;
  text::SizedFont* font = text::selected_font(hdc);
  if (!font) {
    set_last_error(ERROR_INVALID_HANDLE);
  } else if (length < 0 || !size || (length > 0 && !text)) {
    set_last_error(ERROR_INVALID_PARAMETER);
  } else {
    long long width = 0;
    for (int i = 0; i < length; ++i) width += font->advance(static_cast<unsigned char>(text[i]));
    // The sum is kept in 64 bits and capped here, so a huge run reports INT_MAX instead of
    // wrapping to a negative width.
    size->cx = static_cast<LONG>(std::min<long long>(width, INT_MAX));
    size->cy = font->height();
    result = TRUE;
  }
  if (trace::active()) {
    // The values are read only on success, since a failed call leaves the program's SIZE
    // unwritten.
    std::string out = !size ? "null"
                      : result
                          ? "{" + std::to_string(size->cx) + "," + std::to_string(size->cy) + "}"
                          : "&size";
    trace::Call("GetTextExtentPoint32A")
        .handle(hdc)
        .text(text, std::max(length, 0))
        .num(length)
        .raw(out)
        .ret_num(result);
  }
  return result;
}

}  // extern "C"
