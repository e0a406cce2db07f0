#pragma once
// The clip editor under test: made from its form resource, opened on a task, with the core's
// message boxes recorded instead of shown.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "VclTestSupport.h"
#include "app/VideoEdit.h"
#include "core/VideoList.h"
#include "RecordingHost.h"
#include "tests/rtl/ScratchDir.h"

class ClipEditorTest : public VclTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Opens the editor on a file of that picture size (0 x 0: sound only) and duration, with the
  // task's range Start..End (100 ns), and shows it.
  void OpenClip(const String& Path, Integer Width, Integer Height, Int64 Duration);
  // Sends the form the selection window's message with that rectangle.
  void SendSelection(Integer Left, Integer Top, Integer Right, Integer Bottom);
  POINT At(TControl* Control, Integer X, Integer Y);
  TRect SpinCrop() const;

  // The temporary folder while the test runs: the crop page's stills go through a file there.
  ScratchDir temporary;
  String savedTemporary;
  bool hadTemporary = false;
  TRecordingHost host;
  TMediaPlayer player;
  TTaskInfo task;
  TPlayContext context;
  TFormVideoEdit* editor = nullptr;
};

// The editor over the real engine, on clips the ffmpeg program makes.
class ClipEditorRealTest : public ClipEditorTest {
 protected:
  // Makes a clip with the ffmpeg program; false when it cannot.
  bool MakeClip(const String& Path, const String& Inputs);
  // Probes a file as the main window's Add does and adds it to the list; its row, -1 when it is
  // refused.
  Integer Probe(const String& Path);
  // The context the main window gives the editor for the list's row.
  void FillContext(Integer Row);
  // Probes a file into a list of its own and opens the editor on it.
  void OpenProbed(const String& Path);
  // Runs the loop, on the test clock and on real time for the engine's threads, until Done.
  bool WaitFor(const std::function<bool()>& Done, int Milliseconds = 5000);
  // The mean of the blue bytes of the preview's current picture.
  double PictureLevel();
  void Drag(TControl* Control, Integer X, Integer Y, Integer Dx, Integer Dy);
  void Shot(const String& Name);

  ScratchDir dir;
  std::unique_ptr<TVideoList> list;
  TTaskInfo* stored = nullptr;  // the list's task of the file
};
