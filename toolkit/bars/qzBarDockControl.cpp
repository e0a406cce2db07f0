// Dock sites: rows and columns of docked toolbar windows, where a dragged toolbar would go, the
// layout of each row and the site's size.

#include "toolkit/bars/qzBarDockControl.h"

#include <algorithm>

#include "rtl/ColorIdents.h"
#include "toolkit/bars/qzBarDesignController.h"
#include "toolkit/bars/qzBarPainter.h"
#include "toolkit/bars/qzBarQuickControl.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "gdi/Edges.h"
#include "user/Painting.h"
#include "vcl/Forms.h"
#include "user/Rects.h"
#include "user/WindowPos.h"
#include "user/WindowTree.h"

// Keeps the toolbar windows docked in a site as rows of columns, where a column pairs a window
// with the position wished for it. A dropped window goes through InsertBarControl, which gets the
// row from the point's zone and the column from the stored positions, and records the wish in the
// column. RebuildRows then turns the wishes into real bounds with ArrangeRow, and UpdateSize fits
// the site to the rows, in that order, since the site's size is summed from the windows' sizes.
// While the manager is locked RebuildRows does nothing, and UpdateLockReleased catches up.
// FArranging and FSizing stop these steps from starting one another again.
TAVREN_CLASS_IMPL(TqzDockCol)
TAVREN_CLASS_IMPL(TqzDockRow)
TAVREN_CLASS_IMPL(TqzDockControl)
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarDockControl,
    PROPERTY(Align).Stored(true),
    PROPERTY(AllowDocking).Default(true),
    PROPERTY(AllowZeroSizeInDesignTime).Default(false),
    PROPERTY(BarManager),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TqzBarDockControl::IsColorStored>(),
    PROPERTY(ParentColor).Stored<&TqzBarDockControl::IsColorStored>(),
    PROPERTY(SunkenBorder).Stored<&TqzBarDockControl::IsSunkenBorderStored>(),
    PROPERTY(UseOwnColor).Default(false),
    PROPERTY(UseOwnSunkenBorder).Default(false),
    PROPERTY(BackgroundBitmap),
    PROPERTY(OnDblClick),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnResize),
    // A dock site of the bar manager: the manager places, docks and focuses what lies in it.
    UNPUBLISHED(Action),
    UNPUBLISHED(BorderWidth),
    UNPUBLISHED(Constraints),
    UNPUBLISHED(Ctl3D),
    UNPUBLISHED(DockSite),
    UNPUBLISHED(DoubleBuffered),
    UNPUBLISHED(DragCursor),
    UNPUBLISHED(DragKind),
    UNPUBLISHED(DragMode),
    UNPUBLISHED(Enabled),
    UNPUBLISHED(Font),
    UNPUBLISHED(ImeMode),
    UNPUBLISHED(ImeName),
    UNPUBLISHED(ParentBackground),
    UNPUBLISHED(ParentCtl3D),
    UNPUBLISHED(ParentFont),
    UNPUBLISHED(ParentShowHint),
    UNPUBLISHED(PopupMenu),
    UNPUBLISHED(ShowHint),
    UNPUBLISHED(TabOrder),
    UNPUBLISHED(TabStop),
    UNPUBLISHED(UseDockManager),
    UNPUBLISHED(OnCanResize),
    UNPUBLISHED(OnContextPopup),
    UNPUBLISHED(OnDockDrop),
    UNPUBLISHED(OnDockOver),
    UNPUBLISHED(OnDragDrop),
    UNPUBLISHED(OnDragOver),
    UNPUBLISHED(OnEndDock),
    UNPUBLISHED(OnEndDrag),
    UNPUBLISHED(OnEnter),
    UNPUBLISHED(OnExit),
    UNPUBLISHED(OnGetSiteInfo),
    UNPUBLISHED(OnKeyDown),
    UNPUBLISHED(OnKeyPress),
    UNPUBLISHED(OnKeyUp),
    UNPUBLISHED(OnMouseEnter),
    UNPUBLISHED(OnMouseLeave),
    UNPUBLISHED(OnMouseWheel),
    UNPUBLISHED(OnMouseWheelDown),
    UNPUBLISHED(OnMouseWheelUp),
    UNPUBLISHED(OnStartDock),
    UNPUBLISHED(OnStartDrag),
    UNPUBLISHED(OnUnDock))

namespace {

// The split line inside a row boundary's band.
constexpr Integer kSplitLine = 5;

// The coordinate along a site's rows.
Integer AlongOf(bool AVertical, const TPoint& P) { return AVertical ? P.Y : P.X; }

}  // namespace

// ---- Rows ----------------------------------------------------------------------------------------

TqzDockRow::~TqzDockRow() {
  // The bar list is moved out before the bars are told, so the loop runs over a local list that no
  // change to FBars can disturb. A bar that already points to another row keeps that one.
  FCols.clear();
  std::vector<TqzBar*> bars = std::move(FBars);
  for (TqzBar* bar : bars)
    if (bar->GetDockRow() == this) bar->ForgetRowObject();
}

// The result is -1 for a window without a column here. A bar can belong to the row through FBars
// and still have no column, so bar and column counts may differ.
Integer TqzDockRow::IndexOfBarControl(TqzBarControl* AControl) const {
  for (size_t i = 0; i < FCols.size(); ++i)
    if (FCols[i]->GetBarControl() == AControl) return static_cast<Integer>(i);
  return -1;
}

TqzDockCol* TqzDockRow::InsertCol(Integer AIndex, TqzBarControl* AControl) {
  // An index past the end appends and a negative one becomes 0. The returned pointer stays good
  // while other columns come and go, because the vector holds owning pointers and not the columns
  // themselves.
  AIndex = std::clamp<Integer>(AIndex, 0, GetColCount());
  FCols.insert(FCols.begin() + AIndex, std::make_unique<TqzDockCol>(this, AControl));
  return FCols[AIndex].get();
}

// Drops the window's column but leaves its bar in FBars, so the bar still belongs to the row;
// RemoveBar is the call that ends both.
void TqzDockRow::RemoveBarWindow(TqzBarControl* AControl) {
  Integer index = IndexOfBarControl(AControl);
  if (index < 0) return;
  RemoveCol(index);
  UpdateOneOnRow();
}

// There is no range check: AIndex must be an existing column, and pointers to that column are dead
// afterwards.
void TqzDockRow::RemoveCol(Integer AIndex) { FCols.erase(FCols.begin() + AIndex); }

bool TqzDockRow::HasDockedBar() const {
  // Asks the bars and not the columns, and a bar may have no window at all at this moment.
  for (TqzBar* bar : FBars) {
    TqzBarControl* window = bar->GetBarControl();
    if (window && window->GetDockingStyle() != dsNone) return true;
  }
  return false;
}

void TqzDockRow::UpdateOneOnRow() {
  // The flag follows the number of columns but is set on the row's bars, including those without a
  // column. Going from two columns to one turns it on for the bars that remain, so this has to run
  // after each change of the columns.
  for (TqzBar* bar : FBars) bar->SetOneOnRow(GetColCount() == 1);
}

// Replaces the wished position by the place the window really has; a wish the layout could not
// meet is lost with it.
void TqzDockCol::UpdatePosFromBar() { FPos = TPoint(FBarControl->GetLeft(), FBarControl->GetTop()); }

