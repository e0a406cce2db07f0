// The output-format settings inspector as the program's form resource builds it: read-only
// "Video" and "Audio" category rows over drop-down rows, picked by mouse and by keys.

#include <gtest/gtest.h>

#include "InspectorTestSupport.h"
#include "OutputFormatForm.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Writer.h"
#include "toolkit/inspector/JyEdit.h"
#include "toolkit/inspector/JyInspector.h"
#include "user/InputEvents.h"
#include "user/User.h"
#include "vcl/StdCtrls.h"
#include "user/VirtualKeys.h"

TAVREN_CLASS_IMPL_PUBLISHED(TOutputFormatForm, FIELD(OFormat), FIELD(Video), FIELD(VCodec), FIELD(Size),
                            FIELD(Fps), FIELD(Audio), FIELD(Sample), FIELD(ABitRate))

class OutputFormatInspectorTest : public InspectorTest {
 protected:
  void SetUp() override {
    InspectorTest::SetUp();
    RegisterOutputFormatForm();
    form = TClassOf<TOutputFormatForm>(TOutputFormatForm::ClassInfo()).Create(nullptr);
    forms.push_back(form);
    form->Show();
    Pump();
  }
  // The grid made shorter, with a button under it for the Tab order to reach.
  TButton* ButtonBelowTheGrid() {
    form->OFormat->SetAlign(alNone);
    form->OFormat->SetHeight(200);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 210, 80, 25);
    button->SetCaption("OK");
    Pump();
    return button;
  }
  TOutputFormatForm* form = nullptr;
};

TEST_F(OutputFormatInspectorTest, LoadsTheTreeByNestingAndWritesParentIndexBack) {
  TJyPropertyItems* items = form->OFormat->GetItems();
  ASSERT_EQ(items->GetCount(), 11);
  const char* captions[] = {"Video", "Codec", "Frame size", "Frame rate", "Aspect", "Bit rate",
                            "Audio", "Codec", "Sample rate", "Channels", "Bit rate"};
  const Integer levels[] = {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1};
  for (Integer i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items->GetItem(i)->GetCaption(), captions[i]);
    EXPECT_EQ(items->GetItem(i)->GetLevel(), levels[i]);
  }
  EXPECT_EQ(form->Audio->GetParentIndex(), 2);  // read and kept, though it names nothing
  EXPECT_EQ(form->Video->ChildCount(), 5);
  EXPECT_EQ(form->Sample->GetParentItem(), form->Audio);

  const String text = WriteComponentToText(form);
  auto count = [&](const String& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != String::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("ParentIndex = -1"), 2u);
  EXPECT_EQ(count("ParentIndex = 0"), 5u);
  EXPECT_EQ(count("ParentIndex = 6"), 4u);
  // Every row writes its colour, even the clWindow it starts with; empty options are not written.
  EXPECT_EQ(count("Color = clWindow\n"), 11u);
  EXPECT_EQ(count("Options = "), 0u);
}

TEST_F(OutputFormatInspectorTest, PickingALineByMouseSetsTheRowsIndexAndValue) {
  TJyInspector* inspector = form->OFormat;
  form->Size->SetItemIndex(0);
  const Integer top = form->Size->RowTop();
  ASSERT_GT(top, 0);
  Click(inspector, inspector->GetSplitterPosition() + 20, top + 5);
  EXPECT_EQ(inspector->GetSelectedItem(), form->Size);
  ASSERT_EQ(inspector->GetEditingItem(), form->Size);
  auto* combo = static_cast<TJyComboBox*>(form->Size->Editor());
  EXPECT_TRUE(IsWindowVisible(combo->GetHandle()));
  EXPECT_EQ(GetFocus(), combo->GetHandle());
  EXPECT_EQ(combo->GetItemIndex(), 0);
  EXPECT_EQ(combo->GetBoundsRect(),
            Rect(inspector->GetSplitterPosition() + 1, top, inspector->GetClientWidth(), top + 18));
  // A press on the drop-down list edit opens the list; its release arms it.
  Click(combo, 10, 5);
  ASSERT_TRUE(combo->GetDroppedDown());
  TJyPopupList* list = combo->GetPopupList();
  Click(list, 20, 2 + 2 * 16 + 4);
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), 2);
  // Another row takes the editor: the first row follows the line chosen.
  Click(inspector, inspector->GetSplitterPosition() + 20, form->Fps->RowTop() + 5);
  EXPECT_EQ(inspector->GetEditingItem(), form->Fps);
  EXPECT_EQ(form->Size->GetItemIndex(), 2);
  EXPECT_EQ(form->Size->GetValue(), "720x576");
}

