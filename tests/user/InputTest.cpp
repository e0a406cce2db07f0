#include <vector>

#include "UserTestSupport.h"

using Input = UserTest;

TEST_F(Input, CaptureSendsMouseToTheCapturingWindowAcrossWindows) {
  HWND left = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND right = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
  SetCapture(left);
  log.clear();
  InputMouseMove({250, 40});
  Pump();
  ASSERT_EQ(Messages(left, {WM_MOUSEMOVE}).size(), 1u);
  EXPECT_TRUE(Messages(right, {WM_MOUSEMOVE}).empty());
  for (const Recorded& r : log) {
    if (r.window == left && r.message == WM_MOUSEMOVE) {
      EXPECT_EQ(GET_X_LPARAM(r.lParam), 250);  // client coordinates of the capturing window
      EXPECT_EQ(GET_Y_LPARAM(r.lParam), 40);
    }
  }
  log.clear();
  SetCapture(right);
  EXPECT_EQ(Messages(left, {WM_CAPTURECHANGED}).size(), 1u);
  EXPECT_EQ(GetCapture(), right);
  ReleaseCapture();
  EXPECT_EQ(Messages(right, {WM_CAPTURECHANGED}).size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
}

// A press held over a window that tracks the pointer's leave, dragged off it and let go elsewhere:
// while the capture lasted the pointer counted as over the window, which hears of the leave when
// the capture goes (so that its hot look goes too). The window the drag ended over hears nothing.
TEST_F(Input, ReleasingTheCaptureAwayFromATrackingWindowTellsItThePointerLeft) {
  HWND left = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND right = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
  InputMouseMove({50, 40});
  Pump();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, left, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  SetCapture(left);
  InputMouseMove({250, 40});
  Pump();
  EXPECT_TRUE(Messages(left, {WM_MOUSELEAVE}).empty()) << "captured, the pointer counts as over it";
  log.clear();
  ReleaseCapture();
  Pump();
  EXPECT_EQ(Messages(left, {WM_MOUSELEAVE}).size(), 1u);
  EXPECT_TRUE(Messages(right, {WM_MOUSEMOVE}).empty());
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTimeAndPlace) {
  HWND plain = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND dbl = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100), nullptr, 0, true);
  const std::vector<UINT> downs{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
  Click({10, 10});
  Click({10, 10});
  Pump();
  EXPECT_EQ(Messages(plain, downs), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  struct Case { int secondX; uint64_t delay; UINT expected; };
  const Case cases[] = {{210, 100, WM_LBUTTONDBLCLK}, {210, 501, WM_LBUTTONDOWN}, {240, 100, WM_LBUTTONDOWN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondX);
    clock.Advance(1000);
    Click({210, 10});
    Pump();
    clock.Advance(c.delay);
    log.clear();
    Click({c.secondX, 10});
    Pump();
    EXPECT_EQ(Messages(dbl, downs), (std::vector<UINT>{c.expected}));
  }
  // A third click after a double click starts over.
  clock.Advance(1000);
  Click({210, 10});
  Click({210, 10});
  Pump();
  log.clear();
  Click({210, 10});
  Pump();
  EXPECT_EQ(Messages(dbl, downs), (std::vector<UINT>{WM_LBUTTONDOWN}));
}

namespace {
LRESULT SwallowPresses(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == WM_LBUTTONDOWN) return 1;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

// Two presses pair only when the window saw the first one on the same part of itself: a press on
// the client area and one on the caption icon a moment later at the same place (the window
// moved, its hit test changed) must not make a double click on the icon, which closes the window;
// nor may a press a hook swallowed (one that closed a popup) or one on a disabled window.
TEST_F(Input, ADoubleClickPairsPressesItsWindowSawOnOnePart) {
  HWND window = Create(WS_POPUP | WS_VISIBLE | WS_SYSMENU, Bounds(0, 0, 100, 100), nullptr, 0, true);
  LRESULT part = HTCLIENT;
  handlers[window] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_NCHITTEST) return false;
    *r = part;
    return true;
  };
  const std::vector<UINT> downs{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK};
  Click({10, 10});
  Pump();
  part = HTSYSMENU;
  clock.Advance(100);
  Click({10, 10});
  Pump();
  EXPECT_EQ(Messages(window, downs), (std::vector<UINT>{WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}));
  EXPECT_TRUE(IsWindow(window)) << "a press on the client and one on the icon closed the window";

  part = HTCLIENT;
  struct Case {
    const char* what;
    std::function<void()> first;
  };
  const Case cases[] = {
      {"swallowed by a hook",
       [&] {
         HHOOK hook = SetWindowsHookEx(WH_MOUSE, SwallowPresses, nullptr, GetCurrentThreadId());
         Click({10, 10});
         Pump();
         UnhookWindowsHookEx(hook);
       }},
      {"on the window while disabled, after one it saw",
       [&] {
         Click({10, 10});
         Pump();
         clock.Advance(100);
         EnableWindow(window, FALSE);
         Click({10, 10});
         Pump();
         EnableWindow(window, TRUE);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clock.Advance(1000);
    c.first();
    clock.Advance(100);
    log.clear();
    Click({10, 10});
    Pump();
    EXPECT_EQ(Messages(window, downs), (std::vector<UINT>{WM_LBUTTONDOWN}));
  }

  // Two presses on the icon itself are the double click that closes the window.
  clock.Advance(1000);
  part = HTSYSMENU;
  Click({10, 10});
  clock.Advance(100);
  Click({10, 10});
  Pump();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(Input, HitTestingRespectsTransparentChildrenAndRegions) {
  HWND parent = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
  HWND below = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 100, 100), parent);
  HWND overlay = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 100, 100), parent);
  SetWindowPos(overlay, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND round = Create(WS_CHILD | WS_VISIBLE, Bounds(100, 100, 100, 100), parent);
  SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), TRUE);
  EXPECT_EQ(WindowFromPoint({50, 50}), overlay);
  handlers[overlay] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_NCHITTEST) return false;
    *r = HTTRANSPARENT;
    return true;
  };
  EXPECT_EQ(WindowFromPoint({50, 50}), below);
  EXPECT_EQ(WindowFromPoint({150, 150}), round);
  EXPECT_EQ(WindowFromPoint({103, 103}), parent);  // inside the rectangle, outside the ellipse
  EXPECT_EQ(ChildWindowFromPoint(parent, {103, 103}), parent);
  EXPECT_EQ(ChildWindowFromPoint(parent, {150, 150}), round);
  EnableWindow(below, FALSE);
  EXPECT_EQ(WindowFromPoint({50, 50}), parent);  // disabled children pass the point to the parent
  EXPECT_EQ(ChildWindowFromPointEx(parent, {50, 50}, CWP_SKIPDISABLED), overlay);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(round, copy), ERROR);
  RECT box;
  GetRgnBox(copy, &box);
  EXPECT_EQ(box, Rect(0, 0, 100, 100));
  DeleteObject(copy);
}

