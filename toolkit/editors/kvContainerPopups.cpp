// The custom popup window, the list of shown popups and the thread hooks that close them.

#include <algorithm>

#include "rtl/Exceptions.h"
#include "toolkit/editors/kvContainer.h"
#include "user/Hooks.h"
#include "user/ProgramEnd.h"
#include "vcl/ControlsMessages.h"

namespace {

// Keeps the popups now shown in one list, in the order they were shown, and closes them when the
// thread's messages call for it. The hook on sent messages and the mouse hook pick the popups
// concerned and call Dismiss; the hook on retrieved messages filters system keys for the last
// popup. Present puts a popup on the list before its window appears and Dismiss takes it off
// before the window goes, so being listed is what counts as shown. InstallPopupHooks creates the
// list, so it must run before a popup is presented or closed through the hooks. The focus change
// count and the click flag tell the hooks which activation messages the popups cause themselves.
std::vector<TkvCustomPopupWindow*>* GVisiblePopups = nullptr;
HHOOK GCallWndProcHook = nullptr;
HHOOK GGetMessageHook = nullptr;
HHOOK GMouseHook = nullptr;
// Raised while a popup moves the focus itself: activation messages of that phase are swallowed.
Integer CountPopupFocusChange = 0;
// Set while a popup is shown or closed by a click: the owner's form keeps its active caption.
bool GClickClose = false;
// Holds the procedure BlockerStub puts back. There is one slot, filled by BlockNextMessage and
// used by the next message to that window.
WNDPROC GBlockedProcedure = nullptr;

// A count and not a flag, because scopes nest: KVMPopupClose raises it to 1, Dismiss inside it to
// 2, and it returns to 0 step by step. The destructor lowers it on early returns and exceptions
// too.
struct TFocusChangeScope {
  TFocusChangeScope() { ++CountPopupFocusChange; }
  ~TFocusChangeScope() { --CountPopupFocusChange; }
};

bool IsDestroying(TComponent* Component) {
  return Component && Component->GetComponentState().Contains(csDestroying);
}

// Tests HandleAllocated first because GetHandle would create a missing window. A null control or
// one without a window gives nullptr, so callers can compare the result directly with a message's
// window.
HWND WindowOf(TWinControl* Control) {
  return Control && Control->HandleAllocated() ? Control->GetHandle() : nullptr;
}

TCustomForm* OwnerFormOf(TkvCustomPopupWindow* Popup) {
  TControl* owner = Popup->GetOwnerControl();
  return owner ? GetParentForm(owner) : nullptr;
}

// Takes one message in place of the window's own procedure. The saved procedure goes back first,
// so later messages arrive normally. For WM_NCACTIVATE the result 1 lets the activation change go
// on, while the caption is not redrawn because the default handling is skipped.
LRESULT BlockerStub(HWND Window, UINT, WPARAM, LPARAM) {
  SetWindowLongPtr(Window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(GBlockedProcedure));
  return 1;
}

// Needs the list to exist; AnyPopupShown is the test that also covers the time before
// InstallPopupHooks and after RemovePopupHooks.
std::vector<TkvCustomPopupWindow*>& Popups() { return *GVisiblePopups; }
bool AnyPopupShown() { return GVisiblePopups && !GVisiblePopups->empty(); }

// ---- WH_CALLWNDPROC ------------------------------------------------------------------------

void PopupWindowDestroyed(HWND Window) {
  for (TkvCustomPopupWindow* p : Popups()) {
    if (IsDestroying(p) || WindowOf(p) != Window) continue;
    // Close can change the list this loop walks, so the method returns after the first match and
    // does not touch the iterator again.
    p->Close();
    // The application ends only if Close really took the popup off the list; a popup still listed
    // keeps it running.
    if (!IsVisiblePopup(p) && !IsDestroying(p) && p->GetTerminateOnDestroy()) Application()->Terminate();
    return;
  }
}

void WindowClosing(HWND Window) {
  // Walks a copy, since CloseQuery and Dismiss run handlers that may change the list.
  // IsVisiblePopup comes first in the test below because it compares addresses, so a popup that
  // has left the list is passed over before it is dereferenced.
  for (TkvCustomPopupWindow* p : std::vector<TkvCustomPopupWindow*>(Popups())) {
    if (!IsVisiblePopup(p) || IsDestroying(p)) continue;
    TControl* owner = p->GetOwnerControl();
    if (WindowOf(p) == Window) {
      // If CloseQuery refuses, the popup stays listed and the next test fails, so the owner's form
      // is not asked to close either.
      if (p->CloseQuery()) p->Dismiss();
      // A popup that takes the focus stands in for its form: closing it passes WM_CLOSE on to the
      // top-level window above the owner.
      if (!IsVisiblePopup(p) && p->GetCaptureFocus() && owner && !IsDestroying(owner)) {
        if (auto* ownerWindow = dynamic_cast<TWinControl*>(owner); WindowOf(ownerWindow)) {
          // The form's close says where it came from.
          const HWND form = TopLevelAncestorWindow(ownerWindow->GetHandle());
          const String how = TakeCloseRequest(Window);
          NoteCloseRequest(form, (how.empty() ? String("a close") : how) + " of a drop-down window it owns");
          SendMessage(form, WM_CLOSE, 0, 0);
        }
      }
      return;
    }
    // A popup without the focus goes when its owner's form closes, or when that form is missing or
    // has no window. The search ends here even if another window was closing.
    if (!p->GetCaptureFocus() && owner && !IsDestroying(owner)) {
      TCustomForm* form = OwnerFormOf(p);
      if (!form || !form->HandleAllocated() || Window == form->GetHandle()) p->Dismiss();
      return;
    }
  }
}

void WindowHidden(HWND Window) {
  std::vector<TkvCustomPopupWindow*>& popups = Popups();
  // Runs from the end, so the hidden owner's most recently shown popup is the one matched. With
  // four popups and a match at index 1, those at 3, 2 and 1 are dismissed in that order and index
  // 0 stays.
  for (Integer i = static_cast<Integer>(popups.size()) - 1; i >= 0; --i) {
    TkvCustomPopupWindow* p = popups[i];
    auto* owner = dynamic_cast<TWinControl*>(p->GetOwnerControl());
    if (IsDestroying(p) || !owner || IsDestroying(owner) || WindowOf(owner) != Window) continue;
    // Every popup shown after this one goes too, the last first.
    while (static_cast<Integer>(Popups().size()) > i) Popups().back()->Dismiss();
    return;
  }
}

void ApplicationDeactivated() {
  // Dismiss fires handlers that may add or remove popups, so the index starts again at 0 after it.
  // It moves on only past popups that are kept, and AnyPopupShown is asked again because the list
  // may have become empty.
  size_t i = 0;
  while (AnyPopupShown() && i < Popups().size()) {
    TkvCustomPopupWindow* p = Popups()[i];
    if (TCustomForm* form = OwnerFormOf(p); form && form->HandleAllocated())
      PostMessage(form->GetHandle(), WM_NCACTIVATE, 0, 0);
    // Two kinds of popup survive the switch to another application: a focus-taking one that is
    // active, and one whose window is disabled, as it is behind a modal dialog.
    bool keep = (p->GetCaptureFocus() && p->GetActive()) || (p->HandleAllocated() && !IsWindowEnabled(p->GetHandle()));
    if (keep) {
      ++i;
      continue;
    }
    // The closing handlers may free the owner, so it is held weakly and looked up again before
    // FireFocusChanged.
    TWeakRef<TControl> owner(p->GetOwnerControl());
    p->Dismiss();
    if (auto* container = dynamic_cast<TkvContainer*>(owner.Get())) container->FireFocusChanged();
    i = 0;
  }
}

// Reacts when the owner's window is no longer visible after a position change; a plain move of a
// visible owner leaves its popup open. The scan restarts after a dismissal, as in
// ApplicationDeactivated.
void WindowPositionChanged(HWND Window) {
  size_t i = 0;
  while (AnyPopupShown() && i < Popups().size()) {
    TkvCustomPopupWindow* p = Popups()[i];
    auto* owner = dynamic_cast<TWinControl*>(p->GetOwnerControl());
    if (p->HandleAllocated() && !IsDestroying(p) && WindowOf(owner) && !IsDestroying(owner) &&
        owner->GetHandle() == Window && !IsWindowShown(owner)) {
      p->Dismiss();
      i = 0;
    } else {
      ++i;
    }
  }
}

bool IsOwnerFormOfShownPopup(HWND Window) {
  for (TkvCustomPopupWindow* p : Popups()) {
    if (IsDestroying(p)) continue;
    if (TCustomForm* form = OwnerFormOf(p); form && WindowOf(form) == Window) return true;
  }
  return false;
}

LRESULT CallWndProcHook(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION) {
    // Copied because the handlers below send messages of their own and re-enter this hook. A
    // WH_CALLWNDPROC hook can look at a message but not change or stop it, which is why swallowing
    // goes through BlockNextMessage.
    const CWPSTRUCT call = *reinterpret_cast<CWPSTRUCT*>(LParam);
    // Tested before AnyPopupShown: Dismiss takes the popup off the list before the focus moves, so
    // the list may already be empty when these messages come.
    if ((call.message == CM_ACTIVATE || call.message == CM_DEACTIVATE) && PopupFocusChanging()) {
      BlockNextMessage(call.hwnd);
    } else if (AnyPopupShown()) {
      switch (call.message) {
        case WM_DESTROY: PopupWindowDestroyed(call.hwnd); break;
        case WM_CLOSE: WindowClosing(call.hwnd); break;
        case WM_SHOWWINDOW:
          if (call.wParam == 0) WindowHidden(call.hwnd);
          break;
        case WM_ACTIVATEAPP:
          if (call.wParam == 0) ApplicationDeactivated();
          break;
        case WM_WINDOWPOSCHANGED: WindowPositionChanged(call.hwnd); break;
        case WM_NCACTIVATE:
          // The form would draw its caption inactive when the popup takes the activation. Blocking
          // the message keeps the caption as it was while one of its popups is shown or a click is
          // being handled.
          if (call.wParam == 0 && (GClickClose || IsOwnerFormOfShownPopup(call.hwnd))) BlockNextMessage(call.hwnd);
          break;
        default: break;
      }
    }
  }
  return CallNextHookEx(GCallWndProcHook, Code, WParam, LParam);
}

