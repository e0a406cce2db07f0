// The image combo: entries with an image each, in the list, the editor and a "Select item" dialog.

#include <memory>

#include "rtl/Filer.h"
#include "rtl/Math.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/foundation/kvClasses.h"
#include "toolkit/foundation/kvGraphics.h"
#include "vcl/DialogForm.h"
#include "vcl/StdCtrls.h"

// Shows combo entries with an image beside or instead of their text, and offers the same entries
// in a modal dialog. Each image index is kept as the entry's object, shifted by one, and is
// streamed as a separate list of integers. Painting and measuring live in the combo; the dialog
// borrows them by pointing the combo's paint canvas at its own for the length of a call. A change
// in the image list rebuilds the bars that hold the combo's controls, since row and control
// heights depend on the image size.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarImageCombo,
    PROPERTY(Images),
    PROPERTY(Items),
    PROPERTY(ItemIndex),
    PROPERTY(Sorted).Default(false),
    PROPERTY(ShowEditor).Default(false),
    PROPERTY(ShowText).Default(true))
TAVREN_CLASS_IMPL(TqzBarImageComboControl)

namespace {

// An entry's image index travels with the entry as its object, one up so that none reads -1.
TObject* ImageIndexObject(Integer AIndex) { return reinterpret_cast<TObject*>(static_cast<intptr_t>(AIndex + 1)); }

// The modal list of the combo's entries; the responder knows it as "SelectItemDialog" and its list
// as ItemList.
class TImageComboDialog : public TDialogForm {
  TAVREN_CLASS(TImageComboDialog, TDialogForm)
 public:
  explicit TImageComboDialog(TqzBarImageCombo* ACombo);
  TListBox* List = nullptr;

 private:
  void DrawItem(TWinControl*, Integer AIndex, TRect R, TOwnerDrawState AState);
  void MeasureItem(TWinControl*, Integer AIndex, Integer& AHeight);
  void ListDblClick(TObject*) { SetModalResult(mrOk); }
  // Runs the combo's drawing or measuring with its entries going to the canvas.
  template <class F>
  void OnCanvas(TCanvas* ACanvas, F AWork);

  TqzBarImageCombo* FCombo;
  // The list measures its rows while its window is being made, before it can be drawn on.
  TBitmap FMeasure;
};

TAVREN_CLASS_IMPL(TImageComboDialog)

TImageComboDialog::TImageComboDialog(TqzBarImageCombo* ACombo)
    : TDialogForm("SelectItemDialog", ResourceStringText(sqzBarSelectItem), 0, 0), FCombo(ACombo) {
  if (TqzBarManager* manager = ACombo->GetBarManager()) GetFont()->Assign(manager->GetFont());
  FMeasure.SetSize(1, 1);
  TCanvas* canvas = FMeasure.GetCanvas();
  canvas->SetFont(GetFont());
  Integer bw = 12 * canvas->TextWidth("0");
  // Button height is five thirds of the text height, and the gap a quarter of that: a text height
  // of 13 gives 22 for the button and 5 for the gap.
  Integer bh = MulDiv(canvas->TextHeight("0"), 5, 3);
  Integer g = bh / 4;

  List = AddControl<TListBox>("ItemList", g, g, 100, 100);
  List->SetStyle(lbOwnerDrawVariable);
  List->SetOnDrawItem(MakeEvent<&TImageComboDialog::DrawItem>(this));
  List->SetOnMeasureItem(MakeEvent<&TImageComboDialog::MeasureItem>(this));
  List->SetOnDblClick(MakeEvent<&TImageComboDialog::ListDblClick>(this));
  // The entries are copied in the combo's order, so a list index can be used directly as the
  // combo's ItemIndex when the dialog closes.
  List->GetItems()->Assign(ACombo->GetItems());
  Integer rows = std::min(ACombo->GetItems()->GetCount(), ACombo->GetDropDownCount());
  Integer rowHeight = 0;
  // Entry 0 stands for all rows when the list is sized; an empty combo has no entry to measure,
  // and the height stays 0.
  if (rows > 0) OnCanvas(canvas, [&] { rowHeight = FCombo->ItemHeightOf(0); });
  Integer listWidth = 0;
  OnCanvas(canvas, [&] { listWidth = FCombo->GetDropDownListWidth() - 4; });
  // The frame of the list is what its bounds add to its client area.
  Integer frameWidth = List->GetWidth() - List->GetClientWidth();
  Integer frameHeight = List->GetHeight() - List->GetClientHeight();
  // The list is at least as tall as the two stacked buttons with the gap between them. With a gap
  // of 5 and buttons of 22 that is 49, while 8 rows of 18 and a frame of 4 give 148.
  List->SetBounds(g, g, listWidth + frameWidth, std::max(rowHeight * rows + frameHeight, g + 2 * bh));
  List->SetItemIndex(ACombo->GetItemIndex());
  TabToButtonsAfterContent();

  // Three gaps: left of the list, between list and buttons, and right of the buttons.
  SetClientWidth(List->GetWidth() + bw + 3 * g);
  SetClientHeight(List->GetHeight() + 2 * g);
  GetOkButton()->SetCaption(ResourceStringText(sqzBarOK));
  GetOkButton()->SetBounds(GetClientWidth() - g - bw, g, bw, bh);
  GetCancelButton()->SetCaption(ResourceStringText(sqzBarCancel));
  GetCancelButton()->SetBounds(GetClientWidth() - g - bw, g + bh + g, bw, bh);
  SetActiveControl(List);
}

// The canvas is taken back on both ways out, as the combo outlives the dialog and must not keep a
// canvas that dies with it. Calls must not nest: the inner one would leave the outer with no
// canvas.
template <class F>
void TImageComboDialog::OnCanvas(TCanvas* ACanvas, F AWork) {
  FCombo->SetPaintCanvas(ACanvas);
  try {
    AWork();
  } catch (...) {
    FCombo->SetPaintCanvas(nullptr);
    throw;
  }
  FCombo->SetPaintCanvas(nullptr);
}

void TImageComboDialog::DrawItem(TWinControl*, Integer AIndex, TRect R, TOwnerDrawState AState) {
  TqzBarManager* manager = FCombo->GetBarManager();
  if (!manager) return;
  // The list draws the focus rectangle itself.
  AState.Exclude(odFocused);
  OnCanvas(List->GetCanvas(), [&] { FCombo->PaintListItem(manager->GetDefaultPainter(), AIndex, AState, R); });
}

void TImageComboDialog::MeasureItem(TWinControl*, Integer AIndex, Integer& AHeight) {
  OnCanvas(FMeasure.GetCanvas(), [&] { AHeight = FCombo->ItemHeightOf(AIndex); });
}

}  // namespace

