/*
 * Checks how the ribbon answers the mouse: scroll buttons, clicks, double clicks, hints and hot
 * tracking. Tests of clicks send window messages to the ribbon, mostly through Press and Release,
 * while tests of hints and tracking call its controller's MouseMove directly. Points are taken
 * from the ribbon's own layout, so a test that resizes the form must do so before it asks for
 * them. Repeats that depend on time are stepped with PassTime.
 */
#include <gtest/gtest.h>

#include <memory>

#include "RibbonFixture.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarDropDownState.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "user/Cursors.h"
#include "user/Input.h"
#include "user/Rects.h"

namespace {

// Press and Release take points in the ribbon's client coordinates and convert them to screen
// coordinates for the cursor. Both the message and the cursor position have to agree, since held
// scroll buttons go by the cursor between messages.
class RibbonController : public RibbonOnForm {
 protected:
  TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }
  // The cursor goes where a user's would before the ribbon hears of a press or release.
  void Press(const TPoint& P, WPARAM AKeys = MK_LBUTTON) {
    const TPoint s = ribbon->ClientToScreen(P);
    SetCursorPos(s.X, s.Y);
    // The move goes first, so the ribbon has seen the pointer arrive before the button goes down.
    SendMouse(ribbon->GetHandle(), WM_MOUSEMOVE, P);
    SendMouse(ribbon->GetHandle(), WM_LBUTTONDOWN, P, AKeys);
  }
  void Release(const TPoint& P) {
    const TPoint s = ribbon->ClientToScreen(P);
    SetCursorPos(s.X, s.Y);
    SendMouse(ribbon->GetHandle(), WM_LBUTTONUP, P);
  }
};

// The expected offsets trace the timing: the press scrolls to 14 at once, the first repeat at 400
// ms adds 3 to make 17, and two more in the next 40 ms make 23.
TEST_F(RibbonController, HoldingAScrollButtonStepsOnceThenRepeatsWhileTheMouseStaysOnIt) {
  form->SetBounds(0, 0, 320, 300);
  // Twelve captions are far wider than the 320 pixel form, which is what brings out the scroll
  // buttons.
  for (Integer i = 0; i < 12; ++i) AddTab("Tab number " + std::to_string(i + 1));
  ASSERT_EQ(TabRow()->GetScrollButtons(), 2);
  const TPoint right = Centre(TabRow()->GetScrollButtonRight());
  Press(right);
  EXPECT_EQ(TabRow()->GetScrollOffset(), 14);
  PassTime(390);
  EXPECT_EQ(TabRow()->GetScrollOffset(), 14) << "nothing more during the first 400 ms";
  PassTime(10);
  EXPECT_EQ(TabRow()->GetScrollOffset(), 17);
  PassTime(40);
  EXPECT_EQ(TabRow()->GetScrollOffset(), 23) << "3 pixels every 20 ms";
  const TPoint away = ribbon->ClientToScreen(TPoint(100, 100));
  // Only the cursor moves here and no mouse message is sent, so the pause shows that each repeat
  // looks at the cursor's position itself.
  SetCursorPos(away.X, away.Y);
  PassTime(100);
  EXPECT_EQ(TabRow()->GetScrollOffset(), 23) << "off the button the repeats pause";
  const TPoint back = ribbon->ClientToScreen(Centre(TabRow()->GetScrollButtonRight()));
  SetCursorPos(back.X, back.Y);
  // The button is still held, so one 20 ms step after the cursor's return adds 3 again: 23 becomes
  // 26.
  PassTime(20);
  EXPECT_EQ(TabRow()->GetScrollOffset(), 26);
  Release(right);
  PassTime(100);
  EXPECT_EQ(TabRow()->GetScrollOffset(), 26);
  // The release must also clear the scrolling element, not just stop the offset from changing.
  EXPECT_EQ(ribbon->GetController()->GetScrollingElement(), rhkNone);
}

// Counts the calls of the help button's event.
struct THelpClicks : TObject {
  Integer count = 0;
  void Clicked(TqzCustomRibbon*) { ++count; }
};

TEST_F(RibbonController, AClickCountsOnlyWhereThePressBegan) {
  AddTab("Home");
  THelpClicks clicks;
  ribbon->SetOnHelpButtonClick(MakeEvent<&THelpClicks::Clicked>(&clicks));
  const TRect help = ribbon->GetViewInfo()->GetHelpButtonBounds();
  // An empty rectangle would put both presses on a point that is not the button, so the test stops
  // here if the button is not shown.
  ASSERT_FALSE(IsRectEmpty(&help));
  Press(Centre(help));
  Release(TPoint(200, 60));
  EXPECT_EQ(clicks.count, 0) << "released elsewhere";
  Press(Centre(help));
  Release(Centre(help));
  EXPECT_EQ(clicks.count, 1);
}

TEST_F(RibbonController, ATabClickActivatesItAndADoubleClickOnTheActiveTabMinimizes) {
  AddTab("Home");
  TqzRibbonTab* view = AddTab("View");
  const TPoint onView = Centre(TabRow()->Find(view)->GetBounds());
  Press(onView);
  Release(onView);
  EXPECT_EQ(ribbon->GetActiveTab(), view);
  // Windows sends the double click message in place of the second press, so it follows a full
  // click and has its own release.
  SendMouse(ribbon->GetHandle(), WM_LBUTTONDBLCLK, onView, MK_LBUTTON);
  Release(onView);
  EXPECT_FALSE(ribbon->GetShowTabGroups());
}

