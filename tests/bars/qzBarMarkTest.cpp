#include <gtest/gtest.h>

#include <filesystem>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarAccessibility.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarQuickCust.h"
#include "toolkit/bars/qzBarShadow.h"
#include "user/VirtualKeys.h"
#include "user/Clock.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "vcl/Forms.h"

namespace {

// A toolbar of three buttons that offers quick customizing, so that it shows its mark.
class Marks : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Tools");
    for (const char* caption : {"One", "Two", "Three"}) {
      auto* item = new TqzBarButton(form);
      item->SetCaption(caption);
      bar->GetItemLinks()->AddLinkForItem(item);
    }
    bar->SetAllowQuickCustomizing(true);
  }
  TqzBarControl* Show(TqzBarDockingStyle AStyle) {
    bar->SetDockingStyle(AStyle);
    bar->SetVisible(true);
    UpdateAllWindows();
    return bar->GetBarControl();
  }
  TqzBar* bar = nullptr;
};

TEST_F(Marks, TheMarkClosesADockedBarAndSitsLeftOfAFloatingBarsCloseButton) {
  manager->SetStyle(bmsEnhanced);
  TqzBarControl* window = Show(dsTop);
  ASSERT_TRUE(window && window->ShowsMark());
  Integer size = window->MarkSizeMetric();
  TRect mark;
  window->MarkRect(mark);
  EXPECT_EQ(mark, TRect(window->GetClientWidth() - size, 0, window->GetClientWidth(), window->GetClientHeight()));
  window = Show(dsLeft);
  window->MarkRect(mark);
  EXPECT_EQ(mark, TRect(0, window->GetClientHeight() - size, window->GetClientWidth(), window->GetClientHeight()));
  window = Show(dsNone);
  window->MarkRect(mark);
  TRect close = window->CloseButtonRect();
  EXPECT_EQ(mark.Right, close.Left - 1);
  EXPECT_EQ(mark.Height(), window->CaptionRect().Height());
  // The Standard mark of a floating bar is 13 pixels wide, and offers no quick customizing.
  manager->SetStyle(bmsStandard);
  // A new style makes a floating bar's window anew.
  window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  window->SetLinksHidden(true);
  window->MarkRect(mark);
  EXPECT_EQ(mark.Width(), 13);
  EXPECT_EQ(mark.Right, close.Left - 1);
  // A caption beside the mark stops at it.
  Integer x = window->CaptionRect().Left;
  TRect band = window->CaptionRect();
  manager->GetDefaultPainter()->ClassRef()->OffsetFloatingCaption(window, x, band);
  EXPECT_EQ(x, window->CaptionRect().Left + 2);
  EXPECT_EQ(band.Right, mark.Left);
}

TEST_F(Marks, TheQuickCustomizingArrowAndTheChevronsOfHiddenLinks) {
  manager->SetStyle(bmsEnhanced);
  TqzBarControl* window = Show(dsTop);
  TBitmap bitmap;
  bitmap.SetSize(20, 30);
  auto paint = [&](bool AHidden) {
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 20, 30));
    window->SetLinksHidden(AHidden);
    window->Painter()->DrawMarkGlyphs(window, bitmap.GetCanvas()->GetHandle(), TRect(0, 0, 11, 30));
  };
  TColor text = static_cast<TColor>(ColorToRGB(clBtnText));
  paint(false);
  // The down arrow: 5 pixels wide at Left + 3, Bottom - 7, pointing down.
  for (Integer x = 3; x <= 7; ++x) EXPECT_EQ(bitmap.GetCanvas()->GetPixel(x, 23), text) << x;
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(5, 25), text);
  EXPECT_NE(bitmap.GetCanvas()->GetPixel(3, 25), text);
  // No chevrons while every link shows.
  for (Integer y = 0; y < 12; ++y) EXPECT_NE(bitmap.GetCanvas()->GetPixel(2, y), text) << y;
  paint(true);
  // Two chevrons from Left + 2 and Left + 6, their strokes starting at row 4.
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(2, 4), text);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(6, 4), text);
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(4, 6), text);
}

