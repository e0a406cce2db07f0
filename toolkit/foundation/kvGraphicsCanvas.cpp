// The canvas wrapper: state stacks, clipping, fills and frames, text output and measurement.

#include <algorithm>

#include "gdi/Gdi.h"
#include "toolkit/foundation/kvGraphics.h"
#include "user/Painting.h"
#include "user/WindowTree.h"

// Adds saved state, clip regions, frames, tiled fills, image drawing and aligned text to a TCanvas
// that the wrapper borrows. Frames and bevels are reduced to bands that FillTiled fills with the
// current brush, so the colour has to be set first. Text gets its size from MeasureText or
// MeasureTextInRect and its DrawText format from KvTextFlagsToDT. PushState puts its DC save on
// the same stack as PushDC, so pushes and pops of the two must nest. One lazily created screen
// canvas is shared through ScreenCanvasInstance and lives until kvGraphicsCanvasEnd.
TAVREN_CLASS_IMPL(TkvCanvas)
TAVREN_CLASS_IMPL(TkvScreenCanvas)

namespace {

// Side of the region CopyClipRegion hands out when the DC reports no clip region, so that callers
// have a real region to combine with in either case.
constexpr Integer kNoClipExtent = 30000;

TkvScreenCanvas* gScreenCanvas = nullptr;
// While this is set, ScreenCanvasInstance creates nothing and returns null once the canvas is
// gone; kvGraphicsCanvasStart clears it.
bool gFinalized = false;

}  // namespace

UINT KvTextFlagsToDT(Integer Flags) {
  // Prefix handling is off unless ktfShowPrefix asks for it, so an ampersand in ordinary text is
  // drawn as it stands. Left and top alignment need no bit, being what DrawText does by default.
  UINT result = DT_NOPREFIX;
  if (Flags & ktfAlignRight) result |= DT_RIGHT;
  if (Flags & ktfAlignHCenter) result |= DT_CENTER;
  if (Flags & ktfAlignBottom) result |= DT_BOTTOM;
  if (Flags & ktfAlignVCenter) result |= DT_VCENTER;
  if (Flags & ktfSingleLine) result |= DT_SINGLELINE;
  if (Flags & ktfNoClip) result |= DT_NOCLIP;
  if (Flags & ktfExpandTabs) result |= DT_EXPANDTABS;
  if (Flags & ktfShowPrefix) result &= ~DT_NOPREFIX;
  if (Flags & ktfWordBreak) {
    result |= DT_WORDBREAK;
    // With DT_EDITCONTROL a word wider than the rectangle is broken between characters.
    // ktfNoCharBreak matters only together with ktfWordBreak.
    if (!(Flags & ktfNoCharBreak)) result |= DT_EDITCONTROL;
  }
  if (Flags & ktfEndEllipsis) result |= DT_END_ELLIPSIS;
  if (Flags & ktfMeasureOnly) result |= DT_CALCRECT;
  if (Flags & ktfPathEllipsis) result |= DT_PATH_ELLIPSIS;
  return result;
}

// ---- TkvCanvas ----------------------------------------------------------------------------

struct TkvCanvas::TSavedState {
  // Separate objects filled by Assign, so later changes to the canvas's font, brush or pen leave
  // the saved values alone.
  std::unique_ptr<TFont> Font;
  std::unique_ptr<TBrush> Brush;
  std::unique_ptr<TPen> Pen;
};

// The canvas is borrowed and must outlive its use here. TkvScreenCanvas passes null first and
// supplies the canvas through SetWrappedCanvas.
TkvCanvas::TkvCanvas(TCanvas* ACanvas) : FCanvas(ACanvas) {}

// Whatever a caller left on the stacks is owned here and goes with the wrapper.
TkvCanvas::~TkvCanvas() = default;

// A clear brush of the same colour is made solid too: a fill after clear-brush text in that colour
// would otherwise fill nothing (a radio button's old caption stayed behind).
void TkvCanvas::SetBrushColor(TColor Color) {
  TBrush* brush = FCanvas->GetBrush();
  if (brush->GetColor() != Color || brush->GetStyle() == bsClear) brush->SetColor(Color);
}

