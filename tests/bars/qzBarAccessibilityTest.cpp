/*
 * Checks how the accessibility nodes of a bar window mirror its item controls, and how the shared
 * navigation controller moves a selection among them. Buttons are linked into a sub item first,
 * then Show hands those links to the window and lays them out, and after that the tests reach
 * controls and nodes by visible index. Keys go straight to the controller, so no real keyboard
 * input is involved. The controller outlives a single test, which is why the teardown ends its
 * navigation.
 */
#include <gtest/gtest.h>

#include "BarControlTestSupport.h"
#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarAccessibility.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/Menus.h"

namespace {

// One counter serves every button the fixture adds, so it tells how many clicks ran but not which
// button ran them.
struct TButtonClicks : TObject {
  Integer count = 0;
  void Clicked(TObject*) { ++count; }
};

// Button items in a bar window that stacks them, with their real controls.
class BarNodes : public BarManagerOnForm {
 protected:
  // The base set-up comes first because form and manager are needed here. The window gets its
  // parent and bounds before the form is shown.
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(0, 0, 300, 300);
    menu = new TqzBarSubItem(form);
    window = new TTestBarControl(manager);
    window->SetParent(form);
    window->SetBounds(10, 10, 120, 200);
    window->SetVisible(true);
    form->Show();
  }
  // Navigation ends before the window is deleted, since the controller may still refer to one of
  // its nodes. The base teardown comes last because the window sits on the form.
  void TearDown() override {
    NavigationControllerInstance()->EndKeyboardNavigation();
    delete window;
    BarManagerOnForm::TearDown();
  }
  // Links the button to the menu only; the window learns of it in Show, so the tests add their
  // buttons before showing.
  TqzBarButton* Add(const char* ACaption, TShortCut AShortCut = 0) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    item->SetShortCut(AShortCut);
    item->SetOnClick(MakeEvent<&TButtonClicks::Clicked>(&clicks));
    menu->GetItemLinks()->AddLinkForItem(item);
    return item;
  }
  void Show() {
    window->SetItemLinks(menu->GetItemLinks());
    window->Refresh(false);
  }
  // The index counts visible links, and the control is there once Show has laid the window out.
  TqzBarItemControl* Control(Integer AIndex) { return menu->GetItemLinks()->GetVisibleLink(AIndex)->GetControl(); }
  TqzBarAccessibilityHelper* Node(Integer AIndex) { return Control(AIndex)->GetAccessibilityHelper(); }

  TqzBarSubItem* menu = nullptr;
  TTestBarControl* window = nullptr;
  TButtonClicks clicks;
};

TEST_F(BarNodes, AWindowsChildrenAreItsItemControlsInLayoutOrder) {
  Add("&Open");
  Add("&Save");
  Add("E&xit");
  Show();
  TqzBarAccessibilityHelper* bar = window->GetAccessibilityHelper();
  ASSERT_EQ(bar->ChildTotal(), 3);
  for (Integer i = 0; i < 3; ++i) {
    EXPECT_EQ(bar->ChildAt(i), Node(i));
    EXPECT_EQ(bar->IndexOfChild(Node(i)), i);
    EXPECT_EQ(Node(i)->ParentNode(), bar);
    EXPECT_TRUE(Node(i)->IsSelectableTarget());
  }
  // A node that is not a child, here the bar itself, gives -1.
  EXPECT_EQ(bar->IndexOfChild(bar), -1);
  // The controls answer their manager; the base kind of bar window has none to name (a toolbar and
  // a menu answer theirs), so asking it raises.
  EXPECT_EQ(Node(0)->OwningBarManager(), manager);
  EXPECT_THROW(bar->OwningBarManager(), Exception);
  // Item rectangles are relative to the window, so this one is shifted by the window's screen
  // origin before it is compared.
  TRect r = Control(1)->GetItemRect();
  TPoint origin = window->ClientToScreen(TPoint(0, 0));
  OffsetRect(&r, origin.X, origin.Y);
  EXPECT_EQ(Node(1)->ScreenRect(CHILDID_SELF), r);
  EXPECT_EQ(Node(1)->OwnerWindow(), window->GetHandle());
  // A hidden window hides its controls.
  window->SetVisible(false);
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(Node(1)->IsSelectableTarget());
  EXPECT_EQ(Node(1)->ScreenRect(CHILDID_SELF), TRect());
}

