/*
 * Binds one skin to fixed tables of groups, elements, colours and properties, so that painters
 * read array slots instead of searching by name. SetSkin and SkinChanged both lead to
 * InitializeSkinInfo, which fills groups, then elements, then properties, and then adjusts colours
 * and form frames, later steps reading what earlier ones left in the member arrays. Binding can
 * itself change the skin, so it may be re-entered through SkinChanged, and the nested and outer
 * runs share those arrays. A deferred object does all this at its first question. The user skin's
 * class also passes changes on to the root look-and-feel.
 */
#include "toolkit/skins/qzSkinInfo.h"

#include <algorithm>
#include <vector>

#include "gdi/Gdi.h"
#include "rtl/Exceptions.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "toolkit/skins/qzSkinsStrs.h"
#include "vcl/Graphics.h"

TAVREN_CLASS_IMPL(TqzSkinScrollInfo)
TAVREN_CLASS_IMPL(TqzSkinInfo)
TAVREN_CLASS_IMPL(TqzSkinLookAndFeelPainterInfo)
TAVREN_CLASS_IMPL(TqzSkinUserLookAndFeelPainterInfo)

namespace {

// Indexed by TqzSkinGroupId, so the order here must stay that of the enum: sgDocking is 2 and
// finds sqzSkinNameDocking in slot 2.
const Integer kGroupNames[kqzSkinGroupCount] = {
    sqzSkinNameBars,        sqzSkinNameCommon,        sqzSkinNameDocking,      sqzSkinNameEditors,
    sqzSkinNameRibbon,      sqzSkinNameForm,          sqzSkinNameGrid,         sqzSkinNamePageControl,
    sqzSkinNameScheduler,   sqzSkinNameVerticalGrid,  sqzSkinNameNavBar,       sqzSkinNameNavPane};

// Row i describes the element whose TqzSkinElementId is i; nothing but the position ties the two
// together, so a row and its enumerator must be added, moved or removed in step. The group is part
// of the key because names repeat: sqzSkinNameGridLine stands under both sgGrid and
// sgVerticalGrid.
struct TElementRow {
  TqzSkinGroupId group;
  // A string table id, turned into the name stored in the skin by SkinStr.
  Integer name;
  // When true, a missing element stays nil instead of getting a placeholder, so its readers must
  // test for nil.
  bool optional;
};

// In the order the painters' needs were listed; the adjustments below rely on Form coming first.
const TElementRow kElements[kqzSkinElementCount] = {
    {sgBars, sqzSkinNameBar, false},
    {sgBars, sqzSkinNameBarCustomize, false},
    {sgBars, sqzSkinNameBarCustomizeVertical, false},
    {sgBars, sqzSkinNameBarDragGrip, false},
    {sgBars, sqzSkinNameBarDragGripVertical, false},
    {sgBars, sqzSkinNameBarSeparator, false},
    {sgBars, sqzSkinNameBarVertical, false},
    {sgBars, sqzSkinNameBarSeparatorVertical, false},
    {sgBars, sqzSkinNameDock, false},
    {sgBars, sqzSkinNameFloatBar, false},
    {sgBars, sqzSkinNameLinkStatic, false},
    {sgBars, sqzSkinNameLinkSelected, false},
    {sgBars, sqzSkinNameMainMenu, false},
    {sgBars, sqzSkinNameMainMenuCustomize, true},
    {sgBars, sqzSkinNameMainMenuDrag, true},
    {sgBars, sqzSkinNameMainMenuLinkSelected, false},
    {sgBars, sqzSkinNameMainMenuVertical, false},
    {sgBars, sqzSkinNamePopupMenu, false},
    {sgBars, sqzSkinNamePopupMenuCheck, false},
    {sgBars, sqzSkinNamePopupMenuExpandButton, false},
    {sgBars, sqzSkinNamePopupMenuLinkSelected, false},
    {sgBars, sqzSkinNamePopupMenuSeparator, false},
    {sgBars, sqzSkinNamePopupMenuSideStrip, false},
    {sgBars, sqzSkinNamePopupMenuSideStripNonRecent, false},
    {sgBars, sqzSkinNamePopupMenuDropDownButtonLabel, false},
    {sgBars, sqzSkinNamePopupMenuDropDownButtonArrow, false},
    {sgBars, sqzSkinNameStatusBar, false},
    {sgForm, sqzSkinNameFormContent, false},
    {sgForm, sqzSkinNameFormButtonClose, false},
    {sgForm, sqzSkinNameFormButtonMinimize, false},
    {sgForm, sqzSkinNameFormButtonMaximize, false},
    {sgForm, sqzSkinNameFormButtonRestore, false},
    {sgForm, sqzSkinNameFormButtonHelp, false},
    {sgForm, sqzSkinNameSmallFormButtonClose, false},
    {sgForm, sqzSkinNameFormFrameLeft, false},
    {sgForm, sqzSkinNameFormFrameRight, false},
    {sgForm, sqzSkinNameFormFrameBottom, false},
    {sgForm, sqzSkinNameFormCaption, false},
    {sgForm, sqzSkinNameSmallFormCaption, false},
    {sgDocking, sqzSkinNameTabHeaderBackground, false},
    {sgDocking, sqzSkinNameTabHeaderLine, false},
    {sgDocking, sqzSkinNameTabHeaderAutoHideBar, false},
    {sgDocking, sqzSkinNameDockWindowButton, false},
    {sgDocking, sqzSkinNameDockWindowButtonGlyphs, false},
    {sgDocking, sqzSkinNameTabHeader, false},
    {sgDocking, sqzSkinNameAutoHideBar, false},
    {sgDocking, sqzSkinNameAutoHideBarLeft, false},
    {sgDocking, sqzSkinNameAutoHideBarRight, false},
    {sgDocking, sqzSkinNameAutoHideBarBottom, false},
    {sgDocking, sqzSkinNameDockWindowCaption, false},
    {sgDocking, sqzSkinNameDockWindowBorder, false},
    {sgCommon, sqzSkinNameButton, false},
    {sgGrid, sqzSkinNamePlusMinus, false},
    {sgGrid, sqzSkinNameFooterCell, false},
    {sgGrid, sqzSkinNameFooterPanel, false},
    {sgEditors, sqzSkinNameCheckbox, false},
    {sgEditors, sqzSkinNameClockFace, false},
    {sgEditors, sqzSkinNameClockGlass, false},
    {sgEditors, sqzSkinNameCloseButton, false},
    {sgEditors, sqzSkinNameComboButtonGlyph, false},
    {sgEditors, sqzSkinNameEditorButton, false},
    {sgEditors, sqzSkinNameSpinUpGlyph, false},
    {sgEditors, sqzSkinNameSpinDownGlyph, false},
    {sgEditors, sqzSkinNameSpinLeftGlyph, false},
    {sgEditors, sqzSkinNameSpinRightGlyph, false},
    {sgCommon, sqzSkinNameGroupPanelNoBorder, false},
    {sgCommon, sqzSkinNameGroupPanelTop, false},
    {sgCommon, sqzSkinNameGroupPanelBottom, false},
    {sgCommon, sqzSkinNameGroupPanelLeft, false},
    {sgCommon, sqzSkinNameGroupPanelRight, false},
    {sgCommon, sqzSkinNameGroupPanel, false},
    {sgCommon, sqzSkinNameGroupPanelCaptionTop, false},
    {sgCommon, sqzSkinNameGroupPanelCaptionBottom, false},
    {sgCommon, sqzSkinNameGroupPanelCaptionLeft, false},
    {sgCommon, sqzSkinNameGroupPanelCaptionRight, false},
    {sgGrid, sqzSkinNameGridFixedLine, false},
    {sgGrid, sqzSkinNameCardSeparator, false},
    {sgGrid, sqzSkinNameGridGroupPanel, false},
    {sgGrid, sqzSkinNameGroupRow, false},
    {sgGrid, sqzSkinNameGridLine, false},
    {sgVerticalGrid, sqzSkinNameCategory, false},
    {sgVerticalGrid, sqzSkinNameGridLine, false},
    {sgVerticalGrid, sqzSkinNameBandBorder, false},
    {sgGrid, sqzSkinNameIndicatorImages, false},
    {sgNavBar, sqzSkinNameBackground, false},
    {sgNavBar, sqzSkinNameGroupClient, false},
    {sgNavBar, sqzSkinNameItem, false},
    {sgNavBar, sqzSkinNameGroupHeader, false},
    {sgNavBar, sqzSkinNameGroupCloseButton, false},
    {sgNavBar, sqzSkinNameGroupOpenButton, false},
    {sgNavPane, sqzSkinNameCollapseButton, false},
    {sgNavPane, sqzSkinNameCollapsedGroupClient, false},
    {sgNavPane, sqzSkinNameExpandButton, false},
    {sgNavPane, sqzSkinNamePopupBorder, false},
    {sgNavPane, sqzSkinNamePopupSizeGrip, false},
    {sgNavPane, sqzSkinNameGroupButton, false},
    {sgNavPane, sqzSkinNameGroupButtonSelected, false},
    {sgNavPane, sqzSkinNameCaption, false},
    {sgNavPane, sqzSkinNameSplitter, false},
    {sgNavPane, sqzSkinNameScrollUpButton, false},
    {sgNavPane, sqzSkinNameScrollDownButton, false},
    {sgNavPane, sqzSkinNameOverflowPanel, false},
    {sgNavPane, sqzSkinNameOverflowPanelItem, false},
    {sgNavPane, sqzSkinNameOverflowPanelExpandItem, false},
    {sgNavPane, sqzSkinNameGroupClient, false},
    {sgNavPane, sqzSkinNameItem, false},
    {sgNavPane, sqzSkinNameItemSelected, false},
    {sgEditors, sqzSkinNameNavigator, false},
    {sgEditors, sqzSkinNameNavigatorVert, false},
    {sgScheduler, sqzSkinNameTimeGridHeader, false},
    {sgScheduler, sqzSkinNameTimeGridHeaderSelected, false},
    {sgScheduler, sqzSkinNameDefaultTimeLine, false},
    {sgScheduler, sqzSkinNameRuler, false},
    {sgScheduler, sqzSkinNameMoreButton, false},
    {sgScheduler, sqzSkinNameAppointmentRightBorder, false},
    {sgScheduler, sqzSkinNameAppointment, false},
    {sgScheduler, sqzSkinNameAllDayArea, false},
    {sgScheduler, sqzSkinNameAllDayAreaSelected, false},
    {sgScheduler, sqzSkinNameCurrentTimeIndicator, false},
    {sgScheduler, sqzSkinNameAppointmentBottomShadow, false},
    {sgScheduler, sqzSkinNameAppointmentRightShadow, false},
    {sgScheduler, sqzSkinNameAppointmentMask, false},
    {sgScheduler, sqzSkinNameNavButtonPrev, false},
    {sgScheduler, sqzSkinNameNavButtonNext, false},
    {sgScheduler, sqzSkinNameNavButtonPrevArrow, false},
    {sgScheduler, sqzSkinNameNavButtonNextArrow, false},
    {sgScheduler, sqzSkinNameTimeGridCurrentTimeIndicator, true},
    {sgCommon, sqzSkinNameHeader, false},
    {sgCommon, sqzSkinNameHeaderSpecial, false},
    {sgGrid, sqzSkinNameFilterButton, false},
    {sgGrid, sqzSkinNameFilterButtonActive, false},
    {sgGrid, sqzSkinNameGridFilterPanel, false},
    {sgPageControl, sqzSkinNameTabHeader, false},
    {sgPageControl, sqzSkinNameTabButtonHorz, false},
    {sgPageControl, sqzSkinNameTabButtonVert, false},
    {sgPageControl, sqzSkinNameTabPane, false},
    {sgEditors, sqzSkinNameProgressBorder, false},
    {sgEditors, sqzSkinNameProgressBorderVert, false},
    {sgEditors, sqzSkinNameProgressChunk, false},
    {sgEditors, sqzSkinNameProgressChunkVert, false},
    {sgEditors, sqzSkinNameRadioButton, false},
    {sgCommon, sqzSkinNameScrollButton, false},
    {sgCommon, sqzSkinNameScrollThumbVert, false},
    {sgCommon, sqzSkinNameScrollThumbHorz, false},
    {sgCommon, sqzSkinNameScrollContentVert, false},
    {sgCommon, sqzSkinNameScrollContentHorz, false},
    {sgRibbon, sqzSkinNameFormAppButton, false},
    {sgRibbon, sqzSkinNameAppMenuBackground, false},
    {sgRibbon, sqzSkinNameAppMenuBackgroundBottom, false},
    {sgRibbon, sqzSkinNameTabGroupCollapsed, false},
    {sgRibbon, sqzSkinNameTabGroupCollapsedBox, false},
    {sgRibbon, sqzSkinNameFormCaption, false},
    {sgRibbon, sqzSkinNameFormFrameBottom, false},
    {sgRibbon, sqzSkinNameDialogFrameBottom, false},
    {sgRibbon, sqzSkinNameFormFrameLeft, false},
    {sgRibbon, sqzSkinNameDialogFrameLeft, false},
    {sgRibbon, sqzSkinNameFormFrameRight, false},
    {sgRibbon, sqzSkinNameDialogFrameRight, false},
    {sgRibbon, sqzSkinNameTab, false},
    {sgRibbon, sqzSkinNameTabPanel, false},
    {sgRibbon, sqzSkinNameTabGroupButton, false},
    {sgRibbon, sqzSkinNameTabGroup, false},
    {sgRibbon, sqzSkinNameTabGroupCaption, false},
    {sgRibbon, sqzSkinNameDropDownGalleryBackground, false},
    {sgRibbon, sqzSkinNameInRibbonGalleryButtonDown, false},
    {sgRibbon, sqzSkinNameInRibbonGalleryButtonDropDown, false},
    {sgRibbon, sqzSkinNameInRibbonGalleryButtonUp, false},
    {sgRibbon, sqzSkinNameDropDownGalleryGroupHeader, false},
    {sgRibbon, sqzSkinNameInRibbonGalleryPane, false},
    {sgRibbon, sqzSkinNameDropDownGallerySizePanel, false},
    {sgRibbon, sqzSkinNameDropDownGallerySizeGrip, false},
    {sgRibbon, sqzSkinNameTabBackground, false},
    {sgRibbon, sqzSkinNameButton, false},
    {sgRibbon, sqzSkinNameSplitButtonLeft, false},
    {sgRibbon, sqzSkinNameSplitButtonRight, false},
    {sgRibbon, sqzSkinNameLargeButton, false},
    {sgRibbon, sqzSkinNameLargeSplitButtonTop, false},
    {sgRibbon, sqzSkinNameLargeSplitButtonBottom, false},
    {sgRibbon, sqzSkinNameButtonArrow, false},
    {sgRibbon, sqzSkinNameButtonGroup, false},
    {sgRibbon, sqzSkinNameStatusBarBackground, false},
    {sgRibbon, sqzSkinNameStatusBarButton, false},
    {sgRibbon, sqzSkinNameStatusBarSeparator, false},
    {sgRibbon, sqzSkinNameQATInRibbonBackground, false},
    {sgRibbon, sqzSkinNameQATAboveBackground, false},
    {sgRibbon, sqzSkinNameQATBelowBackground, false},
    {sgRibbon, sqzSkinNameQATButtonGlyph, false},
    {sgRibbon, sqzSkinNameQATOverflow, false},
    {sgRibbon, sqzSkinNameQATCustomizeButton, false},
    {sgRibbon, sqzSkinNameButtonGroupButton, false},
    {sgRibbon, sqzSkinNameButtonGroupSeparator, false},
    {sgCommon, sqzSkinNameSizeGrip, false},
    {sgCommon, sqzSkinNameSplitter, false},
    {sgCommon, sqzSkinNameSplitterHorz, false},
    {sgEditors, sqzSkinNameTrackBarTrack, false},
    {sgEditors, sqzSkinNameTrackBarTrackVert, false},
    {sgEditors, sqzSkinNameTrackBarThumb, false},
    {sgEditors, sqzSkinNameTrackBarThumbUp, false},
    {sgEditors, sqzSkinNameTrackBarThumbBoth, false},
    {sgEditors, sqzSkinNameTrackBarThumbVert, false},
    {sgEditors, sqzSkinNameTrackBarThumbVertUp, false},
    {sgEditors, sqzSkinNameTrackBarThumbVertBoth, false},
    {sgBars, sqzSkinNameScreenTipWindow, false},
    {sgBars, sqzSkinNameScreenTipSeparator, false},
};

// Indexed by TqzSkinColorId. These colours are looked up on the skin itself, not on a group or
// element.
const Integer kSkinColorNames[kqzSkinColorCount] = {
    sqzSkinNameContainerBorderColor,  sqzSkinNameContainerHighlightBorderColor, sqzSkinNameContentColor,
    sqzSkinNameContentEvenColor,      sqzSkinNameContentOddColor,               sqzSkinNameContentTextColor,
    sqzSkinNameDockControlHiddenBarTextColor, sqzSkinNameHeaderBackgroundColor, sqzSkinNameHeaderBackgroundTextColor,
    sqzSkinNameLayoutControlColor,    sqzSkinNameSelectionColor,                sqzSkinNameSelectionTextColor};

// A property of a group (element -1) or of an element.
struct TPropertyRow {
  // Used only when element is kNoElement; otherwise the element alone identifies the owner.
  TqzSkinGroupId group;
  // A TqzSkinElementId, used directly as an index into FElements, or kNoElement.
  Integer element;
  // A string table id; 0 has a meaning in kColorValues alone.
  Integer name;
};

constexpr Integer kNoElement = -1;

// Indexed by TqzSkinColorPropertyId. The array size is fixed by the enum, so too many rows fail to
// compile, but a forgotten one does not: the rows after it move up a slot and the last is filled
// with zeros, which reads as sgBars, seBarsBar and name 0.
const TPropertyRow kColorProperties[kqzSkinColorPropertyCount] = {
    {sgBars, kNoElement, sqzSkinNameDisabledTextColor},
    {sgCommon, seCommonButton, sqzSkinNameDisabledText},
    {sgDocking, kNoElement, sqzSkinNameTabHeaderTextColor},
    {sgDocking, kNoElement, sqzSkinNameTabHeaderTextColorActive},
    {sgEditors, kNoElement, sqzSkinNameBackgroundColor},
    {sgEditors, kNoElement, sqzSkinNameBackgroundDisabledColor},
    {sgEditors, kNoElement, sqzSkinNameTextColor},
    {sgEditors, kNoElement, sqzSkinNameTextDisabledColor},
    {sgForm, kNoElement, sqzSkinNameTextColorInactive},
    {sgForm, kNoElement, sqzSkinNameTextShadowColor},
    {sgPageControl, sePageControlTabHeader, sqzSkinNameTextColor},
    {sgPageControl, sePageControlTabHeader, sqzSkinNameTextColorSelected},
    {sgPageControl, sePageControlTabHeader, sqzSkinNameTextColorDisabled},
    {sgPageControl, sePageControlTabHeader, sqzSkinNameTextColorHot},
    {sgScheduler, kNoElement, sqzSkinNameNavigatorColor},
    {sgScheduler, seSchedulerAppointment, sqzSkinNameSeparatorColor},
    {sgBars, seBarsScreenTipWindow, sqzSkinNameScreenTipItem},
    {sgBars, seBarsScreenTipWindow, sqzSkinNameScreenTipTitleItem},
    {sgRibbon, kNoElement, sqzSkinNameAppMenuExtraPaneColor}};

// A colour value: a colour property's value, or (name 0) the element's text colour.
const TPropertyRow kColorValues[kqzSkinColorValueCount] = {
    {sgDocking, seDockingDockWindowCaption, sqzSkinNameInactiveCaptionTextColor},
    {sgRibbon, kNoElement, sqzSkinNameButtonDisabled},
    {sgRibbon, seRibbonFormCaption, sqzSkinNameTextColorInactive},
    {sgRibbon, seRibbonFormCaption, sqzSkinNameTextColorInactive},
    {sgRibbon, seRibbonFormCaption, sqzSkinNameDocumentNameTextColor},
    {sgRibbon, seRibbonFormCaption, 0},
    {sgRibbon, seRibbonTab, sqzSkinNameTextColorSelected},
    {sgRibbon, seRibbonTab, 0},
    {sgRibbon, seRibbonStatusBarButton, sqzSkinNameTextColor},
    {sgRibbon, seRibbonStatusBarButton, sqzSkinNameTextColorHot},
    {sgRibbon, seRibbonStatusBarButton, sqzSkinNameTextColorDisabled},
    {sgRibbon, seRibbonButton, 0}};

// Indexed by TqzSkinIntegerValueId. The numbers are copied at binding and an absent property gives
// 0, so readers cannot tell absent from a stored 0; where that matters, the property belongs in
// kIntegerProperties, which keeps the pointer.
const TPropertyRow kIntegerValues[kqzSkinIntegerValueCount] = {
    {sgDocking, kNoElement, sqzSkinNameActiveTabHeaderDownGrow},
    {sgDocking, kNoElement, sqzSkinNameActiveTabHeaderHGrow},
    {sgDocking, kNoElement, sqzSkinNameActiveTabHeaderUpGrow},
    {sgPageControl, kNoElement, sqzSkinNameRowIndentFar},
    {sgPageControl, kNoElement, sqzSkinNameRowIndentNear},
    {sgPageControl, kNoElement, sqzSkinNameSelectedHeaderDownGrow},
    {sgPageControl, kNoElement, sqzSkinNameSelectedHeaderHGrow},
    {sgPageControl, kNoElement, sqzSkinNameSelectedHeaderUpGrow},
    {sgPageControl, kNoElement, sqzSkinNameHeaderDownGrow},
    {sgRibbon, kNoElement, sqzSkinNameTabHeaderDownGrow},
    {sgRibbon, seRibbonFormAppButton, sqzSkinNameRightIndent},
    {sgRibbon, seRibbonQATInRibbonBackground, sqzSkinNameOffset}};

// Indexed by TqzSkinIntegerPropertyId. The property object itself is bound, so nil means the skin
// does not have it.
const TPropertyRow kIntegerProperties[kqzSkinIntegerPropertyCount] = {
    {sgNavPane, seNavPaneCaption, sqzSkinNameHeight},
    {sgNavPane, seNavPaneCaption, sqzSkinNameFontSize},
    {sgScheduler, seSchedulerAppointment, sqzSkinNameBorderSize},
    {sgRibbon, seRibbonFormCaption, sqzSkinNameFontDelta},
    {sgRibbon, seRibbonQATAboveBackground, sqzSkinNameIndentBeforeCustomizeButton},
    {sgRibbon, seRibbonQATInRibbonBackground, sqzSkinNameIndentBeforeCustomizeButton}};

// Indexed by TqzSkinBooleanPropertyId; both rows ask for the same name, on two different elements.
const TPropertyRow kBooleanProperties[kqzSkinBooleanPropertyCount] = {
    {sgRibbon, seRibbonQATAboveBackground, sqzSkinNameDisplayCustomizeButtonOutsideQAT},
    {sgRibbon, seRibbonQATInRibbonBackground, sqzSkinNameDisplayCustomizeButtonOutsideQAT}};

// A red-crossed picture that shows where a skin lacks an element; drawn once, shared by copies.
TqzPNGImage* placeholderPicture = nullptr;

// Draws the picture at the first call and returns the same object until qzSkinInfoEnd frees it.
// The caller gets a borrowed pointer and must not delete it.
TqzPNGImage* PlaceholderPicture() {
  if (placeholderPicture) return placeholderPicture;
  TkvBitmap bitmap(32, 32);
  HDC dc = bitmap.GetCanvas()->GetHandle();
  RECT all{0, 0, 32, 32};
  ::FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, pen);
  // LineTo leaves out its end point, so aiming at 32, one past the last pixel of the bitmap, lets
  // the diagonal reach the corner at 31.
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 32, 32);
  MoveToEx(dc, 0, 32, nullptr);
  LineTo(dc, 32, 0);
  // The pen must leave the device context before DeleteObject, because GDI does not delete an
  // object that is still selected.
  SelectObject(dc, old);
  DeleteObject(pen);
  // GDI's FillRect and LineTo do not maintain an alpha channel, so opacity is set after the
  // drawing and before the picture takes the bitmap.
  bitmap.MakeOpaque();
  auto picture = std::make_unique<TqzPNGImage>();
  picture->SetBitmap(&bitmap);
  // Stored only after SetBitmap has succeeded: if it throws, the unique_ptr frees the half-made
  // picture and the next call starts again.
  placeholderPicture = picture.release();
  return placeholderPicture;
}

