// The manager's categories of items: names with their visibility data, streamed with the form.

#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "vcl/StdCtrls.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/foundation/kvClasses.h"

// Category names live in the string list, and an entry's TqzBarCategoryData object, created on
// demand, holds its visibility. Items refer to their category by index, so insertions, deletions,
// exchanges and moves end in Renumber to keep those numbers in step with the list. The manager's
// methods read and change the visibility data, pass a changed items' visibility on to items and
// bars, and gather the items of a category. Streaming stores the two visibility settings as lists
// matched to the names by position.
TAVREN_CLASS_IMPL(TqzBarCategoryData)
TAVREN_CLASS_IMPL(TqzBarManagerCategories)

TqzBarManagerCategories::~TqzBarManagerCategories() {
  // The list owns its data objects through plain pointers, so they are freed here; entries without
  // data hold null, which delete accepts.
  for (Integer i = 0; i < GetCount(); ++i) delete GetObjects(i);
}

void TqzBarManagerCategories::Clear() {
  for (Integer i = 0; i < GetCount(); ++i) delete GetObjects(i);
  inherited::Clear();
}

// Returns null just for an index out of range; a missing data object is created on the spot. The
// const getters below read GetObjects directly, so a query allocates nothing.
TqzBarCategoryData* TqzBarManagerCategories::DataOf(Integer Index) {
  if (Index < 0 || Index >= GetCount()) return nullptr;
  if (!GetObjects(Index)) SetObjects(Index, new TqzBarCategoryData());
  return static_cast<TqzBarCategoryData*>(GetObjects(Index));
}

// ANewCategory maps an old number to its new one and is applied once per item, so it must describe
// the whole change in one step. Negative numbers mean no category and stay as they are.
void TqzBarManagerCategories::Renumber(const std::function<Integer(Integer)>& ANewCategory) {
  for (Integer i = 0; i < FBarManager->GetItemCount(); ++i) {
    TqzBarItem* item = FBarManager->GetItem(i);
    if (item->FCategory >= 0) item->FCategory = ANewCategory(item->FCategory);
  }
}

void TqzBarManagerCategories::InsertObject(Integer Index, const String& S, TObject* AObject) {
  inherited::InsertObject(Index, S, AObject);
  // Inserting at 1 turns item categories 0, 1, 2 into 0, 2, 3. During a move this is skipped,
  // because Move renumbers once at the end.
  if (!FMoving) Renumber([Index](Integer c) { return c >= Index ? c + 1 : c; });
}

// Deletes the category together with its items, unless a move is under way. The item loop runs
// backwards and checks i against the count again, because deleting one item may take others out of
// the manager too.
void TqzBarManagerCategories::Delete(Integer Index) {
  if (Index < 0 || Index >= GetCount()) {
    inherited::Delete(Index);
    return;
  }
  // Fetched before the entry goes, as the pointer can't be reached through the list afterwards.
  TObject* data = GetObjects(Index);
  inherited::Delete(Index);
  if (FMoving) {
    // Taken out for a move: the data goes along.
    return;
  }
  delete data;
  // The category's items go with it.
  for (Integer i = FBarManager->GetItemCount() - 1; i >= 0; --i)
    if (i < FBarManager->GetItemCount() && FBarManager->GetItem(i)->GetCategory() == Index) delete FBarManager->GetItem(i);
  // Must follow the deletion of the items: once renumbered, the items of the next category would
  // carry Index and be deleted as well. Deleting 1 turns 2 into 1 and 3 into 2.
  Renumber([Index](Integer c) { return c > Index ? c - 1 : c; });
  if (GetCount() == 0) Add(ResourceStringText(sqzBarDefaultCategoryName));
}

void TqzBarManagerCategories::Exchange(Integer Index1, Integer Index2) {
  inherited::Exchange(Index1, Index2);
  // Both directions are handled in one mapping; two passes would merge the two categories into
  // one.
  Renumber([Index1, Index2](Integer c) { return c == Index1 ? Index2 : c == Index2 ? Index1 : c; });
}

