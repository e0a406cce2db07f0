// A conversion run of the queue: the order of the engine calls, the figures the window shows,
// files skipped for a reason (named when the run ends) and cancelling, over a scripted engine;
// then whole runs over the real engine, checked with ffprobe.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <unistd.h>

#include "RecordingHost.h"
#include "VclTestSupport.h"
#include "FakeEngine.h"
#include "MediaFixture.h"
#include "app/ProgressRun.h"
#include "core/Formats.h"
#include "core/VideoList.h"
#include "engine/MediaConv.h"
#include "rtl/FileUtils.h"
#include "tests/rtl/ScratchDir.h"
#include "user/ModalResponder.h"
#include "user/ScreenSaver.h"

namespace {

class ProgressRunTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    SetCoreHost(&host);
    CreateMainForm();
    formats = std::make_unique<TFormats>(kOfferedFormats, dir.File("configure.ini"));
    run = std::make_unique<TProgressRun>(&converter, formats.get());
    run->SetOutDir(dir.Folder());
    run->OnState = MakeEvent<&TStateLog::Add>(&states);
  }
  void TearDown() override {
    SetModalResponder(nullptr);
    run.reset();
    VclTest::TearDown();
    SetCoreHost(nullptr);
  }
  void Choose(const String& Name) {
    for (Integer i = 0; i < formats->GetCount(); ++i)
      if (formats->GetRoot().GetItems(i).GetName() == Name) {
        TFormatSelection selection;
        selection.Format = i;
        formats->SetSelection(selection);
        formats->ApplyDefaults();
        return;
      }
    ADD_FAILURE() << Name;
  }
  // Three files of 10 s to WMV, started.
  void StartThreeToWmv() {
    Choose("WMV");
    Queue("/media/a.avi");
    Queue("/media/b.avi");
    Queue("/media/c.avi");
    run->Start();
  }
  // A queued file of 10 s whose whole range is converted.
  TTaskInfo& Queue(const String& Source, Int64 Start = 0, Int64 End = 100000000) {
    tasks.push_back(std::make_unique<TTaskInfo>());
    TTaskInfo& task = *tasks.back();
    task.OutName = DestinationName(Source);
    task.Crop = TRect{0, 0, 640, 480};
    task.StartTime = Start;
    task.EndTime = End;
    run->AddTask(Source, &task);
    return task;
  }

  struct TStateLog : TObject {
    void Add(Integer State) { Codes.push_back(State); }
    std::vector<Integer> Codes;
  };

  ScratchDir dir;
  TRecordingHost host;
  TMediaConverter converter;
  std::unique_ptr<TFormats> formats;
  std::unique_ptr<TProgressRun> run;
  std::vector<std::unique_ptr<TTaskInfo>> tasks;
  TStateLog states;
};

// ---- Over a scripted engine ------------------------------------------------------------------

TEST_F(ProgressRunTest, ThreeFilesCountUpAndEndOnceAtAHundred) {
  TFakeEngineScope engine;
  StartThreeToWmv();
  EXPECT_EQ(states.Codes, std::vector<Integer>{2});
  std::vector<String> counters;
  for (Integer file = 0; file < 3; ++file) {
    engine->Position = 50000000;  // half of the file
    run->Poll();
    counters.push_back(run->GetFigures().Counter);
    EXPECT_EQ(run->GetFigures().Current, 50);
    EXPECT_DOUBLE_EQ(run->GetFigures().Total, (file * 100 + 50) / 3.0) << "2 of 3 is 66.67, not 66";
    engine->Finished = 1;
    run->Poll();
    engine->Finished = 0;
    // The poll that sees the end shows it: the file full, under its own name.
    EXPECT_EQ(run->GetFigures().Current, 100);
    EXPECT_DOUBLE_EQ(run->GetFigures().Total, (file + 1) * 100 / 3.0);
    EXPECT_EQ(run->GetFigures().Counter, counters.back());
  }
  EXPECT_EQ(counters, (std::vector<String>{"[1/3]", "[2/3]", "[3/3]"}));
  EXPECT_EQ(run->GetFigures().Current, 100);
  EXPECT_EQ(run->GetFigures().Total, 100);
  EXPECT_EQ(run->GetFigures().FileName, "c.avi");
  EXPECT_TRUE(run->IsFinished());
  EXPECT_EQ(states.Codes, (std::vector<Integer>{2, 3}));
  EXPECT_EQ(host.Boxes, std::vector<String>{"All conversion tasks have been finished!"});
  EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), 3u);
  EXPECT_EQ(engine->CallsOf("MediaConv_CreateOutput")[1],
            "MediaConv_CreateOutput(" + dir.Folder() + "b_avi.wmv,asf)");
  run->Poll();
  EXPECT_EQ(host.Boxes.size(), 1u) << "a finished run polls nothing";
}

// The run holds the screen saver off while it converts: not while paused, nor once it has ended
// (before the box that says so waits for the user) or was abandoned.
TEST_F(ProgressRunTest, TheScreenSaverIsHeldOffWhileTheRunConverts) {
  TFakeEngineScope engine;
  std::vector<String> heldAtBoxes;
  host.OnBox = [&heldAtBoxes] { heldAtBoxes.push_back(ScreenSaverHeldFor()); };
  EXPECT_EQ(ScreenSaverHeldFor(), "");
  StartThreeToWmv();
  EXPECT_EQ(ScreenSaverHeldFor(), "Converting video files");
  run->Pause();
  EXPECT_EQ(ScreenSaverHeldFor(), "");
  run->Resume();
  EXPECT_EQ(ScreenSaverHeldFor(), "Converting video files");
  engine->Finished = 1;
  for (Integer file = 0; file < 3; ++file) run->Poll();
  EXPECT_TRUE(run->IsFinished());
  EXPECT_EQ(ScreenSaverHeldFor(), "");
  EXPECT_EQ(heldAtBoxes, std::vector<String>{""}) << "held while the end's box waits for the user";
  engine->Finished = 0;
  run->Start();
  EXPECT_EQ(ScreenSaverHeldFor(), "Converting video files");
  run->Abandon();
  EXPECT_EQ(ScreenSaverHeldFor(), "");
}