// Gives the element a single normal state and a stretched picture. If it is a form frame or form
// button, BindForm later changes these states by its own rules.
void MakePlaceholder(TqzSkinElement* AElement) {
  TqzSkinImage* image = AElement->GetImage();
  image->SetStates({esNormal});
  image->SetStretch(smStretch);
  image->SetPicture(PlaceholderPicture());
}

}  // namespace

// ClearBindings comes first because the member initializers leave the colour values at 0, which is
// black, rather than clDefault. With a nil ASkin it is also the only step that has an effect, as
// SetSkin returns at once when the skin is the one already held.
TqzSkinInfo::TqzSkinInfo(TqzSkin* ASkin) {
  ClearBindings();
  try {
    SetSkin(ASkin);
  } catch (...) {
    // The object owns its skin from here on, also when it cannot be bound: the skin goes with it,
    // as its caller no longer holds it.
    SetSkin(nullptr);
    // The destructor does not run for an object whose constructor threw, so the skin has to be
    // deleted here. SetSkin(nullptr) goes first because it unregisters the listener, which needs
    // the skin to be alive.
    delete ASkin;
    throw;
  }
}

// A non-null AInstance is what marks the object as deferred, since Ready tests nothing else. With
// a null one it would simply stay without a skin and answer with the cleared bindings.
TqzSkinInfo::TqzSkinInfo(const String& AName, HINSTANCE AInstance) : FDeferredName(AName), FDeferredInstance(AInstance) {
  ClearBindings();
}

