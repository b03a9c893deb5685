// Font metrics as Win32 gives them for the metric-compatible faces: the
// TEXTMETRIC of a table of requests (values the Win32 reference gives for
// the same faces), widths and extents that agree with each other, the
// face name's copy, the outline record's size query, the enumeration's
// records and stopping, and the stock fonts' records.  Requests for a face
// that is not installed are skipped with a note.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "text/font_face.h"
#include "windows.h"

namespace zorvic {
namespace {

bool installed(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  const bool found = set && set->nfont > 0;
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!found) std::printf("skipping %s: not installed (Debian package fonts-liberation)\n", family);
  return found;
}

class TextMetrics : public ::testing::Test {
 protected:
  void SetUp() override { dc_ = CreateCompatibleDC(nullptr); }
  void TearDown() override {
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    for (HFONT f : fonts_) DeleteObject(f);
    DeleteDC(dc_);
  }
  HFONT use(LONG height, const char* face, LONG weight = FW_NORMAL, bool italic = false,
            LONG width = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::strcpy(lf.lfFaceName, face);
    HFONT font = CreateFontIndirectA(&lf);
    fonts_.push_back(font);
    SelectObject(dc_, font);
    return font;
  }
  HDC dc_ = nullptr;
  std::vector<HFONT> fonts_;
};

struct MetricsCase {
  const char* face;
  LONG height;
  LONG weight;
  bool italic;
  LONG width;
  // Expected record.
  LONG cell, ascent, descent, internal, external, average, widest;
  BYTE pitch_and_family;
  LONG hello;  // extent of "Hello, World!", 0 when not checked
};

TEST_F(TextMetrics, RequestsGiveTheReferenceRecord) {
  const MetricsCase cases[] = {
      // The em asked for: the cell is the "win" ascent and descent at it.
      {"Liberation Sans", -12, FW_NORMAL, false, 0, 14, 11, 3, 2, 0, 7, 15, 0x27, 70},
      {"Liberation Sans", -8, FW_NORMAL, false, 0, 9, 7, 2, 1, 0, 5, 10, 0x27, 45},
      // The cell asked for: the nearest whole em, then as above.
      {"Liberation Sans", 48, FW_NORMAL, false, 0, 48, 39, 9, 5, 1, 25, 54, 0x27, 0},
      {"Liberation Sans", 8, FW_NORMAL, false, 0, 7, 6, 1, 0, 0, 0, 0, 0x27, 0},
      {"Liberation Serif", 24, FW_BOLD, false, 0, 25, 20, 5, 3, 1, 13, 28, 0x17, 0},
      // A fixed pitch: the low bit clear; FF_MODERN.
      {"Liberation Mono", -16, FW_NORMAL, true, 0, 18, 13, 5, 2, 0, 10, 13, 0x36, 0},
      // A set width: the average is that width, the widest scaled alike.
      {"Liberation Sans", -12, FW_NORMAL, false, 5, 14, 11, 3, 2, 0, 5, 11, 0x27, 0},
      // Arial is Liberation Sans.
      {"Arial", -12, FW_NORMAL, false, 0, 14, 11, 3, 2, 0, 7, 15, 0x27, 70},
  };
  for (const MetricsCase& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " weight " +
                 std::to_string(c.weight) + (c.italic ? " italic" : "") + " width " +
                 std::to_string(c.width));
    if (!installed(c.face[0] == 'A' ? "Liberation Sans" : c.face)) continue;
    use(c.height, c.face, c.weight, c.italic, c.width);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
    EXPECT_EQ(tm.tmHeight, c.cell);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    EXPECT_EQ(tm.tmDescent, c.descent);
    EXPECT_EQ(tm.tmInternalLeading, c.internal);
    EXPECT_EQ(tm.tmExternalLeading, c.external);
    if (c.average) {
      EXPECT_EQ(tm.tmAveCharWidth, c.average);
    }
    if (c.widest) {
      EXPECT_EQ(tm.tmMaxCharWidth, c.widest);
    }
    EXPECT_EQ(tm.tmPitchAndFamily, c.pitch_and_family);
    EXPECT_EQ(tm.tmWeight, c.weight);
    EXPECT_EQ(tm.tmItalic, c.italic ? 255 : 0);
    EXPECT_EQ(tm.tmOverhang, 0);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    // The faces begin at '!': the ANSI form starts two before it.  Words
    // break at the space.
    EXPECT_EQ(tm.tmFirstChar, 0x1F);
    EXPECT_EQ(tm.tmLastChar, 0xFF);
    EXPECT_EQ(tm.tmDefaultChar, 0x20);
    EXPECT_EQ(tm.tmBreakChar, 0x20);
    TEXTMETRICW tw;
    ASSERT_TRUE(GetTextMetricsW(dc_, &tw));
    EXPECT_EQ(tw.tmHeight, tm.tmHeight);
    EXPECT_EQ(tw.tmFirstChar, 0x21);
    EXPECT_EQ(tw.tmLastChar, 0xFB02);  // the face's last character, its "fl" ligature
    EXPECT_EQ(tw.tmDefaultChar, 0x20);
    EXPECT_EQ(tw.tmBreakChar, 0x20);
    if (c.hello) {
      SIZE size;
      ASSERT_TRUE(GetTextExtentPoint32A(dc_, "Hello, World!", 13, &size));
      EXPECT_EQ(size.cx, c.hello);
      EXPECT_EQ(size.cy, c.cell);
    }
  }
}

