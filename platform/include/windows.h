// The Win32 subset that Zorvic implements on Linux: window services, message
// queue, painting and the drawing services.  Programs written against this
// subset include <windows.h> (or <Windows.h>) and build unchanged: like the
// Windows header it brings in the C library's <stdlib.h>, <string.h>,
// <stdarg.h> and <wchar.h>, and defines the `min` and `max` macros unless
// NOMINMAX is defined.  WIN32_LEAN_AND_MEAN is accepted and changes nothing:
// the subset has none of the parts it leaves out.  With UNICODE defined the
// plain names of functions and records that come in two forms name the wide
// (W) form, otherwise the ANSI (A) form.
#pragma once

#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "zorvic/win32/types.h"
#include "zorvic/win32/kernel.h"
#include "zorvic/win32/gdi.h"
#include "zorvic/win32/gdi_bitmap.h"
#include "zorvic/win32/gdi_fill.h"
#include "zorvic/win32/gdi_mapping.h"
#include "zorvic/win32/gdi_pen.h"
#include "zorvic/win32/gdi_region.h"
#include "zorvic/win32/gdi_shapes.h"
#include "zorvic/win32/gdi_stretch.h"
#include "zorvic/win32/gdi_text.h"
#include "zorvic/win32/user.h"
#include "zorvic/win32/user_geometry.h"
#include "zorvic/win32/user_input.h"
#include "zorvic/win32/user_system.h"
#include "zorvic/win32/plain_names.h"

#ifndef NOMINMAX
#ifndef max
#define max(a, b) (((a) > (b)) ? (a) : (b))
#endif
#ifndef min
#define min(a, b) (((a) < (b)) ? (a) : (b))
#endif
#endif
