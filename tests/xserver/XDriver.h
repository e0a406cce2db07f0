#pragma once
// Real input and questions to an X server through a connection of its own (one per thread): keys
// and pointer through the XTest extension, windows found by title, their place on the screen,
// and pictures of the screen. Xlib's headers stay out of it: their macros clash with the
// framework's names.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rtl/WinTypes.h"

struct _XDisplay;
using XWindow = unsigned long;  // an X window id; 0 for none

// Lets several threads use Xlib, each with its own connection, and keeps X errors from ending
// the process (windows come and go while a script looks at them); call first thing in main.
void EnableXThreads();

class XDriver {
 public:
  explicit XDriver(const std::string& display);
  ~XDriver();
  XDriver(const XDriver&) = delete;
  XDriver& operator=(const XDriver&) = delete;

  bool Connected() const { return FDisplay != nullptr; }
  // Where the screen a person sees is another X server's (XServer::ScreenDisplay: weston's Xvfb
  // under Xwayland), input and pictures go through it from now on, as weston takes a person's
  // input there and shows its screen there: the pointer is moved there until this server has it
  // at the same point (weston passes input on only once it is up), keys and buttons are pressed
  // there, and the screen's pixels are read there. Questions about windows still go here.
  void InputThrough(const std::string& screenDisplay);

  // Input, sent at once (XTest).
  void MoveTo(POINT p);
  // Returns once the X server has the button so (up to 2 s), as a person's next press comes later;
  // at once when not `waitForServer`, as keys a person types right after a click come.
  void Button(int button, bool down, bool waitForServer = true);
  void Click(POINT p, int button = 1);
  // Moves the pointer by dx, dy from wherever it is, as a mouse moves it (relative motion).
  void MoveBy(int dx, int dy);
  // The pointer jumps there as a warp moves it (XWarpPointer): no device moved, so no raw motion
  // comes, as when a remote desktop or an accessibility tool places the pointer.
  void WarpTo(POINT p);
  // The pointer leaves the window under it and comes back in where it stands (a grab taken and let
  // go), as a person's pointer comes into a window from outside it.
  void Reenter();
  // Presses at `from`, waits for `started` (when given; pressing again when it does not come),
  // moves to `to` in a few steps and releases.
  bool Drag(POINT from, POINT to, const std::function<bool()>& started = nullptr);
  // Keys are pressed by the key codes this server's keyboard map gives them, also where they go
  // through another's screen: weston passes key codes on, and Xwayland reads them by its own map.
  // Presses and releases a key by its X name ("Return", "Escape").
  void Key(const char* name);
  // Presses or releases a key by its X name and leaves it so: a modifier held over other keys.
  void Hold(const char* name, bool down);
  // Types UTF-8 text key by key, with Shift where the keyboard needs it.
  void Type(const std::string& text);
  // Types UTF-8 text key by key as a typing tool such as xdotool does: a character no key types
  // borrows a spare key code for its press and release and gives it back after, so the keyboard
  // map changes twice for each, as when a person switches layouts. The key code is given back
  // pauseMs after the key (xdotool's pause, half the delay between its keys: 12 ms by default).
  void TypeRemapping(const std::string& text, int pauseMs = 12);
  // Gives the characters of `text` that no key types a spare key code of their own; call before a
  // client reads the keyboard map, so that it sees them.
  void MapKeys(const std::string& text);
  // Sets the server's resources as a desktop does with xrdb (the root's RESOURCE_MANAGER, which
  // clients read as they connect): "Xft.dpi: 192\n", say.
  void SetResources(const std::string& resources);

