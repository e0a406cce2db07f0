#pragma once
// The name dialog of toolbars and categories: asks for the caption of a new or renamed toolbar,
// or the name of a category added, inserted or renamed, refusing an empty name and, for toolbars,
// a caption another bar of the manager already bears. Streamed from the form resource
// "TQZBARNAMEED".

#include "toolkit/bars/qzBar.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// What is named.
constexpr Integer qzNameKindToolbar = 0;
constexpr Integer qzNameKindCategory = 1;
// How a toolbar is named: a new one, or one renamed.
constexpr Integer qzNameModeAdd = 0;
constexpr Integer qzNameModeRename = 1;
// How a category is named: one added at the end, inserted, or renamed.
constexpr Integer qzCategoryModeAdd = 0;
constexpr Integer qzCategoryModeInsert = 1;
constexpr Integer qzCategoryModeRename = 2;

class TqzBarNameEd : public TForm {
  TAVREN_CLASS(TqzBarNameEd, TForm)
  TAVREN_MESSAGES()
 public:
  using TForm::TForm;

  TLabel* LName = nullptr;
  TEdit* EName = nullptr;
  TButton* BOK = nullptr;
  TButton* BCancel = nullptr;

  void ENameChange(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

  // What is named, the bar whose caption is edited (nil for a new one or a category) and the
  // manager.
  void Prepare(Integer AKind, TqzBar* ABar, TqzBarManager* AManager);

 protected:
  void DoShow() override;

 private:
  // Once shown, the modal responder of a headless run may answer or script the dialog.
  void WMAskResponder(TMessage& Message);

  Integer FKind = qzNameKindToolbar;
  TqzBar* FBar = nullptr;
  TqzBarManager* FManager = nullptr;
};

// Runs the dialog over the active window for a toolbar or a category (AKind) in one of its
// modes; true with the confirmed name in AName.
bool ExecuteBarNameDialog(String& AName, Integer AKind, Integer AMode, TqzBar* ABar, TqzBarManager* AManager);
