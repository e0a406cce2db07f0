/*
 * Runs message, mouse and keyboard hooks against the fixture's windows and compares what the hooks
 * saw with what the windows received. Hook procedures are plain functions, so their handles, the
 * saved window procedure and the recordings live in globals that the tests share. A test therefore
 * clears the global recordings it reads before it installs its hooks, and keeps each handle for
 * the procedure to pass to CallNextHookEx. Injected keys and clicks meet the hooks while the queue
 * is pumped or peeked, so a test pumps before it unhooks.
 */
#include "UserTestSupport.h"

#include <algorithm>

using Hooks = UserTest;

namespace {

HHOOK gHook = nullptr;
HHOOK gSecond = nullptr;
std::vector<std::string> gHookCalls;
HWND gBlocked = nullptr;
// What BlockerStub puts back. There is one slot, so one swallowed message must be finished before
// the next is set up.
WNDPROC gSaved = nullptr;

// Swallows exactly one message: the procedure is replaced by a stub that puts it back.
LRESULT BlockerStub(HWND h, UINT, WPARAM, LPARAM) {
  SetWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(gSaved));
  // The sender gets this 1 as the message's result.
  return 1;
}

// A call hook cannot stop a message by its return value, so this one swaps the window's procedure.
// The sender reads the procedure after the hooks have run, finds the stub and calls that instead.
LRESULT CallWndProcHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* call = reinterpret_cast<CWPSTRUCT*>(lParam);
  if (call->hwnd == gBlocked && call->message == WM_USER) {
    gSaved = reinterpret_cast<WNDPROC>(GetWindowLongPtr(call->hwnd, GWL_WNDPROC));
    SetWindowLongPtr(call->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(BlockerStub));
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

LRESULT GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  // The hook works on the structure the retrieving loop is about to get, so the loop receives
  // WM_NULL in place of the key press.
  if (msg->message == WM_SYSKEYDOWN) msg->message = WM_NULL;
  return CallNextHookEx(gHook, code, wParam, lParam);
}

LRESULT MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  // A nonzero result discards the message, and leaving out CallNextHookEx keeps it from older
  // hooks too.
  if (wParam == WM_LBUTTONDOWN) return 1;
  return CallNextHookEx(gHook, code, wParam, lParam);
}

// The older of the two hooks: an entry from it would show that the chain went on past SecondHook.
LRESULT FirstHook(int code, WPARAM wParam, LPARAM lParam) {
  gHookCalls.push_back("first");
  return CallNextHookEx(gHook, code, wParam, lParam);
}

LRESULT SecondHook(int code, WPARAM wParam, LPARAM lParam) {
  gHookCalls.push_back("second");
  // Unhooking both, the running one included, in the middle of the chain.
  UnhookWindowsHookEx(gSecond);
  UnhookWindowsHookEx(gHook);
  // The handle passed here is already unhooked. The call must still return, and it must not reach
  // FirstHook, which is gone as well.
  return CallNextHookEx(gSecond, code, wParam, lParam);
}

}  // namespace

TEST_F(Hooks, CallWndProcHookSwallowsAMessageThroughTheProcedureItReads) {
  HWND window = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  gBlocked = window;
  gHook = SetWindowsHookEx(WH_CALLWNDPROC, CallWndProcHook, nullptr, GetCurrentThreadId());
  log.clear();
  EXPECT_EQ(SendMessage(window, WM_USER, 0, 0), 1);
  EXPECT_TRUE(Messages(window, {WM_USER}).empty());
  // The hook does not match this message, so its arrival shows that the stub put the window's own
  // procedure back.
  SendMessage(window, WM_USER + 1, 0, 0);
  EXPECT_EQ(Messages(window, {WM_USER + 1}).size(), 1u);
  UnhookWindowsHookEx(gHook);
}

TEST_F(Hooks, GetMessageHookRewritesAndMouseHookDiscards) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 100, 100));
  SetFocus(window);
  gHook = SetWindowsHookEx(WH_GETMESSAGE, GetMessageHook, nullptr, GetCurrentThreadId());
  // Alt's press and the press of X under it both come as WM_SYSKEYDOWN, so the hook has two
  // messages to rewrite.
  InputKey(VK_MENU, true);
  InputKey('X', true);
  Pump();
  UnhookWindowsHookEx(gHook);
  // Both keys are let go so that Alt is not held during the click below.
  InputKey('X', false);
  InputKey(VK_MENU, false);
  EXPECT_TRUE(Messages(window, {WM_SYSKEYDOWN}).empty());

  gHook = SetWindowsHookEx(WH_MOUSE, MouseHook, nullptr, GetCurrentThreadId());
  log.clear();
  Click({50, 50});
  Pump();
  UnhookWindowsHookEx(gHook);
  EXPECT_EQ(Messages(window, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONUP}));
}