// ---- Item ----------------------------------------------------------------------------------------

TqzBarImageCombo::TqzBarImageCombo(TComponent* AOwner)
    : TqzBarCustomCombo(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  // Image list changes arrive through this link, which SetImages passes along together with the
  // list.
  FImageChangeLink->SetOnChange(MakeEvent<&TqzBarImageCombo::ImageListChange>(this));
  SetShowEditor(false);
  LoadBarItemGlyph(this, "QZBARIMAGECOMBO");
}

// Lets go of the image list in the destructor body, while the change link, a member, still exists.
TqzBarImageCombo::~TqzBarImageCombo() { SetImageListField(nullptr, FImages, FImageChangeLink.get(), this); }

// Undoes the shift of ImageIndexObject: an entry with no object reads as -1, and a stored 1 as
// image 0. An index outside the entries also gives -1.
Integer TqzBarImageCombo::GetImageIndexes(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetItems()->GetCount()) return -1;
  return static_cast<Integer>(reinterpret_cast<intptr_t>(GetItems()->GetObjects(AIndex))) - 1;
}

void TqzBarImageCombo::SetImageIndexes(Integer AIndex, Integer Value) {
  if (AIndex < 0 || AIndex >= GetItems()->GetCount()) return;
  GetItems()->SetObjects(AIndex, ImageIndexObject(Value));
  // Just the current entry shows outside the open list, so a change to another one needs no
  // repaint.
  if (AIndex == GetItemIndex()) RepaintControls();
}

void TqzBarImageCombo::SetImages(TCustomImageList* Value) {
  SetImageListField(Value, FImages, FImageChangeLink.get(), this);
}

void TqzBarImageCombo::ImageListChange(TObject*) {
  if (!IsLoading()) ImagesChanged();
}

void TqzBarImageCombo::ImagesChanged() {
  for (Integer i = 0; i < GetLinkCount(); ++i)
    if (auto* control = dynamic_cast<TqzBarImageComboControl*>(GetLink(i)->GetControl())) control->RebuildBar();
}

void TqzBarImageCombo::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // The list may be freed before the combo; the reference has to go then, or painting would use a
  // dead list.
  if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TqzBarImageCombo::SetShowText(bool Value) {
  if (FShowText == Value) return;
  FShowText = Value;
  RepaintControls();
}

// The indexes live in the entries' objects and are not part of the Items text, so they are
// streamed under a name of their own.
void TqzBarImageCombo::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineProperty(
      "ImageIndexes", [this](TReader* R) { ReadImageIndexes(R); }, [this](TWriter* W) { WriteImageIndexes(W); },
      true);
}