// A run stopped at a question or a box converts nothing: a night's batch that waits for an answer
// leaves the screen to lock as the desktop decides. Asked before a job (its output exists), asked
// as a job ends (another file took its name), told that the engine refused a set-up, and told of a
// failure of the engine while following a job: the screen saver is the desktop's meanwhile, and
// held again by the job that starts after.
TEST_F(ProgressRunTest, TheScreenSaverIsNotHeldWhileTheRunsBoxesWait) {
  TFakeEngineScope engine;
  dir.Write("b_avi.wmv", "an earlier output");
  std::vector<String> heldAtBoxes;
  SetModalResponder([&heldAtBoxes](const ModalRequest&) {
    heldAtBoxes.push_back(ScreenSaverHeldFor());
    return IDOK;
  });
  engine->Actions["MediaConv_AddInputFile"] = [&] {
    engine->Codes["MediaConv_CreateOutput"] = engine->Calls.back() == "MediaConv_AddInputFile(/media/c.avi)" ? 2 : 0;
  };
  Choose("WMV");
  for (const char* source : {"/media/a.avi", "/media/b.avi", "/media/c.avi", "/media/d.avi"}) Queue(source);
  run->Start();
  EXPECT_EQ(ScreenSaverHeldFor(), "Converting video files");
  engine->Finished = 1;
  engine->JobResult = erOutputTaken;
  engine->Actions["MediaConv_ReplaceOutput"] = [&] { engine->JobResult = 0; };
  run->Poll();  // a's name was taken: asked; b's output exists: asked
  EXPECT_EQ(heldAtBoxes, (std::vector<String>{"", ""}));
  EXPECT_EQ(ScreenSaverHeldFor(), "Converting video files") << "b converts";
  run->Poll();  // c's set-up refused: told
  engine->Finished = 0;
  EXPECT_EQ(heldAtBoxes, (std::vector<String>{"", "", ""}));
  EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), 3u);
  EXPECT_EQ(ScreenSaverHeldFor(), "Converting video files") << "d converts";
  engine->Codes["MediaConv_GetCurrentPosition"] = 9;
  EXPECT_THROW(run->Poll(), EConvertException);
  EXPECT_EQ(ScreenSaverHeldFor(), "") << "the failure's box waits";
  SetModalResponder(nullptr);
}

TEST_F(ProgressRunTest, SetsEachJobUpInTheEnginesOrder) {
  TFakeEngineScope engine;
  Choose("MP3");
  Queue("/media/a.avi", 10000000, 30000000).Volume = 80;
  run->Start();
  EXPECT_EQ(engine->Calls, (std::vector<std::string>{
                               "MediaConv_AddInputFile(/media/a.avi)",
                               "MediaConv_CreateOutput(" + dir.Folder() + "a_avi.mp3,mp3)",
                               "MediaConv_SetVolume(80)",
                               engine->CallsOf("MediaConv_SetAudio")[0],
                               "MediaConv_SetRange(10000000,20000000)",
                               "MediaConv_Run()",
                           }))
      << "a profile without a picture describes no picture";

  // Keeping the original shape takes the crop rectangle's size.
  TFakeEngineScope again;
  run->ClearTasks();
  Choose("WMV");
  Queue("/media/b.avi").Crop = TRect{10, 20, 330, 260};
  tasks.back()->LetterboxMode = lbKeepOriginal;
  run->Start();
  EXPECT_EQ(again->CallsOf("MediaConv_SetAspect"), std::vector<std::string>{"MediaConv_SetAspect(320,240)"});
  EXPECT_EQ(again->CallsOf("MediaConv_SetCrop"), std::vector<std::string>{"MediaConv_SetCrop(10,20,330,260)"});
}

// A range typed past the file's end (the editor takes any time) is converted to the file's end
// as measured when it was added, and the log says so: asked of the engine as typed, the job
// converted the rest and then read as a source that ended early. A range that starts past the
// end is refused with that reason, not with the engine's.
TEST_F(ProgressRunTest, ARangePastTheFilesEndIsConvertedToItsEnd) {
  TFakeEngineScope engine;
  Choose("WMV");
  TTaskInfo& past = Queue("/media/ten.avi", 9 * 600000000LL, 3 * 36000000000LL);
  past.SourceLength = 10 * 600000000LL;
  EXPECT_EQ(past.TrimmedLength(), 600000000);
  Queue("/media/late.avi", 700000000, 900000000).SourceLength = 600000000;
  run->Start();
  EXPECT_EQ(engine->CallsOf("MediaConv_SetRange"),
            std::vector<std::string>{"MediaConv_SetRange(5400000000,600000000)"});
  std::vector<std::string> notes;
  for (const std::string& call : engine->CallsOf("LogNote"))
    if (call.find("ten.avi") != std::string::npos) notes.push_back(call);
  EXPECT_EQ(notes, std::vector<std::string>{"LogNote(The range of /media/ten.avi ends past the end of the file: "
                                            "converted to its end, 00:10:00.000)"});
  engine->Position = 6000000000;
  engine->Finished = 1;
  run->Poll();
  EXPECT_EQ(run->GetFailures(), std::vector<String>{"late.avi: the selected range starts after the end of the file"});
  // The file skipped shows its own bar empty, not the full bar of the file before it.
  EXPECT_EQ(run->GetFigures().FileName, "late.avi");
  EXPECT_EQ(run->GetFigures().Current, 0);
  EXPECT_EQ(run->GetFigures().Total, 50);
}

