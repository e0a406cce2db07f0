/*
 * Exercises the standard controls on real forms: edits, memos, list and combo boxes, buttons,
 * images and scroll bars. Many tests set a property before the control has a window and read it
 * again after the form is shown, because a value is first kept by the control and later carried
 * into its window. Scripted keys are only queued; Settle delivers them, so it stands between input
 * and expectation, whereas a sent message acts at once. Handlers write what they receive into a
 * recorder that lives on the test's stack.
 */
#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "backend/ScriptedInput.h"
#include "controls/Button.h"
#include "controls/Edit.h"
#include "controls/ScrollBars.h"
#include "user/VirtualKeys.h"
#include "vcl/ExtCtrls.h"
#include "rtl/Writer.h"
#include "vcl/StdCtrls.h"

namespace {

class StdCtrlsTest : public VclTest {};

// Handlers the tests hang on controls.
struct Recorder : TObject {
  std::vector<String> changes;
  std::vector<Integer> drawn;
  std::vector<TRect> rects;
  Integer clicks = 0;
  // Must be set before EditChange can fire, which uses it without a null check.
  TCustomEdit* edit = nullptr;
  void EditChange(TObject*) { changes.push_back(edit->GetText()); }
  // Counts any event that passes just the sender, so tests also hang it on OnSelect and OnChange.
  void Click(TObject*) { ++clicks; }
  void DrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState) {
    drawn.push_back(Index);
    rects.push_back(Rect);
  }
  void MeasureItem(TWinControl*, Integer Index, Integer& Height) { Height = 10 + Index * 5; }
};

TEST_F(StdCtrlsTest, TypingIntoAnEditFiresOnChangeWithTheTextSoFar) {
  TForm* form = NewForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  Recorder recorder;
  recorder.edit = edit;
  edit->SetOnChange(MakeEvent<&Recorder::EditChange>(&recorder));
  form->Show();
  edit->SetFocus();
  ScriptTypeText("abc");
  Settle();
  EXPECT_EQ(edit->GetText(), "abc");
  // One event per typed character, each fired after the text has changed.
  EXPECT_EQ(recorder.changes, (std::vector<String>{"a", "ab", "abc"}));
  EXPECT_TRUE(edit->GetModified());

  // Code that sets the text is a change too, with or without a window; selection follows.
  edit->SetText("hello world");
  EXPECT_EQ(recorder.changes.back(), "hello world");
  // Offset 6 with length 5 covers "world" in "hello world"; setting SelText then replaces just
  // that part.
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  EXPECT_EQ(edit->GetSelText(), "world");
  edit->SetSelText("there");
  EXPECT_EQ(edit->GetText(), "hello there");
  // This edit has no parent and so no window, yet setting its text still fires the event.
  auto* loose = new TEdit(form);
  Recorder other;
  other.edit = loose;
  loose->SetOnChange(MakeEvent<&Recorder::EditChange>(&other));
  loose->SetText("x");
  EXPECT_EQ(other.changes, (std::vector<String>{"x"}));
}

TEST_F(StdCtrlsTest, EditLimitClipboardUndoAndReadOnlyReachTheWindow) {
  TForm* form = NewForm();
  auto* edit = new TEdit(form);
  // Set before the window exists, so the limit has to be carried into it: of the six letters
  // typed, three stay.
  edit->SetMaxLength(3);
  edit->SetParent(form);
  form->Show();
  edit->SetFocus();
  ScriptTypeText("abcdef");
  Settle();
  EXPECT_EQ(edit->GetText(), "abc");
  EXPECT_TRUE(edit->GetCanUndo());
  edit->Undo();
  EXPECT_EQ(edit->GetText(), "");
  // Zero lifts the limit, which the next text of seven characters needs.
  edit->SetMaxLength(0);
  edit->SetText("copy me");
  edit->SelectAll();
  edit->CopyToClipboard();
  // Moves the caret to the end and drops the selection; otherwise the paste would replace the text
  // instead of doubling it.
  edit->SetSelStart(static_cast<Integer>(edit->GetText().size()));
  edit->PasteFromClipboard();
  EXPECT_EQ(edit->GetText(), "copy mecopy me");
  // Read-only stops typing and pasting alike, so the text is the same afterwards.
  edit->SetReadOnly(true);
  ScriptTypeText("zz");
  edit->PasteFromClipboard();
  Settle();
  EXPECT_EQ(edit->GetText(), "copy mecopy me");
}

