#include <gtest/gtest.h>

#include <vector>

#include "BarsTestSupport.h"
#include "RecordingTheme.h"
#include "gdi/UxTheme.h"
#include "toolkit/bars/qzBarCustFormPainters.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/foundation/qzOffice11.h"
#include "user/Messages.h"

namespace {

// Rows of the commands list drawn on a bitmap, 200 x 20 each.
class CustomizingRows : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    bitmap.SetSize(200, 20);
    Office11ColorsAddRef();
  }
  void TearDown() override {
    Office11ColorsRelease();
    SetThemeProvider(nullptr);
    SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
    BarManagerOnForm::TearDown();
  }
  TqzBarItem* Add(TClass AClass, const char* ACaption) {
    TqzBarItem* item = manager->AddItem(AClass);
    item->SetCaption(ACaption);
    return item;
  }
  TqzBarButton* AddButton(TqzBarButtonStyle AStyle, bool AGlyph) {
    auto* button = static_cast<TqzBarButton*>(Add(TqzBarButton::ClassInfo(), "Open"));
    button->SetButtonStyle(AStyle);
    if (AGlyph) {
      TBitmap glyph;
      glyph.SetSize(16, 16);
      button->SetGlyph(&glyph);
    }
    return button;
  }
  TCanvas* Canvas() { return bitmap.GetCanvas(); }
  TColor Pixel(Integer X, Integer Y) { return Canvas()->GetPixel(X, Y); }
  static TColor Sys(TColor AColor) { return static_cast<TColor>(ColorToRGB(AColor)); }
  static TColor BrushColorOf(HBRUSH ABrush) {
    LOGBRUSH brush{};
    GetObject(ABrush, sizeof(brush), &brush);
    return static_cast<TColor>(brush.lbColor);
  }

  const TRect row{0, 0, 200, 20};
  TBitmap bitmap;
};

TEST_F(CustomizingRows, TheGlyphCellAndTheDropPartOfAButtonRow) {
  TqzBarCustomizingFormStandardPainter painter;
  struct Case {
    const char* name;
    TqzBarButtonStyle style;
    bool selected;
    TColor cell, dropPart;
  } cases[] = {
      // Without a glyph the cell shows the selection; the drop part keeps the list's face.
      {"plain, selected", bsDefault, true, clHighlight, clHighlight},
      {"drop-down, selected", bsDropDown, true, clHighlight, clBtnFace},
      {"drop-down, not selected", bsDropDown, false, clBtnFace, clBtnFace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TqzBarButton* button = AddButton(c.style, false);
    Canvas()->GetBrush()->SetColor(clBlack);
    Canvas()->FillRect(row);
    painter.DrawButtonRow(Canvas(), row, c.selected, "Open", button);
    EXPECT_EQ(Pixel(5, 3), Sys(c.cell));
    // The caption's area ends 13 pixels before the row's end for a drop-down button; an
    // unselected drop part is set off by an etched line just before that.
    EXPECT_EQ(Pixel(row.Right - 15, 2), Sys(c.selected ? clHighlight : clBtnFace));
    EXPECT_EQ(Pixel(row.Right - 4, 2), Sys(c.dropPart));
  }
}

// A glyph loses its bottom-left colour as the manager says, and keeps the image lists'
// background colour (fuchsia by default), as it does on a bar.
TEST_F(CustomizingRows, AGlyphLosesItsBottomLeftColourAsTheManagerSays) {
  TqzBarCustomizingFormStandardPainter painter;
  TqzBarButton* button = AddButton(bsDefault, false);
  TBitmap glyph;
  glyph.SetSize(16, 16);
  glyph.GetCanvas()->GetBrush()->SetColor(clBlue);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  glyph.GetCanvas()->GetBrush()->SetColor(clRed);
  glyph.GetCanvas()->FillRect(TRect(6, 6, 10, 10));
  glyph.GetCanvas()->GetBrush()->SetColor(manager->GetImageOptions()->GetImageListBkColor());
  glyph.GetCanvas()->FillRect(TRect(2, 6, 6, 10));
  button->SetGlyph(&glyph);
  // The glyph is centred in the 23-pixel cell: from (3, 2).
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    manager->GetImageOptions()->SetUseLeftBottomPixelAsTransparent(transparent);
    painter.DrawButtonRow(Canvas(), row, false, "Open", button);
    EXPECT_EQ(Pixel(4, 3), transparent ? Sys(clBtnFace) : Sys(clBlue));
    EXPECT_EQ(Pixel(11, 10), Sys(clRed));
    EXPECT_EQ(Pixel(6, 10), Sys(manager->GetImageOptions()->GetImageListBkColor()));
  }
}

