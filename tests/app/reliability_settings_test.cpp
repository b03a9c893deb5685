// The demo binary with empty, malformed and hostile ZORVIC_* settings: each
// bad value gives exactly one line on standard error and its default is
// used, the demo keeps drawing, and nothing is written anywhere but the
// files the settings name.  The cases run side by side, headless.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/demo.h"
#include "support/demo_process.h"

namespace {

using namespace std::chrono_literals;
using zorvic::test::EnvChange;
using zorvic::test::TempFolder;

// Placeholders in a case's values, replaced by paths in the case's folder.
constexpr const char* kFolder = "@FOLDER@";

struct Case {
  const char* name;
  std::vector<EnvChange> env;  // values may contain @FOLDER@
  // The lines standard error must hold: one for each text, in any order.
  std::vector<std::string> lines;
  // Files that must exist afterwards (names in the folder); nothing else
  // may be there.
  std::vector<std::string> files;
  // The headless screen the demo must have used, read from its trace
  // ("" when the case's trace is not available).
  const char* screen;
};

std::string expand(const std::string& value, const std::string& folder) {
  std::string out = value;
  for (size_t at; (at = out.find(kFolder)) != std::string::npos;)
    out.replace(at, std::string(kFolder).size(), folder);
  return out;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The screen the demo's first GetDeviceCaps calls reported, "WxH".
std::string traced_screen(const std::string& trace_path) {
  std::ifstream in(trace_path);
  std::string width, height;
  for (std::string line; std::getline(in, line) && (width.empty() || height.empty());) {
    line.erase(0, line.find_first_not_of(' '));  // calls inside the window procedure are indented
    if (line.rfind("GetDeviceCaps(", 0) != 0) continue;
    size_t eq = line.rfind(" = ");
    if (line.find(", 8)") != std::string::npos) width = line.substr(eq + 3);
    if (line.find(", 10)") != std::string::npos) height = line.substr(eq + 3);
  }
  return width.empty() || height.empty() ? "" : width + "x" + height;
}

struct DemoRun {
  const Case* c;
  std::unique_ptr<TempFolder> folder;
  zorvic::test::Child child;
  std::string err;
  bool alive_at_end = false;
};

TEST(ReliabilitySettings, BadValuesGiveOneLineAndTheDefault) {
  const std::string long_value(5000, 'x');
  const std::string newline_value = "head\nless";
  const std::string control_value = "\x01\x7f\xff\x1b[31m";
  // Most cases name a trace and a snapshot in their folder, to see the
  // screen used and that the window still shows the spokes.
  const EnvChange trace{"ZORVIC_TRACE", std::string(kFolder) + "/trace.txt"};
  const EnvChange snapshot{"ZORVIC_SNAPSHOT", std::string(kFolder) + "/s.png"};
  const std::vector<std::string> both = {"s.png", "trace.txt"};
  const std::vector<Case> cases = {
      {"good values", {trace, snapshot, {"ZORVIC_SCREEN", "800x600"}}, {}, both, "800x600"},
      {"display empty",
       {trace, snapshot, {"ZORVIC_DISPLAY", ""}},
       {"ZORVIC_DISPLAY"},
       both,
       "1024x768"},
      {"display misspelt",
       {trace, snapshot, {"ZORVIC_DISPLAY", "headles"}},
       {"ZORVIC_DISPLAY"},
       both,
       "1024x768"},
      {"display unknown name",
       {trace, snapshot, {"ZORVIC_DISPLAY", "x11"}},
       {"ZORVIC_DISPLAY"},
       both,
       "1024x768"},
      {"display with a newline",
       {trace, snapshot, {"ZORVIC_DISPLAY", newline_value}},
       {"ZORVIC_DISPLAY"},
       both,
       "1024x768"},
      {"display very long",
       {trace, snapshot, {"ZORVIC_DISPLAY", long_value}},
       {"ZORVIC_DISPLAY"},
       both,
       "1024x768"},
      {"window without any display",
       {trace, snapshot, {"ZORVIC_DISPLAY", "window"}},
       {"ZORVIC_DISPLAY=window"},
       both,
       "1024x768"},
      {"window on a display nobody serves",
       {trace, snapshot, {"ZORVIC_DISPLAY", "window"}, {"DISPLAY", ":997"}},
       {"ZORVIC_DISPLAY=window"},
       both,
       "1024x768"},
      {"largest screen", {trace, snapshot, {"ZORVIC_SCREEN", "8192x8192"}}, {}, both, "8192x8192"},
      {"smallest screen", {trace, snapshot, {"ZORVIC_SCREEN", "1x1"}}, {}, both, "1x1"},
      {"screen too large for its page",
       {trace, snapshot, {"ZORVIC_SCREEN", "16384x16384"}},
       {"ZORVIC_SCREEN"},
       both,
       "1024x768"},
      {"screen empty",
       {trace, snapshot, {"ZORVIC_SCREEN", ""}},
       {"ZORVIC_SCREEN"},
       both,
       "1024x768"},
      {"screen 0x0",
       {trace, snapshot, {"ZORVIC_SCREEN", "0x0"}},
       {"ZORVIC_SCREEN"},
       both,
       "1024x768"},
      {"screen 70000x70000",
       {trace, snapshot, {"ZORVIC_SCREEN", "70000x70000"}},
       {"ZORVIC_SCREEN"},
       both,
       "1024x768"},
      {"screen overflowing",
       {trace, snapshot, {"ZORVIC_SCREEN", "99999999999999999999x1"}},
       {"ZORVIC_SCREEN"},
       both,
       "1024x768"},
      {"screen negative",
       {trace, snapshot, {"ZORVIC_SCREEN", "-640x480"}},
       {"ZORVIC_SCREEN"},
       both,
       "1024x768"},
      {"screen with control bytes",
       {trace, snapshot, {"ZORVIC_SCREEN", control_value}},
       {"ZORVIC_SCREEN"},
       both,
       "1024x768"},
      {"snapshot empty",
       {trace, {"ZORVIC_SNAPSHOT", ""}},
       {"ZORVIC_SNAPSHOT"},
       {"trace.txt"},
       "1024x768"},
      {"snapshot in a missing folder",
       {trace, {"ZORVIC_SNAPSHOT", std::string(kFolder) + "/missing/s.png"}},
       {"ZORVIC_SNAPSHOT"},
       {"trace.txt"},
       "1024x768"},
      {"snapshot under a file",
       {trace, {"ZORVIC_SNAPSHOT", std::string(kFolder) + "/trace.txt/s.png"}},
       {"ZORVIC_SNAPSHOT"},
       {"trace.txt"},
       "1024x768"},
      {"snapshot is a folder",
       {trace, {"ZORVIC_SNAPSHOT", kFolder}},
       {"ZORVIC_SNAPSHOT"},
       {"trace.txt"},
       "1024x768"},
      {"trace empty", {snapshot, {"ZORVIC_TRACE", ""}}, {"ZORVIC_TRACE"}, {"s.png"}, ""},
      {"trace in a missing folder",
       {snapshot, {"ZORVIC_TRACE", std::string(kFolder) + "/missing/trace.txt"}},
       {"ZORVIC_TRACE"},
       {"s.png"},
       ""},
      {"trace is a folder", {snapshot, {"ZORVIC_TRACE", kFolder}}, {"ZORVIC_TRACE"}, {"s.png"}, ""},
      {"trace named with a newline, in a missing folder",
       {snapshot, {"ZORVIC_TRACE", std::string(kFolder) + "/missing/a\nb"}},
       {"ZORVIC_TRACE"},
       {"s.png"},
       ""},
      {"snapshot named with a newline, in a missing folder",
       {trace, {"ZORVIC_SNAPSHOT", std::string(kFolder) + "/missing/a\nb.png"}},
       {"ZORVIC_SNAPSHOT"},
       {"trace.txt"},
       "1024x768"},
      {"trace path too long",
       {snapshot, {"ZORVIC_TRACE", std::string(kFolder) + "/" + long_value}},
       {"ZORVIC_TRACE"},
       {"s.png"},
       ""},
      {"snapshot path too long",
       {trace, {"ZORVIC_SNAPSHOT", std::string(kFolder) + "/" + long_value + ".png"}},
       {"ZORVIC_SNAPSHOT"},
       {"trace.txt"},
       "1024x768"},
      {"every setting bad at once",
       {{"ZORVIC_DISPLAY", "?"},
        {"ZORVIC_SCREEN", "0x0"},
        {"ZORVIC_SNAPSHOT", ""},
        {"ZORVIC_TRACE", ""}},
       {"ZORVIC_DISPLAY", "ZORVIC_SCREEN", "ZORVIC_SNAPSHOT", "ZORVIC_TRACE"},
       {},
       ""},
  };

  std::vector<DemoRun> runs;
  for (const Case& c : cases) {
    DemoRun run;
    run.c = &c;
    run.folder = std::make_unique<TempFolder>();
    ASSERT_FALSE(run.folder->path().empty());
    const std::string folder = run.folder->path();
    // Home and temporary folders of the run's own, to see that nothing
    // lands there either.
    mkdir((folder + "/home").c_str(), 0700);
    mkdir((folder + "/tmp").c_str(), 0700);
    std::vector<EnvChange> env = {{"HOME", folder + "/home"},
                                  {"TMPDIR", folder + "/tmp"},
                                  {"XDG_CACHE_HOME", std::nullopt},
                                  {"XDG_RUNTIME_DIR", std::nullopt}};
    for (const auto& [name, value] : c.env)
      env.emplace_back(name,
                       value ? std::optional<std::string>(expand(*value, folder)) : std::nullopt);
    run.child = zorvic::test::spawn_demo_with(env, folder);
    ASSERT_GT(run.child.pid, 0) << c.name;
    runs.push_back(std::move(run));
  }
  // Each run goes on until its trace shows the screen and its snapshot the
  // spokes (or, for cases without them, for a moment), then is ended.
  const auto deadline = std::chrono::steady_clock::now() + 10s * zorvic::test::kSlowdown;
  std::this_thread::sleep_for(700ms);
  for (DemoRun& run : runs) {
    const Case& c = *run.c;
    const std::string folder = run.folder->path();
    bool wants_snapshot = std::count(c.files.begin(), c.files.end(), "s.png") > 0;
    while (std::chrono::steady_clock::now() < deadline) {
      bool screen_seen = !*c.screen || !traced_screen(folder + "/trace.txt").empty();
      zorvic::test::Image image;
      bool shown = !wants_snapshot || (zorvic::test::read_png(folder + "/s.png", &image) &&
                                       zorvic::test::shows_the_spokes(image, 0, 0, nullptr));
      if (screen_seen && shown) break;
      std::this_thread::sleep_for(50ms);
    }
    int status = 0;
    run.alive_at_end = !zorvic::test::wait_child(run.child, 0, &status);
    if (!run.alive_at_end) run.child.pid = -1;
    zorvic::test::end_child(run.child, SIGTERM, 5000, &run.err);
  }
  for (DemoRun& run : runs) {
    const Case& c = *run.c;
    const std::string folder = run.folder->path();
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(run.alive_at_end) << "the demo ended by itself; standard error:\n" << run.err;
    std::vector<std::string> lines = split_lines(run.err);
    EXPECT_EQ(lines.size(), c.lines.size()) << "standard error:\n" << run.err;
    // Each expected text in a line of its own, in any order: the settings
    // are read by different parts of the platform.
    std::vector<bool> used(lines.size(), false);
    for (const std::string& text : c.lines) {
      bool found = false;
      for (size_t i = 0; i < lines.size() && !found; ++i)
        if (!used[i] && lines[i].find(text) != std::string::npos) used[i] = found = true;
      EXPECT_TRUE(found) << "no line about " << text << "; standard error:\n" << run.err;
    }
    for (const std::string& line : lines) {
      EXPECT_EQ(line.rfind("zorvic: ", 0), 0u) << line;
      EXPECT_LE(line.size(), 300u) << "not one clear line: " << line;
    }
    if (*c.screen) {
      EXPECT_EQ(traced_screen(folder + "/trace.txt"), c.screen);
    }
    if (std::count(c.files.begin(), c.files.end(), "s.png")) {
      zorvic::test::Image image;
      std::string why;
      EXPECT_TRUE(zorvic::test::read_png(folder + "/s.png", &image, &why) &&
                  zorvic::test::shows_the_spokes(image, 0, 0, &why))
          << why;
    }
    std::vector<std::string> expected = c.files;
    expected.push_back("home");
    expected.push_back("tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(run.folder->entries(), expected) << "files written beside the named ones";
    for (const char* sub : {"home", "tmp"})
      EXPECT_EQ(zorvic::test::folder_entries(folder + "/" + sub), std::vector<std::string>{})
          << "files written into " << sub;
  }
}

}  // namespace
