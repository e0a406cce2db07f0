#include <gtest/gtest.h>

#include <algorithm>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "gdi/ImageFiles.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Clock.h"
#include "user/Input.h"
#include "user/InputEvents.h"
#include "user/Messages.h"
#include "user/ModalResponder.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

// A menu bar with Edit (six buttons, the first two used often) and Long (sixty buttons).
class MenuBehaviours : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    manager->SetMostRecentItemsPercents(50);
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Menu");
    edit = Sub("&Edit");
    for (const char* caption : {"Undo", "Cut", "Copy", "Paste", "Delete", "Find"}) Button(caption, edit);
    // Used often and lately: first in the use-ordered list.
    for (Integer i : {1, 0}) {
      edit->GetItemLinks()->GetLink(i)->SetUseCount(10);
      edit->GetItemLinks()->GetLink(i)->SetRecentIndex(0);
    }
    edit->GetItemLinks()->GetLink(4)->SetBeginGroup(true);
    longMenu = Sub("&Long");
    for (int i = 0; i < 60; ++i) Button(("Entry " + std::to_string(i)).c_str(), longMenu);
    bar->SetIsMainMenu(true);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    Clock().Advance(2000);
  }
  static FakeClock& Clock() { return static_cast<FakeClock&>(CurrentClock()); }
  void PassTime(uint64_t AMilliseconds) {
    for (uint64_t t = 0; t < AMilliseconds; t += 10) {
      Clock().Advance(10);
      Pump();
    }
  }
  TqzBarSubItem* Sub(const char* ACaption) {
    auto* item = new TqzBarSubItem(form);
    item->SetCaption(ACaption);
    bar->GetItemLinks()->AddLinkForItem(item);
    return item;
  }
  void Button(const char* ACaption, TqzBarSubItem* AParent) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    AParent->GetItemLinks()->AddLinkForItem(item);
  }
  POINT ScreenPoint(TCustomqzBarControl* AWindow, const TPoint& P) {
    TPoint s = AWindow->ClientToScreen(P);
    return {s.X, s.Y};
  }
  POINT Centre(TCustomqzBarControl* AWindow, const TRect& R) {
    return ScreenPoint(AWindow, TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
  }
  TqzBarSubMenuControl* Open(TqzBarSubItem* AItem) {
    ScriptClick(Centre(bar->GetBarControl(), LinkOf(AItem)->GetItemRect()));
    Pump();
    return MenuOf(AItem);
  }
  TqzBarItemLink* LinkOf(TqzBarSubItem* AItem) {
    for (Integer i = 0; i < bar->GetItemLinks()->GetCount(); ++i)
      if (bar->GetItemLinks()->GetLink(i)->GetItem() == AItem) return bar->GetItemLinks()->GetLink(i);
    return nullptr;
  }
  TqzBarSubMenuControl* MenuOf(TqzBarSubItem* AItem) {
    return dynamic_cast<TqzBarSubMenuControl*>(AItem->GetItemLinks()->GetBarControl());
  }
  Integer Shown(TqzBarSubItem* AItem) { return AItem->GetItemLinks()->GetVisibleLinkCount(); }
  void CloseChain() {
    if (TCustomqzBarControl* head = ActiveBarControl()) head->CloseOnce();
    Pump();
  }

  TqzBar* bar = nullptr;
  TqzBarSubItem* edit = nullptr;
  TqzBarSubItem* longMenu = nullptr;
};

TEST_F(MenuBehaviours, AMenuLeftAloneExpandsAfterFourSecondsAndTheChainStaysExpanded) {
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Shown(edit), 2);
  EXPECT_TRUE(menu->ShowsMark());
  PassTime(3900);
  EXPECT_EQ(Shown(edit), 2);
  PassTime(200);
  // The same window, made anew with every link, still open for its entry.
  EXPECT_EQ(MenuOf(edit), menu);
  EXPECT_EQ(Shown(edit), 6);
  EXPECT_FALSE(menu->ShowsMark());
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(ActiveBarControl(), menu);
  // The links outside the recent ones stand on their band, which starts once.
  struct Expect {
    bool nonRecent, startsBand;
  } const kFlags[] = {{false, false}, {false, false}, {true, true}, {true, false}, {true, false}, {true, false}};
  for (Integer i = 0; i < 6; ++i) {
    TqzBarItemControl* control = edit->GetItemLinks()->GetVisibleLink(i)->GetControl();
    EXPECT_EQ(control->GetNonRecent(), kFlags[i].nonRecent) << i;
    EXPECT_EQ(control->GetStartsBand(), kFlags[i].startsBand) << i;
  }
  // The Enhanced look sets a band apart by one pixel, which belongs to the band's first link: a
  // link dragged over it drops before that link.
  TRect last = edit->GetItemLinks()->GetVisibleLink(1)->GetItemRect();
  TRect band = edit->GetItemLinks()->GetVisibleLink(2)->GetItemRect();
  EXPECT_EQ(band.Top, last.Bottom + 1);
  TqzBarItemLink* target = nullptr;
  bool vertical = false, before = false, atSeparator = false;
  menu->LinkAtPoint(TPoint((band.Left + band.Right) / 2, last.Bottom), target, vertical, before, atSeparator);
  EXPECT_EQ(target, edit->GetItemLinks()->GetVisibleLink(2));
  EXPECT_TRUE(before);
  EXPECT_FALSE(atSeparator);
  // Another menu of the chain opens expanded; the next chain starts short again.
  ScriptMouseMove(Centre(bar->GetBarControl(), LinkOf(longMenu)->GetItemRect()));
  ScriptMouseMove(Centre(bar->GetBarControl(), LinkOf(edit)->GetItemRect()));
  Pump();
  CloseChain();
  EXPECT_EQ(MenuOf(edit), nullptr);
  Clock().Advance(1000);
  ASSERT_NE(Open(edit), nullptr);
  EXPECT_EQ(Shown(edit), 2);
}