// ---- WH_GETMESSAGE and WH_MOUSE ------------------------------------------------------------

LRESULT GetMessageHook(int Code, WPARAM WParam, LPARAM LParam) {
  // PM_REMOVE limits this to messages really taken from the queue; one that is merely peeked at is
  // left unchanged and comes by again.
  if (Code == HC_ACTION && WParam == PM_REMOVE && AnyPopupShown()) {
    auto* msg = reinterpret_cast<MSG*>(LParam);
    if (msg->message == WM_SYSKEYDOWN) {
      TkvCustomPopupWindow* last = Popups().back();
      // The last shown popup decides. Unless it takes the focus and runs its own loop, a system
      // key it does not accept becomes WM_NULL, so Alt with a letter does not reach the form's
      // menu while Alt+Down still gets through.
      if (!(last->GetCaptureFocus() && last->GetOwnLoop()) && !last->AcceptsSystemKey(static_cast<Word>(msg->wParam)))
        msg->message = WM_NULL;
    }
  }
  return CallNextHookEx(GGetMessageHook, Code, WParam, LParam);
}

// The second press of a double click arrives as a DBLCLK message and not as a DOWN, so both kinds
// count. Moves and releases do not close popups.
bool IsButtonDownMessage(WPARAM Message) {
  switch (Message) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: return true;
    default: return false;
  }
}

