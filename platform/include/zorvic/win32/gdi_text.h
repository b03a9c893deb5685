// Text beyond TextOut: fonts and their metrics, alignment and output
// options, and laying text out in rectangles.
#pragma once

#include "zorvic/win32/gdi.h"

#ifdef __cplusplus
extern "C" {
#endif

// --- Fonts and metrics ---

#define LF_FULLFACESIZE 64

// Font qualities beyond DEFAULT_QUALITY and NONANTIALIASED_QUALITY.
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define CLEARTYPE_NATURAL_QUALITY 6

// Character sets a font names (lfCharSet, tmCharSet).
#define SHIFTJIS_CHARSET 128
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define MAC_CHARSET 77
#define VIETNAMESE_CHARSET 163
#define JOHAB_CHARSET 130

// The kinds of font an enumeration reports.
#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// NEWTEXTMETRIC's ntmFlags.
#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040
#define NTM_NONNEGATIVE_AC 0x00010000
#define NTM_PS_OPENTYPE 0x00020000
#define NTM_TT_OPENTYPE 0x00040000
#define NTM_MULTIPLEMASTER 0x00080000
#define NTM_TYPE1 0x00100000
#define NTM_DSIG 0x00200000

// A character's widths: before its ink, of its ink, and after it.
typedef struct _ABC {
  // Negative when the ink reaches left of the origin, as abcC is when it runs past the advance.
  // The advance is the sum of all three: -1 + 9 - 1 = 7. abcB is unsigned, so convert it to int
  // before adding or comparing.
  int abcA;
  UINT abcB;
  int abcC;
} ABC, *PABC, *NPABC, *LPABC;

// Bit sets: fsUsb has 128 bits for Unicode ranges and fsCsb 64 for code pages, so test bit n in
// word n / 32 at position n % 32.
typedef struct tagFONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
} FONTSIGNATURE, *PFONTSIGNATURE, *LPFONTSIGNATURE;

// The fields through tmCharSet repeat TEXTMETRICA in order, so an enumeration callback may cast
// its metrics pointer to this type, but should read the ntm fields just for TRUETYPE_FONTTYPE
// fonts.
typedef struct tagNEWTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICA, *PNEWTEXTMETRICA, *NPNEWTEXTMETRICA, *LPNEWTEXTMETRICA;
// Not interchangeable with the A form: four WCHARs replace four BYTEs, which moves tmItalic from
// offset 48 to 52 and ntmFlags from 56 to 60.
typedef struct tagNEWTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
} NEWTEXTMETRICW, *PNEWTEXTMETRICW, *NPNEWTEXTMETRICW, *LPNEWTEXTMETRICW;
typedef struct tagNEWTEXTMETRICEXA {
  NEWTEXTMETRICA ntmTm;
  FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXA;
typedef struct tagNEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXW;

// The LOGFONTA comes first so that the pointer EnumFontFamiliesExA hands its callback can be cast
// to this type to reach the full name, style and script.
typedef struct tagENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  BYTE elfFullName[LF_FULLFACESIZE];
  BYTE elfStyle[LF_FACESIZE];
  BYTE elfScript[LF_FACESIZE];
} ENUMLOGFONTEXA, *LPENUMLOGFONTEXA;
typedef struct tagENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  WCHAR elfFullName[LF_FULLFACESIZE];
  WCHAR elfStyle[LF_FACESIZE];
  WCHAR elfScript[LF_FACESIZE];
} ENUMLOGFONTEXW, *LPENUMLOGFONTEXW;

// Called once for each font found, with the font type flags and the caller's own LPARAM. Return
// nonzero to go on or 0 to stop; the enumeration returns the last value the callback gave.
typedef int(CALLBACK* FONTENUMPROCA)(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM);
typedef int(CALLBACK* FONTENUMPROCW)(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM);
typedef FONTENUMPROCA OLDFONTENUMPROCA;

typedef struct tagPANOSE {
  BYTE bFamilyType;
  BYTE bSerifStyle;
  BYTE bWeight;
  BYTE bProportion;
  BYTE bContrast;
  BYTE bStrokeVariation;
  BYTE bArmStyle;
  BYTE bLetterform;
  BYTE bMidline;
  BYTE bXHeight;
} PANOSE, *LPPANOSE;

// The names follow the record in the same buffer, so sizeof is not enough room for a full result.
typedef struct _OUTLINETEXTMETRICA {
  UINT otmSize;
  TEXTMETRICA otmTextMetrics;
  BYTE otmFiller;
  PANOSE otmPanoseNumber;
  UINT otmfsSelection;
  UINT otmfsType;
  int otmsCharSlopeRise;
  int otmsCharSlopeRun;
  int otmItalicAngle;
  UINT otmEMSquare;
  int otmAscent;
  int otmDescent;
  UINT otmLineGap;
  UINT otmsCapEmHeight;
  UINT otmsXHeight;
  RECT otmrcFontBox;
  int otmMacAscent;
  int otmMacDescent;
  UINT otmMacLineGap;
  UINT otmusMinimumPPEM;
  POINT otmptSubscriptSize;
  POINT otmptSubscriptOffset;
  POINT otmptSuperscriptSize;
  POINT otmptSuperscriptOffset;
  UINT otmsStrikeoutSize;
  int otmsStrikeoutPosition;
  int otmsUnderscoreSize;
  int otmsUnderscorePosition;
  // Despite the type, this and the three names after it hold byte offsets from the start of the
  // record. Add the record's address before reading the string.
  PSTR otmpFamilyName;
  PSTR otmpFaceName;
  PSTR otmpStyleName;
  PSTR otmpFullName;
} OUTLINETEXTMETRICA, *POUTLINETEXTMETRICA, *NPOUTLINETEXTMETRICA, *LPOUTLINETEXTMETRICA;

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font);
// A positive height is the cell height, a negative one the character height without internal
// leading: 12 points at 96 dpi is -(12 * 96 / 72) = -16. Escapement and orientation are in tenths
// of a degree.
HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                         DWORD out_precision, DWORD clip_precision, DWORD quality,
                         DWORD pitch_and_family, LPCWSTR face_name);
