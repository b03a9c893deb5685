// Whether text drawn in opaque mode fills its box with the background
// colour, upright and rotated, and that transparent mode does not.  Fonts
// differ between systems, so only the presence of background pixels is
// reported, never the glyphs' pixels.
#include <windows.h>

#include "report.h"
#include "surface.h"

namespace {

const COLORREF kBackground = RGB(255, 0, 0);

// Draws "HHHH" with a font at `escapement` tenths of a degree and reports
// whether any pixel took the background colour.
void draw(const char* key, int escapement, int mode, int x, int y) {
  Surface s(120, 120);
  HFONT font = CreateFontA(-16, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE,
                           ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
  HGDIOBJ old = SelectObject(s.dc, font);
  SetBkMode(s.dc, mode);
  SetBkColor(s.dc, kBackground);
  SetTextColor(s.dc, RGB(0, 0, 0));
  report::line(std::string(key) + ".result", report::num(TextOutA(s.dc, x, y, "HHHH", 4)));
  int background = 0, text = 0;
  for (int py = 0; py < s.height; ++py) {
    for (int px = 0; px < s.width; ++px) {
      const COLORREF c = GetPixel(s.dc, px, py);
      if (c == kBackground) ++background;
      if (c == RGB(0, 0, 0)) ++text;
    }
  }
  report::line(std::string(key) + ".text_drawn", text > 0 ? "yes" : "no");
  report::line(std::string(key) + ".box_filled", background > 0 ? "yes" : "no");
  SelectObject(s.dc, old);
  DeleteObject(font);
}

}  // namespace

int main(int argc, char** argv) {
  report::begin(argc, argv);
  draw("upright_opaque", 0, OPAQUE, 10, 10);
  draw("upright_transparent", 0, TRANSPARENT, 10, 10);
  draw("rotated_opaque", 900, OPAQUE, 40, 100);
  draw("rotated_transparent", 900, TRANSPARENT, 40, 100);
  return 0;
}