// Called by Ready at the first question. It gives the object ownership of the skin only once the
// binding has succeeded.
void TqzSkinInfo::ReadDeferredSkin() {
  HINSTANCE instance = FDeferredInstance;
  // Cleared before anything is read, so that a question asked while the skin is being bound does
  // not start a second read through Ready. It also means that a failed read is not tried again:
  // the exception leaves the object with its cleared bindings.
  FDeferredInstance = nullptr;
  auto skin = std::make_unique<TqzSkin>(FDeferredName, true, instance);
  // Lets SkinChanged in the user skin's class tell the changes made by this binding from later
  // ones. It must be lowered on both ways out, or later changes would never reach the root.
  FReadingDeferred = true;
  try {
    SetSkin(skin.get());
  } catch (...) {
    // Detaches the object while the skin still exists; the unique_ptr deletes the skin as the
    // exception leaves this method.
    SetSkin(nullptr);
    FReadingDeferred = false;
    throw;
  }
  FReadingDeferred = false;
  // From here the destructor frees the skin through FSkin, so the unique_ptr must give it up.
  static_cast<void>(skin.release());
}

// FSkin is read directly, because GetSkin would load a deferred skin just to free it. The pointer
// is saved first as SetSkin(nullptr) clears the member, and the skin is deleted last, after the
// listener has been removed. For a deferred object never asked anything both steps do nothing.
TqzSkinInfo::~TqzSkinInfo() {
  TqzSkin* skin = FSkin;
  SetSkin(nullptr);
  delete skin;
}

