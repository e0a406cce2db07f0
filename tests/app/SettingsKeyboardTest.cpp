// The settings dialog driven by the keyboard alone, back and forth: Tab round every control, the
// grid's rows walked by the arrows, a drop-down list opened, stepped by the wheel and the arrows,
// closed and picked, the dialog ended by Escape and by Enter, and what it shows afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "KeySteps.h"
#include "Screenshots.h"
#include "VclTestSupport.h"
#include "app/FormatsAdvance.h"
#include "core/Formats.h"
#include "tests/rtl/ScratchDir.h"
#include "toolkit/inspector/JyEdit.h"
#include "user/VirtualKeys.h"

namespace {

class SettingsByKeys : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    CreateMainForm();
    formats = std::make_unique<TFormats>(kOfferedFormats, dir.File("configure.ini"));
    Application()->CreateForm(dialog);
    forms.push_back(dialog);
    frame = dialog->FrameOFormat;
    frame->SetFormats(formats.get());
    formats->Attach(frame);
    for (Integer i = 0; i < formats->GetCount(); ++i)
      if (formats->GetRoot().GetItems(i).GetName() == "WMV") {
        TFormatSelection selection;
        selection.Format = i;
        formats->SetSelection(selection);
        formats->ApplyDefaults();
      }
    stored = formats->GetSelection();
    ASSERT_GT(frame->Sample->GetLines()->GetCount(), 1);
    // A line next to the stored one, reached by one arrow in the open list.
    up = stored.SampleRate > 0;
    picked = up ? stored.SampleRate - 1 : stored.SampleRate + 1;
  }
  void TearDown() override {
    script.Stop();
    formats->Detach(frame);
    VclTest::TearDown();
  }
  TJyInspector* Grid() const { return frame->OFormat; }
  TJyComboBox* SampleEditor() const { return static_cast<TJyComboBox*>(frame->Sample->Editor()); }
  TWinControl* Button(const char* Name) const { return dynamic_cast<TWinControl*>(dialog->FindComponent(Name)); }
  // The line one step from another, held at the ends of the list.
  Integer Stepped(Integer ALine, Integer ABy) const {
    return std::clamp<Integer>(ALine + ABy, 0, frame->Sample->GetLines()->GetCount() - 1);
  }
  // Onto the grid itself by Tab, to its first row, then down its rows to the sample rate. (Shown
  // again, the dialog gives the focus back where it was, which may be the editor of a row below
  // the sample rate: the editor takes the arrows.)
  std::vector<TStep> ToTheSampleRow() {
    return {PressUntil(VK_TAB, [&] { return GetFocus() == Grid()->GetHandle(); }), Press(VK_HOME),
            PressUntil(VK_DOWN, [&] { return Grid()->GetEditingItem() == frame->Sample; })};
  }

  ScratchDir dir;
  TModalScript script{clock};
  std::unique_ptr<TFormats> formats;
  TFormOSetting* dialog = nullptr;
  TFrameOFormat* frame = nullptr;
  TFormatSelection stored;
  bool up = false;
  Integer picked = 0;
};

