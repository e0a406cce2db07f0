// The clip editor over the real engine, driven as a person would: a generated 640 x 480 clip is
// opened, its effects moved, its range dragged on the seek bar, its crop dragged over the
// preview's still, and OK writes the task as the editor showed it; opened again, the editor shows
// the same. Also the pictures of each page for a person to look at.

#include <gtest/gtest.h>

#include <fstream>

#include "ClipEditorTestSupport.h"
#include "core/GlobalFun.h"
#include "user/Backend.h"

namespace {

TEST_F(ClipEditorRealTest, EditsAClipAndShowsTheStoredValuesAgain) {
  const String clip = dir.File("clip.avi");
  if (!MakeClip(clip, "-f lavfi -i testsrc=size=640x480:rate=30:duration=4 "
                      "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=4 -c:v mpeg4 -q:v 3 "
                      "-c:a mp3 -shortest"))
    GTEST_SKIP() << "the ffmpeg program could not make the clip";
  OpenProbed(clip);
  ASSERT_TRUE(context.HasVideo);
  ASSERT_TRUE(WaitFor([&] { return PictureLevel() >= 0; }));

  // Effects: the preview shows them at once.
  editor->ShowEffectPage();
  editor->trbVolume->SetPosition(180);
  editor->trbContrast->SetPosition(-15);
  player.Pause();
  ASSERT_TRUE(WaitFor([&] { return editor->ImagePlay->GetVisible(); }));
  const double before = PictureLevel();
  editor->trbBrightness->SetPosition(60);
  EXPECT_TRUE(WaitFor([&] { return PictureLevel() > before + 10; }));
  Shot("app-editor-effect");

  // The range: both handles, then the band.
  TframSeekBar* bar = editor->RangeSlider;
  Drag(bar->imgStart, 1, 9, 60, 0);
  Drag(bar->imgEnd, 5, 9, -80, 0);
  Drag(bar->imgSel, 20, 8, 30, 0);
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshTrim);
  EXPECT_GT(bar->GetStart(), 0);
  EXPECT_LT(bar->GetEnd(), bar->GetMax());
  const String start = editor->edtStart->GetText(), end = editor->edtEnd->GetText();
  EXPECT_EQ(start, FormatMilliseconds(true, Int64(bar->GetStart())));
  Shot("app-editor-trim");

  // The crop: the selection's bottom right handle dragged up and left over the still.
  editor->ShowCropPage();
  clock.Advance(300);
  Settle();
  const TRect window = editor->GetCropWindowRect();
  Drag(editor->PanelCrop, window.Right - 2, window.Bottom - 2, -90, -60);
  const TRect crop{Integer(editor->speLeft->GetValue()), Integer(editor->speTop->GetValue()),
                   Integer(editor->speRight->GetValue()), Integer(editor->speBottom->GetValue())};
  EXPECT_LT(crop.Right, 640);
  EXPECT_LT(crop.Bottom, 480);
  editor->cbLetterBox->SetItemIndex(1);
  clock.Advance(300);
  Settle();
  Shot("app-editor-crop");

  editor->ButtonOK->Click();
  ASSERT_EQ(editor->GetModalResult(), mrOk);
  editor->Close();
  EXPECT_EQ(stored->Volume, 180);
  EXPECT_EQ(stored->Brightness, 60);
  EXPECT_EQ(stored->Contrast, -15);
  EXPECT_EQ(stored->StartTime, Int64(ParseTimeText(start)) * 10000);
  EXPECT_EQ(stored->EndTime, Int64(ParseTimeText(end)) * 10000);
  EXPECT_EQ(stored->Crop, crop);
  EXPECT_EQ(stored->LetterboxMode, 1);

  // Opened again, the editor shows what was stored.
  editor->Show();
  editor->Open(&player, &context);
  Settle();
  EXPECT_EQ(editor->trbVolume->GetPosition(), 180);
  EXPECT_EQ(editor->lblBrightness->GetCaption(), "60%");
  EXPECT_EQ(editor->edtStart->GetText(), start);
  EXPECT_EQ(editor->edtEnd->GetText(), end);
  EXPECT_EQ(editor->speRight->GetValue(), crop.Right);
  EXPECT_EQ(editor->speBottom->GetValue(), crop.Bottom);
  EXPECT_EQ(editor->cbLetterBox->GetText(), "Keep original");
  editor->Close();
}

// How many pixels of a row and of a column through the middle of Area (Control's client
// coordinates), 10 pixels off it to miss the selection's handles, show the disc white; the
// area's edges, where the selection's frame lies, are left out.
TSize DiscIn(HWND Form, TControl* Control, const TRect& Area) {
  PixelSurface surface;
  EXPECT_TRUE(GetWindowSurface(Form, &surface));
  TRect form;
  GetWindowRect(Form, &form);
  auto white = [&](Integer x, Integer y) {
    const TPoint at = Control->ClientToScreen({x, y});
    return (surface.Row32(at.Y - form.Top)[at.X - form.Left] >> 8 & 0xFF) > 176;  // green
  };
  const Integer row = (Area.Top + Area.Bottom) / 2 + 10, column = (Area.Left + Area.Right) / 2 + 10;
  TSize disc;
  for (Integer x = Area.Left + 2; x < Area.Right - 2; ++x) disc.cx += white(x, row);
  for (Integer y = Area.Top + 2; y < Area.Bottom - 2; ++y) disc.cy += white(column, y);
  return disc;
}

