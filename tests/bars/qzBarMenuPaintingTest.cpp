#include <gtest/gtest.h>

#include "toolkit/foundation/qzOffice11.h"

#include <cstdlib>

#include "BarsTestSupport.h"
#include "gdi/Bitmaps.h"
#include "gdi/SysColors.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace {

// A menu window of Open, Recent > (One, Two), a group start and Exit, shown in the manager's style.
class MenuPainting : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    items = new TqzBarSubItem(form);
    Button("Open");
    recent = new TqzBarSubItem(form);
    recent->SetCaption("Recent");
    items->GetItemLinks()->AddLinkForItem(recent);
    Button("One", recent);
    Button("Exit")->SetBeginGroup(true);
  }
  void TearDown() override {
    if (menu) menu->Dismiss();
    BarManagerOnForm::TearDown();
  }
  TqzBarItemLink* Button(const char* ACaption, TqzBarSubItem* AParent = nullptr) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    return (AParent ? AParent : items)->GetItemLinks()->AddLinkForItem(item);
  }
  void Open(TqzBarManagerStyle AStyle, Integer ASelected = -1) {
    manager->SetStyle(AStyle);
    menu = new TqzBarSubMenuControl(manager);
    menu->SetItemLinks(items->GetItemLinks());
    menu->Popup(TPoint(100, 100));
    if (ASelected >= 0) menu->SetSelectedControl(items->GetItemLinks()->GetLink(ASelected)->GetControl());
    UpdateAllWindows();
  }
  // A pixel of the menu window, in window coordinates.
  uint32_t At(Integer X, Integer Y) {
    PixelImage image = screen.WindowImage(menu->GetHandle());
    return image.pixels[static_cast<size_t>(Y) * image.width + X] & 0xFFFFFF;
  }
  // A pixel in the menu's client coordinates.
  uint32_t ClientAt(Integer X, Integer Y) {
    TPoint origin = menu->ClientToScreen(TPoint(0, 0));
    RECT window;
    GetWindowRect(menu->GetHandle(), &window);
    return At(X + origin.X - window.Left, Y + origin.Y - window.Top);
  }
  // How many pixels of the colour lie in R (client coordinates); ATolerance per channel takes the
  // smoothed edges of text.
  Integer Count(const TRect& R, TColor AColor, Integer ATolerance = 0) {
    uint32_t want = ColorToRGB(AColor) & 0xFFFFFF;
    Integer n = 0;
    for (Integer y = R.Top; y < R.Bottom; ++y)
      for (Integer x = R.Left; x < R.Right; ++x) {
        // Pixels are read as 0xRRGGBB, colours are 0xBBGGRR.
        uint32_t p = ClientAt(x, y);
        bool near = true;
        for (int shift : {0, 8, 16})
          near = near && std::abs(static_cast<int>((p >> (16 - shift)) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) <=
                             ATolerance;
        n += near;
      }
    return n;
  }
  // Menus show a plain red picture.
  void ShowRedMenuPicture() {
    tile.SetSize(8, 8);
    tile.GetCanvas()->GetBrush()->SetColor(clRed);
    tile.GetCanvas()->FillRect(TRect(0, 0, 8, 8));
    manager->GetBackgrounds()->SetSubMenu(&tile);
  }
  TqzBarSubItem* items = nullptr;
  TqzBarSubItem* recent = nullptr;
  TqzBarSubMenuControl* menu = nullptr;
  TBitmap tile;
};

TEST_F(MenuPainting, ASelectedItemsCaptionTakesItsStylesSelectedTextColour) {
  struct Case {
    TqzBarManagerStyle style;
    TColor text;
  } cases[] = {{bmsStandard, clHighlightText}, {bmsEnhanced, clHighlightText}, {bmsFlat, clBtnText}};
  for (const Case& c : cases) {
    Open(c.style, 0);
    TqzBarItemControl* control = items->GetItemLinks()->GetLink(0)->GetControl();
    TRect row = control->GetItemRect();
    TRect caption(row.Left + control->GlyphPartWidth(), row.Top, row.Right, row.Bottom);
    EXPECT_GT(Count(caption, c.text, 0x40), 12) << c.style;
    menu->Dismiss();
    menu = nullptr;
  }
}

