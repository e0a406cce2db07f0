#include "engine/DecodeStage.h"

#include <algorithm>

#include "engine/DamageMeter.h"
#include "engine/Demuxer.h"
#include "engine/EngineError.h"
#include "engine/LpcmGroups.h"
#include "engine/MediaSource.h"
#include "engine/PictureTurn.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace {

// More failed pictures in a row than a decoder has threads and reordering delay: it is stuck.
constexpr int kMaxFailuresInARow = 64;
// A frame counts as at the time asked within the rounding of time bases.
constexpr Int64 kSeekSlack = 10000;  // 1 ms
// How far before the time asked a seek that landed late is tried again: doubling each time, as
// many times as it takes to come before a group of pictures of any length cameras and
// broadcasts use.
constexpr Int64 kFirstBackOff = 10000000;  // 1 s
constexpr int kMostBackOffs = 5;
// While a seek is checked, the frames held wait for the stream that decides to give a whole
// frame: for a second when it gives no packets (its pictures end before the time asked), for as
// long as a decoder may drop pictures before it finds a point to start from (a group of
// pictures of a slow-moving recording) when it does, and for as many pictures it patches up.
constexpr Int64 kSettleSpan = 10000000;          // 1 s
constexpr Int64 kLongestSettle = 30 * 10000000;  // 30 s
constexpr size_t kMostHeldPictures = 64;

// A frame the decoder patched up (a reference picture was missing or damaged).
bool Patched(const AVFrame* frame) {
  return frame->decode_error_flags != 0 || (frame->flags & AV_FRAME_FLAG_CORRUPT);
}

}  // namespace

size_t FrameBytes::operator()(const AvFramePtr& frame) const {
  size_t bytes = 0;
  for (const AVBufferRef* buffer : frame->buf)
    if (buffer != nullptr) bytes += buffer->size;
  for (int i = 0; i < frame->nb_extended_buf; ++i) bytes += frame->extended_buf[i]->size;
  return bytes;
}

// One decoder with the queue its frames go to, and the time stamp to use when a frame has none.
class DecodeStage::StreamDecoder {
 public:
  StreamDecoder(MediaSource& source, int streamIndex, FrameQueue* queue, int threads, DamageMeter* damage)
      : FStream(source.Format()->streams[streamIndex]),
        FQueue(queue),
        FStartOffset(source.StartOffset()),
        FDamage(damage),
        FGroups(FStream->codecpar, source.Path()) {
    Open(threads);
    // The file may go on from another part of a title: its first packet need not start the stream.
    FGroups.Restart();
    FFrameRate = av_guess_frame_rate(source.Format(), FStream, nullptr);
    if (FFrameRate.num <= 0 || FFrameRate.den <= 0) FFrameRate = AVRational{25, 1};
    if (FContext->codec_type == AVMEDIA_TYPE_VIDEO) FTurn = TurnOfStream(FStream);
  }

