/*
 * Builds a private Wine set-up for tests and runs Windows programs in it. start() finds the
 * programs, starts an X server, creates a prefix in a temporary folder, writes registry settings
 * and restarts the Wine server so that they take hold. run_exe and start_exe then share the
 * environment and folder made there, so they need a successful start() first. A failed step leaves
 * its reason in why_, and stop() takes down whatever was set up.
 */
#include "support/wine_session.h"

#include <filesystem>

namespace zorvic::test {

bool find_wine(const std::string& configured, std::string* wine, std::string* wineserver,
               std::string* why) {
  *wine = configured;
  // Each fallback runs only if the choice before it cannot be executed; find_on_path gives an
  // empty string for no match, which executable() rejects.
  if (!executable(*wine)) *wine = find_on_path("wine64");
  if (!executable(*wine)) *wine = find_on_path("wine");
  if (!executable(*wine)) {
    *why = "no wine64 or wine program is installed";
    return false;
  }
  *wineserver = (std::filesystem::path(*wine).parent_path() / "wineserver").string();
  // The server beside the chosen wine comes first, since the two must speak the same protocol
  // version: /opt/w/bin/wine is paired with /opt/w/bin/wineserver.
  if (!executable(*wineserver)) *wineserver = find_on_path("wineserver");
  if (!executable(*wineserver)) {
    *why = "no wineserver program beside " + *wine;
    return false;
  }
  return true;
}

ProcessEnv wine_environment(const std::string& prefix, const std::string& display) {
  // An override with nothing after the equals sign disables those libraries, which keeps prefix
  // creation from asking to install Mono or Gecko. WINEDEBUG=-all silences Wine's debug channels,
  // so standard error holds mostly the program's own text.
  return {{"WINEPREFIX", prefix},
          {"WINEARCH", "win64"},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "mscoree,mshtml="},
          {"DISPLAY", display}};
}

bool WineSession::start() {
  const auto begin = Clock::now();
  ready_ = prepare();
  setup_seconds_ = seconds_since(begin);
  return ready_;
}

void WineSession::stop() {
  if (!temp_.empty()) {
    // The server has to stop before the folder goes, because it keeps the prefix's registry there
    // and run() puts its output files there. The X server is stopped last, as Wine's programs draw
    // on it.
    if (executable(wineserver_)) run({wineserver_, "-k"}, options_.stop_timeout_ms);
    std::error_code ignored;
    std::filesystem::remove_all(temp_, ignored);
    // An empty temp_ makes a repeated stop() skip the server and the removal.
    temp_.clear();
  }
  xvfb_.stop();
  ready_ = false;
}

CommandResult WineSession::run(const std::vector<std::string>& argv, int timeout_ms) {
  return run_to_end(argv, env_, temp_, timeout_ms);
}

CommandResult WineSession::run_exe(const std::string& exe, const std::vector<std::string>& args,
                                   int timeout_ms) {
  std::vector<std::string> argv = {wine_, exe};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv, timeout_ms);
}

bool WineSession::start_exe(Process& p, const std::string& exe,
                            const std::vector<std::string>& args) {
  std::vector<std::string> argv = {wine_, exe};
  argv.insert(argv.end(), args.begin(), args.end());
  // Returns while the program is still running; waiting for it or killing it is up to the owner of
  // p.
  return p.start_in(argv, env_, temp_);
}

bool WineSession::fail(const std::string& why) {
  why_ = why;
  return false;
}

bool WineSession::prepare() {
  if (!options_.unavailable.empty()) return fail(options_.unavailable);
  std::string why;
  if (!find_wine(options_.wine, &wine_, &wineserver_, &why)) return fail(why);
  if (!xvfb_.start(options_.width, options_.height, &why))
    return fail("no X server for Wine: " + why);
  temp_ = make_temp_folder(options_.temp_stem);
  if (temp_.empty()) return fail("no temporary folder for the Wine prefix");
  // Must be set before the first run(), which passes it on. The prefix folder does not exist yet;
  // wineboot creates it.
  env_ = wine_environment(temp_ + "/prefix", xvfb_.display());

  CommandResult boot = run({wine_, "wineboot", "-i"}, 180000);
  if (!boot.ok() || !std::filesystem::is_directory(temp_ + "/prefix/drive_c/windows"))
    return fail("Wine could not make its prefix: wineboot " + boot.describe() + ": " +
                tail(boot.err, 300));
  // Windows inside one virtual desktop: no window manager is needed, and
  // hiding a window waits for no X server round trip.
  const std::string size = std::to_string(options_.width) + "x" + std::to_string(options_.height);
  // The first setting gives the desktop named Default its size, such as 1024x768; the second makes
  // Explorer use that desktop. The caller's settings follow, and /f overwrites without asking, so
  // a caller's value for the same name wins.
  std::vector<RegistrySetting> settings = {
      {"HKCU\\Software\\Wine\\Explorer\\Desktops", "Default", size},
      {"HKCU\\Software\\Wine\\Explorer", "Desktop", "Default"}};
  settings.insert(settings.end(), options_.settings.begin(), options_.settings.end());
  for (const RegistrySetting& s : settings) {
    CommandResult reg = run({wine_, "reg", "add", s.key, "/v", s.name, "/d", s.data, "/f"}, 60000);
    if (!reg.ok()) return fail("Wine's reg " + reg.describe() + ": " + tail(reg.err, 300));
  }
  // Stopping the server writes the registry and ends the desktop started
  // without the setting; the server that follows stays between programs
  // (and ends by itself 30 s after the last one, should this process die).
  run({wineserver_, "-k"}, 30000);
  // Looks in the saved file itself, for text such as "Default"="1024x768", because the registry
  // may reach the disk only after the -k command has returned.
  const auto written = [&] {
    return read_file(temp_ + "/prefix/user.reg").find("\"Default\"=\"" + size + "\"") !=
           std::string::npos;
  };
  // Waits at most about 5 s, in 100 sleeps of 50 ms, so the new server does not start on a prefix
  // whose settings are still being saved.
  for (int i = 0; i < 100 && !written(); ++i) sleep_ms(50);
  if (!written()) return fail("Wine's registry did not keep the virtual desktop setting");
  CommandResult server = run({wineserver_, "-p30"}, 30000);
  if (!server.ok()) return fail("wineserver " + server.describe());
  return true;
}

}  // namespace zorvic::test
