// The demo's run sequence against the recording graphics layer: open with
// driver 0 and path " ", the figure, "pause", close, and 0 whatever the
// command returns.  Also the build's tiny "pause" command.
#include "app/run_sequence.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "app/fake/fake_graphics.h"
#include "app/spoke_figure.h"

namespace {

int command_result = 0;

int record_command(const char* command) {
  fake_graphics::log().push_back(std::string("system(\"") + command + "\")");
  return command_result;
}

class RunSequence : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_graphics::clear();
    spoke_figure_depth = 1;  // three leaves, so that the sequence reaches its end
  }
  void TearDown() override { spoke_figure_depth = 500; }
};

TEST_F(RunSequence, OpensDrawsPausesClosesAndReturnsZero) {
  for (int result : {0, -1, 127}) {
    fake_graphics::clear();
    command_result = result;
    EXPECT_EQ(run_sequence(record_command), 0) << "command result " << result;
    const std::vector<std::string> expected = {
        "open_graphics(0, \" \")",       "put_pixel(300, 250, 14)", "set_draw_color(14)",
        "draw_line(200, 250, 300, 250)", "put_pixel(250, 336, 14)", "set_draw_color(14)",
        "draw_line(200, 250, 250, 336)", "put_pixel(300, 250, 14)", "set_draw_color(14)",
        "draw_line(200, 250, 300, 250)", "system(\"pause\")",       "close_graphics()",
    };
    EXPECT_EQ(fake_graphics::log(), expected);
  }
  command_result = 0;
}

// The pause command that the demo's script puts on PATH: with standard input
// not a terminal it prints its prompt and returns at once.
TEST(PauseCommand, ReturnsAtOnceWithoutATerminal) {
  std::string binary = ZORVIC_DEMO_BINARY;
  binary = binary.substr(0, binary.rfind('/') + 1) + "pause";
  FILE* out = popen((binary + " </dev/null").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  const int status = pclose(out);
  EXPECT_EQ(text, "Press any key to continue . . . \n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
