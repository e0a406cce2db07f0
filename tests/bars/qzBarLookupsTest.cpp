/*
 * Walks the links between a bar window, its item links, their controls and items, and the manager
 * behind them, in both directions and with nil at each entry point. The fixture builds a sub-item
 * with two buttons and shows its links in a test window; the first link, its control and its item
 * then serve as starting points for the lookups. Tests that hang an opener on the window take it
 * off again before they end, because the fixture still deletes the window itself.
 */
#include <gtest/gtest.h>

#include "BarControlTestSupport.h"
#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "toolkit/foundation/kvClasses.h"

namespace {

// A bar window on a shown form with the two links of a sub-item.
class BarLookups : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(0, 0, 300, 300);
    menu = new TqzBarSubItem(form);
    links = menu->GetItemLinks();
    for (const char* caption : {"Open", "Save"}) {
      auto* item = new TqzBarButton(form);
      item->SetCaption(caption);
      links->AddLinkForItem(item);
    }
    window = new TTestBarControl(manager);
    window->SetParent(form);
    window->SetBounds(10, 10, 120, 200);
    window->SetVisible(true);
    form->Show();
    // The links go in once the window has its parent and the form is shown. The control is fetched
    // from the link only after the refresh, and the first lookup test asserts that it exists.
    window->SetItemLinks(links);
    window->Refresh(false);
    link = links->GetLink(0);
    control = link->GetControl();
    item = link->GetItem();
  }
  void TearDown() override {
    // The window goes first, while the manager and form it was built on still stand.
    delete window;
    BarManagerOnForm::TearDown();
  }
  TqzBarSubItem* menu = nullptr;
  TqzBarItemLinks* links = nullptr;
  TTestBarControl* window = nullptr;
  TqzBarItemLink* link = nullptr;
  TqzBarItemControl* control = nullptr;
  TqzBarItem* item = nullptr;
};

TEST_F(BarLookups, LookupsAnswerNilForNilAndTheObjectThroughEach) {
  ASSERT_NE(control, nullptr);
  TkvObjectLink* objectLink = LinkToObject(item);
  TqzBar* bar = NewCommandBar("Tools", 1);
  // The lookups all run while this table is being filled, before the loop compares anything.
  // Results are compared as bare addresses, so the SelectableItemInstance row passes only if the
  // lookup gets from the interface pointer back to the address of the item.
  struct Case {
    const char* name;
    const void* ofNil;
    const void* ofObject;
    const void* expected;
  } cases[] = {
      {"ItemControlOfLink", ItemControlOfLink(nullptr), ItemControlOfLink(link), control},
      {"LinkOfItemControl", LinkOfItemControl(nullptr), LinkOfItemControl(control), link},
      {"ItemOfItemControl", ItemOfItemControl(nullptr), ItemOfItemControl(control), item},
      {"ItemOfLink", ItemOfLink(nullptr), ItemOfLink(link), item},
      {"LinkedObjectOf", LinkedObjectOf(nullptr), LinkedObjectOf(objectLink), item},
      {"ItemLinksOfOwner", ItemLinksOfOwner(nullptr), ItemLinksOfOwner(menu), links},
      {"SelectableItemInstance", SelectableItemInstance(nullptr),
       SelectableItemInstance(static_cast<IqzBarSelectableItem*>(item)), item},
      {"OpenerChainRootOf", OpenerChainRootOf(nullptr), OpenerChainRootOf(control), window},
      {"OpenerToolbarOf", OpenerToolbarOf(nullptr), OpenerToolbarOf(control), window},
      {"BarControlClassOf", BarControlClassOf(nullptr), BarControlClassOf(bar), TqzBarControl::ClassInfo()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.ofNil, nullptr);
    EXPECT_EQ(c.ofObject, c.expected);
  }
  // A repaint of nil does nothing; of a control, it reaches the control's window.
  RepaintItemControl(nullptr);
  // Showing and refreshing the window may already have counted repaints, so only the difference of
  // one is checked.
  const Integer repaints = window->repaints;
  RepaintItemControl(control);
  EXPECT_EQ(window->repaints, repaints + 1);
  // A link whose object has gone answers nil too.
  delete item;
  EXPECT_EQ(LinkedObjectOf(objectLink), nullptr);
  // The object link outlives its item and still has to be released. The call takes the variable
  // itself and leaves it null.
  ReleaseObjectLinkVar(objectLink);
  EXPECT_EQ(objectLink, nullptr);
}

