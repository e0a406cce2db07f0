/*
 * Drives a mask editor on a live form with simulated keys, clipboard text and property changes,
 * then compares the text its inner edit shows, its value and its selection. The fixture puts two
 * mask editors on the form, so that focusing the second takes the focus from the first. The key
 * tests share one editor through a table, where each row starts from the state the row before it
 * left. Setup order matters: the kind comes before the mask, because going to the standard kind
 * clears a regular-expression mask. Two tests also pass the editor through form text.
 */
#include <functional>

#include "EditTestFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/FormatSettings.h"
#include "rtl/Reader.h"
#include "rtl/TypInfo.h"
#include "rtl/Writer.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "user/Clipboard.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"
#include "user/VirtualKeys.h"

namespace {

class MaskEdit : public EditEventsTest {
 public:
  // The form owns both editors, so no test deletes them. They do not overlap, and the pump lets
  // the new windows settle before a test sends keys.
  void SetUp() override {
    EditEventsTest::SetUp();
    edit = new TkvMaskEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 150, 21);
    other = new TkvMaskEdit(form);
    other->SetParent(form);
    other->SetBounds(10, 60, 150, 21);
    Pump();
  }
  TkvMaskEditProperties* Props() { return edit->GetMaskEditProperties(); }
  void Focus() {
    edit->SetFocus();
    Pump();
  }
  void Leave() {
    other->SetFocus();
    Pump();
  }
  // What the inner edit holds, which is not the value: an empty position shows as "_" here and
  // reads as a space from GetText.
  String Shown() { return edit->InnerText(); }
  TkvMaskEdit* edit = nullptr;
  TkvMaskEdit* other = nullptr;
};

// Keys on a focused editor: the text shown, the selection after them, the beeps they cost.
struct KeyRow {
  const char* name;
  // The parameter is the base fixture, since the derived one is not declared yet. The rows cast it
  // to MaskEditKeys to reach Key and Type, which that class makes public.
  std::function<void(MaskEdit&)> keys;
  const char* shown;
  Integer selStart, selLength, beeps;
};

class MaskEditKeys : public MaskEdit {
 public:
  // Beeps are counted as a difference from the start of the row, so a beep in an earlier row does
  // not count against this one. The row's name is in the trace of each failure.
  void Run(const KeyRow& Row) {
    SCOPED_TRACE(Row.name);
    const int beeps = screen.Beeps();
    Row.keys(*this);
    EXPECT_EQ(Shown(), Row.shown);
    EXPECT_EQ(edit->CharSelStart(), Row.selStart);
    EXPECT_EQ(edit->CharSelLength(), Row.selLength);
    EXPECT_EQ(screen.Beeps() - beeps, Row.beeps);
  }
  using MaskEdit::Key;
  using MaskEdit::Type;
};

TEST_F(MaskEditKeys, APhoneNumberTypesSkipsLiteralsDeletesAndPastes) {
  Props()->SetBeepOnError(true);
  Props()->SetEditMask("(999) 000-0000");
  Focus();
  EXPECT_EQ(Shown(), "(___) ___-____");
  // The rows form one session and cannot be reordered. In "(123) 45_-____" the literals stand at
  // 0, 4, 5 and 9: five digits fill 1, 2, 3, 6 and 7 and leave the selection on 8. A selection of
  // length 1 marks the position the next key overwrites; End has no such position and gives length
  // 0 at 14. The refused letter costs no beep although BeepOnError is on, unlike in the
  // regular-expression kind below.
  const KeyRow kRows[] = {
      {"Home stands on the first digit", [](MaskEdit& t) { static_cast<MaskEditKeys&>(t).Key(VK_HOME); },
       "(___) ___-____", 1, 1, 0},
      {"digits skip the literals", [](MaskEdit& t) { static_cast<MaskEditKeys&>(t).Type("12345"); },
       "(123) 45_-____", 8, 1, 0},
      {"a letter is refused silently", [](MaskEdit& t) { static_cast<MaskEditKeys&>(t).Type("x"); },
       "(123) 45_-____", 8, 1, 0},
      {"Left steps back", [](MaskEdit& t) { static_cast<MaskEditKeys&>(t).Key(VK_LEFT); }, "(123) 45_-____", 7, 1,
       0},
      {"Backspace blanks the digit before", [](MaskEdit& t) { static_cast<MaskEditKeys&>(t).Type("\b"); },
       "(123) _5_-____", 6, 1, 0},
      {"Right from 3 jumps over the literals",
       [](MaskEdit& t) {
         auto& k = static_cast<MaskEditKeys&>(t);
         // Position 3 holds the last digit in the brackets. The next two are ")" and a space, so
         // one Right ends on 6.
         k.edit->PlaceCaretAtChar(3);
         k.Key(VK_RIGHT);
       },
       "(123) _5_-____", 6, 1, 0},
      {"End goes after the text", [](MaskEdit& t) { static_cast<MaskEditKeys&>(t).Key(VK_END); }, "(123) _5_-____",
       14, 0, 0},
  };
  for (const KeyRow& row : kRows) Run(row);
  // The Text is the value: blanks become spaces, the literals stay.
  EXPECT_EQ(edit->GetText(), "(123)  5 -    ");
}

