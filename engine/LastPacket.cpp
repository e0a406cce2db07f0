#include "engine/LastPacket.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/Demuxer.h"
#include "engine/EngineLog.h"
#include "engine/FileMemo.h"
#include "engine/MatroskaSegment.h"

namespace {

// The end of the file read first; each further try reads four times as much, until a packet in
// it tells its time (a Matroska cluster starts where a demuxer can find its place again, and a
// cluster may hold seconds) or it is the whole file.
constexpr Int64 kFirstStretch = 64 * 1024;
// A time further than this from 0, 100 ns (over three thousand years), is a damaged packet's
// (av_rescale_q answers INT64_MIN where the time does not fit at all).
constexpr Int64 kFarTime = Int64(1) << 60;
struct TTail {
  std::optional<Int64> End;  // where its last packet ends
  bool Whole = false;        // read from the start of the file
};

// Reads the packets of the last `stretch` bytes of the file, all of it when `stretch` is 0 or
// covers it. Each reading opens the file anew: a demuxer set down amid its data keeps no
// trustworthy state for another reading.
TTail ReadTail(const String& path, AVFormatContext* known, Int64 stretch) {
  int error = 0;
  AvInputPtr input = OpenDemuxer(path, error);
  if (!input) return TTail{{}, true};
  AVFormatContext* format = input.get();
  const Int64 size = avio_size(format->pb);
  const bool whole = stretch <= 0 || size <= stretch;
  if (!whole && av_seek_frame(format, -1, size - stretch, AVSEEK_FLAG_BYTE) < 0) return ReadTail(path, known, 0);
  AvPacketPtr packet = NewPacket();
  TTail tail{{}, whole};
  // Where each stream's last packet ended: a packet that tells no time follows on from there
  // (raw H.264 and HEVC tell none; read from the start, their frames add up to the length as a
  // player counts them). Amid the file that count would start nowhere.
  std::map<int, Int64> ends;
  for (; av_read_frame(format, packet.get()) >= 0; av_packet_unref(packet.get())) {
    const AVStream* stream = format->streams[packet->stream_index];
    // A packet the file's end cut off decodes to nothing (and the picture it would be may be
    // shown after others still to come).
    if (StreamKind(stream) == 0 || (packet->flags & AV_PKT_FLAG_CORRUPT)) continue;
    const Int64 time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (time == AV_NOPTS_VALUE && !whole) continue;
    const Int64 length = av_rescale_q(packet->duration > 0 ? packet->duration : UsualPacketLength(known, stream),
                                      stream->time_base, kTime100ns);
    const auto before = ends.find(stream->index);
    const Int64 start = time != AV_NOPTS_VALUE ? av_rescale_q(time, stream->time_base, kTime100ns)
                        : before != ends.end() ? before->second
                                              : 0;
    if (start < -kFarTime || start > kFarTime || length < 0 || length > kFarTime) continue;
    ends[stream->index] = start + length;
    tail.End = std::max(tail.End.value_or(start + length), start + length);
  }
  // A reading that failed finds no end: it is not remembered as the file's.
  CheckReadError(format, path);
  return tail;
}

}  // namespace

// A Matroska block often does not state how long it lasts: the length covers the last frame shown
// all the same.
Int64 UsualPacketLength(AVFormatContext* known, const AVStream* stream) {
  if (unsigned(stream->index) >= known->nb_streams) return 0;
  AVStream* model = known->streams[stream->index];
  const AVCodecParameters* codec = model->codecpar;
  if (codec->codec_id != stream->codecpar->codec_id) return 0;
  if (codec->codec_type == AVMEDIA_TYPE_VIDEO) {
    const AVRational rate = av_guess_frame_rate(known, model, nullptr);
    return rate.num > 0 && rate.den > 0 ? av_rescale_q(1, av_inv_q(rate), stream->time_base) : 0;
  }
  if (codec->frame_size <= 0 || codec->sample_rate <= 0) return 0;
  return av_rescale_q(codec->frame_size, AVRational{1, codec->sample_rate}, stream->time_base);
}

bool StatedLengthPassesFileEnd(const String& path, const AVFormatContext* format) {
  const Int64 size = format->pb != nullptr ? avio_size(format->pb) : -1;
  // Only a length the header states: one found from the time stamps at the file's end (MPEG
  // program and transport streams) is where the file ends. (Their picture streams state the
  // highest rate they may reach, many times what they use.)
  if (size <= 0 || format->duration == AV_NOPTS_VALUE || format->duration <= 0 ||
      format->duration_estimation_method != AVFMT_DURATION_FROM_STREAM)
    return false;
  // Bytes the streams' rates make over the length; the container's own bytes come on top, so a
  // file that holds them all is larger.
  double statedBytes = 0;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    AVStream* stream = format->streams[i];
    if (StreamKind(stream) == 0) continue;
    statedBytes += double(stream->codecpar->bit_rate) / 8 * double(format->duration) / AV_TIME_BASE;
    const int entries = avformat_index_get_entries_count(stream);
    if (entries <= 0) continue;
    const AVIndexEntry* last = avformat_index_get_entry(stream, entries - 1);
    if (last == nullptr) continue;
    if (last->pos + last->size > size) return true;
  }
  // A tenth more than the file: a rate a header states for a variable one may be a little high.
  if (statedBytes > double(size) * 1.1) return true;
  // Matroska's demuxer reads its index (the cues, after the packets) only at its first seek, and
  // the index names key frames alone, which may lie many seconds apart: what it holds at opening
  // tells nothing of where the packets end. The segment's size, stated in the header when the
  // file was finished, does.
  return strcmp(format->iformat->name, "matroska,webm") == 0 && MatroskaSegmentPassesFileEnd(path);
}

namespace {

std::optional<Int64> ReadLastPacketEnd(const String& path, AVFormatContext* known) {
  const FFmpegMessagesAsDetails quiet;
  // Matroska (WebM too) and MPEG program and transport streams are read from their end: each
  // cluster or packet states its own time, and their demuxers set down amid the data find the
  // next one. Elsewhere times may count from wherever reading starts (a raw stream's do), so the
  // file is read from its start, quickly all the same: nothing is decoded.
  const char* name = known->iformat->name;
  const bool fromTheEnd =
      strcmp(name, "matroska,webm") == 0 || strcmp(name, "mpeg") == 0 || strcmp(name, "mpegts") == 0;
  for (Int64 stretch = fromTheEnd ? kFirstStretch : 0;; stretch *= 4) {
    const TTail tail = ReadTail(path, known, stretch);
    if (tail.End || tail.Whole) return tail.End;
  }
}

}  // namespace

std::optional<Int64> LastPacketEnd(const String& path, AVFormatContext* known) {
  return Remembered<std::optional<Int64>>(path, [&] { return ReadLastPacketEnd(path, known); });
}
