// The customizing form.

#include "toolkit/bars/qzBarCustForm.h"

#include <algorithm>

#include "controls/ScrollBars.h"
#include "gdi/Edges.h"
#include "rtl/SysUtils.h"
#include "rtl/TypInfo.h"
#include "toolkit/bars/qzBarControl.h"
#include "toolkit/bars/qzBarCustFormPainters.h"
#include "toolkit/bars/qzBarManagerActivation.h"
#include "toolkit/bars/qzBarStrs.h"
#include "toolkit/bars/qzBarToolbarControl.h"
#include "toolkit/bars/qzBarToolbars.h"
#include "user/Focus.h"
#include "user/Input.h"
#include "user/WindowEffects.h"
#include "vcl/ControlsMessages.h"

// Runs the customizing form, where the user edits a bar manager's toolbars, commands and options
// while the program's own windows wait. ShowCustomizingForm makes and frees the single form kept
// in gActiveForm, and Setup ties it to the manager by installing a selection controller as
// designer and chaining itself into the manager's change events. Selection flows both ways: list
// clicks hand it to the manager, and SelectionChanged brings it back through TakeOverSelection,
// with FInSelectionHandOver stopping the echo. The option controls write straight to the manager,
// and RefreshOptions reads everything back. FormDestroy must put the chained handlers back before
// customizing is switched off.
TAVREN_CLASS_IMPL_PUBLISHED(TqzBarCustomizingForm,
    FIELD(PageControl), FIELD(tsToolbars), FIELD(tsItems), FIELD(tsOptions), FIELD(tsKeyTips), FIELD(LToolbars),
    FIELD(lbBarsList), FIELD(BBarNew), FIELD(BBarRename), FIELD(BBarDelete), FIELD(BBarReset), FIELD(LCategories),
    FIELD(lbCategories), FIELD(LCommands), FIELD(lbItems), FIELD(LDescription), FIELD(DescriptionBevel),
    FIELD(DescriptionLabel), FIELD(StandardOptionsPanel), FIELD(LMenuAnimations), FIELD(ComboBoxMenuAnimations),
    FIELD(CBHint1), FIELD(CBHint2), FIELD(CBLargeIcons), FIELD(EnhancedOptionsPanel), FIELD(LPersonalized),
    FIELD(PersonalizedBevel), FIELD(CBMenusShowRecentItemsFirst), FIELD(CBShowFullMenusAfterDelay),
    FIELD(BResetUsageData), FIELD(LOther), FIELD(OtherBevel), FIELD(CBLargeIconsEx), FIELD(CBHint1Ex),
    FIELD(CBHint2Ex), FIELD(LMenuAnimationsEx), FIELD(ComboBoxMenuAnimationsEx), FIELD(BHelp), FIELD(BClose),
    FIELD(ActionList), FIELD(aNewToolBar), FIELD(aRenameToolBar), FIELD(aDeleteToolBar), FIELD(aResetToolBar),
    METHOD(FormClose), METHOD(FormCreate), METHOD(FormDestroy), METHOD(FormShow), METHOD(FormHide),
    METHOD(lbBarsListClick), METHOD(lbBarsListDblClick), METHOD(lbBarsListDrawItem), METHOD(lbBarsListKeyDown),
    METHOD(lbBarsListMouseDown), METHOD(lbCategoriesClick), METHOD(lbItemsClick), METHOD(lbItemsDrawItem),
    METHOD(lbItemsMouseDown), METHOD(ComboBoxMenuAnimationsClick), METHOD(CBHint1Click),
    METHOD(CBHint2Click), METHOD(CBLargeIconsClick), METHOD(CBMenusShowRecentItemsFirstClick),
    METHOD(CBShowFullMenusAfterDelayClick), METHOD(BResetUsageDataClick), METHOD(BHelpClick), METHOD(BCloseClick),
    METHOD(aNewToolBarExecute), METHOD(aRenameToolBarExecute), METHOD(aDeleteToolBarExecute),
    METHOD(aResetToolBarExecute))
TAVREN_MESSAGE_TABLE(TqzBarCustomizingForm, MESSAGE_HANDLER(WM_NCHITTEST, WMNCHitTest),
                     MESSAGE_HANDLER(WM_ACTIVATE, WMActivate))

namespace {

// The one customizing form, shared by all managers; null while none is open. FormDestroy clears
// it, so it does not outlive the form.
TqzBarCustomizingForm* gActiveForm = nullptr;
// Raised while the form frees itself, so that customizing switched off from there does not free
// it a second time.
bool gFormDestroying = false;

// Every other manager's visible bar windows repaint: they show the customizing state of the one
// open, double buffered while it lasts.
void RefreshOtherManagersBars(TqzBarManager* AManager) {
  TqzBarManagerList* managers = BarManagerList();
  for (Integer i = 0; managers && i < managers->GetCount(); ++i) {
    TqzBarManager* other = managers->GetManager(i);
    if (other == AManager) continue;
    for (Integer k = 0; k < other->GetBars()->GetCount(); ++k) {
      TqzBarControl* window = other->GetBars()->GetBar(k)->GetBarControl();
      if (!window || !window->HandleAllocated() || !IsWindowVisible(window->GetHandle())) continue;
      window->UpdateDoubleBuffered();
      window->RepaintAll();
    }
  }
}

// The form a manager's bars belong to as the user sees it: in design state the form they lie on,
// at run time the MDI child or the outermost form holding them (a form embedded in another is not
// the window the user clicks, nor the one whose caption shows it active). The lookup follows the
// owner's window, which asking must not make.
TCustomForm* FormOfManager(TqzBarManager* AManager) {
  if (AManager->IsDesigning()) return AManager->GetParentForm();
  TWinControl* owner = AManager->GetOwnerControl();
  return owner && owner->HandleAllocated() ? AManager->GetMDIChildOrTopForm() : nullptr;
}

// Scrolls the list as little as needed to show the row.
void ShowRow(TListBox* AList, Integer ARow) {
  if (ARow < 0) return;
  Integer top = AList->GetTopIndex();
  Integer rows = std::max(AList->GetClientHeight() / std::max(AList->GetItemHeight(), 1), 1);
  if (ARow < top)
    AList->SetTopIndex(ARow);
  else if (ARow >= top + rows)
    AList->SetTopIndex(ARow - rows + 1);
}

}  // namespace

