#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "FakeEngine.h"
#include "FakeHost.h"
#include "core/Convert.h"
#include "core/EngineModule.h"
#include "core/Exception.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/GlobalFun.h"
#include "core/TaskConf.h"
#include "core/VideoList.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/TemporaryFiles.h"
#include "tests/rtl/ScopedEnv.h"
#include "tests/rtl/ScratchDir.h"

namespace {

std::vector<String> ListFolder(const String& folder) {
  std::vector<String> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

// A start-up with the fake engine, the settings file and the log in a scratch folder.
class InitGlobalTest : public testing::Test {
 protected:
  void SetUp() override { FormatList = kOfferedFormats; }
  void TearDown() override { FormatList.clear(); }
  std::string Config() const { return Dir.File("configure.ini"); }
  void ExpectTheStartEndsWithTheConvertLibrarysMessage() {
    try {
      TInitGlobal init(Config());
      ADD_FAILURE() << "no exception";
    } catch (const FinalException& e) {
      EXPECT_EQ(e.Message(), "Failed to initialize convert library!");
    }
    EXPECT_EQ(GlobalFormats, nullptr);
  }

  ScratchDir Dir;
  TFakeEngineScope Fake;
  TFakeHost Host;

 private:
  ScopedEnv FTmp{"TMPDIR", Dir.Folder()};
};

}  // namespace

TEST_F(InitGlobalTest, StartsTheLogAndCodecsThenTheServices) {
  {
    TInitGlobal init(Config());
    const String log = init.GetLogPath();
    EXPECT_EQ(ExtractFilePath(log), Dir.Folder());
    EXPECT_TRUE(FileExists(log));
    EXPECT_EQ(Fake->Calls, (std::vector<std::string>{"LogSetFileByName(" + log + ")", "LogSetLevel(2)",
                                                      "CodecMgrInit(" + ExecutableFolder() + "Codec)"}));
    ASSERT_NE(GlobalFormats, nullptr);
    ASSERT_NE(GlobalVideoList, nullptr);
    ASSERT_NE(GlobalMediaInfo, nullptr);
    ASSERT_NE(GlobalMediaPlayer, nullptr);
    ASSERT_NE(GlobalMediaConverter, nullptr);
    EXPECT_EQ(GlobalFormats->GetCount(), 4);
    Fake->Calls.clear();
    Fake->Codes["MediaPlayer_Stop"] = 4;  // one service failing at the end keeps no other alive
  }
  EXPECT_EQ(Fake->Calls, (std::vector<std::string>{"MediaInfo_Close()", "MediaPlayer_Stop()",
                                                    "LogWrite(Stopping the preview failed: Playback occured "
                                                    "exception\r\nCannot find/open decoder)",
                                                    "MediaConv_Cancel()"}));
  EXPECT_EQ(GlobalFormats, nullptr);
  EXPECT_EQ(GlobalMediaConverter, nullptr);
  EXPECT_TRUE(FileExists(Config()));  // the catalogue and the task list wrote their state
}

// The profile and the folders go into configure.ini together, in one new file put in the old
// one's place, and once: what changes after (the services still up while the program ends) is not
// written over them, and nothing is left beside the file. An input folder whose name holds a line
// break fits on no line of the file: it is not kept (the file holds an empty one, no folder
// chosen), and the log says so, while the rest is written.
TEST_F(InitGlobalTest, TheSettingsAreWrittenTogetherOnce) {
  Dir.Write("configure.ini", "; the user's own line\n");
  const String out = IncludeTrailingPathDelimiter(Dir.File("out"));
  const String odd = IncludeTrailingPathDelimiter(Dir.File("line\nbreak"));
  ForceDirectories(out);
  ForceDirectories(odd);
  {
    TInitGlobal init(Config());
    TFormatSelection mp3 = GlobalFormats->GetSelection();
    mp3.Format = 3;
    GlobalFormats->SetSelection(mp3);
    GlobalVideoList->SetOutDir(out);
    GlobalVideoList->SetInDir(odd);
    Fake->Calls.clear();
    init.SaveSettings();
    EXPECT_EQ(Fake->CallsOf("LogNote"),
              std::vector<std::string>{"LogNote(Settings: InitDir=" + ShownSetting(odd) +
                                       " holds a line break and cannot be kept in " + Config() +
                                       "; the folder stored there stays)"});
    mp3.Format = 1;
    GlobalFormats->SetSelection(mp3);
    GlobalVideoList->SetOutDir(Dir.Folder());
    init.SaveSettings();
  }
  TIniFile ini(Config());
  EXPECT_EQ(ini.ReadString("Formats", "Format", ""), "3");
  EXPECT_EQ(ini.ReadString("Files", "OutDir", ""), out);
  EXPECT_EQ(ini.ReadString("Files", "InitDir", "none"), "") << "no folder chosen: the file stays whole";
  EXPECT_EQ(SettingsDamage(Config()), "");
  EXPECT_NE(Dir.Read("configure.ini").find("; the user's own line"), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(Dir.Path()))
    EXPECT_NE(entry.path().filename().string().rfind(".configure.ini", 0), 0u) << entry.path();
}

// Settings that cannot be written (the disk full; here the file size limit, which fails the write
// as a full disk does) and a log that cannot be written are each said once, in an error box with
// the reason; nothing is said while all is well. The file that was there stays as it was.
TEST_F(InitGlobalTest, SettingsOrALogThatCannotBeWrittenAreSaidOnceWithTheReason) {
  const String stored = "[Formats]\nFormat=1\n";
  Dir.Write("configure.ini", stored);
  {
    TInitGlobal init(Config());
    init.SayWriteTrouble();
    EXPECT_TRUE(Host.Boxes.empty());
    TFormatSelection mp3 = GlobalFormats->GetSelection();
    mp3.Format = 3;
    GlobalFormats->SetSelection(mp3);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit none{0, limit.rlim_max};
    const auto signal = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &none);
    init.SaveSettings();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, signal);
    Fake->LogTrouble = "The log run.log cannot be written (No space left on device): what the program does is missing "
                       "from it.";
    init.SayWriteTrouble();
    init.SayWriteTrouble();
    EXPECT_EQ(Host.Boxes, (std::vector<std::string>{
                              "Error!: " + Fake->LogTrouble,
                              "Error!: The settings are not saved, and changes made now are lost. Unable to write to " +
                                  Config() + ". File too large"}));
    EXPECT_EQ(Dir.Read("configure.ini"), stored);
  }

  // Settings the start says cannot be kept (their folder is a file) are not said again at the end.
  Host.Boxes.clear();
  Fake->LogTrouble.clear();
  Dir.Write("folder", "");
  TInitGlobal elsewhere(Dir.File("folder") + "/configure.ini");
  elsewhere.SaveSettings();
  elsewhere.SayWriteTrouble();
  EXPECT_TRUE(Host.Boxes.empty());
}

