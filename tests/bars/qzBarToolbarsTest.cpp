/*
 * Exercises a bar manager on a form without a real display: naming and correcting bars, docking,
 * streaming through form text, merging, categories and customizing. Most tests build bars on the
 * shared form, change one property, and check how the manager, the dock sites and the bar windows
 * answer. The streaming tests write that form as text, often damage or edit the text, read it into
 * a second form and inspect the manager found there by name. The display backend must be set
 * before the first form is made and must stay until the form is gone. Second forms belong to the
 * test that makes them and are deleted there.
 */
#include <gtest/gtest.h>

#include "backend/HeadlessBackend.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "user/Messages.h"
#include "vcl/ExtCtrls.h"

namespace {

// The fixture behind the tests in both names used here, Toolbars and Categories. It holds the
// backend by value, so the backend lives longer than the form, while form and manager are plain
// pointers that SetUp fills for each test.
class Toolbars : public testing::Test {
 protected:
  void SetUp() override {
    SetDisplayBackend(&screen);
    form = new TForm(nullptr, 0);
    form->SetName("MainForm");
    manager = new TqzBarManager(form);
    // The name matters beyond looks: new bars are called after it (BarManager1Bar1,
    // BarManager1Bar2), and the streaming tests look the manager up by it in the form they read.
    manager->SetName("BarManager1");
  }
  void TearDown() override {
    // The manager is owned by the form and goes with it, so it is not deleted on its own. The
    // backend is taken away only afterwards, because windows may still be open until the form is
    // destroyed.
    delete form;
    SetDisplayBackend(nullptr);
  }
  // The bar is not shown here. A test that needs a window or a laid out dock site sets the docking
  // style and then the visibility itself.
  TqzBar* AddBar(const String& ACaption) {
    TqzBar* bar = manager->GetBars()->AddBar();
    bar->SetCaption(ACaption);
    return bar;
  }
  // A bar shown on the left site, moved to ARow after it is shown.
  TqzBar* AddLeftBar(const String& ACaption, Integer ARow) {
    TqzBar* bar = AddBar(ACaption);
    bar->SetDockingStyle(dsLeft);
    bar->SetVisible(true);
    // Row 0 is skipped, leaving the bar in the row that showing it gave. Other rows are set only
    // now, when the bar already stands on the site, so the site can place it against the bars that
    // are there.
    if (ARow != 0) bar->SetRow(ARow);
    return bar;
  }
  HeadlessBackend screen;
  TForm* form = nullptr;
  TqzBarManager* manager = nullptr;
};

// Keeps the events as text in the order they arrive, so one comparison checks both content and
// sequence. Name, caption and visibility are read inside the handler and thus show the state at
// that moment, which is how a bar without a name yet appears as "add ".
struct TBarLog : TObject {
  std::vector<String> events;
  void Added(TqzBarManager*, TqzBar* ABar) { events.push_back("add " + ABar->GetName()); }
  void Deleted(TqzBarManager*, TqzBar* ABar) { events.push_back("delete " + ABar->GetName()); }
  void VisibleChanged(TqzBarManager*, TqzBar* ABar) {
    events.push_back(ABar->GetCaption() + (ABar->GetVisible() ? " shown" : " hidden"));
  }
};

TEST_F(Toolbars, NewBarsAreNamedAfterTheManagerAndKeepTheirCaptionsApart) {
  TBarLog log;
  manager->SetOnBarAdd(MakeEvent<&TBarLog::Added>(&log));
  manager->SetOnBarDelete(MakeEvent<&TBarLog::Deleted>(&log));
  TqzBar* first = manager->CreateToolbar(false, false);
  TqzBar* second = manager->CreateToolbar(false, false);
  // The new bar is what the designer works on next.
  EXPECT_EQ(DesignControllerInstance()->GetLastSelectedItem(), static_cast<IqzBarSelectableItem*>(second));
  EXPECT_EQ(first->GetCaption(), "Custom 1");
  EXPECT_EQ(second->GetCaption(), "Custom 2");
  EXPECT_EQ(first->GetName(), "BarManager1Bar1");
  EXPECT_EQ(second->GetName(), "BarManager1Bar2");
  // The form owns the bar, not the manager, although the manager's list holds it.
  EXPECT_EQ(first->GetOwner(), form);
  EXPECT_TRUE(first->GetVisible());
  EXPECT_EQ(first->GetDockingStyle(), dsTop);
  EXPECT_FALSE(first->GetOneOnRow());
  // A new toolbar gets a row of its own behind the others.
  EXPECT_EQ(second->GetRow(), first->GetRow() + 1);
  // A caption another bar bears is refused; the bar keeps its own.
  second->SetCaption("Custom 1");
  EXPECT_EQ(second->GetCaption(), "Custom 2");
  EXPECT_EQ(manager->FindBarByCaption("Custom 2"), second);
  // A bar that goes is hidden on its way out.
  manager->SetOnBarVisibleChange(MakeEvent<&TBarLog::VisibleChanged>(&log));
  // The visibility handler was attached only after both bars were made, so their first showing
  // left no line. Deleting logs "delete BarManager1Bar1" first and "Custom 1 hidden" second; name
  // and caption can still be read in both handlers.
  delete first;
  EXPECT_EQ(manager->GetBars()->GetCount(), 1);
  // A bar is announced as it joins the manager, before it is named.
  EXPECT_EQ(log.events, (std::vector<String>{"add ", "add ", "delete BarManager1Bar1", "Custom 1 hidden"}));
  // The second bar is still the controller's last selected item. Deleting it must clear that
  // reference, or the controller would keep a pointer to a freed bar.
  delete second;
  EXPECT_EQ(DesignControllerInstance()->GetLastSelectedItem(), nullptr);
  EXPECT_FALSE(manager->IsUpdateLocked());
}

TEST_F(Toolbars, SettersCorrectWhatCannotStand) {
  TqzBar* menu = AddBar("Menu");
  TqzBar* other = AddBar("Other");
  // One setter changes three properties: the bar becomes the manager's main menu, takes the whole
  // row and turns multi-line. The last is forced while the role lasts, so switching it off has no
  // effect.
  menu->SetIsMainMenu(true);
  EXPECT_EQ(manager->GetMainMenuBar(), menu);
  EXPECT_TRUE(menu->GetWholeRow());
  EXPECT_TRUE(menu->GetMultiLine());
  // The main menu is always multi-line.
  menu->SetMultiLine(false);
  EXPECT_TRUE(menu->GetMultiLine());
  // One main menu per manager.
  other->SetIsMainMenu(true);
  // Giving the role to another bar takes it from the former one, together with the multi-line
  // setting that came with it.
  EXPECT_FALSE(menu->GetIsMainMenu());
  EXPECT_FALSE(menu->GetMultiLine());
  EXPECT_EQ(manager->GetMainMenuBar(), other);
  // Deleting the main menu bar empties the manager's reference. The role does not fall back to the
  // earlier bar.
  delete other;
  EXPECT_EQ(manager->GetMainMenuBar(), nullptr);

  struct Case {
    void (TqzBar::*set)(Integer);
    Integer (TqzBar::*get)() const;
    Integer value, stored;
  };
  // Docked offsets and rows count from the edge of a site, so negative values become 0: -3 is
  // stored as 0. Floating places are screen coordinates, where a monitor left of the primary one
  // has negative values, so -200 stays -200.
  const Case kCases[] = {{&TqzBar::SetDockedLeft, &TqzBar::GetDockedLeft, -3, 0},
                         {&TqzBar::SetDockedTop, &TqzBar::GetDockedTop, -1, 0},
                         {&TqzBar::SetRow, &TqzBar::GetRow, -2, 0},
                         {&TqzBar::SetDockedLeft, &TqzBar::GetDockedLeft, 40, 40},
                         {&TqzBar::SetFloatLeft, &TqzBar::GetFloatLeft, -200, -200}};
  for (const Case& c : kCases) {
    (menu->*c.set)(c.value);
    EXPECT_EQ((menu->*c.get)(), c.stored) << c.value;
  }
}

// A bar may be dragged unless its own NotDocking or the manager's refuses every place.
// While a bar updates, its new floating place moves the window once, at the end.
TEST_F(Toolbars, AnUpdatingBarMovesItsWindowOnceItsUpdateEnds) {
  TqzBar* bar = AddBar("Floating");
  bar->SetFloatLeft(40);
  bar->SetFloatTop(30);
  bar->SetVisible(true);
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetLeft(), 40);
  // From here until Updated the setters store the new place but leave the window alone. It stands
  // at (40, 30) throughout and never passes through the half-changed place (200, 30).
  bar->Updating();
  bar->SetFloatLeft(200);
  bar->SetFloatTop(150);
  EXPECT_EQ(bar->GetFloatLeft(), 200);
  EXPECT_EQ(window->GetLeft(), 40);
  EXPECT_EQ(window->GetTop(), 30);
  bar->Updated();
  EXPECT_EQ(window->GetLeft(), 200);
  EXPECT_EQ(window->GetTop(), 150);
}

