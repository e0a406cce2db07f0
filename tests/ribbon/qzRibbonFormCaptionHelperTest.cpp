/*
 * Checks how a ribbon takes over the caption of its form: layout, hit tests, clicks, drawing and
 * the glass frame of desktop composition. A frame info given to the caption helper leads to a
 * layout of the icon rectangles; hit tests then set the hot icon, and a press and release on one
 * icon post a system command to the form. One fixture drives the helper directly on a plain form
 * with a fixed caption height, the other goes through a real ribbon form and its messages. The
 * display backend, theme provider and composition provider are global to the process, so they are
 * set before use and reset afterwards.
 */
#include <gtest/gtest.h>

#include "RibbonTestSupport.h"
#include "backend/HeadlessBackend.h"
#include "backend/ScriptedInput.h"
#include "gdi/ImageFiles.h"
#include "gdi/DwmApi.h"
#include "gdi/Regions.h"
#include "gdi/SysMetrics.h"
#include "gdi/UxTheme.h"
#include "rtl/SysUtils.h"
#include "rtl/WideText.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "toolkit/bars/qzBarItemControlCombos.h"
#include "toolkit/bars/qzBarItems.h"
#include "toolkit/foundation/kvDWMApi.h"
#include "toolkit/ribbon/qzRibbonForm.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "user/VirtualKeys.h"
#include <algorithm>
#include <cstdlib>
#include <string>
#include <optional>
#include <vector>
#include "user/Input.h"
#include "user/Backend.h"
#include "user/Hooks.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/PopupMenus.h"
#include "user/Rects.h"
#include "user/WindowPos.h"
#include "vcl/Forms.h"

void MenuHandlesStart();

namespace {

// A helper that counts its layouts.
class TCountingHelper : public TqzRibbonFormCaptionHelper {
  TAVREN_CLASS(TCountingHelper, TqzRibbonFormCaptionHelper)
 public:
  using TqzRibbonFormCaptionHelper::TqzRibbonFormCaptionHelper;
  // The count rises before the inherited layout runs, so a test can tell whether a call recomputed
  // the rectangles while the rectangles themselves stay valid.
  void CalculateBorderIconRects() override {
    ++layouts;
    TqzRibbonFormCaptionHelper::CalculateBorderIconRects();
  }
  Integer layouts = 0;
};
TAVREN_CLASS_IMPL(TCountingHelper)

// A ribbon whose form gives it a caption strip 30 pixels high, as a ribbon form would.
class TCaptionRibbon : public TqzCustomRibbon {
  TAVREN_CLASS(TCaptionRibbon, TqzCustomRibbon)
 public:
  explicit TCaptionRibbon(TComponent* AOwner) : TqzCustomRibbon(AOwner, ClassInfo()) {}
  // A fixed height lets the tests work out slot positions by hand; a plain form would otherwise
  // give the ribbon a caption height of 0.
  Integer GetFormCaptionHeight() override { return 30; }
  // Records the border icons the helper asks for.
  void DrawNonClientBorderIcon(TCanvas* ACanvas, const TRect& R, Integer AKind, Integer AState) override {
    drawnIcons.push_back({R, AKind, AState});
    TqzCustomRibbon::DrawNonClientBorderIcon(ACanvas, R, AKind, AState);
  }
  struct TDrawnIcon {
    TRect rect;
    Integer kind, state;
  };
  std::vector<TDrawnIcon> drawnIcons;

 protected:
  // The fixture casts the ribbon's helper to TCountingHelper without a check and relies on this
  // override for it.
  TqzRibbonFormCaptionHelper* CreateFormCaptionHelper() override { return new TCountingHelper(this); }
};
TAVREN_CLASS_IMPL(TCaptionRibbon)

class RibbonCaptionHelper : public testing::Test {
 protected:
  // The order matters: the backend must be in place before the form gets a window, and the helper
  // exists once non-client drawing is switched on, so the frame info and the icons can be set only
  // after that.
  void SetUp() override {
    SetDisplayBackend(&screen);
    form = new TForm(nullptr, 0);
    form->SetBounds(0, 0, 500, 400);
    ribbon = TClassOf<TCaptionRibbon>(TCaptionRibbon::ClassInfo()).Create(form);
    ribbon->SetParent(form);
    form->Show();
    ribbon->SetSupportNonClientDrawing(true);
    helper = static_cast<TCountingHelper*>(ribbon->GetFormCaptionHelper());
    Describe(bsSizeable, 0);
    helper->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  }
  void TearDown() override {
    // The form owns the ribbon and frees it too. It goes while the backend is still set, because
    // its windows live there.
    delete form;
    SetDisplayBackend(nullptr);
  }
  // Stands in for the frame info that a ribbon form would supply. The size state is 0 for a normal
  // form, 1 for a minimized and 2 for a maximized one, as the expected commands in the tests show.
  void Describe(TFormBorderStyle AStyle, Byte ASizeState) {
    TqzFormFrameInfo info;
    info.IsActive = true;
    info.Wnd = form->GetHandle();
    TRect r;
    GetWindowRect(form->GetHandle(), &r);
    // Keeps the size and drops the position: a window from (100, 50) to (600, 450) is described as
    // {0, 0, 500, 400}.
    info.WindowRect = TRect{0, 0, r.Width(), r.Height()};
    info.FormBorderStyle = AStyle;
    info.SizeState = ASizeState;
    helper->SetFrameInfo(info);
  }
  // Steps two pixels in from the corner so that the point lies clearly inside the rectangle, then
  // converts it, as the helper's mouse methods take screen points.
  TPoint Screen(const TRect& R) { return ribbon->ClientToScreen(TPoint(R.Left + 2, R.Top + 2)); }
  LRESULT HitTest(const TPoint& AScreen) {
    // The result starts at 0, which is also the value of HTNOWHERE, so an answer of HTNOWHERE
    // looks the same whether the helper wrote it or left it.
    TMessage message{WM_NCHITTEST, 0, MAKELPARAM(AScreen.X, AScreen.Y), 0};
    helper->NCHitTest(message);
    return message.Result;
  }
  // The system command the form was sent last, 0 for none.
  WPARAM PostedCommand() {
    // Takes the commands off the queue without dispatching them, so the form does not act on them.
    // The loop empties the queue, which keeps one check from seeing the command of the one before;
    // with several posted, the last wins.
    MSG msg;
    WPARAM command = 0;
    while (PeekMessage(&msg, form->GetHandle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE)) command = msg.wParam;
    return command;
  }
  // Calls the helper directly, without window messages. Two different icons play a user who
  // presses one, drags away and lets go over another.
  void Click(TBorderIcon APress, TBorderIcon ARelease) {
    helper->CaptionMouseDown(Screen(helper->GetBorderIconRect(APress)), mbLeft);
    helper->CaptionMouseUp(Screen(helper->GetBorderIconRect(ARelease)), mbLeft);
  }

