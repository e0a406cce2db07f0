// The masked edit: typing over entry places, deleting, abandoning and validating.

#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "backend/ScriptedInput.h"
#include "user/ImeComposition.h"
#include "user/VirtualKeys.h"
#include "vcl/Mask.h"
#include "vcl/StdCtrls.h"

using MaskTest = VclTest;

namespace {
// A time edit ("00:00:00.000") on a new form.
TMaskEdit* NewTimeEdit(TForm* Form) {
  auto* edit = new TMaskEdit(Form);
  edit->SetParent(Form);
  edit->SetBounds(10, 10, 120, 22);
  edit->SetEditMask("!00:00:00.000;1;_");
  return edit;
}
}  // namespace

TEST_F(MaskTest, TypingFillsEntryPlacesAndSkipsLiterals) {
  TForm* form = NewForm();
  TMaskEdit* edit = NewTimeEdit(form);
  form->Show();
  edit->SetFocus();
  Settle();
  EXPECT_EQ(edit->GetEditText(), "__:__:__.___");
  edit->SetSelStart(0);
  ScriptTypeText("12x345");  // x is refused with a beep
  Settle();
  EXPECT_EQ(edit->GetEditText(), "12:34:5_.___");
  EXPECT_EQ(edit->GetText(), "12:34:5 .   ");
  EXPECT_EQ(edit->GetSelStart(), 7);
  ScriptKeyPress(VK_BACK);
  ScriptKeyPress(VK_BACK);  // over the literal ':'
  Settle();
  EXPECT_EQ(edit->GetEditText(), "12:3_:__.___");
  EXPECT_THROW(edit->ValidateEdit(), EDBEditError);
  EXPECT_EQ(edit->GetSelStart(), 4);
  try {
    edit->ValidateEdit();
  } catch (const EDBEditError& e) {
    EXPECT_EQ(e.Message(), SMaskEditErr);
  }
  ScriptKeyPress(VK_ESCAPE);
  Settle();
  EXPECT_EQ(edit->GetEditText(), "__:__:__.___");
  edit->SetText("01:02:03.004");
  EXPECT_EQ(edit->GetEditText(), "01:02:03.004");
  EXPECT_NO_THROW(edit->ValidateEdit());
}

// WM_CHAR brings a character a byte at a time (its UTF-8): each is typed once whole. A full-width
// digit, which typing tools and input methods type beside CJK text, is the digit.
TEST_F(MaskTest, TypingTakesFullWidthDigitsAsDigits) {
  TForm* form = NewForm();
  TMaskEdit* edit = NewTimeEdit(form);
  form->Show();
  edit->SetFocus();
  Settle();
  const struct {
    const char* typed;
    const char* shown;
  } kCases[] = {{"１２３４", "12:34:__.___"},
                {"0３x４", "03:4_:__.___"},  // x is refused
                {"\U0001F4677", "7_:__:__.___"}};  // so is a girl (an emoji)
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typed);
    edit->SetText("");
    edit->SetSelStart(0);
    ScriptTypeText(c.typed);
    Settle();
    EXPECT_EQ(edit->GetEditText(), c.shown);
  }
}

// Select all and typing over it give the typed text, wherever the click put the caret.
TEST_F(MaskTest, SelectAllThenTypingReplacesTheWholeText) {
  TForm* form = NewForm();
  TMaskEdit* edit = NewTimeEdit(form);
  edit->SetText("00:00:12.345");
  form->Show();
  Settle();
  TPoint middle = edit->ClientToScreen({60, 11});
  ScriptClick({middle.X, middle.Y});
  ScriptKeyPress('A', kCtrl);
  Settle();
  EXPECT_EQ(edit->GetSelStart(), 0);
  EXPECT_EQ(edit->GetSelLength(), 12);
  ScriptTypeText("00:00:09.500");  // the separators fall on literals the caret skipped
  Settle();
  EXPECT_EQ(edit->GetEditText(), "00:00:09.500");
}

