// Metrics records from the face's tables, scaled to the realised size and
// rounded as Win32 rounds them: vertical sizes by the em height, horizontal
// ones by the em width (which differs when the request set a width).
#include "text/font_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace zorvic::text {
namespace {

// A length in font units at the em size `em26` (26.6 pixels), rounded to
// the nearest pixel.
long scaled(long units, long em26, long units_per_em) {
  return std::lround(static_cast<double>(units) * em26 / 64.0 / units_per_em);
}

}  // namespace

std::string face_name(SizedFont& font) {
  std::lock_guard<std::recursive_mutex> guard(font_lock());
  return font.tables().family_name;
}

void text_metrics(SizedFont& font, const LOGFONTA& lf, TEXTMETRICW* tm) {
  std::lock_guard<std::recursive_mutex> guard(font_lock());
  const FaceTables& t = font.tables();
  *tm = TEXTMETRICW{};
  tm->tmHeight = font.height();
  tm->tmAscent = font.ascent();
  tm->tmDescent = font.descent();
  // The cell less the em: what a negative height asks for (the character
  // height) is the cell height less the internal leading.
  tm->tmInternalLeading = std::max(0, font.height() - font.em_pixels());
  tm->tmExternalLeading = font.external_leading();
  tm->tmAveCharWidth = font.avg_width();
  // The widest character is the width of the face's bounding box; a font
  // narrowed or widened by a set width scales that by the average widths.
  long box = t.box[2] - t.box[0];
  if (t.outline && box > 0) {
    long widest = std::max(1L, scaled(box, font.em_y26(), t.units_per_em));
    const long natural = scaled(t.avg_char_width, font.em_y26(), t.units_per_em);
    if (lf.lfWidth != 0 && natural > 0)
      widest = std::max(1L, std::lround(static_cast<double>(widest) * font.avg_width() / natural));
    tm->tmMaxCharWidth = static_cast<LONG>(widest);
  } else {
    tm->tmMaxCharWidth = font.max_advance();
  }
  // The weight asked for; the face's own when the request leaves it open.
  LONG weight = lf.lfWeight;
  if (weight <= 0) weight = font.bold() ? FW_BOLD : FW_NORMAL;
  tm->tmWeight = std::min<LONG>(weight, 1000);
  tm->tmOverhang = 0;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  // The characters the face covers, a default character just before the
  // first, and the face's own word-break character (the space).
  const unsigned first = std::clamp(t.first_char, 0x20u, 0xFFFFu);
  tm->tmFirstChar = static_cast<WCHAR>(first);
  tm->tmLastChar = static_cast<WCHAR>(std::max(first, std::min(t.last_char, 0xFFFFu)));
  tm->tmDefaultChar = static_cast<WCHAR>(first - 1);
  tm->tmBreakChar = static_cast<WCHAR>(std::min(t.break_char, 0xFFFFu));
  tm->tmItalic = lf.lfItalic ? 0xFF : 0;
  tm->tmUnderlined = lf.lfUnderline ? 0xFF : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 0xFF : 0;
  // TMPF_FIXED_PITCH set means a variable pitch.
  BYTE pitch = t.fixed_pitch ? 0 : TMPF_FIXED_PITCH;
  if (t.outline) pitch |= TMPF_TRUETYPE | TMPF_VECTOR;
  tm->tmPitchAndFamily = static_cast<BYTE>((t.family & 0xF0) | pitch);
  tm->tmCharSet = lf.lfCharSet == OEM_CHARSET ? OEM_CHARSET : ANSI_CHARSET;
}

void narrow_metrics(const TEXTMETRICW& w, TEXTMETRICA* a) {
  a->tmHeight = w.tmHeight;
  a->tmAscent = w.tmAscent;
  a->tmDescent = w.tmDescent;
  a->tmInternalLeading = w.tmInternalLeading;
  a->tmExternalLeading = w.tmExternalLeading;
  a->tmAveCharWidth = w.tmAveCharWidth;
  a->tmMaxCharWidth = w.tmMaxCharWidth;
  a->tmWeight = w.tmWeight;
  a->tmOverhang = w.tmOverhang;
  a->tmDigitizedAspectX = w.tmDigitizedAspectX;
  a->tmDigitizedAspectY = w.tmDigitizedAspectY;
  const unsigned first = w.tmFirstChar >= 2 ? w.tmFirstChar - 2u : 0u;
  a->tmFirstChar = static_cast<BYTE>(std::min(first, 0xFDu));
  a->tmLastChar = 0xFF;
  a->tmDefaultChar = static_cast<BYTE>(a->tmFirstChar + 1);
  a->tmBreakChar = static_cast<BYTE>(std::min<unsigned>(w.tmBreakChar, 0xFF));
  a->tmItalic = w.tmItalic;
  a->tmUnderlined = w.tmUnderlined;
  a->tmStruckOut = w.tmStruckOut;
  a->tmPitchAndFamily = w.tmPitchAndFamily;
  a->tmCharSet = w.tmCharSet;
}

