#include "backend/SdlBackend.h"

#include <algorithm>
#include <string>

#include "backend/DesktopIdentity.h"
#include "backend/QuitSignals.h"
#include "backend/SdlLater.h"
#include "backend/SwayIpc.h"
#include "backend/X11Desktop.h"
#include "gdi/SysMetrics.h"
#include "user/InputEvents.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/ProgramEnd.h"
#include "user/WindowPos.h"
#include "user/WindowStyles.h"
#include "user/WindowTree.h"

namespace {

// How long a window the program takes down waits at most for Xwayland to send its shrunk picture
// (ShrinkX11WindowForUnmap): under weston it has within tens of milliseconds.
constexpr int kUnmapPictureWaitMs = 200;

}  // namespace

void SdlBackend::CreateNativeWindow(HWND handle, const RECT& rect, bool popup, bool topmost) {
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  if (popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  if (topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // Windows with a sizing frame are sized by their borders; dialogs and the rest keep their size.
  bool resizable = !popup && (GetWindowLong(handle, GWL_STYLE) & WS_THICKFRAME);
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  const RECT device = FScale.ToDevice(rect);
  SDL_Window* window = SDL_CreateWindow("", device.Left, device.Top, std::max(device.Width(), 1),
                                        std::max(device.Height(), 1), flags);
  if (!window) return;
  SetX11Undecorated(window);
  SDL_SetWindowData(window, "hwnd", handle);
  Native& native = FWindows[handle] = {window, rect, {device.Left, device.Top}, popup, resizable};
  ApplySizeLimits(handle, native);
}

// The desktop sizes the window within the track sizes the window asks for.
void SdlBackend::ApplySizeLimits(HWND handle, const Native& native) {
  if (!native.resizable) return;
  MINMAXINFO info{};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessage(handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  int minWidth = std::max<int>(info.ptMinTrackSize.X, 1), minHeight = std::max<int>(info.ptMinTrackSize.Y, 1);
  SDL_SetWindowMinimumSize(native.window, FScale.ToDevice(minWidth), FScale.ToDevice(minHeight));
  SDL_SetWindowMaximumSize(native.window, FScale.ToDevice(std::max<int>(info.ptMaxTrackSize.X, minWidth)),
                           FScale.ToDevice(std::max<int>(info.ptMaxTrackSize.Y, minHeight)));
  // An enlarged window is sized in whole pixels of the program's: the window manager's size then
  // always shows the program's picture whole.
  if (FScale.Enlarges()) SetX11SizeStep(native.window, FScale.Factor());
}

void SdlBackend::SetNativeWindowTitle(HWND handle, const String& title) {
  auto it = FWindows.find(handle);
  if (it != FWindows.end()) SDL_SetWindowTitle(it->second.window, title.c_str());
}

void SdlBackend::DestroyNativeWindow(HWND handle) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end()) return;
  if (FFocusWindow == handle) FFocusWindow = nullptr;
  if (FFocusReturning == handle) FFocusReturning = nullptr;
  if (SDL_GetKeyboardFocus() == it->second.window) FFocusHandBack = true;
  // SDL waits for a window it destroys to be unmapped, which one another client destroyed never is.
  if (X11WindowGone(it->second.window))
    EndX11UnmapWait(it->second.window);
  else
    ShrinkX11WindowForUnmap(it->second.window, kUnmapPictureWaitMs);
  SDL_DestroyWindow(it->second.window);
  FWindows.erase(it);
}

void SdlBackend::ShowNativeWindow(HWND handle, bool visible, bool activate) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end()) return;
  // Another client destroyed the X window: its DestroyNotify, on its way, gives the window a new
  // native window, and SDL would wait for ever for the dead one to be mapped or unmapped.
  const bool gone = X11WindowGone(it->second.window);
  if (!visible) {
    it->second.iconified = it->second.iconifyAsked = false;
    if (SDL_GetKeyboardFocus() == it->second.window) FFocusHandBack = true;
    if (gone) return;
    // The size SDL knows, which the X window gets back once unmapped.
    int width = 0, height = 0;
    SDL_GetWindowSize(it->second.window, &width, &height);
    const bool shrunk = (SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN) &&
                        ShrinkX11WindowForUnmap(it->second.window, kUnmapPictureWaitMs);
    SDL_HideWindow(it->second.window);
    if (shrunk) RestoreX11WindowSize(it->second.window, width, height);
    return;
  }
  if (gone) return;
  ApplySizeLimits(handle, it->second);
  // The desktop's name and picture of the window, before it is first mapped.
  if (!it->second.popup && !it->second.identified) {
    SetX11Identity(it->second.window, DesktopClassName().c_str(), DesktopIcon(handle));
    it->second.identified = true;
  }
  // A window manager may frame a window where it stood unmapped (the frame's corner at the
  // window's, as ICCCM's default gravity has it) and say nothing of its frame (_NET_FRAME_EXTENTS,
  // which SDL takes off): the window would come up that much right of and below its place each
  // time it shows, and be read back there. It stands that much up and left of its place first.
  const bool mapping = !(SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN);
  const bool framed = !it->second.popup && mapping;
  if (it->second.popup && mapping) it->second.firstFrameDue = true;
  // The window manager focuses a window it maps when the user has done nothing elsewhere since.
  if (framed && FUserTime) SetX11UserTime(it->second.window, FUserTime);
  const POINT stood{FScale.ToDevice(it->second.rect.Left) - FFrameOffset.X,
                    FScale.ToDevice(it->second.rect.Top) - FFrameOffset.Y};
  if (framed && (FFrameOffset.X || FFrameOffset.Y)) SDL_SetWindowPosition(it->second.window, stood.X, stood.Y);
  const bool mapped = MapNative(it->second);
  SDL_ShowWindow(it->second.window);
  if (framed && mapped) LearnFrameOffset(it->second, stood);
  if (activate && !it->second.popup) RaiseNative(it->second);
  // A window manager that places through its own channel centres a window it maps, and knows of
  // it only once it has its first picture.
  if (framed && FDesktop.placesThroughItsChannel) {
    it->second.channelAsks = 0;
    it->second.channelPlace = {FScale.ToDevice(it->second.rect.Left), FScale.ToDevice(it->second.rect.Top)};
    it->second.channelPlaceState = Native::ChannelPlace::Asked;
    it->second.channelFocusDue = activate;
    PushLater(FChannelPlaceEvent, handle, 0);
  }
}