TEST_F(CustomizingRows, TheOffice11CaptionCellStartsWithTheBandSquare) {
  TqzBarCustomizingFormOffice11Painter painter;
  TqzBarItem* edit = Add(TqzBarEdit::ClassInfo(), "&Find");
  const Integer textWidth = Canvas()->TextWidth("Find");
  for (bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    TRect r = row;
    painter.DrawEditCaption(Canvas(), r, selected, edit);
    // The cell is the text, the row height and 16 more, then a gap of 4.
    EXPECT_EQ(r.Left, textWidth + 20 + 16 + 4);
    if (selected) {
      EXPECT_EQ(Pixel(5, 10), BrushColorOf(Office11Brush(6)));
    } else {
      EXPECT_NE(Pixel(5, 10), BrushColorOf(Office11Brush(4)));
      EXPECT_EQ(Pixel(25, 10), BrushColorOf(Office11Brush(4)));
    }
  }
}

// The edit box shows what the command itself draws there (a colour combo its sample), on the
// colour the look's frame left: the list's face in the standard look, the window colour in the
// flat one, the menu colour of the Office 11 scheme.
TEST_F(CustomizingRows, AnEditRowShowsTheCommandsOwnValueOnTheFramesColour) {
  TqzBarCustomizingFormStandardPainter standard;
  TqzBarCustomizingFormFlatPainter flat;
  TqzBarCustomizingFormOffice11Painter office11;
  auto* edit = static_cast<TqzBarEdit*>(Add(TqzBarEdit::ClassInfo(), "Find"));
  edit->SetText("frames");
  auto* colours = static_cast<TqzBarColorCombo*>(Add(TqzBarColorCombo::ClassInfo(), "Colour"));
  colours->SetColor(clRed);
  const TColor menu = BrushColorOf(Office11Brush(4));
  struct Case {
    const char* name;
    TqzBarCustomizingFormPainter* painter;
    TqzBarItem* item;
    TColor interior;
    bool sample;
  } cases[] = {
      {"standard edit", &standard, edit, Sys(clBtnFace), false},
      {"flat edit", &flat, edit, Sys(clWindow), false},
      {"Office 11 edit", &office11, edit, menu, false},
      {"standard colour combo", &standard, colours, Sys(clBtnFace), true},
      {"Office 11 colour combo", &office11, colours, menu, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas()->GetBrush()->SetColor(clBlack);
    Canvas()->FillRect(row);
    const bool combo = c.item == colours;
    c.painter->DrawEditRow(Canvas(), row, false, combo, c.item);
    EXPECT_EQ(Pixel(row.Right - (combo ? c.painter->DropButtonWidth() : 0) - 4, 3), c.interior);
    Integer red = 0;
    for (Integer x = 0; x < row.Right; ++x) red += Pixel(x, 10) == clRed;
    EXPECT_EQ(red > 0, c.sample);
  }
}

TEST_F(CustomizingRows, TheXPRowsDrawThemedParts) {
  TRecordingTheme theme;
  SetThemeProvider(&theme);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  TqzBarCustomizingFormXPPainter painter;
  TqzBarItem* combo = Add(TqzBarCombo::ClassInfo(), "Size");
  auto drawRow = [&](TqzBarItem* AItem, bool ASelected) {
    if (AItem == combo)
      painter.DrawEditRow(Canvas(), row, ASelected, true, AItem);
    else
      painter.DrawButtonRow(Canvas(), row, ASelected, AItem->GetCaption(), AItem);
  };
  struct Case {
    const char* name;
    TqzBarItem* item;
    bool selected;
    std::vector<std::u16string> classes;
    std::vector<int> states;
  } cases[] = {
      {"combo", combo, false, {u"ComboBox", u"Edit"}, {1, 1}},
      {"selected drop-down with glyph", AddButton(bsDropDown, true), true, {u"ToolBar", u"ToolBar"}, {2, 2}},
      {"drop-down without glyph", AddButton(bsDropDown, false), false, {u"ToolBar"}, {2}},
      {"selected plain button without glyph", AddButton(bsDefault, false), true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    theme.calls.clear();
    drawRow(c.item, c.selected);
    std::vector<std::u16string> classes;
    std::vector<int> states;
    for (const auto& call : theme.calls) {
      classes.push_back(call.themeClass);
      states.push_back(call.state);
      EXPECT_EQ(call.part, 1);
    }
    EXPECT_EQ(classes, c.classes);
    EXPECT_EQ(states, c.states);
  }
  // The combo's drop button is the rightmost 13 pixels.
  theme.calls.clear();
  drawRow(combo, false);
  ASSERT_FALSE(theme.calls.empty());
  EXPECT_EQ(theme.calls.front().rect.Right - theme.calls.front().rect.Left, 13);
  // The edit's interior is kept out of the border's drawing only for the while.
  Canvas()->GetBrush()->SetColor(clLime);
  Canvas()->FillRect(row);
  EXPECT_EQ(Pixel(150, 10), Sys(clLime));
}

}  // namespace
