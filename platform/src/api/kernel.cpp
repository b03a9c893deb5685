// Entry points of the kernel services: the thread's last-error code, local
// and global memory blocks, the clocks and Sleep, the process (command line,
// module, identifiers, end) and the debugger's output.
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/global_memory.h"
#include "core/last_error.h"
#include "core/local_memory.h"
#include "core/process.h"
#include "core/relay.h"
#include "windows.h"

using namespace zorvic;

namespace {
// Larger requests are refused up front, as a 32-bit program's are, which
// also keeps huge requests away from the allocator.
constexpr SIZE_T kLargestBlock = 0x7FFFFFFF;

// The performance counter counts in units of 100 ns, the frequency 64-bit
// Windows reports on current hardware.
constexpr LONGLONG kPerformanceFrequency = 10000000;
constexpr DWORD kErrorNoAccess = 998;  // ERROR_NOACCESS: a record that cannot be written

void fill_time(SYSTEMTIME* out, bool local) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm parts{};
  if (local)
    localtime_r(&now.tv_sec, &parts);
  else
    gmtime_r(&now.tv_sec, &parts);
  out->wYear = static_cast<WORD>(parts.tm_year + 1900);
  out->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  out->wDay = static_cast<WORD>(parts.tm_mday);
  out->wHour = static_cast<WORD>(parts.tm_hour);
  out->wMinute = static_cast<WORD>(parts.tm_min);
  // A leap second reads as the last second of its minute.
  out->wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
  out->wMilliseconds = static_cast<WORD>(now.tv_nsec / 1000000);
}

// A character's small letter, for the letters of ASCII and Latin-1.
uint32_t lower(uint32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  return c;
}
bool is_capital(uint32_t c) {
  return lower(c) != c;
}

// Windows' word order on two strings of characters: by their letters
// without case first; when only case differs, the first difference
// decides, a small letter first.  -1, 0 or 1.
template <typename Next>
int compare_words(Next a, Next b, bool ignore_case) {
  int case_order = 0;
  for (;;) {
    const uint32_t x = a(), y = b();
    if (!x || !y) {
      if (x != y) return x ? 1 : -1;
      return ignore_case ? 0 : case_order;
    }
    const uint32_t lx = lower(x), ly = lower(y);
    if (lx != ly) return lx < ly ? -1 : 1;
    if (!case_order && x != y) case_order = is_capital(x) ? 1 : -1;
  }
}

int compare_ansi(LPCSTR a, LPCSTR b, bool ignore_case) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  auto next = [](LPCSTR* p) {
    return [p]() -> uint32_t {
      const unsigned char c = static_cast<unsigned char>(**p);
      if (c) ++*p;
      return c ? code_page::from_ansi(c) : 0;
    };
  };
  return compare_words(next(&a), next(&b), ignore_case);
}

int compare_wide(LPCWSTR a, LPCWSTR b, bool ignore_case) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  auto next = [](LPCWSTR* p) {
    return [p]() -> uint32_t {
      const uint32_t c = static_cast<uint32_t>(**p);
      if (c) ++*p;
      return c;
    };
  };
  return compare_words(next(&a), next(&b), ignore_case);
}

template <typename C>
C* copy_at_most(C* dest, const C* source, int size) {
  if (!dest || !source || size <= 0) return dest;
  int i = 0;
  for (; i < size - 1 && source[i]; ++i) dest[i] = source[i];
  dest[i] = 0;
  return dest;
}

void debug_output(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

extern "C" {

DWORD WINAPI GetLastError(void) {
  return relay::entry("GetLastError", [] { return last_error(); });
}

void WINAPI SetLastError(DWORD code) {
  relay::entry(
      "SetLastError", [&] { set_last_error(code); }, code);
}

// Every block is fixed: LMEM_MOVEABLE is accepted and gives a fixed block
// too, since the subset has no LocalLock.
HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  return relay::entry<relay::NewBlock>(
      "LocalAlloc",
      [&]() -> HLOCAL {
        void* block =
            bytes <= kLargestBlock ? local_memory::allocate(bytes, flags & LMEM_ZEROINIT) : nullptr;
        if (!block) set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return block;
      },
      relay::Hex{flags}, bytes);
}

// Null on success (and for null); the block itself when it is no block of
// LocalAlloc, with ERROR_INVALID_HANDLE.
HLOCAL WINAPI LocalFree(HLOCAL mem) {
  return relay::entry<relay::Block>(
      "LocalFree",
      [&]() -> HLOCAL {
        if (!mem || local_memory::release(mem)) return nullptr;
        set_last_error(ERROR_INVALID_HANDLE);
        return mem;
      },
      relay::Block{mem});
}

// GMEM_FIXED, GMEM_MOVEABLE and GMEM_ZEROINIT; other flags are accepted and
// change nothing.  A zero-byte block is a block of its own.
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
  return relay::entry<relay::Data>(
      "GlobalAlloc",
      [&]() -> HGLOBAL {
        void* block = bytes <= kLargestBlock
                          ? global_memory::allocate(bytes, (flags & GMEM_MOVEABLE) != 0,
                                                    (flags & GMEM_ZEROINIT) != 0)
                          : nullptr;
        if (!block) set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return block;
      },
      relay::Hex{flags}, bytes);
}

