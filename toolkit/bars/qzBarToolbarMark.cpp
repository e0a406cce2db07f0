// The toolbar's mark: its hot and pressed states with the 50 ms timer that ends a hot mark the
// cursor left, the links it offers when pressed, and the popup toolbars it opens, placed beside
// it and kept on the work area.

#include <algorithm>

#include "toolkit/bars/qzBarAccessibility.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarQuickCust.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "rtl/SysUtils.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/Timers.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

namespace {

// Runs a small state machine held in FMarkState, where 1 is hot, 2 has the quick popup open and 0
// is neither. ChangeMarkState makes the transitions: it ends the timer, opens or deletes
// FQuickPopup, updates the hint and repaints. MarkScreenRect gives the mark's place to the cursor
// test and the popups alike. A bar that is itself a popup reaches the bar it came from through
// GetOpenerBar.
constexpr UINT_PTR kMarkTimerId = 1;
constexpr UINT kMarkTimerInterval = 50;


}  // namespace

String TqzBarControl::MarkHint() { return ResourceStringText(sqzBarMoreButtons); }

bool TqzBarControl::AllowsQuickCustomizing() { return FBar->GetAllowQuickCustomizing(); }

// With an empty mark or no window handle, R stays as MarkRect gave it and is not in screen
// coordinates, so callers that need those check the handle first, as MarkUnderCursor does.
void TqzBarControl::MarkScreenRect(TRect& R) {
  MarkRect(R);
  if (IsRectEmpty(&R) || !HandleAllocated()) return;
  TPoint origin;
  if (IsFloating()) {
    // The floating mark sits in the caption: window coordinates.
    RECT window;
    ::GetWindowRect(GetHandle(), &window);
    origin = TPoint(window.Left, window.Top);
  } else {
    origin = ClientToScreen(TPoint(0, 0));
  }
  OffsetRect(&R, origin.X, origin.Y);
}

bool TqzBarControl::MarkUnderCursor() {
  if (!HandleAllocated()) return false;
  TRect mark;
  MarkScreenRect(mark);
  POINT cursor = Mouse()->GetCursorPos();
  return PtInRect(&mark, cursor) != 0;
}

bool TqzBarControl::IsOverMark(const TPoint& P) {
  if (!ShowsMark()) return false;
  TRect mark;
  MarkRect(mark);
  // The floating mark sits in the caption: window coordinates.
  TPoint p = IsFloating() ? ClientPointToWindow(P) : P;
  return PtInRect(&mark, p) != 0;
}

bool TqzBarControl::MarkEnabled() { return Painter()->ClassRef()->SupportsQuickCustomizing() && ShowsMark(); }

void TqzBarControl::ChangeMarkState(Byte AState) {
  // Customizing blocks every change, even the one back to 0. Asking for the current state does
  // nothing, so the timer is not restarted.
  if (GetControlBarManager()->GetIsCustomizing() || FMarkState == AState) return;
  bool closesDropDown = FMarkState == 2;
  bool byEsc = false;
  // The new state is stored before the popup is deleted, so a nested call for the same state
  // during the deletion returns at once.
  FMarkState = AState;
  KillMarkTimer();
  TqzBarManager* manager = GetControlBarManager();
  if (AState == 2) {
    TRect mark;
    MarkScreenRect(mark);
    FQuickPopup = DesignControllerInstance()->ShowQuickControl(this, mark);
  } else {
    if (FQuickPopup) {
      // Must be read while the popup still exists; the accessibility step at the end needs it.
      byEsc = FQuickPopup->GetClosedByEsc();
      // Deleting the popup can destroy this bar too. The link's Ref is null in that case, and no
      // member may be touched afterwards.
      TkvObjectLink* self = LinkToObject(this);
      delete FQuickPopup;
      bool alive = self->Ref != nullptr;
      ReleaseObjectLink(self);
      if (!alive) return;
    }
    if (AState == 1) {
      if (IsFloating()) StartMarkTimer();
      manager->ActivateHint(true, MarkHint(), this);
    } else if (!GetSelectedControl()) {
      // While a control is selected the hint is left alone.
      manager->HideHint();
    }
  }
  RepaintMark();
  if (closesDropDown && FMarkAccessibilityHelper)
    if (auto* mark = dynamic_cast<TqzBarControlMarkAccessibilityHelper*>(FMarkAccessibilityHelper->BarHelperObject()))
      mark->ReselectMark(ReselectsMarkAfterDropDown(byEsc));
}

bool TqzBarControl::ReselectsMarkAfterDropDown(bool) { return true; }

void TqzBarControl::RepaintMark() { Painter()->InvalidateMark(this); }

void TqzBarControl::StartMarkTimer() {
  if (!HandleAllocated()) return;
  FMarkTimer = SetTimer(GetHandle(), kMarkTimerId, kMarkTimerInterval, &TqzBarControl::MarkTimerProc);
}

// FMarkTimer is cleared even without a handle, since a window's timers end with the window.
void TqzBarControl::KillMarkTimer() {
  if (!FMarkTimer) return;
  if (HandleAllocated()) KillTimer(GetHandle(), kMarkTimerId);
  FMarkTimer = 0;
}

// The callback receives only a window handle, so the bar is looked up from it; a timer whose
// window no longer maps to a bar is killed directly by its id.
void TqzBarControl::MarkTimerProc(HWND AWnd, UINT, UINT_PTR, DWORD) {
  auto* window = dynamic_cast<TqzBarControl*>(FindControl(AWnd));
  if (!window) {
    KillTimer(AWnd, kMarkTimerId);
    return;
  }
  if (IsWindowVisible(AWnd) && window->MarkUnderCursor()) return;
  // Killed here as well because ChangeMarkState returns early while customizing, and a pressed
  // mark does not reach it; the timer would otherwise keep ticking.
  window->KillMarkTimer();
  if (window->FMarkState == 1) window->ChangeMarkState(0);
}

// ---- Hidden links ----------------------------------------------------------------------------------

void TqzBarControl::FillHiddenLinks(TqzBarItemLinks* ALinks) {
  TqzBarItemLinks* links = GetItemLinks();
  if (!links) return;
  for (Integer i = 0; i < links->GetFullMenuLinkCount(); ++i) {
    TqzBarItemLink* link = links->GetFullMenuLink(i);
    // A link is hidden when it is not among the visible ones, or when its control was left with an
    // empty rectangle by the placement.
    bool hidden = link->GetVisibleIndex() == -1 || (link->GetControl() && IsRectEmpty(&link->GetItemRect()));
    if (!hidden) continue;
    TqzBarItemLink* copy = ALinks->AddLink();
    copy->Assign(link);
    // The list holds copies, each tied back to the bar's own link.
    copy->SetSourceLink(link);
  }
  if (AllowsQuickCustomizing()) AddQuickCustomizeEntry(ALinks);
}

void TqzBarControl::AddQuickCustomizeEntry(TqzBarItemLinks* ALinks) {
  TqzBarItemLink* entry = DesignControllerInstance()->AddMenuCommand(
      ALinks, TqzBarQuickAccessItem::ClassInfo(), true, 0, TNotifyEvent(), ResourceStringText(sqzBarAddOrRemoveButtons));
  static_cast<TqzBarQuickAccessItem*>(entry->GetItem())->SetToolbar(this);
}

