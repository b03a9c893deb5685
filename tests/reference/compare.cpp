// Reading reports and the list of differences, and comparing two reports
// key by key: equal values pass, entries of the list leave keys out (and
// fail when they no longer apply), anything else is a failure that names
// the key and both values.
#include "compare.h"

#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace zorvic::reference {

// Unreadable lines do not stop the parse: they go to `problems`, which compare_reports later turns
// into failures. Keys in `lines` are therefore unique, and the comparison relies on that when it
// builds its maps.
Report parse_report(const std::string& text) {
  Report report;
  std::set<std::string> seen;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank lines are skipped, so the number in a problem matches the text's real
    // line.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // The first ": " splits the line, so a value may itself contain ": ". An empty value is
    // accepted as long as the space after the colon is there.
    const size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0) {
      report.problems.push_back("line " + std::to_string(number) +
                                " is not \"key: value\": " + line);
      continue;
    }
    std::string key = line.substr(0, colon);
    // The first value of a repeated key stays in the report; the later one is only recorded as a
    // problem.
    if (!seen.insert(key).second) {
      report.problems.push_back("key " + key + " occurs twice");
      continue;
    }
    report.lines.emplace_back(std::move(key), line.substr(colon + 2));
  }
  return report;
}

// For a prefix, both sides are cut to the length before the '*'. So `b.*` takes `b.x` but not `b`,
// while `z*` takes `z` as well as `z.a`.
bool Difference::matches(const std::string& report_key) const {
  if (!key.empty() && key.back() == '*')
    return report_key.compare(0, key.size() - 1, key, 0, key.size() - 1) == 0;
  return report_key == key;
}

DifferenceList parse_differences(const std::string& markdown) {
  DifferenceList list;
  // Group 3 is the whole optional windows part and group 4 the value inside it, which may be
  // empty. The closing \s* lets a carriage return at the line's end pass.
  static const std::regex entry(R"(^- `([^`]+)` `([^`]+)`( windows `([^`]*)`)?\s*$)");
  enum { none, wine, fault } section = none;
  std::string title;
  std::istringstream in(markdown);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("## ", 0) == 0) {
      section = line.find("Wine differs from Windows") != std::string::npos ? wine
                : line.find("Open platform faults") != std::string::npos    ? fault
                                                                            : none;
      // Cleared so that an entry placed before the new section's first "### " heading is rejected
      // instead of taking the previous section's title.
      title.clear();
      continue;
    }
    if (line.rfind("### ", 0) == 0) {
      title = line.substr(4);
      continue;
    }
    // Prose and blank lines are passed over here. A line that starts like an entry must then match
    // the whole pattern, in whatever section it stands, so a mistyped entry is reported and not
    // ignored.
    if (line.rfind("- `", 0) != 0) continue;
    std::smatch m;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (!std::regex_match(line, m, entry)) {
      list.problems.push_back(where + "an entry must read - `program` `key` [windows `value`]");
      continue;
    }
    if (section == none || title.empty()) {
      list.problems.push_back(where + "entry outside a case of the two lists");
      continue;
    }
    Difference d;
    d.kind = section == wine ? Difference::Kind::wine : Difference::Kind::fault;
    d.title = title;
    d.program = m[1];
    d.key = m[2];
    // Tests the outer group, because an empty group 4 could mean either an empty value or none.
    d.has_windows_value = m[3].matched;
    d.windows_value = m[4];
    if (d.has_windows_value && (d.kind != Difference::Kind::wine || d.key.back() == '*')) {
      list.problems.push_back(where + "a Windows value belongs to one exact key of a Wine entry");
      continue;
    }
    list.entries.push_back(d);
  }
  return list;
}

std::vector<std::string> wine_skip_arguments(const DifferenceList& list,
                                             const std::string& program) {
  std::vector<std::string> args;
  for (const Difference& d : list.entries) {
    // Faults give no argument, so those steps still run under Wine and can be compared.
    if (d.program != program || d.kind != Difference::Kind::wine) continue;
    std::string key = d.key;
    // Dots left at the end go too, so both `z*` and `z.*` give --skip=z.
    if (key.back() == '*') key.pop_back();
    while (!key.empty() && key.back() == '.') key.pop_back();
    args.push_back("--skip=" + key);
  }
  return args;
}

