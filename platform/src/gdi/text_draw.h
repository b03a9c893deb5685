// Text on a device context: the selected font's glyph source, the output of
// TextOut, ExtTextOut and TabbedTextOut, and the extents that measure them.
// Arguments arrive checked; nothing here reports to the call trace or sets
// the last error.  Positions and rectangles are device coordinates: the
// entry points convert logical ones before they call in.
//
// How a run lies along its baseline: each character advances the pen by
// the font's advance plus the context's character extra (SetTextCharacter-
// Extra), a break character (the space) by the justification's share too
// (SetTextJustification).  Advances the caller gives (ExtTextOut's lpDx)
// replace the font's and take no justification, but still the extra.  A turned font (escapement)
// turns the whole run about its reference point, alignment included.
//
// Under a mapping the extra, the justification and the caller's advances
// are logical units, and a run is laid out in logical units as the program
// measures it: each character's place from the run's start is the font's
// advances before it through the inverse scale (rounded once, as
// GetTextExtentPoint32 measures that much of the run) plus the extra and
// the justification's shares before it.  Each place, the run's advance and
// the cell's ascent and descent (GetTextMetrics' logical ones) then go to
// pixels on their own, from the reference point's pixel; so under x 4/3 a
// run 26 units long is 35 pixels whatever its characters' pixels add up
// to, and its cell 21 pixels high from a 16-unit one.  With TA_UPDATECP
// the position goes back to logical units from the pixel the run ends at.
#pragma once

#include <string>

#include "gdi/dc.h"
#include "windows.h"

