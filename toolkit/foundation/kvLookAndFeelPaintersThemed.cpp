// The themed painter: draws through the platform's visual styles. Every operation asks for the
// theme of one kind of object and, when that kind does not open, draws the classic Standard look
// instead, so a missing theme class degrades one element at a time.

#include <algorithm>
#include <memory>

#include "gdi/Regions.h"
#include "gdi/TextLayout.h"
#include "toolkit/foundation/kvGeometry.h"
#include "toolkit/foundation/kvLookAndFeelPainters.h"
#include "toolkit/foundation/kvLookAndFeelPaintersShared.h"
#include "toolkit/foundation/qzOffice11.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"

// Paints buttons, headers, tabs, scroll bars, footers, scheduler parts and similar elements with
// theme parts, and answers the sizes and colours that go with them. A typical method fetches a
// handle with ObtainTheme, maps the button state to the theme's state number and calls DrawPart,
// or reads a metric through a helper that reports success. The handles are fetched again on each
// call and are not closed here. Measuring and painting methods lean on the same parts, so a part
// or state number changed in one usually has to change in its partner. Text for headers, footer
// cells and tabs goes through PaintThemedText.
TAVREN_CLASS_IMPL(TkvWinXPLookAndFeelPainter)

namespace {

using TStandard = TkvStandardLookAndFeelPainter;
using TBase = TkvCustomLookAndFeelPainter;

constexpr int kButtonFaceColorProperty = 204;
// A square of side 100 at the origin makes margins easy to read: the content's Left and Top are
// the near margins, and 100 minus its Right and Bottom are the far ones.
const TRect kMetricsRect{0, 0, 100, 100};

// ---- Theme state maps, indexed by button state (default, normal, hot, pressed, disabled) ----

int PushButtonThemeState(TkvButtonState State) {
  // This is the one map that gives the default button a look of its own, 5 against 1 for normal.
  // The table is indexed without a range check, so the order of TkvButtonState must match the
  // order of the entries.
  static constexpr int kStates[] = {5, 1, 2, 3, 4};
  return kStates[State];
}

// Check boxes and radio buttons share this numbering: the checked states follow the four unchecked
// ones, so pressed gives 3 unchecked and 3 + 4 = 7 checked.
int CheckThemeState(TkvButtonState State, bool Checked) {
  static constexpr int kStates[] = {1, 1, 2, 3, 4};
  return kStates[State] + (Checked ? 4 : 0);
}

// A disabled header takes the normal state 1, so tests on the mapped state in PaintHeader treat
// disabled and normal alike.
int HeaderThemeState(TkvButtonState State) {
  static constexpr int kStates[] = {1, 1, 2, 3, 1};
  return kStates[State];
}

// Tab items, combo drop-down buttons, small close buttons and navigation faces.
int TabThemeState(TkvButtonState State) {
  // Pressed becomes 3, which for a tab item is the selected look; PaintTab relies on this when it
  // treats kvbsPressed as the selected tab.
  static constexpr int kStates[] = {1, 1, 2, 3, 4};
  return kStates[State];
}

int ExplorerBarThemeState(TkvButtonState State) {
  static constexpr int kStates[] = {1, 1, 2, 3, 1};
  return kStates[State];
}

// The toolbar class counts 2 as hot and 5 as checked, so a button at rest already shows a face,
// and hovering moves it to the checked look instead of the hot one.
int ToolBarThemeState(TkvButtonState State) {
  static constexpr int kStates[] = {2, 2, 5, 3, 4};
  return kStates[State];
}

// Default and normal both fall to state 1 through the default branch, so a button state added
// later would also be drawn as normal.
int ScrollPartThemeState(TkvButtonState State) {
  switch (State) {
    case kvbsHot: return 2;
    case kvbsPressed: return 3;
    case kvbsDisabled: return 4;
    default: return 1;
  }
}

// Each direction owns a run of four consecutive states. A pressed left arrow is 9 + 3 - 1 = 11;
// the minus one is there because ScrollPartThemeState counts from 1. The table follows the order
// of TkvArrowDirection.
int ScrollArrowThemeState(TkvArrowDirection Direction, TkvButtonState State) {
  static constexpr int kBase[] = {1, 5, 9, 13};  // up, down, left, right
  return kBase[Direction] + ScrollPartThemeState(State) - 1;
}

// ---- Theme reads --------------------------------------------------------------------------
// Each read answers whether it succeeded: a value the theme did not give is never used, and the
// caller takes the classic one instead of an undefined size or colour.

bool Succeeded(HRESULT Result) { return Result >= 0; }

// The null last argument means no clip rectangle, so the part may paint the whole of R. Callers
// that need to hide an edge pass their own clip to UxDrawThemeBackground instead. The result is
// dropped: a failed draw is not replaced by the classic look.
void DrawPart(HTHEME Theme, TkvCanvas* Canvas, int Part, int State, const TRect& R) {
  UxDrawThemeBackground(Theme, Canvas->DCHandle(), Part, State, &R, nullptr);
}

// Content should be used only after a true answer, unless the caller has filled it beforehand as
// PaintTabStrip does. DC may be null when no canvas is at hand, as in the metric methods.
bool ContentRect(HTHEME Theme, HDC DC, int Part, int State, const TRect& Bounds, TRect& Content) {
  return Succeeded(UxGetThemeBackgroundContentRect(Theme, DC, Part, State, &Bounds, &Content));
}

// The left offset of the part's content inside (0, 0, 100, 100).
bool ContentWidth(HTHEME Theme, int Part, int State, Integer& Width) {
  TRect content;
  if (!ContentRect(Theme, nullptr, Part, State, kMetricsRect, content)) return false;
  Width = content.Left;
  return true;
}

// TS_TRUE asks for the part's natural, unstretched size, and no target rectangle is involved.
bool TrueSize(HTHEME Theme, int Part, int State, SIZE& Size) {
  return Succeeded(UxThemePartSize(Theme, nullptr, Part, State, TS_TRUE, &Size));
}

// Color is written only on success, which is why callers may declare it without a value and test
// the answer before reading it.
bool ThemeColor(HTHEME Theme, int Part, int State, int Property, TColor& Color) {
  COLORREF value = 0;
  if (!Succeeded(UxGetThemeColor(Theme, Part, State, Property, &value))) return false;
  Color = static_cast<TColor>(value);
  return true;
}

// Gives one shared border colour to DefaultColor42 and to the scheduler splitter, so both follow
// the theme's combo box. A missing theme and a missing colour give the same false answer.
bool ComboBoxBorderColor(TColor& Color) {
  const HTHEME theme = ObtainTheme(totComboBox);
  return theme && ThemeColor(theme, 1, 1, TMT_BORDERCOLOR, Color);
}

// Swaps the horizontal and vertical axes, as needed after a bitmap has been transposed: (0, 0,
// 100, 20) becomes (0, 0, 20, 100).
TRect Turned(const TRect& R) { return Rect(R.Top, R.Left, R.Bottom, R.Right); }

}  // namespace

