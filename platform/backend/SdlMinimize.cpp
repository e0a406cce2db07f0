#include "backend/SdlBackend.h"

#include "backend/DesktopManager.h"
#include "backend/SdlLater.h"
#include "backend/X11Desktop.h"
#include "user/NativeDesktop.h"
#include "user/WindowStyles.h"
#include "user/WindowTree.h"

void SdlBackend::MinimizeNativeWindow(HWND handle, bool minimized) {
  // Without a window manager nothing would show the iconified window, nor bring it back: windows
  // are not minimized there (CanMinimizeNativeWindow), and one that is stays on the screen.
  if (!CanMinimizeNativeWindow(handle)) return;
  auto it = FWindows.find(handle);
  it->second.deiconified = !minimized;
  it->second.iconifyAsked = minimized;
  if (minimized && it->second.iconified) return;
  it->second.iconified = false;
  IconifyX11Window(it->second.window, minimized);
}

// What the window manager said, in turn with the rest of its events, not what it keeps now: the
// program answers its iconifying later, by when the user may have restored the window, which the
// events still to come tell.
bool SdlBackend::IsNativeWindowMinimized(HWND handle) const {
  auto it = FWindows.find(handle);
  return it != FWindows.end() && it->second.iconified;
}

// A window manager that takes no window off its screen may mark one iconic all the same (sway's
// Xwayland, for a window sway does not focus), which the program would draw as a minimized
// window's title bar where the window stands (DesktopManager::iconifies).
bool SdlBackend::CanMinimizeNativeWindow(HWND handle) const {
  auto it = FWindows.find(handle);
  return it != FWindows.end() && X11WindowManagerRuns(it->second.window) && FDesktop.iconifies;
}

void SdlBackend::OfferMinimize(const SDL_SysWMmsg* message) {
  for (const auto& [handle, native] : FWindows) {
    if (native.popup || !(GetWindowLong(handle, GWL_STYLE) & WS_MINIMIZEBOX) ||
        !X11MinimizeWithheld(message, native.window))
      continue;
    MakeX11DialogNormal(native.window);
    return;
  }
}

// The window manager may unmap a window before it says the window is iconic: it is asked again
// a little later, a few times, while the window is one the program shows.
void SdlBackend::CheckIconic(HWND handle, bool again) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end() || !IsWindowVisible(handle) || IsIconic(handle)) return;
  if (!again) it->second.iconicChecks = 0;
  if (IsX11WindowIconic(it->second.window)) {
    it->second.iconified = true;
    InputMinimizeWindow(handle, true);
    return;
  }
  constexpr int kChecks = 20;
  if (++it->second.iconicChecks > kChecks) return;
  PushLater(FIconicCheckEvent, handle, 50);
}
