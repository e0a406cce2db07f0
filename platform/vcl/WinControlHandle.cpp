// TWinControl's window: creating and destroying it, the window procedure that leads into the
// control, showing, and the messages that keep the control's bounds in step with the window.

#include <unordered_map>

#include "rtl/SysUtils.h"
#include "user/ImeComposition.h"
#include "vcl/Controls.h"
#include "vcl/DockTree.h"
#include "vcl/Forms.h"

namespace {
// The property that ties a window to its control.
constexpr const char* kControlProperty = "TavrenControl";
// Windows set aside by their controls, with the class's default procedure that answers them.
std::unordered_map<HWND, WNDPROC>& KeptWindows() {
  // Entries come in through SetAsideHandle and DestroyWindowHandle and go out through
  // TakeBackHandle or with the window's WM_NCDESTROY, so the map lists only windows that have no
  // control but still need their class's procedure.
  static std::unordered_map<HWND, WNDPROC> kept;
  return kept;
}
// The control whose window is being created: its first message binds the window to it.
TWinControl* gCreationControl = nullptr;
}  // namespace

// Every message looks its control up anew. A bound window leads to MainWndProc. An unbound one is
// tied to gCreationControl if a creation is pending. Otherwise a window set aside gets its stored
// procedure, and a window nobody knows gets DefWindowProc.
LRESULT ControlWindowProcedure(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWinControl* control = FindControl(Window);
  if (!control) {
    control = gCreationControl;
    if (!control) {
      auto kept = KeptWindows().find(Window);
      if (kept == KeptWindows().end()) return DefWindowProc(Window, Msg, WParam, LParam);
      WNDPROC proc = kept->second;
      // WM_NCDESTROY is the last message a window gets. The system may reuse the handle's value
      // later, and a leftover entry would then give a new window the wrong procedure. The
      // procedure was copied out above because erasing invalidates the iterator.
      if (Msg == WM_NCDESTROY) KeptWindows().erase(kept);
      return CallWindowProc(proc, Window, Msg, WParam, LParam);
    }
    // Cleared before the message is dispatched: a handler may create further windows, and their
    // first messages must not bind to this control. FHandle is set here too, so handlers that run
    // inside CreateWindowEx already have a window to work with.
    gCreationControl = nullptr;
    control->FHandle = Window;
    SetProp(Window, kControlProperty, control);
  }
  TMessage message{Msg, WParam, LParam, 0};
  control->MainWndProc(message);
  return message.Result;
}

TWinControl* FindControl(HWND Handle) {
  // Null for a null handle, for a window already destroyed and for a window without the property,
  // so callers can pass whatever handle a message carried.
  if (!Handle || !IsWindow(Handle)) return nullptr;
  return static_cast<TWinControl*>(GetProp(Handle, kControlProperty));
}

bool IsVclControl(HWND Handle) { return FindControl(Handle) != nullptr; }

// Exceptions end here, because they must not unwind through the system code that called the window
// procedure. Without an Application the exception is dropped.
void TWinControl::MainWndProc(TMessage& Message) {
  try {
    // A copy: the handler may free the control, and nothing of it is touched afterwards.
    TWndMethod proc = GetWindowProc();
    proc(Message);
  } catch (...) {
    if (Application())
      Application()->HandleException(this);
  }
}

// ---- Window procedure ---------------------------------------------------------------------------

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETFOCUS:
      // When the form refuses the focus change, the message ends here: neither the input method
      // nor the inherited handling sees it.
      if (TCustomForm* form = GetParentForm(); form && !form->SetFocusedControl(this)) return;
      SetIme();
      break;
    case WM_KILLFOCUS:
      if (FControlState.Contains(csFocusing)) return;
      break;
    case WM_NCHITTEST:
      inherited::WndProc(Message);
      // A hit test carries screen coordinates, hence the conversion. Where a child control lies at
      // the point, the transparent answer becomes HTCLIENT, so that this window gets the mouse
      // message and can hand it on through IsControlMouseMsg.
      if (Message.Result == HTTRANSPARENT && ControlAtPos(ScreenToClient(MessagePoint(Message.LParam)), false))
        Message.Result = HTCLIENT;
      return;
    case WM_CANCELMODE:
      // The system sends WM_CANCELMODE to windows only, so a child that holds the capture through
      // this window has to be told by its parent. The window's own handling still follows.
      if (TControl* capture = GetCaptureControl();
          capture && capture != this && capture->GetParent() == this && GetCapture() == FHandle)
        capture->Perform(WM_CANCELMODE, 0, 0);
      break;
    default:
      // The wheel message is left out because its LParam holds screen coordinates, while
      // IsControlMouseMsg reads client ones. A message the child took and answered with 0 still
      // gets the system's default handling.
      if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL &&
          IsControlMouseMsg(Message)) {
        // The child may have taken this window away (Parent := nil in a handler).
        if (Message.Result == 0 && HandleAllocated())
          DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
        return;
      }
      if (Message.Msg >= WM_KEYFIRST && Message.Msg <= WM_KEYLAST && Dragging()) {
        inherited::WndProc(Message);  // the drag sees Esc
        return;
      }
  }
  inherited::WndProc(Message);
}

