/*
 * Paints skin elements onto a device context, either directly or through a cached bitmap. An
 * element's Draw opens a canvas on the target, and its DrawEx lays down background, borders or
 * picture, and then the glyph, after which EndPaint closes the canvas. A picture is cut into
 * frames per state and image, and a frame into nine parts whose margins keep their size while
 * there is room. The cache runs the same DrawEx on a bitmap of its own and later copies the
 * result. Each begin needs its EndPaint, since that call deletes the graphics object and, on a low
 * colour device, brings the buffered pixels to the screen.
 */
#include <algorithm>

#include "gdi/Gdi.h"
#include "rtl/Math.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/skins/qzSkinsCore.h"
#include "vcl/Graphics.h"

TAVREN_CLASS_IMPL(TqzSkinCanvas)
TAVREN_CLASS_IMPL(TqzSkinElementCache)

namespace {

// Restores the interpolation mode it found, also when drawing fails.
class TInterpolationScope {
 public:
  // The old mode is read in the initialiser list, before the body sets the new one, so the order
  // of the two steps must stay.
  TInterpolationScope(TqzSkinCanvas* ACanvas, InterpolationMode AMode)
      : FCanvas(ACanvas), FSaved(ACanvas->GetInterpolationMode()) {
    FCanvas->SetInterpolationMode(AMode);
  }
  // The status is not checked here, because an exception leaving a destructor would end the
  // program.
  ~TInterpolationScope() { GdiPlus().GdipSetInterpolationMode(FCanvas->Graphics(), FSaved); }
  TInterpolationScope(const TInterpolationScope&) = delete;
  TInterpolationScope& operator=(const TInterpolationScope&) = delete;

 private:
  TqzSkinCanvas* FCanvas;
  InterpolationMode FSaved;
};

// Paints on DC through a temporary canvas.
template <class F>
void PaintThroughCanvas(HDC DC, const TRect& R, F Paint) {
  TqzSkinCanvas canvas;
  // R is both the area to paint and, on a low colour device, the size and place of the buffer, so
  // Paint must keep its drawing within it.
  canvas.BeginPaint(DC, R);
  try {
    Paint(&canvas);
  } catch (...) {
    // Closing the canvas here copies back whatever was drawn before the failure, and the exception
    // then goes on to the caller.
    canvas.EndPaint();
    throw;
  }
  canvas.EndPaint();
}

// The platform's GDI leaves the alpha byte of what it draws at zero, so a gradient drawn through
// a device context on a bitmap of the graphics library (an element cache) would be transparent
// there: it is drawn into a buffer of its own and copied in opaque.
void PaintGradientOnImage(GpGraphics* AGraphics, const TRect& R, TColor AColor1, TColor AColor2, bool AHorizontal) {
  if (RectIsVoid(R)) return;
  TkvBitmap buffer(R.Width(), R.Height());
  // The buffer has its own origin, so the gradient is painted from 0, 0 and R's position is
  // applied later, when the buffer is drawn onto AGraphics.
  PaintGradientRect(buffer.GetCanvas()->GetHandle(), TRect{0, 0, R.Width(), R.Height()}, AColor1, AColor2,
                    AHorizontal);
  GpBitmap* bitmap = nullptr;
  GpCheckStatus(GdiPlus().GdipCreateBitmapFromHBITMAP(buffer.GetHandle(), nullptr, &bitmap));
  // The status is held back until the bitmap is disposed of, since checking it at once would leak
  // the bitmap on an error. The same pattern guards the brushes below.
  GpStatus status = GdiPlus().GdipDrawImageRectI(AGraphics, bitmap, R.Left, R.Top, R.Width(), R.Height());
  GdiPlus().GdipDisposeImage(bitmap);
  GpCheckStatus(status);
}

}  // namespace

// ---- Canvas -------------------------------------------------------------------------------

TqzSkinCanvas::~TqzSkinCanvas() {
  // A graphics object is left here only when EndPaint was not reached. The library's entry point
  // is tested too, as it can be null by the time the canvas is destroyed.
  if (FGraphics && FOwnsGraphics && GdiPlus().GdipDeleteGraphics) GdiPlus().GdipDeleteGraphics(FGraphics);
}

