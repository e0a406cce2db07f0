// The main window's commands over the real catalogue and engine: the profile list and the choice
// of a profile kept across a restart, adding files (one that cannot be opened is named and
// skipped), also through the open dialog by typed names, and opening the manual.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "FakeEngine.h"
#include "RecordingHost.h"
#include "VclTestSupport.h"
#include "MediaFixture.h"
#include "app/MainCommands.h"
#include "app/MediaFiles.h"
#include "user/ShellFileInfo.h"
#include "user/ShellIcons.h"
#include "app/Progress.h"
#include "app/VideoEdit.h"
#include "core/Formats.h"
#include "app/ConverterSetup.h"
#include "core/GlobalFun.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "tests/rtl/ScratchDir.h"
#include "backend/ScriptedInput.h"
#include "user/ModalResponder.h"
#include "user/VirtualKeys.h"
#include "vcl/StdCtrls.h"

namespace {

class MainCommandsTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    SetCoreHost(&host);
    CreateMainForm();
  }
  void TearDown() override {
    SetModalResponder(nullptr);
    VclTest::TearDown();
    SetCoreHost(nullptr);
  }
  static const ScratchDir& Media() {
    static ScratchDir media;
    static bool made = [] {
      Make(media.File("a.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
      Make(media.File("tone.wav"), "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -c:a pcm_s16le");
      media.Write("broken.avi", "RIFF but nothing a decoder could take");
      return true;
    }();
    (void)made;
    return media;
  }

  ScratchDir dir;
  TRecordingHost host;
  TMediaInfo probe;
};

TEST_F(MainCommandsTest, ProfilesAreListedAndTheChoiceOutlivesTheProgram) {
  const String config = dir.File("configure.ini");
  {
    TFormats formats(kOfferedFormats, config);
    TStringList lines;
    FillProfileLines(formats, &lines);
    ASSERT_EQ(lines.GetCount(), formats.GetCount());
    Integer wmv = lines.IndexOf("WMV (*.wmv)");
    Integer mp3 = lines.IndexOf("MP3 (*.mp3)");
    ASSERT_GE(wmv, 0);
    ASSERT_GE(mp3, 0);

    ChooseProfile(formats, wmv);
    TFormatSelection chosen = formats.GetSelection();
    chosen.ABitrate = chosen.ABitrate + 1;  // the user's own sound bit rate
    formats.SetSelection(chosen);
    const TFormatSelection before = formats.GetSelection();
    ChooseProfile(formats, -1);
    ChooseProfile(formats, formats.GetCount());
    EXPECT_EQ(formats.GetSelection(), before) << "no profile picked: nothing changes";

    ChooseProfile(formats, mp3);
    TFormatSelection defaults = formats.GetSelection();
    EXPECT_EQ(defaults.Format, mp3);
    formats.ApplyDefaults();
    EXPECT_EQ(formats.GetSelection(), defaults) << "a new profile takes its defaults";
  }
  TFormats again(kOfferedFormats, config);
  TStringList lines;
  FillProfileLines(again, &lines);
  EXPECT_EQ(lines.GetStrings(again.GetSelection().Format), "MP3 (*.mp3)");
}

TEST_F(MainCommandsTest, AProfileThatCannotBeMadeHereSaysWhy) {
  TFakeEngineScope engine;
  // One picture codec of the WMV profile missing leaves it the others.
  engine->MissingCodecs = {{19, "the Windows Media Video 8 encoder (wmv2) is missing"},
                           {86017, "the MP3 encoder (libmp3lame) is missing"}};
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  TStringList lines;
  FillProfileLines(formats, &lines);
  EXPECT_GE(lines.IndexOf("WMV (*.wmv)"), 0) << lines.GetText();
  EXPECT_GE(lines.IndexOf("MP3 (*.mp3) - cannot be made here: the MP3 encoder (libmp3lame) is missing"), 0)
      << lines.GetText();
}

TEST_F(MainCommandsTest, AFileThatCannotBeOpenedIsNamedAndSkipped) {
  TVideoList list(dir.File("configure.ini"));
  TStringList files;
  for (const char* name : {"a.mp4", "tone.wav", "broken.avi", "a.mp4", "gone.avi", "tone.wav"})
    files.Add(Media().File(name));
  dir.Write("empty.mp4", "");
  mkfifo(dir.File("pipe.avi").c_str(), 0600);
  files.Add(dir.File("empty.mp4"));
  files.Add(dir.File("pipe.avi"));
  files.Add("/dev/zero");
  AddFiles(list, probe, &files);
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetPath(3), Media().File("tone.wav"));
  // Each box names the file, in the same words whatever the engine's reason.
  const auto box = [](const char* name) {
    return "Failed to create decoder, file " + String(name) + " cannot be imported.";
  };
  EXPECT_EQ(host.Boxes, (std::vector<String>{box("broken.avi"), box("gone.avi"), box("empty.mp4"), box("pipe.avi"),
                                             box("zero")}));

  TPlayContext context;
  FillPlayContext(list, 0, context);
  EXPECT_EQ(context.Path, Media().File("a.mp4"));
  EXPECT_TRUE(context.HasVideo);
  EXPECT_EQ(context.Width, 320);
  EXPECT_EQ(context.Height, 240);
  EXPECT_EQ(context.Duration, list.GetInfo(0)->Duration);
  EXPECT_EQ(context.Task, list.GetInfo(0)->Task);
}

