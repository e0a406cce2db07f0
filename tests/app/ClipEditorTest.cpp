// The clip editor over a scripted engine: opening, pages, live effects, the trim edits and the
// looping preview, the seek bar's reactions, the crop geometry and OK.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "ClipEditorTestSupport.h"
#include "FakeEngine.h"
#include "KeySteps.h"
#include "PageTabs.h"
#include "backend/ScriptedInput.h"
#include "core/GlobalFun.h"
#include "rtl/Math.h"
#include "tests/gdi/InstalledFaces.h"
#include "user/Backend.h"
#include "user/VirtualKeys.h"
#include "user/WindowTree.h"
#include "vcl/CaptionRows.h"
#include "vcl/Mask.h"

namespace {

constexpr Int64 kSecond = 10'000'000;  // in 100 ns

class ClipEditorFakeTest : public ClipEditorTest {
 protected:
  TFakeEngineScope engine;
  bool Called(const std::string& Call) {
    for (const std::string& c : engine->Calls)
      if (c == Call) return true;
    return false;
  }
  // The messages of the exceptions the application's handler is given from CatchExceptions on.
  struct TCaught : TObject {
    std::vector<String> log;
    void Log(TObject*, Exception* E) { log.push_back(E->Message()); }
  } caught;
  void CatchExceptions() { Application()->SetOnException(MakeEvent<&TCaught::Log>(&caught)); }
  // The pixel of the crop page's selection window at (X, Y) of it, as 0x00RRGGBB.
  uint32_t CropPixel(Integer X, Integer Y) {
    PixelSurface surface;
    EXPECT_TRUE(GetWindowSurface(editor->GetHandle(), &surface));
    TRect form;
    GetWindowRect(editor->GetHandle(), &form);
    const TRect window = editor->GetCropWindowRect();
    const POINT at = At(editor->PanelCrop, window.Left + X, window.Top + Y);
    return surface.Row32(at.Y - form.Top)[at.X - form.Left] & 0x00FFFFFF;
  }
  // The rows of the selection window where column X shows the frame's white line over the black
  // of a page without a still.
  std::vector<Integer> FrameRowsAt(Integer X) {
    Settle();
    std::vector<Integer> rows;
    for (Integer y = 0; y < editor->GetCropWindowRect().Height(); ++y)
      if (CropPixel(X, y) == 0xFFFFFF) rows.push_back(y);
    return rows;
  }
  // The columns where row Y shows the frame's line.
  std::vector<Integer> FrameColumnsAt(Integer Y) {
    Settle();
    std::vector<Integer> columns;
    for (Integer x = 0; x < editor->GetCropWindowRect().Width(); ++x)
      if (CropPixel(x, Y) == 0xFFFFFF) columns.push_back(x);
    return columns;
  }
  // The picture the player answers for a snapshot: 64 x 48, every byte Shade.
  void GiveSnapshot(Byte Shade) {
    engine->Snapshot.assign(64 * 48 * 4, Shade);
    engine->SnapWidth = 64;
    engine->SnapHeight = 48;
  }
};

// The trim page's fields stand clear of their captions' text whatever font draws them, in one
// column with their buttons beside them; where the project's interface face draws them, where the
// form puts them.
TEST_F(ClipEditorFakeTest, TrimFieldsStandClearOfTheirCaptions) {
  const std::pair<const char*, TWbMaskEdit*> kRows[] = {
      {"lblStart", editor->edtStart}, {"lblEnd", editor->edtEnd}, {"lblLength", editor->edtLength}};
  for (auto [name, field] : kRows) {
    SCOPED_TRACE(name);
    auto* caption = dynamic_cast<TControl*>(editor->FindComponent(name));
    ASSERT_NE(caption, nullptr);
    EXPECT_GE(field->GetLeft(), caption->GetLeft() + caption->GetWidth() + kCaptionGap);
    EXPECT_EQ(field->GetLeft(), editor->edtStart->GetLeft());
    if (DrawingFamily("Tahoma") == "Liberation Sans") {
      EXPECT_EQ(field->GetLeft(), 104);
    }
  }
  auto* apply = dynamic_cast<TControl*>(editor->FindComponent("btnStartApply"));
  ASSERT_NE(apply, nullptr);
  EXPECT_EQ(apply->GetLeft() - editor->edtStart->GetLeft(), 194 - 104);
}

TEST_F(ClipEditorFakeTest, OpeningShowsTheTaskAndStartsThePreview) {
  // As loaded, before any file, the Trim page is the one shown.
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshTrim);
  EXPECT_EQ(editor->pgcClip->GetTabIndex(), 1);
  task.Volume = 150;
  task.Brightness = -20;
  OpenClip("/in/a.avi", 640, 480, 83 * kSecond + 5'000);
  EXPECT_EQ(editor->edtStart->GetText(), "00:00:00.000");
  EXPECT_EQ(editor->edtEnd->GetText(), "00:01:23.000");
  EXPECT_EQ(editor->edtLength->GetText(), "00:01:23.000");
  EXPECT_TRUE(Called("MediaPlayer_Seek(0," + std::to_string(83 * kSecond + 5'000) + ")"));
  EXPECT_EQ(editor->lblVolume->GetCaption(), "150%");
  EXPECT_EQ(editor->lblBrightness->GetCaption(), "-20%");
  EXPECT_TRUE(Called("MediaPlayer_SetBrightness(-20)"));
  // The player reported "playing": the position is followed and the pause image shows.
  EXPECT_TRUE(editor->TimerUpdatePos->GetEnabled());
  EXPECT_TRUE(editor->ImagePause->GetVisible());
  EXPECT_FALSE(editor->ImagePlay->GetVisible());
  EXPECT_EQ(editor->RangeSlider->GetMax(), 83000);
  EXPECT_EQ(editor->RangeSlider->GetEnd(), 83000);
  // The pause image pauses the preview, which stops following the position; play resumes it.
  ScriptClick(At(editor->ImagePause, 11, 11));
  Settle();
  EXPECT_TRUE(Called("MediaPlayer_Pause()"));
  EXPECT_FALSE(editor->TimerUpdatePos->GetEnabled());
  EXPECT_TRUE(editor->ImagePlay->GetVisible());
  clock.Advance(1000);
  ScriptClick(At(editor->ImagePlay, 11, 11));
  Settle();
  EXPECT_TRUE(Called("MediaPlayer_Continue()"));
  EXPECT_TRUE(editor->TimerUpdatePos->GetEnabled());
}

TEST_F(ClipEditorFakeTest, AudioOnlyFilesOpenOnTrimWithTheOtherPagesInert) {
  OpenClip("/in/a.mp3", 0, 0, 10 * kSecond);
  editor->ShowCropPage();
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshTrim);
  editor->ShowEffectPage();
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshTrim);
  EXPECT_FALSE(editor->tshVideo->GetEnabled());
  EXPECT_FALSE(editor->tshCrop->GetEnabled());
  EXPECT_TRUE(editor->tshTrim->GetEnabled());
  // The tab can still be chosen; the surface stays the preview and no snapshots are taken.
  editor->pgcClip->SetActivePage(editor->tshCrop);
  Settle();
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshCrop);
  EXPECT_TRUE(editor->PanelPlay->GetVisible());
  EXPECT_FALSE(editor->tmrUpdateCrop->GetEnabled());
  // What a page without use holds shows as it is and takes no input: a click on the volume bar
  // moves nothing and reaches no preview.
  for (TControl* control : std::initializer_list<TControl*>{editor->trbVolume, editor->btnResetEffect, editor->speLeft})
    EXPECT_TRUE(control->GetEnabled()) << control->GetName();
  editor->pgcClip->SetActivePage(editor->tshVideo);
  Settle();
  EXPECT_FALSE(editor->trbVolume->CanFocus());
  engine->Calls.clear();
  ScriptClick(At(editor->trbVolume, editor->trbVolume->GetWidth() - 8, editor->trbVolume->GetHeight() / 2));
  Settle();
  EXPECT_EQ(editor->trbVolume->GetPosition(), 100);
  EXPECT_TRUE(engine->CallsOf("MediaPlayer_SetVolume").empty());
  editor->Close();
  OpenClip("/in/b.avi", 640, 480, 10 * kSecond);
  EXPECT_TRUE(editor->trbVolume->CanFocus());
}

TEST_F(ClipEditorFakeTest, VolumeActsOnThePreviewAndCancelKeepsTheTask) {
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->trbVolume->SetPosition(250);
  EXPECT_EQ(editor->lblVolume->GetCaption(), "250%");
  EXPECT_TRUE(Called("MediaPlayer_SetVolume(250)"));
  editor->ButtonCancel->Click();
  editor->Close();
  EXPECT_EQ(task.Volume, 100);
  EXPECT_TRUE(Called("MediaPlayer_Stop()"));
  // The next file with the same volume still gets it in its preview.
  TTaskInfo next;
  next.Volume = 250;
  next.EndTime = 10 * kSecond;
  context.Task = &next;
  engine->Calls.clear();
  editor->Show();
  editor->Open(&player, &context);
  EXPECT_TRUE(Called("MediaPlayer_SetVolume(250)"));
}

TEST_F(ClipEditorFakeTest, ThePreviewLoopsInsideTheSelection) {
  task.StartTime = 10 * kSecond;
  task.EndTime = 20 * kSecond;
  OpenClip("/in/a.avi", 640, 480, 60 * kSecond);
  engine->Calls.clear();
  engine->Position = 15 * kSecond;
  clock.Advance(100);
  Settle();
  EXPECT_EQ(editor->RangeSlider->GetPosition(), 15000);
  EXPECT_TRUE(engine->CallsOf("MediaPlayer_Seek").empty());
  engine->Position = 20 * kSecond;
  clock.Advance(100);
  Settle();
  EXPECT_EQ(engine->CallsOf("MediaPlayer_Seek"),
            std::vector<std::string>{"MediaPlayer_Seek(100000000,100000000)"});
}

TEST_F(ClipEditorFakeTest, ReleasingTheEndHandleSeeksAndFollowsThePositionAgain) {
  OpenClip("/in/a.avi", 640, 480, 100 * kSecond);
  editor->ShowEffectPage();
  engine->Calls.clear();
  TImage* handle = editor->RangeSlider->imgEnd;
  POINT from = At(handle, 5, 9);
  ScriptDrag(from, {from.X - 100, from.Y});
  Settle();
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshTrim);
  const Double end = editor->RangeSlider->GetEnd();
  EXPECT_LT(end, 100000);
  EXPECT_EQ(editor->edtEnd->GetText(), FormatMilliseconds(true, Int64(end)));
  EXPECT_EQ(engine->CallsOf("MediaPlayer_Seek"),
            std::vector<std::string>{"MediaPlayer_Seek(0," + std::to_string(Round(end * 10000)) + ")"});
  EXPECT_TRUE(editor->TimerUpdatePos->GetEnabled());
}

