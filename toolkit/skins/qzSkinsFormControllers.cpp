// Window controllers: the call hook that sees windows come and go, the attach window that
// finishes the attachment, subclassing through WindowProc or the raw window procedure, and the
// scroll-bar entry points of skinned forms.

#include <algorithm>
#include <cstring>
#include <memory>

#include "controls/ScrollBars.h"
#include "gdi/Gdi.h"
#include "rtl/ClassRegistry.h"
#include "rtl/SysUtils.h"
#include "toolkit/skins/qzSkinsForm.h"
#include "user/PopupMenus.h"
#include "user/User.h"
#include "vcl/AllocateHWnd.h"

// Puts skin controllers on windows of the thread that starts it and removes them again when those
// windows go. A call hook notices a window's creation and posts its handle to a hidden helper
// window, which later picks a controller class, creates the controller and binds it; message boxes
// are bound at once. Binding subclasses the window, so its messages run through Dispatch to
// WindowProc and on to the saved procedure. The shared controllers list owns the controllers and
// serves lookups by handle or control. qzSkinsFormStart must run before anything attaches, and
// qzSkinsFormEnd undoes the hook, the scroll entry points and the list.
TAVREN_CLASS_IMPL(TqzSkinWinController)
TAVREN_CLASS_IMPL(TqzSkinFormController)
TAVREN_CLASS_IMPL(TqzSkinMessageBoxController)

UINT WM_POSTREDRAW = 0;
UINT WM_CHILDCHANGED = 0;
// Zero until qzSkinsFormStart registers the name. The registered number is known only at run time,
// so code compares it with if rather than using it as a case label.
UINT WM_POSTCREATE = 0;
UINT WM_POSTCHECKRGN = 0;

namespace {

// Window property that holds the controller of a window without a framework control;
// SkinRawWindowProc finds its controller through it.
constexpr const char* kControllerProp = "qzSkinWinController";

HHOOK hook = nullptr;
// Null before qzSkinsFormStart and after qzSkinsFormEnd; the hook and the lookups test for that
// and then do nothing.
std::vector<TqzSkinWinController*>* controllers = nullptr;  // owned
TFormSetScrollPosProc savedSetScrollPos = nullptr;
TFormSetScrollInfoProc savedSetScrollInfo = nullptr;

// The hidden window WM_POSTCREATE is posted to.
class TqzSkinWinControllerHelper : public TObject {
  TAVREN_CLASS(TqzSkinWinControllerHelper, TObject)
 public:
  TqzSkinWinControllerHelper() : FWindow(AllocateHWnd(TWndMethod::Of<&TqzSkinWinControllerHelper::WndProc>(this))) {}
  ~TqzSkinWinControllerHelper() override { DeallocateHWnd(FWindow); }
  HWND Window() const noexcept { return FWindow; }

