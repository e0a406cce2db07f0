#include "engine/SoundResampler.h"

extern "C" {
#include <libavutil/opt.h>
}

#include "engine/EngineError.h"

SoundResampler::SoundResampler(const AVChannelLayout& out, AVSampleFormat format, int rate)
    : FFormat(format), FRate(rate) {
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
  if (FContext && av_channel_layout_compare(&in, &FIn) == 0 && decoded->sample_rate == FInRate &&
      decoded->format == FInFormat) {
    av_channel_layout_uninit(&in);
    return;
  }
  FContext.reset();
  av_channel_layout_uninit(&FIn);
  FIn = in;
  FInRate = decoded->sample_rate;
  FInFormat = decoded->format;
  SwrContext* context = nullptr;
  int error =
      swr_alloc_set_opts2(&context, &FOut, FFormat, FRate, &FIn, AVSampleFormat(FInFormat), FInRate, 0, nullptr);
  SwrContextPtr owned(context);
  // The normalised mix (see the header): FFmpeg sums channels into one as they come.
  if (error >= 0) error = av_opt_set_double(context, "rematrix_maxval", 1.0, 0);
  if (error >= 0) error = swr_init(context);
  if (error < 0) RaiseEngineError(erDecoderFailed, "cannot resample the sound: " + AvErrorText(error));
  FContext = std::move(owned);
}