// Takes effect at once only for the focused window; otherwise the WM_SETFOCUS branch of WndProc
// applies the stored mode later.
void TWinControl::SetImeMode(TImeMode Value) {
  FImeMode = Value;
  if (HandleAllocated() && GetFocus() == FHandle) SetIme();
}

void TWinControl::SetIme() {
  // A null context with flags 0 takes the input context away from the window, and IACE_DEFAULT
  // gives the default one back.
  if (HandleAllocated()) ImmAssociateContextEx(FHandle, nullptr, EffectiveImeMode() == imDisable ? 0 : IACE_DEFAULT);
}

// While this window has the capture, the position does not count: the message goes to the
// capturing child, or to the window itself if no child of its own holds the capture. Without the
// capture, the control under the point gets it.
bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  TControl* control = nullptr;
  if (HandleAllocated() && GetCapture() == FHandle) {
    TControl* capture = GetCaptureControl();
    if (capture && capture != this && capture->GetParent() == this) control = capture;
  } else {
    control = ControlAtPos(MessagePoint(Message.LParam), false);
  }
  if (!control) return false;
  TPoint p = MessagePoint(Message.LParam);
  // The child expects coordinates from its own corner: a click at (50, 30) on a child with Left 40
  // and Top 20 arrives as (10, 10).
  p = {p.X - control->GetLeft(), p.Y - control->GetTop()};
  Message.Result = control->Perform(Message.Msg, Message.WParam, PointToLParam(p));
  return true;
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (!FHandle) {
    inherited::DefaultHandler(Message);
    return;
  }
  // A context request nobody here took goes to the parent, once: the window procedure would only
  // pass it up to the parent's window a second time.
  if (Message.Msg == WM_CONTEXTMENU && FParent) {
    Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  // The system asks the parent for a child's colours, with the child's window in LParam. If that
  // window has a control, the question goes back to it as a CN_ message, which the next branch
  // answers unless the child handles it earlier.
  if (Message.Msg >= WM_CTLCOLORMSGBOX && Message.Msg <= WM_CTLCOLORSTATIC) {
    HWND child = reinterpret_cast<HWND>(Message.LParam);
    Message.Result = IsVclControl(child) ? SendMessage(child, CN_BASE + Message.Msg, Message.WParam, Message.LParam)
                                        : CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  if (Message.Msg >= CN_CTLCOLORMSGBOX && Message.Msg <= CN_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    // The colours set on the DC serve the child's text, and the returned brush fills its
    // background. The brush still belongs to FBrush; the system does not delete it.
    SetTextColor(dc, ColorToRGB(FFont->GetColor()));
    SetBkColor(dc, ColorToRGB(FBrush->GetColor()));
    Message.Result = reinterpret_cast<LRESULT>(FBrush->GetHandle());
    return;
  }
  Message.Result = CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// Goes straight to the class's procedure, without the parent forwarding and colour handling of
// DefaultHandler.
void TWinControl::DefWndProc(TMessage& Message) {
  Message.Result = CallWindowProc(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// ---- Creating the window ------------------------------------------------------------------------

void TWinControl::CreateParams(TCreateParams& Params) {
  Params = TCreateParams{};
  Params.Caption = FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (FControlStyle.Contains(csAcceptsControls)) {
    Params.Style |= WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_CONTROLPARENT;
  }
  if (!GetEnabled()) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = FLeft;
  Params.Y = FTop;
  Params.Width = FWidth;
  Params.Height = FHeight;
  // Asking the parent for its handle creates the parent's window if there is none, so windows come
  // into being from the top down. While MeasuringFrame() holds, a parent without a window is left
  // without one.
  if (FParent)
    Params.WndParent = MeasuringFrame() && !FParent->HandleAllocated() ? nullptr : FParent->GetHandle();
  else
    Params.WndParent = FParentWindow;
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  Params.WindowClass.lpfnWndProc = &DefWindowProc;
  Params.WinClassName = ClassName();
}

// Builds on a class that is already registered. Its procedure lands in Params, from where
// CreateWnd takes it as FDefWndProc. Only the two redraw flags come from the caller: if Params has
// neither, the result has neither, even if the existing class sets both.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
  WNDCLASS existing;
  if (!GetClassInfo(nullptr, ControlClassName, &existing))
    throw EOutOfResources(Format("Window class %s is not registered", ControlClassName));
  UINT keep = Params.WindowClass.style & (CS_VREDRAW | CS_HREDRAW);
  Params.WindowClass = existing;
  Params.WindowClass.style = (existing.style & ~(CS_VREDRAW | CS_HREDRAW)) | keep;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // A child window cannot exist without a parent. While the owner is still being read, the owner's
  // window stands in; otherwise creation stops with an error that names the control.
  if (!params.WndParent && (params.Style & WS_CHILD)) {
    auto* owner = dynamic_cast<TWinControl*>(GetOwner());
    if (owner && owner->GetComponentState().Contains(csReading))
      params.WndParent = owner->GetHandle();
    else
      throw EInvalidOperation(Format("Control '%s' has no parent window", GetName()));
  }
  // Must be taken before ControlWindowProcedure replaces it in the registered class, since
  // DefaultHandler relies on it to reach the class's native behaviour.
  FDefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : &DefWindowProc;
  WNDCLASS registered;
  bool isRegistered = GetClassInfo(nullptr, params.WinClassName.c_str(), &registered);
  // A registration that already leads to ControlWindowProcedure is reused as it is, so controls
  // with the same class name share one. One with another procedure is replaced, as its windows
  // would never reach their controls.
  if (!isRegistered || registered.lpfnWndProc != &ControlWindowProcedure) {
    if (isRegistered) UnregisterClass(params.WinClassName.c_str(), nullptr);
    WNDCLASS cls = params.WindowClass;
    cls.lpfnWndProc = &ControlWindowProcedure;
    cls.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClass(&cls)) throw EOutOfResources(Format("Cannot register window class %s", params.WinClassName));
  }
  gCreationControl = this;
  try {
    CreateWindowHandle(params);
  } catch (...) {
    // If this stayed set, the next unbound window to get a message would be tied to this control.
    // The reset after the try block covers a creation that returns null before any message came.
    gCreationControl = nullptr;
    throw;
  }
  gCreationControl = nullptr;
  if (!FHandle) throw EOutOfResources(Format("Error creating window for %s", GetName()));
  // A child without an id gets its own handle as id; WMMeasureItem finds the child by it.
  if ((GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD) && GetWindowLongPtr(FHandle, GWLP_ID) == 0)
    SetWindowLongPtr(FHandle, GWLP_ID, reinterpret_cast<LONG_PTR>(FHandle));
  UpdateBounds();
  // A new window starts with the system's font, so the control's font has to be sent to each
  // window it gets; the 1 asks for a redraw.
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 1);
  if (GetAutoSize()) AdjustSize();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  HWND handle = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                               Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr, nullptr,
                               Params.Param);
  // A window that failed to start may have been bound already; it is gone.
  FHandle = handle;
}

