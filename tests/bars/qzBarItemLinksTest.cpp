/*
 * Exercises the link collection of a menu without opening the menu on screen: which links are
 * shown, where groups start, how the recent list shortens a menu, how keys and selection find a
 * link, and how links are merged, copied, streamed and freed. The fixture keeps one sub-item and
 * its links; Item makes items owned by the form, Add places them and Shown lists the captions of
 * the visible links in menu order. A link refers to an item that other menus may share, so several
 * tests check both sides of that relation after a change.
 */
#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarPopupMenu.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace {

// A menu (a sub-item's links) on a manager of a form.
class BarItemLinks : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    menu = new TqzBarSubItem(form);
    // The collection belongs to the sub-item, so this pointer is good only as long as the menu
    // lives.
    links = menu->GetItemLinks();
  }
  // The form owns the new item, so tests do not free it; one that deletes an item early relies on
  // the component leaving its owner's list.
  template <class T = TqzBarButton>
  T* Item(const char* ACaption) {
    auto* item = new T(form);
    item->SetCaption(ACaption);
    return item;
  }
  TqzBarItemLink* Add(TqzBarItem* AItem) { return links->AddLinkForItem(AItem); }
  std::vector<String> Shown() {
    std::vector<String> result;
    for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i) result.push_back(links->GetVisibleLink(i)->GetCaption());
    return result;
  }

  TqzBarSubItem* menu = nullptr;
  TqzBarItemLinks* links = nullptr;
};

// Of neighbouring separators the last one is shown: S1 gives way to S2, and S3 drops out because
// nothing follows it. Once A has moved to the end the order is S1, S2, B, S3, A, so S3 has a
// follower and appears.
TEST_F(BarItemLinks, SeparatorsAtTheEndOrInARowAreNotShown) {
  Add(Item("A"));
  Add(Item<TqzBarSeparator>("S1"));
  Add(Item<TqzBarSeparator>("S2"));
  Add(Item("B"));
  Add(Item<TqzBarSeparator>("S3"));
  EXPECT_EQ(Shown(), (std::vector<String>{"A", "S2", "B"}));
  EXPECT_EQ(links->GetFullMenuLinkCount(), 3);
  // Moves out of range change nothing.
  links->MoveLink(0, 5);
  links->MoveLink(-1, 2);
  EXPECT_EQ(Shown(), (std::vector<String>{"A", "S2", "B"}));
  // A leading separator stays.
  links->MoveLink(0, 4);
  EXPECT_EQ(Shown(), (std::vector<String>{"S2", "B", "S3", "A"}));
}

TEST_F(BarItemLinks, HiddenLinksAndItemsLeaveTheVisibleLists) {
  TqzBarItemLink* a = Add(Item("A"));
  TqzBarItemLink* b = Add(Item("B"));
  TqzBarItemLink* c = Add(Item("C"));
  b->SetVisible(false);
  c->GetItem()->SetVisible(ivInCustomizing);
  EXPECT_EQ(Shown(), std::vector<String>{"A"});
  // One more than the shown list: this count does not require that both the link and its item are
  // visible.
  EXPECT_EQ(links->GetItemVisibleLinkCount(), 2);
  EXPECT_TRUE(a->IsShown());
  EXPECT_FALSE(b->IsShown());
  EXPECT_EQ(c->GetVisibleIndex(), -1);
  // A link whose item name is unknown stays in the collection and is never shown.
  TqzBarItemLink* orphan = links->AddLink();
  // Sets the name as loading would and then resolves it by hand, which takes the path of a form
  // that refers to an item it does not have.
  orphan->SetLoadedItemName("NoSuchItem");
  orphan->ResolveLoadedItemName();
  EXPECT_EQ(orphan->GetItem(), nullptr);
  EXPECT_EQ(links->GetCount(), 4);
  EXPECT_EQ(Shown(), std::vector<String>{"A"});
}

