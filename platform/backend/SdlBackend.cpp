#include "backend/SdlBackend.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "backend/DesktopIdentity.h"
#include "backend/InputMethodChoice.h"
#include "backend/QuitSignals.h"
#include "backend/SdlKeys.h"
#include "backend/SwayIpc.h"
#include "backend/X11Desktop.h"
#include "backend/X11ErrorFilter.h"
#include "gdi/SysMetrics.h"
#include "rtl/UnicodeCase.h"
#include "user/Caret.h"
#include "user/Focus.h"
#include "user/ImeComposition.h"
#include "user/Input.h"
#include "user/InputEvents.h"
#include "user/NativeDesktop.h"
#include "user/ProgramEnd.h"
#include "user/Rects.h"
#include "user/SessionEnd.h"
#include "user/VideoSurface.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/VirtualKeys.h"
#include "user/WindowPos.h"
#include "user/WindowStyles.h"
#include "user/WindowTree.h"

namespace {

// How long a window the program takes down waits at most for Xwayland to send its shrunk picture
// (ShrinkX11WindowForUnmap): under weston it has within tens of milliseconds.
constexpr int kUnmapPictureWaitMs = 200;

// The window manager's move or size (X11Desktop.h's directions) that a press of the left button
// there asks for: the window's caption and sizing borders (WM_NCHITTEST); -1 for none.
int MoveResizeDirection(HWND handle, POINT screen) {
  switch (SendMessage(handle, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(screen.X), static_cast<WORD>(screen.Y)))) {
    case HTCAPTION: return kX11Move;
    case HTLEFT: return kX11SizeLeft;
    case HTRIGHT: return kX11SizeRight;
    case HTTOP: return kX11SizeTop;
    case HTBOTTOM: return kX11SizeBottom;
    case HTTOPLEFT: return kX11SizeTopLeft;
    case HTTOPRIGHT: return kX11SizeTopRight;
    case HTBOTTOMLEFT: return kX11SizeBottomLeft;
    case HTBOTTOMRIGHT: return kX11SizeBottomRight;
    default: return -1;
  }
}

MouseButton ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

// The code points of UTF-8 text (U+FFFD for a broken sequence).
std::vector<uint32_t> CodePoints(const char* text) {
  std::vector<uint32_t> result;
  for (auto p = reinterpret_cast<const unsigned char*>(text); *p;) {
    unsigned char lead = *p++;
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0) {
      result.push_back(0xFFFD);
      continue;
    }
    uint32_t c = extra ? lead & (0x3F >> extra) : lead;
    for (int k = 0; k < extra && (*p & 0xC0) == 0x80; ++k) c = (c << 6) | (*p++ & 0x3F);
    result.push_back(c);
  }
  return result;
}

// Keys whose characters are controls (Enter, Tab, Backspace, Escape, Ctrl with a letter): SDL
// never reports them as text, so the window manager's layout answers for them.
bool TypesControlCharacter(UINT vk, Uint16 modifiers) {
  return vk == VK_RETURN || vk == VK_TAB || vk == VK_BACK || vk == VK_ESCAPE || (modifiers & KMOD_CTRL);
}

