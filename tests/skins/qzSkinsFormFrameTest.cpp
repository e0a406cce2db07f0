// The skinned frame of real forms: hit tests, client rectangles, caption buttons and their
// states, the window region, the background.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "SkinsTestSupport.h"
#include "controls/ScrollBars.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/InputEvents.h"
#include "user/User.h"
#include "vcl/Forms.h"

// Keeps the scroll requests its window scroll bars send.
class TScrollRecordingForm : public TForm {
  TAVREN_CLASS(TScrollRecordingForm, TForm)
 public:
  using TForm::TForm;
  // Each entry is the message and the request code from the low word of its WParam, in the order
  // of arrival.
  std::vector<std::pair<UINT, WORD>> Requests;
  // Told of each request with its position; the form's own scrolling does not run.
  std::function<void(WORD Code, WORD Pos)> OnScroll;
  // Scroll requests end here and are not passed on, so the form never moves its content or its
  // bars in answer to them. Other messages take the normal way.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_VSCROLL || Message.Msg == WM_HSCROLL) {
      // Stored before the callback runs, so the callback already finds its own request as the last
      // entry.
      Requests.push_back({Message.Msg, Message.WParamLo()});
      if (OnScroll) OnScroll(Message.WParamLo(), Message.WParamHi());
      return;
    }
    inherited::WndProc(Message);
  }
};
TAVREN_CLASS_IMPL(TScrollRecordingForm)

// Keeps the hit-test codes of the non-client mouse moves that reach the form.
class TNcMoveRecordingForm : public TForm {
  TAVREN_CLASS(TNcMoveRecordingForm, TForm)
 public:
  using TForm::TForm;
  std::vector<WPARAM> Moves;
  // Only notes the move and then passes it on, so the handling of the form stays as it would be
  // without the recording.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_NCMOUSEMOVE) Moves.push_back(Message.WParam);
    inherited::WndProc(Message);
  }
};
TAVREN_CLASS_IMPL(TNcMoveRecordingForm)

namespace {

void Pump() {
  // Handles messages until the queue is empty and does not wait for more. Messages posted by a
  // handler meanwhile are taken in the same run.
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

// Sets up a skin controller with a named skin and keeps the forms a test opens. A test reaches the
// frame of a form through Controller and checks what NonClientInfo reports.
class SkinFrame : public testing::Test {
 protected:
  void SetUp() override {
    // Created and given its skin before a form exists, so the forms come up skinned.
    controller = new TqzSkinController(nullptr);
    controller->SetSkinName("Skin13");
  }
  void TearDown() override {
    // The forms go first, while the controller that skins them still exists. The queue is emptied
    // last so that left-over messages don't reach the next test.
    for (TCustomForm* form : forms) delete form;
    delete controller;
    Pump();
  }
  // Opens a form of 300 x 200 at (100, 100), so in window coordinates its last column is 299 and
  // its last row 199. The form has no owner and is deleted by TearDown through the list.
  TForm* NewForm(TFormBorderStyle Border = bsSizeable, TBorderIcons Icons = {biSystemMenu, biMinimize, biMaximize}) {
    auto* form = new TForm(nullptr, 0);
    form->SetBorderStyle(Border);
    form->SetBorderIcons(Icons);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    forms.push_back(form);
    // Lets the messages posted by showing the form run, so the caller gets a form that has
    // settled.
    Pump();
    return form;
  }
  // Gives null when the window has no controller or one of another class.
  static TqzSkinFormController* Controller(TCustomForm* Form) {
    return dynamic_cast<TqzSkinFormController*>(SkinWinControllerOf(Form->GetHandle()));
  }
  // The point in window coordinates as the screen position messages carry.
  static LPARAM At(TForm* Form, TPoint P) {
    // Adds the origin of the window, so {150, 0} on a window at (100, 100) is sent as (250, 100).
    // The casts keep the low 16 bits, which is how these messages carry negative screen positions
    // too.
    RECT r{};
    GetWindowRect(Form->GetHandle(), &r);
    return MAKELPARAM(static_cast<WORD>(r.Left + P.X), static_cast<WORD>(r.Top + P.Y));
  }
  static TPoint Centre(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

  TqzSkinController* controller = nullptr;
  std::vector<TCustomForm*> forms;
};

}  // namespace

TEST_F(SkinFrame, HitTestsFindBordersCaptionAndButtons) {
  TForm* form = NewForm();
  TqzSkinFormController* c = Controller(form);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(c->IsSkinned());
  TqzSkinFormNonClientAreaInfo* info = c->NonClientInfo();
  const TRect m = info->Margins();
  struct Case {
    const char* name;
    TPoint p;
    LRESULT code;
  };
  // The corners are wider than the border itself: a point on the left border still counts as top
  // left as far down as the last row of the caption.
  const Case cases[] = {
      {"top left", {0, 0}, HTTOPLEFT},
      {"top left, down the caption", {1, m.Top - 1}, HTTOPLEFT},
      {"top right", {299, 3}, HTTOPRIGHT},
      {"bottom left", {0, 199}, HTBOTTOMLEFT},
      {"bottom right", {298, 198}, HTBOTTOMRIGHT},
      {"left", {0, 100}, HTLEFT},
      {"top", {150, 0}, HTTOP},
      {"right", {299, 100}, HTRIGHT},
      {"bottom", {150, 199}, HTBOTTOM},
      {"caption", {100, m.Top / 2}, HTCAPTION},
      {"close", Centre(info->ButtonRect(fbClose)), HTCLOSE},
      {"maximize", Centre(info->ButtonRect(fbMaximize)), HTMAXBUTTON},
      {"minimize", Centre(info->ButtonRect(fbMinimize)), HTMINBUTTON},
      {"client", {150, 100}, HTCLIENT},
  };
  for (const Case& k : cases)
    EXPECT_EQ(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, At(form, k.p)), k.code) << k.name;

  // The same info object is used after the change of state and has to give the new button places.
  // The restore button answers with HTMAXBUTTON, as Windows has no code of its own for it.
  form->SetWindowState(wsMaximized);
  Pump();
  EXPECT_EQ(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, At(form, Centre(info->ButtonRect(fbRestore)))),
            HTMAXBUTTON);
  EXPECT_NE(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, At(form, {0, 0})), HTTOPLEFT) << "no sizing when maximized";
}

