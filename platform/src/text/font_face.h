// Realised fonts: a LOGFONTA turned into a FreeType face at a pixel size and
// angle, with its cell metrics and caches of its glyphs: monochrome bitmaps,
// and 8-bit coverage for fonts asked for smoothed (lfQuality).
// Faces, sizes and glyphs are shared process-wide, so that drawing text in
// unchanged settings does no font work at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "windows.h"

namespace zorvic::text {

// Largest em size, in pixels, either way.  Larger requests are clamped so
// that a huge height cannot make FreeType allocate huge bitmaps.
constexpr int kMaxPixelSize = 2048;

// One glyph as a 1-bit-per-pixel bitmap (most significant bit first), placed
// relative to the pen position on the baseline: its top-left pixel is at
// (pen_x + left, pen_y - top) in device coordinates (y down).  Already
// turned by the font's angle.
struct Glyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  int pitch = 0;  // bytes per row
  std::vector<uint8_t> bits;
  bool ready = false;

  bool ink(int col, int row) const { return bits[row * pitch + (col >> 3)] & (0x80 >> (col & 7)); }
};

// One glyph as 8-bit coverage, one byte a pixel (0 no ink .. 255 all
// ink), placed as Glyph is: its top-left pixel at (pen_x + left,
// pen_y - top).  The smoothed form of a font whose request asks for it
// (smoothed() below); already turned by the font's angle.
struct GreyGlyph {
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  int pitch = 0;  // bytes per row
  std::vector<uint8_t> coverage;
  bool ready = false;

  uint8_t at(int col, int row) const { return coverage[row * pitch + col]; }
};

// Whether a request's lfQuality asks for smoothed glyphs: ANTIALIASED_QUALITY,
// CLEARTYPE_QUALITY and CLEARTYPE_NATURAL_QUALITY do (drawn as greyscale
// coverage); DEFAULT, DRAFT, PROOF and NONANTIALIASED_QUALITY draw every
// pixel as ink or none.
bool smoothed(BYTE quality);

struct Face;  // a loaded face file (or the built-in boxes), see font_face.cpp

// What a face's own tables say, in font units, for the metrics records
// (TEXTMETRIC, OUTLINETEXTMETRIC, the enumeration's).  The built-in boxes
// give made-up values of the same kind, with `outline` false.
struct FaceTables {
  bool outline = false;  // a scalable TrueType or OpenType face
  long units_per_em = 1000;
  long avg_char_width = 500;                        // OS/2 xAvgCharWidth, 0 when not given
  long win_ascent = 800, win_descent = 200;         // OS/2 usWinAscent, usWinDescent
  long typo_ascender = 800, typo_descender = -200;  // OS/2 sTypoAscender, sTypoDescender
  long typo_line_gap = 0;
  long hhea_ascender = 800, hhea_descender = -200, hhea_line_gap = 0;
  long x_height = 0, cap_height = 0;   // 0 when the face does not say
  long box[4] = {0, -200, 1000, 800};  // xMin, yMin, xMax, yMax of the head table
  long underline_position = -100, underline_thickness = 50;
  long strikeout_position = 250, strikeout_size = 50;
  long subscript[4] = {0, 0, 0, 0};  // x size, y size, x offset, y offset
  long superscript[4] = {0, 0, 0, 0};
  int weight_class = 400;  // OS/2 usWeightClass, read as 100..900
  unsigned fs_selection = 0x40, fs_type = 0;
  int italic_angle = 0;  // tenths of a degree, counter-clockwise from vertical
  unsigned first_char = 0x20, last_char = 0xFF;  // OS/2 usFirstCharIndex, usLastCharIndex
  unsigned break_char = 0x20;                    // OS/2 usBreakChar
  int family = 0x20;  // FF_ROMAN, FF_SWISS, FF_MODERN... as Win32 reads the face
  bool fixed_pitch = false;
  BYTE panose[10] = {};
  uint32_t unicode_ranges[4] = {}, code_pages[2] = {};
  std::string family_name, style_name, full_name;
  std::string unique_name;  // the naming table's unique identifier of the face
};

// One character's widths at a size: the blank before its ink, its ink and
// the blank after it (negative when the ink overhangs), which add up to
// its advance.
struct CharWidths {
  int a = 0;
  int b = 0;
  int c = 0;
};

// A face at one size and angle.  Immutable metrics; glyphs load lazily.
//
// A font asked for with a width (lfWidth) is narrowed or widened: its
// glyphs are drawn at an em em_x26 wide, and its widths are the square
// font's whole-pixel widths scaled by `width_scale` (16.16, the width asked
// for over the face's own average width in pixels), each advance and ink
// box rounded outwards to whole pixels after the scale.  An unscaled font
// has a width_scale of 1.0 (0x10000).
class SizedFont {
 public:
  SizedFont(std::shared_ptr<Face> face, long em_x26, long em_y26, int angle, int ascent,
            int descent, int avg_width, long width_scale = 0x10000);
  ~SizedFont();
  SizedFont(const SizedFont&) = delete;
  SizedFont& operator=(const SizedFont&) = delete;

  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int height() const { return ascent_ + descent_; }
  int avg_width() const { return avg_width_; }
  int angle() const { return angle_; }  // tenths of a degree, 0..3599
  double cos_a() const { return cos_; }
  double sin_a() const { return sin_; }
  bool builtin() const;  // drawing with the built-in boxes (no face found)
  bool bold() const;     // a bold face, or a regular one thickened
  const char* family() const;
  bool fixed_pitch() const;  // every character of the face advances alike
  // The em in whole pixels: the cell height less the internal leading.
  int em_pixels() const;
  // The space Win32 leaves between lines of this face (external leading).
  int external_leading() const;
  // The widest advance of the face at this size.
  int max_advance();