void TkvWinXPLookAndFeelPainter::PaintSchedulerNavButtonFace(TkvCanvas* Canvas, const TRect& R,
                                                             const TRect& ArrowRect, bool IsNext,
                                                             TkvButtonState State) {
  const HTHEME theme = ObtainTheme(totTab);
  if (!theme || RectIsVoid(R)) {
    TBase::PaintSchedulerNavButtonFace(Canvas, R, ArrowRect, IsNext, State);
    return;
  }
  // The tab item is drawn turned a quarter, so that its open side faces the content.
  TkvCustomBitmap bitmap(R, pf32bit);
  // What already lies on the canvas is copied in first, so that pixels the tab part leaves
  // transparent still show the real background. It is turned along with the bitmap and turned back
  // below, ending up where it came from.
  bitmap.GetCanvas()->CopyRect(Rect(0, 0, R.Width(), R.Height()), Canvas->GetCanvas(), R);
  bitmap.RotateFlip(IsNext ? 2 : 1, false);
  // The rectangle has to be read after the turn, because width and height have changed places: a
  // face of 20 by 60 is drawn as a tab of 60 by 20.
  const TRect whole = bitmap.ImageRect();
  UxDrawThemeBackground(theme, bitmap.GetCanvas()->GetHandle(), 1, TabThemeState(State), &whole, nullptr);
  // The two rotation codes undo each other, so this call must use the opposite choice from the one
  // above for the same IsNext.
  bitmap.RotateFlip(IsNext ? 1 : 2, false);
  Canvas->DrawGraphic(R.Left, R.Top, &bitmap);
  PaintSchedulerNavArrow(Canvas, ArrowRect, IsNext, ButtonGlyphColor(State, clDefault));
}

Byte TkvWinXPLookAndFeelPainter::PainterStyle() { return kvpsNative; }

TColor TkvWinXPLookAndFeelPainter::DefaultColor42() {
  TColor color;
  return ComboBoxBorderColor(color) ? color : TBase::DefaultColor42();
}

TColor TkvWinXPLookAndFeelPainter::DefaultColor45() { return static_cast<TColor>(0xD5FFFF); }

void TkvWinXPLookAndFeelPainter::PaintArrow(TkvCanvas* Canvas, const TRect& R, TkvArrowDirection Direction,
                                            TColor Color) {
  TBase::PaintArrow(Canvas, R, Direction, Color);
}

// DrawFrame matters only on the classic path; the themed arrow part brings its own edge.
// PaintScrollBarPart also comes here for its line buttons.
void TkvWinXPLookAndFeelPainter::PaintArrowButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                  TkvArrowDirection Direction, bool DrawFrame) {
  if (const HTHEME theme = ObtainTheme(totScrollBar))
    DrawPart(theme, Canvas, 1, ScrollArrowThemeState(Direction, State), R);
  else
    TBase::PaintArrowButton(Canvas, R, State, Direction, DrawFrame);
}

// With a theme this paints a complete push button, face included, so whatever belongs on top of it
// has to be painted afterwards.
void TkvWinXPLookAndFeelPainter::PaintArrowButtonFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  if (const HTHEME theme = ObtainTheme(totButton))
    DrawPart(theme, Canvas, 1, PushButtonThemeState(State), R);
  else
    TBase::PaintArrowButtonFrame(Canvas, R, State);
}

// The single pixel matches the rim that PaintFrame leaves visible; change both together.
Integer TkvWinXPLookAndFeelPainter::FrameWidth() { return ObtainTheme(totListView) ? 1 : TStandard::FrameWidth(); }

void TkvWinXPLookAndFeelPainter::PaintFrame(TkvCanvas* Canvas, const TRect& R) {
  const HTHEME theme = ObtainTheme(totListView);
  if (!theme) {
    TStandard::PaintFrame(Canvas, R);
    return;
  }
  // Only the one-pixel rim of the list view's background shows.
  Canvas->PushDC();
  // With R at (0, 0, 100, 50) the excluded area is (1, 1, 99, 49), which protects content already
  // painted there. The exclusion has to sit between PushDC and PopDC, otherwise later painting
  // inside the frame would be clipped away too.
  Canvas->ClipOutRect(RectInflated(R, -1, -1));
  DrawPart(theme, Canvas, 5, 0, R);
  Canvas->PopDC();
}

// A partially transparent button is given one extra pixel on each side, so (10, 10, 60, 30)
// becomes (9, 9, 61, 31). ButtonGroupFrameWidths makes the same transparency test and takes that
// pixel off the widths again.
TRect TkvWinXPLookAndFeelPainter::GroupButtonDisplayBounds(const TRect& R, Integer, Integer) {
  const HTHEME theme = ObtainTheme(totButton);
  return theme && UxIsThemeBackgroundPartiallyTransparent(theme, 1, 1) ? RectInflated(R, 1, 1) : R;
}

