// The calendar's life, metrics, layout of header, grid, time panel and button bar, and painting.

#include <algorithm>
#include <cmath>

#include "gdi/UxTheme.h"
#include "rtl/ClassRegistry.h"
#include "rtl/Math.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvCalendar.h"
#include "toolkit/editors/kvEditUtils.h"
#include "toolkit/editors/kvFormats.h"
#include "toolkit/foundation/qzThemeManager.h"
#include "toolkit/foundation/qzUxTheme.h"

// Builds the calendar and its child controls, derives every size from the font, and paints the
// result. A changed setting, font or look leads to CalcLayout, which fills FMetrics, sets the
// control's bounds, and then has PlaceHeader and PlaceChildren work out the rectangles. Painting
// and hit testing read those same metrics and rectangles, so what is drawn and what is clicked
// agree. FSelectedDate and FDisplayedMonth are kept apart: the second is the first day of the
// month on show, and the 42 grid cells are counted from it.
TAVREN_CLASS_IMPL_PUBLISHED(TkvCustomCalendar, KV_CALENDAR_UNPUBLISHED)
TAVREN_MESSAGE_TABLE(TkvCustomCalendar, MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged))

namespace {

// The fraction lets times of day on the last day pass, since the values compared with it may carry
// a time.
constexpr TDateTime kLastUsableDate = 2958465.99999;

// The captions and tags of the buttons, by TCalendarButton.
const Integer kButtonTexts[] = {skvEditClear, skvEditNow, skvEditToday, skvEditButtonOK};
// These are the numbers ClickButton switches on, so the two must change together.
const Integer kButtonTags[] = {0, 1, 2, 3};
// Today, Now, Clear, OK: the order in which PlaceChildren sets them from left to right. The time
// edit comes before them with 0.
const Integer kButtonTabOrders[] = {3, 2, 1, 4};

bool IsEmpty(const TRect& R) { return R.Right <= R.Left || R.Bottom <= R.Top; }

}  // namespace

// The null date counts as usable so that a selection can be cleared; a caller that needs a real
// day must test for null itself, as SetDisplayedMonth does.
bool IsCalendarDateUsable(TDateTime Value) {
  return Value == kvNullDate || (Value >= FirstDayOfBaseYear() && Value <= kLastUsableDate);
}

// ---- Life ----------------------------------------------------------------------------------------

TkvCustomCalendar::TkvCustomCalendar(TComponent* AOwner) : TkvControl(AOwner), FTable(LocaleCalendarTable()) {
  // An opaque control promises to cover its whole area, which Paint keeps by filling the client
  // rectangle first.
  SetControlStyle(GetControlStyle() + TControlStyle{csCaptureMouse, csOpaque});
  SetWidth(20);
  SetHeight(20);
  const TDateTime today = Date();
  FSelectedDate = today;
  // Goes back to the first of the month: on day 17 the shift is 1 - 17 = -16 days.
  FDisplayedMonth = FTable->ShiftDays(FTable->DecodeValue(today), 1 - FTable->DecodeValue(today).Day);
  // The index ties together the caption, tag and tab order tables and the TCalendarButton value by
  // which a button is looked up later.
  for (Integer i = 0; i < 4; ++i) {
    auto* button = new TkvButton(this);
    button->SetUseSystemPaint(false);
    button->SetCaption(ResourceStringText(kButtonTexts[i]));
    button->SetTag(kButtonTags[i]);
    button->SetTabOrder(kButtonTabOrders[i]);
    button->SetOnClick(MakeEvent<&TkvCustomCalendar::ButtonClicked>(this));
    FButtons[i] = button;
  }
  FButtons[btnOk]->SetDefault(true);
  FTimeEdit = new TkvTimeEdit(this);
  FTimeEdit->SetTabOrder(0);
  FTimeEdit->GetTimeEditProperties()->SetCircular(true);
  FTimeEdit->GetTimeEditProperties()->SetOnChange(MakeEvent<&TkvCustomCalendar::TimeChanged>(this));
  FClock = new TkvClock(this);
  FClock->SetTabStop(false);
  FClock->GetLookAndFeelObject()->AttachToMaster(FButtons[btnOk]->GetLookAndFeel());
  // The calendar draws as its OK button does, so it hears when that look changes.
  GetLookAndFeel()->AttachToMaster(FButtons[btnOk]->GetLookAndFeel());
  FMonthList = std::make_unique<TkvMonthListBox>(this);
  // The timer has no owner; the unique pointer alone frees it.
  FArrowTimer = std::make_unique<TkvTimer>(nullptr);
  FArrowTimer->SetEnabled(false);
  FArrowTimer->SetInterval(200);
  FArrowTimer->SetOnTimer(MakeEvent<&TkvCustomCalendar::ArrowTick>(this));
  // Comes last because the layout uses the buttons, the time edit and the clock.
  CalcLayout();
}