TPoint TkvCanvas::ReadWindowOrg() {
  POINT p{};
  GetWindowOrgEx(DCHandle(), &p);
  return p;
}

void TkvCanvas::WriteWindowOrg(const TPoint& P) { SetWindowOrgEx(DCHandle(), P.X, P.Y, nullptr); }

TPoint TkvCanvas::ReadViewportOrg() {
  POINT p{};
  GetViewportOrgEx(DCHandle(), &p);
  return p;
}

// Offset from logical to device coordinates at a scale of one to one: a viewport origin of (10,
// 20) with a window origin of (0, 5) gives (10, 15). The clip methods need it because GDI keeps
// clip regions in device units.
TPoint TkvCanvas::DCOrigin() {
  TPoint window = ReadWindowOrg();
  TPoint viewport = ReadViewportOrg();
  return {viewport.X - window.X, viewport.Y - window.Y};
}

// Rebuilds the canvas's font, brush and pen from the attributes of whatever is selected in DC. The
// font gets a new handle made from the LOGFONT, so the canvas does not hold on to the DC's own
// font. An object that cannot be read leaves its counterpart unchanged.
void TkvCanvas::TakeObjectsFromDC(HDC DC) {
  LOGFONT logFont{};
  if (ReadLogFont(static_cast<HFONT>(GetCurrentObject(DC, OBJ_FONT)), logFont)) {
    CurrentFont()->SetHandle(CreateFontIndirect(&logFont));
    CurrentFont()->SetColor(static_cast<TColor>(GetTextColor(DC)));
  }
  LOGBRUSH logBrush{};
  if (ReadLogBrush(static_cast<HBRUSH>(GetCurrentObject(DC, OBJ_BRUSH)), logBrush)) {
    TBrush* brush = CurrentBrush();
    // Colour goes before style: setting the colour turns a clear brush solid, so the other order
    // would lose bsClear for a null brush.
    brush->SetColor(static_cast<TColor>(logBrush.lbColor));
    if (logBrush.lbStyle == BS_NULL)
      brush->SetStyle(bsClear);
    else if (logBrush.lbStyle == BS_HATCHED && logBrush.lbHatch <= 5)
      brush->SetStyle(static_cast<TBrushStyle>(bsHorizontal + logBrush.lbHatch));
    else
      brush->SetStyle(bsSolid);
  }
  LOGPEN logPen{};
  if (ReadLogPen(static_cast<HPEN>(GetCurrentObject(DC, OBJ_PEN)), logPen)) {
    TPen* pen = CurrentPen();
    pen->SetColor(static_cast<TColor>(logPen.lopnColor));
    // The mask keeps the basic style bits, and anything beyond psInsideFrame is clamped to it, so
    // the cast stays within the known pen styles.
    pen->SetStyle(static_cast<TPenStyle>(std::min<UINT>(logPen.lopnStyle & 0xFF, psInsideFrame)));
    pen->SetWidth(logPen.lopnWidth.X);
    // Inverts PenModeToRop2 by trying each mode in turn; a raster operation that matches none of
    // them leaves pmCopy.
    TPenMode mode = pmCopy;
    int rop2 = GetROP2(DC);
    for (int m = pmBlack; m <= pmNotXor; ++m)
      if (PenModeToRop2(static_cast<TPenMode>(m)) == rop2) {
        mode = static_cast<TPenMode>(m);
        break;
      }
    pen->SetMode(mode);
  }
}

void TkvCanvas::SetFontAngle(Integer Degrees) {
  LOGFONT logFont{};
  if (!ReadLogFont(CurrentFont()->GetHandle(), logFont)) return;
  // LOGFONT counts angles in tenths of a degree, so 90 becomes 900. The TrueType-only precision
  // that follows keeps the font mapper from choosing a raster font, which cannot be rotated; an
  // angle of 0 leaves the precision as it was read.
  logFont.lfEscapement = Degrees * 10;
  if (Degrees != 0) logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  CurrentFont()->SetHandle(CreateFontIndirect(&logFont));
}

