/*
 * Runs the daemons the input method tests type through and prepares the environment around them. A
 * daemon is forked with an edited copy of this process's environment, and since the constructor
 * reports no failure, callers learn that it is up by polling for what it leaves behind. For ibus
 * that is an address file in the configuration folder, which later commands and engines are then
 * pointed at. Variables set in this process itself are recorded first and put back by the
 * destructor.
 */
#include "InputMethodDaemons.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

namespace input_methods {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// Everything that allocates is built before the fork, so the child makes only plain system calls
// before execve.
Child::Child(const std::vector<std::string>& argv, const Environment& changes, const std::string& log) {
  std::map<std::string, std::string> values;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Split at the first '=' only: "A=unix:path=/x" gives the name "A" and the value
    // "unix:path=/x".
    values[entry.substr(0, entry.find('='))] = entry.substr(entry.find('=') + 1);
  }
  for (const auto& [name, value] : changes) {
    if (value) values[name] = *value;
    else values.erase(name);
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : values) entries.push_back(name + "=" + value);
  std::vector<char*> envp, args;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvCopy = argv;
  for (std::string& arg : argvCopy) args.push_back(arg.data());
  args.push_back(nullptr);
  FPid = fork();
  if (FPid == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    // execve searches no PATH, so argv[0] has to be a full path.
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
}

void Child::Stop() {
  if (FPid <= 0) return;
  // A process held by SIGSTOP would not act on SIGTERM until continued, and waitpid would block.
  kill(FPid, SIGCONT);
  kill(FPid, SIGTERM);
  waitpid(FPid, nullptr, 0);
  FPid = -1;
}

void Child::Hold(bool held) {
  if (FPid > 0) kill(FPid, held ? SIGSTOP : SIGCONT);
}

std::string LeftAddress(const std::string& configFolder) {
  std::error_code error;
  // With the error code given, a folder that does not exist yet reads as empty instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(configFolder + "/ibus/bus", error)) {
    std::ifstream file(entry.path());
    std::string line;
    while (std::getline(file, line))
      if (line.rfind("IBUS_ADDRESS=", 0) == 0) return line.substr(13);
  }
  return "";
}

Environment ImConfigVariables(const std::string& file, const Environment& written) {
  std::ifstream data(file);
  if (!data) return written;
  Environment found;
  const std::regex assignment(R"(^\s*(XMODIFIERS|GTK_IM_MODULE|QT_IM_MODULE|SDL_IM_MODULE|CLUTTER_IM_MODULE)=(\S+)\s*$)");
  std::string line;
  std::smatch match;
  while (std::getline(data, line))
    if (std::regex_match(line, match, assignment)) found.emplace_back(match[1], std::string(match[2]));
  return found.empty() ? written : found;
}

void SuiteEnvironment::Set(const Environment& values) {
  for (const auto& [name, value] : values) {
    const char* before = std::getenv(name.c_str());
    FSaved.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
}

SuiteEnvironment::~SuiteEnvironment() {
  // Newest first, so that a name set twice ends at its oldest value: unset, then "a", then "b" is
  // undone to "a", then to unset.
  for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
    if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
    else unsetenv(it->first.c_str());
  }
}

bool IBus::Installed() {
  return access(kIBusDaemon, X_OK) == 0 && access(kIBusHangul, X_OK) == 0 && access(kIBusMemoryConfig, X_OK) == 0;
}

bool IBus::Start(const char* engine) {
  Stop();
  // The old daemon's file may outlast it, so only an address that differs from this one shows the
  // new daemon.
  const std::string before = LeftAddress(FFolder);
  FDaemon = std::make_unique<Child>(
      std::vector<std::string>{kIBusDaemon, "--config", kIBusMemoryConfig, "--panel", "disable"},
      Environment{{"XDG_CONFIG_HOME", FFolder}, {"DISPLAY", FDisplay}, {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}},
      FFolder + "/ibus.log");
  if (!WaitUntil([&] { return !LeftAddress(FFolder).empty() && LeftAddress(FFolder) != before; })) return false;
  return Choose(engine);
}

bool IBus::Choose(const char* engine) {
  const std::string choose = "IBUS_ADDRESS='" + LeftAddress(FFolder) + "' ibus engine " + engine + " >/dev/null 2>&1";
  // The command is run again until it succeeds, as the daemon may not know the engine yet.
  return WaitUntil([&] { return std::system(choose.c_str()) == 0; });
}

bool IBus::StartEngine(const char* python, const char* script, const char* engine) {
  FEngine = std::make_unique<Child>(std::vector<std::string>{python, script},
                                    Environment{{"IBUS_ADDRESS", LeftAddress(FFolder)}}, FFolder + "/engine.log");
  return Choose(engine);
}

void IBus::Stop() {
  // The engine ends before the daemon it is connected to.
  FEngine.reset();
  FDaemon.reset();
}

}  // namespace input_methods