 private:
  void WndProc(TMessage& Message);
  HWND FWindow;
};
TAVREN_CLASS_IMPL(TqzSkinWinControllerHelper)

TqzSkinWinControllerHelper* helper = nullptr;

// A skin painter that comes or goes makes every form choose its painter again, before the
// information object of a removed skin is freed.
class TqzSkinPaintersListener : public TkvIUnknownObject, public IkvLookAndFeelPainterListener {
  TAVREN_CLASS(TqzSkinPaintersListener, TkvIUnknownObject)
 public:
  void PaintersChanged(TkvCustomLookAndFeelPainterClass) override { RefreshSkinnedWindows(); }
  HRESULT QueryInterface(const TInterfaceId& IID, void** Obj) override {
    return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
  }
};
TAVREN_CLASS_IMPL(TqzSkinPaintersListener)

TqzSkinPaintersListener* paintersListener = nullptr;

// The buffer holds 63 characters and the terminator, so a longer class name comes back cut. If the
// call fails, the zeroed buffer gives an empty string, which matches none of the class names
// compared here.
String ClassNameOf(HWND Window) {
  char name[64] = {};
  GetClassName(Window, name, sizeof name);
  return name;
}

// Takes the controller off the list without freeing it. Children that had it as parent lose that
// link, because ActivePainter would otherwise follow it into a freed object.
void Forget(TqzSkinWinController* Controller) {
  if (!controllers) return;
  controllers->erase(std::remove(controllers->begin(), controllers->end(), Controller), controllers->end());
  for (TqzSkinWinController* c : *controllers)
    if (c->ParentController() == Controller) c->SetParentController(nullptr);
}

// Frees the controller now, or marks it to go once its window's dispatch unwinds.
void Release(TqzSkinWinController* Controller) {
  // The mark comes first: if a message is still in progress, this returns early and Dispatch uses
  // the mark to free the controller when the outermost message ends.
  Controller->MarkDestroyed();
  if (Controller->Dispatching()) return;
  Forget(Controller);
  delete Controller;
}

TqzSkinWinController* ControllerOfControl(TWinControl* Control) {
  if (!controllers || !Control) return nullptr;
  for (TqzSkinWinController* c : *controllers)
    if (c->Control() == Control && !c->Destroyed()) return c;
  return nullptr;
}

void AttachSkinController(HWND Window) {
  DWORD process = 0;
  // The handle usually arrives through a posted message, so the window may have been destroyed
  // since; it must also belong to this process.
  if (!Window || !IsWindow(Window) || !GetWindowThreadProcessId(Window, &process) ||
      process != GetCurrentProcessId())
    return;
  TClass cls = SkinControllerClassFor(Window);
  if (!cls) return;
  // A skinned frame offers the standard system menu.
  GetSystemMenu(Window, TRUE);
  if (SkinWinControllerOf(Window)) return;
  TqzSkinWinController* controller = ControllerOfControl(FindControl(Window));
  if (controller) {
    // The control already has a live controller under another window handle, so that controller
    // moves to the new window and no second one is made.
    controller->Bind(Window);
  } else {
    controller = TClassOf<TqzSkinWinController>(cls).Create();
    // Listed before Bind, because Bind refreshes the window and the messages this sends may look
    // the controller up by handle. The parent is sought after Bind, since ParentControllerFor may
    // need the control that Bind finds.
    controllers->push_back(controller);
    controller->Bind(Window);
    controller->SetParentController(controller->ParentControllerFor(Window));
    if (auto* form = dynamic_cast<TqzSkinFormController*>(controller)) form->MakeLabelsTransparent();
  }
  // Bind has already refreshed the window once, but before the parent and painter were settled, so
  // it is refreshed again.
  controller->InitPainter();
  controller->Refresh();
  PostMessage(Window, WM_POSTCHECKRGN, 0, 0);
}

void TqzSkinWinControllerHelper::WndProc(TMessage& Message) {
  if (Message.Msg == WM_POSTCREATE) {
    AttachSkinController(reinterpret_cast<HWND>(Message.LParam));
    return;
  }
  Message.Result = DefWindowProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

LRESULT CallWndProcHook(int Code, WPARAM WParam, LPARAM LParam) {
  // The next hook always runs first and its result is returned on every path. A WH_CALLWNDPROC
  // hook sees a message before the window procedure does, so a controller is already marked when
  // its own WM_DESTROY reaches Dispatch.
  const LRESULT result = CallNextHookEx(hook, Code, WParam, LParam);
  if (Code != HC_ACTION || !controllers) return result;
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(LParam);
  if (call->message == WM_CREATE && IsPlatformMessageBox(call->hwnd)) {
    // A box is shown and painted by its own loop as soon as it is made, and has no framework
    // control to be finished first: it is taken over at once, so that it never shows unskinned.
    AttachSkinController(call->hwnd);
  } else if (call->message == WM_CREATE || call->message == WM_MDICREATE) {
    // Posted, not called directly: during WM_CREATE a framework control is still being set up, so
    // attaching waits until the thread next takes messages from its queue.
    if (helper) PostMessage(helper->Window(), WM_POSTCREATE, 0, reinterpret_cast<LPARAM>(call->hwnd));
  } else if (call->message == WM_DESTROY || (call->message == WM_MDIDESTROY && call->wParam == 0)) {
    // Marked only: the controller handles this WM_DESTROY itself and goes when it returns.
    if (TqzSkinWinController* controller = SkinWinControllerOf(call->hwnd)) controller->MarkDestroyed();
  } else if (call->message == WM_NCDESTROY) {
    // A controller is still listed here if its WM_DESTROY did not free it, for instance because
    // that message was nested in another one. Release frees it now or leaves it to Dispatch.
    if (TqzSkinWinController* controller = SkinWinControllerOf(call->hwnd)) Release(controller);
  }
  if (call->message == WM_DESTROY || call->message == WM_CHILDACTIVATE || call->message == WM_MDIACTIVATE) {
    // When an MDI child is activated or destroyed, the window that holds the MDI client is told.
    // The IsMDIClient test is needed because other parents, such as forms and panels, can have
    // controllers too.
    HWND parent = GetParent(call->hwnd);
    TqzSkinWinController* client = SkinWinControllerOf(parent);
    if (client && client->IsMDIClient(parent)) SendMessage(GetParent(parent), WM_CHILDCHANGED, 0, 0);
  }
  return result;
}

// Skinned forms draw their scroll bars themselves: the platform must not draw over them.
int SkinnedSetScrollPos(HWND Window, int Bar, int Position, BOOL Redraw) {
  TqzSkinWinController* controller = SkinWinControllerOf(Window);
  // The new position is still stored by the saved function; just its redraw is suppressed.
  if (controller && controller->IsSkinned()) Redraw = FALSE;
  return savedSetScrollPos(Window, Bar, Position, Redraw);
}

int SkinnedSetScrollInfo(HWND Window, int Bar, const SCROLLINFO* Info, BOOL Redraw) {
  TqzSkinWinController* controller = SkinWinControllerOf(Window);
  if (controller && controller->IsSkinned()) Redraw = FALSE;
  return savedSetScrollInfo(Window, Bar, Info, Redraw);
}

}  // namespace

LRESULT SkinRawWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* controller = static_cast<TqzSkinWinController*>(GetProp(Window, kControllerProp));
  if (!controller) return DefWindowProc(Window, Msg, WParam, LParam);
  // The message lives on this stack frame, so its result can still be read after Dispatch has
  // freed the controller.
  TMessage message{Msg, WParam, LParam, 0};
  controller->Dispatch(message);
  return message.Result;
}

