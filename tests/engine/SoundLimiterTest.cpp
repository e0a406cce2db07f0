#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/SoundLimiter.h"

namespace {

constexpr int kLimiterRate = 48000;
constexpr float kLimiterCeiling = SoundLimiter::kCeiling;

using TPlanes = std::vector<std::vector<float>>;

// `seconds` of `channels` channels, each sample wave(channel, time).
TPlanes Sound(int channels, double seconds, const std::function<double(int, double)>& wave) {
  TPlanes planes(static_cast<size_t>(channels), std::vector<float>(size_t(seconds * kLimiterRate)));
  for (int c = 0; c < channels; ++c)
    for (size_t i = 0; i < planes[0].size(); ++i) planes[size_t(c)][i] = float(wave(c, double(i) / kLimiterRate));
  return planes;
}

// `in` through a limiter in blocks of `block` samples, drained at the end: all that leaves it.
TPlanes Limit(const TPlanes& in, int block) {
  SoundLimiter limiter(int(in.size()), kLimiterRate);
  TPlanes out(in.size()), buffer(in.size(), std::vector<float>(size_t(std::max(block, limiter.Delay()))));
  std::vector<float*> planes;
  for (auto& b : buffer) planes.push_back(b.data());
  const auto take = [&](int given) {
    for (size_t c = 0; c < in.size(); ++c) out[c].insert(out[c].end(), buffer[c].begin(), buffer[c].begin() + given);
  };
  for (size_t at = 0; at < in[0].size(); at += size_t(block)) {
    const int count = int(std::min(in[0].size() - at, size_t(block)));
    for (size_t c = 0; c < in.size(); ++c) std::copy_n(in[c].begin() + ptrdiff_t(at), count, buffer[c].begin());
    take(limiter.Process(planes.data(), nullptr, nullptr, count));
  }
  take(limiter.Drain(planes.data()));
  return out;
}

double Peak(const TPlanes& planes) {
  double peak = 0;
  for (const auto& plane : planes)
    for (float sample : plane) peak = std::max(peak, double(std::fabs(sample)));
  return peak;
}

TEST(SoundLimiter, SoundUnderTheCeilingLeavesExactlyAsItCame) {
  // Peaks just under the ceiling, two channels apart.
  const TPlanes in = Sound(2, 1.0, [](int c, double t) {
    return 0.999 * kLimiterCeiling * std::sin(2 * M_PI * (c ? 330 : 220) * t) * std::sin(2 * M_PI * 3 * t);
  });
  for (int block : {1, 37, 1024}) {
    SCOPED_TRACE(block);
    EXPECT_EQ(Limit(in, block), in);
  }
}

// Six channels at -1 dBFS peaking together, mixed as a decoder mixes them, pass full scale by
// 6.6 dB: every sample leaves under the ceiling, and the sound far from the peaks as it came.
TEST(SoundLimiter, NoSampleLeavesPastTheCeilingAndSoundAwayFromThePeaksIsUntouched) {
  const double loud = 0.891 * (1 + 2 * std::sqrt(0.5));
  const TPlanes in = Sound(2, 4.0, [&](int c, double t) {
    const double level = t >= 1.0 && t < 1.5 ? loud : 0.3;
    return level * std::sin(2 * M_PI * (c ? 440 : 550) * t);
  });
  const TPlanes out = Limit(in, 1024);
  ASSERT_EQ(out[0].size(), in[0].size());
  EXPECT_LE(Peak(out), kLimiterCeiling * 1.000001);
  // Before the look-ahead reaches the loud part, and once the gain is back after it.
  const auto same = [&](double from, double to) {
    for (size_t c = 0; c < in.size(); ++c)
      for (size_t i = size_t(from * kLimiterRate); i < size_t(to * kLimiterRate); ++i)
        if (out[c][i] != in[c][i]) return false;
    return true;
  };
  EXPECT_TRUE(same(0, 0.994));
  EXPECT_FALSE(same(0.994, 1.0));
  EXPECT_TRUE(same(3.5, 4.0));
}

// A wave's peaks may lie between its samples: a tone at a quarter of the rate whose samples all
// fall halfway up its slopes, at 0.71 of its peak, under the ceiling, though the wave, which
// an encoder codes and a player rebuilds, peaks past full scale (the limiter let it through). It is
// held under the ceiling: its samples at 0.71 of it.
TEST(SoundLimiter, PeaksBetweenSamplesStayUnderTheCeiling) {
  const TPlanes in = Sound(1, 0.5, [](int, double t) { return std::sin(2 * M_PI * kLimiterRate / 4 * t + M_PI / 4); });
  const TPlanes out = Limit(in, 1024);
  double peak = 0;
  for (size_t i = size_t(0.1 * kLimiterRate); i < out[0].size(); ++i) peak = std::max(peak, double(std::fabs(out[0][i])));
  // The points between samples are estimated within 1 % at this frequency.
  EXPECT_LE(peak / std::sqrt(0.5), kLimiterCeiling * 1.01);
  EXPECT_GT(peak / std::sqrt(0.5), kLimiterCeiling * 0.97);
}

// A loud steady sound, a bass note's as a voice's, is lowered by a steady gain: no ripple within
// its cycles (which would distort it) and no rise and fall between them (which would pump).
TEST(SoundLimiter, ALoudSteadySoundKeepsASteadyGain) {
  for (double frequency : {50.0, 150.0, 1000.0}) {
    SCOPED_TRACE(frequency);
    const TPlanes in = Sound(1, 1.0, [&](int, double t) { return 1.5 * std::sin(2 * M_PI * frequency * t); });
    const TPlanes out = Limit(in, 512);
    double least = 1, most = 0;
    for (size_t i = size_t(0.1 * kLimiterRate); i < in[0].size(); ++i)
      if (std::fabs(in[0][i]) > 0.1) {
        const double gain = out[0][i] / in[0][i];
        least = std::min(least, gain);
        most = std::max(most, gain);
      }
    EXPECT_NEAR(least, kLimiterCeiling / 1.5, 0.001);
    EXPECT_LT(most / least, 1.0001);
  }
}

}  // namespace
