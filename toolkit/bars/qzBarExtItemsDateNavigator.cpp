// The calendar windows of the date items: the selection model, the month navigator with its
// arrows, buttons and keys, and the month list over its caption.

#include <algorithm>

#include "gdi/Drawing.h"
#include "gdi/Edges.h"
#include "gdi/GdiTypes.h"
#include "gdi/LogFont.h"
#include "gdi/Regions.h"
#include "gdi/SysColors.h"
#include "rtl/DateUtils.h"
#include "rtl/FormatSettings.h"
#include "rtl/Math.h"
#include "rtl/Mbcs.h"
#include "rtl/SysUtils.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarExtItemsCombos.h"
#include "toolkit/bars/qzBarExtItemsDates.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/foundation/kvClasses.h"
#include "user/Input.h"
#include "user/Messages.h"
#include "user/NonClient.h"
#include "user/Painting.h"
#include "user/Rects.h"
#include "user/Timers.h"
#include "user/VirtualKeys.h"
#include "user/WindowPos.h"
#include "user/WindowStyles.h"
#include "vcl/ControlsMessages.h"
#include "vcl/Forms.h"

// A month calendar, shown as the popup of a date combo or as a child control in a dialog. The base
// class keeps the selection as two ends in either order, and the navigator turns mouse positions
// and keys into dates, scrolls the shown month to them and reports a choice through DateSelected.
// A press captures the mouse, and until its release MouseMove and MouseUp act on whatever the
// press began: an arrow, the month list, a button or a drag over the days. The month list never
// handles the mouse itself: the navigator passes it the moves and reads its date at the release.
// Rectangles and hit tests rest on the sizes UpdateMetrics takes from the font, so it has to run
// before them and again when the font or the buttons change.
TAVREN_CLASS_IMPL(TqzBarCustomCalendar)
TAVREN_CLASS_IMPL(TqzBarDateNavigator)
TAVREN_MESSAGE_TABLE(TqzBarDateNavigator,
    MESSAGE_HANDLER(WM_NCCALCSIZE, WMNCCalcSize),
    MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint),
    MESSAGE_HANDLER(WM_CANCELMODE, WMCancelMode),
    MESSAGE_HANDLER(WM_CAPTURECHANGED, WMCaptureChanged),
    MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged),
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate),
    MESSAGE_HANDLER(WM_TIMER, WMTimer))
TAVREN_CLASS_IMPL(TAMonthListBox)
TAVREN_MESSAGE_TABLE(TAMonthListBox,
    MESSAGE_HANDLER(WM_TIMER, WMTimer),
    MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd),
    MESSAGE_HANDLER(WM_MOUSEACTIVATE, WMMouseActivate))

namespace {

// Milliseconds between two month steps while an arrow is held down.
constexpr UINT kArrowInterval = 170;
// The month list's scroll intervals for the steps 1 to 4 away from its edge.
constexpr UINT kScrollIntervals[4] = {500, 250, 100, 50};

// EncodeDate gives a whole day, so a time of day is dropped too. NullDate cannot be decoded:
// callers that may hold it test for it first.
TDateTime FirstOfMonth(TDateTime ADate) {
  Word year, month, day;
  DecodeDate(ADate, year, month, day);
  return EncodeDate(year, month, 1);
}

String MonthText(TDateTime ADate) {
  Word year, month, day;
  DecodeDate(ADate, year, month, day);
  return FormatSettings.LongMonthNames[month - 1] + " " + IntToStr(year);
}

// A week day's letter: the first whole character of its short name, or the last one where a
// Chinese or Arabic font shows a name that does not start with plain ASCII (its first sign is the
// same for every day there).
String DayLetter(const String& AName, Byte ACharSet) {
  if (AName.empty()) return AName;
  bool last = (ACharSet == GB2312_CHARSET || ACharSet == CHINESEBIG5_CHARSET || ACharSet == ARABIC_CHARSET) &&
              static_cast<unsigned char>(AName[0]) >= 0x80;
  // CharLength counts bytes, so a double-byte character is taken with its trail byte and not cut
  // in half.
  if (!last) return AName.substr(0, CharLength(AName, 1));
  const char* start = AName.c_str();
  // CharPrev steps back over one whole character from the terminating zero. Taking the last byte
  // could give the trail half of a double-byte character.
  return String(CharPrev(start, start + AName.size()));
}

// LineTo leaves out its end point, so callers pass an end one past the last pixel they want. The
// old pen is selected back first, since a pen still selected in a DC must not be deleted.
void Line(HDC DC, Integer X1, Integer Y1, Integer X2, Integer Y2, TColor AColor) {
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(AColor));
  HGDIOBJ old = SelectObject(DC, pen);
  MoveToEx(DC, X1, Y1, nullptr);
  LineTo(DC, X2, Y2);
  SelectObject(DC, old);
  DeleteObject(pen);
}

// Takes a painted rectangle out of the region that Paint fills at the end. Whatever is drawn
// without being taken out here is covered by that fill.
void Exclude(HRGN ARest, const TRect& R) {
  HRGN part = CreateRectRgn(R.Left, R.Top, R.Right, R.Bottom);
  CombineRgn(ARest, ARest, part, RGN_DIFF);
  DeleteObject(part);
}

}  // namespace

// ---- Calendar base --------------------------------------------------------------------------------

TqzBarCustomCalendar::TqzBarCustomCalendar(TComponent* AOwner)
    : TCustomControl(AOwner), FFirstDate(Date()), FSelStart(FFirstDate), FSelFinish(FFirstDate) {}

