#include "engine/SoundResampler.h"

#include <climits>
#include <cmath>
#include <vector>

extern "C" {
#include <libavutil/downmix_info.h>
#include <libavutil/opt.h>
}

#include "engine/EngineError.h"

namespace {

// -3 dB, as FFmpeg mixes centre and surrounds where the stream states no level.
constexpr double kMinus3dB = 0.7071067811865476;

// A level a stream may state: a gain, not past what E-AC-3 allows (+10 dB for the LFE).
double StatedLevel(double level, double otherwise) {
  return std::isfinite(level) && level >= 0 && level <= 4 ? level : otherwise;
}

}  // namespace

SoundResampler::SoundResampler(const AVChannelLayout& out, int rate, float ceiling)
    : FRate(rate), FCeiling(ceiling) {
  if (av_channel_layout_copy(&FOut, &out) < 0) throw std::bad_alloc();
}

SoundResampler::~SoundResampler() {
  av_channel_layout_uninit(&FOut);
  av_channel_layout_uninit(&FIn);
}

void SoundResampler::Follow(const AVFrame* decoded) {
  AVChannelLayout in{};
  // Channels in no known order are taken in the usual order for their count.
  if (decoded->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&decoded->ch_layout) == 0)
    av_channel_layout_default(&in, decoded->ch_layout.nb_channels);
  else if (av_channel_layout_copy(&in, &decoded->ch_layout) < 0)
    throw std::bad_alloc();
  double centre = -1, surround = -1, lfe = -1;
  if (in.nb_channels > 2 && in.nb_channels > FOut.nb_channels) {
    centre = surround = kMinus3dB;
    lfe = 0;
    if (const AVFrameSideData* side = av_frame_get_side_data(decoded, AV_FRAME_DATA_DOWNMIX_INFO)) {
      const auto* info = reinterpret_cast<const AVDownmixInfo*>(side->data);
      centre = StatedLevel(info->center_mix_level, centre);
      surround = StatedLevel(info->surround_mix_level, surround);
      lfe = StatedLevel(info->lfe_mix_level, lfe);
    }
  }
  if (FContext && av_channel_layout_compare(&in, &FIn) == 0 && decoded->sample_rate == FInRate &&
      decoded->format == FInFormat && centre == FCentre && surround == FSurround && lfe == FLfe) {
    av_channel_layout_uninit(&in);
    return;
  }
  FContext.reset();
  av_channel_layout_uninit(&FIn);
  FIn = in;
  FInRate = decoded->sample_rate;
  FInFormat = decoded->format;
  FCentre = centre;
  FSurround = surround;
  FLfe = lfe;
  FVoiceWeights.clear();
  const int voice = centre >= 0 ? av_channel_layout_index_from_channel(&FIn, AV_CHAN_FRONT_CENTER) : -1;
  // With a voice, the output's channels without it and the voice as a channel of its own.
  AVChannelLayout out{};
  if (voice >= 0)
    av_channel_layout_default(&out, FOut.nb_channels + 1);
  else if (av_channel_layout_copy(&out, &FOut) < 0)
    throw std::bad_alloc();
  SwrContext* context = nullptr;
  int error = swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_FLTP, FRate, &FIn, AVSampleFormat(FInFormat), FInRate,
                                  0, nullptr);
  av_channel_layout_uninit(&out);
  SwrContextPtr owned(context);
  if (centre >= 0) {
    // Summed as FFmpeg sums them for a float output (not scaled down); the limiter keeps the peaks.
    std::vector<double> matrix(size_t(FOut.nb_channels + 1) * size_t(FIn.nb_channels), 0.0);
    if (error >= 0)
      error = swr_build_matrix2(&FIn, &FOut, centre, surround, lfe, INT_MAX, 1.0, matrix.data(), FIn.nb_channels,
                                AV_MATRIX_ENCODING_NONE, nullptr);
    if (voice >= 0) {
      for (int o = 0; o < FOut.nb_channels; ++o) {
        double& weight = matrix[size_t(o) * size_t(FIn.nb_channels) + size_t(voice)];
        FVoiceWeights.push_back(float(weight));
        weight = 0;
      }
      matrix[size_t(FOut.nb_channels) * size_t(FIn.nb_channels) + size_t(voice)] = 1;
    }
    if (error >= 0) error = swr_set_matrix(context, matrix.data(), FIn.nb_channels);
    if (!FLimiter) FLimiter = std::make_unique<SoundLimiter>(FOut.nb_channels, FRate, FCeiling);
  } else if (error >= 0) {
    // The normalised mix (see the header): FFmpeg sums channels into one as they come.
    error = av_opt_set_double(context, "rematrix_maxval", 1.0, 0);
  }
  if (error >= 0) error = swr_init(context);
  if (error < 0) RaiseEngineError(erDecoderFailed, "cannot resample the sound: " + AvErrorText(error));
  FContext = std::move(owned);
}

int SoundResampler::OutSamples(int samples) const {
  if (!FContext) return 0;
  const int resampled = swr_get_out_samples(FContext.get(), samples);
  if (resampled < 0) RaiseEngineError(erDecoderFailed, "cannot resample the sound: " + AvErrorText(resampled));
  return resampled + (FLimiter ? FLimiter->Delay() : 0);
}

int SoundResampler::Convert(const uint8_t* const* planes, int samples, uint8_t* const* out, int capacity) {
  if (!FContext) return 0;
  std::vector<float*> channels(static_cast<size_t>(FOut.nb_channels));
  for (size_t c = 0; c < channels.size(); ++c) channels[c] = reinterpret_cast<float*>(out[c]);
  // The voice comes out as one more channel, mixed in by the limiter.
  const bool voice = !FVoiceWeights.empty();
  if (voice) {
    if (FVoice.size() < size_t(capacity)) FVoice.resize(size_t(capacity));
    channels.push_back(FVoice.data());
  }
  const int resampled = swr_convert(FContext.get(), reinterpret_cast<uint8_t**>(channels.data()), capacity,
                                    const_cast<const uint8_t**>(planes), samples);
  if (resampled < 0) RaiseEngineError(erDecoderFailed, "cannot resample the sound: " + AvErrorText(resampled));
  if (!FLimiter) return resampled;
  if (voice) channels.pop_back();
  int given = FLimiter->Process(channels.data(), voice ? FVoice.data() : nullptr, FVoiceWeights.data(), resampled,
                                FCentre >= 0);
  if (planes == nullptr) {
    for (float*& channel : channels) channel += given;
    given += FLimiter->Drain(channels.data());
  }
  return given;
}
