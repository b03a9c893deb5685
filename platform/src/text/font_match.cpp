// Face matching through fontconfig.  Windows face names are first tried as
// installed family names, then through a table of look-alikes (the
// Liberation faces are metric-compatible with Times New Roman, Arial and
// Courier New), then by the generic kind the pitch-and-family bits ask for,
// then as any scalable face at all.  A look-alike found for one of
// Windows' core faces (Arial, Times New Roman, Courier New) answers to the
// core face's name, and enumerations list the core faces as families.
#include "text/font_match.h"

#include <fontconfig/fontconfig.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <tuple>

#include "windows.h"

namespace zorvic::text {
namespace {

long g_queries = 0;

bool g_finished = false;

void finish() {
  // Releases fontconfig at exit (it keeps allocations the leak checker
  // cannot trace otherwise); later requests fall back to the built-in boxes.
  g_finished = true;
  FcFini();
}

FcConfig* config() {
  // Loaded once (fontconfig's own cache makes this cheap after the first
  // run on a machine) and kept until exit.
  static bool ready = [] {
    if (!FcInit()) return false;
    std::atexit(finish);
    return true;
  }();
  return ready && !g_finished ? FcConfigGetCurrent() : nullptr;
}

enum class Check {
  family,  // the match must carry the requested family name
  any,     // whatever fontconfig offers for a generic name
};

struct Alias {
  const char* name;         // lower case
  const char* families[4];  // tried in order, each checked by family name
  const char* generic;      // then this generic name
  bool force_bold;          // the name itself asks for bold
};

// Look-alikes for the faces Windows programs name.  "Small Fonts" is a tiny
// raster face on Windows; a plain sans is the nearest scalable kind.
const Alias kAliases[] = {
    {"times new roman", {"Liberation Serif", "Nimbus Roman", "DejaVu Serif"}, "serif", false},
    {"times", {"Liberation Serif", "Nimbus Roman", "DejaVu Serif"}, "serif", false},
    {"ms serif", {"Liberation Serif", "Nimbus Roman", "DejaVu Serif"}, "serif", false},
    {"arial", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}, "sans-serif", false},
    {"helvetica", {"Liberation Sans", "Nimbus Sans", "DejaVu Sans"}, "sans-serif", false},
    {"ms sans serif", {"Liberation Sans", "DejaVu Sans", "Nimbus Sans"}, "sans-serif", false},
    {"microsoft sans serif", {"Liberation Sans", "DejaVu Sans"}, "sans-serif", false},
    {"ms shell dlg", {"Liberation Sans", "DejaVu Sans"}, "sans-serif", false},
    {"small fonts", {"DejaVu Sans", "Liberation Sans", "Nimbus Sans"}, "sans-serif", false},
    {"system", {"Liberation Sans", "DejaVu Sans", "Nimbus Sans"}, "sans-serif", false},
    {"courier new", {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"}, "monospace", false},
    {"courier new bold",
     {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"},
     "monospace",
     true},
    {"courier", {"Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"}, "monospace", false},
    {"console", {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"}, "monospace", false},
    {"lucida console",
     {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"},
     "monospace",
     false},
    {"fixedsys", {"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono"}, "monospace", false},
    {"terminal", {"Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono"}, "monospace", false},
    // Script faces: a chancery when one is installed, a serif otherwise.
    {"script", {"Z003", "URW Chancery L", "TeX Gyre Chorus"}, "serif", false},
};

bool same_name(std::string_view a, std::string_view b);

// Windows' core faces among the look-alike names, as Windows spells them:
// their stand-ins report these names, and enumerations list them.
const char* const kCoreFaces[] = {"Arial", "Times New Roman", "Courier New"};

// The core face a requested name is (compared without case), or null.
const char* core_face(std::string_view name) {
  for (const char* core : kCoreFaces) {
    if (same_name(name, core)) return core;
  }
  return nullptr;
}

const Alias* alias_of(std::string_view name) {
  const Alias* alias = nullptr;
  for (const Alias& a : kAliases) {
    if (same_name(name, a.name)) alias = &a;
  }
  return alias;
}

// The look-alikes of "Script", also tried for unknown names that ask for
// FF_SCRIPT.
const Alias* script_alias() {
  for (const Alias& a : kAliases) {
    if (same_name(a.name, "script")) return &a;
  }
  return nullptr;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Fills `out` from a matched pattern; false when it has no usable file.
bool describe(FcPattern* match, FaceFile* out) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  FcBool scalable = FcFalse;
  if (FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable)
    return false;  // bitmap-only faces cannot be drawn at the requested size
  out->path = reinterpret_cast<const char*>(file);
  int index = 0;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  out->index = index;
  FcChar8* family = nullptr;
  out->family.clear();
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
    out->family = reinterpret_cast<const char*>(family);
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  out->bold = weight >= FC_WEIGHT_DEMIBOLD;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  out->italic = slant != FC_SLANT_ROMAN;
  int spacing = FC_PROPORTIONAL;
  FcPatternGetInteger(match, FC_SPACING, 0, &spacing);
  out->monospace = spacing == FC_MONO || spacing == FC_CHARCELL;
  return true;
}

bool has_family(FcPattern* match, const char* family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (value && same_name(reinterpret_cast<const char*>(value), family)) return true;
  }
  return false;
}

// One fontconfig match for a family name (or none for the default face).
bool query(const char* family, bool bold, bool italic, Check check, FaceFile* out) {
  FcConfig* c = config();
  if (!c) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  if (family) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(c, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(c, pattern, &result);
  ++g_queries;
  FcPatternDestroy(pattern);
  if (!match) return false;
  bool ok = describe(match, out);
  if (ok && check == Check::family) ok = family && has_family(match, family);
  FcPatternDestroy(match);
  return ok;
}

// Any scalable face, when even the default match is not one.
bool any_scalable(FaceFile* out) {
  FcConfig* c = config();
  if (!c) return false;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT,
                                          FC_SPACING, FC_SCALABLE, static_cast<char*>(nullptr));
  FcFontSet* set = FcFontList(c, pattern, objects);
  ++g_queries;
  bool found = false;
  for (int i = 0; set && i < set->nfont && !found; ++i) found = describe(set->fonts[i], out);
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  return found;
}

// Generic names are taken as fontconfig resolves them: its "monospace"
// alias lists mono faces that do not all declare their spacing, so the
// result is not checked further.
const char* generic_for(int pitch_and_family) {
  switch (pitch_and_family & 0xF0) {
    case FF_ROMAN:
      return "serif";
    case FF_SWISS:
      return "sans-serif";
    case FF_MODERN:
      return "monospace";
    case FF_SCRIPT:
      return "serif";  // after the script look-alikes
    default:
      break;
  }
  if ((pitch_and_family & 0x03) == FIXED_PITCH) return "monospace";
  return "sans-serif";
}

std::string lower_case(std::string_view name) {
  std::string out(name);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// Whether a name may be an installed family.  The family names of every
// installed font are listed once, in lower case: a name that is none of
// them cannot pass the family check of a query, so no query is made for it.
// When the list cannot be made, every name may be installed.
bool may_be_installed(const std::string& name) {
  static std::set<std::string>* families = nullptr;  // never destroyed, as the config
  static bool unlisted = false;
  FcConfig* c = config();
  if (!c) return false;
  if (!families && !unlisted) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr));
    FcFontSet* set = pattern && objects ? FcFontList(c, pattern, objects) : nullptr;
    ++g_queries;
    if (set) {
      families = new std::set<std::string>;
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* value = nullptr;
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &value) == FcResultMatch;
             ++k)
          if (value) families->insert(lower_case(reinterpret_cast<const char*>(value)));
      }
      FcFontSetDestroy(set);
    } else {
      unlisted = true;
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
  }
  return !families || families->count(lower_case(name)) != 0;
}

// What a name that is neither an installed family nor a look-alike name
// resolves to: it depends only on the weight, the slant and the kind the
// pitch and family bits ask for, so it is worked out once for each of those
// (a few dozen at most) however many such names a program uses.
FaceFile fallback(bool bold, bool italic, int pitch_and_family) {
  static auto* known = new std::map<std::tuple<bool, bool, bool, std::string>, FaceFile>;
  if (!config()) return FaceFile{};
  const bool script = (pitch_and_family & 0xF0) == FF_SCRIPT;
  const char* generic = generic_for(pitch_and_family);
  const auto key = std::make_tuple(bold, italic, script, std::string(generic));
  auto it = known->find(key);
  if (it != known->end()) return it->second;
  FaceFile out;
  bool found = false;
  if (script) {
    for (const char* family : script_alias()->families) {
      if (!found && family) found = query(family, bold, italic, Check::family, &out);
    }
  }
  if (!found) found = query(generic, bold, italic, Check::any, &out);
  if (!found) found = query(nullptr, bold, italic, Check::any, &out);
  if (!found) found = any_scalable(&out);
  if (!found) out = FaceFile{};
  known->emplace(key, out);
  return out;
}

}  // namespace

long fontconfig_queries() {
  return g_queries;
}

FaceFile match_face(const char* face_name, bool bold, bool italic, int pitch_and_family) {
  FaceFile out;
  std::string name;
  if (face_name) name.assign(face_name, strnlen(face_name, LF_FACESIZE - 1));
  const Alias* alias = alias_of(name);
  if (alias && alias->force_bold) bold = true;

  // A name that is itself an installed family wins (a program may ask for
  // "DejaVu Sans" directly), except the look-alike names, whose own family
  // would never be installed under that name on Linux anyway.
  if (!alias) {
    if (!name.empty() && may_be_installed(name) &&
        query(name.c_str(), bold, italic, Check::family, &out))
      return out;
    return fallback(bold, italic, pitch_and_family);
  }
  // Whatever stands in for one of Windows' core faces answers to its name.
  const char* core = core_face(name);
  auto named = [&] {
    if (core) out.windows_name = core;
    return out;
  };
  for (const char* family : alias->families) {
    if (family && query(family, bold, italic, Check::family, &out)) return named();
  }
  if (query(alias->generic, bold, italic, Check::any, &out)) return named();
  const char* generic = generic_for(pitch_and_family);
  if (query(generic, bold, italic, Check::any, &out)) return named();
  if (query(nullptr, bold, italic, Check::any, &out)) return named();
  if (any_scalable(&out)) return named();
  return FaceFile{};
}

namespace {

// The installed faces fontconfig lists for a family name (every family when
// empty), sorted and one a style, without the core faces' names.
std::vector<FaceFile> listed_faces(const std::string& family) {
  std::vector<FaceFile> faces;
  FcConfig* c = config();
  if (!c) return faces;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                                          FC_SPACING, FC_SCALABLE, nullptr);
  if (!pattern || !objects) {
    if (pattern) FcPatternDestroy(pattern);
    if (objects) FcObjectSetDestroy(objects);
    return faces;
  }
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (!family.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcFontSet* set = FcFontList(c, pattern, objects);
  FcPatternDestroy(pattern);
  FcObjectSetDestroy(objects);
  if (!set) return faces;
  for (int i = 0; i < set->nfont; ++i) {
    FaceFile face;
    if (!describe(set->fonts[i], &face) || face.family.empty()) continue;
    if (!family.empty() && !has_family(set->fonts[i], family.c_str())) continue;
    if (!family.empty()) face.family = family;  // as asked, whatever its other names
    faces.push_back(face);
  }
  FcFontSetDestroy(set);
  std::sort(faces.begin(), faces.end(), [](const FaceFile& a, const FaceFile& b) {
    std::string la = lower_case(a.family), lb = lower_case(b.family);
    if (la != lb) return la < lb;
    auto rank = [](const FaceFile& f) { return (f.italic ? 2 : 0) + (f.bold ? 1 : 0); };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return std::tie(a.path, a.index) < std::tie(b.path, b.index);
  });
  // One face a style: the same style again (another file of the family)
  // is left out.
  faces.erase(std::unique(faces.begin(), faces.end(),
                          [](const FaceFile& a, const FaceFile& b) {
                            return lower_case(a.family) == lower_case(b.family) &&
                                   a.bold == b.bold && a.italic == b.italic;
                          }),
              faces.end());
  return faces;
}

// The faces of a core face's stand-in, the first of its look-alikes that is
// installed, under the core face's name.
std::vector<FaceFile> core_faces(const char* core) {
  const Alias* alias = alias_of(core);
  if (!alias) return {};
  for (const char* family : alias->families) {
    if (!family) continue;
    std::vector<FaceFile> faces = listed_faces(family);
    if (faces.empty()) continue;
    for (FaceFile& face : faces) face.family = face.windows_name = core;
    return faces;
  }
  return {};
}

}  // namespace

std::vector<FaceFile> installed_faces(const std::string& family) {
  if (const char* core = core_face(family)) {
    // Windows' own face of that name is installed there; its stand-in is
    // here, unless a face of that very name is installed after all.
    std::vector<FaceFile> own = listed_faces(family);
    return own.empty() ? core_faces(core) : own;
  }
  std::vector<FaceFile> faces = listed_faces(family);
  if (!family.empty()) return faces;
  for (const char* core : kCoreFaces) {
    const bool installed = std::any_of(
        faces.begin(), faces.end(), [&](const FaceFile& f) { return same_name(f.family, core); });
    if (installed) continue;
    std::vector<FaceFile> stand_in = core_faces(core);
    // Into the order of families, before the first family after the name.
    auto at = std::find_if(faces.begin(), faces.end(), [&](const FaceFile& f) {
      return lower_case(f.family) > lower_case(core);
    });
    faces.insert(at, stand_in.begin(), stand_in.end());
  }
  return faces;
}

}  // namespace zorvic::text
