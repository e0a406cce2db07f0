#pragma once
// The display backend on SDL2: one borderless native window per visible top-level window, showing
// its surface. Our code draws every frame and answers WM_NCHITTEST, which a press of the left
// button is asked, so the desktop moves and sizes the windows by their captions and borders once
// the pointer moves with the button held (a click moves nothing; windows with a sizing frame are
// resizable natively, within what WM_GETMINMAXINFO allows; a window of fixed size is never left
// filling the screen). Popups (menus,
// hints, windows that must not be activated) are made as popup-menu windows outside the task bar
// and never take the focus. Events become the window manager's input (user/InputEvents.h); the
// message loop waits in SDL, and any queue that gets a message wakes it with an event of ours.
// Windows that are not popups carry the program's name (WM_CLASS) and their icon (the program's
// when they have none) for the desktop's task list, and stand over the window they were opened
// from (transient for it; a modal one as a modal dialog); minimizing asks the window manager to
// iconify the native window (the window is minimized when it says it did), and is refused where no
// window manager runs. A window shown again comes up where it was, also under a window manager that
// frames it where it stood unmapped and tells nothing of its frame. The desktop's request
// to quit closes the program's main windows as their close buttons would; a signal (SIGTERM,
// SIGINT, SIGHUP), which cannot answer what a close may ask, ends the session without asking
// (user/SessionEnd.h). The signals only wake the loop, which does the ending.
// On a screen of high density the program is enlarged as the desktop asks (backend/DisplayScale.h):
// the program works in its own pixels, the desktop in its own, and the backend converts between
// them wherever one hands the other a place, a size or a picture.
// Not shown: colour keys and window regions of native windows (SDL2 shapes only windows made as
// shaped windows); such windows show their whole rectangle.
// Its sources, one concern each: SdlBackend.cpp (start and end, the screen, the event loop, the
// keys and the input method's client), SdlWindows.cpp (native windows: making, showing, placing,
// sizing, owners, fullscreen), SdlMinimize.cpp (iconifying), SdlActivation.cpp (activation, the
// keyboard focus and the window events), SdlPresent.cpp (pictures), SdlPointer.cpp (the pointer,
// buttons and cursors), SdlFramePress.cpp (moves and sizes by captions and borders),
// SdlDesktopServices.cpp (clipboard, screen saver), SdlLater.h (events of its own that come
// later). What the desktop's window managers do differently is in one record
// (backend/DesktopManager.h, docs/desktops.md).

#include <SDL.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "backend/DesktopManager.h"
#include "backend/DisplayScale.h"
#include "backend/DBusInputMethod.h"
#include "backend/KeysBehindClick.h"
#include "backend/SdlFileDrops.h"
#include "backend/X11Desktop.h"
#include "backend/X11KeyMap.h"
#include "user/Backend.h"
#include "user/NativeDesktop.h"

class QuitSignals;

class SdlBackend : public DisplayBackend, public NativeDesktop {
 public:
  // Null when SDL's video cannot start (no display).
  // largestWindow: see SetLargestWindow (backend/BackendStart.h).
  static std::unique_ptr<SdlBackend> Create(SIZE largestWindow = {0, 0});
  ~SdlBackend() override;

  SIZE DisplaySize() const override;
  RECT WorkArea() const override;
  void CreateNativeWindow(HWND window, const RECT& windowRect, bool popup, bool topmost) override;
  void DestroyNativeWindow(HWND window) override;
  void ShowNativeWindow(HWND window, bool visible, bool activate) override;
  void MoveNativeWindow(HWND window, const RECT& windowRect) override;
  void RestackNativeWindows(const HWND* topFirst, size_t count) override;
  void ActivateNativeWindow(HWND window) override;
  void SetNativeWindowLayering(HWND window, BYTE alpha, COLORREF colorKey, bool perPixelAlpha,
                               bool clickThrough) override;
  void SetNativeWindowRegion(HWND, HRGN) override {}
  void SetNativeWindowTitle(HWND window, const String& title) override;
  void Present(HWND window, const PixelSurface& surface, const RECT& dirty) override;
  void CaptureChanged(HWND captureWindow) override;
  void SetNativeWindowOwner(HWND window, HWND owner, bool modal) override;
  void MinimizeNativeWindow(HWND window, bool minimized) override;
  bool IsNativeWindowMinimized(HWND window) const override;
  bool CanMinimizeNativeWindow(HWND window) const override;
  void CursorPositionSet(POINT screenPoint) override;
  bool ReportsPointerMoves() const override;

