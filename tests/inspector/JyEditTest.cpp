// The edit family and the popup list they drop down.

#include <gtest/gtest.h>

#include <functional>

#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "InspectorTestSupport.h"
#include "controls/Edit.h"
#include "toolkit/inspector/JyEdit.h"
#include "user/InputEvents.h"
#include "user/User.h"
#include "user/VirtualKeys.h"

namespace {

struct CloseUpCounter : TObject {
  void CloseUp(TObject*) { ++closeUps; }
  void Select(TObject*) { ++selects; }
  int closeUps = 0;
  int selects = 0;
};

}  // namespace

class JyEditTest : public InspectorTest {
 protected:
  TJyComboBox* NewCombo(std::initializer_list<const char*> Lines, Integer Left = 20, Integer Top = 20) {
    if (!form) {
      form = NewForm(400, 300);
      form->Show();
    }
    auto* combo = new TJyComboBox(form);
    combo->AfterConstruction();
    combo->SetParent(form);
    combo->SetBounds(Left, Top, 150, 20);
    for (const char* line : Lines) combo->GetItems()->Add(line);
    Pump();
    return combo;
  }
  TForm* form = nullptr;
};

TEST_F(JyEditTest, ComboTextFollowsItemIndexByDisplayMode) {
  TJyComboBox* combo = NewCombo({"0=Low", "1=Medium", "2=High"});
  struct Case {
    TItemsDisplayMode mode;
    Integer index;
    const char* text;
  };
  const Case cases[] = {{dmDefault, 1, "1=Medium"}, {dmNameList, 2, "2"}, {dmValueList, 0, "Low"},
                        {dmIndentList, 1, "Medium"},  {dmDefault, 7, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    combo->SetItemIndex(-1);
    combo->SetDisplayMode(c.mode);
    combo->SetItemIndex(c.index);
    EXPECT_EQ(combo->GetText(), c.text);
    EXPECT_EQ(combo->GetItemIndex(), c.index);
  }
  TJyComboBox* empty = NewCombo({}, 20, 60);
  empty->SetItemIndex(0);
  EXPECT_EQ(empty->GetText(), "");
}

TEST_F(JyEditTest, TypingATextNotInTheListClearsTheIndex) {
  TJyComboBox* combo = NewCombo({"alpha", "beta"});
  combo->SetItemIndex(1);
  combo->SetFocus();
  Pump();
  SendMessage(combo->GetHandle(), WM_CHAR, 'x', 0);
  EXPECT_EQ(combo->GetItemIndex(), -1);
  EXPECT_NE(combo->GetText().find('x'), String::npos);
}

TEST_F(JyEditTest, ListHeightFollowsTheLinesUpToDropDownCount) {
  struct Case {
    Integer lines;
    Integer height;
    bool scrolls;
  };
  const Case cases[] = {{3, 3 * 16 + 4, false}, {5, 5 * 16 + 4, false}, {12, 8 * 16 + 4, true}};
  Integer top = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    TJyComboBox* combo = NewCombo({}, 20, top);
    top += 30;
    for (Integer i = 0; i < c.lines; ++i) combo->GetItems()->Add("line " + std::to_string(i));
    combo->SetFocus();
    AltKey(VK_DOWN);
    ASSERT_TRUE(combo->GetDroppedDown());
    TJyPopupList* list = combo->GetPopupList();
    EXPECT_EQ(list->GetClientHeight(), c.height);
    EXPECT_EQ(list->GetVertScrollBar()->GetVisible(), c.scrolls);
    EXPECT_EQ(list->VisibleRows(), std::min<Integer>(c.lines, 8));
    CloseUpCounter counter;
    combo->SetOnCloseUp(MakeEvent<&CloseUpCounter::CloseUp>(&counter));
    AltKey(VK_DOWN);  // Alt+Down again closes the list, and says so once
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(counter.closeUps, 1);
    combo->SetOnCloseUp(nullptr);
  }
}

