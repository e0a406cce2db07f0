/*
 * Drives single radio buttons on a live form and checks their checked state, mouse state, popup
 * menu and painting. The fixture shows the form first, and its helper puts each radio on it in a
 * fixed look with clicks going to one shared counter. Painting is judged by reading the form's
 * pixels back, so a test pumps messages after a change and before it looks. Tests that loop over
 * cases build a fresh radio for each case and delete it at the end, so no state carries over.
 */
#include <functional>
#include <vector>

#include "EditorsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "controls/Button.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "vcl/ControlsMessages.h"
#include "vcl/StdCtrls.h"

namespace {

// A menu that records where it was asked to open instead of running its loop.
class TRadioRecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  std::vector<TPoint> popups;
  void Popup(Integer X, Integer Y) override { popups.push_back(TPoint(X, Y)); }
};

// Counts the background fills.
class TCountingRadio : public TkvRadioButton {
 public:
  using TkvRadioButton::TkvRadioButton;
  int backgrounds = 0;
  // The inherited fill still runs, so counting does not alter the picture.
  void PaintBackground() override {
    ++backgrounds;
    TkvRadioButton::PaintBackground();
  }
};

struct ClickCounter : TObject {
  int clicks = 0;
  int popups = 0;
  void Click(TObject*) { ++clicks; }
  // The handled flag is left as it came in, so the request goes on as unhandled.
  void ContextPopup(TObject*, TPoint, bool&) { ++popups; }
};

class RadioButtons : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    form->SetBounds(100, 100, 400, 300);
    form->SetColor(clBtnFace);
    form->Show();
    Pump();
  }
  // The form owns the radio, yet a test may delete it earlier. Setting the look here keeps the
  // pixel comparisons independent of a default look.
  TkvRadioButton* NewRadio(Integer Left, Integer Top, const char* Caption = "Option") {
    auto* radio = new TkvRadioButton(form);
    radio->SetParent(form);
    radio->SetBounds(Left, Top, 120, 20);
    radio->SetCaption(Caption);
    radio->GetLookAndFeel()->SetKind(lfStandard);
    radio->SetOnClick(MakeEvent<&ClickCounter::Click>(&counter));
    return radio;
  }
  // The form's pixels right of the glyph, where the caption is drawn.
  std::vector<TColor> CaptionPixels(TkvRadioButton* Radio) {
    std::vector<TColor> pixels;
    // Starting one pixel past the glyph keeps a change of the check mark out of the comparison.
    // Coordinates are relative to the radio, so radios at different places can be compared.
    for (Integer y = 0; y < Radio->GetHeight(); ++y)
      for (Integer x = Radio->GetButtonRect().Right + 1; x < Radio->GetWidth(); ++x)
        pixels.push_back(FormPixel(Radio->GetLeft() + x, Radio->GetTop() + y));
    return pixels;
  }
  static LPARAM At(Integer X, Integer Y) { return MAKELPARAM(X, Y); }
  ClickCounter counter;
};

