#pragma once
// A media file read as a player reads it, with the ffmpeg libraries and nothing of the program:
// its container and streams as they are declared, every picture's time, the first pictures
// themselves, and the loudness of its sound over time.

#include <cstdint>
#include <string>
#include <vector>

// One decoded picture as 8-bit 4:2:0 planes (chroma at half width and height, rounded up).
struct TReadPicture {
  double Time = 0;  // seconds from the file's start
  int Width = 0, Height = 0;
  std::vector<uint8_t> Y, U, V;
  int ChromaWidth() const { return (Width + 1) / 2; }
  int ChromaHeight() const { return (Height + 1) / 2; }
};

struct TReadMedia {
  std::string Error;  // why it could not be read; "" when it was
  std::string Container;  // the demuxer's name ("asf", "mp3", ...)
  double Length = 0;  // seconds, as the file declares it
  bool Video = false, Audio = false;
  int VideoCodec = 0, AudioCodec = 0;  // the ffmpeg libraries' codec ids
  int Width = 0, Height = 0;
  long long VideoRate = 0, AudioRate = 0;  // bit/s as declared; 0 where nothing is declared
  long long VideoBytes = 0, AudioBytes = 0;  // the packets' bytes
  int SampleRate = 0, Channels = 0;
  std::vector<double> PictureTimes;  // every picture's time, seconds from the file's start
  std::vector<TReadPicture> Pictures;  // the first few pictures
  TReadPicture LastPicture;  // the last picture, when there are more than those (Width 0 otherwise)
  // The sound's loudness in windows of LoudnessStep seconds, the first from SoundStart (seconds
  // from the file's start): the root of the mean power of its channels together (full scale 1 for
  // one channel), so that a tone spread over two channels at the usual -3 dB each is as loud as
  // the tone on one.
  double SoundStart = 0;
  double SoundLength = 0;  // seconds of samples decoded
  std::vector<float> Loudness;
  static constexpr double LoudnessStep = 0.005;
};

// Reads `path`, decoding every packet; keeps the first `pictures` pictures whole, and the last.
TReadMedia ReadMedia(const std::string& path, int pictures = 3);
