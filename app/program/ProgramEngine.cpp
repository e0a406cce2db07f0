// The program reaches the engine through its module alone, loaded from beside the executable
// (core/EngineModule.h). These stand in for the engine library's unit start and end and for the
// table of directly linked entry points, none of which the program links. The units' start
// begins the load after the display's start, which opens libraries of its own: the dynamic
// loader takes one library load at a time.

#include "core/EngineModule.h"
#include "core/GlobalFun.h"
#include "engine/EngineUnits.h"
#include "engine/SelRect.h"

void EngineStart() {
  EngineModuleLoad(ExecutableFolder() + TAVREN_ENGINE_MODULE_FOLDER TAVREN_ENGINE_MODULE_FILE);
}

// The selection window is the program's own copy, linked in.
void EngineEnd() {
  SelRectEnd();
  EngineModuleEnd();
}

const TEngineApi& RealEngine() { return EngineModuleApi(); }
