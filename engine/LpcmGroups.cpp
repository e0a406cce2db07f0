#include "engine/LpcmGroups.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "engine/AvHandles.h"

namespace {

constexpr int kHeaderBytes = 3;

// `packet` without `skip` bytes of its data after the header.
AvPacketPtr Shortened(const AVPacket* packet, int skip) {
  AvPacketPtr part = NewPacket();
  if (av_new_packet(part.get(), packet->size - skip) < 0 || av_packet_copy_props(part.get(), packet) < 0)
    throw std::bad_alloc();
  memcpy(part->data, packet->data, kHeaderBytes);
  memcpy(part->data + kHeaderBytes, packet->data + kHeaderBytes + skip, size_t(packet->size - kHeaderBytes - skip));
  return part;
}

// How much the sound of `packet` from `skip` bytes of its data on changes from one sample to the
// next (the mean of the squared steps, each channel apart); -1 where it does not decode.
double Roughness(const AVCodecParameters* parameters, const AVPacket* packet, int skip) {
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  AvCodecContextPtr context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), parameters) < 0 ||
      avcodec_open2(context.get(), codec, nullptr) < 0)
    return -1;
  AvPacketPtr part = Shortened(packet, skip);
  AvFramePtr frame = NewFrame();
  if (avcodec_send_packet(context.get(), part.get()) < 0 || avcodec_receive_frame(context.get(), frame.get()) < 0)
    return -1;
  const int channels = frame->ch_layout.nb_channels;
  const bool wide = frame->format == AV_SAMPLE_FMT_S32;
  if (channels <= 0 || (!wide && frame->format != AV_SAMPLE_FMT_S16)) return -1;
  auto sample = [&](int index) {
    return wide ? double(reinterpret_cast<const int32_t*>(frame->data[0])[index]) / 2147483648.0
                : double(reinterpret_cast<const int16_t*>(frame->data[0])[index]) / 32768.0;
  };
  const int count = frame->nb_samples * channels;
  if (count <= channels) return -1;
  double sum = 0;
  for (int i = channels; i < count; ++i) {
    const double step = sample(i) - sample(i - channels);
    sum += step * step;
  }
  return sum / (count - channels);
}

}  // namespace

AvPacketPtr FromFirstWholeGroup(const AVCodecParameters* parameters, const AVPacket* packet) {
  if (parameters->codec_id != AV_CODEC_ID_PCM_DVD || packet->size <= kHeaderBytes) return nullptr;
  const uint8_t quantization = packet->data[1] >> 6 & 3;
  const int bits = 16 + quantization * 4, channels = 1 + (packet->data[1] & 7);
  // 16-bit samples stand alone; the groups of wider ones hold at most four samples a channel.
  if (bits == 16) return nullptr;
  const int groupBytes = 4 * channels * bits / 8;
  int best = 0;
  double smoothest = -1;
  for (int skip = 0; skip < groupBytes && skip < packet->size - kHeaderBytes; ++skip) {
    const double roughness = Roughness(parameters, packet, skip);
    // Taken from a wrong byte, the sound is noise, many times as rough: a whole group skipped
    // differs from none by chance alone.
    if (roughness >= 0 && (smoothest < 0 || roughness < smoothest / 2)) {
      smoothest = roughness;
      best = skip;
    }
  }
  return best > 0 ? Shortened(packet, best) : nullptr;
}
