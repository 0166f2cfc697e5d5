// Partitions computed from a network against the reading of their input: a network of 1,000,000
// vertices and 10,000,000 arcs (ten per vertex, to random heads) is written in the program's own format
// and read back; on it the bow-tie partition, the strong and weak refinements of a random partition
// into 10 classes, the influence partition from 1,000 seeds in all three directions, the greedy colouring
// in the identity order and the core + degree numbering run, each reported with its time as a share of
// the read time of the same run ("of_read").
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "bench_run.h"
#include "files/netwrite.h"
#include "model/partition.h"
#include "partitions/netpartitions.h"
#include "run/program.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;

struct Run : BenchRun {
  Run() : BenchRun("netpart-bench") {}
  double readSeconds = 0;
  Network* random = nullptr;
};

Run& TheRun() { return SharedRun<Run>(); }

void DropResults(Program& p) {
  while (p.Partitions.PartitionList) {
    p.Partitions.CurrentPartition = p.Partitions.PartitionList;
    DisposePartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, kPartitionKind, false, true);
  }
  while (p.Partitions.PermutationList) {
    p.Partitions.CurrentPermutation = p.Partitions.PermutationList;
    DisposePartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, kPermutationKind, false, true);
  }
}

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = TheRun();
  {
    NewCurrentNetwork(r.p.nets, kVertices, 0);
    Network& net = *r.p.nets.CurrentNetwork;
    std::mt19937 gen(2024);
    net.ReserveLines(size_t(kVertices) * kArcsPerVertex);
    for (int v = 1; v <= kVertices; ++v)
      for (int k = 0; k < kArcsPerVertex; ++k) AddLine(net, v, 1 + int(gen() % kVertices), 1, 1, 1, false);
    WriteNetworkFile(r.p, net, r.file, 0, true);
    Network* gone = r.p.nets.CurrentNetwork;
    DisposeNetwork(r.p.nets, gone, true);
  }
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  }
  r.random = r.p.nets.CurrentNetwork;
  std::filesystem::remove(r.file);
}

// The input objects are made before the clock starts.
template <class Setup, class F>
void Measure(benchmark::State& state, Setup&& setup, F&& command) {
  Run& r = TheRun();
  if (r.random == nullptr) {
    state.SkipWithError("no network");
    return;
  }
  for (auto _ : state) {
    r.p.nets.CurrentNetwork = r.random;
    setup(r.p);
    auto start = std::chrono::steady_clock::now();
    command(r.p);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
    DropResults(r.p);
  }
}

void RandomPartition(Program& p, int classes, int seeds) {
  kazclu c = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, kVertices, true);
  std::mt19937 gen(5);
  if (seeds == 0) {
    for (int v = 1; v <= kVertices; ++v) c->p[size_t(v)] = 1 + int(gen() % unsigned(classes));
  } else {
    for (int k = 0; k < seeds; ++k) c->p[size_t(1 + gen() % kVertices)] = 1 + int(gen() % unsigned(classes));
  }
}

void BM_BowTie(benchmark::State& state) {
  Measure(state, [](Program&) {}, [](Program& p) { MakeBowTiePartition(p); });
}

void BM_Refine(benchmark::State& state) {
  const int direction = int(state.range(0));
  state.SetLabel(direction == 1 ? "strong" : "weak");
  Measure(state, [](Program& p) { RandomPartition(p, 10, 0); },
          [&](Program& p) {
            p.nets.DirectionMode = direction;
            state.counters["classes"] = RefinePartitionByComponents(p);
          });
}

void BM_Influence(benchmark::State& state) {
  const int direction = int(state.range(0));
  state.SetLabel(direction == 0 ? "input" : direction == 1 ? "output" : "all");
  Measure(state, [](Program& p) { RandomPartition(p, 10, 1000); },
          [&](Program& p) {
            p.nets.DirectionMode = direction;
            MakeInfluencePartition(p);
          });
}

void BM_Coloring(benchmark::State& state) {
  Measure(state,
          [](Program& p) {
            kazclu c = NewPartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, kVertices, false);
            for (int v = 1; v <= kVertices; ++v) c->p[size_t(v)] = v;
          },
          [](Program& p) { MakeColoringPartition(p); });
}

void BM_CoreDegree(benchmark::State& state) {
  Measure(state, [](Program&) {}, [](Program& p) { MakeCoreDegreeNumbering(p); });
}

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BowTie)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refine)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Influence)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coloring)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreDegree)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
