// Fuzz target: files of vertex labels, read from Net > Transform > Add > Vertices Labels from File onto a
// network of five vertices.
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tulvo::fuzzing::InputRun input;
  tulvo::fuzzing::ReadingRun& run = input.run;
  tulvo::fuzzing::Stop(run.ReadBaseNetwork());
  tulvo::fuzzing::ReadBytes(run, tulvo::fuzzing::ReadKind::VertexLabels, "labels.net", data, size);
  return 0;
}
