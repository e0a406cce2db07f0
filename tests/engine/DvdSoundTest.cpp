// DVD LPCM read from a point part way into its stream (a range's start, the preview's seek, a
// title's later file), each sample compared with the ffmpeg program's decode of the whole source.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "MediaFixture.h"
#include "engine/DecodeStage.h"
#include "engine/MediaSource.h"

namespace {

constexpr int kRate = 48000;
constexpr double kSilence = 1.5, kSeconds = 3.5;
// A program stream stamps each packet with the time of the first frame that starts inside it:
// the samples before that frame start up to a packet earlier (11 ms of 16-bit stereo).
constexpr double kStampPrecision = 0.012;

// kSilence seconds of digital silence, then a tone of its own in each channel (as DVDs often
// begin a chapter), over small pictures; `layout` "stereo" or "5.1", `format` s16 or s32 (24 bits).
String LpcmVob(const String& path, const char* layout, const char* format) {
  const int channels = String(layout) == "stereo" ? 2 : 6;
  String tones;
  for (int c = 0; c < channels; ++c)
    tones += String(c ? "|" : "") + "if(gte(t\\," + std::to_string(kSilence) + ")\\,0.5*sin(2*PI*" +
             std::to_string(220 + 110 * c) + "*t)\\,0)";
  Make(path, "-f lavfi -i testsrc=size=160x120:rate=25:duration=" + std::to_string(kSeconds) +
                 " -f lavfi -i \"aevalsrc='" + tones + "':s=48000:c=" + layout + ":d=" + std::to_string(kSeconds) +
                 "\" -c:v mpeg2video -q:v 4 -c:a pcm_dvd -sample_fmt " + format + " -f vob");
  return path;
}

// The 24-bit LPCM of the VOB `bytes` (stereo or 5.1, an even number of samples) as 20-bit samples
// in the same packs: each packet keeps its place and carries the stream on from where the one
// before ended, with a padding packet after it for the bytes it no longer needs. `anywhere`: the
// packets end at any byte, as a disc's may, each telling where its first frame begins (frames of
// 1/600 s); else at whole samples of every channel with the pointer the ffmpeg program writes.
String TwentyBits(String bytes, int channels, bool anywhere) {
  struct TPacket {
    size_t Start;  // of the PES packet
    size_t Data;   // where its sound begins, after the sub-stream's header and the LPCM header
    size_t Size;   // of its sound
  };
  auto at = [&](size_t i) { return uint8_t(bytes[i]); };
  std::vector<TPacket> packets;
  String stream;
  for (size_t i = 0; i + 6 <= bytes.size();) {
    if (at(i) != 0 || at(i + 1) != 0 || at(i + 2) != 1) abort();
    if (at(i + 3) == 0xba) {
      i += 14 + (at(i + 13) & 7);
      continue;
    }
    if (at(i + 3) == 0xb9) break;
    const size_t length = size_t(at(i + 4) << 8 | at(i + 5)), sub = i + 9 + at(i + 8);
    if (at(i + 3) == 0xbd && (at(sub) & 0xf8) == 0xa0) {
      packets.push_back({i, sub + 7, i + 6 + length - (sub + 7)});
      stream += bytes.substr(sub + 7, packets.back().Size);
    }
    i += 6 + length;
  }
  // Each group of four samples: their high 16 bits, then their low 8 bits, of which 4 stay.
  String twenty;
  for (size_t g = 0; g + 12 <= stream.size(); g += 12) {
    twenty += stream.substr(g, 8);
    twenty += char((uint8_t(stream[g + 8]) & 0xf0) | uint8_t(stream[g + 9]) >> 4);
    twenty += char((uint8_t(stream[g + 10]) & 0xf0) | uint8_t(stream[g + 11]) >> 4);
  }
  const size_t sample = size_t(channels) * 20 / 8, frame = 80 * sample;
  size_t before = 0, taken = 0;
  for (const TPacket& packet : packets) {
    before += packet.Size;
    size_t end = std::min(before * 10 / 12, twenty.size());
    // The ffmpeg program's packets hold whole samples of every channel, and so do these then.
    if (anywhere && end < twenty.size()) end -= size_t(&packet - packets.data()) % 4;
    const size_t size = end - taken, spare = packet.Size - size;
    if (spare < 6) abort();
    const size_t length = size_t(at(packet.Start + 4) << 8 | at(packet.Start + 5)) - spare;
    bytes[packet.Start + 4] = char(length >> 8);
    bytes[packet.Start + 5] = char(length & 0xff);
    bytes[packet.Data - 2] = char((at(packet.Data - 2) & 0x3f) | 0x40);
    if (anywhere) {
      const size_t first = (taken + frame - 1) / frame * frame;
      const size_t frames = first < end ? 1 + (end - 1 - first) / frame : 0;
      const size_t pointer = frames ? first - taken + 4 : 0;
      bytes[packet.Data - 6] = char(frames);
      bytes[packet.Data - 5] = char(pointer >> 8);
      bytes[packet.Data - 4] = char(pointer & 0xff);
    }
    bytes.replace(packet.Data, size, twenty, taken, size);
    String padding = {'\0', '\0', '\1', char(0xbe), char((spare - 6) >> 8), char((spare - 6) & 0xff)};
    bytes.replace(packet.Data + size, spare, padding + String(spare - 6, char(0xff)));
    taken = end;
  }
  return bytes;
}

// The sound as decoded, 32 bits a sample (16-bit ones in the high half), the channels interleaved.
struct TSound {
  double Start = 0;  // the first sample's time stamp in the file, seconds
  int Channels = 0;
  std::vector<int32_t> Samples;
};

// The ffmpeg program's decode of the whole stream.
TSound Reference(const String& path) {
  TSound sound;
  sound.Start = std::stod(RunCommand("ffprobe -v error -select_streams a:0 -show_entries stream=start_time -of csv=p=0 " +
                                     Quote(path)));
  sound.Channels = std::stoi(RunCommand("ffprobe -v error -select_streams a:0 -show_entries stream=channels -of csv=p=0 " +
                                        Quote(path)));
  const String raw = RunCommand("ffmpeg -v error -nostdin -i " + Quote(path) + " -map 0:a:0 -c:a pcm_s32le -f s32le -");
  sound.Samples.resize(raw.size() / 4);
  memcpy(sound.Samples.data(), raw.data(), sound.Samples.size() * 4);
  return sound;
}

// What the engine's decoding gives from `start` seconds on (0: read from the file's start).
TSound DecodedFrom(const String& path, double start) {
  std::unique_ptr<MediaSource> source = MediaSource::Open(path);
  FrameQueue frames(8);
  DecodeStage decode(*source, -1, nullptr, source->AudioStream(), &frames);
  const Int64 from = Int64(start * kSecond);
  decode.Seek(from);
  StageGate gate;
  std::thread reader([&] { decode.Run(gate); });
  TSound sound;
  AvFramePtr frame;
  while (frames.Pop(frame)) {
    const int channels = frame->ch_layout.nb_channels;
    const Int64 length = av_rescale(frame->nb_samples, kSecond, frame->sample_rate);
    if (frame->pts + length <= from) continue;
    int first = 0;
    if (sound.Samples.empty()) {
      first = std::max(0, int(av_rescale(from - frame->pts, frame->sample_rate, kSecond)));
      sound.Channels = channels;
      sound.Start = double(frame->pts + source->StartOffset()) / kSecond + double(first) / frame->sample_rate;
    }
    for (int i = first * channels; i < frame->nb_samples * channels; ++i)
      sound.Samples.push_back(frame->format == AV_SAMPLE_FMT_S16
                                  ? int32_t(uint32_t(reinterpret_cast<const int16_t*>(frame->data[0])[i]) << 16)
                                  : reinterpret_cast<const int32_t*>(frame->data[0])[i]);
  }
  reader.join();
  return sound;
}

// Whether each channel of `sound` after the silence is a tone, not noise: its steps from sample
// to sample small (a 770 Hz tone at half of full scale steps 0.05 at most, noise 0.5 on average).
bool Tones(const TSound& sound) {
  const size_t channels = size_t(sound.Channels), first = size_t((kSilence + 0.1) * kRate) * channels;
  for (size_t c = 0; c < channels; ++c) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = first + c; i + channels < sound.Samples.size(); i += channels, ++count) {
      const double step = (double(sound.Samples[i + channels]) - double(sound.Samples[i])) / 2147483648.0;
      sum += step * step;
    }
    if (count == 0 || sum / double(count) > 0.01) return false;
  }
  return true;
}