// The earlier of the two ends. NullDate sorts below every real date, so it would win as the
// finish. The extra test makes a selection with a start and no finish yet answer with its start.
TDateTime TqzBarCustomCalendar::GetSelStart() {
  return FSelStart >= FSelFinish && FSelFinish != NullDate ? FSelFinish : FSelStart;
}

// The later end. As NullDate is the lowest value, a selection with one real end answers with that
// end.
TDateTime TqzBarCustomCalendar::GetSelFinish() { return FSelStart >= FSelFinish ? FSelStart : FSelFinish; }

void TqzBarCustomCalendar::SetFirstDate(TDateTime ADate) {
  if (FFirstDate == ADate) return;
  FFirstDate = ADate;
  Invalidate();
}

void TqzBarCustomCalendar::SelectDate(TDateTime ADate) {
  FSelStart = ADate;
  // Without this reset, choosing the date that is already the finish would stop at the equality
  // test in SetSelFinish, and a start that lay elsewhere would be left without a repaint.
  FSelFinish = NullDate;
  SetSelFinish(ADate);
}

void TqzBarCustomCalendar::SetSelFinish(TDateTime ADate) {
  if (FSelFinish == ADate) return;
  // The selection as it stands comes into view first, then the one with its new end.
  EnsureSelectionVisible();
  FSelFinish = ADate;
  EnsureSelectionVisible();
  Invalidate();
}

void TqzBarCustomCalendar::SetStyle(Byte Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  // The style decides the window's edge in CreateParams, which is read only when a window is
  // created, so a new window is needed.
  RecreateWnd();
}

void TqzBarCustomCalendar::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN;
  Params.WindowClass.style |= CS_DBLCLKS;
}

void TqzBarCustomCalendar::CreateWnd() {
  inherited::CreateWnd();
  // Lets the font handling run once for the new window, so that a calendar that measures itself by
  // its font has its sizes before the first paint.
  Perform(CM_FONTCHANGED, 0, 0);
}

void TqzBarCustomCalendar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseDown(Button, Shift, X, Y);
  // Kept for the release that follows: the navigator's MouseUp does not report a date for the
  // second press of a double click.
  FDoubleClicked = Shift.Contains(ssDouble);
  if (FDoubleClicked) return;
  TDateTime date = PosToDateTime(TPoint(X, Y));
  if (Button != mbLeft) return;
  // Taken before the new date is selected. A press that ends off the days goes back to this date.
  FDragDate = GetSelStart();
  if (date != NullDate) SelectDate(date);
}

// ---- Navigator ------------------------------------------------------------------------------------

TqzBarDateNavigator::TqzBarDateNavigator(TComponent* AOwner, TqzBarDateCombo* ACombo, bool AIsPopup)
    : TqzBarCustomCalendar(AOwner), FCombo(ACombo), FIsPopup(AIsPopup) {
  SetVisible(false);
  SetBounds(0, 0, 20, 20);
  // From here on FFirstDate is the first of a month, and SetFirstDate keeps it so. The grid's
  // first day, the month's last day and the month steps are all reckoned from that.
  FFirstDate = FirstOfMonth(FFirstDate);
  SetColor(clWindow);
  GetFont()->SetColor(clWindowText);
}

TqzBarDateNavigator::~TqzBarDateNavigator() {
  // The list's window is owned by this one, so it goes while this window still exists.
  FMonthList.reset();
  StopArrowTimer();
}

// A popup takes the painter of the item control it dropped from, so that it looks like that bar.
// Otherwise the manager's default painter serves. The result may be null, and callers have to test
// it.
TqzBarPainter* TqzBarDateNavigator::Painter() {
  if (FIsPopup && FCombo) {
    TqzBarItemLink* link = FCombo->GetActiveLink();
    if (TqzBarItemControl* control = link ? link->GetControl() : nullptr) return control->Painter();
  }
  TqzBarManager* manager = FCombo ? FCombo->GetBarManager() : nullptr;
  return manager ? manager->GetDefaultPainter() : nullptr;
}

// The style to paint with: style 1 becomes 2 when the painter has flat date buttons. Sizes are
// worked out from FStyle itself, so a change of painter alters the look and not the layout.
Byte TqzBarDateNavigator::GetStyle() {
  TqzBarPainter* painter = Painter();
  return FStyle == 1 && painter && painter->ClassRef()->HasFlatDateButtons() ? 2 : FStyle;
}

// Days from the start of the week, 0 to 6. DayOfWeek counts from 1 for Sunday and the first week
// day from 0. With Monday first (1), Monday gives 2 - 1 = 1 and so 0, while Sunday gives 1 - 1 = 0
// and wraps to 6.
Integer TqzBarDateNavigator::WeekdayIndex(TDateTime ADate) {
  Integer d = DayOfWeek(ADate) - BarFirstWeekDay();
  return d > 0 ? d - 1 : d + 6;
}

// One to seven days of the month before lead the grid. A month starting on a Wednesday, with
// Monday first, has index 2 and its grid begins two days earlier.
TDateTime TqzBarDateNavigator::GetFirstVisibleDate() {
  Integer index = WeekdayIndex(FFirstDate);
  // A month that starts on the first week day shows the whole week before it.
  return FFirstDate - (index == 0 ? 7 : index);
}

TDateTime TqzBarDateNavigator::GetLastDate() { return IncMonth(FFirstDate, 1) - 1; }

// The grid has 6 rows of 7 days, 42 in all, so the last is 41 after the first. A month fits whole:
// at most 7 leading days and 31 of its own make 38.
TDateTime TqzBarDateNavigator::GetLastVisibleDate() { return GetFirstVisibleDate() + 41; }