TEST_F(MenuPainting, ASubItemShowsOneArrow) {
  for (TqzBarManagerStyle style : {bmsStandard, bmsFlat, bmsOffice11}) {
    Open(style);
    TqzBarItemControl* control = items->GetItemLinks()->GetLink(1)->GetControl();
    TRect row = control->GetItemRect();
    TRect tail(row.Right - control->ExtraWidth(), row.Top, row.Right, row.Bottom);
    TRect ink = InkBounds(screen, menu, tail);
    ASSERT_FALSE(IsRectEmpty(&ink)) << style;
    // One arrow is as wide as the menu arrow is high; two in a row were twice that.
    EXPECT_LE(ink.Width(), menu->GetMenuArrowHeight() + 1) << style;
    menu->Dismiss();
    menu = nullptr;
  }
}

TEST_F(MenuPainting, ALongShortCutStaysClearOfItsCaptionAndTheArrowColumn) {
  // Open, with the longest shortcut, is the widest row: the menu is as wide as it is measured.
  auto* open = dynamic_cast<TqzBarButton*>(items->GetItemLinks()->GetLink(0)->GetItem());
  open->SetShortCut(TextToShortCut("Ctrl+Shift+F12"));
  for (TqzBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat, bmsOffice11}) {
    Open(style);
    TqzBarItemControl* control = items->GetItemLinks()->GetLink(0)->GetControl();
    TRect row = control->GetItemRect();
    TRect text;
    menu->Painter()->ClassRef()->GetMenuTextRect(control->GetDrawParams(), row, text);
    Integer captionEnd = text.Left + TextExtentInFont(menu->GetFont(), "Open").cx;
    Integer arrowColumn = row.Right - MenuShortCutEndGap(menu->GetTextSizeValue());
    // The shortcut's ink: after the caption with a gap, and wholly before the arrow column.
    TRect ink = InkBounds(screen, menu, TRect(captionEnd, row.Top, row.Right, row.Bottom));
    ASSERT_FALSE(IsRectEmpty(&ink)) << style;
    EXPECT_GE(ink.Left, captionEnd + menu->GetTextSizeValue() / 2) << style;
    EXPECT_LE(ink.Right, arrowColumn) << style;
    EXPECT_GT(ink.Width(), TextExtentInFont(menu->GetFont(), "Ctrl+Shift+F12").cx - 4) << style;
    menu->Dismiss();
    menu = nullptr;
  }
}

