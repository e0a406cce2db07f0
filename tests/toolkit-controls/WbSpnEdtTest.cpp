// The spin edit: value model, stepping by keys and buttons, the key filter, and the buttons' layout.

#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "WbTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/controls/WbCommonFrameController.h"
#include "toolkit/controls/WbSpnEdt.h"
#include "user/VirtualKeys.h"

namespace {

struct Stepper : TObject {
  std::vector<Extended> Asked;
  bool Allow = true;
  int ButtonClicks = 0;
  void Changing(TObject*, Extended NewValue, bool& AllowChange) {
    Asked.push_back(NewValue);
    AllowChange = Allow;
  }
  void Button(TObject*, TSpinButtonType) { ++ButtonClicks; }
};

class WbSpinEditTest : public VclTest {
 protected:
  TWbSpinEdit* NewSpin() {
    form = NewForm(100, 100, 300, 200);
    form->SetBorderStyle(bsNone);
    auto* spin = new TWbSpinEdit(form);
    spin->SetParent(form);
    spin->SetBounds(10, 10, 80, 22);
    spin->SetOnChanging(MakeEvent<&Stepper::Changing>(&stepper));
    spin->SetOnButtonClick(MakeEvent<&Stepper::Button>(&stepper));
    form->Show();
    spin->SetFocus();
    Settle();
    return spin;
  }
  TForm* form = nullptr;
  Stepper stepper;
};

}  // namespace

TEST_F(WbSpinEditTest, ValueModel) {
  struct Case {
    const char* Name;
    Extended Min, Max;
    bool CheckRange, IntegersOnly;
    Byte Decimals;
    Extended Set;
    const char* Text;
  };
  const Case kCases[] = {
      {"clamped to Max", 0, 100, false, true, 0, 120, "100"},
      {"Min = Max passes unchecked", 5, 5, false, true, 0, 12, "12"},
      {"Min = Max with CheckRange", 5, 5, true, true, 0, 12, "5"},
      {"decimals", 0, 100, false, false, 2, 1.5, "1.50"},
      {"below Min", -10, 10, false, true, 0, -20, "-10"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Name);
    TWbSpinEdit spin(nullptr);
    spin.SetMax(c.Max);
    spin.SetMin(c.Min);
    spin.SetCheckRange(c.CheckRange);
    spin.SetIntegersOnly(c.IntegersOnly);
    spin.SetDecimals(c.Decimals);
    spin.SetValue(c.Set);
    EXPECT_EQ(spin.GetText(), c.Text);
  }
  TWbSpinEdit spin(nullptr);
  EXPECT_EQ(spin.GetText(), "0");
  spin.SetMin(200);  // Min above Max raises Max; with Min = Max the value is left as it is
  EXPECT_EQ(spin.GetMax(), 200);
  EXPECT_EQ(spin.GetText(), "0");
  // An empty text reads as Min and gets Min's text, unless blanks are allowed.
  spin.SetText("");
  EXPECT_EQ(spin.GetValue(), 200);
  EXPECT_EQ(spin.GetText(), "200");
  spin.SetAllowBlank(true);
  spin.SetBlankValue(7);
  spin.SetText("");
  EXPECT_EQ(spin.GetValue(), 7);
  EXPECT_EQ(spin.GetText(), "");
  spin.SetText("junk");
  EXPECT_EQ(spin.GetValue(), 200);
  // Switching to integers leaves an integer text.
  spin.SetMin(0);
  spin.SetIntegersOnly(false);
  spin.SetDecimals(1);
  spin.SetValue(2.5);
  spin.SetIntegersOnly(true);
  EXPECT_EQ(spin.GetDecimals(), 0);
  EXPECT_EQ(spin.GetText(), "3");  // the fixed-point text with no decimals, read back
}

TEST_F(WbSpinEditTest, KeysStepAndOnChangingSeesTheUnclampedValue) {
  TWbSpinEdit* spin = NewSpin();
  ScriptKeyPress(VK_UP);
  Settle();
  EXPECT_EQ(spin->GetText(), "1");
  spin->SetValue(95);
  ScriptKeyPress(VK_PRIOR);
  Settle();
  EXPECT_EQ(spin->GetText(), "100");
  EXPECT_EQ(stepper.Asked.back(), 105);
  stepper.Allow = false;
  ScriptKeyPress(VK_NEXT);
  Settle();
  EXPECT_EQ(spin->GetText(), "100");
  EXPECT_EQ(stepper.ButtonClicks, 2);
}

TEST_F(WbSpinEditTest, TypingIsOffByDefault) {
  TWbSpinEdit* spin = NewSpin();
  spin->SetValue(5);
  spin->SetSelStart(1);
  ScriptTypeText("3");
  ScriptKeyPress(VK_BACK);
  ScriptKeyPress(VK_DELETE);
  Settle();
  EXPECT_EQ(spin->GetText(), "5");
  spin->SetAllowKeyEdit(true);
  spin->SetSelStart(1);
  ScriptTypeText("3x");
  Settle();
  EXPECT_EQ(spin->GetText(), "53");
  spin->SetIntegersOnly(false);
  spin->SetSelStart(2);
  ScriptTypeText("..4");  // one separator only
  Settle();
  EXPECT_EQ(spin->GetText(), "53.4");
}