TEST_F(OutputFormatInspectorTest, PickingALineByKeys) {
  TJyInspector* inspector = form->OFormat;
  form->Sample->SetItemIndex(1);
  Click(inspector, inspector->GetSplitterPosition() + 20, form->Sample->RowTop() + 5);
  auto* combo = static_cast<TJyComboBox*>(form->Sample->Editor());
  AltKey(VK_DOWN);
  ASSERT_TRUE(combo->GetDroppedDown());
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_UP);
  EXPECT_EQ(combo->GetPopupList()->GetHoverIndex(), 2);
  Key(VK_RETURN, '\r');
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), 2);
  // Escape closes the editor; the row keeps the editor's line.
  Key(VK_ESCAPE, 0x1b);
  EXPECT_EQ(inspector->GetEditingItem(), nullptr);
  EXPECT_EQ(form->Sample->GetItemIndex(), 2);
  EXPECT_EQ(form->Sample->GetValue(), "44100");
}

// Down walks the rows; on the last row it does nothing, and the row's closed list editor does not
// take it as a step of its line either.
TEST_F(OutputFormatInspectorTest, DownOnTheLastRowChangesNothing) {
  TJyInspector* inspector = form->OFormat;
  form->ABitRate->SetItemIndex(3);
  Click(inspector, inspector->GetSplitterPosition() + 20, form->ABitRate->RowTop() + 5);
  ASSERT_EQ(inspector->GetEditingItem(), form->ABitRate);
  auto* combo = static_cast<TJyComboBox*>(form->ABitRate->Editor());
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(inspector->GetSelectedItem(), form->ABitRate);
  EXPECT_EQ(inspector->GetEditingItem(), form->ABitRate);
  EXPECT_EQ(combo->GetItemIndex(), 3);
  EXPECT_EQ(form->ABitRate->GetValue(), "128000");
  // The same list editor on a row with rows below moves on, leaving its line as it was.
  Key(VK_UP);
  EXPECT_EQ(inspector->GetSelectedItem(), inspector->GetItems()->GetItem(9));
  EXPECT_EQ(form->ABitRate->GetItemIndex(), 3);
}

// A list the keys opened has no opening click whose release to let pass: the first click on a
// line picks it, and the row follows.
TEST_F(OutputFormatInspectorTest, AClickPicksALineInAListTheKeysOpened) {
  TJyInspector* inspector = form->OFormat;
  form->Size->SetItemIndex(0);
  Click(inspector, inspector->GetSplitterPosition() + 20, form->Size->RowTop() + 5);
  auto* combo = static_cast<TJyComboBox*>(form->Size->Editor());
  AltKey(VK_DOWN);
  ASSERT_TRUE(combo->GetDroppedDown());
  TJyPopupList* list = combo->GetPopupList();
  EXPECT_TRUE(list->GetArmed());
  MoveTo(list, 20, 2 + 16 + 4);
  Click(list, 20, 2 + 16 + 4);
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_EQ(combo->GetItemIndex(), 1);
  Click(inspector, inspector->GetSplitterPosition() + 20, form->Fps->RowTop() + 5);
  EXPECT_EQ(form->Size->GetItemIndex(), 1);
  EXPECT_EQ(form->Size->GetValue(), "640x480");
}

