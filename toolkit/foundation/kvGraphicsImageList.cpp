// The alpha image list: the platform list and the collection of added images kept in step, alpha
// drawing through the glyph renderer, and form data as the collection.

#include <algorithm>
#include <cstring>

#include "gdi/Gdi.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Filer.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "toolkit/foundation/kvGraphics.h"

// Keeps two records of the same images in step: the platform image list, and a collection holding
// each image with its mask or mask colour. Adding, moving and deleting change the platform list
// first and then the collection. FSynchronizing suspends that second step while ReadImageInfo
// rebuilds the platform list from a collection just read. Change is held back while the lock count
// is above zero, so nested operations notify once, when the outermost EndUpdate runs. Forms store
// the collection, while the older platform stream is only read and then converted into one.
TAVREN_CLASS_IMPL(TkvImageInfo)
TAVREN_CLASS_IMPL_PUBLISHED(TkvImageInfoItem,
    PROPERTY(Image),
    PROPERTY(Mask),
    PROPERTY(MaskColor).Idents(ColorIdentMap).Default(clNone))
TAVREN_CLASS_IMPL(TkvImageInfoCollection)
// The allocation step and the mask flag are not stored: the platform list always has a mask.
TAVREN_CLASS_IMPL_PUBLISHED(TkvImageList,
    PROPERTY(BkColor).Idents(ColorIdentMap).Default(clNone),
    PROPERTY(BlendColor).Idents(ColorIdentMap).Default(clNone),
    PROPERTY(CompressData).Default(false),
    PROPERTY(DrawingStyle).Default(dsNormal),
    PROPERTY(Height).Default(16),
    PROPERTY(ImageType).Default(itImage),
    PROPERTY(ShareImages).Default(false),
    PROPERTY(Width).Default(16),
    PROPERTY(OnChange))

// ---- TkvImageInfo -------------------------------------------------------------------------

TkvImageInfo::TkvImageInfo()
    : FImage(std::make_unique<TkvCustomBitmap>()), FMask(std::make_unique<TkvCustomBitmap>()) {}

TkvImageInfo::~TkvImageInfo() = default;

void TkvImageInfo::Assign(TPersistent* Source) {
  if (auto* info = dynamic_cast<TkvImageInfo*>(Source)) {
    // Goes through the setters, so the bitmaps owned here are refilled, not replaced, and pointers
    // from GetImage and GetMask stay valid.
    SetImage(info->GetImage());
    SetMask(info->GetMask());
    FMaskColor = info->FMaskColor;
    return;
  }
  inherited::Assign(Source);
}

namespace {

// A null source empties the target. AddImageInfo relies on this, since an empty mask tells it to
// use the mask colour.
void AssignBitmap(TkvCustomBitmap* Target, TBitmap* Source) {
  if (Source) {
    Target->Assign(Source);
    Target->GetHandle();
  } else {
    Target->Assign(nullptr);
  }
}

}  // namespace

void TkvImageInfo::SetImage(TBitmap* Value) { AssignBitmap(FImage.get(), Value); }

void TkvImageInfo::SetMask(TBitmap* Value) { AssignBitmap(FMask.get(), Value); }

// ---- TkvImageInfoItem ---------------------------------------------------------------------

TkvImageInfoItem::TkvImageInfoItem(TCollection* Collection)
    : TCollectionItem(Collection), FImageInfo(std::make_unique<TkvImageInfo>()) {
  // A new item takes over the collection's compression setting, so items added after
  // SetCompressData agree with the older ones.
  if (auto* infos = dynamic_cast<TkvImageInfoCollection*>(Collection)) SetCompressData(infos->GetCompressData());
}

TkvImageInfoItem::TkvImageInfoItem(TCollection* Collection, TBitmap* Image, TBitmap* Mask, TColor MaskColor)
    : TkvImageInfoItem(Collection) {
  SetImage(Image);
  SetMask(Mask);
  SetMaskColor(MaskColor);
}

TkvImageInfoItem::~TkvImageInfoItem() = default;

void TkvImageInfoItem::Assign(TPersistent* Source) {
  if (auto* item = dynamic_cast<TkvImageInfoItem*>(Source)) {
    FImageInfo->Assign(item->FImageInfo.get());
    return;
  }
  inherited::Assign(Source);
}

