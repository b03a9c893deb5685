// Face matching and font sizing of the text engine: each face name the
// graphics layer uses resolves to the kind of face it asks for, and heights,
// widths and escapements are read as Win32 reads them.  Cases that depend
// on installed fonts name their Debian package and skip when it is missing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/font_face.h"
#include "text/font_match.h"

namespace zorvic::text {
namespace {

LOGFONTA logfont(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE pitch = 0,
                 LONG width = 0, LONG escapement = 0) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = escapement;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfPitchAndFamily = pitch;
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// True when fontconfig knows the family under its own name.
bool installed(const char* family) {
  return match_face(family, false, false, 0).family == family;
}

bool fixed_pitch(SizedFont& font) {
  return font.advance('i') == font.advance('W');
}

struct FaceCase {
  const char* name;
  LONG weight;
  BYTE pitch_and_family;
  const char* family;   // the face expected
  const char* package;  // the Debian package that installs it
  bool monospace;
  bool bold;
};

TEST(TextMatch, LayerFaceNamesResolveToTheirKind) {
  const FaceCase cases[] = {
      {"Console", 700, 1, "DejaVu Sans Mono", "fonts-dejavu-core", true, true},
      {"Times New Roman", 400, 18, "Liberation Serif", "fonts-liberation", false, false},
      {"Times New Roman", 400, 2, "Liberation Serif", "fonts-liberation", false, false},
      {"Small Fonts", 400, 50, "DejaVu Sans", "fonts-dejavu-core", false, false},
      {"MS Sans Serif", 400, 2, "Liberation Sans", "fonts-liberation", false, false},
      {"Arial", 400, 34, "Liberation Sans", "fonts-liberation", false, false},
      {"Script", 400, 66, "Z003", "fonts-urw-base35", false, false},
      {"Courier New", 400, 2, "Liberation Mono", "fonts-liberation", true, false},
      {"Courier New Bold", 700, 2, "Liberation Mono", "fonts-liberation", true, true},
      // The name alone asks for bold, whatever the weight says.
      {"Courier New Bold", 400, 2, "Liberation Mono", "fonts-liberation", true, true},
      {"arial", 700, 34, "Liberation Sans", "fonts-liberation", false, true},
  };
  int checked = 0;
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " weight " + std::to_string(c.weight));
    if (!installed(c.family)) {
      std::printf("skipping %s: %s (Debian package %s) is not installed\n", c.name, c.family,
                  c.package);
      continue;
    }
    auto font = realise(logfont(c.name, -16, c.weight, c.pitch_and_family));
    ASSERT_FALSE(font->builtin());
    EXPECT_STREQ(font->family(), c.family);
    EXPECT_EQ(fixed_pitch(*font), c.monospace);
    EXPECT_EQ(font->bold(), c.bold);
    ++checked;
  }
  if (checked == 0)
    GTEST_SKIP() << "none of fonts-liberation, fonts-dejavu-core, fonts-urw-base35 is installed";
}

// The look-alike found for one of Windows' core faces answers to the core
// face's name, spelt as Windows spells it; other look-alike names, and the
// stand-ins by their own names, keep the file's own.  The stand-in's face
// is opened once for both names.
TEST(TextMatch, CoreFaceNamesAreKeptByTheirStandIns) {
  struct Case {
    const char* name;
    const char* family;  // the file's
    const char* windows_name;
  };
  const Case cases[] = {
      {"Arial", "Liberation Sans", "Arial"},
      {"times new roman", "Liberation Serif", "Times New Roman"},
      {"COURIER NEW", "Liberation Mono", "Courier New"},
      {"Courier New Bold", "Liberation Mono", ""},
      {"Helvetica", "Liberation Sans", ""},
      {"Liberation Sans", "Liberation Sans", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!installed(c.family)) continue;
    FaceFile file = match_face(c.name, false, false, 0);
    EXPECT_EQ(file.family, c.family);
    EXPECT_EQ(file.windows_name, c.windows_name);
  }
  if (!installed("Liberation Serif")) return;
  auto own = realise(logfont("Liberation Serif", -19, FW_BOLD));
  const long opens = counters().face_opens;
  auto core = realise(logfont("Times New Roman", -19, FW_BOLD));
  EXPECT_EQ(counters().face_opens, opens);
  EXPECT_STREQ(core->family(), "Liberation Serif");
  EXPECT_EQ(core->tables().family_name, "Times New Roman");
  EXPECT_EQ(core->tables().full_name, "Times New Roman Bold");
  EXPECT_EQ(own->tables().family_name, "Liberation Serif");
  EXPECT_EQ(core->tables().unique_name, own->tables().unique_name);
  // The core face lists the stand-in's styles under its own name.
  std::vector<FaceFile> faces = installed_faces("TIMES NEW ROMAN");
  ASSERT_EQ(faces.size(), installed_faces("Liberation Serif").size());
  for (const FaceFile& f : faces) {
    EXPECT_EQ(f.family, "Times New Roman");
    EXPECT_EQ(f.windows_name, "Times New Roman");
  }
}

