// A signal while the converter's binary converts: a signal cannot answer "Cancel conversion?", so
// the program ends without asking, the run cancelled and nothing of it left in the output folder,
// its settings written and its log saying why, as a note. A logout (the signal and the X server's
// end at once) keeps the settings set before it, whole. Where the main window's commands are is
// read from this process's own copy of the program first.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/Main.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "rtl/IniFiles.h"
#include "tests/xserver/XServer.h"
#include "user/User.h"

TEST_F(ProgramUnderOpenbox, ASignalDuringAConversionEndsTheProgramWithoutAsking) {
  // Long enough to be caught in the middle.
  Make(Folder().File("long.avi"), "-f lavfi -i testsrc2=size=640x480:rate=25:duration=60 -c:v mpeg4 -q:v 8");
  const std::string out = Folder().File("out");
  mkdir(out.c_str(), 0755);
  // The commands' places from the main window's corner, and the folders the binary starts with.
  POINT add{}, convert{};
  ASSERT_TRUE(DriveProgram([&](XDriver& x) {
    const RECT main = x.Geometry(x.FindWindow(MainTitle()));
    Program().Run([&] {
      // Convert is a button of the form, Add a command of its bar.
      const POINT a = CommandButtonPoint(FormMain, "Add");
      const POINT c = ControlPoint(dynamic_cast<TControl*>(FormMain->FindComponent("Convert")));
      add = {a.X - main.Left, a.Y - main.Top};
      convert = {c.X - main.Left, c.Y - main.Top};
      GlobalVideoList->SetInDir(Folder().Folder());
      dynamic_cast<TControl*>(FormMain->FindComponent("edtOutDir"))->SetText(out);
    });
  }));
  const std::string title = Application()->GetTitle();
  EndProgram();
  for (int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const std::string log = "config/tavren/tavren.log";
    const char* argv[] = {TAVREN_PROGRAM, nullptr};
    // The folder of settings is the one this process's copy wrote (XDG_CONFIG_HOME).
    const pid_t program = SpawnProgram(argv, Display());
    ASSERT_GT(program, 0);
    XDriver& x = X();
    XWindow window = 0;
    bool converting = x.WaitFor([&] { return (window = x.FindWindow(MainTitle())) != 0; }, 60000);
    if (converting) {
      // Read at the start; written again at the end.
      std::remove(ConfigFile().c_str());
      const RECT main = x.Geometry(window);
      x.Click({main.Left + add.X, main.Top + add.Y});
      converting = WaitForTitle(x, title, 30000) != 0;
      x.Type("long.avi\n");
      converting = converting && x.WaitFor([&] { return x.FindWindow(title) == 0; }, 30000);
      x.Click({main.Left + convert.X, main.Top + convert.Y});
      // The engine says in the log when it starts a file.
      converting = converting && x.WaitFor([&] { return Folder().Read(log).find("converting ") != std::string::npos; },
                                           60000);
    }
    EXPECT_TRUE(converting) << "the conversion did not start:\n" << Folder().Read(log);
    kill(program, signal);
    int status = WaitForExit(program, 30000);
    if (status == -1) {
      Shot(std::string("still-up-") + strsignal(signal), &x);
      kill(program, SIGKILL);
      WaitForExit(program, 5000);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    const std::string said = Folder().Read(log);
    EXPECT_NE(said.find(std::string(" INFO  The program ends: the signal ") + (signal == SIGTERM ? "SIGTERM" : "SIGHUP")),
              std::string::npos)
        << said;
    if (converting) {
      EXPECT_NE(said.find("cancelled"), std::string::npos) << "the run was not cancelled:\n" << said;
    }
    EXPECT_EQ(said.find("The program ends", said.find("The program ends") + 1), std::string::npos) << "one end";
    EXPECT_EQ(FolderEntries(out), std::vector<String>{}) << "no output, no temporary file";
    EXPECT_NE(Folder().Read("config/tavren/configure.ini"), "") << "configure.ini was not written";
  }
}

namespace {

// The process of the Xvfb on `display` (":N"); -1 when there is none.
pid_t ServerProcess(const std::string& display) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const pid_t pid = static_cast<pid_t>(std::atol(entry.path().filename().c_str()));
    if (pid <= 0) continue;
    std::ifstream in(entry.path() / "cmdline");
    std::string program, first;
    std::getline(in, program, '\0');
    std::getline(in, first, '\0');
    if (program == "Xvfb" && first == display) return pid;
  }
  return -1;
}

}  // namespace

