// Operations on two networks against the reading of their input: two networks of 1,000,000 vertices and
// 10,000,000 arcs each (ten per vertex, to random heads, values 1 to 9, different seeds; the second
// shares every fifth vertex's arcs with the first) are written in the program's own format and read back.
// Then their intersection, difference, union of lines and union of vertices are made, the first network is
// shrunk by a random partition of 100,000 classes (not timed) and extended by its shrunk network, and the
// coordinates of the shrunk network are spread back. Each command is reported with its time as a share of
// one read ("of_read"). Last, a triangle of edges is searched in a network of 100,000 vertices and 500,000
// random edges.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "analysis/fragments.h"
#include "bench_run.h"
#include "files/netwrite.h"
#include "model/partition.h"
#include "run/program.h"
#include "transform/shrink.h"
#include "transform/twonetworks.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;
constexpr int kClasses = 100000;

struct Run : BenchRun {
  Run() : BenchRun("twonet-bench") {}
  double readSeconds = 0;
  Network* first = nullptr;
  Network* second = nullptr;
};

Run& Big() { return SharedRun<Run>(); }

// The run's file: the first network, or the second one, whose every fifth vertex has the first's heads.
void WriteFile(Run& r, bool second) {
  NewCurrentNetwork(r.p.nets, kVertices, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  std::mt19937 g1(2024), g2(2025);
  net.ReserveLines(size_t(kVertices) * kArcsPerVertex);
  for (int v = 1; v <= kVertices; ++v)
    for (int k = 0; k < kArcsPerVertex; ++k) {
      const int a1 = 1 + int(g1() % unsigned(kVertices)), w1 = 1 + int(g1() % 9);
      const int a2 = 1 + int(g2() % unsigned(kVertices)), w2 = 1 + int(g2() % 9);
      AddLine(net, v, !second || v % 5 == 0 ? a1 : a2, 1, 1, second ? w2 : w1, false);
    }
  WriteNetworkFile(r.p, net, r.file, 0, true);
  Network* gone = r.p.nets.CurrentNetwork;
  DisposeNetwork(r.p.nets, gone, true);
}

void BM_ReadNetworkFiles(benchmark::State& state) {
  Run& r = Big();
  for (auto _ : state) {
    WriteFile(r, false);
    r.readSeconds = TimedNetworkRead(state, r);
    r.first = r.p.nets.CurrentNetwork;
    WriteFile(r, true);
    TimedNetworkRead(state, r);
    r.second = r.p.nets.CurrentNetwork;
    state.SetIterationTime(r.readSeconds);
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["lines"] = double(r.first->LineCount());
  }
}

// Times the command; the networks and partitions it made are disposed afterwards (not timed).
void Measure(benchmark::State& state, const std::function<void(Run&)>& prepare,
             const std::function<bool(Run&)>& command) {
  Run& r = Big();
  if (!r.first || !r.second) {
    state.SkipWithError("no networks");
    return;
  }
  r.p.nets.CurrentNetwork = r.first;
  prepare(r);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const bool ok = command(r);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    if (!ok) state.SkipWithError("the command was refused");
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
    state.counters["vertices"] = double(r.p.nets.CurrentNetwork->dimen);
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
    Network* made = r.p.nets.CurrentNetwork;
    if (made != r.first && made != r.second) DisposeNetwork(r.p.nets, made, true);
    r.p.nets.CurrentNetwork = r.first;
  }
}

void Nothing(Run&) {}

void BM_IntersectionAdd(benchmark::State& state) {
  Measure(state, Nothing, [](Run& r) {
    IntersectNetworks(r.p, *r.first, *r.second, true, 1);
    return true;
  });
}

void BM_Difference(benchmark::State& state) {
  Measure(state, Nothing, [](Run& r) {
    IntersectNetworks(r.p, *r.first, *r.second, false, 0);
    return true;
  });
}

void BM_UnionOfLines(benchmark::State& state) {
  Measure(state, Nothing, [](Run& r) {
    UniteNetworkLines(r.p, *r.first, *r.second);
    return true;
  });
}

void BM_UnionOfVertices(benchmark::State& state) {
  Measure(state, Nothing, [](Run& r) {
    UniteNetworkVertices(r.p, *r.first, *r.second);
    return true;
  });
}

Network* shrunk = nullptr;
kazclu classes = nullptr;

void ShrinkByRandomClasses(Run& r) {
  PartitionLists& P = r.p.Partitions;
  if (shrunk) {
    P.CurrentPartition = classes;
    return;
  }
  kazclu c = classes = NewPartition(r.p, P.PartitionList, P.CurrentPartition, kVertices, true);
  std::mt19937 gen(29);
  for (int v = 1; v <= kVertices; ++v) c->p[size_t(v)] = 1 + int(gen() % unsigned(kClasses));
  Network* slot = r.first;
  ShrinkNetworkByPartition(r.p, slot, 1, 0, 0, false, false);
  shrunk = slot;
  P.CurrentPartition = c;
}

void BM_ExtendedNetwork(benchmark::State& state) {
  Measure(state, ShrinkByRandomClasses, [](Run& r) { return MakeExtendedNetwork(r.p, *r.first, *shrunk); });
}

void BM_ShrinkCoordinates(benchmark::State& state) {
  Measure(state, ShrinkByRandomClasses, [](Run& r) { return ShrinkCoordinates(r.p, *shrunk, *r.first, false, 0); });
}

void BM_TriangleFragments(benchmark::State& state) {
  Run& r = Big();
  NewCurrentNetwork(r.p.nets, 3, 0);
  Network& F = *r.p.nets.CurrentNetwork;
  AddLine(F, 1, 2, 1, 1, 1, true);
  AddLine(F, 2, 3, 1, 1, 1, true);
  AddLine(F, 3, 1, 1, 1, 1, true);
  constexpr int n = 100000, m = 500000;
  NewCurrentNetwork(r.p.nets, n, 0);
  Network& G = *r.p.nets.CurrentNetwork;
  std::mt19937 gen(7);
  for (int k = 0; k < m; ++k) {
    const int a = 1 + int(gen() % unsigned(n)), b = 1 + int(gen() % unsigned(n));
    if (a != b) AddLine(G, a, b, 1, 1, 1, true);
  }
  for (auto _ : state) {
    FragmentOptions o;
    o.extract = true;
    auto start = std::chrono::steady_clock::now();
    const bool ok = FindFragments(r.p, F, G, nullptr, nullptr, o, 1);
    state.SetIterationTime(Seconds(start));
    if (!ok) state.SkipWithError("the search was refused");
    state.counters["triangles"] = r.p.CommandResults[1];
  }
}

BENCHMARK(BM_ReadNetworkFiles)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntersectionAdd)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Difference)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionOfLines)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnionOfVertices)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtendedNetwork)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShrinkCoordinates)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriangleFragments)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
