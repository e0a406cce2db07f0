/*
 * Makes the clips the tests work on, runs conversion jobs through the engine and measures the
 * files that come out. SetUp creates a temporary folder and must run first, since the other clips
 * and output folders are placed in it; further clips are made with the ffmpeg program on first use
 * and kept until TearDown removes the folder. The measuring functions mostly decode in this
 * process through DecodeStream and MonoSound, and turn to the ffmpeg program for PSNR and for
 * sound whose stamps may restart. Jobs go through StartJob, which hands a job's settings to the
 * engine in order, and WaitForJob, which polls until it ends.
 */
#include "MediaFixture.h"

#include <dirent.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <thread>

extern "C" {
#include <libavutil/display.h>
}

#include "MediaDecoding.h"
#include "engine/MediaConv.h"

namespace {

// Filled by SetUp and read by the rest through Media(); until then the paths are empty.
TMediaFiles gMedia;

// Ends in a space because the options that follow are joined straight to it.
const char* kTone = "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 ";

}  // namespace

void MediaEnvironment::SetUp() {
  const char* temp = getenv("TMPDIR");
  // An empty TMPDIR counts as unset; otherwise the folder would be made at the root.
  String pattern = String(temp && *temp ? temp : "/tmp") + "/engine-tests-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  // mkdtemp writes the chosen name over the X's, so it needs a writable array ending in a zero
  // byte.
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) abort();
  gMedia.Folder = name.data();
  const String& f = gMedia.Folder;
  gMedia.Mp4 = f + "/clip.mp4";
  Make(gMedia.Mp4, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 " + String(kTone) +
                       "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 2");
  gMedia.Avi = f + "/clip.avi";
  Make(gMedia.Avi, "-f lavfi -i testsrc2=size=320x240:rate=30000/1001:duration=2 "
                   "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 -c:v mpeg4 -q:v 5 "
                   "-c:a libmp3lame -ac 2");
  gMedia.Wav = f + "/tone.wav";
  Make(gMedia.Wav, "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2 -c:a pcm_s16le");
  gMedia.Mp3 = f + "/tone.mp3";
  Make(gMedia.Mp3, String(kTone) + "-c:a libmp3lame -b:a 64k");
  // White on the left and black from x = 160 on, so the mean of a region shows which side of the
  // picture it came from.
  gMedia.Halves = f + "/halves.mp4";
  Make(gMedia.Halves, "-f lavfi -i color=c=white:size=320x240:rate=25:duration=2 " + String(kTone) +
                          "-vf drawbox=x=160:y=0:w=160:h=240:color=black:t=fill "
                          "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 2");
  gMedia.Long = f + "/long.mp4";
  Make(gMedia.Long, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=10 "
                    "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=10 "
                    "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 2");
}

void MediaEnvironment::TearDown() {
  // Comes before the folder is removed, as a job may still have files open there.
  MediaConv_Cancel();
  // An empty folder name means that SetUp did not get as far as making one, and there is nothing
  // to delete.
  if (!gMedia.Folder.empty()) RunCommand("rm -rf " + Quote(gMedia.Folder));
}

const TMediaFiles& Media() { return gMedia; }

const String& KeyedClip() {
  // The static makes the clip on the first call and gives the same path afterwards. It needs the
  // folder, so the first call has to come after SetUp; the other clips made on demand work the
  // same way.
  static const String path = [] {
    const String clip = Media().Folder + "/keyed.mp4";
    // At 25 fps, -g 25 puts key frames at most one second apart.
    Make(clip, "-f lavfi -i testsrc2=size=320x240:rate=25:duration=15 -f lavfi -i sine=frequency=440:duration=15 "
               "-c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -ac 2");
    return clip;
  }();
  return path;
}

const String& UnevenClip() {
  static const String path = [] {
    const String clip = Media().Folder + "/uneven.mp4";
    // Noise starts at 20 s, so the second half of the 40 s costs far more bits than the first. The
    // single quotes inside the double ones reach ffmpeg and keep the comma of gte(t,20) from
    // ending the filter.
    Make(clip, "-f lavfi -i \"testsrc2=size=320x240:rate=25:duration=40,noise=alls=100:allf=t+u:enable='gte(t,20)'\" "
               "-f lavfi -i sine=frequency=440:duration=40 -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p "
               "-c:a aac -ac 2");
    return clip;
  }();
  return path;
}