TEST_F(TextMetrics, WidthsAndExtentsAgree) {
  if (!installed("Liberation Serif")) return;
  use(-17, "Liberation Serif", FW_NORMAL, true);
  const char text[] = "Wolf & jay, 1.5";
  const int n = static_cast<int>(std::strlen(text));
  INT widths[256];
  ASSERT_TRUE(GetCharWidth32A(dc_, 0, 255, widths));
  INT dx[32];
  INT fit = -1;
  SIZE whole;
  ASSERT_TRUE(GetTextExtentExPointA(dc_, text, n, INT_MAX, &fit, dx, &whole));
  EXPECT_EQ(fit, n);
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    const BYTE c = static_cast<BYTE>(text[i]);
    sum += widths[c];
    EXPECT_EQ(dx[i], sum) << "at " << i;
    ABC abc;
    ASSERT_TRUE(GetCharABCWidthsA(dc_, c, c, &abc));
    EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, widths[c]) << text[i];
    EXPECT_GE(abc.abcB, 1u);
  }
  EXPECT_EQ(whole.cx, sum);
  // The italic 'f' reaches past its advance on both sides.
  ABC f;
  ASSERT_TRUE(GetCharABCWidthsA(dc_, 'f', 'f', &f));
  EXPECT_LT(f.abcC, 0);
  // The wide forms measure the same characters.
  INT wide_w = 0;
  ASSERT_TRUE(GetCharWidth32W(dc_, L'W', L'W', &wide_w));
  EXPECT_EQ(wide_w, widths[static_cast<unsigned char>('W')]);
  INT euro_a = 0, euro_w = 0;  // 0x80 in the code page is U+20AC
  ASSERT_TRUE(GetCharWidth32A(dc_, 0x80, 0x80, &euro_a));
  ASSERT_TRUE(GetCharWidth32W(dc_, 0x20AC, 0x20AC, &euro_w));
  EXPECT_EQ(euro_a, euro_w);
  EXPECT_GT(euro_a, 0);

  // Fitting: only the characters within the extent count, and only their
  // extents are given.
  struct FitCase {
    int limit;
    int fit;
  };
  const FitCase fits[] = {{0, 0}, {dx[0] - 1, 0}, {dx[0], 1}, {dx[4], 5}, {dx[4] + 1, 5}};
  for (const FitCase& c : fits) {
    SCOPED_TRACE("limit " + std::to_string(c.limit));
    INT got = -1;
    INT part[32];
    std::fill(std::begin(part), std::end(part), -7);
    SIZE size;
    ASSERT_TRUE(GetTextExtentExPointA(dc_, text, n, c.limit, &got, part, &size));
    EXPECT_EQ(got, c.fit);
    EXPECT_EQ(size.cx, sum);  // the whole string's extent, whatever fits
    for (int i = 0; i < n; ++i) EXPECT_EQ(part[i], i < c.fit ? dx[i] : -7) << "at " << i;
  }

  struct Bad {
    const char* name;
    BOOL ok;
  };
  const Bad bad[] = {
      {"first after last", GetCharWidth32A(dc_, 'b', 'a', widths)},
      {"no buffer", GetCharWidth32A(dc_, 'a', 'b', nullptr)},
      {"ANSI past a byte", GetCharWidth32A(dc_, 0x41, 0x100, widths)},
      {"ABC no buffer", GetCharABCWidthsA(dc_, 'a', 'a', nullptr)},
      {"extent without size", GetTextExtentExPointA(dc_, text, n, 10, &fit, dx, nullptr)},
      {"negative length", GetTextExtentExPointA(dc_, text, -1, 10, &fit, dx, &whole)},
      {"no context", GetCharWidth32A(nullptr, 'a', 'a', widths)},
  };
  for (const Bad& b : bad) EXPECT_FALSE(b.ok) << b.name;
}

