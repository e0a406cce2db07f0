// The image editor's view: where the picture goes, the picture of a cell painted in place, the
// size a value asks for, and the painting.

#include <algorithm>

#include "rtl/Math.h"
#include "toolkit/editors/kvImage.h"
#include "toolkit/foundation/kvGeometry.h"

// Places and paints the picture, decodes the value of a cell drawn in place and answers how much
// room a value asks for. ComputeViewInfo copies the properties into the view info and points it at
// the editor's picture or at its own; LoadDisplayValue decodes a value into the own one.
// PaintContent works from those stored fields, asks TargetRect for the place and leaves the
// drawing to DrawGraphic. The Picture field is a plain pointer, so what it refers to must live as
// long as the view info paints with it.
TAVREN_CLASS_IMPL(TkvImageViewInfo)
TAVREN_CLASS_IMPL(TkvImageViewData)

TRect FitProportionally(const TRect& Client, Integer Width, Integer Height) {
  const Integer cw = Client.Width(), ch = Client.Height();
  // Also keeps the divisions below from dividing by zero.
  if (cw <= 0 || ch <= 0 || Width <= 0 || Height <= 0) return Client;
  Integer w, h;
  // Compares the two aspect ratios by cross-multiplying in 64 bits, which avoids both fractions
  // and overflow. For a 200x100 client and a 400x100 picture, 20000 is less than 40000, so the
  // width limits: w is 200 and h is 200 * 100 / 400 = 50.
  if (int64_t(cw) * Height >= int64_t(ch) * Width) {
    h = ch;
    w = static_cast<Integer>(int64_t(ch) * Width / Height);
  } else {
    w = cw;
    h = static_cast<Integer>(int64_t(cw) * Height / Width);
  }
  // The result sits in the client's top-left corner; centring is left to TargetRect.
  return TRect(Client.Left, Client.Top, Client.Left + w, Client.Top + h);
}

// ---- View info -------------------------------------------------------------------------------

TkvImageViewInfo::TkvImageViewInfo() = default;
TkvImageViewInfo::~TkvImageViewInfo() = default;

void TkvImageViewInfo::CopyFrom(TkvContainerViewInfo* Other) {
  TkvCustomEditViewInfo::CopyFrom(Other);
  auto* other = dynamic_cast<TkvImageViewInfo*>(Other);
  if (!other) return;
  Caption = other->Caption;
  Center = other->Center;
  ShowFocusRect = other->ShowFocusRect;
  Stretch = other->Stretch;
  Proportional = other->Proportional;
  // Only the pointer is copied, so both view infos show the same picture object. The other one's
  // own picture and buffer stay with it.
  Picture = other->Picture;
  TopLeft = other->TopLeft;
}

TPicture* TkvImageViewInfo::OwnPicture() {
  if (!FOwnPicture) FOwnPicture = std::make_unique<TPicture>();
  return FOwnPicture.get();
}

// Centring applies to stretched pictures too. In a client 100 wide, a picture 60 wide moves right
// by 20, and one 145 wide moves by -45 / 2 = -22, so both its sides are cut off.
TRect TkvImageViewInfo::TargetRect() {
  const TRect& client = ClientRect;
  const Integer pw = Picture ? Picture->GetWidth() : 0, ph = Picture ? Picture->GetHeight() : 0;
  TRect target;
  if (Stretch) {
    target = Proportional ? FitProportionally(client, pw, ph) : client;
  } else {
    target = TRect(client.Left, client.Top, client.Left + pw, client.Top + ph);
    // TopLeft is the scroll offset: at (30, 10) the picture moves 30 to the left and 10 up.
    if (!Center) target = RectShifted(target, -TopLeft.X, -TopLeft.Y);
  }
  // Integer division truncates toward zero, also for a picture larger than the client.
  if (Center) target = RectShifted(target, (client.Width() - target.Width()) / 2, (client.Height() - target.Height()) / 2);
  return target;
}

TSize TkvImageViewInfo::BufferSize() const { return FBuffer ? TSize{FBuffer->GetWidth(), FBuffer->GetHeight()} : TSize{}; }