void TqzDockRow::AttachBar(TqzBar* ABar) {
  // Attaching the same bar twice must not list it twice.
  if (std::find(FBars.begin(), FBars.end(), ABar) == FBars.end()) FBars.push_back(ABar);
  // A column is made just for a window that lies in this site, is not floating and has no column
  // yet. The last test keeps a window that InsertBarControl has already placed from getting a
  // second column.
  TqzBarControl* window = ABar->GetBarControl();
  if (window && window->GetDockControl() == FDockControl && !window->IsFloating() &&
      IndexOfBarControl(window) < 0)
    AddBar(window)->SetPos(TPoint(ABar->GetDockedLeft(), ABar->GetDockedTop()));
  UpdateOneOnRow();
}

void TqzDockRow::RemoveBar(TqzBar* ABar, bool AFreeWhenEmpty) {
  std::erase(FBars, ABar);
  if (TqzBarControl* window = ABar->GetBarControl()) RemoveBarWindow(window);
  // DeleteRow destroys this very row, so nothing may touch its members after this call.
  if (FBars.empty() && AFreeWhenEmpty) FDockControl->DeleteRow(this);
}

// ---- The site ------------------------------------------------------------------------------------

TqzDockControl::TqzDockControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FBackgroundBitmap = std::make_unique<TBitmap>();
  // A change inside the bitmap reaches BackgroundBitmapChanged through this event, which is why
  // SetBackgroundBitmap needs nothing beyond Assign.
  FBackgroundBitmap->SetOnChange(MakeEvent<&TqzDockControl::BackgroundBitmapChanged>(this));
  FBackgroundCache = std::make_unique<TBitmap>();
  SetParentColor(true);
  SetHeight(0);
}

TqzDockControl::TqzDockControl(TqzBarManager* AManager, TqzBarDockingStyle AStyle) : TqzDockControl(AManager) {
  // The table is indexed by the docking style, so its order must match the enumeration's values.
  static const TAlign kAligns[] = {alNone, alLeft, alTop, alRight, alBottom};
  FDockingStyle = AStyle;
  TControlStyle style = GetControlStyle();
  style.Include(csDoubleClicks);
  style.Include(csNoDesignVisible);
  SetControlStyle(style);
  SetBounds(0, 0, 0, 0);
  SetAlign(kAligns[AStyle]);
  if (AStyle == dsTop) {
    style = GetControlStyle();
    style.Include(csActionClient);
    SetControlStyle(style);
  }
  // The field is set directly because SetBarManager would also run ManagerChanged. That setter
  // registers a site with its manager just when HasDockingStyle is false.
  FBarManager = AManager;
  if (TWinControl* owner = AManager->GetOwnerControl()) SetParent(owner);
}

TqzDockControl::~TqzDockControl() {
  ReleaseAccessibilityHelper(FAccessibilityHelper);
  // The windows in the rows go with the site's children; they forget it first.
  for (auto& row : FRows)
    for (Integer i = 0; i < row->GetColCount(); ++i) row->GetCol(i)->GetBarControl()->ForgetDockControl();
  // Destroying the rows tells their bars to forget them, and this happens while the manager is
  // still known to the site.
  FRows.clear();
  if (FBarManager) FBarManager->RemoveDockControl(this);
}

TqzBarControlFactory TqzDockControl::BarControlClass() { return BarControlFactoryOf<TqzBarControl>(); }

void TqzDockControl::SetBarManager(TqzBarManager* Value) {
  if (FBarManager == Value) return;
  // The old manager lets go of the site before the new one learns of it, so the site is not listed
  // with both.
  if (FBarManager) FBarManager->RemoveDockControl(this);
  FBarManager = Value;
  if (FBarManager && !HasDockingStyle()) FBarManager->AddDockControl(this);
  ManagerChanged();
}

void TqzDockControl::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  // Going through the setter instead of clearing the field also runs ManagerChanged, where a
  // placed site renews its colour and frame.
  if (Operation == opRemove && AComponent == FBarManager) SetBarManager(nullptr);
}

TCustomForm* TqzDockControl::FormOfKind(Integer AKind) {
  // The search upwards needs a window handle; without one, or when it finds nothing, the manager's
  // form is used. The result is null if there is no manager either.
  TCustomForm* form = HandleAllocated() ? FormAboveControl(this, AKind) : nullptr;
  if (!form && FBarManager) form = FBarManager->GetParentForm();
  return form;
}

void TqzDockControl::ManagerChanged() { ClearBackgroundCache(); }

bool TqzDockControl::CanDockBar(TqzBar*) { return FAllowDocking; }

void TqzDockControl::UpdateColor() {
  if (!FBarManager || FBarManager->GetAutoDockColor())
    SetParentColor(true);
  else
    SetColor(FBarManager->GetDockColor());
}

bool TqzDockControl::ReadSunkenBorder() { return FBarManager && FBarManager->GetSunkenBorder(); }

// The manager is used without a test, so callers such as RowThickness and FillBackground check
// FBarManager first.
TqzBarPainter* TqzDockControl::GetPainter() { return FBarManager->GetDefaultPainter(); }

bool TqzDockControl::HasBackgroundBitmap() { return !FBackgroundBitmap->GetEmpty(); }

bool TqzDockControl::HasCustomBackground() {
  // A bitmap tiled from the site's corner looks different at each place on the site. Callers use
  // this answer to decide whether bars must be repainted after they or the site moved.
  return HasBackgroundBitmap() ||
         (FBarManager && (GetPainter()->ClassRef()->PaintsNativeBackground() ||
                          !FBarManager->GetBackgrounds()->GetBar()->GetEmpty()));
}

void TqzDockControl::UpdateDoubleBuffered() { SetDoubleBuffered(HasCustomBackground()); }

TqzBarDockingStyle TqzDockControl::GetDockingStyle() const {
  // A style given at construction wins over Align. Without one, an alignment to no particular
  // side, such as alNone, counts as dsTop.
  if (FDockingStyle != dsNone) return FDockingStyle;
  switch (GetAlign()) {
    case alLeft: return dsLeft;
    case alRight: return dsRight;
    case alBottom: return dsBottom;
    default: return dsTop;
  }
}

bool TqzDockControl::IsVertical() const {
  // Decides the meaning of the two directions used below: in a vertical site rows stand side by
  // side, so "across" is X and "along" is Y; otherwise it is the other way round.
  TqzBarDockingStyle style = GetDockingStyle();
  return style == dsLeft || style == dsRight;
}

Integer TqzDockControl::IndexOfRow(TqzDockRow* ARow) const {
  for (size_t i = 0; i < FRows.size(); ++i)
    if (FRows[i].get() == ARow) return static_cast<Integer>(i);
  return -1;
}

TqzDockRow* TqzDockControl::InsertRow(Integer AIndex) {
  // Rows from this index on move up by one number, so row numbers kept from before the call may be
  // stale, while row pointers stay good.
  AIndex = std::clamp<Integer>(AIndex, 0, GetRowCount());
  FRows.insert(FRows.begin() + AIndex, std::make_unique<TqzDockRow>(this));
  return FRows[AIndex].get();
}

void TqzDockControl::DeleteRow(TqzDockRow* ARow) {
  // A row that is not in this site is ignored. A row that is found is destroyed here, together
  // with its columns.
  Integer index = IndexOfRow(ARow);
  if (index >= 0) FRows.erase(FRows.begin() + index);
}