void TqzBarDateNavigator::SetFirstDate(TDateTime ADate) { inherited::SetFirstDate(FirstOfMonth(ADate)); }

// Both ends move together, so the navigator's selection is a single day and a drag moves that day
// instead of stretching a range.
void TqzBarDateNavigator::SetSelFinish(TDateTime ADate) {
  if (ADate == FSelFinish) return;
  FSelStart = ADate;
  inherited::SetSelFinish(ADate);
}

void TqzBarDateNavigator::EnsureSelectionVisible() {
  // The date just chosen is shown, wherever the rest of the selection lies.
  const TDateTime selected = FSelStart;
  // "No date" (the Clear button's) has no month to show: reckoning one would raise, as day -700000
  // lies before the year 1.
  if (selected == NullDate) return;
  // The month before the date's own comes first, and the next test may correct it, so the order
  // matters. With May 2026 shown and weeks from Monday, 3 March goes to February, whose grid runs
  // to 8 March. For 10 March that grid is too short, and the next line moves on to March.
  if (GetFirstVisibleDate() > selected) SetFirstDate(IncMonth(FirstOfMonth(selected), -1));
  if (GetLastVisibleDate() < selected) SetFirstDate(selected);
}

TDateTime TqzBarDateNavigator::PosToDateTime(const TPoint& P) {
  TRect client = GetClientRect();
  if (!PtInRect(&client, P)) return NullDate;
  TRect calendar = CalendarRect();
  TRect days(calendar.Left + FSideWidth, calendar.Top + FDaysHeight, calendar.Right - FSideWidth,
             calendar.Top + FDaysHeight + 6 * FRowHeight);
  // NullDate stands for every place that is not a day: the header, the letters, the side margins
  // and the buttons. The size tests also keep the divisions below from a zero before the font has
  // been measured.
  if (!PtInRect(&days, P) || FColWidth <= 0 || FRowHeight <= 0) return NullDate;
  Integer column = (P.X - days.Left) / FColWidth;
  Integer row = (P.Y - days.Top) / FRowHeight;
  if (column > 6 || row > 5) return NullDate;
  // The cells run on by week: row 1, column 3 is 7 + 3 = 10 days after the first visible date.
  return GetFirstVisibleDate() + 7 * row + column;
}

void TqzBarDateNavigator::SetShowTodayButton(bool Value) {
  if (FShowTodayButton == Value) return;
  FShowTodayButton = Value;
  // The button band is part of the window's height, so the window is sized anew.
  UpdateMetrics();
}

void TqzBarDateNavigator::SetShowClearButton(bool Value) {
  if (FShowClearButton == Value) return;
  FShowClearButton = Value;
  UpdateMetrics();
}

void TqzBarDateNavigator::SetOwnerWindow(HWND AWindow) {
  if (FOwnerWindow == AWindow) return;
  FOwnerWindow = AWindow;
  // The owner is given to Windows when the window is created. The handle is dropped here and the
  // next one is made with the new owner.
  if (HandleAllocated()) DestroyHandle();
}

void TqzBarDateNavigator::UpdateMetrics() {
  // A one-pixel bitmap gives a canvas to measure on, so the sizes can be had without a window
  // handle.
  TBitmap measure;
  measure.SetSize(1, 1);
  TCanvas* canvas = measure.GetCanvas();
  canvas->SetFont(GetFont());
  Integer w = canvas->TextWidth("0");
  Integer h = canvas->TextHeight("0");
  // Widths are counted in digits: a column holds two and one more of spacing, each side margin
  // two.
  FColWidth = 3 * w;
  FSideWidth = 2 * w;
  FRowHeight = h + 2;
  FHeaderHeight = h + 4 + (FStyle != 0 ? 1 : 0);
  FDaysHeight = FRowHeight + 1;
  FTodayWidth = canvas->TextWidth(ResourceStringText(sqzBarToday)) + FColWidth;
  FClearWidth = canvas->TextWidth(ResourceStringText(sqzBarClear)) + FColWidth;
  Integer size = GetFont()->GetSize();
  // With a font size of 8 the button is 20 high, and its region is 6 + 20 + 4 = 30: 4 above the
  // button and 6 below it.
  FButtonOffset = size / 2;
  FButtonHeight = MulDiv(size, 5, 2);
  FButtonRegionHeight = size * 3 / 4 + FButtonHeight + FButtonOffset;
  // The frame: a sunken client edge for the plain look (inside a popup's dialog frame), else one
  // pixel a side.
  Integer frame = 2;
  if (FStyle == 0)
    frame = 2 * GetSystemMetrics(SM_CXEDGE) + (HasDialogFrame() ? 2 * GetSystemMetrics(SM_CXDLGFRAME) : 0);
  Integer width = frame + 2 * FSideWidth + 7 * FColWidth;
  // This sum has to agree with CalendarRect and the button region. The 1 after the six weeks is
  // the row where PaintButtons draws its dividing line.
  Integer height = frame + (FStyle == 0 ? 1 : 0) + FHeaderHeight + FDaysHeight + 6 * FRowHeight + 1 +
                   (ShowsButtons() ? FButtonRegionHeight : 0);
  SetBounds(GetLeft(), GetTop(), width, height);
}

TRect TqzBarDateNavigator::HeaderRect() { return TRect(0, 0, GetClientWidth(), FHeaderHeight); }

TRect TqzBarDateNavigator::CalendarRect() {
  Integer top = FHeaderHeight + (FStyle == 0 ? 1 : 0);
  return TRect(0, top, GetClientWidth(), top + FDaysHeight + 6 * FRowHeight + 1);
}

