// The program: its start's heap prepared, every library's units started in their order (the
// forms' classes, skins, colour schemes and editors registered before any window is made), then
// the converter itself.

#include "app/Converter.h"
#include "app/ProgramUnits.h"
#include "app/program/StartHeap.h"

int main(int argc, char** argv) {
  PrepareStartHeap();
  ProgramUnitsStart();
  const int result = RunConverter(argc, argv);
  ProgramUnitsEnd();
  return result;
}
