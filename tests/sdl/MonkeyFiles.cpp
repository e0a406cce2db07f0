/*
 * Reads files and folders into plain values that can be compared before and after the program
 * runs: fingerprints of bytes, maps of entries and the stored settings. File system errors are not
 * thrown but show in the result, as Size -1, Read false or a shorter map. FingerprintOf and
 * ReadStoredSettings both read whole files through ReadAll.
 */
#include "MonkeyFiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path, bool* read) {
  std::ifstream in(path, std::ios::binary);
  *read = static_cast<bool>(in);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEntryState StateOf(const fs::directory_entry& entry) {
  std::error_code error;
  TEntryState state;
  // A size that cannot be read comes back as the largest unsigned value, which the cast turns into
  // -1, the same as a folder's.
  if (!entry.is_directory(error)) state.Size = static_cast<long long>(entry.file_size(error));
  state.Changed = static_cast<long long>(entry.last_write_time(error).time_since_epoch().count());
  return state;
}

}  // namespace

TFileFingerprint FingerprintOf(const std::string& path) {
  bool read = false;
  const std::string bytes = ReadAll(path, &read);
  if (!read) return {};
  // An empty file has Size 0, apart from the -1 of one that cannot be opened. Compare hashes
  // within one run only: std::hash promises no more.
  return {static_cast<long long>(bytes.size()), std::hash<std::string_view>{}(bytes)};
}

std::map<std::string, TEntryState> ListTree(const std::string& root, const std::vector<std::string>& skipped) {
  std::map<std::string, TEntryState> entries;
  std::error_code error;
  // An error ends the walk with the entries found so far; a root that does not exist gives an
  // empty map.
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    // Paths are compared as text, so skipped ones must be spelled as the walk builds them from
    // root: "./out/a" does not match "out/a".
    if (std::find(skipped.begin(), skipped.end(), path) != skipped.end()) {
      // Must come before the increment, which would otherwise step into the folder.
      it.disable_recursion_pending();
      continue;
    }
    entries[path] = StateOf(*it);
  }
  return entries;
}

std::map<std::string, TEntryState> ListFolder(const std::string& folder) {
  std::map<std::string, TEntryState> entries;
  std::error_code error;
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
    entries[it->path().filename().string()] = StateOf(*it);
  return entries;
}

TStoredSettings ReadStoredSettings(const std::string& file) {
  TStoredSettings stored;
  bool read = false;
  const std::string text = ReadAll(file, &read);
  if (!read) return stored;
  stored.Read = true;
  static const char* const kKeys[] = {"Format", "VCodec", "VBitrate", "Size", "Fps", "Aspect", "ABitrate",
                                      "SampleRate", "Channels"};
  // A key missing reads as the program reads it: 0 for the format, its default (-1) for the others.
  stored.Selection.fill(-1);
  stored.Selection[0] = 0;
  std::string section;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a newline ends at the text's end; at then passes the size and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      // For "[Files]" the bracket is at 6, so 5 characters from 1 on give "Files".
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const size_t equal = line.find('=');
    if (equal == std::string::npos) continue;
    // Spaces before the equals sign stay in the key, so "Format =3" matches none of the names.
    const std::string key = line.substr(0, equal);
    std::string value = line.substr(equal + 1);
    // A value with spaces at an end is kept in double quotes.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (section == "Files" && key == "OutDir") stored.OutDir = value;
    if (section == "Files" && key == "InitDir") stored.InDir = value;
    if (section != "Formats") continue;
    // A key's place in kKeys is its place in Selection: "VCodec=2" sets Selection[1]. A value that
    // is no number reads as 0, not -1.
    for (size_t i = 0; i < std::size(kKeys); ++i)
      if (key == kKeys[i]) stored.Selection[i] = std::strtoll(value.c_str(), nullptr, 10);
  }
  return stored;
}

// Keeps the order of kKeys, so that the result compares directly with a stored Selection.
std::array<long long, 9> SelectionIndexes(const TFormatSelection& s) {
  return {s.Format, s.VCodec, s.VBitrate, s.Size, s.Fps, s.Aspect, s.ABitrate, s.SampleRate, s.Channels};
}

std::string SelectionText(const std::array<long long, 9>& indexes) {
  std::string text;
  for (long long index : indexes) text += (text.empty() ? "" : ",") + std::to_string(index);
  return text;
}
