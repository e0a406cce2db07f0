#pragma once
// Where a picture stream is cut into parts that are encoded side by side. A part may start at
// any frame: it decodes from the source's key frame before it and drops the pictures up to its
// first frame. The parts are chosen so that the longest takes as little time as it can, each
// costing its decoding from that key frame and its encoding, and are a few seconds long at least.

#include <vector>

#include "engine/AvHandles.h"
#include "rtl/Types.h"

class MediaSource;

// One part of a job's frames, numbered from the job's start.
struct TPartPlan {
  Int64 First = 0;  // where it starts encoding
  Int64 Join = 0;   // the first frame it writes: First + the warm-up, a multiple of the group; 0 for the first
  Int64 End = 0;    // exclusive: the next part's Join, or the job's frame count
};

// What planning the parts needs to know.
struct TPartRules {
  int Parts = 1;            // the most parts
  Int64 Shortest = 1;       // frames a part writes at least
  Int64 WarmUp = 0;         // frames a later part encodes before it writes: its rate control learns them
  Int64 Group = 1;          // a later part writes from a multiple of this: the encoder's group of pictures
  double DecodeCost = 1;    // decoding a source picture against encoding an output picture
  // Frames a key frame may be shown after the time the index gives: where the index holds
  // decoding times, the decoder's reordering delay.
  Int64 KeySlack = 0;
};

// The parts of `frames` frames when decoding may start at the frames `keyFrames` (sorted; the
// first part decodes from the last one at or before 0, as one stream does). A single part when
// the frames make no two.
std::vector<TPartPlan> PlanParts(const std::vector<Int64>& keyFrames, Int64 frames, const TPartRules& rules);

// The times of the key frames that the stream's index lists (100 ns, source time line; decoding
// times in some formats); empty when the file has no index, as then a part could not be found
// again by seeking.
std::vector<Int64> IndexedKeyFrames(const MediaSource& source, int stream);

// The presentation time of the key frame that seeking to `time` lands on, as its packet gives
// it; -1 when there is none. Reads the source: seek it again before decoding.
Int64 KeyFrameAt(MediaSource& source, int stream, Int64 time);

// The time of the key frame shown last at or before frame `frame` of frames at `rate` counted
// from `start` (100 ns): where a part starting at that frame decodes from; -1 when seeking finds
// none. Seeking lands on a key frame at or before the time asked, unless the index gives
// decoding times and the key frame is shown after it: then it tries again earlier. Reads the
// source: seek it again before decoding.
Int64 KeyFrameShownBy(MediaSource& source, int stream, Int64 frame, Int64 start, AVRational rate);

// Where a running part that gives frame `next` now and ends at `end` (exclusive) can hand the
// rest of its frames to another part: the frame that part writes from, a multiple of the group
// whose warm-up starts at a key frame (so that it decodes nothing it drops but the warm-up's
// group; a key frame may be shown up to `rules.KeySlack` frames after its index time), nearest
// the middle of what is left. Both sides keep a group and the warm-up at least; the new part
// gets `rules.Shortest` frames at least. 0 when there is no such frame.
Int64 SplitPoint(const std::vector<Int64>& keyFrames, Int64 next, Int64 end, const TPartRules& rules);
