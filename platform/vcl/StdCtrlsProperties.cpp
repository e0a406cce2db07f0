// What the standard controls publish for the form reader and writer, and their registration.

#include "rtl/ClassRegistry.h"
#include "rtl/ColorIdents.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "vcl/StdCtrls.h"

// Connects the standard controls to form streaming. Property tables name what the reader and
// writer handle for a class, and a Default there has to agree with the value a new control starts
// with, as the label's AutoSize does with its constructor. String lists do not fit a single value,
// so DefineStringsProperty supplies a pair of callbacks that read and write them as a list, and
// TControlStrings gives that format to the lists derived from it, such as the items of a list box.
// StdCtrlsStart then registers the control classes and has to run before a form that names them is
// loaded.
void DefineStringsProperty(TStrings* Strings, TFiler* Filer) {
  // Both callbacks capture the bare Strings pointer, so the list must stay alive until the filer
  // has used them. The last argument says whether there is anything to write: an empty list has a
  // count of 0 and is reported as having no data.
  Filer->DefineProperty(
      "Strings",
      [Strings](TReader* Reader) {
        // Groups the whole load into one update. For a list box with a window, this is what
        // reaches SetUpdateState and holds back painting while strings are added one by one.
        Strings->BeginUpdate();
        try {
          // Loading replaces the contents; without this the strings read would be appended to
          // those already there.
          Strings->Clear();
          Reader->ReadListBegin();
          while (!Reader->EndOfList()) Strings->Add(Reader->ReadString());
          Reader->ReadListEnd();
        } catch (...) {
          // A failed read must still close the update, or the control would stay in its updating
          // state. The exception then goes on to the caller, and strings added before the failure
          // remain in the list.
          Strings->EndUpdate();
          throw;
        }
        Strings->EndUpdate();
      },
      [Strings](TWriter* Writer) {
        Writer->WriteListBegin();
        // Only the text is written, in index order and without the attached objects, so a list
        // read back has its strings but not its object pointers. The end marker written after the
        // loop is what stops the reader, as no count is stored.
        for (Integer i = 0; i < Strings->GetCount(); ++i) Writer->WriteString(Strings->GetStrings(i));
        Writer->WriteListEnd();
      },
      Strings->GetCount() > 0);
}

void TControlStrings::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Added after the inherited properties, so a derived list keeps those and gains the Strings
  // entry without code of its own.
  DefineStringsProperty(this, Filer);
}

TAVREN_CLASS_IMPL(TControlStrings)

TAVREN_CLASS_IMPL_PUBLISHED(TCustomLabel,
    PROPERTY(Alignment).Default(taLeftJustify),
    PROPERTY(AutoSize).Default(true),
    PROPERTY(Caption),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TCustomLabel::IsColorStored>().Default(clBtnFace),
    PROPERTY(FocusControl),
    PROPERTY(Layout).Default(tlTop),
    PROPERTY(ShowAccelChar).Default(true),
    PROPERTY(Transparent).Default(false),
    PROPERTY(WordWrap).Default(false))
TAVREN_CLASS_IMPL(TLabel)

TAVREN_CLASS_IMPL_PUBLISHED(TCustomEdit,
    PROPERTY(AutoSelect).Default(true),
    PROPERTY(AutoSize).Default(true),
    PROPERTY(BorderStyle).Default(bsSingle),
    PROPERTY(CharCase).Default(ecNormal),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TCustomEdit::IsColorStored>().Default(clWindow),
    PROPERTY(HideSelection).Default(true),
    PROPERTY(MaxLength).Default(0),
    PROPERTY(OEMConvert).Default(false),
    PROPERTY(PasswordChar).Default(0),
    PROPERTY(ReadOnly).Default(false),
    PROPERTY(Text),
    PROPERTY(TabStop).Default(true),
    PROPERTY(OnChange))
TAVREN_CLASS_IMPL(TEdit)

TAVREN_CLASS_IMPL_PUBLISHED(TCustomMemo,
    PROPERTY(Alignment).Default(taLeftJustify),
    PROPERTY(AutoSize).Default(false),
    PROPERTY(Lines),
    PROPERTY(ScrollBars).Default(ssNone),
    PROPERTY(WantReturns).Default(true),
    PROPERTY(WantTabs).Default(false),
    PROPERTY(WordWrap).Default(true),
    PROPERTY_AS(Text, GetText, SetText).Stored(false))
