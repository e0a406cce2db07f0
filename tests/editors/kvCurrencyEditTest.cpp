// The currency edit: the number and decimal checks, typing under both decimal separators, what a
// commit stores and what the unfocused editor shows, the bounds, paste, streaming and the unit.

#include <cstdlib>
#include <vector>

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvCurrencyEdit.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvFormats.h"
#include "user/VirtualKeys.h"

namespace {

using Locale = NumberLocale;

// Each TEST_P in this fixture runs once per locale. The tables are written with a point for
// decimals and a comma for thousands, and L turns both typed and expected texts into the running
// locale's form, so one table serves both. Texts without a separator are often passed as they are.
class CurrencyEdit : public EditEventsTest, public ::testing::WithParamInterface<Locale> {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    // FormatSettings is global, so the copy has to be taken before the lines below overwrite it;
    // TearDown puts it back.
    saved = FormatSettings;
    FormatSettings.DecimalSeparator = GetParam().decimal;
    FormatSettings.ThousandSeparator = GetParam().thousand;
    FormatSettings.CurrencyString = "$";
    FormatSettings.CurrencyFormat = 0;
    FormatSettings.NegCurrFormat = 0;
    FormatSettings.CurrencyDecimals = 2;
    // Reloaded once all the globals are set and before the editor is created, so that the editor
    // starts with this locale's formats.
    TheFormatController()->Reload();
    form->SetBounds(100, 100, 400, 300);
    edit = new TkvCurrencyEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 30, 200, 21);
    // This second editor is there to take the focus away from the first one, see LeaveEditor.
    other = new TkvTextEdit(form);
    other->SetParent(form);
    other->SetBounds(20, 60, 200, 21);
    Pump();
  }
  void TearDown() override {
    // The base is torn down while the test's locale is still in force. Only then do the saved
    // settings return, and the controller is reloaded after them so that the next test doesn't
    // inherit these formats.
    EditEventsTest::TearDown();
    FormatSettings = saved;
    TheFormatController()->Reload();
  }
  TkvCurrencyEditProperties* Props() { return edit->GetCurrencyEditProperties(); }
  String L(const String& Text) { return InLocale(Text, GetParam()); }
  // Replaces the text through the keyboard path, so each character passes the editor's key checks.
  // Nothing is committed here: a test that needs the stored value presses Return afterwards. An
  // empty Text leaves a focused, empty editor.
  void Retype(const String& Text) {
    edit->SetFocus();
    Pump();
    // The length is measured after the focus has arrived, since the unfocused text can be longer:
    // 12.5 shows as "$12.50" until the editor is entered.
    edit->SelectRange(0, static_cast<Integer>(edit->GetText().size()));
    Key(VK_DELETE);
    Type(Text);
  }
  void LeaveEditor() {
    other->SetFocus();
    Pump();
  }
  TFormatSettings saved;
  TkvCurrencyEdit* edit = nullptr;
  TkvTextEdit* other = nullptr;
};

// The generator supplies readable suffixes; gtest wants plain alphanumeric names, so the separator
// characters themselves would not do.
INSTANTIATE_TEST_SUITE_P(Separators, CurrencyEdit, ::testing::Values(Locale{'.', ','}, Locale{',', '.'}),
                         [](const auto& Info) { return Info.param.decimal == '.' ? "Point" : "Comma"; });

