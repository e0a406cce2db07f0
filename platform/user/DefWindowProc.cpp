// The default window procedure: what a window does with a message its own procedure passes on.

#include <algorithm>
#include <cstring>

#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "user/Cursors.h"
#include "user/Focus.h"
#include "user/Help.h"
#include "user/ImeComposition.h"
#include "user/Input.h"
#include "user/NonClient.h"
#include "user/Painting.h"
#include "user/ProgramEnd.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"

namespace {

// The class background is either a brush handle or a small number standing for a colour: 6 picks
// system colour 5. Null stays null and means that nothing is erased.
HBRUSH ClassBrush(const Window* w) {
  HBRUSH brush = w->windowClass ? w->windowClass->background : nullptr;
  uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // (HBRUSH)(COLOR_xxx + 1) names a system colour.
  if (value > 0 && value <= SYS_COLOR_COUNT) return GetSysColorBrush(static_cast<int>(value - 1));
  return brush;
}

// Answers 1 when the background was filled and 0 when the class has no brush, which tells the
// sender that erasing is still to be done.
LRESULT EraseBackground(Window* w, HDC dc) {
  HBRUSH brush = ClassBrush(w);
  if (!brush) return 0;
  RECT box;
  // Filling just the clip box is enough; the whole client area is the fallback when the box cannot
  // be had.
  if (GetClipBox(dc, &box) == ERROR) GetClientRect(w->handle, &box);
  FillRect(dc, &box, brush);
  return 1;
}

// Draws the window into any device context, in the parts the flags ask for: frame, background,
// client content, then children. Each part runs between SaveDC and RestoreDC, so its clipping and
// origin do not reach the next one.
void Print(Window* w, HDC dc, LPARAM flags) {
  if ((flags & PRF_CHECKVISIBLE) && !IsReallyVisible(w)) return;
  HWND handle = w->handle;
  // The client area the window answered to WM_NCCALCSIZE, in window coordinates: a window that
  // draws its own frame has one the styles alone do not give.
  const RECT client{w->clientRect.Left - w->windowRect.Left, w->clientRect.Top - w->windowRect.Top,
                    w->clientRect.Right - w->windowRect.Left, w->clientRect.Bottom - w->windowRect.Top};
  POINT clientOffset{0, 0};
  if (flags & PRF_NONCLIENT) {
    int saved = SaveDC(dc);
    // Keeps the frame drawing out of the client area.
    ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    DrawNonClient(w, dc, 0);
    RestoreDC(dc, saved);
    // With the frame printed, the client area starts inside it: a window at 100 with its client at
    // 104 moves the origin by 4. Without the frame, the client area starts at the context's own
    // origin.
    clientOffset = {client.Left, client.Top};
  }
  if (flags & (PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN)) {
    int saved = SaveDC(dc);
    // The origin moves first, because the clip rectangle after it is given in client coordinates.
    OffsetViewportOrgEx(dc, clientOffset.X, clientOffset.Y, nullptr);
    IntersectClipRect(dc, 0, 0, client.Right - client.Left, client.Bottom - client.Top);
    if (flags & PRF_ERASEBKGND) SendMessage(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (flags & PRF_CLIENT) SendMessage(handle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), flags);
    if (flags & PRF_CHILDREN) {
      // Bottom first, so that children higher in z-order end up on top.
      std::vector<HWND> children;
      // Handles are collected before anything is sent: a child's procedure may destroy windows or
      // change their order while it prints, which would break a walk along the live list.
      for (Window* c = w->lastChild; c; c = c->prev) {
        if (c->Visible()) children.push_back(c->handle);
      }
      for (HWND h : children) {
        // Looked up again, since an earlier child's printing may have destroyed this one.
        Window* c = WindowFromHandle(h);
        if (!c) continue;
        int childSaved = SaveDC(dc);
        OffsetViewportOrgEx(dc, c->windowRect.Left, c->windowRect.Top, nullptr);
        IntersectClipRect(dc, 0, 0, c->windowRect.Width(), c->windowRect.Height());
        // A child prints its own frame whatever the caller asked for its parent, and with
        // PRF_CHILDREN still in the flags it goes on to its own children.
        SendMessage(h, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags | PRF_NONCLIENT);
        RestoreDC(dc, childSaved);
      }
    }
    RestoreDC(dc, saved);
  }
}

// The caption shows the text and the icon: redraw the frame when either changes.
void InvalidateCaption(Window* w) {
  // WS_CAPTION is made of two style bits, so both must be there; a plain border has just one of
  // them.
  if ((w->style & WS_CAPTION) == WS_CAPTION && IsReallyVisible(w)) {
    Region frame(RECT{0, 0, w->windowRect.Width(), w->windowRect.Height()});
    // Taking the client area out leaves the frame alone to be redrawn, without the client content
    // or the children.
    frame.Subtract(LayoutNonClient(w).client);
    InvalidateWindowArea(w, &frame, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
  }
}

void SetText(Window* w, const char* text) {
  w->text = text ? text : "";
  NativeWindowTextChanged(w);
  InvalidateCaption(w);
}

// Answers the icon it replaces.
HICON SetIcon(Window* w, WPARAM which, HICON icon) {
  // Every value other than ICON_BIG goes to the small icon. The slot is a reference, so the
  // assignment below changes the window itself.
  HICON& slot = which == ICON_BIG ? w->bigIcon : w->smallIcon;
  HICON old = slot;
  slot = icon;
  if (old != icon) InvalidateCaption(w);
  return old;
}

// ICON_SMALL2 is what a caption shows: the small icon, else the big one, else the class's small one.
HICON GetIcon(const Window* w, WPARAM which) {
  if (which == ICON_BIG) return w->bigIcon;
  if (which != ICON_SMALL2) return w->smallIcon;
  if (w->smallIcon) return w->smallIcon;
  if (w->bigIcon) return w->bigIcon;
  return w->windowClass ? w->windowClass->smallIcon : nullptr;
}

// A position of -1 tells the receiver that the menu was asked for by keyboard and has no mouse
// point.
LRESULT ContextMenuFromKeys(HWND handle) {
  return SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), static_cast<LPARAM>(-1));
}

}  // namespace

