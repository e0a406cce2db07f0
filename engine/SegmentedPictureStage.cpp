#include "engine/SegmentedPictureStage.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <thread>

#include "engine/EngineLog.h"
#include "engine/FrameSnapshot.h"
#include "engine/MediaSource.h"
#include "engine/OutputFile.h"
#include "engine/VideoFilterStage.h"

namespace {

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

SegmentedPictureStage::SegmentedPictureStage(MediaSource& source, const TSegmentJob& job, FrameSnapshot& snapshot,
                                             StageFailure failed)
    : FSource(source), FJob(job), FSnapshot(snapshot), FFailed(std::move(failed)) {}

SegmentedPictureStage::~SegmentedPictureStage() = default;

std::unique_ptr<SegmentedPictureStage> SegmentedPictureStage::Plan(MediaSource& source, const TSegmentJob& job,
                                                                   OutputFile& output, FrameSnapshot& snapshot,
                                                                   StageFailure failed) {
  const TPictureLayout& layout = job.Layout.First();
  const int stream = source.VideoStream();
  const AVCodecParameters* stored = source.Format()->streams[stream]->codecpar;
  const double pictureBytes = 1.5 * std::max(double(stored->width) * stored->height,
                                             double(layout.FrameWidth) * layout.FrameHeight);
  double indexEntries = 0;
  for (unsigned i = 0; i < source.Format()->nb_streams; ++i)
    indexEntries += avformat_index_get_entries_count(source.Format()->streams[i]);
  const double partBytes = kPicturesPerPart * pictureBytes + kPartOverhead + kIndexEntryBytes * indexEntries;
  const int parts = std::min(PartLimit(), int(kPartMemoryBudget / partBytes));
  const Int64 end = job.Length > 0 ? job.Start + job.Length : source.Duration();
  if (parts < 2 || end - job.Start < 2 * kShortestPart) return nullptr;
  std::vector<Int64> keyFrames;
  for (Int64 time : IndexedKeyFrames(source, stream)) keyFrames.push_back(FrameIndexAt(time, job.Start, job.Rate));
  TPartRules rules;
  rules.Parts = parts;
  rules.Shortest = FrameIndexAt(job.Start + kShortestPart, job.Start, job.Rate);
  rules.WarmUp = kWarmUpPictures;
  rules.Group = kPictureGroup;
  rules.KeySlack = stored->video_delay;
  rules.DecodeCost = kDecodeCost * double(stored->width) * stored->height /
                     std::max(1.0, double(layout.FrameWidth) * layout.FrameHeight);
  const Int64 frames = FrameIndexAt(end, job.Start, job.Rate);
  const std::vector<TPartPlan> planned = PlanParts(keyFrames, frames, rules);
  std::vector<TSegment> plan;
  for (const TPartPlan& part : planned) {
    const Int64 key = part.First > 0 ? KeyFrameShownBy(source, stream, part.First, job.Start, job.Rate) : job.Start;
    if (key < 0) break;
    plan.push_back(TSegment{key, part.First, part.Join, part.End});
    EngineLog(TLogKind::Detail, "part %zu: frames %lld to %lld, written from %lld, decoded from %.3f s", plan.size(),
              (long long)part.First, (long long)part.End, (long long)part.Join, double(key) / 1e7);
  }
  source.Rewind();
  if (plan.size() < 2 || plan.size() < planned.size()) return nullptr;
  plan.back().End = std::numeric_limits<Int64>::max();

  std::unique_ptr<SegmentedPictureStage> stage(new SegmentedPictureStage(source, job, snapshot, std::move(failed)));
  stage->FKeyFrames = std::move(keyFrames);
  stage->FRules = rules;
  stage->FJobFrames = frames;
  // A part keeps two cores busy, decoding and encoding; more decoding threads only where cores
  // are left over (each holds pictures of its own).
  stage->FJob.DecoderThreads = std::max(1, ProcessorCount() / (2 * int(plan.size())));
  // Each part opens the source, its decoder and its encoder on a thread of its own: one after
  // the other they would hold up the start of a short job.
  std::vector<TPart>& opened = stage->FParts;
  opened.resize(plan.size());
  std::vector<std::exception_ptr> failures(plan.size());
  {
    std::vector<std::thread> openers;
    for (size_t i = 0; i < plan.size(); ++i)
      openers.emplace_back([&, i] {
        try {
          opened[i].Segment = stage->NewSegment(plan[i], i, MediaSource::OpenAgain(source));
        } catch (...) {
          failures[i] = std::current_exception();
        }
      });
    for (std::thread& opener : openers) opener.join();
  }
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  for (size_t i = 0; i + 1 < opened.size(); ++i) opened[i].Next = i + 1;
  stage->FPlanned = opened.size();
  // Every part's encoder is set up alike: the first describes the stream.
  stage->FStream = output.AddStream(opened.front().Segment->Encoder());
  return stage;
}

std::unique_ptr<VideoSegment> SegmentedPictureStage::NewSegment(const TSegment& part, size_t index,
                                                                std::unique_ptr<MediaSource> source) {
  return std::make_unique<VideoSegment>(FJob, part, std::move(source),
                                        [this, index](const AVFrame* frame, Int64 frameIndex) {
                                          FSnapshot.Update(index, frame,
                                                           FrameTimeAt(frameIndex, FJob.Start, FJob.Rate));
                                        });
}

Int64 SegmentedPictureStage::Position() const { return FrameTimeAt(FFramesDone.load(), FJob.Start, FJob.Rate); }

VideoSegment* SegmentedPictureStage::Running(size_t index) const {
  return FParts[index].Done ? nullptr : FParts[index].Segment.get();
}

void SegmentedPictureStage::Run(StageGate& gate) {
  std::vector<std::thread> runners;
  for (size_t i = 0; i < FPlanned; ++i) runners.emplace_back([this, &gate, i] { RunParts(gate, i); });
  for (std::thread& runner : runners) runner.join();
}

void SegmentedPictureStage::Stop() {
  std::lock_guard lock(FLock);
  for (const TPart& part : FParts)
    if (part.Segment) part.Segment->Stop();
}

void SegmentedPictureStage::Release() {
  std::lock_guard lock(FLock);
  FParts.clear();
}

void SegmentedPictureStage::RunParts(StageGate& gate, size_t index) {
  VideoSegment* first;
  {
    std::lock_guard lock(FLock);
    first = FParts[index].Segment.get();
  }
  RunPart(gate, *first, index);
  for (;;) {
    TSegment plan;
    std::unique_ptr<MediaSource> source;
    size_t taken = kNoPart;
    RunStage(FFailed, "setting up a part", [&] { taken = ClaimPart(gate, plan, source); });
    if (taken == kNoPart) return;
    // What the part that ended held goes back to the system before the new one allocates its
    // own: its pictures sit in arenas the new part's threads may not use, and the job would
    // grow by a part each time.
    malloc_trim(0);
    // The frames are given up now: whatever happens, this part owns them.
    std::unique_ptr<VideoSegment> segment;
    RunStage(FFailed, "setting up a part", [&] { segment = NewSegment(plan, taken, std::move(source)); });
    VideoSegment* part = segment.get();
    {
      std::lock_guard lock(FLock);
      FParts[taken].Segment = std::move(segment);
    }
    if (part == nullptr) {
      // It could not be set up: the job has failed, and the part is over.
      PartFinished(taken);
      return;
    }
    // A stop that came while the part was opened did not reach it.
    if (gate.Stopped()) part->Stop();
    RunPart(gate, *part, taken);
  }
}

void SegmentedPictureStage::RunPart(StageGate& gate, VideoSegment& segment, size_t index) {
  std::thread decoding([&] { RunStage(FFailed, "decoding a part", [&] { segment.Decode(gate); }); });
  std::thread filtering([&] { RunStage(FFailed, "filtering a part", [&] { segment.Filter(gate); }); });
  RunStage(FFailed, "encoding a part", [&] { segment.Encode(gate, [this](const AVFrame*) { ++FFramesDone; }); });
  decoding.join();
  filtering.join();
  PartFinished(index);
  segment.Release();
}

size_t SegmentedPictureStage::ClaimPart(StageGate& gate, TSegment& plan, std::unique_ptr<MediaSource>& source) {
  for (int attempt = 0; attempt < kTakeOverTries && !gate.Stopped(); ++attempt) {
    // The running part with the most frames left, and where it could hand over the rest.
    size_t victim = kNoPart;
    Int64 join = 0;
    {
      std::lock_guard lock(FLock);
      Int64 most = 0;
      for (size_t i = 0; i < FParts.size(); ++i) {
        const VideoSegment* segment = Running(i);
        if (segment == nullptr) continue;
        const Int64 next = segment->NextFrame(), last = std::min(segment->EndFrame(), FJobFrames);
        const Int64 at = SplitPoint(FKeyFrames, next, last, FRules);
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
    if (!source) source = FSourceIdle ? MediaSource::OpenAgain(FSource) : MediaSource::Open(FJob.Path);
    const Int64 first = join - FRules.WarmUp;
    const Int64 key = KeyFrameShownBy(*source, source->VideoStream(), first, FJob.Start, FJob.Rate);
    if (key < 0) return kNoPart;
    size_t index = kNoPart;
    Int64 end = 0;
    {
      // The end as it is when the part gives up its frames: another part may have taken some
      // meanwhile.
      std::lock_guard lock(FLock);
      VideoSegment* segment = Running(victim);
      if (segment == nullptr) continue;
      end = segment->EndFrame();
      if (!segment->EndAt(join, FRules.WarmUp + FRules.Group)) continue;
      index = FParts.size();
      FParts.emplace_back();
      FParts[index].Next = FParts[victim].Next;
      FParts[victim].Next = index;
    }
    EngineLog(TLogKind::Detail, "part %zu: frames %lld on taken over from part %zu, decoded from %.3f s", index + 1,
              (long long)join, victim + 1, double(key) / 1e7);
    plan = TSegment{key, first, join, end};
    return index;
  }
  return kNoPart;
}

void SegmentedPictureStage::PartFinished(size_t index) {
  EngineLog(TLogKind::Detail, "part %zu finished after %.3f s", index + 1,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - FPlanStart).count());
  std::lock_guard lock(FLock);
  FParts[index].Done = true;
  size_t first = FFirstUnfinished;
  while (first != kNoPart && FParts[first].Done) first = FParts[first].Next;
  FFirstUnfinished = first;
  if (first == kNoPart) FDone = true;
  FPartDone.notify_all();
}

void SegmentedPictureStage::WriteInOrder(SpoolWriter& writer, StageGate& gate) {
  // Every part reports its end, stopped or not; the parts after it are known by then.
  for (size_t i = 0; i != kNoPart;) {
    PacketSpool* spool;
    {
      std::unique_lock lock(FLock);
      FPartDone.wait(lock, [&] { return FParts[i].Done; });
      spool = FParts[i].Segment ? &FParts[i].Segment->Spool() : nullptr;
      i = FParts[i].Next;
    }
    if (gate.Stopped() || spool == nullptr) return;
    writer.WritePart(*spool, gate);
  }
}