// A click a loop peeked at (which routes it) before a modal box disabled its window is routed
// again when it is taken: it finds the window disabled and never reaches it.
TEST_F(Input, AClickPeekedBeforeItsWindowIsDisabledDoesNotReachIt) {
  HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 200, 200));
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), window);
  Pump();
  Click(ScreenPoint(child, 5, 5));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
  EXPECT_EQ(msg.hwnd, child);
  log.clear();
  EnableWindow(window, FALSE);
  Pump();
  EXPECT_TRUE(Messages(child, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  EXPECT_TRUE(Messages(window, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

// A drag looked at before its press was handled: the release was routed to the window under the
// pointer while nobody held the mouse. The press takes the capture, and the release, routed again,
// reaches the window that holds it and lets it go; the next click goes where it is made. A double
// click routed ahead stays a double click when it is routed again.
TEST_F(Input, InputLookedAtAheadFollowsTheCaptureItsPressTook) {
  HWND field = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, 0, true);
  HWND list = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
  handlers[field] = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) SetCapture(w);
    if (m == WM_LBUTTONUP && GetCapture() == w) ReleaseCapture();
    return false;
  };
  InputMouseButton({10, 10}, MouseButton::Left, true);
  InputMouseMove({250, 40});
  InputMouseButton({250, 40}, MouseButton::Left, false);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) << "a look for keys routes the mouse";
  Pump();
  EXPECT_EQ(Messages(field, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_TRUE(Messages(list, {WM_LBUTTONUP}).empty());
  EXPECT_EQ(GetCapture(), nullptr) << "the field kept the mouse";
  log.clear();
  Click(ScreenPoint(list, 5, 5));
  Pump();
  EXPECT_EQ(Messages(list, {WM_LBUTTONDOWN}).size(), 1u);
  EXPECT_TRUE(Messages(field, {WM_LBUTTONDOWN}).empty());

  log.clear();
  clock.Advance(1000);
  Click({10, 10});
  Click({10, 10});
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  Pump();
  EXPECT_EQ(Messages(field, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

// A double click whose first click opens a window under the pointer: its second press, looked at
// ahead while the first window held the mouse, reaches the new window as a press of its own (a
// double click there would open what it lands on, as a file dialog's list opens a file).
TEST_F(Input, ASecondPressRoutedAgainToAnotherWindowIsNoDoubleClick) {
  HWND field = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, 0, true);
  HWND box = nullptr;
  handlers[field] = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) SetCapture(w);
    if (m == WM_LBUTTONUP && !box) {
      MSG look;
      EXPECT_FALSE(PeekMessage(&look, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
      ReleaseCapture();
      box = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), nullptr, 0, true);
    }
    return false;
  };
  Click({10, 10});
  Click({10, 10});
  Pump();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Messages(field, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), std::vector<UINT>{WM_LBUTTONDOWN});
  EXPECT_EQ(Messages(box, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), std::vector<UINT>{WM_LBUTTONDOWN});
}

// A window that is hidden or disabled lets go of the mouse, also when a window inside it holds
// it: the next click goes where it is made, not to a window nobody sees or that waits.
TEST_F(Input, AHiddenOrDisabledWindowLetsGoOfTheMouse) {
  HWND other = Create(WS_POPUP | WS_VISIBLE, Bounds(300, 0, 100, 100));
  struct Case {
    const char* what;
    void (*take)(HWND);
    void (*give)(HWND);
  };
  const Case cases[] = {
      {"hidden", [](HWND w) { ShowWindow(w, SW_HIDE); }, [](HWND w) { ShowWindow(w, SW_SHOW); }},
      {"disabled", [](HWND w) { EnableWindow(w, FALSE); }, [](HWND w) { EnableWindow(w, TRUE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 200, 200));
    HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), window);
    SetCapture(child);
    c.take(window);
    EXPECT_EQ(GetCapture(), nullptr);
    log.clear();
    Click(ScreenPoint(other, 5, 5));
    Pump();
    EXPECT_EQ(Messages(other, {WM_LBUTTONDOWN}).size(), 1u);
    EXPECT_TRUE(Messages(child, {WM_LBUTTONDOWN}).empty());
    // Shown or enabled again, it has no mouse to take back.
    c.give(window);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(window);
  }
}