TEST_F(Hooks, NewestHookRunsFirstAndUnhookingInsideAHookIsSafe) {
  HWND window = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  gHookCalls.clear();
  gHook = SetWindowsHookEx(WH_CALLWNDPROC, FirstHook, nullptr, 0);
  gSecond = SetWindowsHookEx(WH_CALLWNDPROC, SecondHook, nullptr, 0);
  SendMessage(window, WM_USER, 0, 0);
  // The chain is empty by now, so the list keeps the single "second" from the first send.
  SendMessage(window, WM_USER, 0, 0);
  EXPECT_EQ(gHookCalls, (std::vector<std::string>{"second"}));
  EXPECT_FALSE(UnhookWindowsHookEx(gHook));
}

namespace {

std::vector<UINT> gSeen;
std::vector<UINT> gSeenAfter;

LRESULT RecordingCallHook(int code, WPARAM wParam, LPARAM lParam) {
  gSeen.push_back(reinterpret_cast<CWPSTRUCT*>(lParam)->message);
  return CallNextHookEx(gHook, code, wParam, lParam);
}

// Runs once the window's procedure has returned. CWPRETSTRUCT begins with the result, which
// CWPSTRUCT lacks, so casting to the other type would read the wrong field.
LRESULT RecordingReturnHook(int code, WPARAM wParam, LPARAM lParam) {
  gSeenAfter.push_back(reinterpret_cast<CWPRETSTRUCT*>(lParam)->message);
  return CallNextHookEx(gSecond, code, wParam, lParam);
}

// Swallows an inactive-caption request through the procedure read after the hooks.
LRESULT NcActivateBlocker(int code, WPARAM wParam, LPARAM lParam) {
  auto* call = reinterpret_cast<CWPSTRUCT*>(lParam);
  // A wParam of 0 asks for the inactive caption; the window being activated gets a nonzero one and
  // is left alone.
  if (call->message == WM_NCACTIVATE && call->wParam == 0) {
    gSaved = reinterpret_cast<WNDPROC>(GetWindowLongPtr(call->hwnd, GWL_WNDPROC));
    SetWindowLongPtr(call->hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(BlockerStub));
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

bool Saw(const std::vector<UINT>& seen, UINT message) {
  return std::find(seen.begin(), seen.end(), message) != seen.end();
}

}  // namespace

TEST_F(Hooks, MessagesTheWindowManagerSendsItselfPassTheCallHooks) {
  // Created before the hooks, so its own creation is not recorded; it later takes the focus from
  // the child.
  HWND other = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 200, 50, 50));
  gSeen.clear();
  gSeenAfter.clear();
  gHook = SetWindowsHookEx(WH_CALLWNDPROC, RecordingCallHook, nullptr, GetCurrentThreadId());
  gSecond = SetWindowsHookEx(WH_CALLWNDPROCRET, RecordingReturnHook, nullptr, GetCurrentThreadId());
  HWND window = Create(WS_POPUP | WS_BORDER, Bounds(10, 10, 100, 100));
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(5, 5, 20, 20), window);
  ShowWindow(window, SW_SHOW);
  SetActiveWindow(nullptr);
  SetWindowPos(window, nullptr, 20, 20, 120, 120, SWP_NOZORDER);
  SetForegroundWindow(window);
  SetFocus(child);
  SetCapture(child);
  ReleaseCapture();
  SetFocus(other);
  // RDW_UPDATENOW has the frame, background and client painted within the call, so those messages
  // are recorded without a pump.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_UPDATENOW);
  POINT p = ScreenPoint(window, 50, 50);
  // Called for its side effect: the search asks the window with WM_NCHITTEST.
  WindowFromPoint(p);
  ShowWindow(window, SW_HIDE);
  DestroyWindow(window);
  const UINT kSent[] = {WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                        WM_NCCALCSIZE, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS,
                        WM_CAPTURECHANGED, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_NCHITTEST, WM_DESTROY,
                        WM_NCDESTROY};
  for (UINT message : kSent) {
    SCOPED_TRACE(message);
    EXPECT_TRUE(Saw(gSeen, message));
    EXPECT_TRUE(Saw(gSeenAfter, message));
  }
  // A posted message is dispatched, not sent: it stays out of the chain.
  gSeen.clear();
  PostMessage(other, WM_USER + 7, 0, 0);
  Pump();
  EXPECT_FALSE(Saw(gSeen, WM_USER + 7));
  UnhookWindowsHookEx(gSecond);
  UnhookWindowsHookEx(gHook);
}

