// Shared services of the window manager: the shared system icons and the
// message box's buttons, defaults and result.
#include <memory>

#include "core/handles.h"
#include "core/last_error.h"
#include "display/display.h"
#include "user/user.h"

namespace zorvic::user {
namespace {

struct IconObject : Object {};

constexpr uintptr_t kFirstIcon = 32512;  // IDI_APPLICATION
constexpr int kIcons = 7;                // .. IDI_SHIELD
constexpr const char* kIconNames[kIcons] = {
    "IDI_APPLICATION", "IDI_HAND",    "IDI_QUESTION", "IDI_EXCLAMATION",
    "IDI_ASTERISK",    "IDI_WINLOGO", "IDI_SHIELD",
};

struct Icons {
  HICON handles[kIcons];
};

const Icons& icons() {
  static const Icons* made = [] {
    auto* icons = new Icons{};  // shared for the life of the process
    for (int i = 0; i < kIcons; ++i)
      icons->handles[i] = static_cast<HICON>(
          handles::add(Kind::icon, std::make_unique<IconObject>(), kIconNames[i]));
    return icons;
  }();
  return *made;
}

using Button = display::MessageBoxButton;
constexpr Button kOk{IDOK, "OK"};
constexpr Button kCancel{IDCANCEL, "Cancel"};
constexpr Button kAbort{IDABORT, "Abort"};
constexpr Button kRetry{IDRETRY, "Retry"};
constexpr Button kIgnore{IDIGNORE, "Ignore"};
constexpr Button kYes{IDYES, "Yes"};
constexpr Button kNo{IDNO, "No"};
constexpr Button kTryAgain{IDTRYAGAIN, "Try Again"};
constexpr Button kContinue{IDCONTINUE, "Continue"};

struct Layout {
  Button buttons[3];
  int count;
  int cancel;  // the button Escape and closing press
};

// By MB_TYPEMASK, MB_OK .. MB_CANCELTRYCONTINUE.  A box with no Cancel
// button answers Escape with its only button (MB_OK) or not at all; closing
// it then gives its default.
constexpr Layout kLayouts[] = {
    {{kOk}, 1, 0},
    {{kOk, kCancel}, 2, 1},
    {{kAbort, kRetry, kIgnore}, 3, -1},
    {{kYes, kNo, kCancel}, 3, 2},
    {{kYes, kNo}, 2, -1},
    {{kRetry, kCancel}, 2, 1},
    {{kCancel, kTryAgain, kContinue}, 3, 0},
};

display::MessageBoxRequest::Icon icon_of(UINT type) {
  using Icon = display::MessageBoxRequest::Icon;
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
      return Icon::error;
    case MB_ICONQUESTION:
      return Icon::question;
    case MB_ICONEXCLAMATION:
      return Icon::warning;
    case MB_ICONASTERISK:
      return Icon::information;
    default:
      return Icon::none;
  }
}

}  // namespace

HICON standard_icon(uintptr_t id) {
  if (id < kFirstIcon || id >= kFirstIcon + kIcons) return nullptr;
  return icons().handles[id - kFirstIcon];
}

bool is_standard_icon(HICON icon) {
  return icon && handles::get(icon, Kind::icon) != nullptr;
}

int message_box(const std::string& text, const std::string* caption, UINT type) {
  const UINT kind = type & MB_TYPEMASK;
  if (kind >= sizeof kLayouts / sizeof kLayouts[0]) {
    set_last_error(ERROR_INVALID_MSGBOX_STYLE);
    return 0;
  }
  const Layout& layout = kLayouts[kind];
  // MB_DEFBUTTON2 .. 4 past the box's buttons leave the first the default.
  int default_button = static_cast<int>((type & MB_DEFMASK) >> 8);
  if (default_button >= layout.count) default_button = 0;
  display::MessageBoxRequest box;
  box.caption = caption ? *caption : "Error";
  box.text = text;
  box.icon = icon_of(type);
  box.buttons = layout.buttons;
  box.count = layout.count;
  box.default_button = default_button;
  box.cancel_button = layout.cancel >= 0 ? layout.cancel : default_button;
  return display::message_box(box);
}

}  // namespace zorvic::user
