// The process's command line, module instance and module names, made once
// from /proc/self/cmdline (the arguments exactly as the process was
// started with them) and /proc/self/exe.
#include "core/process.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/code_page.h"
#include "core/handles.h"

namespace zorvic::process {
namespace {

struct ModuleObject : Object {};

// One argument as the Windows command-line reader reads it back: quoted
// when it holds a space or a tab or is empty; a quote escaped with a
// backslash, and the backslashes just before a quote (or before the closing
// quote) doubled.
void append_argument(std::string& line, const std::string& arg) {
  const bool quote = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
  if (quote) line += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(quote ? backslashes * 2 : backslashes, '\\');
  if (quote) line += '"';
}

std::string file_name(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> own_arguments() {
  std::vector<std::string> args;
  if (FILE* f = std::fopen("/proc/self/cmdline", "rb")) {
    std::string arg;
    int c;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
      any = true;
      if (c == '\0') {
        args.push_back(arg);
        arg.clear();
      } else {
        arg += static_cast<char>(c);
      }
    }
    if (any && !arg.empty()) args.push_back(arg);
    std::fclose(f);
  }
  if (args.empty()) args.push_back("program");
  return args;
}

std::string own_executable() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

struct Process {
  std::string utf8;
  std::vector<char> ansi;
  std::vector<wchar_t> wide;
  size_t ansi_tail = 0;
  size_t wide_tail = 0;
  std::vector<std::string> program_names;  // file names, lower case
};

std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

const Process& process() {
  static const Process* p = [] {
    auto* made = new Process;  // never destroyed: the buffers outlive every caller
    const std::vector<std::string> args = own_arguments();
    made->utf8 = join_command_line(args.data(), args.size());
    const std::string ansi = code_page::ansi_from_utf8(made->utf8.data(), made->utf8.size());
    made->ansi.assign(ansi.begin(), ansi.end());
    made->ansi.push_back('\0');
    made->ansi_tail = arguments_offset(ansi);
    const std::wstring wide = code_page::wide_from_utf8(made->utf8.data(), made->utf8.size());
    made->wide.assign(wide.begin(), wide.end());
    made->wide.push_back(L'\0');
    // The program's name is the same characters in every encoding: its
    // tail starts after as many units as the name and spaces take there.
    const std::string head = made->utf8.substr(0, arguments_offset(made->utf8));
    made->wide_tail = code_page::wide_from_utf8(head.data(), head.size()).size();
    made->program_names.push_back(lower(file_name(args[0])));
    const std::string exe = own_executable();
    if (!exe.empty()) made->program_names.push_back(lower(file_name(exe)));
    return made;
  }();
  return *p;
}

}  // namespace

std::string join_command_line(const std::string* arguments, size_t count) {
  std::string line;
  if (count == 0) return line;
  // The program's name is read back up to the closing quote, with no
  // escapes: it is quoted only when it must be.
  const std::string& program = arguments[0];
  const bool quote = program.empty() || program.find_first_of(" \t") != std::string::npos;
  if (quote) line += '"';
  line += program;
  if (quote) line += '"';
  for (size_t i = 1; i < count; ++i) {
    line += ' ';
    append_argument(line, arguments[i]);
  }
  return line;
}

// As a Windows program's start-up code finds WinMain's command line: a
// quoted name runs to its closing quote, any other to the first space or
// tab; then the spaces and tabs after it are skipped.
size_t arguments_offset(const std::string& line) {
  size_t i = 0;
  if (i < line.size() && line[i] == '"') {
    ++i;
    while (i < line.size() && line[i] != '"') ++i;
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i;
}

const std::string& command_line_utf8() {
  return process().utf8;
}

char* command_line_ansi() {
  return const_cast<char*>(process().ansi.data());
}

wchar_t* command_line_wide() {
  return const_cast<wchar_t*>(process().wide.data());
}

char* arguments_ansi() {
  return command_line_ansi() + process().ansi_tail;
}

wchar_t* arguments_wide() {
  return command_line_wide() + process().wide_tail;
}

HINSTANCE instance() {
  static const HINSTANCE module = static_cast<HINSTANCE>(
      handles::add(Kind::module, std::make_unique<ModuleObject>(), "hinstance"));
  return module;
}

bool names_program(const std::string& name) {
  const std::string wanted = lower(file_name(name));
  if (wanted.empty()) return false;
  for (const std::string& own : process().program_names)
    if (wanted == own || wanted == own + ".exe") return true;
  return false;
}

}  // namespace zorvic::process
