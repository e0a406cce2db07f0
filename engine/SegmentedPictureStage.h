#pragma once
// The picture stage of a long job: the picture stream is cut into parts (SegmentPlan) that decode,
// filter and encode side by side, each on threads of its own, into spools (VideoSegment). A part
// that has ended takes over the second half of what the part furthest from its end has left,
// again and again: the cores do not run at the same speed, and parts planned alike end seconds
// apart. The spools go into the output in time order, each as soon as it and every part before it
// are done; the time stamps continue across the parts, as one encoder would have written them.
//
//   part 1: decode --> filter --> encode --> spool --+
//   part 2: decode --> filter --> encode --> spool --+--> output, in time order
//   part 3 (taken over from part 2) ... --> spool ---+

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/PacketSpool.h"
#include "engine/SegmentPlan.h"
#include "engine/StageGate.h"
#include "engine/StageRun.h"
#include "engine/VideoSegment.h"

class FrameSnapshot;
class MediaSource;
class OutputFile;

// The most parts a picture stream is cut into: 0 for one per processor core the process may use
// (the default), 1 for a single stream.
void SetConversionParts(int parts);

class SegmentedPictureStage {
 public:
  // Plans the parts of the picture stream of `source` over the job's range, opens each (a reading
  // of the source, a decoder and an encoder of its own) and adds the picture stream to `output`.
  // Null, with nothing added, when the job is better made as one stream: too short for two parts,
  // too large a picture for two in memory, or no index to find the parts' key frames by. Raises
  // EEngineError with the code of a part that cannot be opened. Reads `source`: rewinds it.
  // The parts show their pictures in `snapshot` and hand their failures to `failed`.
  static std::unique_ptr<SegmentedPictureStage> Plan(MediaSource& source, const TSegmentJob& job, OutputFile& output,
                                                     FrameSnapshot& snapshot, StageFailure failed);
  ~SegmentedPictureStage();

  // Runs every part, each on threads of its own, and the parts that take over from others; returns
  // when all have ended or the gate stopped.
  void Run(StageGate& gate);
  // Releases the parts' stages waiting on their queues, so that a stopping job ends.
  void Stop();
  // The job's own reading of the source has ended: parts taken over from now on open the source
  // again from it, without reading its stream information anew.
  void SourceIdle() { FSourceIdle = true; }
  // Writes each part's spool through `writer`, in time order, as soon as it and every part before
  // it are done; returns after the last part, or when the gate stops.
  void WriteInOrder(SpoolWriter& writer, StageGate& gate);
  // Frees the parts once the stage has ended and its spools are written.
  void Release();

  // The output's picture stream.
  int Stream() const { return FStream; }
  // The parts planned at the start.
  size_t PlannedParts() const { return FPlanned; }
  // How far the parts have got together: the time of the frames done, 100 ns on the source time line.
  Int64 Position() const;
  bool Done() const { return FDone.load(); }
  // Frames encoded and kept (warm-up frames are not).
  Int64 FramesDone() const { return FFramesDone.load(); }

 private:
  static constexpr size_t kNoPart = SIZE_MAX;

  struct TPart {
    std::unique_ptr<VideoSegment> Segment;  // null while a part taken over is being opened
    bool Done = false;
    size_t Next = kNoPart;  // the part after it in time
  };

  SegmentedPictureStage(MediaSource& source, const TSegmentJob& job, FrameSnapshot& snapshot, StageFailure failed);
  std::unique_ptr<VideoSegment> NewSegment(const TSegment& part, size_t index, std::unique_ptr<MediaSource> source);
  // Runs part `index`, then takes over frames from others until none has enough left.
  void RunParts(StageGate& gate, size_t index);
  void RunPart(StageGate& gate, VideoSegment& segment, size_t index);
  // Makes a running part end early and claims the rest of its frames for a new part: the new
  // part's index (its plan in `plan`, and the source opened to plan it in `source`), or kNoPart
  // when no part has enough left.
  size_t ClaimPart(StageGate& gate, TSegment& plan, std::unique_ptr<MediaSource>& source);
  void PartFinished(size_t index);
  // The part `index`'s segment while it runs; null once done or while it is being opened.
  // Called under FLock.
  VideoSegment* Running(size_t index) const;

  const std::chrono::steady_clock::time_point FPlanStart = std::chrono::steady_clock::now();  // for the log
  MediaSource& FSource;  // the job's: read only once it is idle
  TSegmentJob FJob;
  FrameSnapshot& FSnapshot;
  StageFailure FFailed;
  std::vector<Int64> FKeyFrames;  // frame numbers where decoding may start
  TPartRules FRules;
  Int64 FJobFrames = 0;  // frames the job makes, as its length tells
  size_t FPlanned = 0;
  int FStream = -1;
  std::atomic<bool> FSourceIdle{false};

  mutable std::mutex FLock;  // guards FParts and FFirstUnfinished
  std::vector<TPart> FParts;
  size_t FFirstUnfinished = 0;  // in time order
  std::condition_variable FPartDone;
  std::atomic<bool> FDone{false};
  std::atomic<Int64> FFramesDone{0};
};
