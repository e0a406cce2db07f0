#include "user/ProgramEnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>

#include "user/CrashLine.h"

namespace {

std::atomic<TEndLogWriter> gWriter{nullptr};
std::atomic<TEndKeeper> gKeeper{nullptr};
std::atomic<bool> gNoted{false};
// Held while the line of an end is written: an end at once on another thread lets it be whole.
// Recursive: the writer may meet the lost display itself.
std::recursive_mutex gLineLock;
// Held while the keeper runs: an end at once on another thread waits for what is being written.
std::mutex gKeepLock;
bool gKept = false;  // under gKeepLock
std::mutex gNotesLock;
std::map<HWND, String>& Notes() {
  static auto* notes = new std::map<HWND, String>;  // outlives every static destructor
  return *notes;
}

void WriteLine(const String& Text, bool Failure) {
  if (TEndLogWriter writer = gWriter.load()) {
    writer(Text.c_str(), Failure);
  } else {
    const String line = Text + "\n";
    static_cast<void>(!write(STDERR_FILENO, line.data(), line.size()));
  }
}

// What the crash handler reads: set up before, never allocated or locked in the handler.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gCrashPrevious[std::size(kCrashSignals)] = {};
char gCrashLogFile[PATH_MAX] = "";
std::atomic<bool> gCrashLogSet{false};  // false while the name above changes
std::atomic<long> gUtcOffset{0};        // seconds, as the time zone was when the name was set
std::atomic<bool> gCrashWritten{false};
std::atomic<bool> gTerminating{false};  // the terminate handler wrote why, and aborts
// The handler runs here on the thread that installed it (the main thread) when its stack overflowed.
alignas(16) char gCrashStack[64 * 1024];
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<long>::is_always_lock_free);

void WriteAll(int File, const char* Text, size_t Length) {
  while (Length > 0) {
    const ssize_t n = write(File, Text, Length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    Text += n;
    Length -= size_t(n);
  }
}

void WriteCrashLine(int Signal) {
  if (gCrashWritten.exchange(true)) return;  // the first thread to crash says it
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const int file = gCrashLogSet ? open(gCrashLogFile, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
  char line[160];
  const size_t length = FormatCrashLine(line, sizeof line, Signal, now, gUtcOffset, file >= 0);
  WriteAll(file >= 0 ? file : STDERR_FILENO, line, length);
  if (file >= 0) close(file);
}

void OnCrashSignal(int Signal, siginfo_t* Info, void*) {
  const int saved = errno;
  if (Signal != SIGABRT || !gTerminating) WriteCrashLine(Signal);
  // The handler that was there before takes the signal as it would have without this one: a
  // fault comes again when its instruction runs again; a sent signal (raise, abort, kill) is sent
  // again, and arrives once this handler returns.
  for (size_t i = 0; i < std::size(kCrashSignals); ++i)
    if (kCrashSignals[i] == Signal) sigaction(Signal, &gCrashPrevious[i], nullptr);
  if (Info == nullptr || Info->si_code <= 0) raise(Signal);
  errno = saved;
}

void CatchCrashSignals() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
    stack_t own{};
    own.ss_sp = gCrashStack;
    own.ss_size = sizeof gCrashStack;
    sigaltstack(&own, nullptr);
  }
  struct sigaction action = {};
  action.sa_sigaction = OnCrashSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) sigaction(kCrashSignals[i], &action, &gCrashPrevious[i]);
}

void OnTerminate() {
  String what = "an exception nothing caught";
  if (std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      what += String(": ") + e.what();
    } catch (...) {
    }
  } else {
    what = "std::terminate without an exception";
  }
  WriteLine("The program ends: " + what, true);
  gTerminating = true;  // the abort's signal follows from what was written
  std::abort();
}

}  // namespace

void SetEndLogWriter(TEndLogWriter Writer) { gWriter = Writer; }

void SetEndLogFile(const String& Path) {
  gCrashLogSet = false;
  const size_t length = std::min(Path.size(), sizeof gCrashLogFile - 1);
  memcpy(gCrashLogFile, Path.data(), length);
  gCrashLogFile[length] = '\0';
  const time_t now = time(nullptr);
  tm local{};
  gUtcOffset = localtime_r(&now, &local) ? local.tm_gmtoff : 0;
  gCrashLogSet = length > 0 && length == Path.size();
}
void SetEndKeeper(TEndKeeper Keeper) { gKeeper = Keeper; }

void NoteToProgramLog(const String& Line, bool Failure) { WriteLine(Line, Failure); }

void NoteProgramEnd(const String& Cause) {
  std::lock_guard lock(gLineLock);
  if (gNoted.exchange(true)) return;
  WriteLine("The program ends: " + Cause, false);
}

void NoteProgramFailure(const String& Cause) {
  std::lock_guard lock(gLineLock);
  if (gNoted.exchange(true)) return;
  WriteLine("The program ends: " + Cause, true);
}

bool ProgramEndNoted() { return gNoted; }

void ResetProgramEnd() {
  gNoted = false;
  {
    std::lock_guard lock(gKeepLock);
    gKept = false;
  }
  std::lock_guard lock(gNotesLock);
  Notes().clear();
}

void KeepAtEnd() {
  std::lock_guard lock(gKeepLock);
  const TEndKeeper keeper = gKeeper.load();
  if (!keeper || gKept) return;
  gKept = true;
  try {
    keeper();
  } catch (...) {
    WriteLine("Keeping the settings failed", true);
  }
}

void EndProgramAtOnce(const String& Cause, int ExitStatus) {
  // A lost display reaches every thread that talks to it (the loop, and a thread whose event
  // wakes the loop): the first ends the process, and any later one waits for that end rather
  // than cut short what the first still writes.
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  {
    // An end on its way (a signal's, which the display's loss overtakes at a logout) is the one
    // the log tells: this one follows from it.
    std::lock_guard lock(gLineLock);
    if (!gNoted.exchange(true)) WriteLine("The program ends at once: " + Cause, true);
  }
  KeepAtEnd();
  _exit(ExitStatus);
}

void CatchUnexpectedEnds() {
  static const bool installed = [] {
    std::set_terminate(OnTerminate);
    CatchCrashSignals();
    return true;
  }();
  static_cast<void>(installed);
}

void NoteCloseRequest(HWND Window, const String& How) {
  std::lock_guard lock(gNotesLock);
  Notes().emplace(Window, How);
}

String TakeCloseRequest(HWND Window) {
  std::lock_guard lock(gNotesLock);
  auto it = Notes().find(Window);
  if (it == Notes().end()) return "";
  String how = std::move(it->second);
  Notes().erase(it);
  return how;
}
