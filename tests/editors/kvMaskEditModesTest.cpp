/*
 * Checks the input modes of the masked editor without a real editor, then the mask properties
 * around them. TModeHost stands in for the editor and its native edit: it keeps characters, anchor
 * and caret, asks the mode about keys, and acts itself only when the answer is true. The mode
 * works back on the host through the host interface, so a test reads the result from the host's
 * text, caret, beeps and list of writes. Start puts a text in place before keys are sent. The
 * later tests use the properties alone: refused masks, display values, registration, published
 * names and streaming.
 */
#include <algorithm>
#include <memory>

#include "EditorsTestSupport.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/Reader.h"
#include "rtl/TypInfo.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "user/VirtualKeys.h"

namespace {

// A masked editor reduced to what a mode sees: a native edit (characters, anchor and caret) that
// handles the keys the mode lets through or sends, and the editor's key routing.
class TModeHost : public TObject, public IkvMaskEditModeHost {
 public:
  TModeHost(TkvEditMaskKind Kind, const String& Mask) : properties(nullptr) {
    properties.SetBeepOnError(true);
    // The kind goes first, because a mask is checked against the kind in force when it is set. The
    // mode is then made for that kind, with this host and these properties, and given the same
    // mask.
    properties.SetMaskKind(Kind);
    properties.SetEditMask(Mask);
    TkvMaskEditModeArgs args(this, &properties);
    mode.reset(properties.GetModeClass(Kind).Create(&args));
    mode->SetMask(Mask);
  }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  // No reference counting: the tests keep hosts on the stack, and releasing an interface must not
  // destroy one.
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

  TkvCustomMaskEditProperties* MaskProperties() override { return &properties; }
  TkvMaskEditCustomMode* MaskMode() override { return mode.get(); }
  bool InnerEditMissing() override { return false; }
  bool InnerWindowExists() override { return true; }
  bool MaskEditFocused() override { return true; }
  String InnerText() override { return Text(); }
  // The caret may stand left of the anchor: anchor 7 and caret 5 give start 5 and length 2.
  Integer CharSelStart() override { return std::min(anchor, caret); }
  Integer CharSelLength() override { return std::abs(caret - anchor); }
  Integer CharCaretIndex() override { return caret; }
  // This call and SetCharSelectionLength tell the mode that the selection has changed; the calls
  // named Itself change it silently, so a mode can adjust the selection without being called back.
  void PlaceCaretAtChar(Integer Position) override {
    anchor = caret = Clamp(Position);
    mode->SelectionChanged();
  }
  void SetCharSelectionLength(Integer Length) override {
    SetSelLengthItself(Length);
    mode->SelectionChanged();
  }
  void MoveCaretItself(Integer Position) override { anchor = caret = Clamp(Position); }
  void SetSelLengthItself(Integer Length) override {
    // The anchor goes to the left end first, so the caret ends on the right even if the selection
    // had been made leftwards.
    anchor = CharSelStart();
    caret = Clamp(anchor + Length);
  }
  void SelectItself(Integer Anchor, Integer Caret) override {
    anchor = Clamp(Anchor);
    caret = Clamp(Caret);
  }
  void SetInnerEditValue(const String& Text) override {
    writes.push_back(Text);
    // Split into characters, not bytes, so a two-byte one takes a single position. Anchor and
    // caret are then pulled back inside the new text, which may be shorter.
    chars = kvSplitChars(Text);
    anchor = Clamp(anchor);
    caret = Clamp(caret);
  }
  void WriteDisplayValue(const String& Text) override { SetInnerEditValue(Text); }
  void SendOwnKey(Word Key) override { NativeKey(Key); }
  void SendOwnChar(const String& Ch) override { NativeChar(Ch); }
  bool GetShiftHeld() override { return shift; }
  void SetShiftHeld(bool Value) override { shift = Value; }
  bool AcceptsCharAt(String&, Integer) override { return true; }
  Variant MaskEditValue() override { return value; }
  void SetMaskEditValueInternal(const Variant& Value) override { value = Value; }
  bool ModifiedAfterEnter() override { return false; }