// A font asked for with a width measures its characters at the square em
// and scales those whole-pixel widths by the width over the face's average
// width, rounding the advance and the ink's right edge up and its left
// edge down: not the widths of the outline at the narrowed em.  Values the
// Win32 reference gives; an unset width keeps the square widths, each the
// face's advance rounded to 26.6 pixels and then to whole pixels.
TEST_F(TextMetrics, SetWidthsScaleTheSquareWidths) {
  struct Case {
    const char* face;
    LONG height, width, weight;
    bool italic;
    char c;
    INT advance, a, b, c_;
  };
  const Case cases[] = {
      // Widened well past the average (7 pixels): spaces and digits apart.
      {"Liberation Sans", -12, 40, FW_NORMAL, false, ' ', 18, 0, 1, 17},
      {"Liberation Sans", -12, 40, FW_NORMAL, false, '1', 40, 0, 40, 0},
      {"Liberation Sans", -12, 40, FW_NORMAL, false, 'H', 52, 0, 46, 6},
      // Ink from a pixel in: the left edge scaled down, the right up.
      {"Liberation Sans", -12, 40, FW_NORMAL, false, '!', 18, 5, 13, 0},
      // Ink past the advance: a negative C.
      {"Liberation Sans", -12, 40, FW_NORMAL, false, '/', 18, 0, 23, -5},
      // Narrowed: every advance rounded up.
      {"Liberation Sans", -12, 2, FW_NORMAL, false, '%', 4, 0, 4, 0},
      {"Liberation Sans", -12, 5, FW_NORMAL, false, '&', 6, 0, 6, 0},
      {"Liberation Serif", -12, 10, FW_NORMAL, false, '~', 10, 0, 10, 0},
      {"Liberation Serif", 48, 5, FW_NORMAL, false, 'f', 3, 0, 4, -1},
      // A cell height: the em it comes to (21 here) is what is scaled.
      {"Liberation Sans", 24, 9, FW_NORMAL, false, 'm', 14, 0, 13, 1},
      // A fixed pitch stays fixed; its ink may reach past the cell.
      {"Liberation Mono", -12, 5, FW_NORMAL, false, 'W', 5, 0, 6, -1},
      {"Liberation Mono", 48, 5, FW_NORMAL, false, 'j', 5, 0, 4, 1},
      // Bold italic, and a negative width counting as its size.
      {"Liberation Serif", -17, 11, FW_BOLD, true, 'f', 7, 0, 9, -2},
      {"Liberation Sans", -9, -5, FW_BOLD, true, 'W', 8, 0, 9, -1},
      // No width: advances just below a half pixel that 26.6 rounding
      // takes to the half, and so up.
      {"Liberation Serif", -12, 0, FW_NORMAL, false, '~', 7, 0, 7, 0},
      {"Liberation Sans", 24, 0, FW_NORMAL, false, 'M', 18, 1, 15, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " width " +
                 std::to_string(c.width) + " '" + c.c + "'");
    if (!installed(c.face)) continue;
    use(c.height, c.face, c.weight, c.italic, c.width);
    const BYTE ch = static_cast<BYTE>(c.c);
    INT advance = -1;
    ASSERT_TRUE(GetCharWidth32A(dc_, ch, ch, &advance));
    EXPECT_EQ(advance, c.advance);
    ABC abc{};
    ASSERT_TRUE(GetCharABCWidthsA(dc_, ch, ch, &abc));
    EXPECT_EQ(abc.abcA, c.a);
    EXPECT_EQ(static_cast<INT>(abc.abcB), c.b);
    EXPECT_EQ(abc.abcC, c.c_);
    // Text is laid out with the same advances.
    const char pair[2] = {c.c, c.c};
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc_, pair, 2, &size));
    EXPECT_EQ(size.cx, 2 * c.advance);
    if (c.width != 0) {
      TEXTMETRICA tm;
      ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
      EXPECT_EQ(tm.tmAveCharWidth, c.width < 0 ? -c.width : c.width);
    }
  }
}