TEST_F(Hooks, ACallHookSwallowsTheInactiveCaptionOfADeactivatedWindow) {
  HWND first = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 50, 50));
  HWND second = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 10, 50, 50));
  SetForegroundWindow(first);
  gHook = SetWindowsHookEx(WH_CALLWNDPROC, NcActivateBlocker, nullptr, GetCurrentThreadId());
  log.clear();
  // Deactivates the first window. The stub takes its WM_NCACTIVATE and restores the procedure, so
  // the WM_ACTIVATE that follows must still arrive.
  SetForegroundWindow(second);
  UnhookWindowsHookEx(gHook);
  EXPECT_TRUE(Messages(first, {WM_NCACTIVATE}).empty());
  EXPECT_FALSE(Messages(first, {WM_ACTIVATE}).empty());
  EXPECT_EQ(GetWindowLongPtr(first, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(gSaved));
}

namespace {

// The older of two mouse hooks reads what the newer one wrote into the structure.
std::vector<std::pair<UINT, UINT>> gMouseSeen;  // message, hit-test code
std::vector<DWORD> gWheelData;
LRESULT RewritingMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
  // Changes the structure in place; -2 is the value of HTERROR, which a click on the client area
  // would not give.
  if (wParam == WM_LBUTTONDOWN) info->wHitTestCode = static_cast<UINT>(-2);
  return CallNextHookEx(gSecond, code, wParam, lParam);
}
LRESULT ReadingMouseHook(int code, WPARAM wParam, LPARAM lParam) {
  auto* info = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam);
  gMouseSeen.emplace_back(static_cast<UINT>(wParam), info->wHitTestCode);
  // The wheel's turn is in the extended structure, whose mouseData is read for wheel messages
  // alone.
  if (wParam == WM_MOUSEWHEEL) gWheelData.push_back(reinterpret_cast<MOUSEHOOKSTRUCTEX*>(lParam)->mouseData);
  return CallNextHookEx(gHook, code, wParam, lParam);
}

std::vector<std::pair<WPARAM, LPARAM>> gKeysSeen;
LRESULT KeyRecordingHook(int code, WPARAM wParam, LPARAM lParam) {
  gKeysSeen.emplace_back(wParam, lParam);
  return CallNextHookEx(gHook, code, wParam, lParam);
}

}  // namespace

TEST_F(Hooks, AMouseHookMayRewriteTheStructureForTheHooksAfterIt) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 100, 100));
  SetFocus(window);
  gMouseSeen.clear();
  gWheelData.clear();
  gHook = SetWindowsHookEx(WH_MOUSE, ReadingMouseHook, nullptr, GetCurrentThreadId());
  // Installed last and so run first. In the opposite order the reading hook would see the hit code
  // before it was rewritten.
  gSecond = SetWindowsHookEx(WH_MOUSE, RewritingMouseHook, nullptr, GetCurrentThreadId());
  Click({50, 50});
  InputMouseWheel({50, 50}, -120);
  Pump();
  UnhookWindowsHookEx(gSecond);
  UnhookWindowsHookEx(gHook);
  // Finds the first record of a message. The cast to int lets -2 compare as negative, and 999
  // means that the message never came.
  auto seen = [](UINT message) {
    for (auto [m, hit] : gMouseSeen)
      if (m == message) return static_cast<int>(hit);
    return 999;
  };
  EXPECT_EQ(seen(WM_LBUTTONDOWN), -2);
  EXPECT_EQ(seen(WM_LBUTTONUP), HTCLIENT);
  ASSERT_EQ(gWheelData.size(), 1u);
  // The turn is a signed 16-bit number in the high word: -120 is stored as 0xFF88, which would
  // read as 65416 without the cast.
  EXPECT_EQ(static_cast<int16_t>(HIWORD(gWheelData[0])), -120);
}