// The start removes what a run killed on the way left, as its record names it, off the start's
// path; a person's own files of the temporaries' form in the output folder stay, and so does
// what a copy still running holds. The run keeps a record of its own until it ends.
TEST_F(InitGlobalTest, TheStartRemovesWhatAKilledRunLeftAndNothingElse) {
  const String out = Dir.File("out"), records = Dir.File("temporaries");
  ForceDirectories(out);
  Dir.Write("configure.ini", "[Files]\nOutDir=" + out + "/\n");
  Dir.Write("out/.tavren-abc123", "the person's own");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const auto copy = [&](bool finish) {
    const pid_t child = fork();
    if (child != 0) return child;
    StartTemporaryRecord(records);
    String path;
    if (CreateTemporaryFile(out, ".tavren-", 0600, path) < 0) _exit(1);
    if (finish) _exit(0);  // killed before it could rename its file
    [[maybe_unused]] const ssize_t told = write(ready[1], "r", 1);
    pause();
    _exit(0);
  };
  const pid_t killed = copy(true);
  waitpid(killed, nullptr, 0);
  const pid_t running = copy(false);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(ListFolder(out).size(), 3u);
  { TInitGlobal init(Config()); }  // its end waits for the sweep
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  const std::vector<std::string> notes = Fake->CallsOf("LogNote(removed the abandoned temporary file");
  ASSERT_EQ(notes.size(), 1u);
  std::vector<String> left = ListFolder(out);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_NE(std::find(left.begin(), left.end(), ".tavren-abc123"), left.end());
  EXPECT_EQ(notes[0].find(out + "/.tavren-abc123"), std::string::npos);
  EXPECT_EQ(Dir.Read("out/.tavren-abc123"), "the person's own");
  EXPECT_EQ(ListFolder(records).size(), 1u) << "the ended run's record went with it; the running copy's stays";
}

