/*
 * Keeps the ordered list of source files and carries the two folders between the settings and
 * memory. The constructor loads the folders and the destructor writes them back. Adding a file
 * probes it through the caller's TMediaInfo and fills a TVideoInfo with its task before the entry
 * joins the list. Adding, deleting and clearing notify once the list has changed.
 */
#include "core/VideoList.h"

#include "core/EngineApi.h"
#include "core/Exception.h"
#include "rtl/FileUtils.h"

TAVREN_CLASS_IMPL(TVideoInfo)
TAVREN_CLASS_IMPL(TVideoList)

TVideoInfo::TVideoInfo() : Task(new TTaskInfo) {}
TVideoInfo::~TVideoInfo() { delete Task; }

String DestinationName(const String& Path) {
  String name = ExtractFileName(Path);
  String ext = ExtractFileExt(name);
  if (!ext.empty()) {
    // Only the last extension goes: "a.tar.gz" loses the 3 characters of ".gz" and becomes
    // "a.tar_gz".
    name.resize(name.size() - ext.size());
    ext.erase(0, 1);
  }
  return name + "_" + ext;
}

TVideoList::TVideoList(const String& ConfigFile) : FIni(std::make_unique<TConfIni>(ConfigFile)) {
  FInDir = FIni->GetInitDir();
  SetOutDir(FIni->GetOutDir());
}

TVideoList::~TVideoList() { SaveFolders(); }

void TVideoList::SaveFolders() noexcept {
  // FIni is null after ForgetSettings, so the destructor's save then does nothing.
  if (!FIni) return;
  try {
    WriteFolders(*FIni);
  } catch (const Exception& e) {
    LogCoreError("Saving the folders failed: " + e.Message());
  }
}

void TVideoList::StoreFolders(TCustomIniFile& Ini) const {
  TConfIni into(Ini);
  WriteFolders(into);
}

void TVideoList::WriteFolders(TConfIni& Ini) const {
  Ini.SetInitDir(FInDir);
  Ini.SetOutDir(FOutDir);
}

void TVideoList::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= GetCount()) RaiseInvalidIndex(Index);
}

const String& TVideoList::GetPath(Integer Index) const {
  CheckIndex(Index);
  return FFiles[Index].Path;
}

TVideoInfo* TVideoList::GetInfo(Integer Index) const {
  CheckIndex(Index);
  // The entry keeps ownership; the pointer stays good while the list grows, until its entry is
  // deleted or the list cleared.
  return FFiles[Index].Info.get();
}

// An empty folder stays empty: it is no folder at all, not the root.
void TVideoList::SetOutDir(const String& Folder) {
  FOutDir = Folder.empty() ? Folder : IncludeTrailingPathDelimiter(Folder);
}

void TVideoList::AddFile(TMediaInfo* MediaInfo, const String& Path) {
  FInDir = ExtractFilePath(Path);
  auto info = std::make_unique<TVideoInfo>();
  info->Task->OutName = DestinationName(Path);
  MediaInfo->Open(Path);
  info->Duration = MediaInfo->Duration();
  const Integer count = MediaInfo->StreamCount();
  for (Integer i = 0; i < count; ++i) {
    TStreamRecord record;
    MediaInfo->StreamInfo(i, record);
    switch (MediaInfo->StreamType(i)) {
      case stVideo:
        // With several video streams the last one sets the size and pixel aspect.
        info->HasVideo = true;
        info->Width = record.Width();
        info->Height = record.Height();
        info->Task->PixelAspect = record.PixelAspect();
        break;
      case stAudio: info->HasAudio = true; break;
      default: break;
    }
  }
  // Waits for the loop to find the size; without a video stream the rectangle is empty.
  info->Task->Crop = Rect(0, 0, info->Width, info->Height);
  info->Task->EndTime = info->Task->SourceLength = info->Duration;
  FFiles.push_back({Path, std::move(info)});
  Notify();
}

void TVideoList::Delete(Integer Index) {
  CheckIndex(Index);
  FFiles.erase(FFiles.begin() + Index);
  Notify();
}

void TVideoList::Clear() {
  FFiles.clear();
  Notify();
}