TEST_F(BarLookups, TheManagerOfTheActiveWindowAnswersWhileOneIsActive) {
  EXPECT_EQ(ActiveBarManager(), nullptr);
  window->ChangeActive(true);
  ASSERT_EQ(ActiveBarControl(), window);
  EXPECT_EQ(ActiveBarManager(), manager);
  window->ChangeActive(false);
  EXPECT_EQ(ActiveBarManager(), nullptr);
}

TEST_F(BarLookups, TheOpenerChainOfAControlEndsAtItsRootAndAMenuRootIsNoToolbar) {
  TCustomqzBarControl* openers[] = {new TTestBarControl(manager), new TqzBarSubMenuControl(manager)};
  for (TCustomqzBarControl* opener : openers) {
    const bool isMenu = dynamic_cast<TqzBarSubMenuControl*>(opener) != nullptr;
    SCOPED_TRACE(isMenu ? "menu window" : "toolbar window");
    window->SetOpenerBar(opener);
    // The chain runs from the control through its window to the opener, so the root is the opener
    // in both rounds. Without an opener the window itself is the root, as the lookup table above
    // shows.
    EXPECT_EQ(OpenerChainRootOf(control), opener);
    EXPECT_EQ(OpenerToolbarOf(control), isMenu ? nullptr : opener);
    // An opener frees the window it opened: the window leaves the chain before the opener goes.
    window->SetOpenerBar(nullptr);
    opener->SetOpenedBar(nullptr);
    delete opener;
  }
}

TEST_F(BarLookups, InterfaceQueriesFindWhatAnObjectSupports) {
  IqzBarSelectableItem* selectable = nullptr;
  EXPECT_TRUE(QuerySelectableItem(item, &selectable));
  EXPECT_EQ(SelectableItemInstance(selectable), item);
  // The out parameter may be left off when only the yes or no matters.
  EXPECT_TRUE(QuerySelectableItem(item));
  // A failed query clears the pointer: it still held the item from the first query and must not
  // keep it.
  EXPECT_FALSE(QuerySelectableItem(form, &selectable));
  EXPECT_EQ(selectable, nullptr);
  EXPECT_FALSE(SupportsSelectableItem(nullptr));
  EXPECT_TRUE(SupportsSelectableItem(menu));
  GetSelectableItemIntf(menu, selectable);
  EXPECT_EQ(SelectableItemInstance(selectable), menu);
  GetSelectableItemIntf(form, selectable);
  EXPECT_EQ(selectable, nullptr);
  IqzBarLinksOwner* owner = nullptr;
  QueryLinksOwner(menu, owner);
  EXPECT_EQ(owner, static_cast<IqzBarLinksOwner*>(menu));
  QueryLinksOwner(form, owner);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(ItemLinksOfOwner(form), nullptr);
}

TEST_F(BarLookups, UnselectableObjectsLeaveTheListInOrder) {
  TqzBar* bar = NewCommandBar("Tools", 1);
  TList list;
  // The list stores untyped pointers, so each object goes in as a TObject address. Of the six
  // entries the form, the manager and the null go; item, bar and menu close up to places 0, 1 and
  // 2.
  for (TObject* object : {static_cast<TObject*>(item), static_cast<TObject*>(form), static_cast<TObject*>(bar),
                          static_cast<TObject*>(manager), static_cast<TObject*>(menu), static_cast<TObject*>(nullptr)})
    list.Add(object);
  RemoveUnselectableObjects(&list);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetItems(0), item);
  EXPECT_EQ(list.GetItems(1), bar);
  EXPECT_EQ(list.GetItems(2), menu);
}

}  // namespace
