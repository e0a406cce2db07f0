// Closing forms and modal forms: Close asks CloseQuery and OnClose what to do; ShowModal runs a
// nested loop, with the other windows of the application disabled, until ModalResult is set.

#include "user/ProgramEnd.h"
#include "vcl/Forms.h"

namespace {
BOOL DisableTaskWindow(HWND window, LPARAM data) {
  auto* disabled = reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(data);
  if (window != disabled->first && WindowTakesInput(window)) {
    disabled->second.push_back(window);
    EnableWindow(window, FALSE);
  }
  return TRUE;
}

// The forms shown modally now, the innermost last, each with the form that asked to close while
// it showed (it closes once the modal form has).
struct TModalEntry {
  TCustomForm* Form;
  HWND CloseAfter;
};
std::vector<TModalEntry> gModalForms;

TModalEntry* ModalEntryOf(TCustomForm* Form) {
  for (TModalEntry& entry : gModalForms)
    if (entry.Form == Form) return &entry;
  return nullptr;
}
}  // namespace

bool WindowTakesInput(HWND Window) { return Window && IsWindowVisible(Window) && IsWindowEnabled(Window); }

std::vector<HWND> DisableTaskWindows(HWND Except) {
  std::pair<HWND, std::vector<HWND>> disabled{Except, {}};
  EnumThreadWindows(GetCurrentThreadId(), &DisableTaskWindow, reinterpret_cast<LPARAM>(&disabled));
  return disabled.second;
}

void EnableTaskWindows(const std::vector<HWND>& Windows) {
  for (HWND window : Windows)
    if (IsWindow(window)) EnableWindow(window, TRUE);
}

HWND TApplication::GetActiveFormHandle() {
  if (HWND active = GetActiveWindow(); WindowTakesInput(active)) return active;
  for (auto entry = gModalForms.rbegin(); entry != gModalForms.rend(); ++entry)
    if (entry->Form->TakesInput()) return entry->Form->GetHandle();
  if (FMainForm && FMainForm->TakesInput()) return FMainForm->GetHandle();
  return nullptr;
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  FOnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // Where the close came from, when it came from outside the program's code.
  const String how = HandleAllocated() ? TakeCloseRequest(FHandle) : String();
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  // A form a modal form disables is asked to close from outside (the desktop's close, the session
  // ending): the innermost modal form closes first, as its own close would, and this form's close
  // follows once it has.
  if (!gModalForms.empty() && HandleAllocated() && !IsWindowEnabled(FHandle)) {
    if (!how.empty()) NoteCloseRequest(FHandle, how);
    gModalForms.back().CloseAfter = FHandle;
    gModalForms.back().Form->Close();
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application() && Application()->GetMainForm() == this) {
    NoteProgramEnd("the main window was closed (" + (how.empty() ? String("by the program") : how) + ")");
    Application()->Terminate();
  }
  else if (action == caHide)
    Hide();
  else if (action == caMinimize)
    SetWindowState(wsMinimized);
  else
    Release();
}

void TCustomForm::CloseModal() {
  TCloseAction action = caNone;
  try {
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
  } catch (...) {
    FModalResult = mrNone;
    throw;
  }
  switch (action) {
    case caNone:
      FModalResult = mrNone;
      if (TModalEntry* entry = ModalEntryOf(this)) entry->CloseAfter = nullptr;
      break;
    case caFree: Release(); break;
    default: break;
  }
}

void TCustomForm::Release() {
  if (HandleAllocated())
    PostMessage(FHandle, CM_RELEASE, 0, 0);
  else
    delete this;
}

void TCustomForm::CMRelease(TMessage&) {
  // Nothing of the form is touched once it is deleted: the dispatch that called us unwinds.
  delete this;
}

void TCustomForm::WMClose(TMessage&) { Close(); }

Integer TCustomForm::ShowModal() {
  if (FVisible || !GetEnabled() || FFormState.Contains(fsModal))
    throw EInvalidOperation("Cannot make a visible window modal");
  if (HWND capture = GetCapture()) SendMessage(capture, WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  FFormState.Include(fsModal);
  HWND activeWindow = GetActiveWindow();
  TCursor savedCursor = Screen() ? Screen()->GetCursor() : crDefault;
  if (Screen()) Screen()->SetCursor(crDefault);
  const std::vector<HWND> disabled = DisableTaskWindows(GetHandle());
  gModalForms.push_back({this, nullptr});
  auto restore = [&] {
    HWND closeAfter = ModalEntryOf(this)->CloseAfter;
    gModalForms.erase(gModalForms.begin() + (ModalEntryOf(this) - gModalForms.data()));
    EnableTaskWindows(disabled);
    if (Screen() && Screen()->GetCursor() == crDefault) Screen()->SetCursor(savedCursor);
    // Activation goes back where it was. When that window is hidden or gone meanwhile and nothing
    // else took over, it goes to the window the user works in, never to a window nobody sees.
    if (!WindowTakesInput(activeWindow) && !GetActiveWindow() && Application())
      activeWindow = Application()->GetActiveFormHandle();
    if (WindowTakesInput(activeWindow)) SetActiveWindow(activeWindow);
    FFormState.Exclude(fsModal);
    if (closeAfter && IsWindow(closeAfter)) PostMessage(closeAfter, WM_CLOSE, 0, 0);
  };
  Integer result = mrNone;
  try {
    Show();
    try {
      SendMessage(FHandle, CM_ACTIVATE, 0, 0);
      FModalResult = mrNone;
      do {
        Application()->HandleMessage();
        if (Application()->GetTerminated())
          FModalResult = mrCancel;
        else if (FModalResult != mrNone)
          CloseModal();
      } while (FModalResult == mrNone);
      result = FModalResult;
      SendMessage(FHandle, CM_DEACTIVATE, 0, 0);
      if (GetActiveWindow() != FHandle) activeWindow = nullptr;
    } catch (...) {
      Hide();
      throw;
    }
    Hide();
  } catch (...) {
    restore();
    throw;
  }
  restore();
  return result;
}
