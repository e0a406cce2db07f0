#pragma once
// Media for the engine's tests, made by the ffmpeg program into a temporary folder, and the
// independent checks of what the engine wrote: read back with the ffmpeg libraries as the ffmpeg
// program decodes it (what ffprobe reports of it, too), or by the program itself where it measures.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <map>
#include <vector>

#include "engine/EngineResult.h"
#include "rtl/Types.h"

// The generated files; made once for the whole test run by MediaEnvironment.
struct TMediaFiles {
  String Folder;  // the temporary folder everything lives in
  String Mp4;     // 2 s, 320x240 at 25 fps, H.264 + AAC stereo 44.1 kHz
  String Avi;     // 2 s, 320x240 at 30000/1001 fps, MPEG-4 + MP3 stereo 48 kHz
  String Wav;     // 2 s, PCM mono 48 kHz
  String Mp3;     // 2 s, MP3 mono 44.1 kHz
  String Halves;  // 2 s, 320x240 at 25 fps, left half white, right half black, with a tone
  String Long;    // 10 s, 320x240 at 25 fps, H.264 + AAC
};

// Made on first use, as few tests need them:
// 15 s, 320x240 at 25 fps with a key frame every second, H.264 + AAC: three parts of the
// shortest length.
const String& KeyedClip();
// 40 s, 320x240 at 25 fps with a key frame every second, H.264 + AAC; its second half is noise,
// several times as dear to decode and encode as the first: of two parts planned alike, the first
// ends long before the second.
const String& UnevenClip();
// 3 s, 321x241 (odd sides) at 24000/1001 fps, MPEG-4 + AAC stereo 48 kHz.
const String& OddClip();
// 2 s, 160x90 at 25 fps, FLV1 + MP3 mono 44.1 kHz, its pictures starting a little after its
// sound; no stream states its own length.
const String& FlvClip();

// 4 s, 160x120 at 25 fps with a tone; picture n a fine pattern of mean luma about 40 + 2n, so
// that each picture fills several packets, as a camera's do: MPEG-2 + MP2 in an MPEG program
// stream, and H.264 with open groups of pictures (a key frame every second) + AAC in an MPEG
// transport stream.
const String& RampProgramStream();
const String& RampTransportStream();

class MediaEnvironment : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};

const TMediaFiles& Media();
// Makes `path` with the ffmpeg program from `arguments` (its inputs and options); aborts the
// run when it cannot.
void Make(const String& path, const String& arguments);
// Makes each clip as Make does, all in one run of the program (a run costs more than making a
// short clip). Each clip takes every stream of its own inputs, which are never another clip.
struct TClip {
  String Path;
  String Arguments;
};
void MakeAll(const std::vector<TClip>& clips);

// A new empty folder inside the media folder, for one test's outputs.
String NewOutputFolder(const String& name);
// Names in a folder, "." and ".." left out.
std::vector<String> FolderEntries(const String& folder);

// The whole content of a file; empty when it cannot be read.
String ReadWholeFile(const String& path);

// Runs a shell command; its standard output, and its exit status in `status`.
String RunCommand(const String& command, int* status = nullptr);
String Quote(const String& text);