TEST_F(MaskEditKeys, ADeletionBlanksOnlyTheDigitsOfTheSelection) {
  Props()->SetEditMask("(999) 000-0000");
  edit->SetEditValue(Variant(String("(123) 456-7890")));
  Focus();
  // The second argument is the end, not the length: 2 to 7 covers positions 2 to 6. Of those, 4
  // and 5 are literals and stay, so 2, 3 and 6 are blanked and the 5 at position 7 is kept.
  edit->SelectItself(2, 7);
  Key(VK_DELETE);
  EXPECT_EQ(Shown(), "(1__) _56-7890");
}

TEST_F(MaskEditKeys, RegularExpressionsAndExtendedMasksOnTheEditor) {
  Props()->SetBeepOnError(true);
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d+");
  Focus();
  Type("12");
  // Taken after the accepted digits, so the difference below belongs to the refused "x" alone.
  const int beeps = screen.Beeps();
  Type("x");
  EXPECT_EQ(Shown(), "12");
  EXPECT_EQ(screen.Beeps() - beeps, 1);
  // A regular-expression mask has no fixed positions, so a key inserts: 5 typed between 1 and 2
  // gives "152" and overwrites nothing.
  edit->PlaceCaretAtChar(1);
  Type("5");
  EXPECT_EQ(Shown(), "152");
  EXPECT_EQ(edit->GetText(), "152");

  // Switching between the two regular-expression kinds keeps the mask.
  Props()->SetMaskKind(emkRegExprEx);
  EXPECT_EQ(Props()->GetEditMask(), "\\d+");
  Props()->SetEditMask("\\(\\d\\d\\d\\)-\\d\\d\\d");
  edit->SetEditValue(Variant(String()));
  Focus();
  Key(VK_END);
  // The extended kind adds characters the expression leaves no choice about: after the third digit
  // come ")" and "-" unasked. One Backspace takes them back together with the 3, which leaves
  // "(12".
  Type("123");
  EXPECT_EQ(Shown(), "(123)-");
  Type("\b");
  EXPECT_EQ(Shown(), "(12");
  // A standard kind clears a regular-expression mask.
  Props()->SetMaskKind(emkStandard);
  EXPECT_EQ(Props()->GetEditMask(), "");
  // Properties that bring a new kind and a new mask together keep the new mask.
  Props()->SetEditMask("999");
  TkvMaskEditProperties source(nullptr);
  source.SetMaskKind(emkRegExpr);
  source.SetEditMask("\\d+");
  // The editor holds the standard kind with "999" at this point, so both the kind and the mask
  // change in one assignment.
  edit->SetMaskEditProperties(&source);
  EXPECT_EQ(Props()->GetMaskKind(), emkRegExpr);
  EXPECT_EQ(Props()->GetEditMask(), "\\d+");
  edit->SetEditValue(Variant(String()));
  Focus();
  Type("1x2");
  EXPECT_EQ(Shown(), "12");
}

