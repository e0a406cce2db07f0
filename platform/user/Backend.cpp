// The window manager's side of the display backend: native windows follow the top-level windows,
// and changed parts of their surfaces are presented when the loop goes idle.

#include "user/Backend.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <vector>

#include "gdi/DeviceContexts.h"
#include "gdi/RegionObject.h"
#include "gdi/SysMetrics.h"
#include "user/NativeDesktop.h"
#include "user/VideoSurface.h"
#include "user/WindowDC.h"
#include "user/WindowInternals.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

namespace {

NullDisplayBackend gNullBackend;
DisplayBackend* gBackend = nullptr;
// A backend starting on its own thread (SetDisplayBackendStarting) and the thread that waits for it.
std::atomic<bool> gStarting{false};
DisplayBackend* (*gFinishStart)() = nullptr;
std::thread::id gStartingThread;
std::vector<std::function<void()>> gPreparations;
// The backend that wants wake-ups (any thread reads it) and the thread whose loop it serves.
std::atomic<DisplayBackend*> gEventBackend{nullptr};
std::thread::id gEventThread;
thread_local bool tPumping = false;

void EnsureNative(Window* w) {
  if (w->nativeCreated) return;
  // A window made minimized gets its native window where it will be restored to.
  RECT rect = (w->style & WS_MINIMIZE) ? w->normalRect : w->windowRect;
  CurrentDisplayBackend().CreateNativeWindow(w->handle, rect, IsPopupLike(w), (w->exStyle & WS_EX_TOPMOST) != 0);
  w->nativeCreated = true;
  if (!w->text.empty()) CurrentDisplayBackend().SetNativeWindowTitle(w->handle, w->text);
  if (w->windowRegion) {
    HRGN region = RegisterRegion(*w->windowRegion);
    CurrentDisplayBackend().SetNativeWindowRegion(w->handle, region);
    DeleteObject(region);
  }
  if (w->exStyle & WS_EX_LAYERED) {
    CurrentDisplayBackend().SetNativeWindowLayering(
        w->handle, (w->layeredFlags & LWA_ALPHA_FLAG) ? w->layeredAlpha : 255,
        (w->layeredFlags & LWA_COLORKEY_FLAG) ? w->layeredKey : 0xFFFFFFFF, w->perPixelAlpha,
        (w->exStyle & WS_EX_TRANSPARENT) != 0);
  }
}

// The desktop of the backend in use, when it has one with a window manager of its own.
NativeDesktop* DesktopOfBackend() { return dynamic_cast<NativeDesktop*>(&CurrentDisplayBackend()); }

// The window a top-level window stands over on the desktop: its nearest owner on the screen. A
// window whose owners are all hidden (a framework's application window owns every form) stands
// over the window of the same root owner in front of which it opens.
Window* NativeOwnerOf(Window* w) {
  auto onScreen = [](const Window* o) { return o->nativeCreated && o->Visible() && !IsPopupLike(o); };
  auto rootOwner = [](Window* o) {
    while (o->owner) o = o->owner;
    return o;
  };
  for (Window* o = w->owner; o; o = o->owner) {
    if (onScreen(o)) return o;
  }
  Window* root = rootOwner(w);
  for (Window* t = Desktop()->firstChild; t; t = t->next) {
    if (t == w || !onScreen(t) || rootOwner(t) != root) continue;
    // Never over a window that stands over this one.
    bool over = false;
    for (Window* o = WindowFromHandle(t->nativeOwner); o && !over; o = WindowFromHandle(o->nativeOwner)) over = o == w;
    if (!over) return t;
  }
  return nullptr;
}

// The native window follows the window's minimized state: iconified while the window is minimized
// (whose rectangle then is the platform's parking place, never passed on), back at its place
// after. True when the native window changed state.
bool FollowMinimized(Window* w) {
  bool minimized = (w->style & WS_MINIMIZE) != 0;
  if (minimized == w->nativeMinimized) return false;
  w->nativeMinimized = minimized;
  if (!minimized) CurrentDisplayBackend().MoveNativeWindow(w->handle, w->windowRect);
  if (NativeDesktop* desktop = DesktopOfBackend()) desktop->MinimizeNativeWindow(w->handle, minimized);
  return true;
}

// A window shown over owners that are minimized brings them back first, the first owner first:
// the desktop would show it alone, away from the windows it belongs with (and a window manager
// that iconifies an owner with its dialogs keeps a new dialog of it apart from them).
void RestoreMinimizedOwners(Window* w) {
  std::vector<HWND> owners;
  for (Window* o = WindowFromHandle(w->nativeOwner); o; o = WindowFromHandle(o->nativeOwner)) {
    if (std::find(owners.begin(), owners.end(), o->handle) != owners.end()) break;
    owners.push_back(o->handle);
  }
  for (auto it = owners.rbegin(); it != owners.rend(); ++it)
    if (IsIconic(*it)) ShowWindow(*it, SW_SHOWNOACTIVATE);
}

}  // namespace

