// Replaying a million ADDCLS lines (each add is O(1): a member set beside the cluster's list) and opening
// the editor of a partition of ten million vertices (the grid formats only the cells shown).
#include <chrono>
#include <fstream>

#include <benchmark/benchmark.h>

#include "bench_run.h"
#include "macro/runner.h"
#include "mainwindow/objecteditors.h"
#include "model/cluster.h"
#include "model/partition.h"
#include "run/sessionlog.h"

namespace tulvo {
namespace {

constexpr int kAdds = 1000000;
constexpr int kEntries = 10000000;

void BM_ReplayMillionAddLines(benchmark::State& state) {
  for (auto _ : state) {
    BenchRun r("addcls");
    OpenNewSessionLog(r.p);
    const std::string macro = r.dir + "/adds.mcr";
    {
      std::ofstream out(macro, std::ios::binary);
      out << "S 1 EMPTYCLS  (0)\r\n";
      // Every member once, in a scattered order, then each a second time (no change, no line).
      for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < kAdds / 2; ++k) out << "S 1 ADDCLS " << (int64_t(k) * 7919 % (kAdds / 2) + 1) << "\r\n";
    }
    auto start = std::chrono::steady_clock::now();
    const bool ok = RunMacroFile(r.p, macro, FileRunState(r.p), "");
    state.SetIterationTime(Seconds(start));
    if (!ok || r.p.Clusters.CurrentCluster == nullptr || r.p.Clusters.CurrentCluster->dimen != kAdds / 2)
      state.SkipWithError("the replay did not give the cluster");
  }
  state.counters["lines"] = kAdds;
}
BENCHMARK(BM_ReplayMillionAddLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

struct BigPartitionRun : BenchRun {
  BigPartitionRun() : BenchRun("editor") {
    PartitionLists& L = p.Partitions;
    NewPartition(p, L.PartitionList, L.CurrentPartition, kEntries, true);
    for (int v = 1; v <= kEntries; ++v) L.CurrentPartition->p[size_t(v)] = v % 97;
    L.CurrentPartition->vsebina = "1. big (" + std::to_string(kEntries) + ")";
  }
};

void BM_OpenEditorOfTenMillionEntries(benchmark::State& state) {
  BigPartitionRun& r = SharedRun<BigPartitionRun>();
  TForm3& f = dynamic_cast<TForm3&>(*r.p.Form3);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    EditCurrentPartition(r.p);
    // The last screen of rows formatted, as a backend scrolled to the end asks for them.
    size_t chars = 0;
    for (int row = f.StringGrid1.RowCount() - 40; row < f.StringGrid1.RowCount(); ++row)
      for (int col = 0; col < f.StringGrid1.ColCount(); ++col) chars += f.StringGrid1.Cell(col, row).size();
    benchmark::DoNotOptimize(chars);
    state.SetIterationTime(Seconds(start));
  }
  state.counters["rows"] = double(f.StringGrid1.RowCount());
}
BENCHMARK(BM_OpenEditorOfTenMillionEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tulvo

BENCHMARK_MAIN();
