// The thread's last-error code, as the platform's own code sets and reads
// it from inside a Win32 call (no trace line: only a program's own
// SetLastError and GetLastError calls are traced).
#pragma once

#include "windows.h"

namespace zorvic {

void set_last_error(DWORD code);
DWORD last_error();

}  // namespace zorvic
