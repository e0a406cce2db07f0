// TCustomForm: creation from the form resource, the window's styles after BorderStyle,
// BorderIcons and FormStyle, showing and placing it, layering, painting, and its end.

#include <algorithm>

#include "rtl/Reader.h"
#include "rtl/SysUtils.h"
#include "vcl/AppIcon.h"
#include "vcl/CaptionRows.h"
#include "vcl/Forms.h"

// CMActionExecute and CMActionUpdate are defined in FormActions.cpp.
TAVREN_MESSAGE_TABLE(TCustomForm,
    MESSAGE_HANDLER(WM_PAINT, WMPaint),
    MESSAGE_HANDLER(WM_CLOSE, WMClose),
    MESSAGE_HANDLER(WM_ACTIVATE, WMActivate),
    MESSAGE_HANDLER(WM_HELP, WMHelp),
    MESSAGE_HANDLER(WM_SYSCOMMAND, WMSysCommand),
    MESSAGE_HANDLER(WM_GETMINMAXINFO, WMGetMinMaxInfo),
    MESSAGE_HANDLER(WM_SYSCOLORCHANGE, WMSysColorChange),
    MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged),
    MESSAGE_HANDLER(CM_ACTIVATE, CMActivate),
    MESSAGE_HANDLER(CM_DEACTIVATE, CMDeactivate),
    MESSAGE_HANDLER(CM_DIALOGKEY, CMDialogKey),
    MESSAGE_HANDLER(CM_DIALOGCHAR, CMDialogChar),
    MESSAGE_HANDLER(CM_RELEASE, CMRelease),
    MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged),
    MESSAGE_HANDLER(CM_FOCUSCHANGED, CMFocusChanged),
    MESSAGE_HANDLER(CM_ACTIONEXECUTE, CMActionExecute),
    MESSAGE_HANDLER(CM_ACTIONUPDATE, CMActionUpdate))

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner), FCanvas(std::make_unique<TControlCanvas>()) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  // A form starts hidden; its resource or a call to Show makes it visible.
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  // The fields are set directly, not through their setters, so the brush has to be given the same
  // colour by hand.
  FColor = clBtnFace;
  FBrush->SetColor(FColor);
  FCanvas->SetControl(this);
  if (Screen()) Screen()->AddForm(this);
}

// The unnamed Integer only selects this overload. FCreatedNew then tells AfterConstruction not to
// look for a form resource, for forms built in code.
TCustomForm::TCustomForm(TComponent* AOwner, Integer) : TCustomForm(AOwner) { FCreatedNew = true; }

TCustomForm::~TCustomForm() {
  // If a derived constructor throws, this destructor still runs, so the screen does not keep a
  // pointer to the dead form.
  if (Screen()) Screen()->RemoveForm(this);
}

// Loads the form resource for descendants of TForm; TForm and TCustomForm themselves have none.
// While fsCreating is set, SetVisible just notes the wish in fsVisible and UpdateShowing does
// nothing, so a half-read form is not shown. A missing resource raises EResNotFound, and DoCreate
// is then not reached.
void TCustomForm::AfterConstruction() {
  inherited::AfterConstruction();
  if (!FCreatedNew && ClassType() != TForm::ClassInfo() && ClassType() != TCustomForm::ClassInfo()) {
    FFormState.Include(fsCreating);
    try {
      if (!InitInheritedComponent(this, TForm::ClassInfo()))
        throw EResNotFound(Format("Resource %s not found", ClassName()));
      KeepClearOfCaptions(this);
    } catch (...) {
      FFormState.Exclude(fsCreating);
      throw;
    }
    // Must be cleared before DoCreate, whose SetVisible(true) would otherwise be noted again and
    // not carried out.
    FFormState.Exclude(fsCreating);
  }
  DoCreate();
}

