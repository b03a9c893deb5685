// The ZORVIC_* settings: the values each takes, and one line on standard
// error naming the setting for a value that cannot be understood, after
// which the default is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "core/settings.h"

namespace {

using zorvic::settings::Display;

// Checks the screen-size and display-name parsers against tables of text, then the reader that
// gathers a whole set of settings. The reader takes its values through a lookup callback and
// reports to a FILE it is handed, so read_with can feed it a map and hand back its messages
// without touching the process environment. Each read therefore stands alone, and the tests can
// run in any order.
TEST(Settings, ScreenSizes) {
  struct Case {
    const char* text;
    bool ok;
    int width, height;
  };
  // The limits are tried from both sides: 1 and 16384 are taken, 0 and 16385 refused. The last
  // row's width does not fit a 32-bit int, so it must be refused rather than wrapped into range.
  const Case cases[] = {
      {"1024x768", true, 1024, 768},
      {"640X480", true, 640, 480},
      {"1x1", true, 1, 1},
      {"16384x16384", true, 16384, 16384},
      {"16385x100", false, 0, 0},
      {"0x0", false, 0, 0},
      {"100x0", false, 0, 0},
      {"", false, 0, 0},
      {"800", false, 0, 0},
      {"800x", false, 0, 0},
      {"x600", false, 0, 0},
      {"800x600x24", false, 0, 0},
      {"-800x600", false, 0, 0},
      {" 800x600", false, 0, 0},
      {"99999999999x1", false, 0, 0},
  };
  for (const Case& c : cases) {
    // No accepted row expects -1, so a parser that returns true without storing a size fails
    // below. After a refusal the contents are not checked.
    zorvic::ScreenSize s{-1, -1};
    EXPECT_EQ(zorvic::settings::parse_screen(c.text, &s), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(s.width, c.width) << c.text;
      EXPECT_EQ(s.height, c.height) << c.text;
    }
  }
}

TEST(Settings, DisplayNamesMatchWithoutCase) {
  struct Case {
    const char* text;
    bool ok;
    Display value;
  };
  // Only case is forgiven: the row with a trailing blank after "window" must be refused.
  const Case cases[] = {
      {"auto", true, Display::automatic},    {"Window", true, Display::window},
      {"HEADLESS", true, Display::headless}, {"", false, Display::automatic},
      {"sdl", false, Display::automatic},    {"window ", false, Display::automatic},
  };
  for (const Case& c : cases) {
    Display d = Display::automatic;
    EXPECT_EQ(zorvic::settings::parse_display(c.text, &d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.value) << c.text;
    }
  }
}

// Reads settings from a fake environment, returning what went to stderr.
zorvic::settings::Settings read_with(const std::map<std::string, std::string>& env,
                                     std::string* errors) {
  std::FILE* f = std::tmpfile();
  auto s = zorvic::settings::read(
      [&](const char* name) -> const char* {
        auto it = env.find(name);
        // Null means unset, while a variable set to nothing gives an empty string; the tests
        // expect silence for the first and a complaint for the second.
        return it == env.end() ? nullptr : it->second.c_str();
      },
      f);
  // The stream was just written to, so it must be repositioned before it can be read, and the
  // messages start at its beginning.
  std::rewind(f);
  char buffer[1024];
  errors->clear();
  while (std::fgets(buffer, sizeof buffer, f)) *errors += buffer;
  std::fclose(f);
  return s;
}

TEST(Settings, DefaultsWhenUnset) {
  std::string errors;
  auto s = read_with({}, &errors);
  EXPECT_EQ(s.display, Display::automatic);
  EXPECT_EQ(s.screen.width, 1024);
  EXPECT_EQ(s.screen.height, 768);
  EXPECT_TRUE(s.snapshot.empty());
  EXPECT_EQ(errors, "");
}

TEST(Settings, GoodValuesAreTaken) {
  std::string errors;
  auto s = read_with({{"ZORVIC_DISPLAY", "headless"},
                      {"ZORVIC_SCREEN", "320x200"},
                      {"ZORVIC_SNAPSHOT", "/tmp/a.png"}},
                     &errors);
  EXPECT_EQ(s.display, Display::headless);
  EXPECT_EQ(s.screen.width, 320);
  EXPECT_EQ(s.screen.height, 200);
  EXPECT_EQ(s.snapshot, "/tmp/a.png");
  EXPECT_EQ(errors, "");
}

TEST(Settings, BadValuesGiveOneLineEachAndTheDefault) {
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"ZORVIC_DISPLAY", "nowhere"}, {"ZORVIC_DISPLAY", ""},        {"ZORVIC_SCREEN", "0x0"},
      {"ZORVIC_SCREEN", "big"},      {"ZORVIC_SCREEN", "20000x10"}, {"ZORVIC_SNAPSHOT", ""},
  };
  for (const Case& c : cases) {
    std::string errors;
    auto s = read_with({{c.name, c.value}}, &errors);
    // Counting newlines counts messages: "20000x10", over the 16384 limit, must give exactly one.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.name << "=" << c.value;
    EXPECT_NE(errors.find(c.name), std::string::npos) << errors;
    EXPECT_EQ(s.display, Display::automatic);
    EXPECT_EQ(s.screen.width, 1024);
    EXPECT_TRUE(s.snapshot.empty());
  }
  std::string errors;
  read_with({{"ZORVIC_DISPLAY", "x"}}, &errors);
  EXPECT_NE(errors.find("auto, window or headless"), std::string::npos) << errors;
}

}  // namespace