// Values are matched to entries by position, so Items has to be filled before this runs. Surplus
// values must still be consumed for the reader to reach the end of the list.
void TqzBarImageCombo::ReadImageIndexes(TReader* Reader) {
  Reader->ReadListBegin();
  Integer index = 0;
  while (!Reader->EndOfList()) {
    Integer value = Reader->ReadInteger();
    // Values beyond the entries are read and dropped.
    if (index < GetItems()->GetCount()) GetItems()->SetObjects(index, ImageIndexObject(value));
    ++index;
  }
  Reader->ReadListEnd();
}

void TqzBarImageCombo::WriteImageIndexes(TWriter* Writer) {
  Writer->WriteListBegin();
  // Writes the plain index, -1 for none; the shift is applied again on reading.
  for (Integer i = 0; i < GetItems()->GetCount(); ++i) Writer->WriteInteger(GetImageIndexes(i));
  Writer->WriteListEnd();
}

void TqzBarImageCombo::PaintListItem(TqzBarPainter* APainter, Integer AIndex, TOwnerDrawState AState, const TRect& R) {
  if (GetOnDrawItem() || !FImages) {
    inherited::PaintListItem(APainter, AIndex, AState, R);
    return;
  }
  TCanvas* canvas = ListItemCanvas(AState);
  canvas->FillRect(R);
  Integer width = FImages->GetWidth();
  Integer height = FImages->GetHeight();
  TRect box;
  box.Top = R.Top + (R.Height() - height) / 2;
  box.Bottom = box.Top + height;
  // With text the image sits at the left edge; alone it is centred, so a 16 wide image in a 100
  // wide row starts 42 in.
  box.Left = FShowText ? R.Left + 1 : R.Left + (R.Width() - width) / 2;
  box.Right = box.Left + width;
  Integer image = GetImageIndexes(AIndex);
  // An index past the end of the image list counts as no image, as the list may hold fewer images
  // than the entries name.
  if (AIndex >= 0 && image >= 0 && image < FImages->GetCount()) {
    FImages->Draw(canvas, box.Left, box.Top, image);
  } else {
    // Without an image the text takes the place, except while the item is edited in place.
    TqzBarItemLink* link = GetActiveLink();
    auto* control = link ? dynamic_cast<TqzBarWinControl*>(link->GetControl()) : nullptr;
    if (!(control && control->GetInPlaceActive())) box.Right = box.Left;
  }
  if (FShowText) {
    // Index -1 stands for a text that matches no entry, so the combo's own text is drawn.
    String text = AIndex == -1 ? GetText() : ItemText(AIndex);
    canvas->TextOut(box.Right + 2, R.Top + (R.Height() - canvas->TextHeight(text)) / 2, text);
  }
  if (AState.Contains(odFocused)) canvas->DrawFocusRect(R);
}

void TqzBarImageCombo::MeasureItemHeight(Integer AIndex, Integer& AHeight) {
  inherited::MeasureItemHeight(AIndex, AHeight);
  if (GetOnMeasureItem() || !FImages) return;
  // Leaves one pixel above and below the image: a text row of 15 with a 16 high image becomes 18.
  AHeight = std::max(AHeight, FImages->GetHeight() + 2);
}

void TqzBarImageCombo::MeasureItemWidth(Integer AIndex, Integer& AWidth) {
  inherited::MeasureItemWidth(AIndex, AWidth);
  if (!FImages) return;
  // Hidden text adds nothing: for a text width of 80 and a 16 wide image the result is 98 with
  // text and 18 without.
  AWidth = (FShowText ? AWidth : 0) + FImages->GetWidth() + 2;
}

void TqzBarImageCombo::FireClick() {
  inherited::FireClick();
  if (GetOnClick() || GetReadOnly()) return;
  RunDialog();
}

void TqzBarImageCombo::RunDialog() {
  auto dialog = std::make_unique<TImageComboDialog>(this);
  // Closing the dialog in another way than OK leaves the selection untouched.
  if (dialog->ShowModal() == mrOk) SetItemIndex(dialog->List->GetItemIndex());
}

// ---- Control -------------------------------------------------------------------------------------

Integer TqzBarImageComboControl::GetHeight() {
  Integer height = inherited::GetHeight();
  TqzBarImageCombo* combo = GetImageCombo();
  // Rotated painting keeps the inherited height. Otherwise a 32 high image asks for at least 38.
  if (combo && combo->GetImages() && GetPaintType() != qzPaintRotated)
    height = std::max(height, combo->GetImages()->GetHeight() + 6);
  return height;
}

void TqzBarImageComboControl::RebuildBar() { RequestBarRebuild(); }
