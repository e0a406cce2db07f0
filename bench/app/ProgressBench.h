#pragma once
// What the conversion benchmarks share: generated clips with their tasks, and the progress window
// over a catalogue set to WMV and a converter of its own, as the program shows it.

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../PreviewClip.h"
#include "app/AppHost.h"
#include "core/Convert.h"
#include "core/Formats.h"

class TFormProgress;

// A kind of clip a benchmark converts: its file name's extension (the container) and its codecs.
struct TClipKind {
  const char* Extension;
  TClipCodecs Codecs;
};

class TProgressBench {
 public:
  // A clip of Seconds of each kind in Folder named Prefix0.<extension> ..., and their
  // tasks; the catalogue keeps its selection in Folder. Ready answers false when a clip could not
  // be made.
  TProgressBench(const std::string& Folder, const std::string& Prefix, const std::vector<TClipKind>& Kinds,
                 int Seconds);
  // Count H.264 clips in MP4.
  TProgressBench(const std::string& Folder, const std::string& Prefix, int Count, int Seconds)
      : TProgressBench(Folder, Prefix, std::vector<TClipKind>(size_t(Count), TClipKind{"mp4", kH264Aac}), Seconds) {}
  // Clips already made, each Seconds long with pictures of Codecs' size.
  TProgressBench(const std::string& Folder, const std::vector<std::string>& Made, const TClipCodecs& Codecs,
                 int Seconds);
  ~TProgressBench();

  bool Ready() const { return FReady; }
  // Queues every clip into Output (made when missing) and runs them through the window until the
  // run ends or Limit has gone; true when every file was converted.
  bool RunWindow(const std::string& Output, std::chrono::seconds Limit = std::chrono::seconds(120));

  std::vector<std::string> Clips;
  std::deque<TTaskInfo> Tasks;  // the window keeps pointers to them
  TFormats Formats;
  TMediaConverter Converter;
  TFormProgress* Window = nullptr;

 private:
  void AddTask(const std::string& Clip, const TClipCodecs& Codecs, int Seconds);
  // The catalogue set to WMV, the services the window uses, and the window.
  void MakeWindow();

  TAppHost FHost{nullptr};  // message boxes, and the pictures of the window's preview
  bool FReady = true;
};