TkvCustomCalendar::~TkvCustomCalendar() {
  // The timer goes first, so no tick can reach a calendar that is being taken apart. Both are
  // freed here, while the calendar's own members are still whole.
  FArrowTimer.reset();
  FMonthList.reset();
}

void TkvCustomCalendar::SetParent(TWinControl* AParent) {
  TkvControl::SetParent(AParent);
  for (TkvButton* button : FButtons) button->SetParent(this);
  FClock->SetParent(this);
  FTimeEdit->SetParent(this);
  // Whether the time edit can be measured depends on there being a parent, so the layout is worked
  // out again.
  CalcLayout();
}

// The layout alone decides the size: any other request is replaced by it, not refused. Before the
// first layout FMetrics.Size is zero and the request stands.
bool TkvCustomCalendar::CanResize(Integer& NewWidth, Integer& NewHeight) {
  NewWidth = FMetrics.Size.cx > 0 ? FMetrics.Size.cx : NewWidth;
  NewHeight = FMetrics.Size.cy > 0 ? FMetrics.Size.cy : NewHeight;
  return true;
}

bool TkvCustomCalendar::ErasesBackground() {
  return FButtons[btnToday]->GetLookAndFeel()->GetNativeStyle() && VisualStylesInUse();
}

TkvCustomLookAndFeelPainterClass TkvCustomCalendar::Painter() { return FButtons[btnOk]->GetLookAndFeel()->ActivePainter(); }

void TkvCustomCalendar::LookAndFeelUpdated(TkvLookAndFeel*, TkvLookAndFeelValues) {
  // Also heard when the buttons go with the calendar.
  if (GetComponentState().Contains(csDestroying)) return;
  // The Office-11 painter's metrics differ.
  CalcLayout();
  // CalcLayout repaints only the calendar, and the clock paints itself.
  FClock->Invalidate();
}

bool TkvCustomCalendar::PaintsOffice11() { return Painter() == PainterClassOf<TkvOffice11LookAndFeelPainter>(); }

// Every metric comes from the font, so the layout is redone once the base class has dealt with the
// change.
void TkvCustomCalendar::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  CalcLayout();
}

// ---- Settings ------------------------------------------------------------------------------------

void TkvCustomCalendar::SetKind(TkvCalendarKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  CalcLayout();
}

void TkvCustomCalendar::SetArrowsForYear(bool Value) {
  if (FArrowsForYear == Value) return;
  FArrowsForYear = Value;
  CalcLayout();
}

void TkvCustomCalendar::SetDateButtons(TDateButtons Value) {
  if (FDateButtons == Value) return;
  FDateButtons = Value;
  CalcLayout();
}

void TkvCustomCalendar::SetFlat(bool Value) {
  if (FFlat == Value) return;
  FFlat = Value;
  CalcLayout();
}

void TkvCustomCalendar::SetWeekNumbers(bool Value) {
  if (FWeekNumbers == Value) return;
  FWeekNumbers = Value;
  CalcLayout();
}

void TkvCustomCalendar::SetTimeFormat(TkvTimeEditTimeFormat Format, bool Use24Hour) {
  FTimeEdit->GetTimeEditProperties()->SetTimeFormat(Format);
  FTimeEdit->GetTimeEditProperties()->SetUse24HourFormat(Use24Hour);
  // The time edit is made as wide as its formatted text, so a new format can change the width of
  // the whole calendar.
  CalcLayout();
}

// ---- Dates ---------------------------------------------------------------------------------------

TDateTime TkvCustomCalendar::LastDayOfMonthShown() {
  const TkvCalendarDateTime month = FTable->DecodeValue(FDisplayedMonth);
  // A 30-day month ends 29 days after its first day, hence the 1 taken off.
  return FDisplayedMonth + FTable->MonthLength(FTable->YearOfRecord(month), month.Month) - 1;
}

TDateTime TkvCustomCalendar::FirstGridDate() {
  // A month whose first day has week index 3 starts the grid three days earlier.
  TDateTime first = FDisplayedMonth - WeekDayIndex(FDisplayedMonth);
  // A month that starts on the first day of the week shows the week before it in the first row.
  if (first == FDisplayedMonth && FDisplayedMonth != FirstDayOfBaseYear()) first -= 7;
  return first;
}

// Six rows of seven days. At most seven days lead in, so a 31-day month needs 38 of the 42 cells
// and fits whole.
TDateTime TkvCustomCalendar::LastGridDate() { return FirstGridDate() + 41; }

void TkvCustomCalendar::SetDisplayedMonth(TDateTime Value) {
  // Out-of-range months are dropped without an error; the arrows and the wheel count on this at
  // the ends of the range.
  if (Value == kvNullDate || !IsCalendarDateUsable(Value)) return;
  const TkvCalendarDateTime parts = FTable->DecodeValue(std::trunc(Value));
  const TDateTime first = std::trunc(Value) - (parts.Day - 1);
  if (first == FDisplayedMonth) return;
  FDisplayedMonth = first;
  // With arrows for the year, the caption widths follow the names and year text of the month
  // shown, so the header is placed again.
  PlaceHeader();
  Invalidate();
}

