/*
 * Judges converted files by what ffprobe and ffmpeg print about them. Psnr compares the pictures
 * with the source, while CheckParts sets the packet list of a file made in parts against that of
 * one made as a single stream, and ReportParts turns the resulting TQuality into a printed
 * verdict. Packets are compared by time, size and key flag, not by their contents.
 */
#include "QualityCheck.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// Returns whatever the command wrote to its standard output, and an empty string when the pipe
// cannot be opened. Callers notice a failure by missing text: Packets then gives an empty list and
// Psnr gives 0.
std::string Run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

struct TPacket {
  double Time;
  long Size;
  bool Key;
  // Exact comparison of the times works because both come from ffprobe's decimal text: equal text
  // parses to equal doubles.
  bool operator==(const TPacket& o) const { return Time == o.Time && Size == o.Size && Key == o.Key; }
};

// The packets of the stream kind ("v" or "a").
std::vector<TPacket> Packets(const std::string& file, const char* kind) {
  // Each packet comes as one line without a section name, such as "0.040000,5120,K__". A line with
  // fewer than three fields is skipped.
  std::istringstream lines(Run(std::string("ffprobe -v error -select_streams ") + kind +
                               " -show_entries packet=pts_time,size,flags -of csv=p=0 '" + file + "'"));
  std::vector<TPacket> packets;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string time, size, flags;
    if (std::getline(fields, time, ',') && std::getline(fields, size, ',') && std::getline(fields, flags, ','))
      packets.push_back(TPacket{atof(time.c_str()), atol(size.c_str()), !flags.empty() && flags[0] == 'K'});
  }
  return packets;
}

double BitRate(const std::vector<TPacket>& packets) {
  if (packets.size() < 2) return 0;
  double bytes = 0;
  for (const auto& packet : packets) bytes += double(packet.Size);
  // First to last packet leaves out the duration of the last one, so the span is stretched by
  // n/(n-1): 4 packets at 0, 0.04, 0.08 and 0.12 s span 0.12 s and count as 0.16 s. This is also
  // why fewer than two packets return 0 above.
  const double seconds = (packets.back().Time - packets.front().Time) * double(packets.size()) / double(packets.size() - 1);
  return bytes * 8 / seconds;
}

}  // namespace

double Psnr(const std::string& file, const std::string& source) {
  std::istringstream fields(
      Run("ffprobe -v error -select_streams v:0 -show_entries stream=width,height,r_frame_rate -of csv=p=0 '" + file + "'"));
  std::string width, height, frameRate;
  if (!std::getline(fields, width, ',') || !std::getline(fields, height, ',') || !std::getline(fields, frameRate))
    return 0.0;
  // The brackets keep a fraction such as 30000/1001 whole when it stands after a division in the
  // graph. There each output time is rounded to a picture number and back: 0.033 s times 29.97 is
  // 0.989, so picture 1. The source is brought to the same rate and size and numbered from 0, so
  // pictures pair by number.
  const std::string rate = "(" + frameRate + ")";
  // ASF keeps milliseconds: times alone would pair pictures of 29.97 fps with their neighbours.
  const std::string graph = "[0:v]setpts=round((PTS-STARTPTS)*TB*" + rate + ")/(TB*" + rate + "),settb=1/" + rate +
                            "[out];[1:v]fps=" + rate + ",scale=" + width + ":" + height +
                            ":flags=lanczos+accurate_rnd+full_chroma_int,settb=1/" + rate + ",setpts=N[source];"
                            "[out][source]psnr";
  // ffmpeg logs the psnr summary to standard error, hence 2>&1; the null output discards the
  // pictures.
  const std::string text =
      Run("ffmpeg -nostdin -i '" + file + "' -i '" + source + "' -lavfi '" + graph + "' -f null - 2>&1");
  const size_t at = text.find("average:");
  // 8 is the length of "average:", so atof starts at the figure itself.
  return at == std::string::npos ? 0.0 : atof(text.c_str() + at + 8);
}

double PictureBytes(const std::string& file) {
  double bytes = 0;
  for (const TPacket& packet : Packets(file, "v")) bytes += double(packet.Size);
  return bytes;
}

TQuality CheckParts(const std::string& parts, const std::string& single) {
  TQuality q;
  const auto video = Packets(parts, "v"), singleVideo = Packets(single, "v");
  const auto audio = Packets(parts, "a"), singleAudio = Packets(single, "a");
  q.Frames = int(video.size());
  // Different packet counts make both flags false at once and the loop below never runs, which
  // keeps its indexing of singleVideo in range.
  q.SameVideoTimes = q.SameKeyFrames = video.size() == singleVideo.size();
  for (size_t i = 0; q.SameVideoTimes && i < video.size(); ++i) {
    q.SameVideoTimes = video[i].Time == singleVideo[i].Time;
    // The loop ends at the first differing time, so key flags are compared only up to that packet.
    q.SameKeyFrames = q.SameKeyFrames && video[i].Key == singleVideo[i].Key;
  }
  q.SameAudio = audio == singleAudio;
  q.VideoBitRate = BitRate(video);
  q.SingleBitRate = BitRate(singleVideo);
  // Sound and pictures start apart by the sound encoder's delay, in one stream too.
  if (!video.empty() && !audio.empty() && !singleVideo.empty() && !singleAudio.empty())
    q.SyncShift = std::fabs((video.front().Time - audio.front().Time) - (singleVideo.front().Time - singleAudio.front().Time));
  return q;
}

bool ReportParts(const char* job, const TQuality& q, int frames, double frameRate) {
  const bool framesOk = q.Frames == frames && q.SameVideoTimes && q.SameKeyFrames;
  // The shift between sound and pictures may be at most one frame, 0.04 s at 25 fps.
  const bool syncOk = q.SameAudio && q.SyncShift <= 1.0 / frameRate;
  // Only an upper bound: against 800000 bit/s for one stream, up to 840000 passes, and a lower
  // rate passes too.
  const bool rateOk = q.VideoBitRate <= q.SingleBitRate * 1.05;
  printf("  %s in parts: %d frames (%d expected), times %s, key frames %s; sound %s, in step within %.3f s; "
         "%.0f bit/s (one stream %.0f): %s\n",
         job, q.Frames, frames, q.SameVideoTimes ? "as one stream" : "DIFFER",
         q.SameKeyFrames ? "as one stream" : "DIFFER", q.SameAudio ? "as one stream" : "DIFFERS", q.SyncShift,
         q.VideoBitRate, q.SingleBitRate, framesOk && syncOk && rateOk ? "ok" : "FAILED");
  return framesOk && syncOk && rateOk;
}