bool TkvImageInfoItem::GetCompressData() const {
  // Image and mask are set together, but each can also be changed through its own bitmap, so the
  // answer is true only if both are compressed.
  return FImageInfo->GetImage()->GetCompressData() && FImageInfo->GetMask()->GetCompressData();
}

void TkvImageInfoItem::SetCompressData(bool Value) {
  FImageInfo->GetImage()->SetCompressData(Value);
  FImageInfo->GetMask()->SetCompressData(Value);
}

// ---- TkvImageInfoCollection ---------------------------------------------------------------

TkvImageInfoCollection::TkvImageInfoCollection(TkvImageList* AImageList)
    : TCollection(TkvImageInfoItem::ClassInfo()), FImageList(AImageList) {}

TPersistent* TkvImageInfoCollection::GetOwner() { return FImageList; }

TkvImageInfoItem* TkvImageInfoCollection::AddInfo(TBitmap* Image, TBitmap* Mask, TColor MaskColor) {
  // The item registers itself with the collection, which owns it from then on; callers use the
  // returned pointer but must not delete it.
  return new TkvImageInfoItem(this, Image, Mask, MaskColor);
}

void TkvImageInfoCollection::MoveInfo(Integer From, Integer To) {
  // Only From is checked here. MoveImage has checked both indexes before it calls this.
  if (From >= 0 && From < GetCount()) Item(From)->SetIndex(To);
}

void TkvImageInfoCollection::DeleteInfo(Integer Index) {
  // The same convention as DeleteImage: -1 removes everything, and any other index outside the
  // collection is ignored.
  if (Index == -1)
    Clear();
  else if (Index >= 0 && Index < GetCount())
    Delete(Index);
}

void TkvImageInfoCollection::SetCompressData(bool Value) {
  if (FCompressData == Value) return;
  FCompressData = Value;
  for (Integer i = 0; i < GetCount(); ++i) Item(i)->SetCompressData(Value);
}

// ---- Free routines ------------------------------------------------------------------------

Integer ImageCountOf(TBitmap* Bitmap, Integer Width, Integer Height) {
  // A bitmap that does not divide evenly counts as one image. With 16 by 16 cells, 48 by 32 gives
  // 3 * 2 = 6, while 40 by 16 gives 1. The size test also guards the divisions against zero.
  if (Width <= 0 || Height <= 0 || Bitmap->GetWidth() % Width != 0 || Bitmap->GetHeight() % Height != 0) return 1;
  return (Bitmap->GetWidth() / Width) * (Bitmap->GetHeight() / Height);
}

Integer ImageListPixelFormat(HIMAGELIST List) {
  IMAGEINFO info{};
  BITMAP bitmap{};
  // Reads the depth from the bitmap behind image 0, so a null list and a list without images both
  // give 0.
  if (!List || !ImageList_GetImageInfo(List, 0, &info) || !ReadBitmapInfo(info.hbmImage, bitmap)) return 0;
  return bitmap.bmBitsPixel;
}

namespace {

std::vector<Byte> PlatformListBytes(TCustomImageList* List) {
  TMemoryStream memory;
  // The adapter is reference counted: _AddRef takes the one reference and _Release gives it back,
  // so it is not deleted directly. The memory stream outlives it, and the bytes are copied out
  // before that stream goes.
  auto* adapter = new TStreamAdapter(&memory);
  IStream* stream = adapter;
  stream->_AddRef();
  ImageList_Write(List->GetHandle(), stream);
  stream->_Release();
  const auto* bytes = static_cast<const Byte*>(memory.GetMemory());
  return std::vector<Byte>(bytes, bytes + memory.GetSize());
}

}  // namespace

// Compares the serialised form of both lists, so size, depth and masks count as well as pixels.
// Two empty lists are equal whatever their image size. Both lists are written out in full, which
// makes this costly for large ones.
bool ImageListsEqual(TCustomImageList* A, TCustomImageList* B) {
  if (A->GetCount() != B->GetCount()) return false;
  if (A->GetCount() == 0) return true;
  return PlatformListBytes(A) == PlatformListBytes(B);
}

// ---- TkvImageList -------------------------------------------------------------------------

TkvImageList::TkvImageList(TComponent* AOwner) : TkvImageList(AOwner, 16, 16) {}

TkvImageList::TkvImageList(TComponent* AOwner, Integer AWidth, Integer AHeight)
    : TDragImageList(AOwner, AWidth, AHeight), FImageInfo(std::make_unique<TkvImageInfoCollection>(this)) {}