TEST_F(BarNodes, DefaultKeyTipsComeFromCtrlLetterShortcutsThenAccelerators) {
  struct Case {
    const char* caption;
    TShortCut shortCut;
    const char* keyTip;
  } cases[] = {
      {"&open", 0, "O"},
      {"&über", 0, "Ü"},
      {"Save", ShortCut('S', {ssCtrl}), "S"},
      {"E&xit", ShortCut('Q', {ssCtrl}), "Q"},
      {"Plain", 0, "Y"},
      {"Plain", ShortCut(VK_F5, {ssCtrl}), "Y"},
      {"Plain", ShortCut('P', {ssCtrl, ssShift}), "Y"},
  };
  // Buttons are added in table order, so one index serves both the case and its node below. Ctrl+Q
  // beats the accelerator of "E&xit", while Ctrl+F5 is no letter and Ctrl+Shift+P is not plain
  // Ctrl, so both fall back to "Y".
  for (const Case& c : cases) Add(c.caption, c.shortCut);
  Show();
  for (Integer i = 0; i < static_cast<Integer>(std::size(cases)); ++i)
    EXPECT_EQ(Node(i)->KeyTipText(), cases[i].keyTip) << cases[i].caption;
  // Index 4 is the first "Plain" button; a key tip set on the item replaces the default "Y".
  static_cast<TqzBarButton*>(Control(4)->GetItem())->SetKeyTip("PLN");
  EXPECT_EQ(Node(4)->KeyTipText(), "PLN");
}

TEST_F(BarNodes, ArrowsMoveAmongTheControlsAndEscLeavesTheWindowThatTookTheKeyboard) {
  Add("&Open");
  Add("&Save");
  Show();
  TqzBarNavigationController* controller = NavigationControllerInstance();
  Node(0)->BecomeSelected(false);
  EXPECT_EQ(window->GetSelectedControl(), Control(0));
  EXPECT_EQ(ActiveBarControl(), window);
  EXPECT_EQ(controller->CurrentSelectionParent().Get(), BarHelperRef(window->GetAccessibilityHelper()).Get());
  controller->HandleKey(VK_DOWN);
  EXPECT_EQ(window->GetSelectedControl(), Control(1));
  controller->HandleKey(VK_DOWN);  // no wrap down a column
  EXPECT_EQ(window->GetSelectedControl(), Control(1));
  // A window that is not its manager's focused bar window only loses its selected control.
  controller->HandleKey(VK_ESCAPE);
  EXPECT_EQ(window->GetSelectedControl(), nullptr);
  EXPECT_TRUE(window->GetActive());
  // The focused one gives the keyboard back.
  Node(0)->BecomeSelected(false);
  // Focus is set by hand so that the same Esc now takes the other path and deactivates the window
  // as well.
  manager->SetFocusedBarControl(window);
  controller->HandleKey(VK_ESCAPE);
  EXPECT_EQ(window->GetSelectedControl(), nullptr);
  EXPECT_FALSE(window->GetActive());
  // Cleared so that the manager is not left pointing at a window the teardown deletes.
  manager->SetFocusedBarControl(nullptr);
}

// A window whose selection came from the mouse, without the focus, keeps it so when the keyboard
// selects another of its controls: only the selected control moves.
TEST_F(BarNodes, SelectingInAWindowThatHoldsASelectionWithoutTheFocusOnlyMovesIt) {
  Add("&Open");
  Add("&Save");
  Show();
  // Making a control hot selects it but leaves the window inactive, which is the starting state
  // this test needs.
  window->SetHotControl(Control(0));
  ASSERT_EQ(window->GetSelectedControl(), Control(0));
  ASSERT_FALSE(window->GetActive());
  Node(1)->BecomeSelected(false);
  EXPECT_EQ(window->GetSelectedControl(), Control(1));
  EXPECT_FALSE(window->GetActive());
  EXPECT_NE(ActiveBarControl(), window);
  // Without a selection the keyboard's brings the focus with it.
  window->SetHotControl(nullptr);
  Node(1)->BecomeSelected(false);
  EXPECT_EQ(window->GetSelectedControl(), Control(1));
  EXPECT_TRUE(window->GetActive());
}

TEST_F(BarNodes, AButtonsKeyTipClicksItAndEndsKeyboardHandling) {
  TqzBarButton* check = Add("&Mute");
  // A checked button changes its down state when clicked, which gives the test a second trace of
  // the click besides the counter.
  check->SetButtonStyle(bsChecked);
  Add("&Save");
  Show();
  TqzBarNavigationController* controller = NavigationControllerInstance();
  TqzBarKeyTipList tips;
  window->GetAccessibilityHelper()->CollectKeyTips(tips);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_TRUE(tips[0]->Info.Enabled);
  TRect bounds = Node(0)->ScreenRect(CHILDID_SELF);
  // The tip is anchored at the middle of the control's screen rectangle.
  EXPECT_EQ(tips[0]->Info.Anchor, TPoint((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2));
  // Selects the other button first, so that the action has a selection to end and the last check
  // means something.
  Node(1)->BecomeSelected(false);
  tips[0]->Info.Action();
  EXPECT_EQ(clicks.count, 1);
  EXPECT_TRUE(check->GetDown());
  EXPECT_TRUE(check->GetUnclickAfterDoing());
  EXPECT_FALSE(controller->CurrentSelection());
}

}  // namespace
