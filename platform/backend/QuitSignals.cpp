#include "backend/QuitSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The write end of the pipe for the handler; -1 while no QuitSignals is installed.
volatile sig_atomic_t gWriteEnd = -1;

void OnQuitSignal(int signal) {
  int saved = errno;
  // The byte is the signal's number, so the loop can say which one asked.
  const char byte = static_cast<char>(signal);
  if (gWriteEnd >= 0) static_cast<void>(!write(gWriteEnd, &byte, 1));
  errno = saved;
}

}  // namespace

const char* QuitSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "of another number";
  }
}

QuitSignals::QuitSignals(Uint32 eventType, void (*unanswered)(int signal))
    : FEventType(eventType), FUnanswered(unanswered) {
  if (pipe2(FPipe, O_CLOEXEC) != 0) {
    FPipe[0] = FPipe[1] = -1;
    return;
  }
  // A full pipe already says enough: the handler never blocks.
  fcntl(FPipe[1], F_SETFL, O_NONBLOCK);
  FWatcher = std::thread([this] { Watch(); });
  gWriteEnd = FPipe[1];
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &FPrevious[i]);
}

QuitSignals::~QuitSignals() {
  if (FPipe[1] < 0) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &FPrevious[i], nullptr);
  gWriteEnd = -1;
  // End of file ends the watcher.
  close(FPipe[1]);
  FWatcher.join();
  close(FPipe[0]);
}

void QuitSignals::Watch() {
  for (;;) {
    char byte;
    ssize_t n = read(FPipe[0], &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    const int signal = static_cast<unsigned char>(byte);
    FAsked = true;
    FTaken = false;
    SDL_Event event{};
    event.type = FEventType;
    event.user.code = signal;
    SDL_PushEvent(&event);
    if (AwaitAnswer(signal)) return;
  }
}

bool QuitSignals::AwaitAnswer(int signal) {
  const Uint64 start = SDL_GetTicks64();
  while (!FTaken) {
    if (SDL_GetTicks64() - start >= kAnswerMs) {
      FUnanswered(signal);
      return true;
    }
    // Another signal, or the end of the pipe (this ends), is read first.
    pollfd pipe{FPipe[0], POLLIN, 0};
    if (poll(&pipe, 1, 10) > 0) return false;
  }
  return false;
}
