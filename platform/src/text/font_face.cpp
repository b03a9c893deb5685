// FreeType faces, sizes and glyphs.  A face file is opened once per process
// and shared by every size made from it (each size is its own FT_Size);
// glyphs are rendered in FreeType's monochrome mode, so every pixel is ink
// or not, as on a 16-colour display, and in its greyscale mode for fonts
// asked for smoothed.  Advances are the outlines' own, rounded.  When no scalable face exists at
// all, characters are drawn as hollow boxes so that text never vanishes.
#include "text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GASP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "core/code_page.h"
#include "text/font_match.h"

namespace zorvic::text {

struct Face {
  FaceFile file;
  FT_Face ft = nullptr;   // null: the built-in boxes
  bool embolden = false;  // bold asked, the face is not bold
  bool oblique = false;   // italic asked, the face is not italic
  // Vertical metrics in font units: Win32 builds the cell from the OS/2
  // "win" ascent and descent, which also bound every glyph of the face.
  long units_per_em = 1000;
  long win_ascent = 800;
  long win_descent = 200;
  long avg_char_width = 500;  // 0 when the face does not say
  // The leading Win32 puts between lines (the external leading): the line
  // gap of the horizontal header less what the "win" cell already holds
  // beyond that header's ascender and descender.  And the widest advance.
  long line_gap = 0;
  long max_advance = 0;  // 0 when the face does not say
  FaceTables tables;
};

namespace {

// Each glyph cache of one size is flushed when it would grow beyond this;
// plenty for 256 characters at any common size, bounded at huge ones.
constexpr size_t kGlyphBytesPerSize = 4u << 20;
// Sized fonts no font object refers to are kept for reuse up to this many.
constexpr size_t kSpareSizes = 64;

using RequestKey = std::tuple<std::string, bool, bool, int>;

struct State {
  FT_Library library = nullptr;
  bool library_failed = false;
  bool builtin_only = false;
  long face_opens = 0;
  long glyph_loads = 0;
  long realisations = 0;
  long face_matches = 0;
  // (lower-case name, bold, italic, pitch and family) -> face, for the
  // kFaceRequestCacheSize requests used most recently; request_order lists
  // them most recent first.  A face whose request is forgotten lives on in
  // by_file and in the sized fonts made from it.
  std::map<RequestKey, std::pair<std::shared_ptr<Face>, std::list<RequestKey>::iterator>>
      by_request;
  std::list<RequestKey> request_order;
  // (path, index, bold, italic, core face name) -> face; two names
  // resolving to one file share the FreeType face, a core face's name
  // giving a face of its own that names itself so.
  std::map<std::tuple<std::string, int, bool, bool, std::string>, std::shared_ptr<Face>> by_file;
  std::shared_ptr<Face> builtin;
  std::vector<std::shared_ptr<SizedFont>> sizes;  // oldest first
};

State& state() {
  static State* s = new State;  // never destroyed: fonts may be used during exit
  return *s;
}

// Realisation, and with it the face and size caches, the library and the
// face matching, is done under the font lock.
std::recursive_mutex& state_lock() {
  return font_lock();
}

FT_Library library() {
  State& s = state();
  if (!s.library && !s.library_failed) {
    if (FT_Init_FreeType(&s.library) != 0) {
      s.library = nullptr;
      s.library_failed = true;
    }
  }
  return s.library;
}

std::shared_ptr<Face> builtin_face() {
  State& s = state();
  if (!s.builtin) {
    s.builtin = std::make_shared<Face>();
    FaceTables& t = s.builtin->tables;
    t.family_name = "System";
    t.style_name = "Regular";
    t.full_name = "System";
    t.fixed_pitch = true;
    t.family = FF_MODERN;
  }
  return s.builtin;
}

// A name of the face's naming table: the Windows English one, else any
// Windows one, else FreeType's own; UTF-16 read as Windows-1252 where it can.
std::string face_name(FT_Face ft, FT_UShort id, const char* fallback) {
  FT_UInt count = FT_Get_Sfnt_Name_Count(ft);
  int best = -1, best_rank = 0;
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(ft, i, &name) != 0 || name.name_id != id) continue;
    int rank = 0;
    if (name.platform_id == TT_PLATFORM_MICROSOFT)
      rank = name.language_id == 0x409 ? 3 : 2;
    else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == 0)
      rank = 1;
    if (rank > best_rank) best = static_cast<int>(i), best_rank = rank;
  }
  if (best < 0) return fallback ? fallback : "";
  FT_SfntName name;
  FT_Get_Sfnt_Name(ft, static_cast<FT_UInt>(best), &name);
  std::string out;
  if (name.platform_id == TT_PLATFORM_MICROSOFT) {
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
      uint32_t unit = static_cast<uint32_t>(name.string[i] << 8 | name.string[i + 1]);
      int ansi = code_page::to_ansi(unit);
      out += static_cast<char>(ansi >= 0 ? ansi : '?');
    }
  } else {
    out.assign(reinterpret_cast<const char*>(name.string), name.string_len);
  }
  return out;
}

