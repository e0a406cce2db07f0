#pragma once
// One conversion as the progress window describes it to the engine, and the same job as a
// command of the ffmpeg program, so that both can be run on the same source side by side.

#include <string>
#include <vector>

struct TEngineJob {
  std::string Format = "asf";  // "asf" or "mp3"
  int VideoCodec = 19;         // 0: sound only
  int Width = 0, Height = 0;   // 0 x 0: the source size made even
  long long FrameDuration = 0; // 100 ns; 0: the source rate
  int VideoBitRate = 800000;
  int AudioCodec = 1;
  int Channels = 2;
  int SampleRate = 44100;
  int AudioBitRate = 128000;
  long long Start = 0;   // 100 ns: where the range starts
  long long Length = 0;  // 100 ns; 0: to the end
};

// The job as arguments of `bench_convert --job`, and back; false when they do not describe one.
std::vector<std::string> JobArguments(const TEngineJob& job);
bool ParseJobArguments(int count, char** arguments, TEngineJob& job);

// Converts `input` into `output` with the engine in at most `parts` parts (0: one per core);
// the engine's result code.
int RunEngineJob(const TEngineJob& job, const char* input, const char* output, int parts);

// The ffmpeg program's command for the same job; `width` x `height` is the frame size the engine
// writes (the program has no rule of its own for odd source sizes).
std::vector<std::string> FFmpegCommand(const TEngineJob& job, const std::string& input, const std::string& output,
                                       int width, int height);
