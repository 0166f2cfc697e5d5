// The centralities on large networks against the reading of their input and against NetworkX on the
// same networks, measured in the same run: a network of 1,000,000 vertices and 10,000,000 edges (random
// distinct pairs) is written in the program's own format and read back; on it CC1, hubs and authorities
// (to convergence) and one closeness search run. Betweenness runs on 100,000 vertices and 1,000,000 edges
// from a sample of sources (every source costs the same search), and the time of all n sources is
// extrapolated from it. NetworkX (Debian's python3-networkx) reads edge lists of the same networks and
// runs the same computations (betweenness from the same number of sampled sources); its times stand
// beside ours as nx_s. TULVO_BENCH_NX=0 leaves the library out; TULVO_BENCH_SCALE=k divides the sizes by k.
// Betweenness, closeness and the influence domains of all sources run as the commands run them on 20,000
// vertices and 100,000 edges, on one thread and on every core, beside igraph (Debian's python3-igraph)
// on the same edges in the same run ("of_igraph", its ratio); TULVO_BENCH_IGRAPH=0 leaves igraph out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include "analysis/centrality.h"
#include "analysis/coefficients.h"
#include "analysis/hubauth.h"
#include "bench_run.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "run/program.h"
#include "toolkit/parallel.h"

namespace {

using namespace tulvo;

// TULVO_BENCH_SCALE=k divides every size by k (a quicker run, with the library too).
int Scale() {
  const char* s = std::getenv("TULVO_BENCH_SCALE");
  const int k = s ? std::atoi(s) : 1;
  return k >= 1 ? k : 1;
}
const int kVertices = 1000000 / Scale();
const int64_t kEdges = 10000000 / Scale();
const int kSmallVertices = 100000 / Scale();
const int64_t kSmallEdges = 1000000 / Scale();
constexpr int kSources = 200;
const int kAllVertices = 20000 / Scale();
const int64_t kAllEdges = 100000 / Scale();

struct Run : BenchRun {
  Run() : BenchRun("centrality-bench") {}
  double readSeconds = 0;
  std::map<std::string, double> library;  // NetworkX's and igraph's seconds by name
  Network* small = nullptr;
  Network* all = nullptr;  // the network of the all-sources centralities
};

Run& TheRun() { return SharedRun<Run>(); }

// Distinct pairs a < b, in random order.
std::vector<std::pair<int, int>> RandomPairs(int n, int64_t m, uint32_t seed) {
  std::mt19937_64 gen(seed);
  std::vector<uint64_t> keys;
  keys.reserve(size_t(m) + size_t(m) / 50);
  while (int64_t(keys.size()) < m) {
    while (int64_t(keys.size()) < m + m / 100) {
      const int a = 1 + int(gen() % uint64_t(n)), b = 1 + int(gen() % uint64_t(n));
      if (a != b) keys.push_back((uint64_t(std::min(a, b)) << 32) | uint64_t(std::max(a, b)));
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  }
  std::shuffle(keys.begin(), keys.end(), gen);
  keys.resize(size_t(m));
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(keys.size());
  for (uint64_t k : keys) pairs.emplace_back(int(k >> 32), int(k & 0xFFFFFFFFu));
  return pairs;
}

void WriteEdgeList(const std::string& name, const std::vector<std::pair<int, int>>& pairs) {
  std::FILE* f = std::fopen(name.c_str(), "w");
  for (const auto& [a, b] : pairs) std::fprintf(f, "%d %d\n", a, b);
  std::fclose(f);
}

// The betweenness network, made once (also when its benchmark runs alone).
void MakeSmallNetwork(Run& r, const std::string& medium) {
  if (r.small) return;
  const auto few = RandomPairs(kSmallVertices, kSmallEdges, 110);
  WriteEdgeList(medium, few);
  NewCurrentNetwork(r.p.nets, kSmallVertices, 0);
  r.small = r.p.nets.CurrentNetwork;
  r.small->ReserveLines(few.size());
  for (const auto& [a, b] : few) AddLine(*r.small, a, b, 1, 1, 1, true);
}

// Runs a library's script (unless the variable `off` is 0) with the arguments and reads its "name
// seconds" lines into r.library.
void RunScript(Run& r, const char* off, const std::string& script, const std::string& arguments,
               const std::string& library) {
  const char* flag = std::getenv(off);
  if (flag && std::string(flag) == "0") return;
  const std::string out = r.dir + "/" + script + ".txt";
  const std::string command = "/usr/bin/python3 '" + std::string(TULVO_BENCH_DIR) + "/" + script + "' " + arguments +
                              " > '" + out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) std::cerr << library << " run failed (python3-" << library << " installed?)\n";
  std::ifstream in(out);
  std::string name;
  double s;
  while (in >> name >> s) r.library[name] = s;
}

void RunLibrary(Run& r, const std::string& large, const std::string& medium) {
  RunScript(r, "TULVO_BENCH_NX", "centrality_nx.py",
            "'" + large + "' '" + medium + "' " + std::to_string(kSources) + " " + std::to_string(kSmallVertices),
            "networkx");
}

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = TheRun();
  const std::string large = r.dir + "/large.txt", medium = r.dir + "/medium.txt";
  {
    const auto pairs = RandomPairs(kVertices, kEdges, 24);
    NewCurrentNetwork(r.p.nets, kVertices, 0);
    Network& net = *r.p.nets.CurrentNetwork;
    net.ReserveLines(pairs.size());
    for (const auto& [a, b] : pairs) AddLine(net, a, b, 1, 1, 1, true);
    WriteNetworkFile(r.p, net, r.file, 0, true);
    WriteEdgeList(large, pairs);
    Network* gone = r.p.nets.CurrentNetwork;
    DisposeNetwork(r.p.nets, gone, true);
    MakeSmallNetwork(r, medium);
  }
  RunLibrary(r, large, medium);
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
    state.counters["nx_s"] = r.library["nx_read"];
  }
}

