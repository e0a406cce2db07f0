#include "MonkeyFiles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/Convert.h"
#include "engine/CodecTable.h"
#include "engine/MediaInfo.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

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
  if (!entry.is_directory(error)) state.Size = static_cast<long long>(entry.file_size(error));
  state.Changed = static_cast<long long>(entry.last_write_time(error).time_since_epoch().count());
  return state;
}

// FFmpeg's number of the codec an encoder of the engine's table writes; 0 when unknown.
int WrittenCodec(const TCodecEntry* entry) {
  if (!entry) return 0;
  const AVCodec* codec = avcodec_find_encoder_by_name(entry->Encoder);
  return codec ? static_cast<int>(codec->id) : 0;
}

// The container the engine writes for the profile (an audio-only "wma" with MP3 sound is MP3).
std::string WrittenContainer(const FormatDetail& detail) {
  TContainer container;
  if (!FindContainer(detail.OutFormat, container)) return "unknown";
  return std::string(MuxerFor(container, detail.ACodecID)) == "mp3" ? "mp3" : "asf";
}

std::string Seconds(long long ticks) { return std::to_string(static_cast<double>(ticks) / 1e7) + " s"; }

}  // namespace

TFileFingerprint FingerprintOf(const std::string& path) {
  bool read = false;
  const std::string bytes = ReadAll(path, &read);
  if (!read) return {};
  return {static_cast<long long>(bytes.size()), std::hash<std::string_view>{}(bytes)};
}

std::map<std::string, TEntryState> ListTree(const std::string& root, const std::vector<std::string>& skipped) {
  std::map<std::string, TEntryState> entries;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    if (std::find(skipped.begin(), skipped.end(), path) != skipped.end()) {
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
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    const size_t equal = line.find('=');
    if (equal == std::string::npos) continue;
    const std::string key = line.substr(0, equal);
    std::string value = line.substr(equal + 1);
    // A value with spaces at an end is kept in double quotes.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (section == "Files" && key == "OutDir") stored.OutDir = value;
    if (section == "Files" && key == "InitDir") stored.InDir = value;
    if (section != "Formats") continue;
    for (size_t i = 0; i < std::size(kKeys); ++i)
      if (key == kKeys[i]) stored.Selection[i] = std::strtoll(value.c_str(), nullptr, 10);
  }
  return stored;
}

std::array<long long, 9> SelectionIndexes(const TFormatSelection& s) {
  return {s.Format, s.VCodec, s.VBitrate, s.Size, s.Fps, s.Aspect, s.ABitrate, s.SampleRate, s.Channels};
}

std::string SelectionText(const std::array<long long, 9>& indexes) {
  std::string text;
  for (long long index : indexes) text += (text.empty() ? "" : ",") + std::to_string(index);
  return text;
}

TProbedOutput ProbeOutput(const std::string& path) {
  TProbedOutput probed;
  bool read = false;
  const std::string bytes = ReadAll(path, &read);
  static const unsigned char kAsf[] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11};
  const auto* head = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() >= sizeof kAsf && std::memcmp(head, kAsf, sizeof kAsf) == 0) probed.Container = "asf";
  else if (bytes.size() >= 3 && (bytes.compare(0, 3, "ID3") == 0 || (head[0] == 0xFF && (head[1] & 0xE0) == 0xE0)))
    probed.Container = "mp3";
  else probed.Container = "unknown";
  TMediaInfo probe;
  try {
    probe.Open(path);
    probed.Duration = probe.Duration();
    for (Integer i = 0, count = probe.StreamCount(); i < count; ++i) {
      TStreamRecord record;
      probe.StreamInfo(i, record);
      TStreamDescription stream;
      std::memcpy(&stream, record.Data, sizeof stream);
      if (probe.StreamType(i) == stVideo) {
        probed.Video = true;
        probed.VideoCodec = stream.CodecId;
        probed.Width = stream.Width;
        probed.Height = stream.Height;
      } else if (probe.StreamType(i) == stAudio) {
        probed.Audio = true;
        probed.AudioCodec = stream.CodecId;
      }
    }
    probe.Close();
  } catch (const Exception& e) {
    probed.Error = e.Message();
  }
  return probed;
}

void OutputPictureSize(const FormatDetail& detail, int cropWidth, int cropHeight, int* width, int* height) {
  if (detail.Width > 0 && detail.Height > 0) {
    *width = detail.Width;
    *height = detail.Height;
    return;
  }
  *width = std::max(2, cropWidth & ~1);
  *height = std::max(2, cropHeight & ~1);
}

std::string OutputFault(const TProbedOutput& probed, const FormatDetail& detail, const TOutputWanted& wanted) {
  if (!probed.Error.empty()) return "the engine's probe cannot open it (" + probed.Error + ")";
  std::string fault;
  const auto add = [&](const std::string& what) { fault += (fault.empty() ? "" : "; ") + what; };
  if (const std::string container = WrittenContainer(detail); probed.Container != container)
    add("its container is " + probed.Container + ", not " + container);
  // Within a frame of the output (a picture's, or 0.05 s), and with sound the encoder's lead-in and
  // the last block filled up: a block each (2048 samples for Windows Media Audio, 1152 for MP3),
  // which a container without edit lists keeps in its length.
  long long frame = std::max<long long>(FrameDurationOf(detail), 500000);
  if (wanted.Sound && detail.SampleRate > 0)
    frame += 2 * (detail.ACodecID == kAudioMp3 ? 1152 : 2048) * 10000000LL / detail.SampleRate + 20000;
  if (std::llabs(probed.Duration - wanted.Length) > frame)
    add("it lasts " + Seconds(probed.Duration) + ", not the trimmed " + Seconds(wanted.Length) + " (within " +
        Seconds(frame) + ")");
  if (wanted.Picture) {
    if (!probed.Video) add("it has no picture");
    else {
      if (probed.Width != wanted.Width || probed.Height != wanted.Height)
        add("its picture is " + std::to_string(probed.Width) + "x" + std::to_string(probed.Height) + ", not " +
            std::to_string(wanted.Width) + "x" + std::to_string(wanted.Height));
      if (const int codec = WrittenCodec(FindVideoCodec(detail.VCodecID)); codec && probed.VideoCodec != codec)
        add("its picture's codec is " + std::string(avcodec_get_name(static_cast<AVCodecID>(probed.VideoCodec))) +
            ", not " + avcodec_get_name(static_cast<AVCodecID>(codec)));
    }
  } else if (probed.Video && detail.VCodecID <= 0) {
    add("it has a picture, which the profile does not write");
  }
  if (wanted.Sound) {
    if (!probed.Audio) add("it has no sound");
    else if (const int codec = WrittenCodec(FindAudioCodec(detail.ACodecID)); codec && probed.AudioCodec != codec)
      add("its sound's codec is " + std::string(avcodec_get_name(static_cast<AVCodecID>(probed.AudioCodec))) +
          ", not " + avcodec_get_name(static_cast<AVCodecID>(codec)));
  }
  return fault;
}
