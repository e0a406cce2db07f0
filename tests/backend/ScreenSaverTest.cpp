// The desktop's screen saver is the desktop's while the program rests: it is held off, through the
// session bus, only while the program works (a conversion running, a preview playing), under the
// program's name and with what it does, and let go after.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeScreenSaver.h"
#include "UserBus.h"
#include "backend/BackendStart.h"
#include "tests/xserver/XServer.h"
#include "user/Backend.h"
#include "user/ScreenSaver.h"

namespace {

std::string Joined(const std::vector<std::string>& Calls) {
  std::string text;
  for (const std::string& call : Calls) text += (text.empty() ? "" : "; ") + call;
  return text;
}

// The child's part: SDL started on an X server of its own with the bus at `bus`, where the test
// plays the screen saver; writes what the screen saver was asked at rest, while held (for two
// overlapping pieces of work) and once let go, and ends with 0.
void HoldTheScreenSaver(const char* bus) {
  alarm(120);
  XServer server;
  if (!server.Start(false)) std::_Exit(3);
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("TAVREN_BACKEND", "sdl", 1);
  setenv("DBUS_SESSION_BUS_ADDRESS", bus, 1);
  FakeScreenSaver saver(bus);
  if (!saver.Serves()) std::_Exit(4);
  if (BackendStart() != BackendKind::Sdl) std::_Exit(5);
  // The display's events go by for a while, as in an idle program.
  for (int i = 0; i < 50; ++i) {
    PumpNativeEvents();
    usleep(10000);
  }
  std::string said = "at rest: [" + Joined(saver.Calls()) + "]\n";
  {
    TScreenSaverHold run("Tavren Video to WMV Converter", "Converting video files");
    TScreenSaverHold preview("Tavren Video to WMV Converter", "Playing a video");
    run.Set(true);
    preview.Set(true);
    said += "held: [" + Joined(saver.Calls()) + "] for " + ScreenSaverHeldFor() + "\n";
    run.Set(false);
    said += "one held: [" + Joined(saver.Calls()) + "]\n";
  }
  said += "let go: [" + Joined(saver.Calls(2)) + "] for [" + ScreenSaverHeldFor() + "]\n";
  BackendEnd();
  std::fputs(said.c_str(), stderr);
  std::_Exit(0);
}

}  // namespace

TEST(ScreenSaver, HeldOffOnlyWhileTheProgramWorks) {
  {
    XServer probe;
    if (!probe.Start(false)) GTEST_SKIP() << probe.Error();
  }
  UserBus bus;
  if (!bus.Listens()) GTEST_SKIP() << "no dbus-daemon to offer a bus";
  const std::string address = bus.Address();
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(HoldTheScreenSaver(address.c_str()), testing::ExitedWithCode(0),
              "at rest: \\[\\]\n"
              "held: \\[Inhibit\\(Tavren Video to WMV Converter, Converting video files\\)\\] for Converting video "
              "files\n"
              "one held: \\[Inhibit\\(Tavren Video to WMV Converter, Converting video files\\)\\]\n"
              "let go: \\[Inhibit\\(Tavren Video to WMV Converter, Converting video files\\); UnInhibit\\(7\\)\\] "
              "for \\[\\]\n");
}