// The block's address; a moveable block counts one lock more.  Null with
// ERROR_INVALID_HANDLE for a handle that names no block.
LPVOID WINAPI GlobalLock(HGLOBAL mem) {
  return relay::entry<relay::Data>(
      "GlobalLock",
      [&]() -> LPVOID {
        void* data = global_memory::address(mem, true);
        if (!data) set_last_error(ERROR_INVALID_HANDLE);
        return data;
      },
      relay::Data{mem});
}

// TRUE while a moveable block stays locked; FALSE with no error when its
// last lock goes, or with ERROR_NOT_LOCKED when it had none.  A fixed block
// is never locked: TRUE.
BOOL WINAPI GlobalUnlock(HGLOBAL mem) {
  return relay::entry(
      "GlobalUnlock",
      [&]() -> BOOL {
        switch (global_memory::unlock(mem)) {
          case 1:
            return TRUE;
          case 0:
            set_last_error(ERROR_SUCCESS);
            return FALSE;
          case -1:
            set_last_error(ERROR_NOT_LOCKED);
            return FALSE;
          default:
            set_last_error(ERROR_INVALID_HANDLE);
            return FALSE;
        }
      },
      relay::Data{mem});
}

// Null on success (and for null); the handle itself, with
// ERROR_INVALID_HANDLE, when it names no block.
HGLOBAL WINAPI GlobalFree(HGLOBAL mem) {
  return relay::entry<relay::Data>(
      "GlobalFree",
      [&]() -> HGLOBAL {
        if (!mem || global_memory::release(mem)) return nullptr;
        set_last_error(ERROR_INVALID_HANDLE);
        return mem;
      },
      relay::Data{mem});
}

// The size asked for; 0 with ERROR_INVALID_HANDLE for no block.
SIZE_T WINAPI GlobalSize(HGLOBAL mem) {
  return relay::entry(
      "GlobalSize",
      [&]() -> SIZE_T {
        size_t size = 0;
        if (!global_memory::address(mem, false, &size)) set_last_error(ERROR_INVALID_HANDLE);
        return size;
      },
      relay::Data{mem});
}

// Milliseconds since the process started, wrapping at 2^32 as Win32's count
// does (Win32 counts from boot; no caller relies on the origin).
DWORD WINAPI GetTickCount(void) {
  return relay::entry("GetTickCount", [] { return clock::ticks(); });
}

// The same clock as GetTickCount, without the wrap.
ULONGLONG WINAPI GetTickCount64(void) {
  return relay::entry("GetTickCount64", [] { return static_cast<ULONGLONG>(clock::now_ms()); });
}

void WINAPI GetLocalTime(LPSYSTEMTIME time) {
  relay::entry(
      "GetLocalTime",
      [&] {
        if (time) fill_time(time, true);
      },
      relay::Data{time});
}

void WINAPI GetSystemTime(LPSYSTEMTIME time) {
  relay::entry(
      "GetSystemTime",
      [&] {
        if (time) fill_time(time, false);
      },
      relay::Data{time});
}

// A monotonic count, never going back, on every thread alike.
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  return relay::entry(
      "QueryPerformanceCounter",
      [&]() -> BOOL {
        if (!count) {
          set_last_error(kErrorNoAccess);
          return FALSE;
        }
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        count->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
        return TRUE;
      },
      relay::Data{count});
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  return relay::entry(
      "QueryPerformanceFrequency",
      [&]() -> BOOL {
        if (!frequency) {
          set_last_error(kErrorNoAccess);
          return FALSE;
        }
        frequency->QuadPart = kPerformanceFrequency;
        return TRUE;
      },
      relay::Data{frequency});
}

LPSTR WINAPI GetCommandLineA(void) {
  return relay::entry("GetCommandLineA", [] { return process::command_line_ansi(); });
}

LPWSTR WINAPI GetCommandLineW(void) {
  return relay::entry("GetCommandLineW", [] { return process::command_line_wide(); });
}

// Null: the program's own module.  A name: the program's module when it
// names the program, else null with ERROR_MOD_NOT_FOUND (the subset loads
// no libraries).
HMODULE WINAPI GetModuleHandleA(LPCSTR module_name) {
  return relay::entry(
      "GetModuleHandleA",
      [&]() -> HMODULE {
        if (!module_name) return process::instance();
        const size_t length = code_page::ansi_length(module_name, -1);
        if (process::names_program(code_page::utf8_from_ansi(module_name, length)))
          return process::instance();
        set_last_error(ERROR_MOD_NOT_FOUND);
        return nullptr;
      },
      module_name);
}

HMODULE WINAPI GetModuleHandleW(LPCWSTR module_name) {
  return relay::entry(
      "GetModuleHandleW",
      [&]() -> HMODULE {
        if (!module_name) return process::instance();
        const size_t length = code_page::wide_length(module_name, -1);
        if (process::names_program(code_page::utf8_from_wide(module_name, length)))
          return process::instance();
        set_last_error(ERROR_MOD_NOT_FOUND);
        return nullptr;
      },
      module_name);
}

