/*
 * Exercises the bar manager on a form under a headless display: who may own one, how settings
 * clamp and derive other values, which painter a style leads to, how fonts, updates and lists
 * report changes, and what survives being written to text and read back. The first fixture leaves
 * making the manager to each test, while the group fixture adds a named one. A small test
 * component serves as list and group member and records what it is told. Objects owned by the form
 * are freed with it in teardown, so most tests delete only what stands outside it.
 */
#include <gtest/gtest.h>

#include "BarsTestSupport.h"
#include "backend/HeadlessBackend.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Math.h"
#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "rtl/Writer.h"
#include "toolkit/bars/qzBar.h"
#include "vcl/ExtCtrls.h"

namespace {

// The smallest concrete bar component: it stores the enabled and visible values it is given so a
// test can read them back. The manager may be null, in which case lockedWhenSet stays false.
class TTestBarComponent : public TqzBarComponent {
  TAVREN_CLASS(TTestBarComponent, TqzBarComponent)
 public:
  TTestBarComponent(TComponent* AOwner, TqzBarManager* AManager) : TqzBarComponent(AOwner) { SetBarManager(AManager); }
  bool GetEnabled() override { return FEnabled; }
  void SetEnabled(bool Value) override {
    FEnabled = Value;
    // The lock is sampled at the moment of the call, because by the time a test can look the group
    // has already ended its update.
    lockedWhenSet = BarManager() && BarManager()->IsUpdateLocked();
  }
  void SetVisible(TqzBarItemVisible Value) override { visible = Value; }

  bool lockedWhenSet = false;
  TqzBarItemVisible visible = ivAlways;

 private:
  bool FEnabled = true;
};
TAVREN_CLASS_IMPL(TTestBarComponent)


class BarManager : public testing::Test {
 protected:
  // The backend must be in place before the form is made, and teardown goes the other way round,
  // so the form never outlives the display it was created on.
  void SetUp() override {
    SetDisplayBackend(&screen);
    form = new TForm(nullptr, 0);
  }
  void TearDown() override {
    delete form;
    SetDisplayBackend(nullptr);
  }
  HeadlessBackend screen;
  TForm* form = nullptr;
};

TEST_F(BarManager, OwnerMustBeAWindowControlWithoutAManager) {
  auto* manager = new TqzBarManager(form);
  EXPECT_EQ(FindBarManagerOfComponent(form), manager);
  struct Case {
    TComponent* owner;
    const char* message;
  };
  TComponent plain(nullptr);
  const Case kCases[] = {{form, "A control should contain only a single TqzBarManager"},
                         {&plain, "TqzBarManager should have TWinControl as its Owner"},
                         {nullptr, "TqzBarManager should have TWinControl as its Owner"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.message);
    try {
      // The constructor is expected to throw. The language then releases the memory of the
      // unfinished object, so there is nothing to delete, and the failure line is reached only if
      // no exception came.
      new TqzBarManager(c.owner);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // The first manager is untouched and still the only live one of the form.
  EXPECT_EQ(FindBarManagerOfComponent(form), manager);
  // A refused manager leaves no trace: it is neither in the global list nor among the form's
  // components, although two of the three attempts got as far as a real owner.
  EXPECT_EQ(BarManagerList()->GetCount(), 1);
  EXPECT_EQ(form->GetComponentCount(), 1);
  delete manager;
  EXPECT_EQ(BarManagerList()->GetCount(), 0);
  EXPECT_EQ(FindBarManagerOfComponent(form), nullptr);
}

TEST_F(BarManager, RecentPercentsClampAndGiveTheThreshold) {
  auto* manager = new TqzBarManager(form);
  struct Case {
    Byte percents, stored;
    Integer threshold;
  };
  // The thresholds equal 100 / (100 - stored): 95 gives 100 / 5 = 20, 50 gives 2 and 99 gives 100.
  // At 100 the divisor would be zero and the threshold is 0; 150 is first clamped to 100 and ends
  // the same way.
  const Case kCases[] = {{95, 95, 20}, {150, 100, 0}, {100, 100, 0}, {0, 0, 1}, {50, 50, 2}, {99, 99, 100}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.percents);
    manager->SetMostRecentItemsPercents(c.percents);
    EXPECT_EQ(manager->GetMostRecentItemsPercents(), c.stored);
    EXPECT_EQ(manager->GetRecentUseThreshold(), c.threshold);
  }
  // Out-of-range sizes and times are ignored.
  manager->SetButtonArrowWidth(1);
  manager->SetLargeButtonArrowWidth(0);
  manager->SetWaitForDockingTime(-5);
  // The refused values 1, 0 and -5 leave what a new manager starts with.
  EXPECT_EQ(manager->GetButtonArrowWidth(), 11);
  EXPECT_EQ(manager->GetLargeButtonArrowWidth(), 13);
  EXPECT_EQ(manager->GetWaitForDockingTime(), 21);
}

TEST_F(BarManager, StyleAndLookAndFeelChooseThePainterKind) {
  auto* manager = new TqzBarManager(form);
  struct Case {
    TqzBarManagerStyle style;
    TkvLookAndFeelKind kind;
    TqzBarManagerStyle effective;
    Integer painter;
  };
  // No visual styles on this platform: XP falls back to the enhanced painter.
  const Case kCases[] = {
      {bmsStandard, lfFlat, bmsStandard, 0},         {bmsEnhanced, lfFlat, bmsEnhanced, 1},
      {bmsFlat, lfFlat, bmsFlat, 2},                 {bmsXP, lfFlat, bmsXP, 1},
      {bmsOffice11, lfFlat, bmsOffice11, 4},         {bmsUseLookAndFeel, lfUltraFlat, bmsFlat, 2},
      {bmsUseLookAndFeel, lfStandard, bmsStandard, 0}, {bmsUseLookAndFeel, lfOffice11, bmsOffice11, 4},
      {bmsUseLookAndFeel, lfFlat, bmsEnhanced, 1},
  };
  // The manager draws through skin painters and says so to whoever asks without knowing its class.
  TInterfacePtr<IkvSkinSupport> marker;
  EXPECT_TRUE(Supports(static_cast<TObject*>(manager), marker));
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.style << "/" << c.kind);
    manager->SetStyle(c.style);
    // The kind decides only when the style defers to it. With lfFlat, bmsStandard stays
    // bmsStandard, while bmsUseLookAndFeel becomes bmsEnhanced.
    manager->GetLookAndFeel()->SetKind(c.kind);
    EXPECT_EQ(manager->GetEffectiveStyle(), c.effective);
    // Effective style and painter are separate answers: bmsXP remains the effective style although
    // painter 1, the one of bmsEnhanced, does the drawing.
    EXPECT_EQ(manager->GetPainterKind(), c.painter);
    EXPECT_EQ(manager->SupportsRecentItems(), c.effective != bmsStandard);
  }
}

