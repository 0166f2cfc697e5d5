// The body of every fuzz target: the input's bytes become a file in a fresh run's scratch working
// directory, are read through the entry a user's file takes, and any fault of the lists afterwards, or
// a read that ends the program, stops the fuzzer as a crash.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reading.h"

namespace tulvo::fuzzing {

using testing::Fault;
using testing::ReadingRun;
using testing::ReadKind;

inline void Stop(const Fault& f) {
  if (f.empty()) return;
  std::fprintf(stderr, "FAULT: %s\n", f.c_str());
  std::abort();
}

// Reads the bytes as `name` (in the working directory) through the entry of `kind`.
inline void ReadBytes(ReadingRun& run, ReadKind kind, const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = run.dir / name;
  testing::WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
  Stop(run.Read(kind, path));
}

inline int FuzzRead(ReadKind kind, const char* name, const uint8_t* data, size_t size) {
  ReadingRun run;
  ReadBytes(run, kind, name, data, size);
  return 0;
}

}  // namespace tulvo::fuzzing
