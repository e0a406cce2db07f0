#pragma once
// A script thread's way into the program's thread: a call posted as a thread message and run by a
// WH_GETMESSAGE hook in whatever loop the program is in (its own, a modal form's, a message box's,
// a menu's), so that a script may read the program's windows and controls where they are now.

#include <functional>
#include <string>

#include "rtl/WinTypes.h"

class ProgramThread {
 public:
  // Call on the program's thread: installs the hook there.
  ProgramThread();
  ~ProgramThread();
  ProgramThread(const ProgramThread&) = delete;
  ProgramThread& operator=(const ProgramThread&) = delete;

  // From a script thread: runs `call` on the program's thread and waits for it; false when the
  // program's loop did not take it within timeoutMs. A call that has started uses the caller's
  // things and is waited for, but not for ever: one still running a minute later (the program's
  // thread stuck inside it) ends the test process with status 1, printing why and the report.
  bool Run(const std::function<void()>& call, int timeoutMs = 20000);
  // What a stuck call's end says besides (the monkey: its seed and steps); any thread may ask.
  void SetStuckReport(std::function<std::string()> report) { FStuckReport = std::move(report); }
  // On the program's thread: runs the calls waiting and takes no other message (a loop that has
  // ended).
  void TakeCalls();
  // Run for a call with an answer (the answer's default when the call did not run).
  template <class T>
  T Ask(const std::function<T()>& question) {
    T answer{};
    Run([&] { answer = question(); });
    return answer;
  }

 private:
  DWORD FThread;
  HHOOK FHook;
  std::function<std::string()> FStuckReport;
};