// The editor shows a file's length to the nearest millisecond and stores the end as shown: a
// range to that end is the whole file, which the log does not call a range past the end.
TEST_F(ProgressRunTest, ARangeToTheFilesEndAsShownIsNoRangePastIt) {
  TFakeEngineScope engine;
  Choose("WMV");
  Queue("/media/odd.avi", 0, 100230000).SourceLength = 100226667;  // shown as 00:00:10.023
  run->Start();
  EXPECT_EQ(engine->CallsOf("MediaConv_SetRange"), std::vector<std::string>{"MediaConv_SetRange(0,100226667)"});
  EXPECT_EQ(engine->CallsOf("LogNote"), std::vector<std::string>{});
}

TEST_F(ProgressRunTest, FilesThatCannotBeConvertedAreSkippedAndNamedAtTheEnd) {
  dir.Write("same.wmv", "a source in the output folder");
  dir.Write("kept_avi.wmv", "an earlier output");
  TFakeEngineScope engine;
  engine->Actions["MediaConv_AddInputFile"] = [&] {
    engine->Codes["MediaConv_AddInputFile"] = engine->Calls.back() == "MediaConv_AddInputFile(/media/gone.avi)" ? 1 : 0;
    engine->Codes["MediaConv_CreateOutput"] = engine->Calls.back() == "MediaConv_AddInputFile(/media/bad.avi)" ? 2 : 0;
  };
  Choose("WMV");
  Queue(dir.File("same.wmv")).OutName = "same";  // its output is its source
  Queue("/media/empty.avi", 5, 5);                // nothing to convert
  Queue("/media/reversed.avi", 9, 3);
  Queue("/media/unnamed.avi").OutName = "";
  Queue("/media/kept.avi");                       // the user keeps the existing file
  Queue("/media/bad.avi");                        // the engine refuses the set-up
  Queue("/media/gone.avi");                       // removed from the disk since it was added
  const String longName = String(251, 'n') + ".avi";  // its output's name would be 259 bytes
  Queue("/media/" + longName);
  Queue("/media/good.avi");
  std::vector<String> asked;
  SetModalResponder([&](const ModalRequest& request) {
    asked.push_back(request.text);
    run->Poll();  // the box lets timers in: nothing may move meanwhile
    return IDCANCEL;
  });
  run->Start();
  // A source is never offered for replacing; the engine's refusal of a set-up is said at once.
  EXPECT_EQ(asked, (std::vector<String>{"Are you sure you want to replace the exiting file 'kept_avi.wmv'?",
                                        "Converting occured exception\r\nCannot create output file.",
                                        "Converting occured exception\r\nCannot find input file."}));
  EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), 1u);
  EXPECT_EQ(engine->CallsOf("MediaConv_AddInputFile").back(), "MediaConv_AddInputFile(/media/good.avi)");
  EXPECT_EQ(engine->CallsOf("MediaConv_Cancel").size(), 8u) << "each skipped file leaves the engine idle";
  EXPECT_EQ(engine->CallsOf("MediaConv_AddInputFile").size(), 3u) << "nothing is asked of the others";
  EXPECT_EQ(run->GetFigures().Counter, "[9/9]");
  EXPECT_DOUBLE_EQ(run->GetFigures().Total, 0) << "a file not converted adds nothing to the total";
  EXPECT_TRUE(host.Boxes.empty());

  // The last job fails in the engine: its bar stays where it was, the total counts nothing, and
  // the end names everything.
  engine->Position = 30000000;
  run->Poll();
  EXPECT_DOUBLE_EQ(run->GetFigures().Total, 30.0 / 9);
  engine->Finished = 1;
  engine->JobResult = 5;
  run->Poll();
  EXPECT_EQ(run->GetFigures().Current, 30);
  EXPECT_EQ(run->GetFigures().Total, 0);
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_EQ(host.Boxes[0],
            "All conversion tasks have been finished! No file was converted.\r\n\r\nThese files were not converted:"
            "\r\nsame.wmv: the output would replace its own source\r\nempty.avi: the selected range is empty\r\nreversed.avi: the selected range is empty"
            "\r\nunnamed.avi: the destination name is empty"
            "\r\nkept.avi: the existing file was kept\r\nbad.avi: Cannot create output file"
            "\r\ngone.avi: Cannot find input file\r\n" +
                longName + ": the output name would be 259 bytes, more than the 255 a file name may have there"
                           " (File name too long)"
            "\r\ngood.avi: Cannot find/open encoder");
  EXPECT_EQ(states.Codes.back(), 3);
  // The log names each of them too, with its whole path, whether the engine was asked or not; the
  // file the user kept as a note, the others as errors.
  std::vector<std::string> expected, logged;
  for (const String& failure : run->GetFailures())
    expected.push_back((failure.rfind("kept.avi", 0) == 0 ? "LogNote" : "LogWrite") + std::string("(Not converted: ") +
                       (failure.rfind("same.wmv", 0) == 0 ? dir.Folder() : "/media/") + failure + ")");
  for (const std::string& call : engine->CallsOf("Log"))
    if (call.find("(Not converted: ") != std::string::npos) logged.push_back(call);
  EXPECT_EQ(logged, expected);
}

// Files of one name are told apart at the end: files in two folders by their folders, a source
// queued twice (two ranges of one recording) by its place in the queue, which alone differs.
TEST_F(ProgressRunTest, SourcesOfOneNameAreToldApartAtTheEnd) {
  TFakeEngineScope engine;
  Choose("WMV");
  Queue("/media/a/clip.avi", 5, 5);
  Queue("/media/a/clip.avi", 9, 3);
  Queue("/media/b/clip.avi", 5, 5);
  Queue("/media/other.avi");
  run->Start();
  engine->Finished = 1;
  engine->JobResult = 5;
  run->Poll();
  EXPECT_EQ(run->GetFailures(), (std::vector<String>{"a/clip.avi (item 1): the selected range is empty",
                                                     "a/clip.avi (item 2): the selected range is empty",
                                                     "b/clip.avi: the selected range is empty",
                                                     "other.avi: Cannot find/open encoder"}));
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_NE(host.Boxes[0].find("\r\na/clip.avi (item 2): the selected range is empty\r\n"), String::npos)
      << host.Boxes[0];
}

