#pragma once
// A session bus of the test's own, as systemd offers the user's, and the output of a command.

#include <sys/types.h>

#include <string>

// The output of a shell command, "" when it cannot run.
std::string CommandOutput(const std::string& command);

// A bus daemon listening at <folder>/bus. Made once, by the test's own process: the death tests'
// children run the test again up to their statement, and a daemon forked there would hold their
// pipe to the test open (a child finds the one its parent made).
class UserBus {
 public:
  UserBus();
  ~UserBus();
  UserBus(const UserBus&) = delete;
  UserBus& operator=(const UserBus&) = delete;

  bool Listens() const;
  const std::string& Folder() const { return FFolder; }
  std::string Address() const { return "unix:path=" + FFolder + "/bus"; }

 private:
  std::string FFolder;
  pid_t FDaemon = -1;
};
