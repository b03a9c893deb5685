// The process as Win32 describes it: the command line built the way a
// Windows launcher writes one and the tail a WinMain receives, the
// program's module by null and by name, the clocks (GetTickCount64, the
// performance counter, the local and universal time), the process and
// thread identifiers, the debugger's output and ExitProcess.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "core/process.h"
#include "windows.h"

namespace {

using zorvic::process::arguments_offset;
using zorvic::process::join_command_line;

// Windows-1252 text widened (the test's strings are ASCII or Latin-1).
std::wstring zorvic_wide(const char* text) {
  std::wstring out;
  // The cast to unsigned char comes first because plain char may be signed: the byte 0xE9 would
  // widen to a negative value instead of U+00E9.
  for (const char* p = text; *p; ++p) out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  return out;
}

// ---- The command line --------------------------------------------------------------

TEST(CommandLine, JoinedAsWindowsWritesIt) {
  struct {
    std::vector<std::string> args;
    std::string line;
    std::string tail;  // what WinMain receives
  } const cases[] = {
      {{"prog"}, "prog", ""},
      {{"/usr/bin/prog", "one", "two"}, "/usr/bin/prog one two", "one two"},
      {{"my prog", "x"}, "\"my prog\" x", "x"},
      {{"prog", "two words"}, "prog \"two words\"", "\"two words\""},
      {{"prog", ""}, "prog \"\"", "\"\""},
      {{"prog", "tab\there"}, "prog \"tab\there\"", "\"tab\there\""},
      {{"prog", "say \"hi\""}, "prog \"say \\\"hi\\\"\"", "\"say \\\"hi\\\"\""},
      {{"prog", "a\"b"}, "prog a\\\"b", "a\\\"b"},
      {{"prog", "dir\\"}, "prog dir\\", "dir\\"},
      {{"prog", "dir with space\\"}, "prog \"dir with space\\\\\"", "\"dir with space\\\\\""},
      {{"prog", "back\\\"quote"}, "prog back\\\\\\\"quote", "back\\\\\\\"quote"},
  };
  for (const auto& c : cases) {
    const std::string line = join_command_line(c.args.data(), c.args.size());
    EXPECT_EQ(line, c.line);
    // Runs the offset on the line just built, so the two functions must agree on where the name
    // ends. The offset may equal the length of the line, which gives an empty tail, but substr
    // throws if it is larger.
    EXPECT_EQ(line.substr(arguments_offset(line)), c.tail) << line;
  }
}

TEST(CommandLine, TailAfterTheNameAndItsSpaces) {
  // A quoted name runs to its closing quote, with the backslashes of a path taken literally, and
  // an unterminated one takes the whole line. Spaces and tabs after the name are skipped, but
  // those within and after the arguments stay: "prog   a  b " leaves "a  b ".
  struct {
    const char* line;
    const char* tail;
  } const cases[] = {
      {"prog", ""},
      {"prog   a  b ", "a  b "},
      {"\"C:\\my dir\\prog.exe\"  -x", "-x"},
      {"\"unterminated name", ""},
      {"prog\t\targ", "arg"},
      {"", ""},
  };
  for (const auto& c : cases) {
    const std::string line = c.line;
    EXPECT_EQ(line.substr(arguments_offset(line)), c.tail) << line;
  }
}

std::string own_name() {
  char path[4096];
  // readlink does not end the text with a zero, so the string is built from the count it returns;
  // a failure gives an empty name. If there is no slash, npos + 1 wraps to 0 and the whole text is
  // kept.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string p(path, n > 0 ? static_cast<size_t>(n) : 0);
  return p.substr(p.find_last_of('/') + 1);
}

TEST(CommandLine, TheProcesssOwn) {
  const std::string line = GetCommandLineA();
  EXPECT_NE(line.find(own_name()), std::string::npos) << line;
  EXPECT_EQ(line, zorvic::process::command_line_utf8());  // ASCII here
  // This compares the pointers, not the text.
  EXPECT_EQ(GetCommandLineA(), GetCommandLineA());        // one buffer for the process
  const std::wstring wide = GetCommandLineW();
  // Narrowing one character at a time is right only while the line is ASCII.
  EXPECT_EQ(std::string(wide.begin(), wide.end()), line);
  // The name as the process was started, then its arguments as given
  // (gtest's own, under ctest: none of them holds a space).
  const std::vector<std::string> argv = testing::internal::GetArgvs();
  // A plain join with single spaces equals the real line only as long as no argument needs quotes
  // or escapes. Running the test by hand with a filter that holds a space would make the two
  // differ.
  std::string expected = argv[0];
  for (size_t i = 1; i < argv.size(); ++i) expected += " " + argv[i];
  EXPECT_EQ(line, expected);
  EXPECT_EQ(std::string(zorvic::process::arguments_ansi()), line.substr(arguments_offset(line)));
}

// ---- The module ----------------------------------------------------------------------

TEST(Module, TheProgramByNullAndByName) {
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), self);
  EXPECT_EQ(GetModuleHandleW(nullptr), self);
  const std::string name = own_name();
  std::string upper = name;
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  // The name matches in any case, with or without .exe, and behind a directory written with either
  // kind of slash.
  const std::string named[] = {name,           name + ".exe",       upper,
                               upper + ".EXE", "C:\\apps\\" + name, "/somewhere/" + name};
  for (const std::string& n : named) {
    // A marker value, not 0, shows that a successful lookup leaves the last error untouched.
    SetLastError(0xBEEF);
    EXPECT_EQ(GetModuleHandleA(n.c_str()), self) << n;
    EXPECT_EQ(GetLastError(), 0xBEEFu) << n;
  }
  const std::wstring wide(name.begin(), name.end());
  EXPECT_EQ(GetModuleHandleW(wide.c_str()), self);

  // Only .exe may be added to the program's name: the same name with .dll is another module and is
  // not found.
  const std::string others[] = {"user32.dll", "no_such_module", "", name + ".dll"};
  for (const std::string& n : others) {
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA(n.c_str()), nullptr) << n;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << n;
  }
  SetLastError(0);
  EXPECT_EQ(GetModuleHandleW(L"kernel32"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// ---- Clocks ------------------------------------------------------------------------

TEST(Clocks, TickCountsAgree) {
  const ULONGLONG before = GetTickCount64();
  const DWORD ticks = GetTickCount();
  const ULONGLONG after = GetTickCount64();
  // The 32-bit count is read between two 64-bit ones and must lie between their low halves, which
  // shows that both functions count from the same start.
  EXPECT_LE(static_cast<DWORD>(before), ticks);
  EXPECT_LE(ticks, static_cast<DWORD>(after));
  EXPECT_LT(after - before, 1000u);
}

TEST(Clocks, PerformanceCounterMeasuresSleep) {
  LARGE_INTEGER frequency{}, start{}, end{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  // Ten million counts a second make one count 100 ns. The value fits in 32 bits, so the low part
  // holds all of it and the high part is 0; reading one through u and the other directly checks
  // both ways into the union.
  EXPECT_EQ(frequency.QuadPart, 10000000);
  EXPECT_EQ(frequency.u.LowPart, 10000000u);
  EXPECT_EQ(frequency.HighPart, 0);
  ASSERT_TRUE(QueryPerformanceCounter(&start));
  Sleep(30);
  ASSERT_TRUE(QueryPerformanceCounter(&end));
  // Counts to milliseconds: 300000 counts * 1000 / 10000000 = 30 ms.
  const double ms = static_cast<double>(end.QuadPart - start.QuadPart) * 1000.0 /
                    static_cast<double>(frequency.QuadPart);
  // One millisecond of slack below the 30 asked for, and a wide limit above, since a busy machine
  // may wake the thread late.
  EXPECT_GE(ms, 29.0);
  EXPECT_LT(ms, 5000.0);
  LARGE_INTEGER later{};
  // Each reading is compared with the one before it. Equal readings pass, because two calls can
  // fall within one count; only a step back fails.
  for (int i = 0; i < 1000; ++i) {
    QueryPerformanceCounter(&later);
    ASSERT_GE(later.QuadPart, end.QuadPart);
    end = later;
  }
  SetLastError(0);
  EXPECT_FALSE(QueryPerformanceCounter(nullptr));
  EXPECT_FALSE(QueryPerformanceFrequency(nullptr));
  EXPECT_EQ(GetLastError(), 998u);  // ERROR_NOACCESS
}

TEST(Clocks, LocalAndSystemTime) {
  // Read before the Win32 clocks, so their time can be later than this one but not earlier. That
  // is why the differences below must be 0 or 1.
  const std::time_t now = std::time(nullptr);
  SYSTEMTIME utc{}, local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  std::tm expected_utc{}, expected_local{};
  gmtime_r(&now, &expected_utc);
  localtime_r(&now, &expected_local);
  // Within the same minute (the test could straddle one: allow the next).
  auto minutes = [](int y, int mo, int d, int h, int mi) {
    std::tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    return static_cast<long long>(timegm(&t)) / 60;
  };
  const long long got = minutes(utc.wYear, utc.wMonth, utc.wDay, utc.wHour, utc.wMinute);
  const long long want = minutes(expected_utc.tm_year + 1900, expected_utc.tm_mon + 1,
                                 expected_utc.tm_mday, expected_utc.tm_hour, expected_utc.tm_min);
  EXPECT_LE(got - want, 1);
  EXPECT_GE(got - want, 0);
  // The weekday is checked only if both clocks gave the same minute. Otherwise the value is
  // compared with itself, since the next minute may belong to the next day.
  EXPECT_EQ(utc.wDayOfWeek, (got == want ? expected_utc.tm_wday : utc.wDayOfWeek));
  EXPECT_LE(utc.wMilliseconds, 999);
  EXPECT_LE(utc.wSecond, 59);
  const long long local_minutes =
      minutes(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute);
  const long long want_local =
      minutes(expected_local.tm_year + 1900, expected_local.tm_mon + 1, expected_local.tm_mday,
              expected_local.tm_hour, expected_local.tm_min);
  EXPECT_LE(local_minutes - want_local, 1);
  EXPECT_GE(local_minutes - want_local, 0);
  GetLocalTime(nullptr);  // nothing to fill: no harm
}

// ---- Strings ----------------------------------------------------------------------

int sign(int v) {
  // The comparison functions promise only a sign, not a size, so results are reduced to -1, 0 or 1
  // before they are compared.
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}

TEST(Strings, CompareInWordOrder) {
  // Case counts only between strings that are otherwise equal. "aB" and "Ab" match without case,
  // so the first pair decides, and a comes before A: -1, where byte order would give 1.
  struct {
    const char* a;
    const char* b;
    int exact;     // lstrcmp
    int any_case;  // lstrcmpi
  } const cases[] = {
      {"a", "B", -1, -1},  // the alphabet before case (not byte order)
      {"a", "A", -1, 0},   // a small letter before its capital
      {"A", "a", 1, 0},
      {"aB", "Ab", -1, 0},  // the first case difference decides
      {"abc", "abd", -1, -1},
      {"ab", "abc", -1, -1},
      {"", "a", -1, -1},
      {"Zebra", "apple", 1, 1},
      {"same", "same", 0, 0},
      {"\xe9t\xe9", "\xc9T\xc9", -1, 0},  // Windows-1252 letters have case too
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(lstrcmpA(c.a, c.b)), c.exact) << c.a << " " << c.b;
    EXPECT_EQ(sign(lstrcmpiA(c.a, c.b)), c.any_case) << c.a << " " << c.b;
    // The same cases run through the wide functions, which must give the same order as the narrow
    // ones.
    const std::wstring a = zorvic_wide(c.a), b = zorvic_wide(c.b);
    EXPECT_EQ(sign(lstrcmpW(a.c_str(), b.c_str())), c.exact) << c.a << " " << c.b;
    EXPECT_EQ(sign(lstrcmpiW(a.c_str(), b.c_str())), c.any_case) << c.a << " " << c.b;
  }
}

TEST(Strings, LengthsAndCopies) {
  EXPECT_EQ(lstrlenA("hello"), 5);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenW(L"wide"), 4);
  EXPECT_EQ(lstrlenW(nullptr), 0);
  // Filled with z so that a byte written past the limit shows: a size of 3 writes h, e and the
  // ending zero, and buffer[3] must still be z.
  char buffer[16] = "zzzzzzzzzzzzzzz";
  EXPECT_EQ(lstrcpynA(buffer, "hello", 3), buffer);
  EXPECT_STREQ(buffer, "he");  // size - 1 characters, always ended
  EXPECT_EQ(buffer[3], 'z');
  lstrcpynA(buffer, "hi", 10);
  EXPECT_STREQ(buffer, "hi");
  // Both functions return their destination, which lets the copy be nested inside the append.
  EXPECT_EQ(lstrcatA(lstrcpyA(buffer, "abc"), "def"), buffer);
  EXPECT_STREQ(buffer, "abcdef");
  wchar_t wide[8];
  lstrcpynW(wide, L"wider", 4);
  EXPECT_EQ(std::wstring(wide), L"wid");
  EXPECT_EQ(lstrcpyA(nullptr, "x"), nullptr);

  char block[4] = {1, 2, 3, 4};
  ZeroMemory(block, 2);
  EXPECT_EQ(block[0] + block[1], 0);
  // FillMemory takes the length before the value, the reverse of memset: four bytes of 7.
  FillMemory(block, 4, 7);
  CopyMemory(block, "ab", 2);
  // The block has no ending zero, so its length is given. CopyMemory replaced the first two bytes,
  // and the last two still hold the 7s.
  EXPECT_EQ(std::string(block, 4), std::string("ab\x07\x07"));
}

TEST(Strings, MulDivRoundsAndRefuses) {
  // The product needs more than 32 bits: 2^30 * 4 is 2^32, yet divided by 8 it gives 2^29, which
  // fits. Divided by 2 it gives 2^31, one more than the largest int, so the answer is -1. Halves
  // round away from zero on both sides: 7 / 2 gives 4, and -10 / 4 gives -3.
  struct {
    int a, b, c, result;
  } const cases[] = {
      {12, 96, 72, 16},
      {10, 1, 4, 3},  // 2.5 rounds away from zero
      {-10, 1, 4, -3},
      {10, -1, 4, -3},
      {-10, -1, -4, -3},
      {7, 1, 2, 4},
      {1 << 30, 4, 2, -1},  // too large
      {1 << 30, 4, 8, 1 << 29},
      {5, 5, 0, -1},                // no denominator
      {-2147483647 - 1, 1, 1, -1},  // the most negative int is refused too
      {-2147483647, 1, 1, -2147483647},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
}

// ---- Identifiers, debugger output and the end ---------------------------------------------

TEST(Process, Identifiers) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  const DWORD main_thread = GetCurrentThreadId();
  EXPECT_NE(main_thread, 0u);
  EXPECT_EQ(GetCurrentThreadId(), main_thread);
  DWORD other = 0;
  // join returns only after the thread has ended, so its write to other is complete before the
  // checks read it. The main thread is still running, so its identifier cannot have been given to
  // the new one.
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, main_thread);
}

TEST(Process, DebugOutputGoesToStandardError) {
  testing::internal::CaptureStderr();
  // The narrow text is Windows-1252 and comes out as UTF-8: the byte E9 becomes C3 A9, and the
  // wide U+2713 below becomes E2 9C 93.
  OutputDebugStringA("plain caf\xe9\n");
  OutputDebugStringW(L"wide \u2713");
  OutputDebugStringA(nullptr);
  // The mark shows that the null call before it wrote nothing and that no line end was added after
  // the wide text.
  OutputDebugStringA("|");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "plain caf\xc3\xa9\nwide \xe2\x9c\x93|");
}

TEST(ProcessDeathTest, ExitProcessRunsTheExitHandlers) {
  // The block runs in a child process, so ExitProcess ends only that child. The handler writes to
  // standard error because that is the output EXPECT_EXIT matches, along with the exit code of 7.
  EXPECT_EXIT(
      {
        std::atexit([] { std::fputs("handler ran\n", stderr); });
        ExitProcess(7);
      },
      testing::ExitedWithCode(7), "handler ran");
}

}  // namespace
