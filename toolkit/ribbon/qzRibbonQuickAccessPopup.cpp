/*
 * Paints, sizes and places the popup of the quick access toolbar's window. The painter hands
 * drawing to the ribbon's colour scheme and draws nothing while there is no ribbon or no scheme.
 * The bar control asks its opener bar for the toolbar whenever it needs the ribbon or must know
 * whether links are hidden. That last answer picks one of two ways in ShowAsPopup: a visible
 * popup, or a window with an empty region whose customize menu drops down at the mark.
 */
#include "toolkit/ribbon/qzRibbonQuickAccessPopup.h"

#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonQuickAccessCustomize.h"
#include "toolkit/ribbon/qzRibbonSkins.h"
#include "gdi/Regions.h"
#include "user/Painting.h"

TAVREN_CLASS_IMPL(TqzRibbonQuickAccessPopupPainter)
TAVREN_CLASS_IMPL(TqzRibbonQuickAccessPopupBarControl)

// ---- Painter ---------------------------------------------------------------------------------

void TqzRibbonQuickAccessPopupPainter::DrawBarBackground(TCustomqzBarControl* ABarControl, TkvCanvas* ACanvas) {
  if (TqzCustomRibbonSkin* scheme = GetRibbon() ? GetRibbon()->GetColorScheme() : nullptr)
    scheme->DrawQuickAccessPopupBackground(ACanvas->DCHandle(), ABarControl->GetClientRect());
}

// The skin gets the whole client rectangle, as in DrawBarBackground, and the clip limits the
// drawing to AClipRect; passing AClipRect as the target would fit the full picture into that part.
// SaveDC and RestoreDC keep the narrowed clip from reaching the caller.
void TqzRibbonQuickAccessPopupPainter::FillToolbarBackground(TCustomqzBarControl* ABarControl, HDC DC, TColor, HBRUSH,
                                                             const TRect&, const TRect& AClipRect) {
  TqzCustomRibbonSkin* scheme = GetRibbon() ? GetRibbon()->GetColorScheme() : nullptr;
  if (!scheme) return;
  const int saved = SaveDC(DC);
  IntersectClipRect(DC, AClipRect.Left, AClipRect.Top, AClipRect.Right, AClipRect.Bottom);
  scheme->DrawQuickAccessPopupBackground(DC, ABarControl->GetClientRect());
  RestoreDC(DC, saved);
}

void TqzRibbonQuickAccessPopupPainter::DrawCustomizeButton(HDC DC, const TRect& R, Integer AState) {
  TqzCustomRibbonSkin* scheme = GetRibbon() ? GetRibbon()->GetColorScheme() : nullptr;
  if (!scheme) return;
  if (AState != 0) scheme->DrawSmallButton(DC, R, AState);
  // The mark has pictures for states 0, 2 and 4, so state 3 borrows the mark of state 2 while the
  // button face still gets 3.
  scheme->DrawQuickAccessMark(DC, R, AState == 3 ? 2 : AState);
}

// ---- Popup -----------------------------------------------------------------------------------

TqzBarControl* NewQuickAccessPopupBarControl(TqzBarControl* AParent, TqzBar* ABar) {
  return new TqzRibbonQuickAccessPopupBarControl(static_cast<TqzRibbonQuickAccessBarControl*>(AParent), ABar);
}

// AToolbar is dereferenced for the painter's ribbon, so it must not be null.
TqzRibbonQuickAccessPopupBarControl::TqzRibbonQuickAccessPopupBarControl(TqzRibbonQuickAccessBarControl* AToolbar,
                                                                         TqzBar* ABar)
    : TqzRibbonQuickAccessBarControl(AToolbar, ABar, TqzChildBar{}),
      FPainter(std::make_unique<TqzRibbonQuickAccessPopupPainter>(AToolbar->Ribbon())) {}

