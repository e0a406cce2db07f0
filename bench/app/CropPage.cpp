// The clip editor's crop page while the preview plays: the preview draws into its hidden panel,
// and every 300 ms the editor takes a still and hands it to the selection window.

#include <cstdio>
#include <fstream>

#include "../PreviewClip.h"
#include "AppBench.h"
#include "app/VideoEdit.h"

int CropPageFigure(const std::string& Clip, int Seconds) {
  int result = 0;
  TMediaPlayer player;
  TTaskInfo task;
  task.EndTime = Int64(Seconds) * 10000000;
  task.Crop = TRect{0, 0, 640, 480};
  TPlayContext context;
  context.Path = Clip;
  context.HasVideo = true;
  context.Width = 640;
  context.Height = 480;
  context.Duration = task.EndTime;
  context.Task = &task;
  TFormVideoEdit* editor = nullptr;
  Application()->CreateForm(editor);
  editor->Show();
  const double cpuBefore = CpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  try {
    editor->Open(&player, &context);
    editor->ShowCropPage();
    // The editor loops its preview inside the range; stop just before the end comes round.
    RunLoopUntil([&] { return player.Position() >= task.EndTime - 2000000; },
                 wallBefore + std::chrono::seconds(Seconds * 3 + 10));
  } catch (const Exception& e) {
    fprintf(stderr, "%s\n", e.Message().c_str());
    result = 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
  const double cpu = CpuSeconds() - cpuBefore;
  editor->Close();
  printf("crop page over a preview of %d s, 640x480 at 30 fps, stills every 300 ms: wall %.2f s, CPU %.2f s, "
         "%.1f %% of one core (goal: under 25 %%)\n",
         Seconds, wall, cpu, 100.0 * cpu / wall);
  delete editor;
  return result;
}

int CropMemoryFigure(const std::string& Folder) {
  constexpr int kSeconds = 4;
  constexpr int kWidth = 3840, kHeight = 2160;
  const std::string clip = Folder + "/crop-4k.mp4";
  if (!MakeClip(clip, kSeconds, {"-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -ac 2", kWidth, kHeight})) {
    fprintf(stderr, "cannot make the 4K clip with the ffmpeg program\n");
    return 1;
  }
  int result = 0;
  TMediaPlayer player;
  TTaskInfo task;
  task.EndTime = Int64(kSeconds) * 10000000;
  task.Crop = TRect{0, 0, kWidth, kHeight};
  TPlayContext context;
  context.Path = clip;
  context.HasVideo = true;
  context.Width = kWidth;
  context.Height = kHeight;
  context.Duration = task.EndTime;
  context.Task = &task;
  TFormVideoEdit* editor = nullptr;
  Application()->CreateForm(editor);
  editor->Show();
  auto runFor = [](double Seconds) {
    RunLoopUntil([] { return false; },
                 std::chrono::steady_clock::now() + std::chrono::milliseconds(int(Seconds * 1000)));
  };
  runFor(0.5);
  const double cold = ResidentMegabytes();
  // A first preview, closed again: what the engine and the editor make once (the libraries'
  // tables, the sound device, the threads) is then no part of what the crop page holds.
  editor->Open(&player, &context);
  runFor(1.0);
  editor->Close();
  runFor(0.5);
  editor->Show();
  runFor(0.5);
  const double before = ResidentMegabytes();
  // The peak is counted from here on (where the kernel lets it be reset; else since the start).
  std::ofstream("/proc/self/clear_refs") << "5";
  double preview = 0, page = 0;
  try {
    // The preview alone through its range, then the crop page over it through the range again
    // (the editor's preview loops inside it).
    editor->Open(&player, &context);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(kSeconds * 6 + 20);
    RunLoopUntil([&] { return player.Position() >= task.EndTime - 2000000; }, giveUp);
    preview = PeakResidentMegabytes();
    editor->ShowCropPage();
    Int64 last = player.Position();
    bool wrapped = false;
    RunLoopUntil(
        [&] {
          const Int64 now = player.Position();
          wrapped = wrapped || now < last;
          last = now;
          return wrapped && now >= task.EndTime - 2000000;
        },
        giveUp);
    page = PeakResidentMegabytes();
  } catch (const Exception& e) {
    fprintf(stderr, "%s\n", e.Message().c_str());
    result = 1;
  }
  editor->Close();
  runFor(1.0);
  const double after = ResidentMegabytes();
  const double picture = double(kWidth) * kHeight * 4 / (1024.0 * 1024.0);
  printf("crop page over a 4K preview (one picture %.0f MB): %.0f MB before any preview, %.0f MB before the "
         "editor opened again; peak with the preview alone %.0f MB, with the crop page %.0f MB (%.0f MB more; goal: one "
         "picture and its scaled copy); after closing %.0f MB (%+.1f %%; goal within 10 %%)\n",
         picture, cold, before, preview, page, page - preview, after, 100.0 * (after - before) / before);
  delete editor;
  return result;
}
