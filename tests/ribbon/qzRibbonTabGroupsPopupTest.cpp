/*
 * Drives the groups popup of a minimized ribbon with simulated mouse and keyboard input. The call
 * that opens the popup returns only when it has closed again, so a test queues its steps first,
 * then opens the popup, and checks afterwards what the steps left behind. A 10 ms timer feeds the
 * queue into the popup's loop, reaching the running fixture through a static pointer. The last
 * step, or the input it makes, has to close the popup. A queue that is empty after the click
 * proves that the popup opened, and the count of unexpected openings that it did not come back.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "MainWindowRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupsSite.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "toolkit/ribbon/qzRibbonTabGroupsPopup.h"
#include "user/InputEvents.h"
#include "user/Rects.h"
#include "user/WindowPos.h"

namespace {

// The main window's ribbon with its tab headers shown and minimized. The popup runs its own
// message loop while it is shown: the steps of a test run inside that loop from a timer, one per
// tick, and a popup that opens with no step left is closed and counted.
class TabGroupsPopup : public MainWindowRibbon {
 protected:
  // The second tab gives the tests another header to press or to switch to. The pointer to the
  // running fixture is set before the timer starts, since Tick uses it without a check.
  void SetUp() override {
    MainWindowRibbon::SetUp();
    ribbon->SetShowTabHeaders(true);
    view = AddTab("View");
    ribbon->SetActiveTab(tab);
    ribbon->SetShowTabGroups(false);
    Pump();
    current = this;
    timer = SetTimer(nullptr, 0, 10, &Tick);
  }
  // The timer stops before the pointer is cleared, and both happen before the base takes down the
  // ribbon that Tick asks on each call.
  void TearDown() override {
    KillTimer(nullptr, timer);
    current = nullptr;
    MainWindowRibbon::TearDown();
  }
  // While the popup is hidden a tick does nothing, so steps queued before the click wait for it to
  // open.
  static void Tick(HWND, UINT, UINT_PTR, DWORD) {
    if (!current->ribbon->IsTabGroupsPopupShown()) return;
    if (current->steps.empty()) {
      // Closing the popup here lets the call that opened it return; otherwise the test would stay
      // in the popup's loop and never reach its checks.
      ++current->unexpectedOpenings;
      current->ribbon->CloseTabGroupsPopup();
      return;
    }
    // The step leaves the queue before it runs. A step that pumps messages can let another tick
    // in, which then finds the next step and not this one again, and the local keeps the function
    // alive until it returns.
    std::function<void()> step = std::move(current->steps.front());
    current->steps.pop_front();
    step();
  }
  // Makes the input without pumping, so a step can use it inside the popup's loop; outside a step,
  // Click pumps after it.
  static void Press(const TPoint& AScreenPoint) {
    InputMouseMove(AScreenPoint);
    InputMouseButton(AScreenPoint, MouseButton::Left, true);
    InputMouseButton(AScreenPoint, MouseButton::Left, false);
  }
  // Header bounds are in the ribbon's client coordinates while input takes screen points. Bounds
  // from 10 to 50 give 30 before the conversion.
  TPoint TabHeader(TqzRibbonTab* ATab) {
    const TRect r = TabRow()->Find(ATab)->GetBounds();
    return ribbon->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  // The item's rectangle belongs to the group's own control, so that control converts it. The
  // result therefore also holds while the groups sit in the popup.
  TPoint ButtonCentre(Integer AGroup, Integer ALink) {
    const TRect& r = bars[AGroup]->GetItemLinks()->GetVisibleLink(ALink)->GetItemRect();
    return Group(AGroup)->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }
  // A click as the mouse makes it; the popup's loop runs inside when it opens the popup.
  void Click(const TPoint& AScreenPoint) {
    // Moves the fake clock on before each press, which keeps the clicks of a test that loops over
    // cases well apart in time. The cast relies on the current clock being a FakeClock.
    static_cast<FakeClock&>(CurrentClock()).Advance(1000);
    Press(AScreenPoint);
    Pump();
  }
  TqzRibbonTab* view = nullptr;
  // Run from the front, one per tick. Steps may capture a test's locals by reference, because they
  // run before the opening call returns.
  std::deque<std::function<void()>> steps;
  Integer unexpectedOpenings = 0;
  // Static because a timer procedure receives no pointer of the caller's through which it could
  // find the fixture.
  static inline TabGroupsPopup* current = nullptr;
  // With no window given, SetTimer makes up the identifier, so it has to be kept for KillTimer.
  static inline UINT_PTR timer = 0;
};

TEST_F(TabGroupsPopup, AClickOnATabShowsItsGroupsUnderTheTabsAndACommandRunsFromThereAndClosesIt) {
  ASSERT_FALSE(ribbon->AreTabGroupsShown());
  // Taken while minimized, to show at the end that opening and closing the popup did not change
  // the height.
  const Integer ribbonHeight = ribbon->GetHeight();
  steps.push_back([&] {
    TqzRibbonTabGroupsPopupWindow* popup = ribbon->GetTabGroupsPopup();
    EXPECT_TRUE(ribbon->AreTabGroupsShown());
    EXPECT_EQ(ribbon->GetGroupsSite()->GetParent(), popup) << "the groups site moved into the popup";
    RECT popupRect;
    GetWindowRect(popup->GetHandle(), &popupRect);
    const TPoint ribbonLeft = ribbon->ClientToScreen(TPoint(0, 0));
    const TRect tabs = ribbon->GetViewInfo()->TabsAreaBounds();
    EXPECT_EQ(popupRect.Left, ribbonLeft.X);
    EXPECT_EQ(popupRect.Right - popupRect.Left, ribbon->GetClientWidth());
    // The popup starts one pixel above the bottom edge of the tabs area: if that edge is at 24,
    // the popup's first row is 23.
    EXPECT_EQ(popupRect.Top, ribbon->ClientToScreen(tabs.BottomRight()).Y - 1) << "right under the tab row";
    EXPECT_EQ(popupRect.Bottom - popupRect.Top, ribbon->GetViewInfo()->GetGroupsHeight(true)) << "as high as the groups area";
    EXPECT_TRUE(Group(0)->GetVisible() && IsWindowVisible(Group(1)->GetHandle()));
    // Over the popup the active header keeps its active look under the mouse.
    ribbon->SetHotObject(tab);
    EXPECT_EQ(TabRow()->Find(tab)->GetState(), 2);
    // A picture is saved only when the variable names a folder. The windows are updated first so
    // that pending painting is in it.
    if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
      UpdateAllWindows();
      EXPECT_TRUE(screen.SaveScreenPng(std::string(root) + "/ribbon-minimized-groups-popup.png"));
    }
    // This press ends the step without a call to close: the command it runs, Trim, has to close
    // the popup itself. Were the popup left open, the next tick would count it.
    Press(ButtonCentre(1, 1));
  });
  Click(TabHeader(tab));
  EXPECT_TRUE(steps.empty()) << "the popup opened";
  EXPECT_EQ(clicks.Names, (std::vector<String>{"Trim"}));
  EXPECT_FALSE(ribbon->IsTabGroupsPopupShown()) << "the command closed the popup";
  EXPECT_EQ(ribbon->GetGroupsSite()->GetParent(), ribbon) << "the groups site came back";
  EXPECT_FALSE(tab->GetDockControl()->GetVisible());
  EXPECT_EQ(ribbon->GetHeight(), ribbonHeight) << "the ribbon stays minimized";
  EXPECT_EQ(unexpectedOpenings, 0);
}

// Groups taller than the room on either side of the tab row (a large group font) open above the
// row, as far as the top of the work area and no further.
TEST_F(TabGroupsPopup, FlippedAboveTheTabsItStaysInsideTheWorkArea) {
  ribbon->GetFonts()->GetGroup()->SetSize(130);
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // Puts the form's top 40 pixels above the middle of the work area, at 344 for one from 0 to 768,
  // so that the tall groups fit on neither side.
  form->SetBounds(0, (work.Top + work.Bottom) / 2 - 40, 760, 300);
  Pump();
  const Integer height = ribbon->GetViewInfo()->GetGroupsHeight(true);
  const TRect tabs = ribbon->GetViewInfo()->TabsAreaBounds();
  // Both edges of the row are moved up by one pixel, as the popup's own top edge is when it opens
  // below.
  const Integer rowTop = ribbon->ClientToScreen(tabs.TopLeft()).Y - 1;
  const Integer rowBottom = ribbon->ClientToScreen(tabs.BottomRight()).Y - 1;
  // Asserted because with room on one side the popup would not have to be held at the work area's
  // edge, and the checks at the end would show nothing.
  ASSERT_GT(rowBottom + height, work.Bottom) << "no room below";
  ASSERT_LT(rowTop - height, work.Top) << "nor above";
  // Declared outside the step, since it is filled while the popup is open and compared after it
  // has closed.
  RECT popupRect{};
  steps.push_back([&] {
    GetWindowRect(ribbon->GetTabGroupsPopup()->GetHandle(), &popupRect);
    ribbon->CloseTabGroupsPopup();
  });
  Click(TabHeader(tab));
  EXPECT_TRUE(steps.empty()) << "the popup opened";
  // The popup is moved down, not cut. With the row at 370 and groups 450 high it would start at
  // -80; it starts at 0 instead, keeps its 450 and so reaches over the tab row.
  EXPECT_EQ(popupRect.Top, work.Top);
  EXPECT_EQ(popupRect.Bottom - popupRect.Top, height);
}

// Groups wider than the popup show the groups scroll buttons there, as in the ribbon, and a press
// on the right one scrolls them.
TEST_F(TabGroupsPopup, GroupsWiderThanThePopupScrollThere) {
  KeepButtonsLarge();
  // With large buttons and no collapsing, the groups cannot shrink to fit, so a narrow form makes
  // them overflow.
  for (Integer i = 0; i < 3; ++i) tab->GetGroups()->GetGroup(i)->SetCanCollapse(false);
  // 330 by 300 is narrow enough to overflow, yet above the 300 by 250 under which a ribbon hides
  // itself.
  form->SetBounds(0, 0, 330, 300);
  Pump();
  // Start values that differ from the expected 2 and -10, so a step that never ran cannot pass.
  Integer shown = 0, offset = 1;
  steps.push_back([&] {
    TqzRibbonGroupsDockControlSiteViewInfo* site = ribbon->GetGroupsSite()->GetViewInfo();
    shown = site->GetScrollButtons();
    TRect right = site->GetScrollButtonRight();
    const TPoint centre = ribbon->GetGroupsSite()->ClientToScreen(
        TPoint((right.Left + right.Right) / 2, (right.Top + right.Bottom) / 2));
    // The button's rectangle is in the coordinates of the groups site, whose parent is now the
    // popup. Going through screen coordinates gives the point the ribbon's own hit test expects.
    const TPoint inRibbon = ribbon->ScreenToClient(centre);
    EXPECT_EQ(ribbon->GetViewInfo()->HitTest(inRibbon.X, inRibbon.Y).Kind, rhkGroupsScrollRight);
    // Scrolls through the fit object directly, over the width of the tab's groups area. One step
    // brings the offset to -10.
    Fit()->ScrollStep(true, tab->GetGroupsDockBounds().Width());
    offset = Fit()->GetScrollOffset();
    if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
      UpdateAllWindows();
      EXPECT_TRUE(screen.SaveScreenPng(std::string(root) + "/ribbon-minimized-groups-popup-scrolled.png"));
    }
    ribbon->CloseTabGroupsPopup();
  });
  Click(TabHeader(tab));
  EXPECT_TRUE(steps.empty()) << "the popup opened";
  EXPECT_EQ(shown, 2) << "the right button only";
  EXPECT_EQ(offset, -10);
}

// Laid out again while the popup is open, the ribbon shrinks to its tab row and its quick access
// toolbar below moves under the groups the popup shows; closing the popup restores both.
TEST_F(TabGroupsPopup, WhileItIsOpenTheRibbonIsItsTabRowAndItsToolbarBelowMovesUnderTheGroups) {
  TqzBar* quick = manager->GetBars()->AddBar();
  quick->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
  quick->SetVisible(true);
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
  ribbon->GetQuickAccessToolbar()->SetVisible(true);
  Pump();
  TqzRibbonViewInfo* info = ribbon->GetViewInfo();
  const Integer height = ribbon->GetHeight();
  const TRect strip = info->GetQuickAccessToolbarRect();
  // An empty strip would make the comparison of its shifted position meaningless.
  ASSERT_FALSE(IsRectEmpty(&strip));
  EXPECT_EQ(height, strip.Bottom) << "minimized, the ribbon ends with the strip";
  Integer heightOpen = 0, groupsOpen = 0;
  TRect stripOpen;
  steps.push_back([&] {
    // Makes the ribbon lay itself out while the popup is open. The values are read before the
    // close, which puts the former layout back.
    ribbon->Changed();
    heightOpen = ribbon->GetHeight();
    groupsOpen = info->GetGroupsHeight(false);
    stripOpen = info->GetQuickAccessToolbarRect();
    ribbon->CloseTabGroupsPopup();
  });
  Click(TabHeader(tab));
  EXPECT_TRUE(steps.empty()) << "the popup opened";
  EXPECT_EQ(heightOpen, info->TabsAreaBounds().Bottom + 1);
  EXPECT_EQ(groupsOpen, info->GetGroupsHeight(true));
  // Only the vertical edges move. A strip from 50 to 76 with groups 90 high would lie from 140 to
  // 166.
  EXPECT_EQ(stripOpen, TRect(strip.Left, strip.Top + groupsOpen, strip.Right, strip.Bottom + groupsOpen));
  EXPECT_EQ(ribbon->GetHeight(), height);
  EXPECT_EQ(info->GetQuickAccessToolbarRect(), strip);
}

// Each way of closing leaves the popup closed after one opening: no press that closes it opens it
// again, and none runs a command.
TEST_F(TabGroupsPopup, EscAClickElsewhereAndAClickOnTheActiveTabCloseIt) {
  struct Case {
    const char* Name;
    std::function<void()> Close;
  };
  const Case cases[] = {
      {"Esc",
       [] {
         InputKey(VK_ESCAPE, true);
         InputKey(VK_ESCAPE, false);
       }},
      {"a click on the form below", [&] { Press(form->ClientToScreen(TPoint(10, form->GetClientHeight() - 10))); }},
      {"a click on the active tab", [&] { Press(TabHeader(tab)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The closing input is the only step, so if it opened the popup again, the next tick would
    // find the queue empty and count that.
    steps.push_back(c.Close);
    Click(TabHeader(tab));
    EXPECT_TRUE(steps.empty()) << "the popup opened";
    // A step left over from a popup that never opened would otherwise run in the next case.
    steps.clear();
    EXPECT_FALSE(ribbon->IsTabGroupsPopupShown());
    EXPECT_EQ(ribbon->GetGroupsSite()->GetParent(), ribbon);
    EXPECT_EQ(unexpectedOpenings, 0) << "the closing press opened it again";
    unexpectedOpenings = 0;
  }
  EXPECT_TRUE(clicks.Names.empty());
  EXPECT_EQ(ribbon->GetActiveTab(), tab);
}

TEST_F(TabGroupsPopup, AClickOnAnotherTabWhileItIsOpenShowsThatTabsGroups) {
  // The press on the other header comes first, and the second step sees its result on a later
  // tick. Tick only asks whether a popup is shown, so the test does not depend on whether the same
  // one stays or another opens.
  steps.push_back([&] { Press(TabHeader(view)); });
  steps.push_back([&] {
    EXPECT_EQ(ribbon->GetActiveTab(), view);
    EXPECT_TRUE(view->GetDockControl()->GetVisible());
    ribbon->CloseTabGroupsPopup();
  });
  Click(TabHeader(tab));
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(unexpectedOpenings, 0);
}

TEST_F(TabGroupsPopup, ShowingTheGroupsAgainClosesThePopup) {
  // The step does not close the popup itself; if the setter failed to, the next tick would count
  // it.
  steps.push_back([&] { ribbon->SetShowTabGroups(true); });
  Click(TabHeader(tab));
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(ribbon->IsTabGroupsPopupShown());
  EXPECT_EQ(ribbon->GetGroupsSite()->GetParent(), ribbon);
  EXPECT_TRUE(tab->GetDockControl()->GetVisible()) << "the groups show in the ribbon again";
  EXPECT_EQ(unexpectedOpenings, 0);
}

// A change that moves the groups elsewhere closes the popup; Ctrl+F1 leaves it and the minimized
// state alone; a refused tab change keeps it open.
TEST_F(TabGroupsPopup, ATabSwitchOrHiddenHeadersCloseItWhileCtrlF1AndARefusedSwitchDoNot) {
  // Refuses each tab change it is asked about, for the case where the ribbon has to keep both its
  // tab and its popup.
  struct TRefuse : TObject {
    void Changing(TqzCustomRibbon*, TqzRibbonTab*, bool& Allow) { Allow = false; }
  } refuse;
  struct Case {
    const char* Name;
    std::function<void()> Act;
    bool StaysOpen;
  };
  const Case cases[] = {
      {"another tab made active", [&] { ribbon->SetActiveTab(view); }, false},
      {"tab headers hidden", [&] { ribbon->SetShowTabHeaders(false); }, false},
      {"Ctrl+F1",
       [&] {
         // The key is passed by reference and set to 0 when the ribbon uses it, so an unchanged
         // value shows that it was left alone.
         Word key = VK_F1;
         ribbon->FormKeyDown(key, TShiftState{ssCtrl});
         EXPECT_EQ(key, VK_F1) << "the key is not consumed";
         EXPECT_FALSE(ribbon->GetShowTabGroups());
       },
       true},
      {"a refused tab change",
       [&] {
         ribbon->SetOnTabChanging(MakeEvent<&TRefuse::Changing>(&refuse));
         ribbon->SetActiveTab(view);
         // Taken off at once, so that this one change is refused and no later one, and because the
         // handler's object lives no longer than the test.
         ribbon->SetOnTabChanging({});
         EXPECT_EQ(ribbon->GetActiveTab(), tab);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Undoes what an earlier case left behind: another active tab or hidden headers.
    ribbon->SetShowTabHeaders(true);
    ribbon->SetActiveTab(tab);
    Pump();
    bool shownAfter = false;
    steps.push_back([&] {
      c.Act();
      // Read right after the action. The close that follows is needed where the popup stays open,
      // as nothing else would end its loop.
      shownAfter = ribbon->IsTabGroupsPopupShown();
      ribbon->CloseTabGroupsPopup();
    });
    // Opened by a direct call, not a click; it too returns only after the step has run and the
    // popup has closed.
    ribbon->ShowTabGroupsPopup();
    EXPECT_TRUE(steps.empty()) << "the popup opened";
    steps.clear();
    EXPECT_EQ(shownAfter, c.StaysOpen);
    EXPECT_EQ(ribbon->GetGroupsSite()->GetParent(), ribbon);
    EXPECT_EQ(unexpectedOpenings, 0);
    unexpectedOpenings = 0;
  }
}

// While the popup holds the activation, the tabs still follow the mouse.
TEST_F(TabGroupsPopup, TheTabsTrackTheMouseWhileItIsOpen) {
  TqzRibbonTab* hot = nullptr;
  steps.push_back([&] {
    InputMouseMove(TabHeader(view));
    // Has the mouse move handled before the hot object is read. The cast gives null if that object
    // is not a tab, which fails the comparison with the other tab.
    Pump();
    hot = dynamic_cast<TqzRibbonTab*>(ribbon->GetHotObject());
    ribbon->CloseTabGroupsPopup();
  });
  Click(TabHeader(tab));
  EXPECT_TRUE(steps.empty()) << "the popup opened";
  EXPECT_EQ(hot, view);
}

// ---- From the keyboard ----

std::vector<String> PopupKeyTipTexts() {
  // Keeps the controller's order, so comparing the list also checks the order of the key tips.
  std::vector<String> texts;
  for (const auto& data : NavigationControllerInstance()->GetKeyTips()) texts.push_back(data->KeyTipUpperText());
  return texts;
}

void TypeKey(UINT AKey) {
  // Does not pump, so that a step can type into the popup's loop and leave the result to the next
  // step.
  InputKey(AKey, true);
  InputKey(AKey, false);
}

class TabGroupsPopupByKeyboard : public TabGroupsPopup {
 protected:
  // The navigation controller is reached through a global function, not through the fixture, so
  // navigation is ended here to keep it from carrying over into another test.
  void TearDown() override {
    NavigationControllerInstance()->EndKeyboardNavigation();
    TabGroupsPopup::TearDown();
  }
  // For keys typed outside a step. When the key opens the popup, this returns only after the popup
  // has closed.
  void PressNow(UINT AKey) {
    TypeKey(AKey);
    Pump();
  }
};

TEST_F(TabGroupsPopupByKeyboard, ATabsKeyTipOpensItsGroupsWithTheirKeyTipsAndEscClosesThemAgain) {
  SetFocus(form->GetHandle());
  PressNow(VK_MENU);
  ASSERT_EQ(PopupKeyTipTexts(), (std::vector<String>{"Y1", "Y2"}));
  steps.push_back([&] {
    EXPECT_EQ(ribbon->GetGroupsSite()->GetParent(), ribbon->GetTabGroupsPopup());
    EXPECT_EQ(PopupKeyTipTexts().size(), 8u) << "the key tips of the tab's groups";
    TypeKey(VK_ESCAPE);
  });
  // The tip Y1 takes two keys. Y alone only begins it, and the 1 completes it, opens the popup and
  // lets the queued step run.
  PressNow('Y');
  PressNow('1');
  EXPECT_TRUE(steps.empty()) << "the popup opened";
  EXPECT_FALSE(ribbon->IsTabGroupsPopupShown());
  EXPECT_EQ(PopupKeyTipTexts(), (std::vector<String>{"Y1", "Y2"})) << "Esc went back to the tabs' key tips";
  EXPECT_EQ(unexpectedOpenings, 0);
}

TEST_F(TabGroupsPopupByKeyboard, EnterOnATabOpensItsGroupsWithTheFirstSelectedAndEscReturnsToTheTab) {
  // The ribbon starts in full so that the arrows can be tried on the tab row alone; it is
  // minimized once Home is selected again, and Enter then opens the popup.
  ribbon->SetShowTabGroups(true);
  Pump();
  SetFocus(form->GetHandle());
  PressNow(VK_MENU);
  ASSERT_EQ(Selected(), "Home");
  PressNow(VK_RIGHT);
  EXPECT_EQ(Selected(), "View");
  PressNow(VK_RIGHT);
  EXPECT_EQ(Selected(), "View") << "no wrap-around and no application button to go on to";
  PressNow(VK_LEFT);
  ASSERT_EQ(Selected(), "Home");
  ribbon->SetShowTabGroups(false);
  Pump();
  // Each step checks the result of the key before it and then types the next: Enter selects Add,
  // Right goes on to Delete, and Esc closes the popup.
  steps.push_back([&] {
    EXPECT_EQ(Selected(), "Add");
    TypeKey(VK_RIGHT);
  });
  steps.push_back([&] {
    EXPECT_EQ(Selected(), "Delete");
    TypeKey(VK_ESCAPE);
  });
  PressNow(VK_RETURN);
  EXPECT_TRUE(steps.empty()) << "the popup opened";
  EXPECT_FALSE(ribbon->IsTabGroupsPopupShown());
  EXPECT_EQ(Selected(), "Home");
  EXPECT_TRUE(clicks.Names.empty());
}

TEST_F(TabGroupsPopupByKeyboard, AnArrowInAPopupTheMouseOpenedStartsNavigationOnTheFirstElement) {
  steps.push_back([&] {
    // Opened with the mouse, the popup has no selection. The first arrow therefore selects Add,
    // without moving past it, and Enter runs it, which closes the popup.
    EXPECT_FALSE(NavigationControllerInstance()->CurrentSelection());
    TypeKey(VK_DOWN);
  });
  steps.push_back([&] {
    EXPECT_EQ(Selected(), "Add");
    TypeKey(VK_RETURN);
  });
  Click(TabHeader(tab));
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(clicks.Names, (std::vector<String>{"Add"}));
  EXPECT_FALSE(ribbon->IsTabGroupsPopupShown());
}

}  // namespace
