// The calculator: its layout and fitting, the engine's sequences (typed as a person types them),
// memory, errors, held keys, the mouse and the clipboard.

#include <cstdlib>

#include "EditorsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "rtl/FormatSettings.h"
#include "toolkit/editors/kvCalc.h"
#include "user/Clipboard.h"
#include "user/Rects.h"

namespace {

// A calculator whose display is a string, as a descendant must supply one.
class TDisplayCalculator : public TkvCustomCalculator {
 public:
  using TkvCustomCalculator::TkvCustomCalculator;
  // The tests read this string directly. Each text the calculator writes replaces it whole and is
  // what the next read hands back, so it goes on from exactly what is shown.
  String display = "0";
  String ReadDisplay() override { return display; }
  void WriteDisplay(const String& Text) override { display = Text; }
};

// Counts the calculator's OnResult events.
struct TResultCounter : TObject {
  // The tests set this back to 0 between sequences, so an expected count covers one sequence and
  // not those before it.
  int count = 0;
  void Result(TObject*) { ++count; }
};

// Puts a calculator with the focus on a shown form, so a test can begin by typing. The helpers
// pump messages after the input they send, which lets an expectation on the following line read
// the settled state.
class Calculator : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    // The settings are global, so they are kept here and put back in TearDown. Fixing both
    // separators makes texts such as "3.5" hold under any locale.
    saved = FormatSettings;
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ThousandSeparator = ',';
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    calc = new TDisplayCalculator(form);
    calc->SetParent(form);
    calc->SetLeft(10);
    calc->SetTop(10);
    Pump();
    calc->SetFocus();
    Pump();
  }
  void TearDown() override {
    FormatSettings = saved;
    EditorsTest::TearDown();
  }
  // Sends the text as keystrokes to whatever has the focus, so it relies on SetUp having focused
  // the calculator.
  void Type(const String& Keys) {
    ScriptTypeText(Keys);
    Pump();
  }
  // For keys named by virtual key, with modifiers such as kCtrl. Here 'R' is the R key and not a
  // typed letter.
  void Key(UINT VirtualKey, UINT Modifiers = 0) {
    ScriptKeyPress(VirtualKey, Modifiers);
    Pump();
  }
  // Button bounds are in the calculator's client coordinates while the scripted mouse wants screen
  // ones. Bounds of {41, 28, 69, 50} give the client point (55, 39), which is then converted. The
  // bounds are read at the call, so the point follows a resize made before it.
  TPoint Centre(TkvCalcButtonKind Kind) {
    const TRect r = calc->GetButton(Kind).Bounds;
    return calc->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  }

  TFormatSettings saved;
  TDisplayCalculator* calc = nullptr;
};

TEST_F(Calculator, ButtonsLieWhereTheirMetricsPutThem) {
  struct Case {
    TkvCalcButtonKind kind;
    TRect bounds;
  };
  // Compares exact rectangles and traces the button's caption, so a failure names the button that
  // moved.
  auto check = [](TkvCustomCalculator* Calc, std::initializer_list<Case> Cases) {
    for (const Case& c : Cases) {
      SCOPED_TRACE(Calc->GetButton(c.kind).Caption);
      EXPECT_EQ(Calc->GetButton(c.kind).Bounds, c.bounds);
    }
  };
  // A new calculator is 198 x 131 with its own metrics: 28 x 22 buttons, gaps of 3, wide buttons
  // of 47.
  TDisplayCalculator fresh(nullptr);
  EXPECT_EQ(fresh.GetWidth(), 198);
  EXPECT_EQ(fresh.GetHeight(), 131);
  // The top row runs 46 + 47 = 93, a gap of 3 to 96, then 96 + 47 = 143 and 146 + 47 = 193. Rows
  // start 22 + 3 = 25 apart, at 3, 28, 53, 78 and 103.
  check(&fresh, {{cbBack, {46, 3, 93, 25}},      {cbCancelEntry, {96, 3, 143, 25}}, {cbClear, {146, 3, 193, 25}},
                 {cbMemoryClear, {3, 28, 31, 50}}, {cbMemoryRecall, {3, 53, 31, 75}}, {cbMemoryAdd, {3, 103, 31, 125}},
                 {cbNum7, {41, 28, 69, 50}},      {cbSqrt, {165, 28, 193, 50}},      {cbEqual, {165, 103, 193, 125}}});
  EXPECT_EQ(fresh.GetButton(cbDecimal).Caption, ".");

  // The size asked for is too small for the buttons, so the calculator grows past it: five rows of
  // 22 and six gaps of 3 give the client height of 128.
  calc->SetBounds(10, 10, 100, 80);
  EXPECT_EQ(calc->GetButton(cbMemoryClear).Bounds.Height(), 22) << "never smaller than 22";
  EXPECT_EQ(calc->GetClientHeight(), 128);
  // Twice the size of a new calculator. The buttons must grow with it, and the height must still
  // be used up exactly by five rows and the six gaps above, between and below them.
  calc->SetBounds(10, 10, 396, 262);
  const Integer h = calc->GetButton(cbMemoryClear).Bounds.Height();
  EXPECT_GT(h, 40);
  EXPECT_EQ(calc->GetClientHeight(), 5 * h + 6 * (calc->GetButton(cbMemoryRecall).Bounds.Top -
                                                  calc->GetButton(cbMemoryClear).Bounds.Bottom));
}