TqzBarCustomizingForm* ActiveCustomizingForm() { return gActiveForm; }

// Showing does nothing while a form is open, whichever manager it serves. Hiding can arrive in two
// ways: from outside, where the form is deleted here, or from FormDestroy, where gFormDestroying
// is already set and the delete is skipped. The hide event and the repaint of the other bars
// follow in both cases.
void ShowCustomizingForm(TqzBarManager* AManager, bool AShow) {
  if (AShow) {
    if (gActiveForm) return;
    AManager->GetOnShowCustomizingForm()(AManager);
    RefreshOtherManagersBars(AManager);
    // Stored before Show, so that code reached while the form appears already finds it through
    // ActiveCustomizingForm.
    gActiveForm = TqzBarCustomizingForm::CreateFor(AManager);
    gActiveForm->Show();
    return;
  }
  if (!gFormDestroying && gActiveForm) {
    // FormDestroy sees the flag and does not switch customizing off again from inside this delete.
    gFormDestroying = true;
    delete gActiveForm;
    gFormDestroying = false;
  }
  AManager->GetOnHideCustomizingForm()(AManager);
  RefreshOtherManagersBars(AManager);
}

// Safe to call with no form open, when there is nothing to refresh.
void NotifyCustomizingFormOptions() {
  if (gActiveForm) gActiveForm->RefreshOptions();
}

void UpdateCustomizingFormButtons() {
  if (gActiveForm) gActiveForm->UpdateHelpButton();
}

// A style change in a manager other than the one being customized does not touch the form.
void CustomizingFormStyleChanged(TqzBarManager* AManager) {
  if (gActiveForm && gActiveForm->GetBarManager() == AManager) gActiveForm->StyleChanged();
}

// ---- Making and freeing ------------------------------------------------------------------------

TqzBarCustomizingForm* TqzBarCustomizingForm::CreateFor(TqzBarManager* AManager) {
  auto* form = static_cast<TqzBarCustomizingForm*>(ClassInfo()->Create(nullptr));
  try {
    form->Setup(AManager);
  } catch (...) {
    delete form;
    throw;
  }
  return form;
}

// The order matters. The manager is stored first because nearly everything below reads it, and the
// designer is installed before the first bar is selected. The texts and fonts come before the
// measuring, since the combo widths and bevel positions depend on them.
void TqzBarCustomizingForm::Setup(TqzBarManager* AManager) {
  FBarManager = AManager;
  GetFont()->SetName(AManager->GetFont()->GetName());
  GetFont()->SetCharset(AManager->GetFont()->GetCharset());
  FSelection = new TqzBarRunTimeSelectionController();
  AManager->SetDesigner(FSelection.Get());
  FSelection->SetOnSelectionChanged(MakeEvent<&TqzBarCustomizingForm::SelectionChanged>(this));
  // Starts with the first bar selected, so that the list and the toolbar actions have something to
  // work on. A manager without bars starts without this selection.
  if (AManager->GetBars()->GetCount() > 0) AManager->SelectComponent(AManager->GetBars()->GetBar(0), 0);
  // The lists follow the manager's bars and commands; the handlers set before keep running first.
  FPrevBarsChange = AManager->GetBars()->GetOnChange();
  AManager->GetBars()->SetOnChange(MakeEvent<&TqzBarCustomizingForm::BarsChanged>(this));
  FPrevItemsChange = AManager->GetItemList()->GetOnComponentListChanged();
  AManager->GetItemList()->SetOnComponentListChanged(MakeEvent<&TqzBarCustomizingForm::ItemsChanged>(this));
  SetTexts();
  FillAnimations(ComboBoxMenuAnimations);
  FillAnimations(ComboBoxMenuAnimationsEx);
  // Reset is offered only where the manager keeps the designed layout.
  BBarReset->SetVisible(AManager->CanResetBars());
  RefreshCustomizingForm();
  PlaceBevelAfter(LDescription, DescriptionBevel);
  PlaceBevelAfter(LPersonalized, PersonalizedBevel);
  PlaceBevelAfter(LOther, OtherBevel);
  // The height the form has now becomes its smallest; WMNCHitTest already keeps the user from
  // changing the width.
  GetConstraints()->SetMinHeight(GetHeight());
  UpdateHelpButton();
}

TqzBarCustomizingForm::~TqzBarCustomizingForm() {
  // Takes away the designer only if it is still this form's own, so one installed by someone else
  // in the meantime stays in place.
  if (FBarManager && FBarManager->GetDesigner() == FSelection.Get()) FBarManager->SetDesigner(nullptr);
}

void TqzBarCustomizingForm::FormCreate(TObject*) {}

