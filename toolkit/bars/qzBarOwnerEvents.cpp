// The manager's reactions to its owner window: the layout is saved as the window goes, colours,
// fonts and floating bars follow the system's settings, floating bars and menus the form's
// activity, and F1 asks for the items' help.

#include <vector>

#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarManagerActivation.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Help.h"
#include "user/Rects.h"

void TqzBarManager::BroadcastOwnerMessage(TqzBarManager* AHandled, HWND AWnd, UINT AMsg, WPARAM AWParam,
                                          LPARAM ALParam) {
  auto* form = dynamic_cast<TCustomForm*>(FindControl(AWnd));
  TqzBarManagerList* list = BarManagerList();
  if (!form || !list) return;
  // A manager's reaction may free managers: the receivers are chosen first and held weakly.
  std::vector<TWeakRef<TqzBarManager>> receivers;
  for (Integer i = 0; i < list->GetCount(); ++i) {
    TqzBarManager* manager = list->GetManager(i);
    // A manager whose form is being destroyed has no control to ask: its window part is gone.
    TComponent* owner = manager->GetOwner();
    if (manager == AHandled || !owner || owner->GetComponentState().Contains(csDestroying)) continue;
    if (IsControlInside(form, manager->GetOwnerControl())) receivers.emplace_back(manager);
  }
  for (const TWeakRef<TqzBarManager>& manager : receivers)
    if (manager) manager->HandleOwnerMessage(AWnd, AMsg, AWParam, ALParam);
}

void TqzBarManager::HandleOwnerMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TComponent* owner = GetOwner();
  if (owner->GetComponentState().Contains(csDestroying) || dynamic_cast<TqzBarCustomizingForm*>(owner)) {
    if (AMsg == WM_DESTROY && !IsDesigning()) SaveStoredLayout();
    return;
  }
  switch (AMsg) {
    case WM_CREATE:
      FCreatingHandles = true;
      try {
        RestoreBarsOfOwner();
      } catch (...) {
        FCreatingHandles = false;
        throw;
      }
      FCreatingHandles = false;
      break;
    case WM_HELP:
      if (!IsDesigning()) ShowBarItemHelp(this, reinterpret_cast<const HELPINFO*>(ALParam));
      break;
    case WM_SYSCOLORCHANGE:
      // The unit's colour-bound objects first: the manager's windows draw with them.
      RefreshScreenBitsPerPixel();
      RebuildCheckerBrush();
      RefreshColors();
      break;
    case WM_SETTINGCHANGE:
      if (AWParam == SPI_SETNONCLIENTMETRICS) SystemFontChanged();
      if (AWParam == SPI_SETWORKAREA) KeepFloatingBarsOnScreen();
      break;
    case WM_DISPLAYCHANGE:
      KeepFloatingBarsOnScreen();
      break;
    default:
      HandleActivityMessage(this, AWnd, AMsg, AWParam, ALParam);
      break;
  }
}

void TqzBarManager::KeepFloatingBarsOnScreen() {
  TWinControl* owner = GetOwnerControl();
  TRect bounds = owner->GetBoundsRect();
  TPoint centre((bounds.Left + bounds.Right) / 2, (bounds.Top + bounds.Bottom) / 2);
  if (owner->GetParent()) centre = owner->GetParent()->ClientToScreen(centre);
  TRect workArea;
  WorkAreaAtPoint(centre, workArea);
  LockDesignerModified(true);
  for (Integer i = 0; i < FBars->GetCount(); ++i) {
    TqzBar* bar = FBars->GetBar(i);
    if (bar->GetDockingStyle() != dsNone) continue;
    TqzBarControl* window = bar->GetBarControl();
    const bool onScreen = window && window->HandleAllocated();
    // A window shows where it lies; a bar without one would get its frame round the float size.
    TRect r;
    if (onScreen) {
      ::GetWindowRect(window->GetHandle(), &r);
    } else {
      r = Bounds(bar->GetFloatLeft(), bar->GetFloatTop(), bar->GetFloatClientWidth() + bar->GetHorzBorderSize(dsNone),
                 bar->GetFloatClientHeight() + bar->GetVertBorderSize(dsNone));
    }
    const TPoint was(r.Left, r.Top);
    // Bottom, top, right, left: a bar taller or wider than the work area keeps its top left corner inside.
    if (r.Bottom > workArea.Bottom) OffsetRect(&r, 0, workArea.Bottom - r.Bottom);
    if (r.Top < workArea.Top) OffsetRect(&r, 0, workArea.Top - r.Top);
    if (r.Right > workArea.Right) OffsetRect(&r, workArea.Right - r.Right, 0);
    if (r.Left < workArea.Left) OffsetRect(&r, workArea.Left - r.Left, 0);
    if (r.Left == was.X && r.Top == was.Y) continue;
    if (onScreen) {
      window->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    } else {
      bar->SetFloatLeft(r.Left);
      bar->SetFloatTop(r.Top);
    }
  }
  LockDesignerModified(false, false);
}
