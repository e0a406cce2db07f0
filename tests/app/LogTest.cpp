// The log window: its note, and Save writing the memo's lines where the save dialog points.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "FakeEngine.h"
#include "RecordingHost.h"
#include "Screenshots.h"
#include "VclTestSupport.h"
#include "app/Log.h"
#include "core/GlobalFun.h"
#include "rtl/FileUtils.h"
#include "toolkit/editors/kvMemo.h"
#include "user/ModalResponder.h"
#include "user/User.h"

namespace {

// Each test gets a fresh log form and a scratch folder of its own. The save tests call SaveClick
// directly and answer its dialog through a modal responder, which finds the dialog's name field
// and reads or changes it before returning a button code. They then compare what is on disk, and
// for a failed save also the recorded message box and engine log call.
class LogTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    CreateMainForm();
    Application()->CreateForm(log);
    forms.push_back(log);
    folder = MakeTempFileName("logdir");
    // A folder cannot be made where a file has the same name, so a file at that path has to go
    // first.
    DeleteFile(folder);
    ForceDirectories(folder);
  }
  void TearDown() override {
    // The responders capture locals of the test body by reference, and those are gone by now, so
    // the responder is dropped before anything else.
    SetModalResponder(nullptr);
    DeleteFile(folder + "/log.txt");
    // rmdir removes only an empty folder, hence the deletion of log.txt before it.
    rmdir(folder.c_str());
    VclTest::TearDown();
  }

  TFormLog* log = nullptr;
  String folder;
};

TEST_F(LogTest, SaveWritesTheLinesUnderTheChosenName) {
  EXPECT_EQ(log->lblLogNote->GetCaption(), "Please save and send log file to us to help us improve!");
  log->GetLogLines()->SetText("12:00:01 Started\n12:00:02 Error: disk full\n");
  log->SaveDialog->SetInitialDir(folder);
  String suggested;
  SetModalResponder([&](const ModalRequest& request) {
    EXPECT_EQ(request.kind, "SaveDialog");
    TWinControl* dialog = FindControl(request.window);
    auto* name = dialog ? dynamic_cast<TEdit*>(dialog->FindComponent("FileNameEdit")) : nullptr;
    // Without the name field the dialog is cancelled and suggested stays empty, so the check for
    // log.txt below fails.
    if (!name) return IDCANCEL;
    suggested = name->GetText();
    return IDOK;
  });
  log->SaveClick(nullptr);
  EXPECT_EQ(suggested, "log.txt");
  std::ifstream file(folder + "/log.txt");
  std::stringstream text;
  text << file.rdbuf();
  // The copy reads as the program's own log does: lines ended with LF alone.
  EXPECT_EQ(text.str(), "12:00:01 Started\n12:00:02 Error: disk full\n");

  SetModalResponder([](const ModalRequest&) { return IDCANCEL; });
  // The first save's copy is removed so that a file found afterwards could only come from the
  // cancelled save.
  DeleteFile(folder + "/log.txt");
  log->SaveClick(nullptr);
  EXPECT_FALSE(FileExists(folder + "/log.txt")) << "cancelled: nothing written";
}

// A folder that is missing (or may not be written) keeps no copy: the window says so and why, and
// the log gets the line once it is open again.
TEST_F(LogTest, SaveIntoAFolderThatCannotTakeTheFileSaysWhy) {
  TFakeEngineScope engine;
  TRecordingHost host;
  SetCoreHost(&host);
  log->GetLogLines()->SetText("12:00:01 Started\n");
  // The scratch folder exists but its subfolder "missing" is never made, which gives the "No such
  // file or directory" reason expected below.
  const String target = folder + "/missing/log.txt";
  SetModalResponder([&](const ModalRequest& request) {
    TWinControl* dialog = FindControl(request.window);
    auto* name = dialog ? dynamic_cast<TEdit*>(dialog->FindComponent("FileNameEdit")) : nullptr;
    if (!name) return IDCANCEL;
    name->SetText(target);
    return IDOK;
  });
  log->SaveClick(nullptr);
  // host is a local of this test, so it is unregistered before it goes out of scope.
  SetCoreHost(nullptr);
  EXPECT_FALSE(FileExists(target));
  const String reason = "Cannot create file \"" + target + "\". No such file or directory";
  EXPECT_EQ(host.Boxes, std::vector<String>{"The log was not saved.\r\n" + reason});
  EXPECT_EQ(engine->CallsOf("LogWrite"),
            std::vector<std::string>{"LogWrite(Saving the log into " + target + " failed: " + reason + ")"});
}

TEST_F(LogTest, Screenshot) {
  // Minutes below ten are padded and the clip numbers cycle through 1 to 3: i = 7 gives "20:07:00
  // Converting clip2.avi to WMV".
  for (int i = 0; i < 40; ++i)
    log->GetLogLines()->Add("2026-12-10 20:" + String(i < 10 ? "0" : "") + std::to_string(i) +
                            ":00 Converting clip" + std::to_string(i % 3 + 1) + ".avi to WMV");
  log->Show();
  Settle();
  EXPECT_TRUE(SaveWindowShot(log->GetHandle(), "app-log"));
}

}  // namespace