TEST_F(ClipEditorFakeTest, ApplyingAReversedRangeShowsNoLengthAndOkRefusesIt) {
  OpenClip("/in/a.avi", 640, 480, 60 * kSecond);
  editor->edtStart->SetText("00:00:05.000");
  editor->edtEnd->SetText("00:00:02.000");
  editor->btnStartApply->Click();
  EXPECT_EQ(editor->edtLength->GetText(), "00:00:00.000");
  EXPECT_TRUE(Called("MediaPlayer_Seek(50000000,-30000000)"));
  editor->ButtonOK->Click();
  EXPECT_EQ(editor->GetModalResult(), mrNone);
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_EQ(task.StartTime, 0);
  EXPECT_EQ(task.EndTime, 60 * kSecond);
}

TEST_F(ClipEditorFakeTest, OkStoresEveryFieldIn64BitTicks) {
  OpenClip("/in/a.avi", 640, 480, 600 * kSecond);
  editor->trbVolume->SetPosition(300);
  editor->trbBrightness->SetPosition(12);
  editor->trbContrast->SetPosition(-40);
  editor->edtStart->SetText("00:03:40.250");
  editor->edtEnd->SetText("00:09:00.000");
  editor->cbLetterBox->SetItemIndex(2);
  editor->ButtonOK->Click();
  EXPECT_EQ(editor->GetModalResult(), mrOk);
  EXPECT_EQ(task.StartTime, Int64(220250) * 10000);
  EXPECT_EQ(task.EndTime, Int64(540000) * 10000);
  EXPECT_EQ(task.Volume, 300);
  EXPECT_EQ(task.Brightness, 12);
  EXPECT_EQ(task.Contrast, -40);
  EXPECT_EQ(task.LetterboxMode, 2);
  EXPECT_EQ(task.Crop, (TRect{0, 0, 640, 480}));
}

TEST_F(ClipEditorFakeTest, BadStartTimesGetTheirOwnMessage) {
  OpenClip("/in/a.avi", 640, 480, 60 * kSecond);
  String message;
  editor->edtStartValidateError(editor->edtStart, message);
  EXPECT_EQ(message, "Invalid input time, xx:xx:xx.xxx");
}

