// Where a toolbar's window lives: made when the bar shows, put into its dock site's rows or floated
// at its float values, its place written back, and the loop that drags it by its grip or caption
// between the dock sites and the floating state.

#include <algorithm>
#include <optional>

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "vcl/Forms.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/Timers.h"
#include "user/WindowTree.h"

namespace {

// The bars whose drag waits for the docking timer (one drag runs at a time).
TqzBars* gDockingTimerBars = nullptr;

}  // namespace

// ---- The bar's window ------------------------------------------------------------------------------

TqzBarControl* TqzBar::GetBarControl() const {
  return FItemLinks ? dynamic_cast<TqzBarControl*>(FItemLinks->GetBarControl()) : nullptr;
}

TqzDockControl* TqzBar::GetEffectiveDockControl() const {
  TqzBarManager* manager = GetBarManager();
  TqzBarDockingStyle style = GetDockingStyle();
  if (!manager || style == dsNone) return nullptr;
  return FDockControl ? FDockControl : manager->GetBars()->GetDockControl(style);
}

TqzBarPainter* TqzBar::GetPainter() const {
  if (TqzDockControl* site = GetEffectiveDockControl()) return site->GetPainter();
  TqzBarManager* manager = GetBarManager();
  return manager ? manager->GetDefaultPainter() : nullptr;
}

Integer TqzBar::GetHorzBorderSize(TqzBarDockingStyle AStyle) const {
  TRect r;
  GetPainter()->GetBarBorderSizes(const_cast<TqzBar*>(this), AStyle, r, false);
  return r.Left + r.Right;
}

Integer TqzBar::GetVertBorderSize(TqzBarDockingStyle AStyle) const {
  TRect r;
  GetPainter()->GetBarBorderSizes(const_cast<TqzBar*>(this), AStyle, r, false);
  return r.Top + r.Bottom;
}

TqzDockControl* TqzBar::GetDockControl() const {
  TqzBarManager* manager = GetBarManager();
  if (manager && IsLoadingAsAncestor(const_cast<TqzBar*>(this)) && manager->IsLoading()) return FLoadedDockControl;
  return FDockControl;
}

bool TqzBar::IsForeignDockControl(TqzDockControl* ASite) const {
  TqzBarManager* manager = GetBarManager();
  return ASite && manager && ASite->GetBarManager() && ASite->GetBarManager() != manager;
}

void TqzBar::SetDockControl(TqzDockControl* Value) {
  if (IsForeignDockControl(Value)) return;
  if (IsManagerLoading()) {
    FLoadedDockControl = Value;
    return;
  }
  if (FDockControl == Value) return;
  TqzBarControl* window = GetBarControl();
  // A site decides the kind of its bar windows: leaving for or from a placed site the window is
  // made anew by hiding the bar and showing it again.
  const bool hide = window && !FChangingDockingStyle &&
                    (Value ? window->GetDockControl() != Value : !FDockControl->HasDockingStyle());
  if (hide) SetVisible(false);
  FDockControl = Value;
  const bool nested = FChangingDockingStyle;
  if (!nested) {
    TqzBarFlagScope changing(FChangingDockingStyle);
    // Without a site the bar stays on its side, in the manager's own site there.
    SetDockingStyle(Value ? Value->GetDockingStyle() : FDockingStyle);
  }
  if (hide)
    SetVisible(true);
  else if (GetBarControl())
    PlaceBarControl();
  if (!nested) FireDockingStyleChange();
}

TCustomqzBarControl* TqzBar::CreateBarControl() {
  TqzBarManager* manager = GetBarManager();
  if (!manager || GetBarControl() || !FItemLinks) return nullptr;
  return BarControlClass()(manager, this);
}

TqzBarControlFactory TqzBar::BarControlClass() {
  if (TqzDockControl* site = GetEffectiveDockControl()) return site->BarControlClass();
  return BarControlFactoryOf<TqzBarControl>();
}


void TqzBar::SetRowObject(TqzDockRow* ARow) {
  if (FDockRow == ARow) return;
  TqzDockRow* old = FDockRow;
  FDockRow = ARow;
  if (old) old->RemoveBar(this, true);
  if (ARow) ARow->AttachBar(this);
}

