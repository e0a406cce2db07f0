// The program on a Wayland desktop, through Xwayland: weston frames each window 32 pixels inside a
// frame of its own, and its window is at that place in the frame while weston moves the frame. The
// program holds its windows where the X server shows them, also after weston moved them, so a list
// drops down under its box and takes a pick. Input comes as a person's does, on the screen weston
// shows (ScreenDisplay): Xwayland sends the pointer's presses to the window under weston's pointer.

#include "DesktopFixture.h"
#include "controls/ComboBox.h"
#include "user/User.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

class UnderWeston : public DesktopTest {
 protected:
  static void SetUpTestSuite() { StartDesktop(XWindowManager::Weston); }
  static void TearDownTestSuite() { StopDesktop(); }

  // Shows the form as ShowAndWait does. weston maps a window's frame at the screen's corner first
  // and moves it to its place then: waits until it did, and the program holds the form where the X
  // server shows it. The form's X window; 0 when it did not come up or is held elsewhere.
  XWindow ShowPlacedByWeston(TForm* form) {
    const XWindow window = ShowAndWait(form);
    if (!window) return 0;
    const bool placed = RunUntil([&] {
      for (const XDriver::Stacked& shown : X().Stack())
        if (shown.client == window && (shown.frame.Left || shown.frame.Top))
          return form->GetBoundsRect() == X().Geometry(window);
      return false;
    });
    EXPECT_TRUE(placed) << "the program holds \"" << form->GetCaption() << "\" elsewhere than the X server shows it";
    return placed ? window : 0;
  }
};

// A dialog of 300 x 160 centred over its owner, not shown yet; the owner frees it.
TForm* DialogOver(TForm* owner, const char* caption) {
  auto* dialog = new TForm(owner, 0);
  dialog->SetBorderStyle(bsDialog);
  dialog->SetCaption(caption);
  dialog->SetBounds(0, 0, 300, 160);
  dialog->SetPosition(poOwnerFormCenter);
  return dialog;
}

// Where a point of a control lies in its form's window, wherever the window stands.
POINT InForm(TControl* control, TForm* form, POINT p) {
  const POINT screen = control->ClientToScreen(p);
  const RECT bounds = form->GetBoundsRect();
  return {screen.X - bounds.Left, screen.Y - bounds.Top};
}

}  // namespace

// A list drops down right under its box and takes a pick by the mouse, as the window first came up
// and again after weston moved it.
TEST_F(UnderWeston, AListDropsDownUnderItsBoxAndTakesAPick) {
  TForm* form = ShowForm("Weston drop-down", Bounds(200, 150, 320, 200), bsSingle);
  auto* combo = Place<TComboBox>(form, Bounds(16, 16, 160, 24));
  combo->SetStyle(csDropDownList);
  for (const char* colour : {"Red", "Green", "Blue", "Black"}) combo->GetItems()->Add(colour);
  const XWindow window = ShowPlacedByWeston(form);
  ASSERT_NE(window, 0u);
  // A window that stands alone is where it asked to be.
  EXPECT_EQ(X().Geometry(window), Bounds(200, 150, 320, 200));
  const POINT boxBottomLeft = InForm(combo, form, Point(0, combo->GetHeight()));
  const POINT button = InForm(combo, form, Point(combo->GetWidth() - 8, combo->GetHeight() / 2));
  const int row = static_cast<int>(SendMessage(combo->GetHandle(), CB_GETITEMHEIGHT, 0, 0));
  struct Pick {
    const char* when;
    POINT moveBy;  // weston moves the window first by this much
    int item;
  };
  for (const Pick& pick : {Pick{"as shown", {0, 0}, 2}, Pick{"moved by weston", {180, 120}, 1}}) {
    SCOPED_TRACE(pick.when);
    const RECT before = X().Geometry(window);
    if (pick.moveBy.X || pick.moveBy.Y) {
      // As a person moves it: dragged with Super held.
      for (const XDriver::Stacked& shown : X().Stack())
        if (shown.client == window) X().Move(window, {shown.frame.Left + pick.moveBy.X, shown.frame.Top + pick.moveBy.Y});
      ASSERT_TRUE(X().WaitFor([&] { return X().Geometry(window) != before; })) << "weston did not move the window";
    }
    EXPECT_TRUE(RunUntil([&] { return form->GetBoundsRect() == X().Geometry(window); }))
        << "the program holds the window elsewhere than the X server shows it";
    const RECT shown = X().Geometry(window);
    const std::vector<XWindow> others = X().TopWindows();
    EXPECT_TRUE(Drive(
        [&](XDriver& x) {
          x.Click({shown.Left + button.X, shown.Top + button.Y});
          const XWindow list = WaitForNewTopWindow(x, others);
          ASSERT_NE(list, 0u) << "the list did not drop down";
          const RECT dropped = x.Geometry(list);
          EXPECT_EQ(dropped.Left, shown.Left + boxBottomLeft.X);
          EXPECT_EQ(dropped.Top, shown.Top + boxBottomLeft.Y);
          x.Click({dropped.Left + 20, dropped.Top + 1 + pick.item * row + row / 2});
        },
        [&] { return combo->GetItemIndex() == pick.item && !combo->GetDroppedDown(); }))
        << "chosen: " << combo->GetItemIndex();
    Shot(std::string("picked ") + pick.when);
  }
}

