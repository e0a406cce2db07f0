#include "app/MediaFiles.h"

#include "rtl/FileUtils.h"
#include "rtl/SysUtils.h"

const std::vector<String>& MediaExtensions() {
  static const std::vector<String> extensions = {
#include "app/MediaExtensions.inc"
  };
  return extensions;
}

bool IsMediaFileName(const String& Name) {
  const String extension = ExtractFileExt(Name);
  if (extension.size() < 2) return false;
  for (const String& known : MediaExtensions())
    if (SameText(extension.substr(1), known)) return true;
  return false;
}

String MediaFileFilter() {
  String patterns;
  for (const String& extension : MediaExtensions()) patterns += (patterns.empty() ? "*." : ";*.") + extension;
  return "All supported media format|" + patterns + "|All files|*.*";
}

void MediaFilesOf(TStrings* Paths, TStrings* Files) {
  for (Integer i = 0; i < Paths->GetCount(); ++i) {
    const String path = Paths->GetStrings(i);
    if (!DirectoryExists(path)) {
      Files->Add(path);
      continue;
    }
    const String folder = IncludeTrailingPathDelimiter(path);
    TSearchRec found;
    for (Integer answer = FindFirst(folder + "*", faArchive, found); answer == 0; answer = FindNext(found))
      if (IsMediaFileName(found.Name)) Files->Add(folder + found.Name);
    FindClose(found);
  }
}
