#pragma once
// The demuxer of a media file, as every reading of it opens it (the probe, the player, the
// converter, and the looks at its time stamps and its last packet), and what each reading asks
// of its streams.

#include "engine/AvHandles.h"
#include "rtl/Types.h"

// Opens the file's demuxer and reads its header, nothing more; null, with FFmpeg's error number
// in `error`, when the demuxer cannot read it. Raises EEngineError when the file itself could
// not be opened or read (ReadFailure): that says nothing of its content. `readFar`: its stream
// information is to be looked for further than usual (a recording that starts with a piece of
// sound alone names its pictures long before the first of them comes).
AvInputPtr OpenDemuxer(const String& path, int& error, bool readFar = false);
// Raises EEngineError when reading through `format` met a read error (not the file's end).
void CheckReadError(const AVFormatContext* format, const String& path);

// The stream's type as the probe reports it: 1 video, 2 audio, 0 anything else.
Integer StreamKind(const AVStream* stream);