void TqzBarManagerCategories::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  // The inherited move takes the entry out and puts it back through Delete and InsertObject. The
  // flag keeps Delete from freeing the data and the items on the way.
  FMoving = true;
  try {
    inherited::Move(CurIndex, NewIndex);
  } catch (...) {
    // A flag left set would make later deletions keep their data and items and skip the
    // renumbering.
    FMoving = false;
    throw;
  }
  FMoving = false;
  // Moving 1 to 3 maps 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 maps 3 to 1, 1 to 2 and 2 to 3.
  // Numbers outside the span stay.
  Renumber([CurIndex, NewIndex](Integer c) {
    if (c == CurIndex) return NewIndex;
    if (CurIndex < NewIndex && c > CurIndex && c <= NewIndex) return c - 1;
    if (NewIndex < CurIndex && c >= NewIndex && c < CurIndex) return c + 1;
    return c;
  });
}

void TqzBarManagerCategories::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // The names go first, since the readers of the two lists below match values by position and drop
  // those beyond GetCount().
  DefineStringsProperty(this, Filer);
  Filer->DefineProperty(
      "ItemsVisibles", [this](TReader* R) { ReadItemsVisibles(R); }, [this](TWriter* W) { WriteItemsVisibles(W); },
      GetCount() > 0);
  Filer->DefineProperty(
      "Visibles", [this](TReader* R) { ReadVisibles(R); }, [this](TWriter* W) { WriteVisibles(W); }, GetCount() > 0);
}

void TqzBarManagerCategories::WriteItemsVisibles(TWriter* Writer) {
  Writer->WriteListBegin();
  for (Integer i = 0; i < GetCount(); ++i) Writer->WriteInteger(FBarManager->GetCategoryItemsVisible(i));
  Writer->WriteListEnd();
}

void TqzBarManagerCategories::ReadItemsVisibles(TReader* Reader) {
  Reader->ReadListBegin();
  for (Integer i = 0; !Reader->EndOfList(); ++i) {
    // Read even when there is no category for it, so that the reader reaches the end of the list.
    Integer value = Reader->ReadInteger();
    // An ordinal outside the enumeration leaves the category as it is.
    if (i < GetCount() && value >= ivNever && value <= ivAlways)
      FBarManager->SetCategoryItemsVisible(i, static_cast<TqzBarItemVisible>(value));
  }
  Reader->ReadListEnd();
}

void TqzBarManagerCategories::WriteVisibles(TWriter* Writer) {
  Writer->WriteListBegin();
  for (Integer i = 0; i < GetCount(); ++i) Writer->WriteBoolean(FBarManager->IsCategoryVisible(i));
  Writer->WriteListEnd();
}

void TqzBarManagerCategories::ReadVisibles(TReader* Reader) {
  Reader->ReadListBegin();
  for (Integer i = 0; !Reader->EndOfList(); ++i) {
    bool value = Reader->ReadBoolean();
    if (i < GetCount()) FBarManager->SetCategoryVisible(i, value);
  }
  Reader->ReadListEnd();
}

// ---- The manager's category operations -----------------------------------------------------

bool TqzBarManager::IsCategoryVisible(Integer Index) const {
  if (Index < 0 || Index >= FCategories->GetCount()) return false;
  auto* data = static_cast<TqzBarCategoryData*>(FCategories->GetObjects(Index));
  return !data || data->Visible;
}

TqzBarItemVisible TqzBarManager::GetCategoryItemsVisible(Integer Index) const {
  if (Index < 0 || Index >= FCategories->GetCount()) return ivNever;
  // An entry without data counts as ivAlways, the state before anything was set.
  auto* data = static_cast<TqzBarCategoryData*>(FCategories->GetObjects(Index));
  return data ? data->ItemsVisible : ivAlways;
}

void TqzBarManager::SetCategoryItemsVisible(Integer Index, TqzBarItemVisible Value) {
  TqzBarCategoryData* data = FCategories->DataOf(Index);
  if (!data) return;
  // While loading, the value is just noted in LoadedItemsVisible; neither ItemsVisible nor the
  // items change here.
  if (IsLoading()) {
    data->LoadedItemsVisible = Value;
    return;
  }
  ApplyCategoryItemsVisible(Index, Value);
}

namespace {

bool IsBarEmpty(TqzBar* ABar) { return ABar->GetItemLinks()->GetItemVisibleLinkCount() == 0; }

}  // namespace