// The left content offset stands for the frame on each side. The state counts only while the theme
// answers; the classic fallback is asked for the normal button whatever State is.
Integer TkvWinXPLookAndFeelPainter::ButtonFrameWidth(TkvButtonState State) {
  const HTHEME theme = ObtainTheme(totButton);
  Integer width = 0;
  if (theme && ContentWidth(theme, 1, PushButtonThemeState(State), width)) return width;
  return TStandard::ButtonFrameWidth(kvbsNormal);
}

TColor TkvWinXPLookAndFeelPainter::ButtonFaceColor(TkvButtonState State) {
  const HTHEME theme = ObtainTheme(totButton);
  TColor color;
  if (theme && ThemeColor(theme, 1, PushButtonThemeState(State), kButtonFaceColorProperty, color)) return color;
  return TBase::ButtonFaceColor(State);
}

// The focus rectangle is the content area of the normal state, so it does not move when the button
// becomes hot or pressed.
TRect TkvWinXPLookAndFeelPainter::ButtonFocusBounds(TkvCanvas* Canvas, const TRect& R) {
  const HTHEME theme = ObtainTheme(totButton);
  TRect content;
  if (theme && ContentRect(theme, Canvas->DCHandle(), 1, 1, R, content)) return content;
  return TBase::ButtonFocusBounds(Canvas, R);
}

// The returned rectangle holds four widths, not a position. ButtonCount and ButtonIndex affect
// only the classic answer; the themed widths are the same for each button of a group.
TRect TkvWinXPLookAndFeelPainter::ButtonGroupFrameWidths(Integer ButtonCount, Integer ButtonIndex) {
  const HTHEME theme = ObtainTheme(totButton);
  TRect content;
  // Without the button theme there is no content rectangle to measure: the widths would come from
  // an undefined one, so the classic widths are taken.
  if (!theme || !ContentRect(theme, nullptr, 1, 1, kMetricsRect, content))
    return TBase::ButtonGroupFrameWidths(ButtonCount, ButtonIndex);
  // A partially transparent button keeps a pixel of its edge inside on every side.
  const Integer less = UxIsThemeBackgroundPartiallyTransparent(theme, 1, 1) ? 1 : 0;
  // The 100 is the side of kMetricsRect and must follow it. A content of (3, 3, 97, 97) gives
  // widths of 3 each, or 2 each when the button is partially transparent.
  return Rect(content.Left - less, content.Top - less, 100 - content.Right - less, 100 - content.Bottom - less);
}

Integer TkvWinXPLookAndFeelPainter::ButtonTextIndent() { return 2; }
Integer TkvWinXPLookAndFeelPainter::ButtonPressedTextShift() { return 0; }

// DefaultColor is just a hint for the fallback: a text colour supplied by the theme wins over it,
// and the state selects that colour.
TColor TkvWinXPLookAndFeelPainter::ButtonGlyphColor(TkvButtonState State, TColor DefaultColor) {
  const HTHEME theme = ObtainTheme(totButton);
  TColor color;
  if (theme && ThemeColor(theme, 1, PushButtonThemeState(State), TMT_TEXTCOLOR, color)) return color;
  return TBase::ButtonGlyphColor(State, DefaultColor);
}

// On the themed path DrawFrame, Color, TextColor and WordWrap have no effect: the part supplies
// the face, and the caption is one centred line styled by the part and its state.
void TkvWinXPLookAndFeelPainter::PaintButton(TkvCanvas* Canvas, const TRect& R, const String& Caption,
                                             TkvButtonState State, bool DrawFrame, TColor Color, TColor TextColor,
                                             bool WordWrap) {
  const HTHEME theme = ObtainTheme(totButton);
  if (!theme) {
    TBase::PaintButton(Canvas, R, Caption, State, DrawFrame, Color, TextColor, WordWrap);
    return;
  }
  const int state = PushButtonThemeState(State);
  DrawPart(theme, Canvas, 1, state, R);
  if (Caption.empty()) return;
  // The theme call draws with whatever font is selected in the raw device context, so the canvas
  // must first create its handle and select its font. Without this the caption could come out in a
  // stale font.
  Canvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  UxDrawThemeText(theme, Canvas->DCHandle(), 1, state, Caption, -1, DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, &R);
}

void TkvWinXPLookAndFeelPainter::PaintExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded, TColor Color) {
  const HTHEME theme = ObtainTheme(totTreeView);
  if (!theme) {
    TStandard::PaintExpandButton(Canvas, R, Expanded, Color);
    return;
  }
  DrawPart(theme, Canvas, 2, Expanded ? 2 : 1, R);
  // Takes the button out of the clip region so that later painting of the row or its background
  // does not cover it. The clip is not restored here, so it lasts until the caller resets the
  // canvas's clipping.
  Canvas->ClipOutRect(R);
}

bool TkvWinXPLookAndFeelPainter::ExpandButtonPaintedFirst() { return false; }

// The part shows the action on offer, not the present state: an expanded group gets the collapse
// button, part 6, and a collapsed one the expand button, part 7.
void TkvWinXPLookAndFeelPainter::PaintGroupExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded,
                                                        TkvButtonState State) {
  if (const HTHEME theme = ObtainTheme(totExplorerBar))
    DrawPart(theme, Canvas, Expanded ? 6 : 7, ExplorerBarThemeState(State), R);
  else
    TStandard::PaintGroupExpandButton(Canvas, R, Expanded, State);
}

void TkvWinXPLookAndFeelPainter::PaintSmallExpandButton(TkvCanvas* Canvas, const TRect& R, bool Expanded,
                                                        TColor BorderColor, TColor) {
  // The themed small button is the ordinary tree glyph, so BorderColor is not used on this path.
  // Going through PaintExpandButton also applies its clip exclusion.
  if (ObtainTheme(totTreeView)) {
    PaintExpandButton(Canvas, R, Expanded, clDefault);
    return;
  }
  // No face fill: the button lies on whatever the caller painted. The frame takes the border colour
  // the caller asked for.
  TBase::PaintSmallExpandButton(Canvas, R, Expanded, BorderColor, clDefault);
}

