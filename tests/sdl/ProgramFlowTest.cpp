// The converter on a desktop with a window manager (openbox, no compositor) and without one, driven
// as a person drives it: after every step the right window is in front, standing over the window
// it came from, and the screen shows what the program painted. A click on the main window while a
// modal window is up leaves the modal window in front; minimizing iconifies the native window and
// restoring brings it back whole (without a window manager, which nothing could restore it from,
// the window stays); closing the main window during a conversion asks first; the
// folder browser's size grip sizes it.

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest-spi.h>

#include "MediaFixture.h"
#include "PageTabs.h"
#include "ProgramDesktop.h"
#include "ScreenPoints.h"
#include "app/AppWindows.h"
#include "app/FormatsAdvance.h"
#include "app/Main.h"
#include "app/Progress.h"
#include "app/VideoEdit.h"
#include "core/Formats.h"
#include "core/Global.h"
#include "core/VideoList.h"
#include "engine/MediaConv.h"
#include "toolkit/inspector/JyInspector.h"
#include "user/Hooks.h"
#include "user/ModalResponder.h"
#include "user/Rects.h"
#include "user/Shell.h"
#include "user/User.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr const char* kClip =
    "-f lavfi -i testsrc2=size=320x240:rate=25:duration=2 -f lavfi -i sine=duration=2 "
    "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest";

// A control of a window by its name (the windows' headers do not all go together).
TControl* Named(TComponent* AOwner, const char* AName) { return dynamic_cast<TControl*>(AOwner->FindComponent(AName)); }

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Clicks into an edit, waits until it has the keys, selects what it holds and types the text over it.
void TypeOver(XDriver& x, ProgramThread& program, const std::function<TControl*()>& edit, const std::string& text) {
  x.Click(program.Ask<POINT>([&] { return ControlPoint(edit()); }));
  EXPECT_TRUE(x.WaitFor([&] {
    return program.Ask<bool>([&] {
      HWND field = dynamic_cast<TWinControl*>(edit())->GetHandle(), focus = GetFocus();
      return focus && (focus == field || IsChild(field, focus));
    });
  })) << "the edit did not take the keys";
  x.Key("Home");
  x.Hold("Shift_L", true);
  x.Key("End");
  x.Hold("Shift_L", false);
  x.Type(text);
}

// The main window's pixels in a screen rectangle, as it painted them.
std::vector<uint32_t> PaintedPixels(const RECT& area) {
  std::vector<uint32_t> pixels;
  PixelSurface surface;
  if (!GetWindowSurface(FormMain->GetHandle(), &surface)) return pixels;
  const RECT window = FormMain->GetBoundsRect();
  for (int y = area.Top; y < area.Bottom; ++y)
    for (int x = area.Left; x < area.Right; ++x) pixels.push_back(surface.Row32(y - window.Top)[x - window.Left]);
  return pixels;
}

}  // namespace

