#pragma once
// Choosing the display backend at start: SDL2 when a display is there (DISPLAY or WAYLAND_DISPLAY
// set and SDL's video starts), the headless backend otherwise. TAVREN_BACKEND=headless or
// TAVREN_BACKEND=sdl forces one (sdl falls back to headless, with a message, when it cannot start).

class HeadlessBackend;

enum class BackendKind { Headless, Sdl };

// Installs the backend (SetDisplayBackend); call after UserStart.
BackendKind BackendStart();
// The same choice, with SDL's video started on a thread of its own while the caller goes on (what
// the program does at start: its units, settings and main form need no display). The caller's
// first use of the backend waits for the start (SetDisplayBackendStarting); without a display the
// headless backend is installed at once.
void BackendStartBeside();
// Uninstalls and frees it; call before UserEnd.
void BackendEnd();
// The headless backend when it is the one in use, else null.
HeadlessBackend* CurrentHeadlessBackend();
