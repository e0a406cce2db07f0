/*
 * Tests the items of a bar manager: how they join and leave it, take values from actions, answer
 * clicks and shortcuts, and turn into links on menus and toolbars. Most tests run on the BarItems
 * fixture, whose form and manager they share. They build items in code, change one property at a
 * time and read the result back from the item, its links or its controls. Handlers write into a
 * local log, so the order and number of events can be compared as one list. Tests about controls
 * show the form and call Pump before they look at them.
 */
#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "rtl/ClassRegistry.h"
#include "rtl/TypInfo.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarCustFormPainters.h"
#include "toolkit/editors/kvStyles.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarRoutines.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/VirtualKeys.h"
#include "user/WindowPos.h"
#include "vcl/Forms.h"

namespace {

using BarItems = BarManagerOnForm;

// Records what the handlers hear, in order, as one list of strings. A test clears the list between
// steps, so that one comparison proves both that the expected events came and that no others did.
struct TItemClickLog : TObject {
  std::vector<String> events;
  // Starts at -2 because -1 is a real answer of a list without a current entry; -2 left over means
  // the handler never read the index.
  Integer listIndexSeen = -2;
  TqzBarListItem* list = nullptr;
  void ItemClicked(TqzBarManager*, TqzBarItem* AItem) { events.push_back("manager:" + AItem->GetCaption()); }
  // Reads the list's index inside the handler, so the test learns what a program sees during the
  // click and not what is left afterwards.
  void Clicked(TObject*) {
    events.push_back("click");
    if (list) listIndexSeen = list->GetItemIndex();
  }
  void Executed(TObject*) { events.push_back("execute"); }
  void Changed(TObject*) { events.push_back("change"); }
  // Throws without logging, so a "reported" entry can come only from the handler that is given the
  // exception.
  void Failing(TObject*) { throw Exception("boom"); }
  void Reported(TObject*, Exception* E) { events.push_back("reported:" + E->Message()); }
  // Takes Tab for the drop-down window and nothing else it is asked about.
  void CheckKey(TCustomqzBarCombo*, Word AKey, TShiftState, bool& AAccept) {
    // Logged before the answer, so the number of "check" entries is the number of times the combo
    // asked. AAccept is overwritten either way, which lets the handler refuse a key as well as
    // take one.
    events.push_back("check");
    AAccept = AKey == VK_TAB;
  }
};

TEST_F(BarItems, JoinTheManagerOfTheirOwner) {
  auto* item = new TqzBarButton(form);
  EXPECT_EQ(item->GetBarManager(), manager);
  // The lookup below uses lower case on purpose: names are matched without regard to case.
  item->SetName("OpenButton");
  EXPECT_EQ(manager->FindItemByName("openbutton"), item);
  // Without a manager of its own owner an item takes the first manager.
  TComponent stray(nullptr);
  auto* other = new TqzBarButton(&stray);
  EXPECT_EQ(other->GetBarManager(), manager);
  // Deleted by hand before stray goes out of scope. Deleting a component takes it out of its
  // owner's list, so stray does not free it a second time.
  delete other;
  delete item;
  EXPECT_EQ(manager->GetItemCount(), 0);
  // A form is not a bar manager, so it is refused as parent by an exception and not quietly
  // ignored.
  EXPECT_THROW(TqzBarButton(form).SetParentComponent(form), EInvalidCast);
  // Nil lets the item go from its manager; the manager takes it back.
  auto* loose = new TqzBarButton(form);
  loose->SetName("LooseButton");
  // The button leaves the manager but is not freed; the form still owns it, so it can be used and
  // handed back below.
  loose->SetParentComponent(nullptr);
  EXPECT_EQ(loose->GetBarManager(), nullptr);
  EXPECT_EQ(manager->FindItemByName("LooseButton"), nullptr);
  loose->SetParentComponent(manager);
  EXPECT_EQ(loose->GetBarManager(), manager);
  EXPECT_EQ(manager->FindItemByName("LooseButton"), loose);
  delete loose;
}

TEST_F(BarItems, AvailabilityFollowsVisibleAndData) {
  auto* button = new TqzBarButton(form);
  auto* container = new TqzBarListItem(form);
  struct Case {
    TqzBarItem* item;
    TqzBarItemVisible visible;
    bool available;
  };
  // A list without entries has no data to show.
  const Case kCases[] = {{button, ivAlways, true},     {button, ivInCustomizing, false}, {button, ivNever, false},
                         {container, ivAlways, false}, {container, ivNever, false}};
  // The rows reuse the same two items, so each row sets its visibility first and does not depend
  // on the row before.
  for (const Case& c : kCases) {
    c.item->SetVisible(c.visible);
    EXPECT_EQ(c.item->IsAvailable(), c.available) << c.item->ClassName() << " " << c.visible;
  }
  container->SetVisible(ivAlways);
  // One entry is enough to turn the same ivAlways list from unavailable to available; visibility
  // was not the obstacle.
  container->GetItems()->Add("a");
  EXPECT_TRUE(container->IsAvailable());
}

TEST_F(BarItems, HintFollowsTheCaption) {
  struct Case {
    const char* hint;
    const char* expected;
  };
  // The part before the bar is compared with the old caption stripped for hints. "&Open..." gives
  // "Open", so "Open|Opens a file" is still automatic in its first part and becomes "Save|Opens a
  // file". "Something else" does not match and stays whole. An empty hint counts as automatic too.
  const Case kCases[] = {{"", "Save"},
                         {"Open|Opens a file", "Save|Opens a file"},
                         {"Open", "Save"},
                         {"Something else|Long", "Something else|Long"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.hint);
    TqzBarButton item(form);
    // The first caption must be set before the hint: it is the old value that the second caption
    // change compares the hint with.
    item.SetCaption("&Open...");
    item.SetHint(c.hint);
    item.SetCaption("&Save...");
    EXPECT_EQ(item.GetHint(), c.expected);
  }
  // Only the first accelerator mark and the first run of dots are taken out; the "&" and dots of
  // "All" remain.
  EXPECT_EQ(TqzBarItem::CaptionForHint("&Print... &All..."), "Print &All...");
  // Sub-items never get one.
  TqzBarSubItem sub(form);
  sub.SetCaption("&File");
  EXPECT_EQ(sub.GetHint(), "");
}

TEST_F(BarItems, ClickRunsTheManagerEventThenItsOwn) {
  TItemClickLog log;
  manager->SetOnClickItem(MakeEvent<&TItemClickLog::ItemClicked>(&log));
  TqzBarButton item(form);
  item.SetCaption("Go");
  item.SetOnClick(MakeEvent<&TItemClickLog::Clicked>(&log));
  // The manager's handler runs first, so it can act before the item's own handler does.
  item.Click();
  EXPECT_EQ(log.events, (std::vector<String>{"manager:Go", "click"}));
  log.events.clear();
  // A disabled item stops the click before the manager's event, not just before its own.
  item.SetEnabled(false);
  item.Click();
  EXPECT_TRUE(log.events.empty());
  // A failing handler ends the click without passing the error on.
  item.SetEnabled(true);
  item.SetOnClick(MakeEvent<&TItemClickLog::Failing>(&log));
  // The error ends up at the application's exception event. The manager's handler has already run
  // by then, which is why "manager:Go" stands before the report.
  Application()->SetOnException(MakeEvent<&TItemClickLog::Reported>(&log));
  EXPECT_NO_THROW(item.Click());
  // Application outlives this test while the log is local; an event left in place would point at a
  // dead object.
  Application()->SetOnException(TExceptionEvent());
  EXPECT_EQ(log.events, (std::vector<String>{"manager:Go", "reported:boom"}));
  // Shortcuts reach items with the same shortcut, through sub-menus too.
  item.SetOnClick(MakeEvent<&TItemClickLog::Clicked>(&log));
  item.SetShortCut(ShortCut('G', {ssCtrl}));
  TqzBarSubItem menu(form);
  // The shortcut is sent to the menu and not to the item, so the menu has to find the item through
  // this link.
  menu.GetItemLinks()->AddLinkForItem(&item);
  log.events.clear();
  EXPECT_TRUE(menu.ProcessShortCut(ShortCut('G', {ssCtrl})));
  // An unknown shortcut returns false and clicks nothing, so the log below holds the events of one
  // click only.
  EXPECT_FALSE(menu.ProcessShortCut(ShortCut('H', {ssCtrl})));
  EXPECT_EQ(log.events, (std::vector<String>{"manager:Go", "click"}));
}

TEST_F(BarItems, ActionChangeWithCheckDefaultsKeepsOwnValues) {
  auto* action = new TAction(form);
  action->SetCaption("&Open");
  action->SetHint("Opens");
  action->SetImageIndex(4);
  action->SetShortCut(ShortCut('O', {ssCtrl}));
  action->SetHelpContext(12);
  TItemClickLog log;
  action->SetOnExecute(MakeEvent<&TItemClickLog::Executed>(&log));
  TqzBarButton item(form);
  item.SetCaption("Mine");
  item.SetImageIndex(2);
  // With the check on, a value the item already has wins over the action's. Caption and image were
  // set above and stay; shortcut, help context and click handler were still at their defaults and
  // are taken over.
  item.ActionChange(action, true);
  EXPECT_EQ(item.GetCaption(), "Mine");
  EXPECT_EQ(item.GetImageIndex(), 2);
  EXPECT_EQ(item.GetHint(), "Mine") << "the automatic hint of the own caption";
  EXPECT_EQ(item.GetShortCut(), ShortCut('O', {ssCtrl}));
  EXPECT_EQ(item.GetHelpContext(), 12);
  EXPECT_EQ(item.GetOnClick(), action->GetOnExecute());
  // Without the check every value comes from the action.
  item.ActionChange(action, false);
  EXPECT_EQ(item.GetCaption(), "&Open");
  EXPECT_EQ(item.GetImageIndex(), 4);
}

TEST_F(BarItems, LinkedActionSuppliesWhatTheItemStillShows) {
  auto* action = new TAction(form);
  action->SetCaption("&Open");
  TItemClickLog log;
  action->SetOnExecute(MakeEvent<&TItemClickLog::Executed>(&log));
  auto* item = new TqzBarButton(form);
  item->SetAction(action);
  EXPECT_EQ(item->GetCaption(), "&Open");
  // Values the action supplies are not stored with the item.
  EXPECT_FALSE(item->IsCaptionStored());
  EXPECT_FALSE(item->IsHintStored());
  EXPECT_FALSE(item->IsOnClickStored());
  // The handler is in reach twice, as the item's OnClick and as the action's OnExecute. A single
  // "execute" shows that one click runs it once.
  item->Click();
  EXPECT_EQ(log.events, std::vector<String>{"execute"});
  // A caption that differs from the action's is the item's own and has to be stored, although the
  // link to the action is still there.
  item->SetCaption("Own");
  EXPECT_TRUE(item->IsCaptionStored());
  // Freeing the action unlinks it.
  delete action;
  EXPECT_EQ(item->GetAction(), nullptr);
  // With no action left to supply the handler, the item has to store it itself.
  EXPECT_TRUE(item->IsOnClickStored());
}

TEST_F(BarItems, ActionChangesHandTheItemEveryValueOfTheAction) {
  auto* action = new TAction(form);
  action->SetCaption("&Open...");
  auto* following = new TqzBarButton(form);
  auto* edited = new TqzBarButton(form);
  following->SetAction(action);
  edited->SetAction(action);
  // These own values hold only until the action next changes; a linked item is no place to keep a
  // lasting caption or image.
  edited->SetCaption("Mine");
  edited->SetImageIndex(7);
  action->SetCaption("&Load...");
  EXPECT_EQ(following->GetCaption(), "&Load...");
  // Any change of the action gives its clients all of its values again, the caption among them.
  action->SetEnabled(false);
  EXPECT_EQ(edited->GetCaption(), "&Load...");
  // The action never had an image, so its -1 replaces the 7 set on the item. Defaults of the
  // action are handed over like any other value.
  EXPECT_EQ(edited->GetImageIndex(), -1);
  EXPECT_FALSE(edited->GetEnabled());
  EXPECT_FALSE(following->GetEnabled());
  // Linking another action gives the item that action's caption.
  auto* other = new TAction(form);
  other->SetCaption("&Save");
  edited->SetAction(other);
  EXPECT_EQ(edited->GetCaption(), "&Save");
}

// A kind that hears the enabled step the base runs on every change outside loading.
struct TEnabledWatchingButton : TqzBarButton {
  using TqzBarButton::TqzBarButton;
  Integer steps = 0;
  // Counts first and then calls the base, so the button still does what the base class does on the
  // change.
  void EnabledChanged() override {
    ++steps;
    TqzBarButton::EnabledChanged();
  }
};

TEST_F(BarItems, KindsHearEnabledChangesAndDrawTheirCommandGround) {
  auto* button = new TEnabledWatchingButton(form);
  button->SetEnabled(false);
  // Setting the value it already has is no change, so the step count stays at 1.
  button->SetEnabled(false);
  EXPECT_EQ(button->steps, 1);
  button->SetEnabled(true);
  EXPECT_EQ(button->steps, 2);

  TBitmap ground;
  ground.SetSize(4, 3);
  ground.SetPixelFormat(pf24bit);
  ground.GetCanvas()->GetBrush()->SetColor(clRed);
  // Red everywhere first, so that a pixel the item did not touch can be told from one it painted.
  ground.GetCanvas()->FillRect(TRect(0, 0, 4, 3));
  // Right and bottom are exclusive: the rectangle 1,1 to 3,2 covers just the pixels (1,1) and
  // (2,1). The checks at (0,1) and (1,2) catch painting one pixel too far left or down.
  button->DrawCommandBackground(ground.GetCanvas(), TRect(1, 1, 3, 2));
  EXPECT_EQ(ground.GetCanvas()->GetPixel(1, 1), ColorToRGB(clWindow));
  EXPECT_EQ(ground.GetCanvas()->GetPixel(2, 1), ColorToRGB(clWindow));
  EXPECT_EQ(ground.GetCanvas()->GetPixel(0, 1), ColorToRGB(clRed));
  EXPECT_EQ(ground.GetCanvas()->GetPixel(1, 2), ColorToRGB(clRed));
}

TEST_F(BarItems, CheckedButtonsInAGroup) {
  // Both buttons need the checked style and the same nonzero group; the group is what makes them
  // release each other.
  auto makeButton = [&] {
    auto* button = new TqzBarButton(form);
    button->SetButtonStyle(bsChecked);
    button->SetGroupIndex(1);
    return button;
  };
  TqzBarButton* a = makeButton();
  TqzBarButton* b = makeButton();
  TqzBarButton plain(form);
  plain.SetDown(true);
  EXPECT_FALSE(plain.GetDown()) << "a default button never goes down";
  // The group index is refused as well, so a button of the default style stays at 0 and outside
  // the groups.
  plain.SetGroupIndex(3);
  EXPECT_EQ(plain.GetGroupIndex(), 0);
  a->SetDown(true);
  // A click presses a checked button, and pressing b releases a, since one button of a group is
  // down at a time.
  b->Click();
  EXPECT_TRUE(b->GetDown());
  EXPECT_FALSE(a->GetDown());
  // The only button down stays down unless the group may be all up.
  b->SetDown(false);
  EXPECT_TRUE(b->GetDown());
  // Set on a but read from b: the permission belongs to the whole group, and changing it on one
  // member changes the others.
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->GetAllowAllUp());
  b->SetDown(false);
  EXPECT_FALSE(b->GetDown());
  b->SetButtonStyle(bsDropDown);
  EXPECT_FALSE(b->IsCheckedStyle());
  EXPECT_EQ(b->GetButtonStyle(), bsDropDown);
}

