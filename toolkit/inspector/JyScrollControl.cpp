// The scroll controls: content shifting, the window's bars with roll mode, and the framed control
// with the drawn bar and auto-repeat.

#include "toolkit/inspector/JyScrollControl.h"

#include <algorithm>
#include <cstdlib>

#include "controls/ScrollBars.h"
#include "gdi/Gdi.h"
#include "rtl/Resources.h"
#include "user/Rects.h"
#include "user/User.h"
#include "vcl/Forms.h"

// Moves a control's content along with its scroll bars and turns mouse input and scroll messages
// into positions. In TJyScrollControl a window message reaches Scroll, which records the kind of
// action and sets the position; the bar then calls back into ScrollContent. Roll mode joins the
// same path, with a timer that sends line steps while the middle button is held. TJyControl sets
// its drawn bar directly on a press and repeats the step through two timers until MouseUp stops
// them.
TAVREN_CLASS_IMPL(TJyCustomScrollControl)
TAVREN_CLASS_IMPL(TJyScrollControl)
TAVREN_CLASS_IMPL(TJyControl)

void RegisterScreenCursor(Integer Id, const char* Name) {
  // An Id without a cursor of its own answers with the default cursor, so a difference means it is
  // already registered.
  if (Screen()->GetCursors(Id) != Screen()->GetCursors(crDefault)) return;
  // A resource that cannot be loaded leaves the entry alone, and a later call tries again.
  if (HCURSOR cursor = LoadCursor(HInstance, Name)) Screen()->SetCursors(Id, cursor);
}

void RegisterRollCursors() {
  RegisterScreenCursor(crRoll, "ROLL");
  RegisterScreenCursor(crRollUp, "ROLLUP");
  RegisterScreenCursor(crRollDown, "ROLLDOWN");
}

// ---- Content shifting ---------------------------------------------------------------------------

void TJyCustomScrollControl::ScrollContent(TJyCustomScrollBar* Bar, Integer DX, Integer DY) {
  // The hooks run even without a window, so an override can count on BeforeScroll and AfterScroll
  // coming in pairs.
  BeforeScroll(Bar->GetScrollKind());
  if (HandleAllocated()) {
    // The area is passed as the clip rectangle, so pixels outside it stay put. One call shifts
    // along one bar's axis and uses that axis's area.
    if (DX != 0)
      ScrollWindowEx(GetHandle(), DX, DY, nullptr, &FHorzScrollArea, nullptr, nullptr, SW_INVALIDATE);
    else
      ScrollWindowEx(GetHandle(), 0, DY, nullptr, &FVertScrollArea, nullptr, nullptr, SW_INVALIDATE);
  }
  AfterScroll(Bar->GetScrollKind());
}

// ---- The scroll control -------------------------------------------------------------------------

TAVREN_MESSAGE_TABLE(TJyScrollControl,
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
    MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode),
    MESSAGE_HANDLER(WM_HSCROLL, WMHScroll),
    MESSAGE_HANDLER(WM_VSCROLL, WMVScroll))

TJyScrollControl::TJyScrollControl(TComponent* AOwner) : TJyCustomScrollControl(AOwner) {
  FHorzScrollBar = std::make_unique<TJyScrollBar>(this, GetCanvas());
  // The kind has to be set before the window exists, since CreateWnd sends the bar's state to the
  // window bar that the kind selects.
  FHorzScrollBar->SetKind(0);
  FVertScrollBar = std::make_unique<TJyScrollBar>(this, GetCanvas());
  FVertScrollBar->SetKind(1);
  // The shadow and the timer are components owned by this control, which frees them, unlike the
  // bars held by unique_ptr.
  FRollShadow = new TRollShadow(this);
  FRollTimer = new TTimer(this);
  FRollTimer->SetEnabled(false);
  FRollTimer->SetInterval(1);
  FRollTimer->SetOnTimer(MakeEvent<&TJyScrollControl::RollTimerTick>(this));
  RegisterRollCursors();
}

TJyScrollControl::~TJyScrollControl() = default;

void TJyScrollControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // WS_CLIPCHILDREN keeps the control's painting from running over its child windows.
  Params.Style |= WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN;
}

