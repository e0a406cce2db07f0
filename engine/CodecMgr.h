#pragma once
// The codec manager: checks at start-up that the encoders and writers the conversions need are
// present, and logs what it found.

#include "engine/EngineResult.h"

extern "C" {

// `folder` is where the program keeps its codec folder; the engine's codecs are built in, so it
// is only logged. erEncoderFailed when an encoder or a file writer is missing.
TEngineResult CodecMgrInit(const char* folder);

// Why a profile writing `format` with these codecs cannot be made on this
// machine (`videoCodec`, `audioCodec` 0: none), in words a person reads: the encoder or the file
// writer it needs is missing, or the engine does not know it. "" when it can be made. The text is in a buffer the library owns,
// good until the next call on the same thread.
const char* CodecMgrMissing(const char* format, Integer videoCodec, Integer audioCodec);

}
