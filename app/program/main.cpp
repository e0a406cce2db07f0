// The program: its start's heap prepared, its command line read (the usage or the version are
// printed before anything else starts), every library's units started in their order (the forms'
// classes, skins, colour schemes and editors registered before any window is made), then the
// converter itself.

#include "app/CommandLine.h"
#include "app/Converter.h"
#include "app/ProgramUnits.h"
#include "app/program/StartHeap.h"

int main(int argc, char** argv) {
  PrepareStartHeap();
  const TCommandLine line = ReadCommandLine(std::vector<String>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (line.Ask != TCommandLine::clOpen) return AnswerCommandLine(line, argc > 0 ? argv[0] : "");
  ProgramUnitsStart();
  const int result = RunConverter(line.Names);
  ProgramUnitsEnd();
  return result;
}