void TqzBar::MoveToRow(TqzDockControl* ASite, Integer AIndex) {
  TqzBarManager* manager = GetBarManager();
  TqzDockRow* target;
  if (AIndex < ASite->GetRowCount()) {
    target = ASite->GetRow(AIndex);
  } else {
    bool fill = manager && (manager->IsUpdateLocked() || manager->IsSettingUpLoadedBars());
    // Rows wait for their bars only up to one row per bar: a damaged stored row (2^31) would append
    // rows until memory runs out, and rows past one per bar stay empty and go at the update's end.
    if (fill) AIndex = std::min(AIndex, manager->GetRowBarCount() - 1);
    target = ASite->AppendRow();
    while (fill && ASite->GetRowCount() <= AIndex) target = ASite->AppendRow();
  }
  TqzBarControl* window = GetBarControl();
  if (window && FDockRow) FDockRow->RemoveBarWindow(window);
  SetRowObject(target);
  ASite->RebuildRows();
}

void TqzBar::PlaceBarControl() {
  TqzBarControl* window = GetBarControl();
  TqzBarManager* manager = GetBarManager();
  if (!window || !manager) return;
  // Placed again, the bar no longer waits to be shown where it was.
  manager->ForgetRestorableBar(this);
  TqzBarDockingStyle style = GetDockingStyle();
  TqzDockControl* site = GetEffectiveDockControl();
  if (style != dsNone && site) {
    window->BeginWindowChange();
    try {
      window->ChangeDockSite(site, style);
      if (FDockRow && FDockRow->GetDockControl() == site) {
        // The bar keeps its row: only its column is made anew, among the others by its stored place.
        TPoint stored(FDockedLeft, FDockedTop);
        if (FDockRow->IndexOfBarControl(window) < 0) {
          Integer col = site->ColumnAtPoint(site->IndexOfRow(FDockRow), site->SiteToScreen(stored));
          FDockRow->InsertCol(col, window)->SetPos(stored);
        }
        FDockRow->UpdateOneOnRow();
        site->RebuildRows();
      } else {
        SetRowObject(nullptr);
        site->InsertBarControl(window, site->SiteToScreen(TPoint(FDockedLeft, FDockedTop)));
      }
    } catch (...) {
      window->EndWindowChange();
      throw;
    }
    window->EndWindowChange();
    window->SetVisible(true);
  } else {
    SetRowObject(nullptr);
    window->ChangeDockSite(nullptr, dsNone);
    TSize size;
    window->CalcSizeForDockingStyle(dsNone, size);
    window->BeginWindowChange();
    window->SetBounds(FFloatLeft, FFloatTop, size.cx, size.cy);
    window->EndWindowChange();
    TCustomForm* form = manager->GetParentForm();
    bool ownerShown = !form || form->GetVisible();
    if (ownerShown && (!manager->GetHideFloatingBarsWhenInactive() || manager->GetIsCustomizing() ||
                       (form && form->GetActive())))
      window->SetVisible(true);
  }
}

void TqzBar::UpdateControlPosition() {
  TqzBarControl* window = GetBarControl();
  TqzBarManager* manager = GetBarManager();
  if (!window || !manager || manager->GetBars()->IsDragging() || window->IsChangingWindow()) return;
  if (window->IsFloating()) {
    TSize size;
    window->CalcSizeForDockingStyle(dsNone, size);
    window->BeginWindowChange();
    window->SetBounds(FFloatLeft, FFloatTop, size.cx, size.cy);
    window->EndWindowChange();
  } else if (TqzDockControl* site = window->GetDockControl()) {
    Integer row, col;
    if (site->FindColumn(window, row, col)) site->GetRow(row)->GetCol(col)->SetPos(TPoint(FDockedLeft, FDockedTop));
    site->RebuildRows();
  }
}

void TqzBar::StoreDockedStyle(TqzBarDockingStyle Value) {
  FDockedDockingStyle = Value;
  FHasBeenDocked = true;
}

void TqzBar::StoreDockedPosition(Integer ALeft, Integer ATop) {
  FDockedLeft = std::max<Integer>(ALeft, 0);
  FDockedTop = std::max<Integer>(ATop, 0);
}

void TqzBar::StoreFloatPosition(Integer ALeft, Integer ATop, Integer AClientWidth, Integer AClientHeight) {
  FFloatLeft = ALeft;
  FFloatTop = ATop;
  FFloatClientWidth = AClientWidth;
  FFloatClientHeight = AClientHeight;
}

