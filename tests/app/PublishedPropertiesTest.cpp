// What each control of the toolkit publishes, read from its type information: a form text may set
// these and nothing else on it, and the writer stores no other. The classes are found by name, as
// the form reader finds them (their headers cannot all meet in one source); a class no form
// names is given by its class record.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "rtl/ClassRegistry.h"
#include "rtl/TypInfo.h"
#include "toolkit/controls/WbButton.h"

namespace {

// What every control publishes through the framework's component and control classes.
const char kControl[] = "Name Tag Left Top Width Height Cursor Hint HelpType HelpKeyword HelpContext";
// ... and the styled container, the base of the editors and the list and tree containers.
const char kContainer[] = "FakeStyleController TabStop";
// ... and the edit framework's control.
const char kEditor[] = "RepositoryItem PropertiesEvents OnFocusChanged";

// The control properties and events most editors publish.
const char kEditControls[] =
    "Anchors AutoSize BeepOnEnter Constraints DragCursor DragKind DragMode Enabled ImeMode ImeName ParentColor "
    "ParentFont ParentShowHint PopupMenu Properties ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder "
    "TabStop Visible";
// A class can take this list only when it publishes all twenty names, because a row can add names
// but has no way to take one away. That is why TkvBlobEdit and TkvCurrencyEdit, which have no
// OnMouseEnter or OnMouseLeave, spell their events out. TkvMemo goes the other way: it uses these
// events but lists its own control properties, having neither AutoSize nor BeepOnEnter. Adding a
// name here demands it of each class whose row uses the list.
const char kEditEvents[] =
    "OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEditing OnEndDock OnEndDrag OnEnter OnExit OnKeyDown "
    "OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag";

// One row of the table: a class and the exact set of names it has to publish. Expected turns the
// row into that set and the test compares it with the type information. Rows are filled by
// position, so the order of the fields is part of the table's format; the last two have defaults,
// and most rows leave them out.
struct Published {
  // Serves both as the key for GetClass and as the label in failure messages. For a row that gives
  // a class record it is only the label, so a misspelling there would not make the lookup fail.
  const char* className;
  // The lists are merged into one set, so their order, and how the names are divided among them,
  // makes no difference. Neighbouring literals with no comma between them are joined by the
  // compiler into one list, so each piece that continues needs its trailing blank: without it
  // "OnKeyDown " and "OnKeyPress" would become the single name OnKeyDownOnKeyPress, reported as
  // not published, while the two real names were reported as published besides.
  std::vector<const char*> lists;  // the names, in lists separated by blanks
  // Looked up among the registered classes, not among the rows of this table, so it may name a
  // class with no row of its own, such as TButton. Its names are read from its type information at
  // run time, and the row's lists then hold only what comes on top: TJyComboBox is everything
  // TJyPopupEdit publishes plus nine names. A property added to the base is therefore expected of
  // this class too, with no change to its row.
  const char* alike = nullptr;     // a class whose whole published list this one publishes too
  // When set, it is called instead of looking the class up by name. Holding a function rather than
  // the record itself means the record is only asked for while the test runs, not while the table
  // is being initialised. Since the fields are filled by position, a row that uses it must first
  // give alike, if only as nullptr, as the TWbControlButton row does.
  TClass (*unregistered)() noexcept = nullptr;  // the class record of a class no form names
};

// The comparison runs both ways, so publishing a new property on a control, or withdrawing one,
// needs the same change in its row. A change in a shared base touches more: the constants above
// serve many rows, while rows naming a class in alike follow that class by themselves. Such rows
// also leave out kControl, since those names arrive with the base's list. The order of the rows
// does not matter, as each is looked up and checked on its own.
const Published kClasses[] = {
    // The foundation's scroll bar and push button.
    {"TkvScrollBar",
     {kControl,
      "Kind LargeChange SmallChange Min Max PageSize Position UnlimitedTracking LookAndFeel Ctl3D OnChange OnScroll "
      "Align Anchors Constraints DragCursor DragKind DragMode Enabled ParentCtl3D ParentShowHint PopupMenu ShowHint "
      "Visible OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
      "OnStartDock OnStartDrag"}},
    // The framework's button, and what the toolkit's adds.
    {"TkvButton",
     {"Action Anchors BiDiMode Cancel Caption Colors Constraints Default DropDownMenu Enabled Glyph Kind Layout "
      "LookAndFeel Margin ModalResult NumGlyphs ParentBiDiMode ParentShowHint PopupAlignment ShowHint Spacing "
      "TabOrder TabStop UseSystemPaint Visible CanBeFocused GroupIndex Down AllowAllUp OnDropDownMenuPopup OnEnter "
      "OnExit OnGetDrawParams PopupMenu"},
     "TButton"},
    // The text editors.
    {"TkvTextEdit", {kControl, kContainer, kEditor, kEditControls, kEditEvents, "Text"}},
    {"TkvMaskEdit", {kControl, kContainer, kEditor, kEditControls, kEditEvents, "Text"}},
    {"TkvComboBox", {kControl, kContainer, kEditor, kEditControls, kEditEvents, "Text ItemIndex"}},
    {"TkvPopupEdit", {kControl, kContainer, kEditor, kEditControls, kEditEvents, "Text"}},
    {"TkvMemo",
     {kControl, kContainer, kEditor, kEditEvents,
      "Align Anchors Constraints DragCursor DragKind DragMode Enabled ImeMode ImeName Lines ParentColor ParentFont "
      "ParentShowHint PopupMenu Properties ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder TabStop "
      "Visible"}},
    // The display editors, the list view and the shell tree.
    {"TkvListView",
     {kControl, kContainer,
      "AllocBy Checkboxes ColumnClick Columns HideSelection HotTrack HoverTime IconOptions ItemIndex Items "
      "LargeImages MultiSelect OwnerData OwnerDraw ReadOnly RowSelect ShowColumnHeaders ShowWorkAreas SmallImages "
      "SortType StateImages ViewStyle",
      "OnAdvancedCustomDraw OnAdvancedCustomDrawItem OnAdvancedCustomDrawSubItem OnChange OnChanging OnColumnClick "
      "OnColumnDragged OnColumnRightClick OnCompare OnCreateItemClass OnCustomDraw OnCustomDrawItem "
      "OnCustomDrawSubItem OnData OnDataFind OnDataHint OnDataStateChange OnDeletion OnDrawItem OnEdited OnEditing "
      "OnGetImageIndex OnGetSubItemImage OnInfoTip OnInsert OnSelectItem",
      "Align Anchors BiDiMode Constraints DragCursor DragKind DragMode Enabled ParentBiDiMode ParentColor ParentFont "
      "ParentShowHint PopupMenu ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder TabStop Visible "
      "OnCancelEdit OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit "
      "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TkvCheckBox",
     {kControl, kContainer, kEditor,
      "Action Align Anchors AutoSize Caption Checked Constraints DragCursor DragKind DragMode Enabled "
      "ParentBackground ParentColor ParentFont ParentShowHint PopupMenu Properties ShowHint State Style "
      "StyleDisabled StyleFocused StyleHot TabOrder TabStop Transparent Visible OnClick OnContextPopup OnDragDrop "
      "OnDragOver OnEditing OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown "
      "OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TkvLabel",
     {kControl, kContainer, kEditor,
      "Align Anchors AutoSize Caption Constraints DragCursor DragKind DragMode Enabled FocusControl ParentColor "
      "ParentFont ParentShowHint PopupMenu Properties ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder "
      "Transparent Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter "
      "OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock "
      "OnStartDrag"}},
    {"TkvProgressBar",
     {kControl, kContainer, kEditor,
      "Align Anchors AutoSize Constraints DragCursor DragKind DragMode Enabled ParentColor ParentFont ParentShowHint "
      "PopupMenu Position Properties ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder TabStop Transparent "
      "Visible OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
      "OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TkvShellTreeView",
     {kControl, kContainer,
      "Align Anchors AutoExpand ChangeDelay Constraints DragDropSettings Enabled HideSelection Indent Options "
      "ParentColor ParentFont ParentShowHint PopupMenu RightClickSelect Root ShellListView ShowButtons ShowHint "
      "ShowInfoTips ShowLines ShowRoot StateImages Style StyleDisabled StyleFocused StyleHot TabOrder TabStop "
      "TreeHotTrack Visible",
      "OnAddFolder OnChange OnChanging OnClick OnCollapsed OnCollapsing OnDblClick OnEdited OnEditing OnEnter OnExit "
      "OnExpanded OnExpanding OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnShellChange"}},
    // The further registered editors.
    {"TkvButtonEdit", {kControl, kContainer, kEditor, kEditControls, kEditEvents, "Text"}},
    {"TkvImage",
     {kControl, kContainer, kEditor,
      "Properties Picture Transparent OnGetGraphicClass Align Anchors AutoSize Constraints DragCursor DragKind "
      "DragMode Enabled ParentColor ParentShowHint PopupMenu Style StyleDisabled StyleFocused StyleHot TabOrder "
      "TabStop Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEditing OnEndDock OnEndDrag OnEnter "
      "OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TkvBlobEdit",
     {kControl, kContainer, kEditor,
      "Properties Text AutoSize BeepOnEnter ImeMode ImeName ParentFont ShowHint Anchors Constraints DragCursor "
      "DragKind DragMode Enabled ParentColor ParentShowHint PopupMenu Style StyleDisabled StyleFocused StyleHot "
      "TabOrder TabStop Visible BiDiMode ParentBiDiMode OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver "
      "OnEditing OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp "
      "OnStartDrag OnEndDock OnStartDock"}},
    {"TkvCurrencyEdit",
     {kControl, kContainer, kEditor, kEditControls,
      "Value EditValue BiDiMode ParentBiDiMode OnClick OnContextPopup OnDblClick OnEditing OnEnter OnExit OnKeyDown "
      "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnEndDock OnStartDock"}},
    {"TkvHyperLinkEdit",
     {kControl, kContainer, kEditor, kEditControls,
      "Text BiDiMode ParentBiDiMode OnClick OnContextPopup OnDblClick OnEditing OnEnter OnExit OnKeyDown OnKeyPress "
      "OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnEndDock OnStartDock"}},
    {"TkvCalcEdit",
     {kControl, kContainer, kEditor, kEditControls,
      "Value EditValue BiDiMode ParentBiDiMode OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEditing "
      "OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDrag OnEndDock "
      "OnStartDock"}},
    // "The framework's usual control properties and events": those of the text editor.
    {"TkvSpinEdit", {kControl, kContainer, kEditor, kEditControls, kEditEvents, "Value"}},
    {"TkvTimeEdit", {kControl, kContainer, kEditor, kEditControls, kEditEvents, "EditValue Time"}},
    {"TkvDateEdit",
     {kControl, kContainer, kEditor, kEditControls, kEditEvents, "Date EditValue BiDiMode ParentBiDiMode"}},
    {"TkvImageComboBox",
     {kControl, kContainer, kEditor, kEditControls,
      "EditValue ItemIndex OnClick OnContextPopup OnEditing OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown "
      "OnMouseMove OnMouseUp"}},
    {"TkvMRUEdit", {kControl, kContainer, kEditor, kEditControls, kEditEvents, "Text"}},
    {"TkvRadioGroup",
     {kControl, kContainer, kEditor,
      "Properties ItemIndex Alignment Align Anchors BiDiMode Caption Constraints Ctl3D DragCursor DragKind DragMode "
      "Enabled ParentBackground ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint "
      "Style StyleDisabled StyleFocused StyleHot TabOrder TabStop Transparent Visible OnClick OnContextPopup "
      "OnDragDrop OnDragOver OnEditing OnEndDock OnEndDrag OnEnter OnExit OnStartDock OnStartDrag"}},
    {"TkvRadioButton", {"LookAndFeel PopupMenu ParentBackground Transparent"}, "TRadioButton"},
    // The bars and the ribbon.
    {"TqzBarDockControl",
     {kControl,
      "Align AllowDocking AllowZeroSizeInDesignTime Anchors BarManager Color ParentColor SunkenBorder UseOwnColor "
      "UseOwnSunkenBorder Visible BackgroundBitmap OnClick OnDblClick OnMouseDown OnMouseMove OnMouseUp OnResize"}},
    {"TqzRibbon",
     {kControl,
      "ApplicationButton BarManager ColorSchemeName DocumentName Fonts HelpButtonScreenTip PopupMenuItems "
      "QuickAccessToolbar ShowTabGroups ShowTabHeaders SupportNonClientDrawing Tabs TabOrder TabStop Enabled "
      "DragCursor DragKind DragMode OnApplicationMenuClick OnHelpButtonClick OnHideMinimizedByClick "
      "OnMoreCommandsExecute OnTabChanged OnTabChanging OnTabGroupCollapsed OnTabGroupExpanded OnClick "
      "OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress "
      "OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnMouseWheel OnMouseWheelDown "
      "OnMouseWheelUp OnResize OnStartDock OnStartDrag"}},
    // The panel and tab control set.
    {"TWbMaskEdit",
     {kControl,
      "Alignment Color DisabledColor FocusColor FrameColor FrameController FrameControllerNotifications "
      "FrameHotColor FrameHotStyle FrameHotTrack FrameSides FrameStyle FrameVisible FramingPreference ReadOnly "
      "ReadOnlyColor ReadOnlyColorOnFocus TabOnEnter OnMouseEnter OnMouseLeave OnValidateError",
      "Align Anchors AutoSelect AutoSize BiDiMode CharCase Constraints Ctl3D DragCursor DragKind DragMode Enabled "
      "EditMask Font HideSelection ImeMode ImeName MaxLength OEMConvert ParentBiDiMode ParentColor ParentCtl3D "
      "ParentFont ParentShowHint PasswordChar PopupMenu ShowHint TabOrder TabStop Text Visible OnChange OnClick "
      "OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress "
      "OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TWbSpinButtons",
     {kControl,
      "Color ParentColor Delay InitialDelay Direction Enabled Flat FocusControl GlyphUpRight GlyphDownLeft "
      "NumGlyphsUpRight NumGlyphsDownLeft Orientation TabStop OnUpRightClick OnDownLeftClick",
      "Align Anchors Constraints Ctl3D DragCursor DragKind DragMode ParentCtl3D ParentShowHint PopupMenu ShowHint "
      "TabOrder Visible OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnStartDock "
      "OnStartDrag"}},
    {"TWbSpinEdit",
     {kControl,
      "AllowBlank AllowKeyEdit Alignment BlankValue ButtonUpGlyph ButtonDownGlyph ButtonUpNumGlyphs "
      "ButtonDownNumGlyphs ButtonWidth CheckRange Decimals Direction FlatButtonColor FlatButtons Increment "
      "IntegersOnly Max Min Orientation PageSize Value OnChanging OnButtonClick OnMouseWheel OnMouseWheelDown "
      "OnMouseWheelUp",
      // The framed edit's, but EditMask, MaxLength, Text and OnValidateError.
      "Color DisabledColor FocusColor FrameColor FrameController FrameControllerNotifications FrameHotColor "
      "FrameHotStyle FrameHotTrack FrameSides FrameStyle FrameVisible FramingPreference ReadOnly ReadOnlyColor "
      "ReadOnlyColorOnFocus TabOnEnter OnMouseEnter OnMouseLeave",
      "Align Anchors AutoSelect AutoSize BiDiMode CharCase Constraints Ctl3D DragCursor DragKind DragMode Enabled "
      "Font HideSelection ImeMode ImeName OEMConvert ParentBiDiMode ParentColor ParentCtl3D ParentFont "
      "ParentShowHint PasswordChar PopupMenu ShowHint TabOrder TabStop Visible OnChange OnClick OnContextPopup "
      "OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown "
      "OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TWbCheckBox",
     {kControl,
      "Alignment AlignmentVertical AllowGrayed Checked State CustomGlyphs UseCustomGlyphs DisabledColor FillColor "
      "FocusColor FrameColor FrameController FrameControllerNotifications HighlightColor HotTrack HotTrackColor "
      "HotTrackColorType HotTrackStyle LightTextStyle TextStyle TextHighlightColor TextShadowColor TextShadowDepth "
      "ReadOnly ReadOnlyColor ReadOnlyColorOnFocus TabOnEnter Transparent TransparentColor WinMaskColor "
      "OnMouseEnter OnMouseLeave",
      "Action Align Anchors BiDiMode Caption Color Constraints DragCursor DragKind DragMode Enabled Font "
      "ParentBiDiMode ParentColor ParentFont ParentShowHint PopupMenu ShowHint TabOrder TabStop Visible OnClick "
      "OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
      "OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TWbControlButton",
     {kControl,
      "Flat Glyph NumGlyphs Delay InitialDelay RepeatClicks Style OnMouseEnter OnMouseLeave Action Caption Color "
      "DragCursor DragKind DragMode Enabled ParentShowHint PopupMenu ShowHint Visible OnClick OnContextPopup "
      "OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag",
      // Beside Color, so that a button following its parent's colour is read back so.
      "ParentColor"},
     nullptr,
     &TWbControlButton::ClassInfo},
    {"TWbPanel",
     {kControl,
      "Alignment AlignmentVertical BorderInner BorderOuter BorderSides BorderColor BorderHighlight BorderShadow "
      "BorderWidth BevelWidth FlatColor FlatColorAdjustment FrameController FrameControllerNotifications "
      "FullRepaint GradientColorStyle GradientColorStart GradientColorStop GradientDirection GridColor GridStyle "
      "GridXSize GridYSize Locked ShowDockClientCaptions ShowGrid TextMargin Transparent VisualStyle WordWrap "
      "OnMouseEnter OnMouseLeave OnPaint",
      "Align Anchors AutoSize BiDiMode Caption Color Constraints Ctl3D DockSite DragCursor DragKind DragMode Enabled "
      "Font ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint TabOrder TabStop "
      "UseDockManager Visible OnCanResize OnClick OnConstrainedResize OnContextPopup OnDblClick OnDockDrop "
      "OnDockOver OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnGetSiteInfo OnMouseDown OnMouseMove "
      "OnMouseUp OnResize OnStartDock OnStartDrag OnUnDock"}},
    {"TWbGroupBox",
     {kControl,
      "GroupStyle Alignment BevelWidth BorderColor BorderInner BorderOuter BorderSides BorderWidth Caption Color "
      "FlatColor FlatColorAdjustment FrameController FrameControllerNotifications GradientColorStyle "
      "GradientColorStart GradientColorStop GradientDirection ShowDockClientCaptions Transparent VisualStyle",
      // The panel's usual framework properties and events, less what the group box leaves out.
      "Align Anchors BiDiMode Constraints Ctl3D DockSite DragCursor DragKind DragMode Enabled Font ParentBiDiMode "
      "ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint TabOrder TabStop Visible OnClick "
      "OnContextPopup OnDblClick OnDockDrop OnDockOver OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit "
      "OnGetSiteInfo OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnResize OnStartDock OnStartDrag "
      "OnUnDock"}},
    {"TWbBmpButton",
     {kControl,
      "Bitmaps AllowAllUp ButtonBorder ButtonSize ButtonStyle CaptionDownOffset Color Down GroupIndex Layout Margin "
      "ModalResult ShowDownPattern ShowFocus Spacing OnMouseEnter OnMouseLeave Action Anchors Caption Constraints "
      "DragCursor DragKind DragMode Enabled Font ParentFont ParentShowHint PopupMenu ShowHint TabOrder TabStop "
      "Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown "
      "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TWbTrackBar",
     {kControl,
      "CustomThumb HighlightColor HotTrackColor HotTrackColorType Max Min Orientation PageSize PointerType Position "
      "ShowFocusRect ShowTicks TabOnEnter ThumbStyle TickColor TickStep TickStyle TrackColor TrackOffset TrackFrame "
      "TrackFrameColor TrackWidth Transparent OnChange OnChanging OnDrawTick OnMouseEnter OnMouseLeave",
      "Align Anchors Color Constraints DragCursor DragKind DragMode Enabled ParentColor ParentShowHint PopupMenu "
      "ShowHint TabOrder TabStop Visible OnClick OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter "
      "OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
    {"TWbPageControl",
     {kControl,
      "ActivePage ActivePageDefault SaveResources DblClickUndocks Align AlignTabs AllowTabDragging Anchors "
      "BackgroundColor BoldCurrentTab Color UseColoredTabs Constraints CutCornerSize DockSite DragCursor DragKind "
      "DragMode Enabled Font FlatColor FlatColorAdjustment ImageAlignment ImageMargin ImagePosition "
      "ImageAlignmentVertical HotTrack HotTrackColor HotTrackColorType HotTrackStyle Images Margin MultiLine "
      "ParentBackgroundColor ParentColor ParentFont ParentShowHint PopupMenu RowIndent RowOverlap ShowCardFrame "
      "ShowCloseButton ShowMenuButton ShowFocusRect ShowFullFrame ShowHint ShowShadow SoftCorners TabOverlap "
      "TextOrientation TabColors TabHeight TabHints TabIndex TabOrder TabOrientation TabSequence TabStop TabStyle "
      "TabWidth TextColors TextAlignment TextAlignmentVertical Transparent UseGradients",
      "OnChange OnChanging OnClick OnClose OnContextPopup OnDblClick OnDockDrop OnDockOver OnDragDrop OnDragOver "
      "OnEndDock OnEndDrag OnEnter OnExit OnGetSiteInfo OnGetTextColor OnMouseDown OnMouseMove OnMouseUp "
      "OnPageChange OnPaintBackground OnPaintCardBackground OnPaintTabBackground OnStartDock OnStartDrag "
      "OnTabClick OnTabOrderChange OnUnDock"}},
    {"TWbTabSheet",
     {kControl,
      "Color DisabledIndex ImageIndex PageIndex TabEnabled TabVisible OnPaintBackground Caption Constraints Enabled "
      "Font ParentFont ParentShowHint PopupMenu ShowHint OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver "
      "OnEnter OnExit OnMouseDown OnMouseMove OnMouseUp OnResize"}},
    // The inspector's controls.
    {"TJyEdit",
     {kControl,
      "Alignment AutoSelect AutoSize BorderStyle Color Glyph InnerMargins ParentColor ParentFont PasswordChar "
      "PreviewBorder ReadOnly ShowPreview TabStop Text VerticalAlignment Visible WantTabs Align Anchors BiDiMode "
      "Constraints Enabled Font ShowHint TabOrder OnChange OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver "
      "OnEndDock OnEndDrag OnEnter OnExit OnGlyphClick OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove "
      "OnMouseUp OnStartDock OnStartDrag OnCustomPreviewDraw"}},
    {"TJyPopupEdit", {"OnButtonClick HideFocus Style OnCloseUp OnSelect"}, "TJyEdit"},
    {"TJyComboBox",
     {"DisplayMode DropDownColor HighlightTextColor SelectionColor DropDownCount Images ItemHeight ItemIndex Items"},
     "TJyPopupEdit"},
    {"TJyInspector",
     {kControl,
      "Align Anchors Associate BiDiMode BorderStyle ButtonsStyle CategoriesColor CollapseGlyph Constraints Color "
      "Ctl3D GridColor Enabled EnableVisualStyles ExpandGlyph Font HideTopLevel Hint Images Items ItemsArrange "
      "MarginColor Options RowHeight ParentColor ParentFont PopupMenu ShowHint SelectionColor SplitterPosition Style "
      "SuffixWidth TabOrder TabStop",
      "OnChange OnClick OnDblClick OnDragDrop OnDragOver OnEdit OnEndDrag OnEnter OnExecute OnExit OnExpand "
      "OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseWheelDown OnMouseWheelUp OnMouseUp OnSelectItem "
      "OnStartDrag OnSuffixEdit OnToolbarClick OnVerticalScroll"}},
};

// Collects the property names from the type information of a class. The rows list the names from
// the framework's base classes along with the control's own, so they hold only because GetPropList
// reports inherited properties too. Both sides of the comparison rely on this function: the test
// calls it for the control, and Expected for the class named in alike. It makes no check for a
// null class, so callers establish that the class exists first.
std::set<String> NamesOf(TClass AClass) {
  std::set<String> names;
  // Only the name is kept; the type of a property and its accessors play no part in the test.
  // Events come through the same list as other properties, which is why the rows mix both. The set
  // drops any repeated name and leaves the names sorted, as the comparison later needs.
  for (const TPropInfo* info : GetPropList(AClass)) names.insert(info->Name);
  return names;
}

// Builds the full set of names a row asks for: the whole list of the alike class, if there is one,
// and then every word of the row's own lists. For TkvTextEdit the lists hold 11, 2, 3, 23, 20 and
// 1 names, 60 together, but TabStop stands in both kContainer and kEditControls, so the set has
// 59. The caller must already have made sure that the alike class is registered.
std::set<String> Expected(const Published& P) {
  std::set<String> names;
  // This assignment replaces the whole set, so it has to come before the row's own names are
  // inserted; after the loop it would throw them away.
  if (P.alike) names = NamesOf(GetClass(P.alike));
  // Names that occur in several lists, or that the alike class already supplied, are simply
  // inserted again without effect. TJyInspector, for instance, names Hint itself although kControl
  // has it, so overlapping lists are harmless and need not be trimmed.
  for (const char* list : P.lists) {
    // A fresh stream for each list starts with a clear state. One stream reused for the next list
    // would still carry the end-of-input flag from the previous one, and reading would stop at
    // once unless it was cleared.
    std::istringstream words(list);
    // Extraction skips any run of white space, so double or trailing blanks yield no empty names,
    // and an empty list adds nothing. The loop ends when no further word can be read. The words
    // are taken exactly as written, with no check that they are real property names; a misspelt
    // one comes to light only when the test finds it unpublished.
    for (String word; words >> word;) names.insert(word);
  }
  return names;
}

// Puts the names of one difference on a single line for a failure message, in the order given.
// That order is sorted, because the differences are taken from sets.
String Joined(const std::vector<String>& Names) {
  String text;
  // The separator is chosen while text still holds only the earlier names, so there is no blank at
  // the front: Tag and Text give first "Tag" and then "Tag Text". An empty vector gives an empty
  // string.
  for (const String& name : Names) text += (text.empty() ? "" : " ") + name;
  return text;
}

// Takes each row through the same steps: find the class, read what it publishes, build what the
// row expects, and report the differences in both directions. All failures here are non-fatal, so
// one run lists the deviations of every class instead of stopping at the first.
TEST(PublishedProperties, EachControlPublishesWhatItsClassListsAndNothingElse) {
  for (const Published& p : kClasses) {
    // Adds the class name to any failure raised in the rest of this pass. The messages below do
    // not name the class themselves, so without it there would be no telling which row they belong
    // to. The trace ends with the loop body, so it does not leak into the next row.
    SCOPED_TRACE(p.className);
    // The record given in the row takes precedence, and the registry is asked only when there is
    // none. The cast gives both branches of the conditional the type TClass.
    TClass control = p.unregistered ? p.unregistered() : static_cast<TClass>(GetClass(p.className));
    // Both classes are checked before anything is read from them, because NamesOf and Expected
    // would otherwise be handed a class that was not found. The alike class is looked up only when
    // the row names one.
    if (!control || (p.alike && !GetClass(p.alike))) {
      // The same message covers both cases, and the trace shows only the row's own class. If that
      // class is registered, the one to look for is the class named in its alike field.
      ADD_FAILURE() << "not registered for forms";
      // Skips the comparison for this row only, since there is no class to read; the remaining
      // rows are still checked.
      continue;
    }
    // Both are sets of the same type and so sorted by the same ordering, which std::set_difference
    // requires of its two inputs. Plain vectors in the order of the table would not do here.
    const std::set<String> published = NamesOf(control), expected = Expected(p);
    std::vector<String> missing, extra;
    // Names the row asks for that the class does not publish. With Tag and Text expected and Tag
    // and Value published, this leaves Text. The results are appended through an inserter because
    // their number is not known beforehand.
    std::set_difference(expected.begin(), expected.end(), published.begin(), published.end(),
                        std::back_inserter(missing));
    // The same call with the ranges exchanged, since a set difference works in one direction only:
    // in the example above it leaves Value. This half enforces the "nothing else" of the test's
    // name. A renamed property shows up in both halves, under its old name in the first and its
    // new name here.
    std::set_difference(published.begin(), published.end(), expected.begin(), expected.end(),
                        std::back_inserter(extra));
    // Checking that the difference is empty, rather than comparing the two sets directly, lets the
    // message give just the names that differ instead of two long lists. The text is put together
    // only when the check fails.
    EXPECT_TRUE(missing.empty()) << "not published: " << Joined(missing);
    // Checked even if the line before has failed, so a class that both lacks names and publishes
    // too many reports both in one run.
    EXPECT_TRUE(extra.empty()) << "published besides: " << Joined(extra);
  }
}

}  // namespace