// Changes the selection and repaints but fires no event; callers fire DateChosen themselves when
// the choice is final. The comparison includes the time, so the same day at another time is a
// change.
void TkvCustomCalendar::SelectDate(TDateTime Value, bool FollowMonth) {
  if (Value == FSelectedDate || !IsCalendarDateUsable(Value)) return;
  FSelectedDate = Value;
  if (FollowMonth && Value != kvNullDate) SetDisplayedMonth(Value);
  // The date-and-time kind also shows the date in the time caption, and a followed month changes
  // the header; otherwise repainting the grid is enough.
  if (FollowMonth || FKind == ckDateTime || !HandleAllocated()) {
    Invalidate();
  } else {
    const TRect grid = GetGridRect();
    InvalidateRect(GetHandle(), &grid, FALSE);
  }
}

void TkvCustomCalendar::SetSelectedDate(TDateTime Value) { SelectDate(Value, true); }

// The one place where the grid's position is worked out; DateAtPoint and the painting methods all
// take it from here.
TRect TkvCustomCalendar::GetGridRect() const {
  const Integer top = FMetrics.HeaderHeight + FMetrics.DayNamesHeight + (FKind == ckDateTime ? FMetrics.PanelOffset : 0);
  const Integer left = FMetrics.WeekColumn + FMetrics.SideMargin;
  return TRect(left, top, left + 7 * FMetrics.ColumnWidth, top + 6 * FMetrics.RowHeight);
}

TDateTime TkvCustomCalendar::DateAtPoint(const TPoint& P) {
  const TRect grid = GetGridRect();
  if (P.X < grid.Left || P.X >= grid.Right || P.Y < grid.Top || P.Y >= grid.Bottom) return kvNullDate;
  // With columns 18 wide and rows 15 high, a point 40 right and 20 down from the corner is column
  // 2, row 1: the first grid date plus 9. The test above keeps the column within 0 to 6 and the
  // row within 0 to 5.
  const Integer column = (P.X - grid.Left) / FMetrics.ColumnWidth;
  const Integer row = (P.Y - grid.Top) / FMetrics.RowHeight;
  return FirstGridDate() + 7 * row + column;
}

// ---- Layout --------------------------------------------------------------------------------------

bool TkvCustomCalendar::ShowsButtonBar() {
  // The date-and-time kind has a bar in any case because OK is shown there. Now by itself brings
  // no bar to the date-only kind, which does not show that button.
  return FKind == ckDateTime || FDateButtons.Contains(btnToday) || FDateButtons.Contains(btnClear);
}

