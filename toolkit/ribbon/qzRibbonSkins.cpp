// The ribbon skin: cutting the atlases, the state families, the low-colour frames and metrics.
#include "toolkit/ribbon/qzRibbonSkins.h"

#include <cstdio>

#include "gdi/Gdi.h"
#include "rtl/Resources.h"
#include "rtl/Streams.h"
#include "toolkit/foundation/qzGDIPlusAPI.h"
#include "user/Painting.h"
#include "vcl/Graphics.h"

// Cuts the ribbon's parts out of three PNG atlases and supplies the fill, frame and metric helpers
// that the paint operations rest on. The first valid DrawPart call, or a call to Handles, reaches
// CutParts, which loads each atlas in turn and passes it to a cutter; the cutters end in CutRows,
// which walks the whole cut table and takes the rows that CutterOf assigns to its group. Every
// part cut is filed in FHandles by element and state, so drawing is a plain lookup. On a
// low-colour screen DrawStates leaves that path and paints frames and fills in system colours.
TAVREN_CLASS_IMPL(TqzCustomRibbonSkin)

namespace {

// Disposes an atlas when it goes out of scope: parts copy their pixels while they are cut.
struct TAtlas {
  explicit TAtlas(GpBitmap* AImage) : Image(AImage) {}
  ~TAtlas() {
    if (Image) GdiPlus().GdipDisposeImage(Image);
  }
  // A copy would dispose the same bitmap a second time, so copying is ruled out.
  TAtlas(const TAtlas&) = delete;
  TAtlas& operator=(const TAtlas&) = delete;
  GpBitmap* Image;
};

bool ScreenIsLowColor() {
  HDC screen = GetDC(nullptr);
  const int bits = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  // 8 bits per pixel still counts as low colour; 16 does not.
  return bits < 9;
}

}  // namespace

GpBitmap* LoadRibbonAtlas(const char* ResourceName) {
  // The stream ends with this function, so the returned bitmap has to stand without it.
  TResourceStream stream(HInstance, ResourceName, RT_RCDATA);
  return LoadPngBitmap(&stream);
}

TqzCustomRibbonSkin::TqzCustomRibbonSkin(const String& AName)
    : TqzCustomBarSkin(AName), FLowColors(ScreenIsLowColor()) {}

void TqzCustomRibbonSkin::CutParts() {
  if (FCut) return;
  // Set before the work, not after: a failed cut is not tried again at every paint, and a cutter
  // that calls Handles on the way does not start the cutting over.
  FCut = true;
  try {
    {
      // The inner scopes dispose each atlas before the next is loaded, so no two decoded atlases
      // are held at once.
      TAtlas form(LoadFormImage());
      CutFormParts(form.Image);
    }
    {
      TAtlas common(LoadCommonImage());
      CutCommonParts(common.Image);
    }
    TAtlas scheme(LoadSchemeImage());
    CutSchemeParts(scheme.Image);
  } catch (const std::exception& E) {
    // A scheme is chosen long before it draws: one whose atlas cannot be read draws without
    // parts (its plain colours still answer) rather than stopping the paint.
    fprintf(stderr, "The ribbon colour scheme \"%s\" cannot be drawn: %s\n", GetName().c_str(), E.what());
    // The handles are plain pointers to the skin's parts, so they are emptied along with Clear.
    // Parts already cut from an earlier atlas go too: the skin ends with none rather than with a
    // mixture.
    FHandles = {};
    Clear();
  }
}

GpBitmap* TqzCustomRibbonSkin::LoadCommonImage() { return LoadRibbonAtlas("RIBBONCOMMON"); }