LRESULT MouseHook(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HC_ACTION && AnyPopupShown() && IsButtonDownMessage(WParam)) {
    auto* mouse = reinterpret_cast<MOUSEHOOKSTRUCT*>(LParam);
    // A nonzero result from a mouse hook discards the message, so the click that closed a popup
    // does not reach the window below.
    if (!PopupClickDecision(mouse->hwnd, static_cast<UINT>(WParam), mouse->pt)) return 1;
  }
  return CallNextHookEx(GMouseHook, Code, WParam, LParam);
}

}  // namespace

// ---- The shown list, the blocker and the click decision ------------------------------------

bool PopupFocusChanging() { return CountPopupFocusChange != 0; }

// Compares addresses and does not dereference the form, so it can be asked about entries of an
// older copy of the list. Without a list the answer is false.
bool IsVisiblePopup(TCustomForm* Form) {
  return GVisiblePopups && std::find(Popups().begin(), Popups().end(), Form) != Popups().end();
}

// Adds at the end, which keeps the list in showing order; WindowHidden, GetMessageHook and
// Deactivate depend on that. A duplicate would survive its own removal, so it raises instead.
void AddVisiblePopup(TkvCustomPopupWindow* Popup) {
  if (!Popup || !GVisiblePopups || IsVisiblePopup(Popup)) throw EAssertionFailed("The popup is shown already");
  Popups().push_back(Popup);
}

void RemoveVisiblePopup(TkvCustomPopupWindow* Popup) {
  if (!Popup || !IsVisiblePopup(Popup)) throw EAssertionFailed("The popup is not shown");
  Popups().erase(std::find(Popups().begin(), Popups().end(), Popup));
}

Integer VisiblePopupCount() { return GVisiblePopups ? static_cast<Integer>(Popups().size()) : 0; }

// The index is not checked; callers keep it from 0 to VisiblePopupCount() - 1.
TkvCustomPopupWindow* VisiblePopup(Integer Index) { return Popups()[Index]; }

// Swaps in BlockerStub for one message. The hook calls this before the message is delivered, so
// the next message for the window is the very one being looked at.
void BlockNextMessage(HWND Window) {
  GBlockedProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Window, GWL_WNDPROC));
  SetWindowLongPtr(Window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BlockerStub));
}

