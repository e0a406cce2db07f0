#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "controls/Edit.h"
#include "toolkit/bars/qzBarDropDownState.h"
#include "toolkit/bars/qzBarItemControlCombos.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Clock.h"
#include "user/Focus.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/VirtualKeys.h"
#include "vcl/Forms.h"

namespace {

// A docked toolbar with a combo of three entries, "Two" chosen.
class ComboControls : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    bar = manager->GetBars()->AddBar();
    combo = new TqzBarCombo(form);
    combo->SetWidth(120);
    combo->GetItems()->Add("One");
    combo->GetItems()->Add("Two");
    combo->GetItems()->Add("Three");
    combo->SetItemIndex(1);
    bar->GetItemLinks()->AddLinkForItem(combo);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    Later();
  }
  void Later() { static_cast<FakeClock&>(CurrentClock()).Advance(2000); }
  TqzBarComboControl* Control() {
    return dynamic_cast<TqzBarComboControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
  }
  POINT ScreenPoint(const TRect& R) {
    TPoint p = bar->GetBarControl()->ClientToScreen(TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    return {p.X, p.Y};
  }
  void ClickEdit() {
    ScriptClick(ScreenPoint(Control()->GetPartRects()[qzEditPart]));
    Pump();
  }
  String EditorText() {
    String text;
    Control()->GetInnerText(text);
    return text;
  }
  bool ListShown() {
    TqzBarDropDownListBox* list = combo->GetListBox();
    return list && list->HandleAllocated() && IsWindowVisible(list->GetHandle());
  }

  TqzBar* bar = nullptr;
  TqzBarCombo* combo = nullptr;
};

TEST_F(ComboControls, TheDropButtonSitsRightOfTheEditPart) {
  TqzBarComboControl* control = Control();
  ASSERT_NE(control, nullptr);
  const std::vector<TRect>& parts = control->GetPartRects();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[qzComboButtonPart].Width(), static_cast<Integer>(bar->GetBarControl()->GetComboArrowWidth()));
  EXPECT_LE(parts[qzEditPart].Right, parts[qzComboButtonPart].Left);
  EXPECT_LE(parts[qzComboButtonPart].Right, control->GetItemRect().Right);
}

TEST_F(ComboControls, ArrowsPreviewEntriesAndOnlyEnterCommitsThem) {
  ClickEdit();
  TqzBarComboControl* control = Control();
  ASSERT_TRUE(control->GetInPlaceActive());
  EXPECT_EQ(control->GetPreviewIndex(), 1);
  ScriptKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(EditorText(), "Three");
  EXPECT_EQ(combo->GetItemIndex(), 1);
  // Past the last entry nothing moves, and the key goes nowhere else.
  ScriptKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(control->GetPreviewIndex(), 2);
  EXPECT_TRUE(control->GetInPlaceActive());
  ScriptKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(combo->GetItemIndex(), 2);
  EXPECT_EQ(combo->GetText(), "Three");
  // Esc after stepping leaves the choice alone.
  Later();
  ClickEdit();
  ScriptKeyPress(VK_UP);
  ScriptKeyPress(VK_UP);
  ScriptKeyPress(VK_UP);
  Pump();
  EXPECT_EQ(EditorText(), "One");
  ScriptKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(combo->GetItemIndex(), 2);
}

// Activating the editor, also once more while it edits, shows the chosen entry and starts the
// stepping from it.
TEST_F(ComboControls, ActivationShowsTheChosenEntryAnew) {
  ClickEdit();
  TqzBarComboControl* control = Control();
  ASSERT_TRUE(control->GetInPlaceActive());
  ScriptKeyPress(VK_DOWN);
  Pump();
  ASSERT_EQ(EditorText(), "Three");
  control->SetInPlaceActive(true);
  EXPECT_EQ(control->GetPreviewIndex(), 1);
  EXPECT_EQ(EditorText(), "Two");
  EXPECT_EQ(combo->GetItemIndex(), 1);
}

