// The reference comparisons: every program of programs/ is built against our
// platform and, with MinGW-w64, against real Win32; here both run (the .exe
// under Wine, on a private X server and Wine prefix) and their reports are
// compared key by key, under the list of known differences.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compare.h"
#include "support/process.h"
#include "support/wine_session.h"

namespace {

using namespace zorvic::reference;
using zorvic::test::CommandResult;
using zorvic::test::read_file;
using zorvic::test::WineSession;

// How much of a program's standard error a failure shows.
constexpr size_t kTail = 600;

const std::vector<std::string>& program_names() {
  static const std::vector<std::string> names = zorvic::test::split(ZORVIC_REFERENCE_PROGRAMS, ',');
  return names;
}

// One X server and one Wine prefix for all programs, with a virtual desktop
// of the headless screen's size (the session's default, 1024x768).
// Windows' core faces are the metric-compatible faces the platform stands
// in with, so that both sides lay text out in the same faces.
zorvic::test::WineSessionOptions session_options() {
  zorvic::test::WineSessionOptions options(ZORVIC_REFERENCE_WINE, ZORVIC_REFERENCE_NO_WIN32,
                                           "zorvic-reference");
  options.settings = {
      {"HKCU\\Software\\Wine\\Fonts\\Replacements", "Arial", "Liberation Sans"},
      {"HKCU\\Software\\Wine\\Fonts\\Replacements", "Times New Roman", "Liberation Serif"},
      {"HKCU\\Software\\Wine\\Fonts\\Replacements", "Courier New", "Liberation Mono"}};
  options.stop_timeout_ms = 15000;
  return options;
}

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
    session_ = new WineSession(session_options());
    if (!session_->start())
      std::cout << "reference comparisons skipped: " << session_->why() << std::endl;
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

  const zorvic::test::ProcessEnv ours_env = {{"ZORVIC_DISPLAY", "headless"},
                                             {"ZORVIC_SCREEN", "1024x768"},
                                             {"ZORVIC_TRACE", ""},
                                             {"ZORVIC_SNAPSHOT", ""}};
  const CommandResult ours = zorvic::test::run_to_end(
      {std::string(ZORVIC_REFERENCE_OURS_DIR) + "/" + name}, ours_env, session_->temp(), 30000);
  ASSERT_TRUE(ours.ok()) << "our build of " << name << " " << ours.describe() << "\n"
                         << zorvic::test::tail(ours.err, kTail);
  const CommandResult wine =
      session_->run_exe(std::string(ZORVIC_REFERENCE_WIN32_DIR) + "/" + name + ".exe",
                        wine_skip_arguments(differences(), name), 60000);
  ASSERT_TRUE(wine.ok()) << "the Win32 build of " << name << " under Wine " << wine.describe()
                         << "\n"
                         << zorvic::test::tail(wine.err, kTail);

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