TEST_F(RadioButtons, EnteringAnUncheckedButtonChecksItWithOneClick) {
  struct Case {
    const char* name;
    bool checkedBefore;
    int clicks;
  };
  const Case kCases[] = {{"unchecked", false, 1}, {"already checked", true, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto* other = new TButton(form);
    other->SetParent(form);
    other->SetBounds(200, 10, 80, 24);
    TkvRadioButton* radio = NewRadio(10, 10);
    radio->SetTabStop(true);
    radio->SetChecked(c.checkedBefore);
    other->SetFocus();
    Pump();
    // Checking the radio from code above may itself count as a click, so the count starts again
    // just before the focus enters.
    counter.clicks = 0;
    radio->SetFocus();
    Pump();
    EXPECT_TRUE(radio->GetChecked());
    EXPECT_EQ(counter.clicks, c.clicks);
    // Both controls go, so the next case starts with nothing at the same place.
    delete radio;
    delete other;
  }
}

TEST_F(RadioButtons, StateFollowsTheMouseEnabledAndCapture) {
  struct Case {
    const char* name;
    std::function<void(TkvRadioButton*)> act;
    TkvRadioButtonState state;
  };
  // The radio covers 120 by 20 pixels, so (30, 10) lies inside it and (300, 10) outside. Hovering
  // is hot only with neither Shift nor a mouse button held.
  const Case kCases[] = {
      {"at rest", [](TkvRadioButton*) {}, rbsNormal},
      {"hovered", [](TkvRadioButton* r) { r->Perform(WM_MOUSEMOVE, 0, At(30, 10)); }, rbsHot},
      {"hovered with Shift held", [](TkvRadioButton* r) { r->Perform(WM_MOUSEMOVE, MK_SHIFT, At(30, 10)); },
       rbsNormal},
      {"hovered with the button held", [](TkvRadioButton* r) { r->Perform(WM_MOUSEMOVE, MK_LBUTTON, At(30, 10)); },
       rbsNormal},
      {"pressed", [](TkvRadioButton* r) { SendMessage(r->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(30, 10)); },
       rbsPressed},
      {"pressed and dragged off",
       [](TkvRadioButton* r) {
         SendMessage(r->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, At(30, 10));
         // The press took the capture, so the radio still hears the move outside its bounds; it
         // then falls back from pressed to hot, not to normal.
         SendMessage(r->GetHandle(), WM_MOUSEMOVE, MK_LBUTTON, At(300, 10));
       },
       rbsHot},
      {"left after hovering",
       [](TkvRadioButton* r) {
         r->Perform(WM_MOUSEMOVE, 0, At(30, 10));
         r->Perform(CM_MOUSELEAVE, 0, 0);
       },
       rbsNormal},
      {"disabled", [](TkvRadioButton* r) { r->SetEnabled(false); }, rbsDisabled},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TkvRadioButton* radio = NewRadio(10, 10);
    Pump();
    c.act(radio);
    EXPECT_EQ(radio->GetButtonState(), c.state);
    // The pressed cases never send a button-up, so the capture is given back here before the radio
    // goes.
    if (GetCapture() == radio->GetHandle()) ReleaseCapture();
    delete radio;
  }
}

TEST_F(RadioButtons, PopupMenuTakesOnlyMenusAndOpensAtTheOriginFromTheKeyboard) {
  TkvRadioButton* radio = NewRadio(10, 40);
  auto* other = new TButton(form);
  // A component that is not a menu is refused, and the property stays null.
  radio->SetKvPopupMenu(other);
  EXPECT_EQ(radio->GetKvPopupMenu(), nullptr);

  auto* menu = new TRadioRecordingMenu(form);
  radio->SetKvPopupMenu(menu);
  EXPECT_EQ(radio->GetKvPopupMenu(), menu);
  Pump();
  // Windows marks a context menu request from the keyboard with the position (-1, -1). There is no
  // pointer position to use, so the menu opens at the radio's client origin, and the result 1
  // reports the request as handled.
  EXPECT_EQ(radio->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(radio->GetHandle()), At(-1, -1)), 1);
  ASSERT_EQ(menu->popups.size(), 1u);
  EXPECT_EQ(menu->popups[0], radio->ClientToScreen(TPoint(0, 0)));

  // Deleting the menu must clear the radio's reference, or the next request would reach a dead
  // object.
  delete menu;
  EXPECT_EQ(radio->GetKvPopupMenu(), nullptr);
  // A request nothing takes asks OnContextPopup once and stays unhandled.
  radio->SetOnContextPopup(MakeEvent<&ClickCounter::ContextPopup>(&counter));
  // WM_CONTEXTMENU carries screen coordinates, unlike the mouse messages above, which carry client
  // ones.
  const TPoint inside = radio->ClientToScreen(TPoint(5, 5));
  EXPECT_EQ(radio->Perform(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(radio->GetHandle()), At(inside.X, inside.Y)), 0);
  EXPECT_EQ(counter.popups, 1);
}

TEST_F(RadioButtons, DisabledCaptionIsEmbossedUntilEnabledAndEmptyCaptionHasNoFocusFrame) {
  TkvRadioButton* enabled = NewRadio(10, 10, "Fast");
  TkvRadioButton* disabled = NewRadio(10, 40, "Fast");
  disabled->SetEnabled(false);
  Pump();
  // The system colour is resolved to RGB first, since the pixels read back are plain RGB values.
  auto highlights = [](const std::vector<TColor>& Pixels) {
    return std::count(Pixels.begin(), Pixels.end(), ColorToRGB(clBtnHighlight));
  };
  // Zero here shows that neither the background nor the plain caption uses the highlight colour,
  // so what the disabled radio shows of it comes from the embossing.
  EXPECT_EQ(highlights(CaptionPixels(enabled)), 0);
  EXPECT_GT(highlights(CaptionPixels(disabled)), 0);
  // Enabled again, it paints its background over the embossed caption.
  disabled->SetEnabled(true);
  Pump();
  EXPECT_EQ(CaptionPixels(disabled), CaptionPixels(enabled));

  // Focus draws a frame round a caption, and nothing where there is none.
  struct Case {
    const char* caption;
    bool changes;
  };
  const Case kCases[] = {{"Fast", true}, {"", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.caption);
    TkvRadioButton* radio = NewRadio(10, 70, c.caption);
    // Focus checks an unchecked radio. Checking it beforehand leaves the focus frame as the one
    // possible difference.
    radio->SetChecked(true);
    Pump();
    const std::vector<TColor> before = CaptionPixels(radio);
    radio->SetFocus();
    Pump();
    EXPECT_EQ(CaptionPixels(radio) != before, c.changes);
    delete radio;
  }
}

TEST_F(RadioButtons, FocusChangeRepaintsNoBackground) {
  auto* radio = new TCountingRadio(form);
  radio->SetParent(form);
  radio->SetBounds(10, 10, 120, 20);
  radio->SetCaption("Fast");
  // Checked first, so that gaining the focus changes no check state and the focus change alone is
  // measured.
  radio->SetChecked(true);
  Pump();
  radio->backgrounds = 0;
  radio->SetFocus();
  Pump();
  EXPECT_EQ(radio->backgrounds, 0);
  // Unchecking does fill the background, which proves that the counter works and that the zero
  // above means something.
  radio->SetChecked(false);
  Pump();
  EXPECT_GT(radio->backgrounds, 0);
}

}  // namespace
