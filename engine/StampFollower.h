#pragma once
// The ffmpeg program's rule for time stamps that start again part way (MPEG transport and program
// streams joined by copying), followed packet by packet in the order the demuxer hands them out:
// an MPEG demuxer hands a packet out only when the next of its stream starts, so near a join
// packets of both parts come mixed, and only each packet's own stamp, set against where its
// stream's packet before ended, tells which part it belongs to. Where the rule leaves late packets
// and parts without pictures to chance, it is taken further (docs/engine.md).

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "engine/AvHandles.h"
#include "rtl/Types.h"

class StampFollower {
 public:
  // The rule: a stamp that goes back more than a tenth of a second, or leaps more than 10 s either
  // way, from where its stream's packet before ended starts the time line again (100 ns).
  static constexpr Int64 kBackJump = 1000000;
  static constexpr Int64 kLeap = 10 * 10000000LL;

  // Follows the packets read from `format`, whose streams are those of `known` (the same
  // context, or one of the same file opened beside it: streams are matched by their identifier).
  StampFollower(AVFormatContext* format, AVFormatContext* known);
  StampFollower(const StampFollower&) = delete;
  StampFollower& operator=(const StampFollower&) = delete;

  // Reads the next packet as av_read_frame does, its stamps moved onto the followed time line.
  int Read(AVPacket* packet);
  // Forgets what was read, as after a seek, and goes on with `offset` (100 ns).
  void Restart(Int64 offset);

  // Where the time line started again: from the packet at `Byte` (at the earliest) on, stamps get
  // `Offset`, and the first of them followed is `Start` (100 ns).
  struct TJump {
    Int64 Byte;
    Int64 Offset;
    Int64 Start;
  };
  const std::vector<TJump>& Jumps() const { return FJumps; }
  // The first followed stamp, and where the last packet ends followed (100 ns); 0 before any.
  Int64 Start() const { return FStart; }
  Int64 End() const { return FEnd; }

 private:
  // Moves the packet's stamps by the rule, which learns from it; the offset it was moved by.
  Int64 Follow(AVPacket* packet);
  // Hands out the first held packet.
  int HandHeld(AVPacket* packet);

  AVFormatContext* FFormat;
  AVFormatContext* FKnown;
  const AVStream* FFollowed;  // of FKnown: the pictures', else the sound's
  Int64 FOffset = 0;
  // Where each stream's last packet followed begins and ends, by its index in FFormat.
  struct TStream {
    Int64 Last;
    Int64 Next;
    Int64 Offset;  // the offset it was moved by
  };
  std::map<int, TStream> FStreams;
  std::optional<Int64> FLastEnd;  // where the last packet of any stream ends
  // After a jump the sound showed, the packets since are held until the pictures' first tells
  // where the time line goes on, and then moved with it.
  bool FSettled = true;
  Int64 FJumpTime = 0;
  struct THeld {
    AvPacketPtr Packet;
    Int64 Offset;  // the offset it was moved by
  };
  std::deque<THeld> FHeld;
  std::vector<TJump> FJumps;
  bool FStarted = false;
  Int64 FStart = 0;
  Int64 FEnd = 0;
  Int64 FLastByte = 0;  // where the last packet that tells its byte lay
};