// Up to 8 bits per pixel, that is 256 colours, counts as low; a 16 bit device does not.
bool TqzSkinCanvas::IsLowColorDevice(HDC DC) { return GetDeviceCaps(DC, BITSPIXEL) < 9; }

// The empty test comes first and spares the call to RectVisible, which asks whether any part of R
// lies inside the clipping region.
bool TqzSkinCanvas::CanDraw(HDC DC, const TRect& R) { return !RectIsVoid(R) && RectVisible(DC, &R); }

// On a low colour device the drawing goes to a buffer and reaches DC only in EndPaint. What DC
// already shows is copied in first, so translucent pixels blend with the real background.
void TqzSkinCanvas::BeginPaint(HDC DC, const TRect& R) {
  FRect = R;
  FSourceDC = DC;
  HDC target = DC;
  if (IsLowColorDevice(DC)) {
    FBuffer = std::make_unique<TkvBitmap>(R.Width(), R.Height());
    HDC buffer = FBuffer->GetCanvas()->GetHandle();
    BitBlt(buffer, 0, 0, R.Width(), R.Height(), DC, R.Left, R.Top, SRCCOPY);
    // Moving the origin lets callers go on using the coordinates of DC: with R.Left at 100, a
    // pixel drawn at x = 100 lands in column 0 of the buffer.
    SetWindowOrgEx(buffer, R.Left, R.Top, nullptr);
    target = buffer;
  }
  GpCheckStatus(GdiPlus().GdipCreateFromHDC(target, &FGraphics));
  FOwnsGraphics = true;
}

// Ownership of AGraphics passes to the canvas, and EndPaint deletes it, so the caller must not.
// The null FSourceDC also tells FillGradientRect that the target may be a bitmap with alpha.
void TqzSkinCanvas::BeginPaintOnGraphics(GpGraphics* AGraphics, const TRect& R) {
  FRect = R;
  FSourceDC = nullptr;
  FGraphics = AGraphics;
  FOwnsGraphics = true;
}

void TqzSkinCanvas::EndPaint() {
  // The fields are cleared before the deletion is checked, so an error raised there cannot make
  // the destructor delete the same object again. The graphics object goes before the buffer is
  // copied, so that its drawing has reached the buffer by then.
  GpGraphics* graphics = FGraphics;
  FGraphics = nullptr;
  FOwnsGraphics = false;
  if (graphics) GpCheckStatus(GdiPlus().GdipDeleteGraphics(graphics));
  if (FBuffer) {
    HDC buffer = FBuffer->GetCanvas()->GetHandle();
    // The origin set by BeginPaint is undone, because the copy below takes its source from 0, 0,
    // which must again mean the buffer's top left pixel.
    SetWindowOrgEx(buffer, 0, 0, nullptr);
    SaveDC(FSourceDC);
    BitBlt(FSourceDC, FRect.Left, FRect.Top, FRect.Width(), FRect.Height(), buffer, 0, 0, SRCCOPY);
    RestoreDC(FSourceDC, -1);
    FBuffer.reset();
  }
}

// Filled by the graphics library rather than through a device context: on a picture with alpha
// (an element cache) a device context's fill leaves the pixels transparent, so the cached element
// would not look as the element drawn directly.
void TqzSkinCanvas::FillRect(const TRect& R, TColor AColor) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  GpBrush* brush = nullptr;
  GpCheckStatus(GdiPlus().GdipCreateSolidFill(SkinColorToARGB(AColor, 255), &brush));
  GpStatus status = GdiPlus().GdipFillRectangleI(FGraphics, brush, R.Left, R.Top, R.Width(), R.Height());
  GdiPlus().GdipDeleteBrush(brush);
  GpCheckStatus(status);
}

void TqzSkinCanvas::FillGradientRect(const TRect& R, TColor AColor1, TColor AColor2, TqzSkinGradientMode AMode) {
  // An end colour that is equal, none or default means there is no gradient, and the area gets the
  // plain first colour.
  if (AColor2 == AColor1 || AColor2 == clNone || AColor2 == clDefault) {
    FillRect(R, AColor1);
  } else if (AMode == gmHorizontal || AMode == gmVertical) {
    if (!FSourceDC) {
      // Bound to a graphics object, which may stand on a bitmap with alpha.
      PaintGradientOnImage(FGraphics, R, AColor1, AColor2, AMode == gmHorizontal);
      return;
    }
    HDC dc = nullptr;
    // The context is asked of the graphics object and not taken from FSourceDC, because on a low
    // colour device the drawing must land in the buffer. The graphics object cannot be drawn on
    // until the context is released again.
    GpCheckStatus(GdiPlus().GdipGetDC(FGraphics, &dc));
    PaintGradientRect(dc, R, AColor1, AColor2, AMode == gmHorizontal);
    GdiPlus().GdipReleaseDC(FGraphics, dc);
  } else {
    FillDiagonalGradient(R, AColor1, AColor2, AMode == gmForwardDiagonal);
  }
}