  HeadlessBackend screen;
  TForm* form = nullptr;
  TCaptionRibbon* ribbon = nullptr;
  TCountingHelper* helper = nullptr;
};

TEST_F(RibbonCaptionHelper, IconsTakeSlotsFromTheRightWithoutGaps) {
  TRect client;
  GetClientRect(form->GetHandle(), &client);
  const Integer bw = GetSystemMetrics(SM_CXSIZE);
  const Integer bh = GetSystemMetrics(SM_CYSIZE);
  // Centres the slot in the 30 rows and gives an odd leftover row to the top: with a height of 25
  // the top is 5 - 2 = 3, leaving 2 rows below.
  const Integer top = (30 - bh) - (30 - bh) / 2;
  struct Case {
    TBorderIcons icons;
    TBorderIcon rightmost;
    Integer slots;
  };
  // The close icon, named biSystemMenu, takes the rightmost slot when it is there. Without it
  // maximize moves up to the edge, and help counts as a slot like the rest, so close and help
  // together take 2.
  const Case kCases[] = {{TBorderIcons{biSystemMenu, biMinimize, biMaximize}, biSystemMenu, 3},
                         {TBorderIcons{biMinimize, biMaximize}, biMaximize, 2},
                         {TBorderIcons{biSystemMenu, biHelp}, biSystemMenu, 2}};
  for (const Case& c : kCases) {
    helper->SetBorderIcons(c.icons);
    EXPECT_EQ(helper->GetBorderIconRect(c.rightmost), (TRect{client.Right - bw, top, client.Right, top + bh}));
    EXPECT_EQ(helper->GetBorderIconsArea(), (TRect{client.Right - c.slots * bw, top, client.Right, top + bh}));
    EXPECT_EQ(helper->GetCaptionTextRect().Right, client.Right - c.slots * bw);
  }
  // Relies on the last case of the loop, which has no minimize: an icon that is not shown has an
  // empty rectangle and not a stale one from an earlier case.
  EXPECT_TRUE(IsRectEmpty(&helper->GetBorderIconRect(biMinimize)));
  helper->SetBorderIcons(TBorderIcons{});
  // With no icons the area still reports the width of one slot, although the caption text no
  // longer leaves room for it. The two must not be derived from each other in this case.
  EXPECT_EQ(helper->GetBorderIconsArea(), (TRect{client.Right - bw, top, client.Right, top + bh}));
  EXPECT_EQ(helper->GetCaptionTextRect().Right, client.Right) << "the caption runs to the client's right edge";
  // A tool window takes its slot width from the small caption button metric, so the border style
  // has to be set before the icons are laid out again.
  Describe(bsToolWindow, 0);
  helper->SetBorderIcons(TBorderIcons{biSystemMenu});
  EXPECT_EQ(helper->GetBorderIconRect(biSystemMenu).Width(), GetSystemMetrics(SM_CXSMSIZE));
}

TEST_F(RibbonCaptionHelper, AnUnchangedFrameInfoLaysNothingOut) {
  const Integer before = helper->layouts;
  // Works on a copy. Handing it back unchanged must cost no layout, while a change of the active
  // flag alone, with the same size and style, must cost exactly one.
  TqzFormFrameInfo same = helper->GetFrameInfo();
  helper->SetFrameInfo(same);
  EXPECT_EQ(helper->layouts, before);
  same.IsActive = false;
  helper->SetFrameInfo(same);
  EXPECT_EQ(helper->layouts, before + 1);
}

TEST_F(RibbonCaptionHelper, HitTestsAnswerForIconsSystemIconAndCaption) {
  // The hit test has side effects beyond its answer: it marks the icon as hot and starts the timer
  // that notices the mouse leaving. HTNOWHERE reports the icon as no caption part.
  EXPECT_EQ(HitTest(Screen(helper->GetBorderIconRect(biSystemMenu))), HTNOWHERE);
  EXPECT_EQ(helper->GetHotIcon(), TqzRibbonFormCaptionHelper::iiClose);
  EXPECT_TRUE(helper->HasMouseLeaveTimer());
  // The point (200, 10) lies in the free part of the caption. Moving there must also cool the
  // close icon that the previous hit test made hot.
  EXPECT_EQ(HitTest(ribbon->ClientToScreen(TPoint(200, 10))), HTCAPTION);
  EXPECT_EQ(helper->GetHotIcon(), TqzRibbonFormCaptionHelper::iiNone);
  ASSERT_FALSE(IsRectEmpty(&helper->GetSystemIconRect()));
  EXPECT_EQ(HitTest(Screen(helper->GetSystemIconRect())), HTSYSMENU);
  // Where help would stand if the form had it: the area ends before it.
  const TRect area = helper->GetBorderIconsArea();
  EXPECT_NE(HitTest(ribbon->ClientToScreen(TPoint(area.Left - 5, area.Top + 2))), HTNOWHERE);
}

TEST_F(RibbonCaptionHelper, IconClicksPostTheirSystemCommands) {
  Click(biSystemMenu, biSystemMenu);
  EXPECT_EQ(PostedCommand(), static_cast<WPARAM>(SC_CLOSE));
  Click(biMinimize, biMinimize);
  EXPECT_EQ(PostedCommand(), static_cast<WPARAM>(SC_MINIMIZE));
  Click(biMaximize, biMaximize);
  EXPECT_EQ(PostedCommand(), static_cast<WPARAM>(SC_MAXIMIZE));
  // A press counts only if the release is over the same icon. Otherwise nothing is posted, yet the
  // pressed icon is still cleared, so it cannot stay down.
  Click(biMaximize, biSystemMenu);
  EXPECT_EQ(PostedCommand(), 0u) << "released over another icon";
  EXPECT_EQ(helper->GetPressedIcon(), TqzRibbonFormCaptionHelper::iiNone);
  // Size state 2 describes a maximized form while the real window keeps its size, which shows that
  // the command follows the frame info.
  Describe(bsSizeable, 2);
  Click(biMaximize, biMaximize);
  EXPECT_EQ(PostedCommand(), static_cast<WPARAM>(SC_RESTORE)) << "maximize on a maximized form restores";
  // A right release over an icon is not handled and reports so by returning false; over the free
  // caption it would open the system menu.
  EXPECT_FALSE(helper->CaptionMouseUp(Screen(helper->GetBorderIconRect(biSystemMenu)), mbRight));
}

// The framework's menu tracker is replaced for a test by one that answers as the user would.
class ScopedMenuTracker {
 public:
  // The choice is what the menu call returns, as if the user had picked that command; 0 stands for
  // a menu closed without a choice.
  explicit ScopedMenuTracker(UINT AChoice) {
    SetPopupMenuTracker([this, AChoice](HMENU AMenu, POINT) {
      ++shown;
      // Counted inside the callback, while the menu handle is sure to be alive.
      items = GetMenuItemCount(AMenu);
      return AChoice;
    });
  }
  // The installed callback refers to this object, so it has to be replaced before the object goes.
  ~ScopedMenuTracker() { MenuHandlesStart(); }
  int shown = 0;
  int items = 0;
};

TEST_F(RibbonCaptionHelper, RightClickOnTheCaptionShowsTheSystemMenu) {
  const TPoint caption = ribbon->ClientToScreen(TPoint(200, 10));
  {
    // The scope ends this tracker before the next is installed; otherwise its destructor would run
    // later and undo the second one.
    ScopedMenuTracker tracker(SC_MOVE);
    EXPECT_TRUE(helper->CaptionMouseUp(caption, mbRight));
    EXPECT_EQ(tracker.shown, 1);
    EXPECT_EQ(tracker.items, 7);
    EXPECT_EQ(PostedCommand(), static_cast<WPARAM>(SC_MOVE));
  }
  {
    ScopedMenuTracker tracker(0);
    EXPECT_TRUE(helper->CaptionMouseUp(caption, mbRight));
    // Reads the queue directly, because PostedCommand returns 0 both for an empty queue and for a
    // posted command of 0, and the difference is what counts here.
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, form->GetHandle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u) << "a dismissed menu's answer is posted as it is";
    EXPECT_FALSE(helper->CaptionMouseUp(Screen(helper->GetBorderIconRect(biMinimize)), mbRight));
    EXPECT_EQ(tracker.shown, 1) << "not over the border icons";
  }
}

TEST_F(RibbonCaptionHelper, OnceAPressCapturedTheMouseEveryLeftReleaseEndsTheFormsCapture) {
  const TPoint caption = ribbon->ClientToScreen(TPoint(200, 10));
  // The test gives the form the capture itself, before the helper has ever taken it, so the first
  // release must leave it alone.
  SetCapture(form->GetHandle());
  EXPECT_FALSE(helper->CaptionMouseUp(caption, mbLeft));
  EXPECT_EQ(GetCapture(), form->GetHandle()) << "no press has captured the mouse yet";
  ReleaseCapture();
  Click(biSystemMenu, biSystemMenu);
  // Takes the close command off the queue; the result does not matter here.
  PostedCommand();
  EXPECT_EQ(GetCapture(), nullptr);
  SetCapture(form->GetHandle());
  helper->CaptionMouseUp(caption, mbLeft);
  EXPECT_EQ(GetCapture(), nullptr) << "a later release ends the form's capture too";
  // The ribbon now holds the capture in place of the form. The helper must look at who has it
  // before releasing, or it would break a drag in another window.
  SetCapture(ribbon->GetHandle());
  helper->CaptionMouseUp(caption, mbLeft);
  EXPECT_EQ(GetCapture(), ribbon->GetHandle()) << "another window's capture is left alone";
  ReleaseCapture();
}

// Hover feedback draws the icons whatever clip an earlier drawing left on the ribbon's canvas.
TEST_F(RibbonCaptionHelper, TheHotIconIsDrawnThroughAnyClipOfTheRibbonCanvas) {
  ribbon->SetBarManager(new TqzBarManager(form));
  ribbon->GetTabs()->Add();
  const TRect close = helper->GetBorderIconRect(biSystemMenu);
  // Reads the centre of the close icon from the window as shown. Pending messages are dispatched
  // and all windows updated first, so the image holds the latest drawing.
  auto pixel = [&] {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    UpdateAllWindows();
    const PixelImage shot = screen.WindowImage(form->GetHandle());
    const TPoint p = ribbon->ClientToScreen(TPoint(close.Left + close.Width() / 2, close.Top + close.Height() / 2));
    TRect window;
    GetWindowRect(form->GetHandle(), &window);
    // The image covers the whole window with its frame, so the screen point is taken relative to
    // the window's corner and turned into an index: row times width plus column.
    return shot.pixels[size_t(p.Y - window.Top) * shot.width + size_t(p.X - window.Left)];
  };
  const uint32_t normal = pixel();
  HDC dc = ribbon->GetCanvas()->GetHandle();
  // Cuts exactly the close icon out of the canvas. Hover feedback that respected this clip would
  // leave the pixel as it was, and the last check would fail.
  ExcludeClipRect(dc, close.Left, close.Top, close.Right, close.Bottom);
  EXPECT_EQ(HitTest(Screen(close)), HTNOWHERE);
  EXPECT_NE(pixel(), normal) << "the hot close icon";
}

