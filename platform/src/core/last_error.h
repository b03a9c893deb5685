// The thread's last-error code for the platform's own use: setting it from
// inside a Win32 call of the subset, without the SetLastError trace line
// that a program's own call reports.
#pragma once

#include "windows.h"

namespace zorvic {

void set_last_error(DWORD code);

}  // namespace zorvic