  int StreamIndex() const { return FStream->index; }
  // How much of the stream a decoder needs before a point to decode it right, 100 ns.
  Int64 Preroll() const {
    const AVCodecParameters* parameters = FStream->codecpar;
    return parameters->seek_preroll > 0 && parameters->sample_rate > 0
               ? av_rescale(parameters->seek_preroll, kTime100ns.den, parameters->sample_rate)
               : 0;
  }
  const AVCodecContext* Context() const { return FContext.get(); }
  AVRational FrameRate() const { return FFrameRate; }
  bool Wanted() const { return !FDone && !FQueue->Abandoned(); }
  // `seeked`: reading goes on from another point of the file, and the frames are held (not
  // queued) until Release, so that the seek can be checked by where they start.
  void Reset(bool seeked) {
    // A flush does not empty every sound decoder: DVD LPCM carries the bytes of a sample group
    // that a packet splits over to the next packet, and laid before the first packet read after
    // the seek they shifted every sample after it (loud noise). A sound decoder opens afresh, as
    // cheap as a flush; a picture decoder keeps its threads.
    if (FContext->codec_type == AVMEDIA_TYPE_AUDIO && FFed)
      Open(0);
    else
      avcodec_flush_buffers(FContext.get());
    FNextTime = AV_NOPTS_VALUE;
    FLastEnd = AV_NOPTS_VALUE;
    FPendingDamage.clear();
    FSettling = seeked;
    FHeld.clear();
    FHolding = seeked;
    FFirstWhole = AV_NOPTS_VALUE;
    FFed = false;
    FGroups.Restart();
  }
  // The time of the first frame held that the decoder did not patch up; AV_NOPTS_VALUE before one.
  Int64 FirstWhole() const { return FFirstWhole; }
  // The stretch of the stream the held frames cover, 100 ns, and their number.
  Int64 HeldSpan() const { return FHeld.empty() ? 0 : FHeld.back()->pts - FHeld.front()->pts; }
  size_t HeldFrames() const { return FHeld.size(); }
  // Whether the decoder got a packet since Reset.
  bool Fed() const { return FFed; }
  // Queues the held frames, and the frames from now on.
  void Release() {
    FHolding = false;
    for (AvFramePtr& frame : FHeld)
      if (!FDone && !FQueue->Push(std::move(frame))) FDone = true;
    FHeld.clear();
  }
  void Finish() { FQueue->Finish(); }

  // Decodes one packet (null: drains the decoder at the end) and queues the frames.
  void Decode(const AVPacket* packet) {
    FFed = FFed || packet != nullptr;
    AvPacketPtr aligned = packet != nullptr ? FGroups.Align(packet) : nullptr;
    if (aligned) packet = aligned.get();
    int error = avcodec_send_packet(FContext.get(), packet);
    if (error < 0 && error != AVERROR_EOF) {
      EngineLog(TLogKind::Detail, "stream %d: damaged packet skipped: %s", FStream->index, AvErrorText(error).c_str());
      ++FErrors;
      if (packet != nullptr) {
        MarkLost(packet);
        return;
      }
    }
    if (error >= 0 && packet != nullptr) CommitDamage();
    // A picture that fails to decode does not end the stream: the decoder still holds the
    // pictures after it (frame threads, reordering), which would otherwise be lost when draining.
    for (int failures = 0;;) {
      AvFramePtr frame = NewFrame();
      error = avcodec_receive_frame(FContext.get(), frame.get());
      if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return;
      if (error < 0) {
        EngineLog(TLogKind::Detail, "stream %d: frame lost: %s", FStream->index, AvErrorText(error).c_str());
        ++FErrors;
        // A decoder that only fails would keep this loop going for ever.
        if (++failures > kMaxFailuresInARow) return;
        continue;
      }
      failures = 0;
      if (FTurn != TPictureTurn::None) Turn(frame);
      Stamp(frame.get());
      MarkDamage(frame.get());
      if (FHolding) {
        if (FFirstWhole == AV_NOPTS_VALUE && !Patched(frame.get())) FFirstWhole = frame->pts;
        FHeld.push_back(std::move(frame));
        continue;
      }
      if (!FQueue->Push(std::move(frame))) {
        FDone = true;
        return;
      }
    }
  }

