// The clip editor used as people use it, back and forth: opened modally on short generated clips
// as the main window opens it, its pages chosen by their tabs, its sliders dragged and keyed, the
// focus tabbed round, times and crop values typed, the Reset buttons pressed, closed with OK or
// Cancel and opened again on the same or another file, in a seeded random order. After every step
// the page must look as it does painted from scratch. Also the faults found that way, one by one.

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <utility>

#include "ClipEditorScript.h"
#include "ClipEditorTestSupport.h"
#include "ModalScript.h"
#include "ScreenPoints.h"
#include "Screenshots.h"
#include "backend/BackendStart.h"
#include "backend/HeadlessBackend.h"
#include "backend/ScriptedInput.h"
#include "rtl/SysUtils.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"

namespace {

class ClipEditorBackAndForthTest : public ClipEditorRealTest {
 protected:
  void SetUp() override {
    ClipEditorRealTest::SetUp();
    // Short clips: a 16:9 one with sound, a 4:3 one without, and a sound.
    const String video = "-f lavfi -i testsrc=size=%s:rate=10:duration=2 ";
    const String sound = "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=2 ";
    if (!MakeClip(dir.File("wide.avi"), Format(video, "640x360") + sound + "-c:v mpeg4 -q:v 5 -c:a mp3 -shortest") ||
        !MakeClip(dir.File("small.avi"), Format(video, "320x240") + "-c:v mpeg4 -q:v 5") ||
        !MakeClip(dir.File("sound.wav"), sound))
      GTEST_SKIP() << "the ffmpeg program could not make the clips";
    for (const char* name : {"wide.avi", "small.avi", "sound.wav"}) ASSERT_GE(Probe(dir.File(name)), 0) << name;
  }

  // The page control as the screen shows it now.
  PixelImage PagePicture() {
    UpdateAllWindows();
    const PixelImage whole = CurrentHeadlessBackend()->WindowImage(editor->GetHandle());
    RECT window, pages;
    GetWindowRect(editor->GetHandle(), &window);
    GetWindowRect(editor->pgcClip->GetHandle(), &pages);
    PixelImage part;
    part.width = pages.Right - pages.Left;
    part.height = pages.Bottom - pages.Top;
    for (int y = 0; y < part.height; ++y)
      for (int x = 0; x < part.width; ++x)
        part.pixels.push_back(
            whole.pixels[size_t(pages.Top - window.Top + y) * size_t(whole.width) + size_t(pages.Left - window.Left + x)]);
    return part;
  }

