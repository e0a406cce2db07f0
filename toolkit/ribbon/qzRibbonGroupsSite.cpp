// The groups site and the ribbon's shared routines.

#include "toolkit/ribbon/qzRibbonGroupsSite.h"

#include "gdi/Drawing.h"
#include "gdi/Regions.h"
#include <cstdlib>

#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "user/Cursors.h"
#include "user/Monitors.h"
#include "user/Painting.h"
#include "user/Rects.h"

// Paints the background behind the active tab's groups with scroll buttons at the edges, and
// passes mouse and wheel input to the ribbon's controller, which works in ribbon coordinates.
// Calculate turns the scroll flags of the active groups dock control into two rectangles and a bit
// mask; Paint and HitTest read only these stored results, so a change of the flags or of the
// site's size shows only after Calculate runs again. The free functions at the end move toolbars
// between dock controls while hidden, redraw controls, start keyboard selection and find a
// monitor's work area.
TAVREN_CLASS_IMPL(TqzRibbonGroupsDockControlSiteViewInfo)
TAVREN_CLASS_IMPL(TqzRibbonGroupsDockControlSite)

// ---- Site view info --------------------------------------------------------------------------

// The buttons the active tab's groups dock control reports, each as wide as a tab scroll button
// and as high as the site, at the site's edges.
void TqzRibbonGroupsDockControlSiteViewInfo::Calculate() {
  // Cleared before the early return below, so that without an active tab or shown groups no old
  // button stays to be painted or hit.
  FScrollButtonBounds[0] = FScrollButtonBounds[1] = TRect{};
  FScrollButtons = 0;
  TqzCustomRibbon* ribbon = FSite->GetRibbon();
  TqzRibbonGroupsDockControl* dock = FSite->ActiveGroupsDockControl();
  if (!dock || !ribbon->GetViewInfo()->AreGroupsShownInRibbon(false)) return;
  TqzRibbonGroupsDockControlViewInfo* groups = dock->GetViewInfo();
  const TRect client = FSite->GetClientRect();
  // A font height may be negative (character height instead of cell height), hence the absolute
  // value: -12 gives a button 14 pixels wide.
  const Integer width = std::abs(ribbon->GetFonts()->GetTabHeader()->GetHeight()) + 2;
  if (groups->ShowsLeftScrollButton()) {
    FScrollButtons |= 1;
    FScrollButtonBounds[0] = TRect(client.Left, client.Top, client.Left + width, client.Bottom);
  }
  if (groups->ShowsRightScrollButton()) {
    FScrollButtons |= 2;
    // Measured back from the right edge: a client width of 400 and a button width of 14 give 386
    // to 400.
    FScrollButtonBounds[1] = TRect(client.Right - width, client.Top, client.Right, client.Bottom);
  }
}

// AHit is written only on a hit, so after false the caller's earlier findings still stand.
bool TqzRibbonGroupsDockControlSiteViewInfo::HitTest(Integer X, Integer Y, TqzRibbonHitInfo& AHit) {
  if (!FSite->HandleAllocated() || FScrollButtons == 0) return false;
  // The ribbon and the site are separate windows with their own origins, so the point goes through
  // screen coordinates.
  TPoint p = FSite->ScreenToClient(FSite->GetRibbon()->ClientToScreen(TPoint(X, Y)));
  // Left is asked first and wins where the buttons overlap: in a site 20 wide with 14-pixel
  // buttons they cover 0 to 14 and 6 to 20, and x = 10 scrolls left.
  if ((FScrollButtons & 1) && PtInRect(&FScrollButtonBounds[0], p)) {
    AHit.Kind = rhkGroupsScrollLeft;
    return true;
  }
  if ((FScrollButtons & 2) && PtInRect(&FScrollButtonBounds[1], p)) {
    AHit.Kind = rhkGroupsScrollRight;
    return true;
  }
  return false;
}

void TqzRibbonGroupsDockControlSiteViewInfo::Invalidate() { FSite->Invalidate(); }

// ---- Site ------------------------------------------------------------------------------------

