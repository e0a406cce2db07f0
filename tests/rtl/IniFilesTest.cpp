#include "rtl/IniFiles.h"
#include "rtl/IniFilesDocument.h"
#include "rtl/Registry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "LocklessFolder.h"
#include "ScopedEnv.h"
#include "ScratchDir.h"
#include "rtl/Streams.h"
#include "rtl/StringList.h"
#include "rtl/SysUtils.h"
#include "rtl/TemporaryFiles.h"

namespace {

String Joined(TStrings* strings) {
  String text;
  for (Integer i = 0; i < strings->GetCount(); ++i) text += (i ? "|" : "") + strings->GetStrings(i);
  return text;
}

TEST(IniFiles, TwoObjectsOnOneFileIgnoreLetterCase) {
  ScratchDir dir;
  TIniFile writer(dir.File("configure.ini"));
  TIniFile reader(dir.File("configure.ini"));
  writer.WriteString("Files", "InitDir", "/home/user/Videos");
  EXPECT_EQ(reader.ReadString("FILES", "initdir", "none"), "/home/user/Videos");
  reader.WriteString("files", "INITDIR", "/srv/media");  // the same key: replaced, not added
  EXPECT_EQ(writer.ReadString("Files", "InitDir", "none"), "/srv/media");
  EXPECT_EQ(dir.Read("configure.ini"), "[Files]\nInitDir=/srv/media\n");
}

TEST(IniFiles, TypedValues) {
  ScratchDir dir;
  dir.Write("a.ini", "[Formats]\nFormat=3\nHex=0x1F\nDollar=$10\nBad=12abc\nEmpty=\nOn=1\nOff=0\nWord=yes\n"
                     "Float=2.5\n");
  TIniFile ini(dir.File("a.ini"));
  struct Case {
    const char* key;
    Integer value;
  };
  const Case kCases[] = {{"Format", 3}, {"Hex", 31}, {"Dollar", 16}, {"Bad", -1}, {"Empty", -1}, {"Missing", -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ini.ReadInteger("Formats", c.key, -1), c.value);
  }
  EXPECT_TRUE(ini.ReadBool("Formats", "On", false));
  EXPECT_FALSE(ini.ReadBool("Formats", "Off", true));
  EXPECT_TRUE(ini.ReadBool("Formats", "Word", true));  // not a number: the default
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Formats", "Float", 0), 2.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Formats", "Word", 7.5), 7.5);

  ini.WriteInteger("Formats", "VCodec", -1);
  ini.WriteBool("Formats", "On", false);
  ini.WriteFloat("Formats", "Ratio", 0.25);
  EXPECT_EQ(ini.ReadInteger("Formats", "VCodec", 0), -1);
  EXPECT_EQ(ini.ReadString("Formats", "On", ""), "0");
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Formats", "Ratio", 0), 0.25);
  TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 45, 10, 0);
  ini.WriteDateTime("Formats", "When", when);
  EXPECT_NEAR(ini.ReadDateTime("Formats", "When", 0), when, 1e-6);
}

TEST(IniFiles, KeepsCommentsAndUnknownLinesAndLineEnds) {
  ScratchDir dir;
  dir.Write("a.ini", "; settings\r\n[Files]\r\nInitDir=a\r\n# note\r\nnot a key\r\n\r\n[Formats]\r\nFormat=1\r\n");
  TIniFile ini(dir.File("a.ini"));
  EXPECT_EQ(ini.ReadString("Formats", "Format", ""), "1");
  ini.WriteString("Files", "OutDir", "b");
  ini.WriteString("Formats", "Format", "2");
  ini.WriteString("New", "Key", "v");
  EXPECT_EQ(dir.Read("a.ini"),
            "; settings\r\n[Files]\r\nInitDir=a\r\nOutDir=b\r\n# note\r\nnot a key\r\n\r\n[Formats]\r\nFormat=2\r\n"
            "\r\n[New]\r\nKey=v\r\n");
}

