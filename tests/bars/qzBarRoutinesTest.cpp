/*
 * Checks the free helper functions of the bar toolkit: caption and shortcut text, message and
 * sound helpers, GDI drawing, window and control lookups, and view level sets. Drawing tests paint
 * through the fixture's device context into a 40 x 30 bitmap and read single pixels back, so a
 * painted area shows as a colour change against a known fill. The fixture installs a headless
 * display backend before each of its tests and removes it afterwards. Tests that change a DC's
 * clip or origin, or the keyboard state, undo it before later steps rely on it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "backend/HeadlessBackend.h"
#include "toolkit/bars/qzBar.h"
#include "toolkit/editors/kvContainer.h"
#include "user/Sound.h"
#include "vcl/ExtCtrls.h"

namespace {

// A 24-bit bitmap to draw into and read back.
class BarRoutines : public testing::Test {
 protected:
  // The white fill is the "nothing drawn here" value that later pixel checks compare with. A test
  // that wants another background calls Clear again.
  void SetUp() override {
    SetDisplayBackend(&screen);
    canvas.SetSize(40, 30);
    canvas.SetPixelFormat(pf24bit);
    Clear(clWhite);
  }
  void TearDown() override { SetDisplayBackend(nullptr); }
  // Leaves the canvas brush set to Color, and covers exactly the size given in SetUp; a larger
  // bitmap would need both changed together.
  void Clear(TColor Color) {
    canvas.GetCanvas()->GetBrush()->SetColor(Color);
    canvas.GetCanvas()->FillRect(TRect(0, 0, 40, 30));
  }
  HDC DC() { return canvas.GetCanvas()->GetHandle(); }
  TColor Pixel(Integer X, Integer Y) { return canvas.GetCanvas()->GetPixel(X, Y); }

  HeadlessBackend screen;
  TBitmap canvas;
};

// Indexes are 1-based and name the character after the marker, with 0 for no marker. A doubled &&
// is a literal ampersand and a trailing & marks nothing. With remove set, the index refers to the
// shortened text: "A&&&B" becomes "A&B" and B is number 3, not 5.
TEST(BarText, AccelCharIndexFindsTheLastSingleMarker) {
  struct Case {
    const char* caption;
    bool remove;
    Integer index;
    const char* after;
  };
  const Case kCases[] = {
      {"Open&Folder", false, 6, "Open&Folder"}, {"A&&B", false, 0, "A&&B"},   {"&File", true, 1, "File"},
      {"1&2", false, 3, "1&2"},                 {"&a&b", true, 2, "ab"},       {"&a&b", false, 4, "&a&b"},
      {"End&", false, 0, "End&"},               {"A&&&B", true, 3, "A&B"},     {"", true, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.caption);
    // The function may edit its argument in place, so each case works on its own String and
    // compares it afterwards, also when nothing should change.
    String caption = c.caption;
    EXPECT_EQ(AccelCharIndex(caption, c.remove), c.index);
    EXPECT_EQ(caption, c.after);
  }
  EXPECT_EQ(StripAccelChars("&Save && Exit"), "Save & Exit");
}

// Ctrl and Shift are read from the keyboard state, where 0x80 marks a key as down, while Alt comes
// from bit 29 of the second argument. A zero character gives 0 even with the Alt bit set.
TEST(BarText, ShortCutsFromCharactersCarryTheirShiftState) {
  BYTE keys[256] = {};
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  EXPECT_EQ(ShortCutFromCharKey('A', 1 << 29), 'A' + scCtrl + scAlt);
  keys[VK_CONTROL] = 0;
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  EXPECT_EQ(ShortCutFromCharKey('B', 0), 'B' + scShift);
  EXPECT_EQ(ShortCutFromCharKey(0, 1 << 29), 0);
  // Releases Shift again, so that the keyboard state carries no held key beyond this test.
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(ShortCutHintSuffix(ShortCut('S', TShiftState{ssCtrl})), " (Ctrl+S)");
  EXPECT_EQ(ShortCutHintSuffix(0), "");
}

TEST(BarText, KeyTipCharactersAndButtonMessages) {
  EXPECT_TRUE(IsKeyTipChar('F'));
  EXPECT_TRUE(IsKeyTipChar(VK_OEM_2));
  EXPECT_FALSE(IsKeyTipChar(VK_SPACE));
  EXPECT_FALSE(IsKeyTipChar(VK_F4));
  // The accepted numbers form groups: 161, 164, 167 and 513, 516, 519, each together with the
  // number two above it. The one in between, such as 162 or 514, must be refused, which is why the
  // loop tries every value below 1024.
  const UINT kDowns[] = {161, 163, 164, 166, 167, 169, 513, 515, 516, 518, 519, 521};
  for (UINT m = 0; m < 1024; ++m) {
    bool expected = std::find(std::begin(kDowns), std::end(kDowns), m) != std::end(kDowns);
    EXPECT_EQ(IsButtonDownMessage(m), expected) << m;
  }
}

TEST(BarText, MenuSoundsAskForTheirAliasesAndStopAsksForNone) {
  PlayBarSound(bskMenuPopup);
  EXPECT_EQ(LastSoundRequest().name, "MenuPopup");
  EXPECT_EQ(LastSoundRequest().flags, 0x12003u);
  PlayBarSound(bskMenuCommand);
  EXPECT_EQ(LastSoundRequest().name, "MenuCommand");
  StopBarSound();
  // A stop request carries the same flags as a play request; only the absent name tells the two
  // apart.
  EXPECT_FALSE(LastSoundRequest().hasName);
  EXPECT_EQ(LastSoundRequest().flags, 0x12003u);
}

TEST(BarText, SmallHelpers) {
  EXPECT_EQ(PathSeparatorText(true), "\\");
  EXPECT_EQ(PathSeparatorText(false), ".");
  EXPECT_EQ(BoolToTwo(true), 2);
  EXPECT_EQ(BoolToTwo(false), 0);
  std::vector<String> names;
  EnumNamesToStringArray(&TTypeInfoOf<TqzGripCorner>::Info, names);
  EXPECT_EQ(names, (std::vector<String>{"gcTopLeft", "gcTopRight", "gcBottomLeft", "gcBottomRight"}));
  Integer width = 5;
  // Only raises the variable: 5 becomes 12.
  EnsureMinWidth(width, 12);
  EXPECT_EQ(width, 12);
  // 80 is 100 * 96 / 120, so the value is scaled from 120 DPI to a screen of 96 DPI.
  EXPECT_EQ(ScaleByScreenDPI(100, 120), 80);
}

TEST(BarFonts, AssignBarFontGivesTheFaceAndKeepsTheTargetsColour) {
  TFont source, target;
  source.SetName("Arial");
  source.SetHeight(-20);
  source.SetColor(clRed);
  target.SetColor(clBlue);
  AssignBarFont(&source, &target, false);
  EXPECT_EQ(target.GetName(), "Arial");
  EXPECT_EQ(target.GetHeight(), -20);
  EXPECT_EQ(target.GetColor(), clBlue);
  // With the icon title's height, raised to at least 11 pixels.
  LOGFONT iconTitle;
  SystemParametersInfo(SPI_GETICONTITLELOGFONT, sizeof(iconTitle), &iconTitle, 0);
  AssignBarFont(&source, &target, true);
  EXPECT_EQ(target.GetName(), "Arial");
  // Heights are negative here, so the smaller number is the larger type: an icon title height of
  // -9 would give -11, while -12 would stay -12.
  EXPECT_EQ(target.GetHeight(), std::min<Integer>(iconTitle.lfHeight, -11));
  EXPECT_EQ(target.GetColor(), clBlue);
}

TEST_F(BarRoutines, TileBitmapStartsPartialTilesAtTheOrigin) {
  TBitmap tile;
  tile.SetSize(4, 4);
  tile.GetCanvas()->GetBrush()->SetColor(clRed);
  tile.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
  // One blue pixel in the corner of a red tile makes the start of each tile visible.
  tile.GetCanvas()->SetPixel(0, 0, clBlue);
  // The target shows the tiling plane from (-2, -1): the first whole tile starts at (12, 11).
  TileBitmap(DC(), TRect(10, 10, 20, 20), TRect(-2, -1, 8, 9), &tile);
  struct Probe {
    Integer x, y;
    TColor color;
  };
  // Plane point (-2, -1) falls on (10, 10), which is pixel (2, 3) of a tile and therefore red.
  // Tiles then repeat every 4 pixels from (12, 11). The last three probes lie just outside the
  // target, whose right edge 20 is exclusive.
  const Probe kProbes[] = {{12, 11, clBlue}, {16, 11, clBlue}, {12, 15, clBlue}, {10, 10, clRed},
                           {13, 11, clRed},  {9, 10, clWhite},  {20, 15, clWhite}, {15, 9, clWhite}};
  for (const Probe& p : kProbes) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    EXPECT_EQ(Pixel(p.x, p.y), p.color);
  }
  // Nothing for an empty bitmap or origin.
  Clear(clWhite);
  TBitmap empty;
  TileBitmap(DC(), TRect(0, 0, 10, 10), TRect(0, 0, 10, 10), &empty);
  TileBitmap(DC(), TRect(0, 0, 10, 10), TRect(0, 0, 0, 10), &tile);
  EXPECT_EQ(Pixel(0, 0), clWhite);
}

TEST_F(BarRoutines, DropArrowsPointDownOrRight) {
  // A 16 x 16 rectangle: f = 8 for the downward arrow, s = 3: a 5-wide, 3-high triangle.
  DrawItemArrowInRect(DC(), TRect(0, 0, 16, 16), 1, clBlack, true, false, true);
  // Gives x = 5 and y = 6. The top row runs from 5 to 9, the tip is at (7, 8), and (5, 8) and (7,
  // 9) must stay white.
  const Integer x = (16 - 6 + 1) / 2, y = (16 - 3) / 2;
  EXPECT_EQ(Pixel(x, y), clBlack);
  EXPECT_EQ(Pixel(x + 4, y), clBlack);
  EXPECT_EQ(Pixel(x + 2, y + 2), clBlack);
  EXPECT_EQ(Pixel(x, y + 2), clWhite);
  EXPECT_EQ(Pixel(x + 2, y + 3), clWhite);
  // Disabled and not flat: a highlight edge one pixel outward from the lower right side.
  Clear(clGray);
  DrawItemArrowSized(DC(), TRect(0, 0, 16, 16), 0, clDefault, false, false, false, 4);
  // Gives rx = 6 and ry = 4, so the arrow's tip is at (9, 7) and the highlight is expected
  // directly below it at (9, 8).
  const Integer rx = (16 - 4) / 2, ry = (16 - 8 + 1) / 2;
  EXPECT_EQ(Pixel(rx, ry), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(rx + 3, ry + 3), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(rx + 3, ry + 4), ColorToRGB(clBtnHighlight));
}

TEST_F(BarRoutines, FramesAndClipBackups) {
  // The frame is dotted and two pixels thick: ink falls on (0, 0) and (1, 1), while the pixels to
  // their right and the inside keep the background.
  DrawDoubleFocusRect(DC(), TRect(0, 0, 10, 10));
  const TColor ink = ColorToRGB(clBtnText);
  EXPECT_EQ(Pixel(0, 0), ink);
  EXPECT_EQ(Pixel(1, 0), clWhite);
  EXPECT_EQ(Pixel(1, 1), ink);
  EXPECT_EQ(Pixel(2, 1), clWhite);
  EXPECT_EQ(Pixel(5, 5), clWhite);

  HRGN saved;
  // Starts as true so that the check below proves the call wrote false for a DC without a clip
  // region.
  bool existed = true;
  BackupClipRegion(DC(), saved, existed);
  EXPECT_FALSE(existed);
  IntersectClipRect(DC(), 0, 0, 5, 5);
  // The clip is now the union of two separate rectangles, so a fill of the whole bitmap reaches
  // (2, 2) and (35, 25) but not (20, 15) between them.
  AddRectToClip(DC(), TRect(30, 20, 40, 30));
  FillAreaSolidOrTiled(DC(), TRect(0, 0, 40, 30), TRect(0, 0, 40, 30), nullptr, clLime, nullptr);
  RestoreClipRegionBackup(DC(), saved, existed);
  EXPECT_EQ(saved, nullptr);
  EXPECT_EQ(Pixel(2, 2), clLime);
  EXPECT_EQ(Pixel(35, 25), clLime);
  EXPECT_EQ(Pixel(20, 15), clWhite);
  // This pixel was outside both rectangles; painting it now shows that the restore removed the
  // clip altogether.
  FillAreaSolidOrTiled(DC(), TRect(20, 15, 21, 16), TRect(), nullptr, clRed, nullptr);
  EXPECT_EQ(Pixel(20, 15), clRed);
}

TEST_F(BarRoutines, CheckerBrushAndMaskedSizeGripKeepTheBackground) {
  ASSERT_NE(CheckerboardBrush(), nullptr);
  RECT all{0, 0, 8, 8};
  FillRect(DC(), &all, CheckerboardBrush());
  // Face colour falls where x + y is even, highlight where it is odd.
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clBtnFace));
  EXPECT_EQ(Pixel(1, 0), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Pixel(1, 1), ColorToRGB(clBtnFace));

  Clear(clYellow);
  DrawMaskedSizeGrip(DC(), TRect(20, 10, 36, 26));
  // The background stays where the grip has no marks; some marks land.
  EXPECT_EQ(Pixel(21, 11), clYellow);
  // The exact pattern is left open: more than 10 of the 256 pixels must differ from the yellow
  // background, and the column left of the rectangle must be untouched.
  Integer marks = 0;
  for (Integer y = 10; y < 26; ++y)
    for (Integer x = 20; x < 36; ++x) marks += Pixel(x, y) != clYellow;
  EXPECT_GT(marks, 10);
  EXPECT_EQ(Pixel(19, 25), clYellow);
}

// Builds form > panel > inner, all owned by the form, and asks each lookup from the innermost
// control upwards.
TEST_F(BarRoutines, FormsAboveControlsAndWindowChains) {
  auto* form = new TForm(nullptr, 0);
  form->SetName("Host");
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* inner = new TPanel(form);
  inner->SetParent(panel);
  EXPECT_EQ(OwnerWinControlOf(inner), inner);
  EXPECT_EQ(FormAboveControl(inner, 2), form);
  EXPECT_EQ(FormAboveControl(inner, 0), form);
  EXPECT_EQ(FormAboveControl(inner, 1), form);
  EXPECT_EQ(FormOfComponent(inner), form);
  EXPECT_EQ(FindParentWinControlOfChild(inner->GetHandle()), panel);
  EXPECT_EQ(ControlOfWindowChain(inner->GetHandle()), inner);
  // A window of no control, and a popup of its own above it, belong to the form that owns the popup.
  HWND ownedPopup = CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, form->GetHandle(), nullptr, nullptr, nullptr);
  HWND plainChild = CreateWindowEx(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, ownedPopup, nullptr, nullptr, nullptr);
  // The climb goes from the child to the popup and on to the popup's owner. The parent lookup
  // below does not take that last step and yields null.
  EXPECT_EQ(ControlOfWindowChain(plainChild), form);
  EXPECT_EQ(FindParentWinControlOfChild(plainChild), nullptr);
  DestroyWindow(ownedPopup);
  // The argument order differs between the two checks: IsControlInside takes the container first,
  // IsWindowDescendantOf takes it last.
  EXPECT_TRUE(IsControlInside(form, inner));
  EXPECT_FALSE(IsControlInside(inner, panel));
  EXPECT_TRUE(IsWindowDescendantOf(inner->GetHandle(), form->GetHandle()));
  EXPECT_FALSE(IsWindowDescendantOf(form->GetHandle(), inner->GetHandle()));
  EXPECT_TRUE(IsWindowEnabledUpChain(inner->GetHandle()));
  // Disabling the parent is enough to fail the check, though inner itself was not touched.
  panel->SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabledUpChain(inner->GetHandle()));
  EXPECT_FALSE(IsOtherProcessWindow(form->GetHandle()));
  EXPECT_TRUE(IsOtherProcessWindow(nullptr));
  EXPECT_FALSE(IsMDIChildForm(form));
  EXPECT_EQ(GetActiveMDIChildWindow(), nullptr);
  // Only a control inside a toolkit popup has a host popup.
  EXPECT_EQ(FindHostPopupWindow(inner, true), nullptr);
  auto* popup = new TkvCustomPopupWindow(panel);
  auto* content = new TPanel(popup);
  content->SetParent(popup);
  content->HandleNeeded();
  EXPECT_EQ(FindHostPopupWindow(content, false), popup);
  // A popup is not its own host; the search wants one above the given control.
  EXPECT_EQ(FindHostPopupWindow(popup, false), nullptr);
  // The panel owns the popup, and a freed VCL component leaves its owner's list, so deleting the
  // form next does not free it twice.
  delete popup;
  delete form;
}

TEST_F(BarRoutines, AFrameBandLeavesTheClipAndAPlacedOriginDrawsInTheFormsCoordinates) {
  TkvCanvas canvas(this->canvas.GetCanvas());
  ExcludeFrameBandFromClip(&canvas, TRect(4, 4, 20, 20), TRect(8, 8, 16, 16));
  FillAreaSolidOrTiled(DC(), TRect(0, 0, 40, 30), TRect(), nullptr, clRed, nullptr);
  // Drops the clip with the band cut out of it, which would otherwise also limit the fills in the
  // second half.
  SelectClipRgn(DC(), nullptr);
  EXPECT_EQ(Pixel(2, 2), clRed);
  EXPECT_EQ(Pixel(5, 5), clWhite);
  EXPECT_EQ(Pixel(17, 12), clWhite);
  EXPECT_EQ(Pixel(12, 12), clRed);

  auto* form = new TForm(nullptr, 0);
  form->SetBounds(0, 0, 200, 150);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(11, 7, 50, 40);
  form->HandleNeeded();
  Clear(clWhite);
  TPoint previous;
  TRect r(0, 0, 4, 4);
  OffsetDCToPlaceOrigin(form, panel, DC(), previous, r);
  // The call hands back the old origin for the later restore and moves r by the panel's position:
  // (0, 0, 4, 4) plus (11, 7) is (11, 7, 15, 11).
  EXPECT_EQ(previous, TPoint(0, 0));
  EXPECT_EQ(r, TRect(11, 7, 15, 11));
  // The panel's corner in the form's coordinates lands at the DC's corner.
  FillAreaSolidOrTiled(DC(), TRect(11, 7, 12, 8), TRect(), nullptr, clBlue, nullptr);
  RestoreWindowOrg(DC(), previous);
  EXPECT_EQ(Pixel(0, 0), clBlue);
  // With the origin still moved, this rectangle would map to (-10, -7), outside the bitmap, so the
  // red pixel proves the restore.
  FillAreaSolidOrTiled(DC(), TRect(1, 0, 2, 1), TRect(), nullptr, clRed, nullptr);
  EXPECT_EQ(Pixel(1, 0), clRed);
  delete form;
}

TEST_F(BarRoutines, ABarGlyphDrawsAsItStandsOnlyInTheAlternateMode) {
  TBitmap glyph;
  glyph.SetSize(6, 6);
  glyph.SetPixelFormat(pf24bit);
  glyph.GetCanvas()->GetBrush()->SetColor(clNavy);
  glyph.GetCanvas()->FillRect(TRect(0, 0, 6, 6));
  // In the VCL a bitmap's bottom-left pixel gives its default transparent colour; a blue one keeps
  // navy from being that colour.
  glyph.GetCanvas()->SetPixel(0, 5, clBlue);
  DrawBarGlyph(DC(), TRect(2, 2, 8, 8), &glyph, true);
  EXPECT_EQ(Pixel(4, 4), clNavy);
  DrawBarGlyph(DC(), TRect(12, 2, 18, 8), &glyph, false);
  // Only a recolouring is required in this mode: the result must differ from both the glyph's navy
  // and the white background.
  EXPECT_NE(Pixel(14, 4), clNavy);
  EXPECT_NE(Pixel(14, 4), clWhite);
}

// An empty set gives ivlDefault as first but qzNoViewLevel as last. The next level is searched
// beyond the given one, which need not be in the set: after ivlSmallIcon, {ivlSmallIconWithText}
// has nothing left and yields ivlDefault.
TEST(BarViewLevels, FirstLastAndNextMembersOfASet) {
  struct Case {
    TqzBarItemViewLevels levels;
    Integer first, last, nextAfterSmallIcon;
  } cases[] = {
      {{}, ivlDefault, qzNoViewLevel, ivlDefault},
      {{ivlSmallIconWithText}, ivlSmallIconWithText, ivlSmallIconWithText, ivlDefault},
      {{ivlLargeIconWithText, ivlControlOnly}, ivlLargeIconWithText, ivlControlOnly, ivlControlOnly},
      {qzAllBarItemViewLevels, ivlLargeIconWithText, ivlControlOnly, ivlControlOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    EXPECT_EQ(FirstViewLevel(c.levels), c.first);
    EXPECT_EQ(LastViewLevel(c.levels), c.last);
    EXPECT_EQ(NextViewLevel(c.levels, ivlSmallIcon), c.nextAfterSmallIcon);
  }
}

// An object that reads, while it is being freed, the variable that held it.
struct TWatchedObject : TObject {
  TWatchedObject*& holder;
  bool& heldWhileFreed;
  TWatchedObject(TWatchedObject*& AHolder, bool& AHeld) : holder(AHolder), heldWhileFreed(AHeld) {}
  // Reads the caller's variable through the reference, so that variable must outlive the object.
  ~TWatchedObject() override { heldWhileFreed = holder != nullptr; }
};

TEST(BarObjects, AVariableIsClearedBeforeItsObjectGoes) {
  TWatchedObject* object = nullptr;
  bool held = true;
  object = new TWatchedObject(object, held);
  // Despite the name, the variable is cleared first and the object freed afterwards. held starts
  // as true, so a false result also proves that the destructor ran.
  FreeThenNil(object);
  EXPECT_EQ(object, nullptr);
  EXPECT_FALSE(held);
}

}  // namespace