TEST_F(Toolbars, ABarDocksUnlessItsOwnOrTheManagersNotDockingRefusesEveryPlace) {
  TqzBar* bar = AddBar("Tools");
  TqzBarDockingStyles all, sides, floating;
  for (TqzBarDockingStyle style : {dsNone, dsLeft, dsTop, dsRight, dsBottom}) all.Include(style);
  for (TqzBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom}) sides.Include(style);
  floating.Include(dsNone);
  // The two sets are judged one by one, not joined. In the last two cases the bar and the manager
  // together name all five styles, yet the bar can dock, because neither set is full by itself.
  // One full set on either side is enough to refuse.
  const struct {
    TqzBarDockingStyles own, managers;
    bool canDock;
  } kCases[] = {{{}, {}, true},       {all, {}, false},       {{}, all, false},
                {sides, floating, true}, {floating, sides, true}};
  for (const auto& c : kCases) {
    bar->SetNotDocking(c.own);
    manager->SetNotDocking(c.managers);
    EXPECT_EQ(bar->CanDock(), c.canDock) << c.own.ToBits() << " " << c.managers.ToBits();
  }
}

TEST_F(Toolbars, BarsFollowTheManagerFontUntilGivenTheirOwn) {
  TqzBar* bar = AddBar("Tools");
  EXPECT_FALSE(bar->GetUseOwnFont());
  manager->GetFont()->SetColor(clRed);
  EXPECT_EQ(bar->GetFont()->GetColor(), clRed);
  // Changing the font object the bar hands out is enough to give the bar its own font; UseOwnFont
  // is not set by hand. After that, changes to the manager's font no longer arrive.
  bar->GetFont()->SetColor(clBlue);
  EXPECT_TRUE(bar->GetUseOwnFont());
  manager->GetFont()->SetColor(clGreen);
  EXPECT_EQ(bar->GetFont()->GetColor(), clBlue);
  // Giving up the own font takes the manager's current one. The bar turns green, the colour set
  // while it was not following, rather than the red it had before.
  bar->SetUseOwnFont(false);
  EXPECT_EQ(bar->GetFont()->GetColor(), clGreen);
}

TEST_F(Toolbars, CaptionButtonsTrackThePointer) {
  TqzBar* bar = AddBar("Tools");
  TqzBarCaptionButtons* buttons = bar->GetCaptionButtons();
  TqzBarCaptionButton* a = buttons->AddButton();
  TqzBarCaptionButton* b = buttons->AddButton();
  // The two buttons touch at x = 10. A rectangle leaves out its right edge, so the point (12, 5)
  // lies in the second alone and gives index 1.
  a->SetBounds(TRect(0, 0, 10, 10));
  b->SetBounds(TRect(10, 0, 20, 10));
  a->SetHint("Pin");
  EXPECT_EQ(buttons->HitTest(TPoint(12, 5)), 1);
  EXPECT_EQ(buttons->GetBoundsRect(), TRect(0, 0, 20, 10));
  // Disabling sets state 1 at once and takes the button out of hit testing, so the same point that
  // gave 1 now gives -1.
  b->SetEnabled(false);
  EXPECT_EQ(b->GetState(), 1);
  EXPECT_EQ(buttons->HitTest(TPoint(12, 5)), -1);
  // The state follows the point and the flag: 2 with the point over the button, 4 when the flag is
  // true as well, 0 once the point has left. The hint is handed out while the button is tracked
  // and refused after that.
  buttons->UpdateStatesAtPoint(TPoint(5, 5), false);
  EXPECT_EQ(a->GetState(), 2);
  String hint;
  EXPECT_TRUE(a->GetHintText(hint));
  EXPECT_EQ(hint, "Pin");
  buttons->UpdateStatesAtPoint(TPoint(5, 5), true);
  EXPECT_EQ(a->GetState(), 4);
  buttons->UpdateStatesAtPoint(TPoint(50, 5), false);
  EXPECT_EQ(a->GetState(), 0);
  EXPECT_FALSE(a->GetHintText(hint));
  // Tracking passes over disabled buttons: the state stays 1 through the three updates.
  EXPECT_EQ(b->GetState(), 1);
}

