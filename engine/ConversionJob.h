#pragma once
// One conversion: a pipeline of plain stages on engine threads, joined by bounded queues so
// that decoding, filtering and encoding overlap:
//
//   decode stage --pictures--> picture stage --frames--> picture encoder --+
//                \--sound----> sound filter + sound encoder ---------------+--> output file
//
// A long picture stream is cut into parts (VideoSegment) that decode from the key frame before
// their first frame and encode side by side, each on threads of its own, into spools; the sound
// is one stream, spooled too. At the end the spools are written into the output in order: the
// time stamps continue across the parts, as one encoder would have written them.
//
// A supervisor thread waits for the stages, then finishes the output file and names it, or
// removes it when the job was cancelled or failed. When another file took the output name while
// the job ran, the finished file waits for the caller to say whether it replaces that one.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/CodecTable.h"
#include "engine/DamageMeter.h"
#include "engine/DecodeStage.h"
#include "engine/EncodeStage.h"
#include "engine/EngineResult.h"
#include "engine/PictureFilter.h"
#include "engine/SegmentPlan.h"
#include "engine/StageGate.h"
#include "engine/VideoFilterStage.h"
#include "engine/VideoSegment.h"

class FrameSnapshot;
class MediaSource;
class OutputFile;
class PacketSpool;
class SpoolWriter;

// The most parts a picture stream is cut into: 0 for one per processor core the process may use
// (the default), 1 for a single stream.
void SetConversionParts(int parts);

// A job as the caller described it.
struct TJobSettings {
  String OutputPath;
  const TOutputFamily* Family = FindOutputFamily("asf");
  Integer Volume = 100;  // per cent
  Integer Brightness = 0;
  Integer Contrast = 0;
  TRect Crop{};    // source pixels; empty: the whole picture
  TSize Aspect{};  // the picture's shape in the frame; 0 x 0 fills the frame
  Int64 Start = 0;   // 100 ns on the source time line
  Int64 Length = 0;  // 100 ns; 0 or less: to the end
  bool HasVideo = false;
  Integer VideoCodec = 0;
  TSize FrameSize{};        // 0 x 0: the source (cropped) size
  Int64 FrameDuration = 0;  // 100 ns; 0: the source rate
  Integer VideoBitRate = 0;
  bool HasAudio = false;
  Integer AudioCodec = 0;
  Integer Channels = 0;
  Integer SampleRate = 0;
  Integer AudioBitRate = 0;
};

class ConversionJob {
 public:
  // Sets the whole job up (decoders, encoders, the output file and its header) so that set-up
  // failures come back at once: raises EEngineError with their code.
  ConversionJob(std::unique_ptr<MediaSource> source, const TJobSettings& settings, FrameSnapshot& snapshot);
  ~ConversionJob();  // cancels a running job

  // Starts the engine threads and returns.
  void Start();
  void Pause();
  void Continue();
  // Stops the job and waits for its threads. Once it returns, the output name is never written.
  // A finished file waiting for its name is kept as KeepOutput keeps it: it is complete.
  void Cancel();
  // Once the job has finished with erOutputTaken: puts the file under the output name in place
  // of the one that took it, or beside it (OutputFile::Keep; its path). The result becomes the
  // job's own (0, erSourceEnded or erSourceDamaged); a failure to name the file raises EEngineError, becomes the
  // result and drops the file. Nothing happens (an empty path) when no file waits.
  void ReplaceOutput();
  String KeepOutput();

  bool Finished() const { return FFinished.load(); }
  // 0, or the code of the failure that ended the job; for an output that was written but holds
  // less than was asked, erSourceEnded (the source ended early) or erSourceDamaged (only what
  // could be decoded).
  TEngineResult Result() const { return FResult.load(); }
  // Whether the job's output stands under a name of its own (its name, or beside the file that
  // took it): the one answer to whether anything of the job was kept, whatever its result.
  bool Kept() const;
  // How much of the range the decoders lost, 100 ns; set when the job has finished.
  Int64 Damaged() const { return FDamaged.load(); }
  // How far the conversion has got, 100 ns on the source time line.
  Int64 Position() const;

