// The button glyph: state images prepared on demand into shared per-size lists, and the layout
// of picture and caption inside a button.

#include <algorithm>

#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvDrawTextUtils.h"
#include "toolkit/foundation/kvGeometry.h"

namespace {

// Turns a button's bitmap or image-list entry into one picture per state and paints it with the
// caption. Painting computes the positions, then draws the picture, rendering its slot only if no
// index is stored for it yet, then the caption. Rendered pictures sit in lists keyed by exact
// size, owned by one global cache that the glyphs share; a glyph keeps just its list and its
// indexes there. A changed source or picture count gives the indexes back, so the next paint
// renders anew. A glyph's destructor deletes the cache once it is empty.
TkvGlyphCache* GGlyphCache = nullptr;

// Image slots of a glyph.
constexpr Integer kSlotUp = 0;
// The slot number is also the picture's position in a strip: PrepareImage copies from slot times
// picture width, so renumbering slots would pick other pictures.
constexpr Integer kSlotDisabled = 1;
constexpr Integer kSlotDown = 2;

// PrepareImage calls this again although the constructor has done so: a glyph without prepared
// images does not keep the cache alive, and another glyph's destructor may have deleted it
// meanwhile.
TkvGlyphCache* EnsureCache() {
  if (!GGlyphCache) GGlyphCache = new TkvGlyphCache();
  return GGlyphCache;
}

}  // namespace

// Null before the first glyph exists and after the cache has been deleted; asking does not create
// it.
TkvGlyphCache* GlyphCacheInstance() { return GGlyphCache; }

// ---- Image info ------------------------------------------------------------------------------

namespace kvButtons {

TAVREN_CLASS_IMPL(TkvImageInfo)

TkvImageInfo::TkvImageInfo(TNotifyEvent OnChange) : FGlyph(std::make_unique<TBitmap>()), FOnChange(OnChange) {
  FGlyph->SetOnChange(OnChange);
}

// Detached first, so the bitmap's teardown cannot call back into the owner.
TkvImageInfo::~TkvImageInfo() { FGlyph->SetOnChange({}); }

bool TkvImageInfo::HasImage() {
  return !FGlyph->GetEmpty() || (FImages && FImageIndex >= 0 && FImageIndex < FImages->GetCount());
}

// For a bitmap this is the whole strip; GlyphSize divides it into single pictures.
TSize TkvImageInfo::ImageSize() {
  if (!HasImage()) return {0, 0};
  if (!FGlyph->GetEmpty()) return {FGlyph->GetWidth(), FGlyph->GetHeight()};
  return {FImages->GetWidth(), FImages->GetHeight()};
}

void TkvImageInfo::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  FImages = Value;
  // A bitmap takes precedence over the list, so a new list matters only while the bitmap is empty
  // and an index is set.
  if (FGlyph->GetEmpty() && FImageIndex != -1) FOnChange(this);
}

void TkvImageInfo::SetImageIndex(Integer Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  if (FGlyph->GetEmpty() && FImages) FOnChange(this);
}

}  // namespace kvButtons

// ---- Glyph lists and cache -------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvGlyphList)

Integer TkvGlyphList::AllocateIndex(TBitmap* Image, TBitmap* Mask) {
  // Reuses the first released entry: with flags used, free, used the result is 1. With none free
  // the search ends at the flag count, and the image is appended.
  auto free = std::find(FUsed.begin(), FUsed.end(), false);
  Integer index = static_cast<Integer>(free - FUsed.begin());
  if (index >= GetCount()) {
    index = AddImageAndMask(Image, Mask);
    if (index >= static_cast<Integer>(FUsed.size())) FUsed.resize(index + 1, false);
  } else {
    ReplaceImageAt(index, Image, Mask);
  }
  FUsed[index] = true;
  ++FUsedCount;
  return index;
}

// The image stays in the list until its entry is reused. Ignoring a second release keeps
// FUsedCount equal to the number of set flags, on which ReturnList relies before deleting.
void TkvGlyphList::Release(Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(FUsed.size()) || !FUsed[Index]) return;
  FUsed[Index] = false;
  --FUsedCount;
}

TAVREN_CLASS_IMPL(TkvGlyphCache)

TkvGlyphCache::~TkvGlyphCache() {
  for (TkvGlyphList* list : FLists) delete list;
}

TkvGlyphList* TkvGlyphCache::ListFor(Integer Width, Integer Height) {
  for (auto it = FLists.rbegin(); it != FLists.rend(); ++it) {
    if ((*it)->GetWidth() == Width && (*it)->GetHeight() == Height) return *it;
  }
  FLists.push_back(new TkvGlyphList(Width, Height));
  return FLists.back();
}

