/*
 * Checks how the ribbon paints its numbered parts, measures them and lays out its tab row, and
 * takes pictures of the result. A recording scheme is added to the skin manager and selected by
 * name, so a DrawBackground call on the ribbon ends up in its log, where operation, rectangle and
 * state are compared. The tab row tests add tabs, force a row or form width and read back widths,
 * separator alpha, scroll buttons and offset. Picture files are written just when
 * TAVREN_TEST_OUTPUT names a directory, while the checks around them run either way. Wherever a
 * scheme is removed from the manager, the ribbon is switched back to Blue first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "RibbonFixture.h"
#include "toolkit/bars/qzBarNavigation.h"
#include "RibbonTestSupport.h"
#include "toolkit/ribbon/qzRibbonQuickAccess.h"
#include "gdi/DeviceContexts.h"
#include "rtl/Math.h"
#include "user/Rects.h"

namespace {

// A scheme that records which of its operations drew, with the state and rectangle.
class TRecordingSkin : public TqzCustomRibbonSkin {
  TAVREN_CLASS(TRecordingSkin, TqzCustomRibbonSkin)
 public:
  TRecordingSkin() : TqzCustomRibbonSkin("Recording") {}
  String SchemeName() override { return "Recording"; }
  String GetSkinName() override { return "Recorded"; }
  // Both atlases are the blue scheme's, so this scheme needs no pictures of its own; what the
  // tests look at is the log.
  GpBitmap* LoadSchemeImage() override { return LoadRibbonAtlas("RIBBONBLUE"); }
  GpBitmap* LoadFormImage() override { return LoadRibbonAtlas("FORMBLUE"); }
  void DrawSmallButton(HDC, const TRect& R, Integer State) override { Log("SmallButton", R, State); }
  void DrawLargeButton(HDC, const TRect& R, Integer State) override { Log("LargeButton", R, State); }
  // An operation that is given no state logs -1, which the dispatch test reads as nothing to
  // compare.
  void DrawProgressFill(HDC, const TRect& R) override { Log("ProgressFill", R, -1); }
  // The kind becomes part of the logged name, because several part numbers share this operation:
  // part 53 is logged as Part53/0 and part 55 as Part53/2.
  void DrawBarPart53(HDC, const TRect& R, Integer State, Integer Kind) override {
    Log("Part53/" + std::to_string(Kind), R, State);
  }
  void DrawQuickAccessMark(HDC, const TRect& R, Integer State) override { Log("QuickAccessMark", R, State); }
  void DrawMenuBorder(HDC, const TRect& R) override { Log("MenuBorder", R, -1); }
  void DrawGroupSeparator(HDC, const TRect& R, Integer State) override { Log("GroupSeparator", R, State); }
  void DrawCollapsedGroupButton(HDC, const TRect& R, Integer State) override { Log("CollapsedGroup", R, State); }
  void DrawCollapsedGroupGlyphFrame(HDC, const TRect& R, Integer State) override { Log("GlyphFrame", R, State); }
  void DrawGroupBackground(HDC, const TRect& R, Integer State) override { Log("GroupBody", R, State); }
  void DrawGroupCaptionBand(HDC, const TRect& R, Integer State) override { Log("GroupBand", R, State); }
  void DrawFormBorderButton(HDC, const TRect& R, Integer State, bool, bool, bool) override {
    Log("FormBorderButton", R, State);
  }
  // Each combination has a number of its own, so a caller that passes a wrong flag shows up: 20
  // and 21 with the application button, 10 and 11 without it, the odd ones below the ribbon.
  Integer QuickAccessMarkOffset(bool WithApplicationButton, bool Below) override {
    return (WithApplicationButton ? 20 : 10) + (Below ? 1 : 0);
  }

  struct Entry {
    String op;
    TRect r;
    Integer state;
  };
  // Kept in call order, since a group's body must come before its band. The dispatch test clears
  // it before each part; the group test counts on SetUp leaving it empty.
  std::vector<Entry> log;

 private:
  void Log(const String& AOp, const TRect& R, Integer AState) { log.push_back({AOp, R, AState}); }
};
TAVREN_CLASS_IMPL(TRecordingSkin)

class RibbonSkinFace : public RibbonOnForm {
 protected:
  void SetUp() override {
    RibbonOnForm::SetUp();
    auto skin = NewRibbonSkin<TRecordingSkin>();
    // The raw pointer has to be taken before release() empties the smart pointer in the next line.
    // A failed AddSkin ends SetUp there, so the scheme is not selected by a name the manager does
    // not know.
    recording = skin.get();
    ASSERT_GE(BarSkinManagerInstance()->AddSkin(skin.release()), 0);
    ribbon->SetColorSchemeName("Recording");
  }
  void TearDown() override {
    // The ribbon goes back to Blue before the manager drops the recording scheme, so it is not
    // left drawing with a skin that has been removed. The base fixture is torn down last because
    // the ribbon is still needed here.
    ribbon->SetColorSchemeName("Blue");
    BarSkinManagerInstance()->RemoveSkin(recording);
    RibbonOnForm::TearDown();
  }
  // Not owned by the fixture: the object was handed to the manager in SetUp, and TearDown uses
  // this pointer to take it out again.
  TRecordingSkin* recording = nullptr;
};

TEST_F(RibbonSkinFace, NumberedPartsReachTheirSchemeOperations) {
  struct Case {
    Integer part;
    // Null marks a part number that must draw nothing at all, here 9999.
    const char* op;
  };
  const Case kCases[] = {{3, "SmallButton"},       {6, "LargeButton"},     {30, "ProgressFill"},
                         {53, "Part53/0"},         {55, "Part53/2"},       {336, "QuickAccessMark"},
                         {450, "MenuBorder"},      {460, "GroupSeparator"}, {520, "FormBorderButton"},
                         {1000, "CollapsedGroup"}, {1001, "GlyphFrame"},   {9999, nullptr}};
  RibbonSurface surface(40, 40, clWhite);
  const TRect r{1, 2, 30, 20};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.part);
    recording->log.clear();
    // Each part gets the same rectangle and state 4. Finding both in the log shows that the ribbon
    // passes them on unchanged and does not adjust them for the part.
    ribbon->DrawBackground(surface.DC(), r, c.part, 4);
    if (!c.op) {
      EXPECT_TRUE(recording->log.empty());
      continue;
    }
    // This has to stop the test on a mismatch, because the lines below read log[0], which an empty
    // log does not have.
    ASSERT_EQ(recording->log.size(), 1u);
    EXPECT_EQ(recording->log[0].op, c.op);
    EXPECT_EQ(recording->log[0].r, r);
    if (recording->log[0].state >= 0) {
      EXPECT_EQ(recording->log[0].state, 4);
    }
  }
}

TEST_F(RibbonSkinFace, AGroupIsABodyOverACaptionBand) {
  RibbonSurface surface(100, 100, clWhite);
  // Part 1 is the one part here that takes two calls. Body and band share an edge and together
  // fill the whole rectangle, without a gap or an overlap.
  ribbon->DrawBackground(surface.DC(), TRect{0, 0, 80, 90}, 1, 2);
  ASSERT_EQ(recording->log.size(), 2u);
  // With a caption height of 14 the band is 17 high, so the body covers 0 to 73 and the band 73 to
  // 90.
  const Integer band = ribbon->GroupsCaptionHeight() + 3;
  EXPECT_EQ(recording->log[0].op, "GroupBody");
  EXPECT_EQ(recording->log[0].r, (TRect{0, 0, 80, 90 - band}));
  EXPECT_EQ(recording->log[1].op, "GroupBand");
  EXPECT_EQ(recording->log[1].r, (TRect{0, 90 - band, 80, 90}));
  // The caption text lies inside the band, 2 pixels from the left and 3 from the right and the
  // bottom. With a caption height of 14 it runs from 73 to 87.
  EXPECT_EQ(ribbon->GetCaptionRect(TRect{0, 0, 80, 90}, 1),
            (TRect{2, 87 - ribbon->GroupsCaptionHeight(), 77, 87}));
  // A part other than a group has no caption and answers with an empty rectangle. It is stored
  // first because IsRectEmpty takes an address.
  const TRect other = ribbon->GetCaptionRect(TRect{0, 0, 80, 90}, 3);
  EXPECT_TRUE(IsRectEmpty(&other));
}

TEST_F(RibbonSkinFace, ContentOffsetsAndGapsOfTheParts) {
  const Integer caption = ribbon->GroupsCaptionHeight();
  struct Case {
    Integer part;
    TRect offsets;
    Integer gap;
  };
  // The bottom offset of part 1 leaves room for the caption, so it follows the font: a caption
  // height of 14 gives 18. Part 460 is the opposite case, with a gap of 3 and no offsets.
  const Case kCases[] = {{1, {2, 2, 3, caption + 4}, 2}, {3, {3, 3, 3, 3}, 0},   {520, {3, 3, 3, 3}, 0},
                         {1000, {2, 2, 2, 2}, 0},       {1001, {7, 4, 7, 11}, 0}, {460, {}, 3},
                         {6, {}, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.part);
    EXPECT_EQ(ribbon->GetContentOffsets(c.part), c.offsets);
    EXPECT_EQ(ribbon->GetPartOffset(c.part), c.gap);
  }
  TqzCustomRibbonSkin* blue = RibbonSkin("Blue");
  // The ribbon has no colours of its own for this: it must answer with the colour of the scheme
  // selected in SetUp.
  EXPECT_EQ(ribbon->GetPartColor(10065, 0), recording->GetPartColor(10065, 0));
  EXPECT_NE(blue, nullptr);
  IqzSkin* skin = nullptr;
  ASSERT_EQ(ribbon->QueryInterface(IqzSkin::IID, reinterpret_cast<void**>(&skin)), S_OK);
  EXPECT_EQ(skin->GetSkinName(), "Recorded") << "the scheme names the ribbon's skin";
}

// The quick access toolbar's mark keeps the gap the scheme gives for the application button
// shown or not, above or below the ribbon.
TEST_F(RibbonSkinFace, TheQuickAccessMarkIndentAsksWhetherTheApplicationButtonShows) {
  TqzBar* quick = AddBar("Quick");
  quick->SetVisible(true);
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  Pump();
  // One painter serves all three checks. Its answer changes with the ribbon's settings, so it must
  // ask for them at each call and not keep them from its construction.
  TqzRibbonQuickAccessPainter painter(ribbon);
  // If the button did not show at the start, the first two checks would both see the case without
  // a button.
  ASSERT_TRUE(ribbon->GetViewInfo()->IsApplicationButtonShown(false));
  EXPECT_EQ(painter.MarkIndent(), 20);
  ribbon->GetApplicationButton()->SetVisible(false);
  EXPECT_EQ(painter.MarkIndent(), 10);
  ribbon->GetQuickAccessToolbar()->SetPosition(qtpBelowRibbon);
  // The two settings add up: 10 for the hidden button and 1 for the place below the ribbon.
  EXPECT_EQ(painter.MarkIndent(), 11);
}

// ---- The tab row -----------------------------------------------------------------------------

class RibbonTabRow : public RibbonOnForm {
 protected:
  // Lays the tab headers out in a row of the width.
  void LayOut(Integer AWidth) { TabRow()->Calculate(TRect{8, 0, 8 + AWidth, 24}); }
  // The width at which no tab has to give anything up. Laying out this sum less n makes a row that
  // lacks exactly n pixels.
  Integer OptimalSum() {
    Integer sum = 0;
    for (Integer i = 0; i < TabRow()->GetCount(); ++i) sum += TabRow()->GetItem(i)->GetOptimalWidth();
    return sum;
  }
  Integer Width(Integer Index) { return TabRow()->GetItem(Index)->GetWidth(); }
};

// A header's look: normal, hot, active, active and hot; selected by the keyboard its own (4), or
// the hot look while the ribbon is minimized.
TEST_F(RibbonTabRow, AHeaderSelectedByTheKeyboardHasALookOfItsOwn) {
  TqzRibbonTab* home = AddTab("Home");
  TqzRibbonTab* insert = AddTab("Insert");
  Pump();
  auto state = [&](Integer AIndex) { return TabRow()->GetItem(AIndex)->GetState(); };
  // Home was added first and is the active tab without being told so, hence 2 and not 0.
  EXPECT_EQ(state(0), 2);
  EXPECT_EQ(state(1), 0);
  ribbon->SetHotObject(insert);
  EXPECT_EQ(state(1), 1);
  ribbon->SetHotObject(home);
  EXPECT_EQ(state(0), 3);
  ribbon->SetHotObject(nullptr);

  TqzBarNavigationController* controller = NavigationControllerInstance();
  // Hiding the groups is what minimizes the ribbon. In that condition moving the selection to a
  // tab must not activate it, so Insert merely looks hot.
  ribbon->SetShowTabGroups(false);
  Pump();
  controller->MoveSelection(false, BarHelperRef(insert->GetAccessibilityHelper()));
  EXPECT_EQ(ribbon->GetActiveTab(), home) << "a minimized ribbon keeps its active tab";
  EXPECT_EQ(state(1), 1);
  // Navigation is ended before the groups come back, so the next MoveSelection to the same tab
  // starts afresh instead of finding it already selected.
  controller->EndKeyboardNavigation();
  ribbon->SetShowTabGroups(true);
  Pump();
  // The same call now also activates Insert, since its groups are on show. The state is therefore
  // 4 and not the 1 seen while minimized.
  controller->MoveSelection(false, BarHelperRef(insert->GetAccessibilityHelper()));
  EXPECT_EQ(ribbon->GetActiveTab(), insert);
  EXPECT_EQ(state(1), 4);
  EXPECT_EQ(TabRow()->GetItem(1)->GetFontState(), 3);
  if (const char* root = std::getenv("TAVREN_TEST_OUTPUT"); root && *root) {
    ribbon->SetColorSchemeName("Blue");
    Pump();
    UpdateAllWindows();
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), std::string(root) + "/ribbon-tab-keyboard-selected.png"));
  }
  controller->EndKeyboardNavigation();
  // Leaving the keyboard mode takes away the look of the selection but not the activation: Insert
  // falls back to 2, the plain active look, not to 0.
  EXPECT_EQ(state(1), 2);
}

TEST_F(RibbonTabRow, ATabThatFitsIsItsCaptionAndPaddingWideWithoutSeparator) {
  AddTab("Home");
  TqzRibbonTabViewInfo* info = TabRow()->GetItem(0);
  // Of the 27 pixels of padding a tab can give up 17 before its caption is cut, as the compressed
  // row below shows; the 10 that stay are the 10 counted in the least width.
  EXPECT_EQ(info->GetWidth(), info->GetTextWidth() + 27);
  EXPECT_EQ(TabRow()->GetSeparatorAlpha(), 0);
  EXPECT_TRUE(IsRectEmpty(&info->GetSeparatorRect()));
  EXPECT_FALSE(TabRow()->GetTruncated());
}

// The least width is the first three characters and 10, at least 27; three letters of another
// script are three whole letters, not three bytes.
TEST_F(RibbonTabRow, TheLeastWidthHoldsTheCaptionsFirstThreeLetters) {
  TFont* font = ribbon->GetFonts()->GetTabHeader();
  const struct {
    const char* caption;
    const char* lead;
  } kCases[] = {{"Home", "Hom"}, {"\u0428\u0428\u0428\u0428\u0428", "\u0428\u0428\u0428"}, {"Ab", "Ab"}};
  for (const auto& c : kCases) {
    // The captions pile up in one row, so the header that belongs to this case is the last one.
    AddTab(c.caption);
    TqzRibbonTabViewInfo* info = TabRow()->GetItem(TabRow()->GetCount() - 1);
    // The second caption tells letters from bytes: its letter takes two bytes in UTF-8, so a cut
    // after three bytes would fall inside the second letter. The third caption is shorter than
    // three letters and counts whole. The floor of 27 applies when the lead is narrower than 17
    // pixels.
    EXPECT_EQ(info->GetMinWidth(), std::max(TextWidthInFont(font, c.lead) + 10, 27)) << c.caption;
  }
}

TEST_F(RibbonTabRow, ACompressedRowGivesUpPaddingFirstThenCaptionPixelsFromTheLeft) {
  // Equal captions have equal optimal widths, so a difference between the two can come only from
  // how the odd pixel is shared.
  AddTab("Insert");
  AddTab("Insert");
  const Integer optimal = TabRow()->GetItem(0)->GetOptimalWidth();
  struct Case {
    // How many pixels the row is short of the sum of the optimal widths.
    Integer excess;
    Integer first, second;
    Byte alpha;
    bool truncated;
  };
  // Two tabs hold 2 x 17 = 34 pixels of spare padding. At 3 the odd pixel is taken from the right
  // tab, and the alpha is the used share, 3 x 255 / 34 = 22.5 before rounding. At 34 the padding
  // is used up and the separator is opaque. The 35th pixel comes out of the first caption, which
  // makes the row truncated, and the 36th out of the second.
  const Case kCases[] = {{3, optimal - 1, optimal - 2, static_cast<Byte>(MulDiv(3, 255, 34)), false},
                         {34, optimal - 17, optimal - 17, 255, false},
                         {35, optimal - 18, optimal - 17, 255, true},
                         {36, optimal - 18, optimal - 18, 255, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.excess);
    LayOut(OptimalSum() - c.excess);
    EXPECT_EQ(Width(0), c.first);
    EXPECT_EQ(Width(1), c.second);
    EXPECT_EQ(TabRow()->GetSeparatorAlpha(), c.alpha);
    EXPECT_EQ(TabRow()->GetTruncated(), c.truncated);
    // Even the last case stays above the least widths, so compressing is enough and nothing
    // scrolls.
    EXPECT_EQ(TabRow()->GetScrollButtons(), 0);
  }
}

TEST_F(RibbonTabRow, ARowNarrowerThanTheMinimumScrollsWithButtonsAtTheOpenEnds) {
  form->SetBounds(0, 0, 320, 400);
  for (Integer i = 0; i < 12; ++i) AddTab("Tab number " + std::to_string(i + 1));
  const TRect row = TabRow()->GetBounds();
  // The value is a set of bits: 1 for the left button, 2 for the right, 3 for both. A button shows
  // at an end behind which tabs are hidden.
  EXPECT_EQ(TabRow()->GetScrollButtons(), 2) << "at offset 0 only the right button";
  EXPECT_TRUE(TabRow()->GetTruncated());
  // The font height is negative, so its sign is dropped: a height of -11 makes a button 13 pixels
  // wide.
  const Integer buttonWidth = std::abs(ribbon->GetFonts()->GetTabHeader()->GetHeight()) + 2;
  EXPECT_EQ(TabRow()->GetScrollButtonRight(), (TRect{row.Right - buttonWidth, row.Top, row.Right, row.Bottom}));
  // Far beyond the end on purpose: the offset must be limited to the greatest one, not stored as
  // given.
  TabRow()->SetScrollOffset(10'000);
  EXPECT_EQ(TabRow()->GetScrollButtons(), 1) << "at the end only the left one";
  EXPECT_EQ(TabRow()->GetScrollOffset(), TabRow()->GetMaxScrollOffset());
  TabRow()->SetScrollOffset(TabRow()->GetMaxScrollOffset() / 2);
  EXPECT_EQ(TabRow()->GetScrollButtons(), 3);
  // A tab brought into view clears the scroll button beside it.
  TabRow()->SetScrollOffset(TabRow()->GetMaxScrollOffset());
  TqzRibbonTab* second = ribbon->GetTabs()->GetTab(1);
  TabRow()->MakeTabVisible(second);
  // The row scrolls back no further than needed. The tab stops at the inner edge of the button,
  // not at the edge of the row, where the button would cover it.
  EXPECT_EQ(TabRow()->Find(second)->GetBounds().Left, row.Left + buttonWidth);
  TabRow()->SetScrollOffset(0);
  TqzRibbonTab* tenth = ribbon->GetTabs()->GetTab(9);
  TabRow()->MakeTabVisible(tenth);
  EXPECT_EQ(TabRow()->Find(tenth)->GetBounds().Right, row.Right - buttonWidth);
  TqzRibbonTab* last = ribbon->GetTabs()->GetTab(11);
  // Index 11 is the twelfth and last tab. Activating it has to scroll by itself, without a call to
  // MakeTabVisible.
  last->SetActive(true);
  EXPECT_EQ(TabRow()->GetScrollOffset(), TabRow()->GetMaxScrollOffset()) << "the active tab scrolls into view";
}

// A tab wider than the row sticks out on both sides: the offset takes both corrections.
TEST_F(RibbonTabRow, ATabWiderThanTheRowTakesBothCorrections) {
  for (const char* caption : {"First", "Second", "Third"}) AddTab(caption);
  // The row is forced to 20 pixels, which is not the width the ribbon would give it. The update
  // stays open until the last check, so that the ribbon's own layout does not replace it.
  ribbon->BeginUpdate();
  LayOut(20);
  ASSERT_NE(TabRow()->GetScrollButtons(), 0);
  const Integer button = std::abs(ribbon->GetFonts()->GetTabHeader()->GetHeight()) + 2;
  // Scrolling past the first tab and 2 pixels more pushes the second tab's left edge out of the
  // row. The layout is run again so that the rectangles read below match this offset.
  TabRow()->SetScrollOffset(Width(0) + 2);
  LayOut(20);
  TqzRibbonTabViewInfo* second = TabRow()->GetItem(1);
  const TRect row = TabRow()->GetBounds();
  const TRect r = second->GetBounds();
  ASSERT_LT(r.Left, row.Left);
  ASSERT_GT(r.Right, row.Right);
  // Worked out before the call, because it starts from the old offset. If the tab began 2 pixels
  // left of the row and ended 10 right of it, with a button of 13, the offset would change by -(2
  // + 13) + (10 + 13) = 8. The result is then limited to the range that can be scrolled.
  const Integer expected = std::clamp(TabRow()->GetScrollOffset() - (row.Left - r.Left + button) +
                                          (r.Right - row.Right + button),
                                      0, TabRow()->GetMaxScrollOffset());
  TabRow()->MakeTabVisible(second->GetTab());
  EXPECT_EQ(TabRow()->GetScrollOffset(), expected);
  ribbon->EndUpdate();
}

TEST_F(RibbonTabRow, WithoutHeadersTheRibbonIsAsHighAsItsGroups) {
  AddTab("Home");
  // Tahoma 8 (height -11) writes 13-pixel rows; a row of groups is max(16 + 3 + 3, 13 + 3) = 22
  // high, a group caption 13 + 1 = 14. The groups: 3 x 22 + 2 + (14 + 1 + 3) = 86, with the site's
  // 3 + 4: 93. The tab headers: 2 x 11 + 2 = 24, of which the groups overlap the last line.
  const Integer groups = 93;
  // 24 - 1 + 93 = 116: the line that headers and groups share counts once.
  EXPECT_EQ(ribbon->GetHeight(), 24 - 1 + groups);
  ribbon->SetShowTabHeaders(false);
  // With no headers there is no shared line to take off, so the height is the full 93 and the site
  // starts at the top.
  EXPECT_EQ(ribbon->GetHeight(), groups);
  EXPECT_EQ(ribbon->GetGroupsSite()->GetBoundsRect(), (TRect{0, 0, ribbon->GetWidth(), groups}));
  ribbon->SetShowTabGroups(false);
  EXPECT_EQ(ribbon->GetHeight(), 1) << "a minimized ribbon without headers keeps one line";
}

// The groups' site takes no focus, so Tab passes over it to the form's own controls.
TEST_F(RibbonTabRow, TheGroupsSiteIsNoTabStop) { EXPECT_FALSE(ribbon->GetGroupsSite()->GetTabStop()); }

}  // namespace

// ---- Pictures --------------------------------------------------------------------------------

namespace {

// The Blue scheme cut while the screen has 256 colours.
class TLowColourSkin : public TqzCustomRibbonSkin {
  TAVREN_CLASS(TLowColourSkin, TqzCustomRibbonSkin)
 public:
  TLowColourSkin() : TqzCustomRibbonSkin("Low colour") {}
  String SchemeName() override { return "Low colour"; }
  // The same atlases as Blue, so what differs in the pictures comes from the colour depth at which
  // they were cut.
  GpBitmap* LoadSchemeImage() override { return LoadRibbonAtlas("RIBBONBLUE"); }
  GpBitmap* LoadFormImage() override { return LoadRibbonAtlas("FORMBLUE"); }
};
TAVREN_CLASS_IMPL(TLowColourSkin)

class RibbonPictures : public RibbonOnForm {
 protected:
  // Without the output directory this returns before Pump, so a check that follows a call must not
  // depend on messages being handled here.
  void Save(const std::string& AName) {
    const char* root = std::getenv("TAVREN_TEST_OUTPUT");
    if (!root || !*root) return;
    Pump();
    EXPECT_TRUE(screen.SaveWindowPng(form->GetHandle(), std::string(root) + "/" + AName + ".png"));
  }
};

TEST_F(RibbonPictures, TwoTabsInEachSchemeWithHeadersShownAndHidden) {
  // The depth counts while the scheme is being created, so it is lowered just around that and set
  // back to 32 before the ribbon draws.
  SetScreenBitsPerPixel(8);
  auto lowColour = NewRibbonSkin<TLowColourSkin>();
  SetScreenBitsPerPixel(32);
  // Kept for RemoveSkin at the end, as the smart pointer is empty after release().
  TqzCustomRibbonSkin* low = lowColour.get();
  ASSERT_GE(BarSkinManagerInstance()->AddSkin(lowColour.release()), 0);
  form->SetBounds(0, 0, 520, 300);
  form->SetCaption("Ribbon");
  AddTab("Home");
  AddTab("View")->SetActive(true);
  struct Case {
    const char* scheme;
    const char* file;
  };
  const Case kCases[] = {{"Blue", "blue"}, {"Black", "black"}, {"Silver", "silver"}, {"Low colour", "low-colour"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.scheme);
    ribbon->SetColorSchemeName(c.scheme);
    // The previous round left the headers hidden, and the header's rectangle is needed below.
    ribbon->SetShowTabHeaders(true);
    Save("ribbon-two-tabs-" + std::string(c.file));
    // The active header's lower edge opens onto the groups area: no line between them.
    const TRect header = TabRow()->GetItem(1)->GetBounds();
    const TRect site = ribbon->GetGroupsSite()->GetBoundsRect();
    // The site starts on the header's last line. This overlap of one pixel lets the active header
    // cover the border between them.
    EXPECT_EQ(site.Top, header.Bottom - 1);
    ribbon->SetShowTabHeaders(false);
    Save("ribbon-headers-hidden-" + std::string(c.file));
  }
  // The loop ends with the low colour scheme selected, so the ribbon must leave it before it is
  // removed.
  ribbon->SetColorSchemeName("Blue");
  BarSkinManagerInstance()->RemoveSkin(low);
}

TEST_F(RibbonPictures, CompressedAndScrolledTabRows) {
  form->SetBounds(0, 0, 420, 300);
  for (const char* caption : {"Home", "Insert", "Page Layout", "References", "Mailings", "Review"}) AddTab(caption);
  // Six captions in this width are squeezed but still above their least widths: separators show,
  // scroll buttons do not. The twelve captions in the narrower form below go past that point.
  EXPECT_GT(TabRow()->GetSeparatorAlpha(), 0);
  EXPECT_EQ(TabRow()->GetScrollButtons(), 0);
  Save("ribbon-tabs-compressed");
  for (const char* caption : {"Developer", "Add-Ins", "Format", "Design", "Layout", "Data"}) AddTab(caption);
  form->SetBounds(0, 0, 320, 300);
  EXPECT_EQ(TabRow()->GetScrollButtons(), 2);
  Save("ribbon-tabs-scrolled");
}

// Compared with a glyph of one pixel in the middle, only the place 9 pixels inside the button
// changes: the program's icon fills it.
TEST_F(RibbonPictures, AnApplicationButtonWithoutAGlyphShowsTheProgramsIconInside) {
  AddTab("Home");
  TqzBar* quick = manager->GetBars()->AddBar();
  quick->SetVisible(true);
  ribbon->GetQuickAccessToolbar()->SetToolbar(quick);
  ASSERT_TRUE(ribbon->GetViewInfo()->IsApplicationButtonShown(false));
  const TRect button = ribbon->GetViewInfo()->GetApplicationButtonImageRect();
  // Reads the button's place row by row, so the pixel at x, y is found at y * width + x. Messages
  // and painting are finished first, otherwise the old look could be read.
  auto pixels = [&] {
    Pump();
    UpdateWindow(ribbon->GetHandle());
    std::vector<COLORREF> result;
    HDC dc = GetDC(ribbon->GetHandle());
    for (Integer y = button.Top; y < button.Bottom; ++y)
      for (Integer x = button.Left; x < button.Right; ++x) result.push_back(GetPixel(dc, x, y));
    ReleaseDC(ribbon->GetHandle(), dc);
    return result;
  };
  const std::vector<COLORREF> withIcon = pixels();
  Save("ribbon-application-button-icon");
  TBitmap dot;
  dot.SetPixelFormat(pf32bit);
  dot.SetSize(1, 1);
  // Stretched, the single pixel could spread over the button and would no longer serve as a nearly
  // bare picture to compare with.
  ribbon->GetApplicationButton()->SetStretchGlyph(false);
  ribbon->GetApplicationButton()->SetGlyph(&dot);
  const std::vector<COLORREF> bare = pixels();
  Integer inside = 0, outside = 0;
  for (Integer y = 0; y < button.Height(); ++y)
    for (Integer x = 0; x < button.Width(); ++x) {
      if (withIcon[y * button.Width() + x] == bare[y * button.Width() + x]) continue;
      // For a button 40 pixels wide, columns 9 to 30 count as inside. Pixels that are equal in
      // both pictures were skipped above, so just the differences are sorted.
      const bool in = x >= 9 && y >= 9 && x < button.Width() - 9 && y < button.Height() - 9;
      ++(in ? inside : outside);
    }
  // For a button of 40 x 40 more than 200 pixels must differ, which a stray dot or a thin line
  // would not reach.
  EXPECT_GT(inside, button.Width() * button.Height() / 8) << "the icon covers much of its place";
  EXPECT_EQ(outside, 0);
}

}  // namespace
