/*
 * Opens a media file with the ffmpeg libraries, notes what its best picture and sound streams
 * declare, then decodes their packets into a TReadMedia. Read drives it in a fixed order: headers,
 * decoders, packets, the frames the decoders still hold, and last the loudness from the sums
 * gathered on the way. Both streams share Decode, which tells them apart by decoder and hands each
 * frame to TakePicture or TakeSound. An error leaves before the first packet is read, so the
 * pictures and loudness are then empty.
 */
#include "MediaReading.h"

#include <cmath>

// The engine's owning handles only free what the libraries allocated: all that is read here goes
// through the libraries themselves, as the engine's tests read their outputs back.
#include "MediaDecoding.h"

namespace {

class Reader {
 public:
  Reader(TReadMedia& media, int pictures) : FMedia(media), FPictures(pictures) {}

  void Read(const std::string& path) {
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) {
      FMedia.Error = "the ffmpeg libraries cannot open it";
      return;
    }
    // The handle takes over only after a successful opening: on failure avformat_open_input has
    // already freed its context.
    AvInputPtr format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
      FMedia.Error = "the ffmpeg libraries find no streams in it";
      return;
    }
    FMedia.Container = format->iformat->name;
    // The container's times count in AV_TIME_BASE units, a million to the second: 2500000 reads as
    // 2.5 s. An undeclared length reads as 0.
    FMedia.Length = format->duration == AV_NOPTS_VALUE ? 0 : format->duration / double(AV_TIME_BASE);
    FStart = format->start_time == AV_NOPTS_VALUE ? 0 : format->start_time / double(AV_TIME_BASE);
    const int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (video >= 0) {
      const AVCodecParameters* p = format->streams[video]->codecpar;
      FMedia.Video = true;
      FMedia.VideoCodec = p->codec_id;
      FMedia.Width = p->width;
      FMedia.Height = p->height;
      FMedia.VideoRate = p->bit_rate;
      FVideo = OpenDecoder(format->streams[video]);
      if (!FVideo) FMedia.Error = "no decoder for its picture";
    }
    if (audio >= 0) {
      const AVCodecParameters* p = format->streams[audio]->codecpar;
      FMedia.Audio = true;
      FMedia.AudioCodec = p->codec_id;
      FMedia.AudioRate = p->bit_rate;
      FMedia.SampleRate = p->sample_rate;
      FMedia.Channels = p->ch_layout.nb_channels;
      FAudio = OpenDecoder(format->streams[audio]);
      if (!FAudio) FMedia.Error = "no decoder for its sound";
    }
    // A stream without a decoder ends the reading here, so the loop below has a decoder for each
    // stream it decodes. What the streams declare stays in FMedia.
    if (!FMedia.Error.empty()) return;
    AvPacketPtr packet = NewPacket();
    while (av_read_frame(format.get(), packet.get()) >= 0) {
      // A stream that was not found has a negative index, which no packet carries, so its null
      // decoder is not reached.
      if (packet->stream_index == video) {
        FMedia.VideoBytes += packet->size;
        Decode(FVideo.get(), format->streams[video], packet.get());
      } else if (packet->stream_index == audio) {
        FMedia.AudioBytes += packet->size;
        Decode(FAudio.get(), format->streams[audio], packet.get());
      }
      av_packet_unref(packet.get());
    }
    // A null packet makes a decoder give up the frames it holds back, such as pictures waiting for
    // reordering; without it the last ones would be lost.
    if (FVideo) Decode(FVideo.get(), format->streams[video], nullptr);
    if (FAudio) Decode(FAudio.get(), format->streams[audio], nullptr);
    for (size_t i = 0; i < FSquares.size(); ++i)
      FMedia.Loudness.push_back(FCounts[i] ? float(std::sqrt(FSquares[i] / FCounts[i])) : 0.0f);
    if (FMedia.SampleRate > 0) FMedia.SoundLength = double(FSamples) / FMedia.SampleRate;
  }

 private:
  void Decode(AVCodecContext* codec, const AVStream* stream, const AVPacket* packet) {
    // The loop below takes frames until the decoder has no more to give, which leaves it room for
    // the next packet. A packet it refuses is passed over.
    if (avcodec_send_packet(codec, packet) < 0) return;
    AvFramePtr frame = NewFrame();
    while (avcodec_receive_frame(codec, frame.get()) >= 0) {
      const int64_t pts = frame->best_effort_timestamp;
      // Stream time less the file's start: pts 50 in a time base of 1/25 with FStart 0.5 gives 1.5
      // s. A frame without a time stamp gets -1.
      const double time = pts == AV_NOPTS_VALUE ? -1 : pts * av_q2d(stream->time_base) - FStart;
      if (codec == FVideo.get()) TakePicture(frame.get(), time);
      else TakeSound(frame.get(), time);
      av_frame_unref(frame.get());
    }
  }

  void TakePicture(const AVFrame* frame, double time) {
    FMedia.PictureTimes.push_back(time);
    // With 3 pictures asked for, the first three are added to Pictures and each later one
    // overwrites LastPicture, so memory does not grow with the file's length.
    const bool first = int(FMedia.Pictures.size()) < FPictures;
    TReadPicture& picture = first ? FMedia.Pictures.emplace_back() : FMedia.LastPicture;
    picture.Time = time;
    picture.Width = frame->width;
    picture.Height = frame->height;
    // The chroma sizes derive from Width and Height, which must be set first; a picture 5 pixels
    // wide has chroma rows of 3.
    const int cw = picture.ChromaWidth(), ch = picture.ChromaHeight();
    picture.Y.resize(size_t(frame->width) * frame->height);
    picture.U.resize(size_t(cw) * ch);
    picture.V.resize(size_t(cw) * ch);
    SwsContextPtr scaler(
        sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                       frame->height, AV_PIX_FMT_YUV420P, SWS_POINT, nullptr, nullptr, nullptr));
    // A picture that cannot be converted is taken back, or marked absent by Width 0; its time
    // stays in PictureTimes.
    if (!scaler) {
      if (first) FMedia.Pictures.pop_back();
      else picture.Width = 0;
      return;
    }
    uint8_t* planes[4] = {picture.Y.data(), picture.U.data(), picture.V.data(), nullptr};
    const int strides[4] = {frame->width, cw, cw, 0};
    sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
  }

  void TakeSound(const AVFrame* frame, double time) {
    if (FSamples == 0) FMedia.SoundStart = time < 0 ? 0 : time;
    // At 44100 samples a second 220.5 rounds to 221 samples a window. The least of 1 keeps the
    // division below from being by zero at very low rates.
    const int window = std::max(1, int(std::lround(frame->sample_rate * TReadMedia::LoudnessStep)));
    for (int i = 0; i < frame->nb_samples; ++i, ++FSamples) {
      // Windows follow the count of samples, not the time stamps: a jump in the stamps adds no
      // silent windows.
      const size_t at = size_t(FSamples / window);
      if (at >= FSquares.size()) {
        FSquares.resize(at + 1, 0.0);
        FCounts.resize(at + 1, 0);
      }
      for (int c = 0; c < frame->ch_layout.nb_channels; ++c) {
        const double s = SampleAt(*frame, c, i);
        FSquares[at] += s * s;
      }
      // Counted once for all channels, while their squares add up: two channels at a steady 0.5
      // give 0.25 + 0.25 and a loudness of 0.71.
      ++FCounts[at];
    }
  }

  TReadMedia& FMedia;
  const int FPictures;
  double FStart = 0;
  AvCodecContextPtr FVideo, FAudio;
  // Samples of one channel over the whole file; it places each sample in its window and gives
  // SoundLength.
  long long FSamples = 0;
  std::vector<double> FSquares;
  std::vector<long long> FCounts;
};

}  // namespace

TReadMedia ReadMedia(const std::string& path, int pictures) {
  TReadMedia media;
  Reader(media, pictures).Read(path);
  return media;
}
