#pragma once
// How a stage of a job reports that it failed: every stage runs its body through RunStage, which
// hands the job what went wrong; the job keeps the first failure and stops the others.

#include <exception>
#include <functional>

#include "engine/EngineError.h"
#include "engine/EngineResult.h"
#include "rtl/Types.h"

// Takes a failure: its code, the stage's name for the log and what went wrong.
using StageFailure = std::function<void(TEngineResult code, const char* stage, const String& message)>;

// Runs `body`; an EEngineError it raises goes to `failed` with its code, any other exception as
// erUnsupportedFormat.
template <class Body>
void RunStage(const StageFailure& failed, const char* name, Body&& body) {
  try {
    body();
  } catch (const EEngineError& e) {
    failed(e.Code(), name, e.Message());
  } catch (const std::exception& e) {
    failed(erUnsupportedFormat, name, e.what());
  }
}
