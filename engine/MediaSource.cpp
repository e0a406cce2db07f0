#include "engine/MediaSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/Demuxer.h"
#include "engine/EngineError.h"
#include "engine/LastPacket.h"
#include "engine/MissingIndex.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
}

namespace {

// The largest single allocation FFmpeg may make in this process. A damaged header can claim a
// table of hundreds of millions of entries (an MP4 chunk-offset table of 200 million asks for
// 1.6 GB before a byte of it is read); no sound file needs a block of this size, the largest
// being a decoded picture (an 8K frame in 32-bit colour takes 133 MB).
constexpr size_t kLargestMediaAllocation = size_t(256) << 20;

void CheckIsReadableFile(const String& path) {
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0) {
    // A folder on the way that may not be searched hides whether the file is there.
    if (!path.empty() && (errno == EACCES || errno == EPERM))
      RaiseEngineError(erInputNotReadable, "no permission to reach " + path);
    RaiseEngineError(erInputNotFound, "no file " + path);
  }
  if (S_ISDIR(info.st_mode)) RaiseEngineError(erInputNotFound, path + " is a folder");
  // A FIFO or a device would block or never end: only plain files are media here.
  if (!S_ISREG(info.st_mode)) RaiseEngineError(erNotPlainFile, path + " is not a plain file");
  if (info.st_size == 0) RaiseEngineError(erInputEmpty, path + " is empty");
}

// Whether a picture stream found has no size, or a sound stream no rate: where streams are
// found as they are read (transport streams), a recording that starts with a piece of sound
// alone names its pictures before the first of them comes.
bool StreamsLackParameters(const AVFormatContext* format) {
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* parameters = format->streams[i]->codecpar;
    if ((parameters->codec_type == AVMEDIA_TYPE_VIDEO && parameters->width <= 0) ||
        (parameters->codec_type == AVMEDIA_TYPE_AUDIO && parameters->sample_rate <= 0))
      return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<MediaSource> MediaSource::Open(const String& path) { return Open(path, nullptr); }

std::unique_ptr<MediaSource> MediaSource::OpenAgain(const MediaSource& probed) { return Open(probed.FPath, &probed); }

std::unique_ptr<MediaSource> MediaSource::Open(const String& path, const MediaSource* probed) {
  // Set before the first demuxer runs; every later opening, probe or conversion, is bounded.
  static const bool bounded = (av_max_alloc(kLargestMediaAllocation), true);
  (void)bounded;
  CheckIsReadableFile(path);
  std::unique_ptr<MediaSource> source(new MediaSource());
  source->FPath = path;

  int error = 0;
  source->FReadFar = probed != nullptr && probed->FReadFar;
  source->FFormat = OpenDemuxer(path, error, source->FReadFar);
  if (!source->FFormat) {
    // A file that ends within its header is a recording added before its first frame was
    // written (or one cut short there), not a format we cannot read: the demuxers answer the end
    // of the file there (Matroska an input error, as its header's sizes reach past it).
    // An MP4 whose index was to come at the end holds its pictures and sound, but no demuxer
    // finds them: it is incomplete, not of a format we do not read.
    const TEngineResult code = IndexMissing(path)                           ? erIndexMissing
                               : error == AVERROR_EOF || error == AVERROR(EIO) ? erNoMediaYet
                                                                              : erUnsupportedFormat;
    RaiseEngineError(code, "cannot open " + path + ": " + AvErrorText(error));
  }
  if (probed == nullptr || !source->TakeStreamInformation(*probed)) source->FindStreamInformation();
  AVFormatContext* format = source->FFormat.get();
  // Streams, and not one of them picture or sound (a subtitle file): not a recording that has
  // not begun yet, which names none or names its picture and sound before they come.
  if (format->nb_streams > 0 &&
      std::none_of(format->streams, format->streams + format->nb_streams,
                   [](const AVStream* stream) { return StreamKind(stream) != 0; }))
    RaiseEngineError(erNoPictureOrSound, "neither picture nor sound in " + path);
  // Where the time stamps start again, the file lasts to where its last packet ends with them
  // followed. A length guessed from the size and the bit rate is measured instead: the rate of a
  // sound that varies it (ADTS AAC, VBR MP3 written through a pipe) can be anything.
  source->FJumps = probed != nullptr ? probed->FJumps : TimeJumps::Find(path, format);
  if (source->FJumps) {
    source->FFollower = std::make_unique<StampFollower>(format, format);
    format->duration = av_rescale_q(source->FJumps->End() - source->StartOffset(), kTime100ns, AV_TIME_BASE_Q);
    format->duration_estimation_method = AVFMT_DURATION_FROM_PTS;
  } else if (source->Duration() <= 0 || format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE ||
             format->duration_estimation_method == AVFMT_DURATION_FROM_PTS || StatedLengthPassesFileEnd(path, format)) {
    // FFmpeg finds an MPEG stream's length from its last packets as they lie in the file, each
    // counted one frame long: a DVD's last packet of sound holds several.
    source->FindLength(probed);
  }

  Int64 bestArea = -1;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVStream* stream = format->streams[i];
    switch (StreamKind(stream)) {
      case 1: {
        const int width = stream->codecpar->width, height = stream->codecpar->height;
        // A damaged header can claim any size; none of FFmpeg's decoders takes such a picture.
        const bool sized = width > 0 && height > 0;
        if (width < 0 || height < 0 || (sized && av_image_check_size(unsigned(width), unsigned(height), 0, nullptr) < 0))
          RaiseEngineError(erUnsupportedFormat, "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                                                    " in " + path);
        const Int64 area = Int64(width) * height;
        if (area > bestArea) {
          bestArea = area;
          source->FVideoStream = int(i);
        }
        break;
      }
      case 2:
        if (source->FAudioStream < 0) source->FAudioStream = int(i);
        break;
    }
  }
  int bestAudio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, source->FVideoStream, nullptr, 0);
  if (bestAudio >= 0) source->FAudioStream = bestAudio;
  if (source->FVideoStream < 0 && source->FAudioStream < 0)
    RaiseEngineError(erUnsupportedFormat, "neither picture nor sound in " + path);
  return source;
}

