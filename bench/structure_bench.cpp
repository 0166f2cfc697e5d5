// Citation weights with their main path, the triadic census and the ring counts against the reading of
// their input: a random acyclic network of 1,000,000 vertices and 10,000,000 arcs, and a star of
// 1,000,000 arcs from one centre, are each written in the program's own format and read back; on the
// network read SPC weights with the main path, the census, the transitive 3-rings and all 4-rings are
// computed. Each is reported with its time as a share of the read time of the same network ("of_read").
// NetworkX's triadic census (Debian's python3-networkx) runs on a random acyclic network of 100,000
// vertices and 1,000,000 arcs (its memory would not hold the large one), beside the program's census of
// the same network; TULVO_BENCH_NX=0 leaves it out.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

#include "analysis/citation.h"
#include "analysis/rings.h"
#include "analysis/triads.h"
#include "bench_run.h"
#include "files/netwrite.h"
#include "model/partition.h"
#include "model/vector.h"
#include "run/program.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcs = 10000000;
constexpr int kStarLeaves = 1000000;
constexpr int kSmallVertices = 100000;
constexpr int kSmallArcs = 1000000;

struct Run : BenchRun {
  Run() : BenchRun("structure-bench") {}
  Network* big = nullptr;
  Network* star = nullptr;
  double bigRead = 0, starRead = 0;
};

Run& TheRun() { return SharedRun<Run>(); }

// Arcs from the smaller to the larger of two random vertices: acyclic.
std::vector<std::pair<int, int>> AcyclicArcs(int n, int m, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<std::pair<int, int>> arcs;
  arcs.reserve(size_t(m));
  while (int(arcs.size()) < m) {
    int a = 1 + int(gen() % uint64_t(n)), b = 1 + int(gen() % uint64_t(n));
    if (a == b) continue;
    if (a > b) std::swap(a, b);
    arcs.emplace_back(a, b);
  }
  return arcs;
}

double WriteAndRead(benchmark::State& state, Run& r, int n, const std::vector<std::pair<int, int>>& arcs,
                    Network*& read) {
  NewCurrentNetwork(r.p.nets, n, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  net.ReserveLines(arcs.size());
  for (const auto& [a, b] : arcs) AddLine(net, a, b, 1, 1, 1, false);
  WriteNetworkFile(r.p, net, r.file, 0, true);
  Network* gone = r.p.nets.CurrentNetwork;
  DisposeNetwork(r.p.nets, gone, true);
  double s = 0;
  for (auto _ : state) {
    s = TimedNetworkRead(state, r);
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  }
  read = r.p.nets.CurrentNetwork;
  std::filesystem::remove(r.file);
  return s;
}

void BM_ReadAcyclicNetwork(benchmark::State& state) {
  Run& r = TheRun();
  r.bigRead = WriteAndRead(state, r, kVertices, AcyclicArcs(kVertices, kArcs, 2026), r.big);
}

void BM_ReadStar(benchmark::State& state) {
  Run& r = TheRun();
  std::vector<std::pair<int, int>> arcs;
  for (int v = 2; v <= kStarLeaves + 1; ++v) arcs.emplace_back(1, v);
  r.starRead = WriteAndRead(state, r, kStarLeaves + 1, arcs, r.star);
}

// Runs the command on a network read above and reports its time against that network's read time. The
// objects the command made are disposed of again.
template <class F>
void Measure(benchmark::State& state, bool onStar, F&& command) {
  Run& r = TheRun();
  Network* net = onStar ? r.star : r.big;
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
    const double read = onStar ? r.starRead : r.bigRead;
    state.counters["read_s"] = read;
    state.counters["of_read"] = s / read;
    while (net->nasl) {
      Network* extra = net->nasl;
      DisposeNetwork(r.p.nets, extra, true);
    }
    while (r.p.Vectors.VectorList) {
      r.p.Vectors.CurrentVector = r.p.Vectors.VectorList;
      DisposeVector(r.p, r.p.Vectors.VectorList, r.p.Vectors.CurrentVector, false, true);
    }
    while (r.p.Partitions.PartitionList) {
      r.p.Partitions.CurrentPartition = r.p.Partitions.PartitionList;
      DisposePartition(r.p, r.p.Partitions.PartitionList, r.p.Partitions.CurrentPartition, kPartitionKind, false, true);
    }
  }
}