DWORD WINAPI GetCurrentProcessId(void) {
  return relay::entry("GetCurrentProcessId", [] { return static_cast<DWORD>(getpid()); });
}

// The kernel's thread identifier: unique among the live threads of the
// system, as Win32's is.
DWORD WINAPI GetCurrentThreadId(void) {
  return relay::entry("GetCurrentThreadId", [] { return static_cast<DWORD>(syscall(SYS_gettid)); });
}

// Ends the process with the code: the handlers registered with atexit run
// (the display's last snapshot among them), as a program's clean-up does.
void WINAPI ExitProcess(UINT exit_code) {
  relay::entry(
      "ExitProcess", [&] { std::fflush(nullptr); }, exit_code);
  std::exit(static_cast<int>(exit_code));
}

// The text as it is (no line end added), as UTF-8.
void WINAPI OutputDebugStringA(LPCSTR text) {
  relay::entry(
      "OutputDebugStringA",
      [&] {
        if (text) debug_output(code_page::utf8_from_ansi(text, code_page::ansi_length(text, -1)));
      },
      text);
}

void WINAPI OutputDebugStringW(LPCWSTR text) {
  relay::entry(
      "OutputDebugStringW",
      [&] {
        if (text) debug_output(code_page::utf8_from_wide(text, code_page::wide_length(text, -1)));
      },
      text);
}

int WINAPI MulDiv(int number, int numerator, int denominator) {
  return relay::entry(
      "MulDiv",
      [&] {
        if (denominator == 0) return -1;
        const long long product = static_cast<long long>(number) * numerator;
        const bool negative = (product < 0) != (denominator < 0);
        const unsigned long long magnitude = product < 0 ? 0ULL - product : product;
        const unsigned long long divisor =
            denominator < 0 ? 0ULL - static_cast<long long>(denominator) : denominator;
        const unsigned long long q = (magnitude + divisor / 2) / divisor;
        if (q > 0x7FFFFFFFULL) return -1;  // the most negative int too, as Win32 has it
        return negative ? static_cast<int>(0LL - static_cast<long long>(q)) : static_cast<int>(q);
      },
      number, numerator, denominator);
}

// Null reads as the empty string, and a null destination copies nothing.
int WINAPI lstrlenA(LPCSTR text) {
  return relay::entry(
      "lstrlenA", [&] { return static_cast<int>(code_page::ansi_length(text, -1)); }, text);
}

int WINAPI lstrlenW(LPCWSTR text) {
  return relay::entry(
      "lstrlenW", [&] { return static_cast<int>(code_page::wide_length(text, -1)); }, text);
}

LPSTR WINAPI lstrcpyA(LPSTR dest, LPCSTR source) {
  return relay::entry(
      "lstrcpyA",
      [&]() -> LPSTR {
        if (!dest || !source) return nullptr;
        return std::strcpy(dest, source);
      },
      relay::Data{dest}, source);
}

LPWSTR WINAPI lstrcpyW(LPWSTR dest, LPCWSTR source) {
  return relay::entry(
      "lstrcpyW",
      [&]() -> LPWSTR {
        if (!dest || !source) return nullptr;
        return std::wcscpy(dest, source);
      },
      relay::Data{dest}, source);
}

LPSTR WINAPI lstrcpynA(LPSTR dest, LPCSTR source, int size) {
  return relay::entry(
      "lstrcpynA", [&] { return copy_at_most(dest, source, size); }, relay::Data{dest}, source,
      size);
}

LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR source, int size) {
  return relay::entry(
      "lstrcpynW", [&] { return copy_at_most(dest, source, size); }, relay::Data{dest}, source,
      size);
}

LPSTR WINAPI lstrcatA(LPSTR dest, LPCSTR source) {
  return relay::entry(
      "lstrcatA",
      [&]() -> LPSTR {
        if (!dest || !source) return nullptr;
        return std::strcat(dest, source);
      },
      relay::Data{dest}, source);
}

LPWSTR WINAPI lstrcatW(LPWSTR dest, LPCWSTR source) {
  return relay::entry(
      "lstrcatW",
      [&]() -> LPWSTR {
        if (!dest || !source) return nullptr;
        return std::wcscat(dest, source);
      },
      relay::Data{dest}, source);
}

int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
  return relay::entry(
      "lstrcmpA", [&] { return compare_ansi(a, b, false); }, a, b);
}

int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) {
  return relay::entry(
      "lstrcmpW", [&] { return compare_wide(a, b, false); }, a, b);
}

int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
  return relay::entry(
      "lstrcmpiA", [&] { return compare_ansi(a, b, true); }, a, b);
}

int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  return relay::entry(
      "lstrcmpiW", [&] { return compare_wide(a, b, true); }, a, b);
}

void WINAPI Sleep(DWORD milliseconds) {
  relay::entry(
      "Sleep",
      [&] {
        if (milliseconds)
          std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        else
          std::this_thread::yield();
      },
      milliseconds);
}

}  // extern "C"
