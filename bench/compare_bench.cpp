// The comparison of two partitions (crosstabulation, chi-square, Cramer's V, Rajski, Adjusted Rand
// Index) on 10,000,000 vertices with 10,000 random classes each, where every one of the 10^8 cells is
// expected to hold 0.1 vertices. Reports the time per comparison and the growth of the process's peak
// resident set during it (VmHWM after a reset), beyond the two partitions themselves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "mainwindow/application.h"
#include "model/partition.h"
#include "partitions/partcompare.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"

namespace {

using namespace tulvo;

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return 0;
}

void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

struct Fixture {
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  Application p{dialogs, clock, events};
  kazclu c1 = nullptr, c2 = nullptr;

  Fixture(int n, int k) {
    p.state.LogFile.clear();
    PartitionLists& l = p.Partitions;
    NewPartition(p, l.PartitionList, c1, n, true);
    NewPartition(p, l.PartitionList, c2, n, true);
    std::mt19937 g(2029);
    for (int v = 1; v <= n; ++v) {
      c1->p[size_t(v)] = 1 + int(g() % unsigned(k));
      c2->p[size_t(v)] = 1 + int(g() % unsigned(k));
    }
  }
};

void BM_CrosstabulatePartitions(benchmark::State& state) {
  static Fixture f(int(state.range(0)), int(state.range(1)));
  long peakKb = 0;
  for (auto _ : state) {
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    ComparePartitions(f.p, *f.c1, *f.c2, 1);
    peakKb = std::max(peakKb, StatusKb("VmHWM:") - before);
    benchmark::DoNotOptimize(f.p.CommandResults[5]);
  }
  state.counters["peak_extra_MB"] = double(peakKb) / 1024;
  state.counters["partitions_MB"] = 2.0 * double(state.range(0)) * 4 / 1048576;
}
BENCHMARK(BM_CrosstabulatePartitions)->Args({10000000, 10000})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
