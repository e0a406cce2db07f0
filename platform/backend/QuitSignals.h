#pragma once
// The signals by which a desktop or a terminal asks a program to end (SIGTERM, SIGINT, SIGHUP),
// turned into an SDL event (its user.code the signal's number) for the program's loop (internal to
// the SDL2 backend). The handler only writes a byte into a pipe; a thread of its own reads it and
// pushes the event, so nothing that is unsafe in a signal handler runs there. The loop says when
// it took the event; when it has not within kAnswerMs (something holds it: a call that waits on
// the display), the thread calls `unanswered`, which ends the program itself. The handlers that
// were installed before come back when this ends.

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <iterator>
#include <thread>

// "SIGTERM", "SIGINT" or "SIGHUP"; "of another number" for any other.
const char* QuitSignalName(int signal);

class QuitSignals {
 public:
  static constexpr int kAnswerMs = 750;
  // eventType: an event type registered with SDL_RegisterEvents.
  QuitSignals(Uint32 eventType, void (*unanswered)(int signal));
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The loop took a signal's event.
  void Taken() { FTaken = true; }
  // A signal came: the program is ending, and waits on nothing the desktop may never give.
  bool Asked() const { return FAsked; }

 private:
  void Watch();
  // Waits for the loop to take the event of `signal`; false when the pipe has more to read first.
  bool AwaitAnswer(int signal);

  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
  Uint32 FEventType;
  void (*FUnanswered)(int signal);
  std::atomic<bool> FAsked{false};
  std::atomic<bool> FTaken{false};
  int FPipe[2] = {-1, -1};
  struct sigaction FPrevious[3] = {};
  std::thread FWatcher;
};
