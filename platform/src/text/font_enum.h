// Font enumeration's records: the installed faces (font_match.h) as the
// ENUMLOGFONTEXW and NEWTEXTMETRICEXW records Win32 hands an enumeration's
// callback, one a face and character set.  The caller runs the callbacks.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace zorvic::text {

struct EnumEntry {
  ENUMLOGFONTEXW logfont;
  NEWTEXTMETRICEXW metrics;
  DWORD type;  // TRUETYPE_FONTTYPE
};

// The entries of an enumeration.  An empty `family` lists every family once
// (its first style); a family name lists each of its styles.  `charset`
// DEFAULT_CHARSET gives each face once for every character set it covers,
// any other value only the faces that cover that one, once.
std::vector<EnumEntry> enumerate_fonts(const std::string& family, int charset);

// The ANSI forms of the records.
void narrow_entry(const EnumEntry& entry, ENUMLOGFONTEXA* logfont, NEWTEXTMETRICEXA* metrics);

}  // namespace zorvic::text