 private:
  // Opens the stream's decoder, `threads` decoding its pictures. Raises EEngineError
  // erDecoderFailed when there is none or it does not open.
  void Open(int threads) {
    const AVCodec* codec = avcodec_find_decoder(FStream->codecpar->codec_id);
    if (codec == nullptr)
      RaiseEngineError(erDecoderFailed, String("no decoder for ") + avcodec_get_name(FStream->codecpar->codec_id));
    AvCodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context) throw std::bad_alloc();
    int error = avcodec_parameters_to_context(context.get(), FStream->codecpar);
    if (error < 0) RaiseEngineError(erDecoderFailed, "decoder parameters: " + AvErrorText(error));
    context->pkt_timebase = FStream->time_base;
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
      // The picture decoder is the stage that most often limits a single conversion.
      context->thread_count = threads;
      context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    }
    error = avcodec_open2(context.get(), codec, nullptr);
    if (error < 0) RaiseEngineError(erDecoderFailed, String("cannot open decoder ") + codec->name + ": " + AvErrorText(error));
    FContext = std::move(context);
  }

  void Stamp(AVFrame* frame) {
    Int64 time = frame->best_effort_timestamp;
    if (time != AV_NOPTS_VALUE) {
      time = av_rescale_q(time, FStream->time_base, kTime100ns) - FStartOffset;
    } else {
      time = FNextTime == AV_NOPTS_VALUE ? 0 : FNextTime;
    }
    Int64 length;
    if (FContext->codec_type == AVMEDIA_TYPE_AUDIO && frame->sample_rate > 0)
      length = av_rescale(frame->nb_samples, kTime100ns.den, frame->sample_rate);
    else
      length = av_rescale_q(1, av_inv_q(FFrameRate), kTime100ns);
    frame->pts = time;
    FNextTime = time + length;
  }

  // Shows a picture stored turned as its stream says it is shown.
  void Turn(AvFramePtr& frame) {
    if (AvFramePtr turned = TurnedFrame(frame.get(), FTurn, FTurnedPictures)) {
      frame = std::move(turned);
      return;
    }
    EngineLog(TLogKind::Warning, "stream %d: pictures of format %s cannot be turned upright; shown as stored",
              FStream->index, av_get_pix_fmt_name(AVPixelFormat(frame->format)));
    FTurn = TPictureTurn::None;
  }

  // Damage counts once the decoder takes a whole packet after it. What is lost after the last
  // packet it took is where a file cut short ends (a copy or a download broken off in the middle
  // of a picture): the job judges that by where the source ended, not as damage in the middle.
  // Held until then, the figure no longer depends on how far the decoder got before the job
  // looked at it.
  void HoldDamage(Int64 start, Int64 end) {
    if (FDamage != nullptr && !FSettling) FPendingDamage.emplace_back(start, end);
  }
  void CommitDamage() {
    for (const auto& [start, end] : FPendingDamage) FDamage->Add(start, end);
    FPendingDamage.clear();
  }

  // The stretch of a packet the decoder refused.
  void MarkLost(const AVPacket* packet) {
    if (packet->pts == AV_NOPTS_VALUE) return;
    const Int64 start = av_rescale_q(packet->pts, FStream->time_base, kTime100ns) - FStartOffset;
    const Int64 length = packet->duration > 0 ? av_rescale_q(packet->duration, FStream->time_base, kTime100ns)
                                              : av_rescale_q(1, av_inv_q(FFrameRate), kTime100ns);
    HoldDamage(start, start + length);
  }

  // A frame the decoder patched up is damaged, and so is the time before it that no frame
  // covers when the decoder failed meanwhile: it dropped the frames that needed a lost one.
  void MarkDamage(const AVFrame* frame) {
    const Int64 start = frame->pts, end = FNextTime;
    const bool patched = Patched(frame);
    if (patched) {
      ++FErrors;
      HoldDamage(start, end);
    }
    if (FErrors > FErrorsBefore && FLastEnd != AV_NOPTS_VALUE && start - FLastEnd > (end - start) / 2)
      HoldDamage(FLastEnd, start);
    FErrorsBefore = FErrors;
    FLastEnd = end;
    if (!patched) FSettling = false;
  }

  AVStream* FStream;
  FrameQueue* FQueue;
  Int64 FStartOffset;
  AvCodecContextPtr FContext;
  AVRational FFrameRate{25, 1};
  Int64 FNextTime = AV_NOPTS_VALUE;
  bool FDone = false;
  DamageMeter* FDamage;
  TPictureTurn FTurn = TPictureTurn::None;
  // The turned pictures' buffers, used again picture after picture: a 4K picture taken anew from
  // the system for each frame cost its pages every time.
  PicturePool FTurnedPictures;
  long FErrors = 0;        // packets refused and frames lost or patched up
  long FErrorsBefore = 0;  // as many when the frame before came
  Int64 FLastEnd = AV_NOPTS_VALUE;  // where the frame before ended
  std::vector<std::pair<Int64, Int64>> FPendingDamage;  // since the last packet taken
  // After a seek, until the first whole frame: a seek lands anywhere in the file, and the
  // demuxer hands on the rest of the packet it lands in (an MPEG program stream's sound frame
  // cut at the front, pictures that refer to ones before the key frame). The decoder refuses
  // those or patches them up, and they are the seek's doing, not damage.
  bool FSettling = false;
  bool FHolding = false;  // frames go to FHeld until Release
  std::vector<AvFramePtr> FHeld;
  Int64 FFirstWhole = AV_NOPTS_VALUE;
  bool FFed = false;  // a packet came since Reset
  LpcmGroups FGroups;  // where a DVD LPCM packet's groups begin, from reading that starts mid-stream
};

