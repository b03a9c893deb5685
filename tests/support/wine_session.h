// Running Win32 programs under Wine for the comparisons: finding Wine,
// the environment of a private prefix, and a whole session (a private X
// server and Wine prefix with a virtual desktop of the server's size), which
// is removed at its end.  Only the processes the session started are ended:
// the X server by its id, Wine's by the prefix's own server.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/process.h"
#include "support/xvfb.h"

namespace zorvic::test {

// wine (`configured` when it may be run, else wine64 or wine on PATH) and
// the wineserver beside it (else on PATH); false, with the reason, when
// either is missing.
bool find_wine(const std::string& configured, std::string* wine, std::string* wineserver,
               std::string* why);

// The environment of a 64-bit Wine prefix at `prefix` showing its windows
// on `display`, without Wine's debug output or its .NET and HTML engines.
ProcessEnv wine_environment(const std::string& prefix, const std::string& display);

// One registry value set with Wine's reg: key, value name, data.
struct RegistrySetting {
  std::string key, name, data;
};

struct WineSessionOptions {
  WineSessionOptions(std::string wine, std::string unavailable, std::string temp_stem)
      : wine(std::move(wine)),
        unavailable(std::move(unavailable)),
        temp_stem(std::move(temp_stem)) {}

  std::string wine;         // the Wine program the build found, or empty
  std::string unavailable;  // why the programs cannot run here, or empty
  std::string temp_stem;    // the name of the session's temporary folder
  int width = 1024;         // the X server's screen and the virtual desktop
  int height = 768;
  std::vector<RegistrySetting> settings;  // set after the virtual desktop's
  int stop_timeout_ms = 15000;            // for stopping the prefix's server
};

// A private X server and Wine prefix, with a virtual desktop of the
// server's size: windows live inside it, so no window manager is needed and
// hiding or destroying a window waits for no answer from the X server.  The
// prefix is made once (the slow part) and a Wine server is kept running
// between the programs.
class WineSession {
 public:
  explicit WineSession(WineSessionOptions options) : options_(std::move(options)) {}
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;
  ~WineSession() { stop(); }

  // False, with the reason in why(), when the Windows programs cannot run here.
  bool start();
  void stop();

  bool ready() const { return ready_; }
  const std::string& why() const { return why_; }
  double setup_seconds() const { return setup_seconds_; }
  const std::string& temp() const { return temp_; }
  std::string display() const { return xvfb_.display(); }

  // Runs a command in the session's folder and environment to its end.
  CommandResult run(const std::vector<std::string>& argv, int timeout_ms);
  // Runs `exe` with `args` under Wine to its end.
  CommandResult run_exe(const std::string& exe, const std::vector<std::string>& args,
                        int timeout_ms);
  // Starts `exe` with `args` under Wine, its output to files of the session.
  bool start_exe(Process& p, const std::string& exe, const std::vector<std::string>& args);

 private:
  bool fail(const std::string& why);
  bool prepare();

  WineSessionOptions options_;
  Xvfb xvfb_;
  std::string wine_;
  std::string wineserver_;
  std::string temp_;
  ProcessEnv env_;
  bool ready_ = false;
  std::string why_;
  double setup_seconds_ = 0;
};

}  // namespace zorvic::test