void TqzBarCustomizingForm::FormDestroy(TObject*) {
  // Cleared first, so that the notification functions above find no form while this one is going
  // away.
  if (gActiveForm == this) gActiveForm = nullptr;
  // Without a manager Setup never ran, and there are no handlers to give back.
  if (!FBarManager) return;
  // From here on, changes to bars and commands go to the earlier handlers alone and no longer
  // rebuild the lists of a form that is being destroyed.
  FBarManager->GetBars()->SetOnChange(FPrevBarsChange);
  FBarManager->GetItemList()->SetOnComponentListChanged(FPrevItemsChange);
  FSelection->SetOnSelectionChanged(TqzComponentListChangeEvent());
  // The flag is down when the form goes by itself, for instance after Close. Customizing is then
  // still on and has to be switched off here. If ShowCustomizingForm is deleting the form, the
  // flag is up and this step is left out.
  if (!gFormDestroying) {
    gFormDestroying = true;
    try {
      FBarManager->SetIsCustomizing(false);
    } catch (...) {
      gFormDestroying = false;
      throw;
    }
    gFormDestroying = false;
  }
}

// Closing frees the form instead of hiding it, which leads to FormDestroy and so ends customizing.
void TqzBarCustomizingForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TqzBarCustomizingForm::BCloseClick(TObject*) { Close(); }

// ---- Window ------------------------------------------------------------------------------------

void TqzBarCustomizingForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  Params.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  Params.WindowClass.style = 0x820;
  if (FBarManager)
    if (TWinControl* owner = FBarManager->GetOwnerControl(); owner && owner->HandleAllocated())
      Params.WndParent = owner->GetHandle();
}

// Lets the wheel scroll the list under the mouse although another control has the focus. If a list
// box is the active control, or the mouse is over something else, the inherited handling applies.
bool TqzBarCustomizingForm::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
  auto* list = dynamic_cast<TCustomListBox*>(FindControl(WindowFromPoint(POINT{MousePos.X, MousePos.Y})));
  if (!list || dynamic_cast<TCustomListBox*>(GetActiveControl()))
    return TForm::DoMouseWheel(Shift, WheelDelta, MousePos);
  // One scroll message goes out per line of the system's wheel setting, so a setting of 3 moves
  // three lines. Only the sign of WheelDelta counts: positive scrolls up, zero or negative scrolls
  // down.
  for (Integer line = 0; line < Mouse()->GetWheelScrollLines(); ++line)
    SendMessage(list->GetHandle(), WM_VSCROLL, WheelDelta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
  return true;
}

void TqzBarCustomizingForm::WMNCHitTest(TMessage& Message) {
  // The default answer is needed first, as the switch only corrects it. A side edge becomes client
  // area, and a corner becomes the plain top or bottom edge, which leaves vertical sizing.
  TForm::Dispatch(Message);
  // Only the height can be changed.
  switch (Message.Result) {
    case HTLEFT:
    case HTRIGHT:
      Message.Result = HTCLIENT;
      break;
    case HTTOPLEFT:
    case HTTOPRIGHT:
      Message.Result = HTTOP;
      break;
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      Message.Result = HTBOTTOM;
      break;
    default:
      break;
  }
}

// The manager's form sits disabled under this one while the user works here: it hears of every
// change of this form's activation, so that it keeps its active caption, unless it is the window
// being activated.
void TqzBarCustomizingForm::WMActivate(TMessage& Message) {
  InheritedMessage(Message);
  // While the form or the manager link is going away, nothing is passed on.
  if (gFormDestroying || GetComponentState().Contains(csDestroying) || !FBarManager) return;
  TCustomForm* form = FormOfManager(FBarManager);
  if (!form || form == this || !form->HandleAllocated()) return;
  HWND formWnd = form->GetHandle();
  // On deactivation LParam holds the window that becomes active. The low word alone is compared
  // because the high word of WParam carries the minimized state.
  if (LOWORD(Message.WParam) == WA_INACTIVE && reinterpret_cast<HWND>(Message.LParam) == formWnd) return;
  PassActivationOn(FBarManager, formWnd, Message.WParam, Message.LParam);
}

void TqzBarCustomizingForm::FormShow(TObject*) {
  // The managers' forms and the other managers' floating bars wait while the form is open.
  TqzBarManagerList* managers = BarManagerList();
  for (Integer i = 0; managers && i < managers->GetCount(); ++i) {
    TqzBarManager* manager = managers->GetManager(i);
    TCustomForm* form = FormOfManager(manager);
    if (!form || form == this || !form->HandleAllocated()) continue;
    // The customized manager's floating bars stay enabled, as the user works on them while the
    // form is open.
    if (manager != FBarManager) manager->DisableFloatingBars();
    HWND wnd = form->GetHandle();
    // Only windows that were enabled are disabled and remembered, so FormHide does not enable one
    // that something else had disabled. Two managers on the same form yield one entry: the second
    // finds the window disabled already.
    if (IsWindowEnabled(wnd) && std::find(FDisabledWindows.begin(), FDisabledWindows.end(), wnd) == FDisabledWindows.end()) {
      EnableWindow(wnd, FALSE);
      FDisabledWindows.push_back(wnd);
    }
  }
}

// Undoes FormShow. Floating bars are enabled for every manager, the customized one included, but
// windows only if FormShow recorded them.
void TqzBarCustomizingForm::FormHide(TObject*) {
  TqzBarManagerList* managers = BarManagerList();
  for (Integer i = 0; managers && i < managers->GetCount(); ++i) managers->GetManager(i)->EnableFloatingBars();
  for (HWND wnd : FDisabledWindows)
    if (IsWindow(wnd)) EnableWindow(wnd, TRUE);
  FDisabledWindows.clear();
}

