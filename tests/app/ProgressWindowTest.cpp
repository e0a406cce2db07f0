// The progress window: the state of its buttons and timers, pause and resume freezing the bars,
// the preview switch, and closing (asked during the run, not after it), over a scripted engine;
// then a run over the real engine with its live picture.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

#include "FakeEngine.h"
#include "MediaFixture.h"
#include "RecordingHost.h"
#include "Screenshots.h"
#include "VclTestSupport.h"
#include "app/Progress.h"
#include "backend/ScriptedInput.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "engine/MediaConv.h"
#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "tests/gdi/InstalledFaces.h"
#include "tests/rtl/ScratchDir.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvLabel.h"
#include "toolkit/editors/kvProgressBar.h"
#include "user/ModalResponder.h"
#include "vcl/CaptionRows.h"

namespace {

class ProgressWindowTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    SetCoreHost(&host);
    formats = std::make_unique<TFormats>(kOfferedFormats, dir.File("configure.ini"));
    GlobalFormats = formats.get();
    GlobalMediaConverter = &converter;
    CreateMainForm();
    Application()->CreateForm(window);
    forms.push_back(window);
    window->SetOutDir(dir.Folder());
    SetModalResponder([this](const ModalRequest& request) {
      asked.push_back(request.text);
      return answer;
    });
  }
  void TearDown() override {
    answer = IDOK;
    if (window->GetVisible()) window->Close();
    SetModalResponder(nullptr);
    VclTest::TearDown();
    GlobalFormats = nullptr;
    GlobalMediaConverter = nullptr;
    SetCoreHost(nullptr);
  }
  void Queue(const String& Source, Int64 End = 100000000) {
    tasks.push_back(std::make_unique<TTaskInfo>());
    tasks.back()->OutName = DestinationName(Source);
    tasks.back()->Crop = TRect{0, 0, 320, 240};
    tasks.back()->EndTime = End;
    window->AddTask(Source, tasks.back().get());
  }
  // Lets the window's timers run for that long on the test clock.
  void Run(Cardinal Milliseconds) {
    clock.Advance(Milliseconds);
    Settle();
  }
  std::vector<double> Bars() { return {window->pbCurr->GetPosition(), window->pbTatal->GetPosition()}; }
  bool TimersOn() { return window->UpdateProgress->GetEnabled() && window->UpdatePreview->GetEnabled(); }
  bool TimersOff() { return !window->UpdateProgress->GetEnabled() && !window->UpdatePreview->GetEnabled(); }

  ScratchDir dir;
  TRecordingHost host;
  TMediaConverter converter;
  std::unique_ptr<TFormats> formats;
  TFormProgress* window = nullptr;
  std::vector<std::unique_ptr<TTaskInfo>> tasks;
  std::vector<String> asked;
  int answer = IDOK;
};

// The counter and the file's name stand clear of their captions' text whatever font draws it,
// and where the project's interface face draws it, where the form puts them.
TEST_F(ProgressWindowTest, ValuesStandClearOfTheirCaptions) {
  window->Show();
  Settle();
  for (auto [caption, value] : {std::pair{window->kvLabel1, window->lblTotal}, std::pair{window->kvLabel3, window->lblFile}}) {
    SCOPED_TRACE(caption->GetCaption());
    EXPECT_GE(value->GetLeft(), caption->GetLeft() + caption->GetWidth() + kCaptionGap);
    if (DrawingFamily("Tahoma") == "Liberation Sans") {
      EXPECT_EQ(value->GetLeft(), 96);
    }
  }
}