TEST_F(Input, FocusAndActivationFollowThePlatformOrder) {
  HWND first = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 200, 200));
  HWND edit = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 20), first);
  HWND second = Create(WS_OVERLAPPEDWINDOW, Bounds(300, 0, 200, 200));
  SetFocus(edit);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), edit);
  log.clear();
  ShowWindow(second, SW_SHOW);
  const std::vector<UINT> watched{WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_ACTIVATEAPP};
  std::vector<std::pair<HWND, UINT>> order;
  for (const Recorded& r : log) {
    if (std::find(watched.begin(), watched.end(), r.message) != watched.end()) order.push_back({r.window, r.message});
  }
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{first, WM_NCACTIVATE},
                                                       {first, WM_ACTIVATE},
                                                       {second, WM_NCACTIVATE},
                                                       {second, WM_ACTIVATE},
                                                       {edit, WM_KILLFOCUS},
                                                       {second, WM_SETFOCUS}}));
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);
  // Hiding the active window hands activation back.
  ShowWindow(second, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), first);
  // Losing the application sends WM_ACTIVATEAPP(FALSE) and takes the focus away.
  log.clear();
  InputDeactivateApp();
  EXPECT_EQ(Messages(first, {WM_ACTIVATEAPP}).size(), 1u);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(Input, ClickActivatesUnlessTheWindowAnswersNoActivate) {
  HWND active = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND other = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
  SetActiveWindow(active);
  handlers[other] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_MOUSEACTIVATE) return false;
    *r = MA_NOACTIVATE;
    return true;
  };
  Click({250, 50});
  Pump();
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(Messages(other, {WM_LBUTTONDOWN}).size(), 1u);
  handlers.erase(other);
  Click({250, 50});
  Pump();
  EXPECT_EQ(GetActiveWindow(), other);
}

