/*
 * Checks how a look-and-feel settles its kind, native style and skin name from its own value, its
 * master, the root and the defaults, and which painter class follows from them. The tests change
 * values on one object and read the result on another, or attach a RecordingListener to see which
 * notices came through. The root, the painter registry, UseSkins and the theme provider are shared
 * by the whole process, so LookAndFeelTest puts them back after each test. The later tests send
 * colour-change messages and check lookup, ownership and notices on painter registries of their
 * own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gdi/UxTheme.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "user/MessageNumbers.h"
#include "user/Messages.h"

namespace {

// Themes active with every class opening.
class ActiveTheme : public ThemeProvider {
 public:
  BOOL IsThemeActive() override { return TRUE; }
  // The handle only has to be non-null, to count as an opened theme.
  HTHEME OpenThemeData(HWND, const char16_t*) override { return reinterpret_cast<HTHEME>(1); }
  HRESULT CloseThemeData(HTHEME) override { return S_OK; }
};

// The provider is swapped before the broadcast, so whoever asks about themes on hearing the
// message already gets the new answer. The tests pass null for "no themes active".
void SwitchTheme(ThemeProvider* Provider) {
  SetThemeProvider(Provider);
  SendMessage(HWND_BROADCAST, WM_THEMECHANGED, 0, 0);
}

// Stands for a skin's painter.
class TSkinPainter : public TkvOffice11LookAndFeelPainter {};

// TSkinPainter is a class of its own, so a skin's painter can be told from the plain Office11 one
// it derives from.
TkvCustomLookAndFeelPainterClass Skin() { return PainterClassOf<TSkinPainter>(); }
TkvCustomLookAndFeelPainterClass Flat() { return PainterClassOf<TkvFlatLookAndFeelPainter>(); }
TkvCustomLookAndFeelPainterClass Standard() { return PainterClassOf<TkvStandardLookAndFeelPainter>(); }
TkvCustomLookAndFeelPainterClass UltraFlat() { return PainterClassOf<TkvUltraFlatLookAndFeelPainter>(); }
TkvCustomLookAndFeelPainterClass Office11() { return PainterClassOf<TkvOffice11LookAndFeelPainter>(); }
TkvCustomLookAndFeelPainterClass Themed() { return PainterClassOf<TkvWinXPLookAndFeelPainter>(); }

// Records what a look-and-feel tells its listeners; can leave in the middle of a notice.
class RecordingListener : public TObject, public IkvLookAndFeelListener {
 public:
  TObject* ListenerObject() override { return this; }
  // The change is recorded before the listener detaches, so a listener that leaves still counts
  // the notice it left in.
  void MasterValuesChanged(TkvLookAndFeel* Sender, TkvLookAndFeelValues ChangedValues) override {
    Changes.push_back(ChangedValues);
    if (DetachOnChange) Sender->DetachListener(this);
  }
  void MasterDestroying(TkvLookAndFeel*) override { ++Destroyings; }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  // No reference counting: the listener lives as long as the test's own variable, whatever
  // interfaces to it are taken and dropped.
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

  std::vector<TkvLookAndFeelValues> Changes;
  Integer Destroyings = 0;
  bool DetachOnChange = false;
};

class LookAndFeelTest : public testing::Test {
 protected:
  // Runs after tests that never registered the skin as well; removing an unknown name just returns
  // false.
  void TearDown() override {
    TopLookAndFeel()->ClearAssignedValues();
    ExtendedStylePaintersInstance()->RemovePainter("Skin13");
    UseSkins = true;
    SwitchTheme(nullptr);
  }
  // The registry refuses a name it already holds, so this fails if an earlier test left "Skin13"
  // behind. A failed assertion leaves only this helper, not the test that called it.
  static void RegisterSkin() { ASSERT_TRUE(ExtendedStylePaintersInstance()->AddPainter("Skin13", Skin(), nullptr)); }
};

TEST_F(LookAndFeelTest, FreshLookAndFeelTakesTheDefaults) {
  TkvLookAndFeel lf(nullptr);
  EXPECT_EQ(lf.GetKind(), lfUltraFlat);
  EXPECT_FALSE(lf.GetNativeStyle());
  EXPECT_EQ(lf.GetSkinName(), "");
  EXPECT_EQ(lf.ActivePainter(), UltraFlat());
  // The values read above are resolved ones; reading them assigns nothing.
  EXPECT_TRUE(lf.GetAssignedValues().Empty());
}

TEST_F(LookAndFeelTest, ValuesResolveThroughMasterThenRoot) {
  TkvLookAndFeel master(nullptr), child(nullptr);
  child.AttachToMaster(&master);
  TopLookAndFeel()->SetKind(lfOffice11);
  EXPECT_EQ(child.GetKind(), lfOffice11);
  master.SetKind(lfFlat);
  EXPECT_EQ(child.GetKind(), lfFlat);
  EXPECT_EQ(child.ActivePainter(), Flat());
  // From here the child has a kind of its own, so the master's next change does not show through.
  child.SetKind(lfStandard);
  master.SetKind(lfUltraFlat);
  EXPECT_EQ(child.GetKind(), lfStandard);
  // With both cleared, the lookup passes child and master and ends at the root's lfOffice11 set at
  // the start.
  master.ClearAssignedValues();
  child.ClearAssignedValues();
  EXPECT_EQ(child.GetKind(), lfOffice11);
  // The master goes: the child follows the root again.
  {
    TkvLookAndFeel inner(nullptr);
    inner.SetKind(lfFlat);
    // Attaching to inner replaces the earlier master. When inner is destroyed at the end of the
    // block it must let go of the child, or the child would keep a dangling master.
    child.AttachToMaster(&inner);
    EXPECT_EQ(child.GetKind(), lfFlat);
  }
  EXPECT_EQ(child.GetMaster(), nullptr);
  EXPECT_EQ(child.GetKind(), lfOffice11);
}

// The rows show the precedence. Native style with active themes gives the themed painter, even
// with a skin named. A skin wins only when native style is off, UseSkins is on and the name is
// registered, in any case of letters. Otherwise the kind decides: native with "Skin13" but no
// themes still gives Standard.
TEST_F(LookAndFeelTest, PainterChoiceForEachCombination) {
  struct Case {
    TkvLookAndFeelKind Kind;
    bool Native;
    const char* SkinName;
    bool Skins;
    bool Themes;
    TkvCustomLookAndFeelPainterClass (*Expected)();
  };
  const Case cases[] = {
      {lfFlat, false, "", true, false, Flat},
      {lfStandard, false, "", true, false, Standard},
      {lfUltraFlat, false, "", true, false, UltraFlat},
      {lfOffice11, false, "", true, false, Office11},
      {lfOffice11, false, "", true, true, Office11},
      {lfStandard, true, "", true, false, Standard},
      {lfStandard, true, "", true, true, Themed},
      {lfStandard, false, "skin13", true, false, Skin},
      {lfStandard, false, "Skin13", true, true, Skin},
      {lfStandard, false, "Skin13", false, false, Standard},
      {lfStandard, true, "Skin13", true, false, Standard},
      {lfStandard, true, "Skin13", true, true, Themed},
      {lfFlat, false, "NoSuchSkin", true, false, Flat},
  };
  RegisterSkin();
  ActiveTheme theme;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Kind << " native " << c.Native << " skin '" << c.SkinName << "' skins "
                                    << c.Skins << " themes " << c.Themes);
    // Themes and UseSkins are set before the look-and-feel exists, so it is resolved under the
    // row's conditions from the start.
    SwitchTheme(c.Themes ? &theme : nullptr);
    UseSkins = c.Skins;
    TkvLookAndFeel lf(nullptr);
    lf.SetKind(c.Kind);
    lf.SetNativeStyle(c.Native);
    lf.SetSkinName(c.SkinName);
    // A setter given the value already in force reports nothing, so the painter is resolved once
    // more with the whole row in place.
    lf.NotifyAllValuesChanged();
    EXPECT_EQ(lf.ActivePainter(), c.Expected());
  }
}

TEST_F(LookAndFeelTest, RootSkinReachesEveryUnassignedLookAndFeel) {
  RegisterSkin();
  TkvLookAndFeel plain(nullptr), native(nullptr), own(nullptr);
  own.SetKind(lfFlat);
  // Setting the name marks it as assigned, which keeps the root's skin name, set next, from
  // reaching this one.
  own.SetSkinName("");
  TopLookAndFeel()->SetSkinName("Skin13");
  EXPECT_EQ(plain.ActivePainter(), Skin());
  EXPECT_EQ(own.ActivePainter(), Flat());
  ActiveTheme theme;
  SwitchTheme(&theme);
  // Its own native style outranks the skin name it still takes from the root, while plain, without
  // native style, stays skinned under the same theme.
  native.SetNativeStyle(true);
  EXPECT_EQ(native.ActivePainter(), Themed());
  EXPECT_EQ(plain.ActivePainter(), Skin());
}

TEST_F(LookAndFeelTest, SkinsComingAndGoingReResolve) {
  TkvLookAndFeel lf(nullptr);
  // An unregistered name is kept, but the painter falls back to the kind's until a painter of that
  // name can be found.
  lf.SetSkinName("Skin13");
  EXPECT_EQ(lf.ActivePainter(), UltraFlat());
  RegisterSkin();
  // Not yet listening: a name without a painter does not ask the registry.
  lf.NotifyAllValuesChanged();
  EXPECT_EQ(lf.ActivePainter(), Skin());
  // No explicit notify follows: once resolved to the registered painter, the look-and-feel is told
  // of its removal.
  ExtendedStylePaintersInstance()->RemovePainter("SKIN13");
  EXPECT_EQ(lf.ActivePainter(), UltraFlat());
}

TEST_F(LookAndFeelTest, LookAndFeelMadeUnderARootSkinHearsOfItsGoingOnceThroughTheRoot) {
  RegisterSkin();
  TopLookAndFeel()->SetSkinName("Skin13");
  TkvLookAndFeel lf(nullptr);
  EXPECT_EQ(lf.ActivePainter(), Skin());
  RecordingListener listener;
  lf.AttachListener(&listener);
  ExtendedStylePaintersInstance()->RemovePainter("Skin13");
  EXPECT_EQ(lf.ActivePainter(), UltraFlat());
  // Two entries would mean the look-and-feel had heard of the removal from the registry as well as
  // from the root.
  EXPECT_EQ(listener.Changes.size(), 1u);
  // The listener is declared after the look-and-feel and so is destroyed first. It has to detach
  // here, because a look-and-feel calls its remaining listeners when it is destroyed.
  lf.DetachListener(&listener);
}

TEST_F(LookAndFeelTest, SettingTheResolvedValueMarksItAssignedWithoutReporting) {
  TkvLookAndFeel lf(nullptr);
  RecordingListener listener;
  lf.AttachListener(&listener);
  // lfUltraFlat is already the resolved default, so the value becomes assigned and stored while
  // nothing visible changes.
  lf.SetKind(lfUltraFlat);
  EXPECT_TRUE(lf.IsKindStored());
  EXPECT_TRUE(listener.Changes.empty());
  lf.SetKind(lfFlat);
  ASSERT_EQ(listener.Changes.size(), 1u);
  EXPECT_EQ(listener.Changes[0], TkvLookAndFeelValues{lfvKind});
  lf.DetachListener(&listener);
}

TEST_F(LookAndFeelTest, MasterChangesReachListenersExceptForAssignedValues) {
  TkvLookAndFeel child(nullptr);
  RecordingListener listener;
  child.AttachListener(&listener);
  child.SetKind(lfFlat);
  // Drops the notice from the child's own SetKind, so only what comes down from the root is
  // counted below.
  listener.Changes.clear();
  TopLookAndFeel()->SetKind(lfStandard);
  EXPECT_TRUE(listener.Changes.empty());
  TopLookAndFeel()->SetNativeStyle(true);
  ASSERT_EQ(listener.Changes.size(), 1u);
  EXPECT_EQ(listener.Changes[0], TkvLookAndFeelValues{lfvNativeStyle});
  child.DetachListener(&listener);
}

// Removing the first of three during a forward walk by index would move the second to index 0
// while the walk goes on to index 1, the third. The second would then never hear of the change.
TEST_F(LookAndFeelTest, ListenerLeavingDuringNoticeDoesNotSkipItsNeighbour) {
  TkvLookAndFeel lf(nullptr);
  RecordingListener first, second, third;
  first.DetachOnChange = true;
  for (RecordingListener* l : {&first, &second, &third}) lf.AttachListener(l);
  lf.SetKind(lfFlat);
  EXPECT_EQ(first.Changes.size(), 1u);
  EXPECT_EQ(second.Changes.size(), 1u);
  EXPECT_EQ(third.Changes.size(), 1u);
  // The first has already detached itself during the notice.
  lf.DetachListener(&second);
  lf.DetachListener(&third);
}

TEST_F(LookAndFeelTest, ListenersHearTheMasterGoAndStayCounted) {
  RecordingListener listener;
  {
    TkvLookAndFeel lf(nullptr);
    lf.AttachListener(&listener);
    // Attached twice, yet told only once when the look-and-feel goes.
    lf.AttachListener(&listener);
  }
  EXPECT_EQ(listener.Destroyings, 1);
}

TEST_F(LookAndFeelTest, AssignCopiesOwnValuesAndMaster) {
  TkvLookAndFeel master(nullptr), source(nullptr), dest(nullptr);
  master.SetNativeStyle(true);
  source.AttachToMaster(&master);
  source.SetKind(lfFlat);
  dest.Assign(&source);
  EXPECT_EQ(dest.GetMaster(), &master);
  EXPECT_EQ(dest.GetAssignedValues(), TkvLookAndFeelValues{lfvKind});
  EXPECT_EQ(dest.GetKind(), lfFlat);
  // Native style is not among the assigned values, so this true is read through the copied master
  // and not from a copied value.
  EXPECT_TRUE(dest.GetNativeStyle());
}

TEST_F(LookAndFeelTest, OlderStylesMapToNativeAndKind) {
  struct Case {
    Integer Style;
    bool Native;
    TkvLookAndFeelKind Kind;
  };
  // Style 3 is the one row that turns native style on. GetNativeStyle returns the setting itself,
  // so no active theme is needed for it.
  const Case cases[] = {{0, false, lfFlat}, {1, false, lfStandard}, {2, false, lfUltraFlat},
                        {3, true, lfUltraFlat}, {4, false, lfOffice11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Style);
    TkvLookAndFeel lf(nullptr);
    lf.ApplyStyle(c.Style);
    EXPECT_EQ(lf.GetNativeStyle(), c.Native);
    EXPECT_EQ(lf.GetKind(), c.Kind);
  }
}

TEST_F(LookAndFeelTest, ControllersEditTheRootUntilTheLastGoes) {
  TkvLookAndFeel child(nullptr);
  // Made on the heap so that the test decides when each controller goes.
  auto* first = new TkvLookAndFeelController(nullptr);
  auto* second = new TkvLookAndFeelController(nullptr);
  first->SetKind(lfOffice11);
  second->SetSkinName("Skin13");
  EXPECT_EQ(child.GetKind(), lfOffice11);
  // Both controllers edit the same root, so a kind set through one is read back through the other.
  EXPECT_EQ(second->GetKind(), lfOffice11);
  delete first;
  EXPECT_EQ(child.GetKind(), lfOffice11);
  delete second;
  // Deleting the first left the root's values alone; deleting the last clears them, including the
  // skin name set through the second.
  EXPECT_TRUE(TopLookAndFeel()->GetAssignedValues().Empty());
  EXPECT_EQ(child.GetKind(), lfUltraFlat);
  EXPECT_EQ(child.GetSkinName(), "");
}

TEST_F(LookAndFeelTest, ControllerOnlyCountsOnTheRoot) {
  TkvLookAndFeel other(nullptr);
  TkvLookAndFeelController controller(nullptr);
  // A controller is also a listener. Joining and leaving another look-and-feel must not disturb
  // its tie to the root, where SetKind still has to land.
  other.AttachListener(&controller);
  other.DetachListener(&controller);
  controller.SetKind(lfFlat);
  EXPECT_EQ(TopLookAndFeel()->GetKind(), lfFlat);
}

// ---- Palette listener ---------------------------------------------------------------------

class PaletteRecorder : public TObject {
 public:
  void Primary() { Order.push_back("primary"); }
  void OtherA() { Order.push_back("a"); }
  void OtherB() { Order.push_back("b"); }
  std::vector<String> Order;
};

// The primary notifier is made between the two others and still fires first; b, made after a,
// fires before it.
TEST(PaletteListener, FiresPrimaryNotifiersFirstThenOthersLastToFirst) {
  PaletteRecorder recorder;
  TkvSystemPaletteChangedNotifier a(false), primary(true), b(false);
  a.SetOnPaletteChanged(MakeEvent<&PaletteRecorder::OtherA>(&recorder));
  b.SetOnPaletteChanged(MakeEvent<&PaletteRecorder::OtherB>(&recorder));
  primary.SetOnPaletteChanged(MakeEvent<&PaletteRecorder::Primary>(&recorder));
  ASSERT_NE(PaletteListenerWindow(), nullptr);
  // SendMessage returns only after the window has handled the message, so the order is complete
  // when it is compared.
  SendMessage(PaletteListenerWindow(), WM_SYSCOLORCHANGE, 0, 0);
  // The painters' own primary notifier (radio images) is there as well, without a visible mark.
  const std::vector<String> expected{"primary", "b", "a"};
  EXPECT_EQ(recorder.Order, expected);
}

TEST(PaletteListener, ColourChangeReResolvesLookAndFeels) {
  TkvLookAndFeel lf(nullptr);
  RecordingListener listener;
  lf.AttachListener(&listener);
  SendMessage(HWND_BROADCAST, WM_SYSCOLORCHANGE, 0, 0);
  // Its own notice and the one passed down from the root.
  ASSERT_FALSE(listener.Changes.empty());
  // The number of notices is left open; what matters is that each names native style and nothing
  // else.
  for (const TkvLookAndFeelValues& changed : listener.Changes) EXPECT_EQ(changed, TkvLookAndFeelValues{lfvNativeStyle});
  lf.DetachListener(&listener);
}

// ---- Extended-style painter registry --------------------------------------------------------

class CountingPainterListener : public TObject, public IkvLookAndFeelPainterListener {
 public:
  void PaintersChanged(TkvCustomLookAndFeelPainterClass) override { ++Calls; }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }
  Integer Calls = 0;
};

class TrackedInfo : public TObject {
 public:
  // The flag belongs to the test and must outlive the object, so it can be read after the object
  // is gone.
  explicit TrackedInfo(bool& Freed) : FFreed(Freed) {}
  ~TrackedInfo() override { FFreed = true; }

 private:
  bool& FFreed;
};

TEST(ExtendedStylePainters, NamesCollideIgnoringCaseAndSortCaseSensitively) {
  TkvExtendedStylePainters registry;
  CountingPainterListener listener;
  registry.RegisterListener(&listener);
  // Registering the same listener again adds no second call per change.
  registry.RegisterListener(&listener);
  EXPECT_TRUE(registry.AddPainter("beta", Skin(), nullptr));
  EXPECT_TRUE(registry.AddPainter("Alpha", Flat(), nullptr));
  EXPECT_TRUE(registry.AddPainter("alpha2", Standard(), nullptr));
  bool refusedFreed = false;
  auto* refused = new TrackedInfo(refusedFreed);
  EXPECT_FALSE(registry.AddPainter("BETA", Office11(), refused));
  EXPECT_FALSE(refusedFreed);
  // A refused add does not take over the info object, so the caller still has to free it.
  delete refused;
  // One call for each of the three accepted names; the refused "BETA" told nobody.
  EXPECT_EQ(listener.Calls, 3);
  ASSERT_EQ(registry.GetCount(), 3);
  // The index follows the names, not the order of adding: "beta" went in first and comes last.
  EXPECT_EQ(registry.PainterNameAt(0), "Alpha");
  EXPECT_EQ(registry.PainterNameAt(1), "alpha2");
  EXPECT_EQ(registry.PainterNameAt(2), "beta");

  TkvCustomLookAndFeelPainterClass painter = Themed();
  EXPECT_TRUE(registry.LookupPainter("ALPHA", painter));
  EXPECT_EQ(painter, Flat());
  // Preset to a class that is not registered, to show that a failed lookup leaves the argument as
  // it was.
  painter = Themed();
  EXPECT_FALSE(registry.LookupPainter("gamma", painter));
  EXPECT_EQ(painter, Themed());
  String name = "x";
  EXPECT_TRUE(registry.NameOfPainter(Skin(), name));
  EXPECT_EQ(name, "beta");
  // Unlike LookupPainter, a miss here overwrites the result, so the earlier "beta" does not
  // linger.
  EXPECT_FALSE(registry.NameOfPainter(Themed(), name));
  EXPECT_EQ(name, "");
  registry.UnregisterListener(&listener);
}

TEST(ExtendedStylePainters, RemovingFreesTheInfoAndTellsListeners) {
  TkvExtendedStylePainters registry;
  CountingPainterListener listener;
  bool freed = false;
  auto* info = new TrackedInfo(freed);
  ASSERT_TRUE(registry.AddPainter("Skin", Skin(), info));
  TObject* found = nullptr;
  EXPECT_TRUE(registry.InfoOfPainter(Skin(), found));
  EXPECT_EQ(found, info);
  // Registered after the add, so the count starts at zero and shows only what the removals report.
  registry.RegisterListener(&listener);
  EXPECT_FALSE(registry.RemovePainter("Other"));
  EXPECT_EQ(listener.Calls, 0);
  EXPECT_TRUE(registry.RemovePainter("SKIN"));
  // An accepted add hands the info object to the registry, which frees it with the entry; info
  // must not be used from here on.
  EXPECT_TRUE(freed);
  EXPECT_EQ(listener.Calls, 1);
  EXPECT_EQ(registry.GetCount(), 0);
  registry.UnregisterListener(&listener);
}

}  // namespace
