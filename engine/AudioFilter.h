#pragma once
// The sound filter of a conversion: resamples decoded sound to the encoder's rate and channels
// (SoundResampler, whose mix to fewer channels never passes full scale), applies the volume, cuts
// it to the converted range (sample-exact, with silence where the sound starts later than the
// range) and hands it on in frames of the encoder's size. The samples follow the sound's time
// stamps, as a player plays them: where a frame starts before the end of the sound taken so far
// (files joined by copying, each part bringing its encoder's lead-in again) the overlap is
// dropped, and where it starts after it by more than a frame (a gap) silence fills the gap, so
// that the sound stays with the pictures to the end. A frame that comes up to its own length late
// is a stamp that jitters (a program stream's), and the sound runs on.

#include <functional>

#include "engine/AvHandles.h"
#include "engine/SoundResampler.h"
#include "rtl/Types.h"

class AudioFilter {
 public:
  using Sink = std::function<void(AVFrame*)>;

  // `encoder` is opened; `start` and `length` are 100-ns units on the source time line
  // (length <= 0: to the end); `sink` gets frames with pts counted in samples from 0.
  AudioFilter(const AVCodecContext* encoder, Integer volumePercent, Int64 start, Int64 length, Sink sink);

  // Takes one decoded frame (pts in 100 ns); false once the range is complete.
  bool Push(const AVFrame* decoded);
  // Passes on what is left at the end of the source.
  void Finish();
  // The source time reached so far, 100 ns.
  Int64 Position() const;

 private:
  // Keeps the samples in step with the frame's time stamp: silence for a gap before it, or the
  // number of its first samples to drop, which overlap the sound taken before.
  int FollowTime(const AVFrame* decoded);
  void ConvertSilence(const AVFrame* like, Int64 samples);
  // Resamples `samples` samples from `planes`, in the decoded frames' layout; null drains.
  void Convert(const uint8_t* const* planes, int samples);
  void Append(uint8_t** planes, int samples);
  void Emit(bool last);

  const AVCodecContext* FEncoder;
  float FGain;
  Int64 FStart;
  Int64 FLimit;  // samples of the range at the output rate; -1 without a limit
  Sink FSink;
  SoundResampler FResampler;
  AvAudioFifoPtr FFifo;
  bool FStarted = false;
  Int64 FAnchor = 0;  // the source time of the sample taken at FAnchor's frame, 100 ns
  Int64 FTaken = 0;   // samples at the input's rate taken since FAnchor
  Int64 FSkip = 0;     // output samples still to drop before the range starts
  Int64 FQueued = 0;   // samples taken into the range so far
  Int64 FEmitted = 0;  // samples handed to the sink
};
