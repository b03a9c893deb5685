// The corpus run: every program of examples/win32 and examples/layer runs
// twice at once, our build on one private X server and its Win32 build
// under Wine on another of the same size and depth; the same input is
// played to both, and their client areas are captured when they rest and
// compared.  Programs that need drawing services the platform does not have
// yet are run (window shown, closed by WM_CLOSE) but not compared.  On a
// mismatch the two captures and a picture of the differences are written to
// ZORVIC_CORPUS_OUTPUT_DIR/NAME/ (the layer's examples as layer_NAME; with
// ZORVIC_CORPUS_KEEP set, the captures of equal programs too).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "image_compare.h"
#include "programs.h"
#include "support/process.h"
#include "support/wine_session.h"
#include "support/xvfb.h"
#include "x_driver.h"

namespace {

using namespace zorvic::corpus;
using zorvic::test::Clock;
using zorvic::test::executable;
using zorvic::test::Image;
using zorvic::test::Process;
using zorvic::test::seconds_since;
using zorvic::test::sleep_ms;
using Env = zorvic::test::ProcessEnv;

constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// Runs a short command to its end and returns its standard output and error.
bool run_to_end(const std::vector<std::string>& argv, const Env& env, const std::string& dir,
                int timeout_ms, std::string* out) {
  const zorvic::test::CommandResult r = zorvic::test::run_to_end(argv, env, dir, timeout_ms, true);
  if (out) *out = r.out;
  return r.ok();
}

// One side of a comparison: how to start a program and where its client
// area is.
class Side {
 public:
  virtual ~Side() = default;
  virtual std::string name() const = 0;
  virtual const std::string& display() const = 0;
  // `program` is the path of the program's build for this side.
  virtual bool start(const std::string& program, Process* p, const std::string& log) = 0;
  // The client area of the window titled `title` (whose X window is
  // `window`, at `x_rect`) on the screen.
  virtual bool client_area(const std::string& title, const ScreenRect& x_rect, ScreenRect* out,
                           std::string* why) = 0;
};

class OurSide : public Side {
 public:
  bool prepare(std::string* why) {
    if (!xvfb_.start(kScreenWidth, kScreenHeight, why)) return false;
    env_ = {
        {"DISPLAY", xvfb_.display()},      {"WAYLAND_DISPLAY", ""}, {"ZORVIC_DISPLAY", "window"},
        {"ZORVIC_SNAPSHOT", ""},           {"ZORVIC_TRACE", ""},    {"SDL_VIDEODRIVER", "x11"},
        {"ZORVIC_EXAMPLE_RUN", "scripted"}};
    return true;
  }
  std::string name() const override { return "ours"; }
  const std::string& display() const override { return display_ = xvfb_.display(); }
  // With ZORVIC_CORPUS_TRACE set, our runs write their call trace beside
  // their captures (ours.trace), to see what a program did.
  bool start(const std::string& program, Process* p, const std::string& log) override {
    const std::string dir = std::filesystem::path(log).parent_path().string();
    Env env = env_;
    if (getenv("ZORVIC_CORPUS_TRACE")) env.emplace_back("ZORVIC_TRACE", dir + "/ours.trace");
    return p->start({program}, env, dir, log);
  }
  // Our windows on a desktop without a window manager are their client
  // areas.
  bool client_area(const std::string&, const ScreenRect& x_rect, ScreenRect* out,
                   std::string*) override {
    *out = x_rect;
    return true;
  }

