#pragma once
// The entry points through which a display backend (or a test) hands the window manager input
// and native window events. They run on the user-interface thread and only queue: each event is
// routed (capture, WM_NCHITTEST, WM_MOUSEACTIVATE, WM_SETCURSOR, hooks, double clicks) when a
// message loop takes it from the queue, as input is on the platform this layer stands in for.

#include <functional>
#include <string>
#include <string_view>

#include "rtl/WinTypes.h"

enum class MouseButton { Left, Right, Middle };

void InputMouseMove(POINT screenPoint);
// The pointer went over a window not ours (another program's, or the desktop's) at screenPoint,
// which may still lie on one of ours: a window over it there, or a desktop whose X server keeps
// the pointer's last point on our window once the pointer is on its own surfaces (Xwayland). No
// window of ours is under the pointer until the next move or press.
void InputMouseAway(POINT screenPoint);
void InputMouseButton(POINT screenPoint, MouseButton button, bool down);
// delta in WHEEL_DELTA units (120 per notch, positive away from the user).
void InputMouseWheel(POINT screenPoint, int delta);
// character: the Unicode character the key typed (0 for none); TranslateMessage turns it into
// WM_CHAR (UTF-8 bytes above 0x7F are sent one WM_CHAR each, as a multi-byte code page does).
// With 0 on a key-down, keys that type on a US layout still translate (letters, digits, space...);
// with kNoCharacter the key types nothing, whatever it is.
constexpr uint32_t kNoCharacter = 0xFFFFFFFF;
void InputKey(UINT virtualKey, bool down, uint32_t character = 0);
// Text typed as it is, not by a key of its own (an input method's committed text, a composed
// character): each character comes as a typed packet (VK_PACKET) that TranslateMessage makes
// into its WM_CHAR, in order with the keys around it.
void InputText(std::string_view utf8);
// The text an input method is composing now ("" once it is committed or dropped), for the window
// with the keys (user/ImeComposition.h), in order with the keys around it.
void InputComposition(const std::string& utf8);
// Runs `call` when a loop routes it, after the input before it: for input whose meaning depends on
// where that input went (a key typed right after a click goes to the desktop's input method only
// when the control the click gave the keys to takes text). What `call` gives goes on from there.
void InputRoutedCall(std::function<void()> call);
// Another program took the keyboard for a while (a window manager's key or its menu grabbed it), or
// took a press over a window of ours (Alt+drag), after the input given before: no key held then was
// pressed alone (KeyPressedAlone, user/Input.h), so that an Alt whose companion key or click went
// elsewhere is not taken for a lone Alt when it comes up.
void InputKeyboardTaken();
// The key is up on the keyboard though no key-up for it came (it was let go while the keys were
// with another program, as a window of ours got them back): it is up in the key state at once,
// in what GetKeyState reports too, without a message, and no longer pressed alone.
void InputKeyLetGoElsewhere(UINT virtualKey);
// The key is down on the keyboard though its press went to another program (Alt held through the
// window manager's Alt+Tab as a window of ours got the keys): it is down in the key state at once,
// in what GetKeyState reports too, without a message, and no key counts as pressed alone, so its
// release is no lone Alt.
void InputKeyHeldFromElsewhere(UINT virtualKey);

// The next input given waits until the clock has moved on by `milliseconds` after the input before
// it came in (or after now, when none waits); what follows it waits behind it. Until then it is
// neither queued nor seen in the device state, so timers of a loop fire in between.
void InputPause(uint32_t milliseconds);
// Forgets the input still waiting behind a pause.
void InputDropHeld();

// The native window of a top-level window was activated, or the application lost activation.
void InputActivateWindow(HWND window);
void InputDeactivateApp();
// The user asked to close a top-level window (posted as WM_SYSCOMMAND SC_CLOSE).
void InputCloseWindow(HWND window);
// Another program destroyed the native window of a top-level window (as xkill does): the window
// gets a new one, shown as the old one was, and, when it is a visible window the user closes
// (not a menu or hint), is asked to close as by the window manager's close; its own close handler
// decides what follows.
void InputNativeWindowLost(HWND window);
// The native window was moved or resized by the desktop (screen coordinates of the whole window).
void InputWindowMoved(HWND window, const RECT& windowRect);
// The surface of a top-level window must be presented whole again (exposed).
void InputExposeWindow(HWND window);
