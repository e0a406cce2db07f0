// The program shows itself through X, on a Wayland desktop through Xwayland. Where an X display is
// there it comes up on it whatever SDL's video driver is set to; where none is, it says so on
// standard error and in its log in one sentence and ends at once with status 1, never running on
// unseen (it stayed alive showing nothing, or crashed in SDL's start on Wayland).

#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "tests/rtl/ScratchDir.h"

namespace {

// Waits for the program to end; its wait status, or -1 when it was still running (it is ended).
int StatusOfEnd(pid_t program, int timeoutMs) {
  int status = WaitForExit(program, timeoutMs);
  if (status == -1) {
    kill(program, SIGKILL);
    WaitForExit(program, 5000);
  }
  return status;
}

}  // namespace

// Without an X display (a Wayland session's display alone, SDL asked for Wayland; a display that
// is not there): one sentence, on standard error and in the log, and the end with status 1.
TEST(XDisplayStartTest, WithoutAnXDisplayTheProgramSaysSoAndEnds) {
  // A display that ended: nobody answers there.
  std::string gone;
  {
    XServer server;
    if (!server.Start(false)) GTEST_SKIP() << server.Error();
    gone = server.Display();
  }
  struct Case {
    const char* what;
    std::string display;  // "" for none
    std::string said;
  };
  const Case kCases[] = {
      {"a Wayland session alone", "",
       "No X display to show the program on (DISPLAY is not set): it runs in X11 sessions and on Wayland desktops "
       "through Xwayland"},
      {"a display that is not there", gone,
       "The X display \"" + gone + "\" cannot be opened: the program cannot show its windows"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    const std::string config = "XDG_CONFIG_HOME=" + scratch.Path();
    const std::string display = "DISPLAY=" + c.display;
    std::vector<const char*> argv = {"env", "-u", "TAVREN_BACKEND", "-u", "DISPLAY", "WAYLAND_DISPLAY=wayland-0",
                                     "SDL_VIDEODRIVER=wayland", config.c_str()};
    if (!c.display.empty()) argv.push_back(display.c_str());
    argv.push_back(TAVREN_PROGRAM);
    argv.push_back(nullptr);
    const pid_t program = SpawnProgram(argv.data(), "", scratch.File("stderr"));
    ASSERT_GT(program, 0);
    const int status = StatusOfEnd(program, 30000);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    EXPECT_EQ(scratch.Read("stderr"), c.said + "\n");
    const std::string log = scratch.Read("tavren/tavren.log");
    EXPECT_NE(log.find("The program ends: " + c.said), std::string::npos) << log;
  }
}

// SDL asked for Wayland where no Wayland compositor answers, with an X display there: the program
// comes up on X all the same.
TEST_F(NoWindowManagerTest, AnXDisplayIsUsedWhateverSdlIsAskedFor) {
  ScratchDir scratch;
  const std::string config = "XDG_CONFIG_HOME=" + scratch.Path();
  const char* argv[] = {"env", "-u", "TAVREN_BACKEND", "WAYLAND_DISPLAY=wayland-0", "SDL_VIDEODRIVER=wayland",
                        config.c_str(), TAVREN_PROGRAM, nullptr};
  const pid_t program = SpawnProgram(argv, Display());
  ASSERT_GT(program, 0);
  EXPECT_TRUE(X().WaitFor([&] { return X().FindWindow("Video Converter") != 0; }, 60000))
      << "the converter's main window did not come up";
  kill(program, SIGTERM);
  const int status = StatusOfEnd(program, 30000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}
