/*
 * Drives the bars' keyboard, mouse and activation hooks with simulated input and checks which
 * events the bars keep and which reach the form. The form records the messages it receives, so a
 * swallowed key shows as one it did not see. Keyboard navigation runs over a small tree of test
 * nodes, which the hooks find through a lookup procedure that the fixture sets and clears. A
 * second fixture adds two open levels of bar windows to check clicks, releases and keys while
 * menus are open. The rest covers managers coming and going, which decides when the hooks and the
 * hint window exist.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "BarControlTestSupport.h"
#include "NavigationTestSupport.h"
#include "backend/HeadlessBackend.h"
#include "toolkit/bars/qzBarActiveChain.h"
#include "toolkit/bars/qzBarHooks.h"
#include "toolkit/bars/qzBarItemControlCombos.h"
#include "user/Clock.h"
#include "user/Focus.h"
#include "user/InputEvents.h"
#include "user/Messages.h"
#include "rtl/IniFiles.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

namespace {

// A form that records the keys and mouse messages that reach it.
class TRecordingForm : public TForm {
  TAVREN_CLASS(TRecordingForm, TForm)
 public:
  using TForm::TForm;
  std::vector<std::pair<UINT, WPARAM>> seen;
  // True when the message came at least once since the list was last cleared; keys are matched by
  // their code, mouse messages by 0.
  bool Saw(UINT AMsg, WPARAM AWParam) const {
    return std::find(seen.begin(), seen.end(), std::make_pair(AMsg, AWParam)) != seen.end();
  }

 protected:
  // Records before the inherited handling, so a message counts as seen whatever the form then does
  // with it.
  void WndProc(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_KEYDOWN: case WM_KEYUP: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
        seen.emplace_back(Message.Msg, Message.WParam);
        break;
      case WM_RBUTTONUP: case WM_MOUSEWHEEL: case WM_LBUTTONDOWN:
        // The mouse messages' own parameter holds button and wheel state, so 0 is stored to give
        // the tests one fixed value to ask for.
        seen.emplace_back(Message.Msg, 0);
        break;
    }
    TForm::WndProc(Message);
  }
};
TAVREN_CLASS_IMPL(TRecordingForm)

TTestNavNode* gRoot = nullptr;
// The lookup is a plain procedure without a context, so the root, its window and the wish to raise
// reach it through these globals.
HWND gRootWindow = nullptr;
bool gRootRaises = false;

// Gives the test root for the form's window and nothing for other windows; with gRootRaises set it
// throws instead, to try a failing handler.
TqzBarHelperRef RootOfWindow(HWND AWnd) {
  if (gRootRaises) throw Exception("no root");
  return AWnd == gRootWindow ? BarHelperRef(gRoot) : nullptr;
}

class BarHooks : public testing::Test {
 protected:
  void SetUp() override {
    SetDisplayBackend(&screen);
    form = new TRecordingForm(nullptr, 0);
    form->SetBounds(0, 0, 300, 300);
    manager = new TqzBarManager(form);
    form->Show();
    // Simulated keys go to the focused window, so without this the form would have nothing to
    // record.
    SetFocus(form->GetHandle());
    // The root cannot be selected itself, so entering navigation lands on its first child, a.
    root->selectable = false;
    root->manager = manager;
    a = root->Add("O", TRect(0, 0, 30, 20));
    b = root->Add("S", TRect(30, 0, 60, 20));
    gRoot = root.Get();
    gRootWindow = form->GetHandle();
    RibbonNavigationLookup = RootOfWindow;
  }
  void TearDown() override {
    // Navigation ends while the root, the lookup and the form still exist, since the controller
    // may hold nodes of that tree.
    NavigationControllerInstance()->EndKeyboardNavigation();
    RibbonNavigationLookup = nullptr;
    gRootRaises = false;
    gRoot = nullptr;
    delete form;
    SetDisplayBackend(nullptr);
  }
  // Empties the queue, then advances the clock by 10 ms and empties it again until the time is
  // used up. With 0 it makes one pass and leaves the clock alone; Pump(400) advances 40 times and
  // empties the queue 41 times.
  void Pump(uint32_t AMilliseconds = 0) {
    for (uint32_t t = 0;; t += 10) {
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      if (t >= AMilliseconds) break;
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
    }
  }
  // Pumps after the press and after the release separately, so that the hooks have dealt with one
  // before the next is sent.
  void Key(UINT AKey, bool ADown) {
    InputKey(AKey, ADown);
    Pump();
  }
  void Press(UINT AKey) {
    Key(AKey, true);
    Key(AKey, false);
  }
  TqzBarNavigationController* Controller() { return NavigationControllerInstance(); }
  bool Selected(TTestNavNode* ANode) { return ANode->IsCurrentSelection(); }

  HeadlessBackend screen;
  TRecordingForm* form = nullptr;
  TqzBarManager* manager = nullptr;
  TInterfacePtr<TTestNavNode> root{new TTestNavNode};
  TTestNavNode* a = nullptr;
  TTestNavNode* b = nullptr;
  TRecordingKeyTipWindows windows;
};

TEST_F(BarHooks, AltAloneEntersNavigationWhereArrowsMoveAndEscLeaves) {
  Press(VK_MENU);
  EXPECT_TRUE(Controller()->InNavigationMode());
  EXPECT_TRUE(Selected(a));
  // The release that enters navigation is kept from the form.
  EXPECT_FALSE(form->Saw(WM_SYSKEYUP, VK_MENU));
  Press(VK_RIGHT);
  EXPECT_TRUE(Selected(b));
  // Both halves of an arrow key are swallowed; a release without its press would confuse the form.
  EXPECT_FALSE(form->Saw(WM_KEYDOWN, VK_RIGHT));
  EXPECT_FALSE(form->Saw(WM_KEYUP, VK_RIGHT));
  Press(VK_RIGHT);  // the row wraps
  EXPECT_TRUE(Selected(a));
  Press(VK_ESCAPE);
  EXPECT_FALSE(Controller()->CurrentSelection());
  // Keys go to the form again.
  Press(VK_RIGHT);
  EXPECT_TRUE(form->Saw(WM_KEYDOWN, VK_RIGHT));
}

TEST_F(BarHooks, AltPressedAgainLeavesAndItsReleaseIsSwallowedToo) {
  Press(VK_MENU);
  ASSERT_TRUE(Selected(a));
  // The list was cleared just before, so only this second Alt is judged: neither its press nor its
  // release may arrive.
  form->seen.clear();
  Press(VK_MENU);
  EXPECT_FALSE(Controller()->CurrentSelection());
  EXPECT_TRUE(form->seen.empty());
}

// Only a menu key pressed by itself enters navigation: Ctrl or Shift held, or another key typed
// during Alt, prevents it. F10 counts as a menu key as long as the manager says so.
TEST_F(BarHooks, WhatEntersNavigation) {
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, bool>> keys;
    bool useF10;
    bool navigates;
  } cases[] = {
      {"Ctrl+Alt", {{VK_CONTROL, true}, {VK_MENU, true}, {VK_MENU, false}, {VK_CONTROL, false}}, true, false},
      {"Alt+X", {{VK_MENU, true}, {'X', true}, {'X', false}, {VK_MENU, false}}, true, false},
      {"F10", {{VK_F10, true}, {VK_F10, false}}, true, true},
      {"F10 not for menus", {{VK_F10, true}, {VK_F10, false}}, false, false},
      {"Shift+F10", {{VK_SHIFT, true}, {VK_F10, true}, {VK_F10, false}, {VK_SHIFT, false}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager->SetUseF10ForMenu(c.useF10);
    for (auto [key, down] : c.keys) Key(key, down);
    EXPECT_EQ(Controller()->InNavigationMode(), c.navigates);
    EXPECT_EQ(Selected(a), c.navigates);
    // Leaves navigation, so that a case that entered it does not pass its state to the next.
    Controller()->EndKeyboardNavigation();
  }
}

// A bar window that holds the keyboard in menu mode handles the keys itself: neither its manager
// nor another manager of its form takes Alt for navigation then.
TEST_F(BarHooks, AltIsLeftToABarWindowOfTheFormThatHoldsTheKeyboard) {
  // A form holds one manager per control: the second one on this form serves a panel of it.
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* sameForm = new TqzBarManager(panel);
  TForm* other = new TForm(nullptr, 0);
  auto* otherForm = new TqzBarManager(other);
  // The managers of one form follow each other round the list; another form's stands alone.
  EXPECT_EQ(sameForm->GetMainForm(), form);
  EXPECT_EQ(BarManagerList()->NextManagerOfForm(manager), sameForm);
  EXPECT_EQ(BarManagerList()->NextManagerOfForm(sameForm), manager);
  EXPECT_EQ(BarManagerList()->NextManagerOfForm(otherForm), otherForm);
  EXPECT_EQ(BarManagerList()->GetCustomizingManager(), nullptr);
  struct Case {
    const char* name;
    TqzBarManager* holder;
    bool navigates;
  } cases[] = {
      {"no bar window holds it", nullptr, true},
      {"one of the manager's", manager, false},
      {"one of another manager of the form", sameForm, false},
      {"one of a manager of another form", otherForm, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTestBarControl* window = c.holder ? new TTestBarControl(c.holder) : nullptr;
    // Without a holder no bar window has the keyboard, and Alt works as usual.
    if (c.holder) c.holder->SetFocusedBarControl(window);
    Press(VK_MENU);
    EXPECT_EQ(Controller()->InNavigationMode(), c.navigates);
    Controller()->EndKeyboardNavigation();
    // The window goes with its case. The last case depends on it: it can navigate only if neither
    // manager of this form holds a focused bar window any more.
    delete window;
  }
  delete otherForm;
  delete other;
  delete sameForm;
  delete panel;
}

TEST_F(BarHooks, AltHeldShowsUniqueKeyTipsAndTypingOneRunsItsItem) {
  root->keyTipWindows = &windows;
  // A second node with the key S beside b, so that the two tips clash and have to be numbered.
  root->Add("S", TRect(60, 0, 90, 20));
  Key(VK_MENU, true);
  // At 400 ms of holding Alt no tips show yet; 200 ms later, at 600, they do.
  Pump(400);
  EXPECT_FALSE(Controller()->AreKeyTipsShown());
  Pump(200);
  // O is unique and stays as it is; the two S become S1 and S2 in the order of the nodes.
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"O", "S1", "S2"}));
  Key(VK_MENU, false);
  EXPECT_TRUE(Controller()->AreKeyTipsShown());
  // Typing S fits two tips, so it runs nothing and only drops O; the digit then picks S1, which is
  // b.
  Press('S');
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"S1", "S2"}));
  Press('1');
  EXPECT_EQ(b->executed, 1);
  // The character of the typed key is swallowed as well, not just the key itself.
  EXPECT_FALSE(form->Saw(WM_CHAR, '1'));
  // Released at once, Alt shows them too, with the root's default object selected.
  Controller()->EndKeyboardNavigation();
  Press(VK_MENU);
  EXPECT_TRUE(Controller()->AreKeyTipsShown());
  EXPECT_TRUE(Selected(a));
  // A click ends it all.
  InputMouseButton({200, 200}, MouseButton::Left, true);
  InputMouseButton({200, 200}, MouseButton::Left, false);
  Pump();
  EXPECT_FALSE(Controller()->AreKeyTipsShown());
  EXPECT_FALSE(Controller()->CurrentSelection());
}

// Key tips stand on the screen by the form's controls: when the form moves (the window manager's
// Alt+drag) they go, lit or still waiting for Alt to be held long enough. A change of the form's
// size or of a control's place leaves them.
TEST_F(BarHooks, KeyTipsGoWhenTheFormMoves) {
  root->keyTipWindows = &windows;
  Press(VK_MENU);
  ASSERT_TRUE(Controller()->AreKeyTipsShown());
  form->SetWidth(form->GetWidth() + 10);
  EXPECT_TRUE(Controller()->AreKeyTipsShown()) << "a resize took them";
  form->SetLeft(form->GetLeft() + 40);
  EXPECT_FALSE(Controller()->AreKeyTipsShown()) << "they stayed where the form was";
  // Alt is only pressed here, so the tips are pending and not yet lit when the form moves.
  Key(VK_MENU, true);
  ASSERT_TRUE(Controller()->IsWaitingForKeyTips());
  form->SetTop(form->GetTop() + 30);
  EXPECT_FALSE(Controller()->IsWaitingForKeyTips());
  // Holding Alt this long was enough in the test before; after the move the wait must not start
  // again.
  Pump(600);
  EXPECT_FALSE(Controller()->AreKeyTipsShown());
  Key(VK_MENU, false);
}

TEST_F(BarHooks, DirectRunsAndButtonTracking) {
  // An in-place editor runs the hook itself for a key it received: it learns whether the bars
  // took it.
  EXPECT_FALSE(RunBarKeyboardHookDirect('K', 0));
  Press(VK_MENU);
  ASSERT_TRUE(Selected(a));
  // True means the bars used the key: the arrow moved the selection from a to b.
  EXPECT_TRUE(RunBarKeyboardHookDirect(VK_RIGHT, 0));
  EXPECT_TRUE(Selected(b));
  Press(VK_ESCAPE);
  EXPECT_FALSE(Controller()->InNavigationMode());
  // While a toolbar tracks a press on a window button, every key is swallowed.
  SetBarButtonTracking(true);
  Press('K');
  // The flag is global, so it is cleared before the assertion and the second K, which must reach
  // the form.
  SetBarButtonTracking(false);
  EXPECT_FALSE(form->Saw(WM_KEYDOWN, 'K'));
  Press('K');
  EXPECT_TRUE(form->Saw(WM_KEYDOWN, 'K'));
}

struct TItemClicks : TObject {
  Integer count = 0;
  void Clicked(TObject*) { ++count; }
};

TEST_F(BarHooks, ShortcutsRunTheItemsOfVisibleBars) {
  TItemClicks clicks;
  auto* item = new TqzBarButton(form);
  item->SetShortCut(ShortCut('O', {ssCtrl}));
  item->SetOnClick(MakeEvent<&TItemClicks::Clicked>(&clicks));
  TqzBar* bar = manager->CreateToolbar(false, false);
  bar->GetItemLinks()->AddLinkForItem(item);
  // Ctrl stays down over both presses of O, so the bar's visibility is the only difference between
  // them.
  Key(VK_CONTROL, true);
  Press('O');
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FALSE(form->Saw(WM_KEYDOWN, 'O'));
  bar->SetVisible(false);
  // With its bar hidden the shortcut finds no item: the count stays at 1 and the key goes on to
  // the form.
  Press('O');
  Key(VK_CONTROL, false);
  EXPECT_EQ(clicks.count, 1);
  EXPECT_TRUE(form->Saw(WM_KEYDOWN, 'O'));
}

TEST_F(BarHooks, AltWithAnAcceleratorPressesASingleMatchAndSelectsTheFirstOfSeveral) {
  // No navigation root here, so Alt with a letter is left to the accelerators of the bars.
  RibbonNavigationLookup = nullptr;
  TItemClicks clicks;
  TqzBar* bar = manager->CreateToolbar(false, false);
  for (const char* caption : {"&Open", "&Save", "&Stop"}) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(caption);
    // On a toolbar only buttons that show their caption answer accelerators.
    item->SetPaintStyle(psCaption);
    item->SetOnClick(MakeEvent<&TItemClicks::Clicked>(&clicks));
    bar->GetItemLinks()->AddLinkForItem(item);
  }
  auto* window = new TTestBarControl(manager);
  window->SetParent(form);
  window->SetBounds(10, 10, 120, 100);
  window->SetVisible(true);
  // The test window shows the links of the toolbar, so a match is selected on a bar of the form.
  window->SetItemLinks(bar->GetItemLinks());
  window->Refresh(false);
  // Holds Alt round a whole press and release of the letter, as a user types an accelerator.
  auto alt = [&](UINT AKey) {
    Key(VK_MENU, true);
    Press(AKey);
    Key(VK_MENU, false);
  };
  // O fits "&Open" alone, so the button is clicked at once.
  alt('O');
  EXPECT_EQ(clicks.count, 1);
  // The command just ran: its bar does not keep it selected.
  EXPECT_EQ(window->GetSelectedControl(), nullptr);
  // S fits "&Save" and "&Stop": nothing is clicked, and the first of them, visible link 1 after
  // Open at 0, is selected.
  alt('S');
  EXPECT_EQ(clicks.count, 1);
  EXPECT_EQ(window->GetSelectedControl(), bar->GetItemLinks()->GetVisibleLink(1)->GetControl());
  window->ClearSelection();
  // Q fits no caption, so the key passes on to the form.
  alt('Q');
  EXPECT_TRUE(form->Saw(WM_SYSKEYDOWN, 'Q'));
  delete window;
}

TEST_F(BarHooks, TheApplicationsActivationIsTracked) {
  EXPECT_TRUE(IsAppActiveWindow());
  // Activation is followed through messages, so the queue has to be emptied before the state is
  // read.
  InputDeactivateApp();
  Pump();
  EXPECT_FALSE(IsAppActiveWindow());
  InputActivateWindow(form->GetHandle());
  Pump();
  EXPECT_TRUE(IsAppActiveWindow());
}

TEST_F(BarHooks, AHandlerThatRaisesLeavesTheChainWhole) {
  // The lookup throws from here on; the K that follows must still travel down to the form.
  gRootRaises = true;
  Press(VK_MENU);
  Press('K');
  EXPECT_TRUE(form->Saw(WM_KEYDOWN, 'K'));
}

TEST_F(BarHooks, TheLastManagerTakesTheHooksAndTheHintWindow) {
  TForm* other = new TForm(nullptr, 0);
  auto* second = new TqzBarManager(other);
  EXPECT_TRUE(BarHooksInstalled());
  // One of two managers goes and the other keeps both the hooks and the hint window alive.
  delete manager;
  EXPECT_TRUE(BarHooksInstalled());
  EXPECT_NE(BarHintWindow(), nullptr);
  delete second;
  delete other;
  EXPECT_FALSE(BarHooksInstalled());
  EXPECT_EQ(BarHintWindow(), nullptr);
  // The root still points to the manager deleted above, so the pointer is dropped before Alt is
  // pressed again.
  root->manager = nullptr;
  // No hook: Alt passes to the form.
  Press(VK_MENU);
  EXPECT_TRUE(form->Saw(WM_SYSKEYUP, VK_MENU));
}

TqzBarManager* gHooksAdded = nullptr;
TqzBarManager* gHooksRemoved = nullptr;
// Noted at the moment of the call, which shows whether the hooks were already gone when the host
// was told. It starts as true so that the false expected at the end has to come from a call.
bool gHooksInstalledAtRemoval = true;
void RecordManagerAdded(TqzBarManager* AManager) { gHooksAdded = AManager; }
void RecordManagerRemoved(TqzBarManager* AManager) {
  gHooksRemoved = AManager;
  gHooksInstalledAtRemoval = BarHooksInstalled();
}

TEST_F(BarHooks, HostsHearOfEveryManagerThatComesAndGoes) {
  BarManagerAddedProc = RecordManagerAdded;
  BarManagerRemovedProc = RecordManagerRemoved;
  TForm* other = new TForm(nullptr, 0);
  auto* second = new TqzBarManager(other);
  EXPECT_EQ(gHooksAdded, second);
  // Unregistering by hand tells the host even though the manager itself still exists.
  UnregisterBarManager(second);
  EXPECT_EQ(gHooksRemoved, second);
  // Its destructor unregisters it once more: the procedure hears of that too.
  gHooksRemoved = nullptr;
  delete second;
  EXPECT_EQ(gHooksRemoved, second);
  EXPECT_TRUE(gHooksInstalledAtRemoval) << "another manager still lives";
  // The form takes the fixture's manager, the last one left; from here on that pointer is only
  // compared, not followed.
  delete form;
  form = nullptr;
  EXPECT_EQ(gHooksRemoved, manager);
  EXPECT_FALSE(gHooksInstalledAtRemoval) << "told after the hooks went";
  // The procedures are global and would go on being called in later tests.
  BarManagerAddedProc = nullptr;
  BarManagerRemovedProc = nullptr;
  delete other;
}

TEST_F(BarHooks, TheManagerHearsItsOwnerWindowGo) {
  // The process id in the name keeps test runs side by side from sharing a file; one left from an
  // earlier run is removed first.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("bar-hooks-" + std::to_string(GetCurrentProcessId()) + ".ini");
  std::filesystem::remove(file);
  manager->SetName("Bars");
  manager->SetIniFileName(file.string());
  manager->SetStoreInIniFile(true);
  // Nothing asks for saving: the manager writes its settings because the form that owns it goes.
  delete form;
  form = nullptr;
  TMemIniFile saved(file.string());
  // The section is named after the manager, so "Bars" gives "Bars.Main".
  EXPECT_TRUE(saved.SectionExists("Bars.Main")) << file;
  std::filesystem::remove(file);
}

// Two open levels of bar windows on the form: a root and the one it opened.
class BarHooksOpenMenus : public BarHooks {
 protected:
  void SetUp() override {
    BarHooks::SetUp();
    RibbonNavigationLookup = nullptr;
    for (TTestBarControl*& level : levels) {
      level = new TTestBarControl(manager);
      level->SetParent(form);
    }
    levels[0]->SetBounds(10, 10, 100, 40);
    levels[1]->SetBounds(10, 60, 100, 80);
    // Links the second level to the first as its opener, which makes the two one chain for clicks
    // inside or outside.
    levels[1]->SetOpenerBar(levels[0]);
    // Activated from the root outwards, so the second level ends up as the active one.
    for (TTestBarControl* level : levels) {
      level->SetVisible(true);
      level->ChangeActive(true);
    }
  }
  void TearDown() override {
    // The opened level goes first: its opener would take it along.
    delete levels[1];
    delete levels[0];
    BarHooks::TearDown();
  }
  // A screen point 5 pixels into the level's client area, as simulated mouse input needs screen
  // coordinates.
  TPoint Inside(Integer ALevel) { return levels[ALevel]->ClientToScreen(TPoint(5, 5)); }
  TTestBarControl* levels[2] = {};
};

TEST_F(BarHooksOpenMenus, AClickInsideTheChainClosesNothingAndOneOutsideClosesEveryLevel) {
  ASSERT_EQ(ActiveBarControl(), levels[1]);
  // The first level is not the active one but belongs to the chain, so pressing on it leaves the
  // second open.
  InputMouseButton(Inside(0), MouseButton::Left, true);
  Pump();
  EXPECT_EQ(ActiveBarControl(), levels[1]);
  InputMouseButton(Inside(0), MouseButton::Left, false);
  // Both levels end at x = 110 and y = 140 of the form, so this point lies outside them.
  InputMouseButton({250, 250}, MouseButton::Left, true);
  InputMouseButton({250, 250}, MouseButton::Left, false);
  Pump();
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_FALSE(levels[0]->GetActive());
}

TEST_F(BarHooksOpenMenus, RightReleasesAndTheWheelOutsideAreSwallowed) {
  InputMouseButton({250, 250}, MouseButton::Right, false);
  InputMouseWheel({250, 250}, 120);
  Pump();
  EXPECT_FALSE(form->Saw(WM_RBUTTONUP, 0));
  EXPECT_FALSE(form->Saw(WM_MOUSEWHEEL, 0));
  EXPECT_EQ(ActiveBarControl(), levels[1]);
  // With the menus no longer active the same two events must pass, which shows that the open chain
  // held them back.
  for (TTestBarControl* level : levels) level->ChangeActive(false);
  InputMouseButton({250, 250}, MouseButton::Right, false);
  InputMouseWheel({250, 250}, 120);
  Pump();
  EXPECT_TRUE(form->Saw(WM_RBUTTONUP, 0));
  EXPECT_TRUE(form->Saw(WM_MOUSEWHEEL, 0));
}

TEST_F(BarHooksOpenMenus, ARightReleaseOutsideReachesADroppedDownComboOrTheLevelUnderTheCursor) {
  // The open level holds a combo; something outside the menus holds the capture.
  TqzBar* bar = manager->CreateToolbar(false, false);
  auto* combo = new TqzBarCombo(form);
  combo->GetItems()->Add("One");
  bar->GetItemLinks()->AddLinkForItem(combo);
  levels[1]->SetItemLinks(bar->GetItemLinks());
  levels[1]->Refresh(false);
  auto* control = dynamic_cast<TqzBarComboControl*>(bar->GetItemLinks()->GetLink(0)->GetControl());
  ASSERT_NE(control, nullptr);
  levels[1]->SetSelectedControl(control);
  // With the capture the form gets each mouse message that is let through, even one over the open
  // level.
  SetCapture(form->GetHandle());
  struct Case {
    const char* name;
    bool droppedDown;
    TPoint at;
    bool reachesTheCapture;
  } cases[] = {
      {"combo closed, outside", false, {250, 250}, false},
      {"combo dropped down, outside", true, {250, 250}, true},
      {"combo closed, over the open level", false, Inside(1), true},
  };
  // Outside the chain the release is dropped unless the combo is dropped down; over the open level
  // it passes either way. No case closes the menus.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control->SetDroppedDown(c.droppedDown);
    form->seen.clear();
    InputMouseButton(c.at, MouseButton::Right, false);
    Pump();
    EXPECT_EQ(form->Saw(WM_RBUTTONUP, 0), c.reachesTheCapture);
    EXPECT_EQ(ActiveBarControl(), levels[1]);
  }
  // The list is closed and the capture given up while the combo's window still exists; TearDown
  // deletes the levels afterwards.
  control->SetDroppedDown(false);
  ReleaseCapture();
}

TEST_F(BarHooksOpenMenus, KeysGoToTheActiveBarWindowNotToTheFocus) {
  // The form has the focus, yet the active level takes Esc and closes by it.
  Press(VK_ESCAPE);
  EXPECT_FALSE(form->Saw(WM_KEYDOWN, VK_ESCAPE));
  EXPECT_FALSE(form->Saw(WM_KEYUP, VK_ESCAPE));
  EXPECT_FALSE(levels[1]->GetActive());
}

// A bar window inside a disabled window (a modal dialog runs) does not take the keys.
TEST_F(BarHooksOpenMenus, KeysPassAnActiveBarWindowWhoseFormIsDisabled) {
  // The bar windows are children of the form, so disabling it makes the active level unusable
  // though it stays active.
  EnableWindow(form->GetHandle(), FALSE);
  EXPECT_FALSE(IsActiveBarControlUsable());
  Press(VK_ESCAPE);
  EXPECT_TRUE(levels[1]->GetActive());
  // Enabled again, the same level takes Esc as before, so being passed over did not remove it from
  // the chain.
  EnableWindow(form->GetHandle(), TRUE);
  EXPECT_TRUE(IsActiveBarControlUsable());
  Press(VK_ESCAPE);
  EXPECT_FALSE(levels[1]->GetActive());
}

}  // namespace
