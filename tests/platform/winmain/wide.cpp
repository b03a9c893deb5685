// A Windows program in C++ with wWinMain (a UNICODE build), for the entry
// library's test: it reports what wWinMain received, as UTF-8, and returns
// the number after "exit=" in its command line.
#include <cstdio>
#include <cwchar>
#include <string>

#define UNICODE
#define _UNICODE
#include <windows.h>

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, PWSTR pCmdLine, int nCmdShow) {
  std::string utf8;
  for (const wchar_t* p = pCmdLine; *p; ++p) {
    const unsigned c = static_cast<unsigned>(*p);
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (c >> 12));
      utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  const wchar_t* full = GetCommandLine();
  std::printf("entry: wWinMain\n");
  std::printf("command_line: [%s]\n", utf8.c_str());
  std::printf("tail_of_GetCommandLine: %d\n",
              pCmdLine >= full && pCmdLine + wcslen(pCmdLine) == full + wcslen(full));
  std::printf("instance_is_module: %d\n",
              hInstance != nullptr && hInstance == GetModuleHandle(nullptr));
  std::printf("previous: %s\n", hPrevInstance ? "handle" : "null");
  std::printf("show: %d\n", nCmdShow);
  std::fflush(stdout);
  const wchar_t* code = wcsstr(pCmdLine, L"exit=");
  return code ? static_cast<int>(wcstol(code + 5, nullptr, 10)) : 0;
}