// The face's family as Win32 reads it: from the OS/2 family class, the
// PANOSE kind for a face that gives none, and FF_MODERN for a fixed pitch.
int family_of(const TT_OS2* os2, bool fixed) {
  if (fixed) return FF_MODERN;
  if (os2 && os2->version != 0xFFFF) {
    switch ((os2->sFamilyClass >> 8) & 0xFF) {
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 7:
        return FF_ROMAN;
      case 8:
        return FF_SWISS;
      case 10:
        return FF_SCRIPT;
      case 9:
      case 12:
        return FF_DECORATIVE;
      default:
        break;
    }
    if (os2->panose[0] == 3) return FF_SCRIPT;
    if (os2->panose[0] == 4 || os2->panose[0] == 5) return FF_DECORATIVE;
    if (os2->panose[0] == 2)
      return os2->panose[1] >= 11 && os2->panose[1] <= 13 ? FF_SWISS : FF_ROMAN;
  }
  return FF_DONTCARE;
}

void read_tables(Face& face, const TT_OS2* os2, const TT_HoriHeader* hhea) {
  FT_Face ft = face.ft;
  FaceTables& t = face.tables;
  t.outline = FT_IS_SFNT(ft) && FT_IS_SCALABLE(ft);
  t.units_per_em = face.units_per_em;
  t.win_ascent = face.win_ascent;
  t.win_descent = face.win_descent;
  t.avg_char_width = face.avg_char_width;
  t.box[0] = ft->bbox.xMin, t.box[1] = ft->bbox.yMin, t.box[2] = ft->bbox.xMax,
  t.box[3] = ft->bbox.yMax;
  t.hhea_ascender = ft->ascender, t.hhea_descender = ft->descender;
  t.hhea_line_gap = hhea ? hhea->Line_Gap : ft->height - (ft->ascender - ft->descender);
  t.typo_ascender = ft->ascender, t.typo_descender = ft->descender,
  t.typo_line_gap = t.hhea_line_gap;
  t.underline_position = ft->underline_position;
  t.underline_thickness = ft->underline_thickness;
  t.strikeout_size = t.underline_thickness;
  t.strikeout_position = face.units_per_em / 4;
  t.fixed_pitch = FT_IS_FIXED_WIDTH(ft);
  const bool has_os2 = os2 && os2->version != 0xFFFF;
  if (has_os2) {
    t.typo_ascender = os2->sTypoAscender, t.typo_descender = os2->sTypoDescender,
    t.typo_line_gap = os2->sTypoLineGap;
    if (os2->version >= 2) t.x_height = os2->sxHeight, t.cap_height = os2->sCapHeight;
    t.strikeout_size = os2->yStrikeoutSize, t.strikeout_position = os2->yStrikeoutPosition;
    t.subscript[0] = os2->ySubscriptXSize, t.subscript[1] = os2->ySubscriptYSize;
    t.subscript[2] = os2->ySubscriptXOffset, t.subscript[3] = os2->ySubscriptYOffset;
    t.superscript[0] = os2->ySuperscriptXSize, t.superscript[1] = os2->ySuperscriptYSize;
    t.superscript[2] = os2->ySuperscriptXOffset, t.superscript[3] = os2->ySuperscriptYOffset;
    // Weight classes 1..9 are the old scale of hundreds.
    int weight = os2->usWeightClass;
    if (weight > 0 && weight < 10) weight *= 100;
    t.weight_class = std::clamp(weight, 1, 1000);
    t.fs_selection = os2->fsSelection;
    t.fs_type = os2->fsType;
    t.first_char = os2->usFirstCharIndex;
    t.last_char = os2->usLastCharIndex;
    if (os2->version >= 2 && os2->usBreakChar) t.break_char = os2->usBreakChar;
    std::memcpy(t.panose, os2->panose, sizeof t.panose);
    t.unicode_ranges[0] = static_cast<uint32_t>(os2->ulUnicodeRange1);
    t.unicode_ranges[1] = static_cast<uint32_t>(os2->ulUnicodeRange2);
    t.unicode_ranges[2] = static_cast<uint32_t>(os2->ulUnicodeRange3);
    t.unicode_ranges[3] = static_cast<uint32_t>(os2->ulUnicodeRange4);
    t.code_pages[0] = static_cast<uint32_t>(os2->ulCodePageRange1);
    t.code_pages[1] = static_cast<uint32_t>(os2->ulCodePageRange2);
    if (os2->panose[3] == 9) t.fixed_pitch = true;
  } else {
    t.weight_class = (ft->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
    t.fs_selection = (ft->style_flags & FT_STYLE_FLAG_BOLD ? 0x20 : 0) |
                     (ft->style_flags & FT_STYLE_FLAG_ITALIC ? 0x01 : 0);
    if (!t.fs_selection) t.fs_selection = 0x40;
  }
  if (const TT_Postscript* post =
          static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST))) {
    t.italic_angle = static_cast<int>(std::lround(post->italicAngle / 65536.0 * 10));
    t.underline_position = post->underlinePosition;
    t.underline_thickness = post->underlineThickness;
  }
  t.family = family_of(has_os2 ? os2 : nullptr, t.fixed_pitch);
  if (t.family == FF_DONTCARE) t.family = FF_SWISS;
  t.family_name = face_name(ft, TT_NAME_ID_FONT_FAMILY, ft->family_name);
  t.style_name = face_name(ft, TT_NAME_ID_FONT_SUBFAMILY, ft->style_name);
  t.full_name = face_name(ft, TT_NAME_ID_FULL_NAME, nullptr);
  if (t.full_name.empty()) t.full_name = t.family_name + " " + t.style_name;
  t.unique_name = face_name(ft, TT_NAME_ID_UNIQUE_ID, nullptr);
  if (t.unique_name.empty()) t.unique_name = t.full_name;
}

