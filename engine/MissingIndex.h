#pragma once
// An MP4 or QuickTime file keeps its index (the `moov` box: where each picture and sound lies)
// apart from its pictures and sound, and a recorder that writes it at the end leaves a file
// without it when it is stopped short (the card filled, the app was killed): every frame is
// there, but no demuxer can find one.

#include "rtl/Types.h"

// Whether the file at `path` is laid out in MP4 boxes, holds pictures or sound (`mdat`), and
// its index is missing or reaches past the file's end.
bool IndexMissing(const String& path);
