// Text on a device context: the selected font's glyph source, TextOutA's
// drawing and GetTextExtentPoint32A's measure.  Arguments arrive checked;
// nothing here reports to the call trace or sets the last error.
#pragma once

#include <string>

#include "gdi/dc.h"
#include "windows.h"

namespace zorvic::gdi {

// The glyph source of the context's selected font (the SYSTEM_FONT one when
// it holds no valid font), realised the first time text needs it and kept
// until another font is selected.  Null only when no font can be made.
text::SizedFont* glyph_source(DeviceContext& dc);

// TextOutA's work for `length` >= 1 characters at `text`: in the default
// alignment (TA_TOP | TA_LEFT) (x, y) is the top-left corner of the first
// character cell and the baseline lies the font's ascent below it; a turned
// font turns the whole run about (x, y).  In opaque background mode the
// cells are filled with the background colour first.  `limit`, when given,
// confines the output further to that rectangle (device coordinates), as
// DrawText confines it to its rectangle.
void draw_text(DeviceContext& dc, int x, int y, const char* text, int length,
               const RECT* limit = nullptr);

// A bar in the text colour under the characters of a run drawn at (x, y):
// `from` pixels along the baseline to `to`, one pixel high, a pixel below
// the baseline (the underline of a mnemonic prefix).  Confined as above.
void draw_text_bar(DeviceContext& dc, int x, int y, int from, int to, const RECT* limit = nullptr);

// A wide string as the characters the glyphs draw: Windows-1252, one cell a
// character (a surrogate pair is one); a character outside the code page
// becomes one of its unused bytes, which draws the face's missing glyph.
std::string cells_of_wide(const wchar_t* text, int length);

// GetTextExtentPoint32A's work: the sum of the advances (at most INT_MAX)
// by the font's cell height.  False when the context has no font at all.
bool text_extent(DeviceContext& dc, const char* text, int length, SIZE* size);

}  // namespace zorvic::gdi