DecodeStage::DecodeStage(MediaSource& source, int videoStream, FrameQueue* video, int audioStream,
                         FrameQueue* audio, int videoThreads, DamageMeter* damage)
    : FSource(source) {
  if (videoStream >= 0 && video != nullptr) {
    FDecoders.push_back(std::make_unique<StreamDecoder>(source, videoStream, video, videoThreads, damage));
    FVideo = FDecoders.back().get();
  }
  if (audioStream >= 0 && audio != nullptr)
    FDecoders.push_back(std::make_unique<StreamDecoder>(source, audioStream, audio, 0, damage));
  // Streams nobody decodes are not even demuxed where the format allows it.
  AVFormatContext* format = source.Format();
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    bool used = false;
    for (const auto& decoder : FDecoders) used = used || decoder->StreamIndex() == int(i);
    format->streams[i]->discard = used ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  }
}

DecodeStage::~DecodeStage() = default;

void DecodeStage::ReadAlso(int stream) {
  if (stream >= 0) FSource.Format()->streams[stream]->discard = AVDISCARD_DEFAULT;
}

void DecodeStage::NoteEnd(const AVPacket* packet) {
  const Int64 stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
  if (stamp == AV_NOPTS_VALUE) return;
  const AVStream* stream = FSource.Format()->streams[packet->stream_index];
  const Int64 end = av_rescale_q(stamp + std::max<Int64>(packet->duration, 0), stream->time_base, kTime100ns) -
                    FSource.StartOffset();
  if (end > FEnd.load()) FEnd = end;
}

const AVCodecContext* DecodeStage::VideoDecoder() const { return FVideo ? FVideo->Context() : nullptr; }

AVRational DecodeStage::VideoFrameRate() const { return FVideo ? FVideo->FrameRate() : AVRational{25, 1}; }

void DecodeStage::ResetDecoders(bool seeked) {
  for (auto& decoder : FDecoders) decoder->Reset(seeked);
}

void DecodeStage::Seek(Int64 time) {
  FBackOffs = 0;
  // A sound decoder that starts afresh needs the sound before the time it gives right: Opus
  // comes out quieter for its first 80 ms (the stream states how long it needs).
  Int64 preroll = 0;
  for (const auto& decoder : FDecoders) preroll = std::max(preroll, decoder->Preroll());
  // Without a seek the frames before `time` are decoded and dropped downstream: slower, same result.
  const bool moved = time > 0 && FSource.SeekTo(std::max<Int64>(0, time - preroll));
  FSettleTime = moved ? time : -1;
  ResetDecoders(moved);
}

