#pragma once
// A Matroska (or WebM) file is one segment whose header states its size: a writer that can go back
// writes it when the file is finished, after the packets and their index (the cues). A copy or a
// download broken off keeps that header, and its segment then reaches past the file's end.

#include "rtl/Types.h"

// Whether the file at `path` is laid out as Matroska and its segment's stated size reaches past
// the file's end. A segment of unknown size (written through a pipe) states nothing: false.
bool MatroskaSegmentPassesFileEnd(const String& path);