TEST_P(CurrencyEdit, TheChecksCountOnlyTheDecimalsBeforeAnExponent) {
  struct Case {
    const char* text;
    Integer places;
    bool valid;
    double value;
  };
  // "1.555E3" is refused although it equals 1555, because three digits stand between the separator
  // and the "E". "2e308" has no decimals at all and fails on range, the largest double being about
  // 1.8e308. "0.0e-400" passes where "1e-400" fails, since its digits are all zero and nothing is
  // lost.
  const Case kCases[] = {
      {"", 2, true, 0},
      {"12.34", 2, true, 12.34},
      {"12.345", 2, false, 0},
      {"1.5E3", 2, true, 1500},
      {"1.55e3", 2, true, 1550},
      {"1.555E3", 2, false, 0},
      {"1,234.5", 2, true, 1234.5},
      {"-1.7e308", 2, true, -1.7e308},
      {"2e308", 0, false, 0},
      {"1e-400", 0, false, 0},  // under the smallest double, yet no zero
      {"0.0e-400", 2, true, 0},
      {"abc", 2, false, 0},
      {"-", 2, false, 0},
      {"0", 0, true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // Starting from -1 proves that the check writes the result in both outcomes: the number when
    // valid, 0 when refused.
    double value = -1;
    EXPECT_EQ(CheckCurrencyDecimals(L(c.text), c.places, value), c.valid);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
}

TEST_P(CurrencyEdit, TypingKeepsANumberWithinTheDecimalPlaces) {
  struct Case {
    bool thousands;
    const char* typed;  // "," and "." as the keys pressed, in the point locale's roles
    const char* shown;
  };
  // A refused key is dropped and typing goes on, so "12a$3" ends as "123" and the last digit of
  // "1.234" simply never appears. In the last row the separator is put in by the editor while the
  // digits arrive.
  const Case kCases[] = {
      {false, "1.234", "1.23"},   // a third decimal is refused
      {false, "1,5", "1.5"},      // either key types the decimal separator
      {false, "-5", "-5"},        // a minus into the empty text
      {false, "+5", "5"},         // a plus alone is no number
      {false, "12a$3", "123"},
      {true, "1,234.5", "1,234.5"},  // the thousand separator stays, the other key is the decimal one
      {true, "1234.56", "1,234.56"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    // Set before typing because it decides what the thousand key does: without the flag it enters
    // the decimal separator, with it the key enters itself.
    Props()->SetUseThousandSeparator(c.thousands);
    Retype(L(c.typed));
    EXPECT_EQ(edit->GetText(), L(c.shown));
  }
  // Behind an exponent, only the digits between the separator and the "E" count.
  Props()->SetUseThousandSeparator(false);
  // Each key is judged by the text it would produce. The "e" would give "1.5e" and is dropped,
  // then the "3" lands as a second decimal.
  Retype(L("1.5"));
  Type("e3");  // "1.5e" is no number yet
  EXPECT_EQ(edit->GetText(), L("1.53"));
  // The exponent is brought in whole by SetText, as an "e" typed at the end never gets past the
  // check.
  edit->SetText(L("1.5E3"));
  edit->SetFocus();
  Pump();
  // The caret now stands behind "1.5", in front of the "E". The first 5 makes "1.55E3" with two
  // decimals; the second would make a third decimal and is refused.
  edit->SelectRange(3, 0);
  Type("55");
  EXPECT_EQ(edit->GetText(), L("1.55E3"));
}

TEST_P(CurrencyEdit, OnChangeHearsEachTypedDigitOnceWithItsSeparators) {
  struct Log : TObject {
    TkvCurrencyEdit* edit = nullptr;
    std::vector<String> texts;
    // The qualified call reads the text edit's own GetText, whatever a derived class might return
    // in its place.
    void Change(TObject*) { texts.push_back(edit->TkvCustomTextEdit::GetText()); }
  } log;
  log.edit = edit;
  Props()->SetUseThousandSeparator(true);
  // The editor is emptied before the handler is attached, otherwise clearing it could add entries
  // to the log.
  Retype("");
  Props()->SetOnChange(MakeEvent<&Log::Change>(&log));
  Type("1234");
  // The fourth digit changes the text twice over, by the digit and by the separator it brings, yet
  // a single event comes and it already carries the finished "1,234".
  EXPECT_EQ(log.texts, (std::vector<String>{"1", "12", "123", L("1,234")}));
}

TEST_P(CurrencyEdit, ACommitStoresTheNumberOrNullAndTheUnfocusedTextShowsIt) {
  struct Case {
    bool nullable;
    const char* typed;
    const char* stored;  // the edit value as text, "Null" for Null
    const char* shown;   // unfocused
  };
  // With both currency format settings at 0 the sign stands in front and a negative amount goes
  // into parentheses, so -7 shows as "($7.00)". An empty text becomes Null where Nullable is on
  // and 0 where it is off. The "-" row must stay last: it replaces the NullString that the rows
  // above it expect.
  const Case kCases[] = {
      {true, "12.5", "12.5", "$12.50"},
      {true, "1234.5", "1234.5", "$1,234.50"},
      {true, "-7", "-7", "($7.00)"},
      {true, "", "Null", "none"},
      {false, "", "0", "$0.00"},
      // A text equal to NullString is a Null, not a wrong number.
      {true, "-", "Null", "none"},
  };
  Props()->SetNullString("none");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    Props()->SetNullable(c.nullable);
    if (String(c.typed) == "-") Props()->SetNullString("-");
    // A value no row expects, so that a commit which did nothing can't pass on what the previous
    // row left behind.
    edit->SetValue(99);
    Retype(L(c.typed));
    // Return alone must store the value. It is read before the focus moves, so a commit made on
    // leaving can't hide a missing one here.
    Key(VK_RETURN);
    Variant value = edit->GetEditValueProp();
    // FloatToStr writes the decimal separator of the current FormatSettings, hence the expected
    // number goes through L as well.
    EXPECT_EQ(VarIsNull(value) ? String("Null") : FloatToStr(value.AsDouble()), L(c.stored));
    LeaveEditor();
    String shown = String(c.typed) == "-" ? String("-") : L(c.shown);
    EXPECT_EQ(edit->GetText(), shown);
  }
}

TEST_P(CurrencyEdit, NeitherPasteNorAUserTextBringsInWhatIsNoNumber) {
  struct Case {
    const char* text;
    bool taken;
    double committed;
  };
  // A text from outside is taken whole or not at all: "12x" leaves nothing, while typing it would
  // leave "12". "$5" is refused even though the unfocused editor itself shows the sign, and "-2e3"
  // may bring an exponent.
  const Case kCases[] = {{"12x", false, 0}, {"$5", false, 0}, {"1,234.5", true, 1234.5}, {"-2e3", true, -2000}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    edit->SetValue(1);
    Retype("");
    SetClipboardText(L(c.text));
    edit->ClipboardPaste();
    EXPECT_EQ(edit->GetText(), c.taken ? L(c.text) : String());
    Retype("");
    edit->SetTextAsUser(L(c.text));
    EXPECT_EQ(edit->GetText(), c.taken ? L(c.text) : String());
    Key(VK_RETURN);
    Variant value = edit->GetEditValueProp();
    // After a refused text the editor is still empty, so Return stores Null rather than the 1 set
    // at the top of the loop.
    if (c.taken) EXPECT_DOUBLE_EQ(value.AsDouble(), c.committed);
    else EXPECT_TRUE(VarIsNull(value));
  }
}

TEST_P(CurrencyEdit, TheValueReadsTheTypedNumberAndANullAsZero) {
  Retype(L("7.25"));
  // Return has not been pressed yet, so this reads the number out of the text being edited, not
  // the stored value.
  EXPECT_DOUBLE_EQ(edit->GetValue(), 7.25);
  Key(VK_RETURN);
  LeaveEditor();
  edit->SetEditValue(Null());
  EXPECT_EQ(edit->GetValue(), 0);
  // A stored text that is no number reads 0, and shows as it stands.
  edit->SetEditValue(Variant("abc"));
  EXPECT_EQ(edit->GetValue(), 0);
  EXPECT_EQ(edit->GetText(), "abc");
  edit->SetEditValue(Variant(L("3.5")));
  EXPECT_DOUBLE_EQ(edit->GetValue(), 3.5);
  // A stored text is an amount: below the currency's four decimals it reads 0, while an amount
  // beyond the currency's range keeps its value.
  edit->SetEditValue(Variant(L("0.00004")));
  EXPECT_EQ(edit->GetValue(), 0);
  edit->SetEditValue(Variant(L("0.0001")));
  EXPECT_DOUBLE_EQ(edit->GetValue(), 0.0001);
  edit->SetEditValue(Variant("1e20"));
  EXPECT_DOUBLE_EQ(edit->GetValue(), 1e20);
}

TEST_P(CurrencyEdit, SettingsAndLocaleChangesRedrawTheUnfocusedTextUnlessIgnored) {
  edit->SetValue(5);
  EXPECT_EQ(edit->GetText(), L("$5.00"));
  Props()->SetDisplayFormat("0.000");
  EXPECT_EQ(edit->GetText(), L("5.000"));
  // While changes are ignored a new format is accepted but the shown text is not redrawn, so the
  // three decimals of the earlier format remain.
  Props()->SetChangesIgnored(true);
  Props()->SetDisplayFormat("0.0");
  EXPECT_EQ(edit->GetText(), L("5.000"));
  Props()->SetChangesIgnored(false);
  // Drops the DisplayFormat set above. While it is assigned it would win over the locale's
  // currency format, and the change below would not show.
  Props()->GetAssignedValues()->ClearAssigned();
  // The locale's currency format, as the format controller tells it.
  FormatSettings.CurrencyString = "EUR";
  // Format 3 puts the currency string behind the amount with a space between, giving "5.00 EUR".
  FormatSettings.CurrencyFormat = 3;
  TheFormatController()->Reload();
  // The order matters: the controller first takes up the new settings, then the properties are
  // told to redraw with them.
  Props()->FormatChanged();
  EXPECT_EQ(edit->GetText(), L("5.00 EUR"));
  // A cell paints the same texts without an editor.
  EXPECT_EQ(Props()->EditValueToDisplayText(Variant(1234.5), false), L("1,234.50 EUR"));
  Props()->SetNullString("-");
  EXPECT_EQ(Props()->EditValueToDisplayText(Null(), false), "-");
}

TEST_F(EditEventsTest, CurrencyValuesAreClampedToTheBoundsInForce) {
  auto* edit = new TkvCurrencyEdit(form);
  edit->SetParent(form);
  Pump();
  TkvCurrencyEditProperties* props = edit->GetCurrencyEditProperties();
  struct Case {
    double min, max;
    bool minSet, maxSet;
    double set, stored;
  };
  // A bound counts only when it was assigned, not by its number. In the row with -50 the minimum
  // reads 0 but was never set, so -50 is kept; in the row with 4 the unset maximum of 0 doesn't
  // pull the value down.
  const Case kCases[] = {
      {10, 20, true, true, 5, 10},
      {10, 20, true, true, 25, 20},
      {10, 20, true, true, 15, 15},
      {0, 3, false, true, 5, 3},    // only the maximum is in force
      {0, 3, false, true, -50, -50},
      {4, 0, true, false, 1, 4},
      {0, 0, false, false, -5, -5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.set);
    // Clears the bounds of the row before. Without this the minimum of 10 would still hold in the
    // rows that set only a maximum.
    props->GetAssignedValues()->ClearAssigned();
    if (c.minSet) props->SetMinValue(c.min);
    if (c.maxSet) props->SetMaxValue(c.max);
    edit->SetValue(c.set);
    EXPECT_DOUBLE_EQ(edit->GetEditValueProp().AsDouble(), c.stored);
  }
  // A bound that comes later pulls the value in.
  props->GetAssignedValues()->ClearAssigned();
  edit->SetValue(50);
  props->SetMaxValue(20);
  EXPECT_DOUBLE_EQ(edit->GetValue(), 20);
}

// A link whose data keeps to its own range: the editor leaves the value alone.
class TUnboundedBinding : public TkvEditDataBinding {
  TAVREN_CLASS(TUnboundedBinding, TkvEditDataBinding)
 public:
  using TkvEditDataBinding::TkvEditDataBinding;
  // This answer is what switches the clamping off; the test below repeats the 50 and the maximum
  // of 20 that gave 20 above, and expects 50 to stay.
  bool SupportsValueBounds() override { return false; }
};

class TUnboundedCurrencyEdit : public TkvCurrencyEdit {
  TAVREN_CLASS(TUnboundedCurrencyEdit, TkvCurrencyEdit)
 public:
  using TkvCurrencyEdit::TkvCurrencyEdit;
  // The editor asks this method which binding class to use, so overriding it is enough to swap the
  // link.
  TkvEditDataBindingClass GetDataBindingClass() override { return TUnboundedBinding::ClassInfo(); }
};

TAVREN_CLASS_IMPL(TUnboundedBinding)
TAVREN_CLASS_IMPL(TUnboundedCurrencyEdit)

TEST_F(EditEventsTest, ABoundComingLaterLeavesAValueItsLinkChecksItself) {
  auto* edit = static_cast<TUnboundedCurrencyEdit*>(TUnboundedCurrencyEdit::ClassInfo()->Create(form));
  edit->SetParent(form);
  Pump();
  edit->SetValue(50);
  edit->GetCurrencyEditProperties()->SetMaxValue(20);
  EXPECT_DOUBLE_EQ(edit->GetValue(), 50);
}

TEST_F(EditEventsTest, AReadOnlyCurrencyEditTakesNoPaste) {
  auto* edit = new TkvCurrencyEdit(form);
  edit->SetParent(form);
  edit->SetFocus();
  Pump();
  SetClipboardText("42");
  // The clipboard keeps "42" for both pastes, so the read-only flag is the only thing that differs
  // between them.
  edit->GetCurrencyEditProperties()->SetReadOnly(true);
  edit->ClipboardPaste();
  EXPECT_EQ(edit->GetText(), "");
  edit->GetCurrencyEditProperties()->SetReadOnly(false);
  edit->ClipboardPaste();
  EXPECT_EQ(edit->GetText(), "42");
}

TEST_F(EditEventsTest, AnInplaceCurrencyEditStartsFromATypedDigitAndRefusesALetter) {
  auto* edit = new TkvCurrencyEdit(form, true);
  edit->SetParent(form);
  edit->SetBounds(10, 40, 120, 21);
  Pump();
  struct Case {
    Char key;
    const char* shown;
  };
  // An accepted key replaces the whole value, so '7' gives "7" and not "3.57". A refused letter
  // leaves the value's text in place, and a minus is accepted as the start of a negative number.
  const Case kCases[] = {{'7', "7"}, {'x', "3.5"}, {'-', "-"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.key);
    edit->SetValue(3.5);
    // Handed to the editor, which may fill it in; whatever comes back is deleted by the test, and
    // deleting a null pointer does nothing.
    TkvCustomEditData* data = nullptr;
    edit->BeginInplaceEditWithKey(c.key, data);
    Pump();
    EXPECT_EQ(edit->GetText(), c.shown);
    delete data;
  }
}

TEST(CurrencyEditProperties, DecimalPlacesFollowTheLocaleUntilSetAndAssignCopiesTheFlag) {
  TFormatSettings saved = FormatSettings;
  FormatSettings.CurrencyDecimals = 3;
  TkvCurrencyEditProperties source(nullptr), target(nullptr);
  EXPECT_EQ(source.GetDecimalPlaces(), 3);
  EXPECT_TRUE(source.GetNullable());
  EXPECT_TRUE(source.GetValidateOnEnter());
  target.SetDecimalPlaces(1);
  // Assign copies whether the places were set, not just their number: the source never set them,
  // so the target loses its own 1 and follows the locale's 3 again.
  target.Assign(&source);
  EXPECT_FALSE(target.IsDecimalPlacesStored());
  EXPECT_EQ(target.GetDecimalPlaces(), 3);
  // Setting the very number the locale gives still counts as set, so it is stored from now on.
  source.SetDecimalPlaces(3);
  source.SetNullable(false);
  source.SetNullString("n/a");
  source.SetUseThousandSeparator(true);
  target.Assign(&source);
  EXPECT_TRUE(target.IsDecimalPlacesStored());
  EXPECT_FALSE(target.GetNullable());
  EXPECT_EQ(target.GetNullString(), "n/a");
  EXPECT_TRUE(target.GetUseThousandSeparator());
  target.GetAssignedValues()->ClearAssigned();
  EXPECT_FALSE(target.IsDecimalPlacesStored());
  // There is no fixture here to restore the global settings, so the test does it itself.
  FormatSettings = saved;
}

TEST(CurrencyEditForms, SetPropertiesStreamAndReadBack) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  auto* edit = new TkvCurrencyEdit(root);
  edit->SetName("Amount");
  edit->SetParent(root);
  // A property that was never set must not be written, or the form would freeze the locale's
  // places.
  EXPECT_EQ(WriteComponentToText(root).find("DecimalPlaces"), String::npos);
  TkvCurrencyEditProperties* props = edit->GetCurrencyEditProperties();
  props->SetDecimalPlaces(4);
  props->SetNullString("n/a");
  props->SetNullable(false);
  props->SetUseThousandSeparator(true);
  // Only the maximum is set, so reading back must yield a defined bound 1 and an undefined bound
  // 0.
  props->SetMaxValue(1000);
  props->SetDisplayFormat("0.0000");
  edit->SetValue(12.5);
  // An editor without a value has to come back as Null, not as 0.
  auto* empty = new TkvCurrencyEdit(root);
  empty->SetName("Nothing");
  empty->SetParent(root);
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  delete root;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TkvCurrencyEdit*>(copy->FindComponent("Amount"));
  ASSERT_NE(read, nullptr);
  TkvCurrencyEditProperties* back = read->GetCurrencyEditProperties();
  EXPECT_EQ(back->GetDecimalPlaces(), 4);
  EXPECT_EQ(back->GetNullString(), "n/a");
  EXPECT_FALSE(back->GetNullable());
  EXPECT_TRUE(back->GetUseThousandSeparator());
  EXPECT_TRUE(back->IsBoundDefined(1));
  EXPECT_FALSE(back->IsBoundDefined(0));
  EXPECT_EQ(back->GetMaxValue(), 1000);
  EXPECT_EQ(back->GetDisplayFormat(), "0.0000");
  EXPECT_EQ(read->GetValue(), 12.5);
  auto* readEmpty = dynamic_cast<TkvCurrencyEdit*>(copy->FindComponent("Nothing"));
  ASSERT_NE(readEmpty, nullptr);
  EXPECT_TRUE(VarIsNull(readEmpty->GetEditValueProp()));
  // Writing the copy again must give the same text, which also covers properties not compared one
  // by one above.
  EXPECT_EQ(WriteComponentToText(copy), text);
  delete copy;
}

TEST(CurrencyEditForms, DragAndDropEventsAreNotPublishedButDockingEventsAre) {
  for (const char* name : {"OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"}) {
    // The name is added to the failure message, since the line number alone would not tell which
    // turn of the loop failed.
    EXPECT_FALSE(IsPublishedProp(TkvCurrencyEdit::ClassInfo(), name)) << name;
  }
  for (const char* name : {"OnEndDock", "OnStartDock", "DragMode", "DragCursor", "DragKind"}) {
    EXPECT_TRUE(IsPublishedProp(TkvCurrencyEdit::ClassInfo(), name)) << name;
  }
}

TEST(CurrencyEditUnit, StartEndAndStartAgainRegisterOnce) {
  // End takes the registration down and Start puts it back, so the test leaves the unit started
  // for whatever runs after it.
  kvCurrencyEditEnd();
  EXPECT_EQ(GetClass("TkvCurrencyEdit"), nullptr);
  kvCurrencyEditStart();
  EXPECT_NE(GetClass("TkvCurrencyEdit"), nullptr);
  auto* helper = FilterEditHelperOf<TkvFilterCurrencyEditHelper>();
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvCurrencyEditProperties::ClassInfo()), helper);
  Integer index = EditPropertiesRegistry()->IndexOfClass(TkvCurrencyEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(EditPropertiesRegistry()->TextAt(index), "CurrencyEdit|Represents an editor enabling editing currency data");
  TkvFilterOperators plain = helper->FilterOperatorSet(nullptr, false);
  TkvFilterOperators extended = helper->FilterOperatorSet(nullptr, true);
  // The rightmost digit is bit 0. Both sets have bits 1 to 6, 9 and 10; the extended one adds bits
  // 11 to 14.
  EXPECT_EQ(plain, TkvFilterOperators("11001111110"));
  EXPECT_EQ(extended, TkvFilterOperators("111111001111110"));
  // A filter row edits any amount and shows an empty value empty.
  TkvCurrencyEditProperties source(nullptr), row(nullptr);
  source.SetMinValue(10);
  source.SetMaxValue(20);
  source.SetNullable(false);
  source.SetNullString("none");
  // The source carries bounds, a NullString and Nullable off, so each expectation below shows a
  // setting that the helper changed and did not copy.
  helper->InitFilterProperties(&row, &source, false);
  EXPECT_FALSE(row.IsRangeDefined());
  EXPECT_TRUE(row.GetNullable());
  EXPECT_EQ(row.GetNullString(), "");
}

TEST_F(EditEventsTest, CurrencyEditsArePictured) {
  auto place = [&](Integer Top, double Value) {
    auto* edit = new TkvCurrencyEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, Top, 200, 21);
    edit->SetValue(Value);
    return edit;
  };
  form->SetBounds(100, 100, 260, 190);
  place(20, 1234.5);
  place(50, -7);
  // Created with 0 like the others and then set to Null, so that the picture shows the NullString.
  TkvCurrencyEdit* empty = place(80, 0);
  empty->GetCurrencyEditProperties()->SetNullString("(none)");
  empty->SetEditValue(Null());
  TkvCurrencyEdit* focused = place(110, 19.99);
  focused->SetFocus();
  Pump();
  EXPECT_EQ(focused->GetText(), "19.99");
  // Forces the pending paint now; otherwise the picture could be saved before the last changes are
  // drawn.
  UpdateWindow(form->GetHandle());
  // The picture is written only when the variable names a folder. Without it the test still checks
  // the focused text.
  if (const char* output = std::getenv("TAVREN_TEST_OUTPUT"); output && *output) {
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), String(output) + "/editors-currency.png"));
  }
}

}  // namespace