// Made by the reader after the manager of its form (it comes after it in the form text): it sees
// the manager between reading and Loaded, and hears of link changes from then on.
class TLoadProbe : public TComponent {
  TAVREN_CLASS(TLoadProbe, TComponent)
 public:
  // Runs while the form is being read. The manager is looked up through the owner, so it must have
  // been created already. Without one, leftWidth stays -1, a value no site has, and the test sees
  // the difference.
  explicit TLoadProbe(TComponent* AOwner) : TComponent(AOwner) {
    TqzBarManager* manager = FindBarManagerOfComponent(AOwner);
    if (!manager) return;
    // Taken now because the value does not last: once loading ends, the bars lay out the site and
    // replace the stored width.
    leftWidth = manager->GetDockControlHeight(dsLeft);
    manager->SetOnItemLinkChange(MakeEvent<&TLoadProbe::LinkChanged>(this));
  }
  void LinkChanged(TqzBarManager*, TqzBarItemLink*) { ++linkChanges; }
  Integer leftWidth = -1;
  Integer linkChanges = 0;
};
TAVREN_CLASS_IMPL(TLoadProbe)

TEST_F(Toolbars, LoadedDockAndVisibilityApplyOnceTheFormIsRead) {
  // Row 1 of the left site exists while another bar holds row 0.
  AddLeftBar("First", 0);
  TqzBar* tools = AddLeftBar("Tools", 1);
  auto* open = new TqzBarButton(form);
  open->SetName("Open");
  open->SetCaption("Open");
  tools->GetItemLinks()->AddLinkForItem(open);
  TqzBar* hidden = AddBar("Hidden");
  hidden->SetDockingStyle(dsNone);
  hidden->SetFloatLeft(300);
  // The form keeps the sizes the sites have.
  const Integer leftWidth = manager->GetDockControlHeight(dsLeft);
  // The left site must have a width of its own. If it were 0, the stored list would hold four
  // zeros and the check after loading could not tell a layout from an untouched default.
  ASSERT_GT(leftWidth, 0);
  String text = WriteComponentToText(form);
  EXPECT_NE(text.find("object BarManager1Bar1: TqzBar"), String::npos) << text;
  // Four numbers, the left site first. Only the left one differs from 0, because the two visible
  // bars both stand there.
  const String kStored = "DockControlHeights = (\n      " + IntToStr(leftWidth) + "\n      0\n      0\n      0)";
  ASSERT_NE(text.find(kStored), String::npos) << text;
  EXPECT_NE(text.find("Row = 1"), String::npos) << text;

  // A stored width sizes the site while the form is read; the bars lay it out in the end.
  text.replace(text.find(kStored), kStored.size(), "DockControlHeights = (\n      90\n      0\n      0\n      0)");
  // The last "end" in the text closes the form itself. Inserting before it makes the probe the
  // form's last child, so the reader creates it after the manager that its constructor looks for.
  const size_t formEnd = text.rfind("end");
  ASSERT_NE(formEnd, String::npos);
  text.insert(formEnd, "  object Probe: TLoadProbe\n  end\n");
  // The reader makes components from the class names in the text, so the probe's class must be
  // registered before the read. It is removed straight after, which keeps it out of the registry
  // for other tests.
  RegisterClass(TLoadProbe::ClassInfo());
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  UnRegisterClass(TLoadProbe::ClassInfo());
  auto* read = dynamic_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetBars()->GetCount(), 3);
  TqzBar* readTools = read->GetBars()->GetBar(1);
  EXPECT_EQ(readTools->GetCaption(), "Tools");
  EXPECT_EQ(readTools->GetOwner(), copy);
  EXPECT_EQ(readTools->GetDockingStyle(), dsLeft);
  EXPECT_TRUE(readTools->GetVisible());
  EXPECT_EQ(readTools->GetRow(), 1);
  // Bars that come from the form count as predefined and can be reset, unlike bars added at run
  // time. Nothing in the test sets this on the copy.
  EXPECT_TRUE(readTools->IsPredefined());
  EXPECT_TRUE(readTools->CanReset());
  EXPECT_FALSE(read->GetBars()->GetBar(2)->GetVisible());
  EXPECT_EQ(read->GetBars()->GetBar(2)->GetFloatLeft(), 300);
  auto* probe = dynamic_cast<TLoadProbe*>(copy->FindComponent("Probe"));
  ASSERT_NE(probe, nullptr);
  // The two widths show the two phases. The probe saw the edited 90 during the read; afterwards
  // the site has the width its bars need, the same as on the source form.
  EXPECT_EQ(probe->leftWidth, 90);
  EXPECT_EQ(read->GetDockControlHeight(dsLeft), leftWidth);
  // Loading the links told the program nothing, and left the manager unmodified.
  ASSERT_NE(readTools->GetItemLinks()->GetLink(0)->GetItem(), nullptr);
  EXPECT_EQ(probe->linkChanges, 0);
  EXPECT_FALSE(read->GetModified());
  EXPECT_TRUE(read->CanResetBars());
  EXPECT_FALSE(read->IsLoading());
  // The handler points to the probe, which dies with the same form as the manager. Clearing it
  // first means no link change during the deletion can call into a probe that is already gone.
  read->SetOnItemLinkChange({});
  delete copy;
}

