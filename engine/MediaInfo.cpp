/*
 * Opens a media file just long enough to copy its length and a description of each stream into one
 * shared record, then answers questions from that record alone. A successful open has to come
 * before the queries, which otherwise fail with erInputNotFound. Every entry point holds the same
 * lock for its whole length, so a query made during an open waits until the probing is over.
 * Errors are raised inside EngineCall, which turns them into the result code.
 */
#include "engine/MediaInfo.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "engine/Demuxer.h"
#include "engine/EngineError.h"
#include "engine/MediaSource.h"
#include "engine/PictureTurn.h"
#include "engine/PixelAspect.h"

namespace {

// What the probe keeps of the opened file: the demuxer is closed at once, so an open probe
// holds no file descriptor.
struct TProbedFile {
  bool Open = false;
  Int64 Duration = 0;
  std::vector<TStreamDescription> Streams;
};

std::mutex gProbeLock;
TProbedFile gProbed;  // guarded by gProbeLock

// Keeps a 64-bit rate within the description's 32-bit field: 3,000,000,000 becomes 2,147,483,647,
// and a negative value becomes 0, which readers take as unknown.
Integer ClampToInteger(Int64 value) {
  return value > INT32_MAX ? INT32_MAX : (value < 0 ? 0 : Integer(value));
}

// Fields that do not apply to the stream's kind keep the zeros set here, so a subtitle stream has
// no size, rate or sound format.
TStreamDescription Describe(AVFormatContext* format, AVStream* stream) {
  TStreamDescription d{};
  const AVCodecParameters* codec = stream->codecpar;
  d.StreamType = StreamKind(stream);
  d.CodecId = Integer(codec->codec_id);
  // A stream without a length of its own stays at 0, even when the file's length is known.
  // Otherwise 90,000 ticks of 1/90,000 s become 10,000,000 units, one second.
  if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
    d.Duration = av_rescale_q(stream->duration, stream->time_base, kTime100ns);
  d.BitRate = ClampToInteger(codec->bit_rate);
  if (d.StreamType == 1) {
    int width = 0, height = 0;
    ShownSize(stream, width, height);
    d.Width = width;
    d.Height = height;
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    d.FrameRateNum = rate.num;
    d.FrameRateDen = rate.den;
    const AVRational pixel = ShownPixelAspect(format, stream);
    d.Pixels = TPixelShape{pixel.num, pixel.den};
  } else if (d.StreamType == 2) {
    // Sound shares its bytes with Pixels, so only the member that fits the stream type may be
    // written.
    d.Sound = TSoundFormat{codec->sample_rate, codec->ch_layout.nb_channels};
  }
  return d;
}

// A file is imported to be played and converted: when no decoder reads its picture nor its sound
// (the one it has, when it has only one), it is refused, naming their codecs.
void CheckSomethingDecodes(const MediaSource& source) {
  String names;
  for (int index : {source.VideoStream(), source.AudioStream()}) {
    if (index < 0) continue;
    const AVCodecID codec = source.Format()->streams[index]->codecpar->codec_id;
    // One decodable stream is enough: a file whose picture has no decoder still passes when its
    // sound has one.
    if (avcodec_find_decoder(codec)) return;
    names += (names.empty() ? "" : " and ") + String(avcodec_get_name(codec));
  }
  RaiseEngineError(erDecoderFailed, "no decoder for " + names);
}

// The pointer leads into gProbed, so it holds only while the caller keeps the lock; callers copy
// from it before returning.
const TStreamDescription* StreamAt(Integer index) {
  if (!gProbed.Open) RaiseEngineError(erInputNotFound, "no file is open");
  if (index < 0 || size_t(index) >= gProbed.Streams.size())
    RaiseEngineError(erUnsupportedFormat, "no stream " + std::to_string(index));
  return &gProbed.Streams[size_t(index)];
}

}  // namespace

extern "C" {

TEngineResult MediaInfo_OpenFile(const char* path) {
  std::lock_guard lock(gProbeLock);
  gProbed = TProbedFile{};
  return EngineCall("MediaInfo_OpenFile", [&] {
    std::unique_ptr<MediaSource> source = MediaSource::Open(path ? path : "");
    CheckSomethingDecodes(*source);
    // Filled apart and moved over at the end, so a failure part way leaves the probe closed, not
    // half described.
    TProbedFile probed;
    probed.Duration = source->Duration();
    AVFormatContext* format = source->Format();
    for (unsigned i = 0; i < format->nb_streams; ++i) probed.Streams.push_back(Describe(format, format->streams[i]));
    probed.Open = true;
    gProbed = std::move(probed);
    EngineLog(TLogKind::Info, "probed %s: %u streams, %.3f s", path, format->nb_streams,
              double(gProbed.Duration) / kTime100ns.den);
  });
}

TEngineResult MediaInfo_GetDur(Int64* duration) {
  std::lock_guard lock(gProbeLock);
  if (duration) *duration = 0;
  return EngineCall("MediaInfo_GetDur", [&] {
    if (!gProbed.Open) RaiseEngineError(erInputNotFound, "no file is open");
    if (duration) *duration = gProbed.Duration;
  });
}

TEngineResult MediaInfo_GetStreamCount(Integer* count) {
  std::lock_guard lock(gProbeLock);
  if (count) *count = 0;
  return EngineCall("MediaInfo_GetStreamCount", [&] {
    if (!gProbed.Open) RaiseEngineError(erInputNotFound, "no file is open");
    if (count) *count = Integer(gProbed.Streams.size());
  });
}

TEngineResult MediaInfo_GetType(Integer index, Integer* type) {
  std::lock_guard lock(gProbeLock);
  if (type) *type = 0;
  return EngineCall("MediaInfo_GetType", [&] {
    const TStreamDescription* stream = StreamAt(index);
    if (type) *type = stream->StreamType;
  });
}

TEngineResult MediaInfo_GetInfo(Integer index, void* description) {
  std::lock_guard lock(gProbeLock);
  // Cleared before the index is checked, as StreamAt leaves by raising. The caller's buffer must
  // hold all 44 bytes.
  if (description) memset(description, 0, sizeof(TStreamDescription));
  return EngineCall("MediaInfo_GetInfo", [&] {
    const TStreamDescription* stream = StreamAt(index);
    if (description) memcpy(description, stream, sizeof(TStreamDescription));
  });
}

TEngineResult MediaInfo_Close() {
  std::lock_guard lock(gProbeLock);
  gProbed = TProbedFile{};
  return erSuccess;
}

}
