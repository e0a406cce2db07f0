// What the inspector and the edits of its rows publish, read from their type information.

#include <gtest/gtest.h>

#include "tests/rtl/PublishedLists.h"
#include "toolkit/inspector/JyEdit.h"
#include "toolkit/inspector/JyInspector.h"

namespace {

// Compares what the edit, popup edit, combo box and inspector classes publish with lists of names
// written out here. Each row pairs a class's type information with its names, and a loop hands the
// rows one by one to the shared check. No control is created, so the test needs no form, window or
// message loop.
TEST(JyPublishedProperties, EachControlPublishesItsListAndNothingElse) {
  // A row that ends in another class's type information spells out only the names added to that
  // class, so the lists chain: the combo box builds on the popup edit, which builds on the edit. A
  // name belongs in the row of the class that introduces it.
  const TPublishedList lists[] = {
      {TJyEdit::ClassInfo(),
       {kPublishedByEveryControl,
        "Alignment AutoSelect AutoSize BorderStyle Color Glyph InnerMargins ParentColor ParentFont PasswordChar "
        "PreviewBorder ReadOnly ShowPreview TabStop Text VerticalAlignment Visible WantTabs Align Anchors BiDiMode "
        "Constraints Enabled Font ShowHint TabOrder OnChange OnClick OnContextPopup OnDblClick OnDragDrop "
        "OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnGlyphClick OnKeyDown OnKeyPress OnKeyUp OnMouseDown "
        "OnMouseMove OnMouseUp OnStartDock OnStartDrag OnCustomPreviewDraw"}},
      {TJyPopupEdit::ClassInfo(), {"OnButtonClick HideFocus Style OnCloseUp OnSelect"}, TJyEdit::ClassInfo()},
      // Its lines and the chosen one too, so that a combo box read from a form keeps them.
      {TJyComboBox::ClassInfo(),
       {"DisplayMode DropDownColor HighlightTextColor SelectionColor DropDownCount Images ItemHeight ItemIndex Items"},
       TJyPopupEdit::ClassInfo()},
      {TJyInspector::ClassInfo(),
       {kPublishedByEveryControl,
        "Align Anchors Associate BiDiMode BorderStyle ButtonsStyle CategoriesColor CollapseGlyph Constraints Color "
        "Ctl3D GridColor Enabled EnableVisualStyles ExpandGlyph Font HideTopLevel Hint Images Items ItemsArrange "
        "MarginColor Options RowHeight ParentColor ParentFont PopupMenu ShowHint SelectionColor SplitterPosition "
        "Style SuffixWidth TabOrder TabStop",
        "OnChange OnClick OnDblClick OnDragDrop OnDragOver OnEdit OnEndDrag OnEnter OnExecute OnExit OnExpand "
        "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseWheelDown OnMouseWheelUp OnMouseUp "
        "OnSelectItem OnStartDrag OnSuffixEdit OnToolbarClick OnVerticalScroll"}},
  };
  // EXPECT rather than ASSERT, so one class that differs does not hide the result for the rows
  // after it.
  for (const TPublishedList& list : lists) EXPECT_TRUE(PublishesItsList(list));
}

}  // namespace
