#include "engine/ConversionJob.h"

#include <malloc.h>

#include <algorithm>
#include <vector>

#include "engine/EngineError.h"
#include "engine/FrameRate.h"
#include "engine/FrameSnapshot.h"
#include "engine/MediaSource.h"
#include "engine/OutputFile.h"
#include "engine/PacketSpool.h"
#include "engine/PictureTurn.h"
#include "engine/PixelAspect.h"

namespace {

// Queue lengths: enough for the stages to run ahead of each other by a few frames while
// keeping only a few pictures in memory. Big pictures are held by bytes: a 10-bit 4K picture
// takes 25 MB, and six of them queued (the decoder's pool then makes as many more) raised a
// job's peak to 1.25 times the ffmpeg program's; one or two keep each stage as busy, since the
// decoder's frame threads hold the pictures they are working on besides.
constexpr size_t kDecodedPictures = 6;
constexpr size_t kDecodedPictureBytes = 32 * 1024 * 1024;
constexpr size_t kFilteredPictures = 4;
constexpr size_t kFilteredPictureBytes = 16 * 1024 * 1024;
constexpr size_t kDecodedSound = 64;

// How far a job may end before the end of its range and still count as complete: the last
// packets of an intact file often end a frame or two before the length its header states.
constexpr Int64 kRangeSlack = 5 * 1000000LL;  // half a second
constexpr Int64 kRangeSlackShare = 20;        // or a twentieth of the range, when that is more

}  // namespace

double ConversionJob::SecondsSinceSetUp() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - FSetUpStart).count();
}

ConversionJob::ConversionJob(std::unique_ptr<MediaSource> source, const TJobSettings& settings,
                             FrameSnapshot& snapshot)
    : FSource(std::move(source)),
      FSettings(settings),
      FSnapshot(snapshot),
      FDecodedVideo(kDecodedPictures, kDecodedPictureBytes),
      FFilteredVideo(kFilteredPictures, kFilteredPictureBytes),
      FDecodedAudio(kDecodedSound),
      FVideoPosition(settings.Start) {
  const bool video = settings.HasVideo && settings.Family->Picture && FSource->VideoStream() >= 0;
  const bool audio = settings.HasAudio && FSource->AudioStream() >= 0;
  if (!video && !audio) {
    // The source has pictures or sound (it would not open otherwise): asked for sound only, it
    // has pictures only.
    if (settings.HasAudio && FSource->AudioStream() < 0)
      RaiseEngineError(erNoSoundForFormat, "the source has no sound, and the output takes sound only");
    RaiseEngineError(erOutputParameters, "nothing of the source fits this output format");
  }
  const TOutputFamily& family = *settings.Family;
  if (family.OnlySound != 0 && settings.AudioCodec != family.OnlySound)
    RaiseEngineError(erOutputParameters, family.OnlySoundRule);
  const char* muxer = family.MuxerFor(settings.AudioCodec);
  if (settings.HasVideo && !video)
    EngineLog(TLogKind::Info, "no picture written: %s", FSource->VideoStream() < 0 ? "the source has none" : "sound-only format");
  const Int64 length = FSource->Duration();
  if (length > 0 && settings.Start >= length)
    RaiseEngineError(erOutputParameters, "the range starts at " + std::to_string(settings.Start / 10000) +
                                             " ms, past the end of the source (" + std::to_string(length / 10000) + " ms)");
  FOutput = std::make_unique<OutputCommit>(std::make_unique<OutputFile>(settings.OutputPath, muxer), settings.OutputPath);

  if (video) SetUpPictures();
  // The job's own decoder: the picture and the sound, or the sound only while parts decode the
  // picture.
  const bool ownVideo = video && !FParts;
  FDecoder = std::make_unique<DecodeStage>(*FSource, ownVideo ? FSource->VideoStream() : -1, &FDecodedVideo,
                                           audio ? FSource->AudioStream() : -1, &FDecodedAudio, 0, &FDamage);
  FDecoder->Seek(settings.Start);
  if (ownVideo) {
    FVideoStage = std::make_unique<VideoFilterStage>(
        FDecodedVideo, FFilteredVideo, *FPictureFilter, FFrameRate, FDecoder->VideoFrameRate(), settings.Start,
        settings.Length, [this](const AVFrame* frame, Int64 index) {
          FSnapshot.Update(0, frame, FrameTimeAt(index, FSettings.Start, FFrameRate));
        });
    // The pictures end with the source's sound, converted or not, as a job in parts ends them.
    FVideoStage->HoldLastToEndOf(*FDecoder, FSource->AudioStream());
  }
  if (audio) SetUpSound();
  FOutput->File().WriteHeader();
  FVideoDone = !ownVideo;
}

