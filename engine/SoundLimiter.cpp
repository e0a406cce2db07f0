#include "engine/SoundLimiter.h"

#include <algorithm>
#include <cmath>

namespace {

// The gain reaches what a peak needs over this time before it,
constexpr double kLookAheadSeconds = 0.005;
// keeps it this long after (a bass note's cycle, so that its peaks do not make the gain ripple),
constexpr double kHoldSeconds = 0.015;
// then goes back to 1 with this time constant: slow enough not to pump.
constexpr double kReleaseSeconds = 0.12;
// A gain this close to 1 is 1: the sound leaves untouched again.
constexpr float kLeastShortfall = 1e-6f;

int LookAhead(int rate) { return std::max(1, int(std::lround(kLookAheadSeconds * rate))); }

}  // namespace

SoundLimiter::TEnvelope::TEnvelope(int delay, int window, float release)
    : FWindow(window), FRelease(release), FRecent(size_t(delay) + 1, 1.0f), FRecentSum(double(delay) + 1) {}

float SoundLimiter::TEnvelope::Next(float needed) {
  const int64_t index = FTaken++;
  // A need of 1 asks nothing: the queue holds only needs below it, and is empty where none is.
  if (needed < 1) {
    while (!FNeeds.empty() && FNeeds.back().Gain >= needed) FNeeds.pop_back();
    FNeeds.push_back({index, needed});
  }
  while (!FNeeds.empty() && FNeeds.front().Index <= index - FWindow) FNeeds.pop_front();
  // Every gain before smoothing meets the needs of the window around it, and the sample leaving
  // lies in the windows of all those it is smoothed over: its gain meets its need. The way back
  // to 1 is kept as the gain's distance from it, which a float keeps to the end.
  FShortfall *= FRelease;
  if (FShortfall < kLeastShortfall) FShortfall = 0;
  if (!FNeeds.empty()) FShortfall = std::max(FShortfall, 1 - FNeeds.front().Gain);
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

SoundLimiter::SoundLimiter(int channels, int rate, float ceiling)
    : FChannels(std::max(channels, 1)),
      FCeiling(ceiling),
      FLookAhead(LookAhead(rate)),
      FDelay(FLookAhead + SoundBetweenSamples::kLag),
      FLine(size_t(FChannels) * size_t(FDelay), 0.0f),
      FVoiceLine(FLine.size(), 0.0f),
      FBetween(FChannels + 1),
      FWeights(size_t(FChannels), 0.0f),
      FRestGain(FLookAhead, FLookAhead + int(std::lround(kHoldSeconds * rate)) + 1,
                float(std::exp(-1 / (kReleaseSeconds * std::max(rate, 1))))),
      FVoiceGain(FRestGain) {}  // alike, and as new

int SoundLimiter::Held() const { return int(std::min<int64_t>(FTaken, FDelay)); }

void SoundLimiter::Need(float& restNeed, float& voiceNeed) const {
  restNeed = voiceNeed = 1;
  // Far from the ceiling no point between the samples comes near it either.
  if (FTaken - FLastLoud >= SoundBetweenSamples::kTaps) return;
  constexpr int points = SoundBetweenSamples::kPoints;
  float voice[points], rest[points];
  FBetween.Points(FChannels, voice);  // the signal it keeps the voice in
  float voicePeak = 0;
  for (int c = 0; c < FChannels; ++c)
    for (float at : voice) voicePeak = std::max(voicePeak, std::fabs(FWeights[size_t(c)] * at));
  voiceNeed = voicePeak > FCeiling ? FCeiling / voicePeak : 1.0f;
  // The rest gets what room the voice leaves under the ceiling in each channel, its sign
  // counted: a rest against the voice's sign may reach the ceiling itself, one with it the
  // ceiling less the voice.
  for (int c = 0; c < FChannels; ++c) {
    FBetween.Points(c, rest);
    for (int point = 0; point < points; ++point) {
      const float withVoice = voiceNeed * FWeights[size_t(c)] * voice[point];
      const float room = withVoice * rest[point] >= 0 ? FCeiling - std::fabs(withVoice) : FCeiling;
      if (std::fabs(rest[point]) > room) restNeed = std::min(restNeed, room / std::fabs(rest[point]));
    }
  }
}

int SoundLimiter::Process(float* const* planes, const float* voice, const float* weights, int samples, bool limit) {
  if (voice) std::copy_n(weights, FChannels, FWeights.begin());
  const float loud = FCeiling / SoundBetweenSamples::Bound();
  int out = 0;
  for (int i = 0; i < samples; ++i) {
    // The needs are those of the sample SoundBetweenSamples::kLag back and of the points
    // between it and the next (the voice needs a gain only where it alone passes the ceiling),
    // so the samples wait that much longer in the line.
    const float inVoice = voice ? voice[i] : 0.0f;
    for (int c = 0; c < FChannels; ++c) {
      FBetween.Take(c, planes[c][i]);
      if (limit && std::fabs(planes[c][i]) + std::fabs(FWeights[size_t(c)] * inVoice) > loud) FLastLoud = FTaken;
    }
    FBetween.Take(FChannels, inVoice);
    FBetween.Advance();
    float restNeed, voiceNeed;
    Need(restNeed, voiceNeed);
    const float restGain = FRestGain.Next(restNeed);
    const float voiceGain = FVoiceGain.Next(voiceNeed);
    const bool leaving = FTaken >= FDelay;
    for (int c = 0; c < FChannels; ++c) {
      const size_t at = size_t(c) * size_t(FDelay) + size_t(FLinePos);
      // Read before a sample leaving is written in its place.
      const float in = planes[c][i];
      if (leaving) planes[c][out] = FLine[at] * restGain + FVoiceLine[at] * voiceGain;
      FLine[at] = in;
      FVoiceLine[at] = FWeights[size_t(c)] * inVoice;
    }
    FLinePos = (FLinePos + 1) % FDelay;
    ++FTaken;
    if (leaving) ++out;
  }
  return out;
}

int SoundLimiter::Drain(float* const* planes) {
  for (int c = 0; c < FChannels; ++c) std::fill(planes[c], planes[c] + FDelay, 0.0f);
  return Process(planes, nullptr, nullptr, FDelay);
}
