// The messages of a skinned form: its non-client area answered and drawn from the skin, caption
// buttons pressed and released, the window region kept rectangular.

#include "controls/ScrollBars.h"
#include "gdi/Gdi.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/ProgramEnd.h"
#include "user/User.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr UINT kNcDrawCaption = 0x00AE;
constexpr UINT kNcDrawFrame = 0x00AF;

WPARAM CommandOf(Integer Button) {
  switch (Button) {
    case fbMinimize: return SC_MINIMIZE;
    case fbMaximize: return SC_MAXIMIZE;
    case fbRestore: return SC_RESTORE;
    case fbClose: return SC_CLOSE;
    default: return 0;
  }
}

}  // namespace

TqzSkinFormController::TqzSkinFormController()
    : FNonClientInfo(std::make_unique<TqzSkinFormNonClientAreaInfo>(this)),
      FFormPainter(std::make_unique<TqzSkinFormPainter>(FNonClientInfo.get())) {}

TqzSkinFormController::~TqzSkinFormController() {
  // Unbound here, while the frame's objects still exist for the last redraw.
  Bind(nullptr);
}

TPoint TqzSkinFormController::WindowPoint(LPARAM LParam) const {
  RECT window{};
  GetWindowRect(Handle(), &window);
  const TPoint screen = MessagePoint(LParam);
  return TPoint{screen.X - window.Left, screen.Y - window.Top};
}

void TqzSkinFormController::Recalculate() {
  if (Handle()) FNonClientInfo->Calculate();
}

void TqzSkinFormController::MakeLabelsTransparent() {
  auto* form = dynamic_cast<TCustomForm*>(Control());
  if (!form || !IsMessageForm(Handle())) return;
  for (Integer i = 0; i < form->GetControlCount(); ++i)
    if (auto* label = dynamic_cast<TCustomLabel*>(form->GetControls(i))) label->SetTransparent(true);
}

void TqzSkinFormController::PaintFrame() {
  if (Handle() && IsSkinned()) FFormPainter->PaintFrame(Handle(), nullptr);
}

void TqzSkinFormController::Refresh() {
  if (Handle()) {
    char text[512] = {};
    GetWindowText(Handle(), text, sizeof text);
    FNonClientInfo->SetCaption(text);
  }
  inherited::Refresh();
  CheckWindowRegion();
}

// A rectangular region, so that nothing of the platform's frame shape shows; none while
// maximized or unskinned.
void TqzSkinFormController::CheckWindowRegion(bool Redraw) {
  HWND window = Handle();
  if (!window || !IsWindow(window)) return;
  auto* form = dynamic_cast<TCustomForm*>(Control());
  const bool skinned = IsSkinned();
  const bool wanted = skinned && (!form || form->GetBorderStyle() != bsNone) && !IsZoomed(window);
  if (wanted) {
    RECT r{};
    GetWindowRect(window, &r);
    HRGN current = CreateRectRgn(0, 0, 0, 0);
    RECT box{};
    const bool same = GetWindowRgn(window, current) != ERROR && GetRgnBox(current, &box) != ERROR &&
                      box.Left == 0 && box.Top == 0 && box.Right == r.Width() && box.Bottom == r.Height();
    DeleteObject(current);
    if (!same) SetWindowRgn(window, CreateRectRgn(0, 0, r.Width(), r.Height()), Redraw);
  } else if (FWindowRegion && skinned) {
    // Just maximized: the region goes without a redraw in between, and the whole window is drawn
    // once the maximizing is over.
    SetWindowRgn(window, nullptr, FALSE);
    PostMessage(window, WM_POSTREDRAW, 0, 0);
  } else if (FWindowRegion) {
    SetWindowRgn(window, nullptr, Redraw);
  }
  FWindowRegion = wanted;
}

