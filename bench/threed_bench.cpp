// The 3D exports of a large drawing: a random network of 100,000 vertices and 1,000,000 lines written as
// VRML, X3D, MDL MOL and Kinemage (the last also with 100 clusters of a partition as animation groups of
// three neighbour clusters). The time should grow with what is written, not with the class range.
#include <cstdint>
#include <filesystem>

#include "bench_run.h"
#include "drawing/draw.h"
#include "export/kinemage.h"
#include "export/molexport.h"
#include "export/vrml.h"
#include "export/x3d.h"
#include "model/network.h"
#include "model/partition.h"

namespace tulvo {
namespace {

// The constructor builds the whole drawing input, so the first benchmark to ask for the shared run
// pays for it and the later ones find it ready.
struct ThreeDRun : BenchRun {
  ThreeDRun() : BenchRun("threed") {
    NewCurrentNetwork(p.nets, kVertices, 0);
    Network& net = *p.nets.CurrentNetwork;
    uint32_t seed = 7;
    // The multiplication wraps modulo 2^32, and callers drop the low 8 bits because those repeat
    // in short cycles. The remaining 24 bits divided by 2^24 give a coordinate in [0, 1): from
    // seed 7 the first call returns 3429651764, which becomes 13397077 and then about 0.7985.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int v = 1; v <= net.dimen; ++v) {
      net.vd[size_t(v)]->x = double(next() >> 8) / double(1u << 24);
      net.vd[size_t(v)]->y = double(next() >> 8) / double(1u << 24);
      net.vd[size_t(v)]->z = double(next() >> 8) / double(1u << 24);
    }
    net.ReserveLines(kLines);
    for (int k = 0; k < kLines; ++k) {
      // Vertex numbers start at 1. Nothing filters the pairs, so loops and repeated lines can
      // occur.
      const int a = 1 + int((next() >> 8) % kVertices), b = 1 + int((next() >> 8) % kVertices);
      AddLine(net, a, b, 1, 1, 1.0, (k & 1) == 0);
    }
    // A reference to the program's own pointer, so that after NewPartition it names the new
    // partition that the loop below fills.
    kazclu& cur = p.Partitions.CurrentPartition;
    NewPartition(p, p.Partitions.PartitionList, cur, kVertices, true);
    for (int v = 1; v <= kVertices; ++v) cur->p[size_t(v)] = 1 + int((next() >> 8) % 100);
    p.Form8->MarkVerticesUsing = 1;
  }
  static constexpr int kVertices = 100000, kLines = 1000000;
};

template <class F>
void Measure(benchmark::State& state, const std::string& name, F&& write) {
  // Fetched before the timed loop, so that building the network is not counted as export time.
  ThreeDRun& r = SharedRun<ThreeDRun>();
  const std::string file = r.dir + "/" + name;
  for (auto _ : state) write(r, file);
  const double bytes = double(std::filesystem::file_size(file));
  state.counters["MB"] = bytes / 1e6;
  // The library divides a rate counter by the measured duration, so the value given must be the
  // total over the iterations: one 50 MB file in 2 s shows as 25 MB/s.
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
  std::filesystem::remove(file);
}

void BM_Vrml(benchmark::State& state) {
  Measure(state, "big.wrl", [](ThreeDRun& r, const std::string& f) {
    ExportVrml(r.p, f, false, false, 0.15f, 0.04f, "No", 1, true, true);
  });
}
BENCHMARK(BM_Vrml)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_X3d(benchmark::State& state) {
  Measure(state, "big.x3d", [](ThreeDRun& r, const std::string& f) {
    ExportX3d(r.p, f, false, false, 0.15f, 0.04f, "No", 1, true, true);
  });
}
BENCHMARK(BM_X3d)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MdlMol(benchmark::State& state) {
  Measure(state, "big.mol", [](ThreeDRun& r, const std::string& f) { ExportMdlMol(r.p, f, true, 1.0f, true, true); });
}
BENCHMARK(BM_MdlMol)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Kinemage(benchmark::State& state) {
  Measure(state, "big.kin", [](ThreeDRun& r, const std::string& f) {
    ExportKinemage(r.p, f, 1, false, false, 1.0f, 1, 1, nullptr, nullptr, true, true, 0);
  });
}
BENCHMARK(BM_Kinemage)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KinemageNeighbourClusters(benchmark::State& state) {
  Measure(state, "groups.kin", [](ThreeDRun& r, const std::string& f) {
    // Takes the random classes 1 to 100 made by the constructor, about 1,000 vertices each. The 3
    // in the call is the group size, where the plain Kinemage run passes 1 and no partition.
    const clu1* c = r.p.Partitions.CurrentPartition;
    ExportKinemage(r.p, f, 1, true, false, 1.0f, 1, 3, c, c, true, true, 0);
  });
}
BENCHMARK(BM_KinemageNeighbourClusters)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tulvo

BENCHMARK_MAIN();