// Where `sound` lies in `reference`, in samples of each channel: every sample of every channel
// equal from there on; -1 where no place within 20 ms of its time stamp holds it.
long PlaceIn(const TSound& sound, const TSound& reference) {
  const size_t channels = size_t(sound.Channels);
  size_t heard = 0;  // the first sample that is not silence: silence matches anywhere
  while (heard < sound.Samples.size() && sound.Samples[heard] == 0) ++heard;
  const long stamped = lround((sound.Start - reference.Start) * kRate), frames = long(sound.Samples.size() / channels);
  for (long place = std::max(0L, stamped - kRate / 50); place <= stamped + kRate / 50; ++place) {
    if (size_t(place + frames) * channels > reference.Samples.size()) break;
    const int32_t* there = reference.Samples.data() + size_t(place) * channels;
    if (heard < sound.Samples.size() && there[heard] != sound.Samples[heard]) continue;
    if (std::equal(sound.Samples.begin(), sound.Samples.end(), there)) return place;
  }
  return -1;
}

struct TSource {
  const char* Name;
  const char* Layout;
  int Bits;
  bool Anywhere = false;  // split at any byte, each packet telling where its first frame begins
};

const TSource kSources[] = {
    {"16-bit stereo", "stereo", 16}, {"16-bit 5.1", "5.1", 16}, {"20-bit stereo", "stereo", 20},
    {"20-bit 5.1", "5.1", 20},       {"24-bit stereo", "stereo", 24}, {"24-bit 5.1", "5.1", 24},
    // As an authoring program may split them: only the packets' pointers tell where groups begin.
    {"20-bit stereo split anywhere", "stereo", 20, true}, {"20-bit 5.1 split anywhere", "5.1", 20, true},
};