TEST_F(TextMetrics, FaceNameCopies) {
  if (!installed("Liberation Mono")) return;
  use(-12, "Courier New");
  struct Case {
    int count;
    int result;
    const char* copied;
  };
  const Case cases[] = {
      // The stand-in (Liberation Mono) names itself as the face asked for.
      {LF_FACESIZE, 11, "Courier New"},
      {12, 11, "Courier New"},
      {11, 10, "Courier Ne"},
      {4, 3, "Cou"},
      {1, 0, ""},
  };
  for (const Case& c : cases) {
    char name[LF_FACESIZE];
    std::memset(name, 'x', sizeof name);
    EXPECT_EQ(GetTextFaceA(dc_, c.count, name), c.result) << c.count;
    EXPECT_STREQ(name, c.copied) << c.count;
  }
  EXPECT_EQ(GetTextFaceA(dc_, 0, nullptr), 12);  // the length with its NUL
  WCHAR wide[LF_FACESIZE];
  EXPECT_EQ(GetTextFaceW(dc_, LF_FACESIZE, wide), 11);
  EXPECT_EQ(wide[0], L'C');
  EXPECT_EQ(wide[10], L'w');
  EXPECT_EQ(wide[11], 0);
}

TEST_F(TextMetrics, WideRequestsAreTheSameFont) {
  if (!installed("Liberation Serif")) return;
  LOGFONTW w{};
  w.lfHeight = -20;
  w.lfWeight = FW_BOLD;
  w.lfUnderline = TRUE;
  const wchar_t face[] = L"Liberation Serif";
  for (size_t i = 0; face[i]; ++i) w.lfFaceName[i] = face[i];
  HFONT wide = CreateFontIndirectW(&w);
  ASSERT_NE(wide, nullptr);
  LOGFONTA back{};
  ASSERT_EQ(GetObjectA(wide, sizeof back, &back), static_cast<int>(sizeof(LOGFONTA)));
  EXPECT_STREQ(back.lfFaceName, "Liberation Serif");
  EXPECT_EQ(back.lfHeight, -20);
  EXPECT_EQ(back.lfUnderline, 1);
  LOGFONTW back_w{};
  ASSERT_EQ(GetObjectW(wide, sizeof back_w, &back_w), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(back_w.lfFaceName[0], L'L');

  HFONT created = CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, TRUE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                              L"Liberation Serif");
  use(-20, "Liberation Serif", FW_BOLD);
  TEXTMETRICA narrow;
  GetTextMetricsA(dc_, &narrow);
  for (HFONT f : {wide, created}) {
    SelectObject(dc_, f);
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
    EXPECT_EQ(tm.tmHeight, narrow.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, narrow.tmAveCharWidth);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmUnderlined, 255);
  }
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  DeleteObject(wide);
  DeleteObject(created);
}

TEST_F(TextMetrics, OutlineRecordAndItsNames) {
  if (!installed("Liberation Sans")) return;
  use(-32, "Liberation Sans");
  const UINT size = GetOutlineTextMetricsA(dc_, 0, nullptr);
  ASSERT_GT(size, sizeof(OUTLINETEXTMETRICA));
  std::vector<char> buffer(size);
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
  ASSERT_EQ(GetOutlineTextMetricsA(dc_, size, otm), size);
  EXPECT_EQ(otm->otmSize, size);
  EXPECT_EQ(otm->otmEMSquare, 2048u);
  EXPECT_EQ(otm->otmTextMetrics.tmHeight, 36);
  // The reference's values at this size.
  EXPECT_EQ(otm->otmAscent, 23);
  EXPECT_EQ(otm->otmDescent, -7);
  EXPECT_EQ(otm->otmLineGap, 5u);
  EXPECT_EQ(otm->otmsCapEmHeight, 22u);
  EXPECT_EQ(otm->otmsXHeight, 17u);
  EXPECT_EQ(otm->otmrcFontBox.left, -7);
  EXPECT_EQ(otm->otmrcFontBox.top, 29);
  EXPECT_EQ(otm->otmrcFontBox.right, 34);
  EXPECT_EQ(otm->otmrcFontBox.bottom, -10);
  EXPECT_EQ(otm->otmMacAscent, 29);
  EXPECT_EQ(otm->otmMacDescent, -7);
  const size_t family = reinterpret_cast<size_t>(otm->otmpFamilyName);
  ASSERT_LT(family, size);
  EXPECT_STREQ(buffer.data() + family, "Liberation Sans");
  EXPECT_STREQ(buffer.data() + reinterpret_cast<size_t>(otm->otmpStyleName), "Regular");
  // Too small for the record: nothing.
  EXPECT_EQ(GetOutlineTextMetricsA(dc_, sizeof(OUTLINETEXTMETRICA) - 1, otm), 0u);
}

