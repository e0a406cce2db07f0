// Help requests of the application and of a form's controls, and forms found by name for global
// component references.

#include "rtl/GlobalComponents.h"
#include "rtl/SysUtils.h"
#include "user/Help.h"
#include "vcl/Forms.h"

bool TApplication::HelpContext(THelpContext Context) { return HelpCommand(HELP_CONTEXT, Context); }

bool TApplication::HelpCommand(Integer Command, intptr_t Data) {
  bool callHelp = true;
  bool result = false;
  if (FOnHelp) result = FOnHelp(static_cast<Word>(Command), Data, callHelp);
  // No help viewer is installed: a request that OnHelp leaves to the help system is not served.
  if (callHelp) result = false;
  return result;
}

// F1 (passed up from the window that has the keyboard): the help topic of that control, else of
// the nearest control around it that names one, the form's own last; none, no help.
void TCustomForm::WMHelp(TMessage& Message) {
  const auto* info = reinterpret_cast<const HELPINFO*>(Message.LParam);
  if (GetComponentState().Contains(csDesigning) || !info || info->iContextType != HELPINFO_WINDOW) {
    InheritedMessage(Message);
    return;
  }
  TControl* control = FindControl(static_cast<HWND>(info->hItemHandle));
  while (control && control->GetHelpContext() == 0) control = control->GetParent();
  if (control && Application()) Application()->HelpContext(control->GetHelpContext());
  Message.Result = 1;
}

TComponent* FindGlobalForm(const String& Name) {
  TScreen* screen = Screen();
  if (!screen) return nullptr;
  for (Integer i = 0; i < screen->GetCustomFormCount(); ++i) {
    TCustomForm* form = screen->GetCustomForms(i);
    if (SameText(form->GetName(), Name)) return form;
  }
  return nullptr;
}