// The group start of a hidden link is lent to the next shown one and is worked out on reading: B
// reports a group while H is hidden and stops as soon as H is back, though B's own flag was not
// touched.
TEST_F(BarItemLinks, GroupStartPassesThroughHiddenLinks) {
  TqzBarItemLink* a = Add(Item("A"));
  TqzBarItemLink* hidden = Add(Item("H"));
  TqzBarItemLink* b = Add(Item("B"));
  hidden->SetBeginGroup(true);
  hidden->SetVisible(false);
  EXPECT_TRUE(b->GetBeginGroup());
  EXPECT_TRUE(hidden->GetBeginGroup()) << "a link not shown keeps its own flag";
  // The first shown link never starts a group.
  a->SetBeginGroup(true);
  EXPECT_FALSE(a->GetBeginGroup());
  hidden->SetVisible(true);
  EXPECT_FALSE(b->GetBeginGroup());
  EXPECT_TRUE(hidden->GetBeginGroup());
}

TEST_F(BarItemLinks, PassGroupStartOnKeepsTheGroupWhenALinkLeaves) {
  TqzBarItemLink* a = Add(Item("A"));
  TqzBarItemLink* b = Add(Item("B"));
  TqzBarItemLink* c = Add(Item("C"));
  TqzBarItemLink* d = Add(Item("D"));
  b->SetBeginGroup(true);
  b->PassGroupStartOn();
  EXPECT_TRUE(c->GetBeginGroup());
  // Leaving the first place, the follower becomes first: its group start goes.
  a->PassGroupStartOn();
  // A is still in the menu here, so B is the second shown link and would report its flag if it
  // were set; the call itself has cleared it.
  EXPECT_FALSE(b->GetBeginGroup());
  d->SetBeginGroup(true);
  d->PassGroupStartOn();
  EXPECT_TRUE(d->GetBeginGroup()) << "the last link has no follower";
}

// The result is the number of places up to the last link, in recent order, that reaches the cut;
// -1 means that no link is cut off. In the first case the 3 in last place reaches the cut of 1 and
// so keeps the 0 before it. With 20, 20, 3, 0 the third place is the last to reach it, which gives
// 3. Equal counts put the cut at 20, and all three links reach it.
TEST_F(BarItemLinks, RecentCutFollowsTheUseCounts) {
  struct Case {
    std::vector<Integer> counts;  // in recent order
    Integer expected;
  };
  // 95 percent: 20, 20, 0, 3 gives Min 0, Max 20 and the cut 0 + MulDiv(20, 5, 100) = 1.
  const Case kCases[] = {{{20, 20, 0, 3}, -1}, {{20, 20, 3, 0}, 3}, {{20, 0, 0, 0}, 1}, {{20, 20, 20}, -1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.counts));
    // Starts the case from an empty collection, so that counts and recent places of the case
    // before do not enter the calculation.
    links->Clear();
    for (Integer count : c.counts) Add(Item("X"))->SetUseCount(count);
    // Each new link came to the front: put them in the case's order.
    for (Integer i = 0; i < links->GetCount(); ++i) links->GetLink(i)->SetRecentIndex(i);
    EXPECT_EQ(links->CalcRecentLinkCount(), c.expected);
  }
}

TEST_F(BarItemLinks, RecentCutIsMadeOnTheRecentOrder) {
  TqzBarItemLink* a = Add(Item("A"));
  TqzBarItemLink* b = Add(Item("B"));
  TqzBarItemLink* c = Add(Item("C"));
  TqzBarItemLink* d = Add(Item("D"));
  a->SetUseCount(20);
  b->SetUseCount(20);
  c->SetUseCount(0);
  d->SetUseCount(3);
  // Recent order A, B, D, C: the cut (UseCount >= 1) keeps the first three, shown in menu order.
  for (TqzBarItemLink* link : {c, d, b, a}) link->SetRecentIndex(0);
  // Putting C, D, B and A at index 0 in turn leaves A, B, D, C. D, with 3 uses, is the last to
  // reach the cut of 1, hence 3.
  EXPECT_EQ(links->CalcRecentLinkCount(), 3);
  // The limit counts places in the recent list, yet the visible links keep their menu order;
  // lifting it brings C back between B and D.
  links->SetRecentLinkLimit(links->CalcRecentLinkCount());
  EXPECT_EQ(Shown(), (std::vector<String>{"A", "B", "D"}));
  links->RestoreRecentLinkLimit();
  EXPECT_EQ(Shown(), (std::vector<String>{"A", "B", "C", "D"}));
  // Only a hidden link stands in the short form's places: nothing qualifies.
  b->SetVisible(false);
  c->SetVisible(false);
  d->SetVisible(false);
  b->SetUseCount(0);
  b->SetRecentIndex(0);
  EXPECT_EQ(links->CalcRecentLinkCount(), 0);
  // The standard style has no short menus: the calculation reports no cut, and a limit set by hand
  // does not take hold either.
  manager->SetStyle(bmsStandard);
  EXPECT_EQ(links->CalcRecentLinkCount(), -1);
  links->SetRecentLinkLimit(1);
  EXPECT_EQ(links->GetRecentLinkLimit(), -1);
}

