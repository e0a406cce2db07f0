// The program as a process on the X server: closing its main form by the close button or asking
// it to end by a signal runs its close handlers and ends it with 0. The converter itself, idle,
// closed by the window manager or asked to end by a signal, ends with 0, its settings written to
// configure.ini and its log saying why as a note (an end that was asked for is no error).

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "TestProgram.h"
#include "rtl/IniFiles.h"
#include "tests/rtl/ScopedEnv.h"
#include "tests/rtl/ScratchDir.h"
#include "tests/xserver/SlowWindowManager.h"
#include "user/User.h"

namespace {

// Where the close button of a sizable form of the program's size is, from its top-left corner.
POINT CloseButtonOffset() {
  TForm form(nullptr, 0);
  form.SetBounds(0, 0, kTestProgramWidth, kTestProgramHeight);
  HWND window = form.GetHandle();
  for (int y = 2; y < 40; ++y)
    for (int x = kTestProgramWidth - 2; x > kTestProgramWidth - 60; --x)
      if (SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return {x - 4, y + 4};
  return {-1, -1};
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name);
  std::string text;
  std::getline(in, text);
  return text;
}

// Starts the converter's binary for each way of asking it to end and checks that it ended with
// 0, wrote its settings and said why. Its configure.ini is a link to settings kept elsewhere: the
// program reads them, says nothing about them, and replaces the link with its own file, what it
// pointed to untouched.
void ConverterEndsThroughItsClosePath(XDriver& x, const std::string& display) {
  const std::string linked =
      "[Formats]\nFormat=1\nVCodec=-1\nVBitrate=-1\nSize=-1\nFps=-1\nAspect=-1\nABitrate=-1\nSampleRate=-1\n"
      "Channels=-1\n\n[Files]\nInitDir=\nOutDir=\n";
  struct Way {
    int signal;  // 0: the window manager's close
    const char* logged;
  };
  const Way kWays[] = {{0, " INFO  The program ends: the main window was closed (the window manager's close)\n"},
                       {SIGTERM, " INFO  The program ends: the signal SIGTERM\n"},
                       {SIGINT, " INFO  The program ends: the signal SIGINT\n"},
                       {SIGHUP, " INFO  The program ends: the signal SIGHUP\n"}};
  for (const auto& [signal, logged] : kWays) {
    SCOPED_TRACE(signal ? strsignal(signal) : "the window manager's close");
    ScratchDir config;
    config.Write("settings.ini", linked);
    mkdir(config.File("tavren").c_str(), 0700);
    symlink(config.File("settings.ini").c_str(), config.File("tavren/configure.ini").c_str());
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string before = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    const char* argv[] = {TAVREN_PROGRAM, nullptr};
    pid_t program = SpawnProgram(argv, display);
    if (saved) setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    ASSERT_GT(program, 0);
    XWindow window = 0;
    bool shown = x.WaitFor([&] { return (window = x.FindWindow("Video Converter")) != 0; }, 30000);
    EXPECT_TRUE(shown) << "the converter's main window did not come up";
    if (!shown) kill(program, SIGKILL);
    else if (signal) kill(program, signal);
    else x.Close(window);
    int status = WaitForExit(program, 30000);
    if (status == -1) {
      kill(program, SIGKILL);
      WaitForExit(program, 5000);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    struct stat written {};
    EXPECT_TRUE(lstat(config.File("tavren/configure.ini").c_str(), &written) == 0 && S_ISREG(written.st_mode))
        << "configure.ini was not written in the link's place";
    EXPECT_EQ(TMemIniFile(config.File("tavren/configure.ini")).ReadString("Formats", "Format", ""), "1");
    EXPECT_EQ(config.Read("settings.ini"), linked) << "written through the link";
    const std::string log = config.Read("tavren/tavren.log");
    EXPECT_NE(log.find(logged), std::string::npos) << log;
    EXPECT_EQ(log.find("The settings"), std::string::npos) << "nothing to say about the settings:\n" << log;
  }
}

// Starts the converter on `display` with its settings in `config` (whatever suite ran before: the
// process itself starts without a display).
pid_t StartConverter(const std::string& display, const ScratchDir& config) {
  ScopedEnv settings("XDG_CONFIG_HOME", config.Path());
  ScopedEnv backend("TAVREN_BACKEND", "sdl");
  const char* argv[] = {TAVREN_PROGRAM, nullptr};
  return SpawnProgram(argv, display);
}

// The program's wait status once it ended within timeoutMs; -1, and the program killed, if not.
int EndOf(pid_t program, int timeoutMs) {
  const int status = WaitForExit(program, timeoutMs);
  if (status == -1) {
    kill(program, SIGKILL);
    WaitForExit(program, 5000);
  }
  return status;
}

}  // namespace

TEST_F(NoWindowManagerTest, ConverterEndsThroughItsClosePath) { ConverterEndsThroughItsClosePath(X(), Display()); }

TEST_F(WindowManagerTest, ConverterEndsThroughItsClosePath) { ConverterEndsThroughItsClosePath(X(), Display()); }

// Settings that cannot be kept (the settings folder is a file) are said in a box at the start: the
// box stands over the main window, shown first, as a modal dialog of it, not alone on the screen.
TEST_F(WindowManagerTest, TheBoxAtTheStartStandsOverTheMainWindow) {
  ScratchDir scratch;
  scratch.Write("plain", "a file where the settings folder belongs");
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedTemp = std::getenv("TMPDIR");
  const std::string beforeConfig = savedConfig ? savedConfig : "", beforeTemp = savedTemp ? savedTemp : "";
  setenv("XDG_CONFIG_HOME", scratch.File("plain").c_str(), 1);
  setenv("TMPDIR", scratch.Path().c_str(), 1);  // the log goes there then
  const char* argv[] = {TAVREN_PROGRAM, nullptr};
  pid_t program = SpawnProgram(argv, Display());
  if (savedConfig) setenv("XDG_CONFIG_HOME", beforeConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (savedTemp) setenv("TMPDIR", beforeTemp.c_str(), 1);
  else unsetenv("TMPDIR");
  ASSERT_GT(program, 0);
  std::string front, over;
  bool modal = false, mainShown = false;
  const bool settled = X().WaitFor(
      [&] {
        const std::vector<XWindow> stacking = X().Stacking();
        if (stacking.empty()) return false;
        front = X().Title(stacking.back());
        const XWindow owner = X().TransientFor(stacking.back());
        over = owner ? X().Title(owner) : "";
        modal = X().Modal(stacking.back());
        // The main window on the screen under the box, painted: its corner is not the desktop's.
        mainShown = owner && stacking.size() >= 2 && stacking[stacking.size() - 2] == owner;
        if (mainShown) {
          const RECT main = X().Geometry(owner);
          mainShown = X().Pixel({main.Left + 8, main.Bottom - 8}) != X().Pixel({0, 0});
        }
        return front == "Information" && over == "Video Converter" && modal && mainShown;
      },
      60000);
  EXPECT_TRUE(settled) << "in front: \"" << front << "\" over \"" << over << "\"" << (modal ? ", modal" : "")
                       << "; the main window " << (mainShown ? "shown under it" : "not shown under it");
  Shot("settings-box", &X());
  X().Key("Return");
  EXPECT_TRUE(X().WaitFor([&] { return X().FindWindow("Information") == 0; }, 20000)) << "the box stayed";
  kill(program, SIGTERM);
  const int status = WaitForExit(program, 30000);
  if (status == -1) {
    kill(program, SIGKILL);
    WaitForExit(program, 5000);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

// The close button closes the program's form as a person does, through its close handler; a signal
// cannot answer what a close may ask, so it ends the program without closing its forms: either
// way the program ends with 0.
TEST_F(NoWindowManagerTest, ProgramEndsWithZeroByItsCloseButtonOrASignal) {
  const POINT closeButton = CloseButtonOffset();
  ASSERT_GE(closeButton.X, 0) << "no close button on the form";
  char self[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  struct Case {
    const char* how;
    int signal;  // 0: the close button
  };
  const Case kCases[] = {{"close button", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.how);
    std::string marker = testing::TempDir() + "tavren-program-" + std::to_string(getpid()) + "-" + c.how;
    unlink(marker.c_str());
    const char* argv[] = {self, kTestProgramSwitch, marker.c_str(), nullptr};
    pid_t program = SpawnProgram(argv, Display());
    ASSERT_GT(program, 0);
    XWindow window = 0;
    bool shown = X().WaitFor([&] { return (window = X().FindWindow(kTestProgramCaption)) != 0; }, 20000);
    EXPECT_TRUE(shown) << "the program's form did not come up";
    if (shown && c.signal) {
      kill(program, c.signal);
    } else if (shown) {
      RECT r = X().Geometry(window);
      X().Click({r.Left + closeButton.X, r.Top + closeButton.Y});
    } else {
      kill(program, SIGKILL);
    }
    int status = WaitForExit(program, 20000);
    if (status == -1) {
      kill(program, SIGKILL);
      WaitForExit(program, 5000);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(ReadFile(marker), c.signal ? "" : "closed") << "the close handler ran or did not as it should";
    unlink(marker.c_str());
  }
}

// The display goes away under the converter (the X server ends, as at logout), alone or while a
// signal asks the program to end: the program ends by itself, not by a signal, with its settings
// written whole (configure.ini was not there at the start) and its log saying why in one line.
// Xlib's own handler would have ended it through exit(), whose static destructors talk to the dead
// connection and hang or crash; two threads meeting the dead display each ended it,
// the second while the first still wrote. Each case has an X server of its own, which the test
// ends.
TEST(LostDisplayTest, ConverterEndsKeepingItsSettingsAndSaysWhy) {
  struct Case {
    const char* what;
    int signal;                // also sent, just before the server ends; 0: none
    const char* logged;        // what the log must hold
  };
  const Case kCases[] = {
      {"the display alone", 0, "The program ends at once: the connection to the display was lost"},
      {"the display with SIGTERM", SIGTERM, "The program ends"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    XServer server;
    if (!server.Start(false)) GTEST_SKIP() << server.Error();
    ScratchDir config;
    const pid_t program = StartConverter(server.Display(), config);
    ASSERT_GT(program, 0);
    bool shown = false;
    {
      XDriver x(server.Display());
      shown = x.WaitFor([&] { return x.FindWindow("Video Converter") != 0; }, 60000);
    }
    EXPECT_TRUE(shown) << "the converter's main window did not come up";
    if (c.signal) kill(program, c.signal);
    server.Stop();
    const int status = EndOf(program, 60000);
    EXPECT_TRUE(WIFEXITED(status)) << "wait status " << status;
    const std::string log = config.Read("tavren/tavren.log");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    // One end, one line: with the signal the display's loss follows from the end on its way.
    const std::string ends = "The program ends";
    EXPECT_EQ(log.find(ends, log.find(ends) + 1), std::string::npos) << log;
    TMemIniFile stored(config.File("tavren/configure.ini"));
    EXPECT_NE(stored.ReadString("Formats", "Channels", ""), "") << "configure.ini was not written whole\n" << log;
    EXPECT_NE(stored.ReadString("Files", "OutDir", ""), "") << "configure.ini was not written whole\n" << log;
  }
}

// A start whose window the window manager never shows (it lost the request and answers no other):
// the program waits for it a while, not for ever, and a signal meanwhile ends it, its settings
// written and its log saying why.
TEST(UnansweredWindowManager, ASignalEndsAStartWhoseWindowIsNeverShown) {
  XServer server;
  if (!server.Start(false)) GTEST_SKIP() << server.Error();
  SlowWindowManager manager(server.Display(), 0, 0);
  ASSERT_TRUE(manager.Running());
  ScratchDir config;
  const pid_t program = StartConverter(server.Display(), config);
  ASSERT_GT(program, 0);
  XDriver x(server.Display());
  EXPECT_TRUE(x.WaitFor([&] { return manager.Requests() > 0; }, 60000)) << "the program asked to show no window";
  kill(program, SIGTERM);
  const int status = EndOf(program, 30000);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  const std::string log = config.Read("tavren/tavren.log");
  EXPECT_NE(log.find("The program ends: the signal SIGTERM"), std::string::npos) << log;
  TMemIniFile stored(config.File("tavren/configure.ini"));
  EXPECT_NE(stored.ReadString("Formats", "Channels", ""), "") << "configure.ini was not written whole\n" << log;
}

// "Open With" while the program runs starts a second process on the same settings: it neither
// empties the log the first is writing nor writes its end into it, and keeps a log of its own
// beside it (tavren-2.log, where a person finds it); the first's log goes on, whole, to its own
// end.
TEST_F(WindowManagerTest, ASecondProcessLeavesTheFirstsLogAlone) {
  ScratchDir config, temporary;
  const pid_t first = StartConverter(Display(), config);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(X().WaitFor([&] { return X().FindWindow("Video Converter") != 0; }, 30000)) << "no first window";
  const std::string started = config.Read("tavren/tavren.log");
  ASSERT_FALSE(started.empty());
  pid_t second = 0;
  {
    ScopedEnv temp("TMPDIR", temporary.Path());
    second = StartConverter(Display(), config);
  }
  ASSERT_GT(second, 0);
  // The second is up once its own log says the engine started, as the first's did.
  std::string own;
  const bool up = X().WaitFor([&] {
    own = config.Read("tavren/tavren-2.log");
    return own.size() >= started.size();
  }, 30000);
  EXPECT_TRUE(up) << "the second process wrote no log of its own";
  kill(second, SIGTERM);
  EXPECT_EQ(EndOf(second, 30000), 0);
  own = config.Read("tavren/tavren-2.log");
  for (const auto& entry : std::filesystem::directory_iterator(temporary.Path()))
    EXPECT_NE(entry.path().filename().string().rfind("log", 0), 0u) << "a log left in the temporary folder";
  EXPECT_NE(own.find(" INFO  The program ends: the signal SIGTERM\n"), std::string::npos) << own;
  const std::string meanwhile = config.Read("tavren/tavren.log");
  EXPECT_EQ(meanwhile.substr(0, started.size()), started) << "the first's log was emptied";
  EXPECT_EQ(meanwhile.find("The program ends"), std::string::npos) << meanwhile;

  kill(first, SIGTERM);
  EXPECT_EQ(EndOf(first, 30000), 0);
  const std::string log = config.Read("tavren/tavren.log");
  EXPECT_EQ(log.substr(0, started.size()), started);
  EXPECT_NE(log.find(" INFO  The program ends: the signal SIGTERM\n"), std::string::npos) << log;
}

// The options print what they ask for without a window, and need no display.
TEST(CommandLineOfTheProgram, HelpAndVersionArePrintedWithoutADisplay) {
  ScopedEnv display("DISPLAY", "");
  struct Case {
    const char* option;
    int exit;
    const char* out;
  };
  for (const Case& c : {Case{"--help", 0, "Usage: tavren [OPTION]... [FILE]...\n"},
                        Case{"--version", 0, "Tavren Video to WMV Converter 3.0.1.324\n"},
                        Case{"--bogus", 512, ""}}) {
    const std::string command = std::string(TAVREN_PROGRAM) + " " + c.option + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, output)) out += buffer;
    EXPECT_EQ(pclose(output), c.exit) << c.option;
    EXPECT_EQ(*c.out ? out.substr(0, std::strlen(c.out)) : out, c.out) << c.option;
  }
}