bool IsPopupLike(const Window* w) {
  if (w->exStyle & WS_EX_NOACTIVATE) return true;
  if ((w->style & WS_CAPTION) == WS_CAPTION) return false;
  return (w->exStyle & WS_EX_TOOLWINDOW) || ((w->style & WS_POPUP) && w->owner);
}

DisplayBackend& CurrentDisplayBackend() {
  if (gStarting.load(std::memory_order_acquire)) [[unlikely]] AwaitDisplayBackend();
  return gBackend ? *gBackend : gNullBackend;
}

void SetDisplayBackendStarting(DisplayBackend* (*finish)()) {
  gFinishStart = finish;
  gStartingThread = std::this_thread::get_id();
  gStarting.store(true, std::memory_order_release);
  SetScreenSizeAwait(&AwaitDisplayBackend);
}

void AwaitDisplayBackend() {
  if (!gStarting.load(std::memory_order_acquire) || std::this_thread::get_id() != gStartingThread) return;
  SetScreenSizeAwait(nullptr);
  gStarting.store(false, std::memory_order_release);
  for (auto& work : std::exchange(gPreparations, {})) work();
  SetDisplayBackend(gFinishStart());
}

void PrepareWhileDisplayStarts(std::function<void()> work) {
  if (gStarting.load(std::memory_order_acquire) && std::this_thread::get_id() == gStartingThread)
    gPreparations.push_back(std::move(work));
}

void SetDisplayBackend(DisplayBackend* backend) {
  gBackend = backend;
  gEventThread = std::this_thread::get_id();
  gEventBackend = backend && backend->HasEventSource() ? backend : nullptr;
  SIZE size = CurrentDisplayBackend().DisplaySize();
  SetSystemScreenSize(size.cx, size.cy);
  // The backend is asked on the thread of its events alone; others get the whole screen.
  SetWorkAreaQuery([] {
    return std::this_thread::get_id() == gEventThread ? CurrentDisplayBackend().WorkArea() : RECT{};
  });
  if (Window* desktop = Desktop()) {
    desktop->windowRect = desktop->clientRect = {0, 0, size.cx, size.cy};
    // Windows that already exist get their native windows from the new backend.
    for (Window* t = desktop->firstChild; t; t = t->next) {
      t->nativeCreated = false;
      if (t->Visible()) {
        EnsureNative(t);
        CurrentDisplayBackend().ShowNativeWindow(t->handle, true, false);
        if (t->surface) t->surface->dirty = {0, 0, t->surface->width, t->surface->height};
      }
    }
    NativeStackingChanged();
  }
}

bool PumpNativeEvents() {
  DisplayBackend* backend = gEventBackend.load();
  if (!backend || std::this_thread::get_id() != gEventThread) return false;
  // Events may move windows, whose procedures may peek again: one pump at a time.
  if (tPumping) return true;
  tPumping = true;
  backend->PumpEvents();
  tPumping = false;
  return true;
}

bool WaitNativeEvents(uint64_t timeoutMs) {
  DisplayBackend* backend = gEventBackend.load();
  if (!backend || std::this_thread::get_id() != gEventThread || tPumping) return false;
  backend->WaitEvents(timeoutMs);
  PumpNativeEvents();
  return true;
}

void WakeNativeEventWait() {
  if (DisplayBackend* backend = gEventBackend.load()) backend->Wake();
}

void NativeWindowShown(Window* w, bool activate) {
  // Minimizing a shown window iconifies its native window, which stays mapped for the desktop.
  if (w->nativeCreated && (w->style & WS_MINIMIZE) && w->nativeMinimized) return;
  if (w->nativeCreated && (w->style & WS_MINIMIZE)) {
    FollowMinimized(w);
    return;
  }
  // Moves of a hidden window are not passed on: it shows where it stands now.
  if (w->nativeCreated) NativeWindowMoved(w);
  EnsureNative(w);
  if (!IsPopupLike(w)) {
    Window* owner = NativeOwnerOf(w);
    w->nativeOwner = owner ? owner->handle : nullptr;
    if (NativeDesktop* desktop = DesktopOfBackend()) {
      WindowGuard guard(w);
      RestoreMinimizedOwners(w);
      if (w->destroyed || !w->Visible()) return;
      Window* over = WindowFromHandle(w->nativeOwner);
      desktop->SetNativeWindowOwner(w->handle, over ? over->handle : nullptr, over && !over->Enabled());
    }
  }
  CurrentDisplayBackend().ShowNativeWindow(w->handle, true, activate && !(w->exStyle & WS_EX_NOACTIVATE));
  FollowMinimized(w);
  NativeStackingChanged();
}

bool NativeWindowCanMinimize(Window* w) {
  NativeDesktop* desktop = DesktopOfBackend();
  if (!desktop) return true;
  // The native window tells the backend which desktop to ask.
  EnsureNative(w);
  return desktop->CanMinimizeNativeWindow(w->handle);
}

bool NativeWindowMinimizesNow(Window* w) {
  NativeDesktop* desktop = DesktopOfBackend();
  if (!desktop) return true;
  EnsureNative(w);
  return desktop->IsNativeWindowMinimized(w->handle);
}

