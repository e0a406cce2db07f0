#pragma once
// What the random driver of the program (ProgramMonkeyTest.cpp) reads of the file system, as a
// person looks at the files after using the program: the clips it reads (which stay as they
// were), the folders it may not write in and the settings file it leaves (its outputs are read
// in MonkeyOutputs.h).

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
