// The close button a main menu shows at its far end while the manager's ShowCloseButton is set:
// where it lies, its hot and pressed states, and the click that raises the manager's
// close-button notification. The system buttons of a maximized MDI child would share this place;
// the platform has no MDI, so the close button is the only one.

#include "toolkit/bars/qzBarToolbarControl.h"

#include "user/Rects.h"

namespace {

// Index of the close button among the system buttons (minimize, restore, close).
constexpr Integer kCloseButton = 2;

}  // namespace

bool TqzBarControl::ShowsMDIButtons() { return IsMainMenu() && GetControlBarManager()->GetShowCloseButton(); }

Integer TqzBarControl::MDIButtonsLength() { return ShowsMDIButtons() ? FMDIButtonSize.cx : 0; }

Integer TqzBarControl::MDIButtonsThickness() { return ShowsMDIButtons() ? FMDIButtonSize.cy : 0; }

void TqzBarControl::GetMDIButtonRect(TRect& R) {
  R = TRect();
  if (!ShowsMDIButtons()) return;
  const bool vertical = IsVertical();
  const TRect client = GetClientRect();
  // Along and across the bar; a vertical bar's columns count across from its right edge.
  const Integer clientAcross = vertical ? client.Width() : client.Height();
  const Integer length = (vertical ? client.Height() : client.Width()) - (IsFloating() ? 0 : MarkSize());
  const Integer along = vertical ? FMDIButtonSize.cy : FMDIButtonSize.cx;
  const Integer thick = vertical ? FMDIButtonSize.cx : FMDIButtonSize.cy;
  Integer top = (clientAcross - thick) / 2;
  if (IsMultiLineLayout()) {
    // In the last row after its last link when there is room, else in a band of their own.
    top = clientAcross - thick;
    TqzBarItemLinks* links = GetItemLinks();
    for (Integer i = links ? links->GetVisibleLinkCount() - 1 : -1; i >= 0; --i) {
      TqzBarItemLink* link = links->GetVisibleLink(i);
      TRect r = link->GetItemRect();
      if (IsRectEmpty(&r)) continue;
      const Integer end = vertical ? r.Bottom : r.Right;
      const Integer rowStart = vertical ? client.Width() - r.Right : r.Top;
      const Integer rowHeight = link->GetRowHeight();
      const Integer size = vertical ? r.Width() : r.Height();
      if (end + along <= length) top = rowStart - (rowHeight - size) / 2 + (rowHeight - thick) / 2;
      break;
    }
  }
  const TRect turned(length - along, top, length, top + thick);
  R = vertical ? TRect(client.Width() - turned.Bottom, turned.Left, client.Width() - turned.Top, turned.Right)
               : turned;
}

Integer TqzBarControl::MDIButtonState() {
  if (FMDIButtonPressed) return FMDIButtonHot ? 4 : 3;
  return FMDIButtonHot ? 2 : 0;
}

bool TqzBarControl::IsOverMDIButton(const TPoint& P) {
  TRect r;
  GetMDIButtonRect(r);
  return PtInRect(&r, P) != 0;
}

void TqzBarControl::RepaintMDIButtons() {
  if (!HandleAllocated()) return;
  TRect r;
  GetMDIButtonRect(r);
  RECT area = r;
  InvalidateRect(GetHandle(), &area, FALSE);
}

void TqzBarControl::SetMDIButtonHot(bool AHot) {
  if (FMDIButtonHot == AHot) return;
  FMDIButtonHot = AHot;
  RepaintMDIButtons();
}

void TqzBarControl::StartMDIButtonPress() {
  FMDIButtonPressed = true;
  FMDIButtonHot = true;
  RepaintMDIButtons();
  SetCapture(GetHandle());
}

void TqzBarControl::EndMDIButtonPress() {
  // Cleared first: giving the capture back reports a capture change, which ends a press too.
  FMDIButtonPressed = false;
  FMDIButtonHot = false;
  if (GetCapture() == GetHandle()) ReleaseCapture();
  RepaintMDIButtons();
}

void TqzBarControl::DrawMDIButtons(TkvCanvas* ACanvas) {
  TRect r;
  GetMDIButtonRect(r);
  if (IsRectEmpty(&r)) return;
  Painter()->DrawMDIButton(this, kCloseButton, r, ACanvas->DCHandle(), MDIButtonState());
  ACanvas->ClipOutRect(r);
}
