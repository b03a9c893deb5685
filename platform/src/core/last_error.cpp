// The thread's last-error code: one per thread, as on Win32.
#include "core/last_error.h"

namespace zorvic {
namespace {
thread_local DWORD code_of_thread = ERROR_SUCCESS;
}

void set_last_error(DWORD code) {
  code_of_thread = code;
}

DWORD last_error() {
  return code_of_thread;
}

}  // namespace zorvic