TEST_F(Calculator, TypedSequencesGiveTheDeskCalculatorsResults) {
  struct Case {
    const char* keys;
    const char* display;
    TkvCalcEntryState state;
  };
  // "200+5%" takes 5% of 200 and gives 200 + 10 = 210, and a following "=" does not add again. A
  // second "=" does not repeat the addition either. In "2+*3=" the later operator replaces the
  // earlier one, giving 2 * 3. '@' is the square root, so "5-8=@" asks for the root of -3 and
  // fails.
  const Case cases[] = {
      {"1+2=", "3", csResultShown},        {"1+2==", "3", csResultShown},   {"50%", "50", csResultShown},
      {"200+5%", "210", csResultShown},    {"200+5%=", "210", csResultShown}, {"3*4-2=", "10", csResultShown},
      {"7/2=", "3.5", csResultShown},      {"2+*3=", "6", csResultShown},   {"1.5.2", "1.52", csOperandEntered},
      {"16@", "4", csResultShown},         {"2+16@=", "6", csResultShown},  {"9/0=", "Error", csError},
      {"5-8=@", "Error", csError},         {"12\b\b\b", "0", csOperandEntered}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Cleared first, since the display of an earlier sequence, above all an "Error", would
    // otherwise carry into this one.
    Key(VK_ESCAPE);
    Type(c.keys);
    EXPECT_EQ(calc->display, c.display);
    EXPECT_EQ(calc->GetEntryState(), c.state);
  }
  // The last sequence leaves 0 on the display, so this fails. Escape then clears the error, and
  // the second press has to fail again from the cleared 0.
  Key('R');  // 1/x of 0
  Key(VK_ESCAPE);
  Key('R');
  EXPECT_EQ(calc->display, "Error");
}

TEST_F(Calculator, AnErrorStaysUntilClearedAndBeepsAtEveryKey) {
  Type("9/0=");
  const int beeps = screen.Beeps();
  EXPECT_EQ(beeps, 1);
  Type("5+");
  EXPECT_EQ(calc->display, "Error");
  // "5" and "+" are both refused, with one beep apiece.
  EXPECT_EQ(screen.Beeps(), beeps + 2);
  Type("c");
  EXPECT_EQ(calc->display, "0");
  Type("4");
  EXPECT_EQ(calc->display, "4");
  // The new division by zero still fails but leaves the count where it was.
  calc->SetBeepOnError(false);
  Type("/0=");
  EXPECT_EQ(screen.Beeps(), beeps + 2);
}

TEST_F(Calculator, ResultsAreAnnouncedForEqualsAndPercentEvenWhenTheyFail) {
  TResultCounter results;
  calc->OnResult = MakeEvent<&TResultCounter::Result>(&results);
  struct Case {
    const char* keys;
    int results;
  };
  // In "200+5%=" the percent and the equals each announce, hence 2. A plain "1+2" has no result
  // yet and announces nothing.
  const Case kCases[] = {{"1+2", 0}, {"1+2=", 1}, {"50%", 1}, {"200+5%=", 2}, {"9/0=", 1}, {"9/0%", 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.keys);
    Key(VK_ESCAPE);
    results.count = 0;
    Type(c.keys);
    EXPECT_EQ(results.count, c.results);
  }
}

