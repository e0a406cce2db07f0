#pragma once
// The X error handlers of the SDL2 backend (internal to it).
//
// Xlib's default handler of a protocol error prints it and calls exit(), which runs the static
// destructors while other threads still use them. An error is the answer to one request about a
// window or resource that has gone: another client destroyed one of our windows (as xkill does),
// or SDL woke the event loop over its second connection by sending an event to a window the loop
// had just destroyed. The program goes on; the window's end is handled as its own event.

// Installs the handler of protocol errors on every Xlib connection of the process (Xlib has one
// handler for all of them, SDL's included, from any thread): it writes the first error of each
// kind (error, request and minor code) through Log, drops the rest and stale wake-ups silently,
// and returns so the program goes on. Call it before SDL's video subsystem starts and again once
// it is up: SDL puts a handler of its own in front while it runs and, as it ends, puts back the
// one it found, before closing its connections (whose last answers may hold errors still).
void KeepGoingOnXErrors(void (*Log)(const char* line));

// True for the errors dropped without a word: BadWindow answering a SendEvent request.
bool IsStaleWakeupError(unsigned char errorCode, unsigned char requestCode);

// Installs the handler of a lost X connection (the server ended, as at logout): it runs End,
// which should end the process without exit handlers, and ends it with _exit(1) should End
// return. Xlib's own handler would call exit(). A write to the lost connection raises no SIGPIPE
// from then on (unless a handler of SIGPIPE was there before): it fails, and the handler runs.
void EndOnLostDisplay(void (*End)());
