// The comparison itself, without Wine: that every kind of difference between
// two reports fails, that entries of the list leave out exactly their keys,
// and that an entry which no longer applies fails too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare.h"

namespace {

using namespace zorvic::reference;

// The "Why." line also checks that prose under an entry is passed over by the parser.
std::string wine_case(const std::string& entry) {
  return "## Wine differs from Windows\n\n### A Wine case\n\n" + entry + "\nWhy.\n";
}
// `entry` may hold several lines, as in the last case, which puts two entries under the one
// heading.
std::string fault_case(const std::string& entry) {
  return "## Open platform faults\n\n### A fault of ours\n\n" + entry + "\n";
}

// The two reports and the list are given as text, so each case runs through both parsers as well
// as the comparison.
struct Case {
  const char* name;
  const char* ours;
  const char* wine;
  std::string list;
  int equal;
  int known_wine;
  int open_faults;
  std::vector<std::string> failures;  // each must occur in its failure line, in order
};

// The counts cover keys and not entries. In "open fault leaves its keys out", `b.*` takes b.x (2
// against 3) and b.y (5 in both), giving two open faults, and the one differing key keeps the
// entry valid. In "step left out under Wine", `z*` takes z.a and z.b, which only we report, and z,
// which only Wine reports, giving three known differences.
TEST(Comparison, FailsOnEveryDifferenceTheListDoesNotExplain) {
  const Case cases[] = {
      {"identical", "a: 1\nb: two words\n", "a: 1\nb: two words\n", "", 2, 0, 0, {}},
      {"line ends from Windows", "a: 1\n", "a: 1\r\n", "", 1, 0, 0, {}},
      {"value differs", "a: 1\nb: 2\n", "a: 1\nb: 3\n", "", 1, 0, 0, {"b: ours `2`, Wine `3`"}},
      {"key only Wine has",
       "a: 1\n",
       "a: 1\nc: 4\n",
       "",
       1,
       0,
       0,
       {"c: ours `(missing)`, Wine `4`"}},
      {"key only we have",
       "a: 1\nc: 4\n",
       "a: 1\n",
       "",
       1,
       0,
       0,
       {"c: ours `4`, Wine `(missing)`"}},
      {"key twice", "a: 1\na: 1\n", "a: 1\n", "", 1, 0, 0, {"key a occurs twice"}},
      {"line without a key", "a: 1\nnonsense\n", "a: 1\n", "", 1, 0, 0, {"is not \"key: value\""}},
      {"open fault leaves its keys out",
       "b.x: 2\nb.y: 5\nc: 1\n",
       "b.x: 3\nb.y: 5\nc: 1\n",
       fault_case("- `p` `b.*`"),
       1,
       0,
       2,
       {}},
      {"open fault that is fixed",
       "b.x: 3\nc: 1\n",
       "b.x: 3\nc: 1\n",
       fault_case("- `p` `b.*`"),
       1,
       0,
       1,
       {"ours and Wine now agree; remove the entry"}},
      {"Windows value held",
       "e: 1407\n",
       "e: 1411\n",
       wine_case("- `p` `e` windows `1407`"),
       0,
       1,
       0,
       {}},
      {"Windows value broken",
       "e: 1411\n",
       "e: 1411\n",
       wine_case("- `p` `e` windows `1407`"),
       0,
       1,
       0,
       {"e: ours `1411`, but Windows documents `1407`"}},
      {"Wine now gives the Windows value",
       "e: 1407\n",
       "e: 1407\n",
       wine_case("- `p` `e` windows `1407`"),
       0,
       1,
       0,
       {"Wine now gives the value Windows"}},
      {"step left out under Wine",
       "z.a: 1\nz.b: 2\n",
       "z: skipped\n",
       wine_case("- `p` `z*`"),
       0,
       3,
       0,
       {}},
      {"entry that matches nothing",
       "a: 1\n",
       "a: 1\n",
       fault_case("- `p` `nope`"),
       1,
       0,
       0,
       {"nope (A fault of ours) matches no key"}},
      {"another program's entry",
       "b: 2\n",
       "b: 3\n",
       fault_case("- `q` `b`"),
       0,
       0,
       0,
       {"b: ours `2`, Wine `3`"}},
      {"exact key is no prefix",
       "bb: 2\n",
       "bb: 3\n",
       fault_case("- `p` `b`\n- `p` `bb`"),
       0,
       0,
       1,
       {"b (A fault of ours) matches no key"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DifferenceList list = parse_differences(c.list);
    // Stops the test here, since a list that was misread would make the counts below meaningless.
    ASSERT_TRUE(list.problems.empty()) << testing::PrintToString(list.problems);
    // The program is "p" in each case, so an entry for `q` must have no effect: it neither excuses
    // a difference nor fails for matching nothing.
    const Outcome o = compare_reports("p", parse_report(c.ours), parse_report(c.wine), list);
    EXPECT_EQ(o.equal, c.equal);
    EXPECT_EQ(o.known_wine, c.known_wine);
    EXPECT_EQ(o.open_faults, c.open_faults);
    // Must be an ASSERT, because the loop below indexes o.failures by the expected count. It also
    // catches extra failures, which the loop alone would miss.
    ASSERT_EQ(o.failures.size(), c.failures.size()) << testing::PrintToString(o.failures);
    for (size_t i = 0; i < c.failures.size(); ++i)
      EXPECT_NE(o.failures[i].find(c.failures[i]), std::string::npos) << o.failures[i];
  }
}

// Feeds one list with good and bad entries mixed, to show that a bad line is recorded and the
// lines after it are still read.
TEST(Comparison, ReadsTheListOfDifferences) {
  const DifferenceList list = parse_differences(
      "# Title\n\n- `p` `outside` is prose, not an entry of a list\n\n"
      "## Wine differs from Windows\n\n### Crash\n\n- `p` `user_style_zero*`\n"
      "- `p` `e.error` windows `1407`\n- `p` `bad*` windows `1`\n- `p` missing backticks\n\n"
      "## Open platform faults\n\n### Ours\n\n- `q` `f` windows `2`\n- `q` `g`\n\n"
      "## Another section\n\n### Elsewhere\n\n- `p` `h`\n");
  // The three kept are `user_style_zero*` and `e.error` from the Wine section and `g` from the
  // faults. They stay in file order, which the indexes below depend on.
  ASSERT_EQ(list.entries.size(), 3u);
  EXPECT_EQ(list.entries[0].kind, Difference::Kind::wine);
  EXPECT_EQ(list.entries[0].title, "Crash");
  EXPECT_EQ(list.entries[1].windows_value, "1407");
  EXPECT_TRUE(list.entries[1].has_windows_value);
  EXPECT_EQ(list.entries[2].kind, Difference::Kind::fault);
  EXPECT_EQ(list.entries[2].program, "q");
  EXPECT_FALSE(list.entries[2].has_windows_value);
  // The stray entry before the lists, the Windows value on a prefix, the
  // malformed entry, the Windows value on a fault and the entry in another
  // section.
  EXPECT_EQ(list.problems.size(), 5u) << testing::PrintToString(list.problems);

  // Shows the '*' removed from the prefix and the exact key passed on whole; the rejected `bad*`
  // entry yields no argument.
  EXPECT_EQ(wine_skip_arguments(list, "p"),
            (std::vector<std::string>{"--skip=user_style_zero", "--skip=e.error"}));
  // The only entry kept for `q` is a fault, and faults are not skipped under Wine.
  EXPECT_TRUE(wine_skip_arguments(list, "q").empty());
}

}  // namespace