void TkvImageViewInfo::DrawGraphic(TkvCanvas* Canvas, TGraphic* Graphic, const TRect& Target, const TRect& Visible) {
  TCanvas* canvas = Canvas->GetCanvas();
  // No buffer is needed when the graphic is opaque, or when the view is transparent and has no
  // background colour of its own to put beneath it.
  if (IsTransparent() || !Graphic->GetTransparent()) {
    canvas->StretchDraw(Target, Graphic);
    return;
  }
  // A see-through graphic goes over the background in a bitmap first, so that nothing flickers;
  // the bitmap covers only the part of the target that shows.
  TRect part;
  if (!RectIntersection(Target, Visible, part)) return;
  try {
    // The bitmap is kept for later paintings and just resized to the part now showing.
    if (!FBuffer) FBuffer = std::make_unique<TBitmap>();
    FBuffer->SetSize(part.Width(), part.Height());
    TCanvas* buffer = FBuffer->GetCanvas();
    buffer->GetBrush()->SetColor(BackgroundColor);
    buffer->FillRect(TRect(0, 0, part.Width(), part.Height()));
    // The whole target is drawn, moved so that the visible part lands at the buffer's origin. With
    // Target.Left at -50 and part.Left at 1 it starts at -51.
    buffer->StretchDraw(RectShifted(Target, -part.Left, -part.Top), Graphic);
  } catch (EOutOfResources&) {
    // When the bitmap cannot be had, the picture is drawn straight over a filled background, which
    // may flicker but still shows it.
    FBuffer.reset();
    Canvas->FillWithColor(ClientRect, BackgroundColor);
    canvas->StretchDraw(Target, Graphic);
    return;
  }
  canvas->Draw(part.Left, part.Top, FBuffer.get());
}

void TkvImageViewInfo::PaintContent(TkvCanvas* Canvas) {
  // A transparent editor standing alone shows its parent behind it; a cell painted in place skips
  // this.
  if (IsTransparent() && Edit && !Inplace) CopyParentImage(Edit, Canvas, Bounds, false);
  TGraphic* graphic = Picture ? Picture->GetGraphic() : nullptr;
  TCanvas* canvas = Canvas->GetCanvas();
  auto outline = [&] {
    // A clear brush makes Rectangle draw the frame alone and leave the inside untouched.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->Rectangle(ClientRect);
  };
  if (!graphic || graphic->GetEmpty()) {
    DrawEditBackgroundAndButtons(Canvas, this, true, 0);
    if (!Caption.empty()) {
      Canvas->AssignFont(Font);
      canvas->GetFont()->SetColor(TextColor);
      canvas->GetBrush()->SetStyle(bsClear);
      Canvas->PaintText(Caption, ClientRect, ktfAlignHCenter | ktfAlignVCenter | ktfSingleLine);
    }
    if (ShowFocusRect) outline();
    return;
  }
  Canvas->PushClip();
  // The client area is left out of the background, because the picture and the final fill cover
  // it; painting it twice would flicker.
  Canvas->ClipOutRect(ClientRect);
  DrawEditBackgroundAndButtons(Canvas, this, true, 0);
  Canvas->PopClip();
  TRect visible = ClientRect;
  if (ShowFocusRect) {
    outline();
    // Keeps the picture and the fill off the one-pixel focus frame.
    visible = RectInflated(ClientRect, -1, -1);
  }
  const TRect target = TargetRect();
  Canvas->PushClip();
  Canvas->ClipToRect(visible);
  DrawGraphic(Canvas, graphic, target, visible);
  Canvas->PopClip();
  // Nothing remains to fill when the picture covers the visible area, and a transparent view must
  // keep what lies behind it.
  if (IsTransparent() || RectEncloses(target, visible)) return;
  Canvas->PushClip();
  Canvas->ClipToRect(visible);
  // With the picture clipped out, the fill reaches just the band around it: 20 pixels on each side
  // for a 60x60 picture centred in 100x100.
  Canvas->ClipOutRect(target);
  Canvas->FillWithColor(visible, BackgroundColor);
  Canvas->PopClip();
}

// ---- View data -------------------------------------------------------------------------------