void TJyScrollControl::CreateWnd() {
  inherited::CreateWnd();
  // Setting the flag to its own value is not idle: before the window existed it could only be
  // stored, and this call applies it. The same holds when the window is created again.
  FHorzScrollBar->SetVisible(FHorzScrollBar->GetVisible());
  FHorzScrollBar->Update();
  FVertScrollBar->SetVisible(FVertScrollBar->GetVisible());
  FVertScrollBar->Update();
}

// Reports the background as erased to avoid flicker, so painting has to cover the whole client
// area.
void TJyScrollControl::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

// Arrow keys reach the control instead of moving the focus in a dialog, while Tab still moves it.
void TJyScrollControl::WMGetDlgCode(TMessage& Message) { Message.Result = DLGC_WANTARROWS; }

// The kind is set first because SetPosition leads straight to BeforeScroll and AfterScroll, which
// receive it. A code in neither switch, such as SB_ENDSCROLL, leaves kind and position alone but
// still raises the event.
void TJyScrollControl::Scroll(TJyScrollBar* Bar, Integer Code) {
  switch (Code) {
    case SB_LINEUP:
    case SB_LINEDOWN:
      Bar->SetScrollKind(skLine);
      break;
    case SB_PAGEUP:
    case SB_PAGEDOWN:
      Bar->SetScrollKind(skPage);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      Bar->SetScrollKind(skThumb);
      break;
    case SB_TOP:
    case SB_BOTTOM:
      Bar->SetScrollKind(skEnd);
      break;
  }
  switch (Code) {
    case SB_LINEUP:
      Bar->SetPosition(Bar->GetPosition() - Bar->GetSmallChange());
      break;
    case SB_LINEDOWN:
      Bar->SetPosition(Bar->GetPosition() + Bar->GetSmallChange());
      break;
    case SB_PAGEUP:
      Bar->SetPosition(Bar->GetPosition() - Bar->GetLargeChange());
      break;
    case SB_PAGEDOWN:
      Bar->SetPosition(Bar->GetPosition() + Bar->GetLargeChange());
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The message carries only 16 bits of the thumb position, so the full value is read from the
      // bar.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(GetHandle(), Bar->GetKind() == 0 ? SB_HORZ : SB_VERT, &info);
      Bar->SetPosition(info.nTrackPos);
      break;
    }
    case SB_TOP:
      Bar->SetPosition(0);
      break;
    case SB_BOTTOM:
      Bar->SetPosition(Bar->GetMax());
      break;
  }
  // The event reports the position after clamping, and is raised even if it did not change.
  if (Bar == FHorzScrollBar.get())
    FOnHorizontalScroll(this, Bar->GetPosition());
  else
    FOnVerticalScroll(this, Bar->GetPosition());
}

void TJyScrollControl::WMHScroll(TMessage& Message) {
  InheritedMessage(Message);
  Scroll(FHorzScrollBar.get(), LOWORD(Message.WParam));
}

void TJyScrollControl::WMVScroll(TMessage& Message) {
  InheritedMessage(Message);
  Scroll(FVertScrollBar.get(), LOWORD(Message.WParam));
}

void TJyScrollControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (Button != mbMiddle || !FRollOptions.Contains(roAllowRollMode)) return;
  // Replacing the whole set also drops a direction left over from before.
  FRollState = TRollState{rsActive};
  FRollShadow->SetCursor(crRoll);
  FRollOrigin = Point(X, Y);
  FRollShadow->SetParentWindow(GetHandle());
  FRollShadow->ShowAt(ClientToScreen(FRollOrigin));
  FRollShadow->Show();
  FRollTimer->SetInterval(1);
  FRollTimer->SetEnabled(true);
  // With the capture, moves and the release arrive here even when the pointer is outside the
  // window.
  SetCapture(GetHandle());
}

void TJyScrollControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  if (!FRollState.Contains(rsActive)) return;
  // Both directions are cleared first, so at most one is set afterwards.
  FRollState.Exclude(rsUp);
  FRollState.Exclude(rsDown);
  const Integer dy = Y - FRollOrigin.Y;
  // Five pixels either way are a rest zone. With the origin at 100, 94 rolls up, 95 to 105 stands
  // still and 106 rolls down.
  if (dy < -5) {
    Screen()->SetCursor(crRollUp);
    FRollState.Include(rsUp);
  } else if (dy < 6) {
    Screen()->SetCursor(crRoll);
  } else {
    Screen()->SetCursor(crRollDown);
    FRollState.Include(rsDown);
  }
  FRollShadow->SetCursor(Screen()->GetCursor());
}

void TJyScrollControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  // The release of any button ends roll mode, and the reset also runs when it was not active.
  FRollTimer->SetEnabled(false);
  FRollState = TRollState{};
  FRollShadow->Hide();
  Screen()->SetCursor(crDefault);
  if (GetCapture() == GetHandle()) ReleaseCapture();
}

void TJyScrollControl::RollTimerTick(TObject*) {
  const Integer dy = ScreenToClient(Mouse()->GetCursorPos()).Y - FRollOrigin.Y;
  // The farther the pointer is from the origin, the faster the ticks: 30 pixels give 70 ms, and 99
  // or more give 1 ms.
  FRollTimer->SetInterval(static_cast<Cardinal>(std::max(1, 100 - std::abs(dy))));
  // The direction comes from the last MouseMove. LineUp goes through WM_VSCROLL, so scroll kind
  // and event are handled as for a click.
  if (FRollState.Contains(rsUp)) FVertScrollBar->LineUp();
  if (FRollState.Contains(rsDown)) FVertScrollBar->LineDown();
}

// ---- The framed control -------------------------------------------------------------------------


TJyControl::TJyControl(TComponent* AOwner) : TJyCustomScrollControl(AOwner) {
  // Both timers wait for a press: without a repeat action their ticks would change nothing.
  FDelayTimer = new TTimer(this);
  FDelayTimer->SetEnabled(false);
  // A held part waits 300 ms once, then steps each 50 ms, so a short click makes a single step.
  FDelayTimer->SetInterval(300);
  FDelayTimer->SetOnTimer(MakeEvent<&TJyControl::DelayTimerTick>(this));
  FRepeatTimer = new TTimer(this);
  FRepeatTimer->SetEnabled(false);
  FRepeatTimer->SetInterval(50);
  FRepeatTimer->SetOnTimer(MakeEvent<&TJyControl::RepeatTimerTick>(this));
  FHorzScrollBar = std::make_unique<TJyVertScrollBar>(this, GetCanvas());
  FHorzScrollBar->SetKind(0);
  FVertScrollBar = std::make_unique<TJyVertScrollBar>(this, GetCanvas());
  FVertScrollBar->SetKind(1);
}

TJyControl::~TJyControl() = default;

Integer TJyControl::ContentHeight() { return GetClientHeight() - 4; }

// Takes off the frame's 2 pixels on each side and the bar if shown. A client width of 200 with a
// 17-pixel bar leaves 179: content from 2 to 181, bar from 181 to 198.
Integer TJyControl::ContentWidth() {
  Integer width = GetClientWidth() - 4;
  if (FVertScrollBar->GetVisible()) width -= GetSystemMetrics(SM_CXVSCROLL);
  return width;
}

TRect TJyControl::ContentRect() { return Rect(2, 2, 2 + ContentWidth(), 2 + ContentHeight()); }

// Meaningful only while the bar is visible, as otherwise the content reaches to the frame. The
// bar's parts come from its own SetBounds values, which must match this rectangle for hovering and
// pressing to agree.
TRect TJyControl::ScrollBarRect() {
  const Integer right = 2 + ContentWidth();
  return Rect(right, 2, right + GetSystemMetrics(SM_CXVSCROLL), ContentHeight() + 2);
}

void TJyControl::DrawFrame() {
  TCanvas* canvas = GetCanvas();
  TRect r = GetClientRect();
  canvas->GetBrush()->SetColor(clBlack);
  canvas->FrameRect(r);
  InflateRect(&r, -1, -1);
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FrameRect(r);
}

void TJyControl::Paint() {
  // Frame and bar come after the inherited painting so that it cannot cover them.
  inherited::Paint();
  DrawFrame();
  if (FVertScrollBar->GetVisible()) FVertScrollBar->Paint();
}

