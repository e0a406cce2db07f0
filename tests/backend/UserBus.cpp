/*
 * Runs a dbus-daemon in a fresh temporary folder and hands that folder to child processes through
 * an environment variable; only the object that started the daemon stops it.
 */
#include "UserBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kMadeBus = "TAVREN_TEST_USER_BUS";

}  // namespace

std::string CommandOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
  }
  return text;
}

UserBus::UserBus() {
  // FDaemon stays -1 on this path, so the destructor leaves the borrowed bus running.
  if (const char* made = std::getenv(kMadeBus)) {
    FFolder = made;
    return;
  }
  char folder[] = "/tmp/tavren-bus-XXXXXX";
  if (!mkdtemp(folder)) return;
  FFolder = folder;
  // With --fork the daemon answers its pid once it listens.
  const std::string pid = CommandOutput("dbus-daemon --session --fork --print-pid --address=" + Address());
  // Empty output gives 0, which counts as no daemon: nothing is exported here or killed later.
  FDaemon = std::atoi(pid.c_str());
  if (FDaemon > 0) setenv(kMadeBus, folder, 1);
}

UserBus::~UserBus() {
  if (FDaemon <= 0) return;
  unsetenv(kMadeBus);
  kill(FDaemon, SIGTERM);
  // The socket goes first, as rmdir removes only an empty folder.
  unlink((FFolder + "/bus").c_str());
  rmdir(FFolder.c_str());
}

bool UserBus::Listens() const {
  struct stat socket {};
  return !FFolder.empty() && stat((FFolder + "/bus").c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}