void TqzBar::SetDockedDockControl(TqzDockControl* Value) {
  // A site of another manager, or a manager's own site, is no place to go back to.
  if (Value && (Value->HasDockingStyle() || IsForeignDockControl(Value))) return;
  if (FDockedDockControl == Value) return;
  FDockedDockControl = Value;
  Changed();
}

void TqzBar::StoreDockingStyle(TqzBarDockingStyle Value, TqzDockControl* ASite) {
  FDockControl = ASite && !ASite->HasDockingStyle() ? ASite : nullptr;
  if (Value != dsNone) FDockedDockControl = FDockControl;
  if (FDockingStyle == Value) return;
  FDockingStyle = Value;
  if (Value != dsNone) StoreDockedStyle(Value);
  FireDockingStyleChange();
}

void TqzBarManager::AddDockControl(TqzDockControl* ASite) {
  if (std::find(FPublishedDockSites.begin(), FPublishedDockSites.end(), ASite) == FPublishedDockSites.end())
    FPublishedDockSites.push_back(ASite);
}

TqzDockControl* TqzBarManager::GetDockControl(Integer Index) const {
  return Index >= 0 && Index < GetDockControlCount() ? FPublishedDockSites[Index] : nullptr;
}

void TqzBarManager::RemoveDockControl(TqzDockControl* ASite) {
  // The bars in the site hide: their windows would stay where the manager no longer serves.
  std::vector<TqzBar*> inSite;
  for (Integer i = 0; FBars && i < FBars->GetCount(); ++i)
    if (FBars->GetBar(i)->GetEffectiveDockControl() == ASite) inSite.push_back(FBars->GetBar(i));
  if (FBars) FBars->DockControlGone(ASite);
  std::erase(FPublishedDockSites, ASite);
  if (IsDestroying()) return;
  for (TqzBar* bar : inSite)
    if (FBars->IndexOfItem(bar) >= 0) bar->SetVisible(false);
}

