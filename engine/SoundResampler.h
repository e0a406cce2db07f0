#pragma once
// Decoded sound brought to one output's rate, sample format and channels: the conversion's sound
// filter and the preview's sound device take it alike. A file's sound may change its rate, format
// or channels along the way; each change sets the resampler up again.
//
// A mix to fewer channels is normalised as decoders make a downmix: FFmpeg's mix (centre and
// surrounds at -3 dB, the LFE left out) scaled down where an output channel's weights add up to
// more than one, until they add up to one. No output channel then passes full scale where the input does not (six
// channels mixed to two as FFmpeg sums them came out up to 10 dB past it), and a sound that every
// input channel carries keeps its level. Where no channels come together (stereo to stereo, mono
// to stereo at -3 dB a channel, the same power) the mix stays as FFmpeg makes it.

#include "engine/AvHandles.h"

class SoundResampler {
 public:
  SoundResampler(const AVChannelLayout& out, AVSampleFormat format, int rate);
  ~SoundResampler();
  SoundResampler(const SoundResampler&) = delete;
  SoundResampler& operator=(const SoundResampler&) = delete;

  // Ready for frames like `decoded`: set up again where its rate, format or channels differ from
  // those of the frames before.
  void Follow(const AVFrame* decoded);
  // Null until Follow.
  SwrContext* Context() const { return FContext.get(); }
  // The rate of the frames it takes, 0 until Follow.
  int InRate() const { return FInRate; }

 private:
  AVChannelLayout FOut{};
  AVSampleFormat FFormat;
  int FRate;
  SwrContextPtr FContext;
  AVChannelLayout FIn{};
  int FInRate = 0;
  int FInFormat = -1;
};
