// Generalized blockmodeling: a 1-mode run of 100 repetitions from random starts on a network of 200
// vertices with 4 planted clusters (structural equivalence, about 10 % of the cells flipped), and the
// same run under regular equivalence. The counters give the final error and the partitions made.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "bench_run.h"
#include "clustering/blockmodel.h"
#include "clustering/blockmodelrun.h"
#include "model/partition.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 200;
constexpr int kClusters = 4;

struct Run : BenchRun {
  Run() : BenchRun("blockmodel-bench") {
    p.state.InterruptSeconds = 1000000;  // nobody answers "Still want to continue?" here
    std::mt19937 gen(46);
    std::uniform_real_distribution<double> unit(0, 1);
    NewCurrentNetwork(p.nets, kVertices, 0);
    Network& net = *p.nets.CurrentNetwork;
    // Cluster c holds the vertices v with v % 4 == c - 1; blocks (c, c + 1) and (c, c) are complete.
    for (int a = 1; a <= kVertices; ++a)
      for (int b = 1; b <= kVertices; ++b) {
        if (a == b) continue;
        const int ca = a % kClusters, cb = b % kClusters;
        const bool planted = cb == ca || cb == (ca + 1) % kClusters;
        if (planted != (unit(gen) < 0.1)) AddLine(net, a, b, 1, 1, 1, false);
      }
  }
  void Drop() {
    while (p.Partitions.PartitionList != nullptr) {
      kazclu c = p.Partitions.PartitionList;
      DisposePartition(p, p.Partitions.PartitionList, c, kPartitionKind, false, true);
    }
  }
};

Run& TheRun() { return SharedRun<Run>(); }

void Blockmodeling(benchmark::State& state, bool regular) {
  Run& r = TheRun();
  Blockmodel m;
  InitBlockmodel(m);
  if (regular) ApplyRegularEquivalence(m);
  else ApplyStructuralEquivalence(m);
  m.name = regular ? "Regular Equivalence" : "Structural Equivalence";
  m.clusters = kClusters;
  BlockmodelRunOptions o;
  o.repetitionsCaption = "100 repetitions";
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    RunBlockmodeling(r.p, m, o);
    state.SetIterationTime(Seconds(t0));
    int made = 0;
    for (const clu1* c = r.p.Partitions.PartitionList; c != nullptr; c = c->nasl) ++made;
    state.counters["partitions"] = made;
    r.Drop();
  }
}

void BM_Blockmodeling_Structural(benchmark::State& state) { Blockmodeling(state, false); }
void BM_Blockmodeling_Regular(benchmark::State& state) { Blockmodeling(state, true); }
BENCHMARK(BM_Blockmodeling_Structural)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Blockmodeling_Regular)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
