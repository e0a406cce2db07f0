/*
 * Checks the free routines that containers share: border widths, painting around an inner
 * rectangle, draining a message queue, window regions, buffered painting, and finding the
 * container or size grip that belongs to a control. The tests call each routine directly and read
 * the result back from a bitmap, the message queue or a real window. Tests that need a window take
 * the handle of the fixture's form or create a child under it. Two small subclasses stand in for
 * an inner control and for a container with scroll bars.
 */
#include <memory>
#include <stdexcept>

#include "EditorsTestSupport.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

namespace {

using ContainerRoutines = EditorsTest;

// Must differ from the white background the ring test fills first, or an unpainted pixel would
// count as painted.
constexpr TColor kMarker = static_cast<TColor>(0x123456);

TEST_F(ContainerRoutines, BorderWidthsFollowTheBorderStyle) {
  // Indexed by the style's ordinal, so the entries have to stay in the order of the enumeration.
  // cbsThick, for example, is entry 2 and has width 2.
  const Integer kWidths[] = {0, 1, 2, 2, 2, 1, 1};
  for (Integer style = cbsNone; style <= cbsOffice11; ++style) {
    SCOPED_TRACE(style);
    EXPECT_EQ(BorderWidthOf(static_cast<TkvContainerBorderStyle>(style)), kWidths[style]);
  }
}

TEST_F(ContainerRoutines, FillRectOutsidePaintsOnlyTheRingAroundInner) {
  struct Case {
    const char* name;
    TRect inner;
    TPoint probe;
    bool painted;
  };
  // The outer rectangle is 10 by 10 throughout. With the inner one at 3 to 7, (1, 5) lies in the
  // left band and is painted, while (5, 5) lies inside and stays white.
  const Case kCases[] = {
      {"equal inner paints nothing", TRect(0, 0, 10, 10), TPoint(0, 0), false},
      {"empty inner fills all", TRect(), TPoint(5, 5), true},
      {"ring: left band", TRect(3, 3, 7, 7), TPoint(1, 5), true},
      {"ring: top band", TRect(3, 3, 7, 7), TPoint(5, 1), true},
      {"ring: bottom band", TRect(3, 3, 7, 7), TPoint(5, 8), true},
      {"ring leaves inner", TRect(3, 3, 7, 7), TPoint(5, 5), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(10, 10);
    bitmap->GetCanvas()->GetBrush()->SetColor(clWhite);
    bitmap->GetCanvas()->FillRect(TRect(0, 0, 10, 10));
    // Wraps the bitmap's own canvas, so the pixel read afterwards sees what the routine painted.
    TkvCanvas canvas(bitmap->GetCanvas());
    FillRectOutside(&canvas, TRect(0, 0, 10, 10), c.inner, kMarker);
    EXPECT_EQ(bitmap->GetCanvas()->GetPixel(c.probe.X, c.probe.Y) == kMarker, c.painted);
  }
}

TEST_F(ContainerRoutines, DrainMessagesRemovesTheRangeAndPutsWmQuitBack) {
  form->HandleNeeded();
  HWND window = form->GetHandle();
  PostMessage(window, WM_USER + 1, 0, 0);
  PostMessage(window, WM_USER + 1, 0, 0);
  // With the last argument false the call only reports that a message is waiting. The peek after
  // it shows the queue still holds one; with true both posted messages go.
  EXPECT_TRUE(DrainMessages(window, WM_USER + 1, WM_USER + 1, false));
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, window, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
  EXPECT_TRUE(DrainMessages(window, WM_USER + 1, WM_USER + 1, true));
  EXPECT_FALSE(PeekMessage(&msg, window, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));

  // A WM_QUIT met while draining ends it and stays for the loop that is to see it.
  PostMessage(window, WM_USER + 2, 0, 0);
  // The exit code 7 has to survive the drain: the quit must come back with its original wParam,
  // not merely as some WM_QUIT.
  PostQuitMessage(7);
  DrainMessages(nullptr, 0, 0, true);
  // Taken off the queue here, so that the Pump below does not meet the quit.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  Pump();
}

TEST_F(ContainerRoutines, WindowRegionIsReplacedOnlyWhenItDiffers) {
  form->HandleNeeded();
  HWND window = form->GetHandle();
  // GetWindowRgn copies into a region that already exists, so one is created up front. It stays
  // the test's own and is deleted at the end.
  HRGN probe = CreateRectRgn(0, 0, 0, 0);
  // An empty region is what a window without one compares as: the window stays whole.
  SetWindowRegionIfChanged(window, TRect(), false, false, TRect());
  EXPECT_EQ(GetWindowRgn(window, probe), ERROR);

  // The box grows from 10 to 13 because the shadow adds three pixels to the right and bottom.
  SetWindowRegionIfChanged(window, TRect(0, 0, 10, 10), false, true, TRect());
  ASSERT_NE(GetWindowRgn(window, probe), ERROR);
  RECT box{};
  GetRgnBox(probe, &box);
  EXPECT_EQ(box, Rect(0, 0, 13, 13));  // with its shadow

  // Skipping takes the region away.
  SetWindowRegionIfChanged(window, TRect(0, 0, 10, 10), true, false, TRect());
  EXPECT_EQ(GetWindowRgn(window, probe), ERROR);
  DeleteObject(probe);
}

// A plain window (no control's procedure, which would report the failure itself) whose erase
// paints red and whose print raises.
LRESULT FailingPrintProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  // Returning 1 tells the system the background is erased. WParam carries the device context to
  // paint on, which during a buffered paint need not be the window's own.
  if (Message == WM_ERASEBKGND) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 40, 40};
    FillRect(reinterpret_cast<HDC>(WParam), &all, red);
    DeleteObject(red);
    return 1;
  }
  if (Message == WM_PRINTCLIENT) throw std::runtime_error("print failed");
  return DefWindowProc(Window, Message, WParam, LParam);
}