void ProgramDesktopTest::UserConvertsTwoClips() {
  Make(Folder().File("a.mp4"), kClip);
  Make(Folder().File("b.mp4"), kClip);
  const std::string out = Folder().File("out");
  mkdir(out.c_str(), 0755);
  // One output is there already: the run asks before it replaces it.
  Folder().Write("out/a_mp4.wmv", "an older output");
  GlobalVideoList->SetInDir(Folder().Path());
  const std::string openTitle = Application()->GetTitle();
  const std::string main = MainTitle();
  auto* settings = dynamic_cast<TFormOSetting*>(FormMain->FindComponent("FormOSetting"));
  ASSERT_NE(settings, nullptr);
  // The main window's places do not move while the flow runs.
  const POINT add = CommandButtonPoint(FormMain, "Add");
  const POINT trim = CommandButtonPoint(FormMain, "Trim");
  const POINT advance = ControlPoint(Named(FormMain, "Advance"));
  const POINT convert = ControlPoint(Named(FormMain, "Convert"));
  const POINT about = CommandButtonPoint(FormMain, "About");
  // The About button as it looks with the pointer elsewhere.
  const RECT aboutButton{about.X - 12, about.Y - 12, about.X + 12, about.Y + 12};
  UpdateAllWindows();
  const std::vector<uint32_t> aboutAtRest = PaintedPixels(aboutButton);
  const RECT mainBounds = FormMain->GetBoundsRect();

  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    ExpectInFront(x, main, "", false);
    ExpectScreenShowsWhatWasPainted(x, "started");

    // About, closed by the window manager with the pointer gone off the program's windows
    // straight from the button: the button does not stay lit.
    x.Click(about);
    ASSERT_NE(WaitForTitle(x, "About"), 0u) << "no About window";
    ExpectInFront(x, "About", main, true);
    x.MoveTo({about.X, mainBounds.Top - 30});
    x.Close(x.FindWindow("About"));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("About") == 0; })) << "About stayed";
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([&] { return PaintedPixels(aboutButton) == aboutAtRest; });
    })) << "About still looks pointed at";

    // Again, the pointer then placed on the About window, Esc, and the pointer placed off the
    // program's windows (warps, which raise no device motion): once the window is gone the
    // button neither lights up again nor shows its hint.
    x.Click(about);
    const XWindow aboutWindow = WaitForTitle(x, "About");
    ASSERT_NE(aboutWindow, 0u) << "no About window";
    const RECT aboutBounds = x.Geometry(aboutWindow);
    x.WarpTo({(aboutBounds.Left + aboutBounds.Right) / 2, (aboutBounds.Top + aboutBounds.Bottom) / 2});
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("About") == 0; })) << "Esc left About up";
    x.WarpTo({about.X, mainBounds.Top - 30});
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([&] { return PaintedPixels(aboutButton) == aboutAtRest; });
    })) << "About lit up again after its window closed";
    // A late move at the old place would light it again within a moment: it stays at rest.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    EXPECT_TRUE(Program().Ask<bool>([&] { return PaintedPixels(aboutButton) == aboutAtRest; }))
        << "About lit up again a moment after its window closed";

    // Two clips through the open dialog, by their typed names.
    x.Click(add);
    ASSERT_NE(WaitForTitle(x, openTitle), 0u) << "no open dialog";
    ExpectInFront(x, openTitle, main, true);
    ExpectScreenShowsWhatWasPainted(x, "open-dialog");
    ClickMainBeside(x, openTitle, main);
    x.Type("\"a.mp4\" \"b.mp4\"\n");
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<int>([] { return GlobalVideoList->GetCount(); }) == 2; }))
        << "the clips were not added";
    ExpectInFront(x, main, "", false);
    ExpectScreenShowsWhatWasPainted(x, "added");

    // A double click on a row previews the clip in the main window.
    const POINT row = Program().Ask<POINT>([] { return FileRowPoint(FormMain->FrameFileList, 0); });
    x.Click(row);
    x.Click(row);
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>(
          [] { return FormMain->PanelPlay->GetVisible() && FormMain->lblName->GetCaption() == "a.mp4"; });
    })) << "the double click previewed nothing";
    ExpectScreenShowsWhatWasPainted(x, "preview");

    // The clip editor: the range typed on the Trim page and applied.
    x.Click(trim);
    ASSERT_NE(WaitForTitle(x, "Edit"), 0u) << "no clip editor";
    ExpectInFront(x, "Edit", main, true);
    ExpectScreenShowsWhatWasPainted(x, "editor");
    ClickMainBeside(x, "Edit", main);
    TypeOver(x, Program(), [] { return FormVideoEdit->edtStart; }, "00:00:00.500");
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->btnStartApply); }));
    TypeOver(x, Program(), [] { return FormVideoEdit->edtEnd; }, "00:00:01.500");
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->btnEndApply); }));
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<String>([] { return FormVideoEdit->edtEnd->GetText(); }) == "00:00:01.500";
    }));
    ExpectScreenShowsWhatWasPainted(x, "trimmed");

    // The Crop page: the selection's bottom right corner dragged in.
    x.Click(Program().Ask<POINT>([] { return TabPoint(FormVideoEdit->pgcClip, FormVideoEdit->tshCrop); }));
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([] {
        const TRect window = FormVideoEdit->GetCropWindowRect();
        return FormVideoEdit->pgcClip->GetActivePage() == FormVideoEdit->tshCrop && !IsRectEmpty(&window);
      });
    })) << "no selection on the Crop page";
    ExpectScreenShowsWhatWasPainted(x, "crop-page");
    const double right = Program().Ask<double>([] { return double(FormVideoEdit->speRight->GetValue()); });
    const POINT corner = Program().Ask<POINT>([] {
      const TRect window = FormVideoEdit->GetCropWindowRect();
      return ToScreen(FormVideoEdit->PanelCrop, window.Right - 2, window.Bottom - 2);
    });
    EXPECT_TRUE(x.Drag(corner, {corner.X - 40, corner.Y - 30}));
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<double>([] { return double(FormVideoEdit->speRight->GetValue()); }) < right;
    })) << "the corner did not move";
    ExpectScreenShowsWhatWasPainted(x, "cropped");
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->ButtonOK); }));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "the editor stayed";
    ExpectInFront(x, main, "", false);

    // The settings dialog: a frame size chosen from its drop-down.
    x.Click(advance);
    ASSERT_NE(WaitForTitle(x, "Settings"), 0u) << "no settings dialog";
    ExpectInFront(x, "Settings", main, true);
    ExpectScreenShowsWhatWasPainted(x, "settings");
    ClickMainBeside(x, "Settings", main);
    const POINT size = Program().Ask<POINT>([&] {
      TJyInspector* inspector = settings->FrameOFormat->OFormat;
      TJyPropertyItem* item = settings->FrameOFormat->FindComponent("Size") ?
          dynamic_cast<TJyPropertyItem*>(settings->FrameOFormat->FindComponent("Size")) : nullptr;
      if (!item) return POINT{0, 0};
      const TRect value = inspector->RowArea(item, raValueColumn);
      return ToScreen(inspector, value.Left + 20, (value.Top + value.Bottom) / 2);
    });
    ASSERT_NE(size.X, 0) << "no frame size row";
    x.Click(size);
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([&] {
        return settings->FrameOFormat->OFormat->GetSelectedItem() == settings->FrameOFormat->FindComponent("Size");
      });
    })) << "the frame size row was not chosen";
    const std::vector<XWindow> shown = x.TopWindows();
    x.Hold("Alt_L", true);
    x.Key("Down");
    x.Hold("Alt_L", false);
    const XWindow list = WaitForNewTopWindow(x, shown);
    ASSERT_NE(list, 0u) << "the list did not drop down";
    ExpectScreenShowsWhatWasPainted(x, "dropped-down");
    // Its second line, 160x120.
    x.Key("Down");
    x.Key("Return");
    EXPECT_TRUE(x.WaitFor([&] { return NewTopWindows(x, shown).empty(); })) << "the list stayed down";
    x.Click(Program().Ask<POINT>([&] { return ControlPoint(Named(settings, "OK")); }));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Settings") == 0; })) << "the dialog stayed";
    ExpectInFront(x, main, "", false);
    EXPECT_EQ(Program().Ask<int>([] {
      FormatDetail detail;
      GlobalFormats->BuildDetail(detail);
      return int(detail.Width);
    }), 160) << "the frame size chosen was not kept";

    // Convert into the folder (set as the folder box's text): the replace question (OK), the box
    // at the end, Close.
    Program().Run([&] { Named(FormMain, "edtOutDir")->SetText(out); });
    x.Click(convert);
    // The run asks before its window shows: the question stands over the main window.
    ASSERT_NE(WaitForTitle(x, "Information", 60000), 0u) << "no replace question";
    const std::string asker = x.Title(x.TransientFor(x.FindWindow("Information")));
    EXPECT_TRUE(asker == main || asker == "Converter") << "the question stands over \"" << asker << "\"";
    ExpectInFront(x, "Information", asker, true);
    ExpectScreenShowsWhatWasPainted(x, "replace-question");
    ClickMainBeside(x, "Information", asker);
    x.Key("Return");
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([] { return FormProgress->GetRun()->IsFinished(); });
    }, 60000)) << "the run did not end";
    ASSERT_NE(WaitForTitle(x, "Information"), 0u) << "no box at the end";
    ExpectInFront(x, "Information", "Converter", true);
    ExpectScreenShowsWhatWasPainted(x, "finished");
    x.Key("Return");
    ExpectInFront(x, "Converter", main, true);
    ExpectScreenShowsWhatWasPainted(x, "progress-done");
    ClickMainBeside(x, "Converter", main);
    x.Click(Program().Ask<POINT>([] { return ControlPoint(Named(FormProgress, "btnCancel")); }));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Converter") == 0; })) << "the progress window stayed";
    ExpectInFront(x, main, "", false);
    ExpectScreenShowsWhatWasPainted(x, "done");
  }));
  std::vector<String> outputs = FolderEntries(out);
  std::sort(outputs.begin(), outputs.end());
  EXPECT_EQ(outputs, (std::vector<String>{"a_mp4.wmv", "b_mp4.wmv"}));
  EXPECT_GT(std::filesystem::file_size(out + "/a_mp4.wmv"), 100u) << "the older output was not replaced";
  EndProgram();
  EXPECT_TRUE(FileExists(ConfigFile())) << "configure.ini was not written";
}

