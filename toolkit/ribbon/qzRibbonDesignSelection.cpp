// The design-time selection face of ribbon tabs and tab groups.

#include "toolkit/ribbon/qzRibbonDesignSelection.h"

#include "rtl/Lists.h"
#include "toolkit/bars/qzBarManager.h"
#include "toolkit/ribbon/qzRibbon.h"

// Passes the designer's requests for one tab or group on to the bar manager, which holds the
// selection. GetBarManager reaches the manager through the ribbon at each call, so the methods
// here check for null: without a manager nothing counts as selected, the status is 0 and selecting
// does nothing.
TAVREN_CLASS_IMPL(TqzDesignSelectionHelper)

namespace {

// The designer's selection mode that leaves the object the only one selected.
constexpr Integer kSelectExclusively = 2;

}  // namespace

TqzBarManager* TqzDesignSelectionHelper::GetBarManager() { return FRibbon ? FRibbon->GetBarManager() : nullptr; }

bool TqzDesignSelectionHelper::CanBeDeleted(bool) {
  auto* component = dynamic_cast<TComponent*>(FOwner);
  if (!component) return true;
  TqzBarManager* manager = GetBarManager();
  return !manager || manager->CanDeleteComponent(component);
}

// The caller's reference is cleared before the owner is deleted, so it never points at the face of
// an object that is gone. A refused deletion leaves both the reference and the owner as they were.
void TqzDesignSelectionHelper::DeleteIfAllowed(IqzBarSelectableItem*& ARef, bool AWholeItem) {
  if (!CanBeDeleted(AWholeItem)) return;
  ARef = nullptr;
  delete FOwner;
}

void TqzDesignSelectionHelper::CollectOwner(TList* AList) {
  if (FParent) AList->Add(FParent);
}

Integer TqzDesignSelectionHelper::SelectionStatus() {
  TqzBarManager* manager = GetBarManager();
  return manager ? manager->GetSelectionStatus(FOwner) : 0;
}

void TqzDesignSelectionHelper::RepaintSelection() {
  if (FRibbon) FRibbon->RefreshAll();
}

bool TqzDesignSelectionHelper::IsSelectedInDesigner() {
  TqzBarManager* manager = GetBarManager();
  return manager && manager->IsSelected(FOwner);
}

void TqzDesignSelectionHelper::SelectInDesigner(Integer AMode) {
  if (TqzBarManager* manager = GetBarManager()) manager->SelectComponent(FOwner, AMode);
}

bool TqzDesignSelectionHelper::SelectDesignParent() {
  if (TqzBarManager* manager = GetBarManager()) manager->SelectComponent(FParent, kSelectExclusively);
  return true;
}