SDL_SystemCursor SdlCursorOf(int systemId) {
  switch (systemId) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// Has SDL's timer thread push an event of `type` for the window in `ms` milliseconds.
void PushLater(Uint32 type, HWND handle, Uint32 ms) {
  struct Later {
    Uint32 type;
    HWND handle;
  };
  SDL_AddTimer(
      ms,
      [](Uint32, void* data) -> Uint32 {
        std::unique_ptr<Later> later(static_cast<Later*>(data));
        SDL_Event event{};
        event.type = later->type;
        event.user.data1 = later->handle;
        SDL_PushEvent(&event);
        return 0;
      },
      new Later{type, handle});
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(SIZE largestWindow) {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // We draw every frame ourselves: without this SDL sets up a software OpenGL path per window
  // to present it, which costs start-up time, threads and idle CPU.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Whether the program ends when its last window closes is its own decision.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL's own handlers push the quit event from inside the signal handler; ours only write a byte.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL would hold the screen saver off from its start to its end, under a name and a reason of
  // its own: a computer left with the program open would never lock. The program holds it off
  // itself, only while it works (HoldScreenSaver).
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Before SDL's start, so that SDL's end puts the program's handler back, not Xlib's.
  constexpr auto LogXError = [](const char* line) { NoteToProgramLog(line); };
  KeepGoingOnXErrors(LogXError);
  // Through X whatever SDL_VIDEODRIVER says: popups, dialogs and lists stand where the program puts
  // them only where the display says where windows are (a Wayland session's own display places
  // them itself, and SDL2 shows nothing there of windows drawn as ours are).
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return nullptr;
  KeepGoingOnXErrors(LogXError);
  // The program says why it ends and keeps what it can; nothing more is asked of the display.
  EndOnLostDisplay([] { EndProgramAtOnce("the connection to the display was lost", 1); });
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  // The work area of the screen the windows open on: a scale at which the program's largest window
  // would reach past it is lowered (144 dots per inch on a laptop's 1366 x 768 gives 1, not 2).
  int factor = DesktopDisplayScale();
  SDL_Rect usable;
  if (factor > 1 && SDL_GetDisplayUsableBounds(0, &usable) == 0)
    factor = FittingDisplayScale(factor, largestWindow, {usable.w, usable.h});
  backend->FScale = DisplayScale(factor);
  backend->FWakeEvent = SDL_RegisterEvents(6);
  if (backend->FWakeEvent == static_cast<Uint32>(-1)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
    return nullptr;
  }
  backend->FQuitEvent = backend->FWakeEvent + 1;
  backend->FIconicCheckEvent = backend->FWakeEvent + 2;
  backend->FPlaceCheckEvent = backend->FWakeEvent + 3;
  backend->FSwayEvent = backend->FWakeEvent + 4;
  backend->FLeaveFullscreenEvent = backend->FWakeEvent + 5;
  backend->FUnderSway = SwayRuns();
  // A loop held up (a call that waits on the display) would leave a signal unanswered: the program
  // ends within a second all the same, its settings kept, as when the display is lost.
  constexpr auto EndUnanswered = [](int signal) {
    EndProgramAtOnce(String("the signal ") + QuitSignalName(signal) + ", which the held-up loop did not take", 0);
  };
  backend->FQuitSignals = std::make_unique<QuitSignals>(backend->FQuitEvent, EndUnanswered);
  SDL_StartTextInput();
  // The X events themselves too: a caption's press and its release tell whether the window
  // manager's move ends (see HandleMoveResizeButton).
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_AddEventWatch(&SdlBackend::WatchQueued, backend.get());
  return backend;
}

SdlBackend::~SdlBackend() {
  SDL_DelEventWatch(&SdlBackend::WatchQueued, this);
  FQuitSignals.reset();
  for (auto& [handle, native] : FWindows) SDL_DestroyWindow(native.window);
  for (auto& [id, cursor] : FCursors) SDL_FreeCursor(cursor);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

SIZE SdlBackend::DisplaySize() const {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(0, &bounds) != 0) return {1280, 1024};
  return {FScale.ToProgram(bounds.w), FScale.ToProgram(bounds.h)};
}

RECT SdlBackend::WorkArea() const {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return DisplayBackend::WorkArea();
  return FScale.InsideToProgram(Bounds(usable.x, usable.y, usable.w, usable.h));
}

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
  // sway centres a window it maps, and knows of it only once it has its first picture.
  if (framed && FUnderSway) {
    it->second.swayAsks = 0;
    it->second.swayPlace = {FScale.ToDevice(it->second.rect.Left), FScale.ToDevice(it->second.rect.Top)};
    it->second.swayFocusDue = activate;
    PushLater(FSwayEvent, handle, 0);
  }
}

void SdlBackend::HandToSway(HWND handle) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end() || it->second.popup || !(SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN)) return;
  Native& native = it->second;
  std::string command = "move position " + std::to_string(native.swayPlace.X) + " " + std::to_string(native.swayPlace.Y);
  if (native.swayFocusDue) command += ", focus";
  if (AskSwayAbout(X11WindowId(native.window), command) != SwayAnswer::NoSuchWindow) {
    native.swayFocusDue = false;
    return;
  }
  constexpr int kAsks = 40;
  if (++native.swayAsks < kAsks) PushLater(FSwayEvent, handle, 50);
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
// neither is a frame's doing.
void SdlBackend::LearnFrameOffset(const Native& native, POINT stood) {
  int x = 0, y = 0;
  if (!X11WindowOrigin(native.window, &x, &y)) return;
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

void SdlBackend::MinimizeNativeWindow(HWND handle, bool minimized) {
  // Without a window manager nothing would show the iconified window, nor bring it back: windows
  // are not minimized there (CanMinimizeNativeWindow), and one that is stays on the screen.
  auto it = FWindows.find(handle);
  if (it == FWindows.end() || !X11WindowManagerRuns(it->second.window)) return;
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

bool SdlBackend::CanMinimizeNativeWindow(HWND handle) const {
  auto it = FWindows.find(handle);
  return it != FWindows.end() && X11WindowManagerRuns(it->second.window);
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
  // sway moves a shown window only when asked through its own channel (it centres one that asks
  // the X server to move or size it), once its size is set.
  const bool toSway = !it->second.popup && (SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN) && FUnderSway;
  if (!standsAsked() && !toSway) {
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
  if (toSway && (!standsAsked() || width != deviceWidth || height != deviceHeight)) {
    it->second.swayAsks = 0;
    it->second.swayPlace = {FScale.ToDevice(rect.Left), FScale.ToDevice(rect.Top)};
    HandToSway(handle);
  }
}

void SdlBackend::RestackNativeWindows(const HWND*, size_t) {
  // SDL2 can only raise a window, and raising takes the focus: the desktop keeps its own order
  // and topmost windows were made always on top.
}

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
  // its box) are focused first, in one go. A window that has the keys already stands in front: the
  // focus sway hands a disabled owner on the way brings no second round.
  if (!FUnderSway || X11HasFocus(native.window)) return;
  std::vector<unsigned long> chain{X11WindowId(native.window)};
  constexpr size_t kDeepest = 8;
  for (auto it = FWindows.find(native.owner); it != FWindows.end() && it->second.owner && chain.size() < kDeepest;
       it = FWindows.find(it->second.owner))
    chain.insert(chain.begin(), X11WindowId(it->second.window));
  FocusUnderSway(chain);
}

void SdlBackend::SetNativeWindowLayering(HWND handle, BYTE alpha, COLORREF, bool, bool) {
  auto it = FWindows.find(handle);
  if (it != FWindows.end()) SDL_SetWindowOpacity(it->second.window, alpha / 255.0f);
}

void SdlBackend::Present(HWND handle, const PixelSurface& surface, const RECT& dirty) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end()) return;
  SDL_Surface* target = SDL_GetWindowSurface(it->second.window);
  if (!target) return;
  SDL_Rect changed;
  if (FScale.Enlarges()) {
    changed = PresentEnlarged(handle, surface, dirty, target);
  } else {
    RECT area{std::max(dirty.Left, 0), std::max(dirty.Top, 0), std::min({dirty.Right, surface.width, target->w}),
              std::min({dirty.Bottom, surface.height, target->h})};
    if (area.Right <= area.Left || area.Bottom <= area.Top) return;
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    auto* destination = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(area.Top) * target->pitch +
                        area.Left * target->format->BytesPerPixel;
    SDL_ConvertPixels(area.Width(), area.Height(), SDL_PIXELFORMAT_XRGB8888, surface.Row(area.Top) + area.Left * 4,
                      static_cast<int>(surface.pitch), target->format->format, destination, target->pitch);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    changed = {area.Left, area.Top, area.Width(), area.Height()};
  }
  if (changed.w <= 0 || changed.h <= 0) return;
  SDL_UpdateWindowSurfaceRects(it->second.window, &changed, 1);
  it->second.presented = true;
  if (std::exchange(it->second.firstFrameDue, false)) RedrawScreenFor(handle);
}

