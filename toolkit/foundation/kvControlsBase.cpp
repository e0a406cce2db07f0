// TkvControl: construction, queries, popup menus, font listeners, the window procedure and the
// mouse, focus, key and context-menu handling; TkvControlChildComponent.

#include <algorithm>

#include "toolkit/foundation/kvControls.h"
#include "toolkit/foundation/kvGeometry.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/ControlsUnpublished.h"
#include "vcl/Menus.h"

// A toolkit control's look is its own (styles, look-and-feel, colour schemes): of the framework's
// control properties it publishes none of these; a descendant that lists one publishes it again.
TAVREN_CLASS_IMPL_PUBLISHED(TkvControl, UNPUBLISHED(Action), UNPUBLISHED(Align), UNPUBLISHED(BorderWidth),
                            UNPUBLISHED(Color), UNPUBLISHED(Ctl3D), UNPUBLISHED(DoubleBuffered), UNPUBLISHED(Font),
                            UNPUBLISHED(ImeMode), UNPUBLISHED(ImeName), UNPUBLISHED(ParentBackground),
                            UNPUBLISHED(ParentCtl3D), UNPUBLISHED(OnCanResize), UNPUBLISHED(OnResize),
                            UNPUBLISHED_DOCKING, UNPUBLISHED_MOUSE_WHEEL)
TAVREN_CLASS_IMPL(TkvControlChildComponent)

TAVREN_MESSAGE_TABLE(TkvControl, MESSAGE_HANDLER(WM_PAINT, WMPaint), MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
                     MESSAGE_HANDLER(WM_SETCURSOR, WMSetCursor), MESSAGE_HANDLER(WM_CONTEXTMENU, WMContextMenu),
                     MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode), MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
                     MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize), MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown),
                     MESSAGE_HANDLER(CN_SYSKEYDOWN, CNSysKeyDown), MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged),
                     MESSAGE_HANDLER(CM_CURSORCHANGED, CMCursorChanged),
                     MESSAGE_HANDLER(CM_DESIGNHITTEST, CMDesignHitTest),
                     MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged), MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter),
                     MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave), MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged),
                     MESSAGE_HANDLER(CM_VISIBLECHANGED, CMVisibleChanged),
                     MESSAGE_HANDLER(KVM_SCROLLBARMETRICS, KVMScrollBarMetrics))

namespace {
// Beyond this size a mouse message's 16-bit coordinates cannot hold the point.
constexpr Integer kMaxMessageCoordinate = 0x8000;
}  // namespace

// ---- Construction --------------------------------------------------------------------------

TkvControl::TkvControl(TComponent* AOwner) : TCustomControl(AOwner) {
  if (UsesDragImages()) FControlStyle.Include(csDisplayDragImage);
  // This canvas wraps the one inherited from the framework, so the destructor has to release it
  // before the base class tears its own down.
  FKvCanvas = std::make_unique<TkvCanvas>(GetCanvas());
  // The cursor remembered here is what MouseMove puts back after showing a temporary one.
  FDefaultCursor = GetCursor();
  FLookAndFeel = std::make_unique<TkvLookAndFeel>(this);
  FLookAndFeel->SetOnChanged(MakeEvent<&TkvControl::LookAndFeelChanged>(this));
  CreateScrollBars();
  SetTabStop(AcceptsFocus());
  SetParentBackground(true);
}

// A drag in progress is ended first, while the members it may use still exist. The look-and-feel
// goes after the scroll bars and canvases because LookAndFeelPainter reads through it. Weak links
// are cut last: from then on the self checks in WndProc and the mouse methods read nil.
TkvControl::~TkvControl() {
  if (Dragging()) EndDrag(false);
  SetKvPopupMenu(nullptr);
  DestroyScrollBars();
  FFontListeners.clear();
  FDragAndDropObject.reset();
  FScreenCanvas.reset();
  FKvCanvas.reset();
  FLookAndFeel.reset();
  InvalidateObjectLinks(this);
}

void TkvControl::BeforeDestruction() {
  // The test keeps the destruction from being announced twice when an owner or parent has already
  // begun it.
  if (!GetComponentState().Contains(csDestroying)) Destroying();
  // The bars are children: the framework would free them with the control's other children, and
  // the control must let go of them first.
  DestroyScrollBars();
  // The destructor calls DestroyScrollBars again after this, so that method must cope with bars
  // that are already gone.
  inherited::BeforeDestruction();
}

void TkvControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Windows then leaves the child windows' areas out of this control's painting, so the control
  // does not draw over its children.
  Params.Style |= WS_CLIPCHILDREN;
}

// FCreatingWindow is true for the whole creation, scroll bars included, and is reset on failure
// too, so that an exception cannot leave the control looking as if it were still being created.
// The bars come after the inherited call because they need the new window.
void TkvControl::CreateWnd() {
  FCreatingWindow = true;
  try {
    inherited::CreateWnd();
    RecreateScrollBars();
    AdoptScrollBars();
  } catch (...) {
    FCreatingWindow = false;
    throw;
  }
  FCreatingWindow = false;
}

void TkvControl::DestroyWindowHandle() {
  // A press begun on the old window must not count as a click when the button comes up after the
  // window was recreated.
  FControlState.Exclude(csClicked);
  inherited::DestroyWindowHandle();
}

// ---- Queries and small operations ----------------------------------------------------------

TkvCanvas* TkvControl::CanvasOrScreen() {
  // Without a window the control's own canvas has nothing to draw on, so a screen canvas stands
  // in, made on first use. It is freed by the first call after the handle exists, so callers must
  // not keep the returned pointer across window creation.
  if (HandleAllocated()) {
    FScreenCanvas.reset();
    return FKvCanvas.get();
  }
  if (!FScreenCanvas) FScreenCanvas = std::make_unique<TkvScreenCanvas>();
  return FScreenCanvas.get();
}

void TkvControl::InvalidateArea(const TRect* R, bool Erase) {
  // A null R invalidates the whole client area. The handle is tested first because GetHandle would
  // create the window merely to invalidate it.
  if (HandleAllocated()) InvalidateRect(GetHandle(), R, Erase);
}

void TkvControl::RedrawAll() {
  // The child windows are invalidated too, without erasing. Nothing is painted here: the repaint
  // comes with the next paint messages.
  if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
}

void TkvControl::SetBorderStyle(Integer Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border width is part of ClientArea, so a new style is treated like a change of size before
  // the repaint.
  AfterResize();
  Invalidate();
}

void TkvControl::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  RefreshScrollBars();
}

void TkvControl::SetKvPopupMenu(TComponent* Value) { SetPopupMenuReference(this, FPopupMenu, Value); }

void TkvControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The pointer is cleared when the menu component goes away, so the context menu and shortcut
  // code cannot reach a freed object.
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

TPopupMenu* TkvControl::GetPopupMenuForContext() {
  // The framework's own context handling only knows its popup menus.
  if (auto* menu = dynamic_cast<TPopupMenu*>(FPopupMenu)) return menu;
  // A menu component of another kind lands here as if none were set; DoContextPopup still shows it
  // through PopupMenuAt.
  return inherited::GetPopupMenuForContext();
}

bool TkvControl::ShortCutByPopupMenus(TMessage& KeyMessage) {
  if (IsDesignTime()) return false;
  // The search runs from this control outwards and stops at the first menu that handles the key,
  // so an inner control's menu wins over its parent's. Parents that are not toolkit controls are
  // stepped over.
  for (TWinControl* control = this; control; control = control->GetParent()) {
    auto* kv = dynamic_cast<TkvControl*>(control);
    if (kv && PopupMenuShortCutHandled(kv->FPopupMenu, KeyMessage)) return true;
  }
  return false;
}

bool TkvControl::PopupMenuAt(TComponent* Menu, Integer X, Integer Y) { return ShowPopupMenuAt(this, Menu, X, Y); }

void TkvControl::NotifyDesignerModified() {
  if (!IsDesignTime()) return;
  // One ancestor that is loading, reading or being destroyed is enough to stay silent: changes
  // made then are not edits by the user of the designer.
  for (TControl* control = this; control; control = control->GetParent()) {
    TComponentState state = control->GetComponentState();
    if (state.Contains(csLoading) || state.Contains(csReading) || state.Contains(csDestroying)) return;
  }
  NotifyRootDesigner(this);
}

