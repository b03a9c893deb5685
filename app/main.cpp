// The demo program's entry: the run sequence with the standard library's
// command execution.  Arguments and environment play no part.
#include <cstdlib>

#include "app/run_sequence.h"

int main() {
  return run_sequence(std::system);
}