// Each of the program's pixels becomes a square of the desktop's, with no filter: the picture is
// as sharp as the factor allows. A window the desktop sized between two of the program's pixels
// shows as much of the last one as fits.
SDL_Rect SdlBackend::PresentEnlarged(HWND handle, const PixelSurface& surface, const RECT& dirty, SDL_Surface* target) {
  const int factor = FScale.Factor();
  const RECT area{std::max(dirty.Left, 0), std::max(dirty.Top, 0),
                  std::min({dirty.Right, surface.width, FScale.ToProgram(target->w + factor - 1)}),
                  std::min({dirty.Bottom, surface.height, FScale.ToProgram(target->h + factor - 1)})};
  if (area.Right <= area.Left || area.Bottom <= area.Top) return {};
  const RECT device{FScale.ToDevice(area.Left), FScale.ToDevice(area.Top),
                    std::min(FScale.ToDevice(area.Right), target->w),
                    std::min(FScale.ToDevice(area.Bottom), target->h)};
  const auto* source = reinterpret_cast<const uint32_t*>(surface.Row(area.Top) + area.Left * 4);
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  // X servers' windows of 24 bits hold the program's own pixel format: enlarged straight into it.
  if (target->format->format == SDL_PIXELFORMAT_XRGB8888) {
    auto* destination = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(device.Top) * target->pitch +
                        device.Left * 4;
    EnlargePixels(source, surface.pitch, factor, reinterpret_cast<uint32_t*>(destination), target->pitch,
                  device.Width(), device.Height());
    DrawVideoEnlarged(handle, device, {0, 0}, static_cast<uint32_t*>(target->pixels), target->pitch);
  } else {
    FEnlarged.resize(static_cast<size_t>(device.Width()) * device.Height());
    EnlargePixels(source, surface.pitch, factor, FEnlarged.data(), device.Width() * sizeof(uint32_t), device.Width(),
                  device.Height());
    DrawVideoEnlarged(handle, device, device.TopLeft(), FEnlarged.data(), device.Width() * sizeof(uint32_t));
    auto* destination = static_cast<uint8_t*>(target->pixels) + static_cast<ptrdiff_t>(device.Top) * target->pitch +
                        device.Left * target->format->BytesPerPixel;
    SDL_ConvertPixels(device.Width(), device.Height(), SDL_PIXELFORMAT_XRGB8888, FEnlarged.data(),
                      device.Width() * static_cast<int>(sizeof(uint32_t)), target->format->format, destination,
                      target->pitch);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return {device.Left, device.Top, device.Width(), device.Height()};
}

// Video is drawn again at the desktop's resolution over its enlarged picture: the frames are
// larger than the program's preview, and each of their pixels that fits shows.
void SdlBackend::DrawVideoEnlarged(HWND handle, const RECT& device, POINT bufferOrigin, uint32_t* buffer,
                                   ptrdiff_t pitch) {
  ForEachVideoPicture(handle, [&](const VideoPicture& picture) {
    RECT target = FScale.ToDevice(picture.target);
    OffsetRect(&target, -bufferOrigin.X, -bufferOrigin.Y);
    for (const RECT& shows : *picture.shows) {
      RECT clip;
      const RECT part = FScale.ToDevice(shows);
      if (!IntersectRect(&clip, &part, &device)) continue;
      OffsetRect(&clip, -bufferOrigin.X, -bufferOrigin.Y);
      DrawVideoPicture(picture.pixels, picture.width, picture.height, buffer, pitch, target, clip);
    }
  });
}

// A compositor may put a window it did not frame (a popup: override-redirect) on its screen only
// as it next draws the screen for another reason: weston's Xwayland gives the new window no output
// until then, so its frames ask for no drawing, and Xwayland, waiting for that output to take one,
// sends none after the first. A hint or the ribbon's key tips, shown over windows that did not
// change, never reached the screen (a move of the pointer brought them). Another window of ours on
// the screen presents a pixel of its picture again with the popup's first frame: the desktop draws
// its screen, the popup on it.
void SdlBackend::RedrawScreenFor(HWND popup) {
  for (const auto& [handle, native] : FWindows) {
    if (handle == popup || !native.presented || native.firstFrameDue ||
        (SDL_GetWindowFlags(native.window) & (SDL_WINDOW_SHOWN | SDL_WINDOW_MINIMIZED)) != SDL_WINDOW_SHOWN)
      continue;
    const SDL_Rect pixel{0, 0, 1, 1};
    // A window resized since it last presented has no picture until it presents again.
    if (SDL_UpdateWindowSurfaceRects(native.window, &pixel, 1) == 0) return;
  }
}

void SdlBackend::CaptureChanged(HWND captureWindow) { SDL_CaptureMouse(captureWindow ? SDL_TRUE : SDL_FALSE); }

void SdlBackend::CursorPositionSet(POINT p) {
  const POINT device = FScale.ToDevice(p);
  SDL_WarpMouseGlobal(device.X, device.Y);
}

// The desktop tells of the pointer's moves while it is over a window of ours (or held by one, a
// button down); over another program's window only its crossing back is heard of.
bool SdlBackend::ReportsPointerMoves() const { return SDL_GetMouseFocus() != nullptr; }

void SdlBackend::ShowCursorShape(HCURSOR cursor, int systemId, bool shown) {
  SDL_ShowCursor(shown && cursor ? SDL_ENABLE : SDL_DISABLE);
  if (!shown || !cursor) return;
  // Cursors of our own are shown as the arrow.
  SDL_SystemCursor kind = SdlCursorOf(systemId);
  SDL_Cursor*& native = FCursors[kind];
  if (!native) native = SDL_CreateSystemCursor(kind);
  if (native) SDL_SetCursor(native);
}

bool SdlBackend::SetClipboardText(const String& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

void SdlBackend::HoldScreenSaver(const String& program, const String& reason) {
  // SDL asks the desktop's screen saver on the session bus (and the X server's own) with these.
  SDL_SetHint(SDL_HINT_APP_NAME, program.c_str());
  SDL_SetHint(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, reason.c_str());
  SDL_DisableScreenSaver();
}

void SdlBackend::ReleaseScreenSaver() { SDL_EnableScreenSaver(); }

bool SdlBackend::GetClipboardText(String* text) {
  char* value = SDL_GetClipboardText();
  *text = value ? value : "";
  SDL_free(value);
  return true;
}

void SdlBackend::Wake() {
  if (FWakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = FWakeEvent;
  SDL_PushEvent(&event);
}

namespace {

// How long a button may stay down with nothing heard of it before the X server is asked.
constexpr uint64_t kButtonCheckMs = 100;
// How often the X server is asked whether the click that keys wait behind has come and gone.
constexpr uint64_t kKeysBehindClickCheckMs = 10;

}  // namespace

void SdlBackend::WaitEvents(uint64_t timeoutMs) {
  // While a button is down the wait ends in time for the next look at the buttons.
  if (FButtonsDown) timeoutMs = std::min(timeoutMs, kButtonCheckMs);
  if (FKeysBehindClick.Holding()) timeoutMs = std::min(timeoutMs, kKeysBehindClickCheckMs);
  if (timeoutMs == UINT64_MAX) SDL_WaitEvent(nullptr);
  else SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint64_t>(timeoutMs, 0x7FFFFFFF)));
}

void SdlBackend::NoteButton(Uint8 button, bool down) {
  if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT && button != SDL_BUTTON_MIDDLE) return;
  const unsigned bit = button == SDL_BUTTON_RIGHT ? kX11RightButton
                       : button == SDL_BUTTON_MIDDLE ? kX11MiddleButton : kX11LeftButton;
  FButtonsDown = down ? FButtonsDown | bit : FButtonsDown & ~bit;
  FButtonsCheckedAt = SDL_GetTicks64();
  ++FButtonEvents;
}

