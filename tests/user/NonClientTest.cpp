/*
 * Drives the non-client part of top-level windows through messages and injected mouse input, then
 * checks positions, states, z-order, menus and pixels. The tests share a fixture that creates
 * windows, records their messages in `log` and lets a test answer a window's messages through
 * `handlers`. Expected positions are built from the system metrics, so they hold for other frame
 * and caption sizes. Sent messages are checked right after the call, while mouse input is checked
 * after Pump has handled it.
 */
#include <algorithm>

#include "UserTestSupport.h"
#include "gdi/Gdi.h"
#include "gdi/SysMetrics.h"
#include "user/PopupMenus.h"
#include "user/Rects.h"

using NonClient = UserTest;

TEST_F(NonClient, OverlappedWindowHitTestCodes) {
  // Covers x 100 to 399 and y 100 to 299 on the screen, since the right and bottom edges are
  // exclusive. WM_NCHITTEST takes screen coordinates, so (399, 299) is the last pixel inside.
  HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, Bounds(100, 100, 300, 200));
  int frame = GetSystemMetrics(SM_CXFRAME);
  int caption = GetSystemMetrics(SM_CYCAPTION);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.Width(), 300 - 2 * frame - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(client.Height(), 200 - 2 * frame - caption);
  struct Case { int x; int y; LRESULT hit; };
  const Case cases[] = {
      {150, 101, HTTOP},          {101, 101, HTTOPLEFT},     {399, 299, HTBOTTOMRIGHT}, {101, 200, HTLEFT},
      {200, 100 + frame + 5, HTCAPTION}, {100 + frame + 5, 100 + frame + 5, HTSYSMENU},
      {400 - frame - 8, 100 + frame + 8, HTCLOSE}, {200, 250, HTCLIENT},
      {400 - frame - 3, 250, HTVSCROLL}, {50, 50, HTNOWHERE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit);
  }
  // The opposite direction: a client rectangle grows to the window around it. The caption is added
  // at the top only, and FALSE means no menu bar.
  RECT adjusted{0, 0, 100, 50};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
  EXPECT_EQ(adjusted, Rect(-frame, -frame - caption, 100 + frame, 50 + frame));
}

// The hit test takes the client area the window's own WM_NCCALCSIZE made: pixels it gives back from
// the styles' frame are client, room it takes from the styles' client area is nowhere.
TEST_F(NonClient, HitTestFollowsTheClientAreaTheWindowMade) {
  struct Case { DWORD style; int inset; int x; int y; LRESULT hit; };
  const int frame = GetSystemMetrics(SM_CXDLGFRAME);
  // With a frame of one pixel, an inset of 1 would equal the styles' own frame and the first case
  // would prove nothing.
  ASSERT_GT(frame, 1);
  // An inset of 1 starts the client at x = 101, so 100 is still border. An inset of 3 on a
  // frameless popup starts it at 103, which leaves 101 to no part of the window.
  const Case cases[] = {
      {WS_POPUP | WS_DLGFRAME, 1, 101, 150, HTCLIENT},  {WS_POPUP | WS_DLGFRAME, 1, 100, 150, HTBORDER},
      {WS_POPUP | WS_DLGFRAME, 1, 200, 150, HTCLIENT},  {WS_POPUP, 3, 101, 150, HTNOWHERE},
      {WS_POPUP, 3, 103, 150, HTCLIENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style << std::dec << " inset " << c.inset << " at " << c.x);
    HWND window = Create(c.style | WS_VISIBLE, Bounds(100, 100, 200, 100));
    const int inset = c.inset;
    handlers[window] = [inset](HWND, UINT m, WPARAM, LPARAM l, LRESULT* result) {
      if (m != WM_NCCALCSIZE) return false;
      // Whichever form WM_NCCALCSIZE takes, its data begins with the proposed window rectangle, so
      // the cast to RECT fits both. Shrinking it in place makes it the client area.
      InflateRect(reinterpret_cast<RECT*>(l), -inset, -inset);
      *result = 0;
      return true;
    };
    // The handler was installed after the window had been created, so the client area must be
    // calculated again. SWP_FRAMECHANGED forces that without moving or resizing.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit);
    DestroyWindow(window);
  }
}