template <class F>
void Measure(benchmark::State& state, const char* library, F&& command) {
  Run& r = TheRun();
  if (r.p.nets.CurrentNetwork == nullptr) {
    state.SkipWithError("no network");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    command(r.p);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
    if (r.library.count(library)) state.counters["nx_s"] = r.library[library];
  }
}

void BM_ClusteringCoefficientsCC1(benchmark::State& state) {
  Measure(state, "nx_cc1", [&](Program& p) {
    if (!ComputeClusteringCoefficients(p, false)) state.SkipWithError("refused");
    state.counters["transitivity"] = p.CommandResults[2];
  });
}

void BM_HubsAuthoritiesToConvergence(benchmark::State& state) {
  Measure(state, "nx_hubs", [&](Program& p) {
    std::vector<double> hubs, authorities;
    state.counters["iterations"] = IterateHubsAuthorities(p, *p.nets.CurrentNetwork, Epsilon, false, hubs, authorities);
  });
}

void BM_OneClosenessSearch(benchmark::State& state) {
  Measure(state, "nx_closeness_search", [&](Program& p) {
    const Network& net = *p.nets.CurrentNetwork;
    auto start = std::chrono::steady_clock::now();
    LineWalks w;
    CollectLineWalks(net, DirAll, WalkOrder::AtPointer, false, w);
    state.counters["walks_s"] = Seconds(start);
    start = std::chrono::steady_clock::now();
    BreadthFirstSearch search(net.dimen);
    search.Run(w, 1, 0);
    state.counters["search_s"] = Seconds(start);
    state.counters["reached"] = search.reached;
  });
}

void BM_BetweennessSample(benchmark::State& state) {
  Run& r = TheRun();
  MakeSmallNetwork(r, r.dir + "/medium.txt");
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    LineWalks w;
    CollectLineWalks(*r.small, DirOut, WalkOrder::AtPointer, false, w);
    BetweennessSweep sweep(w, kSmallVertices);
    std::vector<double> bc(size_t(kSmallVertices) + 1, 0.0);
    const int step = kSmallVertices / kSources;
    for (int s = 1; s <= kSmallVertices; s += step) sweep.AddSource(s, bc);
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    state.counters["sources"] = kSources;
    state.counters["all_sources_s"] = seconds * kSmallVertices / kSources;
    if (r.library.count("nx_betweenness_sample")) {
      state.counters["nx_s"] = r.library["nx_betweenness_sample"];
      state.counters["nx_all_sources_s"] = r.library["nx_betweenness_sample"] * kSmallVertices / kSources;
    }
  }
}

// The all-sources network and igraph's times on it, made once.
void MakeAllSourcesNetwork(Run& r) {
  if (r.all) return;
  const auto pairs = RandomPairs(kAllVertices, kAllEdges, 58);
  const std::string edges = r.dir + "/all.txt";
  WriteEdgeList(edges, pairs);
  Network* current = r.p.nets.CurrentNetwork;
  NewCurrentNetwork(r.p.nets, kAllVertices, 0);
  r.all = r.p.nets.CurrentNetwork;
  r.all->ReserveLines(pairs.size());
  for (const auto& [a, b] : pairs) AddLine(*r.all, a, b, 1, 1, 1, true);
  if (current) r.p.nets.CurrentNetwork = current;
  RunScript(r, "TULVO_BENCH_IGRAPH", "centrality_igraph.py", "'" + edges + "' " + std::to_string(kAllVertices),
            "igraph");
}

// Args: the command (0 betweenness, 1 closeness of all lines, 2 influence domains of all lines), the
// threads (0: every core).
void BM_AllSources(benchmark::State& state) {
  Run& r = TheRun();
  MakeAllSourcesNetwork(r);
  const int command = int(state.range(0));
  tk::ScopedThreadCount threads(state.range(1) > 0 ? int(state.range(1)) : tk::ThreadCount());
  static const char* const kNames[] = {"betweenness", "closeness", "domains"};
  state.SetLabel(std::string(kNames[command]) + (state.range(1) > 0 ? " one thread" : " every core"));
  Program& p = r.p;
  Network* current = p.nets.CurrentNetwork;
  p.nets.CurrentNetwork = r.all;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (command == 0)
      ComputeBetweenness(p);
    else if (command == 1)
      ComputeCloseness(p, DirAll);
    else
      ComputeInfluenceDomains(p, DirAll, 0);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["threads"] = tk::ThreadCount();
    const std::string library = command == 0 ? "ig_betweenness" : command == 1 ? "ig_closeness" : "";
    if (r.library.count(library)) {
      state.counters["ig_s"] = r.library[library];
      state.counters["of_igraph"] = s / r.library[library];
    }
    DropAllResults(p);
  }
  p.nets.CurrentNetwork = current;
}

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClusteringCoefficientsCC1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubsAuthoritiesToConvergence)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneClosenessSearch)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BetweennessSample)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllSources)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