  // The editor's routing of a key down and of a typed character.
  void Key(Word Key, bool Shift = false) {
    shift = Shift;
    // A mode answers true to leave the key to the native edit, and false when it has dealt with
    // the key or refused it. Keys without a branch go straight on.
    bool native = true;
    switch (Key) {
      case VK_LEFT: native = mode->LeftKey(); break;
      case VK_RIGHT: native = mode->RightKey(); break;
      case VK_HOME: native = mode->HomeKey(); break;
      case VK_END: native = mode->EndKey(); break;
      // Shift+Delete without a selection is asked as Backspace; with one it deletes natively
      // without asking the mode. Plain Delete asks DeleteChar.
      case VK_DELETE: native = Shift && CharSelLength() == 0 ? mode->Backspace() : Shift || mode->DeleteChar(); break;
      default: break;
    }
    if (native) NativeKey(Key);
  }
  void Type(const String& Text) {
    for (String ch : kvSplitChars(Text)) {
      const bool native = ch == "\b" ? mode->Backspace() : mode->TypeChar(ch);
      if (native) NativeChar(ch);
    }
  }
  // The editor's paste: the mode around the text set as the user's.
  void Paste(const String& Text) {
    mode->SetPasteLength(static_cast<Integer>(kvSplitChars(Text).size()));
    mode->BeforePaste();
    const Integer start = CharSelStart();
    // The pasted text goes in whole, with no question per character, and FormatText then fits the
    // result to the mask. Pasting "ab3" after "12" gives "12ab3" with the caret at 5; formatting
    // leaves "123", so the caret is held to 3.
    NativeChar(Text);
    const Integer end = caret;
    SetInnerEditValue(mode->FormatText(InnerText(), true));
    MoveCaretItself(std::min(end, static_cast<Integer>(chars.size())));
    anchor = caret;
    (void)start;
    mode->TakeText(InnerText());
    mode->AfterPaste();
  }
  void Start(const String& Text, Integer SelStart, Integer SelLength = 0) {
    // Filled in directly and not through SetInnerEditValue, so the starting text is not listed
    // among the writes. The mode is told last, when text and selection are both in place.
    chars = kvSplitChars(Text);
    anchor = SelStart;
    caret = SelStart + SelLength;
    mode->TakeText(Text);
    mode->SelectionChanged();
  }
  String Text() const {
    String text;
    for (const String& ch : chars) text += ch;
    return text;
  }

  TkvMaskEditProperties properties;
  // Declared after the properties, so it is destroyed before them; it was made with a pointer to
  // them.
  std::unique_ptr<TkvMaskEditCustomMode> mode;
  std::vector<String> chars;
  Integer anchor = 0, caret = 0;
  bool shift = false;
  Variant value;
  // The texts the mode wrote into the native edit, in order.
  std::vector<String> writes;