void TqzBarManager::ApplyCategoryItemsVisible(Integer Index, TqzBarItemVisible Value) {
  TqzBarCategoryData* data = FCategories->DataOf(Index);
  if (!data || data->ItemsVisible == Value) return;
  const TqzBarItemVisible old = data->ItemsVisible;
  data->ItemsVisible = Value;
  if (!IsDesigning()) {
    // Bars already empty before the change are remembered, so that just those emptied by it are
    // hidden below.
    std::vector<TqzBar*> emptyBefore;
    if (FAutoHideEmptyBars)
      for (Integer i = 0; i < FBars->GetCount(); ++i)
        if (IsBarEmpty(FBars->GetBar(i))) emptyBefore.push_back(FBars->GetBar(i));
    BeginUpdate();
    try {
      // Items that followed the category follow it on; the others keep what they were given.
      std::vector<TqzBarItem*> items;
      for (Integer i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->GetCategory() == Index && GetItem(i)->GetVisible() == old) items.push_back(GetItem(i));
      // Items come back in the reverse of the order in which they are hidden: hidden as A, B, C,
      // they are shown as C, B, A.
      if (Value == ivAlways) std::reverse(items.begin(), items.end());
      for (TqzBarItem* item : items) item->SetVisible(Value);
      // Only a bar shown is hidden and marked: a bar the user had closed would otherwise be shown
      // again when the category comes back.
      if (FAutoHideEmptyBars)
        for (Integer i = 0; i < FBars->GetCount(); ++i) {
          TqzBar* bar = FBars->GetBar(i);
          bool wasEmpty = std::find(emptyBefore.begin(), emptyBefore.end(), bar) != emptyBefore.end();
          if (Value != ivAlways && IsBarEmpty(bar) && !wasEmpty && bar->GetVisible()) {
            bar->SetVisible(false);
            bar->SetHiddenBecauseEmpty(true);
          } else if (Value == ivAlways && bar->IsHiddenBecauseEmpty() && !IsBarEmpty(bar)) {
            bar->SetVisible(true);
          }
        }
    } catch (...) {
      // Keeps BeginUpdate balanced when a setter throws.
      EndUpdate();
      throw;
    }
    EndUpdate();
  }
  DesignerModified();
}

void TqzBarManager::SetCategoryVisible(Integer Index, bool Value) {
  TqzBarCategoryData* data = FCategories->DataOf(Index);
  if (!data) return;
  // Just the flag changes; the items' own visibility is left alone.
  data->Visible = Value;
  DesignerModified();
}

Integer TqzBarManager::VisibleCategoryToIndex(Integer N) const {
  if (IsDesigning()) return N;
  // N counts visible categories from 0. With categories visible, hidden, visible, N = 1 gives
  // index 2 and N = 2 gives -1.
  for (Integer i = 0, seen = 0; i < FCategories->GetCount(); ++i)
    if (IsCategoryVisible(i) && seen++ == N) return i;
  return -1;
}

TStrings* TqzBarManager::GetCategories() const { return FCategories.get(); }

void TqzBarManager::SetCategories(TStrings* Value) { FCategories->Assign(Value); }

void TqzBarManager::GetItemsOfCategory(Integer ACategory, TList* AList) const {
  AList->Clear();
  if (ACategory < 0 || ACategory >= FCategories->GetCount()) return;
  for (Integer i = 0; i < GetItemCount(); ++i)
    if (GetItem(i)->GetCategory() == ACategory) AList->Add(GetItem(i));
}

void TqzBarManager::CollectCategoryItems(Integer ACategory, TList* AList) const {
  GetItemsOfCategory(ACategory, AList);
  if (IsDesigning()) return;
  // Backwards, so that a deletion doesn't shift entries still to be checked.
  for (Integer i = AList->GetCount() - 1; i >= 0; --i) {
    auto* item = static_cast<TqzBarItem*>(AList->GetItems(i));
    if (!item->IsAvailable() || item->HostsWindow()) AList->Delete(i);
  }
}

String TqzBarManager::MakeUniqueItemName(TClass AItemClass) const {
  // Drops the first letter of the class name and takes the lowest free number: TqzBarCombo gives
  // qzBarCombo1, or qzBarCombo2 when that is taken.
  String base = String(AItemClass->Name).substr(1);
  for (Integer n = 1;; ++n)
    if (!FindItemByName(base + IntToStr(n))) return base + IntToStr(n);
}