const String& OddClip() {
  static const String path = [] {
    const String clip = Media().Folder + "/odd.avi";
    // Width and height are both odd, so half-size colour planes have to round up: 321 gives 161.
    // The rate is no whole number either, about 23.976 fps.
    Make(clip, "-f lavfi -i testsrc2=size=321x241:rate=24000/1001:duration=3 "
               "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=3 -vf scale=321:241 "
               "-c:v mpeg4 -q:v 3 -c:a aac -ac 2");
    return clip;
  }();
  return path;
}

const String& FlvClip() {
  static const String path = [] {
    const String clip = Media().Folder + "/clip.flv";
    Make(clip, "-f lavfi -i testsrc2=size=160x90:rate=25:duration=2 -f lavfi -i sine=frequency=440:duration=2 "
               "-c:v flv1 -q:v 3 -c:a libmp3lame -ac 1 -ar 44100");
    return clip;
  }();
  return path;
}

namespace {

// Luma rises by 2 with each picture, so the mean level tells its number: picture 10 lies near 60.
// The sines add texture of up to 12 either way without shifting the mean much. Over 100 pictures
// the values stay between 28 and 250, so nothing is clipped.
const char* kTexturedRamp =
    "-f lavfi -i \"nullsrc=size=160x120:rate=25:duration=4,format=yuv420p,"
    "geq=lum='40+2*N+12*sin(X*0.7+N)*sin(Y*0.9)':cb=128:cr=128\" "
    "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=4 ";

}  // namespace

const String& RampProgramStream() {
  static const String path = [] {
    const String clip = Media().Folder + "/ramp.mpg";
    // MPEG-2 pictures with MP2 sound, the usual content of a program stream.
    Make(clip, String(kTexturedRamp) + "-c:v mpeg2video -q:v 2 -c:a mp2 -ac 1");
    return clip;
  }();
  return path;
}

const String& RampTransportStream() {
  static const String path = [] {
    const String clip = Media().Folder + "/ramp.ts";
    // B-frames make the stored order differ from the shown order, and open GOPs let pictures
    // around a key frame refer to the group before it, which matters when decoding starts there.
    Make(clip, String(kTexturedRamp) + "-c:v libx264 -preset ultrafast -bf 2 -x264-params open-gop=1:keyint=25 "
                                       "-pix_fmt yuv420p -c:a aac -ac 2");
    return clip;
  }();
  return path;
}

namespace {

// Runs the ffmpeg program to make `what`; aborts the run when it cannot.
void RunMaking(const String& arguments, const String& what) {
  int status = 0;
  // The program must neither wait for input nor ask before overwriting. Its messages are taken
  // into the pipe and not used; the exit status alone decides.
  RunCommand("ffmpeg -v error -nostdin -y " + arguments + " 2>&1", &status);
  if (status != 0) {
    fprintf(stderr, "cannot make %s\n", what.c_str());
    abort();
  }
}

// The arguments of one clip apart: its inputs with their options, how many, and the options of
// its output (all after its last input). Words are told apart as the shell tells them.
struct TClipArguments {
  String Inputs;
  int InputCount = 0;
  String Output;
};

// Walks the words and notes where the one after the last "-i" ends; the text is cut there. For "-i
// a -i b -c:v x" the cut is at 9, giving two inputs in "-i a -i b" and the output options " -c:v
// x". The quotes stay in the text, as the shell still has to read it.
TClipArguments SplitArguments(const String& arguments) {
  TClipArguments split;
  size_t inputsEnd = 0;
  bool nextIsInput = false;
  for (size_t at = 0; at < arguments.size();) {
    while (at < arguments.size() && arguments[at] == ' ') ++at;
    const size_t word = at;
    char quote = 0;
    for (; at < arguments.size() && (quote || arguments[at] != ' '); ++at) {
      // Inside quotes just the same mark closes them, so a single quote within a double-quoted
      // filter is plain text and its spaces do not end the word.
      if (quote ? arguments[at] == quote : (arguments[at] == '"' || arguments[at] == '\'')) quote = quote ? 0 : arguments[at];
      else if (!quote && arguments[at] == '\\') ++at;
    }
    // Tested before the flag is renewed, as it speaks of the word just passed.
    if (nextIsInput) inputsEnd = at;
    nextIsInput = arguments.compare(word, at - word, "-i") == 0;
    split.InputCount += nextIsInput;
  }
  split.Inputs = arguments.substr(0, inputsEnd);
  split.Output = arguments.substr(inputsEnd);
  return split;
}

}  // namespace

