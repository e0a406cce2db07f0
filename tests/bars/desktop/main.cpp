/*
 * Runs the desktop tests of the bars with every unit they build on started, from rtl up to bars.
 * The ends run in the reverse order, so that a unit still finds those started before it.
 */
#include <gtest/gtest.h>

#include "controls/ControlsUnits.h"
#include "gdi/GdiUnits.h"
#include "rtl/RtlUnits.h"
#include "tests/xserver/XDriver.h"
#include "toolkit/bars/BarsUnits.h"
#include "toolkit/editors/EditorsUnits.h"
#include "toolkit/foundation/FoundationUnits.h"
#include "user/UserUnits.h"
#include "vcl/VclUnits.h"

int main(int argc, char** argv) {
  // The scripts talk to the X server from threads of their own.
  EnableXThreads();
  testing::InitGoogleTest(&argc, argv);
  RtlStart();
  GdiStart();
  UserStart();
  ControlsStart();
  VclStart();
  FoundationStart();
  EditorsStart();
  BarsStart();
  int result = RUN_ALL_TESTS();
  BarsEnd();
  EditorsEnd();
  FoundationEnd();
  VclEnd();
  ControlsEnd();
  UserEnd();
  GdiEnd();
  RtlEnd();
  return result;
}
