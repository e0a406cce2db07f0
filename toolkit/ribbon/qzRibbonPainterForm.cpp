// The ribbon painter's side of a ribbon form: the caption strip and the frame, through the scheme.

#include <algorithm>
#include <string>

#include "gdi/Bitmaps.h"
#include "gdi/Text.h"
#include "gdi/DeviceContexts.h"
#include "gdi/UxTheme.h"
#include "rtl/WideText.h"
#include "toolkit/editors/kvDrawTextUtils.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"
#include "toolkit/ribbon/qzRibbon.h"

namespace {

// Paints the caption strip, border icons and borders of a ribbon form, taking geometry and text
// from the ribbon and passing the skinned parts to its colour scheme. DrawFormCaption leads:
// background first, then the quick access toolbar, then the application button or form icon, and
// the text last, in the font it has just put on the canvas. With a composition frame the skin
// background is left out and the text goes through DrawGlowingCaptionText, otherwise through
// DrawFormCaptionText.
constexpr Integer kDocumentNamePart = 10131;
// A glowing text keeps this much room around it for the glow.
constexpr Integer kGlowRoom = 20;
// Half of kGlowRoom: the text is centred in a picture 20 pixels wider than itself, so 10 remain on
// each side.
constexpr int kGlowSize = 10;

}  // namespace

void TqzRibbonPainter::DrawFormCaption(TCanvas* ACanvas, const TRect& R, const TqzFormFrameInfo& AInfo) {
  if (!Scheme()) return;
  TqzRibbonViewInfo* viewInfo = FRibbon->GetViewInfo();
  // On a composition frame the system supplies the strip, and a skin background here would cover
  // it.
  if (!viewInfo->GetUseCompositionFrame()) Scheme()->DrawFormCaption(ACanvas->GetHandle(), R, AInfo);
  TqzRibbonFormCaptionHelper* helper = FRibbon->GetFormCaptionHelper();
  const TRect iconRect = helper ? helper->GetFormIconRect() : TRect{};
  // With the ribbon hidden the strip carries just the icon; without a caption helper that icon's
  // rectangle is empty.
  if (FRibbon->GetHidden()) {
    DrawFormIcon(ACanvas, iconRect);
    return;
  }
  if (viewInfo->IsQuickAccessToolbarInCaption(false))
    DrawQuickAccessToolbar(ACanvas, viewInfo->GetQuickAccessToolbarBounds(), AInfo.IsActive);
  if (viewInfo->IsApplicationButtonShown(false))
    DrawApplicationButton(ACanvas, viewInfo->GetApplicationButtonImageRect(), viewInfo->GetApplicationButtonState());
  else
    DrawFormIcon(ACanvas, iconRect);
  // Both text routines take their font from the canvas, so it must be set before either is called.
  ACanvas->SetFont(FRibbon->GetFonts()->GetFormCaptionFont(AInfo.IsActive));
  if (viewInfo->GetUseCompositionFrame())
    DrawGlowingCaptionText(ACanvas, viewInfo->GetCaptionBounds(), FRibbon->GetFormCaptionText(), AInfo.SizeState == 2);
  else
    DrawFormCaptionText(ACanvas, viewInfo->GetCaptionBounds(), AInfo);
}

void TqzRibbonPainter::DrawFormBorderIcon(TCanvas* ACanvas, const TRect& R, Integer AKind, Integer AState) {
  if (Scheme()) Scheme()->DrawCaptionButton(ACanvas->GetHandle(), R, AState, AKind);
}

void TqzRibbonPainter::DrawFormBorders(TCanvas* ACanvas, const TRect& ABorderWidths, const TqzFormFrameInfo& AInfo) {
  if (Scheme())
    Scheme()->DrawFormBorders(ACanvas->GetHandle(), ABorderWidths, AInfo, FRibbon->GetFormCaptionHeight());
}