void TqzSkinCanvas::FillDiagonalGradient(const TRect& R, TColor AColor1, TColor AColor2, bool AForward) {
  GpRect rect{R.Left, R.Top, R.Width(), R.Height()};
  GpBrush* brush = nullptr;
  // The brush covers the same rectangle as the fill, so the colours run once from corner to corner
  // and the tiling mode does not show.
  GpCheckStatus(GdiPlus().GdipCreateLineBrushFromRectI(
      &rect, SkinColorToARGB(AColor1, 255), SkinColorToARGB(AColor2, 255),
      AForward ? LinearGradientModeForwardDiagonal : LinearGradientModeBackwardDiagonal, WrapModeTile, &brush));
  GpStatus status = GdiPlus().GdipFillRectangleI(FGraphics, brush, rect.X, rect.Y, rect.Width, rect.Height);
  GdiPlus().GdipDeleteBrush(brush);
  GpCheckStatus(status);
}

void TqzSkinCanvas::DrawImage(TqzPNGImage* APicture, const TRect& ADest, const TRect& ASource) {
  APicture->DrawToGraphics(FGraphics, ADest, ASource);
}

void TqzSkinCanvas::DrawImageUnscaled(TqzPNGImage* APicture, const TRect& ADest, const TRect& ASource) {
  // Nearest neighbour copies pixels as they are when source and destination have the same size,
  // with no smoothing that would mix in pixels from a neighbouring frame.
  TInterpolationScope scope(this, InterpolationModeNearestNeighbor);
  DrawImage(APicture, ADest, ASource);
}

void TqzSkinCanvas::TileImage(TqzPNGImage* APicture, const TRect& ADest, const TRect& ASource) {
  Integer tileWidth = ASource.Width(), tileHeight = ASource.Height();
  // A tile of zero size would never advance the loops below. An empty width needs no test, as the
  // inner loop then does not run.
  if (ADest.Height() <= 0 || tileWidth <= 0 || tileHeight <= 0) return;
  TInterpolationScope scope(this, InterpolationModeNearestNeighbor);
  for (Integer y = ADest.Top; y < ADest.Bottom; y += tileHeight) {
    Integer cutBottom = std::max(0, y + tileHeight - ADest.Bottom);
    for (Integer x = ADest.Left; x < ADest.Right; x += tileWidth) {
      // The last tile is cut by the same amount in source and destination, so it is cropped and
      // not squeezed. With a destination 25 wide and tiles of 10, the third starts at 20, cutRight
      // is 5, and 5 pixels are drawn from 5.
      Integer cutRight = std::max(0, x + tileWidth - ADest.Right);
      TRect dest{x, y, x + tileWidth - cutRight, y + tileHeight - cutBottom};
      TRect source{ASource.Left, ASource.Top, ASource.Right - cutRight, ASource.Bottom - cutBottom};
      APicture->DrawWhenLoaded(FGraphics, dest, source);
    }
  }
}

InterpolationMode TqzSkinCanvas::GetInterpolationMode() {
  InterpolationMode mode = InterpolationModeDefault;
  GpCheckStatus(GdiPlus().GdipGetInterpolationMode(FGraphics, &mode));
  return mode;
}

void TqzSkinCanvas::SetInterpolationMode(InterpolationMode AMode) {
  GpCheckStatus(GdiPlus().GdipSetInterpolationMode(FGraphics, AMode));
}

// ---- Image frames -------------------------------------------------------------------------

void TqzSkinImage::CheckInfo() {
  // Frame geometry is worked out on demand. Changes to the picture or its settings raise FDirty,
  // and the flag drops only after the calculation, so a failure there leaves it to be done again.
  if (!FDirty) return;
  CalculateInfo();
  FDirty = false;
}