 private:
  Integer Clamp(Integer P) const { return std::clamp(P, 0, static_cast<Integer>(chars.size())); }
  // An empty selection removes nothing and leaves the caret where it is, so NativeChar can call
  // this without a test.
  void DeleteSelection() {
    const Integer s = CharSelStart(), l = CharSelLength();
    chars.erase(chars.begin() + s, chars.begin() + s + l);
    anchor = caret = s;
  }
  void NativeKey(Word Key) {
    const Integer s = CharSelStart(), e = s + CharSelLength();
    switch (Key) {
      case VK_LEFT:
        // With Shift the anchor stays and only the caret moves. Without it a selection from 2 to 5
        // collapses to 2 on Left and to 5 on Right, and a bare caret steps by one.
        if (shift) caret = Clamp(caret - 1);
        else anchor = caret = s < e ? s : Clamp(caret - 1);
        break;
      case VK_RIGHT:
        if (shift) caret = Clamp(caret + 1);
        else anchor = caret = s < e ? e : Clamp(caret + 1);
        break;
      case VK_HOME: caret = 0; if (!shift) anchor = 0; break;
      case VK_END: caret = static_cast<Integer>(chars.size()); if (!shift) anchor = caret; break;
      case VK_DELETE:
        if (s < e) DeleteSelection();
        else if (caret < static_cast<Integer>(chars.size())) chars.erase(chars.begin() + caret);
        break;
      default: break;
    }
  }
  void NativeChar(const String& Text) {
    if (Text == "\b") {
      if (CharSelLength() > 0) DeleteSelection();
      else if (caret > 0) chars.erase(chars.begin() + --caret), anchor = caret;
      return;
    }
    DeleteSelection();
    for (const String& ch : kvSplitChars(Text)) chars.insert(chars.begin() + caret++, ch);
    anchor = caret;
  }
};

class MaskModes : public EditorsTest {};

TEST_F(MaskModes, StandardModeOverwritesSkipsLiteralsAndWritesBlanks) {
  struct Case {
    const char* name;
    const char* text;
    Integer selStart, selLength;
    std::function<void(TModeHost&)> keys;
    const char* expected;
    Integer caret, selLength2, beeps;
  };
  // Literals stand at 0, 4, 5 and 9; the editable positions are 1 to 3, 6 to 8 and 10 to 13. The
  // mode shows the caret as a block of one selected character, so a caret on an editable position
  // is expected with length 1. After End it is at 14, past the text, and the length is 0.
  const char* kEmpty = "(___) ___-____";
  const Case kCases[] = {
      {"Home stands on the first editable position", kEmpty, 5, 0, [](TModeHost& h) { h.Key(VK_HOME); }, kEmpty, 1, 1, 0},
      {"a digit lands under the block", kEmpty, 1, 0, [](TModeHost& h) { h.Type("5"); }, "(5__) ___-____", 2, 1, 0},
      {"typing skips literals", kEmpty, 1, 0, [](TModeHost& h) { h.Type("12345"); }, "(123) 45_-____", 8, 1, 0},
      {"a refused character is silent", kEmpty, 2, 0, [](TModeHost& h) { h.Type("x"); }, kEmpty, 2, 1, 0},
      {"Left at the first position stays", kEmpty, 1, 0, [](TModeHost& h) { h.Key(VK_LEFT); }, kEmpty, 1, 1, 0},
      {"Right jumps over the literals", kEmpty, 3, 0, [](TModeHost& h) { h.Key(VK_RIGHT); }, kEmpty, 6, 1, 0},
      {"Delete blanks the digits of a selection", "(123) 456-7890", 2, 5,
       [](TModeHost& h) { h.Key(VK_DELETE); }, "(1__) _56-7890", 2, 1, 0},
      {"Backspace blanks the position before", "(123) 456-7890", 7, 0, [](TModeHost& h) { h.Type("\b"); },
       "(123) _56-7890", 6, 1, 0},
      {"a paste overwrites and moves past a literal", kEmpty, 1, 0, [](TModeHost& h) { h.Paste("123"); },
       "(123) ___-____", 6, 1, 0},
      {"Shift+Left grows leftwards from the block", "(123) 456-7890", 7, 0,
       [](TModeHost& h) { h.Key(VK_LEFT, true); }, "(123) 456-7890", 6, 2, 0},
      {"End goes after the text", kEmpty, 1, 0, [](TModeHost& h) { h.Key(VK_END); }, kEmpty, 14, 0, 0},
      {"a display shorter than the mask is edited within it", "(12", 2, 0,
       [](TModeHost& h) {
         // The 7 replaces the 2 at position 2 and the caret lands at 3, the end of this short
         // text. Right and Delete then find nothing to act on, though the mask itself goes on.
         h.Type("7");
         h.Key(VK_RIGHT);
         h.Key(VK_DELETE);
       },
       "(17", 3, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TModeHost host(emkStandard, "(999) 000-0000");
    host.Start(c.text, c.selStart, c.selLength);
    const int beeps = screen.Beeps();
    c.keys(host);
    EXPECT_EQ(host.Text(), c.expected);
    EXPECT_EQ(host.CharSelStart(), c.caret);
    EXPECT_EQ(host.CharSelLength(), c.selLength2);
    EXPECT_EQ(screen.Beeps() - beeps, c.beeps);
  }
}

TEST_F(MaskModes, StandardModeDeleteWritesEachBlankedPosition) {
  TModeHost host(emkStandard, "(999) 000-0000");
  host.Start("(123) 456-7890", 2, 5);
  host.Key(VK_DELETE);
  // The selection covers positions 2 to 6. The literals at 4 and 5 are passed over, and each of
  // the digits at 2, 3 and 6 is blanked by a write of the whole text.
  const std::vector<String> expected = {"(1_3) 456-7890", "(1__) 456-7890", "(1__) _56-7890"};
  EXPECT_EQ(host.writes, expected);
  // A selection of literals only writes nothing.
  host.writes.clear();
  host.Start("(123) 456-7890", 4, 2);
  host.Key(VK_DELETE);
  EXPECT_TRUE(host.writes.empty());
}

TEST_F(MaskModes, StandardModeCasesValuesAndValidity) {
  TModeHost upper(emkStandard, ">LL");
  upper.Start("__", 0);
  upper.Type("ab");
  EXPECT_EQ(upper.Text(), "AB");
  EXPECT_EQ(upper.mode->DisplayToValue("ab", true), "AB");
  upper.properties.SetCharCase(ecLowerCase);
  EXPECT_EQ(upper.mode->DisplayToValue("ab", true), "ab");

  TModeHost phone(emkStandard, "(999) 000-0000");
  phone.properties.SetIgnoreMaskBlank(true);
  EXPECT_TRUE(phone.mode->IsValidText("(___) ___-____"));
  EXPECT_FALSE(phone.mode->IsValidText("(12_) ___-____"));
  EXPECT_TRUE(phone.mode->IsValidText("(123) 456-7890"));
  // A character of two bytes fills one position.
  TModeHost any(emkStandard, "CC");
  any.Start("__", 0);
  any.Type("éx");
  EXPECT_EQ(any.Text(), "éx");
}

TEST_F(MaskModes, RegExprModeTestsTheCaretAndCutsWhatStopsFitting) {
  struct Case {
    const char* name;
    const char* mask;
    bool caseInsensitive;
    const char* text;
    Integer caret;
    std::function<void(TModeHost&)> keys;
    const char* expected;
    Integer expectedCaret, beeps;
  };
  // Removing the a from "abd" leaves "bd", and no match of (ab|c)d begins with b, so the rest is
  // cut and the text is empty. Delete at 1 takes the b instead: the prefix a stays, and the d
  // cannot follow it.
  const Case kCases[] = {
      {"a refused character beeps", "\\d+", true, "1234", 2, [](TModeHost& h) { h.Type("x"); }, "1234", 2, 1},
      {"an accepted one goes in", "\\d+", true, "1234", 2, [](TModeHost& h) { h.Type("5"); }, "12534", 3, 0},
      {"Backspace cuts off the rest that no longer fits", "(ab|c)d", true, "abd", 1,
       [](TModeHost& h) { h.Type("\b"); }, "", 0, 0},
      {"the other branch is typed after", "(ab|c)d", true, "abd", 1, [](TModeHost& h) { h.Type("\bcd"); }, "cd", 2, 0},
      {"Delete cuts off what no longer fits", "(ab|c)d", true, "abd", 1, [](TModeHost& h) { h.Key(VK_DELETE); }, "a",
       1, 0},
      {"Delete at the start leaves the prefix", "(ab|c)d", true, "bd", 0, [](TModeHost& h) { h.Key(VK_DELETE); }, "",
       0, 0},
      {"a literal takes the mask's case", "[AP]M", true, "", 0, [](TModeHost& h) { h.Type("pm"); }, "PM", 2, 0},
      {"ranges do not fold case", "[A-Z]", true, "", 0, [](TModeHost& h) { h.Type("a"); }, "", 0, 1},
      {"a paste takes no more than its text", "\\d*", true, "12", 2, [](TModeHost& h) { h.Paste("ab3"); }, "123", 3,
       0},
      {"Left then typing goes in before", "\\d+", true, "12", 2,
       [](TModeHost& h) {
         // Left moves the caret from 2 to 1, so the 9 is inserted between the digits and the caret
         // moves to 2; this mode inserts and does not overwrite.
         h.Key(VK_LEFT);
         h.Type("9");
       },
       "192", 2, 0},
      {"a two-byte character is one step", "..", true, "", 0, [](TModeHost& h) { h.Type("éé"); }, "éé", 2, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TModeHost host(emkRegExpr, c.mask);
    host.Start(c.text, c.caret);
    const int beeps = screen.Beeps();
    c.keys(host);
    EXPECT_EQ(host.Text(), c.expected);
    EXPECT_EQ(host.caret, c.expectedCaret);
    EXPECT_EQ(screen.Beeps() - beeps, c.beeps);
  }
}

TEST_F(MaskModes, RegExprModeValidityAndErrors) {
  TModeHost host(emkRegExpr, "\\d\\d");
  // An empty text passes even though the mask wants two digits, while a single digit is refused as
  // incomplete. With IgnoreMaskBlank the beginning of a match is enough, but x can begin none.
  EXPECT_TRUE(host.mode->IsValidText(""));
  EXPECT_FALSE(host.mode->IsValidText("1"));
  EXPECT_TRUE(host.mode->IsValidText("12"));
  host.properties.SetIgnoreMaskBlank(true);
  EXPECT_TRUE(host.mode->IsValidText("1"));
  EXPECT_FALSE(host.mode->IsValidText("x"));
  // A blank mask leaves the automaton in force, and validity follows that automaton.
  host.properties.SetIgnoreMaskBlank(false);
  host.mode->SetMask(" ");
  EXPECT_TRUE(host.mode->IsValidText("12"));
  EXPECT_FALSE(host.mode->IsValidText("1"));
  try {
    host.mode->SetMask("(a");
    ADD_FAILURE() << "no error";
  } catch (const EkvMaskEditError& e) {
    EXPECT_EQ(e.Message(), "Regular expression errors:\r\nMissing ')'");
  }
}

TEST_F(MaskModes, ExtendedModeCompletesForcedLiterals) {
  TModeHost host(emkRegExprEx, "\\(\\d\\d\\d\\)-\\d\\d\\d");
  // Each match begins with the bracket, so the bracket alone is what an empty value looks like,
  // and it passes as valid.
  EXPECT_EQ(host.mode->EmptyValueText(), "(");
  EXPECT_TRUE(host.mode->IsValidText("("));
  host.Start("(", 1);
  // The third digit leaves only one way on, so ")-" is added by the mode and the caret goes to 6.
  // Backspace then takes the digit and the added literals together.
  host.Type("123");
  EXPECT_EQ(host.Text(), "(123)-");
  EXPECT_EQ(host.caret, 6);
  host.Type("\b");
  EXPECT_EQ(host.Text(), "(12");
  host.Type("\b\b");
  EXPECT_EQ(host.Text(), "(");
  int beeps = screen.Beeps();
  host.Type("\b");
  EXPECT_EQ(host.Text(), "(");
  EXPECT_EQ(screen.Beeps() - beeps, 1);

  // Right steps over a typed character with the forced ones after it.
  host.Type("12345");
  EXPECT_EQ(host.Text(), "(123)-45");
  host.Key(VK_HOME);
  EXPECT_EQ(host.caret, 0);
  const Integer carets[] = {1, 2, 3, 6, 7};
  for (Integer expected : carets) {
    host.Key(VK_RIGHT);
    EXPECT_EQ(host.caret, expected);
  }
  // The forced prefix cannot be deleted, nor replaced with the rest of a selection.
  host.MoveCaretItself(0);
  host.mode->SelectionChanged();
  beeps = screen.Beeps();
  host.Key(VK_DELETE);
  EXPECT_EQ(host.Text(), "(123)-45");
  EXPECT_EQ(screen.Beeps() - beeps, 1);
  host.SelectItself(0, 8);
  host.mode->SelectionChanged();
  host.Type("9");
  EXPECT_EQ(host.Text(), "(9");
  EXPECT_EQ(host.caret, 2);
}

TEST_F(MaskModes, ExtendedModeTakesTheTimeSeparatorAndStepsOverUnits) {
  // FormatSettings is shared by the whole program, so it is put back at the end of the test.
  const TFormatSettings saved = FormatSettings;
  for (char separator : {':', '.'}) {
    SCOPED_TRACE(separator);
    // The colon in the mask stands for this separator: after "12" the mode adds a full stop when
    // that is set. Left then goes from 3 to 1, over the digit and its separator.
    FormatSettings.TimeSeparator = separator;
    TModeHost host(emkRegExprEx, "\\d\\d:\\d\\d");
    host.Start("", 0);
    host.Type("12");
    EXPECT_EQ(host.Text(), String("12") + separator);
    host.Key(VK_LEFT);
    EXPECT_EQ(host.caret, 1);
    // Typing inserts: the unit completes again and what follows no longer fits.
    host.Type("5");
    EXPECT_EQ(host.Text(), String("15") + separator);
    EXPECT_EQ(host.caret, 3);
  }
  FormatSettings = saved;
}

TEST_F(MaskModes, PropertiesKeepAGoodMaskAndFormatValues) {
  TkvMaskEditProperties properties(nullptr);
  properties.SetMaskKind(emkRegExpr);
  properties.SetEditMask("\\d+");
  EXPECT_THROW(properties.SetEditMask("(a"), EkvMaskEditError);
  EXPECT_EQ(properties.GetEditMask(), "\\d+");
  // A count beyond the 32-bit range passes the conversion error on, and is refused all the same.
  EXPECT_THROW(properties.SetEditMask("\\d{99999999999}"), EConvertError);
  EXPECT_EQ(properties.GetEditMask(), "\\d+");
  // A masked editor has no MaxLength and no lookup.
  properties.SetMaxLength(5);
  EXPECT_EQ(properties.GetMaxLength(), 0);
  EXPECT_FALSE(properties.HasLookup());
  // Its Properties make a masked editor, not a plain text editor.
  EXPECT_EQ(properties.GetEditorClass(), TkvMaskEdit::ClassInfo());
  // Upper or lower case forces case-insensitive masks.
  properties.SetCharCase(ecUpperCase);
  properties.SetCaseInsensitive(false);
  EXPECT_TRUE(properties.GetCaseInsensitive());

  TkvMaskEditProperties standard(nullptr);
  const TFormatSettings saved = FormatSettings;
  FormatSettings.DateSeparator = '/';
  standard.SetEditMask("!99/99/00;1;_");
  Variant display;
  // The third argument chooses how blanks look: the mask's underscore with true, spaces with
  // false. AlwaysShowBlanksAndLiterals gives underscores with false too.
  standard.MakeDisplayValue(Variant(String()), display, true);
  EXPECT_EQ(VarToStr(display), "__/__/__");
  standard.MakeDisplayValue(Variant(String()), display, false);
  EXPECT_EQ(VarToStr(display), "  /  /  ");
  standard.SetAlwaysShowBlanksAndLiterals(true);
  standard.MakeDisplayValue(Variant(String()), display, false);
  EXPECT_EQ(VarToStr(display), "__/__/__");
  FormatSettings = saved;
  // A standard mask that the regular expressions refuse, kept while the kind changes, shows values
  // as they are.
  for (const char* mask : {"99{9", "99{99999999999}"}) {
    SCOPED_TRACE(mask);
    TkvMaskEditProperties kept(nullptr);
    // Set while the standard kind is in force, where these texts pass; the change of kind must
    // then keep them without throwing.
    kept.SetEditMask(mask);
    kept.SetMaskKind(emkRegExpr);
    kept.MakeDisplayValue(Variant(String("12")), display, true);
    EXPECT_EQ(VarToStr(display), "12");
  }

}

TEST_F(MaskModes, UnitRegistersTheMaskEditorAndAFilterHelperThatExtendsRegularExpressions) {
  TkvRegisteredClasses* registry = EditPropertiesRegistry();
  const Integer index = registry->IndexOfClass(TkvMaskEditProperties::ClassInfo());
  ASSERT_NE(index, -1);
  EXPECT_EQ(registry->TextAt(index), "MaskEdit|Represents a generic masked edit control.");
  TkvFilterEditHelperClass helper = TheFilterEditsController()->FindHelper(TkvMaskEditProperties::ClassInfo());
  ASSERT_EQ(helper, FilterEditHelperOf<TkvFilterMaskEditHelper>());
  EXPECT_EQ(helper->FilterEditorClass(), TkvMaskEdit::ClassInfo());
  TkvMaskEditProperties source(nullptr), target(nullptr);
  source.SetMaskKind(emkRegExpr);
  source.SetEditMask("\\d+");
  // A plain regular expression kind becomes the extended one for the filter, with the same mask.
  // AutoSelect is off with a mask and on without one.
  helper->InitFilterProperties(&target, &source, false);
  EXPECT_EQ(target.GetMaskKind(), emkRegExprEx);
  EXPECT_EQ(target.GetEditMask(), "\\d+");
  EXPECT_FALSE(target.GetAutoSelect());
  source.SetEditMask("");
  helper->InitFilterProperties(&target, &source, false);
  EXPECT_TRUE(target.GetAutoSelect());
}

TEST_F(MaskModes, PropertiesPublishTheMaskSettingsAndTheTextEditorEvents) {
  struct Case {
    const char* name;
    bool published;
  };
  // GetPropInfo gives null for a name that is not published, which is what the last entry expects.
  const Case cases[] = {
      {"AlwaysShowBlanksAndLiterals", true}, {"CaseInsensitive", true}, {"IgnoreMaskBlank", true},
      {"MaskKind", true}, {"EditMask", true}, {"OnChange", true}, {"OnEditValueChanged", true},
      {"OnNewLookupDisplayText", true}, {"OnValidate", true}, {"ValidateOnEnter", true},
      {"EmptyMaskText", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPropInfo(TkvMaskEditProperties::ClassInfo(), c.name) != nullptr, c.published) << c.name;
}

// A small component that carries mask properties through a form's text. It hands their class to
// the base constructor, which is why GetMaskProperties can use a static_cast.
class MaskRepositoryItem : public TkvEditRepositoryItem {
  TAVREN_CLASS(MaskRepositoryItem, TkvEditRepositoryItem)
 public:
  explicit MaskRepositoryItem(TComponent* AOwner)
      : TkvEditRepositoryItem(AOwner, TkvMaskEditProperties::ClassInfo()) {}
  TkvMaskEditProperties* GetMaskProperties() const { return static_cast<TkvMaskEditProperties*>(GetProperties()); }
  void SetMaskProperties(TkvMaskEditProperties* Value) { SetProperties(Value); }
};
TAVREN_CLASS_IMPL_PUBLISHED(MaskRepositoryItem, PROPERTY_AS(Properties, GetMaskProperties, SetMaskProperties))

TEST_F(MaskModes, FormTextCarriesTheKindBeforeTheMask) {
  // The reader finds a component's class by its registered name, so this must come before
  // ReadComponentFromText; the last line takes the registration away again.
  RegisterClass(MaskRepositoryItem::ClassInfo());
  auto* root = new TForm(nullptr, 0);
  auto* item = new MaskRepositoryItem(root);
  item->SetName("Item");
  item->GetMaskProperties()->SetMaskKind(emkRegExprEx);
  item->GetMaskProperties()->SetEditMask("\\(\\d\\d\\d\\)");
  item->GetMaskProperties()->SetIgnoreMaskBlank(true);
  const String text = WriteComponentToText(root);
  SCOPED_TRACE(text);
  delete root;
  ASSERT_NE(text.find("MaskKind"), String::npos);
  // Properties are read in the order of the text. A mask read before its kind would be checked as
  // a standard one.
  EXPECT_LT(text.find("MaskKind"), text.find("EditMask"));
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<MaskRepositoryItem*>(copy->FindComponent("Item"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetMaskProperties()->GetMaskKind(), emkRegExprEx);
  EXPECT_EQ(read->GetMaskProperties()->GetEditMask(), "\\(\\d\\d\\d\\)");
  EXPECT_TRUE(read->GetMaskProperties()->GetIgnoreMaskBlank());
  EXPECT_TRUE(read->GetMaskProperties()->GetValidateOnEnter());
  delete copy;
  UnRegisterClass(MaskRepositoryItem::ClassInfo());
}

}  // namespace
