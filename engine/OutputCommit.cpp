/*
 * Settles under one lock what becomes of an output file: after Finish, Publish names it or leaves
 * it waiting for NameWaiting, unless Cancel came first.
 */
#include "engine/OutputCommit.h"

#include "engine/EngineError.h"
#include "engine/OutputFile.h"

OutputCommit::OutputCommit(std::unique_ptr<OutputFile> file, String path)
    : FPath(std::move(path)), FFile(std::move(file)) {}

// Defined here because unique_ptr can delete an OutputFile only where that type is complete.
OutputCommit::~OutputCommit() = default;

// Runs without FLock, so Cancel need not wait for the flush to disk.
void OutputCommit::Finish() { FFile->Finish(); }

OutputCommit::TPublished OutputCommit::Publish() {
  std::lock_guard lock(FLock);
  if (FCancelled) return TPublished::Cancelled;
  if (FFile->Publish()) {
    FNamed = true;
    return TPublished::Named;
  }
  FWaiting = true;
  return TPublished::Waiting;
}

bool OutputCommit::Cancel() {
  std::lock_guard lock(FLock);
  const bool dropped = !FCancelled && !FNamed;
  FCancelled = true;
  return dropped;
}

String OutputCommit::NameWaiting(bool replace) {
  std::lock_guard lock(FLock);
  if (!FWaiting) return "";
  // Cleared before naming, so a second call returns empty even when this one raises.
  FWaiting = false;
  // The file is dropped unless it gets its name, however this ends.
  const std::unique_ptr<OutputFile> file = std::move(FFile);
  String path = FPath;
  if (replace)
    file->Replace();
  else
    path = file->Keep();
  FNamed = true;
  EngineLog(TLogKind::Info, replace ? "finished %s in place of the file that took its name" : "finished %s",
            path.c_str());
  return path;
}

void OutputCommit::Release() {
  std::lock_guard lock(FLock);
  // A Publish that raised leaves FWaiting false, so its file goes here too.
  if (!FWaiting) FFile.reset();  // removes the file unless it was named
}

bool OutputCommit::Named() const {
  std::lock_guard lock(FLock);
  return FNamed;
}
