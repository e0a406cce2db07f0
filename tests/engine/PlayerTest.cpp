#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "DiscClips.h"
#include "MediaFixture.h"
#include "PreviewTestSupport.h"
#include "ReadFault.h"
#include "engine/AudioDevice.h"
#include "engine/MediaInfo.h"
#include "engine/MediaPlayer.h"
#include "user/User.h"

namespace {

Int64 Position() {
  Int64 position = -1;
  EXPECT_EQ(MediaPlayer_GetCurrentPosition(&position), erSuccess);
  return position;
}

bool WaitForPosition(Int64 atLeast, double seconds = 20) {
  return PumpUntil([&] { return Position() >= atLeast; }, seconds);
}

struct TSnap {
  std::vector<Byte> Pixels;
  Integer Width = 0;
  Integer Height = 0;
  // The B, G, R bytes of a pixel.
  const Byte* At(int x, int y) const { return Pixels.data() + (size_t(y) * size_t(Width) + size_t(x)) * 4; }
};

TSnap Snapshot() {
  TSnap snap;
  Integer size = 0;
  EXPECT_EQ(MediaPlayer_GetSnap(nullptr, &size, &snap.Width, &snap.Height), erSuccess);
  snap.Pixels.resize(size_t(size));
  EXPECT_EQ(MediaPlayer_GetSnap(snap.Pixels.data(), &size, &snap.Width, &snap.Height), erSuccess);
  snap.Pixels.resize(size_t(size));  // a newer picture of another size cannot come from a paused player
  return snap;
}

int SnapFrame() {
  TSnap snap = Snapshot();
  return snap.Pixels.empty() ? -1 : RampFrame(snap.At(snap.Width / 2, snap.Height / 2)[0]);
}

// The mean of the green bytes of the picture shown.
double MeanGreen() {
  const TSnap snap = Snapshot();
  double sum = 0;
  for (size_t i = 1; i < snap.Pixels.size(); i += 4) sum += snap.Pixels[i];
  return snap.Pixels.empty() ? -1 : sum / double(snap.Pixels.size() / 4);
}

// Remembers, for the one window under test, the ramp frame each present shows.
class PresentRecorder : public NullDisplayBackend {
 public:
  HWND Window = nullptr;
  std::vector<int> Frames;
  void Present(HWND window, const PixelSurface& surface, const RECT&) override {
    if (window != Window) return;
    const int frame = RampFrame(surface.Row(surface.height / 2)[surface.width / 2 * 4]);
    if (Frames.empty() || Frames.back() != frame) Frames.push_back(frame);
  }
};

}  // namespace

// Sound goes to SDL's file output, paced in real time as a sound card is, so that the tests can
// hear what the preview played.
class Player : public testing::Test {
 public:
  static void SetUpTestSuite() {
    SoundFile() = Media().Folder + "/preview-sound.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", SoundFile().c_str(), 1);
    AudioDeviceEnd();
  }
  static void TearDownTestSuite() {
    MediaPlayer_Stop();
    AudioDeviceEnd();
  }
  void TearDown() override {
    EXPECT_EQ(MediaPlayer_Stop(), erSuccess);
    MediaPlayer_SetVolume(100);
    MediaPlayer_SetBrightness(0);
    MediaPlayer_SetContrast(0);
  }
  static String& SoundFile() {
    static String path;
    return path;
  }
};

TEST_F(Player, ShowsEveryPictureInOrderAndHoldsAtTheEnd) {
  PresentRecorder recorder;
  SetDisplayBackend(&recorder);
  HWND window = MakeTestWindow(0, 0, 64, 48);
  recorder.Window = window;
  Int64 duration = 0;
  ASSERT_EQ(MediaInfo_OpenFile(RampClip().c_str()), erSuccess);
  ASSERT_EQ(MediaInfo_GetDur(&duration), erSuccess);
  ASSERT_EQ(MediaPlayer_Play(RampClip().c_str(), window), erSuccess);
  // The main window stops the preview once the position reaches the file's length.
  EXPECT_TRUE(WaitForPosition(duration));
  EXPECT_TRUE(PumpUntil([&] { return !recorder.Frames.empty() && recorder.Frames.back() == 49; }, 5));
  SetDisplayBackend(nullptr);
  DestroyWindow(window);

  EXPECT_TRUE(std::is_sorted(recorder.Frames.begin(), recorder.Frames.end()));
  // A busy machine may skip late pictures, never more than four in a row.
  EXPECT_GE(recorder.Frames.size(), 10u);
  // The sound may run a few milliseconds past the length the file gives; then the position holds.
  Int64 held = Position();
  EXPECT_TRUE(PumpUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return std::exchange(held, Position()) == held;
  }, 5));
  EXPECT_GE(held, duration);
  EXPECT_LT(held, duration + kSecond / 10);
}