TEST_F(StdCtrlsTest, MemoLinesFollowTheTextBeforeAndAfterTheWindow) {
  TForm* form = NewForm();
  auto* memo = new TMemo(form);
  // The list can be used before the memo has a parent; lines added now must turn up in the window
  // later.
  TStrings* lines = memo->GetLines();
  lines->Add("first");
  lines->Add("second");
  lines->Insert(1, "middle");
  // Each line is written with its own line break, the last one too.
  EXPECT_EQ(memo->GetText(), "first\r\nmiddle\r\nsecond\r\n");
  memo->SetParent(form);
  form->Show();
  ASSERT_TRUE(memo->HandleAllocated());
  EXPECT_EQ(lines->GetCount(), 3);
  EXPECT_EQ(lines->GetStrings(1), "middle");
  lines->Delete(0);
  // After the deletion index 1 is "second", which becomes "last".
  lines->SetStrings(1, "last");
  EXPECT_EQ(lines->GetText(), "middle\r\nlast\r\n");

  // Every kind of line break splits; a break at the end opens no empty line.
  const struct {
    const char* text;
    std::vector<String> lines;
  } kCases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    memo->SetText(c.text);
    std::vector<String> got;
    // Lines are read one by one, so that an empty line in the middle shows up as an entry of its
    // own.
    for (Integer i = 0; i < lines->GetCount(); ++i) got.push_back(lines->GetStrings(i));
    EXPECT_EQ(got, c.lines);
  }
  EXPECT_THROW(lines->GetStrings(10), EListError);

  // Destroying and remaking the window keeps the text.
  lines->SetText("kept\r\n");
  // A scroll bar is part of the window's style, so this change remakes the window.
  memo->SetScrollBars(ssVertical);
  EXPECT_EQ(lines->GetStrings(0), "kept");
}

TEST_F(StdCtrlsTest, MemoCaretPositionIsLineAndOffsetAndOemConvertReachesTheStyle) {
  TForm* form = NewForm();
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  form->Show();
  memo->SetText("one\r\ntwo\r\nthree");
  const struct {
    TPoint set;
    Integer selStart;
  } kCases[] = {{{0, 0}, 0}, {{2, 1}, 7}, {{5, 2}, 15}, {{1, 2}, 11}};
  for (const auto& c : kCases) {
    memo->SetCaretPos(c.set);
    EXPECT_EQ(memo->GetSelStart(), c.selStart);
    TPoint got = memo->GetCaretPos();
    EXPECT_EQ(got.X, c.set.X);
    EXPECT_EQ(got.Y, c.set.Y);
  }
  EXPECT_FALSE(GetWindowLong(memo->GetHandle(), GWL_STYLE) & ES_OEMCONVERT);
  // The style bit must change on a memo that already has its window, and the text must survive
  // that.
  memo->SetOEMConvert(true);
  EXPECT_TRUE(GetWindowLong(memo->GetHandle(), GWL_STYLE) & ES_OEMCONVERT);
  EXPECT_EQ(memo->GetText(), "one\r\ntwo\r\nthree");
}

// An edit whose alignment lives in its creation parameters, as inner edits keep theirs.
class AlignedEdit : public TEdit {
 public:
  using TEdit::TEdit;
  using TEdit::RecreateWnd;
  // Read only while a window is being created, so a new value shows after RecreateWnd.
  DWORD align = ES_LEFT;

 protected:
  void CreateParams(TCreateParams& Params) override {
    TEdit::CreateParams(Params);
    // Added to what the base class has set up. ES_LEFT is zero and adds no bit.
    Params.Style |= align | ES_AUTOHSCROLL;
  }
};