  // Polls the X server until `done` holds; false after timeoutMs.
  bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000);
  // A viewable window with this title (its _NET_WM_NAME or WM_NAME), anywhere in the tree; 0 if none.
  XWindow FindWindow(const std::string& title);
  std::string Title(XWindow window);
  // The opacity the window asks a compositing desktop for (_NET_WM_WINDOW_OPACITY), 0xFFFFFFFF
  // for an opaque window, which sets none.
  uint32_t Opacity(XWindow window);
  // The window's rectangle on the screen.
  RECT Geometry(XWindow window);
  // Viewable children of the root window (managed frames and unmanaged windows, top last).
  std::vector<XWindow> TopWindows();
  // The windows a window list shows (_NET_CLIENT_LIST of the window manager).
  std::vector<XWindow> ClientList();
  // Whether some client holds the keyboard (a window manager moving or sizing a window does; a
  // click it holds back while it focuses does not). It grabs the keyboard for a moment to find
  // out: a client that grabs it just then fails, and one that drops its menu when it cannot have
  // the keyboard (IceWM) shows none. KeyboardTaken asks without grabbing.
  bool KeyboardGrabbed();
  // From the call of WatchKeyboardTaken on, whether another client holds the keyboard away from
  // the window that had the focus then, as the focus events a grab sends that window tell
  // (FocusOut, NotifyGrab; FocusIn, NotifyUngrab when it ends).
  void WatchKeyboardTaken();
  bool KeyboardTaken();
  // The window the keys go to (the X server's input focus); 0 when none has them or they follow
  // the pointer.
  XWindow Focus();
  // Has the keys follow the pointer (the input focus PointerRoot: the X server gives them to the
  // window under the pointer), as a window manager leaves them while it has no window to focus.
  void FocusFollowsPointer();
  // The window the window manager shows as active (its _NET_ACTIVE_WINDOW); 0 when none is, or
  // no window manager says.
  XWindow ActiveWindow();
  // Where the pointer is on the screen, as the X server has it.
  POINT Pointer();
  // Where the person's pointer is on the screen they see (InputThrough's server; this one's where
  // there is none), which weston follows.
  POINT ScreenPointer();
  // The screen pixel as 0x00RRGGBB.
  uint32_t Pixel(POINT p);
  bool SaveScreenshot(const std::string& fileName);

  // The size limits the window gives the window manager (WM_NORMAL_HINTS); false if it gives none.
  bool SizeLimits(XWindow window, SIZE* minimum, SIZE* maximum);

  // What a task list names and pictures the window by: its WM_CLASS (instance name, class name;
  // both empty when it has none) and the pictures of its _NET_WM_ICON, 0xAARRGGBB pixels.
  std::pair<std::string, std::string> WindowClass(XWindow window);
  struct IconPicture {
    int width;
    int height;
    std::vector<uint32_t> pixels;
  };
  std::vector<IconPicture> Icon(XWindow window);

  // The window that the window is kept over (WM_TRANSIENT_FOR); 0 for none.
  XWindow TransientFor(XWindow window);
  // The window asks to be a modal dialog (_NET_WM_STATE_MODAL).
  bool Modal(XWindow window);
  // The window manager keeps the window iconic (WM_STATE).
  bool Iconic(XWindow window);
  // The window manager marks the window as asking for attention (_NET_WM_STATE_DEMANDS_ATTENTION),
  // as it does with one it was asked to activate but kept from the keys.
  bool DemandsAttention(XWindow window);
  // The window manager offers the user this action on the window, by its key or its window menu
  // (_NET_WM_ALLOWED_ACTIONS holds it): "_NET_WM_ACTION_MINIMIZE".
  bool Allows(XWindow window, const char* action);
  // The program's windows as the screen stacks them, bottom to top: with a window manager its
  // _NET_CLIENT_LIST_STACKING (iconic windows left out), without one the viewable children of the
  // root that have a title and are not menus or hints (override-redirect); with one that keeps no
  // such list (weston's), the windows in its frames, in the frames' order.
  std::vector<XWindow> Stacking();
  // What a task bar or pager asks the window manager: iconify the window (ICCCM's change of
  // state), activate it (_NET_ACTIVE_WINDOW, which also brings an iconic window back), close it
  // (_NET_CLOSE_WINDOW; without a window manager, or one that takes no such request, as weston's,
  // WM_DELETE_WINDOW goes to the window itself).
  void Iconify(XWindow window);
  void Activate(XWindow window);
  void Close(XWindow window);
  // Asks the window manager to make the window fill the screen, as its key for that does
  // (_NET_WM_STATE, add _NET_WM_STATE_FULLSCREEN); whether the window is in that state now.
  void AskFullscreen(XWindow window);
  bool Fullscreen(XWindow window);
  // Asks the window manager to maximize the window, or to give a maximized one its size back, as
  // its caption's button does (_NET_WM_STATE, toggle _NET_WM_STATE_MAXIMIZED_VERT and _HORZ).
  void ToggleMaximized(XWindow window);
  // From the call of WatchSizes on, the sizes the window was given, in turn (its ConfigureNotify);
  // Sizes tells those since it was last asked.
  void WatchSizes(XWindow window);
  std::vector<SIZE> Sizes(XWindow window);
  // From the call of WatchMoveResizeRequests on, the moves and sizes by the pointer that clients
  // ask the window manager for (_NET_WM_MOVERESIZE sent to the root): MoveResizeRequests answers
  // their directions (8: a move, 11: a cancel) since the last look.
  void WatchMoveResizeRequests();
  std::vector<long> MoveResizeRequests();
  // Destroys the window from this connection, as xkill or `xdotool windowclose` do.
  void Destroy(XWindow window);
  // Moves the window's frame to `topLeft` as a pager asks the window manager
  // (_NET_MOVERESIZE_WINDOW); without a window manager the window itself moves; a window manager
  // that takes no such request moves it dragged with Super held (weston).
  void Move(XWindow window, POINT topLeft);

  // Each viewable child of the root, bottom to top: its rectangle with its X border and the
  // application's window in it (the child itself when no window manager framed it). Where the
  // screen is another server's (weston), menus and hints come last: weston shows them over all.
  struct Stacked {
    XWindow client;
    RECT frame;
  };
  std::vector<Stacked> Stack();
  // The screen's pixels as 0x00RRGGBB, row after row.
  bool GrabScreen(std::vector<uint32_t>* pixels, int* width, int* height);

 private:
  void PressKey(unsigned long keySym);
  // The window's _NET_WM_STATE holds the state of this name.
  bool HasState(XWindow window, const char* name);
  // A move of the pointer to `p` on the person's screen, sent at once.
  void Motion(POINT p);
  // The connection a person's input and the screen's pictures go through.
  _XDisplay* Person() const { return FScreen ? FScreen : FDisplay; }
  _XDisplay* FDisplay = nullptr;
  _XDisplay* FScreen = nullptr;  // the screen's, where it is another server's
  XWindow FFocusWatched = 0;
  std::map<XWindow, std::vector<SIZE>> FSizes;
  bool FKeyboardTaken = false;
};
