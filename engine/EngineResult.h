#pragma once
// Result codes of every engine entry point: one byte, 0 for success. The conversion core turns a
// non-zero code into its error message, so the numbers are fixed.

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
  erDiskFull = 7,           // "Cannot write output file, the disk is full"
  erSourceEnded = 8,        // finished, but the source ended well before the end of the range
  erInputNotReadable = 9,   // "Cannot read input file, permission denied"
  erInputEmpty = 10,        // "The file is empty"
  erNotPlainFile = 11,      // "It is not a plain file but a device, a pipe or a socket"
  erNoSoundForFormat = 12,  // "The source has no sound, and this format holds sound only"
  erSourceDamaged = 13,     // finished, but parts of the source could not be decoded
  erOutputTaken = 14,       // finished, but another file took the output name meanwhile
  erNoMediaYet = 15,        // the file ends before its first picture or sound (still being recorded)
  erNoPictureOrSound = 16,  // "The file holds neither picture nor sound" (subtitles, data)
  erReadFailed = 17,        // "Cannot read input file, a read error occurred"
  erTooManyFiles = 18,      // "Cannot open input file, too many files are open"
  erIndexMissing = 19,      // an MP4 whose index is missing: cut short while being recorded
};