// When the window has no column in the site, the result is false and ARow and ACol keep what the
// caller put in them.
bool TqzDockControl::FindColumn(TqzBarControl* AControl, Integer& ARow, Integer& ACol) const {
  for (Integer r = 0; r < GetRowCount(); ++r) {
    Integer c = FRows[r]->IndexOfBarControl(AControl);
    if (c >= 0) {
      ARow = r;
      ACol = c;
      return true;
    }
  }
  return false;
}

bool TqzDockControl::RowHoldsOnly(Integer ARow, TqzBarControl* AControl) const {
  TqzDockRow* row = FRows[ARow].get();
  return row->GetColCount() == 1 && row->GetCol(0)->GetBarControl() == AControl;
}

// ---- Where a window goes -------------------------------------------------------------------------

TPoint TqzDockControl::SiteOrigin() {
  // A site without a window yet counts from the screen's origin: the stored rows decide then.
  return HandleAllocated() ? GetClientOrigin() : TPoint(0, 0);
}

TPoint TqzDockControl::ScreenToSite(const TPoint& P) {
  TPoint origin = SiteOrigin();
  return TPoint(P.X - origin.X, P.Y - origin.Y);
}

TPoint TqzDockControl::SiteToScreen(const TPoint& P) {
  TPoint origin = SiteOrigin();
  return TPoint(P.X + origin.X, P.Y + origin.Y);
}

Integer TqzDockControl::AcrossOf(const TPoint& AScreenPoint) {
  TPoint p = ScreenToSite(AScreenPoint);
  return IsVertical() ? p.X : p.Y;
}

Integer TqzDockControl::ClientAcross() { return IsVertical() ? GetClientWidth() : GetClientHeight(); }

// Gives the span across the rows of one of three parts of row I: before the split band (0), the
// band itself (1) and after it (2). Indexes below 0 and past the last row stand for a strip one
// docking zone thick outside the rows, so that a point beside the site can be judged too.
void TqzDockControl::RowZone(Integer I, Integer APart, Integer& ALow, Integer& AHigh) {
  Integer z = FBarManager ? FBarManager->GetBars()->GetDockingZoneSize() : 23;
  TqzBarDockingStyle style = GetDockingStyle();
  bool nearSide = style == dsLeft || style == dsTop;
  Integer extent = RowsExtent();
  if (I < 0) {
    ALow = nearSide ? -z : ClientAcross() - extent - z;
    AHigh = ALow + z;
  } else if (I >= GetRowCount()) {
    ALow = nearSide ? extent : ClientAcross();
    AHigh = ALow + z;
  } else {
    TRect r = RowRect(I);
    ALow = IsVertical() ? r.Left : r.Top;
    AHigh = IsVertical() ? r.Right : r.Bottom;
  }
  // The band lies near the row's outer edge, which is its start in a left or top site and its end
  // in the others. With a zone of 23 and a row from 0 to 26, a top site gets 0-9, 9-14 and 14-26,
  // and a bottom site 0-12, 12-17 and 17-26.
  Integer split = nearSide ? ALow + (z - kSplitLine) / 2 : AHigh - (z - kSplitLine) / 2 - kSplitLine;
  if (APart == 0) {
    AHigh = std::max(ALow, split);
  } else if (APart == 1) {
    ALow = split;
    AHigh = split + kSplitLine;
  } else {
    // In a row thinner than the split the part would turn inside out; the limit leaves it empty
    // instead. A 10-pixel row in a top site has its band at 9-14, so part 2 is 10-10. Part 0 is
    // guarded in the same way.
    ALow = std::min(AHigh, split + kSplitLine);
  }
}

// Turns a point into a row number and says whether a new row is to be made there. In a top site
// with two rows of 26 pixels and a zone of 23, 5 joins row 0, 10 makes a new row 1, 20 joins row 1
// and 45 makes a new row 2.
Integer TqzDockControl::RowAtPoint(const TPoint& AScreenPoint, bool& ANewRow) {
  ANewRow = true;
  if (GetRowCount() == 0) return 0;
  Integer across = AcrossOf(AScreenPoint);
  Integer result = -1;
  bool found = false;
  for (Integer i = -1; i < GetRowCount() && !found; ++i)
    for (Integer part = 0; part <= 2; ++part) {
      Integer low, high;
      RowZone(i, part, low, high);
      // The bands of thin rows can overlap their neighbours; the first match counts, so the lower
      // row number wins.
      if (across >= low && across < high) {
        result = part == 0 ? i : i + 1;
        ANewRow = part == 1;
        found = true;
        break;
      }
    }
  // A point outside the zones, or in the outermost part before row 0, still gets an answer: a new
  // first row if it lies before the end of the rows, otherwise a new last one.
  if (!found || result < 0) {
    ANewRow = true;
    return across < RowsExtent() ? 0 : GetRowCount();
  }
  // Part 2 of the last row points one past the end, where there is no row to join.
  if (result >= GetRowCount()) ANewRow = true;
  return result;
}

Integer TqzDockControl::ColumnAtPoint(Integer ARow, const TPoint& AScreenPoint) {
  if (ARow < 0 || ARow >= GetRowCount() || FRows[ARow]->GetColCount() == 0) return 0;
  TPoint p = ScreenToSite(AScreenPoint);
  // During a drag the pointer sits somewhere inside the window. Taking off the cursor offset
  // compares the window's leading edge, and not the pointer, with the other windows' positions.
  TqzBarControl* moving = FBarManager ? FBarManager->GetBars()->GetMovingBarControl() : nullptr;
  if (moving && !moving->IsChangingWindow()) {
    TPoint offset;
    moving->CursorOffsetForStyle(GetDockingStyle(), offset);
    p.X -= IsVertical() ? 0 : offset.X;
    p.Y -= IsVertical() ? offset.Y : 0;
  }
  Integer along = AlongOf(IsVertical(), p);
  TqzDockRow* row = FRows[ARow].get();
  for (Integer i = 0; i < row->GetColCount(); ++i) {
    TqzBar* bar = row->GetCol(i)->GetBarControl()->GetBar();
    // The bars' stored positions are compared and not where a crowded row has pushed the windows.
    // With stored positions 0, 100 and 250, a point at 120 gives column 2, and one at exactly 100
    // gives column 1, before the window it ties with.
    Integer stored = IsVertical() ? bar->GetDockedTop() : bar->GetDockedLeft();
    if (stored >= along) return i;
  }
  return row->GetColCount();
}

void TqzDockControl::BarPlaceAtPoint(TqzBarControl* AControl, const TPoint& AScreenPoint, Integer& ARow,
                                     bool& AOneOnRow) {
  // A window that is being made anew ignores the point: its bar's stored row and flag decide, or
  // row 0 in a site that does not keep bar rows.
  if (AControl->IsChangingWindow()) {
    ARow = KeepsBarRows() ? AControl->GetBar()->GetStoredRow() : 0;
    AOneOnRow = AControl->GetBar()->GetOneOnRow();
  } else {
    ARow = RowAtPoint(AScreenPoint, AOneOnRow);
  }
  // A whole-row bar shares no row, so it asks for a new one wherever it is dropped.
  if (AControl->GetBar()->GetWholeRow()) AOneOnRow = true;
}