// Moves the object from one skin to another, or to none with nullptr. The previous skin is let go
// but not deleted here, while the new one will be deleted by the destructor.
void TqzSkinInfo::SetSkin(TqzSkin* ASkin) {
  FDeferredInstance = nullptr;  // a skin given takes the place of one not read yet
  // Setting the same skin again does not bind it again; changes inside the skin arrive through
  // SkinChanged.
  if (ASkin == FSkin) return;
  if (FSkin) {
    FinalizeSkinInfo();
    FSkin->RemoveListener(this);
  }
  FSkin = ASkin;
  // The listener is registered before the binding, so the object hears the changes its own binding
  // makes. ChangesHeard and the nested binding both depend on this order.
  if (FSkin) FSkin->AddListener(this);
  InitializeSkinInfo();
}

// The skin passed in is not needed, as the object listens to FSkin alone. The count is raised
// before binding and never reset; the user skin's constructor compares it with 0 to learn whether
// the first binding changed anything.
void TqzSkinInfo::SkinChanged(TqzSkin*) {
  ++FChangesHeard;
  FinalizeSkinInfo();
  InitializeSkinInfo();
}

// The scroll infos are the only bound objects this class owns; the other bindings point into the
// skin and need no freeing. A pointer got from ScrollInfo is therefore good only until the next
// change of the skin.
void TqzSkinInfo::FinalizeSkinInfo() {
  for (auto& row : FScrollInfos)
    for (auto& info : row) info.reset();
}

