// The program's start and the main window as the program makes them: a start that fails shows
// its reason once and makes no window; the profile list, the stored profile across a restart,
// the updater started once; the file list and the preview worked by mouse and keys; and a picture
// of the window with files and a preview.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ClipEditorScript.h"
#include "ModalScript.h"
#include "MediaFixture.h"
#include "ScreenPoints.h"
#include "Screenshots.h"
#include "VclTestSupport.h"
#include "app/About.h"
#include "app/Converter.h"
#include "app/Log.h"
#include "app/AppWindows.h"
#include "app/ConverterSetup.h"
#include "app/Main.h"
#include "app/MainCommands.h"
#include "app/Progress.h"
#include "app/ProgressRun.h"
#include "app/ProgramUnits.h"
#include "backend/BackendStart.h"
#include "backend/HeadlessBackend.h"
#include "engine/MediaConv.h"
#include "toolkit/editors/kvButtons.h"
#include "backend/ScriptedInput.h"
#include "user/Painting.h"
#include "core/Convert.h"
#include "core/EngineApi.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/TaskConf.h"
#include "core/VideoList.h"
#include "rtl/FileUtils.h"
#include "tests/rtl/ScratchDir.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/bars/qzBarItems.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "user/DroppedFiles.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/editors/kvTextEdit.h"
#include "vcl/StdCtrls.h"
#include "user/ModalResponder.h"
#include "user/ProgramEnd.h"
#include "user/Shell.h"

namespace {

class MainWindowTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    hadConfig = saved != nullptr;
    if (saved) savedConfig = saved;
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    SetProductGlobals();
    SetShellExecuteHandler([this](HWND, const char*, const char* file, const char*, const char*, int) {
      shell.push_back(ExtractFileName(file));
      return reinterpret_cast<HINSTANCE>(intptr_t(2));
    });
    SetModalResponder([this](const ModalRequest& request) {
      boxes.push_back(request.text);
      return IDOK;
    });
  }
  void TearDown() override {
    if (started) EndConverter();
    SetShellExecuteHandler(nullptr);
    if (hadConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    VclTest::TearDown();
  }
  void Start() {
    started = StartConverter();
    ASSERT_TRUE(started);
    FormMain->Show();
    Settle();
  }
  // The user closes the main window; the program ends.
  void Quit() {
    FormMain->Close();
    DrainLeavingTheQuit();
    EndConverter();
    started = false;
  }
  // Closing the main window, or a failed start, ends the application with a quit message; the
  // application must not see it, or every later modal loop of this test program would end at once.
  static void DrainLeavingTheQuit() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.message != WM_QUIT) DispatchMessage(&msg);
  }
  String Ini() const { return dir.Path() + "/tavren/configure.ini"; }
  // Clicks into the edit, selects what it holds and types the text over it.
  void TypeInto(TControl* AEdit, const String& AText) {
    Click(ControlPoint(AEdit));
    ScriptKeyPress(VK_HOME);
    ScriptKeyPress(VK_END, kShift);
    ScriptTypeText(AText);
    Settle();
  }
  // A click long after the last one (never part of a double click), and what it starts.
  void Click(POINT At) {
    clock.Advance(1000);
    ScriptClick(At);
    Settle();
  }
  TStrings* ProfileLines() const {
    return static_cast<TkvCustomComboBoxProperties*>(FormMain->cbProfile->GetProperties())->GetItems();
  }

  ScratchDir dir;
  bool hadConfig = false;
  String savedConfig;
  bool started = false;
  std::vector<String> shell;
  std::vector<String> boxes;
};

TEST_F(MainWindowTest, AStartThatFailsShowsWhyOnceAndMakesNoWindow) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    const char* message;
  } cases[] = {
      {"a catalogue that offers nothing", [] { FormatList = "Nothing"; }, "List index out of bounds (0)"},
      {"a codec manager that cannot be started",
       [] {
         TEngineApi broken = Engine();
         broken.CodecMgr.CodecMgrInit = [](const char*) -> TEngineResult { throw EOSError("no library"); };
         SetEngine(broken);
       },
       "Failed to initialize convert library!"},
  };
  const TEngineApi engine = Engine();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    SetProductGlobals();
    c.breakIt();
    EXPECT_FALSE(StartConverter());
    SetEngine(engine);
    ASSERT_EQ(boxes.size(), 1u);
    if (c.message) {
      EXPECT_EQ(boxes[0], c.message);
    }
    EXPECT_EQ(FormMain, nullptr);
    EXPECT_EQ(Application()->GetMainForm(), nullptr);
    EXPECT_TRUE(shell.empty()) << "no updater either";
    EXPECT_FALSE(FileExists(Ini())) << "nothing written back";
    DrainLeavingTheQuit();
  }
}

// The engine starts before any window is made, whatever the codec manager answers; the message
// loop shows the main window once the start is done.
bool gWindowMadeAtEngineStart = true;

TEST_F(MainWindowTest, TheEngineStartsBeforeAnyWindowAndTheLoopShowsTheMainWindow) {
  const TEngineApi engine = Engine();
  for (TEngineResult answer : {erSuccess, erEncoderFailed}) {
    SCOPED_TRACE(answer);
    boxes.clear();
    gWindowMadeAtEngineStart = true;
    static TEngineResult gAnswer;
    gAnswer = answer;
    TEngineApi scripted = engine;
    scripted.CodecMgr.CodecMgrInit = [](const char*) -> TEngineResult {
      gWindowMadeAtEngineStart = FormMain != nullptr;
      return gAnswer;
    };
    SetEngine(scripted);
    started = StartConverter();
    SetEngine(engine);
    EXPECT_TRUE(started);
    EXPECT_FALSE(gWindowMadeAtEngineStart);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(FormLog, nullptr) << "every window is made";
    EXPECT_FALSE(FormMain->GetVisible()) << "shown by the message loop, not by the start";
    Quit();
  }
}