void TJyControl::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  if (!FVertScrollBar->GetVisible()) return;
  TJyVertScrollBar* bar = FVertScrollBar.get();
  const TPoint p{X, Y};
  const TRect up = bar->UpArrowRect(), down = bar->DownArrowRect(), pageUp = bar->PageUpRect(),
              pageDown = bar->PageDownRect(), thumb = bar->ThumbRect();
  bool repeat = true;
  if (PtInRect(&down, p)) {
    bar->FDownState |= kPartPressed;
    // Stepped through SetPosition because LineDown would only send WM_VSCROLL, which this class
    // does not turn into a position.
    bar->SetPosition(bar->GetPosition() + 1);
    InvalidateRect(GetHandle(), &down, FALSE);
    FRepeatAction = raLineDown;
  } else if (PtInRect(&up, p)) {
    bar->FUpState |= kPartPressed;
    bar->SetPosition(bar->GetPosition() - 1);
    InvalidateRect(GetHandle(), &up, FALSE);
    FRepeatAction = raLineUp;
  } else if (bar->GetMax() > 0 && PtInRect(&thumb, p)) {
    bar->FThumbState |= kPartPressed;
    // A drag is followed by MouseMove through the pressed bit, so there is nothing to repeat.
    repeat = false;
  } else if (PtInRect(&pageDown, p)) {
    bar->PageDown();
    FRepeatAction = raPageDown;
  } else if (PtInRect(&pageUp, p)) {
    bar->PageUp();
    FRepeatAction = raPageUp;
  } else {
    repeat = false;
  }
  if (repeat) FDelayTimer->SetEnabled(true);
}

void TJyControl::DelayTimerTick(TObject*) {
  // Switched off at its first tick, so the delay happens once for each press.
  FDelayTimer->SetEnabled(false);
  FRepeatTimer->SetEnabled(true);
}

// Repeats wherever the pointer has gone since the press. At either end SetPosition clamps, so
// further ticks leave the position unchanged.
void TJyControl::RepeatTimerTick(TObject*) {
  TJyVertScrollBar* bar = FVertScrollBar.get();
  switch (FRepeatAction) {
    case raLineUp:
      bar->SetPosition(bar->GetPosition() - 1);
      break;
    case raLineDown:
      bar->SetPosition(bar->GetPosition() + 1);
      break;
    case raPageUp:
      bar->PageUp();
      break;
    case raPageDown:
      bar->PageDown();
      break;
  }
}

void TJyControl::ClearHotParts() {
  TJyVertScrollBar* bar = FVertScrollBar.get();
  // A point outside every part clears the hot bits and repaints what was hot.
  const TShiftState none;
  // The pressed bit is lifted for the call, or the bar would take -1000 as a drag and jump to
  // position 0. It is put back so that the drag goes on when the pointer returns.
  const bool dragging = (bar->FThumbState & kPartPressed) != 0;
  bar->FThumbState &= ~kPartPressed;
  bar->MouseMove(none, -1000, -1000);
  if (dragging) bar->FThumbState |= kPartPressed;
}

void TJyControl::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  const TRect bar = ScrollBarRect();
  const TPoint p{X, Y};
  // A held thumb keeps following the pointer after it has left the bar.
  if (FVertScrollBar->GetVisible() && (PtInRect(&bar, p) || (FVertScrollBar->FThumbState & kPartPressed)))
    FVertScrollBar->MouseMove(Shift, X, Y);
  else
    ClearHotParts();
}

void TJyControl::MouseLeave() {
  inherited::MouseLeave();
  ClearHotParts();
}

void TJyControl::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  TJyVertScrollBar* bar = FVertScrollBar.get();
  // All parts are released wherever the button comes up, since the pointer may have left the part
  // it pressed.
  bar->FUpState &= ~kPartPressed;
  bar->FDownState &= ~kPartPressed;
  bar->FThumbState &= ~kPartPressed;
  FRepeatAction = raNone;
  FDelayTimer->SetEnabled(false);
  FRepeatTimer->SetEnabled(false);
  if (HandleAllocated()) Invalidate();
}
