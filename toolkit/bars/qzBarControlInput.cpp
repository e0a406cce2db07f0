// Bar windows at the mouse and the keyboard: hit testing, hot and selected controls, presses and
// clicks, and the keys of the active chain.

#include "toolkit/bars/qzBarControl.h"

#include <algorithm>
#include <vector>

#include "gdi/Regions.h"
#include "gdi/SysMetrics.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarDragInfo.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlEdits.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "controls/Edit.h"
#include "user/Cursors.h"
#include "user/Focus.h"

#include "user/Input.h"
#include "user/Rects.h"
#include "user/KeyboardLayout.h"
#include "user/WindowPos.h"
#include "user/Messages.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"
#include "vcl/Forms.h"

namespace {

// The client-area mouse message a bar window is handling, kept for the length of its handling;
// the window is only compared, never touched (it may be freed meanwhile).
struct TCurrentMouseMessage {
  // Null means that no bar window is handling a mouse message, so GetCurrentMouseMessage answers
  // false for each window that asks.
  const TCustomqzBarControl* Window = nullptr;
  TMessage Message{};
};
// One record shared by all bar windows. TMouseMessageScope in WndProc writes it, and
// GetCurrentMouseMessage reads it.
TCurrentMouseMessage gCurrentMouseMessage;

// Saves the record on entry and puts it back on exit, so a mouse message sent to another bar
// window while one is being handled doesn't lose the outer one. It holds a copy and no reference
// to the window, so it may outlive the window.
class TMouseMessageScope {
 public:
  TMouseMessageScope(const TCustomqzBarControl* AWindow, const TMessage& AMessage) : FSaved(gCurrentMouseMessage) {
    // Other messages leave the record as it is: a paint or key message handled inside a click
    // still finds the click there. The wheel lies beyond WM_MBUTTONDBLCLK and is not recorded.
    if (AMessage.Msg >= WM_MOUSEFIRST && AMessage.Msg <= WM_MBUTTONDBLCLK) gCurrentMouseMessage = {AWindow, AMessage};
  }
  ~TMouseMessageScope() { gCurrentMouseMessage = FSaved; }
  TMouseMessageScope(const TMouseMessageScope&) = delete;
  TMouseMessageScope& operator=(const TMouseMessageScope&) = delete;

 private:
  TCurrentMouseMessage FSaved;
};

// Holds a weak link to a bar window for a step that may free it.
class TBarGuard {
 public:
  // The link is a small object apart from the window, so Alive can be asked after the window is
  // gone. Each guard releases its own link in the destructor.
  explicit TBarGuard(TObject* AObject) : FLink(LinkToObject(AObject)) {}
  ~TBarGuard() { ReleaseObjectLink(FLink); }
  bool Alive() const { return FLink->Ref != nullptr; }

 private:
  TkvObjectLink* FLink;
};


}  // namespace

// ---- Hit testing ------------------------------------------------------------------------------

TqzBarItemControl* TCustomqzBarControl::ControlAtPoint(const TPoint& P) {
  if (IsCustomizing() && !IsDesigning()) return nullptr;
  if (!FViewInfo) return nullptr;
  for (Integer i = 0; i < FViewInfo->GetItemViewInfoCount(); ++i) {
    TqzBarItemControl* control = FViewInfo->GetItemViewInfoAt(i)->GetControl();
    TRect bounds = control->GetItemRect();
    if (PtInRect(&bounds, P))
      return IsCustomizing() && control->IgnoredWhileCustomizing() ? nullptr : control;
  }
  // The first view info whose rectangle holds the point decides; a control ignored while
  // customizing ends the search with nil and is not looked through.
  return nullptr;
}

// Finds where a drop at the point would go: the link hit, the side of it, and whether the point is
// on the separator beside it. With no hit ALink is nil and AVertical still tells the layout of the
// bar.
void TCustomqzBarControl::LinkAtPoint(const TPoint& P, TqzBarItemLink*& ALink, bool& AVertical, bool& ABefore,
                                      bool& AAtSeparator) {
  ALink = nullptr;
  ABefore = false;
  AAtSeparator = false;
  AVertical = IsVerticalLayout();
  if (!FItemLinks) return;
  for (Integer i = 0; i < FItemLinks->GetVisibleLinkCount(); ++i) {
    TqzBarItemLink* link = FItemLinks->GetVisibleLink(i);
    TqzBarItemControl* control = link->GetControl();
    if (!control || !control->IsOfOwnManager()) continue;
    // ControlRegion hands over a new region for each link, so it is deleted here before the result
    // is looked at; otherwise each mouse move of a drag would leak GDI handles.
    HRGN region = ControlRegion(control);
    bool hit = PtInRegion(region, P.X, P.Y);
    DeleteObject(region);
    if (!hit) continue;
    TRect r;
    ControlBounds(control, r);
    Integer separator = FViewInfo ? FViewInfo->FindSeparatorOfControl(control) : -1;
    ALink = link;
    // The region can reach beyond the control's bounds. A point in the region but outside the
    // bounds is taken as being on the control's separator, if it has one.
    if (!PtInRect(&r, P) && separator >= 0) {
      AAtSeparator = true;
      // A point above the control means that the separator lies across, between rows, so before
      // and after are judged by height even in a horizontal bar.
      if (P.Y < r.Top) AVertical = true;
      r = FViewInfo->GetSeparatorInfo(separator).Bounds;
    }
    // The nearer edge wins, and the exact middle counts as after. With Left 10 and Right 30, X 19
    // gives 9 < 11, before; X 20 gives 10 < 10, which is false, so after.
    ABefore = AVertical ? P.Y - r.Top < r.Bottom - P.Y : P.X - r.Left < r.Right - P.X;
    return;
  }
}

TqzBarItemControl* TCustomqzBarControl::ControlAtCursor() {
  return HandleAllocated() ? ControlAtPoint(ScreenToClient(Mouse()->GetCursorPos())) : nullptr;
}

