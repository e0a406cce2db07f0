#pragma once
// The length of a file that does not state it, found as players find it: where its last packet
// ends.

#include <optional>

#include "engine/AvHandles.h"
#include "rtl/Types.h"

// Where the last picture or sound packet of the file at `path` ends, 100 ns on the file's time
// line; none when no packet tells its time. `known` is the file opened with its stream
// information: it gives the length of a packet that does not state its own. Remembered for the
// file while it stays as it is (FileMemo).
std::optional<Int64> LastPacketEnd(const String& path, AVFormatContext* known);

// Whether the length the header of the file at `path`, opened as `format`, states reaches past
// the file's end: a file cut short (a copy or a download broken off, a recording whose writer was
// killed) whose header was written first. Its streams' packets end earlier: where the index places
// a packet past the end, where their bit rates over the length make more bytes than the file has,
// or where a Matroska segment's stated size does.
bool StatedLengthPassesFileEnd(const String& path, const AVFormatContext* format);

// How long a packet of `stream` that does not state it lasts, in its time base: a frame of its
// stream as the opened file `known` found it (0 when it tells none).
Int64 UsualPacketLength(AVFormatContext* known, const AVStream* stream);