// The collection holds a plain pointer back to this list, so it is destroyed first, while the list
// is still whole.
TkvImageList::~TkvImageList() { FImageInfo.reset(); }

void TkvImageList::EndUpdate(bool FireChange) {
  // An unmatched call is ignored, so the count cannot go below zero. With FireChange false nothing
  // is announced, even if changes were made under the lock.
  if (FLockCount <= 0) return;
  --FLockCount;
  if (FireChange) Change();
}

void TkvImageList::Change() {
  if (FLockCount == 0) inherited::Change();
}

Integer TkvImageList::AddImageAndMask(TBitmap* Image, TBitmap* Mask) {
  HBITMAP maskHandle = Mask ? Mask->GetHandle() : nullptr;
  HBITMAP blankMask = nullptr;
  // The platform list needs a mask, so a blank one is made for the call. Its rows are padded to 16
  // bits as CreateBitmap expects: a width of 16 takes 2 bytes a row, a width of 17 takes 4.
  if (!Mask) {
    // Every pixel opaque.
    std::vector<Byte> zeros(static_cast<size_t>((GetWidth() + 15) / 16 * 2) * GetHeight(), 0);
    maskHandle = blankMask = CreateBitmap(GetWidth(), GetHeight(), 1, 1, zeros.data());
  }
  const Integer index = ImageList_Add(GetHandle(), Image->GetHandle(), maskHandle);
  if (blankMask) DeleteObject(blankMask);
  // The collection gets the caller's Mask, not the blank one, so an image added without a mask is
  // stored with an empty mask. A failed add returns a negative index and leaves the collection
  // alone.
  if (!FSynchronizing && index >= 0) AddToImageInfo(Image, Mask, clNone);
  Change();
  return index;
}

Integer TkvImageList::AddMaskedImage(TBitmap* Image, TColor MaskColor) {
  BeginUpdate();
  Integer index;
  if (MaskColor == clNone) {
    index = AddImageAndMask(Image, nullptr);
  } else {
    // ImageList_AddMasked blackens the masked pixels in the bitmap it is given, so it works on a
    // copy, and the collection keeps the untouched original with its mask colour.
    std::unique_ptr<TBitmap> copy(CloneBitmap(Image));
    index = ImageList_AddMasked(GetHandle(), copy->GetHandle(), ColorToRGB(MaskColor));
    if (!FSynchronizing && index >= 0) AddToImageInfo(Image, nullptr, MaskColor);
  }
  EndUpdate(true);
  return index;
}

void TkvImageList::MoveImage(Integer From, Integer To) {
  const Integer count = GetCount();
  // An index outside the list would swap some of the platform list's images and then fail in the
  // collection, leaving the two out of step: corrupted images.
  if (From < 0 || From >= count || To < 0 || To >= count) return;
  BeginUpdate();
  const Integer step = To > From ? 1 : -1;
  // Swapping neighbours carries the image along and shifts those between by one, which is the
  // order SetIndex gives the collection. Moving 0 to 3 turns A B C D into B A C D, B C A D and
  // then B C D A.
  for (Integer i = From; i != To; i += step) ImageList_Copy(GetHandle(), i + step, GetHandle(), i, ILCF_SWAP);
  if (!FSynchronizing) FImageInfo->MoveInfo(From, To);
  EndUpdate(true);
}

void TkvImageList::DeleteImage(Integer Index) {
  BeginUpdate();
  if (Index == -1)
    Clear();
  else
    Delete(Index);
  // The same Index goes to the collection, and -1 clears both records.
  if (!FSynchronizing) FImageInfo->DeleteInfo(Index);
  EndUpdate(true);
}

void TkvImageList::InsertImage(Integer Index, TBitmap* Image, TBitmap* Mask) {
  if (Index < 0 || Index > GetCount()) return;
  BeginUpdate();
  const Integer added = AddImageAndMask(Image, Mask);
  // Images are appended first and then moved into place, since the platform list can only add at
  // its end. A strip X Y inserted at 1 into A B C lands at 3 and 4: moving 3 to 1 gives A X B C Y,
  // and moving 4 to 2 gives A X Y B C.
  if (added >= 0)
    for (Integer i = 0; i < ImageCountOf(Image, GetWidth(), GetHeight()); ++i) MoveImage(added + i, Index + i);
  EndUpdate(true);
}