TEST_F(MainCommandsTest, DeleteNeedsASelectionAndConvertAFile) {
  TVideoList list(dir.File("configure.ini"));
  TFormProgress* window = nullptr;
  Application()->CreateForm(window);
  forms.push_back(window);
  EXPECT_FALSE(QueueConversion(list, *window)) << "an empty list converts nothing";
  EXPECT_EQ(window->GetRun()->GetCount(), 0);

  TStringList files;
  files.Add(Media().File("a.mp4"));
  files.Add(Media().File("tone.wav"));
  AddFiles(list, probe, &files);
  list.SetOutDir(dir.Path());
  ASSERT_TRUE(QueueConversion(list, *window));
  EXPECT_EQ(window->GetRun()->GetCount(), 2);
  EXPECT_EQ(window->GetRun()->GetOutDir(), dir.Folder());

  DeleteSelectedFile(list, -1);
  EXPECT_EQ(host.Boxes, std::vector<String>{"Please select a item"});
  EXPECT_EQ(list.GetCount(), 2);
  DeleteSelectedFile(list, 0);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetPath(0), Media().File("tone.wav"));
}

TEST_F(MainCommandsTest, ConvertRefusesAnOutputFolderItCannotUseAndMakesAMissingOne) {
  TVideoList list(dir.File("configure.ini"));
  TFormProgress* window = nullptr;
  Application()->CreateForm(window);
  forms.push_back(window);
  TStringList files;
  files.Add(Media().File("tone.wav"));
  AddFiles(list, probe, &files);

  list.SetOutDir("");  // the Output field emptied
  EXPECT_FALSE(QueueConversion(list, *window));
  list.SetOutDir("out");
  EXPECT_FALSE(QueueConversion(list, *window));
  EXPECT_EQ(host.Boxes, (std::vector<String>{"Please select an output folder!",
                                             "Output folder 'out/' is not a full path, please select a folder!"}));
  EXPECT_EQ(window->GetRun()->GetCount(), 0) << "nothing is queued";

  list.SetOutDir(dir.File("new/out"));
  ASSERT_TRUE(QueueConversion(list, *window));
  EXPECT_TRUE(DirectoryExists(dir.File("new/out"))) << "a missing folder is made with its parents";
  EXPECT_EQ(window->GetRun()->GetCount(), 1);
  EXPECT_EQ(host.Boxes.size(), 2u);
}

