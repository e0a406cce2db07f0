#include "backend/SdlBackend.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "backend/DesktopIdentity.h"
#include "backend/DesktopManager.h"
#include "backend/InputMethodChoice.h"
#include "backend/QuitSignals.h"
#include "backend/SdlLater.h"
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
#include "user/SessionEnd.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/VirtualKeys.h"
#include "user/WindowTree.h"

namespace {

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

// How long a button may stay down with nothing heard of it before the X server is asked.
constexpr uint64_t kButtonCheckMs = 100;

// How often the X server is asked whether the click that keys wait behind has come and gone.
constexpr uint64_t kKeysBehindClickCheckMs = 10;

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
  backend->FChannelPlaceEvent = backend->FWakeEvent + 4;
  backend->FLeaveFullscreenEvent = backend->FWakeEvent + 5;
  backend->FDesktop = RecogniseDesktopManager();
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

void SdlBackend::Wake() {
  if (FWakePending.exchange(true)) return;
  SDL_Event event{};
  event.type = FWakeEvent;
  SDL_PushEvent(&event);
}

void SdlBackend::WaitEvents(uint64_t timeoutMs) {
  // While a button is down the wait ends in time for the next look at the buttons.
  if (FButtonsDown) timeoutMs = std::min(timeoutMs, kButtonCheckMs);
  if (FKeysBehindClick.Holding()) timeoutMs = std::min(timeoutMs, kKeysBehindClickCheckMs);
  if (timeoutMs == UINT64_MAX) SDL_WaitEvent(nullptr);
  else SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint64_t>(timeoutMs, 0x7FFFFFFF)));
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
  if (event.type == FChannelPlaceEvent) {
    PlaceThroughChannel(static_cast<HWND>(event.user.data1));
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
      if (std::exchange(FLentKeyTyped, false)) break;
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
      FLentKeyTyped = false;
      if (X11Key key; X11KeyChange(event.syswm.msg, &key)) {
        FKeyTime = key.time;
        X11KeyMap::Key came;
        const bool known = FKeyMap.Recall(event.syswm.msg, &came);
        if (known) key.keysym = came.keysym;
        OfferKeyToInputMethod(key);
        // A key code lent to a character types the one it stood for as the key came.
        if (known && came.lent && key.down) {
          FLentKeyTyped = true;
          if (came.character && !came.repeat && !FKeyKept)
            DeliverKeyInput([text = Utf8Encode(came.character)] { InputText(text); });
        }
      }
      TakeKeysWithoutFocus(event.syswm.msg);
      HandleMoveResizeButton(event.syswm.msg);
      HandleDestroyedWindow(event.syswm.msg);
      RefuseFullscreen(event.syswm.msg);
      OfferMinimize(event.syswm.msg);
      for (auto& [handle, native] : FWindows) {
        if (X11WindowFramed(event.syswm.msg, native.window)) native.placeUntold = true;
        else if (native.placeUntold && X11PlaceTold(event.syswm.msg, native.window)) native.placeUntold = false;
      }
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
  const bool down = event.type == SDL_KEYDOWN;
  // A key of SDL's own while keys wait to be routed (the release SDL makes up for Alt let go while
  // the window manager held the keyboard for an Alt+drag) waits behind them, so that it comes after
  // its press.
  if (FKeysRouting > 0) {
    DeliverKeyInput([vk, down, character] { InputRoutedCall([vk, down, character] { InputKey(vk, down, character); }); });
    return;
  }
  DeliverKeyInput([vk, down, character] { InputKey(vk, down, character); });
}

void SdlBackend::DeliverKeyInput(std::function<void()> input) {
  if (!FRoutingKey && (FKeysBehindClick.Holding() || ClickUnheard()))
    FKeysBehindClick.Hold(FKeyTime, SDL_GetTicks64(), std::move(input));
  else input();
}

bool SdlBackend::ClickUnheard() {
  // A button whose press came to us is the program's to know of (a drag with Shift): keys go on.
  if (FButtonsDown) return false;
  int x = 0, y = 0;
  unsigned held = 0;
  if (!PointerState(&x, &y, &held)) return false;
  if (held) return true;
  // The window manager may have handed the press on, and the X server let the button go, before
  // it answered: the press and release came ahead of the answer and wait to be taken, in SDL's
  // queue or in Xlib's. Keys typed after them went past the click to the control it left.
  SDL_Event queued;
  if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP) > 0) return true;
  SDL_Window* window = AnyWindow();
  return window && X11ButtonQueued(window);
}

void SdlBackend::InputMethodFocus(bool focused) {
  if (!FInputMethod && ChosenInputMethodClient() == InputMethodClient::DBus) {
    const char* display = std::getenv("DISPLAY");
    DBusInputMethod::Handlers handlers;
    handlers.commit = [this](const std::string& text) { DeliverKeyInput([text] { InputText(text); }); };
    handlers.compose = [this](const std::string& text) { DeliverKeyInput([text] { InputComposition(text); }); };
    handlers.forwardKey = [this](uint32_t keysym, uint32_t keycode, uint32_t, bool release) {
      KeyPassedOn(keysym, keycode, release);
    };
    // The X server's events are taken into SDL's queue meanwhile, the keyboard map followed as they
    // come (FKeyMap); the program handles them after the key, in their order.
    handlers.whileWaiting = [] { SDL_PumpEvents(); };
    FInputMethod = std::make_unique<DBusInputMethod>(display ? display : "", std::move(handlers));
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
  if (!FInputMethod) return;
  // Whether the input method hears a key is the business of the control that gets it, which has
  // the keys only once the input before the key is routed: a click given to the program's queue
  // and not yet taken from it, one the X server made and has not sent, a Tab that moves on from a
  // field. Without an input method there, the key is offered at once: an input method that came
  // meanwhile is reached so.
  if (FInputMethod->Connected() && (FKeysRouting > 0 || FKeysBehindClick.Holding() || GetInputState() || ClickUnheard())) {
    auto routed = std::make_shared<RoutedKey>();
    routed->key = key;
    FKeyRouted = routed;
    ++FKeysRouting;
    DeliverKeyInput([this, routed] {
      InputRoutedCall([this, routed] {
        --FKeysRouting;
        // The key waited behind the click already: it, and what the input method makes of it, go
        // on in its turn, ahead of what came in meanwhile (the window manager taking the keyboard
        // for an Alt+drag, the key's release).
        const bool wasRouting = std::exchange(FRoutingKey, true);
        const bool kept = OfferKeyNow(routed->key);
        FKeyAtInputMethod.reset();
        if (routed->vk) {
          if (kept && routed->key.down) {
            InputKey(VK_PROCESSKEY, true, kNoCharacter);
            InputKey(VK_PROCESSKEY, false);
          } else {
            InputKey(routed->vk, routed->key.down, routed->key.down ? routed->character : 0);
          }
        }
        FRoutingKey = wasRouting;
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
