#pragma once
// The last stage's file: a muxer writing into a file without a name in the output's folder, which
// is named only once it is complete. A job killed on the way leaves nothing behind, and nothing
// incomplete ever stands under the output name. Where the file system has no unnamed files, a
// named temporary file stands in (".tavren-" and six letters, short enough beside any name the
// file system takes); it is locked while its job lives, and the next job in that folder removes
// those nobody holds.

#include <mutex>

#include "engine/AvHandles.h"
#include "rtl/Types.h"

// The folder part of a file path ("." for a bare name).
String FolderOf(const String& path);

// For tests: false writes every output through a named temporary file, as on a file system
// without unnamed files.
void SetUnnamedOutputFiles(bool use);

class OutputFile {
 public:
  // Raises EEngineError erCannotCreateOutput (erDiskFull) when the file cannot be made.
  OutputFile(const String& path, const char* muxer);
  ~OutputFile();  // drops the file unless committed

  bool NeedsGlobalHeader() const;
  // A stream for the opened encoder; its index.
  int AddStream(const AVCodecContext* encoder);
  // Raises erOutputParameters when the format refuses the streams, erCannotCreateOutput or
  // erDiskFull when writing fails.
  void WriteHeader();
  // Thread-safe; the packet's time stamps are in the encoder's time base. Raises
  // erCannotCreateOutput or erDiskFull when writing fails.
  void WritePacket(AVPacket* packet, AVRational encoderTimeBase);
  // As WritePacket, for packets that come in the order of their decoding times already, every
  // stream's: they go into the file at once instead of waiting to be put in order.
  void WriteOrderedPacket(AVPacket* packet, AVRational encoderTimeBase);
  // Writes the end of the file and puts it on the disk; raises as WritePacket on failure.
  void Finish();
  // Gives the finished file the output name, replacing a file of that name.
  void Commit();

 private:
  static int WriteCallback(void* opaque, uint8_t* data, int size);
  static int64_t SeekCallback(void* opaque, int64_t offset, int whence);
  void CreateFile(const String& folder);
  // Links the unnamed file under a free temporary name (FTempPath); 0 or the errno.
  int LinkTemporary(const String& folder);
  void CheckWritten(int error, const char* what);
  void Close();

  String FPath;
  String FTempPath;  // the file's temporary name; empty while it has none
  int FFile = -1;
  AVFormatContext* FFormat = nullptr;
  AVIOContext* FIo = nullptr;
  size_t FNotWrittenBack = 0;  // bytes written since the disk was last asked to take them
  std::mutex FWriteLock;
  bool FCommitted = false;
};