TEST_F(SkinFrame, TheClientAreaIsTheWindowLessTheSkinsMarginsAndNeverInverted) {
  TForm* form = NewForm();
  TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
  const TRect m = info->Margins();
  // The top margin holds the caption as well as the border.
  EXPECT_GT(m.Top, m.Bottom);
  RECT client{};
  GetClientRect(form->GetHandle(), &client);
  EXPECT_EQ(client.Right, 300 - m.Left - m.Right);
  EXPECT_EQ(client.Bottom, 200 - m.Top - m.Bottom);
  // Scroll bars take their room beside the margins.
  SetWindowLong(form->GetHandle(), GWL_STYLE, GetWindowLong(form->GetHandle(), GWL_STYLE) | WS_VSCROLL | WS_HSCROLL);
  // Changing the style bits does not lay out the frame again. SWP_FRAMECHANGED asks for that, and
  // the other flags leave place, size and order as they are.
  SetWindowPos(form->GetHandle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  GetClientRect(form->GetHandle(), &client);
  EXPECT_EQ(client.Right, 300 - m.Left - m.Right - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(client.Bottom, 200 - m.Top - m.Bottom - GetSystemMetrics(SM_CYHSCROLL));
  SendMessage(form->GetHandle(), WM_NCPAINT, 1, 0);
  // Bar 1 is the vertical one and bar 0 the horizontal one.
  EXPECT_EQ(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, At(form, Centre(info->ScrollBarRect(1)))), HTVSCROLL);
  EXPECT_EQ(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, At(form, Centre(info->ScrollBarRect(0)))), HTHSCROLL);
  // The box between the two bars acts as the sizing corner.
  EXPECT_EQ(SendMessage(form->GetHandle(), WM_NCHITTEST, 0, At(form, Centre(info->SizeBoxRect()))), HTBOTTOMRIGHT);
  // Smaller than its frame (the window manager keeps real windows larger): empty, not inverted.
  const TRect tiny = info->ClientFor(Rect(50, 50, 60, 60));
  // A window of 10 x 10 is smaller than the margins, so the plain subtraction would go below zero.
  // Width and height stop at 0 instead.
  EXPECT_EQ(tiny.Width(), 0);
  EXPECT_EQ(tiny.Height(), 0);
}