bool IsWindowInOwnerForm(TControl* Control, HWND Window) {
  TCustomForm* form = Control ? GetParentForm(Control) : nullptr;
  if (!form) return false;
  if (OwnsWindow(form, Window, true)) return true;
  // Goes on only for a form that has no framework parent but whose window is still a child window,
  // that is, one embedded in a foreign window. There the outermost host is found, and a click
  // anywhere in it counts as a click in the owner's form.
  if (form->GetParent() || !form->HandleAllocated() || !HasChildStyle(form->GetHandle())) return false;
  HWND top = form->GetHandle();
  while (HasChildStyle(top) && GetParent(top)) top = GetParent(top);
  return Window == top || IsChild(top, Window);
}

bool IsInMdiFamily(TkvCustomPopupWindow*, HWND) {
  // This platform has no MDI: no form is an MDI child or an MDI frame.
  return false;
}

// Decides for a mouse press which popups close and whether the press goes on to its window; false
// swallows it. Once the result is false it stays false, and later popups are no longer asked about
// the click. The scan restarts after a dismissal because the handlers may have changed the list.
bool PopupClickDecision(HWND Window, UINT Message, const TPoint& MousePoint) {
  bool result = true;
  bool onOwner = false;
  size_t i = 0;
  while (AnyPopupShown() && i < Popups().size()) {
    TkvCustomPopupWindow* p = Popups()[i];
    bool pass = true;
    // A press inside the popup, or inside a popup opened from it, leaves it open. A focus-taking
    // popup that is not active is passed over as well.
    if ((p->GetCaptureFocus() && !p->GetActive()) || OwnsWindow(p, Window, true)) {
      ++i;
      continue;
    }
    TControl* owner = p->GetOwnerControl();
    auto* ownerForm = owner ? dynamic_cast<TkvCustomPopupWindow*>(GetParentForm(owner)) : nullptr;
    // The second case covers nested popups: if the owner sits in a popup that is no longer shown,
    // this one closes wherever the press was.
    if (IsWindowInOwnerForm(owner, Window) || (ownerForm && !IsVisiblePopup(ownerForm))) {
      auto* ownerWindow = dynamic_cast<TWinControl*>(owner);
      TShiftState shift = CurrentShiftState();
      // A left press on the owner within its screen bounds is the owner's own business.
      // HandlesOwnerClick is asked here, and pass = false stops it from being asked a second time
      // below, so its answer sets the owner-click mark and does not swallow the press.
      if (ownerWindow && OwnsWindow(ownerWindow, Window, true) &&
          (Message == WM_LBUTTONDOWN || Message == WM_LBUTTONDBLCLK) &&
          RectHoldsPoint(p->OwnerScreenBounds(), MousePoint)) {
        onOwner = true;
        pass = false;
        if (p->HandlesOwnerClick(Window, Message, MousePoint, shift)) p->MarkOwnerClick();
      }
      GClickClose = true;
      // The lock makes Deactivate return early, so the focus change caused by this dismissal does
      // not start another round of closing.
      p->Lock(true);
      try {
        TWeakRef<TControl> ownerRef(owner);
        if (result && pass) result = !p->HandlesOwnerClick(Window, Message, MousePoint, shift);
        p->Dismiss();
        // The press was on the owner, but closing the popup freed or hid it, so there is no window
        // left that should receive it.
        if (onOwner && (!ownerRef || IsDestroying(ownerRef.Get()) || !ownerRef->GetVisible())) result = false;
      } catch (...) {
        p->Lock(false);
        GClickClose = false;
        throw;
      }
      p->Lock(false);
      GClickClose = false;
      i = 0;
    } else if (IsInMdiFamily(p, Window)) {
      result = result && !p->HandlesOwnerClick(Window, Message, MousePoint, CurrentShiftState());
      p->Dismiss();
      i = 0;
    } else {
      ++i;
    }
  }
  return result;
}

// Climbs to the nearest popup around the window and answers with its owner's window. It goes up
// one popup level; if no popup is found or the owner has no window, the given window comes back.
HWND PopupOwnerWindowOf(HWND Window) {
  for (HWND w = Window; w; w = GetParent(w)) {
    if (auto* popup = dynamic_cast<TkvCustomPopupWindow*>(FindControl(w))) {
      auto* owner = dynamic_cast<TWinControl*>(popup->GetOwnerControl());
      return WindowOf(owner) ? owner->GetHandle() : Window;
    }
  }
  return Window;
}

// The hooks watch the calling thread only, so this has to run on the thread that owns the popups.
// The list is made before the first hook can run, and a second install raises because it would
// lose the first handles.
void InstallPopupHooks() {
  if (GCallWndProcHook || GGetMessageHook || GMouseHook) throw EAssertionFailed("The popup hooks are installed");
  GVisiblePopups = new std::vector<TkvCustomPopupWindow*>();
  DWORD thread = GetCurrentThreadId();
  GCallWndProcHook = SetWindowsHookEx(WH_CALLWNDPROC, CallWndProcHook, nullptr, thread);
  GGetMessageHook = SetWindowsHookEx(WH_GETMESSAGE, GetMessageHook, nullptr, thread);
  GMouseHook = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, thread);
}