// Does nothing if the window exists, so it can be called repeatedly.
void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  if (FParent) {
    // Stack the window as the parent's list says (bottom first): this one on top, then the
    // siblings that come after it in the list above it again.
    constexpr UINT kFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, kFlags);
    // With the list A, B, C and B just created, B goes to the top and then C goes above it, which
    // gives A, B, C from the bottom up. Siblings without a window are skipped and find their place
    // when they are created.
    bool above = false;
    for (TWinControl* sibling : FParent->FWinControls) {
      if (above && sibling->HandleAllocated()) SetWindowPos(sibling->FHandle, HWND_TOP, 0, 0, 0, 0, kFlags);
      if (sibling == this) above = true;
    }
  }
  for (Integer i = 0; i < GetControlCount(); ++i) GetControls(i)->UpdateAnchorRules();
}

HWND TWinControl::GetHandle() {
  HandleNeeded();
  return FHandle;
}

// Parents come first, up the whole chain. Creating them may already give this control its window;
// CreateHandle tests FHandle again, so no second one is made.
void TWinControl::HandleNeeded() {
  if (FHandle) return;
  if (FParent) FParent->HandleNeeded();
  CreateHandle();
}

// Applies only to a control without an FParent. A window that changes from one outside parent to
// another is moved and keeps its state; otherwise it is destroyed, and UpdateControlState makes a
// new one if the control is to show.
void TWinControl::SetParentWindow(HWND Value) {
  if (FParent || FParentWindow == Value) return;
  if (FHandle && FParentWindow && Value) {
    FParentWindow = Value;
    ::SetParent(FHandle, Value);
  } else {
    DestroyHandle();
    FParentWindow = Value;
  }
  UpdateControlState();
}