TEST_F(NonClient, SystemCommandsCloseMinimizeMaximizeAndRestore) {
  HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(window));
  RECT r;
  GetWindowRect(window, &r);
  // A maximized window hangs its sizing frame over the screen edge, so its left side is negative.
  EXPECT_EQ(r.Left, -GetSystemMetrics(SM_CXFRAME));
  SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  GetWindowRect(window, &r);
  EXPECT_EQ(r, Bounds(100, 100, 300, 200));
  SendMessage(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window));
  SendMessage(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(window));
  log.clear();
  SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Messages(window, {WM_CLOSE}).size(), 1u);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(NonClient, TheBoxAWindowLacksIsShownButDoesNothing) {
  HWND window = Create(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, Bounds(100, 100, 300, 200));
  const int y = 100 + GetSystemMetrics(SM_CYFRAME) + 8;
  // Scans one row of the caption from the right and stops at the first pixel with the wanted code.
  // That is the button's right edge, so the point returned lies two pixels further in; x = -1
  // reports that there is no such button.
  auto find = [&](LRESULT hit) {
    for (int x = 399; x > 100; --x)
      if (SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit) return POINT{x - 2, y};
    return POINT{-1, -1};
  };
  auto click = [&](POINT at) {
    InputMouseMove(at);
    InputMouseButton(at, MouseButton::Left, true);
    InputMouseButton(at, MouseButton::Left, false);
    Pump();
  };
  const POINT max = find(HTMAXBUTTON), min = find(HTMINBUTTON);
  ASSERT_GE(max.X, 0);
  ASSERT_GE(min.X, 0);
  // The maximize box goes first, because the click on the minimize box turns the window into an
  // icon.
  click(max);
  EXPECT_FALSE(IsZoomed(window));
  click(min);
  EXPECT_TRUE(IsIconic(window));
}

TEST_F(NonClient, DraggingTheCaptionMovesTheWindow) {
  HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  POINT grip{250, 100 + GetSystemMetrics(SM_CXFRAME) + 5};
  InputMouseMove(grip);
  // Press, move and release are all injected before Pump, so the move loop started by the press
  // finds its release waiting and can end.
  InputMouseButton(grip, MouseButton::Left, true);
  InputMouseMove({grip.X + 30, grip.Y + 40});
  InputMouseButton({grip.X + 30, grip.Y + 40}, MouseButton::Left, false);
  Pump();
  RECT r;
  GetWindowRect(window, &r);
  EXPECT_EQ(r, Bounds(130, 140, 300, 200));
  EXPECT_EQ(GetCapture(), nullptr);
  const std::vector<UINT> loop{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE};
  EXPECT_EQ(Messages(window, loop), loop);
}

