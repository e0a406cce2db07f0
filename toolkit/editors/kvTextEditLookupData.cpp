// The lookup texts behind a text editor: current key, highlighted row and prefix search.

#include <algorithm>

#include "controls/ListBox.h"
#include "rtl/SysUtils.h"
#include "user/Rects.h"
#include "toolkit/editors/kvTextEdit.h"

// Keeps a text editor's place in its lookup items as two row numbers, FCurrentKey for the accepted
// item and FHighlightedRow for the marked one, with -1 meaning none. Keyboard steps, picks and
// typed text all end in StoreCurrentKey or HighlightRow, which refuse rows outside the items;
// MoveCurrentKey also reports the pick through FOnItemPicked. The list window is made on the first
// PrepareList, mirrors the highlighted row and writes its own row changes back through
// ListRowChanged.
Integer LookupStepTarget(Integer Base, TkvLookupStep Direction, Integer Count, Integer PageRows, bool Cycle) {
  Integer last = Count - 1;
  switch (Direction) {
    case lsFirst: return 0;
    case lsLast: return last;
    // With five rows, a step on from row 4 gives 0 when cycling and stays at 4 otherwise. From -1
    // it gives row 0.
    case lsNext: return Base >= last ? (Cycle ? 0 : Base) : Base + 1;
    case lsPrevious: return Base - 1 < 0 ? (Cycle ? last : Base) : Base - 1;
    case lsPageUp:
      if (Base <= 0) return Cycle ? last : Base;
      // A page moves by one row less than it shows, so one row stays in common: with 5 rows a
      // page, row 12 goes to 8, and row 2 stops at 0.
      return std::max(0, Base - PageRows + 1);
    case lsPageDown:
      if (Base == last && Cycle) return 0;
      // From no row at all the target is the last row of the first page: with 5 rows a page, -1
      // gives 4, then 4 gives 8, and never a row past the last.
      return std::min(last, Base == -1 ? PageRows - 1 : Base + PageRows - 1);
  }
  return Base;
}

TAVREN_CLASS_IMPL(TkvCustomTextEditLookupData)

TkvCustomTextEditLookupData::~TkvCustomTextEditLookupData() {
  // The list belongs to the editor as a component; it goes with the lookup that made it.
  delete FList;
}

TClassOf<TkvCustomTextEditLookupData> TkvCustomTextEditProperties::LookupDataClass() {
  return TkvCustomTextEditLookupData::ClassInfo();
}

TkvCustomEdit* TkvCustomTextEditLookupData::GetOwnerEdit() { return FOwnerEdit; }

// Keeps the owner's properties at hand for the length of a scan, so that ItemText does not look
// them up and cast them for each row. The former value is saved because scans nest: Locate opens
// one and calls FindText, which opens another.
TkvCustomTextEditLookupData::TScan::TScan(TkvCustomTextEditLookupData* Data)
    : FData(Data), FSaved(Data->FScanProperties) {
  Data->FScanProperties = Data->GetOwnerProperties();
}

TkvCustomTextEditLookupData::TScan::~TScan() { FData->FScanProperties = FSaved; }

TkvCustomTextEditProperties* TkvCustomTextEditLookupData::GetOwnerProperties() {
  if (FScanProperties) return FScanProperties;
  TkvCustomEdit* edit = GetOwnerEdit();
  return edit ? dynamic_cast<TkvCustomTextEditProperties*>(edit->GetEffectiveProperties()) : nullptr;
}

String TkvCustomTextEditLookupData::ItemText(Integer Index) {
  // Needs properties and a valid index. Callers get both by staying below ItemCount, which is 0
  // when there are no properties.
  return GetOwnerProperties()->GetLookupItems()->GetStrings(Index);
}

Integer TkvCustomTextEditLookupData::ItemCount() {
  TkvCustomTextEditProperties* properties = GetOwnerProperties();
  return properties ? properties->GetLookupItems()->GetCount() : 0;
}

// Compares whole texts without regard to case; of equal items the first one wins.
Integer TkvCustomTextEditLookupData::FindText(const String& Text) {
  TScan scan(this);
  Integer count = ItemCount();
  for (Integer i = 0; i < count; ++i)
    if (AnsiSameText(ItemText(i), Text)) return i;
  return -1;
}

String TkvCustomTextEditLookupData::KeyText(const Variant& Key) {
  return VarIsNull(Key) || VarIsEmpty(Key) ? String() : KeyText(Key.AsInteger());
}