TqzCustomRibbonSkin::TCutter TqzCustomRibbonSkin::CutterOf(TqzRibbonSkinElement Element, TqzRibbonAtlas Atlas) {
  // CutRows does not compare a row's atlas with the image it is given. The group chosen here must
  // therefore be one whose cutter runs on that row's own atlas, or the rectangle is cut from the
  // wrong picture.
  switch (Element) {
    case rseTab:
    case rseTabSeparator: return ctTab;
    case rseTabScrollButton:
    case rseGroupScrollButton: return ctScrollButton;
    case rseTabGroupsPopup: return ctTabArea;
    case rseCollapsedGroupButton:
    case rseCollapsedGroupGlyphFrame: return ctCollapsedGroup;
    case rseApplicationMenuBorder:
    case rseApplicationMenuTopBand:
    case rseApplicationMenuBottomBand:
    case rseApplicationMenuButton:
    case rseExpandChevrons: return ctMenu;
    case rseProgressBackground: return ctProgress;
    case rseArrowGlyph:
    case rseDownArrowGlyph:
    case rseRightArrowGlyph: return ctArrow;
    case rseScreenTipBackground: return ctScreenTip;
    case rseQuickAccessMark:
    case rseQuickAccessMarkMore:
    case rseQuickAccessBelow:
    case rseQuickAccessPopupBackground: return ctQuickAccess;
    case rseStatusBarBackground:
    case rseStatusBarPanel:
    case rseStatusBarSeparator:
    case rseStatusBarSeparator2:
    case rseStatusBarGrip:
    case rseStatusBarPart:
    case rseStatusBarPartAlt: return ctStatusBar;
    case rseFormBorderButton:
    case rseFormBorderButtonAlt: return ctRemaining;
    case rseCaptionGlyphMinimize:
    case rseCaptionGlyphMaximize:
    case rseCaptionGlyphRestore:
    case rseCaptionGlyphClose:
    case rseCaptionGlyphHelp:
    case rseCaptionButtonBackground: return ctCaptionButton;
    case rseApplicationButton: return ctApplicationButton;
    // The menu scroll button's resting state lies in the scheme atlas, its others in the common.
    case rseMenuScrollButton: return Atlas == raScheme ? ctMenu : ctCommon;
    default:
      // An element without a case of its own falls to the general cutter of its atlas: form frame,
      // common or group controls.
      if (Atlas == raForm) return ctFormFrame;
      return Atlas == raCommon ? ctCommon : ctGroupControl;  // the rest of the scheme atlas is the groups' controls
  }
}

void TqzCustomRibbonSkin::CutRows(TCutter Cutter, GpBitmap* Image) {
  for (const TqzRibbonCutRow& row : kRibbonCutRows) {
    // Only the first piece decides for the whole row, so all pieces of a row must belong to the
    // same cutter.
    if (CutterOf(row.pieces[0].element, row.atlas) != Cutter) continue;
    ForEachRibbonPart(row, [&](const TqzRibbonCutRow& r, const TqzRibbonPiece& piece, int, int entry, int id, int x,
                               int y) {
      const TRect margins{piece.margins[0], piece.margins[1], piece.margins[2], piece.margins[3]};
      const Integer index = AddPartWithMargins(Image, Bounds(x, y, r.width, r.height),
                                               static_cast<InterpolationMode>(r.interpolation), "", id, margins);
      // The entry is the state DrawPart later looks up. It must lie in 0 to 8, because this index
      // is not checked.
      FHandles[piece.element][static_cast<size_t>(entry)] = GetPart(index);
    });
  }
}

void TqzCustomRibbonSkin::CutCommonParts(GpBitmap* Image) { CutRows(ctCommon, Image); }

void TqzCustomRibbonSkin::CutSchemeParts(GpBitmap* Image) {
  // The groups cut by a direct CutRows call have no virtual method of their own; a derived skin
  // can change them only by overriding this whole method.
  CutRows(ctTab, Image);
  CutRows(ctScrollButton, Image);
  CutTabAreaParts(Image);
  CutRows(ctCollapsedGroup, Image);
  CutGroupControlParts(Image);
  CutMenuParts(Image);
  CutProgressParts(Image);
  CutArrowGlyphPart(Image);
  CutScreenTipPart(Image);
  CutRows(ctQuickAccess, Image);
  CutStatusBarParts(Image);
  CutRows(ctRemaining, Image);
}

void TqzCustomRibbonSkin::CutFormParts(GpBitmap* Image) {
  CutRows(ctFormFrame, Image);
  CutCaptionButtonParts(Image);
  CutApplicationButtonParts(Image);
}

// Each of these virtual cutters covers one group, so a derived skin can replace that group and
// keep the rest of the sequence.
void TqzCustomRibbonSkin::CutApplicationButtonParts(GpBitmap* Image) { CutRows(ctApplicationButton, Image); }
void TqzCustomRibbonSkin::CutCaptionButtonParts(GpBitmap* Image) { CutRows(ctCaptionButton, Image); }
void TqzCustomRibbonSkin::CutGroupControlParts(GpBitmap* Image) { CutRows(ctGroupControl, Image); }
void TqzCustomRibbonSkin::CutTabAreaParts(GpBitmap* Image) { CutRows(ctTabArea, Image); }
void TqzCustomRibbonSkin::CutMenuParts(GpBitmap* Image) { CutRows(ctMenu, Image); }
void TqzCustomRibbonSkin::CutProgressParts(GpBitmap* Image) { CutRows(ctProgress, Image); }
void TqzCustomRibbonSkin::CutArrowGlyphPart(GpBitmap* Image) { CutRows(ctArrow, Image); }
void TqzCustomRibbonSkin::CutScreenTipPart(GpBitmap* Image) { CutRows(ctScreenTip, Image); }
void TqzCustomRibbonSkin::CutStatusBarParts(GpBitmap* Image) { CutRows(ctStatusBar, Image); }

