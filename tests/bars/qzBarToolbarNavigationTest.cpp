#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarAccessibility.h"
#include "user/Clock.h"
#include "user/Focus.h"
#include "user/InputEvents.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"

namespace {

// Toolbars of a manager, docked on a shown form.
class ToolbarNavigation : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    SetFocus(form->GetHandle());
    Pump();
  }
  void TearDown() override {
    NavigationControllerInstance()->EndKeyboardNavigation();
    BarManagerOnForm::TearDown();
  }
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  void Press(UINT AKey) {
    InputKey(AKey, true);
    InputKey(AKey, false);
    Pump();
  }
  TqzBar* AddBar(Integer AButtons, TqzBarDockingStyle AStyle, Integer ARow = 0) {
    TqzBar* bar = NewCommandBar(nullptr, AButtons);
    bar->SetDockingStyle(AStyle);
    bar->SetRow(ARow);
    // A row past the last one is a new row of its own; a bar joins a row that exists.
    if (TqzDockControl* site = manager->GetBars()->GetDockControl(AStyle))
      bar->SetOneOnRow(ARow >= site->GetRowCount());
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  TqzBarItemControl* Control(TqzBar* ABar, Integer AIndex) {
    return ABar->GetItemLinks()->GetVisibleLink(AIndex)->GetControl();
  }
};

TEST_F(ToolbarNavigation, ADockSiteListsItsBarWindowsRowByRow) {
  TqzBar* bars[5] = {AddBar(2, dsTop, 0), AddBar(2, dsTop, 0), AddBar(1, dsTop, 1), AddBar(1, dsTop, 1),
                     AddBar(1, dsTop, 1)};
  TqzDockControl* site = manager->GetBars()->GetDockControl(dsTop);
  ASSERT_EQ(site->GetRowCount(), 2);
  TqzBarAccessibilityHelper* node = site->GetAccessibilityHelper();
  ASSERT_EQ(node->ChildTotal(), 5);
  TqzBarControl* firstOfSecondRow = site->GetRow(1)->GetCol(0)->GetBarControl();
  EXPECT_EQ(node->ChildAt(2), firstOfSecondRow->GetAccessibilityHelper());
  EXPECT_EQ(node->IndexOfChild(firstOfSecondRow->GetAccessibilityHelper()), 2);
  for (TqzBar* bar : bars) {
    TqzBarAccessibilityHelper* barNode = bar->GetBarControl()->GetAccessibilityHelper();
    EXPECT_EQ(barNode->ParentNode(), node);
    EXPECT_GE(node->IndexOfChild(barNode), 0);
  }
  EXPECT_EQ(node->ParentNode(), nullptr);
  EXPECT_TRUE(node->IsVisible());
}

