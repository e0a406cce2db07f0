// The row of tab headers: each header's widths, the row at optimal widths, compressed pixel by
// pixel, or scrolled with buttons; the header states and their drawing.

#include <algorithm>
#include <cstdlib>

#include "gdi/Regions.h"
#include "rtl/Math.h"
#include "rtl/Mbcs.h"
#include "toolkit/ribbon/qzRibbon.h"
#include "user/Rects.h"

// Lays out and draws the row of tab headers. The row's Calculate has the headers measure their
// captions, compares the summed widths with the room it is given and picks a layout: optimal,
// compressed or scrolled. The chosen layout settles the widths and the separator alpha first, and
// PlaceTabs then turns them into rectangles from left to right. Painting, hit testing and
// scrolling a tab into view read those rectangles, so they depend on a finished calculation. The
// scroll offset is carried from one calculation to the next, while the widths are worked out
// afresh.
TAVREN_CLASS_IMPL(TqzRibbonTabViewInfo)
TAVREN_CLASS_IMPL(TqzRibbonTabsViewInfo)

namespace {

// What a header gives up before its caption is cut: the padding beyond caption width + 10.
constexpr Integer kTabSlack = 17;

}  // namespace

// ---- One header ------------------------------------------------------------------------------

TqzRibbonTabViewInfo::TqzRibbonTabViewInfo(TqzRibbonTab* ATab) : FTab(ATab) {}

TqzRibbonTabViewInfo::~TqzRibbonTabViewInfo() = default;

TClassOf<TqzRibbonTabPainter> TqzRibbonTabViewInfo::GetPainterClass() { return TqzRibbonTabPainter::ClassInfo(); }

TqzRibbonTabPainter* TqzRibbonTabViewInfo::Painter() {
  if (!FPainter) FPainter.reset(GetPainterClass().Create(FTab->GetRibbon()->GetColorScheme()));
  return FPainter.get();
}

// The optimal width is the caption plus 27: the 10 pixels that GetTextBounds takes off at the
// sides and the 17 of kTabSlack. A caption 60 pixels wide wants 87 and can shrink to 70 before its
// text is cut.
void TqzRibbonTabViewInfo::CalculateWidths() {
  TFont* font = FTab->GetRibbon()->GetFonts()->GetTabHeader();
  const String caption = FTab->GetCaption();
  FTextWidth = TextWidthInFont(font, caption);
  FOptimalWidth = FTextWidth + 27;
  // The first three characters, not bytes: a caption in another script keeps whole letters.
  size_t lead = 0;
  for (Integer i = 0; i < 3 && lead < caption.size(); ++i) lead += CharLength(caption, Integer(lead) + 1);
  FMinWidth = std::max(TextWidthInFont(font, caption.substr(0, lead)) + 10, 27);
}

TRect TqzRibbonTabViewInfo::GetTextBounds() {
  return TRect{FBounds.Left + 5, FBounds.Top + 4, FBounds.Right - 5, FBounds.Bottom - 4};
}

TRect TqzRibbonTabViewInfo::GetSeparatorBounds() {
  // An empty rectangle tells Paint to draw no separator. Otherwise it is the header's last pixel
  // column, ending one pixel above the bottom.
  if (!FSeparatorWanted || FSeparatorAlpha == 0) return TRect{};
  return TRect{FBounds.Right - 1, FBounds.Top, FBounds.Right, FBounds.Bottom - 1};
}

void TqzRibbonTabViewInfo::Calculate(const TRect& ABounds, Byte ASeparatorAlpha) {
  FBounds = ABounds;
  FSeparatorAlpha = ASeparatorAlpha;
  FTextBounds = GetTextBounds();
  FSeparatorBounds = GetSeparatorBounds();
}