// The part of the header between the arrows, where a press opens the month list. A header 18 high
// gives top 1 and bottom 17 in either style, as the extra pixel of the plain look cancels out.
TRect TqzBarDateNavigator::MonthCaptionRect() {
  TRect calendar = CalendarRect();
  Integer plain = FStyle == 0 ? 1 : 0;
  Integer bottom = calendar.Top - plain - 1;
  return TRect(calendar.Left + FColWidth, bottom - FHeaderHeight + 2, calendar.Right - FColWidth - plain, bottom);
}

TRect TqzBarDateNavigator::LeftArrowRect() { return TRect(1, 1, FColWidth - 1, FHeaderHeight - 1); }

TRect TqzBarDateNavigator::RightArrowRect() {
  Integer w = GetClientWidth();
  // The plain look has a dark line down the header's right side, so the arrow's area ends one
  // pixel earlier there.
  return TRect(w - FColWidth, 1, w - (FStyle == 0 ? 1 : 0) - 1, FHeaderHeight - 1);
}

TRect TqzBarDateNavigator::TodayButtonRect() {
  Integer w = GetClientWidth();
  // The free width is shared evenly: three gaps with both buttons, two with one. In a width of 200
  // with buttons of 50 and 60, each gap is 30, so Today spans 30 to 80 and Clear 110 to 170.
  Integer left = (w - FTodayWidth - (FShowClearButton ? FClearWidth : 0)) / (FShowClearButton ? 3 : 2);
  Integer top = GetClientHeight() + FButtonOffset - FButtonRegionHeight;
  return TRect(left, top, left + FTodayWidth, top + FButtonHeight);
}

TRect TqzBarDateNavigator::ClearButtonRect() {
  Integer w = GetClientWidth();
  Integer gap = (w - (FShowTodayButton ? FTodayWidth : 0) - FClearWidth) / (FShowTodayButton ? 3 : 2);
  // Placed from the right edge, so that the pixels left over by the division fall between the
  // buttons or to their left.
  Integer left = w - FClearWidth - gap;
  Integer top = GetClientHeight() + FButtonOffset - FButtonRegionHeight;
  return TRect(left, top, left + FClearWidth, top + FButtonHeight);
}

void TqzBarDateNavigator::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  if (FStyle == 0) Params.ExStyle |= WS_EX_CLIENTEDGE;
  if (!FIsPopup) return;
  // Above everything, owned by the bar window it drops from, never taking the focus.
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP;
  if (HasDialogFrame()) Params.Style |= WS_DLGFRAME;
  Params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  Params.WindowClass.style |= CS_SAVEBITS;
  Params.WndParent = FOwnerWindow;
}

void TqzBarDateNavigator::CreateWnd() {
  inherited::CreateWnd();
  UpdateMetrics();
}

void TqzBarDateNavigator::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  UpdateMetrics();
  Invalidate();
}

void TqzBarDateNavigator::WMMouseActivate(TMessage& Message) {
  if (!FIsPopup) {
    InheritedMessage(Message);
    return;
  }
  // The press still arrives, but the popup is not activated, so the window the user was typing in
  // stays active.
  Message.Result = MA_NOACTIVATE;
}

void TqzBarDateNavigator::WMNCCalcSize(TMessage& Message) {
  InheritedMessage(Message);
  if (FStyle == 0) return;
  auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam);
  // Takes one pixel a side out of the client area for the frame that WMNCPaint draws, the 2 that
  // UpdateMetrics counts. When WParam is 0, LParam points to a single RECT, which lies where
  // rgrc[0] does, so the same line serves both forms.
  InflateRect(&params->rgrc[0], -1, -1);
}

void TqzBarDateNavigator::WMNCPaint(TMessage& Message) {
  InheritedMessage(Message);
  if (FStyle == 0) return;
  // A window DC starts at the window's corner and not the client's, so the frame can be drawn from
  // 0, 0 outside the client area.
  HDC DC = GetWindowDC(GetHandle());
  RECT r{0, 0, GetWidth(), GetHeight()};
  if (GetStyle() == 1) {
    DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT);
  } else {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(clBtnShadow));
    FrameRect(DC, &r, brush);
    DeleteObject(brush);
  }
  ReleaseDC(GetHandle(), DC);
}

void TqzBarDateNavigator::WMCancelMode(TMessage& Message) {
  InheritedMessage(Message);
  CancelMode();
}

void TqzBarDateNavigator::WMCaptureChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Only another window taking the capture ends the press; a release of our own does not.
  HWND other = reinterpret_cast<HWND>(Message.LParam);
  if (other && other != GetHandle()) CancelMode();
}

void TqzBarDateNavigator::CancelMode() {
  // Only a press still held has a release to end: a release made up without one would set the
  // selection to the date of an earlier drag.
  if (HandleAllocated() && GetCapture() == GetHandle()) {
    // The point (-1, -1) is outside the client area, so a drag over the days ends in MouseUp with
    // the date from before the press brought back.
    Perform(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(-1), static_cast<WORD>(-1)));
    ReleaseCapture();
  }
  StopArrowTimer();
  FMonthList.reset();
  FTodayActive = FTodayPressed = false;
  FClearActive = FClearPressed = false;
}

void TqzBarDateNavigator::StopArrowTimer() {
  if (FArrowTimer && HandleAllocated()) KillTimer(GetHandle(), FArrowTimer);
  // Cleared even without a handle, since a window's timers end with the window. MouseMove and
  // MouseUp take a non-zero value for an arrow still held.
  FArrowTimer = 0;
}

void TqzBarDateNavigator::StepMonth(Integer ADelta) {
  SetFirstDate(IncMonth(FFirstDate, ADelta));
  Invalidate();
}

