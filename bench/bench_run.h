// One program run for a benchmark: headless, in a scratch directory of its own (a unique name, so that
// two benchmarks can run at once), with the session log there and a network file name to use.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "files/netread.h"
#include "files/netwrite.h"
#include "mainwindow/application.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/vector.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"

namespace tulvo {

struct BenchRun {
  tk::StderrDialogs dialogs{std::cerr};
  tk::SystemClock clock;
  tk::NoEvents events;
  Application p{dialogs, clock, events};
  std::string dir, file;

  explicit BenchRun(const std::string& name) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("tulvo-" + name + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) == nullptr) {
      std::cerr << "cannot make a scratch directory\n";
      std::exit(1);
    }
    dir = buf.data();
    file = dir + "/big.net";
    p.state.WorkingDir = dir;
    p.state.LogFile = dir + "/bench.log";
  }
  ~BenchRun() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// Seconds since `from`.
inline double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

// The one run of a benchmark program, which its benchmarks share (the network they read is made once);
// its scratch directory is removed when the program ends.
template <typename R>
R& SharedRun() {
  static R* run = [] {
    R* r = new R;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(SharedRun<R>().dir, ec);
    });
    return r;
  }();
  return *run;
}

// Disposes of every vector and partition, so that benchmark runs do not pile up results of millions of
// values.
inline void DropAllResults(Program& p) {
  while (p.Vectors.VectorList) {
    p.Vectors.CurrentVector = p.Vectors.VectorList;
    DisposeVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, false, true);
  }
  while (p.Partitions.PartitionList) {
    p.Partitions.CurrentPartition = p.Partitions.PartitionList;
    DisposePartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, kPartitionKind, false, true);
  }
}

// One timed read of the run's network file as File > Network > Read reads it: the iteration's time is
// the read's, which is returned.
inline double TimedNetworkRead(benchmark::State& state, BenchRun& r) {
  auto start = std::chrono::steady_clock::now();
  uint8_t format = 0;
  int rows = 0;
  if (!ReadNetworkFile(r.p, r.file, format, rows, true)) state.SkipWithError("the file was not read");
  const double s = Seconds(start);
  state.SetIterationTime(s);
  return s;
}

// Writes the run's network file: n vertices, each the tail of `arcsPerVertex` arcs to random heads with
// values 1..9 (the same file for the same seed); nothing stays in memory.
inline void WriteRandomNetworkFile(BenchRun& r, int n, int arcsPerVertex, unsigned seed = 2024) {
  NewCurrentNetwork(r.p.nets, n, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  std::mt19937 gen(seed);
  net.ReserveLines(size_t(n) * size_t(arcsPerVertex));
  for (int v = 1; v <= n; ++v)
    for (int k = 0; k < arcsPerVertex; ++k) AddLine(net, v, 1 + int(gen() % unsigned(n)), 1, 1, 1 + gen() % 9, false);
  WriteNetworkFile(r.p, net, r.file, 0, true);
  Network* gone = r.p.nets.CurrentNetwork;
  DisposeNetwork(r.p.nets, gone, true);
}

}  // namespace tulvo
