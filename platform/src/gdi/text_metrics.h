// The metrics of a context's font: GetTextMetrics', GetTextFace's,
// GetCharWidth32's, GetCharABCWidths', GetTextExtentExPoint's and
// GetOutlineTextMetrics' work.  Arguments arrive checked; nothing here
// reports to the call trace or sets the last error.  Sizes are in device
// pixels, as the realised font lays text out.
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

// GetTextExtentExPoint's work over `length` Windows-1252 cells: the whole
// run's extent in `size`; in `dx` (when given) the extent up to and with
// each character; in `fit` (when given) how many characters fit within
// `max_extent` pixels.  False when the context has no font.
bool text_extent_ex(DeviceContext& dc, const char* text, int length, int max_extent, INT* fit,
                    INT* dx, SIZE* size);

// GetOutlineTextMetricsA's record, with its names after it: `bytes`
// receives the whole (the record's otmSize bytes).  False when the font
// has no outline face.
bool outline_metrics(DeviceContext& dc, std::string* bytes);

}  // namespace zorvic::gdi