void TkvControl::AddFontListener(IkvFontListener* Listener) {
  // Duplicates are kept: a listener added twice is called twice, and needs two removals because
  // RemoveFontListener erases one entry per call.
  FFontListeners.emplace_back(Listener);
}

void TkvControl::RemoveFontListener(IkvFontListener* Listener) {
  auto it = std::find(FFontListeners.begin(), FFontListeners.end(), TInterfacePtr<IkvFontListener>(Listener));
  if (it != FFontListeners.end()) FFontListeners.erase(it);
}

void TkvControl::NotifyFontListeners() {
  // A copy: a listener may remove itself.
  auto listeners = FFontListeners;
  // A listener removed during this loop is still called if its turn had not come, and one added
  // during it waits for the next font change.
  for (auto& listener : listeners) listener->FontChanged(this, GetFont());
  Invalidate();
}

Integer TkvControl::BorderWidth() {
  if (FBorderStyle == 0) return 0;
  TkvCustomLookAndFeelPainterClass painter = LookAndFeelPainter();
  // Without a painter the frame counts as one pixel wide.
  return painter ? painter->FrameWidth() : 1;
}

TRect TkvControl::BoundsArea() {
  // An explicit area, when not empty, takes precedence over the window. Before the window exists
  // the stored width and height serve, so layout can be computed without creating a handle.
  if (!IsRectEmpty(&FExplicitBounds)) return FExplicitBounds;
  if (HandleAllocated()) return GetClientRect();
  return TRect(0, 0, GetWidth(), GetHeight());
}

TRect TkvControl::ClientArea() {
  Integer border = BorderWidth();
  // With bounds of 200 by 100, a border of 1 and both bars 17 thick, the area shrinks to (1, 1,
  // 199, 99) and then to (1, 1, 182, 82).
  TRect r = RectInflated(BoundsArea(), -border, -border);
  if (HorzScrollBarShown()) r.Bottom -= FHScrollBar->GetHeight();
  if (VertScrollBarShown()) r.Right -= FVScrollBar->GetWidth();
  return r;
}

TkvCustomLookAndFeelPainterClass TkvControl::LookAndFeelPainter() { return GetLookAndFeel()->ActivePainter(); }

void TkvControl::LookAndFeelChanged(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues) {
  LookAndFeelUpdated(Sender, ChangedValues);
}

bool TkvControl::WantsFocusOnClick() {
  return !IsDesignTime() && FFocusOnClick && AcceptsFocus() && CanFocus();
}

bool TkvControl::CanFocusNow() {
  if (!CanFocus()) return false;
  TCustomForm* form = GetParentForm();
  // The control may pass its own test while its form is disabled or hidden, so the form is asked
  // as well. A control without a form is judged alone.
  return !form || (form->CanFocus() && form->GetEnabled() && form->GetVisible());
}

bool TkvControl::WithinDragThreshold(Integer X, Integer Y) {
  // In manual drag mode the distance does not matter and the answer is true. Otherwise the point
  // is measured from the press that MouseDown recorded.
  return GetDragMode() == dmManual || IsInDragDetectArea(FMouseDownPos, X, Y);
}

void TkvControl::ResetMouseState() {
  FMouseButtonPressed = false;
  SetMouseCaptureObject(nullptr);
}

bool TkvControl::HandlesDesignMouse(Integer, Integer, TShiftState) {
  // At design time this decides whether the control or the designer gets the mouse: WndProc,
  // WMSetCursor and CMDesignHitTest all ask it. By default the control keeps the mouse just while
  // a drag or a captured press is under way.
  return FDragAndDropState == ddsInProcess || FMouseButtonPressed;
}

void TkvControl::AddChildComponent(TkvControlChildComponent* Child) { Child->SetControl(this); }

void TkvControl::RemoveChildComponent(TkvControlChildComponent* Child) { Child->SetControl(nullptr); }

void TkvControl::EndMouseOperation() {
  // True completes the drag, whereas Escape, WM_CANCELMODE and a new press pass false to cancel
  // it.
  EndDragAndDrop(true);
  SetMouseCaptureObject(nullptr);
}

// ---- Window procedure ----------------------------------------------------------------------

