#include "user/ProgramEnd.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>

namespace {

std::atomic<TEndLogWriter> gWriter{nullptr};
std::atomic<TEndKeeper> gKeeper{nullptr};
std::atomic<bool> gNoted{false};
std::atomic<bool> gKept{false};
std::mutex gNotesLock;
std::map<HWND, String>& Notes() {
  static auto* notes = new std::map<HWND, String>;  // outlives every static destructor
  return *notes;
}

void WriteLine(const String& Text) {
  if (TEndLogWriter writer = gWriter.load()) {
    writer(Text.c_str());
  } else {
    const String line = Text + "\n";
    static_cast<void>(!write(STDERR_FILENO, line.data(), line.size()));
  }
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
  WriteLine("The program ends: " + what);
  std::abort();
}

}  // namespace

void SetEndLogWriter(TEndLogWriter Writer) { gWriter = Writer; }
void SetEndKeeper(TEndKeeper Keeper) { gKeeper = Keeper; }

void NoteProgramEnd(const String& Cause) {
  if (gNoted.exchange(true)) return;
  WriteLine("The program ends: " + Cause);
}

bool ProgramEndNoted() { return gNoted; }

void ResetProgramEnd() {
  gNoted = false;
  gKept = false;
  std::lock_guard lock(gNotesLock);
  Notes().clear();
}

void EndProgramAtOnce(const String& Cause, int ExitStatus) {
  gNoted = true;
  WriteLine("The program ends at once: " + Cause);
  if (TEndKeeper keeper = gKeeper.load(); keeper && !gKept.exchange(true)) {
    try {
      keeper();
    } catch (...) {
      WriteLine("Keeping the settings failed");
    }
  }
  _exit(ExitStatus);
}

void CatchUnexpectedEnds() {
  static const bool installed = [] {
    std::set_terminate(OnTerminate);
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
