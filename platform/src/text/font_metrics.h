// The metrics records of a realised font, as Win32 fills them from the
// face's own tables: TEXTMETRIC (both forms), OUTLINETEXTMETRIC's fields and
// the enumeration's NEWTEXTMETRIC.  Nothing here knows of device contexts:
// the caller passes the font a context has selected and the request it was
// made from.
#pragma once

#include <string>

#include "text/font_face.h"
#include "windows.h"

namespace zorvic::text {

// GetTextMetricsW's record of `font`, realised from `request`.
void text_metrics(SizedFont& font, const LOGFONTA& request, TEXTMETRICW* metrics);

// The ANSI form of a wide record: the same sizes, the characters as the
// code page's bytes (the face's first character less two, to 0xFF).
void narrow_metrics(const TEXTMETRICW& wide, TEXTMETRICA* metrics);

// The face name GetTextFace reports: the family the face names itself.
std::string face_name(SizedFont& font);

// GetOutlineTextMetricsA's record for `font`: the fixed part, with the four
// name offsets counted from the start of the record; `names` receives the
// strings (family, face, style, full name, each NUL-terminated) that follow
// the record.  False for a font with no outline face (the built-in boxes).
bool outline_metrics(SizedFont& font, const LOGFONTA& request, OUTLINETEXTMETRICA* metrics,
                     std::string* names);

}  // namespace zorvic::text