TEST_F(ProgressWindowTest, PauseFreezesBothBarsUntilResumed) {
  TFakeEngineScope engine;
  Queue("/media/a.avi");
  Queue("/media/b.avi");
  window->Show();
  Settle();
  EXPECT_EQ(window->GetCaption(), "Converter");
  EXPECT_EQ(window->GetClientWidth(), 336);
  EXPECT_EQ(window->GetClientHeight(), 363);
  EXPECT_TRUE(TimersOn());
  EXPECT_EQ(window->btnPause->GetCaption(), "Pause");
  engine->Position = 20000000;
  Run(300);
  EXPECT_EQ(Bars(), (std::vector<double>{20, 10}));
  EXPECT_EQ(window->lblTotal->GetCaption(), "[1/2]");
  EXPECT_EQ(window->lblFile->GetCaption(), "a.avi");
  // A file name is no caption: an '&' in it shows as itself, not as an underline.
  EXPECT_FALSE(window->lblFile->GetLabelProperties()->GetShowAccelChar());
  EXPECT_TRUE(window->lblFile->GetAutoSize());
  EXPECT_TRUE(window->lblFile->GetTransparent());

  window->btnPauseClick(window->btnPause);
  EXPECT_EQ(window->btnPause->GetCaption(), "Resume");
  EXPECT_TRUE(TimersOff());
  engine->Position = 60000000;
  Run(900);
  EXPECT_EQ(Bars(), (std::vector<double>{20, 10})) << "paused, nothing moves";

  window->btnPauseClick(window->btnPause);
  EXPECT_EQ(window->btnPause->GetCaption(), "Pause");
  EXPECT_TRUE(TimersOn());
  Run(300);
  EXPECT_EQ(Bars(), (std::vector<double>{60, 30}));
  EXPECT_EQ(engine->CallsOf("MediaConv_Pause").size(), 1u);
  EXPECT_EQ(engine->CallsOf("MediaConv_Continue").size(), 1u);
}

// A click on Pause, Resume or Cancel takes effect wherever it falls in one file's end and the
// next one's start: with the file shown whole while the engine finishes it, with the job ended
// and not yet seen, pressed before the poll that starts the next file and let go after it, clicked
// while that poll sets the next job up, with the next job started and not yet polled, and after
// its first poll.
TEST_F(ProgressWindowTest, PauseResumeAndCancelHoldAtEveryStepOfAFileChange) {
  const char* steps[] = {"the file shown whole", "the job ended unseen", "a press held over the poll",
                         "clicked while the next job is set up", "the next job started", "the next job polled"};
  for (int step = 0; step < 6; ++step) {
    for (const bool cancel : {false, true}) {
      SCOPED_TRACE(String(steps[step]) + (cancel ? ", Cancel" : ", Pause and Resume"));
      TFakeEngineScope engine;
      POINT at{};
      bool clickInSetUp = false;
      engine->Actions["MediaConv_Run"] = [&] {
        engine->Finished = 0;
        // The click comes while the window's thread is busy with the file change: it is taken
        // once the change is done.
        if (std::exchange(clickInSetUp, false)) ScriptClick(at);
      };
      engine->Actions["MediaConv_Cancel"] = [&] { engine->Finished = 1; };
      Queue("/media/a.avi");
      Queue("/media/b.avi");
      Queue("/media/c.avi");
      window->Show();
      Settle();
      TkvButton* button = cancel ? window->btnCancel : window->btnPause;
      at = button->ClientToScreen(TPoint(button->GetWidth() / 2, button->GetHeight() / 2));
      auto click = [&] {
        ScriptClick(at);
        Settle();
      };
      engine->Position = 100000000;
      Run(300);
      if (step >= 1) engine->Finished = 1;
      if (step == 2) {
        InputMouseButton(at, MouseButton::Left, true);
        Settle();
        Run(300);
        ASSERT_EQ(window->GetRun()->GetCurrent(), 1);
        InputMouseButton(at, MouseButton::Left, false);
        Settle();
      } else if (step == 3) {
        clickInSetUp = true;
        Run(300);
        ASSERT_FALSE(clickInSetUp) << "no file change came";
      } else {
        if (step >= 4) Run(300);
        if (step == 5) Run(300);
        click();
      }
      const size_t runs = engine->CallsOf("MediaConv_Run").size();
      const std::vector<double> bars = Bars();
      engine->Finished = 1;
      if (cancel) {
        EXPECT_FALSE(window->GetVisible()) << "the window stays up";
        Run(900);
        EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), runs) << "a file started after the cancel";
        tasks.clear();
        continue;
      }
      EXPECT_EQ(window->btnPause->GetCaption(), "Resume");
      Run(900);
      EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), runs) << "a file started while paused";
      EXPECT_EQ(Bars(), bars) << "the bars moved while paused";
      click();
      EXPECT_EQ(window->btnPause->GetCaption(), "Pause");
      Run(300);
      EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), runs + 1) << "the run stood still after Resume";
      window->Close();
      Settle();
      tasks.clear();
    }
  }
}