// Shows or hides the form along with the window whose position change is passed in. A change that
// carries neither flag, such as a plain move, leaves the form alone.
void TqzBarCustomizingForm::FollowOwnerVisibility(const WINDOWPOS& APos) {
  if (!HandleAllocated()) return;
  if (APos.flags & SWP_SHOWWINDOW)
    ShowWindow(GetHandle(), SW_SHOW);
  else if (APos.flags & SWP_HIDEWINDOW)
    ShowWindow(GetHandle(), SW_HIDE);
}

void TqzBarCustomizingForm::UpdateHelpButton() {
  if (!FBarManager) return;
  BHelp->SetVisible(FBarManager->GetShowHelpButton());
  BHelp->SetGlyph(FBarManager->GetHelpButtonGlyph());
}

// The manager's own help action runs first; a help context other than 0 then opens that topic as
// well.
void TqzBarCustomizingForm::BHelpClick(TObject*) {
  FBarManager->DoHelpButtonClick();
  if (FBarManager->GetHelpContext() != 0) Application()->HelpContext(FBarManager->GetHelpContext());
}

// ---- Texts -------------------------------------------------------------------------------------

void TqzBarCustomizingForm::SetTexts() {
  SetCaption(ResourceStringText(sqzBarCustomizingFormCaption));
  tsToolbars->SetCaption(ResourceStringText(sqzBarToolbarsPage));
  tsItems->SetCaption(ResourceStringText(sqzBarCommandsPage));
  tsOptions->SetCaption(ResourceStringText(sqzBarOptionsPage));
  LToolbars->SetCaption(ResourceStringText(sqzBarToolbarsLabel));
  LCategories->SetCaption(ResourceStringText(sqzBarCategoriesLabel));
  LCommands->SetCaption(ResourceStringText(sqzBarCommandsLabel));
  LDescription->SetCaption(ResourceStringText(sqzBarDescriptionLabel));
  LPersonalized->SetCaption(ResourceStringText(sqzBarPersonalizedLabel));
  LOther->SetCaption(ResourceStringText(sqzBarOtherLabel));
  LMenuAnimations->SetCaption(ResourceStringText(sqzBarMenuAnimationsLabel));
  LMenuAnimationsEx->SetCaption(ResourceStringText(sqzBarMenuAnimationsLabel));
  aNewToolBar->SetCaption(ResourceStringText(sqzBarNewToolbarCommand));
  aRenameToolBar->SetCaption(ResourceStringText(sqzBarRenameToolbarCommand));
  aDeleteToolBar->SetCaption(ResourceStringText(sqzBarDeleteCommand));
  aResetToolBar->SetCaption(ResourceStringText(sqzBarResetToolbarCommand));
  CBMenusShowRecentItemsFirst->SetCaption(ResourceStringText(sqzBarRecentItemsFirstOption));
  CBShowFullMenusAfterDelay->SetCaption(ResourceStringText(sqzBarFullMenusAfterDelayOption));
  BResetUsageData->SetCaption(ResourceStringText(sqzBarResetUsageDataButton));
  for (TCheckBox* box : {CBLargeIcons, CBLargeIconsEx}) box->SetCaption(ResourceStringText(sqzBarLargeIconsOption));
  for (TCheckBox* box : {CBHint1, CBHint1Ex}) box->SetCaption(ResourceStringText(sqzBarShowHintOption));
  for (TCheckBox* box : {CBHint2, CBHint2Ex}) box->SetCaption(ResourceStringText(sqzBarShortCutInHintOption));
  BHelp->SetCaption(ResourceStringText(sqzBarHelpButton));
  BClose->SetCaption(ResourceStringText(sqzBarCloseButton));
  // Close keeps to the right edge, as wide as its caption needs; so does the reset button.
  GetCanvas()->SetFont(GetFont());
  // The old right edge is taken before the width changes. With left 300 and width 75 it is 375; a
  // caption 40 pixels wide gives a width of 89, and the button moves to 286.
  Integer right = BClose->GetLeft() + BClose->GetWidth();
  BClose->SetWidth(GetCanvas()->TextWidth(StripAccelChars(BClose->GetCaption())) + 49);
  BClose->SetLeft(right - BClose->GetWidth());
  BResetUsageData->SetWidth(GetCanvas()->TextWidth(StripAccelChars(BResetUsageData->GetCaption())) + 17);
}

// The order of the entries must match the values of TqzBarMenuAnimations, because RefreshOptions
// and the click handler cast between the row index and that type without a table.
void TqzBarCustomizingForm::FillAnimations(TComboBox* ACombo) {
  // The form lists fewer; the manager knows five.
  TStrings* items = ACombo->GetItems();
  items->Clear();
  for (Integer id : {sqzBarAnimationNone, sqzBarAnimationRandom, sqzBarAnimationUnfold, sqzBarAnimationSlide,
                     sqzBarAnimationFade})
    items->Add(ResourceStringText(id));
  GetCanvas()->SetFont(GetFont());
  Integer widest = 0;
  for (Integer i = 0; i < items->GetCount(); ++i) widest = std::max(widest, GetCanvas()->TextWidth(items->GetStrings(i)));
  // The combo is as wide as its longest entry plus a fixed 54, so a widest text of 80 gives 134.
  ACombo->SetWidth(widest + 54);
  // At least 10 pixels after its label.
  TLabel* label = ACombo == ComboBoxMenuAnimations ? LMenuAnimations : LMenuAnimationsEx;
  // Moves the combo right only when the label needs the room. A label at 10 that is 90 wide asks
  // for 110: a combo at 100 moves there, one at 150 stays.
  ACombo->SetLeft(std::max(ACombo->GetLeft(), label->GetLeft() + label->GetWidth() + 10));
}