void MediaSource::FindStreamInformation() {
  int error = avformat_find_stream_info(FFormat.get(), nullptr);
  CheckReadError(FFormat.get(), FPath);
  if (error >= 0 && !FReadFar && StreamsLackParameters(FFormat.get())) {
    // Read again further: the demuxer cannot take up reading where its first search stopped.
    AvInputPtr further = OpenDemuxer(FPath, error, true);
    if (further && avformat_find_stream_info(further.get(), nullptr) >= 0) {
      CheckReadError(further.get(), FPath);
      FFormat = std::move(further);
      FReadFar = true;
    }
  }
  if (error < 0) RaiseEngineError(erUnsupportedFormat, "no stream information in " + FPath + ": " + AvErrorText(error));
}

bool MediaSource::TakeStreamInformation(const MediaSource& probed) {
  AVFormatContext* format = FFormat.get();
  const AVFormatContext* known = probed.FFormat.get();
  // Only where the header made every stream, as the probe found them: then reading a little of
  // every stream would find what the probe found.
  if ((format->ctx_flags & AVFMTCTX_NOHEADER) || format->iformat != known->iformat ||
      format->nb_streams != known->nb_streams)
    return false;
  for (unsigned i = 0; i < format->nb_streams; ++i)
    if (format->streams[i]->codecpar->codec_id != known->streams[i]->codecpar->codec_id) return false;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    AVStream* stream = format->streams[i];
    const AVStream* model = known->streams[i];
    if (avcodec_parameters_copy(stream->codecpar, model->codecpar) < 0) throw std::bad_alloc();
    stream->r_frame_rate = model->r_frame_rate;
    stream->avg_frame_rate = model->avg_frame_rate;
    stream->start_time = model->start_time;
    stream->duration = model->duration;
  }
  format->start_time = known->start_time;
  format->duration = known->duration;
  format->bit_rate = known->bit_rate;
  format->duration_estimation_method = known->duration_estimation_method;
  // The frame rate also hangs on what the probe's decoder saw: where it tells apart, read again.
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVRational rate = av_guess_frame_rate(format, format->streams[i], nullptr);
    const AVRational probedRate = av_guess_frame_rate(const_cast<AVFormatContext*>(known), known->streams[i], nullptr);
    if (rate.num != probedRate.num || rate.den != probedRate.den) return false;
  }
  return true;
}