// A file's name shows in the progress window and the end's box as the list shows it: a line break
// neither hides under the bars nor splits a failed file into two lines of the box, a tab shows,
// and a right-to-left override cannot turn one name into another.
TEST_F(ProgressRunTest, NamesShowAsTheListShowsThem) {
  TFakeEngineScope engine;
  Choose("WMV");
  Queue("/media/two\nlines\t.avi", 5, 5);  // nothing to convert: named among the failures
  Queue("/media/\u202e4pm.exe");
  run->Start();
  EXPECT_EQ(run->GetFigures().FileName, "\ufffd4pm.exe");
  engine->Finished = 1;
  engine->JobResult = 5;
  run->Poll();
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_EQ(host.Boxes[0],
            "All conversion tasks have been finished! No file was converted.\r\n\r\nThese files were not converted:"
            "\r\ntwo\u23celines\u21e5.avi: the selected range is empty\r\n\ufffd4pm.exe: Cannot find/open encoder");
}

// A source that ended early leaves an output of what it had: it is no failure, nor told as a
// whole conversion, but named with where it ended (the user may have the rest elsewhere).
TEST_F(ProgressRunTest, ASourceThatEndedEarlyKeepsItsOutputAndSaysWhereItEnded) {
  TFakeEngineScope engine;
  Choose("WMV");
  Queue("/media/cut.mp4", 10000000, 110000000);
  Queue("/media/short.mp4", 50000000, 110000000);
  Queue("/media/whole.mp4");
  run->Start();
  engine->Position = 18400000;
  engine->Finished = 1;
  engine->JobResult = erSourceEnded;
  dir.Write("cut_mp4.wmv", "what the engine wrote");
  run->Poll();
  EXPECT_EQ(run->GetCurrent(), 1);
  EXPECT_LT(run->GetFigures().Current, 100) << "its bar is not filled";
  EXPECT_EQ(run->GetFailures(), std::vector<String>{});
  // Nothing of the range was left: the engine kept nothing.
  engine->Kept = 0;
  run->Poll();
  EXPECT_EQ(run->GetCurrent(), 2);
  engine->JobResult = 0;
  engine->Kept.reset();
  run->Poll();
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_EQ(host.Boxes[0],
            "All conversion tasks have been finished!\r\n\r\nThese files were not converted:\r\nshort.mp4: The "
            "source file ended early, it is damaged or incomplete\r\n\r\nThese sources ended early, they are damaged "
            "or incomplete; each output holds what its source had:\r\ncut.mp4: 00:00:00.840 of 00:00:10.000 "
            "converted, where it ends");
}

// An output the engine wrote from a source with stretches it could not decode is kept, its bar
// filled, and the end names it with how much was lost.
TEST_F(ProgressRunTest, ADamagedSourceIsNamedWithHowMuchWasLost) {
  TFakeEngineScope engine;
  Choose("WMV");
  Queue("/media/damaged.mp4");
  Queue("/media/whole.mp4");
  run->Start();
  engine->Position = 100000000;
  engine->Finished = 1;
  engine->JobResult = erSourceDamaged;
  engine->Damaged = 20400000;
  run->Poll();
  EXPECT_EQ(run->GetFigures().Current, 100);
  EXPECT_EQ(run->GetFailures(), std::vector<String>{});
  engine->JobResult = 0;
  run->Poll();
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_EQ(host.Boxes[0],
            "All conversion tasks have been finished!\r\n\r\nThese sources are damaged; each output holds what could "
            "be decoded:\r\ndamaged.mp4: 00:00:02.040 of 00:00:10.000 could not be decoded");
}

// A file that came under a job's output name while it ran (another copy of the program converting
// the same list) is asked about when the job ends, as before a job: OK replaces it; Cancel, or the
// run ending while asked, keeps both, the output beside it under the name the engine gave, which
// the end of the run names. The job's own result then counts.
TEST_F(ProgressRunTest, AnOutputWhoseNameWasTakenMeanwhileIsAskedAboutAtItsEnd) {
  TFakeEngineScope engine;
  engine->Actions["MediaConv_ReplaceOutput"] = [&] { engine->JobResult = 0; };
  engine->Actions["MediaConv_KeepOutput"] = [&] { engine->JobResult = erSourceDamaged; };
  std::vector<String> asked;
  SetModalResponder([&](const ModalRequest& request) {
    asked.push_back(request.text);
    EXPECT_EQ(run->GetFigures().Current, 100) << "the file asked about is converted";
    run->Poll();  // the box lets timers in: nothing may move meanwhile
    if (asked.size() == 3) run->Abandon();
    return asked.size() == 2 ? IDCANCEL : IDOK;
  });
  Choose("WMV");
  for (const char* source : {"/media/a.avi", "/media/b.avi", "/media/c.avi", "/media/d.avi"}) Queue(source);
  run->Start();
  for (const char* kept : {"", "b_avi (2).wmv", "c_avi (2).wmv"}) {
    engine->KeptPath = dir.File(kept);
    engine->Position = 50000000;
    engine->Finished = 1;
    engine->JobResult = erOutputTaken;
    run->Poll();
    engine->Finished = 0;
  }
  EXPECT_EQ(asked, (std::vector<String>{"Are you sure you want to replace the exiting file 'a_avi.wmv'?",
                                        "Are you sure you want to replace the exiting file 'b_avi.wmv'?",
                                        "Are you sure you want to replace the exiting file 'c_avi.wmv'?"}));
  EXPECT_EQ(engine->CallsOf("MediaConv_ReplaceOutput").size(), 1u);
  EXPECT_EQ(engine->CallsOf("MediaConv_KeepOutput").size(), 2u) << "an OK after the run ended replaces nothing";
  EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), 3u) << "nothing starts after the run ended";
  EXPECT_EQ(run->GetFailures(), std::vector<String>{});
  EXPECT_EQ(run->GetKeptBeside(), (std::vector<String>{"b.avi: b_avi (2).wmv", "c.avi: c_avi (2).wmv"}));
  EXPECT_EQ(run->GetDamaged().size(), 2u) << "the jobs' own results, read again";
  // A run that goes on to its end names the files kept beside others.
  run->ClearTasks();
  engine->Actions.clear();
  Queue("/media/e.avi");
  run->Start();
  engine->KeptPath = dir.File("e_avi (2).wmv");
  engine->Finished = 1;
  engine->JobResult = erOutputTaken;
  engine->Actions["MediaConv_KeepOutput"] = [&] { engine->JobResult = 0; };
  SetModalResponder([](const ModalRequest&) { return IDCANCEL; });
  run->Poll();
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_EQ(host.Boxes[0], "All conversion tasks have been finished!\r\n\r\nAnother file took the output name of these "
                           "while they were converted; each output was kept beside it as:\r\ne.avi: e_avi (2).wmv");
}

