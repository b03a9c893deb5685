// Text laid out in a rectangle (DrawText's work) and the metrics of a
// context's font (GetTextMetrics' work).  Arguments arrive checked; nothing
// here reports to the call trace or sets the last error.  The characters
// are Windows-1252 cells, as the glyphs draw them.
#pragma once

#include "gdi/dc.h"
#include "windows.h"

namespace zorvic::gdi {

// The metrics of the context's font.  False when the context has no font.
bool text_metrics(DeviceContext& dc, TEXTMETRICA* metrics);

// How a run of text is laid out: the DT_ flags, the tab stop spacing in
// average character widths (DT_TABSTOP's count, DRAWTEXTPARAMS' length;
// 0 is eight), the margins inside the rectangle, and where to say how much
// was laid out.
struct TextLayout {
  UINT format = 0;
  int tab_chars = 0;
  int left_margin = 0;
  int right_margin = 0;
  // When given, receives how many characters of the text were laid out:
  // all of them, or up to the first line below the rectangle.
  int* processed = nullptr;
};

// DrawText's work for `length` >= 0 characters: lines broken at "\r\n",
// "\n\r", "\r" and "\n" (unless DT_SINGLELINE), and between words where a
// line would pass the rectangle's right edge (DT_WORDBREAK), each line
// placed by the horizontal flags one font height below the last (plus the
// external leading with DT_EXTERNALLEADING); a single line is placed
// vertically by DT_VCENTER or DT_BOTTOM.  "&x" underlines x and "&&" is one
// "&" unless DT_NOPREFIX.  With DT_CALCRECT nothing is drawn and `rect`
// becomes the text's extent from its left and top; otherwise the output is
// confined to `rect` unless DT_NOCLIP, and lines below the rectangle are
// not laid out.  Returns the text's height from the rectangle's top (to the
// bottom of the last line); 0 when the context has no font.
int draw_formatted_text(DeviceContext& dc, const char* text, int length, RECT* rect,
                        const TextLayout& layout);

}  // namespace zorvic::gdi
