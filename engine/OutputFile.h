#pragma once
// The last stage's file: a muxer writing into a file without a name in the output's folder, which
// is named only once it is complete. A job killed on the way leaves nothing behind, and nothing
// incomplete ever stands under the output name; nor does a finished file replace one that came
// there while the job ran (another program's, or another copy of this one's). Where the file
// system has no unnamed files, a named temporary file stands in (".tavren-" and six letters,
// short enough beside any name the file system takes), recorded and locked as rtl/TemporaryFiles.h
// makes it: a later start removes it if the program is killed, and nothing else is removed.

#include <sys/stat.h>

#include <mutex>
#include <optional>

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
  // Gives the finished file the output name without replacing anything, or in place of the file
  // that stood there when the job was set up, as long as that file is unchanged: the caller
  // asked about that one. False when another file has taken the name since: the finished file
  // waits, nameless, for Replace or Keep. Each raises as WritePacket when naming fails.
  bool Publish();
  // Puts the finished file under the output name in place of the file there.
  void Replace();
  // Puts the finished file beside the one that took its name: under the output name if that is
  // free again, else under the first free of "name (2).ext", "name (3).ext" ...; its path.
  String Keep();

 private:
  static int WriteCallback(void* opaque, uint8_t* data, int size);
  static int64_t SeekCallback(void* opaque, int64_t offset, int whence);
  void CreateFile(const String& folder);
  // Gives the file the name `path` unless that is taken; 0 or the errno (EEXIST when taken).
  int NameWithoutReplacing(const String& path);
  void Named();
  void CheckWritten(int error, const char* what);
  void Close();

  String FPath;
  String FTempPath;  // the file's temporary name; empty while it has none
  std::optional<struct stat> FFoundAtStart;  // what stood under the output name at set-up
  int FFile = -1;
  AVFormatContext* FFormat = nullptr;
  AVIOContext* FIo = nullptr;
  size_t FNotWrittenBack = 0;  // bytes written since the disk was last asked to take them
  std::mutex FWriteLock;
  bool FCommitted = false;
};
