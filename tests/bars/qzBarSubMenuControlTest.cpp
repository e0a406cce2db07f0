#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/Component.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/editors/kvStyles.h"
#include "user/Clock.h"
#include "user/Help.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "vcl/Forms.h"

namespace {

struct TSubMenuClicks : TObject {
  Integer count = 0;
  void Clicked(TObject*) { ++count; }
};

// A sub-item control that, as its menu opens, finds the mouse resting on a neighbour, which then
// waits to open its own menu.
class TRestingNeighbourControl : public TqzBarSubItemControl {
  TAVREN_CLASS(TRestingNeighbourControl, TqzBarSubItemControl)
 public:
  using TqzBarSubItemControl::TqzBarSubItemControl;
  void Activate(bool AByMouse) override {
    TqzBarSubItemControl::Activate(AByMouse);
    if (TqzBarItemControl* waiting = AByMouse && IsDroppedDown() ? neighbour : nullptr) {
      neighbour = nullptr;
      waiting->Activate(false);
    }
  }
  static inline TqzBarItemControl* neighbour = nullptr;
};
TAVREN_CLASS_IMPL(TRestingNeighbourControl)

// A form with a main menu bar: File (Open, Recent > (One, Two), Exit).
class Menus : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Menu");
    file = Sub("&File", bar->GetItemLinks());
    open = Button("&Open", file->GetItemLinks());
    recent = Sub("&Recent", file->GetItemLinks());
    Button("One", recent->GetItemLinks());
    Button("Two", recent->GetItemLinks());
    Button("E&xit", file->GetItemLinks());
    file->GetItemLinks()->GetLink(2)->SetBeginGroup(true);
    bar->SetIsMainMenu(true);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  }
  // Lets the fake clock run past the timers due within the time.
  void PassTime(uint64_t AMilliseconds) {
    for (uint64_t t = 0; t < AMilliseconds; t += 10) {
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
      Pump();
    }
  }
  TqzBarSubItem* Sub(const char* ACaption, TqzBarItemLinks* ALinks) {
    auto* item = new TqzBarSubItem(form);
    item->SetCaption(ACaption);
    ALinks->AddLinkForItem(item);
    return item;
  }
  TqzBarButton* Button(const char* ACaption, TqzBarItemLinks* ALinks) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    item->SetOnClick(MakeEvent<&TSubMenuClicks::Clicked>(&clicks));
    ALinks->AddLinkForItem(item);
    return item;
  }
  // A drop-down button "&Send" whose drop-down holds "Mail".
  TqzBarButton* SendWithMailDropDown(TqzBarItemLinks* ALinks) {
    auto* dropDown = new TqzBarPopupMenu(form);
    Button("Mail", dropDown->GetItemLinks());
    TqzBarButton* send = Button("&Send", ALinks);
    send->SetButtonStyle(bsDropDown);
    send->SetDropDownMenu(dropDown);
    return send;
  }
  POINT Centre(TqzBarItemLink* ALink) {
    TRect r = ALink->GetItemRect();
    TPoint p = ALink->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return {p.X, p.Y};
  }
  TqzBarSubMenuControl* MenuOf(TqzBarSubItem* AItem) {
    return dynamic_cast<TqzBarSubMenuControl*>(AItem->GetItemLinks()->GetBarControl());
  }

  TSubMenuClicks clicks;
  TqzBar* bar = nullptr;
  TqzBarSubItem* file = nullptr;
  TqzBarSubItem* recent = nullptr;
  TqzBarButton* open = nullptr;
};

TEST_F(Menus, FileOpensUnderItsEntryASubItemOpensAfterRestingAndAClickClosesTheChain) {
  TqzBarItemLink* fileLink = bar->GetItemLinks()->GetLink(0);
  ScriptClick(Centre(fileLink));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  // Under the entry, at its left edge.
  RECT r;
  GetWindowRect(menu->GetHandle(), &r);
  TRect entry = fileLink->GetItemRect();
  TPoint entryBottomLeft = fileLink->GetBarControl()->ClientToScreen(TPoint(entry.Left, entry.Bottom));
  EXPECT_EQ(r.Left, entryBottomLeft.X);
  EXPECT_EQ(r.Top, entryBottomLeft.Y);
  EXPECT_EQ(menu->GetOpenerHeight(), entry.Height());
  EXPECT_EQ(ActiveBarControl(), menu);
  // Resting on Recent opens its menu beside it after 400 ms, not before.
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(1)));
  Pump();
  EXPECT_EQ(menu->GetSelectedControl(), file->GetItemLinks()->GetLink(1)->GetControl());
  EXPECT_EQ(WindowFromPoint(Centre(file->GetItemLinks()->GetLink(1))), menu->GetHandle());
  PassTime(300);
  EXPECT_EQ(MenuOf(recent), nullptr);
  PassTime(150);
  TqzBarSubMenuControl* sub = MenuOf(recent);
  ASSERT_NE(sub, nullptr);
  RECT s;
  GetWindowRect(sub->GetHandle(), &s);
  // Beside the File menu, on its right.
  EXPECT_GE(s.Left, r.Right - 4);
  EXPECT_EQ(sub->GetOpenerWidth(), file->GetItemLinks()->GetLink(1)->GetItemRect().Width());
  // A click on One runs its OnClick once and closes every menu of the chain.
  ScriptClick(Centre(recent->GetItemLinks()->GetLink(0)));
  Pump();
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(MenuOf(recent), nullptr);
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(Menus, AModalWindowComingUpClosesTheOpenMenus) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  ASSERT_EQ(ActiveBarControl(), MenuOf(file));
  TForm dialog(nullptr, 0);
  dialog.SetBounds(60, 60, 200, 120);
  // The dialog closes itself as soon as its loop runs.
  PostMessage(dialog.GetHandle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(Menus, TheArrowsWalkTheMenuRightOpensASubItemAndLeftComesBack) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  auto selected = [&](TqzBarSubMenuControl* AMenu) -> String {
    TqzBarItemControl* control = AMenu ? AMenu->GetSelectedControl() : nullptr;
    return control ? control->GetLink()->GetCaption() : String("-");
  };
  struct Step {
    UINT key;
    const char* inFile;
    const char* inRecent;  // "-" nothing selected, nullptr closed
  } steps[] = {
      {VK_DOWN, "&Open", nullptr},   {VK_DOWN, "&Recent", nullptr}, {VK_RIGHT, "&Recent", "One"},
      {VK_DOWN, "&Recent", "Two"},   {VK_LEFT, "&Recent", nullptr}, {VK_UP, "&Open", nullptr},
      {VK_TAB, "&Recent", nullptr},  {VK_DOWN, "E&xit", nullptr},
  };
  for (const Step& step : steps) {
    ScriptKeyPress(step.key);
    Pump();
    ASSERT_EQ(MenuOf(file), menu) << step.key;
    EXPECT_EQ(selected(menu), step.inFile) << step.key;
    if (step.inRecent)
      EXPECT_EQ(selected(MenuOf(recent)), step.inRecent) << step.key;
    else
      EXPECT_EQ(MenuOf(recent), nullptr) << step.key;
  }
}

