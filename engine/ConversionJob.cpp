#include "engine/ConversionJob.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <vector>

#include "engine/AudioFilter.h"
#include "engine/EngineError.h"
#include "engine/FrameRate.h"
#include "engine/FrameSnapshot.h"
#include "engine/MediaSource.h"
#include "engine/OutputFile.h"
#include "engine/PacketSpool.h"
#include "engine/PictureTurn.h"
#include "engine/PixelAspect.h"
#include "engine/SegmentPlan.h"
#include "engine/VideoSegment.h"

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

// Parts of a picture stream are this long at least: shorter ones gain little over their set-up,
// and the encoder's rate control needs a few seconds to settle.
constexpr Int64 kShortestPart = 5 * 10000000LL;
// Pictures a part after the first encodes and throws away before the frame it writes from.
constexpr Int64 kWarmUpPictures = kPictureGroup;
// Decoding a picture costs about this share of encoding one of the same size (H.264 decoded,
// Windows Media Video encoded): a part that starts far from its key frame decodes many pictures
// it drops.
constexpr double kDecodeCost = 0.75;
// Each part holds about this many pictures (its decoder's, those queued, its encoder's), this
// much besides (decoder and encoder tables) and its own copy of the file's index, about this
// much an entry as the demuxer keeps it; all parts together hold no more than the budget, so that
// large pictures and long files make fewer parts.
constexpr double kPicturesPerPart = 10;
constexpr double kPartOverhead = 4.0 * 1024 * 1024;
constexpr double kIndexEntryBytes = 48;
constexpr double kPartMemoryBudget = 80.0 * 1024 * 1024;
// Times a part that has ended tries to take over frames from one that has not, when the one
// it picked gets too far on meanwhile.
constexpr int kTakeOverTries = 3;

// How far a job may end before the end of its range and still count as complete: the last
// packets of an intact file often end a frame or two before the length its header states.
constexpr Int64 kRangeSlack = 5 * 1000000LL;  // half a second
constexpr Int64 kRangeSlackShare = 20;        // or a twentieth of the range, when that is more

std::atomic<int> gPartLimit{0};

// The cores this process may run on (a container or taskset may allow fewer than there are).
int ProcessorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

int PartLimit() {
  const int limit = gPartLimit.load();
  return limit > 0 ? limit : ProcessorCount();
}

}  // namespace

void SetConversionParts(int parts) { gPartLimit = std::max(0, parts); }

double ConversionJob::SecondsSinceSetUp() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - FSetUpStart).count();
}