TEST_F(JyEditTest, ClickingPicksALineOnlyOnceArmed) {
  TJyComboBox* combo = NewCombo({"one", "two", "three"});
  CloseUpCounter counter;
  combo->SetOnCloseUp(MakeEvent<&CloseUpCounter::CloseUp>(&counter));
  combo->SetOnSelect(MakeEvent<&CloseUpCounter::Select>(&counter));
  TJySmallButton* button = combo->GetButton();
  TJyPopupList* list = combo->GetPopupList();
  // The opening click's release lands on the list's first row and picks nothing.
  Press(button, 5, 5);
  ASSERT_TRUE(combo->GetDroppedDown());
  EXPECT_EQ(GetCapture(), list->GetHandle());
  Release(list, 20, 10);
  EXPECT_TRUE(list->GetArmed());
  EXPECT_TRUE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), -1);
  // The pointer lights the row drawn under it, to the row's last pixel, in the selection colour.
  MoveTo(list, 20, 2 + 2 * 16 - 1);
  EXPECT_EQ(list->GetHoverIndex(), 1);
  MoveTo(list, 20, 2 + 2 * 16);
  EXPECT_EQ(list->GetHoverIndex(), 2);
  MoveTo(list, 20, 2 + 16);
  EXPECT_EQ(list->GetHoverIndex(), 1);
  Pump();
  {
    HDC dc = GetDC(list->GetHandle());
    const TRect lit = list->RowRect(1), plain = list->RowRect(2);
    EXPECT_EQ(GetPixel(dc, lit.Right - 2, lit.Top + 1), ColorToRGB(list->GetSelectionColor()));
    EXPECT_EQ(GetPixel(dc, plain.Right - 2, plain.Top + 1), ColorToRGB(list->GetBackgroundColor()));
    ReleaseDC(list->GetHandle(), dc);
  }
  // Below the last line is still inside: nothing is picked and the list stays.
  list->SetClientHeight(3 * 16 + 4 + 20);
  Click(list, 20, 3 * 16 + 10);
  EXPECT_TRUE(combo->GetDroppedDown());
  Click(list, 20, 2 + 16 + 5);
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), 1);
  EXPECT_EQ(combo->GetText(), "two");
  EXPECT_EQ(counter.selects, 1);
  EXPECT_EQ(counter.closeUps, 1);
  EXPECT_FALSE(button->GetDown());
  EXPECT_EQ(GetCapture(), nullptr);
}

// However the opening click ended, the first click on a line picks it and closes the list: the
// opening release landing on the list picks nothing; one that went to another window (the pointer
// dragged through the list and out, released before the list took the mouse back) is not waited
// for, since the line's own press began another click.
TEST_F(JyEditTest, AClickOnALinePicksItHoweverTheOpeningClickEnded) {
  enum class Opening { ReleaseOnTheList, ReleaseElsewhere, AltDown };
  const struct {
    Opening opening;
    const char* name;
  } cases[] = {{Opening::ReleaseOnTheList, "the opening release on the list"},
               {Opening::ReleaseElsewhere, "the opening release on the form"},
               {Opening::AltDown, "opened by Alt+Down"}};
  Integer top = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TJyComboBox* combo = NewCombo({"one", "two", "three"}, 20, top);
    top += 30;
    TJyPopupList* list = combo->GetPopupList();
    CloseUpCounter counter;
    combo->SetOnSelect(MakeEvent<&CloseUpCounter::Select>(&counter));
    if (c.opening == Opening::AltDown) {
      combo->SetFocus();
      AltKey(VK_DOWN);
    } else {
      Press(combo->GetButton(), 5, 5);
    }
    ASSERT_TRUE(combo->GetDroppedDown());
    if (c.opening == Opening::ReleaseOnTheList) {
      Release(list, 20, 10);
    } else if (c.opening == Opening::ReleaseElsewhere) {
      MoveTo(list, 20, 10);  // over the list, which lets the mouse go
      const TPoint outside = form->ClientToScreen(Point(300, 250));
      InputMouseMove(outside);
      InputMouseButton(outside, MouseButton::Left, false);
      Pump();
    }
    EXPECT_TRUE(combo->GetDroppedDown());
    EXPECT_EQ(counter.selects, 0);
    Click(list, 20, 2 + 16 + 5);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetText(), "two");
    EXPECT_EQ(counter.selects, 1);
    EXPECT_EQ(GetCapture(), nullptr);
    combo->SetOnSelect(nullptr);
  }
}

