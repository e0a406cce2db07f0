// What the program settles before its windows: the updater's command line, and the folder and
// log the settings live in.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "VclTestSupport.h"
#include "app/AppHost.h"
#include "app/ConverterSetup.h"
#include "app/Log.h"
#include "app/MainUpdater.h"
#include "core/Global.h"
#include "rtl/FileUtils.h"
#include "rtl/FolderLocks.h"
#include "backend/ScriptedInput.h"
#include "core/EngineApi.h"
#include "rtl/IniFiles.h"
#include "tests/rtl/LocklessFolder.h"
#include "tests/rtl/ScratchDir.h"
#include "user/ModalResponder.h"
#include "vcl/StdCtrls.h"
#include "user/Shell.h"
#include "user/WindowPos.h"

namespace {

class StartUpTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    SetProductGlobals();
  }
  void TearDown() override {
    SetShellExecuteHandler(nullptr);
    VclTest::TearDown();
  }
  ScratchDir dir;
};

TEST_F(StartUpTest, TheUpdaterIsToldWhereAndWhatToUpdate) {
  const HWND window = reinterpret_cast<HWND>(uintptr_t(0x2a3fc));
  const String common =
      "-url \"https://www.example.com/srv/update.php\" -product \"Zorvex\" -ver \"3.0.1.324\" -mainwnd \"$2A3FC\" "
      "-msg \"Tavren Video to WMV Converter Update Wizard\"";
  EXPECT_EQ(UpdaterParameters(window, dir.Folder()), common);
  dir.Write("unins000.exe", "");
  EXPECT_EQ(UpdaterParameters(window, dir.Folder()),
            common + " -uninstall \"" + dir.File("unins000.exe") + "/SILENT /VERYSILENT\"");

  // A '%' in the product name is text, not a place for an argument.
  ProductName = "100% Converter";
  EXPECT_NE(UpdaterParameters(window, dir.Folder()).find("-msg \"100% Converter Update Wizard\""), String::npos);

  std::vector<String> calls;
  SetShellExecuteHandler([&](HWND w, const char* verb, const char* file, const char* parameters, const char* folder,
                             int show) {
    EXPECT_EQ(w, window);
    EXPECT_EQ(folder, nullptr);
    EXPECT_EQ(show, SW_SHOW);
    calls.push_back(String(verb) + " " + file + " " + parameters);
    return reinterpret_cast<HINSTANCE>(intptr_t(2));  // not found: nobody is told
  });
  LaunchUpdater(window, dir.Folder());
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].substr(0, calls[0].find(' ', 5)), "open " + dir.File("update.exe"));
}

TEST_F(StartUpTest, SettingsAndLogLiveInTheUsersConfigurationFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const String before = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
  const String folder = ConfigFolder();
  EXPECT_EQ(folder, dir.File("config") + "/tavren/");
  EXPECT_TRUE(DirectoryExists(folder));
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_NE(ConfigFolder().find("/.config/tavren/"), String::npos) << "a relative folder is not a base";
  if (saved) setenv("XDG_CONFIG_HOME", before.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");

  std::ofstream(folder + "tavren.log") << "the last run's lines\n";
  const String log = StartRunLog(folder);
  EXPECT_EQ(log, folder + "tavren.log");
  struct stat info {};
  ASSERT_EQ(stat(log.c_str(), &info), 0);
  EXPECT_EQ(info.st_size, 0) << "each run starts its own log";
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  ForceDirectories(dir.File("linked"));
  symlink(dir.File("elsewhere").c_str(), dir.File("linked/tavren.log").c_str());
  EXPECT_THROW(StartRunLog(dir.File("linked")), EOSError) << "never written through a link";
  EXPECT_FALSE(FileExists(dir.File("elsewhere")));
}

// "Open With" while the program runs starts a second process: the log the first is writing is
// neither emptied nor written into by it; the second keeps a log of its own beside it, under a
// name a person finds ("tavren-2.log", emptied by the next second copy, not one more file each
// time), and once the first has ended the next run takes the log's name again.
TEST_F(StartUpTest, ASecondRunKeepsALogOfItsOwn) {
  const String folder = dir.File("config") + "/";
  ForceDirectories(folder);
  const String shared = folder + "tavren.log";
  std::ofstream(shared) << "the first run's lines\n";
  int ready[2], stop[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(stop), 0);
  const pid_t first = fork();
  if (first == 0) {
    // The first run, holding its log as the program does.
    const int file = open(shared.c_str(), O_WRONLY);
    char answer = flock(file, LOCK_EX) == 0 ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1 || read(stop[0], &answer, 1) != 1) _exit(1);
    _exit(0);
  }
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  ASSERT_EQ(held, 'y');
  String own;
  {
    TInitGlobal services(folder + "configure.ini", StartRunLog(folder));
    own = services.GetLogPath();
    LogCoreNote("the second run's line");
  }
  EXPECT_EQ(own, folder + "tavren-2.log");
  std::ifstream firstLog(shared);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(firstLog), {}), "the first run's lines\n");
  std::ifstream ownLog(own);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(ownLog), {}).find("the second run's line"), std::string::npos);
  EXPECT_EQ(write(stop[1], "x", 1), 1);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(status, 0);
  for (int end : {ready[0], ready[1], stop[0], stop[1]}) close(end);

  EXPECT_EQ(StartRunLog(folder), shared) << "the first run has ended";
}