TEST_F(BarItems, WindowItemsAndEdits) {
  TItemClickLog log;
  TqzBarEdit edit(form);
  edit.SetOnChange(MakeEvent<&TItemClickLog::Changed>(&log));
  edit.SetText("a");
  // The same text again raises no change event in an edit. The combo differs here when an entry is
  // picked by index.
  edit.SetText("a");
  EXPECT_EQ(log.events, std::vector<String>{"change"});
  EXPECT_EQ(edit.GetWidth(), 100);
  // Zero and negative widths leave the edit at 100, so a link never gets an unusable width from
  // it.
  for (Integer width : {0, -5}) {
    edit.SetWidth(width);
    EXPECT_EQ(edit.GetWidth(), 100);
  }
  // A negative length becomes 0 and is not rejected with an error.
  edit.SetMaxLength(-3);
  EXPECT_EQ(edit.GetMaxLength(), 0);
  EXPECT_EQ(edit.StyleCount(), 2);
  EXPECT_FALSE(edit.ShortCutEnabled());
  // A link's width is the edit's unless the place has its own.
  TqzBarSubItem menu(form);
  TqzBarItemLink* link = menu.GetItemLinks()->AddLinkForItem(&edit);
  EXPECT_EQ(link->GetWidth(), 100);
  // The width is set on the link, so only this place changes; the edit keeps its own 100 for other
  // links.
  link->SetUserWidth(60);
  EXPECT_EQ(link->GetWidth(), 60);
}