String TkvCustomTextEditLookupData::KeyText(Integer Key) {
  return Key >= 0 && Key < ItemCount() ? ItemText(Key) : String();
}

void TkvCustomTextEditLookupData::StoreCurrentKey(Integer Key) {
  // A key outside the items leaves the current key and the highlight as they were, while -1 is
  // valid and clears both.
  if (Key < -1 || Key >= ItemCount()) return;
  FCurrentKey = Key;
  HighlightRow(Key);
}

void TkvCustomTextEditLookupData::HighlightRow(Integer Index) {
  if (Index < -1 || Index >= ItemCount()) return;
  // -1 is let through even when nothing is highlighted, so that the list still scrolls back to its
  // top.
  if (Index == FHighlightedRow && Index != -1) return;
  if (FList) {
    // Through row 0, so that the list scrolls back to the top.
    if (Index == -1 && FList->GetItems()->GetCount() > 0) FList->SetItemIndex(0);
    FList->SetItemIndex(Index);
  }
  // Written last, because each SetItemIndex above fires ListRowChanged, which overwrites this
  // field, with 0 on the way to -1.
  FHighlightedRow = Index;
}

void TkvCustomTextEditLookupData::MoveCurrentKey(const Variant& Key) {
  MoveCurrentKey(VarIsNull(Key) || VarIsEmpty(Key) ? -1 : Key.AsInteger());
}

void TkvCustomTextEditLookupData::MoveCurrentKey(Integer Key) {
  Integer old = FCurrentKey;
  StoreCurrentKey(Key);
  FTextChangeLock = true;
  try {
    // An unchanged key is still reported when the editor shows another text: key 2 stands for
    // "Berlin" but the editor holds "Ber". The comparison minds case.
    if (FCurrentKey != old || (Key >= 0 && Key < ItemCount() && KeyText(Key) != EditorText())) FOnItemPicked(this);
  } catch (...) {
    FTextChangeLock = false;
    throw;
  }
  FTextChangeLock = false;
}

void TkvCustomTextEditLookupData::Step(TkvLookupStep Direction, bool Cycle) {
  Integer count = ItemCount();
  if (count == 0) return;
  // Steps go on from the highlighted row, which may have moved away from the current key while the
  // list was open.
  Integer base = FHighlightedRow != -1 ? FHighlightedRow : FCurrentKey;
  Integer target = LookupStepTarget(base, Direction, count, GetOwnerProperties()->LookupPageRows(), Cycle);
  TkvCustomEdit* edit = GetOwnerEdit();
  bool listShown = FList && FList->IsVisible();
  // With the list hidden a step changes the key at once. With it shown, that takes immediate
  // updating and an editor that agrees to be edited; otherwise only the highlight moves and the
  // key waits for PickHighlightedRow.
  if (!listShown || (GetOwnerProperties()->GetImmediateUpdateText() && edit->RequestEdit()))
    MoveCurrentKey(target);
  else
    HighlightRow(target);
}

void TkvCustomTextEditLookupData::PickHighlightedRow() {
  if (FHighlightedRow == -1) return;
  Integer row = FHighlightedRow;
  if (FCurrentKey == row && !GetOwnerEdit()->RequestEdit()) return;
  Integer old = FCurrentKey;
  MoveCurrentKey(row);
  if (FCurrentKey == old) FOnItemPicked(this);
}

void TkvCustomTextEditLookupData::RehighlightCurrentKey() {
  if (!EditorSwitchingEditMode()) HighlightRow(FCurrentKey);
}

void TkvCustomTextEditLookupData::EditorTextChanged() {
  if (EditorSwitchingEditMode()) return;
  // A highlighted row that already matches the text is kept; a new search from the top could land
  // on an earlier item with the same beginning.
  if (FHighlightedRow < ItemCount() && AnsiSameText(KeyText(FHighlightedRow), EditorText())) return;
  String text = EditorText(), tail;
  Locate(text, tail, true, false);
}

bool TkvCustomTextEditLookupData::EditorSwitchingEditMode() {
  TkvCustomEdit* edit = GetOwnerEdit();
  return edit && edit->IsSwitchingEditMode();
}

String TkvCustomTextEditLookupData::EditorText() {
  String text;
  if (TkvCustomEdit* edit = GetOwnerEdit()) edit->ReadDisplayText(text);
  return text;
}

