// The orderings of a network's vertices: 1-mode clumping and seriation of a network of 10,000 vertices
// and 100,000 arcs to random heads (values 1 to 5) from the identity order, and the travelling-salesman
// search (one descent from the identity order) on 500 random points of the unit square joined by edges
// whose values are their distances times 1000, rounded. The run's clock stands still, so that no
// progress line and no "Still want to continue?" interrupts the timing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <random>

#include "mainwindow/application.h"
#include "model/network.h"
#include "model/partition.h"
#include "partitions/seriation.h"
#include "partitions/tsp.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"

namespace {

using namespace tulvo;

struct Run {
  tk::StderrDialogs dialogs{std::cerr};
  tk::FakeClock clock;
  tk::NoEvents events;
  Application p{dialogs, clock, events};
  Run() {
    p.state.WorkingDir = "/tmp";
    p.state.LogFile = "/dev/null";
  }
  void Identity(int n) {
    NewPartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, n, false);
    for (int i = 1; i <= n; ++i) p.Partitions.CurrentPermutation->p[size_t(i)] = i;
  }
};

void RandomArcs(Run& r, int n, int lines) {
  NewCurrentNetwork(r.p.nets, n, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  std::mt19937 g(7);
  for (int k = 0; k < lines; ++k)
    AddLine(net, 1 + int(g() % uint32_t(n)), 1 + int(g() % uint32_t(n)), 1, 1, 1 + double(g() % 5), false);
  r.Identity(n);
}

void BM_Clumping1Mode(benchmark::State& state) {
  Run r;
  RandomArcs(r, 10000, 100000);
  clu1* start = r.p.Partitions.CurrentPermutation;
  for (auto _ : state) {
    r.p.Partitions.CurrentPermutation = start;
    if (ClumpOneModeNetwork(r.p) != OrderingOutcome::Made) state.SkipWithError("nothing made");
  }
}
BENCHMARK(BM_Clumping1Mode)->Unit(benchmark::kSecond)->Iterations(1);

void BM_Seriation1Mode(benchmark::State& state) {
  Run r;
  RandomArcs(r, 10000, 100000);
  clu1* start = r.p.Partitions.CurrentPermutation;
  for (auto _ : state) {
    r.p.Partitions.CurrentPermutation = start;
    SeriateOneModeNetwork(r.p, 100);
  }
}
BENCHMARK(BM_Seriation1Mode)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TravellingSalesman500(benchmark::State& state) {
  Run r;
  const int n = 500;
  NewCurrentNetwork(r.p.nets, n, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  std::mt19937 g(11);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<double> x(size_t(n) + 1), y(size_t(n) + 1);
  for (int v = 1; v <= n; ++v) x[size_t(v)] = u(g), y[size_t(v)] = u(g);
  for (int a = 1; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b)
      AddLine(net, a, b, 1, 1, std::round(1000 * std::hypot(x[size_t(a)] - x[size_t(b)], y[size_t(a)] - y[size_t(b)])),
              true);
  r.Identity(n);
  clu1* start = r.p.Partitions.CurrentPermutation;
  for (auto _ : state) {
    r.p.Partitions.CurrentPermutation = start;
    if (!RunTravellingSalesman(r.p, TspOptions{})) state.SkipWithError("refused");
  }
}
BENCHMARK(BM_TravellingSalesman500)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