// Starts the bevel where its label ends and keeps its right edge. A bevel from 100 to 300 after a
// label ending at 68 becomes 232 wide. A label reaching past the right edge gives width 0, not a
// negative one.
void TqzBarCustomizingForm::PlaceBevelAfter(TLabel* ALabel, TBevel* ABevel) {
  Integer right = ABevel->GetLeft() + ABevel->GetWidth();
  Integer left = ALabel->GetLeft() + ALabel->GetWidth();
  ABevel->SetBounds(left, ABevel->GetTop(), std::max(right - left, 0), ABevel->GetHeight());
}

// ---- Refreshing --------------------------------------------------------------------------------

TqzBarCustomizingFormPainter* TqzBarCustomizingForm::GetPainterClass() const {
  return CustomizingFormPainterFor(FBarManager);
}

// Both lists are rebuilt before StyleChanged, which loads the options and repaints the rows.
// RebuildCategories fills the command list too.
void TqzBarCustomizingForm::RefreshCustomizingForm() {
  RebuildBarsList();
  RebuildCategories();
  StyleChanged();
}

void TqzBarCustomizingForm::StyleChanged() {
  RefreshOptions();
  lbItems->SetColor(FBarManager->GetEffectiveStyle() == bmsFlat ? clWindow : clBtnFace);
  // The rows are drawn by the painter of the manager's style.
  lbBarsList->Invalidate();
  lbItems->Invalidate();
}

// Copies the manager's settings into the controls of both panels, the hidden one included, so the
// other panel is up to date if the style changes. Handlers whose option affects another control
// call this again after writing.
void TqzBarCustomizingForm::RefreshOptions() {
  TqzBarManager* m = FBarManager;
  bool standard = m->GetEffectiveStyle() == bmsStandard;
  StandardOptionsPanel->SetVisible(standard);
  EnhancedOptionsPanel->SetVisible(!standard);
  bool largeIcons = m->GetImageOptions()->GetLargeIcons();
  CBMenusShowRecentItemsFirst->SetChecked(m->GetMenusShowRecentItemsFirst());
  CBShowFullMenusAfterDelay->SetChecked(m->GetShowFullMenusAfterDelay());
  // The delay option has a meaning only while recent items are shown first, so it follows that
  // setting.
  CBShowFullMenusAfterDelay->SetEnabled(m->GetMenusShowRecentItemsFirst());
  for (TCheckBox* box : {CBLargeIcons, CBLargeIconsEx}) box->SetChecked(largeIcons);
  for (TCheckBox* box : {CBHint1, CBHint1Ex}) box->SetChecked(m->GetShowHint());
  for (TCheckBox* box : {CBHint2, CBHint2Ex}) box->SetChecked(m->GetShowShortCutInHint());
  CBHint2Ex->SetEnabled(m->GetShowHint());
  for (TComboBox* combo : {ComboBoxMenuAnimations, ComboBoxMenuAnimationsEx})
    combo->SetItemIndex(static_cast<Integer>(m->GetMenuAnimations()));
}

// ---- Toolbars page ---------------------------------------------------------------------------------

TqzBar* TqzBarCustomizingForm::BarOfRow(Integer ARow) const {
  if (ARow < 0 || ARow >= lbBarsList->GetItems()->GetCount()) return nullptr;
  return static_cast<TqzBar*>(lbBarsList->GetItems()->GetObjects(ARow));
}

// Bars come back in row order. The pointers are copied out of the list, so the result stays usable
// when the list is rebuilt, though not once a bar itself is deleted.
std::vector<TqzBar*> TqzBarCustomizingForm::SelectedBars() const {
  std::vector<TqzBar*> bars;
  for (Integer i = 0; i < lbBarsList->GetItems()->GetCount(); ++i)
    if (lbBarsList->GetSelected(i)) bars.push_back(BarOfRow(i));
  return bars;
}

// The check square is as wide as a row is high. lbBarsListDrawItem draws it from the row's height,
// so mouse tests and drawing agree as long as both follow this rule.
Integer TqzBarCustomizingForm::CheckSquareSize() const { return lbBarsList->GetItemHeight(); }

void TqzBarCustomizingForm::RebuildBarsList() {
  // Clearing the rows loses the scroll position, so it is read first and set again once the new
  // rows are in.
  Integer top = lbBarsList->GetTopIndex();
  TStrings* rows = lbBarsList->GetItems();
  rows->BeginUpdate();
  rows->Clear();
  TqzBars* bars = FBarManager->GetBars();
  // Hidden bars are the program's own business: the user does not see them.
  for (Integer i = 0; i < bars->GetCount(); ++i)
    if (!bars->GetBar(i)->GetHidden()) rows->AddObject(bars->GetBar(i)->GetCaption(), bars->GetBar(i));
  rows->EndUpdate();
  // The row height follows the form's font: the height of a sample text plus 2 pixels. The check
  // square grows with it.
  lbBarsList->SetItemHeight(TextSizeInFont(GetFont(), "Zg", DT_SINGLELINE, 0).cy + 2);
  lbBarsList->SetTopIndex(top);
  // The new rows know nothing of the old selection, so it is fetched from the manager. The actions
  // depend on the selected rows and therefore come after it.
  TakeOverSelection();
  UpdateToolbarActions();
}