// A key routed to its focus window, which a handler then destroys before the key is taken, goes
// to the focus of the moment instead: the key state follows it.
TEST_F(Input, KeysRoutedToADestroyedWindowGoWhereTheFocusIsNow) {
  HWND first = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND second = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  SetFocus(first);
  handlers[first] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m != WM_KEYDOWN || w != 'X') return false;
    // Looking ahead for a message that is not there routes the keys queued behind this one here.
    MSG ahead;
    PeekMessage(&ahead, nullptr, WM_SYSCHAR, WM_SYSCHAR, PM_NOREMOVE);
    SetFocus(second);
    DestroyWindow(first);
    return false;
  };
  InputKey(VK_CONTROL, true);
  InputKey('X', true);
  InputKey('X', false);
  InputKey(VK_CONTROL, false);
  Pump();
  EXPECT_FALSE(GetKeyState(VK_CONTROL) & 0x8000);
  EXPECT_FALSE(GetKeyState('X') & 0x8000);
  EXPECT_EQ(Messages(second, {WM_KEYUP}), (std::vector<UINT>{WM_KEYUP, WM_KEYUP}));
}

// A look for no input message (a loop's look for WM_QUIT) routes none of it: the keys behind a
// click not yet taken go to the control the click gives the focus, not to the one that had it.
TEST_F(Input, KeysBehindAClickGoWhereItPutsTheFocusPastALookForNoInput) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 100));
  HWND name = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 200, 40), window);
  HWND output = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 50, 200, 40), window);
  SetFocus(name);
  handlers[output] = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_LBUTTONDOWN) SetFocus(output);
    return false;
  };
  InputMouseButton({20, 70}, MouseButton::Left, true);
  InputMouseButton({20, 70}, MouseButton::Left, false);
  InputKey('X', true);
  InputKey('X', false);
  MSG quit;
  EXPECT_FALSE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  Pump();
  EXPECT_EQ(Messages(output, {WM_KEYDOWN, WM_KEYUP}), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  EXPECT_TRUE(Messages(name, {WM_KEYDOWN, WM_KEYUP}).empty());
}

TEST_F(Input, KeysTranslateToCharactersAndSystemKeys) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  SetFocus(window);
  std::vector<WPARAM> chars;
  handlers[window] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_CHAR) chars.push_back(w);
    return false;
  };
  InputKey('A', true);
  InputKey('A', false);
  InputKey(VK_SHIFT, true);
  InputKey('A', true);
  InputKey('A', false);
  InputKey(VK_SHIFT, false);
  InputKey('E', true, 0xE9);  // the backend says which character the key typed
  InputKey('E', false);
  Pump();
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'A', 0xC3, 0xA9}));
  log.clear();
  InputKey(VK_MENU, true);
  InputKey('F', true);
  Pump();
  EXPECT_EQ(Messages(window, {WM_SYSKEYDOWN, WM_SYSCHAR, WM_KEYDOWN}),
            (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR}));
  EXPECT_TRUE(GetKeyState(VK_MENU) & 0x8000);
  InputKey('F', false);
  InputKey(VK_MENU, false);
  Pump();
  EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
  // Shift+F10 asks for the context menu at (-1, -1).
  log.clear();
  InputKey(VK_SHIFT, true);
  InputKey(VK_F10, true);
  Pump();
  InputKey(VK_F10, false);
  InputKey(VK_SHIFT, false);
  Pump();
  bool keyboardMenu = false;
  for (const Recorded& r : log) {
    if (r.message == WM_CONTEXTMENU && r.lParam == -1) keyboardMenu = true;
  }
  EXPECT_TRUE(keyboardMenu);
}