// The mark at work: hot under the mouse, pressed with its quick control open, and the popup
// toolbars it opens.
class MarkStates : public Marks {
 protected:
  void SetUp() override {
    Marks::SetUp();
    manager->SetStyle(bmsEnhanced);
    Pump();
    Later();
  }
  void Later() { static_cast<FakeClock&>(CurrentClock()).Advance(2000); }
  void PassTime(Integer AMilliseconds) {
    for (Integer t = 0; t < AMilliseconds; t += 10) {
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
      Pump();
    }
  }
  POINT MarkCentre(TqzBarControl* AWindow) {
    TRect mark;
    AWindow->MarkScreenRect(mark);
    return {(mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2};
  }
  // Buttons enough that a docked row of the form hides the last ones.
  TqzBarControl* ShowLongBar() {
    AddCommandButtons(bar->GetItemLinks(), 27);
    TqzBarControl* window = Show(dsTop);
    Pump();
    return window;
  }
};

TEST_F(MarkStates, HoveringTheMarkMakesItHotAndLeavingItEndsThatWithinTheTimer) {
  TqzBarControl* window = Show(dsNone);
  Pump();
  ASSERT_TRUE(window->ShowsMark());
  POINT mark = MarkCentre(window);
  ScriptMouseMove({mark.X - 20, mark.Y + 30});
  ScriptMouseMove(mark);
  Pump();
  EXPECT_EQ(window->GetMarkState(), 1);
  EXPECT_TRUE(window->IsMarkTimerRunning());
  // The timer keeps the mark hot while the cursor rests on it; once the mark is out of reach
  // without any message telling the window (here: the window hides), the next tick ends it.
  PassTime(100);
  EXPECT_EQ(window->GetMarkState(), 1);
  ShowWindow(window->GetHandle(), SW_HIDE);
  PassTime(50);
  EXPECT_EQ(window->GetMarkState(), 0);
  EXPECT_FALSE(window->IsMarkTimerRunning());
  // A docked mark keeps no timer; moving off it inside the window resets it at once.
  window = Show(dsTop);
  Pump();
  mark = MarkCentre(window);
  ScriptMouseMove(mark);
  Pump();
  EXPECT_EQ(window->GetMarkState(), 1);
  EXPECT_FALSE(window->IsMarkTimerRunning());
  ScriptMouseMove({mark.X - 30, mark.Y});
  Pump();
  EXPECT_EQ(window->GetMarkState(), 0);
  ScriptMouseMove(mark);
  Pump();
  ASSERT_EQ(window->GetMarkState(), 1);
  ScriptMouseMove({600, 700});
  PassTime(100);
  EXPECT_EQ(window->GetMarkState(), 0);
}

TEST_F(MarkStates, MovingFromAButtonOntoTheMarkShowsTheMarksHint) {
  TqzBarControl* window = Show(dsTop);
  Pump();
  ASSERT_TRUE(window->ShowsMark());
  TRect one = bar->GetItemLinks()->GetLink(0)->GetItemRect();
  TPoint onOne = window->ClientToScreen(TPoint((one.Left + one.Right) / 2, (one.Top + one.Bottom) / 2));
  ScriptMouseMove({onOne.X, onOne.Y});
  Pump();
  ASSERT_NE(window->GetSelectedControl(), nullptr);
  ScriptMouseMove(MarkCentre(window));
  Pump();
  ASSERT_EQ(window->GetMarkState(), 1);
  EXPECT_EQ(window->GetSelectedControl(), nullptr);
  PassTime(1010);
  TqzBarHintWindow* hints = BarHintWindow();
  ASSERT_TRUE(hints && hints->HandleAllocated() && IsWindowVisible(hints->GetHandle()));
  auto* info = dynamic_cast<TqzBarHintViewInfo*>(hints->GetViewInfo());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetText(), window->MarkHint());
  manager->HideHint();
}

