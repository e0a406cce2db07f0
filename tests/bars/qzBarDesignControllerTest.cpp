/*
 * Tests the bar design controller: the toolbars list it fills, the helpers it hands out per window
 * class, the internal items it keeps, and how it reads and changes a manager's selection. The
 * tests reach one controller through DesignControllerInstance(), so state left in it would carry
 * over, and the fixture clears it after a test. Selection takes a longer path: a designer object
 * is set on the manager, calls on the manager or controller change what that designer holds, and
 * the tests read the result back through the manager. Link lists are built in a sub-item's links,
 * which stand in for an open menu.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarApplicationMenuControl.h"
#include "toolkit/bars/qzBarControlEditors.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "vcl/StdCtrls.h"

// A toolkit user's helper: the context menu of its windows hides nothing.
class TOfferAllDesignHelper : public TCustomqzBarControlDesignHelper {
  TAVREN_CLASS(TOfferAllDesignHelper, TCustomqzBarControlDesignHelper)
 public:
  Integer GetDesignActions() override { return 0; }
};
TAVREN_CLASS_IMPL(TOfferAllDesignHelper)

namespace {

// Fixture with one sub-item, whose links serve as the list under test. Because that sub-item is
// itself a command of the manager, a manager with nothing else added reports an item count of 1,
// which is the baseline the tests compare with.
class DesignController : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    menu = static_cast<TqzBarSubItem*>(manager->AddItem(TqzBarSubItem::ClassInfo()));
  }
  void TearDown() override {
    // The controller is cleaned before the base teardown, while the manager and its items can
    // still be used. The designer is detached here as well, so a test that stops early on a failed
    // ASSERT leaves none set.
    DesignControllerInstance()->ClearInternalItems();
    DesignControllerInstance()->SetLastSelectedItem(nullptr);
    manager->SetDesigner(nullptr);
    BarManagerOnForm::TearDown();
  }
  TqzBar* AddBar(const String& ACaption, bool AVisible) {
    TqzBar* bar = manager->GetBars()->AddBar();
    bar->SetCaption(ACaption);
    bar->SetVisible(AVisible);
    return bar;
  }
  TqzBarItemLinks* Links() { return menu->GetItemLinks(); }
  // The cast is unchecked: Index must be below the link count, and the link must hold a button.
  // Tests therefore assert the count first where a wrong one would make the index invalid.
  TqzBarButton* Entry(Integer Index) { return static_cast<TqzBarButton*>(Links()->GetLink(Index)->GetItem()); }
  TqzBarSubItem* menu = nullptr;
};

// Four bars are added but two are listed: the hidden one and the one that may not be closed are
// left out. With the customize entry that makes 3 links, at indexes 0, 1 and 2.
TEST_F(DesignController, TheToolbarsListShowsTheClosableBarsWithTheirStateAndTogglesThem) {
  TqzBar* shown = AddBar("Standard", true);
  TqzBar* off = AddBar("Formatting", false);
  AddBar("Hidden", true)->SetHidden(true);
  AddBar("Fixed", true)->SetAllowClose(false);
  TqzBarDesignController* controller = DesignControllerInstance();
  controller->FillToolbarsList(Links());

  ASSERT_EQ(Links()->GetCount(), 3);
  EXPECT_EQ(Entry(0)->GetCaption(), "Standard");
  EXPECT_EQ(Entry(1)->GetCaption(), "Formatting");
  EXPECT_EQ(Entry(0)->GetButtonStyle(), bsChecked);
  EXPECT_TRUE(Entry(0)->GetDown());
  EXPECT_FALSE(Entry(1)->GetDown());
  EXPECT_EQ(Entry(2)->GetCaption(), "&Customize...");
  EXPECT_TRUE(Links()->GetLink(2)->GetBeginGroup());
  EXPECT_TRUE(Entry(2)->GetEnabled());
  // The entries are no commands of the manager.
  EXPECT_EQ(manager->GetItemCount(), 1);

  // Clicking an entry flips its bar's visibility: Formatting goes from off to shown, then Standard
  // from shown to off.
  Entry(1)->Click();
  EXPECT_TRUE(off->GetVisible());
  Entry(0)->Click();
  EXPECT_FALSE(shown->GetVisible());

  // Filling again replaces the entries; the old internal items are gone.
  controller->FillToolbarsList(Links());
  EXPECT_EQ(Links()->GetCount(), 3);
  EXPECT_EQ(controller->GetInternalItemCount(), 3);
  // The check marks are those of the new fill, so they are the reverse of the first one: Standard
  // is now up and Formatting down.
  EXPECT_FALSE(Entry(0)->GetDown());
  EXPECT_TRUE(Entry(1)->GetDown());
}

TEST_F(DesignController, TheCustomizeEntryFollowsTheManager) {
  TqzBarDesignController* controller = DesignControllerInstance();
  // No bars exist in this test, so the customize entry is the sole candidate and the count shows
  // directly whether it was added: 0 without the right to customize, 1 with it.
  manager->SetCanCustomize(false);
  controller->FillToolbarsList(Links());
  EXPECT_EQ(Links()->GetCount(), 0);

  // One customizing form at a time: while another manager customizes, the entry is disabled.
  manager->SetCanCustomize(true);
  // A second form with its own manager. The form is the manager's owner and frees it when the test
  // ends, so there is no delete here.
  TForm otherForm(nullptr, 0);
  auto* other = new TqzBarManager(&otherForm);
  other->SetIsCustomizing(true);
  controller->FillToolbarsList(Links());
  ASSERT_EQ(Links()->GetCount(), 1);
  EXPECT_FALSE(Entry(0)->GetEnabled());
  // The entry's enabled state is worked out while filling, so the list is filled again after the
  // other manager stops customizing.
  other->SetIsCustomizing(false);
  controller->FillToolbarsList(Links());
  EXPECT_TRUE(Entry(0)->GetEnabled());
  Entry(0)->Click();
  EXPECT_TRUE(manager->GetIsCustomizing());
  manager->SetIsCustomizing(false);
}

// Four links cover two buttons: one button is linked twice and one link has no item. Before the
// call the manager holds 3 items, the menu and the two buttons. Afterwards the list is empty and
// only the menu is left, so neither the repeated item nor the empty link halts the clearing.
TEST_F(DesignController, FreeingLinkItemsEndsOnALinkWithoutItem) {
  TqzBarItem* shared = manager->AddItem(TqzBarButton::ClassInfo());
  Links()->AddLinkForItem(shared);
  Links()->AddLink();
  Links()->AddLinkForItem(shared);
  Links()->AddLinkForItem(manager->AddItem(TqzBarButton::ClassInfo()));
  TqzBarDesignController::FreeLinkItems(Links());
  EXPECT_EQ(Links()->GetCount(), 0);
  EXPECT_EQ(manager->GetItemCount(), 1);
}


TEST_F(DesignController, EachKindOfBarWindowHasItsDesignHelperUsedAsAClass) {
  TqzBarDesignController* controller = DesignControllerInstance();
  const struct {
    TClass window;
    TqzBarControlDesignHelperClass helper;
    // The action bits left when all twelve are passed in. The masks share 0x61F: a toolbar's adds
    // 0x20 to give 0x63F, and a sub-menu's adds 0x800 to give 0xE1F.
    Integer offered;  // of every action
  } cases[] = {
      {TqzBarControl::ClassInfo(), DesignHelperClassOf<TqzBarControlDesignHelper>(), 0x63F},
      {TqzBarSubMenuControl::ClassInfo(), DesignHelperClassOf<TqzBarSubMenuControlDesignHelper>(), 0xE1F},
      {TqzBarApplicationMenuControl::ClassInfo(), DesignHelperClassOf<TqzBarApplicationMenuControlDesignHelper>(),
       0x61F},
      {TCustomqzBarControl::ClassInfo(), DesignHelperClassOf<TCustomqzBarControlDesignHelper>(), 0x61F},
  };
  for (const auto& c : cases) {
    TqzBarControlDesignHelperClass helper = controller->GetDesignHelper(c.window);
    EXPECT_EQ(helper, c.helper) << c.window->Name;
    EXPECT_EQ(helper->FilterDesignActions(0xFFF), c.offered) << c.window->Name;
  }

  // Every helper lists the registered link-list editors; a menu's adds the separator.
  TqzBarControlEditorList editors;
  DesignHelperClassOf<TqzBarControlDesignHelper>()->GetEditors(editors);
  const TqzBarControlEditorList registered{BarControlEditorClassOf<TqzAddSubItemEditor>(),
                                           BarControlEditorClassOf<TqzAddButtonEditor>(),
                                           BarControlEditorClassOf<TqzItemsEditorEx>()};
  EXPECT_EQ(editors, registered);
  editors.clear();
  DesignHelperClassOf<TqzBarSubMenuControlDesignHelper>()->GetEditors(editors);
  TqzBarControlEditorList menuEditors = registered;
  menuEditors.push_back(BarControlEditorClassOf<TqzAddSeparatorEditor>());
  EXPECT_EQ(editors, menuEditors);

  // A helper registered later for a window class answers for it until it is unregistered.
  TOfferAllDesignHelper* own = DesignHelperClassOf<TOfferAllDesignHelper>();
  controller->RegisterDesignHelper(TqzBarControl::ClassInfo(), own);
  EXPECT_EQ(controller->GetDesignHelper(TqzBarControl::ClassInfo()), own);
  // The replacement holds for the class it was registered for; the sub-menu window still gets its
  // own helper.
  EXPECT_EQ(controller->GetDesignHelper(TqzBarSubMenuControl::ClassInfo()),
            DesignHelperClassOf<TqzBarSubMenuControlDesignHelper>());
  // Besides testing the fallback to the earlier helper, this removes the registration from the
  // shared controller, where later tests would otherwise find it.
  controller->UnregisterDesignHelper(TqzBarControl::ClassInfo(), own);
  EXPECT_EQ(controller->GetDesignHelper(TqzBarControl::ClassInfo()), DesignHelperClassOf<TqzBarControlDesignHelper>());
}

TEST_F(DesignController, AnInternalItemGoesToTheListGiven) {
  TqzBarDesignController* controller = DesignControllerInstance();
  // Constructed as owning, so the list frees the button put into it when the test ends.
  TComponentList own(true);
  // Both buttons come from the manager, yet becoming internal takes them out of its command count.
  // The first goes to the given list and the second, with no list named, to the controller's own,
  // so each holds 1.
  controller->AddInternalItem(manager->AddItem(TqzBarButton::ClassInfo()), &own);
  controller->AddInternalItem(manager->AddItem(TqzBarButton::ClassInfo()));
  EXPECT_EQ(own.GetCount(), 1);
  EXPECT_EQ(controller->GetInternalItemCount(), 1);
  EXPECT_EQ(manager->GetItemCount(), 1) << "only the menu's sub-item is a command";
}

TEST_F(DesignController, TheManagerKeepsItsRunTimeSelectionAlive) {
  TWeakRef<TqzBarRunTimeSelectionController> alive;
  {
    // The inner scope drops the test's own reference. Past it, the manager's reference is what
    // keeps the object alive, and the weak reference observes this without adding to the count.
    TInterfacePtr<TqzBarRunTimeSelectionController> selection(new TqzBarRunTimeSelectionController());
    alive = selection.Get();
    manager->SetDesigner(selection.Get());
  }
  ASSERT_NE(alive.Get(), nullptr);
  EXPECT_EQ(manager->GetDesigner(), alive.Get());
  manager->SetDesigner(nullptr);
  EXPECT_EQ(alive.Get(), nullptr);
}

// A toolkit user's designer that lists objects it does not (or no longer) report as selected.
class TListingDesigner : public TInterfacedObject, public virtual IqzBarDesigner {
 public:
  bool CanDeleteComponent(TComponent*) override { return true; }
  void GetSelection(TList* AList) override {
    for (TPersistent* object : listed) AList->Add(object);
  }
  bool QuerySelectionState(TPersistent* AObject) override { return AObject == reported; }
  bool HoldsSelectedComponent(TPersistent* AObject) override { return AObject == reported; }
  void SelectDesignComponent(TPersistent*, Integer) override {}
  void SetSelection(TList*) override {}
  // What GetSelection hands out. It is set separately from the object reported as selected, so the
  // two answers can disagree.
  std::vector<TPersistent*> listed;
  TPersistent* reported = nullptr;
};

// Single and complex selections are judged on everything the designer lists.
TEST_F(DesignController, SingleAndComplexSelectionsReadTheDesignersWholeSelection) {
  TInterfacePtr<TListingDesigner> designer(new TListingDesigner());
  manager->SetDesigner(designer.Get());
  TqzBarItem* shared = manager->AddItem(TqzBarButton::ClassInfo());
  Links()->AddLinkForItem(shared);
  Links()->AddLinkForItem(shared);
  TqzBarItem* single = manager->AddItem(TqzBarButton::ClassInfo());
  designer->listed = {single, shared};
  designer->reported = single;
  TqzBarDesignController* controller = DesignControllerInstance();
  // Two objects are listed, so the selection is not single, even though the designer reports just
  // one of them as selected.
  EXPECT_FALSE(controller->SelectionIsSingle(manager));
  EXPECT_TRUE(controller->SelectionIsComplex(manager)) << "the item with two links is listed";
  manager->SetDesigner(nullptr);
}

TEST_F(DesignController, TheRunTimeSelectionHoldsOneBarAndOneItem) {
  TInterfacePtr<TqzBarRunTimeSelectionController> selection(new TqzBarRunTimeSelectionController());
  TChangeLog log;
  selection->SetOnSelectionChanged(MakeEvent<&TChangeLog::Changed>(&log));
  manager->SetDesigner(selection.Get());
  TqzBar* bar = AddBar("Standard", true);
  TqzBar* other = AddBar("Other", true);
  TqzBarItem* first = manager->AddItem(TqzBarButton::ClassInfo());
  TqzBarItem* second = manager->AddItem(TqzBarButton::ClassInfo());

  // One bar and one item are held at a time. The second item takes the place of the first, and the
  // call for the other bar with 1 changes nothing, so the result is the first bar and the second
  // item.
  manager->SelectComponent(bar, 0);
  manager->SelectComponent(first, 2);
  manager->SelectComponent(second, 0);
  manager->SelectComponent(other, 1);  // toggling is a designer's, not the run time's
  TList selected;
  manager->CollectDesignerSelection(&selected);
  ASSERT_EQ(selected.GetCount(), 2);
  EXPECT_EQ(selected.GetItems(0), bar);
  EXPECT_EQ(selected.GetItems(1), second);
  EXPECT_TRUE(manager->IsSelected(second));
  EXPECT_FALSE(manager->IsSelected(first));
  EXPECT_FALSE(log.changes.empty());

  // A list handed over selects each in turn, exclusively per family.
  TList list;
  list.Add(other);
  list.Add(first);
  log.changes.clear();
  manager->SetSelection(&list);
  EXPECT_TRUE(manager->IsSelected(other));
  EXPECT_FALSE(manager->IsSelected(bar));
  EXPECT_TRUE(manager->IsSelected(first));
  // The list replaces both the bar and the item, yet the change is announced once for the whole
  // list, not once per object.
  ASSERT_EQ(log.changes.size(), 1u);
  EXPECT_EQ(log.changes[0].first, nullptr);

  // A freed component leaves the selection.
  delete first;
  EXPECT_EQ(selection->GetSelectionList()->GetCount(), 1);
  manager->SetDesigner(nullptr);
}

// At run time Del frees the selected link but leaves the key to the focused window.
TEST_F(DesignController, DeleteFreesTheSelectedLinkAndLeavesTheKeyUnhandled) {
  TInterfacePtr<TqzBarRunTimeSelectionController> selection(new TqzBarRunTimeSelectionController());
  manager->SetDesigner(selection.Get());
  TqzBarItem* item = manager->AddItem(TqzBarButton::ClassInfo());
  TqzBarItemLink* link = Links()->AddLinkForItem(item);
  // A second link to the same item makes the selection complex later on, and shows that deleting
  // frees one link and not the command with its other link.
  Links()->AddLinkForItem(item);
  TqzBarDesignController* controller = DesignControllerInstance();

  EXPECT_FALSE(controller->SelectionIsSingle(manager));
  // Selecting through a link marks its item as selected and also records which of the item's two
  // links was meant. The deletion below relies on that link.
  controller->ChangeSelection(link, 0);
  EXPECT_TRUE(manager->IsSelected(item));
  EXPECT_EQ(manager->GetSelectedLink(), link);
  EXPECT_TRUE(controller->SelectionIsSingle(manager));
  // Single and complex do not exclude each other: one object is selected, and that object has two
  // links.
  EXPECT_TRUE(controller->SelectionIsComplex(manager)) << "the item has two links";
  // Del reaches the bars only while the focus is in the manager's window.
  form->HandleNeeded();
  SetFocus(nullptr);
  // The result is false here and also when a link is freed further down, so the link count is what
  // tells whether anything was deleted.
  EXPECT_FALSE(controller->DeleteSelection(false, true));
  EXPECT_EQ(Links()->GetCount(), 2);
  // A control inside the window keeps Del (and Esc) for itself: typing in it deletes nothing.
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->HandleNeeded();
  SetFocus(edit->GetHandle());
  EXPECT_FALSE(controller->DeleteSelection(false, true));
  EXPECT_EQ(Links()->GetCount(), 2);
  EXPECT_FALSE(controller->SelectParentOfSelection());
  EXPECT_EQ(manager->GetSelectedLink(), link);
  // With the focus on the form itself the same call does delete: the count drops from 2 to 1, and
  // both the last selected item and the selected link are cleared.
  SetFocus(form->GetHandle());
  EXPECT_FALSE(controller->DeleteSelection(false, true));
  EXPECT_EQ(Links()->GetCount(), 1);
  EXPECT_EQ(controller->GetLastSelectedItem(), nullptr);
  EXPECT_EQ(manager->GetSelectedLink(), nullptr);
  EXPECT_FALSE(controller->DeleteSelection(false, false));
}

}  // namespace