TEST_F(Hooks, AMouseHookSeesPressesOnADisabledWindowWithTheErrorHitCode) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 100, 100));
  EnableWindow(window, FALSE);
  gMouseSeen.clear();
  gHook = SetWindowsHookEx(WH_MOUSE, ReadingMouseHook, nullptr, GetCurrentThreadId());
  Click({50, 50});
  Pump();
  UnhookWindowsHookEx(gHook);
  // A disabled window yields no client hit, so the hook is shown the press and the release as
  // non-client messages.
  std::vector<std::pair<UINT, UINT>> expected{{WM_NCLBUTTONDOWN, static_cast<UINT>(HTERROR)},
                                              {WM_NCLBUTTONUP, static_cast<UINT>(HTERROR)}};
  std::vector<std::pair<UINT, UINT>> presses;
  // Pointer moves are left out, so that just presses and releases are compared.
  for (auto seen : gMouseSeen)
    if (seen.first != WM_NCMOUSEMOVE) presses.push_back(seen);
  EXPECT_EQ(presses, expected);
  // The window itself got none of it.
  EXPECT_TRUE(Messages(window, {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}).empty());
}

TEST_F(Hooks, AKeyboardHookSeesTheAltContextAndTheReleaseBits) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 100, 100));
  SetFocus(window);
  gKeysSeen.clear();
  gHook = SetWindowsHookEx(WH_KEYBOARD, KeyRecordingHook, nullptr, GetCurrentThreadId());
  InputKey(VK_MENU, true);
  InputKey('F', true);
  InputKey('F', false);
  InputKey(VK_MENU, false);
  InputKey('F', true);
  Pump();
  UnhookWindowsHookEx(gHook);
  InputKey('F', false);
  Pump();
  struct Bits {
    WPARAM key;
    bool alt, up;
  };
  // Bit 29 tells whether Alt is down and bit 31 whether the key is being released. Alt's own press
  // already has bit 29 set, while its release has it clear, so that row is false, true.
  const Bits kExpected[] = {{VK_MENU, true, false}, {'F', true, false}, {'F', true, true}, {VK_MENU, false, true},
                            {'F', false, false}};
  ASSERT_EQ(gKeysSeen.size(), std::size(kExpected));
  for (size_t i = 0; i < gKeysSeen.size(); ++i) {
    SCOPED_TRACE(i);
    // Made unsigned so that shifting by 31 leaves 0 or 1; a release sets the top bit, and a signed
    // shift would spread it.
    auto flags = static_cast<uint32_t>(gKeysSeen[i].second);
    EXPECT_EQ(gKeysSeen[i].first, kExpected[i].key);
    EXPECT_EQ((flags >> 29) & 1, kExpected[i].alt ? 1u : 0u);
    EXPECT_EQ(flags >> 31, kExpected[i].up ? 1u : 0u);
  }
}

namespace {

LRESULT AltReleaseEatingHook(int code, WPARAM wParam, LPARAM lParam) {
  // Takes Alt's release and lets its press through, so the window hears one message of the pair.
  if (wParam == VK_MENU && (static_cast<uint32_t>(lParam) >> 31)) return 1;
  return CallNextHookEx(gHook, code, wParam, lParam);
}

}  // namespace

TEST_F(Hooks, AKeyTheHookTakesChangesTheKeyStateAfterTheKeysBeforeIt) {
  HWND window = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 100, 100));
  SetFocus(window);
  gHook = SetWindowsHookEx(WH_KEYBOARD, AltReleaseEatingHook, nullptr, GetCurrentThreadId());
  InputKey(VK_MENU, true);
  InputKey(VK_MENU, false);
  // A loop that only looks for a quit routes both keys (the hook takes the release) and takes none.
  MSG quit;
  EXPECT_FALSE(PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  // The bit 0x8000 is set while a key is down. Alt must read as up already, though its press is
  // still in the queue.
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
  // Delivers the waiting press. If that were to set the key state again after the release had
  // cleared it, Alt would stay down with no release left to come.
  Pump();
  UnhookWindowsHookEx(gHook);
  EXPECT_EQ(Messages(window, {WM_SYSKEYDOWN, WM_SYSKEYUP}).size(), 1u);
  EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0) << "the release the hook took was applied before the press";
}
