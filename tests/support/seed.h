// Seeds for the randomized tests.  By default each test draws from a seed
// of its own, fixed by its name, so a CI run is repeatable; ZORVIC_SEED=n
// reruns seed n, and ZORVIC_SEED=random explores a fresh one.  The tests
// print the seed they use.
#pragma once

#include <cstdint>

namespace zorvic::test {

uint64_t test_seed();

}  // namespace zorvic::test