namespace {

// What a window shows now, pixel by pixel.
std::vector<COLORREF> Shown(TWinControl* Control) {
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(Control->GetHandle());
  for (Integer y = 0; y < Control->GetClientHeight(); ++y)
    for (Integer x = 0; x < Control->GetClientWidth(); ++x) pixels.push_back(GetPixel(dc, x, y));
  ReleaseDC(Control->GetHandle(), dc);
  return pixels;
}

// What it shows once painted afresh.
std::vector<COLORREF> Repainted(TWinControl* Control) {
  RedrawWindow(Control->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return Shown(Control);
}

}  // namespace

// The combo shows what it paints: the drop-down button pressed while its list is open, and in the
// list style the caret over the line the combo draws itself, so that the caret takes off what it
// put on and leaves no line behind.
TEST_F(JyEditTest, TheComboShowsWhatItPaintsWithItsListOpenAndItsCaretOn) {
  TJyComboBox* combo = NewCombo({"one", "two"});
  combo->SetStyle(dsDropDownList);
  combo->SetItemIndex(1);
  Pump();
  TJySmallButton* button = combo->GetButton();
  // The list opened by its button, and by a press on the line of a list-style combo.
  for (TControl* pressed : {static_cast<TControl*>(button), static_cast<TControl*>(combo)}) {
    SCOPED_TRACE(pressed == button ? "the button pressed" : "the line pressed");
    Press(pressed, 5, 5);
    ASSERT_TRUE(combo->GetDroppedDown());
    Pump();
    const std::vector<COLORREF> shown = Shown(button);
    EXPECT_EQ(shown, Repainted(button)) << "the button's pressed look";
    Release(combo->GetPopupList(), 20, 10);
    combo->SetDroppedDown(false);
    Pump();
  }
  combo->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), combo->GetHandle());
  HideCaret(combo->GetHandle());
  const std::vector<COLORREF> without = Shown(combo);
  EXPECT_EQ(without, Repainted(combo)) << "taking the caret off leaves the line as painted";
  ShowCaret(combo->GetHandle());
}

TEST_F(JyEditTest, ClickOutsideOrLeavingTheApplicationCloses) {
  TJyComboBox* combo = NewCombo({"one", "two"});
  combo->SetItemIndex(0);
  Click(combo->GetButton(), 5, 5);
  ASSERT_TRUE(combo->GetDroppedDown());
  MoveTo(combo->GetPopupList(), 10, 10);
  MoveTo(form, 300, 250);
  Click(form, 300, 250);
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), 0);

  Click(combo->GetButton(), 5, 5);
  ASSERT_TRUE(combo->GetDroppedDown());
  InputDeactivateApp();
  Pump();
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_FALSE(IsWindowVisible(combo->GetPopupList()->GetHandle()));
}

// The list belongs to the edit that has the keys: when they go elsewhere (another control, or
// nowhere as the edit's form is closed), it closes, and does not stay over the windows beneath
// holding the mouse.
TEST_F(JyEditTest, TheListClosesWhenTheEditLosesTheFocus) {
  TJyComboBox* combo = NewCombo({"one", "two"});
  auto* other = new TJyEdit(form);
  other->AfterConstruction();
  other->SetParent(form);
  other->SetBounds(20, 200, 100, 20);
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  for (const Case& c : {Case{"focus to another control", [&] { other->SetFocus(); }},
                        Case{"the form closed", [&] { form->Hide(); }}}) {
    SCOPED_TRACE(c.name);
    form->Show();
    combo->SetFocus();
    Pump();
    combo->SetDroppedDown(true);
    Pump();
    ASSERT_TRUE(IsWindowVisible(combo->GetPopupList()->GetHandle()));
    c.leave();
    Pump();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_FALSE(IsWindowVisible(combo->GetPopupList()->GetHandle()));
    EXPECT_NE(GetCapture(), combo->GetPopupList()->GetHandle());
  }
}