void ProgramDesktopTest::CloseDuringAConversionAsksFirst() {
  // Long enough to be caught in the middle even while the test waits its turn on a loaded machine;
  // cheap to make.
  Make(Folder().File("long.avi"), "-f lavfi -i testsrc2=size=640x480:rate=25:duration=150 -c:v mpeg4 -q:v 8");
  GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File("long.avi"));
  const std::string out = Folder().File("out");
  mkdir(out.c_str(), 0755);
  const POINT convert = ControlPoint(Named(FormMain, "Convert"));
  const std::string main = MainTitle();
  // One stream: slow enough to be caught in the middle.
  MediaConvSetParts(1);
  EXPECT_TRUE(DriveProgram(
      [&](XDriver& x) {
        Program().Run([&] { Named(FormMain, "edtOutDir")->SetText(out); });
        x.Click(convert);
        // Setting the job up takes long in a sanitizer build.
        ASSERT_NE(WaitForTitle(x, "Converter", 60000), 0u) << "no progress window";
        EXPECT_TRUE(x.WaitFor([&] {
          return Program().Ask<bool>([] { return FormProgress->GetRun()->IsJobRunning(); });
        }, 60000)) << "the conversion did not start";
        ExpectInFront(x, "Converter", main, true);
        ExpectScreenShowsWhatWasPainted(x, "converting");
        // The window manager's close of the main window.
        x.Close(x.FindWindow(main));
        ASSERT_NE(WaitForTitle(x, "Information"), 0u) << "nothing asked";
        ExpectInFront(x, "Information", "Converter", true);
        ExpectScreenShowsWhatWasPainted(x, "asked");
        EXPECT_TRUE(Program().Ask<bool>([] { return FormProgress->GetRun()->IsJobRunning(); }))
            << "the conversion ended before the answer: nothing to cancel";
        x.Key("Return");
      },
      [&] { return Quit(); }))
      << "the program did not end";
  MediaConvSetParts(0);
  EXPECT_EQ(FolderEntries(out), std::vector<String>{}) << "no output, no temporary file";
  EndProgram();
  EXPECT_TRUE(FileExists(ConfigFile())) << "configure.ini was not written";
}