void TCustomForm::DoCreate() {
  // An exception in OnCreate is the application's to report; the form is made all the same.
  try {
    FOnCreate(this);
  } catch (...) {
    if (!Application()) throw;
    Application()->HandleException(this);
  }
  // Carries out the Visible value noted during loading. It comes after OnCreate, so that handler
  // has finished before the form shows.
  if (FFormState.Contains(fsVisible)) SetVisible(true);
}

// Unlike DoCreate this does not rethrow when there is no application: the rest of
// BeforeDestruction still has to run.
void TCustomForm::DoDestroy() {
  try {
    FOnDestroy(this);
  } catch (...) {
    if (Application()) Application()->HandleException(this);
  }
}

void TCustomForm::BeforeDestruction() {
  // The form is whole here: handlers of OnHide and OnDestroy still see its controls.
  Destroying();
  try {
    // Hiding runs OnHide through CMShowingChanged, so it comes before OnDestroy and before the
    // form leaves the screen's list.
    SetVisible(false);
  } catch (...) {
    if (Application()) Application()->HandleException(this);
  }
  DoDestroy();
  if (Screen()) Screen()->RemoveForm(this);
  inherited::BeforeDestruction();
  FCanvas->FreeHandle();
}

void TCustomForm::DefineProperties(TFiler* Filer) {
  inherited::DefineProperties(Filer);
  // Written by the designer for scaling; the system runs at one resolution and reads it only.
  Filer->DefineProperty("TextHeight", MakeEvent<&TCustomForm::ReadTextHeight>(this), nullptr, false);
}

// The number is thrown away, but it must be read so that the reader stands at the next property.
void TCustomForm::ReadTextHeight(TReader* Reader) { Reader->ReadInteger(); }

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  if (Root == this)
    for (Integer i = 0; i < GetComponentCount(); ++i) {
      TComponent* component = GetComponents(i);
      // Components that are neither controls nor held by a parent would be reported by nobody
      // else, so the root form lists them here. The controls follow from the inherited call.
      if (!dynamic_cast<TControl*>(component) && !component->HasParent()) Proc(component);
    }
  TScrollingWinControl::GetChildren(Proc, Root);
}

void TCustomForm::Loaded() {
  inherited::Loaded();
  // The resource may name a control that is disabled or hidden, which cannot take the focus.
  if (FActiveControl && !FActiveControl->CanFocus()) FActiveControl = nullptr;
}

// ---- Window styles ------------------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // A form placed in a parent control or a foreign parent window is a child window; the owner,
  // topmost and layered settings below are for top-level forms.
  bool topLevel = !FParent && !GetParentWindow();
  if (topLevel) {
    // For a top-level window WndParent means the owner: the form stays above the application's
    // window. While MeasuringFrame() is true the form gets no owner.
    Params.WndParent = Application() && !MeasuringFrame() ? Application()->GetHandle() : nullptr;
    Params.Style &= ~(WS_CHILD | WS_GROUP | WS_TABSTOP);
  }
  // Assigned, not added, so the inherited class styles are dropped.
  Params.WindowClass.style = CS_DBLCLKS;
  TBorderIcons icons = FBorderIcons;
  switch (FBorderStyle) {
    case bsNone:
      // A top-level window without WS_POPUP would be an overlapped one, which gets a caption even
      // if none is asked for.
      if (topLevel) Params.Style |= WS_POPUP;
      icons = {};
      break;
    case bsSingle:
    case bsToolWindow: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      // The product of two sets is their intersection: a dialog keeps at most the system menu and
      // the help button, whatever FBorderIcons holds.
      icons = icons * TBorderIcons{biSystemMenu, biHelp};
      Params.WindowClass.style |= CS_SAVEBITS;
      break;
  }
  if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) {
    Params.ExStyle = WS_EX_TOOLWINDOW;
    icons = icons * TBorderIcons{biSystemMenu};
  }
  // bsNone is listed for the sake of FWindowState, so that a borderless form can start maximized;
  // its icons were emptied above.
  if (FBorderStyle == bsSingle || FBorderStyle == bsSizeable || FBorderStyle == bsNone) {
    if (icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
    if (icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    if (FWindowState == wsMinimized)
      Params.Style |= WS_MINIMIZE;
    else if (FWindowState == wsMaximized)
      Params.Style |= WS_MAXIMIZE;
  } else {
    // Dialogs and tool windows always open at normal size. The field itself is changed, so an
    // earlier wsMaximized does not come back if BorderStyle changes later.
    FWindowState = wsNormal;
  }
  if (icons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
  if (icons.Contains(biHelp)) Params.ExStyle |= WS_EX_CONTEXTHELP;
  if (topLevel && FFormStyle == fsStayOnTop) Params.ExStyle |= WS_EX_TOPMOST;
  // A layered window stays invisible until its attributes are set, which CreateWnd does through
  // ApplyLayering.
  if (topLevel && (FAlphaBlend || FTransparentColor)) Params.ExStyle |= WS_EX_LAYERED;
}

void TCustomForm::CreateWnd() {
  inherited::CreateWnd();
  ApplyLayering();
  // The program's icon on the caption; a dialog frame shows none.
  if (!FParent && !GetParentWindow() && FBorderStyle != bsDialog) {
    SendMessage(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ApplicationIconHandle(false)));
    SendMessage(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ApplicationIconHandle(true)));
  }
}

