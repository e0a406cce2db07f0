/*
 * Tests keyboard navigation over a tree of test nodes: key tip texts, walking by Tab and arrows,
 * and the modes in which a selection or key tips are shown. Most checks either ask nodes directly
 * for a neighbour or feed keys to the one controller the fixture fetches, then look at the
 * selection, the executed counters or the recorded key tip windows. Time passes only when a test
 * pumps the fake clock, so waits are exact. Since the controller is obtained from a shared
 * accessor, each test has to leave navigation before its nodes go.
 */
#include <gtest/gtest.h>

#include "NavigationTestSupport.h"
#include "backend/HeadlessBackend.h"
#include "rtl/Exceptions.h"
#include "toolkit/bars/qzBar.h"
#include "user/Clock.h"
#include "user/InputEvents.h"
#include "user/Messages.h"

TAVREN_CLASS_IMPL(TRecordingKeyTipWindows)
TAVREN_CLASS_IMPL(TTestNavNode)

namespace {

class BarNavigation : public testing::Test {
 protected:
  void SetUp() override {
    SetDisplayBackend(&screen);
    // Walks and collections start from the root but should land on its descendants, so the root
    // itself is no target.
    root->selectable = false;
  }
  void TearDown() override {
    // Ends navigation while the backend and this fixture's nodes and windows still exist.
    controller->EndKeyboardNavigation();
    SetDisplayBackend(nullptr);
  }
  // Advances in steps of 10 ms and drains the queue after each, so a timer message is handled near
  // its due time rather than after the whole span. A span that is no multiple of 10 is rounded up:
  // 25 gives three steps, 30 ms. The cast requires the current clock to be a FakeClock.
  void Pump(uint32_t AMilliseconds) {
    for (uint32_t t = 0; t < AMilliseconds; t += 10) {
      static_cast<FakeClock&>(CurrentClock()).Advance(10);
      MSG msg;
      while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
  }
  bool Selected(TTestNavNode* ANode) { return ANode->IsCurrentSelection(); }

  HeadlessBackend screen;
  TqzBarNavigationController* controller = NavigationControllerInstance();
  TInterfacePtr<TTestNavNode> root{new TTestNavNode};
  TRecordingKeyTipWindows windows;
};

TEST_F(BarNavigation, KeyTipTextIsCutToThreeCharactersOrFallsBackToTheDefault) {
  // The last row counts characters, not bytes: "\xC3\x84" is one UTF-8 character of two bytes, so
  // three characters take four bytes. Its literal is split because a B directly after \x84 would
  // be read as another hex digit.
  struct Case {
    const char* assigned;
    const char* fallback;
    const char* text;
  } cases[] = {{"ABCDE", "Y", "ABC"}, {"", "Q", "Q"}, {"", "", ""}, {"\xC3\x84" "BCD", "Y", "\xC3\x84" "BC"}};
  for (const Case& c : cases) {
    TTestNavNode* node = root->Add(c.assigned);
    node->defaultKeyTip = c.fallback;
    EXPECT_EQ(node->KeyTipText(), c.text) << c.assigned;
  }
}

TEST_F(BarNavigation, KeyTipsComeFromVisibleSubtreesAndStopAtSelectableNodes) {
  TTestNavNode* group = root->Group();
  group->Add("A");
  group->Add("B");
  // An invisible group hides its whole subtree, so "C" is not collected although its own node was
  // never hidden.
  TTestNavNode* hidden = root->Group();
  hidden->visible = false;
  hidden->Add("C");
  // "D" is selectable, so collecting takes its tip and does not descend to "E".
  TTestNavNode* opener = root->Add("D");
  opener->Add("E");
  TqzBarKeyTipList list;
  root->CollectChildKeyTipData(list);
  std::vector<String> tips;
  for (auto& data : list) tips.push_back(data->Info.KeyTip);
  EXPECT_EQ(tips, (std::vector<String>{"A", "B", "D"}));
}

TEST_F(BarNavigation, KeyTipsAreMadeUnique) {
  // A tip that begins a longer one counts as a clash too: "F" becomes "F1" beside "FX", since
  // typing F would otherwise run it at once. Numbering can itself create a clash: "A", "A", "A1"
  // first gives "A1", "A2", "A1", and numbering the two "A1" then gives "A11" and "A12".
  struct Case {
    std::vector<String> in, out;
  } cases[] = {
      {{"A", "A", "A"}, {"A1", "A2", "A3"}},
      {{"F", "FX"}, {"F1", "FX"}},
      {{"A", "B"}, {"A", "B"}},
      {{"A", "A", "A1"}, {"A11", "A2", "A12"}},
  };
  // With twelve equal tips the numbers are padded to two digits, "B01" to "B12"; unpadded, "B1"
  // would be the beginning of "B10".
  std::vector<String> twelve(12, "B"), suffixed;
  for (int i = 1; i <= 12; ++i) suffixed.push_back(i < 10 ? "B0" + std::to_string(i) : "B" + std::to_string(i));
  for (auto c : {cases[0], cases[1], cases[2], cases[3], Case{twelve, suffixed}}) {
    TqzBarKeyTipList list;
    for (const String& text : c.in) {
      TqzBarKeyTipInfo info;
      info.KeyTip = text;
      list.push_back(std::make_unique<TqzBarKeyTipData>(info));
    }
    MakeKeyTipsUnique(list);
    std::vector<String> out;
    for (auto& data : list) out.push_back(data->Info.KeyTip);
    EXPECT_EQ(out, c.out) << c.in.size() << " x " << c.in[0];
  }
}

TEST_F(BarNavigation, TabWalksAcrossGroupsOnceAndWrapsAtTheRoot) {
  TTestNavNode* first = root->Group();
  TTestNavNode* a = first->Add();
  TTestNavNode* b = first->Add();
  TTestNavNode* second = root->Group();
  // Sits between b and c in tree order and has to be skipped in both directions.
  second->Add()->selectable = false;
  TTestNavNode* c = second->Add();
  // The order is a, b, c across both groups: forward from c wraps to a, backward from a wraps to
  // c.
  struct Case {
    TTestNavNode* from;
    bool forward;
    TTestNavNode* to;
  } cases[] = {{a, true, b}, {b, true, c}, {c, true, a}, {a, false, c}, {c, false, b}};
  for (const Case& k : cases) {
    TqzBarHelperRef next = k.from->AdjacentSibling(k.forward);
    EXPECT_EQ(next ? next->BarHelperObject() : nullptr, k.to);
  }
  // Starts beyond the children begin at the end they lie beyond.
  EXPECT_EQ(first->NextSelectableAcrossTree(7, false), b);
  // Nothing selectable: the walk ends after one round.
  for (TTestNavNode* node : {a, b, c}) node->selectable = false;
  // The start node is unselectable as well, so coming back to it must not count as a find.
  EXPECT_FALSE(a->AdjacentSibling(true));
  EXPECT_EQ(root->NextSelectableAcrossTree(-5, true), nullptr);
}

TEST_F(BarNavigation, ArrowsFindTheNearestOverlappingNodeAndWrapInTheRow) {
  // Two rows: three items above, two below.
  TTestNavNode* a = root->Add("", TRect(0, 0, 30, 20));
  TTestNavNode* b = root->Add("", TRect(30, 0, 60, 20));
  TTestNavNode* c = root->Add("", TRect(60, 0, 90, 20));
  TTestNavNode* d = root->Add("", TRect(0, 20, 25, 40));
  // Spans 40 to 70, so it overlaps b by 20 and c by 10, and going up from it gives b. Going down
  // from b gives e, because d ends at 25, left of b. Left and right wrap within the row, while
  // down from the lower row finds nothing.
  TTestNavNode* e = root->Add("", TRect(40, 20, 70, 40));
  struct Case {
    TTestNavNode* from;
    Integer direction;
    TTestNavNode* to;
  } cases[] = {
      {c, kvNavigateRight, a}, {a, kvNavigateLeft, c}, {a, kvNavigateRight, b},  {b, kvNavigateDown, e},
      {e, kvNavigateUp, b},    {d, kvNavigateDown, nullptr}, {e, kvNavigateRight, d}, {a, kvNavigateNext, nullptr},
  };
  for (const Case& k : cases) {
    k.from->BecomeSelected(false);
    TqzBarHelperRef next = k.from->NeighbourInDirection(k.direction);
    EXPECT_EQ(next ? next->BarHelperObject() : nullptr, k.to) << k.from->rect.Left << "," << k.from->rect.Top
                                                               << " direction " << k.direction;
  }
}

TEST_F(BarNavigation, KeysMoveTheSelectionAndLeaveIt) {
  TTestNavNode* first = root->Group();
  TTestNavNode* a = first->Add("", TRect(0, 0, 30, 20));
  TTestNavNode* b = first->Add("", TRect(30, 0, 60, 20));
  // Lies in another group and below a, so Tab reaches it from b by tree order, not by position.
  TTestNavNode* c = root->Group()->Add("", TRect(0, 30, 30, 50));
  controller->EnterNavigation(BarHelperRef(root.Get()));
  EXPECT_TRUE(controller->InNavigationMode());
  EXPECT_TRUE(Selected(a));
  controller->HandleKey(VK_RIGHT);
  EXPECT_TRUE(Selected(b));
  controller->HandleKey(VK_TAB);
  EXPECT_TRUE(Selected(c));
  controller->HandleKey(VK_DOWN);  // nothing below: the selection stays
  EXPECT_TRUE(Selected(c));
  controller->HandleKey(VK_ESCAPE);
  EXPECT_FALSE(controller->CurrentSelection());
}

TEST_F(BarNavigation, TypingFiltersTheKeyTipsRunsAnExactOneAndBeepsOnAMiss) {
  root->keyTipWindows = &windows;
  TTestNavNode* ab = root->Add("AB");
  root->Add("AC");
  root->Add("D");
  TTestNavNode* pad = root->Add("7");
  controller->SetKeyTipContainer(BarHelperRef(root.Get()), "");
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"7", "AB", "AC", "D"}));
  controller->HandleKey('A');
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"AB", "AC"}));
  // The backend's count is cumulative, so only the difference matters.
  int beeps = screen.Beeps();
  controller->HandleKey('X');
  EXPECT_EQ(screen.Beeps(), beeps + 1);
  // A miss leaves the typed "A" in force, which is why B alone completes "AB" next.
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"AB", "AC"}));
  controller->HandleKey('B');
  EXPECT_EQ(ab->executed, 1);
  // A key of the numeric keypad types its digit, and the digit is what matches.
  controller->SetKeyTipContainer(nullptr, "");
  controller->SetKeyTipContainer(BarHelperRef(root.Get()), "");
  controller->HandleKey(VK_NUMPAD7);
  EXPECT_EQ(pad->executed, 1);
  // Esc at the top level leaves the key tips.
  controller->SetKeyTipContainer(BarHelperRef(root.Get()), "");
  controller->HandleKey(VK_ESCAPE);
  EXPECT_FALSE(controller->AreKeyTipsShown());
  EXPECT_TRUE(windows.windows.empty());
}