// A face under the name of the Windows core face it stands in for: the
// same FreeType face and tables, with that name as its family and the
// start of its full name ("Liberation Sans Bold" as "Arial Bold").
std::shared_ptr<Face> named_face(const Face& own, const std::string& name) {
  auto face = std::make_shared<Face>(own);
  FaceTables& t = face->tables;
  const std::string& family = own.tables.family_name;
  if (!family.empty() && t.full_name.compare(0, family.size(), family) == 0)
    t.full_name = name + t.full_name.substr(family.size());
  else
    t.full_name =
        t.style_name.empty() || t.style_name == "Regular" ? name : name + " " + t.style_name;
  t.family_name = name;
  return face;
}

std::shared_ptr<Face> open_face(const FaceFile& file, bool bold, bool italic) {
  State& s = state();
  auto key = std::make_tuple(file.path, file.index, bold, italic, file.windows_name);
  auto it = s.by_file.find(key);
  if (it != s.by_file.end()) return it->second;
  if (!file.windows_name.empty()) {
    FaceFile own_file = file;
    own_file.windows_name.clear();
    std::shared_ptr<Face> own = open_face(own_file, bold, italic);
    if (!own) return nullptr;
    std::shared_ptr<Face> face = named_face(*own, file.windows_name);
    face->file = file;
    s.by_file.emplace(key, face);
    return face;
  }
  FT_Library lib = library();
  if (!lib) return nullptr;
  FT_Face ft = nullptr;
  ++s.face_opens;
  if (FT_New_Face(lib, file.path.c_str(), file.index, &ft) != 0 || !ft) return nullptr;
  if (!FT_IS_SCALABLE(ft)) {
    FT_Done_Face(ft);
    return nullptr;
  }
  FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
  auto face = std::make_shared<Face>();
  face->file = file;
  face->ft = ft;
  face->embolden = bold && !file.bold;
  face->oblique = italic && !file.italic;
  face->units_per_em = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    face->win_ascent = os2->usWinAscent;
    face->win_descent = os2->usWinDescent;
    face->avg_char_width = os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : 0;
  } else if (ft->ascender - ft->descender > 0) {
    face->win_ascent = ft->ascender;
    face->win_descent = -ft->descender;
    face->avg_char_width = 0;
  } else {
    face->win_ascent = face->units_per_em * 4 / 5;
    face->win_descent = face->units_per_em - face->win_ascent;
    face->avg_char_width = 0;
  }
  const TT_HoriHeader* hhea =
      static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
  if (hhea) {
    long beyond = (face->win_ascent + face->win_descent) - (hhea->Ascender - hhea->Descender);
    face->line_gap = std::max(0L, static_cast<long>(hhea->Line_Gap) - std::max(0L, beyond));
  }
  face->max_advance = ft->max_advance_width > 0 ? ft->max_advance_width : 0;
  read_tables(*face, os2, hhea);
  s.by_file.emplace(key, face);
  return face;
}

std::shared_ptr<Face> face_for(const LOGFONTA& lf) {
  State& s = state();
  if (s.builtin_only) return builtin_face();
  bool bold = lf.lfWeight >= FW_SEMIBOLD;
  bool italic = lf.lfItalic != 0;
  std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  std::string lower = name;
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  RequestKey key(std::move(lower), bold, italic, static_cast<int>(lf.lfPitchAndFamily));
  auto it = s.by_request.find(key);
  if (it != s.by_request.end()) {
    // Now the most recently used.
    s.request_order.splice(s.request_order.begin(), s.request_order, it->second.second);
    return it->second.first;
  }
  ++s.face_matches;
  FaceFile file = match_face(name.c_str(), bold, italic, lf.lfPitchAndFamily);
  std::shared_ptr<Face> face;
  if (!file.path.empty()) face = open_face(file, bold, italic);
  if (!face) face = builtin_face();
  if (s.by_request.size() >= kFaceRequestCacheSize) {
    s.by_request.erase(s.request_order.back());
    s.request_order.pop_back();
  }
  s.request_order.push_front(key);
  s.by_request.emplace(std::move(key), std::make_pair(face, s.request_order.begin()));
  return face;
}

long clamp_pixels(long long v) {
  return static_cast<long>(std::clamp<long long>(v, 1, kMaxPixelSize));
}

// x advance of 'x' (or the em/2 guess) at a trial size, for faces whose
// OS/2 table gives no average width.
long natural_avg_width26(Face& face, long em26) {
  if (face.avg_char_width > 0 || !face.ft) {
    long avg = face.avg_char_width > 0 ? face.avg_char_width : face.units_per_em / 2;
    return static_cast<long>(static_cast<long long>(avg) * em26 / face.units_per_em);
  }
  FT_Size size = nullptr;
  long result = em26 / 2;
  if (FT_New_Size(face.ft, &size) == 0) {
    FT_Activate_Size(size);
    FT_Set_Transform(face.ft, nullptr, nullptr);
    if (FT_Set_Char_Size(face.ft, em26, em26, 72, 72) == 0) {
      ++state().glyph_loads;
      FT_UInt index = FT_Get_Char_Index(face.ft, 'x');
      if (index && FT_Load_Glyph(face.ft, index, FT_LOAD_NO_HINTING) == 0)
        result = face.ft->glyph->metrics.horiAdvance;
    }
    FT_Done_Size(size);
  }
  return result > 0 ? result : 64;
}

}  // namespace

