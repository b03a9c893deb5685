// The graphics layer's examples as CI runs them: on the headless display in
// the run that ends by itself (ZORVIC_EXAMPLE_RUN=once), where the
// interactive ones play their fixed session.  Each must end with status 0
// within the time limit (the sketch pad only ends on the Esc its script
// posts last) and leave a snapshot of its 640 x 480 client area that holds
// a picture, not a cleared page.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/demo_process.h"
#include "support/png.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> example_names() {
  std::vector<std::string> names;
  std::istringstream list(ZORVIC_LAYER_EXAMPLES);
  std::string name;
  while (std::getline(list, name, ','))
    if (!name.empty()) names.push_back(name);
  return names;
}

// Runs the example to its end with the headless display writing its
// snapshot to `snapshot`; its output goes to `log`.  The exit status, or
// -1 when it had to be killed after `timeout_ms`.
int run_example(const std::string& name, const std::string& snapshot, const std::string& log,
                int timeout_ms) {
  const std::string program = std::string(ZORVIC_LAYER_EXAMPLES_DIR) + "/" + name;
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    for (const char* unset : {"DISPLAY", "WAYLAND_DISPLAY", "ZORVIC_TRACE", "ZORVIC_SCREEN"})
      unsetenv(unset);
    setenv("ZORVIC_DISPLAY", "headless", 1);
    setenv("ZORVIC_SNAPSHOT", snapshot.c_str(), 1);
    setenv("ZORVIC_EXAMPLE_RUN", "once", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (Clock::now() > deadline) {
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string read_all(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

class LayerExample : public testing::TestWithParam<std::string> {};

TEST_P(LayerExample, EndsByItselfWithAPictureOfItsWindow) {
  const std::string& name = GetParam();
  zorvic::test::TempFolder folder;
  const std::string snapshot = folder / "snapshot.png";
  const std::string log = folder / "output.log";
  const int status = run_example(name, snapshot, log, 30000 * zorvic::test::kSlowdown);
  ASSERT_NE(status, -1) << name << " did not end within 30 s; its output:\n" << read_all(log);
  EXPECT_EQ(status, 0) << name << "'s output:\n" << read_all(log);

  zorvic::test::Image image;
  std::string why;
  ASSERT_TRUE(zorvic::test::read_png(snapshot, &image, &why)) << why;
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  // Not blank: besides the commonest colour (the background), at least
  // three others and a thousand pixels (the sparsest, the sketch pad's
  // strokes, draws nearly three thousand).
  std::map<uint32_t, int> counts;
  for (uint32_t pixel : image.pixels) ++counts[pixel];
  int commonest = 0;
  for (const auto& [color, count] : counts) commonest = std::max(commonest, count);
  const int drawn = static_cast<int>(image.pixels.size()) - commonest;
  EXPECT_GE(counts.size(), 4u) << name << " drew in fewer than three colours";
  EXPECT_GE(drawn, 1000) << name << " drew only " << drawn << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Examples, LayerExample, testing::ValuesIn(example_names()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