void TkvCustomCalendar::CalcLayout() {
  // The flag stops a second layout from starting inside this one, as moving or showing controls
  // below may lead back here. Without the time edit, the calendar is still being constructed.
  if (FLayingOut || !FTimeEdit) return;
  FLayingOut = true;
  TkvCanvas* canvas = CanvasOrScreen();
  canvas->AssignFont(GetFont());
  TkvCalendarMetrics& m = FMetrics;
  // A font size can be negative, and the gaps below need its magnitude.
  const Integer fontSize = std::abs(GetFont()->GetSize());
  {
    // The same two-thirds font that PaintWeekNumbers uses, so size 10 becomes 7; the two must stay
    // equal or the numbers will not fit their column.
    auto small = std::make_unique<TFont>();
    small->Assign(GetFont());
    small->SetSize(MulDiv(GetFont()->GetSize(), 2, 3));
    canvas->AssignFont(small.get());
    m.WeekNumberWidth = canvas->TextWidthOf("99");
    // The measurements below are for the calendar's own font, so it has to be put back first.
    canvas->AssignFont(GetFont());
  }
  const Integer zero = canvas->TextWidthOf("0");
  const Integer zeroHeight = canvas->TextHeightOf("0");
  const Integer wg = canvas->TextHeightOf("Wg");
  const bool office11 = PaintsOffice11();
  m.ColumnWidth = 3 * zero;
  m.SideMargin = 2 * zero;
  m.RowHeight = zeroHeight + 2;
  m.HeaderHeight = zeroHeight + 5 - (FKind == ckDate && office11 ? 1 : 0);
  m.DayNamesHeight = m.RowHeight + 1;
  Integer widest = 0;
  for (Integer i = 0; i < 4; ++i) {
    // OK depends on the kind alone, not on the chosen date buttons.
    const bool shown = i == btnOk ? FKind == ckDateTime : FDateButtons.Contains(static_cast<TDateButton>(i));
    const bool allowed = FKind == ckDateTime || i == btnToday || i == btnClear;
    FButtons[i]->SetVisible(shown && allowed);
    // All buttons get the width of the widest caption shown, so hidden ones must not count.
    if (shown && allowed) widest = std::max(widest, canvas->TextWidthOf(FButtons[i]->GetCaption()));
  }
  m.ButtonWidth = widest + m.ColumnWidth;
  m.Gap = fontSize / 2;
  // A text height of 13 gives a button 21 high.
  m.ButtonHeight = MulDiv(wg, 20, 13) + 1;
  if (FKind == ckDateTime) {
    const Integer product = MulDiv(fontSize, 5, 4);
    // Rounds the spare height up to an even number so that BarGap halves it exactly. Font size 9
    // gives 11, made 12, and so a gap of 6 on either side.
    m.BarHeight = product + 1 + (product % 2 == 1 ? 1 : 0) + m.ButtonHeight;
  } else {
    m.BarHeight = MulDiv(fontSize, 3, 4) + MulDiv(wg, 20, 13) + m.Gap;
  }
  m.PanelOffset = MulDiv(fontSize, 3, 4);
  m.BarGap = (m.BarHeight - m.ButtonHeight - 1) / 2;
  // The last two pixels hold the etched line drawn by PaintDayNames, and the numbers end just
  // before it. Without week numbers the width is zero and the grid moves left.
  m.WeekColumn = FWeekNumbers ? m.WeekNumberWidth + 3 + 1 + 1 : 0;
  m.GridWidth = m.WeekColumn + 2 * m.SideMargin + 7 * m.ColumnWidth;
  Integer height = m.DayNamesHeight + 6 * m.RowHeight + m.HeaderHeight + 1;
  if (ShowsButtonBar()) height += m.BarHeight;
  height += FKind == ckDateTime ? m.PanelOffset + m.HeaderHeight + m.Gap : 1;
  if (FKind == ckDate && office11) height += 2;
  Integer width = m.GridWidth;
  // The time edit as wide as its widest text and a digit, and room for its buttons and frame,
  // which would otherwise cover the end of the text.
  FTimeEdit->GetEditStyle()->SetFont(GetFont());
  // The sample is 12 hours plus 11 hours 59 minutes, 23:59, which has two-digit hours in both the
  // 12-hour and the 24-hour form.
  const Integer timeWidth =
      canvas->TextWidthOf(FTimeEdit->GetTimeEditProperties()->FormatTime(0.5 + 11 / 24.0 + 59 / 1440.0)) + zero +
      28;
  // Reading the height would make the edit's window, so until there is one the button height is
  // used.
  const Integer timeHeight = FTimeEdit->HandleAllocated() ? FTimeEdit->GetHeight() : m.ButtonHeight;
  // The clock is a square of the height left over. The three gaps lie above it, between it and the
  // time edit, and between the edit and the button bar.
  m.ClockSize = height - m.HeaderHeight - m.PanelOffset - m.BarHeight - timeHeight - 3 * m.BarGap;
  m.TimeWidth = timeWidth;
  m.PanelWidth = 2 * m.BarGap + std::max(m.ClockSize, timeWidth);
  if (FKind == ckDateTime) width += 2 * m.PanelOffset + m.ColumnWidth + m.PanelWidth;
  // Must be stored before SetBounds below, because CanResize answers with this size.
  m.Size = TSize{width, height};
  for (TkvButton* button : FButtons) {
    button->SetTabStop(FKind == ckDateTime);
  }
  FTimeEdit->SetTabStop(FKind == ckDateTime);
  // Clicks and double-clicks reach the calendar only in the date-and-time kind, where a double
  // click on a day picks it.
  const TControlStyle clicks{csClickEvents, csDoubleClicks};
  SetControlStyle(FKind == ckDateTime ? GetControlStyle() + clicks : GetControlStyle() - clicks);
  FTimeEdit->SetVisible(FKind == ckDateTime);
  FClock->SetVisible(FKind == ckDateTime);
  // The date-only kind takes Tab itself, since nothing in it is a tab stop; in the other kind Tab
  // is left to move between the time edit and the buttons.
  TkvControlKeys keys{kAll, kArrows, kChars};
  if (FKind == ckDate) keys.Include(kTab);
  StoreKeys(keys);
  SetBounds(GetLeft(), GetTop(), width, height);
  // The header goes first, as PlaceChildren sets the clock below FHeader.Bottom.
  PlaceHeader();
  PlaceChildren();
  FLayingOut = false;
  Invalidate();
}

