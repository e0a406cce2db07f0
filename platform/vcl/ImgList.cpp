/*
 * Manages a Windows image list together with the objects that want to know when it changes.
 * GetHandle creates the native list on first need from the size, mask and growth fields, so a
 * change of size or masking drops it, images included, and the next call starts an empty one.
 * Images enter through the add and replace methods, a stream or a handle given from outside, and
 * DoDraw does the painting. A change is passed to the registered links and then to the list's own
 * event; a link and its list may be destroyed in either order.
 */
#include "vcl/ImgList.h"

#include <algorithm>
#include <utility>

#include "rtl/Filer.h"

TAVREN_CLASS_IMPL(TChangeLink)

TChangeLink::~TChangeLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() { FOnChange(FSender); }

// clNone and clDefault have image list values of their own and must not go through ColorToRGB.
COLORREF ImageListColor(TColor Color) {
  if (Color == clNone) return CLR_NONE;
  if (Color == clDefault) return CLR_DEFAULT;
  return ColorToRGB(Color);
}

// The base class publishes nothing: which properties a form stores is for each list class to say.
TAVREN_CLASS_IMPL(TCustomImageList)
TAVREN_CLASS_IMPL_PUBLISHED(TImageList,
    PROPERTY(AllocBy).Default(4),
    PROPERTY(BlendColor).Idents(ColorIdentMap).Default(clNone),
    PROPERTY(BkColor).Idents(ColorIdentMap).Default(clNone),
    PROPERTY(DrawingStyle).Default(dsNormal),
    PROPERTY(Height).Default(16),
    PROPERTY(ImageType).Default(itImage),
    PROPERTY(Masked).Default(true),
    PROPERTY(ShareImages).Default(false),
    PROPERTY(Width).Default(16),
    PROPERTY(OnChange))

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

// Sizes below 1 are raised to 1, so 0 by 16 becomes 1 by 16; the setters ignore such values
// instead.
TCustomImageList::TCustomImageList(TComponent* AOwner, Integer AWidth, Integer AHeight)
    : TComponent(AOwner), FWidth(std::max(AWidth, 1)), FHeight(std::max(AHeight, 1)) {}

TCustomImageList::~TCustomImageList() {
  for (TChangeLink* link : FClients) link->SetSender(nullptr);
  FreeHandle();
}

void TCustomImageList::FreeHandle() {
  // A shared handle belongs to someone else and is only forgotten, not destroyed.
  if (FHandle && !FShareImages) ImageList_Destroy(FHandle);
  FHandle = nullptr;
}

HIMAGELIST TCustomImageList::GetHandle() {
  if (!FHandle) {
    FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR32 | (FMasked ? ILC_MASK : 0), FAllocBy, FAllocBy);
    if (!FHandle) throw EInvalidOperation("Invalid image size");
    ImageList_SetBkColor(FHandle, ImageListColor(FBkColor));
  }
  return FHandle;
}

// Takes over the given list, which FreeHandle later destroys unless FShareImages is set, and reads
// the image size from it. Null leaves the size as it was.
void TCustomImageList::SetHandle(HIMAGELIST Value) {
  FreeHandle();
  FHandle = Value;
  if (Value) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(Value, &cx, &cy);
    FWidth = cx;
    FHeight = cy;
  }
  Change();
}

void TCustomImageList::Recreate() {
  FreeHandle();
  Change();
}

void TCustomImageList::SetWidth(Integer Value) {
  if (Value < 1 || Value == FWidth) return;
  FWidth = Value;
  Recreate();
}

void TCustomImageList::SetHeight(Integer Value) {
  if (Value < 1 || Value == FHeight) return;
  FHeight = Value;
  Recreate();
}

void TCustomImageList::SetMasked(bool Value) {
  if (Value == FMasked) return;
  FMasked = Value;
  Recreate();
}