TEST_F(StdCtrlsTest, EditAlignmentFollowsItsStyleAcrossRecreation) {
  TForm* form = NewForm();
  auto* edit = new AlignedEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 24);
  edit->SetText("abc");
  form->Show();
  // EM_POSFROMCHAR returns x in the low word. The cast to short keeps the sign, since a scrolled
  // character can lie left of the edge.
  auto firstX = [&] { return static_cast<short>(LOWORD(SendMessage(edit->GetHandle(), EM_POSFROMCHAR, 0, 0))); };
  Integer left = firstX();
  EXPECT_LT(left, 10);
  // Left comes last, to show that the text returns to exactly where it began.
  for (DWORD align : {DWORD(ES_RIGHT), DWORD(ES_CENTER), DWORD(ES_LEFT)}) {
    edit->align = align;
    edit->RecreateWnd();
    Settle();
    EXPECT_EQ(edit->GetText(), "abc");
    Integer x = firstX();
    if (align == ES_RIGHT) {
      // The edit is 200 wide: right-aligned, the short text starts in the last quarter; centred,
      // it starts between 50 and 150.
      EXPECT_GT(x, 150);
    } else if (align == ES_CENTER) {
      EXPECT_TRUE(x > 50 && x < 150) << x;
    } else {
      EXPECT_EQ(x, left);
    }
  }
}

TEST_F(StdCtrlsTest, InputMethodSettingsAreKeptAndItsCharactersTyped) {
  TForm* form = NewForm();
  form->SetName("Host");
  auto* edit = new TEdit(form);
  edit->SetName("Field");
  edit->SetParent(form);
  EXPECT_EQ(edit->GetImeMode(), imDontCare);
  edit->SetImeMode(imHira);
  edit->SetImeName("Kana input");
  String text = WriteComponentToText(form);
  EXPECT_NE(text.find("ImeMode = imHira"), String::npos) << text;
  EXPECT_NE(text.find("ImeName = 'Kana input'"), String::npos) << text;
  // Settings left at their defaults are not written at all.
  EXPECT_EQ(WriteComponentToText(new TEdit(form)).find("Ime"), String::npos);
  // Emptied so that the text read below holds nothing but the typed characters.
  edit->SetText("");
  form->Show();
  edit->SetFocus();
  // A one-byte character, then a two-byte one (lead byte high): one character each, typed as
  // their characters arrive through the queue.
  SendMessage(edit->GetHandle(), WM_IME_CHAR, 'a', 1);
  // C3 A9 is one character in UTF-8, packed into one message with its lead byte in the high half.
  SendMessage(edit->GetHandle(), WM_IME_CHAR, 0xC3A9, 1);
  // Nothing has arrived yet: the characters are still in the queue until Settle.
  EXPECT_EQ(edit->GetText(), "");
  Settle();
  // Compositions have no input method behind them: the text stays.
  SendMessage(edit->GetHandle(), WM_IME_COMPOSITION, 0, 0);
  EXPECT_EQ(edit->GetText(), "a\xC3\xA9");
  // Positions count bytes: one for the first character and two for the second.
  EXPECT_EQ(edit->GetSelStart(), 3);
}

TEST_F(StdCtrlsTest, OwnerDrawnListBoxAsksForEachItemWithItsRectangle) {
  TForm* form = NewForm();
  auto* list = new TListBox(form);
  Recorder recorder;
  list->SetStyle(lbOwnerDrawVariable);
  list->SetOnDrawItem(MakeEvent<&Recorder::DrawItem>(&recorder));
  list->SetOnMeasureItem(MakeEvent<&Recorder::MeasureItem>(&recorder));
  for (const char* s : {"zero", "one", "two"}) list->GetItems()->Add(s);
  list->SetBounds(10, 10, 120, 100);
  list->SetParent(form);
  form->Show();
  Settle();
  ASSERT_EQ(recorder.drawn, (std::vector<Integer>{0, 1, 2}));
  // Heights come from OnMeasureItem: 10, 15, 20.
  EXPECT_EQ(recorder.rects[0].Height(), 10);
  EXPECT_EQ(recorder.rects[1].Height(), 15);
  // The tops add up: the first two items take 10 + 15 = 25.
  EXPECT_EQ(recorder.rects[2].Top, 25);
  EXPECT_EQ(list->ItemRect(2), recorder.rects[2]);
  // Item 1 covers 10 up to 25, so y = 12 hits it.
  EXPECT_EQ(list->ItemAtPos({5, 12}, true), 1);
  // The items end at 10 + 15 + 20 = 45, so y = 90 is inside the box but below them. With true the
  // answer is -1, with false it is the number of items.
  EXPECT_EQ(list->ItemAtPos({5, 90}, true), -1);
  EXPECT_EQ(list->ItemAtPos({5, 90}, false), 3);

  // Fixed owner draw takes ItemHeight.
  recorder.rects.clear();
  // The measure handler is still attached, but in this style the height of 18 must win.
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(18);
  Settle();
  ASSERT_FALSE(recorder.rects.empty());
  EXPECT_EQ(recorder.rects.back().Height(), 18);
  EXPECT_EQ(list->GetItems()->GetStrings(2), "two");
}

