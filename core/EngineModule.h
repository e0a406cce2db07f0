#pragma once
// The engine as a module of its own: the engine library, FFmpeg and the hundred-odd libraries
// FFmpeg brings, which would otherwise be mapped and relocated before main. The converter program
// loads the module at its first engine call: the start's, which opens the log and starts the
// codec manager before any window is made (docs/app.md).
//
// The module exports one symbol, EngineModuleEntry, answering its table of entry points and its
// units' start and end; what else it needs of the program (the platform's windows and files) it
// takes from the program's exported symbols.

#include "core/EngineApi.h"
#include "rtl/Types.h"

struct TEngineModule {
  const TEngineApi* Api;
  void (*Start)();
  void (*End)();
};

extern "C" {
using TEngineModuleEntry = const TEngineModule* (*)();
const TEngineModule* EngineModuleEntry();
}

// The module's file name, and where it stands from the executable's folder, built or installed.
#define TAVREN_ENGINE_MODULE_FILE "libtavren-engine.so"
#define TAVREN_ENGINE_MODULE_FOLDER "../lib/tavren/"

// Loads the module at Path and starts its units. The three calls come from one thread, the one
// that starts the program.
void EngineModuleLoad(const String& Path);
// The module's entry points, once it is loaded. A module that could not be loaded (missing, or a
// library it needs is) says why on stderr, and then every entry point answers erEncoderFailed and
// the log writes nothing, but the codec manager's start raises EOSError: the program does not
// start.
const TEngineApi& EngineModuleApi();
// Ends the module's units. The module stays mapped until the process ends: FFmpeg's libraries
// are not made to unload.
void EngineModuleEnd();
