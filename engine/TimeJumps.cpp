#include "engine/TimeJumps.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

#include "engine/EngineLog.h"
#include "engine/FileMemo.h"
#include "engine/LastPacket.h"
#include "engine/MediaSource.h"

namespace {

// How many places spread over the file are looked at, the last in its final stretch of this
// many bytes: enough that a part joined on lands between two of them only when it is short.
constexpr int kLooks = 32;
constexpr Int64 kFinalStretch = 256 * 1024;
// How many packets each look reads at most before a stamp of the stream it follows.
constexpr int kLookPackets = 512;
// The ffmpeg program's rule: a stamp that goes back more than a tenth of a second, or leaps more
// than 10 s either way from where its stream's packet before ended, starts the time line again.
constexpr Int64 kBackJump = 1000000;     // 0.1 s, 100 ns
constexpr Int64 kLeap = 10 * 10000000LL;  // 10 s
constexpr Int64 kFarTime = Int64(1) << 60;

// The stream of `known` that `stream`, read by a demuxer of its own, is: a program stream's
// demuxer numbers streams as it meets them, so they are matched by their own identifier.
const AVStream* ModelOf(AVFormatContext* known, const AVStream* stream) {
  for (unsigned i = 0; i < known->nb_streams; ++i) {
    const AVStream* model = known->streams[i];
    if (model->id == stream->id && model->codecpar->codec_type == stream->codecpar->codec_type) return model;
  }
  return nullptr;
}

// The stream whose stamps the looks follow: the picture's, else the sound's.
const AVStream* Followed(AVFormatContext* known) {
  const AVStream* sound = nullptr;
  for (unsigned i = 0; i < known->nb_streams; ++i) {
    const AVStream* stream = known->streams[i];
    if (StreamKind(stream) == 1) return stream;
    if (StreamKind(stream) == 2 && sound == nullptr) sound = stream;
  }
  return sound;
}

// The first decoding stamp of `followed` read from `byte` on, 100 ns.
std::optional<Int64> StampFrom(AVFormatContext* format, const AVStream* followed, Int64 byte, AVPacket* packet) {
  if (av_seek_frame(format, -1, byte, AVSEEK_FLAG_BYTE) < 0) return std::nullopt;
  for (int i = 0; i < kLookPackets && av_read_frame(format, packet) >= 0; ++i) {
    const AVStream* stream = format->streams[packet->stream_index];
    const Int64 dts = packet->dts;
    av_packet_unref(packet);
    if (dts == AV_NOPTS_VALUE || stream->id != followed->id ||
        stream->codecpar->codec_type != followed->codecpar->codec_type)
      continue;
    return av_rescale_q(dts, stream->time_base, kTime100ns);
  }
  return std::nullopt;
}

// Whether the stamps of `followed` run on through the file as far as the looks tell: never
// back, and never a leap far beyond the stretch of time the bytes between two looks hold.
bool StampsRunOn(AVFormatContext* format, const AVStream* followed, Int64 size, Int64 length) {
  AvPacketPtr packet = NewPacket();
  std::optional<Int64> before;
  const Int64 usualStep = length / kLooks;
  for (int look = 0; look <= kLooks; ++look) {
    const Int64 byte = look < kLooks ? size / kLooks * look : std::max<Int64>(0, size - kFinalStretch);
    const std::optional<Int64> stamp = StampFrom(format, followed, byte, packet.get());
    if (!stamp) continue;
    if (before && (*stamp + kBackJump < *before || *stamp - *before > kLeap + 4 * usualStep)) return false;
    before = stamp;
  }
  return true;
}

}  // namespace

std::shared_ptr<const TimeJumps> TimeJumps::Find(const String& path, AVFormatContext* known) {
  return Remembered<std::shared_ptr<const TimeJumps>>(path, [&] { return Look(path, known); });
}