void Make(const String& path, const String& arguments) { RunMaking(arguments + " " + Quote(path), path); }

// Makes the clips in one run of the program. It wants the inputs before the outputs, so the two
// are gathered apart and joined at the end.
void MakeAll(const std::vector<TClip>& clips) {
  String inputs, outputs;
  int count = 0;
  for (const TClip& clip : clips) {
    const TClipArguments split = SplitArguments(clip.Arguments);
    inputs += " " + split.Inputs;
    // Inputs are numbered across the whole command: after a first clip with two, the second clip's
    // are 2 and 3. Without the maps, ffmpeg would choose streams from among all inputs for each
    // output.
    for (int i = 0; i < split.InputCount; ++i) outputs += " -map " + std::to_string(count + i);
    outputs += " " + split.Output + " " + Quote(clip.Path);
    count += split.InputCount;
  }
  RunMaking(inputs + outputs, clips.size() == 1 ? clips[0].Path : std::to_string(clips.size()) + " clips");
}

String NewOutputFolder(const String& name) {
  String folder = gMedia.Folder + "/" + name;
  // Whatever an earlier use of the name left is removed, so the folder starts empty.
  RunCommand("rm -rf " + Quote(folder) + " && mkdir -p " + Quote(folder));
  return folder;
}

// Names come in the order the system gives them, unsorted. A folder that cannot be opened looks
// the same as an empty one.
std::vector<String> FolderEntries(const String& folder) {
  std::vector<String> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    String name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

// A file that cannot be opened gives an empty string, like an empty file.
String ReadWholeFile(const String& path) {
  std::ifstream in(path, std::ios::binary);
  return String(std::istreambuf_iterator<char>(in), {});
}

// Makes one shell word of the text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped one and opens them again: it's becomes 'it'\''s'.
String Quote(const String& text) {
  String quoted = "'";
  for (char c : text) quoted += c == '\'' ? String("'\\''") : String(1, c);
  return quoted + "'";
}

// Returns what the command writes to standard output; its error output is included only where the
// command itself redirects it. The status is the exit code, or -1 when the shell could not be
// started or did not exit normally.
String RunCommand(const String& command, int* status) {
  String output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  int result = pclose(pipe);
  if (status) *status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  return output;
}

// The pointer leads into this probe's own list, so it holds only as long as the probe does and its
// streams are not changed.
const std::map<String, String>* TProbe::StreamOf(const String& type) const {
  for (const auto& stream : Streams)
    if (stream.count("codec_type") && stream.at("codec_type") == type) return &stream;
  return nullptr;
}

// Gathers fields under the names ffprobe uses, but reads the file in this process. A file that
// cannot be opened gives a probe without streams or format.
TProbe FFprobe(const String& path) {
  TProbe probe;
  AvInputPtr input = OpenMedia(path);
  if (!input) return probe;
  auto fraction = [](AVRational value, char between) {
    return std::to_string(value.num) + between + std::to_string(value.den);
  };
  // Every picture and sound stream decoded whole, its frames counted; other streams are not
  // decoded and have no count.
  std::vector<AvCodecContextPtr> decoders(input->nb_streams);
  std::vector<long> frames(input->nb_streams, 0);
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVMediaType type = input->streams[i]->codecpar->codec_type;
    if (type == AVMEDIA_TYPE_VIDEO || type == AVMEDIA_TYPE_AUDIO) decoders[i] = OpenDecoder(input->streams[i]);
  }
  AvFramePtr frame = NewFrame();
  auto receive = [&](unsigned index) {
    while (avcodec_receive_frame(decoders[index].get(), frame.get()) >= 0) {
      ++frames[index];
      av_frame_unref(frame.get());
    }
  };
  AvPacketPtr packet = NewPacket();
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    const unsigned index = unsigned(packet->stream_index);
    if (index < decoders.size() && decoders[index] && avcodec_send_packet(decoders[index].get(), packet.get()) >= 0)
      receive(index);
    av_packet_unref(packet.get());
  }
  // The decoders still hold frames when the packets end; without this the counts would come out
  // short.
  for (unsigned i = 0; i < decoders.size(); ++i)
    if (decoders[i] && avcodec_send_packet(decoders[i].get(), nullptr) >= 0) receive(i);

  for (unsigned i = 0; i < input->nb_streams; ++i) {
    AVStream* stream = input->streams[i];
    const AVCodecParameters* codec = stream->codecpar;
    std::map<String, String> fields;
    const char* type = av_get_media_type_string(codec->codec_type);
    fields["codec_type"] = type ? type : "unknown";
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec->codec_id);
    fields["codec_name"] = descriptor ? descriptor->name : "unknown";
    if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
      fields["width"] = std::to_string(codec->width);
      fields["height"] = std::to_string(codec->height);
      const AVRational aspect = av_guess_sample_aspect_ratio(input.get(), stream, nullptr);
      // A numerator of 0 means that the aspect is not known.
      fields["sample_aspect_ratio"] = aspect.num ? fraction(aspect, ':') : "N/A";
    } else if (codec->codec_type == AVMEDIA_TYPE_AUDIO) {
      fields["sample_rate"] = std::to_string(codec->sample_rate);
      fields["channels"] = std::to_string(codec->ch_layout.nb_channels);
    }
    fields["r_frame_rate"] = fraction(stream->r_frame_rate, '/');
    fields["nb_read_frames"] = decoders[i] ? std::to_string(frames[i]) : "N/A";
    probe.Streams.push_back(fields);
  }
  probe.Format["format_name"] = input->iformat->name;
  char duration[32] = "N/A";
  // The duration is in microseconds: 2000000 is written as "2.000000".
  if (input->duration != AV_NOPTS_VALUE)
    snprintf(duration, sizeof duration, "%f", double(input->duration) * av_q2d(AV_TIME_BASE_Q));
  probe.Format["duration"] = duration;
  return probe;
}