// A start time typed, then emptied and left: the editor's own message, the emptying taken back and
// the time typed before it kept, the focus still there; leaving it then goes through.
TEST_F(ClipEditorFakeTest, AnEmptiedStartTimeIsTakenBackToTheTimeTypedBefore) {
  OpenClip("/in/a.avi", 640, 480, 60 * kSecond);
  ScriptClick(TabPoint(editor->pgcClip, editor->tshTrim));
  Settle();
  CatchExceptions();
  clock.Advance(1000);  // never a double click
  ScriptClick(At(editor->edtStart, editor->edtStart->GetWidth() / 2, editor->edtStart->GetHeight() / 2));
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("00:00:01.250");
  ScriptKeyPress('A', kCtrl);
  ScriptKeyPress(VK_BACK);
  ScriptKeyPress(VK_TAB);
  Settle();
  EXPECT_EQ(caught.log, std::vector<String>{"Invalid input time, xx:xx:xx.xxx"});
  EXPECT_EQ(editor->edtStart->GetText(), "00:00:01.250");
  EXPECT_EQ(GetFocus(), editor->edtStart->GetHandle());
  ScriptKeyPress(VK_TAB);
  Settle();
  EXPECT_EQ(caught.log.size(), 1u);
  EXPECT_NE(GetFocus(), editor->edtStart->GetHandle());
}

// A half-typed time is refused by Enter, which presses OK with the focus still in the field, as it
// is by Tab: the field's own message, the focus kept, and the stored range untouched.
TEST_F(ClipEditorFakeTest, EnterRefusesAHalfTypedTimeAsTabDoes) {
  task.StartTime = 2 * kSecond;
  task.EndTime = 8 * kSecond;
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  ScriptClick(TabPoint(editor->pgcClip, editor->tshTrim));
  Settle();
  CatchExceptions();
  struct Case {
    TWbMaskEdit* edit;
    String typed, message;
  };
  for (const Case& c : {Case{editor->edtStart, "00:0", "Invalid input time, xx:xx:xx.xxx"},
                        Case{editor->edtEnd, "99:99:99", SMaskEditErr}}) {
    SCOPED_TRACE(c.typed);
    caught.log.clear();
    editor->SetModalResult(mrNone);
    clock.Advance(1000);  // never a double click
    ScriptClick(At(c.edit, c.edit->GetWidth() / 2, c.edit->GetHeight() / 2));
    ScriptKeyPress('A', kCtrl);
    ScriptTypeText(c.typed);
    ScriptKeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(caught.log, std::vector<String>{c.message});
    EXPECT_EQ(editor->GetModalResult(), mrNone);
    EXPECT_EQ(GetFocus(), c.edit->GetHandle());
    EXPECT_EQ(task.StartTime, 2 * kSecond);
    EXPECT_EQ(task.EndTime, 8 * kSecond);
    c.edit->Reset();  // the typing abandoned, as Esc in a modal editor does
  }
  // A whole time goes through Enter.
  clock.Advance(1000);
  ScriptClick(At(editor->edtStart, editor->edtStart->GetWidth() / 2, editor->edtStart->GetHeight() / 2));
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("00:00:03.000");
  ScriptKeyPress(VK_RETURN);
  Settle();
  EXPECT_EQ(editor->GetModalResult(), mrOk);
  EXPECT_EQ(task.StartTime, 3 * kSecond);
}

// Ctrl+Tab and a click on another tab with a time the field refuses: the field's message once,
// the Trim page stays whole and in front with the focus in the field, and the crop surface stays
// hidden; no other message follows, also when the editor is then closed.
TEST_F(ClipEditorFakeTest, ARefusedTimeKeepsTheTrimPageInFront) {
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  ScriptClick(TabPoint(editor->pgcClip, editor->tshTrim));
  Settle();
  CatchExceptions();
  TWbMaskEdit* end = editor->edtEnd;
  clock.Advance(1000);
  ScriptClick(At(end, end->GetWidth() / 2, end->GetHeight() / 2));
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("99:99:99");
  const POINT cropTab = TabPoint(editor->pgcClip, editor->tshCrop);
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how ? "a click on the tab" : "Ctrl+Tab");
    caught.log.clear();
    clock.Advance(1000);
    if (how)
      ScriptClick(cropTab);
    else
      ScriptKeyPress(VK_TAB, kCtrl);
    Settle();
    EXPECT_EQ(caught.log, std::vector<String>{SMaskEditErr});
    EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshTrim);
    EXPECT_EQ(editor->pgcClip->GetTabIndex(), editor->tshTrim->GetVisibleTabIndex());
    EXPECT_TRUE(editor->tshTrim->GetVisible());
    EXPECT_FALSE(editor->tshCrop->GetVisible());
    EXPECT_TRUE(editor->PanelPlay->GetVisible());
    EXPECT_FALSE(editor->PanelCrop->GetVisible());
    EXPECT_FALSE(editor->tmrUpdateCrop->GetEnabled());
    EXPECT_EQ(GetFocus(), end->GetHandle());
  }
  // Closed with the refused time still typed: the editor goes without a word, and the task keeps
  // its range.
  caught.log.clear();
  editor->ButtonCancel->Click();
  editor->Close();
  Settle();
  EXPECT_TRUE(caught.log.empty()) << caught.log.front();
  EXPECT_EQ(task.EndTime, 10 * kSecond);
}