void SdlBackend::PumpEvents() {
  // While a button is down its release may never come to us: a window that let the pointer go
  // (a capture released mid-drag) leaves it to whatever window is under the pointer then, the
  // window manager's frame or another program's. Now and then the X server is asked, before the
  // events are taken: a release it sent before its answer is among them then, and taken as it came
  // (a button that came among them, a press after the answer, leaves the answer out of date).
  // Keys kept behind a click ask the X server the same way, each time (KeysBehindClick).
  int x = 0, y = 0;
  unsigned held = 0;
  const bool checkDue = FButtonsDown && SDL_GetTicks64() - FButtonsCheckedAt >= kButtonCheckMs;
  const bool asked = (checkDue || FKeysBehindClick.Holding()) && PointerState(&x, &y, &held);
  const bool check = checkDue && asked;
  const unsigned heard = FButtonEvents;
  if (FKeysBehindClick.Holding())
    FKeysBehindClick.ServerSaid(asked && held, asked && (held & ~FButtonsDown), SDL_GetTicks64());
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
  // What the input method sends by itself (a syllable committed as the keys left).
  if (FInputMethod) FInputMethod->Pump();
  if (check && FButtonEvents == heard) ReleaseLostButtons({x, y}, held);
  FKeysBehindClick.HandOnWhenDue(FButtonsDown != 0, SDL_GetTicks64());
  if (FFocusLost) {
    FFocusLost = false;
    const bool handBack = std::exchange(FFocusHandBack, false);
    if (!SDL_GetKeyboardFocus()) {
      // A window of ours that had the keys went away. Without a desktop window manager the
      // keys go nowhere then: they go to the window that is active now instead. A window
      // manager gives them on itself (the program asked it to activate that window); taken
      // from it, they would be taken from whatever window the person turned to meanwhile.
      HWND active = handBack ? GetActiveWindow() : nullptr;
      auto it = active ? FWindows.find(GetAncestor(active, GA_ROOT)) : FWindows.end();
      if (it != FWindows.end() && !X11WindowManagerRuns(it->second.window) && FocusNative(it->first)) return;
      // Focus went to no window of ours: the application is no longer active.
      InputDeactivateApp();
    }
  }
}

bool SdlBackend::PointerState(int* x, int* y, unsigned* held) {
  FButtonsCheckedAt = SDL_GetTicks64();
  for (auto& [handle, native] : FWindows) {
    if (native.window) return X11PointerState(native.window, x, y, held);
  }
  return false;
}

// Buttons the X server has up but whose release never came to us are released where the pointer is.
void SdlBackend::ReleaseLostButtons(POINT where, unsigned held) {
  const std::pair<unsigned, MouseButton> buttons[] = {
      {kX11LeftButton, MouseButton::Left}, {kX11RightButton, MouseButton::Right}, {kX11MiddleButton, MouseButton::Middle}};
  for (auto [bit, button] : buttons) {
    if (!(FButtonsDown & bit) || (held & bit)) continue;
    FButtonsDown &= ~bit;
    InputMouseButton(ToProgram(where, SDL_GetMouseFocus()), button, false);
  }
}

// SDL queues an X event it passes on before it makes its own of it: as the X server's press is
// queued, SDL's idea of the buttons is still the one its press will meet.
int SdlBackend::WatchQueued(void* backend, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 0;
  X11Button press;
  if (!X11ButtonChange(event->syswm.msg, &press) || !press.down || press.button < 1 || press.button > 3) return 0;
  if (!(SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(press.button))) return 0;
  auto& dropped = static_cast<SdlBackend*>(backend)->FDroppedPresses;
  // Only the last few can still be waiting in SDL's queue.
  if (dropped.size() >= 16) dropped.erase(dropped.begin());
  dropped.emplace_back(press.serial, press.time);
  return 0;
}