// Lists the packets without decoding them, in the order stored, so with B-frames the times need
// not rise. Only the first letter of `kind` counts: 'v' for pictures, anything else for sound.
// Times are the file's own stamps, not shifted to its start as in DecodeStream, and a packet
// without one gets 0.
std::vector<TPacket> Packets(const String& path, const char* kind) {
  std::vector<TPacket> packets;
  AvInputPtr input = OpenMedia(path);
  const int index = input ? FirstStream(input.get(), kind[0] == 'v' ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO) : -1;
  if (index < 0) return packets;
  const double base = av_q2d(input->streams[index]->time_base);
  AvPacketPtr packet = NewPacket();
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    if (packet->stream_index == index)
      packets.push_back(TPacket{packet->pts == AV_NOPTS_VALUE ? 0.0 : double(packet->pts) * base, long(packet->size),
                                (packet->flags & AV_PKT_FLAG_KEY) != 0});
    av_packet_unref(packet.get());
  }
  return packets;
}

// Compares the files with the reference in one run of the program. The reference is the last
// input, split into a copy for each file; for two files the graph begins "[2:v]split=2[r0][r1]".
// Figures come back in the order of the paths, 0 where the log gave none.
std::vector<double> PsnrsAgainst(const std::vector<String>& paths, const String& reference) {
  const size_t count = paths.size();
  if (count == 0) return {};
  String inputs, graph = "[" + std::to_string(count) + ":v]split=" + std::to_string(count);
  for (size_t i = 0; i < count; ++i) graph += "[r" + std::to_string(i) + "]";
  for (size_t i = 0; i < count; ++i) {
    AvInputPtr input = OpenMedia(paths[i]);
    const int index = input ? FirstStream(input.get(), AVMEDIA_TYPE_VIDEO) : -1;
    // One file without readable pictures makes the whole result zeros, as the graph cannot be
    // built without its size and rate.
    if (index < 0) return std::vector<double>(count, 0.0);
    const AVStream* stream = input->streams[index];
    const AVRational frameRate = stream->r_frame_rate;
    const String rate = "(" + std::to_string(frameRate.num) + "/" + std::to_string(frameRate.den) + ")";
    const String n = std::to_string(i);
    // Each picture against the source picture of its frame slot, the source brought to the
    // picture's size and rate: ASF keeps milliseconds, so times alone would pair pictures of
    // 29.97 fps with their neighbours.
    graph += ";[" + n + ":v]setpts=round((PTS-STARTPTS)*TB*" + rate + ")/(TB*" + rate + "),settb=1/" + rate + "[o" + n +
             "];[r" + n + "]fps=" + rate + ",scale=" + std::to_string(stream->codecpar->width) + ":" +
             std::to_string(stream->codecpar->height) + ":flags=lanczos+accurate_rnd+full_chroma_int,settb=1/" + rate +
             ",setpts=N[s" + n + "];[o" + n + "][s" + n + "]psnr@p" + n;
    inputs += "-i " + Quote(paths[i]) + " ";
  }
  // The figures are written to the log on standard error, hence the redirection and no lowered log
  // level.
  const String text = RunCommand("ffmpeg -nostdin " + inputs + "-i " + Quote(reference) + " -lavfi " + Quote(graph) +
                                 " -f null - 2>&1");
  // Each comparison's figure is in a line of the log named after it.
  std::vector<double> psnrs(count, 0.0);
  std::istringstream lines(text);
  String line;
  while (std::getline(lines, line)) {
    const size_t name = line.find("[psnr@p"), at = line.find("average:");
    if (name == String::npos || at == String::npos) continue;
    // The number follows the 7 characters of "[psnr@p", and the figure the 8 of "average:". Taking
    // the number from the line makes the order of the lines unimportant.
    const size_t index = size_t(atol(line.c_str() + name + 7));
    if (index < count) psnrs[index] = atof(line.c_str() + at + 8);
  }
  return psnrs;
}

