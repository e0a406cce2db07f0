#include "engine/VideoSegment.h"

#include <limits>

#include "engine/MediaSource.h"

namespace {

// Each part keeps fewer pictures waiting than a single conversion: there are several of them.
constexpr size_t kSegmentDecodedPictures = 1;
constexpr size_t kSegmentFilteredPictures = 1;
// 1 ms; the next key frame is seconds away.
constexpr Int64 kSeekSlack = 10000;
// A part after the first makes up for what its rate control spends ahead twice as fast as one
// stream does: it has seconds where one stream has the rest of the file.
constexpr double kLaterPartTolerance = 0.5;

}  // namespace

VideoSegment::VideoSegment(const TSegmentJob& job, const TSegment& part, std::unique_ptr<MediaSource> source,
                           VideoFilterStage::Shown shown)
    : FSource(std::move(source)),
      FDecoded(kSegmentDecodedPictures),
      FFiltered(kSegmentFilteredPictures),
      FPictureFilter(job.Layout, job.Brightness, job.Contrast),
      FSpool(job.SpoolFolder, av_inv_q(job.Rate)),
      FWarmUp(part.Join - part.First) {
  FDecoder = std::make_unique<DecodeStage>(*FSource, FSource->VideoStream(), &FDecoded, -1, nullptr, job.DecoderThreads,
                                           job.Damage);
  // Later parts seek a little past their key frame: its time rounded on the way into the file's
  // time base must not fall before it, or decoding would start a whole group of pictures earlier.
  // The first part starts as a single stream does.
  FDecoder->Seek(part.First > 0 ? part.SourceStart + kSeekSlack : part.SourceStart);
  FFilter = std::make_unique<VideoFilterStage>(FDecoded, FFiltered, FPictureFilter, job.Rate, FDecoder->VideoFrameRate(),
                                               job.Start, job.Length, std::move(shown), part.First, part.End,
                                               part.Join);
  // The last part's pictures end with the source's sound, as a single stream's do.
  if (part.End == std::numeric_limits<Int64>::max()) {
    FFilter->HoldLastToEndOf(*FDecoder, FSource->AudioStream());
  }
  TVideoTarget target = job.Target;
  if (FWarmUp > 0) target.RateTolerance = kLaterPartTolerance;
  // The encoder counts from 0 (the pictures have no delay: packets come in frame order); the
  // spool keeps the job's frame numbers from the join on.
  const Int64 first = part.First;
  FEncoder = std::make_unique<EncodeStage>(EncodeStage::OpenVideo(target, job.GlobalHeader),
                                           [this, first](AVPacket* packet) {
                                             if (packet->pts < FWarmUp) return;
                                             packet->pts += first;
                                             packet->dts += first;
                                             FSpool.Write(packet);
                                           });
}

VideoSegment::~VideoSegment() = default;

void VideoSegment::Decode(StageGate& gate) { FDecoder->Run(gate); }

void VideoSegment::Filter(StageGate& gate) { FFilter->Run(gate); }

void VideoSegment::Encode(StageGate& gate, const std::function<void(const AVFrame*)>& encoded) {
  EncodeQueue(gate, FFiltered, *FEncoder, [this, &encoded](const AVFrame* frame) {
    if (frame->pts >= FWarmUp) encoded(frame);
  });
}

void VideoSegment::Stop() {
  FDecoded.Abandon();
  FFiltered.Abandon();
}

void VideoSegment::Release() {
  FEncoder.reset();
  FFilter.reset();
  FDecoder.reset();
  FSource.reset();
}
