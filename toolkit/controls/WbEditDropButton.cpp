// The framed edit's drop-down button: a button beside the text, in the non-client area, that
// drops down on a press or on Alt+Down. The edits of the set keep it hidden; a descendant that
// drops something down shows it.

#include "gdi/Edges.h"
#include "gdi/Regions.h"
#include "gdi/SysMetrics.h"
#include "toolkit/controls/WbCommon.h"
#include "toolkit/controls/WbEdit.h"
#include "user/Cursors.h"
#include "user/Focus.h"
#include "user/Input.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "user/WindowPos.h"
#include "user/WindowStyles.h"
#include "vcl/Graphics.h"
#include "vcl/Themes.h"

namespace {

// The combo-box theme class's drop-down button and its states.
constexpr int kThemedDropButton = 1;
constexpr int kThemedNormal = 1, kThemedHot = 2, kThemedPressed = 3, kThemedDisabled = 4;

}  // namespace

Integer TWbCustomEdit::DropButtonWidth() {
  // With a 17-pixel scroll bar the button is 16 wide under themes and 17 without. WMNCCalcSize and
  // DropButtonRect both use this width, so the room reserved matches the button drawn.
  return GetSystemMetrics(SM_CXVSCROLL) - (ThemeServices()->ThemesEnabled() ? 1 : 0);
}

// Takes the border off the window's size and puts the button at its trailing edge. A 120 by 21
// themed edit with a single border and a 16-pixel button gives (103, 1, 119, 20), or (1, 1, 17,
// 20) when reading right to left.
TRect TWbCustomEdit::DropButtonRect() {
  const Integer inset = GetBorderStyle() == bsSingle ? (ThemeServices()->ThemesEnabled() ? 1 : 2) : 0;
  const Integer width = DropButtonWidth();
  const TRect window(inset, inset, GetWidth() - inset, GetHeight() - inset);
  return UsesRightToLeftReading(this) ? TRect(window.Left, window.Top, window.Left + width, window.Bottom)
                                      : TRect(window.Right - width, window.Top, window.Right, window.Bottom);
}

