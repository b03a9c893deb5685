// The entry library (zorvic_winmain): programs that define WinMain (in C)
// or wWinMain (in C++, UNICODE), linked with it alone, run with arguments
// and report what their entry point received -- the command line after the
// program's name, as a pointer into GetCommandLine's; the module instance;
// no previous instance; SW_SHOWDEFAULT -- and end with its result, the
// atexit handlers run.  A program with neither entry point is told so.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Outcome {
  std::map<std::string, std::string> report;  // "key: value" lines
  std::string output;                         // standard output and error
  int exit_code = -1;
};

Outcome run(const std::string& program, const std::string& arguments) {
  Outcome r;
  const std::string command =
      "env ZORVIC_DISPLAY=headless '" + program + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string text = line;
    r.output += text;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t colon = text.find(": ");
    if (colon != std::string::npos) r.report[text.substr(0, colon)] = text.substr(colon + 2);
  }
  const int status = pclose(pipe);
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  return r;
}

struct Case {
  const char* arguments;  // as a shell reads them
  const char* command_line;
  int exit_code;
};

// The same arguments for both forms: the tail is rebuilt as Windows writes
// a command line, so an argument with a space comes back quoted.
const Case kCases[] = {
    {"", "", 0},
    {"exit=3", "exit=3", 3},
    {"'two words' plain exit=42", "\"two words\" plain exit=42", 42},
    {"'' exit=5", "\"\" exit=5", 5},
    {"'say \"hi\"' exit=9", "\"say \\\"hi\\\"\" exit=9", 9},
};

void check_form(const char* program, const char* entry) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(entry) + " " + c.arguments);
    const Outcome r = run(program, c.arguments);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    EXPECT_EQ(r.report.count("entry") ? r.report.at("entry") : "", entry) << r.output;
    EXPECT_EQ(r.report.count("command_line") ? r.report.at("command_line") : "",
              std::string("[") + c.command_line + "]");
    EXPECT_EQ(r.report.count("tail_of_GetCommandLine") ? r.report.at("tail_of_GetCommandLine") : "",
              "1");
    EXPECT_EQ(r.report.count("instance_is_module") ? r.report.at("instance_is_module") : "", "1");
    EXPECT_EQ(r.report.count("previous") ? r.report.at("previous") : "", "null");
    EXPECT_EQ(r.report.count("show") ? r.report.at("show") : "", "10");  // SW_SHOWDEFAULT
  }
}

TEST(WinMainEntry, AnsiProgramInC) {
  check_form(ZORVIC_WINMAIN_ANSI_PROGRAM, "WinMain");
  // exit() ends it: the program's atexit handlers run after WinMain returns.
  const Outcome r = run(ZORVIC_WINMAIN_ANSI_PROGRAM, "exit=1");
  EXPECT_EQ(r.report.count("atexit") ? r.report.at("atexit") : "", "ran") << r.output;
}

TEST(WinMainEntry, WideProgramInCxx) {
  check_form(ZORVIC_WINMAIN_WIDE_PROGRAM, "wWinMain");
  // Non-ASCII arguments reach it as the UTF-16 they are.
  const Outcome r = run(ZORVIC_WINMAIN_WIDE_PROGRAM, "'caf\xc3\xa9' \xe2\x9c\x93");
  EXPECT_EQ(r.report.count("command_line") ? r.report.at("command_line") : "",
            "[caf\xc3\xa9 \xe2\x9c\x93]");
}

TEST(WinMainEntry, ProgramWithNoEntryPointIsTold) {
  const Outcome r = run(ZORVIC_WINMAIN_NO_ENTRY_PROGRAM, "x");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("defines neither WinMain nor wWinMain"), std::string::npos) << r.output;
}

}  // namespace
