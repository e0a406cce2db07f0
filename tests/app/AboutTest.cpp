// The about window: the version from the program's resources, the home link opened through the
// shell and the window closed by any click.

#include <gtest/gtest.h>

#include "Screenshots.h"
#include "VclTestSupport.h"
#include "app/About.h"
#include "app/AppHost.h"
#include "core/Global.h"
#include "user/Input.h"
#include "user/ModalResponder.h"
#include "user/Shell.h"
#include "user/WindowPos.h"

namespace {

// Gives each test a main form and an about window, and replaces the shell with a recorder, so that
// clicks on the link can be checked without opening anything. Tests click through simulated mouse
// input and then look at the opened list and the window's visibility.
class AboutTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    CreateMainForm();
    Application()->CreateForm(about);
    forms.push_back(about);
    // ShellExecute reports success with a value above 32, so the default answer of 42 counts as
    // opened, and a test sets shellAnswer to an error code to play a failure.
    SetShellExecuteHandler([this](HWND window, const char* operation, const char* file, const char* parameters,
                                  const char* directory, int show) {
      EXPECT_EQ(window, nullptr);
      EXPECT_EQ(operation, nullptr);
      EXPECT_EQ(parameters, nullptr);
      EXPECT_EQ(directory, nullptr);
      EXPECT_EQ(show, SW_SHOW);
      opened.push_back(file);
      return reinterpret_cast<HINSTANCE>(shellAnswer);
    });
  }
  void TearDown() override {
    // The handler captures this fixture, so it must be gone before the fixture is.
    SetShellExecuteHandler(nullptr);
    VclTest::TearDown();
  }
  void ClickAt(TControl* Control, Integer X, Integer Y) {
    TPoint at = Control->ClientToScreen(TPoint(X, Y));
    InputMouseMove(at);
    InputMouseButton(at, MouseButton::Left, true);
    InputMouseButton(at, MouseButton::Left, false);
    Settle();
  }

  TFormAbout* about = nullptr;
  std::vector<String> opened;
  intptr_t shellAnswer = 42;
};

TEST_F(AboutTest, ShowsTheProgramsVersion) {
  EXPECT_EQ(about->Label2->GetCaption(), "Version 3.0.1.324");
  EXPECT_EQ(about->Label1->GetCaption(), "Converter       ");
  EXPECT_EQ(about->GetCaption(), "About");
  EXPECT_EQ(about->GetClientWidth(), 280);
  EXPECT_EQ(about->GetClientHeight(), 124);
  about->Show();
  Settle();
  EXPECT_TRUE(SaveWindowShot(about->GetHandle(), "app-about"));
}

TEST_F(AboutTest, TheLinkIsTheProgramsHomeAddress) {
  // HomeUrl is global and is put back for the tests that follow. A second form is needed because
  // the one from SetUp was created with the old address.
  const String saved = HomeUrl;
  HomeUrl = "https://www.example.com/tavren/";
  TFormAbout* another = nullptr;
  Application()->CreateForm(another);
  forms.push_back(another);
  EXPECT_EQ(another->lblHome->GetCaption(), "https://www.example.com/tavren/");
  HomeUrl = saved;
}

TEST_F(AboutTest, TheHomeLinkOpensAndAnyOtherClickCloses) {
  about->Show();
  Settle();
  ClickAt(about->lblHome, 3, 3);
  EXPECT_EQ(opened, std::vector<String>{about->lblHome->GetCaption()});
  EXPECT_FALSE(about->GetVisible());

  about->Show();
  Settle();
  ClickAt(about, about->GetClientWidth() - 10, about->GetClientHeight() - 10);
  EXPECT_FALSE(about->GetVisible());
  // The count still stands at 1 from the first click.
  EXPECT_EQ(opened.size(), 1u) << "only the link opens anything";
}

// Without a web browser the click says so in a box over the window, with the address in it; the
// window closes once the box is answered.
TEST_F(AboutTest, TheHomeLinkWithoutABrowserShowsItsAddress) {
  shellAnswer = SE_ERR_NOASSOC;
  TAppHost host(nullptr);
  SetCoreHost(&host);
  std::vector<String> boxes;
  bool aboutUp = false;
  SetModalResponder([&](const ModalRequest& request) {
    boxes.push_back(request.text);
    // Recorded while the box is up, because the about window is closed by the time the checks run.
    aboutUp = about->GetVisible() && GetWindow(request.window, GW_OWNER) == about->GetHandle();
    return IDOK;
  });
  about->Show();
  Settle();
  ClickAt(about->lblHome, 3, 3);
  // Both are reset before the assertions: a failed ASSERT leaves the test at once, and the
  // responder and host refer to locals.
  SetModalResponder(nullptr);
  SetCoreHost(nullptr);
  ASSERT_EQ(boxes.size(), 1u);
  // The line breaks on both sides require the address to stand on a line of its own.
  EXPECT_NE(boxes[0].find("\r\n" + about->lblHome->GetCaption() + "\r\n"), String::npos) << boxes[0];
  EXPECT_NE(boxes[0].find("no web browser"), String::npos) << boxes[0];
  EXPECT_TRUE(aboutUp) << "the box stands over the about window";
  EXPECT_FALSE(about->GetVisible());
}

}  // namespace
