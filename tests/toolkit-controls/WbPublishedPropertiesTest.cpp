// What each control of the panel and tab control set publishes, read from its type information.

#include <gtest/gtest.h>

#include "tests/rtl/PublishedLists.h"
#include "toolkit/controls/WbBmpBtn.h"
#include "toolkit/controls/WbButton.h"
#include "toolkit/controls/WbEdit.h"
#include "toolkit/controls/WbPanel.h"
#include "toolkit/controls/WbRadChk.h"
#include "toolkit/controls/WbSpnEdt.h"
#include "toolkit/controls/WbTabs.h"
#include "toolkit/controls/WbTrkBar.h"

namespace {

// Checks the property and event names that eleven controls publish against names written out by
// hand. The table pairs a class's type information with its strings of names, and the loop after
// it hands the entries one at a time to PublishesItsList. ClassInfo is called on the class itself,
// so no control, form or window has to exist and a plain TEST is enough, without the VCL fixture.
// The entries are not computed from the classes: publishing one more property, or withdrawing one,
// calls for the same change in the entry of that class.
TEST(WbPublishedProperties, EachControlPublishesItsListAndNothingElse) {
  // The shared names open each of the eleven entries, and this short alias keeps them from
  // drowning the names that differ. They come from a header under tests/rtl, so a change there may
  // reach tests beyond this one. A name belongs in the shared string only if no control leaves it
  // out. Align, for example, is spelled out by eight entries but not by those of TWbControlButton,
  // TWbBmpButton and TWbTabSheet, so it has to stay in the separate strings.
  const char* const control = kPublishedByEveryControl;
  // Names are parted by spaces, and neighbouring literals with no comma between them are joined by
  // the compiler. A literal that continues on the next line therefore has to end in a space:
  // without it "FrameControllerNotifications" and "FrameHotColor" would fuse into one name that no
  // class has. A comma starts a new string of the same entry. Entries do not borrow from each
  // other, so a property shared by several controls is edited in each of them: FrameController
  // stands in five, those of TWbMaskEdit, TWbSpinEdit, TWbCheckBox, TWbPanel and TWbGroupBox.
  const TPublishedList lists[] = {
      {TWbMaskEdit::ClassInfo(),
       {control,
        "Alignment Color DisabledColor FocusColor FrameColor FrameController FrameControllerNotifications "
        "FrameHotColor FrameHotStyle FrameHotTrack FrameSides FrameStyle FrameVisible FramingPreference ReadOnly "
        "ReadOnlyColor ReadOnlyColorOnFocus TabOnEnter OnMouseEnter OnMouseLeave OnValidateError",
        "Align Anchors AutoSelect AutoSize BiDiMode CharCase Constraints Ctl3D DragCursor DragKind DragMode Enabled "
        "EditMask Font HideSelection ImeMode ImeName MaxLength OEMConvert ParentBiDiMode ParentColor ParentCtl3D "
        "ParentFont ParentShowHint PasswordChar PopupMenu ShowHint TabOrder TabStop Text Visible OnChange OnClick "
        "OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress "
        "OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
      {TWbSpinButtons::ClassInfo(),
       {control,
        "Color ParentColor Delay InitialDelay Direction Enabled Flat FocusControl GlyphUpRight GlyphDownLeft "
        "NumGlyphsUpRight NumGlyphsDownLeft Orientation TabStop OnUpRightClick OnDownLeftClick",
        "Align Anchors Constraints Ctl3D DragCursor DragKind DragMode ParentCtl3D ParentShowHint PopupMenu ShowHint "
        "TabOrder Visible OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnStartDock "
        "OnStartDrag"}},
      {TWbSpinEdit::ClassInfo(),
       {control,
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
        "OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
        "OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
      {TWbCheckBox::ClassInfo(),
       {control,
        "Alignment AlignmentVertical AllowGrayed Checked State CustomGlyphs UseCustomGlyphs DisabledColor FillColor "
        "FocusColor FrameColor FrameController FrameControllerNotifications HighlightColor HotTrack HotTrackColor "
        "HotTrackColorType HotTrackStyle LightTextStyle TextStyle TextHighlightColor TextShadowColor "
        "TextShadowDepth ReadOnly ReadOnlyColor ReadOnlyColorOnFocus TabOnEnter Transparent TransparentColor "
        "WinMaskColor OnMouseEnter OnMouseLeave",
        "Action Align Anchors BiDiMode Caption Color Constraints DragCursor DragKind DragMode Enabled Font "
        "ParentBiDiMode ParentColor ParentFont ParentShowHint PopupMenu ShowHint TabOrder TabStop Visible OnClick "
        "OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
        "OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
      {TWbControlButton::ClassInfo(),
       {control,
        "Flat Glyph NumGlyphs Delay InitialDelay RepeatClicks Style OnMouseEnter OnMouseLeave Action Caption Color "
        "DragCursor DragKind DragMode Enabled ParentShowHint PopupMenu ShowHint Visible OnClick OnContextPopup "
        "OnDragDrop OnDragOver OnEndDock OnEndDrag OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag",
        // Beside Color, so that a button following its parent's colour is read back so.
        "ParentColor"}},
      {TWbPanel::ClassInfo(),
       {control,
        "Alignment AlignmentVertical BorderInner BorderOuter BorderSides BorderColor BorderHighlight BorderShadow "
        "BorderWidth BevelWidth FlatColor FlatColorAdjustment FrameController FrameControllerNotifications "
        "FullRepaint GradientColorStyle GradientColorStart GradientColorStop GradientDirection GridColor GridStyle "
        "GridXSize GridYSize Locked ShowDockClientCaptions ShowGrid TextMargin Transparent VisualStyle WordWrap "
        "OnMouseEnter OnMouseLeave OnPaint",
        "Align Anchors AutoSize BiDiMode Caption Color Constraints Ctl3D DockSite DragCursor DragKind DragMode "
        "Enabled Font ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint TabOrder "
        "TabStop UseDockManager Visible OnCanResize OnClick OnConstrainedResize OnContextPopup OnDblClick OnDockDrop "
        "OnDockOver OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter OnExit OnGetSiteInfo OnMouseDown OnMouseMove "
        "OnMouseUp OnResize OnStartDock OnStartDrag OnUnDock"}},
      {TWbGroupBox::ClassInfo(),
       {control,
        "GroupStyle Alignment BevelWidth BorderColor BorderInner BorderOuter BorderSides BorderWidth Caption Color "
        "FlatColor FlatColorAdjustment FrameController FrameControllerNotifications GradientColorStyle "
        "GradientColorStart GradientColorStop GradientDirection ShowDockClientCaptions Transparent VisualStyle",
        // The panel's usual framework properties and events, less what the group box leaves out.
        "Align Anchors BiDiMode Constraints Ctl3D DockSite DragCursor DragKind DragMode Enabled Font "
        "ParentBiDiMode ParentColor ParentCtl3D ParentFont ParentShowHint PopupMenu ShowHint TabOrder TabStop "
        "Visible OnClick OnContextPopup OnDblClick OnDockDrop OnDockOver OnDragDrop OnDragOver OnEndDock OnEndDrag "
        "OnEnter OnExit OnGetSiteInfo OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnResize "
        "OnStartDock OnStartDrag OnUnDock"}},
      {TWbBmpButton::ClassInfo(),
       {control,
        "Bitmaps AllowAllUp ButtonBorder ButtonSize ButtonStyle CaptionDownOffset Color Down GroupIndex Layout "
        "Margin ModalResult ShowDownPattern ShowFocus Spacing OnMouseEnter OnMouseLeave Action Anchors Caption "
        "Constraints DragCursor DragKind DragMode Enabled Font ParentFont ParentShowHint PopupMenu ShowHint "
        "TabOrder TabStop Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver OnEndDock OnEndDrag "
        "OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
      {TWbTrackBar::ClassInfo(),
       {control,
        "CustomThumb HighlightColor HotTrackColor HotTrackColorType Max Min Orientation PageSize PointerType "
        "Position ShowFocusRect ShowTicks TabOnEnter ThumbStyle TickColor TickStep TickStyle TrackColor TrackOffset "
        "TrackFrame TrackFrameColor TrackWidth Transparent OnChange OnChanging OnDrawTick OnMouseEnter OnMouseLeave",
        "Align Anchors Color Constraints DragCursor DragKind DragMode Enabled ParentColor ParentShowHint PopupMenu "
        "ShowHint TabOrder TabStop Visible OnClick OnContextPopup OnDragDrop OnDragOver OnEndDock OnEndDrag OnEnter "
        "OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"}},
      {TWbPageControl::ClassInfo(),
       {control,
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
      {TWbTabSheet::ClassInfo(),
       {control,
        "Color DisabledIndex ImageIndex PageIndex TabEnabled TabVisible OnPaintBackground Caption Constraints "
        "Enabled Font ParentFont ParentShowHint PopupMenu ShowHint OnClick OnContextPopup OnDblClick OnDragDrop "
        "OnDragOver OnEnter OnExit OnMouseDown OnMouseMove OnMouseUp OnResize"}},
  };
  // EXPECT_TRUE rather than ASSERT_TRUE lets the loop go on after a mismatch, so one run reports
  // every class whose list is out of step instead of stopping at the first. A change in a common
  // base class can show up in several entries at once, and seeing them together tells it apart
  // from a slip in a single list. A new control needs only a new entry in the table, as the loop
  // takes its length from the array.
  for (const TPublishedList& list : lists) EXPECT_TRUE(PublishesItsList(list));
}

}  // namespace