// A frame's index is its place among the states the picture has, not the state's own number.
// States without a frame get index 0 and so share the first one.
void TqzSkinImage::CalculateInfo() {
  FStateCount = 0;
  for (Integer s = 0; s < kqzSkinElementStateCount; ++s) {
    FFrameIndex[s] = 0;
    if (FStates.Contains(static_cast<TqzSkinElementState>(s))) FFrameIndex[s] = static_cast<Byte>(FStateCount++);
  }
  FFrameSize = PictureSize();
  Integer imageCount = FOwner ? FOwner->GetImageCount() : 1;
  if (FStateCount > 0) {
    // Only the axis along which the frames lie is divided. A picture 120 wide with 2 images of 3
    // states gives 120 / 2 / 3 = 20 per frame, and any remainder is dropped. Without states the
    // whole picture is one frame.
    Integer& length = FImageLayout == ilHorizontal ? FFrameSize.cx : FFrameSize.cy;
    length = length / imageCount / FStateCount;
  }
  for (Integer s = 0; s < kqzSkinElementStateCount; ++s) {
    Integer i = FFrameIndex[s];
    FFrameRects[s] = FImageLayout == ilHorizontal
                         ? TRect{FFrameSize.cx * i, 0, FFrameSize.cx * (i + 1), FFrameSize.cy}
                         : TRect{0, FFrameSize.cy * i, FFrameSize.cx, FFrameSize.cy * (i + 1)};
  }
}

TSize TqzSkinImage::Size() {
  CheckInfo();
  return FFrameSize;
}

Integer TqzSkinImage::StateCount() {
  CheckInfo();
  return FStateCount;
}

TRect TqzSkinImage::GetStateRect(Integer AImageIndex, TqzSkinElementState AState) {
  CheckInfo();
  TRect r = FFrameRects[AState];
  // The states of one image lie together, followed by those of the next. With 3 states of 20
  // pixels, image 2 starts 2 * 3 * 20 = 120 pixels further on. A negative index is treated as
  // image 0.
  if (AImageIndex > 0) {
    // Beyond the picture the frame lies outside it and draws nothing; the shift must not overflow.
    Int64 shift = Int64{AImageIndex} * FStateCount * (FImageLayout == ilHorizontal ? FFrameSize.cx : FFrameSize.cy);
    Integer step = static_cast<Integer>(std::min<Int64>(shift, kqzSkinMaxPictureSide * 2));
    r = FImageLayout == ilHorizontal ? RectShifted(r, step, 0) : RectShifted(r, 0, step);
  }
  return r;
}

// Replaces a state the picture lacks by the first one it has. With no states at all AState stays
// as it is, and its frame is the whole picture.
void TqzSkinImage::CheckState(TqzSkinElementState& AState) {
  if (FStates.Contains(AState)) return;
  for (Integer s = 0; s < kqzSkinElementStateCount; ++s)
    if (FStates.Contains(static_cast<TqzSkinElementState>(s))) {
      AState = static_cast<TqzSkinElementState>(s);
      return;
    }
}

