/*
 * Turns requests to move, size, show, hide, minimize or restack a window into one ordered change
 * of its state, and converts points and rectangles between window and screen coordinates.
 * ShowWindow reduces a command to flags and a rectangle, and SetWindowPosInternal applies them: it
 * lets the program edit the request, updates z-order, rectangles and WS_VISIBLE, brings the native
 * window and the invalid areas in line, then reports the result and settles focus. Window and
 * client rectangles are kept in the parent's client coordinates, so screen positions are worked
 * out on demand. Messages sent on the way can destroy the window, so `destroyed` is tested before
 * the work goes on.
 */
#include "user/WindowPos.h"

#include <algorithm>

#include "gdi/SysMetrics.h"
#include "user/Backend.h"
#include "user/Focus.h"
#include "user/Painting.h"
#include "user/WindowInternals.h"

namespace {

// Flags the platform uses inside WM_WINDOWPOSCHANGED to say that the client area did not move or
// change size; DefWindowProc sends WM_MOVE and WM_SIZE by them.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// The sibling after which a top-level window of the given band goes when it goes on top.
Window* TopOfBand(Window* parent, Window* window, bool topmost) {
  // Null makes LinkWindow put the window first, which is right for a topmost window and for a
  // child. An ordinary top-level window goes below the last topmost one: with T1, T2, N1 in the
  // list, the answer for N1 is T2.
  if (!window->IsTopLevel() || topmost) return nullptr;
  Window* after = nullptr;
  for (Window* s = parent->firstChild; s && s->Topmost(); s = s->next) {
    // The window itself is passed over because the caller unlinks it before linking it after the
    // result.
    if (s != window) after = s;
  }
  return after;
}

// Brings the windows owned by `owner` above it after it was restacked, then does the same for the
// windows those own.
void MoveOwnedAbove(Window* owner) {
  std::vector<Window*> owned;
  for (Window* t = owner->parent->firstChild; t; t = t->next) {
    // An ordinary window owned by a topmost one is left where it is, since moving it above its
    // owner would put it inside the topmost band. The windows are gathered first because relinking
    // changes the list being walked.
    if (t->owner == owner && (t->Topmost() || !owner->Topmost())) owned.push_back(t);
  }
  // Bottom first, each straight above the owner: they keep their order among themselves.
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    Window* t = *it;
    if (t == owner->prev) continue;
    UnlinkWindow(t);
    // owner->prev is read after the unlink, so it cannot be the window being moved. It is null
    // when the owner is first, which links at the top.
    LinkWindow(t, owner->parent, owner->prev);
  }
  for (Window* t : owned) MoveOwnedAbove(t);
}

// Relinks the window among its siblings and sets or clears WS_EX_TOPMOST to match the band it
// lands in. False means that the caller has no stacking change to pass on.
bool ApplyZOrder(Window* w, HWND insertAfter, bool ownerZOrder) {
  Window* parent = w->parent;
  Window* after = nullptr;
  Window* oldPrev = w->prev;
  bool topLevel = w->IsTopLevel();
  if (insertAfter == HWND_TOPMOST) {
    if (topLevel) w->exStyle |= WS_EX_TOPMOST;
    after = TopOfBand(parent, w, w->Topmost());
  } else if (insertAfter == HWND_NOTOPMOST) {
    // A window that is not topmost keeps its place: HWND_NOTOPMOST only takes windows out of the
    // topmost band.
    if (!topLevel || !w->Topmost()) return false;
    w->exStyle &= ~WS_EX_TOPMOST;
    after = TopOfBand(parent, w, false);
  } else if (insertAfter == HWND_TOP) {
    after = TopOfBand(parent, w, w->Topmost());
  } else if (insertAfter == HWND_BOTTOM) {
    if (topLevel) w->exStyle &= ~WS_EX_TOPMOST;
    // When the window is already last, lastChild is the window itself, so its predecessor is used
    // and it is linked back where it was.
    after = parent->lastChild == w ? w->prev : parent->lastChild;
  } else {
    Window* sibling = WindowFromHandle(insertAfter);
    // A handle that is stale, has another parent or is the window itself leaves the order as it
    // was.
    if (!sibling || sibling->parent != parent || sibling == w) return false;
    after = sibling;
    // A top-level window joins the band of the window it goes below: placed right below a
    // topmost window it is topmost too, below an ordinary one it is ordinary.
    if (topLevel) {
      if (sibling->Topmost())
        w->exStyle |= WS_EX_TOPMOST;
      else
        w->exStyle &= ~WS_EX_TOPMOST;
    }
  }
  if (after == w) return false;
  UnlinkWindow(w);
  LinkWindow(w, parent, after);
  if (topLevel && ownerZOrder) MoveOwnedAbove(w);
  // A child counts as changed only if its predecessor differs. A top-level window that was
  // relinked counts as changed even in the same place, because its band or its owned windows may
  // have changed.
  return w->prev != oldPrev || topLevel;
}