// The whole menu window as WM_PRINT draws it, frame included unless the flags leave it out.
std::vector<uint32_t> Printed(HWND AWnd, LPARAM AFlags = PRF_NONCLIENT | PRF_CLIENT) {
  RECT r;
  GetWindowRect(AWnd, &r);
  const Integer w = r.Right - r.Left, h = r.Bottom - r.Top;
  uint32_t* bits = nullptr;
  HBITMAP bitmap = CreateDibSection32(w, h, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessage(AWnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), AFlags);
  std::vector<uint32_t> pixels(bits, bits + static_cast<size_t>(w) * h);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

std::vector<uint32_t> Shown(const HeadlessBackend& AScreen, HWND AWnd) {
  std::vector<uint32_t> pixels = AScreen.WindowImage(AWnd).pixels;
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// A menu prints what it shows, and a control that changes is drawn at once as a whole paint would
// draw it: straight on the window, or put together off-screen where the look paints a native
// background.
TEST_F(MenuPainting, AMenuPrintsWhatItShowsAndRedrawsAControlAtOnce) {
  for (TqzBarManagerStyle style : {bmsEnhanced, bmsOffice11}) {
    Open(style);
    const HWND wnd = menu->GetHandle();
    EXPECT_EQ(Printed(wnd), Shown(screen, wnd)) << style;
    // Nothing is painted between the change and the look: the controls draw themselves.
    for (Integer index : {2, 0}) {
      menu->SetSelectedControl(items->GetItemLinks()->GetLink(index)->GetControl());
      const std::vector<uint32_t> shown = Shown(screen, wnd);
      EXPECT_EQ(shown, Printed(wnd)) << style << " " << index;
    }
    menu->Dismiss();
    menu = nullptr;
  }
}

// Printed without its frame, the menu's client stands at the origin, untouched by the frame.
TEST_F(MenuPainting, AMenuPrintedWithoutItsFrameGivesItsClientAlone) {
  Open(bmsEnhanced);
  const HWND wnd = menu->GetHandle();
  RECT window;
  GetWindowRect(wnd, &window);
  const Integer width = window.Right - window.Left;
  const TPoint origin = menu->ClientToScreen(TPoint(0, 0));
  const Integer dx = origin.X - window.Left, dy = origin.Y - window.Top;
  ASSERT_GT(dx, 0);
  const std::vector<uint32_t> printed = Printed(wnd, PRF_CLIENT);
  const std::vector<uint32_t> shown = Shown(screen, wnd);
  Integer differing = 0;
  for (Integer y = 0; y < menu->GetClientHeight(); ++y)
    for (Integer x = 0; x < menu->GetClientWidth(); ++x)
      if (printed[static_cast<size_t>(y) * width + x] != shown[static_cast<size_t>(y + dy) * width + x + dx]) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(MenuPainting, FrameAndSeparatorByStyle) {
  struct Case {
    TqzBarManagerStyle style;
    Integer indent;  // where the separator's line starts after the items' left edge
  } cases[] = {{bmsStandard, 2}, {bmsEnhanced, 12}};
  for (const Case& c : cases) {
    Open(c.style);
    RECT window;
    GetWindowRect(menu->GetHandle(), &window);
    Integer w = window.Right - window.Left, h = window.Bottom - window.Top;
    uint32_t face = ColorToRGB(clBtnFace), dark = ColorToRGB(cl3DDkShadow);
    auto rgb = [](uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); };
    // Face on the left and top, the raised outer edge's dark line on the right and bottom.
    EXPECT_EQ(At(0, h / 2), rgb(face)) << c.style;
    EXPECT_EQ(At(w / 2, 0), rgb(face)) << c.style;
    EXPECT_EQ(At(w - 1, h / 2), rgb(dark)) << c.style;
    EXPECT_EQ(At(w / 2, h - 1), rgb(dark)) << c.style;
    // The separator above Exit: its etched line on its fifth row, the indent kept at both sides.
    TRect band = menu->GetLayoutInfo()->GetSeparatorInfo(0).Bounds;
    TRect line(band.Left, band.Top + 4, band.Right, band.Top + 5);
    Integer shadow = Count(line, clBtnShadow);
    // The etched edge's dark line stops a pixel short of the right end.
    EXPECT_EQ(shadow, band.Width() - 2 * c.indent - 1) << c.style;
    EXPECT_EQ(Count(TRect(band.Left, band.Top + 4, band.Left + c.indent, band.Top + 5), clBtnShadow), 0) << c.style;
    menu->Dismiss();
    menu = nullptr;
  }
}

TEST_F(MenuPainting, TheFlatLooksFrameTheMenuInOneLineAndOffice11PaintsTheIconBand) {
  for (TqzBarManagerStyle style : {bmsFlat, bmsOffice11}) {
    Open(style);
    RECT window;
    GetWindowRect(menu->GetHandle(), &window);
    Integer w = window.Right - window.Left, h = window.Bottom - window.Top;
    uint32_t frame = At(0, h / 2);
    EXPECT_EQ(At(w / 2, 0), frame) << style;
    EXPECT_EQ(At(w - 1, h / 2), frame) << style;
    EXPECT_EQ(At(w / 2, h - 1), frame) << style;
    EXPECT_NE(At(1, h / 2), frame) << style;
    // Beside the Exit row: the band left of the captions, the menu's window colour after them.
    TRect row = items->GetItemLinks()->GetLink(2)->GetItemRect();
    uint32_t band = ClientAt(row.Left + 1, row.Top + 1), text = ClientAt(row.Right - 2, row.Top + 1);
    EXPECT_EQ(text, 0xFFFFFFu) << style;
    if (style == bmsOffice11) {
      EXPECT_NE(band, text);
    }
    menu->Dismiss();
    menu = nullptr;
  }
}

// In an expanded Office-11 menu the non-recent items stand on the alternative band, the recent
// ones on the icon band.
TEST_F(MenuPainting, Office11NonRecentItemsStandOnTheAlternativeBand) {
  ASSERT_NE(Office11Color(34), Office11Color(36));
  Open(bmsOffice11);
  TqzBarItemLink* link = items->GetItemLinks()->GetLink(2);
  TqzBarItemControl* control = link->GetControl();
  const TRect row = link->GetItemRect(), client = menu->GetClientRect();
  TBitmap picture;
  picture.SetSize(client.Width(), client.Height());
  TkvCanvas canvas(picture.GetCanvas());
  for (bool nonRecent : {false, true}) {
    control->SetNonRecent(nonRecent);
    menu->DrawItemControl(control, &canvas, row);
    // The band's first column, within the split gradient's rounding.
    TColor pixel = picture.GetCanvas()->GetPixel(row.Left, (row.Top + row.Bottom) / 2);
    TColor want = ColorToRGB(Office11Color(nonRecent ? 36 : 34));
    for (Integer shift : {0, 8, 16})
      EXPECT_LE(std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)), 2)
          << nonRecent << " " << shift;
  }
  control->SetNonRecent(false);
}

