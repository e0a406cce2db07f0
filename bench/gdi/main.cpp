/*
 * Runs three drawing benchmarks between starting the units and ending them in reverse order.
 */
#include "gdi/GdiUnits.h"
#include "rtl/RtlUnits.h"

void RunTextBench();
void RunBlitBench();
void RunClusterBench();

int main() {
  RtlStart();
  GdiStart();
  RunTextBench();
  RunBlitBench();
  RunClusterBench();
  GdiEnd();
  RtlEnd();
  return 0;
}