  // Advance of a Windows-1252 character along the baseline, in pixels.
  int advance(unsigned char c);
  // The same for any Unicode character (the face's missing glyph for one it
  // lacks), and its widths of blank and ink, as level text lays them out.
  int advance_of(uint32_t unicode);
  CharWidths widths_of(uint32_t unicode);
  // The face's own tables; the same for every size of the face.
  const FaceTables& tables() const;
  // The glyph of a Windows-1252 character.  The reference stays valid until
  // the next glyph() call on this font (the cache may be flushed then).
  const Glyph& glyph(unsigned char c);
  // The same glyph as coverage, with the same placement rules and the same
  // lifetime (until the next grey_glyph() call).  The built-in boxes, and
  // sizes that the face's grid-fitting table keeps sharp, give their
  // monochrome glyph at full coverage.
  const GreyGlyph& grey_glyph(unsigned char c);

  // A glyph named by its index in the face rather than by a character
  // (ExtTextOut's ETO_GLYPH_INDEX): its advance as advance() gives it, and
  // its 1-bit glyph placed and turned as glyph() places it, made anew on
  // each call.  An index past the face's glyphs advances 0 and draws
  // nothing; the built-in boxes draw a box for every index.
  int index_advance(unsigned index);
  Glyph index_glyph(unsigned index);

  // The face's glyph index of a Windows-1252 character (0, the missing
  // glyph, for one the face lacks or for the built-in boxes).
  unsigned index_of(unsigned char c) const;
  // A glyph drawn through a transform of its own rather than the font's
  // angle (text under a world transform that turns, shears or mirrors):
  // `m` maps the glyph's outline at this size, y up as the face has it
  // (x' = m[0] x + m[1] y, y' = m[2] x + m[3] y), after the font's own
  // slant.  Placed as glyph() places its glyphs, in 1 bit or in coverage
  // (`grey`, for the smoothed qualities), made anew on each call.  The
  // built-in boxes give their level box.
  Glyph transformed_glyph(unsigned index, const double m[4]);
  GreyGlyph transformed_grey_glyph(unsigned index, const double m[4]);

  // Key fields of the process-wide cache.
  const Face* face_ptr() const { return face_.get(); }
  bool synthetic_bold() const { return embolden_ > 0; }
  bool synthetic_italic() const;
  long em_x26() const { return em_x26_; }
  long em_y26() const { return em_y26_; }
  long width_scale() const { return width_scale_; }

 private:
  void load(unsigned char c, bool render);
  void load_grey(unsigned char c);
  // Whether the face smooths glyphs at this em: its grid-fitting table
  // (gasp) may keep some sizes sharp even when smoothing is asked for.
  bool smoothed_at_size() const;
  // Sets the face's transform for this font's angle and slant.
  void set_transform();
  // Loads and renders a glyph through `m` (as transformed_glyph) in the
  // given FreeType render mode; false when it leaves no bitmap.
  bool render_through(unsigned index, const double m[4], bool grey);
  // Loads a glyph by Unicode character, level and unhinted, into the slot,
  // at the square em (em_y26 both ways) that widths are measured at.
  bool load_level(uint32_t unicode);
  // A glyph's advance, by its index in the face, in the whole pixels text
  // uses: the face's advance scaled to the square em in 26.6 pixels and
  // rounded, then scaled by the width scale and rounded up.
  int scaled_advance(unsigned index) const;
  void render_box(unsigned char c, Glyph& g);

  std::shared_ptr<Face> face_;
  void* size_ = nullptr;  // FT_Size of this size on the shared face
  // FT_Size of the square em a narrowed or widened font measures its
  // widths at; size_ itself when the em is square.
  void* square_size_ = nullptr;
  long width_scale_;      // 16.16
  long em_x26_, em_y26_;  // em size in 26.6 pixels
  int angle_;
  double cos_, sin_;
  int ascent_, descent_, avg_width_;
  int embolden_ = 0;  // synthetic bold strength, 26.6 pixels
  int advances_[256];
  Glyph glyphs_[256];
  size_t glyph_bytes_ = 0;
  std::unique_ptr<GreyGlyph[]> grey_;  // made on the first grey_glyph() call
  size_t grey_bytes_ = 0;
};

// The realised font of a font request; cached process-wide.  Never null.
std::shared_ptr<SizedFont> realise(const LOGFONTA& font);

// The face requests (face name, bold, italic, pitch and family) whose
// matched face is remembered, so that asking again makes no face match.
// Beyond this many the least recently used request is forgotten: a program
// naming ever new faces keeps a bounded cache, while the few faces any real
// program uses, in their bold and italic forms, always stay.
constexpr size_t kFaceRequestCacheSize = 256;

// Work counters, for tests that check the caches.
struct Counters {
  long fontconfig_queries;  // match queries made
  long face_opens;          // font files opened by FreeType
  long glyph_loads;         // FT_Load_Glyph calls (metrics or bitmaps)
  long realisations;        // realise() calls, whether or not the cache had the size
  long face_matches;        // face matches made for requests the cache did not hold
  long face_requests;       // face requests remembered now (at most kFaceRequestCacheSize)
};
Counters counters();

// Tests: when set, fonts realised afterwards use the built-in boxes as if
// no face were installed.
void set_builtin_only(bool on);

// Windows-1252 to Unicode.
uint32_t unicode_of(unsigned char c);

// Fonts are made and drawn with on any thread, and their faces and caches
// are shared: realising a font, and using a realised font's glyphs and
// advances, happen under this lock (taken again by the same thread freely).
std::recursive_mutex& font_lock();

}  // namespace zorvic::text