bool SizedFont::fixed_pitch() const {
  return face_->ft && FT_IS_FIXED_WIDTH(face_->ft);
}

int SizedFont::em_pixels() const {
  return static_cast<int>((em_y26_ + 32) >> 6);
}

int SizedFont::external_leading() const {
  return static_cast<int>(
      std::lround(static_cast<double>(face_->line_gap) * em_y26_ / 64.0 / face_->units_per_em));
}

int SizedFont::max_advance() {
  std::lock_guard<std::recursive_mutex> guard(font_lock());
  if (face_->max_advance > 0 && !face_->embolden) {
    return static_cast<int>(std::lround(static_cast<double>(face_->max_advance) * em_x26_ / 64.0 /
                                        face_->units_per_em));
  }
  int widest = 1;
  for (int c = 0x20; c < 0x100; ++c)
    widest = std::max(widest, advance(static_cast<unsigned char>(c)));
  return widest;
}

uint32_t unicode_of(unsigned char c) {
  // Windows-1252's five unused bytes stay as the Latin-1 control codes.
  return code_page::from_ansi(c);
}

SizedFont::SizedFont(std::shared_ptr<Face> face, long em_x26, long em_y26, int angle, int ascent,
                     int descent, int avg_width, long width_scale)
    : face_(std::move(face)),
      width_scale_(width_scale > 0 ? width_scale : 0x10000),
      em_x26_(em_x26),
      em_y26_(em_y26),
      angle_(angle),
      ascent_(ascent),
      descent_(descent),
      avg_width_(avg_width) {
  // Quarter turns are exact, so that turned text stays on whole pixels.
  switch (angle_) {
    case 0:
      cos_ = 1, sin_ = 0;
      break;
    case 900:
      cos_ = 0, sin_ = 1;
      break;
    case 1800:
      cos_ = -1, sin_ = 0;
      break;
    case 2700:
      cos_ = 0, sin_ = -1;
      break;
    default:
      cos_ = std::cos(angle_ * M_PI / 1800.0);
      sin_ = std::sin(angle_ * M_PI / 1800.0);
  }
  std::fill(std::begin(advances_), std::end(advances_), -1);
  if (face_->ft) {
    FT_Size size = nullptr;
    if (FT_New_Size(face_->ft, &size) == 0) {
      FT_Activate_Size(size);
      if (FT_Set_Char_Size(face_->ft, em_x26_, em_y26_, 72, 72) == 0) {
        size_ = size;
      } else {
        FT_Done_Size(size);
      }
    }
    square_size_ = size_;
    if (size_ && em_x26_ != em_y26_) {
      FT_Size square = nullptr;
      square_size_ = nullptr;
      if (FT_New_Size(face_->ft, &square) == 0) {
        FT_Activate_Size(square);
        if (FT_Set_Char_Size(face_->ft, em_y26_, em_y26_, 72, 72) == 0) {
          square_size_ = square;
        } else {
          FT_Done_Size(square);
        }
      }
      if (!square_size_) {
        // No square size to measure with: the built-in boxes.
        FT_Done_Size(static_cast<FT_Size>(size_));
        size_ = nullptr;
      }
    }
  }
  // Synthetic bold: about a 32nd of the em, at least one pixel, as the
  // stroke thickening Win32 does for a face without a bold variant.
  if (face_->embolden) embolden_ = static_cast<int>(std::max<long>(64, em_y26_ / 32));
}

SizedFont::~SizedFont() {
  if (square_size_ && square_size_ != size_) FT_Done_Size(static_cast<FT_Size>(square_size_));
  if (size_) FT_Done_Size(static_cast<FT_Size>(size_));
}

bool SizedFont::builtin() const {
  return !size_;
}

bool SizedFont::bold() const {
  return size_ && (face_->file.bold || embolden_ > 0);
}

const char* SizedFont::family() const {
  return size_ ? face_->file.family.c_str() : "built-in boxes";
}

const FaceTables& SizedFont::tables() const {
  return face_->tables;
}

bool SizedFont::synthetic_italic() const {
  return size_ && face_->oblique;
}