// Each icon is drawn as its kind, minimize and maximize as restore where they would undo the
// form's state, and in the state that the hover, the press and the form's activity give it.
TEST_F(RibbonCaptionHelper, BorderIconsAreDrawnInTheirKindAndState) {
  constexpr TBorderIcon kIcons[] = {biSystemMenu, biMinimize, biMaximize, biHelp};
  struct Case {
    Byte sizeState;
    bool active;
    std::optional<TBorderIcon> pressed, hot;
    Integer kinds[4], states[4];  // close, minimize, maximize, help
  };
  // Read the kinds from the rows: 0 minimize, 1 maximize, 2 restore, 3 close, 4 help. The states
  // are 0 normal, 1 hot, 2 pressed and hot, 3 inactive, 4 hot on an inactive form. In the sixth
  // row maximize is held while the mouse is over minimize, and both are drawn normal: the held
  // icon has lost the mouse, and the other may not light up during a press.
  const Case kCases[] = {
      {0, true, {}, {}, {3, 0, 1, 4}, {0, 0, 0, 0}},
      {1, true, {}, {}, {3, 2, 1, 4}, {0, 0, 0, 0}},
      {2, true, {}, {}, {3, 0, 2, 4}, {0, 0, 0, 0}},
      {0, true, {}, biMaximize, {3, 0, 1, 4}, {0, 0, 1, 0}},
      {0, true, biMaximize, biMaximize, {3, 0, 1, 4}, {0, 0, 2, 0}},
      {0, true, biMaximize, biMinimize, {3, 0, 1, 4}, {0, 0, 0, 0}},
      {0, false, {}, biMinimize, {3, 0, 1, 4}, {3, 4, 3, 3}},
  };
  RibbonSurface surface(ribbon->GetWidth(), 30, clFuchsia);
  for (const Case& c : kCases) {
    SCOPED_TRACE(&c - kCases);
    TqzFormFrameInfo info = helper->GetFrameInfo();
    info.SizeState = c.sizeState;
    info.IsActive = c.active;
    // State and icons are set before the mouse acts, because both can move the rectangles that the
    // press and the hover aim at.
    helper->SetFrameInfo(info);
    helper->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize, biMaximize, biHelp});
    if (c.pressed) {
      // The press comes before the hover, so the mouse can go down on one icon and then be moved
      // to another, as in a drag.
      ASSERT_TRUE(helper->CaptionMouseDown(Screen(helper->GetBorderIconRect(*c.pressed)), mbLeft));
    }
    if (c.hot) HitTest(Screen(helper->GetBorderIconRect(*c.hot)));
    // Hovering can draw icons too, so the list is emptied just before the drawing under test; the
    // count of 4 then belongs to that drawing alone.
    ribbon->drawnIcons.clear();
    helper->DrawCaptionArea(surface.bitmap.GetCanvas());
    ASSERT_EQ(ribbon->drawnIcons.size(), 4u);
    for (Integer i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // Looks the icon up by its rectangle, so the test does not depend on the order in which the
      // icons are drawn.
      auto drawn = std::find_if(ribbon->drawnIcons.begin(), ribbon->drawnIcons.end(),
                                [&](const auto& d) { return d.rect == helper->GetBorderIconRect(kIcons[i]); });
      ASSERT_NE(drawn, ribbon->drawnIcons.end());
      EXPECT_EQ(drawn->kind, c.kinds[i]);
      EXPECT_EQ(drawn->state, c.states[i]);
    }
    // A press leaves the mouse captured, and no release follows in this test, so the capture is
    // dropped before the next case.
    ReleaseCapture();
  }
}

// A minimized form's caption is its whole window: every point is a caption point, the icon slots
// end one row higher, the form icon moves by (4, 2), and minimize restores the form.
TEST_F(RibbonCaptionHelper, AMinimizedFormIsAllCaption) {
  // Both rectangles are copied before the form is described as minimized, since the new layout
  // replaces the helper's own.
  const TRect normalSlot = helper->GetBorderIconRect(biSystemMenu);
  const TRect normalIcon = helper->GetFormIconRect();
  ASSERT_FALSE(IsRectEmpty(&normalIcon));
  TqzFormFrameInfo info = helper->GetFrameInfo();
  info.SizeState = 1;
  // A height of 40 differs from the 30 rows that the ribbon reports, so the next check can tell
  // which of them the caption height comes from.
  info.WindowRect = TRect{0, 0, 160, 40};
  helper->SetFrameInfo(info);
  EXPECT_EQ(helper->FormCaptionHeight(), 40) << "the window's height";
  // As high as the ribbon's caption strip, the slots and the icon compare with the normal ones.
  info.WindowRect = TRect{0, 0, 160, 30};
  helper->SetFrameInfo(info);
  const TRect slot = helper->GetBorderIconRect(biSystemMenu);
  // The right edge now comes from the described window less its border and not from the client
  // area. With a border of 4 and a slot of 18, the slot would run from 138 to 156.
  EXPECT_EQ(slot, (TRect{160 - helper->FormBorderWidths().Left - normalSlot.Width(), normalSlot.Top,
                         160 - helper->FormBorderWidths().Left, normalSlot.Bottom - 1}));
  TRect icon = normalIcon;
  OffsetRect(&icon, 4, 2);
  EXPECT_EQ(helper->GetFormIconRect(), icon);
  // A point far outside the window still counts, so callers cannot use this answer for a minimized
  // form to find out whether the mouse is over it.
  EXPECT_TRUE(helper->IsCaptionPoint(-500, 3000));
  Click(biMinimize, biMinimize);
  EXPECT_EQ(PostedCommand(), static_cast<WPARAM>(SC_RESTORE)) << "minimize on a minimized form restores";
}

TEST_F(RibbonCaptionHelper, SizeableFormsAreRoundAtEveryCornerFixedOnesAtTheTop) {
  TRect r;
  GetWindowRect(form->GetHandle(), &r);
  const Integer w = r.Width(), h = r.Height();
  struct Case {
    TFormBorderStyle style;
    bool bottomRound;
  };
  for (const Case& c : {Case{bsSizeable, true}, Case{bsDialog, false}}) {
    Describe(c.style, 0);
    // The region belongs to the caller: the test deletes it at the end of each round.
    HRGN region = helper->CreateWindowRegion();
    ASSERT_NE(region, nullptr);
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, w / 2, h / 2));
    // The bottom left pixel decides between the styles: it is cut off on a sizeable form and kept
    // on a dialog. The negation turns the BOOL into a bool that can be compared with the table.
    EXPECT_EQ(!PtInRegion(region, 0, h - 1), c.bottomRound);
    DeleteObject(region);
  }
}

TEST_F(RibbonCaptionHelper, DrawsTheCaptionWithItsIconsThroughTheScheme) {
  // The ribbon below the caption is as high as its groups, as on a ribbon form.
  ribbon->SetBarManager(new TqzBarManager(form));
  ribbon->GetTabs()->Add();
  // Makes maximize hot, so the drawing and the saved picture include a highlighted icon.
  HitTest(Screen(helper->GetBorderIconRect(biMaximize)));
  RibbonSurface surface(ribbon->GetWidth(), 30, clFuchsia);
  helper->DrawCaptionArea(surface.bitmap.GetCanvas());
  const TRect close = helper->GetBorderIconRect(biSystemMenu);
  // Compares the middle of the close icon with a point of bare caption: the icon must stand out
  // from it. The next check makes sure that the bare caption was painted at all and does not show
  // the fuchsia filling.
  EXPECT_NE(surface.At(close.Left + close.Width() / 2, close.Top + close.Height() / 2), surface.At(200, 2));
  EXPECT_NE(surface.At(200, 2), static_cast<COLORREF>(ColorToRGB(clFuchsia)));
  SaveRibbonPicture(surface, "ribbon-form-caption");
}

TEST_F(RibbonCaptionHelper, APlainFormGivesTheRibbonNoCaptionStrip) {
  auto* plain = new TForm(nullptr, 0);
  auto* other = TClassOf<TqzRibbon>(TqzRibbon::ClassInfo()).Create(plain);
  other->SetParent(plain);
  plain->Show();
  // Taken before the takeover, to show that the ribbon does not grow when the form offers no
  // caption strip.
  const Integer height = other->GetHeight();
  other->SetSupportNonClientDrawing(true);
  // The helper exists even though the caption height is 0, so its presence does not prove that the
  // ribbon has a strip to draw in.
  EXPECT_NE(other->GetFormCaptionHelper(), nullptr);
  EXPECT_EQ(other->GetFormCaptionHeight(), 0);
  EXPECT_EQ(other->GetHeight(), height);
  other->SetSupportNonClientDrawing(false);
  // Switching the support off removes the helper, so a pointer to it must not be kept past that
  // call.
  EXPECT_EQ(other->GetFormCaptionHelper(), nullptr);
  delete plain;
}

}  // namespace

// ---- On a ribbon form ------------------------------------------------------------------------