void SdlBackend::TakeDroppedPress(const X11Button& press) {
  const auto noted = std::find(FDroppedPresses.begin(), FDroppedPresses.end(), std::pair{press.serial, press.time});
  if (noted == FDroppedPresses.end()) return;
  FDroppedPresses.erase(noted);
  for (const auto& [handle, native] : FWindows) {
    if (!IsX11Window(native.window, press.window)) continue;
    // The program still holds the button whose release it never got: that release came first.
    const unsigned bit = press.button == SDL_BUTTON_RIGHT ? kX11RightButton
                         : press.button == SDL_BUTTON_MIDDLE ? kX11MiddleButton : kX11LeftButton;
    ReleaseLostButtons({press.x, press.y}, FButtonsDown & ~bit);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = SDL_GetWindowID(native.window);
    event.button.button = static_cast<Uint8>(press.button);
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = press.x - native.origin.X;
    event.button.y = press.y - native.origin.Y;
    Handle(event);
    return;
  }
}

HWND SdlBackend::HandleOf(Uint32 windowId) const {
  SDL_Window* window = SDL_GetWindowFromID(windowId);
  return window ? static_cast<HWND>(SDL_GetWindowData(window, "hwnd")) : nullptr;
}

POINT SdlBackend::PointerNow(Uint32 windowId) const {
  // SDL's global mouse state is a cache that only XInput's raw motion refreshes: after the pointer
  // moved over other windows it can still hold where it was long ago. The X server knows.
  int x = 0, y = 0;
  if (!X11PointerPosition(SDL_GetWindowFromID(windowId), &x, &y)) SDL_GetGlobalMouseState(&x, &y);
  return {x, y};
}

POINT SdlBackend::DevicePoint(Uint32 windowId, int x, int y) const {
  auto it = FWindows.find(HandleOf(windowId));
  const POINT origin = it != FWindows.end() ? it->second.origin : POINT{};
  return {origin.X + x, origin.Y + y};
}

// The one way from the desktop's places to the program's. Counted from the corner of the window
// the point is over, so that every device pixel of a window the desktop put between two of the
// program's pixels goes to the program's pixel drawn there.
POINT SdlBackend::ToProgram(POINT device, SDL_Window* window) const {
  if (!FScale.Enlarges()) return device;
  auto it = window ? FWindows.find(HandleOf(SDL_GetWindowID(window))) : FWindows.end();
  if (it == FWindows.end()) return {FScale.ToProgram(device.X), FScale.ToProgram(device.Y)};
  return FScale.ToProgram(device, it->second.origin);
}

POINT SdlBackend::ProgramPoint(Uint32 windowId, int x, int y) const {
  return ToProgram(DevicePoint(windowId, x, y), windowId);
}

SDL_Window* SdlBackend::WindowOfX11(unsigned long xWindow) const {
  for (const auto& [handle, native] : FWindows)
    if (IsX11Window(native.window, xWindow)) return native.window;
  return nullptr;
}

// SDL gives a button's event the last point it had of the pointer, in the window it last had the
// pointer in, and names that window; when it finds the point outside the window the X server gave
// the button to, it names none. So a grab that ended between the pointer's last move and the
// button SDL took in (a drop-down that held the mouse let it go as the pointer came onto it, the
// button went down meanwhile) left the point in the coordinates of the window that had the grab,
// taken as the screen's: the click went far from the list, to whatever lay there. The X server's
// event says where the button went on the screen.
POINT SdlBackend::ButtonPoint(const SDL_MouseButtonEvent& event, SDL_Window** window) const {
  const bool down = event.type == SDL_MOUSEBUTTONDOWN;
  // Left, middle and right are numbered alike by SDL and the X server.
  if (FHeardButton && FHeardButton->button == event.button && FHeardButton->down == down && event.button <= 3) {
    // Only an enlarged picture asks which window was under the button.
    *window = FScale.Enlarges() ? WindowOfX11(FHeardButton->window) : nullptr;
    return {FHeardButton->x, FHeardButton->y};
  }
  *window = FScale.Enlarges() ? SDL_GetWindowFromID(event.windowID) : nullptr;
  return DevicePoint(event.windowID, event.x, event.y);
}

void SdlBackend::LearnOrigin(Native& native) {
  int x = 0, y = 0;
  if (!X11WindowOrigin(native.window, &x, &y)) SDL_GetWindowPosition(native.window, &x, &y);
  native.origin = {x, y};
}

