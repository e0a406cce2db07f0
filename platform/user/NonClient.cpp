// The non-client area of the classic look: frame widths, hit testing of caption, buttons and
// borders, and the frame painted by WM_NCPAINT. Scroll bar areas are kept free; the scroll bar
// code of the standard controls paints and tracks them through NonClientScrollBars.h.

#include "gdi/Blits.h"
#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "gdi/Fonts.h"
#include "gdi/Icons.h"
#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "gdi/SysMetrics.h"
#include "gdi/Text.h"
#include "gdi/TextLayout.h"
#include "user/Focus.h"
#include "user/Input.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/NonClient.h"
#include "user/NonClientScrollBars.h"
#include "user/Painting.h"
#include "user/ProgramEnd.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"

namespace {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; a test for nonzero
// would take a plain border for a caption.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }
bool IsTool(DWORD exStyle) { return (exStyle & WS_EX_TOOLWINDOW) != 0; }

// The order decides when styles combine: a sizing frame wins over a dialog frame, and the thin
// border counts only when neither applies. A captioned window without WS_THICKFRAME gets the
// dialog frame width.
int FrameWidth(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_BORDER)) == WS_DLGFRAME || HasCaption(style)) {
    return GetSystemMetrics(SM_CXDLGFRAME);
  }
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// The client edge wins when both edge styles are set; the widths are not added.
int EdgeWidth(DWORD exStyle) {
  if (exStyle & WS_EX_CLIENTEDGE) return GetSystemMetrics(SM_CXEDGE);
  if (exStyle & WS_EX_STATICEDGE) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// Does not stop at zero size: a rectangle smaller than the margins comes out inverted, and PointIn
// then finds no point in it.
RECT Deflate(RECT r, int left, int top, int right, int bottom) {
  return {r.Left + left, r.Top + top, r.Right - right, r.Bottom - bottom};
}

// Right and bottom are exclusive, so an empty rectangle contains no point. The hit test relies on
// this to try absent buttons and bars without checking for them first.
bool PointIn(const RECT& r, POINT p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

// Borrowed, not owned. Null means no handler, so each use checks the pointer and then the callback
// it needs.
const NonClientScrollBarHandler* gScrollBars = nullptr;

}  // namespace

void SetNonClientScrollBarHandler(const NonClientScrollBarHandler* handler) { gScrollBars = handler; }

// Each output pointer may be null when the caller does not need that part. For an unknown handle
// the outputs stay untouched.
BOOL GetNonClientScrollBarRects(HWND handle, RECT* vScroll, RECT* hScroll, RECT* sizeBox) {
  Window* w = WindowFromHandle(handle);
  if (!w) return FALSE;
  NonClientLayout layout = LayoutNonClient(w);
  if (vScroll) *vScroll = layout.vScroll;
  if (hScroll) *hScroll = layout.hScroll;
  if (sizeBox) *sizeBox = layout.sizeBox;
  return TRUE;
}

// Scroll bars are not counted. With a frame of 4, a client edge of 2 and a caption metric of 19,
// the insets are 6 on three sides and 25 at the top.
RECT FrameInsets(DWORD style, DWORD exStyle, bool) {
  int frame = FrameWidth(style, exStyle) + EdgeWidth(exStyle);
  RECT insets{frame, frame, frame, frame};
  if (HasCaption(style)) insets.Top += GetSystemMetrics(IsTool(exStyle) ? SM_CYSMCAPTION : SM_CYCAPTION);
  return insets;
}

// Peels the window from the outside in: frame, caption, edge, then scroll bars, with inner holding
// what is left at each step. Of the window it reads just windowRect's size, style and exStyle,
// which lets DefNcCalcSize pass a scratch Window.
NonClientLayout LayoutNonClient(const Window* w) {
  NonClientLayout layout;
  RECT whole{0, 0, w->windowRect.Width(), w->windowRect.Height()};
  layout.window = whole;
  int frame = FrameWidth(w->style, w->exStyle);
  RECT inner = Deflate(whole, frame, frame, frame, frame);
  layout.frame = frame;
  if (HasCaption(w->style)) {
    bool tool = IsTool(w->exStyle);
    int height = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
    // The caption is one pixel shorter than the metric. The row left over below it is the
    // separator that DrawNonClient fills: a metric of 19 gives 18 caption rows, and inner moves
    // down by 19.
    layout.caption = {inner.Left, inner.Top, inner.Right, inner.Top + height - 1};
    inner.Top += height;
    int buttonWidth = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    int buttonHeight = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
    int top = layout.caption.Top + 2;
    int right = layout.caption.Right - 2;
    if (w->style & WS_SYSMENU) {
      layout.closeButton = {right - buttonWidth, top, right, top + buttonHeight};
      right = layout.closeButton.Left - 2;
      // Either box style reserves room for both buttons. The help button gets a place only when
      // they are absent, which includes tool windows. With right at 200 and buttons 16 wide: close
      // 184..200, maximize 166..182, minimize 150..166, and the title ends at 148.
      if (!tool && (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        layout.maxButton = {right - buttonWidth, top, right, top + buttonHeight};
        layout.minButton = {layout.maxButton.Left - buttonWidth, top, layout.maxButton.Left, top + buttonHeight};
        right = layout.minButton.Left - 2;
      } else if (w->exStyle & WS_EX_CONTEXTHELP) {
        layout.helpButton = {right - buttonWidth, top, right, top + buttonHeight};
        right = layout.helpButton.Left - 2;
      }
      if (!tool && !(w->exStyle & WS_EX_DLGMODALFRAME)) {
        int icon = GetSystemMetrics(SM_CXSMICON);
        layout.sysMenu = {layout.caption.Left + 2, layout.caption.Top + (layout.caption.Height() - icon) / 2,
                          layout.caption.Left + 2 + icon, layout.caption.Top + (layout.caption.Height() - icon) / 2 + icon};
      }
    }
    // A system menu icon that was laid out has Right above zero, since it starts at least two
    // pixels in; otherwise the title starts at the caption's left edge.
    layout.title = {layout.sysMenu.Right > 0 ? layout.sysMenu.Right + 2 : layout.caption.Left + 2, layout.caption.Top,
                    right, layout.caption.Bottom};
  }
  int edge = EdgeWidth(w->exStyle);
  layout.edge = edge;
  layout.edgeRect = inner;
  inner = Deflate(inner, edge, edge, edge, edge);
  if (w->style & WS_VSCROLL) {
    int width = GetSystemMetrics(SM_CXVSCROLL);
    // A bar that does not fit is left out and its rectangle stays empty. An exact fit is allowed
    // and leaves a client area of zero width.
    if (inner.Right - width >= inner.Left) {
      layout.vScroll = {inner.Right - width, inner.Top, inner.Right, inner.Bottom};
      inner.Right -= width;
    }
  }
  if (w->style & WS_HSCROLL) {
    int height = GetSystemMetrics(SM_CYHSCROLL);
    if (inner.Bottom - height >= inner.Top) {
      layout.hScroll = {inner.Left, inner.Bottom - height, inner.Right, inner.Bottom};
      inner.Bottom -= height;
      // The vertical bar was laid out at full height, so it is shortened here and the corner
      // becomes the size box. For an inner area of 100 by 80 and bars of 16: vertical
      // {84,0,100,64}, horizontal {0,64,84,80}, box {84,64,100,80}.
      if (layout.vScroll.Right > layout.vScroll.Left) {
        layout.vScroll.Bottom = inner.Bottom;
        layout.sizeBox = {layout.vScroll.Left, inner.Bottom, layout.vScroll.Right, layout.hScroll.Bottom};
      }
    }
  }
  // A window smaller than its frame would give a negative client size: width 6 with a frame of 4
  // leaves Left 4 and Right 2, and Right is raised to 4.
  if (inner.Right < inner.Left) inner.Right = inner.Left;
  if (inner.Bottom < inner.Top) inner.Bottom = inner.Top;
  layout.client = inner;
  return layout;
}

// Turns the proposed window rectangle into the client rectangle in place. Both message forms lead
// to one RECT, the first of rgrc or the one lParam points at, and the other rectangles of rgrc are
// not changed.
LRESULT DefNcCalcSize(Window* w, BOOL calcValidRects, LPARAM lParam) {
  RECT* rect = calcValidRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
  if (!rect) return 0;
  // A minimized window has an empty client area at its top-left corner.
  if (w->style & WS_MINIMIZE) {
    *rect = {rect->Left, rect->Top, rect->Left, rect->Top};
    return 0;
  }
  // The layout works in window coordinates of a window of the new size.
  Window sized;
  // These fields are all that LayoutNonClient reads; if it comes to read another one, that must be
  // copied here too.
  sized.style = w->style;
  sized.exStyle = w->exStyle;
  sized.windowRect = *rect;
  // The layout starts at 0,0, so the corner of rect is added back. For {100,50,300,200} with a
  // frame of 4 and a caption metric of 19, the client area becomes {104,73,296,196}.
  NonClientLayout layout = LayoutNonClient(&sized);
  *rect = {rect->Left + layout.client.Left, rect->Top + layout.client.Top, rect->Left + layout.client.Right,
           rect->Top + layout.client.Bottom};
  return 0;
}

// The tests run in order of precedence, and the first match wins: client area, frame, caption with
// its buttons, scroll bars, then what is left over.
LRESULT DefNcHitTest(Window* w, POINT screen) {
  POINT origin = WindowOrigin(w);
  POINT p{screen.X - origin.X, screen.Y - origin.Y};
  NonClientLayout layout = LayoutNonClient(w);
  if (!PointIn(layout.window, p)) return HTNOWHERE;
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  // The client area is the one the window's WM_NCCALCSIZE gave it, and it comes first: a window
  // that draws a thinner frame than its styles' keeps the client pixels in the styles' frame.
  const RECT client{w->clientRect.Left - w->windowRect.Left, w->clientRect.Top - w->windowRect.Top,
                    w->clientRect.Right - w->windowRect.Left, w->clientRect.Bottom - w->windowRect.Top};
  if (PointIn(client, p)) return HTCLIENT;
  // Room a window's WM_NCCALCSIZE took from the styles' client area belongs to nothing the default
  // frame knows: the window claims it in its own hit test (a button beside an edit's text).
  if (PointIn(layout.client, p)) return HTNOWHERE;
  if (layout.frame > 0 && !PointIn(Deflate(layout.window, layout.frame, layout.frame, layout.frame, layout.frame), p)) {
    // HTBORDER has no case in DefNcLButtonDown, so pressing a fixed frame starts no sizing.
    if (!(w->style & WS_THICKFRAME)) return HTBORDER;
    // Corners reach along the edges as far as a caption button is wide.
    int corner = GetSystemMetrics(SM_CXSIZE) + layout.frame;
    // left to bottom say which frame band holds the point, the near flags whether it is within a
    // corner's reach. With a frame of 4 and a corner of 22, the point (15,2) is in the top band
    // near the left and gives HTTOPLEFT, while (40,2) in a wide window gives HTTOP.
    bool left = p.X < layout.frame, right = p.X >= layout.window.Right - layout.frame;
    bool top = p.Y < layout.frame, bottom = p.Y >= layout.window.Bottom - layout.frame;
    bool nearLeft = p.X < corner, nearRight = p.X >= layout.window.Right - corner;
    bool nearTop = p.Y < corner, nearBottom = p.Y >= layout.window.Bottom - corner;
    if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    // With the corners ruled out a single side remains, and the bottom needs no test because the
    // point is known to lie on the frame.
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    return HTBOTTOM;
  }
  if (PointIn(layout.caption, p)) {
    // The buttons and the icon lie inside the caption, so they must be tried before HTCAPTION is
    // returned.
    if (PointIn(layout.closeButton, p)) return HTCLOSE;
    if (PointIn(layout.maxButton, p)) return HTMAXBUTTON;
    if (PointIn(layout.minButton, p)) return HTMINBUTTON;
    if (PointIn(layout.helpButton, p)) return HTHELP;
    if (PointIn(layout.sysMenu, p)) return HTSYSMENU;
    return HTCAPTION;
  }
  if (PointIn(layout.vScroll, p)) return HTVSCROLL;
  if (PointIn(layout.hScroll, p)) return HTHSCROLL;
  // On a sizable window the size box acts as the bottom right corner, so pressing it sizes the
  // window.
  if (PointIn(layout.sizeBox, p)) return (w->style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTNOWHERE;
  // What remains is mostly the sunken edge and the separator row under the caption.
  return layout.frame > 0 || layout.edge > 0 ? HTBORDER : HTNOWHERE;
}

namespace {

// Empty rectangles are skipped, so callers can pass parts the window does not have.
void FillSys(HDC dc, const RECT& r, int colour) {
  if (r.Right > r.Left && r.Bottom > r.Top) FillRect(dc, &r, GetSysColorBrush(colour));
}

// Draws one-pixel rings inwards. A width of zero or less draws nothing.
void FrameBand(HDC dc, RECT r, int width, int colour) {
  for (int i = 0; i < width; ++i) {
    FrameRect(dc, &r, GetSysColorBrush(colour));
    r = Deflate(r, 1, 1, 1, 1);
  }
}

void GradientCaption(HDC dc, const RECT& r, bool active) {
  COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  TRIVERTEX v[2];
  v[0].x = r.Left;
  v[0].y = r.Top;
  // Gradient vertices take 16-bit channels, so the 8-bit value goes into the high byte: 0xFF
  // becomes 0xFF00.
  v[0].Red = static_cast<COLOR16>(GetRValue(from) << 8);
  v[0].Green = static_cast<COLOR16>(GetGValue(from) << 8);
  v[0].Blue = static_cast<COLOR16>(GetBValue(from) << 8);
  v[1].x = r.Right;
  v[1].y = r.Bottom;
  v[1].Red = static_cast<COLOR16>(GetRValue(to) << 8);
  v[1].Green = static_cast<COLOR16>(GetGValue(to) << 8);
  v[1].Blue = static_cast<COLOR16>(GetBValue(to) << 8);
  GRADIENT_RECT mesh{0, 1};
  GradientFill(dc, v, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
}

}  // namespace

// Paints the whole frame from a fresh layout; TrackCaptionButton also calls it to show a button
// going down or up. A pressedButton of 0 matches no button, as their hit codes are all nonzero.
void DrawNonClient(Window* w, HDC dc, UINT pressedButton) {
  NonClientLayout layout = LayoutNonClient(w);
  bool active = w->ncActive;
  RECT r = layout.window;
  if (w->style & WS_THICKFRAME || layout.frame > 1) {
    // The raised edge takes two pixels and BF_ADJUST shrinks r past them, so the band has frame -
    // 2 rings: a frame of 4 leaves two.
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FrameBand(dc, r, layout.frame - 2, (w->style & WS_THICKFRAME) ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                                                   : COLOR_BTNFACE);
  } else if (layout.frame == 1) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  if (layout.caption.Right > layout.caption.Left) {
    GradientCaption(dc, layout.caption, active);
    RECT separator{layout.caption.Left, layout.caption.Bottom, layout.caption.Right, layout.caption.Bottom + 1};
    FillSys(dc, separator, COLOR_BTNFACE);
    NONCLIENTMETRICS metrics;
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirect(IsTool(w->exStyle) ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT title = layout.title;
    DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &title,
             DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The font has to leave the DC before it is deleted, since GDI objects must not be deleted
    // while selected. It is created anew for each paint, so skipping the deletion would leak one
    // each time.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    // The window's small icon stands where its system menu opens.
    const RECT& menu = layout.sysMenu;
    // DefWindowProc is called directly, so the window's own procedure is not asked for the icon.
    if (menu.Right > menu.Left)
      if (auto icon = reinterpret_cast<HICON>(DefWindowProc(w->handle, WM_GETICON, ICON_SMALL2, 0)))
        DrawIconEx(dc, menu.Left, menu.Top, icon, menu.Width(), menu.Height(), 0, nullptr, DI_NORMAL);
    // Buttons without a place are skipped, and the one whose hit code equals pressedButton is
    // drawn pushed.
    auto button = [&](RECT b, UINT kind, UINT hit) {
      if (b.Right <= b.Left) return;
      UINT state = kind | (pressedButton == hit ? DFCS_PUSHED : 0);
      DrawFrameControl(dc, &b, DFC_CAPTION, state);
    };
    button(layout.closeButton, DFCS_CAPTIONCLOSE, HTCLOSE);
    // A window with one of the two boxes shows both; the one it lacks is greyed and does nothing.
    const UINT noMax = (w->style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE;
    const UINT noMin = (w->style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE;
    button(layout.maxButton, ((w->style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) | noMax, HTMAXBUTTON);
    button(layout.minButton, ((w->style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN) | noMin, HTMINBUTTON);
    button(layout.helpButton, DFCS_CAPTIONHELP, HTHELP);
  }
  if (layout.edge > 0) {
    RECT edge = layout.edgeRect;
    DrawEdge(dc, &edge, (w->exStyle & WS_EX_CLIENTEDGE) ? EDGE_SUNKEN : BDR_SUNKENOUTER, BF_RECT);
  }
  // The handler gets all three rectangles, empty ones included; the fallback fills skip those
  // themselves.
  if (gScrollBars && gScrollBars->paint) {
    gScrollBars->paint(w->handle, dc, layout.vScroll, layout.hScroll, layout.sizeBox);
  } else {
    FillSys(dc, layout.vScroll, COLOR_BTNFACE);
    FillSys(dc, layout.hScroll, COLOR_BTNFACE);
    FillSys(dc, layout.sizeBox, COLOR_BTNFACE);
  }
}

// The region is not used: the whole frame is painted each time.
void DefNcPaint(Window* w, HRGN) {
  if (!IsReallyVisible(w)) return;
  HDC dc = GetDCEx(w->handle, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!dc) return;
  RECT client = LayoutNonClient(w).client;
  // Clips out the client area that the styles give, so that frame painting leaves its pixels
  // alone.
  ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
  DrawNonClient(w, dc, 0);
  ReleaseDC(w->handle, dc);
}

LRESULT DefNcActivate(Window* w, BOOL active) {
  w->ncActive = active != FALSE;
  // Only the caption and the sizing border have colours that depend on ncActive, so other windows
  // need no repaint.
  if (HasCaption(w->style) || (w->style & WS_THICKFRAME)) DefNcPaint(w, nullptr);
  return TRUE;
}

namespace {

// Pressing a caption button: it shows pressed while the mouse is on it; the command runs when the
// button is released there.
bool TrackCaptionButton(Window* w, LRESULT hit) {
  // Messages dispatched below may destroy the window, so the handle is kept and the Window looked
  // up again at each use.
  HWND handle = w->handle;
  SetCapture(handle);
  bool pressed = true;
  auto repaint = [&] {
    if (Window* live = WindowFromHandle(handle)) {
      HDC dc = GetDCEx(handle, nullptr, DCX_WINDOW | DCX_CACHE);
      if (dc) {
        DrawNonClient(live, dc, pressed ? static_cast<UINT>(hit) : 0);
        ReleaseDC(handle, dc);
      }
    }
  };
  repaint();
  MSG msg;
  for (;;) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Losing the capture or the window cancels the press. There is no capture of this window left
    // to release, so the common exit below is skipped.
    if (GetCapture() != handle || !IsWindow(handle)) return false;
    if (msg.message == WM_LBUTTONUP || msg.message == WM_MOUSEMOVE) {
      Window* live = WindowFromHandle(handle);
      // Asks the default hit test directly, so the area that counts as on the button is the one
      // LayoutNonClient gives.
      bool over = live && DefNcHitTest(live, msg.pt) == hit;
      if (msg.message == WM_LBUTTONUP) {
        pressed = false;
        ReleaseCapture();
        repaint();
        return over;
      }
      // Repaints only when the mouse enters or leaves the button, not for every move.
      if (over != pressed) {
        pressed = over;
        repaint();
      }
      continue;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    // Other mouse messages are dropped while the button is held; the rest, keys other than Esc
    // included, go on to their windows.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  pressed = false;
  if (GetCapture() == handle) ReleaseCapture();
  repaint();
  return false;
}

}  // namespace

LRESULT DefNcLButtonDown(Window* w, WPARAM hit, POINT screen) {
  // The screen point travels as two 16-bit words and DefSysCommand reads them back signed, so -5
  // on a monitor left of the primary one survives as 0xFFFB.
  LPARAM where = MAKELPARAM(static_cast<WORD>(screen.X), static_cast<WORD>(screen.Y));
  HWND handle = w->handle;
  switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
      SendMessage(handle, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, where);
      break;
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT:
    case HTBOTTOM: case HTBOTTOMLEFT: case HTBOTTOMRIGHT:
      // The low digit of the command names the edge, 1 for HTLEFT to 8 for HTBOTTOMRIGHT;
      // DefSysCommand turns it back into a hit code.
      if (w->style & WS_THICKFRAME) SendMessage(handle, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), where);
      break;
    case HTCLOSE:
      if (TrackCaptionButton(w, HTCLOSE)) {
        NoteCloseRequest(handle, "the caption's close button");
        SendMessage(handle, WM_SYSCOMMAND, SC_CLOSE, where);
      }
      break;
    case HTMINBUTTON:
      // The style is tested before tracking, so a greyed button neither shows pressed nor takes
      // the capture.
      if ((w->style & WS_MINIMIZEBOX) && TrackCaptionButton(w, HTMINBUTTON)) SendMessage(handle, WM_SYSCOMMAND, SC_MINIMIZE, where);
      break;
    case HTMAXBUTTON:
      if ((w->style & WS_MAXIMIZEBOX) && TrackCaptionButton(w, HTMAXBUTTON)) {
        SendMessage(handle, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, where);
      }
      break;
    case HTHELP:
      if (TrackCaptionButton(w, HTHELP)) SendMessage(handle, WM_SYSCOMMAND, SC_CONTEXTHELP, where);
      break;
    case HTVSCROLL:
    case HTHSCROLL:
      if (gScrollBars && gScrollBars->press) gScrollBars->press(handle, static_cast<LRESULT>(hit), screen);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT DefSysCommand(Window* w, WPARAM command, LPARAM lParam) {
  HWND handle = w->handle;
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The low four bits carry extra data and must be masked off: SC_MOVE | HTCAPTION is 0xF012 and
  // has to match SC_MOVE, 0xF010.
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      // A close command whose origin noted nothing came from a menu or the program.
      NoteCloseRequest(handle, "the window's close command");
      // A class with CS_NOCLOSE swallows the command here; WM_CLOSE sent by other means is not
      // affected.
      if (!(w->windowClass && (w->windowClass->style & CS_NOCLOSE))) SendMessage(handle, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(handle, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(handle, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      // Restores a minimized or maximized window; one restored meanwhile (the desktop's word of a
      // restore the program made already, which comes late) is left as it is, not activated: it
      // may be an owner its modal window disables.
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ShowWindow(handle, SW_RESTORE);
      break;
    case SC_MOVE:
      if (!(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) RunMoveSizeLoop(w, HTCAPTION, at);
      break;
    case SC_SIZE: {
      // Reverses the sum made in DefNcLButtonDown: a low digit of 8 gives HTLEFT + 7, which is
      // HTBOTTOMRIGHT. A plain SC_SIZE has digit 0 and names no edge, so no loop starts.
      LRESULT hit = HTLEFT + static_cast<LRESULT>(command & 0x0F) - 1;
      if ((command & 0x0F) && !(w->style & (WS_MAXIMIZE | WS_MINIMIZE))) RunMoveSizeLoop(w, hit, at);
      break;
    }
    default:
      // SC_KEYMENU and SC_MOUSEMENU open a system menu, which this system does not show.
      break;
  }
  return 0;
}
