#pragma once
// The engine's own log writer, behind the log library's entry points: timestamped lines, written
// whole from any thread.

#include "rtl/Types.h"

enum class TLogKind { Error, Warning, Info, Detail, Debug };

void EngineLog(TLogKind kind, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A line of the program's own (not the engine's): one that comes while the file is closed (before
// the run's log is set, or while it is being shown) is written when the file is open again.
void EngineLogProgram(TLogKind kind, const String& text);

// While one lives, FFmpeg's messages on this thread are details, whatever their level: a demuxer
// entered amid a file's data on purpose (LastPacket) complains of what it meets before it finds
// its place, which is no fault of the file.
class FFmpegMessagesAsDetails {
 public:
  FFmpegMessagesAsDetails();
  ~FFmpegMessagesAsDetails();
  FFmpegMessagesAsDetails(const FFmpegMessagesAsDetails&) = delete;
  FFmpegMessagesAsDetails& operator=(const FFmpegMessagesAsDetails&) = delete;
};

// Routes FFmpeg's messages into the log (and away from stderr); EngineLogEnd restores FFmpeg's
// own printer and closes the file.
void EngineLogStart();
void EngineLogEnd();