std::vector<TqzDockControl*> TqzBarManager::GetDockSites() const {
  std::vector<TqzDockControl*> sites;
  if (FBars)
    for (TqzBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
      if (TqzDockControl* site = FBars->GetDockControl(style)) sites.push_back(site);
  sites.insert(sites.end(), FPublishedDockSites.begin(), FPublishedDockSites.end());
  return sites;
}

void TqzBarManager::UpdateDockColors() {
  for (TqzDockControl* site : GetDockSites()) site->UpdateColor();
}

bool TqzBarManager::QueryDocking(TqzBar* ABar, TqzBarDockingStyle AStyle, TqzDockControl* ASite) {
  bool allowed = !ABar->GetNotDocking().Contains(AStyle);
  if (allowed) allowed = !ASite || ASite->HasDockingStyle() ? !FNotDocking.Contains(AStyle) : ASite->CanDockBar(ABar);
  FOnDocking(ABar, AStyle, ASite, allowed);
  return allowed;
}


// ---- The manager's dock sites ----------------------------------------------------------------------

TqzDockControl* TqzBars::GetDockControl(TqzBarDockingStyle AStyle) const {
  return AStyle == dsNone ? nullptr : FDockControls[AStyle];
}

void TqzBars::DockControlGone(TqzDockControl* ASite) {
  for (TqzDockControl*& site : FDockControls)
    if (site == ASite) site = nullptr;
  for (Integer i = 0; i < GetCount(); ++i) {
    if (GetBar(i)->GetDockControl() == ASite) GetBar(i)->SetDockControl(nullptr);
    if (GetBar(i)->GetDockedDockControl() == ASite) GetBar(i)->SetDockedDockControl(nullptr);
  }
}

void TqzBars::InsertIntoDockSite(TqzBarDockingStyle AStyle, TqzDockControl* ASite, const TPoint& AScreenPoint,
                                 TqzBarControl* AWindow) {
  if (TqzDockControl* site = ASite ? ASite : GetDockControl(AStyle)) site->InsertBarControl(AWindow, AScreenPoint);
}

void TqzBars::RemoveFromDockSite(TqzBarDockingStyle AStyle, TqzDockControl* ASite, TqzBarControl* AWindow) {
  if (TqzDockControl* site = ASite ? ASite : GetDockControl(AStyle)) site->RemoveBarControl(AWindow);
}

void TqzBars::RebuildAll() {
  for (Integer i = 0; i < GetCount(); ++i)
    if (TqzBarControl* window = GetBar(i)->GetBarControl()) window->Rebuild();
}

// ---- Dragging ----------------------------------------------------------------------------------------

void TqzBars::GetDockingTarget(TqzBarControl* AWindow, const TPoint& P, TqzBarDockingStyle& AStyle,
                               TqzDockControl*& ASite) {
  AStyle = dsNone;
  ASite = nullptr;
  if (IsDragging() && GetKeyState(VK_CONTROL) < 0) return;
  TqzBar* bar = AWindow->GetBar();
  const bool designing = FBarManager->IsDesigning();
  const std::vector<TqzDockControl*> sites = FBarManager->GetDockSites();
  auto takes = [&](TqzDockControl* ASite, const TPoint& AP) {
    if (!designing && !ASite->CanFocus()) return false;
    if (!ASite->CanDockBar(bar) || !FBarManager->QueryDocking(bar, ASite->GetDockingStyle(), ASite) ||
        !ASite->InDockingZone(AP))
      return false;
    // A site that another window covers at the point is out of reach there.
    TWinControl* parent = ASite->GetParent();
    if (!parent || !parent->HandleAllocated()) return false;
    HWND grandParent = ::GetParent(parent->GetHandle());
    if (!grandParent || !(GetWindowLong(parent->GetHandle(), GWL_STYLE) & WS_CHILD)) return true;
    POINT local{AP.X, AP.Y};
    ::ScreenToClient(grandParent, &local);
    return ChildWindowFromPointEx(grandParent, local, CWP_SKIPINVISIBLE) == parent->GetHandle();
  };
  for (Integer pass = 0; pass < 2; ++pass) {
    TPoint p = pass == 0 ? P : TPoint(P.X + FGrabOffset.X, P.Y + FGrabOffset.Y);
    for (TqzBarDockingStyle style : {dsLeft, dsRight, dsTop, dsBottom})
      for (TqzDockControl* site : sites)
        if (site->GetDockingStyle() == style && takes(site, p)) {
          AStyle = style;
          ASite = site;
          return;
        }
    if (!IsDragging() || (FGrabOffset.X == 0 && FGrabOffset.Y == 0)) break;
  }
}

void TqzBars::KillDockingTimer() {
  if (FDockingTimer) KillTimer(nullptr, FDockingTimer);
  FDockingTimer = 0;
  if (gDockingTimerBars == this) gDockingTimerBars = nullptr;
}

void TqzBars::DockingTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  TqzBars* bars = gDockingTimerBars;
  if (!bars) return;
  bars->KillDockingTimer();
  if (!bars->FMovingBarControl) return;
  bars->FDockingTimeElapsed = true;
  bars->MoveBarTo(bars->FMovingBarControl, bars->FLastDragPoint);
}

