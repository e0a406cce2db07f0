#pragma once
// The desktop's screen saver and screen lock are held off while the program works with nobody at
// the keys (a conversion running, a preview playing), and only then: at rest, and once the work
// has ended, the screen locks as the desktop decides.

#include "rtl/Types.h"

// One piece of work's hold. Program names the program as the desktop lists it among those
// holding the screen saver off, Reason says why ("Converting video files"). Holds may overlap: the
// screen saver comes back when the last one lets go, and the first one's reason stands until
// then. The user-interface thread only.
class TScreenSaverHold {
 public:
  // Not holding yet.
  TScreenSaverHold(const String& Program, const String& Reason);
  // Lets go.
  ~TScreenSaverHold();
  TScreenSaverHold(const TScreenSaverHold&) = delete;
  TScreenSaverHold& operator=(const TScreenSaverHold&) = delete;

  // Holds the screen saver off as the work starts or goes on (true), lets it go as it pauses or
  // ends (false); asked the same twice, changes nothing.
  void Set(bool Held);

 private:
  String FProgram;
  String FReason;
  bool FHeld = false;
};

// Why the screen saver is held off now; "" when it is not.
String ScreenSaverHeldFor();