void TCustomImageList::SetBkColor(TColor Value) {
  FBkColor = Value;
  if (FHandle) ImageList_SetBkColor(FHandle, ImageListColor(Value));
  Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle Value) {
  if (Value == FDrawingStyle) return;
  FDrawingStyle = Value;
  Change();
}

void TCustomImageList::SetImageType(TImageType Value) {
  if (Value == FImageType) return;
  FImageType = Value;
  Change();
}

void TCustomImageList::Assign(TPersistent* Source) {
  if (auto* list = dynamic_cast<TCustomImageList*>(Source)) {
    if (list == this) return;
    FreeHandle();
    FWidth = list->FWidth;
    FHeight = list->FHeight;
    FMasked = list->FMasked;
    FBkColor = list->FBkColor;
    FBlendColor = list->FBlendColor;
    FDrawingStyle = list->FDrawingStyle;
    FImageType = list->FImageType;
    // The images are copied through a stream so that the two objects hold separate native lists;
    // ReadList ends in SetHandle. A source without a handle has no images, and this list then
    // stays without one until GetHandle is called.
    if (list->FHandle) {
      TMemoryStream data;
      list->WriteList(&data);
      data.SetPosition(0);
      ReadList(&data);
    }
    Change();
    return;
  }
  inherited::Assign(Source);
}

void TCustomImageList::Change() {
  // The loop runs over a copy because a callback may register or unregister links, which would
  // invalidate iterators into FClients.
  for (TChangeLink* link : std::vector<TChangeLink*>(FClients)) link->Change();
  FOnChange(this);
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  // Null and an already registered link are ignored, so a link is not called twice for one change.
  if (!Value || std::find(FClients.begin(), FClients.end(), Value) != FClients.end()) return;
  Value->SetSender(this);
  FClients.push_back(Value);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto it = std::find(FClients.begin(), FClients.end(), Value);
  if (it == FClients.end()) return;
  (*it)->SetSender(nullptr);
  FClients.erase(it);
}

Integer TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image) return -1;
  // The result is the index of the first new image, or -1 on failure. The bitmap's width decides
  // how many images are added: 64 pixels in a list of width 16 gives four.
  Integer result = ImageList_Add(GetHandle(), Image->GetHandle(), Mask ? Mask->GetHandle() : nullptr);
  Change();
  return result;
}

Integer TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image) return -1;
  if (!FMasked) return Add(Image, nullptr);
  Integer result = ImageList_AddMasked(GetHandle(), Image->GetHandle(), ColorToRGB(MaskColor));
  Change();
  return result;
}

Integer TCustomImageList::AddIcon(TIcon* Image) {
  if (!Image || Image->GetEmpty()) return -1;
  Integer result = ImageList_AddIcon(GetHandle(), Image->GetHandle());
  Change();
  return result;
}

void TCustomImageList::Replace(Integer Index, TBitmap* Image, TBitmap* Mask) {
  if (!Image || !ImageList_Replace(GetHandle(), Index, Image->GetHandle(), Mask ? Mask->GetHandle() : nullptr))
    throw EInvalidOperation("Failed to replace image");
  Change();
}

void TCustomImageList::Delete(Integer Index) {
  // The check matters because ImageList_Remove takes -1 as a request to remove all images.
  if (Index < 0 || Index >= GetCount()) throw EInvalidOperation("Invalid image list index");
  ImageList_Remove(GetHandle(), Index);
  Change();
}

void TCustomImageList::Clear() {
  if (FHandle) ImageList_RemoveAll(FHandle);
  Change();
}

