#pragma once
// What the SDL2 backend tells an X window manager beyond what SDL2 itself says (internal to the
// backend): how the desktop names and pictures a window, which window a window stands over,
// iconifying and bringing a window back, moves and sizes the window manager was asked for, and
// what the window manager made of a window. Every call does nothing, or answers false, for a
// window that is not on X11.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

// One picture of a window's icon: width x height pixels 0xAARRGGBB with straight alpha, top row
// first.
struct X11IconPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// Asks any window manager, one running now or one that starts later, to give the window no frame
// (_MOTIF_WM_HINTS, no decorations): the program draws its windows' captions itself. SDL2 sets it
// only where the X server already knows the property's name, which a window manager that ran made
// known; on a server no window manager has run on yet, one that started later framed the window,
// its caption over the program's own. Set it on every window as it is created.
void SetX11Undecorated(SDL_Window* window);

// What the desktop's task list and window switcher show for the window: WM_CLASS, with `name` as
// both instance and class (a desktop entry's StartupWMClass names it), and _NET_WM_ICON, the
// pictures given (none: the property is left out). Window managers read WM_CLASS when a window
// is mapped: set it before.
void SetX11Identity(SDL_Window* window, const char* name, const std::vector<X11IconPicture>& icon);

// owner null: the window stands alone (a normal window). Otherwise it is transient for owner, a
// dialog, and modal when `modal` (the owner is disabled while it shows). Window managers read
// these when a window is mapped: a mapped window keeps what it has.
void SetX11Owner(SDL_Window* window, SDL_Window* owner, bool modal);
// Whether the X event that SDL passed on says that the window manager withholds its own minimize
// (its key, its window menu's item) from that window, a dialog: the window's _NET_WM_ALLOWED_ACTIONS
// changed and lack _NET_WM_ACTION_MINIMIZE. Some (GNOME's mutter) let the user minimize only a
// normal window that has a place in the task bar, never a dialog.
bool X11MinimizeWithheld(const SDL_SysWMmsg* message, SDL_Window* window);
// Tells the window manager that the window, mapped as a dialog, is a normal window that stands
// over its owner (_NET_WM_WINDOW_TYPE_NORMAL; WM_TRANSIENT_FOR and the modal state stay): one that
// lets the user minimize only normal windows lets its own key minimize this one too.
void MakeX11DialogNormal(SDL_Window* window);
// Iconifies the window (ICCCM's change of state) or maps it again, raised.
void IconifyX11Window(SDL_Window* window, bool iconic);
// The X server's time now (one round trip); 0 when the window is not on X11 or is gone.
unsigned long X11ServerTime(SDL_Window* window);
// The X server's time of the key or button press that the X event SDL passed on tells of; 0 for
// any other event.
unsigned long X11PressTime(const SDL_SysWMmsg* message);
// A button of the pointer that went down or up (the X server's number: 1 left, 2 middle, 3 right,
// 4 to 7 the wheel's turns), where on the screen, the X window it went to, and the X server's
// number and time of the event, which together tell one event from another.
struct X11Button {
  unsigned button = 0;
  bool down = false;
  int x = 0, y = 0;
  unsigned long window = 0;
  unsigned long serial = 0;
  unsigned long time = 0;
};
// The button the X event SDL passed on tells of; false for any other event and for one a client
// made up (ForgetX11LeftButton's), which tells of no place.
bool X11ButtonChange(const SDL_SysWMmsg* message, X11Button* change);
// Whether xWindow is the window's X window.
bool IsX11Window(SDL_Window* window, unsigned long xWindow);
// The window's X window; 0 when it is not on X11.
unsigned long X11WindowId(SDL_Window* window);
// Whether the top-level X windows given stand in this order, each above the one before (others may
// stand between), on the display of `window` (one round trip).
bool X11StackedInOrder(SDL_Window* window, const std::vector<unsigned long>& bottomFirst);
// Tells the window manager the time of the user's last action in the window (_NET_WM_USER_TIME),
// which a window manager that keeps windows from stealing the focus weighs, as the window is
// mapped, against the user's last action anywhere.
void SetX11UserTime(SDL_Window* window, unsigned long time);
// Raises the window and asks the window manager to activate it (_NET_ACTIVE_WINDOW) as of `time`:
// that of the user's action it answers, which a window manager that keeps windows from stealing
// the focus weighs against the user's last action.
void ActivateX11Window(SDL_Window* window, unsigned long time);
// The window manager keeps the window iconic: its WM_STATE says so and, where the window manager
// tells minimized windows apart (it supports _NET_WM_STATE_HIDDEN), the window is hidden. Some keep
// the windows of other desktops iconic too, which are not minimized.
bool IsX11WindowIconic(SDL_Window* window);
// Whether the window manager tells the frames it puts around windows (it supports
// _NET_FRAME_EXTENTS, which SDL takes off where it places a window), also before it has told one.
bool X11WindowManagerTellsFrames(SDL_Window* window);
// Where the window's top-left corner is on the screen now, asked of the X server (SDL learns of
// the window manager's placing only as its events come); false when the window is not on X11.
bool X11WindowOrigin(SDL_Window* window, int* x, int* y);
// Whether the X event that SDL passed on may have moved windows of ours on the screen: a window
// was configured or reparented. Their places are then asked of the X server (X11WindowOrigin), not
// taken from SDL: a window manager that frames a window moves the frame, and tells the window
// only as it chooses (some tell it its place in the frame as its place on the screen, which SDL
// believes). So that the moves of a frame come too, the frames a window of ours is reparented into
// are followed from then on.
bool X11PlacesMayHaveChanged(const SDL_SysWMmsg* message);
// Whether the X event that SDL passed on says that the window manager put the window into a frame
// (reparented it under another window than the root). A frame need not stand at the window's
// place yet: KWin shows it at the screen's corner and moves it there a moment later.
bool X11WindowFramed(const SDL_SysWMmsg* message, SDL_Window* window);
// Whether the X event that SDL passed on tells where the window manager has put the window: a
// synthetic ConfigureNotify for it (as ICCCM has a window manager tell a window it moved), a move
// of a window that frames it, or the window given back to the root.
bool X11PlaceTold(const SDL_SysWMmsg* message, SDL_Window* window);
// Some window manager runs on the window's screen (_NET_SUPPORTING_WM_CHECK names a live window).
bool X11WindowManagerRuns(SDL_Window* window);
// The window manager of the display DISPLAY names, read over a connection of its own: the name it
// gives itself (_NET_WM_NAME of the window _NET_SUPPORTING_WM_CHECK names) and the process that
// runs it, as the X server knows its client (the X-Resource extension). "" and 0 when none runs or
// the display does not answer; the process is 0 too for a client the server cannot tell the
// process of (one from another host).
struct X11WindowManager {
  std::string name;
  int process = 0;
};
X11WindowManager X11WindowManagerOfDisplay();
// Where the pointer is on the window's screen now, asked of the X server; false when the window
// is not on X11 or the pointer is on another screen.
bool X11PointerPosition(SDL_Window* window, int* x, int* y);
// The same, with the mouse buttons the X server holds down now (kX11Left/Right/MiddleButton).
constexpr unsigned kX11LeftButton = 1, kX11RightButton = 2, kX11MiddleButton = 4;
bool X11PointerState(SDL_Window* window, int* x, int* y, unsigned* buttons);
// Whether a press or release of a mouse button (not a wheel's) waits in Xlib's queue of the
// window's display, come from the X server but not yet taken; reads what has come in, takes nothing.
bool X11ButtonQueued(SDL_Window* window);