void TqzBarDateNavigator::WMTimer(TMessage& Message) {
  // A tick already queued when the timer was stopped finds FArrowTimer at 0 and steps nothing.
  if (Message.WParam != FArrowTimer || !FArrowTimer) return InheritedMessage(Message);
  POINT screen;
  GetCursorPos(&screen);
  TPoint cursor = ScreenToClient(screen);
  TRect arrow = FArrowTimer == 1 ? LeftArrowRect() : RightArrowRect();
  // Off the arrow, the steps wait until the cursor comes back.
  if (PtInRect(&arrow, cursor)) StepMonth(FArrowTimer == 1 ? -1 : 1);
}

void TqzBarDateNavigator::OpenMonthList(const TRect& ACaption) {
  FMonthList = std::make_unique<TAMonthListBox>(this);
  FMonthList->GetFont()->Assign(GetFont());
  FMonthList->SetColor(GetColor());
  FMonthList->SetMetrics(FHeaderHeight - 2, FColWidth);
  FListOffset = 0;
  // Seven months are listed, so starting three back puts the shown month in the middle row. As the
  // list is centred on the caption, that row lies over it, under the cursor.
  FMonthList->SetTopDate(IncMonth(FFirstDate, -3));
  TPoint topLeft = ClientToScreen(TPoint(ACaption.Left, ACaption.Top));
  Integer left = topLeft.X + (ACaption.Width() - FMonthList->GetWidth()) / 2;
  Integer top = topLeft.Y + (ACaption.Height() - FMonthList->GetHeight()) / 2;
  FMonthList->SetParentWindow(nullptr);
  FMonthList->HandleNeeded();
  // Shown without activation, so that opening the list takes no focus from the window in use.
  SetWindowPos(FMonthList->GetHandle(), HWND_TOPMOST, left, top, FMonthList->GetWidth(), FMonthList->GetHeight(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void TqzBarDateNavigator::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TPoint p(X, Y);
  if (FIsPopup && Button == mbLeft) {
    // A press on a button that ends off it keeps the selection as it is.
    FDragDate = GetSelStart();
    TRect today = TodayButtonRect();
    TRect clear = ClearButtonRect();
    if (FShowTodayButton && PtInRect(&today, p)) {
      FTodayActive = FTodayPressed = true;
      // With the capture, the moves and the release come here even when the cursor has left the
      // window.
      SetMouseCapture(true);
      Invalidate();
      return;
    }
    if (FShowClearButton && PtInRect(&clear, p)) {
      FClearActive = FClearPressed = true;
      SetMouseCapture(true);
      Invalidate();
      return;
    }
    // A press in the band beside the buttons does nothing and takes no capture.
    if (ShowsButtons() && Y >= GetClientHeight() - FButtonRegionHeight) return;
  }
  inherited::MouseDown(Button, Shift, X, Y);
  // The second press of a double click steps an arrow or opens the list like the first.
  if (Button != mbLeft) return;
  SetMouseCapture(true);
  TRect caption = MonthCaptionRect();
  TRect left = LeftArrowRect();
  TRect right = RightArrowRect();
  if (PtInRect(&caption, p)) {
    OpenMonthList(caption);
  } else if (PtInRect(&left, p) || PtInRect(&right, p)) {
    bool back = PtInRect(&left, p);
    // The first step comes at once and the timer repeats it. The timer's id, 1 for back and 2 for
    // forward, tells WMTimer the direction.
    StepMonth(back ? -1 : 1);
    StopArrowTimer();
    FArrowTimer = SetTimer(GetHandle(), back ? 1 : 2, kArrowInterval, nullptr);
  }
}

void TqzBarDateNavigator::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseMove(Shift, X, Y);
  TPoint p(X, Y);
  if (FArrowTimer) return;
  if (FMonthList) {
    // The capture sends moves over the list to this window, so the point goes through screen
    // coordinates into the list's own.
    TPoint screen = ClientToScreen(p);
    FMonthList->TrackMouse(FMonthList->ScreenToClient(screen));
    return;
  }
  if (FTodayActive || FClearActive) {
    TRect button = FTodayActive ? TodayButtonRect() : ClearButtonRect();
    // The active flag stays set for the whole press, while the pressed one follows the cursor on
    // and off the button. Only a release with it set counts as a click.
    bool& pressed = FTodayActive ? FTodayPressed : FClearPressed;
    bool on = PtInRect(&button, p) != 0;
    if (on != pressed) {
      pressed = on;
      Invalidate();
    }
    return;
  }
  if (GetCapture() != GetHandle() || !Shift.Contains(ssLeft)) return;
  TDateTime date = PosToDateTime(p);
  TRect client = GetClientRect();
  // Over a day the selection follows the cursor, and outside the window it returns to the date
  // from before the press. Over the margins or the header it stays at the last day reached.
  if (date != NullDate)
    SetSelFinish(date);
  else if (!PtInRect(&client, p))
    SetSelFinish(FDragDate);
}

void TqzBarDateNavigator::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  inherited::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  TPoint p(X, Y);
  if (FArrowTimer) {
    StopArrowTimer();
    SetMouseCapture(false);
    return;
  }
  if (FMonthList) {
    // Read before the list is destroyed. With no row under the cursor it is NullDate, and the
    // shown month stays.
    TDateTime month = FMonthList->GetDate();
    FMonthList.reset();
    SetMouseCapture(false);
    if (month != NullDate) {
      SetFirstDate(IncMonth(month, -FListOffset));
      Invalidate();
    }
    return;
  }
  bool onButton = false;
  if (FTodayActive) {
    // Taken before the flags are cleared, as the choice is reported further down.
    onButton = FTodayPressed;
    FTodayActive = FTodayPressed = false;
    Invalidate();
    if (onButton) SelectDate(Date());
  } else if (FClearActive) {
    onButton = FClearPressed;
    FClearActive = FClearPressed = false;
    Invalidate();
    if (onButton) SelectDate(NullDate);
  }
  // The capture is let go before the date is reported. The combo calls CancelMode when it closes a
  // visible popup, and a capture still held would there count as an unfinished press.
  SetMouseCapture(false);
  if (FDoubleClicked) return;
  TRect client = GetClientRect();
  if ((PtInRect(&client, p) && PosToDateTime(p) != NullDate) || onButton) {
    DateSelected();
  } else if (FDragDate != FSelFinish) {
    SetSelFinish(FDragDate);
  } else {
    Invalidate();
  }
}

