/*
 * Tries a TqzBarSpinEdit item first by itself and then as a control on a docked toolbar. The plain
 * tests give the item values, texts, bounds and types and read back what it made of them. The
 * toolbar tests send mouse, key and wheel input, let time pass on a fake clock and compare the
 * reported button steps with the resulting text. The set-up has to put the item on a visible bar
 * and pump messages before a test asks for its control, and one log gathers the item's events.
 */
#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Clock.h"
#include "user/InputEvents.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/Rects.h"

namespace {

struct TSpinLog : TObject {
  std::vector<TqzBarSpinEditButton> buttons;
  void Clicked(TObject*, TqzBarSpinEditButton AButton) { buttons.push_back(AButton); }
  void Changed(TObject*) { ++changes; }
  Integer changes = 0;
};

class SpinEdits : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    spin = new TqzBarSpinEdit(form);
  }
  TqzBarSpinEdit* spin = nullptr;
};

TEST_F(SpinEdits, ValuesKeepToTheirTypeAndBounds) {
  EXPECT_EQ(spin->GetText(), "0");
  struct Case {
    TqzBarSpinEditValueType type;
    Extended min, max, value;
    const char* text;
  } cases[] = {
      {svtInteger, -5, 5, 9, "5"},          {svtInteger, -5, 5, -9, "-5"},
      {svtInteger, 0, 0, 123456, "123456"},  {svtInteger, 0, 0, 2.9, "2"},
      {svtInteger, 0, 0, -2.9, "-2"},        {svtFloat, 0, 0, 2.5, "2.5"},
      {svtFloat, 1, 2, 0.5, "1"},            {svtInteger, 0, 0, 5e9, "5000000000"},
      // Beyond the whole numbers: held to the largest one before the truncation.
      {svtInteger, 0, 0, 1e30, "9223372036854774784"},
  };
  for (const Case& c : cases) {
    auto* item = new TqzBarSpinEdit(form);
    item->SetValueType(c.type);
    // The larger bound goes in first, because a minimum above the current maximum drags the
    // maximum along. Bounds of 0 and 0 mean no limit, so 123456 stays. The last row ends at 2^63 -
    // 1024, the largest double below 2^63.
    item->SetMaxValue(c.max);
    item->SetMinValue(c.min);
    item->SetValue(c.value);
    EXPECT_EQ(item->GetText(), c.text) << c.value;
  }
}

TEST_F(SpinEdits, TextsThatAreNoNumberChangeNothing) {
  spin->SetValue(42);
  // A number followed by other characters is refused as a whole, not read as 12. A text with too
  // large a number is refused too, whereas SetValue(1e30) is held to the largest one.
  for (const char* text : {"abc", "", "12abc", "99999999999999999999999"}) {
    spin->SetText(text);
    EXPECT_EQ(spin->GetText(), "42") << text;
  }
  spin->SetText("17");
  EXPECT_EQ(spin->GetValue(), 17);
}

TEST_F(SpinEdits, ThePrefixGoesBeforeOrAfterAndIsNeverPartOfTheNumber) {
  spin->SetValue(25);
  spin->SetPrefix(" px");
  EXPECT_EQ(spin->GetText(), "25 px");
  spin->SetPrefixPlace(ppStart);
  EXPECT_EQ(spin->GetText(), " px25");
  EXPECT_EQ(spin->GetValue(), 25);
  spin->SetText(" px30");
  EXPECT_EQ(spin->GetValue(), 30);
}

TEST_F(SpinEdits, BoundsIncrementAndTypeSwitch) {
  spin->SetIncrement(0.5);
  EXPECT_EQ(spin->GetIncrement(), 1);
  // The bound set last wins: 10 lifts the maximum from 0 and the value with it, and the later
  // maximum of 4 pulls the minimum and the value down.
  spin->SetMinValue(10);
  EXPECT_EQ(spin->GetMaxValue(), 10);
  EXPECT_EQ(spin->GetText(), "10");
  spin->SetMaxValue(4);
  EXPECT_EQ(spin->GetMinValue(), 4);
  EXPECT_EQ(spin->GetText(), "4");
  auto* item = new TqzBarSpinEdit(form);
  item->SetValueType(svtFloat);
  item->SetIncrement(0.25);
  item->SetMaxValue(9.5);
  item->SetMinValue(-1.5);
  item->SetValue(2.75);
  // The switch cuts the stored numbers toward zero: 2.75 to 2, -1.5 to -1, 9.5 to 9. The increment
  // of 0.25 would become 0 and is held at 1.
  item->SetValueType(svtInteger);
  EXPECT_EQ(item->GetText(), "2");
  EXPECT_EQ(item->GetIncrement(), 1);
  EXPECT_EQ(item->GetMinValue(), -1);
  EXPECT_EQ(item->GetMaxValue(), 9);
}

