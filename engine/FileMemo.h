#pragma once
// What was found by reading a whole file, kept for the last few files while they stay as they
// were: the probe, the preview and the conversion each open a file, and a file of gigabytes whose
// length or time stamps only its packets tell would otherwise be read whole each time (a joined
// recording of 1.3 GB: 1.6 s). A file written since (another size or time of change) is read anew.

#include <sys/types.h>

#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "rtl/Types.h"

// A file's identity and state: device, inode, size and time of change (ns).
struct TFileState {
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  Int64 Changed = 0;
  bool operator==(const TFileState& other) const {
    return Device == other.Device && Inode == other.Inode && Size == other.Size && Changed == other.Changed;
  }
};

// None when the file cannot be looked at.
std::optional<TFileState> FileStateOf(const String& path);

// What `find` answers for the file at `path`, found once while the file stays as it is; each kind
// of finding (T) keeps its own last few files. A `find` that could not read the file raises, and
// nothing is remembered: a share that blinked, or a moment without a free file descriptor, would
// otherwise stand for the file's content until it changes.
template <class T, class Find>
T Remembered(const String& path, Find&& find) {
  static constexpr size_t kFilesKept = 8;
  static std::mutex lock;
  static std::deque<std::pair<TFileState, T>> found;  // guarded by lock
  const std::optional<TFileState> state = FileStateOf(path);
  if (state) {
    std::lock_guard guard(lock);
    for (const auto& [file, finding] : found)
      if (file == *state) return finding;
  }
  T finding = find();
  if (state) {
    std::lock_guard guard(lock);
    found.emplace_back(*state, finding);
    if (found.size() > kFilesKept) found.pop_front();
  }
  return finding;
}
