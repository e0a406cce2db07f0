#include "engine/VideoFilterStage.h"

#include <algorithm>

VideoFilterStage::VideoFilterStage(FrameQueue& input, FrameQueue& output, PictureFilter& filter, AVRational rate,
                                   AVRational sourceRate, Int64 start, Int64 length, Shown shown, Int64 first,
                                   Int64 end, Int64 keyFrame)
    : FInput(input),
      FOutput(output),
      FFilter(filter),
      FRate(rate),
      FSourceRate(sourceRate),
      FStart(start),
      FLastIndex(end),
      FShown(std::move(shown)),
      FFirst(first),
      FKeyFrame(keyFrame),
      FNextIndex(first) {
  if (length > 0) FLastIndex = std::min(FLastIndex.load(), IndexAt(start + length));
}

Int64 FrameIndexAt(Int64 time, Int64 start, AVRational rate) {
  return av_rescale_rnd(time - start, rate.num, Int64(rate.den) * kTime100ns.den, AV_ROUND_NEAR_INF);
}

Int64 FrameTimeAt(Int64 index, Int64 start, AVRational rate) {
  return start + av_rescale_q(index, av_inv_q(rate), kTime100ns);
}

Int64 VideoFilterStage::IndexAt(Int64 time) const { return FrameIndexAt(time, FStart, FRate); }

bool VideoFilterStage::EmitUntil(Int64 end) {
  for (;;) {
    Int64 index;
    {
      std::lock_guard lock(FEndLock);
      index = FNextIndex.load();
      if (index >= std::min(end, FLastIndex.load())) return true;
      FNextIndex = index + 1;
    }
    if (!FFiltered) {
      FFiltered = FFilter.Apply(FHeld.get());
      FShown(FFiltered.get(), index);
    }
    AvFramePtr frame = RefFrame(FFiltered.get());
    frame->pts = index - FFirst;
    // A picture passed through unchanged still carries the source's picture type: the encoder
    // would make every source key frame one of its own instead of following its group size.
    frame->pict_type = index == FKeyFrame && FKeyFrame > FFirst ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    frame->key_frame = 0;
    if (!FOutput.Push(std::move(frame))) return false;
  }
}

bool VideoFilterStage::EndAt(Int64 end, Int64 margin) {
  std::lock_guard lock(FEndLock);
  if (end >= FLastIndex.load() || FNextIndex.load() > end - margin) return false;
  FLastIndex = end;
  return true;
}

void VideoFilterStage::Run(StageGate& gate) {
  AvFramePtr frame;
  bool open = true;
  while (open && FNextIndex.load() < FLastIndex.load() && gate.Proceed() && FInput.Pop(frame)) {
    if (FHeld) open = EmitUntil(IndexAt(frame->pts));
    FHeld = std::move(frame);
    FFiltered.reset();
  }
  // The last picture lasts one source frame, or on to the source's end: a player would hold it
  // over a sound that goes on alone, but the picture track itself would end early (EmitUntil
  // keeps to the range).
  if (open && FHeld && !gate.Stopped()) {
    Int64 end = FHeld->pts + av_rescale_q(1, av_inv_q(FSourceRate), kTime100ns);
    if (FSourceDecoder) end = std::max(end, FSourceDecoder->End());
    EmitUntil(IndexAt(end));
  }
  FInput.Abandon();  // the decoder can stop reading pictures
  FOutput.Finish();
}

void VideoFilterStage::HoldLastToEndOf(DecodeStage& decoder, int soundStream) {
  decoder.ReadAlso(soundStream);
  FSourceDecoder = &decoder;
}
