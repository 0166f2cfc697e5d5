// The random network generators against reading the same network from a file: a Bernoulli/Poisson
// network of 1,000,000 vertices and average degree 10 (undirected, 5,000,000 edges), an undirected
// scale-free network of 1,000,000 vertices (average degree 10) and a small-world network of 1,000,000
// vertices (5 neighbours on each side, replacement probability 0.1). Each generated network is written
// in the program's own format and read back; "of_read" below 1 means that generating was faster than
// reading. "networkx_s" is the time of networkx's generator of the same size and kind (G(n, p),
// Barabasi-Albert with 5 lines per vertex, Watts-Strogatz with 10 neighbours), measured in the same run
// by bench/networkx_generators.py (-1 when python3-networkx is missing). Times are the best of three rounds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "files/netread.h"
#include "files/netwrite.h"
#include "run/program.h"
#include "transform/random.h"
#include "bench_run.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;

// The script beside this file: found from the executable (build/<tree>/ two levels below the sources)
// or from the compiled file name.
std::string Script() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  for (const std::filesystem::path& dir : {exe.parent_path().parent_path().parent_path() / "bench",
                                           std::filesystem::absolute(std::filesystem::path(__FILE__)).parent_path()}) {
    if (std::filesystem::exists(dir / "networkx_generators.py")) return (dir / "networkx_generators.py").string();
  }
  return "networkx_generators.py";
}

double NetworkxSeconds(const std::string& kind) {
  const std::string command = "python3 '" + Script() + "' " + kind + " " + std::to_string(kVertices) + " 10 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char name[16] = {};
  double seconds = -1, edges = 0;
  if (fscanf(pipe, "%15s %lf %lf", name, &seconds, &edges) != 3) seconds = -1;
  if (pclose(pipe) != 0) seconds = -1;
  return seconds;
}

// The network is generated once to have its file, then read and generated again, each timed: so both
// find the vertex records' memory already taken from the system, and neither pays for it alone. On a
// machine shared with other work the times scatter: the best of three rounds of each is reported.
void Measure(benchmark::State& state, const char* name, const std::string& networkx,
             const std::function<bool(Program&)>& generate) {
  constexpr int kRounds = 3;
  for (auto _ : state) {
    BenchRun r(name);
    if (!generate(r.p)) {
      state.SkipWithError("not generated");
      return;
    }
    Network* net = r.p.nets.CurrentNetwork;
    state.counters["lines"] = double(net->LineCount());
    WriteNetworkFile(r.p, *net, r.file, 0, true);
    DisposeNetwork(r.p.nets, net, true);
    double read = 1e30, generated = 1e30;
    for (int round = 0; round < kRounds; ++round) {
      auto start = std::chrono::steady_clock::now();
      uint8_t format = 0;
      int rows = 0;
      if (!ReadNetworkFile(r.p, r.file, format, rows, true)) state.SkipWithError("the file was not read");
      read = std::min(read, Seconds(start));
      net = r.p.nets.CurrentNetwork;
      DisposeNetwork(r.p.nets, net, true);
      start = std::chrono::steady_clock::now();
      generate(r.p);
      generated = std::min(generated, Seconds(start));
      net = r.p.nets.CurrentNetwork;
      DisposeNetwork(r.p.nets, net, true);
    }
    state.SetIterationTime(generated);
    state.counters["read_s"] = read;
    state.counters["of_read"] = generated / read;
    state.counters["networkx_s"] = NetworkxSeconds(networkx);
  }
}

void BM_BernoulliUndirected(benchmark::State& state) {
  Measure(state, "bernoulli-bench", "gnp",
          [](Program& p) { return GenerateBernoulliRandomNetwork(p, kVertices, 10, 1, 0); });
}

void BM_ScaleFreeUndirected(benchmark::State& state) {
  Measure(state, "scalefree-bench", "ba", [](Program& p) {
    return GenerateScaleFreeWithRetries(p, 2, 1, kVertices, InfiniteInt, 10, 10, 0.5, 0.25, 0.25);
  });
}

void BM_SmallWorld(benchmark::State& state) {
  Measure(state, "smallworld-bench", "ws", [](Program& p) { return GenerateSmallWorldNetwork(p, kVertices, 5, 0.1); });
}

BENCHMARK(BM_BernoulliUndirected)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleFreeUndirected)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallWorld)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