// The hooks go before the list they read. Clearing the pointers makes AnyPopupShown false and
// permits another install.
void RemovePopupHooks() {
  UnhookWindowsHookEx(GMouseHook);
  UnhookWindowsHookEx(GGetMessageHook);
  UnhookWindowsHookEx(GCallWndProcHook);
  GMouseHook = GGetMessageHook = GCallWndProcHook = nullptr;
  delete GVisiblePopups;
  GVisiblePopups = nullptr;
}

// ---- TkvCustomPopupWindow ------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvCustomPopupWindow)

TAVREN_MESSAGE_TABLE(TkvCustomPopupWindow, MESSAGE_HANDLER(WM_ACTIVATEAPP, WMActivateApp),
                     MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd), MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
                     MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave), MESSAGE_HANDLER(KVM_POPUPCLOSE, KVMPopupClose),
                     MESSAGE_HANDLER(KVM_POPUPPRESENT, KVMPopupPresent))

TkvCustomPopupWindow::TkvCustomPopupWindow(TControl* OwnerControl, const TClasses& Classes)
    : TkvPopupWindow(nullptr), FClasses(Classes), FOwnerControl(OwnerControl) {
  SetFormStyle(fsNormal);
  SetVisible(false);
  TkvContainerStyleArgs args(this, kvcsNormal, nullptr, false);
  FStyle.reset(StyleClass().Create(&args));
  FStyle->SetOnChanged(MakeEvent<&TkvCustomPopupWindow::StyleChanged>(this));
  FViewInfo.reset(ViewInfoClass().Create());
  SetKeyPreview(true);
  // The popup's owner may go first: it is forgotten then.
  if (FOwnerControl) FOwnerControl->FreeNotification(this);
}

// During the constructor a virtual call stops at the constructor's own class, so a descendant's
// style and view info classes are known only now. If they differ, the objects made earlier are
// replaced.
void TkvCustomPopupWindow::AfterConstruction() {
  TkvPopupWindow::AfterConstruction();
  if (StyleClass() != FStyle->ClassType()) {
    TkvContainerStyleArgs args(this, kvcsNormal, nullptr, false);
    std::unique_ptr<TkvContainerStyle> style(StyleClass().Create(&args));
    // The old style's event is detached before it is freed, and the new one gets its event after
    // Assign, so copying the values does not report a change.
    FStyle->SetOnChanged({});
    style->Assign(FStyle.get());
    FStyle = std::move(style);
    FStyle->SetOnChanged(MakeEvent<&TkvCustomPopupWindow::StyleChanged>(this));
  }
  if (ViewInfoClass() != FViewInfo->ClassType()) FViewInfo.reset(ViewInfoClass().Create());
}

void TkvCustomPopupWindow::BeforeDestruction() {
  // Present's loop watches such a link; once it is invalidated, link->Ref is empty and the loop
  // ends without touching the popup.
  InvalidateObjectLinks(this);
  // The hooks dereference the listed popups, so a popup must leave the list before its memory
  // goes.
  if (IsVisiblePopup(this)) RemoveVisiblePopup(this);
  TkvPopupWindow::BeforeDestruction();
}

TkvCustomPopupWindow::~TkvCustomPopupWindow() {
  if (FOwnerControl) FOwnerControl->RemoveFreeNotification(this);
  FViewInfo.reset();
  FStyle->SetOnChanged({});
  FStyle.reset();
}

void TkvCustomPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
  TkvPopupWindow::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FOwnerControl) {
    // Cleared before Dismiss, so that closing finds no owner form and does not work with a control
    // that is being destroyed.
    FOwnerControl = nullptr;
    Dismiss();
  }
  if (AComponent == FFocusControl) FFocusControl = nullptr;
}

HWND TkvCustomPopupWindow::OwnerWindow() const {
  if (!FOwnerControl) return nullptr;
  if (auto* owner = dynamic_cast<TWinControl*>(FOwnerControl)) return WindowOf(owner);
  // An owner without a window of its own is drawn on its parent, so the parent's window stands for
  // it.
  return WindowOf(FOwnerControl->GetParent());
}

// IsWindowVisible also looks at the parents, so an owner on a hidden form counts as not shown and
// Present does nothing.
bool TkvCustomPopupWindow::OwnerShown() {
  HWND window = OwnerWindow();
  return window && IsWindowVisible(window);
}

bool TkvCustomPopupWindow::HasMouseCapture() { return HandleAllocated() && GetCapture() == GetHandle(); }

// Reads and clears in one step: a click marked by PopupClickDecision is reported once.
bool TkvCustomPopupWindow::TakeOwnerClick() { return std::exchange(FOwnerClick, false); }