// Counts what decodes, not what the container claims; an unreadable file gives 0.
int PictureCount(const String& path) {
  int count = 0;
  DecodeStream(path, AVMEDIA_TYPE_VIDEO, [&](const AVFrame&, double) { ++count; });
  return count;
}

// Counts samples without regard to stamps, so a gap between them adds nothing: 16000 samples are 2
// s.
double SoundSeconds(const String& path) { return double(MonoSound(path, 8000).size()) / 8000.0; }

// Gives the mean power in dB of successive windows, from sound mixed to one channel at 8000 Hz.
// Both ways of reading lay the sound by its stamps from 0 on, so a window's index times its length
// is its time after `from`.
std::vector<double> Loudness(const String& path, double from) {
  std::vector<float> samples;
  if (TimesMayRestart(path)) {
    // Read by the program, which carries the time line on where a joined recording's stamps
    // start again.
    const String seek = from > 0 ? "-ss " + std::to_string(from) + " " : String();
    const String raw = RunCommand("ffmpeg -v error -nostdin " + seek + "-i " + Quote(path) +
                                  " -map 0:a:0 -af aresample=async=1:first_pts=0 -ac 1 -ar 8000 -f f32le -");
    // Whole samples only; a few odd bytes at the end are dropped. The bytes are copied rather than
    // read in place because the string promises no alignment for floats.
    samples.resize(raw.size() / sizeof(float));
    memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
  } else {
    samples = MonoSound(path, 8000, true, from);
  }
  const size_t window = size_t(kLoudnessWindow * 8000);
  std::vector<double> levels;
  // A last window that is not full is left out.
  for (size_t start = 0; start + window <= samples.size(); start += window) {
    double power = 0;
    for (size_t i = start; i < start + window; ++i) power += double(samples[i]) * samples[i];
    // A steady 0.5 has power 0.25, or -6.02 dB. Silence has no logarithm and is given as -200.
    levels.push_back(power > 0 ? 10 * std::log10(power / double(window)) : -200.0);
  }
  return levels;
}

