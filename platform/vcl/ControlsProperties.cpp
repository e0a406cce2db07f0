// What the controls publish for the form reader and writer.

#include <iterator>

#include "rtl/ColorIdents.h"
#include "vcl/Controls.h"
#include "vcl/Menus.h"

namespace {
// Pairs each cursor constant with the name that stands for it in form text. The string is typed
// separately from the constant, so renaming one means changing the other, and a name already used
// in saved forms has to stay. A new cursor needs its own row here to have a name in the map.
const TIdentMapEntry kCursors[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},       {crCross, "crCross"},
    {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},   {crSizeNS, "crSizeNS"},     {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},       {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},     {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},     {crNo, "crNo"},               {crAppStart, "crAppStart"}, {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},     {crSize, "crSize"},
};
}  // namespace

// The length comes from the array itself, so a new row needs no count to be updated. Both Cursor
// and DragCursor use this one map, which keeps their names the same. It is defined after the table
// and ahead of the property list that refers to it.
const TIdentMap CursorIdentMap = {kCursors, std::size(kCursors)};

// A Default names a fixed value, while Stored names a member function that is asked about the
// particular control. Anchors, Enabled, Color, HelpContext and Visible have both; Font, Hint,
// ShowHint and OnClick have only the function, and Left, Top, Width and Height have neither. A
// default has to agree with the value a new control starts with, or a property left out of a form
// would come back different. Cursor and DragCursor share a map but not a default: crDefault for
// one, crDrag for the other.
TAVREN_CLASS_IMPL_PUBLISHED(TControl,
    PROPERTY(Action),
    PROPERTY(Left),
    PROPERTY(Top),
    PROPERTY(Width),
    PROPERTY(Height),
    PROPERTY(Align).Default(alNone),
    PROPERTY(Anchors).Stored<&TControl::IsAnchorsStored>().Default(TAnchors{akLeft, akTop}),
    PROPERTY(Constraints),
    PROPERTY(Cursor).Idents(CursorIdentMap).Default(crDefault),
    PROPERTY(DragCursor).Idents(CursorIdentMap).Default(crDrag),
    PROPERTY(DragKind).Default(dkDrag),
    PROPERTY(DragMode).Default(dmManual),
    PROPERTY(Enabled).Stored<&TControl::IsEnabledStored>().Default(true),
    PROPERTY(Color).Idents(ColorIdentMap).Stored<&TControl::IsColorStored>().Default(clWindow),
    PROPERTY(ParentColor).Default(true),
    PROPERTY(Font).Stored<&TControl::IsFontStored>(),
    PROPERTY(ParentFont).Default(true),
    PROPERTY(HelpContext).Stored<&TControl::IsHelpContextStored>().Default(0),
    PROPERTY(HelpKeyword),
    PROPERTY(HelpType).Default(htContext),
    PROPERTY(Hint).Stored<&TControl::IsHintStored>(),
    PROPERTY(PopupMenu),
    PROPERTY(ShowHint).Stored<&TControl::IsShowHintStored>(),
    PROPERTY(ParentShowHint).Default(true),
    PROPERTY(Visible).Stored<&TControl::IsVisibleStored>().Default(true),
    PROPERTY(OnClick).Stored<&TControl::IsOnClickStored>(),
    PROPERTY(OnDblClick),
    PROPERTY(OnMouseDown),
    PROPERTY(OnMouseMove),
    PROPERTY(OnMouseUp),
    PROPERTY(OnMouseWheel),
    PROPERTY(OnMouseWheelDown),
    PROPERTY(OnMouseWheelUp),
    PROPERTY(OnMouseEnter),
    PROPERTY(OnMouseLeave),
    PROPERTY(OnResize),
    PROPERTY(OnCanResize),
    PROPERTY(OnContextPopup),
    PROPERTY(OnDragOver),
    PROPERTY(OnDragDrop),
    PROPERTY(OnStartDrag),
    PROPERTY(OnEndDrag),
    PROPERTY(OnStartDock),
    PROPERTY(OnEndDock))

TAVREN_CLASS_IMPL_PUBLISHED(TWinControl,
    PROPERTY(TabOrder).Default(-1).Stored(false),
    PROPERTY(TabStop).Default(false),
    PROPERTY(Ctl3D).Default(true),
    PROPERTY(ParentCtl3D).Default(true),
    PROPERTY(ParentBackground).Default(false),
    PROPERTY(DoubleBuffered).Default(false),
    PROPERTY(BorderWidth).Default(0),
    PROPERTY(DockSite).Default(false),
    PROPERTY(UseDockManager).Default(false),
    PROPERTY(ImeMode).Default(imDontCare),
    PROPERTY(ImeName),
    PROPERTY(OnDockDrop),
    PROPERTY(OnDockOver),
    PROPERTY(OnGetSiteInfo),
    PROPERTY(OnUnDock),
    PROPERTY(OnEnter),
    PROPERTY(OnExit),
    PROPERTY(OnKeyDown),
    PROPERTY(OnKeyPress),
    PROPERTY(OnKeyUp))

TAVREN_CLASS_IMPL(TCustomControl)
TAVREN_CLASS_IMPL(TGraphicControl)
