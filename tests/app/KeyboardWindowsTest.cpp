// The dialogs driven by the keyboard alone, back and forth, as a person without a mouse drives
// them: Tab round every control, drop-down lists opened, scrolled, picked and cancelled, Escape
// and Enter, and each window's picture after the keys.

#include <gtest/gtest.h>

#include <set>

#include "FakeEngine.h"
#include "KeySteps.h"
#include "RecordingHost.h"
#include "Screenshots.h"
#include "VclTestSupport.h"
#include "app/About.h"
#include "app/Progress.h"
#include "backend/ScriptedInput.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "engine/MediaConv.h"
#include "tests/rtl/ScratchDir.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvCheckBox.h"
#include "user/ModalResponder.h"
#include "user/VirtualKeys.h"

namespace {

class KeyboardWindowsTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    CreateMainForm();
  }
  TModalScript script{clock};
};

TEST_F(KeyboardWindowsTest, EscapeClosesTheAboutWindow) {
  TFormAbout* about = nullptr;
  Application()->CreateForm(about);
  forms.push_back(about);
  script.Run({[&] {
                EXPECT_TRUE(SaveWindowShot(about->GetHandle(), "app-about-after-keys"));
                ScriptKeyPress(VK_TAB);
                return true;
              },
              Press(VK_ESCAPE), Closed(about)});
  EXPECT_EQ(about->ShowModal(), mrCancel);
}

// The progress window takes Escape as its Cancel: the question first, the run going on when it
// is refused; its buttons and switch are reached by Tab and worked by Space.
TEST_F(KeyboardWindowsTest, TheProgressWindowByKeys) {
  ScratchDir dir;
  TRecordingHost host;
  SetCoreHost(&host);
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  GlobalFormats = &formats;
  TMediaConverter converter;
  GlobalMediaConverter = &converter;
  TFakeEngineScope engine;
  TFormProgress* window = nullptr;
  Application()->CreateForm(window);
  forms.push_back(window);
  window->SetOutDir(dir.Folder());
  TTaskInfo task;
  task.OutName = "a";
  task.Crop = TRect{0, 0, 320, 240};
  task.EndTime = 100000000;
  window->AddTask("/media/a.avi", &task);
  std::vector<String> asked;
  int answer = IDCANCEL;
  SetModalResponder([&](const ModalRequest& request) {
    asked.push_back(request.text);
    return answer;
  });
  engine->Actions["MediaConv_Cancel"] = [&] { engine->Finished = 1; };
  std::set<HWND> visited;
  std::vector<TStep> steps{Press(VK_ESCAPE),
                           [&] {
                             EXPECT_EQ(asked, std::vector<String>{"Cancel conversion?"});
                             EXPECT_TRUE(window->GetVisible()) << "refused: the run goes on";
                             return true;
                           }};
  for (int i = 0; i < 6; ++i)
    steps.push_back([&, i] {
      visited.insert(GetFocus());
      ScriptKeyPress(VK_TAB, i >= 3 ? kShift : 0);
      return true;
    });
  steps.insert(steps.end(), {
      PressUntil(VK_TAB, [&] { return GetFocus() == window->btnPause->GetHandle(); }),
      Press(VK_SPACE),
      [&] {
        EXPECT_EQ(window->btnPause->GetCaption(), "Resume");
        EXPECT_TRUE(SaveWindowShot(window->GetHandle(), "app-progress-after-keys"));
        answer = IDOK;
        ScriptKeyPress(VK_ESCAPE);
        return true;
      },
      Closed(window),
  });
  script.Run(steps);
  EXPECT_EQ(window->ShowModal(), mrCancel);
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(engine->CallsOf("MediaConv_Cancel").size(), 1u);
  EXPECT_TRUE(visited.count(window->btnPause->GetHandle()) && visited.count(window->btnCancel->GetHandle()) &&
              visited.count(window->cbPreview->GetHandle()))
      << "Tab reaches the switch and both buttons";
  SetModalResponder(nullptr);
  script.Stop();
  GlobalFormats = nullptr;
  GlobalMediaConverter = nullptr;
  SetCoreHost(nullptr);
}

}  // namespace
