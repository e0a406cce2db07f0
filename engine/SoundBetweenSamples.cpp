#include "engine/SoundBetweenSamples.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// For each of the kTaps samples around it, from the oldest, its weight in each point (laid out
// tap by tap, so that the points add up side by side): in the sample itself all; in the points
// after it sinc under a Hann window, scaled to add up to one so that a slow wave keeps its level
// exactly. At a rate of 48 kHz its error stays under 0.03 % to 1 kHz, 0.2 % to 10 kHz and 2.3 %
// at 18 kHz; nearer the band's end it reads peaks low (by 19 % at 20 kHz).
using TWeights = std::array<std::array<float, SoundBetweenSamples::kPoints>, SoundBetweenSamples::kTaps>;

const TWeights& Weights() {
  static const TWeights weights = [] {
    constexpr int taps = SoundBetweenSamples::kTaps, lag = SoundBetweenSamples::kLag;
    TWeights w{};
    w[lag - 1][0] = 1;
    for (int point = 1; point < SoundBetweenSamples::kPoints; ++point) {
      double sum = 0;
      std::array<double, taps> h{};
      for (int tap = 0; tap < taps; ++tap) {
        // The sample's distance from the point: the oldest lies kLag - 1 samples before the
        // sample the point follows, the newest kLag after it.
        const double x = double(point) / SoundBetweenSamples::kPoints - double(tap - (lag - 1));
        h[size_t(tap)] = std::sin(M_PI * x) / (M_PI * x) * (0.5 + 0.5 * std::cos(M_PI * x / lag));
        sum += h[size_t(tap)];
      }
      for (int tap = 0; tap < taps; ++tap) w[size_t(tap)][size_t(point)] = float(h[size_t(tap)] / sum);
    }
    return w;
  }();
  return weights;
}

}  // namespace

SoundBetweenSamples::SoundBetweenSamples(int signals) : FHistory(size_t(signals) * kRing, 0.0f) {}

void SoundBetweenSamples::Points(int signal, float* points) const {
  // The last kTaps samples in a row, the oldest first.
  const float* samples = &FHistory[size_t(signal) * kRing + size_t(FPos)];
  const TWeights& w = Weights();
  std::array<float, kPoints> sum{};
  for (int tap = 0; tap < kTaps; ++tap)
    for (int point = 0; point < kPoints; ++point) sum[size_t(point)] += w[size_t(tap)][size_t(point)] * samples[tap];
  std::copy(sum.begin(), sum.end(), points);
}

float SoundBetweenSamples::Bound() {
  static const float bound = [] {
    float most = 1;
    for (int point = 1; point < SoundBetweenSamples::kPoints; ++point) {
      float sum = 0;
      for (const auto& tap : Weights()) sum += std::fabs(tap[size_t(point)]);
      most = std::max(most, sum);
    }
    return most;
  }();
  return bound;
}