void ConversionJob::SetUpPictures() {
  AVStream* stream = FSource->Format()->streams[FSource->VideoStream()];
  // The crop and the frame are of the picture as shown (a portrait phone clip upright, a DVD's
  // picture in its shape).
  int width = 0, height = 0;
  ShownSize(stream, width, height);
  const FramePixelAspect pixels(FSource->Format(), stream);
  const AVRational pixelAspect = pixels.Stream();
  const PictureLayouts layouts(TSize{width, height}, FSettings.Crop, FSettings.FrameSize, FSettings.Aspect, pixels);
  const TPictureLayout& layout = layouts.First();
  const AVRational sourceRate = av_guess_frame_rate(FSource->Format(), stream, nullptr);
  FFrameRate = FSettings.FrameDuration > 0 ? RateOfFrameDuration(FSettings.FrameDuration) : TidyFrameRate(sourceRate);
  const TCodecEntry* codec = FindVideoCodec(FSettings.VideoCodec);
  if (codec == nullptr) RaiseEngineError(erEncoderFailed, "unknown picture codec " + std::to_string(FSettings.VideoCodec));
  if (codec->Stand != nullptr) EngineLog(TLogKind::Info, "%s", codec->Stand);
  const TVideoTarget target{codec->Encoder, layout.FrameWidth, layout.FrameHeight, FFrameRate, FSettings.VideoBitRate};
  OutputFile& output = FOutput->File();

  TSegmentJob job;
  job.Path = FSource->Path();
  job.Layout = layouts;
  job.Brightness = FSettings.Brightness;
  job.Contrast = FSettings.Contrast;
  job.Rate = FFrameRate;
  job.Start = FSettings.Start;
  job.Length = FSettings.Length;
  job.Target = target;
  job.GlobalHeader = output.NeedsGlobalHeader();
  job.SpoolFolder = FolderOf(FSettings.OutputPath);
  job.Damage = &FDamage;
  FParts = SegmentedPictureStage::Plan(*FSource, job, output, FSnapshot, FFailed);
  if (!FParts) {
    FVideoEncoder.emplace(EncodeStage::IntoFile(EncodeStage::OpenVideo(target, output.NeedsGlobalHeader()), output));
    FPictureFilter = std::make_unique<PictureFilter>(layouts, FSettings.Brightness, FSettings.Contrast);
  }
  EngineLog(TLogKind::Info,
            "picture: %s %dx%d at %d/%d fps, %d bit/s, source pixels %d:%d, picture at (%d,%d)-(%d,%d), %d part(s)",
            codec->Encoder, layout.FrameWidth, layout.FrameHeight, FFrameRate.num, FFrameRate.den,
            FSettings.VideoBitRate, pixelAspect.num, pixelAspect.den, layout.Picture.Left, layout.Picture.Top,
            layout.Picture.Right, layout.Picture.Bottom, FParts ? int(FParts->PlannedParts()) : 1);
}

void ConversionJob::SetUpSound() {
  const TCodecEntry* codec = FindAudioCodec(FSettings.AudioCodec);
  if (codec == nullptr) RaiseEngineError(erEncoderFailed, "unknown sound codec " + std::to_string(FSettings.AudioCodec));
  OutputFile& output = FOutput->File();
  AvCodecContextPtr encoder = EncodeStage::OpenAudio(
      TAudioTarget{codec->Encoder, FSettings.Channels, FSettings.SampleRate, FSettings.AudioBitRate},
      output.NeedsGlobalHeader());
  std::optional<EncodeStage> stage;
  if (FParts) {
    // Spooled whole, and written among the parts' pictures as they are done.
    FAudioOutputStream = output.AddStream(encoder.get());
    FAudioSpool = std::make_unique<PacketSpool>(FolderOf(FSettings.OutputPath), encoder->time_base);
    stage.emplace(std::move(encoder), [spool = FAudioSpool.get()](AVPacket* packet) { spool->Write(packet); });
  } else {
    stage.emplace(EncodeStage::IntoFile(std::move(encoder), output));
  }
  FSound = std::make_unique<SoundStage>(FDecodedAudio, std::move(*stage), FSettings.Volume, FSettings.Start,
                                        FSettings.Length);
  EngineLog(TLogKind::Info, "sound: %s %d channels at %d Hz, %d bit/s", codec->Encoder, FSettings.Channels,
            FSettings.SampleRate, FSettings.AudioBitRate);
}