void TqzSkinFormController::WindowProc(TMessage& Message) {
  if (!IsSkinned()) {
    CallSavedProc(Message);
    return;
  }
  // A size or state the window reached without telling (or before it was attached) gets its
  // region here, and a frame left stale by a press on it is drawn before anything else happens.
  CheckWindowRegion();
  if (FFrameRedrawPending && Handle() && !Destroyed()) {
    FFrameRedrawPending = false;
    Recalculate();
    PaintFrame();
  }
  if (!HandleMessage(Message)) CallSavedProc(Message);
}

void TqzSkinFormController::WMNCCalcSize(TMessage& Message) {
  TRect* client = Message.WParam ? reinterpret_cast<TRect*>(&reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0])
                                 : reinterpret_cast<TRect*>(Message.LParam);
  const TRect proposed = *client;
  CallSavedProc(Message);
  Recalculate();
  if (FNonClientInfo->HasBorder() && !FNonClientInfo->SystemFrame()) *client = FNonClientInfo->ClientFor(proposed);
  Message.Result = 0;
}

void TqzSkinFormController::HandleNcMouseMove(TMessage& Message) {
  TqzSkinFormNonClientAreaInfo* info = FNonClientInfo.get();
  if (info->PressedButton() != kqzNoButton && GetKeyState(VK_LBUTTON) >= 0) info->SetPressedButton(kqzNoButton);
  const TPoint p = WindowPoint(Message.LParam);
  info->SetHotButton(info->ButtonAt(p));
  Integer bar = 0;
  const TkvScrollBarPart part = info->ScrollPartAt(p, bar);
  const bool scrollChanged = info->SetHotScrollPart(bar, part);
  const bool changed = info->CalculateButtonStates() || scrollChanged;
  UpdateHoverTracking();
  // Over nothing of the skin's, the form still hears of the move, though not where it is.
  if (!changed) {
    Message.WParam = HTNOWHERE;
    CallSavedProc(Message);
  }
  PaintFrame();
  Message.Result = 0;
}

// The hot button or scroll bar part is watched, so that it cools down when the mouse leaves it
// by any way.
void TqzSkinFormController::UpdateHoverTracking() {
  TqzSkinFormNonClientAreaInfo* info = FNonClientInfo.get();
  StopMouseLeaveWatch(this);
  Integer bar = 0;
  const TkvScrollBarPart hotPart = info->HotScrollPart(bar);
  const TRect* watched = info->HotButton() != kqzNoButton ? &info->ButtonRect(info->HotButton())
                         : hotPart != sbpNone          ? &info->ScrollPartRect(bar, hotPart)
                                                       : nullptr;
  if (watched) {
    RECT window{};
    GetWindowRect(Handle(), &window);
    StartMouseLeaveWatch(nullptr, RectShifted(*watched, window.Left, window.Top), this);
  }
}

void TqzSkinFormController::MouseLeave() {
  TqzSkinFormNonClientAreaInfo* info = FNonClientInfo.get();
  if (info->PressedButton() != kqzNoButton) return;  // the release decides
  info->SetHotButton(kqzNoButton);
  const bool scrollChanged = info->SetHotScrollPart(0, sbpNone);
  if (info->CalculateButtonStates() || scrollChanged) PaintFrame();
}

// Where the window stood, the pointer rests over no button of its: the watch, which asks every
// 10 ms while the pointer is where no window of the program is, would keep asking until the pointer
// passed over the window again (the window's own minimize button is under it as it goes).
void TqzSkinFormController::LeaveScreen() {
  StopMouseLeaveWatch(this);
  FNonClientInfo->SetPressedButton(kqzNoButton);
  MouseLeave();
}

