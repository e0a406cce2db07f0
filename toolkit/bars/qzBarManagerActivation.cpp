// The managers follow their forms' activity: floating toolbars hide while the form is inactive
// (with HideFloatingBarsWhenInactive) or minimized and come back with it, and the menus of a
// manager close as its form or the application loses the user.

#include "toolkit/bars/qzBarManagerActivation.h"

#include <map>
#include <vector>

#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Help.h"

namespace {

bool IsBarWindowOfForm(HWND AWnd, TCustomForm* AMainForm) {
  auto* window = dynamic_cast<TCustomqzBarControl*>(AWnd ? FindControl(AWnd) : nullptr);
  return window && IsLiveBarControl(window) && FormOfBarManager(window->GetControlBarManager(), 0) == AMainForm;
}

// The window or one of the windows above it is disabled (a modal window is open over it).
bool IsWindowChainDisabled(HWND AWnd) {
  for (HWND w = AWnd; w; w = GetParent(w))
    if (!IsWindowEnabled(w)) return true;
  return false;
}

bool IsWindowChainMinimized(HWND AWnd) {
  for (HWND w = AWnd; w; w = GetParent(w))
    if (IsIconic(w)) return true;
  return false;
}

// A form is being made modal: its flag is up while the other windows are being disabled, before
// it shows.
bool IsModalFormComingUp() {
  TScreen* screen = Screen();
  if (!screen) return false;
  for (Integer i = 0; i < screen->GetCustomFormCount(); ++i) {
    TCustomForm* form = screen->GetCustomForms(i);
    if (form->GetFormState().Contains(fsModal) && !form->GetVisible()) return true;
  }
  return false;
}

// What a manager keeps of its form's activity.
struct TActivity {
  bool MainFormActive = false;
  // The form was active, a modal window over it, when the application lost the user.
  bool WasActive = false;
  bool VisibilityChanging = false;
  // An activation is being passed on between the form and the customizing form.
  bool PassingActivation = false;
};

std::map<const TqzBarManager*, TActivity>& Activities() {
  static std::map<const TqzBarManager*, TActivity> activities;
  return activities;
}

TActivity& ActivityOf(const TqzBarManager* AManager) { return Activities()[AManager]; }

// The floating toolbar windows that have a system window: top-level, in no site (a ribbon's
// groups are toolbars in its site), and not the popups a mark opens.
std::vector<TqzBarControl*> FloatingBarControls(TqzBarManager* AManager) {
  std::vector<TqzBarControl*> windows;
  TqzBars* bars = AManager->GetBars();
  for (Integer i = 0; i < bars->GetCount(); ++i) {
    TqzBarControl* window = bars->GetBar(i)->GetBarControl();
    if (window && window->IsFloating() && !window->GetDockControl() && !window->IsDetachedPopup() &&
        window->HandleAllocated() && !(GetWindowLongPtr(window->GetHandle(), GWL_STYLE) & WS_CHILD))
      windows.push_back(window);
  }
  return windows;
}

// Hides the floating toolbar windows on screen, or shows again those whose toolbar is visible.
void ShowFloatingBarWindows(TqzBarManager* AManager, bool AShow) {
  for (TqzBarControl* window : FloatingBarControls(AManager)) {
    if (!AShow) {
      if (IsWindowVisible(window->GetHandle())) ShowWindow(window->GetHandle(), SW_HIDE);
    } else if (window->GetVisible() && !IsWindowVisible(window->GetHandle())) {
      ShowWindow(window->GetHandle(), SW_SHOWNOACTIVATE);
      UpdateWindow(window->GetHandle());
    }
  }
}

// The user went from the manager's form to another form, to another program or to none (not to
// the customizing form or to the form's own child windows).
bool UserLeftForm(TqzBarManager* AManager, HWND AOtherWindow) {
  auto* otherForm = dynamic_cast<TCustomForm*>(AOtherWindow ? FindControl(AOtherWindow) : nullptr);
  const bool toCustomizingForm = AManager->GetIsCustomizing() && otherForm && otherForm == ActiveCustomizingForm();
  return !AOtherWindow || (otherForm && !toCustomizingForm) || IsOtherProcessWindow(AOtherWindow) ||
         (Application() && AOtherWindow == Application()->GetHandle());
}

// The manager's form itself, not one of its controls (which move with every layout).
bool IsOwnFormWindow(TqzBarManager* AManager, HWND AWnd) {
  TCustomForm* form = FormOfBarManager(AManager, 0);
  return form && form->HandleAllocated() && form->GetHandle() == AWnd;
}

bool IsOwnerShown(TqzBarManager* AManager) {
  TWinControl* owner = AManager->GetOwnerControl();
  return owner && owner->HandleAllocated() && IsWindowVisible(owner->GetHandle()) &&
         !IsWindowChainMinimized(owner->GetHandle());
}

void CloseOpenBarWindowOf(TqzBarManager* AManager) {
  TCustomqzBarControl* active = ActiveBarControl();
  if (active && active->GetControlBarManager() == AManager) active->CloseOnce();
}

void FormActivation(TqzBarManager* AManager, HWND AWnd, Word AState, bool AMinimized, HWND AOtherWindow) {
  TCustomForm* form = AManager->GetParentForm();
  const bool deactivating = AState == WA_INACTIVE;
  if (deactivating && IsBarWindowOfForm(AOtherWindow, FormOfBarManager(AManager, 0))) return;
  if (TCustomqzBarControl* active = ActiveBarControl())
    if (TqzBarItemControl* selected = active->GetSelectedControl(); selected && selected->OwnsWindow(AOtherWindow))
      return;
  HWND formWnd = form && form->HandleAllocated() ? form->GetHandle() : AWnd;
  // A form disabled under a modal window still counts as active when it was.
  const bool keptActive =
      ActivityOf(AManager).MainFormActive && IsWindowChainDisabled(formWnd) && !AManager->IsDesigning();
  const bool active = !deactivating || AOtherWindow == formWnd || keptActive;
  TWeakRef<TqzBarManager> manager(AManager);
  AManager->SetMainFormActive(active, false, AOtherWindow);
  if (!manager) return;
  // The customizing form keeps its active look while the user works in it over a disabled form.
  if (!deactivating && AManager->GetIsCustomizing() && !ActivityOf(AManager).VisibilityChanging &&
      IsWindowChainDisabled(formWnd))
    if (TCustomForm* custForm = ActiveCustomizingForm(); custForm && custForm->HandleAllocated()) {
      TWinControl* other = AOtherWindow ? FindControl(AOtherWindow) : nullptr;
      if (!(other && IsControlInside(custForm, other)))
        PassActivationOn(AManager, custForm->GetHandle(), MAKEWPARAM(AState, AMinimized ? 1 : 0),
                         reinterpret_cast<LPARAM>(formWnd));
    }
  if (deactivating && AOtherWindow)
    if (TCustomqzBarControl* tracked = AManager->GetMouseTrackingBar()) tracked->MouseLeave();
}

void ApplicationActivation(TqzBarManager* AManager, bool AActive) {
  if (IsModalFormComingUp()) return;
  TActivity& activity = ActivityOf(AManager);
  if (AActive) {
    if (!activity.WasActive) return;
    activity.WasActive = false;
    AManager->SetMainFormActive(true, false, nullptr);
    return;
  }
  TCustomForm* form = AManager->GetParentForm();
  if (activity.MainFormActive && form && form->HandleAllocated() && IsWindowChainDisabled(form->GetHandle()))
    activity.WasActive = true;
  TWeakRef<TqzBarManager> manager(AManager);
  AManager->SetMainFormActive(false, false, nullptr);
  if (!manager) return;
  CloseOpenBarWindowOf(AManager);
  if (!manager) return;
  TqzBarItemControl* selected = AManager->GetSelectedItemControl();
  if (selected && selected->GetParent()) selected->GetParent()->MouseLeave();
}

// While customizing, the customizing form and an open quick-customizing window show and hide with
// the owner's window.
void FollowOwnerWindow(TqzBarManager* AManager, const WINDOWPOS& APos) {
  if (TqzBarCustomizingForm* form = ActiveCustomizingForm()) form->FollowOwnerVisibility(APos);
  TqzBarQuickControl* quick = OpenQuickControl();
  if (!quick || quick->GetControlBarManager() != AManager || !quick->HandleAllocated()) return;
  if (APos.flags & SWP_SHOWWINDOW)
    ShowWindow(quick->GetHandle(), SW_SHOWNA);
  else if (APos.flags & SWP_HIDEWINDOW)
    ShowWindow(quick->GetHandle(), SW_HIDE);
}

// Cancel mode reaching the owner as a modal window comes up closes the manager's menus.
// The owner is disabled (a modal window or a box takes the input; the platform cancels its modes
// first) or its modes are cancelled otherwise: the bar windows let the pointer go, so that none
// keeps a button hot or pressed while another window has the input.
void CancelModeOfOwner(TqzBarManager* AManager) {
  TWeakRef<TqzBarManager> manager(AManager);
  for (TCustomqzBarControl* window : BarControlsOfManager(AManager)) {
    if (IsLiveBarControl(window)) window->InputTakenAway();
    if (!manager) return;
  }
  if (!IsModalFormComingUp()) return;
  TCustomqzBarControl* active = ActiveBarControl();
  if (active && active->GetControlBarManager() == AManager && active->ClosesOnModalActivation()) active->CloseOnce();
}

}  // namespace