WPARAM SizeKind(const Window* w) {
  if (w->style & WS_MINIMIZE) return SIZE_MINIMIZED;
  if (w->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
  return SIZE_RESTORED;
}

// A minimized window keeps WS_VISIBLE and is parked far off the screen instead. With a caption of
// 23 and a frame of 4 its height is 23 + 2 * 4 = 31.
RECT MinimizedRect() {
  return Bounds(-32000, -32000, 160, GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME));
}

// normalRect is written only while the window is neither minimized nor maximized, so it holds the
// last ordinary rectangle for a later restore.
void SaveNormalRect(Window* w) {
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = w->windowRect;
}

// Minimize, maximize or restore: new style bits and the rectangle that goes with them.
UINT ChangeMinMaxState(Window* w, int command, RECT* rect) {
  // This has to come before the style bits change, since SaveNormalRect does nothing once one of
  // them is set.
  SaveNormalRect(w);
  switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
      w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
      *rect = MinimizedRect();
      return SWP_FRAMECHANGED;
    case SW_MAXIMIZE: {
      MINMAXINFO info;
      // The program can change the maximized size and position here, so the rectangle is built
      // from its answer.
      QueryMinMaxInfo(w, &info);
      w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
      *rect = Bounds(info.ptMaxPosition.X, info.ptMaxPosition.Y, info.ptMaxSize.X, info.ptMaxSize.Y);
      return SWP_FRAMECHANGED;
    }
    default:
      w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
      *rect = w->normalRect;
      return SWP_FRAMECHANGED;
  }
}

}  // namespace