// A trim time typed as a person types it: a click into the edit, select all, the time, Tab. The
// times stay as typed, past the file's end too; Apply shows their length and OK stores them.
TEST_F(ClipEditorFakeTest, TypedTrimTimesStayAsTypedPastTheFileToo) {
  OpenClip("/in/a.avi", 640, 480, 8 * kSecond);
  ScriptClick(TabPoint(editor->pgcClip, editor->tshTrim));
  Settle();
  auto type = [&](TWbMaskEdit* Edit, const String& Time) {
    clock.Advance(1000);  // never a double click
    ScriptClick(At(Edit, Edit->GetWidth() / 2, Edit->GetHeight() / 2));
    ScriptKeyPress('A', kCtrl);
    ScriptTypeText(Time);
    ScriptKeyPress(VK_TAB);
    Settle();
  };
  struct Case {
    TWbMaskEdit* edit;
    String typed, length;
  };
  const Case cases[] = {
      {editor->edtEnd, "00:00:05.500", "00:00:05.500"},
      {editor->edtStart, "00:00:01.250", "00:00:04.250"},
      {editor->edtEnd, "50:00:00.000", "49:59:58.750"},
      {editor->edtStart, "00:01:00.000", "49:59:00.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    type(c.edit, c.typed);
    EXPECT_EQ(c.edit->GetText(), c.typed);
    editor->btnStartApply->Click();
    EXPECT_EQ(c.edit->GetText(), c.typed);
    EXPECT_EQ(editor->edtLength->GetText(), c.length);
  }
  type(editor->edtStart, "00:00:02.000");
  type(editor->edtEnd, "12:00:00.000");
  EXPECT_EQ(editor->edtEnd->GetText(), "12:00:00.000");
  editor->ButtonOK->Click();
  EXPECT_EQ(editor->GetModalResult(), mrOk);
  EXPECT_EQ(task.StartTime, 2 * kSecond);
  EXPECT_EQ(task.EndTime, 12 * 3600 * kSecond);

  // A time longer than the field shows is its longest, which the field shows again whole.
  type(editor->edtEnd, "99:99:99.999");
  editor->btnEndApply->Click();
  EXPECT_EQ(editor->edtLength->GetText(), "99:59:57.999");
  editor->ButtonOK->Click();
  EXPECT_EQ(task.EndTime, Int64(359'999'999) * 10'000);
  editor->Close();
  OpenClip("/in/a.avi", 640, 480, 8 * kSecond);
  EXPECT_EQ(editor->edtEnd->GetText(), "99:59:59.999");
}

// Tab onto a button of a page and Enter: that button is pressed, as by Space, and the editor stays
// open; OK is Enter's only from the other controls.
TEST_F(ClipEditorFakeTest, EnterPressesTheFocusedButtonNotOk) {
  task.Crop = {10, 20, 300, 200};
  OpenClip("/in/a.avi", 640, 480, 8 * kSecond);
  ScriptClick(TabPoint(editor->pgcClip, editor->tshTrim));
  Settle();
  clock.Advance(1000);
  ScriptClick(At(editor->edtEnd, editor->edtEnd->GetWidth() / 2, editor->edtEnd->GetHeight() / 2));
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("00:00:05.500");
  Settle();
  auto tabTo = [&](TWinControl* Control) {
    for (int i = 0; i < 30 && !FocusIn(Control); ++i) {
      ScriptKeyPress(VK_TAB);
      Settle();
    }
    ASSERT_TRUE(FocusIn(Control)) << Control->GetName() << " is reached by Tab";
  };
  tabTo(editor->btnStartApply);
  ScriptKeyPress(VK_RETURN);
  Settle();
  EXPECT_EQ(editor->GetModalResult(), mrNone);
  EXPECT_EQ(editor->edtLength->GetText(), "00:00:05.500");
  tabTo(editor->btnResetTrim);
  ScriptKeyPress(VK_RETURN);
  Settle();
  EXPECT_EQ(editor->GetModalResult(), mrNone);
  EXPECT_EQ(editor->edtEnd->GetText(), "00:00:08.000");

  ScriptClick(TabPoint(editor->pgcClip, editor->tshCrop));
  Settle();
  tabTo(editor->btnCropReset);
  ScriptKeyPress(VK_RETURN);
  Settle();
  EXPECT_EQ(editor->GetModalResult(), mrNone);
  EXPECT_EQ(SpinCrop(), (TRect{0, 0, 640, 480}));
  EXPECT_EQ(task.Crop, (TRect{10, 20, 300, 200})) << "nothing stored before OK";

  tabTo(editor->speLeft);
  ScriptKeyPress(VK_RETURN);
  Settle();
  EXPECT_EQ(editor->GetModalResult(), mrOk);
}

TEST_F(ClipEditorFakeTest, AClickedSliderTakesTheArrowKeysAndCtrlTabTurnsThePages) {
  OpenClip("/in/a.avi", 640, 480, 8 * kSecond);
  ScriptClick(TabPoint(editor->pgcClip, editor->tshVideo));
  Settle();
  TWbTrackBar* slider = editor->trbVolume;
  const TRect thumb = slider->GetThumbRect();
  clock.Advance(1000);
  ScriptClick(At(slider, (thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2));
  Settle();
  EXPECT_TRUE(slider->Focused());
  ScriptKeyPress(VK_RIGHT);
  ScriptKeyPress(VK_RIGHT);
  Settle();
  EXPECT_EQ(slider->GetPosition(), 102);
  EXPECT_EQ(editor->lblVolume->GetCaption(), "102%");
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshVideo);
  ScriptKeyPress(VK_TAB, kCtrl);
  Settle();
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshTrim);
  ScriptKeyPress(VK_TAB, kCtrl | kShift);
  Settle();
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshVideo);
}

// ---- Crop ---------------------------------------------------------------------------------------

TEST_F(ClipEditorFakeTest, TheSelectionWindowFitsThePictureIntoThePanel) {
  struct Case {
    Integer w, h;
    Double scale;
    TRect window;
    TSize pixel = {1, 1};
    Double across = 0;  // the scale across a source pixel, when not `scale`
  };
  const Case cases[] = {{720, 480, 0.5, {0, 15, 360, 255}},
                        {640, 480, 0.5625, {0, 0, 360, 270}},
                        {320, 240, 1.125, {0, 0, 360, 270}},
                        {480, 480, 0.5625, {45, 0, 315, 270}},
                        // Pixels that are not square: the picture is fitted as it is shown.
                        {720, 480, 0.5625, {0, 0, 360, 270}, {8, 9}, 0.5},            // 4:3 DVD, 640 x 480
                        {720, 480, 0.421875, {0, 34, 360, 236}, {32, 27}, 0.5},       // 16:9 DVD
                        {1440, 1080, 0.1875, {0, 34, 360, 236}, {4, 3}, 0.25}};       // HDV, 1920 x 1080
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " " << c.pixel.cx << ":" << c.pixel.cy);
    task.Crop = {};
    task.PixelAspect = c.pixel;
    OpenClip("/in/a.avi", c.w, c.h, 10 * kSecond);
    EXPECT_DOUBLE_EQ(editor->GetCropScale(), c.scale);
    EXPECT_DOUBLE_EQ(editor->GetCropScaleAcross(), c.across > 0 ? c.across : c.scale);
    EXPECT_EQ(editor->GetCropWindowRect(), c.window);
    EXPECT_EQ(editor->speRight->GetMax(), c.w);
    EXPECT_EQ(editor->speBottom->GetMax(), c.h);
    editor->Close();
  }
}