void PassActivationOn(TqzBarManager* AManager, HWND ATarget, WPARAM AWParam, LPARAM ALParam) {
  if (ActivityOf(AManager).PassingActivation) return;
  ActivityOf(AManager).PassingActivation = true;
  TWeakRef<TqzBarManager> manager(AManager);
  try {
    SendMessage(ATarget, WM_ACTIVATE, AWParam, ALParam);
  } catch (...) {
    if (manager) ActivityOf(AManager).PassingActivation = false;
    throw;
  }
  if (manager) ActivityOf(AManager).PassingActivation = false;
}

void TqzBarManager::SetMainFormActive(bool AActive, bool AForceHide, HWND AOtherWindow) {
  TActivity& activity = ActivityOf(this);
  if (AActive == activity.MainFormActive) return;
  activity.MainFormActive = AActive;
  if (activity.VisibilityChanging) return;
  activity.VisibilityChanging = true;
  TWeakRef<TqzBarManager> self(this);
  try {
    UpdateFloatingBarsVisibility(AActive, AForceHide, AOtherWindow);
  } catch (...) {
    if (self) ActivityOf(this).VisibilityChanging = false;
    throw;
  }
  if (self) ActivityOf(this).VisibilityChanging = false;
}

void FloatingBarsRuleChanged(TqzBarManager* AManager) {
  if (AManager->IsMainFormActive() || !IsOwnerShown(AManager)) return;
  for (TqzBarControl* window : FloatingBarControls(AManager)) window->RefreshFrame();
  if (!AManager->GetHideFloatingBarsWhenInactive())
    ShowFloatingBarWindows(AManager, true);
  else if (UserLeftForm(AManager, GetActiveWindow()))
    ShowFloatingBarWindows(AManager, false);
}