void TkvCustomCalendar::PlaceHeader() {
  const TkvCalendarMetrics& m = FMetrics;
  const Integer top = FKind == ckDateTime ? m.PanelOffset : 0;
  FHeader = TRect(0, top, m.GridWidth, top + m.HeaderHeight);
  FTimeCaption = FKind == ckDateTime ? TRect(m.GridWidth + m.PanelOffset, top, m.Size.cx - m.PanelOffset, top + m.HeaderHeight)
                                     : TRect();
  const Integer arrowWidth = m.ColumnWidth - 2;
  // One pixel keeps the arrows clear of the header's edge; the flat date-only header lets them
  // reach it.
  const Integer inset = FFlat && FKind == ckDate ? 0 : 1;
  auto box = [&](Integer Left) {
    return TRect(Left + inset, FHeader.Top + inset, Left + arrowWidth + inset, FHeader.Top + inset + m.HeaderHeight - 1);
  };
  // Emptied first, so that without arrows for the year the two year boxes stay empty and are
  // neither hit nor drawn.
  for (TRect& r : FArrowRects) r = TRect();
  TkvCanvas* canvas = CanvasOrScreen();
  canvas->AssignFont(GetFont());
  if (!FArrowsForYear) {
    FArrowRects[caPrevMonth] = box(FHeader.Left);
    // The box adds one inset itself, so two are taken off here. With a header 150 wide, an arrow
    // of 16 and an inset of 1, it runs from 133 to 149.
    FArrowRects[caNextMonth] = box(FHeader.Right - arrowWidth - 2 * inset);
    // This one caption holds both month and year, and the empty year caption can then never be
    // hit.
    FMonthCaption = TRect(FArrowRects[caPrevMonth].Right, FHeader.Top, FArrowRects[caNextMonth].Left, FHeader.Bottom);
    FYearCaption = TRect();
    return;
  }
  // The month caption takes the widest month name of the year shown, and a share of what is left
  // in proportion to it against the widest year text.
  Integer monthWidth = 0, yearWidth = 0;
  const TkvCalendarDateTime parts = FTable->DecodeValue(FDisplayedMonth);
  const Integer year = FTable->YearOfRecord(parts);
  // Measuring every month of the year keeps the arrows in place while the user steps through it.
  // The count comes from the table, so twelve is not taken for granted.
  for (Integer month = 1; month <= FTable->MonthCount(year); ++month)
    monthWidth = std::max(monthWidth, canvas->TextWidthOf(CalendarMonthNameOf(year, month, FTable.get())));
  yearWidth = std::max(canvas->TextWidthOf(CalendarYearText(FTable.get(), FDisplayedMonth)), canvas->TextWidthOf("0000"));
  const Integer free = std::max(0, FHeader.Width() - 4 * (arrowWidth + 2 * inset) - monthWidth - yearWidth);
  // With a month width of 60, a year width of 30 and 30 free, the month gets 60 + 30 * 60 / 90 =
  // 80. The test avoids dividing by zero when neither has a width.
  const Integer monthShare = monthWidth + (monthWidth + yearWidth > 0 ? free * monthWidth / (monthWidth + yearWidth) : 0);
  Integer x = FHeader.Left;
  FArrowRects[caPrevMonth] = box(x);
  x = FArrowRects[caPrevMonth].Right + inset;
  FMonthCaption = TRect(x, FHeader.Top, x + monthShare, FHeader.Bottom);
  x = FMonthCaption.Right;
  FArrowRects[caNextMonth] = box(x);
  x = FArrowRects[caNextMonth].Right + inset;
  FArrowRects[caPrevYear] = box(x);
  x = FArrowRects[caPrevYear].Right + inset;
  // Fixed to the right edge, not to the running x, so the year caption takes up whatever is left,
  // rounding included.
  FArrowRects[caNextYear] = box(FHeader.Right - arrowWidth - 2 * inset);
  FYearCaption = TRect(x, FHeader.Top, FArrowRects[caNextYear].Left, FHeader.Bottom);
}

