// Message boxes on the display: a modal dialog of the desktop when the
// program runs in a desktop session, else one line on standard error and
// the default button's value at once (headless, and when the desktop cannot
// show a dialog).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"
#include "display/display.h"

#ifdef ZORVIC_HAVE_SDL
#include <SDL2/SDL.h>
#endif

namespace zorvic::display {
namespace {

// The line written without a desktop: the text's line breaks become
// spaces, so that one box is one line.
void write_line(const MessageBoxRequest& box) {
  std::string line = box.caption + ": ";
  for (size_t i = 0; i < box.text.size(); ++i) {
    const char c = box.text[i];
    if (c == '\r' && i + 1 < box.text.size() && box.text[i + 1] == '\n') continue;
    line += c == '\n' || c == '\r' ? ' ' : c;
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

#ifdef ZORVIC_HAVE_SDL
// Whether the windows are (or, before the display starts, would be) on the
// desktop.
bool desktop_session() {
  if (started()) return std::strcmp(backend_name(), "window") == 0;
  return settings::get().display != settings::Display::headless &&
         (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"));
}

// The dialog; false when the desktop cannot show it.  SDL may show a
// message box before it is initialised and from any thread.
bool show_on_desktop(const MessageBoxRequest& box, int* chosen) {
  std::vector<SDL_MessageBoxButtonData> buttons(static_cast<size_t>(box.count));
  for (int i = 0; i < box.count; ++i) {
    SDL_MessageBoxButtonData& b = buttons[static_cast<size_t>(i)];
    b.flags = 0;
    if (i == box.default_button) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (i == box.cancel_button) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    b.buttonid = box.buttons[i].id;
    b.text = box.buttons[i].label;
  }
  SDL_MessageBoxData data{};
  switch (box.icon) {
    case MessageBoxRequest::Icon::error:
      data.flags = SDL_MESSAGEBOX_ERROR;
      break;
    case MessageBoxRequest::Icon::warning:
      data.flags = SDL_MESSAGEBOX_WARNING;
      break;
    default:
      data.flags = SDL_MESSAGEBOX_INFORMATION;
      break;
  }
#if SDL_VERSION_ATLEAST(2, 0, 12)
  data.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;  // in Windows' order
#endif
  data.window = nullptr;
  data.title = box.caption.c_str();
  data.message = box.text.c_str();
  data.numbuttons = box.count;
  data.buttons = buttons.data();
  data.colorScheme = nullptr;
  int id = -1;
  if (SDL_ShowMessageBox(&data, &id) != 0) return false;
  // Closed without a button: as Escape.
  *chosen = id >= 0 ? id : box.buttons[box.cancel_button].id;
  return true;
}
#endif

}  // namespace

int message_box(const MessageBoxRequest& box) {
  if (box.count <= 0 || !box.buttons) return 0;
#ifdef ZORVIC_HAVE_SDL
  int chosen = 0;
  if (desktop_session() && show_on_desktop(box, &chosen)) return chosen;
#endif
  write_line(box);
  return box.buttons[box.default_button].id;
}

}  // namespace zorvic::display