TEST(TextMatch, UnknownNamesFallBackByPitchAndFamily) {
  if (match_face("monospace", false, false, 0).path.empty())
    GTEST_SKIP() << "no scalable fonts installed (e.g. Debian package fonts-dejavu-core)";
  struct Case {
    const char* name;
    BYTE pitch_and_family;
    bool monospace;
  } cases[] = {
      {"Zorvic Imaginary Face", FF_MODERN | VARIABLE_PITCH, true},
      {"Zorvic Imaginary Face", FIXED_PITCH, true},
      {"Zorvic Imaginary Face", FF_ROMAN | VARIABLE_PITCH, false},
      {"Zorvic Imaginary Face", FF_SWISS | VARIABLE_PITCH, false},
      {"Zorvic Imaginary Face", FF_SCRIPT | VARIABLE_PITCH, false},
      {"", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.name + "' pitch and family " +
                 std::to_string(c.pitch_and_family));
    auto font = realise(logfont(c.name, -16, FW_NORMAL, c.pitch_and_family));
    ASSERT_FALSE(font->builtin());
    EXPECT_EQ(fixed_pitch(*font), c.monospace);
  }
  if (installed("Z003")) {  // Debian package fonts-urw-base35
    auto script = realise(logfont("Zorvic Imaginary Face", -16, FW_NORMAL, FF_SCRIPT));
    EXPECT_STREQ(script->family(), "Z003");
  }
}

TEST(TextMatch, NoFaceGivesBuiltInBoxes) {
  set_builtin_only(true);
  auto font = realise(logfont("Arial", -16));
  set_builtin_only(false);
  ASSERT_TRUE(font->builtin());
  EXPECT_EQ(font->height(), 16);  // an em of 16 in a 1000-unit em with 800/200 ascent/descent
  const Glyph& space = font->glyph(' ');
  EXPECT_EQ(space.width * space.rows, 0);
  const Glyph& a = font->glyph('A');
  int ink = 0;
  for (int r = 0; r < a.rows; ++r)
    for (int c = 0; c < a.width; ++c) ink += a.ink(c, r);
  EXPECT_GT(ink, 8);
  EXPECT_GT(font->advance('A'), 0);
}

TEST(TextMatch, HeightsAndWidthsAsWin32ReadsThem) {
  if (!installed("Liberation Sans"))
    GTEST_SKIP() << "Liberation Sans (Debian package fonts-liberation) is not installed";
  // Liberation Sans: win ascent 1854, descent 434 of 2048 units.
  struct Case {
    LONG height;
    int cell;  // ascent + descent expected
  } cases[] = {
      {-8, 7 + 2},                // em 8: ascent round(7.24), descent round(1.70)
      {-100, 91 + 21}, {19, 19},  // a positive height is the cell itself
      {32, 32},        {0, 16},   // the default cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("height " + std::to_string(c.height));
    auto font = realise(logfont("Arial", c.height));
    EXPECT_EQ(font->height(), c.cell);
  }
  // Huge and extreme heights are clamped, not honoured.
  for (LONG h : {INT_MAX, INT_MIN, 1000000, -1000000}) {
    SCOPED_TRACE("height " + std::to_string(h));
    auto font = realise(logfont("Arial", h));
    EXPECT_GT(font->height(), 0);
    EXPECT_LE(font->height(), kMaxPixelSize * 2);
  }
}

TEST(TextMatch, WidthScalesTheAverageCharacter) {
  if (!installed("Liberation Mono"))
    GTEST_SKIP() << "Liberation Mono (Debian package fonts-liberation) is not installed";
  auto natural = realise(logfont("Courier New", -20));
  // Liberation Mono's average width is 1229/2048 of the em: 12 pixels at 20.
  EXPECT_EQ(natural->avg_width(), 12);
  EXPECT_EQ(natural->advance('n'), 12);
  for (LONG w : {24, -24, 6}) {
    SCOPED_TRACE("width " + std::to_string(w));
    auto scaled = realise(logfont("Courier New", -20, FW_NORMAL, 0, w));
    EXPECT_EQ(scaled->avg_width(), std::abs(w));
    EXPECT_NEAR(scaled->advance('n'), std::abs(w), 1);
    EXPECT_EQ(scaled->height(), natural->height());  // only the width changes
  }
  auto huge = realise(logfont("Courier New", -20, FW_NORMAL, 0, INT_MIN));
  EXPECT_LE(huge->advance('n'), 4 * kMaxPixelSize);
}