// Alt with an entry's accelerator opens its menu and keeps the menu bar down, as a click would: the
// mouse on another entry opens that one's menu at once.
TEST_F(Menus, AltWithAnEntrysAcceleratorOpensItsMenuAndKeepsTheMenuBarDown) {
  TqzBarSubItem* edit = Sub("&Edit", bar->GetItemLinks());
  Button("&Copy", edit->GetItemLinks());
  Pump();
  ScriptKeyPress('F', kAlt);
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  EXPECT_TRUE(bar->GetBarControl()->GetKeptDown());
  EXPECT_EQ(clicks.count, 0);
  ScriptMouseMove(Centre(bar->GetItemLinks()->GetLink(1)));
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_NE(MenuOf(edit), nullptr);
  ScriptKeyPress(VK_ESCAPE);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(MenuOf(edit), nullptr);
}

// With the menu bar kept down, Right and Left in an open top-level menu move to the neighbouring
// entry and open its menu, its first entry selected.
TEST_F(Menus, RightAndLeftInAnOpenTopLevelMenuOpenTheNeighboursMenu) {
  TqzBarSubItem* edit = Sub("&Edit", bar->GetItemLinks());
  Button("&Copy", edit->GetItemLinks());
  Pump();
  auto selected = [](TCustomqzBarControl* menu) {
    TqzBarItemControl* control = menu ? menu->GetSelectedControl() : nullptr;
    return control ? control->GetLink()->GetCaption() : String("-");
  };
  ScriptKeyPress('F', kAlt);
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  ScriptKeyPress(VK_RIGHT);
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  ASSERT_NE(MenuOf(edit), nullptr);
  EXPECT_EQ(selected(MenuOf(edit)), "&Copy");
  ScriptKeyPress(VK_LEFT);
  Pump();
  EXPECT_EQ(MenuOf(edit), nullptr);
  ASSERT_NE(MenuOf(file), nullptr);
  EXPECT_EQ(selected(MenuOf(file)), "&Open");
  ScriptKeyPress(VK_ESCAPE);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_EQ(clicks.count, 0);
}

// Moving from an open menu of the kept-down menu bar onto a drop-down button opens its drop-down
// in turn; Alt alone selects the first entry and opens nothing.
TEST_F(Menus, TheKeyboardMovingOntoADropDownButtonOfAKeptDownBarOpensItsDropDown) {
  TqzBarButton* send = SendWithMailDropDown(bar->GetItemLinks());
  Pump();
  auto* control = dynamic_cast<TqzBarButtonControl*>(send->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  TCustomqzBarControl* window = bar->GetBarControl();
  ScriptKeyPress(VK_MENU);
  Pump();
  EXPECT_EQ(window->GetSelectedControl(), bar->GetItemLinks()->GetLink(0)->GetControl());
  EXPECT_EQ(MenuOf(file), nullptr);
  ScriptKeyPress(VK_RIGHT);
  Pump();
  EXPECT_EQ(window->GetSelectedControl(), control);
  EXPECT_FALSE(control->IsDroppedDown()) << "a bar not kept down opens nothing";
  ScriptKeyPress(VK_ESCAPE);
  Pump();
  ScriptKeyPress('F', kAlt);
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  ScriptKeyPress(VK_RIGHT);
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_EQ(window->GetSelectedControl(), control);
  EXPECT_TRUE(control->IsDroppedDown());
  ScriptKeyPress(VK_ESCAPE);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(clicks.count, 0);
}

// A drop-down is drawn joined to its button only in a look that joins opened menus: only there
// does it learn the button's bounds.
TEST_F(Menus, ADropDownLearnsItsButtonsBoundsOnlyInALookThatJoinsThem) {
  TqzBarButton* send = SendWithMailDropDown(bar->GetItemLinks());
  for (TqzBarManagerStyle style : {bmsStandard, bmsFlat}) {
    manager->SetStyle(style);
    Pump();
    TqzBarItemControl* control = send->GetLink(0)->GetControl();
    TCustomqzBarControl* window = bar->GetBarControl();
    const TRect r = control->GetItemRect();
    const TPoint at = window->ClientToScreen(TPoint(r.Left, r.Bottom));
    send->DropDown(control, at.X, at.Y, true);
    TqzBarSubMenuControl* menu = send->GetDropDownMenu()->GetMenuControl();
    ASSERT_NE(menu, nullptr) << style;
    EXPECT_EQ(IsRectEmpty(&menu->GetOwnerBounds()), !window->JoinsOpenedMenus()) << style;
    menu->Dismiss();
    Pump();
  }
}

TEST_F(Menus, LeftAndRightOnAPlainEntryOfAMenuLeaveTheSelectionWhereItIs) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  TqzBarItemControl* openControl = file->GetItemLinks()->GetLink(0)->GetControl();
  menu->SetSelectedControl(openControl);
  for (WPARAM key : {VK_RIGHT, VK_LEFT}) {
    SendMessage(menu->GetHandle(), WM_KEYDOWN, key, 0);
    ASSERT_EQ(MenuOf(file), menu);
    EXPECT_EQ(menu->GetSelectedControl(), openControl);
  }
}

// An entry that goes while its menu is open (its link is freed) takes the menu with it; the
// item's close-up event is for menus that close, not for entries that go.
TEST_F(Menus, AnEntryThatGoesWithItsMenuOpenTakesTheMenuWithoutACloseUp) {
  TSubMenuClicks closeUps;
  file->SetOnCloseUp(MakeEvent<&TSubMenuClicks::Clicked>(&closeUps));
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  delete bar->GetItemLinks()->GetLink(0);
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_EQ(closeUps.count, 0);
}

// A press on the arrow of a split button opens its drop-down at once, and the menu of the entry
// the mouse just left, which waited to close, closes first.
TEST_F(Menus, ASplitButtonsArrowClosesTheMenuThatWaitsToCloseBeforeItOpens) {
  TqzBarButton* send = SendWithMailDropDown(file->GetItemLinks());
  Pump();
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(1)));
  Pump();
  for (Integer t = 0; t < 600 && !MenuOf(recent); t += 10) PassTime(10);
  ASSERT_NE(MenuOf(recent), nullptr);
  auto* control = dynamic_cast<TqzBarButtonControl*>(send->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->GetPartRects().size(), 2u);
  const TRect arrow = control->GetPartRects()[1];
  const TPoint at = menu->ClientToScreen(TPoint((arrow.Left + arrow.Right) / 2, (arrow.Top + arrow.Bottom) / 2));
  ScriptMouseMove({at.X, at.Y});
  Pump();
  ASSERT_NE(MenuOf(recent), nullptr) << "Recent's menu waits to close";
  ScriptClick({at.X, at.Y});
  Pump();
  EXPECT_EQ(MenuOf(recent), nullptr);
  EXPECT_TRUE(control->IsDroppedDown());
  EXPECT_EQ(clicks.count, 0);
  ScriptKeyPress(VK_ESCAPE);
  ScriptKeyPress(VK_ESCAPE);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
}