TEST_F(SpinEdits, OnlyNumberKeysReachTheEditor) {
  // FireKeyPress takes the key by reference, and a refused key comes back as 0.
  auto typed = [&](Char AKey) {
    Char key = AKey;
    spin->FireKeyPress(key);
    return key != 0;
  };
  EXPECT_TRUE(typed('7'));
  EXPECT_TRUE(typed(8));
  EXPECT_FALSE(typed('a'));
  EXPECT_FALSE(typed('-'));
  EXPECT_FALSE(typed('.'));
  spin->SetMinValue(-5);
  spin->SetValueType(svtFloat);
  EXPECT_TRUE(typed('-'));
  EXPECT_TRUE(typed(FormatSettings.DecimalSeparator));
}

// A spin edit on a docked toolbar, edited in place.
class SpinEditsOnABar : public SpinEdits {
 protected:
  void SetUp() override {
    SpinEdits::SetUp();
    form->SetBounds(40, 30, 420, 200);
    form->Show();
    spin->SetCaption("Quality:");
    spin->SetWidth(90);
    spin->SetMinValue(-10);
    spin->SetMaxValue(100);
    spin->SetOnButtonClick(MakeEvent<&TSpinLog::Clicked>(&log));
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Encode");
    bar->GetItemLinks()->AddLinkForItem(spin);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  }
  void PassTime(uint64_t AMilliseconds) {
    // Small slices with a Pump after each let a repeating timer fire whenever it is due; Windows
    // merges missed timer ticks into one message. The time is rounded up to whole slices: 25 would
    // pass 30.
    for (uint64_t t = 0; t < AMilliseconds; t += 10) {
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
      Pump();
    }
  }
  TqzBarSpinEditControl* Control() {
    // The cast gives null when the link has no control of this class. After a change of layout the
    // control is asked for again.
    return dynamic_cast<TqzBarSpinEditControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
  }
  POINT ScreenPoint(const TRect& R) {
    TPoint p = bar->GetBarControl()->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    return {p.X, p.Y};
  }
  // Moves onto the control's up button and holds the left button there.
  POINT PressUpButton(TqzBarSpinEditControl* AControl) {
    POINT up = ScreenPoint(AControl->GetPartRects()[qzSpinUpPart]);
    ScriptMouseMove(up);
    // The button is still down on return, so the caller has to release it, at this point or
    // elsewhere.
    InputMouseButton(up, MouseButton::Left, true);
    Pump();
    return up;
  }
  TSpinLog log;
  TqzBar* bar = nullptr;
};

// The buttons fill the right end of the edit area; the edit's frame goes round the rest.
TEST_F(SpinEditsOnABar, TheButtonsStandRightOfTheEditsFrame) {
  TqzBarSpinEditControl* control = Control();
  ASSERT_NE(control, nullptr);
  const std::vector<TRect>& parts = control->GetPartRects();
  ASSERT_EQ(parts.size(), 5u);
  const TRect& up = parts[qzSpinUpPart];
  const TRect& down = parts[qzSpinDownPart];
  EXPECT_FALSE(up.Width() <= 0 || up.Height() <= 0);
  EXPECT_EQ(up.Bottom, down.Top);
  EXPECT_EQ(up.Left, down.Left);
  TRect item = control->GetItemRect();
  // Margins (1, 0, 1, 0): one pixel to the item's end, the whole height of the item.
  EXPECT_EQ(up.Right, item.Right - 1);
  EXPECT_EQ(up.Top, item.Top);
  EXPECT_EQ(down.Bottom, item.Bottom);
  EXPECT_EQ(up.Width(), control->Painter()->SpinButtonWidth(qzPaintHorizontal, item));
  TRect frame;
  control->GetEditAreaRect(frame);
  EXPECT_EQ(frame.Right, up.Left - 1);
  // With the up button starting at 80, the frame ends at 79 and the edit part two pixels further
  // in, at 77.
  EXPECT_EQ(parts[qzEditPart].Right, up.Left - 1 - 2);
  TSize arrow;
  control->Painter()->ClassRef()->GetSpinArrowSize(20, arrow);
  EXPECT_EQ(arrow, TSize(7, 4));
  EXPECT_EQ(control->Painter()->ClassRef()->SpinButtonWidth(qzPaintHorizontal, TRect(0, 0, 50, 20)), 17);
}

// An edit too narrow for its buttons shows none and keeps its whole edit area.
TEST_F(SpinEditsOnABar, ANarrowEditShowsNoButtons) {
  spin->SetWidth(24);
  Pump();
  TqzBarSpinEditControl* control = Control();
  ASSERT_NE(control, nullptr);
  const std::vector<TRect>& parts = control->GetPartRects();
  EXPECT_TRUE(IsRectEmpty(&parts[qzSpinUpPart]));
  EXPECT_TRUE(IsRectEmpty(&parts[qzSpinDownPart]));
  TRect area;
  control->GetEditAreaRect(area);
  EXPECT_EQ(area.Right, control->GetItemRect().Right);
  EXPECT_EQ(parts[qzEditPart].Right, area.Right - 2);
}

