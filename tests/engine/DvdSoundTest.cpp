// DVD LPCM read from a point part way into its stream (a range's start, the preview's seek, a
// title's later file), each sample compared with the ffmpeg program's decode of the whole source.

#include <gtest/gtest.h>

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

// Every depth and layout from several starts, in the silence before the tones and in them: each
// channel's samples where the ffmpeg program decodes them from the file's start, to the bit.
TEST(DvdSound, LpcmFromAnyStartIsTheStreamsOwnSamples) {
  const String folder = NewOutputFolder("dvd-sound");
  struct TSource {
    const char* Layout;
    const char* Format;
  } sources[] = {{"stereo", "s16"}, {"5.1", "s16"}, {"stereo", "s32"}, {"5.1", "s32"}};
  for (const TSource& s : sources) {
    SCOPED_TRACE(String(s.Layout) + " " + s.Format);
    const String path = LpcmVob(folder + "/" + s.Layout + s.Format + ".vob", s.Layout, s.Format);
    const TSound reference = Reference(path);
    ASSERT_EQ(reference.Channels, String(s.Layout) == "stereo" ? 2 : 6);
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
  const String whole = LpcmVob(folder + "/whole.vob", "5.1", "s32");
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

}  // namespace