// With menu animations on, a menu opened by a click or by a key rolls out; one opened by the mouse
// resting on its entry shows at once.
TEST_F(Menus, AMenuOpenedByAClickOrAKeyRollsOutAndOneOpenedByHoveringDoesNot) {
  manager->SetMenuAnimations(maUnfold);
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsAnimating()) << "a click";
  PassTime(500);
  ASSERT_FALSE(menu->IsAnimating());
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(1)));
  Pump();
  for (Integer t = 0; t < 600 && !MenuOf(recent); t += 10) PassTime(10);
  ASSERT_NE(MenuOf(recent), nullptr);
  EXPECT_FALSE(MenuOf(recent)->IsAnimating()) << "hovering";
  SendMessage(MenuOf(recent)->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  ASSERT_EQ(MenuOf(recent), nullptr);
  menu->SetSelectedControl(file->GetItemLinks()->GetLink(1)->GetControl());
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
  ASSERT_NE(MenuOf(recent), nullptr);
  EXPECT_TRUE(MenuOf(recent)->IsAnimating()) << "a key";
  PassTime(500);
  ScriptKeyPress(VK_ESCAPE);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
}

// Esc closes only the innermost menu. A press on the entry of the open menu closes it in the
// standard look; in the other looks the menu stays open.
TEST_F(Menus, EscClosesOnlyTheInnermostMenuAndAPressOnTheEntryClosesItsMenuInTheStandardLook) {
  TqzBarItemLink* fileLink = bar->GetItemLinks()->GetLink(0);
  ScriptClick(Centre(fileLink));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  // Right on the selected sub-item opens it from the keyboard with its first link selected.
  menu->SetSelectedControl(file->GetItemLinks()->GetLink(1)->GetControl());
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
  TqzBarSubMenuControl* sub = MenuOf(recent);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->GetSelectedControl(), recent->GetItemLinks()->GetLink(0)->GetControl());
  SendMessage(sub->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_EQ(MenuOf(recent), nullptr);
  EXPECT_EQ(MenuOf(file), menu);
  for (TqzBarManagerStyle style : {bmsEnhanced, bmsFlat, bmsStandard}) {
    if (style != bmsEnhanced) {
      manager->SetStyle(style);
      Pump();
      static_cast<FakeClock&>(CurrentClock()).Advance(2000);
      ScriptClick(Centre(fileLink));
      Pump();
      ASSERT_NE(MenuOf(file), nullptr) << style;
    }
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
    ScriptClick(Centre(fileLink));
    Pump();
    EXPECT_EQ(MenuOf(file) == nullptr, style == bmsStandard) << style;
    if (MenuOf(file)) {
      ScriptKeyPress(VK_ESCAPE);
      ScriptKeyPress(VK_ESCAPE);
      Pump();
    }
    ASSERT_EQ(MenuOf(file), nullptr) << style;
  }
  EXPECT_EQ(clicks.count, 0);
}

// Placement near the work area's edges: (point, opener width, opener height) -> corner, flips.
TEST_F(Menus, ASplitButtonsArrowPartIsAsWideAsTheMenusArrowInAMenuAndTheManagersOnABar) {
  TqzBarButton* inMenu = Button("&Print", file->GetItemLinks());
  TqzBarButton* onBar = Button("&Send", bar->GetItemLinks());
  for (TqzBarButton* button : {inMenu, onBar}) button->SetButtonStyle(bsDropDown);
  Pump();
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  auto arrowWidth = [](TqzBarButton* AButton) {
    TqzBarItemControl* control = AButton->GetLinkCount() ? AButton->GetLink(0)->GetControl() : nullptr;
    if (!control) return -1;
    control->FillDrawParams(true);
    return static_cast<TqzBarButtonLikeControlDrawParams*>(control->GetDrawParams())->ButtonSize.cx;
  };
  TqzBarPainter* painter = manager->GetDefaultPainter();
  EXPECT_EQ(arrowWidth(inMenu), painter->ClassRef()->MenuArrowWidth(menu->GetTextSizeValue()));
  EXPECT_EQ(arrowWidth(onBar), painter->SplitArrowWidth(manager));
  EXPECT_NE(arrowWidth(inMenu), arrowWidth(onBar));
}

TEST_F(Menus, PlacementFlipsOrPushesAtTheWorkAreasEdges) {
  TRect wa;
  WorkAreaAtPoint(TPoint(10, 10), wa);
  const Integer W = wa.Width(), H = wa.Height();
  struct Case {
    const char* name;
    TPoint at;
    Integer openerWidth, openerHeight;
    TSize size;
    bool flipH, flipV;
    TRect bounds;
  };
  const TSize small(120, 80);
  const Case kCases[] = {
      {"free popup in the middle", {200, 200}, 0, 0, small, false, false, TRect(200, 200, 320, 280)},
      {"free popup near the right edge opens left of its point", {wa.Right - 50, 200}, 0, 0, small, true, false,
       TRect(wa.Right - 170, 200, wa.Right - 50, 280)},
      {"free popup near the bottom opens upwards", {200, wa.Bottom - 20}, 0, 0, small, false, true,
       TRect(200, wa.Bottom - 100, 320, wa.Bottom - 20)},
      {"free popup in the bottom right corner opens up and left", {wa.Right - 50, wa.Bottom - 20}, 0, 0, small, true,
       true, TRect(wa.Right - 170, wa.Bottom - 100, wa.Right - 50, wa.Bottom - 20)},
      {"free popup left of the work area is pushed onto it", {wa.Left - 30, 200}, 0, 0, small, false, false,
       TRect(wa.Left, 200, wa.Left + 120, 280)},
      {"beside an item near the right edge goes to its other side", {wa.Right - 50, 200}, 90, 0, small, true, false,
       TRect(wa.Right - 260, 200, wa.Right - 140, 280)},
      {"beside an item with less room on its other side is pushed left", {wa.Left + 150, 200}, 90, 0,
       TSize(W - 100, 80), false, false, TRect(wa.Left + 100, 200, wa.Right, 280)},
      {"beside an item near the bottom is pushed up, not flipped", {200, wa.Bottom - 20}, 90, 0, small, false, false,
       TRect(200, wa.Bottom - 80, 320, wa.Bottom)},
      {"beside an item above the work area comes down onto it", {200, wa.Top - 10}, 90, 0, small, false, false,
       TRect(200, wa.Top, 320, wa.Top + 80)},
      {"below an entry near the bottom opens above it", {200, wa.Bottom - 20}, 0, 22, small, false, true,
       TRect(200, wa.Bottom - 122, 320, wa.Bottom - 42)},
      {"below an entry with more room below is cut and scrolls", {200, wa.Top + 100}, 0, 22, TSize(120, H - 50),
       false, false, TRect(200, wa.Top + 100, 320, wa.Bottom)},
      {"below an entry near the right edge is pushed left", {wa.Right - 50, 200}, 0, 22, small, false, false,
       TRect(wa.Right - 120, 200, wa.Right, 280)},
  };
  for (const Case& c : kCases) {
    auto* menu = new TqzBarSubMenuControl(manager);
    menu->SetOpenerExtents(c.openerWidth, c.openerHeight);
    menu->SetBounds(c.at.X, c.at.Y, 0, 0);
    bool h = false, v = false;
    menu->Place(c.size, h, v);
    EXPECT_EQ(h, c.flipH) << c.name;
    EXPECT_EQ(v, c.flipV) << c.name;
    EXPECT_EQ(menu->GetBoundsRect(), c.bounds) << c.name;
    delete menu;
  }
  // Taller than the work area: from its top, cut at its bottom.
  auto* menu = new TqzBarSubMenuControl(manager);
  menu->SetBounds(100, 100, 0, 0);
  bool h = false, v = false;
  menu->Place(TSize(100, wa.Height() + 200), h, v);
  EXPECT_EQ(menu->GetTop(), wa.Top);
  EXPECT_EQ(menu->GetTop() + menu->GetHeight(), wa.Bottom);
  delete menu;
}