 private:
  zorvic::test::Xvfb xvfb_;
  Env env_;
  mutable std::string display_;
};

// One Wine prefix for all programs, made once (the slow part), with its
// server kept running between them.  No virtual desktop: each top-level
// window is an X window of its own, found by its title like ours.
class WineSide : public Side {
 public:
  bool prepare(std::string* why) {
    if (!zorvic::test::find_wine(ZORVIC_CORPUS_WINE, &wine_, &wineserver_, why)) return false;
    if (!xvfb_.start(kScreenWidth, kScreenHeight, why)) return false;
    temp_ = zorvic::test::make_temp_folder("zorvic-corpus");
    if (temp_.empty()) return fail(why, "no temporary folder for the Wine prefix");
    env_ = zorvic::test::wine_environment(temp_ + "/prefix", xvfb_.display());
    env_.emplace_back("WAYLAND_DISPLAY", "");
    env_.emplace_back("ZORVIC_EXAMPLE_RUN", "scripted");
    if (!run_to_end({wine_, "wineboot", "-i"}, env_, temp_, 180000, nullptr) ||
        !std::filesystem::is_directory(temp_ + "/prefix/drive_c/windows"))
      return fail(why, "Wine could not make its prefix (wineboot -i)");
    // Windows' core faces are the metric-compatible faces our platform
    // stands in with, so that both sides lay text out in the same faces.
    const std::vector<std::pair<std::string, std::string>> replacements = {
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"}};
    for (const auto& [face, stand_in] : replacements)
      if (!run_to_end({wine_, "reg", "add", "HKCU\\Software\\Wine\\Fonts\\Replacements", "/v", face,
                       "/d", stand_in, "/f"},
                      env_, temp_, 60000, nullptr))
        return fail(why, "Wine's reg could not replace the face " + face);
    // A server that stays between the programs and ends by itself 30 s
    // after the last one, should this process die.
    run_to_end({wineserver_, "-w"}, env_, temp_, 60000, nullptr);
    if (!run_to_end({wineserver_, "-p30"}, env_, temp_, 30000, nullptr))
      return fail(why, "wineserver -p30 failed");
    return true;
  }

  void stop() {
    if (!temp_.empty()) {
      run_to_end({wineserver_, "-k"}, env_, temp_, 15000, nullptr);
      std::error_code ignored;
      std::filesystem::remove_all(temp_, ignored);
      temp_.clear();
    }
    xvfb_.stop();
  }

  std::string name() const override { return "win32"; }
  const std::string& display() const override { return display_ = xvfb_.display(); }
  bool start(const std::string& program, Process* p, const std::string& log) override {
    return p->start({wine_, program}, env_, temp_, log);
  }
  // Wine's X window of a top-level window holds what Windows draws inside
  // the frame, client edges included: the client area comes from Win32
  // itself, asked by a small probe program.
  bool client_area(const std::string& title, const ScreenRect&, ScreenRect* out,
                   std::string* why) override {
    std::string text;
    for (int attempt = 0; attempt < 20; ++attempt) {
      if (run_to_end({wine_, ZORVIC_CORPUS_PROBE, title}, env_, temp_, 20000, &text) &&
          std::sscanf(text.c_str(), "%d %d %d %d", &out->x, &out->y, &out->width, &out->height) ==
              4)
        return true;
      sleep_ms(100);
    }
    *why = "the probe found no window titled \"" + title + "\": " + text;
    return false;
  }

 private:
  static bool fail(std::string* why, const std::string& reason) {
    *why = reason;
    return false;
  }
  zorvic::test::Xvfb xvfb_;
  std::string wine_, wineserver_, temp_;
  Env env_;
  mutable std::string display_;
};

// Where a program's two builds are.
std::string our_build(const Program& program) {
  return std::string(program.layer ? ZORVIC_CORPUS_LAYER_OURS_DIR : ZORVIC_CORPUS_OURS_DIR) + "/" +
         program.name;
}
std::string win32_build(const Program& program) {
  return std::string(program.layer ? ZORVIC_CORPUS_LAYER_WIN32_DIR : ZORVIC_CORPUS_WIN32_DIR) +
         "/" + program.name + ".exe";
}

struct RunResult {
  std::vector<std::string> problems;
  Image capture;
  double seconds = 0;
};

// Captures the client area until two captures 250 ms apart are equal, no
// sooner than `least_ms` after `since`.
bool capture_when_resting(XDriver& x, const ScreenRect& area, Clock::time_point since, int least_ms,
                          Image* out, std::string* why) {
  Image previous;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < since + std::chrono::milliseconds(least_ms)) sleep_ms(20);
  for (;;) {
    if (!x.capture(area, out, why)) return false;
    if (out->pixels == previous.pixels && out->width == previous.width) return true;
    if (Clock::now() > deadline) {
      *why = "the window did not come to rest in 10 s";
      return false;
    }
    previous = *out;
    sleep_ms(250);
  }
}

RunResult run_program(Side& side, const Program& program, const std::string& out_dir) {
  RunResult r;
  const auto started = Clock::now();
  auto problem = [&](const std::string& what) { r.problems.push_back(side.name() + ": " + what); };
  XDriver x;
  std::string why;
  if (!x.open(side.display(), &why)) {
    problem(why);
    return r;
  }
  Process p;
  const std::string log = out_dir + "/" + side.name() + ".log";
  const std::string build = side.name() == "ours" ? our_build(program) : win32_build(program);
  if (!side.start(build, &p, log)) {
    problem("could not be started");
    return r;
  }
  unsigned long window = 0;
  ScreenRect x_rect, client;
  if (!x.find_window(program.title, 20000, &window, &x_rect)) {
    p.wait(0);
    problem("no window titled \"" + program.title + "\" appeared in 20 s (the program " +
            p.describe() + "; its output is in " + log + ")");
    return r;
  }
  const auto shown = Clock::now();
  if (!side.client_area(program.title, x_rect, &client, &why)) {
    problem(why);
    return r;
  }
  Image image;
  if (!capture_when_resting(x, client, shown, program.settle_ms, &image, &why)) problem(why);

  for (const Step& step : program.script) {
    switch (step.kind) {
      case Step::Kind::move:
        x.move(client.x + step.x, client.y + step.y);
        break;
      case Step::Kind::press:
      case Step::Kind::release:
        x.move(client.x + step.x, client.y + step.y);
        sleep_ms(30);
        x.button(1, step.kind == Step::Kind::press);
        break;
      case Step::Kind::type:
        if (!x.type(step.text, 40)) problem("cannot type \"" + step.text + "\" on this keyboard");
        break;
      case Step::Kind::key:
        if (!x.key(step.text)) problem("no key " + step.text + " on this keyboard");
        break;
      case Step::Kind::resize:
        // The X window of a window without a client edge is its client area
        // on both sides.
        x.resize(window, step.x, step.y);
        break;
    }
    // Time for the program to take the input in, one event at a time (so
    // that no mouse moves are merged).
    sleep_ms(60);
  }
  if (!program.script.empty()) {
    if (!x.find_window(program.title, 2000, &window, &x_rect) ||
        !side.client_area(program.title, x_rect, &client, &why))
      problem("the window went away during the input: " + why);
    else if (!capture_when_resting(x, client, Clock::now(), 200, &image, &why))
      problem(why);
  }
  r.capture = image;

  // Closing, as the close box does: WM_CLOSE, and the box it may open
  // answered with Return (its default button, OK).  Our servers have no
  // window manager to give the new box the focus, so the driver does (our
  // boxes do not take it themselves; Wine's do).
  if (!x.request_close(window)) problem("could not ask the window to close");
  if (!program.close_box.empty()) {
    unsigned long box;
    ScreenRect box_rect;
    if (!x.find_window(program.close_box, 10000, &box, &box_rect)) {
      problem("WM_CLOSE opened no box titled \"" + program.close_box + "\"");
    } else {
      x.move(box_rect.x + box_rect.width / 2, box_rect.y + box_rect.height / 2);
      x.focus(box);
      sleep_ms(100);
      x.key("Return");
    }
  }
  if (!p.wait(10000)) {
    problem("did not end within 10 s of WM_CLOSE");
    p.kill_group();
  } else if (!p.ok()) {
    problem(p.describe() + " (its output is in " + log + ")");
  }
  r.seconds = seconds_since(started);
  return r;
}

class Corpus : public testing::TestWithParam<Program> {
 public:
  static void SetUpTestSuite() {
    XDriver::init_threads();
    const auto begin = Clock::now();
    ours_ = new OurSide;
    wine_ = new WineSide;
    std::string why;
    if (std::string(ZORVIC_CORPUS_NO_WIN32) != "")
      why_ = ZORVIC_CORPUS_NO_WIN32;
    else if (!zorvic::test::have_program("Xvfb"))
      why_ = "Xvfb is not installed";
    else if (!ours_->prepare(&why) || !wine_->prepare(&why))
      why_ = why;
    if (!why_.empty()) std::cout << "corpus comparisons skipped: " << why_ << std::endl;
    setup_seconds_ = seconds_since(begin);
  }
  static void TearDownTestSuite() {
    if (why_.empty())
      std::cout << "corpus: " << compared_ << " programs compared, " << equal_ << " equal, "
                << known_ << " differing as known, " << later_
                << " run and compared later; setting up " << setup_seconds_ << " s, programs "
                << program_seconds_ << " s" << std::endl;
    wine_->stop();
    delete wine_;
    delete ours_;
  }