// Without a skin nothing may point into the one let go: an information object whose skin was
// taken away, or could not be bound, stays in use, and its painter falls back on every binding.
void TqzSkinInfo::ClearBindings() {
  std::fill(std::begin(FGroups), std::end(FGroups), nullptr);
  std::fill(std::begin(FSkinColors), std::end(FSkinColors), nullptr);
  std::fill(std::begin(FColorValues), std::end(FColorValues), clDefault);
  std::fill(std::begin(FElements), std::end(FElements), nullptr);
  std::fill(std::begin(FColorProperties), std::end(FColorProperties), nullptr);
  std::fill(std::begin(FIntegerProperties), std::end(FIntegerProperties), nullptr);
  std::fill(std::begin(FBooleanProperties), std::end(FBooleanProperties), nullptr);
  std::fill(std::begin(FIntegerValues), std::end(FIntegerValues), 0);
  for (auto& row : FFormFrames) std::fill(std::begin(row), std::end(row), nullptr);
  for (auto& row : FFormButtons) std::fill(std::begin(row), std::end(row), nullptr);
  std::fill(std::begin(FFormFrameSizes), std::end(FFormFrameSizes), TRect{});
  // The same value that BindProperties gives when the skin has no font delta.
  FFormCaptionFontDelta = 1;
}