// An in-place editor's look-and-feel is reset and takes the look of the painter in use.
TEST_F(BarManager, AChildLookAndFeelTakesTheLookOfThePainter) {
  auto* manager = new TqzBarManager(form);
  TkvLookAndFeel child(nullptr);
  struct Case {
    TqzBarManagerStyle style;
    TkvLookAndFeelKind kind;
  };
  // No visual styles here: XP draws as Enhanced, so the child is flat.
  const Case kCases[] = {{bmsStandard, lfFlat}, {bmsEnhanced, lfFlat},      {bmsFlat, lfUltraFlat},
                         {bmsXP, lfFlat},       {bmsOffice11, lfOffice11}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.style);
    // Each round starts from a kind and a native flag that no row expects, so a value left over
    // from before cannot pass. The standard style also gives lfFlat, not lfStandard.
    child.SetKind(lfStandard);
    child.SetNativeStyle(true);
    manager->SetStyle(c.style);
    manager->AssignChildLookAndFeel(&child);
    EXPECT_EQ(child.GetKind(), c.kind);
    EXPECT_FALSE(child.GetNativeStyle());
    EXPECT_TRUE(child.GetSkinName().empty());
  }
  EXPECT_EQ(manager->GetPainterClass(), manager->PainterClassForStyle());
}