// An earlier version kept the folders its jobs wrote into in "output-folders" beside the settings
// and removed its leftovers there at its next start. The first start after an upgrade does that
// once by the earlier rule (regular files ".tavren-" and six letters or digits nobody holds) and
// removes the record; a person's files of other forms, a link and a file held stay.
TEST_F(InitGlobalTest, TheFirstStartAfterAnUpgradeRemovesWhatTheEarlierVersionLeft) {
  const String out = Dir.File("out"), stick = Dir.File("stick");
  ForceDirectories(out);
  ForceDirectories(stick);
  Dir.Write("out/.tavren-Ab12Cd", "a job killed under the earlier version");
  Dir.Write("stick/.tavren-xyz789", "another");
  const std::vector<String> stays = {".tavren-held12", ".tavren-link12", ".tavren-notes", ".tavren-Ab12Cd.wmv",
                                     "tavren-abc123"};
  for (const String& name : stays)
    if (name != ".tavren-link12") Dir.Write("out/" + name, "stays");
  ASSERT_EQ(symlink(Dir.File("out/tavren-abc123").c_str(), Dir.File("out/.tavren-link12").c_str()), 0);
  const int held = open(Dir.File("out/.tavren-held12").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);  // a job of a copy still running
  Dir.Write("output-folders", out + "\n" + stick + "\nrelative/folder\n\n");
  { TInitGlobal init(Config()); }  // its end waits for the sweep
  close(held);
  EXPECT_EQ(Fake->CallsOf("LogNote(removed the abandoned temporary file").size(), 2u);
  std::vector<String> left = ListFolder(out);
  std::sort(left.begin(), left.end());
  std::vector<String> expected = stays;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(ListFolder(stick), std::vector<String>{});
  EXPECT_FALSE(FileExists(Dir.File("output-folders"))) << "read once";
}

// The log or the codec manager raising ends the start with the program's message.
TEST_F(InitGlobalTest, AFailingLogOrCodecStartEndsTheStart) {
  for (const char* name : {"LogSetFileByName", "LogSetLevel", "CodecMgrInit"}) {
    SCOPED_TRACE(name);
    Fake->Actions.clear();
    Fake->Actions[name] = [] { throw std::runtime_error("no library"); };
    ExpectTheStartEndsWithTheConvertLibrarysMessage();
  }
}

// What the codec manager answers is not looked at: it says in the log what it misses, and a job
// that needs it fails with the engine's own message.
TEST_F(InitGlobalTest, ACodecManagerFailureCodeDoesNotEndTheStart) {
  Fake->Codes["CodecMgrInit"] = 5;
  TInitGlobal init(Config());
  EXPECT_NE(GlobalMediaConverter, nullptr);
  EXPECT_TRUE(Fake->CallsOf("LogWrite").empty());
}

// An engine module that is missing or no library at all (a broken installation) answers a failure
// for every entry point and cannot start its codec manager: the start ends with the program's
// message instead of a crash.
TEST_F(InitGlobalTest, AnEngineModuleThatCannotBeLoadedEndsTheStart) {
  Dir.Write("damaged.so", "not a library");
  for (const char* name : {"missing.so", "damaged.so"}) {
    SCOPED_TRACE(name);
    EngineModuleLoad(Dir.File(name));
    SetEngine(EngineModuleApi());
    ExpectTheStartEndsWithTheConvertLibrarysMessage();
    EXPECT_EQ(Engine().MediaInfo.OpenFile("clip.mp4"), erEncoderFailed);
    EngineModuleEnd();
  }
}