void NativeWindowAskMinimize(Window* w) {
  if (NativeDesktop* desktop = DesktopOfBackend()) desktop->MinimizeNativeWindow(w->handle, true);
}

void NativeWindowHidden(Window* w) {
  if (!w->nativeCreated) return;
  w->nativeMinimized = false;
  CurrentDisplayBackend().ShowNativeWindow(w->handle, false, false);
}

void NativeWindowMoved(Window* w) {
  if (!w->nativeCreated) return;
  if ((w->style & WS_MINIMIZE) || w->nativeMinimized) {
    if (w->Visible()) FollowMinimized(w);
    return;
  }
  CurrentDisplayBackend().MoveNativeWindow(w->handle, w->windowRect);
}

void NativeWindowDestroyed(Window* w) {
  if (!w->nativeCreated) return;
  w->nativeCreated = false;
  CurrentDisplayBackend().DestroyNativeWindow(w->handle);
}

void NativeWindowLost(Window* w) {
  NativeWindowDestroyed(w);
  if (!w->Visible()) return;  // it gets a new one when it shows again
  // A minimized window is iconified again on its new native window.
  w->nativeMinimized = false;
  NativeWindowShown(w, false);
  if (w->surface) w->surface->dirty = {0, 0, w->surface->width, w->surface->height};
}

void NativeWindowTextChanged(Window* w) {
  if (w->nativeCreated) CurrentDisplayBackend().SetNativeWindowTitle(w->handle, w->text);
}

void NativeStackingChanged() {
  std::vector<HWND> order;
  for (Window* t = Desktop()->firstChild; t; t = t->next) {
    if (t->nativeCreated) order.push_back(t->handle);
  }
  CurrentDisplayBackend().RestackNativeWindows(order.data(), order.size());
}

void NativeLayeringChanged(Window* w) {
  if (!w->nativeCreated) return;
  CurrentDisplayBackend().SetNativeWindowLayering(
      w->handle, (w->layeredFlags & LWA_ALPHA_FLAG) ? w->layeredAlpha : 255,
      (w->layeredFlags & LWA_COLORKEY_FLAG) ? w->layeredKey : 0xFFFFFFFF, w->perPixelAlpha,
      (w->exStyle & WS_EX_TRANSPARENT) != 0);
}

void UpdateWindowSurface(Window* w) {
  bool wanted = w->IsTopLevel() && (w->Visible() || w->redrawOff) && !w->destroyed;
  if (!wanted) {
    WindowSurfaceReplaced(w->surface.get(), nullptr);
    w->surface.reset();
    return;
  }
  int width = std::max(w->windowRect.Width(), 0);
  int height = std::max(w->windowRect.Height(), 0);
  if (w->surface && w->surface->width == width && w->surface->height == height) return;
  auto surface = std::make_unique<WindowSurface>();
  surface->width = width;
  surface->height = height;
  surface->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  if (w->surface) {
    // Keep what fits of the old picture until the repaint covers it.
    surface->pictured = w->surface->pictured;
    int rows = std::min(height, w->surface->height);
    int columns = std::min(width, w->surface->width);
    for (int y = 0; y < rows; ++y) {
      std::copy_n(w->surface->pixels.begin() + static_cast<ptrdiff_t>(y) * w->surface->width, columns,
                  surface->pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
  }
  surface->dirty = {0, 0, width, height};
  WindowSurfaceReplaced(w->surface.get(), surface.get());
  w->surface = std::move(surface);
}

void PresentDirtySurface(Window* t) {
  WindowSurface* surface = t->surface.get();
  if (!surface || !t->Visible()) return;
  // A window just shown is presented once it is painted, not as a black frame before that.
  if (!surface->pictured && WindowTreeNeedsPaint(t)) return;
  RECT dirty = surface->dirty;
  dirty.Left = std::max(dirty.Left, 0);
  dirty.Top = std::max(dirty.Top, 0);
  dirty.Right = std::min(dirty.Right, surface->width);
  dirty.Bottom = std::min(dirty.Bottom, surface->height);
  if (dirty.Right <= dirty.Left || dirty.Bottom <= dirty.Top) return;
  surface->dirty = {};
  surface->pictured = true;
  PixelSurface pixels = MakeSurface32(surface->pixels.data(), surface->width, surface->height, surface->width * 4);
  CurrentDisplayBackend().Present(t->handle, pixels, dirty);
}

void PresentDirtySurfaces() {
  Window* desktop = Desktop();
  if (!desktop) return;
  ComposeVideoSurfaces();
  for (Window* t = desktop->firstChild; t; t = t->next) PresentDirtySurface(t);
}

bool GetWindowSurface(HWND window, PixelSurface* surface) {
  Window* w = WindowFromHandle(window);
  if (!w || !w->surface || !surface) return false;
  *surface = MakeSurface32(w->surface->pixels.data(), w->surface->width, w->surface->height, w->surface->width * 4);
  return true;
}
