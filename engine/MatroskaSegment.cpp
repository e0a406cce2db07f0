#include "engine/MatroskaSegment.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr uint32_t kEbmlHeader = 0x1A45DFA3;
constexpr uint32_t kSegment = 0x18538067;
// Elements a writer may set before the segment: the EBML header, padding, a checksum.
constexpr int kMostBefore = 16;

// Reads an EBML number of 1 to 8 bytes; its first byte's leading zeros tell how many follow.
// `id`: the marker bit is kept, as element IDs are written. `unknown` is set for a size with all
// its bits set, which says the size is not known.
bool ReadNumber(FILE* file, bool id, uint64_t& value, bool& unknown) {
  const int first = fgetc(file);
  if (first <= 0) return false;
  int length = 1;
  while (!(first & (0x80 >> (length - 1)))) ++length;
  if (id && length > 4) return false;
  const uint64_t marker = uint64_t(0x80 >> (length - 1));
  value = id ? uint64_t(first) : uint64_t(first) & (marker - 1);
  bool allSet = (uint64_t(first) & (marker - 1)) == marker - 1;
  for (int i = 1; i < length; ++i) {
    const int next = fgetc(file);
    if (next < 0) return false;
    value = value << 8 | uint64_t(next);
    allSet = allSet && next == 0xFF;
  }
  unknown = !id && allSet;
  return true;
}

}  // namespace

bool MatroskaSegmentPassesFileEnd(const String& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rb"), fclose);
  struct stat info {};
  if (!file || fstat(fileno(file.get()), &info) != 0) return false;
  const uint64_t size = uint64_t(info.st_size);
  for (int element = 0; element < kMostBefore; ++element) {
    uint64_t id = 0, length = 0;
    bool unknown = false;
    if (!ReadNumber(file.get(), true, id, unknown) || (element == 0 && id != kEbmlHeader) ||
        !ReadNumber(file.get(), false, length, unknown) || unknown)
      return false;
    const uint64_t at = uint64_t(ftello(file.get()));
    if (id == kSegment) return length > size - at;
    if (length > size - at || fseeko(file.get(), off_t(at + length), SEEK_SET) != 0) return false;
  }
  return false;
}
