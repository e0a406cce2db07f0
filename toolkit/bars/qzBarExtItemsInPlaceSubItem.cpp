// The in-place sub-item: a menu entry whose links open right below it in the same menu.

#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Messages.h"

// Toggles a menu entry between collapsed and expanded, with its links placed into the same menu
// while expanded. A click or an arrow key reaches UserActivate, which flips Expanded; the setter
// then rebuilds the open menus, and ExpandLinksInto adds the links or leaves them out. Events and
// separator changes are timed around that rebuild, because it remakes the controls. Outside a menu
// the control falls back on inherited behaviour.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarInPlaceSubItem,
    PROPERTY(Expanded).Default(false),
    PROPERTY(KeepBeginGroupWhileExpanded).Default(false),
    PROPERTY(OnAfterExpand),
    PROPERTY(OnBeforeCollapse))
TAVREN_CLASS_IMPL(TqzBarInPlaceSubItemControl)
TAVREN_CLASS_IMPL(TqzBarInPlaceSubItemControlAccessibilityHelper)

// ---- Item ----------------------------------------------------------------------------------------

void TqzBarInPlaceSubItem::ExpandLinksInto(TqzBarItemLinks* ATargetLinks, Integer AIndex,
                                           TqzBarItemLink* AContainerLink, bool AFirstTime) {
  if (FExpanded) inherited::ExpandLinksInto(ATargetLinks, AIndex, AContainerLink, AFirstTime);
}

void TqzBarInPlaceSubItem::SetExpanded(bool Value) {
  if (FExpanded == Value) return;
  // Collapsing is announced before the flag changes and the menus are rebuilt, so handlers and
  // ApplyBeginGroup still meet the expanded layout. Expanding does the reverse and waits until the
  // new layout is there.
  if (!Value) {
    for (Integer i = 0; i < GetLinkCount(); ++i) {
      FOnBeforeCollapse(this, GetLink(i));
      ApplyBeginGroup(GetLink(i), false);
    }
  }
  FExpanded = Value;
  if (!IsLoading()) RebuildMenus();
  if (Value) {
    for (Integer i = 0; i < GetLinkCount(); ++i) {
      FOnAfterExpand(this, GetLink(i));
      ApplyBeginGroup(GetLink(i), true);
    }
  }
}

void TqzBarInPlaceSubItem::RebuildMenus() {
  // Gathered first: a rebuild remakes the links' controls.
  std::vector<TCustomqzBarControl*> menus;
  for (Integer i = 0; i < GetLinkCount(); ++i) {
    TCustomqzBarControl* bar = GetLink(i)->GetBarControl();
    // Two links may sit in the same menu, which should be rebuilt once.
    if (dynamic_cast<TqzBarSubMenuControl*>(bar) && std::find(menus.begin(), menus.end(), bar) == menus.end())
      menus.push_back(bar);
  }
  // Rebuilding one menu can close another in the list, so each is checked again before use.
  for (TCustomqzBarControl* menu : menus)
    if (IsLiveBarControl(menu)) menu->Rebuild();
}

// Starts a group at the entry after the expanded block, or ends it on collapse. With this link at
// index 2 and three links of its own, the target is 2 + 1 + 3 = 6. When nothing follows the block,
// nothing is set.
void TqzBarInPlaceSubItem::ApplyBeginGroup(TqzBarItemLink* ALink, bool AValue) {
  if (!FKeepBeginGroupWhileExpanded || dynamic_cast<TqzBarControl*>(ALink->GetBarControl())) return;
  TqzBarItemLinks* links = ALink->GetLinks();
  if (!links) return;
  // At design time the menus show the item collapsed, so the next entry follows it directly.
  Integer after = ALink->GetIndex() + 1;
  if (!GetComponentState().Contains(csDesigning)) after += GetItemLinks()->GetCount();
  if (after < links->GetCount()) links->GetLink(after)->SetBeginGroup(AValue);
}

// ---- Control -------------------------------------------------------------------------------------

bool TqzBarInPlaceSubItemControl::IsInMenu() { return dynamic_cast<TqzBarSubMenuControl*>(GetParent()) != nullptr; }