TEST_F(SkinFrame, StylesGiveTheButtonSet) {
  struct Case {
    const char* name;
    TFormBorderStyle border;
    TBorderIcons icons;
    TqzSkinFormButtons buttons;
  };
  const Case cases[] = {
      {"sizeable", bsSizeable, {biSystemMenu, biMinimize, biMaximize}, {fbIcon, fbMinimize, fbMaximize, fbClose}},
      {"dialog with help", bsDialog, {biSystemMenu, biHelp}, {fbClose, fbHelp}},
      {"tool window", bsToolWindow, {biSystemMenu}, {fbClose}},
      {"no system menu", bsSingle, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TForm* form = NewForm(k.border, k.icons);
    TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
    // Compared as sets, so this says which buttons there are but nothing about their order.
    EXPECT_TRUE(info->Buttons() == k.buttons);
    // The first form in the list is the sizeable one from the first case, so the table has to keep
    // that case in front. A tool window has the lower caption.
    if (k.border == bsToolWindow) {
      EXPECT_LT(info->Margins().Top, Controller(forms.front())->NonClientInfo()->Margins().Top);
    }
  }
  TForm* minimized = NewForm();
  minimized->SetWindowState(wsMinimized);
  Pump();
  TqzSkinFormNonClientAreaInfo* info = Controller(minimized)->NonClientInfo();
  // When minimized, restore replaces the minimize button while maximize stays available.
  EXPECT_TRUE(info->Buttons() == (TqzSkinFormButtons{fbIcon, fbRestore, fbMaximize, fbClose}));
  EXPECT_GT(info->ButtonRect(fbMaximize).Left, info->ButtonRect(fbRestore).Left)
      << "restore where the minimize button would be";
}

TEST_F(SkinFrame, CaptionButtonsActOnReleaseOverThemselves) {
  struct Case {
    const char* name;
    TqzSkinFormButton button;
    bool releaseOver;
    TWindowState state;
    bool visible;
  };
  const Case cases[] = {
      {"close, released outside", fbClose, false, wsNormal, true},
      {"close", fbClose, true, wsNormal, false},
      {"maximize", fbMaximize, true, wsMaximized, true},
      {"minimize", fbMinimize, true, wsMinimized, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case opens a form of its own, because the one before may be hidden, maximized or
    // minimized by then.
    TForm* form = NewForm();
    TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
    const LPARAM on = At(form, Centre(info->ButtonRect(k.button)));
    // HTCLOSE is sent for each button, also for maximize and minimize. The button is therefore
    // found from the position and not from the hit code.
    SendMessage(form->GetHandle(), WM_NCLBUTTONDOWN, HTCLOSE, on);
    EXPECT_EQ(info->ButtonState(k.button), esPressed);
    // The outside point lies in the client area. Letting go there drops the press, and the window
    // stays as it was.
    SendMessage(form->GetHandle(), WM_NCLBUTTONUP, HTCLOSE, k.releaseOver ? on : At(form, {100, 100}));
    Pump();
    // Closing only hides the form, so the object can still be asked here and is deleted by
    // TearDown.
    EXPECT_EQ(form->GetVisible(), k.visible);
    if (k.visible) {
      EXPECT_EQ(form->GetWindowState(), k.state);
    }
  }
}

TEST_F(SkinFrame, APressOnHelpIsTheDefaultHandlingsAndLeavesTheButtonHotOnceLetGo) {
  TForm* form = NewForm(bsDialog, {biSystemMenu, biHelp});
  TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
  const LPARAM on = At(form, Centre(info->ButtonRect(fbHelp)));
  // The default handling follows the button until it is let go: here at once.
  PostMessage(form->GetHandle(), WM_LBUTTONUP, 0, 0);
  SendMessage(form->GetHandle(), WM_NCLBUTTONDOWN, HTHELP, on);
  // No press is left over, and the button is hot because the mouse is still above it.
  EXPECT_EQ(info->PressedButton(), kqzNoButton);
  EXPECT_EQ(info->ButtonState(fbHelp), esHot);
  Pump();
  EXPECT_TRUE(form->HandleAllocated() && IsWindowVisible(form->GetHandle())) << "help does not command the window";
}

TEST_F(SkinFrame, ButtonsWarmUnderTheMouseAndAnInactiveWindowDrawsThemAllInactive) {
  TForm* form = NewForm();
  TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
  SendMessage(form->GetHandle(), WM_NCMOUSEMOVE, HTCLOSE, At(form, Centre(info->ButtonRect(fbClose))));
  EXPECT_EQ(info->ButtonState(fbClose), esHot);
  EXPECT_EQ(info->ButtonState(fbMaximize), esNormal);
  // Moving on to the caption cools the close button without a separate leave message.
  SendMessage(form->GetHandle(), WM_NCMOUSEMOVE, HTCAPTION, At(form, {100, 8}));
  EXPECT_EQ(info->ButtonState(fbClose), esNormal);
  SendMessage(form->GetHandle(), WM_NCACTIVATE, FALSE, 0);
  // A window that is not active shows the same state on each button, whatever the mouse did
  // before.
  for (TqzSkinFormButton b : {fbIcon, fbMinimize, fbMaximize, fbClose}) EXPECT_EQ(info->ButtonState(b), esActiveDisabled);
  SendMessage(form->GetHandle(), WM_NCACTIVATE, TRUE, 0);
  EXPECT_EQ(info->ButtonState(fbClose), esNormal);
}

TEST_F(SkinFrame, AMoveThatChangesNothingOfTheFrameReachesTheFormOverNowhere) {
  // Built by hand because NewForm makes a plain TForm. It is put in the same list, so TearDown
  // deletes it too.
  auto* form = new TNcMoveRecordingForm(nullptr, 0);
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  forms.push_back(form);
  Pump();
  TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
  const LPARAM caption = At(form, Centre(info->CaptionTextRect()));
  const LPARAM close = At(form, Centre(info->ButtonRect(fbClose)));
  struct Step {
    LPARAM at;
    WPARAM hit;
    std::vector<WPARAM> moves;  // what the form has heard so far
  };
  // The expected lists grow from step to step. The first move changes nothing and reaches the form
  // with HTNOWHERE in place of the caption code. The second one warms the close button and is kept
  // from the form. The third finds that button already hot, changes nothing and is passed on
  // again.
  const Step steps[] = {{caption, HTCAPTION, {HTNOWHERE}},
                        {close, HTCLOSE, {HTNOWHERE}},  // the close button warms: the skin's own
                        {close, HTCLOSE, {HTNOWHERE, HTNOWHERE}}};
  for (const Step& step : steps) {
    SendMessage(form->GetHandle(), WM_NCMOUSEMOVE, step.hit, step.at);
    EXPECT_EQ(form->Moves, step.moves);
  }
}

TEST_F(SkinFrame, ANewCaptionIsTakenAtOnce) {
  TForm* form = NewForm();
  TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
  // Set once through the form and once straight on the window. No messages are pumped in between,
  // so the new text has to be taken while the call runs.
  form->SetCaption("Renamed");
  EXPECT_EQ(info->Caption(), "Renamed");
  SetWindowText(form->GetHandle(), "");
  EXPECT_EQ(info->Caption(), "");
}

TEST_F(SkinFrame, MaximizingDropsTheRegionAndRestoringSetsItAgain) {
  TForm* form = NewForm();
  TqzSkinFormController* c = Controller(form);
  EXPECT_TRUE(c->HasWindowRegion());
  form->SetWindowState(wsMaximized);
  Pump();
  EXPECT_FALSE(c->HasWindowRegion());
  form->SetWindowState(wsNormal);
  Pump();
  EXPECT_TRUE(c->HasWindowRegion());
  // Nothing is pumped after this either, so switching the skins off has to take the region from
  // the open form within the call.
  controller->SetUseSkins(false);
  EXPECT_FALSE(c->HasWindowRegion()) << "an unskinned form has none";
  controller->SetUseSkins(true);
}

TEST_F(SkinFrame, AWindowRegionLostMeanwhileComesBackWithTheNextMessage) {
  TForm* form = NewForm();
  HWND handle = form->GetHandle();
  RECT box{};
  ASSERT_NE(GetWindowRgnBox(handle, &box), ERROR);
  // Takes the region away without telling the controller.
  SetWindowRgn(handle, nullptr, FALSE);
  // WM_NULL asks for nothing, so the region can only come back because the controller looks after
  // it on messages in general.
  SendMessage(handle, WM_NULL, 0, 0);
  // Cleared so that the values of the first query can't pass for the result of the second.
  box = RECT{};
  ASSERT_NE(GetWindowRgnBox(handle, &box), ERROR);
  // A window region is measured from the window's own corner, so the box starts at (0, 0) and has
  // the full size of the form.
  EXPECT_EQ(TRect(box), Rect(0, 0, form->GetWidth(), form->GetHeight()));
}

TEST_F(SkinFrame, TheBackgroundIsTheSkinsFormContent) {
  TForm* form = NewForm();
  TqzSkinFormController* c = Controller(form);
  TqzSkinElement* content = c->NonClientInfo()->PainterInfo()->Element(seFormFormContent);
  TkvBitmap expected(20, 20), erased(20, 20);
  // The element is drawn by itself on one bitmap, and the form erases its background on the other.
  // One pixel near the top left has to agree.
  content->Draw(expected.GetCanvas()->GetHandle(), Rect(0, 0, 20, 20), 0, esNormal);
  SendMessage(form->GetHandle(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased.GetCanvas()->GetHandle()), 0);
  EXPECT_EQ(GetPixel(erased.GetCanvas()->GetHandle(), 5, 5), GetPixel(expected.GetCanvas()->GetHandle(), 5, 5));
}

// However much a skin grows the caption font, the caption only grows with it (no size wraps round
// to a tiny font) and the client area is at worst empty.
TEST_F(SkinFrame, TheCaptionGrowsAsFarAsTheSkinAsks) {
  TForm* form = NewForm();
  TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
  TqzSkinElement* caption = info->PainterInfo()->FormFrame(1, 1);
  auto* delta = dynamic_cast<TqzSkinIntegerProperty*>(caption->GetPropertyByName("FontDelta"));
  ASSERT_NE(delta, nullptr);
  // The property belongs to an element of the skin and not to the form, so its value is kept here
  // and put back at the end.
  const Integer own = delta->GetValue();
  Integer previous = 0;
  // The values rise, and each caption must be higher than the one before. The last is the largest
  // Integer, where simply adding it to a font size would overflow.
  for (Integer value : {1, 12, 40, std::numeric_limits<Integer>::max()}) {
    SCOPED_TRACE(value);
    delta->SetValue(value);
    // The frame takes up a changed property when it is calculated anew.
    info->Calculate();
    EXPECT_EQ(info->PainterInfo()->FormCaptionFontDelta(), value);
    EXPECT_GT(info->Margins().Top, previous);
    previous = info->Margins().Top;
    // A caption higher than the window leaves a client height of 0, not a negative one.
    EXPECT_GE(info->ClientFor(info->WindowRect()).Height(), 0);
  }
  delta->SetValue(own);
  info->Calculate();
}

TEST_F(SkinFrame, TheCaptionShadowIsTheSkinsOwnAndItsDefaultColourMeansNone) {
  TForm* form = NewForm();
  TqzSkinFormNonClientAreaInfo* info = Controller(form)->NonClientInfo();
  TqzSkinColor* shadow = info->PainterInfo()->ColorProperty(cpFormTextShadowColor);
  ASSERT_NE(shadow, nullptr);
  const TColor own = shadow->GetValue();
  // The loop ends with this colour and expects it back, so it has to differ from the default,
  // which stands for no shadow.
  ASSERT_NE(own, clDefault);
  // The skin's own colour comes last, which also leaves the skin as it was found.
  for (TColor value : {clDefault, clRed, own}) {
    shadow->SetValue(value);
    info->Calculate();
    EXPECT_EQ(info->ShadowColor(), value) << value;
  }
}

TEST_F(SkinFrame, ATranslucentFormLaysItsBordersOverItsBackground) {
  // This form is opened just to reach the skin's elements. The forms under test are made in the
  // loop.
  TqzSkinLookAndFeelPainterInfo* skin = Controller(NewForm())->NonClientInfo()->PainterInfo();
  TqzSkinElement* left = skin->FormFrame(1, 0);
  TqzSkinElement* content = skin->Element(seFormFormContent);
  // The left border made half transparent, of the same size, without a fill of its own.
  TqzSkinImage saved(nullptr);
  // A copy of the picture and its settings, from which the skin's element is restored at the end.
  saved.Assign(left->GetImage());
  const TColor savedColor = left->GetColor();
  // With a fill of its own the border would be opaque behind the picture, and nothing beneath it
  // could show.
  left->SetColor(clNone);
  // The replacement has the size of the old picture, so the picture's size does not change along
  // with its transparency.
  const TSize picture = left->GetImage()->Picture()->GetSize();
  SetPicture(left->GetImage(), picture.cx, picture.cy, [](Integer, Integer) { return 0x808080u; }, 0x80);
  ASSERT_TRUE(left->HasAlpha());
  for (bool translucent : {true, false}) {
    SCOPED_TRACE(translucent);
    TForm* form = NewForm();
    form->SetAlphaBlend(translucent);
    TqzSkinFormController* c = Controller(form);
    // Brings the frame up to date with the alpha setting before it is measured and painted.
    c->Recalculate();
    const TRect border = c->NonClientInfo()->Border(0);
    ASSERT_GT(border.Width(), 0);
    // What the window showed before: red.
    SkinSurface window(c->NonClientInfo()->WindowRect().Right, c->NonClientInfo()->WindowRect().Bottom,
                       static_cast<TColor>(RGB(0xFF, 0, 0)));
    // Paints the frame on the red surface instead of the screen, so what shows through the border
    // can be told by colour.
    c->FormPainter()->PaintFrame(form->GetHandle(), window.DC());
    SkinSurface expected(border.Width(), border.Height(), static_cast<TColor>(RGB(0xFF, 0, 0)));
    const TRect local = Rect(0, 0, border.Width(), border.Height());
    // The expected border is built by hand on the same red. Only for a translucent form does the
    // background come first; otherwise the red itself shines through the border.
    if (translucent) content->Draw(expected.DC(), local, 0, esNormal);
    // The state has to match the one the frame was painted in, and that depends on whether the
    // form is active at this moment.
    left->Draw(expected.DC(), local, 0, c->NonClientInfo()->Active() ? esActive : esActiveDisabled);
    const TPoint at{border.Width() / 2, border.Height() / 2};
    // The frame is painted in window coordinates and the expected border from its own origin, so
    // the same spot is found by adding the border's corner.
    EXPECT_EQ(window.At(border.Left + at.X, border.Top + at.Y), expected.At(at.X, at.Y));
  }
  left->GetImage()->Assign(&saved);
  left->SetColor(savedColor);
}

// Adds a form with both window scroll bars, one that can scroll and one that cannot. The form
// records the requests but does not follow them, so a bar keeps its position unless a test sets
// it.
class SkinScrollBars : public SkinFrame {
 protected:
  void SetUp() override {
    SkinFrame::SetUp();
    form = new TScrollRecordingForm(nullptr, 0);
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    forms.push_back(form);
    window = form->GetHandle();
    SetWindowLong(window, GWL_STYLE, GetWindowLong(window, GWL_STYLE) | WS_VSCROLL | WS_HSCROLL);
    SCROLLINFO range;
    range.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // With a range of 0 to 99 and a page of 20 the last position is 99 - 20 + 1 = 80, so position
    // 40 is exactly in the middle.
    range.nMax = 99;
    range.nPage = 20;
    range.nPos = 40;
    FormSetScrollInfo(window, SB_VERT, &range, FALSE);
    range.nPage = 200;  // the horizontal bar cannot scroll
    FormSetScrollInfo(window, SB_HORZ, &range, FALSE);
    // The new style and ranges are in place by now, and the frame is laid out again to make room
    // for the bars.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    info = Controller(form)->NonClientInfo();
    SendMessage(window, WM_NCPAINT, 1, 0);
  }
  // From window coordinates, as the info object gives them, to the screen coordinates of mouse
  // input.
  POINT Screen(TPoint P) {
    RECT r{};
    GetWindowRect(window, &r);
    return POINT{r.Left + P.X, r.Top + P.Y};
  }
  // The mouse is moved there before the button goes down. The tests call Pump after the input to
  // have it handled.
  void Press(TPoint P) {
    InputMouseMove(Screen(P));
    InputMouseButton(Screen(P), MouseButton::Left, true);
  }
  void Release(TPoint P) { InputMouseButton(Screen(P), MouseButton::Left, false); }
  TScrollRecordingForm* form = nullptr;
  HWND window = nullptr;
  TqzSkinFormNonClientAreaInfo* info = nullptr;
};

TEST_F(SkinScrollBars, APressScrollsByItsPartAndEndsTheScroll) {
  ASSERT_TRUE(info->ScrollBarEnabled(1));
  ASSERT_FALSE(info->ScrollBarEnabled(0));
  // Each part is pressed and let go at once, giving one request of its own kind and then
  // SB_ENDSCROLL. Three parts make the six entries expected.
  for (TkvScrollBarPart part : {sbpLineUp, sbpPageDown, sbpThumbnail}) {
    const TPoint p = Centre(info->ScrollPartRect(1, part));
    Press(p);
    Release(p);
    Pump();
  }
  // The horizontal bar is pressed in the same way but adds nothing to the list, not even an end of
  // scrolling.
  Press(Centre(info->ScrollPartRect(0, sbpLineUp)));
  Release(Centre(info->ScrollPartRect(0, sbpLineUp)));
  Pump();
  const std::vector<std::pair<UINT, WORD>> expected = {
      {WM_VSCROLL, SB_LINEUP},        {WM_VSCROLL, SB_ENDSCROLL},     {WM_VSCROLL, SB_PAGEDOWN},
      {WM_VSCROLL, SB_ENDSCROLL},     {WM_VSCROLL, SB_THUMBPOSITION}, {WM_VSCROLL, SB_ENDSCROLL}};
  EXPECT_EQ(form->Requests, expected) << "a bar that cannot scroll asks nothing";
  // The mouse is captured while a part is held, and must be free again afterwards.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinScrollBars, AHeldArrowRepeatsAndDrawsPressedWhileHeld) {
  const TPoint down = Centre(info->ScrollPartRect(1, sbpLineDown));
  Integer steps = 0;
  // The button is let go from inside this callback, as it is what runs while the arrow is held.
  // The end of the scroll comes through here too and is passed over.
  form->OnScroll = [&](WORD Code, WORD) {
    if (Code != SB_LINEDOWN) return;
    EXPECT_EQ(info->ScrollPartState(1, sbpLineDown), kvbsPressed);
    EXPECT_EQ(info->ScrollPartState(1, sbpLineUp), kvbsNormal);
    if (++steps == 4) Release(down);
  };
  Press(down);
  Pump();
  // Exactly four: once the button is let go no further step may follow.
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(form->Requests.back().second, SB_ENDSCROLL);
  EXPECT_EQ(info->ScrollPartState(1, sbpLineDown), kvbsNormal);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinScrollBars, TheThumbFollowsTheMouseAndSetsThePositionWhereItIsLetGo) {
  const TRect thumb = info->ScrollPartRect(1, sbpThumbnail);
  // The way the thumb can travel: the bar less its two arrows and the thumb itself. It stands for
  // the 80 positions.
  const Integer room = info->ScrollBarRect(1).Height() - 2 * info->ScrollPartRect(1, sbpLineUp).Height() -
                       thumb.Height();
  const TPoint grab = Centre(thumb);
  // From 40 of 0..80: a quarter of the room up, then far below the bar's end.
  const TPoint moves[] = {{grab.X, grab.Y - room / 4}, {grab.X, grab.Y + 4 * room}};
  std::vector<Integer> tracked;
  std::vector<Integer> thumbTops;
  // The form does not follow the tracking: the bar shows the tracked position while the thumb is
  // held, and its own once it is let go.
  form->OnScroll = [&](WORD Code, WORD Pos) {
    if (Code != SB_THUMBTRACK) return;
    tracked.push_back(Pos);
    thumbTops.push_back(info->ScrollPartRect(1, sbpThumbnail).Top);
    // The first tracking request brings on the second move and the second one the release, so the
    // drag goes on step by step inside the callback.
    if (tracked.size() < 2) InputMouseMove(Screen(moves[1]));
    else Release(moves[1]);
  };
  Press(grab);
  InputMouseMove(Screen(moves[0]));
  Pump();
  ASSERT_EQ(tracked.size(), 2u);
  // Off by one is allowed because the thumb moves in whole pixels.
  EXPECT_NEAR(tracked[0], 20, 1);
  EXPECT_EQ(tracked[1], 80);
  // During the first request the thumb is still drawn where it was. During the second it stands at
  // the position tracked first, 20, and so above its old place.
  EXPECT_EQ(thumbTops[0], thumb.Top);
  EXPECT_LT(thumbTops[1], thumb.Top) << "the thumb is drawn at the tracked position";
  // The form did not take the position over, so after the release the bar is back at its own 40.
  EXPECT_EQ(info->ScrollPartRect(1, sbpThumbnail), thumb);
  // Guards the index below, which counts back two from the end.
  ASSERT_GE(form->Requests.size(), 2u);
  EXPECT_EQ(form->Requests[form->Requests.size() - 2].second, SB_THUMBPOSITION);
  EXPECT_EQ(form->Requests.back().second, SB_ENDSCROLL);
}

TEST_F(SkinScrollBars, ThePartUnderTheMouseIsDrawnHotUntilTheMouseLeavesIt) {
  // HTVSCROLL is sent for each point, even on the other bar or the caption, so the hot part has to
  // follow from the position.
  const auto moveTo = [&](TPoint P) { SendMessage(window, WM_NCMOUSEMOVE, HTVSCROLL, At(form, P)); };
  struct Case {
    const char* where;
    TPoint at;
    Integer bar;
    TkvScrollBarPart hot;
  };
  const Case cases[] = {
      {"down arrow", Centre(info->ScrollPartRect(1, sbpLineDown)), 1, sbpLineDown},
      {"thumb", Centre(info->ScrollPartRect(1, sbpThumbnail)), 1, sbpThumbnail},
      {"a bar that cannot scroll", Centre(info->ScrollPartRect(0, sbpLineUp)), 0, sbpNone},
      {"caption", Centre(info->Border(1)), 0, sbpNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    moveTo(c.at);
    // Both bars are looked at in full after each move, so the part that was hot before must have
    // cooled down by then.
    for (Integer bar = 0; bar < 2; ++bar)
      for (Integer part = sbpLineUp; part <= sbpPageDown; ++part) {
        // Disabled comes before hot: on a bar that cannot scroll the mouse changes nothing.
        const TkvButtonState expected = !info->ScrollBarEnabled(bar)               ? kvbsDisabled
                                        : bar == c.bar && part == c.hot ? kvbsHot
                                                                        : kvbsNormal;
        EXPECT_EQ(info->ScrollPartState(bar, part), expected) << bar << "/" << part;
      }
  }
  moveTo(Centre(info->ScrollPartRect(1, sbpLineUp)));
  ASSERT_EQ(info->ScrollPartState(1, sbpLineUp), kvbsHot);
  Controller(form)->MouseLeave();
  EXPECT_EQ(info->ScrollPartState(1, sbpLineUp), kvbsNormal) << "leaving the part cools it down";

  // A held part is drawn pressed, never hot, and nothing is hot once it is let go.
  const TPoint up = Centre(info->ScrollPartRect(1, sbpLineUp));
  moveTo(up);
  form->OnScroll = [&](WORD Code, WORD) {
    if (Code != SB_LINEUP) return;
    EXPECT_EQ(info->ScrollPartState(1, sbpLineUp), kvbsPressed);
    // Let go at the first request, so the press does not go on repeating.
    Release(up);
  };
  Press(up);
  Pump();
  // The mouse is still above the arrow, but after the release the arrow is drawn normal.
  EXPECT_EQ(info->ScrollPartState(1, sbpLineUp), kvbsNormal);
}

TEST_F(SkinScrollBars, TheFormScrollsUnseenAndIsThenDrawnWhole) {
  // While the form's own bar scrolls it the window draws nothing; a scroll bar control's request
  // is the form's alone.
  std::vector<bool> visible;
  // Notes, while the request is being handled, whether the window counts as visible.
  form->OnScroll = [&](WORD, WORD) { visible.push_back(IsWindowVisible(window) != FALSE); };
  // An LParam of 0 means the window's own bar. The next line names a control there, and for that
  // one the window stays visible.
  SendMessage(window, WM_VSCROLL, SB_LINEDOWN, 0);
  SendMessage(window, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(window));
  EXPECT_EQ(visible, (std::vector<bool>{false, true}));
  EXPECT_TRUE(IsWindowVisible(window));
  RECT pending{};
  // Nothing was pumped since, so an empty update area means the drawing was done within the calls
  // and not left to a later paint message.
  EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE)) << "drawn at once";
}
