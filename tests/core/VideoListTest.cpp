#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "AsNobody.h"
#include "FakeEngine.h"
#include "NotifyCounter.h"
#include "core/Exception.h"
#include "core/Formats.h"
#include "core/GlobalFun.h"
#include "core/TaskConf.h"
#include "core/VideoList.h"
#include "rtl/IniFiles.h"
#include "tests/rtl/ScratchDir.h"

TEST(VideoList, DestinationNames) {
  const struct {
    const char* path;
    const char* outName;
  } cases[] = {{"/v/clip.avi", "clip_avi"},     {"/v/a.b.mp4", "a.b_mp4"},           {"/v/clip", "clip_"},
               {"/v.d/clip", "clip_"},          {"/v/.hidden", "_hidden"},           {"/v/back\\slash.mp4", "back\\slash_mp4"},
               {"D:\\video\\clip.mpeg", "D:\\video\\clip_mpeg"}, {"/v/-a*?:|<> \n.wav", "-a*?:|<> \n_wav"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DestinationName(c.path), c.outName);
  }
}

TEST(VideoList, AddFileProbesAndFillsTheTask) {
  ScratchDir dir;
  TFakeEngineScope fake;
  fake->Duration = 20000000;
  fake->Streams = {{2, 0, 0}, {1, 320, 240}, {3, 9, 9}, {1, 720, 480, {8, 9}}};
  TVideoList list(dir.File("configure.ini"));
  TNotifyCounter counter;
  list.Attach(&counter);
  TMediaInfo info;
  list.AddFile(&info, "/video/clip.mpeg");
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(counter.Count, 2);
  EXPECT_EQ(list.GetInDir(), "/video/");
  TVideoInfo* v = list.GetInfo(0);
  EXPECT_TRUE(v->HasVideo);
  EXPECT_TRUE(v->HasAudio);
  EXPECT_EQ(v->Width, 720);  // a later video stream wins
  EXPECT_EQ(v->Height, 480);
  EXPECT_EQ(v->Task->PixelAspect, TSize(8, 9));  // a 4:3 DVD's
  EXPECT_EQ(v->Task->OutName, "clip_mpeg");
  EXPECT_EQ(v->Task->Crop, Rect(0, 0, 720, 480));
  EXPECT_EQ(v->Duration, 20000000);
  EXPECT_EQ(v->Task->StartTime, 0);
  EXPECT_EQ(v->Task->EndTime, 20000000);
  EXPECT_EQ(v->Task->SourceLength, 20000000);
  EXPECT_EQ(v->Task->Volume, 100);
  EXPECT_EQ(fake->CallsOf("MediaInfo_"),
            (std::vector<std::string>{"MediaInfo_OpenFile(/video/clip.mpeg)", "MediaInfo_GetDur()",
                                      "MediaInfo_GetStreamCount()", "MediaInfo_GetInfo(0)", "MediaInfo_GetType(0)",
                                      "MediaInfo_GetInfo(1)", "MediaInfo_GetType(1)", "MediaInfo_GetInfo(2)",
                                      "MediaInfo_GetType(2)", "MediaInfo_GetInfo(3)", "MediaInfo_GetType(3)"}));

  // Sound only, and the same file twice.
  fake->Streams = {{2, 0, 0}};
  list.AddFile(&info, "/music/song.mp3");
  list.AddFile(&info, "/music/song.mp3");
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_FALSE(list.GetInfo(1)->HasVideo);
  EXPECT_TRUE(list.GetInfo(1)->HasAudio);
  EXPECT_EQ(list.GetInfo(1)->Width, 0);
  EXPECT_EQ(list.GetInfo(1)->Height, 0);
  EXPECT_EQ(list.GetInfo(1)->Task->Crop, Rect(0, 0, 0, 0));
  EXPECT_EQ(list.GetPath(2), "/music/song.mp3");
}

TEST(VideoList, AFailedProbeChangesOnlyTheInputFolder) {
  ScratchDir dir;
  TFakeEngineScope fake;
  TVideoList list(dir.File("configure.ini"));
  TNotifyCounter counter;
  list.Attach(&counter);
  fake->Codes["MediaInfo_GetStreamCount"] = 4;
  TMediaInfo info;
  try {
    list.AddFile(&info, "/broken/file.avi");
    FAIL() << "no exception";
  } catch (const EMediaException& e) {
    EXPECT_EQ(e.Message(), "Cannot find/open decoder");
  }
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(counter.Count, 1);  // only the attach
  EXPECT_EQ(list.GetInDir(), "/broken/");
}

namespace {
// Writes down what an observer of the list sees when it is told: the paths in the list then.
class TListWatcher : public TNotifyCounter {
 public:
  explicit TListWatcher(const TVideoList& List) : FList(List) {}
  std::vector<std::string> Seen;
  void Update() override {
    std::string paths;
    for (Integer i = 0; i < FList.GetCount(); ++i) paths += (i ? "," : "") + FList.GetPath(i);
    Seen.push_back(paths);
  }