// The size the program gives the desktop's scale to fit holds every window of fixed size the
// program makes, and is the largest of them: the main window, then its largest dialog.
TEST_F(MainWindowTest, TheLargestWindowTheScaleFitsHoldsEveryWindowOfFixedSize) {
  started = StartConverter();
  ASSERT_TRUE(started);
  SIZE largest{0, 0};
  for (Integer i = 0; i < Screen()->GetFormCount(); ++i) {
    TForm* form = Screen()->GetForms(i);
    if (GetWindowLong(form->GetHandle(), GWL_STYLE) & WS_THICKFRAME) continue;
    SCOPED_TRACE(form->GetName());
    EXPECT_LE(form->GetWidth(), kProgramLargestWindow.cx);
    EXPECT_LE(form->GetHeight(), kProgramLargestWindow.cy);
    largest = {std::max(largest.cx, form->GetWidth()), std::max(largest.cy, form->GetHeight())};
  }
  EXPECT_EQ(largest, kProgramLargestWindow);
  Quit();
}

// Settings that cannot be kept (the settings folder is a file, configure.ini is a folder) do not
// end the start: the program starts on its defaults and says once where and why.
TEST_F(MainWindowTest, SettingsThatCannotBeKeptAreNamedAndTheProgramStarts) {
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    String box;
  } cases[] = {
      {"the settings folder is a file",
       [this] {
         dir.Write("plain", "a file where a folder belongs");
         setenv("XDG_CONFIG_HOME", dir.File("plain").c_str(), 1);
         // The log goes to the temporary folder then: the test's own, removed with it.
         setenv("TMPDIR", dir.Path().c_str(), 1);
       },
       "The settings cannot be kept in " + dir.File("plain") + "/tavren/configure.ini (its folder " +
           dir.File("plain") + "/tavren: Not a directory). The program starts with its defaults."},
      {"configure.ini is a folder", [this] { ForceDirectories(Ini()); },
       "The settings cannot be kept in " + Ini() + " (it is a folder). The program starts with its defaults."},
  };
  const char* tmp = std::getenv("TMPDIR");
  const bool hadTmp = tmp != nullptr;
  const std::string savedTmp = hadTmp ? tmp : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    c.breakIt();
    Start();
    EXPECT_EQ(boxes, std::vector<String>{c.box});
    EXPECT_EQ(FormMain->cbProfile->GetItemIndex(), 0) << "the default profile";
    Quit();
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
    if (hadTmp) {
      setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
}

// A configure.ini that is another program's file, here a link to one, is named in the box at the
// start and set aside as it is; the end writes the program's own file in its place, and what the
// link points to is never written.
TEST_F(MainWindowTest, AnotherProgramsSettingsFileIsNamedAtTheStartAndNeverWritten) {
  const String passwd = "root:x:0:0:root:/root:/bin/bash\n";
  dir.Write("passwd", passwd);
  ForceDirectories(dir.File("tavren"));
  ASSERT_EQ(symlink(dir.File("passwd").c_str(), Ini().c_str()), 0);
  Start();
  EXPECT_EQ(boxes, std::vector<String>{"The settings in " + Ini() +
                                       " cannot be read (it holds none of the program's sections). The program "
                                       "starts with its defaults, and keeps that file as " +
                                       Ini() + ".old."});
  Quit();
  EXPECT_EQ(dir.Read("passwd"), passwd);
  struct stat info {};
  EXPECT_TRUE(lstat(Ini().c_str(), &info) == 0 && S_ISREG(info.st_mode)) << "the program's own file";
  EXPECT_EQ(SettingsDamage(Ini()), "");
  EXPECT_EQ(std::filesystem::read_symlink(Ini() + ".old"), dir.File("passwd"));
}

TEST_F(MainWindowTest, ProfilesAreListedAndTheStoredOneOutlivesARestart) {
  Start();
  EXPECT_EQ(Application()->GetTitle(), "Tavren Video to WMV Converter");
  EXPECT_EQ(FormMain->GetCaption(), "Video Converter");
  EXPECT_EQ(Application()->GetMainForm(), FormMain);
  EXPECT_EQ(shell, std::vector<String>{"update.exe"}) << "the updater starts once, at the start";
  ASSERT_EQ(ProfileLines()->GetCount(), 4);
  EXPECT_EQ(ProfileLines()->GetStrings(0), "WMV (*.wmv)");
  EXPECT_EQ(ProfileLines()->GetStrings(2), "MP3 (*.mp3)");
  EXPECT_EQ(FormMain->cbProfile->GetItemIndex(), 0);

  // Choosing MP3 applies its defaults; a parameter changed afterwards is kept with it.
  FormMain->cbProfile->SetItemIndex(2);
  TFormatSelection chosen = GlobalFormats->GetSelection();
  EXPECT_EQ(chosen.Format, 2);
  chosen.ABitrate = chosen.ABitrate == 0 ? 1 : 0;
  GlobalFormats->SetSelection(chosen);
  EXPECT_FALSE(FileExists(Ini())) << "written at the end";
  Quit();
  EXPECT_TRUE(FileExists(Ini())) << "written once the window has closed";

  shell.clear();
  Start();
  EXPECT_EQ(FormMain->cbProfile->GetItemIndex(), 2);
  EXPECT_EQ(GlobalFormats->GetSelection().ABitrate, chosen.ABitrate) << "the stored parameters, not the defaults";
  // A list without a picked line changes nothing.
  FormMain->cbProfile->SetItemIndex(-1);
  EXPECT_EQ(GlobalFormats->GetSelection().Format, 2);
}

// Text typed into the profile box that names no profile is not left shown once the box is left:
// the box shows the profile in force, its parameters kept; a typed profile name chooses it.
TEST_F(MainWindowTest, TheProfileBoxShowsTheProfileInForceOnceLeft) {
  Start();
  TFormatSelection chosen = GlobalFormats->GetSelection();
  chosen.ABitrate = chosen.ABitrate == 0 ? 1 : 0;
  GlobalFormats->SetSelection(chosen);
  TypeInto(FormMain->cbProfile, "xyz");
  EXPECT_EQ(FormMain->cbProfile->GetText(), "xyz") << "the box stays editable";
  Click(ControlPoint(FormMain->edtOutDir));
  EXPECT_EQ(FormMain->cbProfile->GetText(), "WMV (*.wmv)");
  EXPECT_EQ(GlobalFormats->GetSelection(), chosen) << "the profile in force, with its parameters";

  TypeInto(FormMain->cbProfile, " mp3 ");
  Click(ControlPoint(FormMain->edtOutDir));
  EXPECT_EQ(FormMain->cbProfile->GetText(), "MP3 (*.mp3)");
  EXPECT_EQ(GlobalFormats->GetSelection().Format, 2);

  // Convert pressed straight after typing: the box shows what converts.
  TypeInto(FormMain->cbProfile, "xyz");
  Click(ControlPoint(dynamic_cast<TControl*>(FormMain->FindComponent("Convert"))));
  EXPECT_EQ(FormMain->cbProfile->GetText(), "MP3 (*.mp3)");
}