// Works against RowAtPoint: it moves the point across the rows to a spot that stands for the given
// row, and leaves its coordinate along the row alone.
void TqzDockControl::RowAnchorPoint(Integer ARow, bool AOneOnRow, TPoint& AScreenPoint) {
  if (ARow == GetRowCount()) AOneOnRow = false;
  Integer anchor;
  if (AOneOnRow) {
    Integer low, high;
    RowZone(ARow - 1, 1, low, high);
    anchor = (low + high) / 2;
  } else {
    Integer pLow, pHigh, qLow, qHigh;
    RowZone(ARow - 1, 2, pLow, pHigh);
    RowZone(ARow, 0, qLow, qHigh);
    Integer qWidth = qHigh - qLow;
    // The span for joining runs from part 2 of the row before to part 0 of this one; its first
    // half is cut to the length of the second so that the anchor falls on the border. In a top
    // site with 26-pixel rows and a zone of 23, row 1 has 14-26 and 26-35; 14 becomes 17 and the
    // anchor is 26.
    if (qWidth < qLow - pLow) pLow = qLow - qWidth;
    anchor = (pLow + qHigh) / 2;
  }
  TPoint p = ScreenToSite(AScreenPoint);
  if (IsVertical())
    p.X = anchor;
  else
    p.Y = anchor;
  AScreenPoint = SiteToScreen(p);
}

bool TqzDockControl::InDockingZone(const TPoint& AScreenPoint) {
  if (!HandleAllocated() || !GetParent()) return false;
  Integer z = FBarManager ? FBarManager->GetBars()->GetDockingZoneSize() : 23;
  TPoint origin = SiteOrigin();
  TRect r(origin.X, origin.Y, origin.X + GetWidth(), origin.Y + GetHeight());
  // The margin lets a site with no rows be hit as well: at height 0 and a zone of 23 it still
  // catches a strip 46 pixels high.
  InflateRect(&r, z, z);
  return PtInRect(&r, AScreenPoint);
}

// Gives the window a column and records its wished position. With AApply false just the rows
// change, and the caller has to see to the layout.
void TqzDockControl::InsertBarControl(TqzBarControl* AControl, const TPoint& AScreenPoint, bool AApply) {
  if (!FBarManager) return;
  TqzBar* bar = AControl->GetBar();
  Integer index;
  bool oneOnRow;
  BarPlaceAtPoint(AControl, AScreenPoint, index, oneOnRow);
  // Bars restored from a layout, or placed again as their owner gets its windows, go to the row
  // numbers they stored.
  const bool settingUp = FBarManager->IsSettingUpLoadedBars() || FBarManager->IsCreatingHandles();
  const bool restoring = settingUp && AControl->IsChangingWindow();
  index = std::max<Integer>(index, 0);
  // If the manager counts 4 row bars, a stored row 9 becomes row 3. Rows are then appended until
  // row 3 exists, or just up to row 2 when the bar wants a row of its own, because InsertRow adds
  // that one below.
  if (restoring) {
    // A stored row beyond one per bar is no layout the manager made: it becomes the last one (the
    // row number of a damaged layout would otherwise append rows without bound).
    index = std::min(index, std::max<Integer>(FBarManager->GetRowBarCount() - 1, 0));
    while (GetRowCount() < index + (oneOnRow ? 0 : 1)) AppendRow();
  } else {
    // A new row goes after the last one at most; a row to join is the last one at most.
    index = std::min(index, oneOnRow ? GetRowCount() : std::max<Integer>(GetRowCount() - 1, 0));
  }
  // A whole-row bar keeps its row even while it is hidden: it comes back into it.
  bool wholeRowTaken = false;
  if (index < GetRowCount()) {
    TqzDockRow* row = FRows[index].get();
    for (Integer i = 0; i < row->BarCount(); ++i)
      if (row->GetBar(i) != bar && row->GetBar(i)->GetWholeRow()) wholeRowTaken = true;
  }
  // A wish to join gives way to a new row when a whole-row bar holds the target or when there is
  // no such row; FRows[index] in the joining branch relies on this.
  if (wholeRowTaken || index >= GetRowCount()) oneOnRow = true;
  TqzDockCol* col;
  TqzDockRow* row;
  if (oneOnRow) {
    // A restored bar goes into the row its number names, unless a whole-row bar would share it.
    TqzDockRow* named = restoring && index < GetRowCount() ? FRows[index].get() : nullptr;
    if (named && (wholeRowTaken || (bar->GetWholeRow() && named->GetColCount() > 0))) named = nullptr;
    // Inserting at a taken index pushes that row and those after it back by one; it replaces
    // nothing.
    row = named ? named : InsertRow(index);
    col = row->InsertCol(row->GetColCount(), AControl);
  } else {
    row = FRows[index].get();
    col = row->InsertCol(ColumnAtPoint(index, AScreenPoint), AControl);
  }
  bar->SetRowObject(row);
  // Needed now that the column count has changed, and placed after SetRowObject because the flag
  // is set on the bars that belong to the row.
  row->UpdateOneOnRow();
  TPoint p;
  if (AControl->IsChangingWindow()) {
    // A window made anew goes where the bar's stored values say.
    p = TPoint(bar->GetDockedLeft(), bar->GetDockedTop());
  } else {
    TPoint cursor = AScreenPoint;
    TqzBars* bars = FBarManager->GetBars();
    // For the bar being dragged, the row anchor shift is taken off again, so that the position is
    // worked out from the point without it.
    if (bars->GetMovingBarControl() == AControl) {
      cursor.X -= bars->GetRowAnchorShift().X;
      cursor.Y -= bars->GetRowAnchorShift().Y;
    }
    TPoint offset;
    AControl->CursorOffsetForStyle(GetDockingStyle(), offset);
    p = ScreenToSite(TPoint(cursor.X - offset.X, cursor.Y - offset.Y));
    // Just the coordinate along the row is kept from going negative; the one across is settled by
    // the row the window is in.
    if (IsVertical())
      p.Y = std::max<Integer>(p.Y, 0);
    else
      p.X = std::max<Integer>(p.X, 0);
  }
  col->SetPos(p);
  if (!AApply) return;
  // A window in the middle of a move is not placed by hand here; the layout that follows deals
  // with it.
  if (!AControl->GetMoving()) {
    AControl->SetLeft(p.X);
    AControl->SetTop(p.Y);
  }
  RebuildRows();
  // After a drop the wish becomes the place the window really got. While bars are being set up
  // their rows may still be incomplete, so the stored wish is kept for the layout to come.
  if (!settingUp) col->UpdatePosFromBar();
}

void TqzDockControl::RemoveBarControl(TqzBarControl* AControl, bool ARebuild) {
  // Stops at the first hit, since a window has one column in the site. A row left without columns
  // is not deleted here, as its bars may still belong to it.
  for (auto& row : FRows) {
    if (row->IndexOfBarControl(AControl) < 0) continue;
    row->RemoveBarWindow(AControl);
    break;
  }
  if (ARebuild) RebuildRows();
}

void TqzDockControl::MoveBarControl(TqzBarControl* AControl, const TPoint& AScreenPoint) {
  // Taken out without a layout, so that the move costs one layout, at the end of the insertion,
  // and the target row is found without this window's old column.
  RemoveBarControl(AControl, false);
  InsertBarControl(AControl, AScreenPoint);
  if (HasCustomBackground()) {
    ClearBackgroundCache();
    RepaintBars();
  }
}

// ---- Geometry and layout -------------------------------------------------------------------------