// The calculator works in 80 bits: a result beyond a double's range shows and goes on; only one
// beyond that range is an error.
TEST_F(Calculator, AResultBeyondADoubleShowsAndOnlyOneBeyondEightyBitsIsAnError) {
  calc->SetDisplayValue(1e200L);
  calc->PerformButton(cbMul);
  calc->SetDisplayValue(1e200L);
  // The memory is empty, so the recalled number is of no use in itself: the recall marks an
  // operand as entered, and the next line replaces its value. The product is then 1e200 * 1e200 =
  // 1e400, where a double ends near 1.8e308.
  calc->PerformButton(cbMemoryRecall);  // an operand to apply the pending product to
  calc->SetDisplayValue(1e200L);
  calc->PerformButton(cbEqual);
  EXPECT_EQ(calc->display, "1E400");
  calc->PerformButton(cbDiv);
  calc->SetDisplayValue(1e300L);
  calc->PerformButton(cbMemoryRecall);
  calc->SetDisplayValue(1e300L);
  calc->PerformButton(cbEqual);
  EXPECT_EQ(calc->display, "1E100");

  // The product would be 1e8000, while the 80-bit format ends near 1.2e4932.
  calc->SetDisplayValue(1e4000L);
  calc->PerformButton(cbMul);
  calc->SetDisplayValue(1e4000L);
  calc->PerformButton(cbMemoryRecall);
  calc->SetDisplayValue(1e4000L);
  calc->PerformButton(cbEqual);
  EXPECT_EQ(calc->display, "Error");
  EXPECT_EQ(calc->GetDisplayValue(), 0);
}

TEST_F(Calculator, TypedNumbersStopAtThePrecision) {
  Type("123456789012345");
  EXPECT_EQ(calc->display, "123456789012345");
  const int beeps = screen.Beeps();
  // The sixteenth digit is refused with a beep, and the fifteen already there stay.
  Type("6");
  EXPECT_EQ(calc->display, "123456789012345");
  EXPECT_EQ(screen.Beeps(), beeps + 1);
  Key(VK_ESCAPE);
  // One digit short of the limit, so that the sign goes in before the last digit that fits. The
  // text then has 16 characters but still 15 digits.
  Type("12345678901234");
  Key(VK_F9);  // +/-
  Type("5");
  EXPECT_EQ(calc->display, "-123456789012345") << "the sign does not count";
  Type("6");
  EXPECT_EQ(calc->display, "-123456789012345");
}

TEST_F(Calculator, MemoryButtonsAreGrayedWhileTheMemoryIsEmpty) {
  EXPECT_TRUE(calc->GetButton(cbMemoryClear).Grayed);
  EXPECT_TRUE(calc->GetButton(cbMemoryRecall).Grayed);
  Type("5");
  Key('P', kCtrl);  // M+
  EXPECT_EQ(calc->GetMemory(), 5);
  EXPECT_FALSE(calc->GetButton(cbMemoryRecall).Grayed);
  // Brings the display to 8, so the recall visibly replaces a shown result with the operand 5.
  Type("+3=");
  Key('R', kCtrl);  // MR
  EXPECT_EQ(calc->display, "5");
  EXPECT_EQ(calc->GetEntryState(), csOperandEntered);
  Type("c");
  EXPECT_EQ(calc->GetMemory(), 5) << "clearing keeps the memory";
  Key('L', kCtrl);  // MC
  EXPECT_EQ(calc->GetMemory(), 0);
  EXPECT_TRUE(calc->GetButton(cbMemoryClear).Grayed);
}

TEST_F(Calculator, AHeldBackspaceRepeatsAndAHeldDigitEntersOnce) {
  Type("98765");
  // Three presses without a release stand for the keyboard's repeat. Each removes a digit: 98765,
  // 9876, 987, 98.
  InputKey(VK_BACK, true, 8);
  InputKey(VK_BACK, true, 8);
  InputKey(VK_BACK, true, 8);
  InputKey(VK_BACK, false);
  Pump();
  EXPECT_EQ(calc->display, "98");
  // The second press comes before a release, so it counts as the same held key and enters nothing.
  InputKey('7', true, '7');
  InputKey('7', true, '7');
  InputKey('7', false);
  Pump();
  EXPECT_EQ(calc->display, "987");
  EXPECT_FALSE(calc->GetButton(cbNum7).Down);
}

TEST_F(Calculator, AClickActsWhenReleasedOverTheButtonPressed) {
  TResultCounter results;
  calc->OnResult = MakeEvent<&TResultCounter::Result>(&results);
  ScriptClick(Centre(cbNum4));
  ScriptClick(Centre(cbAdd));
  ScriptClick(Centre(cbNum2));
  // The press was on "=" and the release on "9", so neither the sum is worked out nor a 9 entered.
  // The pending 4 + 2 stays for the real click below.
  ScriptDrag(Centre(cbEqual), Centre(cbNum9));  // released elsewhere: nothing
  Pump();
  EXPECT_EQ(calc->display, "2");
  ScriptClick(Centre(cbEqual));
  Pump();
  EXPECT_EQ(calc->display, "6");
  EXPECT_EQ(results.count, 1);
  // Had the grayed button acted, the empty memory would have replaced the 6.
  ScriptClick(Centre(cbMemoryRecall));  // grayed
  Pump();
  EXPECT_EQ(calc->display, "6");
}

