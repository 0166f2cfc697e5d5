// One run on one network of 1,000,000 vertices and 10,000,000 arcs (ten per vertex, to random heads,
// values 1 to 99), written in the program's own format once with vertex labels and once without any
// vertex line: for each file the time of `cat file > /dev/null`, and then, line by line (mode 0), in
// windows on one thread (mode 1) and in windows on every core the process may use (mode 2), the read,
// its peak memory per line and per vertex, the write, strong and weak components and the all-degree
// core partition of the network read. igraph (Debian's python3-igraph) finds the strong components and
// the all-degree coreness of the same arcs in the same run; the ratios stand beside ours ("of_igraph");
// TULVO_BENCH_IGRAPH=0 leaves it out. Other programs running at the same time change the figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "bench_run.h"
#include "analysis/components.h"
#include "analysis/cores.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "run/program.h"
#include "toolkit/parallel.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;

struct Run : BenchRun {
  Run() : BenchRun("bigfile-bench") {}
  std::string labelled, bare;
  double igraphStrong = 0, igraphCores = 0;
};

Run& TheRun() { return SharedRun<Run>(); }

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

// The two files, made once: the labelled one by the writer, the bare one from it without vertex lines.
void MakeFiles(Run& r) {
  if (!r.labelled.empty()) return;
  r.labelled = r.dir + "/labelled.net";
  r.bare = r.dir + "/bare.net";
  NewCurrentNetwork(r.p.nets, kVertices, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  std::mt19937 gen(2024);
  for (int v = 1; v <= kVertices; ++v) net.vd[size_t(v)]->id = "Person " + std::to_string(v);
  net.ReserveLines(size_t(kVertices) * kArcsPerVertex);
  const std::string arcs = r.dir + "/arcs.txt";
  std::FILE* list = std::fopen(arcs.c_str(), "w");
  for (int v = 1; v <= kVertices; ++v)
    for (int k = 0; k < kArcsPerVertex; ++k) {
      const int head = 1 + int(gen() % kVertices);
      AddLine(net, v, head, 1, 1, double(1 + gen() % 99), false);
      std::fprintf(list, "%d %d\n", v, head);
    }
  std::fclose(list);
  WriteNetworkFile(r.p, net, r.labelled, 0, true);
  Network* gone = r.p.nets.CurrentNetwork;
  DisposeNetwork(r.p.nets, gone, true);
  std::ifstream in(r.labelled, std::ios::binary);
  std::ofstream out(r.bare, std::ios::binary);
  std::string line;
  bool lines = false;
  while (std::getline(in, line)) {
    if (!lines && line.rfind("*Arcs", 0) == 0) lines = true;
    if (lines || line.rfind("*Vertices", 0) == 0) out << line << '\n';
  }
  const char* flag = std::getenv("TULVO_BENCH_IGRAPH");
  if (!flag || std::string(flag) != "0") {
    const std::string script = std::string(TULVO_BENCH_DIR) + "/bigfile_igraph.py";
    const std::string times = r.dir + "/igraph.txt";
    const std::string command = "/usr/bin/python3 '" + script + "' '" + arcs + "' " + std::to_string(kVertices) +
                                " > '" + times + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "igraph run failed (python3-igraph installed?)\n");
    std::ifstream timed(times);
    std::string name;
    double seconds;
    while (timed >> name >> seconds) (name == "ig_strong" ? r.igraphStrong : r.igraphCores) = seconds;
  }
  std::filesystem::remove(arcs);
}

double CatSeconds(const std::string& file) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execlp("cat", "cat", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return Seconds(start);
}

template <class F>
double Timed(F&& f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return Seconds(start);
}

// Args: labels (0/1), mode (0 line by line, 1 windows on one thread, 2 windows on every core).
void BM_BigFile(benchmark::State& state) {
  Run& r = TheRun();
  MakeFiles(r);
  const bool labels = state.range(0) != 0;
  const int mode = int(state.range(1));
  r.file = labels ? r.labelled : r.bare;
  tk::ScopedThreadCount threads(mode == 2 ? tk::ThreadCount() : 1);
  NetReadTuning tuning;
  if (mode == 0) tuning.minBytes = UINT64_MAX;
  ScopedReadTuning scoped(tuning);
  for (auto _ : state) {
    CatSeconds(r.file);  // the file in the page cache
    const double cat = CatSeconds(r.file);
    long before = StatusKb("VmRSS:");
    ResetPeak();
    const double read = TimedNetworkRead(state, r);
    const long peak = StatusKb("VmHWM:");
    Program& p = r.p;
    const Network& net = *p.nets.CurrentNetwork;
    const double lines = double(net.LineCount());
    const double grown = double(peak - before) * 1024.0;
    const std::string out = r.dir + "/written.net";
    const double write = Timed([&] { WriteNetworkFile(p, net, out, 0, true); });
    std::filesystem::remove(out);
    const double strong = Timed([&] { ComputeComponentPartition(p, p.Partitions.CurrentPartition, 1, 1, true); });
    const double weak = Timed([&] { ComputeComponentPartition(p, p.Partitions.CurrentPartition, 2, 1, true); });
    const double cores = Timed([&] {
      p.nets.DirectionMode = DirAll;
      ComputeCorePartition(p, p.Partitions.CurrentPartition);
    });
    state.counters["threads"] = tk::ThreadCount();
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["cat_s"] = cat;
    state.counters["read_s"] = read;
    state.counters["read_of_cat"] = read / cat;
    state.counters["write_s"] = write;
    state.counters["strong_s"] = strong;
    state.counters["weak_s"] = weak;
    state.counters["cores_s"] = cores;
    if (r.igraphStrong > 0) state.counters["strong_of_igraph"] = strong / r.igraphStrong;
    if (r.igraphCores > 0) state.counters["cores_of_igraph"] = cores / r.igraphCores;
    // The peak of the read over its lines and vertices: the touched line records (40 bytes each) and the
    // rest over the vertices; and the whole peak as if it were all lines.
    state.counters["peak_B/line"] = grown / lines;
    state.counters["rest_B/vertex"] = (grown - lines * double(sizeof(Line))) / kVertices;
    // The peak against the budget of 48 bytes per line and 100 per vertex together (at most 1).
    state.counters["peak_of_budget"] = grown / (48.0 * lines + 100.0 * kVertices);
    Network* gone = p.nets.CurrentNetwork;
    DisposeNetwork(p.nets, gone, true);
  }
}

BENCHMARK(BM_BigFile)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
