#pragma once
// Which client serves the desktop's input method for the program's windows: decided once, before
// SDL's video starts, from the input method server the desktop's set-up named for X programs
// (XMODIFIERS, as Debian's im-config and the desktops export it). Exactly one client serves, so
// that every key goes to the input method once:
// - the backend's own client over D-Bus (backend/DBusInputMethod.h), for ibus-daemon, fcitx5 (its
//   IBus side, or its own protocol where that is off) and fcitx 4 (the same protocol under its
//   portal name), when XMODIFIERS names one of them or no input method server at all;
// - SDL's XIM client, for an input method reached through XIM alone (XMODIFIERS=@im=uim, or any
//   other server than those two).
// SDL's own D-Bus clients (IBus, fcitx) never serve, whatever SDL_IM_MODULE says: with its fcitx
// client (which SDL_IM_MODULE=fcitx or XMODIFIERS=@im=fcitx start) and ours, every key went to
// fcitx5 twice and nothing was composed. SDL's XIM serves for the XIM case only; otherwise it is
// left Xlib's local one (compose sequences), which no input method server answers.

enum class InputMethodClient { DBus, Xim };

// Decides from the process environment and has SDL's start see one in which only that client of
// SDL's may run (the variables SDL reads set for it); call on the thread that starts SDL, right
// before. PutBackInputMethodEnvironment, once SDL has started, gives the variables back their
// values, so that what the program opens sees the desktop's environment.
void KeepSdlInputMethodsToTheChoice();
void PutBackInputMethodEnvironment();
// The choice made by the last KeepSdlInputMethodsToTheChoice (DBus before any).
InputMethodClient ChosenInputMethodClient();
