// The demo's run sequence: open the graphics window, draw the spoke figure,
// run "pause", close the window, return 0.  main is only a call of it.
#pragma once

// Runs a console command and waits for it; std::system in the program,
// a recorder in tests.
using command_runner = int (*)(const char* command);

int run_sequence(command_runner run_command);