void TqzSkinFormController::WMNCLButtonDown(TMessage& Message) {
  TqzSkinFormNonClientAreaInfo* info = FNonClientInfo.get();
  const TPoint p = WindowPoint(Message.LParam);
  const Integer button = info->ButtonAt(p);
  info->SetPressedButton(button);
  info->SetHotButton(button);
  info->CalculateButtonStates();
  HWND window = Handle();
  // A button that commands the window acts when it is let go over itself (WM_NCLBUTTONUP).
  const bool commandButton = CommandOf(button) != 0;
  // The icon or help shows pressed while the default handling runs.
  if (button != kqzNoButton && !commandButton) PaintFrame();
  if (!commandButton && (Message.WParam == HTHSCROLL || Message.WParam == HTVSCROLL)) {
    // A press on a skinned scroll bar is tracked here: the default handling would track the
    // platform's bar, which lies elsewhere.
    Integer bar = 0;
    const TkvScrollBarPart part = info->ScrollPartAt(p, bar);
    if (part != sbpNone && info->ScrollBarEnabled(bar)) TrackScrollBar(bar, part, p);
  } else if (!commandButton) {
    // The icon, help and everything outside the buttons: moving, sizing, the system menu. Whatever
    // that starts, the frame is drawn afresh at the next message.
    FFrameRedrawPending = true;
    CallSavedProc(Message);
  }
  if (!IsWindow(window) || Destroyed()) return;
  // The default handling may have followed the button until it was let go.
  if (!commandButton && GetKeyState(VK_LBUTTON) >= 0) {
    info->SetPressedButton(kqzNoButton);
    info->CalculateButtonStates();
  }
  UpdateHoverTracking();
  PaintFrame();
  Message.Result = 0;
}

void TqzSkinFormController::WMNCLButtonUp(TMessage& Message) {
  TqzSkinFormNonClientAreaInfo* info = FNonClientInfo.get();
  const Integer pressed = info->PressedButton();
  const Integer over = info->ButtonAt(WindowPoint(Message.LParam));
  info->SetPressedButton(kqzNoButton);
  info->SetHotButton(over);
  if (info->CalculateButtonStates()) PaintFrame();
  UpdateHoverTracking();
  // Only the buttons that command the window act here; the icon and help are the default
  // handling's.
  if (pressed != kqzNoButton && over == pressed && CommandOf(pressed) != 0) {
    Message.Result = 0;
    if (pressed == fbClose) NoteCloseRequest(Handle(), "the caption's close button");
    SendMessage(Handle(), WM_SYSCOMMAND, CommandOf(pressed), Message.LParam);
  } else {
    CallSavedProc(Message);
  }
}

void TqzSkinFormController::PaintBackground(HDC DC) {
  RECT client{};
  GetClientRect(Handle(), &client);
  FFormPainter->PaintBackground(DC, client);
}