// ---- The list ---------------------------------------------------------------------------------

TkvCustomEditListBoxClass TkvCustomTextEditLookupData::ListBoxClass() { return TkvCustomEditListBoxClass(); }

TWinControl* TkvCustomTextEditLookupData::ListControl() { return FList; }

void TkvCustomTextEditLookupData::ListRowChanged(TObject*) { FHighlightedRow = FList->GetItemIndex(); }

void TkvCustomTextEditLookupData::SyncListRowCount() {
  // The list's own items are empty strings that only supply the number of rows.
  if (FList) FList->SetRowCount(ItemCount());
}

void TkvCustomTextEditLookupData::ItemListChanged() { SyncListRowCount(); }

void TkvCustomTextEditLookupData::PrepareList(TWinControl* Parent) {
  TkvCustomEdit* edit = GetOwnerEdit();
  if (!FList) {
    TkvCustomEditListBoxClass listClass = ListBoxClass();
    if (!listClass) return;
    FList = listClass.Create(edit);
  }
  TkvContainerStyle* style = edit->GetActiveStyle();
  FList->SetColor(style->GetColor());
  FList->GetFont()->Assign(style->GetEffectiveFont());
  FList->GetCanvas()->GetFont()->Assign(style->GetEffectiveFont());
  FList->SetParent(Parent);
  FList->SetOnSelectionChanged(MakeEvent<&TkvCustomTextEditLookupData::ListRowChanged>(this));
  SyncListRowCount();
  // Comes after the row count, so that the row exists, and after the handler is attached, so that
  // the row the list really took is written back to FHighlightedRow.
  FList->SetItemIndex(FHighlightedRow);
  FList->PrepareForShowing();
  EditorTextChanged();
}

void TkvCustomTextEditLookupData::PlaceList(const TRect& R) {
  if (!FList) return;
  FList->SetBoundsRect(R);
  if (!FList->HandleAllocated()) return;
  // Set again, so that the window measures its horizontal range for the new width.
  WPARAM width = FList->Perform(LB_GETHORIZONTALEXTENT, 0, 0);
  FList->Perform(LB_SETHORIZONTALEXTENT, 0, 0);
  FList->Perform(LB_SETHORIZONTALEXTENT, width, 0);
}

bool TkvCustomTextEditLookupData::PointOverList(const TPoint& ScreenPoint) {
  if (!FList) return false;
  // Client coordinates meet the client rectangle: held against the bounds, which lie in the
  // parent's coordinates, a point would be judged by where the list sits in its parent.
  TRect client = FList->GetClientRect();
  return PtInRect(&client, FList->ScreenToClient(ScreenPoint));
}

bool TkvCustomTextEditLookupData::Locate(String& Text, String& Tail, bool Exact, bool FromCurrent) {
  // The key is stored after the scan: storing it runs the owner's handlers.
  Integer key = -1;
  bool found = false;
  {
    TScan scan(this);
    Integer count = ItemCount();
    // Exact alone does not ask for whole matches: the properties must have exact lookup on as
    // well, otherwise beginnings are matched.
    bool prefix = !Exact || !GetOwnerProperties()->GetExactLookup();
    if (count > 0 && !prefix) {
      key = FindText(Text);
      found = key != -1;
      if (found) Tail.clear();
    } else {
      if (count > 0 && !Text.empty()) {
        size_t n = Text.size();
        for (Integer i = (FromCurrent ? FHighlightedRow : -1) + 1; i < count && !found; ++i) {
          String item = ItemText(i);
          if (!AnsiStartsText(Text, item)) continue;
          // Text takes the item's own spelling and Tail the rest: typed "be" against "Berlin"
          // gives "Be" and "rlin". Without a match both stay as they came.
          Text = item.substr(0, n);
          Tail = item.substr(n);
          key = i;
          found = true;
        }
      }
      // A list style keeps the key a typed text last matched.
      TkvCustomTextEditProperties* properties = GetOwnerProperties();
      Byte style = properties ? properties->EditingStyleCode() : Byte(kvEditingFreeText);
      if (!found && prefix && ((style == kvEditingListText && !Text.empty()) || style == kvEditingStrictList))
        return false;
    }
  }
  // A miss that gets this far stores -1, which clears the key and the highlight.
  StoreCurrentKey(key);
  return found;
}