void TkvImageList::ReplaceImageAt(Integer Index, TBitmap* Image, TBitmap* Mask) {
  // The outer lock joins the delete and the insert into one notification, so listeners do not see
  // the list with the image absent.
  BeginUpdate();
  DeleteImage(Index);
  InsertImage(Index, Image, Mask);
  EndUpdate(true);
}

void TkvImageList::GetImageAt(Integer Index, TBitmap* Image, TBitmap* Mask) {
  if (Index < 0 || Index >= GetCount()) return;
  TkvImageInfoItem* item = Index < FImageInfo->GetCount() ? FImageInfo->Item(Index) : nullptr;
  // A 32-bit image is copied from the collection with its pixels as they were added; other depths
  // are read back from the platform list. Either target may be null if it is not wanted.
  if (item && item->GetImage()->GetPixelFormat() == pf32bit) {
    auto copyInto = [](TBitmap* target, TBitmap* source) {
      target->SetSize(source->GetWidth(), source->GetHeight());
      BitBlt(target->GetCanvas()->GetHandle(), 0, 0, source->GetWidth(), source->GetHeight(),
             source->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    };
    if (Image) copyInto(Image, item->GetImage());
    if (Mask) copyInto(Mask, item->GetMask());
  } else {
    ExtractImageAndMask(GetHandle(), Index, Mask, Image);
  }
  if (item) item->GetImage()->Dormant();
}

// Copies one image and its mask out of a list, or the whole strips when Index is -1. The strips
// belong to the list, so work is done on copies. A failed lookup leaves both targets untouched.
void TkvImageList::ExtractImageAndMask(HIMAGELIST List, Integer Index, TBitmap* Mask, TBitmap* Image) {
  IMAGEINFO info{};
  if (!ImageList_GetImageInfo(List, Index == -1 ? 0 : Index, &info)) return;
  auto extract = [&](TBitmap* target, HBITMAP strip) {
    if (!target || !strip) return;
    if (Index == -1) {
      target->SetHandle(CopyImageHandle(strip));
      return;
    }
    TBitmap copy;
    copy.SetHandle(CopyImageHandle(strip));
    // rcImage is the cell of this image within the strip, so its size sets the target and its
    // corner is where copying starts.
    target->SetSize(info.rcImage.Width(), info.rcImage.Height());
    HDC dc = target->GetCanvas()->GetHandle();
    // A monochrome strip takes the target DC's text and background colours for its clear and set
    // points; a canvas erased black would turn the whole mask black, so they are fixed here.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = ::SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, 0, 0, info.rcImage.Width(), info.rcImage.Height(), copy.GetCanvas()->GetHandle(), info.rcImage.Left,
           info.rcImage.Top, SRCCOPY);
    SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
    // The pixels changed behind the bitmap's back.
    target->SetModified(true);
  };
  extract(Image, info.hbmImage);
  extract(Mask, info.hbmMask);
}

void TkvImageList::GetImageInfo(Integer Index, TkvImageInfo* Info) {
  if (Index >= 0 && Index < FImageInfo->GetCount()) {
    Info->Assign(FImageInfo->Item(Index)->GetImageInfo());
  } else {
    // An index outside the collection resets Info, so a caller reusing one object for several
    // images does not see the previous one again.
    Info->SetImage(nullptr);
    Info->SetMask(nullptr);
    Info->SetMaskColor(clNone);
  }
}

void TkvImageList::AddImageInfo(TkvImageInfo* Info) {
  // A real mask wins over the mask colour. Without one, AddMaskedImage treats clNone as an opaque
  // image.
  if (!Info->GetMask()->GetEmpty())
    AddImageAndMask(Info->GetImage(), Info->GetMask());
  else
    AddMaskedImage(Info->GetImage(), Info->GetMaskColor());
}

