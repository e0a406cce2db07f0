#include "backend/SdlBackend.h"

#include <algorithm>
#include <utility>

#include "backend/X11Desktop.h"
#include "user/InputEvents.h"

namespace {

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

}  // namespace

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

void SdlBackend::NoteButton(Uint8 button, bool down) {
  if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT && button != SDL_BUTTON_MIDDLE) return;
  const unsigned bit = button == SDL_BUTTON_RIGHT ? kX11RightButton
                       : button == SDL_BUTTON_MIDDLE ? kX11MiddleButton : kX11LeftButton;
  FButtonsDown = down ? FButtonsDown | bit : FButtonsDown & ~bit;
  FButtonsCheckedAt = SDL_GetTicks64();
  ++FButtonEvents;
}

SDL_Window* SdlBackend::AnyWindow() const {
  for (auto& [handle, native] : FWindows) {
    if (native.window) return native.window;
  }
  return nullptr;
}

bool SdlBackend::PointerState(int* x, int* y, unsigned* held) {
  FButtonsCheckedAt = SDL_GetTicks64();
  SDL_Window* window = AnyWindow();
  return window && X11PointerState(window, x, y, held);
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
  static_cast<SdlBackend*>(backend)->FKeyMap.Follow(event->syswm.msg);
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