Integer TqzRibbonTabViewInfo::GetState() {
  TqzCustomRibbon* ribbon = FTab->GetRibbon();
  // Keyboard selection outranks hot and active. The results are 0 for plain, 1 for highlighted or
  // for active without groups, 2 for active, 3 for active and hot, and 4 for keyboard selection
  // with the groups shown.
  if (FTab->IsSelectedByKeyboard()) return ribbon->AreTabGroupsShown() ? 4 : 1;
  const bool hot = ribbon->GetHotObject() == FTab;
  const bool active = ribbon->GetActiveTab() == FTab;
  if (!hot && !active) return 0;
  if (!active || !ribbon->AreTabGroupsShown()) return 1;
  // Over the groups popup the active header keeps its plain active look.
  return hot && !ribbon->IsTabGroupsPopupShown() ? 3 : 2;
}

Integer TqzRibbonTabViewInfo::GetFontState() {
  const Integer state = GetState();
  if (FTab->GetRibbon()->GetActiveTab() == FTab && FTab->GetRibbon()->AreTabGroupsShown()) return 3;
  return state > 0 ? 2 : 0;
}

void TqzRibbonTabViewInfo::Paint(TCanvas* ACanvas, bool ACompressed) {
  TqzRibbonTabPainter* painter = Painter();
  painter->DrawBackground(ACanvas, FBounds, GetState());
  ACanvas->SetFont(FTab->GetRibbon()->GetFonts()->GetTabHeaderFont(GetFontState()));
  painter->DrawText(ACanvas, FTextBounds, ACompressed, FTab->GetCaption());
  if (!IsRectEmpty(&FSeparatorBounds)) painter->DrawSeparator(ACanvas, FSeparatorBounds, FSeparatorAlpha);
}

// ---- The row ---------------------------------------------------------------------------------

TqzRibbonTabsViewInfo::TqzRibbonTabsViewInfo(TqzCustomRibbon* ARibbon) : FRibbon(ARibbon) {}

TqzRibbonTabsViewInfo::~TqzRibbonTabsViewInfo() = default;

void TqzRibbonTabsViewInfo::Clear() { FItems.clear(); }

Integer TqzRibbonTabsViewInfo::ScrollButtonWidth() const {
  return std::abs(FRibbon->GetFonts()->GetTabHeader()->GetHeight()) + 2;
}

void TqzRibbonTabsViewInfo::ResetScrolling() {
  FScrollOffset = 0;
  FMaxScrollOffset = 0;
  FScrollButtons = 0;
  FScrollButtonBounds[0] = FScrollButtonBounds[1] = TRect{};
}

void TqzRibbonTabsViewInfo::PlaceTabs(Integer ALeft) {
  Integer left = ALeft;
  for (auto& info : FItems) {
    info->Calculate(TRect{left, FBounds.Top, left + info->GetWidth(), FBounds.Bottom}, FSeparatorAlpha);
    left += info->GetWidth();
  }
}

void TqzRibbonTabsViewInfo::Calculate(const TRect& ABounds) {
  FBounds = ABounds;
  FTruncated = false;
  // The buttons are cleared but FScrollOffset is not: CalculateScrolled needs the old offset, and
  // the other two layouts reset it themselves.
  FScrollButtons = 0;
  FScrollButtonBounds[0] = FScrollButtonBounds[1] = TRect{};
  FSeparatorAlpha = 0;
  FMinWidthSum = FOptimalWidthSum = 0;
  for (size_t i = 0; i < FItems.size(); ++i) {
    TqzRibbonTabViewInfo* info = FItems[i].get();
    info->CalculateWidths();
    FOptimalWidthSum += info->GetOptimalWidth();
    FMinWidthSum += info->GetMinWidth();
    // The last header gets a separator only if something follows the row, so
    // FSeparatorAfterLastTab has to be set before the calculation.
    info->SetSeparatorWanted(i + 1 < FItems.size() || FSeparatorAfterLastTab);
  }
  // Three tabs with optimal widths of 87 and minimum widths of 40 are laid out optimally from 261
  // pixels up, scrolled below 120 and compressed in between.
  const Integer available = FBounds.Width();
  if (available >= FOptimalWidthSum)
    CalculateOptimal();
  else if (available < FMinWidthSum)
    CalculateScrolled();
  else
    CalculateCompressed();
}

void TqzRibbonTabsViewInfo::CalculateOptimal() {
  ResetScrolling();
  FSeparatorAlpha = 0;
  for (auto& info : FItems) info->SetWidth(info->GetOptimalWidth());
  PlaceTabs(FBounds.Left);
}

