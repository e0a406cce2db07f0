#include "engine/SoundLimiter.h"

#include <algorithm>
#include <cmath>

namespace {

// 1 dB under full scale: what the sound encoders make of a peak there stays under full scale
// (their filters and quantising overshoot a sharp peak by a few tenths of a decibel).
constexpr float kCeiling = 0.891f;
// The gain reaches what a peak needs over this time before it,
constexpr double kLookAheadSeconds = 0.005;
// keeps it this long after (a bass note's cycle, so that its peaks do not make the gain ripple),
constexpr double kHoldSeconds = 0.015;
// then goes back to 1 with this time constant: slow enough not to pump.
constexpr double kReleaseSeconds = 0.12;
// A gain this close to 1 is 1: the sound leaves untouched again.
constexpr float kLeastShortfall = 1e-6f;

}  // namespace

SoundLimiter::SoundLimiter(int channels, int rate)
    : FChannels(std::max(channels, 1)),
      FDelay(std::max(1, int(std::lround(kLookAheadSeconds * rate)))),
      FWindow(FDelay + int(std::lround(kHoldSeconds * rate)) + 1),
      FRelease(float(std::exp(-1 / (kReleaseSeconds * std::max(rate, 1))))),
      FLine(size_t(FChannels) * size_t(FDelay), 0.0f),
      FRecent(size_t(FDelay) + 1, 1.0f),
      FRecentSum(double(FDelay) + 1) {}

int SoundLimiter::Held() const { return int(std::min<int64_t>(FTaken, FDelay)); }

float SoundLimiter::GainFor(float needed) {
  const int64_t index = FTaken;
  while (!FNeeds.empty() && FNeeds.back().Gain >= needed) FNeeds.pop_back();
  FNeeds.push_back({index, needed});
  while (FNeeds.front().Index <= index - FWindow) FNeeds.pop_front();
  // Every gain before smoothing meets the needs of the window around it, and the sample leaving
  // lies in the windows of all those it is smoothed over: its gain meets its need. The way back
  // to 1 is kept as the gain's distance from it, which a float keeps to the end.
  FShortfall *= FRelease;
  if (FShortfall < kLeastShortfall) FShortfall = 0;
  FShortfall = std::max(FShortfall, 1 - FNeeds.front().Gain);
  const float held = 1 - FShortfall;

  float& oldest = FRecent[size_t(FRecentPos)];
  FRecentBelow += (held < 1 ? 1 : 0) - (oldest < 1 ? 1 : 0);
  FRecentSum += double(held) - double(oldest);
  oldest = held;
  FRecentPos = (FRecentPos + 1) % int(FRecent.size());
  if (FRecentBelow == 0) {
    // Exactly 1, and the sum without what adding and taking away left over.
    FRecentSum = double(FRecent.size());
    return 1;
  }
  return float(FRecentSum / double(FRecent.size()));
}

int SoundLimiter::Process(float* const* planes, int samples, bool limit) {
  int out = 0;
  for (int i = 0; i < samples; ++i) {
    float peak = 0;
    for (int c = 0; c < FChannels && limit; ++c) peak = std::max(peak, std::fabs(planes[c][i]));
    const float gain = GainFor(peak > kCeiling ? kCeiling / peak : 1.0f);
    const bool leaving = FTaken >= FDelay;
    for (int c = 0; c < FChannels; ++c) {
      float& held = FLine[size_t(c) * size_t(FDelay) + size_t(FLinePos)];
      const float in = planes[c][i];  // read before a sample leaving is written in its place
      if (leaving) planes[c][out] = held * gain;
      held = in;
    }
    FLinePos = (FLinePos + 1) % FDelay;
    ++FTaken;
    if (leaving) ++out;
  }
  return out;
}

int SoundLimiter::Drain(float* const* planes) {
  for (int c = 0; c < FChannels; ++c) std::fill(planes[c], planes[c] + FDelay, 0.0f);
  return Process(planes, FDelay);
}