// P is in client coordinates. For the focused bar the bounds alone decide, even where another
// window covers it; otherwise the window under the point must be the bar's own or one that the
// control there owns.
bool TCustomqzBarControl::IsPointOverBar(const TPoint& P) {
  if (!HandleAllocated()) return false;
  const TPoint screen = ClientToScreen(P);
  if (IsFocusedBar()) {
    TRect bounds;
    GetBarBounds(bounds);
    return PtInRect(&bounds, screen);
  }
  HWND under = WindowFromPoint(screen);
  if (under == GetHandle()) return true;
  TqzBarItemControl* control = ControlAtPoint(P);
  return control && control->OwnsWindow(under);
}

bool TCustomqzBarControl::IsCursorOverWindow() {
  return HandleAllocated() && WindowFromPoint(Mouse()->GetCursorPos()) == GetHandle();
}

// The selection is kept as a link, and the control is looked up each time, so the result is nil
// when the link has no control at the moment.
TqzBarItemControl* TCustomqzBarControl::GetSelectedControl() const {
  return FCurrentLink ? FCurrentLink->GetControl() : nullptr;
}

// Asks one of two questions. With ACheckMoved: is the cursor still where the last handled move
// left it? Without it: is the cursor outside the window?
bool TCustomqzBarControl::IsMouseBlocked(bool ACheckMoved) {
  // The menus the bars build themselves answer the mouse while the manager customizes.
  if (IsCustomizing()) return true;
  TPoint cursor = Mouse()->GetCursorPos();
  // Windows also sends mouse moves when the cursor stands still, for example when a window opens
  // under it. Taking those for real moves would let a resting mouse steal a selection made with
  // the keys.
  if (ACheckMoved) return cursor == FLastMousePos;
  // Without a handle the rectangle stays empty and holds no point, so the mouse counts as blocked.
  RECT r{};
  if (HandleAllocated()) GetWindowRect(GetHandle(), &r);
  return !PtInRect(&r, cursor);
}

// ---- Selection -------------------------------------------------------------------------------

void TCustomqzBarControl::SetSelectedControl(TqzBarItemControl* AControl) {
  // Selecting the control that is already selected does nothing, so an open menu of that control
  // isn't closed and opened again.
  if (!HandleAllocated() || IsDestroying() || GetSelectedControl() == AControl) return;
  TBarGuard guard(this);
  TqzBarItemControl* selected = GetSelectedControl();
  if (selected && selected->GetActive()) {
    // Deactivating can close menus and run handlers that free this window, so the guard is asked
    // before a member is touched again.
    selected->Deactivate(true);
    if (!guard.Alive()) return;
  }
  // Selected by the keyboard, a sub-item's menu rolls out when it opens.
  if (auto* subItem = dynamic_cast<TqzBarSubItemControl*>(AControl)) subItem->SetAnimateNextOpen(true);
  if (AControl) AControl->SetSelectedByMouse(false);
  ChangeSelection(AControl);
  if (guard.Alive() && AControl) SelectedControlChanged(AControl);
}

bool TCustomqzBarControl::IsEditingInPlace() {
  // The manager's selected control is looked at, not this window's: an edit being typed into in
  // another bar counts too.
  auto* edit = dynamic_cast<TqzBarWinControl*>(GetControlBarManager()->GetSelectedItemControl());
  return edit && edit->HostsWindow() && edit->GetInPlaceActive();
}

// Selection by the mouse. Unlike SetSelectedControl it leaves a keyboard-driven navigation bar and
// an edit in use alone, and it activates the new control without animation, which is how submenus
// open on hovering.
void TCustomqzBarControl::SetHotControl(TqzBarItemControl* AControl) {
  if (!HandleAllocated() || IsDestroying() || GetSelectedControl() == AControl) return;
  // The keyboard drives a navigation bar; the mouse leaves its selection alone.
  if (KindFlags() & qzKindNavigationBar)
    if (TqzBarNavigationController* controller = NavigationControllerInstance();
        controller && controller->IsNavigatedBarWindow(this))
      return;
  TqzBarItemControl* selected = GetSelectedControl();
  // While the user types into this window's selected edit, passing over other items must not take
  // the selection from it.
  if (selected && selected == GetControlBarManager()->GetSelectedItemControl() && IsEditingInPlace()) return;
  TBarGuard guard(this);
  if (selected && selected->GetActive()) {
    selected->Deactivate(false);
    if (!guard.Alive()) return;
  }
  if (AControl) AControl->SetSelectedByMouse(true);
  ChangeSelection(AControl);
  // The selection is read again because ChangeSelection may have ended with another control, or
  // none, selected. With nil for AControl the method ends here, as there is nothing to activate.
  if (!guard.Alive() || !(selected = GetSelectedControl())) return;
  if (auto* subItem = dynamic_cast<TqzBarSubItemControl*>(selected)) {
    // A sub-item that would refuse the item being dragged keeps its menu closed (opened, the menu
    // would receive itself, and the drop make a cycle).
    TqzBarManager* manager = GetControlBarManager();
    if (manager->IsDragging() && !SubItemTakes(subItem, manager->GetDraggingItem())) return;
    // Opened by hovering, the menu shows without rolling out.
    subItem->SetAnimateNextOpen(false);
  }
  selected->Activate(false);
}

