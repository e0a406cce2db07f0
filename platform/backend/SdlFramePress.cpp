#include "backend/SdlBackend.h"

#include "backend/X11Desktop.h"
#include "gdi/SysMetrics.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"

namespace {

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

}  // namespace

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
// move is called off then. Once the pointer has left the window, the window manager has it: sway
// takes it from Xwayland's windows without a grab and gives it back before the release, which the
// window gets at the end of the move (called off, the window went back where it stood while sway
// still showed it moved, and the clicks after went by the place it had gone back to). Any press
// starts anew. The release that made SDL forget the button is no release of the user's: SDL turns
// it into the one release the program is not told of (the program never heard of the press on the
// frame), unless the user's own release reached SDL first, which then is that one.
void SdlBackend::HandleMoveResizeButton(const SDL_SysWMmsg* message) {
  if (FMoveResizeWindow && X11PointerLeft(message, SDL_GetWindowFromID(FMoveResizeWindow))) FMoveResizeWindow = 0;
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
