// Reading and writing a partition and a vector of 10,000,000 values in their own file formats.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "mainwindow/application.h"
#include "model/partfile.h"
#include "model/vector.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"

namespace {

using namespace tulvo;

// Four benchmarks time the write and the read of one partition and one vector, held by a single
// fixture that the first benchmark to run builds and the others reuse. Each read benchmark first
// writes its own input file, so it also works when run alone through a filter.
constexpr int kValues = 10000000;

// One run with its own scratch directory, no session log, and the two objects to write.
struct Fixture {
  // The application is constructed from these three objects, so they must be declared before it;
  // they are then also destroyed after it.
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  Application p{dialogs, clock, events};
  std::string dir;
  kazclu partition = nullptr;
  kazvec vector = nullptr;

  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tulvo-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a
    // zero byte.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    dir = mkdtemp(buf.data());
    p.state.WorkingDir = p.state.NetDir = dir;
    p.state.LogFile.clear();
    PartitionLists& L = p.Partitions;
    NewPartition(p, L.PartitionList, partition, kValues, true);
    partition->vsebina = "1. bench (10000000)";
    tk::Random r;
    // The fixed seed makes the values, and so the file sizes, repeat from run to run.
    r.seed = 12345;
    // Values are stored from index 1 up to and including kValues.
    for (int i = 1; i <= kValues; ++i) partition->p[size_t(i)] = int(r.Next(100000)) + 1;
    NewVector(p, p.Vectors.VectorList, vector, kValues);
    vector->vsebina = "1. bench (10000000)";
    // Scales and shifts the draw: 0.25 becomes -250.
    for (int i = 1; i <= kValues; ++i) vector->p[size_t(i)] = r.NextReal() * 1000.0 - 500.0;
  }
  ~Fixture() { std::filesystem::remove_all(dir); }
  std::string File(const char* name) const { return dir + "/" + name; }
};

Fixture& Shared() {
  // Built on the first call, which each benchmark makes before its timed loop, so filling the
  // objects is not measured.
  static Fixture f;
  return f;
}

void BM_WritePartition(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) WritePartitionFile(f.p, *f.partition, f.File("bench.clu"), true, true);
  // The size of one file times the iterations: 10 passes over 50 MB count as 500 MB.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(f.File("bench.clu"))));
}

void BM_ReadPartition(benchmark::State& state) {
  Fixture& f = Shared();
  WritePartitionFile(f.p, *f.partition, f.File("bench.clu"), true, true);
  PartitionLists& L = f.p.Partitions;
  for (auto _ : state) {
    kazclu read = nullptr;
    if (!ReadPartitionFile(f.p, L.PartitionList, f.File("bench.clu"), read, true, true)) state.SkipWithError("read failed");
    // Comparing and disposing stay outside the measured time. Disposing in each pass keeps the
    // partitions read from piling up in the list.
    state.PauseTiming();
    // SkipWithError does not leave the loop body, so this line is also reached after a failed
    // read, when the pointer may still be null.
    if (read != nullptr && read->p != f.partition->p) state.SkipWithError("values differ");
    DisposePartition(f.p, L.PartitionList, read, kPartitionKind, false, true);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(f.File("bench.clu"))));
}

void BM_WriteVector(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) WriteVectorFile(f.p, *f.vector, f.File("bench.vec"), 0, true);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(f.File("bench.vec"))));
}

void BM_ReadVector(benchmark::State& state) {
  Fixture& f = Shared();
  WriteVectorFile(f.p, *f.vector, f.File("bench.vec"), 0, true);
  VectorLists& L = f.p.Vectors;
  for (auto _ : state) {
    kazvec read = nullptr;
    if (!ReadVectorFile(f.p, L.VectorList, f.File("bench.vec"), read, true)) state.SkipWithError("read failed");
    state.PauseTiming();
    DisposeVector(f.p, L.VectorList, read, false, true);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(f.File("bench.vec"))));
}

BENCHMARK(BM_WritePartition)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadPartition)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_WriteVector)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadVector)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
