/*
 * Notes the mouse and key presses a thread takes from its queue and turns them into text for a
 * report. Two thread hooks append to two lists as the messages pass; the Forget calls empty the
 * lists, and PressesTaken and KeyTakenIn read them. So the order is watch, forget, send the input,
 * let the thread take its messages, then ask. WindowAt uses neither list.
 */
#include "MonkeyPresses.h"

#include <vector>

#include "user/Focus.h"
#include "user/Hooks.h"
#include "user/MessageNumbers.h"
#include "user/Timers.h"
#include "user/WindowClasses.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

namespace {

struct TPress {
  UINT message;
  POINT point;
  std::string className;
  std::string root;  // the top-level window it lies in: its class, title and place
  DWORD tick;
};

// Holds at most 16 entries: once full, later presses still go on to their windows but are not
// noted until ForgetPresses makes room.
std::vector<TPress> gPresses;
HHOOK gHook = nullptr;

struct TKeyTaken {
  int vk;
  HWND root;  // the top-level window it went to
  std::string where;
};
std::vector<TKeyTaken> gKeys;
HHOOK gKeyHook = nullptr;

LRESULT RecordKey(int code, WPARAM wParam, LPARAM lParam) {
  // A press (bit 31 of the key's data clear), not a release.
  if (code == HC_ACTION && (static_cast<unsigned long>(lParam) & 0x80000000ul) == 0 && gKeys.size() < 16) {
    // The hook runs before the key reaches its window, so the focus is still where the key is
    // about to go, not where handling it may move the focus.
    const HWND focus = GetFocus();
    char name[128] = {}, title[128] = {};
    // Without a focus the key goes to the active window.
    const HWND root = focus ? GetAncestor(focus, GA_ROOT) : GetActiveWindow();
    if (focus) GetClassName(focus, name, sizeof name);
    if (root) GetWindowText(root, title, sizeof title);
    gKeys.push_back({static_cast<int>(wParam), root,
                     "key " + std::to_string(wParam) + (focus ? std::string(" to ") + name + " in \"" + title + "\"" : std::string(" with no focus, to \"") + title + "\"")});
  }
  return CallNextHookEx(gKeyHook, code, wParam, lParam);
}

LRESULT RecordPress(int code, WPARAM wParam, LPARAM lParam) {
  const UINT message = static_cast<UINT>(wParam);
  const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                     message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
  if (code == HC_ACTION && press && gPresses.size() < 16) {
    const auto* hook = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    char name[128] = {};
    GetClassName(hook->hwnd, name, sizeof name);
    HWND top = GetAncestor(hook->hwnd, GA_ROOT);
    char rootName[128] = {}, title[128] = {};
    GetClassName(top, rootName, sizeof rootName);
    GetWindowText(top, title, sizeof title);
    RECT r{};
    GetWindowRect(top, &r);
    // Written out as text now, as the window may have moved or gone by the time of the report. One
    // from 100,50 to 740,530 reads "at 100,50 640x480".
    const std::string root = std::string(rootName) + " \"" + title + "\" at " + std::to_string(r.Left) + "," +
                             std::to_string(r.Top) + " " + std::to_string(r.Right - r.Left) + "x" +
                             std::to_string(r.Bottom - r.Top) + (IsWindowVisible(top) ? "" : ", hidden");
    gPresses.push_back({message, hook->pt, name, root, GetTickCount()});
  }
  return CallNextHookEx(gHook, code, wParam, lParam);
}

// The default stands for WM_NCRBUTTONDOWN, the one message left of those RecordPress lets in; a
// message added there needs its own case here.
const char* PressName(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return "left press";
    case WM_LBUTTONDBLCLK: return "left double click";
    case WM_RBUTTONDOWN: return "right press";
    case WM_MBUTTONDOWN: return "middle press";
    case WM_NCLBUTTONDOWN: return "left press on a frame";
    default: return "right press on a frame";
  }
}

}  // namespace

void WatchPresses() {
  if (!gHook) gHook = SetWindowsHookEx(WH_MOUSE, &RecordPress, nullptr, GetCurrentThreadId());
}

void ForgetPresses() { gPresses.clear(); }

std::string PressesTaken() {
  if (gPresses.empty()) return "none";
  std::string text;
  // The subtraction is unsigned, so an age stays right when the tick count wraps: noted at
  // 4294967290 and read at 10 gives 16 ms.
  const DWORD now = GetTickCount();
  for (const TPress& p : gPresses)
    text += (text.empty() ? "" : "; ") + std::string(PressName(p.message)) + " at " + std::to_string(p.point.X) + "," +
            std::to_string(p.point.Y) + " on " + p.className + " in " + p.root + ", " + std::to_string(now - p.tick) + " ms ago";
  return text;
}

std::string WindowAt(POINT screen) {
  HWND window = WindowFromPoint(screen);
  if (!window) return "no window";
  std::string text;
  // Climbs only while the window is a child, since GetParent of a top-level window can give its
  // owner, which it does not lie in.
  for (HWND w = window; w; w = (GetWindowLong(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    char name[128] = {};
    GetClassName(w, name, sizeof name);
    RECT r{};
    GetWindowRect(w, &r);
    text += (text.empty() ? "" : " in ") + std::string(name) + " at " + std::to_string(r.Left) + "," +
            std::to_string(r.Top) + " " + std::to_string(r.Right - r.Left) + "x" + std::to_string(r.Bottom - r.Top);
  }
  return text;
}

void WatchKeys() {
  if (!gKeyHook) gKeyHook = SetWindowsHookEx(WH_KEYBOARD, &RecordKey, nullptr, GetCurrentThreadId());
}

void ForgetKeys() { gKeys.clear(); }

bool KeyTakenIn(int vk, HWND root, std::string* taken) {
  bool found = false;
  taken->clear();
  for (const TKeyTaken& key : gKeys) {
    // Goes on after a match, so that `taken` lists the later keys too. The roots are compared
    // exactly: a child window's handle as `root` matches nothing.
    found = found || (key.vk == vk && key.root == root);
    *taken += (taken->empty() ? "" : "; ") + key.where;
  }
  if (taken->empty()) *taken = "none";
  return found;
}