// A stored row far beyond the bars puts the bar in a new last row: the site makes no more rows
// than the manager has bars, whether the row comes from the form or is set inside an update.
TEST_F(Toolbars, AStoredRowBeyondTheBarsMakesNoRowsForIt) {
  AddLeftBar("First", 0);
  TqzBar* tools = AddLeftBar("Tools", 1);
  String text = WriteComponentToText(form);
  // The line break belongs to the search text, so only a complete value of 1 matches and not the
  // start of a longer number.
  const String kStored = "Row = 1\n";
  ASSERT_NE(text.find(kStored), String::npos) << text;
  text.replace(text.find(kStored), kStored.size(), "Row = 100000\n");
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = static_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
  ASSERT_NE(read, nullptr);
  TqzDockControl* site = read->GetBars()->GetDockControl(dsLeft);
  // Taken literally, row 100000 would need 100001 rows. With two bars there may be at most two,
  // and Tools must stand in the last of them while First keeps row 0.
  EXPECT_LE(site->GetRowCount(), read->GetBars()->GetCount());
  EXPECT_EQ(read->GetBars()->GetBar(0)->GetRow(), 0);
  EXPECT_EQ(read->GetBars()->GetBar(1)->GetRow(), site->GetRowCount() - 1);
  delete copy;

  // Inside the update the row is only a wish. It is brought into range by the time EndUpdate has
  // laid out the site, so the checks come after that call.
  manager->BeginUpdate();
  tools->SetRow(100000);
  manager->EndUpdate();
  TqzDockControl* left = manager->GetBars()->GetDockControl(dsLeft);
  EXPECT_LE(left->GetRowCount(), manager->GetBars()->GetCount());
  EXPECT_EQ(tools->GetRow(), left->GetRowCount() - 1);
}

// Whether a bar is alone in its row follows the row it is read into, not the value it was
// stored with: two bars stored in one row share it, also when each was stored alone on its row,
// unless one of them spans the row.
TEST_F(Toolbars, BarsReadIntoOneRowAreNoLongerOneOnTheirRow) {
  TqzBar* first = AddLeftBar("First", 0);
  TqzBar* tools = AddLeftBar("Tools", 1);
  ASSERT_TRUE(first->GetOneOnRow());
  ASSERT_TRUE(tools->GetOneOnRow());
  // The rows column also gives the other expected values. One row means 2 / 1 = 2 bars in it and
  // neither alone; two rows mean 2 / 2 = 1 bar in each and both alone.
  struct Case {
    const char* what;
    bool toolsAlone;
    bool firstWholeRow;
    Integer rows;
  } const kCases[] = {
      {"stored as sharing the row", false, false, 1},
      {"both stored alone on the row", true, false, 1},
      {"the first spans the row", true, true, 2},
  };
  for (const Case& c : kCases) {
    // Set before the form is written, so that the value reaches the text that is read back.
    first->SetWholeRow(c.firstWholeRow);
    String text = WriteComponentToText(form);
    // Tools is stored in First's row.
    const size_t toolsAt = text.find("object BarManager1Bar2: TqzBar");
    ASSERT_NE(toolsAt, String::npos) << text;
    if (!c.toolsAlone) {
      const String kOneOnRow = "OneOnRow = True\n";
      // The search starts at the Tools object. First comes earlier in the text with the same line,
      // and its stored value must stay, so that one bar claims the row while the other does not.
      // Without the line, the reader leaves OneOnRow at its default.
      const size_t oneAt = text.find(kOneOnRow, toolsAt);
      ASSERT_NE(oneAt, String::npos) << text;
      text.erase(oneAt, kOneOnRow.size());
    }
    const String kRow = "Row = 1\n";
    const size_t rowAt = text.find(kRow, toolsAt);
    ASSERT_NE(rowAt, String::npos) << text;
    text.replace(rowAt, kRow.size(), "Row = 0\n");
    auto* copy = new TForm(nullptr, 0);
    ReadComponentFromText(text, copy);
    auto* read = static_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
    ASSERT_NE(read, nullptr);
    TqzDockControl* site = read->GetBars()->GetDockControl(dsLeft);
    EXPECT_EQ(site->GetRowCount(), c.rows) << c.what;
    for (Integer i = 0; i < site->GetRowCount(); ++i)
      EXPECT_EQ(site->GetRow(i)->GetColCount(), 2 / c.rows) << c.what;
    for (Integer i = 0; i < 2; ++i) EXPECT_EQ(read->GetBars()->GetBar(i)->GetOneOnRow(), c.rows == 2) << c.what;
    delete copy;
  }
}

TEST_F(Toolbars, DockSiteSizesOfTheFormAreFourAndNotNegative) {
  String text = WriteComponentToText(form);
  const String kStored = "DockControlHeights = (\n      0\n      0\n      0\n      0)";
  ASSERT_NE(text.find(kStored), String::npos) << text;
  // One bad entry spoils the list as a whole. Three values, a negative one or five values leave
  // the four sites at 0, even where single numbers such as the 30 would be usable. Reading the
  // form still succeeds.
  const String kDamaged[] = {"DockControlHeights = (\n      0\n      0\n      30)",
                             "DockControlHeights = (\n      0\n      -4\n      0\n      30)",
                             "DockControlHeights = (\n      1\n      2\n      3\n      4\n      5)"};
  for (const String& damaged : kDamaged) {
    String broken = text;
    broken.replace(broken.find(kStored), kStored.size(), damaged);
    auto* copy = new TForm(nullptr, 0);
    ReadComponentFromText(broken, copy);
    auto* read = static_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
    for (TqzBarDockingStyle style : {dsLeft, dsTop, dsRight, dsBottom})
      EXPECT_EQ(read->GetDockControlHeight(style), 0) << damaged;
    delete copy;
  }
}

// ---- Merging -------------------------------------------------------------------------------

TEST_F(Toolbars, MergingRefusesWhatCannotBeMerged) {
  TqzBar* a = AddBar("A");
  TqzBar* b = AddBar("B");
  TqzBar* c = AddBar("C");
  TqzBar* d = AddBar("D");
  // The bar called on is the target and the argument is the one that goes into it. From here a
  // sits in b, while c and d are free. The cases share this state, which works because a refused
  // call changes nothing.
  b->Merge(a);
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  // Merging is one level deep: a merged bar cannot take others, and a bar that has taken others
  // cannot be merged. Unmerging complains about a, which belongs to another target, but stays
  // silent about a bar that is merged nowhere.
  const Case kCases[] = {
      {[&] { a->Merge(d); }, "You cannot merge a toolbar with a toolbar that is already merged"},
      {[&] { c->Merge(c); }, "You cannot merge with the specified toolbar"},
      {[&] { c->Merge(nullptr); }, "You cannot merge with the specified toolbar"},
      {[&] { b->Merge(a); }, "The 'A' toolbar is already merged with the 'B' toolbar"},
      {[&] { c->Merge(b); }, "The 'B' toolbar has merged toolbars"},
      {[&] { c->UnMerge(c); }, "You cannot unmerge the specified toolbar"},
      {[&] { c->UnMerge(a); }, "The 'A' toolbar is not merged with the 'C' toolbar"},
  };
  for (const Case& k : kCases) {
    try {
      k.call();
      // Reached only if the call did not throw. It records a failure with the expected message and
      // lets the remaining cases run.
      ADD_FAILURE() << "no exception: " << k.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), k.message);
    }
  }
  // Nothing changed on the way.
  EXPECT_EQ(a->GetMergeData()->MergedWith, b);
  EXPECT_EQ(b->GetMergeData()->MergedBars, std::vector<TqzBar*>{a});
  EXPECT_TRUE(c->GetMergeData()->MergedBars.empty());
  // Unmerging a bar merged nowhere, or all of none, does nothing.
  c->UnMerge(d);
  c->UnMerge(nullptr);
}

