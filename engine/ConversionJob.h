#pragma once
// One conversion: a chain of plain stages on engine threads, joined by bounded queues so that
// decoding, filtering and encoding overlap:
//
//   decode stage --pictures--> picture stage --frames--> picture encoder --+
//                \--sound----> sound stage (filter + encoder) -------------+--> output commit
//
// A long picture stream is made by the segmented picture stage instead (SegmentedPictureStage.h):
// parts of it decode and encode side by side into spools, which go into the output in order once
// the sound, spooled too, is complete. The job sets its stages up, runs them, keeps the first
// failure and stops the others; at the end the output commit finishes the file and names it, or
// the file is dropped when the job was cancelled or failed.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/CodecTable.h"
#include "engine/DamageMeter.h"
#include "engine/DecodeStage.h"
#include "engine/EncodeStage.h"
#include "engine/EngineResult.h"
#include "engine/OutputCommit.h"
#include "engine/PacketSpool.h"
#include "engine/PictureFilter.h"
#include "engine/SegmentedPictureStage.h"
#include "engine/SoundStage.h"
#include "engine/StageGate.h"
#include "engine/StageRun.h"
#include "engine/VideoFilterStage.h"

class FrameSnapshot;
class MediaSource;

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
  // Sets up the picture path: parts where the job is long enough, else one stream.
  void SetUpPictures();
  // Sets up the sound stage: into the file, or into a spool beside the parts.
  void SetUpSound();
  // Keeps the first failure, logged, and stops every stage.
  void Fail(TEngineResult code, const char* stage, const String& message);
  void StopStages();
  void Supervise();
  // Finishes the output and names it once every stage has ended.
  void Commit(std::optional<SpoolWriter>& spooled);
  // Frees what the stages held once they have ended.
  void Release();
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
  // Pictures and sound frames given to the encoders.
  Int64 EncodedUnits() const;
  // For the log: how long the job has taken so far.
  double SecondsSinceSetUp() const;

  const std::chrono::steady_clock::time_point FSetUpStart = std::chrono::steady_clock::now();
  std::unique_ptr<MediaSource> FSource;
  TJobSettings FSettings;
  FrameSnapshot& FSnapshot;
  StageGate FGate;
  DamageMeter FDamage;
  const StageFailure FFailed = [this](TEngineResult code, const char* stage, const String& message) {
    Fail(code, stage, message);
  };
  std::unique_ptr<OutputCommit> FOutput;

  // The stages; a picture stream is either one stream (decoded by the job's own decoder) or parts.
  FrameQueue FDecodedVideo;
  FrameQueue FFilteredVideo;
  FrameQueue FDecodedAudio;
  std::unique_ptr<DecodeStage> FDecoder;
  std::unique_ptr<PictureFilter> FPictureFilter;
  std::unique_ptr<VideoFilterStage> FVideoStage;
  std::optional<EncodeStage> FVideoEncoder;
  std::unique_ptr<SegmentedPictureStage> FParts;
  std::unique_ptr<PacketSpool> FAudioSpool;  // the sound while there are parts
  int FAudioOutputStream = -1;
  std::unique_ptr<SoundStage> FSound;
  AVRational FFrameRate{25, 1};

  std::thread FSupervisor;
  std::atomic<bool> FFinished{false};
  std::atomic<TEngineResult> FResult{erSuccess};
  std::atomic<Int64> FDamaged{0};
  std::atomic<bool> FEndedEarly{false};  // the source ended well before the range's end
  std::atomic<Int64> FVideoPosition;  // one stream's pictures
  std::atomic<bool> FVideoDone{true};
  std::atomic<Int64> FVideoEncoded{0};
};
