#pragma once
// Unicode's grapheme cluster break property of every code point, with whether it is an extended
// pictograph, as ranges: each entry is a range's first code point << 8 | its value, which holds
// until the next entry's first. The value's low four bits are the property (GraphemeProperty in
// TextClusters.cpp), 16 marks an extended pictograph, and the two bits above it the part a code
// point plays in an Indic conjunct (32 a consonant, 64 a virama linking it to the next, 96 a mark
// that may stand between them). Made by scripts/grapheme-table.

#include <cstddef>
#include <cstdint>

extern const uint32_t kGraphemeRanges[];
extern const size_t kGraphemeRangeCount;