// The program ending in a run (a signal): the files after the one being converted are named in
// the log as not converted.
TEST_F(ProgressRunTest, AnEndDuringTheRunLogsTheFilesLeft) {
  TFakeEngineScope engine;
  StartThreeToWmv();
  run->Abandon();
  EXPECT_EQ(engine->CallsOf("LogNote"), std::vector<std::string>{"LogNote(The run ended with the program: 2 files "
                                                                  "were not converted: b.avi, c.avi)"});
  EXPECT_EQ(engine->CallsOf("MediaConv_Cancel").size(), 1u);
}

// The engine's end is seen by the window's poll alone: the next file starts there, however long
// the job has been over.
TEST_F(ProgressRunTest, TheNextFileStartsAtThePollThatSeesTheEnd) {
  TFakeEngineScope engine;
  Choose("WMV");
  Queue("/media/a.avi");
  Queue("/media/b.avi");
  run->Start();
  engine->Finished = 1;
  clock.Advance(1000);
  Settle();
  EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), 1u);
  EXPECT_EQ(run->GetCurrent(), 0);
  run->Poll();
  EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), 2u);
  EXPECT_EQ(run->GetCurrent(), 1);
  EXPECT_EQ(run->GetFigures().Counter, "[1/2]");
}

TEST_F(ProgressRunTest, FiguresStayWithinTheBars) {
  TFakeEngineScope engine;
  Choose("WMV");
  Queue("/media/a.avi", 10000000, 20000000);
  run->Start();
  struct Case {
    Int64 position;
    Integer current;
  } cases[] = {{0, 0}, {10000000, 0}, {13860000, 38}, {15000000, 50}, {20000000, 100}, {90000000, 100}};
  for (const Case& c : cases) {
    engine->Position = c.position;
    run->Poll();
    EXPECT_EQ(run->GetFigures().Current, c.current) << c.position;
    EXPECT_EQ(run->GetFigures().Total, c.current) << c.position << ": one file, both bars alike";
  }
}

// The output folder removed while the first file is converted: that file and the one after it
// are named with the folder, and the engine is not asked to make a file where none can be.
TEST_F(ProgressRunTest, AnOutputFolderRemovedDuringTheRunIsNamed) {
  TFakeEngineScope engine;
  const String out = dir.Folder() + "out/";
  ASSERT_TRUE(ForceDirectories(out));
  run->SetOutDir(out);
  Choose("WMV");
  Queue("/media/a.avi");
  Queue("/media/b.avi");
  run->Start();
  ASSERT_EQ(rmdir(out.c_str()), 0);
  engine->Finished = 1;
  engine->JobResult = erCannotCreateOutput;
  run->Poll();
  const String gone = "the output folder '" + out + "' is gone (No such file or directory)";
  EXPECT_EQ(run->GetFailures(), (std::vector<String>{"a.avi: " + gone, "b.avi: " + gone}));
  EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), 1u);
  ASSERT_EQ(host.Boxes.size(), 1u) << "no box for each file on the way";
  EXPECT_NE(host.Boxes[0].find("b.avi: " + gone), String::npos);
  EXPECT_EQ(engine->CallsOf("LogWrite(Not converted: "),
            (std::vector<std::string>{"LogWrite(Not converted: /media/a.avi: " + gone + ")",
                                      "LogWrite(Not converted: /media/b.avi: " + gone + ")"}))
      << "each file refused is in the log, not only those the engine was asked about";
}

TEST_F(ProgressRunTest, CancelStopsTheJobOrGivesUpAfterTheTimeLimit) {
  TFakeEngineScope engine;
  Choose("WMV");
  Queue("/media/a.avi");
  Queue("/media/b.avi");
  EXPECT_TRUE(run->Cancel()) << "nothing runs yet";
  EXPECT_TRUE(engine->CallsOf("MediaConv_Cancel").empty());

  run->Start();
  engine->Actions["MediaConv_Cancel"] = [&] { engine->Finished = 1; };
  EXPECT_TRUE(run->Cancel());
  EXPECT_FALSE(run->IsJobRunning());
  EXPECT_EQ(engine->CallsOf("MediaConv_Run").size(), 1u) << "nothing further starts";
  run->Poll();
  EXPECT_TRUE(host.Boxes.empty());

  // An engine that never stops: the wait ends on the clock with a message.
  engine->Actions.clear();
  engine->Finished = 0;
  run->Start();
  const DWORD before = GetTickCount();
  EXPECT_FALSE(run->Cancel());
  EXPECT_GE(GetTickCount() - before, TProgressRun::CancelTimeLimit);
  ASSERT_EQ(host.Boxes.size(), 1u);
  EXPECT_NE(host.Boxes[0].find("did not stop"), String::npos);
}