TEST_F(ToolbarNavigation, ASiteThatChangesItsSizeUnderTheKeyboardsToolbarEndsMenuMode) {
  TqzBar* menuBar = AddBar(3, dsTop, 0);
  menuBar->SetIsMainMenu(true);
  Pump();
  TqzBarControl* window = menuBar->GetBarControl();
  TqzDockControl* site = window->GetDockControl();
  Press(VK_MENU);
  ASSERT_EQ(ActiveBarControl(), window);
  // Laid out again at the same size: the menu mode stays.
  site->RebuildRows();
  EXPECT_EQ(ActiveBarControl(), window);
  // A new row makes the site taller: the toolbar moved under the keyboard's feet.
  Integer height = site->GetHeight();
  AddBar(2, dsTop, 1);
  EXPECT_GT(site->GetHeight(), height);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(ToolbarNavigation, AltEntersNavigationOnTheMainMenuBarWhereKeysMoveAndEscLeaves) {
  AddBar(2, dsTop, 0);
  TqzBar* menuBar = AddBar(3, dsTop, 1);
  menuBar->SetIsMainMenu(true);
  Pump();
  TqzBarControl* window = menuBar->GetBarControl();
  Press(VK_MENU);
  EXPECT_EQ(ActiveBarControl(), window);
  EXPECT_TRUE(NavigationControllerInstance()->IsNavigatedBarWindow(window));
  // The menu bar takes the keyboard with its first entry selected.
  EXPECT_EQ(window->GetSelectedControl(), Control(menuBar, 0));
  Press(VK_RIGHT);
  EXPECT_EQ(window->GetSelectedControl(), Control(menuBar, 1));
  Press(VK_TAB);
  EXPECT_EQ(window->GetSelectedControl(), Control(menuBar, 2));
  Press(VK_LEFT);
  EXPECT_EQ(window->GetSelectedControl(), Control(menuBar, 1));
  Press(VK_ESCAPE);
  EXPECT_EQ(window->GetSelectedControl(), nullptr);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

// A dialog that disables the form while its menu bar holds the keyboard takes the keys typed
// into it: the disabled form's menu bar no longer does.
TEST_F(ToolbarNavigation, AMenuBarOfAFormADialogDisabledLeavesTheKeysToTheDialog) {
  TqzBar* menuBar = AddBar(3, dsTop, 0);
  menuBar->SetIsMainMenu(true);
  Pump();
  TqzBarControl* window = menuBar->GetBarControl();
  Press(VK_MENU);
  ASSERT_EQ(window->GetSelectedControl(), Control(menuBar, 0));
  TForm* dialog = new TForm(form, 0);
  dialog->SetBounds(100, 100, 200, 120);
  form->SetEnabled(false);
  dialog->Show();
  SetFocus(dialog->GetHandle());
  Pump();
  ASSERT_EQ(ActiveBarControl(), window) << "the menu bar still holds the keyboard";
  EXPECT_FALSE(NavigationControllerInstance()->IsNavigatedBarWindow(window));
  // Whatever the form's deactivation left selected, the dialog's keys do not move it.
  TqzBarItemControl* selected = window->GetSelectedControl();
  Press(VK_RIGHT);
  Press(VK_TAB);
  EXPECT_EQ(window->GetSelectedControl(), selected);
  form->SetEnabled(true);
}

TEST_F(ToolbarNavigation, OnABarDockedAtTheLeftUpAndDownFollowTheLinks) {
  TqzBar* bar = AddBar(3, dsLeft);
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_TRUE(window->IsVertical());
  TqzBarNavigationController* controller = NavigationControllerInstance();
  Control(bar, 0)->GetAccessibilityHelper()->BecomeSelected(false);
  controller->HandleKey(VK_DOWN);
  EXPECT_EQ(window->GetSelectedControl(), Control(bar, 1));
  controller->HandleKey(VK_DOWN);
  EXPECT_EQ(window->GetSelectedControl(), Control(bar, 2));
  controller->HandleKey(VK_UP);
  EXPECT_EQ(window->GetSelectedControl(), Control(bar, 1));
  // Across the bar there is nothing.
  controller->HandleKey(VK_RIGHT);
  EXPECT_EQ(window->GetSelectedControl(), Control(bar, 1));
}

// The caption buttons are the toolbar node's last child, listed from the last button on; the
// keyboard-selected button shows hot.
TEST_F(ToolbarNavigation, AFloatingBarListsItsCaptionButtonsLastFirst) {
  TqzBar* bar = AddBar(2, dsNone);
  TqzBarControl* window = bar->GetBarControl();
  // The caption lays its buttons out from the right edge.
  TRect caption = window->CaptionRect();
  Integer size = caption.Height();
  for (const char* tip : {"A", "B"}) {
    TqzBarCaptionButton* button = bar->GetCaptionButtons()->AddButton();
    button->SetKeyTip(tip);
    Integer right = caption.Right - size * (button->GetIndex() + 1);
    button->SetBounds(TRect(right - size, caption.Top, right, caption.Bottom));
  }
  Pump();
  TqzBarAccessibilityHelper* node = window->GetAccessibilityHelper();
  ASSERT_EQ(node->ChildTotal(), 3);
  TqzBarAccessibilityHelper* group = bar->GetCaptionButtons()->GetAccessibilityHelper();
  EXPECT_EQ(node->ChildAt(2), group);
  EXPECT_EQ(node->IndexOfChild(group), 2);
  EXPECT_EQ(group->ParentNode(), node);
  ASSERT_EQ(group->ChildTotal(), 2);
  TqzBarCaptionButton* last = bar->GetCaptionButtons()->GetButton(1);
  EXPECT_EQ(group->ChildAt(0), last->GetAccessibilityHelper());
  EXPECT_EQ(group->IndexOfChild(last->GetAccessibilityHelper()), 0);
  EXPECT_EQ(last->GetAccessibilityHelper()->KeyTipText(), "B");
  ASSERT_TRUE(last->GetAccessibilityHelper()->IsVisible());
  TRect bounds = group->ScreenRect(CHILDID_SELF);
  EXPECT_FALSE(IsRectEmpty(&bounds));
  TqzBarNavigationController* controller = NavigationControllerInstance();
  controller->EnterNavigation(BarHelperRef(node));
  controller->MoveSelection(false, BarHelperRef(last->GetAccessibilityHelper()));
  EXPECT_EQ(last->GetState(), 2);
  last->GetAccessibilityHelper()->LoseSelection(nullptr);
  EXPECT_FALSE(last->IsKeyboardSelected());
  // Without caption buttons the group is there but out of sight.
  TqzBar* plain = AddBar(1, dsTop);
  TqzBarAccessibilityHelper* plainGroup = plain->GetCaptionButtons()->GetAccessibilityHelper();
  EXPECT_EQ(plain->GetBarControl()->GetAccessibilityHelper()->ChildAt(1), plainGroup);
  EXPECT_FALSE(plainGroup->IsVisible());
}

}  // namespace

namespace {

// Ctrl+Tab moves the keyboard to the next toolbar that has something to select, across the bars of
// every manager and round again; Ctrl+Shift+Tab goes back. Alone, a toolbar keeps it.
TEST_F(ToolbarNavigation, CtrlTabMovesTheKeyboardFromToolbarToToolbarAcrossManagers) {
  auto ctrlTab = [&](bool AShift) {
    InputKey(VK_CONTROL, true);
    if (AShift) InputKey(VK_SHIFT, true);
    Press(VK_TAB);
    if (AShift) InputKey(VK_SHIFT, false);
    InputKey(VK_CONTROL, false);
    Pump();
  };
  TqzBar* first = AddBar(2, dsTop, 0);
  TqzBarControl* firstWindow = first->GetBarControl();
  firstWindow->SelectControlFocused(Control(first, 1));
  ctrlTab(false);
  EXPECT_EQ(ActiveBarControl(), firstWindow);
  EXPECT_EQ(firstWindow->GetSelectedControl(), Control(first, 1));

  TqzBar* second = AddBar(2, dsTop, 0);
  AddBar(0, dsTop, 1);
  TqzBar* hidden = AddBar(1, dsTop, 1);
  hidden->SetVisible(false);
  auto* otherForm = new TForm(nullptr, 0);
  otherForm->SetBounds(500, 30, 300, 200);
  auto* otherManager = new TqzBarManager(otherForm);
  TqzBar* other = otherManager->GetBars()->AddBar();
  auto* item = new TqzBarButton(otherForm);
  item->SetCaption("Other");
  item->SetPaintStyle(psCaption);
  other->GetItemLinks()->AddLinkForItem(item);
  other->SetDockingStyle(dsTop);
  other->SetVisible(true);
  otherForm->Show();
  Pump();
  firstWindow->SelectControlFocused(Control(first, 1));
  // The empty and the hidden bar are passed over.
  const struct {
    bool back;
    TqzBar* to;
  } kSteps[] = {{false, second}, {false, other}, {false, first}, {true, other}, {true, second}};
  TqzBar* from = first;
  for (const auto& step : kSteps) {
    ctrlTab(step.back);
    TqzBarControl* window = step.to->GetBarControl();
    EXPECT_EQ(ActiveBarControl(), window) << step.to->GetCaption().c_str();
    EXPECT_EQ(window->GetSelectedControl(), Control(step.to, 0));
    EXPECT_EQ(from->GetBarControl()->GetSelectedControl(), nullptr);
    from = step.to;
  }
  Press(VK_ESCAPE);
  delete otherForm;
}

}  // namespace