void TkvCanvas::PushDC() { FSavedDCs.push_back(SaveDC(DCHandle())); }

void TkvCanvas::PopDC() {
  if (FSavedDCs.empty()) return;
  // Restoring to a numbered level also discards DC states saved above it. An unmatched PopDC finds
  // the stack empty and does nothing.
  RestoreDC(DCHandle(), FSavedDCs.back());
  FSavedDCs.pop_back();
}

// The clip is saved in logical coordinates, so if the origin moves before PopClip, the restored
// clip moves with it.
void TkvCanvas::PushClip() { FSavedClips.emplace_back(CopyClipRegion(true)); }

void TkvCanvas::PopClip() {
  if (FSavedClips.empty()) return;
  // ApplyClipRegion deletes the region, so release gives up ownership first; otherwise pop_back
  // would delete it a second time.
  ApplyClipRegion(FSavedClips.back().release(), roSet, true, true);
  FSavedClips.pop_back();
}

void TkvCanvas::PushState() {
  // The DC save goes on the stack that PushDC and PopDC use. Every PushDC made after this must be
  // popped before PopState, or PopState restores the wrong level.
  PushDC();
  TSavedState state{std::make_unique<TFont>(), std::make_unique<TBrush>(), std::make_unique<TPen>()};
  state.Font->Assign(CurrentFont());
  state.Brush->Assign(CurrentBrush());
  state.Pen->Assign(CurrentPen());
  FStates.push_back(std::move(state));
}

void TkvCanvas::PopState() {
  if (FStates.empty()) return;
  TSavedState& state = FStates.back();
  CurrentFont()->Assign(state.Font.get());
  CurrentBrush()->Assign(state.Brush.get());
  CurrentPen()->Assign(state.Pen.get());
  FStates.pop_back();
  PopDC();
}

// Returns a new region that the caller owns. With ConsiderOrigin it is shifted from device to
// logical coordinates, the reverse of the shift in ApplyClipRegion.
TkvRegion* TkvCanvas::CopyClipRegion(bool ConsiderOrigin) {
  auto* region = new TkvRegion();
  if (GetClipRgn(DCHandle(), region->GetHandle()) != 1) {
    delete region;
    region = new TkvRegion(0, 0, kNoClipExtent, kNoClipExtent);
  }
  if (ConsiderOrigin) {
    TPoint origin = DCOrigin();
    region->MoveBy(-origin.X, -origin.Y);
  }
  return region;
}

void TkvCanvas::ApplyClipRegion(TkvRegion* Region, TkvRegionOperation Operation, bool DestroyRegion,
                                bool ConsiderOrigin) {
  // Any operation but roSet is worked out on a copy of the current clip, and the result is then
  // set by a second call. The same ConsiderOrigin goes to both steps, so Region and the copy are
  // in the same coordinates when combined.
  if (Operation != roSet) {
    TkvRegion* clip = CopyClipRegion(ConsiderOrigin);
    clip->CombineWith(Region, Operation, DestroyRegion);
    ApplyClipRegion(clip, roSet, true, ConsiderOrigin);
    return;
  }
  TPoint origin{};
  if (ConsiderOrigin) {
    origin = DCOrigin();
    Region->MoveBy(origin.X, origin.Y);
  }
  // SelectClipRgn copies the region, so it may be deleted straight afterwards. A region the caller
  // keeps is moved back to where it was.
  SelectClipRgn(DCHandle(), Region->GetHandle());
  if (DestroyRegion)
    delete Region;
  else if (ConsiderOrigin)
    Region->MoveBy(-origin.X, -origin.Y);
}

void TkvCanvas::ClipOutRect(const TRect& R) { ExcludeClipRect(DCHandle(), R.Left, R.Top, R.Right, R.Bottom); }

void TkvCanvas::ClipToRect(const TRect& R) { IntersectClipRect(DCHandle(), R.Left, R.Top, R.Right, R.Bottom); }

bool TkvCanvas::AreaVisible(const TRect& R) { return RectVisible(DCHandle(), &R) != 0; }

