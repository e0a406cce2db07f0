#pragma once
// The bar unit: the bar manager, its toolbars, items and their links, layout storage, hints and
// the routines every part of the bars shares. Each concern has a header of its own; this one
// gathers them, so that a user of the bars includes one file.
//
// qzBarTypes.h (enumerations and shared names), qzBarLists.h (object and component lists),
// qzBarComponents.h (the base of items, groups and popup menus), qzBarImageOptions.h (backgrounds,
// image options, the item-class registry), qzBarScreenTips.h and qzBarHints.h (screen tips, hint
// layout and window), qzBarManager.h (the manager), qzBarCanvas.h (the shared canvas),
// qzBarRoutines.h (the shared routines), qzBarLookups.h (nil-safe lookups and interface queries),
// qzBarItems.h (items and their links), qzBarToolbars.h (toolbars and
// categories).

#include "toolkit/bars/qzBarTypes.h"
#include "toolkit/bars/qzBarLists.h"
#include "toolkit/bars/qzBarComponents.h"
#include "toolkit/bars/qzBarImageOptions.h"
#include "toolkit/bars/qzBarScreenTips.h"
#include "toolkit/bars/qzBarHints.h"
#include "toolkit/bars/qzBarManager.h"
#include "toolkit/bars/qzBarCanvas.h"
#include "toolkit/bars/qzBarRoutines.h"
#include "toolkit/bars/qzBarLookups.h"

#include "toolkit/bars/qzBarItems.h"
#include "toolkit/bars/qzBarToolbars.h"