TEST_F(MainCommandsTest, FilesAreChosenInTheOpenDialogByTypedNames) {
  TVideoList list(dir.File("configure.ini"));
  list.SetInDir(Media().Folder());
  ModalRequest seen;
  SetModalResponder([&](const ModalRequest& request) {
    seen = request;
    TWinControl* dialog = FindControl(request.window);
    auto* name = dialog ? dynamic_cast<TEdit*>(dialog->FindComponent("FileNameEdit")) : nullptr;
    if (!name) return IDCANCEL;
    name->SetText("\"a.mp4\" \"tone.wav\"");
    return IDOK;
  });
  AddVideoFiles(list, probe, "Tavren Video to WMV Converter");
  EXPECT_EQ(seen.caption, "Tavren Video to WMV Converter");
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetPath(0), Media().File("a.mp4"));
  EXPECT_EQ(list.GetPath(1), Media().File("tone.wav"));
  EXPECT_FALSE(list.GetInfo(1)->HasVideo);

  SetModalResponder([](const ModalRequest&) { return IDCANCEL; });
  AddVideoFiles(list, probe, "Tavren Video to WMV Converter");
  EXPECT_EQ(list.GetCount(), 2) << "cancelled: nothing added";
}

// In the open dialog's list, the first letters of a name typed select that file, as in any list.
TEST_F(MainCommandsTest, TypingANamesFirstLettersInTheOpenDialogSelectsIt) {
  TVideoList list(dir.File("configure.ini"));
  list.SetInDir(Media().Folder());
  SetModalResponder([&](const ModalRequest& request) {
    TWinControl* dialog = FindControl(request.window);
    auto* files = dialog ? dynamic_cast<TWinControl*>(dialog->FindComponent("FileList")) : nullptr;
    if (!files) return IDCANCEL;
    files->SetFocus();
    ScriptTypeText("to");
    ScriptKeyPress(VK_RETURN);
    // Left open when nothing was selected: given up.
    ScriptKeyPress(VK_ESCAPE);
    return 0;
  });
  AddVideoFiles(list, probe, "Tavren Video to WMV Converter");
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetPath(0), Media().File("tone.wav"));
}

// A typed name of a file that is not there is not refused inside the dialog: it reaches the box
// that names each file that cannot be imported, and the file typed beside it is added.
TEST_F(MainCommandsTest, ATypedNameOfAMissingFileReachesTheImportBox) {
  TVideoList list(dir.File("configure.ini"));
  list.SetInDir(Media().Folder());
  std::vector<String> messages;
  SetModalResponder([&](const ModalRequest& request) {
    if (request.kind == "MessageBox") {
      // A dialog that refused the name would stay open: the user gives up.
      messages.push_back(request.text);
      ScriptKeyPress(VK_ESCAPE);
      return IDOK;
    }
    ScriptTypeText("\"missing.mp4\" \"a.mp4\"");
    ScriptKeyPress(VK_RETURN);
    return 0;
  });
  AddVideoFiles(list, probe, "Tavren Video to WMV Converter");
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(host.Boxes, std::vector<String>{"Failed to create decoder, file missing.mp4 cannot be imported."});
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetPath(0), Media().File("a.mp4"));
}

// The engine's reason for refusing a file goes to the log, with the file's whole path; the box
// keeps to its one sentence.
TEST_F(MainCommandsTest, TheEnginesReasonGoesToTheLog) {
  TFakeEngineScope engine;
  engine->Codes["MediaInfo_OpenFile"] = 1;
  TVideoList list(dir.File("configure.ini"));
  TStringList files;
  files.Add("/media/gone.avi");
  AddFiles(list, probe, &files);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(host.Boxes, std::vector<String>{"Failed to create decoder, file gone.avi cannot be imported."});
  EXPECT_EQ(engine->CallsOf("LogWrite"),
            std::vector<std::string>{"LogWrite(/media/gone.avi cannot be imported: Cannot find input file.)"});
}

