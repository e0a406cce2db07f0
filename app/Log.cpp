#include "app/Log.h"

#include "controls/Edit.h"
#include "core/EngineApi.h"
#include "core/GlobalFun.h"
#include "rtl/ClassRegistry.h"
#include "rtl/TypInfo.h"
#include "toolkit/editors/kvButtons.h"
#include "toolkit/editors/kvMemo.h"

TStrings* TFormLog::GetLogLines() { return MemoLog->GetLines(); }

void TFormLog::ShowLog(TStrings* Lines) {
  MemoLog->GetLines()->Assign(Lines);
  // A log is read from its end: what happened last is why it is shown.
  if (TkvCustomInnerMemo* inner = MemoLog->InnerMemo()) {
    inner->HandleNeeded();
    inner->SetSelStart(static_cast<Integer>(inner->GetText().size()));
    inner->Perform(EM_SCROLLCARET, 0, 0);
  }
  ShowModal();
}

void TFormLog::FormCreate(TObject*) {
  lblLogNote->SetCaption("Please save and send log file to us to help us improve!");
}

void TFormLog::SaveClick(TObject*) {
  if (!SaveDialog->Execute()) return;
  const String file = SaveDialog->GetFileName();
  try {
    MemoLog->GetLines()->SaveToFile(file);
  } catch (const Exception& e) {
    // The application's handler is the one showing this window: it cannot show a second failure
    // over its own, so the window says it, and the user can choose another folder.
    LogCoreError("Saving the log into " + file + " failed: " + e.Message());
    ShowError("The log was not saved.\r\n" + e.Message());
  }
}

TAVREN_CLASS_IMPL_PUBLISHED(TFormLog,
    FIELD(MemoLog), FIELD(lblLogNote), FIELD(Save), FIELD(Cancel), FIELD(SaveDialog), METHOD(FormCreate),
    METHOD(SaveClick))

void LogStart() { RegisterClasses({TFormLog::ClassInfo(), TkvMemo::ClassInfo(), TSaveDialog::ClassInfo()}); }
