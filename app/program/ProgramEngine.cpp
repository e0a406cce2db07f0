// The program reaches the engine through its module alone, loaded from beside the executable
// (core/EngineModule.h). These stand in for the engine library's unit start and end and for the
// table of directly linked entry points, none of which the program links. The module is loaded
// at the first engine call (the start's, before any window), on this thread: loaded beside the
// units' start, it would hold them and the display's start on the dynamic loader's lock until
// it is in (docs/app.md).

#include "core/EngineModule.h"
#include "core/GlobalFun.h"
#include "engine/EngineUnits.h"
#include "engine/SelRect.h"

void EngineStart() {}

// The selection window is the program's own copy, linked in.
void EngineEnd() {
  SelRectEnd();
  EngineModuleEnd();
}

const TEngineApi& RealEngine() {
  static const TEngineApi& loaded =
      (EngineModuleLoad(ExecutableFolder() + TAVREN_ENGINE_MODULE_FOLDER TAVREN_ENGINE_MODULE_FILE), EngineModuleApi());
  return loaded;
}
