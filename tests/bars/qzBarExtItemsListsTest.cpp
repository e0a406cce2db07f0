/*
 * Drives a File menu and extra toolbars with scripted mouse and key input to check two kinds of
 * item that put further entries into a menu: the recent-files list and the in-place sub-item. The
 * fixtures build the menu, open it by a click and turn its visible links into a list of captions,
 * which the tests compare before and after an action. Input is followed by a pump of the messages
 * before results are read, and time passes only as the fake clock is advanced. Events end up in a
 * shared log, so tests can check which index or link was reported.
 */
#include <gtest/gtest.h>


#include "BarsTestSupport.h"
#include "backend/ScriptedInput.h"
#include "toolkit/bars/qzBarExtItems.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarSubMenuControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Clock.h"
#include "user/Messages.h"
#include "user/Painting.h"
#include "user/WindowDC.h"

namespace {

// Receives the item events and keeps them in order of arrival. The index is read while the click
// event runs, because a list that removes its clicked entry has gone back to -1 afterwards. The
// sender is cast unchecked, so connect Clicked to list items only.
struct TListClickLog : TObject {
  std::vector<Integer> indexes;
  std::vector<TqzBarItemLink*> expanded, collapsing;
  void Clicked(TObject* Sender) { indexes.push_back(static_cast<TqzBarListItem*>(Sender)->GetItemIndex()); }
  void AfterExpand(TObject*, TqzBarItemLink* ALink) { expanded.push_back(ALink); }
  void BeforeCollapse(TObject*, TqzBarItemLink* ALink) { collapsing.push_back(ALink); }
};

// A main menu "File" holding Open, a recent-files list or an in-place sub-item, and Exit.
class ListItems : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 480, 320);
    form->Show();
    bar = manager->GetBars()->AddBar();
    bar->SetCaption("Menu");
    file = new TqzBarSubItem(form);
    file->SetCaption("&File");
    bar->GetItemLinks()->AddLinkForItem(file);
    // Needs file to exist already, since a button without given links goes into the File menu.
    Button("&Open");
    bar->SetIsMainMenu(true);
    bar->SetDockingStyle(dsTop);
    bar->SetVisible(true);
    Pump();
    // Moves the clock on so that the first scripted click is not taken together with anything
    // earlier.
    static_cast<FakeClock&>(CurrentClock()).Advance(2000);
  }
  // Without ALinks the button goes to the end of the File menu, so the order of calls is the order
  // of entries. The form owns the button.
  TqzBarButton* Button(const char* ACaption, TqzBarItemLinks* ALinks = nullptr) {
    auto* item = new TqzBarButton(form);
    item->SetCaption(ACaption);
    (ALinks ? ALinks : file->GetItemLinks())->AddLinkForItem(item);
    return item;
  }
  // Gives a screen point, as scripted input expects. The link must be on a bar or menu that is
  // showing, because its bar control is used without a check.
  POINT Centre(TqzBarItemLink* ALink) {
    TRect r = ALink->GetItemRect();
    TPoint p = ALink->GetBarControl()->ClientToScreen(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    return {p.X, p.Y};
  }
  // The result is null when the click opened no submenu, so callers that use the menu assert it
  // first.
  TqzBarSubMenuControl* OpenFile() {
    ScriptClick(Centre(bar->GetItemLinks()->GetLink(0)));
    Pump();
    return dynamic_cast<TqzBarSubMenuControl*>(file->GetItemLinks()->GetBarControl());
  }
  // The captions of what the open File menu shows, group starts marked with "|".
  std::vector<String> Shown() {
    // Goes through the visible links, not the stored ones, because a list's entries and an
    // expanded block appear only there. The first entry never gets the mark, even if it starts a
    // group.
    std::vector<String> captions;
    TqzBarItemLinks* links = file->GetItemLinks();
    for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i) {
      TqzBarItemLink* link = links->GetVisibleLink(i);
      captions.push_back((link->GetBeginGroup() && i > 0 ? "|" : "") + link->GetCaption());
    }
    return captions;
  }

  TListClickLog log;
  TqzBar* bar = nullptr;
  TqzBarSubItem* file = nullptr;
};