// The flat look's icon band runs unbroken down the menu: an item without a glyph shows the band
// round its empty glyph place too, not the menu's window colour.
TEST_F(MenuPainting, TheFlatIconBandRunsUnbrokenPastAnItemWithoutAGlyph) {
  Open(bmsFlat);
  TRect recentRow = items->GetItemLinks()->GetLink(1)->GetItemRect();
  uint32_t band = ClientAt(recentRow.Left + 1, recentRow.Top + 1);
  EXPECT_NE(band, 0xFFFFFFu);
  Integer bandEnd = recentRow.Left + menu->IconAreaSize();
  for (Integer y = recentRow.Top + 1; y < recentRow.Bottom - 1; ++y)
    for (Integer x = recentRow.Left + 1; x < bandEnd; ++x) ASSERT_EQ(ClientAt(x, y), band) << x << "," << y;
}

// Items fill their background a piece at a time; the pieces must join into the one picture a
// single fill gives, the band's gradient included, wherever a piece starts and ends.
TEST_F(MenuPainting, TheOffice11BackgroundFilledInPiecesMatchesOneFill) {
  Open(bmsOffice11);
  TRect client = menu->GetClientRect();
  TBitmap whole, pieces;
  whole.SetSize(client.Width(), client.Height());
  pieces.SetSize(client.Width(), client.Height());
  menu->DrawBackground(whole.GetCanvas()->GetHandle(), client);
  // Odd sizes, so that pieces start inside the band, across its end and after it.
  for (Integer y = 0; y < client.Height(); y += 7)
    for (Integer x = 0; x < client.Width(); x += 5)
      menu->DrawBackground(pieces.GetCanvas()->GetHandle(), TRect(x, y, x + 5, y + 7));
  Integer differing = 0;
  for (Integer y = 0; y < client.Height(); ++y)
    for (Integer x = 0; x < client.Width(); ++x)
      differing += whole.GetCanvas()->GetPixel(x, y) != pieces.GetCanvas()->GetPixel(x, y);
  EXPECT_EQ(differing, 0);
  // The band is a gradient across, the same in every row.
  EXPECT_NE(whole.GetCanvas()->GetPixel(0, 0), whole.GetCanvas()->GetPixel(10, 0));
  EXPECT_EQ(whole.GetCanvas()->GetPixel(10, 0), whole.GetCanvas()->GetPixel(10, client.Height() - 1));
}

