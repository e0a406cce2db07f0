#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "vcl/ExtCtrls.h"

namespace {

// Controls that fill themselves with one colour through their canvas.
class TFilledGraphic : public TGraphicControl {
 public:
  TFilledGraphic(TComponent* AOwner, TColor Fill) : TGraphicControl(AOwner), FFill(Fill) {}

 protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(FFill);
    GetCanvas()->FillRect(GetClientRect());
  }

 private:
  TColor FFill;
};

class TFilledControl : public TCustomControl {
 public:
  TFilledControl(TComponent* AOwner, TColor Fill) : TCustomControl(AOwner), FFill(Fill) {}

 protected:
  void Paint() override {
    GetCanvas()->GetBrush()->SetColor(FFill);
    GetCanvas()->FillRect(GetClientRect());
  }

 private:
  TColor FFill;
};

// A control that also draws between its paints, as a slider draws its thumb when it moves.
class TMarkedControl : public TFilledControl {
 public:
  using TFilledControl::TFilledControl;
  void Mark(TColor Colour) {
    GetCanvas()->GetBrush()->SetColor(Colour);
    GetCanvas()->FillRect(GetClientRect());
  }
};

using PaintingTest = VclTest;

TEST_F(PaintingTest, ParentPaintsItselfThenItsWindowlessChildrenWithOrWithoutABuffer) {
  for (bool buffered : {false, true}) {
    SCOPED_TRACE(buffered ? "double buffered" : "direct");
    TForm* form = NewForm(100, 100, 200, 100);
    form->SetBorderStyle(bsNone);
    form->SetColor(clWhite);
    form->SetDoubleBuffered(buffered);
    auto* graphic = new TFilledGraphic(form, clRed);
    graphic->SetParent(form);
    graphic->SetBounds(10, 10, 40, 20);
    auto* control = new TFilledControl(form, clBlue);
    control->SetParent(form);
    control->SetBounds(60, 10, 40, 20);
    form->Show();
    UpdateAllWindows();
    HDC dc = GetDC(form->GetHandle());
    EXPECT_EQ(GetPixel(dc, 20, 15), ColorToRGB(clRed));
    EXPECT_EQ(GetPixel(dc, 5, 5), ColorToRGB(clWhite));
    EXPECT_EQ(GetPixel(dc, 55, 15), ColorToRGB(clWhite));
    ReleaseDC(form->GetHandle(), dc);
    // The child window paints its own part.
    dc = GetDC(control->GetHandle());
    EXPECT_EQ(GetPixel(dc, 10, 10), ColorToRGB(clBlue));
    ReleaseDC(control->GetHandle(), dc);

    // PaintTo draws the same picture anywhere.
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(220, 120, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    form->PaintTo(memory, 10, 10);
    EXPECT_EQ(GetPixel(memory, 30, 25), ColorToRGB(clRed));
    EXPECT_EQ(GetPixel(memory, 80, 25), ColorToRGB(clBlue));
    EXPECT_EQ(GetPixel(memory, 15, 15), ColorToRGB(clWhite));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
}

TEST_F(PaintingTest, HiddenWindowlessChildLeavesItsPlaceToTheParent) {
  TForm* form = NewForm(100, 100, 200, 100);
  form->SetBorderStyle(bsNone);
  form->SetColor(clWhite);
  auto* graphic = new TFilledGraphic(form, clRed);
  graphic->SetParent(form);
  graphic->SetBounds(10, 10, 40, 20);
  form->Show();
  UpdateAllWindows();
  graphic->Hide();
  UpdateAllWindows();
  HDC dc = GetDC(form->GetHandle());
  EXPECT_EQ(GetPixel(dc, 20, 15), ColorToRGB(clWhite));
  graphic->SetBounds(100, 50, 40, 20);
  graphic->Show();
  UpdateAllWindows();
  EXPECT_EQ(GetPixel(dc, 110, 55), ColorToRGB(clRed));
  ReleaseDC(form->GetHandle(), dc);
}

// What a control draws between its paints goes where the control is now: not through the page
// that replaced its own, and onto its window's surface after the window was hidden and shown.
TEST_F(PaintingTest, DrawingBetweenPaintsFollowsTheWindowAsItIsNow) {
  TForm* form = NewForm(100, 100, 200, 100);
  form->SetBorderStyle(bsNone);
  TPanel* pages[2];
  const TColor colours[2] = {clLime, clYellow};
  for (int i = 0; i < 2; ++i) {
    pages[i] = new TPanel(form);
    pages[i]->SetParent(form);
    pages[i]->SetBounds(0, 0, 200, 100);
    pages[i]->SetBevelOuter(bvNone);
    pages[i]->SetParentBackground(false);
    pages[i]->SetColor(colours[i]);
    pages[i]->SetVisible(i == 0);
  }
  auto* control = new TMarkedControl(form, clWhite);
  control->SetParent(pages[0]);
  control->SetBounds(10, 10, 40, 20);
  form->Show();
  UpdateAllWindows();
  auto pixel = [&] {
    // The form's DC without its children clipped away: what shows on the screen there.
    HDC dc = GetDCEx(form->GetHandle(), nullptr, DCX_CACHE);
    COLORREF c = GetPixel(dc, 20, 15);
    ReleaseDC(form->GetHandle(), dc);
    return c;
  };
  control->Mark(clRed);
  EXPECT_EQ(pixel(), ColorToRGB(clRed));
  pages[0]->Hide();
  pages[1]->Show();
  UpdateAllWindows();
  control->Mark(clBlue);
  EXPECT_EQ(pixel(), ColorToRGB(clYellow));
  pages[1]->Hide();
  pages[0]->Show();
  form->Hide();
  form->Show();
  UpdateAllWindows();
  control->Mark(clRed);
  EXPECT_EQ(pixel(), ColorToRGB(clRed));
}

}  // namespace
