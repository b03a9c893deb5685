// Kernel services of the subset: the thread's last-error code, local and
// global memory blocks, the process (its command line, its module, its end), the
// clocks and the debugger's output.
#pragma once

#include "zorvic/win32/types.h"

#ifdef __cplusplus
extern "C" {
#endif

#define ERROR_SUCCESS 0
#define ERROR_INVALID_HANDLE 6
#define ERROR_NOT_ENOUGH_MEMORY 8
#define ERROR_OUTOFMEMORY 14
#define ERROR_INVALID_PARAMETER 87
#define ERROR_MOD_NOT_FOUND 126
#define ERROR_INVALID_WINDOW_HANDLE 1400
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_CLASS_DOES_NOT_EXIST 1411
#define ERROR_INVALID_CURSOR_HANDLE 1402
#define ERROR_CLASS_HAS_WINDOWS 1412
#define ERROR_INVALID_MSGBOX_STYLE 1438
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814
#define ERROR_NOT_ENOUGH_QUOTA 1816
#define ERROR_INVALID_PIXEL_FORMAT 2000

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

#define ERROR_NOT_LOCKED 158

// Global memory blocks: GMEM_FIXED gives the block's address as its
// handle, GMEM_MOVEABLE a handle that GlobalLock turns into the address.
typedef HANDLE HGLOBAL;
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

DWORD WINAPI GetLastError(void);
void WINAPI SetLastError(DWORD code);

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes);
HLOCAL WINAPI LocalFree(HLOCAL mem);
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
LPVOID WINAPI GlobalLock(HGLOBAL mem);
BOOL WINAPI GlobalUnlock(HGLOBAL mem);
HGLOBAL WINAPI GlobalFree(HGLOBAL mem);
SIZE_T WINAPI GlobalSize(HGLOBAL mem);

// A 64-bit value in its halves, as the performance counter gives it.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

// A date and time of day, to the millisecond (wDayOfWeek 0 is Sunday).
typedef struct _SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
} SYSTEMTIME, *PSYSTEMTIME, *LPSYSTEMTIME;

// Clocks.  GetTickCount and GetTickCount64 read one count of milliseconds;
// the performance counter is a monotonic count of its own frequency.
DWORD WINAPI GetTickCount(void);
ULONGLONG WINAPI GetTickCount64(void);
void WINAPI Sleep(DWORD milliseconds);
void WINAPI GetLocalTime(LPSYSTEMTIME time);
void WINAPI GetSystemTime(LPSYSTEMTIME time);
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// The process: its command line (the program's name, quoted when it has a
// space, then its arguments), its module, its identifiers and its end.
LPSTR WINAPI GetCommandLineA(void);
LPWSTR WINAPI GetCommandLineW(void);
HMODULE WINAPI GetModuleHandleA(LPCSTR module_name);
HMODULE WINAPI GetModuleHandleW(LPCWSTR module_name);
DWORD WINAPI GetCurrentProcessId(void);
DWORD WINAPI GetCurrentThreadId(void);
void WINAPI ExitProcess(UINT exit_code) __attribute__((noreturn));

// Strings.  lstrcmp and lstrcmpi compare as Windows sorts words: letters
// by the alphabet before case, a lower-case letter before its capital.
// lstrcpyn copies at most size - 1 characters and always ends the copy.
int WINAPI lstrlenA(LPCSTR text);
int WINAPI lstrlenW(LPCWSTR text);
LPSTR WINAPI lstrcpyA(LPSTR dest, LPCSTR source);
LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR source);
LPSTR WINAPI lstrcpynA(LPSTR dest, LPCSTR source, int size);
LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR source, int size);
LPSTR WINAPI lstrcatA(LPSTR dest, LPCSTR source);
LPWSTR WINAPI lstrcatW(LPWSTR dest, LPCWSTR source);
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b);
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b);

// number * numerator / denominator, rounded half away from zero, with no
// overflow in between; -1 when the denominator is 0 or the result is
// beyond +-0x7FFFFFFF.
int WINAPI MulDiv(int number, int numerator, int denominator);

// Memory blocks.
#define MoveMemory(dest, source, length) memmove((dest), (source), (length))
#define CopyMemory(dest, source, length) memcpy((dest), (source), (length))
#define FillMemory(dest, length, fill) memset((dest), (fill), (length))
#define ZeroMemory(dest, length) memset((dest), 0, (length))
#define SecureZeroMemory(dest, length) memset((dest), 0, (length))
#define RtlMoveMemory MoveMemory
#define RtlCopyMemory CopyMemory
#define RtlFillMemory FillMemory
#define RtlZeroMemory ZeroMemory

// Text for a debugger: written to standard error.
void WINAPI OutputDebugStringA(LPCSTR text);
void WINAPI OutputDebugStringW(LPCWSTR text);

// The program's entry point, as a Windows program writes it: the
// zorvic_winmain library supplies `main`, which calls whichever of the two
// the program defines.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show);

#ifdef __cplusplus
}
#endif
