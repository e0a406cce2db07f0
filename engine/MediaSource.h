#pragma once
// An opened media file: its demuxer with the stream information read, and the streams that the
// probe, the player and the converter work with.

#include <memory>

#include "engine/AvHandles.h"
#include "engine/StampFollower.h"
#include "engine/TimeJumps.h"
#include "rtl/Types.h"

class MediaSource {
 public:
  // Raises EEngineError: erInputNotFound when nothing is at `path` (missing, or a folder),
  // erInputNotReadable when the file may not be read, erUnsupportedFormat when the content is not
  // media we can read.
  static std::unique_ptr<MediaSource> Open(const String& path);
  // Opens the file `probed` read again, for reading side by side with it, and takes its stream
  // information instead of reading it again where the file's header made every stream. Not
  // while another thread reads `probed`.
  static std::unique_ptr<MediaSource> OpenAgain(const MediaSource& probed);

  AVFormatContext* Format() const { return FFormat.get(); }
  const String& Path() const { return FPath; }
  // The file's length in 100-ns units: as its header or its streams state it, else where its
  // last packet ends, as players find it (Matroska and WebM written through a pipe or still being
  // recorded state none, raw streams neither; ADTS AAC and MP3 without a table of contents only
  // allow a guess from the bit rate, which is off by as much as the rate varies), with the time
  // stamps followed where they start again; 0 when nothing tells.
  Int64 Duration() const;
  // Whether Duration is the file's own word (its header's, its streams' or its last packet's),
  // not a guess from its size and bit rate, which may be off by half and more.
  bool DurationStated() const;
  // The first time stamp of the file in 100-ns units: the source time line starts here.
  Int64 StartOffset() const;
  // Moves reading back to the start of the file.
  void Rewind();
  // Moves reading to a key frame at or before `time` (100 ns, source time line); false when the
  // file cannot seek there (a raw stream without time stamps cannot), and reading then starts
  // over from the start: a seek that failed may have left the demuxer anywhere, its end included.
  bool SeekTo(Int64 time);
  // Reads the next packet as av_read_frame does; in a recording whose time stamps start again
  // (TimeJumps) they are followed across each jump.
  int ReadPacket(AVPacket* packet);
  // The picture stream (cover pictures excluded) and the sound stream; -1 when there is none.
  int VideoStream() const { return FVideoStream; }
  int AudioStream() const { return FAudioStream; }

 private:
  MediaSource() = default;
  static std::unique_ptr<MediaSource> Open(const String& path, const MediaSource* probed);
  // Reads the stream information, further where a stream found tells nothing of itself.
  void FindStreamInformation();
  // Copies the stream information of `probed`; false where this file's header alone does not
  // make the same streams, or the copy would not tell the same frame rate.
  bool TakeStreamInformation(const MediaSource& probed);
  // For a file that states no length: takes the one `probed` found, or reads where the packets
  // end.
  void FindLength(const MediaSource* probed);

  String FPath;
  AvInputPtr FFormat;
  std::shared_ptr<const TimeJumps> FJumps;  // null where the time stamps run on
  std::unique_ptr<StampFollower> FFollower;  // where they do not
  bool FReadFar = false;  // its stream information was read further
  int FVideoStream = -1;
  int FAudioStream = -1;
};