ConversionJob::~ConversionJob() { Cancel(); }

void ConversionJob::Start() {
  EngineLog(TLogKind::Info, "converting %s into %s", FSource->Path().c_str(), FSettings.OutputPath.c_str());
  FSupervisor = std::thread([this] { Supervise(); });
}

void ConversionJob::Pause() { FGate.Pause(); }

void ConversionJob::Continue() { FGate.Continue(); }

void ConversionJob::Cancel() {
  // A job whose file was named already is finished and kept, whatever its threads still free.
  if (FOutput->Cancel() && !FFinished)
    EngineLog(TLogKind::Info, "conversion into %s cancelled", FSettings.OutputPath.c_str());
  StopStages();
  if (FSupervisor.joinable()) FSupervisor.join();
  try {
    KeepOutput();
  } catch (const EEngineError& e) {
    EngineLog(TLogKind::Error, "%s (code %d)", e.Message().c_str(), int(e.Code()));
  }
  FFinished = true;
}

bool ConversionJob::Kept() const { return FOutput->Named(); }

void ConversionJob::ReplaceOutput() { NameWaitingOutput(true); }

String ConversionJob::KeepOutput() { return NameWaitingOutput(false); }

String ConversionJob::NameWaitingOutput(bool replace) {
  try {
    String path = FOutput->NameWaiting(replace);
    if (!path.empty()) FResult = KeptResult();
    return path;
  } catch (const EEngineError& e) {
    FResult = e.Code();
    throw;
  }
}

Int64 ConversionJob::Position() const {
  const Int64 video = FParts ? FParts->Position() : FVideoPosition.load();
  const bool videoDone = FParts ? FParts->Done() : FVideoDone.load();
  const Int64 audio = FSound ? FSound->Position() : FSettings.Start;
  const bool audioDone = FSound ? FSound->Done() : true;
  // The stream that lags tells how far the job is; a stream that has ended no longer counts.
  if (!videoDone && !audioDone) return std::min(video, audio);
  if (!videoDone) return video;
  if (!audioDone) return audio;
  return std::max(video, audio);
}

Int64 ConversionJob::EncodedUnits() const {
  return FVideoEncoded.load() + (FParts ? FParts->FramesDone() : 0) + (FSound ? FSound->FramesEncoded() : 0);
}

void ConversionJob::StopStages() {
  FGate.Stop();
  if (FParts) FParts->Stop();
  FDecodedVideo.Abandon();
  FFilteredVideo.Abandon();
  FDecodedAudio.Abandon();
}

void ConversionJob::Fail(TEngineResult code, const char* stage, const String& message) {
  EngineLog(TLogKind::Error, "%s: %s (code %d)", stage, message.c_str(), int(code));
  TEngineResult none = erSuccess;
  FResult.compare_exchange_strong(none, code);
  StopStages();
}

void ConversionJob::Supervise() {
  EngineLog(TLogKind::Detail, "set up after %.3f s", SecondsSinceSetUp());
  // The job's own decoder and the sound stage; with parts they carry the sound only.
  std::vector<std::thread> stages;
  stages.emplace_back([this] { RunStage(FFailed, "decoding", [this] { FDecoder->Run(FGate); }); });
  if (FSound) stages.emplace_back([this] { RunStage(FFailed, "sound encoding", [this] { FSound->Run(FGate); }); });
  if (FVideoEncoder) {
    stages.emplace_back([this] { RunStage(FFailed, "picture filter", [this] { FVideoStage->Run(FGate); }); });
    stages.emplace_back([this] {
      RunStage(FFailed, "picture encoding", [this] {
        EncodeQueue(FGate, FFilteredVideo, *FVideoEncoder, [this](const AVFrame* frame) {
          ++FVideoEncoded;
          FVideoPosition = FrameTimeAt(frame->pts + 1, FSettings.Start, FFrameRate);
        });
        FVideoDone = true;
      });
    });
  }
  std::thread parts;
  if (FParts) parts = std::thread([this] { FParts->Run(FGate); });
  for (std::thread& stage : stages) stage.join();
  // The sound is spooled whole by now: each part goes into the output as soon as it and those
  // before it are done, while later ones are still being encoded.
  std::optional<SpoolWriter> spooled;
  if (FParts) {
    FParts->SourceIdle();
    spooled.emplace(FParts->Stream(), FAudioSpool.get(), FAudioOutputStream, FOutput->File());
    RunStage(FFailed, "writing", [this, &spooled] { FParts->WriteInOrder(*spooled, FGate); });
  }
  if (parts.joinable()) parts.join();
  RunStage(FFailed, "writing", [this, &spooled] { Commit(spooled); });
  Release();
  FFinished = true;
}