TEST_F(BarNavigation, LeavingAKeyTipLevelShowsTheLevelAbove) {
  root->keyTipWindows = &windows;
  TTestNavNode* menu = root->Add("F");
  TTestNavNode* open = menu->Add("O");
  EXPECT_EQ(KeyTipLevelAbove(open), menu);
  EXPECT_EQ(KeyTipLevelAbove(root.Get()), nullptr);
  controller->SetKeyTipContainer(BarHelperRef(menu), "");
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"O"}));
  // Going up restores the root's tips and selects the node whose level was left; the root has no
  // level above, so leaving it ends key tips and selection together.
  menu->LeaveKeyTipLevel();
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"F"}));
  EXPECT_TRUE(Selected(menu));
  root->LeaveKeyTipLevel();
  EXPECT_FALSE(controller->AreKeyTipsShown());
  EXPECT_FALSE(controller->CurrentSelection());
}

TEST_F(BarNavigation, KeyTipsShowAfterTheWaitWhileAltIsTheLastKey) {
  root->keyTipWindows = &windows;
  root->Add("S");
  TInterfacePtr<TTestNavNode> other(new TTestNavNode);
  other->keyTipWindows = &windows;
  other->Add("T");
  // A wait needs a root to show tips for; null is refused with an exception.
  EXPECT_THROW(controller->StartKeyTipsWaiting(nullptr), Exception);
  // Alt is held, the last key pressed.
  InputKey(VK_MENU, true);
  controller->SetAltPressed(true);
  controller->StartKeyTipsWaiting(BarHelperRef(root.Get()));
  Pump(300);
  // The focus moved to another form: the wait starts anew for its root.
  controller->StartKeyTipsWaiting(BarHelperRef(other.Get()));
  // Now 600 ms after the first start but only 300 after the second. Had the second call not
  // restarted the wait, tips would show already, as the next 300 ms prove that 600 are enough.
  Pump(300);
  EXPECT_FALSE(controller->AreKeyTipsShown());
  Pump(300);
  EXPECT_TRUE(controller->AreKeyTipsShown());
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"T"}));
  controller->ResetKeyTips();
  // Another key after Alt: the tick passes without showing anything.
  controller->SetAltPressed(true);
  controller->StartKeyTipsWaiting(BarHelperRef(root.Get()));
  controller->SetAltPressed(false);
  Pump(600);
  EXPECT_FALSE(controller->AreKeyTipsShown());
  // Unlike the case below, the wait itself goes on after the tick and has to be ended explicitly.
  EXPECT_TRUE(controller->IsWaitingForKeyTips());
  controller->EndKeyTipsWaiting(false);
  EXPECT_FALSE(controller->IsWaitingForKeyTips());
  // Another program took the keyboard while Alt was held (a window manager's menu): the tick ends
  // the wait and shows nothing over that menu.
  controller->SetAltPressed(true);
  controller->StartKeyTipsWaiting(BarHelperRef(root.Get()));
  InputKeyboardTaken();
  Pump(600);
  EXPECT_FALSE(controller->AreKeyTipsShown());
  EXPECT_FALSE(controller->IsWaitingForKeyTips());
  // Releases the Alt pressed at the start and dispatches what that queued, so no held key carries
  // over into another test.
  InputKey(VK_MENU, false);
  Pump(10);
}

