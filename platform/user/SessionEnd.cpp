#include "user/SessionEnd.h"

#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/ProgramEnd.h"
#include "user/WindowTree.h"

void EndSession(const String& Cause) {
  NoteProgramEnd(Cause);
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) {
        PostMessage(window, WM_ENDSESSION, TRUE, 0);
        return TRUE;
      },
      0);
  PostQuitMessage(0);
}
