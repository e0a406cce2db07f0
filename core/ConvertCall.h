#pragma once
// How the wrappers make one engine call (shared by the sources of the Convert unit).

#include "core/Convert.h"

// A non-zero code becomes EMediaException.
inline void CheckMedia(Byte Code) {
  if (Code != 0) throw EMediaException(Code);
}

// Runs Call and, when it succeeded, Then (the state report), and turns every failure in either
// into EWrap, made of the inner message (the engine's message for an engine code, else "Unknown
// exception") and Details.
template <class EWrap, class Call, class Then, class... Details>
void WrapEngineCall(Call&& call, Then&& then, const Details&... details) {
  try {
    CheckMedia(call());
    then();
  } catch (const EMediaException& e) {
    throw EWrap(e.Message(), details...);
  } catch (...) {
    throw EWrap("Unknown exception", details...);
  }
}
