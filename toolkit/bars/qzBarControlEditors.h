#pragma once
// Link-list editors: the entries such as "Add &Button" that head the link context menu of a bar
// window and add a new item's link after the link the menu was opened for. Editors are used only
// as classes: each class has one static instance (BarControlEditorClassOf<T>()) and every
// operation is a virtual method of it. The design controller keeps the registered editors; a
// window's design helper lists them.

#include "toolkit/bars/qzBarDesignController.h"

class TqzBarControlEditor : public TObject {
  TAVREN_CLASS(TqzBarControlEditor, TObject)
 public:
  // The class of the item a click on the entry with the caption creates; nil creates none.
  virtual TClassOf<TqzBarItem> GetNewItemClass(const String& AEntryCaption);
  virtual String GetEntryCaption() { return String(); }
  // Prepares the entry's item; its link is given.
  virtual void InitEntry(TqzBarItemLink*) {}
  virtual TClassOf<TqzBarItem> GetEntryItemClass();
  // The link of the new item and the caption of the entry that made it.
  virtual void NewItemCreated(TqzBarItemLink*, const String&) {}
  // Appends the editor's entry to the links: an internal item of the entry class, captioned.
  virtual void AddEntries(TqzBarItemLinks* ALinks);

 protected:
  // A click on an entry: a link of a new item after the customizing link, selected in its window.
  void EntryClick(TObject* Sender);
  // Whether the manager of the entry's links may make components.
  static bool MayCreateComponents(TqzBarItemLink* AEntry);
};

// "Add &SubItem": a button entry that adds a sub-item.
class TqzAddSubItemEditor : public TqzBarControlEditor {
  TAVREN_CLASS(TqzAddSubItemEditor, TqzBarControlEditor)
 public:
  TClassOf<TqzBarItem> GetNewItemClass(const String& AEntryCaption) override;
  String GetEntryCaption() override;
  // The click is the editor's; enabled while the manager may make components.
  void InitEntry(TqzBarItemLink* AEntry) override;
  TClassOf<TqzBarItem> GetEntryItemClass() override;
};

// "Add &Button": adds a button.
class TqzAddButtonEditor : public TqzAddSubItemEditor {
  TAVREN_CLASS(TqzAddButtonEditor, TqzAddSubItemEditor)
 public:
  TClassOf<TqzBarItem> GetNewItemClass(const String& AEntryCaption) override;
  String GetEntryCaption() override;
};

// "Add &Separator": adds a separator (menus list it).
class TqzAddSeparatorEditor : public TqzAddSubItemEditor {
  TAVREN_CLASS(TqzAddSeparatorEditor, TqzAddSubItemEditor)
 public:
  TClassOf<TqzBarItem> GetNewItemClass(const String& AEntryCaption) override;
  String GetEntryCaption() override;
};

// "Add &Item": a sub-menu with one entry per item class listed for the designer; an entry adds
// an item of the class its caption names.
class TqzItemsEditorEx : public TqzBarControlEditor {
  TAVREN_CLASS(TqzItemsEditorEx, TqzBarControlEditor)
 public:
  TClassOf<TqzBarItem> GetNewItemClass(const String& AEntryCaption) override;
  String GetEntryCaption() override;
  void InitEntry(TqzBarItemLink* AEntry) override;
  TClassOf<TqzBarItem> GetEntryItemClass() override;
  // One button entry per listed item class, captioned with the class name.
  virtual void FillItemClasses(TqzBarItemLinks* ALinks);
};

template <class E>
E* BarControlEditorClassOf() noexcept {
  static E instance;
  return &instance;
}