void TkvGlyphCache::ReturnList(TkvGlyphList* List) {
  if (!List || List->UsedCount() != 0) return;
  auto it = std::find(FLists.begin(), FLists.end(), List);
  if (it == FLists.end()) return;
  // Erased before deletion, as the cache's destructor deletes whatever is still in FLists.
  FLists.erase(it);
  delete List;
}

// ---- Button glyph ----------------------------------------------------------------------------

TAVREN_CLASS_IMPL(TkvButtonGlyph)

TkvButtonGlyph::TkvButtonGlyph()
    : FImageInfo(std::make_unique<kvButtons::TkvImageInfo>(MakeEvent<&TkvButtonGlyph::ImageChanged>(this))) {
  EnsureCache();
}

TkvButtonGlyph::~TkvButtonGlyph() {
  // Goes first so that no change event reaches ImageChanged while the images are being given back.
  FImageInfo.reset();
  ReleaseImages();
  if (GGlyphCache && GGlyphCache->IsEmpty()) {
    delete GGlyphCache;
    GGlyphCache = nullptr;
  }
}

// An index of -1 means not prepared. Indexes are 0 or more only while FGlyphList is set, which is
// why a null list can return at once.
void TkvButtonGlyph::ReleaseImages() {
  if (!FGlyphList) return;
  for (Integer& index : FIndexes) {
    if (index >= 0) FGlyphList->Release(index);
    index = -1;
  }
  // Comes after the releases, since a list with used entries is kept. The list may be deleted
  // here, so the pointer must be cleared next.
  if (GGlyphCache) GGlyphCache->ReturnList(FGlyphList);
  FGlyphList = nullptr;
}

void TkvButtonGlyph::ImageChanged(TObject*) {
  // Released before the event, so a handler that repaints at once gets fresh images.
  ReleaseImages();
  FOnChange(this);
}

// Guesses the picture count from the shape: 64x16 gives 4, while 80x16 (quotient 5) and 20x16 (no
// whole multiple) count as 1.
void TkvButtonGlyph::SetGlyph(TBitmap* Value) {
  FImageInfo->SetGlyph(Value);
  Integer count = 1;
  if (Value && Value->GetHeight() > 0 && Value->GetWidth() % Value->GetHeight() == 0) {
    // A strip as wide as it is high still holds one image: the quotient is at least 1 (a count of 0
    // from a 0-wide bitmap would divide by zero in GlyphSize).
    Integer quotient = std::max(1, Value->GetWidth() / Value->GetHeight());
    if (quotient < 5) count = quotient;
  }
  FNumGlyphs = count;
  // Runs after the new count is stored, dropping images cut with the old one.
  ImageChanged(this);
}

void TkvButtonGlyph::SetNumGlyphs(Integer Value) {
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  ImageChanged(this);
}

TSize TkvButtonGlyph::GlyphSize() {
  if (FNumGlyphs < 1) return {0, 0};
  TSize size = FImageInfo->ImageSize();
  // NumGlyphs counts the pictures of a glyph strip; an image list's image is one picture, and
  // dividing it would show a slice of it, a wrong picture.
  if (!FImageInfo->GetGlyph()->GetEmpty()) size.cx /= FNumGlyphs;
  return size;
}

TColor TkvButtonGlyph::TransparentColor() { return FImageInfo->GetGlyph()->GetTransparentColor(); }

Integer TkvButtonGlyph::ImageIndexForState(TkvButtonState State) {
  Integer slot = kSlotUp;
  // Only a strip of three or more has a pressed picture; with fewer the up picture serves, sharing
  // its prepared entry.
  if (State == kvbsPressed) slot = FNumGlyphs < 3 ? kSlotUp : kSlotDown;
  if (State == kvbsDisabled) slot = kSlotDisabled;
  if (FIndexes[slot] >= 0) return FIndexes[slot];
  if (!FImageInfo->HasImage()) return -1;
  return PrepareImage(slot);
}

