/*
 * Runs the ribbon's tests under a fake clock. The clock is set before any unit starts and taken
 * away after the last has ended. Units end in the reverse of their starting order, so each ends
 * while those started before it are still up.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "controls/ControlsUnits.h"
#include "gdi/GdiUnits.h"
#include "rtl/RtlUnits.h"
#include "toolkit/bars/BarsUnits.h"
#include "toolkit/editors/EditorsUnits.h"
#include "toolkit/ribbon/RibbonUnits.h"
#include "toolkit/foundation/FoundationUnits.h"
#include "user/Clock.h"
#include "user/UserUnits.h"
#include "vcl/VclUnits.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The pictures the tests save go into this folder, whichever test saves first.
  if (const char* output = std::getenv("TAVREN_TEST_OUTPUT"); output && *output) {
    // With an error code create_directories reports failure without throwing, so the tests still
    // run.
    std::error_code error;
    std::filesystem::create_directories(output, error);
  }
  FakeClock clock;
  SetClock(&clock);
  RtlStart();
  GdiStart();
  UserStart();
  ControlsStart();
  VclStart();
  FoundationStart();
  EditorsStart();
  BarsStart();
  RibbonStart();
  int result = RUN_ALL_TESTS();
  RibbonEnd();
  BarsEnd();
  EditorsEnd();
  FoundationEnd();
  VclEnd();
  ControlsEnd();
  UserEnd();
  GdiEnd();
  RtlEnd();
  SetClock(nullptr);
  return result;
}
