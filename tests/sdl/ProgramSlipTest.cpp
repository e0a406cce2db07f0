// A slip in the clip editor, as a person makes it: a start time emptied and the editor left by a
// click on one of its buttons. The error box and then the log window stand over the editor and
// every other window of the program waits for them; the editor comes back usable, with the slip
// undone and what was typed before it kept; Esc closes it; a click and Enter on the main window
// then reach the main window only (never the closed editor), and the list stays as it was. And
// where the keys go each time the editor opens on its Effect page.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "MediaFixture.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/AppWindows.h"
#include "app/Log.h"
#include "app/Main.h"
#include "app/VideoEdit.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "user/User.h"

namespace {

constexpr const char* kTwoSeconds =
    "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -f lavfi -i sine=duration=2 "
    "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest";

// The titles of the program's shown windows, and of those among them that take input.
struct TWindowsUp {
  std::vector<std::string> Shown, Enabled;
};

TWindowsUp WindowsUp() {
  TWindowsUp up;
  EnumThreadWindows(GetCurrentThreadId(), [](HWND window, LPARAM data) -> BOOL {
    if (!IsWindowVisible(window)) return TRUE;
    char title[128] = {};
    GetWindowText(window, title, sizeof title);
    auto* list = reinterpret_cast<TWindowsUp*>(data);
    list->Shown.push_back(title);
    if (IsWindowEnabled(window)) list->Enabled.push_back(title);
    return TRUE;
  }, reinterpret_cast<LPARAM>(&up));
  return up;
}

// The title of the top-level window that holds the keyboard focus ("" when none does).
std::string FocusedWindow() {
  HWND focus = GetFocus();
  if (!focus) return "";
  char title[128] = {};
  GetWindowText(GetAncestor(focus, GA_ROOT), title, sizeof title);
  return title;
}

}  // namespace

class ProgramSlip : public ProgramUnderOpenbox {
 protected:
  // Clicks into a trim edit, waits until it has the keys and selects what it holds (Ctrl+A).
  void SelectAllOf(XDriver& x, TWbMaskEdit* TFormVideoEdit::*Edit) {
    x.Click(Program().Ask<POINT>([&] { return ControlPoint(FormVideoEdit->*Edit); }));
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([&] { return GetFocus() == (FormVideoEdit->*Edit)->GetHandle(); });
    })) << "the edit did not take the keys";
    x.Hold("Control_L", true);
    x.Key("a");
    x.Hold("Control_L", false);
  }
  void TypeTime(XDriver& x, TWbMaskEdit* TFormVideoEdit::*Edit, const std::string& text) {
    SelectAllOf(x, Edit);
    x.Type(text);
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<String>([&] { return (FormVideoEdit->*Edit)->GetText(); }) == text;
    })) << "the time was not typed";
  }
  // Empties the start time and leaves the edit by a click on `button`: the error box stands over
  // the editor with every other window waiting, Enter brings the log window up the same way, and
  // its Cancel brings the editor back, in front and taking the keys, with the emptying undone.
  void SlipOnTheStart(XDriver& x, TButton* TFormVideoEdit::*button, const std::string& start) {
    SelectAllOf(x, &TFormVideoEdit::edtStart);
    x.Key("BackSpace");
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<String>([] { return FormVideoEdit->edtStart->GetText(); }).find('0') == String::npos;
    })) << "the start time was not emptied";
    x.Click(Program().Ask<POINT>([&] { return ControlPoint(FormVideoEdit->*button); }));
    ASSERT_NE(WaitForTitle(x, "Error"), 0u) << "no error box";
    ExpectInFront(x, "Error", "Edit", true);
    ExpectScreenShowsWhatWasPainted(x, "error-box");
    EXPECT_EQ(Program().Ask<TWindowsUp>(WindowsUp).Enabled, std::vector<std::string>{"Error"})
        << "windows besides the box take input";
    ClickMainBeside(x, "Error", "Edit");
    x.Key("Return");
    ASSERT_NE(WaitForTitle(x, "Log"), 0u) << "no log window";
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Error") == 0; })) << "the error box stayed";
    ExpectInFront(x, "Log", "Edit", true);
    EXPECT_EQ(Program().Ask<TWindowsUp>(WindowsUp).Enabled, std::vector<std::string>{"Log"})
        << "windows besides the log take input";
    ClickMainBeside(x, "Log", "Edit");
    x.Click(Program().Ask<POINT>([] { return ControlPoint(dynamic_cast<TControl*>(FormLog->FindComponent("Cancel"))); }));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Log") == 0; })) << "the log window stayed";
    ExpectInFront(x, "Edit", MainTitle(), true);
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<std::string>(FocusedWindow) == "Edit"; }))
        << "the editor does not take the keys";
    EXPECT_EQ(Program().Ask<String>([] { return FormVideoEdit->edtStart->GetText(); }), start)
        << "the emptying was not undone";
    EXPECT_EQ(Program().Ask<TWindowsUp>(WindowsUp).Enabled, std::vector<std::string>{"Edit"});
    ExpectScreenShowsWhatWasPainted(x, "editor-back");
  }
};

