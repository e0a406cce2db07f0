/*
 * Exercises popup windows tied to an owner control: when they close, which clicks and keys they
 * let through, where the focus goes and how they fit the work area. The fixture builds a form with
 * two containers, and tests present popups on them and then drive real window messages. A
 * subclassing spy sits on a target window to tell a delivered message from a swallowed one. A
 * capturing popup normally runs its own message loop inside the call that presents it, so anything
 * that must happen while it is shown is queued as a scripted step beforehand.
 */
#include <functional>
#include <map>
#include <memory>

#include "EditorsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "user/InputEvents.h"
#include "vcl/StdCtrls.h"

namespace {

// Records what reaches a window's procedure (a message swallowed on the way never does).
class WindowSpy {
 public:
  // The map entry is made before the procedure is swapped, because the static procedure finds its
  // spy by window handle from the first message on. The map holds one spy per window, so two must
  // not watch the same window at once.
  explicit WindowSpy(HWND Window) : FWindow(Window) {
    FPrevious = reinterpret_cast<WNDPROC>(GetWindowLongPtr(Window, GWL_WNDPROC));
    Spies()[Window] = this;
    SetWindowLongPtr(Window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  }
  // The window may be gone by now, in which case there is no procedure to restore. The entry is
  // erased last: while messages still arrive through the spy, a missing entry would be created as
  // null and dereferenced.
  ~WindowSpy() {
    if (IsWindow(FWindow)) SetWindowLongPtr(FWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(FPrevious));
    Spies().erase(FWindow);
  }
  // Both values must match exactly. A left press counted with MK_LBUTTON therefore leaves out one
  // made with Shift or Ctrl held, since those add bits to the parameter.
  Integer Count(UINT Message, WPARAM WParam) const {
    Integer n = 0;
    for (const auto& [m, w] : seen) n += (m == Message && w == WParam) ? 1 : 0;
    return n;
  }
  std::vector<std::pair<UINT, WPARAM>> seen;

 private:
  static std::map<HWND, WindowSpy*>& Spies() {
    static std::map<HWND, WindowSpy*> spies;
    return spies;
  }
  // Recording comes before forwarding, so a message counts as delivered whatever the window's own
  // procedure then does with it. Sent and posted messages both pass here.
  static LRESULT Procedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
    WindowSpy* spy = Spies()[Window];
    spy->seen.emplace_back(Message, WParam);
    return CallWindowProc(spy->FPrevious, Window, Message, WParam, LParam);
  }
  HWND FWindow;
  WNDPROC FPrevious;
};

// A popup whose clicks on the owner may be taken by the popup.
class TTestPopup : public TkvCustomPopupWindow {
 public:
  using TkvCustomPopupWindow::TkvCustomPopupWindow;
  bool takesOwnerClicks = false;
  // Null switches the recording off; several popups can share one vector to show their relative
  // order.
  std::vector<String>* closings = nullptr;
  bool HandlesOwnerClick(HWND, UINT, const TPoint&, TShiftState) override { return takesOwnerClicks; }
  // The name is noted before the inherited handling, so the vector follows the order in which the
  // popups begin to close.
  void FireClosing() override {
    if (closings) closings->push_back(GetName());
    TkvCustomPopupWindow::FireClosing();
  }
};

class Popups : public EditorsTest {
 protected:
  void SetUp() override {
    EditorsTest::SetUp();
    form->SetBounds(100, 100, 400, 300);
    owner = new TTestContainer(form);
    owner->SetParent(form);
    owner->SetBounds(10, 10, 150, 24);
    other = new TTestContainer(form);
    other->SetParent(form);
    other->SetBounds(10, 200, 150, 24);
    form->Show();
    owner->SetFocus();
    Pump();
  }
  // Popups are deleted ahead of the base teardown. A test that frees a popup itself must first
  // take it out of the vector, or it would be deleted twice.
  void TearDown() override {
    for (TTestPopup* popup : popups) delete popup;
    EditorsTest::TearDown();
  }
  // The owner needs its parent and bounds beforehand: the bounds are in that parent's coordinates,
  // so the two are handed over as a pair and are not updated here if the owner moves later.
  TTestPopup* NewPopup(TControl* Owner, bool CaptureFocus, const char* Name = "Popup") {
    auto* popup = new TTestPopup(Owner);
    popup->SetName(Name);
    popup->SetCaptureFocus(CaptureFocus);
    popup->SetBounds(0, 0, 120, 80);
    popup->SetOwnerParent(Owner->GetParent());
    popup->SetOwnerBounds(Owner->GetBoundsRect());
    popups.push_back(popup);
    return popup;
  }
  TPoint Screen(TControl* Control, Integer X, Integer Y) { return Control->ClientToScreen(TPoint(X, Y)); }

