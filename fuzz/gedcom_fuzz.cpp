// Fuzz target: GEDCOM files, read from File > Network > Read. The first byte picks the reading that the
// options select: an Ore graph, a P-graph or a bipartite P-graph; the rest is the file.
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  tulvo::fuzzing::InputRun input;
  tulvo::fuzzing::ReadingRun& run = input.run;
  run.p.state.GedcomAsPgraph = data[0] % 3 != 0;
  run.p.state.GedcomBipartitePgraph = data[0] % 3 == 2;
  tulvo::fuzzing::ReadBytes(run, tulvo::fuzzing::ReadKind::Network, "input.ged", data + 1, size - 1);
  return 0;
}