ConversionJob::ConversionJob(std::unique_ptr<MediaSource> source, const TJobSettings& settings,
                             FrameSnapshot& snapshot)
    : FSource(std::move(source)),
      FSettings(settings),
      FDecodedVideo(kDecodedPictures, kDecodedPictureBytes),
      FFilteredVideo(kFilteredPictures, kFilteredPictureBytes),
      FDecodedAudio(kDecodedSound),
      FSnapshot(snapshot),
      FVideoPosition(settings.Start),
      FAudioPosition(settings.Start) {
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
  FOutput = std::make_unique<OutputFile>(settings.OutputPath, muxer);

  bool segmented = false;
  if (video) {
    AVStream* stream = FSource->Format()->streams[FSource->VideoStream()];
    // The crop and the frame are of the picture as shown (a portrait phone clip upright, a DVD's
    // picture in its shape).
    int width = 0, height = 0;
    ShownSize(stream, width, height);
    const FramePixelAspect pixels(FSource->Format(), stream);
    const AVRational pixelAspect = pixels.Stream();
    const PictureLayouts layouts(TSize{width, height}, settings.Crop, settings.FrameSize, settings.Aspect, pixels);
    const TPictureLayout& layout = layouts.First();
    const AVRational sourceRate = av_guess_frame_rate(FSource->Format(), stream, nullptr);
    FFrameRate = settings.FrameDuration > 0 ? RateOfFrameDuration(settings.FrameDuration) : TidyFrameRate(sourceRate);
    const TCodecEntry* codec = FindVideoCodec(settings.VideoCodec);
    if (codec == nullptr) RaiseEngineError(erEncoderFailed, "unknown picture codec " + std::to_string(settings.VideoCodec));
    if (codec->Stand != nullptr) EngineLog(TLogKind::Info, "%s", codec->Stand);
    const TVideoTarget target{codec->Encoder, layout.FrameWidth, layout.FrameHeight, FFrameRate, settings.VideoBitRate};
    segmented = SetUpSegments(layouts, target);
    if (!segmented) {
      FVideoEncoder.emplace(
          EncodeStage::IntoFile(EncodeStage::OpenVideo(target, FOutput->NeedsGlobalHeader()), *FOutput));
      FPictureFilter = std::make_unique<PictureFilter>(layouts, settings.Brightness, settings.Contrast);
    }
    EngineLog(TLogKind::Info,
              "picture: %s %dx%d at %d/%d fps, %d bit/s, source pixels %d:%d, picture at (%d,%d)-(%d,%d), %d part(s)",
              codec->Encoder, layout.FrameWidth, layout.FrameHeight, FFrameRate.num, FFrameRate.den,
              settings.VideoBitRate, pixelAspect.num, pixelAspect.den, layout.Picture.Left, layout.Picture.Top,
              layout.Picture.Right, layout.Picture.Bottom, segmented ? int(FSegments.size()) : 1);
  }
  // The job's own decoder: the picture and the sound, or the sound only while parts decode the
  // picture.
  const bool ownVideo = video && !segmented;
  FDecoder = std::make_unique<DecodeStage>(*FSource, ownVideo ? FSource->VideoStream() : -1, &FDecodedVideo,
                                           audio ? FSource->AudioStream() : -1, &FDecodedAudio, 0, &FDamage);
  FDecoder->Seek(settings.Start);
  if (ownVideo) {
    FVideoStage = std::make_unique<VideoFilterStage>(
        FDecodedVideo, FFilteredVideo, *FPictureFilter, FFrameRate, FDecoder->VideoFrameRate(), settings.Start,
        settings.Length,
        [this](const AVFrame* frame, Int64 index) { FSnapshot.Update(0, frame, FrameTime(index)); });
    // The pictures end with the source's sound, converted or not, as a job in parts ends them.
    FVideoStage->HoldLastToEndOf(*FDecoder, FSource->AudioStream());
  }
  if (audio) {
    const TCodecEntry* codec = FindAudioCodec(settings.AudioCodec);
    if (codec == nullptr) RaiseEngineError(erEncoderFailed, "unknown sound codec " + std::to_string(settings.AudioCodec));
    AvCodecContextPtr encoder = EncodeStage::OpenAudio(
        TAudioTarget{codec->Encoder, settings.Channels, settings.SampleRate, settings.AudioBitRate},
        FOutput->NeedsGlobalHeader());
    if (segmented) {
      FAudioOutputStream = FOutput->AddStream(encoder.get());
      FAudioSpool = std::make_unique<PacketSpool>(FolderOf(settings.OutputPath), encoder->time_base);
      FAudioEncoder.emplace(std::move(encoder), [this](AVPacket* packet) { FAudioSpool->Write(packet); });
    } else {
      FAudioEncoder.emplace(EncodeStage::IntoFile(std::move(encoder), *FOutput));
    }
    EngineLog(TLogKind::Info, "sound: %s %d channels at %d Hz, %d bit/s", codec->Encoder, settings.Channels,
              settings.SampleRate, settings.AudioBitRate);
  }
  FOutput->WriteHeader();
  FVideoDone = !video;
  FAudioDone = !audio;
}

