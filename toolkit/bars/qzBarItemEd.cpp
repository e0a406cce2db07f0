// The new-item dialog.

#include "toolkit/bars/qzBarItemEd.h"

#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"
#include "toolkit/bars/qzBarCustForm.h"
#include "toolkit/bars/qzBarImageOptions.h"
#include "toolkit/bars/qzBarStrs.h"
#include "user/ModalResponder.h"

namespace {

// Asks the modal responder once the dialog's loop runs.
constexpr UINT kAskResponder = WM_USER + 0x100;

}  // namespace

// Lets the user describe a new bar item and creates it when the dialog is closed with OK.
// ExecuteNewItemDialog sets the texts, calls Prepare to fill the lists and runs the dialog
// modally; FormCloseQuery then makes the item or keeps the dialog open. A posted message lets the
// modal responder answer in the user's place, on showing and after each refused name.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarItemAddEditor, FIELD(Label1), FIELD(Label2), FIELD(Label3), FIELD(Label4),
                            FIELD(Edit1), FIELD(Edit2), FIELD(ComboBox1), FIELD(ComboBox2), FIELD(BOk),
                            FIELD(BCancel), METHOD(ComboBox1Change), METHOD(FormCloseQuery))
TAVREN_MESSAGE_TABLE(TqzBarItemAddEditor, MESSAGE_HANDLER(kAskResponder, WMAskResponder))

void TqzBarItemAddEditor::Prepare(TqzBarManager* AManager, Integer ACategoryIndex) {
  FManager = AManager;
  TStrings* categories = AManager->GetCategories();
  ComboBox2->GetItems()->Assign(categories);
  if (ACategoryIndex < 0 || ACategoryIndex >= categories->GetCount()) ACategoryIndex = 0;
  ComboBox2->SetItemIndex(ACategoryIndex);
  TqzBarItemList* classes = ItemClassListInstance();
  ComboBox1->GetItems()->Clear();
  for (Integer i = 0; i < classes->ListedItemClassCount(); ++i)
    ComboBox1->GetItems()->Add(classes->ListedItemClassAt(i)->Name);
  ComboBox1->SetItemIndex(0);
  // Proposes a name for the first class at once; this needs FManager, which is why it is set at
  // the start.
  ComboBox1Change(nullptr);
}

TClassOf<TqzBarItem> TqzBarItemAddEditor::SelectedClass() {
  Integer index = ComboBox1->GetItemIndex();
  TqzBarItemList* classes = ItemClassListInstance();
  if (index < 0 || index >= classes->ListedItemClassCount()) return nullptr;
  // The row number serves as the class index, so ComboBox1 must keep the order in which Prepare
  // filled it.
  return TClassOf<TqzBarItem>(classes->ListedItemClassAt(index));
}

void TqzBarItemAddEditor::ComboBox1Change(TObject*) {
  TClassOf<TqzBarItem> itemClass = SelectedClass();
  if (FManager && itemClass) Edit1->SetText(FManager->MakeUniqueItemName(itemClass));
}

void TqzBarItemAddEditor::FormCloseQuery(TObject*, bool& CanClose) {
  // Any result but OK closes the dialog without making an item.
  if (GetModalResult() != mrOk || !FManager) return;
  TClassOf<TqzBarItem> itemClass = SelectedClass();
  if (!itemClass) {
    CanClose = false;
    return;
  }
  // The item is made before its name is known to be good, because setting the name on it is the
  // test.
  TqzBarItem* item = FManager->CreateOwnerItem(itemClass);
  try {
    item->SetName(Edit1->GetText());
    item->SetCategory(ComboBox2->GetItemIndex());
    item->SetCaption(Edit2->GetText());
  } catch (const Exception&) {
    // A name the owner refuses (not an identifier, or taken): the item goes, a fresh name is
    // proposed and the dialog stays open; the proposal says enough.
    delete item;
    ComboBox1Change(nullptr);
    CanClose = false;
    // Posted, not called, so that the next answer is handled after this close query has returned.
    PostMessage(GetHandle(), kAskResponder, 0, 0);
    return;
  }
  // Reached only when name, category and caption were all accepted.
  FCreatedItem = item;
}

void TqzBarItemAddEditor::DoShow() {
  TForm::DoShow();
  PostMessage(GetHandle(), kAskResponder, 0, 0);
}

void TqzBarItemAddEditor::WMAskResponder(TMessage&) {
  ModalRequest request;
  request.kind = "NewItemDialog";
  request.window = GetHandle();
  request.caption = GetCaption();
  request.text = Edit1->GetText();
  int answer = AskModalResponder(request);
  // Zero leaves the dialog to the user; of the other answers IDOK counts as OK and the rest
  // cancel.
  if (answer == 0) return;
  SetModalResult(answer == IDOK ? mrOk : mrCancel);
}

TqzBarItem* ExecuteNewItemDialog(TqzBarManager* AManager, Integer ACategoryIndex) {
  if (!AManager) return nullptr;
  // The dialog is freed on every return, while the item stays, since the dialog only holds a
  // pointer to it.
  std::unique_ptr<TqzBarItemAddEditor> dialog(
      static_cast<TqzBarItemAddEditor*>(TqzBarItemAddEditor::ClassInfo()->Create(nullptr)));
  dialog->SetParentWindow(GetActiveWindow());
  if (TqzBarCustomizingForm* custom = ActiveCustomizingForm()) dialog->GetFont()->Assign(custom->GetFont());
  dialog->SetCaption(ResourceStringText(sqzBarNewItemDialogCaption));
  dialog->Label1->SetCaption(ResourceStringText(sqzBarNewItemNameLabel));
  dialog->Label2->SetCaption(ResourceStringText(sqzBarNewItemCaptionLabel));
  dialog->Label3->SetCaption(ResourceStringText(sqzBarNewItemTypeLabel));
  dialog->Label4->SetCaption(ResourceStringText(sqzBarNewItemCategoryLabel));
  dialog->Edit2->SetText(ResourceStringText(sqzBarNewItemCaption));
  dialog->BOk->SetCaption(ResourceStringText(sqzBarOKButton));
  dialog->BCancel->SetCaption(ResourceStringText(sqzBarCancelButton));
  dialog->Prepare(AManager, ACategoryIndex);
  dialog->SetActiveControl(dialog->Edit1);
  if (dialog->ShowModal() != mrOk) return nullptr;
  return dialog->GetCreatedItem();
}