// What an X event that SDL passed on (SDL_SYSWMEVENT) did to the left mouse button; Forgotten:
// the release ForgetX11LeftButton made, which no button gave.
enum class X11LeftButton { Untouched, Pressed, Released, Forgotten };
X11LeftButton X11LeftButtonChange(const SDL_SysWMmsg* message);

// Whether the X event that SDL passed on says that the pointer left the window (LeaveNotify).
bool X11PointerLeft(const SDL_SysWMmsg* message, SDL_Window* window);

// Whether the X event that SDL passed on says that another client took the keyboard from the
// window that had it (a window manager's key or menu grabbed it: FocusOut, NotifyGrab), or took
// the pointer while it was over the window (a press the window manager keeps, such as Alt+drag:
// LeaveNotify, NotifyGrab).
bool X11KeyboardTaken(const SDL_SysWMmsg* message);
// A key that went down or up in a window of ours by the X server's own event: its X key code, the
// keysym it stands for with the modifiers then (Shift makes a capital), and the modifier state.
struct X11Key {
  unsigned keycode = 0;
  unsigned long keysym = 0;
  unsigned state = 0;
  bool down = false;
  unsigned long time = 0;  // the X server's
};
// The key the X event SDL passed on tells of; false for any other event.
bool X11KeyChange(const SDL_SysWMmsg* message, X11Key* key);
// The character an X keysym stands for (Latin-1 and Unicode keysyms), 0 for none.
uint32_t X11KeysymCharacter(unsigned long keysym);
// Whether the X event that SDL passed on has SDL read the keyboard again (a window got the focus,
// FocusIn, or the X server told what the keyboard holds, KeymapNotify): the presses SDL makes up
// after it are of keys held down whose real press another client had.
bool X11KeyboardReadAgain(const SDL_SysWMmsg* message);
// The X window a key went down in, by the X server's own event (none made up by another client);
// 0 for any other event.
unsigned long X11KeyPressWindow(const SDL_SysWMmsg* message);

