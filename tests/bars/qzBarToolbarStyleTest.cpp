#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BarsTestSupport.h"
#include "gdi/Regions.h"
#include "toolkit/bars/qzBarStandardPainter.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "rtl/SysUtils.h"
#include "user/Messages.h"
#include "vcl/Forms.h"

namespace {

class ToolbarStyles : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 420, 300);
    form->Show();
    Pump();
  }
  TqzBar* AddBar(const char* ACaption, TqzBarDockingStyle AStyle) {
    TqzBar* bar = NewCommandBar(ACaption, 3);
    bar->SetDockingStyle(AStyle);
    bar->SetFloatLeft(200);
    bar->SetFloatTop(160);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
};

// The standard look, telling what a toolbar asks of it while it draws its frame: each call with
// the rectangle it gets (for the background fill, the part of the window the DC lets it paint).
class TFrameRecordingPainter : public TqzBarStandardPainter {
  TAVREN_CLASS(TFrameRecordingPainter, TqzBarStandardPainter)
  QZ_BAR_PAINTER_CLASS(TFrameRecordingPainter)
 public:
  using TqzBarStandardPainter::TqzBarStandardPainter;
  struct TCall {
    std::string name;
    TRect rect;
  };
  void FillToolbarBackground(TCustomqzBarControl* ABarControl, HDC DC, TColor AColor, HBRUSH ABrush, const TRect& R,
                             const TRect& AClipRect) override {
    TRect clip;
    GetClipBox(DC, &clip);
    calls.push_back({"fill", clip});
    TqzBarStandardPainter::FillToolbarBackground(ABarControl, DC, AColor, ABrush, R, AClipRect);
  }
  void DrawDockedBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& R) override {
    calls.push_back({"docked border", R});
    TqzBarStandardPainter::DrawDockedBorder(ABarControl, DC, ABrush, R);
  }
  void DrawFloatingBorder(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& AClientRect,
                          const TRect& R) override {
    calls.push_back({"floating border", AClientRect});
    TqzBarStandardPainter::DrawFloatingBorder(ABarControl, DC, ABrush, AClientRect, R);
  }
  void DrawFloatingCaption(TCustomqzBarControl* ABarControl, HDC DC, HBRUSH ABrush, const TRect& ACaptionRect,
                           const TRect& R) override {
    calls.push_back({"caption", ACaptionRect});
    TqzBarStandardPainter::DrawFloatingCaption(ABarControl, DC, ABrush, ACaptionRect, R);
  }

  std::vector<TCall> calls;
};
TAVREN_CLASS_IMPL(TFrameRecordingPainter)

// Counts the activation-look messages a form gets, passing every message on.
struct TNcActivateLog : TObject {
  void Subclass(TMessage& Message) {
    if (Message.Msg == WM_NCACTIVATE && Message.WParam) ++activations;
    saved(Message);
  }
  TWndMethod saved;
  Integer activations = 0;
};

}  // namespace

// Switching the manager's style reaches the windows that stand: each takes the new painter's frame
// (the grip area differs between the styles) and the double clicks of that style; a floating one
// comes back at its place.
TEST_F(ToolbarStyles, AStyleChangeGivesTheStandingBarWindowsTheNewFrameAndDoubleClicks) {
  manager->SetStyle(bmsEnhanced);
  TqzBar* docked = AddBar("Docked", dsTop);
  TqzBar* floating = AddBar("Floating", dsNone);
  TqzBarControl* dockedWindow = docked->GetBarControl();
  ASSERT_NE(dockedWindow, nullptr);
  const struct {
    TqzBarManagerStyle style;
    bool doubleClicks;
  } cases[] = {{bmsStandard, false}, {bmsFlat, true}, {bmsOffice11, true}, {bmsEnhanced, true}};
  for (const auto& c : cases) {
    const Integer leftBefore = dockedWindow->GetClientRectInWindow().Left;
    manager->SetStyle(c.style);
    Pump();
    EXPECT_EQ(docked->GetBarControl(), dockedWindow) << c.style << ": a docked window stays";
    TqzBarControl* floatingWindow = floating->GetBarControl();
    ASSERT_NE(floatingWindow, nullptr) << c.style;
    EXPECT_TRUE(floating->GetVisible()) << c.style;
    EXPECT_EQ(floatingWindow->GetScreenRect().TopLeft(), TPoint(200, 160)) << c.style;
    for (TqzBarControl* window : {dockedWindow, floatingWindow}) {
      TRect border = window->BorderSizes(window->GetDockingStyle());
      TRect client = window->GetClientRectInWindow();
      EXPECT_EQ(client.Left, border.Left) << c.style << " " << window->GetDockingStyle();
      EXPECT_EQ(client.Top, border.Top) << c.style << " " << window->GetDockingStyle();
      EXPECT_EQ(window->GetControlStyle().Contains(csDoubleClicks), c.doubleClicks) << c.style;
      EXPECT_EQ(window->MarkSizeMetric(), window->Painter()->MarkSize(window)) << c.style;
    }
    if (c.style == bmsStandard) {
      EXPECT_NE(dockedWindow->GetClientRectInWindow().Left, leftBefore);
    }
  }
}

