#pragma once
// Input method daemons of a test's own, set up as Debian's im-config sets them up: a process with
// a changed environment, ibus-daemon for a display with its address left in a configuration
// folder, the variables im-config exports, and the suite's variables given back at its end.

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace input_methods {

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

constexpr const char* kIBusDaemon = "/usr/bin/ibus-daemon";
constexpr const char* kIBusHangul = "/usr/libexec/ibus-engine-hangul";
constexpr const char* kIBusMemoryConfig = "/usr/libexec/ibus-memconf";

// Polls `done` until it holds (true) or timeoutMs passed (false).
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// A process of the test's own, with this process's environment changed by `changes` (no value:
// unset), its output in `log`; ended when this goes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const Environment& changes, const std::string& log);
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  void Stop();
  // Stops the process where it is, or lets it go on, as a loaded machine does.
  void Hold(bool held);

 private:
  pid_t FPid = -1;
};

// The value the input method's configuration folder holds for the display, "" while none.
std::string LeftAddress(const std::string& configFolder);

// The variables im-config exports for an input method (its data file's first phase), or the
// same written out where im-config is not installed.
Environment ImConfigVariables(const std::string& file, const Environment& written);

// Sets the variables for the suite and gives them back their values when it ends.
class SuiteEnvironment {
 public:
  void Set(const Environment& values);
  ~SuiteEnvironment();

 private:
  Environment FSaved;
};

// ibus-daemon for the display, its address left in `folder` (the program's XDG_CONFIG_HOME).
// Each start leaves a new address, as a daemon started late or restarted does.
class IBus {
 public:
  IBus(std::string display, std::string folder) : FDisplay(std::move(display)), FFolder(std::move(folder)) {}
  // Whether ibus-daemon and ibus-hangul are installed.
  static bool Installed();
  bool Start(const char* engine);
  // Chooses the engine once the daemon knows it.
  bool Choose(const char* engine);
  // An engine of the test's own (a Python script registering itself with the daemon), chosen.
  bool StartEngine(const char* python, const char* script, const char* engine);
  void Stop();

 private:
  std::string FDisplay, FFolder;
  std::unique_ptr<Child> FDaemon, FEngine;
};

}  // namespace input_methods