// Only the width of the opened glyph is returned, so one number serves for both directions and for
// both the opened and the closed glyph.
Integer TkvWinXPLookAndFeelPainter::ExpandButtonExtent() {
  const HTHEME theme = ObtainTheme(totTreeView);
  SIZE size{};
  return theme && TrueSize(theme, 2, 2, size) ? size.cx : TStandard::ExpandButtonExtent();
}

// Part 7 is measured for expanded and collapsed groups alike, so the button keeps its size when
// the group is toggled.
Integer TkvWinXPLookAndFeelPainter::GroupExpandButtonExtent() {
  const HTHEME theme = ObtainTheme(totExplorerBar);
  SIZE size{};
  return theme && TrueSize(theme, 7, 1, size) ? size.cx : TBase::GroupExpandButtonExtent();
}

bool TkvWinXPLookAndFeelPainter::ButtonHotTracks() { return true; }

// Tests the point against the outline of the themed button instead of its rectangle, so a click in
// a transparent corner misses. R and P must be in the same coordinates, because the region is
// built at R's position. Part 7 in state 1 serves for both expanded and collapsed groups.
bool TkvWinXPLookAndFeelPainter::HitsGroupExpandButton(const TRect& R, const TPoint& P) {
  const HTHEME theme = ObtainTheme(totExplorerBar);
  HRGN region = nullptr;
  if (!theme || !Succeeded(UxGetThemeBackgroundRegion(theme, nullptr, 7, 1, &R, &region)) || !region)
    return TBase::HitsGroupExpandButton(R, P);
  const bool hit = PtInRegion(region, P.X, P.Y) != FALSE;
  // The region belongs to the caller of the theme function, so it has to be deleted once per
  // successful call or each hit test would leak a GDI object.
  DeleteObject(region);
  return hit;
}

// Follows the same theme test as PaintSmallExpandButton, which draws the ordinary glyph when the
// tree theme opens, so layout and drawing agree.
Integer TkvWinXPLookAndFeelPainter::SmallExpandButtonExtent() {
  return ObtainTheme(totTreeView) ? ExpandButtonExtent() : TBase::SmallExpandButtonExtent();
}

// Zero because the themed check box part includes its own border. PaintCheckBoxFrame draws nothing
// in the same case, and the two must stay in step or the border would be counted or drawn twice.
Integer TkvWinXPLookAndFeelPainter::CheckBoxFrameWidth() {
  return ObtainTheme(totButton) ? 0 : TBase::CheckBoxFrameWidth();
}

// State 5 is the checked, normal box, the value CheckThemeState gives for 1 + 4. One state is
// measured for all, so the box does not change size when toggled.
TSize TkvWinXPLookAndFeelPainter::CheckBoxExtent() {
  const HTHEME theme = ObtainTheme(totButton);
  SIZE size{};
  return theme && TrueSize(theme, 3, 5, size) ? size : TBase::CheckBoxExtent();
}

// The themed part is the whole box with border, face and mark, not just the mark. Color is used
// only by the classic painter.
void TkvWinXPLookAndFeelPainter::PaintCheckMark(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                bool Checked, TColor Color) {
  if (const HTHEME theme = ObtainTheme(totButton))
    DrawPart(theme, Canvas, 3, CheckThemeState(State, Checked), R);
  else
    TBase::PaintCheckMark(Canvas, R, State, Checked, Color);
}

void TkvWinXPLookAndFeelPainter::PaintCheckBoxFrame(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  if (!ObtainTheme(totButton)) TStandard::PaintCheckBoxFrame(Canvas, R, State);
}

void TkvWinXPLookAndFeelPainter::PaintRadioButton(TkvCanvas* Canvas, Integer X, Integer Y, TkvButtonState State,
                                                  bool Checked, bool Focused, TColor BkColor, bool Highlighted) {
  const HTHEME theme = ObtainTheme(totButton);
  if (!theme) {
    // The button theme can go while this painter is still chosen (a theme switch in between): the
    // classic button is drawn, where nothing drawn would leave the option invisible.
    TBase::PaintRadioButton(Canvas, X, Y, State, Checked, Focused, BkColor, Highlighted);
    return;
  }
  // The button is drawn at the size that RadioButtonExtent reports to layout, with X and Y as its
  // top left corner. Focused, BkColor and Highlighted play no part on the themed path.
  const TSize size = RadioButtonExtent();
  DrawPart(theme, Canvas, 2, CheckThemeState(State, Checked), MakeBoundsRect(X, Y, size.cx, size.cy));
}

// Without the button theme (see PaintRadioButton) the measures fall back to the classic ones, the
// same while the theme opens; nothing to measure would lay the option out with no size.
TSize TkvWinXPLookAndFeelPainter::RadioButtonExtent() {
  const HTHEME theme = ObtainTheme(totButton);
  SIZE size{};
  return theme && TrueSize(theme, 2, 1, size) ? size : TBase::RadioButtonExtent();
}

// Neighbors, Borders, OnDrawBackground and Reserved reach only the classic painter. With a theme,
// the part covers Bounds first and the text follows, since the reverse order would hide the text.
void TkvWinXPLookAndFeelPainter::PaintHeader(TkvCanvas* Canvas, const TRect& Bounds, const TRect& TextAreaBounds,
                                             TkvBorders Neighbors, TkvBorders Borders, TkvButtonState State,
                                             TAlignment AlignHorz, TkvVerticalAlignment AlignVert, bool MultiLine,
                                             bool ShowEndEllipsis, const String& Text, TFont* Font, TColor TextColor,
                                             TColor BkColor, const TkvDrawBackgroundEvent& OnDrawBackground,
                                             bool Rightmost, Integer Reserved) {
  const HTHEME theme = ObtainTheme(totHeader);
  if (!theme) {
    TBase::PaintHeader(Canvas, Bounds, TextAreaBounds, Neighbors, Borders, State, AlignHorz, AlignVert, MultiLine,
                       ShowEndEllipsis, Text, Font, TextColor, BkColor, OnDrawBackground, Rightmost, Reserved);
    return;
  }
  const int state = HeaderThemeState(State);
  const Integer scheme = Office11SchemeIndex();
  // Part 3 is the header's right-end item. It is used when the section is rightmost, maps to state
  // 1 and the scheme index is 1 or 2; a hot rightmost section, state 2, goes back to part 1. A
  // disabled section also maps to 1 and so qualifies.
  const int part = Rightmost && state == 1 && (scheme == 1 || scheme == 2) ? 3 : 1;
  DrawPart(theme, Canvas, part, state, Bounds);
  // A pressed section moves its text one pixel right and down, while the background keeps to
  // Bounds.
  const TRect textRect = State == kvbsPressed ? RectShifted(TextAreaBounds, 1, 1) : TextAreaBounds;
  PaintThemedText(Canvas, theme, part, state, Bounds, textRect, AlignHorz, AlignVert, MultiLine, ShowEndEllipsis,
                  false, Text, Font, TextColor, BkColor);
}

