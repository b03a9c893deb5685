// Fonts and their metrics: for a table of requests (the metric-compatible
// faces by their own names and by the Windows names they stand in for, at
// character and cell heights, regular, bold, italic and narrowed), every
// field of GetTextMetricsA, the face GetTextFaceA names, character widths
// and the extents of known strings; then the stock fonts' records and
// metrics, what EnumFontFamiliesExA lists for a family, and the widths of
// every character of fonts asked for with a width.
#include <windows.h>

#include <string>
#include <vector>

#include "report.h"

namespace {

const char* const kFaces[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono",
                              "Arial",           "Times New Roman",  "Courier New"};
// Negative values ask for a character height, positive ones for a cell height that includes
// internal leading. The same number with the other sign therefore gives a different size of face.
const int kHeights[] = {-8, 8, -10, 10, -12, 12, -16, 16, -24, 24, -48, 48};

struct Variant {
  const char* name;
  int weight;
  bool italic;
  // Goes to lfWidth as the average character width. Zero lets GDI choose the width that suits the
  // height.
  int width;
};
const Variant kVariants[] = {
    {"regular", FW_NORMAL, false, 0},
    {"bold", FW_BOLD, false, 0},
    {"italic", FW_NORMAL, true, 0},
    {"narrow", FW_NORMAL, false, 5},
};

// Report keys stay free of spaces this way: "Times New Roman" becomes "Times_New_Roman".
std::string key_of(const char* face) {
  std::string k;
  for (const char* p = face; *p; ++p) k += *p == ' ' ? '_' : *p;
  return k;
}

// Describes whatever font is selected into dc, so callers select first and restore afterwards. A
// failed ANSI query leaves a single "failed" line and skips the wide part too.
void metrics(HDC dc, const std::string& key) {
  TEXTMETRICA tm;
  if (!GetTextMetricsA(dc, &tm)) {
    report::line(key + ".tm", "failed");
    return;
  }
  report::line(key + ".height", report::num(tm.tmHeight));
  report::line(key + ".ascent", report::num(tm.tmAscent));
  report::line(key + ".descent", report::num(tm.tmDescent));
  // Reported apart: the reference counts it otherwise (see the differences).
  report::line("leading." + key, report::num(tm.tmInternalLeading));
  report::line(key + ".external_leading", report::num(tm.tmExternalLeading));
  report::line(key + ".ave_char_width", report::num(tm.tmAveCharWidth));
  report::line(key + ".max_char_width", report::num(tm.tmMaxCharWidth));
  report::line(key + ".weight", report::num(tm.tmWeight));
  report::line(key + ".overhang", report::num(tm.tmOverhang));
  report::line(key + ".aspect",
               report::num(tm.tmDigitizedAspectX) + " " + report::num(tm.tmDigitizedAspectY));
  report::line(key + ".chars", report::hex(static_cast<BYTE>(tm.tmFirstChar), 2) + " " +
                                   report::hex(static_cast<BYTE>(tm.tmLastChar), 2) + " " +
                                   report::hex(static_cast<BYTE>(tm.tmDefaultChar), 2));
  // Reported apart: the reference breaks words elsewhere (see the differences).
  report::line("break." + key, report::hex(static_cast<BYTE>(tm.tmBreakChar), 2));
  report::line(key + ".style", report::num(tm.tmItalic) + " " + report::num(tm.tmUnderlined) + " " +
                                   report::num(tm.tmStruckOut));
  report::line(key + ".pitch_and_family", report::hex(tm.tmPitchAndFamily, 2));
  report::line(key + ".charset", report::num(tm.tmCharSet));
  // The wide record holds its characters as UTF-16 units, hence four hex digits here against two
  // above.
  TEXTMETRICW tw;
  if (GetTextMetricsW(dc, &tw)) {
    report::line(key + ".w.chars", report::hex(tw.tmFirstChar, 4) + " " +
                                       report::hex(tw.tmLastChar, 4) + " " +
                                       report::hex(tw.tmDefaultChar, 4));
    report::line("break." + key + ".w", report::hex(tw.tmBreakChar, 4));
    // Only height, average width and pitch are compared. A difference in any other field does not
    // turn this into "no".
    report::line(key + ".w.same", tw.tmHeight == tm.tmHeight &&
                                          tw.tmAveCharWidth == tm.tmAveCharWidth &&
                                          tw.tmPitchAndFamily == tm.tmPitchAndFamily
                                      ? "yes"
                                      : "no");
  }
}

void widths(HDC dc, const std::string& key) {
  const char chars[] = " AWaimj1.";
  std::string list;
  for (const char* c = chars; *c; ++c) {
    // The -1 shows up in the list if the call fails without writing, and cannot be taken for a
    // true width of zero.
    INT w = -1;
    GetCharWidth32A(dc, static_cast<BYTE>(*c), static_cast<BYTE>(*c), &w);
    list += (list.empty() ? "" : " ") + report::num(w);
  }
  report::line(key + ".char_widths", list);
  std::string abc;
  for (const char* c = chars; *c; ++c) {
    ABC w = {-1, 0, 0};
    // One failure discards the triples gathered so far, so the line is either complete or just
    // "failed". GDI gives ABC widths for TrueType fonts only.
    if (!GetCharABCWidthsA(dc, static_cast<BYTE>(*c), static_cast<BYTE>(*c), &w)) {
      abc = "failed";
      break;
    }
    // A and C are the spaces before and after the ink and may be negative, B is the ink itself.
    // Their sum is the advance: 1/5/1 means 7.
    abc += (abc.empty() ? "" : " ") + report::num(w.abcA) + "/" + report::num(w.abcB) + "/" +
           report::num(w.abcC);
  }
  report::line(key + ".abc", abc);
}

// The position in this table becomes part of the key (extent0, extent1 and so on), so reordering
// or inserting strings renames existing results.
const char* const kStrings[] = {"Hello, World!", "The quick brown fox jumps over the lazy dog",
                                "WWWiiilll", "0123456789", "A"};

void extents(HDC dc, const std::string& key) {
  for (size_t i = 0; i < sizeof kStrings / sizeof kStrings[0]; ++i) {
    SIZE size = {-1, -1};
    GetTextExtentPoint32A(dc, kStrings[i], static_cast<int>(strlen(kStrings[i])), &size);
    report::line(key + ".extent" + report::num(i),
                 report::num(size.cx) + "x" + report::num(size.cy));
  }
}

// Six faces, twelve heights and four variants make 288 fonts. Each is selected, measured,
// deselected and deleted before the next, so only one exists at a time.
void requests(HDC dc) {
  for (const char* face : kFaces) {
    for (int height : kHeights) {
      for (const Variant& v : kVariants) {
        LOGFONTA lf = {};
        lf.lfHeight = height;
        lf.lfWidth = v.width;
        lf.lfWeight = v.weight;
        lf.lfItalic = v.italic;
        lf.lfCharSet = DEFAULT_CHARSET;
        // lfFaceName has room for LF_FACESIZE (32) characters with the terminator. The longest
        // names in kFaces have 16, so the unchecked copy fits; a new face must stay under 32.
        strcpy(lf.lfFaceName, face);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        // An example is "font.Times_New_Roman.-12.bold". metrics, widths and extents add their own
        // endings to it, so it has to be unique for each combination.
        const std::string key = "font." + key_of(face) + "." + report::num(height) + "." + v.name;
        metrics(dc, key);
        // Just one character height and one cell height get the face name and the character
        // widths.
        if (height == -12 || height == 48) {
          char name[LF_FACESIZE] = "";
          int n = GetTextFaceA(dc, sizeof name, name);
          report::line(key + ".face", std::string(name) + " " + report::num(n));
          widths(dc, key);
        }
        // Regular and bold pass at the six negative heights. Over six faces that is 72 fonts with
        // five strings each, 360 lines.
        if (height < 0 && v.width == 0 && !v.italic) extents(dc, key);
        // The font has to be out of the context before DeleteObject, or the deletion fails.
        SelectObject(dc, old);
        DeleteObject(font);
      }
    }
  }
}

void extent_ex(HDC dc) {
  LOGFONTA lf = {};
  lf.lfHeight = -16;
  strcpy(lf.lfFaceName, "Liberation Sans");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  const char* text = "The quick brown fox";
  const int n = static_cast<int>(strlen(text));
  // The limits run from no room at all to far more than the string needs, so fit can be seen at
  // both ends and in between.
  const int limits[] = {0, 1, 30, 50, 1000};
  for (int limit : limits) {
    INT fit = -1;
    // The call stores running widths, each measured from the start of the string. All n entries
    // are printed whatever fit says, and the zeros set here mark those it did not write. The text
    // has 19 characters, well within 32.
    INT dx[32] = {};
    SIZE size = {-1, -1};
    report::arm();
    BOOL ok = GetTextExtentExPointA(dc, text, n, limit, &fit, dx, &size);
    const std::string key = "extent_ex." + report::num(limit);
    report::outcome(key, ok ? "ok" : "failed");
    report::line(key + ".fit", report::num(fit));
    report::line(key + ".size", report::num(size.cx) + "x" + report::num(size.cy));
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? " " : "") + report::num(dx[i]);
    report::line(key + ".dx", list);
  }
  {
    SIZE size = {-1, -1};
    // With no fit pointer GDI ignores the limit, so the 0 here does not cut anything off and size
    // covers the whole string.
    BOOL ok = GetTextExtentExPointA(dc, text, n, 0, nullptr, nullptr, &size);
    report::line("extent_ex.no_fit", std::string(ok ? "ok " : "failed ") + report::num(size.cx) +
                                         "x" + report::num(size.cy));
    const WCHAR wide[] = L"The quick brown fox";
    INT fit = -1;
    // Same text and limit as the extent_ex.50 case above, so the wide and ANSI answers can be held
    // side by side.
    ok = GetTextExtentExPointW(dc, wide, n, 50, &fit, nullptr, &size);
    report::line("extent_ex.wide", std::string(ok ? "ok " : "failed ") + report::num(fit) + " " +
                                       report::num(size.cx) + "x" + report::num(size.cy));
    INT w = -1;
    ok = GetCharWidth32W(dc, L'W', L'W', &w);
    report::line("char_width.wide", std::string(ok ? "ok " : "failed ") + report::num(w));
    WCHAR name[LF_FACESIZE] = L"";
    int len = GetTextFaceW(dc, LF_FACESIZE, name);
    // The first character is printed as a number, which keeps the wide text out of the report: 76
    // stands for "L".
    report::line("face.wide", report::num(len) + " " + report::num(name[0]));
    // Room for three characters and the terminator, so a longer name has to be cut, "Liberation
    // Sans" to "Lib".
    char shortname[4] = "";
    len = GetTextFaceA(dc, sizeof shortname, shortname);
    report::line("face.short", report::num(len) + " " + shortname);
    // Without a buffer the call returns the length needed, terminator included: 16 for "Liberation
    // Sans".
    len = GetTextFaceA(dc, 0, nullptr);
    report::line("face.length", report::num(len));
  }
  // font and old are used again below, so this font must be restored and deleted before its handle
  // is overwritten.
  SelectObject(dc, old);
  DeleteObject(font);

