#pragma once
// The numbers and texts of the binary item data that tree nodes and list items keep in forms:
// little-endian 32-bit numbers, a text as its length and its bytes. A count or a length that the
// rest of the stream could not hold is a damaged stream and raises a read error.

#include <cstdint>

#include "rtl/Filer.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

namespace ItemData {

inline Integer ReadInt(TStream* Stream) {
  std::uint8_t bytes[4];
  Stream->ReadBuffer(bytes, 4);
  return static_cast<Integer>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                              static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline void WriteInt(TStream* Stream, Integer Value) {
  const auto value = static_cast<std::uint32_t>(Value);
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  Stream->WriteBuffer(bytes, 4);
}

// A count of records of at least ARecordSize bytes that the rest of the stream could hold.
inline Integer ReadCount(TStream* Stream, Int64 ARecordSize, const char* AWhat) {
  Integer count = ReadInt(Stream);
  if (count < 0 || count > (Stream->GetSize() - Stream->GetPosition()) / ARecordSize)
    throw EReadError(String(AWhat) + " data is damaged");
  return count;
}

inline String ReadText(TStream* Stream, const char* AWhat) {
  String text;
  text.resize(static_cast<size_t>(ReadCount(Stream, 1, AWhat)));
  Stream->ReadBuffer(text.data(), static_cast<Integer>(text.size()));
  return text;
}

inline void WriteText(TStream* Stream, const String& Text) {
  WriteInt(Stream, static_cast<Integer>(Text.size()));
  Stream->WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
}

}  // namespace ItemData