// The first filter keeps its name and the program's sixteen patterns first, then lists every other
// kind the engine opens, so that those files show beside the others.
TEST_F(MainCommandsTest, TheFilterListsEveryKindTheEngineOpens) {
  const String filter = MediaFileFilter();
  const String first = "All supported media format|*.avi;*.mp4;*.mpg;*.mpeg;*.3gp;*.wmv;*.asf;*.rm;*.rmvb;*.dat;*.mov;"
                       "*.flv;*.mp3;*.wav;*.m4a;*.wma;";
  EXPECT_EQ(filter.substr(0, first.size()), first);
  const String patterns = filter.substr(0, filter.find("|All files|*.*"));
  for (const char* kind : {"mkv", "webm", "ts", "m2ts", "mts", "vob", "m4v", "ogv", "ogg", "opus", "flac", "aac", "ac3", "mod",
                           "tod", "vro", "h264", "264", "hevc", "mjpeg"})
    EXPECT_NE((patterns + ";").find(";*." + String(kind) + ";"), String::npos) << kind;
  EXPECT_EQ(filter.substr(patterns.size()), "|All files|*.*");
}

// The open dialog shows each kind of file the program takes as the video or sound it is, by the
// icon the installed theme has for it: a .ts is no translation, a camcorder's .MOD no music
// module, and names the shared database does not know are no blank documents.
TEST_F(MainCommandsTest, TheOpenDialogShowsTheFilesTheProgramTakesAsWhatTheyAre) {
  struct TCase {
    const char* Name;
    const char* Icon;
  } cases[] = {{"clip.ts", "video-x-generic"},    {"clip.h264", "video-x-generic"}, {"clip.264", "video-x-generic"},
               {"clip.hevc", "video-x-generic"},  {"VR_MOVIE.VRO", "video-x-generic"},
               {"MOV001.MOD", "video-x-generic"}, {"clip.mp4", "video-x-generic"},  {"song.mp3", "audio-x-generic"},
               {"notes.txt", "text-x-generic"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SHFILEINFO info{};
    ASSERT_NE(SHGetFileInfo(c.Name, FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                            SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON),
              0u);
    EXPECT_EQ(ShellIconName(info.iIcon), c.Icon);
  }
}

// Paths handed over by the desktop: a file stands for itself whatever its name (the probe says
// whether it holds media), a folder for the files with a media name directly in it, in name order;
// what else they hold is left out with why, hidden entries passed over.
TEST_F(MainCommandsTest, AFolderHandedOverStandsForTheMediaFilesInIt) {
  std::filesystem::create_directories(dir.File("folder/sub"));
  for (const char* name : {"b.wav", "A.MP4", "c.txt", ".hidden.mp4", "z.mkv", "sub/d.mp4", "noext", "e.webm"})
    dir.Write(String("folder/") + name, "");
  mkdir(dir.File("folder/f.avi").c_str(), 0700);
  mkdir(dir.File("folder/.git").c_str(), 0700);
  dir.Write("notes.txt", "");
  dir.Write("MOV001.MOD", "");
  TStringList paths, files;
  for (const char* name : {"notes.txt", "folder", "gone.avi", "gone", "MOV001.MOD"}) paths.Add(dir.File(name));
  std::vector<TLeftOut> leftOut;
  MediaFilesOf(&paths, &files, leftOut);
  std::vector<String> got;
  for (Integer i = 0; i < files.GetCount(); ++i) got.push_back(files.GetStrings(i));
  EXPECT_EQ(got, (std::vector<String>{dir.File("notes.txt"), dir.File("folder/A.MP4"), dir.File("folder/b.wav"),
                                      dir.File("folder/e.webm"), dir.File("folder/z.mkv"), dir.File("MOV001.MOD")}));
  std::vector<String> left;
  for (const TLeftOut& item : leftOut) left.push_back(item.Path + ": " + item.Why);
  EXPECT_EQ(left, (std::vector<String>{dir.File("folder/c.txt") + ": it is not a media file",
                                       dir.File("folder/f.avi") + ": the folders inside a folder are not searched",
                                       dir.File("folder/noext") + ": it is not a media file",
                                       dir.File("folder/sub") + ": the folders inside a folder are not searched",
                                       dir.File("gone.avi") + ": there is no such file or folder",
                                       dir.File("gone") + ": there is no such file or folder"}));
}

// Whatever a handing over leaves out is said in one box, however much it is: a file manager's
// selection of mixed files, a folder holding only folders, a single file of another kind. The log
// names each with why. The names the box gives tell apart: names that repeat with their folders,
// an empty name called so.
TEST_F(MainCommandsTest, WhatAHandingOverLeavesOutIsSaidOnce) {
  TFakeEngineScope engine;
  // The probe refuses what holds no media, here the notes.
  engine->Actions["MediaInfo_OpenFile"] = [&] {
    const std::string& call = engine->Calls.back();
    engine->Codes["MediaInfo_OpenFile"] = call.compare(call.size() - 5, 5, ".txt)") == 0 ? 1 : 0;
  };
  TVideoList list(dir.File("configure.ini"));
  TStringList mixed;
  for (int i = 0; i < 300; ++i) {
    const String name = Format(i % 30 == 0 ? "clip%d.wav" : "note%d.txt", 100 + i);
    dir.Write(name, "");
    mixed.Add(dir.File(name));
  }
  AddHandedFiles(list, probe, &mixed);
  EXPECT_EQ(list.GetCount(), 10);
  EXPECT_EQ(host.Boxes, std::vector<String>{"290 of the files and folders handed over are not added: note101.txt, "
                                            "note102.txt, note103.txt, note104.txt, note105.txt and 285 more. The log "
                                            "names each with why."});
  std::vector<std::string> logged;
  for (const std::string& line : engine->CallsOf("LogWrite"))
    if (line.find(" cannot be imported: ") != std::string::npos) logged.push_back(line);
  ASSERT_EQ(logged.size(), 290u);
  EXPECT_EQ(logged.back().rfind("LogWrite(" + dir.File("note399.txt") + " cannot be imported: ", 0), 0u);

  host.Boxes.clear();
  std::filesystem::create_directories(dir.File("shelf/2023"));
  std::filesystem::create_directories(dir.File("shelf/2024"));
  TStringList shelf;
  shelf.Add(dir.File("shelf"));
  AddHandedFiles(list, probe, &shelf);
  EXPECT_EQ(host.Boxes, std::vector<String>{"2 of the files and folders handed over are not added: 2023, 2024. The log "
                                            "names each with why."});

  // A folder found inside a folder of the same name is not named as the one handed over.
  host.Boxes.clear();
  std::filesystem::create_directories(dir.File("sub/sub"));
  std::filesystem::create_directories(dir.File("alone/alone"));
  dir.Write("sub/notes.txt", "");
  for (const char* handed : {"sub", "alone"}) {
    TStringList folder;
    folder.Add(dir.File(handed));
    AddHandedFiles(list, probe, &folder);
  }
  EXPECT_EQ(host.Boxes, (std::vector<String>{"2 of the files and folders handed over are not added: notes.txt, "
                                             "sub/sub. The log names each with why.",
                                             "alone/alone is not added: the folders inside a folder are not searched."}));

  host.Boxes.clear();
  TStringList takes;
  for (const char* folder : {"take1", "take2", "trip/x", "home/x", "take3"}) {
    std::filesystem::create_directories(dir.File(String(folder) + "/sub"));
    takes.Add(dir.File(folder));
  }
  engine->Calls.clear();
  AddHandedFiles(list, probe, &takes, {{"", "it names nothing"}});
  EXPECT_EQ(host.Boxes, std::vector<String>{"6 of the files and folders handed over are not added: an empty name, "
                                            "take1/sub, take2/sub, trip/x/sub, home/x/sub and 1 more. The log names "
                                            "each with why."});
  EXPECT_EQ(engine->CallsOf("LogNote").front(), "LogNote(An empty name is not added: it names nothing.)");

  host.Boxes.clear();
  TStringList one;
  one.Add(dir.File("note101.txt"));
  AddHandedFiles(list, probe, &one, {{"https://example.com/a.mp4", "it is an address, not a file on this computer"}});
  one.Delete(0);
  AddHandedFiles(list, probe, &one, {{"https://example.com/a.mp4", "it is an address, not a file on this computer"}});
  AddHandedFiles(list, probe, &one, {{"", "it names nothing"}});
  one.Add(dir.File("holiday.mp4"));
  AddHandedFiles(list, probe, &one);
  EXPECT_EQ(host.Boxes, (std::vector<String>{"2 of the files and folders handed over are not added: "
                                             "https://example.com/a.mp4, note101.txt. The log names each with why.",
                                             "https://example.com/a.mp4 is not added: it is an address, not a file on "
                                             "this computer.",
                                             "An empty name is not added: it names nothing.",
                                             "holiday.mp4 is not added: there is no such file or folder."}));
  EXPECT_EQ(list.GetCount(), 10);
}

// Camcorder and raw-stream files are probed and added whatever their names: an MPEG program stream
// as .MOD and .VRO, a transport stream as .TOD, raw H.264, HEVC and Motion JPEG streams.
TEST_F(MainCommandsTest, FilesNamedAreProbedWhateverTheirExtension) {
  const char* kVideo = "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 ";
  const struct {
    const char* Name;
    String Arguments;
  } kFiles[] = {
      {"MOV001.MOD", String(kVideo) + "-c:v mpeg2video -f vob"},
      {"MOV002.TOD", String(kVideo) + "-c:v mpeg2video -f mpegts"},
      {"VR_MOVIE.VRO", String(kVideo) + "-c:v mpeg2video -f vob"},
      {"raw.h264", String(kVideo) + "-c:v libx264 -pix_fmt yuv420p -f h264"},
      {"raw.264", String(kVideo) + "-c:v libx264 -pix_fmt yuv420p -f h264"},
      {"raw.hevc", String(kVideo) + "-c:v libx265 -pix_fmt yuv420p -f hevc"},
      {"raw.mjpeg", String(kVideo) + "-c:v mjpeg -pix_fmt yuvj420p -f mjpeg"},
  };
  TStringList paths;
  for (const auto& file : kFiles) {
    Make(dir.File(file.Name), file.Arguments);
    paths.Add(dir.File(file.Name));
  }
  TVideoList list(dir.File("configure.ini"));
  AddHandedFiles(list, probe, &paths);
  EXPECT_EQ(host.Boxes, std::vector<String>{});
  ASSERT_EQ(list.GetCount(), static_cast<Integer>(std::size(kFiles)));
  for (Integer i = 0; i < list.GetCount(); ++i) {
    SCOPED_TRACE(list.GetPath(i));
    EXPECT_EQ(list.GetPath(i), dir.File(kFiles[i].Name));
    EXPECT_TRUE(list.GetInfo(i)->HasVideo);
    EXPECT_EQ(list.GetInfo(i)->Width, 320);
    EXPECT_GT(list.GetInfo(i)->Duration, 0);
  }
}

// Files chosen together whose names hold any byte the file system takes are added as they are,
// each with its destination named after it; one that cannot be imported is named in its box as
// the list shows it (its line break a mark, not a line of the box), and the others are added all
// the same.
TEST_F(MainCommandsTest, FilesOfAnyNameAreAddedAndOneRefusedDropsNoOther) {
  const std::vector<String> names = {"back\\slash.wav", "star*what?.wav", "co:lon|pipe.wav", "<angle>.wav",
                                     "blank last.wav ", "dot last.wav.", "-dash first.wav", "new\nline.wav"};
  const String broken = "-back\\slash|broken\n.avi";
  for (const String& name : names) std::filesystem::copy_file(Media().File("tone.wav"), dir.File(name));
  dir.Write(broken, "RIFF but nothing a decoder could take");
  TVideoList list(dir.File("configure.ini"));
  list.SetInDir(dir.Folder());
  SetModalResponder([&](const ModalRequest& request) {
    TWinControl* dialog = FindControl(request.window);
    auto* field = dialog ? dynamic_cast<TEdit*>(dialog->FindComponent("FileNameEdit")) : nullptr;
    if (!field) return IDCANCEL;
    // As the dialog writes the names picked together: each quoted.
    String quoted;
    for (const String& name : names) quoted += "\"" + name + "\" ";
    field->SetText(quoted + "\"" + broken + "\"");
    return IDOK;
  });
  AddVideoFiles(list, probe, "Tavren Video to WMV Converter");
  EXPECT_EQ(host.Boxes,
            std::vector<String>{"Failed to create decoder, file -back\\slash|broken\u23ce.avi cannot be imported."});
  std::vector<String> added;
  for (Integer i = 0; i < list.GetCount(); ++i) {
    added.push_back(list.GetPath(i));
    EXPECT_EQ(list.GetInfo(i)->Task->OutName, DestinationName(list.GetPath(i)));
  }
  std::vector<String> expected;
  for (const String& name : names) expected.push_back(dir.File(name));
  EXPECT_EQ(added, expected);
  EXPECT_EQ(list.GetInDir(), dir.Folder());
}

}  // namespace

