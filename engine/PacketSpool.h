#pragma once
// Encoded packets kept on disk until they can be written in order: the parts of a picture stream
// encoded side by side, and the sound beside them. The file is created without a name in the
// output's folder, so that it takes no memory, needs no cleaning up and fails as the output
// would on a full disk.

#include <cstdio>
#include <vector>

#include "engine/AvHandles.h"
#include "engine/StageGate.h"
#include "rtl/Types.h"

class OutputFile;

class PacketSpool {
 public:
  // `timeBase`: that of the packets' time stamps. Raises erCannotCreateOutput (erDiskFull when
  // there is no room) when no file can be made in `folder`.
  PacketSpool(const String& folder, AVRational timeBase);
  ~PacketSpool();
  PacketSpool(const PacketSpool&) = delete;
  PacketSpool& operator=(const PacketSpool&) = delete;

  AVRational TimeBase() const { return FTimeBase; }
  // Keeps a copy of `packet` with its time stamps, flags and side data. Raises
  // erCannotCreateOutput or erDiskFull when writing fails.
  void Write(const AVPacket* packet);
  // The packets in the order written, after the last Write; false after the last one.
  bool Read(AVPacket* packet);
  // Frees the file once every packet is read: its disk space and the memory caching it.
  void Discard();

 private:
  void Check(bool ok, const char* what);

  FILE* FFile = nullptr;
  AVRational FTimeBase;
  bool FReading = false;
};

// Writes spooled pictures into the output part by part, as each part is finished, with the sound
// packets in the order of their decoding times: the parts can go in while later ones are still
// being encoded. The sound spool must be complete before the first part.
class SpoolWriter {
 public:
  // `audio` may be null.
  SpoolWriter(int videoStream, PacketSpool* audio, int audioStream, OutputFile& output);
  // Writes the pictures of `part`, the next one in order, and the sound before and among them,
  // then discards the part's spool. Holds while the gate is paused; stops early when it stops.
  void WritePart(PacketSpool& part, StageGate& gate);
  // Writes the sound after the last picture and discards the sound's spool.
  void Finish(StageGate& gate);

 private:
  void ReadFirstSound();
  void WriteSound();

  int FVideoStream;
  PacketSpool* FAudio;
  int FAudioStream;
  OutputFile& FOutput;
  AvPacketPtr FPicture = NewPacket();
  AvPacketPtr FSound = NewPacket();
  bool FSoundRead = false;
  bool FHasSound = false;
};
