// The metrics of a context's font: GetTextMetrics', GetTextFace's,
// GetCharWidth32's, GetCharABCWidths', GetTextExtentExPoint's and
// GetOutlineTextMetrics' work.  Arguments arrive checked; nothing here
// reports to the call trace or sets the last error.  The metrics record and
// the character widths are the device pixels the realised font lays text
// out in (the entry points take them to logical units); the fitting
// extents and the outline record come back in logical units already.
#pragma once

#include <string>

#include "gdi/dc.h"
#include "windows.h"

namespace zorvic::gdi {

// The wide record of the context's font.  False when the context has no font.
bool font_metrics(DeviceContext& dc, TEXTMETRICW* metrics);

// The family name of the context's font; false when it has none.
bool font_face_name(DeviceContext& dc, std::string* name);

// The advances of characters first..last (Unicode code points, or
// Windows-1252 bytes when `ansi`).  False when the context has no font.
bool char_advances(DeviceContext& dc, UINT first, UINT last, bool ansi, INT* widths);

// Their blank-ink-blank widths.  False when the context has no font or its
// font has no outline face: Win32 gives these for TrueType faces only.
bool char_abc_widths(DeviceContext& dc, UINT first, UINT last, bool ansi, ABC* widths);

// GetTextExtentExPoint's work over `length` Windows-1252 cells, in logical
// units: the whole run's extent in `size`; in `dx` (when given) the extent
// up to and with each character (only of those that fit when a fit is
// asked); in `fit` (when given) how many characters fit within
// `max_extent`.  Each extent is the font's advances up to there (under a
// mapping their pixels through the inverse scale, rounded once, as
// GetTextExtentPoint32 measures that much) plus the character extra of
// each character so far; the height is GetTextMetrics' height.  False when
// the context has no font.
bool text_extent_ex(DeviceContext& dc, const char* text, int length, int max_extent, INT* fit,
                    INT* dx, SIZE* size);

// GetOutlineTextMetricsA's record, with its names after it: `bytes`
// receives the whole (the record's otmSize bytes).  Its sizes and places
// are logical units: the TEXTMETRIC part as GetTextMetrics gives it, the
// others through the inverse scale of their axis (halves rounded upward),
// unsigned ones kept positive whichever way y goes; the em square, the
// slope, the italic angle and the minimum size stay the face's own.  False
// when the font has no outline face.
bool outline_metrics(DeviceContext& dc, std::string* bytes);

}  // namespace zorvic::gdi