// The manual opens with the desktop's opener found on PATH; without one, with one that finds no
// program to show it, or without the file, a box says where the file is.
TEST_F(MainCommandsTest, TheManualOpensWithTheDesktopsOpenerOrABoxSaysWhereItIs) {
  const String manual = dir.File("help.html");
  dir.Write("help.html", "<p>The manual</p>");
  ScratchDir withOpener, withoutOpener, withFailingOpener;
  // The desktop's opener of a system without a browser: it says so in its exit status, once the
  // program has gone on (it waits for the program's next step).
  withFailingOpener.Write("xdg-open", "#!/bin/sh\nwhile [ ! -e " + dir.File("went-on") +
                                          " ]; do sleep 0.01; done\nexit 3\n");
  chmod(withFailingOpener.File("xdg-open").c_str(), 0755);
  withOpener.Write("xdg-open", "#!/bin/sh\necho \"$1\" > " + dir.File("opened.part") + " && mv " +
                                   dir.File("opened.part") + " " + dir.File("opened") + "\n");
  chmod(withOpener.File("xdg-open").c_str(), 0755);
  const char* saved = std::getenv("PATH");
  const std::string path = saved ? saved : "";

  setenv("PATH", (withOpener.Path() + ":/usr/bin:/bin").c_str(), 1);
  OpenManual(nullptr, manual);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!FileExists(dir.File("opened")) && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(dir.Read("opened"), manual + "\n") << "the opener was handed the manual";
  EXPECT_TRUE(host.Boxes.empty());

  setenv("PATH", withoutOpener.Path().c_str(), 1);
  OpenManual(nullptr, manual);
  OpenManual(nullptr, dir.File("gone.html"));
  const String noProgram =
      "No program to show the help was found. The help is the file " + manual + "; open it in a web browser.";
  EXPECT_EQ(host.Boxes, (std::vector<String>{noProgram, "The help file " + dir.File("gone.html") + " is missing."}));

  // The program is not held while the opener looks for a browser; what it finds is said later.
  setenv("PATH", (withFailingOpener.Path() + ":/usr/bin:/bin").c_str(), 1);
  OpenManual(nullptr, manual);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(host.Boxes.size(), 2u);
  dir.Write("went-on", "");
  const auto told = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (host.Boxes.size() < 3 && std::chrono::steady_clock::now() < told) {
    Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(host.Boxes, (std::vector<String>{noProgram, "The help file " + dir.File("gone.html") + " is missing.",
                                             noProgram}));
}

// Built or installed, the manual is share/tavren/help.html beside the executable's folder.
TEST_F(MainCommandsTest, TheManualLiesInTheDataFolderBesideTheExecutables) {
  const String folder = ExcludeTrailingPathDelimiter(ExecutableFolder());
  EXPECT_EQ(ManualFile(), ExtractFilePath(folder) + "share/tavren/help.html");
}
