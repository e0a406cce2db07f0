#include "core/Temporaries.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "core/EarlierTemporaries.h"
#include "core/EngineApi.h"
#include "rtl/FolderLocks.h"
#include "rtl/TemporaryFiles.h"

namespace {

// How long the end waits for a sweep held up by a folder that does not answer.
constexpr std::chrono::seconds kSweepWait{2};

struct TSweep {
  std::mutex Lock;
  std::condition_variable Done;
  bool Finished = false;  // guarded by Lock
  bool Silent = false;    // the log is no longer this sweep's to write; guarded by Lock
};

std::shared_ptr<TSweep> gSweep;

}  // namespace

void StartTemporaries(const String& Folder, const String& EarlierRecord) {
  EndTemporaries();
  // A folder without locks met before the log was set (the log's own) is told now.
  SetNoLocksNotice([](const String& Line) { LogCoreNote(Line); });
  if (Folder.empty()) return;
  StartTemporaryRecord(Folder);
  const auto sweep = std::make_shared<TSweep>();
  gSweep = sweep;
  // Detached at once: a program that ends without waiting for it (an end at once) leaves no
  // thread object to end with it, and one held by a folder holds nothing of the program's.
  std::thread([sweep, Folder, EarlierRecord] {
    const auto removed = [&sweep](const String& Path) {
      std::lock_guard lock(sweep->Lock);
      if (!sweep->Silent) LogCoreNote("removed the abandoned temporary file " + Path);
    };
    if (!EarlierRecord.empty()) RemoveEarlierTemporaries(EarlierRecord, removed);
    RemoveEndedTemporaries(Folder, removed);
    std::lock_guard lock(sweep->Lock);
    sweep->Finished = true;
    sweep->Done.notify_all();
  }).detach();
}

void EndTemporaries() {
  SetNoLocksNotice(nullptr);
  if (!gSweep) return;
  {
    std::unique_lock lock(gSweep->Lock);
    gSweep->Done.wait_for(lock, kSweepWait, [] { return gSweep->Finished; });
    gSweep->Silent = true;
  }
  gSweep.reset();
  EndTemporaryRecord();
}
