/*
 * Carries one conversion job three ways: as a flat list of arguments for a child process, as a
 * sequence of MediaConv calls in this process, and as an equivalent ffmpeg command line.
 * RunEngineJob starts the runtime and the engine, sets up the input, output, streams and range,
 * then polls until the engine reports the end. Both the engine and the ffmpeg route take a
 * VideoCodec of 0 as sound only.
 */
#include "EngineJob.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/EngineUnits.h"
#include "engine/LibUtil.h"
#include "engine/MediaConv.h"
#include "rtl/RtlUnits.h"

namespace {

// Codec 18 gives wmv1 and every other number wmv2, the default 19 included.
const char* VideoEncoderOf(int codec) { return codec == 18 ? "wmv1" : "wmv2"; }
const char* AudioEncoderOf(int codec) { return codec == 1 ? "wmav2" : "libmp3lame"; }

}  // namespace

// The order is the contract with ParseJobArguments, which reads these twelve values back by
// position; a new field has to be added at the same place in both and to the count checked there.
std::vector<std::string> JobArguments(const TEngineJob& job) {
  return {job.Format,
          std::to_string(job.VideoCodec),
          std::to_string(job.Width),
          std::to_string(job.Height),
          std::to_string(job.FrameDuration),
          std::to_string(job.VideoBitRate),
          std::to_string(job.AudioCodec),
          std::to_string(job.Channels),
          std::to_string(job.SampleRate),
          std::to_string(job.AudioBitRate),
          std::to_string(job.Start),
          std::to_string(job.Length)};
}

bool ParseJobArguments(int count, char** a, TEngineJob& job) {
  if (count != 12) return false;
  job.Format = a[0];
  job.VideoCodec = atoi(a[1]);
  job.Width = atoi(a[2]);
  job.Height = atoi(a[3]);
  job.FrameDuration = atoll(a[4]);
  job.VideoBitRate = atoi(a[5]);
  job.AudioCodec = atoi(a[6]);
  job.Channels = atoi(a[7]);
  job.SampleRate = atoi(a[8]);
  job.AudioBitRate = atoi(a[9]);
  job.Start = atoll(a[10]);
  job.Length = atoll(a[11]);
  return true;
}

int RunEngineJob(const TEngineJob& job, const char* input, const char* output, int parts) {
  RtlStart();
  EngineStart();
  // BENCH_ENGINE_LOG=file writes the engine's log with its details (the parts and their times).
  if (const char* log = getenv("BENCH_ENGINE_LOG")) {
    LogSetFileByName(log);
    LogSetLevel(4);
  }
  MediaConvSetParts(parts);
  // The first non-zero code skips the remaining engine calls and the polling loop, yet control
  // still reaches EngineEnd and RtlEnd, and that code is what the caller gets.
  TEngineResult code = MediaConv_AddInputFile(input);
  if (code == 0) code = MediaConv_CreateOutput(output, job.Format.c_str());
  if (job.VideoCodec > 0) {
    if (code == 0) code = MediaConv_SetAspect(0, 0);
    if (code == 0) code = MediaConv_SetVideo(job.VideoCodec, job.Width, job.Height, job.FrameDuration, job.VideoBitRate);
  }
  if (code == 0) code = MediaConv_SetAudio(job.AudioCodec, job.Channels, job.SampleRate, job.AudioBitRate);
  if (code == 0) code = MediaConv_SetRange(job.Start, job.Length);
  if (code == 0) code = MediaConv_Run();
  Byte finished = 0, result = 0;
  // Entered only when Run returned 0. The result is taken once finished is set and replaces code,
  // so a conversion that fails midway is returned like a failed setup call.
  while (code == 0) {
    MediaConv_WaitFor(&finished, &result);
    if (finished) {
      code = result;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EngineEnd();
  RtlEnd();
  return code;
}

std::vector<std::string> FFmpegCommand(const TEngineJob& job, const std::string& input, const std::string& output,
                                       int width, int height) {
  // -y lets a repeated round overwrite its earlier output without asking, and -nostdin keeps
  // ffmpeg from reading the terminal.
  std::vector<std::string> command = {"ffmpeg", "-v", "error", "-nostdin", "-y"};
  // Placed before -i, -ss and -t limit what is read from the input. Times are in units of 100 ns,
  // so a Start of 15000000 becomes "1.500000" seconds.
  if (job.Start > 0) command.insert(command.end(), {"-ss", std::to_string(double(job.Start) / 1e7)});
  if (job.Length > 0) command.insert(command.end(), {"-t", std::to_string(double(job.Length) / 1e7)});
  command.insert(command.end(), {"-i", input});
  if (job.VideoCodec > 0) {
    command.insert(command.end(), {"-c:v", VideoEncoderOf(job.VideoCodec), "-b:v", std::to_string(job.VideoBitRate),
                                   "-s", std::to_string(width) + "x" + std::to_string(height)});
    if (job.FrameDuration > 0) {
      // The engine's rate for a frame duration: the broadcast rates exactly, others as given.
      const long long d = job.FrameDuration;
      // A duration of 333666 gives 30000/1001, where dividing would give only a rounded decimal;
      // 400000 matches no case and becomes "25.000000".
      const std::string rate = d == 333666 ? "30000/1001" : d == 417083 ? "24000/1001" : d == 166833 ? "60000/1001"
                                                                                         : std::to_string(1e7 / double(d));
      command.insert(command.end(), {"-r", rate});
    }
  } else {
    // Without -vn ffmpeg would choose a video stream by itself when the output format can hold
    // one.
    command.push_back("-vn");
  }
  command.insert(command.end(), {"-c:a", AudioEncoderOf(job.AudioCodec), "-b:a", std::to_string(job.AudioBitRate), "-ac",
                                 std::to_string(job.Channels), "-ar", std::to_string(job.SampleRate), output});
  return command;
}