TEST_F(MenuBehaviours, TheMarkExpandsAfterRestingOnItOrOnCtrlDownAndOnlyHintsWithoutTheDelay) {
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  TRect mark;
  menu->MarkRect(mark);
  EXPECT_EQ(mark.Height(), menu->MarkSizeMetric());
  ScriptMouseMove(Centre(menu, mark));
  Pump();
  EXPECT_EQ(menu->GetMarkState(), 1);
  PassTime(900);
  EXPECT_EQ(Shown(edit), 2);
  PassTime(150);
  EXPECT_EQ(Shown(edit), 6);
  CloseChain();

  // Without the delay nothing expands by itself; Ctrl+Down does.
  manager->SetShowFullMenusAfterDelay(false);
  Clock().Advance(1000);
  menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  menu->MarkRect(mark);
  ScriptMouseMove(Centre(menu, mark));
  PassTime(5000);
  EXPECT_EQ(menu->GetMarkState(), 1);
  EXPECT_EQ(Shown(edit), 2);
  // The hint is the menu's: its look places it, and it goes with the menu.
  EXPECT_EQ(manager->GetHintObject(), menu);
  CloseChain();
  EXPECT_EQ(manager->GetHintObject(), nullptr);
  Clock().Advance(1000);
  menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Shown(edit), 2);
  InputKey(VK_CONTROL, true);
  Pump();
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  InputKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Shown(edit), 6);
  EXPECT_EQ(MenuOf(edit), menu);
}

// The press on the lit mark that expands the menu chooses nothing when it is released, whatever
// link of the expanded menu the mouse is on by then; the next click chooses as usual.
TEST_F(MenuBehaviours, ThePressThatExpandsTheMenuOnItsMarkChoosesNothingOnRelease) {
  manager->SetShowFullMenusAfterDelay(false);
  struct TClicks : TObject {
    Integer count = 0;
    void Clicked(TObject*) { ++count; }
  } clicks;
  for (Integer i = 0; i < edit->GetItemLinks()->GetCount(); ++i)
    edit->GetItemLinks()->GetLink(i)->GetItem()->SetOnClick(MakeEvent<&TClicks::Clicked>(&clicks));
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  TRect mark;
  menu->MarkRect(mark);
  const POINT at = Centre(menu, mark);
  ScriptMouseMove(at);
  Pump();
  ASSERT_EQ(menu->GetMarkState(), 1);
  InputMouseButton(at, MouseButton::Left, true);
  Pump();
  ASSERT_EQ(Shown(edit), 6);
  const POINT on{at.X + 1, at.Y};
  InputPause(20);
  InputMouseMove(on);
  InputPause(20);
  InputMouseButton(on, MouseButton::Left, false);
  PassTime(100);
  EXPECT_EQ(clicks.count, 0);
  ASSERT_EQ(MenuOf(edit), menu);
  Clock().Advance(1000);
  ScriptClick(Centre(menu, edit->GetItemLinks()->GetLink(3)->GetItemRect()));
  Pump();
  EXPECT_EQ(clicks.count, 1);
}

