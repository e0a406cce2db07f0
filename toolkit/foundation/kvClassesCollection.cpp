/*
 * Keeps an ordered list of components and tells listeners when it changes. Membership is changed
 * through the item: SetCollection takes it out of the old collection with Remove and puts it into
 * the new one with Insert, and the item's destructor goes the same way. Each such step reaches
 * ItemNotification at once, while Report passes on to FOnChange only when FUpdateCount is zero.
 * BeginUpdate and EndUpdate must therefore pair up, or the collection stays silent.
 */
#include "toolkit/foundation/kvClasses.h"

#include <algorithm>

TAVREN_CLASS_IMPL(TkvComponentCollectionItem)
TAVREN_CLASS_IMPL(TkvComponentCollection)

namespace {

// Ends an update however the block is left, so a failing item never leaves the collection mute.
class TUpdateScope {
 public:
  explicit TUpdateScope(TkvComponentCollection* Collection) : FCollection(Collection) { FCollection->BeginUpdate(); }
  ~TUpdateScope() { FCollection->EndUpdate(true); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TkvComponentCollection* FCollection;
};

}  // namespace

// ---- Collection ---------------------------------------------------------------------------

TkvComponentCollection::TkvComponentCollection(TComponent* AParentComponent,
                                               TkvComponentCollectionItemClass AItemClass)
    : FParentComponent(AParentComponent), FItemClass(AItemClass) {}

// The items leave while the whole collection still stands, so that a descendant's ItemNotification
// hears each of them go.
void TkvComponentCollection::BeforeDestruction() {
  inherited::BeforeDestruction();
  FUpdateCount = 1;  // nothing is reported while the collection goes
  while (!FItems.empty()) delete FItems.back();
}

// A collection that was not freed with delete (a member or a local) still frees its items.
TkvComponentCollection::~TkvComponentCollection() {
  FUpdateCount = 1;
  while (!FItems.empty()) delete FItems.back();
}

// The new item belongs to the parent component's owner, not to the collection. It joins through
// SetParentComponent before SetItemName runs, so a naming override can already see its place.
TkvComponentCollectionItem* TkvComponentCollection::AppendItem() {
  TComponent* owner = FParentComponent ? FParentComponent->GetOwner() : nullptr;
  TkvComponentCollectionItem* item = FItemClass.Create(owner);
  item->SetParentComponent(FParentComponent);
  SetItemName(item);
  return item;
}

// An empty collection reports nothing. Otherwise each delete makes the item's destructor take
// itself off the list, which is what ends the loop, and one ccnChanged without an item follows.
void TkvComponentCollection::FreeAllItems() {
  if (FItems.empty()) return;
  TUpdateScope update(this);
  while (!FItems.empty()) delete FItems.back();
}

void TkvComponentCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TkvComponentCollection*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // FreeAllItems opens a second scope inside this one: the count goes 1, 2, 1, so its forced
  // report is held back and listeners hear a single change once the copies are in.
  TUpdateScope update(this);
  FreeAllItems();
  for (Integer i = 0; i < source->ItemCount(); ++i) AppendItem()->Assign(source->ItemAt(i));
}

// Without ForceUpdate, changes made during the update are not reported afterwards. A forced report
// still passes through Report, so an inner EndUpdate stays silent.
void TkvComponentCollection::EndUpdate(bool ForceUpdate) {
  --FUpdateCount;
  if (ForceUpdate) Report(nullptr, ccnChanged);
}

Integer TkvComponentCollection::IndexOfItem(const TkvComponentCollectionItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<Integer>(it - FItems.begin());
}

// An item of the wrong class is ignored and stays without a collection. IDs come from a counter
// that Remove does not turn back, so they differ from positions.
void TkvComponentCollection::Insert(TkvComponentCollectionItem* AItem) {
  if (!FItemClass || !AItem->InheritsFrom(FItemClass)) return;
  FItems.push_back(AItem);
  AItem->FCollection = this;
  AItem->FID = FNextID++;
  ItemNotification(AItem, ccnAdded);
  Report(AItem, ccnAdded);
}

// ccnExtracting comes while the item is still listed, ccnExtracted once it has no collection.
// During a delete this runs from the base destructor, when the descendant's part of the item is
// already gone.
void TkvComponentCollection::Remove(TkvComponentCollectionItem* AItem) {
  ItemNotification(AItem, ccnExtracting);
  auto it = std::find(FItems.begin(), FItems.end(), AItem);
  if (it != FItems.end()) FItems.erase(it);
  AItem->FCollection = nullptr;
  ItemNotification(AItem, ccnExtracted);
  Report(AItem, ccnExtracted);
}

void TkvComponentCollection::MoveItem(TkvComponentCollectionItem* AItem, Integer NewIndex) {
  Integer current = IndexOfItem(AItem);
  if (current < 0) return;
  // An index past either end goes to that end: inserting there would write outside the list (a
  // child order counts the manager's items after its bars, so callers pass such indexes).
  NewIndex = std::clamp(NewIndex, 0, ItemCount() - 1);
  // NewIndex is the place in the finished list, as the item is erased first. Moving A to 2 in A B
  // C D leaves B C D, then gives B C A D.
  FItems.erase(FItems.begin() + current);
  FItems.insert(FItems.begin() + NewIndex, AItem);
}

void TkvComponentCollection::Report(TkvComponentCollectionItem* AItem, TkvCollectionAction AAction) {
  if (FUpdateCount == 0) ReportChange(AItem, AAction);
}

void TkvComponentCollection::ReportChange(TkvComponentCollectionItem* AItem, TkvCollectionAction AAction) {
  FOnChange(this, AItem, AAction);
}

void TkvComponentCollection::ItemNotification(TkvComponentCollectionItem*, TkvCollectionAction) {}

void TkvComponentCollection::SetItemName(TkvComponentCollectionItem*) {}

// ---- Item ---------------------------------------------------------------------------------

TkvComponentCollectionItem::~TkvComponentCollectionItem() {
  TkvComponentCollectionItem::SetCollection(nullptr);
}

void TkvComponentCollectionItem::SetCollection(TkvComponentCollection* Value) {
  // Setting the same collection again must change nothing, or the item would move to the end and
  // get a new ID.
  if (Value == FCollection) return;
  if (FCollection) FCollection->Remove(this);
  if (Value) Value->Insert(this);
}

String TkvComponentCollectionItem::GetDisplayName() { return GetName(); }

void TkvComponentCollectionItem::SetIndex(Integer Value) {
  if (!FCollection || Value == PositionInCollection()) return;
  FCollection->MoveItem(this, Value);
  // A move shifts the neighbours too, so the change is reported for the whole list.
  SignalChanged(true);
}

Integer TkvComponentCollectionItem::PositionInCollection() const {
  return FCollection ? FCollection->IndexOfItem(this) : -1;
}

void TkvComponentCollectionItem::SignalChanged(bool AllItems) {
  if (GetComponentState().Contains(csDestroying) || !FCollection) return;
  FCollection->Report(AllItems ? nullptr : this, ccnChanged);
}

TComponent* TkvComponentCollectionItem::GetParentComponent() {
  return FCollection ? FCollection->GetParentComponent() : inherited::GetParentComponent();
}

bool TkvComponentCollectionItem::HasParent() { return GetParentComponent() != nullptr; }

void TkvComponentCollectionItem::SetParentComponent(TComponent* Value) {
  SetCollection(GetCollectionFromParent(Value));
}