// The side band stands left of the items and moves them, icon column and all: the icon band
// under every row must end where it ends without a side band, counted from the row's start.
TEST_F(MenuPainting, TheIconBandKeepsItsWidthBesideASideBand) {
  for (TqzBarManagerStyle style : {bmsFlat, bmsOffice11}) {
    Integer bandWidth[2] = {-1, -1}, rowLeft[2] = {0, 0};
    for (Integer side : {0, 1}) {
      items->SetBarSize(side ? 24 : 0);
      Open(style);
      TRect row = items->GetItemLinks()->GetLink(2)->GetItemRect();
      rowLeft[side] = row.Left;
      for (Integer x = row.Left; x < row.Right && bandWidth[side] < 0; ++x)
        if (ClientAt(x, row.Top + 1) == 0xFFFFFFu) bandWidth[side] = x - row.Left;
      menu->Dismiss();
      menu = nullptr;
    }
    EXPECT_EQ(rowLeft[1], rowLeft[0] + 24) << style;
    EXPECT_GT(bandWidth[0], 0) << style;
    EXPECT_EQ(bandWidth[1], bandWidth[0]) << style;
  }
}

// The flat separator's tint runs on with the items' icon band, which in a menu of normal items
// ends at the entries' check column; after it the menu's picture shows, or the menu's plain inner
// colour beside a selected entry.
TEST_F(MenuPainting, TheFlatSeparatorKeepsTheIconBandAndClearsBesideASelectedEntry) {
  ShowRedMenuPicture();
  const uint32_t red = 0xFF0000u;
  struct Case {
    TqzBarMenuItemSize size;
    bool selected;
  } cases[] = {{misNormal, false}, {misNormal, true}, {misLarge, false}};
  for (const Case& c : cases) {
    items->GetItemLinks()->GetItemOptions()->SetSize(c.size);
    Open(bmsFlat, c.selected ? 2 : -1);
    TqzBarItemControl* exit = items->GetItemLinks()->GetLink(2)->GetControl();
    ASSERT_EQ(exit->IsDrawnSelected(), c.selected);
    TRect band = menu->GetLayoutInfo()->GetSeparatorInfo(0).Bounds;
    Integer edge = band.Left + menu->GetIconAreaSizeValue() + 1;
    if (c.size == misNormal) {
      EXPECT_EQ(edge, band.Left + exit->GetMenuIndent());
    }
    uint32_t tint = ClientAt(band.Left, band.Top);
    EXPECT_NE(tint, red) << c.size << c.selected;
    // The band of the row under the separator, when it is not selected, ends at the same place.
    TRect row = exit->GetItemRect();
    if (!c.selected) {
      EXPECT_EQ(ClientAt(edge - 2, row.Top + 1), tint) << c.size;
    }
    EXPECT_EQ(ClientAt(edge - 1, band.Top), tint) << c.size << c.selected;
    for (Integer x : {edge, band.Right - 1})
      EXPECT_EQ(ClientAt(x, band.Top), c.selected ? 0xFFFFFFu : red) << c.size << c.selected << " at " << x;
    menu->Dismiss();
    menu = nullptr;
  }
}

TEST_F(MenuPainting, ACaptionedSeparatorDrawsNoLineAboveTheFirstItem) {
  auto heading = [&](const char* ACaption, Integer AIndex) {
    auto* separator = new TqzBarSeparator(form);
    separator->SetCaption(ACaption);
    separator->SetShowCaption(true);
    items->GetItemLinks()->AddLinkForItem(separator)->SetIndex(AIndex);
  };
  heading("Files", 0);
  heading("More", 2);
  Open(bmsStandard);
  TBitmap bitmap;
  bitmap.SetSize(100, 20);
  TkvCanvas canvas(bitmap.GetCanvas());
  TColor shadow = static_cast<TColor>(ColorToRGB(clBtnShadow));
  for (Integer index : {0, 2}) {
    bitmap.GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap.GetCanvas()->FillRect(TRect(0, 0, 100, 20));
    TqzBarItemControl* control = items->GetItemLinks()->GetLink(index)->GetControl();
    control->FillDrawParams(true);
    TqzBarItemControlDrawParams* params = control->GetDrawParams();
    params->TargetCanvas = &canvas;
    params->ContentParts = qzContentText;
    menu->Painter()->DrawSeparatorItem(params, TRect(0, 0, 100, 20));
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(50, 0) == shadow, index != 0) << index;
    EXPECT_EQ(bitmap.GetCanvas()->GetPixel(50, 18), shadow) << index;
  }
}