namespace zorvic::gdi {

// The glyph source of the context's selected font (the SYSTEM_FONT one when
// it holds no valid font), realised the first time text needs it and kept
// until another font is selected.  Null only when no font can be made.
text::SizedFont* glyph_source(DeviceContext& dc);

// The characters of one output call and how they advance.
struct TextRun {
  const char* text = nullptr;
  int length = 0;
  // The caller's advances, one a character (ExtTextOut's lpDx), or with
  // `dx_pairs` (ETO_PDY) an x and a y offset a character, the y offset
  // moving the next character up the cell; the character extra is added to
  // each.  Null: the font's advances with the extra and justification.
  const INT* dx = nullptr;
  bool dx_pairs = false;
  // Glyph indices of the face in place of the characters (ETO_GLYPH_INDEX),
  // `length` of them: each advances by its glyph's advance, none is a break
  // character, and they are drawn as 1-bit glyphs.
  const WORD* glyphs = nullptr;
};

// ExtTextOut's work (TextOut's with no options and no rectangle).  The
// reference point is (x, y), or the current position with TA_UPDATECP; the
// context's alignment places the run's cells against it: TA_LEFT,
// TA_CENTER or TA_RIGHT along the baseline, TA_TOP, TA_BASELINE or
// TA_BOTTOM across it.  With TA_UPDATECP the current position moves to the
// far end of the run for TA_LEFT, to its start for TA_RIGHT, and stays for
// TA_CENTER.  With a rectangle (else both are ignored) ETO_OPAQUE fills it
// with the background colour first, whatever the background mode, and
// ETO_CLIPPED confines the text to it.  In opaque background mode the cells
// are filled too.  An underlined or struck-out font draws its bars across
// the run.  Justification consumes the remainder it hands out.
void text_out(DeviceContext& dc, int x, int y, UINT options, const RECT* rect, const TextRun& run);

// Whether text on the context follows its world transform in full, not
// the mapping's scale alone: in GM_ADVANCED, a transform that turns,
// shears or mirrors.  Text then goes through world_text_out.
bool text_follows_world(const DeviceContext& dc);

// text_out's work under such a transform, with the point, the current
// position and the rectangle in logical units.  The run is laid out in
// logical units as under any mapping (the font made at its mapped size),
// and everything it draws goes through the transform: each glyph's pen
// point, the glyph's outline itself (turned, sheared or mirrored with the
// transform's linear part), the cells of opaque mode, the font's bars, and
// ETO_OPAQUE's rectangle, which becomes the parallelogram its corners
// span.  ETO_CLIPPED confines the text to the device box of those corners.
void world_text_out(DeviceContext& dc, int x, int y, UINT options, const RECT* rect,
                    const TextRun& run);

// DrawText's way of drawing one line: (x, y) is the top-left corner of the
// first character cell whatever the context's alignment, the current
// position stays, no justification is applied, and `limit`, when given,
// confines the output to that rectangle.  In opaque background mode the
// cells are filled with the background colour first.
void draw_text(DeviceContext& dc, int x, int y, const char* text, int length,
               const RECT* limit = nullptr);

// A bar in the text colour under the characters of a run drawn at (x, y):
// `from` pixels along the baseline to `to`, one pixel high, a pixel below
// the baseline (the underline of a mnemonic prefix).  Confined as above.
void draw_text_bar(DeviceContext& dc, int x, int y, int from, int to, const RECT* limit = nullptr);

// Lengths the driver measures in device pixels as the logical units the
// entry points report: through the inverse of the mapping's scale on that
// axis, rounded to the nearest unit (halves away from zero), the sign
// kept.  Metrics across the baseline take the y axis, along it the x axis.
int length_to_logical_x(const DeviceContext& dc, int length);
int length_to_logical_y(const DeviceContext& dc, int length);
// And back: a length of a run's layout in logical units as pixels, as the
// run's places go (through the axis' scale with its sign, halves rounded
// upward along the device axis), its sign kept.
int text_length_to_device(const DeviceContext& dc, long long units, bool along_x);
// A font's metrics (the wide record) in logical units.
void metrics_to_logical(const DeviceContext& dc, TEXTMETRICW* metrics);

// A wide string as the characters the glyphs draw: Windows-1252, one cell a
// character (a surrogate pair is one); a character outside the code page
// becomes one of its unused bytes, which draws the face's missing glyph.
std::string cells_of_wide(const wchar_t* text, int length);

// The advance of one character as output lays it: the font's advance with
// the context's character extra (justification not included).
int spaced_advance(DeviceContext& dc, text::SizedFont& font, unsigned char c);

// GetTextExtentPoint32A's work: the run's advances as text_out lays them
// (character extra and the justification still to hand out included), at
// most INT_MAX, by the font's cell height; no text measures 0 by 0.  False
// when the context has no font at all.
bool text_extent(DeviceContext& dc, const char* text, int length, SIZE* size);

// GetTextExtentPoint32A's work in the logical units the program measures
// in: under a mapping the run is laid out as text_out lays it (the font's
// advances in logical units, the extra and the justification added in
// logical units) and its cell height is GetTextMetrics' height; with the
// identity mapping text_extent's pixels.
bool logical_text_extent(DeviceContext& dc, const char* text, int length, SIZE* size);

// TabbedTextOutA's work, or with `draw` false GetTabbedTextExtentA's: the
// text is drawn in pieces between its tabs, each tab moving the pen to the
// next tab stop past it.  Stops are counted from `origin`: with no stops
// (`count` 0 or `stops` null) one every eight average character widths;
// with one, one every stops[0] (a stop of 0 sends every tab back to the
// origin); with more, those, then the standard ones past the last.  The
// text after a tab starts at its stop, or with a negative stop ends at
// |stop| (right-aligned there) when it fits between the pen and that stop,
// the tab going on to a later stop when it does not.  Each
// piece is output as text_out outputs it at its place in that layout (the
// context's alignment and current position apply to it as to any run),
// and in opaque background mode the piece's span with the gap after it,
// from y down a cell, is filled first.  The result packs the width from x
// to the pen's end (low word) and the cell height (high word); 0 for no
// text or when the context has no font.  The point, the stops, the origin
// and the result are logical units: under a mapping the pieces are laid
// out in them, each piece measured as logical_text_extent measures it, and
// then output through the mapping.
DWORD tabbed_text(DeviceContext& dc, int x, int y, const char* text, int length, int count,
                  const INT* stops, int origin, bool draw);

}  // namespace zorvic::gdi