void TkvImageList::Assign(TPersistent* Source) {
  auto* list = dynamic_cast<TCustomImageList*>(Source);
  // A source that is not an image list is ignored without an error.
  if (!list) return;
  BeginUpdate();
  inherited::Assign(Source);
  ClearImages();
  // Another TkvImageList passes on its collection entries, so mask colours and original pixels
  // survive. Any other list has only its platform data, from which each image and mask is
  // extracted.
  if (auto* kvList = dynamic_cast<TkvImageList*>(list)) {
    TkvImageInfo info;
    for (Integer i = 0; i < kvList->GetCount(); ++i) {
      kvList->GetImageInfo(i, &info);
      AddImageInfo(&info);
    }
  } else {
    for (Integer i = 0; i < list->GetCount(); ++i) {
      std::unique_ptr<TBitmap> image(NewBitmap(0, 0, pf32bit));
      std::unique_ptr<TBitmap> mask(NewBitmap(0, 0, pf1bit));
      ExtractImageAndMask(list->GetHandle(), i, mask.get(), image.get());
      AddImageAndMask(image.get(), mask.get());
    }
  }
  EndUpdate(true);
}

void TkvImageList::AddToImageInfo(TBitmap* Image, TBitmap* Mask, TColor MaskColor) {
  const Integer w = GetWidth(), h = GetHeight();
  // A bitmap counts as a strip only if it divides evenly and exceeds one cell. With 16 by 16
  // cells, 48 by 16 becomes three entries at left 0, 16 and 32, while 40 by 16 is stored whole as
  // one entry.
  const bool strip = Image->GetWidth() % w == 0 && Image->GetHeight() % h == 0 &&
                     (Image->GetWidth() > w || Image->GetHeight() > h);
  if (!strip) {
    FImageInfo->AddInfo(Image, Mask, MaskColor)->GetImage()->Dormant();
    return;
  }
  for (Integer top = 0; top < Image->GetHeight(); top += h)
    for (Integer left = 0; left < Image->GetWidth(); left += w) {
      std::unique_ptr<TBitmap> cell(NewBitmap(w, h, Image->GetPixelFormat()));
      cell->GetCanvas()->CopyRect(Rect(0, 0, w, h), Image->GetCanvas(), Bounds(left, top, w, h));
      std::unique_ptr<TBitmap> maskCell;
      if (Mask) {
        maskCell.reset(NewBitmap(w, h, Mask->GetPixelFormat()));
        // Black in a mask means opaque, so the cell starts fully opaque before its part of the
        // mask is copied over it.
        maskCell->GetCanvas()->GetBrush()->SetColor(clBlack);
        maskCell->GetCanvas()->FillRect(Rect(0, 0, w, h));
        maskCell->GetCanvas()->CopyRect(Rect(0, 0, w, h), Mask->GetCanvas(), Bounds(left, top, w, h));
      }
      FImageInfo->AddInfo(cell.get(), maskCell.get(), MaskColor)->GetImage()->Dormant();
    }
}

// Rebuilds the collection from the platform list, the opposite direction to ReadImageInfo. Mask
// colours cannot be recovered this way, so each entry gets an explicit mask and clNone.
void TkvImageList::SynchronizeImageInfo() {
  FImageInfo->BeginUpdate();
  FImageInfo->Clear();
  for (Integer i = 0; i < GetCount(); ++i) {
    std::unique_ptr<TBitmap> image(NewBitmap(GetWidth(), GetHeight(), pf32bit));
    std::unique_ptr<TBitmap> mask(NewBitmap(GetWidth(), GetHeight(), pf1bit));
    ExtractImageAndMask(GetHandle(), i, mask.get(), image.get());
    FImageInfo->AddInfo(image.get(), mask.get(), clNone);
  }
  FImageInfo->EndUpdate();
}

void TkvImageList::DrawImage(Integer Index, TCanvas* Canvas, const TRect& R, TkvGlyphDrawMode Style, bool Stretch,
                             bool Smooth, bool Enabled) {
  (void)Style;
  // Unstretched images are centred in R: 16 by 16 in a rectangle 24 by 20 is offset by 4 and 2. An
  // image larger than R gets a negative offset and extends past it on both sides.
  const TRect imageRect =
      Stretch ? R
              : Bounds(R.Left + (R.Width() - GetWidth()) / 2, R.Top + (R.Height() - GetHeight()) / 2, GetWidth(),
                       GetHeight());
  if (FAlphaBlending) {
    DrawGlyphOrListImage(Canvas->GetHandle(), imageRect, imageRect, false, clNone, nullptr, Smooth,
                         Enabled ? gdmNormal : gdmDisabled, Index, this, nullptr);
  } else if (Stretch) {
    // The platform draw cannot scale, so the image is drawn at its own size into a temporary
    // bitmap, which is then stretched. The disabled look is already in that bitmap, hence
    // gdmNormal in the second step.
    TkvBitmap cell(GetWidth(), GetHeight());
    inherited::DoDraw(Index, cell.GetCanvas(), 0, 0, ILD_NORMAL, Enabled);
    DrawGlyphOrListImage(Canvas->GetHandle(), imageRect, imageRect, false, clNone, nullptr, Smooth, gdmNormal, -1,
                         nullptr, &cell);
  } else {
    inherited::DoDraw(Index, Canvas, imageRect.Left, imageRect.Top, ILD_NORMAL, Enabled);
  }
}