Integer TqzDockControl::RowThickness(Integer ARow) {
  TqzDockRow* row = FRows[ARow].get();
  Integer thickness = 0;
  bool vertical = IsVertical();
  for (Integer i = 0; i < row->GetColCount(); ++i) {
    TqzBarControl* window = row->GetCol(i)->GetBarControl();
    // A floating window may still have a column but takes no room in the site.
    if (window->IsFloating()) continue;
    thickness = std::max(thickness, vertical ? window->GetWidth() : window->GetHeight());
  }
  // The gap belongs to each row but the last, and a row of no thickness gets none. Rows of 26, 0
  // and 26 with a gap of 2 measure 28, 0 and 26, which makes an extent of 54.
  if (thickness > 0 && ARow < GetRowCount() - 1 && FBarManager)
    thickness += GetPainter()->ClassRef()->DockRowGap();
  return thickness;
}

TRect TqzDockControl::RowRect(Integer ARow) {
  if (ARow < 0 || ARow >= GetRowCount()) return TRect();
  Integer start = 0;
  TqzBarDockingStyle style = GetDockingStyle();
  // During a drag the rows of a right or bottom site are counted back from the far edge, so they
  // keep their distance to it even when the site's size does not match them. At 60 pixels across,
  // two 26-pixel rows start at 8 and 34 instead of 0 and 26.
  bool fromFar = (style == dsRight || style == dsBottom) && FBarManager && FBarManager->GetBars()->GetMovingBarControl();
  if (fromFar) {
    start = ClientAcross();
    for (Integer i = GetRowCount() - 1; i >= ARow; --i) start -= RowThickness(i);
  } else {
    for (Integer i = 0; i < ARow; ++i) start += RowThickness(i);
  }
  Integer end = start + RowThickness(ARow);
  return IsVertical() ? TRect(start, 0, end, GetClientHeight()) : TRect(0, start, GetClientWidth(), end);
}

Integer TqzDockControl::RowsExtent() {
  Integer extent = 0;
  for (Integer i = 0; i < GetRowCount(); ++i) extent += RowThickness(i);
  return extent;
}

Integer TqzDockControl::RowLength() { return IsVertical() ? GetClientHeight() : GetClientWidth(); }

void TqzDockControl::ArrangeRows() {
  // A call that comes back here while windows are being placed does nothing; the running pass
  // finishes the work.
  if (FArranging) return;
  TqzBarFlagScope arranging(FArranging);
  // A row left with no docked window (its bars hidden or floating) keeps its place but no layout.
  for (Integer i = 0; i < GetRowCount(); ++i)
    if (FRows[i]->HasDockedBar()) ArrangeRow(i, RowLength());
}

// Works in stages: measure the windows, choose lengths and positions by one of three cases, close
// gaps and stretch, then apply the bounds. The manager must be set, as it is used without a test.
void TqzDockControl::ArrangeRow(Integer ARow, Integer ALength) {
  TqzDockRow* row = FRows[ARow].get();
  Integer count = row->GetColCount();
  if (count == 0) return;
  bool vertical = IsVertical();
  TqzBarDockingStyle style = GetDockingStyle();
  // The start is summed from the present sizes of other rows. ArrangeRows goes upwards, so when
  // counting from the near edge the rows before this one already have their new thickness.
  Integer rowStart = [&] {
    TRect r = RowRect(ARow);
    return vertical ? r.Left : r.Top;
  }();
  TqzBarControl* moving = FBarManager->GetBars()->GetMovingBarControl();

  // Lengths and Pos run along the row. Min and Full are the shortest and the natural length with
  // borders included, and Hides says that links have to be hidden at the chosen length.
  struct TPlace {
    TqzBarControl* Window;
    TqzBarItemLinks* Links;
    TRect Border;
    Integer BorderAlong, BorderAcross, Min, Full, Length, Thickness, Pos;
    bool Truncated;
    bool Hides;
  };
  std::vector<TPlace> places(count);
  Integer total = 0;
  for (Integer i = 0; i < count; ++i) {
    TPlace& p = places[i];
    p.Window = row->GetCol(i)->GetBarControl();
    p.Window->HandleNeeded();
    p.Links = p.Window->GetItemLinks();
    // What an earlier layout hid is reset before measuring; otherwise Min and Full would come out
    // too small and the window could not grow back.
    p.Window->SetLinksHidden(false);
    if (p.Links) p.Links->SetRecentLinkLimit(-1);
    p.Border = p.Window->BorderSizes(style);
    p.BorderAlong = vertical ? p.Border.Top + p.Border.Bottom : p.Border.Left + p.Border.Right;
    p.BorderAcross = vertical ? p.Border.Left + p.Border.Right : p.Border.Top + p.Border.Bottom;
    p.Min = (vertical ? p.Window->CalcRowExtent(style) : p.Window->CalcWidth(style)) + p.BorderAlong;
    p.Full = (vertical ? p.Window->FullHeight(style) : p.Window->FullWidth(style)) + p.BorderAlong;
    // A window that can shrink needs room for its mark once it does. If Min equals Full it cannot
    // shrink, and if the mark already shows nothing is added.
    if (!p.Window->ShowsMark() && p.Min != p.Full) p.Min += p.Window->MarkSizeMetric();
    p.Window->SetMinLength(p.Min);
    p.Window->SetFullLength(p.Full);
    p.Truncated = false;
    p.Hides = false;
    total += p.Full;
  }
  // The thickness of a window sized for a length along the row.
  auto thicknessFor = [&](TPlace& p, Integer ALen) {
    // Borders, and for some painters the mark, are taken off before the content is measured. The
    // result is without borders, so callers add BorderAcross.
    Integer len = ALen - p.BorderAlong;
    if (!p.Window->Painter()->ClassRef()->SupportsQuickCustomizing()) len -= p.Window->MarkSize();
    TSize size;
    if (vertical) {
      p.Window->CalcSizeForHeight(style, len, size);
      return size.cx;
    }
    p.Window->CalcSize(style, len, size);
    return size.cy;
  };
  auto fullThickness = [&](TPlace& p) {
    if (p.Window->IsMultiLineLayout()) return thicknessFor(p, p.Full);
    return vertical ? p.Window->FullWidth(style) : p.Window->FullHeight(style);
  };
  auto posOf = [&](Integer i) { return AlongOf(vertical, row->GetCol(i)->GetPos()); };
  // sumMin[i] and sumFull[i] are where window i starts when those before it have their shortest or
  // their full length. Shortest lengths of 40, 50 and 30 give 0, 40, 90 and 120.
  std::vector<Integer> sumMin(count + 1, 0), sumFull(count + 1, 0);
  for (Integer i = 0; i < count; ++i) {
    sumMin[i + 1] = sumMin[i] + places[i].Min;
    sumFull[i + 1] = sumFull[i] + places[i].Full;
  }

  // A whole-row bar in the first column gets the entire length. Setting count to 1 leaves further
  // columns out of the packing and finishing steps.
  if (places[0].Window->GetBar()->GetWholeRow()) {
    TPlace& p = places[0];
    p.Pos = 0;
    p.Length = std::max(ALength, p.Min);
    p.Thickness = thicknessFor(p, p.Length) + p.BorderAcross;
    p.Hides = !p.Window->IsMultiLineLayout() && p.Length < p.Full;
    count = 1;
  } else if (ALength >= total) {
    // Everything fits at full length. Going from the last window back, each takes its wished
    // position unless it would run into the next one or squeeze those before it. In a length of
    // 500, full lengths 100, 150 and 100 wished at 0, 380 and 420 end up at 0, 250 and 400.
    Integer nextStart = ALength;
    for (Integer i = count - 1; i >= 0; --i) {
      TPlace& p = places[i];
      p.Length = p.Full;
      p.Thickness = fullThickness(p) + p.BorderAcross;
      p.Pos = std::max(std::min(posOf(i), nextStart - p.Length), sumFull[i]);
      nextStart = p.Pos;
    }
  } else {
    // Not everything fits. From the last window back, limit is the end of the room still free. In
    // a length of 300, two windows with Full 200 and Min 50, wished at 0 and 180, get 180 and 120:
    // the second starts at 180 and the first fills the space before it.
    Integer limit = ALength;
    for (Integer i = count - 1; i >= 0; --i) {
      TPlace& p = places[i];
      Integer wanted = std::clamp(posOf(i), sumMin[i], std::max(sumMin[i], sumFull[i]));
      // If the window before this one is being dragged and ends short of it, this one moves up to
      // that end and the new wish is kept. Dragged to 20 with a full length of 100, it ends at
      // 120, so a neighbour wanting 180 goes to 120.
      if (i > 0 && places[i - 1].Window == moving) {
        Integer movedPos = std::max(posOf(i - 1), sumMin[i - 1]) + places[i - 1].Full;
        if (movedPos < wanted) {
          wanted = movedPos;
          TPoint pos = row->GetCol(i)->GetPos();
          if (vertical)
            pos.Y = wanted;
          else
            pos.X = wanted;
          row->GetCol(i)->SetPos(pos);
        }
      }
      Integer room = i == 0 ? limit : limit - wanted;
      if (room < p.Full) {
        p.Truncated = true;
        p.Hides = !p.Window->IsMultiLineLayout() && p.Min != p.Full;
        p.Length = std::max(room, p.Min);
        p.Thickness = thicknessFor(p, p.Length) + p.BorderAcross;
      } else {
        p.Length = p.Full;
        p.Thickness = fullThickness(p) + p.BorderAcross;
      }
      // The first window takes what is left before the second, even beyond its full length, so no
      // gap opens at the start of a crowded row.
      if (i == 0) p.Length = std::max(limit, p.Min);
      // Measured back from the limit, a window shown at full length sits against the one after it,
      // within the bounds the windows before it allow.
      p.Pos = std::clamp(limit - p.Length, sumMin[i], std::max(sumMin[i], sumFull[i]));
      if (i == 0) p.Pos = 0;
      limit -= p.Length;
    }
  }
  // Packing.
  bool autoAlign = FBarManager->GetAutoAlignBars();
  // Runs forwards because each start depends on the final end of the window before it.
  for (Integer i = 0; i < count; ++i) {
    TPlace& p = places[i];
    bool rest = p.Window->GetBar()->GetUseRestSpace();
    if (rest || autoAlign) p.Pos = i == 0 ? 0 : places[i - 1].Pos + places[i - 1].Length;
    if (rest) {
      // A bar that uses the rest of the space grows up to the next window, or to the row's end if
      // it is the last. From 0 with the next window at 250 it becomes 250 long.
      Integer end = i + 1 < count ? places[i + 1].Pos : ALength;
      // The next window will itself be pulled up against this one, so its position is not final
      // yet and must not cut this window short.
      if (i + 1 < count && (autoAlign || places[i + 1].Window->GetBar()->GetUseRestSpace()))
        end = std::max(end, p.Pos + p.Length);
      p.Length = std::max(end - p.Pos, p.Min);
    }
  }
  // Finishing.
  TPlace& last = places[count - 1];
  // Packing may have moved the last window forward; if it was cut short it can now use the space
  // up to the row's end.
  if (last.Truncated) last.Length = std::max(ALength - last.Pos, last.Min);
  Integer thickness = 0;
  // The thickest window sets the thickness for the whole row, so all windows placed in it get the
  // same size across.
  for (Integer i = 0; i < count; ++i) thickness = std::max(thickness, places[i].Thickness);
  for (Integer i = 0; i < count; ++i) {
    TPlace& p = places[i];
    // The result is dropped on purpose: the call makes the window size itself for its final
    // length, which packing may have changed since it was last measured.
    thicknessFor(p, p.Length);
    TRect r = vertical ? TRect(rowStart, p.Pos, rowStart + thickness, p.Pos + p.Length)
                       : TRect(p.Pos, rowStart, p.Pos + p.Length, rowStart + thickness);
    // Sizing passes above ran at the window's old size; the row's verdict stands now.
    p.Window->SetLinksHidden(p.Hides);
    // The bounds are applied before the view info is computed, so that it is worked out for the
    // window's new size.
    p.Window->SetDesiredBounds(r);
    p.Window->ApplyDesiredBounds();
    p.Window->CalcViewInfoNow();
  }
}

