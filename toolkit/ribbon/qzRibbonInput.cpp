// The ribbon's window input: mouse and keys go to its controller; the wheel reaches a ribbon
// under the mouse through a thread mouse hook, even while the focus is elsewhere. Also the unit
// start and end.

#include "rtl/ClassRegistry.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarDropDownState.h"
#include "toolkit/bars/qzBarHooks.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/ribbon/qzRibbonGroupBar.h"
#include "toolkit/ribbon/qzRibbonMenus.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "toolkit/ribbon/qzRibbonQuickAccessCustomize.h"
#include "toolkit/ribbon/qzRibbonQuickAccessGroupButton.h"
#include "user/Hooks.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"
#include "vcl/Forms.h"

namespace {

// One hook per process, installed by the first ribbon window and kept until the unit ends.
HHOOK gWheelHook = nullptr;

// Null for a null control, for a control of another class, and for a ribbon with nothing to show:
// hidden, or with both its tab headers and its groups turned off. One of the two is enough.
TqzCustomRibbon* RibbonOfControl(TWinControl* AControl) {
  auto* ribbon = dynamic_cast<TqzCustomRibbon*>(AControl);
  if (!ribbon) return nullptr;
  const bool shown = !ribbon->GetHidden() && (ribbon->GetShowTabHeaders() || ribbon->GetShowTabGroups());
  return shown ? ribbon : nullptr;
}

// The key state a wheel message carries.
WORD WheelKeys() {
  const struct {
    int Key;
    WORD Flag;
  } kKeys[] = {{VK_SHIFT, MK_SHIFT}, {VK_CONTROL, MK_CONTROL}, {VK_LBUTTON, MK_LBUTTON}, {VK_RBUTTON, MK_RBUTTON},
               {VK_MBUTTON, MK_MBUTTON}};
  WORD keys = 0;
  // A negative GetKeyState result means the key is down. Shift and Ctrl together give MK_SHIFT |
  // MK_CONTROL, 4 + 8 = 12.
  for (const auto& k : kKeys)
    if (GetKeyState(k.Key) < 0) keys |= k.Flag;
  return keys;
}

// Returning 1 swallows the wheel message, so the window it was meant for does not get it; whatever
// is not handled here goes on through CallNextHookEx.
LRESULT WheelHook(int Code, WPARAM WParam, LPARAM LParam) {
  // The hook contract demands that a negative code is passed on untouched.
  if (Code < 0 || WParam != WM_MOUSEWHEEL || !Mouse()->GetWheelPresent())
    return CallNextHookEx(gWheelHook, Code, WParam, LParam);
  auto* data = reinterpret_cast<MOUSEHOOKSTRUCTEX*>(LParam);
  // The high word holds the signed distance; the cast to short turns 0xFF88 into -120, a notch
  // down, instead of 65416.
  const auto delta = static_cast<short>(HIWORD(data->mouseData));
  switch (ActiveBarWheelState()) {
    case 3:
      // The hook's point is in screen coordinates, as WindowFromPoint expects. A disabled ribbon,
      // such as one behind a modal dialog, is left alone and the message passes on. Otherwise the
      // message is swallowed even when the ribbon makes no use of it.
      if (TqzCustomRibbon* ribbon = FindShownRibbonOfWindow(WindowFromPoint(data->pt));
          ribbon && IsWindowEnabled(ribbon->GetHandle())) {
        ribbon->HandleMouseWheel(KeyboardStateToShiftState(), delta, TPoint(-1, -1));
        return 1;
      }
      break;
    // The message is rebuilt with its key state, distance and screen point. SendMessage calls the
    // window procedure directly and not through the message queue, so this hook does not see the
    // message again.
    case 1: {
      // An open bar window that scrolls by the wheel gets it wherever the mouse is.
      SendMessage(ActiveBarControl()->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(WheelKeys(), static_cast<WORD>(delta)),
                  MAKELPARAM(data->pt.X, data->pt.Y));
      return 1;
    }
    default:
      break;
  }
  return CallNextHookEx(gWheelHook, Code, WParam, LParam);
}

}  // namespace