// A menu window that wants another size once placed: 200 by 80.
class TResizingMenuControl : public TqzBarSubMenuControl {
  TAVREN_CLASS(TResizingMenuControl, TqzBarSubMenuControl)
 public:
  using TqzBarSubMenuControl::TqzBarSubMenuControl;
  bool GetRequestedSize(TSize& ASize) override {
    ASize = TSize(200, 80);
    return true;
  }
};
TAVREN_CLASS_IMPL(TResizingMenuControl)

// The second pass starts where the first put the window; flipping again cancels the first flip.
TEST_F(Menus, AMenuThatAsksForAnotherSizeIsPlacedOnceMoreFromWhereItStands) {
  TRect wa;
  WorkAreaAtPoint(TPoint(10, 10), wa);
  auto* menu = new TResizingMenuControl(manager);
  menu->SetBounds(wa.Right - 50, 200, 0, 0);
  bool h = false, v = false;
  menu->Place(TSize(120, 80), h, v);
  EXPECT_FALSE(h);
  EXPECT_FALSE(v);
  EXPECT_EQ(menu->GetBoundsRect(), TRect(wa.Right - 370, 200, wa.Right - 170, 280));
  menu->SetBounds(200, 200, 0, 0);
  menu->Place(TSize(120, 80), h, v);
  EXPECT_FALSE(h);
  EXPECT_EQ(menu->GetBoundsRect(), TRect(200, 200, 400, 280));
  delete menu;
}

// Menus keep the preferred directions, right and down, and flip only where the work area ends: a
// cascade near the right edge goes left of an entry that has no room on its right and right of one
// that has; a toolbar along the bottom of its form opens its menus downwards while the work area
// has room, above the entry where it ends first.
TEST_F(Menus, MenusKeepOpeningRightAndDownAndFlipOnlyAtTheWorkAreasEdges) {
  TqzBarSubItem* more = Sub("&More", recent->GetItemLinks());
  Button("Three", more->GetItemLinks());
  TRect wa;
  WorkAreaAtPoint(TPoint(10, 10), wa);
  form->SetBounds(wa.Right - 150, 30, 140, 300);
  Pump();
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  for (UINT key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP, VK_RIGHT}) {
    ScriptKeyPress(key);
    Pump();
  }
  ASSERT_NE(MenuOf(recent), nullptr);
  ASSERT_NE(MenuOf(more), nullptr);
  EXPECT_TRUE(MenuOf(recent)->OpensLeft());
  TqzBarSubMenuControl* last = MenuOf(more);
  EXPECT_EQ(last->GetHorzDirection(), 1);
  EXPECT_EQ(last->GetVertDirection(), 1);
  EXPECT_FALSE(last->OpensLeft());
  RECT r;
  GetWindowRect(last->GetHandle(), &r);
  TqzBarItemLink* moreLink = recent->GetItemLinks()->GetLink(2);
  EXPECT_EQ(r.Left, moreLink->GetBarControl()->ClientToScreen(TPoint(moreLink->GetItemRect().Right, 0)).X);
  HideActiveBarControl();
  Pump();

  TqzBar* bottom = manager->GetBars()->AddBar();
  bottom->SetCaption("Bottom");
  TqzBarSubItem* view = Sub("&View", bottom->GetItemLinks());
  Button("Zoom", view->GetItemLinks());
  bottom->SetDockingStyle(dsBottom);
  bottom->SetVisible(true);
  TqzBarItemLink* viewLink = bottom->GetItemLinks()->GetLink(0);
  struct Case {
    const char* name;
    Integer formTop;
    bool up;
  } cases[] = {{"room below", 200, false}, {"the work area ends below", wa.Bottom - 300, true}};
  for (const Case& c : cases) {
    form->SetBounds(40, c.formTop, 420, 300);
    Pump();
    ScriptClick(Centre(viewLink));
    Pump();
    TqzBarSubMenuControl* menu = MenuOf(view);
    ASSERT_NE(menu, nullptr) << c.name;
    EXPECT_EQ(menu->GetVertDirection(), 1) << c.name;
    EXPECT_EQ(menu->OpensUp(), c.up) << c.name;
    GetWindowRect(menu->GetHandle(), &r);
    TRect entry = viewLink->GetItemRect();
    TPoint entryTopLeft = viewLink->GetBarControl()->ClientToScreen(TPoint(entry.Left, entry.Top));
    EXPECT_EQ(r.Left, entryTopLeft.X) << c.name;
    if (c.up)
      EXPECT_EQ(r.Bottom, entryTopLeft.Y) << c.name;
    else
      EXPECT_EQ(r.Top, entryTopLeft.Y + entry.Height()) << c.name;
    HideActiveBarControl();
    Pump();
  }
}

// The program's help handler hears every request.
struct THelpLog : TObject {
  std::vector<std::pair<Word, intptr_t>> calls;
  bool Help(Word ACommand, intptr_t AData, bool& ACallHelp) {
    calls.emplace_back(ACommand, AData);
    ACallHelp = false;
    return true;
  }
};

