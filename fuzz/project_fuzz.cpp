// Fuzz target: project files, read from File > Tulvo Project File > Read.
#include "fuzz_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return tulvo::fuzzing::FuzzRead(tulvo::fuzzing::ReadKind::Project, "input.tuv", data, size);
}
