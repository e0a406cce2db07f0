/*
 * Makes small videos with the ffmpeg program, each holding a disc that is an ellipse in the stored
 * pixels, and measures such a disc in a plane of luma values. Both lists are built by the
 * initializer of a local static, so the files are made on the first call and later calls return
 * the same list. A shared helper writes the input arguments, and each clip appends its own encoder
 * options. The measuring works on the values passed in and needs neither list.
 */
#include "DiscClips.h"

#include <algorithm>
#include <fstream>

#include "MediaFixture.h"

namespace {

// The disc on the stored pixels: one pixel of the picture as shown is `pixel` stored pixels wide.
String DiscPicture(Integer width, Integer height, const String& pixel, const char* seconds = "0.12") {
  // A pixel belongs to the disc when its horizontal distance from the centre, scaled by `pixel`,
  // and its vertical distance lie within 0.35 of the height. For 720 x 480 at 8/9 the radius is
  // 168 rows but 168 * 9/8 = 189 columns. The single quotes keep the commas inside the expression
  // from splitting the filter chain, and the trailing space lets options follow directly.
  return "-f lavfi -i \"color=c=gray:size=" + std::to_string(width) + "x" + std::to_string(height) +
         ":rate=25:duration=" + seconds + ",format=yuv420p,geq=lum='if(lte(pow((X-W/2)*" + pixel +
         ",2)+pow(Y-H/2,2),pow(H*0.35,2)),235,100)':cb=128:cr=128\" ";
}

}  // namespace

const std::vector<TDiscClip>& DiscClips() {
  static const std::vector<TDiscClip> clips = [] {
    const String folder = NewOutputFolder("discs");
    struct TMade {
      const char* Name;
      const char* File;
      // Num/Den both shapes the drawn disc and is the shape the clip is listed with, so Options
      // has to state the same one: 720 * 8/9 = 640, and 640 to 480 is 4:3.
      Integer Width, Height, Num, Den;
      const char* Options;
    } made[] = {
        {"MPEG-2 program stream, 4:3 DVD", "dvd43.mpg", 720, 480, 8, 9, "-c:v mpeg2video -aspect 4:3 -f dvd"},
        {"VOB, 16:9 DVD", "dvd169.vob", 720, 480, 32, 27, "-c:v mpeg2video -aspect 16:9 -f vob"},
        {"H.264 transport stream, 4:3 PAL", "pal43.ts", 720, 576, 16, 15,
         "-vf setsar=16/15 -c:v libx264 -preset ultrafast -f mpegts"},
        {"MPEG-2 transport stream, HDV", "hdv.ts", 1440, 1080, 4, 3, "-c:v mpeg2video -aspect 16:9 -f mpegts"},
        {"H.264 MP4, 16:9 PAL", "pal169.mp4", 720, 576, 64, 45, "-vf setsar=64/45 -c:v libx264 -preset ultrafast"},
    };
    std::vector<TDiscClip> clips;
    for (const TMade& m : made) {
      const String path = folder + "/" + m.File;
      Make(path, DiscPicture(m.Width, m.Height, std::to_string(m.Num) + "/" + std::to_string(m.Den)) + m.Options);
      clips.push_back({m.Name, path, m.Width, m.Height, m.Num, m.Den});
    }
    // The H.264 picture says its pixels are square; the container says 8:9, and holds.
    const String square = folder + "/square.mp4";
    Make(square, DiscPicture(720, 480, "8/9") + "-c:v libx264 -preset ultrafast");
    const String stated = folder + "/stated43.mkv";
    // Copying leaves the H.264 stream untouched, so only the container gains the 4:3.
    Make(stated, "-i " + Quote(square) + " -c copy -aspect 4:3");
    clips.push_back({"Matroska stating 4:3 over square H.264 pixels", stated, 720, 480, 8, 9});
    return clips;
  }();
  return clips;
}

const std::vector<TDiscClip>& ShapeSwitchingParts() {
  static const std::vector<TDiscClip> parts = [] {
    const String folder = NewOutputFolder("shape-switching");
    const String path = folder + "/switching.ts";
    // The sizes differ but the shown shape can agree: 544 * 32/17 = 1024, and 1024 to 576 is 16:9,
    // as is 720 * 64/45.
    std::vector<TDiscClip> parts = {{"720 x 576 shown 4:3", path, 720, 576, 16, 15},
                                    {"720 x 576 shown 16:9", path, 720, 576, 64, 45},
                                    {"544 x 576 shown 16:9", path, 544, 576, 32, 17}};
    std::ofstream list(folder + "/parts.txt");
    for (size_t i = 0; i < parts.size(); ++i) {
      const TDiscClip& p = parts[i];
      const String part = folder + "/part" + std::to_string(i) + ".ts";
      // The "0.4" has to stay equal to kShapePartSeconds, which gives the length of a part.
      Make(part, DiscPicture(p.Width, p.Height, std::to_string(p.PixelNum) + "/" + std::to_string(p.PixelDen), "0.4") +
                     "-c:v mpeg2video -q:v 2 -aspect " + (i == 0 ? "4:3" : "16:9") + " -f mpegts");
      list << "file '" << part << "'\n";
    }
    // Closing flushes the list to disk before the ffmpeg program reads it; the parts are joined in
    // the order written.
    list.close();
    // With -safe 0 the concat demuxer accepts paths it would otherwise refuse, such as absolute
    // ones.
    Make(path, "-f concat -safe 0 -i " + Quote(folder + "/parts.txt") + " -c copy -f mpegts");
    return parts;
  }();
  return parts;
}

TDiscMeasure MeasureDisc(const std::vector<uint8_t>& luma, int width, int height, double bars, double ground,
                         double disc) {
  TDiscMeasure m;
  // An empty size or too few values gives all zeros; it also ensures the column vectors are not
  // empty when their maximum is taken.
  if (width <= 0 || height <= 0 || luma.size() < size_t(width) * size_t(height)) return m;
  // `from` and `to` must differ. With ground 100 and disc 235, a value of 127 counts as 27/135 =
  // 0.2 of a disc pixel, which is how a blurred edge adds a fraction.
  auto share = [](double value, double from, double to) { return std::clamp((value - from) / (to - from), 0.0, 1.0); };
  std::vector<double> columnsGround(static_cast<size_t>(width), 0.0), columnsDisc(static_cast<size_t>(width), 0.0);
  for (int y = 0; y < height; ++y) {
    double rowGround = 0, rowDisc = 0;
    for (int x = 0; x < width; ++x) {
      const double value = luma[size_t(y) * size_t(width) + size_t(x)];
      // A disc pixel is clamped to a full share of the ground too, so the ground's extent runs
      // across the disc without a gap.
      const double g = share(value, bars, ground), d = share(value, ground, disc);
      rowGround += g;
      rowDisc += d;
      columnsGround[size_t(x)] += g;
      columnsDisc[size_t(x)] += d;
    }
    // The widest row wins, which for the disc is the one through its centre; the columns give the
    // heights in the same way.
    m.Width = std::max(m.Width, rowGround);
    m.DiscWidth = std::max(m.DiscWidth, rowDisc);
  }
  m.Height = *std::max_element(columnsGround.begin(), columnsGround.end());
  m.DiscHeight = *std::max_element(columnsDisc.begin(), columnsDisc.end());
  return m;
}
