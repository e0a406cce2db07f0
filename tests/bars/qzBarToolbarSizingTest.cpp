#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BarsTestSupport.h"
#include "toolkit/bars/qzBarDockControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "rtl/SysUtils.h"
#include "user/Messages.h"
#include "user/Rects.h"
#include "user/WindowPos.h"

namespace {

// Toolbars of equal buttons ("Cmd0", "Cmd1", ...) on a shown form.
class ToolbarSizing : public BarManagerOnForm {
 protected:
  void SetUp() override {
    BarManagerOnForm::SetUp();
    form->SetBounds(40, 30, 600, 300);
    form->Show();
    Pump();
  }
  TqzBar* AddBar(const char* ACaption, Integer AButtons, TqzBarDockingStyle AStyle, Integer ARow = 0) {
    TqzBar* bar = NewCommandBar(ACaption, AButtons);
    bar->SetDockingStyle(AStyle);
    bar->SetRow(ARow);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  TqzDockControl* Site(TqzBarDockingStyle AStyle) { return manager->GetBars()->GetDockControl(AStyle); }
  // The indexes of the links that begin a new row (a rectangle at the left edge below the first row).
  static std::vector<Integer> RowStarts(TqzBar* ABar) {
    std::vector<Integer> starts;
    TqzBarItemLinks* links = ABar->GetItemLinks();
    for (Integer i = 1; i < links->GetVisibleLinkCount(); ++i) {
      TRect r = links->GetVisibleLink(i)->GetItemRect();
      if (r.Left == 0 && r.Top > 0) starts.push_back(i);
    }
    return starts;
  }
  static TRect Bounds(TWinControl* AWindow) {
    return TRect(AWindow->GetLeft(), AWindow->GetTop(), AWindow->GetLeft() + AWindow->GetWidth(),
                 AWindow->GetTop() + AWindow->GetHeight());
  }
};

// A floating bar wraps at the starts of groups: a group that would be split goes to the next row
// whole, a group alone longer than the row is broken like a bar without groups (and the wrapping
// ends), and after a break in a row without a group start the next group starts a row as well.
TEST_F(ToolbarSizing, AFloatingBarWrapsWholeGroupsOntoNewRows) {
  TqzBar* bar = AddBar("Tools", 6, dsNone);
  TqzBarControl* window = bar->GetBarControl();
  ASSERT_NE(window, nullptr);
  TqzBarItemLinks* links = bar->GetItemLinks();
  const Integer w = links->GetLink(0)->GetControl()->CalcWidth();
  for (Integer i = 1; i < 6; ++i) ASSERT_EQ(links->GetLink(i)->GetControl()->CalcWidth(), w) << "equal buttons";
  const Integer s = window->SeparatorSize();
  ASSERT_GT(s, 0);
  ASSERT_GT(2 * w, 51) << "the rows must be longer than a floating bar's minimum";
  struct Case {
    const char* name;
    std::set<Integer> groups;  // the links that begin a group
    Integer length;            // the client width asked for
    std::vector<Integer> rowStarts;
  } const kCases[] = {
      {"no groups: three to a row", {}, 3 * w + 1, {3}},
      {"the group that would be split moves whole", {2}, 3 * w + s, {2, 5}},
      {"a group longer than the row is broken where it overflows", {1}, 2 * w + s, {1, 3, 5}},
      {"after a break without a group start the next group starts a row", {3}, 2 * w + s, {2, 3, 5}},
      {"an overflowing group start moves alone, the group before it keeps its row", {2, 4}, 4 * w + s, {4}},
      {"everything fits", {2, 4}, 6 * w + 2 * s, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    for (Integer i = 0; i < 6; ++i) links->GetLink(i)->SetBeginGroup(c.groups.count(i) > 0);
    bar->SetFloatClientWidth(c.length);
    Pump();
    EXPECT_EQ(RowStarts(bar), c.rowStarts);
    EXPECT_LE(window->GetClientWidth(), std::max<Integer>(c.length, 51));
    // Rows stack down the window without overlapping.
    TRect last = links->GetLink(5)->GetItemRect();
    EXPECT_LE(last.Bottom, window->GetClientHeight());
  }
}

// A docked multi-line bar wraps in its site instead of hiding links behind its mark, and the site
// takes the rows' height.
TEST_F(ToolbarSizing, ADockedMultiLineBarWrapsInItsSite) {
  TqzBar* bar = AddBar("Tools", 12, dsTop);
  bar->SetMultiLine(true);
  Pump();
  TqzBarControl* window = bar->GetBarControl();
  const Integer w = bar->GetItemLinks()->GetLink(0)->GetControl()->CalcWidth();
  form->SetWidth(5 * w + (form->GetWidth() - form->GetClientWidth()));
  Pump();
  EXPECT_FALSE(window->GetLinksHidden());
  std::vector<Integer> starts = RowStarts(bar);
  ASSERT_GE(starts.size(), 2u);
  TqzBarItemLinks* links = bar->GetItemLinks();
  for (Integer i = 0; i < links->GetVisibleLinkCount(); ++i) {
    TRect r = links->GetVisibleLink(i)->GetItemRect();
    EXPECT_FALSE(IsRectEmpty(&r)) << i;
    EXPECT_LE(r.Right, window->GetClientWidth()) << i;
  }
  EXPECT_EQ(Site(dsTop)->GetHeight(), window->GetHeight());
  EXPECT_GE(window->GetClientHeight(), links->GetLink(11)->GetItemRect().Bottom);
}

TEST_F(ToolbarSizing, AFloatingBarIsNeverNarrowerThan51PixelsNorThanItsMarkAndCloseButton) {
  auto* narrow = new TqzBarButton(form);
  narrow->SetCaption("A");
  narrow->SetPaintStyle(psCaption);
  struct Case {
    const char* name;
    bool withLink;
    bool allowClose;
  } const kCases[] = {{"empty", false, false}, {"one narrow button", true, false}, {"with close button", true, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TqzBar* bar = manager->GetBars()->AddBar();
    if (c.withLink) bar->GetItemLinks()->AddLinkForItem(narrow);
    bar->SetAllowClose(c.allowClose);
    bar->SetDockingStyle(dsNone);
    bar->SetFloatClientWidth(10);
    bar->SetVisible(true);
    Pump();
    TqzBarControl* window = bar->GetBarControl();
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->GetClientWidth(), 51);
    EXPECT_EQ(window->CalcWidth(dsNone), std::max<Integer>(51, window->GetClientWidth()));
    if (c.allowClose) {
      TSize button;
      window->Painter()->ClassRef()->GetCaptionButtonSize(button);
      EXPECT_GE(window->GetClientWidth(), window->MarkSize() + button.cx);
    }
    bar->SetVisible(false);
  }
}

// Dragging a floating bar's frame: an edge sizes it to what its links need, a corner changes
// nothing, and its top stops 15 pixels above the screen.
TEST_F(ToolbarSizing, SizingAFloatingBarFollowsItsLinksAndStopsAboveTheScreen) {
  TqzBar* bar = AddBar("Tools", 6, dsNone);
  TqzBarControl* window = bar->GetBarControl();
  const Integer w = bar->GetItemLinks()->GetLink(0)->GetControl()->CalcWidth();
  // One row of six at the top of the screen.
  bar->SetFloatLeft(100);
  bar->SetFloatTop(0);
  bar->SetFloatClientWidth(6 * w + 10);
  Pump();
  HWND hwnd = window->GetHandle();
  RECT before;
  GetWindowRect(hwnd, &before);
  ASSERT_EQ(before.Top, 0);

  RECT r = before;
  r.Left -= 40;
  r.Top -= 40;
  EXPECT_EQ(SendMessage(hwnd, WM_SIZING, WMSZ_TOPLEFT, reinterpret_cast<LPARAM>(&r)), 1);
  EXPECT_EQ(r, before) << "a corner keeps the bounds";

  // The right edge dragged in to two buttons' room: three rows, as tall as they need.
  r = before;
  r.Right = r.Left + (before.Right - before.Left) - (window->GetClientWidth() - 2 * w) + 1;
  SendMessage(hwnd, WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&r));
  TSize wrapped;
  window->CalcSize(dsNone, 2 * w + 1, wrapped);
  const Integer hBorder = (before.Right - before.Left) - window->GetClientWidth();
  const Integer vBorder = (before.Bottom - before.Top) - window->GetClientHeight();
  EXPECT_EQ(r.Left, before.Left);
  EXPECT_EQ(r.Right - r.Left, wrapped.cx + hBorder);
  EXPECT_EQ(r.Bottom - r.Top, wrapped.cy + vBorder);
  EXPECT_GT(wrapped.cy, window->GetClientHeight());

  // The bottom dragged one pixel down: the first layout at least that tall, five buttons over one.
  r = before;
  r.Bottom += 1;
  SendMessage(hwnd, WM_SIZING, WMSZ_BOTTOM, reinterpret_cast<LPARAM>(&r));
  TSize twoRows;
  window->CalcSize(dsNone, 5 * w, twoRows);
  ASSERT_GT(twoRows.cy, window->GetClientHeight());
  EXPECT_EQ(r.Bottom - r.Top, twoRows.cy + vBorder);
  EXPECT_EQ(r.Right - r.Left, twoRows.cx + hBorder);

  // The top dragged up far enough for one column would leave the screen: it stops at -15, the
  // window keeping the height of the column.
  r = before;
  r.Top = -300;
  SendMessage(hwnd, WM_SIZING, WMSZ_TOP, reinterpret_cast<LPARAM>(&r));
  TSize column;
  window->CalcSizeForHeight(dsNone, before.Bottom + 300 - vBorder, column);
  ASSERT_GT(column.cy + vBorder, before.Bottom + 15) << "the column must reach above -15";
  EXPECT_EQ(r.Top, -15);
  EXPECT_EQ(r.Bottom - r.Top, column.cy + vBorder);
  EXPECT_EQ(r.Left, before.Left);
}

// The hit codes a toolbar records for each part of its window: the press handling reads them.
TEST_F(ToolbarSizing, HitCodesFollowTheRegionsOfTheWindow) {
  TqzBar* floating = AddBar("Floating", 3, dsNone);
  floating->SetFloatLeft(150);
  floating->SetFloatTop(150);
  TqzBar* docked = AddBar("Docked", 3, dsTop);
  Pump();
  TqzBarControl* window = floating->GetBarControl();
  HWND hwnd = window->GetHandle();
  RECT wr;
  GetWindowRect(hwnd, &wr);
  TPoint clientOrigin = window->ClientToScreen(TPoint(0, 0));
  TRect button = floating->GetItemLinks()->GetLink(0)->GetItemRect();
  TRect close = window->CloseButtonRect();
  TRect caption = window->CaptionRect();
  ASSERT_FALSE(IsRectEmpty(&close));
  // A painter that leaves the close button to the system has the window answer HTCLOSE there.
  const bool systemClose = window->Painter()->ClassRef()->LeavesCloseButtonToSystem();
  struct Case {
    const char* region;
    POINT at;
    Integer code;
  } const kCases[] = {
      {"top border", {(wr.Left + wr.Right) / 2, wr.Top}, qzHitTop},
      {"bottom border", {(wr.Left + wr.Right) / 2, wr.Bottom - 1}, qzHitBottom},
      {"left border", {wr.Left, (wr.Top + wr.Bottom) / 2}, qzHitLeft},
      {"right border", {wr.Right - 1, (wr.Top + wr.Bottom) / 2}, qzHitRight},
      {"caption", {wr.Left + caption.Left + 4, wr.Top + (caption.Top + caption.Bottom) / 2}, qzHitCaption},
      {"close button", {wr.Left + (close.Left + close.Right) / 2, wr.Top + (close.Top + close.Bottom) / 2},
       systemClose ? static_cast<Integer>(HTCLIENT) : qzHitClose},
      {"a button", {clientOrigin.X + (button.Left + button.Right) / 2, clientOrigin.Y + (button.Top + button.Bottom) / 2},
       0},
  };
  for (const Case& c : kCases) {
    LRESULT answer = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(c.at.X, c.at.Y));
    EXPECT_EQ(window->GetLastHitCode(), c.code) << c.region;
    if (String(c.region) == "close button") {
      EXPECT_EQ(answer, systemClose ? HTCLOSE : HTCLIENT);
    }
  }
  // Docked: the grip moves the bar, a button is the button's.
  TqzBarControl* bar = docked->GetBarControl();
  RECT dr;
  GetWindowRect(bar->GetHandle(), &dr);
  TRect first = docked->GetItemLinks()->GetLink(0)->GetItemRect();
  TPoint onButton = bar->ClientToScreen(TPoint((first.Left + first.Right) / 2, (first.Top + first.Bottom) / 2));
  EXPECT_EQ(SendMessage(bar->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(dr.Left, (dr.Top + dr.Bottom) / 2)), HTCLIENT);
  EXPECT_EQ(bar->GetLastHitCode(), qzHitCaption) << "grip";
  EXPECT_EQ(SendMessage(bar->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(onButton.X, onButton.Y)), HTCLIENT);
  EXPECT_EQ(bar->GetLastHitCode(), 0) << "button";
}

// Row zones of each side: a 5-pixel split line 9 pixels into the 23-pixel band on either side of
// the rows asks for a new row; the band of a row joins it.
TEST_F(ToolbarSizing, RowZonesOnEverySideTellJoiningARowFromANewOne) {
  for (TqzBarDockingStyle style : {dsTop, dsBottom, dsLeft, dsRight}) {
    SCOPED_TRACE(static_cast<int>(style));
    TqzBar* bar = AddBar("Side", 2, style);
    TqzDockControl* site = Site(style);
    ASSERT_EQ(site->GetRowCount(), 1);
    const Integer t = site->RowThickness(0);
    const bool vertical = style == dsLeft || style == dsRight;
    struct Case {
      Integer across;
      Integer row;
      bool newRow;
    } const kCases[] = {
        {-15, 0, true},     // the band before the first row, ahead of its split line: a new first row
        {-14, 0, true},     // the split line ahead of the first row
        {-10, 0, true},
        {-9, 0, false},     // past it, still in the band: joins the first row
        {2, 0, false},      // on the row
        {t + 9, 1, true},   // the split line after the last row
        {t + 13, 1, true},
    };
    for (const Case& c : kCases) {
      bool newRow = false;
      TPoint p = site->SiteToScreen(vertical ? TPoint(c.across, 20) : TPoint(30, c.across));
      EXPECT_EQ(site->RowAtPoint(p, newRow), c.row) << c.across;
      EXPECT_EQ(newRow, c.newRow) << c.across;
    }
    bar->SetVisible(false);
    Pump();
  }
}

// How the bars of one row share its length.
// A docked single-line bar too short for its links shows the most recently used ones that fit,
// along either axis and while customizing at run time too; asking it for its size in another
// style leaves those links shown.
TEST_F(ToolbarSizing, AShortDockedBarShowsTheRecentlyUsedLinksThatFit) {
  for (bool customizing : {false, true}) {
    for (TqzBarDockingStyle style : {dsTop, dsLeft}) {
      SCOPED_TRACE(style == dsTop ? "top" : "left");
      SCOPED_TRACE(customizing ? "customizing" : "in use");
      manager->SetIsCustomizing(customizing);
      TqzBar* bar = AddBar("Tools", 6, style);
      TqzBarControl* window = bar->GetBarControl();
      TqzBarItemLinks* links = bar->GetItemLinks();
      ASSERT_TRUE(links->UsesRecentItems());
      links->GetLink(5)->RegisterUse(true);
      const bool vertical = style == dsLeft;
      TqzBarItemControl* first = links->GetLink(0)->GetControl();
      const Integer along = vertical ? first->CalcHeight() : first->CalcWidth();
      // Room in the site for three and a half buttons beside the bar's borders and mark.
      TqzDockControl* site = Site(style);
      const Integer room = 3 * along + along / 2 + window->MarkSizeMetric() +
                           (vertical ? window->GetHeight() - window->GetClientHeight()
                                     : window->GetWidth() - window->GetClientWidth());
      if (vertical)
        form->SetHeight(form->GetHeight() - site->GetClientHeight() + room);
      else
        form->SetWidth(form->GetWidth() - site->GetClientWidth() + room);
      Pump();
      EXPECT_TRUE(window->GetLinksHidden());
      EXPECT_EQ(links->GetRecentLinkLimit(), 3);
      EXPECT_EQ(links->GetVisibleLinkCount(), 3);
      EXPECT_FALSE(IsRectEmpty(&links->GetLink(5)->GetItemRect())) << "the link just used shows";

      TSize size;
      window->CalcSizeForDockingStyle(dsNone, size);
      EXPECT_EQ(links->GetRecentLinkLimit(), 3);
      EXPECT_EQ(links->GetVisibleLinkCount(), 3);

      form->SetBounds(40, 30, 600, 300);
      bar->SetVisible(false);
      manager->SetIsCustomizing(false);
      Pump();
    }
  }
}

TEST_F(ToolbarSizing, TheBarsOfARowShareItsLength) {
  // A bar shown later goes before those stored at or after its place: B is put first.
  TqzBar* b = AddBar("B", 4, dsTop);
  TqzBar* a = AddBar("A", 4, dsTop);
  TqzDockControl* top = Site(dsTop);
  b->SetDockedLeft(400);
  Pump();
  TqzBarControl* wa = a->GetBarControl();
  TqzBarControl* wb = b->GetBarControl();
  ASSERT_EQ(top->GetRowCount(), 1);
  const Integer fullA = wa->GetWidth();
  const Integer fullB = wb->GetWidth();
  const Integer row = top->GetClientWidth();
  ASSERT_LT(fullA + fullB, row);
  ASSERT_LT(fullA, 400);
  ASSERT_LE(400 + fullB, row);
  // Enough room: each at its full length where it was put.
  EXPECT_EQ(wa->GetLeft(), 0);
  EXPECT_EQ(wb->GetLeft(), 400);

  // Packed at once: every bar right after the one before it.
  manager->SetAutoAlignBars(true);
  EXPECT_EQ(wb->GetLeft(), fullA);
  EXPECT_EQ(wb->GetWidth(), fullB);
  manager->SetAutoAlignBars(false);
  EXPECT_EQ(wb->GetLeft(), 400);

  // The rest of the room: A stretches up to B.
  a->SetUseRestSpace(true);
  top->RebuildRows();
  EXPECT_EQ(wa->GetLeft(), 0);
  EXPECT_EQ(wa->GetLeft() + wa->GetWidth(), wb->GetLeft());
  EXPECT_EQ(wb->GetLeft(), 400);
  a->SetUseRestSpace(false);

  // Too little room: the first bar keeps what it needs, the last is truncated behind its mark and
  // reaches the row end.
  form->SetWidth(fullA + fullB / 2 + (form->GetWidth() - form->GetClientWidth()));
  Pump();
  const Integer shortRow = top->GetClientWidth();
  EXPECT_EQ(wa->GetLeft(), 0);
  EXPECT_EQ(wa->GetLeft() + wa->GetWidth(), wb->GetLeft());
  EXPECT_EQ(wb->GetLeft() + wb->GetWidth(), shortRow);
  EXPECT_LT(wb->GetWidth(), fullB);
  EXPECT_TRUE(wb->GetLinksHidden());
  EXPECT_TRUE(wb->ShowsMark());
  EXPECT_FALSE(wa->GetLinksHidden());
  // Shorter still: the last bar keeps its minimum and the first absorbs the rest, hiding links too.
  form->SetWidth(fullA * 2 / 3 + wb->GetMinLength() + (form->GetWidth() - form->GetClientWidth()));
  Pump();
  EXPECT_EQ(wa->GetLeft(), 0);
  EXPECT_EQ(wa->GetLeft() + wa->GetWidth(), wb->GetLeft());
  EXPECT_EQ(wb->GetLeft() + wb->GetWidth(), top->GetClientWidth());
  EXPECT_EQ(wb->GetWidth(), wb->GetMinLength());
  EXPECT_LT(wa->GetWidth(), fullA);
  EXPECT_TRUE(wa->GetLinksHidden());
  EXPECT_TRUE(wa->ShowsMark());

  // A whole-row bar stored in that row takes a row of its own over the whole length.
  form->SetWidth(600);
  Pump();
  TqzBar* whole = manager->GetBars()->AddBar();
  whole->GetItemLinks()->AddLinkForItem(a->GetItemLinks()->GetLink(0)->GetItem());
  whole->SetWholeRow(true);
  whole->SetDockingStyle(dsTop);
  whole->SetRow(0);
  whole->SetVisible(true);
  Pump();
  TqzBarControl* ww = whole->GetBarControl();
  EXPECT_EQ(top->GetRowCount(), 2);
  EXPECT_NE(a->GetRow(), whole->GetRow());
  EXPECT_EQ(a->GetRow(), b->GetRow());
  EXPECT_EQ(ww->GetLeft(), 0);
  EXPECT_EQ(ww->GetWidth(), top->GetClientWidth());
}

// A bar that uses the rest of its row honours the alignment of its last link only: right-aligned it
// ends at the row's end; the same alignment on another link, or on a bar without the rest of the
// row, leaves the link where the links before it end.
TEST_F(ToolbarSizing, OnlyTheLastLinkOfABarThatUsesTheRestOfItsRowIsAligned) {
  TqzBar* bar = AddBar("Tools", 3, dsTop);
  bar->SetUseRestSpace(true);
  TqzBarItemLinks* links = bar->GetItemLinks();
  TqzBarControl* window = bar->GetBarControl();
  links->GetLink(1)->GetItem()->SetAlign(iaRight);
  Pump();
  EXPECT_EQ(links->GetLink(1)->GetItemRect().Left, links->GetLink(0)->GetItemRect().Right);
  links->GetLink(2)->GetItem()->SetAlign(iaRight);
  Pump();
  const Integer end = links->GetLink(2)->GetItemRect().Right;
  EXPECT_GT(end, links->GetLink(1)->GetItemRect().Right + 100);
  EXPECT_GE(end, window->GetClientWidth() - 30);
  bar->SetUseRestSpace(false);
  Pump();
  EXPECT_EQ(links->GetLink(2)->GetItemRect().Left, links->GetLink(1)->GetItemRect().Right);
}

// A single-line bar at the top always shows its first link, even one longer than the whole row,
// and hides the rest behind its mark; a whole-row bar spans its site however few links it has.
TEST_F(ToolbarSizing, ATopBarKeepsItsFirstLinkAndAWholeRowBarSpansItsSite) {
  TqzBar* bar = AddBar("Tools", 3, dsTop);
  TqzBarItemLinks* links = bar->GetItemLinks();
  links->SetUseRecentItems(false);
  links->GetLink(0)->GetItem()->SetCaption(String(120, 'W'));
  TqzBarControl* window = bar->GetBarControl();
  form->SetWidth(form->GetWidth() - Site(dsTop)->GetClientWidth() + 60);
  Pump();
  ASSERT_GT(links->GetLink(0)->GetControl()->CalcWidth(), Site(dsTop)->GetClientWidth());
  EXPECT_FALSE(IsRectEmpty(&links->GetLink(0)->GetItemRect()));
  EXPECT_TRUE(IsRectEmpty(&links->GetLink(1)->GetItemRect()));
  EXPECT_TRUE(IsRectEmpty(&links->GetLink(2)->GetItemRect()));
  EXPECT_TRUE(window->GetLinksHidden());
  EXPECT_TRUE(window->ShowsMark());

  form->SetBounds(40, 30, 600, 300);
  bar->SetVisible(false);
  TqzBar* whole = AddBar("Whole", 2, dsTop);
  whole->SetWholeRow(true);
  Pump();
  EXPECT_EQ(whole->GetBarControl()->GetWidth(), Site(dsTop)->GetClientWidth());
  TSize size;
  whole->GetBarControl()->CalcSizeForDockingStyle(dsTop, size);
  EXPECT_EQ(size.cx, Site(dsTop)->GetClientWidth());
}


// Links the bar has no room for stay in its layout info with empty bounds: nothing keeps the place
// they had while the bar was wide, so they are neither drawn nor hit there.
TEST_F(ToolbarSizing, LinksWithoutRoomKeepEmptyBoundsInTheLayoutInfo) {
  TqzBar* bar = AddBar("Tools", 3, dsTop);
  TqzBarItemLinks* links = bar->GetItemLinks();
  links->SetUseRecentItems(false);
  TqzBarControl* window = bar->GetBarControl();
  TqzBarItemControl* last = links->GetLink(2)->GetControl();
  ASSERT_FALSE(IsRectEmpty(&links->GetLink(2)->GetItemRect()));
  const TRect placed = last->GetViewInfo()->GetBounds();
  ASSERT_FALSE(IsRectEmpty(&placed));

  links->GetLink(0)->GetItem()->SetCaption(String(120, 'W'));
  form->SetWidth(form->GetWidth() - Site(dsTop)->GetClientWidth() + 60);
  Pump();
  ASSERT_TRUE(IsRectEmpty(&links->GetLink(2)->GetItemRect()));
  last = links->GetLink(2)->GetControl();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(window->GetLayoutInfo()->GetItemViewInfoCount(), 3);
  EXPECT_TRUE(window->GetLayoutInfo()->HoldsControlInfo(last));
  const TRect bounds = last->GetViewInfo()->GetBounds();
  EXPECT_TRUE(IsRectEmpty(&bounds));
  const TPoint centre((placed.Left + placed.Right) / 2, (placed.Top + placed.Bottom) / 2);
  EXPECT_NE(window->ControlAtPoint(centre), last);
}

}  // namespace
