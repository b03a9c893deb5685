// The process as Win32 describes it: its command line (one string, the
// program's name then its arguments, as a Windows launcher writes it), the
// tail of it a WinMain receives, the program's module instance, and the
// names that name the program's module.  Made once, on first use, from the
// arguments the process was started with; any thread.
#pragma once

#include <string>

#include "windows.h"

namespace zorvic::process {

// The command line: the program's name (quoted when it holds a space or a
// tab), then each argument after one space, quoted where it would not read
// back as itself (a space, a tab, a quote or nothing), as UTF-8.
const std::string& command_line_utf8();
// The same in the ANSI and wide encodings; the buffers live as long as the
// process, as GetCommandLine's do.
char* command_line_ansi();
wchar_t* command_line_wide();

// Where a WinMain's command line starts in each: after the program's name
// and the spaces and tabs that follow it (an empty string when there are no
// arguments).  Pointers into the buffers above.
char* arguments_ansi();
wchar_t* arguments_wide();

// The program's module: a stable handle, never null.
HINSTANCE instance();
// Whether a module name (UTF-8) names the program: its file name, with or
// without a directory and the ".exe" a Windows program's name ends in,
// compared without regard to case.
bool names_program(const std::string& name);

// Builds a command line from arguments (the first one the program's name),
// by the rules above, and finds its arguments' offset in it.  Exposed for
// tests; command_line_utf8() is this for the process's own arguments.
std::string join_command_line(const std::string* arguments, size_t count);
size_t arguments_offset(const std::string& command_line);

}  // namespace zorvic::process
