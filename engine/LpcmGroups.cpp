#include "engine/LpcmGroups.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <numeric>
#include <vector>

namespace {

constexpr int kHeaderBytes = 3;
// Taken from a place within a group, every sample is noise, this many times as rough at least.
constexpr double kRougher = 16;

// The layout a packet's header states.
struct TLayout {
  int Frame = 0;   // bytes of a frame, 1/600 s of every channel; 0 at rates that make no whole byte
  int Step = 0;    // bytes of the fewest whole samples of every channel that fill whole bytes
  int Period = 0;  // bytes after which groups and channels begin together again
  int Block = 0;   // bytes the decoder takes at a time
};

// What `header` states; Period 0 where it states no layout the decoder takes.
TLayout LayoutOf(const uint8_t* header) {
  const int quantization = header[1] >> 6 & 3, channels = 1 + (header[1] & 7);
  TLayout layout;
  if (quantization == 3) return layout;
  const int bits = 16 + quantization * 4;
  const int frameBits = channels * bits;
  static const int kRates[] = {48000, 96000, 44100, 32000};
  const int rate = kRates[header[1] >> 4 & 3];
  if (rate % 600 == 0 && rate / 600 * frameBits % 8 == 0) layout.Frame = rate / 600 * frameBits / 8;
  layout.Step = frameBits % 8 == 0 ? frameBits / 8 : frameBits / 4;
  // 16-bit samples stand alone; wider ones come in groups of four.
  const int group = bits == 16 ? 2 : bits / 2;
  layout.Period = std::lcm(layout.Step, group);
  // As the decoder reads them: the samples of one point in time, or groups enough for whole ones.
  if (bits == 16)
    layout.Block = channels * 2;
  else if (channels == 1 || channels == 2 || channels == 4)
    layout.Block = bits / 2;
  else if (channels == 8)
    layout.Block = bits;
  else
    layout.Block = channels * bits / 2;
  return layout;
}

// `packet` with its first `skip` bytes of sound replaced by `pad` bytes of silence.
AvPacketPtr Relaid(const AVPacket* packet, int skip, int pad) {
  const int sound = packet->size - kHeaderBytes - skip;
  AvPacketPtr part = NewPacket();
  if (av_new_packet(part.get(), kHeaderBytes + pad + sound) < 0 || av_packet_copy_props(part.get(), packet) < 0)
    throw std::bad_alloc();
  memcpy(part->data, packet->data, kHeaderBytes);
  memset(part->data + kHeaderBytes, 0, size_t(pad));
  memcpy(part->data + kHeaderBytes + pad, packet->data + kHeaderBytes + skip, size_t(sound));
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
  AvPacketPtr part = Relaid(packet, skip, 0);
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

// FirstFrame's answer for a packet whose pointer cannot be right.
constexpr int kPointerLies = -2;

// Where the packet's first frame begins, bytes into its sound, as the program stream's header of
// the packet tells it (the demuxer passes it on with no packet); -1 where it does not tell, and
// kPointerLies where it tells what cannot be: a multiplexer may write the same pointer in every
// packet, and the number of frames it writes beside it then says otherwise.
int FirstFrame(const String& path, const AVPacket* packet, const TLayout& layout) {
  if (packet->pos < 0 || path.empty() || layout.Frame == 0) return -1;
  uint8_t head[9 + 255 + 7];
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
  const ssize_t got = pread(file, head, sizeof head, packet->pos);
  close(file);
  // A private stream's packet with the MPEG-2 header a DVD has, then the sub-stream's number,
  // its number of frames, the pointer and the header the packet begins with.
  static const uint8_t kStart[] = {0, 0, 1, 0xbd};
  if (got < 9 || memcmp(head, kStart, sizeof kStart) != 0 || (head[6] & 0xc0) != 0x80) return -1;
  const int at = 9 + head[8];
  if (got < at + 7 || (head[at] & 0xf8) != 0xa0 || memcmp(head + at + 4, packet->data, kHeaderBytes) != 0) return -1;
  const int frames = head[at + 1];
  // The pointer counts from its own last byte, which the packet's header follows.
  const int first = (head[at + 2] << 8 | head[at + 3]) - 1 - kHeaderBytes;
  const int bytes = packet->size - kHeaderBytes;
  if (frames < 1) return -1;
  if (first < 0 || first >= bytes || first >= layout.Frame) return kPointerLies;
  return 1 + (bytes - 1 - first) / layout.Frame == frames ? first : kPointerLies;
}

// Where in `packet` a group begins with the first channel: bytes into its sound, below the
// layout's period; -1 where the packet does not tell (its sound is digital silence, which decodes
// alike from every byte, or no place decodes many times as smooth as every other). `counted`:
// where the decoder's count of the bytes before places it, tried too.
int FirstWhole(const AVCodecParameters* parameters, const AVPacket* packet, const TLayout& layout, int counted) {
  const uint8_t* sound = packet->data + kHeaderBytes;
  const int bytes = packet->size - kHeaderBytes;
  if (std::all_of(sound, sound + bytes, [](uint8_t byte) { return byte == 0; })) return -1;
  // Packets hold whole samples of every channel (a multiplexer splits the stream between them),
  // so the places a whole step apart are tried, and where the count of the bytes before places
  // the decoder (a stream split at any byte and read from its start). Taken from a place within a group, every
  // sample is noise, many times as rough; taken from the wrong channel, the samples are smooth
  // but each lies in another channel, which only counting the bytes tells.
  std::vector<int> places;
  for (int skip = 0; skip < layout.Period; skip += layout.Step) places.push_back(skip);
  if (counted % layout.Step != 0) places.push_back(counted);
  int best = -1;
  double smoothest = 0;
  std::vector<double> roughness;
  for (int place : places) {
    roughness.push_back(place < bytes ? Roughness(parameters, packet, place) : -1);
    if (roughness.back() >= 0 && (best < 0 || roughness.back() < smoothest)) {
      best = place;
      smoothest = roughness.back();
    }
  }
  if (best < 0) return -1;
  for (size_t i = 0; i < places.size(); ++i)
    if (places[i] != best && roughness[i] >= 0 && roughness[i] < kRougher * smoothest) return -1;
  return best;
}

}  // namespace

void LpcmGroups::Restart() {
  FKnown = FParameters->codec_id != AV_CODEC_ID_PCM_DVD;
  FFed = 0;
}

AvPacketPtr LpcmGroups::Align(const AVPacket* packet) {
  if (FKnown || packet->size <= kHeaderBytes) return nullptr;
  const TLayout layout = LayoutOf(packet->data);
  if (layout.Period == 0) return nullptr;
  const int bytes = packet->size - kHeaderBytes;
  const int frame = FPointersLie ? -1 : FirstFrame(FPath, packet, layout);
  if (frame == kPointerLies) FPointersLie = true;
  int skip;
  if (frame >= 0) {
    // A frame begins a group with the first channel.
    skip = frame % layout.Period;
  } else if (layout.Period == layout.Step) {
    // Where every whole sample of every channel begins a group, counting is all the decoder needs.
    FKnown = true;
    return nullptr;
  } else {
    skip = FirstWhole(FParameters, packet, layout, int((layout.Period - FFed % layout.Period) % layout.Period));
  }
  if (skip < 0) {
    // Silence so far: given as it is, it decodes to silence from any byte. The bytes are counted,
    // so that the decoder's place is known when the sound begins.
    FFed += bytes;
    return nullptr;
  }
  FKnown = true;
  if ((FFed + skip) % layout.Period == 0) return nullptr;
  // The decoder holds the start of a block from the packets before: silence that fills it up to
  // a whole block lets the decoder take the sound from the group found on.
  const int pad = int((layout.Block - FFed % layout.Block) % layout.Block);
  return Relaid(packet, skip, pad);
}