TEST_F(BarItems, ComboKeepsTextIndexAndItemsInStep) {
  TItemClickLog log;
  TqzBarCombo combo(form);
  combo.GetItems()->Add("Apple");
  combo.GetItems()->Add("Apricot");
  combo.GetItems()->Add("Banana");
  struct Case {
    const char* text;
    Integer index;
  };
  // Case is ignored and the first match wins, so "ap" finds Apple at 0 while "apr" passes it and
  // finds Apricot. "APPLES" is one letter longer than the entry and still finds Apple. No match
  // gives -1.
  const Case kCases[] = {{"apr", 1}, {"ap", 0}, {"b", 2}, {"c", -1}, {"APPLES", 0}};
  for (const Case& c : kCases) EXPECT_EQ(combo.FindItemByPrefix(c.text), c.index) << c.text;
  combo.SetOnChange(MakeEvent<&TItemClickLog::Changed>(&log));
  combo.SetItemIndex(1);
  EXPECT_EQ(combo.GetText(), "Apricot");
  // There are three entries, so 5 is out of range. It is treated as no selection, which empties
  // the text along with the index.
  combo.SetItemIndex(5);
  EXPECT_EQ(combo.GetItemIndex(), -1);
  EXPECT_EQ(combo.GetText(), "");
  // The same text again still tells of the change.
  combo.SetText("Banana");
  EXPECT_EQ(combo.GetItemIndex(), 2);
  log.events.clear();
  // Now two entries read "Banana". Picking the first leaves the text as it was, yet it is a new
  // choice and raises one event; the insertion itself raises none.
  combo.GetItems()->Insert(0, "Banana");
  combo.SetItemIndex(0);
  EXPECT_EQ(log.events, std::vector<String>{"change"});
  combo.GetItems()->Clear();
  EXPECT_EQ(combo.GetItemIndex(), -1);
  // Keys: the list keys without shift only; a plain combo keeps Tab, Enter and Esc.
  EXPECT_TRUE(combo.KeyGoesToDropDown(VK_DOWN, {}));
  EXPECT_FALSE(combo.KeyGoesToDropDown(VK_DOWN, {ssShift}));
  EXPECT_FALSE(combo.KeyGoesToDropDown('A', {}));
  TCustomqzBarCombo plain(form);
  EXPECT_FALSE(plain.KeyGoesToDropDown(VK_TAB, {}));
  EXPECT_TRUE(plain.KeyGoesToDropDown('A', {}));
  // The program's event has the last word on a plain combo; the list combo never asks it.
  log.events.clear();
  plain.SetOnCheckKeyForDropDownWindow(MakeEvent<&TItemClickLog::CheckKey>(&log));
  // Each answer is the opposite of what the same combo gave above without a handler: Tab now goes
  // to the drop-down and 'A' does not.
  EXPECT_TRUE(plain.KeyGoesToDropDown(VK_TAB, {}));
  EXPECT_FALSE(plain.KeyGoesToDropDown('A', {}));
  // The handler would accept Tab, so the false result and the count of two checks, both from the
  // plain combo, show that it was not called.
  combo.SetOnCheckKeyForDropDownWindow(MakeEvent<&TItemClickLog::CheckKey>(&log));
  EXPECT_FALSE(combo.KeyGoesToDropDown(VK_TAB, {}));
  EXPECT_EQ(log.events, (std::vector<String>{"check", "check"}));
}