bool outline_metrics(SizedFont& font, const LOGFONTA& lf, OUTLINETEXTMETRICA* otm,
                     std::string* names) {
  std::lock_guard<std::recursive_mutex> guard(font_lock());
  const FaceTables& t = font.tables();
  if (!t.outline) return false;
  *otm = OUTLINETEXTMETRICA{};
  TEXTMETRICW wide;
  text_metrics(font, lf, &wide);
  narrow_metrics(wide, &otm->otmTextMetrics);
  const long upem = t.units_per_em;
  const long ey = font.em_y26(), ex = font.em_x26();
  auto y = [&](long units) { return static_cast<int>(scaled(units, ey, upem)); };
  auto x = [&](long units) { return static_cast<int>(scaled(units, ex, upem)); };
  std::memcpy(&otm->otmPanoseNumber, t.panose, sizeof t.panose);
  otm->otmfsSelection = t.fs_selection;
  otm->otmfsType = t.fs_type;
  otm->otmsCharSlopeRise = 1;
  otm->otmsCharSlopeRun = 0;
  otm->otmItalicAngle = t.italic_angle;
  otm->otmEMSquare = static_cast<UINT>(upem);
  otm->otmAscent = y(t.typo_ascender);
  otm->otmDescent = y(t.typo_descender);
  otm->otmLineGap = static_cast<UINT>(std::max(0, y(t.typo_line_gap)));
  otm->otmsCapEmHeight = static_cast<UINT>(std::max(0, y(t.cap_height)));
  otm->otmsXHeight = static_cast<UINT>(std::max(0, y(t.x_height)));
  otm->otmrcFontBox = RECT{x(t.box[0]), y(t.box[3]), x(t.box[2]), y(t.box[1])};
  otm->otmMacAscent = y(t.hhea_ascender);
  otm->otmMacDescent = y(t.hhea_descender);
  otm->otmMacLineGap = static_cast<UINT>(std::max(0, y(t.hhea_line_gap)));
  otm->otmusMinimumPPEM = 0;
  otm->otmptSubscriptSize = POINT{x(t.subscript[0]), y(t.subscript[1])};
  otm->otmptSubscriptOffset = POINT{x(t.subscript[2]), y(t.subscript[3])};
  otm->otmptSuperscriptSize = POINT{x(t.superscript[0]), y(t.superscript[1])};
  otm->otmptSuperscriptOffset = POINT{x(t.superscript[2]), y(t.superscript[3])};
  otm->otmsStrikeoutSize = static_cast<UINT>(std::max(1, y(t.strikeout_size)));
  otm->otmsStrikeoutPosition = y(t.strikeout_position);
  otm->otmsUnderscoreSize = std::max(1, y(t.underline_thickness));
  otm->otmsUnderscorePosition = y(t.underline_position);
  // The names follow the record: family, face (the family and style as
  // one name), style and the full name that tells this face from every
  // other (the naming table's unique identifier), each NUL-terminated; the
  // pointers hold their offsets.
  names->clear();
  const std::string* parts[4] = {&t.family_name, &t.full_name, &t.style_name, &t.unique_name};
  PSTR* slots[4] = {&otm->otmpFamilyName, &otm->otmpFaceName, &otm->otmpStyleName,
                    &otm->otmpFullName};
  for (int i = 0; i < 4; ++i) {
    *slots[i] = reinterpret_cast<PSTR>(sizeof(OUTLINETEXTMETRICA) + names->size());
    names->append(*parts[i]);
    names->push_back('\0');
  }
  otm->otmSize = static_cast<UINT>(sizeof(OUTLINETEXTMETRICA) + names->size());
  return true;
}

}  // namespace zorvic::text
