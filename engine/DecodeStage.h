#pragma once
// The first stage of every pipeline: reads packets from the source and decodes the chosen
// picture and sound streams into frame queues. Frames leave with their pts in 100-ns units on
// the source time line (0 = the start of the file). The queues are finished at the end.

#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/AvHandles.h"
#include "engine/BoundedQueue.h"
#include "engine/StageGate.h"
#include "rtl/Types.h"

class DamageMeter;
class MediaSource;

// What a frame's buffers hold, for queues bounded in bytes.
struct FrameBytes {
  size_t operator()(const AvFramePtr& frame) const;
};

using FrameQueue = BoundedQueue<AvFramePtr, FrameBytes>;

class DecodeStage {
 public:
  // A stream index of -1 (or a null queue) leaves that kind out. `videoThreads` decode the
  // pictures; 0 lets FFmpeg choose for this machine. What the decoders lose is marked in
  // `damage`, when given. Opens the decoders: raises EEngineError erDecoderFailed when one is
  // missing or does not open.
  DecodeStage(MediaSource& source, int videoStream, FrameQueue* video, int audioStream, FrameQueue* audio,
              int videoThreads = 0, DamageMeter* damage = nullptr);
  ~DecodeStage();

  // Moves reading to a point from which every stream decodes its frame at `time` (100 ns, source
  // time line); the frames before `time` still come out, so that consumers can start exactly at
  // it. A seek may land after the time asked (MPEG program and transport streams find their
  // place by a search on time stamps) or on a picture that needs pictures before it (open groups
  // of pictures): Run then checks the first whole frame of each stream before it passes anything
  // on, and seeks again earlier until they come at or before `time`. What a decoder loses before
  // its first whole frame from a seek is not marked: the seek cut it.
  void Seek(Int64 time);
  // Reads and decodes until the end of the file, until every consumer has abandoned its queue,
  // or until the gate stops; then finishes the queues. A damaged packet is skipped (and marked).
  // A read error (a failing disk, a share gone) raises EEngineError erReadFailed: a job cut there
  // would pass for a whole one. Any other error the demuxer answers ends the reading as the
  // file's end does, logged as a warning.
  void Run(StageGate& gate);

  // The decoder of the picture stream, for its size and format; null without picture.
  const AVCodecContext* VideoDecoder() const;
  // The picture stream's frame rate as the file gives it (25 when it gives none).
  AVRational VideoFrameRate() const;

  // Reads the packets of `stream` too (-1: none), without decoding them, so that End counts
  // them: the pictures of a job end with its sound where the sound goes on alone.
  void ReadAlso(int stream);
  // Where the packets read so far end, 100 ns on the source time line, the furthest of every
  // stream decoded or read; once the queues have finished at the end of the file, where its
  // streams end.
  Int64 End() const { return FEnd.load(); }

 private:
  class StreamDecoder;

  // Resets the decoders after reading moved; `seeked`: to another point than the file's start.
  void ResetDecoders(bool seeked);
  // While a seek is checked (FSettleTime >= 0), after each packet (`atEnd`: the file ended and
  // the decoders are drained): passes the held frames on once every stream's first whole frame
  // is early enough, or seeks again earlier when one came after FSettleTime. True when it seeked.
  bool Settle(bool atEnd);
  void Drain();
  // Moves End on to where `packet` ends.
  void NoteEnd(const AVPacket* packet);

  MediaSource& FSource;
  std::vector<std::unique_ptr<StreamDecoder>> FDecoders;
  StreamDecoder* FVideo = nullptr;
  Int64 FSettleTime = -1;  // the time of the seek being checked; -1 when none is
  int FBackOffs = 0;       // seeks made earlier than it so far
  std::atomic<Int64> FEnd{0};
};