// Tab reaches the grid from the dialog's other controls, lands on a row, and leaves again.
TEST_F(OutputFormatInspectorTest, TabReachesTheGridAndTheKeysWorkThere) {
  TJyInspector* inspector = form->OFormat;
  TButton* button = ButtonBelowTheGrid();
  EXPECT_TRUE(inspector->GetTabStop());
  button->SetFocus();
  Pump();
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), inspector->GetHandle());
  EXPECT_EQ(inspector->GetSelectedItem(), form->Video) << "the first row, to move on from by the arrows";
  Key(VK_DOWN);
  ASSERT_EQ(inspector->GetEditingItem(), form->VCodec);
  EXPECT_EQ(GetFocus(), form->VCodec->Editor()->GetHandle());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), button->GetHandle());
  InputKey(VK_SHIFT, true);
  Key(VK_TAB);
  InputKey(VK_SHIFT, false);
  Pump();
  EXPECT_NE(GetFocus(), button->GetHandle());
  EXPECT_TRUE(IsChild(inspector->GetHandle(), GetFocus()) || GetFocus() == inspector->GetHandle());
}

TEST_F(OutputFormatInspectorTest, CategoryRowsAreReadOnlyAndRowsFollowEnabled) {
  TJyInspector* inspector = form->OFormat;
  Click(inspector, 60, form->Video->RowTop() + 5);
  EXPECT_EQ(inspector->GetSelectedItem(), form->Video);
  EXPECT_EQ(inspector->GetEditingItem(), nullptr);
  form->VCodec->SetEnabled(false);
  Click(inspector, inspector->GetSplitterPosition() + 20, form->VCodec->RowTop() + 5);
  EXPECT_EQ(inspector->GetSelectedItem(), form->Video);
  EXPECT_EQ(inspector->GetEditingItem(), nullptr);

  // Switching off the row being edited closes its editor and repaints the whole row.
  form->VCodec->SetEnabled(true);
  Click(inspector, inspector->GetSplitterPosition() + 20, form->VCodec->RowTop() + 5);
  ASSERT_EQ(inspector->GetEditingItem(), form->VCodec);
  Pump();
  form->VCodec->SetEnabled(false);
  EXPECT_EQ(inspector->GetEditingItem(), nullptr);
  EXPECT_FALSE(form->VCodec->Editor()->GetVisible());
  TRect update;
  ASSERT_TRUE(GetUpdateRect(inspector->GetHandle(), &update, FALSE));
  const Integer top = form->VCodec->RowTop();
  EXPECT_EQ(update, Rect(0, top, inspector->GetClientWidth(), top + inspector->GetRowHeight()));
}

// Tab with a row's list down, the pointer resting outside the list (which holds the mouse then),
// moves on as it does with the list up, and the list goes with the focus rather than stay over
// the dialog.
TEST_F(OutputFormatInspectorTest, TabWithTheListDownMovesOnAndClosesIt) {
  TJyInspector* inspector = form->OFormat;
  TButton* button = ButtonBelowTheGrid();
  Click(inspector, inspector->GetSplitterPosition() + 20, form->VCodec->RowTop() + 5);
  auto* combo = static_cast<TJyComboBox*>(form->VCodec->Editor());
  AltKey(VK_DOWN);
  ASSERT_TRUE(combo->GetDroppedDown());
  ASSERT_EQ(GetCapture(), combo->GetPopupList()->GetHandle());
  Key(VK_TAB);
  EXPECT_EQ(GetFocus(), button->GetHandle());
  EXPECT_FALSE(combo->GetDroppedDown());
  EXPECT_FALSE(IsWindowVisible(combo->GetPopupList()->GetHandle()));
  EXPECT_EQ(GetCapture(), nullptr);
}
