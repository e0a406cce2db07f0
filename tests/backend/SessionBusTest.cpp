// The display's start keeps the program on the session bus the desktop offers, named by
// DBUS_SESSION_BUS_ADDRESS or, with that unset, the user's bus at $XDG_RUNTIME_DIR/bus (SDL reaches
// the input methods and the screensaver through it). Where neither is offered, none is launched:
// SDL starts and no process is forked from the program (libdbus's launcher would leave a bus
// daemon on the display and make the program's written pages fault again as copies), and the
// variable is unset again once SDL has started.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "UserBus.h"
#include "backend/BackendStart.h"
#include "tests/xserver/XServer.h"
#include "user/Backend.h"

namespace {

constexpr const char* kSessionBus = "DBUS_SESSION_BUS_ADDRESS";

long ChildrenFaults() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// Whether a connection of this process is on the bus at `address`, as the bus itself says.
bool OnBus(const std::string& address) {
  const std::string ask = "dbus-send --bus='" + address + "' --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus ";
  const std::string pids =
      CommandOutput("for name in $(" + ask + "org.freedesktop.DBus.ListNames | grep -o '\":[0-9.]*\"' | tr -d '\"'); do " +
                    ask + "org.freedesktop.DBus.GetConnectionUnixProcessID string:$name; done");
  return pids.find("uint32 " + std::to_string(getpid()) + "\n") != std::string::npos;
}

// The child's part: SDL started on an X server of its own, beside the caller or on its thread,
// with the bus named as given (nullptr: none) and the runtime folder given (nullptr: none); ends
// with 0 when it started without a process run, the variable as it was, and it is on `joins`
// (when one is given).
void StartTheDisplay(bool beside, const char* bus, const char* runtime, const char* joins) {
  alarm(120);
  XServer server;
  if (!server.Start(false)) std::_Exit(3);
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("TAVREN_BACKEND", "sdl", 1);
  if (bus) setenv(kSessionBus, bus, 1);
  else unsetenv(kSessionBus);
  if (runtime) setenv("XDG_RUNTIME_DIR", runtime, 1);
  else unsetenv("XDG_RUNTIME_DIR");
  const long before = ChildrenFaults();
  if (beside) {
    BackendStartBeside();
    AwaitDisplayBackend();
  } else if (BackendStart() != BackendKind::Sdl) {
    std::_Exit(4);
  }
  if (ChildrenFaults() != before) std::_Exit(5);  // a process ran and was waited for
  const char* after = std::getenv(kSessionBus);
  if (bus ? !after || std::strcmp(after, bus) != 0 : after != nullptr) std::_Exit(6);
  if (joins && !OnBus(joins)) std::_Exit(7);
  std::_Exit(0);
}

}  // namespace

TEST(SessionBus, TheBusTheDesktopOffersIsJoinedAndNoneIsLaunched) {
  {
    XServer probe;
    if (!probe.Start(false)) GTEST_SKIP() << probe.Error();
  }
  UserBus user;
  if (!user.Listens()) GTEST_SKIP() << "no dbus-daemon to offer a bus";
  // A runtime folder without a bus in it.
  const std::string empty = user.Folder() + "/none";
  mkdir(empty.c_str(), 0700);
  const std::string address = user.Address();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartTheDisplay(false, nullptr, nullptr, nullptr), testing::ExitedWithCode(0), "") << "started here";
  EXPECT_EXIT(StartTheDisplay(true, nullptr, empty.c_str(), nullptr), testing::ExitedWithCode(0), "") << "started beside";
  EXPECT_EXIT(StartTheDisplay(true, "unix:path=/nonexistent-bus", nullptr, nullptr), testing::ExitedWithCode(0), "")
      << "a bus the desktop names that does not answer";
  EXPECT_EXIT(StartTheDisplay(true, address.c_str(), nullptr, address.c_str()), testing::ExitedWithCode(0), "")
      << "a bus the desktop names";
  EXPECT_EXIT(StartTheDisplay(false, nullptr, user.Folder().c_str(), address.c_str()), testing::ExitedWithCode(0), "")
      << "the user's bus in the runtime folder, started here";
  EXPECT_EXIT(StartTheDisplay(true, nullptr, user.Folder().c_str(), address.c_str()), testing::ExitedWithCode(0), "")
      << "the user's bus in the runtime folder, started beside";
  rmdir(empty.c_str());
}