TEST_F(NonClient, ZOrderKeepsTopmostWindowsAndOwnedWindowsAbove) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND owned = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 50, 50), owner);
  HWND topmost = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 50, 50), nullptr, WS_EX_TOPMOST);
  HWND other = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 100, 100));
  EXPECT_EQ(GetTopWindow(nullptr), topmost);
  // Raises the owner within the ordinary band only: the order becomes topmost, owned, owner,
  // other.
  BringWindowToTop(owner);
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), owned);
  EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
  EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
  SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLong(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetTopWindow(nullptr), other);
  // Placed right below a window, a window takes that window's band.
  SetWindowPos(owner, other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetWindow(other, GW_HWNDNEXT), owner);
  EXPECT_TRUE(GetWindowLong(owner, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // `topmost` lost its bit above, so despite its name it now stands in the ordinary band, and
  // `other` loses its own bit by being placed below it.
  SetWindowPos(other, topmost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_FALSE(GetWindowLong(other, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetTopWindow(nullptr), owner);
}

TEST_F(NonClient, SystemMenuFollowsTheWindowAndRevertsToTheStandardOne) {
  HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200));
  HMENU menu = GetSystemMenu(window, FALSE);
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(GetSystemMenu(window, FALSE), menu) << "one menu per window";
  struct Case {
    WPARAM command;
    bool normal, maximized;
  };
  const Case cases[] = {{SC_RESTORE, false, true}, {SC_MOVE, true, false},    {SC_SIZE, true, false},
                        {SC_MINIMIZE, true, true}, {SC_MAXIMIZE, true, false}, {SC_CLOSE, true, true}};
  // GetMenuState gives all bits set for an item that does not exist, so a missing command also
  // counts as disabled here.
  auto enabled = [&](WPARAM command) { return !(GetMenuState(menu, static_cast<UINT>(command), MF_BYCOMMAND) & MF_GRAYED); };
  for (const Case& c : cases) EXPECT_EQ(enabled(c.command), c.normal) << std::hex << c.command;
  SendMessage(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  // The result is dropped: the call is made so that the item states follow the maximized window,
  // and `menu` still names the same menu.
  GetSystemMenu(window, FALSE);
  for (const Case& c : cases) EXPECT_EQ(enabled(c.command), c.maximized) << std::hex << c.command;

  // A program's change goes with revert; a window without a system menu has none.
  EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  // Reverting destroys the changed menu and returns null, so the handle must be fetched again
  // before further use.
  EXPECT_EQ(GetSystemMenu(window, TRUE), nullptr);
  EXPECT_FALSE(IsMenu(menu));
  menu = GetSystemMenu(window, FALSE);
  EXPECT_FALSE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  // No item has this identifier, and EnableMenuItem reports that as -1, seen here as an unsigned
  // value.
  EXPECT_EQ(EnableMenuItem(menu, 0x1234, MF_BYCOMMAND | MF_GRAYED), 0xFFFFFFFFu);
  DestroyWindow(window);
  EXPECT_FALSE(IsMenu(menu)) << "freed with the window";
  HWND plain = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 50, 50));
  EXPECT_EQ(GetSystemMenu(plain, FALSE), nullptr);
  DestroyWindow(plain);
}

// The caption shows the window's small icon where its system menu opens; a dialog frame shows none.
TEST_F(NonClient, TheCaptionShowsTheSmallIconWhereTheSystemMenuOpens) {
  uint32_t* bits = nullptr;
  HBITMAP colour = CreateDibSection32(16, 16, &bits);
  std::fill(bits, bits + 16 * 16, 0xFFFF0000u);
  // One bit per pixel makes 2 bytes a row and 32 for 16 rows. Zero bits in the mask let the colour
  // bitmap show everywhere.
  const BYTE clear[32] = {};
  HBITMAP mask = CreateBitmap(16, 16, 1, 1, clear);
  ICONINFO info;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  // The middle of the icon in window coordinates, as the surface is read; the hit test adds the
  // window's origin of 100 to get screen coordinates.
  const int y = GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  const int x = GetSystemMetrics(SM_CXFRAME) + 2 + GetSystemMetrics(SM_CXSMICON) / 2;
  for (DWORD exStyle : {DWORD(0), DWORD(WS_EX_DLGMODALFRAME)}) {
    SCOPED_TRACE(exStyle ? "dialog frame" : "overlapped window");
    HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 300, 200), nullptr, exStyle);
    SendMessage(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // Has the frame painted at once, so that the surface already holds the caption when its pixel
    // is read.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    PixelSurface surface;
    ASSERT_TRUE(GetWindowSurface(window, &surface));
    EXPECT_EQ(SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(100 + x, 100 + y)), exStyle ? HTCAPTION : HTSYSMENU);
    const uint32_t pixel = surface.Row32(y)[x] & 0xFFFFFF;
    if (exStyle) EXPECT_NE(pixel, 0xFF0000u);
    else EXPECT_EQ(pixel, 0xFF0000u);
    // The window goes before the icon it was given is destroyed.
    DestroyWindow(window);
  }
  DestroyIcon(icon);
  DeleteObject(colour);
  DeleteObject(mask);
}
