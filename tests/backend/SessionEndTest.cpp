// The end nobody is asked about (a signal): the cause is written at once, as a note, every
// top-level window of the thread hears of it before the quit, and a box that is up ends.

#include <string>
#include <vector>

#include "BackendFixture.h"
#include "user/ProgramEnd.h"
#include "user/SessionEnd.h"

namespace {

std::vector<std::string> gEndLines;

void KeepEndLine(const char* Line, bool Failure) { gEndLines.push_back(std::string(Failure ? "failure: " : "note: ") + Line); }

}  // namespace

TEST_F(BackendTest, EndSessionTellsEveryWindowThenEndsEveryLoop) {
  gEndLines.clear();
  ResetProgramEnd();
  SetEndLogWriter(KeepEndLine);
  HWND shown = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(100, 100, 400, 300), RGB(255, 255, 255));
  HWND hidden = Create(WS_OVERLAPPEDWINDOW, Bounds(150, 150, 200, 100), RGB(255, 255, 255));
  Pump();
  log.clear();
  // The signal comes while a question is up.
  SetModalResponder([](const ModalRequest&) {
    EndSession("the signal SIGTERM");
    return 0;
  });
  EXPECT_EQ(MessageBox(shown, "Cancel conversion?", "Information", MB_OKCANCEL), 0) << "the box ends unanswered";
  SetModalResponder(nullptr);
  for (HWND window : {shown, hidden}) {
    const std::vector<Seen> told = MessagesOf(window, WM_ENDSESSION);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].wParam, static_cast<WPARAM>(TRUE));
  }
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT)) << "the loops outside end too";
  EXPECT_EQ(gEndLines, std::vector<std::string>{"note: The program ends: the signal SIGTERM"});
  SetEndLogWriter(nullptr);
  ResetProgramEnd();
}
