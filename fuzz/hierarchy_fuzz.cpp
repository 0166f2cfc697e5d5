// Fuzz target: hierarchy files.
#include "fuzz_read.h"

// Aborts when a hierarchy read from the bytes, then written and reread, changes its node count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return tulvo::fuzzing::FuzzRead(tulvo::fuzzing::ReadKind::Hierarchy, "input.hie", data, size);
}