void TqzDockControl::RebuildRows() {
  if (!FBarManager || FBarManager->IsDestroying()) return;
  // The end of the lock lays the rows out.
  if (FBarManager->IsUpdateLocked()) return;
  RealignRows();
  // The new size aligns the site again: its rows stand already.
  TqzBarFlagScope sizing(FSizing);
  // Has to follow the layout, because RowsExtent adds up the sizes the windows have just been
  // given.
  UpdateSize();
}

// Rows are dropped from the last to the first, so an erased row does not shift those still to be
// checked. A row with a bar but no column stays.
void TqzDockControl::UpdateLockReleased() {
  // Rows appended to reach a bar's row number while locked may have stayed without bars.
  for (Integer i = GetRowCount() - 1; i >= 0; --i)
    if (FRows[i]->BarCount() == 0 && FRows[i]->GetColCount() == 0) FRows.erase(FRows.begin() + i);
  RebuildRows();
  if (HandleAllocated()) Perform(WM_NCPAINT, 1, 0);
}

void TqzDockControl::AlignControls(TControl* AControl, TRect& Rect) {
  inherited::AlignControls(AControl, Rect);
  // A new size given from outside lays the rows out again. The change made by UpdateSize itself is
  // held off by FSizing, or the two would call each other in turn.
  if (!FSizing && FBarManager && !FBarManager->IsLoading() && !FBarManager->IsSettingUpLoadedBars()) RebuildRows();
}

void TqzDockControl::RealignRows() {
  if (GetRowCount() == 0 || !FBarManager || FBarManager->IsSettingUpLoadedBars() || FBarManager->IsDestroying() ||
      !HandleAllocated())
    return;
  // The site stays in front of its siblings so a neighbouring control never hides its rows.
  SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Moving the windows would otherwise ask for an alignment, and so for another rebuild, in the
  // middle of the pass. The lock is counted, so the error path must release it too.
  DisableAlign();
  try {
    ArrangeRows();
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
  Invalidate();
}

void TqzDockControl::RecreateFrames() {
  if (!HandleAllocated()) return;
  // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE even though the size stays the same, and
  // that message is where the sunken edge is taken from the client area.
  constexpr UINT kFrameOnly = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;
  SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0, kFrameOnly);
  for (auto& row : FRows)
    for (Integer i = 0; i < row->GetColCount(); ++i) {
      TqzBarControl* window = row->GetCol(i)->GetBarControl();
      if (window->HandleAllocated()) SetWindowPos(window->GetHandle(), nullptr, 0, 0, 0, 0, kFrameOnly);
    }
  // The site's size includes the two pixels of the edge, so it has to be worked out again after
  // the frame changes.
  RebuildRows();
}

