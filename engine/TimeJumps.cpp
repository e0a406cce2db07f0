#include "engine/TimeJumps.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/Demuxer.h"
#include "engine/EngineLog.h"
#include "engine/FileMemo.h"
#include "engine/StampFollower.h"

namespace {

// How many places spread over the file are looked at, the last in its final stretch of this
// many bytes: enough that a part joined on lands between two of them only when it is short.
// The first and the final stretch are read whole: a piece with sound only is short in bytes.
constexpr int kLooks = 32;
constexpr Int64 kFinalStretch = 256 * 1024;
// How many packets each look reads at most for a stamp.
constexpr int kLookPackets = 512;
constexpr Int64 kBackJump = StampFollower::kBackJump;
constexpr Int64 kLeap = StampFollower::kLeap;

// Whether the stamps of every picture and sound stream run on through the file as far as the
// looks tell: never back, and never a leap far beyond the stretch of time the bytes between two
// looks hold. Each stream is looked at, as a part may lack the pictures (or the sound).
bool StampsRunOn(AVFormatContext* format, Int64 size, Int64 length) {
  AvPacketPtr packet = NewPacket();
  std::map<int, Int64> before;  // the last stamp of each stream, 100 ns
  const Int64 usualStep = length / kLooks;
  for (int look = 0; look <= kLooks; ++look) {
    const Int64 byte = look < kLooks ? size / kLooks * look : std::max<Int64>(0, size - kFinalStretch);
    const bool whole = look == 0 || look == kLooks;
    if (av_seek_frame(format, -1, byte, AVSEEK_FLAG_BYTE) < 0) continue;
    for (int i = 0; (whole || i < kLookPackets) && av_read_frame(format, packet.get()) >= 0; ++i) {
      const AVStream* stream = format->streams[packet->stream_index];
      const Int64 dts = packet->dts;
      av_packet_unref(packet.get());
      if (whole && avio_tell(format->pb) > byte + kFinalStretch) break;
      if (dts == AV_NOPTS_VALUE || StreamKind(stream) == 0) continue;
      const Int64 stamp = av_rescale_q(dts, stream->time_base, kTime100ns);
      const auto last = before.find(stream->index);
      if (last != before.end() && (stamp + kBackJump < last->second || stamp - last->second > kLeap + 4 * usualStep))
        return false;
      before[stream->index] = stamp;
      if (!whole) break;
    }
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
  const FFmpegMessagesAsDetails quiet;
  int error = 0;
  AvInputPtr input = OpenDemuxer(path, error);
  if (!input) return nullptr;
  AVFormatContext* format = input.get();
  const Int64 size = avio_size(format->pb);
  const Int64 length = known->duration > 0 ? av_rescale_q(known->duration, AV_TIME_BASE_Q, kTime100ns) : 0;
  const bool runOn = size <= 0 || StampsRunOn(format, size, length);
  // A look that failed is no finding: it is not remembered, and the file is not read as one
  // whose stamps run on.
  CheckReadError(format, path);
  if (runOn) return nullptr;

  // Read whole, as the ffmpeg program follows the stamps.
  if (av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE) < 0) return nullptr;
  StampFollower follower(format, known);
  AvPacketPtr packet = NewPacket();
  while (follower.Read(packet.get()) >= 0) av_packet_unref(packet.get());
  CheckReadError(format, path);
  if (follower.Jumps().empty()) return nullptr;
  auto jumps = std::make_shared<TimeJumps>();
  jumps->FSize = size;
  jumps->FEnd = follower.End();
  jumps->FStretches.push_back(TStretch{0, 0, follower.Start()});
  for (const StampFollower::TJump& jump : follower.Jumps())
    jumps->FStretches.push_back(TStretch{jump.Byte, jump.Offset, jump.Start});
  EngineLog(TLogKind::Info, "the time stamps of %s start again %zu time(s); followed, it lasts to %.3f s", path.c_str(),
            follower.Jumps().size(), double(jumps->FEnd) / kTime100ns.den);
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