void SdlBackend::Handle(const SDL_Event& event) {
  if (event.type == FWakeEvent) {
    FWakePending = false;
    return;
  }
  if (event.type == FQuitEvent) {
    FQuitSignals->Taken();
    // A signal cannot answer a question (whether to cancel a conversion): the program ends
    // without asking.
    EndSession(String("the signal ") + QuitSignalName(event.user.code));
    return;
  }
  if (event.type == FIconicCheckEvent) {
    CheckIconic(static_cast<HWND>(event.user.data1), true);
    return;
  }
  if (event.type == FPlaceCheckEvent) {
    CheckPlace(static_cast<HWND>(event.user.data1));
    return;
  }
  if (event.type == FLeaveFullscreenEvent) {
    auto it = FWindows.find(static_cast<HWND>(event.user.data1));
    if (it != FWindows.end() && IsX11Fullscreen(it->second.window)) LeaveX11Fullscreen(it->second.window);
    return;
  }
  if (event.type == FSwayEvent) {
    HandToSway(static_cast<HWND>(event.user.data1));
    return;
  }
  // Keys typed before a button's press or release go first. SDL passes each X event on before
  // what it makes of it: the X server's button comes just before its SDL event.
  if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP || event.type == SDL_MOUSEWHEEL) &&
      FHeardButton)
    FKeysBehindClick.ButtonComing(FHeardButton->time, event.type == SDL_MOUSEBUTTONDOWN);
  switch (event.type) {
    case SDL_MOUSEMOTION:
      FollowFramePress(event.motion);
      InputMouseMove(ProgramPoint(event.motion.windowID, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN: {
      // SDL presses a button only after releasing it: a release still awaited was the one it took.
      if (event.button.button == SDL_BUTTON_LEFT) FForgottenRelease = false;
      // A press on a caption or a sizing border is the window manager's, once the pointer moves.
      SDL_Window* over = nullptr;
      const POINT at = ButtonPoint(event.button, &over);
      if (TakeFramePress(event.button, at, over)) break;
      // What the focus does from now on is the user's.
      for (auto& [handle, native] : FWindows) native.deiconified = native.iconifyAsked = false;
      [[fallthrough]];
    }
    case SDL_MOUSEBUTTONUP: {
      if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
        FFramePress = {};
        if (std::exchange(FForgottenRelease, false)) break;
      }
      NoteButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      SDL_Window* over = nullptr;
      const POINT at = ButtonPoint(event.button, &over);
      InputMouseButton(ToProgram(at, over), ButtonOf(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (notches)
        InputMouseWheel(ProgramPoint(event.wheel.windowID, event.wheel.mouseX, event.wheel.mouseY), notches * 120);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_TEXTINPUT:
      // Text that no key press took (input methods, composed characters) comes as typed packets.
      DeliverKeyInput([text = std::string(event.text.text)] { InputText(text); });
      break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_SYSWMEVENT: {
      // SDL passes each X event on before what it makes of it: a button's event comes next.
      X11Button button;
      FHeardButton = X11ButtonChange(event.syswm.msg, &button) ? std::optional(button) : std::nullopt;
      if (const unsigned long pressed = X11PressTime(event.syswm.msg)) FUserTime = pressed;
      // SDL passes over a grab's focus change or crossing: the keys held then never stood alone. In
      // order with them: a key typed before the window manager took the press waits behind it.
      if (X11KeyboardTaken(event.syswm.msg)) DeliverKeyInput([] { InputKeyboardTaken(); });
      FKeyboardReadAgain = X11KeyboardReadAgain(event.syswm.msg);
      if (X11Key key; X11KeyChange(event.syswm.msg, &key)) {
        FKeyTime = key.time;
        OfferKeyToInputMethod(key);
      }
      TakeKeysWithoutFocus(event.syswm.msg);
      HandleMoveResizeButton(event.syswm.msg);
      HandleDestroyedWindow(event.syswm.msg);
      RefuseFullscreen(event.syswm.msg);
      OfferMinimize(event.syswm.msg);
      // A frame's move moves the windows on the screen that it frames; SDL tells of their own.
      if (X11PlacesMayHaveChanged(event.syswm.msg))
        for (auto& [handle, native] : FWindows) {
          if (native.popup || !(SDL_GetWindowFlags(native.window) & SDL_WINDOW_SHOWN)) continue;
          FollowPlace(handle, native);
          if (FPutBackWindow == SDL_GetWindowID(native.window) && native.origin == POINT{FPutBack.x, FPutBack.y})
            FPutBackWindow = 0;
        }
      if (FHeardButton && FHeardButton->down) TakeDroppedPress(*FHeardButton);
      break;
    }
    case SDL_QUIT: HandleQuit("the desktop's quit"); break;
    case SDL_DROPBEGIN:
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPCOMPLETE: {
      SDL_Event dropped = event;
      FDrops.Take(dropped.drop, [&] { return ToProgram(PointerNow(event.drop.windowID), event.drop.windowID); });
      break;
    }
    default: break;
  }
}

// A press of the left button on a caption or a sizing border is kept from the window manager
// here: the desktop's window manager moves or sizes the window once the pointer moves with the
// button held, and a click moves nothing. Asked at the press, the window manager would start a move
// that ends at the release, which a tap (its press and release at once) gives before it takes the
// pointer: the window would follow the pointer until the next click where the window manager
// does not honour the request to call its move off.
bool SdlBackend::TakeFramePress(const SDL_MouseButtonEvent& event, POINT at, SDL_Window* over) {
  if (event.button != SDL_BUTTON_LEFT) return false;
  HWND handle = HandleOf(event.windowID);
  auto it = handle ? FWindows.find(handle) : FWindows.end();
  if (it == FWindows.end() || it->second.popup) return false;
  const int direction = MoveResizeDirection(handle, ToProgram(at, over));
  if (direction < 0) return false;
  FFramePress = {event.windowID, direction, at};
  return true;
}

void SdlBackend::FollowFramePress(const SDL_MouseMotionEvent& event) {
  if (!FFramePress.windowId) return;
  if (!(event.state & SDL_BUTTON_LMASK)) {
    FFramePress = {};
    return;
  }
  const POINT at = DevicePoint(event.windowID, event.x, event.y);
  if (std::abs(at.X - FFramePress.at.X) < FScale.ToDevice(GetSystemMetrics(SM_CXDRAG)) &&
      std::abs(at.Y - FFramePress.at.Y) < FScale.ToDevice(GetSystemMetrics(SM_CYDRAG)))
    return;
  SDL_Window* window = SDL_GetWindowFromID(FFramePress.windowId);
  // The press's release is nobody's from now on: the program never heard of the press.
  FForgottenRelease = true;
  // A flick the user ended already moves nothing: a window manager asked now would take the
  // pointer for a move no release ends (some do not call it off when asked), and a release made up
  // for SDL, which has the real one on its way, would come late, into the middle of the next click.
  int x = at.X, y = at.Y;
  unsigned held = 0;
  if (X11PointerState(window, &x, &y, &held) && !(held & kX11LeftButton)) {
    FFramePress = {};
    return;
  }
  const X11Place asked = FPutBackWindow == FFramePress.windowId ? FPutBack : X11Place{};
  FPutBackWindow = 0;
  FMoveResizeBefore =
      StartX11MoveResize(window, FFramePress.direction, FFramePress.at.X, FFramePress.at.Y, x, y, asked);
  // The release is the window manager's now: SDL, still holding the button down, would take the
  // next press for nothing new and drop it (the click after a move was lost, and every other drag).
  ForgetX11LeftButton(window);
  FMoveResizeWindow = FFramePress.windowId;
  FFramePress = {};
}

// The window manager takes the pointer and ends the move at the button's release. A release that
// comes to the window instead came before the window manager took the pointer (a quick drag): the
// move is called off then. Any press starts anew. The release that made SDL forget the button is
// no release of the user's: SDL turns it into the one release the program is not told of (the
// program never heard of the press on the frame), unless the user's own release reached SDL first,
// which then is that one.
void SdlBackend::HandleMoveResizeButton(const SDL_SysWMmsg* message) {
  switch (X11LeftButtonChange(message)) {
    case X11LeftButton::Forgotten: break;
    case X11LeftButton::Pressed: FMoveResizeWindow = 0; break;
    case X11LeftButton::Released:
      if (FMoveResizeWindow) {
        CancelX11MoveResize(SDL_GetWindowFromID(FMoveResizeWindow), FMoveResizeBefore);
        if (FMoveResizeBefore.known) {
          FPutBackWindow = FMoveResizeWindow;
          FPutBack = FMoveResizeBefore;
        }
      }
      FMoveResizeWindow = 0;
      break;
    case X11LeftButton::Untouched: break;
  }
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
    constexpr Uint32 kSwayStepMs = 250;
    if (FUnderSway) PushLater(FLeaveFullscreenEvent, handle, kSwayStepMs);
    else LeaveX11Fullscreen(native.window);
    return;
  }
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

// Another client destroyed one of our native windows (as xkill does): the window manager lets
// it go and makes the window a new one, so nothing is asked of the dead X window again.
void SdlBackend::HandleDestroyedWindow(const SDL_SysWMmsg* message) {
  for (const auto& [handle, native] : FWindows) {
    if (!X11WindowDestroyed(message, native.window)) continue;
    InputNativeWindowLost(handle);
    return;
  }
}

// The desktop asks the program to end: every window that owns the others (the program's main
// windows) is closed as by its close button, so the program's close handlers decide. Each close
// says where it came from.
void SdlBackend::HandleQuit(const String& how) {
  std::vector<HWND> roots;
  for (auto& [handle, native] : FWindows) {
    if (native.popup) continue;
    HWND root = GetAncestor(handle, GA_ROOTOWNER);
    if (root && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  for (HWND root : roots) {
    NoteCloseRequest(root, how);
    PostMessage(root, WM_CLOSE, 0, 0);
  }
  // Nothing on the screen to ask: the loop ends.
  if (roots.empty()) {
    NoteProgramEnd(how + " with no window to close");
    PostQuitMessage(0);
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

void SdlBackend::CheckPlace(HWND handle) {
  auto it = FWindows.find(handle);
  if (it == FWindows.end() || !(SDL_GetWindowFlags(it->second.window) & SDL_WINDOW_SHOWN)) return;
  Native& native = it->second;
  int x = 0, y = 0;
  if (!X11WindowOrigin(native.window, &x, &y) ||
      (FScale.ToProgram(x) == native.rect.Left && FScale.ToProgram(y) == native.rect.Top))
    return;
  constexpr int kChecks = 10;
  if (++native.placeChecks < kChecks) {
    PushLater(FPlaceCheckEvent, handle, 50);
    return;
  }
  FollowPlace(handle, native);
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

void SdlBackend::HandleKey(const SDL_KeyboardEvent& event) {
  UINT vk = VirtualKeyOf(event.keysym);
  if (!vk) return;
  // Alt held through the window manager's Alt+Tab as it gave us the keys: pressed in another
  // program, down for ours, and its release lights no key tips.
  if (event.type == SDL_KEYDOWN && FKeyboardReadAgain) {
    InputKeyHeldFromElsewhere(vk);
    return;
  }
  // A press the input method kept (a letter of the syllable it composes) reaches the program as
  // the platform's input methods hand it on: as VK_PROCESSKEY, typing nothing. Its release goes
  // on as it is, so that the key is up for the program.
  if (event.type == SDL_KEYDOWN && std::exchange(FKeyKept, false) && FKeyAtInputMethod &&
      FKeyAtInputMethod->down) {
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT)
      SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
    DeliverKeyInput([] {
      InputKey(VK_PROCESSKEY, true, kNoCharacter);
      InputKey(VK_PROCESSKEY, false);
    });
    return;
  }
  uint32_t character = kNoCharacter;
  if (event.type == SDL_KEYDOWN) {
    // The text this press typed directly follows it; it travels with the key, as WM_CHAR does.
    // Text further on belongs to later keys (Shift's press is followed by the letter's).
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 && next.type == SDL_TEXTINPUT) {
      std::vector<uint32_t> typed = CodePoints(next.text.text);
      if (typed.size() == 1) {
        character = typed[0];
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
      }
    } else if (TypesControlCharacter(vk, event.keysym.mod)) {
      character = 0;
    }
  }
  // A key offered to the input method as it is routed goes on from there (OfferKeyToInputMethod).
  if (const std::shared_ptr<RoutedKey> routed = std::exchange(FKeyRouted, nullptr)) {
    routed->vk = vk;
    routed->character = character;
    return;
  }
  DeliverKeyInput([vk, down = event.type == SDL_KEYDOWN, character] { InputKey(vk, down, character); });
}

void SdlBackend::DeliverKeyInput(std::function<void()> input) {
  if (FKeysBehindClick.Holding() || ButtonDownUnheard()) FKeysBehindClick.Hold(FKeyTime, SDL_GetTicks64(), std::move(input));
  else input();
}

bool SdlBackend::ButtonDownUnheard() {
  // A button whose press came to us is the program's to know of (a drag with Shift): keys go on.
  if (FButtonsDown) return false;
  int x = 0, y = 0;
  unsigned held = 0;
  return PointerState(&x, &y, &held) && held;
}

void SdlBackend::InputMethodFocus(bool focused) {
  if (!FInputMethod && ChosenInputMethodClient() == InputMethodClient::IBusProtocol) {
    const char* display = std::getenv("DISPLAY");
    IBusInput::Handlers handlers;
    handlers.commit = [this](const std::string& text) { DeliverKeyInput([text] { InputText(text); }); };
    handlers.compose = [this](const std::string& text) { DeliverKeyInput([text] { InputComposition(text); }); };
    handlers.forwardKey = [this](uint32_t keysym, uint32_t keycode, uint32_t, bool release) {
      KeyPassedOn(keysym, keycode, release);
    };
    FInputMethod = std::make_unique<IBusInput>(display ? display : "", std::move(handlers));
  }
  if (!FInputMethod) return;
  // What is composed stays in the field it belongs to, as it shows, before the input method lets
  // go of it: it would commit it as the program no longer has the keys.
  if (!focused) CompleteComposition();
  FInputMethod->Focus(focused);
}

void SdlBackend::ForgetComposition() {
  if (FInputMethod) FInputMethod->Forget();
}

void SdlBackend::OfferKeyToInputMethod(const X11Key& key) {
  FKeyKept = false;
  FKeyAtInputMethod.reset();
  FKeyRouted.reset();
  if (!FInputMethod || !FInputMethod->Connected()) return;
  // Whether the input method hears a key typed right after a click is the business of the control
  // the click gives the keys to, which has them only once the click is routed.
  if (FKeysRouting > 0 || FKeysBehindClick.Holding() || ButtonDownUnheard()) {
    auto routed = std::make_shared<RoutedKey>();
    routed->key = key;
    FKeyRouted = routed;
    ++FKeysRouting;
    DeliverKeyInput([this, routed] {
      InputRoutedCall([this, routed] {
        --FKeysRouting;
        const bool kept = OfferKeyNow(routed->key);
        FKeyAtInputMethod.reset();
        if (!routed->vk) return;
        if (kept && routed->key.down) {
          DeliverKeyInput([] {
            InputKey(VK_PROCESSKEY, true, kNoCharacter);
            InputKey(VK_PROCESSKEY, false);
          });
        } else {
          DeliverKeyInput([vk = routed->vk, down = routed->key.down, character = routed->character] {
            InputKey(vk, down, down ? character : 0);
          });
        }
      });
    });
    return;
  }
  FKeyKept = OfferKeyNow(key);
}

bool SdlBackend::OfferKeyNow(const X11Key& key) {
  FKeyAtInputMethod.reset();
  if (!FInputMethod) return false;
  // Only a control that takes text has a caret: keys elsewhere (the ribbon's key tips, a list's
  // letters that find a row) are the program's, in whatever mode the input method is; so are the
  // keys of a control the input method is off for (one that takes no text but shows a caret).
  HWND caretWindow = nullptr;
  RECT caret;
  if (!GetCaretScreenRect(&caretWindow, &caret) || caretWindow != GetFocus() || !ImmGetContext(caretWindow))
    return false;
  FInputMethod->SetCaret(FScale.ToDevice(caret));
  FKeyAtInputMethod = key;
  const bool kept = FInputMethod->ProcessKey(static_cast<uint32_t>(key.keysym), key.keycode, key.state, !key.down);
  // A key passed on meanwhile (KeyPassedOn) cleared what it was handed: that key goes on.
  return kept && FKeyAtInputMethod.has_value();
}

void SdlBackend::KeyPassedOn(uint32_t keysym, uint32_t keycode, bool release) {
  if (FKeyAtInputMethod && FKeyAtInputMethod->keycode == keycode && FKeyAtInputMethod->down == !release) {
    FKeyAtInputMethod.reset();
    return;
  }
  // Another key the input method makes up goes on as the key it is (the BackSpace that takes back
  // what a Vietnamese engine typed before it types the letter with its mark); one the program has
  // no key for types its character, if it has one.
  const uint32_t character = X11KeysymCharacter(keysym);
  if (const UINT vk = VirtualKeyOfX11Keysym(keysym)) {
    const uint32_t typed = character ? character : TypesControlCharacter(vk, 0) ? 0 : kNoCharacter;
    DeliverKeyInput([vk, release, typed] { InputKey(vk, !release, release ? 0 : typed); });
  } else if (character && !release) {
    DeliverKeyInput([text = Utf8Encode(character)] { InputText(text); });
  }
}

// A modifier let go while the keys were with another program (Alt of IceWM's Alt+F9, held as the
// window went to an icon and let go while it was one) never came up for the program, which took
// Tab for Alt+Tab from then on. SDL forgets the keys held as its window loses the keys and reads
// the keyboard again as one gets them: what it holds down now is what holds.
void SdlBackend::ReadModifiersAgain() {
  struct Modifier {
    SDL_Scancode left, right;
    UINT key;
  };
  static constexpr Modifier kModifiers[] = {{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
                                            {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
                                            {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT, VK_MENU},
                                            {SDL_SCANCODE_LGUI, SDL_SCANCODE_LGUI, VK_LWIN},
                                            {SDL_SCANCODE_RGUI, SDL_SCANCODE_RGUI, VK_RWIN}};
  const Uint8* keyboard = SDL_GetKeyboardState(nullptr);
  for (const Modifier& modifier : kModifiers)
    if (!keyboard[modifier.left] && !keyboard[modifier.right] &&
        (GetAsyncKeyState(modifier.key) < 0 || GetKeyState(modifier.key) < 0))
      InputKeyLetGoElsewhere(modifier.key);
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