// F1 in an open menu asks for the help of the selected entry, else of the entry that opened its
// menu, and closes the menus; over a bar it asks for the entry under the mouse. A form with a
// help button gets the help as a popup under the entry.
TEST_F(Menus, F1AsksForTheHelpOfTheSelectedEntryOrOfTheEntryThatOpenedItsMenu) {
  THelpLog log;
  Application()->SetOnHelp(MakeEvent<&THelpLog::Help>(&log));
  file->SetHelpContext(7);
  open->SetHelpContext(12);
  using Calls = std::vector<std::pair<Word, intptr_t>>;
  auto helpAfter = [&](std::initializer_list<UINT> AKeys) {
    log.calls.clear();
    // Each round starts with a click of its own, not a double click joining the last round's.
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
    ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
    Pump();
    for (UINT key : AKeys) {
      ScriptKeyPress(key);
      Pump();
    }
    return log.calls;
  };
  EXPECT_EQ(helpAfter({VK_DOWN, VK_F1}), (Calls{{HELP_CONTEXT, 12}})) << "Open's own";
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_EQ(helpAfter({VK_DOWN, VK_DOWN, VK_F1}), (Calls{{HELP_CONTEXT, 7}})) << "Recent has none: File's";
  EXPECT_EQ(ActiveBarControl(), nullptr);

  form->SetBorderIcons(TBorderIcons{biSystemMenu, biHelp});
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ScriptKeyPress(VK_DOWN);
  Pump();
  TqzBarItemControl* control = file->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  TRect r = control->GetItemRect();
  TPoint under = control->GetParent()->ClientToScreen(TPoint((r.Left + r.Right) / 2, r.Bottom));
  log.calls.clear();
  ScriptKeyPress(VK_F1);
  Pump();
  EXPECT_EQ(log.calls, (Calls{{HELP_SETPOPUP_POS, MAKELONG(under.X, under.Y)}, {HELP_CONTEXTPOPUP, 12}}));
  EXPECT_EQ(ActiveBarControl(), nullptr);

  // No menu open: the entry of the bar under the mouse.
  form->SetBorderIcons(TBorderIcons{biSystemMenu});
  log.calls.clear();
  HELPINFO info;
  info.hItemHandle = bar->GetBarControl()->GetHandle();
  info.MousePos = Centre(bar->GetItemLinks()->GetLink(0));
  SendMessage(bar->GetBarControl()->GetHandle(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(log.calls, (Calls{{HELP_CONTEXT, 7}}));
  Application()->SetOnHelp(THelpEvent());
}

// The program losing the user closes the open menus of its managers.
TEST_F(Menus, TheProgramLosingTheUserClosesTheOpenMenus) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_EQ(ActiveBarControl(), MenuOf(file));
  SetActiveWindow(nullptr);
  Pump();
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_EQ(MenuOf(file), nullptr);
}

TEST_F(Menus, AnEmptyMenuIsAHundredPixelsWideAndOneLineHigh) {
  auto* empty = new TqzBarSubItem(form);
  auto* menu = new TqzBarSubMenuControl(manager);
  menu->SetItemLinks(empty->GetItemLinks());
  menu->Popup(TPoint(100, 100));
  ASSERT_TRUE(menu->HandleAllocated());
  EXPECT_EQ(menu->GetClientWidth(), 100 + 2 * manager->GetDefaultPainter()->ClassRef()->MenuInnerBorderSize());
  EXPECT_EQ(menu->GetClientHeight(), menu->GetTextSizeValue() + 2 * manager->GetDefaultPainter()->ClassRef()->MenuInnerBorderSize());
  menu->Dismiss();
}

TEST_F(Menus, CaptionsDrawInsideTheirRowsAfterTheIconColumn) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  for (Integer i = 0; i < file->GetItemLinks()->GetCount(); ++i) {
    TqzBarItemLink* link = file->GetItemLinks()->GetLink(i);
    TqzBarItemControl* control = link->GetControl();
    TRect row = link->GetItemRect();
    // The caption's column: after the icon column, before the sub-menu arrow.
    TRect column(row.Left + control->GlyphPartWidth(), row.Top, row.Right - control->ExtraWidth(), row.Bottom);
    TRect ink = InkBounds(screen, menu, column);
    ASSERT_FALSE(IsRectEmpty(&ink)) << i;
    // Centred in its row: a caption pushed down shows only its top, at the row's bottom.
    EXPECT_GE(ink.Height(), 6) << i;
    EXPECT_LE(std::abs((ink.Top + ink.Bottom) - (row.Top + row.Bottom)), 6) << i;
    EXPECT_GE(ink.Left, column.Left) << i;
    // The whole caption, clear of the arrow.
    EXPECT_GE(ink.Width(), control->CaptionWidth() - 4) << i;
    EXPECT_LE(ink.Right, column.Right) << i;
  }
}

// An entry with a font of its own measures its rows by the menu's text size, as its neighbours do:
// the flat look's menu rows are a pixel taller than its toolbar rows.
TEST_F(Menus, AnEntryWithItsOwnFontTakesTheMenusRowHeightForTheSameFont) {
  manager->SetStyle(bmsFlat);
  Pump();
  auto* style = new TkvStyle(form);
  style->GetFont()->Assign(bar->GetBarControl()->GetFont());
  open->SetStyle(style);
  static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  TqzBarItemControl* own = file->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_TRUE(own->GetItem()->GetStyle()->GetAssignedValues().Contains(kvStyles::svFont));
  EXPECT_EQ(own->GetTextSize(), menu->GetTextSizeValue());
  EXPECT_EQ(file->GetItemLinks()->GetLink(0)->GetItemRect().Height(),
            file->GetItemLinks()->GetLink(2)->GetItemRect().Height());
}

// A control made to wait while another one opens (from within its opening) keeps its wait: the
// ended wait is cleared before the opening runs, not after it.
TEST_F(Menus, AWaitStartedWhileASubMenuOpensFromItsDelayIsKept) {
  TqzBarSubItem* more = Sub("&More", file->GetItemLinks());
  Button("Three", more->GetItemLinks());
  TqzBarItemList* list = ItemClassListInstance();
  TRegItemRecord* record = nullptr;
  TClass saved = nullptr;
  for (Integer i = 0; i < list->GetCount() && !record; ++i)
    if (list->GetRecord(i)->ItemClass == TqzBarSubItem::ClassInfo()) record = list->GetRecord(i);
  ASSERT_NE(record, nullptr);
  saved = record->ControlClass;
  record->ControlClass = TRestingNeighbourControl::ClassInfo();
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  record->ControlClass = saved;
  ASSERT_NE(MenuOf(file), nullptr);
  TqzBarItemLink* moreLink = file->GetItemLinks()->GetLink(file->GetItemLinks()->GetCount() - 1);
  TRestingNeighbourControl::neighbour = moreLink->GetControl();
  // Resting on Recent: its menu opens after 400 ms, and More starts waiting then.
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(1)));
  PassTime(450);
  ASSERT_NE(MenuOf(recent), nullptr);
  EXPECT_EQ(TRestingNeighbourControl::neighbour, nullptr);
  EXPECT_EQ(MenuOf(more), nullptr);
  PassTime(450);
  EXPECT_NE(MenuOf(more), nullptr) << "More's wait ran out and opened its menu";
  TRestingNeighbourControl::neighbour = nullptr;
}

