#pragma once
// The kinds of file the engine writes, one entry each, and the codecs behind the identifiers of
// its interface. Every part of the engine that depends on the kind of output reads it here: the
// codec manager's check, the job's set-up, the sound encoder's and the sound filter's quirks.

#include <span>

#include "rtl/Types.h"

enum : Integer {
  kVideoWindowsMedia7 = 18,
  kVideoWindowsMedia8 = 19,
  kVideoWindowsMedia9 = 74,
  kAudioWindowsMedia2 = 1,
  kAudioMp3 = 86017,
};

// A codec of the interface and the FFmpeg encoder that writes it.
struct TCodecEntry {
  Integer Id;
  const char* Encoder;  // FFmpeg's encoder name
  const char* Name;     // what the log calls it
  // Logged when a job takes the codec: what it writes instead, where that differs from its name.
  const char* Stand = nullptr;
  // Sound: the lowest bit rate the encoder takes (a lower one is raised to it); 0 for any.
  Integer LeastBitRate = 0;
  // Sound: the encoder's output goes well past the peaks it is given, so the limiter keeps the
  // sound lower (SoundLimiter::kWmaCeiling).
  bool PeaksOvershoot = false;
};

// One kind of output file: its name in a profile, whether it holds pictures, and the muxer that
// writes it, which may depend on its sound codec.
struct TOutputFamily {
  const char* Name;  // the profile's container name, in any case
  bool Picture;
  const char* Muxer;
  // The sound codec that takes another muxer (0: none), and that muxer.
  Integer OtherMuxerSound = 0;
  const char* OtherMuxer = nullptr;
  // The one sound codec the family holds (0: any), and what the log says of another.
  Integer OnlySound = 0;
  const char* OnlySoundRule = nullptr;

  const char* MuxerFor(Integer soundCodec) const {
    return OtherMuxerSound != 0 && soundCodec == OtherMuxerSound ? OtherMuxer : Muxer;
  }
};

// Null for an identifier the engine does not know. Windows Media 9 has no free encoder: its
// entry names the Windows Media 8 encoder.
const TCodecEntry* FindVideoCodec(Integer id);
const TCodecEntry* FindAudioCodec(Integer id);
// The sound codec entry that FFmpeg's encoder `encoder` writes; null for none.
const TCodecEntry* FindAudioCodecOfEncoder(const char* encoder);

// Every entry, for the codec manager's check.
std::span<const TCodecEntry> PictureCodecs();
std::span<const TCodecEntry> SoundCodecs();
std::span<const TOutputFamily> OutputFamilies();

// The family named `name` in any case ("asf", "wma", "mp3"); null for any other name.
const TOutputFamily* FindOutputFamily(const String& name);