// An Office-11 menu's caption separator stands on the end colour of the icon band, lent to the
// caption for the drawing only.
TEST_F(MenuPainting, AnOffice11CaptionSeparatorStandsOnTheBandsEndColour) {
  auto* label = new TqzBarStatic(form);
  label->SetCaption("Files");
  items->GetItemLinks()->AddLinkForItem(label)->SetIndex(0);
  Open(bmsOffice11);
  TBitmap bitmap;
  bitmap.SetSize(100, 20);
  TkvCanvas canvas(bitmap.GetCanvas());
  TqzBarItemControl* control = items->GetItemLinks()->GetLink(0)->GetControl();
  control->FillDrawParams(true);
  TqzBarItemControlDrawParams* params = control->GetDrawParams();
  params->TargetCanvas = &canvas;
  params->ContentParts = qzContentText;
  menu->Painter()->DrawSeparatorItem(params, TRect(0, 0, 100, 20));
  const TColor band = static_cast<TColor>(ColorToRGB(Office11Color(35)));
  ASSERT_NE(band, static_cast<TColor>(ColorToRGB(Office11Color(31))));
  EXPECT_EQ(bitmap.GetCanvas()->GetPixel(95, 10), band);
  EXPECT_FALSE(control->HasOwnBrush());
}

// Links that are not recently used stand on their own lighter shade, also over a menu picture:
// the picture shows round the recent ones only.
TEST_F(MenuPainting, ANonRecentItemKeepsItsShadeOverTheMenuPicture) {
  ShowRedMenuPicture();
  for (TqzBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
    Open(style);
    TqzBarItemControl* open = items->GetItemLinks()->GetLink(0)->GetControl();
    TqzBarItemControl* exit = items->GetItemLinks()->GetLink(2)->GetControl();
    exit->SetNonRecent(true);
    InvalidateRect(menu->GetHandle(), nullptr, TRUE);
    UpdateAllWindows();
    const uint32_t red = 0xFF0000u;
    TRect recent = open->GetItemRect(), older = exit->GetItemRect();
    EXPECT_EQ(ClientAt(recent.Right - 3, recent.Top + 1), red) << style;
    // Beside the glyph place, and after the caption.
    Integer besideGlyph = older.Left + menu->IconAreaSize();
    for (Integer x : {besideGlyph, older.Right - 3}) {
      uint32_t shade = ClientAt(x, older.Top + 1);
      EXPECT_NE(shade, red) << style << " at " << x;
      EXPECT_EQ(shade, ClientAt(older.Right - 3, older.Top + 1)) << style << " at " << x;
    }
    menu->Dismiss();
    menu = nullptr;
  }
}

// A menu picture shows round an item's image: the image is drawn over the picture, not on a square
// of the menu's colour.
TEST_F(MenuPainting, AnItemsImageStandsOnTheMenuPicture) {
  TBitmap glyph;
  PaintTestGlyph(glyph);
  static_cast<TqzBarButton*>(items->GetItemLinks()->GetLink(0)->GetItem())->SetGlyph(&glyph);
  TBitmap picture;
  picture.SetSize(4, 4);
  picture.GetCanvas()->GetBrush()->SetColor(clLime);
  picture.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
  for (bool withPicture : {false, true}) {
    manager->GetBackgrounds()->SetSubMenu(withPicture ? &picture : nullptr);
    for (TqzBarManagerStyle style : {bmsStandard, bmsEnhanced}) {
      Open(style);
      EXPECT_EQ(menu->HasCustomBackground(), withPicture) << style;
      TRect image = items->GetItemLinks()->GetLink(0)->GetControl()->GetViewInfo()->GetGlyphBounds();
      ASSERT_FALSE(IsRectEmpty(&image)) << style;
      EXPECT_EQ(ClientAt(image.Left + 1, image.Top + 1) == 0x00FF00u, withPicture) << style;
      EXPECT_EQ(ClientAt(image.Left + 6, image.Top + 6), 0x000080u) << style;
      menu->Dismiss();
      menu = nullptr;
    }
  }
}

