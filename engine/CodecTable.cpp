/*
 * Keeps the fixed tables of codecs and output families and the searches over them. Codecs are
 * found by identifier, sound codecs also by encoder name, and families by name. Lookups return
 * pointers or spans into the static tables, so callers neither free them nor need to copy them,
 * and an unknown key gives null.
 */
#include "engine/CodecTable.h"

#include <strings.h>

#include <cstring>

namespace {

// Identifiers 19 and 74 share the encoder wmv2, so an encoder name does not tell picture entries
// apart.
const TCodecEntry kPictureCodecs[] = {
    {kVideoWindowsMedia7, "wmv1", "Windows Media Video 7"},
    {kVideoWindowsMedia8, "wmv2", "Windows Media Video 8"},
    {kVideoWindowsMedia9, "wmv2", "Windows Media Video 9 (written as Windows Media Video 8)",
     "Windows Media Video 9 has no free encoder: writing Windows Media Video 8"},
};

const TCodecEntry kSoundCodecs[] = {
    {.Id = kAudioWindowsMedia2, .Encoder = "wmav2", .Name = "Windows Media Audio 2", .LeastBitRate = 24000,
     .PeaksOvershoot = true},
    {kAudioMp3, "libmp3lame", "MP3"},
};

// An audio-only "wma" output with MP3 sound is a plain MP3 file, so that it plays as its ".mp3"
// name says.
const TOutputFamily kFamilies[] = {
    {.Name = "asf", .Picture = true, .Muxer = "asf"},
    {.Name = "wma", .Picture = false, .Muxer = "asf", .OtherMuxerSound = kAudioMp3, .OtherMuxer = "mp3"},
    {.Name = "mp3", .Picture = false, .Muxer = "mp3", .OnlySound = kAudioMp3,
     .OnlySoundRule = "an MP3 file holds MP3 sound only"},
};

// The first match wins, so an identifier must appear once in its table.
const TCodecEntry* Find(std::span<const TCodecEntry> entries, Integer id) {
  for (const TCodecEntry& entry : entries)
    if (entry.Id == id) return &entry;
  return nullptr;
}

}  // namespace

const TCodecEntry* FindVideoCodec(Integer id) { return Find(kPictureCodecs, id); }

const TCodecEntry* FindAudioCodec(Integer id) { return Find(kSoundCodecs, id); }

// Compares case-sensitively, and `encoder` must not be null. The first match is enough while each
// sound entry has its own encoder.
const TCodecEntry* FindAudioCodecOfEncoder(const char* encoder) {
  for (const TCodecEntry& entry : kSoundCodecs)
    if (std::strcmp(entry.Encoder, encoder) == 0) return &entry;
  return nullptr;
}

std::span<const TCodecEntry> PictureCodecs() { return kPictureCodecs; }
std::span<const TCodecEntry> SoundCodecs() { return kSoundCodecs; }
std::span<const TOutputFamily> OutputFamilies() { return kFamilies; }

const TOutputFamily* FindOutputFamily(const String& name) {
  for (const TOutputFamily& family : kFamilies)
    if (strcasecmp(name.c_str(), family.Name) == 0) return &family;
  return nullptr;
}