void TkvCanvas::FillWithColor(const TRect& R, TColor Color) {
  // clNone paints nothing, while clDefault fills with whatever brush is current.
  if (Color == clNone) return;
  if (Color != clDefault) SetBrushColor(Color);
  FCanvas->FillRect(R);
}

void TkvCanvas::FillTiled(const TRect& R, TBitmap* Bitmap, bool ExcludeRect) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  if (Bitmap && !Bitmap->GetEmpty()) {
    const Integer w = Bitmap->GetWidth();
    const Integer h = Bitmap->GetHeight();
    // Cells of a grid anchored at (0, 0); floor division so that negative coordinates tile too
    // (division towards zero would leave the strip left of or above the origin unfilled).
    auto floorDiv = [](Integer a, Integer b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    // Bottom and Right are exclusive, hence the minus one: with h = 8 and R.Bottom = 16 the last
    // row is 15 / 8 = 1, not an empty row 2. For negative input, -1 gives cell -1, -8 also gives
    // -1, and -9 gives -2.
    for (Integer row = floorDiv(R.Top, h); row <= floorDiv(R.Bottom - 1, h); ++row)
      for (Integer col = floorDiv(R.Left, w); col <= floorDiv(R.Right - 1, w); ++col) {
        TRect cell = Bounds(col * w, row * h, w, h);
        TRect part{std::max(cell.Left, R.Left), std::max(cell.Top, R.Top), std::min(cell.Right, R.Right),
                   std::min(cell.Bottom, R.Bottom)};
        // The visible part relative to its cell: for w = 8 and R.Left = 5, the first column copies
        // source pixels 5 to 8, so the pattern stays on its grid wherever R begins.
        TRect source{part.Left - cell.Left, part.Top - cell.Top, part.Right - cell.Left, part.Bottom - cell.Top};
        FCanvas->CopyRect(part, Bitmap->GetCanvas(), source);
      }
  } else {
    FCanvas->FillRect(R);
  }
  // Takes R out of the clip so that later painting cannot cover it. The exclusion lasts until the
  // clip is restored, for example by PopClip. The new region is handed over for deletion.
  if (ExcludeRect) ApplyClipRegion(new TkvRegion(R), roSubtract, true, true);
}

void TkvCanvas::PaintFrame(const TRect& R, TColor Color, Integer LineWidth, TkvBorders Borders, bool ExcludeFrame) {
  if (R.Width() <= 0 || R.Height() <= 0) return;
  // clDefault draws the frame with the current brush. Each band is limited to R, so a line wider
  // than the rectangle does not spill over the opposite edge.
  if (Color != clDefault) SetBrushColor(Color);
  if (Borders.Contains(bLeft))
    FillTiled(Rect(R.Left, R.Top, std::min(R.Left + LineWidth, R.Right), R.Bottom), nullptr, ExcludeFrame);
  if (Borders.Contains(bTop))
    FillTiled(Rect(R.Left, R.Top, R.Right, std::min(R.Top + LineWidth, R.Bottom)), nullptr, ExcludeFrame);
  if (Borders.Contains(bRight))
    FillTiled(Rect(std::max(R.Right - LineWidth, R.Left), R.Top, R.Right, R.Bottom), nullptr, ExcludeFrame);
  if (Borders.Contains(bBottom))
    FillTiled(Rect(R.Left, std::max(R.Bottom - LineWidth, R.Top), R.Right, R.Bottom), nullptr, ExcludeFrame);
}

void TkvCanvas::PaintTwoColorFrame(const TRect& R, TColor LeftTopColor, TColor RightBottomColor, TkvBorders Borders,
                                   Integer LineWidth) {
  auto band = [&](TColor color, const TRect& r) {
    SetBrushColor(color);
    FillTiled(r, nullptr, false);
  };
  // The order decides the corners. Right and bottom are painted last, so the top right and bottom
  // left corners get RightBottomColor, and only the top left keeps LeftTopColor when all four
  // sides are drawn.
  if (Borders.Contains(bLeft)) band(LeftTopColor, Rect(R.Left, R.Top, R.Left + LineWidth, R.Bottom));
  if (Borders.Contains(bTop)) band(LeftTopColor, Rect(R.Left, R.Top, R.Right, R.Top + LineWidth));
  if (Borders.Contains(bRight)) band(RightBottomColor, Rect(R.Right - LineWidth, R.Top, R.Right, R.Bottom));
  if (Borders.Contains(bBottom)) band(RightBottomColor, Rect(R.Left, R.Bottom - LineWidth, R.Right, R.Bottom));
}

