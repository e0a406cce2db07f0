#include "backend/SdlBackend.h"

#include <vector>

#include "backend/SwayIpc.h"
#include "backend/X11Desktop.h"
#include "user/Focus.h"
#include "user/InputEvents.h"
#include "user/NativeDesktop.h"
#include "user/WindowTree.h"

bool SdlBackend::FocusNative(HWND handle) {
  auto it = FWindows.find(handle);
  return it != FWindows.end() && (SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN) &&
         SDL_SetWindowInputFocus(it->second.window) == 0;
}

void SdlBackend::ActivateNativeWindow(HWND handle) {
  auto it = FWindows.find(handle);
  // One the window manager iconified, whose minimizing is on its way to the program, stays so:
  // asked to activate it, the window manager would undo the user's minimize, or mark the window
  // as asking for attention (mutter, whose minimize key leaves the keys on the window the minimized
  // one stood over: that window, disabled, hands the activation to it). So does one the window
  // manager gives the keys to after the program asked it to iconify the window: mutter does, to
  // the owner of a modal window its key iconified, which the program iconifies too.
  if (it == FWindows.end() || it->second.popup || it->second.iconified ||
      (handle == FFocusGiven && it->second.iconifyAsked))
    return;
  it->second.deiconified = false;
  RaiseNative(it->second);
}

void SdlBackend::RaiseNative(const Native& native) {
  if (FUserTime) ActivateX11Window(native.window, FUserTime);
  else SDL_RaiseWindow(native.window);
  // sway only marks a window urgent that asks to be activated (and raises none): a modal window
  // clicked behind its owner would stay there. It raises a window only as it focuses it, so the
  // windows this one stands over (but the first, which the click raised: a progress window under
  // its box) are focused first, in one go. Where they stand in that order over the first already,
  // nothing is asked: the focus sway hands a disabled owner on the way brings no second round.
  // Whether this window has the keys tells nothing of it: a press on the first window comes
  // while sway's raise of it is on its way, and the keys follow it only later.
  if (!FDesktop.raisesOnlyByFocus) return;
  std::vector<unsigned long> chain{X11WindowId(native.window)};
  constexpr size_t kDeepest = 8;
  auto it = FWindows.find(native.owner);
  for (; it != FWindows.end() && it->second.owner && chain.size() < kDeepest; it = FWindows.find(it->second.owner))
    chain.insert(chain.begin(), X11WindowId(it->second.window));
  std::vector<unsigned long> overFirst = chain;
  if (it != FWindows.end()) overFirst.insert(overFirst.begin(), X11WindowId(it->second.window));
  if (X11StackedInOrder(native.window, overFirst)) return;
  FocusUnderSway(chain);
}

// While the desktop's focus is on the root window or follows the pointer (PointerRoot, where i3
// leaves it now and then as it changes windows, and may keep it: it focuses its window again with
// a time the X server can refuse), the X server gives the keys to the window under the pointer and tells
// that window so only by a focus event SDL passes over (NotifyPointer). SDL knows of no window with
// the keys, the program has no active window, and every key went nowhere. A key the X server gives
// a window of ours then activates that window first (for a disabled one, its modal window), and the
// key reaches the focused control there.
void SdlBackend::TakeKeysWithoutFocus(const SDL_SysWMmsg* message) {
  const unsigned long xWindow = X11KeyPressWindow(message);
  if (!xWindow || SDL_GetKeyboardFocus()) return;
  SDL_Window* window = WindowOfX11(xWindow);
  auto it = window ? FWindows.find(HandleOf(SDL_GetWindowID(window))) : FWindows.end();
  if (it == FWindows.end() || it->second.popup) return;
  // The program has the keys: a loss of the focus heard before no longer deactivates it.
  FFocusLost = false;
  InputActivateWindow(it->first);
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& event) {
  // Also for a window destroyed meanwhile: where the keys went is settled after the pump.
  if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
    FFocusLost = true;
    InputMethodFocus(false);
  }
  HWND handle = HandleOf(event.windowID);
  if (!handle) return;
  auto it = FWindows.find(handle);
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: InputCloseWindow(handle); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // The keys came back to a window of ours: a window that went has none to hand back later,
      // when the person takes them to another program.
      FFocusLost = false;
      FFocusHandBack = false;
      ReadModifiersAgain();
      InputMethodFocus(true);
      if (it != FWindows.end() && it->second.popup) {
        // Without a desktop window manager SDL focuses every window it shows. A popup is never
        // activated (a drop-down would close at once); the keys go back to where they were,
        // which activates nothing anew (a modal box may be the active window by now).
        if (FFocusWindow && FocusNative(FFocusWindow)) FFocusReturning = FFocusWindow;
        break;
      }
      if (it != FWindows.end() && it->second.deiconified) {
        // The window manager focused a window as it deiconified it (or one standing over it),
        // but the program brought it back without activating it (the owner of a box that shows
        // now): the keys go back to the window that is active.
        it->second.deiconified = false;
        HWND active = GetActiveWindow();
        HWND root = active ? GetAncestor(active, GA_ROOT) : nullptr;
        if (root && root != handle && FocusNative(root)) {
          FFocusReturning = root;
          break;
        }
      }
      FFocusWindow = handle;
      if (FFocusReturning == handle) {
        FFocusReturning = nullptr;
        break;
      }
      // A focus that moved on since (a later event tells of it) activates nothing: answering each
      // in turn would raise the windows one after the other, each raise telling of a focus again.
      if (it != FWindows.end() && SDL_GetKeyboardFocus() != it->second.window) break;
      FFocusGiven = handle;
      InputActivateWindow(handle);
      FFocusGiven = nullptr;
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      if (it != FWindows.end()) FollowPlace(handle, it->second);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED: InputExposeWindow(handle); break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // Also sent when a window is hidden: only the window manager's iconic state counts.
      CheckIconic(handle, false);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      if (it != FWindows.end() && (SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN) &&
          !IsX11WindowIconic(it->second.window)) {
        if (IsIconic(handle))
          if (const unsigned long now = X11ServerTime(it->second.window)) FUserTime = now;
        InputMinimizeWindow(handle, false);
      }
      break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_LEAVE: {
      // The pointer crossed into or out of a window without moving (a window came or went under
      // it): the window manager hears of it as of a move, so that what tracked the pointer learns
      // where it is now. Out of all our windows, with no button held, it is over a window not ours,
      // wherever the X server puts it: Xwayland keeps the last point it had on our window while the
      // pointer is on the desktop's own surfaces.
      const POINT now = ToProgram(PointerNow(event.windowID), SDL_GetMouseFocus());
      if (event.event == SDL_WINDOWEVENT_LEAVE && !SDL_GetMouseFocus() && !FButtonsDown) InputMouseAway(now);
      else InputMouseMove(now);
      break;
    }
    default: break;
  }
}