// Left empty because PaintHeader already shows the pressed look through state 3; anything drawn
// here would come on top of it.
void TkvWinXPLookAndFeelPainter::PaintHeaderPressed(TkvCanvas*, const TRect&) {}

void TkvWinXPLookAndFeelPainter::PaintHeaderSection(TkvCanvas* Canvas, const TRect& Bounds,
                                                    const TRect& TextAreaBounds, TkvBorders Neighbors,
                                                    TkvBorders Borders, TkvButtonState State, TAlignment AlignHorz,
                                                    TkvVerticalAlignment AlignVert, bool MultiLine,
                                                    bool ShowEndEllipsis, const String& Text, TFont* Font,
                                                    TColor TextColor, TColor BkColor) {
  // Lays down a plain face first, so that pixels the header part does not cover show the button
  // colour instead of old content. The section is passed on as not rightmost, so the themed path
  // draws part 1 here.
  Canvas->FillWithColor(Bounds, clBtnFace);
  PaintHeader(Canvas, Bounds, TextAreaBounds, Neighbors, Borders, State, AlignHorz, AlignVert, MultiLine,
              ShowEndEllipsis, Text, Font, TextColor, BkColor, TkvDrawBackgroundEvent(), false, 0);
}

// The mark comes from the ultra flat painter, and SortMarkExtent asks that same painter for the
// size. Switch both together, or the space reserved will not fit the mark.
void TkvWinXPLookAndFeelPainter::PaintSortMark(TkvCanvas* Canvas, const TRect& R, bool Ascending) {
  PainterClassOf<TkvUltraFlatLookAndFeelPainter>()->PaintSortMark(Canvas, R, Ascending);
}

Integer TkvWinXPLookAndFeelPainter::HeaderFrameWidth() {
  const HTHEME theme = ObtainTheme(totHeader);
  TRect content;
  // One number has to stand for both margins, so left and top are averaged with integer division:
  // 3 and 2 give 2.
  if (theme && ContentRect(theme, nullptr, 1, 1, kMetricsRect, content)) return (content.Left + content.Top) / 2;
  return TStandard::HeaderFrameWidth();
}

Integer TkvWinXPLookAndFeelPainter::HeaderSectionFrameWidth(TkvButtonState) { return HeaderFrameWidth(); }

TRect TkvWinXPLookAndFeelPainter::HeaderSectionContentBounds(const TRect& Bounds, TkvButtonState State) {
  if (!ObtainTheme(totHeader)) return TBase::HeaderSectionContentBounds(Bounds, State);
  // The same inset is taken from each side. HeaderFrameWidth may still answer with the classic
  // width if the theme opens but gives no content rectangle.
  return RectInflated(Bounds, -HeaderFrameWidth(), -HeaderFrameWidth());
}

bool TkvWinXPLookAndFeelPainter::HeaderFlag126() { return true; }
TPoint TkvWinXPLookAndFeelPainter::SortMarkExtent() { return PainterClassOf<TkvUltraFlatLookAndFeelPainter>()->SortMarkExtent(); }

Integer TkvWinXPLookAndFeelPainter::FooterFrameWidth() {
  return ObtainTheme(totEdit) ? 1 : TStandard::FooterFrameWidth();
}

// Measures part 1 in state 1 of the track bar, the same part that PaintFooterCell draws as the
// cell's background.
Integer TkvWinXPLookAndFeelPainter::FooterCellFrameWidth() {
  const HTHEME theme = ObtainTheme(totTrackBar);
  Integer width = 0;
  return theme && ContentWidth(theme, 1, 1, width) ? width : TStandard::FooterCellFrameWidth();
}

Integer TkvWinXPLookAndFeelPainter::FooterCellSpacing() {
  return ObtainTheme(totTrackBar) ? 1 : TStandard::FooterCellSpacing();
}

bool TkvWinXPLookAndFeelPainter::FooterCellsPaintedFirst() { return false; }

// With a theme, OnDrawBackground is not called and BkColor has no effect, because the track bar
// part makes up the cell's background. The classic painter receives both.
void TkvWinXPLookAndFeelPainter::PaintFooterCell(TkvCanvas* Canvas, const TRect& Bounds, TAlignment AlignHorz,
                                                 TkvVerticalAlignment AlignVert, bool MultiLine, const String& Text,
                                                 TFont* Font, TColor TextColor, TColor BkColor,
                                                 const TkvDrawBackgroundEvent& OnDrawBackground) {
  const HTHEME theme = ObtainTheme(totTrackBar);
  if (!theme) {
    TBase::PaintFooterCell(Canvas, Bounds, AlignHorz, AlignVert, MultiLine, Text, Font, TextColor, BkColor,
                           OnDrawBackground);
    return;
  }
  DrawPart(theme, Canvas, 1, 1, Bounds);
  PaintThemedText(Canvas, theme, 1, 1, Bounds, FooterCellTextBounds(Bounds), AlignHorz, AlignVert, MultiLine, false,
                  false, Text, Font, TextColor, BkColor);
}