TqzRibbonGroupsDockControlSite::TqzRibbonGroupsDockControlSite(TqzCustomRibbon* ARibbon)
    : TkvControl(ARibbon), FRibbon(ARibbon),
      FViewInfo(std::make_unique<TqzRibbonGroupsDockControlSiteViewInfo>(this)) {
  SetDoubleBuffered(true);
  // The base set its tab stop before this class's answer to AcceptsFocus could be asked.
  SetTabStop(AcceptsFocus());
}

TqzRibbonGroupsDockControlSite::~TqzRibbonGroupsDockControlSite() = default;

void TqzRibbonGroupsDockControlSite::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // With these class styles Windows would invalidate the whole client area at each change of size.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TqzRibbonGroupsDockControlSite::Paint() {
  TqzRibbonPainter* painter = FRibbon->GetPainter();
  TCanvas* canvas = GetCanvas();
  painter->DrawGroupsArea(canvas, GetClientRect());
  // The active header overlaps the groups by one pixel: its lower edge is drawn again over the
  // groups background, in ribbon coordinates.
  TqzRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
  TqzRibbonTab* active = FRibbon->GetActiveTab();
  TqzRibbonTabViewInfo* header = active ? viewInfo->GetTabsViewInfo()->Find(active) : nullptr;
  if (header && viewInfo->AreTabHeadersShown(false)) {
    HDC dc = canvas->GetHandle();
    // The shifted origin and the clip must be undone before the scroll buttons are drawn, as their
    // rectangles are in site coordinates.
    const int saved = SaveDC(dc);
    POINT old;
    // Moves the origin by the site's place in the ribbon: with the site at (4, 50), the ribbon
    // point (10, 50) lands on (6, 0) here.
    OffsetWindowOrgEx(dc, GetLeft(), GetTop(), &old);
    // The clip rectangle is in ribbon coordinates too, so it is applied after the origin has
    // moved. It keeps a header that is partly scrolled out from painting beyond the tabs' area.
    const TRect clip = viewInfo->GetTabsViewInfo()->GetClipBounds();
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    header->Paint(canvas, viewInfo->GetTabsViewInfo()->GetSeparatorAlpha() == 255);
    RestoreDC(dc, saved);
  }
  TqzRibbonController* controller = FRibbon->GetController();
  // Drawn last, so that the buttons lie over the background and the header's edge.
  if (FViewInfo->GetScrollButtons() & 1)
    painter->DrawGroupsScrollButton(canvas, FViewInfo->GetScrollButtonLeft(),
                                    controller->GetHotElement() == rhkGroupsScrollLeft,
                                    controller->GetScrollingElement() == rhkGroupsScrollLeft, true);
  if (FViewInfo->GetScrollButtons() & 2)
    painter->DrawGroupsScrollButton(canvas, FViewInfo->GetScrollButtonRight(),
                                    controller->GetHotElement() == rhkGroupsScrollRight,
                                    controller->GetScrollingElement() == rhkGroupsScrollRight, false);
}

TqzRibbonGroupsDockControl* TqzRibbonGroupsDockControlSite::ActiveGroupsDockControl() const {
  TqzRibbonTab* active = FRibbon->GetActiveTab();
  return active ? active->GetDockControl() : nullptr;
}

// The reverse of the conversion in HitTest; the controller thus gets the same coordinates whether
// the mouse is over the site or over the ribbon itself.
TPoint TqzRibbonGroupsDockControlSite::ToRibbon(Integer X, Integer Y) {
  return FRibbon->ScreenToClient(ClientToScreen(TPoint(X, Y)));
}

void TqzRibbonGroupsDockControlSite::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  const TPoint p = ToRibbon(X, Y);
  FRibbon->GetController()->MouseDown(Button, Shift, p.X, p.Y);
}

void TqzRibbonGroupsDockControlSite::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  const TPoint p = ToRibbon(X, Y);
  FRibbon->GetController()->MouseMove(Shift, p.X, p.Y);
}