  // A wide request names its face in UTF-16.
  LOGFONTW lw = {};
  lw.lfHeight = -20;
  lw.lfWeight = FW_BOLD;
  wcscpy(lw.lfFaceName, L"Liberation Serif");
  font = CreateFontIndirectW(&lw);
  old = SelectObject(dc, font);
  metrics(dc, "wide_request");
  char name[LF_FACESIZE] = "";
  GetTextFaceA(dc, sizeof name, name);
  report::line("wide_request.face", name);
  LOGFONTA back = {};
  // Reads the font made from a wide record back through the ANSI call, which shows the face name
  // converted from UTF-16 along with the height and weight.
  int got = GetObjectA(font, sizeof back, &back);
  report::line("wide_request.object", report::num(got) + " " + back.lfFaceName + " " +
                                          report::num(back.lfHeight) + " " +
                                          report::num(back.lfWeight));
  SelectObject(dc, old);
  DeleteObject(font);
  // The three TRUE values are italic, underline and strikeout, which come back in the style line
  // that metrics writes.
  font = CreateFontW(-14, 0, 0, 0, FW_NORMAL, TRUE, TRUE, TRUE, ANSI_CHARSET, 0, 0, 0, 0,
                     L"Liberation Mono");
  old = SelectObject(dc, font);
  metrics(dc, "wide_create");
  SelectObject(dc, old);
  DeleteObject(font);
}