void TkvWinXPLookAndFeelPainter::PaintFooterFrame(TkvCanvas* Canvas, const TRect& R) {
  const HTHEME theme = ObtainTheme(totEdit);
  if (!theme) {
    TStandard::PaintFooterFrame(Canvas, R);
    return;
  }
  // These are the values of the Win32 edge constants BDR_RAISEDINNER and BF_RECT: a thin raised
  // edge along the four sides.
  constexpr UINT kRaisedInner = 4, kAllSides = 15;
  UxDrawThemeEdge(theme, Canvas->DCHandle(), 0, 0, &R, kRaisedInner, kAllSides, nullptr);
}

void TkvWinXPLookAndFeelPainter::PaintFilterCloseButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State) {
  if (const HTHEME theme = ObtainTheme(totWindow))
    DrawPart(theme, Canvas, 19, TabThemeState(State), R);
  else
    TBase::PaintFilterCloseButton(Canvas, R, State);
}

void TkvWinXPLookAndFeelPainter::PaintFilterDropDownButton(TkvCanvas* Canvas, const TRect& R, TkvButtonState State,
                                                           bool Active) {
  if (const HTHEME theme = ObtainTheme(totComboBox))
    DrawPart(theme, Canvas, 1, TabThemeState(State), R);
  else
    TStandard::PaintFilterDropDownButton(Canvas, R, State, Active);
}

// The activator takes the size of the themed check box, the same part and state that
// CheckBoxExtent measures.
TPoint TkvWinXPLookAndFeelPainter::FilterActivatorExtent() {
  const HTHEME theme = ObtainTheme(totButton);
  SIZE size{};
  if (theme && TrueSize(theme, 3, 5, size)) return {size.cx, size.cy};
  return TBase::FilterActivatorExtent();
}

TPoint TkvWinXPLookAndFeelPainter::FilterCloseButtonExtent() {
  const HTHEME theme = ObtainTheme(totWindow);
  SIZE size{};
  // Four pixels are added in each direction, so a part of 13 by 13 is reported as 17 by 17.
  if (theme && TrueSize(theme, 19, 1, size)) return {size.cx + 4, size.cy + 4};
  return TBase::FilterCloseButtonExtent();
}

// Works with two rectangles: d is where the tab is drawn and c is the part of it allowed to show.
// Pushing an edge of d outside c hides that edge. The caption is drawn on the canvas itself after
// any transposing, so the text of a vertical tab stays horizontal.
void TkvWinXPLookAndFeelPainter::PaintTab(TkvCanvas* Canvas, const TRect& R, TkvBorders Borders, const String& Text,
                                          TkvButtonState State, bool Vertical, TFont* Font, TColor TextColor,
                                          TColor BkColor, bool ShowPrefix) {
  const HTHEME theme = ObtainTheme(totTab);
  if (!theme) {
    TBase::PaintTab(Canvas, R, Borders, Text, State, Vertical, Font, TextColor, BkColor, ShowPrefix);
    return;
  }
  const int state = TabThemeState(State);
  const bool selected = State == kvbsPressed;
  // A vertical tab is drawn turned on a bitmap of its own and transposed back onto the canvas.
  std::unique_ptr<TkvCustomBitmap> turned;
  TRect c = R;
  HDC dc = Canvas->DCHandle();
  if (Vertical) {
    // Width and height change places for the turned drawing: a tab 20 wide and 100 high is drawn
    // as 100 by 20. An empty rectangle leaves here, before a bitmap without pixels would be
    // created.
    c = Rect(0, 0, R.Height(), R.Width());
    if (RectIsVoid(c)) return;
    turned = std::make_unique<TkvCustomBitmap>(c, pf32bit);
    dc = turned->GetCanvas()->GetHandle();
  }
  TRect d = c;
  // After transposing, the left end of the turned tab becomes the top of the real one, so a
  // vertical tab checks bTop and bBottom where a horizontal one checks the left and right borders.
  const TkvBorder before = Vertical ? bTop : bLeft, after = Vertical ? bBottom : bRight;
  // Where a border is not wanted, the drawing grows two pixels past the clip: with Left at 0 the
  // tab starts at -2 and its side edge falls outside the visible area.
  if (!Borders.Contains(before)) d.Left -= 2;
  if (!Borders.Contains(after)) d.Right += 2;
  // For a selected tab of height 20 the drawing ends at 21 and the clip at 20, which cuts off the
  // lower edge so the tab runs into the page. For an unselected tab the clip ends at 19, leaving
  // the last row to what is already there.
  if (selected)
    ++d.Bottom;
  else
    --c.Bottom;
  UxDrawThemeBackground(theme, dc, 1, state, &d, &c);
  if (turned) {
    turned->RotateFlip(1, true);
    c = Turned(c);
    d = Turned(d);
    // Before shifting, c addresses the bitmap, so it is the source here and, moved by R's origin,
    // the destination. For R at (10, 50, 30, 150) and an unselected tab, c is (0, 0, 19, 100) and
    // lands on (10, 50, 29, 150). Both rectangles are moved to canvas coordinates only after the
    // copy, for the text.
    Canvas->CopyFromCanvas(RectShifted(c, R.Left, R.Top), turned->GetCanvas(), c);
    turned.reset();
    c = RectShifted(c, R.Left, R.Top);
    d = RectShifted(d, R.Left, R.Top);
  }
  // Takes back the extra pixel added for drawing and one more, so the caption of a selected tab is
  // centred in a rectangle ending one pixel short of R, slightly away from the page.
  if (selected) {
    if (Vertical)
      d.Right -= 2;
    else
      d.Bottom -= 2;
  }
  PaintThemedText(Canvas, theme, 1, state, c, d, taCenter, vaCenter, false, false, ShowPrefix, Text, Font, TextColor,
                  BkColor);
}