// Text that no reading reaches and no comment marks is told apart from comments and blank lines.
TEST(IniFiles, StrayLinesAreTold) {
  const struct {
    const char* Text;
    bool Stray;
  } kCases[] = {
      {"; note\n# note\n \t\n[S]\nk=v\n[]\n", false},
      {"[S]\nk=v\nABi\n", true},      // a line broken off, then a line end
      {"k=v\n[S]\n", true},           // a key before any section
      {"[S\nk=v\n", true},            // a header broken off
      {"[S]\n=v\n", true},            // a value without a key
      {"root:x:0:0:root:/root:/bin/bash\n", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Text);
    TIniDocument document;
    document.SetText(c.Text);
    EXPECT_EQ(document.HasStrayLines(), c.Stray);
  }
}

// A last line without its line end (as editors and printf leave it) reads as any other line, and
// a write gives it its end. Text there that is no setting is a stray line like any other.
TEST(IniFiles, ALastLineWithoutItsEndIsRead) {
  const struct {
    const char* Text;
    const char* OutDir;   // as read; "default" when there is none
    bool Stray;
    const char* Written;  // after writing [S] n=1
  } kCases[] = {
      {"[S]\nk=v\nOutDir=/videos/converted/", "/videos/converted/", false,
       "[S]\nk=v\nOutDir=/videos/converted/\nn=1\n"},
      {"[S]\r\nk=v\r\nOutDir=/videos/\r", "/videos/", false, "[S]\r\nk=v\r\nOutDir=/videos/\r\nn=1\r\n"},
      {"[S]\nk=v\nABi", "default", true, "[S]\nk=v\nn=1\nABi\n"},
      {"[S]\nk=v\n[T]", "default", false, "[S]\nk=v\nn=1\n[T]\n"},
      {"[S]\nk=v\n", "default", false, "[S]\nk=v\nn=1\n"},
      {"[S]\nk=v\n; a note", "default", false, "[S]\nk=v\nn=1\n; a note\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.Text);
    ScratchDir dir;
    dir.Write("a.ini", c.Text);
    TIniDocument document = LoadIniDocument(dir.File("a.ini"));
    EXPECT_FALSE(document.IsDamaged());
    EXPECT_EQ(document.HasStrayLines(), c.Stray);
    TIniFile ini(dir.File("a.ini"));
    EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
    EXPECT_EQ(ini.ReadString("S", "OutDir", "default"), c.OutDir);
    ini.WriteString("S", "n", "1");
    EXPECT_EQ(dir.Read("a.ini"), c.Written);
  }
}

TEST(IniFiles, ValuesReadBackAsWritten) {
  ScratchDir dir;
  TIniFile ini(dir.File("a.ini"));
  const char* kValues[] = {"plain", "  padded  ", "\"quoted\"", "'single'", "a=b=c", "", "C:\\Videos\\", "x ; y"};
  for (const char* value : kValues) {
    SCOPED_TRACE(value);
    ini.WriteString("S", "K", value);
    EXPECT_EQ(ini.ReadString("S", "K", "?"), value);
  }
  EXPECT_THROW(ini.WriteString("S", "K", "two\nlines"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "a=b", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S]", "K", "v"), EIniFileException);
  EXPECT_EQ(ini.ReadString("S", "K", "?"), "x ; y");  // refused writes changed nothing
}

TEST(IniFiles, SectionsKeysAndErasing) {
  ScratchDir dir;
  dir.Write("a.ini", "[One]\na=1\nb=2\n[Two]\nc=3\n[one]\nA=9\nd=4\n[Empty]\n");
  TIniFile ini(dir.File("a.ini"));
  TStringList list;
  ini.ReadSections(&list);
  EXPECT_EQ(Joined(&list), "One|Two|Empty");
  ini.ReadSection("ONE", &list);
  EXPECT_EQ(Joined(&list), "a|b|d");  // a section given twice reads as one; the first key wins
  ini.ReadSectionValues("one", &list);
  EXPECT_EQ(Joined(&list), "a=1|b=2|d=4");
  EXPECT_TRUE(ini.SectionExists("two"));
  EXPECT_FALSE(ini.SectionExists("Empty"));
  EXPECT_TRUE(ini.ValueExists("Two", "C"));
  EXPECT_FALSE(ini.ValueExists("Two", "a"));

  ini.DeleteKey("one", "A");
  EXPECT_EQ(ini.ReadString("One", "a", "gone"), "gone");
  ini.EraseSection("ONE");
  EXPECT_EQ(dir.Read("a.ini"), "[Two]\nc=3\n[Empty]\n");
}

TEST(IniFiles, DamagedFilesReadWithoutHarm) {
  ScratchDir dir;
  String junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) & 0xFF);
  String longLine(1 << 20, 'x');
  dir.Write("junk.ini", junk + "\n[S]\nk=v\n" + "[S]\n" + longLine + "=" + longLine + "\n[\n=\n]\n\x00\x01");
  TIniFile ini(dir.File("junk.ini"));
  EXPECT_EQ(ini.ReadString("S", "k", ""), "v");
  EXPECT_EQ(ini.ReadString("S", longLine, "").size(), longLine.size());
  ini.WriteString("S", "k", "w");
  EXPECT_EQ(ini.ReadString("S", "k", ""), "w");
  // The write leaves the damage out: the junk's lines and the bytes at the end.
  const String written = dir.Read("junk.ini");
  EXPECT_EQ(written.substr(0, 8), "[S]\nk=w\n");
  EXPECT_EQ(written.size(), 8 + 4 + 2 * longLine.size() + 2 + 6);

  dir.Write("bom.ini", "\xEF\xBB\xBF[S]\r\nk=v\r\n");
  TIniFile bom(dir.File("bom.ini"));
  EXPECT_EQ(bom.ReadString("S", "k", ""), "v");
}