bool SizedFont::load_level(uint32_t unicode) {
  if (!size_) return false;
  FT_Face ft = face_->ft;
  FT_Activate_Size(static_cast<FT_Size>(square_size_));
  FT_Set_Transform(ft, nullptr, nullptr);
  ++state().glyph_loads;
  return FT_Load_Glyph(ft, FT_Get_Char_Index(ft, unicode),
                       FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
}

int SizedFont::advance_of(uint32_t unicode) {
  const int ansi = code_page::to_ansi(unicode);
  if (ansi >= 0) return advance(static_cast<unsigned char>(ansi));
  if (!size_) return std::max(1, avg_width_);
  return scaled_advance(FT_Get_Char_Index(face_->ft, unicode));
}

namespace {

// 26.6 pixels to whole pixels, down and up.
long floor_pixels(long v26) {
  return v26 >= 0 ? v26 / 64 : -((-v26 + 63) / 64);
}
long ceil_pixels(long v26) {
  return -floor_pixels(-v26);
}

// The glyph of a slot FreeType has just rendered in its mono mode: its
// place, size and rows packed to whole bytes.
void take_mono_bitmap(const FT_GlyphSlot slot, Glyph& g) {
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.pitch = (g.width + 7) / 8;
  g.bits.resize(static_cast<size_t>(g.pitch) * g.rows);
  for (int row = 0; row < g.rows; ++row) {
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    std::memcpy(&g.bits[static_cast<size_t>(row) * g.pitch], src, g.pitch);
  }
}

}  // namespace

int SizedFont::scaled_advance(unsigned index) const {
  // The face's advance at the square em in 26.6 pixels, rounded to whole
  // pixels, as Win32 lays out the metric-compatible faces (hinting never
  // moves an advance), widened by a synthetic bold's thickening; a font
  // narrowed or widened scales those pixels and rounds up.
  FT_Face ft = face_->ft;
  FT_Fixed units = 0;
  if (FT_Get_Advance(ft, index, FT_LOAD_NO_SCALE, &units) != 0) return 0;
  const FT_Fixed x_scale = static_cast<FT_Size>(square_size_)->metrics.x_scale;
  const long adv26 = FT_MulFix(units, x_scale) + embolden_;
  long px = std::clamp<long>((adv26 + 32) >> 6, 0, 4 * kMaxPixelSize);
  if (width_scale_ != 0x10000) px = ceil_pixels(FT_MulFix(px * 64, width_scale_));
  return static_cast<int>(std::clamp<long>(px, 0, 4 * kMaxPixelSize));
}

CharWidths SizedFont::widths_of(uint32_t unicode) {
  CharWidths w;
  const int adv = advance_of(unicode);
  if (!load_level(unicode)) {
    // The built-in boxes: a box a pixel in from either side.
    w.a = adv >= 3 ? 1 : 0;
    w.b = std::max(1, adv - 2 * w.a);
    w.c = adv - w.a - w.b;
    return w;
  }
  const FT_Glyph_Metrics& m = face_->ft->glyph->metrics;
  // The outline's ink at the square em widened to whole pixels; a blank
  // character still has one column of "ink", as Win32 counts it.  A font
  // narrowed or widened scales those whole-pixel edges and widens them to
  // whole pixels again.
  long left = floor_pixels(m.horiBearingX);
  long right = ceil_pixels(m.horiBearingX + m.width + embolden_);
  if (width_scale_ != 0x10000) {
    left = floor_pixels(FT_MulFix(left * 64, width_scale_));
    right = ceil_pixels(FT_MulFix(right * 64, width_scale_));
  }
  w.a = static_cast<int>(left);
  w.b = static_cast<int>(std::max(1L, right - left));
  if (m.width == 0) w.a = 0;
  w.c = adv - w.a - w.b;
  return w;
}

int SizedFont::advance(unsigned char c) {
  if (advances_[c] < 0) load(c, false);
  return advances_[c];
}

const Glyph& SizedFont::glyph(unsigned char c) {
  if (!glyphs_[c].ready) load(c, true);
  return glyphs_[c];
}

void SizedFont::render_box(unsigned char c, Glyph& g) {
  // The built-in face: a hollow box inside the character's advance, from
  // the baseline up to 70% of the ascent; blanks stay empty.
  int adv = advances_[c];
  g = Glyph{};
  g.ready = true;
  if (c == ' ' || c == 0xA0 || adv < 3) return;
  double x0 = 1, x1 = adv - 1, y0 = 0, y1 = std::max(2.0, ascent_ * 0.7);
  // Bounding box of the turned box (y up, relative to the pen).
  double xs[4], ys[4];
  const double cx[4] = {x0, x1, x0, x1}, cy[4] = {y0, y0, y1, y1};
  for (int i = 0; i < 4; ++i) {
    xs[i] = cx[i] * cos_ - cy[i] * sin_;
    ys[i] = cx[i] * sin_ + cy[i] * cos_;
  }
  int left = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
  int right = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
  int bottom = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
  int top = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
  g.left = left;
  g.top = top;
  g.width = right - left;
  g.rows = top - bottom;
  g.pitch = (g.width + 7) / 8;
  g.bits.assign(static_cast<size_t>(g.pitch) * g.rows, 0);
  for (int row = 0; row < g.rows; ++row) {
    for (int col = 0; col < g.width; ++col) {
      // Pixel centre back into the unturned box.
      double px = left + col + 0.5, py = top - row - 0.5;
      double u = px * cos_ + py * sin_, v = -px * sin_ + py * cos_;
      bool inside = u >= x0 && u < x1 && v >= y0 && v < y1;
      bool inner = u >= x0 + 1 && u < x1 - 1 && v >= y0 + 1 && v < y1 - 1;
      if (inside && !inner) g.bits[row * g.pitch + (col >> 3)] |= 0x80 >> (col & 7);
    }
  }
}

bool smoothed(BYTE quality) {
  return quality == ANTIALIASED_QUALITY || quality == CLEARTYPE_QUALITY ||
         quality == CLEARTYPE_NATURAL_QUALITY;
}

void SizedFont::set_transform() {
  FT_Matrix m;
  const bool narrowed = width_scale_ != 0x10000;
  bool transform = angle_ != 0 || face_->oblique || narrowed;
  if (transform) {
    // Rotation (counter-clockwise, y up) after an optional 1:5 slant, after
    // the width scale of a narrowed or widened font: its glyphs are fitted
    // to the pixel grid at the square em and then scaled sideways, as its
    // widths are measured.
    const double slant = face_->oblique ? 0.2 : 0.0;
    const double ws = width_scale_ / 65536.0;
    m.xx = static_cast<FT_Fixed>(std::lround(cos_ * ws * 65536));
    m.xy = static_cast<FT_Fixed>(std::lround((slant * cos_ - sin_) * 65536));
    m.yx = static_cast<FT_Fixed>(std::lround(sin_ * ws * 65536));
    m.yy = static_cast<FT_Fixed>(std::lround((slant * sin_ + cos_) * 65536));
  }
  FT_Set_Transform(face_->ft, transform ? &m : nullptr, nullptr);
}

bool SizedFont::smoothed_at_size() const {
  if (!size_) return false;
  // The em in whole pixels, as the table's ranges count it.
  const FT_Int gasp = FT_Get_Gasp(face_->ft, static_cast<FT_UInt>(em_pixels()));
  return gasp == FT_GASP_NO_TABLE || (gasp & FT_GASP_DO_GRAY) != 0;
}

const GreyGlyph& SizedFont::grey_glyph(unsigned char c) {
  if (!grey_) grey_.reset(new GreyGlyph[256]);
  if (!grey_[c].ready) load_grey(c);
  return grey_[c];
}

void SizedFont::load_grey(unsigned char c) {
  GreyGlyph& g = grey_[c];
  grey_bytes_ -= std::min(grey_bytes_, g.coverage.size());
  g = GreyGlyph{};
  g.ready = true;
  FT_Face ft = size_ ? face_->ft : nullptr;
  // The built-in boxes, and a face whose grid-fitting table asks for no
  // smoothing at this em (many TrueType faces keep their small and
  // middle sizes sharp): the monochrome glyph, every ink pixel full.
  if (!ft || !smoothed_at_size()) {
    const Glyph& mono = glyph(c);
    const size_t bytes = static_cast<size_t>(mono.width) * mono.rows;
    if (grey_bytes_ + bytes > kGlyphBytesPerSize) {
      for (int other = 0; other < 256; ++other) {
        if (&grey_[other] != &g) grey_[other] = GreyGlyph{};
      }
      grey_bytes_ = 0;
    }
    g.left = mono.left, g.top = mono.top, g.width = mono.width, g.rows = mono.rows;
    g.pitch = mono.width;
    g.coverage.assign(bytes, 0);
    for (int row = 0; row < g.rows; ++row) {
      for (int col = 0; col < g.width; ++col)
        if (mono.ink(col, row)) g.coverage[static_cast<size_t>(row) * g.pitch + col] = 255;
    }
    grey_bytes_ += bytes;
    return;
  }
  FT_Activate_Size(static_cast<FT_Size>(square_size_));
  FT_UInt index = FT_Get_Char_Index(ft, unicode_of(c));
  set_transform();
  ++state().glyph_loads;
  if (FT_Load_Glyph(ft, index, FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP) != 0) return;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && embolden_)
    FT_Outline_EmboldenXY(&slot->outline, embolden_, embolden_ / 2);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return;
  const size_t bytes = static_cast<size_t>(bm.width) * bm.rows;
  if (grey_bytes_ + bytes > kGlyphBytesPerSize) {
    for (int other = 0; other < 256; ++other) {
      if (&grey_[other] != &g) grey_[other] = GreyGlyph{};
    }
    grey_bytes_ = 0;
  }
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.pitch = g.width;
  g.coverage.resize(bytes);
  const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
  for (int row = 0; row < g.rows; ++row) {
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    for (int col = 0; col < g.width; ++col)
      g.coverage[static_cast<size_t>(row) * g.pitch + col] =
          static_cast<uint8_t>(levels == 255 ? src[col] : src[col] * 255 / levels);
  }
  grey_bytes_ += bytes;
}

