// Character counts and cuts of UTF-8 editing texts.

#include "gdi/TextClusters.h"
#include "rtl/Mbcs.h"
#include "toolkit/editors/kvTextEdit.h"

namespace {

// Walks Text a character at a time while Take(bytes, wide units) agrees; answers the bytes taken.
template <class F>
size_t TakeChars(const String& Text, F Take) {
  size_t at = 0;
  while (at < Text.size()) {
    // Offsets here start at 0 while CharLength takes a position starting at 1, hence the + 1.
    auto bytes = static_cast<size_t>(CharLength(Text, static_cast<Integer>(at) + 1));
    // A four-byte UTF-8 character is a surrogate pair in UTF-16, so it counts as 2 wide units and
    // a shorter one as 1.
    if (!Take(bytes, bytes == 4 ? 2 : 1)) break;
    at += bytes;
  }
  return at;
}

}  // namespace

Integer WideCharCount(const String& Text) {
  Integer count = 0;
  TakeChars(Text, [&](size_t, Integer units) {
    count += units;
    return true;
  });
  return count;
}

Integer WholeCharCount(const String& Text) {
  Integer count = 0;
  TakeChars(Text, [&](size_t, Integer) {
    ++count;
    return true;
  });
  return count;
}

// Count is in wide units. A pair that no longer fits is left out whole: Count 2 on "a" plus a
// four-byte character gives "a".
String WideCharHead(const String& Text, Integer Count) {
  Integer left = Count;
  return Text.substr(0, TakeChars(Text, [&](size_t, Integer units) {
                       if (units > left) return false;
                       left -= units;
                       return true;
                     }));
}

// The limit is in bytes, but the cut falls between characters: 2 bytes of "a" plus a two-byte
// character give "a".
String WholeCharHead(const String& Text, size_t Bytes) {
  size_t left = Bytes;
  return Text.substr(0, TakeChars(Text, [&](size_t bytes, Integer) {
                       if (bytes > left) return false;
                       left -= bytes;
                       return true;
                     }));
}

String DropLastChar(const String& Text) { return Text.substr(0, BackspaceStart(Text, Text.size())); }
