#pragma once
// The values sound takes between its samples. A peak may lie between two samples, past both:
// sound rebuilt from its samples (by an encoder, which codes the wave and not the samples, or by
// a player) reaches it. Noise that spans the whole band (a film's bursts of wide noise) held with
// its samples 2 dB under full scale peaks between them at +0.4 dBFS. This estimates the wave at
// three points between each two samples (four times their rate), a few samples behind the last
// one taken: each signal's samples through a short windowed-sinc filter for each point.

#include <cstddef>
#include <vector>

class SoundBetweenSamples {
 public:
  // The points looked at for each sample: the sample itself (0) and the ones after it.
  static constexpr int kPoints = 4;
  // The samples each point is estimated from, and how far behind the last one taken it lies.
  static constexpr int kTaps = 12;
  static constexpr int kLag = kTaps / 2;

  explicit SoundBetweenSamples(int signals);

  // Takes the next sample of `signal`; Advance() once each signal has taken its.
  void Take(int signal, float sample) {
    FHistory[size_t(signal) * kRing + size_t(FPos)] = sample;
    FHistory[size_t(signal) * kRing + size_t(FPos + kTaps)] = sample;
  }
  void Advance() { FPos = (FPos + 1) % kTaps; }
  // The values of `signal` at the kPoints points from the sample kLag before the last taken (0
  // before any), a quarter of a sample apart: points[0] is that sample itself.
  void Points(int signal, float* points) const;
  // No point lies further from zero than this many times the largest of the kTaps last samples
  // it is estimated from.
  static float Bound();

 private:
  static constexpr int kRing = 2 * kTaps;  // each sample twice: the last kTaps in a row from FPos
  std::vector<float> FHistory;
  int FPos = 0;
};