TEST_F(StdCtrlsTest, ListBoxSelectionBeforeAndAfterTheWindow) {
  TForm* form = NewForm();
  auto* list = new TListBox(form);
  for (const char* s : {"a", "b", "c", "d"}) list->GetItems()->Add(s);
  // Chosen before there is a window; the index must hold once the form is shown.
  list->SetItemIndex(2);
  // Item data is kept before the window and carried into it.
  list->GetItems()->SetObjects(1, form);
  list->SetParent(form);
  form->Show();
  EXPECT_EQ(list->GetItems()->GetObjects(1), form);
  list->GetItems()->SetObjects(3, list);
  EXPECT_EQ(list->GetItems()->GetObjects(3), list);
  EXPECT_EQ(list->GetItemIndex(), 2);
  EXPECT_TRUE(list->GetSelected(2));
  // The earlier single choice, item 2, is not among the two selected items counted below.
  list->SetMultiSelect(true);
  list->SetSelected(0, true);
  list->SetSelected(3, true);
  EXPECT_EQ(list->GetSelCount(), 2);
  list->DeleteSelected();
  // Items 0 and 3 are gone; the ones between keep their order.
  EXPECT_EQ(list->GetItems()->GetCommaText(), "b,c");
  EXPECT_THROW(list->GetSelected(7), EListError);
}

TEST_F(StdCtrlsTest, ComboBoxReportsAChoiceAsSelect) {
  TForm* form = NewForm();
  auto* combo = new TComboBox(form);
  combo->SetStyle(csDropDownList);
  for (const char* s : {"red", "green", "blue"}) combo->GetItems()->Add(s);
  // Set before OnSelect is attached, so the one event counted below comes from the key.
  combo->SetItemIndex(1);
  EXPECT_EQ(combo->GetText(), "green");
  combo->SetParent(form);
  Recorder recorder;
  combo->SetOnSelect(MakeEvent<&Recorder::Click>(&recorder));
  form->Show();
  EXPECT_EQ(combo->GetItemIndex(), 1);
  combo->SetFocus();
  ScriptKeyPress(VK_DOWN);
  Settle();
  EXPECT_EQ(combo->GetItemIndex(), 2);
  EXPECT_EQ(combo->GetText(), "blue");
  EXPECT_EQ(recorder.clicks, 1);
}

TEST_F(StdCtrlsTest, DefaultAndCancelButtonsAnswerEnterAndEscape) {
  TForm* form = NewForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  auto* ok = new TButton(form);
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);
  ok->SetParent(form);
  auto* cancel = new TButton(form);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  cancel->SetParent(form);
  form->Show();
  edit->SetFocus();
  ScriptKeyPress(VK_RETURN);
  // The edit keeps the focus; Enter is passed on to the default button, whose result ends up on
  // the form.
  Settle();
  EXPECT_EQ(form->GetModalResult(), mrOk);
  ScriptKeyPress(VK_ESCAPE);
  Settle();
  EXPECT_EQ(form->GetModalResult(), mrCancel);
  // A focused button takes Enter from the default one.
  cancel->SetFocus();
  ScriptKeyPress(VK_RETURN);
  Settle();
  EXPECT_EQ(form->GetModalResult(), mrCancel);
}

