#pragma once
// What the conversion benchmarks share: generated clips with their tasks, and the progress window
// over a catalogue set to WMV and a converter of its own, as the program shows it.

#include <memory>
#include <string>
#include <vector>

#include "app/AppHost.h"
#include "core/Convert.h"
#include "core/Formats.h"

class TFormProgress;

class TProgressBench {
 public:
  // Count clips of Seconds each (640 x 480) in Folder named Prefix0.mp4 ..., and their tasks; the
  // catalogue keeps its selection in Folder. Ready answers false when a clip could not be made.
  TProgressBench(const std::string& Folder, const std::string& Prefix, int Count, int Seconds);
  ~TProgressBench();

  bool Ready() const { return FReady; }
  // Queues every clip into Output (made when missing) and runs them through the window until the
  // run ends or two minutes have gone; true when every file was converted.
  bool RunWindow(const std::string& Output);

  std::vector<std::string> Clips;
  std::vector<TTaskInfo> Tasks;
  TFormats Formats;
  TMediaConverter Converter;
  TFormProgress* Window = nullptr;

 private:
  TAppHost FHost{nullptr};  // message boxes, and the pictures of the window's preview
  bool FReady = true;
};