bool ConversionJob::SetUpSegments(const PictureLayouts& layouts, const TVideoTarget& target) {
  const TPictureLayout& layout = layouts.First();
  const int stream = FSource->VideoStream();
  const AVCodecParameters* source = FSource->Format()->streams[stream]->codecpar;
  const double pictureBytes = 1.5 * std::max(double(source->width) * source->height,
                                             double(layout.FrameWidth) * layout.FrameHeight);
  double indexEntries = 0;
  for (unsigned i = 0; i < FSource->Format()->nb_streams; ++i)
    indexEntries += avformat_index_get_entries_count(FSource->Format()->streams[i]);
  const double partBytes = kPicturesPerPart * pictureBytes + kPartOverhead + kIndexEntryBytes * indexEntries;
  const int parts = std::min(PartLimit(), int(kPartMemoryBudget / partBytes));
  const Int64 end = FSettings.Length > 0 ? FSettings.Start + FSettings.Length : FSource->Duration();
  if (parts < 2 || end - FSettings.Start < 2 * kShortestPart) return false;
  const std::vector<Int64> keyTimes = IndexedKeyFrames(*FSource, stream);
  std::vector<Int64> keyFrames;
  for (Int64 time : keyTimes) keyFrames.push_back(FrameIndexAt(time, FSettings.Start, FFrameRate));
  TPartRules rules;
  rules.Parts = parts;
  rules.Shortest = FrameIndexAt(FSettings.Start + kShortestPart, FSettings.Start, FFrameRate);
  rules.WarmUp = kWarmUpPictures;
  rules.Group = kPictureGroup;
  rules.KeySlack = source->video_delay;
  rules.DecodeCost = kDecodeCost * double(source->width) * source->height /
                     std::max(1.0, double(layout.FrameWidth) * layout.FrameHeight);
  const Int64 frames = FrameIndexAt(end, FSettings.Start, FFrameRate);
  const std::vector<TPartPlan> planned = PlanParts(keyFrames, frames, rules);
  std::vector<TSegment> plan;
  for (const TPartPlan& part : planned) {
    const Int64 key = part.First > 0 ? KeyFrameShownBy(*FSource, stream, part.First, FSettings.Start, FFrameRate)
                                     : FSettings.Start;
    if (key < 0) break;
    plan.push_back(TSegment{key, part.First, part.Join, part.End});
    EngineLog(TLogKind::Detail, "part %zu: frames %lld to %lld, written from %lld, decoded from %.3f s", plan.size(),
              (long long)part.First, (long long)part.End, (long long)part.Join, double(key) / 1e7);
  }
  FSource->Rewind();
  if (plan.size() < 2 || plan.size() < planned.size()) return false;
  plan.back().End = std::numeric_limits<Int64>::max();

  FKeyFrames = std::move(keyFrames);
  FPartRules = rules;
  FJobFrames = frames;
  TSegmentJob& job = FSegmentJob;
  job.Path = FSource->Path();
  job.Layout = layouts;
  job.Brightness = FSettings.Brightness;
  job.Contrast = FSettings.Contrast;
  job.Rate = FFrameRate;
  job.Start = FSettings.Start;
  job.Length = FSettings.Length;
  job.Target = target;
  job.GlobalHeader = FOutput->NeedsGlobalHeader();
  job.SpoolFolder = FolderOf(FSettings.OutputPath);
  job.Damage = &FDamage;
  // A part keeps two cores busy, decoding and encoding; more decoding threads only where cores
  // are left over (each holds pictures of its own).
  job.DecoderThreads = std::max(1, ProcessorCount() / (2 * int(plan.size())));
  // Each part opens the source, its decoder and its encoder on a thread of its own: one after
  // the other they would hold up the start of a short job.
  FSegments.resize(plan.size());
  std::vector<std::exception_ptr> failures(plan.size());
  {
    std::vector<std::thread> openers;
    for (size_t i = 0; i < plan.size(); ++i)
      openers.emplace_back([&, i] {
        try {
          FSegments[i] = NewSegment(plan[i], i, MediaSource::OpenAgain(*FSource));
        } catch (...) {
          failures[i] = std::current_exception();
        }
      });
    for (std::thread& opener : openers) opener.join();
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) {
      FSegments.clear();
      std::rethrow_exception(failure);
    }
  FSegmentDone.assign(FSegments.size(), false);
  FNextPart.resize(FSegments.size());
  for (size_t i = 0; i < FSegments.size(); ++i) FNextPart[i] = i + 1 < FSegments.size() ? i + 1 : kNoPart;
  FSegmented = true;
  // Every part's encoder is set up alike: the first describes the stream.
  FVideoOutputStream = FOutput->AddStream(FSegments.front()->Encoder());
  return true;
}

std::unique_ptr<VideoSegment> ConversionJob::NewSegment(const TSegment& part, size_t index,
                                                        std::unique_ptr<MediaSource> source) {
  return std::make_unique<VideoSegment>(FSegmentJob, part, std::move(source),
                                        [this, index](const AVFrame* frame, Int64 frameIndex) {
                                          FSnapshot.Update(index, frame, FrameTime(frameIndex));
                                        });
}

ConversionJob::~ConversionJob() { Cancel(); }

void ConversionJob::Start() {
  EngineLog(TLogKind::Info, "converting %s into %s", FSource->Path().c_str(), FSettings.OutputPath.c_str());
  FSupervisor = std::thread([this] { Supervise(); });
}

