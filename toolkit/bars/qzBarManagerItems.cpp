// The manager's item list: items register here when they are made and leave when freed.

#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarStrs.h"

// Keeps the manager's items in a list, finds them by index or name, and makes new ones. Items
// enter through RegisterItem and leave through UnregisterItem; an index outside the list gives
// nullptr.
TqzBarItem* TqzBarManager::GetItem(Integer Index) const {
  if (Index < 0 || Index >= FItems->GetCount()) return nullptr;
  return static_cast<TqzBarItem*>(FItems->GetComponent(Index));
}

Integer TqzBarManager::IndexOfItem(TqzBarItem* AItem) const { return FItems->IndexOf(AItem); }

TqzBarItem* TqzBarManager::FindItemByName(const String& AName) const {
  for (Integer i = 0; i < FItems->GetCount(); ++i)
    if (SameText(GetItem(i)->GetName(), AName)) return GetItem(i);
  return nullptr;
}

void TqzBarManager::RegisterItem(TqzBarItem* AItem) {
  // Registering an item twice adds no second entry, though its manager is set again.
  if (FItems->IndexOf(AItem) < 0) FItems->Add(AItem);
  AItem->SetBarManager(this);
}

void TqzBarManager::UnregisterItem(TqzBarItem* AItem) { FItems->Remove(AItem); }

void TqzBarManager::MoveItem(Integer AFromIndex, Integer AToIndex) {
  Integer count = FItems->GetCount();
  // Both indexes must name existing entries: with three items, a move from 0 to 3 does nothing and
  // DesignerModified is not called.
  if (AFromIndex < 0 || AFromIndex >= count || AToIndex < 0 || AToIndex >= count || AFromIndex == AToIndex) return;
  FItems->Move(AFromIndex, AToIndex);
  DesignerModified();
}

void TqzBarManager::FireClickItem(TqzBarItem* AItem) { FOnClickItem(this, AItem); }

TqzBarItem* TqzBarManager::AddItem(TClassOf<TqzBarItem> AItemClass) {
  TqzBarItem* item = AItemClass.Create(this);
  item->SetCategory(DefaultCategoryIndex());
  return item;
}

TqzBarItem* TqzBarManager::CreateOwnerItem(TClassOf<TqzBarItem> AItemClass) {
  TqzBarItem* item = AItemClass.Create(GetOwner());
  // Creation may have tied the item to another manager; it leaves that list first, so that it does
  // not stand in both.
  if (item->BarManager() != this) {
    if (TqzBarManager* other = item->BarManager()) other->UnregisterItem(item);
    RegisterItem(item);
  }
  return item;
}

Integer TqzBarManager::DefaultCategoryIndex() const {
  // A name not found gives -1, which becomes 0, the first category.
  return std::max(GetCategories()->IndexOf(ResourceStringText(sqzBarDefaultCategoryName)), 0);
}