TEST(IniFiles, UnreadableFileIsNeverReplaced) {
  ScratchDir dir;
  std::filesystem::create_directory(dir.File("folder.ini"));
  TIniFile ini(dir.File("folder.ini"));
  EXPECT_THROW(ini.ReadString("S", "k", ""), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "k", "v"), EIniFileException);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.ini")));

  TIniFile nowhere(dir.File("missing/a.ini"));
  EXPECT_EQ(nowhere.ReadString("S", "k", "default"), "default");
  try {
    nowhere.WriteString("S", "k", "v");
    FAIL() << "wrote";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message().rfind("Unable to write to " + dir.File("missing/a.ini"), 0), 0u) << e.Message();
  }
}

// On a share without locks or unnamed files (NFS without a lock manager) the settings are saved
// through one named temporary file, and nothing but the file is left.
TEST(IniFiles, AFolderWithoutLocksOrUnnamedFilesIsWritten) {
  ScratchDir share;
  TLocklessFolder lockless(share.Path(), kLocklessNoLocks);
  for (const char* value : {"1", "2"}) {
    TMemIniFile ini(share.File("configure.ini"));
    ini.WriteString("Formats", "Format", value);
    ASSERT_NO_THROW(ini.UpdateFile());
  }
  EXPECT_EQ(TIniFile(share.File("configure.ini")).ReadString("Formats", "Format", ""), "2");
  std::vector<String> names;
  for (const auto& entry : std::filesystem::directory_iterator(share.Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<String>{"configure.ini"});
}

TEST(IniFiles, ProcessKilledMidWriteLeavesAWholeFile) {
  ScratchDir dir;
  String name = dir.File("configure.ini");
  // Each value carries its number at both ends, so a torn write would show.
  auto valueFor = [](int i) { return IntToStr(i) + ":" + String(1000 + (i * 37) % 20000, 'x') + ":" + IntToStr(i); };
  ScratchDir records;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    StartTemporaryRecord(records.Path());
    TIniFile ini(name);
    for (int i = 0; i < 1000000; ++i) {
      ini.WriteString("Formats", "Counter", IntToStr(i));
      ini.WriteString("Formats", "Payload", valueFor(i));
    }
    _exit(0);
  }
  // Let it write for a while, then kill it wherever it is.
  for (int i = 0; i < 1000 && !std::filesystem::exists(name); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  TIniFile ini(name);
  Integer counter = ini.ReadInteger("Formats", "Counter", -1);
  ASSERT_GE(counter, 0);
  String payload = ini.ReadString("Formats", "Payload", "");
  // Payload is either the one for this counter or, killed between the two writes, the one before.
  EXPECT_TRUE(payload == valueFor(counter) || (counter > 0 && payload == valueFor(counter - 1)) ||
              (counter == 0 && payload.empty()))
      << "counter " << counter << " payload " << payload.substr(0, 20);
  String text = dir.Read("configure.ini");
  EXPECT_EQ(text.back(), '\n');
  // Whatever the killed writer left, the sweep of its record leaves the file alone in its folder.
  RemoveEndedTemporaries(records.Path(), nullptr);
  std::vector<String> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<String>{"configure.ini"});
}