// Each change a key makes is one step back: the emptying after a typed time gives the typed time
// back, not the text the edit started with.
TEST_F(MaskTest, UndoTakesBackTheLastChangeOnly) {
  TForm* form = NewForm();
  TMaskEdit* edit = NewTimeEdit(form);
  edit->SetText("00:00:12.345");
  form->Show();
  edit->SetFocus();
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("000001500");
  Settle();
  EXPECT_EQ(edit->GetEditText(), "00:00:01.500");
  ScriptKeyPress('A', kCtrl);
  ScriptKeyPress(VK_BACK);
  Settle();
  EXPECT_EQ(edit->GetEditText(), "__:__:__.___");
  EXPECT_THROW(edit->ValidateEdit(), EDBEditError);
  edit->Undo();
  EXPECT_EQ(edit->GetEditText(), "00:00:01.500");
  EXPECT_NO_THROW(edit->ValidateEdit());
}

// Esc in a changed masked text gives the text back and goes no further; in an unchanged one it is
// the form's, as its Cancel button says.
TEST_F(MaskTest, EscapeAbandonsTheChangeBeforeTheFormsCancelButton) {
  TForm* form = NewForm();
  TMaskEdit* edit = NewTimeEdit(form);
  edit->SetText("00:00:02.000");
  auto* cancel = new TButton(form);
  cancel->SetParent(form);
  cancel->SetBounds(10, 40, 75, 25);
  cancel->SetCancel(true);
  struct CancelCount : TObject {
    int clicks = 0;
    void Click(TObject*) { ++clicks; }
  } cancelled;
  cancel->SetOnClick(MakeEvent<&CancelCount::Click>(&cancelled));
  form->Show();
  edit->SetFocus();
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("99");
  Settle();
  ASSERT_EQ(edit->GetEditText(), "99:__:__.___");
  ScriptKeyPress(VK_ESCAPE);
  Settle();
  EXPECT_EQ(edit->GetEditText(), "00:00:02.000");
  EXPECT_EQ(cancelled.clicks, 0);
  ScriptKeyPress(VK_ESCAPE);
  Settle();
  EXPECT_EQ(cancelled.clicks, 1);
}

// The desktop's input method is off (no input context) while a control that takes no typed text
// has the keys: ImeMode imDisable, a read-only edit, an edit whose mask takes no letter (a time);
// an edit that takes text, also one whose mask takes letters, keeps it. A change of the mode
// while the control has the keys applies at once.
TEST_F(MaskTest, ControlsThatTakeNoTextTakeNoComposition) {
  TForm* form = NewForm();
  auto* plain = new TEdit(form);
  plain->SetParent(form);
  auto* readOnly = new TEdit(form);
  readOnly->SetParent(form);
  readOnly->SetReadOnly(true);
  auto* disabled = new TEdit(form);
  disabled->SetParent(form);
  disabled->SetImeMode(imDisable);
  TMaskEdit* time = NewTimeEdit(form);
  auto* letters = new TMaskEdit(form);
  letters->SetParent(form);
  letters->SetEditMask(">LL-0000;1;_");
  form->Show();
  const struct {
    const char* name;
    TWinControl* control;
    bool context;
  } kCases[] = {{"an edit", plain, true},
                {"a read-only edit", readOnly, false},
                {"an edit with ImeMode imDisable", disabled, false},
                {"a time edit", time, false},
                {"a masked edit that takes letters", letters, true}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    c.control->SetFocus();
    Settle();
    EXPECT_EQ(ImmGetContext(c.control->GetHandle()) != nullptr, c.context);
  }
  plain->SetFocus();
  plain->SetImeMode(imDisable);
  EXPECT_EQ(ImmGetContext(plain->GetHandle()), nullptr);
  plain->SetImeMode(imDontCare);
  EXPECT_NE(ImmGetContext(plain->GetHandle()), nullptr);
}
