#pragma once
// What the program is asked for on its command line: files and folders to open (paths, or file
// addresses as some desktops hand them over), or its usage or version printed without a window.

#include <vector>

#include "app/MediaFiles.h"
#include "rtl/Types.h"

struct TCommandLine {
  enum TAsk { clOpen, clHelp, clVersion, clWrong };
  TAsk Ask = clOpen;
  // The arguments naming files and folders, in order, as given.
  std::vector<String> Names;
  // With clWrong: the option not known.
  String Wrong;
};

// Args without the program's name. "--help" and "--version" ask for those (the first option
// asked wins); "--" ends the options: every later argument is a name, one starting with "-" too.
// Before it, any other argument starting with "-" (but "-" alone) is an option not known.
TCommandLine ReadCommandLine(const std::vector<String>& Args);

// Answers what is not an opening, before anything else of the program starts (the product
// globals set): the usage or the version on standard output (0), or the option not known named
// with the usage on standard error (2). Program is how the program was called.
int AnswerCommandLine(const TCommandLine& Line, const String& Program);

// The local file Name stands for: a path as it is (a relative one from Folder), or the file a
// file address names ("file:///home/me/a%20b.avi", "file://localhost/..."), its %-escapes decoded.
// Refused, with why, when it is another kind of address, names a file on another computer, or
// holds a broken escape or an escaped separator ("%2F"); so is an empty name.
bool FileOfName(const String& Name, const String& Folder, String& Path, String& Why);

// Each of Names as FileOfName takes it: the files into Paths, the names refused into LeftOut.
void FilesOfNames(const std::vector<String>& Names, const String& Folder, std::vector<String>& Paths,
                  std::vector<TLeftOut>& LeftOut);
