#pragma once
// A look-ahead limiter for sound mixed down from more channels than two: the mix keeps the levels
// the source states without scaling them down, so where its channels peak together it would pass
// full scale. The limiter sees each peak a few milliseconds ahead and lowers the gain to it
// smoothly over that time, so that no sample passes the ceiling, holds the gain a while (over a
// bass note's cycle) and lets it back up slowly, so that speech under loud effects does not pump.
// Where the sound stays under the ceiling it leaves exactly as it came, only later by the
// look-ahead.

#include <cstdint>
#include <deque>
#include <vector>

class SoundLimiter {
 public:
  SoundLimiter(int channels, int rate);

  // Takes `samples` samples of each channel at `planes` (planar float) and writes in their place
  // the samples that leave it, those taken Delay() samples before: fewer than taken while the
  // first Delay() samples fill the look-ahead. Returns how many. Without `limit` the samples
  // taken need no gain: once the gain is back at 1 they leave as they came (a broadcast that
  // goes over from surround to stereo).
  int Process(float* const* planes, int samples, bool limit = true);
  // At the end: writes the samples it still holds into `planes`, which have room for Delay()
  // samples; returns how many.
  int Drain(float* const* planes);
  // Samples taken that have not left yet, at most Delay().
  int Held() const;
  int Delay() const { return FDelay; }

 private:
  // The gain for the sample leaving now, given the gain the sample taken now needs.
  float GainFor(float needed);

  int FChannels;
  int FDelay;            // look-ahead, samples
  int FWindow;           // samples whose needs the gain meets: look-ahead, hold and the one leaving
  float FRelease;        // share of the gain's distance from 1 left after each sample
  int64_t FTaken = 0;
  std::vector<float> FLine;  // the samples held, Delay() per channel, in a ring
  int FLinePos = 0;
  // The least needed gain over the window, as a queue of rising minima.
  struct TNeed {
    int64_t Index;
    float Gain;
  };
  std::deque<TNeed> FNeeds;
  float FShortfall = 0;  // 1 less the gain before smoothing
  // The smoothed gain: the mean of the last Delay() + 1 gains before smoothing.
  std::vector<float> FRecent;
  int FRecentPos = 0;
  double FRecentSum;
  int FRecentBelow = 0;  // how many of them lie below 1
};
