/*
 * Holds the engine's codec tables against the FFmpeg in use, once for every entry at start-up and
 * again for a single profile on request. Both checks take encoder and muxer names from the tables
 * and ask FFmpeg for them by name, opening nothing. The profile check does not rely on the
 * start-up result: it looks everything up anew and answers with the first obstacle it meets.
 */
#include "engine/CodecMgr.h"

#include <algorithm>
#include <string_view>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "engine/CodecTable.h"
#include "engine/EngineLog.h"

extern "C" TEngineResult CodecMgrInit(const char* folder) {
  EngineLog(TLogKind::Info, "codec manager started for %s; FFmpeg %s", folder ? folder : "(none)",
            av_version_info());
  bool complete = true;
  for (std::span<const TCodecEntry> entries : {PictureCodecs(), SoundCodecs()})
    for (const TCodecEntry& entry : entries) {
      const bool found = avcodec_find_encoder_by_name(entry.Encoder) != nullptr;
      EngineLog(found ? TLogKind::Info : TLogKind::Error, "codec %d %s: encoder %s %s", entry.Id, entry.Name,
                entry.Encoder, found ? "found" : "missing");
      // A missing encoder does not end the loop, so one run logs all that are missing.
      complete = complete && found;
    }
  // Each muxer once, in the families' order.
  std::vector<std::string_view> muxers;
  // Views compare by text, not by pointer: the families name asf, asf, mp3 and mp3, which leaves
  // asf and mp3. Each view spans a whole literal, so data() is still null-terminated.
  for (const TOutputFamily& family : OutputFamilies())
    for (const char* muxer : {family.Muxer, family.OtherMuxer})
      if (muxer != nullptr && std::find(muxers.begin(), muxers.end(), muxer) == muxers.end()) muxers.push_back(muxer);
  for (std::string_view muxer : muxers) {
    const bool found = av_guess_format(muxer.data(), nullptr, nullptr) != nullptr;
    EngineLog(found ? TLogKind::Info : TLogKind::Error, "file writer %s %s", muxer.data(), found ? "found" : "missing");
    complete = complete && found;
  }
  return complete ? erSuccess : erEncoderFailed;
}

namespace {

String MissingEncoder(const TCodecEntry* entry, const char* kind, Integer id) {
  if (entry == nullptr) return "the engine knows no " + String(kind) + " codec " + std::to_string(id);
  if (avcodec_find_encoder_by_name(entry->Encoder) == nullptr)
    return String("the ") + entry->Name + " encoder (" + entry->Encoder + ") is missing";
  return "";
}

}  // namespace

extern "C" const char* CodecMgrMissing(const char* format, Integer videoCodec, Integer audioCodec) {
  thread_local String why;
  const TOutputFamily* family = FindOutputFamily(format ? format : "");
  if (family == nullptr) why = "the engine writes no " + String(format ? format : "") + " files";
  else if (family->Picture && videoCodec > 0) why = MissingEncoder(FindVideoCodec(videoCodec), "picture", videoCodec);
  else why.clear();
  if (why.empty() && audioCodec > 0) why = MissingEncoder(FindAudioCodec(audioCodec), "sound", audioCodec);
  // An empty `why` here means the family was found, so `family` is not null. For wma, sound codec
  // 86017 asks for mp3 and 1 for asf.
  if (why.empty() && av_guess_format(family->MuxerFor(audioCodec), nullptr, nullptr) == nullptr)
    why = String("the ") + family->MuxerFor(audioCodec) + " file writer is missing";
  return why.c_str();
}