void TkvCustomCalendar::PlaceChildren() {
  const TkvCalendarMetrics& m = FMetrics;
  // Without a bar this is the bottom of the content; the date-only kind leaves one pixel below it.
  const Integer barTop = m.Size.cy - (ShowsButtonBar() ? m.BarHeight : 0) - (FKind == ckDate ? 1 : 0);
  FBar = ShowsButtonBar() ? TRect(0, barTop, m.Size.cx, barTop + m.BarHeight) : TRect();
  const Integer w = m.ButtonWidth + 1;
  if (FKind == ckDate) {
    const bool today = FButtons[btnToday]->GetVisible(), clear = FButtons[btnClear]->GetVisible();
    const Integer top = barTop + m.Gap;
    if (today && clear) {
      // Equal space at the sides and between: in a grid 200 wide with buttons of 70, x is 20,
      // Today starts at 20 and Clear at 110.
      const Integer x = (m.GridWidth - 2 * m.ButtonWidth) / 3;
      FButtons[btnToday]->SetBounds(x, top, w, m.ButtonHeight);
      FButtons[btnClear]->SetBounds(m.GridWidth - m.ButtonWidth - x, top, w, m.ButtonHeight);
    } else if (today || clear) {
      FButtons[today ? btnToday : btnClear]->SetBounds((m.GridWidth - m.ButtonWidth) / 2, top, w, m.ButtonHeight);
    }
    return;
  }
  // Today, Now, Clear as chosen, then OK: the last g from the right edge.
  std::vector<TkvButton*> shown;
  for (TCalendarButton b : {btnToday, btnNow, btnClear, btnOk})
    if (FButtons[b]->GetVisible()) shown.push_back(FButtons[b]);
  const Integer g = MulDiv(std::abs(GetFont()->GetSize()), 5, 4);
  const Integer top = barTop + (m.BarHeight - m.ButtonHeight) / 2;
  const Integer count = static_cast<Integer>(shown.size());
  for (Integer i = 0; i < count; ++i) {
    Integer x;
    // With a width of 300, g of 10 and w of 60, three buttons start at 10, 80 and 230. With only
    // two, the first moves next to OK, to 160. The last button is tested first, so OK keeps its
    // place in either case.
    if (i == count - 1) x = m.Size.cx - g - w;
    else if (count == 2) x = m.Size.cx - g - w - g - w;
    else x = g + i * (w + g);
    shown[i]->SetBounds(x, top, w, m.ButtonHeight);
  }
  const Integer panelLeft = m.Size.cx - m.PanelOffset - m.PanelWidth;
  FClock->SetBounds(panelLeft + m.BarGap, FHeader.Bottom + m.BarGap, m.ClockSize, m.ClockSize);
  // Measuring makes the time edit's window, which needs one of the calendar's: a calendar out of
  // any window (its drop-down handing it back as the editor goes) keeps the height it has.
  const bool windowed = HandleAllocated() || GetParent() || GetParentWindow();
  const Integer editHeight = windowed ? FTimeEdit->GetHeight() : FTimeEdit->GetBoundsRect().Height();
  const Integer editWidth = m.TimeWidth;
  FTimeEdit->SetBounds(panelLeft + (m.PanelWidth - editWidth) / 2, barTop - m.BarGap - editHeight, editWidth,
                       editHeight);
  if (FTimeEdit->HandleAllocated()) FTimeEdit->PlaceCaret(0);
}

// ---- Painting ------------------------------------------------------------------------------------

TColor TkvCustomCalendar::HeaderColor() {
  // A painter without a header colour of its own answers clDefault, which cannot be used for
  // filling as it is.
  TColor color = Painter()->DateNavigatorHeaderColor();
  return color == clDefault ? clBtnFace : color;
}

void TkvCustomCalendar::Paint() {
  TkvCanvas* canvas = GetKvCanvas();
  canvas->AssignFont(GetFont());
  canvas->FillWithColor(GetClientRect(), GetColor());
  if (FKind == ckDateTime) PaintTimeCaption(canvas);
  PaintHeader(canvas);
  PaintDayNames(canvas);
  PaintDays(canvas);
  if (FWeekNumbers) PaintWeekNumbers(canvas);
  PaintButtonBar(canvas);
}

bool TkvCustomCalendar::HasThemedHeader() {
  TkvLookAndFeel* lookAndFeel = FButtons[btnOk]->GetLookAndFeel();
  // When this is true the skin or theme draws the header's edges too, so the bevels and lines of
  // the plain look are left out.
  return lookAndFeel->GetSkinPainter() || (lookAndFeel->GetNativeStyle() && VisualStylesInUse());
}

void TkvCustomCalendar::PaintHeaderBackground(TkvCanvas* Canvas, const TRect& R) {
  if (!HasThemedHeader()) {
    Canvas->FillWithColor(R, HeaderColor());
    return;
  }
  // The skin's or theme's header item, without text: the calendar writes its own captions.
  Painter()->PaintHeader(Canvas, R, R, TkvBorders{}, kvAllBorders, kvbsNormal, taCenter, vaCenter, false, false,
                         String(), GetFont(), clBtnText, HeaderColor(), TkvDrawBackgroundEvent(), false, 0);
}

void TkvCustomCalendar::PaintTimeCaption(TkvCanvas* Canvas) {
  TRect r = FTimeCaption;
  PaintHeaderBackground(Canvas, r);
  if (!HasThemedHeader()) {
    if (FFlat) Canvas->FillWithColor(TRect(r.Left, r.Bottom - 1, r.Right, r.Bottom), clBtnText);
    else Canvas->PaintBevel(r, false, true);
  }
  String text =
      FSelectedDate == kvNullDate ? String() : DateTimeToDisplayText(false, false, true, std::trunc(FSelectedDate));
  const TDateTime time = FTimeEdit->GetTime();
  // A time of exactly midnight is not written; the caption then shows the date alone, or nothing
  // if no date is selected.
  if (time > 0) text += " " + FTimeEdit->GetTimeEditProperties()->FormatTime(time);
  Canvas->CurrentBrush()->SetStyle(bsClear);
  Canvas->CurrentFont()->SetColor(clBtnText);
  Canvas->PaintText(text, r, ktfAlignHCenter | ktfAlignVCenter | ktfSingleLine);
}

