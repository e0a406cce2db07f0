/*
 * Encoding runs in two phases: an encoder is configured and opened from a target, then wrapped in
 * a stage that takes frames and passes each finished packet to a sink. Both ways of opening share
 * a helper that tells refused parameters from other failures. A loop moves frames from a queue
 * into the stage until the queue ends or the gate stops it. The encoder may hold frames back, so a
 * normal end sends it a null frame.
 */
#include "engine/EncodeStage.h"

#include "engine/CodecTable.h"
#include "engine/EngineError.h"
#include "engine/OutputFile.h"

namespace {

AvCodecContextPtr NewEncoder(const char* name, const AVCodec*& codec) {
  codec = avcodec_find_encoder_by_name(name);
  if (codec == nullptr) RaiseEngineError(erEncoderFailed, String("no encoder ") + name);
  AvCodecContextPtr context(avcodec_alloc_context3(codec));
  if (!context) throw std::bad_alloc();
  return context;
}

void OpenEncoder(AVCodecContext* context, const AVCodec* codec, bool globalHeader) {
  // Has to be set before the open: the encoder then puts its headers into extradata instead of
  // repeating them in the stream.
  if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int error = avcodec_open2(context, codec, nullptr);
  if (error == AVERROR(EINVAL) || error == AVERROR(ERANGE) || error == AVERROR_PATCHWELCOME)
    RaiseEngineError(erOutputParameters, String("encoder ") + codec->name + " refuses the parameters: " + AvErrorText(error));
  if (error < 0) RaiseEngineError(erEncoderFailed, String("cannot open encoder ") + codec->name + ": " + AvErrorText(error));
}

// The list ends with 0; a null list means the encoder states no restriction, so any rate passes.
bool Supports(const int* rates, int rate) {
  if (rates == nullptr) return true;
  for (; *rates != 0; ++rates)
    if (*rates == rate) return true;
  return false;
}

// Unlike the rates, a null list counts as unsupported here.
bool SupportsPlanarFloat(const AVSampleFormat* formats) {
  for (; formats != nullptr && *formats != AV_SAMPLE_FMT_NONE; ++formats)
    if (*formats == AV_SAMPLE_FMT_FLTP) return true;
  return false;
}

}  // namespace

EncodeStage::EncodeStage(AvCodecContextPtr encoder, PacketSink sink)
    : FEncoder(std::move(encoder)), FSink(std::move(sink)), FPacket(NewPacket()) {}

EncodeStage EncodeStage::IntoFile(AvCodecContextPtr encoder, OutputFile& output) {
  // The stream number and time base are taken before the encoder is moved away. The sink holds
  // `output` by reference, so the file must outlive the stage.
  const int stream = output.AddStream(encoder.get());
  const AVRational timeBase = encoder->time_base;
  return EncodeStage(std::move(encoder), [&output, stream, timeBase](AVPacket* packet) {
    packet->stream_index = stream;
    output.WritePacket(packet, timeBase);
  });
}

AvCodecContextPtr EncodeStage::OpenVideo(const TVideoTarget& target, bool globalHeader) {
  const AVCodec* codec = nullptr;
  AvCodecContextPtr context = NewEncoder(target.Encoder, codec);
  context->width = target.Width;
  context->height = target.Height;
  context->pix_fmt = AV_PIX_FMT_YUV420P;
  context->framerate = target.FrameRate;
  // One tick is one picture: 30000/1001 pictures a second give a time base of 1001/30000, so pts
  // rises by 1 per picture.
  context->time_base = av_inv_q(target.FrameRate);
  context->sample_aspect_ratio = AVRational{1, 1};
  context->gop_size = int(kPictureGroup);
  if (target.BitRate > 0) context->bit_rate = target.BitRate;
  context->bit_rate_tolerance = int(context->bit_rate_tolerance * target.RateTolerance);
  // Slice threads where the encoder has them; the pipeline already runs it beside decoding.
  if (codec->capabilities & (AV_CODEC_CAP_SLICE_THREADS | AV_CODEC_CAP_FRAME_THREADS)) context->thread_count = 0;
  OpenEncoder(context.get(), codec, globalHeader);
  return context;
}

AvCodecContextPtr EncodeStage::OpenAudio(const TAudioTarget& target, bool globalHeader) {
  const AVCodec* codec = nullptr;
  AvCodecContextPtr context = NewEncoder(target.Encoder, codec);
  if (!Supports(codec->supported_samplerates, target.SampleRate))
    RaiseEngineError(erOutputParameters, String(codec->name) + " cannot write " + std::to_string(target.SampleRate) + " Hz");
  if (!SupportsPlanarFloat(codec->sample_fmts))
    RaiseEngineError(erOutputParameters, String(codec->name) + " takes no planar float samples");
  context->sample_fmt = AV_SAMPLE_FMT_FLTP;
  context->sample_rate = target.SampleRate;
  av_channel_layout_default(&context->ch_layout, target.Channels);
  context->time_base = AVRational{1, target.SampleRate};
  Integer bitRate = target.BitRate;
  const TCodecEntry* entry = FindAudioCodecOfEncoder(codec->name);
  const Integer least = entry != nullptr ? entry->LeastBitRate : 0;
  // Only a rate that was asked for is raised: with a least of 32000, 24000 becomes 32000, while 0
  // stays 0 and leaves the encoder's default.
  if (bitRate > 0 && bitRate < least) {
    EngineLog(TLogKind::Warning, "audio bit rate %d raised to %d, the encoder's lowest", bitRate, least);
    bitRate = least;
  }
  if (bitRate > 0) context->bit_rate = bitRate;
  OpenEncoder(context.get(), codec, globalHeader);
  return context;
}

void EncodeStage::Encode(const AVFrame* frame) {
  // Each call takes out every ready packet before it returns, so the encoder has room for the next
  // frame. AVERROR_EOF means it was already drained, which is no failure.
  int error = avcodec_send_frame(FEncoder.get(), frame);
  if (error < 0 && error != AVERROR_EOF)
    RaiseEngineError(erEncoderFailed, String("encoder ") + FEncoder->codec->name + ": " + AvErrorText(error));
  for (;;) {
    error = avcodec_receive_packet(FEncoder.get(), FPacket.get());
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return;
    if (error < 0) RaiseEngineError(erEncoderFailed, String("encoder ") + FEncoder->codec->name + ": " + AvErrorText(error));
    // Pictures come at a constant rate: each lasts one frame, the last one too (the file's
    // length in its header counts it).
    if (FEncoder->codec_type == AVMEDIA_TYPE_VIDEO && FPacket->duration <= 0)
      FPacket->duration = av_rescale_q(1, av_inv_q(FEncoder->framerate), FEncoder->time_base);
    FSink(FPacket.get());
    // The one packet is reused for the next output, so a sink that keeps the data must take it
    // during its call.
    av_packet_unref(FPacket.get());
  }
}

void EncodeQueue(StageGate& gate, FrameQueue& input, EncodeStage& encoder,
                 const std::function<void(const AVFrame* frame)>& encoded) {
  AvFramePtr frame;
  while (gate.Proceed() && input.Pop(frame)) {
    encoder.Encode(frame.get());
    encoded(frame.get());
  }
  input.Abandon();
  // A stopped run skips the drain, so frames still inside the encoder yield no packets.
  if (!gate.Stopped()) encoder.Encode(nullptr);
}