// The one step that SetSelectedControl and SetHotControl share: it stores the link, tells the
// manager, repaints both controls and brings the hints up to date. It neither deactivates the old
// control nor activates the new one; the callers do that around it.
void TCustomqzBarControl::ChangeSelection(TqzBarItemControl* AControl) {
  TqzBarItemControl* old = GetSelectedControl();
  if (old == AControl) return;
  // Selecting in another window sends the open quick control away.
  if (TqzBarQuickControl* quick = OpenQuickControl(); quick && AControl && quick != this && !quick->GetActive())
    quick->StartCloseTimer();
  // The link is stored before the manager is told, so code the manager runs in answer already sees
  // the new selection through GetSelectedControl.
  FCurrentLink = AControl ? AControl->GetLink() : nullptr;
  if (KindFlags() & qzKindNavigationBar) FKeptDown = false;
  TqzBarManager* manager = GetControlBarManager();
  // A bar being customized reports its selection through ChangeSelectedItemControl, after which
  // the window may be gone. A bar that isn't, while the manager customizes or designs, leaves the
  // manager's selected control untouched.
  if (IsCustomizing()) {
    TBarGuard guard(this);
    manager->ChangeSelectedItemControl(AControl);
    if (!guard.Alive()) return;
  } else if (!manager->IsCustomizingOrDesigning()) {
    manager->SetSelectedItemControl(AControl);
  }
  if (old) RepaintControl(old);
  if (AControl) RepaintControl(AControl);
  if (!AControl) SetCursorKind(qzCursorDefault);
  // The manager asks the control for its texts when the hint comes up, under its disabled-item
  // and shortcut settings. Nothing selected hides the hint as moving off an item does, so that
  // the next item's shows at once; a toolbar's hot or pressed mark keeps the hint of its own.
  if (AControl || dynamic_cast<TqzBarSubMenuControl*>(this) || GetMarkState() == 0)
    ActivateHintFor(true, "", AControl);
  String hint;
  // For no control, or a disabled one whose hints are switched off, the text stays empty, and
  // setting it clears the hint of the item selected before.
  if (AControl && (AControl->IsEnabled() || manager->GetShowHintForDisabledItems()))
    hint = GetLongHint(AControl->GetHint());
  SetHint(hint);
  // A popup menu's chain tells the application what the selected entry does (a status line shows
  // it while the user walks the menu with the keys).
  auto* root = dynamic_cast<TqzBarSubMenuControl*>(RootBarControl(this));
  if (root && root->OwnerPopupMenu()) Application()->SetHint(hint);
}