// A writer killed in the middle of writing (here by passing its file size limit) leaves no file behind.
TEST(IniFiles, WriterKilledMidWriteLeavesNoTemporaryFile) {
  ScratchDir dir;
  const String name = dir.File("configure.ini");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit noCore{0, 0};
    const rlimit small{4096, 4096};
    setrlimit(RLIMIT_CORE, &noCore);
    setrlimit(RLIMIT_FSIZE, &small);
    TIniFile(name).WriteString("Formats", "Payload", String(100000, 'x'));
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Where KillIniWriterAtStop ended its child.
struct TracedKill {
  int Outcome;      // 1 killed, 0 finished before the stop, -1 cannot be traced here
  bool NamingGap;  // killed between naming a complete file and moving it: after a link, before a rename
};

// Runs Write in a child traced system call by system call and kills it (SIGKILL) at the Stop-th
// stop (entry or exit of a call). Which call a stop falls on varies from run to run (the allocator
// of an instrumented build maps memory when it must), so the kill reports where it landed.
TracedKill KillIniWriterAtStop(const std::function<void()>& Write, int Stop, const String& Records) {
  pid_t child = fork();
  if (child == 0) {
    StartTemporaryRecord(Records);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(77);
    raise(SIGSTOP);
    Write();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  int stops = 0;
  long signal = 0;
  unsigned long long lastCall = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(signal));
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) return {WEXITSTATUS(status) == 77 ? -1 : 0, false};
    if (WIFSIGNALED(status)) return {0, false};
    const bool atCall = WSTOPSIG(status) == (SIGTRAP | 0x80);
    signal = atCall ? 0 : WSTOPSIG(status);
    if (!atCall) continue;
    __ptrace_syscall_info info{};
    ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info);
    const bool entry = info.op == PTRACE_SYSCALL_INFO_ENTRY;
    if (entry) lastCall = info.entry.nr;
    if (++stops < Stop) continue;
    const bool linked = !entry && (lastCall == SYS_linkat || lastCall == SYS_link) && info.exit.rval == 0;
    const bool renaming = entry && (lastCall == SYS_rename || lastCall == SYS_renameat || lastCall == SYS_renameat2);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return {1, linked || renaming};
  }
}