// The painter's border lies outside the ring of bar background round the client area: a docked
// bar fills only inside the painter's docked border width and then draws its border; a floating
// bar has its border drawn first (told the client rectangle), the ring reaching out by the frame
// inset and down to the caption is filled over its inner part, and the caption comes last.
TEST_F(ToolbarStyles, TheFrameRingLiesInsideThePaintersBorder) {
  manager->SetStyle(bmsStandard);
  TFrameRecordingPainter painter(nullptr);
  for (TqzBarDockingStyle style : {dsTop, dsNone}) {
    TqzBar* bar = AddBar(style == dsTop ? "Docked" : "Floating", style);
    TqzBarControl* window = bar->GetBarControl();
    ASSERT_NE(window, nullptr);
    window->SetOwnPainter(&painter);
    painter.calls.clear();
    SendMessage(window->GetHandle(), WM_NCPAINT, 1, 0);
    window->SetOwnPainter(nullptr);
    const TRect whole = window->GetWindowRectAtOrigin();
    const TRect client = window->GetClientRectInWindow();
    std::vector<std::string> order;
    for (const auto& call : painter.calls) order.push_back(call.name);
    if (style == dsTop) {
      TRect border;
      painter.GetDockedBorderRect(window, border);
      ASSERT_EQ(order, (std::vector<std::string>{"fill", "docked border"}));
      EXPECT_EQ(painter.calls[0].rect, TRect(whole.Left + border.Left, whole.Top + border.Top,
                                             whole.Right - border.Right, whole.Bottom - border.Bottom));
      EXPECT_EQ(painter.calls[1].rect, whole);
    } else {
      const Integer inset = painter.ClassRef()->FloatingFrameInset();
      ASSERT_EQ(order, (std::vector<std::string>{"floating border", "fill", "caption"}));
      EXPECT_EQ(painter.calls[0].rect, client);
      EXPECT_EQ(painter.calls[1].rect,
                TRect(client.Left - inset, client.Top - painter.ClassRef()->FloatingCaptionTopExtra(),
                      client.Right + inset, client.Bottom + painter.ClassRef()->FloatingCaptionBottomExtra()));
      TRect caption;
      painter.GetFloatingCaptionRect(whole, caption);
      EXPECT_EQ(painter.calls[2].rect, caption);
    }
  }
}

// A bar window always looks active, and an activation it gets reaches the window it stands in: the
// form that owns a floating bar, and the site's window for a docked one.
TEST_F(ToolbarStyles, ABarWindowPassesItsActivationToTheWindowItStandsIn) {
  TNcActivateLog log;
  log.saved = form->GetWindowProc();
  form->SetWindowProc(MakeEvent<&TNcActivateLog::Subclass>(&log));
  TqzBarControl* floating = AddBar("Floating", dsNone)->GetBarControl();
  TqzBarControl* docked = AddBar("Docked", dsTop)->GetBarControl();
  ASSERT_NE(floating, nullptr);
  ASSERT_NE(docked, nullptr);
  log.activations = 0;
  SendMessage(floating->GetHandle(), WM_NCACTIVATE, 1, 0);
  EXPECT_EQ(log.activations, 1);
  SendMessage(docked->GetHandle(), WM_NCACTIVATE, 1, 0);
  EXPECT_EQ(log.activations, 1) << "the dock site takes it, not the form";
  // A deactivation stays with the bar, which keeps its active look.
  SendMessage(floating->GetHandle(), WM_NCACTIVATE, 0, 0);
  EXPECT_EQ(log.activations, 1);
  form->SetWindowProc(log.saved);
}