// Windows' core faces are laid out in their metric-compatible stand-ins and
// name themselves as Windows' own faces do; other look-alike names, and the
// stand-ins asked for by their own names, keep the stand-in's name.
TEST_F(TextMetrics, CoreFaceNamesNameTheirStandIns) {
  struct Case {
    const char* request;
    LONG weight;
    bool italic;
    const char* stand_in;  // the face laid out
    const char* face;      // GetTextFace and the outline record's family
    const char* full;      // the outline record's face name
    const char* style;
  };
  const Case cases[] = {
      {"Arial", FW_NORMAL, false, "Liberation Sans", "Arial", "Arial", "Regular"},
      {"arial", FW_BOLD, false, "Liberation Sans", "Arial", "Arial Bold", "Bold"},
      {"TIMES NEW ROMAN", FW_NORMAL, true, "Liberation Serif", "Times New Roman",
       "Times New Roman Italic", "Italic"},
      {"Courier New", FW_BOLD, true, "Liberation Mono", "Courier New", "Courier New Bold Italic",
       "Bold Italic"},
      {"Liberation Sans", FW_BOLD, false, "Liberation Sans", "Liberation Sans",
       "Liberation Sans Bold", "Bold"},
      {"Helvetica", FW_NORMAL, false, "Liberation Sans", "Liberation Sans", "Liberation Sans",
       "Regular"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    if (!installed(c.stand_in)) continue;
    // The stand-in by its own name first: its metrics and extents.
    use(-20, c.stand_in, c.weight, c.italic);
    TEXTMETRICA own{};
    ASSERT_TRUE(GetTextMetricsA(dc_, &own));
    SIZE own_extent{};
    GetTextExtentPoint32A(dc_, "Hello, World!", 13, &own_extent);
    char own_unique[LF_FULLFACESIZE] = "";
    {
      std::vector<char> record(GetOutlineTextMetricsA(dc_, 0, nullptr));
      auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(record.data());
      ASSERT_EQ(GetOutlineTextMetricsA(dc_, static_cast<UINT>(record.size()), otm), record.size());
      std::strncpy(own_unique, record.data() + reinterpret_cast<size_t>(otm->otmpFullName),
                   sizeof own_unique - 1);
    }

    use(-20, c.request, c.weight, c.italic);
    char name[LF_FACESIZE] = "";
    EXPECT_EQ(GetTextFaceA(dc_, sizeof name, name), static_cast<int>(std::strlen(c.face)));
    EXPECT_STREQ(name, c.face);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
    EXPECT_EQ(tm.tmHeight, own.tmHeight);
    EXPECT_EQ(tm.tmAveCharWidth, own.tmAveCharWidth);
    EXPECT_EQ(tm.tmMaxCharWidth, own.tmMaxCharWidth);
    EXPECT_EQ(tm.tmPitchAndFamily, own.tmPitchAndFamily);
    SIZE extent{};
    GetTextExtentPoint32A(dc_, "Hello, World!", 13, &extent);
    EXPECT_EQ(extent.cx, own_extent.cx);
    EXPECT_EQ(extent.cy, own_extent.cy);

    std::vector<char> record(GetOutlineTextMetricsA(dc_, 0, nullptr));
    ASSERT_GT(record.size(), sizeof(OUTLINETEXTMETRICA));
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(record.data());
    ASSERT_EQ(GetOutlineTextMetricsA(dc_, static_cast<UINT>(record.size()), otm), record.size());
    auto at = [&](PSTR offset) { return record.data() + reinterpret_cast<size_t>(offset); };
    EXPECT_STREQ(at(otm->otmpFamilyName), c.face);
    EXPECT_STREQ(at(otm->otmpFaceName), c.full);
    EXPECT_STREQ(at(otm->otmpStyleName), c.style);
    // The full name tells the file apart: the stand-in's own.
    EXPECT_STREQ(at(otm->otmpFullName), own_unique);
    EXPECT_EQ(otm->otmSize, record.size());
  }
}

TEST_F(TextMetrics, FontsWithoutAFaceHaveNoOutlineWidths) {
  text::set_builtin_only(true);
  use(-15, "Liberation Sans Built In Boxes");
  text::set_builtin_only(false);
  ABC abc;
  EXPECT_FALSE(GetCharABCWidthsA(dc_, 'a', 'a', &abc));
  EXPECT_EQ(GetOutlineTextMetricsA(dc_, 0, nullptr), 0u);
  TEXTMETRICA tm;
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR), 0);
  INT w = 0;
  EXPECT_TRUE(GetCharWidth32A(dc_, 'a', 'a', &w));
  EXPECT_EQ(w, tm.tmAveCharWidth);
}