// Splits R into nine parts numbered down the columns: 0, 1, 2 are the left column from top to
// bottom, 4 is the centre, 6, 7, 8 the right column. Each call resets FPartStretched, so the call
// for the destination must be the last before drawing.
void TqzSkinImage::CalculateParts(const TRect& R, TRect (&AParts)[9], bool (&AVisible)[9], bool AIsDestination) {
  TRect m = FMargins->RectRef();
  for (Integer k = 0; k < 9; ++k) FPartStretched[k] = !(k == 0 || k == 2 || k == 6 || k == 8);
  if (AIsDestination) {
    Integer s = m.Left + m.Right;
    // Margins that do not fit shrink in proportion. Left 12 and right 4 in a width of 8 exceed it
    // by 8 of 16, so they become 6 and 2. The source keeps its full margins, which is why the
    // outer columns are now marked as stretched.
    if (s > R.Width()) {
      Integer e = s - R.Width();
      m.Left -= MulDiv(m.Left, e, s);
      m.Right -= MulDiv(m.Right, e, s);
      for (Integer k : {0, 1, 2, 6, 7, 8}) FPartStretched[k] = true;
    }
    s = m.Top + m.Bottom;
    if (s > R.Height()) {
      Integer e = s - R.Height();
      m.Top -= MulDiv(m.Top, e, s);
      m.Bottom -= MulDiv(m.Bottom, e, s);
      for (Integer k : {0, 3, 6, 2, 5, 8}) FPartStretched[k] = true;
    }
  }
  TRect inner{R.Left + m.Left, R.Top + m.Top, R.Right - m.Right, R.Bottom - m.Bottom};
  // Source margins are not shrunk and may exceed the frame. In a frame 10 wide with margins 8 and
  // 6, the inner edges 8 and 4 become 8 and 8: the middle column is empty and no part has a
  // negative size.
  inner.Left = std::min(inner.Left, R.Right);
  inner.Right = std::min(std::max(inner.Right, inner.Left), R.Right);
  inner.Top = std::min(inner.Top, R.Bottom);
  inner.Bottom = std::min(std::max(inner.Bottom, inner.Top), R.Bottom);
  const Integer columns[4] = {R.Left, inner.Left, inner.Right, R.Right};
  const Integer rows[4] = {R.Top, inner.Top, inner.Bottom, R.Bottom};
  for (Integer column = 0; column < 3; ++column)
    for (Integer row = 0; row < 3; ++row) {
      Integer k = column * 3 + row;
      // A part already marked invisible is skipped and its rectangle is not filled in, so callers
      // must test AVisible before they read AParts.
      if (!AVisible[k]) continue;
      AParts[k] = TRect{columns[column], rows[row], columns[column + 1], rows[row + 1]};
      AVisible[k] = AParts[k].Left < AParts[k].Right && AParts[k].Top < AParts[k].Bottom;
    }
}

// ---- Image drawing ------------------------------------------------------------------------

void TqzSkinImage::DrawPart(TqzSkinCanvas* ACanvas, const TRect& ADest, const TRect& ASource, bool AStretched,
                            bool AIsCentre) {
  // A gradient takes the place of the picture's centre, whatever the stretch mode. The other eight
  // parts still come from the picture.
  if (AIsCentre && FGradientBeginColor != clNone)
    ACanvas->FillGradientRect(ADest, FGradientBeginColor, FGradientEndColor, FGradient);
  else if (!AStretched)
    ACanvas->DrawImageUnscaled(Picture(), ADest, ASource);
  else if (FStretch == smTile)
    ACanvas->TileImage(Picture(), ADest, ASource);
  else
    ACanvas->DrawImage(Picture(), ADest, ASource);
}

void TqzSkinImage::DrawEx(TqzSkinCanvas* ACanvas, const TRect& R, Integer AImageIndex, TqzSkinElementState AState) {
  if (Empty()) return;
  Picture();  // decoded before the geometry is taken from it
  CheckInfo();
  CheckState(AState);
  // The frame is drawn in one piece at its own size, so margins and gradient play no part in this
  // mode.
  if (FStretch == smNoResize) {
    ACanvas->DrawImageUnscaled(Picture(), RectCenteredSize(R, FFrameSize), GetStateRect(AImageIndex, AState));
    return;
  }
  TRect sourceParts[9], destParts[9];
  bool visible[9];
  std::fill(std::begin(visible), std::end(visible), true);
  // The source goes first and passes its visibility on, so a part without source pixels is not
  // drawn, not even a gradient centre.
  CalculateParts(GetStateRect(AImageIndex, AState), sourceParts, visible, false);
  CalculateParts(R, destParts, visible, true);
  for (Integer row = 0; row < 3; ++row)
    for (Integer column = 0; column < 3; ++column) {
      Integer k = column * 3 + row;
      if (visible[k] && !RectIsVoid(sourceParts[k]) && !RectIsVoid(destParts[k]))
        DrawPart(ACanvas, destParts[k], sourceParts[k], FPartStretched[k], k == 4);
    }
}

void TqzSkinImage::Draw(HDC DC, const TRect& R, Integer AImageIndex, TqzSkinElementState AState) {
  if (Empty()) return;
  Picture();
  CheckInfo();
  // The frame size is valid only after the two calls above. It can be zero for a picture that has
  // pixels: 2 columns shared by 3 states give 2 / 3 = 0.
  if (FFrameSize.cx < 1 || FFrameSize.cy < 1 || !TqzSkinCanvas::CanDraw(DC, R)) return;
  PaintThroughCanvas(DC, R, [&](TqzSkinCanvas* canvas) { DrawEx(canvas, R, AImageIndex, AState); });
}