// A log that cannot be written is said before the run's end tells what the log would hold, once.
TEST_F(ProgressRunTest, ALogThatCannotBeWrittenIsSaidOnceBeforeTheRunsEnd) {
  TFakeEngineScope engine;
  engine->LogTrouble = "The log of the run's end cannot be written (No space left on device)";
  Choose("WMV");
  for (int run_ = 0; run_ < 2; ++run_) {
    run->ClearTasks();
    Queue("/media/a.avi");
    run->Start();
    engine->Finished = 1;
    run->Poll();
    engine->Finished = 0;
  }
  ASSERT_EQ(host.Boxes.size(), 3u);
  EXPECT_EQ(host.Boxes[0], engine->LogTrouble);
  EXPECT_EQ(host.Boxes[1], "All conversion tasks have been finished!");
  EXPECT_EQ(host.Boxes[2], "All conversion tasks have been finished!");
}

// A cancelled run gives its account in the log: that the user cancelled, the file as the engine
// answers once the cancel has stopped it (nothing kept, or converted: it finished while the user
// was asked, or had its name already as the cancel came at its end, the engine not yet calling it
// finished), and each file not started.
TEST_F(ProgressRunTest, ACancelledRunIsToldInTheLog) {
  const struct {
    const char* what;
    Byte finished;  // when the cancel comes
    Byte kept;      // once it has stopped
    const char* logged;
  } kCases[] = {
      {"stopped", 0, 0, "LogNote(Not converted: /media/a.avi: the conversion was cancelled, nothing was kept)"},
      {"finished while the user was asked", 1, 1, "LogNote(Converted while the cancel was asked: /media/a.avi)"},
      {"named as the cancel came", 0, 1, "LogNote(Converted while the cancel was asked: /media/a.avi)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    TFakeEngineScope engine;
    run->ClearTasks();
    StartThreeToWmv();
    engine->Calls.clear();
    engine->Finished = c.finished;
    engine->Kept = c.finished ? c.kept : 0;  // the engine says nothing is kept while the job runs
    engine->Actions["MediaConv_Cancel"] = [&] {
      engine->Finished = 1;
      engine->Kept = c.kept;
    };
    EXPECT_TRUE(run->Cancel());
    std::vector<std::string> logged;
    for (const std::string& call : engine->Calls)
      if (call.rfind("Log", 0) == 0) logged.push_back(call);
    EXPECT_EQ(logged, (std::vector<std::string>{"LogNote(The user cancelled the conversion)", c.logged,
                                                "LogNote(Not converted: /media/b.avi: the run was cancelled)",
                                                "LogNote(Not converted: /media/c.avi: the run was cancelled)"}));
    EXPECT_EQ(run->GetFailures().size(), c.kept ? 2u : 3u);
    EXPECT_EQ(run->GetFigures().Current, c.kept ? 100 : 0);
    EXPECT_FALSE(run->IsJobRunning());
    EXPECT_TRUE(run->Cancel()) << "a second cancel tells nothing more";
    EXPECT_EQ(engine->CallsOf("LogNote").size(), 4u);
  }
}

// A file that ended while the user was asked whether to cancel is told as the engine answers
// what it kept: an output of a source that ended early is converted, not "Not converted"; a job
// that failed with an older file under its name is not.
TEST_F(ProgressRunTest, AFileEndedUnderTheCancelQuestionIsToldAsTheEngineKeptIt) {
  struct TCase {
    Byte Result;
    Byte Kept;
    const char* Logged;
  } cases[] = {
      {erSourceEnded, 1, "LogNote(Converted while the cancel was asked: /media/a.avi)"},
      {erSourceEnded, 0, "LogWrite(Not converted: /media/a.avi: The source file ended early, it is damaged or "
                         "incomplete)"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Kept);
    TFakeEngineScope engine;
    run->ClearTasks();
    StartThreeToWmv();
    engine->Calls.clear();
    engine->Finished = 1;
    engine->JobResult = c.Result;
    engine->Kept = c.Kept;
    EXPECT_TRUE(run->Cancel());
    EXPECT_EQ(engine->CallsOf("Log")[1], c.Logged);
    EXPECT_EQ(run->GetEndedEarly().size(), size_t(c.Kept));
  }
}

// ---- Over the real engine --------------------------------------------------------------------

class ProgressRunRealTest : public ProgressRunTest {
 protected:
  // Polls as the window's timer does until the run has ended.
  bool RunToTheEnd(int Seconds = 60) {
    for (int i = 0; i < Seconds * 100 && !run->IsFinished(); ++i) {
      run->Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return run->IsFinished();
  }
  // The picture's length: its frames at its rate (the container's duration counts its preroll).
  static double VideoSeconds(const TProbe& Probe) {
    const auto* video = Probe.StreamOf("video");
    if (!video) return 0;
    const String rate = video->at("r_frame_rate");
    const double fps = atof(rate.c_str()) / atof(rate.substr(rate.find('/') + 1).c_str());
    return atof(video->at("nb_read_frames").c_str()) / fps;
  }
};

TEST_F(ProgressRunRealTest, ConvertsTheQueueIntoTheOutputFolder) {
  ScratchDir media;
  Make(media.File("one.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=3 -f lavfi -i "
                              "sine=frequency=440:sample_rate=44100:duration=3 -c:v libx264 -pix_fmt yuv420p "
                              "-c:a aac -shortest");
  Make(media.File("tone.wav"), "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 -c:a pcm_s16le");
  Choose("WMV");
  Queue(media.File("one.mp4"), 10000000, 20000000);
  Queue(media.File("tone.wav"), 0, 20000000);
  run->Start();
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(run->GetFailures(), std::vector<String>{});
  EXPECT_EQ(run->GetFigures().Total, 100);
  EXPECT_EQ(FolderEntries(dir.Path()).size(), 2u) << "the two outputs, no temporary file";

  TProbe video = FFprobe(dir.File("one_mp4.wmv"));
  EXPECT_EQ(video.Format["format_name"], "asf");
  ASSERT_NE(video.StreamOf("video"), nullptr);
  EXPECT_NEAR(VideoSeconds(video), 1.0, 0.05);
  TProbe sound = FFprobe(dir.File("tone_wav.wmv"));
  EXPECT_EQ(sound.StreamOf("video"), nullptr);
  EXPECT_NEAR(SoundSeconds(dir.File("tone_wav.wmv")), 2.0, 0.05);
}

TEST_F(ProgressRunRealTest, ACutSourceIsConvertedAsFarAsItGoesAndNamed) {
  ScratchDir media;
  const String clip = "-f lavfi -i testsrc2=size=320x240:rate=25:duration=10 -f lavfi -i sine=duration=10 "
                      "-c:v libx264 -pix_fmt yuv420p -c:a aac -movflags +faststart -shortest";
  Make(media.File("cut.mp4"), clip);
  Make(media.File("whole.mp4"), clip);
  const String bytes = ReadWholeFile(media.File("cut.mp4"));
  media.Write("cut.mp4", bytes.substr(0, bytes.size() * 37 / 100));  // still says it lasts 10 s
  Choose("WMV");
  Queue(media.File("cut.mp4"));
  Queue(media.File("whole.mp4"));
  run->Start();
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(run->GetFailures(), std::vector<String>{});
  ASSERT_EQ(run->GetEndedEarly().size(), 1u);
  EXPECT_THAT(run->GetEndedEarly()[0],
              testing::MatchesRegex("cut\\.mp4: 00:00:0[2-4]\\.[0-9]+ of 00:00:10\\.000 converted, where it ends"));
  EXPECT_EQ(FolderEntries(dir.Path()), (std::vector<String>{"cut_mp4.wmv", "whole_mp4.wmv"}));
}

// A source with random bytes written over its middle converts whole, the output holding what
// could be decoded, and is named with how much of it was lost.
// Replacing an older output with a job of which nothing of the range was left: the engine kept
// nothing, so the older file under the output's name is not this run's output. It stays as it
// was, the file is named among those not converted, and the total bar does not count it.
TEST_F(ProgressRunRealTest, AnOlderOutputDoesNotPassForAJobThatKeptNothing) {
  ScratchDir media;
  Make(media.File("cut.mp4"), "-f lavfi -i testsrc2=size=320x240:rate=25:duration=10 -c:v libx264 -pix_fmt yuv420p "
                              "-movflags +faststart");
  const String bytes = ReadWholeFile(media.File("cut.mp4"));
  media.Write("cut.mp4", bytes.substr(0, bytes.size() * 37 / 100));  // still says it lasts 10 s
  dir.Write("cut_mp4.wmv", "last week's output");
  Choose("WMV");
  Queue(media.File("cut.mp4"), 70000000, 90000000);
  SetModalResponder([](const ModalRequest&) { return IDOK; });  // replace it
  run->Start();
  ASSERT_TRUE(RunToTheEnd());
  SetModalResponder(nullptr);
  EXPECT_EQ(run->GetEndedEarly(), std::vector<String>{});
  // The engine measures the cut file to where its packets end, so the range queued before the cut
  // starts past the file's end, refused as such a range is of any file.
  EXPECT_EQ(run->GetFailures(), std::vector<String>{"cut.mp4: Cannot support output parameters in this format"});
  EXPECT_EQ(run->GetFigures().Total, 0);
  EXPECT_EQ(dir.Read("cut_mp4.wmv"), "last week's output");
}

TEST_F(ProgressRunRealTest, ASourceDamagedInTheMiddleIsNamedWithHowMuchWasLost) {
  ScratchDir media;
  Make(media.File("damaged.mp4"), "-f lavfi -i testsrc2=size=640x360:rate=25:duration=10 -f lavfi -i "
                                  "sine=duration=10 -c:v libx264 -g 50 -pix_fmt yuv420p -c:a aac -shortest");
  String bytes = ReadWholeFile(media.File("damaged.mp4"));
  uint32_t seed = 99;
  for (size_t i = bytes.size() / 2 - 100000; i < bytes.size() / 2 + 100000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bytes[i] = char(seed >> 24);
  }
  media.Write("damaged.mp4", bytes);
  Choose("WMV");
  Queue(media.File("damaged.mp4"));
  run->Start();
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(run->GetFailures(), std::vector<String>{});
  ASSERT_EQ(run->GetDamaged().size(), 1u);
  EXPECT_THAT(run->GetDamaged()[0], testing::MatchesRegex("damaged\\.mp4: 00:00:0[0-9]\\.[0-9]+ of 00:00:10\\.000 "
                                                          "could not be decoded"));
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<String>{"damaged_mp4.wmv"});
}

TEST_F(ProgressRunRealTest, ADestinationNameNeverLeavesTheOutputFolder) {
  ScratchDir media;
  Make(media.File("tone.wav"), "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -c:a pcm_s16le");
  Choose("MP3");
  run->SetOutDir(dir.Folder() + "out/");
  ASSERT_TRUE(ForceDirectories(dir.Folder() + "out"));
  for (const char* name : {"../escaped", "sub/tone", ".", ".."})
    Queue(media.File("tone.wav"), 0, 10000000).OutName = name;
  Queue(media.File("tone.wav"), 0, 10000000);
  // A '\' is a byte of a file name here, no delimiter: that output is made where the others are.
  Queue(media.File("tone.wav"), 0, 10000000).OutName = "..\\escaped";
  run->Start();
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(run->GetFailures(), (std::vector<String>{
                                    "tone.wav (item 1): the destination name '../escaped' holds a folder delimiter",
                                    "tone.wav (item 2): the destination name 'sub/tone' holds a folder delimiter",
                                    "tone.wav (item 3): the destination name '.' is not a file name",
                                    "tone.wav (item 4): the destination name '..' is not a file name"}));
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<String>{"out"}) << "nothing beside the output folder";
  std::vector<String> outputs = FolderEntries(dir.Folder() + "out");
  std::sort(outputs.begin(), outputs.end());
  EXPECT_EQ(outputs, (std::vector<String>{"..\\escaped.mp3", "tone_wav.mp3"}));
}

// A source whose name holds bytes a system elsewhere keeps out of names converts to an output
// named after it as it is, and one that cannot be converted is named among the failures as the
// list shows it.
TEST_F(ProgressRunRealTest, AnyNameTheFileSystemTakesIsConvertedAndNamedAsItIs) {
  ScratchDir media;
  const String odd = "-back\\slash *?:|<>\"\n.wav";
  const String broken = "-broken\\ *?:|<>\n.avi";
  Make(media.File(odd), "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 -c:a pcm_s16le");
  media.Write(broken, "RIFF this is no video at all");
  Choose("MP3");
  Queue(media.File(odd), 0, 10000000);
  Queue(media.File(broken));
  SetModalResponder([](const ModalRequest&) { return IDOK; });
  run->Start();
  ASSERT_TRUE(RunToTheEnd());
  ASSERT_EQ(run->GetFailures().size(), 1u);
  EXPECT_EQ(run->GetFailures()[0].rfind("-broken\\ *?:|<>\u23ce.avi: ", 0), 0u) << run->GetFailures()[0];
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<String>{"-back\\slash *?:|<>\"\n_wav.mp3"});
  EXPECT_NEAR(SoundSeconds(dir.File("-back\\slash *?:|<>\"\n_wav.mp3")), 1.0, 0.05);
}

