// The image combo's drop-down list: row heights (several lines with MultiLineText), the width
// the items ask for, the rows drawn with their images, and the lookup over the items.

#include <algorithm>

#include "controls/ListBox.h"
#include "gdi/SysMetrics.h"
#include "gdi/Text.h"
#include "toolkit/editors/kvImageComboBox.h"
#include "toolkit/foundation/kvGraphics.h"

// Sizes and draws the rows of an image combo's drop-down and ties each row to an item by position.
// Both classes read the combo's properties afresh on each call, so the items, images and options
// live in one place and are not cached here. MeasureRow is the one source of row heights:
// RowsHeightIn adds them up for a proposed popup width, and ItemRowHeight asks again in the list's
// real client width. Once the list has been placed, the lookup data pushes those final heights
// into its window. The key it stores is an item index, with -1 for no item.
TAVREN_CLASS_IMPL(TkvImageComboBoxListBox)
TAVREN_CLASS_IMPL(TkvImageComboBoxLookupData)

// ---- List ------------------------------------------------------------------------------------

TkvImageComboBoxListBox::TkvImageComboBoxListBox(TComponent* AOwner) : TkvCustomComboBoxListBox(AOwner) {
  SetBorderStyle(bsNone);
  // Variable style lets each row have its own height, which PlaceList relies on when it sets
  // heights row by row.
  SetStyle(lbOwnerDrawVariable);
}

TkvCustomImageComboBoxProperties* TkvImageComboBoxListBox::ImageProperties() {
  auto* combo = dynamic_cast<TkvCustomImageComboBox*>(GetOwnerEdit());
  return combo ? combo->ImageProperties() : nullptr;
}

// Text height plus 2, but at least image height plus 2: with 32-pixel images and a 13-pixel line,
// the row is max(15, 34) = 34.
Integer TkvImageComboBoxListBox::MeasureRow(Integer Index, Integer MeasureWidth) {
  TkvCustomImageComboBoxProperties* properties = ImageProperties();
  if (!properties) return TkvCustomComboBoxListBox::ItemRowHeight(Index);
  TCustomImageList* images = properties->ListImages();
  // Must not exceed the text width DrawItem leaves, or a drawn description could wrap onto a line
  // that was not measured. With 16-pixel images and a width of 200 this is 200 - 2 - 20 = 178.
  const Integer available = MeasureWidth - 2 - (images ? images->GetWidth() + 4 : 0);
  const Integer minimum = images ? images->GetHeight() + 2 : 0;
  // Rows are measured before the list has a window: on the screen's canvas in the list's font.
  TkvScreenCanvas* screen = ScreenCanvasInstance();
  TCanvas* canvas = screen->GetCanvas();
  canvas->GetFont()->Assign(GetFont());
  Integer height;
  if (properties->GetMultiLineText() && available > 0) {
    TkvImageComboBoxItems* items = properties->GetImageItems();
    const String text = Index >= 0 && Index < items->GetCount() ? items->GetItem(Index)->GetDescription() : String();
    TRect r{0, 0, available, 0};
    canvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
    // DT_CALCRECT draws nothing; it only grows r to the wrapped text's height.
    DrawText(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &r,
             DT_NOPREFIX | DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK);
    height = std::max(r.Height() + 2, minimum);
  } else {
    height = std::max(TextHeightInFont(GetFont(), "Wg") + 2, minimum);
  }
  // The handler comes last, so its height stands even below the image minimum.
  if (TkvCustomComboBox* combo = GetCombo(); combo && Index >= 0) combo->DoMeasureItem(Index, screen, height);
  return height;
}

Integer TkvImageComboBoxListBox::ItemRowHeight(Integer Index) {
  TkvCustomImageComboBoxProperties* properties = ImageProperties();
  const bool multiLine = properties && properties->GetMultiLineText();
  // Single-line rows don't depend on the width, so 0 is enough for them.
  return MeasureRow(Index, multiLine ? GetClientWidth() : 0);
}

Integer TkvImageComboBoxListBox::RowsHeightIn(Integer Count, Integer PopupWidth, Integer Limit) {
  TkvCustomImageComboBoxProperties* properties = ImageProperties();
  const bool multiLine = properties && properties->GetMultiLineText();
  Integer width = multiLine ? PopupWidth : 0;
  // Captures width by reference, so the second call below measures in the narrowed width.
  auto sum = [&] {
    Integer total = 0;
    for (Integer i = 0; i < Count; ++i) total += MeasureRow(i, width);
    return total;
  };
  Integer total = sum();
  const Integer itemCount = properties ? properties->GetImageItems()->GetCount() : 0;
  if (multiLine && (total > Limit || Count < itemCount)) {
    width -= GetSystemMetrics(SM_CXVSCROLL);
    total = sum();
  }
  return total;
}

Integer TkvImageComboBoxListBox::PopupWidth() {
  TkvCustomImageComboBoxProperties* properties = ImageProperties();
  if (!properties) return 0;
  TCustomImageList* images = properties->ListImages();
  TkvImageComboBoxItems* items = properties->GetImageItems();
  Integer widest = 0;
  for (Integer i = 0; i < items->GetCount(); ++i)
    widest = std::max(widest, TextWidthInFont(GetFont(), items->GetItem(i)->GetDescription()));
  // With 16-pixel images and a widest description of 100 this gives 24 + 100 = 124, before any
  // scroll bar.
  Integer width = (images ? images->GetWidth() + 8 : 4) + widest;
  if (properties->GetDropDownRows() < items->GetCount()) width += GetSystemMetrics(SM_CXVSCROLL);
  return width;
}