TEST_F(Toolbars, MergedBarsHideAndComeBackAroundCustomizing) {
  TqzBar* a = AddBar("A");
  TqzBar* b = AddBar("B");
  TqzBar* c = AddBar("C");
  a->SetVisible(true);
  b->SetVisible(true);
  b->Merge(a);
  EXPECT_FALSE(a->GetVisible());
  // A merged bar can move on to another target.
  c->Merge(a);
  EXPECT_EQ(a->GetMergeData()->MergedWith, c);
  EXPECT_TRUE(b->GetMergeData()->MergedBars.empty());
  EXPECT_FALSE(a->GetVisible());

  auto* otherForm = new TForm(nullptr, 0);
  auto* other = new TqzBarManager(otherForm);
  // Customizing dissolves the merges for its duration, so a is visible and free. That a manager is
  // customizing is known across managers: one on another form sees a foreign manager active, the
  // customizing one does not.
  manager->SetIsCustomizing(true);
  EXPECT_TRUE(other->IsOtherManagerActive());
  EXPECT_FALSE(manager->IsOtherManagerActive());
  delete otherForm;
  EXPECT_EQ(a->GetMergeData()->MergedWith, nullptr);
  EXPECT_TRUE(a->GetVisible());
  // The target was remembered while customizing. The bar returns to c, where it was last merged,
  // not to b, where it was first.
  manager->SetIsCustomizing(false);
  EXPECT_EQ(a->GetMergeData()->MergedWith, c);
  EXPECT_FALSE(a->GetVisible());

  c->UnMerge(nullptr);
  EXPECT_TRUE(a->GetVisible());
  // A bar that goes leaves the merge it takes part in.
  c->Merge(a);
  // Deleting the target frees the bars merged into it; otherwise MergedWith would point to a
  // deleted bar.
  delete c;
  EXPECT_EQ(a->GetMergeData()->MergedWith, nullptr);
}

}  // namespace

namespace {

using Categories = Toolbars;

// Joins the entries with commas so that order and content can be compared in one string. An empty
// list gives an empty text.
String Names(TStrings* AList) {
  String text;
  for (Integer i = 0; i < AList->GetCount(); ++i) text += (i ? "," : "") + AList->GetStrings(i);
  return text;
}

TEST_F(Categories, EditingTheListKeepsDataAndDefault) {
  TStrings* list = manager->GetCategories();
  EXPECT_EQ(Names(list), "Default");
  list->Add("File");
  list->Add("Edit");
  manager->SetCategoryItemsVisible(1, ivInCustomizing);
  manager->SetCategoryVisible(2, false);
  // Settings belong to the category, not to its index. File carries ivInCustomizing from 1 to 2
  // here and on to 0 with the Move below, and Edit stays hidden wherever it lands.
  list->Exchange(1, 2);
  EXPECT_EQ(Names(list), "Default,Edit,File");
  EXPECT_EQ(manager->GetCategoryItemsVisible(2), ivInCustomizing);
  EXPECT_FALSE(manager->IsCategoryVisible(1));
  list->Move(2, 0);
  EXPECT_EQ(Names(list), "File,Default,Edit");
  EXPECT_EQ(manager->GetCategoryItemsVisible(0), ivInCustomizing);
  // The order is now File, Default, Edit with Edit hidden. Two visible categories remain, so 1
  // maps to index 1 and 2 finds nothing and gives -1.
  EXPECT_EQ(manager->VisibleCategoryToIndex(1), 1);
  EXPECT_EQ(manager->VisibleCategoryToIndex(2), -1);
  EXPECT_EQ(manager->GetCategoryItemsVisible(7), ivNever);
  list->Delete(1);
  EXPECT_EQ(Names(list), "File,Edit");
  // The list cannot stay empty. Removing the last entry brings back a fresh "Default" with
  // ivAlways, which inherits nothing from the categories deleted before it.
  list->Delete(0);
  list->Delete(0);
  EXPECT_EQ(Names(list), "Default");
  EXPECT_EQ(manager->GetCategoryItemsVisible(0), ivAlways);
}

TEST_F(Categories, CategoriesStreamWithTheirVisibility) {
  TStrings* list = manager->GetCategories();
  list->Add("File");
  manager->SetCategoryItemsVisible(1, ivNever);
  manager->SetCategoryVisible(0, false);
  String text = WriteComponentToText(form);
  // The list holds ordinals, one for each category: 2 is the ivAlways of Default and 0 the ivNever
  // given to File.
  EXPECT_NE(text.find("Categories.ItemsVisibles = (\n      2\n      0)"), String::npos) << text;
  // An ordinal out of range leaves its category as it is; a shorter list stops early.
  const String kDamaged[] = {"Categories.ItemsVisibles = (\n      2\n      7)",
                             "Categories.ItemsVisibles = (\n      2)"};
  // The first pass reads the text as written and expects ivNever back. In the damaged ones File
  // gets no usable value and keeps the ivAlways of a new category. Whether a category is shown is
  // stored separately, so Default stays hidden in the three passes.
  for (const String& damaged : {String(), kDamaged[0], kDamaged[1]}) {
    String changed = text;
    if (!damaged.empty()) {
      const String kStored = "Categories.ItemsVisibles = (\n      2\n      0)";
      changed.replace(changed.find(kStored), kStored.size(), damaged);
    }
    auto* copy = new TForm(nullptr, 0);
    ReadComponentFromText(changed, copy);
    auto* read = static_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
    EXPECT_EQ(Names(read->GetCategories()), "Default,File");
    EXPECT_EQ(read->GetCategoryItemsVisible(1), damaged.empty() ? ivNever : ivAlways) << damaged;
    EXPECT_FALSE(read->IsCategoryVisible(0));
    delete copy;
  }
}

}  // namespace