TEST_F(TextMetrics, SmoothedGlyphsCoverTheMonochromeInk) {
  struct Quality {
    BYTE quality;
    bool smoothed;
  };
  const Quality qualities[] = {{DEFAULT_QUALITY, false},         {DRAFT_QUALITY, false},
                               {PROOF_QUALITY, false},           {NONANTIALIASED_QUALITY, false},
                               {ANTIALIASED_QUALITY, true},      {CLEARTYPE_QUALITY, true},
                               {CLEARTYPE_NATURAL_QUALITY, true}};
  for (const Quality& q : qualities) EXPECT_EQ(text::smoothed(q.quality), q.smoothed) << +q.quality;

  if (!installed("Liberation Sans")) return;
  LOGFONTA lf{};
  lf.lfHeight = -24;
  lf.lfQuality = ANTIALIASED_QUALITY;
  std::strcpy(lf.lfFaceName, "Liberation Sans");
  std::shared_ptr<text::SizedFont> font = text::realise(lf);
  std::lock_guard<std::recursive_mutex> guard(text::font_lock());
  const text::Glyph mono = font->glyph('O');
  const text::GreyGlyph& grey = font->grey_glyph('O');
  ASSERT_GT(grey.width, 0);
  ASSERT_GT(grey.rows, 0);
  // Partly covered pixels along the curves, full ones in the strokes.
  int partial = 0, full = 0;
  for (int row = 0; row < grey.rows; ++row) {
    for (int col = 0; col < grey.width; ++col) {
      partial += grey.at(col, row) > 0 && grey.at(col, row) < 255;
      full += grey.at(col, row) == 255;
    }
  }
  EXPECT_GT(partial, 0);
  EXPECT_GT(full, 0);
  // Each ink pixel of the monochrome glyph has coverage at its place.
  for (int row = 0; row < mono.rows; ++row) {
    for (int col = 0; col < mono.width; ++col) {
      if (!mono.ink(col, row)) continue;
      const int gx = mono.left + col - grey.left, gy = grey.top - (mono.top - row);
      ASSERT_TRUE(gx >= 0 && gx < grey.width && gy >= 0 && gy < grey.rows) << col << "," << row;
      EXPECT_GT(grey.at(gx, gy), 0) << col << "," << row;
    }
  }
}

int CALLBACK count_wide(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM param) {
  auto& names = *reinterpret_cast<std::vector<std::wstring>*>(param);
  const auto* elf = reinterpret_cast<const ENUMLOGFONTEXW*>(lf);
  const auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXW*>(tm);
  std::wstring entry;
  for (const WCHAR* p = elf->elfStyle; *p; ++p) entry += static_cast<wchar_t>(*p);
  entry += L'/' + std::to_wstring(ntm->ntmTm.tmHeight) + L'/' + std::to_wstring(type);
  names.push_back(entry);
  return 1;
}

struct Listing {
  std::vector<std::string> styles;
  std::vector<int> charsets;
  std::vector<DWORD> types;
  size_t stop_at = 0;
};

