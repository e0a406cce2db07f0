// The program's side of the conversion core: its boxes, the log window and bitmaps.

#include <gtest/gtest.h>

#include "VclTestSupport.h"
#include "app/AppHost.h"
#include "app/Log.h"
#include "controls/Edit.h"
#include "gdi/Gdi.h"
#include "rtl/SysUtils.h"
#include "toolkit/editors/kvMemo.h"
#include "user/MessageBox.h"
#include "user/ModalResponder.h"
#include "user/User.h"
#include "vcl/Graphics.h"

namespace {

class AppHostTest : public VclTest {
 protected:
  // The main form is made before the log form, and CreateForm fills the log pointer, so each test
  // can hand a ready form to its TAppHost.
  void SetUp() override {
    VclTest::SetUp();
    CreateMainForm();
    Application()->CreateForm(log);
    forms.push_back(log);
  }
  TFormLog* log = nullptr;
};

TEST_F(AppHostTest, BoxesAreTheApplicationsOwn) {
  TAppHost host(log);
  std::vector<ModalRequest> asked;
  // Answers each box in the user's place: the request is kept for the checks below, and IDOK is
  // what ShowMessageBox must hand back.
  SetModalResponder([&](const ModalRequest& request) {
    asked.push_back(request);
    return IDOK;
  });
  EXPECT_EQ(host.ShowMessageBox("Disk full", "Error", TBoxKind::Error), IDOK);
  EXPECT_EQ(host.ShowMessageBox("Done", "Information", TBoxKind::Information), IDOK);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].kind, "MessageBox");
  EXPECT_EQ(asked[0].caption, "Error");
  EXPECT_EQ(asked[0].text, "Disk full");
  // The flags also carry button and other bits, so the icon is masked out before comparing.
  EXPECT_EQ(asked[0].flags & MB_ICONMASK, MB_ICONERROR);
  EXPECT_EQ(asked[1].flags & MB_ICONMASK, MB_ICONINFORMATION);
}

// The log shows scrolled to its newest lines, with the caret after the last.
TEST_F(AppHostTest, TheLogWindowShowsTheLinesModallyFromTheNewest) {
  TAppHost host(log);
  TStringList lines;
  for (int i = 1; i <= 200; ++i) lines.Add(Format("line %d", i));
  log->HandleNeeded();
  // ShowLog blocks in its modal loop, so the close must be queued beforehand; posting needs the
  // handle made above.
  PostMessage(log->GetHandle(), WM_CLOSE, 0, 0);  // the user closes it once it shows
  host.ShowLog(&lines);
  EXPECT_FALSE(log->GetVisible());
  EXPECT_EQ(log->GetLogLines()->GetText(), lines.GetText());
  TkvCustomInnerMemo* inner = log->MemoLog->InnerMemo();
  ASSERT_NE(inner, nullptr);
  // Lines count from 0: a memo left at the top would give 0, while one scrolled to the end of 200
  // lines gives a high number.
  const LRESULT first = inner->Perform(EM_GETFIRSTVISIBLELINE, 0, 0);
  EXPECT_GT(first, 150) << "scrolled to the end, not the top";
  // Passing -1 asks for the caret's line, also counted from 0, hence the count less one.
  EXPECT_EQ(inner->Perform(EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), inner->Perform(EM_GETLINECOUNT, 0, 0) - 1);
}

TEST_F(AppHostTest, ABitmapTakesThePicture) {
  TAppHost host(log);
  TBitmap bitmap;
  HBITMAP section = CreateBitmap(4, 3, 1, 32, nullptr);
  host.SetBitmapImage(&bitmap, section);
  EXPECT_EQ(bitmap.GetWidth(), 4);
  EXPECT_EQ(bitmap.GetHeight(), 3);
  // Nothing is asserted for a target that is no TBitmap; the call just has to return.
  TStringList notABitmap;
  host.SetBitmapImage(&notABitmap, CreateBitmap(2, 2, 1, 32, nullptr));  // freed, not kept
}

}  // namespace
