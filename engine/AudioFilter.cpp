#include "engine/AudioFilter.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/CodecTable.h"
#include "engine/EngineError.h"

namespace {

// Time stamps further than this from where the sound taken so far ends are followed: beyond the
// millisecond to which some containers round them, so that a join's few samples of padding
// (an AAC part's last frame) do not add up, and well within a picture's length.
constexpr Int64 kInStep = 40000;  // 4 ms
// A demuxer may stamp a packet with the time of a frame that starts inside it (an MPEG program
// stream stamps each of its packets so): the stamps then come late by up to a frame and come
// back, and the samples between them run on. A frame that comes later than its frame lasts (at
// most this long, where frames are long and their stamps exact) follows a gap; one that comes
// early overlaps the sound before (a join), as no such stamp comes early.
constexpr Int64 kMostJitter = 640000;  // 64 ms
// Silence for a gap is resampled this many samples at a time.
constexpr int kSilenceChunk = 4096;

// A writable frame of planar float samples.
AvFramePtr NewSoundFrame(const AVChannelLayout& layout, int sampleRate, int samples) {
  AvFramePtr frame = NewFrame();
  frame->format = AV_SAMPLE_FMT_FLTP;
  frame->nb_samples = samples;
  frame->sample_rate = sampleRate;
  if (av_channel_layout_copy(&frame->ch_layout, &layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
    throw std::bad_alloc();
  return frame;
}

// The limiter's ceiling for the encoder: lower for one whose output goes well past the peaks it
// is given (the codec table says which).
float CeilingFor(const AVCodecContext* encoder) {
  const TCodecEntry* entry = FindAudioCodecOfEncoder(encoder->codec->name);
  return entry != nullptr && entry->PeaksOvershoot ? SoundLimiter::kWmaCeiling : SoundLimiter::kCeiling;
}

}  // namespace

AudioFilter::AudioFilter(const AVCodecContext* encoder, Integer volumePercent, Int64 start, Int64 length, Sink sink)
    : FEncoder(encoder),
      FGain(float(std::max(volumePercent, 0)) / 100.0f),
      FStart(std::max<Int64>(start, 0)),
      FLimit(length > 0 ? av_rescale(length, encoder->sample_rate, kTime100ns.den) : -1),
      FSink(std::move(sink)),
      FResampler(encoder->ch_layout, encoder->sample_rate, CeilingFor(encoder)) {
  FFifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, encoder->ch_layout.nb_channels, 4096));
  if (!FFifo) throw std::bad_alloc();
}

bool AudioFilter::Push(const AVFrame* decoded) {
  if (FLimit >= 0 && FQueued >= FLimit) return false;
  if (decoded->nb_samples <= 0 || decoded->sample_rate <= 0) return true;
  const int rateBefore = FResampler.InRate();
  FResampler.Follow(decoded);
  int drop = 0;
  if (!FStarted) {
    // The first sound decides where the range starts in it: silence when it starts late, samples
    // to drop when it starts early (a seek lands on the packet before the start).
    FStarted = true;
    const Int64 offset = av_rescale(decoded->pts - FStart, FEncoder->sample_rate, kTime100ns.den);
    if (offset > 0) {
      const int samples = int(std::min<Int64>(offset, FLimit >= 0 ? FLimit : offset));
      AvFramePtr silence = NewSoundFrame(FEncoder->ch_layout, FEncoder->sample_rate, samples);
      av_samples_set_silence(silence->extended_data, 0, silence->nb_samples, silence->ch_layout.nb_channels,
                             AV_SAMPLE_FMT_FLTP);
      Append(silence->extended_data, silence->nb_samples);
    } else {
      FSkip = -offset;
    }
    FAnchor = decoded->pts;
    FTaken = 0;
  } else if (decoded->sample_rate != rateBefore) {
    // Samples are counted at the input's rate: a new rate starts a new count where it starts.
    FAnchor = decoded->pts;
    FTaken = 0;
  } else {
    drop = FollowTime(decoded);
  }
  if (drop < decoded->nb_samples) {
    const int bytes = av_get_bytes_per_sample(AVSampleFormat(decoded->format)) * drop;
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(decoded->format));
    const int planes = planar ? decoded->ch_layout.nb_channels : 1;
    std::vector<const uint8_t*> from(static_cast<size_t>(planes));
    for (int i = 0; i < planes; ++i)
      from[size_t(i)] = decoded->extended_data[i] + (planar ? bytes : bytes * decoded->ch_layout.nb_channels);
    Convert(from.data(), decoded->nb_samples - drop);
    FTaken += decoded->nb_samples - drop;
  }
  Emit(false);
  return FLimit < 0 || FQueued < FLimit;
}