void ConversionJob::Pause() { FGate.Pause(); }

void ConversionJob::Continue() { FGate.Continue(); }

void ConversionJob::Cancel() {
  {
    std::lock_guard lock(FCommitLock);
    // A job whose file was named already is finished and kept, whatever its threads still free.
    if (!FFinished && !FCancelled && !FCommitted)
      EngineLog(TLogKind::Info, "conversion into %s cancelled", FSettings.OutputPath.c_str());
    FCancelled = true;
  }
  StopStages();
  if (FSupervisor.joinable()) FSupervisor.join();
  try {
    KeepOutput();
  } catch (const EEngineError& e) {
    EngineLog(TLogKind::Error, "%s (code %d)", e.Message().c_str(), int(e.Code()));
  }
  FFinished = true;
}

bool ConversionJob::Kept() const {
  std::lock_guard lock(FCommitLock);
  return FCommitted;
}

void ConversionJob::ReplaceOutput() { NameWaitingOutput(true); }

String ConversionJob::KeepOutput() { return NameWaitingOutput(false); }

String ConversionJob::NameWaitingOutput(bool replace) {
  std::lock_guard lock(FCommitLock);
  if (!FNameTaken) return "";
  FNameTaken = false;
  // The file is dropped unless it gets its name, however this ends.
  const std::unique_ptr<OutputFile> output = std::move(FOutput);
  try {
    String path = FSettings.OutputPath;
    if (replace)
      output->Replace();
    else
      path = output->Keep();
    FCommitted = true;
    FResult = KeptResult();
    EngineLog(TLogKind::Info, replace ? "finished %s in place of the file that took its name" : "finished %s",
              path.c_str());
    return path;
  } catch (const EEngineError& e) {
    FResult = e.Code();
    throw;
  }
}

Int64 ConversionJob::FrameTime(Int64 index) const {
  return FSettings.Start + av_rescale_q(index, av_inv_q(FFrameRate), kTime100ns);
}

Int64 ConversionJob::Position() const {
  // With parts, the share of the frames done, on the source time line.
  const Int64 video = FSegmented ? FrameTime(FFramesDone.load()) : FVideoPosition.load();
  const Int64 audio = FAudioPosition.load();
  const bool videoDone = FVideoDone.load(), audioDone = FAudioDone.load();
  // The stream that lags tells how far the job is; a stream that has ended no longer counts.
  if (!videoDone && !audioDone) return std::min(video, audio);
  if (!videoDone) return video;
  if (!audioDone) return audio;
  return std::max(video, audio);
}

