// The demo's call trace as a reader meets it: two identical runs write
// byte-identical traces; the calls that window creation and the first paint
// cause are nested under the call that caused them, with message names and
// the window procedure's own calls; no address appears anywhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/demo_process.h"

namespace {

using namespace zorvic::test;

// The first `count` complete lines of the demo's trace, headless, or fewer
// when the demo did not write that many within 20 seconds.
std::vector<std::string> demo_trace(size_t count) {
  TempFolder folder;
  const std::string path = folder / "trace.txt";
  Child child = spawn_demo_with({{"ZORVIC_DISPLAY", "headless"}, {"ZORVIC_TRACE", path}});
  std::vector<std::string> lines;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t lines_seen = std::count(all.begin(), all.end(), '\n');
    if (lines_seen > count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  end_child(child, SIGTERM, 5000);
  std::ifstream in(path);
  std::string line;
  while (lines.size() < count && std::getline(in, line)) lines.push_back(line);
  return lines;
}

size_t find(const std::vector<std::string>& lines, const std::string& prefix, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
  return std::string::npos;
}

TEST(DemoTrace, TwoRunsAreByteIdenticalNestedAndFreeOfAddresses) {
  constexpr size_t kLines = 600;  // the whole open and many leaves
  const std::vector<std::string> first = demo_trace(kLines);
  const std::vector<std::string> second = demo_trace(kLines);
  ASSERT_EQ(first.size(), kLines);
  ASSERT_EQ(second.size(), kLines);
  for (size_t i = 0; i < kLines; ++i) ASSERT_EQ(first[i], second[i]) << "line " << i + 1;

  // Window creation opens a block; the window procedure's calls are
  // indented under it with message names, and the procedure's own default
  // handling under those.
  const size_t create = find(first, "CreateWindowExA(");
  ASSERT_NE(create, std::string::npos);
  EXPECT_EQ(first[create].substr(first[create].size() - 2), " {");
  EXPECT_EQ(first[create + 1].rfind("  WindowProc(hwnd1, WM_", 0), 0u) << first[create + 1];
  EXPECT_NE(find(first, "    DefWindowProcA(hwnd1, WM_", create), std::string::npos);
  const size_t created = find(first, "} = hwnd1", create);
  ASSERT_NE(created, std::string::npos);

  // The first paint comes from UpdateWindow, with the surfaces made inside
  // the window procedure.
  const size_t update = find(first, "UpdateWindow(hwnd1) {", created);
  ASSERT_NE(update, std::string::npos);
  const size_t paint = find(first, "  WindowProc(hwnd1, WM_PAINT, 0, 0) {", update);
  ASSERT_NE(paint, std::string::npos);
  EXPECT_NE(find(first, "    BeginPaint(hwnd1, ", paint), std::string::npos);
  EXPECT_NE(find(first, "    CreateCompatibleDC(", paint), std::string::npos);

  // The leaves follow at the top level, one line a call.
  EXPECT_NE(find(first, "SetPixel(hdc", update), std::string::npos);
  EXPECT_NE(find(first, "Polyline(hdc", update), std::string::npos);

  const std::regex address("0x[0-9A-Fa-f]{9,}|stale:");
  for (const std::string& line : first)
    EXPECT_FALSE(std::regex_search(line, address)) << "an address in: " << line;
}

}  // namespace
