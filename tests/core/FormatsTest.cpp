/*
 * Checks which formats a filter keeps, how the selection of indexes is read from configure.ini,
 * corrected and written back, and how BuildDetail turns those indexes into the values of a
 * FormatDetail. The last two tests work on the XML binding alone, with small documents of their
 * own. A TFormats reads its settings file when it is constructed and writes its selection when it
 * is destroyed, so the catalogue tests declare their ScratchDir first and the folder outlasts the
 * catalogue. Selections are mostly compared as text, nine indexes in the order in which Sel takes
 * them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "FakeEngine.h"
#include "NotifyCounter.h"
#include "core/Formats.h"
#include "rtl/IniFiles.h"
#include "tests/rtl/ScratchDir.h"

namespace {


TFormatSelection Sel(Integer f, Integer vc, Integer vb, Integer s, Integer fps, Integer a, Integer ab, Integer sr,
                     Integer ch) {
  return {f, vc, vb, s, fps, a, ab, sr, ch};
}

// Gives the nine indexes in declaration order, so "0,0,5,0,6,0,5,7,1" reads as format 0, video
// codec 0, video bit rate 5, size 0, frame rate 6, aspect 0, audio bit rate 5, sample rate 7 and
// channels 1. These are positions in the format's lists, not the values found there.
std::string Text(const TFormatSelection& s) {
  return std::to_string(s.Format) + "," + std::to_string(s.VCodec) + "," + std::to_string(s.VBitrate) + "," +
         std::to_string(s.Size) + "," + std::to_string(s.Fps) + "," + std::to_string(s.Aspect) + "," +
         std::to_string(s.ABitrate) + "," + std::to_string(s.SampleRate) + "," + std::to_string(s.Channels);
}

}  // namespace

TEST(FormatCatalogue, FilterKeepsTheNamedFormatsInDocumentOrder) {
  ScratchDir dir;
  // An empty filter keeps the whole catalogue, here 24 formats.
  TFormats all("", dir.File("configure.ini"));
  EXPECT_EQ(all.GetCount(), 24);
  EXPECT_EQ(all.GetRoot().GetVersion(), "1.0");
  // A filter is one run of text and needs no separators: "MP3MP4" keeps both formats. They come
  // out as MP4, MP3 because the catalogue's order counts, not the filter's. Indexes into the kept
  // list, such as a stored Format, therefore depend on the catalogue.
  const struct {
    const char* filter;
    std::vector<std::string> names;
  } cases[] = {{kOfferedFormats, {"WMV", "Zune", "MP3", "WMA"}},
               {"MP3MP4", {"MP4", "MP3"}},
               {"Apple TV", {"Apple TV"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter);
    TFormats formats(c.filter, dir.File("configure.ini"));
    std::vector<std::string> names;
    for (Integer i = 0; i < formats.GetCount(); ++i) names.push_back(formats.GetRoot()[i].GetName());
    EXPECT_EQ(names, c.names);
  }
  // Names compare with letter case. A filter that offers nothing leaves no format to take the
  // defaults of, and the start ends with the list's error.
  try {
    // The constructor itself throws, so FAIL is reached only when it does not. The 0 in the
    // message is the index of the first format, which an empty list does not have.
    TFormats none("wmv", dir.File("configure.ini"));
    FAIL() << "no exception";
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (0)");
  }
}

TEST(FormatCatalogue, KeptFormatsReadAsTheCatalogueGivesThem) {
  ScratchDir dir;
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  TXMLFormatType wmv = formats.GetRoot()[0];
  EXPECT_EQ(wmv.GetID(), 14);
  EXPECT_EQ(wmv.GetGeneral().GetOutFormat(), "asf");
  // Den holds the upper number of the fraction and Num the lower one: 30000/1001 is the 29.97
  // frames per second at index 9. The aspects follow the same rule, 4:3 being Den 4 and Num 3.
  EXPECT_EQ(wmv.GetVideo().GetFps()[9].GetDen(), 30000);
  EXPECT_EQ(wmv.GetVideo().GetFps()[9].GetNum(), 1001);
  EXPECT_EQ(wmv.GetVideo().GetSize()[11].GetWidth(), 1024);
  EXPECT_EQ(wmv.GetVideo().GetSize()[11].GetHeight(), 768);
  EXPECT_EQ(wmv.GetVideo().GetCodec()[0].GetName(), "Windows Media 9");
  // WMV has twelve sizes, indexes 0 to 11, so 12 is the first index that must fail.
  EXPECT_THROW(wmv.GetVideo().GetSize()[12], EListError);
  EXPECT_EQ(formats.GetRoot()[1].GetAudio().GetCodec().GetID(), 1);
  EXPECT_EQ(formats.GetRoot()[2].GetVideo().GetCodec()[0].GetID(), 0);
  EXPECT_EQ(formats.GetRoot()[3].GetGeneral().GetFileExt(), "mp3");
}

// The four offered formats list by list, as the profile choices show them, with their defaults.
TEST(FormatCatalogue, OfferedFormatsHoldTheirListsAndDefaults) {
  ScratchDir dir;
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  // Turns a list into one string so that a whole list is compared at once and a failure shows all
  // of it. The semicolon goes before each item but the first: three items give "a;b;c", and an
  // empty list gives "".
  const auto join = [](Integer count, const std::function<std::string(Integer)>& item) {
    std::string text;
    for (Integer i = 0; i < count; ++i) text += (i ? ";" : "") + item(i);
    return text;
  };
  // Generic because frame rates and aspects are both passed to it; it needs only a count and items
  // with a name, Den and Num.
  const auto pairs = [&](auto list) {  // "Name Den/Num" of each entry
    return join(list.GetCount(), [&](Integer i) {
      return list[i].GetName() + " " + std::to_string(list[i].GetDen()) + "/" + std::to_string(list[i].GetNum());
    });
  };
  const auto numbers = [&](TXMLIntegerList list) {
    return join(list.GetCount(), [&](Integer i) { return std::to_string(list[i]); });
  };
  const char* const kWmvSizes =
      "original 0x0;160x120 160x120;176x144 176x144;192x168 192x168;240x180 240x180;320x240 320x240;"
      "352x288 352x288;640x480 640x480;720x480 720x480;720x576 720x576;800x600 800x600;1024x768 1024x768";
  const char* const kFps = "3 3/1;5 5/1;10 10/1;12 12/1;15 15/1;20 20/1;23.976 24000/1001;24 24/1;25 25/1;"
                           "29.97 30000/1001;30 30/1";
  const char* const kAudioRates = "16000;32000;48000;64000;96000;128000;160000;192000";
  // One row per offered format, in catalogue order. The default columns hold indexes into the
  // lists of the same row: WMV's "0,5,6,0" means the original size, bit rate 800, 23.976 frames
  // per second and 4:3, and its "5,7,1" means 128000, 44100 and stereo.
  const struct {
    const char* name;
    Integer id;
    const char* general;  // OutFormat.FileExt
    const char* vCodecs;
    const char* sizes;
    const char* vRates;
    const char* fps;
    const char* videoDefaults;  // DefSize,DefBitRate,DefFps,DefAspect
    const char* aCodec;
    const char* sampleRates;
    const char* audioDefaults;  // DefBitRate,DefSampleRate,DefChannels
  } kFormats[] = {
      {"WMV", 14, "asf.wmv", "74 Windows Media 9;19 Windows Media 8;18 Windows Media 7", kWmvSizes,
       "300;400;500;600;700;800;1000;1600;2500", kFps, "0,5,6,0", "1 WMA",
       "8000;11025;12000;16000;22050;24000;32000;44100;48000", "5,7,1"},
      {"Zune", 15, "asf.wmv", "74 Windows Media 9;19 Windows Media 8;18 Windows Media 7",
       "original 0x0;160x120 160x120;320x240 320x240;480x368 480x368;512x384 512x384;640x480 640x480",
       "300;400;500;600;700;800;1000;1600;2500", kFps, "2,5,6,0", "1 WMA",
       "8000;11025;12000;16000;22050;24000;32000;44100;48000", "4,7,1"},
      {"MP3", 1000, "mp3.mp3", "0 None", "original 0x0", "300", "original 0/0", "0,0,0,0", "86017 MP3",
       "11025;22050;44100", "4,2,1"},
      {"WMA", 1002, "wma.mp3", "0 None", "original 0x0", "300", "original 0/0", "0,0,0,0", "86017 MP3",
       "11025;22050;24000;32000;44100;48000", "5,4,1"},
  };
  // Stops the test here on a wrong count, since the loop below indexes four formats without asking
  // again.
  ASSERT_EQ(formats.GetCount(), 4);
  for (Integer f = 0; f < 4; ++f) {
    const auto& c = kFormats[f];
    SCOPED_TRACE(c.name);
    TXMLFormatType format = formats.GetRoot()[f];
    TXMLVideoType video = format.GetVideo();
    TXMLAudioType audio = format.GetAudio();
    EXPECT_EQ(format.GetName(), c.name);
    EXPECT_EQ(format.GetID(), c.id);
    EXPECT_EQ(format.GetGeneral().GetOutFormat() + "." + format.GetGeneral().GetFileExt(), c.general);
    EXPECT_EQ(join(video.GetCodec().GetCount(),
                   [&](Integer i) { return std::to_string(video.GetCodec()[i].GetID()) + " " + video.GetCodec()[i].GetName(); }),
              c.vCodecs);
    EXPECT_EQ(join(video.GetSize().GetCount(),
                   [&](Integer i) {
                     TXMLSizeType size = video.GetSize()[i];
                     return size.GetName() + " " + std::to_string(size.GetWidth()) + "x" + std::to_string(size.GetHeight());
                   }),
              c.sizes);
    EXPECT_EQ(numbers(video.GetBitRate()), c.vRates);
    EXPECT_EQ(pairs(video.GetFps()), c.fps);
    EXPECT_EQ(pairs(video.GetAspect()), "4:3 4/3;16:9 16/9");
    // The order here is size, bit rate, frame rate, aspect. In a TFormatSelection the video bit
    // rate comes before the size, so these strings cannot be pasted into a selection.
    EXPECT_EQ(std::to_string(video.GetDefSize()) + "," + std::to_string(video.GetDefBitRate()) + "," +
                  std::to_string(video.GetDefFps()) + "," + std::to_string(video.GetDefAspect()),
              c.videoDefaults);
    EXPECT_EQ(std::to_string(audio.GetCodec().GetID()) + " " + audio.GetCodec().GetName(), c.aCodec);
    EXPECT_EQ(numbers(audio.GetBitRate()), kAudioRates);
    EXPECT_EQ(numbers(audio.GetSampleRate()), c.sampleRates);
    EXPECT_EQ(join(audio.GetChannels().GetCount(),
                   [&](Integer i) {
                     return audio.GetChannels()[i].GetName() + " " + std::to_string(audio.GetChannels()[i].GetValue());
                   }),
              "mono 1;stereo 2");
    EXPECT_EQ(std::to_string(audio.GetDefBitRate()) + "," + std::to_string(audio.GetDefSampleRate()) + "," +
                  std::to_string(audio.GetDefChannels()),
              c.audioDefaults);
  }
}

TEST(FormatCatalogue, SelectionAfterStartUp) {
  // A value that cannot be used falls back alone and leaves its neighbours as stored: Format=4 is
  // past the four kept formats and becomes 0, yet Size=3 beside it stays. The defaults come from
  // the format finally chosen, so "partial" with Format=1 gets Zune's size 2 and audio bit rate 4,
  // not WMV's 0 and 5. A number too large for 32 bits, like text, counts as unusable.
  const struct {
    const char* name;
    const char* ini;  // section "Formats" as stored, or nullptr for no file
    const char* selection;
  } cases[] = {
      {"no file", nullptr, "0,0,5,0,6,0,5,7,1"},
      {"empty file", "", "0,0,5,0,6,0,5,7,1"},
      {"partial", "Format=1\nSize=-1\nFps=3\n", "1,0,5,2,3,0,4,7,1"},
      {"all stored", "Format=0\nVCodec=2\nVBitrate=8\nSize=11\nFps=10\nAspect=1\nABitrate=7\nSampleRate=0\nChannels=0\n",
       "0,2,8,11,10,1,7,0,0"},
      {"format past the kept ones", "Format=4\nSize=3\n", "0,0,5,3,6,0,5,7,1"},
      {"negative format", "Format=-2\n", "0,0,5,0,6,0,5,7,1"},
      {"indexes past their lists", "Format=2\nVCodec=1\nSize=5\nFps=-7\nABitrate=8\nSampleRate=3\nChannels=2\n",
       "2,0,0,0,0,0,4,2,1"},
      {"text for numbers", "Format=WMA\nVBitrate=x\nChannels=0\n", "0,0,5,0,6,0,5,7,0"},
      {"huge numbers", "Format=1\nSize=99999999999\nFps=2147483647\n", "1,0,5,2,6,0,4,7,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, because the TFormats of one case writes its selection on the way
    // out and the next case could read it.
    ScratchDir dir;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // TFormats reads it. The "empty file" case still gets the section line.
    if (c.ini) std::ofstream(dir.File("configure.ini")) << "[Formats]\n" << c.ini;
    TFormats formats(kOfferedFormats, dir.File("configure.ini"));
    EXPECT_EQ(Text(formats.GetSelection()), c.selection);
    FormatDetail detail;
    // Whatever the file held, the selection after start-up must point at existing entries in every
    // list, which building the detail proves.
    EXPECT_NO_THROW(formats.BuildDetail(detail));
  }
}

// What a damaged settings file loses for the defaults is named in the log, each value with why; a
// section the file lacks is not chosen yet.
TEST(FormatCatalogue, DroppedSettingsAreNamedInTheLog) {
  const String note = "LogNote(Settings: ";
  const String instead = "; the default is used instead)";
  ScratchDir dir;
  // A plain -1 falls back without a note, as Aspect=-1 in the second case and Size=-1 in the last
  // one show, while Size=-5 is named. An unreadable value is cut to its first 40 bytes in the
  // note, with its full length beside it, so a line of 1048576 digits does not flood the log.
  const struct {
    const char* Name;
    String Text;
    std::vector<std::string> Notes;
  } cases[] = {
      {"format past the offered ones", "[Formats]\nFormat=99\n",
       {note + "Format=99 names none of the 4 formats offered" + instead}},
      {"negative and past their lists", "[Formats]\nSize=-5\nFps=40\nAspect=-1\n",
       {note + "Size=-5 is negative" + instead, note + "Fps=40 is past the 11 entries of the WMV profile" + instead}},
      {"a line of a megabyte", "[Formats]\nSampleRate=" + String(1 << 20, '7') + "\n",
       {note + "SampleRate=\"" + String(40, '7') + "...\" (1048576 bytes) is not a number" + instead}},
      // A file a person writes, with a folder alone: the profile is not chosen yet.
      {"no section of the profile", "[Files]\nOutDir=/\n", {}},
      {"the program's own file", "[Formats]\nFormat=1\nSize=-1\nFps=3\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case has its own fake engine, so the notes compared below come from this case alone.
    TFakeEngineScope engine;
    dir.Write("configure.ini", c.Text);
    TFormats formats(kOfferedFormats, dir.File("configure.ini"));
    formats.ForgetSettings();
    EXPECT_EQ(engine->CallsOf("LogNote"), c.Notes);
  }
}

TEST(FormatCatalogue, SelectionIsWrittenAtTheEndAndRestoredExactly) {
  ScratchDir dir;
  // Every index is inside Zune's lists, so reading it back corrects nothing, and each differs from
  // the default, so a value lost on the way would show. Size, for example, is 4 where the default
  // is 2.
  const auto chosen = Sel(1, 2, 3, 4, 5, 1, 2, 3, 0);
  {
    // The inner block ends this TFormats, and its end is what writes the file read below.
    TFormats formats(kOfferedFormats, dir.File("configure.ini"));
    formats.SetSelection(chosen);
  }
  // The fallback -9 is no stored value, so a missing key cannot pass for a written one.
  EXPECT_EQ(TIniFile(dir.File("configure.ini")).ReadInteger("Formats", "Size", -9), 4);
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  EXPECT_EQ(formats.GetSelection(), chosen);
}

// SetSelection checks nothing: what it is given is what the next reader of the selection sees, and
// an index outside its list fails where its entry is read.
TEST(FormatCatalogue, SetSelectionStoresAsGivenAndNotifies) {
  ScratchDir dir;
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  TNotifyCounter counter;
  formats.Attach(&counter);
  formats.SetSelection(formats.GetSelection());
  // One notification comes from Attach and one from SetSelection.
  EXPECT_EQ(counter.Count, 2);  // even when nothing changed
  // The first selection is inside all its lists. The second has each index after the format
  // exactly one past its list's end, the third a negative codec, the fourth a format that is not
  // there. All four are stored unchanged, and only reading the entries tells them apart.
  const struct {
    TFormatSelection given;
    bool builds;
  } cases[] = {{Sel(0, 1, 2, 5, 9, 1, 4, 7, 0), true},
               {Sel(1, 3, 9, 6, 11, 2, 8, 9, 2), false},
               {Sel(3, -1, 0, 0, 0, 0, 0, 0, 0), false},
               {Sel(7, 0, 0, 0, 0, 0, 0, 0, 0), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.given));
    formats.SetSelection(c.given);
    EXPECT_EQ(formats.GetSelection(), c.given);
    FormatDetail detail;
    if (c.builds)
      EXPECT_NO_THROW(formats.BuildDetail(detail));
    else
      EXPECT_THROW(formats.BuildDetail(detail), EListError);
  }
  formats.SetSelection(Sel(3, 2, 8, 6, 11, 2, 8, 9, 2));
  formats.ApplyDefaults();  // keeps the format, whatever the rest was
  // Two from the start, four from the loop, one from SetSelection and one from ApplyDefaults make
  // eight: each change notifies once.
  EXPECT_EQ(counter.Count, 2 + 4 + 1 + 1);
  EXPECT_EQ(Text(formats.GetSelection()), "3,0,0,0,0,0,5,4,1");
}

TEST(FormatCatalogue, BuildDetailRows) {
  ScratchDir dir;
  TFormats formats(kOfferedFormats, dir.File("configure.ini"));
  // In the first row, size 5 gives 320 by 240, frame rate 9 gives 30000/1001 and channels 0 gives
  // 1. Video bit rates are listed in thousands and multiplied, index 2 being 500 and thus 500000,
  // while audio bit rates are copied as listed, index 4 being 96000. An "original" size or frame
  // rate comes out as zeros.
  const struct {
    TFormatSelection selection;
    const char* outFormat;
    const char* fileExt;
    Integer width, height, fpsDen, fpsNum, aspectDen, aspectNum, vCodec, vBitRate, channels, sampleRate, aCodec,
        aBitRate;
  } cases[] = {
      {Sel(0, 1, 2, 5, 9, 1, 4, 7, 0), "asf", "wmv", 320, 240, 30000, 1001, 16, 9, 19, 500000, 1, 44100, 1, 96000},
      {Sel(0, 0, 5, 0, 6, 0, 5, 7, 1), "asf", "wmv", 0, 0, 24000, 1001, 4, 3, 74, 800000, 2, 44100, 1, 128000},
      {Sel(1, 2, 8, 3, 10, 0, 7, 0, 1), "asf", "wmv", 480, 368, 30, 1, 4, 3, 18, 2500000, 2, 8000, 1, 192000},
      {Sel(2, 0, 0, 0, 0, 0, 4, 2, 1), "mp3", "mp3", 0, 0, 0, 0, 4, 3, 0, 300000, 2, 44100, 86017, 96000},
      {Sel(3, 0, 0, 0, 0, 1, 5, 4, 0), "wma", "mp3", 0, 0, 0, 0, 16, 9, 0, 300000, 1, 44100, 86017, 128000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.selection));
    FormatDetail d;
    // Values left from an earlier use must be overwritten, so the detail starts out dirty.
    d.OutFormat = "left over";
    d.ABitRate = 1;
    formats.BuildDetailFor(d, c.selection);
    EXPECT_EQ(d.OutFormat, c.outFormat);
    EXPECT_EQ(d.FileExt, c.fileExt);
    EXPECT_EQ(d.Size, 60);
    EXPECT_EQ(d.Width, c.width);
    EXPECT_EQ(d.Height, c.height);
    EXPECT_EQ(d.FpsDen, c.fpsDen);
    EXPECT_EQ(d.FpsNum, c.fpsNum);
    EXPECT_EQ(d.AspectDen, c.aspectDen);
    EXPECT_EQ(d.AspectNum, c.aspectNum);
    EXPECT_EQ(d.VCodecID, c.vCodec);
    EXPECT_EQ(d.VBitRate, c.vBitRate);
    EXPECT_EQ(d.Channels, c.channels);
    EXPECT_EQ(d.SampleRate, c.sampleRate);
    EXPECT_EQ(d.ACodecID, c.aCodec);
    EXPECT_EQ(d.ABitRate, c.aBitRate);
  }
  FormatDetail d;
  // WMV's sizes end at index 11 and the kept formats at index 3; one past either end is refused.
  EXPECT_THROW(formats.BuildDetailFor(d, Sel(0, 0, 0, 12, 0, 0, 0, 0, 0)), EListError);
  EXPECT_THROW(formats.BuildDetailFor(d, Sel(4, 0, 0, 0, 0, 0, 0, 0, 0)), EListError);
}

TEST(FormatCatalogue, BindingRejectsAnotherRootAndUnreadableNumbers) {
  TXMLDocument doc;
  doc.LoadFromXML("<Profiles/>");
  EXPECT_THROW(GetFormats(&doc), EXMLDocError);
  // GetFormats checks only the root here. Bad numbers fail later, when the attribute or element is
  // read, so a document can bind and still throw EConvertError. An empty DefSize is such a bad
  // number, not a zero.
  doc.LoadFromXML("<Formats><Format ID=\"x\" Name=\"A\"><Video DefSize=\"\"><BitRate>fast</BitRate></Video></Format></Formats>");
  TXMLFormatsType root = GetFormats(&doc);
  ASSERT_EQ(root.GetCount(), 1);
  EXPECT_EQ(root[0].GetName(), "A");
  EXPECT_THROW(root[0].GetID(), EConvertError);
  EXPECT_THROW(root[0].GetVideo().GetDefSize(), EConvertError);
  EXPECT_THROW(root[0].GetVideo().GetBitRate()[0], EConvertError);
  EXPECT_EQ(root[0].GetGeneral().GetOutFormat(), "");  // a missing element reads as empty text
  // A missing Audio element likewise gives an empty list instead of an error.
  EXPECT_EQ(root[0].GetAudio().GetChannels().GetCount(), 0);
  root.Delete(0);
  EXPECT_EQ(root.GetCount(), 0);
}

// The binding writes what it reads: attributes and text elements, and items added at a list's
// end or inserted before an item, each list counted apart from its neighbours.
TEST(FormatCatalogue, BindingWritesAttributesTextsAndNewItems) {
  TXMLDocument doc;
  doc.LoadFromXML("<Formats version=\"1.0\"><Format ID=\"1\" Name=\"A\"><General/>"
                  "<Video DefSize=\"0\"><Size Name=\"a\" Width=\"1\" Height=\"1\"/><BitRate>300</BitRate></Video>"
                  "<Audio DefChannels=\"0\"><Codec ID=\"1\" Name=\"x\"/></Audio></Format></Formats>");
  TXMLFormatsType root = GetFormats(&doc);
  root.SetVersion("2.0");
  // These objects refer to nodes of the document: a value set through the temporary that
  // GetGeneral returns is seen by the next GetGeneral. Description and FileExt are not in the
  // loaded text, and setting them adds them.
  TXMLFormatType format = root[0];
  format.SetID(14);
  format.SetName("WMV");
  format.SetDescription("Windows");
  format.GetGeneral().SetFileExt("wmv");
  format.GetVideo().SetDefSize(2);
  format.GetAudio().GetCodec().SetID(86017);
  EXPECT_EQ(root.GetVersion(), "2.0");
  EXPECT_EQ(format.GetID(), 14);
  EXPECT_EQ(format.GetName(), "WMV");
  EXPECT_EQ(format.GetDescription(), "Windows");
  EXPECT_EQ(format.GetGeneral().GetFileExt(), "wmv");
  EXPECT_EQ(format.GetVideo().GetDefSize(), 2);
  EXPECT_EQ(format.GetAudio().GetCodec().GetID(), 86017);

  // The list starts as "a". Add makes it a, last; Insert(0) makes it first, a, last; Insert(3), at
  // an index equal to the count, appends.
  TXMLSizeTypeList sizes = format.GetVideo().GetSize();
  sizes.Add().SetName("last");
  sizes.Insert(0).SetName("first");
  sizes.Insert(3).SetName("after last");
  ASSERT_EQ(sizes.GetCount(), 4);
  const char* const names[] = {"first", "a", "last", "after last"};
  for (Integer i = 0; i < 4; ++i) EXPECT_EQ(sizes[i].GetName(), names[i]);
  TXMLIntegerList rates = format.GetVideo().GetBitRate();
  rates.Insert(0, 200);
  rates.Add(400);
  ASSERT_EQ(rates.GetCount(), 3);
  EXPECT_EQ(rates[0], 200);
  EXPECT_EQ(rates[2], 400);
  // Sizes and bit rates are children of the same Video element, so this checks that the two new
  // rates did not count as sizes.
  EXPECT_EQ(sizes.GetCount(), 4);
  EXPECT_THROW(sizes.Insert(5), EListError);
  // An element that is not there cannot be written.
  EXPECT_THROW(TXMLFormatType(nullptr).SetName("B"), EXMLDocError);
  // The Audio element holds no channels, so fetching item 0 already fails and SetValue is not
  // reached.
  EXPECT_THROW(format.GetAudio().GetChannels().GetItems(0).SetValue(2), EListError);
  EXPECT_THROW(TXMLGeneralType(nullptr).SetOutFormat("asf"), EXMLDocError);
}
