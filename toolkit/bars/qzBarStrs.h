/*
 * Gives each text of the bar windows a fixed number, which code passes to ResourceStringText to
 * fetch the wording at run time. The toolkit's sub-items do so for the refusal of a recursive menu
 * and for the caption of a new sub-item. The numbers are the link between code and translated
 * text, so each has to stay unique and keep its meaning once texts exist under it. They are
 * grouped by use rather than in one unbroken run: there are jumps after 64646, 64690 and 64703.
 */
#pragma once
// The bars' texts, read through ResourceStringText so that they can be translated.

#include "rtl/Types.h"

// The bar windows' own texts, below the range of the model and customizing texts.
constexpr Integer sqzBarAddOrRemoveButtons = 64597;
constexpr Integer sqzBarResetToolbarEntry = 64598;
constexpr Integer sqzBarMoreButtons = 64599;
constexpr Integer sqzBarManagerBadOwner = 64600;
constexpr Integer sqzBarManagerMoreThanOne = 64601;
constexpr Integer sqzBarDefaultCategoryName = 64602;
constexpr Integer sqzBarCustomToolbarName = 64603;
constexpr Integer sqzBarResetToolbarQuery = 64604;
constexpr Integer sqzBarResetUsageDataQuery = 64605;
constexpr Integer sqzBarCantMergeBar = 64606;
constexpr Integer sqzBarCantMergeWithMergedBar = 64607;
constexpr Integer sqzBarBarHasMergedBars = 64608;
constexpr Integer sqzBarBarAlreadyMerged = 64609;
constexpr Integer sqzBarCantUnmergeBar = 64610;
constexpr Integer sqzBarBarNotMerged = 64611;
// CanContainItem of the sub-item returns this text as its message when the item to be placed
// already has the sub-item among its own links.
constexpr Integer sqzBarRecursiveMenus = 64612;
constexpr Integer sqzBarCantPlaceSeparator = 64613;
constexpr Integer sqzBarRecursiveGroups = 64614;
constexpr Integer sqzBarNewItemCaption = 64615;
constexpr Integer sqzBarNewSeparatorCaption = 64616;
constexpr Integer sqzBarNewButtonCaption = 64617;
// The sub-item's DefaultCaption reads this text each time it is asked, so the caption is not
// stored with the constant.
constexpr Integer sqzBarNewSubItemCaption = 64618;
constexpr Integer sqzBarAddNamedToQuickAccess = 64619;
constexpr Integer sqzBarAddToQuickAccess = 64620;
constexpr Integer sqzBarScreenTipDisplayName = 64621;
constexpr Integer sqzBarContainerControlTaken = 64622;
// The extra items: the colour combo's entries (in list order), its automatic and custom
// captions, and the captions of the items' dialogs.
constexpr Integer sqzBarColorBlack = 64623;
// The sixteen colour ids run on without a gap from 64623, so the entry at zero-based position n
// has id 64623 + n: position 5, purple, is 64628. Putting a new id in between would shift every
// later position.
constexpr Integer sqzBarColorMaroon = 64624;
constexpr Integer sqzBarColorGreen = 64625;
constexpr Integer sqzBarColorOlive = 64626;
constexpr Integer sqzBarColorNavy = 64627;
constexpr Integer sqzBarColorPurple = 64628;
constexpr Integer sqzBarColorTeal = 64629;
constexpr Integer sqzBarColorGray = 64630;
constexpr Integer sqzBarColorSilver = 64631;
constexpr Integer sqzBarColorRed = 64632;
constexpr Integer sqzBarColorLime = 64633;
constexpr Integer sqzBarColorYellow = 64634;
constexpr Integer sqzBarColorBlue = 64635;
constexpr Integer sqzBarColorFuchsia = 64636;
constexpr Integer sqzBarColorAqua = 64637;
constexpr Integer sqzBarColorWhite = 64638;
constexpr Integer sqzBarAutoColorText = 64639;
constexpr Integer sqzBarCustomColorText = 64640;
constexpr Integer sqzBarSelectItem = 64641;
constexpr Integer sqzBarSelectDate = 64642;
constexpr Integer sqzBarToday = 64643;
constexpr Integer sqzBarClear = 64644;
constexpr Integer sqzBarOK = 64645;
// The next id in this list is 64650, not 64647, so a new text cannot be numbered by counting on
// from the line above it.
constexpr Integer sqzBarCancel = 64646;
// Customizing: the design controller's menus, the customizing form and the name dialog.
constexpr Integer sqzBarCustomizeCommand = 64650;
constexpr Integer sqzBarResetLinkCommand = 64651;
constexpr Integer sqzBarDeleteCommand = 64652;
constexpr Integer sqzBarNameEditCaption = 64653;
constexpr Integer sqzBarDefaultStyleCommand = 64654;
constexpr Integer sqzBarTextOnlyAlwaysCommand = 64655;
constexpr Integer sqzBarTextOnlyInMenusCommand = 64656;
constexpr Integer sqzBarImageAndTextCommand = 64657;
constexpr Integer sqzBarBeginGroupCommand = 64658;
constexpr Integer sqzBarBlankCommandName = 64659;
constexpr Integer sqzBarCustomizingFormCaption = 64660;
constexpr Integer sqzBarToolbarsPage = 64661;
constexpr Integer sqzBarCommandsPage = 64662;
constexpr Integer sqzBarOptionsPage = 64663;
constexpr Integer sqzBarToolbarsLabel = 64664;
constexpr Integer sqzBarCategoriesLabel = 64665;
constexpr Integer sqzBarCommandsLabel = 64666;
constexpr Integer sqzBarDescriptionLabel = 64667;
constexpr Integer sqzBarPersonalizedLabel = 64668;
constexpr Integer sqzBarOtherLabel = 64669;
constexpr Integer sqzBarMenuAnimationsLabel = 64670;
constexpr Integer sqzBarNewToolbarCommand = 64671;
constexpr Integer sqzBarRenameToolbarCommand = 64672;
constexpr Integer sqzBarResetToolbarCommand = 64673;
constexpr Integer sqzBarCloseButton = 64674;
constexpr Integer sqzBarDeleteToolbarQuery = 64675;
constexpr Integer sqzBarDeleteToolbarsQuery = 64676;
constexpr Integer sqzBarRecentItemsFirstOption = 64677;
constexpr Integer sqzBarFullMenusAfterDelayOption = 64678;
constexpr Integer sqzBarResetUsageDataButton = 64679;
constexpr Integer sqzBarLargeIconsOption = 64680;
constexpr Integer sqzBarShowHintOption = 64681;
constexpr Integer sqzBarShortCutInHintOption = 64682;
constexpr Integer sqzBarAnimationNone = 64683;
// A setting rather than an effect of its own: at each showing the menu window draws a number from
// 0 to 99 and takes unfold below 33, slide below 66 and fade for the rest.
constexpr Integer sqzBarAnimationRandom = 64684;
constexpr Integer sqzBarAnimationUnfold = 64685;
constexpr Integer sqzBarAnimationSlide = 64686;
constexpr Integer sqzBarAnimationFade = 64687;
constexpr Integer sqzBarAddToolbarCaption = 64688;
// Layout storage: the top of the range, clear of the item texts below.
constexpr Integer sqzBarNoBarManagers = 64689;
// The ids on both sides belong to customizing texts. These two layout texts split that group, and
// 64691 is left out before it goes on at 64692.
constexpr Integer sqzBarLayoutDamaged = 64690;
// Customizing, continued above the layout texts.
constexpr Integer sqzBarRenameToolbarCaption = 64692;
constexpr Integer sqzBarToolbarNameLabel = 64693;
// Separate from sqzBarOK (64645), so the two can be worded differently; changing one text leaves
// the other as it is. The same holds for the two cancel texts.
constexpr Integer sqzBarOKButton = 64694;
constexpr Integer sqzBarCancelButton = 64695;
constexpr Integer sqzBarDuplicateToolbarName = 64696;
constexpr Integer sqzBarHelpButton = 64697;
// Menus.
constexpr Integer sqzBarExpandMenuHint = 64698;
constexpr Integer sqzBarDetachMenuHint = 64699;
// The name dialog for categories.
constexpr Integer sqzBarAddCategoryCaption = 64700;
constexpr Integer sqzBarInsertCategoryCaption = 64701;
constexpr Integer sqzBarRenameCategoryCaption = 64702;
// The list jumps from here to 64830.
constexpr Integer sqzBarCategoryNameLabel = 64703;
// The link context menu's further entries and the link-list editors' entries.
constexpr Integer sqzBarDeleteItemCommand = 64830;
constexpr Integer sqzBarPositionCommand = 64831;
constexpr Integer sqzBarViewLevelsCommand = 64832;
constexpr Integer sqzBarAllViewLevelsCommand = 64833;
constexpr Integer sqzBarOnlyViewLevelSuffix = 64834;
constexpr Integer sqzBarButtonGroupCommand = 64835;
constexpr Integer sqzBarGroupCommand = 64836;
constexpr Integer sqzBarUngroupCommand = 64837;
constexpr Integer sqzBarVisibleCommand = 64838;
constexpr Integer sqzBarMostRecentlyUsedCommand = 64839;
constexpr Integer sqzBarAddSubItemEntry = 64840;
constexpr Integer sqzBarAddButtonEntry = 64841;
constexpr Integer sqzBarAddSeparatorEntry = 64842;
constexpr Integer sqzBarAddItemEntry = 64843;
// The new-item dialog.
constexpr Integer sqzBarNewItemDialogCaption = 64844;
constexpr Integer sqzBarNewItemNameLabel = 64845;
constexpr Integer sqzBarNewItemCaptionLabel = 64846;
constexpr Integer sqzBarNewItemTypeLabel = 64847;
constexpr Integer sqzBarNewItemCategoryLabel = 64848;