void Citation(benchmark::State& state, bool onStar) {
  Measure(state, onStar, [&](Program& p) {
    // In place, as the answer No to "Make new Network?" for a large network; with the main path.
    if (ComputeCitationWeights(p, 0, 0, false) != CitationResult::Done) state.SkipWithError("not computed");
    state.counters["main_path_vertices"] = double(p.nets.CurrentNetwork->nasl->dimen);
  });
}
void Census(benchmark::State& state, bool onStar) {
  Measure(state, onStar, [&](Program& p) {
    ComputeTriadicCensus(p, false, false, false);
    state.counters["t021D"] = p.CommandResults[4];
    state.counters["t030T"] = p.CommandResults[9];
  });
}
void Rings3(benchmark::State& state, bool onStar) {
  Measure(state, onStar, [&](Program& p) { CountThreeRings(p, 2, false); });
}
void Rings4(benchmark::State& state, bool onStar) {
  Measure(state, onStar, [&](Program& p) { CountFourRings(p, 5, false); });
}

void BM_CitationSPC(benchmark::State& state) { Citation(state, false); }
void BM_TriadicCensus(benchmark::State& state) { Census(state, false); }
void BM_ThreeRingsTransitive(benchmark::State& state) { Rings3(state, false); }
void BM_FourRingsAll(benchmark::State& state) { Rings4(state, false); }
void BM_StarCitationSPC(benchmark::State& state) { Citation(state, true); }
void BM_StarTriadicCensus(benchmark::State& state) { Census(state, true); }
void BM_StarThreeRingsTransitive(benchmark::State& state) { Rings3(state, true); }
void BM_StarFourRingsAll(benchmark::State& state) { Rings4(state, true); }

// The program's census and NetworkX's on the same smaller network.
void BM_CensusBesideNetworkX(benchmark::State& state) {
  Run& r = TheRun();
  const auto arcs = AcyclicArcs(kSmallVertices, kSmallArcs, 7);
  NewCurrentNetwork(r.p.nets, kSmallVertices, 0);
  Network* net = r.p.nets.CurrentNetwork;
  for (const auto& [a, b] : arcs) AddLine(*net, a, b, 1, 1, 1, false);
  double nx = -1;
  const char* flag = std::getenv("TULVO_BENCH_NX");
  if (!(flag && std::string(flag) == "0")) {
    const std::string list = r.dir + "/small.txt", out = r.dir + "/nx.txt";
    std::FILE* f = std::fopen(list.c_str(), "w");
    for (const auto& [a, b] : arcs) std::fprintf(f, "%d %d\n", a, b);
    std::fclose(f);
    const std::string command = "/usr/bin/python3 -c \"import sys,time,networkx as nx\n"
                                "g=nx.read_edgelist(sys.argv[1],nodetype=int,create_using=nx.DiGraph)\n"
                                "g.add_nodes_from(range(1," + std::to_string(kSmallVertices + 1) + "))\n"
                                "t=time.perf_counter();nx.triadic_census(g);print(time.perf_counter()-t)\" '" +
                                list + "' > '" + out + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::cerr << "NetworkX run failed (python3-networkx installed?)\n";
    std::ifstream in(out);
    in >> nx;
  }
  for (auto _ : state) {
    r.p.nets.CurrentNetwork = net;
    auto start = std::chrono::steady_clock::now();
    std::array<uint64_t, 17> c = CountTriadTypes(*net, true);
    const double s = Seconds(start);
    benchmark::DoNotOptimize(c);
    state.SetIterationTime(s);
    state.counters["nx_s"] = nx;
  }
  DisposeNetwork(r.p.nets, net, true);
}

BENCHMARK(BM_ReadAcyclicNetwork)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CitationSPC)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriadicCensus)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeRingsTransitive)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourRingsAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStar)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarCitationSPC)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarTriadicCensus)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarThreeRingsTransitive)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarFourRingsAll)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CensusBesideNetworkX)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
