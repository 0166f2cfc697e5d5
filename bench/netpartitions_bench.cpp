// Partitions computed from a network against the reading of their input: a network of 1,000,000
// vertices and 10,000,000 arcs (ten per vertex, to random heads) is written in the program's own format
// and read back; on it the bow-tie partition, the strong and weak refinements of a random partition
// into 10 classes, the influence partition from 1,000 seeds in all three directions, the greedy colouring
// in the identity order and the core + degree numbering run, each reported with its time as a share of
// the read time of the same run ("of_read"); and the bow-tie partition of a sparse network without a
// strong component of half of the vertices. The genealogical depth partitions run on a network of their
// own: a random acyclic genealogy of 1,000,000 vertices in 20 generations, every child with two parents
// near its own position in the generation before.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "bench_run.h"
#include "files/netwrite.h"
#include "model/partition.h"
#include "partitions/genealogy.h"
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

// The bow-tie partition where no strong component holds half of the vertices (1,000,000 vertices, one
// arc each to a random head), so that the strong components are found in full.
void BM_BowTieNoGiantComponent(benchmark::State& state) {
  Run& r = TheRun();
  Network* keep = r.p.nets.CurrentNetwork;
  NewCurrentNetwork(r.p.nets, kVertices, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  std::mt19937 gen(43);
  net.ReserveLines(size_t(kVertices));
  for (int v = 1; v <= kVertices; ++v) AddLine(net, v, 1 + int(gen() % kVertices), 1, 1, 1, false);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    MakeBowTiePartition(r.p);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
    DropResults(r.p);
  }
  Network* gone = &net;
  DisposeNetwork(r.p.nets, gone, true);
  r.p.nets.CurrentNetwork = keep;
}

// 20 generations of 50,000; a child in generation g has two different parents within two positions of
// its own in generation g - 1. Vertices numbered generation by generation.
void BM_GenealogicalDepth(benchmark::State& state) {
  const int kind = int(state.range(0));
  state.SetLabel(kind == 0 ? "genealogical" : kind == 1 ? "generational" : "plain layers");
  Run& r = TheRun();
  constexpr int kGenerations = 20, kWidth = kVertices / kGenerations;
  Network* keep = r.p.nets.CurrentNetwork;
  NewCurrentNetwork(r.p.nets, kVertices, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  std::mt19937 gen(41);
  net.ReserveLines(size_t(kVertices) * 2);
  for (int g = 1; g < kGenerations; ++g)
    for (int j = 0; j < kWidth; ++j) {
      const int a = std::clamp(j + int(gen() % 5) - 2, 0, kWidth - 1);
      int b = std::clamp(j + int(gen() % 5) - 2, 0, kWidth - 1);
      if (b == a) b = a + 1 < kWidth ? a + 1 : a - 1;
      const int child = g * kWidth + j + 1;
      AddLine(net, (g - 1) * kWidth + a + 1, child, 1, 1, 1, false);
      AddLine(net, (g - 1) * kWidth + b + 1, child, 1, 1, 1, false);
    }
  state.counters["lines"] = double(net.LineCount());
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    bool ok = true;
    if (kind == 0)
      ok = MakeGenealogicalDepthLayers(r.p);
    else if (kind == 1)
      ok = MakeGenerationalDepthLayers(r.p);
    else
      MakeGenealogyLayers(r.p);
    state.SetIterationTime(Seconds(start));
    if (!ok) state.SkipWithError("not acyclic");
    DropResults(r.p);
  }
  Network* gone = &net;
  DisposeNetwork(r.p.nets, gone, true);
  r.p.nets.CurrentNetwork = keep;
}

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BowTie)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Refine)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Influence)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Coloring)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreDegree)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BowTieNoGiantComponent)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenealogicalDepth)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