  TTestContainer* owner = nullptr;
  TTestContainer* other = nullptr;
  std::vector<TTestPopup*> popups;
};

TEST_F(Popups, AClickElsewhereClosesANonCapturingPopupAndGoesOn) {
  struct Case {
    const char* name;
    bool onOwner;  // else on the other control
    bool onPopup;
    bool takesOwnerClicks;
    bool dismissed;
    bool letThrough;
  };
  const Case kCases[] = {
      {"another control of the form", false, false, false, true, true},
      {"the popup itself", false, true, false, false, true},
      {"the owner inside its bounds", true, false, false, true, true},
      {"the owner, click taken by the popup", true, false, true, true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TTestPopup* popup = NewPopup(owner, false);
    popup->takesOwnerClicks = c.takesOwnerClicks;
    popup->Present(nullptr);
    Pump();
    ASSERT_TRUE(IsVisiblePopup(popup));
    // The popup takes precedence over the owner flag. The cast gives both branches a common type,
    // as the popup and container pointers have none of their own.
    TWinControl* target = c.onPopup ? static_cast<TWinControl*>(popup) : c.onOwner ? owner : other;
    WindowSpy spy(target->GetHandle());
    ScriptClick(Screen(target, 20, 10));
    Pump();
    EXPECT_EQ(!IsVisiblePopup(popup), c.dismissed);
    EXPECT_EQ(spy.Count(WM_LBUTTONDOWN, MK_LBUTTON) == 1, c.letThrough);
    EXPECT_EQ(popup->TakeOwnerClick(), c.onOwner && c.takesOwnerClicks);
    // The click on the popup itself leaves it open, so it is closed here before the next case
    // counts on a fresh state.
    popup->Dismiss();
  }
}

// The popup does not take the focus, so the keys go to the window that already has it, and the spy
// is put there. With Alt held they arrive as WM_SYSKEYDOWN: Down and F4 are seen once each, X not
// at all.
TEST_F(Popups, ANonCapturingPopupLetsOnlyNavigationAndF4ThroughWithAlt) {
  TTestPopup* popup = NewPopup(owner, false);
  popup->Present(nullptr);
  Pump();
  ASSERT_TRUE(IsVisiblePopup(popup));
  HWND focus = GetFocus();
  ASSERT_NE(focus, nullptr);
  WindowSpy spy(focus);
  for (UINT key : {UINT(VK_DOWN), UINT(VK_F4), UINT('X')}) ScriptKeyPress(key, kAlt);
  Pump();
  EXPECT_EQ(spy.Count(WM_SYSKEYDOWN, VK_DOWN), 1);
  EXPECT_EQ(spy.Count(WM_SYSKEYDOWN, 'X'), 0);
  // Alt+F4 reaches the window; the form itself decides what it does with it.
  EXPECT_EQ(spy.Count(WM_SYSKEYDOWN, VK_F4), 1);
}

// Second belongs to the hidden owner. Third hangs on the other control but was presented after
// Second, so it closes too, and before it. First was presented earlier and stays.
TEST_F(Popups, HidingTheOwnerClosesItsPopupsAndTheLaterOnesLastFirst) {
  std::vector<String> closings;
  TTestPopup* first = NewPopup(other, false, "First");
  TTestPopup* second = NewPopup(owner, false, "Second");
  TTestPopup* third = NewPopup(other, false, "Third");
  for (TTestPopup* popup : {first, second, third}) {
    popup->closings = &closings;
    popup->Present(nullptr);
  }
  Pump();
  ASSERT_EQ(VisiblePopupCount(), 3);
  ShowWindow(owner->GetHandle(), SW_HIDE);
  Pump();
  EXPECT_EQ(closings, (std::vector<String>{"Third", "Second"}));
  EXPECT_TRUE(IsVisiblePopup(first));
}

TEST_F(Popups, SwitchingApplicationsClosesAllButAnActiveCapturingPopup) {
  TTestPopup* floating = NewPopup(other, false, "Floating");
  floating->Present(nullptr);
  Pump();
  WindowSpy formSpy(form->GetHandle());
  ScriptedSteps steps;
  TTestPopup* capturing = NewPopup(owner, true, "Capturing");
  bool floatingClosed = false;
  bool capturingKept = false;
  // Starting at -1 keeps a step that never ran from passing as a count of zero.
  Integer inactiveCaptionsWhileShown = -1;
  steps.Add(50, [&] {
    // Read before the message below is sent, so the count covers only the time in which the popup
    // held the focus. WM_NCACTIVATE with 0 asks for an inactive caption.
    inactiveCaptionsWhileShown = formSpy.Count(WM_NCACTIVATE, 0);
    // Another application's activation reaching the windows while the popup is active.
    SendMessage(form->GetHandle(), WM_ACTIVATEAPP, FALSE, 0);
    floatingClosed = !IsVisiblePopup(floating);
    capturingKept = IsVisiblePopup(capturing);
  });
  // The window manager deactivates the popup's window first: then it goes too.
  steps.Add(100, [&] { InputDeactivateApp(); });
  // Returns only after the popup has closed, which the second step brings about; the results of
  // the first step are therefore kept in locals and checked afterwards.
  capturing->Present(nullptr);
  Pump();
  // The owner's form kept its active caption while its popup had the focus ...
  EXPECT_EQ(inactiveCaptionsWhileShown, 0);
  EXPECT_TRUE(floatingClosed);
  EXPECT_TRUE(capturingKept);
  EXPECT_FALSE(IsVisiblePopup(capturing));
  // ... and is drawn inactive once the last popup has closed in another application's time.
  EXPECT_GE(formSpy.Count(WM_NCACTIVATE, 0), 1);
}

// The focus is read inside the step because the popup is already closed when the presenting call
// returns. The click both ends the loop and must still arrive once at the other control.
TEST_F(Popups, ACapturingPopupClosesOnAClickInItsOwnersFormWhichGoesOn) {
  TTestPopup* popup = NewPopup(owner, true);
  WindowSpy spy(other->GetHandle());
  ScriptedSteps steps;
  bool shownFocused = false;
  steps.Add(50, [&] {
    shownFocused = popup->Focused();
    ScriptClick(Screen(other, 20, 10));
  });
  popup->Present(nullptr);
  Pump();
  EXPECT_TRUE(shownFocused);
  EXPECT_FALSE(IsVisiblePopup(popup));
  EXPECT_EQ(spy.Count(WM_LBUTTONDOWN, MK_LBUTTON), 1);
}

TEST_F(Popups, AHiddenCapturingPopupGivesTheFocusBackToItsOwner) {
  TTestPopup* popup = NewPopup(owner, true);
  // Without its own loop the popup stays open after the presenting call returns, so the test can
  // move the focus step by step in plain sequence.
  popup->SetOwnLoop(false);
  popup->Present(nullptr);
  Pump();
  ASSERT_TRUE(popup->Focused());
  // The focus went to the owner's form's own window while the popup stayed: once the popup is
  // hidden, its owner gets the focus.
  popup->Lock(true);
  ::SetFocus(form->GetHandle());
  Pump();
  popup->Lock(false);
  ASSERT_TRUE(IsVisiblePopup(popup));
  ASSERT_EQ(GetFocus(), form->GetHandle());
  popup->Dismiss();
  Pump();
  EXPECT_EQ(GetFocus(), owner->GetHandle());
}

TEST_F(Popups, ChangingCaptureFocusPresentsAgainWithTheSameFocusControl) {
  TTestPopup* popup = NewPopup(owner, false);
  auto* edit = new TEdit(popup);
  edit->SetParent(popup);
  edit->SetBounds(4, 4, 100, 22);
  popup->Present(edit);
  Pump();
  ScriptedSteps steps;
  HWND focusInLoop = nullptr;
  steps.Add(50, [&] {
    focusInLoop = GetFocus();
    // Alt+Space waits in the queue: the loop takes it out before it opens the window menu.
    PostMessage(edit->GetHandle(), WM_SYSKEYDOWN, VK_SPACE, 0);
  });
  WindowSpy* spy = nullptr;
  steps.Add(60, [&] { spy = new WindowSpy(edit->GetHandle()); });
  steps.Add(100, [&] { popup->SetModalResult(mrOk); });
  // The popup is already visible, so this call presents it again, now as a capturing one, and
  // stays in the loop until the modal result set at the last step ends it. The steps have to be
  // queued before this line.
  popup->SetCaptureFocus(true);
  Pump();
  EXPECT_EQ(focusInLoop, edit->GetHandle());
  EXPECT_EQ(popup->GetRememberedFocusControl(), edit);
  EXPECT_FALSE(IsVisiblePopup(popup));
  ASSERT_NE(spy, nullptr);
  EXPECT_EQ(spy->Count(WM_SYSKEYDOWN, VK_SPACE), 0);
  delete spy;
}

TEST_F(Popups, FreeingThePopupOrItsOwnerInsideTheLoopReturnsCleanly) {
  for (bool freeOwner : {false, true}) {
    SCOPED_TRACE(freeOwner ? "owner freed" : "popup freed");
    auto* victim = new TTestContainer(form);
    victim->SetParent(form);
    victim->SetBounds(200, 10, 100, 24);
    Pump();
    TTestPopup* popup = NewPopup(victim, true);
    popups.pop_back();  // freed here, not by the fixture
    // The raw pointer cannot tell whether the popup still exists after the loop; the weak
    // reference can.
    TWeakRef<TTestPopup> popupRef(popup);
    ScriptedSteps steps;
    steps.Add(50, [&] {
      if (freeOwner)
        delete victim;
      else
        delete popup;
    });
    popup->Present(nullptr);
    Pump();
    EXPECT_EQ(VisiblePopupCount(), 0);
    // A live reference means the owner was the one freed: the popup outlives it with its owner
    // control cleared and is deleted here. An empty one means the popup went, leaving its owner to
    // be freed.
    if (popupRef) {
      EXPECT_EQ(popup->GetOwnerControl(), nullptr);
      delete popup;
    } else {
      delete victim;
    }
  }
}

// The nested popup's owner sits inside the outer popup, so a click in the nested one counts as
// inside both and two remain. A click on the form's other control is outside both, and none
// remain.
TEST_F(Popups, AClickInAPopupOpenedFromAPopupKeepsBoth) {
  TTestPopup* outer = NewPopup(owner, false, "Outer");
  auto* inner = new TTestContainer(outer);
  inner->SetParent(outer);
  inner->SetBounds(10, 10, 80, 24);
  outer->Present(nullptr);
  Pump();
  TTestPopup* nested = NewPopup(inner, false, "Nested");
  nested->Present(nullptr);
  Pump();
  ASSERT_EQ(VisiblePopupCount(), 2);
  // The nested popup's window belongs to the outer popup through its owner.
  EXPECT_TRUE(OwnsWindow(outer, nested->GetHandle(), true));
  ScriptClick(Screen(nested, 20, 20));
  Pump();
  EXPECT_EQ(VisiblePopupCount(), 2);
  ScriptClick(Screen(other, 20, 10));
  Pump();
  EXPECT_EQ(VisiblePopupCount(), 0);
}

// A popup kept inside the work area, as the editors' drop-downs are.
class TClampedPopup : public TTestPopup {
 public:
  using TTestPopup::TTestPopup;
  bool ClipsToWorkArea() override { return true; }
};

TEST_F(Popups, APopupThatClipsToTheWorkAreaShrinksByWhatItOverhangs) {
  auto* popup = new TClampedPopup(owner);
  popups.push_back(popup);
  // The cases are offsets from this area's edges, so they hold for any screen size or taskbar
  // position.
  const TRect area = NearestMonitorWorkArea(TPoint(0, 0));
  struct Case {
    TPoint at;
    TPoint placed;
    TSize size;
  };
  // The popup starts at 120 by 80. Placed 30 left of the area, it moves to the edge and narrows to
  // 90; placed 20 above, it moves down and shrinks to 60 high. Overhang at the right or bottom
  // only cuts the size: 50 and 30 remain, and the position stays.
  const Case kCases[] = {
      {TPoint(area.Left + 10, area.Top + 10), TPoint(area.Left + 10, area.Top + 10), {120, 80}},
      {TPoint(area.Left - 30, area.Top + 10), TPoint(area.Left, area.Top + 10), {90, 80}},
      {TPoint(area.Left + 10, area.Top - 20), TPoint(area.Left + 10, area.Top), {120, 60}},
      {TPoint(area.Right - 50, area.Bottom - 30), TPoint(area.Right - 50, area.Bottom - 30), {50, 30}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.at.X << ", " << c.at.Y);
    // Fitting changes the popup's own size, so each case restores it; otherwise the width of 90
    // from the second case would carry into the third, which expects 120.
    popup->SetBounds(0, 0, 120, 80);
    TPoint p = c.at;
    popup->FitToWorkArea(p);
    EXPECT_EQ(p, c.placed);
    EXPECT_EQ(popup->GetWidth(), c.size.cx);
    EXPECT_EQ(popup->GetHeight(), c.size.cy);
  }
}

}  // namespace