void stock(HDC dc) {
  struct Stock {
    const char* name;
    int index;
  };
  const Stock kStock[] = {
      {"OEM_FIXED_FONT", OEM_FIXED_FONT},
      {"ANSI_FIXED_FONT", ANSI_FIXED_FONT},
      {"ANSI_VAR_FONT", ANSI_VAR_FONT},
      {"SYSTEM_FONT", SYSTEM_FONT},
      {"DEVICE_DEFAULT_FONT", DEVICE_DEFAULT_FONT},
      {"SYSTEM_FIXED_FONT", SYSTEM_FIXED_FONT},
      {"DEFAULT_GUI_FONT", DEFAULT_GUI_FONT},
  };
  for (const Stock& s : kStock) {
    // Stock objects belong to the system, so this loop deselects the font but does not delete it.
    HGDIOBJ font = GetStockObject(s.index);
    const std::string key = std::string("stock.") + s.name;
    // Zeroed first, so a query that writes nothing reports zeros and an empty face.
    LOGFONTA lf = {};
    int got = GetObjectA(font, sizeof lf, &lf);
    report::line(key + ".size", report::num(got));
    report::line(key + ".logfont",
                 report::num(lf.lfHeight) + " " + report::num(lf.lfWidth) + " " +
                     report::num(lf.lfEscapement) + " " + report::num(lf.lfOrientation) + " " +
                     report::num(lf.lfWeight) + " " + report::num(lf.lfItalic) + " " +
                     report::num(lf.lfUnderline) + " " + report::num(lf.lfStrikeOut) + " " +
                     report::num(lf.lfCharSet) + " " + report::num(lf.lfOutPrecision) + " " +
                     report::num(lf.lfClipPrecision) + " " + report::num(lf.lfQuality) + " " +
                     report::hex(lf.lfPitchAndFamily, 2));
    report::line(key + ".face", lf.lfFaceName);
    LOGFONTW lw = {};
    got = GetObjectW(font, sizeof lw, &lw);
    // A full wide record is reported by name, any other size as its number, so a partial or failed
    // query stands out.
    report::line(key + ".size_w",
                 got == static_cast<int>(sizeof lw) ? "LOGFONTW" : report::num(got));
    // Only the first character of the wide name is given, as its code, followed by the height.
    report::line(key + ".face_w", report::num(lw.lfFaceName[0]) + " " + report::num(lw.lfHeight));
    HGDIOBJ old = SelectObject(dc, font);
    metrics(dc, key);
    SelectObject(dc, old);
  }
}

