// The customizing form's row painters.

#include "toolkit/bars/qzBarCustFormPainters.h"

#include "gdi/DeviceContexts.h"
#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "gdi/UxTheme.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarFlatPainter.h"
#include "toolkit/bars/qzBarOffice11Painter.h"
#include "toolkit/bars/qzBarXPPainter.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "vcl/ImgList.h"

namespace {

// The glyph cell of a button row and where its text starts.
constexpr Integer kGlyphCellWidth = 23;
// One pixel past the 23-pixel glyph cell. The column between them is filled on its own in
// DrawButtonRow, and the caption begins another two pixels in, at 26.
constexpr Integer kTextAreaStart = 24;
constexpr Integer kTextStart = 26;
// The drop part of a drop-down button and where the sub-menu arrow stands.
constexpr Integer kDropPartWidth = 13;

// In the canvas's font and font colour, on what is there.
void DrawOneLine(TCanvas* C, const TRect& R, const String& AText) {
  // The text goes out through GDI directly, not through the canvas's own text call, so the canvas
  // must first select its font into the device context. Without this the text could come out in
  // whatever font the context last held.
  C->RequiredState(TCanvasState{csHandleValid, csFontValid});
  HDC dc = C->GetHandle();
  SetTextColor(dc, ColorToRGB(C->GetFont()->GetColor()));
  SetBkMode(dc, TRANSPARENT);
  RECT r = R;
  // DT_NOPREFIX draws an ampersand as it stands, so accelerator marks must be stripped by the
  // caller. DT_NOCLIP lets a long caption run past the rectangle, which is why the row painters
  // draw the drop part after the caption: its fill covers the overrun.
  DrawText(dc, AText.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
}

// Leaves the canvas's brush solid and in AColor. Some callers build on that: the base
// DrawEditFrame frames with the colour that the last fill of DrawCaptionCell left behind.
void FillWith(TCanvas* C, const TRect& R, TColor AColor) {
  C->GetBrush()->SetColor(AColor);
  C->GetBrush()->SetStyle(bsSolid);
  C->FillRect(R);
}

void FrameWith(TCanvas* C, const TRect& R, TColor AColor) {
  C->GetBrush()->SetColor(AColor);
  C->FrameRect(R);
}

// Negative amounts shrink: (0, 0, 10, 10) with -1, -1 gives (1, 1, 9, 9). Nothing stops a very
// small rectangle from turning inside out.
TRect Inflated(const TRect& R, Integer DX, Integer DY) {
  return TRect(R.Left - DX, R.Top - DY, R.Right + DX, R.Bottom + DY);
}

// Selected drawing in high contrast with a white face shows white on the highlight.
bool WhiteFaceContrast() { return ColorToRGB(clBtnFace) == RGB(255, 255, 255); }

}  // namespace

// ---- Base ------------------------------------------------------------------------------------------

bool TqzBarCustomizingFormPainter::HasGlyph(TqzBarItem* AItem) {
  // An own bitmap that exists but is empty does not count; the image list then decides.
  // DrawGlyphCentred makes the same choice in the same order, so the two must be changed together.
  return (AItem->GetGlyph() && !AItem->GetGlyph()->GetEmpty()) || AItem->HasListImage();
}

// Call it only when HasGlyph holds: without an own bitmap the size is read from the image list
// with no check for nil.
void TqzBarCustomizingFormPainter::DrawGlyphCentred(TCanvas* C, const TRect& ACell, TqzBarItem* AItem) {
  TBitmap* glyph = AItem->GetGlyph();
  if (glyph && glyph->GetEmpty()) glyph = nullptr;
  TCustomImageList* images = glyph ? nullptr : AItem->GetImages();
  TSize size = glyph ? TSize(glyph->GetWidth(), glyph->GetHeight()) : TSize(images->GetWidth(), images->GetHeight());
  // The odd pixel goes to the right and bottom: a 16-pixel image in a 23-pixel cell starts at 3
  // and leaves 4 after it. An image larger than the cell is not scaled here; its rectangle reaches
  // beyond the cell.
  TRect image(ACell.Left + (ACell.Width() - size.cx) / 2, ACell.Top + (ACell.Height() - size.cy) / 2, 0, 0);
  image.Right = image.Left + size.cx;
  image.Bottom = image.Top + size.cy;
  // Drawn enabled, over the cell as it is, with the manager's transparency and background options,
  // by the drawer the bars use: a glyph looks here as it looks on a bar.
  TqzBarManager* manager = AItem->BarManager();
  // A command without a manager is drawn with the defaults chosen below: the left-bottom pixel as
  // transparent and no background colour for the image list.
  TqzBarImageOptions* options = manager ? manager->GetImageOptions() : nullptr;
  DrawItemGlyphNoCache(C->GetHandle(), image, ACell, nullptr, gdmNormal,
                       !options || options->GetUseLeftBottomPixelAsTransparent(),
                       options ? options->GetImageListBkColor() : clNone, false, images, AItem->GetImageIndex(), glyph);
}

bool TqzBarCustomizingFormPainter::IsDropDownButton(TqzBarItem* AItem) {
  auto* button = dynamic_cast<TqzBarButton*>(AItem);
  return button && button->GetButtonStyle() == bsDropDown;
}

// Such a container is captioned in parentheses by the button rows, and ShowsSubMenuArrow denies it
// the arrow even when it is a sub-menu item.
bool TqzBarCustomizingFormPainter::ShowsAsOneEntry(TqzBarItem* AItem) {
  auto* container = dynamic_cast<TCustomqzBarContainerItem*>(AItem);
  return container && container->ReplacesOwnLink();
}

bool TqzBarCustomizingFormPainter::ShowsSubMenuArrow(TqzBarItem* AItem) {
  return dynamic_cast<TCustomqzBarSubItem*>(AItem) && !ShowsAsOneEntry(AItem);
}

// R is the whole row on entry and the space left for the edit box on return. The cell starts as
// wide as the bare text in the canvas's current font; DrawCaptionCell widens it by its own margins
// and gap, so each style sets where the box begins without this method knowing the numbers.
void TqzBarCustomizingFormPainter::DrawEditCaption(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem) {
  String text = StripAccelChars(AItem->GetCaption());
  TRect cell(R.Left, R.Top, R.Left + C->TextWidth(text), R.Bottom);
  DrawCaptionCell(C, cell, ASelected, AItem, text);
  R.Left = cell.Right;
}

// Takes two pixels from every side of R, which then is the inside of the box. Both FrameRect calls
// use the brush as the caption cell left it, in the unselected background, so only a selected row
// gets a visible edge here, the sunken one.
void TqzBarCustomizingFormPainter::DrawEditFrame(TCanvas* C, TRect& R, bool ASelected, TqzBarItem*) {
  if (ASelected) {
    RECT r = R;
    DrawEdge(C->GetHandle(), &r, BDR_SUNKENOUTER, BF_RECT);
  } else {
    C->FrameRect(R);
  }
  R = Inflated(R, -1, -1);
  C->FrameRect(R);
  R = Inflated(R, -1, -1);
}

void TqzBarCustomizingFormPainter::DrawEditBox(TCanvas* C, const TRect& R, bool ASelected, bool ADropButton,
                                               TqzBarItem* AItem) {
  // The drop button is cut from the right end and the content gets the rest, so the command's own
  // drawing is given a rectangle that ends where the button starts.
  TRect content = R;
  if (ADropButton) {
    content.Right -= DropButtonWidth();
    DrawDropButton(C, TRect(content.Right, R.Top, R.Right, R.Bottom), ASelected, AItem);
  }
  DrawEditContent(C, content, ASelected, AItem);
}

// On entry R is as wide as the text; on return its right side lies behind the gap before the edit
// box. A 40-pixel text at 0 is filled to 43 and the gap runs to 47. The gap is filled last and
// always unselected, so the highlight ends with the caption and the brush is left in the
// unselected colour for DrawEditFrame.
void TqzBarCustomizingFormPainter::DrawCaptionCell(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem,
                                                   const String& AText) {
  FillWith(C, TRect(R.Left, R.Top, R.Right + 3, R.Bottom), BackgroundColor(ASelected, AItem));
  C->GetFont()->SetColor(TextColor(ASelected));
  C->GetBrush()->SetStyle(bsClear);
  DrawOneLine(C, TRect(R.Left + 2, R.Top, R.Right + 3, R.Bottom), AText);
  R.Right += 3;
  FillWith(C, TRect(R.Right, R.Top, R.Right + 4, R.Bottom), BackgroundColor(false, AItem));
  R.Right += 4;
}

// The command draws its value as it does in its edit box on a bar (a colour's sample, a font's
// kind, an image), on the brush the frame left.
void TqzBarCustomizingFormPainter::DrawEditContent(TCanvas* C, const TRect& R, bool, TqzBarItem* AItem) {
  // The unselected colour even in a selected row, since the highlight covers the caption and not
  // the inside of the box. A command that is not a TqzBarEdit draws nothing here.
  C->GetFont()->SetColor(TextColor(false));
  auto* edit = dynamic_cast<TqzBarEdit*>(AItem);
  if (!edit) return;
  TkvCanvas canvas(C);
  edit->DrawEditArea(nullptr, &canvas, R);
}

// A triangle pointing right, with its upper left corner at X, Y: six pixels high, its tip three to
// the right. It takes its colour from the canvas's font, so the caller must set the font colour
// first. Pen and brush are left changed.
void TqzBarCustomizingFormPainter::DrawSubMenuArrow(TCanvas* C, Integer X, Integer Y, bool ASelected) {
  TColor color = ASelected && WhiteFaceContrast() ? clWhite : C->GetFont()->GetColor();
  C->GetPen()->SetColor(color);
  C->GetBrush()->SetColor(color);
  C->GetBrush()->SetStyle(bsSolid);
  const TPoint points[] = {TPoint(X, Y), TPoint(X, Y + 6), TPoint(X + 3, Y + 3)};
  C->Polygon(points, 3);
}

TColor TqzBarCustomizingFormPainter::BackgroundColor(bool ASelected, TqzBarItem*) {
  return ASelected ? clHighlight : clBtnFace;
}

// Paints from the left: glyph cell, separating column, text area, then the drop part or the arrow.
// In a row from 0 to 200 the cell is 0 to 23, the text area starts at 24 and the caption at 26; a
// drop-down button's text area ends at 187 and its drop part takes the last 13 pixels.
void TqzBarCustomizingFormPainter::DrawButtonRow(TCanvas* C, const TRect& R, bool ASelected, const String& ACaption,
                                                 TqzBarItem* AItem) {
  bool glyph = HasGlyph(AItem);
  TRect cell(R.Left, R.Top, R.Left + kGlyphCellWidth, R.Bottom);
  // With a glyph the cell keeps the unselected background and shows the selection by its edge
  // instead, so the icon is not drawn on the highlight. Without one the highlight runs through the
  // whole left part.
  TColor cellColor = BackgroundColor(ASelected && !glyph, AItem);
  FillWith(C, cell, cellColor);
  FillWith(C, TRect(cell.Right, R.Top, cell.Right + 1, R.Bottom), cellColor);
  if (glyph) {
    // Before the glyph, because a style may paint the whole cell here; the XP painter's hot tool
    // button would otherwise cover the icon.
    if (ASelected) DrawSelectedGlyphCell(C, cell, AItem);
    DrawGlyphCentred(C, cell, AItem);
  }
  bool dropDown = IsDropDownButton(AItem);
  TRect text(R.Left + kTextAreaStart, R.Top, R.Right - (dropDown ? kDropPartWidth : 0), R.Bottom);
  C->GetFont()->SetColor(TextColor(ASelected));
  FillWith(C, text, BackgroundColor(ASelected, AItem));
  C->GetBrush()->SetStyle(bsClear);
  String caption = ShowsAsOneEntry(AItem) ? "(" + ACaption + ")" : ACaption;
  DrawOneLine(C, TRect(R.Left + kTextStart, R.Top, text.Right, R.Bottom), caption);
  // The drop part comes first in the choice, so a row never gets two arrows. Both arrows start 9
  // pixels from the row's right edge and so stand in one column down the list.
  if (dropDown)
    DrawDropPart(C, TRect(text.Right, R.Top, R.Right, R.Bottom), ASelected, AItem);
  else if (ShowsSubMenuArrow(AItem))
    DrawSubMenuArrow(C, R.Right - 9, R.Top + 7, ASelected);
}

void TqzBarCustomizingFormPainter::DrawSelectedGlyphCell(TCanvas* C, const TRect& ACell, TqzBarItem*) {
  RECT r = ACell;
  DrawEdge(C->GetHandle(), &r, BDR_RAISEDINNER, BF_RECT);
}

// Keeps the unselected colours inside even when the row is selected; only the edge around it
// changes.
void TqzBarCustomizingFormPainter::DrawDropPart(TCanvas* C, const TRect& APart, bool ASelected, TqzBarItem* AItem) {
  TRect part = APart;
  if (ASelected) {
    RECT r = part;
    DrawEdge(C->GetHandle(), &r, BDR_RAISEDINNER, BF_RECT);
    part = Inflated(part, -1, -1);
  } else {
    // The etched line is two pixels wide and straddles the part's left side: one column lies in
    // the text area, the other in the part. The text area must therefore be filled before this,
    // and the fill below starts one pixel further in to spare the line.
    RECT r{part.Left - 1, part.Top, part.Left + 1, part.Bottom};
    DrawEdge(C->GetHandle(), &r, EDGE_ETCHED, BF_LEFT);
    part.Left += 1;
  }
  FillWith(C, part, BackgroundColor(false, AItem));
  C->GetFont()->SetColor(TextColor(false));
  // Placed from APart and not from the shrunken part, so the arrow does not move when the row is
  // selected.
  DrawSubMenuArrow(C, APart.Right - 9, APart.Top + 7, false);
}

void TqzBarCustomizingFormPainter::DrawDropButton(TCanvas* C, const TRect& R, bool ASelected, TqzBarItem* AItem) {
  TRect button(R.Left + 1, R.Top, R.Right, R.Bottom);
  if (ASelected) {
    RECT r = button;
    DrawEdge(C->GetHandle(), &r, BDR_RAISEDINNER, BF_RECT);
  } else {
    FrameWith(C, button, clBtnHighlight);
  }
  // The column left of the button belongs to the rectangle given, and the content beside it does
  // not reach it; it has to be filled here.
  FillWith(C, TRect(button.Left - 1, button.Top, button.Left, button.Bottom),
           ASelected ? BackgroundColor(false, AItem) : clBtnHighlight);
  button = Inflated(button, -1, -1);
  FillWith(C, button, BackgroundColor(false, AItem));
  DrawItemArrowInRect(C->GetHandle(), Inflated(button, 2, 0), 1, clBtnText, true, false, false);
}

// Each step narrows rest for the next, so the order is fixed. With a 40-pixel caption in a row
// from 0 to 200, the base painter's caption leaves 47 to 200, the frame leaves 49 to 198, and a
// combo's content gets 49 to 186 with the drop button in the last 12 pixels.
void TqzBarCustomizingFormPainter::DrawEditRow(TCanvas* C, const TRect& R, bool ASelected, bool ACombo,
                                               TqzBarItem* AItem) {
  TRect rest = R;
  DrawEditCaption(C, rest, ASelected, AItem);
  DrawEditFrame(C, rest, ASelected, AItem);
  DrawEditBox(C, rest, ASelected, ACombo, AItem);
}

// Windows draws the focus rectangle by exclusive-or, so drawing it a second time at the same place
// removes it. The colours of a selected row are set first because the dotted pattern depends on
// the context's colours. No item is passed on for the background, so an override of
// BackgroundColor must accept nil.
void TqzBarCustomizingFormPainter::DrawFocusRect(TCanvas* C, const TRect& R, TqzBarItem*) {
  C->GetFont()->SetColor(TextColor(true));
  C->GetBrush()->SetColor(BackgroundColor(true, nullptr));
  C->DrawFocusRect(R);
}

TColor TqzBarCustomizingFormPainter::TextColor(bool ASelected) { return ASelected ? clHighlightText : clBtnText; }

TColor TqzBarCustomizingFormPainter::ListBackgroundColor() { return clBtnFace; }

Integer TqzBarCustomizingFormPainter::DropButtonWidth() { return 12; }

// ---- Standard ----------------------------------------------------------------------------------------

void TqzBarCustomizingFormStandardPainter::DrawFocusRect(TCanvas* C, const TRect& R, TqzBarItem* AItem) {
  // Two pixels inside the row on every side, where the base takes the row's full rectangle.
  TqzBarCustomizingFormPainter::DrawFocusRect(C, Inflated(R, -2, -2), AItem);
}

// ---- Flat --------------------------------------------------------------------------------------------

TColor TqzBarCustomizingFormFlatPainter::BackgroundColor(bool ASelected, TqzBarItem* AItem) {
  // A nil item is allowed, as the base DrawFocusRect passes one; it gives the plain highlight
  // colour, as does a command without a manager.
  TqzBarManager* manager = AItem ? AItem->BarManager() : nullptr;
  if (!ASelected) return clWindow;
  return manager ? manager->GetFlatLightColor() : clHighlight;
}

TColor TqzBarCustomizingFormFlatPainter::TextColor(bool ASelected) {
  // The selection's fill is a light colour, so the normal text colour serves both states. Only
  // with a white button face does selected text change, to that white.
  return ASelected && WhiteFaceContrast() ? clBtnFace : clBtnText;
}

// The frames leave the canvas's brush as it was: an edit frame leaves its fill colour for the
// command's content.
void TqzBarCustomizingFormFlatPainter::FrameSelected(TCanvas* C, const TRect& R) {
  // The system owns the brush that GetSysColorBrush returns, so it is not deleted here.
  RECT r = R;
  FrameRect(C->GetHandle(), &r, GetSysColorBrush(COLOR_HIGHLIGHT));
}

void TqzBarCustomizingFormFlatPainter::FrameUnselected(TCanvas* C, const TRect& R) {
  RECT r = R;
  FrameRect(C->GetHandle(), &r, GetSysColorBrush(COLOR_BTNSHADOW));
}

TColor TqzBarCustomizingFormFlatPainter::DropButtonFrameColor() { return clBtnHighlight; }

void TqzBarCustomizingFormFlatPainter::FillGlyphSquare(TCanvas* C, const TRect& R) { FillWith(C, R, clBtnFace); }

// The brush colour set first is not for the frame, which brings its own brush, but for what is
// painted inside afterwards. The frame takes one pixel from every side, not two as in the base.
void TqzBarCustomizingFormFlatPainter::DrawEditFrame(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem) {
  C->GetBrush()->SetColor(BackgroundColor(false, AItem));
  if (ASelected)
    FrameSelected(C, R);
  else
    FrameUnselected(C, R);
  R = Inflated(R, -1, -1);
}

// The 11 extra pixels are 5 before the text and 6 after it. A 40-pixel text at 0 gives a cell to
// 51 with the text from 5 to 45, and the edit box starts at 55, after the gap.
void TqzBarCustomizingFormFlatPainter::DrawCaptionCell(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem,
                                                       const String& AText) {
  TRect cell(R.Left, R.Top, R.Right + 11, R.Bottom);
  FillWith(C, cell, BackgroundColor(ASelected, AItem));
  if (ASelected) FrameSelected(C, TRect(cell.Left, cell.Top, cell.Right + 1, cell.Bottom));
  C->GetFont()->SetColor(TextColor(ASelected));
  C->GetBrush()->SetStyle(bsClear);
  DrawOneLine(C, TRect(cell.Left + 5, cell.Top, cell.Right, cell.Bottom), AText);
  R.Right = cell.Right;
  FillWith(C, TRect(R.Right, R.Top, R.Right + 4, R.Bottom), BackgroundColor(false, AItem));
  R.Right += 4;
}

void TqzBarCustomizingFormFlatPainter::DrawDropButton(TCanvas* C, const TRect& R, bool ASelected, TqzBarItem* AItem) {
  TRect button(R.Left + 1, R.Top, R.Right, R.Bottom);
  if (ASelected) {
    // Growing by one pixel puts the selection frame on top of the edit box's own border, which
    // DrawEditFrame drew just outside this rectangle. With a box ending at 200 the button gets 187
    // to 199, and its frame covers 187 to 200.
    button = Inflated(button, 1, 1);
    FrameSelected(C, button);
    button = Inflated(button, -2, -2);
    FillWith(C, button, BackgroundColor(true, AItem));
  } else {
    FrameWith(C, button, DropButtonFrameColor());
    FillWith(C, TRect(button.Left - 1, button.Top, button.Left, button.Bottom), DropButtonFrameColor());
    button = Inflated(button, -1, -1);
    FillWith(C, button, BackgroundColor(false, AItem));
  }
  TColor arrow = WhiteFaceContrast() ? clWhite : clBtnText;
  DrawItemArrowInRect(C->GetHandle(), Inflated(button, 2, 0), 1, arrow, true, false, true);
}

void TqzBarCustomizingFormFlatPainter::DrawButtonRow(TCanvas* C, const TRect& R, bool ASelected,
                                                     const String& ACaption, TqzBarItem* AItem) {
  // The glyph square is as wide as the row is high, so the layout follows the row height and not
  // the fixed cell of the base. In a row 22 high the square ends at 22 and the caption starts at
  // 32.
  Integer square = R.Height();
  TRect cell(R.Left, R.Top, R.Left + square, R.Bottom);
  bool dropDown = IsDropDownButton(AItem);
  TRect text(cell.Right, R.Top, R.Right - (dropDown ? kDropPartWidth : 0), R.Bottom);
  if (ASelected) {
    // One fill under both glyph and caption, so the selection has no seam between them. It stops
    // before the drop part, which is filled separately below in the unselected colour.
    FillWith(C, TRect(R.Left, R.Top, text.Right, R.Bottom), BackgroundColor(true, AItem));
  } else {
    FillGlyphSquare(C, cell);
    FillWith(C, text, BackgroundColor(false, AItem));
  }
  if (HasGlyph(AItem)) DrawGlyphCentred(C, cell, AItem);
  // Needed for more than the caption: DrawSubMenuArrow takes the arrow's colour from this font.
  C->GetFont()->SetColor(TextColor(ASelected));
  C->GetBrush()->SetStyle(bsClear);
  String caption = ShowsAsOneEntry(AItem) ? "(" + ACaption + ")" : ACaption;
  DrawOneLine(C, TRect(R.Left + square + 10, R.Top, text.Right, R.Bottom), caption);
  if (dropDown) {
    TRect part(text.Right, R.Top, R.Right, R.Bottom);
    FillWith(C, part, BackgroundColor(false, AItem));
    if (ASelected)
      FrameSelected(C, part);
    else
      FrameUnselected(C, part);
    C->GetFont()->SetColor(TextColor(false));
    DrawSubMenuArrow(C, R.Right - 9, R.Top + 7, false);
  } else if (ShowsSubMenuArrow(AItem)) {
    DrawSubMenuArrow(C, R.Right - 9, R.Top + 7, ASelected);
  }
  // Last, around the whole row with its drop part; any fill made after it would wipe out a side of
  // the frame.
  if (ASelected) FrameSelected(C, R);
}

// ---- Office 11 ---------------------------------------------------------------------------------------

namespace {

// The Office-11 table's menu brush, its selection brush, the menu text slot and the band gradient.
constexpr Integer kMenuBrush = 4, kSelectedBrush = 6, kBorderBrush = 10;
constexpr Integer kMenuTextSlot = 51;
constexpr Integer kBandGradient1 = 34, kBandGradient2 = 35;

}  // namespace

TColor TqzBarCustomizingFormOffice11Painter::BackgroundColor(bool ASelected, TqzBarItem*) {
  return ASelected ? BrushColor(Office11Brush(kSelectedBrush), clHighlight) : BrushColor(Office11Brush(kMenuBrush), clWindow);
}

TColor TqzBarCustomizingFormOffice11Painter::TextColor(bool ASelected) {
  return ASelected && WhiteFaceContrast() ? clBtnFace : Office11Color(kMenuTextSlot);
}

// The same brush and the same substitute colour as for an unselected row in BackgroundColor, so
// the rows and the empty part of the list match. Change them together.
TColor TqzBarCustomizingFormOffice11Painter::ListBackgroundColor() {
  return BrushColor(Office11Brush(kMenuBrush), clWindow);
}

void TqzBarCustomizingFormOffice11Painter::FrameSelected(TCanvas* C, const TRect& R) {
  Office11FrameSelection(C->GetHandle(), R);
}

void TqzBarCustomizingFormOffice11Painter::FrameUnselected(TCanvas* C, const TRect& R) {
  RECT r = R;
  FrameRect(C->GetHandle(), &r, Office11Brush(kBorderBrush));
}

void TqzBarCustomizingFormOffice11Painter::DrawCaptionCell(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem,
                                                           const String& AText) {
  Integer square = R.Height();
  // The 16 pixels are 10 between the glyph square and the text and 6 after it. In a row 22 high a
  // 40-pixel text stands from 32 to 72, the cell ends at 78 and the edit box starts at 82. The
  // caption keeps the offset of square plus 10 that the flat button row uses, although an edit row
  // shows no glyph.
  TRect cell(R.Left, R.Top, R.Right + square + 16, R.Bottom);
  if (ASelected) {
    FillWith(C, cell, BackgroundColor(true, AItem));
    FrameSelected(C, cell);
  } else {
    FillGlyphSquare(C, TRect(cell.Left, cell.Top, cell.Left + square, cell.Bottom));
    FillWith(C, TRect(cell.Left + square, cell.Top, cell.Right, cell.Bottom), BackgroundColor(false, AItem));
  }
  C->GetFont()->SetColor(TextColor(ASelected));
  C->GetBrush()->SetStyle(bsClear);
  DrawOneLine(C, TRect(cell.Left + square + 10, cell.Top, cell.Right, cell.Bottom), AText);
  R.Right = cell.Right;
  FillWith(C, TRect(R.Right, R.Top, R.Right + 4, R.Bottom), BackgroundColor(false, AItem));
  R.Right += 4;
}

// Used for unselected rows only; a selected caption cell is filled in one colour across the
// square.
void TqzBarCustomizingFormOffice11Painter::FillGlyphSquare(TCanvas* C, const TRect& R) {
  PaintSplitGradient(C->GetHandle(), R, Office11Color(kBandGradient1), Office11Color(kBandGradient2), true);
}

// ---- XP ----------------------------------------------------------------------------------------------

void TqzBarCustomizingFormXPPainter::DrawFocusRect(TCanvas* C, const TRect& R, TqzBarItem* AItem) {
  TRect r = R;
  // A button row with a glyph marks its selection on the glyph cell itself, so the focus rectangle
  // starts at the text area, 24 pixels in. Edit rows have no such cell and keep the full width, as
  // does a call without an item.
  if (AItem && HasGlyph(AItem) && !dynamic_cast<TqzBarEdit*>(AItem)) r.Left += kTextAreaStart;
  TqzBarCustomizingFormPainter::DrawFocusRect(C, r, AItem);
}

namespace {

// The themed parts the XP rows use: the tool-bar button (hot), the combo-box drop button and
// the edit border, each in its first part.
constexpr int kXPThemePart = 1, kXPHotToolButton = 2, kXPNormalState = 1;

// Callers choose only the theme class and the state, since the part number is the same for all
// three classes used here. The canvas's brush and font colour play no role.
void DrawXPThemePart(TqzThemedObjectType AKind, TCanvas* C, int AState, const TRect& R) {
  RECT r = R;
  DrawThemeBackground(ObtainTheme(AKind), C->GetHandle(), kXPThemePart, AState, &r, nullptr);
}

}  // namespace

// Only a one-pixel margin, in the colour the caption's gap left in the brush. The visible border
// is the themed one that DrawEditContent adds.
void TqzBarCustomizingFormXPPainter::DrawEditFrame(TCanvas* C, TRect& R, bool, TqzBarItem*) {
  C->FrameRect(R);
  R = Inflated(R, -1, -1);
}

void TqzBarCustomizingFormXPPainter::DrawDropButton(TCanvas* C, const TRect& R, bool, TqzBarItem*) {
  DrawXPThemePart(totComboBox, C, kXPNormalState, R);
}

// The command draws first, one pixel inside, and the themed border follows. As the edit part
// paints its interior too, the inner rectangle is cut out of the clip region, and only the
// one-pixel ring around the value is painted.
void TqzBarCustomizingFormXPPainter::DrawEditContent(TCanvas* C, const TRect& R, bool ASelected, TqzBarItem* AItem) {
  TRect inner = Inflated(R, -1, -1);
  TqzBarCustomizingFormPainter::DrawEditContent(C, inner, ASelected, AItem);
  HDC dc = C->GetHandle();
  // Saved so that RestoreDC can take the exclusion back. Without it everything drawn later in this
  // context would still be clipped out of the box.
  int saved = SaveDC(dc);
  ExcludeClipRect(dc, inner.Left, inner.Top, inner.Right, inner.Bottom);
  DrawXPThemePart(totEdit, C, kXPNormalState, R);
  RestoreDC(dc, saved);
}

// Only buttons get the themed hot look; other commands with a glyph, such as sub-menus, keep the
// raised edge of the base.
void TqzBarCustomizingFormXPPainter::DrawSelectedGlyphCell(TCanvas* C, const TRect& ACell, TqzBarItem* AItem) {
  if (dynamic_cast<TqzBarButton*>(AItem))
    DrawXPThemePart(totToolBar, C, kXPHotToolButton, ACell);
  else
    TqzBarCustomizingFormPainter::DrawSelectedGlyphCell(C, ACell, AItem);
}

void TqzBarCustomizingFormXPPainter::DrawDropPart(TCanvas* C, const TRect& APart, bool, TqzBarItem* AItem) {
  // The background goes first because a themed part can be partly transparent, and whatever lay
  // there would show through. The look is the same for selected and unselected rows.
  FillWith(C, APart, BackgroundColor(false, AItem));
  DrawXPThemePart(totToolBar, C, kXPHotToolButton, APart);
  C->GetFont()->SetColor(TextColor(false));
  DrawSubMenuArrow(C, APart.Right - 9, APart.Top + 7, false);
}

// ---- Choice ------------------------------------------------------------------------------------------

TqzBarCustomizingFormPainter* CustomizingFormPainterFor(TqzBarManager* AManager) {
  // The painters are made on the first call and live until the program ends. Every caller shares
  // them, so the result must not be deleted and a painter must not keep anything about one form or
  // row between calls.
  static TqzBarCustomizingFormStandardPainter standard;
  static TqzBarCustomizingFormFlatPainter flat;
  static TqzBarCustomizingFormOffice11Painter office11;
  static TqzBarCustomizingFormXPPainter xp;
  TqzBarPainter* painter = AManager ? AManager->GetDefaultPainter() : nullptr;
  // The first match wins, so a painter class derived from another one tested here has to be tested
  // before it. With no manager, or no painter, every cast gives nil and the standard painter is
  // returned.
  if (dynamic_cast<TqzBarXPPainter*>(painter)) return &xp;
  if (dynamic_cast<TqzBarOffice11Painter*>(painter)) return &office11;
  if (dynamic_cast<TqzBarFlatPainter*>(painter)) return &flat;
  return &standard;
}