TEST_F(JyEditTest, PopupStaysInsideTheWorkArea) {
  const TRect work = Screen()->GetWorkAreaRect();
  TJyComboBox* combo = NewCombo({"a", "b", "c", "d"});
  TJyPopupList* list = combo->GetPopupList();
  combo->PreparePopup(TPoint{});
  const Integer w = list->GetWidth(), h = list->GetHeight();
  struct Case {
    const char* what;
    TPoint at;
    TPoint expected;
  };
  const Case cases[] = {
      {"room below", {work.Left + 50, work.Top + 50}, {work.Left + 50, work.Top + 50}},
      {"past the right edge", {work.Right - 10, work.Top + 50}, {work.Right - w, work.Top + 50}},
      {"past the bottom opens above", {work.Left + 50, work.Bottom - 5}, {work.Left + 50, work.Bottom - 5 - 20 - h}},
      {"left of the work area", {work.Left - 40, work.Top + 50}, {work.Left, work.Top + 50}},
      {"above the work area", {work.Left + 50, work.Top - 30}, {work.Left + 50, work.Top}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list->Popup(c.at.X, c.at.Y);
    TRect r;
    GetWindowRect(list->GetHandle(), &r);
    EXPECT_EQ(r.Left, c.expected.X);
    EXPECT_EQ(r.Top, c.expected.Y);
    list->ClosePopup();
  }
  // An edit far wider than the screen (its list takes its width) opens a list of the work area's
  // width at most.
  list->SetWidth(16579834);
  list->Popup(work.Left + 50, work.Top + 50);
  TRect r;
  GetWindowRect(list->GetHandle(), &r);
  EXPECT_EQ(r.Left, work.Left);
  EXPECT_EQ(r.Width(), work.Width());
  list->ClosePopup();
}

TEST_F(JyEditTest, KeysMoveTheIndexAndReturnCloses) {
  TJyComboBox* combo = NewCombo({"one", "two", "three"});
  combo->SetItemIndex(0);
  combo->SetFocus();
  Pump();
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(combo->GetItemIndex(), 2);
  Key(VK_DOWN);
  EXPECT_EQ(combo->GetItemIndex(), 2);
  AltKey(VK_DOWN);
  ASSERT_TRUE(combo->GetDroppedDown());
  Key(VK_UP);
  EXPECT_EQ(combo->GetPopupList()->GetHoverIndex(), 1);
  Key(VK_RETURN, '\r');
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetText(), "two");
  AltKey(VK_DOWN);
  Key(VK_ESCAPE, 0x1b);
  EXPECT_FALSE(combo->GetDroppedDown());
}

// A line chosen while the list was closed and small once scrolled it far: the list must open
// within its range, the chosen line shown, and no empty rows below the last.
TEST_F(JyEditTest, AListOpensInsideItsRangeAndTheWheelStepsTheLine) {
  TJyComboBox* combo = NewCombo({"8000", "11025", "12000", "16000", "22050", "24000", "32000", "44100", "48000"});
  combo->SetItemIndex(3);
  combo->SetItemIndex(8);
  combo->SetFocus();
  AltKey(VK_DOWN);
  ASSERT_TRUE(combo->GetDroppedDown());
  TJyPopupList* list = combo->GetPopupList();
  EXPECT_EQ(list->GetVertScrollBar()->GetPosition(), 1) << "rows 1..8 fill the list's eight rows";
  EXPECT_EQ(list->GetHoverIndex(), 8);

  // The wheel over the open list steps the value as Up and Down do, the list following it;
  // past the last line it stays there.
  const TPoint middle = list->ClientToScreen(Point(20, 40));
  InputMouseWheel({middle.X, middle.Y}, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(combo->GetItemIndex(), 8);
  InputMouseWheel({middle.X, middle.Y}, WHEEL_DELTA);
  InputMouseWheel({middle.X, middle.Y}, WHEEL_DELTA);
  Pump();
  EXPECT_EQ(combo->GetItemIndex(), 6);
  EXPECT_EQ(combo->GetText(), "32000");
  EXPECT_EQ(list->GetHoverIndex(), 6);
  EXPECT_TRUE(combo->GetDroppedDown());
  Key(VK_ESCAPE, 0x1b);
  EXPECT_FALSE(combo->GetDroppedDown());
  // Closed, the wheel over the editor steps the line too.
  const TPoint over = combo->ClientToScreen(Point(10, 5));
  InputMouseWheel({over.X, over.Y}, WHEEL_DELTA);
  Pump();
  EXPECT_EQ(combo->GetItemIndex(), 5);
}

// The arrows in an open list change the line at once, as a person sees it; Escape and Return
// both close the list and keep that line.
TEST_F(JyEditTest, EscapeClosesTheOpenListAndKeepsTheLine) {
  TJyComboBox* combo = NewCombo({"one", "two", "three", "four"});
  combo->SetFocus();
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "Return");
    combo->SetItemIndex(1);
    AltKey(VK_DOWN);
    ASSERT_TRUE(combo->GetDroppedDown());
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(combo->GetText(), "four");
    if (escape) Key(VK_ESCAPE, 0x1b); else Key(VK_RETURN, '\r');
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 3);
    EXPECT_EQ(combo->GetText(), "four");
  }
}

