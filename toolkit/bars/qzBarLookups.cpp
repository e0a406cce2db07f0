// Lookups between the bar objects, interface queries and the windows above an item control.

#include "toolkit/bars/qzBarLookups.h"

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/foundation/kvClasses.h"

// Answers which link, item, manager or window belongs to a bar object, and whether an object
// offers a bar interface. The accessors test their pointer and pass nil on, so one lookup can feed
// the next without checks in between. Interface queries rest on dynamic_cast, which gives nil for
// nil too, and the tests for selectable items all go through QuerySelectableItem.
TqzBarManager* ActiveBarManager() {
  TCustomqzBarControl* active = ActiveBarControl();
  return active ? active->GetControlBarManager() : nullptr;
}

TqzBarItemControl* ItemControlOfLink(TqzBarItemLink* ALink) { return ALink ? ALink->GetControl() : nullptr; }

TqzBarItemLink* LinkOfItemControl(TqzBarItemControl* AControl) { return AControl ? AControl->GetLink() : nullptr; }

TqzBarItem* ItemOfItemControl(TqzBarItemControl* AControl) { return AControl ? AControl->GetItem() : nullptr; }

TqzBarItem* ItemOfLink(TqzBarItemLink* ALink) { return ALink ? ALink->GetItem() : nullptr; }

TObject* LinkedObjectOf(TkvObjectLink* ALink) { return ALink ? ALink->Ref : nullptr; }

void RepaintItemControl(TqzBarItemControl* AControl) {
  if (AControl) AControl->Repaint();
}

TqzBarItemLinks* ItemLinksOfOwner(TObject* AObject) {
  IqzBarLinksOwner* owner;
  // Sets owner in every case, to nil when the cast fails, so the test below never reads an unset
  // pointer.
  QueryLinksOwner(AObject, owner);
  return owner ? owner->GetItemLinks() : nullptr;
}

void QueryLinksOwner(TObject* AObject, IqzBarLinksOwner*& AOwner) { AOwner = dynamic_cast<IqzBarLinksOwner*>(AObject); }

bool QuerySelectableItem(TObject* AObject, IqzBarSelectableItem** AItem) {
  IqzBarSelectableItem* item = dynamic_cast<IqzBarSelectableItem*>(AObject);
  // Written even on failure, so a caller's old pointer does not survive a failed query.
  if (AItem) *AItem = item;
  return item != nullptr;
}

bool SupportsSelectableItem(TObject* AObject) { return QuerySelectableItem(AObject); }

void GetSelectableItemIntf(TObject* AObject, IqzBarSelectableItem*& AItem) { QuerySelectableItem(AObject, &AItem); }

TObject* SelectableItemInstance(IqzBarSelectableItem* AItem) { return AItem ? AItem->GetInstance() : nullptr; }

void RemoveUnselectableObjects(TList* AList) {
  // Runs downward because Delete shifts later entries: with entries 1 and 2 both unselectable,
  // removing 2 first leaves 1 in place, while an upward loop would skip one.
  for (Integer i = AList->GetCount() - 1; i >= 0; --i)
    if (!SupportsSelectableItem(static_cast<TObject*>(AList->GetItems(i)))) AList->Delete(i);
}

TCustomqzBarControl* OpenerChainRootOf(TqzBarItemControl* AControl) {
  return AControl ? RootBarControl(AControl->GetParent()) : nullptr;
}

TCustomqzBarControl* OpenerToolbarOf(TqzBarItemControl* AControl) {
  return AControl ? RootToolbarOfControl(AControl->GetParent()) : nullptr;
}

TClass BarControlClassOf(TqzBar* ABar) {
  if (!ABar) return nullptr;
  // An existing window answers with its actual class; the bar's own choice counts only while it
  // has none.
  if (TqzBarControl* window = ABar->GetBarControl()) return window->ClassType();
  return ABar->BarControlClass().Class;
}
