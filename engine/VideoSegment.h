#pragma once
// One part of a picture stream, converted on its own so that the parts of a job run side by
// side: a demuxer and decoder of its own from the key frame before the part's first frame (the
// pictures before that are dropped unfiltered), the picture filter over the part's frame
// numbers, and an encoder of its own whose packets wait in a spool until the parts before are
// written.
//
//   decode (own source) --pictures--> picture filter --frames--> encoder --> spool
//
// A part after the first encodes a few pictures before the frame it writes from and throws them
// away: its rate control starts as one stream's would there, having learnt what the pictures
// cost and spent ahead on its first ones, instead of overspending on the frames it writes. The
// part before writes those frames.

#include <functional>
#include <memory>

#include "engine/DecodeStage.h"
#include "engine/EncodeStage.h"
#include "engine/PacketSpool.h"
#include "engine/PictureFilter.h"
#include "engine/VideoFilterStage.h"

class MediaSource;

// What every part of a job shares.
struct TSegmentJob {
  String Path;  // the source file
  PictureLayouts Layout{TPictureLayout{}};
  Integer Brightness = 0;
  Integer Contrast = 0;
  AVRational Rate{25, 1};  // output frames per second
  Int64 Start = 0;         // the job's range, 100 ns on the source time line
  Int64 Length = 0;
  TVideoTarget Target{};
  bool GlobalHeader = false;
  String SpoolFolder;
  int DecoderThreads = 1;
  DamageMeter* Damage = nullptr;  // where the parts mark what they cannot decode
};

// A part: where its decoding starts and the output frame numbers it makes.
struct TSegment {
  Int64 SourceStart = 0;  // 100 ns, source time line: the key frame the part decodes from
  Int64 First = 0;        // encoding starts here, at or after the frame shown at SourceStart
  Int64 Join = 0;         // the first frame written, a key frame; First for the first part
  Int64 End = 0;          // exclusive; the largest Int64 for the last part: the job's own end
};

class VideoSegment {
 public:
  // Reads the part from `source` (the job's file opened again for it) with a decoder, the
  // encoder and the spool of its own: raises EEngineError with the code of what fails. `shown`
  // gets the pictures as they are filtered.
  VideoSegment(const TSegmentJob& job, const TSegment& part, std::unique_ptr<MediaSource> source,
               VideoFilterStage::Shown shown);
  ~VideoSegment();

  // The part's three stages, each on a thread of its own.
  void Decode(StageGate& gate);
  void Filter(StageGate& gate);
  // Encodes into the spool; `encoded` is called after each frame written.
  void Encode(StageGate& gate, const std::function<void(const AVFrame*)>& encoded);
  // Releases stages waiting on the queues, so that a stopping job ends.
  void Stop();
  // Frees the decoder, the filter, the encoder and the source once the stages have ended: only
  // the spool is still wanted.
  void Release();

  // Hands the frames from `end` on to another part, while this one has not reached
  // `end - margin`; false when it is too late.
  bool EndAt(Int64 end, Int64 margin) { return FFilter->EndAt(end, margin); }
  // The next frame the part gives its encoder, and where its frames end now (the largest Int64
  // for the job's own end).
  Int64 NextFrame() const { return FFilter->NextFrame(); }
  Int64 EndFrame() const { return FFilter->EndFrame(); }

  const AVCodecContext* Encoder() const { return FEncoder->Context(); }
  PacketSpool& Spool() { return FSpool; }

 private:
  std::unique_ptr<MediaSource> FSource;
  FrameQueue FDecoded;
  FrameQueue FFiltered;
  std::unique_ptr<DecodeStage> FDecoder;
  PictureFilter FPictureFilter;
  std::unique_ptr<VideoFilterStage> FFilter;
  PacketSpool FSpool;
  std::unique_ptr<EncodeStage> FEncoder;
  Int64 FWarmUp;  // frames encoded before the first one written
};