// Alt with a button's accelerator letter presses it, also from an edit that takes typed letters;
// the letter alone types into the edit.
TEST_F(StdCtrlsTest, AltWithTheAcceleratorPressesTheButtonFromAnEdit) {
  TForm* form = NewForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  auto* reset = new TButton(form);
  reset->SetCaption("&Reset");
  reset->SetTop(40);
  reset->SetParent(form);
  Recorder recorder;
  reset->SetOnClick(MakeEvent<&Recorder::Click>(&recorder));
  form->Show();
  edit->SetFocus();
  ScriptKeyPress('R', kAlt);
  // The click is counted although the focus was in the edit, and the letter must not be typed
  // there.
  Settle();
  EXPECT_EQ(recorder.clicks, 1);
  ScriptKeyPress('R');
  Settle();
  EXPECT_EQ(recorder.clicks, 1);
  // One letter only: the Alt press left no text, and the key without Shift gives a small r.
  EXPECT_EQ(edit->GetText(), "r");
}

TEST(StdCtrlsAccel, OneTypedByteNamesOnlyAOneByteHotKey) {
  EXPECT_TRUE(IsAccel('r', "&Reset"));
  EXPECT_TRUE(IsAccel('R', "&reset"));
  EXPECT_FALSE(IsAccel('e', "&Reset"));
  // A doubled ampersand is literal text and marks no hot key.
  EXPECT_FALSE(IsAccel('&', "Fish && Chips"));
  // The lead byte of "\xC3\xBC" is also the lead byte of "\xC3\xA9": it names neither.
  EXPECT_FALSE(IsAccel(0xC3, "&\xC3\xBC" "ber"));
  // Zero must not match a caption that has no hot key.
  EXPECT_FALSE(IsAccel(0, "None"));
}