// ---- Window controller ----------------------------------------------------------------------

TqzSkinWinController::~TqzSkinWinController() {
  StopMouseLeaveWatch(this);
  Bind(nullptr);
}

void TqzSkinWinController::Bind(HWND AWindow) {
  // Must come before the fields change, because Unsubclass uses the old handle and control to put
  // the old procedure back. Passing null therefore simply detaches the controller, as the
  // destructor does.
  Unsubclass();
  FHandle = AWindow;
  FControl = AWindow ? FindControl(AWindow) : nullptr;
  if (FHandle) Refresh();
}

TqzSkinLookAndFeelPainter* TqzSkinWinController::ActivePainter() const {
  // A controller's own painter wins; otherwise the search climbs the parents. A control without a
  // painter thus draws with its form's, and with none along the chain it counts as unskinned.
  if (FPainter) return FPainter;
  return FParentController ? FParentController->ActivePainter() : nullptr;
}

bool TqzSkinWinController::IsSkinned() { return ActivePainter() != nullptr; }

TqzSkinWinController* TqzSkinWinController::ParentControllerFor(HWND Window) {
  return IsMDIChild(Window) ? SkinWinControllerOf(GetParent(Window)) : nullptr;
}

bool TqzSkinWinController::UpdatePainter() {
  if (!FControl) return false;
  // UseSkins decides when no skin controller can be asked. Otherwise the list is walked from its
  // end until one accepts: with A before B, B is asked first, and if B refuses, A's answer is the
  // result. Controllers being destroyed have no say.
  bool accepted = UseSkins;
  const std::vector<TqzSkinController*>& skinControllers = SkinControllers();
  for (auto it = skinControllers.rbegin(); it != skinControllers.rend(); ++it) {
    if ((*it)->GetComponentState().Contains(csDestroying)) continue;
    accepted = (*it)->AcceptsControl(FControl);
    if (accepted) break;
  }
  return accepted;
}