TEST_F(ProgramSlip, AnEmptiedStartTimeLeavesEveryWindowUsable) {
  Make(Folder().File("clip.mp4"), kTwoSeconds);
  GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File("clip.mp4"));
  const POINT trim = CommandButtonPoint(FormMain, "Trim");
  const POINT row = FileRowPoint(FormMain->FrameFileList, 0);
  const std::string main = MainTitle();
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    // The steps as they were reported: Cancel clicked after the slip, Esc, a click and Enter on
    // the main window.
    x.Click(row);
    x.Click(trim);
    ASSERT_NE(WaitForTitle(x, "Edit"), 0u) << "no clip editor";
    SlipOnTheStart(x, &TFormVideoEdit::ButtonCancel, "00:00:00.000");
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "Esc left the editor up";
    ExpectInFront(x, main, "", false);
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<std::string>(FocusedWindow) == main; }))
        << "the keys do not go to the main window";
    x.Click(row);
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([] {
        return FormMain->FrameFileList->GetSelectedRow() == 0 || WindowsUp().Shown.size() > 1;
      });
    })) << "the click on the list did nothing";
    EXPECT_EQ(Program().Ask<TWindowsUp>(WindowsUp).Shown, std::vector<std::string>{main})
        << "a click on the main window showed another window";
    x.Key("Return");
    // The editor comes again (the Enter reached no closed editor) and keeps a start typed after
    // a slip made while leaving it by OK, and the end typed before the slip.
    x.Click(trim);
    ASSERT_NE(WaitForTitle(x, "Edit"), 0u) << "no clip editor the second time";
    EXPECT_EQ(Program().Ask<int>([] { return GlobalVideoList->GetCount(); }), 1) << "the list lost its row";
    TypeTime(x, &TFormVideoEdit::edtEnd, "00:00:01.500");
    TypeTime(x, &TFormVideoEdit::edtStart, "00:00:00.250");
    SlipOnTheStart(x, &TFormVideoEdit::ButtonOK, "00:00:00.250");
    EXPECT_EQ(Program().Ask<String>([] { return FormVideoEdit->edtEnd->GetText(); }), "00:00:01.500")
        << "the end typed before the slip was lost";
    TypeTime(x, &TFormVideoEdit::edtStart, "00:00:00.500");
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->ButtonOK); }));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "OK left the editor up";
    ExpectInFront(x, main, "", false);
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<String>([] { return FileRowText(FormMain->FrameFileList, 0, 2); }) == "00:00:01.000";
    })) << "the trim was not kept";
  }));
  EXPECT_EQ(GlobalVideoList->GetCount(), 1);
}