bool TqzBarManager::IsMainFormActive() const {
  auto found = Activities().find(this);
  return found != Activities().end() && found->second.MainFormActive;
}

bool TqzBarManager::IsSwitchingFloatingBars() const {
  auto found = Activities().find(this);
  return found != Activities().end() && found->second.VisibilityChanging;
}

void TqzBarManager::UpdateFloatingBarsVisibility(bool AActive, bool AForceHide, HWND AOtherWindow) {
  TWeakRef<TqzBarManager> self(this);
  const bool hides = FHideFloatingBarsWhenInactive || AForceHide;
  if (!hides)
    for (TqzBarControl* window : FloatingBarControls(this)) window->RefreshFrame();
  TCustomForm* mainForm = FormOfBarManager(this, 0);
  if (AActive) {
    if (IsOwnerShown(this)) ShowFloatingBarWindows(this, true);
    return;
  }
  if (AOtherWindow && mainForm && mainForm->HandleAllocated() && GetParent(AOtherWindow) == mainForm->GetHandle())
    return;
  CloseOpenBarWindowOf(this);
  if (!self) return;
  if (TqzBarNavigationController* navigation = NavigationControllerInstance()) navigation->EndKeyboardNavigation();
  if (!self) return;
  if (!hides) {
    TqzBarQuickControl* quick = OpenQuickControl();
    if (quick && quick->GetControlBarManager() == this) quick->ResetParentMark();
    return;
  }
  if (!UserLeftForm(this, AOtherWindow)) return;
  ShowFloatingBarWindows(this, false);
  if (mainForm && mainForm->HandleAllocated()) SendMessage(mainForm->GetHandle(), WM_NCACTIVATE, 0, 0);
}


