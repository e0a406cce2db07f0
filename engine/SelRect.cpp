/*
 * Shows one child window in which the mouse moves and resizes a selection rectangle over a
 * stretched bitmap. The exported functions and the window procedure share their state through
 * gSel: a drag changes the selection there, repaints the window and sends the new edges to the
 * message window. Creating a window first destroys the one before it along with its background, so
 * the background and the rectangle have to be set after creation. The message window and message
 * number outlast the window and may be set at any time.
 */
#include "engine/SelRect.h"

#include <sys/stat.h>

#include <exception>

#include "engine/SelRectGeometry.h"
#include "gdi/Gdi.h"
#include "user/Cursors.h"
#include "user/User.h"

namespace {

const char* const kClassName = "SelectionRectangle";
constexpr UINT kDefaultMessage = WM_USER + 100;

// The library's one window and what it shows.
struct TSelWindow {
  HWND Window = nullptr;
  HWND MessageWindow = nullptr;
  UINT Message = kDefaultMessage;
  // In client coordinates of Window, like DragFrom and DragStart.
  TRect Selection{};
  // Owned here: deleted when it is replaced or the window is torn down through
  // SCDestroySelrectWnd.
  HBITMAP Background = nullptr;
  TSelPart Dragging = TSelPart::None;
  TPoint DragFrom{};
  TRect DragStart{};
};

TSelWindow gSel;

TRect ClientBounds() {
  RECT client{};
  GetClientRect(gSel.Window, &client);
  return client;
}

// Takes ownership of the bitmap; null goes back to black. The old bitmap is deleted first, so the
// one already held must not be passed in again.
void SetBackground(HBITMAP bitmap) {
  if (gSel.Background != nullptr) DeleteObject(gSel.Background);
  gSel.Background = bitmap;
  if (gSel.Window != nullptr) InvalidateRect(gSel.Window, nullptr, FALSE);
}

// The four edges live on this stack frame. SendMessage returns after the receiver has handled
// them, so the pointer holds just that long and the receiver has to copy what it keeps.
void Notify() {
  if (gSel.MessageWindow == nullptr || !IsWindow(gSel.MessageWindow)) return;
  int32_t values[4] = {gSel.Selection.Left, gSel.Selection.Top, gSel.Selection.Right, gSel.Selection.Bottom};
  SendMessage(gSel.MessageWindow, gSel.Message, reinterpret_cast<WPARAM>(values), 0);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const RECT client = ClientBounds();
  if (gSel.Background != nullptr) {
    BITMAP info{};
    GetObject(gSel.Background, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, gSel.Background);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, client.Width(), client.Height(), source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, and SetBackground will
    // delete this one later.
    SelectObject(source, old);
    DeleteDC(source);
  } else {
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  // A white frame with a black one inside reads on light and dark pictures alike.
  const TRect r = gSel.Selection;
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const RECT inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
  // A selection two pixels wide, from 10 to 12, leaves an inner frame from 11 to 11: nothing to
  // draw.
  if (inner.Right > inner.Left && inner.Bottom > inner.Top)
    FrameRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  TRect handles[8];
  SelHandles(r, handles);
  for (const TRect& h : handles) {
    FillRect(dc, &h, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    FrameRect(dc, &h, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  EndPaint(window, &ps);
}

const char* CursorFor(TSelPart part) {
  switch (part) {
    case TSelPart::Move: return IDC_SIZEALL;
    case TSelPart::Left:
    case TSelPart::Right: return IDC_SIZEWE;
    case TSelPart::Top:
    case TSelPart::Bottom: return IDC_SIZENS;
    case TSelPart::TopLeft:
    case TSelPart::BottomRight: return IDC_SIZENWSE;
    case TSelPart::TopRight:
    case TSelPart::BottomLeft: return IDC_SIZENESW;
    case TSelPart::None: break;
  }
  return IDC_ARROW;
}

// The coordinates are signed: during a captured drag the pointer may be left of or above the
// window, and a low word of 0xFFFB must read as -5, not 65531.
TPoint MousePoint(LPARAM lParam) { return TPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

LRESULT SelRectProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the picture covers the window
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_LBUTTONDOWN: {
      const TPoint p = MousePoint(lParam);
      gSel.Dragging = SelPartAt(gSel.Selection, p);
      if (gSel.Dragging != TSelPart::None) {
        gSel.DragFrom = p;
        gSel.DragStart = gSel.Selection;
        // With the capture, moves and the button's release arrive even when the pointer leaves the
        // window.
        SetCapture(window);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      if (gSel.Dragging == TSelPart::None) return 0;
      const TPoint p = MousePoint(lParam);
      // The offset counts from where the button went down and applies to the rectangle as it was
      // then. Pressed at x 50, a move to 70 gives 20 and a move back to 60 gives 10, so steps
      // never add up.
      const TRect moved = DragSelection(gSel.DragStart, gSel.Dragging, p.X - gSel.DragFrom.X, p.Y - gSel.DragFrom.Y,
                                        ClientBounds());
      if (moved != gSel.Selection) {
        gSel.Selection = moved;
        InvalidateRect(window, nullptr, FALSE);
        Notify();
      }
      return 0;
    }
    case WM_LBUTTONUP:
      if (gSel.Dragging != TSelPart::None) {
        gSel.Dragging = TSelPart::None;
        ReleaseCapture();
      }
      return 0;
    // Also ends a drag whose capture another window took, where no button release would follow;
    // the selection stays as last moved.
    case WM_CAPTURECHANGED:
      gSel.Dragging = TSelPart::None;
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        // This message carries no pointer position, so it is asked for and converted to client
        // coordinates.
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        const TSelPart part = gSel.Dragging != TSelPart::None ? gSel.Dragging : SelPartAt(gSel.Selection, p);
        SetCursor(LoadCursor(nullptr, CursorFor(part)));
        return TRUE;
      }
      break;
    case WM_NCDESTROY:
      // Reached too when the parent takes the window down with it: clearing the handle keeps later
      // calls off a dead window.
      if (window == gSel.Window) {
        gSel.Window = nullptr;
        gSel.Dragging = TSelPart::None;
      }
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

bool RegisterSelClass(HINSTANCE instance) {
  WNDCLASS existing;
  // Registering a name twice fails, so a second window reuses the class.
  if (GetClassInfo(instance, kClassName, &existing)) return true;
  WNDCLASS c;
  c.lpfnWndProc = SelRectProc;
  c.hInstance = instance;
  c.hCursor = LoadCursor(nullptr, IDC_ARROW);
  c.lpszClassName = kClassName;
  return RegisterClass(&c) != 0;
}

}  // namespace

extern "C" {

HWND SCCreateSelrectWnd(HWND parent, HINSTANCE instance, Integer x, Integer y, Integer width, Integer height) {
  SCDestroySelrectWnd();
  if (!RegisterSelClass(instance)) return nullptr;
  gSel.Window = CreateWindowEx(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, width, height, parent,
                               nullptr, instance, nullptr);
  // The selection starts as the whole client area.
  if (gSel.Window != nullptr) gSel.Selection = ClientBounds();
  return gSel.Window;
}

BOOL SCSetMSGWnd(HWND window) {
  gSel.MessageWindow = window;
  return TRUE;
}

BOOL SCSetMSGRectID(UINT message) {
  gSel.Message = message;
  return TRUE;
}

BOOL SCSetRect(Integer left, Integer top, Integer right, Integer bottom) {
  if (gSel.Window == nullptr) return FALSE;
  // The change is not reported to the message window; dragging is what sends messages.
  gSel.Selection = NormalSelection(TRect{left, top, right, bottom}, ClientBounds());
  InvalidateRect(gSel.Window, nullptr, FALSE);
  return TRUE;
}

BOOL SCDrawBackGround(const char* path) {
  // Only a plain file: a folder or a pipe given by mistake must not block or break the reader.
  struct stat info {};
  if (path == nullptr || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return FALSE;
  HANDLE bitmap = nullptr;
  try {
    bitmap = LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
  } catch (const std::exception&) {
    bitmap = nullptr;  // a damaged file keeps the picture shown before
  }
  if (bitmap == nullptr) return FALSE;
  SetBackground(static_cast<HBITMAP>(bitmap));
  return TRUE;
}

BOOL SCDestroySelrectWnd() {
  if (gSel.Window != nullptr) DestroyWindow(gSel.Window);
  // Cleared before SetBackground, which would otherwise invalidate the destroyed window. Without a
  // window this still frees a bitmap that was loaded.
  gSel.Window = nullptr;
  gSel.Dragging = TSelPart::None;
  SetBackground(nullptr);
  return TRUE;
}

}

void SelRectEnd() { SCDestroySelrectWnd(); }