void TqzBarControl::FillQuickCustomizeList(TqzBarItemLinks* ALinks) {
  TqzBarManager* manager = GetControlBarManager();
  TqzBarDesignController* controller = DesignControllerInstance();
  auto* entries = new TqzBarQuickCustItem(manager->GetOwner());
  controller->AddInternalItem(entries);
  TqzBarItemLinks* links = GetItemLinks();
  for (Integer i = 0; links && i < links->GetItemVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = links->GetItemVisibleLink(i);
    if (!link->GetControl() || link->GetControl()->IsOfOwnManager()) entries->AddRepresentingLink(ALinks, link);
  }
  bool reset = manager->CanResetBars() && GetBar()->CanReset();
  if (reset)
    controller->AddMenuCommand(ALinks, TqzBarQuickCustExtButton::ClassInfo(), true, 0,
                               MakeEvent<&TqzBarControl::ResetToolbarClick>(this),
                               ResourceStringText(sqzBarResetToolbarEntry));
  // Exactly one of the two commands gets true here: the reset entry when it is present, else this
  // one.
  controller->AddCustomizeCommand(ALinks, TqzBarQuickCustExtButton::ClassInfo(), !reset);
}

void TqzBarControl::ResetToolbarClick(TObject*) { GetBar()->Reset(); }

// ---- Popup toolbars ----------------------------------------------------------------------------------

void TqzBarControl::GetParentOpenerRect(TRect& R) {
  R = TRect();
  if (auto* opener = dynamic_cast<TqzBarControl*>(GetOpenerBar())) opener->MarkScreenRect(R);
}

// If this bar is the opener's quick popup, moving the opener from 2 to 0 deletes it, so callers
// must not use the bar afterwards.
void TqzBarControl::ResetParentMark() {
  if (TCustomqzBarControl* opener = GetOpenerBar()) opener->ChangeMarkState(0);
}

bool TqzBarControl::IsOutsideHostPopup() { return FindHostPopupWindow(this, true) == nullptr; }

void TqzBarControl::ShowAsPopup(const TRect& AOwnerRect) { PlaceAsPopup(AOwnerRect, true); }

void TqzBarControl::PlaceAsPopup(const TRect& AOwnerRect, bool ALeftAligned) {
  ClearClosedByEsc();
  TSize size;
  PopupSize(size);
  const Integer w = size.cx, h = size.cy;
  TCustomqzBarControl* opener = GetOpenerBar();
  bool beside = opener && opener->IsVertical();
  TPoint p;
  if (beside)
    p = TPoint(AOwnerRect.Right, AOwnerRect.Top);
  else
    p = TPoint(ALeftAligned ? AOwnerRect.Left : AOwnerRect.Right - w, AOwnerRect.Bottom);
  TRect work;
  // The work area is chosen by the wanted corner, before any shifting.
  WorkAreaAtPoint(p, work);
  if (beside) {
    if (p.X + w > work.Right) p.X = AOwnerRect.Left - w;
    // The top edge wins when the popup is too tall: with a work area from 0 to 1000 and h = 1100,
    // the inner minimum is at most -100 and Y becomes 0.
    p.Y = std::max(work.Top, std::min(p.Y, work.Bottom - h));
  } else {
    // Slides sideways to stay on the work area: left edge 900, w = 200 and a right limit of 1000
    // give X = 800.
    p.X = std::max(work.Left, std::min(p.X, work.Right - w));
    // Flips above the owner instead of sliding over it: an owner from 950 to 970 with h = 100 and
    // a bottom limit of 1000 gives Y = 850.
    if (p.Y + h > work.Bottom) p.Y = AOwnerRect.Top - h;
  }
  HandleNeeded();
  SetWindowPos(GetHandle(), nullptr, p.X, p.Y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void TqzBarControl::FollowMarkWithQuickPopup() {
  if (!FQuickPopup) return;
  TRect mark;
  MarkScreenRect(mark);
  // Passed on even before the popup has a handle; only the shadow and frame updates need the
  // window.
  FQuickPopup->SetOwnerBounds(mark, this);
  if (!FQuickPopup->HandleAllocated()) return;
  // The shadow joined to the mark goes with it, as the frame drawn open towards it does.
  FQuickPopup->UpdateShadowGeometry();
  // A wParam of 1 asks for the entire frame to be repainted, not just a region.
  SendMessage(FQuickPopup->GetHandle(), WM_NCPAINT, 1, 0);
}