// Leaving an open sub-item closes its menu only after 400 ms, and coming back first keeps it.
TEST_F(Menus, LeavingAnOpenSubItemClosesItsMenuAfterTheDelayUnlessTheMouseComesBack) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(1)));
  PassTime(450);
  ASSERT_NE(MenuOf(recent), nullptr);
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(0)));
  PassTime(300);
  EXPECT_NE(MenuOf(recent), nullptr);
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(1)));
  PassTime(500);
  EXPECT_NE(MenuOf(recent), nullptr) << "coming back cancels the closing";
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(2)));
  PassTime(300);
  EXPECT_NE(MenuOf(recent), nullptr);
  PassTime(150);
  EXPECT_EQ(MenuOf(recent), nullptr);
  ASSERT_NE(MenuOf(file), nullptr);
  EXPECT_EQ(MenuOf(file)->GetSelectedControl(), file->GetItemLinks()->GetLink(2)->GetControl());
  // Passing over a sub-item quicker than the delay opens nothing.
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(1)));
  PassTime(200);
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(0)));
  PassTime(500);
  EXPECT_EQ(MenuOf(recent), nullptr);
}

// On its way into an open sub-menu the mouse may cross another entry: reaching the sub-menu before
// the delay runs out keeps it open and its entry hot.
TEST_F(Menus, TheMouseReachingAnOpenSubMenuKeepsItsEntryHot) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(1)));
  PassTime(450);
  TqzBarSubMenuControl* sub = MenuOf(recent);
  ASSERT_NE(sub, nullptr);
  ScriptMouseMove(Centre(file->GetItemLinks()->GetLink(2)));
  PassTime(200);
  ScriptMouseMove(Centre(recent->GetItemLinks()->GetLink(0)));
  PassTime(500);
  EXPECT_EQ(MenuOf(recent), sub);
  EXPECT_EQ(MenuOf(file)->GetSelectedControl(), file->GetItemLinks()->GetLink(1)->GetControl());
}

// While a menu of the menu bar is open, the mouse on another entry opens that one's menu at once;
// without an open menu, hovering the entries opens nothing.
// Esc in a menu of the menu bar closes it back to its entry and lets the bar go: the mouse over
// the other entries only lights them.
TEST_F(Menus, EscInAMenuBarsMenuLetsTheBarGoSoTheOtherEntriesOnlyLightUp) {
  TqzBarSubItem* edit = Sub("&Edit", bar->GetItemLinks());
  Button("&Copy", edit->GetItemLinks());
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  for (bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "opened by a click" : "opened by Alt+F");
    if (byClick)
      ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
    else
      ScriptKeyPress('F', kAlt);
    Pump();
    ASSERT_NE(MenuOf(file), nullptr);
    ASSERT_TRUE(window->GetKeptDown());
    ScriptKeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(MenuOf(file), nullptr);
    EXPECT_FALSE(window->GetKeptDown());
    ASSERT_NE(window->GetSelectedControl(), nullptr);
    EXPECT_EQ(window->GetSelectedControl()->GetItem(), file);
    ScriptMouseMove(Centre(bar->GetItemLinks()->GetLink(1)));
    PassTime(500);
    EXPECT_EQ(MenuOf(edit), nullptr);
    EXPECT_EQ(MenuOf(file), nullptr);
    HideActiveBarControl();
    ScriptMouseMove({5, 5});
    PassTime(100);
  }
}

TEST_F(Menus, MovingAlongTheMenuBarWithAMenuOpenOpensEachEntrysMenu) {
  TqzBarSubItem* edit = Sub("&Edit", bar->GetItemLinks());
  Button("&Copy", edit->GetItemLinks());
  Pump();
  ScriptMouseMove(Centre(bar->GetItemLinks()->GetLink(1)));
  PassTime(500);
  EXPECT_EQ(MenuOf(edit), nullptr);
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  ScriptMouseMove(Centre(bar->GetItemLinks()->GetLink(1)));
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  ASSERT_NE(MenuOf(edit), nullptr);
  EXPECT_TRUE(IsWindowVisible(MenuOf(edit)->GetHandle()));
  ScriptMouseMove(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  EXPECT_EQ(MenuOf(edit), nullptr);
  EXPECT_NE(MenuOf(file), nullptr);
}

TEST_F(Menus, Screenshot) {
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  menu->SetSelectedControl(file->GetItemLinks()->GetLink(1)->GetControl());
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
  Pump();
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveScreenPng(folder + "/bar-menus.png"));
  EXPECT_TRUE(screen.SaveWindowPng(menu->GetHandle(), folder + "/bar-menu-window.png"));
}

}  // namespace

namespace {

// Keys the test posts to the menu as it pops up, and what happened.
// A window that counts the commands it receives.
struct TCommandCounter {
  static inline Integer commands = 0;
  static inline WNDPROC previous = nullptr;
  HWND window = nullptr;
  TCommandCounter() {
    window = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, HInstance, nullptr);
    commands = 0;
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
          if (m == WM_COMMAND) ++commands;
          return CallWindowProc(previous, h, m, w, l);
        })));
  }
  ~TCommandCounter() { DestroyWindow(window); }
};

struct TPopupScript : TObject {
  TqzBarPopupMenu* menu = nullptr;
  HWND commandTarget = nullptr;
  std::vector<WPARAM> keys;
  bool postQuit = false;
  Integer popups = 0, closeUps = 0;
  void Popped(TObject*) {
    ++popups;
    TqzBarSubMenuControl* shown = menu->GetMenuControl();
    // Opening it again while it is open does nothing: no second window, no second loop.
    menu->PopupAt(10, 10);
    if (menu->GetMenuControl() != shown) ++popups;
    HWND window = shown->GetHandle();
    // A command meant for a window behind the menu is dropped while the menu is open.
    if (commandTarget) PostMessage(commandTarget, WM_COMMAND, 1, 0);
    if (postQuit) PostQuitMessage(7);
    for (WPARAM key : keys) PostMessage(window, WM_KEYDOWN, key, 0);
  }
  void Closed(TObject*) { ++closeUps; }
};

