#pragma once
// Running the conversions of the bench, each in a process of its own, and making their sources.

#include <string>
#include <vector>

struct TMeasure {
  double Seconds = 0;
  double CpuSeconds = 0;  // the child's user and system time, on every core
  long PeakKiB = 0;       // the child's peak resident memory
  bool Ok = false;
};

// Runs `arguments` (the program first, looked up in PATH) and waits for it.
TMeasure RunChild(const std::vector<std::string>& arguments);

// Makes `path` with the ffmpeg program from `arguments` (its inputs and options) unless it is
// there; false when the program fails. The file has its name only once it is whole.
bool MakeOnce(const std::string& path, const std::string& arguments);

double Median(std::vector<double> values);

// The medians of commands run `rounds` times each, a different one first each round so that a
// machine whose load changes weighs on all alike.
struct TMedians {
  double Seconds = 0, Cpu = 0, PeakKiB = 0;
};
std::vector<TMedians> MeasureChildren(const std::vector<std::vector<std::string>>& commands, int rounds, bool& ok);
