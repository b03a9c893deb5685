// Text on a device context: the selected font's glyph source, TextOutA's
// drawing and GetTextExtentPoint32A's measure.  Arguments arrive checked;
// nothing here reports to the call trace or sets the last error.
#pragma once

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
// cells are filled with the background colour first.
void draw_text(DeviceContext& dc, int x, int y, const char* text, int length);

// GetTextExtentPoint32A's work: the sum of the advances (at most INT_MAX)
// by the font's cell height.  False when the context has no font at all.
bool text_extent(DeviceContext& dc, const char* text, int length, SIZE* size);

}  // namespace zorvic::gdi
