#pragma once
// Result codes of every engine entry point: one byte, 0 for success. The numbers are fixed (the
// conversion core and the program keep them); each has one row in kEngineResults below, with the
// text a person reads for it.

#include "rtl/Types.h"

using TEngineResult = Byte;

enum : TEngineResult {
  erSuccess = 0,
  erInputNotFound = 1,
  erCannotCreateOutput = 2,
  erUnsupportedFormat = 3,
  erDecoderFailed = 4,
  erEncoderFailed = 5,
  erOutputParameters = 6,
  erDiskFull = 7,
  erSourceEnded = 8,        // finished, but the source ended well before the end of the range
  erInputNotReadable = 9,
  erInputEmpty = 10,
  erNotPlainFile = 11,
  erNoSoundForFormat = 12,
  erSourceDamaged = 13,     // finished, but parts of the source could not be decoded
  erOutputTaken = 14,       // finished, but another file took the output name meanwhile
  erNoMediaYet = 15,        // the file ends before its first picture or sound (still being recorded)
  erNoPictureOrSound = 16,  // subtitles or data only
  erReadFailed = 17,
  erTooManyFiles = 18,
  erIndexMissing = 19,      // an MP4 whose index is missing: cut short while being recorded
};

struct TEngineResultRow {
  TEngineResult Code;
  const char* Text;  // what the program tells a person
};

// Row N is code N.
inline constexpr TEngineResultRow kEngineResults[] = {
    {erSuccess, ""},
    {erInputNotFound, "Cannot find input file"},
    {erCannotCreateOutput, "Cannot create output file"},
    {erUnsupportedFormat, "Cannot support file format"},
    {erDecoderFailed, "Cannot find/open decoder"},
    {erEncoderFailed, "Cannot find/open encoder"},
    {erOutputParameters, "Cannot support output parameters in this format"},
    {erDiskFull, "Cannot write output file, the disk is full"},
    {erSourceEnded, "The source file ended early, it is damaged or incomplete"},
    {erInputNotReadable, "Cannot read input file, permission denied"},
    {erInputEmpty, "The file is empty"},
    {erNotPlainFile, "It is not a plain file but a device, a pipe or a socket"},
    {erNoSoundForFormat, "The source has no sound, and this format holds sound only"},
    {erSourceDamaged, "Parts of the source are damaged and could not be decoded"},
    {erOutputTaken, "Another file took the output name during the conversion"},
    {erNoMediaYet,
     "The file holds no picture or sound yet, it is still being recorded or was cut short"},
    {erNoPictureOrSound, "The file holds neither picture nor sound"},
    {erReadFailed, "Cannot read input file, a read error occurred"},
    {erTooManyFiles, "Cannot open input file, too many files are open"},
    {erIndexMissing,
     "The file is incomplete, its index is missing: it was cut short while being recorded"},
};

inline constexpr bool EngineResultsInOrder() {
  TEngineResult code = 0;
  for (const TEngineResultRow& row : kEngineResults)
    if (row.Code != code++) return false;
  return true;
}
static_assert(EngineResultsInOrder(), "each result code has its row, at its own place");

// The row of `code`; null for a code no row has.
inline const TEngineResultRow* FindEngineResult(Integer code) {
  constexpr Integer count = Integer(sizeof kEngineResults / sizeof kEngineResults[0]);
  return code >= 0 && code < count ? &kEngineResults[code] : nullptr;
}