  bool HasEventSource() const override { return true; }
  void PumpEvents() override;
  void WaitEvents(uint64_t timeoutMs) override;
  void Wake() override;

  void ShowCursorShape(HCURSOR cursor, int systemId, bool shown) override;
  bool SetClipboardText(const String& text) override;
  void ForgetComposition() override;
  bool GetClipboardText(String* text) override;
  void HoldScreenSaver(const String& program, const String& reason) override;
  void ReleaseScreenSaver() override;

 private:
  SdlBackend() = default;
  struct Native {
    SDL_Window* window = nullptr;
    RECT rect;  // the program's pixels
    // Where the X server last said the window's top-left corner is on the screen (SDL's own idea
    // is what the window manager told it, which may be the window's place in its frame); in the
    // desktop's pixels, as every other place the desktop tells of here.
    POINT origin{};
    bool popup = false;
    bool resizable = false;
    int iconicChecks = 0;
    int placeChecks = 0;  // looks since the program moved the window (CheckPlace)
    int channelAsks = 0;  // times the window manager's channel was asked since the window was mapped
    bool channelFocusDue = false;  // the window manager is to focus the window once it knows of it
    HWND owner = nullptr;       // the window it stands over (SetNativeWindowOwner)
    // Where the program put the window (the desktop's pixels) as it last mapped or moved it, for a
    // window manager that places through its own channel: the place it gave the window meanwhile
    // comes back as the window's own (PlaceThroughChannel).
    POINT channelPlace{};
    // How far the window manager has come with channelPlace: asked and not answered yet (the X
    // server shows the window at a place of the window manager's own meanwhile, or, just mapped,
    // where it stood unmapped), answered and not shown there yet, or shown (or not to be waited for).
    enum class ChannelPlace { Shown, Asked, Answered } channelPlaceState = ChannelPlace::Shown;
    // The program brought the window back from iconic without activating it: the focus a window
    // manager gives a window it deiconifies is not the program's to take (until the program
    // activates the window or the user presses a button).
    bool deiconified = false;
    // The window manager said it iconified the window and the program has not brought it back
    // since: the program's minimizing answers that word and asks nothing more. Asked again, the
    // window manager would iconify once more a window the user restored meanwhile (the restore
    // comes after the program heard of the iconifying).
    bool iconified = false;
    // The program asked the window manager to iconify the window, and neither brought it back
    // since nor has the user pressed a button: a window manager that gives it the keys meanwhile
    // is not asked to activate it in answer.
    bool iconifyAsked = false;
    // The window manager framed the window and has not told since where the frame stands: the
    // window is not where the X server has it yet (FollowPlace).
    bool placeUntold = false;
    bool identified = false;  // WM_CLASS and the icon are set
    bool presented = false;   // SDL holds a picture of it, which it can present again
    bool firstFrameDue = false;  // a popup mapped since it last presented (RedrawScreenFor)
  };
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& event);
  // Hands keyboard input (a key, typed or composed text) to the program, or keeps it behind a
  // click the X server made and has not given us yet (FKeysBehindClick).
  void DeliverKeyInput(std::function<void()> input);
  // A click the X server made has not come to us: it holds down a button whose press has not
  // come, or the press or release it sent waits to be taken.
  bool ClickUnheard();
  // Joins the desktop's input method, once; tells it whether a window of ours has the keys.
  void InputMethodFocus(bool focused);
  // Hands the key to the input method when the control with the keys takes text (it shows a caret
  // and has an input context): now, or, for a key behind a click or behind keys that wait so, as
  // the key is routed, when the click has given the keys to the control they go to.
  void OfferKeyToInputMethod(const X11Key& key);
  // Hands the key to the input method now when the control with the keys takes text: whether the
  // input method kept it.
  bool OfferKeyNow(const X11Key& key);
  // A key the input method passes on: the one it was handed goes on to the program.
  void KeyPassedOn(uint32_t keysym, uint32_t keycode, bool release);
  // A window of ours got the keys: the modifiers the keyboard holds no longer are up for the
  // program too.
  static void ReadModifiersAgain();
  // A key the X server gave a window of ours while SDL knows of no window with the keys: the
  // window is activated before the key is handed on.
  void TakeKeysWithoutFocus(const SDL_SysWMmsg* message);
  void HandleQuit(const String& how);
  // A press on a caption or a sizing border (at `at` on the screen, the desktop's pixels), kept until the pointer moves
  // or the button is released.
  bool TakeFramePress(const SDL_MouseButtonEvent& event, POINT at, SDL_Window* over);
  void FollowFramePress(const SDL_MouseMotionEvent& event);
  void HandleMoveResizeButton(const SDL_SysWMmsg* message);
  void RefuseFullscreen(const SDL_SysWMmsg* message);
  // A window with a minimize button that the window manager withholds its own minimize from, as a
  // dialog, is told to it as a normal window (MakeX11DialogNormal): the window manager's key then
  // minimizes it, and the program takes the windows it stands over along, as its button does.
  void OfferMinimize(const SDL_SysWMmsg* message);
  void NoteButton(Uint8 button, bool down);
  // Where the pointer is and which buttons the X server holds down (kX11...Button); false off X11.
  bool PointerState(int* x, int* y, unsigned* held);
  // A window of ours with an X window (for what any of them can ask the X server); null when none.
  SDL_Window* AnyWindow() const;
  void ReleaseLostButtons(POINT where, unsigned held);
  // SDL's look at each event as it queues it: notes the X presses SDL drops (FDroppedPresses).
  static int WatchQueued(void* backend, SDL_Event* event);
  // Gives the program the press SDL dropped, when it dropped the one the X server told of.
  void TakeDroppedPress(const X11Button& press);
  void HandleDestroyedWindow(const SDL_SysWMmsg* message);
  // again: a second look, one of a few, after the window manager unmapped the window.
  void CheckIconic(HWND window, bool again);
  // A look, one of a few, whether the window stands where the program moved it; after the last the
  // program learns where the window manager keeps it.
  void CheckPlace(HWND window);
  void ApplySizeLimits(HWND window, const Native& native);
  // Under a window manager that places through its own channel (sway's, backend/SwayIpc.h): puts
  // the window where the program has it and, when due, focuses it, there; asked again a few times,
  // 50 ms apart, until the window manager knows of a window just mapped.
  void PlaceThroughChannel(HWND window);
  // Has the desktop draw its screen again, with the popup's first frame on it.
  void RedrawScreenFor(HWND popup);
  // Asks the X server where the window is now and tells the window manager when it moved or was
  // sized.
  void FollowPlace(HWND window, Native& native);
  void LearnOrigin(Native& native);
  // Has the window manager map the window (SDL_ShowWindow then waits for nothing); false when it
  // has not within a deadline, or a signal asked the program to end meanwhile.
  bool MapNative(const Native& native);
  void LearnFrameOffset(const Native& native, POINT stood);
  bool FocusNative(HWND window);
  // Raises the window and asks the window manager to activate it, as of the user's last action.
  void RaiseNative(const Native& native);
  HWND HandleOf(Uint32 windowId) const;
  // Where the pointer is now on the screen, in the desktop's pixels (the window tells which
  // display to ask).
  POINT PointerNow(Uint32 windowId) const;
  // A point of SDL's window on the screen, in the desktop's pixels.
  POINT DevicePoint(Uint32 windowId, int x, int y) const;
  // The program's point of a point on the screen in the desktop's pixels, over `window` (null: the
  // one the pointer is over, or none).
  POINT ToProgram(POINT device, SDL_Window* window) const;
  POINT ToProgram(POINT device, Uint32 windowId) const { return ToProgram(device, SDL_GetWindowFromID(windowId)); }
  // The program's point of a point of SDL's window.
  POINT ProgramPoint(Uint32 windowId, int x, int y) const;
  // Where on the screen the button of SDL's event went up or down, and the window whose X window
  // the X server gave it to, where it said so.
  POINT ButtonPoint(const SDL_MouseButtonEvent& event, SDL_Window** window) const;
  // The window of ours with this X window; null for none.
  SDL_Window* WindowOfX11(unsigned long xWindow) const;
  // Puts the dirty part of the program's picture into SDL's surface of the window, enlarged;
  // the part of the surface changed (empty for none).
  SDL_Rect PresentEnlarged(HWND window, const PixelSurface& surface, const RECT& dirty, SDL_Surface* target);
  // Draws the window's video pictures at the desktop's resolution inside `device` (the desktop's
  // pixels of the window), into a 32-bit buffer whose first pixel is the window's bufferOrigin.
  void DrawVideoEnlarged(HWND window, const RECT& device, POINT bufferOrigin, uint32_t* buffer, ptrdiff_t pitch);

  std::map<HWND, Native> FWindows;
  DisplayScale FScale;
  // The enlarged picture on its way to a window surface of another pixel format.
  std::vector<uint32_t> FEnlarged;
  SdlFileDrops FDrops;
  // How far the window manager's frame puts a window right of and below where it stood unmapped,
  // beyond what SDL knows of, as last seen (LearnFrameOffset).
  POINT FFrameOffset{};
  Uint32 FWakeEvent = 0;
  // Pushed when a signal asks the program to end.
  Uint32 FQuitEvent = 0;
  // Pushed to look again whether the window manager keeps a window iconic, or where it keeps a
  // window the program moved.
  Uint32 FIconicCheckEvent = 0;
  Uint32 FPlaceCheckEvent = 0;
  // Pushed to ask the window manager's channel again about a window it did not know of yet
  // (PlaceThroughChannel).
  Uint32 FChannelPlaceEvent = 0;
  // Pushed to take a window of fixed size out of a fullscreen given in steps (RefuseFullscreen).
  Uint32 FLeaveFullscreenEvent = 0;
  // The desktop's window manager and what it does, as the backend started.
  DesktopManager FDesktop;
  std::unique_ptr<QuitSignals> FQuitSignals;
  std::atomic<bool> FWakePending{false};
  std::map<int, SDL_Cursor*> FCursors;
  bool FFocusLost = false;
  // The window the window manager was asked to move or size by the last press (SDL's id; 0 for none),
  // and where it stood before.
  Uint32 FMoveResizeWindow = 0;
  X11Place FMoveResizeBefore;
  // Where a call-off put a window back (SDL's id; 0 for none) until the X server shows it there:
  // a move that starts before the window manager got so far goes from there.
  Uint32 FPutBackWindow = 0;
  X11Place FPutBack;
  // The press on a caption or a sizing border whose move or size waits for the pointer to move.
  struct FramePress {
    Uint32 windowId = 0;  // 0 for none
    int direction = 0;    // X11Desktop.h's
    POINT at{};           // screen coordinates
  };
  FramePress FFramePress;
  // SDL's next release of the left button ends a frame press, which the program never heard of.
  bool FForgottenRelease = false;
  // The mouse buttons (kX11...Button) the desktop pressed on our windows and has not released to us.
  unsigned FButtonsDown = 0;
  Uint64 FButtonsCheckedAt = 0;  // SDL's ticks of the last word of the buttons
  unsigned FButtonEvents = 0;    // presses and releases the desktop gave us, counted
  // Keyboard input that came while the X server held down a button whose press had not come to
  // us: a window manager busy before it hands a click on (openbox after many keymap changes, as a
  // typing tool makes remapping a spare key for each character the keyboard lacks) let the keys
  // typed after the click reach the control the click left.
  KeysBehindClick FKeysBehindClick;
  unsigned long FKeyTime = 0;  // the X server's time of the key it told of last
  // SDL drops the press of a button it holds down already, and it holds one whose release went to
  // another client: the X server gives a release to the window under the pointer once the program
  // has let the pointer go with the button held (a drag that left our windows, a bar torn off its
  // form), and that may be another program's or the desktop's. The next click was lost. The X
  // server's numbers and times of the presses SDL dropped so, noted as it queued their X events.
  std::vector<std::pair<unsigned long, unsigned long>> FDroppedPresses;
  // The button the X server told of last, which the SDL event that follows is made of: it says
  // where the button went, which SDL's own event may not (ButtonPoint).
  std::optional<X11Button> FHeardButton;
  // The X event SDL passed on last told that a window of ours got the keys or what the keyboard
  // holds (FocusIn, KeymapNotify): SDL then reads the keyboard again and makes up a press of each
  // modifier held down, whose real press went to another program.
  bool FKeyboardReadAgain = false;
  // The desktop's input method when our client serves it (InputMethodChoice.h), made as a window
  // of ours first gets the keys; it joins the input method itself, and again when it comes back.
  // It hears each key from the X server's own event, before SDL makes its own of it
  // (SDL makes none of keys it does not know, such as Hangul, which switches the input method).
  std::unique_ptr<DBusInputMethod> FInputMethod;
  // The key the input method heard last and whether it kept it: SDL's event of that key, which
  // comes next, then goes no further (nor does the text it typed).
  std::optional<X11Key> FKeyAtInputMethod;
  bool FKeyKept = false;
  // Each key as the keyboard map stood when it came; a key code lent to a character typed it
  // already, so SDL's text of it, looked up later, goes unused.
  X11KeyMap FKeyMap;
  bool FLentKeyTyped = false;
  // A key offered as it is routed, with what SDL made of it (no virtual key for a key SDL does not
  // know, such as Hangul: it is the input method's only), and how many such keys wait; the keys
  // after them wait too, so the input method hears every key in order.
  struct RoutedKey {
    X11Key key;
    UINT vk = 0;
    uint32_t character = 0;
  };
  std::shared_ptr<RoutedKey> FKeyRouted;
  int FKeysRouting = 0;
  // A key routed to the control that gets it is at the input method: what comes of it goes on now.
  bool FRoutingKey = false;
  // The X server's time of the user's last action in the program: a press of a key or a button in
  // one of its windows, or the window manager bringing back a window the program had minimized
  // (the user's doing, by the task bar or Alt+Tab). The windows the program shows and activates
  // carry it: SDL's is that of the last press in the window itself, which a window shown again
  // (a dialog opened anew), or one the program activates in answer (its modal window, back with
  // the window it disables), had long before, and a window manager that keeps windows from
  // stealing the focus would map or activate it without the keys, left with the window behind.
  // 0 until then.
  unsigned long FUserTime = 0;
  // The last window of ours that is not a popup to have had the keyboard focus.
  HWND FFocusWindow = nullptr;
  // The window a popup handed the focus back to, until it has it again.
  HWND FFocusReturning = nullptr;
  // The window the window manager is giving the keys to, while the program activates it in
  // answer (ActivateNativeWindow).
  HWND FFocusGiven = nullptr;
  // A window of ours that had the keyboard focus was hidden or destroyed.
  bool FFocusHandBack = false;
};