void ForgetManagerActivity(TqzBarManager* AManager) { Activities().erase(AManager); }

void HandleActivityMessage(TqzBarManager* AManager, HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  switch (AMsg) {
    case WM_ACTIVATE:
      FormActivation(AManager, AWnd, LOWORD(AWParam), HIWORD(AWParam) != 0, reinterpret_cast<HWND>(ALParam));
      break;
    case WM_ACTIVATEAPP:
      ApplicationActivation(AManager, AWParam != 0);
      break;
    case WM_CHILDACTIVATE:
      AManager->SetMainFormActive(true, false, nullptr);
      break;
    case WM_WINDOWPOSCHANGING:
      if (reinterpret_cast<const WINDOWPOS*>(ALParam)->flags & SWP_HIDEWINDOW)
        AManager->SetMainFormActive(false, true, nullptr);
      break;
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(ALParam);
      if (AManager->GetIsCustomizing()) FollowOwnerWindow(AManager, *pos);
      // Key tips stand on the screen where the form's controls were: they go as the form moves
      // (the window manager's Alt+drag), as they go when it is deactivated.
      if (!(pos->flags & SWP_NOMOVE) && IsOwnFormWindow(AManager, AWnd))
        if (TqzBarNavigationController* navigation = NavigationControllerInstance();
            navigation && (navigation->AreKeyTipsShown() || navigation->IsWaitingForKeyTips()))
          navigation->EndKeyboardNavigation();
      if (pos->flags & SWP_SHOWWINDOW) AManager->SetMainFormActive(true, false, nullptr);
      break;
    }
    case WM_SYSCOMMAND:
      switch (AWParam & 0xFFF0) {
        case SC_CLOSE:
          if (AManager->IsDesigning()) CloseOpenBarWindowOf(AManager);
          [[fallthrough]];
        case SC_MINIMIZE:
          ShowFloatingBarWindows(AManager, false);
          break;
        case SC_MAXIMIZE:
        case SC_RESTORE:
          ShowFloatingBarWindows(AManager, true);
          break;
        default:
          break;
      }
      break;
    case WM_CANCELMODE:
      CancelModeOfOwner(AManager);
      break;
    default:
      break;
  }
}

void ShowBarItemHelp(TqzBarManager* AManager, const HELPINFO* AInfo) {
  if (!AInfo || AInfo->iContextType != HELPINFO_WINDOW) return;
  TqzBarItemControl* control = nullptr;
  if (TCustomqzBarControl* open = ActiveBarControl()) {
    // The selected entry's help, else that of the entries that opened its menu, nearest first.
    TCustomqzBarControl* window = open;
    control = window->GetSelectedControl();
    while (!(control && control->GetItem() && control->GetItem()->GetHelpContext() != 0)) {
      TCustomqzBarControl* opener = window->GetOpenerBar();
      if (!opener) break;
      window = opener;
      control = window->GetSelectedControl();
    }
    if (!(control && control->GetItem() && control->GetItem()->GetHelpContext() != 0)) {
      // No entry of the chain has help; a bar window has no help context of its own.
      HideActiveBarControl();
      return;
    }
  } else if (auto* window = dynamic_cast<TCustomqzBarControl*>(FindControl(static_cast<HWND>(AInfo->hItemHandle)));
             window && IsLiveBarControl(window)) {
    control = window->ControlAtPoint(window->ScreenToClient(TPoint(AInfo->MousePos.X, AInfo->MousePos.Y)));
  }
  if (!control || !control->GetItem()) return;
  // Read before the menus close: closing frees their controls.
  TRect bounds = control->GetItemRect();
  TPoint point = control->GetParent()->ClientToScreen(TPoint((bounds.Left + bounds.Right) / 2, bounds.Bottom));
  THelpContext context = control->GetItem()->GetHelpContext();
  HideActiveBarControl();
  if (context == 0 || !Application()) return;
  TCustomForm* form = AManager->GetParentForm();
  if (form && form->GetBorderIcons().Contains(biHelp)) {
    Application()->HelpCommand(HELP_SETPOPUP_POS, MAKELONG(point.X, point.Y));
    Application()->HelpCommand(HELP_CONTEXTPOPUP, context);
  } else {
    Application()->HelpContext(context);
  }
}