void SizedFont::load(unsigned char c, bool render) {
  Glyph& g = glyphs_[c];
  if (!size_) {
    // Built-in boxes: the average width per character (a fixed pitch).
    if (advances_[c] < 0) advances_[c] = std::max(1, avg_width_);
    if (render) render_box(c, g);
    return;
  }
  FT_Face ft = face_->ft;
  FT_Activate_Size(static_cast<FT_Size>(square_size_));
  FT_UInt index = FT_Get_Char_Index(ft, unicode_of(c));  // 0: the face's missing-glyph shape
  set_transform();
  ++state().glyph_loads;
  // Monochrome glyphs take the face's full hinting for one-bit output: the
  // outline is fitted to whole pixels and scan-converted without coverage.
  // Smoothed glyphs (load_grey) take the default hinting instead.
  FT_Error error = FT_Load_Glyph(ft, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP);
  FT_GlyphSlot slot = ft->glyph;
  if (advances_[c] < 0) {
    // The untransformed advance: turned text keeps the widths of level text.
    advances_[c] = error ? 0 : scaled_advance(index);
  }
  if (!render) return;
  size_t old_bytes = g.bits.size();
  g = Glyph{};
  g.ready = true;
  glyph_bytes_ -= std::min(glyph_bytes_, old_bytes);
  if (error) return;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && embolden_)
    FT_Outline_EmboldenXY(&slot->outline, embolden_, embolden_ / 2);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.width == 0 || bm.rows == 0) return;
  size_t bytes = static_cast<size_t>((bm.width + 7) / 8) * bm.rows;
  if (glyph_bytes_ + bytes > kGlyphBytesPerSize) {
    // Flush every bitmap of this size but the one being made.
    for (Glyph& other : glyphs_) {
      if (&other != &g) other = Glyph{};
    }
    glyph_bytes_ = 0;
  }
  take_mono_bitmap(slot, g);
  glyph_bytes_ += bytes;
}