void TqzDockControl::UpdateSize() {
  Integer size = RowsExtent();
  // The sunken edge takes a pixel on each side once there are rows to frame.
  if (GetRowCount() > 0 && ReadSunkenBorder()) size += 2;
  TqzBarDockingStyle style = GetDockingStyle();
  // Leaving early when the size is right also keeps the open menus open, since they are closed
  // just after a real change.
  if ((IsVertical() ? GetWidth() : GetHeight()) == size) return;
  // The parent lays its children out once the site has its new size and place, not half way
  // through (a far-side site moves and sizes in one step).
  TWinControl* parent = GetParent();
  if (parent) parent->DisableAlign();
  try {
    // A right or bottom site keeps its far edge where it is. A bottom site at top 500 and 30 high
    // that grows to 56 moves to top 474.
    if (style == dsRight)
      SetBounds(GetLeft() + GetWidth() - size, GetTop(), size, GetHeight());
    else if (style == dsBottom)
      SetBounds(GetLeft(), GetTop() + GetHeight() - size, GetWidth(), size);
    else if (IsVertical())
      SetWidth(size);
    else
      SetHeight(size);
  } catch (...) {
    if (parent) parent->EnableAlign();
    throw;
  }
  if (parent) parent->EnableAlign();
  CloseMenusAfterResize();
}

void TqzDockControl::CloseMenusAfterResize() {
  // The open menus hang from where the toolbars were: they would float beside them now. The
  // toolbar at the root of the chain decides; the window at its head is the one closed.
  TCustomqzBarControl* active = ActiveBarControl();
  auto* root = dynamic_cast<TqzBarControl*>(RootBarControl(active));
  if (!GetVisible() || !root || !FBarManager || dynamic_cast<TqzBarQuickControl*>(root) ||
      root->GetControlBarManager() != FBarManager)
    return;
  // The window is in the middle of a mouse action while it holds the capture, so it is not closed
  // then.
  if (active->HandleAllocated() && GetCapture() == active->GetHandle()) return;
  // A placed site answers only for toolbars in placed sites (or for any, lying on no form).
  TqzDockControl* rootSite = root->GetDockControl();
  if (!HasDockingStyle() && ::GetParentForm(this) && !(rootSite && !rootSite->HasDockingStyle())) return;
  active->CloseOnce();
}

void TqzDockControl::UpdatePositions() {
  // The next layout starts from where the windows stand now.
  for (auto& row : FRows)
    for (Integer i = 0; i < row->GetColCount(); ++i) {
      row->GetCol(i)->UpdatePosFromBar();
    }
}

// ---- Window and painting -------------------------------------------------------------------------

void TqzDockControl::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // Clipping the children keeps the site's background from being painted over the docked windows.
  Params.Style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  // Plain assignment drops inherited class styles, such as redrawing the whole window on a size
  // change. CS_DBLCLKS must stay, or WM_LBUTTONDBLCLK would not arrive.
  Params.WindowClass.style = CS_DBLCLKS;
}

void TqzDockControl::CreateWnd() {
  inherited::CreateWnd();
  // The bars whose windows went with the site's last window come back, the windows that waited
  // for the site get theirs now and the rows are laid out.
  if (FBarManager) FBarManager->ShowWaitingBars(this);
  // RealignRows does nothing without a handle, so layouts asked for before this point are made up
  // for here.
  RebuildRows();
}

void TqzDockControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: {
      FillBackground(reinterpret_cast<HDC>(Message.WParam), GetClientRect(), GetColor(), nullptr, GetClientRect());
      // A result of 1 tells Windows that the background is done.
      Message.Result = 1;
      return;
    }
    case WM_NCCALCSIZE:
      inherited::WndProc(Message);
      if (ReadSunkenBorder()) {
        // LParam points to a rectangle or to a structure that begins with one, so the cast holds
        // for both forms of the message.
        auto* rect = reinterpret_cast<RECT*>(Message.LParam);
        InflateRect(rect, -1, -1);
        // A site of height 0 would get a client area of negative height after the edge is taken
        // off; this brings it back to zero.
        rect->Right = std::max(rect->Right, rect->Left);
        rect->Bottom = std::max(rect->Bottom, rect->Top);
      }
      return;
    case WM_NCPAINT:
      inherited::WndProc(Message);
      if (ReadSunkenBorder() && HandleAllocated()) {
        // The window DC starts at the window's corner and not the client area's, so the edge is
        // drawn from 0,0 over the full size.
        HDC dc = GetWindowDC(GetHandle());
        RECT r = {0, 0, GetWidth(), GetHeight()};
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        ReleaseDC(GetHandle(), dc);
      }
      return;
    case WM_MOUSEACTIVATE:
      if (FBarManager && !FBarManager->IsDesigning() && !FindHostPopupWindow(this, true)) {
        // A press on the site leaves the focus where it is but shows the site's form in front.
        if (TCustomForm* form = MainForm(); form && form->HandleAllocated())
          SetWindowPos(form->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Message.Result = MA_NOACTIVATE;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGED: {
      inherited::WndProc(Message);
      auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
      // A manager's own sites are placed while it makes its bars: nothing to refresh yet.
      if (!FBarManager || !FBarManager->GetBars() || FBarManager->IsDestroying() ||
          ((pos->flags & SWP_NOMOVE) && (pos->flags & SWP_NOSIZE)))
        return;
      if (GetDockingStyle() == dsBottom) {
        // A status-bar look's size grip depends on where the site's bottom edge is.
        FBarManager->BeginUpdate();
        try {
          for (auto& row : FRows)
            for (Integer i = 0; i < row->GetColCount(); ++i)
              if (TqzBarControl* window = row->GetCol(i)->GetBarControl(); window->GetBar()->IsStatusBarLike())
                window->RefreshLayout();
        } catch (...) {
          FBarManager->EndUpdate();
          throw;
        }
        FBarManager->EndUpdate();
      }
      if (HasCustomBackground()) RepaintBars();
      return;
    }
    case WM_DESTROY:
      // The bars' windows may go along with the site's (the form re-creating its windows).
      if (FBarManager && !FBarManager->IsDestroying()) FBarManager->StartRecordingRestorableBars();
      break;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      ClearBackgroundCache();
      break;
    case WM_RBUTTONDOWN:
      if (FBarManager && !FBarManager->GetIsCustomizing()) {
        // The message ends here, so the inherited handling does not show a menu of its own on top.
        ShowToolbarsPopup();
        return;
      }
      break;
    case WM_LBUTTONDBLCLK:
      if (FBarManager && FBarManager->GetCanCustomize()) {
        FBarManager->SetIsCustomizing(true);
        Message.Result = 0;
        return;
      }
      break;
    case WM_SIZE:
      ClearBackgroundCache();
      break;
    default:
      break;
  }
  inherited::WndProc(Message);
}

// The first source that exists is used: the site's bitmap, the manager's bitmap, the manager's
// painter and, without a manager, a plain fill. R is the area to draw, while ASiteRect places the
// pattern.
void TqzDockControl::FillBackground(HDC DC, const TRect& R, TColor AColor, HBRUSH ABrush, const TRect& ASiteRect) {
  if (IsRectEmpty(&R) || GetClientWidth() <= 0 || GetClientHeight() <= 0) return;
  if (!FBackgroundBitmap->GetEmpty()) {
    // The tiling starts at the site's corner wherever the area is drawn.
    TileBitmap(DC, R, ASiteRect, FBackgroundBitmap.get());
  } else if (FBarManager && !FBarManager->GetBackgrounds()->GetBar()->GetEmpty()) {
    TileBitmap(DC, R, ASiteRect, FBarManager->GetBackgrounds()->GetBar());
  } else if (FBarManager) {
    GetPainter()->DrawDockBackground(this, DC, AColor, ABrush, R, ASiteRect);
  } else {
    FillAreaSolidOrTiled(DC, R, R, nullptr, AColor, ABrush);
  }
}