int CALLBACK collect(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param) {
  auto& l = *reinterpret_cast<Listing*>(param);
  const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
  const auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXA*>(tm);
  l.styles.push_back(std::string(lf->lfFaceName) + "/" +
                     reinterpret_cast<const char*>(elf->elfStyle) + "/" +
                     std::to_string(lf->lfWeight) + "/" + std::to_string(lf->lfItalic) + "/" +
                     std::to_string(ntm->ntmTm.ntmFlags));
  l.charsets.push_back(lf->lfCharSet);
  l.types.push_back(type);
  if (l.stop_at && l.styles.size() >= l.stop_at) return 0;
  return 9;
}

TEST_F(TextMetrics, EnumerationListsStylesAndStops) {
  if (!installed("Liberation Sans")) return;
  LOGFONTA lf{};
  lf.lfCharSet = ANSI_CHARSET;
  std::strcpy(lf.lfFaceName, "liberation sans");  // any case
  Listing ansi;
  EXPECT_EQ(EnumFontFamiliesExA(dc_, &lf, collect, reinterpret_cast<LPARAM>(&ansi), 0), 9);
  const std::vector<std::string> styles = {
      "liberation sans/Regular/400/0/64", "liberation sans/Bold/700/0/32",
      "liberation sans/Italic/400/255/1", "liberation sans/Bold Italic/700/255/33"};
  EXPECT_EQ(ansi.styles, styles);
  for (DWORD type : ansi.types) EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));

  // Every character set of each style, ANSI first.
  lf.lfCharSet = DEFAULT_CHARSET;
  Listing all;
  EnumFontFamiliesExA(dc_, &lf, collect, reinterpret_cast<LPARAM>(&all), 0);
  ASSERT_GT(all.styles.size(), 4u);
  EXPECT_EQ(all.styles.size() % 4, 0u);
  EXPECT_EQ(all.charsets[0], ANSI_CHARSET);
  EXPECT_NE(all.charsets[1], ANSI_CHARSET);

  // A callback's 0 stops it, and is what the enumeration returns.
  Listing stopped;
  stopped.stop_at = 2;
  EXPECT_EQ(EnumFontFamiliesExA(dc_, &lf, collect, reinterpret_cast<LPARAM>(&stopped), 0), 0);
  EXPECT_EQ(stopped.styles.size(), 2u);

  // No such family: no callback, and 1.
  std::strcpy(lf.lfFaceName, "No Such Family At All");
  Listing none;
  EXPECT_EQ(EnumFontFamiliesExA(dc_, &lf, collect, reinterpret_cast<LPARAM>(&none), 0), 1);
  EXPECT_TRUE(none.styles.empty());

  // Every family once.
  lf.lfFaceName[0] = '\0';
  lf.lfCharSet = ANSI_CHARSET;
  Listing families;
  EnumFontFamiliesExA(dc_, &lf, collect, reinterpret_cast<LPARAM>(&families), 0);
  int sans = 0;
  for (const std::string& s : families.styles) sans += s.rfind("Liberation Sans/", 0) == 0;
  EXPECT_EQ(sans, 1);

  // The wide form lists the same records.
  LOGFONTW lw{};
  lw.lfCharSet = ANSI_CHARSET;
  const wchar_t family[] = L"Liberation Sans";
  for (size_t i = 0; family[i]; ++i) lw.lfFaceName[i] = family[i];
  std::vector<std::wstring> wide;
  EXPECT_EQ(EnumFontFamiliesExW(dc_, &lw, count_wide, reinterpret_cast<LPARAM>(&wide), 0), 1);
  ASSERT_EQ(wide.size(), 4u);
  EXPECT_EQ(wide[0], L"Regular/36/4");  // metrics at a 32-pixel em
  EXPECT_EQ(wide[3], L"Bold Italic/36/4");

  Listing fonts;
  EXPECT_EQ(EnumFontsA(dc_, "Liberation Sans", reinterpret_cast<FONTENUMPROCA>(collect),
                       reinterpret_cast<LPARAM>(&fonts)),
            9);
  EXPECT_EQ(fonts.styles.size(), all.styles.size());
}

int CALLBACK full_names(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM param) {
  auto& names = *reinterpret_cast<std::vector<std::string>*>(param);
  const auto* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
  names.push_back(std::string(lf->lfFaceName) + "/" +
                  reinterpret_cast<const char*>(elf->elfFullName));
  return 1;
}

