// Every painter's parts side by side, saved under $TAVREN_TEST_OUTPUT/foundation/painters.png
// for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "PainterTestSupport.h"
#include "gdi/ImageFiles.h"
#include "toolkit/foundation/qzOffice11.h"

// Paints a grid with one row per painter and one column per element, copies it pixel by pixel into
// an image and writes that as a PNG. Every column is a function of painter, canvas and cell
// rectangle, so the same list runs unchanged against each painter. The Office-11 colour table is
// held by a reference for as long as anything paints. The assertions cover only the encoding and
// some remaining background; how the elements look is not compared with anything.
TEST(PainterSheet, EveryPainterSideBySide) {
  const char* root = std::getenv("TAVREN_TEST_OUTPUT");
  // Unset and empty both skip, and they do so before the colour table is referenced, so this early
  // return leaves no count to give back.
  if (!root || !*root) GTEST_SKIP() << "TAVREN_TEST_OUTPUT is not set";
  Office11ColorsAddRef();

  using Part = std::function<void(TkvCustomLookAndFeelPainter*, TkvCanvas*, const TRect&)>;
  // The inner lambda copies State, because the outer call's parameter is gone by the time the part
  // runs.
  auto button = [](TkvButtonState State) -> Part {
    return [=](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
      P->PaintButton(C, R, "Ab", State, true, clDefault, clDefault, false);
    };
  };
  auto check = [](TkvButtonState State, TkvCheckBoxState Check) -> Part {
    return [=](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
      P->PaintCheckBox(C, RectCentered(R, 13, 13), State, Check);
    };
  };
  auto scroll = [](TkvScrollBarPart Which, TkvButtonState State) -> Part {
    return [=](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
      P->PaintScrollBarPart(C, false, RectCentered(R, 17, 24), Which, State);
    };
  };
  const std::vector<Part> parts = {
      button(kvbsDefault), button(kvbsNormal), button(kvbsHot), button(kvbsPressed), button(kvbsDisabled),
      check(kvbsNormal, cbsUnchecked), check(kvbsNormal, cbsChecked), check(kvbsHot, cbsGrayed),
      check(kvbsDisabled, cbsChecked),
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        // A radio button is placed by its top left corner, not by a rectangle, so the offset of 6
        // does the work of centring it in the 26 pixel cell.
        P->PaintRadioButton(C, R.Left + 6, R.Top + 6, kvbsNormal, true, false, clBtnFace, false);
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        // The extent differs between painters, so it is asked of the one being drawn. All parts
        // share one canvas, so each PushClip needs its PopClip or the cells after it would inherit
        // the clip.
        const Integer e = P->ExpandButtonExtent();
        C->PushClip();
        P->PaintExpandButton(C, RectCentered(R, e, e), false, clDefault);
        C->PopClip();
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        const Integer e = P->ExpandButtonExtent();
        C->PushClip();
        P->PaintExpandButton(C, RectCentered(R, e, e), true, clWindow);
        C->PopClip();
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        // A negative inflation shrinks: 26 pixels of height become 14.
        const TRect h = RectInflated(R, 0, -6);
        P->PaintHeader(C, h, h, {bRight}, kvAllBorders, kvbsNormal, taCenter, vaCenter, false, false, "Hd", nullptr,
                       clBtnText, clBtnFace, TkvDrawBackgroundEvent(), false, 0);
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        const TRect h = RectInflated(R, 0, -6);
        P->PaintHeader(C, h, h, {bLeft}, kvAllBorders, kvbsHot, taCenter, vaCenter, false, false, "Hd", nullptr,
                       clBtnText, clBtnFace, TkvDrawBackgroundEvent(), true, 0);
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        P->PaintHeaderSection(C, RectInflated(R, 0, -6), RectInflated(R, -2, -8), {}, kvAllBorders, kvbsPressed,
                              taLeftJustify, vaTop, false, false, String(), nullptr, clBtnText, clBtnFace);
        // Comes after the section because both cover the same rectangle and the section would
        // paint over the mark.
        P->PaintSortMark(C, RectInflated(R, 0, -6), true);
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        P->PaintFooterCell(C, RectInflated(R, -2, -6), taLeftJustify, vaTop, false, String(), nullptr, clBtnText,
                           clBtnFace, TkvDrawBackgroundEvent());
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        P->PaintFilterDropDownButton(C, RectCentered(R, 15, 18), kvbsNormal, false);
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        const TRect t = RectInflated(R, -4, -6);
        // Each call paints one side, given as a strip one pixel wide. In the first column and row
        // t would be (6, 8, 24, 22), its left strip (6, 8, 7, 22) and its right one (23, 8, 24,
        // 22).
        for (TkvBorder side : {bLeft, bTop, bRight})
          P->PaintTabFrame(C,
                           side == bLeft    ? Rect(t.Left, t.Top, t.Left + 1, t.Bottom)
                           : side == bTop   ? Rect(t.Left, t.Top, t.Right, t.Top + 1)
                                            : Rect(t.Right - 1, t.Top, t.Right, t.Bottom),
                           side, kvAllBorders, false);
      },
      scroll(sbpLineUp, kvbsNormal), scroll(sbpLineDown, kvbsPressed), scroll(sbpThumbnail, kvbsHot),
      scroll(sbpPageUp, kvbsNormal), scroll(sbpPageDown, kvbsPressed),
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        P->PaintGroupButton(C, RectInflated(R, 0, -4), kvbsHot, 3, 1, clBtnShadow);
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        P->PaintSizeGrip(C, RectCentered(R, 16, 16), clBtnFace);
      },
      [](TkvCustomLookAndFeelPainter* P, TkvCanvas* C, const TRect& R) {
        C->PushClip();
        // The time is a fraction of a day: 10:10:40.7 is 36640.7 seconds, about 0.424. The 40.7
        // also keeps the division in floating point.
        P->PaintClockFace(C, R, (10 * 3600 + 10 * 60 + 40.7) / 86400, clWindow);
        C->PopClip();
      },
  };
  const std::vector<TkvCustomLookAndFeelPainter*> painters = {FlatPainter(), StandardPainter(), UltraFlatPainter(),
                                                              Office11Painter(), ThemedPainter()};
  // Each cell keeps a margin of 2 pixels on every side, leaving 26 to draw in. Column 3 starts at
  // 3 * 30 + 2 = 92. The sheet grows with both lists, so adding a part or a painter needs no other
  // change.
  constexpr Integer cell = 30;
  PainterSurface sheet(static_cast<Integer>(parts.size()) * cell, static_cast<Integer>(painters.size()) * cell);
  sheet.Clear(clWindow);
  for (size_t row = 0; row < painters.size(); ++row)
    for (size_t col = 0; col < parts.size(); ++col) {
      const TRect r = MakeBoundsRect(static_cast<Integer>(col) * cell + 2, static_cast<Integer>(row) * cell + 2,
                                     cell - 4, cell - 4);
      parts[col](painters[row], sheet.Canvas(), r);
    }
  // Balances the AddRef once the last part is painted. It stands before ASSERT_TRUE, which returns
  // from the test on failure and would skip it.
  Office11ColorsRelease();

  PixelImage image;
  image.width = sheet.bitmap.GetWidth();
  image.height = sheet.bitmap.GetHeight();
  // Rows run from the top and pixels are appended, so (x, y) lands at index y * width + x.
  for (Integer y = 0; y < image.height; ++y)
    for (Integer x = 0; x < image.width; ++x) {
      const COLORREF c = sheet.At(x, y);
      // A COLORREF keeps red in its lowest byte, while the image wants alpha, red, green, blue
      // from the top. 0x00112233 becomes 0xFF332211, fully opaque.
      image.pixels.push_back(0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  std::vector<uint8_t> png;
  ASSERT_TRUE(EncodePng(image, png, false));
  const std::filesystem::path folder = std::filesystem::path(root) / "foundation";
  std::filesystem::create_directories(folder);
  // Binary mode keeps newline bytes in the PNG from being expanded on Windows. The temporary
  // stream closes the file at the end of the statement.
  std::ofstream(folder / "painters.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  EXPECT_GT(sheet.Count(Rect(0, 0, image.width, image.height), clWindow), 0);
}
