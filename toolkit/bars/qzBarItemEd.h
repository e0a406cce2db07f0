#pragma once
// The new-item dialog of customizing: picks an item class listed for the designer, a name, a
// caption and a category, and makes the item. Streamed from the form resource
// "TQZBARITEMADDEDITOR".

#include "toolkit/bars/qzBar.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TqzBarItemAddEditor : public TForm {
  TAVREN_CLASS(TqzBarItemAddEditor, TForm)
  TAVREN_MESSAGES()
 public:
  using TForm::TForm;

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TComboBox* ComboBox2 = nullptr;
  TButton* BOk = nullptr;
  TButton* BCancel = nullptr;

  // A new type proposes a fresh name for it.
  void ComboBox1Change(TObject* Sender);
  // OK makes the item; a name it cannot bear keeps the dialog open with a new proposal.
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  // Fills the lists for the manager, selecting the category (the first when out of range).
  void Prepare(TqzBarManager* AManager, Integer ACategoryIndex);
  // The item OK made; nil before.
  TqzBarItem* GetCreatedItem() const noexcept { return FCreatedItem; }

 protected:
  void DoShow() override;

 private:
  void WMAskResponder(TMessage& Message);
  TClassOf<TqzBarItem> SelectedClass();

  TqzBarManager* FManager = nullptr;
  TqzBarItem* FCreatedItem = nullptr;
};

// Runs the dialog for the manager; the item made, or nil when cancelled.
TqzBarItem* ExecuteNewItemDialog(TqzBarManager* AManager, Integer ACategoryIndex);
