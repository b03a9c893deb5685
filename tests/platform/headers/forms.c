/* What <windows.h> and <tchar.h> give a program, checked when this file is
   compiled: once as an ANSI C program, once with UNICODE and _UNICODE, once
   with NOMINMAX, and once as C++ (see tests/CMakeLists.txt).  A wrong size,
   a missing name or a macro that should not be there fails the build. */
#include <Windows.h>
#include <tchar.h>
#include <windowsx.h>

#ifdef __cplusplus
#define CHECK(condition, why) static_assert(condition, why)
#else
#define CHECK(condition, why) _Static_assert(condition, why)
#endif

/* 64-bit Windows' data model. */
CHECK(sizeof(LONG) == 4 && sizeof(DWORD) == 4 && sizeof(UINT) == 4 && sizeof(BOOL) == 4,
      "LONG, DWORD, UINT and BOOL are 32 bits");
CHECK(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) &&
          sizeof(LRESULT) == sizeof(void*) && sizeof(LONG_PTR) == sizeof(void*) &&
          sizeof(UINT_PTR) == sizeof(void*) && sizeof(INT_PTR) == sizeof(void*) &&
          sizeof(DWORD_PTR) == sizeof(void*),
      "message values and the _PTR types are pointer-sized");

/* The text forms follow UNICODE and _UNICODE. */
#ifdef UNICODE
CHECK(sizeof(TCHAR) == sizeof(wchar_t), "TCHAR is wide with UNICODE");
CHECK(sizeof(WNDCLASS) == sizeof(WNDCLASSW), "WNDCLASS is WNDCLASSW with UNICODE");
#else
CHECK(sizeof(TCHAR) == 1, "TCHAR is char without UNICODE");
CHECK(sizeof(WNDCLASS) == sizeof(WNDCLASSA), "WNDCLASS is WNDCLASSA without UNICODE");
#endif
#ifdef _UNICODE
CHECK(sizeof(_TCHAR) == sizeof(wchar_t), "_TCHAR is wide with _UNICODE");
#else
CHECK(sizeof(_TCHAR) == 1, "_TCHAR is char without _UNICODE");
#endif

/* min and max unless NOMINMAX. */
#ifdef NOMINMAX
#if defined(min) || defined(max)
#error "NOMINMAX leaves out min and max"
#endif
#else
CHECK(max(2, 3) == 3 && min(2, 3) == 2, "min and max as Windows defines them");
#endif

/* Names programs use, each as the form the build asks for. */
size_t forms_length(LPCTSTR text) {
  return _tcslen(text);
}

int forms_x(LPARAM lparam) {
  return GET_X_LPARAM(lparam);
}

HWND forms_window(HINSTANCE instance) {
  return CreateWindow(TEXT("Class"), _T("Title"), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 100, 100, NULL, NULL, instance, NULL);
}

LRESULT CALLBACK forms_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(hwnd, message, wparam, lparam);
}
