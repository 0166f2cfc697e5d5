// The matrix pictures and the dendrogram on large inputs: the block matrix of a network of 1,000,000
// vertices and 10,000,000 arcs by a partition of 100 classes (delta densities, which count lines per
// vertex and block), the matrix picture of 10,000 vertices and 100,000 arcs, and the dendrogram of a
// caterpillar of 100,000 leaves (a tree 100,000 levels deep). Each should take time in proportion to
// its lines and nodes.
#include <cstdint>

#include "bench_run.h"
#include "export/clustereps.h"
#include "export/dendroeps.h"
#include "export/matrixeps.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/network.h"
#include "model/partition.h"

namespace tulvo {
namespace {

std::string Bracketed(int v) {
  std::string s = "[";
  s += std::to_string(v);
  s += ']';
  return s;
}

void RandomArcs(Network& net, int64_t m, uint32_t seed) {
  const int n = net.dimen;
  net.ReserveLines(size_t(m));
  for (int64_t k = 0; k < m; ++k) {
    seed = seed * 1103515245u + 12345u;
    const int a = 1 + int((seed >> 4) % uint32_t(n));
    seed = seed * 1103515245u + 12345u;
    const int b = 1 + int((seed >> 4) % uint32_t(n));
    AddLine(net, a, b, 1, 1, 1 + (seed >> 28), false);
  }
}

void BM_BlockMatrixDelta(benchmark::State& state) {
  BenchRun r("blockmatrix");
  const int n = 1000000;
  NewCurrentNetwork(r.p.nets, n, 0);
  RandomArcs(*r.p.nets.CurrentNetwork, 10000000, 5);
  kazclu& cur = r.p.Partitions.CurrentPartition;
  NewPartition(r.p, r.p.Partitions.PartitionList, cur, n, true);
  for (int v = 1; v <= n; ++v) cur->p[size_t(v)] = 1 + v % 100;
  for (auto _ : state)
    if (!ExportBlockMatrixEps(r.p, r.dir + "/blocks.eps", 2, 0, 0, 2, false, false, false, false))
      state.SkipWithError("not written");
  state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
}
BENCHMARK(BM_BlockMatrixDelta)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MatrixPicture(benchmark::State& state) {
  BenchRun r("matrixeps");
  NewCurrentNetwork(r.p.nets, 10000, 0);
  RandomArcs(*r.p.nets.CurrentNetwork, 100000, 9);
  for (auto _ : state)
    if (!ExportMatrixEps(r.p, r.dir + "/matrix.eps", 1, false, false, true, false, false, false, false, false))
      state.SkipWithError("not written");
  state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
}
BENCHMARK(BM_MatrixPicture)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DendrogramCaterpillar(benchmark::State& state) {
  BenchRun r("dendrogram");
  const int n = 100000;
  NewCurrentNetwork(r.p.nets, n, 0);
  kazhi h = NewHierarchy(r.p, r.p.Hierarchies.HierarchyList, r.p.Hierarchies.CurrentHierarchy);
  h->dimen = n;
  // The root joins vertex n to the tree of 1..n-1, which joins n-1 to the tree of 1..n-2, and so on.
  kaza node = h->k;
  node->ime = Bracketed(n);
  for (int v = n; v >= 2; --v) {
    kaza inner = v > 2 ? AddChildNode(node, Bracketed(v - 1), "", 0, 0, 0, 0, nullptr) : nullptr;
    if (v == 2) {
      kaza a = AddChildNode(node, "v1", "", 0, 0, 0, 0, nullptr);
      AppendCircular(a->cluster, 1);
      inner = a;
    }
    kaza leaf = AddChildNode(node, "v", "", 0, 0, 0, 0, inner);
    AppendCircular(leaf->cluster, v);
    node = inner;
  }
  for (auto _ : state)
    if (!ExportDendrogramToEps(r.p, r.dir + "/tree.eps", 2)) state.SkipWithError("not written");
  state.counters["leaves"] = double(n);
}
BENCHMARK(BM_DendrogramCaterpillar)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tulvo
BENCHMARK_MAIN();
