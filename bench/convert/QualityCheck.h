#pragma once
// What the bench checks of the files it writes, with the ffmpeg program's tools: a WMV written in
// parts against the same job written as one stream (the same frames at the same times, sound in
// step, no more bits), and the picture quality of any file against its source.

#include <string>

// PSNR of the file's pictures against `source` brought to their size and frame rate, each picture
// against the source picture of its frame slot; dB over all frames, infinite when equal.
double Psnr(const std::string& file, const std::string& source);

// Bytes of the file's picture packets.
double PictureBytes(const std::string& file);

struct TQuality {
  int Frames = 0;
  double VideoBitRate = 0;  // bit/s of the picture packets
  double SingleBitRate = 0;
  bool SameVideoTimes = false;
  bool SameKeyFrames = false;
  bool SameAudio = false;   // sound packets at the same times with the same sizes
  double SyncShift = 0;     // seconds the sound moved against the pictures, from one stream
};

// Measures `parts` against `single`, the same job as one stream.
TQuality CheckParts(const std::string& parts, const std::string& single);

// Prints the figures; true when the parts write `frames` frames as one stream does, in no more
// than 5 % more bits.
bool ReportParts(const char* job, const TQuality& q, int frames, double frameRate);
