#pragma once
// Choosing the display backend at start: SDL2 on X when an X display is there (DISPLAY set and SDL's
// video starts on it; on a Wayland desktop that is Xwayland's), the headless backend otherwise.
// TAVREN_BACKEND=headless or TAVREN_BACKEND=sdl forces one (sdl falls back to headless, with a
// message, when it cannot start).

class HeadlessBackend;

enum class BackendKind { Headless, Sdl };

// The program's largest window of fixed size (its main window or largest dialog, caption and frame
// included, in its own pixels): the desktop's scale (backend/DisplayScale.h) is lowered until that
// window fits the work area of the screen the program's windows open on. Set before the start;
// without it the scale is the desktop's.
void SetLargestWindow(int width, int height);
// Installs the backend (SetDisplayBackend); call after UserStart.
BackendKind BackendStart();
// The same choice, with SDL's video started on a thread of its own while the caller goes on (what
// the program does at start: its units, settings and main form need no display). The caller's
// first use of the backend waits for the start (SetDisplayBackendStarting). The program cannot run
// unseen: unless the headless backend is forced (installed at once), that first use, without an
// X display SDL could start on, says so in one line on standard error and in the program's log
// and ends the process with status 1.
void BackendStartBeside();
// Uninstalls and frees it; call before UserEnd.
void BackendEnd();
// The headless backend when it is the one in use, else null.
HeadlessBackend* CurrentHeadlessBackend();