// weston places a dialog (a window transient for another) wherever it likes, whatever place the
// program asks for: a list in it drops down under its box there all the same and takes a pick by
// the keys.
TEST_F(UnderWeston, AListInADialogDropsDownUnderItsBoxAndTakesKeys) {
  TForm* owner = ShowForm("Weston owner", Bounds(240, 160, 500, 360), bsSingle);
  const XWindow ownerWindow = ShowPlacedByWeston(owner);
  ASSERT_NE(ownerWindow, 0u);
  TForm* dialog = DialogOver(owner, "Weston dialog");
  auto* combo = Place<TComboBox>(dialog, Bounds(16, 16, 160, 24));
  combo->SetStyle(csDropDownList);
  for (const char* size : {"320x240", "640x480", "720x576"}) combo->GetItems()->Add(size);
  combo->SetItemIndex(0);
  const XWindow window = ShowPlacedByWeston(dialog);
  ASSERT_NE(window, 0u);
  combo->SetFocus();
  const POINT boxBottomLeft = InForm(combo, dialog, Point(0, combo->GetHeight()));
  const RECT shown = X().Geometry(window);
  const std::vector<XWindow> others = X().TopWindows();
  EXPECT_TRUE(Drive(
      [&](XDriver& x) {
        x.MoveTo({shown.Left + 8, shown.Top + 8});
        x.Hold("Alt_L", true);
        x.Key("Down");
        x.Hold("Alt_L", false);
        const XWindow list = WaitForNewTopWindow(x, others);
        ASSERT_NE(list, 0u) << "the list did not drop down";
        const RECT dropped = x.Geometry(list);
        EXPECT_EQ(dropped.Left, shown.Left + boxBottomLeft.X);
        EXPECT_EQ(dropped.Top, shown.Top + boxBottomLeft.Y);
        x.Key("Down");
        x.Key("Return");
      },
      [&] { return combo->GetItemIndex() == 1 && !combo->GetDroppedDown(); }))
      << "chosen: " << combo->GetItemIndex();
  Shot("picked");
  dialog->Hide();
}

// weston keeps a window it shows where it stands when the program moves it, and says nothing of
// it: the program holds the window where it stays, not where it asked it to go.
TEST_F(UnderWeston, AWindowTheProgramMovesIsHeldWhereWestonKeepsIt) {
  TForm* form = ShowForm("Weston keeps it", Bounds(200, 150, 320, 200), bsSingle);
  const XWindow window = ShowPlacedByWeston(form);
  ASSERT_NE(window, 0u);
  const RECT shown = X().Geometry(window);
  form->SetBounds(shown.Left + 100, shown.Top + 60, 320, 200);
  EXPECT_TRUE(RunUntil([&] { return form->GetBoundsRect() == shown; }))
      << "the program holds the window at " << form->GetBoundsRect().Left << "," << form->GetBoundsRect().Top
      << " where weston keeps it at " << shown.Left << "," << shown.Top;
  EXPECT_EQ(X().Geometry(window), shown) << "weston moved the window after all";
}