// The order of the steps matters: elements are looked up in FGroups, properties in both FGroups
// and FElements, and the adjustments, form and scroll parts take their elements from FElements.
void TqzSkinInfo::InitializeSkinInfo() {
  FinalizeSkinInfo();  // a nested binding may have made them already
  if (!FSkin) {
    ClearBindings();
    return;
  }
  // Each group or placeholder added is a change of the skin, told at once: this object binds
  // again from inside its own binding (the skin's update count, raised while its listeners run,
  // keeps that from going deeper), adds what is still missing, and this binding goes on finding it.
  BindGroups();
  BindElements();
  BindProperties();
  // An element's colour tells the skin's listeners like any other change of it.
  AdjustElements();
  // The form rules only restate what the frames assume: the skin's listeners are not told.
  FSkin->BeginUpdate();
  try {
    BindForm();
  } catch (...) {
    // CancelUpdate undoes BeginUpdate on the failing path too; without it the skin's update count
    // would stay raised after the exception.
    FSkin->CancelUpdate();
    throw;
  }
  FSkin->CancelUpdate();
  // Nested bindings may have filled the slots since the call to FinalizeSkinInfo above; assigning
  // to the unique_ptr frees those objects, so nothing leaks.
  BindScrollInfos();
}

// After this loop every slot of FGroups has been looked up or added. Suppose groups 2 and 5 are
// missing: adding group 2 starts a nested binding, which finds 2 and adds 5, and when this loop
// comes to 5 the lookup succeeds and no second group is made.
void TqzSkinInfo::BindGroups() {
  for (Integer g = 0; g < kqzSkinGroupCount; ++g) {
    String name = SkinStr(kGroupNames[g]);
    FGroups[g] = FSkin->GetGroupByName(name);
    if (!FGroups[g]) {
      FGroups[g] = FSkin->AddGroup(name);
    }
  }
}

// The element names, looked up in the string table once.
const String& ElementName(Integer Element) {
  // Built at the first call, in the order of kElements, so it takes the same index as that table.
  // It is kept because each change of the skin looks up all the elements again. The vector is not
  // altered afterwards, so the returned references stay valid.
  static const std::vector<String> names = [] {
    std::vector<String> all;
    for (const TElementRow& row : kElements) all.push_back(SkinStr(row.name));
    return all;
  }();
  return names[Element];
}

void TqzSkinInfo::BindElements() {
  // Every lookup first, then the placeholders: adding unsorts the group for the next lookup.
  for (Integer e = 0; e < kqzSkinElementCount; ++e) {
    // The row's group picks where to search, so the same name in two groups gives two separate
    // elements.
    TqzSkinControlGroup* group = FGroups[kElements[e].group];
    FElements[e] = group ? group->GetElementByName(ElementName(e)) : nullptr;
  }
  for (Integer e = 0; e < kqzSkinElementCount; ++e) {
    TqzSkinControlGroup* group = FGroups[kElements[e].group];
    // FElements is read afresh for each row because a nested binding writes to it. Suppose
    // seBarsBar (0) and seBarsDock (8) are missing: adding 0 starts a nested binding that finds 0
    // and adds 8 with its placeholder. Back here, 0 gets its picture and 8 is skipped as already
    // present. Optional rows are left nil.
    if (FElements[e] || !group || kElements[e].optional) continue;
    TqzSkinElement* element = group->AddElement(ElementName(e));
    FElements[e] = element;
    MakePlaceholder(element);
  }
}