TEST_F(ListItems, TheRecentListKeepsAtMostMaxItemCountEntries) {
  auto* recent = new TqzBarMRUListItem(form);
  // A maximum of 0 means no limit, so all eight entries go in; the later limit of 5 cuts f, g and
  // h from the end.
  recent->SetMaxItemCount(0);
  for (const char* entry : {"a", "b", "c", "d", "e", "f", "g", "h"}) recent->GetItems()->Add(entry);
  recent->SetMaxItemCount(5);
  EXPECT_EQ(recent->GetItems()->GetCommaText(), "a,b,c,d,e");
  // Lifting the limit brings nothing back: the entries cut off before are gone.
  recent->SetMaxItemCount(0);
  EXPECT_EQ(recent->GetItems()->GetCount(), 5);
  // A negative maximum is stored as 0.
  recent->SetMaxItemCount(-3);
  EXPECT_EQ(recent->GetMaxItemCount(), 0);
  // With no limit the list is now a,b,c,d,e,x. The first call takes c out by its text, the second
  // takes x out by the object stored with it, and a text that is not in the list changes nothing.
  recent->GetItems()->AddObject("x", recent);
  recent->RemoveItem("c", nullptr);
  recent->RemoveItem("", recent);
  recent->RemoveItem("nowhere", nullptr);
  EXPECT_EQ(recent->GetItems()->GetCommaText(), "a,b,d,e");
}