// ---- Borders and elements -----------------------------------------------------------------

void TqzSkinBorder::DrawEx(TqzSkinCanvas* ACanvas, const TRect& R) {
  if (FColor == clNone) return;
  TRect strip = R;
  // Sides count 0 left, 1 top, 2 right and, by default, bottom. For R from 0 to 100 and a
  // thickness of 2, the right strip runs from 98 to 100.
  switch (FSide) {
    case 0: strip.Right = R.Left + FThin; break;
    case 1: strip.Bottom = R.Top + FThin; break;
    case 2: strip.Left = R.Right - FThin; break;
    default: strip.Top = R.Bottom - FThin; break;
  }
  ACanvas->FillRect(strip, FColor);
}

void TqzSkinBorder::Draw(HDC DC, const TRect& R) {
  if (FColor == clNone || !TqzSkinCanvas::CanDraw(DC, R)) return;
  PaintThroughCanvas(DC, R, [&](TqzSkinCanvas* canvas) { DrawEx(canvas, R); });
}

GpBrush* TqzSkinElement::FillBrush() {
  // The brush is created on first use and kept by the element, so callers must not delete it.
  if (!FBrush) GpCheckStatus(GdiPlus().GdipCreateSolidFill(SkinColorToARGB(FColor, FAlpha), &FBrush));
  return FBrush;
}

void TqzSkinElement::FillBackground(TqzSkinCanvas* ACanvas, const TRect& R) {
  if (!FIsColorAssigned) return;
  // An opaque picture resized to R hides the whole background, so filling it would be wasted. With
  // alpha the colour shows through, and an unresized picture may leave space around it.
  if (!FImage->Empty() && FImage->GetStretch() != smNoResize && !HasAlpha()) return;
  if (FAlpha == 255)
    ACanvas->FillRect(R, FColor);
  else
    GpCheckStatus(GdiPlus().GdipFillRectangleI(ACanvas->Graphics(), FillBrush(), R.Left, R.Top, R.Width(), R.Height()));
}

void TqzSkinElement::DrawEx(TqzSkinCanvas* ACanvas, const TRect& R, Integer AImageIndex, TqzSkinElementState AState) {
  // Borders belong to elements without a picture. The background then fills only what they leave
  // free, so a translucent colour does not tint them.
  if (FImage->Empty()) {
    TRect content = R;
    for (Integer side = 0; side < 4; ++side) {
      TqzSkinBorder* border = FBorders->Items(side);
      if (border->GetColor() == clNone) continue;
      border->DrawEx(ACanvas, R);
      switch (side) {
        case 0: content.Left += border->GetThin(); break;
        case 1: content.Top += border->GetThin(); break;
        case 2: content.Right -= border->GetThin(); break;
        default: content.Bottom -= border->GetThin(); break;
      }
    }
    FillBackground(ACanvas, content);
  } else {
    FillBackground(ACanvas, R);
    FImage->DrawEx(ACanvas, R, AImageIndex, AState);
  }
  // The glyph comes last and lies on top. Its area is taken from R and not from content, so border
  // widths do not move it.
  FGlyph->DrawEx(ACanvas, RectInsideMargins(R, FContentOffset->RectRef()), AImageIndex, AState);
}

void TqzSkinElement::Draw(HDC DC, const TRect& R, Integer AImageIndex, TqzSkinElementState AState) {
  if (!TqzSkinCanvas::CanDraw(DC, R)) return;
  // The canvas is kept for later calls. It holds the state of one painting at a time, so Draw must
  // not be entered again for the same element while it runs.
  if (!FCanvas) FCanvas = std::make_unique<TqzSkinCanvas>();
  FCanvas->BeginPaint(DC, R);
  try {
    DrawEx(FCanvas.get(), R, AImageIndex, AState);
  } catch (...) {
    FCanvas->EndPaint();
    throw;
  }
  FCanvas->EndPaint();
}

