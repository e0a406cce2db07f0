#pragma once
// The clips the random driver (ProgramMonkeyTest.cpp) makes, and what it reads in each output of
// them, as a person checks a converted file: opened by the ffmpeg libraries, never by the
// program, and held against what the driver made and asked of its row and the profile.
//
// Each clip is made to be read back. Its picture shows its frame number as a code of six cells,
// 8 pixels square, in tiles of 24x16 pixels across the whole picture (a cell light where its bit
// is set, dark where not); its blue difference rises from left to right and its red difference
// from top to bottom, so that any part of it tells where it lies. Its sound is a 1 kHz tone that
// sounds for the first 0.2 s of every 0.4 s.
//
// Beside clean clips there are those a person has: an MPEG-2 program stream, whose pictures
// depend on others before and after them; a clip joined from three by stream copy, each part's
// sound (without an encoder's lead-in) ending a little before its picture, so that the sound must
// follow its time stamps to stay in step; a clip of sound alone with a gap in it, which is silence; and one whose name holds a
// double quote, spaces and letters of another alphabet.

#include <string>
#include <vector>

#include "MediaReading.h"
#include "core/Formats.h"

struct TMonkeyClip {
  std::string Name;  // in the driver's folder
  int Width = 0, Height = 0, Rate = 0;  // the picture's; 0 without one
  double Seconds = 0;
  bool Sound = false;
  enum { Plain, Joined, Gap } Making = Plain;  // Joined: of three parts; Gap: its sound silent at kGap
  // Its pictures depend on others before and after them (the MPEG-2 program stream): a trimmed
  // start must decode from the group's key frame and drop the pictures before the start, no more.
  bool Grouped = false;
  bool Picture() const { return Width > 0; }
};
const std::vector<TMonkeyClip>& MonkeyClips();
// Makes the clip at `path` with the ffmpeg program.
void MakeMonkeyClip(const TMonkeyClip& clip, const std::string& path);
// The clip of that name (its file name alone); null for none.
const TMonkeyClip* MonkeyClipNamed(const std::string& name);

// What the driver asked of one row's output.
struct TOutputWanted {
  std::string Row;  // the row, for the report
  const TMonkeyClip* Clip = nullptr;
  long long Start = 0, Length = 0;  // the trimmed range, 100 ns
  int CropLeft = 0, CropTop = 0, CropRight = 0, CropBottom = 0;  // of the clip's picture
  int Volume = 100, Brightness = 0, Contrast = 0, Letterbox = 0;
  bool Picture = false;  // the clip has one and the profile writes one
  int Width = 0, Height = 0;  // the output's picture
  bool Sound = false;  // the clip has sound and the profile writes it
};
// The picture size the engine gives an output: the profile's, or the crop's sides rounded down
// to even numbers (at least 2) when the profile keeps the source's size.
void OutputPictureSize(const FormatDetail& detail, int cropWidth, int cropHeight, int* width, int* height);
// What of an output was read against what its row asks, for the run's summary: where its first
// picture lies in the frame (the letterbox), which part of the clip it shows (the crop), its
// code's light and dark cells (the brightness and contrast), the frame it shows (the trimmed
// start), the tone's loudness (the volume) and the tone's edges (the sound's step).
struct TOutputRead {
  bool Place = false, Crop = false, Cells = false, Start = false, Loudness = false, Step = false;
};
// What is wrong with an output against what its row wants under the profile; "" when nothing.
std::string OutputFault(const TReadMedia& read, const FormatDetail& detail, const TOutputWanted& wanted,
                        TOutputRead* done = nullptr);
