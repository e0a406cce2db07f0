/*
 * Rows of a property inspector keep a value and name the editor and display classes that serve
 * them. A textual row hands its text to the editor in PrepareEditor; a popup row hooks the
 * editor's close-up and select events and passes them on with itself as sender. A combo-box row
 * keeps a line index beside the text and reads it back from the editor on close-up and on hiding.
 * In a toolbar row a check goes from the button to its collection, which applies the group and
 * all-up rules and calls back into the row to repaint and report the click.
 */
#pragma once
// The kinds of inspector rows: text rows (edited in a TJyEdit), popup rows, combo-box rows that
// pick their value from a list of lines, and toolbar rows of small toggle buttons.

#include <memory>

#include "rtl/Collection.h"
#include "toolkit/inspector/JyPropertyItems.h"
#include "vcl/Graphics.h"

using TJyItemNotifyEvent = TEvent<void(TJyPropertyItem* Sender)>;
using TJyToolButtonClickEvent = TEvent<void(TJyPropertyItem* Sender, Integer ButtonIndex)>;

class TJyCustomTextualItem : public TJyPropertyItem {
  TAVREN_CLASS(TJyCustomTextualItem, TJyPropertyItem)
 public:
  using TJyPropertyItem::TJyPropertyItem;
  TClassOf<TJyCustomEdit> EditorClass() override;
  bool HasEditor() override { return true; }
  bool SupportsPreview() override { return true; }
  void PrepareEditor() override;
};

// The text in FValue is the only store; integers and floats are converted from it at each read and
// into it at each write.
class TJyTextItem : public TJyCustomTextualItem {
  TAVREN_CLASS(TJyTextItem, TJyCustomTextualItem)
 public:
  using TJyCustomTextualItem::TJyCustomTextualItem;
  TClassOf<TJyItemDisplay> DisplayClass() override;
  String GetAsString() override { return FValue; }
  Integer GetAsInteger() override;
  double GetAsFloat() override;
  void SetAsString(const String& Value) override;
  void SetAsInteger(Integer Value) override;
  void SetAsFloat(double Value) override;

  Char GetPasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(Char Value);
  // The password character as published: a one-character text, empty for none.
  String GetPasswordText() const { return FPasswordChar ? String(1, FPasswordChar) : String(); }
  // Just the first character counts: "*+" sets '*', and an empty text turns masking off.
  void SetPasswordText(const String& Value) { SetPasswordChar(Value.empty() ? '\0' : Value[0]); }

 private:
  String FValue;
  // '\0' means no masking; the text display then draws the value itself.
  Char FPasswordChar = '\0';
};

class TJyPopupItem : public TJyTextItem {
  TAVREN_CLASS(TJyPopupItem, TJyTextItem)
 public:
  using TJyTextItem::TJyTextItem;
  TClassOf<TJyCustomEdit> EditorClass() override;
  // Virtual so that a combo-box row can take over the editor's index before the event goes out.
  virtual void DoCloseUp(TObject* Sender);
  void DoSelect(TObject*) { FOnSelect(this); }
  TJyItemNotifyEvent GetOnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(TJyItemNotifyEvent Value) { FOnCloseUp = Value; }
  TJyItemNotifyEvent GetOnSelect() const { return FOnSelect; }
  void SetOnSelect(TJyItemNotifyEvent Value) { FOnSelect = Value; }

 protected:
  void EditorMade() override;

 private:
  TJyItemNotifyEvent FOnCloseUp;
  TJyItemNotifyEvent FOnSelect;
};

enum TJyComboBoxStyle { cbDropDown, cbDropDownList };
TAVREN_ENUM_INFO(TJyComboBoxStyle, cbDropDown, cbDropDownList);

class TJyComboBoxItem : public TJyPopupItem {
  TAVREN_CLASS(TJyComboBoxItem, TJyPopupItem)
 public:
  explicit TJyComboBoxItem(TComponent* AOwner);
  TClassOf<TJyCustomEdit> EditorClass() override;
  void PrepareEditor() override;
  void HideEditor() override;
  void DoCloseUp(TObject* Sender) override;
  // The row takes the line its open editor shows.
  void FollowEditor();

  TItemsDisplayMode GetDisplayMode() const { return FDisplayMode; }
  void SetDisplayMode(TItemsDisplayMode Value) { FDisplayMode = Value; }
  Integer GetDropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(Integer Value) { FDropDownCount = Value; }
  Integer GetItemIndex() const { return FItemIndex; }
  void SetItemIndex(Integer Value);
  TStrings* GetLines() const { return FLines.get(); }
  // Replaces the contents of the row's own list. The index and the value are left as they were,
  // even if the index no longer fits the new lines.
  void SetLines(TStrings* Value) { FLines->Assign(Value); }
  TJyComboBoxStyle GetStyle() const { return FStyle; }
  // Not passed on to an open editor; PrepareEditor translates it into the edit's own style the
  // next time it runs.
  void SetStyle(TJyComboBoxStyle Value) { FStyle = Value; }

 private:
  TItemsDisplayMode FDisplayMode = dmDefault;
  Integer FDropDownCount = 8;
  // -1 stands for no line chosen.
  Integer FItemIndex = -1;
  // Owned by the row. GetLines and PrepareEditor hand out a plain pointer to it, which is valid no
  // longer than the row.
  std::unique_ptr<TJyStrings> FLines;
  TJyComboBoxStyle FStyle = cbDropDown;
};

