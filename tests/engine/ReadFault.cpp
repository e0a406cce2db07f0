/*
 * Replaces read() in the test program so that chosen reads of one file fail or wait. The classes'
 * constructors put the file and byte range into the globals gFault and gHold, which read()
 * consults. There is one global of each kind, so a second fault or hold would overwrite the first.
 */
#include "ReadFault.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace {

// A file whose reads of a stretch of bytes are caught.
struct TCaughtReads {
  std::atomic<ino_t> Inode{0};  // 0: none
  std::atomic<dev_t> Device{0};
  std::atomic<off_t> From{0};
  std::atomic<off_t> To{0};

  void Set(const String& path, off_t from, off_t to) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) throw std::runtime_error("no file " + path);
    Device = info.st_dev;
    From = from;
    To = to;
    // Stored last: Reaches looks at the inode first, so a check that was off comes on only with
    // its range in place.
    Inode = info.st_ino;
  }

  bool Reaches(int fd, size_t count) const {
    if (Inode.load() == 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_ino != Inode.load() || info.st_dev != Device.load()) return false;
    const off_t at = lseek(fd, 0, SEEK_CUR);
    // With From at 100, a 50-byte read at 60 ends at 110 and is caught whole; one at 50 ends at
    // 100 and is not.
    return at + off_t(count) > From.load() && at < To.load();
  }
};

TCaughtReads gFault;
TCaughtReads gHold;
std::mutex gHoldLock;
std::condition_variable gHoldReleased;

}  // namespace

// FFmpeg's file reader calls read() through the dynamic linker, which finds this one first.
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  using TRead = ssize_t (*)(int, void*, size_t);
  static const TRead real = reinterpret_cast<TRead>(dlsym(RTLD_NEXT, "read"));
  if (gFault.Reaches(fd, count)) {
    errno = EIO;
    return -1;
  }
  if (gHold.Reaches(fd, count)) {
    std::unique_lock lock(gHoldLock);
    gHoldReleased.wait(lock, [] { return gHold.Inode.load() == 0; });
  }
  return real(fd, buffer, count);
}

TReadFault::TReadFault(const String& path, off_t from) { gFault.Set(path, from, std::numeric_limits<off_t>::max()); }

TReadFault::~TReadFault() { gFault.Inode = 0; }

TReadHold::TReadHold(const String& path, off_t from, off_t to) { gHold.Set(path, from, to); }

TReadHold::~TReadHold() { Release(); }

void TReadHold::Release() {
  {
    // Cleared under the lock, so a reader that has just seen the inode set cannot miss the wake-up
    // before it starts to wait.
    std::lock_guard lock(gHoldLock);
    gHold.Inode = 0;
  }
  gHoldReleased.notify_all();
}
