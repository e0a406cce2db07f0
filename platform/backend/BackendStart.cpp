#include "backend/BackendStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include <SDL.h>

#include "backend/HeadlessBackend.h"
#include "backend/InputMethodChoice.h"
#include "backend/SdlBackend.h"
#include "user/Backend.h"
#include "user/ProgramEnd.h"

namespace {

std::unique_ptr<DisplayBackend> gBackend;
SIZE gLargestWindow{0, 0};
HeadlessBackend* gHeadless = nullptr;

// SDL's start on its own thread (BackendStartBeside) and what it made; joined by FinishStart. The
// thread is SDL's, which frees what SDL keeps for a thread when it ends.
SDL_Thread* gStarter = nullptr;
std::unique_ptr<SdlBackend> gStarted;

// The X display named, "" for none. The windows show through X only (on a Wayland desktop through
// Xwayland): a Wayland session's own display is of no use to them.
std::string XDisplayName() {
  const char* name = std::getenv("DISPLAY");
  return name ? name : "";
}

// Whether TAVREN_BACKEND asks for the named backend.
bool Forced(const char* Name) {
  const char* forced = std::getenv("TAVREN_BACKEND");
  return forced && std::strcmp(forced, Name) == 0;
}

bool WantsSdl() { return !Forced("headless") && (Forced("sdl") || !XDisplayName().empty()); }

// The program cannot show itself: it says why on standard error and in its log, and ends at once
// rather than run on unseen.
[[noreturn]] void EndWithoutDisplay() {
  const std::string display = XDisplayName();
  const std::string why =
      display.empty()
          ? "No X display to show the program on (DISPLAY is not set): it runs in X11 sessions and on Wayland desktops "
            "through Xwayland"
          : "The X display \"" + display + "\" cannot be opened: the program cannot show its windows";
  std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  NoteProgramFailure(why);
  _exit(1);
}

// Takes SDL's backend when it started, else the headless one, and answers it (not yet installed).
DisplayBackend* Adopt(std::unique_ptr<SdlBackend> sdl) {
  if (sdl) {
    gBackend = std::move(sdl);
    return gBackend.get();
  }
  if (Forced("sdl")) std::fprintf(stderr, "SDL video could not start; running without a display\n");
  auto headless = std::make_unique<HeadlessBackend>();
  gHeadless = headless.get();
  gBackend = std::move(headless);
  return gBackend.get();
}

// A desktop that offers no session bus gets none launched: with DBUS_SESSION_BUS_ADDRESS unset,
// libdbus joins the user's bus at $XDG_RUNTIME_DIR/bus when that is a socket of ours (systemd's;
// startx and tiling sessions commonly leave the variable unset), and otherwise forks dbus-launch
// from this process, which leaves a bus daemon on the display after the program ends, and every
// page the program wrote before the fork faults again as a copy the next time it is written (some
// 300 of the main thread's at the start). SDL starts with the session bus disabled then alone
// (without a bus SDL reaches no input method and cannot hold off the screensaver), and the
// variable is unset again once SDL has started, so that what the program opens sees the desktop's
// environment. Set and unset on the starting thread alone.
constexpr const char* kSessionBus = "DBUS_SESSION_BUS_ADDRESS";
bool gBusDisabled = false;

// libdbus's own rule for the user's bus.
bool UserBusOffered() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat socket {};
  return stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode) &&
         socket.st_uid == getuid();
}

void KeepSdlToItsStart() {
  KeepSdlInputMethodsToTheChoice();
  if (std::getenv(kSessionBus) || UserBusOffered()) return;
  gBusDisabled = setenv(kSessionBus, "disabled:", 0) == 0;
}

void RestoreAfterSdlStart() {
  PutBackInputMethodEnvironment();
  if (std::exchange(gBusDisabled, false)) unsetenv(kSessionBus);
}

int StartSdl(void*) {
  gStarted = SdlBackend::Create(gLargestWindow);
  return 0;
}

// The program's start (BackendStartBeside): without SDL's backend it cannot go on.
DisplayBackend* FinishStart() {
  SDL_WaitThread(gStarter, nullptr);
  gStarter = nullptr;
  RestoreAfterSdlStart();
  if (!gStarted) EndWithoutDisplay();
  return Adopt(std::move(gStarted));
}

}  // namespace

void SetLargestWindow(int width, int height) { gLargestWindow = {width, height}; }

BackendKind BackendStart() {
  BackendEnd();
  std::unique_ptr<SdlBackend> sdl;
  if (WantsSdl()) {
    KeepSdlToItsStart();
    sdl = SdlBackend::Create(gLargestWindow);
    RestoreAfterSdlStart();
  }
  SetDisplayBackend(Adopt(std::move(sdl)));
  return gHeadless ? BackendKind::Headless : BackendKind::Sdl;
}

void BackendStartBeside() {
  BackendEnd();
  if (Forced("headless")) {
    SetDisplayBackend(Adopt(nullptr));
    return;
  }
  // Without an X display nothing starts: the first use of the display ends the program, by when
  // its log is there to say why.
  if (WantsSdl()) {
    KeepSdlToItsStart();
    gStarter = SDL_CreateThread(&StartSdl, "display start", nullptr);
    if (!gStarter) {
      gStarted = SdlBackend::Create(gLargestWindow);
      RestoreAfterSdlStart();
    }
  }
  SetDisplayBackendStarting(&FinishStart);
}

void BackendEnd() {
  AwaitDisplayBackend();
  if (!gBackend) return;
  SetDisplayBackend(nullptr);
  gBackend.reset();
  gHeadless = nullptr;
}

HeadlessBackend* CurrentHeadlessBackend() { return gHeadless; }