void SdlBackend::PlaceThroughChannel(HWND handle) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end() || it->second.popup || !(SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN)) return;
  Native& native = it->second;
  std::string command =
      "move position " + std::to_string(native.channelPlace.X) + " " + std::to_string(native.channelPlace.Y);
  if (native.channelFocusDue) command += ", focus";
  constexpr int kAsks = 40;
  if (AskSwayAbout(X11WindowId(native.window), command) == SwayAnswer::NoSuchWindow && ++native.channelAsks < kAsks) {
    PushLater(FChannelPlaceEvent, handle, 50);
    return;
  }
  native.channelFocusDue = false;
  // Where the window manager put the window is the window's once the X server shows it there: at
  // the place asked, or, where the window manager put it elsewhere (or was not to be asked), once
  // the X server has kept that place a while (CheckPlace).
  native.channelPlaceState = Native::ChannelPlace::Answered;
  native.placeChecks = 0;
  PushLater(FPlaceCheckEvent, handle, 50);
}

// SDL waits for the window manager to map a window it shows, with no end: a window manager that
// lost the request (one that was starting) or never answers would hold the program for ever, deaf
// to the signals that ask it to end. The window is mapped here instead, with a deadline, and the
// wait ends at once when a signal asks the program to end. A window still unmapped then shows when
// the window manager comes to it. Once a signal asked the program to end, nothing is waited for.
bool SdlBackend::MapNative(const Native& native) {
  if (SDL_GetWindowFlags(native.window) & SDL_WINDOW_SHOWN) return true;
  constexpr int kMapDeadlineSeconds = 5;
  auto quitAsked = [](void* signals) { return static_cast<const QuitSignals*>(signals)->Asked(); };
  if (MapX11Window(native.window, kMapDeadlineSeconds * 1000, quitAsked, FQuitSignals.get())) return true;
  if (!FQuitSignals->Asked())
    NoteToProgramLog(String("The window manager has not shown the window \"") + SDL_GetWindowTitle(native.window) +
                     "\" within " + std::to_string(kMapDeadlineSeconds) + " s; it shows when the window manager does");
  return false;
}

