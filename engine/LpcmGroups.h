#pragma once
// DVD LPCM stores 20- and 24-bit samples in groups (the high 16 bits of four samples, then their
// low bits), and a packet of the program stream may end inside a group, or inside the samples of
// one point in time: the next packet goes on with the rest of it. The decoder keeps the part it
// was given and lays it before the next packet, so it decodes right only from where the stream
// starts. Reading that starts elsewhere (after a seek, or at the start of a file that goes on
// from another part of a title) has to find where the packets' groups and channels begin.

#include "engine/AvHandles.h"
#include "rtl/Types.h"

class LpcmGroups {
 public:
  // `path`: the file the packets come from, whose packet headers tell where frames begin.
  LpcmGroups(const AVCodecParameters* parameters, const String& path) : FParameters(parameters), FPath(path) {}

  // The decoder was opened afresh and reading starts at a packet of unknown place in the stream.
  void Restart();
  // What the decoder is to be given for `packet`: null for the packet as it is, else the packet
  // laid out so that the decoder's groups and channels fall where the stream has them. Null for
  // every other codec, and once the place is known: the decoder counts on from there.
  AvPacketPtr Align(const AVPacket* packet);

 private:
  const AVCodecParameters* FParameters;
  String FPath;
  bool FPointersLie = false;  // the file's packets point to frames where none can begin
  bool FKnown = true;
  long long FFed = 0;  // bytes of sound given to the decoder since Restart
};