namespace {

// The minimize commands the main window was sent.
std::atomic<int> gMinimizeCommands{0};

LRESULT CountMinimizeCommands(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && FormMain && call->hwnd == FormMain->GetHandle() && call->message == WM_SYSCOMMAND &&
      (call->wParam & 0xFFF0) == SC_MINIMIZE)
    ++gMinimizeCommands;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The timers the program's loops took.
std::atomic<int> gTimers{0};

LRESULT CountTimers(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && wParam == PM_REMOVE && reinterpret_cast<const MSG*>(lParam)->message == WM_TIMER) ++gTimers;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The main window's skinned caption's minimize button; {-1, -1} when there is none.
POINT MinimizeButton() {
  const RECT bounds = FormMain->GetBoundsRect();
  for (int y = bounds.Top + 2; y < bounds.Top + 40; ++y)
    for (int x = bounds.Right - 2; x > bounds.Right - 120; --x)
      if (SendMessage(FormMain->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTMINBUTTON) return {x - 3, y + 3};
  return {-1, -1};
}

}  // namespace

void ProgramDesktopTest::MinimizeAndRestore(bool windowManager) {
  const std::string main = MainTitle();
  const RECT bounds = FormMain->GetBoundsRect();
  const POINT minimize = MinimizeButton();
  ASSERT_GE(minimize.X, 0) << "no minimize button on the caption";
  const XWindow window = X().FindWindow(main);
  gMinimizeCommands = 0;
  HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, CountMinimizeCommands, nullptr, GetCurrentThreadId());
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    x.Click(minimize);
    if (windowManager) {
      EXPECT_TRUE(x.WaitFor([&] { return x.Iconic(window); })) << "the window manager was not asked to iconify";
      x.Activate(window);
    } else {
      // Nothing would show it iconified, nor bring it back: it stays on the screen as it was,
      // minimized by its button or by the program.
      EXPECT_TRUE(x.WaitFor([&] { return gMinimizeCommands == 1; })) << "the button did not minimize";
      Program().Run([] { Application()->Minimize(); });
      EXPECT_FALSE(Program().Ask<bool>([] { return IsIconic(FormMain->GetHandle()) != 0; }));
      EXPECT_NE(x.FindWindow(main), 0u) << "the window left the screen";
    }
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow(main) != 0 && x.Geometry(x.FindWindow(main)) == bounds; }))
        << "not back where it was";
    EXPECT_TRUE(x.WaitFor([&] { return !Program().Ask<bool>([] { return IsIconic(FormMain->GetHandle()) != 0; }); }));
    ExpectInFront(x, main, "", false);
    ExpectScreenShowsWhatWasPainted(x, "restored");
    if (!windowManager) return;
    // The same through the window manager alone, as a task bar does it.
    x.Iconify(window);
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<bool>([] { return IsIconic(FormMain->GetHandle()) != 0; }); }))
        << "the program did not hear of the iconifying";
    x.Activate(window);
    EXPECT_TRUE(x.WaitFor([&] { return !Program().Ask<bool>([] { return IsIconic(FormMain->GetHandle()) != 0; }); }))
        << "the program did not hear of the restoring";
    EXPECT_TRUE(x.WaitFor([&] { return x.Geometry(window) == bounds; }));
    ExpectInFront(x, main, "", false);
    ExpectScreenShowsWhatWasPainted(x, "restored-by-the-window-manager");
  }));
  UnhookWindowsHookEx(hook);
}

