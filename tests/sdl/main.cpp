#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "TestProgram.h"
#include "app/ProgramUnits.h"
#include "tests/xserver/XDriver.h"

namespace {

std::atomic<bool> gTestsEnded{false};
// The tests have begun in this process (set once, before the first); a child it forks is not it.
std::atomic<pid_t> gTestProcess{0};

// The program runs in this process: an exit of its own in the middle of a test would end the
// process with the status it chose, 0 perhaps, as if every test had passed.
void FailAnExitBeforeTheEnd() {
  if (gTestsEnded) return;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::fprintf(stderr, "The test process was told to exit in the middle of %s%s%s: that fails it.\n",
               test ? test->test_suite_name() : "its tests", test ? "." : "", test ? test->name() : "");
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace

// _exit and _Exit run no exit handlers, so the handlers above never see them: they are taken here
// (the program's calls resolve to these before the C library's). An end with status 0 in the middle
// of the tests fails the process as any other exit does; another status passes on as it is, with
// what ended it said.
extern "C" [[noreturn]] void _exit(int status) {
  if (!gTestsEnded && gTestProcess == getpid()) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "The test process was told to _exit(%d) in the middle of %s%s%s%s\n", status,
                 test ? test->test_suite_name() : "its tests", test ? "." : "", test ? test->name() : "",
                 status == 0 ? ": that fails it." : ".");
    std::fflush(nullptr);
    if (status == 0) status = 1;
  }
  syscall(SYS_exit_group, status);
  __builtin_unreachable();
}
extern "C" [[noreturn]] void _Exit(int status) noexcept { _exit(status); }

int main(int argc, char** argv) {
  // The scripts talk to the X server from threads of their own.
  EnableXThreads();
  // The program the process tests start: this binary again.
  if (argc == 3 && std::strcmp(argv[1], kTestProgramSwitch) == 0) return RunTestProgram(argv[2]);
  testing::InitGoogleTest(&argc, argv);
  // No display until a suite starts its own X server; the preview's sound goes nowhere.
  setenv("TAVREN_BACKEND", "headless", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ProgramUnitsStart();
  std::atexit(FailAnExitBeforeTheEnd);
  std::at_quick_exit(FailAnExitBeforeTheEnd);
  gTestProcess = getpid();
  int result = RUN_ALL_TESTS();
  gTestsEnded = true;
  ProgramUnitsEnd();
  return result;
}
