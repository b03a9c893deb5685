// The font object of the handle table (Kind::font): the LOGFONTA as the
// program gave it and, once realised, the sized font that gives its glyph
// masks and metrics.  Nothing here draws or knows of device contexts.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/handles.h"
#include "text/font_face.h"
#include "windows.h"

namespace zorvic::text {

struct FontObject : Object {
  LOGFONTA logfont{};
  // Unique for the life of the process (never 0), so that whoever keeps a
  // font's realisation can tell this object from a later one that reuses
  // its handle.
  uint64_t serial = 0;
  // The realised font: made at creation for a font a program creates, on
  // first use for a stock font; null until then.  Reach it through
  // realised().
  std::shared_ptr<SizedFont> sized;

  // The realised font, realising it now when it is not yet (a face match
  // and a face load the first time a request is seen in the process).
  SizedFont& realised();

  // The font realised at another height and width (device pixels: the
  // request's logical ones through a context's mapping), the request's
  // sign kept; the request's own size gives realised().  Each size asked
  // for is kept with the object, so that a context holding it keeps a
  // valid pointer while the font lives.
  SizedFont& realised_at(LONG height, LONG width);
  std::vector<std::shared_ptr<SizedFont>> scaled;

  // Lets go of the realised font under the font lock: its size object may
  // share a face that another thread is drawing with.
  ~FontObject() override;
};

// Creates a font object from a request.  A program's font is realised now,
// so that drawing later does no font work; a stock font (`stock_name` set)
// is realised on first use, so that handing it out or selecting it costs
// nothing.  Null when the handle quota is spent.
HFONT create_font(const LOGFONTA& font, const char* stock_name = nullptr);

// The font object a handle names; the SYSTEM_FONT one when the handle names
// no live font.  Null only when not even the stock font can be made.
FontObject* font_or_system(HFONT font);

}  // namespace zorvic::text