namespace {

class RibbonOnRibbonForm : public testing::Test {
 protected:
  // The ribbon is complete with its manager and two tabs, and the form is shown, before the
  // caption is taken over; the takeover then works on an existing window. The pump at the end
  // delivers what all this has posted.
  void SetUp() override {
    SetDisplayBackend(&screen);
    form = new TqzRibbonForm(nullptr, 0);
    form->SetBounds(0, 0, 520, 320);
    form->SetCaption("Video Converter");
    auto* manager = new TqzBarManager(form);
    ribbon = TClassOf<TqzRibbon>(TqzRibbon::ClassInfo()).Create(form);
    ribbon->SetParent(form);
    ribbon->SetBarManager(manager);
    ribbon->GetTabs()->Add()->SetCaption("Home");
    ribbon->GetTabs()->Add()->SetCaption("View");
    form->Show();
    ribbon->SetSupportNonClientDrawing(true);
    Pump();
  }
  void TearDown() override {
    delete form;
    SetDisplayBackend(nullptr);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  HeadlessBackend screen;
  TqzRibbonForm* form = nullptr;
  TqzRibbon* ribbon = nullptr;
};

TEST_F(RibbonOnRibbonForm, TheRibbonDrawsTheCaptionStripAboveItsTabs) {
  TqzRibbonFormCaptionHelper* helper = ribbon->GetFormCaptionHelper();
  // Form and ribbon share one helper: the form asks it about messages and gives it the frame info,
  // while the ribbon creates and removes it.
  ASSERT_EQ(form->GetCaptionHelper(), helper);
  EXPECT_EQ(helper->GetFrameInfo().Wnd, form->GetHandle());
  const Integer caption = ribbon->GetFormCaptionHeight();
  // The strip must hold the caption or the buttons, whichever is higher, and 6 rows more. With
  // metrics of 20 and 18 that is max(19, 18) + 6 = 25.
  EXPECT_GE(caption, std::max(GetSystemMetrics(SM_CYCAPTION) - 1, GetSystemMetrics(SM_CYSIZE)) + 6);
  // The tabs begin where the caption ends. After the caption is given back they must move up to 0,
  // which the end of the test checks.
  EXPECT_EQ(ribbon->GetViewInfo()->GetTabsViewInfo()->GetBounds().Top, caption);
  EXPECT_FALSE(IsRectEmpty(&ribbon->GetViewInfo()->GetCaptionBounds()));
  TRect client;
  GetClientRect(form->GetHandle(), &client);
  EXPECT_EQ(helper->GetBorderIconRect(biSystemMenu).Right, client.Right);
  const char* root = std::getenv("TAVREN_TEST_OUTPUT");
  // A picture is written only when an output folder is named; the other checks run either way.
  if (root && *root) {
    ribbon->SetDocumentName("clip.avi");
    Pump();
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), std::string(root) + "/ribbon-form.png"));
  }
  ribbon->SetSupportNonClientDrawing(false);
  EXPECT_EQ(form->GetCaptionHelper(), nullptr);
  EXPECT_EQ(ribbon->GetFormCaptionHeight(), 0);
  EXPECT_EQ(ribbon->GetViewInfo()->GetTabsViewInfo()->GetBounds().Top, 0);
}

// Taking the caption over or giving it back shows the quick access toolbar and the active tab's
// groups exactly while the ribbon shows, also while the ribbon is locked against layouts.
TEST_F(RibbonOnRibbonForm, TakingTheCaptionShowsTheToolbarAndTheGroupsExactlyWhileTheRibbonShows) {
  TqzBar* quick = ribbon->GetBarManager()->GetBars()->AddBar();
  quick->SetVisible(true);
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  Pump();
  TqzRibbonQuickAccessDockControl* strip = ribbon->GetQuickAccessToolbar()->GetDockControl();
  TqzRibbonGroupsDockControl* groups = ribbon->GetActiveTab()->GetDockControl();
  ASSERT_TRUE(strip->GetVisible());
  ASSERT_TRUE(groups->GetVisible());
  // The lock keeps a layout from putting the visibility right, so the change seen below must come
  // from the takeover itself.
  ribbon->BeginUpdate();
  // Both are set against the ribbon's state by hand. Were they left visible, the check would pass
  // even if the call did nothing.
  strip->SetVisible(false);
  groups->SetVisible(false);
  ribbon->SetSupportNonClientDrawing(false);
  EXPECT_TRUE(strip->GetVisible());
  EXPECT_TRUE(groups->GetVisible());
  ribbon->EndUpdate();
  // A form too low hides the ribbon, and with it both.
  form->SetBounds(0, 0, 520, 200);
  Pump();
  ASSERT_TRUE(ribbon->GetHidden());
  ribbon->BeginUpdate();
  // The same trick the other way round: the hidden ribbon's parts are shown by force, and the
  // takeover has to hide them again.
  strip->SetVisible(true);
  groups->SetVisible(true);
  ribbon->SetSupportNonClientDrawing(true);
  EXPECT_FALSE(strip->GetVisible());
  EXPECT_FALSE(groups->GetVisible());
  ribbon->EndUpdate();
}

// In the caption the quick access toolbar keeps to the caption text's strip: it starts 4 pixels
// into it without an application button and leaves 50 pixels of it free at the right (outside a
// composition frame), hiding the links that do not fit.
TEST_F(RibbonOnRibbonForm, InTheCaptionTheQuickAccessToolbarKeepsToTheCaptionTextsStrip) {
  ribbon->GetApplicationButton()->SetVisible(false);
  TqzBar* quick = ribbon->GetBarManager()->GetBars()->AddBar();
  // Forty captioned buttons are far more than the strip of a form 520 pixels wide can hold, so the
  // toolbar is forced to its limit and has to hide links.
  for (Integer i = 0; i < 40; ++i) {
    auto* button = new TqzBarButton(form);
    button->SetCaption("Command " + IntToStr(i + 1));
    quick->GetItemLinks()->AddLinkForItem(button);
  }
  quick->SetVisible(true);
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  Pump();
  TqzRibbonViewInfo* info = ribbon->GetViewInfo();
  ASSERT_TRUE(info->IsQuickAccessToolbarInCaption(false));
  ASSERT_FALSE(info->GetUseCompositionFrame());
  const TRect text = ribbon->GetFormCaptionHelper()->GetCaptionTextRect();
  const TRect bar = info->GetQuickAccessToolbarRect();
  EXPECT_EQ(bar.Left, text.Left + 4);
  EXPECT_LE(bar.Right, text.Right - 50);
  // The bar ends after a whole link, so some space may stay unused. If the text strip ended at
  // 470, the bar would have to end after 300 and at 420 at the latest.
  EXPECT_GT(bar.Right, text.Right - 50 - 120) << "the strip is used up to its end";
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), std::string(root) + "/ribbon-form-quick-access.png"));
  }
}

TEST_F(RibbonOnRibbonForm, TheFormAnswersItsCaptionThroughTheHelper) {
  TqzRibbonFormCaptionHelper* helper = ribbon->GetFormCaptionHelper();
  const TRect close = helper->GetBorderIconRect(biSystemMenu);
  const TPoint onClose = ribbon->ClientToScreen(TPoint(close.Left + 3, close.Top + 3));
  // The ribbon covers the caption, so it answers HTTRANSPARENT to pass the question to the window
  // beneath. The form then asks the helper and gives the real answer, which the next check reads.
  EXPECT_EQ(SendMessage(ribbon->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(onClose.X, onClose.Y)), HTTRANSPARENT);
  EXPECT_EQ(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(onClose.X, onClose.Y)), HTNOWHERE);
  const TPoint onCaption = ribbon->ClientToScreen(TPoint(250, 8));
  EXPECT_EQ(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(onCaption.X, onCaption.Y)), HTCAPTION);
  // The button messages carry HTNOWHERE, the same code that the form's hit test gave for this
  // point, as they would with a real mouse.
  SendMessage(form->GetHandle(), WM_NCLBUTTONDOWN, HTNOWHERE, MAKELPARAM(onClose.X, onClose.Y));
  SendMessage(form->GetHandle(), WM_NCLBUTTONUP, HTNOWHERE, MAKELPARAM(onClose.X, onClose.Y));
  // The release only posts the close command; the form closes when the command is dispatched here.
  Pump();
  EXPECT_FALSE(form->GetVisible()) << "the close icon's command closed the form";
}

// With the mouse captured for the form, the release reaches the form as a client message.
TEST_F(RibbonOnRibbonForm, AMouseClickOnTheCloseIconClosesTheForm) {
  const TRect close = ribbon->GetFormCaptionHelper()->GetBorderIconRect(biSystemMenu);
  ScriptClick(ribbon->ClientToScreen(TPoint(close.Left + close.Width() / 2, close.Top + close.Height() / 2)));
  Pump();
  Pump();
  // Closing must not leave the mouse captured or the icon pressed, even though the release took
  // another path than the press.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(ribbon->GetFormCaptionHelper()->GetPressedIcon(), TqzRibbonFormCaptionHelper::iiNone);
  EXPECT_FALSE(form->GetVisible());
}

