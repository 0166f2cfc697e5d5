// The linear analyses against the reading of their input: a network of 1,000,000 vertices and 10,000,000
// arcs (ten per vertex, to random heads) is written in the program's own format and read back, and on
// the network read strong components, weak components, the all-degree core partition and the
// depth-first numberings are computed. Each is reported with its time as a share of the read time of the
// same run ("of_read" below 1 means faster than reading).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "bench_run.h"
#include "analysis/components.h"
#include "analysis/cores.h"
#include "analysis/numbering.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;

struct Run : BenchRun {
  Run() : BenchRun("analysis-bench") {}
  double readSeconds = 0;
};

Run& TheRun() { return SharedRun<Run>(); }

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = TheRun();
  WriteRandomNetworkFile(r, kVertices, kArcsPerVertex);
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  }
  std::filesystem::remove(r.file);
}

// Runs the command on the network read above and reports its time against the read time.
template <class F>
void Measure(benchmark::State& state, F&& command) {
  Run& r = TheRun();
  if (r.p.nets.CurrentNetwork == nullptr) {
    state.SkipWithError("no network");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    command(r.p);
    double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
  }
}

void BM_StrongComponents(benchmark::State& state) {
  Measure(state, [&](Program& p) {
    int count = ComputeComponentPartition(p, p.Partitions.CurrentPartition, 1, 1, true);
    state.counters["components"] = count;
  });
}

void BM_WeakComponents(benchmark::State& state) {
  Measure(state, [&](Program& p) {
    int count = ComputeComponentPartition(p, p.Partitions.CurrentPartition, 2, 1, true);
    state.counters["components"] = count;
  });
}

void BM_AllCorePartition(benchmark::State& state) {
  Measure(state, [&](Program& p) {
    p.nets.DirectionMode = DirAll;
    ComputeCorePartition(p, p.Partitions.CurrentPartition);
    state.counters["core"] = p.CommandResults[1];
  });
}

void BM_StrongDepthFirstNumbering(benchmark::State& state) {
  Measure(state, [](Program& p) { ComputeNumbering(p, 1, 1); });
}

void BM_WeakDepthFirstNumbering(benchmark::State& state) {
  Measure(state, [](Program& p) { ComputeNumbering(p, 1, 2); });
}

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrongComponents)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeakComponents)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllCorePartition)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrongDepthFirstNumbering)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeakDepthFirstNumbering)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