// Another program writes under the outputs' names while the run converts: answered Cancel, both
// files stay, the output beside the other's; answered OK, the output replaces it.
TEST_F(ProgressRunRealTest, AFileWrittenUnderAnOutputsNameDuringTheRunIsNeverReplacedUnasked) {
  ScratchDir media;
  Make(media.File("clip.mp4"), "-f lavfi -i testsrc2=size=640x480:rate=25:duration=3 -c:v libx264 -pix_fmt yuv420p");
  Choose("WMV");
  Queue(media.File("clip.mp4"), 0, 30000000).OutName = "kept";
  Queue(media.File("clip.mp4"), 0, 30000000).OutName = "replaced";
  std::vector<String> asked;
  SetModalResponder([&](const ModalRequest& request) {
    asked.push_back(request.text);
    return asked.size() == 1 ? IDCANCEL : IDOK;
  });
  // Each job is paused as soon as it has started, the other program writes, the job goes on.
  auto writeMeanwhile = [&](const char* name) {
    run->Pause();
    dir.Write(name, "another program's file");
    run->Resume();
  };
  run->Start();
  writeMeanwhile("kept.wmv");
  for (int i = 0; i < 6000 && run->GetCurrent() == 0; ++i) {
    run->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(run->IsJobRunning());
  writeMeanwhile("replaced.wmv");
  ASSERT_TRUE(RunToTheEnd());
  EXPECT_EQ(asked, (std::vector<String>{"Are you sure you want to replace the exiting file 'kept.wmv'?",
                                        "Are you sure you want to replace the exiting file 'replaced.wmv'?"}));
  EXPECT_EQ(run->GetFailures(), std::vector<String>{});
  std::vector<String> outputs = FolderEntries(dir.Path());
  std::sort(outputs.begin(), outputs.end());
  EXPECT_EQ(outputs, (std::vector<String>{"kept (2).wmv", "kept.wmv", "replaced.wmv"}));
  EXPECT_EQ(dir.Read("kept.wmv"), "another program's file");
  for (const char* converted : {"kept (2).wmv", "replaced.wmv"}) {
    SCOPED_TRACE(converted);
    EXPECT_NEAR(VideoSeconds(FFprobe(dir.File(converted))), 3.0, 0.05);
  }
}

TEST_F(ProgressRunRealTest, ACancelledOrFailedJobLeavesNothing) {
  ScratchDir media;
  Make(media.File("long.mp4"), "-f lavfi -i testsrc2=size=640x480:rate=25:duration=20 -c:v libx264 -pix_fmt yuv420p");
  media.Write("broken.avi", "RIFF this is no video at all");
  Choose("WMV");
  Queue(media.File("broken.avi"));
  Queue(media.File("long.mp4"), 0, 200000000);
  MediaConvSetParts(1);  // one stream: slow enough to be caught in the middle
  std::vector<String> said;
  SetModalResponder([&](const ModalRequest& request) {
    said.push_back(request.text);
    return IDOK;
  });
  run->Start();
  SetModalResponder(nullptr);
  EXPECT_EQ(said.size(), 1u) << "the broken file's refused set-up is said at once";
  EXPECT_EQ(run->GetFigures().Counter, "[2/2]") << "the broken file is skipped at once";
  for (int i = 0; i < 1000 && run->GetFigures().Current < 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    run->Poll();
  }
  ASSERT_TRUE(run->IsJobRunning());
  EXPECT_TRUE(run->Cancel());
  MediaConvSetParts(0);
  EXPECT_EQ(FolderEntries(dir.Path()), std::vector<String>{}) << "no output, no temporary file";
}

}  // namespace