TEST_F(ListItems, ALongPathIsShortenedInTheMiddleAndAnyLengthWorks) {
  auto* recent = new TqzBarMRUListItem(form);
  HDC screen = GetDC(nullptr);
  // Measures without drawing, in the font of the screen DC. Prefix handling is off, so an
  // ampersand in a path would count as a character with a width of its own.
  auto width = [&](const String& AText) {
    RECT r = {0, 0, 0, 0};
    DrawText(screen, AText.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return r.Right - r.Left;
  };
  struct Case {
    String entry;
    bool shortened;
  } cases[] = {
      {"/home/user/clip.avi", false},
      {"/home/user/videos/holidays/2026/summer/beach/evening/" + String(40, 'x') + "/sunset-by-the-sea.avi", true},
      // Far longer than any fixed buffer: still shortened whole, the file name kept.
      {"/" + String(900, 'd') + "/long-entry.mkv", true},
  };
  for (const Case& c : cases) {
    String shown = recent->DisplayTextOf(c.entry);
    // The limit is 300 pixels, not a number of characters.
    EXPECT_LE(width(shown), 300) << c.entry;
    if (!c.shortened) {
      EXPECT_EQ(shown, c.entry);
      continue;
    }
    EXPECT_NE(shown.find("..."), String::npos) << shown;
    // Includes the slash, so "/long-entry.mkv" must stand whole at the end of the shortened text;
    // the first two characters, "/d" in that case, must stay at the front.
    String name = c.entry.substr(c.entry.rfind('/'));
    EXPECT_EQ(shown.substr(shown.size() - name.size()), name) << shown;
    EXPECT_EQ(shown.substr(0, 2), c.entry.substr(0, 2)) << shown;
  }
  ReleaseDC(nullptr, screen);
}

TEST_F(ListItems, OnAToolbarTheRecentListOpensItsEntriesAsAMenu) {
  auto* recent = new TqzBarMRUListItem(form);
  recent->SetCaption("Recent");
  for (const char* entry : {"one.avi", "two.avi"}) recent->GetItems()->Add(entry);
  TqzBar* tools = manager->GetBars()->AddBar();
  tools->SetCaption("Tools");
  tools->GetItemLinks()->AddLinkForItem(recent);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  TqzBarItemLink* link = tools->GetItemLinks()->GetLink(0);
  ASSERT_NE(link->GetControl(), nullptr);
  // Compares the exact class, so a control of a derived class would fail as well.
  EXPECT_EQ(link->GetControl()->ClassType(), TqzBarContainerItemControl::ClassInfo());
  ScriptClick(Centre(link));
  Pump();
  // On a toolbar the entries are in the list's own links, whereas in the File menu they show up
  // among the links of that menu.
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(recent->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(recent->GetItemLinks()->GetVisibleLinkCount(), 2);
  // While the list's own link is active (its menu open), an entry clicked by the program only
  // takes its entry: no click, and the entry stays. Clicked by the user, the menu closes first,
  // the click comes and the entry goes.
  recent->SetRemoveItemOnClick(true);
  recent->SetOnClick(MakeEvent<&TListClickLog::Clicked>(&log));
  // The program's click below behaves as described only while this link is active, so that is made
  // sure of first.
  ASSERT_EQ(recent->GetActiveLink(), link);
  recent->GetItemLinks()->GetVisibleLink(1)->GetItem()->ClickItem();
  EXPECT_TRUE(log.indexes.empty());
  EXPECT_EQ(recent->GetItemIndex(), 1);
  EXPECT_EQ(recent->GetItems()->GetCommaText(), "one.avi,two.avi");
  ScriptClick(Centre(recent->GetItemLinks()->GetVisibleLink(1)));
  Pump();
  // The log holds one index although the entry was clicked twice, which shows that the program's
  // click raised no event.
  EXPECT_EQ(log.indexes, std::vector<Integer>{1});
  EXPECT_EQ(recent->GetItems()->GetCommaText(), "one.avi");
}

TEST_F(ListItems, AClickedRecentEntryIsRemovedWhenAsked) {
  auto* recent = new TqzBarMRUListItem(form);
  recent->SetOnClick(MakeEvent<&TListClickLog::Clicked>(&log));
  for (const char* entry : {"one.avi", "two.avi", "three.avi", "four.avi"}) recent->GetItems()->Add(entry);
  recent->SetRemoveItemOnClick(true);
  file->GetItemLinks()->AddLinkForItem(recent);
  Button("E&xit");
  TqzBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  // The entries stand in the list's place, numbered, the first one starting a group.
  EXPECT_EQ(Shown(), (std::vector<String>{"&Open", "|&1 one.avi", "&2 two.avi", "&3 three.avi", "&4 four.avi", "E&xit"}));
  // Visible link 0 is Open and the entries follow from 1, so link 3 is "three.avi", whose index in
  // the list is 2.
  ScriptClick(Centre(file->GetItemLinks()->GetVisibleLink(3)));
  Pump();
  EXPECT_EQ(log.indexes, std::vector<Integer>{2});
  EXPECT_EQ(recent->GetItems()->GetCommaText(), "one.avi,two.avi,four.avi");
  // The log has 2 but the item now has -1: the index does not outlive the removed entry.
  EXPECT_EQ(recent->GetItemIndex(), -1);
  // The menu closed with the click; opened again, it shows the list as it is now.
  OpenFile();
  // The numbers come from the position, not from the entry: "four.avi" had 4 and now has 3.
  EXPECT_EQ(Shown(), (std::vector<String>{"&Open", "|&1 one.avi", "&2 two.avi", "&3 four.avi", "E&xit"}));
}

// Adds a collapsed "Convert to" with two entries of its own between Open and Exit. Its links are
// separate from those of the File menu, and expanding it makes them visible there.
class InPlaceSubItems : public ListItems {
 protected:
  void SetUp() override {
    ListItems::SetUp();
    convert = new TqzBarInPlaceSubItem(form);
    convert->SetCaption("Convert to");
    convert->SetOnAfterExpand(MakeEvent<&TListClickLog::AfterExpand>(&log));
    convert->SetOnBeforeCollapse(MakeEvent<&TListClickLog::BeforeCollapse>(&log));
    file->GetItemLinks()->AddLinkForItem(convert);
    Button("WMV", convert->GetItemLinks());
    Button("MP4", convert->GetItemLinks());
    Button("E&xit");
  }
  // The File menu link is made first, so it stays link 0 even when a test puts the same item on a
  // toolbar later.
  TqzBarItemLink* ConvertLink() { return convert->GetLink(0); }
  TqzBarInPlaceSubItem* convert = nullptr;
};

TEST_F(InPlaceSubItems, AClickShowsTheLinksRightBelowInTheSameMenuAndAnotherTakesThemAway) {
  TqzBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Shown(), (std::vector<String>{"&Open", "Convert to", "E&xit"}));
  // Kept as a number before the click, because the same menu control is resized in place.
  Integer collapsedHeight = menu->GetHeight();
  ScriptClick(Centre(ConvertLink()));
  Pump();
  EXPECT_TRUE(convert->GetExpanded());
  // Compares pointers: the menu must grow, not close and open again as a new one.
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), menu);
  EXPECT_EQ(Shown(), (std::vector<String>{"&Open", "Convert to", "WMV", "MP4", "E&xit"}));
  EXPECT_EQ(log.expanded, std::vector<TqzBarItemLink*>{ConvertLink()});
  EXPECT_TRUE(ConvertLink()->GetControl()->ShowsInlineInMenu());
  // No other menu opened, and the entry is still the selected one.
  EXPECT_EQ(menu->GetOpenedBar(), nullptr);
  EXPECT_EQ(menu->GetSelectedControl(), ConvertLink()->GetControl());
  EXPECT_GT(menu->GetHeight(), collapsedHeight);
  ScriptClick(Centre(ConvertLink()));
  Pump();
  EXPECT_FALSE(convert->GetExpanded());
  EXPECT_EQ(Shown(), (std::vector<String>{"&Open", "Convert to", "E&xit"}));
  EXPECT_EQ(log.collapsing, std::vector<TqzBarItemLink*>{ConvertLink()});
}