TEST_F(RibbonOnRibbonForm, CtrlF1OnTheFormMinimizesTheRibbon) {
  SendMessage(form->GetHandle(), WM_KEYDOWN, VK_F1, 0);
  EXPECT_TRUE(ribbon->GetShowTabGroups());
}

// A status bar that draws into its form's bottom border; a component, not reference counted.
class TBorderStatusBar : public TObject, public virtual IqzRibbonStatusBarPainter {
  TAVREN_CLASS(TBorderStatusBar, TObject)
 public:
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  // A count of -1 is the usual sign for an object without reference counting. The status bars
  // below are local variables, so releasing an interface must not delete them.
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
  // Decides by form, so a ribbon can tell the status bar of its own form from those of others in
  // the list.
  bool ServesForm(TCustomForm* AForm) override { return AForm == form; }
  Integer GetStatusBarHeight() override { return 22; }
  Integer GetCornerState(bool ALeft) override { return ALeft ? 1 : 0; }
  TCustomForm* form = nullptr;
};
TAVREN_CLASS_IMPL(TBorderStatusBar)

TEST_F(RibbonOnRibbonForm, AStatusBarOfTheFormTakesTheBottomBorderAndItsCorners) {
  TRect window;
  GetWindowRect(form->GetHandle(), &window);
  TqzFormFrameInfo info = ribbon->GetFormCaptionHelper()->GetFrameInfo();
  // The active state is set in the copy, so the drawings before and after share one state and
  // differ by the status bar alone.
  info.IsActive = true;
  // Paints the borders into a fresh surface and picks one pixel from the left and one from the
  // right border, 10 rows above the bottom. That is within the 22 rows of the status bar, so its
  // corners show there.
  auto borders = [&] {
    RibbonSurface surface(window.Width(), window.Height(), clFuchsia);
    ribbon->DrawNonClientBorders(surface.bitmap.GetCanvas(), ribbon->GetBorderWidths(), info);
    return std::pair(surface.At(1, window.Height() - 10), surface.At(window.Width() - 2, window.Height() - 10));
  };
  const auto plain = borders();
  EXPECT_EQ(ribbon->GetBorderWidths().Bottom, 4);

  TBorderStatusBar other, mine;
  // Owned by the main form and freed with it; the status bar merely points to it.
  other.form = new TForm(form, 0);
  mine.form = form;
  TObject unrelated;
  // The result is the number of listed painters. An object that lacks the painter interface is not
  // listed, so the count stays 0.
  EXPECT_EQ(ribbon->AddStatusBarPainter(&unrelated), 0);
  EXPECT_EQ(ribbon->AddStatusBarPainter(&other), 1);
  EXPECT_FALSE(ribbon->HasStatusBarInBorder()) << "neither serves this form";
  EXPECT_EQ(ribbon->AddStatusBarPainter(&mine), 2);
  EXPECT_EQ(ribbon->AddStatusBarPainter(&mine), 2) << "listed once";
  EXPECT_TRUE(ribbon->HasStatusBarInBorder());
  // The bottom border shrinks from 4 to 1 because the status bar now fills that space. Code that
  // caches border widths has to read them again after a painter is added or removed.
  EXPECT_EQ(ribbon->GetBorderWidths().Bottom, 1);
  const auto corners = borders();
  EXPECT_NE(corners.first, plain.first) << "the left corner takes the status bar's look";
  EXPECT_NE(corners.second, plain.second);

  ribbon->RemoveStatusBarPainter(&mine);
  EXPECT_FALSE(ribbon->HasStatusBarInBorder());
  ribbon->SetSupportNonClientDrawing(false);
  ribbon->AddStatusBarPainter(&mine);
  EXPECT_FALSE(ribbon->HasStatusBarInBorder()) << "only while the ribbon draws the frame";
  // The painters are locals and the ribbon outlives them, so they are taken off its list before
  // the test returns.
  ribbon->RemoveStatusBarPainter(&mine);
  ribbon->RemoveStatusBarPainter(&other);
  ribbon->RemoveStatusBarPainter(&unrelated);
}

TEST_F(RibbonOnRibbonForm, TheDocumentNameLeadsTheCaptionInItsOwnColour) {
  ribbon->GetFonts()->SetDocumentNameColor(clRed);
  const TqzFormFrameInfo info = ribbon->GetFormCaptionHelper()->GetFrameInfo();
  // Draws the caption and returns the first and last column that hold pure red, or -1 for both
  // when there is none. Red is the document name's own colour, so the span shows where the name
  // stands.
  auto redColumns = [&] {
    RibbonSurface surface(ribbon->GetWidth(), ribbon->GetFormCaptionHeight(), clFuchsia);
    ribbon->GetPainter()->DrawFormCaption(surface.bitmap.GetCanvas(), surface.bitmap.GetCanvas()->GetClipRect(), info);
    const TRect text = ribbon->GetViewInfo()->GetCaptionBounds();
    std::pair<Integer, Integer> span{-1, -1};
    for (Integer x = text.Left; x < text.Right; ++x)
      for (Integer y = text.Top; y < text.Bottom; ++y)
        if (surface.At(x, y) == ColorToRGB(clRed)) {
          if (span.first < 0) span.first = x;
          span.second = x;
        }
    return span;
  };
  EXPECT_EQ(redColumns().first, -1) << "no document name";
  EXPECT_EQ(ribbon->GetFormCaptionText(), "Video Converter");
  ribbon->SetDocumentName("clip.avi");
  // The name goes in front of the form's caption with a dash between. Without a name, the check
  // before this shows the form's caption alone.
  EXPECT_EQ(ribbon->GetFormCaptionText(), "clip.avi - Video Converter");
  const auto span = redColumns();
  ASSERT_GE(span.first, 0);
  const TRect text = ribbon->GetViewInfo()->GetCaptionBounds();
  EXPECT_LT(span.first - text.Left, 3) << "the name leads";
  // The red may not reach past the width of the name, the dash and one letter of the form's
  // caption, so the caption behind the name must have another colour.
  EXPECT_LT(span.second - span.first, ribbon->GetCanvas()->TextWidth("clip.avi - V")) << "only the name is red";
}

// Visual styles that record the glowing texts they are asked for.
class TGlowTheme : public ThemeProvider {
 public:
  BOOL IsThemeActive() override { return TRUE; }
  BOOL IsAppThemed() override { return TRUE; }
  // Any handle other than null will do: it tells the caller that the theme could be opened, and
  // nothing here looks behind it.
  HTHEME OpenThemeData(HWND, const char16_t*) override { return reinterpret_cast<HTHEME>(1); }
  HRESULT CloseThemeData(HTHEME) override { return S_OK; }
  HRESULT DrawThemeTextEx(HTHEME, HDC, int, int, const char16_t* AText, int, DWORD AFlags, RECT* ARect,
                          const DTTOPTS* AOptions) override {
    // The arguments are pointers into the caller's memory, so the values are copied for the checks
    // that follow the call.
    text = AText;
    flags = AFlags;
    rect = *ARect;
    options = *AOptions;
    return S_OK;
  }
  std::u16string text;
  DWORD flags = 0;
  TRect rect;
  DTTOPTS options;
};