void TkvImageList::DoDraw(Integer Index, TCanvas* Canvas, Integer X, Integer Y, UINT Style, bool Enabled) {
  (void)Style;
  // The rectangle has exactly the image size, so the centring in DrawImage adds nothing and the
  // image lands at X, Y.
  DrawImage(Index, Canvas, Bounds(X, Y, GetWidth(), GetHeight()), gdmNormal, false, false, Enabled);
}

void TkvImageList::DefineProperties(TFiler* Filer) {
  // The platform list's own stream is only read (older form data); this list writes its images.
  if (dynamic_cast<TReader*>(Filer)) {
    Filer->DefineBinaryProperty(
        "Bitmap", [this](TStream* Stream) { ReadPlatformList(Stream); }, nullptr, false);
  }
  Filer->DefineProperty(
      "FormatVersion", [this](TReader* Reader) { FFormatVersion = static_cast<Word>(Reader->ReadInteger()); },
      [this](TWriter* Writer) {
        FFormatVersion = 1;
        Writer->WriteInteger(1);
      },
      true);
  // On an inherited form the ancestor holds the values of the parent form, and only differences
  // from it are stored. Without an ancestor DesignInfo is written in any case.
  auto* ancestor = dynamic_cast<TkvImageList*>(Filer->GetAncestor());
  Filer->DefineProperty(
      "DesignInfo", [this](TReader* Reader) { FDesignInfo = Reader->ReadInteger(); },
      [this](TWriter* Writer) { Writer->WriteInteger(FDesignInfo); },
      !ancestor || ancestor->FDesignInfo != FDesignInfo);
  // Images are stored if they differ from the ancestor's or, without one, if there are any. The
  // platform lists are compared, so an entry that differs only in the collection does not count.
  const bool storeImages = ancestor ? !ImageListsEqual(this, ancestor) : GetCount() > 0;
  Filer->DefineProperty(
      "ImageInfo", [this](TReader* Reader) { ReadImageInfo(Reader); },
      [this](TWriter* Writer) { WriteImageInfo(Writer); }, storeImages);
}

void TkvImageList::ReadPlatformList(TStream* Stream) {
  auto* adapter = new TStreamAdapter(Stream);
  IStream* stream = adapter;
  stream->_AddRef();
  HIMAGELIST list = ImageList_Read(stream);
  stream->_Release();
  // Damaged list data leaves the list as it was; the form reader names the property and line.
  if (!list) throw EReadError("Invalid stream format");
  SetHandle(list);
  // The old stream has no collection, so one is built from the new handle; the form is later saved
  // in the ImageInfo format.
  SynchronizeImageInfo();
}

void TkvImageList::ReadImageInfo(TReader* Reader) {
  FImageInfo->Clear();
  Reader->ReadCollection(FImageInfo.get());
  BeginUpdate();
  // AddImageInfo would otherwise append each image to the collection being walked, and the loop
  // would not reach its end.
  FSynchronizing = true;
  try {
    Clear();
    for (Integer i = 0; i < FImageInfo->GetCount(); ++i) {
      AddImageInfo(FImageInfo->Item(i)->GetImageInfo());
      FImageInfo->Item(i)->GetImage()->Dormant();
    }
  } catch (...) {
    // The flag and the lock must be undone on failure too, or later additions would bypass the
    // collection and Change would stay silent. No notification is sent for a half-read list.
    FSynchronizing = false;
    EndUpdate(false);
    throw;
  }
  FSynchronizing = false;
  EndUpdate(true);
}

void TkvImageList::WriteImageInfo(TWriter* Writer) { Writer->WriteCollection(FImageInfo.get()); }

// Forms name image lists by class.
void kvGraphicsImageListStart() { RegisterClass(TkvImageList::ClassInfo()); }
void kvGraphicsImageListEnd() { UnRegisterClass(TkvImageList::ClassInfo()); }