// A capital typed over a selection holds Shift down while the mode has the native edit delete the
// selection: that Delete removes it, it does not cut it to the clipboard (nor back into the mode).
TEST_F(MaskEditKeys, ACapitalTypedOverASelectionReplacesItAndLeavesTheClipboard) {
  struct Case {
    TkvEditMaskKind kind;
    const char* shown;  // the extended kind completes what the capital forces
  };
  for (const Case& c : {Case{emkRegExpr, "C"}, Case{emkRegExprEx, "CDE"}}) {
    SCOPED_TRACE(c.kind);
    const TkvEditMaskKind kind = c.kind;
    Props()->SetMaskKind(kind);
    // After C the expression allows only D and then E. The old tail "BE" cannot follow, so it goes
    // with the replaced text: the plain kind is left with "C", the extended one completes "CDE".
    Props()->SetEditMask("(AB|CD)E");
    edit->SetEditValue(Variant(String()));
    Focus();
    Key(VK_HOME);
    Type("ABE");
    // Put on the clipboard just before the selection is made, so a cut by the mode's Delete would
    // replace it and show up below.
    SetClipboardString(nullptr, "kept");
    Key(VK_HOME);
    Key(VK_RIGHT, kShift);
    Type("C");
    EXPECT_EQ(Shown(), c.shown);
    String clipboard;
    EXPECT_TRUE(GetClipboardString(nullptr, clipboard));
    EXPECT_EQ(clipboard, "kept");
  }
}

// Ctrl held with Delete in the extended kind: the mode deletes one unit, and the Delete it sends
// the native edit takes one character, not the word that Ctrl+Delete would.
TEST_F(MaskEditKeys, CtrlDeleteInTheExtendedKindTakesOneUnit) {
  Props()->SetMaskKind(emkRegExprEx);
  Props()->SetEditMask("\\d+");
  Focus();
  Type("1234");
  Key(VK_HOME);
  // The four digits are one word, so a word deletion would leave nothing. "234" shows that a
  // single character went.
  Key(VK_DELETE, kCtrl);
  EXPECT_EQ(Shown(), "234");
  EXPECT_EQ(edit->GetText(), "234");
}

// Keys a masked editor leaves to its host (a grid moving between cells): Left at the start, and
// Up and Down while no popup is open; Left elsewhere stays inside.
struct UnhandledKeys : TObject {
  std::vector<Word> keys;
  // Records the key and leaves the reference unchanged, so listening does not consume the key.
  void Heard(TObject*, Word& Key, TShiftState) { keys.push_back(Key); }
};

TEST_F(MaskEditKeys, KeysAtTheEdgeGoToTheHost) {
  UnhandledKeys host;
  edit->SetOnKeyDownUnhandled(MakeEvent<&UnhandledKeys::Heard>(&host));
  Props()->SetEditMask("999");
  Focus();
  Key(VK_HOME);
  struct Case {
    UINT key;
    std::vector<Word> heard;
    Integer selStart;
  };
  // The order carries the caret: it stays at 0 for the first three keys, Right takes it to 1, and
  // the last Left brings it back to 0 unheard because it had room to move.
  for (const Case& c : {Case{VK_LEFT, {VK_LEFT}, 0}, Case{VK_UP, {VK_UP}, 0}, Case{VK_DOWN, {VK_DOWN}, 0},
                        Case{VK_RIGHT, {}, 1}, Case{VK_LEFT, {}, 0}}) {
    // Also drops whatever the Home above may have reported, so each comparison is about one key.
    host.keys.clear();
    Key(c.key);
    EXPECT_EQ(host.keys, c.heard) << c.key;
    EXPECT_EQ(edit->CharSelStart(), c.selStart) << c.key;
  }
}

// An in-place activation by a key shows the mask with the key's character in place, and the
// inner edit draws again afterwards; without a mask the key is typed as in a text editor.
TEST_F(MaskEdit, AnActivationByAKeyTypesIntoTheMask) {
  struct Case {
    const char* mask;
    const char* shown;
    const char* text;
  };
  for (const Case& c : {Case{"999", "5__", "5  "}, Case{"", "5", "5"}}) {
    SCOPED_TRACE(c.mask);
    // The second argument makes it an in-place editor. Each case builds its own and deletes it, so
    // no mask or text carries over to the next.
    auto* inplace = new TkvMaskEdit(form, true);
    inplace->SetParent(form);
    inplace->SetBounds(10, 100, 150, 21);
    inplace->GetMaskEditProperties()->SetEditMask(c.mask);
    // Hidden before the activation, so the visibility check below shows that the activation itself
    // brought the inner window up.
    inplace->SetVisible(false);
    Pump();
    TkvCustomEditData* data = nullptr;
    inplace->BeginInplaceEditWithKey('5', data);
    Pump();
    EXPECT_EQ(inplace->InnerText(), c.shown);
    EXPECT_EQ(inplace->GetText(), c.text);
    // With "999" the empty value is three blanks, one for each position; with no mask it is the
    // empty string.
    EXPECT_EQ(inplace->EmptyValueText(), *c.mask ? "   " : "");
    EXPECT_TRUE(IsWindowVisible(inplace->GetInnerControl()->GetHandle()));
    delete inplace;
    Pump();
  }
}