TEST_F(MarkStates, PressingTheMarkOpensTheHiddenLinksAndPressingItAgainClosesThem) {
  TqzBarControl* window = ShowLongBar();
  ASSERT_TRUE(window->GetLinksHidden());
  Integer bars = manager->GetBars()->GetCount();
  POINT mark = MarkCentre(window);
  ScriptClick(mark);
  Pump();
  EXPECT_EQ(window->GetMarkState(), 2);
  auto* popup = dynamic_cast<TqzBarQuickControl*>(window->GetQuickPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(popup->GetOpenerBar(), window);
  // Its links copy the hidden ones, in order, each pointing back at its source; the bar allows
  // quick customizing, so "Add or Remove Buttons" follows them.
  TqzBarItemLinks* source = bar->GetItemLinks();
  // Hidden are the links outside the recent ones that fit and those that got no room.
  std::vector<TqzBarItemLink*> hidden;
  for (Integer i = 0; i < source->GetFullMenuLinkCount(); ++i) {
    TqzBarItemLink* link = source->GetFullMenuLink(i);
    if (link->GetVisibleIndex() == -1 || IsRectEmpty(&link->GetItemRect())) hidden.push_back(link);
  }
  TqzBarItemLinks* links = popup->GetItemLinks();
  ASSERT_EQ(links->GetCount(), static_cast<Integer>(hidden.size()) + 1);
  EXPECT_EQ(links->GetLink(links->GetCount() - 1)->GetCaption(), "&Add or Remove Buttons");
  for (Integer i = 0; i + 1 < links->GetCount(); ++i) {
    EXPECT_EQ(links->GetLink(i)->GetSourceLink(), hidden[i]) << i;
    EXPECT_EQ(links->GetLink(i)->GetItem(), hidden[i]->GetItem()) << i;
  }
  // The popup's bar is the manager's, hidden, and goes with the popup.
  EXPECT_EQ(manager->GetBars()->GetCount(), bars + 1);
  EXPECT_TRUE(popup->GetBar()->GetHidden());
  // Below the docked bar's mark, ending at its right edge.
  TRect markRect;
  window->MarkScreenRect(markRect);
  RECT placed;
  GetWindowRect(popup->GetHandle(), &placed);
  EXPECT_EQ(placed.Top, markRect.Bottom);
  EXPECT_EQ(placed.Right, markRect.Right);
  // Its frame neither moves nor sizes it.
  EXPECT_EQ(SendMessage(popup->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(placed.Left, placed.Top)), HTBORDER);
  Later();
  ScriptClick(mark);
  Pump();
  EXPECT_EQ(window->GetQuickPopup(), nullptr);
  EXPECT_EQ(window->GetMarkState(), 1);
  EXPECT_EQ(manager->GetBars()->GetCount(), bars);
  // Opening it again leaves the entries of the last opening behind.
  Integer internalItems = DesignControllerInstance()->GetInternalItemCount();
  Later();
  ScriptClick(mark);
  Pump();
  ASSERT_NE(window->GetQuickPopup(), nullptr);
  EXPECT_EQ(DesignControllerInstance()->GetInternalItemCount(), internalItems);
}

// The floating mark sits in the caption, outside the client area: a second press on it closes the
// quick control it opened, and opens none anew.
TEST_F(MarkStates, PressingAFloatingBarsMarkAgainClosesItsQuickControl) {
  TqzBarControl* window = Show(dsNone);
  ASSERT_TRUE(window && window->ShowsMark());
  POINT mark = MarkCentre(window);
  // Pressed and released as a person does, the button held while the press is handled.
  auto click = [&] {
    InputMouseMove(mark);
    InputMouseButton(mark, MouseButton::Left, true);
    Pump();
    InputMouseButton(mark, MouseButton::Left, false);
    Pump();
  };
  click();
  EXPECT_EQ(window->GetMarkState(), 2);
  ASSERT_NE(window->GetQuickPopup(), nullptr);
  EXPECT_TRUE(window->GetQuickPopup()->IsShown());
  EXPECT_TRUE(window->IsShown());
  Later();
  click();
  EXPECT_EQ(window->GetQuickPopup(), nullptr);
  EXPECT_NE(window->GetMarkState(), 2);
}

// A right click on a toolbar offers the toolbars popup; on the quick control it offers nothing and
// leaves the quick control open.
TEST_F(MarkStates, ARightClickOnTheQuickControlOpensNoMenu) {
  TqzBarControl* window = ShowLongBar();
  ScriptClick(MarkCentre(window));
  Pump();
  auto* popup = dynamic_cast<TqzBarQuickControl*>(window->GetQuickPopup());
  ASSERT_NE(popup, nullptr);
  RECT placed;
  GetWindowRect(popup->GetHandle(), &placed);
  ScriptClick({(placed.Left + placed.Right) / 2, (placed.Top + placed.Bottom) / 2}, MouseButton::Right);
  Pump();
  EXPECT_EQ(DesignControllerInstance()->GetToolbarsPopup(), nullptr);
  EXPECT_EQ(window->GetQuickPopup(), popup);
  EXPECT_EQ(popup->BarKind(), 1);
  EXPECT_TRUE(popup->OwnsBar());
  EXPECT_FALSE(popup->HasFloatingCaption());
  EXPECT_FALSE(popup->BlocksOtherBars());
  EXPECT_EQ(popup->OwnerControl(), window);
}

TEST_F(MarkStates, SelectingAControlOfAnotherWindowHandsTheMarkBackAfter200ms) {
  TqzBarControl* window = ShowLongBar();
  ScriptClick(MarkCentre(window));
  Pump();
  auto* popup = dynamic_cast<TqzBarQuickControl*>(window->GetQuickPopup());
  ASSERT_NE(popup, nullptr);
  // A control of the toolbar itself gets the selection.
  TqzBarItemControl* first = bar->GetItemLinks()->GetVisibleLink(0)->GetControl();
  window->SetHotControl(first);
  EXPECT_TRUE(popup->IsCloseTimerRunning());
  PassTime(190);
  EXPECT_EQ(window->GetQuickPopup(), popup);
  PassTime(20);
  EXPECT_EQ(window->GetQuickPopup(), nullptr);
  EXPECT_EQ(window->GetMarkState(), 0);
}

TEST_F(MarkStates, TheArrowsWalkAnOpenQuickControlThatNoBarWindowActivated) {
  TqzBarControl* window = ShowLongBar();
  ScriptClick(MarkCentre(window));
  Pump();
  auto* popup = dynamic_cast<TqzBarQuickControl*>(window->GetQuickPopup());
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(ActiveBarControl(), nullptr);
  TqzBarItemLinks* links = popup->GetItemLinks();
  ScriptKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(popup->GetSelectedControl(), links->GetVisibleLink(0)->GetControl());
  // The links stand in rows: Right goes along the first row.
  ASSERT_EQ(links->GetVisibleLink(1)->GetItemRect().Top, links->GetVisibleLink(0)->GetItemRect().Top);
  ScriptKeyPress(VK_RIGHT);
  Pump();
  EXPECT_EQ(popup->GetSelectedControl(), links->GetVisibleLink(1)->GetControl());
  NavigationControllerInstance()->EndKeyboardNavigation();
}

// A menu opened from the quick control belongs to the quick control's chain: Right on one of its
// entries goes on to the quick control's next entry, not to the toolbar beneath.
TEST_F(MarkStates, RightInAMenuOpenedFromTheQuickControlMovesAlongTheQuickControl) {
  auto* more = new TqzBarSubItem(form);
  more->SetCaption("More");
  auto* entry = new TqzBarButton(form);
  entry->SetCaption("Alpha");
  more->GetItemLinks()->AddLinkForItem(entry);
  bar->GetItemLinks()->AddLinkForItem(more);
  AddCaptionButtons(bar->GetItemLinks(), {"Last"});
  AddCommandButtons(bar->GetItemLinks(), 27);
  TqzBarControl* window = Show(dsTop);
  Pump();
  ScriptClick(MarkCentre(window));
  Pump();
  PassTime(500);
  auto* popup = dynamic_cast<TqzBarQuickControl*>(window->GetQuickPopup());
  ASSERT_NE(popup, nullptr);
  TqzBarItemLinks* links = popup->GetItemLinks();
  Integer at = -1;
  for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i)
    if (links->GetVisibleLink(i)->GetItem() == more) at = i;
  ASSERT_GE(at, 0);
  ScriptKeyPress(VK_DOWN);
  Pump();
  for (Integer i = 0; i < links->GetVisibleLinkCount() && popup->GetSelectedControl() != links->GetVisibleLink(at)->GetControl();
       ++i) {
    ScriptKeyPress(VK_TAB);
    Pump();
  }
  auto* opener = dynamic_cast<TqzBarSubItemControl*>(links->GetVisibleLink(at)->GetControl());
  ASSERT_EQ(popup->GetSelectedControl(), opener);
  ScriptKeyPress(VK_DOWN);
  Pump();
  ASSERT_TRUE(opener->IsDroppedDown());
  TCustomqzBarControl* menu = more->GetItemLinks()->GetBarControl();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(RootToolbarOfControl(menu), popup);
  ScriptKeyPress(VK_RIGHT);
  Pump();
  ASSERT_EQ(window->GetQuickPopup(), popup) << "the quick control stays open";
  EXPECT_EQ(popup->GetSelectedControl(), links->GetVisibleLink(at + 1)->GetControl());
  EXPECT_EQ(window->GetSelectedControl(), nullptr) << "the toolbar beneath keeps no selection";
  NavigationControllerInstance()->EndKeyboardNavigation();
}

