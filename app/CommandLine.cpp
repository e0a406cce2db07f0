/*
 * Sorts the command line into names and at most one request, answers a request that needs no
 * window, and turns names into local paths. AnswerCommandLine prints from what ReadCommandLine
 * filled in; the names go through FilesOfNames to FileOfName, which looks for an address scheme
 * before decoding anything. A refused name comes back with a reason, so it does not stop the
 * others.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cstdio>

#include "app/ConverterSetup.h"
#include "core/Global.h"
#include "rtl/FileUtils.h"
#include "rtl/Resources.h"
#include "rtl/SysUtils.h"

TCommandLine ReadCommandLine(const std::vector<String>& Args) {
  TCommandLine line;
  bool options = true;
  for (const String& arg : Args) {
    if (options && arg == "--") {
      options = false;
    } else if (!options || arg.size() < 2 || arg[0] != '-') {
      line.Names.push_back(arg);
    } else if (line.Ask == TCommandLine::clOpen) {
      // Options are read only until one has been asked: after "--help" a later "--bad" is passed
      // over, while names are still collected.
      if (arg == "--help") {
        line.Ask = TCommandLine::clHelp;
      } else if (arg == "--version") {
        line.Ask = TCommandLine::clVersion;
      } else {
        line.Ask = TCommandLine::clWrong;
        line.Wrong = arg;
      }
    }
  }
  return line;
}

namespace {

String Usage(const String& Program) {
  return Format(
      "Usage: %s [OPTION]... [FILE]...\n"
      "Starts %s with the media files named added to its\n"
      "list. A folder stands for the media files directly in it; a file:// address\n"
      "for the file it names.\n"
      "\n"
      "  --help     show this help and end\n"
      "  --version  show the version and end\n"
      "  --         take every later argument as a name, even one starting with \"-\"\n",
      Program.c_str(), ProductName.c_str());
}

// The length of Name's address scheme with its colon ("file:" 5), 0 when it starts with none.
size_t SchemeLength(const String& Name) {
  if (Name.empty() || !std::isalpha(static_cast<unsigned char>(Name[0]))) return 0;
  // The colon at index 4 of "take:2.avi" gives 5; in "dir/take:2.avi" the slash comes first and
  // ends the search with 0.
  for (size_t i = 1; i < Name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(Name[i]);
    if (c == ':') return i + 1;
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
  }
  return 0;
}

}  // namespace

int AnswerCommandLine(const TCommandLine& Line, const String& Program) {
  SetProductGlobals();
  const String name = ExtractFileName(Program).empty() ? String("tavren") : ExtractFileName(Program);
  switch (Line.Ask) {
    case TCommandLine::clHelp: std::fputs(Usage(name).c_str(), stdout); return 0;
    case TCommandLine::clVersion: {
      const TModuleVersion v = GetModuleVersion();
      std::printf("%s %d.%d.%d.%d\n", ProductName.c_str(), v.Major, v.Minor, v.Release, v.Build);
      return 0;
    }
    case TCommandLine::clWrong:
      std::fprintf(stderr, "%s: unknown option %s\n%s", name.c_str(), Line.Wrong.c_str(), Usage(name).c_str());
      return 2;
    case TCommandLine::clOpen: break;
  }
  return 0;
}

bool FileOfName(const String& Name, const String& Folder, String& Path, String& Why) {
  if (Name.empty()) {
    Why = "it names nothing";
    return false;
  }
  const String local = Name[0] == '/' ? Name : IncludeTrailingPathDelimiter(Folder) + Name;
  const size_t scheme = SchemeLength(Name);
  // A relative name with a colon in it ("take:2.avi") is a file when there is one by that name.
  if (scheme == 0 || FileExists(local) || DirectoryExists(local)) {
    // A name without a scheme is accepted whether or not the file exists; it is only made
    // absolute.
    Path = ExpandFileName(local);
    return true;
  }
  if (!SameText(Name.substr(0, scheme), "file:")) {
    Why = "it is an address, not a file on this computer";
    return false;
  }
  String rest = Name.substr(scheme);
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    // For "//localhost/a.avi" the slash is at 11, so the host is the 9 characters from 2 and the
    // rest becomes "/a.avi". With no slash the rest becomes empty and is refused below.
    const String host = rest.substr(2, slash == String::npos ? String::npos : slash - 2);
    if (!host.empty() && !SameText(host, "localhost")) {
      Why = "it names a file on the computer " + host;
      return false;
    }
    rest = slash == String::npos ? String() : rest.substr(slash);
  }
  if (rest.empty() || rest[0] != '/') {
    Why = "the file address names no file";
    return false;
  }
  String decoded;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      decoded += rest[i];
      continue;
    }
    // An escape needs two characters after the %: in "/a%2" the % is at 2 and the size is 4, so it
    // counts as broken and nothing is read past the end.
    const int high = i + 2 < rest.size() ? HexDigitValue(rest[i + 1]) : -1;
    const int low = high >= 0 ? HexDigitValue(rest[i + 2]) : -1;
    // %00 is refused too, since a zero byte would cut the path short wherever it is used as a C
    // string.
    if (low < 0 || (high == 0 && low == 0)) {
      Why = "the file address holds a broken %-escape";
      return false;
    }
    // An escaped separator belongs to a name, and no file's name holds one: read as a separator it
    // would lead elsewhere ("..%2F..%2Fetc%2Fpasswd"), so the address is refused as desktops refuse it.
    if (high * 16 + low == '/') {
      Why = "the file address holds an escaped / (%2F) inside a name";
      return false;
    }
    // "%20" gives 2 * 16 + 0 = 32, a space; the loop's own step then passes the second digit.
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  Path = ExpandFileName(decoded);
  return true;
}

// Both lists are appended to, not cleared, and keep the order of Names.
void FilesOfNames(const std::vector<String>& Names, const String& Folder, std::vector<String>& Paths,
                  std::vector<TLeftOut>& LeftOut) {
  for (const String& name : Names) {
    String path, why;
    if (FileOfName(name, Folder, path, why))
      Paths.push_back(path);
    else
      LeftOut.push_back({name, why});
  }
}