// Settings kept on a share without locks or unnamed files (a home folder on NFS without a lock
// manager): each start keeps its log under the one name, the settings are saved, nothing else is
// left there, and the log says once that the folder keeps no locks.
TEST_F(StartUpTest, ASettingsFolderWithoutLocksKeepsOneLogAndTheSettings) {
  const String folder = dir.File("share") + "/";
  ForceDirectories(folder);
  TLocklessFolder lockless(dir.File("share"), kLocklessNoLocks);
  // As in the program, where the engine's notice is its module's own: until the services start,
  // nothing in the program's part is told.
  SetNoLocksNotice(nullptr);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    const String log = StartRunLog(folder);
    EXPECT_EQ(log, folder + "tavren.log");
    {
      TInitGlobal services(folder + "configure.ini", log);
      LogCoreNote("a line of start " + std::to_string(start));
    }
    EndRunLog();
    std::vector<String> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      names.push_back(entry.path().string().substr(folder.size()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{"configure.ini", "tavren.log", "temporaries"}));
    EXPECT_EQ(TIniFile(folder + "configure.ini").ReadString("Formats", "Format", ""), "0");
    if (start == 1) {
      std::ifstream in(log);
      const std::string text(std::istreambuf_iterator<char>(in), {});
      const String line = "The folder " + dir.File("share") + " keeps no file locks";
      const size_t told = text.find(line);
      EXPECT_NE(told, std::string::npos) << text;
      EXPECT_EQ(text.find("keeps no file locks", told + line.size()), std::string::npos) << "said once";
    }
  }
}

// A button whose handler fails the first time it is clicked.
struct TFailingHandler : TObject {
  int Clicks = 0;
  void Click(TObject*) {
    if (++Clicks == 1) throw Exception("Disk full");
  }
};

TEST_F(StartUpTest, AHandlersFailureIsShownWithTheLogAndTheProgramGoesOn) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const String before = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  const String folder = ConfigFolder();
  if (saved) setenv("XDG_CONFIG_HOME", before.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  CreateMainForm();
  TFormLog* log = nullptr;
  Application()->CreateForm(log);
  forms.push_back(log);
  TAppHost host(log);
  SetCoreHost(&host);
  std::vector<String> boxes;
  SetModalResponder([&](const ModalRequest& request) {
    boxes.push_back(request.caption + ": " + request.text);
    PostMessage(log->GetHandle(), WM_CLOSE, 0, 0);  // the user reads the log and closes it
    return IDOK;
  });
  {
    TInitGlobal services(folder + "configure.ini", StartRunLog(folder));
    Application()->SetOnException(MakeEvent<&TInitGlobal::HandleException>(&services));
    LogCoreError("Converting clip.avi");
    TForm* form = NewForm();
    auto* button = new TButton(form);
    button->SetParent(form);
    TFailingHandler handler;
    button->SetOnClick(MakeEvent<&TFailingHandler::Click>(&handler));
    form->Show();
    Settle();
    const TPoint at = button->ClientToScreen(TPoint(5, 5));
    ScriptClick({at.X, at.Y});
    Settle();
    EXPECT_EQ(boxes, std::vector<String>{"Error: Disk full"});
    EXPECT_FALSE(log->GetVisible());
    EXPECT_NE(log->GetLogLines()->GetText().find("Converting clip.avi"), String::npos) << "this run's log";
    clock.Advance(1000);
    ScriptClick({at.X, at.Y});
    Settle();
    EXPECT_EQ(handler.Clicks, 2) << "the program goes on";
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(FileExists(folder + "configure.ini")) << "written at the end, not before";
    Application()->SetOnException({});
  }
  EXPECT_TRUE(FileExists(folder + "configure.ini"));
  EXPECT_EQ(TIniFile(folder + "configure.ini").ReadString("Formats", "Format", ""), "0");
  SetModalResponder(nullptr);
  SetCoreHost(nullptr);
}

}  // namespace