// What ffprobe reports of a file, read with the libraries as it reads them: the format's fields
// and each stream's, by name; nothing when the file cannot be read.
struct TProbe {
  std::map<String, String> Format;
  std::vector<std::map<String, String>> Streams;
  const std::map<String, String>* StreamOf(const String& type) const;
};
TProbe FFprobe(const String& path);
// The packets of the file's first stream of `kind` ("v" or "a"), in file order.
struct TPacket {
  double Time;  // presentation time, seconds
  long Size;
  bool Key;
  bool operator==(const TPacket& other) const {
    return Time == other.Time && Size == other.Size && Key == other.Key;
  }
};
std::vector<TPacket> Packets(const String& path, const char* kind);
// PSNR of each file's pictures against `reference` brought to their size and frame rate, dB over
// all frames; infinite when they are equal, 0 when a file cannot be read. All in one run of the
// ffmpeg program, which costs more than comparing a short clip.
std::vector<double> PsnrsAgainst(const std::vector<String>& paths, const String& reference);
// How many pictures the file's first picture stream decodes to; 0 without one.
int PictureCount(const String& path);
// Decoded length of the file's sound in seconds, and its mean level in dB.
double SoundSeconds(const String& path);
double MeanVolumeDb(const String& path);
// The loudness of each half second of the file's sound as the ffmpeg program decodes it, laid
// by its time stamps (as a player keeps it in step with the pictures), dB of full scale; from
// `from` seconds on, as the program's `-ss` seeks there.
inline constexpr double kLoudnessWindow = 0.5;
std::vector<double> Loudness(const String& path, double from = 0);
// The highest sample of the file's sound as its decoder gives it (float, not clipped), dBFS: above
// 0 where a sample lies past full scale.
double PeakDb(const String& path);
// The luma of the decoded picture `index` of the file, turned as the file says it is shown, and
// its size so.
std::vector<uint8_t> GrayFrame(const String& path, int index, int& width, int& height);
// The luma of decoded picture `indexes[i]` of each file `paths[i]` (its first where no index is
// given; a file may come more than once), turned as the file says it is shown; empty for a
// picture that cannot be read.
struct TGrayPicture {
  std::vector<uint8_t> Luma;
  int Width = 0;
  int Height = 0;
};
std::vector<TGrayPicture> GrayFrames(const std::vector<String>& paths, const std::vector<int>& indexes = {});
double MeanOf(const std::vector<uint8_t>& gray, int width, int left, int top, int right, int bottom);
// The mean luma of each picture of the file's first picture stream as it decodes, with its time
// in seconds from the start of the file (the engine's source time line).
struct TPictureLevel {
  double Time;
  double Level;
};
std::vector<TPictureLevel> PictureLevels(const String& path);
// The level of the picture shown at `time`: the last one before it, the times rounded to the
// nearest frame of `frame` seconds as a constant-rate output does (0: as they are).
double LevelAt(const std::vector<TPictureLevel>& pictures, double time, double frame);

// A job described in the order the conversion core sends it.
struct TJobSpec {
  String Input;
  String Output;
  String Format = "asf";
  Integer VideoCodec = 0;  // 0: no SetVideo call (sound-only profiles)
  Integer Width = 0;
  Integer Height = 0;
  Int64 FrameDuration = 0;
  Integer VideoBitRate = 800000;
  Integer AudioCodec = 1;  // 0: no SetAudio call
  Integer Channels = 2;
  Integer SampleRate = 44100;
  Integer AudioBitRate = 128000;
  Integer Volume = 100;
  Integer Brightness = 0;
  Integer Contrast = 0;
  TRect Crop{};
  TSize Aspect{};
  Int64 Start = 0;
  Int64 Length = 0;
};

// A job as a profile describes it.
TJobSpec ProfileJob(const String& input, const char* output, const char* format, Integer videoCodec, Integer width,
                    Integer height, Int64 frameDuration, Integer audioCodec, Integer channels, Integer sampleRate,
                    Integer audioBitRate);

// Ten seconds of the long clip scaled up to 640x480 in WMV: long enough to be caught running.
TJobSpec LongJob(const String& output);

// The first failing call's code, or the code of Run.
TEngineResult StartJob(const TJobSpec& spec);
// Polls WaitFor until the job is finished (a minute at most); the job's result code.
TEngineResult WaitForJob();
// StartJob and WaitForJob; the first non-zero code.
TEngineResult Convert(const TJobSpec& spec);
// Convert in a child process that may write 64 KiB per file, as on a full disk; its code.
TEngineResult ConvertOnAFullDisk(const TJobSpec& spec);

// fork() once the engine threads of earlier jobs have ended: a child forked while another thread
// holds a lock (the allocator's, under the sanitizers) would wait for it forever.
pid_t ForkAlone();

inline constexpr Int64 kSecond = 10000000;
