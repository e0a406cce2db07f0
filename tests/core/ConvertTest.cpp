/*
 * Exercises the media info, player and converter wrappers, plus the task and frame rate arithmetic
 * behind a job, without a real engine. Each wrapper test first puts a scripted engine in place,
 * then sets codes and out values on it, and reads back the recorded calls, the exception text or
 * the states a callback received. The scope holding that engine is declared ahead of the wrappers,
 * because their destructors still call the engine. Expected strings and call lists are compared
 * whole, so a changed wording, argument or call order fails a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

#include "FakeEngine.h"
#include "core/Convert.h"
#include "core/Formats.h"

namespace {

// Records the states a wrapper reports.
class TStateLog : public TObject {
 public:
  // In order of arrival. The numbers depend on the wrapper: the player reports 0 for playing and 1
  // for paused, the converter 0 for paused and 1 for resumed.
  std::vector<Integer> States;
  void OnState(Integer State) { States.push_back(State); }
  // The event is bound to this object, so a log is declared before the wrapper that keeps the
  // event and is destroyed after it.
  TStateEvent Event() { return MakeEvent<&TStateLog::OnState>(this); }
};

// State callbacks that fail: with an engine error, and with anything else.
class TRaisingState : public TObject {
 public:
  // Code 3 has a text of its own, so the wrapped message must carry "Cannot support file format".
  void OnState(Integer) { throw EMediaException(3); }
  // Its text must not reach the user: the wrapper replaces it with "Unknown exception".
  void OnOther(Integer) { throw std::runtime_error("window gone"); }
};

}  // namespace

// Codes 1 to 19 have their own words. 20 is the first without, and takes the fallback text with
// its number; 200 checks that a code above 127 is not shown as a negative one.
TEST(EngineErrors, MessagesByCode) {
  const struct {
    Integer code;
    const char* message;
  } cases[] = {{1, "Cannot find input file"},
               {2, "Cannot create output file"},
               {3, "Cannot support file format"},
               {4, "Cannot find/open decoder"},
               {5, "Cannot find/open encoder"},
               {6, "Cannot support output parameters in this format"},
               {7, "Cannot write output file, the disk is full"},
               {8, "The source file ended early, it is damaged or incomplete"},
               {9, "Cannot read input file, permission denied"},
               {10, "The file is empty"},
               {11, "It is not a plain file but a device, a pipe or a socket"},
               {12, "The source has no sound, and this format holds sound only"},
               {13, "Parts of the source are damaged and could not be decoded"},
               {14, "Another file took the output name during the conversion"},
               {15, "The file holds no picture or sound yet, it is still being recorded or was cut short"},
               {16, "The file holds neither picture nor sound"},
               {17, "Cannot read input file, a read error occurred"},
               {18, "Cannot open input file, too many files are open"},
               {19, "The file is incomplete, its index is missing: it was cut short while being recorded"},
               {20, "Unknown media error 20"},
               {200, "Unknown media error 200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(EMediaException(c.code).Message(), c.message);
  }
  // The two wrapping exceptions put a heading and a CR LF before the message they are given.
  EXPECT_EQ(EPlayException("Cannot find input file").Message(),
            "Playback occured exception\r\nCannot find input file");
  EXPECT_EQ(EConvertException("Unknown exception").Message(), "Converting occured exception\r\nUnknown exception");
}

TEST(MediaInfo, ProbeCallsPassCodesThroughUnwrapped) {
  TFakeEngineScope fake;
  fake->Duration = 123456789;
  // The second type is 0x102, whose low byte is 2; that is the value StreamType must answer
  // further down.
  fake->Streams = {{1, 640, 480}, {0x102, 0, 0}};
  TMediaInfo info;
  info.Open("/media/clip.avi");
  EXPECT_EQ(info.Duration(), 123456789);
  EXPECT_EQ(info.StreamCount(), 2);
  TStreamRecord record;
  info.StreamInfo(0, record);
  EXPECT_EQ(record.Width(), 640);
  EXPECT_EQ(record.Height(), 480);
  EXPECT_EQ(info.StreamType(0), 1);
  EXPECT_EQ(info.StreamType(1), 2);  // only the low byte counts

  // The same object, already open, is asked for another file. Its failure comes as a plain
  // EMediaException, with no heading line as the player and converter add.
  fake->Codes["MediaInfo_OpenFile"] = 3;
  try {
    info.Open("/media/other.xyz");
    FAIL() << "no exception";
  } catch (const EMediaException& e) {
    EXPECT_EQ(e.Message(), "Cannot support file format");
  }
}

TEST(MediaInfo, OutValuesTheEngineLeavesAloneReadZero) {
  TFakeEngineScope fake;
  fake->Streams = {{1, 640, 480}};
  // The engine now answers 0, success, but writes nothing through its pointers, so each zero below
  // has to come from the wrapper.
  fake->WriteOuts = false;
  TMediaInfo info;
  EXPECT_EQ(info.Duration(), 0);
  EXPECT_EQ(info.StreamCount(), 0);
  EXPECT_EQ(info.StreamType(0), 0);
  TStreamRecord record;
  // Filled with a nonzero pattern, so that the zeros read afterwards prove the record was cleared
  // and were not there by chance.
  std::memset(record.Data, 0xAB, sizeof record.Data);
  info.StreamInfo(0, record);
  EXPECT_EQ(record.Width(), 0);
  EXPECT_EQ(record.Height(), 0);
}

TEST(MediaInfo, DestructionClosesAndLogsAFailureInsteadOfThrowing) {
  TFakeEngineScope fake;
  fake->Codes["MediaInfo_Close"] = 1;
  // Created and deleted in one statement, so the destructor has run before the checks. An
  // exception leaving it would end the whole test program.
  delete new TMediaInfo;
  EXPECT_EQ(fake->CallsOf("MediaInfo_Close").size(), 1u);
  ASSERT_EQ(fake->CallsOf("LogWrite").size(), 1u);
  EXPECT_NE(fake->CallsOf("LogWrite")[0].find("Cannot find input file"), std::string::npos);
}

TEST(MediaPlayer, StateCallbackSequences) {
  TFakeEngineScope fake;
  TStateLog log;
  TMediaPlayer player;
  player.Pause();  // nothing stored yet: the library is called, nobody told
  EXPECT_TRUE(log.States.empty());
  player.Play("a.avi", nullptr, log.Event());
  player.Pause();
  player.Resume();
  player.Seek(10, 0);
  player.SetVolume(150);
  player.SetBrightness(-20);
  player.SetContrast(30);
  player.Stop();
  player.PlayDVD("/dev/dvd", nullptr, 1, 2, 3, log.Event());
  // 0 from Play, 1 from Pause, 0 from Resume and 0 from PlayDVD. Stop, Seek and the picture and
  // volume settings report nothing.
  EXPECT_EQ(log.States, (std::vector<Integer>{0, 1, 0, 0}));
  // Compared while the player still lives, so the Stop its destructor makes is not in the list.
  // The null window is recorded as 0, and 150 and -20 arrive as given.
  EXPECT_EQ(fake->Calls, (std::vector<std::string>{"MediaPlayer_Pause()", "MediaPlayer_Play(a.avi,0)",
                                                    "MediaPlayer_Pause()", "MediaPlayer_Continue()",
                                                    "MediaPlayer_Seek(10,0)", "MediaPlayer_SetVolume(150)",
                                                    "MediaPlayer_SetBrightness(-20)", "MediaPlayer_SetContrast(30)",
                                                    "MediaPlayer_Stop()", "MediaPlayer_PlayDVD(/dev/dvd,0,1,2,3)"}));
}

// A playing preview holds the screen saver off; paused, stopped, refused or gone with its player,
// it does not.
TEST(MediaPlayer, TheScreenSaverIsHeldOffOnlyWhileAPreviewPlays) {
  TFakeEngineScope fake;
  TStateLog log;
  std::vector<String> held;
  {
    // The player lives in a block of its own, so that the last reading is taken after its
    // destructor.
    TMediaPlayer player;
    const auto note = [&held] { held.push_back(ScreenSaverHeldFor()); };
    note();
    player.Play("a.avi", nullptr, log.Event());
    note();
    player.Pause();
    note();
    player.Resume();
    note();
    player.Stop();
    note();
    // Play is refused here while nothing is held, so the reading after it must still be empty.
    fake->Codes["MediaPlayer_Play"] = 1;
    EXPECT_THROW(player.Play("b.avi", nullptr, log.Event()), EPlayException);
    note();
    // Without this the last Play would be refused too, and the check that destruction lets go
    // would have nothing to let go of.
    fake->Codes.clear();
    player.Play("a.avi", nullptr, log.Event());
  }
  held.push_back(ScreenSaverHeldFor());
  // The seven readings: before any play, playing, paused, resumed, stopped, refused, and after the
  // player is gone.
  EXPECT_EQ(held, (std::vector<String>{"", "Playing a video", "", "Playing a video", "", "", ""}));
}

TEST(MediaPlayer, FailuresAreWrappedAndReportNoState) {
  TFakeEngineScope fake;
  TStateLog first, second;
  TMediaPlayer player;
  player.Play("a.avi", nullptr, first.Event());
  fake->Codes["MediaPlayer_Pause"] = 4;
  try {
    player.Pause();
    FAIL() << "no exception";
  } catch (const EPlayException& e) {
    EXPECT_EQ(e.Message(), "Playback occured exception\r\nCannot find/open decoder");
  }
  // A failing Play still replaces the callback.
  fake->Codes["MediaPlayer_Play"] = 1;
  EXPECT_THROW(player.Play("b.avi", nullptr, second.Event()), EPlayException);
  fake->Codes.clear();
  // Pause failed and reported no 1, so the first log holds only the 0 of its Play. This Resume
  // goes to the second log, although the Play that brought it was refused.
  player.Resume();
  EXPECT_EQ(first.States, (std::vector<Integer>{0}));
  EXPECT_EQ(second.States, (std::vector<Integer>{0}));
  // Anything else going wrong inside an operation is "Unknown exception".
  fake->Actions["MediaPlayer_Stop"] = [] { throw std::runtime_error("boom"); };
  // The scripted action throws from inside the engine call and is no engine error, so the wrapper
  // has no code to turn into words.
  try {
    player.Stop();
    FAIL() << "no exception";
  } catch (const EPlayException& e) {
    EXPECT_EQ(e.Message(), "Playback occured exception\r\nUnknown exception");
  }
}

// A state callback that fails is part of the operation: its failure is wrapped as the library's
// would be.
TEST(EngineWrappers, AFailingStateCallbackIsWrappedLikeTheCall) {
  TFakeEngineScope fake;
  TRaisingState raising;
  TMediaPlayer player;
  TMediaConverter converter;
  // The order of the cases matters: "pause" passes no callback and relies on the one "play"
  // stored, which stays even though that Play threw.
  const struct {
    const char* name;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"play", [&] { player.Play("a.avi", nullptr, MakeEvent<&TRaisingState::OnState>(&raising)); },
       "Playback occured exception\r\nCannot support file format"},
      {"pause", [&] { player.Pause(); }, "Playback occured exception\r\nCannot support file format"},
      {"resume", [&] {
         // Run only stores the callback, so it is Resume(true) that raises.
         converter.Run(MakeEvent<&TRaisingState::OnOther>(&raising));
         converter.Resume(true);
       },
       "Converting occured exception\r\nUnknown exception"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would return from the
      // test.
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  converter.Resume(false);  // no callback, nothing to fail
}

TEST(MediaPlayer, PositionAndSnapshot) {
  TFakeEngineScope fake;
  TMediaPlayer player;
  fake->WriteOuts = false;
  EXPECT_EQ(player.Position(), 0);
  fake->WriteOuts = true;
  fake->Position = 50000000;
  EXPECT_EQ(player.Position(), 50000000);
  // Two by two pixels of four bytes, 16 bytes in all.
  fake->Snapshot.assign(2 * 2 * 4, 7);
  fake->SnapWidth = 2;
  fake->SnapHeight = 2;
  // Four bytes are too few for the 16 of the picture: the fake copies nothing into them and only
  // reports the size and dimensions.
  Byte small[4] = {};
  Integer size = sizeof small, width = 0, height = 0;
  player.GetSnapshot(small, size, width, height);
  EXPECT_EQ(size, 16);  // the caller asks again with this much
  // The size the first call reported now serves as the capacity, which is what makes the second
  // call copy.
  std::vector<Byte> buffer(size);
  player.GetSnapshot(buffer.data(), size, width, height);
  EXPECT_EQ(buffer, fake->Snapshot);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
}

TEST(MediaPlayer, DestructionStopsAndNeverThrows) {
  TFakeEngineScope fake;
  fake->Codes["MediaPlayer_Stop"] = 5;
  delete new TMediaPlayer;
  EXPECT_EQ(fake->CallsOf("MediaPlayer_Stop").size(), 1u);
  EXPECT_EQ(fake->CallsOf("LogWrite").size(), 1u);
}

TEST(MediaConverter, StateCallbackSequences) {
  TFakeEngineScope fake;
  TStateLog log;
  TMediaConverter converter;
  converter.Run(log.Event());
  EXPECT_TRUE(log.States.empty());  // Run keeps the callback but does not call it
  converter.Pause();
  converter.Resume(false);
  converter.Resume(true);
  // Pause gives 0 and Resume(true) gives 1. Resume(false) reports nothing but still continues the
  // engine, hence two Continue calls below.
  EXPECT_EQ(log.States, (std::vector<Integer>{0, 1}));
  EXPECT_EQ(fake->CallsOf("MediaConv_Continue").size(), 2u);
}

TEST(MediaConverter, FailuresAreWrapped) {
  TFakeEngineScope fake;
  TStateLog log;
  TMediaConverter converter;
  converter.Run(log.Event());
  fake->Codes["MediaConv_CreateOutput"] = 2;
  fake->Codes["MediaConv_Pause"] = 200;
  try {
    converter.CreateOutput("/out/a.wmv", "asf");
    FAIL() << "no exception";
  } catch (const EConvertException& e) {
    EXPECT_EQ(e.Message(), "Converting occured exception\r\nCannot create output file");
  }
  try {
    converter.Pause();
    FAIL() << "no exception";
  } catch (const EConvertException& e) {
    EXPECT_EQ(e.Message(), "Converting occured exception\r\nUnknown media error 200");
  }
  // The callback was stored by Run, yet the refused Pause must not have called it.
  EXPECT_TRUE(log.States.empty());
}

// Once a job has its input, a refusal still reads as two lines, the heading and the engine's
// words, whichever call of the set-up failed (the progress window names the file meanwhile).
TEST(MediaConverter, AJobsFailuresKeepTheTwoLineText) {
  TFakeEngineScope fake;
  TMediaConverter converter;
  const struct {
    const char* Call;
    Byte Code;
    std::function<void()> Describe;
    const char* Message;
  } cases[] = {
      {"MediaConv_AddInputFile", 1, [&] { converter.AddInputFile("/media/gone.avi"); },
       "Converting occured exception\r\nCannot find input file"},
      {"MediaConv_SetRange", 6,
       [&] {
         converter.AddInputFile("/media/b.avi");
         converter.SetRange(0, 10);
       },
       "Converting occured exception\r\nCannot support output parameters in this format"},
      {"MediaConv_Run", 3,
       [&] {
         converter.AddInputDVD("/media/dvd", 0, 0, -1);
         converter.Run({});
       },
       "Converting occured exception\r\nCannot support file format"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Call);
    fake->Codes.clear();
    // Only the named call is refused, so the steps before it succeed: AddInputFile passes in the
    // second case and SetRange then fails.
    fake->Codes[c.Call] = c.Code;
    try {
      c.Describe();
      ADD_FAILURE() << "no exception";
    } catch (const EConvertException& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

TEST(MediaConverter, PollingKeepsTheJobResultAndZeroesOutValues) {
  TFakeEngineScope fake;
  TMediaConverter converter;
  fake->Finished = 1;
  fake->JobResult = 5;
  fake->Position = 42;
  EXPECT_EQ(converter.IsFinished(), 1);
  EXPECT_EQ(converter.GetJobResult(), 5);  // a failed job is not a finished one
  EXPECT_EQ(converter.Position(), 42);

  fake->WriteOuts = false;
  EXPECT_EQ(converter.IsFinished(), 0);
  EXPECT_EQ(converter.GetJobResult(), 0);
  EXPECT_EQ(converter.Position(), 0);
  // A made-up address, never read through: it only shows whether the wrapper resets the pointer
  // when the engine leaves it alone.
  Byte* buffer = reinterpret_cast<Byte*>(1);
  Integer width = 9, height = 9;
  EXPECT_EQ(converter.GetSnapshot(buffer, width, height), 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(converter.KeepOutput(), "") << "no path";

  fake->WriteOuts = true;
  fake->Snapshot.assign(8, 1);
  fake->SnapWidth = 2;
  fake->SnapHeight = 1;
  // The result is the byte count, 2 x 1 pixels of four bytes.
  EXPECT_EQ(converter.GetSnapshot(buffer, width, height), 8);
  // The pointer is the engine's own memory, not a copy, so the caller has nothing to free.
  EXPECT_EQ(buffer, fake->Snapshot.data());
  EXPECT_EQ(width, 2);
  fake->KeptPath = "/out/a (2).wmv";
  EXPECT_EQ(converter.KeepOutput(), "/out/a (2).wmv");
}

TEST(MediaConverter, DestructionCancelsAndNeverThrows) {
  TFakeEngineScope fake;
  fake->Codes["MediaConv_Cancel"] = 1;
  delete new TMediaConverter;
  EXPECT_EQ(fake->CallsOf("MediaConv_Cancel").size(), 1u);
  EXPECT_EQ(fake->CallsOf("LogWrite").size(), 1u);
}

// A new task converts a plain file (no DVD selector) whole, at its own volume and picture.
TEST(TaskInfo, Defaults) {
  TTaskInfo task;
  // With selector 1 at 0 and the other two left as here, the job is described as a DVD with 0, 0,
  // -1; see the "dvd" case of DescribeJobCallOrder.
  EXPECT_EQ(task.DvdSelector1, -1);
  EXPECT_EQ(task.DvdSelector2, 0);
  EXPECT_EQ(task.DvdSelector3, -1);
  EXPECT_EQ(task.OutName, "");
  EXPECT_EQ(task.Volume, 100);
  EXPECT_EQ(task.Brightness, 0);
  EXPECT_EQ(task.Contrast, 0);
  EXPECT_EQ(task.Crop, Rect(0, 0, 0, 0));
  EXPECT_EQ(task.LetterboxMode, lbFullScreen);
  EXPECT_EQ(task.StartTime, 0);
  EXPECT_EQ(task.EndTime, 0);
}

// A range typed past the file's end as measured ends there; where no length is known, as typed.
// An end within the millisecond the editor rounds the length to is the file's end, not past it.
TEST(TaskInfo, TrimmedLength) {
  // Times count 10000000 to the second. Start 10000000 and end 25000000 in a source of 20000000
  // end at 20000000, leaving 10000000. A length of 100226667 rounds to 100230000, 3333 over and
  // within the 10000 of a millisecond, so not past the end; 100240000 is 13333 over and is. A
  // start beyond the source or after the end gives 0, not a negative length.
  const struct {
    Int64 start, end, source, length;
    bool past;
  } cases[] = {{0, 0, 0, 0, false},
               {10000000, 25000000, 0, 15000000, false},
               {5, 5, 0, 0, false},
               {9, 3, 0, 0, false},
               {10000000, 25000000, 30000000, 15000000, false},
               {10000000, 25000000, 20000000, 10000000, true},
               {25000000, 30000000, 20000000, 0, true},
               {0, 100230000, 100226667, 100226667, false},
               {0, 100240000, 100226667, 100226667, true}};
  for (const auto& c : cases) {
    TTaskInfo task;
    task.StartTime = c.start;
    task.EndTime = c.end;
    task.SourceLength = c.source;
    EXPECT_EQ(task.TrimmedLength(), c.length) << c.start << ".." << c.end << " of " << c.source;
    // The end is cut to the source even when it lies within the rounding, where EndsPastSource
    // still says no.
    EXPECT_EQ(task.ConvertedEnd(), c.source > 0 ? std::min(c.end, c.source) : c.end);
    EXPECT_EQ(task.EndsPastSource(), c.past) << c.end << " of " << c.source;
  }
}

TEST(FrameDuration, FromTheProfileRate) {
  // FpsDen holds the frames and FpsNum the seconds they take, so the duration is 10000000 x num /
  // den, rounded down: 10000000 x 1001 / 30000 = 333666. A zero den gives 0 and is not divided by.
  const struct {
    Integer codec, den, num;
    Int64 duration;
  } cases[] = {{74, 30000, 1001, 333666}, {74, 25, 1, 400000}, {74, 24000, 1001, 417083},
               {0, 25, 1, 0},   // no video
               {74, 0, 0, 0}};  // "original": keep the source rate
  for (const auto& c : cases) {
    FormatDetail detail;
    detail.VCodecID = c.codec;
    detail.FpsDen = c.den;
    detail.FpsNum = c.num;
    EXPECT_EQ(FrameDurationOf(detail), c.duration) << c.codec << " " << c.den << "/" << c.num;
  }
}

TEST(MediaConverter, DescribeJobCallOrder) {
  FormatDetail wmv;
  wmv.OutFormat = "asf";
  wmv.Width = 320;
  wmv.Height = 240;
  wmv.FpsDen = 25;
  wmv.FpsNum = 1;
  wmv.VCodecID = 74;
  wmv.VBitRate = 800000;
  wmv.Channels = 2;
  wmv.SampleRate = 44100;
  wmv.ACodecID = 1;
  wmv.ABitRate = 128000;
  FormatDetail mp3;
  mp3.OutFormat = "mp3";
  mp3.Channels = 2;
  mp3.SampleRate = 44100;
  mp3.ACodecID = 86017;
  mp3.ABitRate = 96000;

  // The full list for the video profile. 400000 is the frame duration at 25 per second, and the
  // range is a start and a length: 25000000 - 10000000 = 15000000.
  const std::vector<std::string> video = {
      "MediaConv_AddInputFile(/in/a.avi)", "MediaConv_CreateOutput(/out/a_avi.wmv,asf)",
      "MediaConv_SetAspect(320,240)",      "MediaConv_SetVolume(150)",
      "MediaConv_SetBrightness(-20)",      "MediaConv_SetContrast(30)",
      "MediaConv_SetCrop(8,4,632,476)",    "MediaConv_SetVideo(74,320,240,400000,800000)",
      "MediaConv_SetAudio(1,2,44100,128000)", "MediaConv_SetRange(10000000,15000000)"};
  struct Case {
    const char* name;
    const FormatDetail* detail;
    Integer letterbox;
    Integer dvd;
    std::vector<std::string> calls;
    TSize pixel{1, 1};
  };
  // Copies the list and replaces one call by its index, 0 being the input and 2 the aspect, so
  // each case states only what differs. Adding a call to the front of the list shifts these
  // indexes.
  auto with = [&](size_t index, const std::string& call) {
    auto calls = video;
    calls[index] = call;
    return calls;
  };
  const Case cases[] = {
      {"full screen", &wmv, lbFullScreen, -1, video},
      {"keep original", &wmv, lbKeepOriginal, -1, with(2, "MediaConv_SetAspect(624,472)")},
      // The crop as shown: 624 x 472 pixels of a 4:3 DVD, each 8/9 as wide as high.
      {"keep original, a DVD's pixels", &wmv, lbKeepOriginal, -1, with(2, "MediaConv_SetAspect(4992,4248)"), {8, 9}},
      {"full screen, a DVD's pixels", &wmv, lbFullScreen, -1, video, {8, 9}},
      {"16:9", &wmv, lbWide, -1, with(2, "MediaConv_SetAspect(16,9)")},
      {"4:3", &wmv, lbFourByThree, -1, with(2, "MediaConv_SetAspect(4,3)")},
      {"dvd", &wmv, lbFullScreen, 0, with(0, "MediaConv_AddInputDVD(/in/a.avi,0,0,-1)")},
      {"sound only", &mp3, lbFullScreen, -1,
       {"MediaConv_AddInputFile(/in/a.avi)", "MediaConv_CreateOutput(/out/a_avi.wmv,mp3)",
        "MediaConv_SetVolume(150)", "MediaConv_SetAudio(86017,2,44100,96000)",
        "MediaConv_SetRange(10000000,15000000)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for each case, so its call list starts empty.
    TFakeEngineScope fake;
    TTaskInfo task;
    task.Volume = 150;
    task.Brightness = -20;
    task.Contrast = 30;
    task.Crop = Rect(8, 4, 632, 476);
    task.LetterboxMode = c.letterbox;
    task.DvdSelector1 = c.dvd;
    task.PixelAspect = c.pixel;
    task.StartTime = 10000000;
    task.EndTime = 25000000;
    TMediaConverter converter;
    converter.DescribeJob("/in/a.avi", task, *c.detail, "/out/a_avi.wmv");
    // Checked before the converter goes out of scope, since its destructor adds a Cancel.
    EXPECT_EQ(fake->Calls, c.calls);
  }
}