void TqzBarCustomizingForm::lbBarsListDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* canvas = lbBarsList->GetCanvas();
  TqzBar* bar = BarOfRow(Index);
  if (!bar) return;
  bool selected = State.Contains(odSelected);
  canvas->GetBrush()->SetColor(selected ? clHighlight : clWindow);
  canvas->FillRect(Rect);
  Integer square = Rect.Height();
  RECT check{Rect.Left, Rect.Top, Rect.Left + square, Rect.Bottom};
  // The square shows whether the bar is visible and is greyed when the bar cannot be closed, the
  // same test by which ToggleBar refuses.
  UINT state = DFCS_BUTTONCHECK | (bar->GetVisible() ? DFCS_CHECKED : 0) | (bar->CanBeClosed() ? 0 : DFCS_INACTIVE);
  DrawFrameControl(canvas->GetHandle(), &check, DFC_BUTTON, state);
  // The text below is drawn by direct GDI calls, so the canvas has to select its font into the DC
  // beforehand. The text colour is set afterwards.
  canvas->RequiredState(TCanvasState{csHandleValid, csFontValid});
  HDC dc = canvas->GetHandle();
  SetTextColor(dc, ColorToRGB(selected ? clHighlightText : clWindowText));
  SetBkMode(dc, TRANSPARENT);
  RECT text{Rect.Left + square + 2, Rect.Top, Rect.Right, Rect.Bottom};
  String caption = bar->GetCaption();
  // DT_NOPREFIX shows an ampersand in a caption as it is, not as an underline under the next
  // letter.
  DrawText(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A bar that cannot be closed answers with a beep and stays as it is. The square is drawn from the
// bar's state, so the list has to be repainted after a change.
void TqzBarCustomizingForm::ToggleBar(Integer ARow) {
  TqzBar* bar = BarOfRow(ARow);
  if (!bar) return;
  if (!bar->CanBeClosed()) {
    MessageBeep(0);
    return;
  }
  bar->SetVisible(!bar->GetVisible());
  lbBarsList->Invalidate();
}

// Every press on a row's square toggles its bar, the second press of a double click too.
void TqzBarCustomizingForm::lbBarsListMouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button != mbLeft || X >= CheckSquareSize()) return;
  // The strict lookup gives -1 below the last row, so a press on empty space toggles nothing.
  Integer row = lbBarsList->ItemAtPos(TPoint(X, Y), true);
  if (row >= 0) ToggleBar(row);
}

// A double click on the caption toggles once; on the square its press did.
void TqzBarCustomizingForm::lbBarsListDblClick(TObject*) {
  POINT cursor{};
  // The event brings no position, so the cursor is asked and converted to the list's coordinates.
  GetCursorPos(&cursor);
  if (lbBarsList->ScreenToClient(cursor).X < CheckSquareSize()) return;
  ToggleBar(lbBarsList->GetItemIndex());
}

void TqzBarCustomizingForm::lbBarsListKeyDown(TObject*, Word& Key, TShiftState) {
  switch (Key) {
    case VK_SPACE:
      ToggleBar(lbBarsList->GetItemIndex());
      // Setting the key to 0 marks it as handled, so the list does not act on it as well.
      Key = 0;
      break;
    case VK_INSERT:
      aNewToolBar->Execute();
      Key = 0;
      break;
    case VK_DELETE:
      aDeleteToolBar->Execute();
      Key = 0;
      break;
    default:
      break;
  }
}

void TqzBarCustomizingForm::lbBarsListClick(TObject*) {
  std::vector<TqzBar*> bars = SelectedBars();
  // Setting the manager's selection raises SelectionChanged, which would write the selection back
  // into the list the user is clicking. The flag holds that off and must be lowered on an
  // exception too, or later changes would be ignored.
  FInSelectionHandOver = true;
  try {
    TList list;
    for (TqzBar* bar : bars) list.Add(bar);
    // With no row selected the manager itself is what the user works on.
    if (list.GetCount() > 0)
      FBarManager->SetSelection(&list);
    else
      FBarManager->SelectComponent(FBarManager, 0);
  } catch (...) {
    FInSelectionHandOver = false;
    throw;
  }
  FInSelectionHandOver = false;
  // SelectionChanged normally does this but returned early because of the flag.
  UpdateToolbarActions();
}

// Renaming and resetting need exactly one selected bar. Deleting takes several, but a single bar
// that may not be deleted disables it for the whole selection.
void TqzBarCustomizingForm::UpdateToolbarActions() {
  std::vector<TqzBar*> bars = SelectedBars();
  bool one = bars.size() == 1;
  aNewToolBar->SetEnabled(FBarManager->CanCreateComponents());
  // Bars loaded with the form keep their names.
  aRenameToolBar->SetEnabled(one && !bars[0]->IsPredefined());
  aDeleteToolBar->SetEnabled(!bars.empty() && std::all_of(bars.begin(), bars.end(), [](TqzBar* ABar) {
                               return ABar->CanBeDeleted(false);
                             }));
  aResetToolBar->SetEnabled(one && bars[0]->CanReset());
}

void TqzBarCustomizingForm::aNewToolBarExecute(TObject*) {
  // The result is false when no toolbar was made, and the list then stays untouched.
  if (!FBarManager->CreateToolbar(false, true)) return;
  RebuildBarsList();
}

void TqzBarCustomizingForm::aRenameToolBarExecute(TObject*) {
  std::vector<TqzBar*> bars = SelectedBars();
  if (bars.size() != 1) return;
  FBarManager->RenameToolbar(bars[0]);
  RebuildBarsList();
}

