/*
 * Opens a media file, decodes one stream of it and hands the frames to a visitor on a time line
 * whose zero is the file's start or the time sought. DecodeStream is the centre: it opens the
 * input and the decoder, seeks, feeds packets, restamps what comes out and at the end empties the
 * decoder. MonoSound is such a visitor: it passes the frames through a resampler that it makes
 * anew when the sound's form changes. The picture helpers turn a decoded frame into tightly packed
 * bytes, and SampleAt reads one sound sample whatever its format. Frames lent to a visitor are
 * reused after it returns, so it must copy what it keeps.
 */
#include "MediaDecoding.h"

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>

namespace {

// Where the program seeks for `-ss`: a little earlier where pictures may come out of order, so
// that the key frame before the time is found.
void SeekTo(AVFormatContext* input, int64_t timestamp) {
  int64_t seek = timestamp;
  if (!(input->iformat->flags & AVFMT_SEEK_TO_PTS))
    for (unsigned i = 0; i < input->nb_streams; ++i)
      if (input->streams[i]->codecpar->video_delay) {
        // 3000000 / 23 is 130434 microseconds, about 0.13 s. The break takes it off once, however
        // many streams have a delay.
        seek -= 3 * AV_TIME_BASE / 23;
        break;
      }
  // The upper bound is the wanted time itself, so the seek may land before it but not after; what
  // lies between is decoded and dealt with by the caller.
  avformat_seek_file(input, -1, INT64_MIN, seek, seek, 0);
}

// The sound frame from sample `skip` on, as a frame of its own that shares the samples.
AvFramePtr SoundFrom(const AVFrame& frame, int skip) {
  // The new reference keeps the samples alive by its own buffers, so moving the data pointers
  // below does not disturb how they are freed. The stamp is still that of the whole frame; the
  // caller moves it.
  AvFramePtr part = RefFrame(&frame);
  const auto format = static_cast<AVSampleFormat>(frame.format);
  const int size = av_get_bytes_per_sample(format);
  const bool planar = av_sample_fmt_is_planar(format);
  const int planes = planar ? frame.ch_layout.nb_channels : 1;
  // Planar sound has a plane for each channel, packed sound one plane with the channels
  // interleaved. Skipping 100 samples of 16-bit stereo moves 200 bytes in both planes, or 400
  // bytes in the single packed one.
  for (int p = 0; p < planes; ++p)
    part->extended_data[p] += size_t(skip) * size_t(size) * size_t(planar ? 1 : frame.ch_layout.nb_channels);
  part->nb_samples = frame.nb_samples - skip;
  return part;
}

}  // namespace

AvInputPtr OpenMedia(const String& path) {
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return nullptr;
  // Owned from here on, so the failure below closes the file too. A failed open leaves nothing to
  // free.
  AvInputPtr input(opened);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return nullptr;
  return input;
}

int FirstStream(const AVFormatContext* input, AVMediaType type) {
  for (unsigned i = 0; i < input->nb_streams; ++i)
    if (input->streams[i]->codecpar->codec_type == type) return int(i);
  return -1;
}

AvCodecContextPtr OpenDecoder(const AVStream* stream) {
  const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
  if (decoder == nullptr) return nullptr;
  AvCodecContextPtr codec(avcodec_alloc_context3(decoder));
  if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0) return nullptr;
  // Tells the decoder the unit of the packets' stamps; it has to be set before the decoder is
  // opened.
  codec->pkt_timebase = stream->time_base;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return nullptr;
  return codec;
}