void ConversionJob::Commit(std::optional<SpoolWriter>& spooled) {
  if (FGate.Stopped()) return;
  // The file may not say its length, or say it wrongly: a range past the end shows here.
  // What a source that ended early held is kept and the result says so; only where the end is
  // not known can nothing in the range mean it starts past the end.
  FEndedEarly = EndedEarly();
  if (EncodedUnits() == 0) {
    if (FEndedEarly) RaiseEngineError(erSourceEnded, "nothing of the range was left in " + FSource->Path());
    RaiseEngineError(erOutputParameters, "nothing of the source lies in the range");
  }
  if (spooled) {
    spooled->Finish(FGate);
    if (FGate.Stopped()) return;
  }
  FOutput->Finish();
  EngineLog(TLogKind::Detail, "output written after %.3f s", SecondsSinceSetUp());
  switch (FOutput->Publish()) {
    case OutputCommit::TPublished::Cancelled:
      return;
    case OutputCommit::TPublished::Named: {
      EngineLog(TLogKind::Info, "finished %s", FSettings.OutputPath.c_str());
      NoteDamage();
      TEngineResult none = erSuccess;
      FResult.compare_exchange_strong(none, KeptResult());
      return;
    }
    case OutputCommit::TPublished::Waiting:
      NoteDamage();
      FResult = erOutputTaken;
      EngineLog(TLogKind::Warning, "another file took the name %s while the job ran: the finished file waits",
                FSettings.OutputPath.c_str());
      return;
  }
}

void ConversionJob::Release() {
  // A finished job holds no file, decoder or decoding thread, but a file that waits for its name.
  FOutput->Release();
  if (FParts) FParts->Release();
  FAudioSpool.reset();
  FVideoStage.reset();
  FPictureFilter.reset();
  if (FSound) FSound->Release();
  FVideoEncoder.reset();
  FDecoder.reset();
  FSource.reset();
  // Each part's last picture was kept for stills while the job ran; now the one at its end is
  // all a still can show.
  FSnapshot.KeepNearest(Position());
  // The stages' threads freed their pictures and packets into the allocator's arenas, which keep
  // them from the system: without this the program's memory would stay at the peak of its largest
  // job and creep up from run to run.
  malloc_trim(0);
}

void ConversionJob::NoteDamage() {
  const Int64 end = FSettings.Length > 0 ? FSettings.Start + FSettings.Length : FSource->Duration();
  const Int64 damaged = FDamage.Within(FSettings.Start, end > FSettings.Start ? end : INT64_MAX);
  if (damaged <= 0) return;
  FDamaged = damaged;
  EngineLog(TLogKind::Warning, "%.3f s of %s could not be decoded: %s holds what could", double(damaged) / 1e7,
            FSource->Path().c_str(), FSettings.OutputPath.c_str());
}

TEngineResult ConversionJob::KeptResult() const {
  return FEndedEarly ? erSourceEnded : FDamaged > 0 ? erSourceDamaged : erSuccess;
}

bool ConversionJob::EndedEarly() const {
  // The range as it was asked: a source that is shorter now than when it was measured for it (a
  // recording begun anew under its name) ends before it, and its output would pass for the range.
  // Asked to the end, the end is the source's length where that is known, not guessed.
  if (FSettings.Length <= 0 && !FSource->DurationStated()) return false;
  const Int64 end = FSettings.Length > 0 ? FSettings.Start + FSettings.Length : FSource->Duration();
  const Int64 reached = Position();
  if (end - reached <= std::max(kRangeSlack, (end - FSettings.Start) / kRangeSlackShare)) return false;
  EngineLog(TLogKind::Warning, "%s ended at %.3f s, before the end of the range at %.3f s: it is damaged or incomplete",
            FSource->Path().c_str(), double(reached) / 1e7, double(end) / 1e7);
  return true;
}
