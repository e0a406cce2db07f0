#include "core/Formats.h"

#include <algorithm>
#include <climits>

#include "core/EngineApi.h"
#include "core/Exception.h"
#include "core/TaskConf.h"
#include "rtl/Math.h"
#include "rtl/Resources.h"
#include "rtl/Streams.h"
#include "rtl/SysUtils.h"

TAVREN_CLASS_IMPL(TFormats)

// A rate of 0/0 (the sound-only profiles') gives 0, "keep the source rate", not a division by zero.
Int64 FrameDurationOf(const FormatDetail& Detail) {
  if (Detail.VCodecID <= 0 || Detail.FpsDen == 0) return 0;
  const Int64 product = Int64{Detail.FpsNum} * 10000000;
  return static_cast<Int64>(static_cast<long double>(product) / Detail.FpsDen);
}

TFormats::TFormats(const String& Filter, const String& ConfigFile) {
  // A missing resource is the framework's resource error, not a damaged catalogue.
  TResourceStream stream(HInstance, 101, "XML");
  try {
    FDocument = std::make_unique<TXMLDocument>();
    FDocument->LoadFromStream(&stream);
    FRoot = GetFormats(FDocument.get());
    FilterFormats(Filter);
  } catch (const Exception&) {
    throw FinalException(Format("Lost or breaken configure file %s", "XMLFormats.xml"));
  }
  // A file without the section holds no profile chosen yet: the defaults, unsaid.
  FIni = std::make_unique<TFormatsIni>(ConfigFile);
  // A stored format past the offered ones (a settings file from another catalogue, or edited by
  // hand) starts from the first one, where taking it would end every start with an index error; a
  // filter that offers none fails here with the list's error.
  FSelection.Format = FIni->GetFormat();
  if (FSelection.Format < 0 || FSelection.Format >= GetCount()) {
    NoteSettingDropped(Format("Format=%d names none of the %d formats offered", FSelection.Format, GetCount()));
    FSelection.Format = 0;
  }
  ApplyDefaults();
  FSelection = Stored(FSelection);
}

TFormatSelection TFormats::Stored(const TFormatSelection& Defaults) {
  TFormatSelection s = Defaults;
  TXMLFormatType format = FRoot.GetItems(s.Format);
  TXMLVideoType video = format.GetVideo();
  TXMLAudioType audio = format.GetAudio();
  // A stored index replaces the default. -1 means "the default"; other negative values and
  // indexes past their list are damage, dropped for the default and named in the log: kept, such an
  // index would make every conversion fail.
  auto take = [&](const char* key, Integer value, Integer count, Integer& field) {
    if (value == -1) return;
    if (value < 0)
      NoteSettingDropped(Format("%s=%d is negative", key, value));
    else if (value >= count)
      NoteSettingDropped(Format("%s=%d is past the %d entries of the %s profile", key, value, count, format.GetName()));
    else
      field = value;
  };
  take("VCodec", FIni->GetVCodec(), video.GetCodec().GetCount(), s.VCodec);
  take("VBitrate", FIni->GetVBitrate(), video.GetBitRate().GetCount(), s.VBitrate);
  take("Size", FIni->GetSize(), video.GetSize().GetCount(), s.Size);
  take("Fps", FIni->GetFps(), video.GetFps().GetCount(), s.Fps);
  take("Aspect", FIni->GetAspect(), video.GetAspect().GetCount(), s.Aspect);
  take("ABitrate", FIni->GetABitrate(), audio.GetBitRate().GetCount(), s.ABitrate);
  take("SampleRate", FIni->GetSampleRate(), audio.GetSampleRate().GetCount(), s.SampleRate);
  take("Channels", FIni->GetChannels(), audio.GetChannels().GetCount(), s.Channels);
  return s;
}

TFormats::~TFormats() { SaveSelection(); }

void TFormats::SaveSelection() noexcept {
  if (!FIni) return;
  try {
    WriteSelection(*FIni);
  } catch (const Exception& e) {
    LogCoreError("Saving the format selection failed: " + e.Message());
  }
}

void TFormats::StoreSelection(TCustomIniFile& Ini) const {
  TFormatsIni into(Ini);
  WriteSelection(into);
}