TEST_F(MarkStates, AGroupLeavesItsItemsEnabledWhileAQuickControlIsOpen) {
  TqzBarControl* window = ShowLongBar();
  TqzBarGroup* group = manager->AddGroup();
  TqzBarItem* item = bar->GetItemLinks()->GetLink(0)->GetItem();
  group->Add(item);
  ScriptClick(MarkCentre(window));
  Pump();
  ASSERT_NE(OpenQuickControl(), nullptr);
  group->SetEnabled(false);
  EXPECT_FALSE(group->GetEnabled());
  EXPECT_TRUE(item->GetEnabled());
  // Visibility still reaches the members.
  group->SetVisible(ivInCustomizing);
  EXPECT_EQ(item->GetVisible(), ivInCustomizing);
  group->SetVisible(ivAlways);
  Later();
  ScriptClick(MarkCentre(window));
  Pump();
  ASSERT_EQ(OpenQuickControl(), nullptr);
  group->SetEnabled(false);
  EXPECT_FALSE(item->GetEnabled());
}

// A popup toolbar of fixed size opened by a bar window, placed as popups are.
class TFixedPopup : public TqzBarControl {
 public:
  TFixedPopup(TCustomqzBarControl* AOpener, TqzBar* ABar) : TqzBarControl(AOpener, ABar, TqzChildBar{}) {}
  void PopupSize(TSize& ASize) override { ASize = TSize(100, 80); }
};

