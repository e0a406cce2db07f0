#pragma once
// The painters of the customizing form's commands list: each command is drawn as it would look
// in a menu of the manager's style (a glyph cell and the caption for buttons and sub-items, the
// caption and a framed edit box for edits and combos). One painter per look, used through its
// one instance; the form picks it from the manager's painter.

#include "toolkit/bars/qzBar.h"
#include "vcl/Graphics.h"

class TqzBarCustomizingFormPainter {
 public:
  virtual ~TqzBarCustomizingFormPainter() = default;

  // Operations in slot order. Rectangles passed by reference come back as the operation says.
  // The caption without accelerator markers in a cell as wide as the text; R.Left moves past it.
  virtual void DrawEditCaption(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem);
  // Two frames round the edit box; R shrinks by both.
  virtual void DrawEditFrame(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem);
  virtual void DrawEditBox(TCanvas* C, const TRect& R, bool ASelected, bool ADropButton, TqzBarItem* AItem);
  // The text 2 pixels in, then a 4-pixel gap; R.Right becomes the end of the gap.
  virtual void DrawCaptionCell(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem, const String& AText);
  virtual void DrawEditContent(TCanvas* C, const TRect& R, bool ASelected, TqzBarItem* AItem);
  virtual void DrawSubMenuArrow(TCanvas* C, Integer X, Integer Y, bool ASelected);
  virtual TColor BackgroundColor(bool ASelected, TqzBarItem* AItem);
  virtual void DrawButtonRow(TCanvas* C, const TRect& R, bool ASelected, const String& ACaption, TqzBarItem* AItem);
  virtual void DrawDropButton(TCanvas* C, const TRect& R, bool ASelected, TqzBarItem* AItem);
  virtual void DrawEditRow(TCanvas* C, const TRect& R, bool ASelected, bool ACombo, TqzBarItem* AItem);
  virtual void DrawFocusRect(TCanvas* C, const TRect& R, TqzBarItem* AItem);
  virtual TColor TextColor(bool ASelected);
  virtual TColor ListBackgroundColor();
  virtual Integer DropButtonWidth();

 protected:
  // The frame round a selected button row's glyph cell.
  virtual void DrawSelectedGlyphCell(TCanvas* C, const TRect& ACell, TqzBarItem* AItem);
  // The drop part of a drop-down button row with its arrow; APart starts where the text area ends.
  virtual void DrawDropPart(TCanvas* C, const TRect& APart, bool ASelected, TqzBarItem* AItem);
  static bool HasGlyph(TqzBarItem* AItem);
  static void DrawGlyphCentred(TCanvas* C, const TRect& ACell, TqzBarItem* AItem);
  static bool IsDropDownButton(TqzBarItem* AItem);
  // Sub-items open menus; a container shown as one entry does not.
  static bool ShowsSubMenuArrow(TqzBarItem* AItem);
  static bool ShowsAsOneEntry(TqzBarItem* AItem);
};

class TqzBarCustomizingFormStandardPainter : public TqzBarCustomizingFormPainter {
 public:
  void DrawFocusRect(TCanvas* C, const TRect& R, TqzBarItem* AItem) override;
};

class TqzBarCustomizingFormFlatPainter : public TqzBarCustomizingFormPainter {
 public:
  TColor BackgroundColor(bool ASelected, TqzBarItem* AItem) override;
  TColor TextColor(bool ASelected) override;
  void DrawFocusRect(TCanvas*, const TRect&, TqzBarItem*) override {}
  void DrawEditFrame(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem) override;
  void DrawCaptionCell(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem, const String& AText) override;
  void DrawDropButton(TCanvas* C, const TRect& R, bool ASelected, TqzBarItem* AItem) override;
  void DrawButtonRow(TCanvas* C, const TRect& R, bool ASelected, const String& ACaption, TqzBarItem* AItem) override;

 protected:
  // The frame of a selected part.
  virtual void FrameSelected(TCanvas* C, const TRect& R);
  // The frame of an unselected edit box or drop part.
  virtual void FrameUnselected(TCanvas* C, const TRect& R);
  // The frame and line of an unselected drop-down button.
  virtual TColor DropButtonFrameColor();
  // The square at the left of an unselected row.
  virtual void FillGlyphSquare(TCanvas* C, const TRect& R);
};

class TqzBarCustomizingFormOffice11Painter : public TqzBarCustomizingFormFlatPainter {
 public:
  TColor BackgroundColor(bool ASelected, TqzBarItem* AItem) override;
  TColor TextColor(bool ASelected) override;
  TColor ListBackgroundColor() override;
  // A square of the row height with the band gradient before the text, or the selection frame.
  void DrawCaptionCell(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem, const String& AText) override;

 protected:
  void FrameSelected(TCanvas* C, const TRect& R) override;
  void FrameUnselected(TCanvas* C, const TRect& R) override;
  TColor DropButtonFrameColor() override { return clWindow; }
  void FillGlyphSquare(TCanvas* C, const TRect& R) override;
};

class TqzBarCustomizingFormXPPainter : public TqzBarCustomizingFormPainter {
 public:
  void DrawFocusRect(TCanvas* C, const TRect& R, TqzBarItem* AItem) override;
  Integer DropButtonWidth() override { return 13; }
  // One frame in the current brush.
  void DrawEditFrame(TCanvas* C, TRect& R, bool ASelected, TqzBarItem* AItem) override;
  // The themed combo-box drop button.
  void DrawDropButton(TCanvas* C, const TRect& R, bool ASelected, TqzBarItem* AItem) override;
  // The content one pixel in, inside the themed edit border.
  void DrawEditContent(TCanvas* C, const TRect& R, bool ASelected, TqzBarItem* AItem) override;

 protected:
  // A selected button's glyph cell and every drop part are the themed tool-bar button.
  void DrawSelectedGlyphCell(TCanvas* C, const TRect& ACell, TqzBarItem* AItem) override;
  void DrawDropPart(TCanvas* C, const TRect& APart, bool ASelected, TqzBarItem* AItem) override;
};

// The painter of the manager's look: by the class of its default painter.
TqzBarCustomizingFormPainter* CustomizingFormPainterFor(TqzBarManager* AManager);