void TkvWinXPLookAndFeelPainter::PaintTabFrame(TkvCanvas* Canvas, const TRect& R, TkvBorder Side, TkvBorders Borders,
                                               bool Vertical) {
  // With a theme there is no separate frame to draw, because the tab items and the pane in
  // PaintTabStrip bring their own edges.
  if (!ObtainTheme(totTab)) TStandard::PaintTabFrame(Canvas, R, Side, Borders, Vertical);
}

void TkvWinXPLookAndFeelPainter::PaintTabStrip(TkvCanvas* Canvas, const TRect& R, TkvBorders Borders,
                                               bool Vertical) {
  const HTHEME theme = ObtainTheme(totTab);
  if (!theme) {
    TStandard::PaintTabStrip(Canvas, R, Borders, Vertical);
    return;
  }
  // The pane is drawn larger than R so that only its edge along the tabs shows.
  TRect c = R;
  // The answer is not tested because c already equals R: if nothing is written to it, the margin
  // differences below come to zero.
  ContentRect(theme, Canvas->DCHandle(), 9, 0, R, c);
  TRect p = R;
  if (Vertical) {
    p.Right = R.Right + 10;
    p.Bottom = R.Bottom + (R.Top - c.Top) + (R.Bottom - c.Bottom);
  } else {
    // R.Left - c.Left is minus the left margin and R.Right - c.Right is the right margin, so
    // margins of 2 and 4 widen the pane by 2. The vertical branch does the same with top and
    // bottom.
    p.Right = R.Right + (R.Left - c.Left) + (R.Right - c.Right);
    p.Bottom = R.Bottom + 10;
  }
  // Passing R as the clip cuts off the ten pixels added on the far side, together with the pane's
  // edge lying there.
  UxDrawThemeBackground(theme, Canvas->DCHandle(), 9, 0, &p, &R);
}

bool TkvWinXPLookAndFeelPainter::PaintsTabs(bool Vertical) {
  return ObtainTheme(totTab) ? true : TStandard::PaintsTabs(Vertical);
}

bool TkvWinXPLookAndFeelPainter::TabHotTracks(bool Vertical) {
  return ObtainTheme(totTab) ? true : TStandard::TabHotTracks(Vertical);
}

Integer TkvWinXPLookAndFeelPainter::TabFrameWidth(bool Vertical) {
  return ObtainTheme(totTab) ? 1 : TStandard::TabFrameWidth(Vertical);
}

void TkvWinXPLookAndFeelPainter::PaintIndicatorItem(TkvCanvas* Canvas, const TRect& R, Integer Kind, TColor BkColor,
                                                    const TkvDrawBackgroundEvent& OnDrawBackground) {
  PainterClassOf<TkvFlatLookAndFeelPainter>()->PaintIndicatorItem(Canvas, R, Kind, BkColor, OnDrawBackground);
}

Integer TkvWinXPLookAndFeelPainter::ScrollBarMinThumbExtent(bool Vertical) {
  constexpr Integer kLeast = 8;
  const HTHEME theme = ObtainTheme(totScrollBar);
  if (!theme) return kLeast;
  // The gripper's sizes set how short the thumb may get: the horizontal gripper's for a vertical
  // thumb, the vertical one's for a horizontal thumb.
  const int gripper = Vertical ? 8 : 9;
  SIZE least{}, natural{};
  // The minimum size is required and its failure ends in the fixed least value; the natural size
  // read afterwards can only raise the result.
  if (!Succeeded(UxThemePartSize(theme, nullptr, gripper, 1, TS_MIN, &least))) return kLeast;
  // For a vertical thumb with a minimum of 8 and a natural gripper height of 11, the result is
  // max(8, 11 + 4) = 15, which leaves room around the gripper.
  Integer extent = Vertical ? least.cy : least.cx;
  if (Succeeded(UxThemePartSize(theme, nullptr, gripper, 1, TS_TRUE, &natural)))
    extent = std::max(extent, (Vertical ? natural.cy : natural.cx) + 4);
  return std::max(extent, kLeast);
}

void TkvWinXPLookAndFeelPainter::PaintScrollBarPart(TkvCanvas* Canvas, bool Horizontal, const TRect& R,
                                                    TkvScrollBarPart Part, TkvButtonState State) {
  if (RectIsVoid(R)) return;
  const HTHEME theme = ObtainTheme(totScrollBar);
  if (!theme) {
    TStandard::PaintScrollBarPart(Canvas, Horizontal, R, Part, State);
    return;
  }
  switch (Part) {
    case sbpLineUp:
    case sbpLineDown:
      PaintArrowButton(Canvas, R, State, ScrollArrowDirection(Horizontal, Part), true);
      break;
    case sbpThumbnail:
      // The thumb's face must come before the gripper, which is laid over it in the same
      // rectangle. The button state changes only the face; the gripper is drawn with state 0.
      DrawPart(theme, Canvas, Horizontal ? 2 : 3, ScrollPartThemeState(State), R);
      DrawPart(theme, Canvas, Horizontal ? 8 : 9, 0, R);
      break;
    case sbpPageUp:
    case sbpPageDown: {
      const bool up = Part == sbpPageUp;
      // The track has a part for each side of the thumb and each orientation: 4 and 5 for
      // horizontal, 6 and 7 for vertical. Page down on a vertical bar is part 7.
      const int part = Horizontal ? (up ? 4 : 5) : (up ? 6 : 7);
      DrawPart(theme, Canvas, part, ScrollPartThemeState(State), R);
      break;
    }
    default:
      break;
  }
}

void TkvWinXPLookAndFeelPainter::PaintSizeGrip(TkvCanvas* Canvas, const TRect& R, TColor BkColor) {
  const HTHEME theme = ObtainTheme(totScrollBar);
  if (!theme) {
    TStandard::PaintSizeGrip(Canvas, R, BkColor);
    return;
  }
  // The background goes down first, so it shows through wherever the grip part leaves pixels
  // unpainted.
  Canvas->FillWithColor(R, BkColor);
  DrawPart(theme, Canvas, 10, 1, R);
}

