// A desktop that names no session bus gets none launched by the display's start: SDL starts and
// no process is forked from the program (libdbus's launcher would leave a bus daemon on the display
// and make the program's written pages fault again as copies), and the variable is unset again
// once SDL has started. A bus the desktop names is left as it is.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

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

// The child's part: SDL started on an X server of its own, beside the caller or on its thread,
// with the bus named as given (nullptr: none).
void StartTheDisplay(bool beside, const char* bus) {
  alarm(120);
  XServer server;
  if (!server.Start(false)) std::_Exit(3);
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("TAVREN_BACKEND", "sdl", 1);
  if (bus) setenv(kSessionBus, bus, 1);
  else unsetenv(kSessionBus);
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
  std::_Exit(0);
}

}  // namespace

TEST(SessionBus, NoneIsLaunchedWhereTheDesktopNamesNone) {
  {
    XServer probe;
    if (!probe.Start(false)) GTEST_SKIP() << probe.Error();
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartTheDisplay(false, nullptr), testing::ExitedWithCode(0), "") << "started here";
  EXPECT_EXIT(StartTheDisplay(true, nullptr), testing::ExitedWithCode(0), "") << "started beside";
  EXPECT_EXIT(StartTheDisplay(true, "unix:path=/nonexistent-bus"), testing::ExitedWithCode(0), "")
      << "a bus the desktop names";
}
