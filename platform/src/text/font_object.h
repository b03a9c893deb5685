// The font object of the handle table (Kind::font): the LOGFONTA as the
// program gave it and the font it was realised as at creation.
#pragma once

#include <memory>

#include "core/handles.h"
#include "text/font_face.h"
#include "windows.h"

namespace zorvic::text {

struct FontObject : Object {
  LOGFONTA logfont{};
  std::shared_ptr<SizedFont> sized;  // never null
};

// Creates a font object from a request (face matched, size realised now, so
// that drawing later does no font work).  Null when the handle quota is
// spent.  `stock_name` makes it a stock object.
HFONT create_font(const LOGFONTA& font, const char* stock_name = nullptr);

// The realised font selected in a context, the SYSTEM_FONT one when the
// context holds no valid font; null only for a bad context.
SizedFont* selected_font(HDC hdc);

}  // namespace zorvic::text
