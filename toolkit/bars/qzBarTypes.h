/*
 * Gives the bar unit's headers a common base of enumerations and forward class names, so that they
 * can refer to one another's classes by pointer before any is defined. Each enumeration is
 * followed by a TAVREN_ENUM_INFO line that repeats its enumerators, so the two lists have to
 * change together.
 */
#pragma once
// The enumerations of the bar unit and the names its headers share before they meet the classes.

#include <functional>
#include <vector>

#include "gdi/Gdi.h"
#include "rtl/ComponentList.h"
#include "rtl/IniFiles.h"
#include "rtl/TypInfo.h"
#include "user/User.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "vcl/Menus.h"
#include "toolkit/foundation/kvControls.h"
#include "toolkit/foundation/kvGraphics.h"
#include "toolkit/foundation/kvLookAndFeels.h"
#include "toolkit/foundation/qzOffice11.h"  // NearestScreenColor

// ---- Enumerations of the bar unit -------------------------------------------------------------

enum TqzBarManagerStyle { bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11, bmsUseLookAndFeel };
TAVREN_ENUM_INFO(TqzBarManagerStyle, bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11, bmsUseLookAndFeel);
// dsNone is 0 and stands for floating. The set type below is sized for these five values, as is
// FDockControls[5] in TqzBars, so another side means raising both.
enum TqzBarDockingStyle { dsNone, dsLeft, dsTop, dsRight, dsBottom };
TAVREN_ENUM_INFO(TqzBarDockingStyle, dsNone, dsLeft, dsTop, dsRight, dsBottom);
using TqzBarDockingStyles = TSet<TqzBarDockingStyle, 5>;
enum TqzBarItemVisible { ivNever, ivInCustomizing, ivAlways };
TAVREN_ENUM_INFO(TqzBarItemVisible, ivNever, ivInCustomizing, ivAlways);
enum TqzBarMenuAnimations { maNone, maRandom, maUnfold, maSlide, maFade };
TAVREN_ENUM_INFO(TqzBarMenuAnimations, maNone, maRandom, maUnfold, maSlide, maFade);
enum TqzBarItemMergeKind { mkAdd, mkMergeByCaption, mkNone };
TAVREN_ENUM_INFO(TqzBarItemMergeKind, mkAdd, mkMergeByCaption, mkNone);

// Incomplete here: pointers and references compile, but member access or a static_cast down from a
// base needs the full definition.
class TqzBarManager;
class TqzBarDragInfo;
class TqzBarPainter;
class TqzBar;
class TqzBars;
class TqzDockControl;
class TqzBarCustomPopupMenu;
class TqzBarPopupMenuLinks;
class TCustomqzBarControl;
class TqzBarControl;
class TqzThemeChangedNotificator;