// Rubbing the whole text out and typing another value, with an OnChange handler that reads the
// value at every keystroke: the empty text is not filled in under the caret; leaving the edit
// clamps what was typed, and an edit left empty shows Min.
TEST_F(WbSpinEditTest, ATypedValueReplacesTheOldOneWhileTheValueIsRead) {
  TWbSpinEdit* spin = NewSpin();
  spin->SetAllowKeyEdit(true);
  spin->SetMin(2);
  spin->SetMax(720);
  spin->SetValue(720);
  std::vector<Extended> read;
  struct Reader : TObject {
    TWbSpinEdit* Spin;
    std::vector<Extended>* Read;
    void Change(TObject*) { Read->push_back(Spin->GetValue()); }
  } reader;
  reader.Spin = spin;
  reader.Read = &read;
  spin->SetOnChange(MakeEvent<&Reader::Change>(&reader));
  ScriptKeyPress(VK_END);
  for (int i = 0; i < 3; ++i) ScriptKeyPress(VK_BACK);
  ScriptTypeText("600");
  Settle();
  EXPECT_EQ(spin->GetText(), "600");
  EXPECT_EQ(read, (std::vector<Extended>{72, 7, 2, 6, 60, 600}));
  ScriptKeyPress(VK_END);
  for (int i = 0; i < 3; ++i) ScriptKeyPress(VK_BACK);
  ScriptTypeText("9000");
  Settle();
  spin->Perform(CM_EXIT, 0, 0);
  EXPECT_EQ(spin->GetText(), "720");
  spin->SetFocus();
  Settle();
  ScriptKeyPress(VK_END);
  for (int i = 0; i < 3; ++i) ScriptKeyPress(VK_BACK);
  Settle();
  EXPECT_EQ(spin->GetText(), "");
  spin->Perform(CM_EXIT, 0, 0);
  EXPECT_EQ(spin->GetText(), "2");
}

TEST_F(WbSpinEditTest, ButtonsRepeatAndLayOutByOrientation) {
  TWbSpinEdit* spin = NewSpin();
  TWbControlButton* up = spin->GetButton(sbUp);
  TPoint at = up->ClientToScreen({up->GetWidth() / 2, up->GetHeight() / 2});
  InputMouseButton({at.X, at.Y}, MouseButton::Left, true);
  Settle();
  clock.Advance(400);
  Settle();
  clock.Advance(100);
  Settle();
  InputMouseButton({at.X, at.Y}, MouseButton::Left, false);
  Settle();
  EXPECT_EQ(spin->GetText(), "3");  // two repeats and the release
  TWbSpinButtons* buttons = spin->GetButtons();
  const Integer width = buttons->GetWidth();
  spin->SetOrientation(orHorizontal);
  EXPECT_EQ(buttons->GetWidth(), width * 2);
  EXPECT_EQ(buttons->GetDownLeftButton()->GetLeft(), 0);
  spin->SetOrientation(orVertical);
  EXPECT_EQ(buttons->GetWidth(), width);
  // A new frame style arranges the buttons again.
  buttons->SetLeft(0);
  spin->SetFrameStyle(fsLowered);
  EXPECT_EQ(buttons->GetLeft(), spin->GetWidth() - width - (spin->GetFrameVisible() || spin->GetCtl3D() ? 4 : 1));
  spin->SetReadOnly(true);
  EXPECT_FALSE(buttons->GetVisible());
}

namespace {

class TOwnSpinButton : public TWbControlButton {
  using TWbControlButton::TWbControlButton;
};

class TOwnSpinButtons : public TWbSpinButtons {
  TAVREN_CLASS(TOwnSpinButtons, TWbSpinButtons)
 public:
  using TWbSpinButtons::TWbSpinButtons;

 protected:
  TWbControlButton* CreateButton() override {
    auto* button = new TOwnSpinButton(this);
    button->SetParent(this);
    return button;
  }
};
TAVREN_CLASS_IMPL(TOwnSpinButtons)

}  // namespace

TEST_F(WbSpinEditTest, ADescendantsCreateButtonMakesBothButtons) {
  form = NewForm(100, 100, 300, 200);
  auto* buttons = TClassOf<TOwnSpinButtons>(TOwnSpinButtons::ClassInfo()).Create(form);
  buttons->SetParent(form);
  EXPECT_NE(dynamic_cast<TOwnSpinButton*>(buttons->GetUpRightButton()), nullptr);
  EXPECT_NE(dynamic_cast<TOwnSpinButton*>(buttons->GetDownLeftButton()), nullptr);
  EXPECT_EQ(buttons->GetDownLeftButton()->GetTop(), buttons->GetHeight() / 2) << "laid out like the base's";
}

