// The reference comparisons: every program of programs/ is built against our
// platform and, with MinGW-w64, against real Win32; here both run (the .exe
// under Wine, on a private X server and Wine prefix) and their reports are
// compared key by key, under the list of known differences.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "compare.h"
#include "support/xvfb.h"

namespace {

using namespace zorvic::reference;
using Clock = std::chrono::steady_clock;
using Env = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

const std::vector<std::string>& program_names() {
  static const std::vector<std::string> names = split(ZORVIC_REFERENCE_PROGRAMS, ',');
  return names;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

std::string tail(const std::string& text, size_t bytes = 600) {
  return text.size() <= bytes ? text : "..." + text.substr(text.size() - bytes);
}

bool executable(const std::string& path) {
  return !path.empty() && access(path.c_str(), X_OK) == 0;
}

std::string find_on_path(const char* name) {
  const char* path = getenv("PATH");
  for (const std::string& dir : split(path ? path : "/usr/bin:/bin", ':')) {
    const std::string candidate = dir + "/" + name;
    if (executable(candidate)) return candidate;
  }
  return "";
}

struct ProcessRun {
  bool started = false;
  bool timed_out = false;
  int status = 0;  // waitpid's
  std::string out;
  std::string err;
  double seconds = 0;
  bool ok() const { return started && !timed_out && WIFEXITED(status) && WEXITSTATUS(status) == 0; }
  std::string describe() const {
    if (!started) return "could not be started";
    if (timed_out) return "did not end in time and was killed";
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  }
};

// Runs argv[0] with the given environment changes (an empty value unsets a
// variable) in `dir`, standard output and error going to files there.  A
// run that outlasts timeout_ms is killed with its process group, which is
// its own.
ProcessRun run_process(const std::vector<std::string>& argv, const Env& env, const std::string& dir,
                       int timeout_ms) {
  static int serial = 0;
  const std::string base = dir + "/run" + std::to_string(++serial);
  const std::string out_path = base + ".out", err_path = base + ".err";
  ProcessRun r;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    int in = open("/dev/null", O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [name, value] : env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  if (pid < 0) return r;
  r.started = true;
  const auto deadline = start + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (waitpid(pid, &r.status, WNOHANG) == pid) break;
    if (Clock::now() > deadline) {
      r.timed_out = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &r.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  r.out = read_file(out_path);
  r.err = read_file(err_path);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  if (WIFEXITED(r.status) && WEXITSTATUS(r.status) == 127 && r.out.empty()) r.started = false;
  return r;
}

// One X server and one Wine prefix for all programs: the prefix is made
// once (the slow part), with a virtual desktop of the headless screen's
// size, and a Wine server is kept running between the programs.
class WineSession {
 public:
  void start() {
    const auto begin = Clock::now();
    ready_ = prepare();
    setup_seconds_ = std::chrono::duration<double>(Clock::now() - begin).count();
    if (!ready_) std::cout << "reference comparisons skipped: " << why_ << std::endl;
  }

  void stop() {
    if (!temp_.empty()) {
      if (executable(wineserver_)) run_process({wineserver_, "-k"}, env_, temp_, 15000);
      std::error_code ignored;
      std::filesystem::remove_all(temp_, ignored);
      temp_.clear();
    }
    xvfb_.stop();
    ready_ = false;
  }

  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  double setup_seconds() const { return setup_seconds_; }
  const std::string& temp() const { return temp_; }

  ProcessRun run_exe(const std::string& exe, const std::vector<std::string>& args, int timeout_ms) {
    std::vector<std::string> argv = {wine_, exe};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_process(argv, env_, temp_, timeout_ms);
  }

 private:
  bool fail(const std::string& why) {
    why_ = why;
    return false;
  }

  bool prepare() {
    if (std::string(ZORVIC_REFERENCE_NO_WIN32) != "") return fail(ZORVIC_REFERENCE_NO_WIN32);
    wine_ = ZORVIC_REFERENCE_WINE;
    if (!executable(wine_)) wine_ = find_on_path("wine64");
    if (!executable(wine_)) wine_ = find_on_path("wine");
    if (!executable(wine_)) return fail("no wine64 or wine program is installed");
    wineserver_ = std::filesystem::path(wine_).parent_path() / "wineserver";
    if (!executable(wineserver_)) wineserver_ = find_on_path("wineserver");
    if (!executable(wineserver_)) return fail("no wineserver program beside " + wine_);

    std::string why;
    if (!xvfb_.start(1024, 768, &why)) return fail("no X server for Wine: " + why);
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorvic-reference-XXXXXX";
    if (!mkdtemp(pattern.data())) return fail("no temporary folder for the Wine prefix");
    temp_ = pattern;
    env_ = {{"WINEPREFIX", temp_ + "/prefix"},
            {"WINEARCH", "win64"},
            {"WINEDEBUG", "-all"},
            {"WINEDLLOVERRIDES", "mscoree,mshtml="},
            {"DISPLAY", xvfb_.display()}};

    ProcessRun boot = run_process({wine_, "wineboot", "-i"}, env_, temp_, 180000);
    if (!boot.ok() || !std::filesystem::is_directory(temp_ + "/prefix/drive_c/windows"))
      return fail("Wine could not make its prefix: wineboot " + boot.describe() + ": " +
                  tail(boot.err, 300));
    // Windows inside one virtual desktop: no window manager is needed, and
    // hiding a window waits for no X server round trip.  Windows' core faces
    // are the metric-compatible faces the platform stands in with, so that
    // both sides lay text out in the same faces.
    const std::vector<std::vector<std::string>> settings = {
        {"HKCU\\Software\\Wine\\Explorer\\Desktops", "Default", "1024x768"},
        {"HKCU\\Software\\Wine\\Explorer", "Desktop", "Default"},
        {"HKCU\\Software\\Wine\\Fonts\\Replacements", "Arial", "Liberation Sans"},
        {"HKCU\\Software\\Wine\\Fonts\\Replacements", "Times New Roman", "Liberation Serif"},
        {"HKCU\\Software\\Wine\\Fonts\\Replacements", "Courier New", "Liberation Mono"}};
    for (const auto& s : settings) {
      ProcessRun reg = run_process({wine_, "reg", "add", s[0], "/v", s[1], "/d", s[2], "/f"}, env_,
                                   temp_, 60000);
      if (!reg.ok()) return fail("Wine's reg " + reg.describe() + ": " + tail(reg.err, 300));
    }
    // Stopping the server writes the registry and ends the desktop started
    // without the setting; the server that follows stays between programs
    // (and ends by itself 30 s after the last one, should this process die).
    run_process({wineserver_, "-k"}, env_, temp_, 30000);
    const auto written = [&] {
      return read_file(temp_ + "/prefix/user.reg").find("\"Default\"=\"1024x768\"") !=
             std::string::npos;
    };
    for (int i = 0; i < 100 && !written(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!written()) return fail("Wine's registry did not keep the virtual desktop setting");
    ProcessRun server = run_process({wineserver_, "-p30"}, env_, temp_, 30000);
    if (!server.ok()) return fail("wineserver " + server.describe());
    return true;
  }

  zorvic::test::Xvfb xvfb_;
  std::string wine_;
  std::string wineserver_;
  std::string temp_;
  Env env_;
  bool ready_ = false;
  std::string why_;
  double setup_seconds_ = 0;
};

const DifferenceList& differences() {
  static const DifferenceList list = parse_differences(read_file(ZORVIC_REFERENCE_DIFFERENCES));
  return list;
}

struct Totals {
  int programs = 0;
  int equal = 0;
  int known_wine = 0;
  int open_faults = 0;
  double ours_seconds = 0;
  double wine_seconds = 0;
};

class Programs : public testing::TestWithParam<std::string> {
 public:
  static void SetUpTestSuite() {
    session_ = new WineSession;
    session_->start();
  }
  static void TearDownTestSuite() {
    if (session_->ready()) {
      std::cout << "reference: " << totals_.programs << " programs, " << totals_.equal
                << " keys equal, " << totals_.known_wine << " keys under known Wine differences, "
                << totals_.open_faults << " keys under open platform faults; setting up Wine "
                << session_->setup_seconds() << " s, our runs " << totals_.ours_seconds
                << " s, Wine runs " << totals_.wine_seconds << " s" << std::endl;
    }
    session_->stop();
    delete session_;
    session_ = nullptr;
  }

 protected:
  static WineSession* session_;
  static Totals totals_;
};

WineSession* Programs::session_ = nullptr;
Totals Programs::totals_;

TEST_P(Programs, ReportMatchesWine) {
  const std::string name = GetParam();
  if (!session_->ready()) GTEST_SKIP() << session_->why();

  const Env ours_env = {{"ZORVIC_DISPLAY", "headless"},
                        {"ZORVIC_SCREEN", "1024x768"},
                        {"ZORVIC_TRACE", ""},
                        {"ZORVIC_SNAPSHOT", ""}};
  const ProcessRun ours = run_process({std::string(ZORVIC_REFERENCE_OURS_DIR) + "/" + name},
                                      ours_env, session_->temp(), 30000);
  ASSERT_TRUE(ours.ok()) << "our build of " << name << " " << ours.describe() << "\n"
                         << tail(ours.err);
  const ProcessRun wine =
      session_->run_exe(std::string(ZORVIC_REFERENCE_WIN32_DIR) + "/" + name + ".exe",
                        wine_skip_arguments(differences(), name), 60000);
  ASSERT_TRUE(wine.ok()) << "the Win32 build of " << name << " under Wine " << wine.describe()
                         << "\n"
                         << tail(wine.err);

  const Outcome outcome =
      compare_reports(name, parse_report(ours.out), parse_report(wine.out), differences());
  for (const std::string& note : outcome.notes) std::cout << "  " << note << "\n";
  std::cout << name << ": " << outcome.equal << " keys equal, " << outcome.known_wine
            << " under known Wine differences, " << outcome.open_faults
            << " under open platform faults (ours " << ours.seconds << " s, Wine " << wine.seconds
            << " s)" << std::endl;
  totals_.programs += 1;
  totals_.equal += outcome.equal;
  totals_.known_wine += outcome.known_wine;
  totals_.open_faults += outcome.open_faults;
  totals_.ours_seconds += ours.seconds;
  totals_.wine_seconds += wine.seconds;

  EXPECT_GT(outcome.equal, 0) << "the reports have no key in common";
  std::string failures;
  for (const std::string& f : outcome.failures) failures += "\n  " + f;
  EXPECT_TRUE(outcome.failures.empty())
      << name << ": our report differs from Wine's (add a case to tests/reference/"
      << "wine_differences.md only with its reason):" << failures;
}

std::string test_name(const testing::TestParamInfo<std::string>& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Reference, Programs, testing::ValuesIn(program_names()), test_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Programs);

// The list of differences as it is in the tree: readable, and naming only
// programs that exist.
TEST(DifferenceList, ReadsAndNamesExistingPrograms) {
  const DifferenceList& list = differences();
  EXPECT_TRUE(list.problems.empty()) << testing::PrintToString(list.problems);
  EXPECT_FALSE(list.entries.empty());
  for (const Difference& d : list.entries) {
    EXPECT_NE(std::find(program_names().begin(), program_names().end(), d.program),
              program_names().end())
        << d.title << ": no program " << d.program;
  }
}

}  // namespace