double MeanVolumeDb(const String& path) {
  // Of every channel's samples at 16 bits, as the program measures them.
  double power = 0;
  long long count = 0;
  DecodeStream(path, AVMEDIA_TYPE_AUDIO, [&](const AVFrame& frame, double) {
    for (int c = 0; c < frame.ch_layout.nb_channels; ++c)
      for (int i = 0; i < frame.nb_samples; ++i) {
        // Full scale 1.0 would be 32768, one more than 16 bits hold, so it becomes 32767; decoded
        // float sound may go beyond that and is cut as well.
        const double sample = std::clamp(std::nearbyint(SampleAt(frame, c, i) * 32768), -32768.0, 32767.0);
        power += sample * sample;
        ++count;
      }
  });
  // Measured against full scale squared: a steady 16384 gives -6.02 dB. No samples and pure
  // silence both give -1000.
  return count && power > 0 ? 10 * std::log10(power / double(count) / (32768.0 * 32768.0)) : -1000.0;
}

double PeakDb(const String& path) {
  double peak = 0;
  bool any = false;
  DecodeStream(path, AVMEDIA_TYPE_AUDIO, [&](const AVFrame& frame, double) {
    for (int c = 0; c < frame.ch_layout.nb_channels; ++c)
      for (int i = 0; i < frame.nb_samples; ++i) peak = std::max(peak, std::fabs(SampleAt(frame, c, i)));
    any = true;
  });
  // -1000 says that no frame was decoded, minus infinity that the sound was silent. Half scale
  // gives -6.02 dB, and float sound above full scale a figure over 0.
  return !any ? -1000.0 : peak > 0 ? 20 * std::log10(peak) : -std::numeric_limits<double>::infinity();
}

// One path always yields one entry, so the first can be read unchecked; its luma is empty when the
// picture was not found.
std::vector<uint8_t> GrayFrame(const String& path, int index, int& width, int& height) {
  const std::vector<TGrayPicture> pictures = GrayFrames({path}, {index});
  width = pictures[0].Width;
  height = pictures[0].Height;
  return pictures[0].Luma;
}

namespace {

// How far the file's first picture stream is to be turned clockwise to be shown, in degrees, as
// its display matrix says and the program turns it: 0, 90, 180 or 270.
int ShownTurn(const String& path) {
  AvInputPtr input = OpenMedia(path);
  const int index = input ? FirstStream(input.get(), AVMEDIA_TYPE_VIDEO) : -1;
  if (index < 0) return 0;
  // The matrix belongs to the stream, so the input has to stay open while it is read.
  const uint8_t* matrix = av_stream_get_side_data(input->streams[index], AV_PKT_DATA_DISPLAYMATRIX, nullptr);
  if (matrix == nullptr) return 0;
  // The library gives the angle anticlockwise, so the sign is turned. A matrix of 90 gives -90,
  // and the next line adds a full turn to make 270. The 0.9 lets angles just under a full turn
  // come out near 0.
  double theta = -std::round(av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix)));
  theta -= 360 * std::floor(theta / 360 + 0.9 / 360);
  for (int turn : {90, 180, 270})
    if (std::fabs(theta - turn) < 1) return turn;
  // Slanted angles count as unturned, and so does a matrix without a valid angle, since no
  // comparison with NaN holds.
  return 0;
}

