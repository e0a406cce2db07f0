#pragma once
// Reads of one file that fail with EIO from a byte on, as on a failing disk or a share that went
// away: the test program's read() passes every other read on to the C library's.

#include <sys/types.h>

#include "rtl/Types.h"

class TReadFault {
 public:
  TReadFault(const String& path, off_t from);
  ~TReadFault();
  TReadFault(const TReadFault&) = delete;
  TReadFault& operator=(const TReadFault&) = delete;
};