TEST_F(BarItemLinks, UseRegistersInTheRecentList) {
  TqzBarItemLink* a = Add(Item("A"));
  TqzBarItemLink* b = Add(Item("B"));
  Integer before = b->GetUseCount();
  b->RegisterUse(true);
  EXPECT_EQ(b->GetRecentIndex(), 0);
  EXPECT_EQ(b->GetUseCount(), before + 1);
  // Clearing the mark does more than reset the count: it also sends the link to the back of the
  // recent list, and setting it again brings the link to the front with the threshold as its
  // count.
  b->SetMostRecentlyUsed(false);
  EXPECT_EQ(b->GetUseCount(), 0);
  EXPECT_EQ(b->GetRecentIndex(), 1);
  b->SetMostRecentlyUsed(true);
  EXPECT_EQ(b->GetUseCount(), manager->GetRecentUseThreshold());
  EXPECT_EQ(b->GetRecentIndex(), 0);
  // A hidden link registers nothing.
  a->SetVisible(false);
  a->RegisterUse(true);
  EXPECT_EQ(a->GetRecentIndex(), 1);
  // Compacting must not drop a link for being hidden: A keeps its place behind B.
  links->CompactRecentList();
  EXPECT_EQ(links->GetRecentLink(1), a);
}

TEST_F(BarItemLinks, UserDefineResetsTheValuesItDrops) {
  TqzBarItemLink* link = Add(Item("Open"));
  // A user value the place shows already marks nothing.
  link->SetUserCaption("");
  link->SetUserPaintStyle(link->GetItem()->GetPaintStyle());
  link->SetUserWidth(0);
  EXPECT_EQ(link->GetUserDefine(), TqzBarUserDefines());
  EXPECT_EQ(link->GetCaption(), "Open");
  link->SetUserCaption("Mine");
  EXPECT_TRUE(link->GetUserDefine().Contains(udCaption));
  EXPECT_EQ(link->GetCaption(), "Mine");
  link->SetUserWidth(40);
  // The new set leaves out udCaption, so the user caption is erased and the item's caption shows
  // again, while the width, still in the set, stays 40.
  link->SetUserDefine(TqzBarUserDefines{udWidth});
  EXPECT_EQ(link->GetUserCaption(), "");
  EXPECT_EQ(link->GetCaption(), "Open");
  EXPECT_EQ(link->GetUserWidth(), 40);
  link->SetUserDefine(TqzBarUserDefines());
  EXPECT_EQ(link->GetUserWidth(), 0);
  // A glyph of its own is kept when the item's image changes.
  TBitmap glyph;
  glyph.SetSize(4, 4);
  link->SetUserGlyph(&glyph);
  link->GetItem()->SetImageIndex(3);
  // Changing the item's image would normally refresh the glyph of its links; a link with a user
  // glyph must go on returning that one.
  EXPECT_EQ(link->GetGlyph(), link->GetUserGlyph());
  EXPECT_FALSE(link->GetGlyph()->GetEmpty());
}