void TqzBarDateNavigator::DblClick() {
  inherited::DblClick();
  if (FIsPopup) return;
  POINT cursor;
  GetCursorPos(&cursor);
  // The event carries no position, so the cursor is asked. Only a double click on a day closes the
  // dialog as OK; one on the arrows or the caption does not.
  if (PosToDateTime(ScreenToClient(cursor)) == NullDate) return;
  if (TCustomForm* form = ::GetParentForm(this)) form->SetModalResult(mrOk);
}

void TqzBarDateNavigator::KeyDown(Word& Key, TShiftState Shift) {
  inherited::KeyDown(Key, Shift);
  if (!FIsPopup) return;
  if (Key == VK_RETURN) {
    // While the month list is open, Enter reports nothing, as the mouse press that opened it has
    // not ended yet.
    if (!FMonthList) DateSelected();
    return;
  }
  TDateTime selected = GetSelStart();
  // With no date the keys start from today: the days and months around "no date" cannot be made.
  if (selected == NullDate) selected = Date();
  bool ctrl = Shift.Contains(ssCtrl);
  TDateTime date = NullDate;
  switch (Key) {
    // IncMonth keeps to the length of the target month: from 31 March it goes to the last day of
    // February.
    case VK_PRIOR: date = IncMonth(selected, -1); break;
    case VK_NEXT: date = IncMonth(selected, 1); break;
    // Home goes to the start of the week and End to its last day, or with Ctrl to the ends of the
    // month. With Monday first, a Wednesday has index 2: Home goes back 2 days and End forward 6 -
    // 2 = 4, to Sunday.
    case VK_HOME: date = ctrl ? FirstOfMonth(selected) : selected - WeekdayIndex(selected); break;
    case VK_END: date = ctrl ? IncMonth(FirstOfMonth(selected), 1) - 1 : selected + 6 - WeekdayIndex(selected); break;
    case VK_LEFT: date = selected - 1; break;
    case VK_RIGHT: date = selected + 1; break;
    case VK_UP: date = selected - 7; break;
    case VK_DOWN: date = selected + 7; break;
    default: return;
  }
  SelectDate(date);
  // A key set to 0 counts as handled and goes no further.
  Key = 0;
}

TColor TqzBarDateNavigator::SelectedCellColor() {
  switch (GetStyle()) {
    case 2: {
      TqzBarManager* manager = FCombo ? FCombo->GetBarManager() : nullptr;
      return manager ? manager->GetFlatLightColor() : clBtnFace;
    }
    case 1: return clBtnFace;
    default: return clHighlight;
  }
}

void TqzBarDateNavigator::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  // The region starts as the whole client area, and each paint step takes out what it has drawn.
  // The fill at the end covers only the remainder, so finished parts are not painted over and do
  // not flicker.
  HRGN rest = CreateRectRgn(0, 0, GetClientWidth(), GetClientHeight());
  PaintHeader(canvas, rest);
  PaintDays(canvas, rest);
  PaintButtons(canvas, rest);
  HBRUSH brush = CreateSolidBrush(ColorToRGB(GetColor()));
  FillRgn(canvas->GetHandle(), rest, brush);
  DeleteObject(brush);
  DeleteObject(rest);
}

