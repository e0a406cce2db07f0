#include <gtest/gtest.h>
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
  int result = RUN_ALL_TESTS();
  gTestsEnded = true;
  ProgramUnitsEnd();
  return result;
}