// ---- Drawing helpers -------------------------------------------------------------------------

void TqzCustomRibbonSkin::DrawPart(HDC DC, const TRect& R, TqzRibbonSkinElement Element, Integer State, Byte Alpha) {
  // States come straight from callers and index an array of nine, so others are dropped here,
  // before they could start the cutting.
  if (State < 0 || State >= 9) return;
  CutParts();
  // A null entry means no part for that state, or an atlas that could not be read; R then stays as
  // it was.
  if (TqzSkinnedRect* part = FHandles[Element][static_cast<size_t>(State)]) part->DrawOn(DC, R, Alpha);
}

void TqzCustomRibbonSkin::DrawStates(HDC DC, const TRect& R, TqzRibbonSkinElement Element, Integer State) {
  if (!FLowColors) {
    DrawPart(DC, R, Element, State);
    return;
  }
  // Sides 15 is 1 + 2 + 4 + 8, the full frame. States without a look of their own share the plain
  // button face.
  if (State == 2 || State == 6 || State == 7)
    FramedFill(DC, R, 1, 15, clWhite, clHighlight);
  else if (State == 4)
    FramedFill(DC, R, 1, 15, clBtnShadow, clHighlight);
  else
    FramedFill(DC, R, 1, 15, clBtnShadow, clBtnFace);
}

void FillRectExcluding(HDC DC, const TRect& R, TColor AColor, bool AExclude) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  if (AColor != clNone) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(AColor));
    FillRect(DC, &R, brush);
    DeleteObject(brush);
  }
  // The exclusion stays in the DC after the return, and it happens for clNone too, which reserves
  // the area without painting it.
  if (AExclude) ExcludeClipRect(DC, R.Left, R.Top, R.Right, R.Bottom);
}

void TqzCustomRibbonSkin::FillColor(HDC DC, const TRect& R, TColor Color) { FillRectExcluding(DC, R, Color, false); }

void TqzCustomRibbonSkin::FramedFill(HDC DC, const TRect& R, Integer Width, Integer Sides, TColor Frame, TColor Fill) {
  // The inner rectangle shrinks by Width for each side drawn. With R = (0, 0, 10, 10), Width 1 and
  // Sides 7 it ends as (1, 1, 9, 10), so the fill reaches the open bottom edge. If R is too small
  // for its frame, the inner rectangle is empty and the fill does nothing.
  TRect inner = R;
  if (Sides & 1) {
    FillColor(DC, TRect{R.Left, R.Top, R.Left + Width, R.Bottom}, Frame);
    inner.Left += Width;
  }
  if (Sides & 2) {
    FillColor(DC, TRect{R.Left, R.Top, R.Right, R.Top + Width}, Frame);
    inner.Top += Width;
  }
  if (Sides & 4) {
    FillColor(DC, TRect{R.Right - Width, R.Top, R.Right, R.Bottom}, Frame);
    inner.Right -= Width;
  }
  if (Sides & 8) {
    FillColor(DC, TRect{R.Left, R.Bottom - Width, R.Right, R.Bottom}, Frame);
    inner.Bottom -= Width;
  }
  FillColor(DC, inner, Fill);
}

// ---- Metrics ---------------------------------------------------------------------------------

TSize TqzCustomRibbonSkin::GetApplicationButtonSize() { return TSize{42, 42}; }
Integer TqzCustomRibbonSkin::ScaleFontSize(Integer Size) { return Size; }
Integer TqzCustomRibbonSkin::MenuSeparatorSize() { return 2; }
TRect TqzCustomRibbonSkin::GetPartContentOffsets(Integer) { return TRect{0, 0, 0, 0}; }
String TqzCustomRibbonSkin::GetSkinName() { return ""; }
Integer TqzCustomRibbonSkin::QuickAccessLeftIndent() { return 0; }
Integer TqzCustomRibbonSkin::QuickAccessMarkOffset(bool, bool Below) { return Below ? 5 : 12; }
Integer TqzCustomRibbonSkin::QuickAccessOverrideWidth(bool WithApplicationButton) {
  return WithApplicationButton ? 14 : 0;
}
Integer TqzCustomRibbonSkin::CaptionIndent() { return 0; }
// The rectangle carries four widths, not a position. A bottom width of 1 makes DrawFormBorders
// draw a single line there instead of a border part.
TRect TqzCustomRibbonSkin::GetFormBorderWidths(bool HasStatusBar) { return TRect{4, 0, 4, HasStatusBar ? 1 : 4}; }
bool TqzCustomRibbonSkin::UsesAlternateGroupFrame() { return false; }
bool TqzCustomRibbonSkin::DrawsScrollArrows() { return true; }