void TWbCustomEdit::SetDropButtonVisible(bool Value) {
  if (Value == FButtonVisible) return;
  // The field must change before SetWindowPos, whose SWP_FRAMECHANGED brings on WMNCCalcSize, and
  // that reads it.
  FButtonVisible = Value;
  // The client area gives the button its room, or takes it back.
  if (HandleAllocated())
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWbCustomEdit::SetDropButtonState(TWbDropButtonState Value) {
  if (Value == FDropButtonState) return;
  FDropButtonState = Value;
  if (FButtonVisible) RepaintFrame();
}

void TWbCustomEdit::SetFlatButtonColor(TColor Value) {
  if (Value == FFlatButtonColor) return;
  FFlatButtonColor = Value;
  if (FButtonVisible) RepaintFrame();
}

// Runs the whole drop-down within one call: FDroppedDown stays true and the button down until both
// DoDropDown and DoCloseUp return. If DoDropDown throws, DoCloseUp is skipped, but the state is
// still reset.
void TWbCustomEdit::DropDown() {
  FDroppedDown = true;
  // The capture isn't given up here; ReleaseDropButton does that when the mouse button goes up or
  // the focus leaves.
  SetCapture(GetHandle());
  SetDropButtonState(dbsDown);
  try {
    DoDropDown();
    DoCloseUp();
  } catch (...) {
    SetDropButtonState(dbsUp);
    FDroppedDown = false;
    throw;
  }
  SetDropButtonState(dbsUp);
  FDroppedDown = false;
}

void TWbCustomEdit::ReleaseDropButton() {
  SetDropButtonState(dbsUp);
  // Releases the capture only if this window holds it, so that another window's capture isn't
  // broken.
  if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
}

void TWbCustomEdit::KeyDown(Word& Key, TShiftState Shift) {
  if (FButtonVisible && Key == VK_DOWN && Shift.Contains(ssAlt)) {
    DropDown();
    // Clearing the key marks it as handled.
    Key = 0;
    return;
  }
  inherited::KeyDown(Key, Shift);
}

// ---- Messages ----------------------------------------------------------------------------------------

void TWbCustomEdit::WMNCCalcSize(TMessage& Message) {
  InheritedMessage(Message);
  if (!FButtonVisible) return;
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
  // The first rectangle is at the same address whether LParam points to the full parameters or to
  // a lone rectangle, so this works for both forms of the message. After the inherited call it
  // holds the client area.
  TRect& client = params->rgrc[0];
  if (UsesRightToLeftReading(this))
    client.Left += DropButtonWidth();
  else
    client.Right -= DropButtonWidth();
}

// The room the client area gave up, outside the text and the frame, is the button; the window
// takes the mouse there as over its text.
void TWbCustomEdit::WMNCHitTest(TMessage& Message) {
  InheritedMessage(Message);
  // The flag is worked out anew on each hit test. Windows sends that before the mouse and cursor
  // messages, whose handlers below rely on it.
  FMouseOverButton = false;
  if (!FButtonVisible || Message.Result == HTCLIENT) return;
  TRect window;
  GetWindowRect(GetHandle(), &window);
  // Turns screen into window coordinates: a point at 510 over a window starting at 400 is at 110.
  // The macros keep the sign, which matters on monitors left of or above the main one.
  const TPoint at(GET_X_LPARAM(Message.LParam) - window.Left, GET_Y_LPARAM(Message.LParam) - window.Top);
  const TRect button = DropButtonRect();
  FMouseOverButton = PtInRect(&button, at);
  // Reporting the client area makes a press arrive as WM_LBUTTONDOWN, not as its non-client
  // counterpart.
  if (FMouseOverButton) Message.Result = HTCLIENT;
}

void TWbCustomEdit::WMLButtonDown(TMessage& Message) {
  if (!FMouseOverButton) {
    InheritedMessage(Message);
    return;
  }
  // The focus moves before the drop-down starts, because DropDown doesn't return until it has
  // closed up.
  if (CanFocus()) SetFocus();
  DropDown();
}

void TWbCustomEdit::WMLButtonDblClk(TMessage& Message) {
  // The second press of a quick pair arrives as a double click; treating it as a press lets it
  // drop down too.
  if (FMouseOverButton)
    WMLButtonDown(Message);
  else
    InheritedMessage(Message);
}

void TWbCustomEdit::WMRButtonDown(TMessage& Message) {
  if (!FMouseOverButton) InheritedMessage(Message);
}

void TWbCustomEdit::WMLButtonUp(TMessage& Message) {
  InheritedMessage(Message);
  if (FButtonVisible) ReleaseDropButton();
}

void TWbCustomEdit::WMKillFocus(TMessage& Message) {
  InheritedMessage(Message);
  // If what drops down takes the focus, the button goes up here, while FDroppedDown stays true
  // until DropDown returns.
  if (FButtonVisible) ReleaseDropButton();
}

void TWbCustomEdit::WMSetCursor(TMessage& Message) {
  if (!FMouseOverButton) {
    InheritedMessage(Message);
    return;
  }
  ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
  // A nonzero result tells Windows that the cursor has been set, so it leaves the arrow in place.
  Message.Result = 1;
}

// ---- Painting ----------------------------------------------------------------------------------------

void TWbCustomEdit::PaintDropButtonArea(HDC DC) {
  const TRect button = DropButtonRect();
  PaintDropButton(button);
  // The strip between the border and the text takes the edit's colour.
  const Integer inset = button.Top;
  TRect rest(inset, inset, GetWidth() - inset, GetHeight() - inset);
  // Saving the context lets the clipping below be undone, so the frame that WMNCPaint draws next
  // isn't cut by it.
  const int saved = SaveDC(DC);
  ExcludeClipRect(DC, button.Left, button.Top, button.Right, button.Bottom);
  const TRect client = GetClientRect();
  const TPoint origin = ClientToScreen(TPoint(0, 0));
  TRect window;
  GetWindowRect(GetHandle(), &window);
  // The client rectangle starts at zero, but this context counts from the window's corner. A
  // client origin at 403 in a window at 400 gives a shift of 3; excluding the shifted area keeps
  // the fill off the text.
  const Integer dx = origin.X - window.Left, dy = origin.Y - window.Top;
  ExcludeClipRect(DC, client.Left + dx, client.Top + dy, client.Right + dx, client.Bottom + dy);
  FWindowCanvas->GetBrush()->SetColor(GetColor());
  FWindowCanvas->GetBrush()->SetStyle(bsSolid);
  FWindowCanvas->FillRect(rest);
  RestoreDC(DC, saved);
}

void TWbCustomEdit::PaintDropButton(const TRect& Rect) {
  TCanvas* canvas = FWindowCanvas.get();
  const bool enabled = GetEnabled();
  const bool down = FDropButtonState == dbsDown;
  // The button turns hot on focus or mouse alone, whether or not FFrameHotTrack is set.
  const bool hot = FHasFocus || FMouseOver;
  if (ThemeServices()->ThemesEnabled()) {
    // A flat button at rest blends into the edit: just the arrow on the edit's own colour.
    if (FFlatButtons && !hot) {
      canvas->GetBrush()->SetColor(GetColor());
      canvas->FillRect(Rect);
      PaintDropDownArrow(canvas, Rect, true, enabled, false);
      return;
    }
    // The order sets the priority: disabled hides pressed, and pressed hides hot.
    const int state = !enabled ? kThemedDisabled : down ? kThemedPressed : hot ? kThemedHot : kThemedNormal;
    DrawThemedPart(canvas->GetHandle(), u"combobox", kThemedDropButton, state, Rect);
    return;
  }
  if (!FFlatButtons) {
    RECT r = Rect;
    DrawFrameControl(canvas->GetHandle(), &r, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (down ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
    return;
  }
  TRect face = Rect;
  if (!hot) {
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(face);
  } else if (FFlatButtonColor == clBtnFace) {
    // The default colour gets a standard edge, raised or sunken when down; another colour gets a
    // border tinted to match.
    canvas->GetBrush()->SetColor(clBtnFace);
    canvas->FillRect(face);
    RECT r = face;
    DrawEdge(canvas->GetHandle(), &r, down ? BDR_SUNKENINNER : BDR_RAISEDINNER, BF_RECT);
  } else {
    face = PaintColorBorder(canvas, face, FFlatButtonColor, down ? fsStatus : fsPopup);
    canvas->GetBrush()->SetColor(FFlatButtonColor);
    canvas->FillRect(face);
  }
  // The arrow comes last because the fills above would cover it.
  PaintDropDownArrow(canvas, face, false, enabled, down);
}