// Every settings writer killed at every system call of a write leaves the old file or the new one
// whole, and nothing else but between naming its complete text and moving it over the file (the
// exit of the link and the entry of the rename), where the sweep of its record removes what it
// left.
TEST(IniFiles, WriterKilledAtEveryCallLeavesTheOldOrNewFileAndNoTemporary) {
  ScratchDir dir;
  const String name = dir.File("registry.ini");
  const String oldValue(3000, 'o'), newValue(5000, 'n');
  struct Writer {
    const char* Name;
    std::function<void()> Write;
    std::function<String()> Read;
  };
  const Writer kWriters[] = {
      {"TIniFile", [&] { TIniFile(name).WriteString("Formats", "Payload", newValue); },
       [&] { return TIniFile(name).ReadString("Formats", "Payload", ""); }},
      {"TMemIniFile",
       [&] {
         TMemIniFile ini(name);
         ini.WriteString("Formats", "Payload", newValue);
         ini.UpdateFile();
       },
       [&] { return TMemIniFile(name).ReadString("Formats", "Payload", ""); }},
      {"TRegistry",
       [&] {
         TRegistry registry;
         registry.OpenKey("Formats", true);
         registry.WriteString("Payload", newValue);
       },
       [&] {
         TRegistry registry;
         return registry.OpenKeyReadOnly("Formats") ? registry.ReadString("Payload") : String();
       }},
  };
  ScopedEnv configDir("TAVREN_CONFIG_DIR", dir.Path());
  ScratchDir records;
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.Name);
    const String oldText = "[HKEY_CURRENT_USER\\Formats]\nPayload=str:" + oldValue + "\n";
    const String oldIniText = "[Formats]\nPayload=" + oldValue + "\n";
    int stop = 1;
    for (;; ++stop) {
      dir.Write("registry.ini", String(writer.Name) == "TRegistry" ? oldText : oldIniText);
      const TracedKill killed = KillIniWriterAtStop(writer.Write, stop, records.Path());
      if (killed.Outcome < 0) GTEST_SKIP() << "no tracing of child processes here";
      if (killed.Outcome == 0) break;
      const String value = writer.Read();
      ASSERT_TRUE(value == oldValue || value == newValue) << "killed at stop " << stop << ": " << value.substr(0, 20);
      if (std::distance(std::filesystem::directory_iterator(dir.Path()), {}) == 1) continue;
      EXPECT_TRUE(killed.NamingGap) << "a file was left by a writer killed at stop " << stop;
      RemoveEndedTemporaries(records.Path(), nullptr);
      std::vector<String> names;
      for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
      EXPECT_EQ(names, std::vector<String>{"registry.ini"}) << "killed at stop " << stop;
    }
    EXPECT_GT(stop, 20);  // the child was traced through a whole write
    EXPECT_EQ(writer.Read(), newValue);  // the last child ran to its end
  }
}

// A link in the file's place is replaced by the new file: what it points to (here another
// program's file in another folder, once missing) stays as it was, byte for byte, and gets no
// neighbour; the new file keeps what was read through the link and takes the mode of its target.
TEST(IniFiles, ALinkIsReplacedAndWhatItPointsToIsNeverWritten) {
  namespace fs = std::filesystem;
  const String foreign = "root:x:0:0:root:/root:/bin/bash\n[Formats]\nFormat=2\n";
  const struct {
    const char* Name;
    std::function<void(const String&)> Write;
  } kWriters[] = {
      {"TIniFile", [](const String& name) { TIniFile(name).WriteString("Files", "OutDir", "/out"); }},
      {"TMemIniFile",
       [](const String& name) {
         TMemIniFile ini(name);
         ini.WriteString("Files", "OutDir", "/out");
         ini.UpdateFile();
       }},
  };
  for (const auto& writer : kWriters) {
    for (const bool dangling : {false, true}) {
      SCOPED_TRACE(String(writer.Name) + (dangling ? ", a link to nothing" : ", a link to a file"));
      ScratchDir dir;
      fs::create_directory(dir.File("etc"));
      fs::create_directory(dir.File("tavren"));
      if (!dangling) {
        dir.Write("etc/passwd", foreign);
        chmod(dir.File("etc/passwd").c_str(), 0440);
      }
      const String name = dir.File("tavren/configure.ini");
      fs::create_symlink(dir.File("etc/passwd"), name);
      writer.Write(name);
      EXPECT_FALSE(fs::is_symlink(name));
      EXPECT_EQ(TMemIniFile(name).ReadString("Files", "OutDir", ""), "/out");
      if (dangling) {
        EXPECT_TRUE(fs::is_empty(dir.File("etc")));
        continue;
      }
      EXPECT_EQ(dir.Read("etc/passwd"), foreign);
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("etc")), {}), 1);
      EXPECT_EQ(TMemIniFile(name).ReadString("Formats", "Format", ""), "2");
      EXPECT_EQ(fs::status(name).permissions(), fs::perms(0640));
    }
  }
}