// The rectangle goes out as the window rectangle and the handler shrinks it in place to the client
// area.
void RecalcClientRect(Window* w) {
  RECT rect = w->windowRect;
  SendInternalMessage(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
  if (!w->destroyed) w->clientRect = rect;
}

// A maximized window covers the work area plus its frame on each side, so the borders fall outside
// it. For a work area of 1920 by 1040 at (0, 0) and a frame of 4, the size is 1928 by 1048 at (-4,
// -4). The fields are filled before the message, so a program only has to change those it cares
// about.
void QueryMinMaxInfo(Window* w, MINMAXINFO* info) {
  int frameX = GetSystemMetrics((w->style & WS_THICKFRAME) ? SM_CXFRAME : SM_CXDLGFRAME);
  int frameY = GetSystemMetrics((w->style & WS_THICKFRAME) ? SM_CYFRAME : SM_CYDLGFRAME);
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  info->ptReserved = {w->windowRect.Left, w->windowRect.Top};
  info->ptMaxSize = {work.Width() + 2 * frameX, work.Height() + 2 * frameY};
  info->ptMaxPosition = {work.Left - frameX, work.Top - frameY};
  info->ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info->ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendInternalMessage(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
}

// Returns false if the window is null, the desktop or already destroyed, or is destroyed before
// its new client area is known. Once WM_WINDOWPOSCHANGED has been sent the result is true, even if
// that message destroyed the window.
bool SetWindowPosInternal(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!w || w == Desktop() || w->destroyed) return false;
  WindowGuard guard(w);
  WINDOWPOS pos{w->handle, insertAfter, x, y, cx, cy, flags};
  // Showing a visible window or hiding a hidden one is dropped from the request, so that it does
  // not count as a change of visibility below.
  if (w->Visible()) pos.flags &= ~SWP_SHOWWINDOW; else pos.flags &= ~SWP_HIDEWINDOW;
  // Runs again after WM_WINDOWPOSCHANGING because the handler may rewrite any field. With
  // SWP_NOMOVE or SWP_NOSIZE the current values replace whatever was passed, and a negative size
  // becomes 0.
  auto normalize = [&] {
    if (pos.flags & SWP_NOMOVE) { pos.x = w->windowRect.Left; pos.y = w->windowRect.Top; }
    if (pos.flags & SWP_NOSIZE) { pos.cx = w->windowRect.Width(); pos.cy = w->windowRect.Height(); }
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
  };
  normalize();
  if (!(pos.flags & SWP_NOSENDCHANGING)) {
    SendInternalMessage(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (w->destroyed) return false;
    normalize();
  }

  RECT oldWindow = w->windowRect;
  RECT oldClient = w->clientRect;
  RECT newWindow = Bounds(pos.x, pos.y, pos.cx, pos.cy);
  bool moved = newWindow.TopLeft() != oldWindow.TopLeft();
  bool sized = newWindow.Width() != oldWindow.Width() || newWindow.Height() != oldWindow.Height();
  // Taken before the style and the order change: the old area needs repainting only if it was on
  // the screen.
  bool wasVisible = IsReallyVisible(w);
  bool zChanged = !(pos.flags & SWP_NOZORDER) &&
                  ApplyZOrder(w, pos.hwndInsertAfter, !(pos.flags & SWP_NOOWNERZORDER));

  w->windowRect = newWindow;
  ChildLayoutChanged(w->parent);
  if (sized || (pos.flags & SWP_FRAMECHANGED)) {
    // rgrc[0] carries the new window rectangle in and the new client rectangle out; the other two
    // give the handler the old window and client rectangles.
    NCCALCSIZE_PARAMS params;
    params.rgrc[0] = newWindow;
    params.rgrc[1] = oldWindow;
    params.rgrc[2] = oldClient;
    params.lppos = &pos;
    SendInternalMessage(w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    if (w->destroyed) return false;
    w->clientRect = params.rgrc[0];
  } else if (moved) {
    // A pure move needs no WM_NCCALCSIZE, as the client area shifts with the window. From (10, 10)
    // to (30, 15) the shift is (20, 5), so a client corner at (14, 33) goes to (34, 38).
    int dx = newWindow.Left - oldWindow.Left;
    int dy = newWindow.Top - oldWindow.Top;
    w->clientRect = {oldClient.Left + dx, oldClient.Top + dy, oldClient.Right + dx, oldClient.Bottom + dy};
  }
  SaveNormalRect(w);
  bool shown = (pos.flags & SWP_SHOWWINDOW) != 0;
  bool hidden = (pos.flags & SWP_HIDEWINDOW) != 0;
  if (shown) w->style |= WS_VISIBLE;
  if (hidden) w->style &= ~WS_VISIBLE;
  if (shown || hidden) ChildLayoutChanged(w->parent);
  bool nowVisible = IsReallyVisible(w);
  bool frameChanged = (pos.flags & SWP_FRAMECHANGED) != 0;

  if (w->IsTopLevel()) {
    // The surface follows visibility and size, so it is updated after both are set and before the
    // native window is shown.
    UpdateWindowSurface(w);
    if (shown) NativeWindowShown(w, !(pos.flags & SWP_NOACTIVATE));
    if (hidden) NativeWindowHidden(w);
    if ((moved || sized) && nowVisible) NativeWindowMoved(w);
    if (zChanged) NativeStackingChanged();
    // A new or resized surface has nothing worth keeping: paint it whole.
    if (nowVisible && (shown || sized || (frameChanged && !(pos.flags & SWP_NOREDRAW)))) {
      InvalidateWindowArea(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  } else if (!(pos.flags & SWP_NOREDRAW)) {
    bool changed = moved || sized || shown || hidden || zChanged || frameChanged;
    // The parent repaints what the child used to cover. A frame change alone uncovers nothing, so
    // it invalidates just the child.
    if (changed && wasVisible && (moved || sized || hidden || zChanged)) InvalidateParentArea(w, oldWindow);
    if (changed && nowVisible) {
      InvalidateWindowArea(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
  }

  // The flags now tell what really happened: a move to the same place is reported as SWP_NOMOVE.
  // SendMoveAndSize relies on the two client flags to leave out WM_MOVE and WM_SIZE.
  if (!moved) pos.flags |= SWP_NOMOVE;
  if (!sized) pos.flags |= SWP_NOSIZE;
  if (w->clientRect.TopLeft() == oldClient.TopLeft()) pos.flags |= SWP_NOCLIENTMOVE;
  if (w->clientRect.Width() == oldClient.Width() && w->clientRect.Height() == oldClient.Height()) {
    pos.flags |= SWP_NOCLIENTSIZE;
  }
  pos.x = w->windowRect.Left;
  pos.y = w->windowRect.Top;
  pos.cx = w->windowRect.Width();
  pos.cy = w->windowRect.Height();
  SendInternalMessage(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (w->destroyed) return true;

  if (hidden) {
    InputWindowHidden(w);
    if (w->destroyed) return true;
    FocusWindowHidden(w);
  } else if (!(flags & SWP_NOACTIVATE) && nowVisible) {
    // A child window is never the active window, also a child of the desktop.
    if (w->IsTopLevel() && !w->IsChild()) {
      // A minimized window can be shown without SWP_NOACTIVATE and still does not become active
      // here.
      if (!(w->style & WS_MINIMIZE)) ActivateWindow(w, WA_ACTIVE);
    } else if (w->IsChild()) {
      SendInternalMessage(w, WM_CHILDACTIVATE, 0, 0);
    }
  }
  return true;
}

// Coordinates are packed as 16-bit words, so a client left of -4 travels as 0xFFFC and the
// receiver has to sign-extend it.
void SendMoveAndSize(Window* w, const WINDOWPOS* pos) {
  if (!(pos->flags & SWP_NOCLIENTMOVE)) {
    SendInternalMessage(w, WM_MOVE, 0,
                  MAKELPARAM(static_cast<WORD>(w->clientRect.Left), static_cast<WORD>(w->clientRect.Top)));
  }
  if (!(pos->flags & SWP_NOCLIENTSIZE)) {
    SendInternalMessage(w, WM_SIZE, SizeKind(w),
                  MAKELPARAM(static_cast<WORD>(w->clientRect.Width()), static_cast<WORD>(w->clientRect.Height())));
  }
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  return SetWindowPosInternal(WindowFromHandle(window), insertAfter, x, y, width, height, flags);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(window, nullptr, x, y, width, height,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is not passed, so a visible top-level window that is not minimized is activated
// too.
BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Returns whether the window was visible before the call, not whether the call succeeded. Each
// command is reduced to flags and a rectangle for SetWindowPosInternal; an unknown command changes
// nothing.
BOOL ShowWindow(HWND window, int command) {
  Window* w = WindowFromHandle(window);
  if (!w || w == Desktop()) return FALSE;
  WindowGuard guard(w);
  bool wasVisible = w->Visible();
  bool child = w->IsChild();
  const bool wasMinimized = (w->style & WS_MINIMIZE) != 0;
  UINT flags = 0;
  RECT rect = w->windowRect;
  bool show = command != SW_HIDE;
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      flags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      if (!child && !NativeWindowCanMinimize(w)) {
        // Nothing on this desktop would show the window minimized or bring it back: it is shown
        // as it was, never lost.
        if (w->style & WS_MINIMIZE) {
          flags = SWP_SHOWWINDOW | ChangeMinMaxState(w, SW_RESTORE, &rect) | SWP_NOACTIVATE;
        } else if (wasVisible) {
          return wasVisible;
        } else {
          flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
        }
        if (command == SW_SHOWMINIMIZED) flags &= ~SWP_NOACTIVATE;
        // From here on the command counts as a plain show, so the step after SetWindowPosInternal
        // that passes activation on is not taken.
        command = SW_SHOW;
        break;
      }
      if (w->style & WS_MINIMIZE) {
        // Already minimized: the style and the parked rectangle stay, and only visibility can
        // change.
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
      } else if (!child && !NativeWindowMinimizesNow(w)) {
        // The window manager decides whether the window is minimized: minimized before it says so,
        // the window would stay on the screen drawn minimized where it never iconifies, dead to
        // every click. A hidden window shows first, as it is.
        if (!wasVisible) ShowWindow(window, command == SW_SHOWMINIMIZED ? SW_SHOW : SW_SHOWNA);
        // The nested call sends messages, so the window may be gone or still hidden by now.
        // WS_MINIMIZE is not set on this path.
        if (!w->destroyed && w->Visible()) AskModalGroupMinimized(w);
        return wasVisible;
      } else {
        flags = SWP_SHOWWINDOW | ChangeMinMaxState(w, command, &rect) | SWP_NOACTIVATE | SWP_NOZORDER;
      }
      break;
    case SW_SHOWMAXIMIZED:
      flags = SWP_SHOWWINDOW | ChangeMinMaxState(w, SW_MAXIMIZE, &rect);
      break;
    case SW_SHOWNA:
      flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
      if (child) flags |= SWP_NOZORDER;
      break;
    case SW_SHOW:
      flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        flags = SWP_SHOWWINDOW | ChangeMinMaxState(w, SW_RESTORE, &rect);
      } else {
        flags = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      }
      if (command == SW_SHOWNOACTIVATE) flags |= SWP_NOACTIVATE;
      break;
    default:
      return wasVisible;
  }
  // A child is neither activated nor raised among its siblings, whatever the command.
  if (child) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  // WM_SHOWWINDOW goes out only when visibility is about to change, and before WS_VISIBLE does.
  if (show != wasVisible) {
    SendInternalMessage(w, WM_SHOWWINDOW, show, 0);
    if (w->destroyed) return wasVisible;
  }
  SetWindowPosInternal(w, HWND_TOP, rect.Left, rect.Top, rect.Width(), rect.Height(), flags);
  // SW_SHOWMINIMIZED is not in this list, so it does not pass activation to another window.
  bool handsOn = command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE || command == SW_FORCEMINIMIZE;
  if (!w->destroyed && handsOn && w == WindowFromHandle(GetActiveWindow())) {
    FocusWindowHidden(w);  // minimizing activates the next window
  }
  // Compared with the state on entry, so the modal group follows only a real change to or from
  // minimized.
  if (!child && !w->destroyed && wasMinimized != ((w->style & WS_MINIMIZE) != 0)) FollowModalGroupMinimized(w);
  return wasVisible;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  Window* w = WindowFromHandle(window);
  if (!w || !rect) return FALSE;
  if (w == Desktop()) AwaitDisplayBackend();  // the screen's size
  // windowRect is relative to the parent, so only its size is used and the corner comes from
  // WindowOrigin.
  POINT origin = WindowOrigin(w);
  *rect = Bounds(origin.X, origin.Y, w->windowRect.Width(), w->windowRect.Height());
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  Window* w = WindowFromHandle(window);
  if (!w || !rect) return FALSE;
  if (w == Desktop()) AwaitDisplayBackend();  // the screen's size
  *rect = {0, 0, w->clientRect.Width(), w->clientRect.Height()};
  return TRUE;
}

// A null handle stands for the screen. With client origins at (100, 50) and (30, 20) the offset is
// (70, 30), so (5, 5) becomes (75, 35). The offset is returned with x in the low word; 0 can mean
// a bad handle or no offset. Null `points` just asks for the offset.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  Window* source = from ? WindowFromHandle(from) : Desktop();
  Window* target = to ? WindowFromHandle(to) : Desktop();
  if (!source || !target) return 0;
  POINT a = source == Desktop() ? POINT{} : ClientOrigin(source);
  POINT b = target == Desktop() ? POINT{} : ClientOrigin(target);
  int dx = a.X - b.X;
  int dy = a.Y - b.Y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].X += dx;
    points[i].Y += dy;
  }
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL ClientToScreen(HWND window, POINT* point) {
  Window* w = WindowFromHandle(window);
  if (!w || !point) return FALSE;
  POINT origin = ClientOrigin(w);
  point->X += origin.X;
  point->Y += origin.Y;
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  Window* w = WindowFromHandle(window);
  if (!w || !point) return FALSE;
  POINT origin = ClientOrigin(w);
  point->X -= origin.X;
  point->Y -= origin.Y;
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  // With both WS_CHILD and WS_POPUP set the window counts as a popup. With neither it is an
  // overlapped window, which gets a caption even if the style lacks one.
  bool child = (style & (WS_CHILD | WS_POPUP)) == WS_CHILD;
  if (!child && !(style & WS_POPUP)) style |= WS_CAPTION;
  RECT insets = FrameInsets(style, exStyle, child);
  rect->Left -= insets.Left;
  rect->Top -= insets.Top;
  rect->Right += insets.Right;
  rect->Bottom += insets.Bottom;
  // The menu adds the height of one row; a bar that wraps onto more rows is not accounted for.
  if (menu) rect->Top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }
