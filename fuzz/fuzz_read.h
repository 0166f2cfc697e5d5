// The body of the fuzz targets that read one file and nothing else (fuzz_target.h has the rest): kept
// apart so that such a target compiles without the harness's headers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "read_kind.h"

namespace tulvo::fuzzing {

using testing::ReadKind;

// The bytes as the file `name` of a run taken back to its first state, read through the entry of `kind`;
// what was read must survive being written and read again. Always 0 (a fault stops the fuzzer).
int FuzzRead(ReadKind kind, const char* name, const uint8_t* data, size_t size);

}  // namespace tulvo::fuzzing
