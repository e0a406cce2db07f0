/*
 * Runs tables of masks and texts through TkvStandardMask. Parse turns a mask into positions and
 * reads its suffix; the other calls depend on that result. ApplyText spreads text over the
 * positions, ExtractValue turns shown text into the value, and IsComplete tells whether the
 * required positions are filled. These three work on the string passed in and may change it. Most
 * tests reuse one mask object for all their cases, so each Parse must replace everything the
 * previous one set.
 */
#include <gtest/gtest.h>

#include "rtl/FormatSettings.h"
#include "toolkit/editors/kvStandardMask.h"

namespace {

TEST(kvStandardMask, ParseGivesPositionsAndSuffix) {
  struct Case {
    const char* mask;
    Integer count;
    const char* emptyText;
    const char* emptyValue;
    bool keepsLiterals;
    const char* blank;
  };
  // A suffix counts only when it is well formed: in "999;2" the last two characters stay literals,
  // which makes five positions. The empty text shows the blank character, while the empty value
  // has spaces there and drops the literals after ";0". Case controls and a leading "!" take no
  // position, but a later "!" is a literal.
  const Case kCases[] = {
      {"(999) 000-0000", 14, "(___) ___-____", "(   )    -    ", true, "_"},
      {"(999) 000-0000;0;*", 14, "(***) ***-****", "          ", false, "*"},
      {"999;0", 3, "___", "   ", false, "_"},
      {"999;1; ", 3, "   ", "   ", true, " "},
      {"999;2", 5, "___;2", "   ;2", true, "_"},
      {"999;;_", 6, "___;;_", "   ;;_", true, "_"},
      // An escaped ";" is a literal: it starts no suffix.
      {"99\\;1", 4, "__;1", "  ;1", true, "_"},
      {"\\;1;_", 4, ";1;_", ";1;_", true, "_"},
      {"9\\;0;*", 5, "_;_;*", " ; ;*", true, "_"},
      {"\\\\", 1, "\\", "\\", true, "_"},
      {"a\\", 1, "_", " ", true, "_"},
      {"!99!", 3, "__!", "  !", true, "_"},
      {">L<l<>Cc#", 5, "_____", "     ", true, "_"},
      {"_\u00e9C", 3, "_\u00e9_", "_\u00e9 ", true, "_"},
      {"", 0, "", "", true, "_"},
      // Damaged bytes are no characters: they make no position and fill none.
      {"\xC3\\\xA9", 0, "", "", true, "_"},
      {"C\xA9" "C", 2, "__", "  ", true, "_"},
  };
  TkvStandardMask mask;
  for (const Case& c : kCases) {
    mask.Parse(c.mask);
    EXPECT_EQ(mask.Count(), c.count) << c.mask;
    EXPECT_EQ(mask.EmptyText(), c.emptyText) << c.mask;
    EXPECT_EQ(mask.EmptyValue(), c.emptyValue) << c.mask;
    EXPECT_EQ(mask.GetKeepsLiterals(), c.keepsLiterals) << c.mask;
    EXPECT_EQ(mask.GetBlankChar(), c.blank) << c.mask;
    EXPECT_EQ(mask.MaskText(), c.mask);
  }
  mask.Parse("!999");
  EXPECT_TRUE(mask.GetFillFromEnd());
}

// The mask and its positions are objects of the class library, one item class per mask character.
TEST(kvStandardMask, EachMaskCharacterMakesItsItemKind) {
  struct Case {
    const char* mask;
    const char* className;
    bool optional;
  };
  const Case kCases[] = {
      {"L", "TkvStandardMaskAlphaItem", false},         {"l", "TkvStandardMaskAlphaItem", true},
      {"A", "TkvStandardMaskAlphaNumericItem", false},  {"a", "TkvStandardMaskAlphaNumericItem", true},
      {"C", "TkvStandardMaskASCIIItem", false},         {"c", "TkvStandardMaskASCIIItem", true},
      {"0", "TkvStandardMaskNumericItem", false},       {"9", "TkvStandardMaskNumericItem", true},
      {"#", "TkvStandardMaskNumericSymbolItem", true},  {"x", "TkvStandardMaskLiteralItem", false},
  };
  TkvStandardMask mask;
  EXPECT_EQ(mask.ClassName(), "TkvStandardMask");
  for (const Case& c : kCases) {
    mask.Parse(c.mask);
    ASSERT_EQ(mask.Count(), 1) << c.mask;
    EXPECT_EQ(mask.Item(0).ClassName(), c.className) << c.mask;
    EXPECT_TRUE(mask.Item(0).InheritsFrom(TkvStandardMaskCustomItem::ClassInfo())) << c.mask;
    EXPECT_EQ(mask.Item(0).IsOptional(), c.optional) << c.mask;
  }
}

TEST(kvStandardMask, ApplyTextPlacesCharacters) {
  struct Case {
    const char* mask;
    const char* text;
    bool converted, hasLiterals;
    const char* result;
  };
  // A character that fits no position is skipped without using one up, so "1a2" fills "000" as
  // "12_". When the text has literals, they realign it: the ")" in "(12) 345" moves on to its own
  // position and leaves the third digit blank. The first flag allows case conversion.
  const Case kCases[] = {
      {"!999", "12", true, true, "_12"},
      {"999", "12", true, true, "12_"},
      {">LL", "ab", true, true, "AB"},
      {">LL", "ab", false, true, "ab"},
      {"000", "1a2", true, true, "12_"},
      {"(999) 000-0000", "(12) 345", true, true, "(12_) 345-____"},
      {"(999) 000-0000;0", "1234567890", true, false, "(123) 456-7890"},
      {"(999) 000-0000", "5551234567", true, false, "(555) 123-4567"},
      {"00-00", "1_-2", true, true, "1_-2_"},
      {"<ll", "XY", true, true, "xy"},
      {"CC", "\u00e9\u20ac", true, true, "\u00e9\u20ac"},
      {"00", "\u00e91", true, true, "1_"},
      {"", "abc", true, true, ""},
      {"C", "\xC3", true, true, "_"},
  };
  TkvStandardMask mask;
  for (const Case& c : kCases) {
    mask.Parse(c.mask);
    String text = c.text;
    mask.ApplyText(text, c.converted, c.hasLiterals);
    EXPECT_EQ(text, c.result) << c.mask << " " << c.text;
  }
}

TEST(kvStandardMask, ValueAndCompleteness) {
  struct Case {
    const char* mask;
    const char* text;
    const char* value;
    bool complete;
    const char* afterComplete;
  };
  // An optional position may stay blank, so "1_" completes "09" but not "00". A complete text gets
  // its case conversion written back, "ab" becoming "AB", while the extracted value keeps the case
  // as typed.
  const Case kCases[] = {
      {"00", "1_", "1 ", false, "1_"},
      {"09", "1_", "1 ", true, "1_"},
      {"09", "1 ", "1 ", true, "1 "},
      {">LL", "ab", "ab", true, "AB"},
      {"(999) 000-0000", "(555) 123-4567", "(555) 123-4567", true, "(555) 123-4567"},
      {"(999) 000-0000;0", "(555) 123-4567", "5551234567", true, "(555) 123-4567"},
      {"(999) 000-0000;0;*", "(***) 1**-****", "   1      ", false, "(***) 1**-****"},
      {"(999) 000-0000", "(555) 123", "(555) 123", false, "(555) 123"},
      {"##", "+_", "+ ", true, "+_"},
      {"C\u00e9", "\u20ac\u00e9", "\u20ac\u00e9", true, "\u20ac\u00e9"},
      {"", "", "", true, ""},
      // An untouched optional position is blank even where its case control converts the blank.
      {">99;1;x", "xx", "  ", true, "XX"},
  };
  TkvStandardMask mask;
  for (const Case& c : kCases) {
    mask.Parse(c.mask);
    String value = c.text;
    mask.ExtractValue(value);
    EXPECT_EQ(value, c.value) << c.mask << " " << c.text;
    // A fresh copy is needed, since ExtractValue has already rewritten the other string.
    String text = c.text;
    EXPECT_EQ(mask.IsComplete(text), c.complete) << c.mask << " " << c.text;
    EXPECT_EQ(text, c.afterComplete) << c.mask << " " << c.text;
  }
}

TEST(kvStandardMask, SeparatorsAreTakenWhenParsed) {
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DateSeparator = '.';
  FormatSettings.TimeSeparator = '-';
  TkvStandardMask mask;
  mask.Parse("99/99 90:00");
  // The global settings are restored before the check, so the "." and "-" in the result can come
  // only from what Parse stored.
  FormatSettings = saved;
  EXPECT_EQ(mask.EmptyText(), "__.__ __-__");
}

}  // namespace
