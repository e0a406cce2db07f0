#pragma once
// Reads of one file that fail with EIO from a byte on, as on a failing disk or a share that went
// away, or that wait there until released, as on a disk that stalls: the test program's read()
// passes every other read on to the C library's.

#include <sys/types.h>

#include "rtl/Types.h"

class TReadFault {
 public:
  TReadFault(const String& path, off_t from);
  ~TReadFault();
  TReadFault(const TReadFault&) = delete;
  TReadFault& operator=(const TReadFault&) = delete;
};

// While it lives, reads of `path` that reach into the bytes from `from` to `to` (exclusive) wait
// until Release.
class TReadHold {
 public:
  TReadHold(const String& path, off_t from, off_t to);
  ~TReadHold();  // releases
  TReadHold(const TReadHold&) = delete;
  TReadHold& operator=(const TReadHold&) = delete;

  void Release();
};