int WINAPI GetTextFaceA(HDC hdc, int count, LPSTR face_name);
int WINAPI GetTextFaceW(HDC hdc, int count, LPWSTR face_name);
// `dx` receives running totals, not single widths: characters 7, 8 and 6 wide give 7, 15, 21, and
// a max_extent of 16 sets `fit` to 2. `size` covers the whole string whatever the limit. With a
// null `fit` the limit is ignored.
BOOL WINAPI GetTextExtentExPointA(HDC hdc, LPCSTR text, int length, int max_extent, LPINT fit,
                                  LPINT dx, LPSIZE size);
BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR text, int length, int max_extent, LPINT fit,
                                  LPINT dx, LPSIZE size);
// The range includes both ends, so `widths` needs last - first + 1 entries: 26 for 'A' to 'Z'.
BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL WINAPI GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL WINAPI GetCharABCWidthsA(HDC hdc, UINT first, UINT last, LPABC widths);
BOOL WINAPI GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC widths);
// Call first with null metrics to get the size in bytes, allocate that much, then call again; 0
// means failure, as for a font with no outlines.
UINT WINAPI GetOutlineTextMetricsA(HDC hdc, UINT size, LPOUTLINETEXTMETRICA metrics);
int WINAPI EnumFontFamiliesExA(HDC hdc, LPLOGFONTA font, FONTENUMPROCA proc, LPARAM param,
                               DWORD flags);
int WINAPI EnumFontFamiliesExW(HDC hdc, LPLOGFONTW font, FONTENUMPROCW proc, LPARAM param,
                               DWORD flags);
int WINAPI EnumFontsA(HDC hdc, LPCSTR face_name, FONTENUMPROCA proc, LPARAM param);

// --- Output and alignment ---

// The failure value of SetTextAlign and GetTextAlign.
#define GDI_ERROR 0xFFFFFFFFL

// SetTextAlign's flags: where the reference point lies on the text, and
// whether output starts at the current position and moves it.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit (6 is 4 + 2), as TA_BASELINE contains TA_BOTTOM (24 is 16 + 8). Mask
// and compare, (align & TA_CENTER) == TA_RIGHT, since testing a single bit would take centred text
// for right-aligned.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)
#define VTA_BASELINE TA_BASELINE
// For vertical baselines the same bits are read along the other axis, so the VTA names reuse TA
// values and can't be told from them by number.
#define VTA_LEFT TA_BOTTOM
#define VTA_RIGHT TA_TOP
#define VTA_CENTER TA_CENTER
#define VTA_BOTTOM TA_RIGHT
#define VTA_TOP TA_LEFT

// ExtTextOut's options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010
#define ETO_RTLREADING 0x0080
#define ETO_NUMERICSLOCAL 0x0400
#define ETO_NUMERICSLATIN 0x0800
#define ETO_IGNORELANGUAGE 0x1000
// Makes `dx` hold pairs, a horizontal then a vertical step for each character, so the array must
// be twice as long.
#define ETO_PDY 0x2000

UINT WINAPI SetTextAlign(HDC hdc, UINT align);
UINT WINAPI GetTextAlign(HDC hdc);
int WINAPI SetTextCharacterExtra(HDC hdc, int extra);
int WINAPI GetTextCharacterExtra(HDC hdc);
// Spreads `extra` over `count` break characters, carrying the rounding remainder from one output
// call to the next. Call it with 0, 0 before a new line, or the old remainder carries over.
BOOL WINAPI SetTextJustification(HDC hdc, int extra, int count);
// A null `dx` uses the font's own spacing. With ETO_OPAQUE and a length of 0 it just fills `rect`
// with the background colour.
BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                        UINT length, const INT* dx);
BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                        UINT length, const INT* dx);
// With no stops given, tabs fall every eight average character widths; a single stop repeats at
// its multiples. `tab_origin` is where tabs are measured from, so a line drawn in pieces keeps its
// columns.
LONG WINAPI TabbedTextOutA(HDC hdc, int x, int y, LPCSTR text, int length, int tab_count,
                           const INT* tab_stops, int tab_origin);
LONG WINAPI TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int length, int tab_count,
                           const INT* tab_stops, int tab_origin);
// Packs the height in the high word and the width in the low one: 120 wide and 16 high gives
// 0x00100078.
DWORD WINAPI GetTabbedTextExtentA(HDC hdc, LPCSTR text, int length, int tab_count,
                                  const INT* tab_stops);
DWORD WINAPI GetTabbedTextExtentW(HDC hdc, LPCWSTR text, int length, int tab_count,
                                  const INT* tab_stops);

// --- Text in rectangles ---

// GrayString's output function: draws `count` characters of `data` into
// the memory context `hdc` at (0, 0); FALSE when it could not.
typedef BOOL(CALLBACK* GRAYSTRINGPROC)(HDC hdc, LPARAM data, int count);

// With a null `output`, `data` must point to the string itself, which is drawn by TextOut. A
// `count` of 0 has the length measured, which also requires `data` to be a string; a zero width or
// height is measured likewise.
BOOL WINAPI GrayStringA(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x,
                        int y, int width, int height);
BOOL WINAPI GrayStringW(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x,
                        int y, int width, int height);

#ifdef __cplusplus
}
#endif