// How far the window manager put a window it has just framed from where it stood: a frame puts
// it a little right and down. A window manager that placed it by a rule of its own (one that
// tiles) puts it anywhere, and one may have moved a window partly off the work area onto it:
// neither is a frame's doing. Nor is anything under a window manager that tells its frames: it
// puts a window where asked, and SDL takes the frame it tells of off itself. Fluxbox frames a
// window with its title bar first and takes the bar away once it has read that the window wants
// none, after the window is mapped: read then, the bar was taken for a frame, and every window
// shown after came up that much higher (a box no longer centred over its window).
void SdlBackend::LearnFrameOffset(const Native& native, POINT stood) {
  int x = 0, y = 0;
  if (X11WindowManagerTellsFrames(native.window) || !X11WindowOrigin(native.window, &x, &y)) return;
  const RECT area = WorkArea();
  const RECT& place = native.rect;
  if (place.Left < area.Left || place.Top < area.Top || place.Right > area.Right || place.Bottom > area.Bottom) return;
  constexpr int kWidestFrame = 64;
  const POINT offset{x - stood.X, y - stood.Y};
  if (offset.X < 0 || offset.Y < 0 || offset.X > kWidestFrame || offset.Y > kWidestFrame) return;
  FFrameOffset = offset;
}

void SdlBackend::FollowPlace(HWND handle, Native& native) {
  // Filling the screen is refused (RefuseFullscreen): the window keeps its place meanwhile.
  if (!native.resizable && !native.popup && IsX11Fullscreen(native.window)) return;
  LearnOrigin(native);
  // A window manager that places through its own channel shows a window at a place of its own
  // until it has taken the place asked there (sway centres it on the screen meanwhile): a box
  // opened over the window then would stand over that place.
  if (native.channelPlaceState == Native::ChannelPlace::Asked) return;
  if (native.channelPlaceState == Native::ChannelPlace::Answered) {
    if (native.origin.X != native.channelPlace.X || native.origin.Y != native.channelPlace.Y) return;
    native.channelPlaceState = Native::ChannelPlace::Shown;
  }
  // A frame the window manager has not placed yet may stand anywhere (KWin shows it at the
  // screen's corner first): the window keeps its place until the window manager tells where.
  if (native.placeUntold) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(native.window, &w, &h);
  const RECT rect = FScale.WindowToProgram(native.origin, w, h);
  if (rect == native.rect) return;
  native.rect = rect;
  InputWindowMoved(handle, rect);
  // The window moved under a pointer that stayed inside it: the pointer stands over another part
  // of it now, which what tracks the pointer (a hot look) learns as of a move.
  if (SDL_GetMouseFocus() == native.window)
    InputMouseMove(ToProgram(PointerNow(SDL_GetWindowID(native.window)), native.window));
}

void SdlBackend::SetNativeWindowOwner(HWND handle, HWND owner, bool modal) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end()) return;
  auto over = FWindows.find(owner);
  it->second.owner = over != FWindows.end() ? owner : nullptr;
  SetX11Owner(it->second.window, over != FWindows.end() ? over->second.window : nullptr, modal);
}