// Rebuilds the popup menu's entries each time it shows, as many as asked.
struct TRebuildingPopup : TObject {
  TqzBarPopupMenu* menu = nullptr;
  TComponent* owner = nullptr;
  Integer entries = 1, popups = 0;
  void Popped(TObject*) {
    ++popups;
    TqzBarItemLinks* links = menu->GetItemLinks();
    links->Clear();
    for (Integer i = 0; i < entries; ++i) {
      auto* item = new TqzBarButton(owner);
      item->SetCaption("Entry " + IntToStr(i));
      links->AddLinkForItem(item);
    }
  }
};

// A menu whose entries change while it shows is placed anew from the point it was asked for and
// shown again as a new showing: the popup menu hears of it once more, and an OnPopup that
// rebuilds the entries each time shows what it built.
TEST_F(Menus, AMenuWhoseEntriesChangeWhileShownIsPlacedAnewAndShownAgain) {
  TRect wa;
  WorkAreaAtPoint(TPoint(10, 10), wa);
  auto* popup = new TqzBarPopupMenu(form);
  TRebuildingPopup rebuild;
  rebuild.menu = popup;
  rebuild.owner = form;
  popup->SetOnPopup(MakeEvent<&TRebuildingPopup::Popped>(&rebuild));
  const TPoint at(200, wa.Bottom - 60);
  popup->PopupForOwner(at.X, at.Y, 0, 0, false, nullptr, false, nullptr);
  Pump();
  TqzBarSubMenuControl* menu = popup->GetMenuControl();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(rebuild.popups, 1);
  EXPECT_EQ(menu->GetTop(), at.Y);
  EXPECT_FALSE(menu->OpensUp());
  struct Step {
    Integer entries;
    bool up;
  } steps[] = {{8, true}, {1, false}};
  for (const Step& step : steps) {
    rebuild.entries = step.entries;
    const Integer popups = rebuild.popups;
    Button("&Paste", popup->GetItemLinks());
    Pump();
    ASSERT_EQ(popup->GetMenuControl(), menu) << step.entries;
    EXPECT_EQ(rebuild.popups, popups + 1) << step.entries;
    EXPECT_TRUE(IsWindowVisible(menu->GetHandle())) << step.entries;
    ASSERT_EQ(popup->GetItemLinks()->GetCount(), step.entries);
    for (Integer i = 0; i < step.entries; ++i)
      EXPECT_NE(popup->GetItemLinks()->GetLink(i)->GetControl(), nullptr) << step.entries;
    EXPECT_EQ(menu->OpensUp(), step.up) << step.entries;
    EXPECT_EQ(step.up ? menu->GetTop() + menu->GetHeight() : menu->GetTop(), at.Y) << step.entries;
  }
  menu->Dismiss();
  Pump();
  delete popup;
}

TEST_F(Menus, APopupMenuShowsItsOwnFontAndAMenuItsParentBarsFont) {
  auto* popup = new TqzBarPopupMenu(form);
  Button("&Cut", popup->GetItemLinks());
  popup->GetFont()->SetSize(14);
  ASSERT_TRUE(popup->GetUseOwnFont());
  popup->PopupForOwner(200, 200, 0, 0, false, nullptr, false, nullptr);
  TqzBarSubMenuControl* window = popup->GetMenuControl();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetFont()->GetSize(), 14);
  // Its editors take the menu's font too.
  EXPECT_EQ(window->GetEditFont()->GetSize(), 14);
  window->Dismiss();
  Pump();
  delete popup;
  // A sub-menu follows the bar window it opens from.
  bar->GetBarControl()->GetFont()->SetSize(13);
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  TqzBarSubMenuControl* menu = MenuOf(file);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetFont()->GetSize(), 13);
}

// A popup menu refuses an item that would open it inside itself, and a check that passes leaves
// no message behind.
TEST_F(Menus, APopupMenuRefusesARecursiveItemAndOwnsItsWindowByItsOwnerOnly) {
  auto* popup = new TqzBarPopupMenu(form);
  auto* send = new TqzBarButton(form);
  send->SetButtonStyle(bsDropDown);
  send->SetDropDownMenu(popup);
  String message = "stale";
  EXPECT_TRUE(popup->CheckSubMenuTarget(open, message));
  EXPECT_TRUE(message.empty());
  EXPECT_FALSE(popup->CheckSubMenuTarget(send, message));
  EXPECT_EQ(message, "You cannot create recursive menus");

  // Opened for a control of another window, the menu's window is still owned by its own owner.
  Button("&Cut", popup->GetItemLinks());
  TForm other(nullptr, 0);
  other.SetBounds(300, 300, 100, 80);
  other.Show();
  popup->PopupForOwner(200, 200, 0, 0, false, nullptr, false, &other);
  TqzBarSubMenuControl* menu = popup->GetMenuControl();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetOwnerWindowHandle(), form->GetHandle());
  menu->Dismiss();
  Pump();
  delete popup;

  // A menu owned by no window hands none to its window, whatever control it opens for.
  TComponent holder(nullptr);
  auto* loose = new TqzBarPopupMenu(&holder);
  Button("&Copy", loose->GetItemLinks());
  loose->PopupForOwner(200, 200, 0, 0, false, nullptr, false, &other);
  menu = loose->GetMenuControl();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetOwnerWindowHandle(), nullptr);
  menu->Dismiss();
  Pump();
  delete loose;
}

TEST_F(Menus, APopupMenuRunsItsLoopUntilAnItemIsChosenOrEscCloses) {
  auto* popup = new TqzBarPopupMenu(form);
  Button("&Cut", popup->GetItemLinks());
  Button("&Paste", popup->GetItemLinks());
  TPopupScript script;
  TCommandCounter counter;
  script.menu = popup;
  script.commandTarget = counter.window;
  popup->SetOnPopup(MakeEvent<&TPopupScript::Popped>(&script));
  popup->SetOnCloseUp(MakeEvent<&TPopupScript::Closed>(&script));
  script.keys = {VK_DOWN, VK_RETURN};
  popup->PopupAt(200, 200);
  Pump();
  EXPECT_EQ(TCommandCounter::commands, 0);
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(popup->GetMenuControl(), nullptr);
  EXPECT_EQ(script.popups, 1);
  EXPECT_EQ(script.closeUps, 1);
  // Esc closes it without a click; a quit message ends the loop and stays for the application.
  script.keys = {VK_ESCAPE};
  script.postQuit = true;
  popup->PopupAt(200, 200);
  EXPECT_EQ(clicks.count, 1);
  MSG msg;
  bool quitKept = false;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) quitKept = true;
  EXPECT_TRUE(quitKept);
  if (TqzBarSubMenuControl* open = popup->GetMenuControl()) open->Dismiss();
  delete popup;
}

}  // namespace

