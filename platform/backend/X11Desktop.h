#pragma once
// What the SDL2 backend tells an X window manager beyond what SDL2 itself says (internal to the
// backend): which window a window stands over, iconifying and bringing a window back, and what the
// window manager made of a window. Every call does nothing, or answers false, for a window that is
// not on X11.

struct SDL_Window;

// owner null: the window stands alone (a normal window). Otherwise it is transient for owner, a
// dialog, and modal when `modal` (the owner is disabled while it shows). Window managers read
// these when a window is mapped: a mapped window keeps what it has.
void SetX11Owner(SDL_Window* window, SDL_Window* owner, bool modal);
// Iconifies the window (ICCCM's change of state) or maps it again, raised.
void IconifyX11Window(SDL_Window* window, bool iconic);
// The window manager keeps the window iconic (its WM_STATE).
bool IsX11WindowIconic(SDL_Window* window);
// Some window manager runs on the window's screen (_NET_SUPPORTING_WM_CHECK names a live window).
bool X11WindowManagerRuns(SDL_Window* window);
// Where the pointer is on the window's screen now, asked of the X server; false when the window
// is not on X11 or the pointer is on another screen.
bool X11PointerPosition(SDL_Window* window, int* x, int* y);
