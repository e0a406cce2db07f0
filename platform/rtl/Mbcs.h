#pragma once
// Multi-byte text: UTF-8 stands in for the multi-byte code page. The lead byte of a well-formed
// sequence is mbLeadByte, its continuation bytes mbTrailByte; ASCII and any byte that is not part of
// a well-formed sequence is mbSingleByte, so a walk over damaged text still advances.

#include "rtl/Types.h"

enum TMbcsByteType { mbSingleByte, mbLeadByte, mbTrailByte };

// index is 1-based, as the framework counts string positions; outside the text answers mbSingleByte.
TMbcsByteType ByteType(const String& s, Integer index);
// index is 0-based into a zero-terminated text.
TMbcsByteType StrByteType(const char* str, Cardinal index);

// Whether the byte may start a multi-byte character.
bool IsLeadByte(Byte b);

// Bytes of the character that starts at index (1-based); 1 for a single byte or a damaged sequence.
Integer CharLength(const String& s, Integer index);

// The next character of a zero-terminated text (p itself at the terminator), and the start of the
// character before p (start itself when p is at start).
const char* CharNext(const char* p);
char* CharNext(char* p);
const char* CharPrev(const char* start, const char* p);
char* CharPrev(char* start, char* p);

// A character typed a byte at a time, as WM_CHAR brings a character's UTF-8 bytes one by one.
class TTypedBytes {
 public:
  // Takes the next byte and answers the character once it is whole (an ASCII byte at once); ""
  // while the rest of it is awaited, and for a byte that makes no character (a continuation byte
  // with no start before it, a byte no character starts with, the end of a malformed sequence). A
  // start or an ASCII byte that comes before the character begun is whole drops that character.
  String Take(Byte b);
  // Forgets the character begun.
  void Clear() { FBytes.clear(); }

 private:
  String FBytes;
};
