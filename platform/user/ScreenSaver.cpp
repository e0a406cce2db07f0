/*
 * Counts overlapping holds in one shared counter, so the display backend is called only for the
 * first hold taken and the last one let go.
 */
#include "user/ScreenSaver.h"

#include "user/Backend.h"

namespace {

int gHolds = 0;
String gReason;

}  // namespace

TScreenSaverHold::TScreenSaverHold(const String& Program, const String& Reason) : FProgram(Program), FReason(Reason) {}

TScreenSaverHold::~TScreenSaverHold() { Set(false); }

void TScreenSaverHold::Set(bool Held) {
  if (Held == FHeld) return;
  FHeld = Held;
  if (Held) {
    if (gHolds++ > 0) return;
    gReason = FReason;
    CurrentDisplayBackend().HoldScreenSaver(FProgram, FReason);
  } else {
    // Of two holds, letting go of one leaves 1.
    if (--gHolds > 0) return;
    gReason.clear();
    CurrentDisplayBackend().ReleaseScreenSaver();
  }
}

String ScreenSaverHeldFor() { return gReason; }
