// An item control's view info: the levels it may take, the width per level (cached) and the
// values a layout owner keeps on it.

#include "toolkit/bars/qzBarControl.h"

// Answers a layout owner's questions about one item control: where it stands, how it groups and
// how wide it is at a view level. The constructor reads the control's possible and permitted
// levels once, so later changes to them are not seen here. Widths are measured on demand and kept
// per level until ResetLevelWidths drops them.
TAVREN_CLASS_IMPL(TqzBarItemControlViewInfo)

namespace {

// Tries the levels from the highest value down, so the first hit is the most compact one; an empty
// set gives ivlDefault.
TqzBarItemViewLevel MostCompactOf(TqzBarItemViewLevels ALevels) {
  for (Integer level = ivlControlOnly; level >= ivlLargeIconWithText; --level)
    if (ALevels.Contains(static_cast<TqzBarItemViewLevel>(level))) return static_cast<TqzBarItemViewLevel>(level);
  return ivlDefault;
}

}  // namespace

TqzBarItemControlViewInfo::TqzBarItemControlViewInfo(TqzBarItemControl* AControl)
    : TkvInterfacedPersistent(nullptr), FControl(AControl) {
  TqzBarItemViewLevels possible = AControl->GetPossibleViewLevels();
  FPermittedLevels = AControl->PermittedLevels();
  FMostCompactLevel = MostCompactOf(possible);
  TqzBarItemViewLevel compactPermitted = MostCompactOf(FPermittedLevels);
  // When nothing more compact than ivlLargeIconWithText is permitted, the group level comes from
  // the possible levels instead.
  FButtonGroupLevel = compactPermitted == ivlLargeIconWithText ? FMostCompactLevel : compactPermitted;
  ResetLevelWidths();
}

HRESULT TqzBarItemControlViewInfo::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

void TqzBarItemControlViewInfo::ResetLevelWidths() {
  for (TLevelWidth& entry : FLevelWidthCache) entry.Valid = false;
}

TqzBarItemAlign TqzBarItemControlViewInfo::GetAlign() {
  TqzBarItem* item = FControl->GetItem();
  return item ? item->GetAlign() : iaLeft;
}

TqzBarItemPosition TqzBarItemControlViewInfo::GetPosition() {
  TqzBarItemLink* link = FControl->GetLink();
  return link ? link->GetPosition() : ipBeginsNewRow;
}

TqzBarButtonGroupPosition TqzBarItemControlViewInfo::GetButtonGroupPosition() {
  TqzBarItemLink* link = FControl->GetLink();
  return link && FControl->CanJoinButtonGroup() ? link->GetButtonGroup() : bgpNone;
}

bool TqzBarItemControlViewInfo::GetBeginGroup() {
  TqzBarItemLink* link = FControl->GetLink();
  return link && link->GetBeginGroup();
}

bool TqzBarItemControlViewInfo::IsColumnedItem(bool ACheckCollapsed,
                                               TInterfacePtr<IqzBarColumnedItemViewInfo>& AColumnedItem) {
  IqzBarColumnedItemViewInfo* columned = nullptr;
  if (QueryInterface(IqzBarColumnedItemViewInfo::IID, reinterpret_cast<void**>(&columned)) != S_OK) return false;
  // Filled even for a collapsed item that makes the answer false.
  AColumnedItem = columned;
  return !(ACheckCollapsed && columned->GetCollapsed());
}

Integer TqzBarItemControlViewInfo::GetWidth(TqzBarItemViewLevel ALevel) {
  TInterfacePtr<IqzBarColumnedItemViewInfo> columned;
  // An expanded columned item is measured by its column count, past both the level check and the
  // cache.
  if (IsColumnedItem(true, columned)) return columned->GetWidthForColumns(columned->GetColumnCount());
  // ivlDefault is never permitted: a layout owner asks for the real levels only.
  if (ALevel >= ivlDefault || !FPermittedLevels.Contains(ALevel)) throw Exception("Testing! The level is not allowed");
  TLevelWidth& entry = FLevelWidthCache[ALevel];
  if (!entry.Valid) {
    TqzBarItemViewLevel previous = FCurrentLevel;
    FCurrentLevel = ALevel;
    // Puts the level back even when CalcWidth throws; Valid is set only afterwards, so a failed
    // measurement is not cached.
    struct TRestore {
      TqzBarItemControlViewInfo* Info;
      TqzBarItemViewLevel Level;
      ~TRestore() { Info->FCurrentLevel = Level; }
    } restore{this, previous};
    entry.Width = FControl->CalcWidth();
    entry.Valid = true;
  }
  return entry.Width;
}
