/*
 * Recognises media by file extension and turns a mix of files and folders into one flat list. The
 * same extension table serves the name check and the open dialog's filter, while a separate table
 * of extension and type pairs is registered by MediaFilesStart.
 */
#include "app/MediaFiles.h"

#include <utility>

#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"
#include "user/MimeTypes.h"

const std::vector<String>& MediaExtensions() {
  static const std::vector<String> extensions = {
#include "app/MediaExtensions.inc"
  };
  return extensions;
}

void MediaFilesStart() {
  static const std::pair<const char*, const char*> types[] = {
#include "app/MediaTypes.inc"
  };
  for (const auto& [extension, type] : types) MimeRegisterExtension(extension, type);
}

bool IsMediaFileName(const String& Name) {
  const String extension = ExtractFileExt(Name);
  // The extension carries its dot, so "clip" and "clip." both stop here; for "clip.MP4" the part
  // after the dot is compared without regard to case.
  if (extension.size() < 2) return false;
  for (const String& known : MediaExtensions())
    if (SameText(extension.substr(1), known)) return true;
  return false;
}

String MediaFileFilter() {
  String patterns;
  // The separator goes before every pattern but the first: "avi" and "mp4" would give
  // "*.avi;*.mp4".
  for (const String& extension : MediaExtensions()) patterns += (patterns.empty() ? "*." : ";*.") + extension;
  return "All supported media format|" + patterns + "|All files|*.*";
}

// Files and LeftOut are appended to, not cleared, so refusals the caller has already gathered keep
// their place in front.
void MediaFilesOf(TStrings* Paths, TStrings* Files, std::vector<TLeftOut>& LeftOut) {
  for (Integer i = 0; i < Paths->GetCount(); ++i) {
    const String path = Paths->GetStrings(i);
    if (!DirectoryExists(path)) {
      // A file named is the person's choice: the probe says whether it holds media, whatever its
      // name (a camcorder's .MOD is an MPEG program stream).
      if (FileExists(path))
        Files->Add(path);
      else
        LeftOut.push_back({path, "there is no such file or folder"});
      continue;
    }
    const String folder = IncludeTrailingPathDelimiter(path);
    TSearchRec found;
    for (Integer answer = FindFirst(folder + "*", faArchive | faDirectory, found); answer == 0;
         answer = FindNext(found)) {
      // Skips "." and ".." and also any other name starting with a dot; these are passed over
      // without an entry in LeftOut.
      if (found.Name[0] == '.') continue;
      if (found.Attr & faDirectory)
        LeftOut.push_back({folder + found.Name, "the folders inside a folder are not searched"});
      else if (IsMediaFileName(found.Name))
        Files->Add(folder + found.Name);
      else
        LeftOut.push_back({folder + found.Name, "it is not a media file"});
    }
    FindClose(found);
  }
}