Integer TkvButtonGlyph::PrepareImage(Integer Slot) {
  TSize size = GlyphSize();
  // Also catches a strip narrower than its count: 3 pixels for 4 pictures divide to 0. Past this
  // point an empty bitmap implies a valid list and index, because ImageSize is zero without an
  // image.
  if (size.cx <= 0 || size.cy <= 0) return -1;
  auto image = std::make_unique<TkvBitmap>(size.cx, size.cy);
  auto mask = std::make_unique<TBitmap>();
  mask->SetMonochrome(true);
  mask->SetSize(size.cx, size.cy);
  TRect cell(0, 0, size.cx, size.cy);
  HDC dc = image->GetCanvas()->GetHandle();
  TBitmap* glyph = FImageInfo->GetGlyph();
  if (!glyph->GetEmpty()) {
    TColor transparent = glyph->GetTransparentColor();
    if (Slot == kSlotDisabled && FNumGlyphs == 1) {
      // A single image gets the platform's disabled look, drawn over its transparent colour.
      image->GetCanvas()->GetBrush()->SetColor(transparent);
      image->GetCanvas()->FillRect(cell);
      DrawGlyphOrListImage(dc, cell, cell, true, transparent, nullptr, false, gdmDisabled, -1, nullptr, glyph);
    } else {
      Integer part = Slot < FNumGlyphs ? Slot : 0;
      BitBlt(dc, 0, 0, size.cx, size.cy, glyph->GetCanvas()->GetHandle(), part * size.cx, 0, SRCCOPY);
    }
    image->SetTransparentColor(transparent);
    // The mask is taken while the transparent colour is still in the picture; the next step clears
    // those pixels.
    RenderMaskBitmap(image.get(), mask.get());
    // The list blends by alpha: the transparent colour's pixels become clear.
    ClearTransparentPixels(image.get(), image.get());
    glyph->Dormant();
  } else {
    TCustomImageList* images = FImageInfo->GetImages();
    Integer index = FImageInfo->GetImageIndex();
    if (Slot == kSlotDisabled) {
      DrawGlyphOrListImage(dc, cell, cell, false, clNone, nullptr, false, gdmDisabled, index, images, nullptr);
      RenderMaskBitmap(image.get(), mask.get());
    } else if (auto* kvImages = dynamic_cast<TkvImageList*>(images)) {
      kvImages->GetImageAt(index, image.get(), mask.get());
    } else {
      // Takes the mask before the image, the reverse of GetImageAt.
      TkvImageList::ExtractImageAndMask(images->GetHandle(), index, mask.get(), image.get());
    }
  }
  // One list serves all slots of a glyph, as the picture size stays the same until ImageChanged
  // drops the list.
  if (!FGlyphList) FGlyphList = EnsureCache()->ListFor(size.cx, size.cy);
  FIndexes[Slot] = FGlyphList->AllocateIndex(image.get(), mask.get());
  return FIndexes[Slot];
}

void TkvButtonGlyph::TextMargins(TkvButtonState, TRect& R) {
  // The rectangle holds margins, not a position: 1 pixel left and 2 right when there is no
  // picture.
  R = FImageInfo->HasImage() ? TRect(0, 0, 0, 0) : TRect(1, 0, 2, 0);
}

void TkvButtonGlyph::DrawImage(TkvCanvas* Canvas, const TPoint& P, TkvButtonState State) {
  if (!FImageInfo->HasImage()) return;
  Integer index = ImageIndexForState(State);
  if (index >= 0 && FGlyphList) FGlyphList->Draw(Canvas->GetCanvas(), P.X, P.Y, index, true);
}

// Measuring and drawing both take their flags from here; if they differed, rows could break
// differently from the measured rectangle.
Cardinal TkvButtonGlyph::CaptionFlags(bool WordWrap) {
  // Centred also right to left (centring wins over the right alignment of the reading order); the
  // layout engine has no reading-order flag. Line breaks in a caption start new rows.
  Cardinal flags = kvtfCenterX | kvtfCenterY;
  if (WordWrap && !FImageInfo->HasImage()) flags |= kvtfWordWrap;
  return flags;
}

void TkvButtonGlyph::DrawCaption(TkvCanvas* Canvas, const String& Caption, const TRect& TextRect,
                                 TkvButtonState State, UINT, bool WordWrap) {
  if (Caption.empty()) return;
  TCanvas* canvas = Canvas->GetCanvas();
  TBrushStyle brushStyle = canvas->GetBrush()->GetStyle();
  canvas->GetBrush()->SetStyle(bsClear);
  Cardinal flags = CaptionFlags(WordWrap);
  if (State == kvbsDisabled) {
    // Embossed: a highlight copy one pixel right and down under the text.
    TColor color = canvas->GetFont()->GetColor();
    TRect shifted(TextRect.Left + 1, TextRect.Top + 1, TextRect.Right + 1, TextRect.Bottom + 1);
    canvas->GetFont()->SetColor(clBtnHighlight);
    DrawTextRowsInFontColor(canvas, Caption, shifted, flags);
    // The font colour is restored before the real text is drawn over the highlight copy.
    canvas->GetFont()->SetColor(color);
  }
  TRect r = TextRect;
  DrawTextRowsInFontColor(canvas, Caption, r, flags);
  canvas->GetBrush()->SetStyle(brushStyle);
}

