// `main` for Windows programs: calls the program's WinMain (or wWinMain)
// as Windows' start-up code does, with the program's instance, no previous
// instance, the command line after the program's name, and SW_SHOWDEFAULT,
// and ends the process with its result through exit(), so that the
// handlers registered with atexit run.
//
// Both entry points are weak references: the one the program defines is
// called (WinMain when it defines both).  They must be defined in the
// program's own objects, as a static library's members are not pulled in
// by a weak reference.
#include <cstdio>
#include <cstdlib>

#include "core/process.h"
#include "windows.h"

extern "C" {
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
    __attribute__((weak));
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show)
    __attribute__((weak));
}

int main() {
  using namespace zorvic;
  int result;
  if (WinMain) {
    result = WinMain(process::instance(), nullptr, process::arguments_ansi(), SW_SHOWDEFAULT);
  } else if (wWinMain) {
    result = wWinMain(process::instance(), nullptr, process::arguments_wide(), SW_SHOWDEFAULT);
  } else {
    std::fprintf(stderr,
                 "zorvic_winmain: the program defines neither WinMain nor wWinMain "
                 "(extern \"C\" in C++), so there is nothing to start\n");
    result = 1;
  }
  std::exit(result);
}