// Unticked, the picture stands still while the bars go on, and goes once another file is named;
// ticked again, the preview poll brings the engine's picture back.
TEST_F(ProgressWindowTest, ThePictureFollowsOnlyWhilePreviewIsOn) {
  TFakeEngineScope engine;
  engine->SnapWidth = 2;
  engine->SnapHeight = 2;
  engine->Snapshot = std::vector<Byte>(16, 0);
  for (int i = 0; i < 4; ++i) engine->Snapshot[size_t(i) * 4 + 2] = 200;  // red
  Queue("/media/a.avi");
  Queue("/media/b.avi");
  window->Show();
  Settle();
  Run(1500);
  TBitmap* picture = window->ImageReview->GetPicture()->GetBitmap();
  const TColor red = RGB(200, 0, 0);
  EXPECT_EQ(ColorToRGB(picture->GetCanvas()->GetPixel(160, 120)), red);
  ScriptClick(window->cbPreview->ClientToScreen(TPoint(8, window->cbPreview->GetHeight() / 2)));
  Settle();
  ASSERT_FALSE(window->cbPreview->GetChecked());
  EXPECT_EQ(ColorToRGB(picture->GetCanvas()->GetPixel(160, 120)), red);
  const size_t asked = engine->CallsOf("MediaConv_GetSnap").size();
  engine->Position = 50000000;
  Run(1500);
  EXPECT_EQ(engine->CallsOf("MediaConv_GetSnap").size(), asked);
  EXPECT_EQ(Bars()[0], 50) << "the bars move without the picture";
  EXPECT_EQ(ColorToRGB(picture->GetCanvas()->GetPixel(160, 120)), red);
  // The next file is not shown under a.avi's picture.
  engine->Finished = 1;
  engine->Actions["MediaConv_Run"] = [&] { engine->Finished = 0; };
  for (int i = 0; i < 4 && window->lblFile->GetCaption() != "b.avi"; ++i) Run(300);
  ASSERT_EQ(window->lblFile->GetCaption(), "b.avi");
  EXPECT_EQ(ColorToRGB(picture->GetCanvas()->GetPixel(160, 120)), TColor(clBlack));

  // Ticked again, the picture comes back with the preview poll.
  ScriptClick(window->cbPreview->ClientToScreen(TPoint(8, window->cbPreview->GetHeight() / 2)));
  Settle();
  ASSERT_TRUE(window->cbPreview->GetChecked());
  Run(1500);
  EXPECT_EQ(ColorToRGB(picture->GetCanvas()->GetPixel(160, 120)), red);
}

// A red still of that size, as the engine hands it over.
void RedStill(TFakeEngine& engine, Integer Width, Integer Height) {
  engine.SnapWidth = Width;
  engine.SnapHeight = Height;
  engine.Snapshot.assign(size_t(Width) * size_t(Height) * 4, 0);
  for (size_t i = 2; i < engine.Snapshot.size(); i += 4) engine.Snapshot[i] = 200;
}

// Whatever its shape, the engine's picture is stretched over the whole preview.
TEST_F(ProgressWindowTest, ThePictureFillsThePreview) {
  TFakeEngineScope engine;
  for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{640, 480}}) {
    SCOPED_TRACE(IntToStr(width) + "x" + IntToStr(height));
    RedStill(*engine, width, height);
    Queue("/media/a.avi");
    window->Show();
    Settle();
    Run(1500);
    TCanvas* canvas = window->ImageReview->GetPicture()->GetBitmap()->GetCanvas();
    for (TPoint p : {TPoint(160, 120), TPoint(2, 2), TPoint(160, 20), TPoint(80, 120), TPoint(317, 237)})
      EXPECT_EQ(ColorToRGB(canvas->GetPixel(p.X, p.Y)), TColor(RGB(200, 0, 0))) << p.X << "," << p.Y;
    engine->Actions["MediaConv_Cancel"] = [&] { engine->Finished = 1; };
    window->Close();
    engine->Finished = 0;
  }
}

