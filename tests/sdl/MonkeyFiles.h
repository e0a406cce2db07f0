#pragma once
// What the random driver of the program (ProgramMonkeyTest.cpp) reads of the file system, as a
// person looks at the files after using the program: the clips it reads (which stay as they
// were), the folders it may not write in, the settings file it leaves, and each output, opened
// with the engine's own probe and held against what its row and the profile ask for.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Formats.h"

// A file's size and a hash of its bytes; Size -1 when it cannot be read.
struct TFileFingerprint {
  long long Size = -1;
  size_t Hash = 0;
  bool operator==(const TFileFingerprint&) const = default;
};
TFileFingerprint FingerprintOf(const std::string& path);

// An entry of a folder: a file's size and time of change, or a folder (Size -1).
struct TEntryState {
  long long Size = -1;
  long long Changed = 0;  // ns
  bool operator==(const TEntryState&) const = default;
};
// Every entry under root by its path, leaving out the folders skipped (full paths, with
// everything in them).
std::map<std::string, TEntryState> ListTree(const std::string& root, const std::vector<std::string>& skipped);
// The entries right in the folder, by their names (none when it is no folder).
std::map<std::string, TEntryState> ListFolder(const std::string& folder);

// What the settings file holds of the program's choices: the output and input folders and the
// nine indexes of the profile's selection; Read false when the file cannot be read.
struct TStoredSettings {
  bool Read = false;
  std::string OutDir, InDir;
  std::array<long long, 9> Selection{};  // Format, VCodec, VBitrate, Size, Fps, Aspect, ABitrate, SampleRate, Channels
};
// Read apart from the program's own settings reader, so that a fault of both cannot agree.
TStoredSettings ReadStoredSettings(const std::string& file);
std::array<long long, 9> SelectionIndexes(const TFormatSelection& selection);
std::string SelectionText(const std::array<long long, 9>& indexes);

// What the engine's probe says of a file. Call on the program's thread: the probe library keeps
// one file open for the whole process.
struct TProbedOutput {
  std::string Error;  // why it could not be opened; "" when it was
  long long Duration = 0;  // 100 ns
  bool Video = false, Audio = false;
  int VideoCodec = 0, AudioCodec = 0;  // FFmpeg's codec numbers
  int Width = 0, Height = 0;
  std::string Container;  // "asf", "mp3" or "unknown", from the file's first bytes
};
TProbedOutput ProbeOutput(const std::string& path);

// What one row asks of its output under the profile.
struct TOutputWanted {
  std::string Row;  // the row, for the report
  long long Length = 0;  // the trimmed range, 100 ns
  bool Picture = false;  // the source has one and the profile writes one
  int Width = 0, Height = 0;
  bool Sound = false;  // the source has sound and the profile writes it
};
// The picture size the engine gives an output: the profile's, or the crop's sides rounded down
// to even numbers (at least 2) when the profile keeps the source's size.
void OutputPictureSize(const FormatDetail& detail, int cropWidth, int cropHeight, int* width, int* height);
// What is wrong with an output against what its row wants under the profile; "" when nothing.
std::string OutputFault(const TProbedOutput& probed, const FormatDetail& detail, const TOutputWanted& wanted);