// Carries state between enumeration and list_font: the caller passes its address as the LPARAM,
// and it must outlive the enumeration call. Use a new one per enumeration, because entries pile up
// and first is taken only from the first entry.
struct Listing {
  std::vector<std::string> entries;
  std::string first;
  // Zero means no limit.
  int stop_after = 0;
};

// GDI calls this once per font it lists. Each call adds one line of fields joined by bars, and the
// return value decides whether the listing goes on.
int CALLBACK list_font(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param) {
  Listing& listing = *reinterpret_cast<Listing*>(param);
  // EnumFontFamiliesExA passes the longer ENUMLOGFONTEXA behind the LOGFONTA pointer. The plain
  // record is its first member, so both pointers share one address and the style, full name and
  // script can be reached.
  const ENUMLOGFONTEXA* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
  const NEWTEXTMETRICEXA* ntm = reinterpret_cast<const NEWTEXTMETRICEXA*>(tm);
  // The face name comes first and is followed by a bar. The count over all families in enumeration
  // matches on exactly that, so this order must stay.
  listing.entries.push_back(std::string(lf->lfFaceName) + "|" +
                            reinterpret_cast<const char*>(elf->elfStyle) + "|" +
                            report::num(lf->lfCharSet) + "|" + report::num(lf->lfWeight) + "|" +
                            report::num(lf->lfItalic) + "|" + report::hex(lf->lfPitchAndFamily, 2) +
                            "|" + report::num(type) + "|" + report::num(ntm->ntmTm.tmHeight) + "|" +
                            report::hex(ntm->ntmTm.ntmFlags, 8));
  // The first entry's record in full.
  if (listing.entries.size() == 1) {
    const NEWTEXTMETRICA& n = ntm->ntmTm;
    listing.first = report::num(n.tmAscent) + " " + report::num(n.tmDescent) + " " +
                    report::num(n.tmInternalLeading) + " " + report::num(n.tmExternalLeading) +
                    " " + report::num(n.tmAveCharWidth) + " " + report::num(n.tmMaxCharWidth) +
                    " " + report::num(n.ntmSizeEM) + " " + report::num(n.ntmCellHeight) + " " +
                    report::num(n.ntmAvgWidth) + " " + report::num(lf->lfHeight) + " " +
                    report::num(lf->lfWidth) + " " +
                    reinterpret_cast<const char*>(elf->elfFullName) + "|" +
                    reinterpret_cast<const char*>(elf->elfScript);
  }
  // The entry is stored before this test, so the one that reaches the limit is counted: stop_after
  // 2 leaves two entries.
  if (listing.stop_after && static_cast<int>(listing.entries.size()) >= listing.stop_after)
    return 0;
  // Any nonzero value continues. The enumeration returns the last callback's value, so 5 can be
  // told apart from a plain 1 or TRUE.
  return 5;
}

