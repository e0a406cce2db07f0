#include "ReadFault.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace {

std::atomic<ino_t> gFaultInode{0};  // 0: no file fails
std::atomic<dev_t> gFaultDevice{0};
std::atomic<off_t> gFaultFrom{0};

}  // namespace

// FFmpeg's file reader calls read() through the dynamic linker, which finds this one first.
extern "C" ssize_t read(int fd, void* buffer, size_t count) {
  using TRead = ssize_t (*)(int, void*, size_t);
  static const TRead real = reinterpret_cast<TRead>(dlsym(RTLD_NEXT, "read"));
  if (gFaultInode.load() != 0) {
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_ino == gFaultInode.load() && info.st_dev == gFaultDevice.load() &&
        lseek(fd, 0, SEEK_CUR) + off_t(count) > gFaultFrom.load()) {
      errno = EIO;
      return -1;
    }
  }
  return real(fd, buffer, count);
}

TReadFault::TReadFault(const String& path, off_t from) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw std::runtime_error("no file " + path);
  gFaultDevice = info.st_dev;
  gFaultFrom = from;
  gFaultInode = info.st_ino;
}

TReadFault::~TReadFault() { gFaultInode = 0; }
