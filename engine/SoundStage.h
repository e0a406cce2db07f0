#pragma once
// The sound stage of a conversion: takes decoded sound on the source time line, filters it
// (AudioFilter: resampling, volume, the range, the time stamps) and encodes it.
//
//   decoded sound --> sound filter --> sound encoder --> output file (or a spool)

#include <atomic>
#include <optional>

#include "engine/DecodeStage.h"
#include "engine/EncodeStage.h"
#include "engine/StageGate.h"
#include "rtl/Types.h"

class SoundStage {
 public:
  // `volume` in per cent; `start` and `length` in 100 ns (length <= 0: to the end).
  SoundStage(FrameQueue& input, EncodeStage encoder, Integer volume, Int64 start, Int64 length);

  // Filters and encodes until the sound or the range ends (then drains the encoder), or the gate
  // stops; abandons the input queue at the end.
  void Run(StageGate& gate);
  // Frees the encoder once the stage has ended.
  void Release() { FEncoder.reset(); }

  // How far the sound has got, 100 ns on the source time line.
  Int64 Position() const { return FPosition.load(); }
  bool Done() const { return FDone.load(); }
  // Sound frames given to the encoder.
  Int64 FramesEncoded() const { return FEncoded.load(); }

 private:
  FrameQueue& FInput;
  std::optional<EncodeStage> FEncoder;
  Integer FVolume;
  Int64 FStart;
  Int64 FLength;
  std::atomic<Int64> FPosition;
  std::atomic<bool> FDone{false};
  std::atomic<Int64> FEncoded{0};
};
