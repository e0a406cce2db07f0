// The Wb controls on a stored form that names a frame controller: what each takes from it, what it
// then leaves out of the stored form, and the older property names each still reads.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "VclTestSupport.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbEdit.h"
#include "toolkit/controls/WbPanel.h"
#include "toolkit/controls/WbRadChk.h"

namespace {

class TFramedForm : public TForm {
  TAVREN_CLASS(TFramedForm, TForm)
 public:
  using TForm::TForm;
  TWbFrameController* Frames = nullptr;
  TWbMaskEdit* Edit = nullptr;
  TWbCheckBox* Check = nullptr;
  TWbPanel* Panel = nullptr;
  TWbGroupBox* Custom = nullptr;
  TWbGroupBox* Plain = nullptr;
};

using WbFramingClientsTest = VclTest;

void RegisterFramedClasses();

}  // namespace

TAVREN_CLASS_IMPL_PUBLISHED(TFramedForm, FIELD(Frames), FIELD(Edit), FIELD(Check), FIELD(Panel), FIELD(Custom),
                            FIELD(Plain))

namespace {
void RegisterFramedClasses() {
  RegisterClasses({TFramedForm::ClassInfo(), TWbFrameController::ClassInfo(), TWbMaskEdit::ClassInfo(),
                   TWbCheckBox::ClassInfo(), TWbPanel::ClassInfo(), TWbGroupBox::ClassInfo()});
}
}  // namespace

TEST_F(WbFramingClientsTest, ControlsFollowTheControllerTheirFormNames) {
  RegisterFramedClasses();
  auto* form = new TFramedForm(nullptr, 0);
  forms.push_back(form);
  TReader reader(
      "object F: TFramedForm\n"
      "  object Frames: TWbFrameController\n"
      "    Color = clYellow\n"
      "    FrameColor = clRed\n"
      "    FrameStyle = fsGroove\n"
      "    FrameVisible = True\n"
      "  end\n"
      "  object Edit: TWbMaskEdit\n"
      "    FrameController = Frames\n"
      "  end\n"
      "  object Check: TWbCheckBox\n"
      "    FrameController = Frames\n"
      "  end\n"
      "  object Panel: TWbPanel\n"
      "    FrameController = Frames\n"
      "  end\n"
      "  object Custom: TWbGroupBox\n"
      "    GroupStyle = gsCustom\n"
      "    FrameController = Frames\n"
      "  end\n"
      "  object Plain: TWbGroupBox\n"
      "    FrameController = Frames\n"
      "  end\n"
      "end\n");
  reader.ReadRootComponent(form);
  ASSERT_NE(form->Plain, nullptr);

  // The edit takes the values by their names and leaves them out of what it stores.
  EXPECT_EQ(form->Edit->GetFrameStyle(), fsGroove);
  EXPECT_EQ(form->Edit->GetFrameColor(), clRed);
  EXPECT_TRUE(form->Edit->GetFrameVisible());
  EXPECT_EQ(form->Edit->GetColor(), clYellow);
  const String stored = WriteComponentToText(form->Edit);
  for (const char* name : {"FrameStyle", "FrameColor", "FrameVisible", "  Color = "}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(stored.find(name), String::npos);
  }
  // The check box reads what it wants: hot tracking, its fill and frame colours.
  EXPECT_TRUE(form->Check->GetHotTrack());
  EXPECT_EQ(form->Check->GetFillColor(), clYellow);
  EXPECT_EQ(form->Check->GetFrameColor(), clRed);
  EXPECT_EQ(form->Check->GetHotTrackStyle(), htsInterior);
  // The panel turns them into its outer border, flat colour and bevel colours.
  EXPECT_EQ(form->Panel->GetBorderOuter(), fsGroove);
  EXPECT_EQ(form->Panel->GetFlatColor(), clRed);
  EXPECT_EQ(form->Panel->GetFlatColorAdjustment(), 0);
  EXPECT_EQ(form->Panel->GetColor(), clYellow);
  EXPECT_EQ(form->Panel->GetBorderHighlight(), LightenColor(clYellow, 100));
  EXPECT_EQ(form->Panel->GetBorderShadow(), DarkenColor(clYellow, 50));
  // Only a custom group box draws a panel's borders, so only it follows.
  EXPECT_EQ(form->Custom->GetBorderOuter(), fsGroove);
  EXPECT_EQ(form->Plain->GetBorderOuter(), fsNone);
  EXPECT_EQ(form->Plain->GetColor(), clBtnFace);

  form->Frames->SetFrameStyle(fsBump);
  EXPECT_EQ(form->Edit->GetFrameStyle(), fsBump);
  EXPECT_EQ(form->Panel->GetBorderOuter(), fsBump);
  // Without a visible frame the clients that read for themselves take nothing.
  form->Frames->SetFrameVisible(false);
  form->Frames->SetFrameStyle(fsRaised);
  EXPECT_EQ(form->Panel->GetBorderOuter(), fsBump);
  EXPECT_EQ(form->Edit->GetFrameStyle(), fsRaised);

  // A controller that goes is forgotten by every control that named it.
  delete form->Frames;
  EXPECT_EQ(form->Edit->GetFrameController(), nullptr);
  EXPECT_EQ(form->Check->GetFrameController(), nullptr);
  EXPECT_EQ(form->Panel->GetFrameController(), nullptr);
  EXPECT_EQ(form->Custom->GetFrameController(), nullptr);
}