TEST_F(Player, SeekPlaysTheRangeAndHoldsAtItsEnd) {
  ASSERT_EQ(MediaPlayer_Play(RampClip().c_str(), nullptr), erSuccess);
  ASSERT_EQ(MediaPlayer_Seek(kSecond, 4 * kSecond / 10), erSuccess);
  const Int64 first = Position();
  EXPECT_GE(first, kSecond);
  EXPECT_LT(first, 14 * kSecond / 10);
  ASSERT_TRUE(WaitForPosition(14 * kSecond / 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(Position(), 14 * kSecond / 10);
  EXPECT_EQ(SnapFrame(), 34);  // the last picture that starts before 1.4 s

  // Length 0 plays on to the end of the file.
  ASSERT_EQ(MediaPlayer_Seek(18 * kSecond / 10, 0), erSuccess);
  ASSERT_TRUE(WaitForPosition(2 * kSecond));
  EXPECT_TRUE(PumpUntil([] { return SnapFrame() == 49; }, 5));

  // After the end, back to the start: the clip editor loops its range this way.
  ASSERT_EQ(MediaPlayer_Seek(0, 4 * kSecond / 10), erSuccess);
  ASSERT_TRUE(WaitForPosition(4 * kSecond / 10));
  EXPECT_EQ(SnapFrame(), 9);
}

TEST_F(Player, PauseHoldsThePositionAndASeekWhilePausedShowsTheNewPicture) {
  ASSERT_EQ(MediaPlayer_Play(RampClip().c_str(), nullptr), erSuccess);
  ASSERT_TRUE(WaitForPosition(3 * kSecond / 10));
  ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
  const Int64 paused = Position();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Position(), paused);

  ASSERT_EQ(MediaPlayer_Seek(6 * kSecond / 10, 0), erSuccess);
  EXPECT_TRUE(PumpUntil([] { return SnapFrame() == 15; }, 10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(Position(), 6 * kSecond / 10);
  EXPECT_EQ(SnapFrame(), 15);

  ASSERT_EQ(MediaPlayer_Continue(), erSuccess);
  EXPECT_TRUE(WaitForPosition(8 * kSecond / 10));
}

TEST_F(Player, ASeekInAnMpegStreamShowsThePictureAtTheTimeAsked) {
  // The transport stream twice over, joined by `cat`: the second part's time stamps start again,
  // and its time 1.25 s is the joined recording's 5.25 s.
  const String joined = NewOutputFolder("player-joined") + "/joined.ts";
  std::ofstream(joined, std::ios::binary) << ReadWholeFile(RampTransportStream()) << ReadWholeFile(RampTransportStream());
  // The transport stream's search on time stamps lands after the time asked, in a group that
  // needs the one before; in the last group of the file it finds no whole picture before the end.
  struct TCase {
    const char* Name;
    const String& Path;
    Int64 Time;
    const String& Shown;  // the clip whose picture is shown
    Int64 ShownTime;      // and its time
  } cases[] = {
      {"transport stream", RampTransportStream(), 125 * kSecond / 100, RampTransportStream(), 125 * kSecond / 100},
      {"transport stream, last group", RampTransportStream(), 35 * kSecond / 10, RampTransportStream(),
       35 * kSecond / 10},
      {"program stream, last group", RampProgramStream(), 387 * kSecond / 100, RampProgramStream(),
       387 * kSecond / 100},
      {"joined transport streams, second part", joined, 525 * kSecond / 100, RampTransportStream(),
       125 * kSecond / 100}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TPictureLevel> source = PictureLevels(c.Shown);
    ASSERT_EQ(MediaPlayer_Play(c.Path.c_str(), nullptr), erSuccess);
    ASSERT_TRUE(PumpUntil([] { return MeanGreen() >= 0; }, 10));
    ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
    ASSERT_EQ(MediaPlayer_Seek(c.Time, 0), erSuccess);
    // The picture current at that time; limited-range luma y is shown as grey (y - 16) * 255 / 219.
    const double expected = (LevelAt(source, double(c.ShownTime) / kSecond, 0) - 16) * 255 / 219;
    EXPECT_TRUE(PumpUntil([&] { return std::abs(MeanGreen() - expected) < 1.5; }, 10))
        << MeanGreen() << " " << expected;
  }
}

TEST_F(Player, SnapshotTellsTheSizeFirstAndCopiesOnlyWhatFits) {
  Integer size = 99, width = 99, height = 99;
  EXPECT_EQ(MediaPlayer_GetSnap(nullptr, &size, &width, &height), erSuccess);
  EXPECT_EQ(size, 0);  // nothing has been shown
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);

  ASSERT_EQ(MediaPlayer_Play(RampClip().c_str(), nullptr), erSuccess);
  ASSERT_TRUE(PumpUntil([] { return SnapFrame() >= 0; }, 10));
  ASSERT_EQ(MediaPlayer_Pause(), erSuccess);

  std::vector<Byte> small(100, 0xAB);
  size = Integer(small.size());
  EXPECT_EQ(MediaPlayer_GetSnap(small.data(), &size, &width, &height), erSuccess);
  EXPECT_EQ(size, 64 * 48 * 4);
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 48);
  EXPECT_EQ(std::count(small.begin(), small.end(), 0xAB), 100);  // left alone

  std::vector<Byte> fits(size_t(size), 0xAB);
  EXPECT_EQ(MediaPlayer_GetSnap(fits.data(), &size, &width, &height), erSuccess);
  EXPECT_EQ(size, 64 * 48 * 4);
  EXPECT_EQ(fits[3], 255);  // opaque
  EXPECT_EQ(fits[0], fits[1]);  // grey
  EXPECT_EQ(MediaPlayer_GetSnap(fits.data(), nullptr, nullptr, nullptr), erSuccess);
}

TEST_F(Player, BrightnessAndContrastShowAtOnceWhilePaused) {
  // The left half of the clip is white, the right half black.
  ASSERT_EQ(MediaPlayer_Play(Media().Halves.c_str(), nullptr), erSuccess);
  ASSERT_TRUE(PumpUntil([] { return !Snapshot().Pixels.empty(); }, 10));
  ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
  auto halves = [](int& white, int& black) {
    TSnap snap = Snapshot();
    white = snap.At(snap.Width / 4, snap.Height / 2)[1];
    black = snap.At(snap.Width * 3 / 4, snap.Height / 2)[1];
  };
  int white = 0, black = 0;
  halves(white, black);
  EXPECT_GT(white, 240);
  EXPECT_LT(black, 15);

  ASSERT_EQ(MediaPlayer_SetBrightness(100), erSuccess);
  EXPECT_TRUE(PumpUntil([&] { halves(white, black); return black > 80; }, 5)) << black;
  ASSERT_EQ(MediaPlayer_SetBrightness(0), erSuccess);
  ASSERT_EQ(MediaPlayer_SetContrast(-100), erSuccess);
  EXPECT_TRUE(PumpUntil([&] { halves(white, black); return white < 200 && black > 60; }, 5)) << white << " " << black;

  // They belong to that preview: the next file plays as it is.
  ASSERT_EQ(MediaPlayer_SetBrightness(100), erSuccess);
  ASSERT_EQ(MediaPlayer_Play(Media().Halves.c_str(), nullptr), erSuccess);
  ASSERT_TRUE(PumpUntil([] { return !Snapshot().Pixels.empty(); }, 10));
  ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
  halves(white, black);
  EXPECT_GT(white, 240);
  EXPECT_LT(black, 15);
}

TEST_F(Player, BrightnessAndContrastShowOnPicturesOfEveryLayout) {
  // Pure blue is luma 41 with Cb 240 and Cr 110; brightness -30 makes luma 11, which shows as
  // blue 1.164 * (11 - 16) + 2.018 * 112 = 220 with no red or green, as the converted file does.
  const String folder = NewOutputFolder("layouts");
  struct TCase {
    const char* Name;
    const char* File;
    const char* Codec;
  } cases[] = {
      {"planar RGB", "gbrp.webm", "-c:v libvpx-vp9 -lossless 1 -pix_fmt gbrp"},
      {"10-bit YUV", "yuv10.mkv", "-c:v ffv1 -pix_fmt yuv420p10le"},
      {"packed RGB", "rgb.mkv", "-c:v png -pix_fmt rgb24"},
      {"a palette", "pal8.mkv", "-vf \"split[a][b];[a]palettegen[p];[b][p]paletteuse=dither=none\" -c:v png"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String clip = folder + "/" + c.File;
    Make(clip, String("-f lavfi -i color=blue:size=64x48:rate=25:duration=1 ") + c.Codec);
    ASSERT_EQ(MediaPlayer_Play(clip.c_str(), nullptr), erSuccess);
    ASSERT_TRUE(PumpUntil([] { return !Snapshot().Pixels.empty(); }, 10));
    ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
    ASSERT_EQ(MediaPlayer_SetBrightness(-30), erSuccess);
    EXPECT_TRUE(PumpUntil([] { return Snapshot().At(32, 24)[0] < 240; }, 5));
    const TSnap snap = Snapshot();
    EXPECT_NEAR(snap.At(32, 24)[0], 220, 3);
    EXPECT_NEAR(snap.At(32, 24)[1], 0, 3);
    EXPECT_NEAR(snap.At(32, 24)[2], 0, 3);
    ASSERT_EQ(MediaPlayer_SetBrightness(0), erSuccess);
  }
}

// A DVD's or a camcorder's picture is shown in its shape, in square pixels: a 4:3 DVD's 720 x 480
// as 640 x 480, its disc round.
TEST_F(Player, ShowsPicturesInTheShapeTheyAreShownIn) {
  for (const TDiscClip& clip : DiscClips()) {
    SCOPED_TRACE(clip.Name);
    ASSERT_EQ(MediaPlayer_Play(clip.Path.c_str(), nullptr), erSuccess);
    ASSERT_TRUE(PumpUntil([] { return !Snapshot().Pixels.empty(); }, 10));
    ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
    const TSnap snap = Snapshot();
    EXPECT_EQ(snap.Width, Integer(clip.Width * clip.PixelNum / double(clip.PixelDen) + 0.5));
    EXPECT_EQ(snap.Height, clip.Height);
    std::vector<uint8_t> green;
    for (size_t i = 1; i < snap.Pixels.size(); i += 4) green.push_back(snap.Pixels[i]);
    // Luma 100 and 235 are shown as grey 98 and white.
    const TDiscMeasure m = MeasureDisc(green, snap.Width, snap.Height, 0, 98, 255);
    EXPECT_NEAR(m.DiscWidth / m.DiscHeight, 1.0, 0.02);
  }
}

// A recording that switches between 4:3 and 16:9 shows each picture in its own shape.
TEST_F(Player, ShowsEachPictureInItsOwnShapeWhereTheShapeChanges) {
  const std::vector<TDiscClip>& parts = ShapeSwitchingParts();
  ASSERT_EQ(MediaPlayer_Play(parts.front().Path.c_str(), nullptr), erSuccess);
  ASSERT_TRUE(PumpUntil([] { return !Snapshot().Pixels.empty(); }, 10));
  ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
  // Each part shown after one of another width, so that its own picture is the one measured.
  for (size_t i : {1, 0, 2}) {
    const TDiscClip& part = parts[i];
    SCOPED_TRACE(part.Name);
    const Integer width = Integer(part.Width * part.PixelNum / double(part.PixelDen) + 0.5);
    ASSERT_EQ(MediaPlayer_Seek(Int64((double(i) + 0.5) * kShapePartSeconds * kSecond), 0), erSuccess);
    EXPECT_TRUE(PumpUntil([&] { return Snapshot().Width == width; }, 10));
    const TSnap snap = Snapshot();
    EXPECT_EQ(snap.Width, width);
    EXPECT_EQ(snap.Height, part.Height);
    std::vector<uint8_t> green;
    for (size_t n = 1; n < snap.Pixels.size(); n += 4) green.push_back(snap.Pixels[n]);
    const TDiscMeasure m = MeasureDisc(green, snap.Width, snap.Height, 0, 98, 255);
    EXPECT_NEAR(m.DiscWidth / m.DiscHeight, 1.0, 0.02);
  }
}

TEST_F(Player, VolumeScalesTheSoundPlayed) {
  // Each file starts at full volume: the samples queued before the volume is set lie at the
  // start of the sound, so only its last third is measured. A busy machine may leave the device
  // silence where the sound came late: the sound is what is not silent.
  auto peakAt = [](Integer volume) {
    EXPECT_EQ(MediaPlayer_Play(Media().Wav.c_str(), nullptr), erSuccess);
    MediaPlayer_SetVolume(volume);
    EXPECT_TRUE(WaitForPosition(5 * kSecond / 10));
    MediaPlayer_Stop();  // closes the device and with it the sound file
    std::ifstream file(SoundFile(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<int> sound;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const int sample = std::abs(int(int16_t(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8))));
      if (sample != 0) sound.push_back(sample);
    }
    int peak = 0;
    for (size_t i = sound.size() * 2 / 3; i < sound.size(); ++i) peak = std::max(peak, sound[i]);
    return peak;
  };
  const int half = peakAt(50);
  const int twice = peakAt(200);
  ASSERT_GT(half, 500);
  EXPECT_NEAR(double(twice) / half, 4.0, 0.2);
}

// SDL's audio part (and its device detection, which wakes the program) runs only while sound
// plays: from one file to the next it stays up, and a pause stops it until the sound goes on
// where it was.
TEST_F(Player, TheSoundOutputRunsOnlyWhileSoundPlays) {
  MediaPlayer_Stop();
  EXPECT_FALSE(AudioRunning());
  ASSERT_EQ(MediaPlayer_Play(Media().Wav.c_str(), nullptr), erSuccess);
  EXPECT_TRUE(AudioRunning());
  ASSERT_EQ(MediaPlayer_Play(RampClip().c_str(), nullptr), erSuccess);
  EXPECT_TRUE(AudioRunning());
  ASSERT_TRUE(WaitForPosition(3 * kSecond / 10));

  ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
  EXPECT_FALSE(AudioRunning());
  const Int64 paused = Position();
  EXPECT_TRUE(PumpUntil([&] { return SnapFrame() == int(paused * 25 / kSecond); }, 10));
  ASSERT_EQ(MediaPlayer_Continue(), erSuccess);
  EXPECT_TRUE(AudioRunning());
  EXPECT_GE(Position(), paused);
  EXPECT_TRUE(WaitForPosition(paused + 2 * kSecond / 10));

  ASSERT_EQ(MediaPlayer_Stop(), erSuccess);
  EXPECT_FALSE(AudioRunning());
}

TEST_F(Player, PlaysAnFlvWhosePicturesStartAfterItsSound) {
  Int64 duration = 0;
  ASSERT_EQ(MediaInfo_OpenFile(FlvClip().c_str()), erSuccess);
  ASSERT_EQ(MediaInfo_GetDur(&duration), erSuccess);
  EXPECT_NEAR(double(duration), double(2 * kSecond), double(kSecond / 10));

  // The main window's double-click: the file plays from its start.
  ASSERT_EQ(MediaPlayer_Play(FlvClip().c_str(), nullptr), erSuccess);
  ASSERT_TRUE(PumpUntil([] { return !Snapshot().Pixels.empty(); }, 10));
  TSnap snap = Snapshot();
  EXPECT_EQ(snap.Width, 160);
  EXPECT_EQ(snap.Height, 90);

  // The clip editor's range from the start, paused: it waits on the first picture.
  ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
  ASSERT_EQ(MediaPlayer_Seek(0, kSecond), erSuccess);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Position(), 0);
  ASSERT_EQ(MediaPlayer_Continue(), erSuccess);
  EXPECT_TRUE(WaitForPosition(kSecond));
}

TEST_F(Player, WithoutASoundDeviceTheClockRunsOnItsOwn) {
  MediaPlayer_Stop();
  AudioDeviceEnd();
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ASSERT_EQ(MediaPlayer_Play(Media().Wav.c_str(), nullptr), erSuccess);
  EXPECT_TRUE(WaitForPosition(2 * kSecond));
  MediaPlayer_Stop();
  AudioDeviceEnd();
  setenv("SDL_AUDIODRIVER", "disk", 1);
}

TEST_F(Player, BrokenInputsGiveTheirCodesAndLeaveNothingPlaying) {
  const String folder = NewOutputFolder("broken-preview");
  const String empty = folder + "/empty.mp4";
  const String noise = folder + "/noise.avi";
  std::ofstream(empty).close();
  {
    std::ofstream out(noise, std::ios::binary);
    for (int i = 0; i < 50000; ++i) out.put(char((i * 7919) ^ (i >> 3)));
  }
  struct Case { const char* name; const char* path; TEngineResult code; };
  const Case cases[] = {
      {"missing", "/nonexistent/clip.mp4", erInputNotFound},
      {"folder", folder.c_str(), erInputNotFound},
      {"null", nullptr, erInputNotFound},
      {"empty", empty.c_str(), erInputEmpty},
      {"noise", noise.c_str(), erUnsupportedFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(MediaPlayer_Play(RampClip().c_str(), nullptr), erSuccess);
    EXPECT_EQ(MediaPlayer_Play(c.path, nullptr), c.code);
    EXPECT_EQ(Position(), 0);  // what played before has stopped
    Integer size = 1, width = 1, height = 1;
    EXPECT_EQ(MediaPlayer_GetSnap(nullptr, &size, &width, &height), erSuccess);
    EXPECT_EQ(size, 0);
    // Nothing playing: the other calls have nothing to do.
    EXPECT_EQ(MediaPlayer_Seek(kSecond, 0), erSuccess);
    EXPECT_EQ(MediaPlayer_Pause(), erSuccess);
    EXPECT_EQ(MediaPlayer_Continue(), erSuccess);
    EXPECT_EQ(Position(), 0);
  }
  EXPECT_EQ(MediaPlayer_PlayDVD("/dev/dvd", nullptr, 1, 2, 3), erUnsupportedFormat);
}

// A read error while the preview plays (a disk that fails, a share gone) is answered to the
// position poll, as a failing start is answered to Play: the picture or the sound stops there,
// and the one who polls can say why. The file played again once it reads is played as before.
TEST_F(Player, AReadErrorWhilePlayingIsAnsweredToThePositionPoll) {
  const String folder = NewOutputFolder("preview-read-error");
  // The index first: the first half reads, the preview starts, and the reading fails half way.
  // Sound alone is looked at further when opened: it plays from a seek shortly before.
  const struct {
    String Path;
    Int64 Start;
  } cases[] = {{folder + "/four.mp4", 0}, {folder + "/thirty.m4a", 13 * kSecond}};
  Make(cases[0].Path, "-f lavfi -i testsrc2=size=160x120:rate=25:duration=4 -f lavfi -i "
                      "sine=sample_rate=44100:duration=4 -c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart "
                      "-shortest");
  Make(cases[1].Path, "-f lavfi -i sine=sample_rate=44100:duration=30 -c:a aac -movflags +faststart");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    {
      const TReadFault fault(c.Path, off_t(ReadWholeFile(c.Path).size() / 2));
      ASSERT_EQ(MediaPlayer_Play(c.Path.c_str(), nullptr), erSuccess);
      if (c.Start > 0) {
        ASSERT_EQ(MediaPlayer_Seek(c.Start, 0), erSuccess);
      }
      Int64 position = 0;
      EXPECT_TRUE(PumpUntil([&] { return MediaPlayer_GetCurrentPosition(&position) == erReadFailed; }, 20))
          << "the position ran on to " << position;
      EXPECT_EQ(MediaPlayer_GetCurrentPosition(&position), erReadFailed) << "said until the preview starts again";
    }
    ASSERT_EQ(MediaPlayer_Play(c.Path.c_str(), nullptr), erSuccess);
    ASSERT_EQ(MediaPlayer_Seek(c.Start + 3 * kSecond, 0), erSuccess);
    EXPECT_TRUE(WaitForPosition(c.Start + 4 * kSecond));
  }
}

TEST_F(Player, QuickSeeksAndReplaysEndInAPlayingPreview) {
  // The knob dropped again and again, pause in between, the file played anew: every session
  // must end cleanly and the last one play on.
  ASSERT_EQ(MediaPlayer_Play(RampClip().c_str(), nullptr), erSuccess);
  for (int i = 0; i < 12; ++i) {
    ASSERT_EQ(MediaPlayer_Seek(Int64(i % 5) * 4 * kSecond / 10, i % 3 == 0 ? 0 : kSecond / 10), erSuccess);
    if (i % 4 == 1) {
      ASSERT_EQ(MediaPlayer_Pause(), erSuccess);
    } else if (i % 4 == 3) {
      ASSERT_EQ(MediaPlayer_Continue(), erSuccess);
    }
    if (i == 6) {
      ASSERT_EQ(MediaPlayer_Play(Media().Avi.c_str(), nullptr), erSuccess);
    }
  }
  ASSERT_EQ(MediaPlayer_Continue(), erSuccess);
  ASSERT_EQ(MediaPlayer_Seek(kSecond, 0), erSuccess);
  EXPECT_TRUE(WaitForPosition(13 * kSecond / 10));
  EXPECT_FALSE(Snapshot().Pixels.empty());
}