// More keys than the character slots go round wait at once (a long line typed while the program
// was busy): each still types its own character, in order.
TEST_F(Input, ALongLineTypedAheadKeepsEveryCharacter) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  SetFocus(window);
  std::string typed;
  handlers[window] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_CHAR) typed += static_cast<char>(w);
    return false;
  };
  std::string line;
  for (int i = 0; i < 600; ++i) line += static_cast<char>('a' + i % 26);
  for (char c : line) {
    InputKey(static_cast<UINT>(c - 'a' + 'A'), true, static_cast<uint32_t>(c));
    InputKey(static_cast<UINT>(c - 'a' + 'A'), false);
  }
  Pump();
  EXPECT_EQ(typed, line);
}

TEST_F(Input, TrackMouseEventPostsLeaveOnce) {
  HWND a = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND b = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 0, 100, 100));
  InputMouseMove({50, 50});
  Pump();
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = a;
  ASSERT_TRUE(TrackMouseEvent(&track));
  InputMouseMove({60, 50});
  Pump();
  EXPECT_TRUE(Messages(a, {WM_MOUSELEAVE}).empty());
  InputMouseMove({150, 50});
  InputMouseMove({50, 50});
  InputMouseMove({150, 50});
  Pump();
  EXPECT_EQ(Messages(a, {WM_MOUSELEAVE}).size(), 1u);
  EXPECT_TRUE(Messages(b, {WM_MOUSELEAVE}).empty());
}

// The pointer over another program's window that stands over ours, or on a desktop whose X server
// keeps its last point on ours: no window of ours is under it, until it moves onto one again.
TEST_F(Input, APointerAwayOverAWindowOfOursReachesNone) {
  HWND a = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  InputMouseMove({50, 50});
  Pump();
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  const size_t moves = Messages(a, {WM_MOUSEMOVE}).size();
  InputMouseAway({50, 50});
  Pump();
  EXPECT_EQ(Messages(a, {WM_MOUSELEAVE}).size(), 1u);
  EXPECT_EQ(Messages(a, {WM_MOUSEMOVE}).size(), moves) << "the move went to the window not ours";
  EXPECT_EQ(WindowFromPoint({50, 50}), nullptr);
  EXPECT_EQ(WindowFromPoint({60, 50}), a) << "only the pointer's point is covered";
  InputMouseMove({50, 50});
  Pump();
  EXPECT_EQ(WindowFromPoint({50, 50}), a);
  EXPECT_EQ(Messages(a, {WM_MOUSEMOVE}).size(), moves + 1);
}

TEST_F(Input, DragDetectRunsItsOwnLoop) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  InputMouseButton({50, 50}, MouseButton::Left, true);
  Pump();
  InputMouseMove({51, 51});
  InputMouseMove({60, 50});
  EXPECT_TRUE(DragDetect(window, {50, 50}));
  EXPECT_EQ(GetCapture(), nullptr);
  InputMouseMove({61, 50});
  InputMouseButton({61, 50}, MouseButton::Left, false);
  EXPECT_FALSE(DragDetect(window, {61, 50}));
}

// A loop that looks only at keys leaves a mouse message in the queue; waiting then waits for
// something new instead of returning at once for the message it already passed over.
TEST_F(Input, WaitingPassesOverInputAFilteredLookLeft) {
  Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  InputMouseMove({40, 40});
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(GetInputState());
  InputMouseMove({45, 40});
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
}