// ---- Destroying the window ----------------------------------------------------------------------

// BeforeDestruction did this for a deleted control; one on the stack comes here with its window
// and children still there.
TWinControl::~TWinControl() {
  if (FHandle) {
    HWND handle = FHandle;
    // By now the derived parts of the object are gone, so the messages of the destruction must no
    // longer find the control.
    RemoveProp(handle, kControlProperty);
    FHandle = nullptr;
    DestroyWindow(handle);
  }
  while (GetControlCount() > 0) {
    TControl* child = GetControls(GetControlCount() - 1);
    Remove(child);
    delete child;
  }
}


void TWinControl::DestroyWnd() {
  // The window held the text; the control keeps it for the next window.
  FText = GetText();
  FreeDeviceContexts(FHandle);
  DestroyWindowHandle();
}

// While csDestroyingHandle is set, WMWindowPosChanged leaves the bounds alone, so position changes
// during the destruction do not overwrite what the next window is created with.
void TWinControl::DestroyWindowHandle() {
  FControlState.Include(csDestroyingHandle);
  // WMNCDestroy clears FHandle during DestroyWindow, so the check afterwards needs its own copy.
  HWND handle = FHandle;
  DestroyWindow(handle);
  // Freed by a handler while its window was already going (the window's destruction hides it,
  // which moves the focus), the control leaves a window that outlives this call: the window must
  // no longer lead to the control, and its last messages go to its class's own procedure, which
  // frees what it keeps for the window when the window goes.
  if (IsWindow(handle) && GetProp(handle, kControlProperty) == this) {
    RemoveProp(handle, kControlProperty);
    KeptWindows()[handle] = FDefWndProc;
  }
  FControlState.Exclude(csDestroyingHandle);
  FHandle = nullptr;
  FShowing = false;
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  // The system would destroy the child windows along with this one, but then DestroyWnd would not
  // run for them and their text would be lost.
  for (TWinControl* child : FWinControls) child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::WMNCDestroy(TMessage& Message) {
  // Comes first because the class's procedure frees its data for the window here, and
  // DefaultHandler reaches that procedure only while FHandle is set.
  DefaultHandler(Message);
  RemoveProp(FHandle, kControlProperty);
  FHandle = nullptr;
  FShowing = false;
}

// Parts the control from its window without destroying it. The caller holds the handle from then
// on and needs it for TakeBackHandle; null means there was no window.
HWND TWinControl::SetAsideHandle() {
  HWND handle = FHandle;
  if (!handle) return nullptr;
  // Done while the property is still there, so the messages this causes still reach the control.
  if (GetCapture() == handle) ReleaseCapture();
  // A canvas still drawing on the kept window would paint where the control no longer is.
  FreeDeviceContexts(handle);
  RemoveProp(handle, kControlProperty);
  KeptWindows()[handle] = FDefWndProc;
  FHandle = nullptr;
  FShowing = false;
  return handle;
}

// Accepts only a window that is in the kept map and still exists. A window the control got in the
// meantime is destroyed, so that it never has two.
void TWinControl::TakeBackHandle(HWND Handle) {
  auto kept = KeptWindows().find(Handle);
  if (kept == KeptWindows().end() || !IsWindow(Handle))
    throw EInvalidOperation(Format("Control '%s' cannot take back a window it did not keep", GetName()));
  if (FHandle) DestroyHandle();
  FDefWndProc = kept->second;
  KeptWindows().erase(kept);
  FHandle = Handle;
  SetProp(Handle, kControlProperty, this);
  // The window may have been moved, hidden or shown while set aside, so the control takes bounds
  // and visibility from it and not the other way round.
  UpdateBounds();
  FVisible = IsWindowVisible(Handle) != FALSE;
  FShowing = FVisible;
}

// Without a window there is nothing to do, as the next creation reads the current settings anyway.
void TWinControl::RecreateWnd() {
  if (HandleAllocated()) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage&) {
  // Asked before the old window goes, because the focus goes with it. The new window may not come
  // at once, for instance if a parent is not showing, hence the HandleAllocated test before the
  // focus is set.
  bool wasFocused = Focused();
  DestroyHandle();
  UpdateControlState();
  if (wasFocused && HandleAllocated()) ::SetFocus(FHandle);
}

// ---- Showing ------------------------------------------------------------------------------------

void TWinControl::UpdateShowing() {
  bool show = FVisible && !FControlState.Contains(csReadingState);
  if (show) {
    if (!FHandle) CreateHandle();
    // Children are brought up to date before this window appears. The loop runs over a copy
    // because creating or showing a child can change the list.
    std::vector<TWinControl*> children = FWinControls;
    for (TWinControl* child : children) child->UpdateShowing();
  }
  if (FHandle && FShowing != show) {
    // Set before the message, since CMShowingChanged reads it to choose between showing and
    // hiding. If a handler throws, the old value returns, so that a later call tries again.
    FShowing = show;
    try {
      Perform(CM_SHOWINGCHANGED, 0, 0);
    } catch (...) {
      FShowing = !show;
      throw;
    }
  }
}

// Climbs to the topmost control and gives up at the first ancestor that is not showing, because
// that ancestor's own UpdateShowing will visit its children later. The top must be a form or have
// an outside parent window.
void TWinControl::UpdateControlState() {
  TWinControl* control = this;
  while (control->FParent) {
    control = control->FParent;
    if (!control->FShowing) return;
  }
  if (dynamic_cast<TCustomForm*>(control) || control->FParentWindow) UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
  UINT flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, flags | (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

// ---- Bounds from the window ---------------------------------------------------------------------

void TWinControl::WMSize(TMessage& Message) {
  // The new size must be stored before Realign lays the children out in it. Resize is held back
  // while the control is loading.
  UpdateBounds();
  DefaultHandler(Message);
  Realign();
  if (!GetComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& Message) {
  DefaultHandler(Message);
  UpdateBounds();
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
  if (!FControlState.Contains(csDestroyingHandle) && FHandle) UpdateBounds();
  DefaultHandler(Message);
}

// ---- Reflection ---------------------------------------------------------------------------------

bool TWinControl::DoControlMsg(HWND ControlHandle, TMessage& Message) {
  TWinControl* control = FindControl(ControlHandle);
  if (!control) return false;
  Message.Result = control->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
  return true;
}

void TWinControl::WMCommand(TMessage& Message) {
  // LParam is null for commands from menus and accelerators; FindControl then finds nothing and
  // the default handling takes them.
  if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMNotify(TMessage& Message) {
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  if (!header || !DoControlMsg(header->hwndFrom, Message)) DefaultHandler(Message);
}

void TWinControl::WMDrawItem(TMessage& Message) {
  auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
  // For a menu item hwndItem holds a menu and not a window, so it must not be looked up as one.
  if (!item || item->CtlType == ODT_MENU || !DoControlMsg(item->hwndItem, Message)) DefaultHandler(Message);
}

void TWinControl::WMMeasureItem(TMessage& Message) {
  auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  // The record names the control by its id, which is its handle for our children.
  if (item && item->CtlType != ODT_MENU) {
    for (TWinControl* child : FWinControls) {
      // CtlID has 32 bits, so the id is cut to the same width before comparing.
      if (child->HandleAllocated() &&
          static_cast<UINT>(GetWindowLongPtr(child->FHandle, GWLP_ID)) == item->CtlID) {
        Message.Result = child->Perform(CN_MEASUREITEM, Message.WParam, Message.LParam);
        return;
      }
    }
  }
  DefaultHandler(Message);
}

void TWinControl::WMDeleteItem(TMessage& Message) {
  auto* item = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
  if (!item || !DoControlMsg(item->hwndItem, Message)) DefaultHandler(Message);
}

void TWinControl::WMCompareItem(TMessage& Message) {
  auto* item = reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam);
  if (!item || !DoControlMsg(item->hwndItem, Message)) DefaultHandler(Message);
}

void TWinControl::WMHScroll(TMessage& Message) {
  // The window's own scroll bars send a null LParam and so end in the default handling; a scroll
  // bar control sends its handle.
  if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMVScroll(TMessage& Message) {
  if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMCharToItem(TMessage& Message) {
  if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}

void TWinControl::WMVKeyToItem(TMessage& Message) {
  // The child's Result goes back to the list box, which reads from it what to do with the key; -1
  // asks for its usual action.
  if (!DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message)) DefaultHandler(Message);
}