// The range from VK_PRIOR to VK_DOWN holds Page Up, Page Down, End, Home and the four arrows.
// GetMessageHook drops other system keys except F4.
bool TkvCustomPopupWindow::AcceptsSystemKey(Word Key) { return (Key >= VK_PRIOR && Key <= VK_DOWN) || Key == VK_F4; }

// Cuts the popup to the monitor's work area and moves the point inside it. With the area's left at
// 0, a point at -30 and a width of 200, the point becomes 0 and the width 170, so the right edge
// stays at 170.
void TkvCustomPopupWindow::FitToWorkArea(TPoint& Point) {
  if (!ClipsToWorkArea()) return;
  TRect area = NearestMonitorWorkArea(Point);
  Integer width = GetWidth();
  Integer height = GetHeight();
  if (Point.X < area.Left) {
    width -= area.Left - Point.X;
    Point.X = area.Left;
  }
  if (Point.Y < area.Top) {
    height -= area.Top - Point.Y;
    Point.Y = area.Top;
  }
  Integer limitedHeight = std::min(height, area.Bottom - Point.Y);
  width = std::min(width, area.Right - Point.X);
  SetWidth(width);
  SetHeight(limitedHeight);
  // The window may not accept the smaller height. If 100 was asked for and it stays 120, the point
  // moves up by 20, so the bottom edge ends where it was planned and the excess goes over the top.
  if (GetHeight() != limitedHeight && Point.Y == area.Top) Point.Y += limitedHeight - GetHeight();
}

TRect TkvCustomPopupWindow::OwnerScreenBounds() {
  TRect bounds = GetOwnerBounds();
  TControl* parent = GetOwnerParent();
  auto* ownerWindow = dynamic_cast<TWinControl*>(FOwnerControl);
  // The bounds of an owner that is a child window are taken as relative to its parent and are
  // converted here; otherwise they are returned as they are.
  if (parent && WindowOf(ownerWindow) && HasChildStyle(ownerWindow->GetHandle())) {
    TPoint topLeft = parent->ClientToScreen(bounds.TopLeft());
    TPoint bottomRight = parent->ClientToScreen(bounds.BottomRight());
    bounds = TRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
  }
  return bounds;
}