 private:
  template <class Body>
  void RunStage(const char* name, Body&& body);
  void Fail(TEngineResult code, const char* stage, const String& message);
  void StopStages();
  void Supervise();
  // Names the file that found its name taken; its path, or empty when none waits.
  String NameWaitingOutput(bool replace);
  // True, and logged, when the stages stopped well before the end of the range as asked (of the
  // source, when no length was given): the source is damaged or cut short, and its output holds
  // less than was asked.
  bool EndedEarly() const;
  // A written output whose source had stretches the decoders lost: their length is kept for the
  // caller.
  void NoteDamage();
  // The code of a job whose output was kept: erSourceEnded, erSourceDamaged or erSuccess.
  TEngineResult KeptResult() const;
  void RunVideoEncoder();
  void RunAudio();
  // Sets up the parts of the picture stream when the job is long enough and the source has
  // key frames that can be found again; false for a single stream.
  bool SetUpSegments(const PictureLayouts& layouts, const TVideoTarget& target);
  std::unique_ptr<VideoSegment> NewSegment(const TSegment& part, size_t index, std::unique_ptr<MediaSource> source);
  VideoSegment* Segment(size_t index);
  // One thread for each part planned: it runs its part, then takes over frames from others.
  void RunSegments(std::vector<std::thread>& runners);
  void RunParts(size_t index);
  void RunPart(VideoSegment& segment, size_t index);
  // Makes a running part end early and claims the rest of its frames for a new part: the new
  // part's index (its plan in `plan`, and the source opened to plan it in `source`), or kNoPart
  // when no part has enough left.
  size_t ClaimPart(TSegment& plan, std::unique_ptr<MediaSource>& source);
  void SegmentFinished(size_t index);
  // Writes each part's spool into the output once it and every part before it are done.
  void WriteFinishedParts(SpoolWriter& writer);
  // Where output frame `index` starts, on the source time line.
  Int64 FrameTime(Int64 index) const;
  // For the log: how long the job has taken so far.
  double SecondsSinceSetUp() const;

  const std::chrono::steady_clock::time_point FSetUpStart = std::chrono::steady_clock::now();
  std::unique_ptr<MediaSource> FSource;
  TJobSettings FSettings;
  FrameQueue FDecodedVideo;
  FrameQueue FFilteredVideo;
  FrameQueue FDecodedAudio;
  std::unique_ptr<DecodeStage> FDecoder;
  std::unique_ptr<OutputFile> FOutput;
  std::optional<EncodeStage> FVideoEncoder;
  std::optional<EncodeStage> FAudioEncoder;
  std::unique_ptr<PictureFilter> FPictureFilter;
  std::unique_ptr<VideoFilterStage> FVideoStage;
  AVRational FFrameRate{25, 1};
  StageGate FGate;
  FrameSnapshot& FSnapshot;
  DamageMeter FDamage;
  std::atomic<Int64> FDamaged{0};
  std::atomic<bool> FEndedEarly{false};  // the source ended well before the range's end

  static constexpr size_t kNoPart = SIZE_MAX;
  std::mutex FSegmentsLock;  // guards FSegments: parts are added while others run
  std::vector<std::unique_ptr<VideoSegment>> FSegments;  // empty: a single picture stream
  bool FSegmented = false;
  TSegmentJob FSegmentJob;        // what every part shares
  std::vector<Int64> FKeyFrames;  // frame numbers where decoding may start
  TPartRules FPartRules;
  Int64 FJobFrames = 0;  // frames the job makes, as its length tells
  std::atomic<bool> FSourceIdle{false};  // the job's own decoder has ended: FSource is only read
  std::unique_ptr<PacketSpool> FAudioSpool;               // the sound while there are parts
  int FVideoOutputStream = -1;
  int FAudioOutputStream = -1;
  std::mutex FLiveLock;
  std::vector<bool> FSegmentDone;  // guarded by FLiveLock, as FNextPart
  std::vector<size_t> FNextPart;   // the part after each in time; kNoPart after the last
  std::condition_variable FPartsDone;  // FLiveSegment moved on
  size_t FLiveSegment = 0;  // the first unfinished part in time; guarded by FLiveLock
  std::atomic<Int64> FFramesDone{0};  // by the parts

  std::thread FSupervisor;
  mutable std::mutex FCommitLock;  // naming the output and Cancel exclude each other
  bool FCancelled = false; // guarded by FCommitLock
  bool FCommitted = false; // the output has its name; guarded by FCommitLock
  bool FNameTaken = false; // the finished output waits for its name; guarded by FCommitLock
  std::atomic<bool> FFinished{false};
  std::atomic<TEngineResult> FResult{erSuccess};
  std::atomic<Int64> FVideoPosition;
  std::atomic<Int64> FAudioPosition;
  std::atomic<bool> FVideoDone{true};
  std::atomic<bool> FAudioDone{true};
  std::atomic<Int64> FEncodedUnits{0};  // pictures and sound frames given to the encoders
};