TEST_F(JyEditTest, EditWindowFollowsPasswordCharAndMarginPressSelectsAll) {
  TForm* f = NewForm();
  f->Show();
  auto* plain = new TJyEdit(f);
  plain->SetParent(f);
  plain->SetText("hello world");
  auto* secret = new TJyEdit(f);
  secret->SetPasswordChar('*');
  secret->SetParent(f);
  secret->SetTop(40);
  Pump();
  EXPECT_TRUE(GetWindowLong(plain->GetHandle(), GWL_STYLE) & ES_MULTILINE);
  EXPECT_FALSE(GetWindowLong(secret->GetHandle(), GWL_STYLE) & ES_MULTILINE);
  TRect format;
  SendMessage(plain->GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format, plain->GetEditRect());
  plain->SetShowPreview(true);
  SendMessage(plain->GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format.Left, 27);

  plain->SetSelStart(3);
  plain->SetSelLength(0);
  Click(plain, 1, 5);
  EXPECT_EQ(plain->GetSelStart(), 0);
  EXPECT_EQ(plain->GetSelLength(), 11);
}

// The margin's reversed arrow belongs to the plain edit; a drop-down list shows the arrow over
// its whole width and an editable drop-down the default cursor.
TEST_F(JyEditTest, CursorFollowsTheKindOfEdit) {
  TJyComboBox* list = NewCombo({"one", "two"}, 20, 120);
  auto* plain = new TJyEdit(form);
  plain->SetParent(form);
  plain->SetTop(80);
  list->SetStyle(dsDropDownList);
  TJyComboBox* editable = NewCombo({"one", "two"}, 20, 160);
  struct Case {
    TJyEdit* edit;
    Integer x;
    TCursor expected;
  } cases[] = {
      {plain, 1, crReversedArrow}, {plain, 40, crDefault},  {list, 1, crArrow},
      {list, 40, crArrow},         {editable, 1, crDefault}, {editable, 40, crDefault},
  };
  for (const Case& c : cases) {
    MoveTo(c.edit, c.x, 5);
    Pump();
    EXPECT_EQ(c.edit->GetCursor(), c.expected) << c.edit->ClassName() << " x=" << c.x;
  }
}

// The password character is published: written as a one-character text when set, read back
// from one (a #0 clears it).
TEST_F(JyEditTest, PasswordCharIsWrittenAndReadWithTheForm) {
  TForm* f = NewForm();
  auto* secret = new TJyEdit(f);
  secret->SetName("Secret");
  EXPECT_EQ(WriteComponentToText(secret).find("PasswordChar"), String::npos);
  secret->SetPasswordChar('*');
  const String text = WriteComponentToText(secret);
  EXPECT_NE(text.find("PasswordChar = '*'"), String::npos) << text;
  auto* copy = new TJyEdit(f);
  ReadComponentFromText(text, copy);
  EXPECT_EQ(copy->GetPasswordChar(), '*');
  String cleared = text;
  cleared.replace(cleared.find("'*'"), 3, "#0");
  ReadComponentFromText(cleared, copy);
  EXPECT_EQ(copy->GetPasswordChar(), '\0');
  String twoChars = text;
  twoChars.replace(twoChars.find("'*'"), 3, "'**'");
  EXPECT_THROW(ReadComponentFromText(twoChars, copy), Exception);
  EXPECT_EQ(copy->GetPasswordChar(), '\0');
}