TEST_F(BarNavigation, AFreedOwnerIsForgotten) {
  root->keyTipWindows = &windows;
  TTestNavNode* item = root->Add("A");
  item->BecomeSelected(false);
  controller->SetKeyTipContainer(BarHelperRef(root.Get()), "");
  // The node object is still held by the root here, so the controller must drop it on this notice
  // and not wait for its destruction.
  item->NotifyOwnerFreed();
  EXPECT_FALSE(controller->CurrentSelection());
  root->NotifyOwnerFreed();
  EXPECT_FALSE(controller->AreKeyTipsShown());
}

TEST_F(BarNavigation, TheKeyTipOfANodeThatGoesWhileShownGoesWithIt) {
  root->keyTipWindows = &windows;
  root->Add("AB");
  TTestNavNode* stays = root->Add("AC");
  controller->SetKeyTipContainer(BarHelperRef(root.Get()), "");
  // The item's control is destroyed while its tip shows (the bar was rebuilt): its node goes.
  root->children.front()->NotifyOwnerFreed();
  // Erased only after the notice, which needs the node alive.
  root->children.erase(root->children.begin());
  EXPECT_EQ(windows.Texts(), (std::vector<String>{"AC"}));
  int beeps = screen.Beeps();
  controller->HandleKey('A');
  controller->HandleKey('B');  // no tip is left to run: it beeps
  // One beep for both keys: A still matches "AC", only B misses. The filter stays at "A", so C
  // then runs the remaining node.
  EXPECT_EQ(screen.Beeps(), beeps + 1);
  controller->HandleKey('C');
  EXPECT_EQ(stays->executed, 1);
}

}  // namespace
