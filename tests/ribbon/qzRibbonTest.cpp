/*
 * Checks a ribbon placed on a form: its tabs and groups, companions, fonts, colour schemes, saved
 * state, loading from form text and the docking of its groups' toolbars. The tests act through
 * setters, direct calls or simulated input and then read the state back, pumping messages where
 * docking or the mouse wheel needs them handled first. Descendants that add nothing of their own
 * show that overridden factories are the ones used. The loading test stands apart from the
 * fixtures: it sets up the display itself and takes it down after its form is gone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RibbonFixture.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/ribbon/qzRibbonGroupsDock.h"
#include "toolkit/ribbon/qzRibbonNavigation.h"
#include "rtl/IniFiles.h"
#include "rtl/Reader.h"
#include "rtl/Writer.h"
#include "user/Cursors.h"
#include "user/Focus.h"
#include "user/InputEvents.h"
#include "user/VirtualKeys.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Timers.h"

namespace {

class Ribbon : public RibbonOnForm {};

// The fixed text for a call that raised nothing cannot equal an expected message, so a missing
// exception shows up as a failed comparison. Only the toolkit's Exception is caught here; anything
// else goes on to the test framework.
String MessageOf(const std::function<void()>& ACall) {
  try {
    ACall();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

TEST_F(Ribbon, RefusesAnOwnerOrParentThatIsNoFormAndASecondRibbon) {
  // A component, but not a form, so it passes as an owner by type and has to be refused when the
  // ribbon is created.
  TTimer notAForm(nullptr);
  // This panel lies on no form, so there is none to be found above it; a panel that does lie on a
  // form is accepted as a way to that form.
  auto* lonePanel = new TPanel(nullptr);
  EXPECT_EQ(MessageOf([&] { new TqzRibbon(form); }), "There should be only one TqzRibbon instance on the form");
  EXPECT_EQ(MessageOf([&] { new TqzRibbon(&notAForm); }), "TqzRibbon should have TCustomForm as its Owner");
  EXPECT_EQ(MessageOf([&] { ribbon->SetParent(lonePanel); }), "TqzRibbon should have TCustomForm as its Parent");
  // It has no owner that would delete it.
  delete lonePanel;
  // The refused ribbon must not stay behind among the form's components.
  EXPECT_EQ(form->GetComponentCount(), 2);
}

TEST_F(Ribbon, LiesOnTheFormOfTheControlItIsPlacedOnAtTheTop) {
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 200, 200, 100);
  // The ribbon goes up from the panel to its form and takes that as parent. It also leaves the
  // panel's place, 200 pixels down, for the top of the form.
  ribbon->SetParent(panel);
  EXPECT_EQ(ribbon->GetParent(), form);
  EXPECT_EQ(ribbon->GetTop(), 0);
  EXPECT_EQ(ribbon->GetAlign(), alTop);
}

// Starting from A B C D, deleting the active B makes C active, and deleting the active D falls
// back to C. Hiding C then leaves only A to take over, and once C and A are deleted no tab is
// active.
TEST_F(Ribbon, ANeighbourTakesOverFromTheActiveTabThatGoesOrHides) {
  TqzRibbonTab* a = AddTab("A");
  TqzRibbonTab* b = AddTab("B");
  TqzRibbonTab* c = AddTab("C");
  TqzRibbonTab* d = AddTab("D");
  EXPECT_EQ(ribbon->GetActiveTab(), a) << "the first tab becomes active";
  b->SetActive(true);
  delete b;
  EXPECT_EQ(ribbon->GetActiveTab(), c) << "the next tab to the right";
  d->SetActive(true);
  delete d;
  EXPECT_EQ(ribbon->GetActiveTab(), c) << "at the right end, the nearest to the left";
  c->SetVisible(false);
  EXPECT_EQ(ribbon->GetActiveTab(), a);
  // Read through the property information, which finds only published properties. The index counts
  // visible tabs: the hidden C has -1 and A, the first one shown, has 0.
  const TPropInfo* visibleIndex = GetPropInfo(c, "VisibleIndex");
  ASSERT_NE(visibleIndex, nullptr) << "published, read only";
  EXPECT_EQ(GetOrdProp(c, visibleIndex), -1);
  EXPECT_EQ(GetOrdProp(a, visibleIndex), 0);
  c->SetActive(true);
  EXPECT_TRUE(c->GetVisible()) << "activating a hidden tab shows it";
  delete c;
  delete a;
  EXPECT_EQ(ribbon->GetActiveTab(), nullptr);
}

TEST_F(Ribbon, ARefusedChangeKeepsAHiddenActiveTabButNotOneThatGoes) {
  TqzRibbonTab* a = AddTab("A");
  TqzRibbonTab* b = AddTab("B");
  // Counts how often it is asked and refuses each time, so the test can tell a refused change from
  // one that was never proposed.
  struct TRefuseTabs : TObject {
    Integer Asked = 0;
    void Changing(TqzCustomRibbon*, TqzRibbonTab*, bool& Allow) {
      ++Asked;
      Allow = false;
    }
  } refuse;
  ribbon->SetOnTabChanging(MakeEvent<&TRefuseTabs::Changing>(&refuse));
  a->SetVisible(false);
  EXPECT_EQ(refuse.Asked, 1);
  EXPECT_EQ(ribbon->GetActiveTab(), a) << "the hidden tab stays active";
  // The refusal held while the tab was merely hidden. A deleted tab cannot stay active, so B takes
  // over against the handler.
  delete a;
  EXPECT_EQ(ribbon->GetActiveTab(), b) << "a tab that goes gives way whatever the handler says";
  // The handler's object is a local of this test while the ribbon belongs to the fixture, so the
  // event must not keep pointing to it.
  ribbon->SetOnTabChanging({});
}

// A descendant that replaces the ribbon's factories gets its own companions.
class TOwnRibbonPainter : public TqzRibbonPainter {
  using TqzRibbonPainter::TqzRibbonPainter;
};
class TOwnRibbonViewInfo : public TqzRibbonViewInfo {
  using TqzRibbonViewInfo::TqzRibbonViewInfo;
};
class TOwnRibbonController : public TqzRibbonController {
  using TqzRibbonController::TqzRibbonController;
};
class TOwnRibbonGroupsPainter : public TqzRibbonBarPainter {
  using TqzRibbonBarPainter::TqzRibbonBarPainter;
};
class TOwnApplicationButtonHelper : public TqzRibbonApplicationButtonAccessibilityHelper {
  // This class, like the tab, its helper and the ribbon below, has class information of its own,
  // because the test compares by ClassInfo() or creates from it. The painters, view info and
  // controller are made with new and recognized by dynamic_cast.
  TAVREN_CLASS(TOwnApplicationButtonHelper, TqzRibbonApplicationButtonAccessibilityHelper)
 public:
  using TqzRibbonApplicationButtonAccessibilityHelper::TqzRibbonApplicationButtonAccessibilityHelper;
};
TAVREN_CLASS_IMPL(TOwnApplicationButtonHelper)
class TOwnRibbonApplicationButton : public TqzRibbonApplicationButton {
 public:
  using TqzRibbonApplicationButton::TqzRibbonApplicationButton;
  // Names a class and makes no object; the test later checks that the button's helper is of
  // exactly this class.
  TClassOf<TqzBarAccessibilityHelper> GetAccessibilityHelperClass() override {
    return TOwnApplicationButtonHelper::ClassInfo();
  }
};
class TOwnRibbonQuickAccessToolbar : public TqzRibbonQuickAccessToolbar {
  using TqzRibbonQuickAccessToolbar::TqzRibbonQuickAccessToolbar;
};
class TOwnTabHelper : public TqzRibbonTabAccessibilityHelper {
  TAVREN_CLASS(TOwnTabHelper, TqzRibbonTabAccessibilityHelper)
 public:
  using TqzRibbonTabAccessibilityHelper::TqzRibbonTabAccessibilityHelper;
};
TAVREN_CLASS_IMPL(TOwnTabHelper)
class TOwnRibbonTab : public TqzRibbonTab {
  TAVREN_CLASS(TOwnRibbonTab, TqzRibbonTab)
 public:
  using TqzRibbonTab::TqzRibbonTab;
  // A tab chooses the class of its own helper, independently of the one the ribbon chooses for
  // itself.
  TClassOf<TqzBarAccessibilityHelper> GetAccessibilityHelperClass() override { return TOwnTabHelper::ClassInfo(); }
};
TAVREN_CLASS_IMPL(TOwnRibbonTab)
class TOwnRibbonHelper : public TqzRibbonAccessibilityHelper {
  TAVREN_CLASS(TOwnRibbonHelper, TqzRibbonAccessibilityHelper)
 public:
  using TqzRibbonAccessibilityHelper::TqzRibbonAccessibilityHelper;
};
TAVREN_CLASS_IMPL(TOwnRibbonHelper)

class TOwnRibbon : public TqzRibbon {
  TAVREN_CLASS(TOwnRibbon, TqzRibbon)
 public:
  using TqzRibbon::TqzRibbon;
  // Decides which class the tab collection uses, so a plain Add on this ribbon's tabs yields a
  // TOwnRibbonTab.
  TClassOf<TqzRibbonTab> GetTabClass() override { return TOwnRibbonTab::ClassInfo(); }

 protected:
  // In C++ a virtual call made during a base class constructor does not reach an override. These
  // factories can therefore take effect only when they are called after the base part is complete.
  TqzRibbonPainter* CreatePainter() override { return new TOwnRibbonPainter(this); }
  TqzRibbonViewInfo* CreateViewInfo() override { return new TOwnRibbonViewInfo(this); }
  TqzRibbonController* CreateController() override { return new TOwnRibbonController(this); }
  TqzRibbonBarPainter* CreateGroupsPainter() override { return new TOwnRibbonGroupsPainter(this); }
  TqzRibbonApplicationButton* CreateApplicationButton() override { return new TOwnRibbonApplicationButton(this); }
  TqzRibbonQuickAccessToolbar* CreateQuickAccessToolbar() override { return new TOwnRibbonQuickAccessToolbar(this); }
  TClassOf<TqzBarAccessibilityHelper> GetAccessibilityHelperClass() override { return TOwnRibbonHelper::ClassInfo(); }
};
TAVREN_CLASS_IMPL(TOwnRibbon)

TEST_F(Ribbon, ADescendantsFactoriesMakeItsCompanions) {
  // A form of its own, since the fixture's form already has a ribbon and refuses a second one.
  auto* ownForm = new TForm(nullptr, 0);
  // Created from its class information, as a loader knows a class, and held as the base type: what
  // follows reaches the companions only through the base's interface.
  TqzCustomRibbon* own = TClassOf<TOwnRibbon>(TOwnRibbon::ClassInfo()).Create(ownForm);
  own->SetParent(ownForm);
  TqzRibbonTab* tab = own->GetTabs()->Add();
  // The results are worked out once, while the ribbon exists, and each carries the name of its
  // factory so that a failure says which one was passed over.
  const struct {
    const char* factory;
    bool own;
  } cases[] = {
      {"CreatePainter", dynamic_cast<TOwnRibbonPainter*>(own->GetPainter()) != nullptr},
      {"CreateViewInfo", dynamic_cast<TOwnRibbonViewInfo*>(own->GetViewInfo()) != nullptr},
      {"CreateController", dynamic_cast<TOwnRibbonController*>(own->GetController()) != nullptr},
      {"CreateGroupsPainter", dynamic_cast<TOwnRibbonGroupsPainter*>(own->GetGroupsPainter()) != nullptr},
      {"CreateApplicationButton", dynamic_cast<TOwnRibbonApplicationButton*>(own->GetApplicationButton()) != nullptr},
      {"CreateQuickAccessToolbar",
       dynamic_cast<TOwnRibbonQuickAccessToolbar*>(own->GetQuickAccessToolbar()) != nullptr},
      {"GetTabClass", tab->ClassType() == TOwnRibbonTab::ClassInfo()},
      {"GetAccessibilityHelperClass", own->GetAccessibilityHelper()->ClassType() == TOwnRibbonHelper::ClassInfo()},
      {"the tab's GetAccessibilityHelperClass",
       tab->GetAccessibilityHelper()->ClassType() == TOwnTabHelper::ClassInfo()},
      {"the application button's GetAccessibilityHelperClass",
       own->GetApplicationButtonAccessibilityHelper()->ClassType() == TOwnApplicationButtonHelper::ClassInfo()},
  };
  for (const auto& c : cases) EXPECT_TRUE(c.own) << c.factory;
  // The ribbon is owned by this form and goes with it.
  delete ownForm;
}

TEST_F(Ribbon, AFormTooSmallHidesTheRibbon) {
  AddTab("Home");
  struct Case {
    Integer width, height;
    bool hidden;
  };
  // Either side alone can hide the ribbon: 299 is too narrow at any height tried and 249 too low,
  // while exactly 300 by 250 still shows it.
  const Case kCases[] = {{299, 400, true}, {400, 249, true}, {300, 250, false}, {640, 400, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    form->SetBounds(0, 0, c.width, c.height);
    // Asked for directly, so the result does not depend on when the form's new size reaches the
    // ribbon.
    ribbon->CheckHiddenState();
    EXPECT_EQ(ribbon->GetHidden(), c.hidden);
    if (c.hidden)
      EXPECT_EQ(ribbon->GetHeight(), 0);
    else
      EXPECT_GT(ribbon->GetHeight(), 0);
    EXPECT_EQ(ribbon->GetActiveTab()->GetDockControl()->GetVisible(), !c.hidden) << "the groups go with the ribbon";
  }
}

TEST_F(Ribbon, TheWheelOverTheRibbonSwitchesTabsWithoutWrappingAndIsSwallowed) {
  TqzRibbonTab* first = AddTab("First");
  AddTab("Second");
  TqzRibbonTab* last = AddTab("Third");
  // The focus rests on the form, as in the program's main window, whose ribbon is no tab stop.
  ribbon->SetTabStop(false);
  SetFocus(form->GetHandle());
  Integer formWheels = 0;
  // Counts the wheel messages that reach the form, which tells a wheel the ribbon swallowed from
  // one it passed on.
  struct TCounter : TObject {
    Integer* count;
    void Wheel(TObject*, TShiftState, Integer, TPoint, bool&) { ++*count; }
  } counter;
  counter.count = &formWheels;
  form->SetOnMouseWheel(MakeEvent<&TCounter::Wheel>(&counter));
  const TPoint overRibbon = ribbon->ClientToScreen(TPoint(300, 10));
  // One notch is 120 and a negative value turns towards the later tabs. The pump is needed because
  // the tab is read right after the input.
  auto wheel = [&](const TPoint& P, int ADelta) {
    InputMouseWheel(P, ADelta);
    Pump();
  };
  wheel(overRibbon, -120);
  EXPECT_EQ(ribbon->GetActiveTab()->GetCaption(), "Second");
  // Two notches from Second would lead one past the end, so the ribbon stops at Third; five
  // notches back then stop at First in the same way.
  wheel(overRibbon, -240);
  EXPECT_EQ(ribbon->GetActiveTab(), last) << "two notches, but no tab after the last";
  wheel(overRibbon, 120 * 5);
  EXPECT_EQ(ribbon->GetActiveTab(), first) << "and none before the first";
  EXPECT_EQ(formWheels, 0);
  ribbon->SetShowTabGroups(false);
  wheel(overRibbon, -120);
  EXPECT_EQ(ribbon->GetActiveTab(), first) << "a minimized ribbon keeps its tab";
  ribbon->SetShowTabGroups(true);
  // At a height of 350 the point lies below the ribbon, so this notch goes to the focused form and
  // is the only one it counts.
  wheel(form->ClientToScreen(TPoint(300, 350)), -120);
  EXPECT_EQ(ribbon->GetActiveTab(), first);
  EXPECT_EQ(formWheels, 1) << "away from the ribbon the wheel reaches the focus";
}

TEST_F(Ribbon, CtrlF1TogglesTheMinimizedState) {
  AddTab("Home");
  // Passed by reference: the ribbon sets it to 0 when it uses the key. F1 without Ctrl leaves both
  // the key and the ribbon as they were.
  Word key = VK_F1;
  ribbon->FormKeyDown(key, TShiftState{});
  EXPECT_TRUE(ribbon->GetShowTabGroups());
  EXPECT_EQ(key, VK_F1);
  ribbon->FormKeyDown(key, TShiftState{ssCtrl});
  EXPECT_FALSE(ribbon->GetShowTabGroups());
  EXPECT_EQ(key, 0);
  EXPECT_FALSE(ribbon->GetActiveTab()->GetDockControl()->GetVisible()) << "the groups leave the ribbon";
  // The first Ctrl+F1 set the variable to 0, so it has to be filled again before the second.
  key = VK_F1;
  ribbon->FormKeyDown(key, TShiftState{ssCtrl});
  EXPECT_TRUE(ribbon->GetShowTabGroups());
}

struct TListener : TObject {
  Integer calls = 0;
  bool fail = false;
  // Counts before it raises, so a call that fails is counted too.
  void Heard(TComponent*, void*) {
    ++calls;
    if (fail) throw Exception("listener failed");
  }
};

TEST_F(Ribbon, AnotherSchemeRecoloursTheRibbonAndAnUnknownNameChangesNothing) {
  AddTab("Home");
  TListener listener;
  ribbon->GetSchemeListeners()->AttachHandler(MakeEvent<&TListener::Heard>(&listener));
  // Fixes the colour to compare with. One call in all after this and the change to Black shows
  // that naming the scheme already in use tells the listeners nothing.
  ribbon->SetColorSchemeName("Blue");
  const COLORREF blue = RibbonPixel(300, 10);
  ribbon->SetColorSchemeName("Black");
  EXPECT_EQ(ribbon->GetColorSchemeName(), "Black");
  EXPECT_EQ(listener.calls, 1);
  EXPECT_NE(RibbonPixel(300, 10), blue);
  // An unknown name raises nothing: the scheme in use stays, and the listeners are not called.
  ribbon->SetColorSchemeName("Purple");
  EXPECT_EQ(ribbon->GetColorSchemeName(), "Black");
  EXPECT_EQ(listener.calls, 1);
}

TEST_F(Ribbon, TheFormRedrawsAgainWhenASchemeChangeFails) {
  TListener listener;
  listener.fail = true;
  ribbon->GetSchemeListeners()->AttachHandler(MakeEvent<&TListener::Heard>(&listener));
  // Stands outside MessageOf although the listener is set to fail: Blue is already in use, so the
  // listener is not reached.
  ribbon->SetColorSchemeName("Blue");
  EXPECT_EQ(MessageOf([&] { ribbon->SetColorSchemeName("Silver"); }), "listener failed");
  // A window whose redrawing is switched off counts as not visible in Windows. This therefore
  // shows that redrawing was switched on again although the exception cut the change short.
  EXPECT_TRUE(IsWindowVisible(form->GetHandle()));
}

TEST_F(Ribbon, StoresItsStateInTheSectionNamedAfterItsOwners) {
  form->SetName("FormMain");
  ribbon->SetName("Ribbon1");
  // The section is the given base, the form's name, an underscore and the ribbon's name, so
  // ribbons on different forms keep their states apart.
  EXPECT_EQ(ribbon->IniSection("Base"), "BaseFormMain_Ribbon1");
  TMemIniFile ini("");
  ribbon->SetShowTabGroups(false);
  ribbon->ReadLayout(&ini, "");
  EXPECT_FALSE(ribbon->GetShowTabGroups()) << "no section: nothing changes";
  ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
  ribbon->WriteLayout(&ini, "");
  // The position is stored as its ordinal, 1 for below the ribbon. The default of -1 would show a
  // missing entry.
  EXPECT_EQ(ini.ReadInteger("FormMain_Ribbon1", "QuickAccessToolbarPosition", -1), 1);
  // Both settings are turned to the opposite of what was written, so the values found after
  // reading can only come from the file.
  ribbon->SetShowTabGroups(true);
  ribbon->GetQuickAccessToolbar()->SetPosition(qtpAboveRibbon);
  ribbon->ReadLayout(&ini, "");
  EXPECT_FALSE(ribbon->GetShowTabGroups());
  EXPECT_EQ(ribbon->GetQuickAccessToolbar()->GetPosition(), qtpBelowRibbon);
}

// ---- Tabs and groups -------------------------------------------------------------------------

TEST_F(Ribbon, AGroupLivesWithItsToolbarAndRefusesAToolbarTakenElsewhere) {
  TqzRibbonTab* tab = AddTab("Home");
  TqzBar* file = AddBar("File");
  TqzBar* edit = AddBar("Edit");
  TqzBar* quick = AddBar("Quick");
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  TqzRibbonTabGroup* group = tab->GetGroups()->AddGroup();
  group->SetToolBar(file);
  // The group is added before its toolbar is refused, so it stays in the tab without one. The two
  // refusals here leave groups 1 and 2 behind, which is why the next one added is found at index
  // 3.
  EXPECT_EQ(MessageOf([&] { tab->GetGroups()->AddGroup()->SetToolBar(file); }),
            "At least one group in this tab already contains this toolbar");
  EXPECT_EQ(MessageOf([&] { tab->GetGroups()->AddGroup()->SetToolBar(quick); }),
            "This toolbar is already used as the QuickAccessToolbar");
  TForm otherForm(nullptr, 0);
  // A second manager on another form, whose toolbars are foreign to this ribbon. Unlike the two
  // cases above, such a toolbar is passed over without an exception.
  auto* other = new TqzBarManager(&otherForm);
  tab->GetGroups()->AddGroup()->SetToolBar(other->GetBars()->AddBar());
  EXPECT_EQ(tab->GetGroups()->GetGroup(3)->GetToolBar(), nullptr) << "a toolbar of another manager is ignored";
  while (tab->GetGroups()->GetCount() > 1) delete tab->GetGroups()->GetGroup(1);
  // Starts again with exactly two groups, after the ones that never got a toolbar were deleted.
  tab->GetGroups()->AddGroup()->SetToolBar(edit);
  ASSERT_EQ(tab->GetGroups()->GetCount(), 2);
  // This deletes the group itself, so the pointer must not be used afterwards. A group goes when
  // it loses its toolbar; one that never had any stays, as those above did.
  group->SetToolBar(nullptr);
  ASSERT_EQ(tab->GetGroups()->GetCount(), 1) << "a group without toolbar goes";
  delete edit;
  EXPECT_EQ(tab->GetGroups()->GetCount(), 0) << "and so does the group of a toolbar that goes";
}

// While its form is updated from an ancestor, a group assigned from the ancestor's takes the
// toolbar of that name in its own ribbon; otherwise a toolbar of another manager is ignored.
TEST_F(Ribbon, AGroupAssignedFromAnAncestorsTakesItsOwnToolbarOfThatName) {
  // A tab a form's reader can mark as being updated from an ancestor.
  struct TUpdatedTab : TqzRibbonTab {
    using TqzRibbonTab::TqzRibbonTab;
    using TqzRibbonTab::Updated;
    using TqzRibbonTab::Updating;
  };
  // Made with new and put into the collection by hand, because Add would create a tab of the
  // ribbon's usual class, without access to the updating state.
  auto* tab = new TUpdatedTab(form);
  tab->SetCollection(ribbon->GetTabs());
  TqzBar* file = AddBar("File");
  file->SetName("FileBar");
  TForm ancestorForm(nullptr, 0);
  auto* ancestorManager = new TqzBarManager(&ancestorForm);
  TqzRibbon* ancestor = TClassOf<TqzRibbon>(TqzRibbon::ClassInfo()).Create(&ancestorForm);
  ancestor->SetParent(&ancestorForm);
  ancestor->SetBarManager(ancestorManager);
  TqzBar* ancestorsFile = ancestorManager->GetBars()->AddBar();
  // The same name as the toolbar on the other form. The name is the only link between the two.
  ancestorsFile->SetName("FileBar");
  TqzRibbonTabGroup* ancestorsGroup = ancestor->GetTabs()->Add()->GetGroups()->AddGroup();
  ancestorsGroup->SetToolBar(ancestorsFile);
  ASSERT_EQ(ancestorsGroup->GetToolBar(), ancestorsFile);

  TqzRibbonTabGroup* group = tab->GetGroups()->AddGroup();
  group->Assign(ancestorsGroup);
  EXPECT_EQ(group->GetToolBar(), nullptr) << "not updating: another manager's toolbar is ignored";
  // The same assignment as before, now between Updating and Updated. The toolbar is then looked up
  // by name, which gives this form's FileBar and not the ancestor's.
  tab->Updating();
  group->Assign(ancestorsGroup);
  tab->Updated();
  EXPECT_EQ(group->GetToolBar(), file);
}

TEST_F(Ribbon, ATabCaptionFollowsItsNameUntilItIsChangedByHand) {
  TqzRibbonTab* tab = ribbon->GetTabs()->Add();
  EXPECT_EQ(tab->GetName(), "Tab1") << "named after the ribbon, which has no name here";
  // Makes the caption equal to the name, Tab1, so the change to Home carries it along. Start then
  // differs from the name, and the change to Start2 leaves it alone.
  tab->SetCaption(tab->GetName());
  tab->SetName("Home");
  EXPECT_EQ(tab->GetCaption(), "Home");
  tab->SetCaption("Start");
  tab->SetName("Start2");
  EXPECT_EQ(tab->GetCaption(), "Start");
  EXPECT_EQ(tab->GetDisplayName(), "Start2 - 'Start'");
}

TEST_F(Ribbon, AUserFontStaysWhileTheOthersFollowTheManager) {
  TqzRibbonFonts* fonts = ribbon->GetFonts();
  TFont big;
  big.SetSize(14);
  // Setting a font also records it as assigned, and that record keeps it out of later changes to
  // the manager's font.
  fonts->SetGroup(&big);
  EXPECT_TRUE(fonts->GetAssignedFonts().Contains(afGroup));
  // Changes the manager's font in place. The tab and group headers take the new name, while the
  // group font keeps both its size and its name.
  manager->GetFont()->SetName("Serif");
  EXPECT_EQ(fonts->GetGroup()->GetSize(), 14);
  EXPECT_NE(fonts->GetGroup()->GetName(), "Serif");
  EXPECT_EQ(fonts->GetTabHeader()->GetName(), "Serif");
  EXPECT_EQ(fonts->GetGroupHeader()->GetName(), "Serif");
}

TEST_F(Ribbon, WithoutAManagerTheFontsFollowTheFontTheRibbonTakesFromItsForm) {
  TqzRibbonFonts* fonts = ribbon->GetFonts();
  TFont big;
  big.SetSize(14);
  fonts->SetGroup(&big);
  // With the manager gone the fonts take another source: the form's font passes to the ribbon's,
  // and from there to the fonts that were not assigned.
  ribbon->SetBarManager(nullptr);
  form->GetFont()->SetName("Serif");
  EXPECT_EQ(ribbon->GetFont()->GetName(), "Serif");
  EXPECT_EQ(fonts->GetTabHeader()->GetName(), "Serif");
  EXPECT_EQ(fonts->GetGroupHeader()->GetName(), "Serif");
  EXPECT_NE(fonts->GetGroup()->GetName(), "Serif") << "the font the user set stays";
}

// Only fonts the user set are stored, and with them which they are.
TEST_F(Ribbon, AStreamHoldsTheAssignedFontsOnlyWhenThereAreAny) {
  // Nothing has been assigned yet, so the form's text must not even name the property.
  EXPECT_EQ(WriteComponentToText(form).find("AssignedFonts"), String::npos) << WriteComponentToText(form);
  TFont big;
  big.SetSize(14);
  ribbon->GetFonts()->SetGroup(&big);
  const String written = WriteComponentToText(form);
  EXPECT_NE(written.find("Fonts.AssignedFonts = [afGroup]"), String::npos) << written;
}

// ---- Loading ---------------------------------------------------------------------------------

TEST(RibbonLoading, AFormWithOneTabOfThreeGroupsLoadsWithItsToolbarsInOrder) {
  // Set before the form is created and used until it is deleted. As a local declared first, it
  // outlives both.
  HeadlessBackend screen;
  SetDisplayBackend(&screen);
  auto* form = new TForm(nullptr, 0);
  // The ribbon comes before the manager and the toolbars it names, so those names can be resolved
  // only after the rest of the form has been read. The checks below show that each reference found
  // its object.
  ReadComponentFromText(
      "object FormMain: TForm\n"
      "  Width = 760\n"
      "  Height = 480\n"
      "  object qzRibbon1: TqzRibbon\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 752\n"
      "    Height = 92\n"
      "    BarManager = qzBarManager\n"
      "    ColorSchemeName = 'Blue'\n"
      "    QuickAccessToolbar.Visible = False\n"
      "    ShowTabHeaders = False\n"
      "    TabOrder = 0\n"
      "    TabStop = False\n"
      "    object qzRibbon1Tab1: TqzRibbonTab\n"
      "      Active = True\n"
      "      Caption = 'qzRibbon1Tab1'\n"
      "      Groups = <\n"
      "        item\n"
      "          ToolbarName = 'qzBarManagerBar1'\n"
      "        end\n"
      "        item\n"
      "          ToolbarName = 'qzBarManagerBar2'\n"
      "        end\n"
      "        item\n"
      "          ToolbarName = 'qzBarManagerBar3'\n"
      "        end>\n"
      "    end\n"
      "  end\n"
      "  object qzBarManager: TqzBarManager\n"
      "    object qzBarManagerBar1: TqzBar\n"
      "      Caption = 'File'\n"
      "    end\n"
      "    object qzBarManagerBar2: TqzBar\n"
      "      Caption = 'Edit'\n"
      "    end\n"
      "    object qzBarManagerBar3: TqzBar\n"
      "      Caption = 'Help'\n"
      "    end\n"
      "  end\n"
      "end\n",
      form);
  auto* ribbon = dynamic_cast<TqzRibbon*>(form->FindComponent("qzRibbon1"));
  ASSERT_NE(ribbon, nullptr);
  EXPECT_EQ(ribbon->GetBarManager(), form->FindComponent("qzBarManager"));
  EXPECT_EQ(ribbon->GetColorSchemeName(), "Blue");
  EXPECT_FALSE(ribbon->GetShowTabHeaders());
  EXPECT_FALSE(ribbon->GetQuickAccessToolbar()->GetVisible());
  ASSERT_EQ(ribbon->GetTabs()->GetCount(), 1);
  TqzRibbonTab* tab = ribbon->GetTabs()->GetTab(0);
  EXPECT_EQ(ribbon->GetActiveTab(), tab);
  ASSERT_EQ(tab->GetGroups()->GetCount(), 3);
  const char* kCaptions[] = {"File", "Edit", "Help"};
  for (Integer i = 0; i < 3; ++i) {
    ASSERT_NE(tab->GetGroups()->GetGroup(i)->GetToolBar(), nullptr);
    // The captions also check the order: each group must have the toolbar listed for it, not just
    // any of the three.
    EXPECT_EQ(tab->GetGroups()->GetGroup(i)->GetToolBar()->GetCaption(), kCaptions[i]);
  }
  // Written back, the ribbon keeps its drag and enabled defaults out of the form.
  const String written = WriteComponentToText(form);
  // Cuts out the ribbon's part of the text, from its own heading to the manager's, so that
  // properties of other objects do not count.
  const size_t start = written.find("object qzRibbon1:");
  const String own = written.substr(start, written.find("object qzBarManager:") - start);
  for (const char* name : {"DragCursor", "DragKind", "DragMode", "Enabled"}) {
    // The line break and four spaces match only the ribbon's own properties; those of its tab are
    // indented by six.
    EXPECT_EQ(own.find(String("\n    ") + name), String::npos) << name << "\n" << own;
  }
  // The height is read after the form is shown. The text gave 92, so the 93 found is worked out
  // from the groups and not taken from the stored value.
  form->Show();
  // Tahoma 8 writes 13-pixel rows; a row of groups is max(16 + 3 + 3, 13 + 3) = 22 high, a group
  // caption 13 + 1 = 14. The groups: 3 x 22 + 2 + (14 + 1 + 3) = 86, with the site's 3 + 4: 93.
  EXPECT_EQ(ribbon->GetHeight(), 93) << "without headers the ribbon is as high as its groups";
  // The form goes while the display still exists; only then is the display taken away.
  delete form;
  SetDisplayBackend(nullptr);
}

}  // namespace

namespace {

class RibbonGroups : public RibbonOnForm {};

// A toolbar can be docked in one place at a time, so the tabs that share one have to pass it on:
// from Home to View when View becomes active, and back to Home when View loses its group.
TEST_F(RibbonGroups, TheActiveTabDocksItsGroupsToolbarsAndAToolbarLeavesWithItsGroup) {
  TqzRibbonTab* home = AddTab("Home");
  TqzRibbonTab* view = AddTab("View");
  TqzBar* file = AddBar("File");
  file->SetVisible(true);
  TqzBar* shared = AddBar("Shared");
  shared->SetVisible(true);
  home->GetGroups()->AddGroup()->SetToolBar(file);
  home->GetGroups()->AddGroup()->SetToolBar(shared);
  view->GetGroups()->AddGroup()->SetToolBar(shared);
  // The toolbars get their controls and places while messages are handled; before that there might
  // be no bar control to compare.
  Pump();
  ASSERT_NE(file->GetBarControl(), nullptr);
  EXPECT_EQ(file->GetBarControl()->GetDockControl(), static_cast<TqzDockControl*>(home->GetDockControl()));
  // Both tabs list this toolbar, but only one can show it, and Home is active because it was added
  // first.
  EXPECT_EQ(shared->GetDockControl(), static_cast<TqzDockControl*>(home->GetDockControl())) << "the active tab keeps a shared toolbar";
  EXPECT_TRUE(home->GetDockControl()->GetVisible());
  EXPECT_FALSE(view->GetDockControl()->GetVisible());

  view->SetActive(true);
  EXPECT_EQ(shared->GetDockControl(), static_cast<TqzDockControl*>(view->GetDockControl())) << "it moves with the activation";
  EXPECT_TRUE(shared->GetVisible());
  EXPECT_FALSE(home->GetDockControl()->GetVisible());

  // Its group leaving the active tab, the shared toolbar goes at once to the other tab that
  // holds it, out of the active tab's groups.
  delete view->GetGroups()->GetGroup(0);
  EXPECT_EQ(shared->GetDockControl(), static_cast<TqzDockControl*>(home->GetDockControl()));
  EXPECT_TRUE(shared->GetVisible());

  // Group 0 of Home holds File, which no other tab lists. It therefore has nowhere to go and is
  // undocked, but it is not hidden.
  delete home->GetGroups()->GetGroup(0);
  EXPECT_EQ(file->GetDockControl(), nullptr) << "a released toolbar is no longer the ribbon's";
  EXPECT_EQ(file->GetDockingStyle(), dsNone);
  EXPECT_TRUE(file->GetVisible());
}

// A tab that goes hands a toolbar it shares to the other tab that holds it, not to the neighbour
// that becomes active: the toolbar waits hidden in that tab's groups.
TEST_F(RibbonGroups, ATabThatGoesLeavesASharedToolbarInTheOtherTabThatHoldsIt) {
  TqzRibbonTab* home = AddTab("Home");
  TqzRibbonTab* view = AddTab("View");
  // The third tab separates the two rules: View is next to Home and becomes active, while only
  // Extra also holds the toolbar.
  TqzRibbonTab* extra = AddTab("Extra");
  TqzBar* shared = AddBar("Shared");
  shared->SetVisible(true);
  home->GetGroups()->AddGroup()->SetToolBar(shared);
  extra->GetGroups()->AddGroup()->SetToolBar(shared);
  Pump();
  ASSERT_EQ(shared->GetDockControl(), static_cast<TqzDockControl*>(home->GetDockControl()));
  delete home;
  Pump();
  EXPECT_EQ(ribbon->GetActiveTab(), view);
  EXPECT_EQ(shared->GetDockControl(), static_cast<TqzDockControl*>(extra->GetDockControl()));
  EXPECT_NE(shared->GetDockingStyle(), dsNone) << "not floating";
  // The toolbar is docked but not shown, since Extra is not the active tab and its groups are
  // hidden. IsWindowVisible is also false for a window whose parent is hidden.
  EXPECT_FALSE(extra->GetDockControl()->GetVisible());
  ASSERT_NE(shared->GetBarControl(), nullptr);
  EXPECT_FALSE(IsWindowVisible(shared->GetBarControl()->GetHandle()));
}

// A group that goes releases its toolbar wherever the program docked it meanwhile.
TEST_F(RibbonGroups, AReleasedToolbarIsUndockedWhereverItIsDocked) {
  TqzRibbonTab* home = AddTab("Home");
  TqzBar* file = AddBar("File");
  file->SetVisible(true);
  home->GetGroups()->AddGroup()->SetToolBar(file);
  Pump();
  // Takes the toolbar out of the ribbon while its group still lists it, so the release finds it
  // docked at the bottom of the form.
  file->SetDockingStyle(dsBottom);
  Pump();
  // Asserted, because a toolbar still in the tab's groups would only repeat the ordinary release.
  ASSERT_NE(file->GetDockControl(), static_cast<TqzDockControl*>(home->GetDockControl()));
  ASSERT_EQ(file->GetDockingStyle(), dsBottom);
  delete home->GetGroups()->GetGroup(0);
  EXPECT_EQ(file->GetDockControl(), nullptr);
  EXPECT_EQ(file->GetDockingStyle(), dsNone);
  EXPECT_TRUE(file->GetVisible());
}

}  // namespace
