// The program's figures, each against its goal:
// - the clip editor's crop page over a preview of 640 x 480 at 30 frames per second, and the main
//   window's preview pane playing the same: CPU time against wall time, the share of one core
//   (goal under a quarter, beside bench_player's figure for the preview alone);
// - five clips through the progress window against the engine alone (goal at most 5 % slower);
// - twenty runs of eight short clips of mixed formats through the progress window: resident
//   memory after the last run against after the first (goal within 10 %), and its climb over the
//   second half of the runs (goal none);
// - 300 clips of 2 s: the time to add them to the list, their conversion through the progress
//   window against the ffmpeg program run once per file (goal under 1x), and the peak memory;
// - the exec of the program to its main window's first present (goal at most 250 ms, and at most
//   2x a bare SDL window's, best and median), under an X server of the benchmark's own;
// - the wake-ups a second of the process at rest, before, after and with a paused preview (goal 0).
//
//   bench_app [seconds]   (the preview's length, 10 by default)
//   bench_app start-up    (the start-up figure alone)
//   bench_app runs [n]    (the memory over n runs alone, 20 by default; 100 for the figure of record)
//   bench_app clips [n]   (the short clips alone, 300 by default)
//   bench_app rest        (the wake-ups at rest alone: before, after and with a paused preview,
//                          goal 0 a second)
//   bench_app crop        (the crop page's memory over a 4K preview alone: its peak, and what
//                          stays after the editor closed)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../PreviewClip.h"
#include "AppBench.h"
#include "app/AppUnits.h"
#include "rtl/Exceptions.h"
#include "vcl/Forms.h"
#include "backend/BackendStart.h"
#include "controls/ControlsUnits.h"
#include "engine/EngineUnits.h"
#include "gdi/GdiUnits.h"
#include "rtl/RtlUnits.h"
#include "toolkit/controls/WbUnits.h"
#include "toolkit/editors/EditorsUnits.h"
#include "toolkit/foundation/FoundationUnits.h"
#include "toolkit/inspector/InspectorUnits.h"
#include "user/UserUnits.h"
#include "vcl/VclUnits.h"

int main(int argc, char** argv) {
  const bool startUpOnly = argc > 1 && strcmp(argv[1], "start-up") == 0;
  const bool runsOnly = argc > 1 && strcmp(argv[1], "runs") == 0;
  const bool restOnly = argc > 1 && strcmp(argv[1], "rest") == 0;
  const bool clipsOnly = argc > 1 && strcmp(argv[1], "clips") == 0;
  const bool cropOnly = argc > 1 && strcmp(argv[1], "crop") == 0;
  const bool named = startUpOnly || runsOnly || restOnly || clipsOnly || cropOnly;
  const int seconds = argc > 1 && !named ? std::max(1, atoi(argv[1])) : 10;
  const int count = named && argc > 2 ? std::max(1, atoi(argv[2])) : 0;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  char folder[] = "/tmp/bench-app-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  // The programs launched for the start-up figure choose their display backend as a user's would.
  int result = runsOnly || restOnly || clipsOnly || cropOnly ? 0 : StartUpFigure(folder);
  if (startUpOnly) {
    system(("rm -rf '" + std::string(folder) + "'").c_str());
    return result;
  }
  setenv("TAVREN_BACKEND", "headless", 1);
  const std::string clip = std::string(folder) + "/clip.mp4";
  if (!MakeClip(clip, seconds)) {
    fprintf(stderr, "cannot make the clip with the ffmpeg program\n");
    return 1;
  }

  RtlStart();
  GdiStart();
  UserStart();
  BackendStart();
  ControlsStart();
  VclStart();
  EngineStart();
  FoundationStart();
  EditorsStart();
  WbControlsStart();
  InspectorStart();
  AppStart();
  // The program's windows are dialogs of its main window: closing them only hides them.
  TForm* mainWindow = nullptr;
  Application()->CreateForm(mainWindow);
  try {
    if (!named) {
      result |= CropPageFigure(clip, seconds);
      result |= PreviewPaneFigure(clip, seconds);
      result |= ConversionRunFigure(folder);
    }
    if (!named || restOnly) result |= RestWakeUpsFigure(clip);
    if (!named || runsOnly) result |= RunMemoryFigure(folder, count > 0 ? count : 20);
    if (!named || clipsOnly) result |= ShortClipsFigure(folder, count > 0 ? count : 300);
    if (!named || cropOnly) result |= CropMemoryFigure(folder);
  } catch (const Exception& e) {
    fprintf(stderr, "%s\n", e.Message().c_str());
    result = 1;
  }
  delete mainWindow;
  AppEnd();
  InspectorEnd();
  WbControlsEnd();
  EditorsEnd();
  FoundationEnd();
  EngineEnd();
  VclEnd();
  ControlsEnd();
  BackendEnd();
  UserEnd();
  GdiEnd();
  RtlEnd();
  system(("rm -rf '" + std::string(folder) + "'").c_str());
  return result;
}