TEST_F(Calculator, CopyAndPasteGoThroughTheClipboard) {
  Type("42");
  Key('C', kCtrl);
  String text;
  ASSERT_TRUE(GetClipboardString(nullptr, text));
  EXPECT_EQ(text, "42");
  // The pasted text has blanks around it and the currency sign before the number, and both must be
  // dropped. TearDown restores this setting with the rest.
  FormatSettings.CurrencyString = "$";
  SetClipboardString(nullptr, " $12.5 ");
  Type("c");
  Key('V', kCtrl);
  EXPECT_EQ(calc->display, "12.5");
  EXPECT_EQ(calc->GetEntryState(), csOperandEntered);
  Type("*2=");
  EXPECT_EQ(calc->display, "25");
  // Text that is no number leaves 0 as a shown result, not as an entered operand.
  SetClipboardString(nullptr, "twelve");
  Key('V', kCtrl);
  EXPECT_EQ(calc->display, "0");
  EXPECT_EQ(calc->GetEntryState(), csResultShown);
  // A number pasted over an error is an operand to go on with.
  Type("9/0=");
  SetClipboardString(nullptr, "8");
  Key('V', kCtrl);
  EXPECT_EQ(calc->GetEntryState(), csOperandEntered);
  Type("+1=");
  EXPECT_EQ(calc->display, "9");
}

TEST_F(Calculator, CaptionsShowInTheirGroupsColoursAndTheFocusRingsEquals) {
  Pump();
  UpdateWindow(form->GetHandle());
  // Looks for one pixel of exactly this colour within the button. The added 10 is the calculator's
  // Left and Top on the form, since FormPixel is given form coordinates.
  auto holds = [this](TkvCalcButtonKind Kind, TColor Color) {
    const TRect r = calc->GetButton(Kind).Bounds;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x)
        if (FormPixel(10 + x, 10 + y) == Color) return true;
    return false;
  };
  struct Case {
    TkvCalcButtonKind kind;
    TColor color;
  };
  // Grayed while the memory is empty, "MR" shows no red; the others take their group's colour.
  const Case kCases[] = {{cbBack, TColor(0x000080)}, {cbNum5, TColor(0xFF0000)}, {cbAdd, TColor(0x0000FF)},
                         {cbSqrt, TColor(0x800000)}, {cbMemoryStore, TColor(0x0000FF)}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(calc->GetButton(c.kind).Caption);
    EXPECT_TRUE(holds(c.kind, c.color));
  }
  EXPECT_FALSE(holds(cbMemoryRecall, TColor(0x0000FF)));
  // The focus frame runs 3 pixels inside "=": its dots differ from the face beside them.
  const TRect equals = calc->GetButton(cbEqual).Bounds;
  // The same offset of 10 leads to the middle of the frame's upper edge.
  const Integer y = 10 + equals.Top + 3, x = 10 + (equals.Left + equals.Right) / 2;
  // A dotted line leaves gaps, so a single pixel might match the face by chance. Two neighbouring
  // columns are compared with the row below, and a difference in either is enough.
  auto frameShows = [&] { return FormPixel(x, y) != FormPixel(x, y + 1) || FormPixel(x + 1, y) != FormPixel(x + 1, y + 1); };
  EXPECT_TRUE(frameShows());
  calc->SetShowFocusRect(false);
  // The frame must be painted away before the same pixels are read again, hence the repaint and
  // the update that follow.
  calc->Invalidate();
  Pump();
  UpdateWindow(form->GetHandle());
  EXPECT_FALSE(frameShows());
}

TEST_F(Calculator, Screenshot) {
  const char* output = std::getenv("TAVREN_TEST_OUTPUT");
  if (!output) GTEST_SKIP() << "no folder for pictures";
  form->SetColor(clBtnFace);
  Type("1234.5");
  // Leaves the pointer resting on "8" while the picture is taken.
  ScriptMouseMove(Centre(cbNum8));
  Pump();
  EXPECT_TRUE(calc->Focused());
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), String(output) + "/editors-calculator.png"));
}

}  // namespace