TEST_F(ClipEditorFakeTest, SpinsAndSelectionFollowEachOther) {
  OpenClip("/in/a.avi", 720, 480, 10 * kSecond);
  editor->ShowCropPage();
  Settle();
  // Left 5 is 2.5 window pixels: halves go to even (2), so a drag of 4 reports 6, or 12 pixels.
  editor->speLeft->SetValue(5);
  editor->speTop->SetValue(100);
  editor->speRight->SetValue(401);
  editor->speBottom->SetValue(300);
  const TRect window = editor->GetCropWindowRect();
  POINT from = At(editor->PanelCrop, window.Left + 100, window.Top + 100);
  ScriptDrag(from, {from.X + 4, from.Y}, 1);
  Settle();
  EXPECT_EQ(SpinCrop(), (TRect{12, 100, 408, 300}));
  // A reported rectangle outside the picture is clamped by the spins.
  SendSelection(-10, 20, 400, 250);
  EXPECT_EQ(SpinCrop(), (TRect{0, 40, 720, 480}));
}

// The crop of a 4:3 DVD is framed over the picture as it is shown (640 x 480 in the whole panel):
// its source pixels are half a screen pixel across and 0.5625 down, both ways.
TEST_F(ClipEditorFakeTest, ADvdsCropIsFramedInItsShape) {
  task.Crop = {};
  task.PixelAspect = {8, 9};
  OpenClip("/in/a.vob", 720, 480, 10 * kSecond);
  editor->ShowCropPage();
  Settle();
  editor->speLeft->SetValue(90);
  editor->speTop->SetValue(48);
  editor->speRight->SetValue(630);
  editor->speBottom->SetValue(432);
  EXPECT_EQ(FrameColumnsAt(100), (std::vector<Integer>{45, 314}));
  EXPECT_EQ(FrameRowsAt(100), (std::vector<Integer>{27, 242}));
  SendSelection(60, 54, 300, 216);
  EXPECT_EQ(SpinCrop(), (TRect{120, 96, 600, 384}));
}

// A 16:9 picture fills 202.5 pixels of the panel's height in a window of 202: the spins are
// scaled by the fitted scale both ways, and the window's far edge is the picture's.
TEST_F(ClipEditorFakeTest, SideScreenPixelsFollowTheFittedScale) {
  task.Crop = {};
  OpenClip("/in/a.avi", 1920, 1080, 10 * kSecond);
  editor->ShowCropPage();
  Settle();
  // 500 and 1000 are 93.75 and 187.5 pixels at 0.1875 (the window's own 202 / 1080 would give
  // 93.5 and 187.04).
  editor->speTop->SetValue(500);
  editor->speBottom->SetValue(1000);
  EXPECT_EQ(FrameRowsAt(editor->GetCropWindowRect().Width() / 4), (std::vector<Integer>{94, 187}));
  struct Case {
    TRect reported, spins;
  };
  const Case cases[] = {{{0, 94, 360, 187}, {0, 501, 1920, 997}},
                        {{12, 94, 360, 202}, {64, 501, 1920, 1080}},
                        {{12, 0, 359, 201}, {64, 0, 1915, 1072}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported.Bottom);
    SendSelection(c.reported.Left, c.reported.Top, c.reported.Right, c.reported.Bottom);
    EXPECT_EQ(SpinCrop(), c.spins);
  }
  editor->Close();
  OpenClip("/in/b.avi", 640, 360, 10 * kSecond);
  editor->ShowCropPage();
  editor->speTop->SetValue(90);
  editor->speBottom->SetValue(359);
  EXPECT_EQ(FrameRowsAt(editor->GetCropWindowRect().Width() / 4), (std::vector<Integer>{51, 201}));
}

// The still reaches the selection window at the fitted picture's size, each of its pixels the
// nearest of the snapshot's: a 64 x 48 snapshot of a 640 x 480 source becomes 36 x 27 pixels,
// ten screen pixels each.
TEST_F(ClipEditorFakeTest, TheStillIsScaledToThePictureOnThePage) {
  engine->SnapWidth = 64;
  engine->SnapHeight = 48;
  engine->Snapshot.resize(64 * 48 * 4);
  for (size_t i = 0; i < engine->Snapshot.size(); i += 4) {
    const Byte column = Byte(i / 4 % 64), row = Byte(i / 4 / 64);
    engine->Snapshot[i] = Byte(column * 3);  // blue across, green down
    engine->Snapshot[i + 1] = Byte(row * 5);
    engine->Snapshot[i + 2] = 0x40;
  }
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->ShowCropPage();
  clock.Advance(300);
  Settle();
  const TRect window = editor->GetCropWindowRect();
  ASSERT_EQ(window, (TRect{0, 0, 360, 270}));
  std::set<uint32_t> across, down;
  for (Integer x = 10; x < 350; ++x) {
    const uint32_t p = CropPixel(x, 100);
    if (x % 10) {
      EXPECT_EQ(p, CropPixel(x - 1, 100)) << x;
    }
    across.insert(p);
  }
  for (Integer y = 10; y < 260; ++y) {
    const uint32_t p = CropPixel(100, y);
    if (y % 10) {
      EXPECT_EQ(p, CropPixel(100, y - 1)) << y;
    }
    down.insert(p);
  }
  EXPECT_EQ(across.size(), 34u);
  EXPECT_EQ(down.size(), 25u);
  // The top row of the snapshot stays at the top, its left column at the left.
  EXPECT_LT(CropPixel(100, 15) >> 8 & 0xFF, CropPixel(100, 255) >> 8 & 0xFF);
  EXPECT_LT(CropPixel(15, 100) & 0xFF, CropPixel(345, 100) & 0xFF);
}

