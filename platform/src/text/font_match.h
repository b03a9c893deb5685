// Face matching: turns a font request (face name, weight, italic, pitch and
// family) into an installed font file through fontconfig, preferring the
// metric-compatible stand-ins Debian ships for the usual Windows faces.
#pragma once

#include <string>
#include <vector>

namespace zorvic::text {

// What a request resolved to.  An empty path means nothing scalable was
// found at all; the caller then falls back to its built-in box glyphs.
struct FaceFile {
  std::string path;
  int index = 0;           // face index within the file
  std::string family;      // the family fontconfig reports first
  bool bold = false;       // the file's own face is bold (weight >= demibold)
  bool italic = false;     // the file's own face is italic or oblique
  bool monospace = false;  // the face declares mono or char-cell spacing
  // The Windows core face (Arial, Times New Roman, Courier New) the file
  // stands in for when the request named it: the name the font then gives
  // as its face and family, as Windows' own face would.  Empty otherwise.
  std::string windows_name;
};

// Resolves a request.  `face_name` may be null or empty (the default face).
// Each call is a handful of fontconfig queries; callers cache the result.
// A name that is neither an installed family nor a look-alike name makes
// none once its weight, slant and kind have been resolved before.
FaceFile match_face(const char* face_name, bool bold, bool italic, int pitch_and_family);

// Installed scalable faces, as font enumerations list them: every face of
// `family` (compared without case), or every face of every family when it
// is empty; by family, and within a family regular, bold, italic and bold
// italic.  Each entry is a FaceFile of its own.  Windows' core faces are
// families too: "Arial" lists the faces of its stand-in under that name
// (windows_name set), and the list of every family holds them beside the
// stand-ins' own names.
std::vector<FaceFile> installed_faces(const std::string& family);

// Number of fontconfig match queries made in this process (tests check that
// repeated drawing makes none).
long fontconfig_queries();

}  // namespace zorvic::text