// The picture turned clockwise by `turn` degrees.
TGrayPicture Turned(const TGrayPicture& picture, int turn) {
  if (turn == 0 || picture.Luma.empty()) return picture;
  const int w = picture.Width, h = picture.Height;
  // A quarter turn swaps width and height.
  TGrayPicture turned{std::vector<uint8_t>(picture.Luma.size()), turn == 180 ? w : h, turn == 180 ? h : w};
  for (int y = 0; y < turned.Height; ++y)
    for (int x = 0; x < turned.Width; ++x) {
      // Finds for each target pixel the one it comes from. In a picture 3 wide and 2 high, the new
      // top left pixel is index 3 (bottom left) at 90 degrees, 5 (bottom right) at 180 and 2 (top
      // right) at 270.
      const int from = turn == 90 ? (h - 1 - x) * w + y : turn == 270 ? x * w + (w - 1 - y) : (h - 1 - y) * w + (w - 1 - x);
      turned.Luma[size_t(y) * size_t(turned.Width) + size_t(x)] = picture.Luma[size_t(from)];
    }
  return turned;
}

}  // namespace

std::vector<TGrayPicture> GrayFrames(const std::vector<String>& paths, const std::vector<int>& indexes) {
  std::vector<TGrayPicture> pictures(paths.size());
  for (size_t i = 0; i < paths.size(); ++i) {
    // A path without an index of its own gives its first picture.
    const int wanted = i < indexes.size() ? indexes[i] : 0;
    int n = 0;
    DecodeStream(paths[i], AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame, double) {
      // Decoding runs on to the end of the file after the match. An index past the last picture
      // leaves the entry without luma.
      if (n++ == wanted) pictures[i] = {GrayOf(frame), frame.width, frame.height};
    });
    // The decoder gives pictures as stored, so the turn is made here, and width and height are
    // those of the picture as shown.
    pictures[i] = Turned(pictures[i], ShownTurn(paths[i]));
  }
  return pictures;
}

// Right and bottom are exclusive: 0, 0, 160, 240 takes 38400 pixels. Rows below the picture are
// passed over, but an x beyond the width would run into the next row, so the caller keeps to it.
// With no pixel counted the result is -1, which no real mean can be.
double MeanOf(const std::vector<uint8_t>& gray, int width, int left, int top, int right, int bottom) {
  double sum = 0;
  int count = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      size_t at = size_t(y) * size_t(width) + size_t(x);
      if (at < gray.size()) {
        sum += gray[at];
        ++count;
      }
    }
  return count ? sum / count : -1.0;
}

// Uses the stored luma, not the gray stretched to full range, so levels compare directly with the
// values a clip was drawn with.
std::vector<TPictureLevel> PictureLevels(const String& path) {
  std::vector<TPictureLevel> pictures;
  DecodeStream(path, AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame, double time) {
    const std::vector<uint8_t> luma = LumaOf(frame);
    double sum = 0;
    for (uint8_t value : luma) sum += value;
    pictures.push_back(TPictureLevel{time, luma.empty() ? 0.0 : sum / double(luma.size())});
  });
  return pictures;
}

// Takes the last picture that starts before the time plus half a frame, which forgives rounded
// stamps. At 25 fps and time 1.0 the limit is 1.02, so the picture at 1.00 is taken and the one at
// 1.04 is not. The pictures must be in order of time; -1 means that none had started.
double LevelAt(const std::vector<TPictureLevel>& pictures, double time, double frame) {
  double level = -1;
  for (const TPictureLevel& picture : pictures)
    if (picture.Time < time + frame / 2) level = picture.Level;
  return level;
}