void TqzBarDateNavigator::PaintHeader(TCanvas* ACanvas, HRGN ARest) {
  HDC DC = ACanvas->GetHandle();
  TRect header = HeaderRect();
  Exclude(ARest, header);
  TRect inner = header;
  if (FStyle == 0) {
    // This line stops one pixel short of the corner, which the vertical line then fills.
    Line(DC, header.Left, header.Bottom - 1, header.Right - 1, header.Bottom - 1, clBtnText);
    Line(DC, header.Right - 1, header.Top, header.Right - 1, header.Bottom, clBtnText);
    inner.Right -= 1;
    inner.Bottom -= 1;
  } else if (GetStyle() == 2) {
    Line(DC, header.Left, header.Bottom - 1, header.Right, header.Bottom - 1, clBtnShadow);
    inner.Bottom -= 1;
  } else {
    RECT edge = header;
    DrawEdge(DC, &edge, BDR_RAISEDINNER, BF_RECT);
    InflateRect(&inner, -1, -1);
  }
  // The caption, opaque over the whole header in the look's header colour (asked of the painter
  // itself: a skinned look answers from its skin).
  TqzBarPainter* painter = Painter();
  TColor back = painter ? painter->DateHeaderColor() : clBtnFace;
  String text = MonthText(FFirstDate);
  SIZE extent;
  GetTextExtentPoint32(DC, text.c_str(), static_cast<int>(text.size()), &extent);
  SetBkColor(DC, ColorToRGB(back));
  SetTextColor(DC, GetSysColor(COLOR_BTNTEXT));
  RECT r = inner;
  ExtTextOut(DC, inner.Left + (inner.Width() - extent.cx) / 2, inner.Top + (inner.Height() - extent.cy) / 2,
             ETO_OPAQUE | ETO_CLIPPED, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  // The arrows: triangles half the header high (an odd height), C - 1 inside the header's edges.
  Integer a = (header.Height() / 2) | 1;
  Integer middle = (header.Top + header.Bottom) / 2;
  HBRUSH brush = CreateSolidBrush(ColorToRGB(clBtnText));
  HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(clBtnText));
  HGDIOBJ oldBrush = SelectObject(DC, brush);
  HGDIOBJ oldPen = SelectObject(DC, pen);
  for (Integer side : {-1, 1}) {
    Integer x = side < 0 ? header.Left + FColWidth - 1 : header.Right - FColWidth;
    // The side's sign turns the tip outwards, to the left for -1 and to the right for 1.
    POINT points[3] = {{x, middle - a / 2}, {x, middle + a / 2}, {x + side * (a / 2), middle}};
    Polygon(DC, points, 3);
  }
  SelectObject(DC, oldBrush);
  SelectObject(DC, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void TqzBarDateNavigator::PaintDays(TCanvas* ACanvas, HRGN ARest) {
  HDC DC = ACanvas->GetHandle();
  TRect calendar = CalendarRect();
  Integer left = calendar.Left + FSideWidth;
  // The week days: one letter each, the columns starting with the locale's first day.
  TRect band(left, calendar.Top, left + 7 * FColWidth, calendar.Top + FDaysHeight - 2);
  ACanvas->GetBrush()->SetColor(GetColor());
  ACanvas->FillRect(band);
  ACanvas->GetFont()->SetColor(clWindowText);
  SetBkMode(DC, TRANSPARENT);
  for (Integer column = 0; column < 7; ++column) {
    // The names start with Sunday at 0, so the index wraps: with Monday first, column 6 is (1 + 6)
    // % 7 = 0, Sunday.
    String letter = DayLetter(FormatSettings.ShortDayNames[(BarFirstWeekDay() + column) % 7],
                              ACanvas->GetFont()->GetCharset());
    Integer right = left + (column + 1) * FColWidth - 3;
    ACanvas->TextOut(right - ACanvas->TextWidth(letter), band.Top + (band.Height() - ACanvas->TextHeight(letter)) / 2,
                     letter);
  }
  Line(DC, band.Left, band.Bottom, band.Right, band.Bottom, clBtnShadow);
  Line(DC, band.Left, band.Bottom + 1, band.Right, band.Bottom + 1, GetColor());
  // The two lines under the letters are taken out as well. They end exactly where the first row of
  // days begins.
  Exclude(ARest, TRect(band.Left, band.Top, band.Right, band.Bottom + 2));

  TDateTime first = GetFirstVisibleDate();
  TDateTime selStart = GetSelStart();
  TDateTime selFinish = GetSelFinish();
  TDateTime today = Date();
  bool flat = GetStyle() == 2;
  Integer top = calendar.Top + FDaysHeight;
  for (Integer row = 0; row < 6; ++row)
    for (Integer column = 0; column < 7; ++column) {
      TDateTime date = first + 7 * row + column;
      TRect cell(left + column * FColWidth, top + row * FRowHeight, left + (column + 1) * FColWidth,
                 top + (row + 1) * FRowHeight);
      Exclude(ARest, cell);
      // NullDate is below every day, so without the first test a missing start would mark all the
      // days up to the finish.
      bool selected = selStart != NullDate && date >= selStart && date <= selFinish;
      TRect content = cell;
      if (date == today) {
        ACanvas->GetBrush()->SetColor(clMaroon);
        ACanvas->FrameRect(cell);
        // The fill and the number keep inside today's frame. Filling the whole cell would paint
        // over it.
        InflateRect(&content, -1, -1);
      }
      ACanvas->GetBrush()->SetColor(selected ? SelectedCellColor() : GetColor());
      ACanvas->FillRect(content);
      // The highlight text colour goes with the darker selection. The flat look's light cell keeps
      // the normal colours, grey for days outside the shown month.
      TColor text = selected && !flat ? clHighlightText
                    : date >= FFirstDate && date <= GetLastDate() ? clWindowText
                                                                  : clGrayText;
      ACanvas->GetFont()->SetColor(text);
      Word year, month, day;
      DecodeDate(date, year, month, day);
      String number = IntToStr(day);
      ACanvas->TextOut(content.Right - 3 - ACanvas->TextWidth(number),
                       content.Top + (content.Height() - ACanvas->TextHeight(number)) / 2, number);
    }
  SetBkMode(DC, OPAQUE);
}

void TqzBarDateNavigator::PaintButtons(TCanvas* ACanvas, HRGN ARest) {
  if (!ShowsButtons()) return;
  HDC DC = ACanvas->GetHandle();
  Integer y = GetClientHeight() - FButtonRegionHeight - 1;
  // The band is filled here and kept from the fill of what is left, which would cover the buttons.
  RECT band = TRect(0, y, GetClientWidth(), GetClientHeight());
  HBRUSH brush = CreateSolidBrush(ColorToRGB(GetColor()));
  FillRect(DC, &band, brush);
  DeleteObject(brush);
  Exclude(ARest, band);
  Line(DC, FSideWidth, y, GetClientWidth() - FSideWidth, y, clBtnShadow);
  TqzBarPainter* painter = Painter();
  if (!painter) return;
  if (FShowTodayButton)
    painter->DrawDateNavigatorButton(FCombo, DC, FTodayActive && FTodayPressed, ResourceStringText(sqzBarToday),
                                     TodayButtonRect());
  if (FShowClearButton)
    painter->DrawDateNavigatorButton(FCombo, DC, FClearActive && FClearPressed, ResourceStringText(sqzBarClear),
                                     ClearButtonRect());
}

// ---- Month list -----------------------------------------------------------------------------------

TAMonthListBox::TAMonthListBox(TComponent* AOwner) : TCustomControl(AOwner) { SetVisible(false); }

TAMonthListBox::~TAMonthListBox() { StopTimer(); }

void TAMonthListBox::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  Params.Style = (Params.Style & ~WS_CHILD) | WS_POPUP | WS_BORDER;
  Params.ExStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  Params.WindowClass.style |= CS_SAVEBITS;
  auto* owner = dynamic_cast<TWinControl*>(GetOwner());
  Params.WndParent = owner && owner->HandleAllocated() ? owner->GetHandle() : nullptr;
}

void TAMonthListBox::SetMetrics(Integer AItemHeight, Integer AColumnWidth) {
  // At least 1, because TrackMouse divides by the row height.
  FItemHeight = std::max(AItemHeight, 1);
  Integer border = 2 * GetSystemMetrics(SM_CXBORDER);
  SetBounds(GetLeft(), GetTop(), border + 6 * AColumnWidth, border + 7 * FItemHeight);
}

void TAMonthListBox::SetTopDate(TDateTime Value) {
  // NullDate is kept as it is, since it has no month to round to. Paint then leaves the rows
  // blank.
  FTopDate = Value == NullDate ? Value : FirstOfMonth(Value);
  Invalidate();
}

// The row under the cursor counts in months from the top one. An index of -1 means no row, and the
// answer is NullDate.
TDateTime TAMonthListBox::GetDate() { return FItemIndex >= 0 ? IncMonth(FTopDate, FItemIndex) : NullDate; }

void TAMonthListBox::SetItemIndex(Integer AIndex) {
  if (FItemIndex == AIndex) return;
  FItemIndex = AIndex;
  Invalidate();
}

void TAMonthListBox::StopTimer() {
  if (FTimerId && HandleAllocated()) KillTimer(GetHandle(), FTimerId);
  FTimerId = 0;
  FTimerInterval = 0;
}

void TAMonthListBox::TrackMouse(const TPoint& P) {
  Integer height = GetClientHeight();
  if (P.X >= 0 && P.X < GetClientWidth() && P.Y >= 0 && P.Y < height) {
    StopTimer();
    // The limit is for a list taller than seven rows: the space below the last row counts as that
    // row.
    SetItemIndex(std::min(P.Y / FItemHeight, 6));
    return;
  }
  SetItemIndex(-1);
  // Beside the list only: a running scroll goes on.
  if (P.Y >= 0 && P.Y < height) return;
  bool above = P.Y < 0;
  // Counted from 1 on both sides: the first pixel above the list, at -1, and the first below it,
  // at the height, each give 1.
  Integer distance = above ? -P.Y : P.Y - height + 1;
  // One step faster for each 12 pixels, up to 4. At a distance of 30 the step is 1 + 2 = 3, which
  // scrolls every 100 milliseconds.
  Integer step = std::min(1 + distance / 12, 4);
  // The id holds direction and speed: 1 to 4 scroll up, 6 to 9 down, and 5 is not used. Step 3
  // gives 2 above and 8 below. An equal id means the right timer already runs, and starting it
  // again at each move would keep putting off its tick.
  UINT_PTR id = static_cast<UINT_PTR>(above ? 5 - step : 5 + step);
  if (id == FTimerId || !HandleAllocated()) return;
  StopTimer();
  FTimerInterval = kScrollIntervals[step - 1];
  FTimerId = SetTimer(GetHandle(), id, FTimerInterval, nullptr);
}

void TAMonthListBox::WMTimer(TMessage& Message) {
  if (Message.WParam != FTimerId || !FTimerId) return InheritedMessage(Message);
  SetTopDate(IncMonth(FTopDate, FTimerId < 6 ? -1 : 1));
}

// Paint covers the whole client area, so erasing first would only add flicker.
void TAMonthListBox::WMEraseBkgnd(TMessage& Message) { Message.Result = 1; }

void TAMonthListBox::WMMouseActivate(TMessage& Message) { Message.Result = MA_NOACTIVATE; }

void TAMonthListBox::Paint() {
  TCanvas* canvas = GetCanvas();
  canvas->SetFont(GetFont());
  for (Integer row = 0; row < 7; ++row) {
    TRect r(0, row * FItemHeight, GetClientWidth(), (row + 1) * FItemHeight);
    bool highlighted = row == FItemIndex;
    canvas->GetBrush()->SetColor(highlighted ? clWindowText : GetColor());
    canvas->FillRect(r);
    if (FTopDate == NullDate) continue;
    canvas->GetFont()->SetColor(highlighted ? GetColor() : clWindowText);
    String text = MonthText(IncMonth(FTopDate, row));
    SetBkMode(canvas->GetHandle(), TRANSPARENT);
    canvas->TextOut(r.Left + (r.Width() - canvas->TextWidth(text)) / 2,
                    r.Top + (r.Height() - canvas->TextHeight(text)) / 2, text);
  }
  // Below the rows (a list taller than seven rows), the list's colour.
  canvas->GetBrush()->SetColor(GetColor());
  canvas->FillRect(TRect(0, 7 * FItemHeight, GetClientWidth(), GetClientHeight()));
}
