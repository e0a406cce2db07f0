#include "engine/Demuxer.h"

#include <cerrno>
#include <new>

#include "engine/EngineError.h"

Integer StreamKind(const AVStream* stream) {
  switch (stream->codecpar->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
      return (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) ? 0 : 1;
    case AVMEDIA_TYPE_AUDIO: return 2;
    default: return 0;
  }
}

namespace {

// How far the stream information is read where a stream has told nothing yet: a minute of sound
// alone, and at most this many bytes.
constexpr const char* kFurthestAnalysis = "60000000";  // µs
constexpr const char* kFurthestProbe = "67108864";

// A file that could not be opened or read for a reason of the system's, not of its content: gone
// or locked meanwhile, a read error (a failing disk, a share that went away), or no file
// descriptor left (many jobs starting at once).
[[noreturn]] void RaiseReadFailure(int error, const String& path) {
  const TEngineResult code = error == AVERROR(ENOENT)                               ? erInputNotFound
                             : error == AVERROR(EACCES) || error == AVERROR(EPERM) ? erInputNotReadable
                             : error == AVERROR(EMFILE) || error == AVERROR(ENFILE) ? erTooManyFiles
                                                                                    : erReadFailed;
  RaiseEngineError(code, "cannot read " + path + ": " + AvErrorText(error));
}

}  // namespace

AvInputPtr OpenDemuxer(const String& path, int& error, bool readFar) {
  // The "file:" prefix and the protocol list keep a name from being read as a network address
  // or a protocol chain.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVIOContext* io = nullptr;
  error = avio_open2(&io, ("file:" + path).c_str(), AVIO_FLAG_READ, nullptr, &options);
  av_dict_free(&options);
  if (error < 0) RaiseReadFailure(error, path);
  // The file is read through our own reader so that its read error can be told from the
  // demuxer's error: Matroska answers an input error where its header reaches past the file's end.
  AVFormatContext* format = avformat_alloc_context();
  if (format == nullptr) {
    avio_closep(&io);
    throw std::bad_alloc();
  }
  format->pb = io;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  // A transport stream's programs may change part way (a piece joined on names other streams):
  // every program table is read, as the ffmpeg program reads them.
  av_dict_set(&options, "scan_all_pmts", "1", 0);
  if (readFar) {
    av_dict_set(&options, "analyzeduration", kFurthestAnalysis, 0);
    av_dict_set(&options, "probesize", kFurthestProbe, 0);
  }
  error = avformat_open_input(&format, ("file:" + path).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (error < 0) {
    const int readError = io->error;
    avio_closep(&io);
    if (readError < 0 && readError != AVERROR_EOF) RaiseReadFailure(readError, path);
    return nullptr;
  }
  if (format->iformat->flags & AVFMT_NOFILE) {
    // A demuxer that opens its files itself (numbered pictures) does not read through ours.
    format->pb = nullptr;
    avio_closep(&io);
  } else {
    // Closed with the demuxer from here on.
    format->flags &= ~AVFMT_FLAG_CUSTOM_IO;
  }
  return AvInputPtr(format);
}

void CheckReadError(const AVFormatContext* format, const String& path) {
  if (format->pb != nullptr && format->pb->error < 0 && format->pb->error != AVERROR_EOF)
    RaiseReadFailure(format->pb->error, path);
}