namespace {

// The property of that name of the row's owner; one of another class is the skin's fault.
template <class T>
T* BoundProperty(TqzSkinControlGroup* const (&Groups)[kqzSkinGroupCount], TqzSkinElement* const (&Elements)[kqzSkinElementCount],
                 const TPropertyRow& Row) {
  // The casts bring both kinds of owner to their common base, so that one lookup serves groups and
  // elements. A missing owner gives nil, just as a missing property does.
  TqzSkinPersistent* owner = Row.element == kNoElement ? static_cast<TqzSkinPersistent*>(Groups[Row.group])
                                                       : static_cast<TqzSkinPersistent*>(Elements[Row.element]);
  TqzSkinProperty* property = owner ? owner->GetPropertyByName(SkinStr(Row.name)) : nullptr;
  if (!property) return nullptr;
  // Absence is tolerated, but a property of the wrong class throws, and the exception leaves the
  // whole binding: SetSkin has no handler, so its callers that own the skin do the cleaning up.
  auto* typed = dynamic_cast<T*>(property);
  if (!typed) throw EInvalidCast("Invalid class typecast");
  return typed;
}

}  // namespace

// Fills two kinds of slot. Pointers show the skin's current value whenever they are read, while
// copied values are brought up to date by the next binding. GetColorByName, unlike BoundProperty,
// is asked of the skin directly.
void TqzSkinInfo::BindProperties() {
  for (Integer i = 0; i < kqzSkinColorCount; ++i) FSkinColors[i] = FSkin->GetColorByName(SkinStr(kSkinColorNames[i]));
  for (Integer i = 0; i < kqzSkinColorPropertyCount; ++i)
    FColorProperties[i] = BoundProperty<TqzSkinColor>(FGroups, FElements, kColorProperties[i]);
  // Rows 2 and 3 of kColorValues are alike, so the inactive caption text and the inactive document
  // name get the same colour from one property, though painters ask for them by separate ids.
  for (Integer i = 0; i < kqzSkinColorValueCount; ++i) {
    const TPropertyRow& row = kColorValues[i];
    // Such a row must name a real element, because row.element is used as an index without a test
    // for kNoElement.
    if (row.name == 0) {
      TqzSkinElement* element = FElements[row.element];
      FColorValues[i] = element ? element->GetTextColor() : clDefault;
    } else {
      TqzSkinColor* color = BoundProperty<TqzSkinColor>(FGroups, FElements, row);
      FColorValues[i] = color ? color->GetValue() : clDefault;
    }
  }
  for (Integer i = 0; i < kqzSkinIntegerValueCount; ++i) {
    TqzSkinIntegerProperty* value = BoundProperty<TqzSkinIntegerProperty>(FGroups, FElements, kIntegerValues[i]);
    FIntegerValues[i] = value ? value->GetValue() : 0;
  }
  for (Integer i = 0; i < kqzSkinIntegerPropertyCount; ++i)
    FIntegerProperties[i] = BoundProperty<TqzSkinIntegerProperty>(FGroups, FElements, kIntegerProperties[i]);
  for (Integer i = 0; i < kqzSkinBooleanPropertyCount; ++i)
    FBooleanProperties[i] = BoundProperty<TqzSkinBooleanProperty>(FGroups, FElements, kBooleanProperties[i]);
  TqzSkinIntegerProperty* fontDelta =
      BoundProperty<TqzSkinIntegerProperty>(FGroups, FElements, {sgForm, seFormFormCaption, sqzSkinNameFontDelta});
  // The delta is never below 1: an absent property or a stored 0 or -2 gives 1, and a stored 3
  // stays 3.
  FFormCaptionFontDelta = std::max(fontDelta ? fontDelta->GetValue() : 0, 1);
}

void TqzSkinInfo::AdjustElements() {
  // The colours set here reach the skin's listeners as one change: told one by one, each made
  // every listener, this object first, bind the whole skin again.
  bool set = false;
  FSkin->BeginUpdate();
  try {
    TqzSkinElement* panel = FElements[seGridGridGroupPanel];
    // A group panel that has a picture of its own gets clNone as its colour; one without a picture
    // keeps the colour the skin gives it.
    if (panel && !panel->GetImage()->Empty()) {
      panel->SetColor(clNone);
      set = true;
    }
    if (TqzSkinElement* content = FElements[seFormFormContent]) {
      // The tab buttons and the scroll button take the colour of the form content, replacing
      // whatever the skin stored for them. Without a form content element they keep their own.
      for (TqzSkinElementId id : {sePageControlTabButtonHorz, sePageControlTabButtonVert, seCommonScrollButton}) {
        if (!FElements[id]) continue;
        FElements[id]->SetColor(content->GetColor());
        set = true;
      }
    }
  } catch (...) {
    FSkin->CancelUpdate();
    throw;
  }
  // EndUpdate tells the listeners, so this object binds once more from inside the call;
  // CancelUpdate only lowers the count, which spares that round when no colour was set.
  if (set)
    FSkin->EndUpdate();
  else
    FSkin->CancelUpdate();
}