void TkvCustomCalendar::PaintHeader(TkvCanvas* Canvas) {
  const bool themed = HasThemedHeader();
  PaintHeaderBackground(Canvas, FHeader);
  for (Integer a = caPrevMonth; a <= caNextYear; ++a) {
    const TRect& box = FArrowRects[a];
    if (IsEmpty(box)) continue;
    if (FFlat && FKind == ckDate) Canvas->FillWithColor(TRect(box.Left, box.Top, box.Right, box.Top + 1), clBtnText);
    // Relies on the arrow values alternating between previous and next, with the previous ones
    // even.
    const TkvArrowDirection direction = a % 2 == 0 ? adLeft : adRight;
    DrawArrows(Canvas, std::max(3, FMetrics.HeaderHeight / 4), box, direction, false, false, clBtnText);
  }
  Canvas->CurrentBrush()->SetStyle(bsClear);
  auto caption = [&](const String& Text, const TRect& R, bool Hot) {
    Canvas->CurrentFont()->SetColor(Hot ? HotTrackColor() : clBtnText);
    Canvas->PaintText(Text, R, ktfAlignHCenter | ktfAlignVCenter | ktfSingleLine);
  };
  if (FArrowsForYear) {
    caption(CalendarMonthName(FTable.get(), FDisplayedMonth), FMonthCaption, FHotPart == chpMonth);
    caption(CalendarYearText(FTable.get(), FDisplayedMonth), FYearCaption, FHotPart == chpYear);
  } else {
    caption(CalendarDateText(FTable.get(), FDisplayedMonth), FMonthCaption, FHotPart == chpMonth);
  }
  const bool office11 = PaintsOffice11();
  // The edges below belong to the plain header; a skin or theme has already drawn its own.
  if (themed) return;
  if (!FFlat) {
    Canvas->PaintBevel(FHeader, false, true);
  } else if (FKind == ckDateTime) {
    Canvas->PaintFrame(FHeader, office11 ? GetColor() : clBtnShadow);
  } else if (office11) {
    // The header stands apart from the calendar's edges as a band.
    Canvas->PaintFrame(TRect(FHeader.Left, FHeader.Top - 2, FHeader.Right, FHeader.Bottom + 1), GetColor(), 2);
  } else {
    Canvas->FillWithColor(TRect(FHeader.Left, FHeader.Bottom - 1, FHeader.Right, FHeader.Bottom), clBtnText);
  }
}

void TkvCustomCalendar::PaintDayNames(TkvCanvas* Canvas) {
  const TkvCalendarMetrics& m = FMetrics;
  const TRect grid = GetGridRect();
  const Integer top = grid.Top - m.DayNamesHeight;
  // With 0 for Sunday, the first column gives (0 + 0 + 6) % 7 + 1 = 7, the last name in a list
  // that starts with Monday; with 1 it gives name 1.
  const Integer first = TheFormatController()->StartOfWeek();
  Canvas->CurrentBrush()->SetStyle(bsClear);
  Canvas->CurrentFont()->SetColor(clBtnText);
  for (Integer c = 0; c < 7; ++c) {
    const TRect cell(grid.Left + c * m.ColumnWidth, top, grid.Left + (c + 1) * m.ColumnWidth - 3, top + m.RowHeight);
    // The locale's names count from Monday.
    Canvas->PaintText(ShortDayNameText((first + c + 6) % 7 + 1, DEFAULT_CHARSET), cell,
                      ktfAlignRight | ktfAlignVCenter | ktfSingleLine);
  }
  // The etched line under the names, with its filler boxes at the ends.
  const Integer y = grid.Top - 2;
  Canvas->FillWithColor(TRect(grid.Left - 8, y, grid.Right + 8, y + 1), clBtnShadow);
  Canvas->FillWithColor(TRect(grid.Left - 8, y + 1, grid.Right + 8, y + 2), clWindow);
  if (FWeekNumbers) {
    // These are the two pixels that CalcLayout keeps at the right of the week column.
    const Integer x = m.WeekColumn - 2;
    Canvas->FillWithColor(TRect(x, grid.Top, x + 1, grid.Bottom), clBtnShadow);
    Canvas->FillWithColor(TRect(x + 1, grid.Top, x + 2, grid.Bottom), clWindow);
  }
}