TEST_F(SpinEditsOnABar, HoldingAButtonStepsAtOnceThenAfterTheDoubleClickTimeThenEvery100Ms) {
  TqzBarSpinEditControl* control = Control();
  ASSERT_NE(control, nullptr);
  POINT up = PressUpButton(control);
  EXPECT_EQ(log.buttons.size(), 1u);
  // The first repeat comes 100 ms before the double-click time is over. For 500 ms: one step at
  // the press, no other by 380, a second by 410, then those at 500, 600 and 700 make five by 710.
  UINT first = GetDoubleClickTime() - 100;
  PassTime(first - 20);
  EXPECT_EQ(log.buttons.size(), 1u);
  PassTime(30);
  EXPECT_EQ(log.buttons.size(), 2u);
  PassTime(300);
  EXPECT_EQ(log.buttons.size(), 5u);
  InputMouseButton(up, MouseButton::Left, false);
  Pump();
  PassTime(500);
  EXPECT_EQ(log.buttons.size(), 5u);
  EXPECT_EQ(control->GetActiveButtonIndex(), -1);
  for (TqzBarSpinEditButton button : log.buttons) EXPECT_EQ(button, sbUp);
  String text;
  // The steps may have left the item open for editing, and then the newest text is in the editor,
  // not in the item.
  if (control->GetInPlaceActive()) control->GetInnerText(text); else text = spin->GetText();
  EXPECT_EQ(text, "5");
}

// Moved off the button the steps pause, and a release anywhere, even outside the bar, ends them.
TEST_F(SpinEditsOnABar, AReleaseOutsideTheBarEndsTheSteps) {
  TqzBarSpinEditControl* control = Control();
  ASSERT_NE(control, nullptr);
  POINT up = PressUpButton(control);
  ASSERT_EQ(log.buttons.size(), 1u);
  POINT away{up.X + 40, up.Y + 150};
  InputMouseMove(away);
  Pump();
  PassTime(GetDoubleClickTime() + 200);
  EXPECT_EQ(log.buttons.size(), 1u);
  InputMouseButton(away, MouseButton::Left, false);
  Pump();
  // Coming back over the button must not resume the steps, as the release has ended the press.
  InputMouseMove(up);
  PassTime(500);
  EXPECT_EQ(log.buttons.size(), 1u);
  EXPECT_EQ(control->GetActiveButtonIndex(), -1);
}

TEST_F(SpinEditsOnABar, UpAndDownStepTheValueInPlace) {
  TqzBarSpinEditControl* control = Control();
  ScriptClick(ScreenPoint(control->GetPartRects()[qzEditPart]));
  Pump();
  ASSERT_TRUE(control->GetInPlaceActive());
  // From 0 the keys give 1, 2, 3 and then 2, and they report through the same event as the
  // buttons.
  for (UINT key : {VK_UP, VK_UP, VK_UP, VK_DOWN}) ScriptKeyPress(key);
  Pump();
  String text;
  control->GetInnerText(text);
  EXPECT_EQ(text, "2");
  EXPECT_EQ(log.buttons, (std::vector<TqzBarSpinEditButton>{sbUp, sbUp, sbUp, sbDown}));
  ScriptKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(spin->GetValue(), 2);
}

// A step changes the text being edited as any change of it from code does, with nothing told
// twice; the wheel steps too, unless the item is read-only.
TEST_F(SpinEditsOnABar, StepsInPlaceChangeTheEditorsTextAndTheWheelSteps) {
  TqzBarSpinEditControl* control = Control();
  spin->SetOnCurChange(MakeEvent<&TSpinLog::Changed>(&log));
  ScriptClick(ScreenPoint(control->GetPartRects()[qzEditPart]));
  Pump();
  ASSERT_TRUE(control->GetInPlaceActive());
  log.changes = 0;
  spin->SetCurrentText("7");
  // The count for one change is measured, not assumed, so the test holds however often the event
  // is raised for it.
  Integer perChange = log.changes;
  ASSERT_GT(perChange, 0);
  log.changes = 0;
  ScriptKeyPress(VK_UP);
  Pump();
  EXPECT_EQ(log.changes, perChange);
  HWND inner = control->GetInnerWindow();
  // The wheel distance is the signed high word of wParam, hence the cast of -WHEEL_DELTA. From 8
  // after the key the text goes to 7, 6 and 7, which with the key makes four changes.
  SendMessage(inner, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  SendMessage(inner, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  SendMessage(inner, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(log.buttons, (std::vector<TqzBarSpinEditButton>{sbUp, sbDown, sbDown, sbUp}));
  String text;
  control->GetInnerText(text);
  EXPECT_EQ(text, "7");
  EXPECT_EQ(log.changes, 4 * perChange);
  // Until the editor stores it, the item keeps its own value.
  EXPECT_EQ(spin->GetValue(), 0);
  spin->SetReadOnly(true);
  SendMessage(inner, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(log.buttons.size(), 4u);
}

}  // namespace