// A file after another: from the poll that names it, the last file's picture is gone until the
// preview poll brings the new file's first one; a file of sound alone shows none.
TEST_F(ProgressWindowTest, EachFileStartsWithoutTheLastFilesPicture) {
  for (const bool sound : {false, true}) {
    SCOPED_TRACE(sound ? "sound alone" : "video");
    TFakeEngineScope engine;
    RedStill(*engine, 4, 3);
    Queue("/media/first.avi");
    Queue(sound ? "/media/second.mp3" : "/media/second.avi");
    window->Show();
    Settle();
    Run(1500);
    TCanvas* canvas = window->ImageReview->GetPicture()->GetBitmap()->GetCanvas();
    ASSERT_EQ(ColorToRGB(canvas->GetPixel(160, 120)), TColor(RGB(200, 0, 0)));
    // The poll that sees the first job's end shows it full under its own name and picture.
    engine->Finished = 1;
    engine->Actions["MediaConv_Run"] = [&] {
      engine->Finished = 0;
      engine->Snapshot.clear();
    };
    Run(300);
    EXPECT_EQ(window->lblTotal->GetCaption(), "[1/2]");
    EXPECT_EQ(window->pbCurr->GetPosition(), 100);
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(160, 120)), TColor(RGB(200, 0, 0)));
    Run(300);
    ASSERT_EQ(window->lblFile->GetCaption(), sound ? "second.mp3" : "second.avi");
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(160, 120)), TColor(clBlack)) << "first.avi's picture under the next";
    // Its first picture, green, at the preview poll; none for sound alone.
    if (!sound) {
      RedStill(*engine, 4, 3);
      for (size_t i = 1; i < engine->Snapshot.size(); i += 4) std::swap(engine->Snapshot[i], engine->Snapshot[i + 1]);
    }
    Run(1500);
    EXPECT_EQ(ColorToRGB(canvas->GetPixel(160, 120)), sound ? TColor(clBlack) : TColor(RGB(0, 200, 0)));
    engine->Actions["MediaConv_Cancel"] = [&] { engine->Finished = 1; };
    answer = IDOK;
    window->Close();
  }
}

// A file shows its picture from the first poll that finds one, not a preview poll later (a short
// file would show none), and the run ends on the last picture its last file converted, not on
// one from its middle.
TEST_F(ProgressWindowTest, AShortFileShowsItsPictureAndTheRunEndsOnItsLast) {
  TFakeEngineScope engine;
  RedStill(*engine, 4, 3);
  Queue("/media/short.avi");
  window->Show();
  Settle();
  Run(300);
  TCanvas* canvas = window->ImageReview->GetPicture()->GetBitmap()->GetCanvas();
  EXPECT_EQ(ColorToRGB(canvas->GetPixel(160, 120)), TColor(RGB(200, 0, 0)));
  // Its last picture, blue, is converted after the last poll before its end.
  for (size_t i = 0; i < engine->Snapshot.size(); i += 4) std::swap(engine->Snapshot[i], engine->Snapshot[i + 2]);
  engine->Finished = 1;
  Run(300);
  ASSERT_EQ(window->btnCancel->GetCaption(), "Close");
  EXPECT_EQ(ColorToRGB(canvas->GetPixel(160, 120)), TColor(RGB(0, 0, 200)));
  window->Close();
}

// A file skipped at the end of the run is named there without the picture of the file before it.
TEST_F(ProgressWindowTest, ASkippedLastFileIsNamedWithoutThePictureBeforeIt) {
  TFakeEngineScope engine;
  RedStill(*engine, 4, 3);
  Queue("/media/first.avi");
  Queue("/media/second.avi", 0);  // an empty range is skipped
  window->Show();
  Settle();
  Run(1500);
  TCanvas* canvas = window->ImageReview->GetPicture()->GetBitmap()->GetCanvas();
  ASSERT_EQ(ColorToRGB(canvas->GetPixel(160, 120)), TColor(RGB(200, 0, 0)));
  ASSERT_EQ(window->lblFile->GetCaption(), "first.avi");
  engine->Finished = 1;
  Run(300);
  ASSERT_EQ(window->btnCancel->GetCaption(), "Close");
  EXPECT_EQ(window->lblFile->GetCaption(), "second.avi");
  EXPECT_EQ(ColorToRGB(canvas->GetPixel(160, 120)), TColor(clBlack));
  window->Close();
}