void TkvCanvas::PaintBevel(const TRect& R, bool Sunken, bool Outer, TkvBorders Borders) {
  static constexpr TColor kColors[2][2][2] = {
      {{clBtnHighlight, clBtnShadow}, {cl3DLight, cl3DDkShadow}},   // raised: inner, outer
      {{cl3DDkShadow, cl3DLight}, {clBtnShadow, clBtnHighlight}}};  // sunken: inner, outer
  // The two flags index the table as 0 or 1, and the pair found holds the left and top colour,
  // then the right and bottom colour. A two-pixel bevel takes two calls, the inner one with a
  // rectangle smaller by one pixel a side.
  const TColor* colors = kColors[Sunken][Outer];
  PaintTwoColorFrame(R, colors[0], colors[1], Borders, 1);
}

void TkvCanvas::PaintFramedFill(const TRect& R, const TkvViewParams& ViewParams, TkvBorders Borders,
                                TColor FrameColor, Integer LineWidth, bool ExcludeRect) {
  PaintFrame(R, FrameColor, LineWidth, Borders, ExcludeRect);
  // Only sides that have a border are moved in. For (0, 0, 100, 20) with a line of 1 on the left
  // and bottom, the fill covers (1, 0, 100, 19).
  TRect inner = R;
  if (Borders.Contains(bLeft)) inner.Left += LineWidth;
  if (Borders.Contains(bTop)) inner.Top += LineWidth;
  if (Borders.Contains(bRight)) inner.Right -= LineWidth;
  if (Borders.Contains(bBottom)) inner.Bottom -= LineWidth;
  SetBrushColor(ViewParams.Color);
  FillTiled(inner, ViewParams.Bitmap, ExcludeRect);
}

void TkvCanvas::DrawFocusFrame(const TRect& R) {
  SetBrushColor(clWhite);
  CurrentFont()->SetColor(clBlack);
  FCanvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  ::DrawFocusRect(DCHandle(), &R);
}