// Handles a message the window's own procedure left over. A handle without a window answers 0.
// Several messages climb from child to parent: each parent's procedure sees them first, and its
// own default passes them further until a top-level window ends the climb.
LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = WindowFromHandle(handle);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // Only a value above 0xFFFF is a pointer to text; smaller ones are numbers and must not be
      // read.
      if (create && create->lpszName && reinterpret_cast<uintptr_t>(create->lpszName) > 0xFFFF) w->text = create->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE:
      return DefNcCalcSize(w, static_cast<BOOL>(wParam), lParam);
    case WM_NCHITTEST:
      return DefNcHitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      DefNcPaint(w, reinterpret_cast<HRGN>(wParam));
      return 0;
    case WM_NCACTIVATE:
      return DefNcActivate(w, static_cast<BOOL>(wParam));
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The pair is needed even with nothing to draw: BeginPaint marks the area as painted, and
      // without it WM_PAINT would keep coming.
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_PRINT:
      Print(w, reinterpret_cast<HDC>(wParam), lParam);
      return 0;
    case WM_SETTEXT:
      SetText(w, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!buffer || size <= 0) return 0;
      // One byte is kept for the 0: "Window" into a size of 5 gives "Wind" and answers 4.
      int length = std::min<int>(static_cast<int>(w->text.size()), size - 1);
      std::memcpy(buffer, w->text.data(), static_cast<size_t>(length));
      buffer[length] = 0;
      return length;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_SETICON:
      return reinterpret_cast<LRESULT>(SetIcon(w, wParam, reinterpret_cast<HICON>(lParam)));
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(GetIcon(w, wParam));
    case WM_CLOSE:
      DestroyWindow(handle);
      return 0;
    case WM_SYSCOMMAND:
      return DefSysCommand(w, wParam, lParam);
    case WM_NCLBUTTONDOWN:
      return DefNcLButtonDown(w, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX) && w->IsTopLevel()) {
        // A maximized or minimized window goes back to its normal size; any other is maximized.
        SendMessage(handle, WM_SYSCOMMAND, (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      } else if (wParam == HTSYSMENU) {
        // Noted before sending, because SC_CLOSE may destroy the window.
        NoteCloseRequest(handle, "a double-click on the caption icon");
        SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, lParam);
      } else if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        // A quick second press on a scroll bar is one more press, not a double click.
        return DefNcLButtonDown(w, wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      return 0;
    case WM_RBUTTONUP: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // WM_RBUTTONUP carries client coordinates while WM_CONTEXTMENU wants screen ones.
      // WM_NCRBUTTONUP below already has screen coordinates and passes them on unchanged.
      ClientToScreen(handle, &p);
      SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), MAKELPARAM(static_cast<WORD>(p.X), static_cast<WORD>(p.Y)));
      return 0;
    }
    case WM_NCRBUTTONUP:
      SendMessage(handle, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(handle), lParam);
      return 0;
    case WM_CONTEXTMENU:
      if (w->IsChild()) return SendMessage(w->parent->handle, message, wParam, lParam);
      return 0;
    case WM_KEYDOWN:
      // F1 alone asks for help on the window that has the keyboard.
      if (wParam == VK_F1 && !(GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_CONTROL) & 0x8000)) {
        // Lives on the stack, which is enough because SendMessage returns only after the message
        // was handled; a posted message would point to a dead structure.
        HELPINFO info;
        info.iCtrlId = static_cast<int>(GetWindowLongPtr(handle, GWL_ID));
        info.hItemHandle = handle;
        GetCursorPos(&info.MousePos);
        SendMessage(handle, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
      }
      return 0;
    case WM_HELP:
      if (w->IsChild()) return SendMessage(w->parent->handle, message, wParam, lParam);
      return 0;
    case WM_KEYUP:
      if (wParam == VK_APPS) ContextMenuFromKeys(handle);
      return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
      DefaultImeComposition(handle, message, lParam);
      return 0;
    case WM_IME_CHAR:
      // An input-method character follows as the window's characters, queued, a lead byte first:
      // texts take one WM_CHAR per byte.
      if (BYTE lead = HIBYTE(LOWORD(wParam))) PostMessage(handle, WM_CHAR, lead, lParam);
      // For 0x82A0 the line above queues 0x82 and this one 0xA0; for 0x0041 only 0x41 is queued.
      PostMessage(handle, WM_CHAR, LOBYTE(LOWORD(wParam)), lParam);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (HIWORD(static_cast<uintptr_t>(lParam)) & KF_ALTDOWN)) {
        // The keyboard may be in a child, but Alt+F4 closes the top-level window around it.
        Window* top = TopLevelOf(w);
        if (top) {
          NoteCloseRequest(top->handle, "Alt+F4");
          SendMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
      } else if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        ContextMenuFromKeys(handle);
      }
      return 0;
    case WM_MOUSEACTIVATE:
      if (w->IsChild()) {
        // A nonzero answer from the parent wins, so it can refuse the activation; 0 means it has
        // no opinion.
        if (LRESULT answer = SendMessage(w->parent->handle, message, wParam, lParam)) return answer;
      }
      return MA_ACTIVATE;
    case WM_SETCURSOR:
      // A nonzero answer means an ancestor has dealt with the cursor, and setting the default
      // would undo that.
      if (w->IsChild() && SendMessage(w->parent->handle, message, wParam, lParam)) return TRUE;
      return DefSetCursor(handle, lParam);
    case WM_MOUSEWHEEL:
      if (w->IsChild()) return SendMessage(w->parent->handle, message, wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      // The low word tells how the window is activated, the high word whether it is minimized; a
      // minimized window does not take the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(handle);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // Size limits hold for windows with a sizing frame and for plain overlapped ones, but not
      // while minimized or when the size stays as it is.
      if (pos && !(pos->flags & SWP_NOSIZE) && !(w->style & WS_MINIMIZE) &&
          ((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD)))) {
        MINMAXINFO limits;
        QueryMinMaxInfo(w, &limits);
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires: a minimum of 120 with a maximum of 100 gives exactly 120.
        pos->cx = std::clamp(pos->cx, limits.ptMinTrackSize.X, std::max(limits.ptMinTrackSize.X, limits.ptMaxTrackSize.X));
        pos->cy = std::clamp(pos->cy, limits.ptMinTrackSize.Y, std::max(limits.ptMinTrackSize.Y, limits.ptMaxTrackSize.Y));
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED:
      // This call depends on the message getting here; a procedure that keeps WM_WINDOWPOSCHANGED
      // to itself goes without it.
      SendMoveAndSize(w, reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_SETREDRAW:
      // As on the platform: redraw off takes the visible bit away (without hiding anything),
      // redraw on gives it back; the caller repaints.
      if (wParam) {
        // The flag remembers that redraw-off took the bit, so turning redraw on does not show a
        // window hidden in another way.
        if (w->redrawOff) {
          w->redrawOff = false;
          w->style |= WS_VISIBLE;
          ChildLayoutChanged(w->parent);
        }
      } else if (w->Visible()) {
        // Areas waiting to be painted are dropped while the window still counts as visible; the
        // bit goes after that.
        RedrawWindow(handle, nullptr, nullptr, RDW_VALIDATE | RDW_ALLCHILDREN);
        w->redrawOff = true;
        w->style &= ~WS_VISIBLE;
        ChildLayoutChanged(w->parent);
      }
      return 0;
    case WM_CANCELMODE:
      if (GetCapture() == handle) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      // Edits and list boxes get the window colour, the others the button face. The text
      // background set here matches the brush answered below, except for scroll bars, which have a
      // brush of their own.
      bool windowColour = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(windowColour ? COLOR_WINDOW : COLOR_BTNFACE));
      if (message == WM_CTLCOLORSCROLLBAR) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(windowColour ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    // Agrees to the session ending and to a minimized window being opened; the 0 of the default
    // case would refuse both.
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    default:
      return 0;
  }
}