TEST_F(ProgressWindowTest, ALongFileNameEndsInsideTheWindow) {
  TFakeEngineScope engine;
  Queue("/media/" + String(80, 'w') + ".avi");
  window->Show();
  Settle();
  Run(300);
  const String shown = window->lblFile->GetCaption();
  ASSERT_GT(shown.size(), 3u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(shown.substr(0, shown.size() - 3), String(shown.size() - 3, 'w'));
  EXPECT_LE(window->lblFile->GetLeft() + window->lblFile->GetWidth(), window->GetClientWidth() - 8);
}

TEST_F(ProgressWindowTest, ClosingAsksDuringTheRunAndNotAfterIt) {
  TFakeEngineScope engine;
  Queue("/media/a.avi");
  window->Show();
  Settle();
  answer = IDCANCEL;
  window->btnCancelClick(window->btnCancel);
  EXPECT_EQ(asked, std::vector<String>{"Cancel conversion?"});
  EXPECT_TRUE(window->GetVisible()) << "the run goes on";
  EXPECT_TRUE(engine->CallsOf("MediaConv_Cancel").empty());
  EXPECT_TRUE(TimersOn());

  answer = IDOK;
  engine->Actions["MediaConv_Cancel"] = [&] { engine->Finished = 1; };
  window->btnCancelClick(window->btnCancel);
  EXPECT_FALSE(window->GetVisible());
  EXPECT_EQ(engine->CallsOf("MediaConv_Cancel").size(), 1u);
  EXPECT_EQ(window->GetRun()->GetCount(), 0) << "the queue is emptied";

  // A finished run closes without a question.
  engine->Actions.clear();
  engine->Finished = 0;
  asked.clear();
  Queue("/media/b.avi");
  window->Show();
  Settle();
  engine->Finished = 1;
  Run(300);
  EXPECT_EQ(window->btnCancel->GetCaption(), "Close");
  EXPECT_FALSE(window->btnPause->GetEnabled());
  EXPECT_TRUE(TimersOff());
  EXPECT_EQ(Bars(), (std::vector<double>{100, 100}));
  EXPECT_EQ(host.Boxes, std::vector<String>{"All conversion tasks have been finished!"});
  window->btnCancelClick(window->btnCancel);
  EXPECT_FALSE(window->GetVisible());
  EXPECT_TRUE(asked.empty());
}

// The last file ends while the user is asked whether to cancel: nothing is told over the question.
// OK closes the window with nothing more to say; Cancel lets the run go on, and the next poll tells
// its end.
TEST_F(ProgressWindowTest, ARunEndingUnderTheCancelQuestionIsToldOnlyWhenTheRunGoesOn) {
  for (const int reply : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(reply == IDOK ? "OK" : "Cancel");
    TFakeEngineScope engine;
    Queue("/media/a.avi");
    window->Show();
    Settle();
    asked.clear();
    host.Boxes.clear();
    SetModalResponder([&](const ModalRequest& request) {
      asked.push_back(request.text);
      engine->Finished = 1;  // the last file ends while the user reads the question
      Run(900);
      EXPECT_TRUE(host.Boxes.empty()) << "told over the question";
      return reply;
    });
    window->btnCancelClick(window->btnCancel);
    EXPECT_EQ(asked, std::vector<String>{"Cancel conversion?"});
    EXPECT_EQ(window->GetVisible(), reply != IDOK);
    EXPECT_TRUE(host.Boxes.empty());
    Run(300);
    if (reply == IDOK) {
      EXPECT_TRUE(host.Boxes.empty()) << "a cancelled run tells no end";
      continue;
    }
    EXPECT_EQ(host.Boxes, std::vector<String>{"All conversion tasks have been finished!"});
    EXPECT_EQ(window->btnCancel->GetCaption(), "Close");
    window->btnCancelClick(window->btnCancel);
    EXPECT_FALSE(window->GetVisible());
    EXPECT_EQ(asked.size(), 1u) << "a run that has ended asks nothing more";
  }
}

// The session ends (a signal) during the run, or while the user is asked whether to cancel it:
// nobody is there to answer, so the run stops without a question and starts nothing further.
TEST_F(ProgressWindowTest, TheSessionsEndStopsTheRunWithoutAsking) {
  for (const bool underTheQuestion : {false, true}) {
    SCOPED_TRACE(underTheQuestion ? "under the cancel question" : "during the run");
    TFakeEngineScope engine;
    Queue("/media/a.avi");
    Queue("/media/b.avi");
    window->Show();
    Settle();
    asked.clear();
    const size_t runs = engine->CallsOf("MediaConv_Run").size();
    const size_t cancels = engine->CallsOf("MediaConv_Cancel").size();
    // Had the run gone on, the next file would start at the next poll.
    engine->Finished = 1;
    if (underTheQuestion) {
      SetModalResponder([&](const ModalRequest& request) {
        asked.push_back(request.text);
        // What the end of a session sends, and the quit that follows it.
        SendMessage(window->GetHandle(), WM_ENDSESSION, TRUE, 0);
        PostQuitMessage(0);
        return 0;
      });
      window->btnCancelClick(window->btnCancel);
      EXPECT_EQ(asked, std::vector<String>{"Cancel conversion?"});
      // The quit took the question down unanswered; this test's loops must not see it.
      MSG quit;
      EXPECT_TRUE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    } else {
      PostMessage(window->GetHandle(), WM_ENDSESSION, TRUE, 0);
      Settle();
      EXPECT_TRUE(asked.empty());
    }
    Run(900);
    EXPECT_EQ(engine->CallsOf("MediaConv_Cancel").size(), cancels + 1);
    EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), runs) << "nothing further started";
    EXPECT_TRUE(TimersOff());
    EXPECT_TRUE(host.Boxes.empty());
    SetModalResponder([this](const ModalRequest& request) {
      asked.push_back(request.text);
      return answer;
    });
    window->Hide();
    window->ClearTasks();
    tasks.clear();
  }
}

