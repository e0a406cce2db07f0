/*
 * Checks the hint window that bar managers share and the timing with which a manager brings hints
 * up. The first group calls the window's ShowHint directly and looks at text, place, delays and
 * lifetime; the second goes through the manager's ActivateHint and advances a fake clock, so the
 * pauses cost no real time. Test providers take the place of bar items and choose between a plain
 * and a tip-like view, while the last two tests move the mouse over toolbar buttons. The hint
 * window exists as long as some manager does, so a manager has to be created before the window is
 * used.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backend/HeadlessBackend.h"
#include "toolkit/foundation/kvClasses.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Clock.h"
#include "user/Input.h"
#include "user/Messages.h"

namespace {

// A view info that claims to be a screen tip, for the window's mode.
class TTipLikeViewInfo : public TqzBarHintViewInfo {
  TAVREN_CLASS(TTipLikeViewInfo, TqzBarHintViewInfo)
 public:
  using TqzBarHintViewInfo::TqzBarHintViewInfo;
  bool IsScreenTip() override { return true; }
};
TAVREN_CLASS_IMPL(TTipLikeViewInfo)

// A hint provider that places its hints below a fixed point.
class TTestHintProvider : public TObject, public virtual IqzBarHintProvider {
  TAVREN_CLASS(TTestHintProvider, TObject)
 public:
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  // The count is fixed, so taking and releasing the interface does not end the object; a provider
  // can be a local variable of a test.
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
  bool GetHintTexts(bool&, String&, String&) override { return true; }
  TqzBarCustomHintViewInfo* CreateHintViewInfo(const String& AHint, const String& AShortCut) override {
    return new TTipLikeViewInfo(nullptr, AHint, AShortCut, TPoint(0, 0));
  }
  bool IsEnabled() override { return true; }
  void GetHintPosition(const TPoint&, Integer AWindowHeight, TPoint& APos) override {
    // Taking the window's height off puts its bottom edge at y = 100 whatever the height: a window
    // 30 high gets top 70, and 70 + 30 is 100.
    APos = TPoint(40, 100 - AWindowHeight);
  }
};
TAVREN_CLASS_IMPL(TTestHintProvider)

class BarHints : public testing::Test {
 protected:
  // The backend is set before the first window is created and unset after the form is gone, so the
  // form's windows live wholly on this screen.
  void SetUp() override {
    SetDisplayBackend(&screen);
    form = new TForm(nullptr, 0);
    form->SetBounds(0, 0, 320, 200);
    form->SetColor(clBtnFace);
    form->Show();
  }
  void TearDown() override {
    // The managers made with this form as owner go with it, which is why most tests do not delete
    // theirs.
    delete form;
    SetDisplayBackend(nullptr);
  }
  HeadlessBackend screen;
  TForm* form = nullptr;
};

TEST_F(BarHints, OneHintWindowLivesWhileManagersDo) {
  EXPECT_EQ(BarHintWindow(), nullptr);
  auto* manager = new TqzBarManager(form);
  TqzBarHintWindow* window = BarHintWindow();
  ASSERT_NE(window, nullptr);
  auto* other = new TForm(nullptr, 0);
  auto* second = new TqzBarManager(other);
  EXPECT_EQ(BarHintWindow(), window);
  // The window was there since the first manager, yet it outlives that manager because the second
  // still needs it.
  delete manager;
  EXPECT_EQ(BarHintWindow(), window);
  // The form takes its manager along; that was the last one, so the window goes too.
  delete other;
  EXPECT_EQ(BarHintWindow(), nullptr);
  (void)second;
}

TEST_F(BarHints, PlainHintsShowTheirShortCutAndEmptyOnesStayHidden) {
  auto* manager = new TqzBarManager(form);
  TqzBarHintWindow* window = BarHintWindow();
  SetCursorPos(30, 40);
  // A shortcut alone is not enough: with an empty hint ShowHint refuses and reports false.
  EXPECT_FALSE(window->ShowHint(manager, "", " (Ctrl+O)"));
  // HandleAllocated is asked first because GetHandle would create the window handle just to test
  // it.
  EXPECT_FALSE(window->HandleAllocated() && IsWindowVisible(window->GetHandle()));
  ASSERT_TRUE(window->ShowHint(manager, "Open a video", " (Ctrl+O)"));
  EXPECT_TRUE(IsWindowVisible(window->GetHandle()));
  auto* info = dynamic_cast<TqzBarHintViewInfo*>(window->GetViewInfo());
  ASSERT_NE(info, nullptr);
  // The shortcut is appended as given and brings its own leading space and brackets.
  EXPECT_EQ(info->GetText(), "Open a video (Ctrl+O)");
  EXPECT_EQ(window->GetShowDelay(), 1000);
  EXPECT_EQ(window->GetHideDelay(), 10000);
  // The left edge stands at the cursor's x, set to 30 above.
  EXPECT_EQ(window->GetLeft(), 30);
  EXPECT_GT(window->GetWidth(), 60);
  UpdateAllWindows();
  // The picture is written only when the variable names a directory; without it the test still
  // checks everything else.
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    std::filesystem::create_directories(std::string(root) + "/bars");
    screen.SaveWindowPng(window->GetHandle(), std::string(root) + "/bars/plain-hint.png");
  }
  // Hiding frees the view info.
  ShowWindow(window->GetHandle(), SW_HIDE);
  EXPECT_EQ(window->GetViewInfo(), nullptr);
}

TEST_F(BarHints, ProvidersChooseTheViewAndThePlace) {
  auto* manager = new TqzBarManager(form);
  TqzBarHintWindow* window = BarHintWindow();
  TTestHintProvider provider;
  // A plain hint comes first, so that the window holds an earlier text and mode which the
  // provider's hint has to replace.
  ASSERT_TRUE(window->ShowHint(manager, "Open a video", ""));
  // From here the provider makes the view info and places the window; the manager is still the one
  // passed to ShowHint.
  manager->SetHintObject(&provider);
  ASSERT_TRUE(window->ShowHint(manager, "Convert", ""));
  EXPECT_TRUE(window->GetScreenTipMode());
  // The window carries the text of the hint it shows, not one left from before.
  EXPECT_EQ(window->GetCaption(), "Convert");
  // Tip mode has its own delays: 900 ms before showing instead of 1000, and 200000 ms up instead
  // of 10000.
  EXPECT_EQ(window->GetShowDelay(), 900);
  EXPECT_EQ(window->GetHideDelay(), 200000);
  EXPECT_EQ(window->GetLeft(), 40);
  // Top plus height gives the 100 that the provider aimed its bottom edge at.
  EXPECT_EQ(window->GetTop() + window->GetViewInfo()->GetBounds().Height(), 100);
  // Without a hint object the next hint falls back to the plain view, and the manager lets go of
  // the provider before this local variable ends.
  manager->SetHintObject(nullptr);
  ASSERT_TRUE(window->ShowHint(manager, "Convert", ""));
  EXPECT_FALSE(window->GetScreenTipMode());
}

}  // namespace

namespace {

// An item that has a hint and a shortcut, may be disabled and may show its hint as a screen tip.
class TTestHintItem : public TObject, public virtual IqzBarHintProvider {
  TAVREN_CLASS(TTestHintItem, TObject)
 public:
  TTestHintItem(const char* AHint, bool AEnabled = true, bool ATip = false)
      : FHint(AHint), FEnabled(AEnabled), FTip(ATip) {}
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
  // The shortcut is handed over in each case; whether it ends up in the text depends on the
  // settings of the manager and the application.
  bool GetHintTexts(bool&, String& AHint, String& AShortCut) override {
    AHint = FHint;
    AShortCut = " (Ctrl+K)";
    return true;
  }
  TqzBarCustomHintViewInfo* CreateHintViewInfo(const String& AHint, const String& AShortCut) override {
    TPoint cursor;
    GetCursorPos(&cursor);
    // Both views start from the cursor's place; they differ in what IsScreenTip answers, and that
    // decides the delays and whether a hint may be replaced at once.
    if (FTip) return new TTipLikeViewInfo(nullptr, AHint, AShortCut, cursor);
    return new TqzBarHintViewInfo(nullptr, AHint, AShortCut, cursor);
  }
  bool IsEnabled() override { return FEnabled; }
  void GetHintPosition(const TPoint& ACursorPos, Integer, TPoint& APos) override { APos = ACursorPos; }

 private:
  String FHint;
  bool FEnabled;
  bool FTip;
};
TAVREN_CLASS_IMPL(TTestHintItem)

class ManagerHints : public BarHints {
 protected:
  void SetUp() override {
    BarHints::SetUp();
    manager = new TqzBarManager(form);
    // Off, so that the texts compared below are the bare hints; TearDown turns it on again because
    // the application object outlives the test.
    Application()->SetHintShortCuts(false);
  }
  void TearDown() override {
    Application()->SetHintShortCuts(true);
    BarHints::TearDown();
  }
  // Moves the fake clock on in steps of 10 ms and empties the queue after each step, so that a
  // timer falling due midway is handled at its own time and not at the end. A span is rounded up
  // to whole steps: 1010 makes 101 of them, 995 would make 100.
  void PassTime(uint64_t Milliseconds) {
    for (uint64_t t = 0; t < Milliseconds; t += 10) {
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
  }
  // Answers false when there is no window or no handle yet, without creating either.
  bool HintShown() {
    TqzBarHintWindow* window = BarHintWindow();
    return window && window->HandleAllocated() && IsWindowVisible(window->GetHandle());
  }
  // Needs a living hint window. The tip-like view derives from the plain one, so its text is read
  // here as well.
  String HintText() {
    auto* info = dynamic_cast<TqzBarHintViewInfo*>(BarHintWindow()->GetViewInfo());
    return info ? info->GetText() : String();
  }
  TqzBarManager* manager = nullptr;
};

TEST_F(ManagerHints, HintsShowAfterThePauseHideLaterAndReshowAtOnce) {
  TTestHintItem open("Open"), save("Save");
  manager->ActivateHint(true, "", &open);
  // The pause is 1000 ms: at 990 nothing shows, and 20 more make 1010.
  PassTime(990);
  EXPECT_FALSE(HintShown());
  PassTime(20);
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(HintText(), "Open");
  // While a hint is up, the next item's hint replaces it at once.
  manager->ActivateHint(true, "", &save);
  EXPECT_EQ(HintText(), "Save");
  // The replacing hint gets a full stay of 10000 ms of its own: at 9990 it is still up, at 10010
  // it is gone.
  PassTime(9990);
  EXPECT_TRUE(HintShown());
  PassTime(20);
  EXPECT_FALSE(HintShown());

  // Moving off onto nothing hides it; within 400 ms the next one shows without the pause.
  manager->ActivateHint(true, "", &open);
  PassTime(1010);
  ASSERT_TRUE(HintShown());
  manager->ActivateHint(true, "", nullptr);
  EXPECT_FALSE(HintShown());
  // 300 ms over nothing is inside the 400 ms, so the next hint skips the pause; the 410 ms further
  // down are past it, and the pause applies again.
  PassTime(300);
  manager->ActivateHint(true, "", &save);
  EXPECT_TRUE(HintShown());
  manager->ActivateHint(true, "", nullptr);
  PassTime(410);
  manager->ActivateHint(true, "", &open);
  EXPECT_FALSE(HintShown());
  PassTime(1010);
  EXPECT_TRUE(HintShown());
  manager->HideHint();
  EXPECT_FALSE(HintShown());
}

TEST_F(ManagerHints, EveryScreenTipWaitsItsPause) {
  // Enabled items with the last argument true, which makes their views report a screen tip.
  TTestHintItem open("Open", true, true), save("Save", true, true);
  manager->ActivateHint(true, "", &open);
  PassTime(1010);
  ASSERT_TRUE(HintShown());
  ASSERT_TRUE(BarHintWindow()->GetScreenTipMode());
  // Unlike a plain hint, a tip does not move to the next item at once, nor come back at once
  // after a short time over nothing: each waits the tip's pause.
  manager->ActivateHint(true, "", &save);
  EXPECT_FALSE(HintShown());
  // The tip's pause is 900 ms, counted from the move to the second item: 890 is short of it, 910
  // is past it.
  PassTime(890);
  EXPECT_FALSE(HintShown());
  PassTime(20);
  ASSERT_TRUE(HintShown());
  EXPECT_EQ(HintText(), "Save");
  manager->ActivateHint(true, "", nullptr);
  EXPECT_FALSE(HintShown());
  PassTime(300);
  manager->ActivateHint(true, "", &open);
  EXPECT_FALSE(HintShown());
  PassTime(910);
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(HintText(), "Open");
}

TEST_F(ManagerHints, DisabledItemsAndShortCuts) {
  TTestHintItem disabled("Paste", false);
  struct Case {
    bool forDisabled, shortCutInHint, appShortCuts;
    bool shown;
    const char* text;
  };
  // A disabled item shows nothing until the manager allows it. After that, either the manager's or
  // the application's shortcut setting is enough to append the shortcut.
  const Case kCases[] = {{false, false, false, false, ""},
                         {true, false, false, true, "Paste"},
                         {true, true, false, true, "Paste (Ctrl+K)"},
                         {true, false, true, true, "Paste (Ctrl+K)"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    manager->SetShowHintForDisabledItems(c.forDisabled);
    manager->SetShowShortCutInHint(c.shortCutInHint);
    Application()->SetHintShortCuts(c.appShortCuts);
    manager->ActivateHint(true, "", &disabled);
    PassTime(1010);
    EXPECT_EQ(HintShown(), c.shown);
    if (c.shown) {
      EXPECT_EQ(HintText(), c.text);
    }
    manager->HideHint();
    // More than the 400 ms in which a next hint would come at once, so that each case starts with
    // the full pause.
    PassTime(410);
  }
  // A manager that goes takes its pending hint with it.
  manager->ActivateHint(true, "Pending", nullptr);
  delete manager;
  manager = nullptr;
  // The time the pending hint was waiting for runs out with no manager left; a timer still alive
  // would fire here.
  PassTime(1010);
  EXPECT_EQ(BarHintWindow(), nullptr);
}

}  // namespace

namespace {

// A toolbar item whose hint waits to come up goes with its control when the bar is built anew
// (its caption changed, or it was hidden): the hint forgets the control, and the window's own hint
// text is emptied as when the mouse leaves the item.
TEST_F(ManagerHints, AHoveredItemThatIsRebuiltTakesItsHintWithIt) {
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  for (const char* caption : {"Convert", "Stop"}) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(caption);
    // For the first button this gives "Convert the list|Converts every checked video".
    item->SetHint(String(caption) + " the list|" + caption + "s every checked video");
    bar->GetItemLinks()->AddLinkForItem(item);
  }
  UpdateAllWindows();
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  // The first pass rebuilds the item by a new caption, the second takes it away by hiding it.
  for (Integer i = 0; i < 2; ++i) {
    TqzBarItemLink* link = bar->GetItemLinks()->GetLink(i);
    TqzBarItemControl* control = link->GetControl();
    ASSERT_NE(control, nullptr) << i;
    TRect r = link->GetItemRect();
    TPoint centre = window->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    // The cursor and the message that follows must name the same spot, since hints take their
    // place from the cursor while the bar selects by the message.
    SetCursorPos(centre.X, centre.Y);
    TPoint client = window->ScreenToClient(centre);
    SendMessage(window->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(client.X, client.Y));
    ASSERT_EQ(window->GetSelectedControl(), control) << i;
    ASSERT_EQ(manager->GetHintObject(), control) << i;
    EXPECT_NE(window->GetHint(), "") << i;
    // The old control goes (a new one may take its address, so its going is watched).
    TkvObjectLink* old = LinkToObject(control);
    if (i == 0)
      link->GetItem()->SetCaption("Convert all");
    else
      link->GetItem()->SetVisible(ivNever);
    // The link's Ref turns null when the control is destroyed. The result is copied and the link
    // released before the assertion, which would otherwise leave the function with the link still
    // held.
    const bool gone = old->Ref == nullptr;
    ReleaseObjectLink(old);
    ASSERT_TRUE(gone) << i;
    EXPECT_EQ(manager->GetHintObject(), nullptr) << i;
    if (i == 0) {
      EXPECT_EQ(window->GetHint(), "") << i;
    }
    // The mouse still rests there: a hint that comes up is the new control's.
    PassTime(1010);
    TObject* hinted = manager->GetHintObject();
    // After a new caption the new control may have taken over the hint; in the hidden case the
    // link should offer none, so a null hint object is accepted too.
    EXPECT_TRUE(!hinted || hinted == link->GetControl()) << i;
    manager->HideHint();
  }
}

TEST_F(ManagerHints, AToolbarItemWithAScreenTipShowsItBelowTheCursor) {
  auto* repository = new TqzBarScreenTipRepository(form);
  TqzBarScreenTip* tip = repository->GetItems()->Add();
  tip->GetHeader()->SetText("Convert");
  tip->GetDescription()->SetText("Converts every checked video with the chosen profile.");
  tip->GetFooter()->SetText("Press F1 for help.");
  TqzBar* bar = manager->GetBars()->AddBar();
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  auto* item = new TqzBarButton(form);
  item->SetCaption("Convert");
  // The item has both a plain hint and a screen tip; the view info checked below shows that the
  // tip wins.
  item->SetHint("Convert the list");
  item->SetScreenTip(tip);
  bar->GetItemLinks()->AddLinkForItem(item);
  UpdateAllWindows();
  TqzBarItemLink* link = bar->GetItemLinks()->GetLink(0);
  // A link added to a toolbar on screen gets its control at once.
  ASSERT_NE(link->GetControl(), nullptr);
  TRect r = link->GetItemRect();
  TPoint centre = link->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  SetCursorPos(centre.X, centre.Y);
  TPoint client = link->GetBarControl()->ScreenToClient(centre);
  SendMessage(link->GetBarControl()->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(client.X, client.Y));
  PassTime(1010);
  ASSERT_TRUE(HintShown());
  TqzBarHintWindow* window = BarHintWindow();
  auto* info = dynamic_cast<TqzBarScreenTipViewInfo*>(window->GetViewInfo());
  ASSERT_NE(info, nullptr);
  // One band each for header, description and footer, the three texts set above.
  EXPECT_EQ(info->GetBandCount(), 3);
  EXPECT_EQ(window->GetClientWidth(), 210);
  // The cursor rests at the centre of the button, and the tip's top edge lies 20 pixels under it.
  EXPECT_EQ(window->GetTop(), centre.Y + 20);
  // A screen tip stays up for its long while.
  EXPECT_EQ(window->GetHideDelay(), 200000);
  // Paints the tip before its picture may be saved.
  UpdateAllWindows();
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    std::filesystem::create_directories(std::string(root) + "/bars");
    screen.SaveWindowPng(window->GetHandle(), std::string(root) + "/bars/screen-tip.png");
  }
  manager->HideHint();
}

}  // namespace