// Windows' core faces are families of their own in an enumeration: by
// their name, the stand-in's styles under it; among every family, once
// each beside the stand-ins' own names.  The stand-in's own family does not
// list the core face.
TEST_F(TextMetrics, EnumerationListsCoreFacesAsFamilies) {
  struct Case {
    const char* family;
    const char* stand_in;
    std::vector<std::string> styles;
  };
  const Case cases[] = {
      {"Arial",
       "Liberation Sans",
       {"Arial/Arial", "Arial/Arial Bold", "Arial/Arial Italic", "Arial/Arial Bold Italic"}},
      {"courier new",
       "Liberation Mono",
       {"Courier New/Courier New", "Courier New/Courier New Bold", "Courier New/Courier New Italic",
        "Courier New/Courier New Bold Italic"}},
      {"Liberation Serif",
       "Liberation Serif",
       {"Liberation Serif/Liberation Serif", "Liberation Serif/Liberation Serif Bold",
        "Liberation Serif/Liberation Serif Italic",
        "Liberation Serif/Liberation Serif Bold Italic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    if (!installed(c.stand_in)) continue;
    LOGFONTA lf{};
    lf.lfCharSet = ANSI_CHARSET;
    std::strcpy(lf.lfFaceName, c.family);
    std::vector<std::string> names;
    EnumFontFamiliesExA(dc_, &lf, full_names, reinterpret_cast<LPARAM>(&names), 0);
    EXPECT_EQ(names, c.styles);
  }
  if (!installed("Liberation Sans")) return;
  LOGFONTA lf{};
  lf.lfCharSet = ANSI_CHARSET;
  std::vector<std::string> names;
  EnumFontFamiliesExA(dc_, &lf, full_names, reinterpret_cast<LPARAM>(&names), 0);
  for (const char* family : {"Arial", "Liberation Sans"}) {
    int seen = 0;
    for (const std::string& n : names) seen += n.rfind(std::string(family) + "/", 0) == 0;
    EXPECT_EQ(seen, 1) << family;
  }
  // In the order of families: "Arial" before "Liberation Sans".
  auto first = [&](const char* family) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i].rfind(std::string(family) + "/", 0) == 0) return i;
    return names.size();
  };
  EXPECT_LT(first("Arial"), first("Liberation Sans"));
}

TEST(TextStockFonts, RecordsAsWindowsKeepsThem) {
  struct Case {
    int index;
    LONG height, width, weight;
    BYTE charset, pitch_and_family;
    const char* face;
  };
  const Case cases[] = {
      {OEM_FIXED_FONT, 12, 0, FW_NORMAL, OEM_CHARSET, 0x31, "Terminal"},
      {ANSI_FIXED_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, 0x31, "Courier"},
      {ANSI_VAR_FONT, 12, 0, FW_NORMAL, ANSI_CHARSET, 0x22, "MS Sans Serif"},
      {SYSTEM_FONT, 16, 7, FW_BOLD, ANSI_CHARSET, 0x22, "System"},
      {DEVICE_DEFAULT_FONT, 16, 0, FW_BOLD, ANSI_CHARSET, 0x22, "System"},
      {SYSTEM_FIXED_FONT, 16, 0, FW_NORMAL, ANSI_CHARSET, 0x31, "Fixedsys"},
      {DEFAULT_GUI_FONT, -11, 0, FW_NORMAL, ANSI_CHARSET, 0x22, "MS Shell Dlg"},
  };
  HDC dc = CreateCompatibleDC(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    LOGFONTA lf{};
    ASSERT_EQ(GetObjectA(GetStockObject(c.index), sizeof lf, &lf),
              static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(lf.lfHeight, c.height);
    EXPECT_EQ(lf.lfWidth, c.width);
    EXPECT_EQ(lf.lfWeight, c.weight);
    EXPECT_EQ(lf.lfCharSet, c.charset);
    EXPECT_EQ(lf.lfPitchAndFamily, c.pitch_and_family);
    EXPECT_STREQ(lf.lfFaceName, c.face);
    // A cell height asks for that cell (give or take the rounding of the em),
    // a character height for that em.
    SelectObject(dc, GetStockObject(c.index));
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    if (c.height > 0) {
      EXPECT_NEAR(tm.tmHeight, c.height, 1);
    } else {
      EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
    }
    if (c.width) {
      EXPECT_EQ(tm.tmAveCharWidth, c.width);
    }
  }
  DeleteDC(dc);
}

}  // namespace
}  // namespace zorvic