TEST_F(BarManager, FlatColoursAndTheDockColour) {
  auto* manager = new TqzBarManager(form);
  const COLORREF shadow = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
  // A brush does not tell its colour directly here; it fills a one-pixel bitmap and the pixel is
  // read back.
  RECT pixel{0, 0, 1, 1};
  TBitmap probe;
  probe.SetSize(1, 1);
  struct Case {
    HBRUSH brush;
    COLORREF expected;
  };
  // The border is the shadow colour at 8/10 per channel, so 128 would become 102. The face moves
  // 16 percent of the way to white: 192 would gain MulDiv(63, 16, 100) = 10 and become 202. MulDiv
  // rounds to the nearest whole number, so plain integer division could differ by one.
  const Case kCases[] = {
      {manager->FlatBorderBrush(), RGB(MulDiv(GetRValue(shadow), 8, 10), MulDiv(GetGValue(shadow), 8, 10),
                                       MulDiv(GetBValue(shadow), 8, 10))},
      {manager->FlatFaceBrush(), RGB(GetRValue(face) + MulDiv(255 - GetRValue(face), 16, 100),
                                     GetGValue(face) + MulDiv(255 - GetGValue(face), 16, 100),
                                     GetBValue(face) + MulDiv(255 - GetBValue(face), 16, 100))},
      {manager->FlatHotBrush(), static_cast<COLORREF>(manager->GetFlatLightColor())},
  };
  for (const Case& c : kCases) {
    FillRect(probe.GetCanvas()->GetHandle(), &pixel, c.brush);
    EXPECT_EQ(probe.GetCanvas()->GetPixel(0, 0), static_cast<TColor>(c.expected));
  }
  EXPECT_EQ(manager->ThemedToolbarBrush(), nullptr);  // no visual styles here

  form->SetColor(clTeal);
  EXPECT_EQ(manager->GetDockColor(), clTeal);
  // Until now the dock colour followed the form. Setting one explicitly also switches the
  // automatic colour off, so the teal of the form no longer shows through.
  manager->SetDockColor(clNavy);
  EXPECT_FALSE(manager->GetAutoDockColor());
  EXPECT_EQ(manager->GetDockColor(), clNavy);
}

// Counts the system-font notifications a manager sends.
struct TFontWatcher : TObject {
  Integer calls = 0;
  void Changed(TComponent*, void*) { ++calls; }
};

TEST_F(BarManager, FontsFollowTheSystemUntilTheUserChoosesOne) {
  auto* manager = new TqzBarManager(form);
  NONCLIENTMETRICS metrics;
  // The system call needs the structure's size filled in beforehand.
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
  EXPECT_TRUE(manager->GetUseSystemFont());
  EXPECT_EQ(manager->GetFont()->GetName(), metrics.lfMenuFont.lfFaceName);
  EXPECT_EQ(manager->GetEditFont()->GetName(), manager->GetFont()->GetName());
  TFontWatcher watcher;
  manager->SystemFontChangedHandlers()->AttachHandler(MakeEvent<&TFontWatcher::Changed>(&watcher));
  // A font of the user's own: the system font is off; Scaled keeps the menu font's height.
  manager->GetFont()->SetName("Arial");
  manager->GetFont()->SetHeight(-30);
  EXPECT_FALSE(manager->GetUseSystemFont());
  EXPECT_EQ(manager->GetFont()->GetName(), "Arial");
  EXPECT_EQ(manager->GetFont()->GetHeight(), metrics.lfMenuFont.lfHeight);
  // Two font changes give two notifications in all; putting the height back to that of the menu
  // font adds none.
  EXPECT_EQ(watcher.calls, 2);
  manager->SetScaled(false);
  // The same height that was overridden above now stays, because Scaled is off.
  manager->GetFont()->SetHeight(-30);
  EXPECT_EQ(manager->GetFont()->GetHeight(), -30);
  manager->SetUseSystemFont(true);
  EXPECT_EQ(manager->GetFont()->GetName(), metrics.lfMenuFont.lfFaceName);
  EXPECT_TRUE(manager->GetUseSystemFont());
  // The watcher lives on this test's stack but the manager lives until teardown, so the handler
  // has to go first. A freshly made event for the same method and object is enough to find it.
  manager->SystemFontChangedHandlers()->DetachHandler(MakeEvent<&TFontWatcher::Changed>(&watcher));
}