// Large items of a menu that shows descriptions carry their description in two lines under the
// caption; the caption moves up to make room. A description too long for two lines keeps to them.
TEST_F(MenuPainting, ALargeItemShowsItsDescriptionUnderItsCaption) {
  items->GetItemLinks()->GetItemOptions()->SetSize(misLarge);
  items->GetItemLinks()->GetLink(0)->GetItem()->SetDescription(
      "Opens a document that is stored on this computer or on a drive of the network, and keeps its place "
      "among the recent documents so that it can be found again quickly");
  for (bool show : {false, true}) {
    items->GetItemLinks()->GetItemOptions()->SetShowDescriptions(show);
    Open(bmsStandard);
    TqzBarItemControl* control = items->GetItemLinks()->GetLink(0)->GetControl();
    TRect row = control->GetItemRect();
    TRect text(row.Left + menu->IconAreaSize() + 1, row.Top + 1, row.Right - 1, row.Bottom - 1);
    TRect ink = InkBounds(screen, menu, text);
    ASSERT_FALSE(IsRectEmpty(&ink)) << show;
    // The text size is a line's height and 6.
    Integer h = menu->GetTextSizeValue() - 6;
    if (show) {
      // Caption and two lines of description, the last of them in the lower quarter of the row.
      EXPECT_GT(ink.Height(), 2 * h);
      EXPECT_GT(ink.Bottom, row.Bottom - row.Height() / 4);
      EXPECT_LT(ink.Top, row.Top + row.Height() / 3);
    } else {
      EXPECT_LE(ink.Height(), h);
    }
    // The next item's row stays clear of the text.
    TRect below = items->GetItemLinks()->GetLink(1)->GetItemRect();
    TRect belowText(below.Left + menu->IconAreaSize() + 1, below.Top + 1, below.Right - 1, below.Top + 4);
    TRect spill = InkBounds(screen, menu, belowText);
    EXPECT_TRUE(IsRectEmpty(&spill)) << show;
    menu->Dismiss();
    menu = nullptr;
  }
}


// The lines a description breaks into at a width, word by word in the menu's font.
Integer DescriptionLinesAt(TFont* AFont, const String& AText, Integer AWidth) {
  Integer lines = 1;
  String line;
  size_t start = 0;
  while (start <= AText.size()) {
    size_t end = AText.find(' ', start);
    if (end == String::npos) end = AText.size();
    String word = AText.substr(start, end - start);
    String candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextExtentInFont(AFont, candidate).cx > AWidth) {
      ++lines;
      line = word;
    } else {
      line = candidate;
    }
    start = end + 1;
  }
  return lines;
}

// A menu that shows descriptions is wide enough for each large item's description to fit the two
// lines under its caption; without descriptions the rows keep to their captions.
TEST_F(MenuPainting, AMenuWidensForTheDescriptionOfALargeItem) {
  const String description =
      "Opens a document stored on this computer or on a network drive and adds it to the recent list";
  items->GetItemLinks()->GetItemOptions()->SetSize(misLarge);
  items->GetItemLinks()->GetLink(0)->GetItem()->SetDescription(description);
  for (TqzBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat, bmsOffice11}) {
    Integer plainWidth = 0;
    for (bool show : {false, true}) {
      items->GetItemLinks()->GetItemOptions()->SetShowDescriptions(show);
      Open(style);
      TqzBarItemControl* control = items->GetItemLinks()->GetLink(0)->GetControl();
      TRect row = control->GetItemRect();
      if (!show) {
        plainWidth = row.Width();
      } else {
        EXPECT_GT(row.Width(), plainWidth) << style;
        // The description's rectangle: the caption's, less the text size on the right.
        TRect text;
        menu->Painter()->ClassRef()->GetMenuTextRect(control->GetDrawParams(), row, text);
        Integer width = text.Right - menu->GetTextSizeValue() - text.Left;
        EXPECT_LE(DescriptionLinesAt(menu->GetFont(), description, width), 2) << style;
        // Two lines, not one: the menu is not as wide as the whole description.
        EXPECT_LT(row.Width(), TextExtentInFont(menu->GetFont(), description).cx) << style;
      }
      menu->Dismiss();
      menu = nullptr;
    }
  }
}

}  // namespace