TEST_F(RibbonOnRibbonForm, OverTheCompositionFrameTheCaptionGlowsUnlessMaximized) {
  TGlowTheme theme;
  SetThemeProvider(&theme);
  // Announces the new provider as a change of the visual styles would be, so that what was read
  // from the old one is read again. The test ends with the same pair of calls, because the theme
  // is a local variable.
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  RibbonSurface surface(400, 30, clBlack);
  TCanvas* canvas = surface.bitmap.GetCanvas();
  canvas->GetFont()->SetColor(clNavy);
  const Integer width = canvas->TextWidth("Video Converter");
  // The rectangle starts at 10 and is 390 wide. What reaches the theme starts at 0 and is as wide
  // as the text plus 20, twice the glow size of 10, so the glow has room on both sides.
  ribbon->GetPainter()->DrawGlowingCaptionText(canvas, TRect{10, 0, 400, 30}, "Video Converter", false);
  EXPECT_EQ(theme.text, u"Video Converter");
  EXPECT_EQ(theme.flags, 34853u);
  EXPECT_EQ(theme.rect, TRect(0, 0, width + 20, 30)) << "narrowed to the text and its glow";
  EXPECT_EQ(theme.options.iGlowSize, 10);
  EXPECT_EQ(theme.options.crText, ColorToRGB(clNavy));
  EXPECT_EQ(theme.options.dwFlags, DTT_TEXTCOLOR | DTT_GLOWSIZE | DTT_COMPOSITED);
  // Too narrow: the text ends in an ellipsis within the width less the glow's room.
  ribbon->GetPainter()->DrawGlowingCaptionText(canvas, TRect{0, 0, width / 2 + 20, 30}, "Video Converter", false);
  EXPECT_EQ(theme.text.substr(theme.text.size() - 3), u"...");
  EXPECT_LE(theme.rect.Width(), width / 2 + 20);
  // Maximized: plain white text, no theme.
  theme.text.clear();
  ribbon->GetPainter()->DrawGlowingCaptionText(canvas, TRect{0, 0, 400, 30}, "Video Converter", true);
  EXPECT_TRUE(theme.text.empty());
  // Looks for a single white pixel and stops at the first. The surface is black, so white can come
  // only from the text.
  bool white = false;
  for (Integer x = 0; x < width && !white; ++x)
    for (Integer y = 0; y < 30 && !white; ++y) white = surface.At(x, y) == ColorToRGB(clWhite);
  EXPECT_TRUE(white);
  SetThemeProvider(nullptr);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

// A desktop that composes: it records how far each window's frame reaches into its client area
// and reports where it puts the caption buttons.
class TComposingDwm : public DwmProvider {
 public:
  HRESULT DwmIsCompositionEnabled(BOOL* AEnabled) override {
    *AEnabled = TRUE;
    return S_OK;
  }
  // Keeps the top margin of every call in order, so a test can check the last height as well as
  // the calls that were left out.
  HRESULT DwmExtendFrameIntoClientArea(HWND, const MARGINS* AMargins) override {
    tops.push_back(AMargins->cyTopHeight);
    return S_OK;
  }
  HRESULT DwmGetWindowAttribute(HWND, DWORD AAttribute, void* AValue, DWORD ASize) override {
    // Answers just the question about the button bounds, and only for a buffer of the right size;
    // anything else fails and leaves the caller's memory untouched.
    if (AAttribute != DWMWA_CAPTION_BUTTON_BOUNDS || ASize != sizeof(RECT)) return E_FAIL;
    *static_cast<RECT*>(AValue) = buttons;
    return S_OK;
  }
  std::vector<int> tops;
  // The place of the buttons, 100 pixels wide and 20 high. Tests press at (450, 10), which is its
  // middle.
  RECT buttons{400, 0, 500, 20};
};

// Composition on for as long as it lives, whatever version the platform reports.
struct ComposingDesktop {
  // The provider has to be set before the binding, which then finds it. The destructor goes the
  // other way round, so nothing stays bound to the member that is about to be destroyed.
  ComposingDesktop() {
    SetDwmProvider(&dwm);
    kvDWMApiBind();
  }
  ~ComposingDesktop() {
    kvDWMApiEnd();
    SetDwmProvider(nullptr);
  }
  TComposingDwm dwm;
};

TEST(RibbonSkins, OnGlassTheQuickAccessToolbarTakesTheGlassPiecesInEveryState) {
  TqzCustomRibbonSkin* skin = RibbonSkin("Blue");
  // The toolbar in the caption (flag A) beside the application button, active or not.
  auto draw = [&](bool ANoGlass, bool AActive) {
    RibbonSurface surface(120, 30, clBlack);
    skin->DrawQuickAccessToolbar(surface.DC(), TRect{0, 0, 120, 26}, ANoGlass, AActive, true, true, false);
    std::vector<COLORREF> pixels;
    for (Integer y = 0; y < 30; ++y)
      for (Integer x = 0; x < 120; ++x) pixels.push_back(surface.At(x, y));
    return pixels;
  };
  const auto plainActive = draw(false, true);
  const auto plainInactive = draw(false, false);
  EXPECT_NE(plainActive, plainInactive) << "without composition the caption's pieces follow the active state";
  // Declared outside the block because composition must be off again before the results are
  // compared, while the pixels have to outlive it.
  std::vector<COLORREF> glassActive, glassInactive, refusedActive;
  {
    ComposingDesktop desktop;
    glassActive = draw(false, true);
    glassInactive = draw(false, false);
    // The first flag refuses the glass although composition is on, so the result must equal the
    // drawing made without composition.
    refusedActive = draw(true, true);
  }
  EXPECT_NE(glassActive, plainActive);
  EXPECT_EQ(glassActive, glassInactive) << "the glass pieces have one look";
  EXPECT_EQ(refusedActive, plainActive) << "a form that wants no glass keeps the caption's pieces";
}

// Visual styles that draw the glowing text as a composing desktop does: the text in its colour
// on a white glow.
class TDrawingGlowTheme : public TGlowTheme {
 public:
  HRESULT DrawThemeTextEx(HTHEME ATheme, HDC DC, int APart, int AState, const char16_t* AText, int ACount, DWORD AFlags,
                          RECT* ARect, const DTTOPTS* AOptions) override {
    // The recording of the base class still happens, so this theme can also serve where the
    // arguments are checked.
    TGlowTheme::DrawThemeTextEx(ATheme, DC, APart, AState, AText, ACount, AFlags, ARect, AOptions);
    const std::string text = UTF8Encode(AText);
    RECT extent = *ARect;
    // Measures first, without drawing. In a rectangle 120 wide, a text of 100 is measured from 0
    // to 100 and then moved by 10, which is where the centred drawing puts it.
    DrawText(DC, text.c_str(), -1, &extent, AFlags | DT_CALCRECT);
    // DT_CALCRECT measures from the left: the glow goes where the centred text lands.
    OffsetRect(&extent, ((ARect->Right - ARect->Left) - (extent.Right - extent.Left)) / 2, 0);
    // The old brush and pen are kept and selected again below, so the caller gets its device
    // context back as it was. Stock objects need no deleting.
    HGDIOBJ oldBrush = SelectObject(DC, GetStockObject(WHITE_BRUSH));
    HGDIOBJ oldPen = SelectObject(DC, GetStockObject(WHITE_PEN));
    // The glow is drawn before the text and reaches 6 pixels beyond it on either side; in the
    // other order it would cover the letters.
    RoundRect(DC, extent.Left - 6, ARect->Top + 2, extent.Right + 6, ARect->Bottom - 2, 12, 12);
    SelectObject(DC, oldPen);
    SelectObject(DC, oldBrush);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, AOptions->crText);
    DrawText(DC, text.c_str(), -1, ARect, AFlags);
    return S_OK;
  }
};