TEST_F(RibbonController, ADoubleClickOnTheApplicationButtonClosesTheForm) {
  AddTab("Home");
  TqzBar* quick = AddBar("Quick");
  quick->SetVisible(true);
  // The application button is expected to show once the quick access toolbar has a visible bar;
  // the assertion below makes sure before its rectangle is used.
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  ASSERT_TRUE(ribbon->GetViewInfo()->IsApplicationButtonShown(false));
  const TPoint button = Centre(ribbon->GetViewInfo()->GetApplicationButtonImageRect());
  Press(button);
  Release(button);
  EXPECT_TRUE(form->GetVisible()) << "a single click waits for the application menu";
  SendMouse(ribbon->GetHandle(), WM_LBUTTONDBLCLK, button, MK_LBUTTON);
  Release(button);
  // Closing shows as the form no longer being visible.
  EXPECT_FALSE(form->GetVisible());
}

TEST_F(RibbonController, ATabShowsItsCaptionAsAHintOnlyWhileCaptionsAreCut) {
  for (const char* caption : {"Home", "Insert", "Page Layout", "References", "Mailings", "Review"}) AddTab(caption);
  TqzRibbonController* controller = ribbon->GetController();
  // Moves the mouse over the tab at the index, then asks for the hint; "(none)" stands for a
  // refusal, which keeps it apart from an empty hint. The tab's bounds are read on each call
  // because resizing the form changes them.
  auto hintOver = [&](Integer AIndex) {
    const TPoint p = Centre(TabRow()->GetItem(AIndex)->GetBounds());
    controller->MouseMove(TShiftState{}, p.X, p.Y);
    bool flag = true;
    String hint, shortCut;
    return controller->GetHintTexts(flag, hint, shortCut) ? hint : String("(none)");
  };
  EXPECT_EQ(hintOver(2), "(none)");
  form->SetBounds(0, 0, 300, 300);
  ASSERT_TRUE(TabRow()->GetTruncated()) << TabRow()->GetBounds().Width();
  EXPECT_EQ(hintOver(3), "References");
}

// While an item's drop-down is open the ribbon's tabs do not light up under the mouse.
TEST_F(RibbonController, TabsDoNotTrackTheMouseWhileAnItemsDropDownIsOpen) {
  AddTab("Home");
  TqzRibbonTab* view = AddTab("View");
  form->Show();
  SetActiveWindow(form->GetHandle());
  Pump();
  TqzBar* bar = AddBar("Tools");
  auto* sub = new TqzBarSubItem(form);
  sub->SetCaption("More");
  auto* button = new TqzBarButton(form);
  button->SetCaption("Zoom");
  sub->GetItemLinks()->AddLinkForItem(button);
  bar->GetItemLinks()->AddLinkForItem(sub);
  // The bar floats, so its drop-down opens from a window apart from the ribbon.
  bar->SetDockingStyle(dsNone);
  bar->SetFloatLeft(100);
  bar->SetFloatTop(300);
  bar->SetVisible(true);
  Pump();
  auto* control = dynamic_cast<TqzBarSubItemControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  control->OpenSubMenu(false);
  Pump();
  ASSERT_TRUE(IsOtherPopupOpen(nullptr, false));
  // The open sub-menu is not another popup to itself.
  EXPECT_FALSE(IsOtherPopupOpen(ActiveBarControl(), false));
  TqzRibbonController* controller = ribbon->GetController();
  const TPoint onView = Centre(TabRow()->Find(view)->GetBounds());
  // The same point is used again once the drop-down is closed, so the drop-down alone accounts for
  // the different hot object.
  controller->MouseMove(TShiftState{}, onView.X, onView.Y);
  EXPECT_EQ(ribbon->GetHotObject(), nullptr);
  HideActiveBarControl();
  Pump();
  ASSERT_FALSE(IsOtherPopupOpen(nullptr, false));
  controller->MouseMove(TShiftState{}, onView.X, onView.Y);
  EXPECT_EQ(ribbon->GetHotObject(), view);
}

// The application button's hint is its screen tip, laid out whole while its repository shows
// descriptions, else its header alone.
TEST_F(RibbonController, TheApplicationButtonShowsItsScreenTipWhole) {
  AddTab("Home");
  TqzBar* quick = AddBar("Quick");
  quick->SetVisible(true);
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  auto* repository = new TqzBarScreenTipRepository(form);
  repository->SetShowDescription(true);
  TqzBarScreenTip* tip = repository->GetItems()->Add();
  tip->GetHeader()->SetText("Menu");
  tip->GetDescription()->SetText("Opens the menu of the program.");
  ribbon->GetApplicationButton()->SetScreenTip(tip);
  ASSERT_TRUE(ribbon->GetViewInfo()->IsApplicationButtonShown(false));
  TqzRibbonController* controller = ribbon->GetController();
  const TPoint button = Centre(ribbon->GetViewInfo()->GetApplicationButtonImageRect());
  auto wholeTipOver = [&](const TPoint& P) {
    controller->MouseMove(TShiftState{}, P.X, P.Y);
    // The caller owns the view info it is given. Its class tells the two cases apart: a
    // TqzBarScreenTipViewInfo lays out the whole tip.
    std::unique_ptr<TqzBarCustomHintViewInfo> info(controller->CreateHintViewInfo("Menu", ""));
    return dynamic_cast<TqzBarScreenTipViewInfo*>(info.get()) != nullptr;
  };
  EXPECT_TRUE(wholeTipOver(button));
  repository->SetShowDescription(false);
  // The mouse leaves first, so the next move enters the button anew rather than staying on it.
  controller->MouseLeave();
  EXPECT_FALSE(wholeTipOver(button));
}

}  // namespace
