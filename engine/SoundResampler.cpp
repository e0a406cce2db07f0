#include "engine/SoundResampler.h"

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

SoundResampler::SoundResampler(const AVChannelLayout& out, int rate) : FRate(rate) {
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
  SwrContext* context = nullptr;
  int error = swr_alloc_set_opts2(&context, &FOut, AV_SAMPLE_FMT_FLTP, FRate, &FIn, AVSampleFormat(FInFormat), FInRate,
                                  0, nullptr);
  SwrContextPtr owned(context);
  if (centre >= 0) {
    // Summed as FFmpeg sums them for a float output; the limiter keeps the peaks.
    if (error >= 0) error = av_opt_set_double(context, "center_mix_level", centre, 0);
    if (error >= 0) error = av_opt_set_double(context, "surround_mix_level", surround, 0);
    if (error >= 0) error = av_opt_set_double(context, "lfe_mix_level", lfe, 0);
    if (!FLimiter) FLimiter = std::make_unique<SoundLimiter>(FOut.nb_channels, FRate);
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
  const int resampled =
      swr_convert(FContext.get(), const_cast<uint8_t**>(out), capacity, const_cast<const uint8_t**>(planes), samples);
  if (resampled < 0) RaiseEngineError(erDecoderFailed, "cannot resample the sound: " + AvErrorText(resampled));
  if (!FLimiter) return resampled;
  std::vector<float*> channels(static_cast<size_t>(FOut.nb_channels));
  for (size_t c = 0; c < channels.size(); ++c) channels[c] = reinterpret_cast<float*>(out[c]);
  int given = FLimiter->Process(channels.data(), resampled, FCentre >= 0);
  if (planes == nullptr) {
    for (float*& channel : channels) channel += given;
    given += FLimiter->Drain(channels.data());
  }
  return given;
}
