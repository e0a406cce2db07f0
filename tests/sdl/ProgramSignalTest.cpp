// A signal while the converter's binary converts: a signal cannot answer "Cancel conversion?", so
// the program ends without asking, the run cancelled and nothing of it left in the output folder,
// its settings written and its log saying why, as a note. Where the main window's commands are is
// read from this process's own copy of the program first.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/Main.h"
#include "core/Global.h"
#include "core/VideoList.h"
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
