#include "MonkeyOutputs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "MediaFixture.h"
#include "engine/CodecTable.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

// The picture's code: six cells of kCell pixels, three across and two down, in every tile.
constexpr int kTileWidth = 24, kTileHeight = 16, kCell = 8, kBits = 6;
constexpr int kDark = 56, kLight = 200;  // a cell's luma, its bit clear and set
constexpr int kBlueLow = 16, kBlueRange = 224, kRedLow = 16, kRedRange = 96;
// The sound: a tone of this amplitude, on for kGateOn seconds of every kGatePeriod.
constexpr double kTone = 0.25, kGatePeriod = 0.4, kGateOn = 0.2;
// A joined clip's parts, each this long, whose sound ends kPartSilence before the part does (in
// the tone's pause, so that no edge of it goes); a clip with a gap has no sound from kGapFrom to
// kGapTo (one sounding of the tone, so that no edge of it comes).
constexpr int kParts = 3;
constexpr double kPartSeconds = 1.2, kPartSilence = 0.1, kGapFrom = 0.8, kGapTo = 1.0;

std::string Number(double value, int decimals = 3) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// FFmpeg's number of the codec an encoder of the engine's table writes; 0 when unknown.
int WrittenCodec(const TCodecEntry* entry) {
  if (!entry) return 0;
  const AVCodec* codec = avcodec_find_encoder_by_name(entry->Encoder);
  return codec ? static_cast<int>(codec->id) : 0;
}

std::string CodecName(int codec) { return avcodec_get_name(static_cast<AVCodecID>(codec)); }

// The container the engine writes for the profile (an audio-only "wma" with MP3 sound is MP3).
std::string WrittenContainer(const FormatDetail& detail) {
  const TOutputFamily* family = FindOutputFamily(detail.OutFormat);
  return family ? family->MuxerFor(detail.ACodecID) : "unknown";
}

struct TPlace {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;  // pixels of the output's picture
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
};

std::string PlaceText(const TPlace& p) {
  return "(" + Number(p.Left, 0) + "," + Number(p.Top, 0) + ")-(" + Number(p.Right, 0) + "," + Number(p.Bottom, 0) + ")";
}

// Where the clip's picture lies in an output picture: the part whose red difference is the
// clip's (it stays below 128, where bars added around it are neutral); false when none is.
bool FindPicture(const TReadPicture& p, TPlace* place) {
  const int cw = p.ChromaWidth(), ch = p.ChromaHeight();
  std::vector<int> columns(cw), rows(ch);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x)
      if (p.V[size_t(y) * cw + x] <= 120) ++columns[x], ++rows[y];
  const int most = *std::max_element(columns.begin(), columns.end());
  const int tallest = *std::max_element(rows.begin(), rows.end());
  if (most == 0) return false;
  auto first = [](const std::vector<int>& counts, int least) {
    return int(std::find_if(counts.begin(), counts.end(), [&](int n) { return n * 2 > least; }) - counts.begin());
  };
  auto last = [](const std::vector<int>& counts, int least) {
    return int(counts.rend() - std::find_if(counts.rbegin(), counts.rend(), [&](int n) { return n * 2 > least; }));
  };
  place->Left = 2 * first(columns, most);
  place->Right = std::min(2 * last(columns, most), p.Width);
  place->Top = 2 * first(rows, tallest);
  place->Bottom = std::min(2 * last(rows, tallest), p.Height);
  return true;
}

// Where the picture belongs in the output's: its whole frame, or the shape the letterbox asks
// for (the crop's, 16:9 or 4:3) as large as fits, in the middle.
TPlace WantedPlace(const TOutputWanted& w) {
  double across = 0, down = 0;
  switch (w.Letterbox) {
    case 1: across = w.CropRight - w.CropLeft, down = w.CropBottom - w.CropTop; break;
    case 2: across = 16, down = 9; break;
    case 3: across = 4, down = 3; break;
    default: break;
  }
  TPlace place{0, 0, double(w.Width), double(w.Height)};
  if (across <= 0 || down <= 0) return place;
  double width = w.Width, height = w.Height;
  if (across * height > down * width) height = width * down / across;
  else width = height * across / down;
  place.Left = (w.Width - width) / 2, place.Right = place.Left + width;
  place.Top = (w.Height - height) / 2, place.Bottom = place.Top + height;
  return place;
}