  // Every control the page shows painted: the page looks the same painted again from scratch.
  void ExpectPaintedAsFromScratch(const String& Step) {
    const PixelImage now = PagePicture();
    RedrawWindow(editor->pgcClip->GetHandle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    const PixelImage fresh = PagePicture();
    size_t differ = 0;
    for (size_t i = 0; i < now.pixels.size(); ++i) differ += (now.pixels[i] & 0xFFFFFF) != (fresh.pixels[i] & 0xFFFFFF);
    if (differ == 0) return;
    ADD_FAILURE() << Step << ": " << differ << " pixels of the page differ from the page painted again";
    SavePicture(now, "app-editor-stale-" + std::to_string(++stale));
    SavePicture(fresh, "app-editor-fresh-" + std::to_string(stale));
  }

  void SavePicture(const PixelImage& Picture, const String& Name) {
    const char* output = std::getenv("TAVREN_TEST_OUTPUT");
    std::vector<uint8_t> png;
    if (!output || !EncodePng(Picture, png, false)) return;
    FILE* file = std::fopen((String(output) + "/" + Name + ".png").c_str(), "wb");
    if (!file) return;
    std::fwrite(png.data(), 1, png.size(), file);
    std::fclose(file);
  }

  // Opens the editor on a row of the list on one of its pages, as the main window does, and runs
  // the steps in its modal loop; the result of ShowModal. The last Optional steps may be left
  // (the editor closed before them).
  Integer EditModally(Integer Row, Integer Page, std::vector<TModalScript::TStep> Steps, size_t Optional = 0) {
    FillContext(Row);
    editor->Open(&player, &context);
    if (Page == 0) editor->ShowEffectPage();
    if (Page == 1) editor->ShowTrimPage();
    if (Page == 2) editor->ShowCropPage();
    const size_t count = Steps.size();
    TModalScript script(clock);
    script.Run(std::move(Steps));
    const Integer result = editor->ShowModal();
    EXPECT_GE(script.Next(), count - Optional) << "the editor closed before its steps were done";
    return result;
  }

  void Click(POINT At) {
    clock.Advance(1000);  // never a double click
    ScriptClick(At);
  }
  void ChoosePage(TWbTabSheet* Page) {
    if (editor->pgcClip->GetActivePage() != Page) Click(TabPoint(editor->pgcClip, Page));
  }
  void Keys(std::initializer_list<UINT> Keys) {
    for (UINT key : Keys) ScriptKeyPress(key);
  }

  // What a task holds that the editor edits.
  static auto Edited(const TTaskInfo& Task) {
    return std::make_tuple(Task.Volume, Task.Brightness, Task.Contrast, Task.Crop, Task.LetterboxMode, Task.StartTime,
                           Task.EndTime);
  }

  // One thing a person does in the editor, chosen and shaped by the two numbers; queued as input.
  void Act(int Kind, int A, int B);

  Integer stale = 0;
};

void ClipEditorBackAndForthTest::Act(int Kind, int A, int B) {
  TWbTabSheet* pages[] = {editor->tshVideo, editor->tshTrim, editor->tshCrop};
  TWbTrackBar* sliders[] = {editor->trbBrightness, editor->trbContrast, editor->trbVolume};
  TWbSpinEdit* spins[] = {editor->speLeft, editor->speTop, editor->speRight, editor->speBottom};
  switch (Kind) {
    case 0: ChoosePage(pages[A % 3]); break;
    case 1: {  // a slider's knob dragged
      ChoosePage(editor->tshVideo);
      TWbTrackBar* slider = sliders[A % 3];
      const TRect thumb = slider->GetThumbRect();
      const POINT from = ToScreen(slider, (thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2);
      clock.Advance(1000);
      ScriptDrag(from, {from.X + B % 161 - 80, from.Y + B % 7 - 3});
      break;
    }
    case 2: {  // a slider clicked on its track, then keyed
      ChoosePage(editor->tshVideo);
      TWbTrackBar* slider = sliders[A % 3];
      Click(ToScreen(slider, slider->GetWidth() * (B % 10) / 10, slider->GetTrackRect().Top + 2));
      const UINT keys[] = {VK_RIGHT, VK_LEFT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_UP, VK_DOWN};
      for (int i = 0; i < 1 + B % 4; ++i) ScriptKeyPress(keys[(A + i * B) % 8]);
      break;
    }
    case 3:  // the focus tabbed round, forwards or back
      for (int i = 0; i < 1 + A % 14; ++i) ScriptKeyPress(VK_TAB, B % 3 == 0 ? kShift : 0);
      break;
    case 4: {  // a time typed and applied
      ChoosePage(editor->tshTrim);
      TControl* edit = A % 2 ? static_cast<TControl*>(editor->edtEnd) : editor->edtStart;
      Click(ControlPoint(edit));
      Keys({VK_HOME});
      ScriptKeyPress(VK_END, kShift);
      ScriptTypeText(Format("00:00:0%d.%03d", A % 2, B % 1000));
      Click(ControlPoint(A % 2 ? editor->btnEndApply : editor->btnStartApply));
      break;
    }
    case 5: {  // a crop value rubbed out and typed over, which the spin refuses
      ChoosePage(editor->tshCrop);
      Click(ControlPoint(spins[A % 4]));
      Keys({VK_END, VK_BACK, VK_BACK, VK_BACK, VK_BACK});
      ScriptTypeText(std::to_string(B % 700));
      Keys({VK_TAB});
      break;
    }
    case 6: {  // a page's Reset
      ChoosePage(pages[A % 3]);
      TControl* reset[] = {editor->btnResetEffect, editor->btnResetTrim, editor->btnCropReset};
      Click(ControlPoint(reset[A % 3]));
      break;
    }
    case 7: {  // the selection dragged over the still
      ChoosePage(editor->tshCrop);
      const TRect window = editor->GetCropWindowRect();
      if (IsRectEmpty(&window)) break;
      const POINT from = ToScreen(editor->PanelCrop, window.Left + (A % 3) * (window.Width() - 2) / 2 + (A % 3 == 0),
                                  window.Top + (B % 3) * (window.Height() - 2) / 2 + (B % 3 == 0));
      clock.Advance(1000);
      ScriptDrag(from, {from.X + B % 61 - 30, from.Y + A % 41 - 20});
      break;
    }
    case 8: {  // a crop spin stepped with the keys and the wheel
      ChoosePage(editor->tshCrop);
      Click(ControlPoint(spins[A % 4]));
      Keys({B % 2 ? VK_UP : VK_DOWN, B % 3 ? VK_PRIOR : VK_NEXT});
      ScriptWheel(ControlPoint(spins[A % 4]), B % 5 - 2);
      break;
    }
    case 9: {  // the zoom list set from the keyboard
      ChoosePage(editor->tshCrop);
      Click(ControlPoint(editor->speLeft));
      ScriptKeyPress(VK_TAB, kShift);
      Keys({A % 2 ? VK_DOWN : VK_UP});
      break;
    }
    default: {  // a handle of the range bar dragged
      TframSeekBar* bar = editor->RangeSlider;
      TControl* handle = A % 2 ? static_cast<TControl*>(bar->imgEnd) : bar->imgStart;
      const POINT from = ToScreen(handle, handle->GetWidth() / 2, 9);
      clock.Advance(1000);
      ScriptDrag(from, {from.X + B % 81 - 40, from.Y});
      break;
    }
  }
}

// ---- The faults, one by one ------------------------------------------------------------------

// Opened again after the sliders moved and the editor closed, the editor sets its sliders for the
// new file and Reset moves them again: nothing draws into the closed window's old picture.
TEST_F(ClipEditorBackAndForthTest, MovedSlidersThenClosedThenOpenedAgainStayUp) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    const Integer result = EditModally(0, 0, {
        [&] {
          TRect thumb = editor->trbBrightness->GetThumbRect();
          const POINT from = ToScreen(editor->trbBrightness, (thumb.Left + thumb.Right) / 2, (thumb.Top + thumb.Bottom) / 2);
          clock.Advance(1000);
          ScriptDrag(from, {from.X + 40, from.Y});
          return true;
        },
        [&] {
          EXPECT_NE(editor->trbBrightness->GetPosition(), 0);
          Click(ControlPoint(ok ? editor->ButtonOK : editor->ButtonCancel));
          return true;
        }});
    EXPECT_EQ(result, ok ? mrOk : mrCancel);
    for (const Integer page : {1, 0, 2}) {
      EditModally(1, page, {[&] {
                    ChoosePage(editor->tshVideo);
                    return true;
                  },
                  [&] {
                    ExpectPaintedAsFromScratch("tab " + std::to_string(page));
                    Click(ControlPoint(editor->btnResetEffect));
                    return true;
                  },
                  [&] {
                    ExpectPaintedAsFromScratch("reset");
                    Click(ControlPoint(editor->ButtonOK));
                    return true;
                  }});
    }
  }
}

// The crop spins change only by stepping: keys that would rub out or type a value are refused
// and leave it, Page Up, Page Down and the arrows step it.
TEST_F(ClipEditorBackAndForthTest, CropValuesAreSteppedNotTyped) {
  EditModally(0, 2, {[&] {
                       Click(ControlPoint(editor->speRight));
                       Keys({VK_END, VK_BACK, VK_BACK, VK_BACK});
                       ScriptTypeText("600");
                       Keys({VK_TAB});
                       Click(ControlPoint(editor->speTop));
                       Keys({VK_HOME, VK_DELETE});
                       ScriptTypeText("24");
                       return true;
                     },
                     [&] {
                       EXPECT_EQ(editor->speRight->GetText(), "640");
                       EXPECT_EQ(editor->speTop->GetText(), "0");
                       Keys({VK_PRIOR, VK_PRIOR, VK_UP, VK_UP, VK_UP, VK_DOWN});
                       Click(ControlPoint(editor->speRight));
                       Keys({VK_NEXT, VK_NEXT, VK_NEXT, VK_NEXT});
                       Keys({VK_TAB});
                       return true;
                     },
                     [&] {
                       EXPECT_EQ(editor->speRight->GetText(), "600");
                       EXPECT_EQ(editor->speTop->GetText(), "22");
                       ExpectPaintedAsFromScratch("stepped");
                       Click(ControlPoint(editor->ButtonOK));
                       return true;
                     }});
  EXPECT_EQ(stored->Crop, (TRect{0, 22, 600, 360}));
}

// Twenty rounds of a person going back and forth through the editor, in a seeded random order:
// the program stays up, every step leaves the page painted as from scratch, Cancel keeps the task
// and OK stores what the editor showed.
TEST_F(ClipEditorBackAndForthTest, TwentyRoundsInARandomOrder) {
  std::mt19937 random(51);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const char* pageNames[] = {"effect", "trim", "crop"};
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    const Integer row = pick(3), page = pick(3);
    const bool ok = pick(2) == 0;
    const auto before = Edited(*list->GetInfo(row)->Task);
    std::vector<TModalScript::TStep> steps;
    const int actions = 3 + pick(6);
    for (int i = 0; i < actions; ++i) {
      const int kind = pick(11), a = pick(1000), b = pick(1000);
      steps.push_back([=, this] {
        Act(kind, a, b);
        return true;
      });
      steps.push_back([=, this] {
        ExpectPaintedAsFromScratch(Format("round %d, step %d (%d, %d, %d)", round, i, kind, a, b));
        return true;
      });
    }
    decltype(Edited(TTaskInfo())) shown;
    bool stillShown = false;
    steps.push_back([&, ok, row] {
      // The crop page's still comes with the next tick of its timer.
      if (!std::exchange(stillShown, true)) {
        clock.Advance(400);
        return false;
      }
      if (list->GetInfo(row)->HasVideo)
        Shot(String("app-editor-after-") + pageNames[editor->pgcClip->GetActivePage()->GetPageIndex()]);
      TTaskInfo now;
      now.Volume = editor->trbVolume->GetPosition();
      now.Brightness = editor->trbBrightness->GetPosition();
      now.Contrast = editor->trbContrast->GetPosition();
      shown = Edited(now);
      Click(ControlPoint(ok ? editor->ButtonOK : editor->ButtonCancel));
      return true;
    });
    // OK refuses an empty range or crop with a message; then the person cancels.
    steps.push_back([&] {
      Click(ControlPoint(editor->ButtonCancel));
      return true;
    });
    const Integer result = EditModally(row, page, std::move(steps), 1);
    const auto after = Edited(*list->GetInfo(row)->Task);
    if (result == mrOk) {
      EXPECT_EQ(std::get<0>(after), std::get<0>(shown));
      EXPECT_EQ(std::get<1>(after), std::get<1>(shown));
      EXPECT_EQ(std::get<2>(after), std::get<2>(shown));
    } else {
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
