/*
 * Asks stat, which follows symbolic links, so a link is known by the file it leads to.
 */
#include "engine/FileMemo.h"

#include <sys/stat.h>

std::optional<TFileState> FileStateOf(const String& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return TFileState{info.st_dev, info.st_ino, info.st_size,
                    Int64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}