// In the main window, letters typed into the file list select the file whose name starts with them.
TEST_F(MainWindowTest, TypingInTheFileListSelectsTheFileNamed) {
  Start();
  Make(dir.File("alpha.wav"), "-f lavfi -i sine=duration=1");
  for (const char* name : {"beta.wav", "bravo.wav"}) std::filesystem::copy_file(dir.File("alpha.wav"), dir.File(name));
  TStringList paths;
  for (const char* name : {"alpha.wav", "beta.wav", "bravo.wav"}) paths.Add(dir.File(name));
  AddFiles(*GlobalVideoList, *GlobalMediaInfo, &paths);
  Settle();
  Click(FileRowPoint(FormMain->FrameFileList, 0));
  ASSERT_EQ(FormMain->FrameFileList->GetSelectedRow(), 0);
  ScriptTypeText("br");
  Settle();
  EXPECT_EQ(FormMain->FrameFileList->GetSelectedRow(), 2);
}

TEST_F(MainWindowTest, WithoutFilesTheCommandsOpenNothing) {
  Start();
  shell.clear();
  FormMain->DeleteVideo(FormMain);
  EXPECT_EQ(boxes, std::vector<String>{"Please select a item"});
  FormMain->ShowTrimEdit(FormMain);
  FormMain->ConvertVideo(FormMain);
  EXPECT_EQ(boxes.size(), 1u) << "neither the clip editor nor the progress window opens";
  FormMain->HelpClick(FormMain);
  EXPECT_EQ(shell, std::vector<String>{"help.html"});
}