// Every output kept or unnamed: the run starts once the window is on the screen, so the question
// and the summary stand over it; the total counts nothing converted, and the picture stays black,
// whatever the engine still holds from an earlier run.
TEST_F(ProgressWindowTest, ARunThatConvertsNothingStartsOnceTheWindowShowsWithNoOldPicture) {
  TFakeEngineScope engine;
  engine->SnapWidth = 2;
  engine->SnapHeight = 2;
  engine->Snapshot = std::vector<Byte>(16, 200);
  FormatDetail detail;
  formats->BuildDetail(detail);
  dir.Write("kept_avi." + detail.FileExt, "an earlier output");
  Queue("/media/kept.avi");
  Queue("/media/unnamed.avi");
  tasks.back()->OutName = "";
  std::vector<bool> windowUnderneath;
  host.OnBox = [&] { windowUnderneath.push_back(IsWindowVisible(window->GetHandle())); };
  SetModalResponder([&](const ModalRequest& request) {
    asked.push_back(request.text);
    windowUnderneath.push_back(IsWindowVisible(window->GetHandle()));
    Run(1500);  // the user reads the question while the window's timers tick
    return IDCANCEL;
  });
  window->Show();
  Settle();
  EXPECT_EQ(asked, std::vector<String>{"Are you sure you want to replace the exiting file 'kept_avi." + detail.FileExt + "'?"});
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_EQ(windowUnderneath, (std::vector<bool>{true, true}));
  EXPECT_TRUE(engine->CallsOf("MediaConv_GetSnap").empty()) << "no picture of an earlier run";
  TBitmap* picture = window->ImageReview->GetPicture()->GetBitmap();
  EXPECT_EQ(ColorToRGB(picture->GetCanvas()->GetPixel(160, 120)), TColor(clBlack));
  EXPECT_EQ(window->lblTotal->GetCaption(), "[2/2]");
  EXPECT_EQ(window->pbTatal->GetPosition(), 0);
  EXPECT_EQ(window->btnCancel->GetCaption(), "Close");
}

// A run whose only file is refused at its set-up, or fails in the engine: the window is on the
// screen under every box (the engine's refusal, the run's end), offering to close it rather than to
// pause or cancel a run that is over, and stays after the last until it is closed; the total bar
// counts nothing converted.
TEST_F(ProgressWindowTest, BoxesOfARunThatConvertsNothingStandOverTheWindow) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused at its set-up" : "failed in the engine");
    TFakeEngineScope engine;
    if (refused) engine->Codes["MediaConv_CreateOutput"] = 2;
    Queue("/media/a.avi");
    asked.clear();
    host.Boxes.clear();
    std::vector<bool> underneath;
    std::vector<String> buttons;
    const auto noteButtons = [&] {
      buttons.push_back(window->btnCancel->GetCaption() + (window->btnPause->GetEnabled() ? " with Pause" : ""));
    };
    host.OnBox = [&] {
      underneath.push_back(IsWindowVisible(window->GetHandle()));
      noteButtons();
    };
    SetModalResponder([&](const ModalRequest& request) {
      asked.push_back(request.text);
      underneath.push_back(IsWindowVisible(window->GetHandle()));
      noteButtons();
      return IDOK;
    });
    window->Show();
    Settle();
    if (!refused) {
      engine->Position = 40000000;
      Run(300);
      engine->Finished = 1;
      engine->JobResult = 5;
      Run(300);
    }
    EXPECT_EQ(asked.size(), refused ? 1u : 0u);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_NE(host.Boxes[0].find("No file was converted."), String::npos) << host.Boxes[0];
    EXPECT_EQ(underneath, std::vector<bool>(refused ? 2 : 1, true));
    EXPECT_EQ(buttons, std::vector<String>(refused ? 2 : 1, "Close"));
    EXPECT_EQ(Bars(), (std::vector<double>{refused ? 0.0 : 40.0, 0.0}));
    EXPECT_TRUE(window->GetVisible());
    EXPECT_EQ(window->btnCancel->GetCaption(), "Close");
    window->btnCancelClick(window->btnCancel);
    EXPECT_FALSE(window->GetVisible());
    host.OnBox = nullptr;
    window->ClearTasks();
    tasks.clear();
  }
}