TEST_F(BarManager, UpdatesNestAndDesignerNotificationsWaitForTheirLock) {
  auto* manager = new TqzBarManager(form);
  // The lock is a count, going 1, 2, 1, 0 here: the first EndUpdate leaves the manager locked and
  // only the second opens it.
  manager->BeginUpdate();
  manager->BeginUpdate();
  manager->EndUpdate();
  EXPECT_TRUE(manager->IsUpdateLocked());
  manager->EndUpdate();
  EXPECT_FALSE(manager->IsUpdateLocked());
  manager->EndUpdate();  // unbalanced: stays at zero
  EXPECT_EQ(manager->GetLockUpdate(), 0);

  manager->LockDesignerModified(true);
  manager->SetShowHint(false);
  EXPECT_FALSE(manager->GetModified());
  // Changing ShowHint under the lock left the modified flag alone. Releasing the lock with true as
  // second argument sets it.
  manager->LockDesignerModified(false, true);
  EXPECT_TRUE(manager->GetModified());
}

TEST_F(BarManager, BarComponentListsFollowTheirComponents) {
  auto* manager = new TqzBarManager(form);
  TChangeLog log;
  TqzBarComponentList first, second;
  first.SetOnComponentListChanged(MakeEvent<&TChangeLog::Changed>(&log));
  auto* a = new TTestBarComponent(form, manager);
  auto* b = new TTestBarComponent(form, manager);
  first.Add(a);
  first.Add(b);
  second.Add(a);
  // A plain component is refused without a change event.
  log.changes.clear();
  TComponent plain(nullptr);
  // The qualified call goes to the base list's Add, which accepts objects that are not bar
  // components at compile time, so the refusal has to happen at run time.
  first.TObjectList::Add(&plain);
  EXPECT_EQ(first.GetCount(), 2);
  EXPECT_TRUE(log.changes.empty());
  a->NotifyChanged();
  // With true the change is reported without naming a component, so the log gets null where the
  // call before it gave a.
  b->NotifyChanged(true);
  using Change = std::pair<TComponent*, Integer>;
  EXPECT_EQ(log.changes, (std::vector<Change>{{a, qzclaChanged}, {nullptr, qzclaChanged}}));
  // Freed while in two lists: both let it go.
  delete a;
  EXPECT_EQ(first.GetCount(), 1);
  EXPECT_EQ(second.GetCount(), 0);
  // Without a designer every component may be deleted and none is selected.
  IqzBarSelectableItem* ref = b;
  EXPECT_TRUE(b->CanBeDeleted(true));
  EXPECT_EQ(b->SelectionStatus(), 0);
  EXPECT_EQ(b->GetBarManager(), manager);
  // This frees b through the interface reference and clears that reference. The variable b is left
  // dangling and is not used again; the list has already dropped its entry.
  b->DeleteIfAllowed(ref, true);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(first.GetCount(), 0);
}