// Sorts the form elements into the slots read by FormFrame and FormButton, then imposes the
// states, stretching and margins that forms count on, and last measures the frames.
void TqzSkinInfo::BindForm() {
  // Both rows share the left, right and bottom frames and differ only in the caption. The shared
  // frames thus pass through the loop below twice, which is harmless because the second pass sets
  // the same states and margins again.
  const TqzSkinElementId frames[2][4] = {
      {seFormFormFrameLeft, seFormSmallFormCaption, seFormFormFrameRight, seFormFormFrameBottom},
      {seFormFormFrameLeft, seFormFormCaption, seFormFormFrameRight, seFormFormFrameBottom}};
  for (Integer i = 0; i < 2; ++i) {
    for (Integer side = 0; side < 4; ++side) FFormFrames[i][side] = FElements[frames[i][side]];
    std::fill(std::begin(FFormButtons[i]), std::end(FFormButtons[i]), nullptr);
  }
  // A tool window has a close button only, and it keeps the slot number 5 that the close button
  // has in the normal row.
  FFormButtons[0][5] = FElements[seFormSmallFormButtonClose];
  FFormButtons[1][1] = FElements[seFormFormButtonHelp];
  FFormButtons[1][2] = FElements[seFormFormButtonMinimize];
  FFormButtons[1][3] = FElements[seFormFormButtonMaximize];
  FFormButtons[1][4] = FElements[seFormFormButtonRestore];
  FFormButtons[1][5] = FElements[seFormFormButtonClose];
  // Forms draw buttons and frames by these rules whatever the skin holds.
  for (Integer i = 0; i < 2; ++i) {
    for (TqzSkinElement* button : FFormButtons[i]) {
      if (!button) continue;
      TqzSkinImage* image = button->GetImage();
      TqzSkinElementStates states = image->GetStates();
      // The normal state and any others stay as they are: a button with esNormal and esActive ends
      // with esNormal and esActiveDisabled.
      image->SetStates(states.Include(esActiveDisabled).Exclude(esActive));
      image->SetStretch(smStretch);
    }
    for (Integer side = 0; side < 4; ++side) {
      TqzSkinElement* frame = FFormFrames[i][side];
      if (!frame) continue;
      TqzSkinImage* image = frame->GetImage();
      TqzSkinElementStates states = image->GetStates();
      // Frames drop the normal state in favour of the two active ones, so a placeholder frame,
      // made with esNormal alone, ends with esActive and esActiveDisabled.
      image->SetStates(states.Include(esActive).Include(esActiveDisabled).Exclude(esNormal));
      TkvRect* margins = image->GetMargins();
      // The margin with the frame's own side number becomes 1 and the opposite one 0: the left
      // frame (0) sets side 0 to 1 and side 2 to 0, the bottom frame (3) sets side 3 to 1 and side
      // 1 to 0. The caption (1) has no branch and keeps the margins of the skin.
      if (side == 0) {
        margins->SetSide(0, 1);
        margins->SetSide(2, 0);
      } else if (side == 2) {
        margins->SetSide(2, 1);
        margins->SetSide(0, 0);
      } else if (side == 3) {
        margins->SetSide(1, 0);
        margins->SetSide(3, 1);
      }
    }
    auto width = [](TqzSkinElement* e) { return e ? e->Size().cx : 0; };
    auto height = [](TqzSkinElement* e) { return e ? e->Size().cy : 0; };
    // The rectangle holds thicknesses, not coordinates. Frames 4 wide on the left and right and 5
    // high at the bottom give {4, 0, 4, 5}; the top stays 0, so the caption's height has to be
    // taken from its element. A missing frame counts as 0.
    FFormFrameSizes[i] = TRect{width(FFormFrames[i][0]), 0, width(FFormFrames[i][2]), height(FFormFrames[i][3])};
  }
}

void TqzSkinInfo::BindScrollInfos() {
  struct Part {
    TqzSkinElementId element;
    Integer imageIndex;
  };
  // Columns are parts 1 to 5. One scroll button element serves all four arrows through image
  // indexes 0 to 3, and parts 4 and 5 of a row share the same content image.
  const Part parts[2][5] = {
      {{seCommonScrollButton, 0}, {seCommonScrollButton, 1}, {seCommonScrollThumbVert, 0},
       {seCommonScrollContentVert, 0}, {seCommonScrollContentVert, 0}},
      {{seCommonScrollButton, 2}, {seCommonScrollButton, 3}, {seCommonScrollThumbHorz, 0},
       {seCommonScrollContentHorz, 0}, {seCommonScrollContentHorz, 0}}};
  // Parts count from 1 and columns from 0, hence part - 1: ScrollInfo(1, 2) is parts[1][1], the
  // scroll button with image 3. Slot 0 is never filled.
  for (Integer row = 0; row < 2; ++row)
    for (Integer part = 1; part <= 5; ++part)
      FScrollInfos[row][part] =
          std::make_unique<TqzSkinScrollInfo>(FElements[parts[row][part - 1].element], parts[row][part - 1].imageIndex);
}

TqzSkinUserLookAndFeelPainterInfo::TqzSkinUserLookAndFeelPainterInfo(TqzSkin* ASkin)
    : TqzSkinLookAndFeelPainterInfo(ASkin) {
  // The first binding ran inside the base's constructor, where the skin's listeners reach the
  // base's reaction only: what it changed (groups and placeholders added, colours copied) is told
  // now that the object is whole, once for all of it.
  if (ChangesHeard() > 0) NotifyRoot();
}

void TqzSkinUserLookAndFeelPainterInfo::SkinChanged(TqzSkin* ASkin) {
  // The bindings are renewed before the root is told, so that controls which react by asking for
  // values get the new ones.
  inherited::SkinChanged(ASkin);
  // A registered skin is read and bound at its registration, where this class tells the root of
  // what the binding changed (TqzSkinRegistration::Load), and again at its first question, which
  // may come in the middle of a paint or a measuring. That second binding of the same bytes makes
  // the same changes again: the root has heard of them, and telling it there would make every
  // control resolve its values again inside the painting that asked.
  if (IsReadingDeferredSkin()) return;
  NotifyRoot();
}

// Does nothing when there is no root look-and-feel.
void TqzSkinUserLookAndFeelPainterInfo::NotifyRoot() {
  if (TkvLookAndFeel* root = TopLookAndFeel()) root->NotifyAllValuesChanged();
}

// Setting the pointer to nil makes a second call harmless and lets a later PlaceholderPicture draw
// the picture anew instead of returning a freed one.
void qzSkinInfoEnd() {
  delete placeholderPicture;
  placeholderPicture = nullptr;
}
