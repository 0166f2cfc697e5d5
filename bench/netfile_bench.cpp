// Writing and reading a network file of the program's own format: 1,000,000 vertices with labels and
// coordinates and 10,000,000 valued arcs (ten per vertex, to random heads, values 1 to 99), written with
// code 0 and read back. Reports MB/s each way, the peak memory of the read and what the read network
// holds per line and per vertex.
//
// The peak of the read is the growth of the process's high-water mark (VmHWM, reset just before
// reading) over its size before the read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_run.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;

struct Run : BenchRun {
  Run() : BenchRun("netfile-bench") {}
};

// One run for the process; its directory goes when the process ends (not when the writer child does).
Run& TheRun() {
  static Run run;
  return run;
}

// Kilobytes of a "VmHWM:" or "VmRSS:" line of /proc/self/status.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  return 0;
}

void ResetPeak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

// The network is generated and written in a child process, so that the reading process starts without
// it and its high-water mark is the read's own.
void BM_WriteNetworkFile(benchmark::State& state) {
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) state.SkipWithError("no pipe");
    pid_t pid = fork();
    if (pid == 0) {
      Run& r = TheRun();
      NewCurrentNetwork(r.p.nets, kVertices, 0);
      Network& net = *r.p.nets.CurrentNetwork;
      std::mt19937 gen(2024);
      std::uniform_real_distribution<double> unit(0, 1);
      for (int v = 1; v <= kVertices; ++v) {
        Vertex& x = *net.vd[size_t(v)];
        x.id = "Person " + std::to_string(v);
        x.x = unit(gen);
        x.y = unit(gen);
      }
      net.ReserveLines(size_t(kVertices) * kArcsPerVertex);
      for (int v = 1; v <= kVertices; ++v)
        for (int k = 0; k < kArcsPerVertex; ++k)
          AddLine(net, v, 1 + int(gen() % kVertices), 1, 1, double(1 + gen() % 99), false);
      auto start = std::chrono::steady_clock::now();
      WriteNetworkFile(r.p, net, r.file, 0, true);
      double s = Seconds(start);
      ssize_t done = write(fds[1], &s, sizeof s);
      _exit(done == sizeof s ? 0 : 1);
    }
    close(fds[1]);
    double s = 0;
    ssize_t got = read(fds[0], &s, sizeof s);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof s || status != 0) state.SkipWithError("the writer failed");
    state.SetIterationTime(s);
    double mb = double(std::filesystem::file_size(TheRun().file)) / 1e6;
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb / s;
  }
}

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = TheRun();
  for (auto _ : state) {
    long before = StatusKb("VmRSS:");
    ResetPeak();
    auto start = std::chrono::steady_clock::now();
    uint8_t format = 0;
    int rows = 0;
    if (!ReadNetworkFile(r.p, r.file, format, rows, true)) state.SkipWithError("the file was not read");
    double s = Seconds(start);
    state.SetIterationTime(s);
    long peak = StatusKb("VmHWM:");
    const Network& net = *r.p.nets.CurrentNetwork;
    double mb = double(std::filesystem::file_size(r.file)) / 1e6;
    double lines = double(net.LineCount());
    double grown = double(peak - before) * 1024.0;
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb / s;
    // Memory only for the first read: later ones reuse the vertex records' slab of the first.
    static bool first = true;
    if (!first) {
      Network* gone = r.p.nets.CurrentNetwork;
      DisposeNetwork(r.p.nets, gone, true);
      continue;
    }
    first = false;
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["read_peak_MB"] = grown / 1e6;
    // The line pool as reserved; only the pages of the lines added are ever touched.
    state.counters["pool_B/line"] = double(net.LinePoolBytes()) / lines;
    // The rest of the peak over the vertices: all but the touched line records (labels fit in place).
    state.counters["rest_B/vertex"] = (grown - lines * double(sizeof(Line))) / kVertices;
    Network* gone = r.p.nets.CurrentNetwork;
    DisposeNetwork(r.p.nets, gone, true);
  }
}

BENCHMARK(BM_WriteNetworkFile)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
