// The energy layouts of the drawing window on sparse connected networks: Kamada-Kawai on 1,000 and
// 10,000 vertices and Fruchterman-Reingold in 2D on 10,000 vertices. Each benchmark reports the time
// of one layout, its number of iterations and the time per iteration, and the process's peak resident
// memory so far (run a benchmark alone with --benchmark_filter for its own peak).
#include <chrono>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_run.h"
#include "drawing/draw.h"
#include "drawing/energy.h"
#include "model/network.h"

namespace tulvo {
namespace {

// Peak resident set of the process in MB (VmHWM).
double PeakMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      in >> kb;
      return kb / 1024;
    }
    std::getline(in, key);
  }
  return 0;
}

// A random tree on n vertices plus n more random edges, laid out on a circle; drawing off, no
// interrupt, and the vertex limit of drawing raised to n.
void MakeNetwork(BenchRun& r, int n) {
  Program& p = r.p;
  NewCurrentNetwork(p.nets, n, 0);
  Network& net = *p.nets.CurrentNetwork;
  std::mt19937 gen(12345);
  for (int v = 2; v <= n; ++v) AddLine(net, 1 + int(gen() % unsigned(v - 1)), v, 1, 1, 1, true);
  for (int k = 0; k < n; ++k) {
    const int a = 1 + int(gen() % unsigned(n)), b = 1 + int(gen() % unsigned(n));
    if (a != b) AddLine(net, a, b, 1, 1, 1, true);
  }
  p.state.MaxVerticesToDraw = n;
  p.state.DrawWindowOff = true;
  p.Form8->Donotstop1.SetChecked(true);
  p.Form8->StartPositionMode = 'c';
}

void Report(benchmark::State& state, uint64_t iterations, double seconds) {
  state.counters["iterations"] = double(iterations);
  state.counters["us_per_iteration"] = iterations > 0 ? seconds / double(iterations) * 1e6 : 0;
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_KamadaKawai(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    BenchRun r("energy");
    MakeNetwork(r, n);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t iterations = LayoutKamadaKawai(r.p, " ");
    const double s = Seconds(start);
    state.SetIterationTime(s);
    Report(state, iterations, s);
  }
}
BENCHMARK(BM_KamadaKawai)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_FruchtermanReingold2D(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    BenchRun r("energy");
    MakeNetwork(r, n);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t iterations = LayoutFruchtermanReingold(r.p, false);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    Report(state, iterations, s);
  }
}
BENCHMARK(BM_FruchtermanReingold2D)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace tulvo

BENCHMARK_MAIN();