// The character after a single ampersand is the accelerator, and a doubled ampersand is plain
// text: "Fish && &chips" answers to C, and "Plain && simple" to no S. Shift is ignored for a
// letter but not for a digit, where it types another character; Ctrl rules out a match.
TEST_F(BarItemLinks, AcceleratorsMatchTheirKey) {
  TqzBarItemLink* file = Add(Item("&File"));
  TqzBarItemLink* digit = Add(Item("1&2"));
  TqzBarItemLink* literal = Add(Item("Fish && &chips"));
  TqzBarItemLink* none = Add(Item("Plain && simple"));
  struct Case {
    TqzBarItemLink* link;
    Word key;
    TShiftState shift;
    bool matches;
  };
  const Case kCases[] = {{file, 'F', {}, true},          {file, 'F', {ssShift}, true}, {file, 'F', {ssCtrl}, false},
                         {file, 'G', {}, false},         {digit, '2', {}, true},       {digit, '2', {ssShift}, false},
                         {digit, '1', {}, false},        {literal, 'C', {}, true},     {none, 'S', {}, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.link->GetCaption() + " " + static_cast<char>(c.key));
    EXPECT_EQ(c.link->MatchesAccel(c.key, c.shift), c.matches);
  }
  EXPECT_EQ(links->FindLinkByAccelKey('F', {ssAlt}, nullptr), file);
  // The search begins behind the start link and wraps round, so repeated presses of one key can
  // step through links that share it.
  EXPECT_EQ(links->FindLinkByAccelKey('2', {}, file), digit);
  // The start link itself is tried last.
  EXPECT_EQ(links->FindLinkByAccelKey('F', {}, file), file);
  // A disabled item takes its link out of the search, and no other caption here has F as its
  // accelerator.
  file->GetItem()->SetEnabled(false);
  EXPECT_EQ(links->FindLinkByAccelKey('F', {}, nullptr), nullptr);
}

// The walk wraps at both ends. The menu is not open in this test: with true the walk still returns
// its shown links, with false it finds none to select.
TEST_F(BarItemLinks, SelectionWalksEndAfterOnePass) {
  TqzBarItemLink* a = Add(Item("A"));
  TqzBarItemLink* b = Add(Item("B"));
  TqzBarItemLink* c = Add(Item("C"));
  EXPECT_EQ(links->NextSelectableLink(a, true), b);
  EXPECT_EQ(links->NextSelectableLink(c, true), a);
  EXPECT_EQ(links->PrevSelectableLink(a, true), c);
  EXPECT_EQ(c->GetNextLink(), a);
  // A start outside the shown links walks them once; nothing selectable ends the walk at once.
  b->SetVisible(false);
  // B is hidden and has no place among the shown links, so going forward starts at the first of
  // them and going back starts at the last.
  EXPECT_EQ(links->NextSelectableLink(b, true), a);
  EXPECT_EQ(links->PrevSelectableLink(b, true), c);
  EXPECT_EQ(links->NextSelectableLink(a, false), nullptr);
  EXPECT_EQ(links->FirstSelectableLink(), nullptr);
  // A lone link walks back to itself: no next link.
  links->Clear();
  TqzBarItemLink* lone = Add(Item("L"));
  EXPECT_EQ(lone->GetNextLink(), nullptr);
}

// Records link events in order. The delete handler reads the item and its link count at once,
// because the link is freed after the event and the stored pointer then serves for comparison
// only.
struct TLinkEventLog : TObject {
  std::vector<std::pair<String, TqzBarItemLink*>> events;
  TqzBarItem* itemSeenOnDelete = nullptr;
  Integer linksOfItemOnDelete = -1;
  void Added(TqzBarManager*, TqzBarItemLink* ALink) { events.emplace_back("add", ALink); }
  void Changed(TqzBarManager*, TqzBarItemLink* ALink) { events.emplace_back("change", ALink); }
  void Deleted(TqzBarManager*, TqzBarItemLink* ALink) {
    events.emplace_back("delete", ALink);
    itemSeenOnDelete = ALink->GetItem();
    linksOfItemOnDelete = itemSeenOnDelete ? itemSeenOnDelete->GetLinkCount() : -1;
  }
};

TEST_F(BarItemLinks, ClearingTheItemFreesTheLinkAfterItsLastEvent) {
  TLinkEventLog log;
  manager->SetOnItemLinkAdd(MakeEvent<&TLinkEventLog::Added>(&log));
  manager->SetOnItemLinkChange(MakeEvent<&TLinkEventLog::Changed>(&log));
  manager->SetOnItemLinkDelete(MakeEvent<&TLinkEventLog::Deleted>(&log));
  TqzBarItem* item = Item("A");
  // The link starts without an item, so the events come from SetItem and their order can be
  // checked: add first, change last.
  TqzBarItemLink* link = links->AddLink();
  link->SetItem(item);
  ASSERT_GE(log.events.size(), 2u);
  EXPECT_EQ(log.events.front().first, "add");
  EXPECT_EQ(log.events.back().first, "change");
  // Emptied so that what follows counts the events of the removal alone.
  log.events.clear();
  // Taking the item away frees the link itself, so the link pointer must not be used after this
  // call.
  link->SetItem(nullptr);
  // The delete event is the last one and sees the whole link, still showing its item.
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].first, "delete");
  EXPECT_EQ(log.itemSeenOnDelete, item);
  EXPECT_EQ(links->GetCount(), 0);
  EXPECT_EQ(item->GetLinkCount(), 0);
  EXPECT_EQ(links->GetRecentLinkCount(), 0);
}

