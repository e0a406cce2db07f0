// The start of every fuzzer program: the program's units, started once on the headless screen,
// with errors raised to the application watched. The exit path is order-safe, so the units are
// never ended.

#include <cstdlib>

#include "FuzzSupport.h"
#include "app/ProgramUnits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TAVREN_BACKEND", "headless", 1);
  ProgramUnitsStart();
  FuzzWatchApplicationErrors();
  return 0;
}