namespace {

TEST_F(Menus, LeftInAMenuOfAVerticalToolbarClosesItBackToItsEntry) {
  bar->SetDockingStyle(dsLeft);
  Pump();
  ASSERT_TRUE(bar->GetBarControl()->IsVertical());
  TqzBarItemLink* fileLink = bar->GetItemLinks()->GetLink(0);
  ScriptClick(Centre(fileLink));
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  ScriptKeyPress(VK_DOWN);
  Pump();
  ScriptKeyPress(VK_LEFT);
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_EQ(ActiveBarControl(), bar->GetBarControl());
  EXPECT_EQ(bar->GetBarControl()->GetSelectedControl(), fileLink->GetControl());
}

}  // namespace

namespace {

// A double click on a menu-bar entry whose menu hides its rarely used links unfolds that menu.
TEST_F(Menus, ADoubleClickOnAnEntryShowsItsMenuWhole) {
  manager->SetMenusShowRecentItemsFirst(true);
  file->GetItemLinks()->GetLink(2)->SetMostRecentlyUsed(false);
  TqzBarItemLinks* links = file->GetItemLinks();
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  EXPECT_TRUE(MenuOf(file)->ShowsMark());
  EXPECT_LT(links->GetVisibleLinkCount(), links->GetFullMenuLinkCount());
  ScriptKeyPress(VK_ESCAPE);
  ScriptKeyPress(VK_ESCAPE);
  Pump();
  ASSERT_EQ(MenuOf(file), nullptr);
  // Not taken for the second click of a double click with the first.
  static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  ScriptDoubleClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  EXPECT_FALSE(MenuOf(file)->ShowsMark());
  EXPECT_EQ(links->GetVisibleLinkCount(), links->GetFullMenuLinkCount());
}

// An accelerator shared with a link the short menu hides selects that link in the whole menu.
TEST_F(Menus, ASharedAcceleratorReachingAHiddenLinkShowsTheMenuWhole) {
  manager->SetMenusShowRecentItemsFirst(true);
  TqzBarItemLinks* links = file->GetItemLinks();
  links->GetLink(2)->GetItem()->SetCaption("&Other");
  links->GetLink(2)->SetMostRecentlyUsed(false);
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  ASSERT_TRUE(MenuOf(file)->ShowsMark());
  // With nothing selected the search starts after the first link, which it tries last.
  ScriptKeyPress('O');
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  EXPECT_FALSE(MenuOf(file)->ShowsMark());
  EXPECT_EQ(MenuOf(file)->GetSelectedControl(), links->GetLink(2)->GetControl());
  ScriptKeyPress('O');
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  EXPECT_EQ(MenuOf(file)->GetSelectedControl(), links->GetLink(0)->GetControl());
  EXPECT_EQ(clicks.count, 0);
}

}  // namespace

namespace {

// Painting that waits as a popup menu closes is done before the chosen command runs.
TEST_F(Menus, WaitingPaintIsDoneBeforeAPopupMenusCommandRuns) {
  auto* popup = new TqzBarPopupMenu(form);
  Button("&Cut", popup->GetItemLinks());
  bool painted = false;
  struct TCheck : TObject {
    HWND form = nullptr;
    bool* painted = nullptr;
    void Clicked(TObject*) { *painted = !GetUpdateRect(form, nullptr, FALSE); }
  } check;
  check.form = form->GetHandle();
  InvalidateRect(form->GetHandle(), nullptr, FALSE);
  check.painted = &painted;
  popup->GetItemLinks()->GetLink(0)->GetItem()->SetOnClick(MakeEvent<&TCheck::Clicked>(&check));
  TPopupScript script;
  script.menu = popup;
  popup->SetOnPopup(MakeEvent<&TPopupScript::Popped>(&script));
  script.keys = {VK_DOWN, VK_RETURN};
  POINT origin{0, 0};
  ClientToScreen(form->GetHandle(), &origin);
  popup->PopupAt(origin.X + 20, origin.Y + 20);
  EXPECT_TRUE(painted);
  delete popup;
}

}  // namespace

namespace {

// Ctrl+Tab in a menu of the menu bar closes the menu and moves the keyboard on from the menu bar.
TEST_F(Menus, CtrlTabInAnOpenMenuMovesOnFromItsMenuBar) {
  TqzBar* tools = manager->GetBars()->AddBar();
  TqzBarButton* cut = Button("Cu&t", tools->GetItemLinks());
  tools->SetDockingStyle(dsTop);
  tools->SetRow(1);
  tools->SetVisible(true);
  Pump();
  ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
  Pump();
  ASSERT_NE(MenuOf(file), nullptr);
  ScriptKeyPress(VK_TAB, kCtrl);
  Pump();
  EXPECT_EQ(MenuOf(file), nullptr);
  EXPECT_EQ(ActiveBarControl(), tools->GetBarControl());
  EXPECT_EQ(tools->GetBarControl()->GetSelectedControl(), cut->GetLink(0)->GetControl());
  EXPECT_EQ(bar->GetBarControl()->GetSelectedControl(), nullptr);
  EXPECT_EQ(clicks.count, 0);
  ScriptKeyPress(VK_ESCAPE);
  Pump();

  // A free popup menu's chain has no toolbar to start from: Ctrl+Tab moves nowhere.
  auto* popup = new TqzBarPopupMenu(form);
  Button("&Paste", popup->GetItemLinks());
  popup->PopupForOwner(200, 200, 0, 0, false, nullptr, false, nullptr);
  Pump();
  TqzBarSubMenuControl* window = popup->GetMenuControl();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(ActiveBarControl(), window);
  ScriptKeyPress(VK_TAB, kCtrl);
  Pump();
  EXPECT_EQ(popup->GetMenuControl(), window);
  EXPECT_EQ(ActiveBarControl(), window);
  EXPECT_EQ(tools->GetBarControl()->GetSelectedControl(), nullptr);
  window->Dismiss();
  delete popup;
}


// A button asked for its drop-down by key passes on how it was asked: as by the mouse, the menu
// opens with no entry selected; from the keyboard, its first entry is selected.
TEST_F(Menus, AButtonsDropDownAskedByKeyOpensAsItWasAskedFor) {
  TqzBarButton* send = SendWithMailDropDown(bar->GetItemLinks());
  Pump();
  auto* control = dynamic_cast<TqzBarButtonControl*>(send->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  for (bool byMouse : {true, false}) {
    SCOPED_TRACE(byMouse);
    bar->GetBarControl()->SetSelectedControl(control);
    control->ActivateByKey(byMouse);
    Pump();
    TqzBarSubMenuControl* menu = send->GetDropDownMenu()->GetMenuControl();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(control->IsDroppedDown());
    TqzBarItemControl* mail = send->GetDropDownMenu()->GetItemLinks()->GetLink(0)->GetControl();
    EXPECT_EQ(menu->GetSelectedControl(), byMouse ? nullptr : mail);
    menu->Dismiss();
    Pump();
    ASSERT_FALSE(control->IsDroppedDown());
  }
}

}  // namespace
