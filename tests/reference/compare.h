// Comparing two reports of one reference program, ours and Wine's, under the
// list of known differences kept in wine_differences.md: the reports'
// "key: value" lines, the list's entries, and the comparison's outcome.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zorvic::reference {

// A program's report: its "key: value" lines in order.  `problems` names
// lines that are not of that form and keys that occur twice.
struct Report {
  std::vector<std::pair<std::string, std::string>> lines;
  std::vector<std::string> problems;
};
Report parse_report(const std::string& text);

// One entry of the list of differences.  `key` is a report key, or a prefix
// of keys when it ends in '*'.  A Wine entry may carry the value Windows
// documents (`windows`), which our report must then give.
struct Difference {
  enum class Kind { wine, fault };
  Kind kind = Kind::wine;
  std::string title;  // the case's heading
  std::string program;
  std::string key;
  bool has_windows_value = false;
  std::string windows_value;
  bool matches(const std::string& report_key) const;
};
struct DifferenceList {
  std::vector<Difference> entries;
  std::vector<std::string> problems;  // lines of the list that could not be read
};
DifferenceList parse_differences(const std::string& markdown);

// The arguments that tell a program which steps not to run under Wine:
// --skip=KEY for each of its Wine entries (the key without a trailing '*').
std::vector<std::string> wine_skip_arguments(const DifferenceList& list,
                                             const std::string& program);

struct Outcome {
  int equal = 0;                      // keys with the same value in both reports
  int known_wine = 0;                 // keys left out as known Wine differences
  int open_faults = 0;                // keys left out as open platform faults
  std::vector<std::string> failures;  // one line each, empty when the reports agree
  std::vector<std::string> notes;     // what was left out, and why
};
Outcome compare_reports(const std::string& program, const Report& ours, const Report& wine,
                        const DifferenceList& list);

}  // namespace zorvic::reference