// The straight line through the points by least squares: value = a + b * at.
void FitLine(const std::vector<double>& at, const std::vector<double>& value, double* a, double* b) {
  const double n = double(at.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (size_t i = 0; i < at.size(); ++i) sx += at[i], sy += value[i], sxx += at[i] * at[i], sxy += at[i] * value[i];
  *b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  *a = (sy - *b * sx) / n;
}

// The clip's columns (or rows) that the picture's edges show, read from the gradient of the
// blue (or red) difference across the picture's inner part.
void ShownSpan(const TReadPicture& p, const TPlace& place, bool across, double* from, double* to) {
  const int cw = p.ChromaWidth();
  const int x0 = int(place.Left) / 2 + 1, x1 = int(place.Right) / 2 - 1;
  const int y0 = int(place.Top) / 2 + 1, y1 = int(place.Bottom) / 2 - 1;
  std::vector<double> at, value;
  for (int i = across ? x0 : y0; i < (across ? x1 : y1); ++i) {
    double sum = 0;
    int n = 0;
    for (int j = across ? y0 : x0; j < (across ? y1 : x1); ++j, ++n)
      sum += across ? p.U[size_t(j) * cw + i] : p.V[size_t(i) * cw + j];
    at.push_back(2.0 * i + 1);
    value.push_back(sum / std::max(n, 1));
  }
  double a = 0, b = 0;
  FitLine(at, value, &a, &b);
  const double low = across ? kBlueLow : kRedLow, range = across ? kBlueRange : kRedRange;
  const double first = across ? place.Left : place.Top, last = across ? place.Right : place.Bottom;
  *from = (a + b * first - low) / range;
  *to = (a + b * last - low) / range;
}

// A cell's luma after the brightness and contrast asked: contrast scales around mid grey (almost
// flat at -127, almost double at 127), brightness adds.
double AdjustedLuma(double luma, int brightness, int contrast) {
  const double b = std::clamp(brightness, -127, 127), c = std::clamp(contrast, -127, 127);
  return std::clamp((luma - 128) * (128 + c) / 128 + 128 + b, 0.0, 255.0);
}

double MeanLuma(const TReadPicture& p, double x, double y, int half) {
  double sum = 0;
  int n = 0;
  for (int j = std::max(0, int(y) - half); j <= std::min(p.Height - 1, int(y) + half); ++j)
    for (int i = std::max(0, int(x) - half); i <= std::min(p.Width - 1, int(x) + half); ++i, ++n)
      sum += p.Y[size_t(j) * p.Width + i];
  return n ? sum / n : 0;
}

// The first tile of the code wholly inside [from, to) with a pixel to spare on each side, nearest
// the middle; -1 when none fits.
int TileInside(int from, int to, int size) {
  int best = -1;
  for (int t = 0; t + size <= to - 1; t += size)
    if (t >= from + 1 && (best < 0 || std::abs(2 * t + size - from - to) < std::abs(2 * best + size - from - to)))
      best = t;
  return best;
}

// What is wrong with one picture's content: where the clip's picture lies, which part of the clip
// it shows and the code's light and dark after the brightness and contrast asked (those of the
// first picture alone); `shown` is the time in the clip of the frame it shows, read from the
// code, or -1 where it cannot be read. What it read of the first picture is noted in `done`.
std::string PictureContentFault(const TReadPicture& p, const TOutputWanted& w, bool first, double* shown,
                                TOutputRead& done) {
  *shown = -1;
  std::string fault;
  const auto add = [&](const std::string& what) {
    if (!what.empty()) fault += (fault.empty() ? "" : "; ") + what;
  };
  TPlace place;
  if (!FindPicture(p, &place)) return "the clip's picture is nowhere in it";
  const TPlace wanted = WantedPlace(w);
  if (first && (std::abs(place.Left - wanted.Left) > 4 || std::abs(place.Right - wanted.Right) > 4 ||
                std::abs(place.Top - wanted.Top) > 4 || std::abs(place.Bottom - wanted.Bottom) > 4))
    add("the clip's picture lies at " + PlaceText(place) + " where the letterbox setting puts it at " +
        PlaceText(wanted));
  done.Place = done.Place || first;
  const TMonkeyClip& clip = *w.Clip;
  const double cropWidth = w.CropRight - w.CropLeft, cropHeight = w.CropBottom - w.CropTop;
  if (cropWidth <= 0 || cropHeight <= 0 || place.Width() < 12 || place.Height() < 12) return fault;
  if (first) {
    // A few of the clip's pixels, and one of the output's in the clip's, for the gradient's grain.
    const double slackX = 3 + cropWidth / place.Width(), slackY = 4 + cropHeight / place.Height();
    double left = 0, right = 0, top = 0, bottom = 0;
    ShownSpan(p, place, true, &left, &right);
    ShownSpan(p, place, false, &top, &bottom);
    left *= clip.Width, right *= clip.Width, top *= clip.Height, bottom *= clip.Height;
    if (std::abs(left - w.CropLeft) > slackX || std::abs(right - w.CropRight) > slackX ||
        std::abs(top - w.CropTop) > slackY || std::abs(bottom - w.CropBottom) > slackY)
      add("it shows the clip's (" + Number(left, 0) + "," + Number(top, 0) + ")-(" + Number(right, 0) + "," +
          Number(bottom, 0) + ") where the crop asks for (" + std::to_string(w.CropLeft) + "," +
          std::to_string(w.CropTop) + ")-(" + std::to_string(w.CropRight) + "," + std::to_string(w.CropBottom) + ")");
    done.Crop = true;
  }
  // The code, read from a tile inside the crop where its cells come out 4 pixels or larger.
  const double scaleX = place.Width() / cropWidth, scaleY = place.Height() / cropHeight;
  const int tileX = TileInside(w.CropLeft, w.CropRight, kTileWidth);
  const int tileY = TileInside(w.CropTop, w.CropBottom, kTileHeight);
  if (tileX < 0 || tileY < 0 || kCell * std::min(scaleX, scaleY) < 4 || !fault.empty()) return fault;
  const double dark = AdjustedLuma(kDark, w.Brightness, w.Contrast);
  const double light = AdjustedLuma(kLight, w.Brightness, w.Contrast);
  const bool readable = light - dark >= 40;
  const int half = std::max(0, int(kCell * std::min(scaleX, scaleY) / 4));
  int frame = 0;
  for (int bit = 0; bit < kBits; ++bit) {
    const double sx = tileX + kCell * (bit % 3) + kCell / 2.0, sy = tileY + kCell * (bit / 3) + kCell / 2.0;
    const double luma = MeanLuma(p, place.Left + (sx - w.CropLeft) * scaleX, place.Top + (sy - w.CropTop) * scaleY, half);
    const bool set = readable && luma > (dark + light) / 2;
    if (set) frame |= 1 << bit;
    // The encoders keep a flat cell's luma to a level or two.
    const bool off = readable ? std::abs(luma - (set ? light : dark)) > 6 : luma < dark - 6 || luma > light + 6;
    if (off && first && fault.empty())
      add("a cell of its code has luma " + Number(luma, 0) + " where brightness " + std::to_string(w.Brightness) +
          " and contrast " + std::to_string(w.Contrast) + " make the cells " + Number(dark, 0) + " and " +
          Number(light, 0));
  }
  done.Cells = done.Cells || first;
  if (readable && fault.empty()) *shown = double(frame) / w.Clip->Rate;
  return fault;
}

// The loudness of the tone at this amplitude, clipped at full scale as the samples are.
double ToneLoudness(double amplitude) {
  constexpr int kSteps = 1000;
  double sum = 0;
  for (int i = 0; i < kSteps; ++i) {
    const double s = std::clamp(amplitude * std::sin(2 * M_PI * (i + 0.5) / kSteps), -1.0, 1.0);
    sum += s * s;
  }
  return std::sqrt(sum / kSteps);
}

// The longest the tone sounds without a break within the trimmed range, leaving out its first
// 0.1 s and its last 0.05 s (where an encoder's first and last blocks may soften it), in seconds.
double LongestTone(double start, double length) {
  double longest = 0;
  const double from = start + 0.1, to = start + length - 0.05;
  for (double t = std::floor(from / kGatePeriod) * kGatePeriod; t < to; t += kGatePeriod)
    longest = std::max(longest, std::min(t + kGateOn, to) - std::max(t, from));
  return longest;
}

// What is wrong with the sound's content: the tone's loudness against the volume asked, and its
// edges against the picture (`pictureStart`: when the first picture, which shows the trimmed
// start, comes; -1 without one read), or without a picture against the trimmed start, after a
// lead-in of at most `leadIn` seconds. What it read is noted in `done`.
std::string SoundContentFault(const TReadMedia& m, const TOutputWanted& w, double pictureStart, double leadIn,
                              TOutputRead& done) {
  const std::vector<float>& loudness = m.Loudness;
  if (loudness.size() < 8) return "";
  double loudest = 0;
  for (size_t i = 3; i < loudness.size(); ++i)
    loudest = std::max(loudest, (loudness[i - 3] + loudness[i - 2] + loudness[i - 1] + loudness[i]) / 4.0);
  const double start = w.Start / 1e7, length = w.Length / 1e7;
  const double level = ToneLoudness(kTone * std::max(w.Volume, 0) / 100.0);
  done.Loudness = level == 0 || LongestTone(start, length) >= 0.04;
  if (level == 0)
    return loudest > 0.003 ? "its sound is heard (" + Number(loudest, 4) + ") at volume 0" : "";
  // The loudest 20 ms, of a stretch of tone long enough to hold it whole.
  if (!done.Loudness) return "";
  const double db = 20 * std::log10(std::max(loudest, 1e-6) / level);
  // The encoders keep a steady tone's loudness to half a decibel.
  if (std::abs(db) > 1.2)
    return "its tone is " + Number(db, 1) + " dB from what volume " + std::to_string(w.Volume) + "% makes it";
  // Each edge of the tone where it crosses half its loudness, against where the trimmed range has
  // it: how late it comes. The range's own ends cut the tone with edges of no meaning.
  const bool toneAtStart = start - kGatePeriod * std::floor(start / kGatePeriod) < kGateOn;
  std::vector<double> lates, latesAtEnd;
  const double halfway = loudest / 2;
  for (size_t i = 1; i < loudness.size(); ++i) {
    const bool rising = loudness[i - 1] < halfway && loudness[i] >= halfway;
    const bool falling = loudness[i - 1] >= halfway && loudness[i] < halfway;
    if (!rising && !falling) continue;
    const double part = (halfway - loudness[i - 1]) / (loudness[i] - loudness[i - 1]);
    const double time = m.SoundStart + (i - 0.5 + part) * TReadMedia::LoudnessStep;
    if ((rising && toneAtStart && time < 0.15) || (falling && time > length - 0.03)) continue;
    const double clipTime = start + time - (rising ? 0 : kGateOn);
    lates.push_back(clipTime - kGatePeriod * std::round(clipTime / kGatePeriod));
    // The last second of a long output lies past the joins of a joined clip.
    if (length >= 2 && time > length - 1) latesAtEnd.push_back(lates.back());
  }
  if (lates.empty()) return "";
  done.Step = true;
  const auto median = [](std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  const auto ms = [](double seconds) { return Number(seconds * 1000, 0) + " ms"; };
  for (const auto& [where, edges] : {std::pair<std::string, const std::vector<double>*>{"", &lates},
                                     {" in its last second", &latesAtEnd}}) {
    if (edges->size() < 2 && !where.empty()) continue;
    const double late = median(*edges);
    if (pictureStart >= 0 && std::abs(late - pictureStart) > 0.03)
      return "its sound" + where + " comes " + ms(late) + " after the trimmed start and its picture " +
             ms(pictureStart) + " (the tone's edges against the pictures' code)";
    if (pictureStart < 0 && (late < -0.02 || late > leadIn + 0.02))
      return "its sound" + where + " comes " + ms(late) + " after the trimmed start, with a lead-in of " + ms(leadIn) +
             " at most";
  }
  return "";
}

}  // namespace

const std::vector<TMonkeyClip>& MonkeyClips() {
  // Tiny clips, each converted in a moment: with picture and sound, of picture alone, of sound
  // alone, and those a person has.
  static const std::vector<TMonkeyClip> clips = {
      {"a.mp4", 160, 120, 25, 2, true},
      {"b.avi", 176, 144, 15, 1, false},
      {"c.wav", 0, 0, 0, 1, true},
      {"d.mpg", 160, 128, 25, 2, true, TMonkeyClip::Plain, true},
      {"e joined.mkv", 160, 120, 15, kParts * kPartSeconds, true, TMonkeyClip::Joined},
      {"f gap.mka", 0, 0, 0, 2, true, TMonkeyClip::Gap},
      {"g \"клип\" ночь.avi", 176, 144, 15, 1, true}};
  return clips;
}

namespace {

// The ffmpeg program's inputs for `seconds` of the clip from `from` on (the picture's frame
// numbers and the tone's time go on from there), the sound `silence` seconds shorter.
std::string ClipInputs(const TMonkeyClip& clip, double from, double seconds, double silence) {
  std::string arguments;
  if (clip.Picture()) {
    const std::string cell = std::to_string(kCell);
    const std::string frame = "(N+" + std::to_string(std::lround(from * clip.Rate)) + ")";
    arguments += "-f lavfi -i \"color=size=" + std::to_string(clip.Width) + "x" + std::to_string(clip.Height) +
                 ":rate=" + std::to_string(clip.Rate) + ":duration=" + Number(seconds, 1) + ",format=yuv420p,geq=lum='" +
                 std::to_string(kDark) + "+" + std::to_string(kLight - kDark) + "*mod(floor(" + frame +
                 "/pow(2,floor(mod(X," + std::to_string(kTileWidth) + ")/" + cell + ")+3*floor(mod(Y," +
                 std::to_string(kTileHeight) + ")/" + cell + "))),2)':cb='" + std::to_string(kBlueLow) + "+" +
                 std::to_string(kBlueRange) + "*(X+0.5)/W':cr='" + std::to_string(kRedLow) + "+" +
                 std::to_string(kRedRange) + "*(Y+0.5)/H'\" ";
  }
  if (clip.Sound) {
    const std::string t = "(t+" + Number(from, 2) + ")";
    arguments += "-f lavfi -i \"aevalsrc='" + Number(kTone, 2) + "*sin(2*PI*1000*" + t + ")*lt(mod(" + t + "," +
                 Number(kGatePeriod, 1) + ")," + Number(kGateOn, 1) + ")':s=44100:n=441:d=" +
                 Number(seconds - silence, 2) + "\" ";
  }
  return arguments;
}

// The encoders by the file's kind.
std::string Encoders(const std::string& name) {
  if (name.ends_with(".mp4")) return "-c:v libx264 -pix_fmt yuv420p -c:a aac";
  if (name.ends_with(".avi")) return "-c:v mpeg4 -q:v 3 -c:a mp2";
  // An MPEG-2 program stream as a DVD camera writes it: pictures that depend on those before and
  // after, in groups longer than a trim's reach, with MPEG audio.
  if (name.ends_with(".mpg")) return "-c:v mpeg2video -q:v 2 -g 15 -bf 2 -c:a mp2 -f mpeg";
  // Sound without an encoder's lead-in, so that the sound's time stamps alone say where it lies.
  if (name.ends_with(".mkv")) return "-c:v libx264 -pix_fmt yuv420p -c:a pcm_s16le";
  if (name.ends_with(".mka")) return "-c:a pcm_s16le";
  return "";
}

}  // namespace

void MakeMonkeyClip(const TMonkeyClip& clip, const std::string& path) {
  if (clip.Making == TMonkeyClip::Plain) {
    Make(path, ClipInputs(clip, 0, clip.Seconds, 0) + Encoders(clip.Name) + (clip.Sound && clip.Picture() ? " -shortest" : ""));
    return;
  }
  if (clip.Making == TMonkeyClip::Gap) {
    // The samples of the gap taken out; the rest keeps its times.
    Make(path, ClipInputs(clip, 0, clip.Seconds, 0) + "-af \"aselect='not(between(t," + Number(kGapFrom, 2) + "," +
                   Number(kGapTo - 0.001, 3) + "))'\" " + Encoders(clip.Name));
    return;
  }
  // Three parts made apart, each with its own sound encoder's start, joined as a person joins
  // clips: the ffmpeg program's concat, by stream copy.
  const std::string list = path + ".parts";
  std::string lines;
  for (int k = 0; k < kParts; ++k) {
    const std::string part = path + ".part" + std::to_string(k) + ".mkv";
    Make(part, ClipInputs(clip, k * kPartSeconds, kPartSeconds, kPartSilence) + Encoders(clip.Name));
    lines += "file " + Quote(part) + "\n";
  }
  RunCommand("printf '%s' " + Quote(lines) + " > " + Quote(list));
  Make(path, "-f concat -safe 0 -i " + Quote(list) + " -c copy");
  RunCommand("rm -f " + Quote(list) + " " + Quote(path) + ".part*");
}

const TMonkeyClip* MonkeyClipNamed(const std::string& name) {
  for (const TMonkeyClip& clip : MonkeyClips())
    if (clip.Name == name) return &clip;
  return nullptr;
}

void OutputPictureSize(const FormatDetail& detail, int cropWidth, int cropHeight, int* width, int* height) {
  if (detail.Width > 0 && detail.Height > 0) {
    *width = detail.Width;
    *height = detail.Height;
    return;
  }
  *width = std::max(2, cropWidth & ~1);
  *height = std::max(2, cropHeight & ~1);
}

std::string OutputFault(const TReadMedia& m, const FormatDetail& detail, const TOutputWanted& wanted,
                        TOutputRead* done) {
  TOutputRead read;
  if (!done) done = &read;
  if (!m.Error.empty()) return m.Error;
  std::string fault;
  const auto add = [&](const std::string& what) {
    if (!what.empty()) fault += (fault.empty() ? "" : "; ") + what;
  };
  if (const std::string container = WrittenContainer(detail); m.Container != container)
    add("its container is " + m.Container + ", not " + container);
  // Within a frame of the output (a picture's, or 0.05 s), and with sound the encoder's lead-in and
  // the last block filled up: a block each (2048 samples for Windows Media Audio, 1152 for MP3),
  // which a container without edit lists keeps in its length.
  const double leadIn =
      wanted.Sound && detail.SampleRate > 0 ? 2.0 * (detail.ACodecID == kAudioMp3 ? 1152 : 2048) / detail.SampleRate : 0;
  const double frame = std::max<double>(FrameDurationOf(detail), 500000) / 1e7 + (leadIn > 0 ? leadIn + 0.002 : 0);
  if (std::abs(m.Length - wanted.Length / 1e7) > frame)
    add("it lasts " + Number(m.Length) + " s, not the trimmed " + Number(wanted.Length / 1e7) + " s (within " +
        Number(frame) + " s)");
  const Int64 frameDuration = FrameDurationOf(detail);
  const double rate = frameDuration > 0 ? 1e7 / frameDuration : wanted.Clip->Rate;
  // When the output's first picture, which shows the trimmed start, comes; -1 where unread.
  double pictureStart = -1;
  if (wanted.Picture) {
    if (!m.Video) add("it has no picture");
    else {
      if (m.Width != wanted.Width || m.Height != wanted.Height)
        add("its picture is " + std::to_string(m.Width) + "x" + std::to_string(m.Height) + ", not " +
            std::to_string(wanted.Width) + "x" + std::to_string(wanted.Height));
      if (const int codec = WrittenCodec(FindVideoCodec(detail.VCodecID)); codec && m.VideoCodec != codec)
        add("its picture's codec is " + CodecName(m.VideoCodec) + ", not " + CodecName(codec));
      const std::vector<double>& times = m.PictureTimes;
      if (times.size() >= 3) {
        const double each = (times.back() - times.front()) / double(times.size() - 1);
        if (std::abs(each * rate - 1) > 0.03)
          add("its pictures come " + Number(1 / each, 2) + " a second, not " + Number(rate, 2));
      }
      if (m.Pictures.empty() && m.Length > 0.1) add("none of its pictures can be decoded");
      // The first picture shows the clip's frame at the trimmed start, each next one the frame as
      // much later as it comes: the frame then, or one frame of the clip's before.
      const double start = wanted.Start / 1e7;
      for (size_t i = 0; i < m.Pictures.size() && fault.empty(); ++i) {
        double shown = -1;
        add(PictureContentFault(m.Pictures[i], wanted, i == 0, &shown, *done));
        const double time = m.Pictures[i].Time, clipTime = start + time - m.Pictures[0].Time;
        if (fault.empty() && shown >= 0 && std::abs(shown - clipTime) > 1.0 / wanted.Clip->Rate + 0.003)
          add("its picture at " + Number(time) + " s shows the clip's frame at " + Number(shown) +
              " s where the trim starting at " + Number(start) + " s shows the clip at " + Number(clipTime) + " s");
        if (i == 0 && shown >= 0) pictureStart = m.Pictures[0].Time;
        done->Start = done->Start || (i == 0 && shown >= 0);
      }
      // The last picture shows the frame as much later (the code counts 64 frames over).
      if (fault.empty() && pictureStart >= 0 && m.LastPicture.Width > 0) {
        double shown = -1;
        PictureContentFault(m.LastPicture, wanted, false, &shown, *done);
        const double clipTime = start + m.LastPicture.Time - pictureStart;
        const double cycle = 64.0 / wanted.Clip->Rate;
        if (shown >= 0 && std::abs(std::remainder(shown - clipTime, cycle)) > 1.0 / wanted.Clip->Rate + 0.003)
          add("its last picture, at " + Number(m.LastPicture.Time) + " s, shows the clip's frame at " + Number(shown) +
              " s (or 64 frames on) where the trim starting at " + Number(start) + " s shows the clip at " +
              Number(clipTime) + " s");
      }
      // The container may place the pictures after the sound's lead-in.
      if (fault.empty() && pictureStart > leadIn + 1 / rate)
        add("its first picture comes at " + Number(pictureStart) + " s");
    }
  } else if (m.Video && detail.VCodecID <= 0) {
    add("it has a picture, which the profile does not write");
  }
  if (wanted.Sound) {
    if (!m.Audio) add("it has no sound");
    else {
      if (const int codec = WrittenCodec(FindAudioCodec(detail.ACodecID)); codec && m.AudioCodec != codec)
        add("its sound's codec is " + CodecName(m.AudioCodec) + ", not " + CodecName(codec));
      if (detail.SampleRate > 0 && m.SampleRate != detail.SampleRate)
        add("its sound has " + std::to_string(m.SampleRate) + " samples a second, not " + std::to_string(detail.SampleRate));
      if (detail.Channels > 0 && m.Channels != detail.Channels)
        add("its sound has " + std::to_string(m.Channels) + " channels, not " + std::to_string(detail.Channels));
      // Sound takes its bit rate to within a block or two; the container may declare it too.
      // MP3 holds at most 64 kbit/s at 8 to 12 kHz and 160 kbit/s at 16 to 24 kHz, and no less than
      // 32 kbit/s from 32 kHz up; Windows Media Audio takes no less than 24 kbit/s: a profile that
      // asks beyond gets the nearest there is.
      // (The sample rate is the source's where the profile leaves it so.)
      const bool mp3 = detail.ACodecID == kAudioMp3;
      const int samples = detail.SampleRate > 0 ? detail.SampleRate : m.SampleRate;
      const int most = !mp3 ? detail.ABitRate : samples < 16000 ? 64000 : samples < 32000 ? 160000 : 320000;
      const TCodecEntry* sound = FindAudioCodec(detail.ACodecID);
      const int least = sound && sound->LeastBitRate > 0 ? sound->LeastBitRate : mp3 && samples >= 32000 ? 32000 : 0;
      const int rate = detail.ABitRate > 0 ? std::max(std::min(detail.ABitRate, most), least) : 0;
      if (rate > 0 && m.AudioRate > 0 && m.AudioRate != rate)
        add("its sound is declared at " + std::to_string(m.AudioRate) + " bit/s, not " + std::to_string(rate));
      // Whole blocks, besides: a short output's lead-in, its last block filled up and an MP3's
      // header frame weigh more the shorter it is (half a second at 11 kHz took 22% over its rate).
      if (rate > 0 && m.SoundLength >= 0.5) {
        const double bits = m.AudioBytes * 8.0 / m.SoundLength;
        if (std::abs(bits / rate - 1) > 0.15 + leadIn / m.SoundLength)
          add("its sound takes " + Number(bits / 1000, 1) + " kbit/s, not " + Number(rate / 1000.0, 1));
      }
      if (fault.empty()) fault = SoundContentFault(m, wanted, pictureStart, leadIn, *done);
    }
  }
  // A picture may take less than its bit rate (these clips are simple) or more: a clip of a second
  // or two, every picture of it new, ends before the encoder's rate control settles (the ffmpeg
  // program's own conversions of them take twice their rate), and a large picture at a low rate
  // takes what the encoder's coarsest steps leave (0.9 Mbit/s for 320x240 at 30 pictures a second
  // where 150 kbit/s are asked, 1.7 Mbit/s for 640x480 where 300). Not many times more than both.
  if (wanted.Picture && m.Video && detail.VBitRate > 0 && m.Length >= 0.5) {
    const double bits = m.VideoBytes * 8.0 / m.Length;
    if (bits > 4.0 * detail.VBitRate + 262144 / m.Length + 0.15 * m.Width * m.Height * rate)
      add("its picture takes " + Number(bits / 1000, 1) + " kbit/s for " + Number(detail.VBitRate / 1000.0, 1) +
          " asked");
  }
  return fault;
}