void TkvImageViewData::ComputeViewInfo(TkvCanvas* Canvas, const TRect& ABounds, const TPoint& P, Integer Button,
                                       TShiftState Shift, TkvCustomEditViewInfo* ViewInfo, bool IsMouseEvent) {
  TkvCustomEditViewData::ComputeViewInfo(Canvas, ABounds, P, Button, Shift, ViewInfo, IsMouseEvent);
  // Relies on the view info being of the class that GetViewInfoClass names.
  auto* info = static_cast<TkvImageViewInfo*>(ViewInfo);
  // Set before the test for empty bounds, so Picture is valid even when nothing else is computed.
  if (auto* image = dynamic_cast<TkvCustomImage*>(Edit)) info->Picture = image->GetPicture();
  else info->Picture = info->OwnPicture();
  if (RectIsVoid(ABounds)) return;
  TkvCustomImageProperties* properties = ImageProperties();
  info->Caption = properties->GetCaption();
  info->Center = properties->GetCenter();
  info->Stretch = properties->GetStretch();
  info->Proportional = properties->GetProportional();
  info->ShowFocusRect = properties->GetShowFocusRect() && Focused && !Inplace;
  // A centred or stretched picture is not scrolled, so an old offset is dropped and does not
  // return when both are switched off.
  if (info->Center || info->Stretch) info->TopLeft = TPoint(0, 0);
}

void TkvImageViewData::LoadDisplayValue(TkvCanvas*, const Variant& Value, TkvCustomEditViewInfo* ViewInfo) {
  auto* info = static_cast<TkvImageViewInfo*>(ViewInfo);
  TPicture* picture = info->OwnPicture();
  info->Picture = picture;
  TkvCustomImageProperties* properties = ImageProperties();
  // Tested here as well, so that OnGetGraphicClass is not fired for a value without a picture.
  if (!VarIsStr(Value) || VarToStr(Value).empty()) {
    picture->Assign(nullptr);
    return;
  }
  // A value that does not decode shows nothing: painting never raises.
  LoadPictureFromValue(picture, properties->GetInplaceGraphicClass(Edit, -1, false), Value);
  // With gtDefault the graphic keeps the transparency it was loaded with.
  TGraphic* graphic = picture->GetGraphic();
  if (graphic && !graphic->GetEmpty() && properties->GetGraphicTransparency() != gtDefault)
    graphic->SetTransparent(properties->GetGraphicTransparency() == gtTransparent);
}

void TkvImageViewData::GetEditContentSize(TkvCanvas* Canvas, const Variant& Value, const TkvEditSizeRequest& Request,
                                          TSize& Size) {
  // An editor outside a grid asks for its picture's natural size, or for nothing without one.
  if (!Inplace) {
    Size = EditorPicture ? TSize{EditorPicture->GetWidth(), EditorPicture->GetHeight()} : TSize{0, 0};
    return;
  }
  // While a cell is being edited, the content keeps the room the editor has now, less its borders.
  if (auto* image = dynamic_cast<TkvCustomImage*>(Edit)) {
    TRect extent;
    GetBorderExtent(extent);
    Size = TSize{image->GetWidth() - extent.Left - extent.Right, image->GetHeight() - extent.Top - extent.Bottom};
    return;
  }
  TkvCustomImageProperties* properties = ImageProperties();
  Size = TSize{0, properties->GetDefaultHeight()};
  if (VarIsStr(Value)) {
    TPicture picture;
    LoadPictureFromValue(&picture, properties->GetInplaceGraphicClass(nullptr, -1, false), Value);
    const Integer w = picture.GetWidth(), h = picture.GetHeight();
    Size = TSize{w, h};
    // Without Stretch the natural size stands. A value that could not be read has no size to
    // scale, and leaving here avoids dividing by zero.
    if (!properties->GetStretch() || w <= 0 || h <= 0) return;
    // The width is honoured first, the height only when no width is given. For a 400x300 picture,
    // a width of 200 gives a height of 150.
    if (Request.Width > 0) {
      Size = TSize{Request.Width, static_cast<Integer>(Round(double(Request.Width) * h / w))};
    } else if (Request.Height > 0) {
      Size = TSize{static_cast<Integer>(Round(double(Request.Height) * w / h)), Request.Height};
    }
    return;
  }
  // Reached for values that are no strings: the caption's text size replaces the default height.
  if (!properties->GetCaption().empty()) {
    Canvas->AssignFont(GetEditStyle()->GetEffectiveFont());
    Size = TSize{Canvas->TextWidthOf(properties->GetCaption()), Canvas->TextHeightOf(properties->GetCaption())};
  }
}