// Saves the form as a composing desktop shows it: the caption glowing through the visual
// styles, and glass in the frame and the top ACaption rows of the client area wherever the
// window left its pixels transparent (blended where they are translucent).
void SaveGlassPicture(TForm* AForm, Integer ACaption) {
  if (!std::getenv("TAVREN_TEST_OUTPUT")) return;
  TDrawingGlowTheme theme;
  SetThemeProvider(&theme);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  // Frame, client area and child windows are all painted before the call returns, so the surface
  // read next shows them drawn with this theme.
  RedrawWindow(AForm->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  UpdateAllWindows();
  PixelSurface window;
  ASSERT_TRUE(GetWindowSurface(AForm->GetHandle(), &window));
  const TPoint client = AForm->ClientToScreen(TPoint(0, 0));
  TRect bounds;
  GetWindowRect(AForm->GetHandle(), &bounds);
  // The client area in the coordinates of the window's image, which starts at the corner of the
  // frame and not of the client area.
  const TRect inner(client.X - bounds.Left, client.Y - bounds.Top, client.X - bounds.Left + AForm->GetClientWidth(),
                    client.Y - bounds.Top + AForm->GetClientHeight());
  const Integer glassBottom = inner.Top + ACaption;
  RibbonSurface surface(window.width, window.height, clBlack);
  for (int y = 0; y < window.height; ++y)
    for (int x = 0; x < window.width; ++x) {
      // Each pixel holds alpha in the top byte, then red, green and blue.
      const uint32_t pixel = window.Row32(y)[x];
      int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      const int alpha = pixel >> 24;
      const bool glass = y < glassBottom || !PtInRect(&inner, POINT{x, y});
      // A pixel with colour but no alpha comes from drawing that does not write alpha, so it
      // counts as solid. An entirely zero pixel is clear: in row 10 it becomes (186, 209, 234),
      // the plain glass. At alpha 255 the cover is 0 and the pixel stays as it is.
      if (glass && (pixel == 0 || alpha > 0)) {
        // Light blue glass, a little darker towards the bottom, under the premultiplied pixel.
        const int shade = std::min(y, 40);
        const int cover = 255 - alpha;
        r += (196 - shade) * cover / 255;
        g += (214 - shade / 2) * cover / 255;
        b += (236 - shade / 4) * cover / 255;
      }
      // The sums are capped at 255, because a channel above that would be cut down to its low
      // byte.
      SetPixel(surface.DC(), x, y, RGB(std::min(r, 255), std::min(g, 255), std::min(b, 255)));
    }
  SetThemeProvider(nullptr);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
  EXPECT_TRUE(SaveRibbonPicture(surface, "ribbon-form-glass"));
}

TEST_F(RibbonOnRibbonForm, OverTheCompositionFrameTheCaptionStripIsGlass) {
  auto* quick = ribbon->GetBarManager()->GetBars()->AddBar();
  ribbon->GetBarManager()->SetImages(NewColourImages(form, 16, 2));
  for (const char* caption : {"Save", "Undo"}) {
    auto* button = new TqzBarButton(form);
    button->SetCaption(caption);
    // The number of links before this one is added serves as the image index, so the two buttons
    // get images 0 and 1.
    button->SetImageIndex(quick->GetItemLinks()->GetCount());
    quick->GetItemLinks()->AddLinkForItem(button);
  }
  quick->SetVisible(true);
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  Pump();
  ASSERT_TRUE(ribbon->GetViewInfo()->IsQuickAccessToolbarInCaption(false));
  // Composition starts after the fixture laid the caption out without it, so the form has to be
  // resized before the new layout can be checked.
  ComposingDesktop desktop;
  TComposingDwm& dwm = desktop.dwm;
  // Composition came on: the next size of the form lays the caption out for it.
  form->SetWidth(form->GetWidth() + 20);
  Pump();
  TqzRibbonFormCaptionHelper* helper = ribbon->GetFormCaptionHelper();
  EXPECT_TRUE(UsesGlassFrame(helper->GetFrameInfo()));
  EXPECT_TRUE(ribbon->GetViewInfo()->GetUseCompositionFrame());
  const Integer caption = ribbon->GetFormCaptionHeight();
  // On glass the strip also takes in the top of the form's frame, because the client area reaches
  // up over it.
  EXPECT_GE(caption, GetFormFrameInsets(form->GetHandle()).Top + GetSystemMetrics(SM_CYCAPTION));
  ASSERT_FALSE(dwm.tops.empty());
  EXPECT_EQ(dwm.tops.back(), caption) << "the glass reaches down over the caption strip";
  EXPECT_EQ(helper->GetBorderIconsArea(), TRect(dwm.buttons)) << "the desktop's own caption buttons";
  // The desktop's buttons take the presses, not the helper.
  TRect window;
  GetWindowRect(ribbon->GetHandle(), &window);
  // The point lies within the buttons that the desktop reports, from 400 to 500. Returning false
  // leaves the press to the desktop.
  EXPECT_FALSE(helper->CaptionMouseDown(TPoint(window.Left + 450, window.Top + 10), mbLeft));
  SaveGlassPicture(form, caption);
  // Leaving the caption gives the glass back.
  ribbon->SetSupportNonClientDrawing(false);
  EXPECT_EQ(dwm.tops.back(), 0);
}

// The quick access toolbar in the caption, with two buttons and a combo, and composition that
// can be switched on.
class GlassQuickAccess : public RibbonOnRibbonForm {
 protected:
  // The links are added in a fixed order: the two buttons are 0 and 1, the combo is 2, and the
  // combo test addresses it by that number.
  void SetUp() override {
    RibbonOnRibbonForm::SetUp();
    quick = ribbon->GetBarManager()->GetBars()->AddBar();
    ribbon->GetBarManager()->SetImages(NewColourImages(form, 16, 2));
    for (const char* caption : {"Save", "Undo"}) {
      auto* button = new TqzBarButton(form);
      button->SetCaption(caption);
      button->SetImageIndex(quick->GetItemLinks()->GetCount());
      quick->GetItemLinks()->AddLinkForItem(button);
    }
    auto* combo = new TqzBarCombo(form);
    combo->SetText("Wg");
    quick->GetItemLinks()->AddLinkForItem(combo);
    quick->SetVisible(true);
    ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
    Pump();
  }
  // The form goes first, while composition still answers its calls; the optional is emptied
  // afterwards, and that removes the provider.
  void TearDown() override {
    RibbonOnRibbonForm::TearDown();
    desktop.reset();
  }
  // Composition comes on: the next size of the form lays the caption out for it.
  void Compose() {
    desktop.emplace();
    // The width really changes by 20, as setting the same size might bring no new layout.
    form->SetWidth(form->GetWidth() + 20);
    Pump();
    ASSERT_TRUE(ribbon->GetViewInfo()->GetUseCompositionFrame());
    ASSERT_TRUE(Window()->PaintsOnGlass());
  }
  // Asked for afresh at each use, so the tests hold no pointer to a bar control that a new layout
  // might replace.
  TqzRibbonQuickAccessBarControl* Window() { return dynamic_cast<TqzRibbonQuickAccessBarControl*>(quick->GetBarControl()); }
  TqzBarItemControl* Control(Integer AIndex) { return quick->GetItemLinks()->GetLink(AIndex)->GetControl(); }
  // The window's client area printed into a surface filled with AFill beforehand.
  std::vector<COLORREF> Printed(TColor AFill, const TRect& APart) {
    RibbonSurface surface(Window()->GetClientWidth(), Window()->GetClientHeight(), AFill);
    SendMessage(Window()->GetHandle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.DC()), PRF_CLIENT);
    return Pixels(surface, APart);
  }
  static std::vector<COLORREF> Pixels(RibbonSurface& ASurface, const TRect& APart) {
    std::vector<COLORREF> pixels;
    for (Integer y = APart.Top; y < APart.Bottom; ++y)
      for (Integer x = APart.Left; x < APart.Right; ++x) pixels.push_back(ASurface.At(x, y));
    return pixels;
  }

  std::optional<ComposingDesktop> desktop;
  TqzBar* quick = nullptr;
};

// A hook procedure is a plain function and cannot carry a test's state, so the log, the watched
// window and the hook handle are kept here.
std::vector<std::pair<UINT, LPARAM>> paintMessages;
HWND paintWatched = nullptr;
HHOOK paintHook = nullptr;

// Sees messages as they are sent to any window of the thread, and logs only the two of interest
// for the watched one. Each call is passed on so that other hooks keep working.
LRESULT RecordPaintMessages(int ACode, WPARAM AParam, LPARAM ACall) {
  auto* call = reinterpret_cast<CWPSTRUCT*>(ACall);
  if (call->hwnd == paintWatched && (call->message == WM_ERASEBKGND || call->message == WM_PRINTCLIENT))
    paintMessages.emplace_back(call->message, call->lParam);
  return CallNextHookEx(paintHook, ACode, AParam, ACall);
}

// The messages that a repaint of the window sends it.
std::vector<std::pair<UINT, LPARAM>> RepaintMessages(HWND AWindow) {
  paintMessages.clear();
  paintWatched = AWindow;
  paintHook = SetWindowsHookEx(WH_CALLWNDPROC, RecordPaintMessages, nullptr, GetCurrentThreadId());
  // The repaint is carried out within this call, so the messages are logged before the hook is
  // removed on the next line.
  RedrawWindow(AWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  UnhookWindowsHookEx(paintHook);
  paintWatched = nullptr;
  return paintMessages;
}

// On glass the window paints through the theme's buffered paint, which erases and prints its
// client area; its items are drawn off-screen over black, whatever stood where they are copied.
TEST_F(GlassQuickAccess, OnGlassTheToolbarPaintsThroughTheBufferedPaintWithItsItemsOverBlack) {
  ASSERT_TRUE(ribbon->GetViewInfo()->IsQuickAccessToolbarInCaption(false));
  EXPECT_FALSE(Window()->PaintsOnGlass());
  // The empty log is the counterpart of the check after Compose: it shows that the erase and print
  // messages come from painting on glass.
  EXPECT_TRUE(RepaintMessages(Window()->GetHandle()).empty()) << "off glass the framework's own buffer serves";
  Compose();
  using TPaintMessages = std::vector<std::pair<UINT, LPARAM>>;
  EXPECT_EQ(RepaintMessages(Window()->GetHandle()),
            (TPaintMessages{{WM_ERASEBKGND, 0}, {WM_PRINTCLIENT, static_cast<LPARAM>(PRF_CLIENT)}}));
  // The buffer is copied as painted: where the window left black, the glass shows through.
  PixelSurface shown;
  ASSERT_TRUE(GetWindowSurface(form->GetHandle(), &shown));
  RECT formRect, windowRect;
  GetWindowRect(form->GetHandle(), &formRect);
  GetWindowRect(Window()->GetHandle(), &windowRect);
  // Counts the pixels with alpha 0 within the toolbar. Its screen position is made relative to the
  // form, whose surface holds the child window's pixels as well.
  Integer clear = 0;
  for (Integer y = windowRect.Top; y < windowRect.Bottom; ++y)
    for (Integer x = windowRect.Left; x < windowRect.Right; ++x)
      if (shown.Row32(y - formRect.Top)[x - formRect.Left] >> 24 == 0) ++clear;
  EXPECT_GT(clear, 0);
  for (Integer i = 0; i < quick->GetItemLinks()->GetCount(); ++i) {
    SCOPED_TRACE(i);
    const TRect bounds = Control(i)->GetViewInfo()->GetBounds();
    ASSERT_FALSE(IsRectEmpty(&bounds));
    // The items must look the same over white and over black, so nothing of the background can
    // have shown through them.
    EXPECT_EQ(Printed(clWhite, bounds), Printed(clBlack, bounds));
  }
}

// On glass the combo's drop button is put together over black and copied whole: what stood under
// it is gone. Off glass the skin's button lets it show at its edges.
TEST_F(GlassQuickAccess, OnGlassTheCombosDropButtonIsDrawnOverBlackAndCopied) {
  TqzBarItemControl* combo = Control(2);
  const TRect button = combo->GetPartRects().at(qzComboButtonPart);
  ASSERT_FALSE(IsRectEmpty(&button));
  // Borrows the combo's own draw parameters, points them at a test surface and puts the canvas and
  // the open flag back afterwards, because the control goes on using them.
  auto draw = [&](TColor AFill) {
    RibbonSurface surface(Window()->GetClientWidth(), Window()->GetClientHeight(), AFill);
    TqzBarItemControlDrawParams* params = combo->GetDrawParams();
    TkvCanvas* target = params->TargetCanvas;
    params->TargetCanvas = surface.bitmap.GetkvCanvas();
    params->DropDownOpen = true;
    Window()->Painter()->ComboDrawDropButton(params, button);
    params->DropDownOpen = false;
    // The painter may change the canvas for its off-screen work, but has to give back the one it
    // was called with.
    EXPECT_EQ(params->TargetCanvas, surface.bitmap.GetkvCanvas());
    params->TargetCanvas = target;
    return Pixels(surface, button);
  };
  // Checked before composition comes on, so the equality below is known to come from the glass
  // path and not from a button that covers its background anyway.
  EXPECT_NE(draw(clWhite), draw(clBlack));
  Compose();
  EXPECT_EQ(draw(clWhite), draw(clBlack));
}

// Only a maximized form over the composition frame gets a new ribbon window when the ribbon takes
// its caption over; the helper's layout follows the new window.
TEST_F(RibbonOnRibbonForm, TakingTheCaptionOfAMaximizedGlassFormRecreatesTheRibbonWindow) {
  struct Case {
    bool composing, maximized, recreated;
  };
  // The first row has both conditions and is the one that recreates the window; each of the other
  // two lacks one of them.
  const Case kCases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "composing " << c.composing << ", maximized " << c.maximized);
    form->SetWindowState(c.maximized ? wsMaximized : wsNormal);
    Pump();
    std::optional<ComposingDesktop> desktop;
    if (c.composing) desktop.emplace();
    ribbon->SetSupportNonClientDrawing(false);
    // The handle is read after the caption was given back and just before it is taken over, so a
    // change between the two reads belongs to the takeover.
    const HWND before = ribbon->GetHandle();
    ribbon->SetSupportNonClientDrawing(true);
    EXPECT_EQ(ribbon->GetHandle() != before, c.recreated);
    EXPECT_TRUE(IsWindowVisible(ribbon->GetHandle()));
    EXPECT_EQ(form->GetCaptionHelper(), ribbon->GetFormCaptionHelper());
    EXPECT_GT(ribbon->GetFormCaptionHeight(), 0);
    ribbon->SetSupportNonClientDrawing(false);
    // Composition ends while the ribbon does not hold the caption, and the takeover after it is
    // done without glass, so every case starts alike.
    desktop.reset();
    ribbon->SetSupportNonClientDrawing(true);
  }
  form->SetWindowState(wsNormal);
}