// Opened by the Effect command, the editor starts at the brightness slider, also after it was
// closed with the volume taking the keys, and Tab goes on to the contrast and the volume.
TEST_F(ProgramSlip, TheEffectPageStartsAtTheBrightnessEachTime) {
  Make(Folder().File("clip.mp4"), kTwoSeconds);
  GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File("clip.mp4"));
  const POINT effect = CommandButtonPoint(FormMain, "Effect");
  const POINT row = FileRowPoint(FormMain->FrameFileList, 0);
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    auto keysGoTo = [&](TWbTrackBar* TFormVideoEdit::*Bar) {
      return x.WaitFor([&] { return Program().Ask<bool>([&] { return GetFocus() == (FormVideoEdit->*Bar)->GetHandle(); }); });
    };
    for (int round = 1; round <= 2; ++round) {
      x.Click(row);
      x.Click(effect);
      ASSERT_NE(WaitForTitle(x, "Edit"), 0u) << "no clip editor, round " << round;
      EXPECT_TRUE(keysGoTo(&TFormVideoEdit::trbBrightness)) << "round " << round;
      x.Key("Tab");
      EXPECT_TRUE(keysGoTo(&TFormVideoEdit::trbContrast)) << "round " << round;
      x.Key("Tab");
      EXPECT_TRUE(keysGoTo(&TFormVideoEdit::trbVolume)) << "round " << round;
      x.Key("Escape");
      EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "Esc left the editor up";
    }
  }));
}

// Text selected by a drag from the Output field into the list, a pause, a click on a row and Crop:
// the clip editor comes up. The field took the mouse at the press; a release routed before the press
// was handled went to the list, the field kept the mouse, and the row and the command never heard
// their clicks.
TEST_F(ProgramSlip, ADragFromAFieldIntoTheListLeavesTheMouseFree) {
  Make(Folder().File("clip.mp4"), kTwoSeconds);
  for (int i = 0; i < 4; ++i) GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File("clip.mp4"));
  const POINT crop = CommandButtonPoint(FormMain, "Crop");
  const POINT row = FileRowPoint(FormMain->FrameFileList, 3);
  POINT mid = FileRowPoint(FormMain->FrameFileList, 3);
  mid.Y += 100;
  TControl* out = dynamic_cast<TControl*>(FormMain->FindComponent("edtOutDir"));
  POINT from = ControlPoint(out);
  from.X -= 150;
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    x.Drag(from, mid);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the user reads what was selected
    x.Click(row);
    x.Click(crop);
    ASSERT_NE(WaitForTitle(x, "Edit"), 0u) << "no clip editor after Crop";
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "Esc left the editor up";
  }));
}

// A start half typed over a trimmed one and Enter: the field refuses it as Tab would, with the box
// and the log window, and the editor stays up with the stored start kept.
TEST_F(ProgramSlip, EnterRefusesAHalfTypedStart) {
  Make(Folder().File("clip.mp4"), kTwoSeconds);
  GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File("clip.mp4"));
  GlobalVideoList->GetInfo(0)->Task->StartTime = 5'000'000;
  const POINT trim = CommandButtonPoint(FormMain, "Trim");
  const POINT row = FileRowPoint(FormMain->FrameFileList, 0);
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    x.Click(row);
    x.Click(trim);
    ASSERT_NE(WaitForTitle(x, "Edit"), 0u) << "no clip editor";
    SelectAllOf(x, &TFormVideoEdit::edtStart);
    x.Type("00:0");
    x.Key("Return");
    ASSERT_NE(WaitForTitle(x, "Error"), 0u) << "Enter took the half-typed start without a word";
    Shot("refused", &x);
    x.Key("Return");
    ASSERT_NE(WaitForTitle(x, "Log"), 0u) << "no log window";
    x.Click(Program().Ask<POINT>([] { return ControlPoint(dynamic_cast<TControl*>(FormLog->FindComponent("Cancel"))); }));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Log") == 0; })) << "the log window stayed";
    EXPECT_NE(x.FindWindow("Edit"), 0u) << "the editor closed";
    EXPECT_EQ(Program().Ask<Int64>([] { return GlobalVideoList->GetInfo(0)->Task->StartTime; }), 5'000'000);
    // Esc abandons the half-typed start, as the mask's message says, and leaves the editor up
    // with its other changes; a second Esc is the editor's Cancel.
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<String>([] { return FormVideoEdit->edtStart->GetText(); }) == "00:00:00.500";
    })) << "Esc did not give the stored start back";
    EXPECT_NE(x.FindWindow("Edit"), 0u) << "Esc closed the editor with the half-typed start";
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "Esc left the editor up";
  }));
  EXPECT_EQ(GlobalVideoList->GetInfo(0)->Task->StartTime, 5'000'000);
}