void SdlBackend::MoveNativeWindow(HWND handle, const RECT& rect) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end()) return;
  it->second.rect = rect;
  // Each change waits for the X server: ask only for what differs. A window the desktop put
  // between two of the program's pixels stands where the program has it.
  int width = 0, height = 0;
  SDL_GetWindowSize(it->second.window, &width, &height);
  auto standsAsked = [&] {
    return FScale.ToProgram(it->second.origin.X) == rect.Left && FScale.ToProgram(it->second.origin.Y) == rect.Top;
  };
  // A window manager that places through its own channel moves a shown window only when asked
  // there (it centres one that asks the X server to move or size it), once its size is set.
  const bool throughChannel = !it->second.popup && (SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN) &&
                              FDesktop.placesThroughItsChannel;
  if (!standsAsked() && !throughChannel) {
    if (FPutBackWindow == SDL_GetWindowID(it->second.window)) FPutBackWindow = 0;
    SDL_SetWindowPosition(it->second.window, FScale.ToDevice(rect.Left), FScale.ToDevice(rect.Top));
    LearnOrigin(it->second);
    // A window manager may keep a window it shows where it stands without a word (weston, which
    // places its windows itself, answers no move with a ConfigureNotify): a window not where it
    // was asked to be is looked at again a few times, and the program learns where it stays.
    if (!standsAsked() && !it->second.popup &&
        (SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN) && X11WindowManagerRuns(it->second.window)) {
      it->second.placeChecks = 0;
      PushLater(FPlaceCheckEvent, handle, 50);
    }
  }
  const int deviceWidth = std::max(FScale.ToDevice(rect.Width()), 1);
  const int deviceHeight = std::max(FScale.ToDevice(rect.Height()), 1);
  if (width != deviceWidth || height != deviceHeight) SDL_SetWindowSize(it->second.window, deviceWidth, deviceHeight);
  if (throughChannel && (!standsAsked() || width != deviceWidth || height != deviceHeight)) {
    it->second.channelAsks = 0;
    it->second.channelPlace = {FScale.ToDevice(rect.Left), FScale.ToDevice(rect.Top)};
    it->second.channelPlaceState = Native::ChannelPlace::Asked;
    PlaceThroughChannel(handle);
  }
}

void SdlBackend::RestackNativeWindows(const HWND*, size_t) {
  // SDL2 can only raise a window, and raising takes the focus: the desktop keeps its own order
  // and topmost windows were made always on top.
}

void SdlBackend::SetNativeWindowLayering(HWND handle, BYTE alpha, COLORREF, bool, bool) {
  auto it = FWindows.find(handle);
  if (it != FWindows.end()) SDL_SetWindowOpacity(it->second.window, alpha / 255.0f);
}

void SdlBackend::LearnOrigin(Native& native) {
  int x = 0, y = 0;
  if (!X11WindowOrigin(native.window, &x, &y)) SDL_GetWindowPosition(native.window, &x, &y);
  native.origin = {x, y};
}

// A window of fixed size is never stretched over the screen: it tells the window manager so (its
// smallest and largest sizes are its size), yet some window managers make any window fill the
// screen on request (a key of theirs), which would leave its controls in a corner of an empty
// screen. Such a window is taken out of fullscreen again, back to its size and place. sway is asked
// once it has finished giving the fullscreen: it changes its windows in steps, each applied once
// the windows have answered or after 200 ms, and reckons the size each step gives a window from
// the last step applied; asked before the fullscreen was applied, it left the window as large as
// the screen while it believed it had given the window its size back.
void SdlBackend::RefuseFullscreen(const SDL_SysWMmsg* message) {
  for (const auto& [handle, native] : FWindows) {
    if (native.popup || native.resizable || !X11FullscreenGiven(message, native.window)) continue;
    constexpr Uint32 kStepMs = 250;
    if (FDesktop.fullscreenInSteps) PushLater(FLeaveFullscreenEvent, handle, kStepMs);
    else LeaveX11Fullscreen(native.window);
    return;
  }
}

// Another client destroyed one of our native windows (as xkill does): the window manager lets
// it go and makes the window a new one, so nothing is asked of the dead X window again.
void SdlBackend::HandleDestroyedWindow(const SDL_SysWMmsg* message) {
  for (const auto& [handle, native] : FWindows) {
    if (!X11WindowDestroyed(message, native.window)) continue;
    InputNativeWindowLost(handle);
    return;
  }
}

void SdlBackend::CheckPlace(HWND handle) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end() || !(SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN)) return;
  Native& native = it->second;
  int x = 0, y = 0;
  if (!X11WindowOrigin(native.window, &x, &y)) return;
  if (FScale.ToProgram(x) == native.rect.Left && FScale.ToProgram(y) == native.rect.Top) {
    native.channelPlaceState = Native::ChannelPlace::Shown;
    return;
  }
  constexpr int kChecks = 10;
  if (++native.placeChecks < kChecks) {
    PushLater(FPlaceCheckEvent, handle, 50);
    return;
  }
  // A place the X server has kept this long is the window manager's, told or not (weston frames
  // a window and keeps it where it stands without a word).
  native.placeUntold = false;
  native.channelPlaceState = Native::ChannelPlace::Shown;
  FollowPlace(handle, native);
}