TAVREN_CLASS_IMPL(TMemo)

TAVREN_CLASS_IMPL(TButtonControl)

TAVREN_CLASS_IMPL_PUBLISHED(TButton,
    PROPERTY(Cancel).Default(false),
    PROPERTY(Caption),
    PROPERTY(Default).Default(false),
    PROPERTY(ModalResult).Default(0),
    PROPERTY(TabStop).Default(true))

TAVREN_CLASS_IMPL_PUBLISHED(TCustomCheckBox,
    PROPERTY(Alignment).Default(taRightJustify),
    PROPERTY(AllowGrayed).Default(false),
    PROPERTY(Caption),
    PROPERTY(Checked).Stored(false),
    PROPERTY(State).Default(cbUnchecked),
    PROPERTY(TabStop).Default(true))
TAVREN_CLASS_IMPL(TCheckBox)

TAVREN_CLASS_IMPL_PUBLISHED(TRadioButton,
    PROPERTY(Alignment).Default(taRightJustify),
    PROPERTY(Caption),
    PROPERTY(Checked).Default(false),
    PROPERTY(WordWrap).Default(false))

TAVREN_CLASS_IMPL_PUBLISHED(TCustomGroupBox,
    PROPERTY(Caption),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TCustomGroupBox::IsColorStored>().Default(clBtnFace))
TAVREN_CLASS_IMPL(TGroupBox)

TAVREN_CLASS_IMPL_PUBLISHED(TCustomListBox,
    PROPERTY(AutoComplete).Default(true),
    PROPERTY(BorderStyle).Default(bsSingle),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TCustomListBox::IsColorStored>().Default(clWindow),
    PROPERTY(ExtendedSelect).Default(true),
    PROPERTY(IntegralHeight).Default(false),
    PROPERTY(ItemHeight).Default(16),
    PROPERTY(Items),
    PROPERTY(MultiSelect).Default(false),
    PROPERTY(ScrollWidth).Default(0),
    PROPERTY(Sorted).Default(false),
    PROPERTY(Style).Default(lbStandard),
    PROPERTY(TabStop).Default(true),
    PROPERTY(OnData),
    PROPERTY(OnDataFind),
    PROPERTY(OnDrawItem),
    PROPERTY(OnMeasureItem))
TAVREN_CLASS_IMPL(TListBox)

TAVREN_CLASS_IMPL_PUBLISHED(TCustomComboBox,
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TCustomComboBox::IsColorStored>().Default(clWindow),
    PROPERTY(DropDownCount).Default(8),
    PROPERTY(ItemHeight).Default(16),
    PROPERTY(Items),
    PROPERTY(ItemIndex).Default(-1),
    PROPERTY(MaxLength).Default(0),
    PROPERTY(Sorted).Default(false),
    PROPERTY(Style).Default(csDropDown),
    PROPERTY(TabStop).Default(true),
    PROPERTY(Text),
    PROPERTY(OnChange),
    PROPERTY(OnCloseUp),
    PROPERTY(OnDropDown),
    PROPERTY(OnSelect))
TAVREN_CLASS_IMPL(TComboBox)

TAVREN_CLASS_IMPL_PUBLISHED(TScrollBar,
    PROPERTY(Kind).Default(sbHorizontal),
    PROPERTY(LargeChange).Default(1),
    PROPERTY(Max).Default(100),
    PROPERTY(Min).Default(0),
    PROPERTY(PageSize).Default(0),
    PROPERTY(Position).Default(0),
    PROPERTY(SmallChange).Default(1),
    PROPERTY(TabStop).Default(true),
    PROPERTY(OnChange),
    PROPERTY(OnScroll))

void StdCtrlsStart() {
  // Lists the classes a form can name. The TCustom bases and TButtonControl are left out, so a new
  // control in this unit needs an entry here as well as its own property table.
  RegisterClasses({TLabel::ClassInfo(), TEdit::ClassInfo(), TMemo::ClassInfo(), TButton::ClassInfo(),
                   TCheckBox::ClassInfo(), TRadioButton::ClassInfo(), TGroupBox::ClassInfo(), TListBox::ClassInfo(),
                   TComboBox::ClassInfo(), TScrollBar::ClassInfo()});
}