// A logout as a desktop ends a session: SIGTERM to the program and to the X server at once. The
// program meets the end of its session and the loss of its display in either order, on its loop
// and on the thread of the signals: whichever ends it, the folder and the profile set before are
// in configure.ini, which was not there at the start, whole, and the log says once why the
// program ended. Each round has a desktop of its own (openbox), which the logout takes away.
TEST_F(ProgramUnderOpenbox, ALogoutKeepsTheSettingsSetBeforeIt) {
  // The places of the output folder, the profile box and Add from the main window's corner, and
  // how far the profile box's MP3 line lies from the line a start shows.
  POINT outDir{}, profile{}, add{};
  int mp3 = -1, steps = 0;
  ASSERT_TRUE(DriveProgram([&](XDriver& x) {
    const RECT main = x.Geometry(x.FindWindow(MainTitle()));
    Program().Run([&] {
      const POINT o = ControlPoint(dynamic_cast<TControl*>(FormMain->FindComponent("edtOutDir")));
      const POINT p = ControlPoint(dynamic_cast<TControl*>(FormMain->FindComponent("cbProfile")));
      const POINT a = CommandButtonPoint(FormMain, "Add");
      outDir = {o.X - main.Left, o.Y - main.Top};
      profile = {p.X - main.Left, p.Y - main.Top};
      add = {a.X - main.Left, a.Y - main.Top};
      for (Integer i = 0; i < GlobalFormats->GetCount(); ++i)
        if (GlobalFormats->GetRoot().GetItems(i).GetName() == "MP3") mp3 = i;
      ASSERT_GE(mp3, 0);
      steps = mp3 - GlobalFormats->GetSelection().Format;
    });
  }));
  ASSERT_NE(steps, 0) << "a start already shows MP3";
  const std::string title = Application()->GetTitle();
  EndProgram();
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ScratchDir config;
    const std::string out = config.File("out");
    mkdir(out.c_str(), 0755);
    XServer desktop;
    ASSERT_TRUE(desktop.Start(true)) << desktop.Error();
    const pid_t server = ServerProcess(desktop.Display());
    ASSERT_GT(server, 0);
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string before = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    const char* argv[] = {TAVREN_PROGRAM, nullptr};
    const pid_t program = SpawnProgram(argv, desktop.Display());
    if (saved) setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    ASSERT_GT(program, 0);
    bool set = false;
    {
      XDriver x(desktop.Display());
      XWindow window = 0;
      if (x.WaitFor([&] { return (window = x.FindWindow(MainTitle())) != 0; }, 60000)) {
        const RECT main = x.Geometry(window);
        x.Click({main.Left + outDir.X, main.Top + outDir.Y});
        x.Hold("Control_L", true);
        x.Key("a");
        x.Hold("Control_L", false);
        x.Type(out);
        x.Click({main.Left + profile.X, main.Top + profile.Y});
        for (int i = 0; i < std::abs(steps); ++i) x.Key(steps > 0 ? "Down" : "Up");
        // The program takes its input in order: once Add's box is up, the folder and the profile
        // have been taken. The box stays up through the logout.
        x.Click({main.Left + add.X, main.Top + add.Y});
        set = WaitForTitle(x, title, 30000) != 0;
      }
    }
    EXPECT_TRUE(set) << "the settings could not be set";
    kill(program, SIGTERM);
    kill(server, SIGTERM);
    const int status = WaitForExit(program, 30000);
    if (status == -1) {
      kill(program, SIGKILL);
      WaitForExit(program, 5000);
    }
    desktop.Stop();
    // The end of the session (0) or the display's loss (1), never a signal.
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1)) << "wait status " << status;
    const std::string log = config.Read("tavren/tavren.log");
    const std::string ends = "The program ends";
    EXPECT_EQ(log.find(ends, log.find(ends) + 1), std::string::npos) << "one end, one line\n" << log;
    if (!set) continue;
    TMemIniFile stored(config.File("tavren/configure.ini"));
    EXPECT_EQ(stored.ReadString("Files", "OutDir", ""), out + "/") << log;
    EXPECT_EQ(stored.ReadString("Formats", "Format", ""), std::to_string(mp3)) << log;
    for (const char* key : {"VCodec", "VBitrate", "Size", "Fps", "Aspect", "ABitrate", "SampleRate", "Channels"})
      EXPECT_NE(stored.ReadString("Formats", key, ""), "") << key;
    std::vector<String> entries = FolderEntries(config.File("tavren"));
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<String>{"configure.ini", "tavren.log", "temporaries"})) << "no temporary file left";
    // An end at once leaves the run's record for the next start; it names no file left behind.
    for (const String& record : FolderEntries(config.File("tavren/temporaries")))
      EXPECT_EQ(record.rfind("record-", 0), 0u) << record;
  }
}