// The wheel goes to the window under the pointer, as on the desktop, not to the focus; a window
// that a modal one disables takes none, and while a window holds the mouse the focus has it.
TEST_F(Input, TheWheelGoesToTheWindowUnderThePointer) {
  HWND focused = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND other = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), other);
  SetFocus(focused);
  log.clear();
  InputMouseWheel({220, 20}, -120);
  Pump();
  EXPECT_EQ(Messages(child, {WM_MOUSEWHEEL}).size(), 1u);
  EXPECT_TRUE(Messages(focused, {WM_MOUSEWHEEL}).empty());

  log.clear();
  InputMouseWheel({1000, 500}, -120);  // over no window
  Pump();
  EXPECT_EQ(Messages(focused, {WM_MOUSEWHEEL}).size(), 1u);

  log.clear();
  SetCapture(focused);
  InputMouseWheel({220, 20}, 120);
  Pump();
  ReleaseCapture();
  EXPECT_EQ(Messages(focused, {WM_MOUSEWHEEL}).size(), 1u);
  EXPECT_TRUE(Messages(child, {WM_MOUSEWHEEL}).empty());

  log.clear();
  EnableWindow(other, FALSE);
  InputMouseWheel({220, 20}, 120);
  Pump();
  EXPECT_TRUE(Messages(child, {WM_MOUSEWHEEL}).empty());
  EXPECT_TRUE(Messages(other, {WM_MOUSEWHEEL}).empty());
  EXPECT_TRUE(Messages(focused, {WM_MOUSEWHEEL}).empty());
}

// Input a routed call gives (a key the backend hands to the input method as it is routed) takes
// the call's place, ahead of what came in while the call waited: Alt's press routed so, then the
// window manager taking the keyboard for an Alt+drag, then the release is no lone Alt.
TEST_F(Input, InputARoutedCallGivesTakesTheCallsPlace) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  SetFocus(window);
  std::vector<UINT> heard;
  bool alone = true;
  handlers[window] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_SYSKEYDOWN || m == WM_SYSKEYUP || m == WM_KEYDOWN || m == WM_KEYUP) heard.push_back(m);
    if (m == WM_SYSKEYUP && w == VK_MENU) alone = KeyPressedAlone(VK_MENU);
    return false;
  };
  InputRoutedCall([] { InputKey(VK_LMENU, true); });
  InputKeyboardTaken();
  InputRoutedCall([] { InputKey(VK_LMENU, false); });
  Pump();
  EXPECT_EQ(heard, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYUP}));
  EXPECT_FALSE(alone);
}

// What the window hears at Alt's release: whether Alt was pressed alone. Another key, or another
// program taking the keyboard (a window manager's Alt+Space), in between makes it not so; a key
// repeating or the keyboard taken before the press does not. An Alt whose press another program
// had is never alone.
TEST_F(Input, AltStandsAloneUntilAnotherKeyOrAnotherProgramTakesTheKeyboard) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  SetFocus(window);
  bool alone = false;
  handlers[window] = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_SYSKEYUP && w == VK_MENU) alone = KeyPressedAlone(VK_MENU);
    return false;
  };
  const auto key = [](UINT vk) {
    InputKey(vk, true);
    InputKey(vk, false);
  };
  const struct {
    const char* name;
    std::function<void()> before, between;
    bool alone;
    bool pressedHere = true;
  } kCases[] = {
      {"alone", [] {}, [] {}, true},
      {"repeating", [] {}, [] { InputKey(VK_MENU, true); }, true},
      {"with F", [] {}, [&] { key('F'); }, false},
      {"the keyboard taken", [] {}, [] { InputKeyboardTaken(); }, false},
      // Alt+click: the click may be the program's or the window manager's (which takes the pointer).
      {"with a click",
       [] {},
       [] {
         InputMouseButton({20, 20}, MouseButton::Left, true);
         InputMouseButton({20, 20}, MouseButton::Left, false);
       },
       false},
      {"the keyboard taken before", [] { InputKeyboardTaken(); }, [] {}, true},
      // Alt+Tab from another program back into ours: Alt's press went there.
      {"pressed in another program, after a lone Alt here", [&] { key(VK_LMENU); }, [] {}, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    alone = !c.alone;
    c.before();
    if (c.pressedHere) InputKey(VK_LMENU, true);
    else InputKeyHeldFromElsewhere(VK_LMENU);
    Pump();
    c.between();
    InputKey(VK_LMENU, false);
    Pump();
    EXPECT_EQ(alone, c.alone);
  }
}