void TqzRibbonPainter::DrawFormCaptionText(TCanvas* ACanvas, const TRect& R, const TqzFormFrameInfo& AInfo) {
  const String document = FRibbon->GetDocumentName();
  TColor documentColor = FRibbon->GetFonts()->GetDocumentNameColor();
  // clDefault means no colour was chosen, so the skin decides: state 0 for an active form, 1 for
  // an inactive one.
  if (documentColor == clDefault) documentColor = FRibbon->GetPartColor(kDocumentNamePart, AInfo.IsActive ? 0 : 1);
  TRect r = R;
  ACanvas->GetBrush()->SetStyle(bsClear);
  // The document colour covers as many leading characters as the name has, so the caption text has
  // to begin with the name; "Letter" colours the first 6.
  DrawTextRowsOnCanvas(ACanvas, FRibbon->GetFormCaptionText(), r,
                       kvtfCenterX | kvtfCenterY | kvtfNoLeftOverhang | kvtfSingleLine | kvtfEndEllipsis, 0,
                       static_cast<Integer>(document.size()), clNone, documentColor);
  ACanvas->GetBrush()->SetStyle(bsSolid);
}

void TqzRibbonPainter::DrawGlowingCaptionText(TCanvas* ACanvas, const TRect& R, const String& AText, bool AMaximized) {
  TkvCanvas canvas(ACanvas);
  if (AMaximized) {
    ACanvas->GetFont()->SetColor(clWhite);
    ACanvas->GetBrush()->SetStyle(bsClear);
    canvas.PaintText(AText, R, ktfEndEllipsis | ktfSingleLine | ktfAlignVCenter | ktfAlignLeft);
    ACanvas->GetBrush()->SetStyle(bsSolid);
    return;
  }
  HTHEME theme = ObtainTheme(totWindow);
  // The width test keeps the measuring rectangle below from becoming empty or negative.
  if (!theme || R.Width() <= kGlowRoom || R.Height() <= 0) return;
  // The theme draws the glow into a 32-bit picture of its own, copied onto the canvas after.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  // The font goes in before measuring, so that the cut and the final drawing agree on widths.
  HGDIOBJ oldFont = SelectObject(memory, ACanvas->GetFont()->GetHandle());
  // The text is cut to leave room for the glow, and the picture is as wide as what remains.
  std::string text = AText;
  RECT fit{0, 0, R.Width() - kGlowRoom, R.Height()};
  DrawText(memory, text.data(), -1, &fit, DT_CALCRECT | DT_MODIFYSTRING | DT_END_ELLIPSIS | DT_SINGLELINE | DT_NOPREFIX);
  text.resize(std::char_traits<char>::length(text.c_str()));
  TRect bounds = R;
  // Text measuring 120 in a 300 wide rectangle gives a picture 140 wide, starting at the left
  // edge.
  bounds.Right = std::min(bounds.Right, bounds.Left + (fit.Right - fit.Left) + kGlowRoom);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = bounds.Width();
  // A negative height makes the bitmap top-down, as composited theme text needs.
  info.bmiHeader.biHeight = -bounds.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldPicture = SelectObject(memory, picture);
  DTTOPTS options;
  options.dwFlags = DTT_TEXTCOLOR | DTT_GLOWSIZE | DTT_COMPOSITED;
  options.crText = ColorToRGB(ACanvas->GetFont()->GetColor());
  options.iGlowSize = kGlowSize;
  RECT local{0, 0, bounds.Width(), bounds.Height()};
  UxDrawThemeTextEx(theme, memory, 0, 0, UTF8Decode(text), -1,
                    DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_CENTER, &local, &options);
  // A plain copy brings the alpha along with the colours.
  BitBlt(ACanvas->GetHandle(), bounds.Left, bounds.Top, bounds.Width(), bounds.Height(), memory, 0, 0, SRCCOPY);
  // GDI does not delete a bitmap that is still selected, so the old objects go back first.
  SelectObject(memory, oldPicture);
  SelectObject(memory, oldFont);
  DeleteObject(picture);
  DeleteDC(memory);
}