// Every setting a form stores comes back when the form is read, including those whose value
// differs from what a new control starts with.
TEST_F(JyEditTest, SettingsComeBackFromTheForm) {
  TForm* f = NewForm();
  f->SetName("Settings");
  auto* combo = new TJyComboBox(f);
  combo->AfterConstruction();
  combo->SetName("Combo");
  for (const char* line : {"a=1", "b=2", "c=3"}) combo->GetItems()->Add(line);
  struct Setting {
    const char* what;
    std::function<void(TJyComboBox*)> set;
    std::function<bool(TJyComboBox*)> holds;
  };
  const Setting settings[] = {
      {"preview border", [](TJyComboBox* c) { c->SetPreviewBorder(true); },
       [](TJyComboBox* c) { return c->GetPreviewBorder(); }},
      {"preview", [](TJyComboBox* c) { c->SetShowPreview(true); }, [](TJyComboBox* c) { return c->GetShowPreview(); }},
      {"top alignment", [](TJyComboBox* c) { c->SetVerticalAlignment(vaTop); },
       [](TJyComboBox* c) { return c->GetVerticalAlignment() == vaTop; }},
      {"right alignment", [](TJyComboBox* c) { c->SetAlignment(taRightJustify); },
       [](TJyComboBox* c) { return c->GetAlignment() == taRightJustify; }},
      {"tabs", [](TJyComboBox* c) { c->SetWantTabs(true); }, [](TJyComboBox* c) { return c->GetWantTabs(); }},
      {"list style", [](TJyComboBox* c) { c->SetStyle(dsDropDownList); },
       [](TJyComboBox* c) { return c->GetStyle() == dsDropDownList; }},
      {"name list", [](TJyComboBox* c) { c->SetDisplayMode(dmNameList); },
       [](TJyComboBox* c) { return c->GetDisplayMode() == dmNameList; }},
      {"drop-down count", [](TJyComboBox* c) { c->SetDropDownCount(3); },
       [](TJyComboBox* c) { return c->GetDropDownCount() == 3; }},
      {"item height", [](TJyComboBox* c) { c->SetItemHeight(20); },
       [](TJyComboBox* c) { return c->GetItemHeight() == 20; }},
      {"line", [](TJyComboBox* c) { c->SetItemIndex(1); },
       [](TJyComboBox* c) { return c->GetItemIndex() == 1 && c->GetText() == "b"; }},
  };
  for (const auto& s : settings) s.set(combo);
  combo->SetParent(f);
  const String text = WriteComponentToText(f);
  TForm* g = NewForm();
  ReadComponentFromText(text, g);
  auto* copy = dynamic_cast<TJyComboBox*>(g->FindComponent("Combo"));
  ASSERT_NE(copy, nullptr) << text;
  for (const auto& s : settings) {
    SCOPED_TRACE(s.what);
    EXPECT_TRUE(s.holds(combo));
    EXPECT_TRUE(s.holds(copy)) << text;
  }
}

// The reading order is published: the form's is followed and not written, an edit's own is
// written and read back.
TEST_F(JyEditTest, ReadingOrderOfItsOwnIsWrittenAndRead) {
  TForm* f = NewForm();
  auto* edit = new TJyEdit(f);
  edit->SetName("Named");
  edit->SetParent(f);
  f->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(edit->GetBiDiMode(), bdRightToLeft);
  EXPECT_EQ(WriteComponentToText(edit).find("BiDiMode"), String::npos);
  edit->SetBiDiMode(bdLeftToRight);
  const String text = WriteComponentToText(edit);
  EXPECT_NE(text.find("  BiDiMode = bdLeftToRight\n"), String::npos) << text;
  auto* copy = new TJyEdit(f);
  copy->SetParent(f);
  ReadComponentFromText(text, copy);
  EXPECT_EQ(copy->GetBiDiMode(), bdLeftToRight);
  EXPECT_FALSE(copy->GetParentBiDiMode());
}

// Levels that are no number, negative or far past the row's width are bounded: the indent stays
// within the row (and 10 x the largest level no longer overflows).
TEST_F(JyEditTest, IndentListBoundsEachLineLevel) {
  TJyComboBox* combo = NewCombo({"0=Root", "2=Deep", "x=Odd", "2147483647=Far", "-2147483648=Near"});
  combo->SetDisplayMode(dmIndentList);
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->GetText(), "Odd");
  Click(combo->GetButton(), 5, 5);
  ASSERT_TRUE(combo->GetDroppedDown());
  Pump();  // paints every line without failing
  EXPECT_TRUE(combo->GetDroppedDown());
  combo->SetDroppedDown(false);

  // Each level indents the line by 10 pixels: the same text at level 2 starts 20 further right.
  TJyComboBox* levels = NewCombo({"0=Same", "2=Same"}, 20, 80);
  levels->SetDisplayMode(dmIndentList);
  Click(levels->GetButton(), 5, 5);
  ASSERT_TRUE(levels->GetDroppedDown());
  Pump();
  TJyPopupList* list = levels->GetPopupList();
  HDC dc = GetDC(list->GetHandle());
  auto firstInk = [&](Integer Row) {
    const TRect r = list->RowRect(Row);
    for (Integer x = r.Left; x < r.Right; ++x)
      for (Integer y = r.Top; y < r.Bottom; ++y)
        if (GetPixel(dc, x, y) == ColorToRGB(clWindowText)) return x;
    return Integer(-1);
  };
  const Integer root = firstInk(0), deep = firstInk(1);
  ReleaseDC(list->GetHandle(), dc);
  ASSERT_GE(root, 0);
  EXPECT_EQ(deep - root, 20);
  levels->SetDroppedDown(false);
}
