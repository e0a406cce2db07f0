#include "engine/SegmentPlan.h"

#include <algorithm>
#include <cstdlib>

#include "engine/AvHandles.h"
#include "engine/MediaSource.h"
#include "engine/VideoFilterStage.h"

namespace {

// Packets read at most after a seek to find the key frame's own packet.
constexpr int kScoutPackets = 4096;
// Seeks made at most to find a key frame shown before a part's first frame.
constexpr int kKeyFrameTries = 3;

// The last key frame at or before `frame`: an index into `keys`, -1 when there is none.
int KeyBefore(const std::vector<Int64>& keys, Int64 frame) {
  return int(std::upper_bound(keys.begin(), keys.end(), frame) - keys.begin()) - 1;
}

// The parts when none may cost more than `most`; empty when that takes more parts than allowed.
// Each part runs as far as the cost allows: a later join never makes the parts after it dearer,
// as their key frame can only come later.
std::vector<TPartPlan> PartsWithin(const std::vector<Int64>& keys, Int64 frames, const TPartRules& rules, double most) {
  std::vector<TPartPlan> parts;
  const int firstKey = KeyBefore(keys, 0);
  TPartPlan part{0, 0, 0};
  Int64 decodeFrom = firstKey >= 0 ? keys[size_t(firstKey)] : 0;
  for (int n = 0; n < rules.Parts; ++n) {
    // most >= DecodeCost * (End - decodeFrom) + (End - First)
    const double reach = (most + rules.DecodeCost * double(decodeFrom) + double(part.First)) / (rules.DecodeCost + 1);
    if (reach >= double(frames)) {
      part.End = frames;
      parts.push_back(part);
      return parts;
    }
    // The rest must make a part of its own.
    Int64 end = std::min(Int64(reach), frames - rules.Shortest);
    end -= end % rules.Group;
    if (end - part.Join < rules.Shortest) break;
    part.End = end;
    parts.push_back(part);
    const Int64 first = end - rules.WarmUp;
    const int key = KeyBefore(keys, first);
    if (key < 0) break;
    part = TPartPlan{first, end, 0};
    decodeFrom = keys[size_t(key)];
  }
  return {};
}

}  // namespace

std::vector<TPartPlan> PlanParts(const std::vector<Int64>& keyFrames, Int64 frames, const TPartRules& rules) {
  const std::vector<TPartPlan> single{TPartPlan{0, 0, frames}};
  if (rules.Parts < 2 || frames < 2 * rules.Shortest || rules.Group <= 0 || keyFrames.empty()) return single;
  // The least cost of the dearest part, found by halving: a part costs its decoding and its
  // encoding, in encoded pictures. One part costs no more than `high`.
  double low = double(frames) / rules.Parts;
  double high = (rules.DecodeCost + 1) * double(frames) + rules.DecodeCost * double(std::max<Int64>(0, -keyFrames.front()));
  std::vector<TPartPlan> best = single;
  while (high - low > 0.5) {
    const double middle = (low + high) / 2;
    std::vector<TPartPlan> parts = PartsWithin(keyFrames, frames, rules, middle);
    if (parts.empty()) {
      low = middle;
    } else {
      high = middle;
      best = std::move(parts);
    }
  }
  return best;
}

std::vector<Int64> IndexedKeyFrames(const MediaSource& source, int stream) {
  std::vector<Int64> keys;
  AVStream* s = source.Format()->streams[stream];
  const int count = avformat_index_get_entries_count(s);
  for (int i = 0; i < count; ++i) {
    const AVIndexEntry* entry = avformat_index_get_entry(s, i);
    if (entry != nullptr && (entry->flags & AVINDEX_KEYFRAME) && entry->timestamp != AV_NOPTS_VALUE)
      keys.push_back(av_rescale_q(entry->timestamp, s->time_base, kTime100ns) - source.StartOffset());
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

Int64 KeyFrameAt(MediaSource& source, int stream, Int64 time) {
  AVFormatContext* format = source.Format();
  const AVStream* s = format->streams[stream];
  const Int64 target = av_rescale_q(time + source.StartOffset(), kTime100ns, s->time_base);
  if (avformat_seek_file(format, stream, INT64_MIN, target, target, 0) < 0) return -1;
  AvPacketPtr packet = NewPacket();
  for (int i = 0; i < kScoutPackets && av_read_frame(format, packet.get()) >= 0; ++i) {
    const bool key = packet->stream_index == stream && (packet->flags & AV_PKT_FLAG_KEY);
    const Int64 stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    av_packet_unref(packet.get());
    if (key && stamp != AV_NOPTS_VALUE) return av_rescale_q(stamp, s->time_base, kTime100ns) - source.StartOffset();
  }
  return -1;
}

Int64 KeyFrameShownBy(MediaSource& source, int stream, Int64 frame, Int64 start, AVRational rate) {
  const Int64 halfFrame = av_rescale_q(1, av_inv_q(rate), kTime100ns) / 2;
  Int64 target = start + av_rescale_q(frame, av_inv_q(rate), kTime100ns) + halfFrame - 1;
  for (int tries = 0; tries < kKeyFrameTries; ++tries) {
    const Int64 key = KeyFrameAt(source, stream, target);
    if (key < 0 || FrameIndexAt(key, start, rate) <= frame) return key;
    target = key - 2 * halfFrame;
  }
  return -1;
}

Int64 SplitPoint(const std::vector<Int64>& keyFrames, Int64 next, Int64 end, const TPartRules& rules) {
  if (rules.Group <= 0) return 0;
  const Int64 middle = next + (end - next) / 2;
  Int64 best = 0;
  for (Int64 key : keyFrames) {
    // The first join whose warm-up starts at or after the key frame is shown.
    const Int64 first = key + rules.KeySlack + rules.WarmUp;
    const Int64 join = (first + rules.Group - 1) / rules.Group * rules.Group;
    if (join - rules.WarmUp - rules.Group < next || end - join < rules.Shortest) continue;
    if (best == 0 || std::llabs(join - middle) < std::llabs(best - middle)) best = join;
  }
  return best;
}
