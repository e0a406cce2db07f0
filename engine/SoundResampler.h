#pragma once
// Decoded sound brought to one output's rate and channels, as planar float: the conversion's
// sound filter and the preview's sound device take it alike. A file's sound may change its rate,
// format, channels or mix levels along the way; each change sets the resampler up again.
//
// Surround sound (more than two channels) mixed to fewer is mixed as decoders and the ffmpeg
// program mix it, at the levels the stream states: AC-3 and E-AC-3 carry the centre's and the
// surrounds' (and E-AC-3 the LFE's) mix levels, other streams take centre and surrounds at -3 dB
// and leave the LFE out; side channels count as surrounds. The mix is not scaled down: a 5.1 film
// keeps its dialogue and its loudness. Where its channels peak together it would pass full scale,
// so it goes through a look-ahead limiter (SoundLimiter), which touches only those peaks and
// holds the other channels back before the centre's voice: the resampler gives it the mix
// without the centre and the centre apart.
// Stereo and mono sources are mixed as before: where channels come together (stereo to mono)
// their weights are scaled to add up to one, so that the mix never passes full scale and a sound
// both carry keeps its level; stereo to stereo and mono to mono stay untouched, mono to stereo is
// at -3 dB a channel (the same power).

#include <memory>
#include <vector>

#include "engine/AvHandles.h"
#include "engine/SoundLimiter.h"

class SoundResampler {
 public:
  // `ceiling`: the limiter's, for the encoder that takes the sound (SoundLimiter).
  SoundResampler(const AVChannelLayout& out, int rate, float ceiling = SoundLimiter::kCeiling);
  ~SoundResampler();
  SoundResampler(const SoundResampler&) = delete;
  SoundResampler& operator=(const SoundResampler&) = delete;

  // Ready for frames like `decoded`: set up again where its rate, format, channels or mix levels
  // differ from those of the frames before.
  void Follow(const AVFrame* decoded);
  // The rate of the frames it takes, 0 until Follow.
  int InRate() const { return FInRate; }

  // The most samples Convert gives for `samples` samples taken (0: for draining).
  int OutSamples(int samples) const;
  // Converts `samples` samples at `planes`, laid out as the frames followed, into `out` (a plane
  // of `capacity` floats a channel); null `planes` drains what it holds, at the end. Returns the
  // samples written. They lag behind those taken by Held(). Raises EEngineError erDecoderFailed.
  int Convert(const uint8_t* const* planes, int samples, uint8_t* const* out, int capacity);
  // Samples the limiter holds back; 0 without one.
  int Held() const { return FLimiter ? FLimiter->Held() : 0; }

 private:
  AVChannelLayout FOut{};
  int FRate;
  float FCeiling;
  SwrContextPtr FContext;
  AVChannelLayout FIn{};
  int FInRate = 0;
  int FInFormat = -1;
  // The mix levels of a surround source's centre, surrounds and LFE; negative for stereo and mono.
  double FCentre = -1, FSurround = -1, FLfe = -1;
  // Made for the first surround mix and kept, limiting only surround: a broadcast that changes
  // between surround and stereo keeps its sound in one piece.
  std::unique_ptr<SoundLimiter> FLimiter;
  // A surround mix's voice (its centre, which the limiter keeps steady): the weight each output
  // channel gives it, none without one; and the voice resampled.
  std::vector<float> FVoiceWeights;
  std::vector<float> FVoice;
};