void TqzSkinEmptyElement::Draw(HDC DC, const TRect& R, Integer, TqzSkinElementState) {
  ::FillRect(DC, &R, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // This brush is ours to delete, unlike the white stock brush above, which belongs to the system.
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FrameRect(DC, &R, red);
  DeleteObject(red);
}

// ---- Element cache ------------------------------------------------------------------------

TqzSkinElementCache::~TqzSkinElementCache() {
  if (FBitmap && GdiPlus().GdipDisposeImage) GdiPlus().GdipDisposeImage(FBitmap);  // a destructor reports nothing
  if (FOpaque) DeleteObject(FOpaque);
}

void TqzSkinElementCache::CheckCacheState(TqzSkinElement* AElement, const TRect& R, TqzSkinElementState AState,
                                          Integer AImageIndex) {
  // Only the size is compared, not the position: an element moved from 0, 0 to 50, 50 reuses its
  // bitmap.
  if (AElement == FElement && AState == FState && AImageIndex == FImageIndex && R.Width() == FRect.Width() &&
      R.Height() == FRect.Height())
    return;
  // Render takes no arguments and reads these fields, so they are set before it is called.
  FElement = AElement;
  FState = AState;
  FImageIndex = AImageIndex;
  FRect = R;
  FHasAlpha = AElement->HasAlpha();
  Render();
}

void TqzSkinElementCache::Render() {
  // The element is drawn at 0, 0 of the bitmap; its place on the target is given only in Draw.
  TRect r{0, 0, FRect.Width(), FRect.Height()};
  FreeCache();
  if (RectIsVoid(r)) return;
  // An opaque picture is drawn straight into a bitmap of the platform's, so that drawing it
  // later is one copy; one with alpha into a bitmap of the graphics library's.
  HDC memory = nullptr;
  HGDIOBJ old = nullptr;
  GpGraphics* graphics = nullptr;
  if (!FHasAlpha) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = r.Right;
    // A negative height makes the bitmap run from the top row down.
    info.bmiHeader.biHeight = -r.Bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    FOpaque = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    memory = CreateCompatibleDC(nullptr);
    // The previous object is kept so that the bitmap can be taken out of this context again. A
    // bitmap can be selected into only one context at a time, and Draw selects it into another.
    old = SelectObject(memory, FOpaque);
    GpCheckStatus(GdiPlus().GdipCreateFromHDC(memory, &graphics));
  } else {
    // With no pixel buffer passed in, the library allocates the bitmap's memory itself.
    GpCheckStatus(GdiPlus().GdipCreateBitmapFromScan0(r.Right, r.Bottom, 0, PixelFormat32bppPARGB, nullptr, &FBitmap));
    GpCheckStatus(GdiPlus().GdipGetImageGraphicsContext(FBitmap, &graphics));
  }
  TqzSkinCanvas canvas;
  canvas.BeginPaintOnGraphics(graphics, r);
  try {
    FElement->DrawEx(&canvas, r, FImageIndex, FState);
  } catch (...) {
    canvas.EndPaint();
    if (memory) {
      SelectObject(memory, old);
      DeleteDC(memory);
    }
    throw;
  }
  // The graphics object stands on the memory context, so it is deleted before the context is.
  canvas.EndPaint();
  if (memory) {
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  // Counts completed renderings; an empty size or a failed drawing does not get here.
  ++FRenderCount;
}

void TqzSkinElementCache::Draw(HDC DC, const TRect& R) {
  if (FOpaque) {
    HDC memory = CreateCompatibleDC(DC);
    HGDIOBJ old = SelectObject(memory, FOpaque);
    // This copy does not scale, so R should have the size last given to CheckCacheState. The
    // blended bitmap further down is fitted to R.
    BitBlt(DC, R.Left, R.Top, R.Width(), R.Height(), memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    return;
  }
  // Only an element with alpha is kept as the graphics library's bitmap: it is blended onto DC.
  if (!FBitmap) return;
  GpGraphics* graphics = nullptr;
  GpCheckStatus(GdiPlus().GdipCreateFromHDC(DC, &graphics));
  GpStatus status = GdiPlus().GdipDrawImageRectI(graphics, FBitmap, R.Left, R.Top, R.Width(), R.Height());
  GdiPlus().GdipDeleteGraphics(graphics);
  GpCheckStatus(status);
}

// The handles are cleared once freed, so a second call, or the destructor after it, does not free
// them twice.
void TqzSkinElementCache::FreeCache() {
  if (FBitmap) GdiPlus().GdipDisposeImage(FBitmap);
  FBitmap = nullptr;
  if (FOpaque) DeleteObject(FOpaque);
  FOpaque = nullptr;
}