// Records the arrows an in-place sub-item's entry asks for.
class TArrowPainter : public TqzBarPainter {
  TAVREN_CLASS(TArrowPainter, TqzBarPainter)
 public:
  using TqzBarPainter::TqzBarPainter;
  // Only notes the direction and draws nothing, so a test can tell which arrow was asked for and
  // whether one was asked for at all.
  void DrawInPlaceSubItemArrow(TqzBarItemControlDrawParams*, Integer ADirection, const TRect&) override {
    directions.push_back(ADirection);
  }
  std::vector<Integer> directions;
};
TAVREN_CLASS_IMPL(TArrowPainter)

// Collapsed, the entry's arrow points right, expanded down; a disabled entry shows none.
TEST_F(InPlaceSubItems, TheEntrysArrowShowsWhetherItIsExpanded) {
  // The link has a control only while the menu shows it, so the menu has to be open first.
  ASSERT_NE(OpenFile(), nullptr);
  TqzBarItemControl* control = ConvertLink()->GetControl();
  ASSERT_NE(control, nullptr);
  control->FillDrawParams(true);
  auto* params = dynamic_cast<TqzBarInPlaceSubItemControlDrawParams*>(control->GetDrawParams());
  ASSERT_NE(params, nullptr);
  TBitmap bitmap;
  bitmap.SetSize(200, 30);
  TkvCanvas canvas(bitmap.GetCanvas());
  // Points the parameters at a bitmap, so the painter can be called directly and leaves the screen
  // alone.
  params->TargetCanvas = &canvas;
  TArrowPainter painter(nullptr);
  const struct {
    bool expanded, enabled;
    std::vector<Integer> directions;
  } cases[] = {{false, true, {3}}, {true, true, {1}}, {false, false, {}}, {true, false, {}}};
  for (const auto& c : cases) {
    // Sets the state in the parameters and not on the item, so the four combinations need no
    // expanding or disabling of the real entry. The log is emptied each time, as it would
    // otherwise carry over the arrow of the case before.
    params->Expanded = c.expanded;
    params->EnabledLook = c.enabled;
    painter.directions.clear();
    painter.DrawInPlaceSubItem(params, TRect(0, 0, 200, 30));
    EXPECT_EQ(painter.directions, c.directions) << c.expanded << c.enabled;
  }
}

// The entry has a drop-down as every sub-item has, yet in a menu nothing opens from it.
TEST_F(InPlaceSubItems, RestingOnTheEntryOpensNoMenu) {
  TqzBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(ConvertLink()->GetControl()->HasDropDown());
  ScriptMouseMove(Centre(ConvertLink()));
  Pump();
  // Twenty steps of 50 ms with a pump after each, so a timer falling due anywhere within that
  // second gets its turn.
  for (Integer t = 0; t < 1000; t += 50) {
    static_cast<FakeClock&>(CurrentClock()).Advance(50);
    Pump();
  }
  EXPECT_EQ(menu->GetSelectedControl(), ConvertLink()->GetControl());
  EXPECT_EQ(menu->GetOpenedBar(), nullptr);
  EXPECT_EQ(convert->GetItemLinks()->GetBarControl(), nullptr);
  EXPECT_FALSE(convert->GetExpanded());
}

TEST_F(InPlaceSubItems, LeftCollapsesAndRightExpands) {
  TqzBarSubMenuControl* menu = OpenFile();
  ASSERT_NE(menu, nullptr);
  // The first Down selects Open, the second the entry.
  ScriptKeyPress(VK_DOWN);
  ScriptKeyPress(VK_DOWN);
  Pump();
  ASSERT_EQ(menu->GetSelectedControl(), ConvertLink()->GetControl());
  // Each step starts from the state the one before left. Right and Left set a state, so pressing
  // them twice changes nothing more, while Return switches: after the last Right it collapses,
  // then expands again.
  struct Step {
    UINT key;
    bool expanded;
  } steps[] = {{VK_RIGHT, true}, {VK_RIGHT, true}, {VK_LEFT, false}, {VK_LEFT, false}, {VK_RIGHT, true},
               {VK_RETURN, false}, {VK_RETURN, true}};
  for (const Step& step : steps) {
    ScriptKeyPress(step.key);
    Pump();
    EXPECT_EQ(convert->GetExpanded(), step.expanded) << step.key;
    EXPECT_EQ(menu->GetOpenedBar(), nullptr);
  }
  // Left on an expanded entry stays in this menu: the File menu is still open.
  EXPECT_EQ(file->GetItemLinks()->GetBarControl(), menu);
}