// The folder browser's size grip, drawn in its client area, sizes it through the window manager
// as the edges of its skinned frame do.
TEST_F(ProgramUnderOpenbox, TheBrowseDialogsGripSizesIt) {
  const std::string main = MainTitle(), title = "Browse for Folder";
  const POINT browse = ControlPoint(Named(FormMain, "Browse"));
  auto dialog = [] { return Screen()->GetActiveForm(); };
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    x.Click(browse);
    const XWindow window = WaitForTitle(x, title);
    ASSERT_NE(window, 0u) << "the browse dialog did not open";
    ExpectInFront(x, title, main, true);
    const RECT before = x.Geometry(window);
    // The grip fills the client area's bottom-right corner.
    const POINT grip = Program().Ask<POINT>([&] {
      TForm* form = dialog();
      if (!form || form->GetCaption() != title) return POINT{-1, -1};
      RECT client{};
      GetClientRect(form->GetHandle(), &client);
      POINT p{client.Right - 3, client.Bottom - 3};
      ClientToScreen(form->GetHandle(), &p);
      return p;
    });
    ASSERT_GE(grip.X, 0) << "the browse dialog is not the active form";
    // The window manager takes the drag over (and the keys, for Escape) before the pointer moves.
    EXPECT_TRUE(x.Drag(grip, {grip.X + 40, grip.Y + 30}, [&] { return x.KeyboardGrabbed(); }))
        << "the window manager was not asked to size the window";
    EXPECT_TRUE(x.WaitFor([&] {
      const RECT r = x.Geometry(window);
      return r.Width() == before.Width() + 40 && r.Height() == before.Height() + 30;
    })) << "the grip did not size the window";
    EXPECT_TRUE(x.WaitFor([&] {
      return Program().Ask<bool>([&] {
        TForm* form = dialog();
        return form && form->GetWidth() == before.Width() + 40 && form->GetHeight() == before.Height() + 30;
      });
    })) << "the program did not hear of the new size";
    ExpectScreenShowsWhatWasPainted(x, "browse-sized-by-its-grip");
    // The frame is painted where the window grew, never left black.
    const RECT after = x.Geometry(window);
    EXPECT_TRUE(x.WaitFor([&] { return x.Pixel({(after.Left + after.Right) / 2, after.Bottom - 2}) != 0; }))
        << "the frame's bottom edge was not painted";
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow(title) == 0; })) << "the dialog stayed";
  }));
}

