#pragma once
// Where the characters a reader takes for one begin: Unicode's extended grapheme clusters (the
// rules of UAX #29 on the properties of scripts/grapheme-table), for a caret to step over, a
// deletion to take whole, a selection to cover, a cut to keep and shaping to keep in one face. A
// base with its marks, Hangul jamo making one syllable, a prepended sign with what follows, an
// Indic conjunct (a consonant, a virama and the next consonant), emoji joined by zero-width
// joiners or with skin tones, a flag, CR LF. In UTF-8 text a byte that is not UTF-8
// stands alone, one character (kNotUtf8).

#include <cstddef>
#include <string_view>

// What a byte that is not UTF-8 counts as: a character of its own, as a control is.
constexpr char32_t kNotUtf8 = 0x110000;

// Takes a text's code points in order and answers, for each, whether a character starts with it.
class GraphemeBreaker {
 public:
  bool StartsAt(char32_t c);

 private:
  unsigned char before_ = 0xFF;  // the property of the code point before (none at first)
  bool pictographic_ = false;    // the text so far ends in a pictograph and its extenders
  bool pictographJoiner_ = false;  // ... and then a zero-width joiner
  bool oddRegional_ = false;     // it ends in an odd number of regional indicators
  bool consonant_ = false;       // it ends in an Indic consonant and marks that may follow it
  bool linked_ = false;          // ... with a virama among them: the next consonant joins
};

// Whether c always belongs to the character before it: a mark, a joiner, a skin tone.
bool ExtendsCharacter(char32_t c);

// The start of the character after the one at index (text.size() at the end).
size_t NextClusterStart(std::string_view text, size_t index);
// The start of the character that ends at index (0 at the start); index is where a character
// starts, or the text's end.
size_t PrevClusterStart(std::string_view text, size_t index);
// index when a character starts there, else the start of the one it falls in.
size_t ClusterStartAt(std::string_view text, size_t index);
// Where Backspace at index (where a character starts) deletes from, as each script's writers
// expect: the whole character after a Latin, Greek or Cyrillic letter with its marks, kana, a
// Hangul syllable, an emoji or a flag; elsewhere (Thai, Devanagari, jamo) its last code point.
size_t BackspaceStart(std::string_view text, size_t index);