// Whether the X event that SDL passed on says that window's X window was destroyed (by another
// client: ours are destroyed through SDL, which forgets them first).
bool X11WindowDestroyed(const SDL_SysWMmsg* message, SDL_Window* window);
// Whether the window's X window is gone (another client destroyed it; its DestroyNotify may still
// be on its way). SDL waits for the map state of a window it shows, hides or destroys to change,
// and that of a destroyed X window never does: ask first (one round trip).
bool X11WindowGone(SDL_Window* window);
// For a window whose X window is gone: puts an unmapping of it first among SDL's X events, so
// that SDL_DestroyWindow's wait for the window to be unmapped, if it waits, ends at once.
void EndX11UnmapWait(SDL_Window* window);
// Takes the window's picture off the screen as the window is about to be unmapped or destroyed,
// where the X server is Xwayland: without a protocol of the compositor's to tell it when a
// window's surface may go, Xwayland keeps the surface of a window it unmaps, with its last picture,
// for a second, and the compositor shows it that long (weston then fades a framed one out). The
// window is made one pixel first, and the call returns once Xwayland has sent that picture: for a framed
// window once the window manager has let Xwayland picture the frame shrunk with it (one that holds
// the frame's pictures while it reframes a window, _XWAYLAND_ALLOW_COMMITS), and then, for every
// window, at the end of Xwayland's next frame of it; after deadlineMs all the same. A framed
// window under any other window manager, and every window under any other X server, is left as it
// is. SDL never hears of the shrinking. True when the window was shrunk: one only hidden gets its
// size back, unmapped (RestoreX11WindowSize).
bool ShrinkX11WindowForUnmap(SDL_Window* window, int deadlineMs);
void RestoreX11WindowSize(SDL_Window* window, int width, int height);
// Asks the window manager to size the window in steps of `step` pixels from its smallest size
// (WM_NORMAL_HINTS' resize increments; the other hints stay as they are).
void SetX11SizeStep(SDL_Window* window, int step);
// Asks the window manager to show (map) the window and waits until it has, asking again each
// second (a request it gets while it starts may be lost), for up to deadlineMs or until `stop`
// holds. SDL_ShowWindow, asked next, waits for no map then: for a window mapped meanwhile it asks
// none, and for one still unmapped an answer is put first among SDL's X events (the window shows
// when the window manager comes to it). False when the window is not mapped; true off X11.
bool MapX11Window(SDL_Window* window, int deadlineMs, bool (*stop)(void*), void* context);
// EWMH's directions of a move or size by the pointer: the sizes from the top-left corner
// clockwise (0-7), and the move.
constexpr int kX11SizeTopLeft = 0, kX11SizeTop = 1, kX11SizeTopRight = 2, kX11SizeRight = 3,
              kX11SizeBottomRight = 4, kX11SizeBottom = 5, kX11SizeBottomLeft = 6, kX11SizeLeft = 7,
              kX11Move = 8;
// Where a window stood on the screen (its top-left corner) in a frame of this left and top.
struct X11Place {
  bool known = false;
  int x = 0, y = 0;
  int frameLeft = 0, frameTop = 0;
};
// Asks the window manager to move or size the window by the pointer while the left button is
// held (EWMH's _NET_WM_MOVERESIZE), for a press at pressX, pressY that the pointer has left for
// nowX, nowY (screen coordinates): the pointer is let go first, as the protocol asks, and the
// window manager takes it and ends at the button's release. A size starts from the press (the
// border catches up with the pointer). A move starts from where the pointer is now, the window
// first moved as far as the pointer went since the press: some window managers (KWin) put the
// pointer where they are told the move starts, and told the press they took back what the mouse
// had moved, so the window stayed that far behind it. The move goes from `asked` where it is
// known (a place the window was asked for, which the window manager may not have reached yet),
// else from where the X server has the window. Returns where the window stood before the move
// (unknown for a size).
X11Place StartX11MoveResize(SDL_Window* window, int direction, int pressX, int pressY, int nowX, int nowY,
                            const X11Place& asked);
// Makes SDL forget that the left button is down on the window: a release of it is put first among
// SDL's X events (X11LeftButtonChange tells it apart). A window manager that moves or sizes the
// window takes the real release, and SDL, which hears of a press only after a release, would drop
// the next press.
void ForgetX11LeftButton(SDL_Window* window);
// Ends at once the move or size of the window the window manager was asked for
// (_NET_WM_MOVERESIZE_CANCEL): the button's release came to the window, so the window manager,
// which ends the move at the release, never saw it. Not every window manager honours it. The
// window goes back to `before` where it is known (where StartX11MoveResize found it): the window
// manager never took the move.
void CancelX11MoveResize(SDL_Window* window, const X11Place& before);

// Whether the X event that SDL passed on says that the window manager made that window fill the
// screen or the work area (its _NET_WM_STATE changed and holds _NET_WM_STATE_FULLSCREEN or a
// maximized state); whether it does now.
bool X11FullscreenGiven(const SDL_SysWMmsg* message, SDL_Window* window);
bool IsX11Fullscreen(SDL_Window* window);
// Asks the window manager to take the window out of fullscreen and maximized, back to its own size
// and place.
void LeaveX11Fullscreen(SDL_Window* window);
