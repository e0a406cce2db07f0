#include "backend/BackendStart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <SDL.h>

#include "backend/HeadlessBackend.h"
#include "backend/SdlBackend.h"
#include "user/Backend.h"

namespace {

std::unique_ptr<DisplayBackend> gBackend;
HeadlessBackend* gHeadless = nullptr;

// SDL's start on its own thread (BackendStartBeside) and what it made; joined by FinishStart. The
// thread is SDL's, which frees what SDL keeps for a thread when it ends.
SDL_Thread* gStarter = nullptr;
std::unique_ptr<SdlBackend> gStarted;

bool DisplayPresent() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// Whether TAVREN_BACKEND asks for the named backend.
bool Forced(const char* Name) {
  const char* forced = std::getenv("TAVREN_BACKEND");
  return forced && std::strcmp(forced, Name) == 0;
}

bool WantsSdl() { return !Forced("headless") && (Forced("sdl") || DisplayPresent()); }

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

int StartSdl(void*) {
  gStarted = SdlBackend::Create();
  return 0;
}

DisplayBackend* FinishStart() {
  SDL_WaitThread(gStarter, nullptr);
  gStarter = nullptr;
  return Adopt(std::move(gStarted));
}

}  // namespace

BackendKind BackendStart() {
  BackendEnd();
  SetDisplayBackend(Adopt(WantsSdl() ? SdlBackend::Create() : nullptr));
  return gHeadless ? BackendKind::Headless : BackendKind::Sdl;
}

void BackendStartBeside() {
  BackendEnd();
  if (!WantsSdl()) {
    SetDisplayBackend(Adopt(nullptr));
    return;
  }
  gStarter = SDL_CreateThread(&StartSdl, "display start", nullptr);
  if (!gStarter) {
    SetDisplayBackend(Adopt(SdlBackend::Create()));
    return;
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
