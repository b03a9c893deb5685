// The Win32 subset that Zorvic implements on Linux: window services, message
// queue, painting and the drawing services.  Programs written against this
// subset include <windows.h> and build unchanged.
#pragma once

#include "zorvic/win32/types.h"
#include "zorvic/win32/kernel.h"
#include "zorvic/win32/gdi.h"
#include "zorvic/win32/user.h"