// Looks at FHandle directly, so counting does not create a native list.
Integer TCustomImageList::GetCount() { return FHandle ? ImageList_GetImageCount(FHandle) : 0; }

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, bool Enabled) {
  Draw(Canvas, X, Y, Index, FDrawingStyle, FImageType, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, Integer X, Integer Y, Integer Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
  // Indexed by TDrawingStyle, so the order must follow that enum.
  static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  if (!Canvas || !FHandle || Index < 0 || Index >= GetCount()) return;
  DoDraw(Index, Canvas, X, Y, kStyles[ADrawingStyle] | (AImageType == itMask ? ILD_MASK : 0), Enabled);
}

void TCustomImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, UINT Style, bool Enabled) {
  HDC dc = Canvas->GetHandle();
  if (Enabled) {
    ImageList_DrawEx(FHandle, Index, dc, X, Y, 0, 0, ImageListColor(FBkColor), ImageListColor(FBlendColor), Style);
    return;
  }
  // The greyed look: the image's shape in the highlight colour one pixel down and right, then in
  // the shadow colour.
  TBitmap shape;
  shape.SetPixelFormat(pf32bit);
  shape.SetSize(FWidth, FHeight);
  shape.GetCanvas()->GetBrush()->SetColor(clWhite);
  shape.GetCanvas()->FillRect(Rect(0, 0, FWidth, FHeight));
  // ILD_MASK draws the mask and not the picture: the image's pixels come out black on the white
  // background.
  ImageList_DrawEx(FHandle, Index, shape.GetCanvas()->GetHandle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_MASK);
  // Each pass paints the shape's (black) pixels in its colour and leaves the rest of the
  // destination as it was (PSDPxax: pattern where the source is 0, destination where it is 1).
  constexpr DWORD kPaintShape = 0x00B8074A;
  HDC shapeDC = shape.GetCanvas()->GetHandle();
  Canvas->Refresh();
  // The order matters: the shadow pass covers the highlight except where that sticks out. A solid
  // image 16 wide at X = 10 is highlighted in columns 11 to 26 and shadowed in 10 to 25, so column
  // 26 stays light.
  for (const auto& [colour, offset] : {std::pair{clBtnHighlight, 1}, std::pair{clBtnShadow, 0}}) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(colour));
    HGDIOBJ old = SelectObject(dc, brush);
    BitBlt(dc, X + offset, Y + offset, FWidth, FHeight, shapeDC, 0, 0, kPaintShape);
    SelectObject(dc, old);
    DeleteObject(brush);
  }
}

void TCustomImageList::GetBitmap(Integer Index, TBitmap* Image) {
  if (!Image || !FHandle || Index < 0 || Index >= GetCount()) return;
  Image->SetSize(FWidth, FHeight);
  TCanvas* canvas = Image->GetCanvas();
  // The background is filled first because transparent pixels leave the destination untouched;
  // white stands in when the list has no background colour.
  canvas->GetBrush()->SetColor(FBkColor == clNone ? clWhite : FBkColor);
  canvas->FillRect(Rect(0, 0, FWidth, FHeight));
  ImageList_Draw(FHandle, Index, canvas->GetHandle(), 0, 0, ILD_NORMAL);
}

void TCustomImageList::GetIcon(Integer Index, TIcon* Image) {
  if (!Image || !FHandle || Index < 0 || Index >= GetCount()) return;
  // ImageList_GetIcon creates a new icon, and the TIcon takes ownership of it through SetHandle.
  Image->SetHandle(ImageList_GetIcon(FHandle, Index, ILD_NORMAL));
}

void TCustomImageList::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Bitmap", [this](TStream* Stream) { ReadList(Stream); }, [this](TStream* Stream) { WriteList(Stream); },
      GetCount() > 0);
}

void TCustomImageList::ReadList(TStream* Stream) {
  auto* adapter = new TStreamAdapter(Stream);
  IStream* stream = adapter;
  stream->_AddRef();
  HIMAGELIST list = ImageList_Read(stream);
  // The reference is released before the result is tested, so the throw below does not skip it.
  stream->_Release();
  if (!list) throw EReadError("Failed to read ImageList data from stream");
  SetHandle(list);
}

void TCustomImageList::WriteList(TStream* Stream) {
  auto* adapter = new TStreamAdapter(Stream);
  IStream* stream = adapter;
  stream->_AddRef();
  BOOL written = ImageList_Write(GetHandle(), stream);
  stream->_Release();
  if (!written) throw EWriteError("Failed to write ImageList data to stream");
}