void TkvCanvas::DrawFocusFrames(const TRect& R, Integer Count) {
  TRect r = R;
  for (Integer i = 0; i < Count; ++i) {
    DrawFocusFrame(r);
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
}

void TkvCanvas::InvertArea(const TRect& R) {
  // cmDstInvert ignores the source, so the canvas can serve as its own, and a second call on the
  // same area restores the pixels. The copy mode is cmSrcCopy afterwards, whatever it was before.
  FCanvas->SetCopyMode(cmDstInvert);
  FCanvas->CopyRect(R, FCanvas, R);
  FCanvas->SetCopyMode(cmSrcCopy);
}

void TkvCanvas::DrawPolygon(const std::vector<TPoint>& Points) {
  if (!Points.empty()) FCanvas->Polygon(Points.data(), static_cast<Integer>(Points.size()));
}

void TkvCanvas::DrawPolyline(const std::vector<TPoint>& Points) {
  if (!Points.empty()) FCanvas->Polyline(Points.data(), static_cast<Integer>(Points.size()));
}

void TkvCanvas::DrawImageListItem(TCustomImageList* ImageList, Integer X, Integer Y, Integer Index, bool Enabled) {
  if (!ImageIndexInList(ImageList, Index)) return;
  // The DC state is saved around the draw, so changes the image list makes to the DC do not reach
  // later output.
  PushDC();
  ImageList->Draw(FCanvas, X, Y, Index, Enabled);
  PopDC();
}

TSize TkvCanvas::MeasureText(const String& Text) {
  // The font must be selected into the DC before measuring, or the size would be that of another
  // font. Line breaks are not laid out here, and a failed call gives a zero size.
  FCanvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  SIZE size{};
  if (!GetTextExtentPoint32(DCHandle(), Text.data(), static_cast<int>(Text.size()), &size)) return {};
  return {size.cx, size.cy};
}

Integer TkvCanvas::LineHeightForFont(TFont* Font) {
  // The font stays assigned to the canvas after the call; callers who need the old one must save
  // it.
  AssignFont(Font);
  return TextHeightOf("Qq");
}

// Shrinks R to the size of the text and places it inside the old rectangle by the alignment flags.
// If R is (0, 0, 100, 40) and DrawText returns (0, 0, 30, 16), centring both ways moves it by 35
// and 12 to (35, 12, 65, 28).
void TkvCanvas::MeasureTextInRect(const String& Text, TRect& R, Integer Flags) {
  const Integer oldWidth = R.Width();
  const Integer oldHeight = R.Height();
  const UINT format = KvTextFlagsToDT(Flags);
  // An empty width is opened to one pixel for DrawText, but the alignment below still works from
  // the old width.
  if (oldWidth <= 0 && !Text.empty()) R.Right = R.Left + 1;
  FCanvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  if (DrawText(DCHandle(), Text.data(), static_cast<int>(Text.size()), &R, (format & ~DT_VCENTER) | DT_CALCRECT) ==
      0) {
    R.Right = R.Left;
    R.Bottom = R.Top;
  }
  const Integer dx = oldWidth - R.Width();
  const Integer dy = oldHeight - R.Height();
  Integer moveX = 0, moveY = 0;
  if (format & DT_CENTER)
    moveX = dx / 2;
  else if (format & DT_RIGHT)
    moveX = dx;
  if (format & DT_VCENTER)
    moveY = dy / 2;
  else if (format & DT_BOTTOM)
    moveY = dy;
  R = Rect(R.Left + moveX, R.Top + moveY, R.Right + moveX, R.Bottom + moveY);
}

void TkvCanvas::AlignTextBlockVertically(TRect& R, const String& Text, Integer Placement, bool WordBreak,
                                         bool ShowPrefix, bool Enabled, bool NoCharBreak) {
  if (Placement == 0) return;
  const Integer d = Enabled ? 0 : 1;
  Integer flags = ktfAlignLeft | ktfAlignTop;
  if (WordBreak) flags |= ktfWordBreak;
  if (ShowPrefix) flags |= ktfShowPrefix;
  if (NoCharBreak) flags |= ktfNoCharBreak;
  // A disabled text is drawn twice, one pixel apart, so d keeps one pixel free for the offset
  // copy. With R from 0 to 40 and a text 26 high, Top becomes 14 at the bottom, 13 when disabled,
  // and 7 when centred.
  TRect measured = Rect(0, 0, R.Width() - d, 0);
  MeasureTextInRect(Text, measured, flags);
  if (Placement == 1)
    R.Top = R.Bottom - measured.Height() - d;
  else
    R.Top = (R.Top + R.Bottom - measured.Height()) / 2;
}

void TkvCanvas::PaintText(const String& Text, TRect R, Integer Flags, bool Enabled) {
  if (Text.empty()) return;
  // ExtTextOut draws one plain run, so several lines, prefixes and ellipses go through DrawText.
  const bool useDrawText =
      !(Flags & ktfSingleLine) || (Flags & (ktfShowPrefix | ktfEndEllipsis | ktfPathEllipsis)) != 0;
  const TSize size = MeasureText(Text);
  if (size.cx <= R.Width() && size.cy <= R.Height()) Flags |= ktfNoClip;
  const Integer d = Enabled ? 0 : 1;
  UINT options = 0;
  if (useDrawText) {
    // DrawText honours bottom and centre alignment only for single lines, so for a block the top
    // of R is moved instead.
    if (!(Flags & ktfSingleLine) && (Flags & (ktfAlignBottom | ktfAlignVCenter)))
      AlignTextBlockVertically(R, Text, (Flags & ktfAlignBottom) ? 1 : 2, (Flags & ktfWordBreak) != 0,
                               (Flags & ktfShowPrefix) != 0, Enabled, (Flags & ktfNoCharBreak) != 0);
  } else {
    // Text too wide for R keeps the left edge, so its beginning stays visible. Right-aligned text
    // 40 wide in 10 to 110 starts at 70, or at 69 when disabled.
    if (size.cx < R.Width()) {
      if ((Flags & 7) == ktfAlignRight)
        R.Left = R.Right - size.cx - d;
      else if ((Flags & 7) == ktfAlignHCenter)
        R.Left = (R.Left + R.Right - size.cx) / 2;
    }
    if (size.cy < R.Height()) {
      if ((Flags & 0x38) == ktfAlignBottom)
        R.Top = R.Bottom - size.cy - d;
      else if ((Flags & 0x38) == ktfAlignVCenter)
        R.Top = (R.Top + R.Bottom - size.cy) / 2;
    }
    options = (Flags & ktfNoClip) ? 0 : ETO_CLIPPED;
  }
  const UINT format = KvTextFlagsToDT(Flags);
  auto output = [&](TRect r) {
    // Run before each pass, because the font colour changes between the two passes of disabled
    // text and must reach the DC. The rectangle is taken by value, since DrawText may alter it.
    FCanvas->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
    if (useDrawText)
      DrawText(DCHandle(), Text.data(), static_cast<int>(Text.size()), &r, format);
    else
      ExtTextOut(DCHandle(), r.Left, r.Top, options, &r, Text.data(), static_cast<UINT>(Text.size()), nullptr);
  };
  const TBrushStyle brushStyle = CurrentBrush()->GetStyle();
  const TColor fontColor = CurrentFont()->GetColor();
  // Disabled text is a highlight copy, offset by one pixel down and right, with a shadow copy over
  // it. The brush is clear so that the second pass does not erase the first.
  if (!Enabled) {
    R.Left += 1;
    R.Top += 1;
    CurrentBrush()->SetStyle(bsClear);
    CurrentFont()->SetColor(clBtnHighlight);
    output(R);
    R = Rect(R.Left - 1, R.Top - 1, R.Right - 1, R.Bottom - 1);
    CurrentFont()->SetColor(clBtnShadow);
  }
  output(R);
  if (CurrentBrush()->GetStyle() != brushStyle) CurrentBrush()->SetStyle(brushStyle);
  CurrentFont()->SetColor(fontColor);
}

// ---- Screen canvas ------------------------------------------------------------------------

namespace {

// A canvas on the desktop window's DC, released with the canvas.
class TDesktopCanvas : public TCanvas {
 public:
  ~TDesktopCanvas() override {
    if (HandleAllocated()) {
      // The canvas lets go of the DC before it is released, so it is not left holding a handle
      // that is no longer valid.
      HDC dc = GetHandle();
      SetHandle(nullptr);
      ReleaseDC(GetDesktopWindow(), dc);
    }
  }

 protected:
  // DCX_LOCKWINDOWUPDATE allows drawing even while LockWindowUpdate is in force, as drag feedback
  // on the screen may need.
  void CreateHandle() override { SetHandle(GetDCEx(GetDesktopWindow(), nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE)); }
};

}  // namespace

// The base starts with null because the desktop canvas, a member, does not exist until the base
// has been constructed.
TkvScreenCanvas::TkvScreenCanvas() : TkvCanvas(nullptr) {
  FScreenCanvas = std::make_unique<TDesktopCanvas>();
  SetWrappedCanvas(FScreenCanvas.get());
}

TkvScreenCanvas::~TkvScreenCanvas() = default;

TkvScreenCanvas* ScreenCanvasInstance() {
  if (!gScreenCanvas && !gFinalized) gScreenCanvas = new TkvScreenCanvas();
  return gScreenCanvas;
}

void kvGraphicsCanvasStart() { gFinalized = false; }

void kvGraphicsCanvasEnd() {
  // Set before the delete, so a call to ScreenCanvasInstance from here on cannot create another
  // canvas.
  gFinalized = true;
  delete gScreenCanvas;
  gScreenCanvas = nullptr;
}