void TqzRibbonGroupsDockControlSite::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  const TPoint p = ToRibbon(X, Y);
  FRibbon->GetController()->MouseUp(Button, Shift, p.X, p.Y);
}

void TqzRibbonGroupsDockControlSite::FireMouseLeave(TControl* AControl) {
  inherited::FireMouseLeave(AControl);
  FRibbon->GetController()->MouseLeave();
}

void TqzRibbonGroupsDockControlSite::ResetMouseState() {
  inherited::ResetMouseState();
  FRibbon->GetController()->CancelMode();
}

// The controller is asked only when the inherited handling declines, so one wheel notch is not
// acted on twice.
bool TqzRibbonGroupsDockControlSite::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  return inherited::DoMouseWheelDown(Shift, MousePos) || FRibbon->GetController()->WheelDown(Shift, MousePos);
}

bool TqzRibbonGroupsDockControlSite::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  return inherited::DoMouseWheelUp(Shift, MousePos) || FRibbon->GetController()->WheelUp(Shift, MousePos);
}

// ---- Shared routines -------------------------------------------------------------------------

void DockBarTo(TqzBar* AToolbar, TqzDockControl* ADockControl) {
  const bool loading = AToolbar->GetComponentState().Contains(csLoading);
  // Read before the bar is hidden, else the value put back would be false each time. A bar that
  // was hidden stays hidden.
  const bool visible = AToolbar->GetVisible();
  if (!loading) AToolbar->SetVisible(false);
  AToolbar->SetDockControl(ADockControl);
  if (!loading) AToolbar->SetVisible(visible);
}

void UndockBar(TqzBar* AToolbar) {
  if (AToolbar->GetComponentState().Contains(csDestroying)) return;
  const bool visible = AToolbar->GetVisible();
  // Hidden first and shown last, so the bar does not appear in a half-changed state while its dock
  // control and styles are reset one by one.
  AToolbar->SetVisible(false);
  AToolbar->SetDockControl(nullptr);
  // The site it leaves is no place to dock back into either.
  AToolbar->SetDockedDockControl(nullptr);
  AToolbar->SetDockedDockingStyle(dsNone);
  AToolbar->SetDockingStyle(dsNone);
  AToolbar->SetVisible(visible);
}

void RedrawControl(TWinControl* AControl, bool AChildren, bool ANow) {
  // The handle is asked for only once it is known to exist. IsWindowVisible also fails when a
  // parent is hidden, so a control on a hidden form is skipped.
  if (!AControl || !AControl->HandleAllocated() || !IsWindowVisible(AControl->GetHandle())) return;
  UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME;
  if (AChildren) flags |= RDW_ALLCHILDREN;
  if (ANow) flags |= RDW_ERASENOW | RDW_UPDATENOW;
  RedrawWindow(AControl->GetHandle(), nullptr, nullptr, flags);
  // Without RDW_UPDATENOW the call above only marks the area as invalid; Update then has the
  // control paint it.
  if (!ANow) AControl->Update();
}

void SelectFirstInBar(TqzBarAccessibilityHelper* AHelper) {
  NavigationControllerInstance()->MoveSelection(false, BarHelperRef(AHelper->FirstSelectableDescendant()));
}

TRect MonitorWorkAreaOf(HWND AWnd) {
  HMONITOR monitor;
  if (AWnd) {
    // The nearest monitor is taken even when the window lies outside all of them.
    monitor = MonitorFromWindow(AWnd, MONITOR_DEFAULTTONEAREST);
  } else {
    POINT p;
    GetCursorPos(&p);
    monitor = MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST);
  }
  MONITORINFO info{};
  // GetMonitorInfo fails unless the structure's size is set beforehand.
  info.cbSize = sizeof(info);
  // The work area leaves out the taskbar: a 1920 by 1080 monitor with a 40-pixel bar at the bottom
  // gives 0, 0, 1920, 1040.
  if (monitor && GetMonitorInfo(monitor, &info)) return info.rcWork;
  TRect desktop;
  GetWindowRect(GetDesktopWindow(), &desktop);
  return desktop;
}