// With ASelectOnly the control is just selected; accelerators use this when several items share a
// key.
void TCustomqzBarControl::SelectAndPress(TqzBarItemControl* AControl, bool ASelectOnly) {
  SetSelectedControl(AControl);
  // The press goes through the window procedure as an Enter key, so it runs the same VK_RETURN
  // step in KeyDownInChain as a real key, and like it needs an active bar. The handle is checked
  // again because selecting may have closed the window.
  if (!ASelectOnly && HandleAllocated()) SendMessage(GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
}

// ---- Mouse ------------------------------------------------------------------------------------

void TCustomqzBarControl::TrackLink(TqzBarItemLink* ALink, const TPoint& P) {
  // The old control gets its leave before the new one gets its enter. A move within the same link
  // sends neither, just the MouseMove below.
  if (ALink != FTrackedLink) {
    if (FTrackedLink && FTrackedLink->GetControl()) FTrackedLink->GetControl()->MouseLeave();
    // Stored before MouseEnter is called, so a nested call for the same link doesn't enter it a
    // second time.
    FTrackedLink = ALink;
    if (ALink && ALink->GetControl()) ALink->GetControl()->MouseEnter(P);
  }
  if (ALink && ALink->GetControl()) ALink->GetControl()->MouseMove(P);
}

// Runs after the move has been dispatched and records the position. Entering at (100, 50) finds
// FLastMousePos at (-1, -1), so MouseMove calls BarMouseEnter, and then (100, 50) is stored here;
// a repeated move at that position is blocked.
void TCustomqzBarControl::TrackMouse(TShiftState, Integer, Integer) {
  if (IsMouseBlocked(true)) {
    // A cursor that hasn't moved but is now outside the window means that the window moved or
    // shrank away from it, so the leave is made up for here.
    if (IsMouseBlocked(false)) MouseLeave();
    return;
  }
  FLastMousePos = Mouse()->GetCursorPos();
}

void TCustomqzBarControl::BarMouseEnter(TShiftState, const TPoint& P, TqzBarItemControl* AControl) {
  TBarGuard guard(this);
  GetControlBarManager()->StartMouseTracking(this);
  if (!guard.Alive()) return;
  TrackLink(AControl ? AControl->GetLink() : nullptr, P);
  SetViewState(1);
}

void TCustomqzBarControl::BarMouseMove(TShiftState, const TPoint& P, TqzBarItemControl* AControl) {
  if (IsMouseBlocked(true)) return;
  TrackLink(AControl ? AControl->GetLink() : nullptr, P);
  if (IsEditingInPlace()) return;
  // A control that can't be navigated to counts as empty space: it still got its enter and move
  // through TrackLink, but it doesn't become hot.
  if (AControl && !AControl->CanNavigateTo()) AControl = nullptr;
  bool activeToolbar = FActive && dynamic_cast<TqzBarControl*>(this);
  // Empty space clears the hot control except in an active toolbar or while a bar opened from here
  // is showing; otherwise the way from an item to its menu would close that menu. While a control
  // holds the capture nothing else becomes hot.
  if ((!activeToolbar || AControl) && !FCaptureControl && (AControl || !FOpenedBar)) SetHotControl(AControl);
}

void TCustomqzBarControl::MouseLeave() {
  // (-1, -1) means that the mouse is not in the window: the next move or press is then treated as
  // an entry.
  FLastMousePos = TPoint(-1, -1);
  StopMouseLeaveWatch(this);
  if (TqzBarManager* manager = GetControlBarManager()) manager->StopMouseTracking(this);
  BarMouseLeave();
}

void TCustomqzBarControl::InputTakenAway() {
  // The bars being customized keep the pointer: the customizing window works them.
  if (IsCustomizing()) return;
  TBarGuard guard(this);
  // The leave is run just when the manager tracks the mouse in this window, so a window without
  // the mouse keeps its state.
  if (GetControlBarManager()->IsMouseTracked(this)) MouseLeave();
  if (!guard.Alive()) return;
  // A move posted before to bring the hot look up to date (a click's closing posts one, then runs
  // the command that brings the modal window up) would make the window hot again under it.
  MSG pending;
  while (HandleAllocated() && PeekMessage(&pending, GetHandle(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
  }
  if (!guard.Alive() || !FItemLinks) return;
  // Walks the full menu list rather than the visible links, so a control left out of the visible
  // ones also loses its pressed look.
  for (Integer i = 0; i < FItemLinks->GetFullMenuLinkCount(); ++i)
    if (TqzBarItemControl* control = FItemLinks->GetFullMenuLink(i)->GetControl()) control->EndClickLook();
}

void TCustomqzBarControl::BarMouseLeave() {
  SetViewState(0);
  TrackLink(nullptr, TPoint(-1, -1));
  // Just the state 1 is taken back on leaving; a mark in another state, such as the 2 set by
  // DoubleClickControl, stays.
  if (FMarkState == 1) {
    TBarGuard guard(this);
    ChangeMarkState(0);
    if (!guard.Alive()) return;
  }
  TqzBarItemControl* selected = GetSelectedControl();
  // The selection stays while its menu is dropped down, so the user can move the mouse out of the
  // bar into that menu. A captured control and a bar being customized keep theirs too.
  if (!FCaptureControl && selected && !selected->IsDroppedDown() && !IsCustomizing())
    SetHotControl(nullptr);
}

void TCustomqzBarControl::BarMouseDown(TMouseButton AButton, TShiftState AShift, bool, TqzBarItemControl* AControl,
                                       const TPoint& P) {
  TBarGuard guard(this);
  // IsMouseBlocked answers true while customizing, so a press that selects or drags an item never
  // reaches the item's own MouseDown.
  if (!IsMouseBlocked(false) && AControl) {
    AControl->MouseDown(AButton, AShift, P);
    if (!guard.Alive()) return;
  }
  bool customizing = IsCustomizing();
  // Read before DesignSelect changes the selection, so the two can be compared afterwards.
  TqzBarItemControl* before = customizing ? GetControlBarManager()->GetSelectedItemControl() : nullptr;
  if (customizing) {
    DesignSelect(AControl, AButton, AShift);
    if (!guard.Alive()) return;
  }
  if (AButton == mbRight) {
    if (AControl != GetSelectedControl()) ClearSelectionIfFocused();
    // The same question is asked with false in BarMouseUp, so the bar chooses whether its menu
    // comes up on the press or on the release.
    if (guard.Alive() && ContextPopupOnPress(true)) ShowContextPopup(AControl);
    return;
  }
  if (AButton != mbLeft) return;
  if (customizing)
    StartDrag(P, before == GetControlBarManager()->GetSelectedItemControl());
  else
    PressItemControl(AControl);
}

TqzBarItemControl* TCustomqzBarControl::CustomizingSelectedControl() {
  TqzBarItemLink* link = GetControlBarManager()->GetSelectedLink();
  TqzBarItemControl* control = link ? link->GetControl() : nullptr;
  // The manager has one selection for all its bars, so a selected link may stand in another
  // window; for this window that counts as none.
  return control && control->GetParent() == this ? control : nullptr;
}

void TCustomqzBarControl::ShowContextPopup(TqzBarItemControl*) {
  if (!IsCustomizing()) return;
  if (TqzBarItemControl* selected = CustomizingSelectedControl())
    DesignControllerInstance()->ShowLinkContextMenu(this, selected->GetLink());
}

void TCustomqzBarControl::DesignSelect(TqzBarItemControl* AControl, TMouseButton AButton, TShiftState AShift) {
  TBarGuard guard(this);
  // A press on no control selects the bar itself through its design object; a press on a control
  // replaces that with the control's link.
  IqzBarSelectableItem* object = DesignObject();
  if (AControl) {
    SelectControlFocused(AControl);
    if (!guard.Alive()) return;
    object = AControl->GetLink();
    TqzBarItemControl* selected = GetSelectedControl();
    if (AButton == mbRight) {
      if (selected && selected->GetActive()) selected->Deactivate(true);
      if (!guard.Alive()) return;
      SetSelectedControl(AControl);
    } else if (AButton == mbLeft && FViewInfo && FViewInfo->GetItemViewInfoCount() > 0 && AControl->IsOfOwnManager()) {
      // Pressing the selected control again opens or closes what it opens (a sub-item's menu).
      if (AControl == selected) {
        if (selected->GetActive())
          selected->Deactivate(true);
        else
          selected->Activate(true);
        if (!guard.Alive()) return;
      }
      SetHotControl(AControl);
    }
    if (!guard.Alive()) return;
  }
  if (!object) return;
  bool isSelected = object->IsSelectedInDesigner();
  // For buttons other than the right one, Shift without Ctrl picks by the present state: 1 for an
  // object that is selected, 0 for one that isn't. Without Shift, or with Ctrl held too, the
  // operation stays 2.
  Integer operation = 2;
  if (AButton == mbRight)
    operation = isSelected && !DesignControllerInstance()->SelectionIsComplex(GetControlBarManager()) ? 0 : 2;
  else if (AShift.Contains(ssShift) && !AShift.Contains(ssCtrl))
    operation = isSelected ? 1 : 0;
  DesignControllerInstance()->ChangeSelection(object, operation);
}

void TCustomqzBarControl::StartDrag(const TPoint& P, bool) {
  TqzBarItemControl* control = CustomizingSelectedControl();
  if (!control || !HandleAllocated() || !control->IsOfOwnManager()) return;
  // From the press on the manager knows what may be dragged; the drag loop itself starts once the
  // mouse leaves the drag rectangle.
  TqzBarManager* manager = GetControlBarManager();
  manager->SetDraggingItem(control->GetItem());
  manager->SetDraggingLink(control->GetLink());
  FDragPressPoint = P;
  FDragPending = true;
  // With the capture the window gets the moves outside its client area too, so leaving the drag
  // rectangle across the window's edge is still noticed.
  SetCapture(GetHandle());
}

// Undoes StartDrag but leaves the capture alone: a release or BeginPendingDrag gives it up itself,
// and on WM_CAPTURECHANGED it is already lost.
void TCustomqzBarControl::CancelPendingDrag() {
  FDragPending = false;
  TqzBarManager* manager = GetControlBarManager();
  manager->SetDraggingItem(nullptr);
  manager->SetDraggingLink(nullptr);
}

// Returns true once the press has turned into a drag. The drag loop has then run and the window
// may be gone, so the caller must leave at once.
bool TCustomqzBarControl::BeginPendingDrag(const TPoint& P) {
  Integer cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  // The rectangle is centred on the press, and its right and bottom edges are outside. With a drag
  // width of 4 and a press at X 100 it spans 98 to 102, so X 98 to 101 is still a click and 102
  // starts the drag.
  TRect still(FDragPressPoint.X - cx / 2, FDragPressPoint.Y - cy / 2, FDragPressPoint.X - cx / 2 + cx,
              FDragPressPoint.Y - cy / 2 + cy);
  if (PtInRect(&still, P)) return false;
  // The drag loop takes the item and link the press recorded.
  TqzBarManager* manager = GetControlBarManager();
  // Both are read before CancelPendingDrag, which clears them in the manager.
  TqzBarItem* item = manager->GetDraggingItem();
  TqzBarItemLink* link = manager->GetDraggingLink();
  // Comes before ReleaseCapture, which sends WM_CAPTURECHANGED; by then no drag is pending and
  // that handler has nothing to cancel.
  CancelPendingDrag();
  ReleaseCapture();
  if (TqzBarItemControl* control = link ? link->GetControl() : nullptr) control->Deactivate(false);
  if (item) manager->DragItemOrLink(item, link);
  return true;
}

void TCustomqzBarControl::BarMouseUp(TMouseButton AButton, TShiftState AShift, bool, TqzBarItemControl* AControl,
                                     const TPoint& P) {
  TBarGuard guard(this);
  if (!IsMouseBlocked(false) && AControl) AControl->MouseUp(AButton, AShift, P);
  if (guard.Alive() && AButton == mbRight && ContextPopupOnPress(false)) ShowContextPopup(AControl);
}

// The left press outside customizing: selects the control, hides the hint and activates it. A
// disabled or non-clickable control is left alone, and the selection stays where it was.
void TCustomqzBarControl::PressItemControl(TqzBarItemControl* AControl) {
  if (!AControl || !AControl->IsEnabled() || !AControl->IsClickable()) return;
  SetSelectedControl(AControl);
  GetControlBarManager()->HideHint();
  TqzBarItemControl* selected = GetSelectedControl();
  // Set before UserActivate so that a menu opened by this press rolls out; afterwards it is
  // switched off again for a button.
  if (auto* buttonLike = dynamic_cast<TqzBarButtonLikeControl*>(selected)) buttonLike->SetAnimateNextOpen(true);
  if (selected && selected->HostsWindow()) WindowControlPressed(selected);
  TBarGuard guard(this);
  AControl->UserActivate(true);
  // Two things can be gone after the activation: the window, or just the control when the bar was
  // rebuilt. Both are checked before going on.
  if (!guard.Alive() || !HasLinkControl(AControl)) return;
  if (auto* button = dynamic_cast<TqzBarButtonControl*>(GetSelectedControl())) button->SetAnimateNextOpen(false);
}

// The capture ends in one of two ways: LeftButtonUp releases it and then closes the chain, or
// WM_CAPTURECHANGED clears the control without closing.
void TCustomqzBarControl::CaptureMouseFor(TqzBarItemControl* AControl) {
  FCaptureControl = AControl;
  SetCapture(GetHandle());
}

void TCustomqzBarControl::PostMouseMoveToBarUnderCursor() {
  TPoint cursor = Mouse()->GetCursorPos();
  HWND wnd = WindowFromPoint(cursor);
  auto* bar = dynamic_cast<TCustomqzBarControl*>(wnd ? FindControl(wnd) : nullptr);
  if (!bar) return;
  // The cursor hasn't moved, so the posted message would be dropped as a repeat. Resetting the
  // position makes it count as an entry and brings the hot look up to date.
  bar->FLastMousePos = TPoint(-1, -1);
  TPoint p = bar->ScreenToClient(cursor);
  PostMessage(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.X, p.Y));
}

// A bar window doesn't keep the keyboard focus: it goes to the customizing form or to the window
// that owns the manager. A selected control that hosts a window is the exception, since typing
// goes there.
void TCustomqzBarControl::PassFocusOn() {
  TqzBarItemControl* selected = GetSelectedControl();
  if (selected && selected->HostsWindow()) return;
  TqzBarCustomizingForm* customizing = GetControlBarManager()->GetIsCustomizing() ? ActiveCustomizingForm() : nullptr;
  if (customizing && customizing->HandleAllocated()) {
    // The form comes to the front as it takes the focus: the window stays above it.
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, flags);
    ::SetFocus(customizing->GetHandle());
    // Changing the focus runs handlers of other windows, so the handle is checked before the
    // topmost state is taken back.
    if (HandleAllocated()) SetWindowPos(GetHandle(), HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    return;
  }
  auto* owner = dynamic_cast<TWinControl*>(GetControlBarManager()->GetOwner());
  if (!owner || !owner->HandleAllocated()) return;
  HWND target = owner->GetHandle();
  // A hidden owner can't usefully take the focus, so the next window below it in the Z order gets
  // it.
  if (!IsWindowVisible(target)) target = GetWindow(target, GW_HWNDNEXT);
  if (target) ::SetFocus(target);
}

void TCustomqzBarControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (IsDestroying()) return;
  TPoint p(X, Y);
  if (FDragPending && BeginPendingDrag(p)) return;
  TqzBarItemControl* control = ControlAtPoint(p);
  if (FLastMousePos == TPoint(-1, -1) && !IsMouseBlocked(true)) BarMouseEnter(Shift, p, control);
  BarMouseMove(Shift, p, control);
}

void TCustomqzBarControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  TPoint p(X, Y);
  TqzBarItemControl* control = ControlAtPoint(p);
  // A press can come without a move before it, for example when the window has just appeared under
  // the cursor; the control must get its enter before its press.
  if (FLastMousePos == TPoint(-1, -1) && !IsCustomizing())
    BarMouseEnter(Shift, p, control);
  // Just a control that the first press has already selected gets the double click. For others the
  // second press is handled as an ordinary one below.
  if (Shift.Contains(ssDouble) && control && control == GetSelectedControl() && control->WantsDoubleClick()) {
    DoubleClickControl(control);
    return;
  }
  // A double click counts as a press.
  Shift.Exclude(ssDouble);
  TRect client = GetClientRect();
  BarMouseDown(Button, Shift, PtInRect(&client, p), control, p);
}

void TCustomqzBarControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  TPoint p(X, Y);
  TRect client = GetClientRect();
  BarMouseUp(Button, Shift, PtInRect(&client, p), ControlAtPoint(p), p);
}

void TCustomqzBarControl::LeftButtonUp(TMessage& Message) {
  // The mouse never left the drag rectangle, so the press was a plain selection while customizing;
  // there is no click to carry out.
  if (FDragPending) {
    CancelPendingDrag();
    ReleaseCapture();
    return;
  }
  // The casts to short keep the sign: with the mouse captured the release can lie left of or above
  // the window. A low word of 65531 is X -5.
  TPoint p(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
  TBarGuard guard(this);
  // Copied first, because ReleaseCapture sends WM_CAPTURECHANGED and that clears FCaptureControl.
  // The copy is just tested for nil below, so it doesn't matter if the control is freed.
  TqzBarItemControl* capture = FCaptureControl;
  if (capture) {
    FCaptureControl = nullptr;
    ReleaseCapture();
  }
  if (!guard.Alive()) return;
  TqzBarItemControl* control = ControlAtPoint(p);
  TRect client = GetClientRect();
  // A click needs the release on the control that the press selected. Pressing one item and
  // letting go over another clicks neither.
  if (PtInRect(&client, p) && FActive && !IsCustomizing() && control && control->IsClickable()) {
    TqzBarItemControl* selected = GetSelectedControl();
    if (control->IsEnabled() && control == selected) {
      // The window the control hosts has the press (forwarded to it): it gets the release too.
      if (auto* hosting = dynamic_cast<TqzBarWinControl*>(control); hosting && hosting->HostsWindow())
        if (HWND inner = hosting->GetInnerWindow()) {
          // The message carries coordinates relative to the window that gets it, so the point goes
          // from this window to the screen and from there to the inner window.
          POINT q = ClientToScreen(p);
          ::ScreenToClient(inner, &q);
          SendMessage(inner, WM_LBUTTONUP, Message.WParam, MAKELPARAM(q.X, q.Y));
          if (!guard.Alive() || !HasLinkControl(control)) return;
        }
      control->DoClick(true);
    } else if (!control->IsEnabled() && control != selected && dynamic_cast<TqzBarControl*>(this)) {
      // A click on a disabled item leaves menu mode, but not while a button's drop-down is open.
      auto* button = dynamic_cast<TqzBarButtonControl*>(selected);
      if (!(button && button->IsDroppedDown())) CloseOnce();
    }
  }
  // A release that ends a capture closes the chain wherever the mouse is. The click before it may
  // have closed the window already, hence both checks.
  if (capture && guard.Alive() && IsLiveBarControl(this)) CloseOnce();
}

// ---- Keys --------------------------------------------------------------------------------------

bool TCustomqzBarControl::ForwardKeyToSelected(Word AKey) {
  TqzBarItemControl* selected = GetSelectedControl();
  if (!selected || !selected->IsEnabled() || !selected->WantsKey(AKey)) return false;
  selected->KeyDown(AKey, TShiftState());
  return true;
}

void TCustomqzBarControl::SelectNeighbour(bool ANext) {
  if (!FItemLinks) return;
  TqzBarItemLink* start = FCurrentLink;
  TqzBarItemLink* link = start;
  // At most one round: a link whose control cannot be selected is skipped.
  for (Integer i = 0; i <= FItemLinks->GetVisibleLinkCount(); ++i) {
    link = ANext ? FItemLinks->NextSelectableLink(link, false) : FItemLinks->PrevSelectableLink(link, false);
    // Coming back to the start means that no other link can be selected, and the selection stays
    // as it is.
    if (!link || link == start) return;
    if (link->GetControl()->CanSelect()) break;
  }
  if (link && link->GetControl()) SetSelectedControl(link->GetControl());
}

TqzBarItemLink* TCustomqzBarControl::LinkForAccel(Word AKey, TShiftState AShift, TqzBarItemLink* AAfterLink) {
  if (!FItemLinks) return nullptr;
  // Alt is dropped so that Alt with the key and the key alone find the same link.
  AShift.Exclude(ssAlt);
  return FItemLinks->FindLinkByAccelKey(AKey, AShift, AAfterLink);
}

TqzBarItemLink* TCustomqzBarControl::AccelTarget(Word AKey, TShiftState AShift, bool& AAmbiguous,
                                                 TqzBarItemLink* AAfterLink) {
  AAmbiguous = false;
  TqzBarItemLink* link = LinkForAccel(AKey, AShift, AAfterLink);
  // A disabled item ends the search with nil; later links with the same key are not tried.
  if (!link || !link->GetItem() || !link->GetItem()->GetEnabled()) return nullptr;
  TqzBarItemLink* next = LinkForAccel(AKey, AShift, link);
  // The search is repeated from the link found, and a different link means that the key is shared.
  // With "&Save" and "&Send" the key S is ambiguous, so the caller just selects and doesn't press.
  AAmbiguous = next && next != link;
  return link;
}

namespace {

// The toolbar windows Ctrl+Tab goes through: the bars of each manager in the global list, in order.
std::vector<TqzBarControl*> ToolbarsInTabOrder() {
  std::vector<TqzBarControl*> result;
  TqzBarManagerList* managers = BarManagerList();
  for (Integer m = 0; m < managers->GetCount(); ++m) {
    TqzBars* bars = managers->GetManager(m)->GetBars();
    for (Integer i = 0; i < bars->GetCount(); ++i)
      if (TqzBarControl* window = bars->GetBar(i)->GetBarControl()) result.push_back(window);
  }
  return result;
}

TqzBarItemControl* FirstSelectableControl(TqzBarControl* AWindow) {
  // A toolbar that is hidden or unusable counts as having no links, so Ctrl+Tab passes over it.
  TqzBarItemLinks* links = AWindow->IsUsable() && IsControlWindowVisible(AWindow) ? AWindow->GetItemLinks() : nullptr;
  TqzBarItemLink* link = links ? links->FirstSelectableLink() : nullptr;
  return link ? link->GetControl() : nullptr;
}

}  // namespace

void TCustomqzBarControl::SelectNextToolbar(bool AForward) {
  // A menu opened from a toolbar moves on from that toolbar; a free popup menu has none.
  auto* start = dynamic_cast<TqzBarControl*>(RootBarControl(this));
  if (!start) return;
  std::vector<TqzBarControl*> toolbars = ToolbarsInTabOrder();
  auto at = std::find(toolbars.begin(), toolbars.end(), start);
  if (at == toolbars.end()) return;
  size_t count = toolbars.size(), index = static_cast<size_t>(at - toolbars.begin());
  // One round at most: back at the start nothing else can take the keyboard.
  for (size_t step = 1; step < count; ++step) {
    // Going back adds count - step, as the index is unsigned and must not drop below zero. With 4
    // toolbars and the start at 0, backward visits 3, 2, 1 and forward 1, 2, 3.
    TqzBarControl* next = toolbars[(index + (AForward ? step : count - step)) % count];
    TqzBarItemControl* control = FirstSelectableControl(next);
    if (!control) continue;
    // The old toolbar gives up its selection first, so two bars don't show a selected item at
    // once.
    start->ClearSelectionIfFocused();
    next->SelectControlFocused(control);
    return;
  }
}

void TCustomqzBarControl::DoubleClickControl(TqzBarItemControl* AControl) {
  TqzBarItem* item = AControl->GetLink() ? AControl->GetLink()->GetItem() : nullptr;
  // An expandable control whose item has a bar window showing a mark hands the double click to
  // that window's mark; for others the control handles it itself.
  TqzBarItemLinks* ownLinks = item && AControl->IsExpandable() ? item->GetItemLinks() : nullptr;
  TCustomqzBarControl* ownWindow = ownLinks ? ownLinks->GetBarControl() : nullptr;
  if (ownWindow && ownWindow->ShowsMark())
    ownWindow->ChangeMarkState(2);
  else
    AControl->DoubleClick();
}

void TCustomqzBarControl::KeyDownInChain(TMessage& Message) {
  Word key = static_cast<Word>(Message.WParam);
  TShiftState shift = KeyboardStateToShiftState();
  // In a vertical bar the arrow pairs are swapped, so the cases below need just one direction:
  // Down becomes VK_RIGHT and selects the next link, while Right becomes VK_DOWN and is offered to
  // the selected control.
  if (IsVertical()) {
    switch (key) {
      case VK_LEFT: key = VK_UP; break;
      case VK_UP: key = VK_LEFT; break;
      case VK_RIGHT: key = VK_DOWN; break;
      case VK_DOWN: key = VK_RIGHT; break;
      default: break;
    }
    // Written back so that whoever reads the message after this handler sees the swapped key.
    Message.WParam = key;
  }
  // A menu's column runs downwards: Left and Right do not walk it.
  if ((key == VK_LEFT || key == VK_RIGHT) && dynamic_cast<TqzBarSubMenuControl*>(this)) {
    Message.WParam = 0;
    return;
  }
  switch (key) {
    case VK_TAB:
      if (shift.Contains(ssCtrl)) {
        SelectNextToolbar(!shift.Contains(ssShift));
        return;
      }
      SelectNeighbour(!shift.Contains(ssShift));
      // Tab enters an edit it lands on.
      if (TqzBarItemControl* selected = GetSelectedControl(); selected && selected->HostsWindow())
        selected->PressAt(mbLeft, TShiftState());
      return;
    case VK_HOME:
      if (FItemLinks && FItemLinks->FirstSelectableLink())
        SetSelectedControl(FItemLinks->FirstSelectableLink()->GetControl());
      return;
    case VK_END:
      if (FItemLinks && FItemLinks->LastSelectableLink())
        SetSelectedControl(FItemLinks->LastSelectableLink()->GetControl());
      return;
    case VK_LEFT:
      SelectNeighbour(false);
      return;
    case VK_RIGHT:
      SelectNeighbour(true);
      return;
    case VK_ESCAPE:
      CloseOnEscape();
      return;
    case VK_RETURN:
      if (TqzBarItemControl* selected = GetSelectedControl()) {
        selected->PressAt(mbLeft, TShiftState());
      }
      return;
    case VK_F10:
      // With the setting off F10 ends here: it neither closes the chain nor reaches the selected
      // control.
      if (!GetControlBarManager()->GetUseF10ForMenu()) return;
      [[fallthrough]];
    case VK_MENU:
      // Cleared before closing, so the key isn't acted on again by code that reads the message
      // later.
      Message.WParam = 0;
      CloseOnce();
      return;
    default:
      break;
  }
  if (ForwardKeyToSelected(key)) return;
  // Mode 2 turns the virtual key into its unshifted character, which is a capital for a letter
  // key. What isn't a digit or A to Z then ends the search for an accelerator.
  Word ch = static_cast<Word>(MapVirtualKey(key, 2));
  if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z'))) return;
  bool ambiguous = false;
  TqzBarItemControl* selected = GetSelectedControl();
  // The search starts after the selected link, so pressing a shared key again moves on from the
  // item it selected last.
  TqzBarItemLink* target = AccelTarget(ch, shift, ambiguous, selected ? selected->GetLink() : nullptr);
  if (target && target->GetControl()) SelectAndPress(target->GetControl(), ambiguous);
}

// ---- Window procedure -------------------------------------------------------------------------

TqzBarCustomEditControl* TCustomqzBarControl::HostingEditControl(HWND AWnd) {
  if (!AWnd || !FItemLinks) return nullptr;
  for (Integer i = 0; i < FItemLinks->GetFullMenuLinkCount(); ++i)
    if (auto* edit = dynamic_cast<TqzBarCustomEditControl*>(FItemLinks->GetFullMenuLink(i)->GetControl()))
      if (edit->GetInnerWindow() == AWnd) return edit;
  return nullptr;
}

bool TCustomqzBarControl::GetCurrentMouseMessage(TMessage& AMessage) const {
  // AMessage is left untouched when false is returned.
  if (gCurrentMouseMessage.Window != this) return false;
  AMessage = gCurrentMouseMessage.Message;
  return true;
}

void TCustomqzBarControl::WndProc(TMessage& Message) {
  UINT msg = Message.Msg;
  // Set up before the first early return; its destructor puts the record back on each way out of
  // this method, even if the window has been freed by then.
  TMouseMessageScope mouseMessage(this, Message);
  // Outside the active chain the window ignores the mouse while a menu chain is open.
  if (((msg >= 0x00A0 && msg <= 0x00A9) || (msg >= WM_MOUSEFIRST && msg <= 0x020A)) && !IsInActiveChain()) return;
  switch (msg) {
    case WM_MOUSEACTIVATE:
      // A click on a bar must not take the activation from the form being worked in; the click
      // itself is still delivered.
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_ERASEBKGND:
      // Reports the background as erased, so it isn't cleared before painting, which would
      // flicker.
      Message.Result = 1;
      return;
    case WM_PAINT:
      if (IsDestroying()) return;
      break;
    case WM_WINDOWPOSCHANGED:
      // The inherited handler takes over the new position and size first; WindowPosChanged relies
      // on them.
      inherited::WndProc(Message);
      if (!IsDestroying()) WindowPosChanged(reinterpret_cast<const WINDOWPOS*>(Message.LParam));
      return;
    case WM_CAPTURECHANGED:
      // The capture can be taken by another window at any time; without this the bar would go on
      // waiting for a release that never comes.
      FCaptureControl = nullptr;
      if (FDragPending) CancelPendingDrag();
      break;
    case WM_DESTROY:
      // A window made anew (a docking change) starts with its mark normal; a window that goes with
      // the window it belongs to gives back the windows its controls host first.
      if (!IsDestroying()) {
        ChangeMarkState(0);
        ReleaseHostedWindows();
      }
      break;
    case QZM_BARREBUILD:
      Rebuild();
      return;
    case CM_FONTCHANGED:
      inherited::WndProc(Message);
      // The canvas needs the new font before the metrics are measured with it.
      SetUpCanvasFont();
      if (HandleAllocated()) CalcMetrics();
      return;
    case WM_CANCELMODE:
      inherited::WndProc(Message);
      CancelMode();
      return;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(Message.WParam) == GetHandle() && LOWORD(Message.LParam) == HTCLIENT) {
        ::SetCursor(Screen()->GetCursors(GetCursor()));
        Message.Result = 1;
        return;
      }
      break;
    case WM_NCACTIVATE:
      // Always drawn as active; an activation reaches the window the bar stands in: the parent of
      // a docked bar, the owner form of a floating one.
      if (Message.WParam && !GetControlBarManager()->GetIsCustomizing())
        if (HWND parent = ::GetParent(GetHandle())) SendMessage(parent, WM_NCACTIVATE, 1, 0);
      // Changed after the forwarding above, which needs to know whether this was a real
      // activation.
      Message.WParam = 1;
      break;
    case WM_NCPAINT:
      if (DrawsOwnFrame() && HandleAllocated()) {
        PaintNonClient(Message);
        return;
      }
      break;
    case WM_SETFOCUS:
      inherited::WndProc(Message);
      PassFocusOn();
      return;
    case WM_COMMAND:
      inherited::WndProc(Message);
      // An editor's change notification goes back to the editor, whose control reports it.
      if (HIWORD(Message.WParam) == EN_CHANGE && HostingEditControl(reinterpret_cast<HWND>(Message.LParam)))
        SendMessage(reinterpret_cast<HWND>(Message.LParam), WM_COMMAND, Message.WParam, Message.LParam);
      return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (TqzBarCustomEditControl* edit = HostingEditControl(reinterpret_cast<HWND>(Message.LParam))) {
        TColor text, back;
        // The system paints the edit's background with the brush returned as the result and its
        // text with the two colors set on the DC, so the brush has to match the back color.
        Painter()->GetEditColors(edit, text, back);
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(dc, ColorToRGB(text));
        SetBkColor(dc, ColorToRGB(back));
        Message.Result = reinterpret_cast<LRESULT>(edit->GetEditBrush());
        if (RefreshesEdits()) edit->RequestBufferedRedraw();
        return;
      }
      break;
    case WM_KILLFOCUS:
      inherited::WndProc(Message);
      // WParam is the window that gets the focus. Zero means that none of this thread's windows
      // does, as when the user switches to another application, and the open chain closes.
      if (Message.WParam == 0) CloseOnce();
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // The flag stays set through the press and is cleared on the release, so both halves of the
      // click are dropped; clearing it here would let the release through as a click.
      if (FSkipNextClick) return;
      break;
    case WM_LBUTTONUP: {
      if (FSkipNextClick) {
        FSkipNextClick = false;
        return;
      }
      TBarGuard guard(this);
      // The inherited handler calls MouseUp, so the control sees its release before LeftButtonUp
      // turns it into a click.
      inherited::WndProc(Message);
      if (guard.Alive()) LeftButtonUp(Message);
      return;
    }
    case WM_MOUSEMOVE: {
      TBarGuard guard(this);
      // Must come before TrackMouse: MouseMove compares the cursor with the last position, and
      // recording the new one first would make each move look like a repeat.
      inherited::WndProc(Message);
      if (guard.Alive())
        TrackMouse(KeysToShiftState(static_cast<WORD>(Message.WParam)), static_cast<short>(LOWORD(Message.LParam)),
                   static_cast<short>(HIWORD(Message.LParam)));
      return;
    }
    case WM_KEYDOWN: {
      TBarGuard guard(this);
      inherited::WndProc(Message);
      // The inherited handler may close the chain or free the window; the key is handled further
      // just while a bar is still active.
      if (guard.Alive() && ActiveBarControl()) KeyDownInChain(Message);
      return;
    }
    default:
      break;
  }
  inherited::WndProc(Message);
}
