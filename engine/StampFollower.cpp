#include "engine/StampFollower.h"

#include <algorithm>

#include "engine/Demuxer.h"
#include "engine/LastPacket.h"

namespace {

// A packet of a stream missing since the time line last started again (or from the start) that
// lies this far before where the last packet of any stream ended starts a part of its own (a piece
// with sound only, then one with pictures): muxers interleave the streams of one part closer.
constexpr Int64 kLateStream = 10000000;  // 1 s
// The pictures go on from where they ended when their first packet after a jump the sound showed
// lies within this of it (a part's sound often ends a frame or two after its pictures); further
// off, the part had none for a while. Packets are held at most this long for it.
constexpr Int64 kSettle = 10000000;  // 1 s
constexpr size_t kMostHeld = 1024;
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

// The stream whose stamps tell where the time line goes on: the picture's, else the sound's.
const AVStream* Followed(AVFormatContext* known) {
  const AVStream* sound = nullptr;
  for (unsigned i = 0; i < known->nb_streams; ++i) {
    const AVStream* stream = known->streams[i];
    if (StreamKind(stream) == 1) return stream;
    if (StreamKind(stream) == 2 && sound == nullptr) sound = stream;
  }
  return sound;
}

// Moves the packet's stamps by `by` (100 ns); `by`.
Int64 Move(AVPacket* packet, AVRational base, Int64 by) {
  if (by == 0) return by;
  const Int64 moved = av_rescale_q(by, kTime100ns, base);
  if (packet->pts != AV_NOPTS_VALUE) packet->pts += moved;
  if (packet->dts != AV_NOPTS_VALUE) packet->dts += moved;
  return by;
}

}  // namespace

StampFollower::StampFollower(AVFormatContext* format, AVFormatContext* known)
    : FFormat(format), FKnown(known), FFollowed(Followed(known)) {}

void StampFollower::Restart(Int64 offset) {
  FOffset = offset;
  FStreams.clear();
  FLastEnd.reset();
  FLastByte = 0;
  FSettled = true;
  FHeld.clear();
}

int StampFollower::Read(AVPacket* packet) {
  if (!FHeld.empty() && FSettled) return HandHeld(packet);
  for (;;) {
    const int error = av_read_frame(FFormat, packet);
    if (error < 0) {
      if (FHeld.empty()) return error;
      // The file ended before the pictures came again.
      FSettled = true;
      return HandHeld(packet);
    }
    const Int64 offset = Follow(packet);
    if (FHeld.empty() && FSettled) return 0;
    THeld held{NewPacket(), offset};
    av_packet_move_ref(held.Packet.get(), packet);
    FHeld.push_back(std::move(held));
    if (FHeld.size() >= kMostHeld) FSettled = true;
    if (FSettled) return HandHeld(packet);
  }
}

int StampFollower::HandHeld(AVPacket* packet) {
  av_packet_move_ref(packet, FHeld.front().Packet.get());
  FHeld.pop_front();
  return 0;
}

Int64 StampFollower::Follow(AVPacket* packet) {
  // A parser's packet cut from the middle of the demuxer's tells no byte: the one before it does.
  if (packet->pos >= 0) FLastByte = packet->pos;
  const AVStream* stream = FFormat->streams[packet->stream_index];
  const AVStream* model = FFormat == FKnown ? stream : ModelOf(FKnown, stream);
  if (StreamKind(stream) == 0 || model == nullptr || packet->dts == AV_NOPTS_VALUE)
    return Move(packet, stream->time_base, FOffset);
  const Int64 stated = packet->duration > 0
                           ? packet->duration
                           : av_rescale_q(UsualPacketLength(FKnown, model), model->time_base, stream->time_base);
  const Int64 length = av_rescale_q(stated, stream->time_base, kTime100ns);
  const Int64 dts = av_rescale_q(packet->dts, stream->time_base, kTime100ns);
  if (dts < -kFarTime || dts > kFarTime || length < 0 || length > kFarTime) return Move(packet, stream->time_base, FOffset);

  const auto seen = FStreams.find(stream->index);
  if (seen != FStreams.end() && seen->second.Offset != FOffset && !FJumps.empty()) {
    // The time line started again since this stream's packet before: a packet that goes on from
    // that one with its offset, about where the time line started again, is a late one of the
    // part before the join.
    const Int64 late = dts + seen->second.Offset;
    if (late + kBackJump >= seen->second.Last && late - seen->second.Next <= kSettle &&
        late + kSettle >= FJumps.back().Start) {
      seen->second.Last = late;
      seen->second.Next = late + length;
      FEnd = std::max(FEnd, late + length);
      return Move(packet, stream->time_base, seen->second.Offset);
    }
  }
  Int64 time = dts + FOffset;
  if (!FStarted) {
    FStart = time;
    FStarted = true;
  }
  const bool followed = model == FFollowed;
  bool jumped = false;
  Int64 delta = 0;
  if (seen != FStreams.end() && seen->second.Offset == FOffset) {
    delta = time - seen->second.Next;
    jumped = delta < -kLeap || delta > kLeap || time + kBackJump < seen->second.Last;
  } else if (FLastEnd) {
    // The stream was missing since the time line started again (or from the start): its packet
    // goes on from where the others have come to, not from its own last.
    delta = time - *FLastEnd;
    jumped = delta < -kLateStream || delta > kLeap;
  }
  if (jumped) {
    FOffset -= delta;
    time -= delta;
    const Int64 byte = std::max<Int64>(FLastByte, FJumps.empty() ? 0 : FJumps.back().Byte);
    FJumps.push_back(TJump{byte, FOffset, time});
    FSettled = followed;
    FJumpTime = time;
  } else if (!FSettled && followed) {
    // The pictures go on from where their own last ended: one offset moves every stream read
    // since the jump, so they stay in step.
    const Int64 gap = seen != FStreams.end() ? time - seen->second.Next : kSettle + 1;
    if (gap >= -kSettle && gap <= kSettle) {
      for (auto& [index, other] : FStreams) {
        if (other.Offset != FOffset) continue;
        other.Last -= gap;
        other.Next -= gap;
        other.Offset -= gap;
      }
      for (const THeld& held : FHeld)
        if (held.Offset == FOffset)
          Move(held.Packet.get(), FFormat->streams[held.Packet->stream_index]->time_base, -gap);
      FOffset -= gap;
      time -= gap;
      FJumps.back().Offset = FOffset;
      FJumps.back().Start -= gap;
    }
    FSettled = true;
  } else if (!FSettled && time - FJumpTime > kSettle) {
    FSettled = true;
  }
  FStreams[stream->index] = TStream{time, time + length, FOffset};
  FLastEnd = time + length;
  const Int64 pts = packet->pts != AV_NOPTS_VALUE ? av_rescale_q(packet->pts, stream->time_base, kTime100ns) + FOffset
                                                  : time;
  FEnd = std::max(FEnd, pts + length);
  return Move(packet, stream->time_base, FOffset);
}
