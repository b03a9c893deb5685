// The system colours of the classic Windows scheme and their brushes: one
// solid stock brush a colour, made together on first use, so that
// GetSysColorBrush gives the same handle every time, DeleteObject leaves it
// be, and (HBRUSH)(COLOR_x + 1) finds it wherever a brush is taken.
#include <memory>

#include "core/handles.h"
#include "gdi/driver.h"
#include "gdi/objects.h"
#include "windows.h"

namespace zorvic::gdi {
namespace {

struct Entry {
  COLORREF color;
  const char* brush_name;  // the stock brush's trace name
};

// Windows Classic, by COLOR_ index.  Index 25 names no colour; it reads as
// black and has a brush like the others.
constexpr Entry kScheme[kSystemColors] = {
    {RGB(192, 192, 192), "COLOR_SCROLLBAR_BRUSH"},
    {RGB(0, 128, 128), "COLOR_BACKGROUND_BRUSH"},
    {RGB(0, 0, 128), "COLOR_ACTIVECAPTION_BRUSH"},
    {RGB(128, 128, 128), "COLOR_INACTIVECAPTION_BRUSH"},
    {RGB(192, 192, 192), "COLOR_MENU_BRUSH"},
    {RGB(255, 255, 255), "COLOR_WINDOW_BRUSH"},
    {RGB(0, 0, 0), "COLOR_WINDOWFRAME_BRUSH"},
    {RGB(0, 0, 0), "COLOR_MENUTEXT_BRUSH"},
    {RGB(0, 0, 0), "COLOR_WINDOWTEXT_BRUSH"},
    {RGB(255, 255, 255), "COLOR_CAPTIONTEXT_BRUSH"},
    {RGB(192, 192, 192), "COLOR_ACTIVEBORDER_BRUSH"},
    {RGB(192, 192, 192), "COLOR_INACTIVEBORDER_BRUSH"},
    {RGB(128, 128, 128), "COLOR_APPWORKSPACE_BRUSH"},
    {RGB(0, 0, 128), "COLOR_HIGHLIGHT_BRUSH"},
    {RGB(255, 255, 255), "COLOR_HIGHLIGHTTEXT_BRUSH"},
    {RGB(192, 192, 192), "COLOR_BTNFACE_BRUSH"},
    {RGB(128, 128, 128), "COLOR_BTNSHADOW_BRUSH"},
    {RGB(128, 128, 128), "COLOR_GRAYTEXT_BRUSH"},
    {RGB(0, 0, 0), "COLOR_BTNTEXT_BRUSH"},
    {RGB(192, 192, 192), "COLOR_INACTIVECAPTIONTEXT_BRUSH"},
    {RGB(255, 255, 255), "COLOR_BTNHIGHLIGHT_BRUSH"},
    {RGB(0, 0, 0), "COLOR_3DDKSHADOW_BRUSH"},
    {RGB(192, 192, 192), "COLOR_3DLIGHT_BRUSH"},
    {RGB(0, 0, 0), "COLOR_INFOTEXT_BRUSH"},
    {RGB(255, 255, 225), "COLOR_INFOBK_BRUSH"},
    {RGB(0, 0, 0), "COLOR_25_BRUSH"},
    {RGB(0, 0, 255), "COLOR_HOTLIGHT_BRUSH"},
    {RGB(16, 132, 208), "COLOR_GRADIENTACTIVECAPTION_BRUSH"},
    {RGB(181, 181, 181), "COLOR_GRADIENTINACTIVECAPTION_BRUSH"},
    {RGB(0, 0, 128), "COLOR_MENUHILIGHT_BRUSH"},
    {RGB(192, 192, 192), "COLOR_MENUBAR_BRUSH"},
};

struct Brushes {
  HBRUSH handles[kSystemColors];
};

const Brushes& brushes() {
  static const Brushes* made = [] {
    auto* b = new Brushes{};  // never destroyed, as the stock objects are not
    for (int i = 0; i < kSystemColors; ++i) {
      auto brush = std::make_unique<BrushObject>();
      brush->style = BS_SOLID;
      brush->color = kScheme[i].color;
      b->handles[i] =
          static_cast<HBRUSH>(handles::add(Kind::brush, std::move(brush), kScheme[i].brush_name));
    }
    return b;
  }();
  return *made;
}

}  // namespace

COLORREF system_color(int index) {
  return index >= 0 && index < kSystemColors ? kScheme[index].color : 0;
}

HBRUSH system_color_brush(int index) {
  return index >= 0 && index < kSystemColors ? brushes().handles[index] : nullptr;
}

HBRUSH resolve_brush(HBRUSH brush) {
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= static_cast<uintptr_t>(kSystemColors))
    return system_color_brush(static_cast<int>(value) - 1);
  return brush;
}

}  // namespace zorvic::gdi
