#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MediaFixture.h"
#include "engine/SoundLimiter.h"
#include "engine/SoundResampler.h"

extern "C" {
#include <libavutil/downmix_info.h>
}

namespace {

constexpr double kMinus3dB = 0.7071067811865476;

// What the resampler gives for a frame of `layout` whose channel c is `sine(c)`, into `out`: all
// of it, drained.
struct TMixCase {
  const char* Name;
  uint64_t In;   // the channels, as a mask
  uint64_t Out;
  std::vector<std::vector<double>> Weights;  // of each input channel in each output channel
  bool Exact;    // to the bit, else within float rounding
  const AVDownmixInfo* Stated = nullptr;
};

AVChannelLayout Layout(uint64_t mask) {
  AVChannelLayout layout{};
  if (av_channel_layout_from_mask(&layout, mask) < 0) throw std::bad_alloc();
  return layout;
}

double MixSine(int channel, int sample) {
  return 0.1 * std::sin(2 * M_PI * (110 + 55 * channel) * sample / 48000.0);
}

std::vector<std::vector<float>> Resample(const TMixCase& c, int samples, double (*wave)(int, int) = MixSine) {
  AvFramePtr frame = NewFrame();
  frame->format = AV_SAMPLE_FMT_FLTP;
  frame->sample_rate = 48000;
  frame->nb_samples = samples;
  frame->ch_layout = Layout(c.In);
  if (av_frame_get_buffer(frame.get(), 0) < 0) throw std::bad_alloc();
  for (int channel = 0; channel < frame->ch_layout.nb_channels; ++channel) {
    float* plane = reinterpret_cast<float*>(frame->extended_data[channel]);
    for (int i = 0; i < samples; ++i) plane[i] = float(wave(channel, i));
  }
  if (c.Stated) *av_downmix_info_update_side_data(frame.get()) = *c.Stated;
  SoundResampler resampler(Layout(c.Out), 48000);
  resampler.Follow(frame.get());
  std::vector<std::vector<float>> out(c.Weights.size(), std::vector<float>(size_t(2 * samples)));
  int given = 0;
  for (const uint8_t* const* planes : {const_cast<const uint8_t* const*>(frame->extended_data),
                                       static_cast<const uint8_t* const*>(nullptr)}) {
    std::vector<uint8_t*> at;
    for (auto& plane : out) at.push_back(reinterpret_cast<uint8_t*>(plane.data() + given));
    const int capacity = resampler.OutSamples(planes ? samples : 0);
    EXPECT_LE(given + capacity, 2 * samples);
    given += resampler.Convert(planes, planes ? samples : 0, at.data(), capacity);
  }
  for (auto& plane : out) plane.resize(size_t(given));
  return out;
}

// Stereo and mono sources are mixed as before (stereo untouched, to the bit); surround at the
// levels the stream states, or at -3 dB, the LFE left out, side and back channels alike, and
// not scaled down.
TEST(ChannelMix, EachSourceIsMixedAtItsLevels) {
  AVDownmixInfo stated{};
  stated.center_mix_level = 0.5;
  stated.surround_mix_level = 0.25;
  stated.lfe_mix_level = 0.5;
  const double lfe = 0.5 * kMinus3dB, m = kMinus3dB;
  const TMixCase cases[] = {
      {"stereo to stereo", AV_CH_LAYOUT_STEREO, AV_CH_LAYOUT_STEREO, {{1, 0}, {0, 1}}, true},
      {"mono to stereo", AV_CH_LAYOUT_MONO, AV_CH_LAYOUT_STEREO, {{m}, {m}}, false},
      {"stereo to mono", AV_CH_LAYOUT_STEREO, AV_CH_LAYOUT_MONO, {{0.5, 0.5}}, false},
      // FL FR FC LFE SL SR
      {"5.1", AV_CH_LAYOUT_5POINT1, AV_CH_LAYOUT_STEREO, {{1, 0, m, 0, m, 0}, {0, 1, m, 0, 0, m}}, false},
      {"5.1 stating its levels", AV_CH_LAYOUT_5POINT1, AV_CH_LAYOUT_STEREO,
       {{1, 0, 0.5, lfe, 0.25, 0}, {0, 1, 0.5, lfe, 0, 0.25}}, false, &stated},
      // FL FR FC LFE BL BR SL SR
      {"7.1", AV_CH_LAYOUT_7POINT1, AV_CH_LAYOUT_STEREO, {{1, 0, m, 0, m, 0, m, 0}, {0, 1, m, 0, 0, m, 0, m}},
       false},
  };
  constexpr int kSamples = 4800;
  for (const TMixCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<std::vector<float>> out = Resample(c, kSamples);
    for (size_t o = 0; o < out.size(); ++o) {
      ASSERT_EQ(out[o].size(), size_t(kSamples));
      int wrong = 0;
      for (int i = 0; i < kSamples; ++i) {
        double expected = 0;
        for (size_t in = 0; in < c.Weights[o].size(); ++in) expected += c.Weights[o][in] * MixSine(int(in), i);
        const float got = out[o][size_t(i)];
        const bool right = c.Exact ? got == float(expected) : std::fabs(got - expected) < 1e-6;
        if (!right && wrong++ < 3) ADD_FAILURE() << "channel " << o << " sample " << i << ": " << got;
      }
    }
  }
}

// A film's 5.1 (FL FR FC LFE SL SR) at 48 kHz: a steady voice in the centre (1 kHz), music in
// front, and twice a second a loud effect behind that fades (a low thud and a high ring), with a
// sharp start. Mixed to stereo a channel peaks at 1.4, 3 dB past full scale.
constexpr double kVoice = 0.5;
double FilmWithEffects(int channel, int sample) {
  const double t = sample / 48000.0;
  const double burst = 0.95 * std::exp(-6 * std::fmod(t + 0.25, 0.5));
  switch (channel) {
    case 0: return 0.3 * std::sin(2 * M_PI * 200 * t);
    case 1: return 0.3 * std::sin(2 * M_PI * 300 * t);
    case 2: return kVoice * std::sin(2 * M_PI * 1000 * t);
    case 3: return 0.9 * std::sin(2 * M_PI * 50 * t);
    case 4: return burst * std::sin(2 * M_PI * 150 * t);
    default: return burst * std::sin(2 * M_PI * 2500 * t);
  }
}

// The amplitude of 1 kHz in 20 ms of `plane` from `from` (a whole number of its cycles, and of
// the film's other tones').
double VoiceAmplitude(const std::vector<float>& plane, size_t from) {
  constexpr size_t kWindow = 960;
  double re = 0, im = 0;
  for (size_t i = 0; i < kWindow; ++i) {
    const double phase = 2 * M_PI * 1000 * double(from + i) / 48000.0;
    re += plane[from + i] * std::cos(phase);
    im += plane[from + i] * std::sin(phase);
  }
  return 2 * std::hypot(re, im) / kWindow;
}

// Where effects in the other channels take the mix past full scale, those channels are held back
// and the voice stays as it is: within 1 dB of its level in the mix at every moment (lowered with
// the rest it dropped 4.8 dB at each effect and took half a second to come back). Nothing passes
// the limiter's ceiling.
TEST(ChannelMix, TheCentresVoiceStaysSteadyUnderLoudEffects) {
  const TMixCase film{"5.1", AV_CH_LAYOUT_5POINT1, AV_CH_LAYOUT_STEREO, {{}, {}}, false};
  const std::vector<std::vector<float>> out = Resample(film, 3 * 48000, FilmWithEffects);
  for (size_t o = 0; o < out.size(); ++o) {
    SCOPED_TRACE(o);
    float peak = 0;
    for (float sample : out[o]) peak = std::max(peak, std::fabs(sample));
    EXPECT_LE(peak, SoundLimiter::kCeiling * 1.000001f);
    EXPECT_GT(peak, SoundLimiter::kCeiling * 0.99f) << "the effects take the mix past the ceiling";
    double least = 1e9, most = 0;
    for (size_t at = 0; at + 960 <= out[o].size(); at += 240) {
      const double level = 20 * std::log10(VoiceAmplitude(out[o], at) / (kVoice * kMinus3dB));
      least = std::min(least, level);
      most = std::max(most, level);
    }
    EXPECT_GT(least, -1.0);
    EXPECT_LT(most, 1.0);
  }
}

// aevalsrc's channels at -1 dBFS (0.891): for each frequency a channel with that tone for its first
// second and one tone shared by every channel (440 Hz) for its second. The tones are whole hertz:
// all pass zero together at 1 s, where they change.
String MixTones(const std::vector<int>& frequencies, const char* layout) {
  String channels;
  for (int f : frequencies)
    channels += (channels.empty() ? "" : "|") + String("0.891*sin(2*PI*if(lt(t,1),") + std::to_string(f) + ",440)*t)";
  return channels + ":c=" + layout;
}

// Two seconds of `sound` in `file`, with `codec`, to make; the fades keep the AAC encoder from
// overshooting at the clip's two ends.
TClip MixSound(const String& file, const String& sound, const String& codec) {
  return {file,
          "-f lavfi -i \"aevalsrc='" + sound + "':s=48000:d=2\" -af afade=in:d=0.05,afade=out:st=1.95:d=0.05 " + codec};
}

struct TMixProfile {
  const char* Name;
  TJobSpec Job;
  const char* Encoder;  // the ffmpeg program's name of the profile's sound encoder
};

// Every source lies within full scale, and so must every output. A 5.1 source's channels summed
// into two come 6 to 10 dB past it where all six peak together: the limiter keeps them at its
// ceiling for the profile's encoder, 3 dB (5 dB for WMA) under the level of the tone all six share
// (-1 dBFS). A stereo source's summed
// into one came 2 to 3 dB past it: the tone both share comes out at its level, and a mono one's
// too, whatever the profile's channels.
TEST(ChannelMix, AMixToFewerChannelsNeverPassesFullScale) {
  const TMixProfile profiles[] = {
      {"WMV", ProfileJob("", "out.wmv", "asf", 74, 0, 0, 0, 1, 2, 44100, 128000), "wmav2"},
      {"WMV mono", ProfileJob("", "out.wmv", "asf", 18, 0, 0, 0, 1, 1, 22050, 64000), "wmav2"},
      {"WMA", ProfileJob("", "out.mp3", "wma", 0, 0, 0, 0, 86017, 2, 44100, 128000), "libmp3lame"},
      {"MP3", ProfileJob("", "out.mp3", "mp3", 0, 0, 0, 0, 86017, 2, 44100, 128000), "libmp3lame"},
  };
  struct TMixSource {
    const char* Name;
    String Path;
    double Within;    // dB from the profile's own peak of a -1 dBFS tone, less Under
    double InStereo;  // dB of the source's level that each channel of two carries
    bool Limited;     // surround: the mix lies under the tone by the limiter's ceiling
  };
  const std::vector<int> six = {220, 330, 550, 55, 660, 770};
  const String folder = NewOutputFolder("channel-mix");
  const TMixSource sources[] = {
      {"AC-3 5.1 in Matroska", folder + "/ac3.mka", 0.25, 0, true},
      {"AAC 5.1", folder + "/aac.mp4", 0.25, 0, true},
      {"stereo", folder + "/stereo.wav", 0.1, 0, false},
      // On two channels at -3 dB each: the same power.
      {"mono", folder + "/mono.wav", 0.1, -3.01, false},
  };
  // The sources, and what each profile's encoder makes of the shared tone alone at its channel
  // count (MP3 at a constant bit rate writes it 0.45 dB low), made in one run of the program.
  std::vector<TClip> clips = {
      MixSound(sources[0].Path, MixTones(six, "5.1(side)"), "-c:a ac3 -b:a 448k"),
      MixSound(sources[1].Path, MixTones(six, "5.1"), "-c:a aac -b:a 512k"),
      MixSound(sources[2].Path, MixTones({440, 440}, "stereo"), "-c:a pcm_s16le"),
      MixSound(sources[3].Path, MixTones({440}, "mono"), "-c:a pcm_s16le"),
  };
  for (const TMixProfile& profile : profiles) {
    const TJobSpec& p = profile.Job;
    clips.push_back(MixSound(
        folder + "/reference-" + std::to_string(clips.size()) + ".mka",
        MixTones(std::vector<int>(size_t(p.Channels), 440), p.Channels == 2 ? "stereo" : "mono"),
        "-ar " + std::to_string(p.SampleRate) + " -c:a " + profile.Encoder + " -b:a " + std::to_string(p.AudioBitRate)));
  }
  MakeAll(clips);
  for (size_t r = 0; r < std::size(profiles); ++r) {
    const TMixProfile& profile = profiles[r];
    const TJobSpec& p = profile.Job;
    const double level = PeakDb(clips[std::size(sources) + r].Path);
    const float limit = String(profile.Encoder) == "wmav2" ? SoundLimiter::kWmaCeiling : SoundLimiter::kCeiling;
    const double ceiling = 20 * std::log10(limit) + 1;
    for (const TMixSource& source : sources) {
      SCOPED_TRACE(String(source.Name) + " to " + profile.Name);
      TJobSpec job = p;
      job.Input = source.Path;
      job.Output = folder + "/" + p.Output;
      ASSERT_EQ(Convert(job), erSuccess);
      const double peak = PeakDb(job.Output);
      EXPECT_LT(peak, 0.0);
      EXPECT_NEAR(peak, level + (source.Limited ? ceiling : 0) + (p.Channels == 2 ? source.InStereo : 0),
                  source.Within);
    }
  }
}

// A loud film's 5.1 and 7.1, each channel near full scale: noise in front that swells twice a
// second, a voice in the centre, a bass in the LFE and bursts of wide noise behind that fade. Its
// mix to two channels passes full scale by 5 dB; the encoders then took a mix held 1 dB under full
// scale past it (a WMV to +0.4 dBFS, in mono +1.0), WMA at 48 kHz one held 2 dB under by its
// samples alone, whose wave peaked between them (to +0.7 dBFS), and the WMA encoder one held 2 dB
// under with the wave between samples (the Zune profile's 96 kbit/s to +0.1 dBFS from AAC 5.1, in
// mono at 48 kbit/s to +0.9). No sample of the decoded output comes within 0.3 dB of full scale, in
// the profiles' sound as they come and at rates and bit rates where the encoders overshoot most.
TEST(ChannelMix, ALoudFilmPassesFullScaleInNoProfilesOutput) {
  const String folder = NewOutputFolder("loud-film");
  auto graph = [](int channels) {
    String text;
    for (int c : {0, 1})
      text += "anoisesrc=c=pink:a=0.5:s=" + std::to_string(c + 1) +
              ":d=2,volume='0.4+0.6*lt(mod(t+" + std::to_string(c * 0.25) + ",0.5),0.12)':eval=frame[a" +
              std::to_string(c) + "];";
    text += "aevalsrc='0.5*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*3*t))':s=48000:d=2[a2];"
            "aevalsrc='0.9*sin(2*PI*45*t)':s=48000:d=2[a3];";
    for (int c = 4; c < channels; ++c)
      text += "anoisesrc=c=white:a=0.9:s=" + std::to_string(c + 1) + ":d=2,volume='exp(-8*mod(t+" +
              std::to_string((c - 4) * 0.125) + ",0.5))':eval=frame[a" + std::to_string(c) + "];";
    for (int c = 0; c < channels; ++c) text += "[a" + std::to_string(c) + "]";
    return text + "join=inputs=" + std::to_string(channels) + ":channel_layout=" + (channels == 8 ? "7.1" : "5.1");
  };
  struct TSource {
    const char* File;
    int Channels;
    const char* Codec;
  } sources[] = {
      {"loud.mka", 6, "-c:a flac"},
      {"loud-71.mka", 8, "-c:a flac"},
      // Decoded, these pass full scale themselves, as loud lossy tracks do.
      {"loud.ac3", 6, "-c:a ac3 -b:a 448k"},
      {"loud.mp4", 6, "-c:a aac -b:a 512k"},
  };
  const TJobSpec profiles[] = {
      ProfileJob("", "wmv.wmv", "asf", 0, 0, 0, 0, 1, 2, 44100, 128000),
      ProfileJob("", "zune.wmv", "asf", 0, 0, 0, 0, 1, 2, 44100, 96000),
      ProfileJob("", "wmv-mono.wmv", "asf", 0, 0, 0, 0, 1, 1, 48000, 32000),
      ProfileJob("", "wmv-mono-44k.wmv", "asf", 0, 0, 0, 0, 1, 1, 44100, 48000),
      ProfileJob("", "wma.mp3", "wma", 0, 0, 0, 0, 86017, 2, 44100, 128000),
      ProfileJob("", "wma-32k.mp3", "wma", 0, 0, 0, 0, 86017, 2, 32000, 128000),
      ProfileJob("", "wma-48k.wma", "wma", 0, 0, 0, 0, 1, 2, 48000, 128000),
      ProfileJob("", "wma-48k-96k.wma", "wma", 0, 0, 0, 0, 1, 2, 48000, 96000),
      ProfileJob("", "mp3.mp3", "mp3", 0, 0, 0, 0, 86017, 2, 44100, 96000),
      ProfileJob("", "mp3-22k.mp3", "mp3", 0, 0, 0, 0, 86017, 1, 22050, 32000),
  };
  std::vector<TClip> clips;
  for (const TSource& source : sources)
    clips.push_back({folder + "/" + source.File, "-f lavfi -i \"" + graph(source.Channels) + "\" " + source.Codec});
  MakeAll(clips);
  for (const TSource& source : sources) {
    const String path = folder + "/" + source.File;
    for (TJobSpec job : profiles) {
      SCOPED_TRACE(String(source.File) + " to " + job.Output);
      job.Input = path;
      job.Output = folder + "/" + job.Output;
      ASSERT_EQ(Convert(job), erSuccess);
      EXPECT_LT(PeakDb(job.Output), -0.3);
    }
  }
}

// A film's sound: speech in the centre, music in front, effects behind (bursts that fade, four
// a second), a bass in the LFE. Each channel as aevalsrc takes it and as the test computes it.
double Chord(double t, double root, double third, double fifth) {
  const double w = 2 * M_PI * t;
  return 0.25 * (std::sin(w * root) + 0.6 * std::sin(w * third) + 0.4 * std::sin(w * fifth));
}

struct TFilmChannel {
  const char* Expression;
  double (*Wave)(double t);
};
const TFilmChannel kFilm[] = {
    {"0.25*(sin(2*PI*220*t)+0.6*sin(2*PI*277*t)+0.4*sin(2*PI*330*t))",
     [](double t) { return Chord(t, 220, 277, 330); }},
    {"0.25*(sin(2*PI*165*t)+0.6*sin(2*PI*247*t)+0.4*sin(2*PI*392*t))",
     [](double t) { return Chord(t, 165, 247, 392); }},
    {"0.42*pow(0.5+0.5*sin(2*PI*4*t),2)*(sin(2*PI*150*t)+0.5*sin(2*PI*300*t)+0.3*sin(2*PI*450*t))",
     [](double t) {
       return 0.42 * std::pow(0.5 + 0.5 * std::sin(2 * M_PI * 4 * t), 2) *
              (std::sin(2 * M_PI * 150 * t) + 0.5 * std::sin(2 * M_PI * 300 * t) + 0.3 * std::sin(2 * M_PI * 450 * t));
     }},
    {"0.4*sin(2*PI*50*t)", [](double t) { return 0.4 * std::sin(2 * M_PI * 50 * t); }},
    {"0.5*exp(-8*mod(t,0.5))*sin(2*PI*1000*t)",
     [](double t) { return 0.5 * std::exp(-8 * std::fmod(t, 0.5)) * std::sin(2 * M_PI * 1000 * t); }},
    {"0.5*exp(-8*mod(t+0.25,0.5))*sin(2*PI*1500*t)",
     [](double t) { return 0.5 * std::exp(-8 * std::fmod(t + 0.25, 0.5)) * std::sin(2 * M_PI * 1500 * t); }},
    // 7.1's side channels
    {"0.4*exp(-8*mod(t+0.125,0.5))*sin(2*PI*700*t)",
     [](double t) { return 0.4 * std::exp(-8 * std::fmod(t + 0.125, 0.5)) * std::sin(2 * M_PI * 700 * t); }},
    {"0.4*exp(-8*mod(t+0.375,0.5))*sin(2*PI*900*t)",
     [](double t) { return 0.4 * std::exp(-8 * std::fmod(t + 0.375, 0.5)) * std::sin(2 * M_PI * 900 * t); }},
};
constexpr double kFilmSeconds = 3;

// The mean level of the film's mix to stereo, dB of full scale: FL FR FC LFE and the surrounds
// (5.1's two, 7.1's four) at `centre` and `surround`, the LFE left out.
double FilmMixLevel(int channels, double centre, double surround) {
  double sum = 0;
  const int samples = int(kFilmSeconds * 48000);
  for (int i = 0; i < samples; ++i) {
    const double t = i / 48000.0;
    double left = kFilm[0].Wave(t) + centre * kFilm[2].Wave(t) + surround * kFilm[4].Wave(t);
    double right = kFilm[1].Wave(t) + centre * kFilm[2].Wave(t) + surround * kFilm[5].Wave(t);
    if (channels == 8) {
      left += surround * kFilm[6].Wave(t);
      right += surround * kFilm[7].Wave(t);
    }
    sum += left * left + right * right;
  }
  return 10 * std::log10(sum / (2.0 * samples));
}

// A film's surround sound mixed to stereo comes out at the mean level of the mix the stream asks
// for (the ffmpeg program's -ac 2 takes centre and surrounds at -3 dB, as a stream that states
// nothing asks; an AC-3 stream states its levels), where the normalised mix came out 7.7 dB under
// it; where effects and music peak together it passes full scale by a decibel, and nothing of
// the output does (the limiter's headroom for the encoders costs this loud clip about 1 dB, in WMA 1.3
// to 2.5 dB: its encoder needs 2 dB more).
TEST(ChannelMix, AFilmsSurroundComesOutAtTheLevelOfItsMix) {
  const String folder = NewOutputFolder("film-mix");
  struct TFilm {
    const char* Name;
    const char* File;
    const char* Layout;
    const char* Codec;
    double Centre, Surround;
  } films[] = {
      {"AAC 5.1", "film.mp4", "5.1", "-c:a aac -b:a 512k", kMinus3dB, kMinus3dB},
      {"AC-3 5.1 stating -6 dB", "film.ac3", "5.1(side)", "-c:a ac3 -b:a 448k -center_mixlev 0.5 -surround_mixlev 0.5",
       0.5, 0.5},
      {"FLAC 7.1", "film.mka", "7.1", "-c:a flac", kMinus3dB, kMinus3dB},
  };
  for (const TFilm& film : films) {
    SCOPED_TRACE(film.Name);
    const int channels = String(film.Layout) == "7.1" ? 8 : 6;
    String sound;
    for (int c = 0; c < channels; ++c) sound += String(c ? "|" : "") + kFilm[c].Expression;
    const String source = folder + "/" + film.File;
    Make(source, "-f lavfi -i \"aevalsrc='" + sound + "':c=" + film.Layout + ":s=48000:d=" +
                     std::to_string(kFilmSeconds) + "\" " + film.Codec);
    TJobSpec job = ProfileJob(source, "", "asf", 0, 0, 0, 0, 1, 2, 44100, 128000);
    job.Output = folder + "/" + film.File + ".wma";
    ASSERT_EQ(Convert(job), erSuccess);
    // Less the WMA encoder's further headroom where the mix is loud.
    const double headroom = 20 * std::log10(SoundLimiter::kCeiling / SoundLimiter::kWmaCeiling);
    EXPECT_NEAR(MeanVolumeDb(job.Output), FilmMixLevel(channels, film.Centre, film.Surround) - headroom, 1.25);
    EXPECT_LT(PeakDb(job.Output), 0.0);
  }
}

}  // namespace
