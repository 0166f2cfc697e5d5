// Reading and writing a time-events file of 1,000,000 vertices and 10,000,000 events with time points
// near 10^9: every vertex added, 5,500,000 arcs added between random vertices and 3,500,000 of them
// hidden again, 1,000 events under each TI header. The file is generated once; the read makes the
// temporal network, which is then written back as a time-events file. Reports MB/s each way and the
// events per second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_run.h"
#include "files/timeevents.h"
#include "run/program.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcs = 5500000;
constexpr int kHidden = 3500000;
constexpr int kPerBlock = 1000;
constexpr int64_t kFirstTime = 1000000000;

struct Run : BenchRun {
  Run() : BenchRun("timeevents-bench") {
    file = dir + "/big.tim";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::string out = "*Vertices " + std::to_string(kVertices) + "\r\n*Events\r\n";
    std::mt19937 gen(2026);
    // Starting with a full block makes the very first event write a TI header. With 1,000 events
    // to a block, the 10,000,000 events use the time points 1000000000 to 1000009999.
    int64_t t = kFirstTime, inBlock = kPerBlock;
    auto event = [&](const std::string& line) {
      if (inBlock == kPerBlock) {
        out += "TI " + std::to_string(t++) + "\r\n";
        inBlock = 0;
      }
      ++inBlock;
      out += line;
      out += "\r\n";
      // Text is gathered to about 1 MiB before each write, which saves a library call per event.
      // What is left at the end is written after the last event.
      if (out.size() > (1u << 20)) {
        std::fwrite(out.data(), 1, out.size(), f);
        out.clear();
      }
    };
    // The vertices come first, so that every arc below refers to vertices already added; they fill
    // the first 1,000 time points.
    for (int v = 1; v <= kVertices; ++v) event("AV " + std::to_string(v) + " \"v" + std::to_string(v) + "\" 0.5 0.5 0.5");
    std::vector<std::pair<int, int>> arcs(kArcs);
    for (auto& a : arcs) {
      // The fixed seed and the left-to-right order of a braced list make the pairs the same on
      // each run.
      a = {1 + int(gen() % kVertices), 1 + int(gen() % kVertices)};
      event("AA " + std::to_string(a.first) + " " + std::to_string(a.second) + " " + std::to_string(1 + gen() % 9));
    }
    // Hides the first arcs in the order they were added, so kHidden must not exceed kArcs. Arc 0
    // is added at 1000001000 and hidden at 1000006500; each hidden arc stays for 5,500 time
    // points.
    for (int k = 0; k < kHidden; ++k)
      event("HA " + std::to_string(arcs[size_t(k)].first) + " " + std::to_string(arcs[size_t(k)].second));
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
};

// Counts the AV, AA and HA lines, not the TI headers. The first term is a double, so the sum is
// made in floating point.
constexpr double kEvents = double(kVertices) + kArcs + kHidden;

void BM_ReadTimeEventsFile(benchmark::State& state) {
  Run& r = SharedRun<Run>();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!ReadTimeEventsFile(r.p, r.file)) state.SkipWithError("the file was not read");
    // The clock is read before the file size and the counters, which keeps them out of the
    // reported time.
    const double s = Seconds(start);
    state.SetIterationTime(s);
    const double mb = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb / s;
    state.counters["Mevents/s"] = kEvents / 1e6 / s;
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  }
}

void BM_WriteTimeEventsFile(benchmark::State& state) {
  Run& r = SharedRun<Run>();
  // When the read benchmark was filtered out there is no network yet, so it is read here, outside
  // the timing.
  if (!r.p.nets.CurrentNetwork && !ReadTimeEventsFile(r.p, r.file)) state.SkipWithError("the file was not read");
  const std::string out = r.dir + "/back.tim";
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (!WriteTimeEventsFile(r.p, out)) state.SkipWithError("the file was not written");
    const double s = Seconds(start);
    state.SetIterationTime(s);
    // The rate uses the size of the file just written, which need not equal that of the generated
    // one.
    const double mb = double(std::filesystem::file_size(out)) / 1e6;
    state.counters["MB"] = mb;
    state.counters["MB/s"] = mb / s;
    state.counters["Mevents/s"] = kEvents / 1e6 / s;
  }
}

// Registered before the writer, which then finds the network in place. UseManualTime makes the
// library report the time handed to SetIterationTime.
BENCHMARK(BM_ReadTimeEventsFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteTimeEventsFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
