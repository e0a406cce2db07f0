/*
 * Drives the modal dialog that creates a bar item, with a scripted responder standing in for the
 * user. The fixture gives the manager three categories; Run installs the responder, opens the
 * dialog through ExecuteNewItemDialog and hands the dialog control to the test's lambda, whose
 * return value closes it. The tests then compare what the dialog offered with the item returned
 * and with the manager's item list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarImageOptions.h"
#include "toolkit/bars/qzBarItemEd.h"
#include "user/ModalResponder.h"

namespace {

class NewItemDialog : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    // The list stays the fixture's own and is freed below, while the tests go on using the
    // manager's categories, so the setter must not depend on this pointer afterwards.
    auto* categories = new TStringList();
    categories->Add("Default");
    categories->Add("File");
    categories->Add("Edit");
    manager->SetCategories(categories);
    delete categories;
  }
  void TearDown() override {
    // The responder captures Run's parameters by reference, and these are gone once Run has
    // returned, so it is removed before the base class tears the form down.
    SetModalResponder(nullptr);
    BarManagerOnForm::TearDown();
  }
  // Runs the dialog; AScript sees it shown and answers for it.
  TqzBarItem* Run(Integer ACategory, const std::function<int(TqzBarItemAddEditor*)>& AScript) {
    SetModalResponder([&](const ModalRequest& ARequest) -> int {
      // Modal requests of another kind get IDOK without reaching the script, so a script counts
      // only showings of this dialog.
      if (ARequest.kind != "NewItemDialog") return IDOK;
      return AScript(static_cast<TqzBarItemAddEditor*>(FindControl(ARequest.window)));
    });
    return ExecuteNewItemDialog(manager, ACategory);
  }
};

TEST_F(NewItemDialog, FieldsFollowTheManagerAndTheChosenType) {
  TqzBarItemList* classes = ItemClassListInstance();
  ASSERT_GE(classes->ListedItemClassCount(), 2);
  // A category out of range selects the first.
  for (auto [given, selected] : std::vector<std::pair<Integer, Integer>>{{1, 1}, {2, 2}, {-1, 0}, {3, 0}, {99, 0}}) {
    SCOPED_TRACE(given);
    Run(given, [&](TqzBarItemAddEditor* ADialog) {
      EXPECT_EQ(ADialog->ComboBox2->GetItems()->GetCount(), 3);
      EXPECT_EQ(ADialog->ComboBox2->GetItemIndex(), selected);
      EXPECT_EQ(ADialog->ComboBox1->GetItems()->GetCount(), classes->ListedItemClassCount());
      EXPECT_EQ(ADialog->ComboBox1->GetItemIndex(), 0);
      EXPECT_EQ(ADialog->ComboBox1->GetItems()->GetStrings(0), classes->ListedItemClassAt(0)->Name);
      // The expected name is computed while the dialog is open: this works because no item has
      // taken the proposed name yet.
      EXPECT_EQ(ADialog->Edit1->GetText(), manager->MakeUniqueItemName(classes->ListedItemClassAt(0)));
      EXPECT_EQ(ADialog->Edit2->GetText(), "New Item");
      EXPECT_EQ(ADialog->ComboBox1->GetDropDownCount(), 100);
      EXPECT_EQ(GetFocus(), ADialog->Edit1->GetHandle());
      // Another type proposes a name of its own.
      ADialog->ComboBox1->SetItemIndex(1);
      // The handler is called by hand because, as in the VCL, selecting an entry from code raises
      // no change event.
      ADialog->ComboBox1Change(nullptr);
      EXPECT_EQ(ADialog->Edit1->GetText(), manager->MakeUniqueItemName(classes->ListedItemClassAt(1)));
      return IDCANCEL;
    });
  }
}

TEST_F(NewItemDialog, OkMakesTheItemAndCancelMakesNone) {
  Integer before = manager->GetItemList()->GetCount();
  EXPECT_EQ(Run(1, [](TqzBarItemAddEditor*) { return IDCANCEL; }), nullptr);
  EXPECT_EQ(manager->GetItemList()->GetCount(), before);

  TqzBarItemList* classes = ItemClassListInstance();
  String proposed;
  TqzBarItem* item = Run(1, [&](TqzBarItemAddEditor* ADialog) {
    ADialog->ComboBox1->SetItemIndex(1);
    ADialog->ComboBox1Change(nullptr);
    proposed = ADialog->Edit1->GetText();
    ADialog->Edit2->SetText("Open");
    // Category 2 replaces the 1 that Run passed in, which proves that the item takes the dialog's
    // choice and not the argument.
    ADialog->ComboBox2->SetItemIndex(2);
    return IDOK;
  });
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ClassType(), classes->ListedItemClassAt(1));
  EXPECT_EQ(item->GetOwner(), form);
  EXPECT_EQ(item->BarManager(), manager);
  EXPECT_EQ(item->GetCaption(), "Open");
  EXPECT_EQ(item->GetCategory(), 2);
  EXPECT_EQ(item->GetName(), proposed);
  EXPECT_EQ(manager->GetItemList()->GetCount(), before + 1);
}

TEST_F(NewItemDialog, ANameTheOwnerRefusesKeepsTheDialogOpenWithANewProposal) {
  auto* taken = new TqzBarButton(form);
  taken->SetName("Taken");
  // Counted after the blocking button exists, so the final count of one more stands for the new
  // item alone.
  Integer before = manager->GetItemList()->GetCount();
  std::vector<String> offered;
  Integer asks = 0;
  TqzBarItem* item = Run(0, [&](TqzBarItemAddEditor* ADialog) {
    offered.push_back(ADialog->Edit1->GetText());
    // Round 0 enters a name already in use, round 1 one with spaces, which is no valid identifier,
    // and round 2 accepts the proposal unchanged.
    switch (asks++) {
      case 0: ADialog->Edit1->SetText("Taken"); return IDOK;
      case 1: ADialog->Edit1->SetText("not a name"); return IDOK;
      default: return IDOK;
    }
  });
  ASSERT_EQ(asks, 3);
  // Each refusal left no item behind and offered a fresh name again, which OK then took.
  EXPECT_EQ(offered[1], offered[0]);
  EXPECT_EQ(offered[2], offered[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetName(), offered[0]);
  EXPECT_EQ(manager->GetItemList()->GetCount(), before + 1);
  EXPECT_EQ(form->FindComponent("Taken"), taken);
}

}  // namespace