void enumeration(HDC dc) {
  const char* const families[] = {
      "Liberation Sans", "Liberation Serif", "Liberation Mono",  "Arial",
      "Times New Roman", "Courier New",      "No Such Face Here"};
  // ANSI_CHARSET limits the list to that character set, while DEFAULT_CHARSET gives an entry for
  // each set a font supports. The key holds the number, as in "enum.Arial.0" and "enum.Arial.1".
  const BYTE charsets[] = {ANSI_CHARSET, DEFAULT_CHARSET};
  for (const char* family : families) {
    for (BYTE charset : charsets) {
      LOGFONTA lf = {};
      lf.lfCharSet = charset;
      strcpy(lf.lfFaceName, family);
      Listing listing;
      int result = EnumFontFamiliesExA(dc, &lf, list_font, reinterpret_cast<LPARAM>(&listing), 0);
      const std::string key = "enum." + key_of(family) + "." + report::num(charset);
      report::line(key + ".result", report::num(result));
      report::line(key + ".count", report::num(static_cast<long long>(listing.entries.size())));
      // first is empty only if the callback never ran, as may happen for a name no font has.
      if (!listing.first.empty()) report::line(key + ".first", listing.first);
      // At most eight entries are printed, while the count line above gives the full number.
      for (size_t i = 0; i < listing.entries.size() && i < 8; ++i)
        report::line(key + "." + report::num(static_cast<long long>(i)), listing.entries[i]);
    }
  }
  LOGFONTA lf = {};
  lf.lfCharSet = DEFAULT_CHARSET;
  strcpy(lf.lfFaceName, "Liberation Serif");
  Listing listing;
  // The callback returns 0 at the second entry, which tests both an early end and the result it
  // gives.
  listing.stop_after = 2;
  int result = EnumFontFamiliesExA(dc, &lf, list_font, reinterpret_cast<LPARAM>(&listing), 0);
  report::line("enum.stop.result", report::num(result));
  report::line("enum.stop.count", report::num(static_cast<long long>(listing.entries.size())));
  // Every family: the metric-compatible faces are among them, once per
  // family for ANSI_CHARSET.
  lf.lfFaceName[0] = '\0';
  // lf is reused from the stop test. With its name now empty it asks for every family, and the
  // character set goes back to ANSI.
  lf.lfCharSet = ANSI_CHARSET;
  Listing all;
  EnumFontFamiliesExA(dc, &lf, list_font, reinterpret_cast<LPARAM>(&all), 0);
  for (const char* family : {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Arial",
                             "Times New Roman", "Courier New"}) {
    int seen = 0;
    // Compares one character more than the name so that the bar has to match too. "Liberation
    // Sans|" then does not count an entry that starts "Liberation Sans Narrow|".
    for (const std::string& e : all.entries)
      seen += e.compare(0, strlen(family) + 1, std::string(family) + "|") == 0;
    report::line("enum.all." + key_of(family), report::num(seen));
  }
  Listing fonts;
  result = EnumFontsA(dc, "Liberation Sans", reinterpret_cast<FONTENUMPROCA>(list_font),
                      reinterpret_cast<LPARAM>(&fonts));
  report::line("enum_fonts.result", report::num(result));
  report::line("enum_fonts.count", report::num(static_cast<long long>(fonts.entries.size())));
}