// Climbs from the window to its parents, so a point over a group's window inside the ribbon finds
// the ribbon too. A ribbon that is not shown does not end the search.
TqzCustomRibbon* FindShownRibbonOfWindow(HWND AWnd) {
  for (HWND wnd = AWnd; wnd; wnd = GetParent(wnd)) {
    if (TqzCustomRibbon* ribbon = RibbonOfControl(FindControl(wnd))) return ribbon;
    // GetParent returns the owner of a popup window, so the climb stops at the first window that
    // is not a child. Without this, the wheel over an owned popup could reach the ribbon of the
    // form behind it.
    if (!(GetWindowLong(wnd, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

void TqzCustomRibbon::CreateWnd() {
  inherited::CreateWnd();
  // The hook covers only the thread that creates the window, so it needs no module handle. If the
  // installation fails, the handle stays null and the next ribbon window tries again.
  if (!IsDesignTime() && !gWheelHook) gWheelHook = SetWindowsHookEx(WH_MOUSE, WheelHook, nullptr, GetCurrentThreadId());
  Changed();
}

void TqzCustomRibbon::Paint() {
  // The caption area comes first, so that the ribbon's own parts are painted over it.
  if (FViewInfo->GetUseNonClientDrawing()) FFormCaptionHelper->DrawCaptionArea(nullptr);
  FViewInfo->Paint(GetCanvas());
}

bool TqzCustomRibbon::HandleMouseWheel(TShiftState Shift, Integer WheelDelta, const TPoint& MousePos) {
  bool handled = false;
  GetOnMouseWheel()(this, Shift, WheelDelta, MousePos, handled);
  if (handled) return true;
  // One call for each whole notch: -240 gives two calls down, while 60 gives none and the result
  // is false, the remainder not being kept. The call stands left of the "or", so later notches
  // still run after one was handled.
  for (Integer notches = std::abs(WheelDelta) / WHEEL_DELTA; notches > 0; --notches)
    handled = (WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos)) || handled;
  return handled;
}

bool TqzCustomRibbon::CanSwitchTabsByWheel() {
  // The groups must show in the ribbon itself and not in their popup, and neither a collapsed
  // group's popup nor another popup may be open.
  return AreTabGroupsShown() && !IsTabGroupsPopupShown() &&
         !dynamic_cast<TqzRibbonCollapsedGroupPopupBarControl*>(ActiveBarControl()) &&
         !IsOtherPopupOpen(nullptr, false);
}

bool TqzCustomRibbon::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  // Naming TControl skips any handling by the classes between it and the ribbon. The controller
  // gets the notch only if TControl declines it.
  return TControl::DoMouseWheelDown(Shift, MousePos) || FController->WheelDown(Shift, MousePos);
}

bool TqzCustomRibbon::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  return TControl::DoMouseWheelUp(Shift, MousePos) || FController->WheelUp(Shift, MousePos);
}

void TqzCustomRibbon::KeyDown(Word& Key, TShiftState Shift) {
  // Unlike the mouse handlers, the controller comes before the inherited code: Key is passed by
  // reference, so a change the controller makes to it is what the inherited code sees.
  FController->KeyDown(Key, Shift);
  inherited::KeyDown(Key, Shift);
}

void TqzCustomRibbon::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  FController->MouseDown(Button, Shift, X, Y);
}

void TqzCustomRibbon::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  FController->MouseMove(Shift, X, Y);
}

void TqzCustomRibbon::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  FController->MouseUp(Button, Shift, X, Y);
}

void TqzCustomRibbon::FireMouseLeave(TControl* AControl) {
  inherited::FireMouseLeave(AControl);
  FController->MouseLeave();
}

void TqzCustomRibbon::ResetMouseState() {
  inherited::ResetMouseState();
  FController->CancelMode();
}

// ---- Unit ------------------------------------------------------------------------------------

void qzRibbonStart() {
  RegisterClasses({TqzRibbon::ClassInfo(), TqzRibbonTab::ClassInfo(), TqzRibbonPopupMenu::ClassInfo(),
                   TqzBarApplicationMenu::ClassInfo()});
  // Set only while the unit is running; qzRibbonEnd clears it again.
  RibbonNavigationLookup = &RibbonNavigationRoot;
  // Items of the quick access toolbar's menus; none is offered in the designer.
  RegisterBarItemClass(TqzRibbonQuickAccessPopupSubItem::ClassInfo(), TqzRibbonQuickAccessPopupSubItemControl::ClassInfo(),
                       false);
  RegisterBarItemClass(TqzRibbonQuickAccessPopupSubItemButton::ClassInfo(),
                       TqzRibbonQuickAccessPopupSubItemButtonControl::ClassInfo(), false);
  RegisterBarItemClass(TqzRibbonQuickAccessGroupButton::ClassInfo(), TqzRibbonQuickAccessGroupButtonControl::ClassInfo(),
                       false);
  TqzBarDesignController* controller = DesignControllerInstance();
  controller->RegisterDesignHelper(TqzRibbonGroupBarControl::ClassInfo(),
                                   DesignHelperClassOf<TqzRibbonGroupBarControlDesignHelper>());
  controller->RegisterDesignHelper(TqzRibbonQuickAccessBarControl::ClassInfo(),
                                   DesignHelperClassOf<TqzRibbonQuickAccessBarControlDesignHelper>());
}

// Undoes the registrations of qzRibbonStart in reverse order: design helpers, item classes, the
// navigation lookup and last the component classes.
void qzRibbonEnd() {
  // With no design controller left there is nothing to unregister from, so the helpers are
  // skipped.
  if (TqzBarDesignController* controller = ExistingDesignController()) {
    controller->UnregisterDesignHelper(TqzRibbonQuickAccessBarControl::ClassInfo(),
                                       DesignHelperClassOf<TqzRibbonQuickAccessBarControlDesignHelper>());
    controller->UnregisterDesignHelper(TqzRibbonGroupBarControl::ClassInfo(),
                                       DesignHelperClassOf<TqzRibbonGroupBarControlDesignHelper>());
  }
  UnregisterBarItemClass(TqzRibbonQuickAccessGroupButton::ClassInfo());
  UnregisterBarItemClass(TqzRibbonQuickAccessPopupSubItemButton::ClassInfo());
  UnregisterBarItemClass(TqzRibbonQuickAccessPopupSubItem::ClassInfo());
  RibbonNavigationLookup = nullptr;
  // The handle is null when no ribbon window was made outside the designer. Clearing it afterwards
  // lets a later ribbon window install the hook anew.
  if (gWheelHook) UnhookWindowsHookEx(gWheelHook);
  gWheelHook = nullptr;
  UnRegisterClasses({TqzRibbon::ClassInfo(), TqzRibbonTab::ClassInfo(), TqzRibbonPopupMenu::ClassInfo(),
                   TqzBarApplicationMenu::ClassInfo()});
}