// A destination typed and confirmed with Enter (the editor stays open), then, within the
// double-click time, a click on the same row's source: the name is taken and nothing closes.
TEST_F(MainWindowTest, AClickRightAfterADestinationIsTypedClosesNothing) {
  Start();
  const String clip = dir.File("short.mp4");
  Make(clip, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  for (int i = 0; i < 4; ++i) GlobalVideoList->AddFile(GlobalMediaInfo, clip);
  Settle();
  TFrameFileList* frame = FormMain->FrameFileList;
  const POINT source = FileRowPoint(frame, 3);
  Click(FileCellPoint(frame, 3, 3));
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("ren_352");
  ScriptKeyPress(VK_RETURN);
  Settle();
  clock.Advance(50);
  ScriptClick(source);
  Settle();
  EXPECT_EQ(GlobalVideoList->GetInfo(3)->Task->OutName, "ren_352");
  ASSERT_NE(FormMain, nullptr);
  EXPECT_TRUE(FormMain->GetVisible());
  EXPECT_FALSE(ProgramEndNoted()) << "the program was ending";
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "a quit is pending";
}

TEST_F(MainWindowTest, TheWindowWithThreeFilesAndAPreview) {
  Start();
  const String clip = dir.File("vga.mp4");
  Make(clip, "-f lavfi -i testsrc2=size=640x480:rate=25:duration=4 -c:v libx264 -pix_fmt yuv420p");
  for (int i = 0; i < 3; ++i) GlobalVideoList->AddFile(GlobalMediaInfo, clip);
  EXPECT_EQ(GlobalVideoList->GetCount(), 3);
  EXPECT_EQ(FormMain->FrameFileList->GetSelectedRow(), 2);

  FormMain->FrameFileListFileListDblClick(FormMain);
  EXPECT_EQ(FormMain->lblSize->GetCaption(), "640 x 480");
  EXPECT_TRUE(FormMain->TimerUpdatePos->GetEnabled());
  for (int i = 0; i < 300 && GlobalMediaPlayer->Position() < 10000000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  clock.Advance(100);  // the knob follows the position
  Settle();
  FormMain->ImagePauseClick(FormMain);
  clock.Advance(100);
  Settle();
  EXPECT_TRUE(SaveWindowShot(FormMain->GetHandle(), "app-main"));

  // Delete and Clear change the list only: the pane keeps the paused file it shows.
  GlobalVideoList->Delete(0);
  EXPECT_EQ(FormMain->lblName->GetCaption(), "vga.mp4");
  EXPECT_FALSE(FormMain->lblName->GetShowAccelChar()) << "an '&' of a file name would show as an underline";
  FormMain->ClearVideo(FormMain);
  Settle();
  EXPECT_EQ(FormMain->lblName->GetCaption(), "vga.mp4");
  EXPECT_TRUE(FormMain->PanelPlay->GetVisible());
  EXPECT_TRUE(FormMain->ImagePlay->GetVisible() && FormMain->ImagePlay->GetEnabled()) << "paused, Play resumes";
}

// The list and the preview pane: a click selects a row and leaves the stopped pane empty, with
// Play shown disabled; a double-click plays the selected row (on empty space too); Play resumes the
// paused file, also after another row was selected; Enter and Delete on a row neither play nor
// remove it; after Add the arrow keys move on from the new row, and the row added last is
// scrolled into view.
TEST_F(MainWindowTest, TheFileListIsWorkedByMouseAndKeys) {
  Start();
  const String vga = dir.File("vga.mp4"), small = dir.File("small.mp4");
  Make(vga, "-f lavfi -i testsrc2=size=640x480:rate=25:duration=4 -c:v libx264 -pix_fmt yuv420p");
  Make(small, "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p");
  GlobalVideoList->AddFile(GlobalMediaInfo, vga);
  GlobalVideoList->AddFile(GlobalMediaInfo, small);
  Settle();
  TFrameFileList* frame = FormMain->FrameFileList;
  TPreviewPane* pane = FormMain->GetPreview();
  auto shown = [&] {
    return std::make_tuple(FormMain->lblName->GetCaption(), FormMain->PanelPlay->GetVisible(),
                           FormMain->ImagePlay->GetVisible() && FormMain->ImagePlay->GetEnabled());
  };
  auto key = [&](UINT Key) {
    ScriptKeyPress(Key);
    Settle();
  };
  EXPECT_EQ(shown(), std::make_tuple(String(""), false, false)) << "nothing previewed yet";
  Click(FileRowPoint(frame, 0));
  EXPECT_EQ(frame->GetSelectedRow(), 0);
  EXPECT_EQ(shown(), std::make_tuple(String(""), false, false)) << "a click plays nothing";
  EXPECT_EQ(FormMain->lblSize->GetCaption(), "");
  Click(ControlPoint(FormMain->ImagePlay));
  EXPECT_EQ(pane->GetPath(), "") << "Play is disabled while nothing plays";
  clock.Advance(1000);
  ScriptDoubleClick(FileRowPoint(frame, 0));
  Settle();
  EXPECT_EQ(pane->GetPath(), vga);
  EXPECT_EQ(shown(), std::make_tuple(String("vga.mp4"), true, false));
  EXPECT_EQ(FormMain->lblSize->GetCaption(), "640 x 480");

  // Paused, another row chosen: Play resumes the paused file.
  Click(ControlPoint(FormMain->ImagePause));
  Click(FileRowPoint(frame, 1));
  EXPECT_EQ(shown(), std::make_tuple(String("vga.mp4"), true, true));
  Click(ControlPoint(FormMain->ImagePlay));
  EXPECT_EQ(pane->GetPath(), vga);
  EXPECT_EQ(shown(), std::make_tuple(String("vga.mp4"), true, false));

  key(VK_RETURN);
  key(VK_DELETE);
  EXPECT_EQ(pane->GetPath(), vga) << "Enter is no double-click";
  EXPECT_EQ(GlobalVideoList->GetCount(), 2) << "the Delete command removes a file, not the key";
  EXPECT_TRUE(boxes.empty());
  key(VK_UP);
  EXPECT_EQ(frame->GetSelectedRow(), 0);
  clock.Advance(1000);
  ScriptDoubleClick(ToScreen(frame, 40, frame->GetHeight() - 10));
  Settle();
  EXPECT_EQ(pane->GetPath(), vga) << "a double-click below the rows previews the selected row";

  GlobalVideoList->AddFile(GlobalMediaInfo, vga);
  GlobalVideoList->AddFile(GlobalMediaInfo, vga);
  Settle();
  key(VK_UP);
  EXPECT_EQ(frame->GetSelectedRow(), 2) << "Up goes to the row above the one added";

  while (GlobalVideoList->GetCount() < 40) GlobalVideoList->AddFile(GlobalMediaInfo, small);
  Settle();
  EXPECT_EQ(frame->GetSelectedRow(), 39);
  const TPoint top = frame->ClientToScreen(TPoint(0, 0));
  const POINT last = FileRowPoint(frame, 39), first = FileRowPoint(frame, 0);
  EXPECT_GT(last.Y, top.Y);
  EXPECT_LT(last.Y, top.Y + frame->GetHeight()) << "the row added last is scrolled into view";
  EXPECT_LT(first.Y, top.Y);
  EXPECT_TRUE(SaveWindowShot(FormMain->GetHandle(), "app-main-forty-files"));
}

// A file played to its end shows Play, whatever row is clicked after; Play plays it again. A long
// name is shown whole.
TEST_F(MainWindowTest, AFilePlayedToItsEndPlaysAgainAndALongNameIsShownWhole) {
  Start();
  const String small = dir.File("small.mp4");
  const String longName = dir.File(String(60, 'w') + " & " + String(20, 'x') + ".mp4");
  Make(small, "-f lavfi -i testsrc=size=320x240:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p");
  Make(longName, "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p");
  GlobalVideoList->AddFile(GlobalMediaInfo, longName);
  GlobalVideoList->AddFile(GlobalMediaInfo, small);
  Settle();
  TFrameFileList* frame = FormMain->FrameFileList;
  TPreviewPane* pane = FormMain->GetPreview();
  FormMain->FrameFileListFileListDblClick(FormMain);
  ASSERT_EQ(pane->GetPath(), small);
  GlobalMediaPlayer->Seek(17000000, 0);  // the last 0.3 s
  for (int i = 0; i < 1000 && !pane->HasEnded(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    clock.Advance(100);
    Settle();
  }
  ASSERT_TRUE(pane->HasEnded());
  EXPECT_EQ(FormMain->lblName->GetCaption(), "small.mp4");

  Click(FileRowPoint(frame, 0));
  EXPECT_EQ(FormMain->lblName->GetCaption(), "small.mp4") << "a click plays nothing";
  EXPECT_TRUE(FormMain->ImagePlay->GetVisible() && FormMain->ImagePlay->GetEnabled());
  Click(ControlPoint(FormMain->ImagePlay));
  EXPECT_EQ(pane->GetPath(), small);
  EXPECT_FALSE(pane->HasEnded());

  FormMain->FrameFileListFileListDblClick(FormMain);
  EXPECT_EQ(pane->GetPath(), longName);
  EXPECT_EQ(FormMain->lblName->GetCaption(), String(60, 'w') + " & " + String(20, 'x') + ".mp4");
  EXPECT_EQ(FormMain->lblSize->GetCaption(), "160 x 120");
  EXPECT_TRUE(SaveWindowShot(FormMain->GetHandle(), "app-main-long-name"));
}

// Effects set in the clip editor stay with their file: the preview of another file shows that file
// as it is (black stays black).
TEST_F(MainWindowTest, ThePreviewShowsAFileWithoutTheEffectsOfTheOneEditedBefore) {
  Start();
  Make(dir.File("pattern.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p");
  Make(dir.File("black.mp4"),
       "-f lavfi -i color=c=black:size=320x240:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p");
  GlobalVideoList->AddFile(GlobalMediaInfo, dir.File("pattern.mp4"));
  GlobalVideoList->AddFile(GlobalMediaInfo, dir.File("black.mp4"));
  Settle();
  Click(FileRowPoint(FormMain->FrameFileList, 0));
  TModalScript script(clock);
  script.Run(BrightestSteps(clock));
  Click(CommandButtonPoint(FormMain, "Effect"));
  script.Stop();
  ASSERT_TRUE(script.Finished()) << "the editor's steps stopped before step " << script.Next();
  ASSERT_EQ(GlobalVideoList->GetInfo(0)->Task->Brightness, 127);

  clock.Advance(1000);
  ScriptDoubleClick(FileRowPoint(FormMain->FrameFileList, 1));
  Settle();
  ASSERT_EQ(FormMain->lblName->GetCaption(), "black.mp4");
  // The mean of the picture's blue bytes, once there is one.
  double level = -1;
  for (int i = 0; i < 500 && level < 0; ++i) {
    Integer size = 0, width = 0, height = 0;
    GlobalMediaPlayer->GetSnapshot(nullptr, size, width, height);
    if (size <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    std::vector<Byte> pixels(size_t(size), 0);
    GlobalMediaPlayer->GetSnapshot(pixels.data(), size, width, height);
    double sum = 0;
    for (size_t p = 0; p < pixels.size(); p += 4) sum += pixels[p];
    level = sum / double(pixels.size() / 4);
  }
  EXPECT_GE(level, 0) << "no picture";
  EXPECT_LT(level, 20);
}

// The skinned windows as a person sees them: the program's icon on each caption, and the labels
// of About and Log over the window's own background, without a box of their colour behind them.
TEST_F(MainWindowTest, SkinnedWindowsShowTheIconAndTheirLabelsOverTheirBackground) {
  Start();
  HeadlessBackend* screen = CurrentHeadlessBackend();
  ASSERT_NE(screen, nullptr);
  FormAbout->Show();
  FormLog->Show();
  Settle();
  UpdateAllWindows();
  auto pixel = [&](TForm* form, TPoint screenPoint) {
    TRect frame;
    GetWindowRect(form->GetHandle(), &frame);
    const PixelImage shot = screen->WindowImage(form->GetHandle());
    return shot.pixels[size_t(screenPoint.Y - frame.Top) * shot.width + size_t(screenPoint.X - frame.Left)];
  };
  for (TForm* form : {static_cast<TForm*>(FormMain), static_cast<TForm*>(FormAbout), static_cast<TForm*>(FormLog)}) {
    SCOPED_TRACE(form->GetName());
    EXPECT_NE(SendMessage(form->GetHandle(), WM_GETICON, ICON_SMALL2, 0), 0);
    // The icon's green arrow at the caption's left end.
    TRect frame;
    GetWindowRect(form->GetHandle(), &frame);
    Integer green = 0;
    for (Integer y = 0; y < 24; ++y)
      for (Integer x = 0; x < 28; ++x) {
        const uint32_t p = pixel(form, TPoint(frame.Left + x, frame.Top + y));
        const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
        if (g > r + 40 && g > b + 20) ++green;
      }
    EXPECT_GT(green, 5) << "the program's icon on the caption";
  }
  // A label's top row, above its letters, shows what the window shows beside the label.
  for (auto [form, label] : {std::pair<TForm*, TLabel*>{FormAbout, FormAbout->Label1}, {FormLog, FormLog->lblLogNote}}) {
    SCOPED_TRACE(label->GetName());
    const uint32_t inside = pixel(form, label->ClientToScreen(TPoint(label->GetWidth() / 2, 0)));
    const uint32_t beside = pixel(form, label->ClientToScreen(TPoint(label->GetWidth() + 3, 0)));
    for (int shift : {0, 8, 16}) EXPECT_NEAR(int((inside >> shift) & 0xFF), int((beside >> shift) & 0xFF), 2);
  }
  EXPECT_TRUE(SaveWindowShot(FormAbout->GetHandle(), "app-about-after-skin"));
  EXPECT_TRUE(SaveWindowShot(FormLog->GetHandle(), "app-log-after-skin"));
  FormAbout->Close();
  FormLog->Close();
  Settle();
}

// Browse opens the folder browser as it comes, at its root (the desktop), not at the output
// folder; Escape, or OK on a folder without a path, leaves the folder as it was.
TEST_F(MainWindowTest, BrowseOpensAtItsRootAndKeepsTheFolderWithoutAChosenPath) {
  Start();
  const String folder = dir.File("out");
  ASSERT_TRUE(ForceDirectories(folder));
  TypeInto(FormMain->edtOutDir, folder);
  // The desktop, as the user's folders name it (the configuration folder is the test's).
  const String desktop = dir.File("desk");
  ASSERT_TRUE(ForceDirectories(desktop));
  std::ofstream(dir.File("user-dirs.dirs")) << "XDG_DESKTOP_DIR=\"" << desktop << "\"\n";
  String opened;
  TModalScript script(clock);
  script.Run({[&] {
    // The browser's field shows the folder its tree selected.
    TCustomForm* browser = Screen()->GetActiveForm();
    if (!browser || browser == FormMain) return false;
    auto* field = dynamic_cast<TkvTextEdit*>(browser->FindComponent("kvTeFolder"));
    if (!field) return false;
    opened = field->GetText();
    EXPECT_TRUE(SaveWindowShot(browser->GetHandle(), "app-browse-after-open"));
    ScriptKeyPress(VK_ESCAPE);
    return true;
  }});
  Click(ControlPoint(FormMain->Browse));
  script.Stop();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(opened, desktop);
  EXPECT_EQ(GlobalVideoList->GetOutDir(), folder + "/");

  // OK on a folder outside the file system (Computer, below the desktop) has no path to give: the
  // output folder stays, so nothing is written to the working folder.
  auto browserField = [] {
    TCustomForm* browser = Screen()->GetActiveForm();
    return browser && browser != FormMain ? dynamic_cast<TkvTextEdit*>(browser->FindComponent("kvTeFolder")) : nullptr;
  };
  String chosen = "-";
  int downs = 0;
  TModalScript choose(clock);
  choose.Run({[&] {
                if (!browserField()) return false;
                ScriptKeyPress(VK_HOME);
                ScriptKeyPress(VK_RIGHT);
                return true;
              },
              [&] {
                // Down the desktop's entries, opened, to the first without a path (Computer).
                TkvTextEdit* field = browserField();
                if (!field) return false;
                if (!field->GetText().empty() && downs++ < 8) {
                  ScriptKeyPress(VK_DOWN);
                  return false;
                }
                chosen = field->GetText();
                ScriptKeyPress(VK_RETURN);
                return true;
              }});
  Click(ControlPoint(FormMain->Browse));
  choose.Stop();
  EXPECT_TRUE(choose.Finished());
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(GlobalVideoList->GetOutDir(), folder + "/");
  EXPECT_EQ(FormMain->edtOutDir->GetText(), folder);
}

// The ribbon read from the form shows its three groups: each group's window is visible and draws
// its buttons (their captions and images are the only dark or strongly coloured pixels on the
// pale groups area).
TEST_F(MainWindowTest, TheRibbonShowsItsGroupsWithTheirButtons) {
  Start();
  HeadlessBackend* screen = CurrentHeadlessBackend();
  ASSERT_NE(screen, nullptr);
  UpdateAllWindows();
  const PixelImage shot = screen->WindowImage(FormMain->GetHandle());
  TRect formRect;
  GetWindowRect(FormMain->GetHandle(), &formRect);
  for (const char* name : {"qzBarManagerBar1", "qzBarManagerBar2", "qzBarManagerBar3"}) {
    SCOPED_TRACE(name);
    auto* bar = dynamic_cast<TqzBar*>(FormMain->FindComponent(name));
    ASSERT_NE(bar, nullptr);
    TqzBarControl* window = bar->GetBarControl();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(IsWindowVisible(window->GetHandle()));
    TRect r;
    GetWindowRect(window->GetHandle(), &r);
    EXPECT_GT(r.Width(), 100);
    r = TRect(std::max(r.Left, formRect.Left), std::max(r.Top, formRect.Top), std::min(r.Right, formRect.Right),
              std::min(r.Bottom, formRect.Bottom));
    Integer drawn = 0;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) {
        const uint32_t p = shot.pixels[size_t(y - formRect.Top) * shot.width + size_t(x - formRect.Left)];
        const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
        if (r + g + b < 240 || std::max({r, g, b}) - std::min({r, g, b}) > 90) ++drawn;
      }
    EXPECT_GT(drawn, 100) << "the group's buttons are drawn";
  }
}

// The main window's ribbon has no menu of its own: a right click on a command or beside the
// commands opens nothing, so nothing can minimize the ribbon and take the commands away.
TEST_F(MainWindowTest, ARightClickOnTheRibbonOpensNoMenu) {
  Start();
  auto visibleWindows = [] {
    std::vector<HWND> shown;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) {
          if (IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
  };
  const std::vector<HWND> before = visibleWindows();
  const char* const kCommands[] = {"Add", "Delete", "Clear", "Effect", "Trim", "Crop", "Help", "About"};
  const POINT add = CommandButtonPoint(FormMain, "Add");
  TRect ribbon;
  GetWindowRect(dynamic_cast<TWinControl*>(FormMain->FindComponent("qzRibbon1"))->GetHandle(), &ribbon);
  for (POINT at : {add, POINT{ribbon.Right - 20, ribbon.Top + 30}}) {
    clock.Advance(1000);
    ScriptClick(at, MouseButton::Right);
    Settle();
    EXPECT_EQ(visibleWindows(), before) << "a window opened on a right click at " << at.X << ", " << at.Y;
    ScriptKeyPress(VK_ESCAPE);
    Settle();
  }
  for (const char* command : kCommands) EXPECT_NE(CommandButtonPoint(FormMain, command).X, 0) << command;
}

// The commands carry no key tips of their own: the form leaves them to the ribbon, and Alt shows
// the tips it derives for a group's buttons, Y1 to Y8 in the commands' order; Esc takes them away.
TEST_F(MainWindowTest, AltShowsTheKeyTipsTheRibbonDerives) {
  Start();
  for (const char* command : {"Add", "Delete", "Clear", "Effect", "Trim", "Crop", "Help", "About"}) {
    auto* item = dynamic_cast<TqzBarItem*>(FormMain->FindComponent(command));
    ASSERT_NE(item, nullptr) << command;
    EXPECT_EQ(item->GetKeyTip(), "") << command;
  }
  auto shownTips = [] {
    std::vector<String> texts;
    for (const auto& data : NavigationControllerInstance()->GetKeyTips()) texts.push_back(data->KeyTipUpperText());
    return texts;
  };
  ScriptKeyPress(VK_MENU);
  Settle();
  ASSERT_TRUE(NavigationControllerInstance()->AreKeyTipsShown());
  EXPECT_EQ(shownTips(), (std::vector<String>{"Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "Y7", "Y8"}));
  ScriptKeyPress(VK_ESCAPE);
  Settle();
  EXPECT_FALSE(NavigationControllerInstance()->AreKeyTipsShown());
}

// The ribbon shows no tab row: Tab after Alt puts the keyboard on the first command (Add), later
// Tabs go on through the groups' commands, Enter runs the one reached and Esc leaves.
TEST_F(MainWindowTest, AltThenTabWalksTheCommandsFromTheFirst) {
  Start();
  auto selected = [] {
    TqzBarHelperRef current = NavigationControllerInstance()->CurrentSelection();
    auto* control = current ? dynamic_cast<TqzBarItemControl*>(current->BarHelperObject()->GetOwnerObject()) : nullptr;
    return control ? control->GetItem()->GetName() : String();
  };
  ScriptKeyPress(VK_MENU);
  Settle();
  std::vector<String> walk;
  for (int i = 0; i < 4; ++i) {
    ScriptKeyPress(VK_TAB);
    Settle();
    walk.push_back(selected());
  }
  EXPECT_EQ(walk, (std::vector<String>{"Add", "Delete", "Clear", "Effect"}));
  EXPECT_FALSE(NavigationControllerInstance()->AreKeyTipsShown());
  ScriptKeyPress(VK_ESCAPE);
  Settle();
  EXPECT_EQ(selected(), "");
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

// Files named on the command line (relative to the folder the program starts in, or by file
// addresses) are there at the start, added as dropped files are: the last one selected, what was
// left out said in a box over the main window.
TEST_F(MainWindowTest, FilesNamedAtTheStartAreAdded) {
  Make(dir.File("a.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  Make(dir.File("b.mp3"), "-f lavfi -i sine=duration=1 -c:a libmp3lame");
  dir.Write("c.avi", "RIFF but nothing a decoder could take");
  const String before = GetCurrentDir();
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  started = StartConverter({"a.mp4", "b.mp3"});
  ASSERT_TRUE(started);
  ASSERT_EQ(chdir(before.c_str()), 0);
  ASSERT_EQ(GlobalVideoList->GetCount(), 2);
  EXPECT_EQ(GlobalVideoList->GetPath(0), dir.File("a.mp4"));
  EXPECT_EQ(GlobalVideoList->GetPath(1), dir.File("b.mp3"));
  EXPECT_EQ(FormMain->FrameFileList->GetSelectedRow(), 1);
  EXPECT_TRUE(boxes.empty());
  Quit();

  started = StartConverter({dir.File("c.avi")});
  ASSERT_TRUE(started);
  EXPECT_EQ(GlobalVideoList->GetCount(), 0);
  EXPECT_EQ(boxes, std::vector<String>{"Failed to create decoder, file c.avi cannot be imported."});
  EXPECT_TRUE(FormMain->GetVisible()) << "the box stands over the main window";
  Quit();

  // A launcher's file address names its file; a folder holding only folders adds nothing and says so.
  boxes.clear();
  std::filesystem::copy_file(dir.File("a.mp4"), dir.File("with space.mp4"));
  std::filesystem::create_directories(dir.File("shelf/old"));
  started = StartConverter({"file://" + dir.Path() + "/with%20space.mp4", dir.File("shelf")});
  ASSERT_TRUE(started);
  ASSERT_EQ(GlobalVideoList->GetCount(), 1);
  EXPECT_EQ(GlobalVideoList->GetPath(0), dir.File("with space.mp4"));
  EXPECT_EQ(boxes, std::vector<String>{"old is not added: the folders inside a folder are not searched."});
}

// Files and a folder dropped on the main window are added as Add adds them (a folder's media files
// in name order, the last row selected; what is left out said in one box, a single file that
// cannot be imported named); a drop on it while a modal window stands over it waits, and the file
// joins the list once that window has closed.
TEST_F(MainWindowTest, FilesDroppedOnTheMainWindowAreAdded) {
  Start();
  std::filesystem::create_directories(dir.File("clips/sub"));
  Make(dir.File("a.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  for (const char* name : {"clips/b.wav", "clips/C.wav", "clips/sub/d.wav"})
    Make(dir.File(name), "-f lavfi -i sine=duration=1");
  dir.Write("clips/notes.txt", "not media");
  dir.Write("broken.avi", "RIFF but nothing a decoder could take");
  const POINT list = ControlPoint(FormMain->FrameFileList);
  ASSERT_TRUE(DropFilesAt(list, {dir.File("a.mp4"), dir.File("clips"), dir.File("broken.avi")}));
  Settle();
  std::vector<String> added;
  for (Integer i = 0; i < GlobalVideoList->GetCount(); ++i) added.push_back(GlobalVideoList->GetPath(i));
  EXPECT_EQ(added, (std::vector<String>{dir.File("a.mp4"), dir.File("clips/b.wav"), dir.File("clips/C.wav")}));
  EXPECT_EQ(FormMain->FrameFileList->GetSelectedRow(), 2);
  EXPECT_EQ(boxes, std::vector<String>{"3 of the files and folders handed over are not added: notes.txt, sub, "
                                       "broken.avi. The log names each with why."});
  boxes.clear();
  ASSERT_TRUE(DropFilesAt(list, {dir.File("broken.avi")}));
  Settle();
  EXPECT_EQ(boxes, std::vector<String>{"Failed to create decoder, file broken.avi cannot be imported."});

  // Under a box the drop waits for the box to close.
  bool taken = false;
  Integer countUnderTheBox = -1;
  SetModalResponder([&](const ModalRequest& request) {
    taken = DropFilesAt(list, {dir.File("a.mp4")});
    Settle();
    countUnderTheBox = GlobalVideoList->GetCount();
    return request.kind == "MessageBox" ? IDOK : IDCANCEL;
  });
  Application()->MessageBox("A box", "Information", MB_OK);
  Settle();
  EXPECT_TRUE(taken);
  EXPECT_EQ(countUnderTheBox, 3);
  EXPECT_EQ(GlobalVideoList->GetCount(), 4);
  EXPECT_EQ(GlobalVideoList->GetPath(3), dir.File("a.mp4"));
}

// Files added through the open dialog by their typed names and converted by every profile into a
// folder typed for it, the real engine and ffprobe judging the outputs.
TEST_F(MainWindowTest, FilesAreConvertedByEveryProfileIntoTheTypedFolder) {
  Start();
  Make(dir.File("a.mp4"), "-f lavfi -i testsrc2=size=640x480:rate=25:duration=4 -f lavfi -i sine=duration=4 "
                          "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest");
  Make(dir.File("b.mp4"), "-f lavfi -i testsrc=size=640x480:rate=25:duration=4 -f lavfi -i sine=duration=4 "
                          "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest");
  Make(dir.File("tone.wav"), "-f lavfi -i sine=duration=4");
  GlobalVideoList->SetInDir(dir.Path());
  SetModalResponder([this](const ModalRequest& request) {
    if (request.kind == "MessageBox") {
      boxes.push_back(request.text);
      // The user reads the box and closes the progress window.
      PostMessage(FormProgress->GetHandle(), WM_CLOSE, 0, 0);
      return IDOK;
    }
    if (request.kind != "OpenDialog") return IDCANCEL;
    // The user types the three names, quoted, into the focused name box and presses Enter.
    ScriptTypeText("\"a.mp4\" \"b.mp4\" \"tone.wav\"");
    ScriptKeyPress(VK_RETURN);
    return 0;
  });
  Click(CommandButtonPoint(FormMain, "Add"));
  ASSERT_EQ(GlobalVideoList->GetCount(), 3);

  // The first file's range and crop, set in the clip editor that the Trim command opens.
  Click(FileRowPoint(FormMain->FrameFileList, 0));
  ASSERT_EQ(FormMain->FrameFileList->GetSelectedRow(), 0);
  TClipEdit edit;
  edit.Start = "00:00:01.000";
  edit.End = "00:00:03.000";
  edit.Stepped = {10, 20, 330, 260};
  edit.Drag = {30, 24};
  TModalScript script(clock);
  script.Run(ClipEditSteps(clock, edit));
  Click(CommandButtonPoint(FormMain, "Trim"));
  script.Stop();
  ASSERT_TRUE(script.Finished()) << "the editor's steps stopped before step " << script.Next();
  EXPECT_EQ(edit.ShownStart, edit.Start);
  EXPECT_EQ(edit.ShownEnd, edit.End);
  EXPECT_EQ(edit.SteppedShown, edit.Stepped);
  // The drag moved the selection by its screen distance in source pixels, keeping its size.
  const TRect& chosen = edit.Chosen;
  EXPECT_NEAR(chosen.Left, edit.Stepped.Left + edit.Drag.X / edit.Scale, 2);
  EXPECT_NEAR(chosen.Top, edit.Stepped.Top + edit.Drag.Y / edit.Scale, 2);
  EXPECT_NEAR(chosen.Width(), edit.Stepped.Width(), 2);
  EXPECT_NEAR(chosen.Height(), edit.Stepped.Height(), 2);
  const TTaskInfo* task = GlobalVideoList->GetInfo(0)->Task;
  EXPECT_EQ(task->StartTime, 10000000);
  EXPECT_EQ(task->EndTime, 30000000);
  EXPECT_EQ(task->Crop, chosen);
  EXPECT_EQ(FileRowText(FormMain->FrameFileList, 0, 2), "00:00:02.000");

  for (Integer profile = 0; profile < GlobalFormats->GetCount(); ++profile) {
    const String folder = dir.File("out-" + std::to_string(profile));
    ASSERT_TRUE(ForceDirectories(folder));
    // The folder typed over the one shown, then the profile picked in the list below it.
    TypeInto(FormMain->edtOutDir, folder);
    Click(ControlPoint(FormMain->cbProfile));
    for (Integer i = FormMain->cbProfile->GetItemIndex(); i < profile; ++i) ScriptKeyPress(VK_DOWN);
    ScriptKeyPress(VK_RETURN);
    Settle();
    ASSERT_EQ(FormMain->cbProfile->GetItemIndex(), profile);
    ASSERT_EQ(FormMain->edtOutDir->GetText(), folder);
    FormatDetail detail;
    GlobalFormats->BuildDetail(detail);
    SCOPED_TRACE(testing::Message() << "profile " << profile << " ." << detail.FileExt);
    boxes.clear();
    Click(ControlPoint(dynamic_cast<TControl*>(FormMain->FindComponent("Convert"))));
    EXPECT_EQ(boxes, std::vector<String>{"All conversion tasks have been finished!"});
    const std::vector<String> outputs = FolderEntries(folder);
    EXPECT_EQ(outputs.size(), 3u) << "one output a file, no temporary file";
    for (const String& output : outputs) {
      SCOPED_TRACE(output);
      EXPECT_EQ(ExtractFileExt(output), "." + detail.FileExt);
      const TProbe probe = FFprobe(IncludeTrailingPathDelimiter(folder) + output);
      const auto* video = probe.StreamOf("video");
      const bool picture = detail.VCodecID != 0 && output.find("tone") == String::npos;
      EXPECT_EQ(video != nullptr, picture);
      EXPECT_NE(probe.StreamOf("audio"), nullptr);
      if (video && detail.Width > 0) {
        EXPECT_EQ(video->at("width"), std::to_string(detail.Width));
        EXPECT_EQ(video->at("height"), std::to_string(detail.Height));
      }
      EXPECT_EQ(probe.Format.at("format_name"), detail.FileExt == "mp3" ? "mp3" : "asf");
      // Each stream within a frame of the source's length, or 50 ms.
      const double frame = video && detail.FpsDen > 0 ? double(detail.FpsNum) / detail.FpsDen : 0.0;
      std::istringstream durations(RunCommand("ffprobe -v error -show_entries stream=duration -of csv=p=0 " +
                                              Quote(IncludeTrailingPathDelimiter(folder) + output)));
      const double length = output.find("a_mp4") != String::npos ? 2.0 : 4.0;
      int streams = 0;
      for (String line; std::getline(durations, line); ++streams)
        EXPECT_NEAR(std::stod(line), length, std::max(0.05, frame));
      EXPECT_EQ(streams, picture ? 2 : 1);
    }
  }
}

}  // namespace

namespace {

// Cancelled from the progress window that Convert opened: Cancel, then OK in the box that asks;
// the window closes within a second of the clock, the folder holds nothing, and the next Convert
// works.
TEST_F(MainWindowTest, AConversionCancelledMidFileLeavesNothingAndTheNextOneWorks) {
  Start();
  Make(dir.File("long.mp4"), "-f lavfi -i testsrc2=size=640x480:rate=25:duration=30 -c:v libx264 -pix_fmt yuv420p");
  GlobalVideoList->AddFile(GlobalMediaInfo, dir.File("long.mp4"));
  const String folder = dir.File("out");
  ASSERT_TRUE(ForceDirectories(folder));
  TypeInto(FormMain->edtOutDir, folder);
  SetModalResponder([this](const ModalRequest& request) {
    boxes.push_back(request.text);
    if (request.text != "Cancel conversion?") PostMessage(FormProgress->GetHandle(), WM_CLOSE, 0, 0);
    return IDOK;
  });
  const POINT convert = ControlPoint(dynamic_cast<TControl*>(FormMain->FindComponent("Convert")));
  MediaConvSetParts(1);  // one stream: slow enough to be caught in the middle
  uint64_t cancelled = 0, running = 0;
  TModalScript script(clock);
  script.Run({[&] {
    const TProgressRun* run = FormProgress->GetRun();
    if (!FormProgress->GetVisible() || !run->IsJobRunning() || run->GetFigures().Current < 2) return false;
    running = clock.Now();
    return true;
  }, [&] {
    // The window's picture of the file comes every 1.5 s of the clock.
    if (clock.Now() < running + 1600) return false;
    EXPECT_TRUE(SaveWindowShot(FormProgress->GetHandle(), "app-progress"));
    clock.Advance(1000);
    ScriptClick(ControlPoint(FormProgress->btnCancel));
    cancelled = clock.Now();
    return true;
  }});
  Click(convert);
  script.Stop();
  MediaConvSetParts(0);
  ASSERT_TRUE(script.Finished());
  EXPECT_FALSE(FormProgress->GetVisible());
  EXPECT_LE(clock.Now() - cancelled, 1000u);
  EXPECT_EQ(boxes, std::vector<String>{"Cancel conversion?"});
  EXPECT_EQ(FolderEntries(folder), std::vector<String>{}) << "no output, no temporary file";

  // The next run, of a short file, goes to its end.
  boxes.clear();
  GlobalVideoList->Clear();
  Make(dir.File("short.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  GlobalVideoList->AddFile(GlobalMediaInfo, dir.File("short.mp4"));
  Click(convert);
  EXPECT_EQ(boxes, std::vector<String>{"All conversion tasks have been finished!"});
  EXPECT_EQ(FolderEntries(folder), std::vector<String>{"short_mp4.wmv"});
}

}  // namespace
