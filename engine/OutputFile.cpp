#include "engine/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/EngineError.h"
#include "rtl/Mbcs.h"
#include "rtl/TemporaryFiles.h"
#include "rtl/UnnamedFile.h"

namespace {

constexpr int kIoBufferSize = 256 * 1024;
// Written data is handed to the disk every so often while the job runs, so that flushing the
// finished file before naming it waits for the last few megabytes only.
constexpr size_t kWritebackBytes = 8 * 1024 * 1024;
constexpr char kTemporaryPrefix[] = ".tavren-";
// How far "name (n).ext" counts for a free name beside a taken one.
constexpr int kMostNumbers = 1000;

std::atomic<bool> gUnnamedFiles{true};

// Whether `path` still leads to the file `found` described, unchanged: the same file, neither
// rewritten nor touched since.
bool StillThere(const struct stat& found, const String& path) {
  struct stat now {};
  return lstat(path.c_str(), &now) == 0 && now.st_dev == found.st_dev && now.st_ino == found.st_ino &&
         now.st_size == found.st_size && now.st_mtim.tv_sec == found.st_mtim.tv_sec &&
         now.st_mtim.tv_nsec == found.st_mtim.tv_nsec;
}

// "name (n).ext" beside `path` ("name.ext"), the name cut back by whole characters where the
// number would make it longer than the folder's file system takes.
String NumberedName(const String& path, int number) {
  const size_t nameStart = path.rfind('/') + 1;  // 0 for a bare name
  const String name = path.substr(nameStart);
  size_t dot = name.rfind('.');
  if (dot == String::npos || dot == 0) dot = name.size();
  String stem = name.substr(0, dot);
  const String tail = " (" + std::to_string(number) + ")" + name.substr(dot);
  const long longest = pathconf(FolderOf(path).c_str(), _PC_NAME_MAX);
  while (longest > 0 && !stem.empty() && stem.size() + tail.size() > size_t(longest))
    stem.resize(size_t(CharPrev(stem.data(), stem.data() + stem.size()) - stem.data()));
  return path.substr(0, nameStart) + stem + tail;
}

}  // namespace

