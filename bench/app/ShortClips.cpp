// A day's short clips, as a phone leaves them: Count clips of 2 s at 320 x 240, H.264 and AAC.
// - Added at once, as the open dialog's OK adds them: each probed and shown in the file list,
//   which is rebuilt after every change; the time until the list holds them all (the window is
//   blocked meanwhile, so the probe of a short clip is the cost to keep down).
// - Converted to WMV through the progress window, against the ffmpeg program run once per file
//   with the same parameters, one after the other as a script would (goal: the window faster).
// - The process's peak resident memory.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "AppBench.h"
#include "ProgressBench.h"
#include "app/MainCommands.h"
#include "app/VideoListVw.h"
#include "core/VideoList.h"
#include "engine/CodecTable.h"
#include "rtl/FileUtils.h"
#include "rtl/StringList.h"
#include "user/Painting.h"
#include "vcl/Forms.h"

namespace {

constexpr int kPhoneClipSeconds = 2;
constexpr TClipCodecs kShortClip{"-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -ac 2", 320, 240};

double SecondsSince(std::chrono::steady_clock::time_point Start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Seconds the list takes to take every clip, shown in the file list as the main window shows it.
double AddToList(const std::string& Folder, const std::vector<std::string>& Clips, Integer& Added) {
  TForm* form = nullptr;
  Application()->CreateForm(form);
  form->SetBounds(40, 40, 740, 300);
  auto* frame = static_cast<TFrameFileList*>(TFrameFileList::ClassInfo()->Create(form));
  frame->SetParent(form);
  frame->SetAlign(alClient);
  TVideoList list(Folder + "/list.ini");
  frame->SetVideoList(&list);
  list.Attach(frame);
  form->Show();
  TMediaInfo probe;
  TStringList files;
  for (const std::string& clip : Clips) files.Add(clip);
  const auto started = std::chrono::steady_clock::now();
  AddFiles(list, probe, &files);
  UpdateAllWindows();
  const double seconds = SecondsSince(started);
  Added = list.GetCount();
  list.Detach(frame);
  delete form;
  return seconds;
}

// The ffmpeg program's arguments for what the profile's parameters ask of the engine.
std::string ProgramArguments(const FormatDetail& Detail) {
  std::string arguments;
  if (const TCodecEntry* video = FindVideoCodec(Detail.VCodecID)) {
    arguments += std::string(" -c:v ") + video->Encoder + " -b:v " + std::to_string(Detail.VBitRate);
    if (Detail.Width > 0 && Detail.Height > 0)
      arguments += " -s " + std::to_string(Detail.Width) + "x" + std::to_string(Detail.Height);
    if (Detail.FpsDen > 0 && Detail.FpsNum > 0)
      arguments += " -r " + std::to_string(Detail.FpsDen) + "/" + std::to_string(Detail.FpsNum);
  }
  if (const TCodecEntry* audio = FindAudioCodec(Detail.ACodecID)) {
    arguments += std::string(" -c:a ") + audio->Encoder + " -b:a " + std::to_string(Detail.ABitRate);
    if (Detail.SampleRate > 0) arguments += " -ar " + std::to_string(Detail.SampleRate);
    if (Detail.Channels > 0) arguments += " -ac " + std::to_string(Detail.Channels);
  }
  return arguments;
}

}  // namespace

int ShortClipsFigure(const std::string& Folder, int Count) {
  const std::string clipFolder = Folder + "/clips";
  std::filesystem::create_directories(clipFolder);
  // One clip made, the others copies under names of their own: each is still opened and probed.
  std::vector<std::string> clips;
  for (int i = 0; i < Count; ++i) clips.push_back(clipFolder + "/clip" + std::to_string(i) + ".mp4");
  if (!MakeClip(clips.front(), kPhoneClipSeconds, kShortClip)) return 1;
  for (int i = 1; i < Count; ++i) std::filesystem::copy_file(clips.front(), clips[size_t(i)]);

  Integer added = 0;
  const double adding = AddToList(Folder, clips, added);

  TProgressBench bench(Folder, clips, kShortClip, kPhoneClipSeconds);
  auto started = std::chrono::steady_clock::now();
  const bool complete = bench.RunWindow(Folder + "/window/", std::chrono::seconds(60 + Count * 5));
  const double window = SecondsSince(started);

  FormatDetail detail;
  bench.Formats.BuildDetail(detail);
  const std::string program = Folder + "/program/";
  ForceDirectories(program);
  const std::string arguments = ProgramArguments(detail);
  bool programComplete = true;
  started = std::chrono::steady_clock::now();
  for (size_t i = 0; i < clips.size(); ++i) {
    const std::string command = "ffmpeg -v error -nostdin -y -i '" + clips[i] + "'" + arguments + " '" + program +
                                bench.Tasks[i].OutName + "." + detail.FileExt + "'";
    programComplete = system(command.c_str()) == 0 && programComplete;
  }
  const double loop = SecondsSince(started);

  printf("%d clips of %d s at %d x %d: added to the list in %.2f s (%d taken); to WMV through the progress window "
         "%.1f s, the ffmpeg program once per file %.1f s, %.2fx its time (goal: under 1x); peak resident memory "
         "%.1f MB%s%s\n",
         Count, kPhoneClipSeconds, kShortClip.Width, kShortClip.Height, adding, int(added), window, loop, window / loop,
         PeakResidentMegabytes(), complete ? "" : " - the window's run did not complete",
         programComplete ? "" : " - the ffmpeg program failed on a file");
  return complete && programComplete && added == Count ? 0 : 1;
}
