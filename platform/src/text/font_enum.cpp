// Font enumeration: the installed faces, each with its metrics at about a
// 32-pixel em, listed for every character set the face's code page ranges
// cover, as Win32 lists them.
#include "text/font_enum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "core/code_page.h"
#include "text/font_face.h"
#include "text/font_match.h"
#include "text/font_metrics.h"

namespace zorvic::text {
namespace {

// OS/2 code page range bits, the character set each stands for and the
// script name Win32 gives it.
struct Script {
  // Index into the first 32-bit code page word, tested as 1u << bit, so it must stay within 0 to
  // 31.
  int bit;
  BYTE charset;
  const char* name;
};
// Order matters: when neither family nor character set is named, the first row a face covers is
// the only one listed for it.
const Script kScripts[] = {
    {0, ANSI_CHARSET, "Western"},          {1, EASTEUROPE_CHARSET, "Central European"},
    {2, RUSSIAN_CHARSET, "Cyrillic"},      {3, GREEK_CHARSET, "Greek"},
    {4, TURKISH_CHARSET, "Turkish"},       {5, HEBREW_CHARSET, "Hebrew"},
    {6, ARABIC_CHARSET, "Arabic"},         {7, BALTIC_CHARSET, "Baltic"},
    {8, VIETNAMESE_CHARSET, "Vietnamese"}, {16, THAI_CHARSET, "Thai"},
    {17, SHIFTJIS_CHARSET, "Japanese"},    {18, GB2312_CHARSET, "CHINESE_GB2312"},
    {19, HANGUL_CHARSET, "Hangul"},        {20, CHINESEBIG5_CHARSET, "CHINESE_BIG5"},
    {31, SYMBOL_CHARSET, "Symbol"},
};

// `size` counts WCHARs, terminator included, and must be at least 1; longer text is cut to size -
// 1 characters.
void widen(const std::string& from, WCHAR* to, size_t size) {
  std::wstring wide = code_page::wide_from_ansi(from.data(), from.size());
  size_t n = std::min(wide.size(), size - 1);
  for (size_t i = 0; i < n; ++i) to[i] = static_cast<WCHAR>(wide[i]);
  to[n] = 0;
}

// Stops at N as well as at a zero, so a source filling its whole array is not read past its end.
// `size` must be at least 1 to leave room for the terminator.
template <size_t N>
void narrow(const WCHAR (&from)[N], BYTE* to, size_t size) {
  size_t i = 0;
  for (; i + 1 < size && i < N && from[i]; ++i) {
    int ansi = code_page::to_ansi(from[i]);
    to[i] = static_cast<BYTE>(ansi >= 0 ? ansi : '?');
  }
  to[i] = 0;
}

}  // namespace

// Realises each face to reach its tables, computes one set of metrics for it, then emits an entry
// per covered script that passes the `charset` filter. The lock is held throughout.
std::vector<EnumEntry> enumerate_fonts(const std::string& family, int charset) {
  std::lock_guard<std::recursive_mutex> guard(font_lock());
  std::vector<EnumEntry> entries;
  std::vector<FaceFile> faces = installed_faces(family);
  std::string last_family;
  for (const FaceFile& face : faces) {
    if (family.empty()) {
      // Compares neighbours only, so a family is listed once only if its faces are adjacent in
      // `faces`.
      if (!last_family.empty() && face.family == last_family) continue;
      last_family = face.family;
    }
    LOGFONTA request{};
    request.lfHeight = -32;
    request.lfWeight = face.bold ? FW_BOLD : FW_NORMAL;
    request.lfItalic = face.italic;
    // The zeroed request supplies the terminator when the name fills all LF_FACESIZE - 1 bytes.
    std::strncpy(request.lfFaceName, face.family.c_str(), LF_FACESIZE - 1);
    std::shared_ptr<SizedFont> sized = realise(request);
    const FaceTables& t = sized->tables();
    if (!t.outline) continue;
    TEXTMETRICW tm;
    text_metrics(*sized, request, &tm);
    // The sizes are those of the cell nearest a 32-pixel em, scaled from
    // the face's units without rounding the em.
    const double cell_units = static_cast<double>(t.win_ascent + t.win_descent);
    // For example, ascent 1854, descent 434 and 2048 units per em give 2288 * 32 / 2048 = 35.75,
    // so a cell of 36; at that scale the ascent is 29, the descent 7, the em 32 and the internal
    // leading 4.
    const long cell = std::max(1L, std::lround(cell_units * 32 / t.units_per_em));
    const double scale = cell / cell_units;
    auto px = [&](long units) { return static_cast<LONG>(std::lround(units * scale)); };
    tm.tmHeight = cell;
    tm.tmAscent = px(t.win_ascent);
    // Taken as the remainder, so ascent and descent add up to the height whatever the rounding.
    tm.tmDescent = cell - tm.tmAscent;
    tm.tmInternalLeading = cell - px(t.units_per_em);
    // The line gap counts only beyond what the win cell already adds over the hhea height: a gap
    // of 67 with a win cell 100 units taller gives 0.
    tm.tmExternalLeading = std::max<LONG>(
        0, px(t.hhea_line_gap -
              std::max(0L, t.win_ascent + t.win_descent - (t.hhea_ascender - t.hhea_descender))));
    tm.tmAveCharWidth = std::max<LONG>(1, px(t.avg_char_width));
    tm.tmMaxCharWidth = std::max<LONG>(1, px(t.box[2] - t.box[0]));
    uint32_t pages = t.code_pages[0];
    if (!pages) pages = 1;  // a face that says nothing covers the Western page
    for (const Script& script : kScripts) {
      if (!(pages & (1u << script.bit))) continue;
      // DEFAULT_CHARSET as the argument lets every script through.
      if (charset != DEFAULT_CHARSET && script.charset != charset) continue;
      EnumEntry e{};
      LOGFONTW& lf = e.logfont.elfLogFont;
      lf.lfHeight = tm.tmHeight;
      lf.lfWidth = tm.tmAveCharWidth;
      lf.lfWeight = tm.tmWeight;
      lf.lfItalic = tm.tmItalic;
      lf.lfCharSet = script.charset;
      lf.lfOutPrecision = 3;   // OUT_STROKE_PRECIS
      lf.lfClipPrecision = 2;  // CLIP_STROKE_PRECIS
      lf.lfQuality = 1;        // DRAFT_QUALITY
      // Here FIXED_PITCH and VARIABLE_PITCH are distinct values, whereas the low bit of
      // tmPitchAndFamily is set for variable pitch, so that byte cannot be copied across.
      lf.lfPitchAndFamily =
          static_cast<BYTE>((t.family & 0xF0) | (t.fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH));
      widen(face.family, lf.lfFaceName, LF_FACESIZE);
      widen(t.full_name, e.logfont.elfFullName, LF_FULLFACESIZE);
      widen(t.style_name, e.logfont.elfStyle, LF_FACESIZE);
      widen(script.name, e.logfont.elfScript, LF_FACESIZE);
      NEWTEXTMETRICW& n = e.metrics.ntmTm;
      std::memcpy(&n, &tm, sizeof tm);
      // Must follow the copy, which would otherwise put back the one character set tm holds for
      // all scripts.
      n.tmCharSet = script.charset;
      n.ntmFlags = (face.italic ? NTM_ITALIC : 0) | (face.bold ? NTM_BOLD : 0);
      if (!n.ntmFlags) n.ntmFlags = NTM_REGULAR;
      n.ntmSizeEM = static_cast<UINT>(t.units_per_em);
      n.ntmCellHeight = static_cast<UINT>(t.win_ascent + t.win_descent);
      n.ntmAvgWidth = static_cast<UINT>(t.avg_char_width);  // in font units, as ntmSizeEM
      for (int i = 0; i < 4; ++i) e.metrics.ntmFontSig.fsUsb[i] = t.unicode_ranges[i];
      // The face's own bits, so a face listed as Western for want of any still reports 0 here.
      e.metrics.ntmFontSig.fsCsb[0] = t.code_pages[0];
      e.metrics.ntmFontSig.fsCsb[1] = t.code_pages[1];
      e.type = TRUETYPE_FONTTYPE;
      entries.push_back(e);
      if (family.empty() && charset == DEFAULT_CHARSET) break;
    }
  }
  return entries;
}

void narrow_entry(const EnumEntry& e, ENUMLOGFONTEXA* a, NEWTEXTMETRICEXA* m) {
  *a = ENUMLOGFONTEXA{};
  const LOGFONTW& w = e.logfont.elfLogFont;
  // Both LOGFONT forms share their layout up to the face name, so the numeric fields move as one
  // block.
  std::memcpy(&a->elfLogFont, &w, offsetof(LOGFONTW, lfFaceName));
  narrow(w.lfFaceName, reinterpret_cast<BYTE*>(a->elfLogFont.lfFaceName), LF_FACESIZE);
  narrow(e.logfont.elfFullName, a->elfFullName, LF_FULLFACESIZE);
  narrow(e.logfont.elfStyle, a->elfStyle, LF_FACESIZE);
  narrow(e.logfont.elfScript, a->elfScript, LF_FACESIZE);
  *m = NEWTEXTMETRICEXA{};
  TEXTMETRICW tw;
  std::memcpy(&tw, &e.metrics.ntmTm, sizeof tw);
  TEXTMETRICA ta;
  narrow_metrics(tw, &ta);
  std::memcpy(&m->ntmTm, &ta, sizeof ta);
  // Set one by one because the character fields before them are narrower in the ANSI form, which
  // shifts their offsets.
  m->ntmTm.ntmFlags = e.metrics.ntmTm.ntmFlags;
  m->ntmTm.ntmSizeEM = e.metrics.ntmTm.ntmSizeEM;
  m->ntmTm.ntmCellHeight = e.metrics.ntmTm.ntmCellHeight;
  m->ntmTm.ntmAvgWidth = e.metrics.ntmTm.ntmAvgWidth;
  m->ntmFontSig = e.metrics.ntmFontSig;
}

}  // namespace zorvic::text
