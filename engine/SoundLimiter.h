#pragma once
// A look-ahead limiter for sound mixed down from more channels than two: the mix keeps the levels
// the source states without scaling them down, so where its channels peak together it would pass
// full scale. The limiter sees each peak a few milliseconds ahead and lowers the gain to it
// smoothly over that time, so that neither a sample nor the wave between two samples
// (SoundBetweenSamples: what an encoder codes and a player rebuilds) passes the ceiling, holds the gain a while (over a
// bass note's cycle) and lets it back up slowly, so that speech under loud effects does not pump.
// Where the sound stays under the ceiling it leaves exactly as it came, only later by the
// look-ahead.
//
// The voice (a surround source's centre, which carries the dialogue) has a gain of its own: the
// rest of the mix is held back first, as far as the voice leaves room under the ceiling, and the
// voice is lowered only where it alone would pass it. A steady voice stays steady under loud
// effects in the other channels: it is what a listener follows.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/SoundBetweenSamples.h"

class SoundLimiter {
 public:
  // 2 dB under full scale. The sound encoders take a peak past the sound they are given: they
  // drop or rebuild (as noise of the same power) what they cannot keep, and a mix held at its
  // ceiling comes back with its peaks spread around it. A loud film's mix (noise that swells in
  // front, a voice, bursts of wide noise behind) held 1 dB under full scale decoded at up to
  // +1.0 dBFS (WMV mono). Held 2 dB under with its samples alone, its wave still peaked between
  // them at +0.4 dBFS, and WMA at 48 kHz decoded at +0.7 dBFS whatever the ceiling; with the wave
  // held too, the profiles' sound as they come, at their lowest rates and bit rates and WMA at
  // 48 kHz stays at or under -0.32 dBFS. Each decibel lower costs a loud film's mean level about 0.6 dB
  // (the film of the engine's tests: 0.4 dB under its mix at 1 dB, 1.0 at 2 dB, 1.7 at 3).
  static constexpr float kCeiling = 0.794f;
  // 4 dB under full scale, for the WMA encoder: on a loud film's wide noise it takes the peaks
  // further past the sound it is given than the others do, at any bit rate: held 2 dB under, its
  // sound decoded at up to +0.9 dBFS (mono, 48 kbit/s) and +0.1 in stereo at 96 kbit/s (the Zune
  // profile's), where MP3's stayed 1 dB under full scale.
  static constexpr float kWmaCeiling = 0.631f;

  // `ceiling`: the most a sample, or the wave between two, may reach, of full scale.
  SoundLimiter(int channels, int rate, float ceiling = kCeiling);

  // Takes `samples` samples of each channel at `planes` (planar float, the mix without the voice)
  // and of the voice at `voice` (null: none), which channel c carries at `weights[c]`, and writes
  // in the place of `planes` the mixed samples that leave it, those taken Delay() samples before:
  // fewer than taken while the first Delay() samples fill the look-ahead. Returns how many.
  // Without `limit` the samples taken need no gain: once the gains are back at 1 they leave as
  // they came (a broadcast that goes over from surround to stereo).
  int Process(float* const* planes, const float* voice, const float* weights, int samples, bool limit = true);
  // At the end: writes the samples it still holds into `planes`, which have room for Delay()
  // samples; returns how many.
  int Drain(float* const* planes);
  // Samples taken that have not left yet, at most Delay() (the look-ahead and the lag of the
  // points between samples, SoundBetweenSamples::kLag).
  int Held() const;
  int Delay() const { return FDelay; }

 private:
  // One gain: for each sample taken the gain it needs, for each sample leaving the gain it gets,
  // which meets its need and every need a look-ahead after it and a hold before, smoothed.
  class TEnvelope {
   public:
    TEnvelope(int delay, int window, float release);
    // The gain for the sample leaving now, given the gain the sample taken now needs.
    float Next(float needed);

   private:
    int FWindow;     // samples whose needs the gain meets: look-ahead, hold and the one leaving
    float FRelease;  // share of the gain's distance from 1 left after each sample
    int64_t FTaken = 0;
    // The least needed gain over the window, as a queue of rising minima.
    struct TNeed {
      int64_t Index;
      float Gain;
    };
    std::deque<TNeed> FNeeds;
    float FShortfall = 0;  // 1 less the gain before smoothing
    // The smoothed gain: the mean of the last look-ahead + 1 gains before smoothing.
    std::vector<float> FRecent;
    int FRecentPos = 0;
    double FRecentSum;
    int FRecentBelow = 0;  // how many of them lie below 1
  };

  // The gains the sample SoundBetweenSamples::kLag before the last taken needs, with the points
  // between it and the next: the rest's and the voice's.
  void Need(float& restNeed, float& voiceNeed) const;

  int FChannels;
  float FCeiling;
  int FLookAhead;  // samples
  int FDelay;      // the look-ahead and the lag of the points between samples
  int64_t FTaken = 0;
  // The samples held, Delay() per channel in a ring: the rest of the mix, and the voice as each
  // channel carries it.
  std::vector<float> FLine, FVoiceLine;
  int FLinePos = 0;
  // The rest of the mix in each channel and the voice, for the points between their samples,
  // the weight each channel gives the voice, and the last sample taken whose points may come
  // near the ceiling.
  SoundBetweenSamples FBetween;
  std::vector<float> FWeights;
  int64_t FLastLoud = INT64_MIN / 2;
  TEnvelope FRestGain, FVoiceGain;
};