// A hint goes when the pointer leaves its window for weston's desktop, though Xwayland keeps the
// pointer's last point on the hinted button: the application's idle time looks where the pointer is.
TEST_F(UnderWeston, AHintGoesWhenThePointerLeavesForTheDesktop) {
  TForm* form = ShowForm("Weston hint", Bounds(300, 200, 320, 200), bsSingle);
  auto* button = Place<TButton>(form, Bounds(16, 16, 90, 28));
  button->SetCaption("Hinted");
  button->SetHint("What the button does");
  button->SetShowHint(true);
  const XWindow window = ShowPlacedByWeston(form);
  ASSERT_NE(window, 0u);
  // Only the pointer takes the hint down here, not its time; the loop below waits itself.
  struct NoWait : TObject {
    void Idle(TObject*, bool& Done) { Done = false; }
  } noWait;
  const Integer hidePause = Application()->GetHintHidePause();
  Application()->SetHintHidePause(600000);
  Application()->SetOnIdle(MakeEvent<&NoWait::Idle>(&noWait));
  const auto idleRunsUntil = [&](const std::function<bool()>& done) {
    return RunUntil([&] {
      Application()->HandleMessage();
      return done();
    });
  };
  const RECT shown = X().Geometry(window);
  const POINT face = InForm(button, form, Point(45, 14));
  const std::vector<XWindow> others = X().TopWindows();
  EXPECT_TRUE(Drive([&](XDriver& x) { x.MoveTo({shown.Left + face.X, shown.Top + face.Y}); }));
  EXPECT_TRUE(idleRunsUntil([&] { return !NewTopWindows(X(), others).empty(); })) << "no hint came up";
  Shot("hint");
  EXPECT_TRUE(Drive([&](XDriver& x) { x.MoveTo({8, 8}); }));
  EXPECT_TRUE(idleRunsUntil([&] { return NewTopWindows(X(), others).empty(); })) << "the hint stayed";
  Shot("left");
  Application()->SetOnIdle(nullptr);
  Application()->SetHintHidePause(hidePause);
}

// weston puts a window it does not frame (a popup) on its screen only as it draws the screen: a
// hint or a key tip that comes up over a window where nothing changes shows all the same, each
// time it comes up.
TEST_F(UnderWeston, APopupShowsOverAStillWindowEachTimeItComesUp) {
  TForm* form = ShowForm("Weston popups", Bounds(200, 150, 400, 240), bsSingle);
  const XWindow window = ShowPlacedByWeston(form);
  ASSERT_NE(window, 0u);
  const RECT shown = X().Geometry(window);
  struct Kind {
    const char* what;
    HWND owner;
  };
  // A hint stands over its form; a key tip is a window of its own.
  const Kind kinds[] = {{"hint", form->GetHandle()}, {"key tip", nullptr}};
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  const uint32_t colour = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
  const POINT middle{shown.Left + 160, shown.Top + 100};
  for (const Kind& kind : kinds) {
    HWND popup = CreateTipWindow(Bounds(middle.X - 40, middle.Y - 20, 80, 40), 0, kind.owner);
    for (const char* showing : {"first", "again"}) {
      SCOPED_TRACE(std::string(kind.what) + ", shown " + showing);
      ShowWindow(popup, SW_SHOWNOACTIVATE);
      EXPECT_TRUE(RunUntil([&] { return X().Pixel(middle) == colour; }, 5000))
          << "the screen shows " << std::hex << X().Pixel(middle) << " where the popup is";
      Shot(std::string(kind.what) + " " + showing);
      ShowWindow(popup, SW_HIDE);
      EXPECT_TRUE(RunUntil([&] { return X().Pixel(middle) != colour; })) << "the popup stayed on the screen";
    }
    DestroyWindow(popup);
  }
}