TEST_F(WbSpinEditTest, CustomGlyphsReplaceTheArrows) {
  TWbSpinEdit spin(nullptr);
  TWbControlButton* up = spin.GetButton(sbUp);
  EXPECT_EQ(up->GetStyle(), cbsUp);
  TBitmap glyph;
  FillBitmap(glyph, 14, 7, clRed);
  spin.SetButtonUpGlyph(&glyph);
  EXPECT_EQ(up->GetStyle(), cbsNone);
  EXPECT_TRUE(spin.IsUpGlyphStored());
  EXPECT_FALSE(spin.IsDownGlyphStored());
  EXPECT_EQ(spin.GetButtonUpNumGlyphs(), 2);
  spin.SetDirection(sdLeftRight);  // a new direction brings the arrows back
  EXPECT_EQ(up->GetStyle(), cbsRight);
  EXPECT_EQ(spin.GetButton(sbDown)->GetStyle(), cbsLeft);
  EXPECT_FALSE(spin.IsUpGlyphStored());
}

// A stored form carries the spin edit's framed-edit settings and custom glyph, and the spin buttons'
// own settings; the glyph is read into the button in place, and still replaces the arrow with both
// of its images.
TEST_F(WbSpinEditTest, StoredSpinControlsKeepTheirSettingsAndGlyphs) {
  TWbSpinEdit* spin = NewSpin();
  form->SetName("Window");
  spin->SetName("Left");
  TBitmap glyph;
  FillBitmap(glyph, 16, 16, clRed);
  spin->SetButtonUpGlyph(&glyph);
  spin->SetAutoSelect(false);
  spin->SetFrameSides(TSides{sdTop, sdBottom});
  spin->SetReadOnlyColorOnFocus(true);
  // Spin buttons that follow the form's colour write no colour of their own.
  form->SetColor(clWindow);
  auto* steps = TClassOf<TWbSpinButtons>(TWbSpinButtons::ClassInfo()).Create(form);
  steps->SetName("Steps");
  steps->SetParent(form);
  steps->SetShowHint(true);
  steps->SetDragMode(dmAutomatic);
  const String text = WriteComponentToText(form);
  SCOPED_TRACE(text);
  EXPECT_EQ(text.substr(text.find("object Steps")).find("Color"), String::npos);
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TWbSpinEdit*>(copy->FindComponent("Left"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetButton(sbUp)->GetStyle(), cbsNone);
  EXPECT_EQ(read->GetButtonUpGlyph()->GetWidth(), 16);
  EXPECT_EQ(read->GetButtonUpNumGlyphs(), 2);
  EXPECT_TRUE(read->IsUpGlyphStored());
  EXPECT_EQ(read->GetButton(sbDown)->GetStyle(), cbsDown);
  EXPECT_FALSE(read->GetAutoSelect());
  EXPECT_EQ(read->GetFrameSides(), (TSides{sdTop, sdBottom}));
  EXPECT_TRUE(read->GetReadOnlyColorOnFocus());
  auto* readSteps = dynamic_cast<TWbSpinButtons*>(copy->FindComponent("Steps"));
  ASSERT_NE(readSteps, nullptr);
  EXPECT_TRUE(readSteps->GetShowHint());
  EXPECT_EQ(readSteps->GetDragMode(), dmAutomatic);
  delete copy;
  // A glyph emptied in place brings the arrow back, and is no longer stored.
  spin->GetButtonUpGlyph()->Assign(nullptr);
  EXPECT_EQ(spin->GetButton(sbUp)->GetStyle(), cbsUp);
  EXPECT_FALSE(spin->IsUpGlyphStored());
  // Settings taken from a frame controller are the controller's to store.
  auto* controller = new TWbFrameController(form);
  controller->SetName("Frames");
  spin->SetFrameController(controller);
  spin->SetFrameSides(TSides{sdTop, sdBottom});
  const String controlled = WriteComponentToText(form);
  const String left = controlled.substr(controlled.find("object Left"));
  EXPECT_EQ(left.find("FrameSides"), String::npos) << left;
}

// A range that ends at zero, and zero steps, are written and read back; the defaults are not written.
TEST_F(WbSpinEditTest, AStoredZeroMaxOrStepReadsBack) {
  form = NewForm(100, 100, 300, 200);
  form->SetName("Window");
  auto* spin = new TWbSpinEdit(form);
  spin->SetName("Level");
  spin->SetParent(form);
  spin->SetMin(-50);
  spin->SetMax(0);
  spin->SetIncrement(0);
  spin->SetPageSize(0);
  auto* plain = new TWbSpinEdit(form);
  plain->SetName("Plain");
  plain->SetParent(form);
  const String text = WriteComponentToText(form);
  SCOPED_TRACE(text);
  const String plainText = text.substr(text.find("object Plain"));
  for (const char* name : {"Min =", "Max =", "Increment =", "PageSize ="})
    EXPECT_EQ(plainText.find(name), String::npos) << name;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TWbSpinEdit*>(copy->FindComponent("Level"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetMin(), -50);
  EXPECT_EQ(read->GetMax(), 0);
  EXPECT_EQ(read->GetIncrement(), 0);
  EXPECT_EQ(read->GetPageSize(), 0);
  delete copy;
}
