// Writing and reading a network file of the program's own format: 1,000,000 vertices with labels and
// coordinates and 10,000,000 valued arcs (ten per vertex, to random heads, values 1 to 99), written with
// code 0 and read back. Reports MB/s each way, the peak memory of the read and what the read network
// holds per line and per vertex.
//
// The peak of the read is the process's high-water mark (VmHWM) after it was reset just before reading,
// so the network that was generated and written first does not count.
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

#include "files/netread.h"
#include "files/netwrite.h"
#include "mainwindow/program.h"
#include "toolkit/headless/headless.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;

struct Run {
  tk::StderrDialogs dialogs{std::cerr};
  tk::SystemClock clock;
  tk::NoEvents events;
  Program p{dialogs, clock, events};
  std::string dir, file;
  Run() {
    dir = (std::filesystem::temp_directory_path() / "tulvo-netfile-bench").string();
    std::filesystem::create_directories(dir);
    file = dir + "/big.net";
    p.state.WorkingDir = dir;
    p.state.LogFile = dir + "/bench.log";
  }
  ~Run() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

Run& TheRun() {
  static Run* run = new Run;
  return *run;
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

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_WriteNetworkFile(benchmark::State& state) {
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

  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    WriteNetworkFile(r.p, net, r.file, 0, true);
    double s = Seconds(start);
    state.SetIterationTime(s);
    double mb = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb / s;
  }
  Network* gone = r.p.nets.CurrentNetwork;
  DisposeNetwork(r.p.nets, gone, true);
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
    state.counters["peak_MB"] = double(peak) / 1024.0;
    state.counters["read_peak_MB"] = grown / 1e6;
    state.counters["pool_B/line"] = double(net.LinePoolBytes()) / lines;
    // The vertices' share of the peak: all but the line pool, over the vertices (labels fit in place).
    state.counters["rest_B/vertex"] = (grown - double(net.LinePoolBytes())) / kVertices;
    Network* gone = r.p.nets.CurrentNetwork;
    DisposeNetwork(r.p.nets, gone, true);
  }
}

BENCHMARK(BM_WriteNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