int SizedFont::index_advance(unsigned index) {
  if (!size_) return std::max(1, avg_width_);
  FT_Face ft = face_->ft;
  if (index >= static_cast<unsigned>(ft->num_glyphs)) return 0;
  FT_Activate_Size(static_cast<FT_Size>(size_));
  FT_Set_Transform(ft, nullptr, nullptr);
  ++state().glyph_loads;
  if (FT_Load_Glyph(ft, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return 0;
  return scaled_advance(index);
}

Glyph SizedFont::index_glyph(unsigned index) {
  Glyph g;
  g.ready = true;
  if (!size_) {
    // The built-in boxes: the box of any character but a blank.
    constexpr unsigned char kBox = 'x';
    const int saved = advances_[kBox];
    advances_[kBox] = std::max(1, avg_width_);
    render_box(kBox, g);
    advances_[kBox] = saved;
    return g;
  }
  FT_Face ft = face_->ft;
  if (index >= static_cast<unsigned>(ft->num_glyphs)) return g;
  FT_Activate_Size(static_cast<FT_Size>(square_size_));
  set_transform();
  ++state().glyph_loads;
  if (FT_Load_Glyph(ft, index, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && embolden_)
    FT_Outline_EmboldenXY(&slot->outline, embolden_, embolden_ / 2);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.width == 0 || bm.rows == 0) return g;
  take_mono_bitmap(slot, g);
  return g;
}

unsigned SizedFont::index_of(unsigned char c) const {
  return size_ ? FT_Get_Char_Index(face_->ft, unicode_of(c)) : 0;
}

bool SizedFont::render_through(unsigned index, const double m[4], bool grey) {
  FT_Face ft = face_->ft;
  if (index >= static_cast<unsigned>(ft->num_glyphs)) return false;
  FT_Activate_Size(static_cast<FT_Size>(square_size_));
  // The width scale of a narrowed font first (its glyphs are fitted at the
  // square em, as glyph() fits them), the slant of a synthetic italic,
  // then the transform.
  const double slant = face_->oblique ? 0.2 : 0.0;
  const double ws = width_scale_ / 65536.0;
  const auto fixed = [](double v) {
    return static_cast<FT_Fixed>(std::lround(std::clamp(v, -32767.0, 32767.0) * 65536));
  };
  FT_Matrix matrix;
  matrix.xx = fixed(m[0] * ws);
  matrix.xy = fixed(m[0] * slant + m[1]);
  matrix.yx = fixed(m[2] * ws);
  matrix.yy = fixed(m[2] * slant + m[3]);
  FT_Set_Transform(ft, &matrix, nullptr);
  ++state().glyph_loads;
  const FT_Int32 load = grey ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  const FT_Error error = FT_Load_Glyph(ft, index, load | FT_LOAD_NO_BITMAP);
  FT_Set_Transform(ft, nullptr, nullptr);
  if (error) return false;
  FT_GlyphSlot slot = ft->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && embolden_)
    FT_Outline_EmboldenXY(&slot->outline, embolden_, embolden_ / 2);
  if (FT_Render_Glyph(slot, grey ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
  const FT_Bitmap& bm = slot->bitmap;
  const unsigned char mode = grey ? FT_PIXEL_MODE_GRAY : FT_PIXEL_MODE_MONO;
  return bm.pixel_mode == mode && bm.width > 0 && bm.rows > 0;
}

Glyph SizedFont::transformed_glyph(unsigned index, const double m[4]) {
  Glyph g;
  g.ready = true;
  if (!size_) {
    // The built-in boxes: the level box.
    const double saved_cos = cos_, saved_sin = sin_;
    cos_ = 1, sin_ = 0;
    g = index_glyph(0);
    cos_ = saved_cos, sin_ = saved_sin;
    return g;
  }
  if (!render_through(index, m, false)) return g;
  take_mono_bitmap(face_->ft->glyph, g);
  return g;
}

GreyGlyph SizedFont::transformed_grey_glyph(unsigned index, const double m[4]) {
  GreyGlyph g;
  g.ready = true;
  // The built-in boxes and sizes the face keeps sharp: the 1-bit glyph at
  // full coverage, as grey_glyph() gives them.
  if (!size_ || !smoothed_at_size()) {
    const Glyph mono = transformed_glyph(index, m);
    g.left = mono.left, g.top = mono.top, g.width = mono.width, g.rows = mono.rows;
    g.pitch = mono.width;
    g.coverage.assign(static_cast<size_t>(mono.width) * mono.rows, 0);
    for (int row = 0; row < g.rows; ++row) {
      for (int col = 0; col < g.width; ++col)
        if (mono.ink(col, row)) g.coverage[static_cast<size_t>(row) * g.pitch + col] = 255;
    }
    return g;
  }
  if (!render_through(index, m, true)) return g;
  const FT_GlyphSlot slot = face_->ft->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.pitch = g.width;
  g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
  const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
  for (int row = 0; row < g.rows; ++row) {
    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
    for (int col = 0; col < g.width; ++col)
      g.coverage[static_cast<size_t>(row) * g.pitch + col] =
          static_cast<uint8_t>(levels == 255 ? src[col] : src[col] * 255 / levels);
  }
  return g;
}

std::shared_ptr<SizedFont> realise(const LOGFONTA& lf) {
  std::lock_guard<std::recursive_mutex> guard(state_lock());
  State& s = state();
  ++s.realisations;
  std::shared_ptr<Face> face = face_for(lf);
  const double upem = static_cast<double>(face->units_per_em);
  const double cell_units = static_cast<double>(face->win_ascent + face->win_descent);

  // Heights as Win32 reads them: negative is the em (character height),
  // positive the cell (ascent + descent), zero a 16-pixel cell.  A cell
  // height becomes the whole-pixel em nearest to it, so the cell may come
  // out a pixel off the height asked for.  The ascent and the descent are
  // each the face's "win" extent at that em, rounded.
  long long h = lf.lfHeight;
  double em_y;
  if (h < 0) {
    em_y = static_cast<double>(clamp_pixels(-h));
  } else {
    const long long cell = clamp_pixels(h == 0 ? 16 : h);
    em_y = static_cast<double>(clamp_pixels(std::llround(cell * upem / cell_units)));
  }
  long em_y26 = std::lround(em_y * 64);
  const int ascent = static_cast<int>(std::lround(em_y * face->win_ascent / upem));
  const int descent = static_cast<int>(std::lround(em_y * face->win_descent / upem));

  // The width is the average character width: scale the face sideways so
  // that its own average becomes that many pixels.
  long long w = lf.lfWidth < 0 ? -static_cast<long long>(lf.lfWidth) : lf.lfWidth;
  long em_x26 = em_y26;
  long width_scale = 0x10000;
  int avg_width;
  if (w == 0) {
    long natural = natural_avg_width26(*face, em_y26);
    avg_width = static_cast<int>(std::max(1L, (natural + 32) >> 6));
  } else {
    // The em width in whole pixels: the em height scaled by the width asked
    // for over the face's own average at that height (rounded first).
    long long wanted = clamp_pixels(w);
    long natural = std::max(1L, (natural_avg_width26(*face, em_y26) + 32) >> 6);
    double em_x = std::round(em_y * static_cast<double>(wanted) / natural);
    em_x26 = std::lround(std::clamp(em_x, 1.0, static_cast<double>(kMaxPixelSize)) * 64);
    avg_width = static_cast<int>(wanted);
    width_scale = FT_DivFix(static_cast<FT_Long>(wanted), natural);
  }

  // Win32 turns both the baseline and the glyphs by the escapement when the
  // two agree; the orientation is not used separately here.
  int angle = static_cast<int>(((static_cast<long long>(lf.lfEscapement) % 3600) + 3600) % 3600);

  for (auto& sized : s.sizes) {
    if (sized->face_ptr() == face.get() && sized->em_x26() == em_x26 && sized->em_y26() == em_y26 &&
        sized->angle() == angle && sized->ascent() == ascent && sized->descent() == descent &&
        sized->avg_width() == avg_width && sized->width_scale() == width_scale)
      return sized;
  }
  auto sized = std::make_shared<SizedFont>(face, em_x26, em_y26, angle, ascent, descent, avg_width,
                                           width_scale);
  // Keep the newest; drop the oldest spares no font object uses.
  size_t spares = 0;
  for (auto& sz : s.sizes) spares += sz.use_count() == 1;
  for (auto it = s.sizes.begin(); spares >= kSpareSizes && it != s.sizes.end();) {
    if (it->use_count() == 1) {
      it = s.sizes.erase(it);
      --spares;
    } else {
      ++it;
    }
  }
  s.sizes.push_back(sized);
  return sized;
}

Counters counters() {
  std::lock_guard<std::recursive_mutex> guard(state_lock());
  State& s = state();
  return Counters{fontconfig_queries(), s.face_opens,   s.glyph_loads,
                  s.realisations,       s.face_matches, static_cast<long>(s.by_request.size())};
}

void set_builtin_only(bool on) {
  std::lock_guard<std::recursive_mutex> guard(state_lock());
  state().builtin_only = on;
}

std::recursive_mutex& font_lock() {
  static auto* m = new std::recursive_mutex;  // never destroyed, as the state
  return *m;
}

}  // namespace zorvic::text