// A write that fails on the way (here: past the writer's file size limit, with the signal that
// would end it ignored) raises, and leaves the old file, or the link and what it points to, as it
// was and nothing beside it.
TEST(IniFiles, AFailedWriteLeavesTheOldFileWholeAndNothingBeside) {
  namespace fs = std::filesystem;
  const String old = "[Formats]\nFormat=1\n";
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a link" : "a file");
    ScratchDir dir;
    fs::create_directory(dir.File("tavren"));
    fs::create_directory(dir.File("elsewhere"));
    const String name = dir.File("tavren/configure.ini");
    dir.Write(linked ? "elsewhere/configure.ini" : "tavren/configure.ini", old);
    if (linked) fs::create_symlink(dir.File("elsewhere/configure.ini"), name);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit small{4096, 4096};
      signal(SIGXFSZ, SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &small);
      try {
        TMemIniFile ini(name);
        ini.WriteString("Formats", "Payload", String(100000, 'x'));
        ini.UpdateFile();
      } catch (const EIniFileException&) {
        _exit(0);
      }
      _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the failure was not raised: " << status;
    EXPECT_EQ(fs::is_symlink(name), linked);
    EXPECT_EQ(dir.Read(linked ? "elsewhere/configure.ini" : "tavren/configure.ini"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("tavren")), {}), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("elsewhere")), {}), linked ? 1 : 0);
  }
}

TEST(IniFiles, MemIniFileWritesOnlyOnUpdate) {
  ScratchDir dir;
  dir.Write("a.ini", "; kept\n[Bars]\nCount=1\n");
  TMemIniFile ini(dir.File("a.ini"));
  ini.WriteInteger("Bars", "Count", 2);
  ini.WriteBool("bars", "Visible", true);
  EXPECT_EQ(dir.Read("a.ini"), "; kept\n[Bars]\nCount=1\n");
  EXPECT_EQ(ini.ReadInteger("BARS", "count", 0), 2);
  ini.UpdateFile();
  EXPECT_EQ(dir.Read("a.ini"), "; kept\n[Bars]\nCount=2\nVisible=1\n");

  TMemIniFile snapshot("");
  snapshot.WriteString("Main", "Version", "1");
  snapshot.UpdateFile();  // nothing to write to
  TStringList lines;
  snapshot.GetStrings(&lines);
  EXPECT_EQ(Joined(&lines), "[Main]|Version=1");
  TMemIniFile copy("");
  copy.SetStrings(&lines);
  EXPECT_EQ(copy.ReadString("main", "version", ""), "1");
  copy.Clear();
  EXPECT_EQ(copy.ReadString("main", "version", "none"), "none");
}

TEST(IniFiles, BinaryStreams) {
  TMemIniFile ini("");
  TMemoryStream out;
  out.WriteBuffer("\x00\x7F\xFFz", 4);
  out.SetPosition(1);  // from the position on
  ini.WriteBinaryStream("S", "Data", &out);
  EXPECT_EQ(ini.ReadString("S", "Data", ""), "7FFF7A");
  TMemoryStream in;
  EXPECT_EQ(ini.ReadBinaryStream("S", "Data", &in), 3);
  EXPECT_EQ(String(static_cast<const char*>(in.GetMemory()), 3), "\x7F\xFFz");
  ini.WriteString("S", "Bad", "01zz02");
  EXPECT_EQ(ini.ReadBinaryStream("S", "Bad", &in), 1);
}

}  // namespace
