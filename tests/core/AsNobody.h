#pragma once
// Runs a check as a user without privileges: the superuser reads and writes anywhere, so a test
// of what permissions refuse runs it in a child that is nobody. Answers the text the check gave
// back, or "(failed: <status>)" when the child could not run it.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

inline std::string AsNobody(const std::function<std::string()>& Check) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "(failed: no pipe)";
  const pid_t child = fork();
  if (child < 0) return "(failed: no child)";
  if (child == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    const std::string text = Check();
    _exit(write(pipeEnds[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 101);
  }
  close(pipeEnds[1]);
  std::string text;
  char buffer[1024];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(failed: " + std::to_string(status) + ")";
  return text;
}
