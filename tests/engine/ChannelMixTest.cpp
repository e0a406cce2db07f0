#include <gtest/gtest.h>

#include <vector>

#include "MediaFixture.h"

namespace {

// aevalsrc's channels at -1 dBFS (0.891): for each frequency a channel with that tone for its first
// second and one tone shared by every channel (440 Hz) for its second. The tones are whole hertz:
// all pass zero together at 1 s, where they change.
String MixTones(const std::vector<int>& frequencies, const char* layout) {
  String channels;
  for (int f : frequencies)
    channels += (channels.empty() ? "" : "|") + String("0.891*sin(2*PI*if(lt(t,1),") + std::to_string(f) + ",440)*t)";
  return channels + ":c=" + layout;
}

// Two seconds of `sound` in `file`, with `codec`; the fades keep the AAC encoder from overshooting
// at the clip's two ends.
String MakeMixSound(const String& file, const String& sound, const String& codec) {
  Make(file,
       "-f lavfi -i \"aevalsrc='" + sound + "':s=48000:d=2\" -af afade=in:d=0.05,afade=out:st=1.95:d=0.05 " + codec);
  return file;
}

struct TMixProfile {
  const char* Name;
  TJobSpec Job;
  const char* Encoder;  // the ffmpeg program's name of the profile's sound encoder
};

// Every source lies within full scale, and so must every output. A 5.1 source's channels summed
// into two came out 6 to 10 dB past it, a stereo source's into one 2 to 3 dB; the tone all channels
// share comes out at its level, whatever the profile's channels.
TEST(ChannelMix, AMixToFewerChannelsNeverPassesFullScaleAndKeepsASoundAllChannelsShareAtItsLevel) {
  const TMixProfile profiles[] = {
      {"WMV", ProfileJob("", "out.wmv", "asf", 74, 0, 0, 0, 1, 2, 44100, 128000), "wmav2"},
      {"WMV mono", ProfileJob("", "out.wmv", "asf", 18, 0, 0, 0, 1, 1, 22050, 64000), "wmav2"},
      {"WMA", ProfileJob("", "out.mp3", "wma", 0, 0, 0, 0, 86017, 2, 44100, 128000), "libmp3lame"},
      {"MP3", ProfileJob("", "out.mp3", "mp3", 0, 0, 0, 0, 86017, 2, 44100, 128000), "libmp3lame"},
  };
  struct TMixSource {
    const char* Name;
    String Path;
    double Within;    // dB from the profile's own peak of a -1 dBFS tone
    double InStereo;  // dB of the source's level that each channel of two carries
  };
  const std::vector<int> six = {220, 330, 550, 55, 660, 770};
  const String folder = NewOutputFolder("channel-mix");
  const TMixSource sources[] = {
      {"AC-3 5.1 in Matroska", MakeMixSound(folder + "/ac3.mka", MixTones(six, "5.1(side)"), "-c:a ac3 -b:a 448k"),
       0.25, 0},
      {"AAC 5.1", MakeMixSound(folder + "/aac.mp4", MixTones(six, "5.1"), "-c:a aac -b:a 512k"), 0.25, 0},
      {"stereo", MakeMixSound(folder + "/stereo.wav", MixTones({440, 440}, "stereo"), "-c:a pcm_s16le"), 0.1, 0},
      // On two channels at -3 dB each: the same power.
      {"mono", MakeMixSound(folder + "/mono.wav", MixTones({440}, "mono"), "-c:a pcm_s16le"), 0.1, -3.01},
  };
  for (const TMixProfile& profile : profiles) {
    // What the profile's encoder makes of the shared tone alone at its channel count: MP3 at a
    // constant bit rate writes it 0.45 dB low.
    const TJobSpec& p = profile.Job;
    const String reference = MakeMixSound(
        folder + "/reference.mka",
        MixTones(std::vector<int>(size_t(p.Channels), 440), p.Channels == 2 ? "stereo" : "mono"),
        "-ar " + std::to_string(p.SampleRate) + " -c:a " + profile.Encoder + " -b:a " + std::to_string(p.AudioBitRate));
    const double level = PeakDb(reference);
    for (const TMixSource& source : sources) {
      SCOPED_TRACE(String(source.Name) + " to " + profile.Name);
      TJobSpec job = p;
      job.Input = source.Path;
      job.Output = folder + "/" + p.Output;
      ASSERT_EQ(Convert(job), erSuccess);
      const double peak = PeakDb(job.Output);
      EXPECT_LT(peak, 0.0);
      EXPECT_NEAR(peak, level + (p.Channels == 2 ? source.InStereo : 0), source.Within);
    }
  }
}

}  // namespace
