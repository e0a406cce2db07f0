#pragma once
// What a file holds, read back with the ffmpeg libraries the tests link, as the ffmpeg program
// decodes it: a run of the program costs more than decoding a short clip.

#include <functional>
#include <vector>

#include "engine/AvHandles.h"
#include "rtl/Types.h"

// The file opened and its streams found, as the program opens it; null when it cannot be read.
AvInputPtr OpenMedia(const String& path);
// The index of the file's first stream of `type`, -1 without one.
int FirstStream(const AVFormatContext* input, AVMediaType type);
// A decoder opened for the stream; null when there is none.
AvCodecContextPtr OpenDecoder(const AVStream* stream);

// Decodes the file's first stream of `type` and gives each frame with its time, seconds from the
// file's start (the frame's `pts` in its `time_base` says the same); from `from` seconds on,
// seeking there as the program's `-ss` does (sound frames before it cut to the sample). False
// when the file or the stream cannot be read.
using TFrameVisitor = std::function<void(const AVFrame& frame, double time)>;
bool DecodeStream(const String& path, AVMediaType type, const TFrameVisitor& visit, double from = 0);

// The luma of a decoded picture as its planes hold it (of a YUV form of the picture where it has
// none), its rows one after the other; and the picture in gray, full range (0 black, 255 white).
std::vector<uint8_t> LumaOf(const AVFrame& picture);
std::vector<uint8_t> GrayOf(const AVFrame& picture);

// One sample of channel `channel` at `index` of a decoded sound frame, full scale 1.
double SampleAt(const AVFrame& frame, int channel, int index);

// The file's first sound stream mixed to one channel at `rate`, as the program's `-ac 1 -ar`
// makes it; `inStep`: laid by its time stamps, from 0 on (gaps filled with silence, overlaps
// dropped), as `aresample=async=1:first_pts=0` lays it.
std::vector<float> MonoSound(const String& path, int rate, bool inStep = false, double from = 0);

// True when the file's container lets time stamps start again within it (joined recordings),
// which the program follows and a plain read does not.
bool TimesMayRestart(const String& path);
