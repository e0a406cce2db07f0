#pragma once
// Recordings whose time stamps start again part way: MPEG transport and program streams joined
// by copying, as camcorders split their recordings (.MTS parts) and TV recorders write theirs.
// Their stamps are followed across each jump as players follow them, packet by packet
// (StampFollower); what a whole reading found tells the file's length and where to seek.

#include <memory>
#include <vector>

#include "engine/AvHandles.h"
#include "rtl/Types.h"

class TimeJumps {
 public:
  // The jumps of the file at `path`, opened as `known` with its stream information; null when
  // its format keeps its stamps running or they do run on. Its stamps are looked at in a few
  // places spread over the file, and only where they go back or leap there is the file read whole
  // (its packets, nothing decoded): a file without jumps costs a few small reads. What was found
  // is remembered (FileMemo); a look that could not read the file raises (OpenDemuxer).
  static std::shared_ptr<const TimeJumps> Find(const String& path, AVFormatContext* known);

  // What to add to the stamps read from `byte` on after a seek there (100 ns).
  Int64 OffsetAt(Int64 byte) const;
  // Where the last packet ends with its stamps followed, 100 ns on the file's time line.
  Int64 End() const { return FEnd; }
  // A byte to start reading at for the followed time `time` (100 ns, the file's time line): in
  // the stretch between two jumps that holds it, where that stretch's bytes reach it at an even
  // rate.
  Int64 ByteNear(Int64 time) const;

 private:
  // Find without what was found before.
  static std::shared_ptr<const TimeJumps> Look(const String& path, AVFormatContext* known);

  // A stretch of the file from one jump to the next: from `Byte` on, stamps get `Offset`, and
  // its first stamp followed is `Start` (near the jump, packets of both parts come mixed).
  struct TStretch {
    Int64 Byte;
    Int64 Offset;
    Int64 Start;
  };
  std::vector<TStretch> FStretches;
  Int64 FEnd = 0;
  Int64 FSize = 0;
};
