/* A program linked with the entry library that defines neither WinMain
   nor wWinMain: it must be told so when it starts. */
#include <windows.h>

int not_an_entry_point(void) {
  return GetTickCount() != 0;
}
