// The layered SVG export of large drawings: the partition-classes view of a random network with every
// vertex in a class of its own (n vertices, 10 n lines), and the line-value classes view of the same
// network with 1000 value classes. The time should grow with the lines, not with classes times lines.
#include <cstdint>

#include "bench_run.h"
#include "drawing/draw.h"
#include "export/epsexport.h"
#include "model/network.h"
#include "model/partition.h"

namespace tulvo {
namespace {

uint32_t Next(uint32_t& seed) {
  seed = seed * 1103515245u + 12345u;
  return seed >> 8;
}

void RandomNetwork(BenchRun& r, int n) {
  NewCurrentNetwork(r.p.nets, n, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  uint32_t seed = 7;
  for (int v = 1; v <= n; ++v) {
    net.vd[size_t(v)]->x = double(Next(seed)) / double(1u << 24);
    net.vd[size_t(v)]->y = double(Next(seed)) / double(1u << 24);
  }
  const int m = 10 * n;
  net.ReserveLines(size_t(m));
  for (int k = 0; k < m; ++k) {
    const int a = 1 + int(Next(seed) % uint32_t(n)), b = 1 + int(Next(seed) % uint32_t(n));
    AddLine(net, a, b, 1, 1, double(1 + Next(seed) % 1000), (k & 1) == 0);
  }
  r.p.state.MaxVerticesToDraw = 2 * n + 10;
  r.p.Form8->MarkVerticesUsing = 0;
}

void BM_SvgPartitionClasses(benchmark::State& state) {
  const int n = int(state.range(0));
  BenchRun r("svg-classes");
  RandomNetwork(r, n);
  NewPartition(r.p, r.p.Partitions.PartitionList, r.p.Partitions.CurrentPartition, n, true);
  clu1& c = *r.p.Partitions.CurrentPartition;
  for (int v = 1; v <= n; ++v) c.p[size_t(v)] = v;
  for (auto _ : state)
    ExportEpsSvgDrawing(r.p, 3, 0, true, false, false, 0, r.dir + "/big.svg", 1, 500, 500, true, true, 0, 0.4, &c,
                        &c);
  state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  state.counters["classes"] = double(n);
}
BENCHMARK(BM_SvgPartitionClasses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SvgLineValueClasses(benchmark::State& state) {
  const int n = int(state.range(0));
  BenchRun r("svg-values");
  RandomNetwork(r, n);
  for (auto _ : state) {
    r.p.InputLine = "#1001";
    ExportEpsSvgDrawing(r.p, 7, 1, false, false, false, 0, r.dir + "/big.svg", 1, 500, 500, true, true, 0, 0.4,
                        nullptr, nullptr);
  }
  state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
}
BENCHMARK(BM_SvgLineValueClasses)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tulvo

BENCHMARK_MAIN();
