#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "TestProgram.h"
#include "app/ProgramUnits.h"
#include "tests/xserver/XDriver.h"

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
  int result = RUN_ALL_TESTS();
  ProgramUnitsEnd();
  return result;
}