namespace {

TEST_F(Toolbars, FloatingBarsMoveIntoTheWorkAreaWhenItChanges) {
  TRect work;
  WorkAreaAtPoint(TPoint(0, 0), work);
  TqzBar* low = AddBar("Low");
  low->SetFloatClientWidth(100);
  low->SetFloatClientHeight(40);
  low->SetFloatLeft(work.Left - 30);
  low->SetFloatTop(work.Bottom - 10);
  TqzBar* docked = AddBar("Docked");
  docked->SetDockingStyle(dsTop);
  docked->SetFloatTop(work.Bottom + 500);
  // The bars have no windows, so the message is handed to the manager directly. For example, with
  // the area ending at 700 and a frame of 20, the low bar goes from top 690 to 700 - 40 - 20 =
  // 640. The docked bar keeps its floating place, though that lies outside.
  manager->HandleOwnerMessage(nullptr, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  // A bar without a window counts with the frame it would get round its client size.
  const Integer frame = low->GetVertBorderSize(dsNone);
  EXPECT_GT(frame, 0);
  EXPECT_EQ(low->GetFloatTop(), work.Bottom - 40 - frame);
  EXPECT_EQ(low->GetFloatLeft(), work.Left);
  EXPECT_EQ(docked->GetFloatTop(), work.Bottom + 500);
}

TEST_F(Toolbars, AShownFloatingBarKeepsItsWholeWindowInTheWorkArea) {
  TRect work;
  WorkAreaAtPoint(TPoint(0, 0), work);
  TqzBar* bar = AddBar("Floating");
  bar->SetFloatClientWidth(100);
  bar->SetFloatClientHeight(40);
  bar->SetFloatLeft(work.Left + 50);
  bar->SetFloatTop(work.Bottom - 20);
  bar->SetVisible(true);
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  // The window needs a handle for GetWindowRect below. With a window in place, its real rectangle
  // is compared with the work area instead of a size worked out from the client area.
  window->HandleNeeded();
  manager->HandleOwnerMessage(nullptr, WM_DISPLAYCHANGE, 0, 0);
  TRect r;
  GetWindowRect(window->GetHandle(), &r);
  EXPECT_EQ(r.Bottom, work.Bottom);
  EXPECT_EQ(r.Left, work.Left + 50);
  // The corrected place is written back to the bar, so the stored position and the window agree.
  // Left was inside the area and is not touched.
  EXPECT_EQ(bar->GetFloatTop(), r.Top);
}

struct TDockingLog : TObject {
  bool refuse = false;
  std::vector<String> asked;
  // Notes the answer as it comes in, before possibly turning it. An entry can therefore end in
  // "yes" although the query as a whole returns false.
  void Docking(TqzBar* ABar, TqzBarDockingStyle AStyle, TqzDockControl* ASite, bool& ACanDocking) {
    asked.push_back(ABar->GetCaption() + " " + IntToStr(static_cast<Integer>(AStyle)) + (ASite ? " site" : "") +
                    (ACanDocking ? " yes" : " no"));
    if (refuse) ACanDocking = false;
  }
};

TEST_F(Toolbars, DockingIsAskedOfTheBarTheManagerOrThePlacedSiteThenTheProgram) {
  auto* placed = new TqzBarDockControl(form);
  placed->SetParent(form);
  placed->SetBarManager(manager);
  TqzBar* bar = AddBar("Tools");
  TqzDockControl* top = manager->GetBars()->GetDockControl(dsTop);
  TqzBarDockingStyles notTop;
  notTop.Include(dsTop);
  struct Case {
    const char* name;
    bool barRefusesTop, managerRefusesTop, siteRefuses;
    TqzDockControl* site;
    bool allowed;
  };
  // The bar's own refusal counts on any site. After it, a placed site answers through AllowDocking
  // and the manager's NotDocking is left aside; for the manager's own site, or with no site, the
  // manager's set decides.
  const Case kCases[] = {
      {"free", false, false, false, top, true},
      {"manager refuses its own side", false, true, false, top, false},
      {"manager refuses without site", false, true, false, nullptr, false},
      {"a placed site leaves the manager aside", false, true, false, placed, true},
      {"a placed site decides", false, false, true, placed, false},
      {"the bar refuses everywhere", true, false, false, placed, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    bar->SetNotDocking(c.barRefusesTop ? notTop : TqzBarDockingStyles());
    manager->SetNotDocking(c.managerRefusesTop ? notTop : TqzBarDockingStyles());
    placed->SetAllowDocking(!c.siteRefuses);
    EXPECT_EQ(manager->QueryDocking(bar, dsTop, c.site), c.allowed);
  }
  // The program hears the answer and may turn it.
  TDockingLog log;
  manager->SetOnDocking(MakeEvent<&TDockingLog::Docking>(&log));
  bar->SetNotDocking(TqzBarDockingStyles());
  manager->SetNotDocking(TqzBarDockingStyles());
  placed->SetAllowDocking(true);
  EXPECT_TRUE(manager->QueryDocking(bar, dsTop, placed));
  log.refuse = true;
  EXPECT_FALSE(manager->QueryDocking(bar, dsLeft, nullptr));
  // The numbers are the ordinals of the styles: 2 for dsTop and 1 for dsLeft. The second query
  // names no site, so that word is missing.
  EXPECT_EQ(log.asked, (std::vector<String>{"Tools 2 site yes", "Tools 1 yes"}));
}

TEST_F(Toolbars, AFormsMessageReachesEveryManagerOnTheFormAndNoOther) {
  TRect work;
  WorkAreaAtPoint(TPoint(0, 0), work);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* elsewhere = new TForm(nullptr, 0);
  // The second manager is owned by a panel on the form, the third by a form of its own. The
  // message to the first form must find the nested manager too and leave the third alone, whose
  // bar stays 200 below the work area.
  TqzBarManager* managers[] = {manager, new TqzBarManager(panel), new TqzBarManager(elsewhere)};
  TqzBar* bars[3];
  for (Integer i = 0; i < 3; ++i) {
    bars[i] = managers[i]->GetBars()->AddBar();
    bars[i]->SetFloatClientWidth(100);
    bars[i]->SetFloatClientHeight(40);
    bars[i]->SetFloatTop(work.Bottom + 200);
  }
  // SendMessage needs a window handle, and the form was never shown.
  form->HandleNeeded();
  SendMessage(form->GetHandle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
  EXPECT_EQ(bars[0]->GetFloatTop(), work.Bottom - 40 - bars[0]->GetVertBorderSize(dsNone));
  EXPECT_EQ(bars[1]->GetFloatTop(), work.Bottom - 40 - bars[1]->GetVertBorderSize(dsNone));
  EXPECT_EQ(bars[2]->GetFloatTop(), work.Bottom + 200);
  delete elsewhere;
}

TEST_F(Toolbars, OnlyTheOutermostEndOfAnUpdateRecalculates) {
  TqzBar* bar = AddBar("Tools");
  manager->BeginUpdate();
  manager->BeginUpdate();
  // The mark waits while the lock is held. The first EndUpdate takes the depth from 2 to 1 and
  // leaves it; the second reaches 0, recalculates and clears it.
  bar->MarkForRecalc();
  manager->EndUpdate();
  EXPECT_TRUE(bar->IsMarkedForRecalc());
  manager->EndUpdate();
  EXPECT_FALSE(bar->IsMarkedForRecalc());
  EXPECT_FALSE(manager->IsUpdateLocked());
}

}  // namespace

namespace {

TEST_F(Toolbars, OnlyBarsTheUserMadeCanBeDeletedAtRunTime) {
  TqzBar* designed = AddBar("Designed");
  designed->SetPredefined(true);
  TqzBar* own = AddBar("Own");
  IqzBarSelectableItem* ref = nullptr;
  // Gives the bar to select once this one goes: the other bar, whether it comes after or before in
  // the list, and nullptr when there is none.
  designed->GetNextSelectable(ref);
  EXPECT_EQ(ref, static_cast<IqzBarSelectableItem*>(own));
  own->GetNextSelectable(ref);
  EXPECT_EQ(ref, static_cast<IqzBarSelectableItem*>(designed));
  EXPECT_FALSE(designed->CanBeDeleted(true));
  ref = designed;
  // The reference tells the caller what happened. A refused deletion leaves it pointing to the
  // bar; a successful one sets it to nullptr, and the bar's own pointer must not be used after
  // that.
  designed->DeleteIfAllowed(ref, true);
  EXPECT_EQ(ref, static_cast<IqzBarSelectableItem*>(designed));
  // Being made by the user is not enough: a bar that may not be closed cannot be deleted either.
  own->SetAllowClose(false);
  EXPECT_FALSE(own->CanBeDeleted(true));
  own->SetAllowClose(true);
  ref = own;
  own->DeleteIfAllowed(ref, true);
  EXPECT_EQ(ref, nullptr);
  ASSERT_EQ(manager->GetBars()->GetCount(), 1);
  designed->GetNextSelectable(ref);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(designed->DesignOwner(), form);
}

}  // namespace

namespace {

TEST_F(Toolbars, NewItemNamesFollowTheirClass) {
  auto* first = new TqzBarButton(form);
  // The name is the class name without its leading T plus the first free number. Asking reserves
  // nothing and the unnamed button does not count, so 1 stays free until SetName takes it.
  EXPECT_EQ(manager->MakeUniqueItemName(TqzBarButton::ClassInfo()), "qzBarButton1");
  first->SetName("qzBarButton1");
  EXPECT_EQ(manager->MakeUniqueItemName(TqzBarButton::ClassInfo()), "qzBarButton2");
  TList list;
  // The button has no category yet: no category lists it.
  manager->GetItemsOfCategory(0, &list);
  EXPECT_EQ(list.GetCount(), 0);
  manager->GetItemsOfCategory(5, &list);
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace

namespace {

TEST_F(Toolbars, ItemsShownWhileCustomizingComeAndGoWithIt) {
  TqzBar* bar = AddBar("Tools");
  auto* always = new TqzBarButton(form);
  auto* customizing = new TqzBarButton(form);
  customizing->SetVisible(ivInCustomizing);
  bar->GetItemLinks()->AddLinkForItem(always);
  bar->GetItemLinks()->AddLinkForItem(customizing);
  // Both links stay in the bar throughout; only the number that counts as visible changes. An
  // ivInCustomizing item adds to it while the manager is customizing.
  EXPECT_EQ(bar->GetItemLinks()->GetItemVisibleLinkCount(), 1);
  manager->SetIsCustomizing(true);
  EXPECT_EQ(bar->GetItemLinks()->GetItemVisibleLinkCount(), 2);
  manager->SetIsCustomizing(false);
  EXPECT_EQ(bar->GetItemLinks()->GetItemVisibleLinkCount(), 1);
}

}  // namespace

namespace {

TEST_F(Categories, ItemsFollowTheirCategoryThroughEveryEdit) {
  TStrings* list = manager->GetCategories();
  list->Add("File");
  list->Add("Edit");
  // Gives each item a name and a category, so that the items can be followed as the list around
  // them is edited.
  auto item = [&](const char* AName, Integer ACategory) {
    TqzBarItem* result = manager->AddItem(TqzBarButton::ClassInfo());
    result->SetName(AName);
    result->SetCategory(ACategory);
    return result;
  };
  TqzBarItem* a = item("A", 0);
  TqzBarItem* f = item("F", 1);
  TqzBarItem* e = item("E", 2);
  // The list becomes Default, View, File, Edit. A stays at 0 while F and E move from 1 and 2 to 2
  // and 3, because items store an index that has to be shifted along with the list.
  list->Insert(1, "View");
  EXPECT_EQ(a->GetCategory(), 0);
  EXPECT_EQ(f->GetCategory(), 2);
  EXPECT_EQ(e->GetCategory(), 3);
  list->Exchange(0, 3);
  EXPECT_EQ(Names(list), "Edit,View,File,Default");
  EXPECT_EQ(a->GetCategory(), 3);
  EXPECT_EQ(e->GetCategory(), 0);
  list->Move(0, 2);
  EXPECT_EQ(Names(list), "View,File,Edit,Default");
  EXPECT_EQ(e->GetCategory(), 2);
  EXPECT_EQ(f->GetCategory(), 1);
  EXPECT_EQ(a->GetCategory(), 3);
  // Deleting a category frees its items; the later ones move down.
  list->Delete(1);
  // F was freed together with File, so it is looked up by name; the pointer f is no longer valid.
  EXPECT_EQ(manager->FindItemByName("F"), nullptr);
  EXPECT_EQ(e->GetCategory(), 1);
  EXPECT_EQ(a->GetCategory(), 2);
  TList inEdit;
  manager->GetItemsOfCategory(1, &inEdit);
  ASSERT_EQ(inEdit.GetCount(), 1);
  EXPECT_EQ(inEdit.GetItems(0), e);
  // View and Edit go, then the last category with the last item; "Default" comes back empty.
  list->Delete(0);
  list->Delete(0);
  EXPECT_EQ(a->GetCategory(), 0);
  list->Delete(0);
  EXPECT_EQ(Names(list), "Default");
  EXPECT_EQ(manager->GetItemCount(), 0);
}

TEST_F(Categories, ItemsOfTheFormStreamInsideTheirManager) {
  TqzBar* bar = AddBar("Tools");
  auto* item = new TqzBarButton(form);
  item->SetName("Kept");
  item->SetCategory(0);
  bar->GetItemLinks()->AddLinkForItem(item);
  auto* hidden = new TqzBarButton(form);
  hidden->SetName("Hidden");
  hidden->SetCategory(0);
  hidden->SetVisible(ivNever);
  manager->AddGroup()->SetName("Group1");
  String text = WriteComponentToText(form);
  size_t barAt = text.find("object BarManager1Bar1: TqzBar");
  // The indentation is part of the check: four spaces place the item inside the manager's object,
  // although the form owns it.
  size_t itemAt = text.find("    object Kept: TqzBarButton");
  size_t groupAt = text.find("object Group1: TqzBarGroup");
  ASSERT_NE(itemAt, String::npos) << text;
  EXPECT_LT(barAt, itemAt);
  EXPECT_LT(itemAt, groupAt);
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = static_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
  ASSERT_EQ(read->GetItemCount(), 2);
  EXPECT_EQ(read->GetItem(0)->GetCategory(), 0);
  EXPECT_EQ(read->GetItem(0)->GetVisible(), ivAlways);
  // The category has ivAlways, but putting the item into it while loading must not overwrite the
  // ivNever stored with the item.
  EXPECT_EQ(read->GetItem(1)->GetVisible(), ivNever) << "the form's value is kept";
  // Bars come before items in the text, so the link names an item that does not exist yet when it
  // is read. It must be connected later, to the very item the copy holds.
  EXPECT_EQ(read->GetBars()->GetBar(0)->GetItemLinks()->GetLink(0)->GetItem(), read->GetItem(0));
  delete copy;
}

TEST_F(Categories, ACategorysVisibilityReachesItsItemsAndEmptyBars) {
  manager->GetCategories()->Add("Tools");
  manager->SetAutoHideEmptyBars(true);
  TqzBarItem* tool = manager->AddItem(TqzBarButton::ClassInfo());
  tool->SetCategory(1);
  TqzBarItem* pinned = manager->AddItem(TqzBarButton::ClassInfo());
  pinned->SetCategory(1);
  // This item has ivNever before the category takes the same value. When the category goes to
  // ivAlways below, the item goes along.
  pinned->SetVisible(ivNever);
  TqzBar* bar = AddBar("Tools");
  bar->SetVisible(true);
  bar->GetItemLinks()->AddLinkForItem(tool);
  // The bar's only link leads to this item, so the bar has nothing left to show and is hidden. It
  // keeps a note that emptiness was the reason, which is what lets it return when the item does.
  manager->SetCategoryItemsVisible(1, ivNever);
  EXPECT_EQ(tool->GetVisible(), ivNever);
  EXPECT_FALSE(bar->GetVisible());
  EXPECT_TRUE(bar->IsHiddenBecauseEmpty());
  manager->SetCategoryItemsVisible(1, ivAlways);
  EXPECT_EQ(tool->GetVisible(), ivAlways);
  // Only the items that followed the category follow it back.
  EXPECT_EQ(pinned->GetVisible(), ivAlways);
  EXPECT_TRUE(bar->GetVisible());
  EXPECT_FALSE(bar->IsHiddenBecauseEmpty());
}

}  // namespace

namespace {

TEST_F(Toolbars, MergingShowsTheMergedBarsLinksInTheTargetUntilUnmerged) {
  TqzBar* child = AddBar("Child");
  TqzBar* frame = AddBar("Frame");
  auto* open = new TqzBarButton(form);
  open->SetName("Open");
  auto* save = new TqzBarButton(form);
  save->SetName("Save");
  child->GetItemLinks()->AddLinkForItem(open);
  frame->GetItemLinks()->AddLinkForItem(save);
  child->SetVisible(true);
  // The target gets a copy of the link, appended after its own and marked with the bar it came
  // from. The mark tells the copies apart when layouts are saved and merges undone.
  frame->Merge(child);
  TqzBarItemLinks* links = frame->GetItemLinks();
  ASSERT_EQ(links->GetCount(), 2);
  EXPECT_EQ(links->GetLink(1)->GetItem(), open);
  EXPECT_EQ(links->GetLink(1)->GetCreatedFromMergingWith(), child);
  EXPECT_EQ(BarBeingMerged(), nullptr);
  // A merge copy is not the user's: layouts leave it out.
  TMemIniFile file("");
  manager->SaveLayout(&file, manager->DefaultSectionBase(), false);
  // Bar1 is the target and has two links at this point, but only its own is saved. Bar0 is hidden
  // by the merge, yet saved as visible. The fallbacks -1 and false make a missing entry fail.
  EXPECT_EQ(file.ReadInteger("MainForm.BarManager1.Bar1", "ItemLinkCount", -1), 1);
  EXPECT_TRUE(file.ReadBool("MainForm.BarManager1.Bar0", "Visible", false));
  frame->UnMerge(child);
  ASSERT_EQ(links->GetCount(), 1);
  EXPECT_EQ(links->GetLink(0)->GetItem(), save);
  EXPECT_TRUE(child->GetVisible());
}

}  // namespace