// A recording whose pictures change their shape (720 x 576 of 16:15 pixels, shown 768 x 576,
// then 320 x 180): each still is shown in its own shape and the spins count its pixels; OK
// stores the crop in the source's pixels, and a crop left alone comes back as it was.
TEST_F(ClipEditorFakeTest, ARecordingThatChangesItsShapeIsCroppedInEachPicturesShape) {
  task.Crop = {72, 57, 648, 518};
  task.PixelAspect = {16, 15};
  auto giveStill = [&](Integer Width, Integer Height) {
    engine->Snapshot.assign(size_t(Width) * Height * 4, 0x80);
    engine->SnapWidth = Width;
    engine->SnapHeight = Height;
    clock.Advance(300);
    Settle();
  };
  OpenClip("/in/a.ts", 720, 576, 10 * kSecond);
  editor->ShowCropPage();
  giveStill(64, 48);
  EXPECT_EQ(editor->GetCropWindowRect(), (TRect{0, 0, 360, 270}));
  EXPECT_EQ(SpinCrop(), (TRect{72, 57, 648, 518}));

  giveStill(320, 180);
  EXPECT_EQ(editor->GetCropWindowRect(), (TRect{0, 34, 360, 236})) << "the wide picture is not squeezed";
  EXPECT_DOUBLE_EQ(editor->GetCropScale(), 1.125);
  EXPECT_DOUBLE_EQ(editor->GetCropScaleAcross(), 1.125);
  EXPECT_EQ(editor->speRight->GetMax(), 320);
  EXPECT_EQ(editor->speBottom->GetMax(), 180);
  EXPECT_EQ(SpinCrop(), (TRect{32, 18, 288, 162}));
  EXPECT_EQ(CropPixel(180, 100), 0x808080u) << "the still fills the window";
  editor->ButtonOK->Click();
  EXPECT_EQ(task.Crop, (TRect{72, 57, 648, 518})) << "untouched, the crop stays as it was";

  // The frame follows the wide picture's pixels; OK takes them back to the source's.
  SendSelection(45, 0, 315, 202);
  EXPECT_EQ(SpinCrop(), (TRect{40, 0, 280, 180}));
  editor->ButtonOK->Click();
  EXPECT_EQ(task.Crop, (TRect{90, 0, 630, 576}));

  giveStill(64, 48);
  EXPECT_EQ(editor->GetCropWindowRect(), (TRect{0, 0, 360, 270}));
  EXPECT_EQ(editor->speRight->GetMax(), 720);
  EXPECT_EQ(SpinCrop(), (TRect{90, 0, 630, 576}));
}

TEST_F(ClipEditorFakeTest, DraggingOneCornerKeepsTheOthersOnTheirPixels) {
  // 640 x 360 fills 202.5 pixels of the panel's height; the window gets 202 of them.
  struct Case {
    Integer w, h;
  };
  for (const Case& c : {Case{640, 360}, Case{720, 405}, Case{1920, 1080}, Case{480, 480}}) {
    SCOPED_TRACE(c.w);
    task.Crop = {};
    OpenClip("/in/a.avi", c.w, c.h, 10 * kSecond);
    editor->ShowCropPage();
    Settle();
    const TRect window = editor->GetCropWindowRect();
    POINT from = At(editor->PanelCrop, window.Left + 1, window.Top + 1);
    ScriptDrag(from, {from.X + 20, from.Y + 12}, 1);
    Settle();
    const TRect crop = SpinCrop();
    EXPECT_GT(crop.Left, 0);
    EXPECT_GT(crop.Top, 0);
    EXPECT_EQ(crop.Right, c.w);
    EXPECT_EQ(crop.Bottom, c.h);
    // The bottom right corner dragged in and back out reaches the picture's edges again.
    from = At(editor->PanelCrop, window.Right - 2, window.Bottom - 2);
    clock.Advance(1000);
    ScriptDrag(from, {from.X - 30, from.Y - 30}, 1);
    clock.Advance(1000);
    ScriptDrag({from.X - 30, from.Y - 30}, {from.X + 40, from.Y + 40}, 1);
    Settle();
    EXPECT_EQ(SpinCrop().Right, c.w);
    EXPECT_EQ(SpinCrop().Bottom, c.h);
    editor->Close();
  }
}

TEST_F(ClipEditorFakeTest, ResetShowsTheWholePictureOnFullScreen) {
  task.Crop = {10, 20, 300, 200};
  task.LetterboxMode = 3;
  OpenClip("/in/a.avi", 720, 480, 10 * kSecond);
  EXPECT_EQ(SpinCrop(), (TRect{10, 20, 300, 200}));
  EXPECT_EQ(editor->cbLetterBox->GetItemIndex(), 3);
  editor->btnCropReset->Click();
  EXPECT_EQ(SpinCrop(), (TRect{0, 0, 720, 480}));
  EXPECT_EQ(editor->cbLetterBox->GetText(), "Full screen");
}

TEST_F(ClipEditorFakeTest, TheCropPageShowsSnapshotsOnlyWhileItIsShown) {
  GiveSnapshot(0x80);
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->ShowCropPage();
  EXPECT_TRUE(editor->PanelCrop->GetVisible());
  EXPECT_FALSE(editor->PanelPlay->GetVisible());
  engine->Calls.clear();
  clock.Advance(300);
  Settle();
  // The first tick grows the buffer and asks again.
  EXPECT_EQ(engine->CallsOf("MediaPlayer_GetSnap").size(), 2u);
  // A click on another tab goes back to the playing video.
  POINT tab = At(editor->pgcClip, 20, 10);
  ScriptClick(tab);
  Settle();
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshVideo);
  EXPECT_TRUE(editor->PanelPlay->GetVisible());
  EXPECT_FALSE(editor->PanelCrop->GetVisible());
  EXPECT_FALSE(editor->tmrUpdateCrop->GetEnabled());
}

// A snapshot the player cannot give stops the crop page's stills and reaches the application's
// handler once; the page keeps the picture it had.
TEST_F(ClipEditorFakeTest, AFailingSnapshotStopsTheStillsAndKeepsTheLastPicture) {
  GiveSnapshot(0x80);
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->ShowCropPage();
  CatchExceptions();
  clock.Advance(300);
  Settle();
  ASSERT_EQ(CropPixel(100, 100), 0x808080u);
  engine->Codes["MediaPlayer_GetSnap"] = 1;
  clock.Advance(300);
  Settle();
  EXPECT_EQ(caught.log.size(), 1u);
  EXPECT_FALSE(editor->tmrUpdateCrop->GetEnabled());
  clock.Advance(900);
  Settle();
  EXPECT_EQ(caught.log.size(), 1u);
  EXPECT_EQ(CropPixel(100, 100), 0x808080u);
}