// A 4:3 DVD's 720 x 480 pixels are 8/9 as wide as high: the preview and the crop page's still
// show its disc round, the picture filling the 4:3 panel.
TEST_F(ClipEditorRealTest, ADvdIsShownInItsShape) {
  const String clip = dir.File("dvd.mpg");
  if (!MakeClip(clip, "-f lavfi -i \"color=c=gray:size=720x480:rate=25:duration=2,format=yuv420p,"
                      "geq=lum='if(lte(pow((X-W/2)*8/9,2)+pow(Y-H/2,2),pow(H*0.35,2)),235,100)':cb=128:cr=128\" "
                      "-c:v mpeg2video -aspect 4:3 -f dvd"))
    GTEST_SKIP() << "the ffmpeg program could not make the clip";
  OpenProbed(clip);
  ASSERT_TRUE(WaitFor([&] { return PictureLevel() >= 0; }));
  player.Pause();
  ASSERT_TRUE(WaitFor([&] { return editor->ImagePlay->GetVisible(); }));
  const TRect panel{0, 0, editor->PanelPlay->GetWidth(), editor->PanelPlay->GetHeight()};
  const TSize played = DiscIn(editor->GetHandle(), editor->PanelPlay, panel);
  EXPECT_NEAR(double(played.cx) / played.cy, 1.0, 0.03) << played.cx << " x " << played.cy;
  EXPECT_GT(played.cy, panel.Height() / 2);

  editor->ShowCropPage();
  clock.Advance(300);
  Settle();
  const TRect window = editor->GetCropWindowRect();
  EXPECT_EQ(window, panel);
  const TSize still = DiscIn(editor->GetHandle(), editor->PanelCrop, window);
  EXPECT_NEAR(double(still.cx) / still.cy, 1.0, 0.03) << still.cx << " x " << still.cy;
  Shot("app-editor-dvd-crop");
  editor->Close();
}

// A recording whose pictures change their shape: 720 x 576 of 16:15 pixels (4:3), then 1280 x
// 720. The crop page shows the wide part's still round, in a window of its shape.
TEST_F(ClipEditorRealTest, ARecordingThatChangesItsShapeShowsEachStillInItsShape) {
  const String first = dir.File("sd.ts"), second = dir.File("hd.ts"), clip = dir.File("both.ts");
  auto disc = [](const char* Size, const char* Aspect) {
    return String("-f lavfi -i \"color=c=gray:size=") + Size + ":rate=25:duration=2,format=yuv420p," +
           "geq=lum='if(lte(pow((X-W/2)*" + Aspect + ",2)+pow(Y-H/2,2),pow(H*0.35,2)),235,100)':cb=128:cr=128\" " +
           "-c:v mpeg2video -q:v 3 -f mpegts";
  };
  if (!MakeClip(first, disc("720x576", "16/15") + " -aspect 4:3") || !MakeClip(second, disc("1280x720", "1") + " -output_ts_offset 2"))
    GTEST_SKIP() << "the ffmpeg program could not make the clips";
  {
    // Transport streams are joined as a broadcast joins them, byte after byte.
    std::ofstream out(clip, std::ios::binary);
    out << std::ifstream(first, std::ios::binary).rdbuf() << std::ifstream(second, std::ios::binary).rdbuf();
  }
  OpenProbed(clip);
  ASSERT_EQ(context.Width, 720);
  ASSERT_TRUE(WaitFor([&] { return PictureLevel() >= 0; }));
  // Into the wide part (from 2 s on), playing until a picture of it has been shown.
  player.Seek(Int64(25) * 1000000, Int64(14) * 1000000);
  ASSERT_TRUE(WaitFor([&] { return player.Position() >= Int64(28) * 1000000; }));
  player.Pause();
  ASSERT_TRUE(WaitFor([&] { return editor->ImagePlay->GetVisible(); }));
  editor->ShowCropPage();
  ASSERT_TRUE(WaitFor([&] {
    clock.Advance(300);
    Settle();
    return editor->speRight->GetMax() == 1280;
  })) << "the spins count " << editor->speRight->GetMax() << " pixels across";
  const TRect window = editor->GetCropWindowRect();
  EXPECT_EQ(window, (TRect{0, 34, 360, 236}));
  EXPECT_EQ(editor->speBottom->GetMax(), 720);
  const TSize still = DiscIn(editor->GetHandle(), editor->PanelCrop, window);
  EXPECT_NEAR(double(still.cx) / still.cy, 1.0, 0.03) << still.cx << " x " << still.cy;
  Shot("app-editor-changing-shape-crop");
  editor->Close();
}

TEST_F(ClipEditorRealTest, ASoundFileOpensOnTheTrimPage) {
  const String sound = dir.File("sound.wav");
  if (!MakeClip(sound, "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=3"))
    GTEST_SKIP() << "the ffmpeg program could not make the sound";
  OpenProbed(sound);
  ASSERT_FALSE(context.HasVideo);
  editor->ShowCropPage();
  Settle();
  EXPECT_EQ(editor->pgcClip->GetActivePage(), editor->tshTrim);
  Shot("app-editor-sound");
  editor->Close();
}

// A sound file's preview loops as a video's does. This one ends between two milliseconds, and the
// end time shown is its length rounded up.
TEST_F(ClipEditorRealTest, ASoundFilesPreviewLoops) {
  const String sound = dir.File("tone.mp3");
  if (!MakeClip(sound, "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1"))
    GTEST_SKIP() << "the ffmpeg program could not make the sound";
  OpenProbed(sound);
  ASSERT_FALSE(context.HasVideo);
  ASSERT_GT(ParseTimeText(editor->edtEnd->GetText()) * Int64(10000), context.Duration);
  bool late = false;
  EXPECT_TRUE(WaitFor([&] {
    clock.Advance(100);  // the position timer's tick
    const Int64 position = player.Position();
    late = late || position >= context.Duration * 8 / 10;
    return late && position < context.Duration / 2;
  }, 10000)) << "the position stays at " << player.Position();
  editor->Close();
}

}  // namespace
