#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "MediaFixture.h"
#include "engine/LibUtil.h"
#include "engine/MediaInfo.h"

// Two recordings joined by copying (`cat`), as camcorders' .MTS parts and TV recordings are: the
// time stamps of the second start again. The engine follows them across the join, as players
// and the ffmpeg program do.

namespace {

constexpr double kFrame = 0.04;  // the clips' 25 fps

TEST(JoinedRecording, IsMeasuredConvertedAndTrimmedWhole) {
  const String folder = NewOutputFolder("joined");
  struct TCase {
    const char* Name;
    const String& (*Part)();  // 4 s, picture n of mean luma about 40 + 2n
    const char* Joined;
  } cases[] = {
      {"H.264 in a transport stream", RampTransportStream, "joined.ts"},
      {"MPEG-2 in a program stream", RampProgramStream, "joined.mpg"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const String part = ReadWholeFile(c.Part());
    const String joined = folder + "/" + c.Joined;
    std::ofstream(joined, std::ios::binary) << part << part;
    const std::vector<TPictureLevel> levels = PictureLevels(c.Part());
    ASSERT_FALSE(levels.empty());
    // The part's picture shown at `time` of the joined recording.
    auto levelAt = [&](double time) { return LevelAt(levels, time >= 4.0 ? time - 4.0 : time, kFrame); };

    Int64 length = 0;
    ASSERT_EQ(MediaInfo_OpenFile(joined.c_str()), erSuccess);
    ASSERT_EQ(MediaInfo_GetDur(&length), erSuccess);
    // What the ffmpeg program decodes: every picture of both parts. (Its sound lasts longer by
    // the lead-in of the second part's sound encoder, which the engine lays over the first part's
    // end, as their time stamps tell.)
    const int pictures = atoi(FFprobe(joined).StreamOf("video")->at("nb_read_frames").c_str());
    EXPECT_NEAR(double(length) / kSecond, pictures * kFrame, kFrame);

    TJobSpec whole;
    whole.Input = joined;
    whole.Output = folder + "/whole.wmv";
    whole.VideoCodec = 19;
    whole.Length = length;
    ASSERT_EQ(Convert(whole), erSuccess);
    const std::vector<TPictureLevel> output = PictureLevels(whole.Output);
    EXPECT_NEAR(double(output.size()), double(pictures), 1.0);
    EXPECT_NEAR(SoundSeconds(whole.Output), double(length) / kSecond, 0.05);
    for (double time : {1.0, 3.0, 5.0, 7.0}) {
      size_t index = size_t(time / kFrame);
      ASSERT_LT(index, output.size());
      EXPECT_NEAR(output[index].Level, levelAt(time), 1.0) << "at " << time << " s";
    }

    // From the second part on: the seek finds the time in that part, not in the first.
    TJobSpec trimmed = whole;
    trimmed.Output = folder + "/trimmed.wmv";
    trimmed.Start = Int64(5.25 * kSecond);
    trimmed.Length = 2 * kSecond;
    ASSERT_EQ(Convert(trimmed), erSuccess);
    const std::vector<TPictureLevel> cut = PictureLevels(trimmed.Output);
    ASSERT_GE(cut.size(), 3u);
    EXPECT_NEAR(double(cut.size()), 2.0 / kFrame, 1.0);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(cut[size_t(k)].Level, levelAt(5.25 + k * kFrame), 1.0) << "picture " << k;
    EXPECT_NEAR(SoundSeconds(trimmed.Output), 2.0, 0.05);
  }
}

// Recordings as devices make them and people join them, by copying the pieces one after the other
// (`cat`): camcorders' and TV recorders' transport streams, DVR program streams, a piece with sound
// only. Each is converted as a person would (a WMV, an MP3 and a Zune profile) and compared with
// what the ffmpeg program decodes of the same file: the loudness of every half second, the
// pictures about each join, the lengths.

struct TCodecs {
  const char* Container;  // the ffmpeg program's format
  const char* Video;      // its options for the picture
  const char* Audio;      // and for the sound
};
const TCodecs kCamcorder{"mpegts", "-c:v libx264 -preset ultrafast -crf 12 -g 25 -pix_fmt yuv420p", "-c:a ac3 -b:a 128k"};
const TCodecs kPhoneTs{"mpegts", "-c:v libx264 -preset ultrafast -crf 12 -bf 2 -g 25 -pix_fmt yuv420p", "-c:a aac"};
const TCodecs kBroadcast{"mpegts", "-c:v mpeg2video -q:v 2", "-c:a ac3 -b:a 128k"};
const TCodecs kBroadcastMp2{"mpegts", "-c:v mpeg2video -q:v 2", "-c:a mp2"};
const TCodecs kDvr{"mpeg", "-c:v mpeg2video -q:v 2", "-c:a mp2"};
const TCodecs kVob{"vob", "-c:v mpeg2video -q:v 2", "-c:a ac3 -b:a 128k"};

// One piece of a recording.
struct TPiece {
  double Seconds;
  bool Pictures = true;
};

struct TRecording {
  const char* Name;
  const TCodecs* Codecs;
  // Which stream of each piece starts first, by this much: the sound (> 0) or the pictures (< 0).
  double SoundLead;
  std::vector<TPiece> Pieces;
  const char* Muxing = "";  // further options of the ffmpeg program for each piece
  bool CutInHalf = false;   // the joined file's second half lost, amid a packet
};

// Piece `index` of the recording, to make: its pictures a fine pattern whose mean luma tells the
// picture (it climbs by 2 a picture, from a base that alternates from piece to piece), its sound
// a tone of a pitch of its own.
TClip Piece(const String& folder, const TRecording& recording, size_t index) {
  const TPiece& piece = recording.Pieces[index];
  const String path = folder + "/piece" + std::to_string(index) + "." + recording.Codecs->Container;
  const String seconds = std::to_string(piece.Seconds);
  const String base = index % 2 == 0 ? "25" : "135";
  const String pictures = "-f lavfi -i \"nullsrc=size=160x120:rate=25:duration=" + seconds +
                          ",format=yuv420p,geq=lum='" + base +
                          "+2*mod(N\\,50)+12*sin(X*0.7+N)*sin(Y*0.9)':cb=128:cr=128\" ";
  const String sound = "-f lavfi -i sine=frequency=" + std::to_string(300 + 100 * index) +
                       ":sample_rate=48000:duration=" + seconds + " ";
  const String lead = "-itsoffset " + std::to_string(std::fabs(recording.SoundLead)) + " ";
  String arguments;
  if (!piece.Pictures) {
    // On the stream the pieces with pictures carry their sound on.
    arguments = sound + recording.Codecs->Audio + (strcmp(recording.Codecs->Container, "mpegts") == 0 ? " -streamid 0:0x101" : "");
  } else {
    arguments = (recording.SoundLead > 0 ? lead : "") + pictures + (recording.SoundLead < 0 ? lead : "") + sound +
                recording.Codecs->Video + " " + recording.Codecs->Audio;
  }
  return {path, arguments + " " + recording.Muxing + " -f " + recording.Codecs->Container};
}

// The size of the picture of the file MediaInfo opened last, as the row shows it.
String PictureSize() {
  Integer count = 0;
  if (MediaInfo_GetStreamCount(&count) != erSuccess) return "none";
  for (Integer i = 0; i < count; ++i) {
    TStreamDescription stream{};
    if (MediaInfo_GetInfo(i, &stream) == erSuccess && stream.StreamType == 1)
      return std::to_string(stream.Width) + " x " + std::to_string(stream.Height);
  }
  return "none";
}


TEST(DeviceRecording, JoinedPiecesKeepEverySoundAndPictureAsTheFfmpegProgramDecodesThem) {
  const std::vector<TRecording> recordings = {
      {"camcorder, H.264 + AC-3, 2 pieces, pictures first", &kCamcorder, -0.2, {{3}, {3}}},
      {"camcorder, H.264 + AC-3, 3 pieces, sound first", &kCamcorder, 0.2, {{2}, {2}, {2}}},
      {"phone, H.264 + AAC, 2 pieces of 12 s", &kPhoneTs, 0, {{12}, {12}}},
      {"broadcast, MPEG-2 + AC-3, 10 pieces", &kBroadcast, 0, std::vector<TPiece>(10, TPiece{1.2})},
      {"broadcast, MPEG-2 + MP2, 3 pieces, sound first", &kBroadcastMp2, 0.3, {{2}, {2}, {2}}},
      {"DVR program stream, MPEG-2 + MP2, 2 pieces", &kDvr, 0, {{3}, {3}}},
      {"VOB set, MPEG-2 + AC-3, 3 pieces, pictures first", &kVob, -0.2, {{2}, {2}, {2}}},
      {"camcorder, a piece with sound only in the middle", &kCamcorder, 0, {{2}, {2, false}, {2}}},
      {"camcorder, a piece with sound only first", &kCamcorder, 0, {{2, false}, {2}}},
      {"phone, a piece with sound only last", &kPhoneTs, 0, {{2}, {2, false}}},
      // The 33-bit stamps of MPEG start again from 0 after 26.5 hours: here 1.5 s into each piece.
      {"camcorder, the time stamps wrap", &kCamcorder, 0, {{3}, {3}}, "-output_ts_offset 95442.2"},
      {"camcorder, 3 pieces cut in half", &kCamcorder, 0, {{2}, {2}, {2}}, "", true},
  };
  // Every recording's pieces, made in one run of the program.
  std::vector<String> folders;
  std::vector<TClip> pieces;
  for (size_t r = 0; r < recordings.size(); ++r) {
    folders.push_back(NewOutputFolder("device" + std::to_string(r)));
    for (size_t i = 0; i < recordings[r].Pieces.size(); ++i) pieces.push_back(Piece(folders[r], recordings[r], i));
  }
  MakeAll(pieces);
  for (size_t r = 0; r < recordings.size(); ++r) {
    const TRecording& recording = recordings[r];
    SCOPED_TRACE(recording.Name);
    const String& folder = folders[r];
    String joined = folder + "/joined." + recording.Codecs->Container;
    {
      std::ofstream file(joined, std::ios::binary);
      String whole;
      for (size_t i = 0; i < recording.Pieces.size(); ++i) whole += ReadWholeFile(Piece(folder, recording, i).Path);
      file << (recording.CutInHalf ? whole.substr(0, whole.size() / 2 + 101) : whole);
    }

    // What the ffmpeg program decodes: every picture and every piece's sound.
    const std::vector<double> loudness = Loudness(joined);
    std::vector<double> pictures;
    // Where the first picture of each piece after the first comes, and after how much sound
    // alone (the pictures before held for it).
    std::vector<size_t> joins;
    std::vector<double> gaps;
    double soundOnly = 0;
    for (size_t i = 0; i < recording.Pieces.size(); ++i) {
      if (!recording.Pieces[i].Pictures) {
        soundOnly += recording.Pieces[i].Seconds;
        continue;
      }
      if (!pictures.empty() || soundOnly > 0) {
        joins.push_back(pictures.size());
        gaps.push_back(soundOnly);
      }
      for (const TPictureLevel& picture : PictureLevels(folder + "/piece" + std::to_string(i) + "." + recording.Codecs->Container))
        pictures.push_back(picture.Level);
    }
    if (recording.CutInHalf) {
      pictures.resize(std::min(pictures.size(), PictureLevels(joined).size()));
      while (!joins.empty() && joins.back() + 3 > pictures.size()) joins.pop_back();
    }
    const double length = double(loudness.size()) * kLoudnessWindow;

    // The log counts each join once (a cut leaves the joins of its first half).
    const String log = folder + "/probe.log";
    ASSERT_EQ(LogSetFileByName(log.c_str()), erSuccess);
    LogSetLevel(2);
    Int64 stated = 0;
    ASSERT_EQ(MediaInfo_OpenFile(joined.c_str()), erSuccess);
    ASSERT_EQ(MediaInfo_GetDur(&stated), erSuccess);
    LogClose();
    const size_t restarts = recording.CutInHalf ? (recording.Pieces.size() - 1) / 2 : recording.Pieces.size() - 1;
    EXPECT_NE(ReadWholeFile(log).find("start again " + std::to_string(restarts) + " time(s)"), String::npos)
        << ReadWholeFile(log);
    EXPECT_NEAR(double(stated) / kSecond, length, 0.6);
    EXPECT_EQ(PictureSize(), "160 x 120");

    // The whole recording in each profile, and two seconds across the first join.
    TJobSpec trimmed = ProfileJob(joined, "trimmed.wmv", "asf", 74, 320, 240, 417083, 1, 2, 44100, 96000);
    trimmed.Start = Int64(std::max(0.0, std::floor(recording.Pieces.front().Seconds) - 1.0)) * kSecond;
    trimmed.Length = 2 * kSecond;
    const TJobSpec jobs[] = {
        ProfileJob(joined, "wmv.wmv", "asf", 74, 0, 0, 0, 1, 2, 44100, 128000),
        ProfileJob(joined, "mp3.mp3", "mp3", 0, 0, 0, 0, 86017, 2, 44100, 96000),
        ProfileJob(joined, "zune.wmv", "asf", 74, 320, 240, 417083, 1, 2, 44100, 96000),
        trimmed,
    };
    for (TJobSpec job : jobs) {
      SCOPED_TRACE(job.Output);
      job.Output = folder + "/" + job.Output;
      if (job.Length == 0) job.Length = stated;
      ASSERT_EQ(Convert(job), erSuccess);
      const std::vector<double> heard = Loudness(job.Output);
      const size_t from = size_t(double(job.Start) / kSecond / kLoudnessWindow);
      const size_t windows = std::min(loudness.size() - from, size_t(double(job.Length) / kSecond / kLoudnessWindow + 0.5));
      EXPECT_NEAR(double(heard.size()), double(windows), 1.0);
      // The last window may hold the end of the sound.
      for (size_t i = 0; i + 1 < std::min(heard.size(), windows); ++i)
        EXPECT_NEAR(heard[i], loudness[from + i], 6.0) << "the half second from " << double(from + i) * kLoudnessWindow << " s";
      if (job.VideoCodec == 0) continue;

      // The picture track lasts as long as the sound, the last picture held where the sound goes
      // on alone (a last piece without pictures), and no longer than the source's longest stream
      // (the pictures of a piece that starts with its sound end after it). (The picture encoder's
      // stamps start later by the sound encoder's delay.)
      const std::vector<TPacket> picturePackets = Packets(job.Output, "v");
      ASSERT_FALSE(picturePackets.empty());
      const double frame = job.FrameDuration != 0 ? double(job.FrameDuration) / kSecond : kFrame;
      const double picturesLast = picturePackets.back().Time - picturePackets.front().Time + frame;
      const double soundLasts = SoundSeconds(job.Output);
      EXPECT_GT(picturesLast, soundLasts - frame);
      const double longest = std::max(soundLasts + std::max(0.0, recording.SoundLead), double(pictures.size()) * kFrame);
      EXPECT_LT(picturesLast, longest + frame + 0.01);  // ASF keeps milliseconds
      if (job.FrameDuration != 0) continue;

      // At the source's own rate: each picture once, the pictures about each join in order, and
      // where a piece has no pictures the one before held for its length (written again, or a gap
      // in the pictures that players hold it over).
      std::vector<TPictureLevel> distinct;
      for (const TPictureLevel& picture : PictureLevels(job.Output))
        if (distinct.empty() || std::fabs(picture.Level - distinct.back().Level) > 0.5) distinct.push_back(picture);
      ASSERT_FALSE(distinct.empty());
      EXPECT_NEAR(double(distinct.size()), double(pictures.size()), 1.0);
      for (size_t j = 0; j < joins.size(); ++j) {
        // The join's first picture, found about where it belongs.
        const long first = long(joins[j]);
        long at = -1;
        for (long k = std::max(0L, first - 8); k < std::min(long(distinct.size()), first + 8); ++k)
          if (at < 0 || std::fabs(distinct[size_t(k)].Level - pictures[size_t(first)]) <
                            std::fabs(distinct[size_t(at)].Level - pictures[size_t(first)]))
            at = k;
        ASSERT_GE(at, 0) << "join " << j;
        EXPECT_NEAR(double(at), double(first), 1.0) << "join " << j;
        for (long k = -3; k < 3; ++k) {
          if (first + k < 0 || at + k < 0 || at + k >= long(distinct.size())) continue;
          EXPECT_NEAR(distinct[size_t(at + k)].Level, pictures[size_t(first + k)], 1.5)
              << "picture " << k << " from join " << j << " at " << distinct[size_t(at + k)].Time << " s";
        }
        // The first picture of a recording that starts with sound alone may be shown from the start.
        const double soundAlone = gaps[j] - (j > 0 ? gaps[j - 1] : 0.0);
        if (at > 0) {
          EXPECT_NEAR(distinct[size_t(at)].Time - distinct[size_t(at - 1)].Time, kFrame + soundAlone, kFrame / 2)
              << "join " << j;
        } else if (distinct.size() > 1) {
          EXPECT_NEAR(distinct[1].Time, soundAlone + std::max(0.0, recording.SoundLead) + kFrame, 2 * kFrame);
        }
      }
    }
  }
}

}  // namespace