TEST_F(MenuBehaviours, TheKeyboardsDownPastTheLastShownLinkOrCtrlDownExpandsTheMenu) {
  manager->SetShowFullMenusAfterDelay(false);
  TqzBarNavigationController* controller = NavigationControllerInstance();
  struct Case {
    const char* name;
    Word held;  // a key held down with the key, 0 for none
    Integer downsBefore;
    Integer shownAfter;
    Integer selectedAfter;  // visible index, -1 for none
    Word key = VK_DOWN;
  } cases[] = {
      {"Down on the last shown link walks on into the links shown", 0, 2, 6, 2},
      {"Shift+Down on the last shown link walks on as well", VK_SHIFT, 2, 6, 2},
      {"Tab on the last shown link walks on", 0, 2, 6, 2, VK_TAB},
      {"Shift+Tab on the last shown link goes back up the short menu", VK_SHIFT, 2, 2, 0, VK_TAB},
      {"Ctrl+Down expands at once and keeps the selection", VK_CONTROL, 1, 6, 0},
  };
  // The keyboard's navigation and the menu window's own key handling agree.
  for (bool byWindow : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(byWindow ? "the window's own keys" : "the navigation");
      TqzBarSubMenuControl* menu = Open(edit);
      ASSERT_NE(menu, nullptr) << c.name;
      for (Integer i = 0; i < c.downsBefore; ++i) controller->HandleKey(VK_DOWN);
      EXPECT_EQ(Shown(edit), 2) << c.name;
      if (c.held) InputKey(c.held, true);
      Pump();
      if (byWindow)
        SendMessage(menu->GetHandle(), WM_KEYDOWN, c.key, 0);
      else
        controller->HandleKey(c.key);
      if (c.held) InputKey(c.held, false);
      Pump();
      EXPECT_EQ(Shown(edit), c.shownAfter) << c.name;
      ASSERT_EQ(MenuOf(edit), menu) << c.name;
      TqzBarItemControl* selected = menu->GetSelectedControl();
      ASSERT_NE(selected, nullptr) << c.name;
      EXPECT_EQ(selected->GetLink()->GetVisibleIndex(), c.selectedAfter) << c.name;
      CloseChain();
      SetMenusExpanded(false);
      Clock().Advance(1000);
    }
  }
}

// A menu whose recently used links are hidden ones shows no row of its own, only the mark that
// expands it.
TEST_F(MenuBehaviours, AMenuThatShowsNoneOfItsLinksStillShowsItsExpandMark) {
  TqzBarSubItem* rare = Sub("&Rare");
  for (const char* caption : {"Old", "Sort", "Merge"}) Button(caption, rare);
  // Merge is used most but last, behind the hidden Old: the short menu keeps none of them.
  rare->GetItemLinks()->GetLink(0)->SetVisible(false);
  for (Integer i : {0, 1}) rare->GetItemLinks()->GetLink(i)->SetUseCount(0);
  rare->GetItemLinks()->GetLink(2)->SetUseCount(10);
  rare->GetItemLinks()->GetLink(2)->SetRecentIndex(2);
  Pump();
  TqzBarSubMenuControl* menu = Open(rare);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Shown(rare), 0);
  ASSERT_TRUE(menu->ShowsMark());
  PassTime(100);
  TRect mark;
  menu->MarkRect(mark);
  // The chevrons are dark on the mark's light face, not the whole band.
  TRect chevrons = InkBounds(screen, menu, mark);
  EXPECT_FALSE(IsRectEmpty(&chevrons));
  EXPECT_LT(chevrons.Width(), mark.Width() / 2);
  EXPECT_LT(chevrons.Height(), mark.Height());
}

TEST_F(MenuBehaviours, TheAcceleratorOfASubItemHiddenInTheShortMenuExpandsItAndOpensTheSubMenu) {
  manager->SetShowFullMenusAfterDelay(false);
  auto* more = new TqzBarSubItem(form);
  more->SetCaption("&More");
  // Never used: last in the use-ordered list, so outside the short menu.
  edit->GetItemLinks()->AddLinkForItem(more)->SendToRecentEnd();
  Button("Sort", more);
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(Shown(edit), 2);
  ScriptKeyPress('M');
  Pump();
  EXPECT_EQ(Shown(edit), 7);
  ASSERT_EQ(MenuOf(edit), menu);
  ASSERT_NE(menu->GetSelectedControl(), nullptr);
  EXPECT_EQ(menu->GetSelectedControl()->GetLink()->GetItem(), more);
  EXPECT_NE(MenuOf(more), nullptr);
}

TEST_F(MenuBehaviours, ALongMenuScrollsWhileTheMouseRestsOnAButtonAndKeepsTheKeyboardsSelectionInView) {
  TqzBarSubMenuControl* menu = Open(longMenu);
  ASSERT_NE(menu, nullptr);
  RECT window;
  GetWindowRect(menu->GetHandle(), &window);
  TRect wa;
  WorkAreaAtPoint(TPoint(window.Left, window.Top), wa);
  EXPECT_EQ(window.Bottom, wa.Bottom);
  EXPECT_FALSE(menu->CanScrollUp());
  EXPECT_TRUE(menu->CanScrollDown());
  TRect down;
  menu->Painter()->GetScrollButtonRect(menu, true, down);
  EXPECT_EQ(down.Height(), menu->GetTextSizeValue());
  ScriptMouseMove(Centre(menu, down));
  PassTime(75);
  EXPECT_EQ(menu->GetScrollIndex(), 0);
  PassTime(10);
  EXPECT_EQ(menu->GetScrollIndex(), 1);
  PassTime(320);
  EXPECT_EQ(menu->GetScrollIndex(), 5);
  EXPECT_TRUE(menu->CanScrollUp());
  // Off the button the scrolling stops.
  TRect items = menu->GetItemsRect();
  ScriptMouseMove(Centre(menu, TRect(items.Left, items.Top + 60, items.Right, items.Top + 61)));
  PassTime(400);
  EXPECT_EQ(menu->GetScrollIndex(), 5);
  // Walking down with the keys scrolls the selection into view.
  menu->SetSelectedControl(nullptr);
  for (int i = 0; i < 60; ++i) SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  TqzBarItemControl* last = menu->GetSelectedControl();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->GetLink(), longMenu->GetItemLinks()->GetVisibleLink(59));
  EXPECT_FALSE(menu->CanScrollDown());
  EXPECT_LE(last->GetItemRect().Bottom, menu->GetItemsRect().Bottom);
  EXPECT_TRUE(menu->GetLayoutInfo()->HoldsControlInfo(last));
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(menu->GetScrollIndex(), 0);
}

