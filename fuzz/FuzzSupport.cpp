/*
 * Runs forms through their life for the harnesses: showing, freeing and dropping down each end in
 * the message pump, so work they queue is handled before the next step. An exception while reading
 * a form becomes nullptr, while one that reaches the application aborts unless it is an editor or
 * conversion error. The error handler object and the registry folder last until the process exits.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "rtl/Exceptions.h"
#include "rtl/Reader.h"
#include "rtl/Registry.h"
#include "toolkit/editors/kvDropDownEdit.h"
#include "toolkit/editors/kvEdit.h"
#include "toolkit/foundation/kvControls.h"
#include "user/Painting.h"
#include "user/User.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"

void FuzzPump() {
  MSG msg;
  // The cap ends the loop even if handling each message queues another.
  for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  UpdateAllWindows();
}

TForm* FuzzShowForm(const String& Text) {
  auto* form = new TForm(nullptr, 0);
  try {
    ReadComponentFromText(Text, form);
  } catch (const Exception&) {
    FuzzFreeForm(form);
    return nullptr;
  }
  form->SetBounds(0, 0, 640, 480);
  form->Show();
  FuzzPump();
  FuzzPaintAll(form);
  return form;
}

void FuzzPaintAll(TComponent* Root) {
  TBitmap bitmap;
  bitmap.SetSize(64, 64);
  // Goes through the components Root owns, not its child windows; a control without a parent is
  // skipped.
  for (Integer i = 0; i < Root->GetComponentCount(); ++i)
    if (auto* control = dynamic_cast<TWinControl*>(Root->GetComponents(i)))
      if (control->GetParent()) control->PaintTo(bitmap.GetCanvas()->GetHandle(), 0, 0);
}

void FuzzFreeForm(TForm* Form) {
  delete Form;
  FuzzPump();
}

String FuzzRegistryFile() {
  static const String file = [] {
    // Static because mkdtemp writes the final name into it and the captureless exit handler reads
    // it later.
    static char folder[] = "/tmp/tavren-fuzz-registry-XXXXXX";
    if (!mkdtemp(folder)) {
      std::perror("no folder for the registry");
      std::abort();
    }
    // Must be set before FileName is asked for below, so that the path can fall in the new folder.
    setenv("TAVREN_CONFIG_DIR", folder, 1);
    // The folder goes with the process.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return TRegistry::FileName();
  }();
  return file;
}

namespace {

struct TApplicationErrors : TObject {
  void Raised(TObject*, Exception* E) {
    if (dynamic_cast<EkvEditError*>(E) || dynamic_cast<EConvertError*>(E)) return;
    std::fprintf(stderr, "error raised to the application: %s\n", E->Message().c_str());
    std::abort();
  }
};

}  // namespace

void FuzzWatchApplicationErrors() {
  static TApplicationErrors errors;
  Application()->SetOnException(MakeEvent<&TApplicationErrors::Raised>(&errors));
}

namespace {

// Closes the drop-down whenever it is open, until the harness stops the timer: a drop-down can open
// again while its first loop ends.
struct TDropDownCloser : TObject {
  TkvCustomDropDownEdit* Edit = nullptr;
  void Tick(TObject*) {
    if (Edit->GetDroppedDown()) Edit->SetDroppedDown(false);
  }
};

}  // namespace

void FuzzUseDropDown(TkvCustomDropDownEdit* Edit) {
  TDropDownCloser closer;
  closer.Edit = Edit;
  // Declared after closer, so it is destroyed first and cannot tick into a dead object.
  TkvTimer timer(nullptr);
  timer.SetInterval(1);
  timer.SetOnTimer(MakeEvent<&TDropDownCloser::Tick>(&closer));
  // May not return until the drop-down closes, so the timer has to be running already.
  Edit->SetDroppedDown(true);
  FuzzPump();
  timer.SetEnabled(false);
  if (Edit->GetDroppedDown()) Edit->SetDroppedDown(false);
  FuzzPump();
}