// A component held twice by a list is heard there for each place; letting one place go leaves
// the other.
TEST_F(BarManager, AComponentHeldTwiceIsHeardForEachPlace) {
  auto* manager = new TqzBarManager(form);
  TChangeLog log;
  TqzBarComponentList list;
  list.SetOnComponentListChanged(MakeEvent<&TChangeLog::Changed>(&log));
  auto* a = new TTestBarComponent(form, manager);
  list.Add(a);
  list.Add(a);
  log.changes.clear();
  a->NotifyChanged();
  EXPECT_EQ(log.changes.size(), 2u);
  // Extract takes away one of the two places. The component must stay subscribed for the other,
  // otherwise the next notification would go unheard.
  list.Extract(a);
  ASSERT_EQ(list.GetCount(), 1);
  log.changes.clear();
  a->NotifyChanged();
  EXPECT_EQ(log.changes.size(), 1u);
  delete a;
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(BarManager, ManagersServeTheControlsInsideTheirOwner) {
  auto* manager = new TqzBarManager(form);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  // Only a control with a window is served.
  EXPECT_EQ(ManagerServingComponent(panel), nullptr);
  // This creates the panel's window, and only then can the search arrive at the manager on the
  // form.
  panel->HandleNeeded();
  EXPECT_EQ(ManagerServingComponent(panel), manager);
  EXPECT_EQ(BarManagerOfWindow(form->GetHandle()), manager);
  EXPECT_EQ(FormOfBarManager(manager, 2), form);
  EXPECT_TRUE(IsManagerOwnerWindow(manager, form->GetHandle()));
  EXPECT_TRUE(ManagerOwnsControl(manager, panel));
  auto* other = new TForm(nullptr, 0);
  EXPECT_FALSE(ManagerOwnsControl(manager, other));
  EXPECT_EQ(ManagerServingComponent(other), nullptr);
  // This form has no owner, so teardown would not free it.
  delete other;
}

// The form kinds above the owner's window: a form placed inside another is the nearest form, the
// outer one the main form (and, without MDI children, the top form).
TEST_F(BarManager, TheFormsAboveTheOwnerAreFoundByKind) {
  // Owned by the outer form and placed in it, the inner form is freed with it, and so is the
  // manager that the inner form owns.
  auto* inner = new TForm(form, 0);
  inner->SetParent(form);
  auto* manager = new TqzBarManager(inner);
  EXPECT_EQ(manager->GetParentForm(), inner);
  EXPECT_EQ(manager->GetMainForm(), form);
  EXPECT_EQ(manager->GetMDIChildOrTopForm(), form);
}

// Older forms kept the toolbars as the manager's "Bars" list: each entry fills the bar of its place
// or a new one, which keeps its own name and the stored one as OldName.
TEST_F(BarManager, AnOlderFormsToolbarListIsRead) {
  const char* kText =
      "object Form1: TForm\n"
      "  object BarManager1: TqzBarManager\n"
      "    Bars = <\n"
      "      item\n"
      "        Name = 'OldTools'\n"
      "        Caption = 'Tools'\n"
      "        DockingStyle = dsTop\n"
      "        Visible = True\n"
      "      end\n"
      "      item\n"
      "        Name = 'OldStatus'\n"
      "        Caption = 'Status'\n"
      "        DockingStyle = dsBottom\n"
      "      end>\n"
      "  end\n"
      "end\n";
  // The text is read into the existing form, so the manager it describes is created as a component
  // of that form and can be found there by name.
  ReadComponentFromText(kText, form);
  auto* read = dynamic_cast<TqzBarManager*>(form->FindComponent("BarManager1"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetBars()->GetCount(), 2);
  struct Case {
    const char *caption, *oldName;
    TqzBarDockingStyle style;
    bool visible;
  };
  // The second entry has no Visible line and comes out hidden, so a bar read from this list is not
  // shown unless the text says so.
  const Case kCases[] = {{"Tools", "OldTools", dsTop, true}, {"Status", "OldStatus", dsBottom, false}};
  for (Integer i = 0; i < 2; ++i) {
    SCOPED_TRACE(kCases[i].caption);
    TqzBar* bar = read->GetBars()->GetBar(i);
    EXPECT_EQ(bar->GetCaption(), kCases[i].caption);
    EXPECT_EQ(bar->GetOldName(), kCases[i].oldName);
    // The name is the manager's name, then Bar, then the place counted from 1: the entry at index
    // 0 becomes BarManager1Bar1.
    EXPECT_EQ(bar->GetName(), "BarManager1Bar" + IntToStr(i + 1));
    EXPECT_EQ(bar->GetDockingStyle(), kCases[i].style);
    EXPECT_EQ(bar->GetVisible(), kCases[i].visible);
  }
  // The list is only read: the form writes the bars as its components.
  String text = WriteComponentToText(form);
  EXPECT_EQ(text.find("Bars = <"), String::npos) << text;
  EXPECT_NE(text.find("OldName = 'OldTools'"), String::npos) << text;
}

TEST_F(BarManager, SettingsStreamWithTheForm) {
  auto* manager = new TqzBarManager(form);
  manager->SetName("BarManager1");
  manager->SetStyle(bmsOffice11);
  manager->SetMostRecentItemsPercents(80);
  manager->SetShowHint(false);
  String text = WriteComponentToText(form);
  EXPECT_NE(text.find("Style = bmsOffice11"), String::npos) << text;
  // AllowReset was not touched, and a setting left at its default is not written.
  EXPECT_EQ(text.find("AllowReset"), String::npos) << text;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetStyle(), bmsOffice11);
  EXPECT_EQ(read->GetMostRecentItemsPercents(), 80);
  // The threshold is worked out again from the percentage that was read: 100 / (100 - 80) = 5.
  EXPECT_EQ(read->GetRecentUseThreshold(), 5);
  EXPECT_FALSE(read->GetShowHint());
  delete copy;
}

}  // namespace

