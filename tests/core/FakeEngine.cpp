/*
 * Builds an engine table whose functions record their call, write the scripted out values and
 * answer the scripted code. The functions capture nothing and find their script through one
 * pointer to the engine now in force, which the scopes set and restore. A call puts its out values
 * in place first, then goes through Record and Answer, where it is logged and its action or code
 * takes effect. So a scripted failure does not hold back the out values, and an action that
 * changes them is seen from the next call on.
 */
#include "FakeEngine.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sstream>

namespace {

// Null while no scope lives; the table's functions use it unchecked, so they may be called only
// inside a scope.
TFakeEngine* Current = nullptr;

// Joins the arguments with commas and no spaces: CallText("MediaPlayer_Seek", 10, 0) gives
// "MediaPlayer_Seek(10,0)", and no arguments give "()". Tests compare this text exactly.
template <class... A>
std::string CallText(const char* name, A... args) {
  std::ostringstream text;
  text << name << "(";
  bool first = true;
  ((text << (first ? "" : ",") << args, first = false), ...);
  text << ")";
  return text.str();
}

template <class... A>
Byte Record(const char* name, A... args) {
  return Current->Answer(CallText(name, args...));
}

bool Outs() { return Current->WriteOuts; }

TEngineApi MakeFake() {
  TEngineApi api{};
  api.MediaInfo.OpenFile = [](const char* p) { return Record("MediaInfo_OpenFile", p); };
  api.MediaInfo.GetDur = [](Int64* d) {
    if (Outs()) *d = Current->Duration;
    return Record("MediaInfo_GetDur");
  };
  api.MediaInfo.GetStreamCount = [](Integer* c) {
    if (Outs()) *c = static_cast<Integer>(Current->Streams.size());
    return Record("MediaInfo_GetStreamCount");
  };
  api.MediaInfo.GetInfo = [](Integer i, void* record) {
    // An index past the scripted streams leaves the record as the caller filled it, and the call
    // still answers its code.
    if (Outs() && i < static_cast<Integer>(Current->Streams.size())) {
      // The record is raw bytes to the engine, so the fields are copied to their offsets: width at
      // 16, height at 20, the pixel's two sides at 32 and 36.
      std::memcpy(static_cast<Byte*>(record) + 16, &Current->Streams[i].Width, 4);
      std::memcpy(static_cast<Byte*>(record) + 20, &Current->Streams[i].Height, 4);
      std::memcpy(static_cast<Byte*>(record) + 32, &Current->Streams[i].Pixel.cx, 4);
      std::memcpy(static_cast<Byte*>(record) + 36, &Current->Streams[i].Pixel.cy, 4);
    }
    return Record("MediaInfo_GetInfo", i);
  };
  api.MediaInfo.GetType = [](Integer i, Integer* t) {
    if (Outs() && i < static_cast<Integer>(Current->Streams.size())) *t = Current->Streams[i].Type;
    return Record("MediaInfo_GetType", i);
  };
  api.MediaInfo.Close = [] { return Record("MediaInfo_Close"); };

  api.MediaPlayer.Play = [](const char* p, HWND w) { return Record("MediaPlayer_Play", p, w); };
  api.MediaPlayer.PlayDVD = [](const char* p, HWND w, Integer a, Integer b, Integer c) {
    return Record("MediaPlayer_PlayDVD", p, w, a, b, c);
  };
  api.MediaPlayer.Seek = [](Int64 s, Int64 l) { return Record("MediaPlayer_Seek", s, l); };
  api.MediaPlayer.Pause = [] { return Record("MediaPlayer_Pause"); };
  api.MediaPlayer.Continue = [] { return Record("MediaPlayer_Continue"); };
  api.MediaPlayer.SetVolume = [](Integer v) { return Record("MediaPlayer_SetVolume", v); };
  api.MediaPlayer.SetBrightness = [](Integer v) { return Record("MediaPlayer_SetBrightness", v); };
  api.MediaPlayer.SetContrast = [](Integer v) { return Record("MediaPlayer_SetContrast", v); };
  // Size works both ways: the caller's capacity comes in, the bytes needed go out. With too little
  // room nothing is copied, but size and dimensions are still written so that the caller can ask
  // again.
  api.MediaPlayer.GetSnap = [](Byte* buffer, Integer* size, Integer* w, Integer* h) {
    const Integer needed = static_cast<Integer>(Current->Snapshot.size());
    if (Outs()) {
      if (*size >= needed) std::copy(Current->Snapshot.begin(), Current->Snapshot.end(), buffer);
      *size = needed;
      *w = Current->SnapWidth;
      *h = Current->SnapHeight;
    }
    return Record("MediaPlayer_GetSnap");
  };
  api.MediaPlayer.GetCurrentPosition = [](Int64* p) {
    if (Outs()) *p = Current->Position;
    return Record("MediaPlayer_GetCurrentPosition");
  };
  api.MediaPlayer.Stop = [] { return Record("MediaPlayer_Stop"); };

  api.MediaConv.AddInputFile = [](const char* p) { return Record("MediaConv_AddInputFile", p); };
  api.MediaConv.AddInputDVD = [](const char* p, Integer a, Integer b, Integer c) {
    return Record("MediaConv_AddInputDVD", p, a, b, c);
  };
  api.MediaConv.CreateOutput = [](const char* p, const char* f) { return Record("MediaConv_CreateOutput", p, f); };
  api.MediaConv.SetVolume = [](Integer v) { return Record("MediaConv_SetVolume", v); };
  api.MediaConv.SetBrightness = [](Integer v) { return Record("MediaConv_SetBrightness", v); };
  api.MediaConv.SetContrast = [](Integer v) { return Record("MediaConv_SetContrast", v); };
  api.MediaConv.SetCrop = [](Integer l, Integer t, Integer r, Integer b) {
    return Record("MediaConv_SetCrop", l, t, r, b);
  };
  api.MediaConv.SetAspect = [](Integer w, Integer h) { return Record("MediaConv_SetAspect", w, h); };
  api.MediaConv.SetRange = [](Int64 s, Int64 l) { return Record("MediaConv_SetRange", s, l); };
  api.MediaConv.SetVideo = [](Integer c, Integer w, Integer h, Int64 d, Integer b) {
    return Record("MediaConv_SetVideo", c, w, h, d, b);
  };
  api.MediaConv.SetAudio = [](Integer c, Integer ch, Integer sr, Integer b) {
    return Record("MediaConv_SetAudio", c, ch, sr, b);
  };
  api.MediaConv.Run = [] { return Record("MediaConv_Run"); };
  api.MediaConv.Pause = [] { return Record("MediaConv_Pause"); };
  api.MediaConv.Continue = [] { return Record("MediaConv_Continue"); };
  api.MediaConv.Cancel = [] { return Record("MediaConv_Cancel"); };
  // Unlike the player's snapshot this lends the fake's own buffer, valid until the test changes
  // Snapshot or the scope ends.
  api.MediaConv.GetSnap = [](Byte** buffer, Integer* size, Integer* w, Integer* h) {
    if (Outs()) {
      *buffer = Current->Snapshot.data();
      *size = static_cast<Integer>(Current->Snapshot.size());
      *w = Current->SnapWidth;
      *h = Current->SnapHeight;
    }
    return Record("MediaConv_GetSnap");
  };
  api.MediaConv.GetCurrentPosition = [](Int64* p) {
    if (Outs()) *p = Current->Position;
    return Record("MediaConv_GetCurrentPosition");
  };
  // Answers at once and does not wait; a test moves the job along by setting Finished and
  // JobResult.
  api.MediaConv.WaitFor = [](Byte* f, Byte* r) {
    if (Outs()) {
      *f = Current->Finished;
      *r = Current->JobResult;
    }
    return Record("MediaConv_WaitFor");
  };
  api.MediaConv.GetKept = [](Byte* k) {
    // Unless a test says otherwise, the results that keep an output kept one.
    if (Outs())
      *k = Current->Kept.value_or(Current->JobResult == 0 || Current->JobResult == erSourceEnded ||
                                  Current->JobResult == erSourceDamaged);
    return Record("MediaConv_GetKept");
  };
  api.MediaConv.GetDamage = [](Int64* d) {
    if (Outs()) *d = Current->Damaged;
    return Record("MediaConv_GetDamage");
  };
  api.MediaConv.ReplaceOutput = [] { return Record("MediaConv_ReplaceOutput"); };
  api.MediaConv.KeepOutput = [](const char** p) {
    if (Outs()) *p = Current->KeptPath.c_str();
    return Record("MediaConv_KeepOutput");
  };

  api.LibUtil.LogSetFileByName = [](const char* p) { return Record("LogSetFileByName", p); };
  api.LibUtil.LogSetLevel = [](Integer l) { return Record("LogSetLevel", l); };
  api.LibUtil.LogClose = [] { return Record("LogClose"); };
  // This entry returns nothing, so a code scripted for it has no effect, though an action still
  // runs.
  api.LibUtil.LogWrite = [](const char* t) { Record("LogWrite", t); };
  api.LibUtil.LogNote = [](const char* t) { Record("LogNote", t); };
  // This and CodecMgrMissing skip Record: they leave no trace in Calls and run no action.
  api.LibUtil.LogTrouble = [] { return Outs() ? Current->LogTrouble.c_str() : ""; };
  api.CodecMgr.CodecMgrInit = [](const char* f) { return Record("CodecMgrInit", f); };
  // Video is looked up first, so its text wins when both codecs are listed. An empty text means
  // that neither is missing.
  api.CodecMgr.CodecMgrMissing = [](const char*, Integer video, Integer audio) -> const char* {
    for (Integer codec : {video, audio})
      if (const auto missing = Current->MissingCodecs.find(codec); missing != Current->MissingCodecs.end())
        return missing->second.c_str();
    return "";
  };
  return api;
}

}  // namespace