// Shows the popup and returns at once, unless it takes the focus and has its own loop; then it
// returns when the popup has closed. Nothing happens if it is listed already or its owner is not
// visible.
void TkvCustomPopupWindow::Present(TWinControl* FocusControl) {
  if (IsVisiblePopup(this) || !OwnerShown()) return;
  TWeakRef<TkvCustomPopupWindow> self(this);
  // The order matters: the font affects the size of the children, the size is needed for the
  // position, and fitting needs both.
  TakeOwnerFont();
  AdjustToChildren();
  TPoint p;
  ComputePosition(p);
  FitToWorkArea(p);
  GClickClose = true;
  try {
    // Listed before Show, so the hooks already see it as shown while its window is being
    // activated.
    AddVisiblePopup(this);
    FireShowing();
    SetBounds(p.X, p.Y, GetWidth(), GetHeight());
    Show();
    TWinControl* focus = FocusControl;
    if (FCaptureFocus) {
      // A control that cannot take the focus or is no tab stop is replaced by the first suitable
      // one in tab order, and failing that by the popup itself.
      if (!focus || !focus->CanFocus() || !focus->GetTabStop()) focus = FindNextControl(nullptr, true, true, false);
      if (!focus) focus = this;
    }
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = focus;
    if (FFocusControl) FFocusControl->FreeNotification(this);
    if (focus) focus->SetFocus();
    else SetFocus();
    TCustomForm* form = OwnerFormOf(this);
    // Only a focus-taking popup whose form is not topmost gets HWND_TOP; a topmost form would
    // otherwise cover it.
    bool topmost = !FCaptureFocus || !form || (form->HandleAllocated() &&
                                                (GetWindowLong(form->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST));
    if (self && HandleAllocated())
      SetWindowPos(GetHandle(), topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                   SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  } catch (...) {
    GClickClose = false;
    throw;
  }
  GClickClose = false;
  if (!self) return;
  // A result left from an earlier showing would end the loop below on its first pass.
  SetModalResult(mrNone);
  FireShown();
  if (!self || !FCaptureFocus || !FOwnLoop) return;
  // The loop holds a link, not the popup: a handler inside may free the popup or its owner.
  TkvObjectLink* link = LinkToObject(this);
  try {
    while (link->Ref && FOwnerControl && GetVisible() && !Application()->GetTerminated()) {
      MSG msg;
      // Looks at the next system key without removing it and drops it if it is Alt itself,
      // Alt+Enter or Alt+Space, so HandleMessage does not dispatch it.
      if (PeekMessage(&msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_NOREMOVE) &&
          (msg.wParam == VK_RETURN || msg.wParam == VK_MENU || msg.wParam == VK_SPACE))
        PeekMessage(&msg, nullptr, WM_SYSKEYDOWN, WM_SYSKEYDOWN, PM_REMOVE);
      if (GetModalResult() != mrNone) {
        // A refused close resets the result to mrNone, so the loop goes on until a new result is
        // set.
        if (CloseQuery())
          CloseForModalResult();
        else
          SetModalResult(mrNone);
        if (!link->Ref || !GetVisible()) break;
      }
      Application()->HandleMessage();
    }
  } catch (...) {
    ReleaseObjectLink(link);
    throw;
  }
  ReleaseObjectLink(link);
}

// Takes the popup off the list before firing events, so a Dismiss called from a handler returns at
// the first line. Handlers may free the popup, hence the check of self after FireClosing and
// FireClosed.
void TkvCustomPopupWindow::Dismiss() {
  if (!IsVisiblePopup(this)) return;
  TWeakRef<TkvCustomPopupWindow> self(this);
  TCustomForm* ownerForm = OwnerFormOf(this);
  TWeakRef<TCustomForm> formRef(ownerForm);
  {
    TFocusChangeScope scope;
    RemoveVisiblePopup(this);
    FireClosing();
    if (!self) return;
    if (HandleAllocated()) ShowWindow(GetHandle(), SW_HIDE);
    Hide();
    FireClosed();
    if (!self) return;
    if (HandleAllocated()) {
      HWND capture = GetCapture();
      // A mouse capture left inside the hidden popup would keep drawing mouse input to it.
      if (capture && OwnsWindow(this, capture, true)) SetCaptureControl(nullptr);
    }
    // If the popup is still the active form although the focus is already in another form, that
    // form is told which control has it.
    if (Screen()->GetActiveForm() == this) {
      TWinControl* focus = FindControl(GetFocus());
      TCustomForm* focusForm = focus ? ::GetParentForm(focus) : nullptr;
      if (focusForm && focusForm != this) focusForm->SetFocusedControl(focus);
    }
  }
  // The caption was kept active while popups were shown. When the last one is gone and the form is
  // not really active, it is now drawn inactive.
  if (VisiblePopupCount() == 0 && formRef && formRef->HandleAllocated() && !formRef->GetActive())
    SendMessage(formRef->GetHandle(), WM_NCACTIVATE, 0, 0);
}

// Posted, so a handler of the popup can ask for the close and return before the popup goes.
void TkvCustomPopupWindow::PostClose() {
  if (HandleAllocated()) PostMessage(GetHandle(), KVM_POPUPCLOSE, 0, 0);
}

void TkvCustomPopupWindow::KVMPopupClose(TMessage&) {
  TWeakRef<TkvCustomPopupWindow> self(this);
  Lock(true);
  {
    TFocusChangeScope scope;
    Dismiss();
  }
  if (!self) return;
  Lock(false);
  // OwnerWindow may return the parent's window for an owner without its own, so the cast makes
  // sure that the message goes to the owner itself.
  if (HWND owner = OwnerWindow(); owner && dynamic_cast<TWinControl*>(FOwnerControl))
    SendMessage(owner, WM_SETFOCUS, 0, 0);
}

void TkvCustomPopupWindow::KVMPopupPresent(TMessage&) { Present(FFocusControl); }

void TkvCustomPopupWindow::SetRememberedFocusControl(TWinControl* Control) {
  if (FFocusControl == Control) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Control;
  if (FFocusControl) FFocusControl->FreeNotification(this);
}

// CreateParams reads the capture and topmost settings, so a changed setting takes effect only with
// a new window. A shown popup is then closed and presented again with its remembered focus
// control.
void TkvCustomPopupWindow::Represent() {
  if (HandleAllocated()) {
    // The focus leaving the old window is the popup's own doing: no form reacts to it.
    TFocusChangeScope scope;
    RecreateWnd();
  }
  if (!IsVisiblePopup(this)) return;
  Dismiss();
  Present(FFocusControl);
}

void TkvCustomPopupWindow::SetCaptureFocus(bool Value) {
  if (FCaptureFocus == Value) return;
  FCaptureFocus = Value;
  Represent();
}

void TkvCustomPopupWindow::SetTopmostRequest(bool Value) {
  if (FTopmostRequest == Value) return;
  FTopmostRequest = Value;
  Represent();
}

bool TkvCustomPopupWindow::Focused() {
  if (!IsVisiblePopup(this) || !FCaptureFocus) return false;
  return OwnsWindow(this, GetFocus(), true);
}

bool TkvCustomPopupWindow::IsShortCut(TMessage& Message) {
  if (TkvPopupWindow::IsShortCut(Message)) return true;
  TCustomForm* form = OwnerFormOf(this);
  // The popup's own shortcuts come first; after them the owner's form is asked, so its shortcuts
  // work while the popup has the focus.
  return form && form != this && form->IsShortCut(Message);
}

void TkvCustomPopupWindow::AdjustClientRect(TRect& Rect) { Rect = FViewInfo->ClientRect; }

bool TkvCustomPopupWindow::SetFocusedControl(TWinControl* Control) {
  TFocusChangeScope scope;
  return TkvPopupWindow::SetFocusedControl(Control);
}

void TkvCustomPopupWindow::KeyDown(Word& Key, TShiftState Shift) {
  // Escape during a mouse capture ends the capture alone. Key is set to 0 so that the same press
  // has no further effect.
  if (Key == VK_ESCAPE && IsVisiblePopup(this) && HasMouseCapture()) {
    SetCaptureControl(nullptr);
    Key = 0;
    return;
  }
  TkvPopupWindow::KeyDown(Key, Shift);
}

void TkvCustomPopupWindow::Deactivate() {
  FDeactivateByte = 0;
  if (IsLocked()) return;
  if (AnyPopupShown()) {
    HWND active = GetActiveWindow();
    std::vector<TkvCustomPopupWindow*> popups = Popups();
    // Goes from the last shown back to the popup that became active and stops there. If A opened B
    // and B opened C, activating A closes C and B and leaves A. Locked and disabled popups are
    // skipped.
    for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
      TkvCustomPopupWindow* p = *it;
      if (!IsVisiblePopup(p)) continue;
      if (WindowOf(p) == active) return;
      if (p->HandleAllocated() && IsWindowEnabled(p->GetHandle()) && !p->IsLocked()) p->Dismiss();
    }
  }
  if (AnyPopupShown()) Dismiss();
}

void TkvCustomPopupWindow::Paint() { FViewInfo->Draw(GetKvCanvas()); }

void TkvCustomPopupWindow::WMEraseBkgnd(TMessage& Message) {
  // A result of 1 tells Windows the background is done, so it is not filled before Paint draws
  // over it.
  if (ErasesBackground())
    InheritedMessage(Message);
  else
    Message.Result = 1;
}

void TkvCustomPopupWindow::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  MouseEnterHook(control ? control : this);
}

