/*
 * Raises the engine's exceptions and words their messages, sorting system write errors into a full
 * disk or an output that cannot be created.
 */
#include "engine/EngineError.h"

#include <cerrno>

extern "C" {
#include <libavutil/error.h>
}

void RaiseEngineError(TEngineResult code, const String& message) {
  throw EEngineError(code, message);
}

String AvErrorText(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

void RaiseWriteError(int errorNumber, const String& message) {
  const bool noRoom = errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG;
  // AVERROR negates the errno, as AvErrorText expects: 28 becomes -28.
  RaiseEngineError(noRoom ? erDiskFull : erCannotCreateOutput, message + ": " + AvErrorText(AVERROR(errorNumber)));
}