void MediaSource::FindLength(const MediaSource* probed) {
  Int64 length = 0;
  if (probed != nullptr) {
    // Opened again beside `probed`: what its opening found holds for this one.
    length = probed->Duration();
  } else if (const std::optional<Int64> end = LastPacketEnd(FPath, FFormat.get())) {
    // A damaged file's start may lie anywhere.
    if (__builtin_sub_overflow(*end, StartOffset(), &length)) return;
    EngineLog(TLogKind::Detail, "%s states no length, or one past its end: %.3f s to the end of its last packet", FPath.c_str(),
              double(length) / kTime100ns.den);
  } else if (Duration() <= 0) {
    // Its header names the streams, but not one of their packets follows: a recording added
    // before its first frame was written, or a file cut short there.
    RaiseEngineError(erNoMediaYet, "no picture or sound in " + FPath + " yet: it ends after its header");
  }
  if (length <= 0) return;
  FFormat->duration = av_rescale_q(length, kTime100ns, AV_TIME_BASE_Q);
  // Read from the packets themselves, it is as sure as a length the header states.
  FFormat->duration_estimation_method = AVFMT_DURATION_FROM_PTS;
}

Int64 MediaSource::Duration() const {
  if (FFormat->duration != AV_NOPTS_VALUE && FFormat->duration > 0)
    return av_rescale_q(FFormat->duration, AV_TIME_BASE_Q, kTime100ns);
  Int64 longest = 0;
  for (unsigned i = 0; i < FFormat->nb_streams; ++i) {
    const AVStream* stream = FFormat->streams[i];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
      longest = std::max(longest, av_rescale_q(stream->duration, stream->time_base, kTime100ns));
  }
  return longest;
}

bool MediaSource::DurationStated() const {
  return Duration() > 0 && FFormat->duration_estimation_method != AVFMT_DURATION_FROM_BITRATE;
}

Int64 MediaSource::StartOffset() const {
  if (FFormat->start_time == AV_NOPTS_VALUE) return 0;
  return av_rescale_q(FFormat->start_time, AV_TIME_BASE_Q, kTime100ns);
}

int MediaSource::ReadPacket(AVPacket* packet) {
  return FFollower ? FFollower->Read(packet) : av_read_frame(FFormat.get(), packet);
}

bool MediaSource::SeekTo(Int64 time) {
  AVFormatContext* format = FFormat.get();
  int error;
  if (FJumps) {
    // A search on time stamps that occur more than once would land in any of the parts.
    const Int64 byte = FJumps->ByteNear(time + StartOffset());
    FFollower->Restart(FJumps->OffsetAt(byte));
    error = av_seek_frame(format, -1, byte, AVSEEK_FLAG_BYTE);
  } else {
    const Int64 target = av_rescale_q(time + StartOffset(), kTime100ns, AV_TIME_BASE_Q);
    error = avformat_seek_file(format, -1, INT64_MIN, target, target, 0);
  }
  if (error >= 0) return true;
  EngineLog(TLogKind::Detail, "cannot seek in %s (%s): reading from its start", FPath.c_str(), AvErrorText(error).c_str());
  Rewind();
  return false;
}

void MediaSource::Rewind() {
  if (FFollower) FFollower->Restart(0);
  AVFormatContext* format = FFormat.get();
  // Where time stamps may jump (MPEG program and transport streams), a seek by time is a search on
  // them that may land a group of pictures after the start; the first byte of the data is it.
  // Ogg keeps its own reading state, which only its seek by time resets.
  const AVInputFormat* kind = format->iformat;
  if ((kind->flags & AVFMT_TS_DISCONT) && !(kind->flags & AVFMT_NO_BYTE_SEEK) && strcmp(kind->name, "ogg") != 0 &&
      avformat_seek_file(format, -1, INT64_MIN, 0, 0, AVSEEK_FLAG_BYTE) >= 0)
    return;
  const Int64 start = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time;
  int error = avformat_seek_file(format, -1, INT64_MIN, start, start, 0);
  // That seek wants a key frame of the default stream at or before the file's start; in FLV the
  // pictures often begin a frame after the sound. The stream that begins first has one there.
  if (error < 0) {
    const AVStream* first = nullptr;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVStream* stream = format->streams[i];
      if (stream->start_time == AV_NOPTS_VALUE) continue;
      if (!first || av_compare_ts(stream->start_time, stream->time_base, first->start_time, first->time_base) < 0)
        first = stream;
    }
    if (first) error = avformat_seek_file(format, first->index, INT64_MIN, first->start_time, first->start_time, 0);
  }
  // A raw stream that cannot seek at all starts over from its first byte.
  if (error < 0 && format->pb != nullptr) error = int(avio_seek(format->pb, 0, SEEK_SET));
  if (error < 0) EngineLog(TLogKind::Warning, "cannot go back to the start of %s: %s", FPath.c_str(), AvErrorText(error).c_str());
}
