// The framework's global objects and its units' start and end.

#include "vcl/VclUnits.h"

#include "rtl/ClassRegistry.h"
#include "rtl/GlobalComponents.h"
#include "vcl/ActnList.h"
#include "vcl/AppIcon.h"
#include "vcl/Clipbrd.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Mask.h"
#include "vcl/Forms.h"
#include "vcl/GraphicClasses.h"
#include "vcl/ImgList.h"
#include "vcl/Jpeg.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

namespace {
// VclStart fills these pointers and VclEnd deletes the objects, so callers that can run outside
// that span must test for nullptr, as TTimer::WndProc and TWinControl::WMSetCursor do.
TMouse* gMouse = nullptr;
TScreen* gScreen = nullptr;
TApplication* gApplication = nullptr;
}  // namespace

TMouse* Mouse() { return gMouse; }
TScreen* Screen() { return gScreen; }
TApplication* Application() { return gApplication; }

void VclStart() {
  GraphicsStart();
  ClipbrdStart();
  MenusStart();
  JpegStart();
  ImgListStart();
  StdCtrlsStart();
  ExtCtrlsStart();
  MaskStart();
  ComCtrlsStart();
  DialogsStart();
  RegisterClasses({TBitmap::ClassInfo(), TIcon::ClassInfo(), TJPEGImage::ClassInfo(), TMenuItem::ClassInfo(),
                   TPopupMenu::ClassInfo(), TImageList::ClassInfo(), TDragImageList::ClassInfo()});
  RegisterClasses({TControl::ClassInfo(), TWinControl::ClassInfo(), TCustomControl::ClassInfo(),
                   TGraphicControl::ClassInfo(), TFrame::ClassInfo(), TForm::ClassInfo(), THintWindow::ClassInfo(),
                   TTimer::ClassInfo(), TAction::ClassInfo(), TActionList::ClassInfo()});
  // Each pointer is set only once its constructor has returned: while the TApplication constructor
  // runs, Mouse and Screen already answer but Application still returns nullptr. Screen and
  // application get no owner, so VclEnd has to delete them.
  gMouse = new TMouse;
  gScreen = new TScreen(nullptr);
  gApplication = new TApplication(nullptr);
  RegisterFindGlobalComponentProc(FindGlobalForm);
}

void VclEnd() {
  // The lookup goes first, so that no search for a global component calls FindGlobalForm while the
  // forms and the screen are being freed.
  UnregisterFindGlobalComponentProc(FindGlobalForm);
  // The application's forms may still ask for the screen as they go.
  delete gApplication;
  gApplication = nullptr;
  delete gScreen;
  gScreen = nullptr;
  delete gMouse;
  gMouse = nullptr;
  // The units end after the objects above are gone, and graphics, which started first, ends last.
  AppIconEnd();
  ImgListEnd();
  ClipbrdEnd();
  GraphicsEnd();
}