void outline(HDC dc) {
  LOGFONTA lf = {};
  lf.lfHeight = -32;
  strcpy(lf.lfFaceName, "Liberation Sans");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  // The record is followed by name strings of varying length, so its size must be asked for before
  // the buffer is made.
  UINT size = GetOutlineTextMetricsA(dc, 0, nullptr);
  report::line("outline.size_nonzero", size > sizeof(OUTLINETEXTMETRICA) ? "yes" : "no");
  // At least one byte, so that data() can be used even when the size came back as 0.
  std::vector<char> buffer(size ? size : 1);
  OUTLINETEXTMETRICA* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
  UINT got = GetOutlineTextMetricsA(dc, size, otm);
  report::line("outline.got_size", got == size ? "yes" : "no");
  // The fields are read only if the second call filled the record.
  if (got) {
    report::line("outline.height", report::num(otm->otmTextMetrics.tmHeight));
    report::line("outline.em_square", report::num(otm->otmEMSquare));
    report::line("outline.ascent", report::num(otm->otmAscent) + " " +
                                       report::num(otm->otmDescent) + " " +
                                       report::num(otm->otmLineGap));
    report::line("outline.mac", report::num(otm->otmMacAscent) + " " +
                                    report::num(otm->otmMacDescent) + " " +
                                    report::num(otm->otmMacLineGap));
    report::line("outline.cap_x",
                 report::num(otm->otmsCapEmHeight) + " " + report::num(otm->otmsXHeight));
    report::line("outline.underscore", report::num(otm->otmsUnderscoreSize) + " " +
                                           report::num(otm->otmsUnderscorePosition));
    report::line("outline.strikeout", report::num(otm->otmsStrikeoutSize) + " " +
                                          report::num(otm->otmsStrikeoutPosition));
    report::line("outline.box", report::num(otm->otmrcFontBox.left) + " " +
                                    report::num(otm->otmrcFontBox.top) + " " +
                                    report::num(otm->otmrcFontBox.right) + " " +
                                    report::num(otm->otmrcFontBox.bottom));
    // The otmp members are typed as pointers but hold byte offsets from the start of the record,
    // so the address of the record is added to get the string.
    report::line("outline.family", reinterpret_cast<const char*>(otm) +
                                       reinterpret_cast<size_t>(otm->otmpFamilyName));
  }
  SelectObject(dc, old);
  DeleteObject(font);

  // The names the record carries, for the faces by their own names and by
  // the Windows names they stand in for.
  for (const char* face : kFaces) {
    // Weight is the only thing that varies here, which shows how the style and full names follow
    // it for each face.
    for (int weight : {FW_NORMAL, FW_BOLD}) {
      LOGFONTA named = {};
      named.lfHeight = -20;
      named.lfWeight = weight;
      strcpy(named.lfFaceName, face);
      font = CreateFontIndirectA(&named);
      old = SelectObject(dc, font);
      const std::string key =
          "outline." + key_of(face) + (weight == FW_BOLD ? ".bold" : ".regular") + ".names";
      // Names differ in length from face to face, so size and buffer are worked out anew for every
      // font.
      UINT need = GetOutlineTextMetricsA(dc, 0, nullptr);
      std::vector<char> record(need ? need : 1);
      OUTLINETEXTMETRICA* m = reinterpret_cast<OUTLINETEXTMETRICA*>(record.data());
      // Both calls must agree before any name is read. Otherwise the offsets would come from an
      // unfilled record, and the line says "failed" instead.
      if (need && GetOutlineTextMetricsA(dc, need, m) == need) {
        // Turns an offset within record into a string by copying up to the terminator. It refers
        // to record by reference, so it may be used only within this pass of the loop.
        auto at = [&](PSTR offset) {
          return std::string(record.data() + reinterpret_cast<size_t>(offset));
        };
        report::line(
            key, at(m->otmpFamilyName) + "|" + at(m->otmpFaceName) + "|" + at(m->otmpStyleName));
        report::line(key + ".full", at(m->otmpFullName));
      } else {
        report::line(key, "failed");
      }
      SelectObject(dc, old);
      DeleteObject(font);
    }
  }
}