void TkvImageComboBoxListBox::PrepareForShowing() {
  // The rows keep their own heights and the owner-drawn variable style they were made with.
}

void TkvImageComboBoxListBox::DrawItem(Integer Index, TRect Rect, TOwnerDrawState State) {
  TkvCustomImageComboBoxProperties* properties = ImageProperties();
  if (!properties || GetOnDrawItem() || GetCombo()->HasDrawItemHandler())
    return TkvCustomComboBoxListBox::DrawItem(Index, Rect, State);
  TCanvas* canvas = GetCanvas();
  // Filled before the index check, so a row without an item still gets its background.
  canvas->FillRect(Rect);
  TkvImageComboBoxItems* items = properties->GetImageItems();
  if (Index < 0 || Index >= items->GetCount()) return;
  TkvImageComboBoxItem* item = items->GetItem(Index);
  const bool rightToLeft = GetBiDiMode() != bdLeftToRight;
  // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text starts at the top of the
  // row.
  UINT format = properties->GetMultiLineText() ? DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK
                                                : DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  if (rightToLeft) format |= DT_RIGHT | DT_RTLREADING;
  TRect text = Rect;
  if (rightToLeft)
    text.Right -= 2;
  else
    text.Left += 2;
  if (TCustomImageList* images = properties->ListImages()) {
    TRect cell = Rect;
    const Integer cellWidth = images->GetWidth() + 4;
    if (properties->GetImageAlign() == TkvImageAlign::iaRight) {
      cell.Left = cell.Right - cellWidth;
      text.Right = std::min(text.Right, cell.Left);
    } else {
      cell.Right = cell.Left + cellWidth;
      text.Left = std::max(text.Left, cell.Right);
    }
    const Integer image = item->GetImageIndex();
    // An index outside the list, such as -1, leaves the cell blank; the text stays indented and
    // lines up with the other rows.
    if (image >= 0 && image < images->GetCount())
      images->Draw(canvas, cell.Left + 1, cell.Top + (cell.Height() - images->GetHeight()) / 2, image,
                   GetEnabled());
  }
  if (text.Left >= text.Right || text.Top >= text.Bottom) return;
  const String description = item->GetDescription();
  // The row's font and colour go into the device context before the text is drawn through it.
  canvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  // Keeps the text from painting its own background box over the filled row.
  SetBkMode(canvas->GetHandle(), TRANSPARENT);
  DrawText(canvas->GetHandle(), description.c_str(), static_cast<int>(description.size()), &text, format);
}

// ---- Lookup data -----------------------------------------------------------------------------

namespace {

TkvCustomImageComboBoxProperties* ImagePropertiesOf(TkvCustomTextEditProperties* Properties) {
  return dynamic_cast<TkvCustomImageComboBoxProperties*>(Properties);
}

}  // namespace

Integer TkvImageComboBoxLookupData::ItemCount() {
  TkvCustomImageComboBoxProperties* properties = ImagePropertiesOf(GetOwnerProperties());
  return properties ? properties->GetImageItems()->GetCount() : 0;
}

String TkvImageComboBoxLookupData::ItemText(Integer Index) {
  TkvCustomImageComboBoxProperties* properties = ImagePropertiesOf(GetOwnerProperties());
  if (!properties || Index < 0 || Index >= properties->GetImageItems()->GetCount()) return String();
  return properties->GetImageItems()->GetItem(Index)->GetDescription();
}

void TkvImageComboBoxLookupData::PlaceList(const TRect& R) {
  // The base call comes first because the heights below are measured in the client width it
  // leaves.
  TkvComboBoxLookupData::PlaceList(R);
  TkvCustomImageComboBoxProperties* properties = ImagePropertiesOf(GetOwnerProperties());
  TkvCustomEditListBox* list = GetList();
  if (!properties || !properties->GetMultiLineText() || !list || !list->HandleAllocated()) return;
  auto* imageList = static_cast<TkvImageComboBoxListBox*>(list);
  // The window's rows and the items may differ in number, so only positions present in both are
  // touched.
  const Integer count = std::min(ItemCount(), list->GetItems()->GetCount());
  // A list box accepts item heights up to 255 pixels, so taller rows are cut to that.
  for (Integer i = 0; i < count; ++i)
    list->Perform(LB_SETITEMHEIGHT, i, std::min(imageList->ItemRowHeight(i), 255));
}

void TkvImageComboBoxLookupData::SyncWithEditValue() {
  TkvCustomEdit* edit = GetOwnerEdit();
  TkvCustomImageComboBoxProperties* properties = ImagePropertiesOf(GetOwnerProperties());
  // While the edit mode is switching, the current key stays as it was.
  if (!edit || !properties || edit->IsSwitchingEditMode()) return;
  Variant value;
  edit->GetEditValue(value);
  TkvImageComboBoxItem* item = properties->FindItemByValue(value);
  // With Values 10, 20, 30 and an edit value of "20", the loose match stores key 1. Among items
  // with equal Values the first one wins.
  StoreCurrentKey(item ? item->GetIndex() : -1);
}
