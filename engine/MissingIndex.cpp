#include "engine/MissingIndex.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// More boxes than this at the top of a file: not one written as MP4 (a recorder writes a few).
constexpr int kMostBoxes = 4096;

uint64_t BigEndian(const unsigned char* bytes, int count) {
  uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
  return value;
}

bool IsBoxType(const unsigned char* type) {
  for (int i = 0; i < 4; ++i)
    if (!isprint(type[i])) return false;
  return true;
}

}  // namespace

bool IndexMissing(const String& path) {
  const std::unique_ptr<FILE, int (*)(FILE*)> file(fopen(path.c_str(), "rb"), fclose);
  if (!file || fseeko(file.get(), 0, SEEK_END) != 0) return false;
  const off_t size = ftello(file.get());
  bool media = false;
  off_t at = 0;
  for (int boxes = 0; boxes < kMostBoxes && at < size; ++boxes) {
    unsigned char header[16];
    if (fseeko(file.get(), at, SEEK_SET) != 0 || fread(header, 1, 8, file.get()) != 8 || !IsBoxType(header + 4))
      return false;
    uint64_t length = BigEndian(header, 4);
    if (length == 1) {  // a 64-bit length follows the type
      if (fread(header + 8, 1, 8, file.get()) != 8) return false;
      length = BigEndian(header + 8, 8);
    } else if (length == 0) {  // the box runs to the file's end
      length = uint64_t(size - at);
    }
    if (length < 8) return false;
    if (memcmp(header + 4, "moov", 4) == 0) return uint64_t(size - at) < length;
    media = media || memcmp(header + 4, "mdat", 4) == 0;
    at += off_t(length > uint64_t(size) ? uint64_t(size) : length);
  }
  return media;
}