namespace {

class BarGroups : public BarManager {
 protected:
  // The base setup comes first because it makes the form that owns the manager. The name given
  // here is what the streaming test looks up in the copy.
  void SetUp() override {
    BarManager::SetUp();
    manager = new TqzBarManager(form);
    manager->SetName("BarManager1");
  }
  TqzBarManager* manager = nullptr;
};

TEST_F(BarGroups, GroupsSwitchTheirMembersAndRefuseRecursion) {
  TqzBarGroup* outer = manager->AddGroup();
  TqzBarGroup* inner = manager->AddGroup();
  auto* a = new TTestBarComponent(form, manager);
  auto* b = new TTestBarComponent(form, manager);
  outer->Add(a);
  outer->Add(inner);
  outer->Add(a);  // present: ignored
  inner->Add(b);
  EXPECT_EQ(outer->Count(), 2);
  // Outer already holds inner, so adding outer to inner would close a circle, and switching either
  // group would then never end. A group in itself is the shortest such circle.
  const struct {
    TqzBarGroup* group;
    TqzBarComponent* member;
  } kRefused[] = {{inner, outer}, {outer, outer}, {inner, inner}};
  for (const auto& c : kRefused) {
    try {
      c.group->Add(c.member);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "You cannot create recursive groups");
    }
  }
  // The switch goes down the tree: outer reaches a and inner, and inner passes it on to b.
  outer->SetEnabled(false);
  EXPECT_FALSE(a->GetEnabled());
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_FALSE(inner->GetEnabled());
  // The members, nested ones too, are switched inside one manager update.
  EXPECT_TRUE(a->lockedWhenSet);
  EXPECT_TRUE(b->lockedWhenSet);
  EXPECT_FALSE(manager->IsUpdateLocked());
  outer->SetVisible(ivNever);
  EXPECT_EQ(inner->GetVisible(), ivNever);
  EXPECT_EQ(b->visible, ivNever);
  // A freed member leaves its group; groups keep their place in the manager.
  delete b;
  EXPECT_EQ(inner->Count(), 0);
  EXPECT_EQ(inner->GetGroupIndex(), 1);
  // Groups are numbered by their order in the manager. Inner was added second and had index 1;
  // moving it to 0 puts it ahead of outer.
  inner->MoveToGroupIndex(0);
  EXPECT_EQ(manager->GetGroup(0), inner);
}

TEST_F(BarGroups, AGroupWithoutAManagerStillSwitchesItsMembers) {
  // Made directly, not through AddGroup, the group has no manager whose update it could lock, and
  // neither has its member. Switching must work without one.
  auto* group = new TqzBarGroup(form);
  auto* member = new TTestBarComponent(form, nullptr);
  group->Add(member);
  group->SetEnabled(false);
  EXPECT_FALSE(member->GetEnabled());
  group->SetVisible(ivInCustomizing);
  EXPECT_EQ(member->visible, ivInCustomizing);
}

TEST_F(BarGroups, GroupsStreamInsideTheManagerAndFindTheirMembersByName) {
  TqzBarGroup* outer = manager->AddGroup();
  outer->SetName("OuterGroup");
  TqzBarGroup* inner = manager->AddGroup();
  inner->SetName("InnerGroup");
  // Outer comes before inner in the text, so its member's name is read before the group of that
  // name exists. The reference can be resolved only once inner has been read as well.
  outer->Add(inner);
  outer->SetVisible(ivInCustomizing);
  String text = WriteComponentToText(form);
  EXPECT_NE(text.find("object OuterGroup: TqzBarGroup"), String::npos) << text;
  EXPECT_NE(text.find("'InnerGroup'"), String::npos) << text;
  auto* copy = new TForm(nullptr, 0);
  ReadComponentFromText(text, copy);
  auto* read = dynamic_cast<TqzBarManager*>(copy->FindComponent("BarManager1"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetGroupCount(), 2);
  TqzBarGroup* readOuter = read->GetGroup(0);
  EXPECT_EQ(readOuter->GetName(), "OuterGroup");
  // Groups are written inside the manager, yet the form owns them, not the manager.
  EXPECT_EQ(readOuter->GetOwner(), copy);
  ASSERT_EQ(readOuter->Count(), 1);
  // The member must be the copy's own second group, compared by address, and not the group of the
  // form that was written.
  EXPECT_EQ(readOuter->ItemAt(0), read->GetGroup(1));
  EXPECT_EQ(readOuter->GetVisible(), ivInCustomizing);
  delete copy;
}

}  // namespace
