// Balance partitioning of a random signed network of 1,000 vertices and 10,000
// lines (arcs and edges, values -3..-1 and 1..3): the classic balance with 10 repetitions from a start of
// 4 classes, and the relaxed (Pos/Neg/Null) balance with the same start, 10 repetitions and 2 null blocks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "bench_run.h"
#include "clustering/balance.h"
#include "clustering/relaxedbalance.h"
#include "model/partition.h"
#include "model/report.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000;
constexpr int kLines = 10000;
constexpr int kClasses = 4;

struct Run : BenchRun {
  Run() : BenchRun("balance-bench") {
    std::mt19937 gen(17);
    std::uniform_int_distribution<int> vertex(1, kVertices), value(1, 3), coin(0, 1);
    NewCurrentNetwork(p.nets, kVertices, 0);
    Network& net = *p.nets.CurrentNetwork;
    for (int e = 0; e < kLines;) {
      const int a = vertex(gen), b = vertex(gen);
      if (a == b) continue;
      AddLine(net, a, b, 1, 1, coin(gen) ? value(gen) : -value(gen), coin(gen) == 1);
      ++e;
    }
    NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, kVertices, true);
    for (int v = 1; v <= kVertices; ++v) p.Partitions.CurrentPartition->p[size_t(v)] = int(gen() % kClasses) + 1;
    start = p.Partitions.CurrentPartition;
  }
  clu1* start = nullptr;
  // The partitions of a run go again, so that each iteration starts from the same list.
  void Drop() {
    while (start->nasl) {
      kazclu c = start->nasl;
      DisposePartition(p, p.Partitions.PartitionList, c, kPartitionKind, false, true);
    }
    p.Partitions.CurrentPartition = start;
  }
};

Run& TheRun() { return SharedRun<Run>(); }

void BM_ClassicBalance(benchmark::State& state) {
  Run& r = TheRun();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    BeginReport(r.p, "classic");
    RunClassicBalance(r.p, 10, 0.5, 1);
    EndReport(r.p);
    state.SetIterationTime(Seconds(t0));
    state.counters["error"] = r.p.CommandResults[1];
    r.Drop();
  }
}
BENCHMARK(BM_ClassicBalance)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PosNegNullBalance(benchmark::State& state) {
  Run& r = TheRun();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    BeginReport(r.p, "relaxed");
    RunPosNegNullBalance(r.p, 10, 0.5, 0.01, 2, 1, 0, false);
    EndReport(r.p);
    state.SetIterationTime(Seconds(t0));
    state.counters["total"] = r.p.CommandResults[1];
    r.Drop();
  }
}
BENCHMARK(BM_PosNegNullBalance)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