TEST_F(ComboControls, APreviewOutsideTheListCountsAsNone) {
  ClickEdit();
  TqzBarComboControl* control = Control();
  ScriptKeyPress(VK_DOWN);
  Pump();
  ASSERT_EQ(control->GetPreviewIndex(), 2);
  // The list shrinks under the preview: the editor shows the item's text, and stepping starts anew.
  combo->GetItems()->Delete(2);
  control->ReloadText();
  EXPECT_EQ(EditorText(), combo->GetText());
  ScriptKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(EditorText(), "One");
  // Stepped to the last entry, then the list is cleared under the preview: Enter commits no
  // entry, and the text typed stays the item's text.
  ScriptKeyPress(VK_DOWN);
  ScriptKeyPress(VK_DOWN);
  Pump();
  ASSERT_EQ(control->GetPreviewIndex(), 1);
  combo->GetItems()->Clear();
  control->ReloadText();
  ScriptKeyPress(VK_UP);
  Pump();
  EXPECT_EQ(EditorText(), combo->GetText());
  ScriptKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(combo->GetItemIndex(), -1);
  EXPECT_FALSE(control->GetInPlaceActive());
}

// Alt+Down and Alt+Up open and close the list like F4; the wheel steps through the entries of a
// closed list, not past either end, and scrolls an open one.
TEST_F(ComboControls, AltArrowsToggleTheListAndTheWheelStepsOrScrolls) {
  for (int i = 4; i <= 12; ++i) combo->GetItems()->Add(("Entry " + std::to_string(i)).c_str());
  ClickEdit();
  TqzBarComboControl* control = Control();
  POINT over = ScreenPoint(control->GetPartRects()[qzEditPart]);
  ScriptWheel(over, -1);
  Pump();
  EXPECT_EQ(EditorText(), "Three");
  ScriptWheel(over, 1);
  ScriptWheel(over, 1);
  ScriptWheel(over, 1);
  Pump();
  EXPECT_EQ(control->GetPreviewIndex(), 0);
  EXPECT_EQ(combo->GetItemIndex(), 1);
  ScriptKeyPress(VK_DOWN, kAlt);
  Pump();
  ASSERT_TRUE(ListShown());
  TqzBarDropDownListBox* list = combo->GetListBox();
  Integer top = list->GetTopIndex();
  ScriptWheel(over, -1);
  Pump();
  EXPECT_EQ(list->GetTopIndex(), top + 1);
  EXPECT_EQ(control->GetPreviewIndex(), 0);
  ScriptKeyPress(VK_UP, kAlt);
  Pump();
  EXPECT_FALSE(ListShown());
  EXPECT_TRUE(control->GetInPlaceActive());
}

TEST_F(ComboControls, F4OpensAndClosesTheListUnderTheCombo) {
  ClickEdit();
  ScriptKeyPress(VK_F4);
  Pump();
  ASSERT_TRUE(ListShown());
  TqzBarDropDownListBox* list = combo->GetListBox();
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_EQ(list->GetItemIndex(), 1);
  RECT r;
  GetWindowRect(list->GetHandle(), &r);
  TRect item = Control()->GetItemRect();
  EXPECT_EQ(r.Top, bar->GetBarControl()->ClientToScreen(TPoint(0, item.Bottom)).Y);
  // The list belongs to the bar: a click on it is no click outside.
  EXPECT_TRUE(bar->GetBarControl()->OwnsWindow(list->GetHandle()));
  // It is a window of its own on the screen, drawn there.
  EXPECT_TRUE(screen.NativeWindowVisible(list->GetHandle()));
  EXPECT_EQ(screen.WindowImage(list->GetHandle()).width, r.Right - r.Left);
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveWindowPng(list->GetHandle(), folder + "/bar-combo-list.png"));
  EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), folder + "/bar-combo.png"));
  HWND listWindow = list->GetHandle();
  ScriptKeyPress(VK_F4);
  Pump();
  EXPECT_FALSE(ListShown());
  EXPECT_FALSE(IsWindow(listWindow) && screen.NativeWindowVisible(listWindow));
  EXPECT_TRUE(Control()->GetInPlaceActive());
}