void TqzBars::MoveBarTo(TqzBarControl* AWindow, const TPoint& P) {
  TqzBar* bar = AWindow->GetBar();
  TqzBarDockingStyle style;
  TqzDockControl* site;
  GetDockingTarget(AWindow, P, style, site);
  if (!FBarManager->QueryDocking(bar, style, site)) return;
  if (style == dsNone) {
    KillDockingTimer();
    FDockingTimeElapsed = false;
  } else if (AWindow->IsFloating() && !FDockingTimeElapsed) {
    // A floating bar docks only once it rests over the site, or moves on after resting.
    if (!FDockingTimer) {
      gDockingTimerBars = this;
      FDockingTimer = SetTimer(nullptr, 0, FBarManager->GetWaitForDockingTime(), &TqzBars::DockingTimerProc);
    }
    style = dsNone;
    site = nullptr;
  }
  FDragTargetStyle = style;
  if (style == AWindow->GetDockingStyle() && site == AWindow->GetDockControl()) {
    if (site) {
      site->MoveBarControl(AWindow, P);
    } else {
      SetWindowPos(AWindow->GetHandle(), nullptr, P.X - FFloatingGrab.X, P.Y - FFloatingGrab.Y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return;
  }
  AWindow->SetVisible(false);
  if (TqzDockControl* old = AWindow->GetDockControl()) {
    RemoveFromDockSite(AWindow->GetDockingStyle(), old, AWindow);
    bar->SetRowObject(nullptr);
  }
  if (site) {
    AWindow->ChangeDockSite(site, style);
    bar->StoreDockingStyle(style, site);
    InsertIntoDockSite(style, site, P, AWindow);
  } else {
    AWindow->ChangeDockSite(nullptr, dsNone);
    bar->StoreDockingStyle(dsNone);
    TSize size;
    AWindow->CalcSizeForDockingStyle(dsNone, size);
    // The window keeps the cursor where it grabbed it, within its new size. The offset recorded
    // as the move started stays as it was: docking again in this move places the bar by it.
    const TPoint& origin = AWindow->GetDragOffset();
    FFloatingGrab = TPoint(std::min(origin.X, std::max<Integer>(size.cx - 1, 0)),
                           std::min(origin.Y, std::max<Integer>(size.cy - 1, 0)));
    AWindow->SetBounds(P.X - FFloatingGrab.X, P.Y - FFloatingGrab.Y, size.cx, size.cy);
  }
  AWindow->SetVisible(true);
}

void TqzBars::DragBar(TqzBarControl* AWindow) {
  if (IsDragging() || !AWindow->CanMoveBar()) return;
  TkvObjectLink* window = LinkToObject(AWindow);
  // Where the press that starts the drag happened: the cursor may be further on already.
  DWORD pos = GetMessagePos();
  POINT cursor{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
  FGrabOffset = TPoint(0, 0);
  FRowAnchorShift = TPoint(0, 0);
  FDockingTimeElapsed = false;
  if (TqzDockControl* site = AWindow->GetDockControl()) {
    // The cursor's shift across to the anchor of the bar's row: the bar stays in its row until
    // the cursor leaves it.
    Integer row, col;
    if (site->FindColumn(AWindow, row, col)) {
      TPoint anchor(cursor.X, cursor.Y);
      site->RowAnchorPoint(row, site->RowHoldsOnly(row, AWindow), anchor);
      if (site->IsVertical())
        FRowAnchorShift.X = cursor.X - anchor.X;
      else
        FRowAnchorShift.Y = cursor.Y - anchor.Y;
    }
  }
  FMovingBarControl = AWindow;
  FDragTargetStyle = AWindow->GetDockingStyle();
  FFloatingGrab = AWindow->GetDragOffset();
  std::optional<TqzBarMovingScope> moving;
  HWND captureWindow = nullptr;
  // Whatever ends the loop, a handler that raises included (a paint handler as the drag starts),
  // lets go of the mouse, the timer and the dragging state: a drag left behind would refuse every
  // later one.
  auto finish = [&] {
    KillDockingTimer();
    if (GetCapture() == captureWindow) ReleaseCapture();
    FMovingBarControl = nullptr;
    FDragTargetStyle = dsNone;
    if (!window) return;
    bool alive = window->Ref != nullptr;
    ReleaseObjectLink(window);
    window = nullptr;
    if (!alive) return;
    AWindow->SetMoving(false);
    if (TqzDockControl* site = AWindow->GetDockControl()) site->UpdatePositions();
    AWindow->StorePosition();
  };
  try {
    AWindow->SetMoving(true);
    // The window shows its moving state before the mouse takes it anywhere.
    UpdateAllWindows();
    moving.emplace();
    captureWindow = FBarManager->GetDialogOwnerWindow();
    SetCapture(captureWindow);
    TPoint last(cursor.X, cursor.Y);
    FLastDragPoint = last;
    MSG msg;
    while (window->Ref && GetCapture() == captureWindow) {
      if (!GetMessage(&msg, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      bool moved = false;
      bool done = false;
      switch (msg.message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
          if (msg.wParam == VK_ESCAPE) {
            done = true;
          } else if (msg.wParam == VK_CONTROL) {
            // Ctrl pressed or released decides anew between docking and floating.
            moved = true;
          } else {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
          }
          break;
        case WM_MOUSEMOVE:
          if (msg.pt.X != last.X || msg.pt.Y != last.Y) {
            last = TPoint(msg.pt.X, msg.pt.Y);
            moved = true;
          }
          break;
        case WM_LBUTTONUP:
          done = true;
          break;
        default:
          TranslateMessage(&msg);
          DispatchMessage(&msg);
          break;
      }
      if (done) break;
      FLastDragPoint = TPoint(last.X + FGrabOffset.X, last.Y + FGrabOffset.Y);
      if (moved && window->Ref) MoveBarTo(AWindow, FLastDragPoint);
    }
  } catch (...) {
    try {
      finish();
    } catch (...) {
      // The first failure is the one to report; the state is clear either way.
    }
    throw;
  }
  finish();
}
