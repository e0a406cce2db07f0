/*
 * Checks how menu shortcuts and hot keys turn into text and back, and how popup menus behave when
 * driven by keys, pointer and clock. Popup returns only once its menu loop has ended, so a test
 * queues its input first and looks at the results afterwards. Whatever must happen while the menu
 * is up goes into a shared list of steps, which a timer runs one per tick from inside that loop.
 * Clicks land in a log by caption, and time comes from a fake clock, so hover delays need no real
 * waiting.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/BackendStart.h"
#include "backend/HeadlessBackend.h"
#include "backend/ScriptedInput.h"
#include "user/User.h"
#include "vcl/Menus.h"
#include "VclTestSupport.h"

namespace {

struct ClickLog : TObject {
  std::vector<String> names;
  // The cast is unchecked, so this handler may be hung on menu items only.
  void Clicked(TObject* Sender) { names.push_back(static_cast<TMenuItem*>(Sender)->GetCaption()); }
};

// A popup menu over a focused window of its own, with a fake clock, and a log of the items
// clicked. The menu: Open, -, Save (checked), Export > (PNG, JPEG, Lossless (radio, checked)),
// Print (disabled), Close Ctrl+W.
class PopupMenuTest : public testing::Test {
 protected:
  // The clock goes in first, so that the window and menu made below already run on fake time.
  void SetUp() override {
    SetClock(&clock);
    WNDCLASS c;
    // SetUp runs before each test of the fixture but a window class outlives the test, so it is
    // registered only when it is not there yet.
    if (!GetClassInfo(nullptr, "MenuTestHost", &c)) {
      c.lpfnWndProc = DefWindowProc;
      c.hbrBackground = SysColorClassBrush(COLOR_BTNFACE);
      c.lpszClassName = "MenuTestHost";
      RegisterClass(&c);
    }
    host = CreateWindowEx(0, "MenuTestHost", "Host", WS_POPUP | WS_VISIBLE, 40, 40, 400, 300, nullptr, nullptr,
                          nullptr, nullptr);
    // The host holds the focus before a menu opens, which lets a test check that the menu left it
    // there.
    SetFocus(host);
    menu = new TPopupMenu(nullptr);
    // The order of these calls is the order on screen, and the key sequences and the row
    // arithmetic in the tests depend on it.
    open = Add(menu->GetItems(), "&Open");
    Add(menu->GetItems(), "-");
    save = Add(menu->GetItems(), "&Save");
    save->SetChecked(true);
    exportItem = Add(menu->GetItems(), "E&xport");
    png = Add(exportItem, "&PNG");
    jpeg = Add(exportItem, "&JPEG");
    lossless = Add(exportItem, "&Lossless");
    lossless->SetRadioItem(true);
    lossless->SetChecked(true);
    print = Add(menu->GetItems(), "&Print");
    print->SetEnabled(false);
    close = Add(menu->GetItems(), "&Close");
    close->SetShortCut(TextToShortCut("Ctrl+W"));
  }
  // Messages still queued after the window is gone are drained, so that they do not reach the next
  // test. The fake clock is a member of the fixture and is therefore uninstalled before the
  // fixture dies.
  void TearDown() override {
    delete menu;
    DestroyWindow(host);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    SetClock(nullptr);
  }

  TMenuItem* Add(TMenuItem* parent, const char* caption) {
    // The menu owns the items at every level and frees them with itself; the parent given to Add
    // only decides where an item stands in the tree.
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->SetOnClick(MakeEvent<&ClickLog::Clicked>(&log));
    parent->Add(item);
    return item;
  }

  FakeClock clock;
  HWND host = nullptr;
  TPopupMenu* menu = nullptr;
  TMenuItem *open, *save, *exportItem, *png, *jpeg, *lossless, *print, *close;
  ClickLog log;
  // Bound to the vector inside log, so it must be declared after log; clearing it clears the log.
  std::vector<String>& clicked = log.names;
};

// The popup menu windows on screen, left to right.
std::vector<RECT> MenuWindows() {
  std::vector<RECT> rects;
  // "#32768" is the system's window class for menus. Each search resumes behind the window found
  // last, and a null result ends the walk.
  for (HWND w = FindWindowEx(nullptr, nullptr, "#32768", nullptr); w; w = FindWindowEx(nullptr, w, "#32768", nullptr)) {
    if (!IsWindowVisible(w)) continue;
    RECT r;
    GetWindowRect(w, &r);
    rects.push_back(r);
  }
  // Windows are found in stacking order, so they are sorted to make index 0 the leftmost menu and
  // index 1 a sub-menu opened to its right.
  std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) { return a.Left < b.Left; });
  return rects;
}

// The timer callback is a plain function and can capture nothing, so the steps are handed to it
// through this static list.
std::vector<std::function<void()>>& Scheduled() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

// Runs the scheduled steps one per timer tick while a menu loop is running.
void RunNextStep(HWND, UINT, UINT_PTR id, DWORD) {
  auto& steps = Scheduled();
  // The timer is stopped by the first tick that finds the list empty, one tick after the last
  // step.
  if (steps.empty()) {
    KillTimer(nullptr, id);
    return;
  }
  // The step is copied and taken off the list before it runs. Erasing would destroy the original,
  // and a tick arriving while the step runs must not find it again.
  auto step = steps.front();
  steps.erase(steps.begin());
  step();
}

}  // namespace

TEST(Menus, ShortCutTextsRoundTrip) {
  // A shortcut is one number, a key code with modifier bits or-ed into it; each pair is checked in
  // both directions.
  struct Case { TShortCut shortCut; const char* text; };
  const Case kCases[] = {{TShortCut('S' | scCtrl), "Ctrl+S"},
                         {TShortCut(VK_DELETE | scShift), "Shift+Del"},
                         {TShortCut(VK_F5), "F5"},
                         {TShortCut(VK_F12 | scShift | scCtrl), "Shift+Ctrl+F12"},
                         {TShortCut('1' | scAlt), "Alt+1"},
                         {TShortCut(VK_RETURN | scCtrl), "Ctrl+Enter"},
                         {TShortCut(VK_ESCAPE), "Esc"},
                         {TShortCut(VK_PRIOR), "PgUp"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ShortCutToText(c.shortCut), c.text);
    EXPECT_EQ(TextToShortCut(c.text), c.shortCut);
  }
  // Reading ignores case and the order of the modifiers, while writing has a fixed order with
  // Shift before Ctrl.
  EXPECT_EQ(TextToShortCut("ctrl+shift+s"), TShortCut('S' | scCtrl | scShift));
  // A key name that is unknown or absent makes the whole shortcut 0; the Ctrl bit does not survive
  // alone.
  EXPECT_EQ(TextToShortCut("Ctrl+Nothing"), 0);
  EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
  EXPECT_EQ(ShortCutToText(0x00FF), "");
  EXPECT_EQ(GetHotkey("Save &As"), "A");
  // A doubled ampersand is a literal one, so the search goes on to the single one before C.
  EXPECT_EQ(GetHotkey("Fish && &Chips"), "C");
  EXPECT_EQ(GetHotkey("None"), "");
  EXPECT_EQ(GetHotkey("Trailing &"), "");
  // A letter past ASCII is the whole of its bytes, upper-cased.
  EXPECT_EQ(GetHotkey("&\xC3\xBC" "ber"), "\xC3\x9C");
  // The same for a two-byte Cyrillic letter: D0 BB becomes its capital, D0 9B.
  EXPECT_EQ(GetHotkey("\xD0\xA4\xD0\xB0\xD0\xB9&\xD0\xBB"), "\xD0\x9B");
  // A damaged sequence stays one byte.
  EXPECT_EQ(GetHotkey("&\xC3"), "\xC3");
  // The doubled ampersand shrinks to one and the hot key mark disappears.
  EXPECT_EQ(StripHotkey("Fish && &Chips"), "Fish & Chips");
}

TEST_F(PopupMenuTest, ItemsFormATreeWithRadioGroups) {
  // The separator counts as an item; the three entries under Export do not.
  EXPECT_EQ(menu->GetItems()->GetCount(), 6);
  // Find ignores both case and the hot key mark: "export" matches "E&xport".
  EXPECT_EQ(menu->GetItems()->Find("export"), exportItem);
  EXPECT_EQ(exportItem->IndexOf(jpeg), 1);
  EXPECT_EQ(jpeg->GetParentMenu(), menu);
  EXPECT_THROW(menu->GetItems()->GetItem(6), EMenuError);
  EXPECT_THROW(png->Add(exportItem), EMenuError);  // an item inside itself

  // A second radio item under the same parent joins the group of Lossless, so checking it unchecks
  // Lossless.
  auto* gif = new TMenuItem(menu);
  gif->SetRadioItem(true);
  exportItem->Insert(0, gif);
  gif->SetChecked(true);
  EXPECT_FALSE(lossless->GetChecked());
  EXPECT_EQ(exportItem->GetItem(0), gif);
  exportItem->Delete(0);
  EXPECT_EQ(exportItem->GetCount(), 3);

  // Shortcuts run their item; disabled and invisible items have none.
  TMessage key{WM_KEYDOWN, 'W', 0, 0};
  EXPECT_FALSE(menu->IsShortCut(key));  // Ctrl is not down
  // FindShortCut compares shortcut values alone and does not ask which keys are held, unlike
  // IsShortCut above.
  EXPECT_EQ(menu->FindShortCut(TextToShortCut("Ctrl+W")), close);
  close->SetEnabled(false);
  EXPECT_EQ(menu->FindShortCut(TextToShortCut("Ctrl+W")), nullptr);
}

// In the third case the three Downs pass Open and Save and reach Export, Right opens the sub-menu
// on PNG, and the last Down moves to JPEG.
TEST_F(PopupMenuTest, ArrowsAndEnterChooseAnItemAfterTheMenuCloses) {
  struct Case { std::vector<UINT> keys; const char* chosen; };
  const Case kCases[] = {
      {{VK_DOWN, VK_DOWN, VK_RETURN}, "&Save"},                 // the separator is skipped
      {{VK_UP, VK_RETURN}, "&Close"},                           // wraps to the last
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, "&JPEG"},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN}, nullptr},  // Print is disabled
      {{VK_DOWN, VK_ESCAPE}, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    clicked.clear();
    // The keys wait in the queue until Popup starts its loop and reads them.
    for (UINT key : c.keys) ScriptKeyPress(key);
    if (!c.chosen) ScriptKeyPress(VK_ESCAPE);  // ends the loop when the keys chose nothing
    menu->Popup(100, 100);
    EXPECT_TRUE(MenuWindows().empty());
    if (c.chosen)
      EXPECT_EQ(clicked, std::vector<String>{c.chosen});
    else
      EXPECT_TRUE(clicked.empty());
  }
}

TEST_F(PopupMenuTest, MnemonicsChooseAndOpenSubMenus) {
  // X opens the sub-menu because Export has children; J is then looked up in that sub-menu, not in
  // the top menu.
  ScriptKeyPress('X');
  ScriptKeyPress('J');
  menu->Popup(100, 100);
  EXPECT_EQ(clicked, std::vector<String>{"&JPEG"});

  clicked.clear();
  ScriptKeyPress('P');  // disabled: nothing happens
  // The disabled item leaves the menu open, so without Escape Popup would not return.
  ScriptKeyPress(VK_ESCAPE);
  menu->Popup(100, 100);
  EXPECT_TRUE(clicked.empty());
  EXPECT_EQ(GetFocus(), host);  // the menu never took the focus
}

TEST_F(PopupMenuTest, HoverOpensSubMenuAfterTheDelayAndAClickChooses) {
  int popups = 0;
  struct Counter : TObject {
    int* n;
    void Popped(TObject*) { ++*n; }
  } counter;
  counter.n = &popups;
  menu->SetOnPopup(MakeEvent<&Counter::Popped>(&counter));

  // The pointer rests on Export; once the sub-menu is up a screenshot is taken and PNG clicked.
  std::vector<RECT> seen;
  // The steps capture locals by reference, which holds because they run inside the Popup call
  // below. A failed ASSERT leaves just its own step, so the number of windows is checked again
  // after Popup.
  Scheduled() = {
      [&] {
        seen = MenuWindows();
        ASSERT_EQ(seen.size(), 1u);
        // Five items and a separator of 9 pixels inside a frame of 3: Export is the third item.
        const int row = (seen[0].Bottom - seen[0].Top - 6 - 9) / 5;
        // Open and Save are two full rows above Export, plus the separator. With rows of 20 the
        // window is 115 high and the pointer goes to 3 + 40 + 9 + 10 = 62 below its top, the
        // middle of Export.
        ScriptMouseMove({seen[0].Left + 20, seen[0].Top + 3 + 2 * row + 9 + row / 2});
      },
      [&] {
        seen = MenuWindows();
        ASSERT_EQ(seen.size(), 2u);
        if (const char* dir = std::getenv("TAVREN_TEST_OUTPUT")) {
          std::filesystem::create_directories(dir);
          if (HeadlessBackend* backend = CurrentHeadlessBackend()) {
            EXPECT_TRUE(backend->SaveScreenPng(std::string(dir) + "/vcl-popup-menu.png"));
          }
        }
        // Five pixels below the sub-menu's frame lies its first row, PNG.
        ScriptClick({seen[1].Left + 20, seen[1].Top + 3 + 5});
      },
  };
  // Started before Popup, which blocks. The first tick moves the pointer, and the second comes
  // 1000 ms of fake time later, when the hover delay must have passed.
  SetTimer(nullptr, 0, 1000, &RunNextStep);
  menu->Popup(100, 100);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(clicked, std::vector<String>{"&PNG"});
  ASSERT_EQ(seen.size(), 2u);
  // The sub-menu may overlap the parent's 3 pixel frame and one pixel more.
  EXPECT_GE(seen[1].Left, seen[0].Right - 3 - 1);  // the sub-menu opens to the right
  EXPECT_EQ(menu->GetPopupPoint(), Point(100, 100));
}

TEST_F(PopupMenuTest, ClickOutsideDismisses) {
  // The point lies outside the host, which starts at 40,40, as well as outside the menu at
  // 100,100.
  ScriptClick({20, 20});
  menu->Popup(100, 100);
  EXPECT_TRUE(clicked.empty());
  EXPECT_TRUE(MenuWindows().empty());
}

namespace {

class ContextPopupTest : public VclTest {};

}  // namespace

TEST_F(ContextPopupTest, ContextMessagePopsUpTheControlsMenu) {
  TForm* form = NewForm();
  auto* panel = new TTestPanel(form);
  panel->SetParent(form);
  form->Show();
  Settle();
  TPopupMenu menu(form);
  ClickLog log;
  for (const char* caption : {"&Cut", "&Paste"}) {
    auto* item = new TMenuItem(&menu);
    item->SetCaption(caption);
    item->SetOnClick(MakeEvent<&ClickLog::Clicked>(&log));
    menu.GetItems()->Add(item);
  }
  panel->SetPopupMenu(&menu);

  // WM_CONTEXTMENU carries screen coordinates, so the panel's point is converted first.
  const TPoint at = panel->ClientToScreen(Point(5, 5));
  ScriptKeyPress(VK_DOWN);
  ScriptKeyPress(VK_DOWN);
  ScriptKeyPress(VK_RETURN);
  // The message is sent, not posted: it returns after the menu has closed, with the click already
  // logged.
  SendMessage(panel->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->GetHandle()),
              MAKELPARAM(static_cast<WORD>(at.X), static_cast<WORD>(at.Y)));
  EXPECT_EQ(log.names, std::vector<String>{"&Paste"});
  EXPECT_EQ(menu.GetPopupComponent(), panel);
  EXPECT_EQ(menu.GetPopupPoint(), at);

  // Without AutoPopup the control's menu stays down.
  menu.SetAutoPopup(false);
  ScriptKeyPress(VK_ESCAPE);  // would end a menu that wrongly came up
  SendMessage(panel->GetHandle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->GetHandle()),
              MAKELPARAM(static_cast<WORD>(at.X), static_cast<WORD>(at.Y)));
  Settle();
  // Still the one entry from the first round.
  EXPECT_EQ(log.names.size(), 1u);
  // The menu is a local and dies before the form, so the panel must let go of it here.
  panel->SetPopupMenu(nullptr);
}

TEST_F(PopupMenuTest, OwnerDrawnMenusMeasureAndDrawThroughTheirEvents) {
  struct Painter : TObject {
    int measured = 0, drawn = 0;
    bool sawSelected = false;
    void Measure(TObject*, TCanvas*, Integer& Width, Integer& Height) {
      // Width and Height are passed by reference: what is stored in them is the item's size.
      ++measured;
      Width = 120;
      Height = 30;
    }
    void Draw(TObject*, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State) {
      ++drawn;
      // The flag sticks once set, because the item may be drawn both with and without the
      // selection.
      sawSelected = sawSelected || State.Contains(odSelected);
      ACanvas->GetBrush()->SetColor(State.Contains(odSelected) ? clRed : clLime);
      ACanvas->FillRect(ARect);
    }
  } painter;
  open->SetOnMeasureItem(MakeEvent<&Painter::Measure>(&painter));
  open->SetOnAdvancedDrawItem(MakeEvent<&Painter::Draw>(&painter));

  // Without OwnerDraw the events stay quiet.
  ScriptKeyPress(VK_ESCAPE);
  menu->Popup(100, 100);
  EXPECT_EQ(painter.measured + painter.drawn, 0);

  menu->SetOwnerDraw(true);
  std::vector<RECT> seen;
  Scheduled() = {[&] {
    seen = MenuWindows();
    // Escape is scripted from inside the step, not up front, so that the menu is still open when
    // its rectangle is taken.
    ScriptKeyPress(VK_ESCAPE);
  }};
  // Selects Open, the one item with handlers, so that Draw gets to see odSelected.
  ScriptKeyPress(VK_DOWN);
  SetTimer(nullptr, 0, 1000, &RunNextStep);
  menu->Popup(100, 100);
  // One call, since the other items have no measure handler.
  EXPECT_EQ(painter.measured, 1);
  EXPECT_GE(painter.drawn, 1);
  EXPECT_TRUE(painter.sawSelected);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Right - seen[0].Left, 120 + 6);  // the widest item and the frame
}