// A catalogue that offers no format has none to take the defaults of: the list's error ends the
// start, and no service is left behind.
TEST_F(InitGlobalTest, ACatalogueThatOffersNothingEndsTheStartWithTheListsError) {
  FormatList = "nothing of ours";
  EXPECT_THROW(TInitGlobal init(Config()), EListError);
  EXPECT_EQ(GlobalFormats, nullptr);
  EXPECT_EQ(GlobalVideoList, nullptr);
}

TEST_F(InitGlobalTest, HandlerShowsTheErrorAndTheLogThenReopensIt) {
  TInitGlobal init(Config());
  const String log = init.GetLogPath();
  std::ofstream(log) << "line one\nline two\n";
  const struct {
    const char* name;
    std::unique_ptr<Exception> error;
    const char* message;
  } cases[] = {{"plain", std::make_unique<EConvertError>("bad number"), "bad number"},
               {"empty message", std::make_unique<Exception>(""), ""},
               {"external", std::make_unique<EExternalException>("access violation"), "Unknown external exception!"},
               {"none", nullptr, "Unknow exception"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Host.Boxes.clear();
    Host.Logs.clear();
    Fake->Calls.clear();
    init.HandleException(nullptr, c.error.get());
    EXPECT_EQ(Host.Boxes, (std::vector<std::string>{std::string("Error!: ") + c.message}));
    EXPECT_EQ(Host.Logs, (std::vector<std::string>{"line one\r\nline two\r\n"}));
    EXPECT_EQ(Fake->Calls, (std::vector<std::string>{"LogClose()", "LogSetFileByName(" + log + ")"}));
  }
}

TEST_F(InitGlobalTest, HandlerReopensTheLogWhenItCannotBeRead) {
  TInitGlobal init(Config());
  const String log = init.GetLogPath();
  DeleteFile(log);
  Fake->Calls.clear();
  Exception error("lost");
  init.HandleException(nullptr, &error);
  EXPECT_EQ(Host.Logs, (std::vector<std::string>{""}));
  EXPECT_EQ(Fake->Calls.back(), "LogSetFileByName(" + log + ")");

  // The log window itself failing still ends with the log open, and the failure in it.
  Host.DuringLog = [] { throw EOutOfResources("no window"); };
  Fake->Calls.clear();
  init.HandleException(nullptr, &error);
  EXPECT_EQ(Fake->Calls, (std::vector<std::string>{"LogClose()", "LogSetFileByName(" + log + ")",
                                                    "LogWrite(Showing an exception failed: no window)"}));
}

TEST_F(InitGlobalTest, ExceptionsWhileTheHandlerShowsAreOnlyLogged) {
  TInitGlobal init(Config());
  Exception inner("timer fired");
  Host.DuringBox = [&] { init.HandleException(nullptr, &inner); };
  Host.DuringLog = [&] { init.HandleException(nullptr, &inner); };
  Fake->Calls.clear();
  Exception outer("first");
  init.HandleException(nullptr, &outer);
  EXPECT_EQ(Host.Boxes, (std::vector<std::string>{"Error!: first"}));
  EXPECT_EQ(Host.Logs.size(), 1u);
  EXPECT_EQ(Fake->Calls, (std::vector<std::string>{
                             "LogClose()", "LogSetFileByName(" + init.GetLogPath() + ")",
                             "LogWrite(Exception while another was shown: timer fired)",
                             "LogWrite(Exception while another was shown: timer fired)"}));
  // Once it is done, the next exception is handled in full again.
  Host.DuringBox = nullptr;
  Host.DuringLog = nullptr;
  init.HandleException(nullptr, &inner);
  EXPECT_EQ(Host.Boxes.size(), 2u);
}
