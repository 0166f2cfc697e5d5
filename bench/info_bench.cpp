// The Info reports against the reading of a network file: a network of 1,000,000 vertices and 10,000,000
// lines (ten per vertex to random heads, one in ten an edge, values 1 to 9) is written in the program's
// own format and read back; on it Info > Network > General and Indices run, and Info > Partition runs on
// a partition of 10,000,000 values whose 10,000 classes spread from -5 up to 999,999,997 (its table stops
// at the first "Still want to continue?", answered No). Each time is also given as a share of the read
// time ("of_read" below 1: faster than reading the file).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "analysis/info.h"
#include "bench_run.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "model/partition.h"
#include "run/program.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kLinesPerVertex = 10;
constexpr int kValues = 10000000;

struct Run : BenchRun {
  Run() : BenchRun("info-bench") {}
  double readSeconds = 0;
};

Run& TheRun() { return SharedRun<Run>(); }

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = TheRun();
  {
    NewCurrentNetwork(r.p.nets, kVertices, 0);
    Network& net = *r.p.nets.CurrentNetwork;
    std::mt19937 gen(2024);
    net.ReserveLines(size_t(kVertices) * kLinesPerVertex);
    for (int v = 1; v <= kVertices; ++v)
      for (int k = 0; k < kLinesPerVertex; ++k)
        AddLine(net, v, 1 + int(gen() % kVertices), 1, 1, 1 + gen() % 9, k == 0);
    WriteNetworkFile(r.p, net, r.file, 0, true);
    Network* gone = r.p.nets.CurrentNetwork;
    DisposeNetwork(r.p.nets, gone, true);
  }
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  }
  std::filesystem::remove(r.file);
}

template <class F>
void Measure(benchmark::State& state, F&& command) {
  Run& r = TheRun();
  if (r.p.nets.CurrentNetwork == nullptr) {
    state.SkipWithError("no network");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    command(r.p);
    double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
  }
}

void BM_InfoNetworkGeneral(benchmark::State& state) {
  Measure(state, [&](Program& p) {
    ReportNetworkInfo(p, 0, 1);
    state.counters["arcs"] = p.CommandResults[2];
  });
}

void BM_InfoNetworkIndices(benchmark::State& state) {
  Measure(state, [&](Program& p) { ReportNetworkIndices(p); });
}

void BM_InfoPartition(benchmark::State& state) {
  Run& r = TheRun();
  kazclu& cur = r.p.Partitions.CurrentPartition;
  NewPartition(r.p, r.p.Partitions.PartitionList, cur, kValues, true);
  std::mt19937 gen(7);
  for (int v = 1; v <= kValues; ++v) {
    const int c = int(gen() % 10000);
    cur->p[size_t(v)] = c == 0 ? -5 : c == 9999 ? 999999997 : c * 99999;
  }
  Measure(state, [&](Program& p) {
    ReportPartitionInfo(p, &p.Partitions.CurrentPartition->p, 0, 1, 1);
    state.counters["highest"] = p.CommandResults[2];
  });
}

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoNetworkGeneral)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoNetworkIndices)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoPartition)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