void TkvCustomPopupWindow::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  MouseLeaveHook(control ? control : this);
}

void TkvCustomPopupWindow::AfterVisibilityChange() {
  TkvPopupWindow::AfterVisibilityChange();
  // A focus-taking popup that has just been hidden hands the focus back to its owner when the
  // owner's form kept it on its own window.
  auto* owner = dynamic_cast<TWinControl*>(FOwnerControl);
  if (!FCaptureFocus || !WindowOf(owner) || GetVisible()) return;
  TCustomForm* form = ::GetParentForm(owner);
  if (form && GetFocus() == WindowOf(form) && owner->CanFocus() && !form->GetComponentState().Contains(csDesigning))
    owner->SetFocus();
}

void TkvCustomPopupWindow::CreateHandle() {
  // The hooks treat the popup as shown while its window is made.
  bool listed = IsVisiblePopup(this);
  // A window can also be made outside Present, so the popup is listed just for that time. One that
  // was listed before stays listed, and the checks before removal matter because
  // RemoveVisiblePopup raises for an unlisted popup.
  if (!listed && GVisiblePopups) AddVisiblePopup(this);
  try {
    TkvPopupWindow::CreateHandle();
  } catch (...) {
    if (!listed && IsVisiblePopup(this)) RemoveVisiblePopup(this);
    throw;
  }
  if (!listed && IsVisiblePopup(this)) RemoveVisiblePopup(this);
}

void TkvCustomPopupWindow::CreateParams(TCreateParams& Params) {
  TkvPopupWindow::CreateParams(Params);
  TCustomForm* form = OwnerFormOf(this);
  if (FCaptureFocus) {
    // With the form as its owner window, the popup stays above it and is hidden when the form is
    // minimized.
    if (form && form != this) Params.WndParent = form->GetHandle();
    Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
    if (FTopmostRequest && (!form || !form->HandleAllocated() ||
                            (GetWindowLong(form->GetHandle(), GWL_EXSTYLE) & WS_EX_TOPMOST)))
      Params.ExStyle |= WS_EX_TOPMOST;
  } else {
    Params.Style = WS_CHILD;
    Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (!Params.WndParent) {
      // Windows refuses to create a child window without a parent, so the message window serves
      // until CreateWnd moves the popup to the desktop.
      if (TkvMessageWindow* sink = MessageWindowInstance()) Params.WndParent = sink->GetHandle();
    }
  }
  Params.Style |= WS_CLIPCHILDREN;
}

void TkvCustomPopupWindow::CreateWnd() {
  TkvPopupWindow::CreateWnd();
  // A popup that never takes the focus floats on the desktop without activating.
  if (!FCaptureFocus && HandleAllocated()) ::SetParent(GetHandle(), nullptr);
}
