#include "ProgressBench.h"

#include "AppBench.h"
#include "app/Progress.h"
#include "user/ModalResponder.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "rtl/FileUtils.h"

TProgressBench::TProgressBench(const std::string& Folder, const std::string& Prefix,
                               const std::vector<TClipKind>& Kinds, int Seconds)
    : Formats(kOfferedFormats, Folder + "/configure.ini") {
  for (size_t i = 0; i < Kinds.size(); ++i) {
    const std::string clip = Folder + "/" + Prefix + std::to_string(i) + "." + Kinds[i].Extension;
    FReady = FReady && MakeClip(clip, Seconds, Kinds[i].Codecs);
    AddTask(clip, Kinds[i].Codecs, Seconds);
  }
  MakeWindow();
}

TProgressBench::TProgressBench(const std::string& Folder, const std::vector<std::string>& Made,
                               const TClipCodecs& Codecs, int Seconds)
    : Formats(kOfferedFormats, Folder + "/configure.ini") {
  for (const std::string& clip : Made) AddTask(clip, Codecs, Seconds);
  MakeWindow();
}

void TProgressBench::AddTask(const std::string& Clip, const TClipCodecs& Codecs, int Seconds) {
  Clips.push_back(Clip);
  TTaskInfo& task = Tasks.emplace_back();
  task.OutName = DestinationName(Clip);
  task.Crop = TRect{0, 0, Codecs.Width, Codecs.Height};
  task.EndTime = Int64(Seconds) * 10000000;
}

void TProgressBench::MakeWindow() {
  for (Integer i = 0; i < Formats.GetCount(); ++i)
    if (Formats.GetRoot().GetItems(i).GetName() == "WMV") {
      TFormatSelection selection;
      selection.Format = i;
      Formats.SetSelection(selection);
      Formats.ApplyDefaults();
    }
  GlobalFormats = &Formats;
  GlobalMediaConverter = &Converter;
  SetCoreHost(&FHost);
  // The box that ends each run is answered as a person would, with OK.
  SetModalResponder([](const ModalRequest&) { return IDOK; });
  Application()->CreateForm(Window);
}

TProgressBench::~TProgressBench() {
  delete Window;
  SetModalResponder(nullptr);
  SetCoreHost(nullptr);
  GlobalFormats = nullptr;
  GlobalMediaConverter = nullptr;
}

bool TProgressBench::RunWindow(const std::string& Output, std::chrono::seconds Limit) {
  ForceDirectories(Output);
  Window->SetOutDir(Output);
  for (size_t i = 0; i < Clips.size(); ++i) Window->AddTask(Clips[i], &Tasks[i]);
  Window->Show();  // the window starts the run when it shows, on a message it posts itself
  // That message first: until it comes, the run still reads as finished from the round before,
  // and every round after the first would measure nothing.
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  RunLoopUntil([&] { return Window->GetRun()->IsFinished(); },
               std::chrono::steady_clock::now() + Limit);
  const bool complete = Window->GetRun()->IsFinished() && Window->GetRun()->GetFailures().empty();
  Window->Close();
  return complete;
}
