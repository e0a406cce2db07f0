#pragma once
// DVD LPCM stores 20- and 24-bit samples in groups (the high 16 bits of two or four samples, then
// their low bits), and a packet of the program stream may end inside a group: the next packet
// goes on with the rest of it. A decoder keeps the part it was given and lays it before the next
// packet, so a decoder that starts at a packet read after a seek needs to know where the
// packet's first whole group begins.

#include "engine/AvHandles.h"

// `packet` of a DVD LPCM stream without the bytes at the start of its sound data that belong to
// a group begun in the packet before; null where it starts with a whole group (or is silent), and
// for every other codec. The group's start is where the packet decodes to the smoothest sound:
// taken from a wrong byte every sample comes out as noise.
AvPacketPtr FromFirstWholeGroup(const AVCodecParameters* parameters, const AVPacket* packet);