void TqzBarCustomizingForm::aDeleteToolBarExecute(TObject*) {
  std::vector<TqzBar*> bars = SelectedBars();
  if (bars.empty()) return;
  // A single bar is named in the question; for several bars a general text is used.
  String text = bars.size() < 2 ? Format(ResourceStringText(sqzBarDeleteToolbarQuery), bars[0]->GetCaption())
                                : ResourceStringText(sqzBarDeleteToolbarsQuery);
  if (ShowAppMessageBox(text, MB_OKCANCEL | MB_ICONWARNING) == IDOK) {
    // The row that takes over: the first one left below the focused row, else the nearest one
    // left above it, so the keyboard can go on deleting.
    TqzBar* next = nullptr;
    Integer focused = lbBarsList->GetItemIndex();
    for (Integer i = focused + 1; !next && i < lbBarsList->GetItems()->GetCount(); ++i)
      if (!lbBarsList->GetSelected(i)) next = BarOfRow(i);
    for (Integer i = focused - 1; !next && i >= 0; --i)
      if (!lbBarsList->GetSelected(i)) next = BarOfRow(i);
    FBarManager->BeginUpdate();
    try {
      // Works on the copied pointers, last one first, because deleting a bar can change the list
      // through BarsChanged. The update lock spans the whole batch and is released on an exception
      // as well.
      for (auto it = bars.rbegin(); it != bars.rend(); ++it) delete *it;
    } catch (...) {
      FBarManager->EndUpdate();
      throw;
    }
    FBarManager->EndUpdate();
    if (next) FBarManager->SelectComponent(next, 0);
    FBarManager->DesignerModified();
  }
  BringToFront();
}

void TqzBarCustomizingForm::aResetToolBarExecute(TObject*) {
  std::vector<TqzBar*> bars = SelectedBars();
  if (bars.size() == 1) FBarManager->ResetToolbar(bars[0]);
  BringToFront();
}

// ---- Commands page -------------------------------------------------------------------------------

void TqzBarCustomizingForm::RebuildCategories() {
  // Keeps the row position, not the category. If row 4 was selected and three rows remain, row 2
  // is chosen; with nothing selected before, the first row is. The command list depends on this
  // choice, so it is rebuilt last.
  Integer selected = std::max(lbCategories->GetItemIndex(), 0);
  TStrings* rows = lbCategories->GetItems();
  rows->BeginUpdate();
  rows->Clear();
  TStrings* categories = FBarManager->GetCategories();
  for (Integer i = 0; i < categories->GetCount(); ++i)
    if (FBarManager->IsCategoryVisible(i)) rows->Add(categories->GetStrings(i));
  rows->EndUpdate();
  if (rows->GetCount() > 0) lbCategories->SetItemIndex(std::min(selected, rows->GetCount() - 1));
  RebuildItems();
}

TqzBarItem* TqzBarCustomizingForm::ItemOfRow(Integer ARow) const {
  if (ARow < 0 || ARow >= lbItems->GetItems()->GetCount()) return nullptr;
  return static_cast<TqzBarItem*>(lbItems->GetItems()->GetObjects(ARow));
}

// Fills the list with the commands of the selected category. Rows show only visible categories, so
// the row number has to be translated to the manager's own index; a negative result leaves the
// list empty.
void TqzBarCustomizingForm::RebuildItems() {
  Integer top = lbItems->GetTopIndex();
  TStrings* rows = lbItems->GetItems();
  rows->BeginUpdate();
  rows->Clear();
  Integer category = FBarManager->VisibleCategoryToIndex(lbCategories->GetItemIndex());
  TList items;
  if (category >= 0) FBarManager->CollectCategoryItems(category, &items);
  for (Integer i = 0; i < items.GetCount(); ++i) {
    auto* item = static_cast<TqzBarItem*>(items.GetItems(i));
    rows->AddObject(item->GetCaption(), item);
  }
  rows->EndUpdate();
  lbItems->SetTopIndex(top);
  TakeOverSelection();
  // Called directly to bring the description in line with the new rows; it is cleared when no
  // command is selected.
  lbItemsClick(nullptr);
}

void TqzBarCustomizingForm::lbCategoriesClick(TObject*) { RebuildItems(); }

void TqzBarCustomizingForm::lbItemsDrawItem(TWinControl*, Integer Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* canvas = lbItems->GetCanvas();
  TqzBarItem* item = ItemOfRow(Index);
  if (!item) return;
  // Each command draws its own row (a descendant may draw its kind otherwise) through the painter.
  item->DrawCommandEntry(canvas, Rect, State.Contains(odSelected));
  TqzBarCustomizingFormPainter* painter = GetPainterClass();
  if (State.Contains(odFocused)) painter->DrawFocusRect(canvas, Rect, item);
  // Below the last row the list shows the painter's background.
  if (Index == lbItems->GetItems()->GetCount() - 1) {
    // Owner drawing covers only rows, so the last row also paints the space down to the list's
    // bottom edge. When the rows already fill the list, this rectangle has no height and is
    // skipped.
    TRect rest(Rect.Left, Rect.Bottom, Rect.Right, lbItems->GetClientHeight());
    if (rest.Bottom > rest.Top) {
      canvas->GetBrush()->SetColor(painter->ListBackgroundColor());
      canvas->GetBrush()->SetStyle(bsSolid);
      canvas->FillRect(rest);
    }
  }
}