 private:
  const TVideoList& FList;
};
}  // namespace

// The file list rebuilds its rows when told: each change is made before anyone is told of it.
TEST(VideoList, ObserversAreToldAfterTheChange) {
  ScratchDir dir;
  TFakeEngineScope fake;
  TVideoList list(dir.File("configure.ini"));
  TListWatcher watcher(list);
  list.Attach(&watcher);
  TMediaInfo info;
  list.AddFile(&info, "/v/a.avi");
  list.AddFile(&info, "/v/b.avi");
  list.AddFile(&info, "/v/c.avi");
  list.Delete(1);
  list.Clear();
  EXPECT_EQ(watcher.Seen, (std::vector<std::string>{"", "/v/a.avi", "/v/a.avi,/v/b.avi", "/v/a.avi,/v/b.avi,/v/c.avi",
                                                    "/v/a.avi,/v/c.avi", ""}));
}

TEST(VideoList, IndexesDeleteAndClear) {
  ScratchDir dir;
  TFakeEngineScope fake;
  TVideoList list(dir.File("configure.ini"));
  TNotifyCounter counter;
  list.Attach(&counter);
  TMediaInfo info;
  list.AddFile(&info, "/v/a.avi");
  list.AddFile(&info, "/v/b.avi");
  for (Integer bad : {-1, 2}) {
    try {
      list.Delete(bad);
      FAIL() << "no exception for " << bad;
    } catch (const EInvalideIndex& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
  EXPECT_THROW(list.GetPath(2), EInvalideIndex);
  EXPECT_THROW(list.GetInfo(-1), EInvalideIndex);
  list.Delete(0);
  EXPECT_EQ(list.GetPath(0), "/v/b.avi");
  list.Clear();
  list.Clear();  // an empty list still notifies
  EXPECT_EQ(counter.Count, 1 + 2 + 1 + 2);
}

TEST(VideoList, FoldersComeFromAndGoToTheSettingsFile) {
  ScratchDir dir;
  TFakeEngineScope fake;
  const std::string ini = dir.File("configure.ini");
  const std::string personal = PersonalFolder().empty() ? "/" : PersonalFolder();
  {
    TVideoList list(ini);  // no file yet: the documents folder
    EXPECT_EQ(list.GetInDir(), personal);
    EXPECT_EQ(list.GetOutDir(), personal);
    TNotifyCounter counter;
    list.Attach(&counter);
    list.SetOutDir(dir.Folder() + "out");
    EXPECT_EQ(list.GetOutDir(), dir.Folder() + "out/");
    list.SetOutDir("");
    EXPECT_EQ(list.GetOutDir(), "") << "no folder, not the root";
    list.SetOutDir(dir.Folder());
    EXPECT_EQ(list.GetOutDir(), dir.Folder());
    EXPECT_EQ(counter.Count, 1);  // SetOutDir notifies nobody
    list.SetInDir(dir.Folder());
  }
  {
    TVideoList list(ini);
    EXPECT_EQ(list.GetInDir(), dir.Folder());
    EXPECT_EQ(list.GetOutDir(), dir.Folder());
  }
  // A stored input or output folder that no longer exists gives the documents folder.
  TIniFile(ini).WriteString("Files", "InitDir", dir.Folder() + "gone");
  TIniFile(ini).WriteString("Files", "OutDir", dir.Folder() + "gone");
  {
    TVideoList list(ini);
    EXPECT_EQ(list.GetInDir(), personal);
    EXPECT_EQ(list.GetOutDir(), personal);
  }
  EXPECT_EQ(TIniFile(ini).ReadString("Files", "OutDir", ""), personal);
  TIniFile(ini).WriteString("Files", "OutDir", "no such folder");
  {
    TVideoList list(ini);
    EXPECT_EQ(list.GetOutDir(), personal);
    // The open dialog starts next time where the last file came from, even one that could not
    // be probed.
    fake->Codes["MediaInfo_OpenFile"] = 1;
    TMediaInfo info;
    EXPECT_THROW(list.AddFile(&info, dir.File("clip.avi")), EMediaException);
  }
  TVideoList list(ini);
  EXPECT_EQ(list.GetInDir(), dir.Folder());
  // A stored folder that exists is taken as it is written.
  TIniFile(ini).WriteString("Files", "InitDir", dir.Path());
  EXPECT_EQ(TVideoList(ini).GetInDir(), dir.Path());
}

// Settings that cannot be kept (configure.ini is a folder, the settings folder is a file) leave
// the services on their defaults instead of ending the start, and say why.
TEST(VideoList, SettingsThatCannotBeKeptStartFromDefaults) {
  ScratchDir dir;
  TFakeEngineScope fake;
  const std::string personal = PersonalFolder().empty() ? "/" : PersonalFolder();
  const TFormatSelection defaults = TFormats(kOfferedFormats, dir.File("fresh.ini")).GetSelection();
  ASSERT_EQ(mkdir(dir.File("folder.ini").c_str(), 0700), 0);
  dir.Write("file", "not a folder");
  struct Case {
    std::string ini;
    std::string trouble;
  };
  const Case kCases[] = {
      {dir.File("folder.ini"), "it is a folder"},
      {dir.File("file") + "/configure.ini", "its folder " + dir.File("file") + " is not a folder"},
      {dir.File("gone") + "/configure.ini", "its folder " + dir.File("gone") + " is missing"},
      {dir.File("fresh.ini"), ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.ini);
    EXPECT_EQ(SettingsTrouble(c.ini), c.trouble);
    TVideoList list(c.ini);
    EXPECT_EQ(list.GetInDir(), personal);
    EXPECT_EQ(list.GetOutDir(), personal);
    TFormats formats(kOfferedFormats, c.ini);
    EXPECT_EQ(formats.GetSelection().Format, defaults.Format);
    EXPECT_EQ(formats.GetSelection().VCodec, defaults.VCodec);
  }
}

// A settings folder the user may not write into: the box says what the program goes on with, the
// values stored there when there are some, else the defaults.
TEST(VideoList, SettingsInAFolderThatCannotBeWrittenSayWhatIsInUse) {
  ScratchDir dir;
  chmod(dir.Path().c_str(), 0755);
  ASSERT_EQ(mkdir(dir.File("kept").c_str(), 0755), 0);
  dir.Write("kept/configure.ini", "[Formats]\nFormat=1\n");
  // The user's own file, in a folder of the user's own that the user made read-only.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(dir.File("kept/configure.ini").c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(dir.File("kept").c_str(), 65534, 65534), 0);
  }
  chmod(dir.File("kept").c_str(), 0555);
  ASSERT_EQ(mkdir(dir.File("none").c_str(), 0555), 0);
  const String text = AsNobody([&] {
    return SettingsNotice(dir.File("kept/configure.ini")) + "|" + SettingsNotice(dir.File("none/configure.ini"));
  });
  EXPECT_EQ(text, "The settings cannot be kept in " + dir.File("kept/configure.ini") + " (its folder " +
                      dir.File("kept") + ": Permission denied). The program uses the settings stored there; " +
                      "changes made now are not kept.|The settings cannot be kept in " +
                      dir.File("none/configure.ini") + " (its folder " + dir.File("none") +
                      ": Permission denied). The program starts with its defaults.");
}

TEST(VideoList, ADamagedSettingsFileIsReadAsFarAsValidAndWrittenClean) {
  ScratchDir dir;
  const String ini = dir.File("configure.ini");
  String junk;
  for (int i = 0; i < 600; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
  // A file cut off in the middle of a write: the folders, then junk where the formats were.
  dir.Write("configure.ini", "[Files]\nInitDir=" + dir.Folder() + "\nOutDir=" + dir.Folder() + "\n\n[Formats]\nForm" + junk);
  {
    TVideoList list(ini);
    EXPECT_EQ(list.GetOutDir(), dir.Folder());
    EXPECT_EQ(list.GetInDir(), dir.Folder());
  }
  // Nothing changed, and still the file is written again, without the junk.
  EXPECT_EQ(dir.Read("configure.ini"),
            "[Files]\nInitDir=" + dir.Folder() + "\nOutDir=" + dir.Folder() + "\n\n[Formats]\n");
  EXPECT_EQ(TIniFile(ini).ReadString("Files", "OutDir", ""), dir.Folder());
}

// A stored folder that is not there is named in the log, as the catalogue names each value it
// drops. A key the file lacks is a folder not chosen yet: a file a person writes may hold one
// folder alone, and it says nothing, as a first start and the program's own file say nothing.
TEST(VideoList, OnlyFoldersThatAreNotThereAreNamedInTheLog) {
  ScratchDir dir;
  const String ini = dir.File("configure.ini");
  const String gone = dir.File("gone");
  const String folders = "[Files]\nInitDir=" + dir.Folder() + "\nOutDir=" + dir.Folder() + "\n";
  const struct {
    const char* Name;
    bool Written;
    String Contents;
    std::vector<std::string> Notes;
  } cases[] = {
      {"an output folder that is not there", true, "[Files]\nInitDir=" + dir.Folder() + "\nOutDir=" + gone + "\n",
       {"LogNote(Settings: OutDir=" + ShownSetting(gone) + " is not an existing folder; the default is used instead)"}},
      {"the output folder alone", true, "[Files]\nOutDir=" + dir.Folder() + "\n", {}},
      {"the formats alone", true, "[Formats]\nFormat=1\n", {}},
      {"the program's own file", true, folders + "\n[Formats]\nFormat=1\n", {}},
      {"no output folder chosen", true, "[Files]\nInitDir=" + dir.Folder() + "\nOutDir=\n", {}},
      {"a first start", false, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    unlink(ini.c_str());
    if (c.Written) dir.Write("configure.ini", c.Contents);
    TFakeEngineScope engine;
    {
      TVideoList list(ini);
      EXPECT_FALSE(list.GetInDir().empty());
    }
    EXPECT_EQ(engine->CallsOf("LogNote"), c.Notes);
  }
}