TEST_F(InPlaceSubItems, TheEntryAfterTheBlockStartsAGroupWhileExpanded) {
  convert->SetKeepBeginGroupWhileExpanded(true);
  OpenFile();
  // Expanded by the program while the menu is open; the pump lets the open menu take up the change
  // before it is read.
  convert->SetExpanded(true);
  Pump();
  EXPECT_EQ(Shown(), (std::vector<String>{"&Open", "Convert to", "WMV", "MP4", "|E&xit"}));
  convert->SetExpanded(false);
  Pump();
  EXPECT_EQ(Shown(), (std::vector<String>{"&Open", "Convert to", "E&xit"}));
  // On a toolbar the entry after it keeps its group as it is.
  TqzBar* tools = manager->GetBars()->AddBar();
  // The item is now linked twice, in the File menu and on the toolbar, and both links share one
  // expanded state.
  tools->GetItemLinks()->AddLinkForItem(convert);
  TqzBarButton* next = Button("Next", tools->GetItemLinks());
  Button("Last", tools->GetItemLinks());
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  convert->SetExpanded(true);
  Pump();
  // The toolbar holds the sub-item, Next and Last in that order; neither of the two that follow
  // may become a group start.
  EXPECT_FALSE(next->GetLink(0)->GetBeginGroup());
  EXPECT_FALSE(tools->GetItemLinks()->GetLink(2)->GetBeginGroup());
}

TEST_F(InPlaceSubItems, OnAToolbarItOpensAMenuAsAnySubItem) {
  TqzBar* tools = manager->GetBars()->AddBar();
  tools->SetCaption("Tools");
  tools->GetItemLinks()->AddLinkForItem(convert);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  TqzBarItemLink* link = tools->GetItemLinks()->GetLink(0);
  // The same item is shown inline or not depending on where its link stands.
  EXPECT_FALSE(link->GetControl()->ShowsInlineInMenu());
  ScriptClick(Centre(link));
  Pump();
  // Opening the drop-down menu leaves the expanded state alone; that belongs to the inline form.
  EXPECT_FALSE(convert->GetExpanded());
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(convert->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
}

// Pressed on a toolbar (here by its key tip) the entry opens its menu as a mouse click does: no
// entry of it is selected yet.
TEST_F(InPlaceSubItems, APressOnAToolbarOpensTheMenuAsAClickDoes) {
  TqzBar* tools = manager->GetBars()->AddBar();
  tools->GetItemLinks()->AddLinkForItem(convert);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  TqzBarItemControl* control = tools->GetItemLinks()->GetLink(0)->GetControl();
  ASSERT_NE(control, nullptr);
  // The control is made the selected one of its bar before it is activated, as no mouse has moved
  // there to select it.
  control->GetParent()->SetSelectedControl(control);
  static_cast<TqzBarButtonLikeControl*>(control)->ActivateByKey(true);
  Pump();
  auto* menu = dynamic_cast<TqzBarSubMenuControl*>(convert->GetItemLinks()->GetBarControl());
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(IsWindowVisible(menu->GetHandle()));
  EXPECT_EQ(menu->GetSelectedControl(), nullptr);
  EXPECT_FALSE(convert->GetExpanded());
}

TEST_F(InPlaceSubItems, Screenshot) {
  auto* recent = new TqzBarMRUListItem(form);
  for (const char* entry : {"/home/user/videos/holidays/2026/summer/beach/evening-at-the-harbour/sunset.avi",
                            "/home/user/clip.avi"})
    recent->GetItems()->Add(entry);
  // The link is added at the end, after Exit, and then moved to index 1, between Open and "Convert
  // to".
  file->GetItemLinks()->AddLinkForItem(recent)->SetIndex(1);
  convert->SetKeepBeginGroupWhileExpanded(true);
  // Expanded before the menu opens, so the menu is built with the block already showing.
  convert->SetExpanded(true);
  OpenFile();
  // Resting the mouse on the entry puts its selected look into the picture.
  ScriptMouseMove(Centre(ConvertLink()));
  Pump();
  const String folder = TestOutputFolder();
  EXPECT_TRUE(screen.SaveScreenPng(folder + "/bar-inplace-subitem-and-recent-list.png"));
}

}  // namespace
