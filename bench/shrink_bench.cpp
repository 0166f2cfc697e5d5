// Shrinking and extraction against the reading of their input: a network of 1,000,000 vertices and
// 10,000,000 arcs (ten per vertex, to random heads, values 1 to 9) is written in the program's own format
// and read back; then it is shrunk by its weak-component partition, by random partitions of 100,000 and
// 500,000 classes (merged lines, and the block images of every type), and half of its vertices (a random
// 0/1 partition) are extracted into a new network. Each command is reported with its time as a share of
// the read time ("of_read" below 1 means faster than reading); the partitions are made beforehand and
// not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "analysis/components.h"
#include "bench_run.h"
#include "files/netwrite.h"
#include "model/partition.h"
#include "run/program.h"
#include "transform/extract.h"
#include "transform/shrink.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;
constexpr int kClasses = 100000;

struct Run : BenchRun {
  Run() : BenchRun("shrink-bench") {}
  double readSeconds = 0;
  Network* read = nullptr;
};

Run& Big() { return SharedRun<Run>(); }

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = Big();
  WriteRandomNetworkFile(r, kVertices, kArcsPerVertex);
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    r.read = r.p.nets.CurrentNetwork;
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["lines"] = double(r.read->LineCount());
  }
}

// A current partition of the network read: classes from `classOf`.
void UsePartition(Run& r, const std::function<int(int)>& classOf) {
  PartitionLists& P = r.p.Partitions;
  kazclu c = NewPartition(r.p, P.PartitionList, P.CurrentPartition, kVertices, true);
  for (int v = 1; v <= kVertices; ++v) c->p[size_t(v)] = classOf(v);
}

// Times the command on the network read; the network it made is disposed afterwards (not timed).
void Measure(benchmark::State& state, const std::function<void(Run&)>& prepare,
             const std::function<bool(Program&)>& command) {
  Run& r = Big();
  if (!r.read) {
    state.SkipWithError("no network");
    return;
  }
  r.p.nets.CurrentNetwork = r.read;
  prepare(r);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const bool ok = command(r.p);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    if (!ok) state.SkipWithError("the command was refused");
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
    state.counters["vertices"] = double(r.p.nets.CurrentNetwork->dimen);
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
    if (r.p.nets.CurrentNetwork != r.read) {
      Network* made = r.p.nets.CurrentNetwork;
      DisposeNetwork(r.p.nets, made, true);
      r.p.nets.CurrentNetwork = r.read;
    }
  }
}

void WeakComponents(Run& r) {
  r.p.nets.CurrentNetwork = r.read;
  kazclu c = nullptr;
  ComputeComponentPartition(r.p, c, 2, 1, false);
}

void RandomClasses(Run& r, int classes) {
  std::mt19937 gen(29);
  UsePartition(r, [&](int) { return 1 + int(gen() % unsigned(classes)); });
}

void BM_ShrinkByWeakComponents(benchmark::State& state) {
  Measure(state, WeakComponents,
          [](Program& p) { return ShrinkNetworkByPartition(p, p.nets.CurrentNetwork, 1, 0, 0, true, true); });
}

void BM_ShrinkBy100000Classes(benchmark::State& state) {
  Measure(state, [](Run& r) { RandomClasses(r, kClasses); },
          [](Program& p) { return ShrinkNetworkByPartition(p, p.nets.CurrentNetwork, 1, 0, 0, true, true); });
}

void BM_ShrinkBy100000ClassesRowDominant(benchmark::State& state) {
  Measure(state, [](Run& r) { RandomClasses(r, kClasses); },
          [](Program& p) { return ShrinkNetworkByPartition(p, p.nets.CurrentNetwork, -3, 0, 0, false, true); });
}

void BM_ShrinkBy500000Classes(benchmark::State& state) {
  Measure(state, [](Run& r) { RandomClasses(r, 500000); },
          [](Program& p) { return ShrinkNetworkByPartition(p, p.nets.CurrentNetwork, 1, 0, 0, true, true); });
}

// The block image of every type (the argument) on 100,000 random classes; Null, whose image holds an arc
// for nearly every pair of clusters, on 1,000; degree density with a density of 0.5.
void BM_BlockType(benchmark::State& state) {
  const int type = int(state.range(0));
  Measure(state, [type](Run& r) { RandomClasses(r, type == 1 ? 1000 : kClasses); },
          [type](Program& p) {
            return ShrinkNetworkByPartition(p, p.nets.CurrentNetwork, -type, 0.5, 0, false, true);
          });
}

void BM_ExtractHalfTheVertices(benchmark::State& state) {
  Measure(state, [](Run& r) { RandomClasses(r, 2); },
          [](Program& p) {
            return ExtractSubnetwork(p, p.nets.CurrentNetwork, p.Partitions.CurrentPartition, "[1]", true);
          });
}

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkByWeakComponents)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkBy100000Classes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkBy100000ClassesRowDominant)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkBy500000Classes)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlockType)->DenseRange(1, 10)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractHalfTheVertices)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
