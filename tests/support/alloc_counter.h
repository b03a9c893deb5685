// Counts heap allocations made through operator new and malloc-family
// calls routed through it, so that tests can assert that a loop allocates
// nothing.  Linking a test that calls allocation_count() replaces the global
// operator new/delete of that test executable.
#pragma once

#include <cstddef>

namespace zorvic::test {

// Allocations made through global operator new since the process started.
std::size_t allocation_count();

}  // namespace zorvic::test