namespace {

// Stands in for the value of a key that one report lacks, so a one-sided key goes through the same
// string comparison as two differing values.
const std::string kMissing = "(missing)";

std::string value_of(const std::map<std::string, std::string>& values, const std::string& key) {
  auto it = values.find(key);
  return it == values.end() ? kMissing : it->second;
}

}  // namespace

Outcome compare_reports(const std::string& program, const Report& ours, const Report& wine,
                        const DifferenceList& list) {
  Outcome out;
  for (const std::string& p : ours.problems) out.failures.push_back("our report: " + p);
  for (const std::string& p : wine.problems) out.failures.push_back("Wine's report: " + p);

  std::map<std::string, std::string> our_values(ours.lines.begin(), ours.lines.end());
  std::map<std::string, std::string> wine_values(wine.lines.begin(), wine.lines.end());
  std::vector<std::string> keys;  // ours in order, then keys only Wine reported
  for (const auto& [key, value] : ours.lines) keys.push_back(key);
  for (const auto& [key, value] : wine.lines)
    if (!our_values.count(key)) keys.push_back(key);

  // These point into `list`, which outlives the call. `matched` and `differing` below use the same
  // indexes.
  std::vector<const Difference*> entries;
  for (const Difference& d : list.entries)
    if (d.program == program) entries.push_back(&d);
  std::vector<int> matched(entries.size(), 0), differing(entries.size(), 0);

  for (const std::string& key : keys) {
    const std::string mine = value_of(our_values, key);
    const std::string theirs = value_of(wine_values, key);
    int index = -1;
    // The first entry that matches owns the key, so list order matters: with `b.*` before `b.x`,
    // the second never gets a match and is reported below as matching nothing.
    for (size_t i = 0; i < entries.size(); ++i) {
      if (entries[i]->matches(key)) {
        index = static_cast<int>(i);
        break;
      }
    }
    if (index < 0) {
      if (mine == theirs)
        ++out.equal;
      else
        out.failures.push_back(key + ": ours `" + mine + "`, Wine `" + theirs + "`");
      continue;
    }
    const Difference& d = *entries[index];
    ++matched[index];
    // An entry still applies while Wine differs: from ours, or from the
    // value Windows documents; a step left out under Wine reports
    // "skipped", which differs by design.
    if (d.has_windows_value ? theirs != d.windows_value : (mine != theirs || theirs == "skipped"))
      ++differing[index];
    // A fault's key is counted and noted even where both values agree; whether the entry as a
    // whole is out of date is decided after the loop.
    if (d.kind == Difference::Kind::fault) {
      ++out.open_faults;
      out.notes.push_back("open platform fault (" + d.title + "): " + key + ": ours `" + mine +
                          "`, Wine `" + theirs + "`");
    } else if (d.has_windows_value) {
      // Counted even when our value is wrong. With 1407 documented and 1411 from both reports, the
      // key is a known difference and also a failure, because ours must give 1407.
      ++out.known_wine;
      if (mine != d.windows_value)
        out.failures.push_back(key + ": ours `" + mine + "`, but Windows documents `" +
                               d.windows_value + "` (Wine gives `" + theirs + "`)");
      else
        out.notes.push_back("Wine differs from Windows (" + d.title + "): " + key + ": Wine `" +
                            theirs + "`, Windows and ours `" + mine + "`");
    } else {
      ++out.known_wine;
      out.notes.push_back("Wine differs from Windows (" + d.title + "), not compared: " + key +
                          ": ours `" + mine + "`, Wine `" + theirs + "`");
    }
  }
  // Judged per entry and not per key: a prefix entry stays valid while at least one of its keys
  // still differs.
  for (size_t i = 0; i < entries.size(); ++i) {
    const Difference& d = *entries[i];
    if (matched[i] == 0) {
      out.failures.push_back("wine_differences.md: " + d.key + " (" + d.title +
                             ") matches no key of the reports");
    } else if (differing[i] == 0) {
      out.failures.push_back("wine_differences.md: " + d.key + " (" + d.title + "): " +
                             (d.has_windows_value ? "Wine now gives the value Windows documents"
                                                  : "ours and Wine now agree") +
                             "; remove the entry");
    }
  }
  return out;
}

}  // namespace zorvic::reference