void TkvCustomCalendar::PaintDays(TkvCanvas* Canvas) {
  const TkvCalendarMetrics& m = FMetrics;
  const TRect grid = GetGridRect();
  // Today is read once, so all the cells agree even if midnight passes during painting.
  const TDateTime first = FirstGridDate(), today = Date();
  // With no date chosen, today is drawn as selected although FSelectedDate stays null. The time is
  // cut off because the cells are whole days.
  const TDateTime selected = FSelectedDate == kvNullDate ? today : std::trunc(FSelectedDate);
  const TDateTime monthEnd = LastDayOfMonthShown();
  TColor selection = Painter()->DateNavigatorSelectionColor();
  TColor selectionText = Painter()->DateNavigatorSelectionTextColor();
  if (selection == clDefault) selection = clHighlight;
  if (selectionText == clDefault) selectionText = clHighlightText;
  Canvas->CurrentBrush()->SetStyle(bsClear);
  for (Integer i = 0; i < 42; ++i) {
    const TDateTime day = first + i;
    // The same count as in DateAtPoint, run backwards: cell 9 is column 2, row 1.
    const TRect cell(grid.Left + (i % 7) * m.ColumnWidth, grid.Top + (i / 7) * m.RowHeight,
                     grid.Left + (i % 7 + 1) * m.ColumnWidth, grid.Top + (i / 7 + 1) * m.RowHeight);
    const bool isSelected = day == selected;
    if (day == today) Canvas->PaintFrame(cell, clMaroon);
    // One pixel smaller all round for today, or the fill would cover the frame just drawn.
    const TRect inner = day == today ? TRect(cell.Left + 1, cell.Top + 1, cell.Right - 1, cell.Bottom - 1) : cell;
    Canvas->FillWithColor(inner, isSelected ? selection : GetColor());
    // Comes after the fill, so a day that cannot be shown leaves a blank cell, not old pixels.
    if (!FTable->ValueAllowed(day) || !IsCalendarDateUsable(day)) continue;
    const bool outside = day < FDisplayedMonth || day > monthEnd;
    // The selection comes first: a selected day of a neighbouring month is not greyed.
    Canvas->CurrentFont()->SetColor(isSelected ? selectionText : outside ? clGrayText : clWindowText);
    const TRect text(cell.Left, cell.Top, cell.Right - 3, cell.Bottom);
    Canvas->PaintText(CalendarDayText(day), text, ktfAlignRight | ktfAlignVCenter | ktfSingleLine);
  }
}

void TkvCustomCalendar::PaintWeekNumbers(TkvCanvas* Canvas) {
  const TkvCalendarMetrics& m = FMetrics;
  const TRect grid = GetGridRect();
  auto small = std::make_unique<TFont>();
  small->Assign(GetFont());
  small->SetSize(MulDiv(GetFont()->GetSize(), 2, 3));
  Canvas->AssignFont(small.get());
  Canvas->CurrentFont()->SetColor(clBtnText);
  Canvas->CurrentBrush()->SetStyle(bsClear);
  const Integer startDay = TheFormatController()->StartOfWeek();
  const Integer rule = TheFormatController()->FirstWeekOfYear();
  for (Integer row = 0; row < 6; ++row) {
    // A row is numbered by its first day; if that day is out of range the row goes without a
    // number.
    const TDateTime day = FirstGridDate() + 7 * row;
    if (!IsCalendarDateUsable(day)) continue;
    const TRect r(0, grid.Top + row * m.RowHeight, m.WeekColumn - 3, grid.Top + (row + 1) * m.RowHeight);
    Canvas->PaintText(IntToStr(FTable->WeekOfYearValue(day, startDay, rule)), r,
                      ktfAlignRight | ktfAlignVCenter | ktfSingleLine);
  }
  // PaintButtonBar and later painting use the same canvas, so the small font must not stay on it.
  Canvas->AssignFont(GetFont());
}

void TkvCustomCalendar::PaintButtonBar(TkvCanvas* Canvas) {
  // FBar is empty when ShowsButtonBar says no, and then there is no divider to draw either.
  if (IsEmpty(FBar)) return;
  if (FKind == ckDate) {
    Canvas->FillWithColor(TRect(FBar.Left, FBar.Top, FBar.Right, FBar.Top + 1), clBtnShadow);
    return;
  }
  TColor line = Painter()->DateNavigatorHeaderColor();
  if (line == clDefault) line = clBtnText;
  Canvas->FillWithColor(TRect(FBar.Left, FBar.Top, FBar.Right, FBar.Top + 1), line);
  if (!FFlat) Canvas->PaintBevel(FBar, false, true);
  // The time panel's divider, half a column right of the grid.
  const Integer x = FMetrics.GridWidth + FMetrics.ColumnWidth / 2;
  const TRect grid = GetGridRect();
  // Runs from the day names to the foot of the time edit, so it reads the position PlaceChildren
  // gave that control.
  Canvas->FillWithColor(TRect(x, grid.Top - FMetrics.DayNamesHeight, x + 1, FTimeEdit->GetTop() + FTimeEdit->GetHeight()),
                        clBtnShadow);
}