 protected:
  static OurSide* ours_;
  static WineSide* wine_;
  static std::string why_;
  static double setup_seconds_, program_seconds_;
  static int compared_, equal_, known_, later_;
};

OurSide* Corpus::ours_ = nullptr;
WineSide* Corpus::wine_ = nullptr;
std::string Corpus::why_;
double Corpus::setup_seconds_ = 0, Corpus::program_seconds_ = 0;
int Corpus::compared_ = 0, Corpus::equal_ = 0, Corpus::known_ = 0, Corpus::later_ = 0;

TEST_P(Corpus, MatchesWin32) {
  const Program& program = GetParam();
  if (!why_.empty()) GTEST_SKIP() << why_;
  const std::string out_dir = std::string(ZORVIC_CORPUS_OUTPUT_DIR) + "/" + display_name(program);
  std::filesystem::remove_all(out_dir);
  std::filesystem::create_directories(out_dir);

  // A program that does not compile against the platform's headers yet is
  // left out of our build (examples/win32/CMakeLists.txt says so).
  const bool built = executable(our_build(program));
  const auto started = Clock::now();
  RunResult ours, win32;
  std::thread ours_thread([&] {
    if (built) ours = run_program(*ours_, program, out_dir);
  });
  win32 = run_program(*wine_, program, out_dir);
  ours_thread.join();
  program_seconds_ += seconds_since(started);
  if (!built && program.compared_later.empty())
    ours.problems.push_back(
        "ours: not built: " +
        (program.layer ? "examples/layer/" + program.name + ".cpp is out of its build list"
                       : program.name + ".c does not compile against the platform's headers"));

  std::string problems;
  for (const RunResult* r : {&ours, &win32})
    for (const std::string& p : r->problems) problems += "\n  " + p;
  EXPECT_TRUE(problems.empty()) << display_name(program) << ":" << problems;

  if (!program.compared_later.empty()) {
    ++later_;
    std::cout << display_name(program) << ": "
              << (built ? "built and run" : "not built for ours yet, Win32 build run")
              << "; compared later, when the platform has " << program.compared_later << std::endl;
    return;
  }
  if (ours.capture.pixels.empty() || win32.capture.pixels.empty()) return;
  ++compared_;
  const Comparison c = compare_images(ours.capture, win32.capture, program.text_areas,
                                      TextTolerance{3, 40, program.centred_text});
  // ZORVIC_CORPUS_KEEP keeps the captures of equal programs too.
  if (c.equal && getenv("ZORVIC_CORPUS_KEEP")) {
    std::string ignored;
    write_png(out_dir + "/ours.png", ours.capture, &ignored);
    write_png(out_dir + "/win32.png", win32.capture, &ignored);
  }
  if (c.equal) {
    ++equal_;
    std::cout << display_name(program) << ": equal (" << ours.capture.width << "x"
              << ours.capture.height << "; ours " << ours.seconds << " s, Win32 " << win32.seconds
              << " s)" << std::endl;
    EXPECT_TRUE(program.known_difference.empty())
        << display_name(program) << " now matches Win32: clear its known difference ("
        << program.known_difference << ") in tests/corpus/programs.cpp";
    return;
  }
  std::string why;
  const bool saved = write_png(out_dir + "/ours.png", ours.capture, &why) &&
                     write_png(out_dir + "/win32.png", win32.capture, &why) &&
                     write_png(out_dir + "/diff.png", c.diff, &why);
  std::string differences;
  for (const std::string& d : c.problems) differences += "\n  " + d;
  if (!program.known_difference.empty()) {
    ++known_;
    std::cout << display_name(program) << ": differs as known (" << program.known_difference
              << "):" << differences << "\n  pictures in " << out_dir << std::endl;
    return;
  }
  ADD_FAILURE() << display_name(program) << ": our client area differs from Win32's:" << differences
                << "\n  "
                << (saved ? "ours.png, win32.png and diff.png (differences in red, text "
                            "boxes out of tolerance in blue) are in " +
                                out_dir
                          : "the pictures could not be saved: " + why);
}

std::string test_name(const testing::TestParamInfo<Program>& info) {
  return display_name(info.param);
}

INSTANTIATE_TEST_SUITE_P(Examples, Corpus, testing::ValuesIn(corpus()), test_name);

// Every program of the build has its line in the table, and every line
// names a program of the build.
TEST(CorpusTable, NamesEveryExample) {
  std::vector<std::string> built = zorvic::test::split(ZORVIC_CORPUS_PROGRAMS, ',');
  std::vector<std::string> listed;
  for (const Program& p : corpus()) listed.push_back(display_name(p));
  std::sort(built.begin(), built.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(built, listed);
}

}  // namespace