// Without an active link the combo's own list opens at the point, kept on the work area of the
// point's monitor by the list window's own size, and above the point where there is more room.
TEST_F(BarItems, DropDownPlacementTakesTheListWindowsSize) {
  TqzBarCombo combo(form);
  HWND list = combo.GetDropDownHandle();
  ASSERT_NE(list, nullptr);
  // The window is resized behind the combo's back, so the placement has to read the real window
  // size and cannot use one it worked out itself.
  SetWindowPos(list, nullptr, 0, 0, 300, 200, SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
  TRect work;
  WorkAreaAtPoint(TPoint(0, 0), work);
  // Only 10 pixels remain to the right for a list 300 wide, so x moves back to the right edge less
  // 300. There is room below, so y stays.
  Integer x = work.Right - 10, y = work.Top + 10;
  combo.PlaceDropDown(x, y);
  EXPECT_EQ(TPoint(x, y), TPoint(work.Right - 300, work.Top + 10));
  x = work.Left - 50;
  // Ten pixels are left below, too few for a height of 200, so the list goes above the point:
  // bottom - 10 - 200 = bottom - 210. The x left of the work area is moved to its left edge.
  y = work.Bottom - 10;
  combo.PlaceDropDown(x, y);
  EXPECT_EQ(TPoint(x, y), TPoint(work.Left, work.Bottom - 210));
}

TEST(BarComboPlacement, DropDownStaysInsideTheWorkArea) {
  const TRect work(0, 0, 1000, 800);
  struct Case {
    TPoint at;
    bool inMenu;
    TPoint expected;
  };
  // Item 100 x 20, drop-down 300 x 200.
  const Case kCases[] = {{{100, 100}, false, {100, 100}}, {{900, 100}, false, {700, 100}},
                         {{100, 700}, false, {100, 480}}, {{900, 100}, true, {500, 100}},
                         {{300, 700}, true, {300, 600}},  {{-50, -20}, false, {0, 0}}};
  // Outside a menu, 900 + 300 passes 1000, so x becomes 700; at y 700 the list goes above the
  // item, 700 - 20 - 200 = 480. In a menu it opens on the item's other side, 900 - 100 - 300 =
  // 500, and is only pushed up to fit, 800 - 200 = 600. Negative points move to the corner.
  for (const Case& c : kCases) {
    Integer x = c.at.X, y = c.at.Y;
    TCustomqzBarCombo::PlaceDropDownIn(work, TSize{100, 20}, TSize{300, 200}, c.inMenu, x, y);
    EXPECT_EQ(TPoint(x, y), c.expected) << c.at.X << "," << c.at.Y << " menu " << c.inMenu;
  }
}

TEST_F(BarItems, ListItemExpandsNumberedButtons) {
  auto* list = new TqzBarListItem(form);
  TqzBarSubItem menu(form);
  TqzBarItemLinks* target = menu.GetItemLinks();
  // The list's own link stands at 0 and marks the place; the generated links go in behind it, from
  // index 1.
  TqzBarItemLink* own = target->AddLinkForItem(list);
  for (const char* entry : {"a", "-", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}) list->GetItems()->Add(entry);
  // Twelve entries make eleven buttons, since "-" becomes no button but starts a group at the next
  // one. With the list's own link that is twelve links. Accelerators run from 1 to 9 and go on
  // with letters, so the tenth button, "j", gets A.
  list->ExpandLinksInto(target, 1, own, true);
  ASSERT_EQ(target->GetCount(), 12);
  EXPECT_EQ(target->GetLink(1)->GetCaption(), "&1 a");
  EXPECT_EQ(target->GetLink(2)->GetCaption(), "&2 b");
  EXPECT_TRUE(target->GetLink(2)->GetBeginGroup());
  EXPECT_FALSE(target->GetLink(3)->GetBeginGroup());
  EXPECT_EQ(target->GetLink(10)->GetCaption(), "&A j");
  EXPECT_EQ(target->GetLink(2)->GetSourceLink(), own);
  // A click through a generated button sets ItemIndex to the entry's place, "-" counted.
  TItemClickLog log;
  log.list = list;
  list->SetOnClick(MakeEvent<&TItemClickLog::Clicked>(&log));
  // "b" is the second button but stands at index 2 among the entries "a", "-", "b". The index is
  // already set when the handler runs; the data index leaves out "-" and is 1.
  target->GetLink(2)->GetItem()->Click();
  EXPECT_EQ(log.listIndexSeen, 2);
  EXPECT_EQ(list->GetDataIndex(), 1);
  // The click rewrote the list: the collapse still takes out exactly what was expanded.
  list->GetItems()->Delete(0);
  list->CollapseLinksFrom(target, 1);
  ASSERT_EQ(target->GetCount(), 1);
  EXPECT_EQ(target->GetLink(0), own);
  // The next expansion makes its buttons anew for the changed entries.
  list->ExpandLinksInto(target, 1, own, false);
  EXPECT_EQ(list->GeneratedCount(), 10);
  EXPECT_EQ(target->GetCount(), 11);
  EXPECT_EQ(target->GetLink(1)->GetCaption(), "&1 b");
}

TEST_F(BarItems, ListItemDataIndex) {
  TqzBarListItem list(form);
  for (const char* entry : {"a", "-", "b"}) list.GetItems()->Add(entry);
  struct Case {
    Integer itemIndex;
    Integer dataIndex;
  };
  // The data index counts entries other than "-". Index 2 is "b", the second of them, so 1. The
  // "-" itself answers with the entry before it, 0. Below zero or past the end there is no data
  // entry, so -1.
  const Case kCases[] = {{2, 1}, {0, 0}, {1, 0}, {-1, -1}, {3, -1}};
  for (const Case& c : kCases) {
    list.SetItemIndex(c.itemIndex);
    EXPECT_EQ(list.GetDataIndex(), c.dataIndex) << c.itemIndex;
  }
  // The reverse walk passes "a", skips "-" and stops at "b", index 2.
  list.SetDataIndex(1);
  EXPECT_EQ(list.GetItemIndex(), 2);
  // Too large a data index ends just past the last entry, at 3, which reads back as data index -1.
  // In an empty list the result is -1 instead.
  list.SetDataIndex(7);
  EXPECT_EQ(list.GetItemIndex(), 3);
  list.GetItems()->Clear();
  list.SetDataIndex(0);
  EXPECT_EQ(list.GetItemIndex(), -1);
}

TEST_F(BarItems, ContainerExpandsCopiesOfItsLinks) {
  auto* container = new TqzBarContainerItem(form);
  EXPECT_FALSE(container->CanProvideData());
  container->GetItemLinks()->AddLink();
  EXPECT_TRUE(container->CanProvideData()) << "links without items still count as data";
  container->GetItemLinks()->Clear();
  auto* a = new TqzBarButton(form);
  a->SetCaption("A");
  auto* b = new TqzBarButton(form);
  b->SetCaption("B");
  container->GetItemLinks()->AddLinkForItem(a);
  // The caption belongs to this link and not to the button, so the expansion has to copy the
  // link's own settings for "Bee" to appear in the target.
  container->GetItemLinks()->AddLinkForItem(b)->SetUserCaption("Bee");
  TqzBarSubItem menu(form);
  TqzBarItemLinks* target = menu.GetItemLinks();
  auto* before = new TqzBarButton(form);
  target->AddLinkForItem(before);
  TqzBarItemLink* own = target->AddLinkForItem(container);
  // Index 2 is right behind the container's own link; the unrelated link at 0 must come through
  // both expansion and collapse.
  container->ExpandLinksInto(target, 2, own, true);
  ASSERT_EQ(target->GetCount(), 4);
  EXPECT_EQ(target->GetLink(2)->GetItem(), a);
  EXPECT_TRUE(target->GetLink(2)->GetBeginGroup());
  EXPECT_EQ(target->GetLink(3)->GetCaption(), "Bee");
  // Links the user adds meanwhile survive the collapse; the container's own links are untouched.
  container->GetItemLinks()->AddLinkForItem(new TqzBarButton(form));
  container->CollapseLinksFrom(target, 2);
  EXPECT_EQ(target->GetCount(), 2);
  EXPECT_EQ(container->GetItemLinks()->GetCount(), 3);
}

TEST_F(BarItems, ItemOptionsComeFromTheCollectionUnlessSet) {
  TqzBarSubItem menu(form);
  TqzBarItemOptions* options = menu.GetItemOptions();
  EXPECT_TRUE(options->GetShowShortCuts());
  EXPECT_FALSE(options->GetShowDescriptions());
  EXPECT_TRUE(menu.GetItemLinks()->GetEffectiveShowShortCuts());
  // Setting a value also marks it as assigned, and from then on it hides the inherited one.
  options->SetShowShortCuts(false);
  options->SetSize(misLarge);
  EXPECT_FALSE(menu.GetItemLinks()->GetEffectiveShowShortCuts());
  EXPECT_EQ(menu.GetItemLinks()->GetEffectiveItemSize(), misLarge);
  EXPECT_TRUE(options->IsShowShortCutsStored());
  // Emptying the set makes them inherited again, keeping the values.
  options->SetAssignedValues(TqzBarItemOptionValues());
  EXPECT_TRUE(options->GetShowShortCuts());
  // Marking the value as assigned again brings back the false set earlier, because clearing the
  // set did not reset it.
  options->SetAssignedValues(TqzBarItemOptionValues{ioShowShortCuts});
  EXPECT_FALSE(options->GetShowShortCuts());
  // The set is published but never written: reading the values sets it.
  const TPropInfo* assigned = GetPropInfo(options, "AssignedValues");
  ASSERT_NE(assigned, nullptr);
  EXPECT_FALSE(IsStoredProp(options, assigned));
}

TEST_F(BarItems, StyleSlotsTellLayoutFromAppearance) {
  auto* style = new TkvStyle(form);
  std::vector<Integer> kinds;
  TqzBarEdit edit(form);
  // The callback hears 0 for a change of appearance only and 1 for one that affects layout. It
  // captures kinds by reference, so kinds is declared first and outlives the data object.
  TqzBarItemStylesData data(&edit, 2, [&](Integer AKind) { kinds.push_back(AKind); });
  data.SetStyle(0, style);
  data.SetStyle(1, style);
  EXPECT_TRUE(kinds.empty()) << "a style with nothing assigned changes nothing";
  // The same style sits in both slots, yet a colour change is told once and not once per slot.
  style->SetColor(clRed);
  EXPECT_EQ(kinds, std::vector<Integer>{0});
  kinds.clear();
  style->GetFont()->SetHeight(-20);
  EXPECT_EQ(kinds, std::vector<Integer>{1});
  kinds.clear();
  // Locked, a layout change wins over appearance changes.
  data.BeginChange();
  // Three changes under the lock end in a single call. The font height in the middle decides its
  // kind, 1, although a colour change comes after it.
  style->SetColor(clBlue);
  style->GetFont()->SetHeight(-22);
  style->SetTextColor(clGreen);
  data.EndChange();
  EXPECT_EQ(kinds, std::vector<Integer>{1});
  kinds.clear();
  // Both slots have to let go of a freed style, or they would keep pointers to a dead object.
  delete style;
  EXPECT_EQ(data.GetStyle(0), nullptr);
  EXPECT_EQ(data.GetStyle(1), nullptr);
  // The edit reads the edit area's values from slot 1.
  auto* editStyle = new TkvStyle(form);
  editStyle->SetTextColor(clNavy);
  edit.SetStyleEdit(editStyle);
  EXPECT_EQ(edit.GetEditStyleValues().TextColor, clNavy);
  // Slot 0 holds the edit's general style and was not given one, so the edit area's colour must
  // not show up here.
  EXPECT_EQ(edit.GetStyleValues().TextColor, clDefault);
}

TEST(BarItemRegistry, TheUnitRegistersItsItemKinds) {
  TqzBarItemList* registry = ItemClassListInstance();
  // The bar unit's kinds come first; the extra kinds' unit adds its own after them.
  EXPECT_GE(registry->ListedItemClassCount(), 8);
  EXPECT_EQ(registry->ListedItemClassAt(0), TqzBarButton::ClassInfo());
  EXPECT_EQ(registry->ListedItemClassAt(7), TqzBarSeparator::ClassInfo());
  for (const char* name : {"TqzBarButton", "TqzBarSubItem", "TqzBarCombo", "TqzBarExtraPaneListItem", "TqzBarLabel"})
    EXPECT_NE(GetClass(name), nullptr) << name;
}


// Manager order groups items by category. Starting from a, b, c, moving c to category 1 keeps the
// order; moving a there puts it behind c and gives b, c, a. Setting c to its own category again
// moves it behind a, so b, a, c: the assignment is not without effect even when the value stays
// the same.
TEST_F(BarItems, CategoryMovesTheItemBehindItsCategory) {
  manager->GetCategories()->Add("File");
  auto* a = manager->AddItem(TqzBarButton::ClassInfo());
  auto* b = manager->AddItem(TqzBarButton::ClassInfo());
  auto* c = manager->AddItem(TqzBarButton::ClassInfo());
  EXPECT_EQ(a->GetCategory(), 0);
  EXPECT_EQ(a->GetOwner(), manager);
  c->SetCategory(1);
  a->SetCategory(1);
  // Behind the last item of category 1.
  EXPECT_EQ(manager->IndexOfItem(a), 2);
  EXPECT_EQ(manager->IndexOfItem(c), 1);
  // The category it is in already: behind that category's last item.
  b->SetCategory(0);
  EXPECT_EQ(manager->IndexOfItem(b), 0);
  c->SetCategory(1);
  EXPECT_EQ(manager->IndexOfItem(c), 2);
  // There are two categories, 0 and 1, so 2 is the first index too many. Invalid values are
  // ignored and the item keeps its category.
  for (Integer invalid : {-1, 2, 7}) {
    b->SetCategory(invalid);
    EXPECT_EQ(b->GetCategory(), 0) << invalid;
  }
}

TEST_F(BarItems, LinksForNewItemsOfAClass) {
  TqzBarSubItem menu(form);
  // Given a class, the call creates an item of it and links that; the new item lands in the first
  // category.
  TqzBarItemLink* link = menu.GetItemLinks()->AddLinkForItemName(TqzBarButton::ClassInfo());
  ASSERT_NE(link->GetItem(), nullptr);
  EXPECT_EQ(link->GetItem()->GetCategory(), 0);
  // A refused item goes again; the link stays without item.
  Integer items = manager->GetItemCount();
  TqzBarItemLinks* toolbar = manager->GetBars()->AddBar()->GetItemLinks();
  EXPECT_THROW(toolbar->AddLinkForItemName(TqzBarSeparator::ClassInfo()), Exception);
  EXPECT_EQ(manager->GetItemCount(), items);
  ASSERT_EQ(toolbar->GetCount(), 1);
  EXPECT_EQ(toolbar->GetLink(0)->GetItem(), nullptr);
}


TEST_F(BarItems, DetachingBarIsOneOfTheManagersBars) {
  TqzBar* bar = manager->GetBars()->AddBar();
  manager->GetBars()->AddBar();
  TqzBarSubItem sub(form);
  // Two bars exist, so 2 is already out of range. Bad indexes read back as -1 and raise no error.
  for (Integer value : {-5, 2, 9}) {
    sub.SetDetachingBar(value);
    EXPECT_EQ(sub.GetDetachingBar(), -1) << value;
  }
  sub.SetDetachingBar(1);
  EXPECT_EQ(sub.GetDetachingBar(), 1);
  sub.SetDetachingBar(0);
  EXPECT_EQ(sub.GetDetachingBarObject(), bar);
  // The notice alone makes the item drop the bar, which still exists at this point. That is why
  // the bar is set again before the deletion is tested.
  sub.BarNotification(1, bar);
  EXPECT_EQ(sub.GetDetachingBar(), -1);
  sub.SetDetachingBar(0);
  delete bar;
  EXPECT_EQ(sub.GetDetachingBarObject(), nullptr);
}


TEST_F(BarItems, CustomizingShowsWhatWaitsForData) {
  TqzBarSubItem menu(form);
  TqzBarItemLinks* links = menu.GetItemLinks();
  auto* list = new TqzBarListItem(form);
  auto* later = new TqzBarButton(form);
  later->SetVisible(ivInCustomizing);
  // Made through the manager, so it has a category. The button called internal is constructed
  // directly, and that is the difference the two enabled checks below rest on.
  auto* disabled = manager->AddItem(TqzBarButton::ClassInfo());
  disabled->SetEnabled(false);
  TqzBarButton internal(form);
  internal.SetEnabled(false);
  for (TqzBarItem* item : std::initializer_list<TqzBarItem*>{list, later, disabled}) links->AddLinkForItem(item);
  links->AddLinkForItem(new TqzBarSeparator(form));
  // Only the disabled button counts: the list has no entries, the other button waits for
  // customizing, and a separator with nothing behind it is left out.
  EXPECT_EQ(links->GetVisibleLinkCount(), 1);
  manager->SetIsCustomizing(true);
  // The visible links are kept in lists, so these are rebuilt for the new state before they are
  // counted.
  links->RebuildLinkLists();
  // Everything shows, the trailing separator too; commands of a category can be looked at.
  EXPECT_EQ(links->GetVisibleLinkCount(), 4);
  EXPECT_TRUE(disabled->GetEnabled());
  EXPECT_FALSE(internal.GetEnabled());
  // The button reads as enabled only while customizing; its own disabled state was kept and
  // returns here.
  manager->SetIsCustomizing(false);
  EXPECT_FALSE(disabled->GetEnabled());
}


TEST_F(BarItems, OnAToolbarOnlyCaptionsAnswerAccelerators) {
  TqzBarItemLinks* toolbar = manager->GetBars()->AddBar()->GetItemLinks();
  TqzBarSubItem menu(form);
  auto* button = new TqzBarButton(form);
  button->SetCaption("&Open");
  auto* edit = new TqzBarEdit(form);
  edit->SetCaption("&Find");
  TqzBarItemLink* onBar = toolbar->AddLinkForItem(button);
  TqzBarItemLink* editOnBar = toolbar->AddLinkForItem(edit);
  TqzBarItemLink* inMenu = menu.GetItemLinks()->AddLinkForItem(button);
  EXPECT_FALSE(toolbar->IsMenuLinks());
  EXPECT_TRUE(menu.GetItemLinks()->IsMenuLinks());
  EXPECT_TRUE(button->AccelUsableFor(inMenu));
  EXPECT_FALSE(button->AccelUsableFor(onBar));
  // The style is set on the toolbar's link only. Whether an accelerator works depends on the
  // place, since the same button may show its caption in one and not in another.
  onBar->SetUserPaintStyle(psCaptionGlyph);
  EXPECT_TRUE(button->AccelUsableFor(onBar));
  EXPECT_FALSE(edit->AccelUsableFor(editOnBar));
  edit->SetShowCaption(true);
  EXPECT_TRUE(edit->AccelUsableFor(editOnBar));
  // A toolbar that is not on screen answers no accelerator.
  EXPECT_EQ(toolbar->FindLinkByAccelKey('O', {}, nullptr), nullptr);
}


TEST_F(BarItems, AToolbarFitsTheLinksItsWindowLaidOut) {
  TqzBarItemLinks* toolbar = manager->GetBars()->AddBar()->GetItemLinks();
  for (Integer i = 0; i < 3; ++i) toolbar->AddLinkForItem(new TqzBarButton(form));
  EXPECT_EQ(toolbar->GetFittingLinkCount(), 0);
  toolbar->GetLink(0)->SetItemRect(TRect(0, 0, 23, 22));
  // The second link is left without a rectangle on purpose, to make a gap before a link that has
  // one.
  toolbar->GetLink(2)->SetItemRect(TRect(46, 0, 69, 22));
  // Counting stops at the first link without a place.
  EXPECT_EQ(toolbar->GetFittingLinkCount(), 1);
  // The third link has a place but lies behind the gap, so it does not fit and the walk finds
  // nothing after the first.
  EXPECT_EQ(toolbar->NextSelectableLink(toolbar->GetLink(0), true), nullptr);
  toolbar->ClearItemRects();
  EXPECT_EQ(toolbar->GetFittingLinkCount(), 0);
  // On screen, a link its window cuts off ends the count as well.
  form->SetBounds(40, 30, 420, 300);
  form->Show();
  TqzBar* bar = NewCommandBar("Tools", 3);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TqzBarItemLinks* shown = bar->GetItemLinks();
  ASSERT_EQ(shown->GetFittingLinkCount(), 3);
  TRect client = bar->GetBarControl()->GetClientRect();
  TRect second = shown->GetLink(1)->GetItemRect();
  // Five pixels past the client edge is enough to count as cut off. The third link still lies
  // behind it, so the count falls from three to one.
  shown->GetLink(1)->SetItemRect(TRect(second.Left, second.Top, client.Right + 5, second.Bottom));
  EXPECT_EQ(shown->GetFittingLinkCount(), 1);
}

TEST_F(BarItems, ToolbarLinksOnScreenFollowTheirControls) {
  form->SetBounds(40, 30, 420, 300);
  form->Show();
  TqzBar* bar = manager->GetBars()->AddBar();
  TqzBarItemLinks* links = bar->GetItemLinks();
  auto* go = new TqzBarButton(form);
  go->SetCaption("&Go");
  auto* label = new TqzBarLabel(form);
  label->SetCaption("Label");
  auto* stop = new TqzBarButton(form);
  stop->SetCaption("Stop");
  TqzBarItemLink* goLink = links->AddLinkForItem(go);
  TqzBarItemLink* labelLink = links->AddLinkForItem(label);
  TqzBarItemLink* stopLink = links->AddLinkForItem(stop);
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  ASSERT_NE(labelLink->GetControl(), nullptr);
  // A button without a picture shows its caption, and so answers its accelerator.
  EXPECT_TRUE(go->AccelUsableFor(goLink));
  EXPECT_EQ(links->FindLinkByAccelKey('G', {}, nullptr), goLink);
  // A label cannot be selected: the walk passes over it.
  EXPECT_EQ(links->NextSelectableLink(goLink, false), stopLink);
  EXPECT_EQ(links->PrevSelectableLink(stopLink, false), goLink);
  // A place given another item shows it.
  auto* other = new TqzBarButton(form);
  // The link object stays and only its item changes, so the control has to be found again through
  // the link and not kept from before.
  stopLink->SetItem(other);
  Pump();
  ASSERT_NE(stopLink->GetControl(), nullptr);
  EXPECT_EQ(stopLink->GetControl()->GetItem(), other);
  // The item's style: a new font makes the controls anew, a new colour only repaints them.
  auto* style = new TkvStyle(form);
  go->SetStyle(style);
  // A weak reference, because the control is expected to be destroyed below; a plain pointer could
  // not tell that it is gone.
  TWeakRef<TqzBarItemControl> before(goLink->GetControl());
  style->SetColor(clRed);
  EXPECT_EQ(goLink->GetControl(), before.Get());
  style->GetFont()->SetHeight(-20);
  // The new control is looked for only after the messages have run, and the old one must be gone
  // by then.
  Pump();
  EXPECT_FALSE(before);
  EXPECT_NE(goLink->GetControl(), nullptr);
}

TEST_F(BarItems, ActionLinkTestsCompareTheItemsCurrentValues) {
  auto* action = new TAction(form);
  TItemClickLog log;
  action->SetOnExecute(MakeEvent<&TItemClickLog::Executed>(&log));
  action->SetVisible(false);
  action->SetHelpContext(7);
  TqzBarButton item(form);
  item.SetAction(action);
  TqzBarItemActionLink* link = item.GetActionLink();
  // Linked means that the item's value still equals what the action gives: an invisible action
  // corresponds to ivNever. Setting ivInCustomizing below breaks that match, and the value must
  // then be stored.
  EXPECT_TRUE(link->IsVisibleLinked());
  EXPECT_EQ(item.GetVisible(), ivNever);
  EXPECT_TRUE(link->IsHelpContextLinked());
  EXPECT_FALSE(item.IsHelpContextStored());
  action->SetHelpContext(9);
  EXPECT_EQ(item.GetHelpContext(), 9) << "the item follows the action's help context";
  item.SetVisible(ivInCustomizing);
  EXPECT_FALSE(link->IsVisibleLinked());
  EXPECT_TRUE(item.IsVisibleStored());
  // Only the handler's code counts: the same method of another object is still the action's.
  TItemClickLog other;
  item.SetOnClick(MakeEvent<&TItemClickLog::Executed>(&other));
  EXPECT_TRUE(link->IsOnExecuteLinked());
  item.SetOnClick(MakeEvent<&TItemClickLog::Clicked>(&log));
  EXPECT_FALSE(link->IsOnExecuteLinked());
  // A checked action presses a checked button.
  EXPECT_FALSE(link->IsCheckedLinked() && item.GetDown());
  item.SetButtonStyle(bsChecked);
  // Only now can the checked state reach the button, since a button of the default style cannot go
  // down. Being supplied by the action, the down state is not stored.
  action->SetChecked(true);
  EXPECT_TRUE(item.GetDown());
  EXPECT_FALSE(item.IsDownStored());
  // The link needs a bar item as its client; an action in that place is refused by the
  // constructor.
  EXPECT_THROW(TqzBarItemActionLink{action}, EInvalidCast);
}

TEST_F(BarItems, ExtraPaneListIsHeadedByItsCaption) {
  auto* pane = new TqzBarExtraPaneListItem(form);
  pane->SetCaption("Recent Documents");
  // The pane's list holds these objects only as pointers, so they have to stay alive while it is
  // expanded.
  TqzBarExtraPaneItem first(nullptr), second(nullptr);
  // Without a display text the caption comes from the file name alone, with folder and extension
  // removed, and the full path goes into the hint. The second item's display text is used instead
  // of its entry "b".
  first.SetText("/home/user/clips/holiday.avi");
  second.SetDisplayText("Second");
  second.SetImageIndex(3);
  pane->GetItems()->AddObject("/home/user/clips/holiday.avi", &first);
  pane->GetItems()->AddObject("b", &second);
  TqzBarSubItem menu(form);
  TqzBarItemLinks* target = menu.GetItemLinks();
  TqzBarItemLink* own = target->AddLinkForItem(pane);
  // The second round runs on the same pane after a collapse and must give the same links in the
  // same order. Four links are the pane's own, the heading and two entries; the numbering starts
  // behind the heading.
  for (bool firstTime : {true, false}) {
    pane->ExpandLinksInto(target, 1, own, firstTime);
    ASSERT_EQ(target->GetCount(), 4);
    EXPECT_EQ(target->GetLink(1)->GetCaption(), "Recent Documents");
    EXPECT_EQ(target->GetLink(2)->GetCaption(), "&1 holiday");
    EXPECT_EQ(target->GetLink(2)->GetItem()->GetHint(), "/home/user/clips/holiday.avi");
    EXPECT_EQ(target->GetLink(3)->GetCaption(), "&2 Second");
    EXPECT_EQ(target->GetLink(3)->GetItem()->GetImageIndex(), 3);
    EXPECT_EQ(target->GetLink(2)->GetItem()->GetPaintStyle(), psCaptionGlyph);
    pane->CollapseLinksFrom(target, 1);
    ASSERT_EQ(target->GetCount(), 1);
  }
  // One heading however often the pane opens.
  EXPECT_EQ(pane->GeneratedCount(), 3);
  pane->GetItems()->Clear();
  EXPECT_TRUE(pane->CanProvideData()) << "its caption is data enough";
}

// The pixels of a 24-bit bitmap.
std::vector<TColor> PixelsOf(TBitmap& ABitmap) {
  std::vector<TColor> all;
  for (Integer y = 0; y < ABitmap.GetHeight(); ++y)
    for (Integer x = 0; x < ABitmap.GetWidth(); ++x) all.push_back(ABitmap.GetCanvas()->GetPixel(x, y));
  return all;
}

TEST_F(BarItems, CommandEntriesDrawAsTheirKindsRowOfTheCustomizingForm) {
  auto* button = new TqzBarButton(form);
  button->SetCaption("&Open");
  auto* edit = new TqzBarEdit(form);
  edit->SetCaption("Find");
  auto* combo = new TqzBarCombo(form);
  combo->SetCaption("Size");
  const TRect row(0, 0, 120, 20);
  // The casts give the list one element type; the three pointers have different classes and it
  // could not be deduced otherwise.
  for (TqzBarItem* item : {static_cast<TqzBarItem*>(button), static_cast<TqzBarItem*>(edit),
                           static_cast<TqzBarItem*>(combo)}) {
    SCOPED_TRACE(item->GetCaption());
    TBitmap viaItem, viaForm;
    // Both bitmaps get the same size and depth, so a difference in the pixels can come only from
    // the drawing.
    for (TBitmap* bitmap : {&viaItem, &viaForm}) {
      bitmap->SetSize(row.Width(), row.Height());
      bitmap->SetPixelFormat(pf24bit);
    }
    item->DrawCommandEntry(viaItem.GetCanvas(), row, true);
    // A button is a button row of its caption without accelerator marks; an edit is an edit row,
    // with the drop button for a combo.
    TqzBarCustomizingFormPainter* painter = CustomizingFormPainterFor(manager);
    if (item == button)
      painter->DrawButtonRow(viaForm.GetCanvas(), row, true, "Open", item);
    else
      painter->DrawEditRow(viaForm.GetCanvas(), row, true, item == combo, item);
    EXPECT_EQ(PixelsOf(viaItem), PixelsOf(viaForm));
  }
}

}  // namespace