// An end typed far past the clip's end (kept as typed, up to the field's longest time), applied and
// kept with OK: the clip editor opened again shows at once what it painted, not the pixels of its
// last showing.
TEST_F(ProgramUnderOpenbox, TheClipEditorOpensAgainWholeAfterAnEndPastTheClip) {
  Make(Folder().File("clip.avi"),
       "-f lavfi -i testsrc=size=320x240:rate=25 -f lavfi -i sine -t 8 -c:v mpeg4 -c:a mp2");
  GlobalVideoList->AddFile(GlobalMediaInfo, Folder().File("clip.avi"));
  const POINT trim = CommandButtonPoint(FormMain, "Trim");
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    x.Click(Program().Ask<POINT>([] { return FileRowPoint(FormMain->FrameFileList, 0); }));
    x.Click(trim);
    ASSERT_NE(WaitForTitle(x, "Edit"), 0u) << "no clip editor";
    TypeOver(x, Program(), [] { return FormVideoEdit->edtEnd; }, "99:99:99.999");
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->btnEndApply); }));
    x.Click(Program().Ask<POINT>([] { return ControlPoint(FormVideoEdit->ButtonOK); }));
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "the editor stayed";
    EXPECT_EQ(Program().Ask<Int64>([] { return GlobalVideoList->GetInfo(0)->Task->EndTime; }),
              Int64(359'999'999) * 10'000)
        << "the end was not kept as typed, up to the longest time the field shows";
    ExpectScreenShowsWhatWasPainted(x, "trimmed-past-the-end");
    x.Click(trim);
    ASSERT_NE(WaitForTitle(x, "Edit"), 0u) << "no clip editor the second time";
    ExpectScreenShowsWhatWasPainted(x, "editor-again");
    x.Key("Escape");
    EXPECT_TRUE(x.WaitFor([&] { return x.FindWindow("Edit") == 0; })) << "the editor stayed";
  }));
}

TEST_F(ProgramUnderOpenbox, AUserConvertsTwoClips) { UserConvertsTwoClips(); }
TEST_F(ProgramWithoutWindowManager, AUserConvertsTwoClips) { UserConvertsTwoClips(); }
TEST_F(ProgramUnderOpenbox, ClosingTheMainWindowDuringAConversionAsksFirst) { CloseDuringAConversionAsksFirst(); }
TEST_F(ProgramWithoutWindowManager, ClosingTheMainWindowDuringAConversionAsksFirst) {
  CloseDuringAConversionAsksFirst();
}
TEST_F(ProgramUnderOpenbox, MinimizeIconifiesAndRestoreBringsTheWindowBackWhole) { MinimizeAndRestore(true); }

