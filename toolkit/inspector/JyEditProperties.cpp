// What the edit controls publish for the form reader and writer, and their registration.

#include "rtl/ClassRegistry.h"
#include "rtl/ColorIdents.h"
#include "toolkit/inspector/JyEdit.h"
#include "vcl/ControlsUnpublished.h"

TAVREN_CLASS_IMPL_PUBLISHED(TJyMargins,
    PROPERTY(Bottom).Default(0),
    PROPERTY(Left).Default(0),
    PROPERTY(Right).Default(0),
    PROPERTY(Top).Default(0))

TAVREN_CLASS_IMPL_PUBLISHED(TJyCustomEdit,
    PROPERTY(Alignment).Default(taLeftJustify),
    PROPERTY(AutoSelect).Default(true),
    PROPERTY(AutoSize).Default(true),
    PROPERTY(BiDiMode).Stored<&Self::IsBiDiModeStored>(),
    PROPERTY(BorderStyle).Default(bsSingle),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&Self::IsColorStored>().Default(clWindow),
    PROPERTY(Glyph),
    PROPERTY(InnerMargins),
    PROPERTY(ParentColor).Default(false),
    PROPERTY_AS(PasswordChar, GetPasswordCharText, SetPasswordCharText),
    // The stored default is what a new edit starts with, so a border set on is written and read back.
    PROPERTY(PreviewBorder).Default(false),
    PROPERTY(ReadOnly).Default(false),
    PROPERTY(ShowPreview).Default(false),
    PROPERTY(TabStop).Default(true),
    PROPERTY(Text),
    PROPERTY(VerticalAlignment),
    PROPERTY(WantTabs),
    PROPERTY(OnChange),
    PROPERTY(OnGlyphClick),
    // The edits of the inspector's rows: their text is a value, and the inspector places them.
    UNPUBLISHED(Action),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(CharCase),
    UNPUBLISHED(Ctl3D),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(DragCursor),
    UNPUBLISHED(DragKind),
    UNPUBLISHED(DragMode),
    UNPUBLISHED(HideSelection),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(MaxLength),
    UNPUBLISHED(OEMConvert),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(ParentShowHint),
    UNPUBLISHED(PopupMenu),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnMouseEnter),
    UNPUBLISHED(OnMouseLeave),
    UNPUBLISHED(OnResize),
    UNPUBLISHED_DOCKING,
    UNPUBLISHED_MOUSE_WHEEL)

TAVREN_CLASS_IMPL_PUBLISHED(TJyEdit, PROPERTY(OnCustomPreviewDraw))

TAVREN_CLASS_IMPL_PUBLISHED(TJyCustomButtonEdit, PROPERTY(OnButtonClick))

TAVREN_CLASS_IMPL_PUBLISHED(TJyPopupEdit,
    PROPERTY(HideFocus),
    PROPERTY(Style).Default(dsDropDown),
    PROPERTY(OnCloseUp),
    PROPERTY(OnSelect))

TAVREN_CLASS_IMPL_PUBLISHED(TJyComboBox,
    PROPERTY(DisplayMode).Default(dmDefault),
    PROPERTY(DropDownColor).Idents(ColorIdentMap),
    PROPERTY(DropDownCount),
    PROPERTY(HighlightTextColor).Idents(ColorIdentMap),
    PROPERTY(Images),
    PROPERTY(ItemHeight),
    PROPERTY(ItemIndex).Default(-1),
    PROPERTY(Items),
    PROPERTY(SelectionColor).Idents(ColorIdentMap))

TAVREN_CLASS_IMPL(TJyPopupControl)
TAVREN_CLASS_IMPL(TJyPopupList)

void JyEditStart() {
  RegisterClasses({TJyEdit::ClassInfo(), TJyPopupEdit::ClassInfo(), TJyComboBox::ClassInfo()});
}