TEST_F(MarkStates, PopupsStayOnTheWorkAreaBesideOrBelowTheirOpener) {
  struct TCase {
    TqzBarDockingStyle opener;
    TRect owner;
    bool leftAligned;
    TPoint expected;
  };
  const TCase cases[] = {
      // Below a horizontal opener, at the owner's left edge or ending at its right edge.
      {dsTop, TRect(200, 100, 220, 120), true, TPoint(200, 120)},
      {dsTop, TRect(200, 100, 220, 120), false, TPoint(120, 120)},
      // Kept inside the work area's left and right edges.
      {dsTop, TRect(1250, 100, 1270, 120), true, TPoint(1180, 120)},
      {dsTop, TRect(10, 100, 30, 120), false, TPoint(0, 120)},
      // Above the owner when it would pass the bottom.
      {dsTop, TRect(200, 980, 220, 1000), true, TPoint(200, 900)},
      // Beside a vertical opener: at its right, else at its left; the top kept on the area.
      {dsLeft, TRect(200, 100, 220, 120), true, TPoint(220, 100)},
      {dsLeft, TRect(1200, 100, 1220, 120), true, TPoint(1100, 100)},
      {dsLeft, TRect(200, 1000, 220, 1020), false, TPoint(220, 944)},
  };
  for (const TCase& c : cases) {
    TqzBarControl* opener = Show(c.opener);
    auto* popup = new TFixedPopup(opener, bar);
    popup->PlaceAsPopup(c.owner, c.leftAligned);
    RECT r;
    GetWindowRect(popup->GetHandle(), &r);
    EXPECT_EQ(TPoint(r.Left, r.Top), c.expected) << c.owner.Left << "," << c.owner.Top;
    EXPECT_EQ(TSize(r.Right - r.Left, r.Bottom - r.Top), TSize(100, 80));
    EXPECT_TRUE(IsWindowVisible(popup->GetHandle()));
    delete popup;
  }
}

TEST_F(MarkStates, TheQuickEntryTogglesItsLink) {
  TqzBarControl* window = ShowLongBar();
  ScriptClick(MarkCentre(window));
  Pump();
  TqzBarControl* popup = window->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  TqzBarItemLinks* popupLinks = popup->GetItemLinks();
  TqzBarItemLink* entry = popupLinks->GetLink(popupLinks->GetCount() - 1);
  ASSERT_TRUE(dynamic_cast<TqzBarQuickAccessItem*>(entry->GetItem()));
  EXPECT_TRUE(entry->GetBeginGroup());

  auto* opener = dynamic_cast<TqzBarSubItemControl*>(entry->GetControl());
  ASSERT_NE(opener, nullptr);
  opener->OpenSubMenu(false);
  Pump();
  auto* menu = dynamic_cast<TqzBarQuickAccessSubControl*>(opener->GetSubMenu());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsQuickCustomizingBar());
  // One check entry per link of the toolbar, then "Customize..." apart.
  TqzBarItemLinks* entries = menu->GetItemLinks();
  Integer count = bar->GetItemLinks()->GetCount();
  ASSERT_EQ(entries->GetCount(), count + 1);
  EXPECT_EQ(entries->GetLink(0)->GetControl()->GetCaption(), "One");
  EXPECT_EQ(entries->GetLink(count)->GetCaption(), "&Customize...");
  EXPECT_TRUE(entries->GetLink(count)->GetBeginGroup());

  // A shown link's entry is checked: its square has the sunken frame of a pressed glyph area.
  {
    const TRect r = entries->GetLink(0)->GetItemRect();
    HWND window = menu->GetHandle();
    HDC dc = GetDC(window);
    EXPECT_EQ(GetPixel(dc, r.Left, r.Top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, r.Left + r.Height() - 1, r.Bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    ReleaseDC(window, dc);
    if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
      std::filesystem::create_directories(std::string(root) + "/bars");
      screen.SaveWindowPng(window, std::string(root) + "/bars/quick-customizing-menu.png");
    }
  }
  TqzBarItemLink* first = bar->GetItemLinks()->GetLink(0);
  ASSERT_TRUE(first->GetVisible());
  for (bool visible : {false, true}) {
    entries->GetLink(0)->GetControl()->DoClick(false);
    Pump();
    EXPECT_EQ(first->GetVisible(), visible);
    // The menu stays open for the next entry.
    ASSERT_EQ(opener->GetSubMenu(), menu);
  }
  window->ChangeMarkState(0);
  Pump();
  EXPECT_EQ(window->GetQuickPopup(), nullptr);
}

