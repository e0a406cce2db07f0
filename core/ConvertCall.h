#pragma once
// How the wrappers make one engine call (shared by the sources of the Convert unit).

#include "core/Convert.h"

// A non-zero code becomes EMediaException.
inline void CheckMedia(Byte Code) {
  if (Code != 0) throw EMediaException(Code);
}

// Runs Call and, when it succeeded, Then (the state report), and turns every failure in either
// into EWrap with the inner message: the engine's message for an engine code, else "Unknown
// exception".
template <class EWrap, class Call, class Then>
void WrapEngineCall(Call&& call, Then&& then) {
  try {
    CheckMedia(call());
    then();
  } catch (const EMediaException& e) {
    throw EWrap(e.Message());
  } catch (...) {
    throw EWrap("Unknown exception");
  }
}