// An open list is another popup for whoever asks, except, when the mouse counts, while the
// cursor rests on the combo that opened it.
TEST_F(ComboControls, AnOpenListCountsAsAnotherPopupUnlessTheMouseRestsOnItsCombo) {
  ClickEdit();
  ScriptKeyPress(VK_F4);
  Pump();
  ASSERT_TRUE(ListShown());
  ASSERT_EQ(ActiveBarControl(), bar->GetBarControl());
  TRect bounds;
  ItemControlScreenBounds(Control(), bounds);
  const TRect item = Control()->GetItemRect();
  EXPECT_EQ(bounds.TopLeft(), bar->GetBarControl()->ClientToScreen(item.TopLeft()));
  EXPECT_EQ(bounds.Width(), item.Width());
  SetCursorPos(bounds.Left + 2, bounds.Top + 2);
  EXPECT_TRUE(IsOtherPopupOpen(nullptr, false));
  EXPECT_FALSE(IsOtherPopupOpen(nullptr, true));
  SetCursorPos(bounds.Left + 2, bounds.Bottom + 60);
  EXPECT_TRUE(IsOtherPopupOpen(nullptr, true));
  ScriptKeyPress(VK_F4);
  Pump();
  EXPECT_FALSE(IsOtherPopupOpen(nullptr, false));
}

// Typing follows the open list: a prefix scrolls to its entry without choosing it, a whole entry
// (letter case aside) is chosen in the list, and the arrows then step on from that entry.
TEST_F(ComboControls, TypingFollowsTheOpenListAndTheArrowsStepOnFromTheMatch) {
  ClickEdit();
  ScriptKeyPress(VK_F4);
  Pump();
  ASSERT_TRUE(ListShown());
  TqzBarDropDownListBox* list = combo->GetListBox();
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("th");
  Pump();
  EXPECT_EQ(EditorText(), "th");
  EXPECT_EQ(list->GetItemIndex(), -1);
  EXPECT_EQ(Control()->GetPreviewIndex(), 2);
  EXPECT_EQ(combo->GetCurItemIndex(), 2);
  ScriptTypeText("ree");
  Pump();
  EXPECT_EQ(list->GetItemIndex(), 2);
  EXPECT_EQ(EditorText(), "three");
  ScriptKeyPress(VK_F4);
  ScriptKeyPress(VK_UP);
  Pump();
  EXPECT_EQ(EditorText(), "Two");
  EXPECT_EQ(combo->GetItemIndex(), 1);
}

// With the list open, a character goes where its key went: a plain character stays in the editor,
// also one whose code reads as an arrow key ('(' as Down, '&' as Up).
TEST_F(ComboControls, CharactersTypedWithTheListOpenStayInTheEditor) {
  ClickEdit();
  ScriptKeyPress(VK_F4);
  Pump();
  ASSERT_TRUE(ListShown());
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("(&x");
  Pump();
  EXPECT_EQ(EditorText(), "(&x");
  EXPECT_TRUE(ListShown());
}

// While the editor is in place, a press on the drop button opens the list and leaves the editor as
// it is: the typed text and the caret stay, nothing is selected anew.
TEST_F(ComboControls, APressOnTheButtonWhileEditingOpensTheListAndLeavesTheEditorAsItIs) {
  ClickEdit();
  ScriptKeyPress('A', kCtrl);
  ScriptTypeText("Tw");
  Pump();
  ASSERT_FALSE(ListShown());
  TqzBarComboControl* control = Control();
  ScriptClick(ScreenPoint(control->GetPartRects()[qzComboButtonPart]));
  Pump();
  EXPECT_TRUE(ListShown());
  EXPECT_TRUE(control->GetInPlaceActive());
  EXPECT_EQ(EditorText(), "Tw");
  DWORD selection = static_cast<DWORD>(SendMessage(control->GetEditWindow(), EM_GETSEL, 0, 0));
  EXPECT_EQ(LOWORD(selection), 2);
  EXPECT_EQ(HIWORD(selection), 2);
}

// Records the states the list's entries are drawn in.
struct TDrawnEntries : TObject {
  std::vector<Integer> focused;
  void Drawn(TqzBarCustomCombo*, Integer AIndex, const TRect&, TOwnerDrawState AState) {
    if (AState.Contains(odFocused)) focused.push_back(AIndex);
  }
};