// The popup of the hidden links is a toolbar: a drop-down button hidden there opens nothing when
// the mouse rests on it, its arrow opens the menu at once, and the menu closes at once when the
// mouse goes on to another button, as on the toolbar itself.
TEST_F(MarkStates, ADropDownButtonAmongTheHiddenLinksActsAsOnItsToolbar) {
  TqzBarPopupMenu* dropDown = NewPopupMenu({"Mail"});
  TqzBarButton* send = NewSplitButton(dropDown);
  bar->GetItemLinks()->AddLinkForItem(send);
  auto* last = new TqzBarButton(form);
  last->SetCaption("Last");
  last->SetPaintStyle(psCaption);
  bar->GetItemLinks()->AddLinkForItem(last);
  // Buttons enough that Send and Last go behind the mark.
  AddCommandButtons(bar->GetItemLinks(), 12);
  TqzBarControl* window = Show(dsTop);
  Pump();
  ScriptClick(MarkCentre(window));
  Pump();
  auto* popup = dynamic_cast<TqzBarQuickControl*>(window->GetQuickPopup());
  ASSERT_NE(popup, nullptr);
  TqzBarButtonControl* control = nullptr;
  TqzBarItemControl* lastControl = nullptr;
  TqzBarItemLinks* links = popup->GetItemLinks();
  for (Integer i = 0; i < links->GetCount(); ++i) {
    if (links->GetLink(i)->GetItem() == send) control = dynamic_cast<TqzBarButtonControl*>(links->GetLink(i)->GetControl());
    if (links->GetLink(i)->GetItem() == last) lastControl = links->GetLink(i)->GetControl();
  }
  ASSERT_NE(control, nullptr);
  ASSERT_NE(lastControl, nullptr);
  ASSERT_EQ(control->GetPartRects().size(), 2u);
  EXPECT_TRUE(control->CapturesMouseOnPress());
  EXPECT_TRUE(control->CountsUse());
  auto onScreen = [&](const TRect& R) {
    TPoint p = popup->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    return POINT{p.X, p.Y};
  };
  // The popup rolls out first.
  PassTime(500);
  // The popup is as large as its links need: the buttons are there to be used.
  RECT placed;
  GetWindowRect(popup->GetHandle(), &placed);
  TSize size;
  popup->PopupSize(size);
  EXPECT_EQ(TSize(placed.Right - placed.Left, placed.Bottom - placed.Top), size);
  TRect client = popup->GetClientRect();
  EXPECT_LE(control->GetItemRect().Bottom, client.Bottom);
  EXPECT_LE(lastControl->GetItemRect().Bottom, client.Bottom);
  ScriptMouseMove(onScreen(control->GetPartRects()[0]));
  Pump();
  ASSERT_EQ(popup->GetSelectedControl(), control);
  PassTime(600);
  EXPECT_EQ(dropDown->GetMenuControl(), nullptr) << "resting on it opens nothing";
  ScriptMouseMove(onScreen(control->GetPartRects()[1]));
  Pump();
  ScriptClick(onScreen(control->GetPartRects()[1]));
  Pump();
  ASSERT_NE(dropDown->GetMenuControl(), nullptr) << "its arrow opens the menu at once";
  EXPECT_TRUE(control->IsDroppedDown());
  ScriptMouseMove(onScreen(lastControl->GetItemRect()));
  Pump();
  EXPECT_EQ(dropDown->GetMenuControl(), nullptr) << "the menu closes as the mouse goes on";
  EXPECT_FALSE(control->IsDroppedDown());
}

// The form goes with the quick control and its "Add or Remove Buttons" menu still open.
TEST_F(MarkStates, TheFormGoesWithTheQuickCustomizingMenuOpen) {
  TqzBarControl* window = ShowLongBar();
  ScriptClick(MarkCentre(window));
  Pump();
  TqzBarControl* popup = window->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  TqzBarItemLinks* popupLinks = popup->GetItemLinks();
  auto* opener = dynamic_cast<TqzBarSubItemControl*>(popupLinks->GetLink(popupLinks->GetCount() - 1)->GetControl());
  ASSERT_NE(opener, nullptr);
  opener->OpenSubMenu(false);
  Pump();
  ASSERT_NE(opener->GetSubMenu(), nullptr);
}

