// Screen size of the display in use.  (Provisional: the headless default.)
#include "core/screen.h"

namespace zorvic {

ScreenSize screen_size() { return {1024, 768}; }

}  // namespace zorvic
