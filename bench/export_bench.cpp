// The EPS export of large drawings: a star of 1,000,000 lines and a random network of 10,000 vertices and
// 100,000 lines. The time should grow with the lines, not with the lines at a vertex squared.
#include <cstdint>

#include "bench_run.h"
#include "drawing/draw.h"
#include "export/epsexport.h"
#include "model/network.h"

namespace tulvo {
namespace {

// Places vertices 1 to net.dimen in the unit square with a generator modulo 2^32, so a seed gives
// the same points on each run. The shift drops the low 8 bits, which repeat with short periods,
// and leaves 24, so coordinates lie in [0, 1).
void Layout(Network& net, uint32_t seed) {
  for (int v = 1; v <= net.dimen; ++v) {
    seed = seed * 1103515245u + 12345u;
    net.vd[size_t(v)]->x = double(seed >> 8) / double(1u << 24);
    seed = seed * 1103515245u + 12345u;
    net.vd[size_t(v)]->y = double(seed >> 8) / double(1u << 24);
  }
}

// Times only the export of the current network, which the caller must have built and laid out
// before; each pass uses the same big.eps.
void Export(BenchRun& r, benchmark::State& state) {
  TForm8& f = *r.p.Form8;
  f.MarkVerticesUsing = 0;
  r.p.state.MaxVerticesToDraw = 2000000;
  for (auto _ : state) {
    ExportEpsSvgDrawing(r.p, 0, 0, false, false, false, 0, r.dir + "/big.eps", 3, 500, 500, true, true, 0, 0.4,
                        nullptr, nullptr);
  }
  state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
}

void BM_EpsExportStar(benchmark::State& state) {
  BenchRun r("eps-star");
  NewCurrentNetwork(r.p.nets, 1000001, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  Layout(net, 7);
  net.ReserveLines(1000000);
  // v runs from 2 to 1,000,001, matching the lines reserved; even v give edges and odd v arcs,
  // 500,000 of each.
  for (int v = 2; v <= 1000001; ++v) AddLine(net, 1, v, 1, 1, 1.0, (v & 1) == 0);
  r.p.state.MaxVerticesToDraw = 2000000;
  Export(r, state);
}
BENCHMARK(BM_EpsExportStar)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EpsExportRandom(benchmark::State& state) {
  BenchRun r("eps-random");
  NewCurrentNetwork(r.p.nets, 10000, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  Layout(net, 11);
  net.ReserveLines(100000);
  uint32_t seed = 99;
  for (int k = 0; k < 100000; ++k) {
    seed = seed * 1103515245u + 12345u;
    // The remainder is 0 to 9999, so ends are 1 to 10000; loops and repeated lines are not
    // filtered out.
    const int a = 1 + int((seed >> 8) % 10000);
    seed = seed * 1103515245u + 12345u;
    const int b = 1 + int((seed >> 8) % 10000);
    AddLine(net, a, b, 1, 1, 1.0, (k & 1) == 0);
  }
  Export(r, state);
}
BENCHMARK(BM_EpsExportRandom)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tulvo

BENCHMARK_MAIN();