bool DecodeStream(const String& path, AVMediaType type, const TFrameVisitor& visit, double from) {
  AvInputPtr input = OpenMedia(path);
  if (!input) return false;
  const int index = FirstStream(input.get(), type);
  if (index < 0) return false;
  AVStream* stream = input->streams[index];
  AvCodecContextPtr codec = OpenDecoder(stream);
  if (!codec) return false;
  // The program's time line: the file's start is 0, or the seek's time. It seeks before it
  // leaves out the streams it does not read.
  const int64_t start = input->start_time == AV_NOPTS_VALUE ? 0 : input->start_time;
  // Container times count in microseconds: 1.5 s becomes 1500000. The file's own start is added,
  // since its stamps need not begin at 0.
  const int64_t seek = int64_t(from * AV_TIME_BASE);
  if (seek > 0) SeekTo(input.get(), start + seek);
  for (unsigned i = 0; i < input->nb_streams; ++i)
    if (int(i) != index) input->streams[i]->discard = AVDISCARD_ALL;
  const int64_t offset = start + seek;
  // Seconds per tick of the stream's time base, for the times given to the visitor.
  const double base = av_q2d(stream->time_base);

  AvFramePtr frame = NewFrame();
  int64_t last = AV_NOPTS_VALUE;
  // Takes out what the decoder has ready, until it wants more input or has ended. It runs after
  // each packet accepted, so that the decoder has room for the next.
  auto receive = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
      // The frame's stamp on that time line, in the stream's time base; a picture the decoder
      // gives at the end without one follows the one before, as the program stamps it.
      int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
      // One frame's length is added in the stream's ticks: at 25 fps and a time base of 1/12800
      // that is 512.
      if (pts == AV_NOPTS_VALUE && last != AV_NOPTS_VALUE && type == AVMEDIA_TYPE_VIDEO && stream->r_frame_rate.num > 0)
        pts = last + av_rescale_q(1, av_inv_q(stream->r_frame_rate), stream->time_base);
      // Kept before the offset is taken off, as the next picture's stamp is reckoned on the
      // stream's own time line.
      last = pts;
      // With a seek to 2 s, a file starting at 0 and a time base of 1/12800, the offset is 25600
      // ticks, so stamp 26112 becomes 512, or 0.04 s. A frame still without a stamp gets 0.
      frame->pts = pts == AV_NOPTS_VALUE ? 0 : pts - av_rescale_q(offset, AV_TIME_BASE_Q, stream->time_base);
      frame->time_base = stream->time_base;
      const double time = frame->pts * base;
      if (type == AVMEDIA_TYPE_AUDIO && seek > 0 && time < 0) {
        // Cut to the sample at the seek's time.
        const int skip = int(std::min<int64_t>(frame->nb_samples, llrint(-time * frame->sample_rate)));
        if (skip < frame->nb_samples) {
          AvFramePtr part = SoundFrom(*frame, skip);
          // The stamp moves on by the samples cut, which brings it to about 0.
          part->pts += av_rescale_q(skip, AVRational{1, frame->sample_rate}, stream->time_base);
          visit(*part, part->pts * base);
        }
      } else {
        // Pictures before the time sought come through here as well, with negative times.
        visit(*frame, time);
      }
      av_frame_unref(frame.get());
    }
  };
  AvPacketPtr packet = NewPacket();
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    // A packet the decoder refuses is passed over and reading goes on, so a damaged spot does not
    // end the run.
    if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet.get()) >= 0) receive();
    av_packet_unref(packet.get());
  }
  // A null packet marks the end and makes the decoder give up the pictures it held back for
  // reordering.
  if (avcodec_send_packet(codec.get(), nullptr) >= 0) receive();
  return true;
}

namespace {

// The picture converted by the scaler to `format` (full range for gray, as an image holds it);
// its first plane.
std::vector<uint8_t> FirstPlaneAs(const AVFrame& picture, AVPixelFormat format) {
  const size_t width = size_t(picture.width), height = size_t(picture.height);
  // The other format asked for is YUV 4:4:4, with three planes of full size: 320x240 needs 230400
  // bytes, gray 76800. The scaler writes all three, though the first alone is returned.
  std::vector<uint8_t> planes(width * height * (format == AV_PIX_FMT_GRAY8 ? 1 : 3));
  SwsContextPtr scaler(sws_getContext(picture.width, picture.height, static_cast<AVPixelFormat>(picture.format),
                                      picture.width, picture.height, format, SWS_BICUBIC, nullptr, nullptr, nullptr));
  // An empty result tells the caller that the picture's format could not be converted.
  if (!scaler) return {};
  uint8_t* to[4] = {planes.data(), nullptr, nullptr, nullptr};
  if (format != AV_PIX_FMT_GRAY8) {
    to[1] = planes.data() + width * height;
    to[2] = to[1] + width * height;
  }
  const int strides[4] = {picture.width, format == AV_PIX_FMT_GRAY8 ? 0 : picture.width,
                          format == AV_PIX_FMT_GRAY8 ? 0 : picture.width, 0};
  sws_scale(scaler.get(), picture.data, picture.linesize, 0, picture.height, to, strides);
  // Drops the two colour planes behind the first; for gray it changes nothing.
  planes.resize(width * height);
  return planes;
}

}  // namespace

std::vector<uint8_t> LumaOf(const AVFrame& picture) {
  const AVPixFmtDescriptor* form = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
  // The plane is copied as it stands only for planar YUV with 8-bit luma in plane 0. RGB, gray,
  // packed and deeper formats go through the scaler.
  if (!form || !(form->flags & AV_PIX_FMT_FLAG_PLANAR) || (form->flags & AV_PIX_FMT_FLAG_RGB) ||
      form->nb_components < 3 || form->comp[0].depth != 8 || form->comp[0].plane != 0)
    return FirstPlaneAs(picture, AV_PIX_FMT_YUV444P);
  const size_t width = size_t(picture.width), height = size_t(picture.height);
  std::vector<uint8_t> luma(width * height);
  // Copied row by row, because a decoder's rows may be padded: linesize can exceed the width.
  for (size_t y = 0; y < height; ++y)
    std::copy_n(picture.data[0] + y * size_t(picture.linesize[0]), width, luma.data() + y * width);
  return luma;
}

std::vector<uint8_t> GrayOf(const AVFrame& picture) { return FirstPlaneAs(picture, AV_PIX_FMT_GRAY8); }

