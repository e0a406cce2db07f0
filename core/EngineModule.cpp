#include "core/EngineModule.h"

#include <dlfcn.h>

#include <cstdio>

#include "rtl/Exceptions.h"

namespace {

const TEngineModule* gModule = nullptr;

// What a missing engine answers: a failure for every entry point, nothing logged.
template <class... Args>
TEngineResult Missing(Args...) {
  return erEncoderFailed;
}
void MissingLogWrite(const char*) {}
const char* MissingLogTrouble() { return ""; }
// Starting the codec manager is the first thing the program asks of the engine: without the
// module it raises, as a call into a library that is not there does, and the start ends.
TEngineResult MissingCodecMgrInit(const char*) { throw EOSError("The engine cannot be loaded"); }
const char* MissingCodecMgrMissing(const char*, Integer, Integer) { return "the engine cannot be loaded"; }

TEngineApi MissingEngine() {
  TEngineApi api{};
  api.MediaInfo = {Missing, Missing, Missing, Missing, Missing, Missing};
  api.MediaPlayer = {Missing, Missing, Missing, Missing, Missing, Missing,
                     Missing, Missing, Missing, Missing, Missing};
  api.MediaConv = {Missing, Missing, Missing, Missing, Missing, Missing, Missing, Missing, Missing, Missing, Missing,
                   Missing, Missing, Missing, Missing, Missing, Missing, Missing, Missing, Missing, Missing, Missing};
  api.LibUtil = {Missing, Missing, Missing, MissingLogWrite, MissingLogWrite, MissingLogTrouble};
  api.CodecMgr = {MissingCodecMgrInit, MissingCodecMgrMissing};
  return api;
}

}  // namespace

void EngineModuleLoad(const String& Path) {
  gModule = nullptr;
  void* handle = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "The engine cannot be loaded: %s\n", dlerror());
    return;
  }
  auto entry = reinterpret_cast<TEngineModuleEntry>(dlsym(handle, "EngineModuleEntry"));
  if (!entry) {
    std::fprintf(stderr, "The engine cannot be loaded: %s has no entry\n", Path.c_str());
    return;
  }
  gModule = entry();
  gModule->Start();
}

const TEngineApi& EngineModuleApi() {
  static const TEngineApi missing = MissingEngine();
  return gModule ? *gModule->Api : missing;
}

void EngineModuleEnd() {
  if (gModule) gModule->End();
}