// Each still reaches the selection window as a bitmap file of the fitted picture's size: one
// "snap" file of the temporary folder, written over by every tick and removed with the editor.
TEST_F(ClipEditorFakeTest, StillsGoThroughOneSnapFileInTheTemporaryFolder) {
  auto snapFiles = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(temporary.Path()))
      // The platform names temporary files from the prefix's first three letters.
      if (entry.path().filename().string().rfind("sna", 0) == 0) names.push_back(entry.path().string());
    return names;
  };
  GiveSnapshot(0x80);
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->ShowCropPage();
  clock.Advance(300);
  Settle();
  const std::vector<std::string> first = snapFiles();
  ASSERT_EQ(first.size(), 1u);
  TBitmap written;
  written.LoadFromFile(first[0]);
  // 64 x 48 fitted into 360 x 270.
  EXPECT_EQ(written.GetWidth(), 36);
  EXPECT_EQ(written.GetHeight(), 27);
  EXPECT_EQ(written.GetCanvas()->GetPixel(10, 10) & 0xFFFFFF, 0x808080);
  EXPECT_EQ(CropPixel(100, 100), 0x808080u);

  GiveSnapshot(0x40);
  clock.Advance(300);
  Settle();
  EXPECT_EQ(snapFiles(), first);
  written.LoadFromFile(first[0]);
  EXPECT_EQ(written.GetCanvas()->GetPixel(10, 10) & 0xFFFFFF, 0x404040);
  EXPECT_EQ(CropPixel(100, 100), 0x404040u);
  editor->Close();
  EXPECT_EQ(snapFiles(), first);
  forms.erase(std::find(forms.begin(), forms.end(), editor));
  delete editor;
  editor = nullptr;
  EXPECT_TRUE(snapFiles().empty());
}

// Without a temporary folder to write in, the crop page's stills stop and the application's
// handler says why once.
TEST_F(ClipEditorFakeTest, AStillThatCannotBeWrittenStopsTheStills) {
  GiveSnapshot(0x80);
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->ShowCropPage();
  CatchExceptions();
  setenv("TMPDIR", temporary.File("gone").c_str(), 1);
  clock.Advance(300);
  Settle();
  ASSERT_EQ(caught.log.size(), 1u);
  EXPECT_NE(caught.log[0].find("Cannot create a temporary file"), String::npos) << caught.log[0];
  EXPECT_FALSE(editor->tmrUpdateCrop->GetEnabled());
  clock.Advance(900);
  Settle();
  EXPECT_EQ(caught.log.size(), 1u);
}

// Paused, nothing changes on its own: the crop page's still rests once it has stayed the same a
// while and the position shows a seek once; both follow the picture again after a seek.
TEST_F(ClipEditorFakeTest, APausedPreviewLetsItsTimersRest) {
  GiveSnapshot(0x80);
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->ShowCropPage();
  ScriptClick(At(editor->ImagePause, 11, 11));
  Settle();
  ASSERT_TRUE(editor->tmrUpdateCrop->GetEnabled());
  ASSERT_FALSE(editor->TimerUpdatePos->GetEnabled());
  for (int tick = 0; tick < 10; ++tick) {
    clock.Advance(300);
    Settle();
  }
  EXPECT_FALSE(editor->tmrUpdateCrop->GetEnabled());

  engine->Position = 4 * kSecond;
  editor->btnResetTrim->Click();  // a seek while paused
  EXPECT_TRUE(editor->tmrUpdateCrop->GetEnabled());
  EXPECT_TRUE(editor->TimerUpdatePos->GetEnabled());
  clock.Advance(100);
  Settle();
  EXPECT_EQ(editor->RangeSlider->GetPosition(), 4000);
  EXPECT_FALSE(editor->TimerUpdatePos->GetEnabled());
  // The seek's picture comes a moment later: the still follows it and rests again after.
  GiveSnapshot(0x40);
  for (int tick = 0; tick < 3; ++tick) {
    clock.Advance(300);
    Settle();
  }
  EXPECT_TRUE(editor->tmrUpdateCrop->GetEnabled());
  for (int tick = 0; tick < 10; ++tick) {
    clock.Advance(300);
    Settle();
  }
  EXPECT_FALSE(editor->tmrUpdateCrop->GetEnabled());

  ScriptClick(At(editor->ImagePlay, 11, 11));
  Settle();
  EXPECT_TRUE(editor->tmrUpdateCrop->GetEnabled());
  EXPECT_TRUE(editor->TimerUpdatePos->GetEnabled());
}

// Minimizing the editor leaves its preview as it was: playing on, or paused.
TEST_F(ClipEditorFakeTest, AMinimizedEditorLeavesItsPreviewAsItWas) {
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  const HWND window = editor->GetHandle();
  for (bool pausedBefore : {false, true}) {
    SCOPED_TRACE(pausedBefore ? "paused before" : "playing");
    if (pausedBefore) {
      ScriptClick(At(editor->ImagePause, 11, 11));
      Settle();
    }
    engine->Calls.clear();
    SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Settle();
    ASSERT_TRUE(IsIconic(window));
    SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    Settle();
    ASSERT_FALSE(IsIconic(window));
    EXPECT_FALSE(Called("MediaPlayer_Pause()"));
    EXPECT_FALSE(Called("MediaPlayer_Continue()"));
    EXPECT_EQ(editor->ImagePause->GetVisible(), !pausedBefore);
  }
}

TEST_F(ClipEditorFakeTest, OkPutsTheCropInOrderAndRefusesAnEmptyOne) {
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->speLeft->SetValue(500);
  editor->speRight->SetValue(100);
  editor->ButtonOK->Click();
  EXPECT_EQ(task.Crop, (TRect{100, 0, 500, 480}));
  editor->speTop->SetValue(200);
  editor->speBottom->SetValue(200);
  editor->ButtonOK->Click();
  EXPECT_EQ(editor->GetModalResult(), mrNone);
  EXPECT_EQ(host.Boxes.size(), 1u);
  EXPECT_EQ(task.Crop, (TRect{100, 0, 500, 480}));
}

TEST_F(ClipEditorFakeTest, AFileWithoutVideoKeepsTheCropOfTheLastVideo) {
  OpenClip("/in/a.avi", 640, 480, 10 * kSecond);
  editor->speLeft->SetValue(50);
  editor->cbLetterBox->SetItemIndex(1);
  editor->Close();
  TTaskInfo sound;
  sound.Crop = {};
  sound.LetterboxMode = 0;
  task.Crop = {};
  context.Task = &sound;
  sound.EndTime = 5 * kSecond;
  context.HasVideo = false;
  context.Width = context.Height = 0;
  editor->Show();
  editor->Open(&player, &context);
  EXPECT_EQ(editor->cbLetterBox->GetItemIndex(), 0);
  editor->ButtonOK->Click();
  EXPECT_EQ(sound.Crop, TRect{});
  EXPECT_EQ(sound.LetterboxMode, 0);
  EXPECT_TRUE(editor->PanelPlay->GetVisible());
}