// A new echo mode leaves the masked text, its value and the selection as they were.
TEST_F(MaskEdit, ChangingTheEchoModeKeepsTheSelection) {
  Props()->SetEditMask("(999) 000-0000");
  Focus();
  Key(VK_HOME);
  Type("123456");
  edit->SelectItself(2, 5);
  // Both directions are covered, to the password mode and back. The inner text is compared in
  // plain characters each time, so hiding them must not alter what the edit holds. The selection
  // from 2 to 5 has length 3.
  for (TkvEditEchoMode echo : {eemPassword, eemNormal}) {
    Props()->SetEchoMode(echo);
    Pump();
    EXPECT_EQ(Shown(), "(123) 456-____") << echo;
    EXPECT_EQ(edit->CharSelStart(), 2) << echo;
    EXPECT_EQ(edit->CharSelLength(), 3) << echo;
    EXPECT_EQ(edit->GetText(), "(123) 456-    ") << echo;
  }
}

TEST_F(MaskEditKeys, ACharacterOfTwoBytesFillsOnePosition) {
  Props()->SetEditMask("CC;0;_");
  Focus();
  Key(VK_HOME);
  // The text is three bytes but two characters. Counted in bytes, "é" alone would use up both
  // positions and leave no room for "x".
  Type("éx");
  EXPECT_EQ(Shown(), "éx");
  EXPECT_EQ(edit->GetText(), "éx");
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("..");
  edit->SetEditValue(Variant(String()));
  Focus();
  // The same for an expression of two dots: "ü" must match one dot, so that "a" still has the
  // second.
  Type("üa");
  EXPECT_EQ(Shown(), "üa");
}

TEST_F(MaskEdit, WithoutAMaskItIsTheTextEditor) {
  auto* text = new TkvTextEdit(form);
  text->SetParent(form);
  text->SetBounds(10, 100, 150, 21);
  // Both editors get the same limit, since the mask editor honours MaxLength as long as it has no
  // mask.
  for (TkvCustomTextEditProperties* properties :
       {static_cast<TkvCustomTextEditProperties*>(Props()), static_cast<TkvCustomTextEditProperties*>(text->GetTextEditProperties())})
    properties->SetMaxLength(4);
  // The steps name no editor: the keys go to whichever one has the focus, so the same list serves
  // both.
  const std::function<void()> kSteps[] = {
      [&] { Type("abcdef"); },
      [&] { Key(VK_LEFT); },
      [&] { Key(VK_BACK); },
      [&] { Type("é"); },
      [&] { Key(VK_DELETE); },
      [&] { Key(VK_HOME); },
      [&] { Type("\b"); },
  };
  std::vector<String> masked, plain;
  for (TkvCustomTextEdit* editor : {static_cast<TkvCustomTextEdit*>(edit), static_cast<TkvCustomTextEdit*>(text)}) {
    editor->SetFocus();
    Pump();
    std::vector<String>& log = editor == edit ? masked : plain;
    for (const auto& step : kSteps) {
      step();
      // Text, selection start and selection length are logged after each step, so a difference
      // shows at the step where it arises and not just in the final text. The two logs are
      // compared with each other, not with a fixed result.
      log.push_back(editor->GetText() + "|" + std::to_string(editor->CurrentSelStart()) + "," +
                    std::to_string(editor->CurrentSelLength()));
    }
  }
  EXPECT_EQ(masked, plain);
  EXPECT_EQ(edit->GetText(), text->GetText());
  // A mask takes MaxLength away.
  Props()->SetEditMask("999");
  EXPECT_EQ(Props()->GetMaxLength(), 0);
}

