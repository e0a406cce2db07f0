/*
 * Checks the status bar panel styles by adding them to a test status bar, setting their properties
 * and drawing them on the bar's bitmap canvas. Results are read back as minimum widths, recorded
 * frames, refresh counts and single pixels, so the pixel tests paint the canvas white before each
 * draw to tell new output from old. The lock key toggles are state shared between tests, and a
 * test that changes them first declares a guard that switches them off again. The last test
 * asserts nothing: it paints the styles through three ribbon schemes and saves the picture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "RibbonTestSupport.h"
#include "StatusBarFixture.h"
#include "rtl/ClassRegistry.h"
#include "rtl/TypInfo.h"
#include "user/Input.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

namespace {

// The low bit of a key's entry in the thread's keyboard table is its toggle state. The whole table
// is read first because SetKeyboardState replaces all 256 entries, and the other keys must keep
// theirs.
void SetToggled(int Key, bool On) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[Key] = On ? 1 : 0;
  SetKeyboardState(keys);
}

// Switches the four lock keys off when the scope ends, also when a failed ASSERT leaves the test
// early. It does not bring back earlier states; off is the state the next test starts from.
// Declared first in a test, it is destroyed last, after the status bar.
struct ToggleReset {
  ~ToggleReset() {
    for (int key : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL, VK_INSERT}) SetToggled(key, false);
  }
};

TEST(StatusBarPanelStyles, TheFourStylesAreRegisteredUnderTheirNames) {
  TkvRegisteredClasses* styles = RegisteredStatusBarPanelStyles();
  // Stops the test on a wrong count, since the loop below reads exactly four entries. The order of
  // registration is checked along with the names.
  ASSERT_EQ(styles->Count(), 4);
  const std::pair<TClass, const char*> expected[] = {
      {TqzStatusBarTextPanelStyle::ClassInfo(), "Text Panel"},
      {TqzStatusBarContainerPanelStyle::ClassInfo(), "Container Panel"},
      {TqzStatusBarKeyboardStatePanelStyle::ClassInfo(), "Keyboard State Panel"},
      {TqzStatusBarStateIndicatorPanelStyle::ClassInfo(), "State Indicator Panel"}};
  for (Integer i = 0; i < 4; ++i) {
    EXPECT_EQ(styles->ClassAt(i), expected[i].first);
    EXPECT_EQ(styles->DescriptionAt(i), expected[i].second);
  }
  // The container control has to be found by its class name, as streaming creates components from
  // the names stored in a form.
  EXPECT_TRUE(static_cast<bool>(GetClass("TqzStatusBarContainerControl")));
}

// A new style of each kind leaves its defaulted properties out of a stored form.
TEST(StatusBarPanelStyles, NewStylesStoreNoneOfTheirDefaults) {
  TTestStatusBar bar(nullptr);
  // Braced initializers are evaluated from left to right, so the panels are added in the order
  // written. The keyboard style is therefore entry 2, which the cast after the loop relies on.
  const std::pair<TqzStatusBarPanelStyle*, std::vector<const char*>> kCases[] = {
      {bar.AddPanel<TqzStatusBarTextPanelStyle>(),
       {"Alignment", "AutoHint", "ImageIndex", "EllipsisType", "ParentFont"}},
      {bar.AddPanel<TqzStatusBarStateIndicatorPanelStyle>(), {"Spacing"}},
      {bar.AddPanel<TqzStatusBarKeyboardStatePanelStyle>(), {"KeyboardStates", "FullRect", "ParentFont"}},
      {bar.AddPanel<TqzStatusBarContainerPanelStyle>(), {"AlignControl"}}};
  for (const auto& [style, names] : kCases) {
    for (const char* name : names) {
      const TPropInfo* info = GetPropInfo(style, name);
      ASSERT_NE(info, nullptr) << name;
      EXPECT_TRUE(IsDefaultPropValue(style, info)) << style->ClassName() << "." << name;
    }
    // Color is judged by its stored flag instead of a default value: a style whose colour was
    // never assigned must not write one.
    if (const TPropInfo* color = GetPropInfo(style, "Color")) {
      EXPECT_FALSE(IsStoredProp(style, color));
    }
  }
  // The counterpart to the loop: narrowing the set to Insert alone must make the property differ
  // from its default. Without this, a check that called everything default would pass.
  auto* keyboard = static_cast<TqzStatusBarKeyboardStatePanelStyle*>(kCases[2].first);
  keyboard->SetKeyboardStates(TqzStatusBarKeyboardStates{qzksInsert});
  EXPECT_FALSE(IsDefaultPropValue(keyboard, GetPropInfo(keyboard, "KeyboardStates")));
}

// The width is the spacing plus, for each visible lamp, the lamp and another spacing. Two lamps of
// 17 pixels at spacing 4 give 4 + 2 * 21 = 46.
TEST(StatusBarPanelStyles, IndicatorPanelsAreAsWideAsTheirVisibleLamps) {
  TTestStatusBar bar(nullptr);
  auto* style = bar.AddPanel<TqzStatusBarStateIndicatorPanelStyle>();
  // An empty list has a fixed width of its own, unlike a list whose lamps are all hidden, which
  // shrinks to the spacing.
  EXPECT_EQ(style->GetMinWidth(), 20);  // no items
  TqzStatusBarStateIndicatorItem* first = style->GetIndicators()->Add();
  TqzStatusBarStateIndicatorItem* second = style->GetIndicators()->Add();
  // The sums below are written with 17, so they mean nothing if the bitmap has another width.
  ASSERT_EQ(first->GetIndicatorBitmap()->GetWidth(), 17);
  EXPECT_EQ(first->GetIndicatorBitmap()->GetHeight(), 8);
  EXPECT_EQ(style->GetMinWidth(), 4 + 2 * (17 + 4));
  first->SetVisible(false);
  second->SetVisible(false);
  EXPECT_EQ(style->GetMinWidth(), 4);  // all hidden: the spacing alone
  second->SetVisible(true);
  second->SetIndicatorType(sitGreen);
  // The spacing counts on both sides of the one visible lamp: 6 + 17 + 6 = 29.
  style->SetSpacing(6);
  EXPECT_EQ(style->GetMinWidth(), 6 + 17 + 6);
  EXPECT_FALSE(style->AllowsFreeWidth());

  // Drawn: the green lamp where the hidden one would have been, its corners transparent.
  bar.canvasBitmap.GetkvCanvas()->FillWithColor(TRect{0, 0, 200, 30}, clWhite);
  // The lamp starts at x = 6, because the hidden one takes no room, and at y = (20 - 8) / 2 = 6.
  // So (14, 10) lies in its body and (6, 6) is its top left corner.
  style->DrawContent(bar.StatusBarCanvas(), TRect{0, 0, 60, 20}, &bar.painter);
  HDC dc = bar.canvasBitmap.GetCanvas()->GetHandle();
  EXPECT_EQ(GetPixel(dc, 6 + 8, 10), RGB(0, 0xFF, 0));  // body
  EXPECT_EQ(GetPixel(dc, 6, 6), ColorToRGB(clBtnFace));  // transparent corner: the panel shows
}

TEST(StatusBarPanelStyles, KeyboardCellsReadTheToggleStatesAndMeasureTheirCaptions) {
  ToggleReset reset;
  TTestStatusBar bar(nullptr);
  auto* style = bar.AddPanel<TqzStatusBarKeyboardStatePanelStyle>();
  TkvCanvas* canvas = bar.StatusBarCanvas();
  // Cells are measured with the font selected in the canvas, so the style's font must be there
  // before the first width is asked for.
  canvas->AssignFont(style->GetFont());
  auto cell = [&](TqzStatusBarKeyboardState s) { return style->GetAppearance(s)->CellWidth(canvas); };
  // The cell fits the wider of the two captions, so switching Insert does not change the layout.
  EXPECT_EQ(cell(qzksInsert), std::max(canvas->TextWidthOf("OVR"), canvas->TextWidthOf("INS")) + 4);
  // Four cells with 2 extra pixels each for their frames, and three gaps of 3 pixels between them:
  // 17 pixels on top of the cell widths.
  const Integer framed = cell(qzksCapsLock) + cell(qzksNumLock) + cell(qzksScrollLock) + cell(qzksInsert) + 4 * 2 + 3 * 3;
  EXPECT_EQ(style->GetMinWidth(), framed);
  EXPECT_TRUE(style->DrawsItemFrames());

  // Frames: each cell 2 pixels wider than its caption, 3 pixels apart.
  style->DrawContent(canvas, TRect{0, 0, 200, 20}, &bar.painter);
  // The frames are indexed next, which needs them to exist.
  ASSERT_EQ(bar.painter.frames.size(), 4u);
  EXPECT_EQ(bar.painter.frames[0], (TRect{0, 0, cell(qzksCapsLock) + 2, 20}));
  EXPECT_EQ(bar.painter.frames[1].Left, cell(qzksCapsLock) + 2 + 3);

  // FullRect: exact cells, no frames, and every panel is reported changed.
  style->SetFullRect(true);
  EXPECT_FALSE(style->DrawsItemFrames());
  // Only the 2 frame pixels of each cell go, 8 in all; the three gaps stay.
  EXPECT_EQ(style->GetMinWidth(), framed - 4 * 2);
  bar.painter.frames.clear();
  style->DrawContent(canvas, TRect{0, 0, 200, 20}, &bar.painter);
  EXPECT_TRUE(bar.painter.frames.empty());

  // Without states: 50 pixels wide, and only the panel's background is drawn.
  style->SetFullRect(false);
  style->SetKeyboardStates(TqzStatusBarKeyboardStates{});
  EXPECT_EQ(style->GetMinWidth(), 50);
  bar.painter.frames.clear();
  // The painter has counted the fills of the earlier draws too, so only the difference tells what
  // the next draw did.
  const int fills = bar.painter.panelFills;
  canvas->FillWithColor(TRect{0, 0, 200, 30}, clWhite);
  style->DrawContent(canvas, TRect{0, 0, 60, 20}, &bar.painter);
  EXPECT_TRUE(bar.painter.frames.empty());
  EXPECT_EQ(bar.painter.panelFills, fills + 1);
  HDC dc = bar.canvasBitmap.GetCanvas()->GetHandle();
  // Counts every pixel that is not the panel's face colour. The canvas was white, so a spot left
  // unpainted counts as well as a stray caption.
  Integer inked = 0;
  for (Integer y = 0; y < 20; ++y)
    for (Integer x = 0; x < 60; ++x) inked += GetPixel(dc, x, y) != ColorToRGB(clBtnFace);
  EXPECT_EQ(inked, 0);
}

TEST(StatusBarPanelStyles, InsertReadsOvrInTheActiveColourWhenToggledOn) {
  ToggleReset reset;
  TTestStatusBar bar(nullptr);
  auto* style = bar.AddPanel<TqzStatusBarKeyboardStatePanelStyle>();
  style->SetKeyboardStates(TqzStatusBarKeyboardStates{qzksInsert});
  style->SetFullRect(true);
  // Only the toggled-on state uses this colour; the off case below expects the shadow colour.
  style->GetInsertKeyAppearance()->SetActiveFontColor(clRed);
  TkvCanvas* canvas = bar.StatusBarCanvas();
  struct Case {
    bool on;
    COLORREF ink;
    Integer width;
  };
  // The expected caption widths come from this canvas, so it needs the style's font before the
  // cases are built.
  canvas->AssignFont(style->GetFont());
  const Case cases[] = {{true, RGB(0xFF, 0, 0), canvas->TextWidthOf("OVR")},
                        {false, ColorToRGB(clBtnShadow), canvas->TextWidthOf("INS")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.on);
    SetToggled(VK_INSERT, c.on);
    canvas->FillWithColor(TRect{0, 0, 200, 30}, clWhite);
    style->DrawContent(canvas, TRect{0, 0, 60, 20}, &bar.painter);
    // The caption's ink is the chosen colour, and its inked columns span the caption's width.
    HDC dc = bar.canvasBitmap.GetCanvas()->GetHandle();
    // Start values outside the scanned area: if nothing is inked, the span comes to -1 - 1000 + 1
    // = -1000 and the width check fails.
    Integer left = 1000, right = -1;
    bool inkFound = false;
    for (Integer y = 0; y < 20; ++y)
      for (Integer x = 0; x < 60; ++x) {
        const COLORREF p = GetPixel(dc, x, y);
        if (p == ColorToRGB(clBtnFace) || p == ColorToRGB(clWhite)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        // Every inked pixel widens the span, but only a pure one proves the colour, as smoothed
        // glyph edges may blend with the background.
        inkFound = inkFound || p == c.ink;
      }
    EXPECT_TRUE(inkFound);
    // The tolerance allows for the blank columns a glyph can have at its sides, which the measured
    // text width includes.
    EXPECT_NEAR(right - left + 1, c.width, 2);
  }
}

TEST(StatusBarPanelStyles, TheNotifierPollsToggleChangesAndKeepsItsKeysInOrder) {
  ToggleReset reset;
  TTestStatusBar bar(nullptr);
  auto* style = bar.AddPanel<TqzStatusBarKeyboardStatePanelStyle>();
  TqzStatusBarKeyboardStateNotifier* notifier = style->GetNotifier();
  ASSERT_EQ(notifier->KeyCount(), 4);
  // Nothing has been toggled since the style was made, so this poll must not refresh the bar.
  notifier->Poll(nullptr);
  EXPECT_EQ(bar.refreshes, 0);
  SetToggled(VK_NUMLOCK, true);
  notifier->Poll(nullptr);
  // The second poll finds the state the first one already noted and stays quiet.
  notifier->Poll(nullptr);
  EXPECT_EQ(bar.refreshes, 1);  // one change, one refresh
  notifier->RemoveKey(VK_NUMLOCK);
  // Caps Lock is still in the list, so adding it moves it instead of doubling it: 4 keys less Num
  // Lock stay 3.
  notifier->AddKey(VK_CAPITAL);  // re-added at the end
  ASSERT_EQ(notifier->KeyCount(), 3);
  EXPECT_EQ(notifier->KeyCodeAt(0), VK_SCROLL);
  EXPECT_EQ(notifier->KeyCodeAt(1), VK_INSERT);
  EXPECT_EQ(notifier->KeyCodeAt(2), VK_CAPITAL);
}

TEST(StatusBarPanelStyles, AutoHintIsOnInOneTextPanelAtMost) {
  TTestStatusBar bar(nullptr);
  auto* first = bar.AddPanel<TqzStatusBarTextPanelStyle>();
  auto* second = bar.AddPanel<TqzStatusBarTextPanelStyle>();
  bar.AddPanel<TqzStatusBarStateIndicatorPanelStyle>();
  first->SetAutoHint(true);
  // Turning the flag on in one text panel turns it off in the other, so the last one set wins.
  second->SetAutoHint(true);
  EXPECT_FALSE(first->GetAutoHint());
  EXPECT_TRUE(second->GetAutoHint());
  // Copying a style copies its settings, the hint flag through the same rule.
  first->SetEllipsisType(qzetSmartPath);
  first->SetColor(clRed);
  // The first style's flag is off by now, so the copy clears the second one's and no panel is left
  // with it.
  second->Assign(first);
  EXPECT_EQ(second->GetEllipsisType(), qzetSmartPath);
  EXPECT_EQ(second->GetColor(), clRed);
  EXPECT_FALSE(second->GetAutoHint());
  EXPECT_EQ(first->GetImageIndex(), -1);
}

// A copied colour is assigned in the copy even when the copy already stores that value: copying
// red again onto a style that was given red, or black onto a new style, which stores black.
TEST(StatusBarPanelStyles, CopyingAnAssignedColourAssignsItEvenWhenTheValueIsAlreadyStored) {
  TTestStatusBar bar(nullptr);
  auto* red = bar.AddPanel<TqzStatusBarTextPanelStyle>();
  red->SetColor(clRed);
  auto* black = bar.AddPanel<TqzStatusBarStateIndicatorPanelStyle>();
  black->SetColor(clRed);
  // Going through red makes black a real change of value, so the source holds an assigned black
  // and not merely the initial one.
  black->SetColor(clBlack);
  const std::pair<TqzStatusBarPanelStyle*, TColor> kCases[] = {{red, clRed}, {black, clBlack}};
  for (const auto& [source, colour] : kCases) {
    SCOPED_TRACE(source->ClassName());
    auto* target = bar.AddPanel<TqzStatusBarTextPanelStyle>();
    // The first round copies onto a new style, the second onto one that already holds the same
    // colour.
    for (int copy = 0; copy < 2; ++copy) {
      target->Assign(source);
      // An unassigned style answers with the status bar's colour, so a copy that took the value
      // but not its assignment would fail here.
      EXPECT_EQ(target->GetColor(), colour) << copy;
      EXPECT_TRUE(IsStoredProp(target, GetPropInfo(target, "Color"))) << copy;
    }
  }
}

// Sees the text panel's rectangle and text, and puts its own text in their place.
struct TextProbe : TObject {
  TRect offered{0, 0, 0, 0};
  String seen;
  // AText works both ways: it arrives holding the panel's text and leaves holding what is drawn.
  void GetText(TObject*, TRect R, String& AText) {
    offered = R;
    seen = AText;
    AText = "HHH";
  }
};

// A text panel draws its image at the left, centred, and moves the text right by it; an image
// index outside the list draws none. The handler sees the text rectangle inside 2-pixel margins,
// and its text is drawn, aligned, in the style font's colour.
TEST(StatusBarPanelStyles, TextPanelsPlaceTheirImageAndDrawTheTextTheHandlerGives) {
  // Declared before the bar and so destroyed after it, because the bar points to images made for
  // this owner.
  TComponent owner(nullptr);
  TTestStatusBar bar(nullptr);
  bar.images = NewColourImages(&owner, 8, 0);  // image 0 is navy
  bar.font.SetColor(clRed);
  auto* style = bar.AddPanel<TqzStatusBarTextPanelStyle>();
  bar.Panel(0)->text = "Ready";
  TextProbe probe;
  style->SetOnGetText(MakeEvent<&TextProbe::GetText>(&probe));
  TkvCanvas* canvas = bar.StatusBarCanvas();
  HDC dc = bar.canvasBitmap.GetCanvas()->GetHandle();
  const TRect r{10, 2, 130, 22};
  struct Case {
    Integer imageIndex;
    TAlignment alignment;
    bool image;
  };
  // One image that exists, one index past the list and the -1 of no image, each with a different
  // alignment.
  for (const Case& c : {Case{0, taLeftJustify, true}, Case{8, taRightJustify, false}, Case{-1, taCenter, false}}) {
    SCOPED_TRACE(c.imageIndex);
    style->SetImageIndex(c.imageIndex);
    style->SetAlignment(c.alignment);
    canvas->FillWithColor(TRect{0, 0, 200, 30}, clWhite);
    style->DrawContent(canvas, r, &bar.painter);
    // With r from 10 to 130, the text starts at 10 + 10 + 2 = 22 beside an image and at 12 without
    // one; it ends at 128 in both cases.
    const TRect text{r.Left + (c.image ? 8 + 2 : 0) + 2, r.Top, r.Right - 2, r.Bottom};
    EXPECT_EQ(probe.offered, text);
    EXPECT_EQ(probe.seen, "Ready");
    // The 8 x 8 image at (Left + 1, (Top + Bottom) div 2 - 4).
    EXPECT_EQ(GetPixel(dc, r.Left + 1, 8) == ColorToRGB(clNavy), c.image);
    // The middle is (2 + 22) / 2 = 12, so the image covers rows 8 to 15 and columns 11 to 18. The
    // check above reads its first corner, this one the opposite corner.
    EXPECT_EQ(GetPixel(dc, r.Left + 8, 15) == ColorToRGB(clNavy), c.image);
    // The handler's text: red ink inside the text rectangle, at its side or in its middle.
    Integer left = 1000, right = -1;
    bool red = false;
    for (Integer y = r.Top; y < r.Bottom; ++y)
      for (Integer x = r.Left; x < r.Right; ++x) {
        const COLORREF p = GetPixel(dc, x, y);
        // White is not skipped: a pixel of the rectangle that the style failed to paint would
        // count as ink and upset the bounds.
        if (p == ColorToRGB(clBtnFace) || p == ColorToRGB(clNavy)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        red = red || p == ColorToRGB(clRed);
      }
    // Without ink, left and right still hold their start values and the comparisons below would
    // say nothing.
    ASSERT_TRUE(red);
    EXPECT_GE(left, text.Left);
    EXPECT_LT(right, text.Right);
    if (c.alignment == taLeftJustify) {
      EXPECT_LE(left - text.Left, 2);
    } else if (c.alignment == taRightJustify) {
      // right is the last inked column while text.Right lies one past the end, hence the 1.
      EXPECT_LE(text.Right - 1 - right, 2);
    } else {
      // Both sides are twice the centre, which avoids halving odd sums; the tolerance of 3 is thus
      // one and a half pixels.
      EXPECT_NEAR(left + right + 1, text.Left + text.Right, 3);
    }
  }
}

TEST(StatusBarPanelStyles, ParentFontFollowsTheStatusBarUntilTheStyleGetsItsOwn) {
  TTestStatusBar bar(nullptr);
  bar.font.SetSize(11);
  auto* style = bar.AddPanel<TqzStatusBarTextPanelStyle>();
  EXPECT_TRUE(style->GetParentFont());
  EXPECT_EQ(style->GetFont()->GetSize(), 11);
  // Editing the font in place is enough to end the link to the status bar's font; no separate call
  // clears ParentFont.
  style->GetFont()->SetSize(14);
  EXPECT_FALSE(style->GetParentFont());
  EXPECT_TRUE(style->IsFontStored());
  // Switching back drops the style's own size of 14 in favour of the bar's 11.
  style->SetParentFont(true);
  EXPECT_EQ(style->GetFont()->GetSize(), 11);
  EXPECT_EQ(style->GetColor(), clBtnFace);  // unassigned: the status bar's
  EXPECT_FALSE(style->IsColorStored());
}

TEST(StatusBarPanelStyles, AContainerMadeWhileLoadingIsLinkedByTheLoadedValue) {
  TComponent owner(nullptr);
  auto* bar = new TTestStatusBar(&owner);
  // Between Updating and Updated the bar counts as being loaded, and a container style then makes
  // no control of its own. The control from the stored form is to be linked instead, and a second
  // one would be left over.
  bar->Updating();
  auto* style = bar->AddPanel<TqzStatusBarContainerPanelStyle>();
  EXPECT_EQ(style->GetContainer(), nullptr);
  auto* loaded = new TqzStatusBarContainerControl(&owner);
  loaded->SetName("StatusBarContainer0");
  style->SetContainer(FindContainerControl(bar, "StatusBarContainer0"));
  bar->Updated();
  ASSERT_EQ(style->GetContainer(), loaded);
  // The link runs both ways: the style knows its control and the control its style.
  EXPECT_EQ(loaded->GetPanelStyle(), style);

  // The last panel of a status bar with a size grip gives its control less room.
  loaded->SetParent(bar);
  bar->sizeGrip = true;
  style->DrawContent(bar->StatusBarCanvas(), TRect{10, 2, 110, 22}, &bar->painter);
  // The panel is 110 - 10 = 100 pixels wide, and 13 of them are kept free for the grip.
  EXPECT_EQ(loaded->GetWidth(), 100 - 13);
  // A control placed on the container fills it.
  auto* child = new TPanel(&owner);
  child->SetParent(loaded);
  // Drawing is also what places the control, so the child takes its size after this second call:
  // 87 by 22 - 2 = 20.
  style->DrawContent(bar->StatusBarCanvas(), TRect{10, 2, 110, 22}, &bar->painter);
  EXPECT_EQ(child->GetWidth(), 87);
  EXPECT_EQ(child->GetHeight(), 20);

  // Freeing the control takes the panel's style away.
  delete loaded;
  EXPECT_EQ(bar->Panel(0)->GetPanelStyle(), nullptr);
}

TEST(StatusBarPanelStyles, AContainerStyleMakesItsControlAndFreesItWithTheStyle) {
  TComponent owner(nullptr);
  auto* bar = new TTestStatusBar(&owner);
  auto* style = bar->AddPanel<TqzStatusBarContainerPanelStyle>();
  // Outside loading, the style makes its control at once, with the bar as parent and the bar's
  // owner as owner.
  TqzStatusBarContainerControl* container = style->GetContainer();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->GetParent(), bar);
  EXPECT_EQ(container->GetOwner(), &owner);
  // Its window comes without scroll bars.
  TForm form(nullptr, 0);
  // A window handle can only be made under a parent that has one, so the bar sits on a form for
  // this check.
  bar->SetParent(&form);
  container->HandleNeeded();
  EXPECT_EQ(container->GetHScrollBar(), nullptr);
  EXPECT_EQ(container->GetVScrollBar(), nullptr);
  // The form is destroyed before the owner and would free the controls still on it, including the
  // bar, which belongs to the owner.
  bar->SetParent(nullptr);
  EXPECT_TRUE(style->CanBeRemoved());
  ChangePanelStyleClass(bar->Panel(0), TqzStatusBarContainerPanelStyle::ClassInfo());  // the same class: kept
  EXPECT_EQ(bar->Panel(0)->GetPanelStyle(), style);
  const Integer components = owner.GetComponentCount();
  // A different class replaces the style and frees the old one with its control, so neither
  // pointer may be used from here on. The component count falls by that one control.
  ChangePanelStyleClass(bar->Panel(0), TqzStatusBarTextPanelStyle::ClassInfo());
  EXPECT_EQ(owner.GetComponentCount(), components - 1);
}

}  // namespace

namespace {

// Draws the status bar through a ribbon scheme: its background, panels and separators.
class TSkinnedStatusBarPainter : public TTestStatusBarPainter {
 public:
  // The skin is only borrowed; the painter never frees it and must not be used after it is gone.
  explicit TSkinnedStatusBarPainter(TqzCustomRibbonSkin* ASkin) : skin(ASkin) {}
  void DrawPanel(IqzStatusBarSite*, TqzStatusBarPanel* Panel, TkvCanvas* Canvas, const TRect& R) override {
    skin->DrawStatusBarPanel(Canvas->DCHandle(), R, Panel->GetIndex() == 0);
    // The first panel has no neighbour on its left, so the separator goes on the left edge of the
    // later ones only.
    if (Panel->GetIndex() > 0) skin->DrawStatusBarSeparator(Canvas->DCHandle(), TRect{R.Left, R.Top, R.Left + 3, R.Bottom});
  }
  // A cell gets a 2-pixel line at its right edge here instead of a full frame.
  void DrawCellFrame(IqzStatusBarSite*, Integer, const TRect& R, TkvCanvas* Canvas) override {
    skin->DrawStatusBarSeparator2(Canvas->DCHandle(), TRect{R.Right - 2, R.Top, R.Right, R.Bottom});
  }
  void DrawBackground(IqzStatusBarSite*, TkvCanvas* Canvas, const TRect& R) override {
    skin->DrawStatusBarBackground(Canvas->DCHandle(), R);
  }
  TqzCustomRibbonSkin* skin;
};

TEST(StatusBarPanelStyles, PictureOfTheStylesOnEachScheme) {
  ToggleReset reset;
  // Two keys on and two off, so the picture shows keyboard cells in both states.
  SetToggled(VK_NUMLOCK, true);
  SetToggled(VK_INSERT, true);
  // Three strips of 30 pixels, each holding a 22-pixel bar. They start at y = 4, 34 and 64, so the
  // last ends at 86 of 90.
  RibbonSurface sheet(520, 3 * 30, clWhite);
  Integer y = 4;
  for (const char* scheme : {"Blue", "Black", "Silver"}) {
    TqzCustomRibbonSkin* skin = RibbonSkin(scheme);
    TTestStatusBar bar(nullptr);
    bar.font.SetName("Tahoma");
    // Group text reads well on the light bars; the dark one takes white.
    bar.font.SetColor(std::string(scheme) == "Black" ? clWhite : skin->GetPartColor(10133, 0));
    TSkinnedStatusBarPainter painter(skin);
    auto* text = bar.AddPanel<TqzStatusBarTextPanelStyle>();
    bar.Panel(0)->text = "Converting clip 3 of 7: holiday-video.mp4";
    text->SetEllipsisType(qzetTruncate);
    auto* lamps = bar.AddPanel<TqzStatusBarStateIndicatorPanelStyle>();
    for (TqzStatusBarStateIndicatorType type : {sitGreen, sitYellow, sitRed, sitOff})
      lamps->GetIndicators()->Add()->SetIndicatorType(type);
    auto* keys = bar.AddPanel<TqzStatusBarKeyboardStatePanelStyle>();
    TkvCanvas* canvas = sheet.bitmap.GetkvCanvas();
    const TRect all{4, y, 516, y + 22};
    painter.DrawBackground(&bar, canvas, all);
    const TRect whole{all.Left, all.Top, all.Right - 14, all.Bottom};  // room for the size grip
    // The added pixels leave room beside the minimum widths for the separators. Four lamps need 4
    // + 4 * 21 = 88, which makes 91 here.
    const Integer keysWidth = keys->GetMinWidth() + 4, lampsWidth = lamps->GetMinWidth() + 3;
    // The panels are laid out from the right: keys and lamps take their fixed widths and the text
    // gets what remains, cut short with an ellipsis if it is too long.
    text->DrawContent(canvas, TRect{whole.Left, y, whole.Right - keysWidth - lampsWidth, y + 22}, &painter);
    lamps->DrawContent(canvas, TRect{whole.Right - keysWidth - lampsWidth, y, whole.Right - keysWidth, y + 22},
                       &painter);
    keys->DrawContent(canvas, TRect{whole.Right - keysWidth, y, whole.Right, y + 22}, &painter);
    // The grip is 12 pixels square and lies in the 14 pixels left free at the right end.
    skin->DrawStatusBarSizeGrip(sheet.DC(), TRect{all.Right - 12, y + 8, all.Right, y + 20});
    y += 30;
  }
  SaveRibbonPicture(sheet, "ribbon-statusbar-styles");
}

}  // namespace
