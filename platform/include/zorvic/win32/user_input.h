// Input: key and mouse messages and their flags, the key and cursor state,
// mouse capture, the caret, and thread messages.
#pragma once

#include "zorvic/win32/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif
