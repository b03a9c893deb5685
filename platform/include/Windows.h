// The same header under the capitalised name many programs include.
#pragma once

#include "windows.h"