void TFormats::WriteSelection(TFormatsIni& Ini) const {
  Ini.SetFormat(FSelection.Format);
  Ini.SetVCodec(FSelection.VCodec);
  Ini.SetVBitrate(FSelection.VBitrate);
  Ini.SetSize(FSelection.Size);
  Ini.SetFps(FSelection.Fps);
  Ini.SetAspect(FSelection.Aspect);
  Ini.SetABitrate(FSelection.ABitrate);
  Ini.SetSampleRate(FSelection.SampleRate);
  Ini.SetChannels(FSelection.Channels);
}

TFormatSelection TFormats::Defaults(Integer Format) const {
  TXMLFormatType format = FRoot.GetItems(Format);
  TXMLVideoType video = format.GetVideo();
  TXMLAudioType audio = format.GetAudio();
  TFormatSelection d;
  d.Format = Format;
  d.VCodec = 0;
  d.Size = video.GetDefSize();
  d.VBitrate = video.GetDefBitRate();
  d.Fps = video.GetDefFps();
  d.Aspect = video.GetDefAspect();
  d.ABitrate = audio.GetDefBitRate();
  d.SampleRate = audio.GetDefSampleRate();
  d.Channels = audio.GetDefChannels();
  return d;
}

void TFormats::SetSelection(const TFormatSelection& Selection) {
  FSelection = Selection;
  Notify();
}

void TFormats::ApplyDefaults() {
  FSelection = Defaults(FSelection.Format);
  Notify();
}

void TFormats::BuildDetailFor(FormatDetail& Detail, const TFormatSelection& Selection) const {
  Detail = FormatDetail();
  TXMLFormatType format = FRoot.GetItems(Selection.Format);
  Detail.Size = 60;
  TXMLGeneralType general = format.GetGeneral();
  TXMLVideoType video = format.GetVideo();
  TXMLAudioType audio = format.GetAudio();
  Detail.OutFormat = general.GetOutFormat();
  Detail.FileExt = general.GetFileExt();
  TXMLSizeType size = video.GetSize()[Selection.Size];
  Detail.Width = size.GetWidth();
  Detail.Height = size.GetHeight();
  TXMLFpsType fps = video.GetFps()[Selection.Fps];
  Detail.FpsDen = fps.GetDen();
  Detail.FpsNum = fps.GetNum();
  TXMLAspectType aspect = video.GetAspect()[Selection.Aspect];
  Detail.AspectDen = aspect.GetDen();
  Detail.AspectNum = aspect.GetNum();
  Detail.VCodecID = video.GetCodec()[Selection.VCodec].GetID();
  // The catalogue lists video rates in kbit/s; 32-bit arithmetic would wrap for large entries.
  Detail.VBitRate = static_cast<Integer>(std::clamp<Int64>(Int64{video.GetBitRate()[Selection.VBitrate]} * 1000,
                                                           INT32_MIN, INT32_MAX));
  Detail.Channels = audio.GetChannels()[Selection.Channels].GetValue();
  Detail.SampleRate = audio.GetSampleRate()[Selection.SampleRate];
  Detail.ACodecID = audio.GetCodec().GetID();
  Detail.ABitRate = audio.GetBitRate()[Selection.ABitrate];
}

String TFormats::WhyCannotMake(Integer Format) const {
  const TXMLFormatType format = FRoot.GetItems(Format);
  const String container = format.GetGeneral().GetOutFormat();
  const Integer sound = format.GetAudio().GetCodec().GetID();
  const TXMLCodecTypeList pictures = format.GetVideo().GetCodec();
  String why;
  for (Integer i = 0; i < std::max<Integer>(pictures.GetCount(), 1); ++i) {
    const Integer picture = i < pictures.GetCount() ? pictures[i].GetID() : 0;
    why = Engine().CodecMgr.CodecMgrMissing(container.c_str(), picture, sound);
    if (why.empty()) break;
  }
  return why;
}

void TFormats::FilterFormats(const String& Filter) {
  if (Filter.empty()) return;
  Integer i = 0;
  while (i < FRoot.GetCount()) {
    String name = FRoot.GetItems(i).GetName();
    if (!name.empty() && Filter.find(name) != String::npos)
      ++i;
    else
      FRoot.Delete(i);
  }
}