TEST_F(MaskEdit, ABadMaskIsRefusedAndTheOldOneStaysInUse) {
  Props()->SetMaskKind(emkRegExpr);
  Props()->SetEditMask("\\d");
  try {
    Props()->SetEditMask("(a");
    // Records a failure without throwing, so the catch does not see it and the checks after it
    // still run.
    ADD_FAILURE() << "no error";
  } catch (const EkvMaskEditError& e) {
    EXPECT_EQ(e.Message(), "Regular expression errors:\r\nMissing ')'");
  }
  EXPECT_EQ(Props()->GetEditMask(), "\\d");
  Focus();
  // The old mask "\\d" takes one digit, so "7" staying and "x" being refused shows that it still
  // works, beyond merely being reported.
  Type("7x");
  EXPECT_EQ(Shown(), "7");
}

TEST_F(MaskEdit, TextIsTheValueWithOrWithoutLiterals) {
  struct Case {
    const char* mask;
    const char* value;
  };
  // The ";0" field keeps the literals out of the value: the same four digits give "(12) 34"
  // without it and "1234" with it.
  for (const Case& c : {Case{"(99) 99", "(12) 34"}, Case{"(99) 99;0", "1234"}}) {
    SCOPED_TRACE(c.mask);
    Props()->SetEditMask(c.mask);
    edit->SetEditValue(Variant(String()));
    Focus();
    Key(VK_HOME);
    Type("1234");
    EXPECT_EQ(edit->GetText(), c.value);
    // Outside focus it shows the value.
    Leave();
    EXPECT_EQ(Shown(), c.value);
  }
}

// Needs no form or window, as it reads class information alone. A name that is not published gives
// a null property.
TEST(MaskEditPublished, TheEditorPublishesWhatAFormSets) {
  for (const char* name :
       {"Anchors", "AutoSize", "BeepOnEnter", "Constraints", "DragCursor", "DragKind", "DragMode", "Enabled",
        "ImeMode", "ImeName", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu", "Properties", "ShowHint",
        "Style", "StyleDisabled", "StyleFocused", "StyleHot", "TabOrder", "TabStop", "Text", "Visible", "OnClick",
        "OnContextPopup", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEditing", "OnEndDock", "OnEndDrag",
        "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseEnter", "OnMouseLeave",
        "OnMouseMove", "OnMouseUp", "OnStartDock", "OnStartDrag"})
    EXPECT_NE(GetPropInfo(TkvMaskEdit::ClassInfo(), name), nullptr) << name;
}