// The item stands in two menus; deleting it has to remove the link from both, or they would keep
// links to a freed item.
TEST_F(BarItemLinks, FreeingAnItemFreesItsLinks) {
  TqzBarItem* item = Item("A");
  Add(item);
  auto* other = new TqzBarSubItem(form);
  other->GetItemLinks()->AddLinkForItem(item);
  EXPECT_EQ(item->GetLinkCount(), 2);
  delete item;
  EXPECT_EQ(links->GetCount(), 0);
  EXPECT_EQ(other->GetItemLinks()->GetCount(), 0);
}

// The nesting is menu, inner, deeper. The cases put a menu into itself, into its child and into
// its grandchild, so the check has to follow the whole chain and not just one level.
TEST_F(BarItemLinks, RecursiveMenusAreRefused) {
  auto* inner = new TqzBarSubItem(form);
  auto* deeper = new TqzBarSubItem(form);
  Add(inner);
  inner->GetItemLinks()->AddLinkForItem(deeper);
  struct Case {
    TqzBarSubItem* target;
    TqzBarItem* item;
  };
  const Case kCases[] = {{menu, menu}, {inner, menu}, {deeper, menu}, {deeper, inner}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.item->GetCaption());
    // Taken anew for each case, because a refused attempt leaves its empty link behind and deeper
    // is the target twice.
    Integer count = c.target->GetItemLinks()->GetCount();
    try {
      c.target->GetItemLinks()->AddLinkForItem(c.item);
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "You cannot create recursive menus");
    }
    // The refused link stays without item.
    ASSERT_EQ(c.target->GetItemLinks()->GetCount(), count + 1);
    EXPECT_EQ(c.target->GetItemLinks()->GetLink(count)->GetItem(), nullptr);
  }
  // A button's drop-down menu counts as its links: a menu holding the button further down is
  // refused, and the button takes shortcuts for the menu's items.
  auto* send = Item("Send");
  inner->GetItemLinks()->AddLinkForItem(send);
  auto* popup = new TqzBarPopupMenu(form);
  popup->GetItemLinks()->AddLinkForItem(menu);
  // Accepting this would close a circle: Send opens the popup, which holds menu, which holds
  // inner, which holds Send.
  EXPECT_THROW(send->SetDropDownMenu(popup), Exception);
  EXPECT_EQ(send->GetDropDownMenu(), nullptr);
  auto* dropDown = new TqzBarPopupMenu(form);
  auto* save = Item("Save");
  save->SetShortCut(ShortCut('S', TShiftState{ssCtrl}));
  dropDown->GetItemLinks()->AddLinkForItem(save);
  send->SetDropDownMenu(dropDown);
  // A button with a drop-down menu answers with that menu's own collection, and this is how the
  // shortcut of Save is reached through Send.
  EXPECT_EQ(send->GetItemLinks(), dropDown->GetItemLinks());
  EXPECT_TRUE(send->ProcessShortCut(ShortCut('S', TShiftState{ssCtrl})));
  // The same circle from the other side: menu reaches Send through inner, and Send already opens
  // this drop-down.
  EXPECT_THROW(dropDown->GetItemLinks()->AddLinkForItem(menu), Exception);
  // Menus take separators.
  EXPECT_NO_THROW(Add(Item<TqzBarSeparator>("-")));
  String message;
  // Placement is asked, not attempted: the refusal comes as false with the reason in the last
  // argument, and no exception is thrown.
  EXPECT_FALSE(TqzBarSeparator(form).CanBePlacedOn(0, nullptr, message));
  EXPECT_EQ(message, "A separator item cannot be placed on the specified toolbar");
}