void TqzBarCustomizingForm::lbItemsClick(TObject*) {
  TqzBarItem* item = ItemOfRow(lbItems->GetItemIndex());
  // Set before the hand-over test, so the description follows the row even when the selection is
  // not passed on.
  DescriptionLabel->SetCaption(item ? item->GetDescription() : String());
  if (!item || FInSelectionHandOver) return;
  // Keeps SelectionChanged from answering a selection that came from this list.
  FInSelectionHandOver = true;
  try {
    FBarManager->SelectComponent(item, 0);
  } catch (...) {
    FInSelectionHandOver = false;
    throw;
  }
  FInSelectionHandOver = false;
}

void TqzBarCustomizingForm::lbItemsMouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
  if (Button == mbLeft) {
    // The press has selected the command and handed it to the designer; moving the mouse out of
    // the drag rectangle carries the command onto the bars.
    TqzBarItem* item = ItemOfRow(lbItems->GetItemIndex());
    // A press on the empty area below the rows finds no row and must not drag the command that is
    // still selected.
    if (!item || lbItems->ItemAtPos(TPoint(X, Y), true) != lbItems->GetItemIndex()) return;
    TPoint screen = lbItems->ClientToScreen(TPoint(X, Y));
    // DragDetect expects screen coordinates and waits until the mouse leaves the drag rectangle or
    // the button is released. A plain click therefore ends here without a drag.
    if (DragDetect(lbItems->GetHandle(), POINT{screen.X, screen.Y})) FBarManager->DragItemOrLink(item, nullptr);
    return;
  }
  if (Button != mbRight) return;
  // A right press focuses the list and selects the row under the mouse.
  lbItems->SetFocus();
  Integer row = lbItems->ItemAtPos(TPoint(X, Y), true);
  if (row < 0) return;
  lbItems->SetItemIndex(row);
  // The row was selected by code, so the click handling is run by hand to update the description
  // and the manager's selection.
  lbItemsClick(nullptr);
}

// ---- Selection ---------------------------------------------------------------------------------

void TqzBarCustomizingForm::TakeOverSelection() {
  Integer first = -1;
  for (Integer i = 0; i < lbBarsList->GetItems()->GetCount(); ++i) {
    bool selected = FBarManager->IsSelected(BarOfRow(i));
    // Rows are set only where they differ, which avoids needless repainting.
    if (lbBarsList->GetSelected(i) != selected) lbBarsList->SetSelected(i, selected);
    if (selected && first < 0) first = i;
  }
  ShowRow(lbBarsList, first);
  for (Integer i = 0; i < lbItems->GetItems()->GetCount(); ++i)
    if (FBarManager->IsSelected(ItemOfRow(i))) {
      if (lbItems->GetItemIndex() != i) lbItems->SetItemIndex(i);
      ShowRow(lbItems, i);
      break;
    }
}

void TqzBarCustomizingForm::SelectionChanged(TObject*, TComponent*, Integer) {
  // Skipped while a list of this form is handing its own selection over, and while the form or the
  // application is shutting down.
  if (FInSelectionHandOver || GetComponentState().Contains(csDestroying) || Application()->GetTerminated()) return;
  TakeOverSelection();
  UpdateToolbarActions();
}

void TqzBarCustomizingForm::BarsChanged(TObject* Sender, TkvComponentCollectionItem* AItem,
                                        TkvCollectionAction AAction) {
  // The earlier handler runs even when the manager is being destroyed; only the rebuilding of the
  // list is left out then.
  FPrevBarsChange(Sender, AItem, AAction);
  if (FBarManager->IsDestroying()) return;
  RebuildBarsList();
}

void TqzBarCustomizingForm::ItemsChanged(TObject* Sender, TComponent* AComponent, Integer AAction) {
  FPrevItemsChange(Sender, AComponent, AAction);
  if (FBarManager->IsDestroying()) return;
  // Goes through the full rebuild because a change can add, remove or recaption commands of the
  // category on show.
  RebuildItems();
}

// ---- Options ---------------------------------------------------------------------------------------

void TqzBarCustomizingForm::ComboBoxMenuAnimationsClick(TObject* Sender) {
  Integer index = static_cast<TComboBox*>(Sender)->GetItemIndex();
  // The row index is the animation value itself; -1, for no selected row, is not passed on.
  if (index >= 0) FBarManager->SetMenuAnimations(static_cast<TqzBarMenuAnimations>(index));
}

// Serves the hint box of both panels, hence the use of Sender. The refresh brings the twin box
// into line and enables or disables the shortcut option that depends on it.
void TqzBarCustomizingForm::CBHint1Click(TObject* Sender) {
  FBarManager->SetShowHint(static_cast<TCheckBox*>(Sender)->GetChecked());
  RefreshOptions();
}

void TqzBarCustomizingForm::CBHint2Click(TObject* Sender) {
  FBarManager->SetShowShortCutInHint(static_cast<TCheckBox*>(Sender)->GetChecked());
}

void TqzBarCustomizingForm::CBLargeIconsClick(TObject* Sender) {
  FBarManager->GetImageOptions()->SetLargeIcons(static_cast<TCheckBox*>(Sender)->GetChecked());
}

void TqzBarCustomizingForm::CBMenusShowRecentItemsFirstClick(TObject*) {
  FBarManager->SetMenusShowRecentItemsFirst(CBMenusShowRecentItemsFirst->GetChecked());
  // Needed because this option decides whether the delay box next to it is enabled.
  RefreshOptions();
}

void TqzBarCustomizingForm::CBShowFullMenusAfterDelayClick(TObject*) {
  FBarManager->SetShowFullMenusAfterDelay(CBShowFullMenusAfterDelay->GetChecked());
}

void TqzBarCustomizingForm::BResetUsageDataClick(TObject*) { FBarManager->ResetUsageDataWithConfirmation(); }