// A repaint that raises still ends the buffered paint: what was drawn reaches the target.
TEST_F(ContainerRoutines, BufferedPaintEndsWhenTheWindowsPrintRaises) {
  WNDCLASS c{};
  c.lpfnWndProc = FailingPrintProc;
  c.lpszClassName = "TestFailingPrint";
  RegisterClass(&c);
  form->HandleNeeded();
  HWND window = CreateWindowEx(0, "TestFailingPrint", "", WS_CHILD | WS_VISIBLE, 0, 0, 40, 40, form->GetHandle(),
                               nullptr, nullptr, nullptr);
  auto target = std::make_unique<TBitmap>();
  target->SetSize(40, 40);
  target->GetCanvas()->GetBrush()->SetColor(clWhite);
  target->GetCanvas()->FillRect(TRect(0, 0, 40, 40));
  // The target starts white, so red at (20, 20) can only have come through the erase. The
  // exception must still reach the caller after the buffer has been copied.
  EXPECT_THROW(PaintBufferedInto(target->GetCanvas()->GetHandle(), TRect(0, 0, 40, 40), window), std::runtime_error);
  EXPECT_EQ(target->GetCanvas()->GetPixel(20, 20), clRed);
  DestroyWindow(window);
}

// A native list box that names the container it serves.
class TInnerList : public TListBox, public IkvContainerInnerControl {
 public:
  using TListBox::TListBox;
  // Not owned. A test sets it by hand, and it is what ContainerOfControl gets back for this list.
  TkvContainer* host = nullptr;
  TWinControl* InnerControl() override { return this; }
  TkvContainer* HostContainer() override { return host; }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  // No reference counting: the form given as owner frees the list, so interface references must
  // not control its lifetime.
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
};

TEST_F(ContainerRoutines, ContainerOfControlKnowsContainersAndTheirInnerControls) {
  auto* container = new TTestContainer(form);
  auto* inner = new TInnerList(form);
  inner->host = container;
  auto* plain = new TListBox(form);
  EXPECT_EQ(ContainerOfControl(container), container);
  EXPECT_EQ(ContainerOfControl(inner), container);
  // A control that does not implement the inner control interface yields null, and so does a null
  // control.
  EXPECT_EQ(ContainerOfControl(plain), nullptr);
  EXPECT_EQ(ContainerOfControl(nullptr), nullptr);
}

// A container with the control scroll bars.
class TScrollingContainer : public TTestContainer {
 public:
  using TTestContainer::TTestContainer;

 protected:
  bool UsesScrollBars() override { return true; }
};

// The corner square between the container's two bars, in the inner control's window coordinates.
TEST_F(ContainerRoutines, SizeGripIsTheCornerBetweenTheBarsForTheInnerControlOnly) {
  auto* container = new TScrollingContainer(form);
  container->SetParent(form);
  container->SetBounds(10, 10, 200, 150);
  auto* inner = new TInnerList(form);
  inner->host = container;
  inner->SetParent(container);
  inner->SetBounds(0, 0, 150, 100);
  form->Show();
  Pump();
  TkvControlScrollBar* horz = container->GetHScrollBar();
  TkvControlScrollBar* vert = container->GetVScrollBar();
  ASSERT_TRUE(horz && vert);
  // The inner control is 150 by 100. The horizontal bar ends at x = 134 and the vertical one at y
  // = 84, which leaves a corner of 16 by 16 starting at (134, 84).
  horz->SetBounds(0, 84, 134, 16);
  vert->SetBounds(134, 0, 16, 84);
  horz->SetVisible(true);
  vert->SetVisible(true);
  TRect r;
  SizeGripScreenRect(inner, r);
  EXPECT_EQ(r, Bounds(134, 84, 16, 16));
  // r still holds the corner from the call before, so this also shows that the routine empties the
  // rectangle when there is no grip.
  SizeGripScreenRect(container, r);  // not an inner control
  EXPECT_EQ(r, TRect());
  // One visible bar makes no corner: both must be showing.
  vert->SetVisible(false);
  SizeGripScreenRect(inner, r);
  EXPECT_EQ(r, TRect());
}

}  // namespace