TEST_F(StdCtrlsTest, CheckBoxesCycleAndRadioButtonsExcludeEachOther) {
  TForm* form = NewForm();
  auto* check = new TCheckBox(form);
  // Brings in the third state, so a click goes from unchecked to grayed, then checked, then
  // unchecked.
  check->SetAllowGrayed(true);
  check->SetParent(form);
  auto* first = new TRadioButton(form);
  first->SetParent(form);
  auto* second = new TRadioButton(form);
  second->SetTop(30);
  second->SetParent(form);
  form->Show();
  std::vector<TCheckBoxState> states;
  for (int i = 0; i < 3; ++i) {
    SendMessage(check->GetHandle(), BM_CLICK, 0, 0);
    states.push_back(check->GetState());
  }
  EXPECT_EQ(states, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
  first->SetChecked(true);
  // Both radio buttons have the form as parent, so checking one unchecks the other.
  SendMessage(second->GetHandle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(second->GetChecked());
  EXPECT_FALSE(first->GetChecked());

  // Their accelerators reach them through the form: focused, the box toggles, the button is checked.
  check->SetCaption("&Keep");
  first->SetCaption("&First");
  // A result other than zero says that some control took the letter. The box was left unchecked by
  // its three clicks, so this toggle makes it grayed.
  EXPECT_NE(form->Perform(CM_DIALOGCHAR, 'k', 0), 0);
  EXPECT_EQ(check->GetState(), cbGrayed);
  EXPECT_NE(form->Perform(CM_DIALOGCHAR, 'f', 0), 0);
  EXPECT_TRUE(first->GetChecked());
  EXPECT_FALSE(second->GetChecked());
  EXPECT_TRUE(first->Focused());
}

TEST_F(StdCtrlsTest, ImagePlacesItsPictureAsItsSettingsSay) {
  TForm* form = NewForm();
  auto* image = new TImage(form);
  image->SetBounds(0, 0, 100, 100);
  image->SetParent(form);
  TBitmap bitmap;
  bitmap.SetSize(200, 100);
  // The picture is twice as wide as the image but equally high, so scaling and centring give
  // different rectangles.
  image->GetPicture()->SetGraphic(&bitmap);
  struct Case {
    const char* name;
    bool stretch, proportional, center;
    // Centred, the left edge is (100 - 200) / 2 = -50. Proportional halves 200 by 100 to 100 by
    // 50, and centring that leaves (100 - 50) / 2 = 25 above it.
    TRect dest;
  };
  const Case kCases[] = {
      {"as it is", false, false, false, Rect(0, 0, 200, 100)},
      {"centred", false, false, true, Rect(-50, 0, 150, 100)},
      {"stretched", true, false, false, Rect(0, 0, 100, 100)},
      {"proportional", false, true, false, Rect(0, 0, 100, 50)},
      {"proportional centred", true, true, true, Rect(0, 25, 100, 75)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    image->SetStretch(c.stretch);
    image->SetProportional(c.proportional);
    image->SetCenter(c.center);
    EXPECT_EQ(image->DestRect(), c.dest);
  }
  // The control itself now takes the picture's size, whatever the settings left by the last case.
  image->SetAutoSize(true);
  EXPECT_EQ(image->GetBoundsRect(), Rect(0, 0, 200, 100));
}

TEST_F(StdCtrlsTest, ScrollBarKeepsItsPositionInRangeAndFollowsItsWindow) {
  TForm* form = NewForm();
  auto* bar = new TScrollBar(form);
  bar->SetParent(form);
  Recorder recorder;
  bar->SetOnChange(MakeEvent<&Recorder::Click>(&recorder));
  form->Show();
  // A position of 150 is above the maximum and is cut to 100, which counts as the first change.
  bar->SetParams(150, 0, 100);
  EXPECT_EQ(bar->GetPosition(), 100);
  // A minimum above the maximum is refused with an exception, and the range stays as it was.
  EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
  bar->SetLargeChange(30);
  bar->SetPosition(50);
  // A scroll bar's window reports to its parent, so the message goes to the form with the bar's
  // handle, and the form passes it on. One page is 30: 50 becomes 80.
  SendMessage(form->GetHandle(), WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar->GetHandle()));
  EXPECT_EQ(bar->GetPosition(), 80);
  SendMessage(form->GetHandle(), WM_HSCROLL, SB_TOP, reinterpret_cast<LPARAM>(bar->GetHandle()));
  EXPECT_EQ(bar->GetPosition(), 0);
  EXPECT_EQ(GetScrollPos(bar->GetHandle(), SB_CTL), 0);
  // The four changes are to 100, 50, 80 and 0; the refused call and the new page size add none.
  EXPECT_EQ(recorder.clicks, 4);
}

TEST_F(StdCtrlsTest, AVirtualListBoxHoldsACountAndAsksForTextAndSearches) {
  TForm* form = NewForm();
  auto* list = new TListBox(form);
  struct Data : TObject {
    std::vector<Integer> asked;
    void Text(TWinControl*, Integer Index, String& Text) {
      // Notes which rows were requested, so that the test can tell whether the list asks for more
      // than it shows.
      asked.push_back(Index);
      Text = "Row " + std::to_string(Index);
    }
    Integer Find(TWinControl*, const String& Prefix) { return Prefix == "Row 7" ? 7 : -1; }
  } data;
  list->SetStyle(lbVirtual);
  list->SetOnData(MakeEvent<&Data::Text>(&data));
  list->SetOnDataFind(MakeEvent<&Data::Find>(&data));
  // A virtual list stores just the number of rows; their text comes from OnData when it is needed.
  list->SetCount(1000);
  EXPECT_TRUE(list->GetAutoComplete());
  list->SetBounds(10, 10, 120, 100);
  list->SetParent(form);
  form->Show();
  Settle();
  EXPECT_EQ(list->GetCount(), 1000);
  // Only the rows in view are asked for.
  ASSERT_FALSE(data.asked.empty());
  EXPECT_LT(data.asked.size(), 20u);
  // The search is left to the handler, and its -1 for no match is passed through.
  EXPECT_EQ(list->DoFindData("Row 7"), 7);
  EXPECT_EQ(list->DoFindData("Nothing"), -1);
  list->SetItemIndex(500);
  EXPECT_EQ(list->GetItemIndex(), 500);
  auto* plain = new TListBox(form);
  // A list in the normal style holds real items, so a bare count is refused.
  EXPECT_THROW(plain->SetCount(3), EListError);
}

}  // namespace