// Xwayland keeps the picture of a window it unmaps on weston's screen for a second (weston then
// fades a framed one out): a window the program hides or destroys, and a popup it hides, leave the
// screen at once all the same. The screen is drawn anew after each (another form's colour
// changes), and no longer shows the window.
TEST_F(UnderWeston, AWindowTheProgramTakesDownLeavesTheScreenAtOnce) {
  const auto pixelOf = [](COLORREF rgb) {
    return static_cast<uint32_t>((GetRValue(rgb) << 16) | (GetGValue(rgb) << 8) | GetBValue(rgb));
  };
  const auto middleOf = [](const RECT& r) { return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; };
  TForm* witness = ShowForm("Weston witness", Bounds(40, 500, 200, 140), bsSingle);
  witness->SetColor(clLime);
  ASSERT_NE(ShowPlacedByWeston(witness), 0u);
  const POINT witnessMiddle = middleOf(witness->GetBoundsRect());
  TColor witnessColour = clLime;
  // Has weston draw its screen anew: the witness changes its colour and the screen shows it.
  const auto redraw = [&] {
    witnessColour = witnessColour == clLime ? clAqua : clLime;
    witness->SetColor(witnessColour);
    return RunUntil([&] { return X().Pixel(witnessMiddle) == pixelOf(static_cast<COLORREF>(witnessColour)); });
  };
  for (const char* way : {"hidden", "destroyed"}) {
    SCOPED_TRACE(way);
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBorderStyle(bsSingle);
    form->SetCaption("Weston takes it down");
    form->SetBounds(660, 300, 240, 160);
    form->SetColor(clFuchsia);
    ASSERT_NE(ShowPlacedByWeston(form.get()), 0u);
    const POINT middle = middleOf(form->GetBoundsRect());
    ASSERT_TRUE(RunUntil([&] { return X().Pixel(middle) == pixelOf(static_cast<COLORREF>(clFuchsia)); }))
        << "the form never showed";
    if (std::string(way) == "destroyed")
      form.reset();
    else
      form->Hide();
    // weston hears of the window going through its window manager, a way of its own beside the
    // pictures it is sent: a screen drawn anew shows the window gone, a few pictures on at most.
    bool gone = false;
    for (int picture = 0; picture < 10 && !gone; ++picture) {
      ASSERT_TRUE(redraw()) << "weston did not draw the other form anew";
      gone = X().Pixel(middle) != pixelOf(static_cast<COLORREF>(clFuchsia));
    }
    EXPECT_TRUE(gone) << "the window stayed on the screen";
    Shot(way);
  }
  SCOPED_TRACE("popup hidden");
  const POINT middle{820, 620};
  HWND popup = CreateTipWindow(Bounds(middle.X - 40, middle.Y - 20, 80, 40));
  const uint32_t highlight = pixelOf(GetSysColor(COLOR_HIGHLIGHT));
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  EXPECT_TRUE(RunUntil([&] { return X().Pixel(middle) == highlight; }, 5000)) << "the popup never showed";
  ShowWindow(popup, SW_HIDE);
  EXPECT_TRUE(redraw()) << "weston did not draw the other form anew";
  EXPECT_NE(X().Pixel(middle), highlight) << "the popup stayed on the screen";
  DestroyWindow(popup);
}

// A modal box that closes hands the keys back to the window it disabled, as ShowModal ends. weston
// sets back at once any focus an X client gives, and gives the keyboard to the next window itself
// only some two seconds after the closed one went (keys typed before go to no window): from then
// on the keys reach the owner's focused control.
TEST_F(UnderWeston, KeysGoBackToTheOwnerWhenAModalBoxCloses) {
  TForm* owner = ShowForm("Weston key owner", Bounds(240, 160, 500, 360), bsSingle);
  auto* ownerEdit = Place<TEdit>(owner, Bounds(16, 16, 200, 24));
  const XWindow ownerWindow = ShowPlacedByWeston(owner);
  ASSERT_NE(ownerWindow, 0u);
  ownerEdit->SetFocus();
  TForm* box = DialogOver(owner, "Weston key box");
  auto* boxEdit = Place<TEdit>(box, Bounds(16, 16, 200, 24));
  EnableWindow(owner->GetHandle(), FALSE);
  const XWindow boxWindow = ShowPlacedByWeston(box);
  ASSERT_NE(boxWindow, 0u);
  boxEdit->SetFocus();
  const RECT shown = X().Geometry(boxWindow);
  ASSERT_TRUE(Drive(
      [&](XDriver& x) {
        x.MoveTo({shown.Left + 8, shown.Top + 8});
        x.Type("a");
      },
      [&] { return boxEdit->GetText() == "a"; }))
      << "the box never had the keys";
  // As ShowModal ends: the box hidden, its owner enabled and made active again.
  box->Hide();
  EnableWindow(owner->GetHandle(), TRUE);
  SetActiveWindow(owner->GetHandle());
  ASSERT_TRUE(WaitForKeysOn({ownerWindow})) << "weston never gave the owner the keys";
  EXPECT_TRUE(Drive([&](XDriver& x) { x.Type("ok"); }, [&] { return ownerEdit->GetText() == "ok"; }))
      << "typed after the box closed: \"" << ownerEdit->GetText() << "\"";
  EXPECT_EQ(GetActiveWindow(), owner->GetHandle());
  // weston's screen shows the typed text a little later.
  const RECT ownerShown = X().Geometry(ownerWindow);
  // The caret alone is one column: the two letters make dark pixels in several.
  EXPECT_TRUE(RunUntil([&] {
    int columns = 0;
    for (int x = 2; x < 24; ++x)
      for (int y = -4; y <= 4; ++y) {
        const POINT text = InForm(ownerEdit, owner, Point(x, ownerEdit->GetHeight() / 2 + y));
        if (X().Pixel({ownerShown.Left + text.X, ownerShown.Top + text.Y}) < 0x808080u) {
          ++columns;
          break;
        }
      }
    return columns >= 4;
  })) << "the screen never showed the typed text";
  Shot("keys back on the owner");
}