int AudioFilter::FollowTime(const AVFrame* decoded) {
  const int rate = FResampler.InRate();
  const Int64 expected = FAnchor + av_rescale(FTaken, kTime100ns.den, rate);
  const Int64 late = decoded->pts - expected;
  const Int64 frame = std::min(av_rescale(decoded->nb_samples, kTime100ns.den, rate), kMostJitter);
  if (std::llabs(late) <= kInStep || (late > 0 && late <= kInStep + frame)) return 0;
  const Int64 samples = av_rescale(std::llabs(late), rate, kTime100ns.den);
  EngineLog(TLogKind::Detail, "sound at %.3f s comes %.1f ms %s the sound before: %s", double(decoded->pts) / 1e7,
            double(std::llabs(late)) / 1e4, late > 0 ? "after" : "into", late > 0 ? "silence between" : "overlap dropped");
  if (late < 0 && samples >= decoded->nb_samples) return decoded->nb_samples;  // all of it taken already
  FAnchor = decoded->pts;
  FTaken = 0;
  if (late > 0) {
    ConvertSilence(decoded, samples);
    return 0;
  }
  // The frame's samples start at its time stamp; those that overlap count as taken.
  FTaken = samples;
  return int(samples);
}

void AudioFilter::ConvertSilence(const AVFrame* like, Int64 samples) {
  AvFramePtr silence = NewFrame();
  silence->format = like->format;
  silence->sample_rate = like->sample_rate;
  silence->nb_samples = int(std::min<Int64>(samples, kSilenceChunk));
  if (av_channel_layout_copy(&silence->ch_layout, &like->ch_layout) < 0 || av_frame_get_buffer(silence.get(), 0) < 0)
    throw std::bad_alloc();
  av_samples_set_silence(silence->extended_data, 0, silence->nb_samples, silence->ch_layout.nb_channels,
                         AVSampleFormat(silence->format));
  // A chunk at a time, handed on as it comes: a gap may be long.
  for (Int64 left = samples; left > 0 && (FLimit < 0 || FQueued < FLimit);) {
    const int count = int(std::min<Int64>(left, kSilenceChunk));
    Convert(silence->extended_data, count);
    Emit(false);
    left -= count;
  }
}

void AudioFilter::Convert(const uint8_t* const* planes, int inSamples) {
  const int capacity = FResampler.OutSamples(inSamples);
  if (capacity <= 0) return;
  AvFramePtr converted = NewSoundFrame(FEncoder->ch_layout, FEncoder->sample_rate, capacity);
  Append(converted->extended_data, FResampler.Convert(planes, inSamples, converted->extended_data, capacity));
}

void AudioFilter::Append(uint8_t** planes, int samples) {
  int from = int(std::min<Int64>(FSkip, samples));
  FSkip -= from;
  int count = samples - from;
  if (FLimit >= 0) count = int(std::min<Int64>(count, FLimit - FQueued));
  if (count <= 0) return;
  const int channels = FEncoder->ch_layout.nb_channels;
  void* start[AV_NUM_DATA_POINTERS] = {};
  for (int c = 0; c < channels && c < AV_NUM_DATA_POINTERS; ++c) {
    float* plane = reinterpret_cast<float*>(planes[c]) + from;
    start[c] = plane;
    if (FGain != 1.0f)
      for (int i = 0; i < count; ++i) plane[i] = std::clamp(plane[i] * FGain, -1.0f, 1.0f);
  }
  if (av_audio_fifo_write(FFifo.get(), start, count) < count) throw std::bad_alloc();
  FQueued += count;
}

void AudioFilter::Emit(bool last) {
  const int frameSize = FEncoder->frame_size > 0 ? FEncoder->frame_size : 1024;
  while (av_audio_fifo_size(FFifo.get()) >= frameSize || (last && av_audio_fifo_size(FFifo.get()) > 0)) {
    const int samples = std::min(frameSize, av_audio_fifo_size(FFifo.get()));
    AvFramePtr frame = NewSoundFrame(FEncoder->ch_layout, FEncoder->sample_rate, samples);
    av_audio_fifo_read(FFifo.get(), reinterpret_cast<void**>(frame->extended_data), frame->nb_samples);
    frame->pts = FEmitted;
    FEmitted += frame->nb_samples;
    FSink(frame.get());
  }
}

void AudioFilter::Finish() {
  // What the resampler and its limiter still hold.
  if (FResampler.InRate() > 0 && (FLimit < 0 || FQueued < FLimit)) Convert(nullptr, 0);
  Emit(true);
}

Int64 AudioFilter::Position() const { return FStart + av_rescale(FEmitted, kTime100ns.den, FEncoder->sample_rate); }