void TqzSkinFormController::SuspendRedraw() {
  if (FRedrawSuspension++ == 0 && IsWindow(Handle())) SendMessage(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TqzSkinFormController::ResumeRedraw() {
  if (--FRedrawSuspension == 0 && IsWindow(Handle())) SendMessage(Handle(), WM_SETREDRAW, TRUE, 0);
}

void TqzSkinFormController::WMNCHitTest(TMessage& Message) {
  const TPoint p = WindowPoint(Message.LParam);
  LRESULT hit = FNonClientInfo->HitTest(p);
  if (hit == HTNOWHERE) {
    WINDOWINFO info;
    GetWindowInfo(Handle(), &info);
    const TRect client = Rect(info.rcClient.Left - info.rcWindow.Left, info.rcClient.Top - info.rcWindow.Top,
                              info.rcClient.Right - info.rcWindow.Left, info.rcClient.Bottom - info.rcWindow.Top);
    const bool inClient = p.X >= client.Left && p.X < client.Right && p.Y >= client.Top && p.Y < client.Bottom;
    // The client area is the form's: what it draws there (a size grip, a caption of its own)
    // it answers for itself.
    if (inClient) {
      CallSavedProc(Message);
      return;
    }
    hit = FNonClientInfo->HasBorder() ? HTBORDER : HTNOWHERE;
  }
  Message.Result = hit;
}

void TqzSkinFormController::WMNCPaint(TMessage& Message) {
  Recalculate();
  PaintFrame();
  Message.Result = 0;
}

void TqzSkinFormController::WMNCActivate(TMessage& Message) {
  FNonClientInfo->SetActive(Message.WParam != 0);
  FNonClientInfo->CalculateButtonStates();
  Message.Result = 1;
  PaintFrame();
}

void TqzSkinFormController::WMSysCommand(TMessage& Message) {
  HWND window = Handle();
  CallSavedProc(Message);
  if (IsWindow(window) && !Destroyed()) {
    Recalculate();
    CheckWindowRegion();
    PaintFrame();
  }
}

void TqzSkinFormController::WMScroll(TMessage& Message) {
  HWND window = Handle();
  // The form scrolls unseen, then shows once, frame and children included: the platform would
  // otherwise draw its own bar over the skin's as the position changes.
  SuspendRedraw();
  CallSavedProc(Message);
  ResumeRedraw();
  if (IsWindow(window) && !Destroyed())
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TqzSkinFormController::WMSize(TMessage& Message) {
  HWND window = Handle();
  CallSavedProc(Message);
  // What the new size uncovered was invalidated within the old region: paint it again with the
  // new one.
  if (IsWindow(window)) CheckWindowRegion(true);
  if (Message.WParam == SIZE_MINIMIZED && IsWindow(window) && !Destroyed()) LeaveScreen();
}

void TqzSkinFormController::WMSizing(TMessage& Message) { CallSavedProc(Message); }

void TqzSkinFormController::WMEraseBkgnd(TMessage& Message) {
  PaintBackground(reinterpret_cast<HDC>(Message.WParam));
  Message.Result = 1;
}

void TqzSkinFormController::WMSetText(TMessage& Message) {
  CallSavedProc(Message);
  FNonClientInfo->SetCaption(Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "");
  Recalculate();
  PaintFrame();
}

void TqzSkinFormController::WMDestroy(TMessage& Message) {
  SetPainter(nullptr);
  CallSavedProc(Message);
  Unsubclass();
}

bool TqzSkinFormController::HandleMessage(TMessage& Message) {
  HWND window = Handle();
  const UINT msg = Message.Msg;
  if (msg == WM_NCCALCSIZE) {
    WMNCCalcSize(Message);
  } else if (msg == WM_NCHITTEST) {
    WMNCHitTest(Message);
  } else if (msg == WM_NCPAINT || msg == WM_SYNCPAINT || msg == kNcDrawCaption || msg == kNcDrawFrame) {
    WMNCPaint(Message);
  } else if (msg == WM_NCACTIVATE) {
    WMNCActivate(Message);
  } else if (msg == WM_NCMOUSEMOVE) {
    HandleNcMouseMove(Message);
  } else if (msg == WM_NCLBUTTONDOWN || msg == WM_NCLBUTTONDBLCLK) {
    WMNCLButtonDown(Message);
  } else if (msg == WM_NCLBUTTONUP) {
    WMNCLButtonUp(Message);
  } else if (msg == WM_SYSCOMMAND || msg == WM_ACTIVATE) {
    WMSysCommand(Message);
  } else if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && Message.LParam == 0) {
    // The window's own bars only; a scroll bar control tells its parent through these too.
    WMScroll(Message);
  } else if (msg == WM_SIZE) {
    WMSize(Message);
  } else if (msg == WM_SIZING) {
    WMSizing(Message);
  } else if (msg == WM_ERASEBKGND) {
    WMEraseBkgnd(Message);
  } else if (msg == WM_SETTEXT) {
    WMSetText(Message);
  } else if (msg == WM_DESTROY) {
    WMDestroy(Message);
  } else if (msg == NonClientChangedMessage) {
    ChooseFormPainter();
    Refresh();
  } else if (msg == WM_POSTREDRAW) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  } else if (msg == WM_POSTCHECKRGN) {
    CheckWindowRegion();
  } else {
    return false;
  }
  return true;
}