// Merging works on two levels. Entries of equal caption that merge by caption join their contents,
// so Save ends up in the existing File; the others are placed by merge order, which puts Window
// with 5 before Help with 9. An item of kind mkNone is left out.
TEST_F(BarItemLinks, MergingPlacesLinksByCaptionAndOrder) {
  auto* child = new TqzBarSubItem(form);
  TqzBarItemLinks* source = child->GetItemLinks();
  auto* file = Item<TqzBarSubItem>("&File");
  file->SetMergeKind(mkMergeByCaption);
  auto* help = Item("&Help");
  help->SetMergeOrder(9);
  Add(file);
  Add(help);
  auto* childFile = Item<TqzBarSubItem>("&File");
  childFile->SetMergeKind(mkMergeByCaption);
  childFile->GetItemLinks()->AddLinkForItem(Item("Save"));
  auto* window = Item<TqzBarSubItem>("&Window");
  window->SetMergeKind(mkMergeByCaption);
  window->SetMergeOrder(5);
  auto* hidden = Item("Never");
  hidden->SetMergeKind(mkNone);
  source->AddLinkForItem(childFile);
  source->AddLinkForItem(window);
  source->AddLinkForItem(hidden);
  links->MergeFrom(source);
  // File merged into File, Window (no match) added by its order before Help, Never skipped.
  ASSERT_EQ(links->GetCount(), 3);
  // The merged link refers to the child's own Window item; no second item is made.
  EXPECT_EQ(links->GetLink(1)->GetItem(), window);
  EXPECT_EQ(file->GetItemLinks()->GetCount(), 1);
  EXPECT_EQ(file->GetItemLinks()->GetLink(0)->GetCaption(), "Save");
}

TEST_F(BarItemLinks, AssignCopiesLinksWithTheirVisibility) {
  TqzBarItemLink* a = Add(Item("A"));
  a->SetVisible(false);
  a->SetUserCaption("Mine");
  Add(Item("B"))->SetBeginGroup(true);
  auto* copy = new TqzBarSubItem(form);
  // Assign copies links, not items: the copy has its own visibility and user caption, while both
  // menus refer to the same items.
  copy->GetItemLinks()->Assign(links);
  TqzBarItemLinks* target = copy->GetItemLinks();
  ASSERT_EQ(target->GetCount(), 2);
  EXPECT_FALSE(target->GetLink(0)->GetVisible());
  EXPECT_EQ(target->GetLink(0)->GetCaption(), "Mine");
  // B was shown first, so its group start was not in force.
  EXPECT_EQ(target->GetLink(1)->GetItem(), links->GetLink(1)->GetItem());
}

TEST_F(BarItemLinks, AFormKeepsItsLinksByItemName) {
  // Names matter here: a link is written with the name of its item, and the components are looked
  // up by name after reading.
  form->SetName("MenuForm");
  manager->SetName("BarManager1");
  menu->SetName("FileMenu");
  menu->SetCategory(0);
  // Items the form owns, in a category, stream with the form.
  TqzBarItem* open = Item("Open");
  open->SetName("Open");
  open->SetCategory(0);
  TqzBarItem* save = Item("Save");
  save->SetName("Save");
  save->SetCategory(0);
  Add(open)->SetUserCaption("Open a file");
  Add(save)->SetVisible(false);
  String text = WriteComponentToText(form);
  EXPECT_NE(text.find("ItemName = 'Save'"), String::npos) << text;
  TForm fresh(nullptr, 0);
  ReadComponentFromText(text, &fresh);
  auto* freshMenu = static_cast<TqzBarSubItem*>(fresh.FindComponent("FileMenu"));
  ASSERT_NE(freshMenu, nullptr);
  TqzBarItemLinks* read = freshMenu->GetItemLinks();
  ASSERT_EQ(read->GetCount(), 2);
  // Compared with the component of the new form: the name must resolve among the items read with
  // it, not to the original form's item of the same name.
  EXPECT_EQ(read->GetLink(0)->GetItem(), fresh.FindComponent("Open"));
  EXPECT_EQ(read->GetLink(0)->GetCaption(), "Open a file");
  EXPECT_EQ(read->GetLink(1)->GetItem(), fresh.FindComponent("Save"));
  EXPECT_FALSE(read->GetLink(1)->GetVisible());
  EXPECT_EQ(read->GetVisibleLinkCount(), 1);
}

}  // namespace