// Over the composition frame the desktop draws and presses the caption buttons: the helper takes
// their area from it, draws no icon and takes no press; a caption under 24 rows has no system icon.
TEST_F(RibbonCaptionHelper, OverTheCompositionFrameTheDesktopHasTheCaptionButtons) {
  ComposingDesktop desktop;
  ASSERT_TRUE(UsesGlassFrame(helper->GetFrameInfo()));
  // The fixture laid the icons out before composition came on. Setting them again makes the helper
  // compute the area anew, now from the desktop's answer.
  helper->SetBorderIcons(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
  EXPECT_EQ(helper->GetBorderIconsArea(), (TRect{400, 0, 500, 20}));
  // The empty system icon below depends on this metric, so the test stops here if the platform
  // reports a higher caption.
  ASSERT_LT(GetSystemMetrics(SM_CYCAPTION), 24);
  EXPECT_TRUE(IsRectEmpty(&helper->GetSystemIconRect()));
  EXPECT_FALSE(helper->CaptionMouseDown(ribbon->ClientToScreen(TPoint(450, 10)), mbLeft));
  EXPECT_EQ(helper->GetPressedIcon(), TqzRibbonFormCaptionHelper::iiNone);
  RibbonSurface surface(ribbon->GetWidth(), 30, clFuchsia);
  // Anything drawn during the setup is dropped, so the empty list at the end speaks for this
  // drawing alone.
  ribbon->drawnIcons.clear();
  helper->DrawCaptionArea(surface.bitmap.GetCanvas());
  EXPECT_TRUE(ribbon->drawnIcons.empty());
}

// The glass is extended only to a new height; a lower one fills nothing, a higher one fills the
// band it adds black, 100 pixels in from the left. Handing the caption over anew forgets the height.
TEST_F(RibbonOnRibbonForm, TheGlassFrameIsExtendedOnlyToANewHeight) {
  ComposingDesktop desktop;
  // The band shows where no child window covers it: in the frame above the client area.
  TRect window;
  GetWindowRect(form->GetHandle(), &window);
  ASSERT_GE(form->ClientToScreen(TPoint(0, 0)).Y - window.Top, 3);
  // Reads a pixel of the whole window with its alpha masked off, since the checks are about
  // colour.
  auto pixel = [&](Integer X, Integer Y) {
    const PixelImage shot = screen.WindowImage(form->GetHandle());
    return shot.pixels[size_t(Y) * shot.width + size_t(X)] & 0xFFFFFF;
  };
  auto repaintFrame = [&] {
    RedrawWindow(form->GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  };
  repaintFrame();
  const uint32_t frame = pixel(150, 0);
  // A frame that is black by itself could not show the new band, so the test needs another colour
  // to start from.
  ASSERT_NE(frame, 0u);
  // Adds row 0 to the glass. The pixel at 150 turns black, while the one at 50 lies within the
  // first 100 and keeps the frame's colour.
  form->ExtendGlassFrame(1);
  EXPECT_EQ(pixel(150, 0), 0u) << "the new band is black";
  EXPECT_EQ(pixel(50, 0), frame) << "but for its first 100 pixels";
  // Paints the frame over the black band, so a second filling by the next two calls would show.
  repaintFrame();
  form->ExtendGlassFrame(1);
  form->ExtendGlassFrame(0);
  EXPECT_EQ(pixel(150, 0), frame) << "an unchanged or lower frame fills nothing";
  // From 0 to 3 the added band is rows 0 to 2, and the check looks at the last of them.
  form->ExtendGlassFrame(3);
  EXPECT_EQ(pixel(150, 2), 0u);
  // Four calls left three entries: the repeated 1 never reached the desktop, while the lower 0 did
  // although it filled nothing.
  EXPECT_EQ(desktop.dwm.tops, (std::vector<int>{1, 0, 3}));
  // Given back, the caption takes the glass away; handed over anew, even that height applies again.
  TqzRibbonFormCaptionHelper* helper = form->GetCaptionHelper();
  form->SetCaptionHelper(nullptr);
  EXPECT_EQ(desktop.dwm.tops.back(), 0);
  desktop.dwm.tops.clear();
  form->SetCaptionHelper(helper);
  // The last height passed on was 0 as well. That it is passed on again shows that handing the
  // caption over cleared the remembered height.
  form->ExtendGlassFrame(0);
  EXPECT_EQ(desktop.dwm.tops, (std::vector<int>{0}));
}

// The ribbon lets the caption's hit tests through to its form, but not over the application
// button and not while a window has the mouse captured.
TEST_F(RibbonOnRibbonForm, TheRibbonLetsCaptionHitTestsThroughButNotOverTheApplicationButton) {
  TqzRibbonFormCaptionHelper* helper = ribbon->GetFormCaptionHelper();
  auto hit = [&](const TPoint& AClient) {
    const TPoint p = ribbon->ClientToScreen(AClient);
    return SendMessage(ribbon->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(p.X, p.Y));
  };
  const TPoint caption(250, 8);
  EXPECT_EQ(hit(caption), HTTRANSPARENT);
  // With the mouse captured the ribbon must answer for itself again, at the very point that it has
  // just let through.
  SetCapture(form->GetHandle());
  EXPECT_NE(hit(caption), HTTRANSPARENT) << "while the form has the mouse";
  ReleaseCapture();
  // The test gets a region of its own and deletes it once the search is over.
  HRGN button = ribbon->GetApplicationButtonRegion();
  ASSERT_NE(button, nullptr);
  TRect box;
  GetRgnBox(button, &box);
  std::optional<TPoint> inCaption;
  // Searches the region row by row, but only within the caption's rows, for a point that is in
  // both. The bounding box alone would not do, since its corners may lie outside the region.
  for (Integer y = box.Top; y < std::min(box.Bottom, ribbon->GetFormCaptionHeight()) && !inCaption; ++y)
    for (Integer x = box.Left; x < box.Right && !inCaption; ++x)
      if (PtInRegion(button, x, y)) inCaption = TPoint(x, y);
  DeleteObject(button);
  ASSERT_TRUE(inCaption) << "the application button reaches into the caption strip";
  EXPECT_NE(hit(*inCaption), HTTRANSPARENT);
  // The helper's caption region leaves the button out as well, so ribbon and helper agree on who
  // gets the mouse there.
  EXPECT_FALSE(PtInRegion(helper->GetCaptionHitRegion(), inCaption->X, inCaption->Y));
}

}  // namespace