void TqzRibbonTabsViewInfo::CalculateCompressed() {
  ResetScrolling();
  const Integer count = GetCount();
  const Integer excess = FOptimalWidthSum - FBounds.Width();
  if (excess <= kTabSlack * count) {
    // While the padding alone can absorb the excess, captions stay whole and the separators fade
    // in with the loss. Three tabs with 10 pixels too many get an alpha of 10 * 255 / 51 = 50.
    FSeparatorAlpha = static_cast<Byte>(MulDiv(excess, 255, kTabSlack * count));
    const Integer share = excess / count;
    const Integer rest = excess % count;
    // What does not divide evenly comes off the rightmost tabs: 10 pixels over three tabs take 3,
    // 3 and 4.
    for (Integer i = 0; i < count; ++i)
      FItems[i]->SetWidth(FItems[i]->GetOptimalWidth() - share - (i >= count - rest ? 1 : 0));
  } else {
    FSeparatorAlpha = 255;
    Integer widest = 0;
    for (auto& info : FItems) {
      info->SetWidth(info->GetTextWidth() + 10);
      widest = std::max(widest, info->GetWidth());
    }
    // Pixels come off the widest captions first, one per tab and pass.
    Integer remaining = excess - kTabSlack * count;
    // The threshold starts one below the widest header and drops by one per pass, so wide headers
    // come down to the narrower ones before those lose anything. Of widths 60 and 58 with 3 pixels
    // to lose, the first goes to 59, 58 and 57 and the second keeps 58, if the floors allow it.
    Integer threshold = widest - 1;
    bool lastPassTook = false;
    while (remaining > 0) {
      lastPassTook = false;
      for (Integer i = 0; i < count && remaining > 0; ++i) {
        TqzRibbonTabViewInfo* info = FItems[i].get();
        // Except in the last header, one pixel above the minimum is kept, the column its separator
        // is drawn in.
        const Integer floor = info->GetMinWidth() + (i + 1 < count ? 1 : 0);
        if (info->GetWidth() > threshold && info->GetWidth() > floor) {
          info->SetWidth(info->GetWidth() - 1);
          --remaining;
          lastPassTook = true;
        }
      }
      // A pass that takes nothing ends the loop, which would not stop otherwise once the headers
      // sit at their floors.
      if (!lastPassTook) break;
      --threshold;
    }
    FTruncated = lastPassTook;
  }
  PlaceTabs(FBounds.Left);
}

void TqzRibbonTabsViewInfo::CalculateScrolled() {
  FSeparatorAlpha = 255;
  const Integer count = GetCount();
  Integer total = 0;
  for (Integer i = 0; i < count; ++i) {
    FItems[i]->SetWidth(FItems[i]->GetMinWidth() + (i + 1 < count ? 1 : 0));
    total += FItems[i]->GetWidth();
  }
  // This layout runs when the row is narrower than the minimum widths together, so the maximum is
  // above zero here and offset 0 can't also be the end of the scroll range.
  FMaxScrollOffset = std::max(total - FBounds.Width(), 0);
  // The old offset may be too large after the row has widened or lost tabs.
  FScrollOffset = std::clamp(FScrollOffset, 0, FMaxScrollOffset);
  PlaceTabs(FBounds.Left - FScrollOffset);
  if (FScrollOffset == 0)
    FScrollButtons = 2;
  else if (FScrollOffset == FMaxScrollOffset)
    FScrollButtons = 1;
  else
    FScrollButtons = 3;
  const Integer width = ScrollButtonWidth();
  FScrollButtonBounds[0] =
      (FScrollButtons & 1) ? TRect{FBounds.Left, FBounds.Top, FBounds.Left + width, FBounds.Bottom} : TRect{};
  FScrollButtonBounds[1] =
      (FScrollButtons & 2) ? TRect{FBounds.Right - width, FBounds.Top, FBounds.Right, FBounds.Bottom} : TRect{};
  FTruncated = true;
}

