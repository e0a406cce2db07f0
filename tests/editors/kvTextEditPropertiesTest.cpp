/*
 * Checks how the settings object of a text edit stores its values, turns edit values into text and
 * accepts typed text, without creating an editor. Most tests run a table of cases, building fresh
 * properties for a case so that stored flags cannot leak into the next one. Two subclasses stand
 * in for the surroundings: one turns virtual answers of the properties into plain fields, the
 * other plays the data binding that supplies defaults. A provider is attached by pointer and
 * declared after the properties, so it dies first and each test detaches it before its scope ends.
 * The last tests cover the free functions that group digits and cut UTF-8 text.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EditTestProperties.h"
#include "rtl/ClassRegistry.h"
#include "rtl/FMTBcd.h"
#include "rtl/Reader.h"
#include "rtl/Resources.h"
#include "rtl/Variants.h"
#include "rtl/Writer.h"
#include "vcl/Forms.h"
#include "toolkit/editors/kvTextEdit.h"

namespace {


// Stands for a combo box's list styles and a numeric kind.
class ListTextProperties : public TkvTextEditProperties {
  // The overrides answer from public fields, so a test can change the style or kind on a live
  // object between two calls.
  TAVREN_CLASS(ListTextProperties, TkvTextEditProperties)
 public:
  using TkvTextEditProperties::TkvTextEditProperties;
  Byte EditingStyleCode() override { return style; }
  bool IsValueNumeric() override { return numeric; }
  // Shares the field with the numeric answer, so a test that turns numeric on gets digit grouping
  // with it.
  bool UsesThousandSeparators(bool) override { return numeric; }
  // Unfocused values formatted by the data binding, as a currency kind's with a get-text handler.
  Integer GetValueFormatKind(bool Editing) override { return bindingFormats && !Editing ? 1 : 0; }
  Byte style = kvEditingFreeText;
  bool numeric = false;
  // Has an effect only while not editing: the format kind is then 1, and stays 0 for an editing
  // text.
  bool bindingFormats = false;
};
TAVREN_CLASS_IMPL(ListTextProperties)

class FormatProvider : public TkvCustomEditDefaultValuesProvider {
  // Supplies what the properties fall back on where they have no value of their own.
  TAVREN_CLASS(FormatProvider, TkvCustomEditDefaultValuesProvider)
 public:
  using TkvCustomEditDefaultValuesProvider::TkvCustomEditDefaultValuesProvider;
  void ProvidedDisplayFormat(String& Text) override { Text = display; }
  void ProvidedEditFormat(String& Text) override { Text = edit; }
  bool HasGetTextHandler() override { return getText; }
  bool IsCurrency() override { return currency; }
  // Derived from the text itself: an empty display format counts as not defined.
  bool IsDisplayFormatDefined(bool) override { return !display.empty(); }
  // Differs from the properties' own default of 0, so a test can tell which side answered.
  Integer ProvidedMaxLength() override { return 12; }
  Integer ProvidedPrecision() override { return precision; }
  String display, edit;
  Integer precision = 15;
  bool getText = false;
  bool currency = false;
};
TAVREN_CLASS_IMPL(FormatProvider)

class TextRepositoryItem : public TkvEditRepositoryItem {
  TAVREN_CLASS(TextRepositoryItem, TkvEditRepositoryItem)
 public:
  explicit TextRepositoryItem(TComponent* AOwner)
      : TkvEditRepositoryItem(AOwner, TkvTextEditProperties::ClassInfo()) {}
  // The cast holds because the constructor passes the class of the text properties to the base.
  TkvTextEditProperties* GetTextProperties() const { return static_cast<TkvTextEditProperties*>(GetProperties()); }
  void SetTextProperties(TkvTextEditProperties* Value) { SetProperties(Value); }
};
// The published name becomes the prefix in the form text, as in "Properties.CharCase", which the
// round-trip test searches for.
TAVREN_CLASS_IMPL_PUBLISHED(TextRepositoryItem, PROPERTY_AS(Properties, GetTextProperties, SetTextProperties))

TEST(TextEditProperties, RoundTripThroughFormTextKeepsFlagsAndLookupItems) {
  // The reader creates the item from the class name in the text, so the class must be registered
  // before reading.
  RegisterClass(TextRepositoryItem::ClassInfo());
  auto* root = new TForm(nullptr, 0);
  // The form owns the item, so it is written with the form and freed by deleting it.
  auto* item = new TextRepositoryItem(root);
  item->SetName("Item");
  TkvTextEditProperties* properties = item->GetTextProperties();
  // Zero is also the default; setting it explicitly raises the stored flag, and the flag has to
  // survive the round trip although the value looks unset.
  properties->SetMaxLength(0);
  properties->SetCharCase(ecUpperCase);
  properties->SetEchoMode(eemPassword);
  properties->SetImeMode(imHira);
  properties->SetImeName("Kana");
  properties->GetLookupItems()->Add("one");
  properties->GetLookupItems()->Add("two");
  String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  // A property left at its default must not be written.
  EXPECT_EQ(text.find("AutoSelect"), String::npos);
  delete root;
  for (bool olderForm : {false, true}) {
    // Each pass edits its own copy, so the inserted line never reaches the text as written.
    String read = text;
    // Older forms carry the display format flag beside the Properties.
    if (olderForm) read.insert(read.find("Properties.CharCase"), "Properties.IsDisplayFormatAssigned = True\n    ");
    auto* copy = new TForm(nullptr, 0);
    ReadComponentFromText(read, copy);
    auto* readItem = dynamic_cast<TextRepositoryItem*>(copy->FindComponent("Item"));
    ASSERT_NE(readItem, nullptr);
    TkvTextEditProperties* readProperties = readItem->GetTextProperties();
    EXPECT_TRUE(readProperties->IsMaxLengthStored());
    EXPECT_EQ(readProperties->GetCharCase(), ecUpperCase);
    EXPECT_EQ(readProperties->GetEchoMode(), eemPassword);
    EXPECT_EQ(readProperties->GetImeMode(), imHira);
    EXPECT_EQ(readProperties->GetImeName(), "Kana");
    EXPECT_EQ(readProperties->GetLookupItems()->GetCount(), 2);
    // Nothing set a display format before writing, so the flag can come only from the inserted
    // line.
    EXPECT_EQ(readProperties->IsDisplayFormatStored(), olderForm);
    delete copy;
  }
  UnRegisterClass(TextRepositoryItem::ClassInfo());
}

TEST(TextEditProperties, MaxLengthIsNeverNegativeAndNotifiesOnlyOnChange) {
  TkvTextEditProperties properties(nullptr);
  ChangeCounter counter;
  counter.Attach(&properties);
  EXPECT_EQ(properties.GetMaxLength(), 0);
  EXPECT_FALSE(properties.IsMaxLengthStored());
  // The value is cut to 0, which it already was, but the stored flag turns on, and that counts as
  // the one change. Setting 0 again alters neither value nor flag and stays silent.
  properties.SetMaxLength(-5);
  EXPECT_EQ(properties.GetMaxLength(), 0);
  EXPECT_TRUE(properties.IsMaxLengthStored());
  EXPECT_EQ(counter.count, 1);
  properties.SetMaxLength(0);
  EXPECT_EQ(counter.count, 1);
  // Without its own value the kind answers the provider's.
  FormatProvider provider(nullptr);
  // The provider is asked only while the property is not flagged as assigned, so the flag set
  // above has to go first.
  properties.GetTextAssignedValues()->SetMaxLength(false);
  properties.AttachDefaultValuesProvider(&provider);
  EXPECT_EQ(properties.GetMaxLength(), 12);
  properties.AttachDefaultValuesProvider(nullptr);
}

TEST(TextEditProperties, DisplayTextFollowsEchoModeAndCharCase) {
  struct Case {
    TkvEditEchoMode echo;
    Char passwordChar;
    TEditCharCase charCase;
    const char* value;
    const char* shown;
  };
  // A zero password character stands for the asterisk, and masking overrides the character case.
  // The third value takes six bytes in UTF-8 but shows three asterisks, since characters are
  // counted and not bytes. In normal echo mode the password character has no effect.
  const Case cases[] = {
      {eemPassword, '\0', ecNormal, "abc", "***"},
      {eemPassword, '#', ecUpperCase, "abc", "###"},
      {eemPassword, '\0', ecNormal, "\u00e9t\u20ac", "***"},
      {eemNormal, '#', ecUpperCase, "abc", "ABC"},
      {eemNormal, '\0', ecLowerCase, "AbC", "abc"},
      {eemNormal, '\0', ecNormal, "AbC", "AbC"},
  };
  for (const Case& c : cases) {
    TkvTextEditProperties properties(nullptr);
    properties.SetEchoMode(c.echo);
    properties.SetPasswordChar(c.passwordChar);
    properties.SetCharCase(c.charCase);
    EXPECT_EQ(properties.EditValueToDisplayText(Variant(String(c.value)), true), c.shown) << c.value;
  }
}

TEST(TextEditProperties, ListStylesAcceptOnlyLookupTexts) {
  struct Case {
    Byte style;
    const char* text;
    bool accepted;
    const char* stored;
  };
  // Items are matched without regard to case, yet the value keeps the typed spelling: "BANANA"
  // matches "banana" and stays "BANANA". The strict list refuses an unknown text but takes an
  // empty one. The stored text of a refused case is not checked.
  const Case cases[] = {
      {kvEditingStrictList, "BANANA", true, "BANANA"}, {kvEditingStrictList, "cherry", false, ""},
      {kvEditingListText, "apple", true, "apple"},     {kvEditingFreeText, "cherry", true, "cherry"},
      {kvEditingStrictList, "", true, ""},
  };
  for (const Case& c : cases) {
    ListTextProperties properties(nullptr);
    properties.GetLookupItems()->Add("Apple");
    properties.GetLookupItems()->Add("banana");
    properties.style = c.style;
    Variant value = String(c.text);
    EXPECT_EQ(properties.AcceptsTextValue(value, true), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(VarToStr(value), c.stored);
    }
  }
  ListTextProperties upper(nullptr);
  upper.SetCharCase(ecUpperCase);
  // The call rewrites the variant it is given, so the character case is applied on acceptance,
  // even in the free text style.
  Variant value = String("apple");
  EXPECT_TRUE(upper.AcceptsTextValue(value, true));
  EXPECT_EQ(VarToStr(value), "APPLE");
}

TEST(TextEditProperties, BoundsAreDefinedByTheirFlagsOrByTheRange) {
  struct Case {
    bool minFlag, maxFlag;
    double min, max;
    bool lower, upper;
  };
  // With one flag the other value is ignored: a minimum of 5 beside an unset maximum of 0 is a
  // lower bound. With both flags the range must run upwards, so 9 to 1 defines no bound at all.
  const Case cases[] = {
      {false, false, 0, 0, false, false}, {true, false, 5, 0, true, false}, {false, true, 0, 5, false, true},
      {true, true, 1, 9, true, true},     {true, true, 9, 1, false, false},
  };
  for (const Case& c : cases) {
    TkvTextEditProperties properties(nullptr);
    // Setting a value raises its flag, so the setter is called only for the bounds the case wants.
    if (c.minFlag) properties.SetMinValue(c.min);
    if (c.maxFlag) properties.SetMaxValue(c.max);
    // Index 0 asks for the lower bound, 1 for the upper.
    EXPECT_EQ(properties.IsBoundDefined(0), c.lower);
    EXPECT_EQ(properties.IsBoundDefined(1), c.upper);
    EXPECT_EQ(properties.IsRangeDefined(), c.lower || c.upper);
  }
  TkvTextEditProperties properties(nullptr);
  // Code 1 picks the out-of-bounds message, code 0 the general one for invalid input.
  EXPECT_EQ(properties.DefaultValidationErrorText(1), "Value out of bounds");
  EXPECT_EQ(properties.DefaultValidationErrorText(0), ResourceStringText(skvEditInvalidInput));
}

TEST(TextEditProperties, ViewStyleDrivesButtonsLayoutAndHideCursor) {
  TkvTextEditProperties properties(nullptr);
  ChangeCounter counter;
  counter.Attach(&properties);
  // One style decides the buttons layout, the hidden cursor and the editing style together, yet
  // listeners hear of a single change.
  properties.SetViewStyle(vsButtonsOnly);
  EXPECT_EQ(properties.GetButtonsLayout(), 1);
  EXPECT_TRUE(properties.GetHideCursor());
  EXPECT_EQ(properties.EditingStyleCode(), kvEditingNoTyping);
  EXPECT_EQ(counter.count, 1);
  properties.SetViewStyle(vsNormal);
  EXPECT_EQ(properties.GetViewStyle(), vsNormal);
  EXPECT_FALSE(properties.GetHideCursor());
  properties.SetViewStyle(vsHideCursor);
  EXPECT_EQ(properties.GetViewStyle(), vsHideCursor);
  EXPECT_EQ(counter.count, 3);
  properties.SetViewStyle(vsHideCursor);
  EXPECT_EQ(counter.count, 3);
}

TEST(TextEditProperties, AssignCopiesTextsSortingAndOnlyTheFlaggedFormats) {
  TkvTextEditProperties source(nullptr), target(nullptr);
  source.GetLookupItems()->Add("pear");
  source.GetLookupItems()->Add("apple");
  source.SetLookupItemsSorted(true);
  source.SetMaxLength(7);
  source.SetDisplayFormat("0.00");
  source.SetEchoMode(eemPassword);
  // The source has no edit format of its own, so assigning must also clear this one and not merely
  // copy what is set.
  target.SetEditFormat("#");
  ChangeCounter counter;
  // Attached after the setup above, so only the assignment is counted; it reports once however
  // many properties it changes.
  counter.Attach(&target);
  target.Assign(&source);
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(target.GetLookupItemsSorted());
  ASSERT_EQ(target.GetLookupItems()->GetCount(), 2);
  // The items were added as "pear", "apple"; the sorted order arrives with them.
  EXPECT_EQ(target.GetLookupItems()->GetStrings(0), "apple");
  EXPECT_EQ(target.GetMaxLength(), 7);
  EXPECT_EQ(target.GetDisplayFormat(), "0.00");
  EXPECT_TRUE(target.IsDisplayFormatStored());
  EXPECT_FALSE(target.IsEditFormatStored());
  EXPECT_EQ(target.GetEchoMode(), eemPassword);
}

TEST(TextEditProperties, ResolveEditFormatSteps) {
  struct Case {
    const char* ownEdit;  // nullptr: not set
    const char* ownDisplay;
    const char* providedEdit;
    const char* providedDisplay;
    bool getText, currency, useDisplayWhenEditing;
    bool isCurrency, useGetText;
    const char* format;
  };
  // The rows follow the order of precedence. An own edit format wins even over a get-text handler.
  // Without one, the handler takes over and the format stays empty, although the provider offers
  // "e". Next comes the provider's edit format. Display formats count only when they may be used
  // while editing, the own one before the provider's. With no format at all, the provider's
  // currency setting is passed on.
  const Case cases[] = {
      {"0.0", "x", "", "", true, false, false, false, false, "0.0"},
      {nullptr, nullptr, "e", "", true, false, false, false, true, ""},
      {nullptr, nullptr, "e", "d", false, false, false, false, false, "e"},
      {nullptr, "own", "", "d", false, false, true, false, false, "own"},
      {nullptr, nullptr, "", "d", false, false, true, false, false, "d"},
      {nullptr, nullptr, "", "d", false, false, false, false, false, ""},
      {nullptr, nullptr, "", "", false, true, false, true, false, ""},
  };
  for (const Case& c : cases) {
    TkvTextEditProperties properties(nullptr);
    FormatProvider provider(nullptr);
    provider.edit = c.providedEdit;
    provider.display = c.providedDisplay;
    provider.getText = c.getText;
    provider.currency = c.currency;
    properties.AttachDefaultValuesProvider(&provider);
    // Even an empty format would count as set, so a null entry skips the setter.
    if (c.ownEdit) properties.SetEditFormat(c.ownEdit);
    if (c.ownDisplay) properties.SetDisplayFormat(c.ownDisplay);
    properties.SetUseDisplayFormatWhenEditing(c.useDisplayWhenEditing);
    TkvEditFormatChoice choice = properties.ResolveEditFormat(nullptr);
    EXPECT_EQ(choice.IsCurrency, c.isCurrency) << c.format;
    EXPECT_EQ(choice.UseGetText, c.useGetText) << c.format;
    EXPECT_EQ(choice.Format, c.format);
    // Both objects end with each pass, so the link is cut inside the loop.
    properties.AttachDefaultValuesProvider(nullptr);
  }
}

TEST(TextEditProperties, NumericKindsFormatAndRefuseOtherValues) {
  ListTextProperties properties(nullptr);
  properties.numeric = true;
  Variant shown;
  properties.MakeDisplayValue(Variant(1234567.5), shown, true);
  EXPECT_EQ(VarToStr(shown), "1,234,567.5");
  // The variant still holds the number shown above, so these values must overwrite it with an
  // empty text.
  for (const Variant& nothing : {Null(), Variant(), Variant(String())}) {
    properties.MakeDisplayValue(nothing, shown, true);
    EXPECT_EQ(VarToStr(shown), "");
  }
  // The format shapes only the text shown while not editing: 1234.5 gives "1234.50" there but
  // "1,234.5" while editing.
  properties.SetDisplayFormat("0.00");
  properties.MakeDisplayValue(Variant(2.5), shown, false);
  EXPECT_EQ(VarToStr(shown), "2.50");
  EXPECT_THROW(properties.MakeDisplayValue(VarArrayCreate(0, 1, varVariant), shown, false), EConvertError);
  // An exact decimal is a number too.
  const Variant decimal = VarFMTBcdCreate(StrToBcd("1234.5"));
  properties.MakeDisplayValue(decimal, shown, false);
  EXPECT_EQ(VarToStr(shown), "1234.50");
  properties.MakeDisplayValue(decimal, shown, true);
  EXPECT_EQ(VarToStr(shown), "1,234.5");
  // Editing texts are read as exact decimals: more digits than a double holds show no noise.
  FormatProvider provider(nullptr);
  // With 18 digits a 0.1 that had passed through a double would show as 0.100000000000000006.
  provider.precision = 18;
  properties.AttachDefaultValuesProvider(&provider);
  properties.MakeDisplayValue(Variant(String("0.1")), shown, true);
  EXPECT_EQ(VarToStr(shown), "0.1");
  provider.currency = true;
  // Without the flag neither side defines a display format, leaving the provider's currency
  // setting to shape the text. The expected value uses the machine's currency decimals, so the
  // test does not depend on the locale.
  properties.GetTextAssignedValues()->SetDisplayFormat(false);
  properties.MakeDisplayValue(Variant(String("2.5")), shown, true);
  EXPECT_EQ(VarToStr(shown), FloatToStrF(2.5, ffFixed, 18, FormatSettings.CurrencyDecimals));
  properties.AttachDefaultValuesProvider(nullptr);
}

TEST(TextEditProperties, DisplayTextOfAValueTheDataBindingFormatsIsItsStringShaped) {
  ListTextProperties properties(nullptr);
  properties.numeric = true;
  properties.SetDisplayFormat("0.00");
  FormatProvider provider(nullptr);
  provider.display = "0.000";
  properties.AttachDefaultValuesProvider(&provider);
  // The own format wins over the provider's, which would give "2.500".
  EXPECT_EQ(properties.EditValueToDisplayText(Variant(2.5), false), "2.50");
  // From here on neither format is applied; the value is shown as its plain string.
  properties.bindingFormats = true;
  EXPECT_EQ(properties.EditValueToDisplayText(Variant(2.5), false), "2.5");
  // Not a number for a numeric kind, yet shown as it came, and still shaped.
  properties.SetCharCase(ecUpperCase);
  EXPECT_EQ(properties.EditValueToDisplayText(Variant("abc"), false), "ABC");
  properties.AttachDefaultValuesProvider(nullptr);
}

TEST(TextEditNumbers, ThousandSeparatorsKeepBlanksAndExponent) {
  TFormatSettings comma;
  TFormatSettings dot;
  dot.ThousandSeparator = '.';
  dot.DecimalSeparator = ',';
  struct Case {
    const TFormatSettings* settings;
    const char* text;
    const char* grouped;
  };
  // Separators already present are removed before grouping, so "1,2,34" becomes "1,234". Only the
  // digits before the decimal separator or exponent are grouped, and blanks at either end stay in
  // place.
  const Case cases[] = {
      {&comma, "1234567.891", "1,234,567.891"}, {&comma, " 12345E+10 ", " 12,345E+10 "},
      {&comma, "-1234", "-1,234"},              {&comma, "1,2,34", "1,234"},
      {&comma, "123", "123"},                   {&dot, "1234567,5", "1.234.567,5"},
      {&dot, "  9876e-3", "  9.876e-3"},        {&comma, "   ", "   "},
  };
  for (const Case& c : cases) EXPECT_EQ(InsertThousandSeparators(c.text, *c.settings), c.grouped) << c.text;
  String text = "1.5e3";
  // Returns the exponent with its letter and cuts it from the argument itself.
  EXPECT_EQ(SplitExponent(text), "e3");
  EXPECT_EQ(text, "1.5");
}

}  // namespace

namespace {

// The literal is split before the "b" because a hex escape would otherwise take it as another
// digit.
TEST(TextEditChars, CountsAndCutsKeepWholeCharacters) {
  // "é" two bytes, "€" three, the clef four (two wide characters).
  const String text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E" "b";
  // One each for "a", "é", "€" and "b", and two for the clef; the text is 11 bytes long.
  EXPECT_EQ(WideCharCount(text), 6);
  EXPECT_EQ(WideCharCount(""), 0);
  struct Case {
    Integer count;
    size_t bytes;
  };
  // A count of 4 would end between the clef's two halves, so the cut falls back to 6 bytes; 5
  // takes the clef whole. A count past the end gives the whole text.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 3}, Case{3, 6}, Case{4, 6}, Case{5, 10}, Case{6, 11}, Case{9, 11}})
    EXPECT_EQ(WideCharHead(text, c.count), text.substr(0, c.bytes)) << c.count;
  struct Cut {
    size_t limit, bytes;
  };
  // Here the limit is in bytes: 2 falls inside "é" and leaves 1 byte, 9 falls inside the clef and
  // leaves 6.
  for (Cut c : {Cut{0, 0}, Cut{1, 1}, Cut{2, 1}, Cut{3, 3}, Cut{5, 3}, Cut{6, 6}, Cut{9, 6}, Cut{10, 10}, Cut{50, 11}})
    EXPECT_EQ(WholeCharHead(text, c.limit), text.substr(0, c.bytes)) << c.limit;
  EXPECT_EQ(DropLastChar(text), text.substr(0, 10));
  // The clef goes as one character, all four bytes at once.
  EXPECT_EQ(DropLastChar(text.substr(0, 10)), text.substr(0, 6));
  EXPECT_EQ(DropLastChar("\xC3\xA9"), "");
  EXPECT_EQ(DropLastChar(""), "");
}

}  // namespace
