// The image combo's edit area: the chosen item's image beside (or, without descriptions, centred
// in place of) its text.

#include <algorithm>
#include <memory>

#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvImageComboBox.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "user/Rects.h"

// Lays out, paints and measures the edit area of the image combo. The view data fills the view
// info: LoadDisplayValue sets the text and image index for a value, ComputeViewInfo divides the
// client rectangle between image and text, and PaintContent then draws from the stored results.
// Which item's image and text apply is settled by the Properties. The width MeasureContent
// reserves must stay in step with the margins used in ComputeViewInfo.
TAVREN_CLASS_IMPL(TkvImageComboBoxViewInfo)
TAVREN_CLASS_IMPL(TkvImageComboBoxViewData)

// ---- View info -------------------------------------------------------------------------------

void TkvImageComboBoxViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  if (auto* other = dynamic_cast<TkvImageComboBoxViewInfo*>(Other)) {
    ImageRect = other->ImageRect;
    ShowDescriptions = other->ShowDescriptions;
    ImageAlign = other->ImageAlign;
    ImageIndex = other->ImageIndex;
    Images = other->Images;
  }
  TkvCustomTextEditViewInfo::CopyFrom(Other);
}

void TkvImageComboBoxViewInfo::MoveBy(Integer DX, Integer DY) {
  TkvCustomTextEditViewInfo::MoveBy(DX, DY);
  // PaintContent uses ImageRect as it stands, so it must move with the rest or the image would be
  // painted at the old place.
  OffsetRect(&ImageRect, DX, DY);
}

void TkvImageComboBoxViewInfo::PaintContent(TkvCanvas* Canvas) {
  if (!Canvas->AreaVisible(Bounds)) return;
  TkvCustomTextEditViewInfo::PaintContent(Canvas);
  // An index outside the list is a normal state, such as -1 for no image. Nothing is drawn then,
  // though ComputeViewInfo has still set the image's room aside.
  if (!Images || ImageIndex < 0 || ImageIndex >= Images->GetCount()) return;
  TRect clip;
  if (!IntersectRect(&clip, &ImageRect, &BorderRect)) return;
  Canvas->PushClip();
  try {
    // Images->Draw is given only a top left corner and paints at the list's own size, so an image
    // larger than its rectangle would run over the borders without this clip.
    Canvas->ClipToRect(clip);
    // An opaque view passes its background colour along with the image. A transparent one, or a
    // native style under desktop composition, draws the image straight over what is already there.
    if (!Transparent && (!DwmCompositionEnabled() || !NativeStyle))
      DrawGlyphOrImage(Canvas, Images, ImageIndex, ImageRect, BackgroundColor, Enabled);
    else
      Images->Draw(Canvas->GetCanvas(), ImageRect.Left, ImageRect.Top, ImageIndex, Enabled);
  } catch (...) {
    Canvas->PopClip();
    throw;
  }
  Canvas->PopClip();
}

// ---- View data -------------------------------------------------------------------------------

TkvImageComboBoxItem* TkvImageComboBoxViewData::EditorItem() {
  auto* combo = dynamic_cast<TkvCustomImageComboBox*>(Edit);
  if (!combo) return nullptr;
  TkvImageComboBoxItems* items = ImageProperties()->GetImageItems();
  // The lookup's index is asked first because it can tell apart items with equal values, where a
  // search by value would stop at the first. The edit value decides only when there is no lookup
  // or its index is out of range.
  if (TkvImageComboBoxLookupData* lookup = combo->ImageLookupData()) {
    const Integer index = lookup->GetCurrentIndex();
    if (index >= 0 && index < items->GetCount()) return items->GetItem(index);
  }
  Variant value;
  combo->GetEditValue(value);
  return ImageProperties()->FindItemByValue(value);
}

void TkvImageComboBoxViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& Bounds, const TPoint& P,
                                               Integer Button, TShiftState Shift, TkvCustomEditViewInfo* ViewInfo,
                                               bool IsMouseEvent) {
  TkvCustomDropDownEditViewData::ComputeViewInfo(Canvas, Bounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  auto* info = static_cast<TkvImageComboBoxViewInfo*>(ViewInfo);
  TkvCustomImageComboBoxProperties* properties = ImageProperties();
  info->ImageAlign = properties->GetImageAlign();
  info->Images = properties->GetImages();
  info->ShowDescriptions = properties->GetShowDescriptions();
  // With an editor at hand, its current item replaces the image index set earlier; without one,
  // that index stays. The text returned here is not used.
  if (Edit) {
    String text;
    properties->GetDescriptionAndImage(EditorItem(), false, text, info->ImageIndex);
  }
  TRect textArea = info->ClientRect;
  info->ImageRect = TRect();
  if (TCustomImageList* images = info->Images) {
    TRect cell = info->ClientRect;
    InflateRect(&cell, -2, 0);
    TRect image = cell;
    const Integer width = images->GetWidth(), height = images->GetHeight();
    if (width >= cell.Width()) {
      // The image is at least as wide as the cell, so it gets the whole cell and the text area
      // shrinks to no width. A client 20 wide leaves a cell of 16, which a 16 pixel image already
      // fills.
      textArea = TRect(textArea.Left, textArea.Top, textArea.Left, textArea.Bottom);
    } else if (!info->ShowDescriptions) {
      image.Left = cell.Left + (cell.Width() - width) / 2;
      image.Right = image.Left + width;
      // No text shows, so the text area (and the inner edit placed in it) leaves the image free.
      textArea.Left = textArea.Right;
    } else if (info->ImageAlign == TkvImageAlign::iaRight) {
      image.Left = cell.Right - width;
      textArea.Right = image.Left - 2;
    } else {
      // With a client from 0 to 100 and an image 16 wide, the cell runs from 2 to 98, the image
      // from 2 to 18, and the text area starts at 20. Aligned right, the image runs from 82 to 98
      // and the text area ends at 80.
      image.Right = cell.Left + width;
      textArea.Left = image.Right + 2;
    }
    // A lower image is centred in the cell; one as high or higher keeps the cell's top and bottom
    // and is cut off when painted.
    if (height < cell.Height()) {
      image.Top = cell.Top + (cell.Height() - height) / 2;
      image.Bottom = image.Top + height;
    }
    info->ImageRect = image;
  }
  if (!Inplace) info->ClientRect = textArea;
  info->TextRect = textArea;
  InflateRect(&info->TextRect, -2, -1);
  // Without descriptions no text is shown, or the inner edit would stand over the centred image.
  if (!info->ShowDescriptions) {
    info->Text.clear();
    info->TextOut.Initialized = false;
  }
  if (!Inplace) info->SelectionBarShown = false;
}

void TkvImageComboBoxViewData::LoadDisplayValue(TkvCanvas* Canvas, const Variant& Value,
                                                TkvCustomEditViewInfo* ViewInfo) {
  TkvCustomDropDownEditViewData::LoadDisplayValue(Canvas, Value, ViewInfo);
  auto* info = static_cast<TkvImageComboBoxViewInfo*>(ViewInfo);
  String text;
  ImageProperties()->GetDescriptionAndImage(ImageProperties()->FindItemByValue(Value), false, text, info->ImageIndex);
  // This replaces the text the base call loaded, and leaves it empty when descriptions are hidden.
  info->Text = text;
}

void TkvImageComboBoxViewData::EditValueToDisplayText(const Variant& Value, String& Text) {
  Integer image = -1;
  ImageProperties()->GetDescriptionAndImage(ImageProperties()->FindItemByValue(Value), false, Text, image);
}

void TkvImageComboBoxViewData::SetViewInfoText(const Variant& Value, TkvCustomTextEditViewInfo* ViewInfo) {
  TkvCustomDropDownEditViewData::SetViewInfoText(Value, ViewInfo);
  if (!ImageProperties()->GetShowDescriptions()) {
    ViewInfo->Text.clear();
    ViewInfo->TextOut.Initialized = false;
  }
}

void TkvImageComboBoxViewData::MeasureContent(TkvCanvas* Canvas, const TkvEditSizeRequest& Request, TSize& Minimum,
                                              TkvCustomEditViewInfo*, TSize& NonClient) {
  // The fixed part is measured on the plain layout (borders and buttons): the image's share is
  // added below, not taken from a client area already narrowed by it.
  std::unique_ptr<TkvCustomEditViewInfo> plain(Properties->GetViewInfoClass().Create());
  // The qualified call bypasses this class's own ComputeViewInfo; a plain call would run the
  // version that narrows the client area for the image.
  TkvCustomDropDownEditViewData::ComputeViewInfo(Canvas, kvMeasuringBounds, TPoint{-1, -1}, 0,
                                                 TShiftState{}, plain.get(), false);
  TkvCustomDropDownEditViewData::MeasureContent(Canvas, Request, Minimum, plain.get(), NonClient);
  if (TCustomImageList* images = ImageProperties()->GetImages()) {
    // The image stands beside the text, so heights compete while widths add up. A 16 pixel image
    // adds 21: 2 before it, 16, 2 after it, and the 1 that is also added without images.
    Minimum.cy = std::max(Minimum.cy, images->GetHeight());
    NonClient.cx += images->GetWidth() + 5;
  } else {
    NonClient.cx += 1;
  }
}

bool TkvImageComboBoxViewData::UsesNativeTextLook() { return DwmCompositionEnabled(); }
