#pragma once
// The last step of a job: its output file is written to its end and given the output name, once;
// or, where another file took the name while the job ran, it waits, complete and nameless, for
// the caller to say whether it replaces that file or is kept beside it. Naming and cancelling
// exclude each other: once the job is cancelled, the output name is never written, and a file
// that waits is kept beside the other.

#include <memory>
#include <mutex>

#include "rtl/Types.h"

class OutputFile;

class OutputCommit {
 public:
  enum class TPublished { Cancelled, Named, Waiting };

  // `file` is to be named `path`.
  OutputCommit(std::unique_ptr<OutputFile> file, String path);
  ~OutputCommit();

  // The file, while the stages write into it.
  OutputFile& File() { return *FFile; }
  // Writes the end of the file and puts it on the disk; raises as OutputFile::Finish.
  void Finish();
  // Gives the finished file its name, unless the job was cancelled: Waiting when another file has
  // taken the name since the job was set up. Raises as OutputFile::Publish.
  TPublished Publish();
  // Marks the job cancelled; true when it was not cancelled before and its output had no name.
  bool Cancel();
  // Puts the file that waits under the output name in place of the one that took it, or beside
  // it; its path, or empty when no file waits. A failure to name it raises EEngineError, and the
  // file is dropped.
  String NameWaiting(bool replace);
  // Drops the file unless it has its name or waits for it.
  void Release();
  // Whether the file stands under a name of its own (the output name, or one beside it).
  bool Named() const;

 private:
  const String FPath;
  mutable std::mutex FLock;  // guards the rest
  std::unique_ptr<OutputFile> FFile;
  bool FCancelled = false;
  bool FNamed = false;
  bool FWaiting = false;
};