// Without bands of their own the down button stands over the last row laid out: that row is left
// out of the view, also when it ends right where the button begins (large rows are higher than the
// button, so the next one is not laid out under it).
TEST_F(MenuBehaviours, TheRowLaidOutLastStaysUnderTheDownButtonEvenWhenItJustFitsAboveIt) {
  TqzBarItemLinks* links = longMenu->GetItemLinks();
  links->GetItemOptions()->SetSize(misLarge);
  TqzBarSubMenuControl* menu = Open(longMenu);
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->Painter()->ClassRef()->ScrollButtonsHaveOwnBands());
  const Integer rowHeight = links->GetVisibleLink(0)->GetItemRect().Height();
  TRect down;
  menu->Painter()->GetScrollButtonRect(menu, true, down);
  ASSERT_GT(rowHeight, down.Height());
  const Integer above = down.Top - menu->GetItemsRect().Top;
  const Integer rows = above / rowHeight;
  ASSERT_GT(rows, 2);
  // Shortened so that exactly `rows` rows fit above the button.
  RECT window;
  GetWindowRect(menu->GetHandle(), &window);
  SetWindowPos(menu->GetHandle(), nullptr, 0, 0, window.Right - window.Left,
               window.Bottom - window.Top - (above - rows * rowHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  menu->CalcItemsRect();
  menu->CalcViewInfo();
  menu->Painter()->GetScrollButtonRect(menu, true, down);
  ASSERT_TRUE(menu->CanScrollDown());
  TqzBarItemLink* fitting = links->GetVisibleLink(rows - 1);
  ASSERT_EQ(fitting->GetItemRect().Bottom, down.Top);
  EXPECT_EQ(menu->GetBottomItemControl(), fitting->GetControl());
  EXPECT_TRUE(menu->GetLayoutInfo()->HoldsControlInfo(links->GetVisibleLink(rows - 2)->GetControl()));
  EXPECT_FALSE(menu->GetLayoutInfo()->HoldsControlInfo(fitting->GetControl()));
}

// A menu with room for one row above the down button keeps that row in view: left out, the menu
// would show no entry at all.
TEST_F(MenuBehaviours, AMenuWithRoomForOneRowKeepsItInView) {
  TqzBarItemLinks* links = longMenu->GetItemLinks();
  links->GetItemOptions()->SetSize(misLarge);
  TqzBarSubMenuControl* menu = Open(longMenu);
  ASSERT_NE(menu, nullptr);
  const Integer rowHeight = links->GetVisibleLink(0)->GetItemRect().Height();
  TRect down;
  menu->Painter()->GetScrollButtonRect(menu, true, down);
  const Integer above = down.Top - menu->GetItemsRect().Top;
  ASSERT_GT(above, rowHeight);
  RECT window;
  GetWindowRect(menu->GetHandle(), &window);
  SetWindowPos(menu->GetHandle(), nullptr, 0, 0, window.Right - window.Left,
               window.Bottom - window.Top - (above - rowHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  menu->CalcItemsRect();
  menu->CalcViewInfo();
  ASSERT_TRUE(menu->CanScrollDown());
  EXPECT_TRUE(menu->GetLayoutInfo()->HoldsControlInfo(links->GetVisibleLink(0)->GetControl()));
}

// An entry taller than the menu can never be wholly in view: scrolling towards it ends where the
// menu ends.
// A link dragged while customizing moves over a long menu as the mouse would: on a scroll button
// the menu scrolls, and nothing is dropped there while it does.
TEST_F(MenuBehaviours, ALinkDraggedOntoAScrollButtonScrollsTheMenuAndIsNotDroppedThere) {
  TqzBarSubMenuControl* menu = Open(longMenu);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->CanScrollDown());
  TRect down;
  menu->Painter()->GetScrollButtonRect(menu, true, down);
  // The drag holds the mouse: the menu hears of the moves only through the drag.
  SetCapture(form->GetHandle());
  ScriptMouseMove(Centre(menu, down));
  PassTime(200);
  ASSERT_EQ(menu->GetScrollIndex(), 0);
  bool accept = true;
  menu->DragOverPoint((down.Left + down.Right) / 2, (down.Top + down.Bottom) / 2, accept);
  EXPECT_FALSE(accept);
  PassTime(200);
  EXPECT_GT(menu->GetScrollIndex(), 0);
  TRect items = menu->GetItemsRect();
  const TPoint onItems((items.Left + items.Right) / 2, items.Top + 60);
  ScriptMouseMove(ScreenPoint(menu, onItems));
  Pump();
  accept = true;
  menu->DragOverPoint(onItems.X, onItems.Y, accept);
  EXPECT_TRUE(accept);
  const Integer stopped = menu->GetScrollIndex();
  PassTime(200);
  EXPECT_EQ(menu->GetScrollIndex(), stopped);
  ReleaseCapture();
  CloseChain();
}

TEST_F(MenuBehaviours, AnEntryTallerThanTheMenuIsScrolledTowardsUntilTheMenuEnds) {
  auto* tall = new TqzBarStatic(form);
  tall->SetCaption("Tall");
  tall->SetSize(4, 3000);
  longMenu->GetItemLinks()->AddLinkForItem(tall)->SetIndex(30);
  TqzBarSubMenuControl* menu = Open(longMenu);
  ASSERT_NE(menu, nullptr);
  TqzBarItemControl* control = longMenu->GetItemLinks()->GetLink(30)->GetControl();
  ASSERT_NE(control, nullptr);
  ASSERT_GT(control->CalcHeight(), menu->GetItemsRect().Height()) << "the entry must not fit";
  // Scrolled down until the menu could go no further.
  menu->ScrollIntoView(control);
  EXPECT_GT(menu->GetScrollIndex(), 0);
  EXPECT_FALSE(menu->CanScrollDown());
  // The keyboard selects it from the entry before it and the menu stays where it can.
  menu->ScrollIntoView(longMenu->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_EQ(menu->GetScrollIndex(), 0);
  menu->SetSelectedControl(longMenu->GetItemLinks()->GetLink(29)->GetControl());
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(menu->GetSelectedControl(), control);
  EXPECT_GT(menu->GetScrollIndex(), 0);
  CloseChain();
}

// A control placed in a long menu goes out of sight with its entry when the menu scrolls it out of
// view, and comes back with it.
TEST_F(MenuBehaviours, AControlPlacedInAScrolledMenuHidesWithItsEntry) {
  // Off the menu bar until the menu takes it.
  auto* field = new TEdit(form);
  field->SetParent(form);
  field->SetBounds(0, 200, 100, 21);
  auto* container = new TqzBarControlContainerItem(form);
  container->SetControl(field);
  longMenu->GetItemLinks()->AddLinkForItem(container)->SetIndex(0);
  TqzBarSubMenuControl* menu = Open(longMenu);
  ASSERT_NE(menu, nullptr);
  TPlaceForm* place = container->GetPlaceForm();
  ASSERT_EQ(::GetParent(place->GetHandle()), menu->GetHandle());
  EXPECT_TRUE(IsWindowVisible(field->GetHandle()));
  menu->ScrollIntoView(longMenu->GetItemLinks()->GetLink(60)->GetControl());
  UpdateAllWindows();
  ASSERT_GT(menu->GetScrollIndex(), 0);
  EXPECT_FALSE(place->GetVisible());
  menu->ScrollIntoView(longMenu->GetItemLinks()->GetLink(0)->GetControl());
  UpdateAllWindows();
  ASSERT_EQ(menu->GetScrollIndex(), 0);
  EXPECT_TRUE(place->GetVisible());
  EXPECT_TRUE(IsWindowVisible(field->GetHandle()));
  CloseChain();
}

// A look whose scroll buttons stand in bands of their own.
class TOwnScrollBandsPainter : public TqzBarPainter {
  QZ_BAR_PAINTER_CLASS(TOwnScrollBandsPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  bool ScrollButtonsHaveOwnBands() override { return true; }
};

// Where the scroll buttons have bands of their own, a link scrolls every 200 ms.
TEST_F(MenuBehaviours, ScrollButtonsInBandsOfTheirOwnScrollMoreSlowly) {
  TqzBarSubMenuControl* menu = Open(longMenu);
  ASSERT_NE(menu, nullptr);
  TOwnScrollBandsPainter painter(nullptr);
  menu->SetOwnPainter(&painter);
  EXPECT_EQ(menu->ScrollInterval(), 200u);
  TRect down;
  menu->Painter()->GetScrollButtonRect(menu, true, down);
  ScriptMouseMove(Centre(menu, down));
  PassTime(190);
  EXPECT_EQ(menu->GetScrollIndex(), 0);
  PassTime(20);
  EXPECT_EQ(menu->GetScrollIndex(), 1);
  CloseChain();
}

TEST_F(MenuBehaviours, AMenuOpenedByAClickRollsOutAndExpandingRollsOutAgain) {
  manager->SetMenuAnimations(maSlide);
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsAnimating());
  PassTime(200);
  EXPECT_FALSE(menu->IsAnimating());
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  // Four seconds after it opened it expands, and rolls out once more.
  PassTime(3810);
  EXPECT_EQ(Shown(edit), 6);
  EXPECT_TRUE(menu->IsAnimating());
}

TEST_F(MenuBehaviours, AMenuOpenedAboveItsEntryRollsOutUpwardsAgainWhenExpanded) {
  TRect wa;
  WorkAreaAtPoint(TPoint(10, 10), wa);
  form->SetBounds(40, wa.Bottom - 80, 420, 80);
  Pump();
  manager->SetMenuAnimations(maSlide);
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  PassTime(200);
  TPoint entry = bar->GetBarControl()->ClientToScreen(TPoint(0, LinkOf(edit)->GetItemRect().Top));
  EXPECT_TRUE(menu->OpensUp());
  menu->Expand();
  ASSERT_EQ(Shown(edit), 6);
  EXPECT_TRUE(menu->IsAnimating());
  EXPECT_TRUE(menu->OpensUp());
  PassTime(10);
  RECT frame;
  GetWindowRect(menu->GetHandle(), &frame);
  PassTime(300);
  ASSERT_FALSE(menu->IsAnimating());
  RECT whole;
  GetWindowRect(menu->GetHandle(), &whole);
  // It grew from its bottom edge, which stays on the entry's top.
  EXPECT_LT(frame.Height(), whole.Height());
  EXPECT_EQ(frame.Bottom, whole.Bottom);
  EXPECT_EQ(whole.Bottom, entry.Y);
}

// Edit's sub-menu Tools can be torn off as the Tools toolbar.
class TearingOff : public MenuBehaviours {
 protected:
  void SetUp() override {
    MenuBehaviours::SetUp();
    tools = new TqzBarSubItem(form);
    tools->SetCaption("&Tools");
    edit->GetItemLinks()->AddLinkForItem(tools);
    toolbar = manager->GetBars()->AddBar();
    toolbar->SetCaption("Tools");
    for (const char* caption : {"Spell", "Count"}) Button(caption, tools);
    toolbar->GetItemLinks()->AddLinkForItem(tools->GetItemLinks()->GetLink(0)->GetItem());
    tools->SetDetachable(true);
    tools->SetDetachingBar(toolbar->PositionInCollection());
    manager->SetMenusShowRecentItemsFirst(false);
  }
  // Opens Tools beside its entry and answers the detach caption's centre on the screen.
  POINT OpenTools() {
    TqzBarSubMenuControl* menu = Open(edit);
    EXPECT_NE(menu, nullptr);
    TqzBarItemLink* entry = edit->GetItemLinks()->GetLink(6);
    menu->SetSelectedControl(entry->GetControl());
    SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
    sub = MenuOf(tools);
    EXPECT_NE(sub, nullptr);
    EXPECT_TRUE(sub->HasDetachCaption());
    TRect caption;
    sub->GetDetachCaptionRect(caption);
    RECT window;
    GetWindowRect(sub->GetHandle(), &window);
    return {window.Left + (caption.Left + caption.Right) / 2, window.Top + (caption.Top + caption.Bottom) / 2};
  }
  TqzBarSubItem* tools = nullptr;
  TqzBar* toolbar = nullptr;
  TqzBarSubMenuControl* sub = nullptr;
};

TEST_F(TearingOff, DraggingTheCaptionAwayFloatsTheBarUnderTheMouse) {
  POINT caption = OpenTools();
  ScriptMouseMove(caption);
  Pump();
  EXPECT_TRUE(sub->GetDetachCaptionHot());
  // The caption lighting up, with no entry selected, shows the menu's hint.
  sub->SetDetachCaptionHot(false);
  sub->SetDetachCaptionHot(true);
  EXPECT_EQ(manager->GetHintObject(), sub);
  // Within 15 pixels nothing happens; beyond, the menu closes and the bar follows the mouse.
  POINT near{caption.X + 10, caption.Y + 10}, away{caption.X + 200, caption.Y + 150};
  InputMouseButton(caption, MouseButton::Left, true);
  for (POINT p : {near, POINT{away.X - 20, away.Y}, away}) {
    InputPause(20);
    InputMouseMove(p);
  }
  InputMouseButton(away, MouseButton::Left, false);
  Pump();
  EXPECT_EQ(MenuOf(tools), nullptr);
  EXPECT_EQ(MenuOf(edit), nullptr);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  ASSERT_TRUE(toolbar->GetVisible());
  EXPECT_EQ(toolbar->GetDockingStyle(), dsNone);
  TqzBarControl* floating = toolbar->GetBarControl();
  ASSERT_NE(floating, nullptr);
  RECT r;
  GetWindowRect(floating->GetHandle(), &r);
  EXPECT_EQ((r.Left + r.Right) / 2, away.X);
  EXPECT_EQ(toolbar->GetFloatLeft(), r.Left);
  EXPECT_EQ(toolbar->GetFloatTop(), r.Top);
}

// The drag tears the menu off only once it leaves the caption by more than 15 pixels.
TEST_F(TearingOff, TheMenuTearsOffOnlyBeyondFifteenPixelsOfTheCaption) {
  for (Integer beyond : {14, 15}) {
    POINT caption = OpenTools();
    ScriptMouseMove(caption);
    Pump();
    TRect rect;
    sub->GetDetachCaptionRect(rect);
    RECT window;
    GetWindowRect(sub->GetHandle(), &window);
    POINT to{caption.X, window.Top + rect.Bottom + beyond};
    InputMouseButton(caption, MouseButton::Left, true);
    InputPause(20);
    InputMouseMove(to);
    InputPause(20);
    InputMouseButton(to, MouseButton::Left, false);
    Pump();
    bool tornOff = beyond == 15;
    EXPECT_EQ(toolbar->GetVisible(), tornOff) << beyond;
    EXPECT_EQ(MenuOf(tools) == nullptr, tornOff) << beyond;
    CloseChain();
    toolbar->SetVisible(false);
    Clock().Advance(1000);
  }
}

TEST_F(TearingOff, ComingBackIntoTheZoneOrEscReopensTheMenuAndHidesTheBar) {
  for (bool escape : {false, true}) {
    POINT caption = OpenTools();
    ScriptMouseMove(caption);
    Pump();
    POINT away{caption.X + 200, caption.Y + 150};
    InputMouseButton(caption, MouseButton::Left, true);
    InputPause(20);
    InputMouseMove(away);
    InputPause(20);
    if (escape) {
      InputKey(VK_ESCAPE, true);
      InputKey(VK_ESCAPE, false);
    } else {
      InputMouseMove({caption.X + 5, caption.Y});
    }
    InputMouseButton(caption, MouseButton::Left, false);
    Pump();
    EXPECT_FALSE(toolbar->GetVisible()) << escape;
    EXPECT_NE(MenuOf(tools), nullptr) << escape;
    // The menu reopened for good: nothing of the drag closes it later.
    Clock().Advance(500);
    Pump();
    EXPECT_NE(MenuOf(tools), nullptr) << escape;
    CloseChain();
    Clock().Advance(1000);
  }
}

// A failure while the bar already floats under the mouse ends the drag as a drag not released:
// the bar is hidden again.
TqzBar* failingWhileShown = nullptr;
void FailWhileTheBarFloats(HWND, UINT, UINT_PTR, DWORD) {
  if (failingWhileShown && failingWhileShown->GetVisible()) throw Exception("failed during the drag");
}

TEST_F(TearingOff, AFailureDuringTheDragHidesTheFloatingBarAgain) {
  POINT caption = OpenTools();
  ScriptMouseMove(caption);
  Pump();
  failingWhileShown = toolbar;
  Integer reported = 0;
  SetModalResponder([&](const ModalRequest&) {
    ++reported;  // the program's failure box
    return IDOK;
  });
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, &FailWhileTheBarFloats);
  InputMouseButton(caption, MouseButton::Left, true);
  InputPause(20);
  InputMouseMove({caption.X + 200, caption.Y + 150});
  Pump();
  KillTimer(nullptr, timer);
  SetModalResponder(nullptr);
  failingWhileShown = nullptr;
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(toolbar->GetVisible());
  InputMouseButton({caption.X + 200, caption.Y + 150}, MouseButton::Left, false);
  Pump();
  CloseChain();
  Clock().Advance(1000);
}

// Esc before the drag left the caption's zone ends the drag and leaves the menu open, in every
// look (the classic look closes an open menu when its entry is pressed again).
TEST_F(TearingOff, EscBeforeTheMenuTearsOffLeavesItOpen) {
  for (TqzBarManagerStyle style : {bmsEnhanced, bmsStandard}) {
    manager->SetStyle(style);
    POINT caption = OpenTools();
    ScriptMouseMove(caption);
    Pump();
    InputMouseButton(caption, MouseButton::Left, true);
    InputPause(20);
    InputKey(VK_ESCAPE, true);
    InputKey(VK_ESCAPE, false);
    InputMouseButton(caption, MouseButton::Left, false);
    Pump();
    EXPECT_FALSE(toolbar->GetVisible()) << style;
    EXPECT_EQ(MenuOf(tools), sub) << style;
    CloseChain();
    Clock().Advance(1000);
  }
}

// In the classic looks the detach caption's frame closes the menu at the top: the first item
// stands right under it, where a menu without one keeps its inner border.
TEST_F(TearingOff, TheFirstItemStandsRightUnderTheDetachCaption) {
  OpenTools();
  TqzBarPainterClass painter = sub->Painter()->ClassRef();
  TRect margins;
  painter->GetMenuContentMargins(sub, margins);
  EXPECT_EQ(margins, TRect(2, 0, 2, 2));
  EXPECT_EQ(tools->GetItemLinks()->GetVisibleLink(0)->GetItemRect().Top, 0);
  TqzBarSubMenuControl* parent = MenuOf(edit);
  ASSERT_NE(parent, nullptr);
  painter->GetMenuContentMargins(parent, margins);
  EXPECT_EQ(margins, TRect(2, 2, 2, 2));
  // The bar's bounds take in the frame round the window, not the caption's band once more.
  const Integer border = painter->MenuBorderSize();
  ASSERT_GT(border, 0);
  TRect bounds;
  sub->GetBarBounds(bounds);
  TRect window = sub->GetBoundsRect();
  EXPECT_EQ(bounds, TRect(window.Left - border, window.Top - border, window.Right + border, window.Bottom + border));
}

// A window's pixel as 0x00BBGGRR (window coordinates).
TColor PixelOf(const HeadlessBackend& AScreen, HWND AWnd, Integer X, Integer Y) {
  PixelImage image = AScreen.WindowImage(AWnd);
  uint32_t p = image.pixels[static_cast<size_t>(Y) * image.width + X];
  return static_cast<TColor>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
}

TEST_F(TearingOff, TheCaptionLightsUpUnderTheMouseAndTheBandsOfAnExpandedMenuStandApart) {
  POINT caption = OpenTools();
  RECT window;
  GetWindowRect(sub->GetHandle(), &window);
  Integer cx = caption.X - window.Left, cy = caption.Y - window.Top;
  EXPECT_EQ(PixelOf(screen, sub->GetHandle(), cx, cy), static_cast<TColor>(GetSysColor(COLOR_INACTIVECAPTION)));
  ScriptMouseMove(caption);
  Pump();
  EXPECT_EQ(PixelOf(screen, sub->GetHandle(), cx, cy), static_cast<TColor>(GetSysColor(COLOR_ACTIVECAPTION)));
  CloseChain();
  // Expanded: Copy starts the non-recent band, one pixel below Cut, under a shadow-coloured line,
  // and stands on the lighter band colour.
  manager->SetMenusShowRecentItemsFirst(true);
  Clock().Advance(1000);
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  PassTime(4100);
  ASSERT_EQ(Shown(edit), 7);
  UpdateAllWindows();
  TRect copy = edit->GetItemLinks()->GetLink(2)->GetItemRect();
  TPoint origin = menu->ClientToScreen(TPoint(0, 0));
  GetWindowRect(menu->GetHandle(), &window);
  Integer dx = origin.X - window.Left, dy = origin.Y - window.Top;
  TColor face = static_cast<TColor>(GetSysColor(COLOR_BTNFACE));
  TColor light = static_cast<TColor>(RGB(std::min(GetRValue(face) + 20, 255), std::min(GetGValue(face) + 20, 255),
                                         std::min(GetBValue(face) + 20, 255)));
  EXPECT_EQ(PixelOf(screen, menu->GetHandle(), copy.Left + 2 + dx, copy.Top - 1 + dy),
            static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(PixelOf(screen, menu->GetHandle(), copy.Left + 2 + dx, copy.Top + 1 + dy), light);
  TRect cut = edit->GetItemLinks()->GetLink(1)->GetItemRect();
  EXPECT_EQ(PixelOf(screen, menu->GetHandle(), cut.Left + 2 + dx, cut.Top + 1 + dy), face);
}

// The looks a person checks: a short menu's mark, the expanded menu's lighter band with a torn-off
// sub-menu's caption, and a scrolled long menu's buttons.
TEST_F(TearingOff, Screenshots) {
  manager->SetMenusShowRecentItemsFirst(true);
  const String folder = TestOutputFolder();
  TqzBarSubMenuControl* menu = Open(edit);
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(screen.SaveWindowPng(menu->GetHandle(), folder + "/bar-menu-short.png"));
  PassTime(4100);
  ASSERT_EQ(Shown(edit), 7);
  menu->SetSelectedControl(edit->GetItemLinks()->GetVisibleLink(6)->GetControl());
  SendMessage(menu->GetHandle(), WM_KEYDOWN, VK_RIGHT, 0);
  Pump();
  ASSERT_NE(MenuOf(tools), nullptr);
  EXPECT_TRUE(screen.SaveScreenPng(folder + "/bar-menu-expanded.png"));
  EXPECT_TRUE(screen.SaveWindowPng(MenuOf(tools)->GetHandle(), folder + "/bar-menu-detachable.png"));
  CloseChain();
  Clock().Advance(1000);
  menu = Open(longMenu);
  ASSERT_NE(menu, nullptr);
  TRect down;
  menu->Painter()->GetScrollButtonRect(menu, true, down);
  ScriptMouseMove(Centre(menu, down));
  PassTime(250);
  ScriptMouseMove(Centre(menu, TRect(0, 100, 60, 101)));
  Pump();
  EXPECT_TRUE(screen.SaveWindowPng(menu->GetHandle(), folder + "/bar-menu-scrolled.png"));
}

}  // namespace
