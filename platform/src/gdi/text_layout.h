// Text laid out in a rectangle (DrawText's work), greyed text
// (GrayString's) and the metrics of a context's font (GetTextMetrics'
// work).  Arguments arrive checked; nothing here sets the last error or
// reports to the call trace, but for the program's own output function,
// reported as a callback.  The characters are Windows-1252 cells, as the
// glyphs draw them.
#pragma once

#include <vector>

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
  // When given, receives the last line an ellipsis shortened as it is
  // shown: each character by its place in the text, -1 for a dot of the
  // ellipsis (DT_MODIFYSTRING's string).  Left alone when none was.
  std::vector<int>* shown = nullptr;
};

// DrawText's work for `length` >= 0 characters, each advancing by the
// font's advance and the context's character extra as output lays it
// (measured, broken and placed so as drawn): lines broken at "\r\n",
// "\n\r", "\r" and "\n" (unless DT_SINGLELINE), and between words where a
// line would pass the rectangle's right edge (DT_WORDBREAK), each line
// placed by the horizontal flags one font height below the last (plus the
// external leading with DT_EXTERNALLEADING); a single line is placed
// vertically by DT_VCENTER or DT_BOTTOM.  "&x" underlines x and "&&" is one
// "&" unless DT_NOPREFIX.  Ellipses: DT_PATH_ELLIPSIS shortens a line that
// does not fit in its middle, keeping the part from its last backslash;
// DT_WORD_ELLIPSIS cuts short any line that does not fit; DT_END_ELLIPSIS
// cuts short the text's last line where it does not fit, and ends the last
// line drawn with an ellipsis when more text follows below the rectangle;
// with DT_EXPANDTABS an ellipsis shortens only what follows a line's last
// tab.  DT_EDITCONTROL lays out no line the rectangle's bottom cuts (but
// the first) and breaks a word too long for its line where it passes the
// edge.  A prefix's underline may take the row just below the rectangle.
// With DT_CALCRECT nothing is drawn and `rect`
// becomes the text's extent from its left and top; otherwise the output is
// confined to `rect` unless DT_NOCLIP, and lines below the rectangle are
// not laid out.  Returns the text's height from the rectangle's top (to the
// bottom of the last line); 0 when the context has no font.
//
// The rectangle, the margins, DT_CALCRECT's rectangle and the height are
// logical units.  Under a mapping the text is laid out in them as the
// program measures it (the font's metrics as GetTextMetrics gives them,
// each stretch between tabs as GetTextExtentPoint32 measures it), lines
// stacked down the page, the height negative where y goes up; each line's
// pieces then go through the mapping and are drawn as TextOut draws runs.
// DT_VCENTER and DT_BOTTOM place a single line by the unsigned line height
// from the rectangle's edges whichever way y goes, so where y goes up a
// bottom-aligned line lies below the rectangle and is cut away.
int draw_formatted_text(DeviceContext& dc, const char* text, int length, RECT* rect,
                        const TextLayout& layout);

// GrayString's work on the checked context `hdc`: what `output` draws
// (called with `data` and `count`), or else the `cell_count` cells at
// `cells`, drawn in white into a monochrome memory context of
// `width` x `height` (0: the cells' extent) cleared to black with the
// context's font selected, then every other pixel of it (those an even
// number of steps from its corner) filled with `brush` (null: the
// context's brush) at (x, y); every pixel drawn when an output function
// asked for the whole string (count -1) fails.  False when nothing could
// be drawn or the output function failed.
bool gray_string(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count,
                 const char* cells, int cell_count, int x, int y, int width, int height);

}  // namespace zorvic::gdi
