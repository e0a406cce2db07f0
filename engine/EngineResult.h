#pragma once
// Result codes of every engine entry point: one byte, 0 for success. The conversion core names
// codes 1 to 6 (the messages below) and reads every other one as "Unknown media error " and the
// number, so the numbers are fixed; the log names the reason of each.

#include "rtl/Types.h"

using TEngineResult = Byte;

enum : TEngineResult {
  erSuccess = 0,
  erInputNotFound = 1,      // "Cannot find input file"
  erCannotCreateOutput = 2, // "Cannot create output file"
  erUnsupportedFormat = 3,  // "Cannot support file format"
  erDecoderFailed = 4,      // "Cannot find/open decoder"
  erEncoderFailed = 5,      // "Cannot find/open encoder"
  erOutputParameters = 6,   // "Cannot support output parameters in this format"
  erDiskFull = 7,           // no room to write the output
  erSourceEnded = 8,        // the source ended well before the end of the range
  erInputNotReadable = 9,   // the input may not be read (permissions)
  erInputEmpty = 10,        // the input file is empty
  erNotPlainFile = 11,      // the input is a device, a pipe or a socket
  erNoSoundForFormat = 12,  // the source has no sound, and the format holds sound only
  erSourceDamaged = 13,     // finished, but parts of the source could not be decoded
};
