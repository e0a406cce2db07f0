/*
 * Exercises the object that represents a ribbon part to the form designer. Each test wraps a tab
 * or a group in a TqzDesignSelectionHelper, together with a ribbon or null and a parent, and
 * questions it through IqzBarSelectableItem. Questions about selection and deletion travel from
 * the helper to the bar manager and on to the designer set there, so a recording designer can
 * steer the answers and log the requests. The designer is local to a test and is taken off the
 * manager before the test ends.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RibbonFixture.h"
#include "rtl/Lists.h"
#include "toolkit/ribbon/qzRibbonDesignSelection.h"

namespace {

// A designer that refuses or allows deletions, reports one object as selected and records what it
// is asked to select.
class TRecordingDesigner : public TInterfacedObject, public virtual IqzBarDesigner {
  TAVREN_CLASS(TRecordingDesigner, TInterfacedObject)
 public:
  bool CanDeleteComponent(TComponent*) override { return allowsDeletion; }
  void GetSelection(TList*) override {}
  // Answers by identity against the same field as HoldsSelectedComponent, so setting one pointer
  // turns both selection queries.
  bool QuerySelectionState(TPersistent* AObject) override { return AObject == selected; }
  bool HoldsSelectedComponent(TPersistent* AObject) override { return AObject == selected; }
  void SelectDesignComponent(TPersistent* AObject, Integer AOperation) override { asked.emplace_back(AObject, AOperation); }
  void SetSelection(TList*) override {}

  bool allowsDeletion = false;
  TPersistent* selected = nullptr;
  std::vector<std::pair<TPersistent*, Integer>> asked;
};
TAVREN_CLASS_IMPL(TRecordingDesigner)

using DesignSelection = RibbonOnForm;

TEST_F(DesignSelection, ATabsFaceAnswersForTheTabWithTheRibbonAsItsParent) {
  TqzRibbonTab* tab = AddTab("Home");
  TInterfacePtr<IqzBarSelectableItem> face(new TqzDesignSelectionHelper(tab, ribbon, ribbon));
  EXPECT_EQ(face->GetInstance(), tab);
  EXPECT_EQ(face->DesignOwner(), ribbon);
  EXPECT_EQ(face->GetBarManager(), manager);
  TList owners;
  face->CollectOwner(&owners);
  ASSERT_EQ(owners.GetCount(), 1);
  EXPECT_EQ(owners.GetItems(0), static_cast<TPersistent*>(ribbon));
  // Starts as the face itself, so the null found afterwards must have been written by the call.
  IqzBarSelectableItem* next = face.Get();
  face->GetNextSelectable(next);
  EXPECT_EQ(next, nullptr);
  EXPECT_EQ(face->EditOperations(), 0);
  EXPECT_EQ(face->IsShownInSeveralPlaces(), 0);
  // Without a designer nothing is selected and a component may go.
  EXPECT_EQ(face->SelectionStatus(), 0);
  EXPECT_FALSE(face->IsSelectedInDesigner());
  EXPECT_TRUE(face->CanBeDeleted(true));

  TInterfacePtr<TRecordingDesigner> designer(new TRecordingDesigner);
  manager->SetDesigner(designer.Get());
  designer->selected = tab;
  EXPECT_EQ(face->SelectionStatus(), 1);
  EXPECT_TRUE(face->IsSelectedInDesigner());
  face->SelectInDesigner(1);
  EXPECT_TRUE(face->SelectDesignParent());
  // Order matters in this comparison: the caller's mode 1 comes through unchanged, and selecting
  // the parent arrives as operation 2.
  const std::vector<std::pair<TPersistent*, Integer>> asked{{tab, 1}, {ribbon, 2}};
  EXPECT_EQ(designer->asked, asked) << "the tab with the mode, then the ribbon alone";
  // The tab is a component: the designer decides whether it may go.
  EXPECT_FALSE(face->CanBeDeleted(true));
  IqzBarSelectableItem* ref = face.Get();
  // Takes the reference by name: a refusal leaves it and the tab in place, while a deletion sets
  // it to null, as the group test shows.
  face->DeleteIfAllowed(ref, true);
  EXPECT_EQ(ref, face.Get());
  EXPECT_EQ(ribbon->GetTabs()->GetCount(), 1);
  manager->SetDesigner(nullptr);
}

TEST_F(DesignSelection, AGroupsFaceMayAlwaysDeleteItsGroup) {
  TqzRibbonTab* tab = AddTab("Home");
  TqzRibbonTabGroup* group = tab->GetGroups()->AddGroup();
  TInterfacePtr<IqzBarSelectableItem> face(new TqzDesignSelectionHelper(group, ribbon, tab));
  TInterfacePtr<TRecordingDesigner> designer(new TRecordingDesigner);
  manager->SetDesigner(designer.Get());
  EXPECT_EQ(face->DesignOwner(), tab);
  EXPECT_TRUE(face->CanBeDeleted(true)) << "a group is no component: the designer is not asked";
  IqzBarSelectableItem* ref = face.Get();
  face->DeleteIfAllowed(ref, true);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(tab->GetGroups()->GetCount(), 0);
  manager->SetDesigner(nullptr);
}

TEST_F(DesignSelection, WithoutABarManagerTheParentIsStillSelected) {
  TqzRibbonTab* tab = AddTab("Home");
  // The helper has no ribbon to reach a manager through, so the manager is null and the status
  // falls back to 0.
  TInterfacePtr<IqzBarSelectableItem> face(new TqzDesignSelectionHelper(tab, nullptr, ribbon));
  EXPECT_EQ(face->GetBarManager(), nullptr);
  EXPECT_EQ(face->SelectionStatus(), 0);
  EXPECT_FALSE(face->IsSelectedInDesigner());
  EXPECT_TRUE(face->SelectDesignParent());
}

}  // namespace