TClassOf<TqzBarItemControlDrawParams> TqzBarInPlaceSubItemControl::DrawParamsClass() {
  return TqzBarInPlaceSubItemControlDrawParams::ClassInfo();
}

void TqzBarInPlaceSubItemControl::FillDrawParams(bool ARefresh) {
  inherited::FillDrawParams(ARefresh);
  // Expanded is copied on a refresh, while the mark width is recomputed on each call in a menu.
  // GetWidth reads that width and relies on its having been filled.
  if (ARefresh) InPlaceParams()->Expanded = GetInPlaceSubItem()->GetExpanded();
  if (GetPaintType() == qzPaintMenu) InPlaceParams()->ExpandMarkWidth = Painter()->InPlaceSubItemTextStart(GetDrawParams());
}

void TqzBarInPlaceSubItemControl::UserActivate(bool AByMouse) {
  if (!IsInMenu()) {
    inherited::UserActivate(AByMouse);
    return;
  }
  // The toggle rebuilds the menu and this control with it: what is needed afterwards is taken now.
  TCustomqzBarControl* menu = GetParent();
  TqzBarItemLink* link = GetLink();
  // A position of -1 means the entry was not selected, so no selection is restored later.
  Integer position = IsSelected() ? link->GetIndex() : -1;
  TkvObjectLink* source = LinkToObject(link->GetSourceLink());
  TqzBarInPlaceSubItem* item = GetInPlaceSubItem();
  TkvObjectLink* itemRef = LinkToObject(item);
  item->ClickItem();
  // The click handler may have destroyed the item; its object link then holds null and the toggle
  // is skipped.
  if (itemRef->Ref) item->SetExpanded(!item->GetExpanded());
  ReleaseObjectLink(itemRef);
  if (position >= 0 && source->Ref && IsLiveBarControl(menu)) {
    TqzBarItemLinks* links = menu->GetItemLinks();
    TqzBarItemLink* again = links && position < links->GetCount() ? links->GetLink(position) : nullptr;
    // The same position may now hold another entry, so the selection returns only if the link
    // there comes from the same source link.
    if (again && again->GetSourceLink() == source->Ref && again->GetControl())
      menu->SetSelectedControl(again->GetControl());
  }
  ReleaseObjectLink(source);
}

void TqzBarInPlaceSubItemControl::PressAt(TMouseButton, TShiftState) {
  if (IsEnabled()) UserActivate(true);
}

// Left is wanted to collapse and Right to expand. In the other two cases the key is left to the
// menu.
bool TqzBarInPlaceSubItemControl::WantsKey(Word AKey) {
  if (!IsInMenu()) return inherited::WantsKey(AKey);
  bool expanded = GetInPlaceSubItem()->GetExpanded();
  return (AKey == VK_LEFT && expanded) || (AKey == VK_RIGHT && !expanded);
}

void TqzBarInPlaceSubItemControl::KeyDown(Word& AKey, TShiftState AShift) {
  if (!IsInMenu()) {
    inherited::KeyDown(AKey, AShift);
    return;
  }
  if (AKey != VK_LEFT && AKey != VK_RIGHT) return;
  // Cleared before activation, as the rebuild may destroy this control, and a key already used
  // should not be handled again.
  AKey = 0;
  UserActivate(false);
}

Integer TqzBarInPlaceSubItemControl::GetHeight() { return inherited::GetHeight() + (IsInMenu() ? 1 : 0); }

Integer TqzBarInPlaceSubItemControl::GetWidth() {
  if (!IsInMenu()) return inherited::GetWidth();
  // Must agree with what DrawInPlaceSubItem paints: the arrow gap, the caption and the expand
  // mark.
  return Painter()->ClassRef()->InPlaceSubItemArrowGap() + CaptionWidth() + InPlaceParams()->ExpandMarkWidth;
}

void TqzBarInPlaceSubItemControl::DrawInRect(const TRect& R, Byte AState) {
  if (AState == qzPaintMenu)
    Painter()->DrawInPlaceSubItem(GetDrawParams(), R);
  else
    inherited::DrawInRect(R, AState);
}
