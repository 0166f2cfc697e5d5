// Generalized cores and islands against the reading of their input: a network of 1,000,000 vertices and
// 10,000,000 arcs (ten per vertex, to random heads, values 1 to 9) is written in the program's own format
// and read back; on the network read every PCore function, the line islands and the vertex islands are
// computed, each reported with its time as a share of the read time of the same run ("of_read"). Then
// the same commands run on a star of 1,000,000 edges (values 1 to 9), whose hub holds every line, and
// the 2-mode core peel runs on a path whose passes number in the hundreds of thousands.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "bench_run.h"
#include "analysis/gencores.h"
#include "analysis/islands.h"
#include "analysis/twomodecores.h"
#include "files/netwrite.h"
#include "model/partition.h"
#include "model/vector.h"
#include "run/program.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;
constexpr int kStarLines = 1000000;

struct Run : BenchRun {
  Run() : BenchRun("cores-bench") {}
  double readSeconds = 0;
  Network* random = nullptr;
  Network* star = nullptr;
};

Run& TheRun() { return SharedRun<Run>(); }

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = TheRun();
  WriteRandomNetworkFile(r, kVertices, kArcsPerVertex);
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  }
  r.random = r.p.nets.CurrentNetwork;
  std::filesystem::remove(r.file);
}

void MakeStar(Run& r) {
  if (r.star) return;
  NewCurrentNetwork(r.p.nets, kStarLines + 1, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  std::mt19937 gen(7);
  net.ReserveLines(kStarLines);
  for (int v = 2; v <= kStarLines + 1; ++v) AddLine(net, 1, v, 1, 1, 1 + gen() % 9, true);
  r.star = &net;
}

template <class F>
void Measure(benchmark::State& state, bool star, F&& command) {
  Run& r = TheRun();
  if (star) MakeStar(r);
  Network* net = star ? r.star : r.random;
  if (net == nullptr) {
    state.SkipWithError("no network");
    return;
  }
  for (auto _ : state) {
    r.p.nets.CurrentNetwork = net;
    auto start = std::chrono::steady_clock::now();
    command(r.p);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
    DropAllResults(r.p);
  }
}

void BM_PCore(benchmark::State& state) {
  const int f = int(state.range(0));
  const bool star = state.range(1) != 0;
  state.SetLabel(PCoreFunctionName(f) + (star ? " star" : " random"));
  Measure(state, star, [&](Program& p) {
    ComputePCores(p, f);
    double top = 0;
    for (double x : p.Vectors.CurrentVector->p) top = std::max(top, x);
    state.counters["top"] = top;
  });
}

void BM_LineIslands(benchmark::State& state) {
  const bool star = state.range(0) != 0;
  state.SetLabel(star ? "star" : "random");
  Measure(state, star, [&](Program& p) {
    ComputeLineIslands(p, 2, 100, false, 2);
    state.counters["islands"] = p.CommandResults[1];
  });
}

void BM_VertexIslands(benchmark::State& state) {
  const bool star = state.range(0) != 0;
  state.SetLabel(star ? "star" : "random");
  Measure(state, star, [&](Program& p) {
    // Random weights (their making is timed too; it is a small part of the whole).
    const int n = p.nets.CurrentNetwork->dimen;
    kazvec w = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
    std::mt19937 gen(11);
    for (int v = 1; v <= n; ++v) w->p[size_t(v)] = double(gen() % 1000);
    ComputeVertexIslands(p, 1, 100, false);
    state.counters["islands"] = p.CommandResults[1];
  });
}

// A 2-mode path of 1,000,000 vertices, rows and columns in turn along it, peeled with (2, 2): the ends
// go, and every pass frees the next vertex on each side, so the passes number about n / 2. The passes
// visit only the vertices that fell below their threshold.
void BM_TwoModeCoreChain(benchmark::State& state) {
  Run& r = TheRun();
  const int rows = kVertices / 2;
  NewCurrentNetwork(r.p.nets, 2 * rows, rows);
  Network& net = *r.p.nets.CurrentNetwork;
  net.ReserveLines(size_t(2 * rows));
  for (int t = 1; t <= rows; ++t) {
    AddLine(net, t, rows + t, 1, 1, 1, true);                // row t - column t
    if (t < rows) AddLine(net, rows + t, t + 1, 1, 1, 1, true);  // column t - row t + 1
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::vector<int> deg;
    const int passes = PeelTwoModeCore(r.p, deg, 2, 2);
    state.SetIterationTime(Seconds(start));
    state.counters["passes"] = passes;
  }
  Network* gone = &net;
  DisposeNetwork(r.p.nets, gone, true);
}

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PCore)
    ->ArgsProduct({benchmark::CreateDenseRange(1, 12, 1), {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineIslands)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexIslands)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoModeCoreChain)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