double SampleAt(const AVFrame& frame, int channel, int index) {
  const auto format = static_cast<AVSampleFormat>(frame.format);
  const bool planar = av_sample_fmt_is_planar(format);
  const uint8_t* data = frame.extended_data[planar ? channel : 0];
  // In packed stereo, sample 10 of channel 1 is at 10 * 2 + 1 = 21. Nothing is checked here: the
  // caller keeps the channel and index within the frame.
  const int at = planar ? index : index * frame.ch_layout.nb_channels + channel;
  // Whole numbers are divided by their negative limit, so 16-bit -32768 gives -1 and 16384 gives
  // 0.5. Unsigned 8-bit sound has its silence at 128. Formats not listed read as 0.
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(data)[at];
    case AV_SAMPLE_FMT_DBL: return reinterpret_cast<const double*>(data)[at];
    case AV_SAMPLE_FMT_S16: return reinterpret_cast<const int16_t*>(data)[at] / 32768.0;
    case AV_SAMPLE_FMT_S32: return reinterpret_cast<const int32_t*>(data)[at] / 2147483648.0;
    case AV_SAMPLE_FMT_U8: return (data[at] - 128) / 128.0;
    default: return 0;
  }
}

std::vector<float> MonoSound(const String& path, int rate, bool inStep, double from) {
  std::vector<float> samples;
  SwrContextPtr resampler;
  AVChannelLayout layout{};
  int inRate = 0, inFormat = -1;
  // Samples of the frames given so far, at the input's rate, where the next frame's stamp is
  // taken as continuing them (the program's rescaling of sound stamps to its sample rate).
  int64_t lastStamp = AV_NOPTS_VALUE;
  // Grows the result by the most the resampler may give, lets it write there, then trims to what
  // was made. A failure trims back to the old end.
  auto convert = [&](const uint8_t** planes, int count) {
    const int room = swr_get_out_samples(resampler.get(), count);
    if (room <= 0) return 0;
    const size_t at = samples.size();
    samples.resize(at + size_t(room));
    uint8_t* out = reinterpret_cast<uint8_t*>(samples.data() + at);
    const int made = swr_convert(resampler.get(), &out, room, planes, count);
    samples.resize(at + size_t(std::max(made, 0)));
    return made;
  };
  // Asks without input until nothing more comes, which brings out the samples the resampler still
  // holds.
  auto drain = [&] {
    if (resampler)
      while (convert(nullptr, 0) > 0) {
      }
  };
  const bool read = DecodeStream(
      path, AVMEDIA_TYPE_AUDIO,
      [&](const AVFrame& frame, double) {
        // A change of the sound's form makes a new mix, as the program builds its filters anew.
        if (!resampler || frame.sample_rate != inRate || frame.format != inFormat ||
            av_channel_layout_compare(&frame.ch_layout, &layout) != 0) {
          // What the old resampler holds comes before this frame, so it must be brought out before
          // the resampler is replaced.
          drain();
          av_channel_layout_uninit(&layout);
          av_channel_layout_copy(&layout, &frame.ch_layout);
          inRate = frame.sample_rate;
          inFormat = frame.format;
          // The count runs in samples of the former rate and means nothing at the new one.
          lastStamp = AV_NOPTS_VALUE;
          AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
          SwrContext* made = nullptr;
          if (swr_alloc_set_opts2(&made, &mono, AV_SAMPLE_FMT_FLT, rate, &layout,
                                  static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0)
            return;
          // Owned before it is set up, so a failed swr_init frees it. These options are read by
          // swr_init and must be set before it.
          resampler.reset(made);
          if (inStep) {
            av_opt_set_double(made, "async", 1, 0);
            av_opt_set_int(made, "first_pts", 0, 0);
          }
          if (swr_init(made) < 0) {
            resampler.reset();
            return;
          }
        }
        if (inStep) {
          // Coarse stamps would jitter: 1024 samples at 44100 Hz last 23.2 ms, which a millisecond
          // stamp cannot say. Counting on from the previous frame keeps the position exact to the
          // sample.
          const int64_t stamp = av_rescale_delta(frame.time_base, frame.pts, AVRational{1, inRate}, frame.nb_samples,
                                                 &lastStamp, AVRational{1, inRate});
          // The resampler counts in units of 1 / (input rate * output rate). One second at 44100
          // Hz, resampled to 8000, is 44100 * 8000 = 352800000. It must be told before the frame
          // is converted, so that it can fill or drop at that point.
          swr_next_pts(resampler.get(), stamp * rate);
        }
        convert(const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
      },
      from);
  // Without this the sound would end short by what the resampler holds back.
  drain();
  av_channel_layout_uninit(&layout);
  if (!read) samples.clear();
  return samples;
}

// Opening suffices, since the flag belongs to the container format and no stream need be examined.
// A file that cannot be opened gives false.
bool TimesMayRestart(const String& path) {
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return false;
  AvInputPtr input(opened);
  return (input->iformat->flags & AVFMT_TS_DISCONT) != 0;
}
