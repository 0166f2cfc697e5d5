// Hierarchical clustering of 5,000 units (a complete dissimilarity network of their Euclidean distances,
// 12,497,500 edges) by Minimum, Average and Ward^2, the whole HIERCL command with its dendrogram, beside
// SciPy's linkage of the same points (bench/clustering_scipy.py, run by /usr/bin/python3 when it is
// there; its seconds are the counter "scipy_s", and "scipy_pdist_s" for its distances); and the
// dissimilarities d1 to d6 among a cluster of 5,000 vertices of a network of 100,000 vertices and
// 1,000,000 arcs (DISS, undirected result, 12,497,500 pairs).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_run.h"
#include "clustering/dissim.h"
#include "clustering/hiercluster.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/network.h"
#include "model/partition.h"
#include "run/program.h"

// Two fixtures build their input once, in their constructors, and each benchmark gets its own
// through SharedRun, so the building stays outside the timed spans. An iteration makes the
// fixture's network current again, times one command by hand, and disposes of its results after
// the clock has been read. The SciPy figures come from a child process that takes the points from
// a binary file and leaves pairs of name and seconds in a text file.
extern char** environ;

namespace {

using namespace tulvo;

// Both the number of points clustered and the size of the cluster drawn from the sparse network.
constexpr int kUnits = 5000;
constexpr int kVertices = 100000;
constexpr int kArcs = 1000000;

struct Units : BenchRun {
  Units() : BenchRun("clustering-bench") {
    std::mt19937 gen(42);
    std::uniform_real_distribution<double> unit(0, 100);
    // Units count from 1 and coordinates from 0: unit i has its three at 3(i - 1) onwards, so unit
    // 2 starts at index 3.
    std::vector<double> pts(size_t(kUnits) * 3);
    for (double& x : pts) x = unit(gen);
    // Raw doubles without a header. The temporary stream closes at the end of the statement, so
    // the file is complete before the script opens it.
    std::ofstream(dir + "/points.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(pts.data()), std::streamsize(pts.size() * sizeof(double)));
    NewCurrentNetwork(p.nets, kUnits, 0);
    net = p.nets.CurrentNetwork;
    net->ReserveLines(size_t(kUnits) * (kUnits - 1) / 2);
    for (int i = 1; i <= kUnits; ++i)
      for (int j = i + 1; j <= kUnits; ++j) {
        double s = 0;
        for (int k = 0; k < 3; ++k) {
          const double d = pts[size_t(i - 1) * 3 + size_t(k)] - pts[size_t(j - 1) * 3 + size_t(k)];
          s += d * d;
        }
        AppendUnlinkedLine(*net, i, j, 1, 1, std::sqrt(s), true, 0);
      }
    // Has to follow the last append, since the lines were added unlinked.
    LinkVertexListsInListOrder(*net);
  }
  Network* net = nullptr;
};

struct Sparse : BenchRun {
  Sparse() : BenchRun("dissim-bench") {
    std::mt19937 gen(7);
    NewCurrentNetwork(p.nets, kVertices, 0);
    net = p.nets.CurrentNetwork;
    net->ReserveLines(kArcs);
    // Heads and tails are drawn independently, so loops and repeated arcs can occur.
    for (int k = 0; k < kArcs; ++k)
      AppendUnlinkedLine(*net, 1 + int(gen() % kVertices), 1 + int(gen() % kVertices), 1, 1, double(1 + gen() % 9),
                         false, 0);
    LinkVertexListsInListOrder(*net);
    std::vector<int> members;
    for (int v = 1; v <= kVertices; ++v) members.push_back(v);
    // Shuffling all vertices and keeping the first kUnits draws without repeats; the sort then
    // puts the members in ascending order.
    std::shuffle(members.begin(), members.end(), gen);
    members.resize(kUnits);
    std::sort(members.begin(), members.end());
    kazsku c = NewCluster(p, p.Clusters.ClusterList, p.Clusters.CurrentCluster);
    for (int v : members) AppendCircular(c->k, v);
    // Set by hand, because AppendCircular is handed just the list and not the cluster.
    c->dimen = kUnits;
  }
  Network* net = nullptr;
};

// SciPy's seconds by name, empty when it did not run.
std::map<std::string, double> ScipySeconds(Units& r) {
  const std::string out = r.dir + "/scipy.out";
  std::vector<std::string> args = {"/usr/bin/python3", std::string(TULVO_BENCH_DIR) + "/clustering_scipy.py",
                                   r.dir + "/points.bin", out};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // null ends the list.
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  std::map<std::string, double> seconds;
  // A missing interpreter may show as a spawn error or as exit status 127; both return the empty
  // map. waitpid runs only after a successful spawn, when pid is set.
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return seconds;
  std::ifstream in(out);
  std::string name;
  double s;
  while (in >> name >> s) seconds[name] = s;
  return seconds;
}

void BM_HierarchicalClustering(benchmark::State& state) {
  Units& r = SharedRun<Units>();
  const int method = int(state.range(0));
  for (auto _ : state) {
    r.p.nets.CurrentNetwork = r.net;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = RunHierarchicalClustering(r.p, method, r.dir + "/tree.eps", 1, 0, 0, 0, 0);
    state.SetIterationTime(Seconds(start));
    if (!ok) state.SkipWithError("refused");
    HierarchyLists& h = r.p.Hierarchies;
    DisposeHierarchy(r.p, h.HierarchyList, h.CurrentHierarchy, false, true);
    PartitionLists& pl = r.p.Partitions;
    DisposePartition(r.p, pl.PermutationList, pl.CurrentPermutation, kPermutationKind, false, true);
  }
  // Runs after the loop, so SciPy neither counts in the measured time nor competes with the
  // command.
  const std::map<std::string, double> scipy = ScipySeconds(r);
  const char* name = method == kClusterMinimum ? "single" : method == kClusterAverage ? "average" : "ward";
  // -1 marks a figure that SciPy did not deliver.
  state.counters["scipy_s"] = scipy.count(name) ? scipy.at(name) : -1;
  state.counters["scipy_pdist_s"] = scipy.count("pdist") ? scipy.at("pdist") : -1;
}

void BM_ClusterDissimilarities(benchmark::State& state) {
  Sparse& r = SharedRun<Sparse>();
  const int measure = int(state.range(0));
  for (auto _ : state) {
    // The command leaves its result as the current network, so the input is selected anew each
    // time.
    r.p.nets.CurrentNetwork = r.net;
    r.p.nets.DirectionMode = DirAll;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = ComputeDissimilarityNetwork(r.p, measure, true, false, false, false, 1);
    state.SetIterationTime(Seconds(start));
    if (!ok) state.SkipWithError("refused");
    Network* made = r.p.nets.CurrentNetwork;
    state.counters["result_lines"] = double(made->LineCount());
    DisposeNetwork(r.p.nets, made, true);
  }
}

}  // namespace

BENCHMARK(BM_HierarchicalClustering)
    ->Arg(kClusterMinimum)
    ->Arg(kClusterAverage)
    ->Arg(kClusterWardSquared)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseManualTime();
// The range includes both ends: measures 1 to 6, one run each.
BENCHMARK(BM_ClusterDissimilarities)->DenseRange(1, 6)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK_MAIN();
