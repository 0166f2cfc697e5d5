// Projecting an affiliation network of 1,000,000 rows and 100,000 columns with 5,000,000 lines (rows and
// columns drawn at random, values 1 to 9) onto its columns, by multiplication (AFFILMULT) and by
// counting (AFFIL), beside SciPy's sparse product B^T * B of the same data (bench/twomode_scipy.py, run
// by /usr/bin/python3 when it is there; its time is the counter "scipy_s"). The projection onto the rows
// (some 125,000,000 distinct pairs) would need more memory than a shared machine offers and is left out.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_run.h"
#include "model/network.h"
#include "run/program.h"
#include "transform/twomode.h"

extern char** environ;

namespace {

using namespace tulvo;

constexpr int kRows = 1000000;
constexpr int kCols = 100000;
constexpr int kLines = 5000000;

struct Run : BenchRun {
  Run() : BenchRun("twomode-bench") {
    NewCurrentNetwork(p.nets, kRows + kCols, kRows);
    net = p.nets.CurrentNetwork;
    std::mt19937 gen(42);
    std::vector<int32_t> triplets;
    triplets.reserve(size_t(kLines) * 3);
    net->ReserveLines(kLines);
    for (int k = 0; k < kLines; ++k) {
      const int r = 1 + int(gen() % kRows), c = 1 + int(gen() % kCols), w = 1 + int(gen() % 9);
      AppendUnlinkedLine(*net, r, kRows + c, 1, 1, w, true, 0);
      triplets.insert(triplets.end(), {r, c, w});
    }
    LinkVertexListsInListOrder(*net);
    std::ofstream(dir + "/triplets.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(triplets.data()), std::streamsize(triplets.size() * 4));
  }
  Network* net = nullptr;
};

Run& Big() { return SharedRun<Run>(); }

// Seconds of SciPy's product, or -1 when it did not run.
double ScipySeconds(Run& r) {
  const std::string out = r.dir + "/scipy.out";
  std::vector<std::string> args = {"/usr/bin/python3", std::string(TULVO_BENCH_DIR) + "/twomode_scipy.py",
                                   std::to_string(kRows), std::to_string(kCols), r.dir + "/triplets.bin", out};
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid;
  int status = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid ||
      !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  double seconds = -1;
  std::ifstream(out) >> seconds;
  return seconds;
}

void Project(benchmark::State& state, bool multiply) {
  Run& r = Big();
  for (auto _ : state) {
    r.p.nets.CurrentNetwork = r.net;
    const auto start = std::chrono::steady_clock::now();
    const bool ok = multiply ? TwoModeToOneModeByMultiplication(r.p, false, true)
                             : TwoModeToOneModeNetwork(r.p, false, false, false, false);
    state.SetIterationTime(Seconds(start));
    if (!ok) state.SkipWithError("not 2-mode");
    Network* made = r.p.nets.CurrentNetwork;
    state.counters["result_lines"] = double(made->LineCount());
    DisposeNetwork(r.p.nets, made, true);
  }
  if (multiply) state.counters["scipy_s"] = ScipySeconds(r);
}

void BM_ProjectColumnsByMultiplication(benchmark::State& state) { Project(state, true); }
void BM_ProjectColumnsByCounting(benchmark::State& state) { Project(state, false); }

}  // namespace

BENCHMARK(BM_ProjectColumnsByMultiplication)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_ProjectColumnsByCounting)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK_MAIN();
