#pragma once
// Where the characters a reader takes for one begin in UTF-8 text, for a caret to step over and a
// deletion to take whole: a base with the marks, variation selectors, emoji skin tones and tag
// characters after it, emoji joined by zero-width joiners, a pair of regional indicators (a flag),
// and CR LF. Bytes that are not UTF-8 stand alone, one a character.

#include <cstddef>
#include <string_view>

// The start of the character after the one at index (text.size() at the end).
size_t NextClusterStart(std::string_view text, size_t index);
// The start of the character that ends at index (0 at the start).
size_t PrevClusterStart(std::string_view text, size_t index);
// index when a character starts there, else the start of the one it falls in.
size_t ClusterStartAt(std::string_view text, size_t index);
