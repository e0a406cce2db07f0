// The engine module's one export: the engine's entry points as linked into the module, and its
// units' start and end (core/EngineModule.h).

#include "core/EngineModule.h"
#include "engine/EngineUnits.h"

extern "C" const TEngineModule* EngineModuleEntry() {
  static const TEngineModule module{&RealEngine(), EngineStart, EngineEnd};
  return &module;
}