TEST(TextMatch, EscapementTurnsModuloAFullCircle) {
  struct Case {
    LONG escapement;
    int angle;
  } cases[] = {{0, 0},         {900, 900},   {3600, 0},
               {4500, 900},    {-900, 2700}, {INT_MAX, 2147483647 % 3600},
               {INT_MIN, 2752}};
  for (const Case& c : cases) {
    auto font = realise(logfont("Arial", -16, FW_NORMAL, 0, 0, c.escapement));
    EXPECT_EQ(font->angle(), c.angle) << "escapement " << c.escapement;
  }
  auto up = realise(logfont("Arial", -16, FW_NORMAL, 0, 0, 900));
  EXPECT_DOUBLE_EQ(up->cos_a(), 0.0);
  EXPECT_DOUBLE_EQ(up->sin_a(), 1.0);
}

TEST(TextMatch, RepeatedRequestsReuseFaceAndSize) {
  LOGFONTA lf = logfont("Times New Roman", -23, FW_NORMAL, 18);
  auto first = realise(lf);
  Counters before = counters();
  auto again = realise(lf);
  Counters after = counters();
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(after.fontconfig_queries, before.fontconfig_queries);
  EXPECT_EQ(after.face_opens, before.face_opens);
  // Another size of the same request matches no face again either.
  lf.lfHeight = -31;
  auto bigger = realise(lf);
  EXPECT_NE(bigger.get(), first.get());
  EXPECT_EQ(counters().fontconfig_queries, before.fontconfig_queries);
  EXPECT_EQ(counters().face_opens, before.face_opens);
}

// Face requests are remembered up to their bound, the least recently used
// forgotten first: a program naming ever new faces keeps the cache at its
// bound, while a face it keeps using is never matched again.
TEST(TextMatch, FaceRequestCacheKeepsItsBoundAndTheFacesInUse) {
  auto name = [](long i) { return "Zorvic Passing Face " + std::to_string(i); };
  const LOGFONTA kept = logfont("Arial", -16);
  realise(kept);
  const long bound = static_cast<long>(kFaceRequestCacheSize);
  const long names = 2 * bound + 10;
  long kept_matches = 0;
  for (long i = 0; i < names; ++i) {
    realise(logfont(name(i).c_str(), -16));
    ASSERT_LE(counters().face_requests, bound) << "after " << i + 1 << " new names";
    if (i % 32 == 31) {  // the kept face is used now and then, as a program's own would be
      const long matches = counters().face_matches;
      realise(kept);
      kept_matches += counters().face_matches - matches;
    }
  }
  EXPECT_EQ(counters().face_requests, bound);
  EXPECT_EQ(kept_matches, 0);
  // The newest name is still remembered; the first, least recently used, is
  // matched again.
  const long matches = counters().face_matches;
  realise(logfont(name(names - 1).c_str(), -16));
  EXPECT_EQ(counters().face_matches, matches);
  realise(logfont(name(0).c_str(), -16));
  EXPECT_EQ(counters().face_matches, matches + 1);
}

// A name that no installed font carries resolves by its weight, slant and
// kind alone: once those are resolved, ever new such names query nothing.
TEST(TextMatch, NewUnknownNamesQueryNothingOnceTheirKindIsKnown) {
  const BYTE kinds[] = {FF_SWISS | VARIABLE_PITCH, FF_MODERN | FIXED_PITCH, FF_SCRIPT, 0};
  for (BYTE kind : kinds) {
    SCOPED_TRACE("pitch and family " + std::to_string(kind));
    const FaceFile first = match_face("Zorvic Unknown Face", true, false, kind);
    const long queries = fontconfig_queries();
    for (int i = 0; i < 200; ++i) {
      const FaceFile again =
          match_face(("Zorvic Unknown Face " + std::to_string(i)).c_str(), true, false, kind);
      ASSERT_EQ(again.path, first.path) << i;
      ASSERT_EQ(again.family, first.family) << i;
    }
    EXPECT_EQ(fontconfig_queries(), queries);
  }
  // An installed family is still found by its own name.
  if (installed("DejaVu Sans")) {  // Debian package fonts-dejavu-core
    EXPECT_EQ(match_face("dejavu sans", false, false, FF_ROMAN).family, "DejaVu Sans");
  }
}

TEST(TextMatch, Windows1252MapsTheC1RangeAndKeepsLatin1) {
  struct Case {
    unsigned char byte;
    uint32_t unicode;
  } cases[] = {{'A', 'A'},   {0x80, 0x20AC}, {0x85, 0x2026}, {0x99, 0x2122}, {0x9F, 0x0178},
               {0x81, 0x81}, {0xA0, 0xA0},   {0xE9, 0xE9},   {0xFF, 0xFF}};
  for (const Case& c : cases) EXPECT_EQ(unicode_of(c.byte), c.unicode) << int(c.byte);
}

}  // namespace
}  // namespace zorvic::text