// Works in coordinates relative to Client and adds its origin and Offset only at the end. Nothing
// is drawn and no state image is prepared.
void TkvButtonGlyph::ComputeLayout(TkvCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                                   const String& Caption, TButtonLayout Layout, Integer Margin, Integer Spacing,
                                   TkvButtonState State, UINT BiDiFlags, bool WordWrap, TPoint& GlyphPos,
                                   TRect& TextRect) {
  if (BiDiFlags & DT_RIGHT) {
    if (Layout == blGlyphLeft)
      Layout = blGlyphRight;
    else if (Layout == blGlyphRight)
      Layout = blGlyphLeft;
  }
  const Integer w = Client.Width();
  const Integer h = Client.Height();
  TSize text{0, 0};
  TRect measured;
  if (!Caption.empty()) {
    TRect margins;
    TextMargins(State, margins);
    measured = TRect(margins.Left, 0, w - margins.Right, 0);
    DrawTextRowsOnCanvas(Canvas->GetCanvas(), Caption, measured, CaptionFlags(WordWrap) | kvtfCalcRect, 0,
                         0, clNone, clNone);
    // The text width includes the margins: 40 measured pixels without a picture count as 43.
    text = {measured.Width() + margins.Left + margins.Right, measured.Height()};
  }
  const TSize glyph = GlyphSize();
  const Integer gw = glyph.cx, gh = glyph.cy, tw = text.cx, th = text.cy;
  const bool horizontal = Layout == blGlyphLeft || Layout == blGlyphRight;
  TPoint g{0, 0}, t{0, 0};
  if (horizontal) {
    g.Y = (h - gh) / 2;
    t.Y = (h - th - 1) / 2;
  } else {
    g.X = (w - gw) / 2;
    t.X = (w - tw) / 2;
  }
  // With only one of the two present there is no gap. This also replaces a Spacing of -1, so an
  // automatic Margin centres the single item instead of dividing by three.
  if (tw == 0 || gw == 0) Spacing = 0;
  const Integer extent = horizontal ? w : h;
  const Integer glyphExtent = horizontal ? gw : gh;
  const Integer textExtent = horizontal ? tw : th;
  if (Margin == -1) {
    if (Spacing == -1) {
      // Three equal gaps: extent 100, glyph 16 and text 42 leave 42, so 14 before, between and
      // after.
      Margin = (extent - (glyphExtent + textExtent)) / 3;
      Spacing = Margin;
    } else {
      // With a fixed Spacing of 4 the same sizes give (100 - 62) / 2 = 19 on both outer sides.
      Margin = (extent - (glyphExtent + Spacing + textExtent)) / 2;
    }
  } else if (Spacing == -1) {
    // With a fixed Margin of 4 the text is centred in the room beyond the glyph: (100 - 4 - 16 -
    // 42) / 2 = 19 on either side of it.
    Spacing = (extent - Margin - glyphExtent - textExtent) / 2;
  }
  switch (Layout) {
    case blGlyphLeft:
      g.X = Margin;
      t.X = Margin + gw + Spacing;
      break;
    case blGlyphRight:
      // Margin counts from the edge the glyph sits at: with the 14-pixel gaps above, the glyph
      // starts at 70 and the text at 14.
      g.X = w - Margin - gw;
      t.X = g.X - Spacing - tw;
      break;
    case blGlyphTop:
      g.Y = Margin;
      t.Y = Margin + gh + Spacing;
      break;
    case blGlyphBottom:
      g.Y = h - Margin - gh;
      t.Y = g.Y - Spacing - th;
      break;
  }
  GlyphPos = TPoint(g.X + Client.Left + Offset.X, g.Y + Client.Top + Offset.Y);
  // Shifting the measured rectangle, rather than building one from t, keeps the offset it already
  // has from the left margin.
  TextRect = RectShifted(measured, Client.Left + t.X + Offset.X, Client.Top + t.Y + Offset.Y);
}

void TkvButtonGlyph::PaintContent(TkvCanvas* Canvas, const TRect& Client, const TPoint& Offset,
                                  const String& Caption, TButtonLayout Layout, Integer Margin, Integer Spacing,
                                  TkvButtonState State, UINT BiDiFlags, bool WordWrap) {
  TPoint glyphPos;
  TRect textRect;
  ComputeLayout(Canvas, Client, Offset, Caption, Layout, Margin, Spacing, State, BiDiFlags, WordWrap, glyphPos,
                textRect);
  // The picture goes first, so the caption stays on top where a small button makes them overlap.
  DrawImage(Canvas, glyphPos, State);
  DrawCaption(Canvas, Caption, textRect, State, BiDiFlags, WordWrap);
}
