// The hierarchy reduction (peeling trees off a network) and its expansion on two networks of 1,000,000
// vertices: a path, which peels from both ends one layer per pass (half a million passes), and a random
// core of 100,000 vertices and 300,000 edges with random trees of 900,000 further vertices hanging on
// it. Each network is built in memory at the given scale (TULVO_BENCH_SCALE=10 divides the sizes by 10)
// and at half of it, so that the two times show how the work grows with the lines; "ns_per_line" is the
// time divided by the number of lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "bench_run.h"
#include "model/hierarchy.h"
#include "model/network.h"
#include "transform/reduction.h"

namespace {

using namespace tulvo;

int Scale() {
  const char* s = std::getenv("TULVO_BENCH_SCALE");
  const int k = s ? std::atoi(s) : 1;
  return k > 0 ? k : 1;
}

void MakePath(Program& p, int n) {
  NewCurrentNetwork(p.nets, n, 0);
  Network& net = *p.nets.CurrentNetwork;
  net.ReserveLines(size_t(n));
  for (int v = 1; v < n; ++v) AddLine(net, v, v + 1, 1, 1, 1.0, true);
}

void MakeTreesOnCore(Program& p, int n) {
  NewCurrentNetwork(p.nets, n, 0);
  Network& net = *p.nets.CurrentNetwork;
  std::mt19937 g(42);
  const int core = n / 10;
  net.ReserveLines(size_t(3 * core + n));
  for (int k = 0; k < 3 * core; ++k) {
    const int a = int(g() % uint32_t(core)) + 1, b = int(g() % uint32_t(core)) + 1;
    AddLine(net, a, b, 1, 1, 1.0, true);
  }
  for (int v = core + 1; v <= n; ++v) AddLine(net, int(g() % uint32_t(v - 1)) + 1, v, 1, 1, 1.0, false);
}

void Reduce(benchmark::State& state, void (*make)(Program&, int), int divisor) {
  const int n = 1000000 / Scale() / divisor;
  for (auto _ : state) {
    BenchRun r("reduction-bench");
    make(r.p, n);
    const double lines = double(r.p.nets.CurrentNetwork->LineCount());
    auto start = std::chrono::steady_clock::now();
    ReduceToHierarchy(r.p);
    const double s = Seconds(start);
    start = std::chrono::steady_clock::now();
    ExpandReduction(r.p);
    const double e = Seconds(start);
    state.SetIterationTime(s);
    state.counters["vertices"] = n;
    state.counters["lines"] = lines;
    state.counters["ns_per_line"] = s * 1e9 / lines;
    state.counters["expand_s"] = e;
    state.counters["kept"] = r.p.nets.NetworkList->nasl->dimen;
  }
}

void BM_PathReduction(benchmark::State& state) { Reduce(state, MakePath, 1); }
void BM_PathReductionHalf(benchmark::State& state) { Reduce(state, MakePath, 2); }
void BM_TreesOnCoreReduction(benchmark::State& state) { Reduce(state, MakeTreesOnCore, 1); }
void BM_TreesOnCoreReductionHalf(benchmark::State& state) { Reduce(state, MakeTreesOnCore, 2); }

BENCHMARK(BM_PathReduction)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathReductionHalf)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreesOnCoreReduction)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreesOnCoreReductionHalf)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