TEST_F(MarkStates, AHiddenPopupToolbarGivesItsOpenersMarkBack) {
  TqzBarControl* window = ShowLongBar();
  ScriptClick(MarkCentre(window));
  Pump();
  TqzBarControl* popup = window->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(window->GetMarkState(), 2);
  ShowWindow(popup->GetHandle(), SW_HIDE);
  Pump();
  EXPECT_EQ(window->GetMarkState(), 0);
  EXPECT_EQ(window->GetQuickPopup(), nullptr);
}

// In the flat look the pressed mark and its quick control are one shape: the mark's frame is open
// along the strip where the control hangs from it, docked (the mark drawn in the client area) and
// floating (drawn in the caption, outside it).
TEST_F(MarkStates, TheFlatMarkIsOpenWhereItsQuickControlHangsFromIt) {
  manager->SetStyle(bmsFlat);
  for (TqzBarDockingStyle style : {dsTop, dsNone}) {
    TqzBarControl* window = Show(style);
    Pump();
    ScriptClick(MarkCentre(window));
    Pump();
    TqzBarControl* popup = window->GetQuickPopup();
    ASSERT_NE(popup, nullptr) << style;
    ASSERT_EQ(window->GetMarkState(), 2) << style;
    TRect strip;
    popup->GetOwnerJoinRect(true, strip);
    ASSERT_FALSE(IsRectEmpty(&strip)) << style;
    TRect mark;
    window->MarkScreenRect(mark);
    ASSERT_EQ(strip.Top, mark.Bottom - 1) << style;
    HWND root = GetAncestor(window->GetHandle(), GA_ROOT);
    PixelImage image = screen.WindowImage(root);
    RECT origin;
    GetWindowRect(root, &origin);
    auto at = [&](Integer X, Integer Y) {
      return image.pixels[static_cast<size_t>(Y - origin.Top) * image.width + (X - origin.Left)] & 0xFFFFFF;
    };
    const uint32_t inside = at(mark.Left + 1, mark.Top + 1);
    const uint32_t frame = at(mark.Left, (mark.Top + mark.Bottom) / 2);
    ASSERT_NE(inside, frame) << style;
    EXPECT_EQ(at(strip.Left - 1, strip.Top), frame) << style;
    for (Integer x = strip.Left; x < strip.Right; ++x) EXPECT_EQ(at(x, strip.Top), inside) << style << " " << x;
    EXPECT_TRUE(screen.SaveScreenPng(TestOutputFolder() + "/flat-mark-joined-" + IntToStr(static_cast<Integer>(style)) + ".png"));
    ShowWindow(popup->GetHandle(), SW_HIDE);
    Pump();
    Later();
  }
}

// The flat quick control's shadow is cast joined to the mark it hangs from: the mark's part of it
// goes with the mark when the toolbar moves.
TEST_F(MarkStates, TheQuickControlsShadowFollowsItsMovingToolbar) {
  manager->SetStyle(bmsFlat);
  TqzBarControl* window = Show(dsNone);
  Pump();
  ScriptClick(MarkCentre(window));
  Pump();
  TqzBarControl* popup = window->GetQuickPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->HasShadow());
  const TRect placed = popup->GetScreenRect();
  // The part of the shadow above the quick control is the mark's, cast at its right edge.
  auto markPartLeft = [&] {
    TqzBarShadow* shadow = popup->GetShadow();
    for (Integer i = 0; i < shadow->PartCount(); ++i) {
      const TRect part = shadow->GetPart(i)->GetBoundsRect();
      if (part.Top < placed.Top) return part.Left;
    }
    return -1;
  };
  TRect mark;
  window->MarkScreenRect(mark);
  ASSERT_EQ(markPartLeft(), mark.Right);
  SetWindowPos(window->GetHandle(), nullptr, window->GetLeft() - 10, window->GetTop(), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  ASSERT_EQ(window->GetQuickPopup(), popup);
  ASSERT_EQ(popup->GetScreenRect(), placed);
  window->MarkScreenRect(mark);
  EXPECT_EQ(markPartLeft(), mark.Right);
  ShowWindow(popup->GetHandle(), SW_HIDE);
  Pump();
}