// Brings the live window in line with the four blending fields. Without a handle it does nothing,
// and CreateWnd calls it again once there is one.
void TCustomForm::ApplyLayering() {
  if (!HandleAllocated() || FParent) return;
  LONG exStyle = GetWindowLong(FHandle, GWL_EXSTYLE);
  if (FAlphaBlend || FTransparentColor) {
    // The style must come first: SetLayeredWindowAttributes fails on a window that is not layered.
    SetWindowLong(FHandle, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    // The flags decide which values count. With AlphaBlend on and TransparentColor off, just
    // LWA_ALPHA is set and the colour passed below is ignored.
    DWORD flags = (FAlphaBlend ? LWA_ALPHA : 0) | (FTransparentColor ? LWA_COLORKEY : 0);
    SetLayeredWindowAttributes(FHandle, ColorToRGB(FTransparentColorValue), FAlphaBlend ? FAlphaBlendValue : 255, flags);
  } else if (exStyle & WS_EX_LAYERED) {
    SetWindowLong(FHandle, GWL_EXSTYLE, exStyle & ~static_cast<LONG>(WS_EX_LAYERED));
  }
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (FAlphaBlend == Value) return;
  FAlphaBlend = Value;
  ApplyLayering();
}

void TCustomForm::SetAlphaBlendValue(Byte Value) {
  if (FAlphaBlendValue == Value) return;
  FAlphaBlendValue = Value;
  ApplyLayering();
}

void TCustomForm::SetTransparentColor(bool Value) {
  if (FTransparentColor == Value) return;
  FTransparentColor = Value;
  ApplyLayering();
}

void TCustomForm::SetTransparentColorValue(TColor Value) {
  if (FTransparentColorValue == Value) return;
  FTransparentColorValue = Value;
  ApplyLayering();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // Frame styles and icons are worked out in CreateParams, so a change needs a new window.
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (FFormStyle == Value) return;
  // Thrown before the field is set, so the form keeps its former style.
  if (Value == fsMDIChild || Value == fsMDIForm) throw EInvalidOperation("Multiple document forms are not supported");
  FFormStyle = Value;
  // Topmost can be switched on a live window without making it again. With no handle yet,
  // CreateParams adds WS_EX_TOPMOST from the field.
  if (HandleAllocated() && !FParent)
    SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Takes effect when the form next shows, in ApplyPosition; a form already on the screen does not
// move.
void TCustomForm::SetPosition(TPosition Value) {
  FPosition = Value;
}

// A showing window is asked directly, because the user can minimize or maximize it without
// FWindowState changing. A hidden form reports the stored value.
TWindowState TCustomForm::GetWindowState() {
  if (HandleAllocated() && FShowing) {
    if (IsIconic(FHandle)) return wsMinimized;
    if (IsZoomed(FHandle)) return wsMaximized;
    return wsNormal;
  }
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  FWindowState = Value;
  // For a hidden form the stored value is enough: CMShowingChanged picks the show command from it.
  if (HandleAllocated() && FShowing)
    ShowWindow(FHandle, Value == wsMinimized ? SW_MINIMIZE : Value == wsMaximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
}

TRect TCustomForm::GetClientRect() {
  // A minimized window keeps its restored client size.
  if (HandleAllocated() && IsIconic(FHandle)) return ClientRectFromStyles();
  return inherited::GetClientRect();
}

// ---- Showing ------------------------------------------------------------------------------------

void TCustomForm::SetVisible(bool Value) {
  if (FFormState.Contains(fsCreating)) {
    if (Value)
      FFormState.Include(fsVisible);
    else
      FFormState.Exclude(fsVisible);
    return;
  }
  inherited::SetVisible(Value);
}

void TCustomForm::UpdateShowing() {
  if (FFormState.Contains(fsCreating)) return;
  inherited::UpdateShowing();
}

// Also brings forward a form that is already visible. SWP_NOACTIVATE is left out, so the form
// becomes active too.
void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
  if (HandleAllocated() && !FParent) SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Each time the form shows: a form centred on another comes up over where that one is now. A
// form larger than the work area (a tall one on a screen the desktop enlarges) is made as large
// as the work area: its caption and the buttons along its bottom stay in reach.
void TCustomForm::ApplyPosition() {
  if (FParent) return;
  TRect area = Screen() ? Screen()->GetWorkAreaRect() : TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (FWidth > area.Width() || FHeight > area.Height()) {
    const Integer width = std::min(FWidth, area.Width()), height = std::min(FHeight, area.Height());
    // In a work area of 1280 by 720, a form of 900 by 1000 at (500, 100) becomes 900 by 720 at
    // (380, 0): moved just far enough to fit.
    SetBounds(std::max(area.Left, std::min(FLeft, area.Right - width)),
              std::max(area.Top, std::min(FTop, area.Bottom - height)), width, height);
  }
  auto centreOn = [&](const TRect& r) {
    // Centring 320 by 240 on {200, 100, 1000, 700} gives x = 200 + (800 - 320) / 2 = 440 and y =
    // 100 + (600 - 240) / 2 = 280.
    Integer x = r.Left + (r.Width() - FWidth) / 2;
    Integer y = r.Top + (r.Height() - FHeight) / 2;
    // Kept on the screen, its caption first.
    x = std::max(area.Left, std::min(x, area.Right - FWidth));
    // The max comes last, so the top edge wins if the two limits ever conflict.
    y = std::max(area.Top, std::min(y, area.Bottom - FHeight));
    SetBounds(x, y, FWidth, FHeight);
  };
  TForm* mainForm = Application() ? Application()->GetMainForm() : nullptr;
  switch (FPosition) {
    case poScreenCenter: centreOn(area); break;
    // The centre is the desktop's, but centreOn still keeps the form within the work area.
    case poDesktopCenter: centreOn(Screen() ? Screen()->GetDesktopRect() : area); break;
    case poMainFormCenter:
      if (mainForm && mainForm != this)
        centreOn(mainForm->GetBoundsRect());
      else
        centreOn(area);
      break;
    // Falls back in turn from the owning form to the main form to the work area. An owner that is
    // not a form, such as the application, counts as none.
    case poOwnerFormCenter:
      if (auto* owner = dynamic_cast<TCustomForm*>(GetOwner()); owner && owner != this)
        centreOn(owner->GetBoundsRect());
      else if (mainForm && mainForm != this)
        centreOn(mainForm->GetBoundsRect());
      else
        centreOn(area);
      break;
    // Other positions keep the form's own bounds, apart from the fitting above.
    default: break;
  }
}

// FShowing already holds the new state here. fsShowing marks that OnShow or OnHide is running; a
// handler that changes Visible comes back into this method and gets the exception, which is thrown
// before the flag is touched, so the outer call still clears it.
void TCustomForm::CMShowingChanged(TMessage&) {
  if (FFormState.Contains(fsShowing)) throw EInvalidOperation("Cannot change Visible in OnShow or OnHide");
  FFormState.Include(fsShowing);
  try {
    if (FShowing) {
      try {
        DoShow();
      } catch (...) {
        if (Application()) Application()->HandleException(this);
      }
      // Placed after OnShow, so a size or position set by that handler is taken into account.
      ApplyPosition();
      if (FParent) {
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER);
      } else {
        int command = FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                      : FWindowState == wsMinimized ? SW_SHOWMINIMIZED
                                                    : SW_SHOWNORMAL;
        ShowWindow(FHandle, command);
      }
    } else {
      try {
        DoHide();
      } catch (...) {
        if (Application()) Application()->HandleException(this);
      }
      // SW_HIDE would also activate another window; a modal or embedded form is hidden without
      // touching the activation.
      if (FFormState.Contains(fsModal) || FParent)
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      else
        ShowWindow(FHandle, SW_HIDE);
    }
  } catch (...) {
    FFormState.Exclude(fsShowing);
    throw;
  }
  FFormState.Exclude(fsShowing);
}

// ---- Painting -----------------------------------------------------------------------------------

void TCustomForm::WMPaint(TMessage& Message) {
  // The flag is meant for the inherited handler alone and is taken off again even when painting
  // throws.
  FControlState.Include(csCustomPaint);
  try {
    InheritedMessage(Message);
  } catch (...) {
    FControlState.Exclude(csCustomPaint);
    throw;
  }
  FControlState.Exclude(csCustomPaint);
}

void TCustomForm::PaintWindow(HDC DC) {
  FCanvas->PaintOn(DC, [this] { Paint(); });
}

void TCustomForm::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  // An application without a title takes the main form's caption; once it has one, later captions
  // leave it alone.
  if (Application() && Application()->GetMainForm() == this && Application()->GetTitle().empty())
    Application()->SetTitle(GetText());
}

void TCustomForm::WMGetMinMaxInfo(TMessage& Message) {
  // The default handler goes first to fill in the system's limits. A constraint of 0 means no
  // limit and leaves the system's value in place.
  DefaultHandler(Message);
  auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
  TSizeConstraints* c = GetConstraints();
  if (c->GetMinWidth() > 0) info->ptMinTrackSize.X = c->GetMinWidth();
  if (c->GetMinHeight() > 0) info->ptMinTrackSize.Y = c->GetMinHeight();
  if (c->GetMaxWidth() > 0) info->ptMaxTrackSize.X = c->GetMaxWidth();
  if (c->GetMaxHeight() > 0) info->ptMaxTrackSize.Y = c->GetMaxHeight();
}

// The colour scheme changed: every control of the form makes its brushes again.
void TCustomForm::WMSysColorChange(TMessage& Message) {
  DefaultHandler(Message);
  Perform(CM_SYSCOLORCHANGE, 0, 0);
}

// The system uses the low four bits of WParam itself, so they are masked off before the
// comparison. Other commands, and the minimize command of other forms, go to the default handler.
void TCustomForm::WMSysCommand(TMessage& Message) {
  // The main form's minimize button minimizes the application, as the framework does.
  if ((Message.WParam & 0xFFF0) == SC_MINIMIZE && Application() && Application()->GetMainForm() == this) {
    Application()->Minimize();
    return;
  }
  DefaultHandler(Message);
}