TEST_F(WbFramingClientsTest, OlderPropertyNamesAreReadAndNeverWritten) {
  RegisterFramedClasses();
  struct Case {
    const char* Text;
    const char* Legacy;  // a name the stored form must not hold again
    TComponent* (*Make)();
    std::function<void(TComponent*)> Check;
  };
  auto edit = []() -> TComponent* { return new TWbMaskEdit(nullptr); };
  auto check = []() -> TComponent* { return new TWbCheckBox(nullptr); };
  auto panel = []() -> TComponent* { return new TWbPanel(nullptr); };
  const Case kCases[] = {
      // The stored sides come first and survive the hot tracking turned on while loading.
      {"object E: TWbMaskEdit\n  FrameSides = [sdTop]\n  FrameFlat = True\nend\n", "FrameFlat", edit,
       [](TComponent* c) {
         auto* edit = static_cast<TWbMaskEdit*>(c);
         EXPECT_TRUE(edit->GetFrameHotTrack());
         EXPECT_TRUE(edit->GetFrameVisible());
         EXPECT_EQ(edit->GetFrameStyle(), fsStatus);
         EXPECT_EQ(edit->GetFrameHotStyle(), fsLowered);
         EXPECT_EQ(edit->GetFrameSides(), TSides{sdTop});
       }},
      {"object E: TWbMaskEdit\n  FrameFocusStyle = fsRaised\n  FrameFlatStyle = fsFlat\nend\n", "FrameF", edit,
       [](TComponent* c) { EXPECT_EQ(static_cast<TWbMaskEdit*>(c)->GetFrameHotStyle(), fsRaised); }},
      {"object C: TWbCheckBox\n  Flat = True\nend\n", "Flat", check,
       [](TComponent* c) { EXPECT_TRUE(static_cast<TWbCheckBox*>(c)->GetHotTrack()); }},
      {"object P: TWbPanel\n  FrameSides = [sdLeft, sdTop]\n  ThemeAware = False\n  UseGradients = True\nend\n",
       "UseGradients", panel,
       [](TComponent* c) {
         auto* panel = static_cast<TWbPanel*>(c);
         EXPECT_EQ(panel->GetVisualStyle(), vsGradient);
         EXPECT_EQ(panel->GetBorderSides(), AllSides);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Text);
    std::unique_ptr<TComponent> control(c.Make());
    TReader reader(c.Text);
    reader.ReadRootComponent(control.get());
    c.Check(control.get());
    const String written = WriteComponentToText(control.get());
    EXPECT_EQ(written.find(c.Legacy), String::npos) << written;
    for (const char* gone : {"ThemeAware", "FrameSides = [sdLeft"}) EXPECT_EQ(written.find(gone), String::npos);
  }
}
