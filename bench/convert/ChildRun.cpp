/*
 * Runs programs as child processes and reduces their wall time, CPU time and peak memory to
 * medians, and makes source clips by running ffmpeg through the shell. MeasureChildren calls
 * RunChild once per command and round, then has Median reduce each command's samples. A failed run
 * still adds its figures, so the medians are worth reading only while ok stays true.
 */
#include "ChildRun.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

TMeasure RunChild(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  TMeasure measure;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv.data());
    // Reached only when execvp fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent, and the non-zero status leaves Ok false.
    _exit(127);
  }
  if (child < 0) return measure;
  int status = 0;
  rusage usage{};
  // wait4 reports the usage of this one child; getrusage with RUSAGE_CHILDREN would give the
  // largest peak among the children waited for so far.
  if (wait4(child, &status, 0, &usage) != child) return measure;
  measure.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  measure.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  measure.PeakKiB = usage.ru_maxrss;
  measure.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return measure;
}

bool MakeOnce(const std::string& path, const std::string& arguments) {
  if (access(path.c_str(), R_OK) == 0) return true;
  const std::string name = path.substr(path.rfind('/') + 1);
  printf("making %s once...\n", name.c_str());
  fflush(stdout);
  // Made under another name and given its own once whole: a run stopped meanwhile leaves no cut
  // source that later runs would take for one. The name keeps its extension, which tells ffmpeg
  // the format.
  const std::string folder = path.substr(0, path.rfind('/'));
  const std::string making = folder + "/.making-" + name;
  const std::string command =
      "mkdir -p '" + folder + "' && ffmpeg -v error -nostdin -y " + arguments + " '" + making + "'";
  if (system(command.c_str()) == 0 && rename(making.c_str(), path.c_str()) == 0) return true;
  unlink(making.c_str());
  return false;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // An even count takes the upper middle value: of 4 sorted values, the one at index 2.
  return values.empty() ? 0 : values[values.size() / 2];
}

std::vector<TMedians> MeasureChildren(const std::vector<std::vector<std::string>>& commands, int rounds, bool& ok) {
  const size_t n = commands.size();
  std::vector<std::vector<double>> seconds(n), cpu(n), peak(n);
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < n; ++i) {
      // With two commands, round 0 runs 0 then 1 and round 1 runs 1 then 0.
      const size_t which = (size_t(round) + i) % n;
      const TMeasure m = RunChild(commands[which]);
      // Only ever lowered here, so the caller passes it in as true.
      ok = ok && m.Ok;
      seconds[which].push_back(m.Seconds);
      cpu[which].push_back(m.CpuSeconds);
      peak[which].push_back(double(m.PeakKiB));
    }
  std::vector<TMedians> medians;
  for (size_t i = 0; i < n; ++i) medians.push_back({Median(seconds[i]), Median(cpu[i]), Median(peak[i])});
  return medians;
}
