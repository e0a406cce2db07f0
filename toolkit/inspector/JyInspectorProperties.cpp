// What the inspector and its items publish for the form reader and writer, and their registration.

#include "rtl/ClassRegistry.h"
#include "rtl/ColorIdents.h"
#include "toolkit/inspector/JyInspector.h"
#include "vcl/ControlsUnpublished.h"

// In the lists below, Default gives the writer a value to compare with and sets nothing itself. A
// RowHeight of 16 is left out of the form and 18 is written, so a reader gets 16 back only if the
// constructor sets it: change a constructor's value and its Default together, or saved forms load
// with a different value. Stored with a method asks the object instead, and Stored(false) keeps a
// property out of the form. Property names are what saved forms refer to, so renaming one breaks
// the forms that contain it. Classes with the plain macro add no published properties here.
TAVREN_CLASS_IMPL(TItemHintWindow)
TAVREN_MESSAGE_TABLE(TItemHintWindow, MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest))
TAVREN_CLASS_IMPL(TJyCustomInspector)

TAVREN_CLASS_IMPL_PUBLISHED(TJyInspector,
    PROPERTY(Associate),
    PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
    PROPERTY(BorderStyle).Default(bsSingle),
    PROPERTY(ButtonsStyle).Default(btAuto),
    PROPERTY(CategoriesColor).Idents(ColorIdentMap).Default(clBtnFace),
    PROPERTY(CollapseGlyph),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clWindow),
    PROPERTY(GridColor).Idents(ColorIdentMap).Default(clBtnFace),
    PROPERTY(EnableVisualStyles).Default(false),
    PROPERTY(ExpandGlyph),
    PROPERTY(HideTopLevel).Default(false),
    PROPERTY(Images),
    // The items are written as the inspector's children, not as a property.
    PROPERTY_READ(Items).Stored(false),
    PROPERTY(ItemsArrange).Default(taCatagory),
    PROPERTY(MarginColor).Idents(ColorIdentMap).Default(clBtnFace),
    PROPERTY(Options).Default(TInspectorPropertyOptions{poGrid, poEnterSelectNext, poSplitterMoving, poUniformSelect}),
    PROPERTY(RowHeight).Default(16),
    // Stored against the framework's default: the constructor's False is written out.
    PROPERTY(ParentColor).Default(true),
    PROPERTY(SelectionColor).Idents(ColorIdentMap).Default(clHighlight),
    PROPERTY(SplitterPosition).Default(100),
    PROPERTY(Style).Default(psDefault),
    PROPERTY(SuffixWidth).Default(60),
    PROPERTY(OnChange),
    PROPERTY(OnEdit),
    PROPERTY(OnExecute),
    PROPERTY(OnExpand),
    PROPERTY(OnSelectItem),
    PROPERTY(OnSuffixEdit),
    PROPERTY(OnToolbarClick),
    PROPERTY(OnVerticalScroll),
    // Of the framework's control properties the inspector publishes those above only.
    UNPUBLISHED(Action),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(DragCursor),
    UNPUBLISHED(DragKind),
    UNPUBLISHED(DragMode),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(ParentShowHint),
    UNPUBLISHED(Visible),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnContextPopup),
    UNPUBLISHED(OnEndDock),
    UNPUBLISHED(OnMouseEnter),
    UNPUBLISHED(OnMouseLeave),
    UNPUBLISHED(OnMouseWheel),
    UNPUBLISHED(OnResize),
    UNPUBLISHED(OnStartDock),
    UNPUBLISHED_DOCKING)

TAVREN_CLASS_IMPL_PUBLISHED(TJyPropertyItem,
    PROPERTY_READ(AbsoluteIndex),
    PROPERTY(Caption),
    // No stored default: the colour is always written, clWindow included.
    PROPERTY(Color).Idents(ColorIdentMap),
    PROPERTY(DefaultValue),
    PROPERTY(EmptyValue),
    PROPERTY(Enabled).Default(true),
    PROPERTY(Expanded).Default(true),
    PROPERTY(ExpandLock).Default(false),
    PROPERTY(Font).Stored<&TJyPropertyItem::IsFontStored>(),
    PROPERTY_READ(FullText),
    PROPERTY(HelpContext).Default(0),
    PROPERTY(Hint),
    PROPERTY(ImageIndex).Default(-1),
    PROPERTY_READ(Level),
    PROPERTY(MapProperty),
    PROPERTY(MapXML),
    PROPERTY_READ(NodeIndex),
    PROPERTY(Options).Default(TItemOptions{}),
    PROPERTY(ReadOnly).Default(false),
    PROPERTY(ShowHint).Default(false),
    PROPERTY(ShowPreview).Default(false),
    PROPERTY(ShowSuffix).Default(false),
    PROPERTY_READ(SortedIndex),
    PROPERTY(Suffixes),
    PROPERTY(SuffixStyle).Default(ssDropDown),
    PROPERTY(SuffixValue),
    PROPERTY(TagString),
    PROPERTY(Value),
    PROPERTY(ValueFont).Stored<&TJyPropertyItem::IsValueFontStored>(),
    PROPERTY(Visible).Default(true))

TAVREN_CLASS_IMPL(TJyCustomTextualItem)
TAVREN_CLASS_IMPL_PUBLISHED(TJyTextItem, PROPERTY_AS(PasswordChar, GetPasswordText, SetPasswordText))
TAVREN_CLASS_IMPL_PUBLISHED(TJyPopupItem, PROPERTY(OnCloseUp), PROPERTY(OnSelect))
TAVREN_CLASS_IMPL_PUBLISHED(TJyComboBoxItem,
    PROPERTY(DisplayMode).Default(dmDefault),
    PROPERTY(DropDownCount).Default(8),
    PROPERTY(ItemIndex).Default(-1),
    PROPERTY(Lines),
    PROPERTY(Style).Default(cbDropDown))

TAVREN_CLASS_IMPL_PUBLISHED(TJyToolbarItemButton,
    PROPERTY(AutoCheck).Default(true),
    PROPERTY(Checked).Default(false),
    PROPERTY(Divider).Default(false),
    PROPERTY(Glyph),
    PROPERTY(Text))
TAVREN_CLASS_IMPL(TJyToolbarItemButtons)
TAVREN_CLASS_IMPL_PUBLISHED(TJyToolbarItem,
    PROPERTY(Alignment).Default(baLeftJustify),
    PROPERTY(AllowAllUp).Default(false),
    PROPERTY(Buttons),
    PROPERTY(ButtonWidth).Default(17),
    PROPERTY(Grouped).Default(false),
    PROPERTY(DrawBackground).Default(false),
    PROPERTY(ShowText).Default(false),
    PROPERTY(OnToolButtonClick))

TAVREN_CLASS_IMPL(TJyPropertyItems)

void JyInspectorStart() {
  // Registration lets the form reader find a class by the name in the form, so this has to run
  // before the first form with an inspector is loaded. The items are stored as children of the
  // inspector and are created by class name too, which is why the four concrete item classes stand
  // beside it. The base classes TJyCustomInspector, TJyPropertyItem and TJyCustomTextualItem are
  // not registered, so a form cannot name them. A new item class needs both its published list
  // above and an entry here; without the entry, loading a form that uses it fails with a class not
  // found.
  RegisterClasses({TJyInspector::ClassInfo(), TJyTextItem::ClassInfo(), TJyPopupItem::ClassInfo(),
                   TJyComboBoxItem::ClassInfo(), TJyToolbarItem::ClassInfo()});
}