TEST_F(MaskEdit, AFormKeepsTheKindTheMaskAndTheValueText) {
  struct Case {
    TkvEditMaskKind kind;
    const char* mask;
    const char* text;
    const char* value;
  };
  const Case kCases[] = {
      {emkStandard, "(99) 99", "1234", "(12) 34"},
      {emkStandard, "(999) 000-0000;0", "5551234567", "5551234567"},
      {emkRegExpr, "\\d+", "12", "12"},
      {emkRegExprEx, "\\(\\d\\d\\d\\)", "(123)", "(123)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mask);
    auto* root = new TForm(nullptr, 0);
    auto* written = new TkvMaskEdit(root);
    written->SetName("Edit");
    written->SetParent(root);
    written->GetMaskEditProperties()->SetMaskKind(c.kind);
    written->GetMaskEditProperties()->SetEditMask(c.mask);
    // The text passes through the mask on its way to the value: "1234" under "(99) 99" is stored
    // as "(12) 34". The value read back must equal that, not the text given here.
    written->SetText(c.text);
    ASSERT_EQ(written->GetText(), c.value);
    const String text = WriteComponentToText(root);
    // Takes the owned editor along, so the copy is built from the form text alone.
    delete root;
    SCOPED_TRACE(text);
    auto* copy = new TForm(nullptr, 0);
    ReadComponentFromText(text, copy);
    // Looked up by the name given above, which the form text carries.
    auto* read = dynamic_cast<TkvMaskEdit*>(copy->FindComponent("Edit"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMaskEditProperties()->GetMaskKind(), c.kind);
    EXPECT_EQ(read->GetMaskEditProperties()->GetEditMask(), c.mask);
    EXPECT_EQ(read->GetText(), c.value);
    delete copy;
  }
}

TEST_F(MaskEdit, AFormWithAMaskItsKindRefusesIsNotRead) {
  // MaskKind stands before EditMask, so the mask is judged as a regular expression when it is
  // read.
  const String text =
      "object F: TForm\n"
      "  object Edit: TkvMaskEdit\n"
      "    Properties.MaskKind = emkRegExpr\n"
      "    Properties.EditMask = '(a'\n"
      "  end\n"
      "end\n";
  auto* copy = new TForm(nullptr, 0);
  try {
    ReadComponentFromText(text, copy);
    ADD_FAILURE() << "the form was read";
  } catch (const Exception& e) {
    // Searches for the mask error within the message, so words the reader puts around it do not
    // matter.
    EXPECT_NE(e.Message().find("Missing ')'"), String::npos) << e.Message();
  }
  delete copy;
}

TEST_F(MaskEdit, SettingTheTextSetsTheValueAndCuttingBlanksTheDigits) {
  Props()->SetEditMask("(99) 99");
  edit->SetText("1234");
  EXPECT_EQ(edit->GetText(), "(12) 34");
  Focus();
  EXPECT_EQ(Shown(), "(12) 34");
  edit->SelectItself(1, 3);
  edit->ClipboardCut();
  EXPECT_EQ(Shown(), "(__) 34");
  EXPECT_EQ(edit->GetText(), "(  ) 34");
  // A text set while edit-value changes wait (OnEditing running) is still taken as the value.
  edit->LockEditValueChanging(true);
  edit->SetText("5678");
  edit->LockEditValueChanging(false);
  EXPECT_EQ(edit->GetText(), "(56) 78");
}

TEST_F(MaskEdit, ADisplayTheMaskRefusesFailsValidation) {
  struct Case {
    const char* mask;
    bool valid;
  };
  // Both masks show "12_" for the same keys. A 9 may stay empty and a 0 may not, so only "000"
  // makes the validation throw.
  for (const Case& c : {Case{"999", true}, Case{"000", false}}) {
    SCOPED_TRACE(c.mask);
    Props()->SetEditMask(c.mask);
    edit->SetEditValue(Variant(String()));
    Focus();
    Key(VK_HOME);
    Type("12");
    EXPECT_EQ(Shown(), "12_");
    if (c.valid) {
      EXPECT_TRUE(edit->RunValidation(true));
    } else {
      try {
        edit->RunValidation(true);
        ADD_FAILURE() << "no error";
      } catch (const EkvEditError& e) {
        EXPECT_EQ(e.Message(), "The edit value is invalid");
      }
    }
    Leave();
  }
}

TEST_F(MaskEditKeys, APasteOverwritesAndCasesFollowTheMask) {
  Props()->SetEditMask("(999) 000-0000");
  Focus();
  Key(VK_HOME);
  // Three digits fill 1 to 3, and the selection then passes the literals at 4 and 5 to rest on 6.
  edit->SetDisplayTextAsUser("123");
  EXPECT_EQ(Shown(), "(123) ___-____");
  EXPECT_EQ(edit->CharSelStart(), 6);
  EXPECT_EQ(edit->CharSelLength(), 1);

  // The ">" takes no position: it turns the letters after it to capitals, in the shown text and in
  // the value.
  Props()->SetEditMask(">LL");
  edit->SetEditValue(Variant(String()));
  Focus();
  Key(VK_HOME);
  Type("ab");
  EXPECT_EQ(Shown(), "AB");
  EXPECT_EQ(edit->GetText(), "AB");
}

// A paste from the clipboard into the focused editor goes through the mask, as the user's text does.
TEST_F(MaskEditKeys, TheClipboardPastesThroughTheMask) {
  struct Case {
    TkvEditMaskKind kind;
    const char* mask;
    const char* clipboard;
    const char* shown;
  };
  const Case kCases[] = {
      {emkStandard, "(999) 000-0000", "123", "(123) ___-____"},
      {emkRegExpr, "\\d+", "1a2", "12"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mask);
    Props()->SetMaskKind(c.kind);
    Props()->SetEditMask(c.mask);
    edit->SetEditValue(Variant(String()));
    Focus();
    Key(VK_HOME);
    ASSERT_TRUE(SetClipboardString(nullptr, c.clipboard));
    // Sent straight to the inner window, as a native paste arrives. SendMessage returns after it
    // is handled, so no pump is needed. In "1a2" the refused letter is dropped and the digits
    // around it are kept.
    SendMessage(edit->GetInnerControl()->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(Shown(), c.shown);
  }
}

}  // namespace
