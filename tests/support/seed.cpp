// The seed of a randomized test: the setting, or the test's own name.
#include "support/seed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace zorvic::test {

uint64_t test_seed() {
  if (const char* s = std::getenv("ZORVIC_SEED")) {
    if (std::strcmp(s, "random") == 0)
      return std::random_device{}() ^ (static_cast<uint64_t>(std::random_device{}()) << 32);
    return std::strtoull(s, nullptr, 0);
  }
  // FNV-1a of the test's full name: the same seed on every machine.
  std::string name = "zorvic";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    name = std::string(info->test_suite_name()) + "." + info->name();
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

}  // namespace zorvic::test