void TqzRibbonTabsViewInfo::SetScrollOffset(Integer Value) {
  Value = std::clamp(Value, 0, FMaxScrollOffset);
  if (Value == FScrollOffset) return;
  // The headers are not moved here; the offset takes effect in the next calculation.
  FScrollOffset = Value;
  FRibbon->Changed();
}

void TqzRibbonTabsViewInfo::MakeTabVisible(TqzRibbonTab* ATab) {
  if (FScrollButtons == 0) return;
  TqzRibbonTabViewInfo* info = Find(ATab);
  if (!info) return;
  const TRect& r = info->GetBounds();
  const bool first = FItems.front().get() == info;
  const bool last = FItems.back().get() == info;
  // A button's width is added because a scroll button will cover that end of the row; the first
  // tab on the left and the last on the right need no such allowance. A middle tab ending 30
  // pixels past the row, with buttons 13 wide, moves the offset by 43.
  Integer offset = FScrollOffset;
  // A tab wider than the row sticks out on both sides and takes both corrections.
  if (r.Left < FBounds.Left) offset -= FBounds.Left - r.Left + (first ? 0 : ScrollButtonWidth());
  if (r.Right > FBounds.Right) offset += r.Right - FBounds.Right + (last ? 0 : ScrollButtonWidth());
  SetScrollOffset(offset);
}

TRect TqzRibbonTabsViewInfo::GetClipBounds() const {
  TRect r = FBounds;
  if (FScrollButtons & 1) r.Left = FScrollButtonBounds[0].Right;
  if (FScrollButtons & 2) r.Right = FScrollButtonBounds[1].Left;
  return r;
}

TqzRibbonTabViewInfo* TqzRibbonTabsViewInfo::Find(TqzRibbonTab* ATab) const {
  for (auto& info : FItems)
    if (info->GetTab() == ATab) return info.get();
  return nullptr;
}

bool TqzRibbonTabsViewInfo::HitTest(const TPoint& P, TqzRibbonHitInfo& AHit) {
  // The buttons come first because scrolled headers lie underneath them. On a miss AHit is left
  // untouched, so the caller can go on with it.
  if ((FScrollButtons & 1) && PtInRect(&FScrollButtonBounds[0], P)) {
    AHit.Kind = rhkTabScrollLeft;
    return true;
  }
  if ((FScrollButtons & 2) && PtInRect(&FScrollButtonBounds[1], P)) {
    AHit.Kind = rhkTabScrollRight;
    return true;
  }
  const TRect clip = GetClipBounds();
  if (!PtInRect(&clip, P)) return false;
  for (auto& info : FItems)
    if (PtInRect(&info->GetBounds(), P)) {
      AHit.Kind = rhkTab;
      AHit.Tab = info->GetTab();
      return true;
    }
  return false;
}

void TqzRibbonTabsViewInfo::Paint(TCanvas* ACanvas) {
  HDC dc = ACanvas->GetHandle();
  TqzRibbonPainter* painter = FRibbon->GetPainter();
  TqzRibbonController* controller = FRibbon->GetController();
  for (Integer i = 0; i < 2; ++i) {
    if (!(FScrollButtons & (1 << i))) continue;
    const TqzRibbonHitKind kind = i == 0 ? rhkTabScrollLeft : rhkTabScrollRight;
    painter->DrawTabScrollButton(ACanvas, FScrollButtonBounds[i], controller->GetHotElement() == kind,
                                 controller->GetScrollingElement() == kind, i == 0);
    // Nothing drawn later (the groups area overlaps the row by a pixel) covers the button.
    const TRect& r = FScrollButtonBounds[i];
    ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  }
  const TRect clip = GetClipBounds();
  const bool compressed = FSeparatorAlpha == 255;
  for (auto& info : FItems) {
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
    info->Paint(ACanvas, compressed);
    RestoreDC(dc, saved);
  }
  // The visible header areas leave the clip region and stay out after the return, so what the
  // ribbon draws next on this DC can't cover them. This has to follow the drawing of the headers.
  for (auto& info : FItems) {
    TRect r;
    if (IntersectRect(&r, &info->GetBounds(), &clip)) ExcludeClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  }
}
