// The clip editor used as people use it, back and forth: opened modally on short generated clips
// as the main window opens it, its pages chosen by their tabs, its sliders dragged and keyed, the
// focus tabbed round, times and crop values typed, the Reset buttons pressed, closed with OK or
// Cancel and opened again on the same or another file, in a seeded random order. After every step
// the page must look as it does painted from scratch. Also the faults found that way, one by one.

#include <gtest/gtest.h>

#include <random>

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
  // the steps in its modal loop; the result of ShowModal.
  Integer EditModally(Integer Row, Integer Page, std::vector<TModalScript::TStep> Steps) {
    FillContext(Row);
    editor->Open(&player, &context);
    if (Page == 0) editor->ShowEffectPage();
    if (Page == 1) editor->ShowTrimPage();
    if (Page == 2) editor->ShowCropPage();
    TModalScript script(clock);
    script.Run(std::move(Steps));
    const Integer result = editor->ShowModal();
    EXPECT_TRUE(script.Finished()) << "the editor closed before its steps were done";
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

  Integer stale = 0;
};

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

// The crop spins take typed values: the old one rubbed out and a new one typed, Tab keeps it.
TEST_F(ClipEditorBackAndForthTest, TypedCropValuesAreKept) {
  EditModally(0, 2, {[&] {
                       Click(ControlPoint(editor->speRight));
                       Keys({VK_END, VK_BACK, VK_BACK, VK_BACK});
                       ScriptTypeText("600");
                       Keys({VK_TAB});
                       Click(ControlPoint(editor->speTop));
                       Keys({VK_HOME, VK_DELETE});
                       ScriptTypeText("24");
                       Keys({VK_TAB});
                       return true;
                     },
                     [&] {
                       EXPECT_EQ(editor->speRight->GetText(), "600");
                       EXPECT_EQ(editor->speTop->GetText(), "24");
                       ExpectPaintedAsFromScratch("typed");
                       Click(ControlPoint(editor->ButtonOK));
                       return true;
                     }});
  EXPECT_EQ(stored->Crop, (TRect{0, 24, 600, 360}));
}

}  // namespace