std::shared_ptr<const TimeJumps> TimeJumps::Look(const String& path, AVFormatContext* known) {
  // Ogg's chained streams keep their own reading state, which a seek by bytes upsets.
  const AVInputFormat* kind = known->iformat;
  if (!(kind->flags & AVFMT_TS_DISCONT) || (kind->flags & AVFMT_NO_BYTE_SEEK) || strcmp(kind->name, "ogg") == 0)
    return nullptr;
  const AVStream* followed = Followed(known);
  if (followed == nullptr) return nullptr;
  const FFmpegMessagesAsDetails quiet;
  int error = 0;
  AvInputPtr input = OpenDemuxer(path, error);
  if (!input) return nullptr;
  AVFormatContext* format = input.get();
  const Int64 size = avio_size(format->pb);
  const Int64 length = known->duration > 0 ? av_rescale_q(known->duration, AV_TIME_BASE_Q, kTime100ns) : 0;
  const bool runOn = size <= 0 || StampsRunOn(format, followed, size, length);
  // A look that failed is no finding: it is not remembered, and the file is not read as one
  // whose stamps run on.
  CheckReadError(format, path);
  if (runOn) return nullptr;

  // Read whole, as the ffmpeg program follows the stamps: each stream's packet is expected where
  // the packet before ended.
  if (av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) < 0) return nullptr;
  auto jumps = std::make_shared<TimeJumps>();
  jumps->FSize = size;
  jumps->FStretches.push_back(TStretch{0, 0, 0});
  bool started = false;
  bool settled = true;  // the followed stream came since the last jump
  Int64 offset = 0;
  struct TFollowed {
    Int64 Last;  // its last decoding stamp, followed
    Int64 Next;  // where its last packet ended
  };
  std::map<int, TFollowed> streams;
  AvPacketPtr packet = NewPacket();
  for (; av_read_frame(format, packet.get()) >= 0; av_packet_unref(packet.get())) {
    const AVStream* stream = format->streams[packet->stream_index];
    const AVStream* model = ModelOf(known, stream);
    if (StreamKind(stream) == 0 || model == nullptr || packet->dts == AV_NOPTS_VALUE) continue;
    const Int64 stated = packet->duration > 0 ? packet->duration
                                              : av_rescale_q(UsualPacketLength(known, model), model->time_base,
                                                             stream->time_base);
    const Int64 packetLength = av_rescale_q(stated, stream->time_base, kTime100ns);
    const Int64 dts = av_rescale_q(packet->dts, stream->time_base, kTime100ns);
    if (dts < -kFarTime || dts > kFarTime || packetLength < 0 || packetLength > kFarTime) continue;
    Int64 time = dts + offset;
    if (!started) {
      jumps->FStretches.front().Start = time;
      started = true;
    }
    const auto seen = streams.find(stream->index);
    if (seen != streams.end()) {
      const Int64 delta = time - seen->second.Next;
      const bool jumped = delta < -kLeap || delta > kLeap || time + kBackJump < seen->second.Last;
      // Where the sound's stamps showed the jump, the pictures' first packet after it sets the
      // offset again: a part's sound often ends a frame after its pictures, and laid after that
      // the pictures would leave a frame out at the join. One offset moves both, so they stay in
      // step.
      const bool settles = !jumped && !settled && model == followed;
      if (jumped) {
        offset -= delta;
        time -= delta;
        jumps->FStretches.push_back(TStretch{std::max<Int64>(packet->pos, jumps->FStretches.back().Byte), offset, time});
        settled = model == followed;
      } else if (settles) {
        offset -= delta;
        time -= delta;
        jumps->FStretches.back().Offset = offset;
        jumps->FStretches.back().Start -= delta;
        // The packets of the other streams since the jump move with it.
        for (auto& [index, other] : streams) {
          other.Last -= delta;
          other.Next -= delta;
        }
        settled = true;
      }
    }
    streams[stream->index] = TFollowed{time, time + packetLength};
    const Int64 pts = packet->pts != AV_NOPTS_VALUE ? av_rescale_q(packet->pts, stream->time_base, kTime100ns) + offset
                                                    : time;
    jumps->FEnd = std::max(jumps->FEnd, pts + packetLength);
  }
  CheckReadError(format, path);
  if (jumps->FStretches.size() < 2) return nullptr;
  EngineLog(TLogKind::Info, "the time stamps of %s start again %zu time(s); followed, it lasts to %.3f s", path.c_str(),
            jumps->FStretches.size() - 1, double(jumps->FEnd) / kTime100ns.den);
  return jumps;
}

Int64 TimeJumps::OffsetAt(Int64 byte) const {
  auto after = std::upper_bound(FStretches.begin(), FStretches.end(), byte,
                                [](Int64 b, const TStretch& stretch) { return b < stretch.Byte; });
  return after == FStretches.begin() ? 0 : std::prev(after)->Offset;
}

Int64 TimeJumps::ByteNear(Int64 time) const {
  auto after = std::upper_bound(FStretches.begin(), FStretches.end(), time,
                                [](Int64 t, const TStretch& stretch) { return t < stretch.Start; });
  if (after == FStretches.begin()) return 0;
  const TStretch& stretch = *std::prev(after);
  const Int64 endByte = after == FStretches.end() ? FSize : after->Byte;
  const Int64 endTime = after == FStretches.end() ? FEnd : after->Start;
  if (endTime <= stretch.Start) return stretch.Byte;
  const double share = std::clamp(double(time - stretch.Start) / double(endTime - stretch.Start), 0.0, 1.0);
  return stretch.Byte + Int64(share * double(endByte - stretch.Byte));
}