String MakeSource(const String& folder, const TSource& source) {
  const String path = folder + "/" + std::to_string(&source - kSources) + ".vob";
  LpcmVob(path, source.Layout, source.Bits == 16 ? "s16" : "s32");
  if (source.Bits == 20) {
    const String twenty = TwentyBits(ReadWholeFile(path), String(source.Layout) == "stereo" ? 2 : 6, source.Anywhere);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << twenty;
  }
  return path;
}

// Every depth and layout from several starts, in the silence before the tones and in them: each
// channel's samples where the ffmpeg program decodes them from the file's start, to the bit.
TEST(DvdSound, LpcmFromAnyStartIsTheStreamsOwnSamples) {
  const String folder = NewOutputFolder("dvd-sound");
  for (const TSource& source : kSources) {
    SCOPED_TRACE(source.Name);
    const String path = MakeSource(folder, source);
    const TSound reference = Reference(path);
    ASSERT_EQ(reference.Channels, String(source.Layout) == "stereo" ? 2 : 6);
    ASSERT_TRUE(Tones(reference));
    for (double start : {0.0, 0.6, 1.2, 2.0, 2.5, 3.0}) {
      SCOPED_TRACE(start);
      const TSound sound = DecodedFrom(path, start);
      ASSERT_EQ(sound.Channels, reference.Channels);
      ASSERT_GT(sound.Samples.size(), size_t(kRate / 4 * sound.Channels));
      const long place = PlaceIn(sound, reference);
      ASSERT_GE(place, 0) << "not the stream's samples";
      EXPECT_NEAR(double(place) / kRate, sound.Start - reference.Start, kStampPrecision);
    }
  }
}

// A title's later file begins where the disc's file was cut, at a sector, part way through the
// stream; cut in the silence before the tones and in them.
TEST(DvdSound, LpcmOfAFileCutAtASectorIsTheStreamsOwnSamples) {
  const String folder = NewOutputFolder("dvd-cut");
  for (const TSource* source : {&kSources[5], &kSources[7]}) {
    SCOPED_TRACE(source->Name);
    const String whole = MakeSource(folder, *source);
    const TSound reference = Reference(whole);
    const String bytes = ReadWholeFile(whole);
    const size_t sectors = bytes.size() / 2048;
    for (size_t sector : {sectors / 4, sectors / 4 + 1, sectors / 4 + 2, sectors * 3 / 5, sectors * 3 / 5 + 1,
                          sectors * 3 / 5 + 2}) {
      SCOPED_TRACE(sector);
      const String cut = folder + "/cut.vob";
      std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes.substr(sector * 2048);
      const TSound sound = DecodedFrom(cut, 0);
      ASSERT_EQ(sound.Channels, 6);
      const long place = PlaceIn(sound, reference);
      ASSERT_GE(place, 0) << "not the stream's samples";
      EXPECT_NEAR(double(place) / kRate, sound.Start - reference.Start, kStampPrecision);
    }
  }
}

}  // namespace