// The mark's navigation node: where it stands, hot while the keyboard has it, Enter or Space opens
// the quick control, and closing that in navigation gives the keyboard back to the mark.
TEST_F(MarkStates, TheMarksNodeShowsItHotAndOpensTheQuickControlByKey) {
  // The mouse is away: only the keyboard makes the mark hot.
  ScriptMouseMove({700, 700});
  TqzBarControl* window = ShowLongBar();
  auto* node = dynamic_cast<TqzBarControlMarkAccessibilityHelper*>(window->GetMarkAccessibilityHelper());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->ParentNode(), window->GetAccessibilityHelper());
  EXPECT_EQ(node->OwnerWindow(), window->GetHandle());
  TRect mark;
  window->MarkScreenRect(mark);
  EXPECT_EQ(node->ScreenRect(CHILDID_SELF), mark);
  EXPECT_TRUE(node->IsSelectableTarget());
  for (Word key : {VK_RETURN, VK_SPACE, VK_ESCAPE}) EXPECT_TRUE(node->AcceptsKey(key)) << key;
  EXPECT_FALSE(node->AcceptsKey(VK_DOWN));

  TqzBarNavigationController* controller = NavigationControllerInstance();
  controller->EnterNavigation(BarHelperRef(window->GetAccessibilityHelper()));
  controller->MoveSelection(false, BarHelperRef(node));
  EXPECT_EQ(window->GetMarkState(), 1);
  Word other = VK_DOWN;
  EXPECT_FALSE(node->ProcessNavKey(other));
  for (Word key : {VK_RETURN, VK_SPACE}) {
    Word k = key;
    ASSERT_TRUE(node->ProcessNavKey(k)) << key;
    EXPECT_EQ(window->GetMarkState(), 2) << key;
    ASSERT_NE(window->GetQuickPopup(), nullptr) << key;
    EXPECT_FALSE(node->IsCurrentSelection()) << key;
    // The popup goes: the mark is the keyboard's again, and shows hot.
    ShowWindow(window->GetQuickPopup()->GetHandle(), SW_HIDE);
    Pump();
    EXPECT_EQ(window->GetQuickPopup(), nullptr) << key;
    EXPECT_TRUE(node->IsCurrentSelection()) << key;
    EXPECT_EQ(window->GetMarkState(), 1) << key;
  }
  node->LoseSelection(nullptr);
  EXPECT_EQ(window->GetMarkState(), 0);
  controller->EndKeyboardNavigation();
  // Without navigation a closing popup selects nothing.
  Word enter = VK_RETURN;
  node->ProcessNavKey(enter);
  ShowWindow(window->GetQuickPopup()->GetHandle(), SW_HIDE);
  Pump();
  EXPECT_FALSE(node->IsCurrentSelection());
}

// A further command of the quick menu is a check entry that is never checked; shown as text on a
// toolbar, its caption stands a row height further in than a button's, on both sides.
TEST_F(Marks, AFurtherQuickCommandIndentsItsCaptionByTheRowHeight) {
  TqzBarButton* plain = new TqzBarButton(form);
  TqzBarButton* command = new TqzBarQuickCustExtButton(form);
  for (TqzBarButton* item : {plain, command}) {
    item->SetCaption("Reset");
    bar->GetItemLinks()->AddLinkForItem(item);
  }
  TqzBarControl* window = Show(dsNone);
  TqzBarItemControl* button = bar->GetItemLinks()->GetLink(3)->GetControl();
  TqzBarItemControl* entry = bar->GetItemLinks()->GetLink(4)->GetControl();
  ASSERT_TRUE(button && dynamic_cast<TqzBarQuickCustExtButtonControl*>(entry));
  Integer row = window->ItemHeightFor(entry);
  EXPECT_EQ(entry->TextIndent(), button->TextIndent() + row);
  // The check square and the indent at both ends of the caption.
  EXPECT_EQ(entry->GetWidth(), button->GetWidth() + 3 * row);
}

TEST_F(Marks, AToolbarWithoutAMarkHasAnInvisibleMarkNode) {
  bar->SetAllowQuickCustomizing(false);
  bar->SetShowMark(false);
  TqzBarControl* window = Show(dsTop);
  ASSERT_FALSE(window->ShowsMark());
  TqzBarAccessibilityHelper* node = window->GetMarkAccessibilityHelper();
  EXPECT_TRUE(node->StateFlags(CHILDID_SELF) & STATE_SYSTEM_INVISIBLE);
  EXPECT_FALSE(node->IsSelectableTarget());
  TRect r = node->ScreenRect(CHILDID_SELF);
  EXPECT_TRUE(IsRectEmpty(&r));
}

}  // namespace