class TJyToolbarItem;

class TJyToolbarItemButton : public TCollectionItem {
  TAVREN_CLASS(TJyToolbarItemButton, TCollectionItem)
 public:
  explicit TJyToolbarItemButton(TCollection* Collection);
  ~TJyToolbarItemButton() override;
  void Assign(TPersistent* Source) override;

  bool GetAutoCheck() const { return FAutoCheck; }
  // When off, a mouse click is just reported through ButtonClicked, and checking the button is
  // left to the handler.
  void SetAutoCheck(bool Value) { FAutoCheck = Value; }
  bool GetChecked() const { return FChecked; }
  // Through the buttons' check rule (groups, all-up), then the button repaints.
  void SetChecked(bool Value);
  bool GetDivider() const { return FDivider; }
  void SetDivider(bool Value);
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  // Copies the picture into the button's own bitmap, so the caller keeps ownership of Value.
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
  String GetText() const { return FText; }
  // The text is the button's name in the row's comma-separated value, so a value written with the
  // old name no longer checks the button after a change.
  void SetText(const String& Value) { FText = Value; }

 private:
  // CheckButton needs to write FChecked itself, since SetChecked would lead straight back into it.
  friend class TJyToolbarItemButtons;
  friend class TJyToolbarItem;
  void GlyphChanged(TObject* Sender);
  bool FAutoCheck = true;
  bool FChecked = false;
  bool FDivider = false;
  std::unique_ptr<TBitmap> FGlyph;
  String FText;
};

class TJyToolbarItemButtons : public TCollection {
  TAVREN_CLASS(TJyToolbarItemButtons, TCollection)
 public:
  explicit TJyToolbarItemButtons(TJyToolbarItem* Owner);
  TPersistent* GetOwner() override;
  // The cast holds because the collection is constructed with TJyToolbarItemButton as its item
  // class. Index must be in range.
  TJyToolbarItemButton* Button(Integer Index) const { return static_cast<TJyToolbarItemButton*>(GetItems(Index)); }
  TJyToolbarItemButton* AddButton() { return static_cast<TJyToolbarItemButton*>(Add()); }
  TJyToolbarItem* Toolbar() const { return FOwner; }
  Integer CheckedCount() const { return FCheckedCount; }

 private:
  friend class TJyToolbarItemButton;
  friend class TJyToolbarItem;
  // Applies the check rule to Button set to Checked.
  void CheckButton(TJyToolbarItemButton* Button, bool Checked);
  TJyToolbarItem* FOwner;
  // Kept by CheckButton, which uses it to recognise the last checked button without a search.
  Integer FCheckedCount = 0;
};

enum TButtonsAlignment { baLeftJustify, baRightJustify };
TAVREN_ENUM_INFO(TButtonsAlignment, baLeftJustify, baRightJustify);

class TJyToolbarItem : public TJyPropertyItem {
  TAVREN_CLASS(TJyToolbarItem, TJyPropertyItem)
 public:
  explicit TJyToolbarItem(TComponent* AOwner);
  ~TJyToolbarItem() override;
  // Runs Initialize once the item is whole, so that a descendant's own version is the one called.
  void AfterConstruction() override;
  TClassOf<TJyItemDisplay> DisplayClass() override;
  String GetAsString() override;
  // Checks the buttons whose text is one of the comma-separated entries of Text.
  void SetAsString(const String& Text) override;
  // Hook for descendants that set up their buttons; empty here.
  virtual void Initialize() {}
  virtual void SetButtonChecked(Integer Index, bool Checked);
  void ButtonClicked(Integer Index);
  void RepaintButton(Integer Index) { ItemChanged(ickToolbarButton, Index); }

  TButtonsAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TButtonsAlignment Value);
  bool GetAllowAllUp() const { return FAllowAllUp; }
  // Consulted when a button is next checked or released; a change here does not touch the buttons
  // as they stand.
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  TJyToolbarItemButtons* GetButtons() const { return FButtons.get(); }
  void SetButtons(TJyToolbarItemButtons* Value) { FButtons->Assign(Value); }
  Integer GetButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(Integer Value);
  bool GetGrouped() const { return FGrouped; }
  // Turning grouping on does not release buttons already checked; the next newly checked one does.
  void SetGrouped(bool Value) { FGrouped = Value; }
  bool GetDrawBackground() const { return FDrawBackground; }
  void SetDrawBackground(bool Value);
  bool GetShowText() const { return FShowText; }
  void SetShowText(bool Value);
  TJyToolButtonClickEvent GetOnToolButtonClick() const { return FOnToolButtonClick; }
  void SetOnToolButtonClick(TJyToolButtonClickEvent Value) { FOnToolButtonClick = Value; }

 private:
  TButtonsAlignment FAlignment = baLeftJustify;
  // When false, the last checked button cannot be released, though a row may start with none
  // checked.
  bool FAllowAllUp = false;
  std::unique_ptr<TJyToolbarItemButtons> FButtons;
  // Width of each button in pixels, dividers included: three buttons take 51. With zero or less
  // the display finds no button under the mouse.
  Integer FButtonWidth = 17;
  bool FGrouped = false;
  bool FDrawBackground = false;
  bool FShowText = false;
  TJyToolButtonClickEvent FOnToolButtonClick;
};

