/*
 * Holds the single engine table behind the wrappers and log lines, filled from RealEngine() on
 * first use, even when that use is SetEngine.
 */
#include "core/EngineApi.h"

namespace {

TEngineApi& CurrentEngine() {
  static TEngineApi current = RealEngine();
  return current;
}

}  // namespace

const TEngineApi& Engine() { return CurrentEngine(); }

void SetEngine(const TEngineApi& Api) { CurrentEngine() = Api; }

void LogCoreError(const String& Text) { Engine().LibUtil.LogWrite(Text.c_str()); }

void LogCoreNote(const String& Text) { Engine().LibUtil.LogNote(Text.c_str()); }