// Minimized by its own button, the pointer resting where the button was: the program rests while
// minimized and after it is back, as when the window manager minimizes it. (The button's hover
// watch asked every 10 ms whether the pointer had left a button no longer on the screen.)
TEST_F(ProgramUnderOpenbox, MinimizedByItsOwnButtonTheProgramRests) {
  const POINT minimize = MinimizeButton();
  ASSERT_GE(minimize.X, 0) << "no minimize button on the caption";
  const XWindow window = X().FindWindow(MainTitle());
  // The timers taken in a second; a watch that polls takes a hundred.
  const auto timersInASecond = [] {
    gTimers = 0;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return gTimers.load();
  };
  HHOOK hook = SetWindowsHookEx(WH_GETMESSAGE, CountTimers, nullptr, GetCurrentThreadId());
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    x.Click(minimize);
    ASSERT_TRUE(x.WaitFor([&] { return x.Iconic(window); })) << "the button did not minimize";
    EXPECT_LT(timersInASecond(), 10) << "minimized";
    // Brought back from elsewhere, as from a task bar.
    x.MoveTo({2, 700});
    x.Activate(window);
    ASSERT_TRUE(x.WaitFor([&] { return !x.Iconic(window) && x.FindWindow(MainTitle()) != 0; })) << "not restored";
    EXPECT_LT(timersInASecond(), 10) << "restored";
  }));
  UnhookWindowsHookEx(hook);
}
TEST_F(ProgramWithoutWindowManager, MinimizeLeavesTheWindowOnTheScreen) { MinimizeAndRestore(false); }

// Help double-clicked where no program shows the help: the first click's box waits, the second
// click does not reach the button under it, and one box stands over the main window.
TEST_F(ProgramUnderOpenbox, HelpDoubleClickedShowsOneBox) {
  const TShellExecuteHandler before = SetShellExecuteHandler(
      [](HWND, const char*, const char*, const char*, const char*, int) { return reinterpret_cast<HINSTANCE>(SE_ERR_NOASSOC); });
  const POINT help = CommandButtonPoint(FormMain, "Help");
  EXPECT_TRUE(DriveProgram([&](XDriver& x) {
    x.Click(help);
    x.Click(help);
    ASSERT_NE(WaitForTitle(x, "Information"), 0u) << "no box";
    ExpectInFront(x, "Information", MainTitle(), true);
    ExpectScreenShowsWhatWasPainted(x, "help-box");
    EXPECT_EQ(Program().Ask<int>(InformationBoxes), 1);
    x.Key("Return");
    EXPECT_TRUE(x.WaitFor([&] { return Program().Ask<int>(InformationBoxes) == 0; })) << "a box stayed";
    ExpectInFront(x, MainTitle(), "", false);
  }));
  SetShellExecuteHandler(before);
}

// The program started again with settings it cannot read shows a box over its main window at its
// start, where no script drives it yet. That start is no hang of the test that made it, whatever
// answers boxes meanwhile (one that leaves each to the person): the box is answered, the start
// fails naming it, and returns.
TEST_F(ProgramUnderOpenbox, AStartWithABoxUpNamesTheBoxAndReturns) {
  EndProgram();
  std::ofstream(ConfigFile(), std::ios::trunc) << "root:x:0:0:root:/root:/bin/bash\n";
  const ModalResponder before = SetModalResponder([](const ModalRequest&) { return 0; });
  testing::TestPartResultArray failures;
  {
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    StartProgram();
  }
  SetModalResponder(before);
  ASSERT_GE(failures.size(), 1);
  const std::string said = failures.GetTestPartResult(0).message();
  EXPECT_NE(said.find("The program started with a box up"), std::string::npos) << said;
  EXPECT_NE(said.find("The settings in " + ConfigFile() + " cannot be read"), std::string::npos) << said;
  EXPECT_TRUE(failures.GetTestPartResult(failures.size() - 1).fatally_failed()) << "the start ends the test";
}
