// The path searches against the reading of their input: a network of 1,000,000 vertices and 10,000,000
// arcs (ten per vertex, to random heads, values 1 to 9) is written in the program's own format and read
// back; on the network read, one shortest path (lengths 1 and line values), the k-neighbours of one
// vertex and the distribution of distances from one vertex are computed, each reported with its time
// as a share of the read time ("of_read" below 1 means faster than reading). The diameter, one search
// from every vertex, is timed on a network of 10,000 vertices and 100,000 arcs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "analysis/distances.h"
#include "analysis/paths.h"
#include "bench_run.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "model/cluster.h"
#include "model/intlist.h"
#include "run/program.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;

struct Run : BenchRun {
  Run() : BenchRun("paths-bench") {}
  double readSeconds = 0;
  Network* big = nullptr;
};

Run& TheRun() { return SharedRun<Run>(); }

void RandomArcs(Network& net, int n, int perVertex, uint32_t seed) {
  std::mt19937 gen(seed);
  net.ReserveLines(size_t(n) * size_t(perVertex));
  for (int v = 1; v <= n; ++v)
    for (int k = 0; k < perVertex; ++k) AddLine(net, v, 1 + int(gen() % uint32_t(n)), 1, 1, 1 + gen() % 9, false);
}

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = TheRun();
  {
    NewCurrentNetwork(r.p.nets, kVertices, 0);
    RandomArcs(*r.p.nets.CurrentNetwork, kVertices, kArcsPerVertex, 2024);
    WriteNetworkFile(r.p, *r.p.nets.CurrentNetwork, r.file, 0, true);
    Network* gone = r.p.nets.CurrentNetwork;
    DisposeNetwork(r.p.nets, gone, true);
  }
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
  }
  r.big = r.p.nets.CurrentNetwork;
  std::filesystem::remove(r.file);
}

// Runs the command on the network read above and reports its time against the read time.
template <class F>
void Measure(benchmark::State& state, F&& command) {
  Run& r = TheRun();
  if (r.big == nullptr) {
    state.SkipWithError("no network");
    return;
  }
  for (auto _ : state) {
    r.p.nets.CurrentNetwork = r.big;
    auto start = std::chrono::steady_clock::now();
    command(r.p);
    double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
  }
  r.p.nets.CurrentNetwork = r.big;
}

// The target: the last vertex that the breadth-first search from vertex 1 reaches, far from it.
void BM_OneShortestPathLines(benchmark::State& state) {
  Measure(state, [&](Program& p) {
    if (!FindShortestPath(p, p.nets.CurrentNetwork, 1, kVertices, false, false)) state.SkipWithError("no path");
    state.counters["distance"] = p.CommandResults[1];
  });
}

void BM_OneShortestPathValues(benchmark::State& state) {
  Measure(state, [&](Program& p) {
    if (!FindShortestPath(p, p.nets.CurrentNetwork, 1, kVertices, true, false)) state.SkipWithError("no path");
    state.counters["distance"] = p.CommandResults[1];
  });
}

void BM_KNeighboursOfOneVertex(benchmark::State& state) {
  Measure(state, [&](Program& p) {
    p.nets.DirectionMode = DirOut;
    ComputeKNeighbours(p, 1, 0, false);
  });
}

void BM_DistanceDistributionFromOneVertex(benchmark::State& state) {
  Run& r = TheRun();
  NewCluster(r.p, r.p.Clusters.ClusterList, r.p.Clusters.CurrentCluster);
  AppendCircular(r.p.Clusters.CurrentCluster->k, 1);
  r.p.Clusters.CurrentCluster->dimen = 1;
  Measure(state, [&](Program& p) {
    ComputeDistanceDistribution(p, true);
    state.counters["diameter_from_1"] = p.CommandResults[2];
  });
}

void BM_DiameterOf10000Vertices(benchmark::State& state) {
  Run& r = TheRun();
  NewCurrentNetwork(r.p.nets, 10000, 0);
  RandomArcs(*r.p.nets.CurrentNetwork, 10000, kArcsPerVertex, 7);
  Network* small = r.p.nets.CurrentNetwork;
  for (auto _ : state) {
    r.p.nets.CurrentNetwork = small;
    auto start = std::chrono::steady_clock::now();
    ComputeDiameter(r.p);
    state.SetIterationTime(Seconds(start));
    state.counters["diameter"] = r.p.CommandResults[1];
  }
}

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneShortestPathLines)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneShortestPathValues)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KNeighboursOfOneVertex)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DistanceDistributionFromOneVertex)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiameterOf10000Vertices)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
