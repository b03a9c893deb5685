// Font objects: creation from a request, the realisation of a font on
// first use, and the fallback to the system font for a context holding no
// valid font.
#include "text/font_object.h"

#include <atomic>

#include "text/stock.h"

namespace zorvic::text {

SizedFont& FontObject::realised() {
  std::lock_guard<std::recursive_mutex> guard(font_lock());
  if (!sized) sized = realise(logfont);
  return *sized;
}

SizedFont& FontObject::realised_at(LONG height, LONG width) {
  if (height == logfont.lfHeight && width == logfont.lfWidth) return realised();
  std::lock_guard<std::recursive_mutex> guard(font_lock());
  LOGFONTA request = logfont;
  request.lfHeight = height;
  request.lfWidth = width;
  std::shared_ptr<SizedFont> font = realise(request);
  for (const auto& held : scaled)
    if (held == font) return *held;
  scaled.push_back(font);
  return *scaled.back();
}

FontObject::~FontObject() {
  std::lock_guard<std::recursive_mutex> guard(font_lock());
  sized.reset();
  scaled.clear();
}

HFONT create_font(const LOGFONTA& font, const char* stock_name) {
  static std::atomic<uint64_t> last_serial{0};  // fonts are made on any thread
  auto object = std::make_unique<FontObject>();
  object->logfont = font;
  object->logfont.lfFaceName[LF_FACESIZE - 1] = '\0';
  object->serial = last_serial.fetch_add(1, std::memory_order_relaxed) + 1;
  if (!stock_name) object->realised();
  return static_cast<HFONT>(handles::add(Kind::font, std::move(object), stock_name));
}

FontObject* font_or_system(HFONT font) {
  if (auto* object = handles::get_as<FontObject>(font, Kind::font)) return object;
  return handles::get_as<FontObject>(stock_font(SYSTEM_FONT), Kind::font);
}

}  // namespace zorvic::text
