// Fuzz target: MDL MOL files, read from File > Network > Read.
#include "fuzz_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return tulvo::fuzzing::FuzzRead(tulvo::fuzzing::ReadKind::Network, "input.mol", data, size);
}