void TqzDockControl::ShowToolbarsPopup() {
  DesignControllerInstance()->ShowToolbarsPopup(FBarManager, GetPainter());
}

void TqzDockControl::ClearBackgroundCache() { FBackgroundCache->SetSize(0, 0); }

void TqzDockControl::SetBackgroundBitmap(TBitmap* Value) { FBackgroundBitmap->Assign(Value); }

void TqzDockControl::BackgroundBitmapChanged(TObject*) {
  Invalidate();
  // Filling or emptying the bitmap can change the answer of HasCustomBackground, which decides on
  // double buffering.
  UpdateDoubleBuffered();
  RepaintBars();
}

void TqzDockControl::RepaintBars() {
  for (auto& row : FRows)
    for (Integer i = 0; i < row->GetColCount(); ++i) row->GetCol(i)->GetBarControl()->RepaintAll();
}

void TqzDockControl::Paint() {
  FillBackground(GetCanvas()->GetHandle(), GetClientRect(), GetColor(), nullptr, GetClientRect());
}

// ---- The placed site -----------------------------------------------------------------------------

TqzBarDockControl::TqzBarDockControl(TComponent* AOwner) : TqzDockControl(AOwner) { SetAlign(dalTop); }

void TqzBarDockControl::SetAlign(TqzBarDockAlign Value) {
  if (FAlign == Value) return;
  // Both tables are indexed by the new alignment and must follow the order of its enumeration. An
  // unaligned site gets dsTop, as in GetDockingStyle.
  static const TAlign kAligns[] = {alNone, alTop, alBottom, alLeft, alRight};
  static const TqzBarDockingStyle kStyles[] = {dsTop, dsTop, dsBottom, dsLeft, dsRight};
  FAlign = Value;
  TqzBarManager* manager = GetBarManager();
  // The lock keeps the rows from being laid out while some windows have the new style and others
  // still the old one.
  if (manager) manager->BeginUpdate();
  try {
    for (Integer r = 0; r < GetRowCount(); ++r)
      for (Integer c = 0; c < GetRow(r)->GetColCount(); ++c) {
        TqzBarControl* window = GetRow(r)->GetCol(c)->GetBarControl();
        window->ChangeDockSite(this, kStyles[Value]);
        window->GetBar()->StoreDockingStyle(kStyles[Value], this);
      }
    TqzDockControl::SetAlign(kAligns[Value]);
  } catch (...) {
    if (manager) manager->EndUpdate();
    throw;
  }
  if (manager) manager->EndUpdate();
  // Comes after the unlock, because RebuildRows does nothing while the manager is locked.
  for (Integer r = 0; r < GetRowCount(); ++r)
    for (Integer c = 0; c < GetRow(r)->GetColCount(); ++c) GetRow(r)->GetCol(c)->GetBarControl()->Rebuild();
  RebuildRows();
  if (GetParent()) GetParent()->Invalidate();
}

void TqzBarDockControl::SetAllowZeroSizeInDesignTime(bool Value) {
  if (FAllowZeroSizeInDesignTime == Value) return;
  FAllowZeroSizeInDesignTime = Value;
  Perform(WM_SIZE, 0, 0);
}

bool TqzBarDockControl::TakesColorAsOwn() {
  // A colour that arrives while the form loads or the manager sets up its loaded bars does not
  // count as the site's own choice, so FUseOwnColor keeps its value.
  TqzBarManager* manager = GetBarManager();
  return !GetComponentState().Contains(csLoading) && !GetComponentState().Contains(csReading) &&
         !(manager && manager->IsSettingUpLoadedBars());
}

void TqzBarDockControl::SetColor(TColor Value) {
  TqzDockControl::SetColor(Value);
  if (TakesColorAsOwn()) FUseOwnColor = true;
}

void TqzBarDockControl::SetParentColor(bool Value) {
  TqzDockControl::SetParentColor(Value);
  if (TakesColorAsOwn()) FUseOwnColor = true;
}

void TqzBarDockControl::SetUseOwnColor(bool Value) {
  if (FUseOwnColor == Value) return;
  FUseOwnColor = Value;
  if (!Value) UpdateColor();
}

// Colours taken from the parent or the manager are left out of the form's stream; Color and
// ParentColor share this test.
bool TqzBarDockControl::IsColorStored() const { return FUseOwnColor && !GetParentColor(); }

void TqzBarDockControl::UpdateColor() {
  if (!FUseOwnColor) TqzDockControl::UpdateColor();
}

void TqzBarDockControl::SetSunkenBorder(bool Value) {
  // Setting the border, even to the value it already has, makes it the site's own and detaches it
  // from the manager's setting.
  FSunkenBorder = Value;
  FUseOwnSunkenBorder = true;
  RecreateFrames();
}

void TqzBarDockControl::SetUseOwnSunkenBorder(bool Value) {
  if (FUseOwnSunkenBorder == Value) return;
  // The effective border stays as it is when the site takes it as its own.
  bool before = ReadSunkenBorder();
  // Copying the effective value first means that switching to an own border changes nothing on
  // screen. Switching back may bring in a different value from the manager, hence the comparison
  // below.
  FSunkenBorder = before;
  FUseOwnSunkenBorder = Value;
  if (ReadSunkenBorder() != before) RecreateFrames();
}

bool TqzBarDockControl::ReadSunkenBorder() {
  return FUseOwnSunkenBorder ? FSunkenBorder : TqzDockControl::ReadSunkenBorder();
}

void TqzBarDockControl::ManagerChanged() {
  TqzDockControl::ManagerChanged();
  // A site being destroyed loses its manager too, and must not set up colours and frames on the
  // way out.
  if (GetComponentState().Contains(csDestroying)) return;
  UpdateColor();
  RecreateFrames();
}

bool TqzBarDockControl::CanDockBar(TqzBar* ABar) {
  if (!TqzDockControl::CanDockBar(ABar)) return false;
  TqzBarControl* window = ABar->GetBarControl();
  // A toolbar cannot dock in a site that lies inside its own window, as it would become its own
  // ancestor.
  return !window || !window->ContainsControl(this);
}

Integer TqzBarDockControl::RowsExtent() {
  // While loading, the rows may not be filled yet; reporting the present client size keeps
  // UpdateSize from collapsing the site to nothing.
  return GetComponentState().Contains(csLoading) ? ClientAcross() : TqzDockControl::RowsExtent();
}

void TqzBarDockControl::WndProc(TMessage& Message) {
  TqzDockControl::WndProc(Message);
  // UpdateSize brings on another WM_SIZE, but the client area has no thickness by then, so the
  // chain ends there.
  if (Message.Msg == WM_SIZE && GetRowCount() == 0 && !GetComponentState().Contains(csLoading)) {
    // A site without rows keeps no thickness.
    if (IsVertical() ? GetClientWidth() != 0 : GetClientHeight() != 0) UpdateSize();
  }
}