bool DecodeStage::Settle(bool atEnd) {
  // The pictures decide, as they are what a seek finds its key frames by; a sound that comes
  // first and starts late shows the seek landed late as well.
  const StreamDecoder* deciding = FVideo ? FVideo : FDecoders.front().get();
  Int64 first = AV_NOPTS_VALUE;
  bool waited = atEnd || deciding->HeldFrames() > kMostHeldPictures;
  const Int64 patience = deciding->Fed() ? kLongestSettle : kSettleSpan;
  for (const auto& decoder : FDecoders) {
    if (!decoder->Wanted()) continue;
    const Int64 whole = decoder->FirstWhole();
    if (whole != AV_NOPTS_VALUE && (first == AV_NOPTS_VALUE || whole > first)) first = whole;
    waited = waited || decoder->HeldSpan() > patience;
  }
  const bool late = first != AV_NOPTS_VALUE && first > FSettleTime + kSeekSlack;
  // A seek that lands after the last key frame of the file finds no whole frame before its end.
  const bool missed = atEnd && deciding->Wanted() && deciding->Fed() && deciding->FirstWhole() == AV_NOPTS_VALUE;
  if ((late || missed) && FBackOffs < kMostBackOffs) {
    const Int64 target = FSettleTime - (kFirstBackOff << FBackOffs++);
    if (late)
      EngineLog(TLogKind::Detail, "seeking to %.3f s in %s found a whole frame at %.3f s first: seeking to %.3f s",
                double(FSettleTime) / 1e7, FSource.Path().c_str(), double(first) / 1e7, double(target) / 1e7);
    else
      EngineLog(TLogKind::Detail, "seeking to %.3f s in %s found no whole frame before its end: seeking to %.3f s",
                double(FSettleTime) / 1e7, FSource.Path().c_str(), double(target) / 1e7);
    if (target > 0 && FSource.SeekTo(target)) {
      ResetDecoders(true);
    } else {
      // Nothing comes earlier than the file's start (where SeekTo failed, it went back there).
      if (target <= 0) FSource.Rewind();
      ResetDecoders(false);
      FSettleTime = -1;
    }
    return true;
  }
  if (!late && deciding->FirstWhole() == AV_NOPTS_VALUE && deciding->Wanted() && !waited) return false;
  for (auto& decoder : FDecoders) decoder->Release();
  FSettleTime = -1;
  return false;
}

void DecodeStage::Drain() {
  for (auto& decoder : FDecoders)
    if (decoder->Wanted()) decoder->Decode(nullptr);
}

void DecodeStage::Run(StageGate& gate) {
  AvPacketPtr packet = NewPacket();
  auto anyWanted = [&] {
    for (auto& decoder : FDecoders)
      if (decoder->Wanted()) return true;
    return false;
  };
  bool ended = false;
  while (anyWanted() && gate.Proceed()) {
    int error = FSource.ReadPacket(packet.get());
    if (error < 0) {
      // Only the file's end ends the reading: a read error (a failing disk, a share gone) fails
      // the job, or its cut output would replace a whole one as if the source ended there. Only
      // our reader knows of one: a demuxer answers an input error of its own at a plain end.
      CheckReadError(FSource.Format(), FSource.Path());
      if (error != AVERROR_EOF)
        EngineLog(TLogKind::Warning, "reading %s stops: %s", FSource.Path().c_str(), AvErrorText(error).c_str());
      if (FSettleTime < 0) {
        ended = true;
        break;
      }
      Drain();
      if (Settle(true)) continue;
      break;
    }
    NoteEnd(packet.get());
    for (auto& decoder : FDecoders)
      if (decoder->StreamIndex() == packet->stream_index && decoder->Wanted()) decoder->Decode(packet.get());
    av_packet_unref(packet.get());
    if (FSettleTime >= 0) Settle(false);
  }
  if (ended && !gate.Stopped()) Drain();
  for (auto& decoder : FDecoders) decoder->Finish();
}
