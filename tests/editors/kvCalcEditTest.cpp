// The calc edit: precision, typing under both decimal separators, the texts it shows, commits, the
// calculator in its drop-down (a fresh start at every opening, closing keys, the error text),
// streaming, the unit and a picture of the open drop-down.

#include <cstdlib>

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvEditFilterHelpers.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvFormats.h"
#include "user/VirtualKeys.h"

namespace {

using Locale = NumberLocale;

// Runs each test once per pair of separators. Expected texts are written with a decimal point and
// turned into the current locale through L.
class CalcEdit : public EditEventsTest, public ::testing::WithParamInterface<Locale> {
 protected:
  void SetUp() override {
    EditEventsTest::SetUp();
    // The format settings are global, so they are kept here and given back in TearDown; otherwise
    // the separators would leak into later tests.
    saved = FormatSettings;
    FormatSettings.DecimalSeparator = GetParam().decimal;
    FormatSettings.ThousandSeparator = GetParam().thousand;
    // The format controller has to take up the new separators before the editor is created.
    TheFormatController()->Reload();
    form->SetBounds(100, 100, 400, 300);
    edit = new TkvCalcEdit(form);
    edit->SetParent(form);
    edit->SetBounds(20, 30, 200, 21);
    // A second editor gives the focus somewhere to go, so that the calc edit can be left.
    other = new TkvTextEdit(form);
    other->SetParent(form);
    other->SetBounds(20, 250, 200, 21);
    Pump();
  }
  void TearDown() override {
    EditEventsTest::TearDown();
    FormatSettings = saved;
    TheFormatController()->Reload();
  }
  TkvCalcEditProperties* Props() { return edit->GetCalcEditProperties(); }
  TkvPopupCalculator* Calc() { return edit->GetCalculator(); }
  String L(const String& Text) { return InLocale(Text, GetParam()); }
  // Replaces the text through real keys, so each character passes the editor's filter as a user's
  // would. An empty argument just leaves the editor focused and empty.
  void Retype(const String& Text) {
    edit->SetFocus();
    Pump();
    edit->SelectRange(0, static_cast<Integer>(edit->GetText().size()));
    Key(VK_DELETE);
    Type(Text);
  }
  void Open() {
    edit->SetFocus();
    Pump();
    edit->SetDroppedDown(true);
    Pump();
  }
  // Clicks the middle of a calculator button with the mouse, which takes another path than typing
  // its key.
  void Click(TkvCalcButtonKind Kind) {
    const TRect r = Calc()->GetButton(Kind).Bounds;
    ScriptClick(Calc()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
    Pump();
  }

  TFormatSettings saved;
  TkvCalcEdit* edit = nullptr;
  TkvTextEdit* other = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Separators, CalcEdit, ::testing::Values(Locale{'.', ','}, Locale{',', '.'}),
                         [](const auto& Info) { return Info.param.decimal == '.' ? "Point" : "Comma"; });

// A larger precision is cut to 15 rather than refused. The calculator follows the editor's
// setting, and with 4 digits 2 / 3 shows as 0.6667.
TEST_P(CalcEdit, PrecisionIsAtMostFifteen) {
  EXPECT_EQ(Props()->GetPrecision(), 15);
  EXPECT_FALSE(Props()->IsPrecisionStored());
  Props()->SetPrecision(20);
  EXPECT_EQ(Props()->GetPrecision(), 15);
  Props()->SetPrecision(4);
  EXPECT_EQ(Props()->GetPrecision(), 4);
  EXPECT_EQ(Calc()->GetPrecision(), 4);
  edit->SetValue(2.0 / 3);
  EXPECT_EQ(edit->GetText(), L("0.6667"));
}

TEST_P(CalcEdit, TypingKeepsANumber) {
  struct Case {
    const char* typed;
    const char* shown;
    bool beeps;
  };
  // A refused character is dropped alone and what follows still goes in: "12a$3" leaves 123, and
  // the second separator of "1.5.2" is lost, which leaves 1.52.
  const Case kCases[] = {
      {"-", "-", false},       // a minus into the empty text
      {"+", "", true},         // a plus alone is no number
      {"15e", "15", true},     // "15e" is no number
      {"1,5", "1.5", false},   // either key types the decimal separator
      {"12a$3", "123", true},
      {"1.5.2", "1.52", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    Retype("");
    // Taken after the text is cleared, so that just the typing of this case counts.
    const int beeps = screen.Beeps();
    Type(L(c.typed));
    EXPECT_EQ(edit->GetText(), L(c.shown));
    EXPECT_EQ(screen.Beeps() > beeps, c.beeps);
  }
  // Between the 1 and the 5 the "e" makes a number.
  Retype("15");
  // An empty selection after the first character puts the caret between the two digits.
  edit->SelectRange(1, 0);
  Type("e");
  EXPECT_EQ(edit->GetText(), "1e5");
  // A number under the smallest double is refused, not taken as 0; a zero of any exponent passes.
  Retype("140");
  // Builds 1e-40 out of 140 in steps that are numbers each time: 140, 1e40, 1e-40.
  edit->SelectRange(1, 0);
  Type("e");
  edit->SelectRange(2, 0);
  Type("-");
  ASSERT_EQ(edit->GetText(), "1e-40");
  int before = screen.Beeps();
  // A further 0 at the end would make 1e-400, far below the smallest double of about 4.9e-324, so
  // it is refused.
  edit->SelectRange(5, 0);
  Type("0");
  EXPECT_EQ(edit->GetText(), "1e-40");
  EXPECT_GT(screen.Beeps(), before);
  // Replaces the leading 1 by 0; the same extra digit is then accepted, as 0e-400 is exactly zero.
  edit->SelectRange(0, 1);
  Type("0");
  edit->SelectRange(5, 0);
  Type("0");
  EXPECT_EQ(edit->GetText(), "0e-400");
  // Sets up 1e5 while beeping is still on; the silent checks below compare against it.
  Retype("15");
  edit->SelectRange(1, 0);
  Type("e");
  // Without BeepOnError a refused character is dropped silently.
  Props()->SetBeepOnError(false);
  const int beeps = screen.Beeps();
  Type("x");
  EXPECT_EQ(screen.Beeps(), beeps);
  // Nor does a character beyond ASCII.
  SendMessage(GetFocus(), WM_CHAR, 0xE9, 0);
  Pump();
  EXPECT_EQ(screen.Beeps(), beeps);
  // Neither the letter nor the character beyond ASCII got into the text.
  EXPECT_EQ(edit->GetText(), "1e5");
}

TEST_P(CalcEdit, TheTextShowsTheValueInTheChosenNotation) {
  struct Case {
    bool thousands;
    bool scientific;
    double value;
    const char* shown;
  };
  // 0.1 + 0.2 is slightly more than 0.3 as a double, and rounding to 15 digits hides that.
  const Case kCases[] = {
      {false, false, 1234567.5, "1234567.5"},
      {true, false, 1234567.5, "1,234,567.5"},
      {true, true, 1500, "1.5E+3"},
      {false, true, 1234567.5, "1.2345675E+6"},
      {false, false, 0.1 + 0.2, "0.3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    Props()->SetUseThousandSeparator(c.thousands);
    Props()->SetScientificFormat(c.scientific);
    edit->SetValue(c.value);
    EXPECT_EQ(edit->GetText(), L(c.shown));
    // What is shown commits back to the same number.
    Variant back;
    edit->ConvertDisplayToEditValue(Variant(edit->GetText()), back, true);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, which the 0.3 case needs because its
    // shown text is rounded.
    EXPECT_DOUBLE_EQ(back.AsDouble(), c.value);
  }
  // Switches the notation off before the display format is tried, so that the format alone shapes
  // the text.
  Props()->SetScientificFormat(false);
  Props()->SetDisplayFormat("0.00");
  edit->SetValue(2.5);
  EXPECT_EQ(edit->GetText(), L("2.50"));
  // Focused, the plain number is edited; leaving shows the format again.
  edit->SetFocus();
  Pump();
  EXPECT_EQ(edit->GetText(), L("2.5"));
  other->SetFocus();
  Pump();
  EXPECT_EQ(edit->GetText(), L("2.50"));
}

// OnEnter reads the text being edited, not the display format's; a number OnExit writes into the
// text is shown in the display format.
TEST_P(CalcEdit, FocusHandlersSeeTheEditingTextAndLeaveTheValueShown) {
  struct Handlers : TObject {
    TkvCalcEdit* edit = nullptr;
    String entered;
    void Enter(TObject*) { entered = edit->GetText(); }
    // Writes into the text as the focus leaves, so the editor has to commit and format a value
    // that changed in the middle of its exit.
    void Exit(TObject*) { edit->SetText("7"); }
  } handlers;
  handlers.edit = edit;
  edit->SetOnEnter(MakeEvent<&Handlers::Enter>(&handlers));
  edit->SetOnExit(MakeEvent<&Handlers::Exit>(&handlers));
  Props()->SetDisplayFormat("0.00");
  edit->SetValue(2.5);
  ASSERT_EQ(edit->GetText(), L("2.50"));
  edit->SetFocus();
  Pump();
  EXPECT_EQ(handlers.entered, L("2.5"));
  other->SetFocus();
  Pump();
  // The 7 written by the handler is both committed and formatted, not left as typed.
  EXPECT_EQ(edit->GetText(), L("7.00"));
  EXPECT_DOUBLE_EQ(edit->GetValue(), 7);
}

// An empty text is stored as Null, which the numeric reading turns into 0. A text that is no
// number can be stored but makes the numeric reading throw.
TEST_P(CalcEdit, AnEmptyTextCommitsAsNull) {
  edit->SetValue(5);
  Retype("");
  Key(VK_RETURN);
  EXPECT_TRUE(VarIsNull(edit->GetEditValueProp()));
  EXPECT_EQ(edit->GetValue(), 0);
  edit->SetEditValue(Variant(String("abc")));
  EXPECT_THROW(edit->GetValue(), EConvertError);
}

// The first session leaves a memory value behind, and the second opening must not see it.
TEST_P(CalcEdit, EveryOpeningStartsTheCalculatorAfresh) {
  edit->SetValue(12);
  Open();
  ASSERT_TRUE(edit->GetDroppedDown());
  EXPECT_TRUE(Calc()->Focused());
  // The first digit replaces the editor's text.
  Type("5+3=");
  EXPECT_EQ(edit->GetText(), "8");
  // After a result, a digit starts a new number. The 2 goes to the memory and 2+2 is left without
  // an equals sign, so Enter has to finish the sum itself before it accepts 4.
  Type("2");
  Calc()->PerformButton(cbMemoryStore);
  Type("+2");
  Key(VK_RETURN);
  EXPECT_FALSE(edit->GetDroppedDown());
  EXPECT_EQ(edit->GetCloseUpReason(), pcrAccept);
  EXPECT_EQ(edit->GetText(), "4");
  Open();
  // No pending operation, memory 0, and an operator takes the editor's number as its operand.
  EXPECT_EQ(Calc()->GetMemory(), 0);
  EXPECT_EQ(Calc()->GetEntryState(), csResultShown);
  // The operator takes the 4 left in the editor, and 4 * 2.5 = 10.
  Type(L("*2.5="));
  EXPECT_EQ(edit->GetText(), "10");
  Key(VK_ESCAPE);  // "C" writes 0, then the popup closes as cancelled
  EXPECT_FALSE(edit->GetDroppedDown());
  EXPECT_EQ(edit->GetCloseUpReason(), pcrCancel);
  EXPECT_EQ(edit->GetText(), "0");
}

TEST_P(CalcEdit, TheCalculatorComputesInTheEditorsText) {
  struct Case {
    const char* clip;  // pasted first (Ctrl+V), when given
    const char* keys;
    const char* shown;
    TkvCalcEntryState state;
  };
  // A second "=" does not repeat the operation, so 1+2== stays 3. The percent key works on the
  // first operand: 5% of 200 is 10, which gives 210.
  const Case kCases[] = {
      {nullptr, "1+2==", "3", csResultShown},
      {nullptr, "0.1+0.2=", "0.3", csResultShown},
      {nullptr, "200+5%", "210", csResultShown},
      {nullptr, "9/0=", "Error", csError},
      {nullptr, "-7", "7", csOperandEntered},  // "-" is the operator, not a sign
      {"1e300", "*", "1E300", csResultShown},
      {"1e308", "+", "1E308", csResultShown},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    // Each case starts from 0, since the calculator takes the editor's number as its first
    // operand.
    edit->SetValue(0);
    Open();
    ASSERT_TRUE(edit->GetDroppedDown());
    if (c.clip) {
      SetClipboardText(L(c.clip));
      Key('V', kCtrl);
    }
    Type(L(c.keys));
    EXPECT_EQ(edit->GetText(), L(c.shown));
    EXPECT_EQ(Calc()->GetEntryState(), c.state);
    Key(VK_ESCAPE);
  }
  // Through the memory beyond a double's range: the calculator works in 80 bits, shows the sum and
  // goes on from it; a result the editor's double cannot hold closes as the error does, as 0.
  Open();
  SetClipboardText("1e308");
  Key('V', kCtrl);
  Calc()->PerformButton(cbMemoryStore);
  Type("+");
  Calc()->PerformButton(cbMemoryRecall);
  Type("=");
  EXPECT_EQ(edit->GetText(), "2E308");
  // The shown 2E308 is above the largest double, about 1.8E308, so this division comes out as 2
  // just when the calculator goes on with its own wider value.
  Type("/");
  Calc()->PerformButton(cbMemoryRecall);
  Type("=");
  EXPECT_EQ(edit->GetText(), "2");
  // The result fits a double again, so Enter keeps it.
  Key(VK_RETURN);
  EXPECT_EQ(edit->GetValue(), 2);
  Open();
  SetClipboardText("1e308");
  Key('V', kCtrl);
  Calc()->PerformButton(cbMemoryStore);
  Type("*");
  Calc()->PerformButton(cbMemoryRecall);
  Type("=");
  EXPECT_EQ(edit->GetText(), "1E616");
  Key(VK_RETURN);
  EXPECT_EQ(edit->GetText(), "0");
}

// QuickClose is off at first, so a typed "=" just shows the result. Once it is on, the mouse click
// still leaves the window open and the key closes it.
TEST_P(CalcEdit, EqualsClosesOnlyWhenTypedWithQuickClose) {
  Open();
  Type("1+1=");
  EXPECT_TRUE(edit->GetDroppedDown());
  Props()->SetQuickClose(true);
  Click(cbEqual);
  EXPECT_TRUE(edit->GetDroppedDown());
  Type("=");
  EXPECT_FALSE(edit->GetDroppedDown());
  EXPECT_EQ(edit->GetCloseUpReason(), pcrAccept);
  EXPECT_EQ(edit->GetText(), "2");
  // F4 and Alt+Down close as the drop-down key.
  for (auto [key, modifiers] : {std::pair<UINT, UINT>{VK_F4, 0}, {VK_DOWN, kAlt}}) {
    Open();
    ASSERT_TRUE(edit->GetDroppedDown());
    Key(key, modifiers);
    EXPECT_FALSE(edit->GetDroppedDown());
    EXPECT_EQ(edit->GetCloseUpReason(), pcrToggle);
  }
}

TEST_P(CalcEdit, TheErrorTextClosesToZero) {
  Props()->SetAutoSelect(true);
  Open();
  Type("9/0=");
  EXPECT_EQ(edit->GetText(), "Error");
  // The close is posted, so it takes effect in the Pump that follows.
  edit->PostClosePopup(pcrAccept);
  Pump();
  EXPECT_FALSE(edit->GetDroppedDown());
  EXPECT_EQ(edit->GetText(), "0");
  EXPECT_EQ(edit->GetValue(), 0);
  // With AutoSelect on, the 0 that replaces the error text is selected, ready to be typed over.
  EXPECT_EQ(edit->SelectedText(), "0");
}

TEST_P(CalcEdit, AnInPlaceEditorDropsItsCalculatorDown) {
  // The second argument creates the editor for use in place, inside another control.
  auto* inplace = new TkvCalcEdit(form, true);
  inplace->SetParent(form);
  inplace->SetBounds(20, 100, 150, 21);
  // Starts as null because it is deleted at the end, whether or not the call has given it an
  // object.
  TkvCustomEditData* data = nullptr;
  inplace->BeginInplaceEdit(data);
  Pump();
  inplace->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(inplace->GetDroppedDown());
  Type(L("4*1.5"));
  // Enter completes 4 * 1.5 without an equals sign and accepts 6.
  Key(VK_RETURN);
  EXPECT_FALSE(inplace->GetDroppedDown());
  EXPECT_EQ(inplace->GetText(), "6");
  delete data;
  delete inplace;
}

// Opening is refused while the editor is read-only, and works again as soon as that is lifted.
TEST_P(CalcEdit, ReadOnlyNeverShowsTheCalculator) {
  Props()->SetReadOnly(true);
  Open();
  EXPECT_FALSE(edit->GetDroppedDown());
  Props()->SetReadOnly(false);
  Open();
  EXPECT_TRUE(edit->GetDroppedDown());
}

TEST_P(CalcEdit, PasteGoesThroughTheCalculator) {
  struct Case {
    const char* clip;
    const char* shown;
  };
  // A global setting as well; TearDown puts the saved settings back.
  FormatSettings.CurrencyString = "$";
  // A currency sign is stripped, and a text that is no number gives 0.
  const Case kCases[] = {{"12.5", "12.5"}, {"$7", "7"}, {"abc", "0"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.clip);
    // Starts from 3, so a paste that did nothing would show up in the "abc" case too.
    Retype("3");
    SetClipboardText(L(c.clip));
    edit->ClipboardPaste();
    EXPECT_EQ(edit->GetText(), L(c.shown));
  }
  // Read-only: nothing changes.
  Props()->SetReadOnly(true);
  SetClipboardText("99");
  edit->ClipboardPaste();
  // This 0 is left from the last case above.
  EXPECT_EQ(edit->GetText(), "0");
}

// Precision is missing from the text at its default, and is written once it differs.
TEST(CalcEditForms, SetPropertiesStreamAndReadBack) {
  auto* root = new TForm(nullptr, 0);
  root->SetName("Window");
  auto* edit = new TkvCalcEdit(root);
  edit->SetName("Sum");
  edit->SetParent(root);
  EXPECT_EQ(WriteComponentToText(root).find("Precision"), String::npos);
  TkvCalcEditProperties* props = edit->GetCalcEditProperties();
  props->SetPrecision(6);
  props->SetQuickClose(true);
  props->SetScientificFormat(true);
  props->SetUseThousandSeparator(true);
  props->SetBeepOnError(false);
  edit->SetValue(12.5);
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  delete root;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TkvCalcEdit*>(copy->FindComponent("Sum"));
  ASSERT_NE(read, nullptr);
  TkvCalcEditProperties* back = read->GetCalcEditProperties();
  EXPECT_EQ(back->GetPrecision(), 6);
  EXPECT_TRUE(back->IsPrecisionStored());
  EXPECT_TRUE(back->GetQuickClose());
  EXPECT_TRUE(back->GetScientificFormat());
  EXPECT_TRUE(back->GetUseThousandSeparator());
  EXPECT_FALSE(back->GetBeepOnError());
  EXPECT_EQ(read->GetValue(), 12.5);
  EXPECT_EQ(WriteComponentToText(copy), text);
  delete copy;
}

// Starts are counted against ends: after the first end empties the registration, two starts and
// one end leave it in place for later tests.
TEST(CalcEditUnit, StartEndAndStartAgainRegisterOnce) {
  kvCalcEnd();
  EXPECT_EQ(GetClass("TkvCalcEdit"), nullptr);
  // With the unit ended, the lookup must no longer give the calc edit's own helper.
  EXPECT_NE(TheFilterEditsController()->FindHelper(TkvCalcEditProperties::ClassInfo()),
            FilterEditHelperOf<TkvFilterCalcEditHelper>());
  kvCalcStart();
  kvCalcStart();
  kvCalcEnd();
  EXPECT_NE(GetClass("TkvCalcEdit"), nullptr);
  auto* helper = FilterEditHelperOf<TkvFilterCalcEditHelper>();
  EXPECT_EQ(TheFilterEditsController()->FindHelper(TkvCalcEditProperties::ClassInfo()), helper);
  Integer index = EditPropertiesRegistry()->IndexOfClass(TkvCalcEditProperties::ClassInfo());
  ASSERT_GE(index, 0);
  EXPECT_EQ(EditPropertiesRegistry()->TextAt(index),
            "CalcEdit|Represents an edit control with a dropdown calculator window");
  EXPECT_EQ(helper->FilterEditorClass(), TkvCalcEdit::ClassInfo());
  EXPECT_EQ(helper->FilterOperatorSet(nullptr, false), TkvFilterOperators("11001111110"));
  EXPECT_EQ(helper->FilterOperatorSet(nullptr, true), TkvFilterOperators("111111001111110"));
  TkvCalcEditProperties source(nullptr), row(nullptr);
  source.SetPrecision(3);
  // Copies the precision from the source, but switches QuickClose on for the filter row although
  // the source leaves it off.
  helper->InitFilterProperties(&row, &source, true);
  EXPECT_TRUE(row.GetQuickClose());
  EXPECT_EQ(row.GetPrecision(), 3);
}

TEST_F(EditEventsTest, TheOpenCalculatorIsPictured) {
  form->SetBounds(100, 100, 300, 240);
  form->SetColor(clBtnFace);
  auto* edit = new TkvCalcEdit(form);
  edit->SetParent(form);
  edit->SetBounds(20, 20, 200, 21);
  edit->SetValue(1234.5);
  edit->SetFocus();
  Pump();
  edit->SetDroppedDown(true);
  Pump();
  ASSERT_TRUE(edit->GetDroppedDown());
  // The operator takes 1234.5 as its operand and the 2 starts a new number, so the editor shows 2.
  Type("*2");
  EXPECT_EQ(edit->GetText(), "2");
  // Paints the form and the popup window at once, so that neither is missing from the picture.
  UpdateWindow(form->GetHandle());
  UpdateWindow(edit->GetPopupWindow()->GetHandle());
  // The picture is written just when an output folder is named; without one the test still checks
  // the opening and the typing.
  if (const char* output = std::getenv("TAVREN_TEST_OUTPUT"); output && *output) {
    EXPECT_TRUE(screen.SaveScreenPng(String(output) + "/editors-calc-edit.png"));
  }
}

}  // namespace
