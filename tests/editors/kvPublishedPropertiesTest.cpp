// What each of the toolkit's editors and styled controls publishes, read from its type
// information.

#include <gtest/gtest.h>

#include "tests/rtl/PublishedLists.h"
#include "toolkit/editors/kvBlobEdit.h"
#include "toolkit/editors/kvButtonEdit.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvCalc.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvCheckBox.h"
#include "toolkit/editors/kvCurrencyEdit.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/editors/kvHyperLinkEdit.h"
#include "toolkit/editors/kvImage.h"
#include "toolkit/editors/kvImageComboBox.h"
#include "toolkit/editors/kvLabel.h"
#include "toolkit/editors/kvListView.h"
#include "toolkit/editors/kvMRUEdit.h"
#include "toolkit/editors/kvMaskEdit.h"
#include "toolkit/editors/kvMemo.h"
#include "toolkit/editors/kvProgressBar.h"
#include "toolkit/editors/kvRadioGroup.h"
#include "toolkit/editors/kvShellTreeView.h"
#include "toolkit/editors/kvSpinEdit.h"
#include "toolkit/editors/kvTextEdit.h"
#include "toolkit/editors/kvTimeEdit.h"
#include "vcl/StdCtrls.h"

namespace {

// What the styled container and the edit framework's control publish besides every control's.
const char kStyledContainerPublishes[] = "FakeStyleController TabStop";
// These names are added for every entry built on the edit framework. The list view and the shell
// tree take the styled container's names but not these, while the push button, the radio button,
// the clock and the calendar take neither. A name added here is therefore expected of all the
// framework's editors at once, including the label, the image and the progress bar.
const char kEditorPublishes[] = "RepositoryItem PropertiesEvents OnFocusChanged";

// The framework's control properties and events most editors publish.
const char kEditorControlProperties[] =
    "Anchors AutoSize BeepOnEnter Constraints DragCursor DragKind DragMode Enabled ImeMode ImeName ParentColor "
    "ParentFont ParentShowHint PopupMenu Properties ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder "
    "TabStop Visible";
// Only editors that publish this complete set may use the constant; ten entries do, the memo among
// them. The others spell out their events because something is absent. The progress bar has no
// OnClick, OnDblClick or OnEditing, the check box no OnDblClick, and the currency edit no mouse
// enter or leave and no drag events. Adding a name here requires it of all ten, so an event that
// only some of them gain belongs in their own entries.
const char kEditorControlEvents[] =
    "OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEditing OnEndDock OnEndDrag OnEnter OnExit OnKeyDown "
    "OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag";

// Compares the published names of each class with a written list, so publishing a property or
// event, or ceasing to, has to be matched by a change in this table. Stored forms bind these names
// as text, which makes a lost name a break for existing forms and an extra one a lasting promise.
// An editor that is not in the table is not checked here, so a new one needs an entry of its own.
TEST(PublishedProperties, EachEditorPublishesItsListAndNothingElse) {
  // Part of every entry except the radio button's. That one names TRadioButton as a third value
  // and so writes out only the four names that come on top of that class.
  const char* const control = kPublishedByEveryControl;
  // This part brings TabStop with it. An entry that uses it expects TabStop even where its own
  // names leave it out, as the label's do. Other entries, such as the text edit's, get the name
  // from two parts, so the parts of a list may overlap.
  const char* const container = kStyledContainerPublishes;
  // Used together with the container's names, never alone: each entry that has this part also has
  // the two before it. An entry for a new editor normally starts with all three and then adds the
  // names of its own.
  const char* const editor = kEditorPublishes;
  // Each entry holds a class and the parts of its list, with names separated by single spaces.
  // Neighbouring string literals are joined by the compiler, so a line that continues on the next
  // must end with a space; without it two names would fuse into one that no class publishes. A
  // comma starts a new part instead, and no space is needed before it. The order of names follows
  // no single rule: some entries begin with Align, others with Properties or the value. The table
  // is built when the test runs, so the ClassInfo calls are not made during static initialisation.
  const TPublishedList lists[] = {
      // The push button keeps the framework button's OnClick, which stored forms bind.
      {TkvButton::ClassInfo(),
       {control,
        "Action Anchors BiDiMode Cancel Caption Colors Constraints Default DropDownMenu Enabled Glyph Kind Layout "
        "LookAndFeel Margin ModalResult NumGlyphs ParentBiDiMode ParentShowHint PopupAlignment ShowHint Spacing "
        "TabOrder TabStop UseSystemPaint Visible CanBeFocused GroupIndex Down AllowAllUp OnDropDownMenuPopup OnEnter "
        "OnExit OnGetDrawParams PopupMenu OnClick"}},
      {TkvRadioButton::ClassInfo(), {"LookAndFeel PopupMenu ParentBackground Transparent"}, TRadioButton::ClassInfo()},
      // The text editors.
      {TkvTextEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents, "Text"}},
      {TkvMaskEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents, "Text"}},
      {TkvComboBox::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents, "Text ItemIndex"}},
      {TkvPopupEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents, "Text"}},
      {TkvMemo::ClassInfo(),
       {control, container, editor, kEditorControlEvents,
        "Align Anchors Constraints DragCursor DragKind DragMode Enabled ImeMode ImeName Lines ParentColor ParentFont "
        "ParentShowHint PopupMenu Properties ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder TabStop "
        "Visible"}},
      // The display editors, the list view and the shell tree.
      {TkvListView::ClassInfo(),
       {control, container,
        "AllocBy Checkboxes ColumnClick Columns HideSelection HotTrack HoverTime IconOptions ItemIndex Items "
        "LargeImages MultiSelect OwnerData OwnerDraw ReadOnly RowSelect ShowColumnHeaders ShowWorkAreas SmallImages "
        "SortType StateImages ViewStyle",
        "OnAdvancedCustomDraw OnAdvancedCustomDrawItem OnAdvancedCustomDrawSubItem OnChange OnChanging OnColumnClick "
        "OnColumnDragged OnColumnRightClick OnCompare OnCreateItemClass OnCustomDraw OnCustomDrawItem "
        "OnCustomDrawSubItem OnData OnDataFind OnDataHint OnDataStateChange OnDeletion OnDrawItem OnEdited OnEditing "
        "OnGetImageIndex OnGetSubItemImage OnInfoTip OnInsert OnSelectItem",
        "Align Anchors BiDiMode Constraints DragCursor DragKind DragMode Enabled ParentBiDiMode ParentColor "
        "ParentFont ParentShowHint PopupMenu ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder TabStop "
        "Visible OnCancelEdit OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter "
        "OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
      {TkvCheckBox::ClassInfo(),
       {control, container, editor,
        "Action Align Anchors AutoSize Caption Checked Constraints DragCursor DragKind DragMode Enabled "
        "ParentBackground ParentColor ParentFont ParentShowHint PopupMenu Properties ShowHint State Style "
        "StyleDisabled StyleFocused StyleHot TabOrder TabStop Transparent Visible OnClick OnContextPopup OnDragDrop "
        "OnDragOver OnEditing OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown "
        "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
      {TkvLabel::ClassInfo(),
       {control, container, editor,
        "Align Anchors AutoSize Caption Constraints DragCursor DragKind DragMode Enabled FocusControl ParentColor "
        "ParentFont ParentShowHint PopupMenu Properties ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder "
        "Transparent Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter "
        "OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp "
        "OnStartDock OnStartDrag"}},
      {TkvProgressBar::ClassInfo(),
       {control, container, editor,
        "Align Anchors AutoSize Constraints DragCursor DragKind DragMode Enabled ParentColor ParentFont "
        "ParentShowHint PopupMenu Position Properties ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder "
        "TabStop Transparent Visible OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit "
        "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock "
        "OnStartDrag"}},
      {TkvShellTreeView::ClassInfo(),
       {control, container,
        "Align Anchors AutoExpand ChangeDelay Constraints DragDropSettings Enabled HideSelection Indent Options "
        "ParentColor ParentFont ParentShowHint PopupMenu RightClickSelect Root ShellListView ShowButtons ShowHint "
        "ShowInfoTips ShowLines ShowRoot StateImages Style StyleDisabled StyleFocused StyleHot TabOrder TabStop "
        "TreeHotTrack Visible",
        "OnAddFolder OnChange OnChanging OnClick OnCollapsed OnCollapsing OnDblClick OnEdited OnEditing OnEnter "
        "OnExit OnExpanded OnExpanding OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp "
        "OnShellChange"}},
      // The further editors.
      {TkvButtonEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents, "Text"}},
      {TkvImage::ClassInfo(),
       {control, container, editor,
        "Properties Picture Transparent OnGetGraphicClass Align Anchors AutoSize Constraints DragCursor DragKind "
        "DragMode Enabled ParentColor ParentShowHint PopupMenu Style StyleDisabled StyleFocused StyleHot TabOrder "
        "TabStop Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEditing OnEndDock OnEndDrag "
        "OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
      {TkvBlobEdit::ClassInfo(),
       {control, container, editor,
        "Properties Text AutoSize BeepOnEnter ImeMode ImeName ParentFont ShowHint Anchors Constraints DragCursor "
        "DragKind DragMode Enabled ParentColor ParentShowHint PopupMenu Style StyleDisabled StyleFocused StyleHot "
        "TabOrder TabStop Visible BiDiMode ParentBiDiMode OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver "
        "OnEditing OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp "
        "OnStartDrag OnEndDock OnStartDock"}},
      {TkvCurrencyEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties,
        "Value EditValue BiDiMode ParentBiDiMode OnClick OnContextPopup OnDblClick OnEditing OnEnter OnExit "
        "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnEndDock OnStartDock"}},
      {TkvHyperLinkEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties,
        "Text BiDiMode ParentBiDiMode OnClick OnContextPopup OnDblClick OnEditing OnEnter OnExit OnKeyDown "
        "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnEndDock OnStartDock"}},
      {TkvCalcEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties,
        "Value EditValue BiDiMode ParentBiDiMode OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEditing "
        "OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDrag "
        "OnEndDock OnStartDock"}},
      // "The framework's usual control properties and events": those of the text editor.
      {TkvSpinEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents, "Value"}},
      {TkvTimeEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents, "EditValue Time"}},
      {TkvDateEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents,
        "Date EditValue BiDiMode ParentBiDiMode"}},
      {TkvImageComboBox::ClassInfo(),
       {control, container, editor, kEditorControlProperties,
        "EditValue ItemIndex OnClick OnContextPopup OnEditing OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
        "OnMouseDown OnMouseMove OnMouseUp"}},
      {TkvMRUEdit::ClassInfo(),
       {control, container, editor, kEditorControlProperties, kEditorControlEvents, "Text"}},
      {TkvRadioGroup::ClassInfo(),
       {control, container, editor,
        "Properties ItemIndex Alignment Align Anchors BiDiMode Caption Constraints Ctl3D DragCursor DragKind "
        "DragMode Enabled ParentBackground ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint "
        "PopupMenu ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder TabStop Transparent Visible OnClick "
        "OnContextPopup OnDragDrop OnDragOver OnEditing OnEndDock OnEndDrag OnEnter OnExit OnStartDock "
        "OnStartDrag"}},
      // The date edit's drop-down: the clock, and the calendar, which publishes nothing of its own.
      {TkvClock::ClassInfo(), {control, "Color MinuteDotColor Time"}},
      {TkvCustomCalendar::ClassInfo(), {control}},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every class
  // whose list is out of date. A change to one of the shared constants can make many entries fail
  // together; in that case look at the constant before editing the entries. No message is added
  // here, so the details of a failure come from what PublishesItsList returns.
  for (const TPublishedList& list : lists) EXPECT_TRUE(PublishesItsList(list));
}

}  // namespace
