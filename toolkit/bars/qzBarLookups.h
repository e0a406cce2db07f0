#pragma once
// Lookups between the bar objects that answer nil for nil (so a caller holding a link or a
// control that may be gone needs no test of its own), the interface queries of the bar objects,
// and the windows above an item control.

#include "rtl/Object.h"

class IqzBarLinksOwner;
class IqzBarSelectableItem;
class TCustomqzBarControl;
class TkvObjectLink;
class TList;
class TqzBar;
class TqzBarItem;
class TqzBarItemControl;
class TqzBarItemLink;
class TqzBarItemLinks;
class TqzBarManager;

// The manager of the active bar window; nil when none is active.
TqzBarManager* ActiveBarManager();

// Links, their controls and items.
TqzBarItemControl* ItemControlOfLink(TqzBarItemLink* ALink);
TqzBarItemLink* LinkOfItemControl(TqzBarItemControl* AControl);
TqzBarItem* ItemOfItemControl(TqzBarItemControl* AControl);
TqzBarItem* ItemOfLink(TqzBarItemLink* ALink);
// The object the link still refers to.
TObject* LinkedObjectOf(TkvObjectLink* ALink);
void RepaintItemControl(TqzBarItemControl* AControl);

// The interfaces of the bar objects.
// The links of an object that owns a link collection; nil for any other object.
TqzBarItemLinks* ItemLinksOfOwner(TObject* AObject);
void QueryLinksOwner(TObject* AObject, IqzBarLinksOwner*& AOwner);
// Whether the object can be selected while customizing; fills AItem when given.
bool QuerySelectableItem(TObject* AObject, IqzBarSelectableItem** AItem = nullptr);
bool SupportsSelectableItem(TObject* AObject);
void GetSelectableItemIntf(TObject* AObject, IqzBarSelectableItem*& AItem);
// The object behind the interface.
TObject* SelectableItemInstance(IqzBarSelectableItem* AItem);
// Deletes, from the last entry down, every object of the list that cannot be selected.
void RemoveUnselectableObjects(TList* AList);

// The windows above an item control: the root of the chain of openers its window belongs to, and
// that root when it is no menu window.
TCustomqzBarControl* OpenerChainRootOf(TqzBarItemControl* AControl);
TCustomqzBarControl* OpenerToolbarOf(TqzBarItemControl* AControl);
// The class of the bar's window: of the window it has, else of the one it would be shown in.
TClass BarControlClassOf(TqzBar* ABar);