// The open list draws as a focused list, its current entry framed, while the focus stays in the
// editor.
TEST_F(ComboControls, TheOpenListMarksItsCurrentEntryWhileTheEditorKeepsTheFocus) {
  TDrawnEntries drawn;
  combo->SetOnDrawItem(MakeEvent<&TDrawnEntries::Drawn>(&drawn));
  ClickEdit();
  ScriptKeyPress(VK_F4);
  Pump();
  ASSERT_TRUE(ListShown());
  UpdateWindow(combo->GetListBox()->GetHandle());
  EXPECT_EQ(drawn.focused, std::vector<Integer>{1});
  EXPECT_EQ(GetFocus(), Control()->GetEditWindow());
}

TEST_F(ComboControls, APressOnTheButtonOpensTheListAndAClickOnAnEntryPicksIt) {
  TqzBarComboControl* control = Control();
  ScriptClick(ScreenPoint(control->GetPartRects()[qzComboButtonPart]));
  Pump();
  ASSERT_TRUE(ListShown());
  // The release of that press picked nothing.
  EXPECT_EQ(combo->GetItemIndex(), 1);
  TqzBarDropDownListBox* list = combo->GetListBox();
  TRect entry = list->ItemRect(0);
  TPoint p = list->ClientToScreen(TPoint(entry.Left + 5, (entry.Top + entry.Bottom) / 2));
  // Passing over an entry marks it in the list; the editor keeps its text until a click.
  ScriptMouseMove({p.X, p.Y});
  Pump();
  EXPECT_EQ(list->GetItemIndex(), 0);
  EXPECT_EQ(EditorText(), "Two");
  ScriptClick({p.X, p.Y});
  Pump();
  EXPECT_EQ(combo->GetItemIndex(), 0);
  EXPECT_EQ(combo->GetText(), "One");
  EXPECT_FALSE(ListShown());
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

// A press on the drop button that is dragged into the list tracks its entries; the release
// picks the entry under it.
TEST_F(ComboControls, APressDraggedFromTheButtonIntoTheListPicksTheEntryReleasedOver) {
  POINT button = ScreenPoint(Control()->GetPartRects()[qzComboButtonPart]);
  ScriptClick(button);
  Pump();
  ASSERT_TRUE(ListShown());
  TqzBarDropDownListBox* list = combo->GetListBox();
  TRect entry = list->ItemRect(2);
  TPoint p = list->ClientToScreen(TPoint(entry.Left + 5, (entry.Top + entry.Bottom) / 2));
  ScriptClick(button);
  Pump();
  ASSERT_FALSE(ListShown());
  ScriptDrag(button, {p.X, p.Y});
  Pump();
  EXPECT_EQ(combo->GetItemIndex(), 2);
  EXPECT_EQ(combo->GetText(), "Three");
  EXPECT_FALSE(ListShown());
}

TEST_F(ComboControls, AReadOnlyComboNeverDropsDown) {
  combo->SetReadOnly(true);
  ClickEdit();
  ScriptKeyPress(VK_F4);
  Pump();
  EXPECT_FALSE(ListShown());
  EXPECT_FALSE(Control()->IsDroppedDown());
}

// The list shows at most DropDownCount entries (4 pixels of frame besides) and, when it holds
// more, makes room for its scroll bar beside the width asked for.
TEST_F(ComboControls, TheListShowsDropDownCountEntriesAndRoomForItsScrollBar) {
  combo->SetDropDownWidth(150);
  auto openedListSize = [&] {
    ClickEdit();
    ScriptKeyPress(VK_F4);
    Pump();
    EXPECT_TRUE(ListShown());
    RECT r;
    GetWindowRect(combo->GetListBox()->GetHandle(), &r);
    ScriptKeyPress(VK_F4);
    Pump();
    return TSize{r.Right - r.Left, r.Bottom - r.Top};
  };
  Integer row = combo->ItemHeightOf(0);
  EXPECT_EQ(openedListSize(), (TSize{154, 4 + 3 * row}));
  for (Integer i = 3; i < 20; ++i) combo->GetItems()->Add("Clip " + IntToStr(i));
  EXPECT_EQ(openedListSize(), (TSize{154 + GetSystemMetrics(SM_CXVSCROLL), 4 + 8 * row}));
}

}  // namespace
