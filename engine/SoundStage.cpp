/*
 * Run pulls decoded frames from the queue through a local filter, whose callback encodes and
 * counts what comes out.
 */
#include "engine/SoundStage.h"

#include "engine/AudioFilter.h"

SoundStage::SoundStage(FrameQueue& input, EncodeStage encoder, Integer volume, Int64 start, Int64 length)
    : FInput(input), FEncoder(std::move(encoder)), FVolume(volume), FStart(start), FLength(length), FPosition(start) {}

void SoundStage::Run(StageGate& gate) {
  AudioFilter filter(FEncoder->Context(), FVolume, FStart, FLength, [this](AVFrame* frame) {
    FEncoder->Encode(frame);
    ++FEncoded;
  });
  AvFramePtr frame;
  while (gate.Proceed() && FInput.Pop(frame)) {
    const bool more = filter.Push(frame.get());
    FPosition = filter.Position();
    if (!more) break;
  }
  FInput.Abandon();
  if (!gate.Stopped()) {
    // Whatever the filter still holds must reach the encoder before the null frame drains it.
    filter.Finish();
    FEncoder->Encode(nullptr);
  }
  FPosition = filter.Position();
  // Set last, so whoever sees Done() true also reads the final position.
  FDone = true;
}
