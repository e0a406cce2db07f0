// Quick customization: the "Add or Remove Buttons" entry, its menu and its check entries.

#include "toolkit/bars/qzBarQuickCust.h"

#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarToolbarControl.h"

// Builds and draws the menu that shows or hides a toolbar's links. Opening the sub item clears the
// old entries and has the toolbar add new ones before the menu window is made. An entry link
// carries only an index in its Data, which the item turns into a weak reference to the toolbar
// link. The entry controls look that link up again on each query, so caption, images and check
// mark follow its current state, and a click flips its visibility.
TAVREN_CLASS_IMPL(TqzBarQuickAccessItem)
TAVREN_CLASS_IMPL(TqzBarQuickAccessSubControl)
TAVREN_CLASS_IMPL(TqzBarQuickCustItem)
TAVREN_CLASS_IMPL(TqzBarQuickCustExtButton)
TAVREN_CLASS_IMPL(TqzCustomQuickCustItemControl)
TAVREN_CLASS_IMPL(TqzBarQuickCustItemControl)
TAVREN_CLASS_IMPL(TqzBarQuickCustExtButtonControl)

// ---- The sub item and its menu -------------------------------------------------------------------

TqzBarQuickAccessItem::TqzBarQuickAccessItem(TComponent* AOwner) : TqzBarSubItem(AOwner) { SetInternalLinks(true); }

TqzBarControl* TqzBarQuickAccessItem::GetToolbar() const { return FToolbar.Get(); }

void TqzBarQuickAccessItem::SetToolbar(TqzBarControl* Value) { FToolbar = Value; }

void TqzBarQuickAccessItem::FillEntries() {
  // The old entries must go first, or each opening would append another set. If the toolbar has
  // been freed, the weak reference gives null and no entry is added.
  TqzBarDesignController::FreeLinkItems(GetItemLinks());
  if (TqzBarControl* toolbar = FToolbar.Get()) toolbar->FillQuickCustomizeList(GetItemLinks());
}

TqzBarSubMenuControl* TqzBarQuickAccessItem::CreateSubMenuControl() {
  FillEntries();
  return new TqzBarQuickAccessSubControl(GetBarManager());
}

// ---- Entries -------------------------------------------------------------------------------------

TqzBarItemLink* TqzBarQuickCustItem::AddRepresentingLink(TqzBarItemLinks* ALinks, TqzBarItemLink* ASource) {
  TqzBarItemLink* link = ALinks->AddLinkForItem(this);
  // Taken before the append, the size is the index the new reference will get: with two stored,
  // this entry gets Data 2 and its reference becomes FRepresented[2]. References are only
  // appended, so earlier indices stay valid.
  link->SetData(static_cast<intptr_t>(FRepresented.size()));
  FRepresented.emplace_back(ASource);
  return link;
}

TqzBarItemLink* TqzBarQuickCustItem::RepresentedLink(TqzBarItemLink* AEntry) const {
  intptr_t index = AEntry ? AEntry->GetData() : -1;
  // A null entry arrives here as -1. With three references stored, indices 0 to 2 pass and 3 is
  // refused.
  if (index < 0 || index >= static_cast<intptr_t>(FRepresented.size())) return nullptr;
  return FRepresented[static_cast<size_t>(index)].Get();
}

Integer TqzCustomQuickCustItemControl::GetWidth() {
  return TqzBarButtonControl::GetWidth() + GetParent()->ItemHeightFor(this);
}

void TqzCustomQuickCustItemControl::DrawInRect(const TRect& R, Byte AState) {
  TqzBarPainter* painter = Painter();
  HDC DC = GetCanvas()->DCHandle();
  bool checked = IsChecked();
  TRect square = R;
  Integer right = R.Left;
  // The button is drawn from right onwards, so this call has to come before the base class draws.
  painter->ClassRef()->SetQuickItemRect(this, DC, checked, right, square);
  TqzBarButtonControl::DrawInRect(TRect(right, R.Top, R.Right, R.Bottom), AState);
  // The square is a glyph area without a glyph: its image frame shows the check state, as a
  // checked menu entry's does, round the centred mark.
  TqzBarButtonLikeControlDrawParams* params = ButtonParams();
  // Only the check square borrows DownLook; the old value is put back for whoever uses these
  // parameters next.
  const bool down = params->DownLook;
  params->DownLook = checked;
  painter->PaintItemGlyph(params, DC, true, square, square);
  params->DownLook = down;
  painter->ClassRef()->DrawQuickItemCheck(this, DC, checked ? 1 : 0, square);
}

TqzBarItemLink* TqzBarQuickCustItemControl::RepresentedLink() {
  auto* item = dynamic_cast<TqzBarQuickCustItem*>(GetItem());
  return item ? item->RepresentedLink(GetLink()) : nullptr;
}

String TqzBarQuickCustItemControl::GetCaption() {
  TqzBarItemLink* link = RepresentedLink();
  return link ? link->GetCaption() : String();
}

TBitmap* TqzBarQuickCustItemControl::LinkGlyph() {
  TqzBarItemLink* link = RepresentedLink();
  return link ? link->GetGlyph() : nullptr;
}

Integer TqzBarQuickCustItemControl::ImageIndexOf() {
  TqzBarItemLink* link = RepresentedLink();
  return link && link->GetItem() ? link->GetItem()->GetImageIndex() : -1;
}

String TqzBarQuickCustItemControl::GetHint() {
  TqzBarItemLink* link = RepresentedLink();
  return link && link->GetItem() ? link->GetItem()->GetHint() : String();
}

TBitmap* TqzBarQuickCustItemControl::LargeGlyphOf() {
  TqzBarItemLink* link = RepresentedLink();
  return link && link->GetItem() ? link->GetItem()->GetLargeGlyph() : nullptr;
}

Integer TqzBarQuickCustItemControl::LargeImageIndexOf() {
  TqzBarItemLink* link = RepresentedLink();
  return link && link->GetItem() ? link->GetItem()->GetLargeImageIndex() : -1;
}

TShortCut TqzBarQuickCustItemControl::ShortCutOf() {
  TqzBarItemLink* link = RepresentedLink();
  return link && link->GetItem() ? link->GetItem()->GetShortCut() : 0;
}

bool TqzBarQuickCustItemControl::IsChecked() {
  TqzBarItemLink* link = RepresentedLink();
  return link && link->GetVisible();
}

void TqzBarQuickCustItemControl::DoClick(bool AByMouse) {
  // The toolbar re-lays itself out when the link changes, which may rebuild this menu too.
  TWeakRef<TqzBarItemLink> represented = RepresentedLink();
  // The base click or the visibility change may destroy this control. The object link tells
  // afterwards whether it still lives, so no member is touched until self->Ref is checked, and the
  // link is released on either path.
  TkvObjectLink* self = LinkToObject(this);
  TqzBarButtonControl::DoClick(AByMouse);
  if (TqzBarItemLink* link = represented.Get()) link->SetVisible(!link->GetVisible());
  if (self->Ref && GetParent()) GetParent()->RepaintControl(this);
  ReleaseObjectLink(self);
}

Integer TqzBarQuickCustExtButtonControl::TextIndent() {
  Integer indent = TqzCustomQuickCustItemControl::TextIndent();
  return GetParent() ? indent + GetParent()->ItemHeightFor(this) : indent;
}