// Matches the start of the recorded text, so "MediaPlayer_Play" finds PlayDVD calls as well; add
// the "(" to tell them apart.
std::vector<std::string> TFakeEngine::CallsOf(const std::string& Prefix) const {
  std::vector<std::string> result;
  for (const auto& call : Calls)
    if (call.rfind(Prefix, 0) == 0) result.push_back(call);
  return result;
}

Byte TFakeEngine::Answer(const std::string& Call) {
  // The log is written from other threads too (the start's sweep of leftovers).
  static std::mutex lock;
  std::lock_guard held(lock);
  // Logged before the action runs, so a call that throws is still in the list.
  Calls.push_back(Call);
  // The name ends at the first bracket, so brackets in an argument such as "/out/a (2).wmv" do no
  // harm.
  const std::string name = Call.substr(0, Call.find('('));
  // An action that throws ends the call here; one that returns lets the scripted code be answered
  // as usual.
  if (auto action = Actions.find(name); action != Actions.end()) action->second();
  auto code = Codes.find(name);
  return code == Codes.end() ? 0 : code->second;
}

// Remembers the engine in force before it, null for the outermost scope, so that scopes can nest.
TFakeEngineScope::TFakeEngineScope() : FEngine(new TFakeEngine), FOuter(Current) {
  Current = FEngine;
  SetEngine(MakeFake());
}

// Scopes must end in the reverse order of their start. An inner one only points Current back,
// since the installed table reaches its engine through that pointer; the outermost puts the real
// engine back. The fake is deleted last, when nothing refers to it.
TFakeEngineScope::~TFakeEngineScope() {
  Current = FOuter;
  if (!FOuter) SetEngine(RealEngine());
  delete FEngine;
}

TFakeEngine& TFakeEngineScope::operator*() const { return *FEngine; }
