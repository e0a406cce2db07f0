/*
 * Drives the clip editor form in tests, on a context filled by hand or on a file probed into a
 * real list. SetUp puts the recording host in place before the forms are made; OpenClip or
 * OpenProbed then fills the shared context and hands it to the editor with the player, and the
 * other helpers act on that open form.
 */
#include "ClipEditorTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "Screenshots.h"
#include "backend/ScriptedInput.h"
#include "rtl/Math.h"

void ClipEditorTest::SetUp() {
  VclTest::SetUp();
  if (const char* saved = std::getenv("TMPDIR")) {
    hadTemporary = true;
    savedTemporary = saved;
  }
  setenv("TMPDIR", temporary.Path().c_str(), 1);
  SetCoreHost(&host);
  CreateMainForm();
  Application()->CreateForm(editor);
  forms.push_back(editor);
  editor->SetLeft(20);
  editor->SetTop(20);
}

void ClipEditorTest::TearDown() {
  if (editor && editor->GetVisible()) editor->Close();
  VclTest::TearDown();
  // Cleared only after the base class has torn down, so the host stays in place until then.
  SetCoreHost(nullptr);
  if (hadTemporary)
    setenv("TMPDIR", savedTemporary.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

void ClipEditorTest::OpenClip(const String& Path, Integer Width, Integer Height, Int64 Duration) {
  context.Path = Path;
  context.HasVideo = Width > 0;
  context.Width = Width;
  context.Height = Height;
  context.Duration = Duration;
  context.Task = &task;
  // Zero counts as unset here and for the crop: values a test gave beforehand stay, otherwise a
  // 640 x 480 file gets the crop {0, 0, 640, 480}.
  if (task.EndTime == 0) task.EndTime = Duration;
  if (context.HasVideo && task.Crop == TRect{}) task.Crop = TRect{0, 0, Width, Height};
  editor->Show();
  editor->Open(&player, &context);
  Settle();
}

void ClipEditorTest::SendSelection(Integer Left, Integer Top, Integer Right, Integer Bottom) {
  int32_t rect[4] = {Left, Top, Right, Bottom};
  // SendMessage returns only once the form has handled the message, so the local array can be
  // passed by address.
  SendMessage(editor->GetHandle(), WM_SELRECT, reinterpret_cast<WPARAM>(rect), 0);
}

POINT ClipEditorTest::At(TControl* Control, Integer X, Integer Y) {
  TPoint p = Control->ClientToScreen({X, Y});
  return {p.X, p.Y};
}

TRect ClipEditorTest::SpinCrop() const {
  return TRect{Integer(Round(editor->speLeft->GetValue())), Integer(Round(editor->speTop->GetValue())),
               Integer(Round(editor->speRight->GetValue())), Integer(Round(editor->speBottom->GetValue()))};
}

bool ClipEditorRealTest::MakeClip(const String& Path, const String& Inputs) {
  const String command = "ffmpeg -nostdin -loglevel error -y " + Inputs + " '" + Path + "'";
  return std::system(command.c_str()) == 0;
}

Integer ClipEditorRealTest::Probe(const String& Path) {
  if (!list) list = std::make_unique<TVideoList>(dir.File("configure.ini"));
  const Integer before = list->GetCount();
  TMediaInfo info;
  list->AddFile(&info, Path);
  // The new row's index is the old count: with two files already listed, a successful add returns
  // 2.
  return list->GetCount() > before ? before : -1;
}

void ClipEditorRealTest::FillContext(Integer Row) {
  TVideoInfo* video = list->GetInfo(Row);
  stored = video->Task;
  context.Path = list->GetPath(Row);
  context.HasVideo = video->HasVideo;
  context.Width = video->Width;
  context.Height = video->Height;
  context.Duration = video->Duration;
  // This is the list's own task, not the fixture's, so the list must outlive the editor's use of
  // the context.
  context.Task = stored;
}

void ClipEditorRealTest::OpenProbed(const String& Path) {
  list.reset();
  const Integer row = Probe(Path);
  ASSERT_GE(row, 0);
  FillContext(row);
  editor->Show();
  editor->Open(&player, &context);
  Settle();
}

bool ClipEditorRealTest::WaitFor(const std::function<bool()>& Done, int Milliseconds) {
  // Only the sleeps are counted, 500 rounds at the default 5000, so slow rounds make the real wait
  // longer.
  for (int waited = 0; waited < Milliseconds; waited += 10) {
    Settle();
    if (Done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return Done();
}

double ClipEditorRealTest::PictureLevel() {
  Integer size = 0, w = 0, h = 0;
  // The call without a buffer yields the size to allocate; no picture gives -1.
  player.GetSnapshot(nullptr, size, w, h);
  if (size <= 0) return -1;
  std::vector<Byte> pixels(size_t(size), 0);
  player.GetSnapshot(pixels.data(), size, w, h);
  double sum = 0;
  // Four bytes a pixel: 320 x 240 gives 307200 bytes and 76800 samples.
  for (size_t i = 0; i < pixels.size(); i += 4) sum += pixels[i];
  return sum / (pixels.size() / 4);
}

void ClipEditorRealTest::Drag(TControl* Control, Integer X, Integer Y, Integer Dx, Integer Dy) {
  clock.Advance(1000);  // never a double click
  POINT from = At(Control, X, Y);
  ScriptDrag(from, {from.X + Dx, from.Y + Dy});
  Settle();
}

void ClipEditorRealTest::Shot(const String& Name) { EXPECT_TRUE(SaveWindowShot(editor->GetHandle(), Name)); }