// While a box asks or tells about a file (whether to replace its output; the engine refused it,
// its source gone), the window names that file, with its bars where they stand and no picture,
// drawn on the screen, not the file before it at its end with that file's last picture.
TEST_F(ProgressWindowTest, ABoxAboutAFileShowsTheFileItNames) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused by the engine" : "output exists");
    TFakeEngineScope engine;
    RedStill(*engine, 4, 3);
    FormatDetail detail;
    formats->BuildDetail(detail);
    if (refused) {
      engine->Actions["MediaConv_AddInputFile"] = [&] {
        engine->Codes["MediaConv_AddInputFile"] = engine->Calls.back() == "MediaConv_AddInputFile(/media/b.avi)" ? 2 : 0;
      };
    } else {
      dir.Write("b_avi." + detail.FileExt, "an earlier output");
    }
    Queue("/media/a.avi");
    Queue("/media/b.avi");
    struct TShown {
      String total, file;
      std::vector<double> bars;
      bool painted;
      COLORREF picture;
    } shown{};
    asked.clear();
    SetModalResponder([&](const ModalRequest& request) {
      asked.push_back(request.text);
      if (asked.size() > 1) return IDOK;
      Settle();  // the box is up: what the window shows now is what the user reads it against
      shown = {window->lblTotal->GetCaption(), window->lblFile->GetCaption(), Bars(),
               !GetUpdateRect(window->lblTotal->GetHandle(), nullptr, false) &&
                   !GetUpdateRect(window->lblFile->GetHandle(), nullptr, false),
               ColorToRGB(window->ImageReview->GetPicture()->GetBitmap()->GetCanvas()->GetPixel(160, 120))};
      Run(1500);  // the user reads the box while the window's timers tick
      return IDOK;
    });
    window->Show();
    Settle();
    engine->Position = 50000000;
    Run(300);
    EXPECT_EQ(window->lblTotal->GetCaption(), "[1/2]");
    engine->Position = 100000000;
    engine->Finished = 1;
    Run(300);
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked[0].find(refused ? "Converting occured exception\r\n" : "file 'b_avi."), String::npos) << asked[0];
    EXPECT_EQ(shown.total, "[2/2]");
    EXPECT_EQ(shown.file, "b.avi");
    EXPECT_EQ(shown.bars, (std::vector<double>{0, 50}));
    EXPECT_TRUE(shown.painted);
    EXPECT_EQ(shown.picture, ColorToRGB(clBlack)) << "a.avi's picture under b.avi";
    Run(600);
    EXPECT_EQ(window->btnCancel->GetCaption(), "Close");
    window->Close();
    Settle();
  }
}