void TkvControl::WndProc(TMessage& Message) {
  // A handler may free the control; nothing of it is touched once the link reads nil.
  TWeakRef<TkvControl> self(this);
  const UINT msg = Message.Msg;
  // A button press goes on to the drag or automatic scrolling, at the message's point while the
  // control is small enough for the message's 16-bit coordinates to hold it.
  auto afterButtonDown = [&] {
    // Double-click messages are left out, so the second press of a double click does not start a
    // drag or scrolling.
    if (msg != WM_LBUTTONDOWN && msg != WM_RBUTTONDOWN && msg != WM_MBUTTONDOWN) return;
    TPoint p = MessagePoint(Message.LParam);
    // In a control 40000 wide, x = 40000 would come back from a signed 16-bit field as -25536, so
    // the real cursor position is used instead. At exactly 32768 the largest coordinate is 32767,
    // which still fits.
    if (GetWidth() > kMaxMessageCoordinate || GetHeight() > kMaxMessageCoordinate)
      p = ScreenToClient(CursorPosOrInvalid());
    TMouseButton button = msg == WM_LBUTTONDOWN ? mbLeft : msg == WM_RBUTTONDOWN ? mbRight : mbMiddle;
    AfterMouseButtonDown(button, p.X, p.Y);
  };
  if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && !DragObject()) {
    TPoint p = MessagePoint(Message.LParam);
    // Such a press skips the inherited window procedure, which in automatic mode would begin the
    // framework's drag before the control's own handlers saw the press. afterButtonDown takes up
    // the drag once they have run. If a child control lies under the point, the normal route is
    // kept so that the child can receive the press.
    bool direct = IsDesignTime() ? HandlesDesignMouse(p.X, p.Y, TShiftState{ssLeft}) : GetDragMode() == dmAutomatic;
    if (direct && !ControlAtPos(p, false)) {
      FControlState.Include(csLButtonDown);
      Dispatch(Message);
      if (!self) return;
      FControlState.Exclude(csLButtonDown);
      afterButtonDown();
      return;
    }
  }
  // Set before the inherited call, so that handlers run by this release already see it.
  if (msg == WM_RBUTTONUP) FRightButtonReleased = true;
  inherited::WndProc(Message);
  if (!self) return;
  afterButtonDown();
}

void TkvControl::WMPaint(TMessage& Message) {
  // The drag image is hidden while painting so that the two do not spoil each other on screen. The
  // local pointer makes the hide and the show act on the same object.
  TDragObject* drag = FActiveDragObject;
  if (drag) drag->HideDragImage();
  InheritedMessage(Message);
  if (drag) drag->ShowDragImage();
}

void TkvControl::WMEraseBkgnd(TMessage& Message) {
  // A result of 1 tells Windows the background is done, which avoids flicker when the control
  // paints its whole surface itself.
  if (ErasesBackground())
    InheritedMessage(Message);
  else
    Message.Result = 1;
}