// Set widths: every printable character's advance and ink widths of fonts
// narrowed and widened well past their average, at character and cell
// heights, regular and bold italic, and a negative width.
void set_widths(HDC dc) {
  // Three faces, two heights, four widths and two styles make 48 fonts with three lines each.
  const char* const faces[] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
  const int heights[] = {-9, 20};
  const int widths[] = {3, 11, 40, -5};
  for (const char* face : faces) {
    for (int height : heights) {
      for (int width : widths) {
        // Counts 0 and 1 and doubles as the italic flag, so bold and italic go on together and are
        // not tried apart.
        for (int bold_italic = 0; bold_italic < 2; ++bold_italic) {
          LOGFONTA lf = {};
          lf.lfHeight = height;
          lf.lfWidth = width;
          lf.lfWeight = bold_italic ? FW_BOLD : FW_NORMAL;
          lf.lfItalic = static_cast<BYTE>(bold_italic);
          lf.lfCharSet = DEFAULT_CHARSET;
          strcpy(lf.lfFaceName, face);
          HFONT font = CreateFontIndirectA(&lf);
          HGDIOBJ old = SelectObject(dc, font);
          const std::string key = "set_width." + key_of(face) + "." + report::num(height) + "." +
                                  report::num(width) + (bold_italic ? ".bold_italic" : "");
          std::string advances, abc;
          // From the space up to 0x7E, 95 characters. 0x7F is a control character and is left out.
          for (int c = 0x20; c < 0x7F; ++c) {
            // As in widths, -1 marks a call that wrote nothing, so every list keeps 95 entries and
            // a position always means the same character.
            INT w = -1;
            GetCharWidth32A(dc, static_cast<UINT>(c), static_cast<UINT>(c), &w);
            advances += (advances.empty() ? "" : " ") + report::num(w);
            ABC a = {-1, 0, 0};
            GetCharABCWidthsA(dc, static_cast<UINT>(c), static_cast<UINT>(c), &a);
            abc += (abc.empty() ? "" : " ") + report::num(a.abcA) + "/" + report::num(a.abcB) +
                   "/" + report::num(a.abcC);
          }
          report::line(key + ".advances", advances);
          report::line(key + ".abc", abc);
          TEXTMETRICA tm;
          GetTextMetricsA(dc, &tm);
          // The first number can be held against the width asked for, which is part of the key.
          report::line(key + ".average_widest",
                       report::num(tm.tmAveCharWidth) + " " + report::num(tm.tmMaxCharWidth));
          SelectObject(dc, old);
          DeleteObject(font);
        }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  // One memory context serves every test. Each function that selects a font puts the previous one
  // back before returning, so the next starts from the same state, and the context is deleted with
  // none of their fonts in it.
  HDC dc = CreateCompatibleDC(nullptr);
  requests(dc);
  extent_ex(dc);
  stock(dc);
  enumeration(dc);
  outline(dc);
  set_widths(dc);
  DeleteDC(dc);
  return 0;
}