TEST_F(ProgressWindowTest, ARealRunShowsWhatIsBeingConverted) {
  ScratchDir media;
  Make(media.File("one.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=12 -c:v libx264 -pix_fmt yuv420p");
  Make(media.File("two.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -c:v libx264 -pix_fmt yuv420p");
  Queue(media.File("one.mp4"), 120000000);
  Queue(media.File("two.mp4"), 20000000);
  window->Show();
  Settle();
  bool shot = false;
  for (int i = 0; i < 3000 && window->btnCancel->GetCaption() == "Cancel"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Run(300);
    if (!shot && window->pbCurr->GetPosition() >= 30 && window->lblTotal->GetCaption() == "[1/2]") {
      Run(1500);
      EXPECT_TRUE(SaveWindowShot(window->GetHandle(), "app-progress-alone"));
      shot = true;
    }
  }
  EXPECT_EQ(window->btnCancel->GetCaption(), "Close");
  EXPECT_EQ(window->lblTotal->GetCaption(), "[2/2]");
  EXPECT_EQ(host.Boxes, std::vector<String>{"All conversion tasks have been finished!"});
  EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u);
}

// Cancel is asked while a file converts and the next file's output exists. However long the
// question stays open, the run stands still behind it: the file under way ends, but the next one
// neither starts nor opens its replace question over this one, where the Enter meant for "yes,
// cancel" would replace the file the user kept. The answer decides: OK stops the run, Cancel lets
// it go on to ask about that file. The kept file is the same to the byte either way.
TEST_F(ProgressWindowTest, NothingMovesOnBehindTheCancelQuestion) {
  ScratchDir media;
  for (const char* name : {"a.mp4", "b.mp4"})
    Make(media.File(name), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  FormatDetail detail;
  formats->BuildDetail(detail);
  const String keptName = "b_mp4." + detail.FileExt;
  const String mine = "the user's own file, not to be replaced";
  struct Case {
    const char* how;
    int reply;
  } cases[] = {{"the Cancel button", IDOK}, {"the window manager's close", IDOK}, {"the Cancel button", IDCANCEL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(String(c.how) + (c.reply == IDOK ? ", OK" : ", Cancel"));
    dir.Write(keptName, mine);
    DeleteFile(dir.File("a_mp4." + detail.FileExt));
    asked.clear();
    host.Boxes.clear();
    Queue(media.File("a.mp4"), 10000000);
    Queue(media.File("b.mp4"), 10000000);
    window->Show();
    Settle();
    ASSERT_TRUE(window->GetRun()->IsJobRunning());
    bool questionOpen = false;
    SetModalResponder([&](const ModalRequest& request) {
      asked.push_back(request.text);
      // A box over the question gets the Enter meant for it; one after it, the user's Cancel.
      if (request.text != "Cancel conversion?") return questionOpen ? IDOK : IDCANCEL;
      questionOpen = true;
      // Open while the file under way ends, and for three polls after it.
      for (int idle = 0, i = 0; i < 6000 && idle < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Run(300);
        idle = converter.IsFinished() ? idle + 1 : 0;
      }
      questionOpen = false;
      return c.reply;
    });
    if (c.how == std::string("the Cancel button")) {
      window->btnCancelClick(window->btnCancel);
    } else {
      PostMessage(window->GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
      Settle();
    }
    EXPECT_EQ(asked, std::vector<String>{"Cancel conversion?"});
    EXPECT_TRUE(host.Boxes.empty());
    if (c.reply == IDCANCEL) {
      EXPECT_TRUE(window->GetVisible());
      for (int i = 0; i < 1000 && window->btnCancel->GetCaption() == "Cancel"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Run(300);
      }
      EXPECT_EQ(asked, (std::vector<String>{"Cancel conversion?",
                                            "Are you sure you want to replace the exiting file '" + keptName + "'?"}));
      EXPECT_EQ(host.Boxes, std::vector<String>{"All conversion tasks have been finished!\r\n\r\nThese files were "
                                                "not converted:\r\nb.mp4: the existing file was kept"});
      window->Close();
    }
    EXPECT_FALSE(window->GetVisible());
    EXPECT_TRUE(dir.Read(keptName) == mine) << "the kept file was replaced";
  }
}

TEST_F(ProgressWindowTest, ACancelledRunLeavesNothingAndTheNextRunWorks) {
  ScratchDir media;
  Make(media.File("long.mp4"), "-f lavfi -i testsrc2=size=640x480:rate=25:duration=30 -c:v libx264 -pix_fmt yuv420p");
  Make(media.File("short.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=1 -c:v libx264 -pix_fmt yuv420p");
  Queue(media.File("long.mp4"), 300000000);
  MediaConvSetParts(1);  // one stream: slow enough to be caught in the middle
  window->Show();
  Settle();
  for (int i = 0; i < 1000 && window->pbCurr->GetPosition() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Run(300);
  }
  ASSERT_TRUE(window->GetRun()->IsJobRunning());
  window->btnCancelClick(window->btnCancel);
  MediaConvSetParts(0);
  EXPECT_EQ(asked, std::vector<String>{"Cancel conversion?"});
  EXPECT_FALSE(window->GetVisible());
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<String>{}) << "no output, no temporary file";

  Queue(media.File("short.mp4"), 10000000);
  window->Show();
  Settle();
  for (int i = 0; i < 1000 && window->btnCancel->GetCaption() == "Cancel"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Run(300);
  }
  EXPECT_EQ(window->btnCancel->GetCaption(), "Close");
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<String>{"short_mp4.wmv"});
  EXPECT_EQ(host.Boxes, std::vector<String>{"All conversion tasks have been finished!"});
}

}  // namespace