String FolderOf(const String& path) {
  size_t slash = path.rfind('/');
  if (slash == String::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void SetUnnamedOutputFiles(bool use) { gUnnamedFiles = use; }

OutputFile::OutputFile(const String& path, const char* muxer) : FPath(path) {
  struct stat found {};
  if (lstat(path.c_str(), &found) == 0) FFoundAtStart = found;
  CreateFile(FolderOf(path));
  int error = avformat_alloc_output_context2(&FFormat, nullptr, muxer, nullptr);
  if (error < 0 || FFormat == nullptr) {
    Close();
    RaiseEngineError(erOutputParameters, String("no file writer ") + muxer);
  }
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
  FIo = buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, WriteCallback, SeekCallback) : nullptr;
  if (FIo == nullptr) {
    av_free(buffer);
    Close();
    throw std::bad_alloc();
  }
  FFormat->pb = FIo;
  FFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
}

void OutputFile::CreateFile(const String& folder) {
  // The mode less the umask, as for any new file. A named temporary file is recorded and locked
  // (rtl/TemporaryFiles.h): a later start removes it if the program is killed meanwhile.
  if (gUnnamedFiles) FFile = OpenUnnamedFile(folder, O_RDWR | O_CLOEXEC, 0666);
  if (FFile < 0) FFile = CreateTemporaryFile(folder, kTemporaryPrefix, 0666, FTempPath);
  if (FFile < 0) {
    const int error = errno;
    FTempPath.clear();
    RaiseWriteError(error, "cannot create a file in " + folder + " for " + FPath);
  }
}

OutputFile::~OutputFile() { Close(); }

void OutputFile::Close() {
  if (FFormat) avformat_free_context(FFormat);
  FFormat = nullptr;
  if (FIo) {
    av_freep(&FIo->buffer);
    avio_context_free(&FIo);
  }
  // Unlinked before the descriptor and its lock go.
  if (!FCommitted && !FTempPath.empty()) {
    unlink(FTempPath.c_str());
    ForgetTemporaryFile(FTempPath);
  }
  FTempPath.clear();
  if (FFile >= 0) close(FFile);
  FFile = -1;
}

int OutputFile::WriteCallback(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<OutputFile*>(opaque);
  int done = 0;
  while (done < size) {
    ssize_t n = write(self->FFile, data + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    if (n == 0) return AVERROR(ENOSPC);
    done += int(n);
  }
  self->FNotWrittenBack += size_t(size);
  if (self->FNotWrittenBack >= kWritebackBytes) {
    // Starts writing back what is dirty and does not wait; a failure shows at the final flush.
    sync_file_range(self->FFile, 0, 0, SYNC_FILE_RANGE_WRITE);
    self->FNotWrittenBack = 0;
  }
  return size;
}

int64_t OutputFile::SeekCallback(void* opaque, int64_t offset, int whence) {
  auto* self = static_cast<OutputFile*>(opaque);
  if (whence == AVSEEK_SIZE) {
    struct stat info {};
    return fstat(self->FFile, &info) == 0 ? int64_t(info.st_size) : AVERROR(errno);
  }
  off_t position = lseek(self->FFile, off_t(offset), whence & ~AVSEEK_FORCE);
  return position < 0 ? AVERROR(errno) : int64_t(position);
}

void OutputFile::CheckWritten(int error, const char* what) {
  if (error >= 0 && FIo->error < 0) error = FIo->error;
  if (error < 0) RaiseWriteError(-error, String(what) + " " + FPath);
}

bool OutputFile::NeedsGlobalHeader() const { return (FFormat->oformat->flags & AVFMT_GLOBALHEADER) != 0; }

int OutputFile::AddStream(const AVCodecContext* encoder) {
  AVStream* stream = avformat_new_stream(FFormat, nullptr);
  if (stream == nullptr) throw std::bad_alloc();
  int error = avcodec_parameters_from_context(stream->codecpar, encoder);
  if (error < 0) RaiseEngineError(erOutputParameters, "stream parameters: " + AvErrorText(error));
  stream->time_base = encoder->time_base;
  return stream->index;
}

void OutputFile::WriteHeader() {
  int error = avformat_write_header(FFormat, nullptr);
  if (error < 0 && FIo->error >= 0)
    RaiseEngineError(erOutputParameters, String("the ") + FFormat->oformat->name + " format refuses these streams: " + AvErrorText(error));
  CheckWritten(error, "cannot write the start of");
}

void OutputFile::WritePacket(AVPacket* packet, AVRational encoderTimeBase) {
  std::lock_guard lock(FWriteLock);
  av_packet_rescale_ts(packet, encoderTimeBase, FFormat->streams[packet->stream_index]->time_base);
  CheckWritten(av_interleaved_write_frame(FFormat, packet), "cannot write");
}

void OutputFile::WriteOrderedPacket(AVPacket* packet, AVRational encoderTimeBase) {
  std::lock_guard lock(FWriteLock);
  av_packet_rescale_ts(packet, encoderTimeBase, FFormat->streams[packet->stream_index]->time_base);
  CheckWritten(av_write_frame(FFormat, packet), "cannot write");
}

void OutputFile::Finish() {
  std::lock_guard lock(FWriteLock);
  CheckWritten(av_write_trailer(FFormat), "cannot write the end of");
  avio_flush(FIo);
  CheckWritten(0, "cannot write");
  if (fsync(FFile) != 0) CheckWritten(AVERROR(errno), "cannot store");
}


bool OutputFile::Publish() {
  if (FFoundAtStart && StillThere(*FFoundAtStart, FPath)) {
    Replace();
    return true;
  }
  const int error = NameWithoutReplacing(FPath);
  if (error == EEXIST) return false;
  if (error != 0) RaiseWriteError(error, "cannot name the file " + FPath);
  Named();
  return true;
}

void OutputFile::Replace() {
  // A rename replaces a file, and needs the file to have a name of its own first.
  if (FTempPath.empty()) {
    const int error = LinkTemporaryFile(FFile, FolderOf(FPath), kTemporaryPrefix, FTempPath);
    if (error != 0) {
      FTempPath.clear();
      RaiseWriteError(error, "cannot name the file " + FPath);
    }
  }
  if (rename(FTempPath.c_str(), FPath.c_str()) != 0) RaiseWriteError(errno, "cannot rename the file to " + FPath);
  Named();
}

String OutputFile::Keep() {
  for (int number = 1; number <= kMostNumbers; ++number) {
    const String path = number == 1 ? FPath : NumberedName(FPath, number);
    const int error = NameWithoutReplacing(path);
    if (error == 0) {
      Named();
      return path;
    }
    if (error != EEXIST) RaiseWriteError(error, "cannot name the file " + path);
  }
  RaiseWriteError(EEXIST, "no free name beside " + FPath);
}

int OutputFile::NameWithoutReplacing(const String& path) {
  return FTempPath.empty() ? LinkUnnamedFile(FFile, path) : RenameNoReplace(FTempPath, path);
}

void OutputFile::Named() {
  FCommitted = true;
  if (!FTempPath.empty()) ForgetTemporaryFile(FTempPath);
  int dir = open(FolderOf(FPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);  // the new name survives a crash too
    close(dir);
  }
}