TqzRibbonQuickAccessPopupBarControl::~TqzRibbonQuickAccessPopupBarControl() {
  // Deactivating belongs in the destructor's body, where FPainter still exists; members are
  // destroyed after it.
  if (!IsDestroying() && GetActive()) ChangeActive(false);
}

// Null without an opener or when the opener is of another class; the callers test for it.
TqzRibbonQuickAccessBarControl* TqzRibbonQuickAccessPopupBarControl::Toolbar() const {
  return dynamic_cast<TqzRibbonQuickAccessBarControl*>(GetOpenerBar());
}

bool TqzRibbonQuickAccessPopupBarControl::ToolbarHidesLinks() const {
  TqzRibbonQuickAccessBarControl* toolbar = Toolbar();
  return toolbar && toolbar->GetLinksHidden();
}

TqzCustomRibbon* TqzRibbonQuickAccessPopupBarControl::Ribbon() {
  TqzRibbonQuickAccessBarControl* toolbar = Toolbar();
  return toolbar ? toolbar->Ribbon() : nullptr;
}

bool TqzRibbonQuickAccessPopupBarControl::HasShadow() { return ToolbarHidesLinks() && inherited::HasShadow(); }

void TqzRibbonQuickAccessPopupBarControl::PopupSize(TSize& ASize) {
  HandleNeeded();
  TRect mark, work;
  GetParentOpenerRect(mark);
  WorkAreaAtPoint(mark.TopLeft(), work);
  CalcSize(dsNone, work.Width(), ASize);
}

void TqzRibbonQuickAccessPopupBarControl::ShowAsPopup(const TRect& AOwnerRect) {
  const bool hidesLinks = ToolbarHidesLinks();
  HandleNeeded();
  PlaceAsPopup(AOwnerRect, false);
  // Unseen, the popup only holds the customize entry (after the placing, whose resize gives a
  // popup its look's outline).
  if (!hidesLinks) SetWindowRgn(GetHandle(), CreateRectRgn(0, 0, 0, 0), TRUE);
  // The links were placed in the window's first size: they take its popup size now.
  CalcViewInfoNow();
  ChangeActive(true);
  RepaintAll();
  if (!hidesLinks) OpenCustomizeMenuAtMark();
}

// Counts on the customize entry being the last visible link, and does nothing when that link's
// control is of another class.
void TqzRibbonQuickAccessPopupBarControl::OpenCustomizeMenuAtMark() {
  TqzBarItemLinks* links = GetItemLinks();
  TqzBarItemLink* last = links && links->GetVisibleLinkCount() > 0
                             ? links->GetVisibleLink(links->GetVisibleLinkCount() - 1)
                             : nullptr;
  auto* entry = last ? dynamic_cast<TqzRibbonQuickAccessPopupSubItemControl*>(last->GetControl()) : nullptr;
  TqzRibbonQuickAccessBarControl* toolbar = Toolbar();
  if (!entry || !toolbar) return;
  TRect mark;
  toolbar->MarkScreenRect(mark);
  TPoint offset;
  ClientOffset(offset);
  const TRect& r = last->GetItemRect();
  // Moves the window so that the entry, not the window's corner, lands on the mark. With the mark
  // at 200, a client offset of 3 and the entry at 3, the window goes to 194 and the entry to 194 +
  // 3 + 3 = 200.
  SetWindowPos(GetHandle(), nullptr, mark.Left - offset.X - r.Left, mark.Top - offset.Y - r.Top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetSelectedControl(entry);
  entry->OpenSubMenu(false);
  TqzBarSubMenuControl* menu = entry->GetSubMenu();
  // During keyboard navigation the selection is left alone; otherwise the menu's first selectable
  // link is selected here.
  if (!menu || NavigationControllerInstance()->InNavigationMode()) return;
  TqzBarItemLink* first = menu->GetItemLinks() ? menu->GetItemLinks()->FirstSelectableLink() : nullptr;
  if (first && first->GetControl()) menu->SetSelectedControl(first->GetControl());
}