void TqzSkinWinController::Subclass() {
  if (!FHandle) return;
  // Makes repeated calls harmless: without it, a second call would save this controller's own
  // procedure as the old one, and CallSavedProc would call itself without end.
  Unsubclass();
  if (FControl) {
    FSavedMethod = FControl->GetWindowProc();
    FControl->SetWindowProc(TWndMethod::Of<&TqzSkinWinController::Dispatch>(this));
  } else {
    // The property is set before the procedure is swapped, since SkinRawWindowProc passes messages
    // to DefWindowProc while it finds no controller.
    SetProp(FHandle, kControllerProp, this);
    FSavedProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinRawWindowProc)));
  }
}

void TqzSkinWinController::Unsubclass() {
  if (FSavedMethod) {
    // FControl is null if the control was freed during a message; the saved method is then just
    // dropped.
    if (FControl) FControl->SetWindowProc(FSavedMethod);
    FSavedMethod = nullptr;
  }
  if (FSavedProc) {
    if (IsWindow(FHandle)) {
      SetWindowLongPtr(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FSavedProc));
      RemoveProp(FHandle, kControllerProp);
    }
    FSavedProc = nullptr;
  }
}

void TqzSkinWinController::CallSavedProc(TMessage& Message) {
  if (FSavedProc)
    Message.Result = CallWindowProc(FSavedProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
  else
    FSavedMethod(Message);
}

// Counts the messages in progress, so that a controller whose window went meanwhile is freed
// only when the last of them has returned.
void TqzSkinWinController::Dispatch(TMessage& Message) {
  // Nested messages raise the depth further. If a click handler destroys its own window, the click
  // is at depth 1 and WM_DESTROY at 2; that drops back to 1 and frees nothing. When the click
  // returns, the depth is 0 and IsWindow fails, so the controller is freed then.
  ++FDispatchDepth;
  // A control freed by one of its own messages is not touched again.
  TWeakRef<TWinControl> control(FControl);
  try {
    WindowProc(Message);
  } catch (...) {
    if (!control) FControl = nullptr;
    --FDispatchDepth;
    // After a failed WM_DESTROY the controller stays, and the hook still releases it at
    // WM_NCDESTROY.
    if (FDestroyed && FDispatchDepth == 0 && Message.Msg == WM_NCDESTROY) Release(this);
    throw;
  }
  if (!control) FControl = nullptr;
  --FDispatchDepth;
  if (FDestroyed && FDispatchDepth == 0 && (Message.Msg == WM_DESTROY || Message.Msg == WM_NCDESTROY ||
                                            !IsWindow(FHandle))) {
    Unsubclass();
    // Must stay the last statement, as it may delete this object.
    Release(this);
  }
}

void TqzSkinWinController::WindowProc(TMessage& Message) { CallSavedProc(Message); }

bool TqzSkinWinController::IsMDIChild(HWND Window) {
  auto* form = dynamic_cast<TCustomForm*>(FindControl(Window));
  return form && form->GetFormStyle() == fsMDIChild;
}

bool TqzSkinWinController::IsMDIClient(HWND Window) { return SameText(ClassNameOf(Window), "MDICLIENT"); }

bool TqzSkinWinController::IsMessageForm(HWND Window) { return ClassNameOf(Window) == "TMessageForm"; }

void TqzSkinWinController::FrameChanged() {
  if (!FHandle) return;
  // Nothing is moved, resized or reordered; SWP_FRAMECHANGED alone makes the platform recalculate
  // the frame.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TqzSkinWinController::Refresh() {
  if (!FHandle) return;
  // Subclassing comes first so that the frame and paint messages caused below already reach this
  // controller.
  Subclass();
  FrameChanged();
  UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW;
  if (FControl) {
    for (Integer i = 0; i < FControl->GetControlCount(); ++i)
      if (!dynamic_cast<TWinControl*>(FControl->GetControls(i))) {
        flags |= RDW_ALLCHILDREN;
        break;
      }
  }
  RedrawWindow(FHandle, nullptr, nullptr, flags);
}

void TqzSkinWinController::MouseLeave() {}

HRESULT TqzSkinWinController::QueryInterface(const TInterfaceId& IID, void** Obj) {
  return GetInterface(this, IID, Obj) ? S_OK : E_NOINTERFACE;
}

// ---- Unit -------------------------------------------------------------------------------------

bool IsPlatformMessageBox(HWND Window) {
  // Holds for any dialog-class window that is not a child and has no framework control behind it.
  return Window && !(GetWindowLong(Window, GWL_STYLE) & WS_CHILD) && ClassNameOf(Window) == WC_DIALOG &&
         !FindControl(Window);
}

TClass SkinControllerClassFor(HWND Window) {
  // Tested before FindControl, because an MDI client or a message box may have no framework
  // control and would end in the null return below.
  if (SameText(ClassNameOf(Window), "MDICLIENT")) return TqzSkinFormController::ClassInfo();
  if (IsPlatformMessageBox(Window)) return TqzSkinMessageBoxController::ClassInfo();
  TWinControl* control = FindControl(Window);
  if (!control) return nullptr;
  const String name = control->ClassName();
  // Exactly these classes: descendants may draw themselves.
  if (SameText(name, "TPanel")) return TqzSkinPanelController::ClassInfo();
  if (SameText(name, "TButton")) return TqzSkinButtonController::ClassInfo();
  // Unlike the two classes above, frames and forms are accepted with all their descendants.
  if (control->InheritsFrom(TCustomFrame::ClassInfo())) return TqzSkinFrameController::ClassInfo();
  if (control->InheritsFrom(TCustomForm::ClassInfo())) return TqzSkinFormController::ClassInfo();
  return nullptr;
}

TqzSkinWinController* SkinWinControllerOf(HWND Window) {
  if (!controllers || !Window) return nullptr;
  // Controllers marked as destroyed are found too; the hook relies on this at WM_NCDESTROY.
  for (TqzSkinWinController* c : *controllers)
    if (c->Handle() == Window) return c;
  return nullptr;
}

void qzSkinsFormStart() {
  RegisterClass(TqzSkinController::ClassInfo());
  savedSetScrollPos = FormSetScrollPos;
  savedSetScrollInfo = FormSetScrollInfo;
  FormSetScrollPos = SkinnedSetScrollPos;
  FormSetScrollInfo = SkinnedSetScrollInfo;
  helper = new TqzSkinWinControllerHelper;
  hook = SetWindowsHookEx(WH_CALLWNDPROC, CallWndProcHook, nullptr, GetCurrentThreadId());
  WM_POSTREDRAW = RegisterWindowMessage("WM_POSTREDRAW");
  WM_CHILDCHANGED = RegisterWindowMessage("WM_CHILDCHANGED");
  WM_POSTCREATE = RegisterWindowMessage("WM_POSTCREATE");
  WM_POSTCHECKRGN = RegisterWindowMessage("WM_POSTCHECKRGN");
  // The hook ignores messages while this list is null, so nothing is posted before the message
  // numbers above are registered.
  controllers = new std::vector<TqzSkinWinController*>;
  paintersListener = new TqzSkinPaintersListener;
  if (TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance()) registry->RegisterListener(paintersListener);
}

void qzSkinsFormEnd() {
  if (TkvExtendedStylePainters* registry = ExtendedStylePaintersInstance())
    registry->UnregisterListener(paintersListener);
  delete paintersListener;
  paintersListener = nullptr;
  FormSetScrollPos = savedSetScrollPos;
  FormSetScrollInfo = savedSetScrollInfo;
  UnhookWindowsHookEx(hook);
  hook = nullptr;
  std::vector<TqzSkinWinController*>* all = controllers;
  // Cleared before the loop, so that lookups during the deletions find nothing and Forget cannot
  // alter the list being walked.
  controllers = nullptr;
  for (TqzSkinWinController* c : *all) delete c;
  delete all;
  delete helper;
  helper = nullptr;
  UnRegisterClass(TqzSkinController::ClassInfo());
}

void RefreshSkinnedWindows() {
  if (!controllers) return;
  const std::vector<TqzSkinWinController*> all = *controllers;
  // Three passes, because painters are inherited: all are cleared, then forms without a parent
  // choose anew, and only then is anything redrawn, so no child draws with its parent's old
  // painter.
  for (TqzSkinWinController* c : all) c->SetPainter(nullptr);
  for (TqzSkinWinController* c : all) {
    auto* form = dynamic_cast<TqzSkinFormController*>(c);
    if (form && !form->ParentController()) form->ChooseFormPainter();
  }
  for (TqzSkinWinController* c : all)
    if (!c->Destroyed()) c->Refresh();
}