void TkvControl::WMSetCursor(TMessage& Message) {
  if (IsDesignTime() && FDragAndDropState == ddsNone) {
    TPoint p = ScreenToClient(CursorPosOrInvalid());
    if (HandlesDesignMouse(p.X, p.Y, TShiftState{ssLeft})) {
      ::SetCursor(Screen()->GetCursors(CursorAtPoint(p.X, p.Y)));
      // A nonzero result stops further processing, which could otherwise replace the cursor just
      // set.
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage(Message);
}

void TkvControl::CMDesignHitTest(TMessage& Message) {
  InheritedMessage(Message);
  // The control's own answer is used just when the inherited handling declined; a nonzero result
  // lets the control, not the designer, have the mouse message.
  if (Message.Result == 0) {
    TPoint p = MessagePoint(Message.LParam);
    Message.Result = HandlesDesignMouse(p.X, p.Y, KeysToShiftState(static_cast<WORD>(Message.WParam)));
  }
}

void TkvControl::WMContextMenu(TMessage& Message) {
  // A nonzero result means the message has already been dealt with, so no second menu is opened.
  if (Message.Result != 0) return;
  TPoint p;
  if (!IsDesignTime() && ContextMenuClientPoint(this, Message, p)) {
    bool handled = false;
    DoContextPopup(p, handled);
    if (handled) {
      Message.Result = 1;
      return;
    }
    // The popup menu has been tried too: the framework's handling would fire OnContextPopup again.
    PassOnDeclinedContextMenu(Message);
    return;
  }
  InheritedMessage(Message);
}

void TkvControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  inherited::DoContextPopup(MousePos, Handled);
  if (Handled) return;
  // The point (-1, -1) marks a menu asked for from the keyboard; it opens at the client area's top
  // left corner.
  if (MousePos.X == -1 && MousePos.Y == -1) MousePos = {0, 0};
  TPoint p = ClientToScreen(MousePos);
  Handled = PopupMenuAt(FPopupMenu, p.X, p.Y);
}

void TkvControl::WMCancelMode(TMessage& Message) {
  InheritedMessage(Message);
  // The drag is cancelled before the capture is released, and its result is discarded.
  EndDragAndDrop(false);
  ResetMouseState();
}

void TkvControl::WMGetDlgCode(TMessage& Message) {
  LRESULT result = 0;
  if (FKeys.Contains(kAll)) result += DLGC_WANTALLKEYS;
  if (FKeys.Contains(kArrows)) result += DLGC_WANTARROWS;
  if (FKeys.Contains(kChars)) result += DLGC_WANTCHARS;
  // Ctrl+Tab is not claimed, so it stays available for moving between pages or windows even when
  // the control wants plain Tab. The flags are separate bits, each added at most once, so the sum
  // equals their union.
  if (FKeys.Contains(kTab) && !IsCtrlDown()) result += DLGC_WANTTAB;
  Message.Result = result;
}

void TkvControl::CNKeyDown(TMessage& Message) {
  if (ShortCutByPopupMenus(Message)) {
    Message.Result = 1;
    return;
  }
  if (FDragAndDropState == ddsNone) {
    InheritedMessage(Message);
    return;
  }
  // During a drag all keys are swallowed here except Escape, which is sent straight to the window
  // so that KeyDown can cancel the drag.
  if (Message.WParam == VK_ESCAPE) SendMessage(GetHandle(), WM_KEYDOWN, Message.WParam, Message.LParam);
  Message.Result = 1;
}

void TkvControl::CNSysKeyDown(TMessage& Message) {
  if (ShortCutByPopupMenus(Message))
    Message.Result = 1;
  else
    InheritedMessage(Message);
}

void TkvControl::CMColorChanged(TMessage& Message) {
  AfterColorChange();
  InheritedMessage(Message);
}

void TkvControl::CMCursorChanged(TMessage& Message) {
  RememberCursor();
  InheritedMessage(Message);
}

void TkvControl::CMFontChanged(TMessage& Message) {
  // The inherited handling comes first, so listeners are told once the control itself has taken in
  // the new font.
  InheritedMessage(Message);
  NotifyFontListeners();
}

void TkvControl::CMMouseEnter(TMessage& Message) {
  InheritedMessage(Message);
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  // A null LParam means the mouse entered this control itself; otherwise it names the child
  // concerned.
  FireMouseEnter(control ? control : this);
}

void TkvControl::CMMouseLeave(TMessage& Message) {
  InheritedMessage(Message);
  auto* control = reinterpret_cast<TControl*>(Message.LParam);
  FireMouseLeave(control ? control : this);
}

void TkvControl::CMTextChanged(TMessage& Message) {
  // The message goes directly to the default handler, so no inherited handler for it runs.
  DefaultHandler(Message);
  AfterTextChange();
}

void TkvControl::CMVisibleChanged(TMessage& Message) {
  InheritedMessage(Message);
  AfterVisibilityChange();
}

void TkvControl::Resize() {
  inherited::Resize();
  AfterResize();
}

void TkvControl::KeyDown(Word& Key, TShiftState Shift) {
  // The drag is cancelled before the key is passed on, so key event handlers find it already
  // ended.
  if (Key == VK_ESCAPE) EndDragAndDrop(false);
  inherited::KeyDown(Key, Shift);
}

void TkvControl::Paint() {
  if (FBorderStyle == 1) {
    if (TkvCustomLookAndFeelPainterClass painter = LookAndFeelPainter())
      painter->PaintFrame(FKvCanvas.get(), BoundsArea());
    // Clipping follows the frame, since the frame lies outside ClientArea; what is painted
    // afterwards cannot cover the frame or the scroll bars.
    FKvCanvas->ClipToRect(ClientArea());
  }
  inherited::Paint();
  RefreshScrollBarStates();
}

// ---- Mouse ---------------------------------------------------------------------------------

void TkvControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvControl> self(this);
  // Recorded before focus changes can run other code; MouseMove measures the drag distance from
  // here.
  FMouseDownPos = {X, Y};
  if (FocusOnMouseDownAt(X, Y) && !Shift.Contains(ssDouble)) {
    TRect bounds = GetBoundsRect();
    SetFocus();
    if (!self) return;
    TCustomForm* form = GetParentForm();
    // The form can already hold this control as active while its window lacks the Windows focus;
    // SetFocus then has no change to make, so the focus is set directly.
    if (form && form->GetActiveControl() == this && !Focused()) ::SetFocus(GetHandle());
    if (!Focused()) {
      // Focus was refused, for example by another control's exit handler. Unless the control keeps
      // the capture anyway, the press ends here: no drag is prepared and no mouse event fires.
      if (!KeepsCaptureWithoutFocus()) {
        SetMouseCapture(false);
        return;
      }
    }
    TRect now = GetBoundsRect();
    // Focus handlers may have moved the control. If Left went from 10 to 30, an X of 50 becomes
    // 30, which is the same place on the screen.
    X -= now.Left - bounds.Left;
    Y -= now.Top - bounds.Top;
  }
  if (Button == mbLeft && !Shift.Contains(ssDouble) && CanStartDragAndDrop({X, Y})) {
    // The object is made at the press, but unless it starts immediately the drag waits in
    // ddsStarting until MouseMove leaves the detection area. A press that cannot start a drag
    // cancels any earlier one.
    FDragAndDropObject.reset(DragAndDropObjectClass().Create(this));
    if (FDragAndDropObject->ImmediateStart())
      BeginDragAndDrop();
    else
      SetDragAndDropState(ddsStarting);
  } else {
    EndDragAndDrop(false);
  }
  if (!self) return;
  MouseDownHook(Button, Shift, X, Y);
  if (!self) return;
  inherited::MouseDown(Button, Shift, X, Y);
  if (!self) return;
  // The press counts as held just when the handlers left the capture in place.
  if (GetMouseCapture()) FMouseButtonPressed = true;
}

void TkvControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvControl> self(this);
  // CursorAtPoint's wish is shown without becoming the remembered default.
  TCursor saved = FDefaultCursor;
  // Changing the cursor triggers CM_CURSORCHANGED, whose handler calls RememberCursor; restoring
  // the saved value afterwards undoes that.
  SetCursor(CursorAtPoint(X, Y));
  FDefaultCursor = saved;
  inherited::MouseMove(Shift, X, Y);
  if (!self) return;
  if (FDragAndDropState == ddsStarting && !IsInDragDetectArea(FMouseDownPos, X, Y)) {
    BeginDragAndDrop();
  } else if (FDragAndDropState == ddsInProcess) {
    bool accepted = false;
    DragAndDropMove({X, Y}, accepted);
  }
}

void TkvControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TWeakRef<TkvControl> self(this);
  FMouseButtonPressed = false;
  // The drag is completed before the inherited call, so mouse-up handlers see its outcome. Drop
  // code may free the control, hence the check that follows.
  EndMouseOperation();
  if (!self) return;
  inherited::MouseUp(Button, Shift, X, Y);
}

// ---- TkvControlChildComponent --------------------------------------------------------------

TkvControlChildComponent::TkvControlChildComponent(TComponent* AOwner) : TkvComponent(AOwner) { Initialize(); }

// The new component belongs to the control's owner, not to the control. With a null control or
// AssignOwner false it has no owner, and its creator must free it.
TkvControlChildComponent::TkvControlChildComponent(TkvControl* AControl, bool AssignOwner)
    : TkvComponent(AssignOwner && AControl ? AControl->GetOwner() : nullptr) {
  Initialize();
  SetControl(AControl);
}

TkvControlChildComponent::~TkvControlChildComponent() {
  // Descendants' parts are already destroyed here, so their overrides no longer run during this
  // detachment.
  if (FControl) FControl->RemoveChildComponent(this);
}

void TkvControlChildComponent::SetParentComponent(TComponent* Value) {
  // A parent that is not a toolkit control is ignored and the current link stays as it was.
  if (auto* control = dynamic_cast<TkvControl*>(Value)) control->AddChildComponent(this);
}