TEST_F(SettingsByKeys, TabVisitsEveryControlAndTheListsOpenStepCloseAndPick) {
  std::set<HWND> visited;
  Integer line = stored.SampleRate;
  std::vector<TStep> steps;
  for (int i = 0; i < 8; ++i)
    steps.push_back([&, i] {
      visited.insert(FocusIn(Grid()) ? Grid()->GetHandle() : GetFocus());
      ScriptKeyPress(VK_TAB, i >= 4 ? kShift : 0);
      return true;
    });
  for (TStep& step : ToTheSampleRow()) steps.push_back(step);
  steps.insert(steps.end(), {
      Press(VK_DOWN, kAlt),
      [&] {
        EXPECT_TRUE(SampleEditor()->GetDroppedDown());
        TJyPopupList* list = SampleEditor()->GetPopupList();
        EXPECT_LE(list->GetVertScrollBar()->GetPosition(), list->ScrollRange()) << "no empty rows below the last";
        const TPoint middle = list->ClientToScreen(TPoint(20, list->GetClientHeight() / 2));
        ScriptWheel({middle.X, middle.Y}, -1);
        ScriptWheel({middle.X, middle.Y}, 2);
        return true;
      },
      [&] {
        // Each turn of the wheel steps the line one way, as the arrows do.
        EXPECT_TRUE(SampleEditor()->GetDroppedDown());
        line = Stepped(Stepped(stored.SampleRate, 1), -1);
        EXPECT_EQ(SampleEditor()->GetItemIndex(), line) << "the wheel";
        EXPECT_TRUE(SaveWindowShot(SampleEditor()->GetPopupList()->GetHandle(), "app-settings-after-wheel-list"));
        ScriptKeyPress(up ? VK_UP : VK_DOWN);
        line = Stepped(line, up ? -1 : 1);
        return true;
      },
      Press(VK_ESCAPE),
      [&] {
        EXPECT_FALSE(SampleEditor()->GetDroppedDown());
        EXPECT_TRUE(dialog->GetVisible()) << "Escape closed the list, not the dialog";
        EXPECT_EQ(frame->Sample->GetItemIndex(), line) << "Escape kept the line the arrow chose";
        ScriptKeyPress(VK_DOWN, kAlt);
        line = Stepped(line, up ? -1 : 1);
        return true;
      },
      Press(up ? VK_UP : VK_DOWN),
      Press(VK_RETURN),
      [&] {
        EXPECT_FALSE(SampleEditor()->GetDroppedDown());
        EXPECT_TRUE(dialog->GetVisible()) << "Return picked the line, not the default button";
        EXPECT_EQ(frame->Sample->GetItemIndex(), line);
        EXPECT_TRUE(SaveWindowShot(dialog->GetHandle(), "app-settings-after-keys"));
        ScriptKeyPress(VK_ESCAPE);
        return true;
      },
      Closed(dialog),
  });
  script.Run(steps);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  for (TWinControl* control : {static_cast<TWinControl*>(Grid()), Button("Default"), Button("OK"), Button("Cancel")})
    EXPECT_TRUE(visited.count(control->GetHandle())) << control->GetName() << " is reached by Tab";
  EXPECT_EQ(formats->GetSelection(), stored);

  // Shown again it shows what the conversion uses. The wheel over the closed list steps the line,
  // and Enter with the editor still open writes that line.
  steps = ToTheSampleRow();
  steps.insert(steps.begin(), [&] {
    EXPECT_EQ(frame->Sample->GetItemIndex(), stored.SampleRate);
    return true;
  });
  steps.insert(steps.end(), {
      [&] {
        const TPoint at = SampleEditor()->ClientToScreen(TPoint(10, 5));
        ScriptWheel({at.X, at.Y}, up ? 1 : -1);
        return true;
      },
      Press(VK_RETURN),
      Closed(dialog),
  });
  script.Run(steps);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(formats->GetSelection().SampleRate, picked);
}

// Enter on the focused Default presses Default, not OK; on the last row (the sound's bit rate) Down
// does nothing, neither moving on nor stepping the row's line; Enter from there is OK's.
TEST_F(SettingsByKeys, EnterPressesTheFocusedDefaultAndDownStopsAtTheLastRow) {
  Integer bitRate = -1;
  std::vector<TStep> steps = ToTheSampleRow();
  steps.insert(steps.end(), {
      Press(VK_DOWN, kAlt),
      Press(up ? VK_UP : VK_DOWN),
      Press(VK_RETURN),
      [&] {
        EXPECT_EQ(frame->Sample->GetItemIndex(), picked);
        return true;
      },
      PressUntil(VK_TAB, [&] { return GetFocus() == Button("Default")->GetHandle(); }),
      Press(VK_RETURN),
      [&] {
        EXPECT_TRUE(dialog->GetVisible()) << "Enter pressed the focused Default, not OK";
        EXPECT_EQ(frame->Sample->GetItemIndex(), stored.SampleRate) << "the defaults are back";
        return true;
      },
      PressUntil(VK_TAB, [&] { return FocusIn(Grid()); }),
      PressUntil(VK_DOWN, [&] { return Grid()->GetEditingItem() == frame->ABitRate; }),
      [&] {
        bitRate = frame->ABitRate->GetItemIndex();
        EXPECT_LT(bitRate, frame->ABitRate->GetLines()->GetCount() - 1) << "a line below to step to";
        return true;
      },
      Press(VK_DOWN),
      Press(VK_DOWN),
      [&] {
        EXPECT_EQ(Grid()->GetSelectedItem(), frame->ABitRate);
        EXPECT_EQ(static_cast<TJyComboBox*>(frame->ABitRate->Editor())->GetItemIndex(), bitRate);
        ScriptKeyPress(VK_RETURN);
        return true;
      },
      Closed(dialog),
  });
  script.Run(steps);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(formats->GetSelection(), stored);
}

}  // namespace
