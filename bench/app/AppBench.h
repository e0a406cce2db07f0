#pragma once
// The program's benchmarks, each printing one figure against its goal; main.cpp starts the units
// and runs them in turn. Each answers 0, or 1 when it could not run.

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "user/User.h"

// Runs the user-interface thread as the program does, sleeping until a frame or a timer wakes
// it, until IsDone answers true or the time is up.
template <class Done>
void RunLoopUntil(Done&& IsDone, std::chrono::steady_clock::time_point GiveUp) {
  while (!IsDone() && std::chrono::steady_clock::now() < GiveUp) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    UpdateAllWindows();
  }
}

// This process's resident memory now, and its peak so far, in megabytes.
inline double ResidentMegabytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
inline double PeakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// The clip editor's crop page over a playing preview of Clip (Seconds long): share of one core.
int CropPageFigure(const std::string& Clip, int Seconds);
// The clip editor's crop page over a preview of a 4K clip written into Folder: the memory it
// holds at its peak, and what stays after the editor closed, against before it opened.
int CropMemoryFigure(const std::string& Folder);
// The main window's preview pane playing Clip: share of one core.
int PreviewPaneFigure(const std::string& Clip, int Seconds);
// The exec of the program to its main window's first present, against a bare SDL window's and a
// bare window's that first loads the FFmpeg libraries, under an X server of its own; the program's configuration folder is made in Folder.
int StartUpFigure(const std::string& Folder);
// Wake-ups a second of the process's threads while its user-interface thread waits for messages:
// before a preview, after one, and with one paused; the sound goes to the machine's own output.
int RestWakeUpsFigure(const std::string& Clip);
// Five clips through the progress window, against the same jobs run back to back by the engine;
// the clips and outputs go to Folder.
int ConversionRunFigure(const std::string& Folder);
// Runs of eight short clips of mixed formats through the progress window: resident memory after
// the first and after the last run, and its climb over the second half; the clips and outputs go
// to Folder.
int RunMemoryFigure(const std::string& Folder, int Runs);
// Count clips of 2 s added to the file list and converted through the progress window, against
// the ffmpeg program run once per file; the clips and outputs go to Folder.
int ShortClipsFigure(const std::string& Folder, int Count);