void ConversionJob::StopStages() {
  FGate.Stop();
  {
    std::lock_guard lock(FSegmentsLock);
    for (const auto& segment : FSegments) segment->Stop();
  }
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

template <class Body>
void ConversionJob::RunStage(const char* name, Body&& body) {
  try {
    body();
  } catch (const EEngineError& e) {
    Fail(e.Code(), name, e.Message());
  } catch (const std::exception& e) {
    Fail(erUnsupportedFormat, name, e.what());
  }
}

void ConversionJob::Supervise() {
  EngineLog(TLogKind::Detail, "set up after %.3f s", SecondsSinceSetUp());
  // The job's own decoder and the sound encoder; with parts they carry the sound only.
  std::vector<std::thread> stages;
  stages.emplace_back([this] { RunStage("decoding", [this] { FDecoder->Run(FGate); }); });
  if (FAudioEncoder) stages.emplace_back([this] { RunStage("sound encoding", [this] { RunAudio(); }); });
  if (FVideoEncoder) {
    stages.emplace_back([this] { RunStage("picture filter", [this] { FVideoStage->Run(FGate); }); });
    stages.emplace_back([this] { RunStage("picture encoding", [this] { RunVideoEncoder(); }); });
  }
  std::vector<std::thread> parts;
  RunSegments(parts);
  for (std::thread& stage : stages) stage.join();
  FSourceIdle = true;
  // The sound is spooled whole by now: each part goes into the output as soon as it and those
  // before it are done, while later ones are still being encoded.
  std::optional<SpoolWriter> spooled;
  if (FSegmented) {
    spooled.emplace(FVideoOutputStream, FAudioSpool.get(), FAudioOutputStream, *FOutput);
    RunStage("writing", [this, &spooled] { WriteFinishedParts(*spooled); });
  }
  for (std::thread& part : parts) part.join();

  RunStage("writing", [this, &spooled] {
    if (FGate.Stopped()) return;
    // The file may not say its length, or say it wrongly: a range past the end shows here.
    // What a source that ended early held is kept and the result says so; only where the end is
    // not known can nothing in the range mean it starts past the end.
    FEndedEarly = EndedEarly();
    if (FEncodedUnits == 0) {
      if (FEndedEarly) RaiseEngineError(erSourceEnded, "nothing of the range was left in " + FSource->Path());
      RaiseEngineError(erOutputParameters, "nothing of the source lies in the range");
    }
    if (spooled) {
      spooled->Finish(FGate);
      if (FGate.Stopped()) return;
    }
    FOutput->Finish();
    EngineLog(TLogKind::Detail, "output written after %.3f s", SecondsSinceSetUp());
    std::lock_guard lock(FCommitLock);
    if (FCancelled) return;
    if (FOutput->Publish()) {
      FCommitted = true;
      EngineLog(TLogKind::Info, "finished %s", FSettings.OutputPath.c_str());
      NoteDamage();
      TEngineResult none = erSuccess;
      FResult.compare_exchange_strong(none, KeptResult());
      return;
    }
    NoteDamage();
    FNameTaken = true;
    FResult = erOutputTaken;
    EngineLog(TLogKind::Warning, "another file took the name %s while the job ran: the finished file waits",
              FSettings.OutputPath.c_str());
  });
  // A finished job holds no file, decoder or decoding thread, but a file that waits for its name.
  if (!FNameTaken) FOutput.reset();  // removes the temporary file unless it was committed
  {
    std::lock_guard lock(FSegmentsLock);
    FSegments.clear();
  }
  FAudioSpool.reset();
  FVideoStage.reset();
  FPictureFilter.reset();
  FAudioEncoder.reset();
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
  FFinished = true;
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

void ConversionJob::RunVideoEncoder() {
  EncodeQueue(FGate, FFilteredVideo, *FVideoEncoder, [this](const AVFrame* frame) {
    ++FEncodedUnits;
    FVideoPosition = FrameTime(frame->pts + 1);
  });
  FVideoDone = true;
}

void ConversionJob::RunSegments(std::vector<std::thread>& runners) {
  for (size_t i = 0; i < FSegments.size(); ++i) runners.emplace_back([this, i] { RunParts(i); });
}

VideoSegment* ConversionJob::Segment(size_t index) {
  std::lock_guard lock(FSegmentsLock);
  return FSegments[index].get();
}

void ConversionJob::RunParts(size_t index) {
  RunPart(*Segment(index), index);
  // Then the second half of what the part furthest from its end has left, again and again: the
  // cores do not run at the same speed, and parts planned alike end seconds apart.
  for (;;) {
    TSegment plan;
    std::unique_ptr<MediaSource> source;
    size_t stolen = kNoPart;
    RunStage("setting up a part", [&] { stolen = ClaimPart(plan, source); });
    if (stolen == kNoPart) return;
    // What the part that ended held goes back to the system before the new one allocates its
    // own: its pictures sit in arenas the new part's threads may not use, and the job would
    // grow by a part each time.
    malloc_trim(0);
    // The frames are given up now: whatever happens, this part owns them.
    std::unique_ptr<VideoSegment> segment;
    RunStage("setting up a part", [&] { segment = NewSegment(plan, stolen, std::move(source)); });
    VideoSegment* part = segment.get();
    {
      std::lock_guard lock(FSegmentsLock);
      FSegments[stolen] = std::move(segment);
    }
    if (part == nullptr) {
      // It could not be set up: the job has failed, and the part is over.
      SegmentFinished(stolen);
      return;
    }
    if (FGate.Stopped()) part->Stop();
    RunPart(*part, stolen);
  }
}

void ConversionJob::RunPart(VideoSegment& segment, size_t index) {
  std::thread decoding([this, &segment] { RunStage("decoding a part", [&] { segment.Decode(FGate); }); });
  std::thread filtering([this, &segment] { RunStage("filtering a part", [&] { segment.Filter(FGate); }); });
  RunStage("encoding a part", [&] {
    segment.Encode(FGate, [this](const AVFrame*) {
      ++FEncodedUnits;
      ++FFramesDone;
    });
  });
  decoding.join();
  filtering.join();
  SegmentFinished(index);
  segment.Release();
}

size_t ConversionJob::ClaimPart(TSegment& plan, std::unique_ptr<MediaSource>& source) {
  for (int attempt = 0; attempt < kTakeOverTries && !FGate.Stopped(); ++attempt) {
    // The running part with the most frames left, and where it could hand over the rest.
    size_t victim = kNoPart;
    Int64 join = 0;
    {
      std::lock_guard lock(FLiveLock);
      Int64 most = 0;
      for (size_t i = 0; i < FSegmentDone.size(); ++i) {
        VideoSegment* segment = FSegmentDone[i] ? nullptr : Segment(i);
        if (segment == nullptr) continue;
        const Int64 next = segment->NextFrame(), last = std::min(segment->EndFrame(), FJobFrames);
        const Int64 at = SplitPoint(FKeyFrames, next, last, FPartRules);
        if (at > 0 && last - next > most) {
          most = last - next;
          victim = i;
          join = at;
        }
      }
    }
    if (victim == kNoPart) return kNoPart;
    // Found before the part gives up its frames: reading the source takes a while. Opened like
    // the job's own source once nothing reads that any more (the sound is done).
    if (!source) source = FSourceIdle ? MediaSource::OpenAgain(*FSource) : MediaSource::Open(FSegmentJob.Path);
    const Int64 first = join - FPartRules.WarmUp;
    const Int64 key = KeyFrameShownBy(*source, source->VideoStream(), first, FSettings.Start, FFrameRate);
    if (key < 0) return kNoPart;
    size_t index = kNoPart;
    Int64 end = 0;
    {
      // The end as it is when the part gives up its frames: another part may have taken some
      // meanwhile.
      std::lock_guard lock(FLiveLock);
      VideoSegment* segment = FSegmentDone[victim] ? nullptr : Segment(victim);
      if (segment == nullptr) continue;
      end = segment->EndFrame();
      if (!segment->EndAt(join, FPartRules.WarmUp + FPartRules.Group)) continue;
      index = FSegmentDone.size();
      FSegmentDone.push_back(false);
      FNextPart.push_back(FNextPart[victim]);
      FNextPart[victim] = index;
      std::lock_guard segments(FSegmentsLock);
      FSegments.emplace_back();
    }
    EngineLog(TLogKind::Detail, "part %zu: frames %lld on taken over from part %zu, decoded from %.3f s", index + 1,
              (long long)join, victim + 1, double(key) / 1e7);
    plan = TSegment{key, first, join, end};
    return index;
  }
  return kNoPart;
}

void ConversionJob::SegmentFinished(size_t index) {
  EngineLog(TLogKind::Detail, "part %zu finished after %.3f s", index + 1, SecondsSinceSetUp());
  std::lock_guard lock(FLiveLock);
  FSegmentDone[index] = true;
  size_t live = FLiveSegment;
  while (live != kNoPart && FSegmentDone[live]) live = FNextPart[live];
  FLiveSegment = live;
  if (live == kNoPart) FVideoDone = true;
  FPartsDone.notify_all();
}

void ConversionJob::WriteFinishedParts(SpoolWriter& writer) {
  // Every part reports its end, stopped or not; the parts after it are known by then.
  for (size_t i = 0; i != kNoPart;) {
    size_t next;
    {
      std::unique_lock lock(FLiveLock);
      FPartsDone.wait(lock, [&] { return bool(FSegmentDone[i]); });
      next = FNextPart[i];
    }
    if (FGate.Stopped()) return;
    writer.WritePart(Segment(i)->Spool(), FGate);
    i = next;
  }
}

void ConversionJob::RunAudio() {
  AudioFilter filter(FAudioEncoder->Context(), FSettings.Volume, FSettings.Start, FSettings.Length,
                     [this](AVFrame* frame) {
                       FAudioEncoder->Encode(frame);
                       ++FEncodedUnits;
                     });
  AvFramePtr frame;
  while (FGate.Proceed() && FDecodedAudio.Pop(frame)) {
    const bool more = filter.Push(frame.get());
    FAudioPosition = filter.Position();
    if (!more) break;
  }
  FDecodedAudio.Abandon();
  if (!FGate.Stopped()) {
    filter.Finish();
    FAudioEncoder->Encode(nullptr);
  }
  FAudioPosition = filter.Position();
  FAudioDone = true;
}