// Stops at the first call that fails and returns its code, so the job runs only when every setting
// was accepted. The input and output are named before the settings.
TEngineResult StartJob(const TJobSpec& spec) {
  TEngineResult code = MediaConv_AddInputFile(spec.Input.c_str());
  if (code == erSuccess) code = MediaConv_CreateOutput(spec.Output.c_str(), spec.Format.c_str());
  // Without a picture codec the picture settings are left alone and just the volume is set.
  if (code == erSuccess && spec.VideoCodec > 0) {
    code = MediaConv_SetAspect(spec.Aspect.cx, spec.Aspect.cy);
    if (code == erSuccess) code = MediaConv_SetVolume(spec.Volume);
    if (code == erSuccess) code = MediaConv_SetBrightness(spec.Brightness);
    if (code == erSuccess) code = MediaConv_SetContrast(spec.Contrast);
    if (code == erSuccess) code = MediaConv_SetCrop(spec.Crop.Left, spec.Crop.Top, spec.Crop.Right, spec.Crop.Bottom);
    if (code == erSuccess)
      code = MediaConv_SetVideo(spec.VideoCodec, spec.Width, spec.Height, spec.FrameDuration, spec.VideoBitRate);
  } else if (code == erSuccess) {
    code = MediaConv_SetVolume(spec.Volume);
  }
  if (code == erSuccess && spec.AudioCodec != 0)
    code = MediaConv_SetAudio(spec.AudioCodec, spec.Channels, spec.SampleRate, spec.AudioBitRate);
  if (code == erSuccess) code = MediaConv_SetRange(spec.Start, spec.Length);
  if (code == erSuccess) code = MediaConv_Run();
  return code;
}

// Settings not among the arguments keep the defaults of TJobSpec. Most arguments are plain
// numbers, so the compiler will not notice two of them swapped.
TJobSpec ProfileJob(const String& input, const char* output, const char* format, Integer videoCodec, Integer width,
                    Integer height, Int64 frameDuration, Integer audioCodec, Integer channels, Integer sampleRate,
                    Integer audioBitRate) {
  TJobSpec job;
  job.Input = input;
  job.Output = output;
  job.Format = format;
  job.VideoCodec = videoCodec;
  job.Width = width;
  job.Height = height;
  job.FrameDuration = frameDuration;
  job.AudioCodec = audioCodec;
  job.Channels = channels;
  job.SampleRate = sampleRate;
  job.AudioBitRate = audioBitRate;
  return job;
}

// Ten seconds of source brought from 320x240 to 640x480, four times the pixels, so that it takes
// longer than the short clips.
TJobSpec LongJob(const String& output) {
  TJobSpec job;
  job.Input = Media().Long;
  job.Output = output;
  job.VideoCodec = 19;
  job.Width = 640;
  job.Height = 480;
  return job;
}

// Asks every 10 ms until the engine reports the end. After a minute the test is marked as failed,
// the job is cancelled and 255 is returned in place of the engine's code.
TEngineResult WaitForJob() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  Byte finished = 0, result = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    MediaConv_WaitFor(&finished, &result);
    if (finished) return result;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the job did not finish within a minute";
  MediaConv_Cancel();
  return 255;
}

TEngineResult Convert(const TJobSpec& spec) {
  TEngineResult code = StartJob(spec);
  // A job that did not start is not waited for; its start code is the result.
  return code != erSuccess ? code : WaitForJob();
}

// Only the calling thread lives on in a forked child, and a lock held by another would stay locked
// there for good. So this waits until the process has a single thread, for at most 20 s, and then
// forks in either case. The result is that of fork: 0 in the child, negative on failure.
pid_t ForkAlone() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto threads = [] {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
      while (dirent* entry = readdir(tasks)) count += entry->d_name[0] != '.';
      closedir(tasks);
    }
    return count;
  };
  while (threads() > 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return fork();
}

// Runs the conversion in a child whose files may not grow past 64 KiB, which makes writing fail
// partway as on a full disk. The limit holds for a whole process and its hard half cannot in
// general be raised again, hence the child.
TEngineResult ConvertOnAFullDisk(const TJobSpec& spec) {
  pid_t child = ForkAlone();
  if (child < 0) return 255;
  if (child == 0) {
    // Going over the limit would by default kill the process; with the signal ignored the write
    // returns an error instead, which the engine can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Leaves without the exit handlers and buffered output copied from the parent. The result
    // travels as the exit status, which carries 8 bits.
    _exit(Convert(spec));
  }
  int status = 0;
  // 255 stands for a child that could not be awaited or was ended by a signal, as it does above
  // for a failed fork.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 255;
  return TEngineResult(WEXITSTATUS(status));
}
