/*
 * Tests a bar manager's image settings, the registry that pairs item classes with control classes,
 * and the bar cursors. The image tests run on a fixture with a headless display, one form and one
 * manager, and drive the settings either through the manager or through its options object, both
 * reaching the same values. They concentrate on glyph size, change reports and what happens to a
 * property when its image list is freed. The registry tests work on an instance that outlives each
 * test, so whatever they register they must unregister again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "backend/HeadlessBackend.h"
#include "rtl/ClassRegistry.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/bars/qzBarItemControlButtons.h"
#include "toolkit/bars/qzBarItemControlCombos.h"
#include "toolkit/bars/qzBarItemControlStatics.h"
#include "toolkit/bars/qzBarItemControlSubItems.h"
#include "toolkit/bars/qzBarQuickCust.h"

namespace {

// Item and control classes standing for the registry's entries.
class TRegTestItem : public TComponent {
  TAVREN_CLASS(TRegTestItem, TComponent)
 public:
  using TComponent::TComponent;
};
TAVREN_CLASS_IMPL(TRegTestItem)
class TRegTestDerivedItem : public TRegTestItem {
  // This class is left unregistered, so looking it up shows whether the registry falls back to the
  // record of its base class.
  TAVREN_CLASS(TRegTestDerivedItem, TRegTestItem)
 public:
  using TRegTestItem::TRegTestItem;
};
TAVREN_CLASS_IMPL(TRegTestDerivedItem)
class TRegTestOtherItem : public TComponent {
  TAVREN_CLASS(TRegTestOtherItem, TComponent)
 public:
  using TComponent::TComponent;
};
TAVREN_CLASS_IMPL(TRegTestOtherItem)
class TRegTestControl : public TObject {
  TAVREN_CLASS(TRegTestControl, TObject)
};
TAVREN_CLASS_IMPL(TRegTestControl)
class TRegTestOtherControl : public TObject {
  TAVREN_CLASS(TRegTestOtherControl, TObject)
};
TAVREN_CLASS_IMPL(TRegTestOtherControl)

class BarImageOptions : public testing::Test {
 protected:
  void SetUp() override {
    // The backend goes in before the form is built and comes out only after the form is deleted,
    // so the form lives entirely on the headless display.
    SetDisplayBackend(&screen);
    form = new TForm(nullptr, 0);
    manager = new TqzBarManager(form);
  }
  void TearDown() override {
    // The form owns the manager and the lists from NewList, so this frees them too; a test may
    // still delete a list earlier.
    delete form;
    SetDisplayBackend(nullptr);
  }
  // Makes an empty square list owned by the form. Its width and height are what the glyph size can
  // follow.
  TImageList* NewList(Integer Size) {
    auto* list = new TImageList(form);
    list->SetWidth(Size);
    list->SetHeight(Size);
    return list;
  }
  HeadlessBackend screen;
  TForm* form = nullptr;
  TqzBarManager* manager = nullptr;
};

// Without large icons the size is 16 whatever the list. With them it is the list's own 24 when
// large images are wanted and present, and otherwise 32, as in the third case (not wanted) and the
// last (no list). The fourth case repeats the second to show that the size comes back after a
// switch.
TEST_F(BarImageOptions, GlyphSizeFollowsLargeIconsAndLargeImages) {
  TImageList* large = NewList(24);
  struct Case {
    bool largeIcons, useLarge;
    TImageList* largeImages;
    Integer size;
  };
  // Each case changes one setting of the one before; the glyph size follows whichever it is.
  const Case kCases[] = {{false, true, large, 16}, {true, true, large, 24}, {true, false, large, 32},
                         {true, true, large, 24}, {true, true, nullptr, 32}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.largeIcons << c.useLarge << (c.largeImages != nullptr));
    manager->SetLargeIcons(c.largeIcons);
    manager->SetLargeImages(c.largeImages);
    manager->SetUseLargeImagesForLargeIcons(c.useLarge);
    EXPECT_EQ(manager->GetGlyphSize(), c.size);
  }
}

struct ChangeCount : TObject {
  Integer changes = 0;
  void Changed(TObject*) { ++changes; }
};

// Only the settings that change how glyphs look now tell the manager; the others are read when
// glyphs are drawn next.
TEST_F(BarImageOptions, OnlySomeSettingsReportAChange) {
  TqzBarImageOptions* options = manager->GetImageOptions();
  ChangeCount count;
  options->SetOnChanged(MakeEvent<&ChangeCount::Changed>(&count));
  const std::pair<const char*, std::function<void()>> kCases[] = {
      {"SmoothGlyphs", [&] { options->SetSmoothGlyphs(true); }},
      {"StretchGlyphs", [&] { options->SetStretchGlyphs(false); }},
      {"CacheGlyphs", [&] { options->SetCacheGlyphs(false); }},
      {"MakeDisabledImagesFaded", [&] { options->SetMakeDisabledImagesFaded(true); }},
      {"ImageListBkColor", [&] { options->SetImageListBkColor(clLime); }},
      {"UseLeftBottomPixelAsTransparent", [&] { options->SetUseLeftBottomPixelAsTransparent(false); }},
  };
  // Runs parallel to kCases, so a new setting needs its count at the same position: the first
  // three report nothing, the last three once each.
  const Integer kExpected[] = {0, 0, 0, 1, 1, 1};
  for (size_t i = 0; i < std::size(kCases); ++i) {
    // Resetting per case keeps one setter's reports out of the next one's count.
    count.changes = 0;
    kCases[i].second();
    EXPECT_EQ(count.changes, kExpected[i]) << kCases[i].first;
  }
}

TEST_F(BarImageOptions, FreedListsLeaveEveryProperty) {
  TImageList* shared = NewList(16);
  manager->SetImages(shared);
  manager->SetHotImages(shared);
  EXPECT_EQ(manager->GetImages(), shared);
  // One deletion has to clear both properties, since each holds the same list.
  delete shared;
  EXPECT_EQ(manager->GetImages(), nullptr);
  EXPECT_EQ(manager->GetHotImages(), nullptr);

  // Assign copies everything but the glyph cache switch.
  TImageList* list = NewList(16);
  // A second options object on the same manager; its values reach the manager's own options only
  // through Assign below.
  TqzBarImageOptions source(manager);
  source.SetImages(list);
  source.SetImageListBkColor(clLime);
  source.SetCacheGlyphs(false);
  source.SetStretchGlyphs(false);
  manager->GetImageOptions()->Assign(&source);
  EXPECT_EQ(manager->GetImages(), list);
  EXPECT_EQ(manager->GetImageListBkColor(), clLime);
  EXPECT_FALSE(manager->GetStretchGlyphs());
  // The source has caching off, so true here means that Assign left the target's switch alone.
  EXPECT_TRUE(manager->GetImageOptions()->GetCacheGlyphs());
  // Lets go of the list before the source leaves scope, as the list itself lives on with the form.
  source.SetImages(nullptr);
}

// One list in two properties, then one of them moved to another list or emptied: the other still
// holds the list, so freeing it must empty that one too rather than leave it pointing at freed
// memory.
TEST_F(BarImageOptions, AListOneOfItsPropertiesLetGoIsStillWatchedForTheOther) {
  TqzBarImageOptions* options = manager->GetImageOptions();
  // Getter and setter as member pointers let the loops below run any two properties against each
  // other.
  struct List {
    const char* name;
    TCustomImageList* (TqzBarImageOptions::*get)() const;
    void (TqzBarImageOptions::*set)(TCustomImageList*);
  };
  const List kLists[] = {{"DisabledImages", &TqzBarImageOptions::GetDisabledImages, &TqzBarImageOptions::SetDisabledImages},
                         {"DisabledLargeImages", &TqzBarImageOptions::GetDisabledLargeImages,
                          &TqzBarImageOptions::SetDisabledLargeImages},
                         {"HotImages", &TqzBarImageOptions::GetHotImages, &TqzBarImageOptions::SetHotImages},
                         {"Images", &TqzBarImageOptions::GetImages, &TqzBarImageOptions::SetImages},
                         {"LargeImages", &TqzBarImageOptions::GetLargeImages, &TqzBarImageOptions::SetLargeImages}};
  TImageList* other = NewList(16);
  // Five properties give 20 ordered pairs, and each pair runs with two values of next, so the body
  // runs 40 times. Order matters because the kept property is set first.
  for (const List& kept : kLists)
    for (const List& moved : kLists) {
      // A property paired with itself would leave no second holder to check.
      if (&kept == &moved) continue;
      // The casts give both elements one type, without which the braced list could not be deduced.
      for (TCustomImageList* next : {static_cast<TCustomImageList*>(other), static_cast<TCustomImageList*>(nullptr)}) {
        SCOPED_TRACE(testing::Message() << kept.name << " kept, " << moved.name << (next ? " moved" : " emptied"));
        // Every round needs a new list because the round ends by freeing it.
        TImageList* shared = NewList(16);
        (options->*kept.set)(shared);
        (options->*moved.set)(shared);
        (options->*moved.set)(next);
        delete shared;
        EXPECT_EQ((options->*kept.get)(), nullptr);
        // Freeing the shared list must not disturb what the moved property took instead. It is
        // then emptied so that the other list does not carry over into the next round.
        EXPECT_EQ((options->*moved.get)(), next);
        (options->*moved.set)(nullptr);
      }
    }
}

// Each item kind of the bars is shown by its own control; the designer offers the button first.
TEST(BarItemRegistry, TheBarsOwnItemKindsHaveTheirControls) {
  TqzBarItemList* registry = ItemClassListInstance();
  ASSERT_NE(registry, nullptr);
  EXPECT_EQ(registry->ListedItemClassAt(0), TqzBarButton::ClassInfo());
  // Several kinds share a control, but lookup goes by exact class, so each kind needs a record of
  // its own.
  const std::pair<TClass, TClass> kinds[] = {
      {TqzBarButton::ClassInfo(), TqzBarButtonControl::ClassInfo()},
      {TqzBarCombo::ClassInfo(), TqzBarComboControl::ClassInfo()},
      {TqzBarSubItem::ClassInfo(), TqzBarSubItemControl::ClassInfo()},
      {TqzBarListItem::ClassInfo(), TqzBarContainerItemControl::ClassInfo()},
      {TqzBarExtraPaneListItem::ClassInfo(), TqzBarContainerItemControl::ClassInfo()},
      {TqzBarLabel::ClassInfo(), TqzBarCustomStaticControl::ClassInfo()},
      {TqzBarSeparator::ClassInfo(), TqzBarSeparatorControl::ClassInfo()},
      {TqzBarQuickAccessItem::ClassInfo(), TqzBarSubItemControl::ClassInfo()},
  };
  for (const auto& [item, control] : kinds) EXPECT_EQ(registry->ControlClassOf(item), control) << item->Name;
  // The application menu's buttons are read from forms too.
  for (const char* name : {"TqzBarApplicationMenuButtons", "TqzBarApplicationMenuButton"})
    EXPECT_NE(GetClass(name), nullptr) << name;
}

TEST(BarItemRegistry, ExactClassesAndListedEntries) {
  TqzBarItemList* registry = ItemClassListInstance();
  ASSERT_NE(registry, nullptr);
  // The registry already holds the bars' own kinds, so the counts below are measured from here
  // rather than from zero.
  const Integer before = registry->GetCount(), listedBefore = registry->ListedItemClassCount();
  RegisterBarItemClass(TRegTestItem::ClassInfo(), TRegTestControl::ClassInfo(), true);
  RegisterBarItemClass(TRegTestOtherItem::ClassInfo(), TRegTestOtherControl::ClassInfo(), false);
  // Registering an item class again adds another record instead of replacing the first. That makes
  // three new records, two of them listed because the middle one passes false.
  RegisterBarItemClass(TRegTestItem::ClassInfo(), TRegTestOtherControl::ClassInfo(), true);
  EXPECT_EQ(registry->GetCount(), before + 3);
  EXPECT_EQ(registry->ListedItemClassCount(), listedBefore + 2);
  // Listed entries are appended, so the first new one sits at the old count. With two added, the
  // old count plus 2 is one past the end and answers null.
  EXPECT_EQ(registry->ListedItemClassAt(listedBefore), TRegTestItem::ClassInfo());
  EXPECT_EQ(registry->ListedItemClassAt(listedBefore + 2), nullptr);
  // The first record of the exact class answers; a derived class has no control of its own.
  EXPECT_EQ(registry->ControlClassOf(TRegTestItem::ClassInfo()), TRegTestControl::ClassInfo());
  EXPECT_EQ(registry->ControlClassOf(TRegTestDerivedItem::ClassInfo()), nullptr);
  // Registration also makes the class findable by name, even for an item that is not listed.
  EXPECT_EQ(FindClass("TRegTestOtherItem"), TRegTestOtherItem::ClassInfo());
  // Unregistering removes the first record only.
  UnregisterBarItemClass(TRegTestItem::ClassInfo());
  // With its first record gone, the duplicate with the other control answers.
  EXPECT_EQ(registry->ControlClassOf(TRegTestItem::ClassInfo()), TRegTestOtherControl::ClassInfo());
  // Takes out the second record of this class; together with the next call it brings the registry
  // back to its starting count.
  UnregisterBarItemClass(TRegTestItem::ClassInfo());
  UnregisterBarItemClass(TRegTestOtherItem::ClassInfo());
  EXPECT_EQ(registry->GetCount(), before);
  // The name is withdrawn along with the record. GetClass is used here because it answers null for
  // an unknown name, where FindClass raises.
  EXPECT_EQ(GetClass("TRegTestOtherItem"), nullptr);
}

TEST(BarCursors, TheUnitPutsItsCursorsOnTheScreen) {
  // The screen hands out the default cursor for an id it does not know, so a handle that differs
  // from the default shows the id was registered.
  for (TCursor id : {crqzBarDrag, crqzBarDragCopy, crqzBarDragNoDrop, crqzBarEditSizing}) {
    SCOPED_TRACE(id);
    EXPECT_NE(Screen()->GetCursors(id), Screen()->GetCursors(crDefault));
  }
}

}  // namespace
