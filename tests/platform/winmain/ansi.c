/* A Windows program in C with WinMain, as tutorials write it, for the
   entry library's test: it reports what WinMain received and returns the
   number after "exit=" in its command line. */
#include <windows.h>
#include <stdio.h>

static void goodbye(void) {
  printf("atexit: ran\n");
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  const char* full = GetCommandLineA();
  const char* code = strstr(lpCmdLine, "exit=");
  atexit(goodbye);
  printf("entry: WinMain\n");
  printf("command_line: [%s]\n", lpCmdLine);
  printf("tail_of_GetCommandLine: %d\n", lpCmdLine >= full && lpCmdLine <= full + strlen(full) &&
                                             strcmp(lpCmdLine, full + (lpCmdLine - full)) == 0 &&
                                             lpCmdLine + strlen(lpCmdLine) == full + strlen(full));
  printf("instance_is_module: %d\n", hInstance != NULL && hInstance == GetModuleHandleA(NULL));
  printf("previous: %s\n", hPrevInstance ? "handle" : "null");
  printf("show: %d\n", nCmdShow);
  fflush(stdout);
  return code ? atoi(code + 5) : 0;
}
