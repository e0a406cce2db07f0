#pragma once
// The signals by which a desktop or a terminal asks a program to end (SIGTERM, SIGINT, SIGHUP),
// turned into an SDL event (its user.code the signal's number) for the program's loop (internal to the SDL2 backend). The handler only
// writes a byte into a pipe; a thread of its own reads it and pushes the event, so nothing that is
// unsafe in a signal handler runs there. The handlers that were installed before come back when
// this ends.

#include <SDL.h>

#include <csignal>
#include <iterator>
#include <thread>

// "SIGTERM", "SIGINT" or "SIGHUP"; "of another number" for any other.
const char* QuitSignalName(int signal);

class QuitSignals {
 public:
  // eventType: an event type registered with SDL_RegisterEvents.
  explicit QuitSignals(Uint32 eventType);
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 private:
  void Watch();

  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  Uint32 FEventType;
  int FPipe[2] = {-1, -1};
  struct sigaction FPrevious[3] = {};
  std::thread FWatcher;
};
