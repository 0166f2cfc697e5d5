// Layout information and the layer tilings on 10,000 vertices and 100,000 lines: a drawing whose lines
// join nearby vertices (a laid-out network), and one whose lines join random ends.
#include <benchmark/benchmark.h>

#include "bench_run.h"
#include "drawing/layers.h"
#include "drawing/layoutinfo.h"
#include "model/network.h"
#include "model/partition.h"

namespace tulvo {
namespace {

// n vertices on a jittered 100 x 100 lattice in number order; m lines, local ones to lattice
// neighbours within two steps, or between random ends.
void MakeDrawing(BenchRun& r, int n, int m, bool local) {
  NewCurrentNetwork(r.p.nets, n, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  tk::Random random;
  random.seed = 4242;
  const int side = 100;
  for (int v = 1; v <= n; ++v) {
    net.vd[size_t(v)]->x = ((v - 1) % side + 0.8 * random.NextReal()) / side;
    net.vd[size_t(v)]->y = ((v - 1) / side + 0.8 * random.NextReal()) / side;
  }
  net.ReserveLines(size_t(m));
  for (int k = 0; k < m; ++k) {
    const int a = int(random.Next(uint32_t(n))) + 1;
    int b;
    if (local) {
      const int dx = int(random.Next(5)) - 2, dy = int(random.Next(5)) - 2;
      b = std::clamp(a + dx + dy * side, 1, n);
    } else {
      b = int(random.Next(uint32_t(n))) + 1;
    }
    AddLine(net, a, b, 1, 1, 1, k % 2 == 0);
  }
  r.p.state.LogFile.clear();
}

void BM_LayoutInfoLocal(benchmark::State& state) {
  BenchRun r("layoutinfo");
  MakeDrawing(r, 10000, 100000, true);
  for (auto _ : state) ReportLayoutInfo(r.p, false, false, false, false, false, true);
}
BENCHMARK(BM_LayoutInfoLocal)->Unit(benchmark::kMillisecond)->Iterations(2);

// Random ends: every section but the crossings (whose number grows with the square of the lines here).
void BM_LayoutInfoRandomEnds(benchmark::State& state) {
  BenchRun r("layoutinfo");
  MakeDrawing(r, 10000, 100000, false);
  for (auto _ : state) ReportLayoutInfo(r.p, true, true, true, false, true, false);
}
BENCHMARK(BM_LayoutInfoRandomEnds)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LayerTilings(benchmark::State& state) {
  BenchRun r("layers");
  MakeDrawing(r, 10000, 100000, true);
  clu1*& cur = r.p.Partitions.CurrentPartition;
  NewPartition(r.p, r.p.Partitions.PartitionList, cur, 10000, true);
  for (int v = 1; v <= 10000; ++v) cur->p[size_t(v)] = v % 7;
  for (auto _ : state) {
    LayoutLayersByPartition(r.p, false, true);
    TileLayersX(r.p, 8);
    TileLayersXY(r.p, 8);
  }
}
BENCHMARK(BM_LayerTilings)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tulvo

BENCHMARK_MAIN();
