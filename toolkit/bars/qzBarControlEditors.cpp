// The link-list editors of the link context menu.

#include "toolkit/bars/qzBarControlEditors.h"

#include "rtl/ClassRegistry.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarImageOptions.h"
#include "toolkit/bars/qzBarItemControl.h"
#include "toolkit/bars/qzBarStrs.h"

// Puts entries into a link menu and, when one is clicked, creates a bar item of the matching class
// and selects its link. AddEntries asks the editor for a caption and an entry class, has the
// design controller add the command, and hands the resulting link to InitEntry to be wired. A
// click comes back through EntryClick, which turns the sender's caption into an item class with
// GetNewItemClass. The sub-item, button and separator editors return a fixed class there, while
// TqzItemsEditorEx offers a submenu of classes and looks the clicked one up by name.
TAVREN_CLASS_IMPL(TqzBarControlEditor)
TAVREN_CLASS_IMPL(TqzAddSubItemEditor)
TAVREN_CLASS_IMPL(TqzAddButtonEditor)
TAVREN_CLASS_IMPL(TqzAddSeparatorEditor)
TAVREN_CLASS_IMPL(TqzItemsEditorEx)

// ---- Base --------------------------------------------------------------------------------------

TClassOf<TqzBarItem> TqzBarControlEditor::GetNewItemClass(const String&) { return nullptr; }

TClassOf<TqzBarItem> TqzBarControlEditor::GetEntryItemClass() { return nullptr; }

void TqzBarControlEditor::AddEntries(TqzBarItemLinks* ALinks) {
  String caption = GetEntryCaption();
  TClassOf<TqzBarItem> entryClass = GetEntryItemClass();
  // A null entry class, the base's answer, means the editor adds nothing to the menu.
  if (!entryClass) return;
  InitEntry(DesignControllerInstance()->AddMenuCommand(ALinks, entryClass, false, 0, TNotifyEvent(), caption));
}

bool TqzBarControlEditor::MayCreateComponents(TqzBarItemLink* AEntry) {
  TqzBarManager* manager = AEntry->GetBarManager();
  // An entry whose link has no manager counts as unable to create components.
  return manager && manager->CanCreateComponents();
}

void TqzBarControlEditor::EntryClick(TObject* Sender) {
  String caption = static_cast<TqzBarItem*>(Sender)->GetCaption();
  TClassOf<TqzBarItem> itemClass = GetNewItemClass(caption);
  if (!itemClass) return;
  TqzBarItemLink* link = DesignControllerInstance()->AddNewItemLink(itemClass);
  if (!link) return;
  NewItemCreated(link, caption);
  // The new link becomes the selected one of its window.
  TCustomqzBarControl* window = link->GetBarControl();
  // The window is checked against the live list before it is used, since the calls below would
  // reach into a freed object otherwise.
  if (!window || !IsLiveBarControl(window)) return;
  // A link without a control cannot be selected, so the rebuild makes the controls anew; the link
  // is then asked again, as it may still have none.
  if (!link->GetControl()) window->Rebuild();
  if (TqzBarItemControl* control = link->GetControl()) window->SetSelectedControl(control);
}

// ---- Sub-item, button and separator ------------------------------------------------------------

TClassOf<TqzBarItem> TqzAddSubItemEditor::GetNewItemClass(const String&) { return TqzBarSubItem::ClassInfo(); }

String TqzAddSubItemEditor::GetEntryCaption() { return ResourceStringText(sqzBarAddSubItemEntry); }

void TqzAddSubItemEditor::InitEntry(TqzBarItemLink* AEntry) {
  TqzBarItem* item = AEntry->GetItem();
  // AddEntries passed an empty click event, so the entry does nothing until this line.
  item->SetOnClick(MakeEvent<&TqzAddSubItemEditor::EntryClick>(this));
  item->SetEnabled(MayCreateComponents(AEntry));
}

TClassOf<TqzBarItem> TqzAddSubItemEditor::GetEntryItemClass() { return TqzBarButton::ClassInfo(); }

TClassOf<TqzBarItem> TqzAddButtonEditor::GetNewItemClass(const String&) { return TqzBarButton::ClassInfo(); }

String TqzAddButtonEditor::GetEntryCaption() { return ResourceStringText(sqzBarAddButtonEntry); }

TClassOf<TqzBarItem> TqzAddSeparatorEditor::GetNewItemClass(const String&) { return TqzBarSeparator::ClassInfo(); }

String TqzAddSeparatorEditor::GetEntryCaption() { return ResourceStringText(sqzBarAddSeparatorEntry); }

// ---- Item classes ------------------------------------------------------------------------------

TClassOf<TqzBarItem> TqzItemsEditorEx::GetNewItemClass(const String& AEntryCaption) {
  TClass found = GetClass(AEntryCaption);
  // An unknown name, or a class that is not a bar item, gives null, and EntryClick then stops
  // before adding a link.
  return found && found->InheritsFrom(TqzBarItem::ClassInfo()) ? TClassOf<TqzBarItem>(found) : nullptr;
}

String TqzItemsEditorEx::GetEntryCaption() { return ResourceStringText(sqzBarAddItemEntry); }

void TqzItemsEditorEx::InitEntry(TqzBarItemLink* AEntry) {
  // The cast relies on GetEntryItemClass returning TqzBarSubItem; change both together.
  auto* menu = static_cast<TqzBarSubItem*>(AEntry->GetItem());
  bool enabled = MayCreateComponents(AEntry);
  menu->SetEnabled(enabled);
  menu->SetInternalLinks(true);
  if (!enabled) return;
  TqzBarItemLinks* links = menu->GetItemLinks();
  links->BeginUpdate();
  try {
    FillItemClasses(links);
  } catch (...) {
    // The update lock is released on the failing path too, keeping BeginUpdate and EndUpdate
    // paired.
    links->EndUpdate();
    throw;
  }
  links->EndUpdate();
}

TClassOf<TqzBarItem> TqzItemsEditorEx::GetEntryItemClass() { return TqzBarSubItem::ClassInfo(); }

void TqzItemsEditorEx::FillItemClasses(TqzBarItemLinks* ALinks) {
  // Each command's caption must stay the exact class name, because GetNewItemClass finds the class
  // by it.
  TqzBarItemList* classes = ItemClassListInstance();
  for (Integer i = 0; i < classes->ListedItemClassCount(); ++i)
    DesignControllerInstance()->AddMenuCommand(ALinks, TqzBarButton::ClassInfo(), false, 0,
                                               MakeEvent<&TqzItemsEditorEx::EntryClick>(this),
                                               classes->ListedItemClassAt(i)->Name);
}