void TkvWinXPLookAndFeelPainter::PaintMonthHeader(TkvCanvas* Canvas, const TRect& R, const String& Text,
                                                  TkvBorders Neighbors, const TkvViewParams& ViewParams,
                                                  Integer Arrows, Integer ArrowIndent,
                                                  const TkvDrawBackgroundEvent& OnDrawBackground) {
  // R serves as both the section and its text area. A month with no neighbour on the right counts
  // as rightmost, which lets PaintHeader choose the end part.
  PaintHeader(Canvas, R, R, Neighbors, kvAllBorders, kvbsNormal, taCenter, vaCenter, false, false, Text,
              ViewParams.Font, ViewParams.TextColor, ViewParams.Color, OnDrawBackground, !Neighbors.Contains(bRight),
              0);
  // The arrows come after the header, whose background would otherwise cover them.
  PaintMonthNavArrows(Canvas, R, Arrows, ArrowIndent, clWindowText);
}

void TkvWinXPLookAndFeelPainter::PaintSchedulerEventProgress(TkvCanvas* Canvas, const TRect& Bounds,
                                                             const TRect& ProgressRect,
                                                             const TkvViewParams& ViewParams, bool Transparent) {
  const HTHEME theme = ObtainTheme(totProgress);
  if (!theme) {
    TBase::PaintSchedulerEventProgress(Canvas, Bounds, ProgressRect, ViewParams, Transparent);
    return;
  }
  // The trough is drawn over the whole bounds and the filled portion on top of it, so the order
  // matters. ViewParams and Transparent are left to the classic painter.
  DrawPart(theme, Canvas, 1, 0, Bounds);
  DrawPart(theme, Canvas, 3, 0, ProgressRect);
}

// The rectangle carries four margins, three pixels on each side, not a position.
TRect TkvWinXPLookAndFeelPainter::SchedulerEventProgressMargins() { return Rect(3, 3, 3, 3); }

void TkvWinXPLookAndFeelPainter::PaintSchedulerNavigatorButton(TkvCanvas* Canvas, const TRect& R,
                                                               TkvButtonState State) {
  if (const HTHEME theme = ObtainTheme(totToolBar))
    DrawPart(theme, Canvas, 1, ToolBarThemeState(State), R);
  else
    TBase::PaintSchedulerNavigatorButton(Canvas, R, State);
}

void TkvWinXPLookAndFeelPainter::PaintSchedulerSplitterFrame(TkvCanvas* Canvas, const TRect& R,
                                                             const TkvViewParams& ViewParams, bool Horizontal) {
  TColor border;
  // Both conditions must hold, and the test stops at the first failure, so border is read only
  // after ComboBoxBorderColor has set it. The same colour is used for both splitter lines.
  if (ObtainTheme(totListView) && ComboBoxBorderColor(border))
    PaintSplitterLines(Canvas, R, ViewParams, Horizontal, {{border, border}});
  else
    TStandard::PaintSchedulerSplitterFrame(Canvas, R, ViewParams, Horizontal);
}

void TkvWinXPLookAndFeelPainter::PaintPanelBackground(TkvCanvas* Canvas, TControl* Control, const TRect& Bounds,
                                                      TColor ColorFrom, TColor) {
  // clDefault stands for no colour of its own: the panel shows what its parent displays behind it.
  // Any other value gives a flat fill, as the second colour is ignored and no gradient is drawn.
  if (ColorFrom == clDefault)
    CopyParentImage(Control, Canvas, Bounds, true);
  else
    Canvas->FillWithColor(Bounds, ColorFrom);
}

// Shared text routine for headers, footer cells and tabs. Empty text returns before the canvas is
// touched; otherwise the font, if one is given, and the colour are set on the canvas and remain
// there after the call. The bounds and the background colour are accepted but not used.
void TkvWinXPLookAndFeelPainter::PaintThemedText(TkvCanvas* Canvas, HTHEME Theme, Integer PartId, Integer StateId,
                                                 const TRect&, const TRect& TextRect, TAlignment AlignHorz,
                                                 TkvVerticalAlignment AlignVert, bool MultiLine, bool ShowEndEllipsis,
                                                 bool ShowPrefix, const String& Text, TFont* Font, TColor TextColor,
                                                 TColor) {
  if (Text.empty()) return;
  if (Font) Canvas->AssignFont(Font);
  Canvas->CurrentFont()->SetColor(TextColor);
  TRect r = TextRect;
  if (MultiLine) {
    // The platform applies DT_VCENTER and DT_BOTTOM to single lines only, so wrapped text is
    // placed by adjusting r beforehand. The codes are 0 for top, 1 for bottom and 2 for centre.
    // The work is done on a copy, so TextRect stays as given.
    const Integer placement = AlignVert == vaBottom ? 1 : AlignVert == vaCenter ? 2 : 0;
    Canvas->AlignTextBlockVertically(r, Text, placement, true, ShowPrefix, true, false);
  }
  DWORD flags = AlignHorz == taRightJustify ? DT_RIGHT : AlignHorz == taCenter ? DT_CENTER : DT_LEFT;
  flags |= AlignVert == vaBottom ? DT_BOTTOM : AlignVert == vaCenter ? DT_VCENTER : DT_TOP;
  // DT_EDITCONTROL makes the text break as in a multi-line edit control, which also leaves out a
  // last line that would be only partly visible.
  flags |= DT_EDITCONTROL | (MultiLine ? DT_WORDBREAK : DT_SINGLELINE);
  if (ShowEndEllipsis) flags |= DT_END_ELLIPSIS;
  // Without this flag an ampersand would be swallowed as an accelerator mark: "R&D" would show as
  // RD with the D underlined.
  if (!ShowPrefix) flags |= DT_NOPREFIX;
  // Must follow the font and colour changes above, so that the device context has the new font
  // selected when the theme function draws directly into it.
  Canvas->GetCanvas()->RequiredState(TCanvasState{csHandleValid, csFontValid});
  UxDrawThemeText(Theme, Canvas->DCHandle(), PartId, StateId, Text, -1, flags, 0, &r);
}
