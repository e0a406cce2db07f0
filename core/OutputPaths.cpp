/*
 * Checks where a run's results can go, first for the whole folder, then for single names and
 * paths. PrepareOutputFolder throws, so nothing starts in an unusable folder; the other functions
 * return the reason as text, with an empty string meaning no objection.
 */
#include "core/OutputPaths.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "core/Exception.h"
#include "rtl/FileUtils.h"
#include "rtl/ShownText.h"
#include "rtl/SysUtils.h"

void PrepareOutputFolder(const String& Folder) {
  if (Folder.empty()) throw EOutputFolderException("Please select an output folder!");
  // A relative folder would follow wherever the program was started from.
  if (Folder[0] != '/')
    throw EOutputFolderException(Format("Output folder '%s' is not a full path, please select a folder!", ShownText(Folder)));
  // Cleared so that a stale code from an earlier call is not quoted as the reason; still 0 after a
  // failure, it selects the fixed text.
  errno = 0;
  if (!ForceDirectories(Folder)) {
    const String reason = errno != 0 ? strerror(errno) : "it is not a folder";
    throw EOutputFolderException(Format("Failed to create output folder '%s': %s.", ShownText(Folder), reason));
  }
  // Found now, once, rather than by every file of the run failing on its own.
  if (access(Folder.c_str(), W_OK | X_OK) != 0)
    throw EOutputFolderException(
        Format("Cannot write into output folder '%s': %s, please select another folder!", ShownText(Folder), strerror(errno)));
}

String DestinationNameFault(const String& Name) {
  if (Name.empty()) return "the destination name is empty";
  // Neither holds a delimiter, so the test below would let them through.
  if (Name == "." || Name == "..") return Format("the destination name '%s' is not a file name", ShownText(Name));
  if (Name.find(PathDelim) != String::npos)
    return Format("the destination name '%s' holds a folder delimiter", ShownText(Name));
  return "";
}

String OutputFolderFault(const String& Folder) {
  if (access(Folder.c_str(), W_OK | X_OK) == 0) return "";
  // ENOTDIR means a parent in the path is now a file.
  if (errno == ENOENT || errno == ENOTDIR) return Format("the output folder '%s' is gone (%s)", ShownText(Folder), strerror(errno));
  return Format("cannot write into the output folder '%s' (%s)", ShownText(Folder), strerror(errno));
}

String OutputNameFault(const String& Output) {
  const String name = ExtractFileName(Output);
  const long longest = pathconf(ExtractFileDir(Output).c_str(), _PC_NAME_MAX);
  // pathconf gives -1 for no limit or an error, and the name then passes. Bytes count, not
  // characters: 130 two-byte letters make 260, over a limit of 255.
  if (longest <= 0 || name.size() <= size_t(longest)) return "";
  return Format("the output name would be %d bytes, more than the %d a file name may have there (%s)",
                Integer(name.size()), Integer(longest), strerror(ENAMETOOLONG));
}