// The looping preview goes back at the end time in the edit, applied then, also before Apply is
// pressed.
TEST_F(ClipEditorFakeTest, TheLoopAppliesTheEndTimeInTheEdit) {
  OpenClip("/in/a.avi", 640, 480, 8 * kSecond);
  ScriptClick(TabPoint(editor->pgcClip, editor->tshTrim));
  Settle();
  editor->edtStart->SetText("00:00:01.000");
  editor->edtEnd->SetText("00:00:05.000");
  engine->Position = 3 * kSecond;
  engine->Calls.clear();
  clock.Advance(100);
  Settle();
  EXPECT_TRUE(engine->CallsOf("MediaPlayer_Seek").empty());
  engine->Position = 5 * kSecond;
  clock.Advance(100);
  Settle();
  EXPECT_EQ(engine->CallsOf("MediaPlayer_Seek"), std::vector<std::string>{"MediaPlayer_Seek(10000000,40000000)"});
  EXPECT_EQ(editor->RangeSlider->GetStart(), 1000);
  EXPECT_EQ(editor->RangeSlider->GetEnd(), 5000);
  EXPECT_EQ(editor->edtLength->GetText(), "00:00:04.000");
}

// The preview holds at the file's end, which the end time in the edit may lie past: the edit
// shows the length to the nearest millisecond (a sound file seldom ends on a whole one; this one
// shows 2.038 s), or a longer end was typed. The loop goes back at the file's end all the same.
TEST_F(ClipEditorFakeTest, TheLoopGoesBackAtTheFilesEndWhenTheEndTimeLiesPastIt) {
  constexpr Int64 kLength = 20'375'510;
  struct Case {
    const char* typedEnd;  // null: the end the editor opened with
    const char* seek;
  };
  const Case kCases[] = {{nullptr, "MediaPlayer_Seek(0,20380000)"}, {"00:00:09.000", "MediaPlayer_Seek(0,90000000)"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typedEnd ? c.typedEnd : "as opened");
    OpenClip("/in/a.mp3", 0, 0, kLength);
    if (c.typedEnd) editor->edtEnd->SetText(c.typedEnd);
    engine->Calls.clear();
    engine->Position = kLength - 10'000;
    clock.Advance(100);
    Settle();
    EXPECT_TRUE(engine->CallsOf("MediaPlayer_Seek").empty());
    engine->Position = kLength;
    clock.Advance(100);
    Settle();
    EXPECT_EQ(engine->CallsOf("MediaPlayer_Seek"), std::vector<std::string>{c.seek});
    editor->Close();
  }
}

// A video whose picture size is not known has no crop window, yet OK stores its Zoom choice.
TEST_F(ClipEditorFakeTest, AVideoOfUnknownSizeKeepsItsZoomChoice) {
  context.Path = "/in/a.avi";
  context.HasVideo = true;
  context.Duration = task.EndTime = 10 * kSecond;
  context.Task = &task;
  editor->Show();
  editor->Open(&player, &context);
  Settle();
  editor->cbLetterBox->SetItemIndex(3);
  editor->ButtonOK->Click();
  EXPECT_EQ(editor->GetModalResult(), mrOk);
  EXPECT_EQ(task.LetterboxMode, 3);
  EXPECT_EQ(task.Crop, TRect{});
}

// However the Effect page is reached, the focus starts at its first slider and Tab goes down the
// page: brightness, contrast, volume.
TEST_F(ClipEditorFakeTest, TheEffectPageStartsAtItsFirstSliderHoweverItIsReached) {
  OpenClip("/in/a.avi", 640, 480, 8 * kSecond);
  auto expectOrder = [&](const char* How) {
    Settle();
    EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshVideo) << How;
    for (TWbTrackBar* bar : {editor->trbBrightness, editor->trbContrast, editor->trbVolume}) {
      EXPECT_EQ(GetFocus(), bar->GetHandle()) << How << " " << bar->GetName();
      ScriptKeyPress(VK_TAB);
      Settle();
    }
  };
  auto intoStart = [&] {
    clock.Advance(1000);
    ScriptClick(TabPoint(editor->pgcClip, editor->tshTrim));
    clock.Advance(1000);
    ScriptClick(At(editor->edtStart, 10, 10));
    Settle();
  };
  editor->ShowEffectPage();
  expectOrder("opened on it");
  intoStart();
  clock.Advance(1000);
  ScriptClick(TabPoint(editor->pgcClip, editor->tshVideo));
  expectOrder("by its tab");
  intoStart();
  ScriptKeyPress(VK_TAB, kCtrl | kShift);
  expectOrder("by Ctrl+Shift+Tab");
  // Opened again after the volume had the focus, as the main window opens it.
  clock.Advance(1000);
  ScriptClick(At(editor->trbVolume, 100, 12));
  editor->Close();
  Settle();
  editor->Open(&player, &context);
  editor->ShowEffectPage();
  editor->Show();
  expectOrder("opened again");
}

// A drag inside the crop frame moves it: its size in source pixels stays, however the window's
// pixels round, and at the window's edge it lies on the picture's.
TEST_F(ClipEditorFakeTest, MovingTheCropFrameKeepsItsSize) {
  struct Case {
    Integer w, h;
  };
  for (const Case& c : {Case{1920, 1080}, Case{1280, 720}, Case{720, 480}}) {
    SCOPED_TRACE(c.w);
    task.Crop = {40, 40, 688, 440};
    OpenClip("/in/a.avi", c.w, c.h, 10 * kSecond);
    editor->ShowCropPage();
    Settle();
    const TRect window = editor->GetCropWindowRect();
    const Double sx = window.Width() / Double(c.w), sy = window.Height() / Double(c.h);
    POINT at = At(editor->PanelCrop, window.Left + Integer(364 * sx), window.Top + Integer(240 * sy));
    for (Integer dx : {1, 1, 3, -2, 7, -1}) {
      clock.Advance(1000);
      ScriptDrag(at, {at.X + dx, at.Y + dx / 2}, 2);
      at.X += dx;
      at.Y += dx / 2;
      Settle();
      const TRect crop = SpinCrop();
      EXPECT_EQ(crop.Width(), 648) << dx;
      EXPECT_EQ(crop.Height(), 400) << dx;
    }
    EXPECT_GT(SpinCrop().Left, 40);
    clock.Advance(1000);
    ScriptDrag(at, {at.X + 400, at.Y + 300}, 4);
    Settle();
    EXPECT_EQ(SpinCrop(), (TRect{c.w - 648, c.h - 400, c.w, c.h}));
    editor->Close();
  }
}

}  // namespace
