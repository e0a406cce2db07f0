#pragma once
// The conversion library: one job at a time, described call by call, run on engine threads and
// polled. A description starts with MediaConv_AddInputFile; Run consumes it.
//
// Out values are written on every call, also on failure. A failing description call makes the
// library idle with that code: WaitFor then answers finished with it.

#include "engine/EngineResult.h"

extern "C" {

// Opens the source (erInputNotFound, erUnsupportedFormat). A job still running is cancelled.
TEngineResult MediaConv_AddInputFile(const char* path);
// DVD input is not supported: always erUnsupportedFormat.
TEngineResult MediaConv_AddInputDVD(const char* path, Integer selector1, Integer selector2, Integer selector3);
// `format`: "asf", "wma" or "mp3" (erUnsupportedFormat otherwise). erCannotCreateOutput when the
// folder of `path` is missing or not writable, `path` is a folder, or its name is longer than the
// folder's file system takes.
TEngineResult MediaConv_CreateOutput(const char* path, const char* format);
TEngineResult MediaConv_SetVolume(Integer percent);
TEngineResult MediaConv_SetBrightness(Integer value);  // -127 to 127
TEngineResult MediaConv_SetContrast(Integer value);    // -127 to 127
// The part of the source picture to convert, in source pixels; an empty rectangle is all of it.
TEngineResult MediaConv_SetCrop(Integer left, Integer top, Integer right, Integer bottom);
// The shape the picture keeps in the output frame, black bars filling the rest; 0 x 0 fills it.
TEngineResult MediaConv_SetAspect(Integer width, Integer height);
// 100-ns units on the source time line; a length of 0 or less converts to the end.
TEngineResult MediaConv_SetRange(Int64 start, Int64 length);
// Codecs 18, 19, 74 (74 is written with the codec of 19); others erEncoderFailed. 0 x 0 is the
// source size; an odd or negative size erOutputParameters. A frame duration of 0 keeps the
// source rate. Without this call the output has no picture.
TEngineResult MediaConv_SetVideo(Integer codec, Integer width, Integer height, Int64 frameDuration, Integer bitRate);
// Codecs 1 and 86017, others erEncoderFailed; 1 or 2 channels. Without this call the output has
// no sound.
TEngineResult MediaConv_SetAudio(Integer codec, Integer channels, Integer sampleRate, Integer bitRate);
// Sets the job up and starts it; set-up failures come back here, later ones through WaitFor.
TEngineResult MediaConv_Run();
TEngineResult MediaConv_Pause();
TEngineResult MediaConv_Continue();
// Stops the job and waits for it; nothing is left under the output name.
TEngineResult MediaConv_Cancel();
// The picture being converted: 32-bit B, G, R, A pixels, rows top to bottom, in a buffer the
// library owns and keeps unchanged until the next call. Size 0 and a null buffer: no picture.
TEngineResult MediaConv_GetSnap(Byte** buffer, Integer* size, Integer* width, Integer* height);
TEngineResult MediaConv_GetCurrentPosition(Int64* position);
// Answers at once: `finished` 1 when no job is running, and `result` the code that ended the
// last job (0 when it completed or was cancelled; erSourceEnded when the output was written but
// the source ended well before the end of the range, GetCurrentPosition telling where;
// erSourceDamaged when the output was written but parts of the source could not be decoded; erOutputTaken when it was written but another file
// took the output name while the job ran, below).
TEngineResult MediaConv_WaitFor(Byte* finished, Byte* result);
// A finished output is named without replacing anything, or in place of the file that stood
// under its name when Run started (the caller asked about that one), unchanged since. When
// another file took the name meanwhile, the job ends with erOutputTaken and the file waits for
// one of these: ReplaceOutput puts it under the output name in place of that file, KeepOutput
// beside it, under the output name if that is free again, else under the first free of
// "name (2).ext", "name (3).ext" ..., giving that path in a buffer the library owns, unchanged
// until the next call. Then WaitFor answers the job's own result (0, erSourceEnded or
// erSourceDamaged). A
// failure to name the file is answered here and by WaitFor, and nothing is kept. With no file
// waiting both do nothing (an empty path). A file still waiting when the job is cancelled, or
// the next is described, is kept as KeepOutput keeps it.
TEngineResult MediaConv_ReplaceOutput();
TEngineResult MediaConv_KeepOutput(const char** path);
// `kept` 1 when the last finished job's output stands under a name (its own, or beside the file
// that took it), 0 when nothing of it was kept: whatever its result code says, the one answer to
// whether the job left a file, and GetCurrentPosition tells how far it got.
TEngineResult MediaConv_GetKept(Byte* kept);
// How much of the last finished job's range could not be decoded, 100 ns (0 for a whole source).
TEngineResult MediaConv_GetDamage(Int64* damaged);

}

// Unit end: cancels a running job and frees what the library holds.
void MediaConvEnd();

// The most parts a long picture stream is cut into, each encoded on threads of its own, for
// jobs run after the call: 0 for one per processor core (the default), 1 for a single stream.
void MediaConvSetParts(Integer parts);
