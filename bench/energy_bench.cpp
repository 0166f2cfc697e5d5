// The energy layouts of the drawing window on sparse connected networks: Kamada-Kawai on 1,000 and
// 10,000 vertices and Fruchterman-Reingold in 2D on 10,000 vertices. Each benchmark reports the time
// of one layout, its number of iterations and the time per iteration, and the process's peak resident
// memory so far (run a benchmark alone with --benchmark_filter for its own peak).
//
// On a scale-free network of 2,000 vertices both layouts also run beside igraph's (python3-igraph, its
// default layouts, timed in the same run; TULVO_BENCH_IGRAPH=0 leaves it out), with the drawing window
// off and, where Qt is there, shown (the repaints of the layouts go onto a picture of 1000 x 800).
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#ifdef TULVO_BENCH_QT
#include <QGuiApplication>

#include "toolkit/qt/qt_canvas.h"
#endif

#include "bench_run.h"
#include "drawing/draw.h"
#include "drawing/energy.h"
#include "drawing/paint.h"
#include "model/network.h"

namespace tulvo {
namespace {

// Peak resident set of the process in MB (VmHWM).
double PeakMegabytes() {
  std::ifstream in("/proc/self/status");
  std::string key;
  while (in >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      in >> kb;
      return kb / 1024;
    }
    std::getline(in, key);
  }
  return 0;
}

// A random tree on n vertices plus n more random edges, laid out on a circle; drawing off, no
// interrupt, and the vertex limit of drawing raised to n.
void MakeNetwork(BenchRun& r, int n) {
  Program& p = r.p;
  NewCurrentNetwork(p.nets, n, 0);
  Network& net = *p.nets.CurrentNetwork;
  std::mt19937 gen(12345);
  for (int v = 2; v <= n; ++v) AddLine(net, 1 + int(gen() % unsigned(v - 1)), v, 1, 1, 1, true);
  for (int k = 0; k < n; ++k) {
    const int a = 1 + int(gen() % unsigned(n)), b = 1 + int(gen() % unsigned(n));
    if (a != b) AddLine(net, a, b, 1, 1, 1, true);
  }
  p.state.MaxVerticesToDraw = n;
  p.state.DrawWindowOff = true;
  p.Form8->Donotstop1.SetChecked(true);
  p.Form8->StartPositionMode = 'c';
}

void Report(benchmark::State& state, uint64_t iterations, double seconds) {
  state.counters["iterations"] = double(iterations);
  state.counters["us_per_iteration"] = iterations > 0 ? seconds / double(iterations) * 1e6 : 0;
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_KamadaKawai(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    BenchRun r("energy");
    MakeNetwork(r, n);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t iterations = LayoutKamadaKawai(r.p, " ");
    const double s = Seconds(start);
    state.SetIterationTime(s);
    Report(state, iterations, s);
  }
}
BENCHMARK(BM_KamadaKawai)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_FruchtermanReingold2D(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    BenchRun r("energy");
    MakeNetwork(r, n);
    const auto start = std::chrono::steady_clock::now();
    const uint64_t iterations = LayoutFruchtermanReingold(r.p, false);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    Report(state, iterations, s);
  }
}
BENCHMARK(BM_FruchtermanReingold2D)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// A scale-free network (each new vertex joins two earlier ones chosen by their degree) on n vertices.
std::vector<std::pair<int, int>> ScaleFree(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<std::pair<int, int>> edges{{1, 2}};
  std::vector<int> ends{1, 2};
  for (int v = 3; v <= n; ++v) {
    const int a = ends[gen() % ends.size()];
    int b = ends[gen() % ends.size()];
    for (int tries = 0; b == a && tries < 10; ++tries) b = ends[gen() % ends.size()];
    edges.push_back({a, v});
    if (b != a) edges.push_back({b, v});
    ends.push_back(a), ends.push_back(v);
    if (b != a) ends.push_back(b), ends.push_back(v);
  }
  return edges;
}

constexpr int kPeerVertices = 2000;

// igraph's times on the same network, measured once.
const std::map<std::string, double>& PeerTimes() {
  static const std::map<std::string, double> times = [] {
    std::map<std::string, double> t;
    const char* flag = std::getenv("TULVO_BENCH_IGRAPH");
    if (flag != nullptr && std::string(flag) == "0") return t;
    BenchRun r("energy-igraph");
    const std::string edges = r.dir + "/edges.txt", out = r.dir + "/igraph.txt";
    {
      std::ofstream f(edges);
      for (const auto& [a, b] : ScaleFree(kPeerVertices, 2000)) f << a << ' ' << b << '\n';
    }
    const std::string command = "/usr/bin/python3 '" + std::string(TULVO_BENCH_DIR) + "/energy_igraph.py' '" + edges +
                                "' " + std::to_string(kPeerVertices) + " > '" + out + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) std::cerr << "igraph run failed (python3-igraph installed?)\n";
    std::ifstream in(out);
    std::string name;
    double seconds;
    while (in >> name >> seconds) t[name] = seconds;
    return t;
  }();
  return times;
}

// Arguments: the layout (0 Kamada-Kawai, 1 Fruchterman-Reingold 2D) and whether the window is shown.
void BM_BesideIgraph(benchmark::State& state) {
  const int layout = int(state.range(0));
  const bool shown = state.range(1) != 0;
  static std::map<int, double> windowOff;  // by layout
  const auto& peer = PeerTimes();
  for (auto _ : state) {
    BenchRun r("energy");
    Program& p = r.p;
    NewCurrentNetwork(p.nets, kPeerVertices, 0);
    for (const auto& [a, b] : ScaleFree(kPeerVertices, 2000)) AddLine(*p.nets.CurrentNetwork, a, b, 1, 1, 1, true);
    p.state.LogFile.clear();
    p.Form8->Donotstop1.SetChecked(true);
    p.Form8->StartPositionMode = 'c';
    p.state.DrawWindowOff = !shown;
#ifdef TULVO_BENCH_QT
    tk::QtImageSurface surface(*p.Form8);
    if (shown) {
      p.Form8->SetSurface(&surface);
      p.Form8->MarkVerticesUsing = 10;  // no paint on the resizes
      p.Form8->SetClientWidth(1000);
      p.Form8->SetClientHeight(800);
      p.Form8->MarkVerticesUsing = 1;
    }
#else
    if (shown) {
      state.SkipWithError("the window needs Qt");
      return;
    }
#endif
    const auto start = std::chrono::steady_clock::now();
    const uint64_t iterations = layout == 0 ? LayoutKamadaKawai(p, " ") : LayoutFruchtermanReingold(p, false);
    const double s = Seconds(start);
#ifdef TULVO_BENCH_QT
    p.Form8->SetSurface(nullptr);
#endif
    state.SetIterationTime(s);
    Report(state, iterations, s);
    const char* name = layout == 0 ? "igraph_kk" : "igraph_fr";
    if (peer.count(name)) {
      state.counters["igraph_s"] = peer.at(name);
      state.counters["of_igraph"] = s / peer.at(name);
    }
    // igraph's default sums the repulsion over nearby vertices only; over all pairs, as here, it takes this.
    if (layout == 1 && peer.count("igraph_fr_all_pairs"))
      state.counters["of_igraph_all_pairs"] = s / peer.at("igraph_fr_all_pairs");
    if (!shown) windowOff[layout] = s;
    else if (windowOff.count(layout)) state.counters["of_window_off"] = s / windowOff[layout];
  }
  state.SetLabel(std::string(layout == 0 ? "Kamada-Kawai" : "Fruchterman-Reingold 2D") +
                 (shown ? ", window shown" : ", window off"));
}
BENCHMARK(BM_BesideIgraph)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

#ifdef TULVO_BENCH_QT
// One off-screen repaint of the layouts' network as the layouts make it (after iterations 10, 20 and
// every 30th), its vertices at random places: with labels (the layouts' default) and without.
void BM_LayoutRepaint(benchmark::State& state) {
  BenchRun r("repaint");
  Program& p = r.p;
  NewCurrentNetwork(p.nets, kPeerVertices, 0);
  for (const auto& [a, b] : ScaleFree(kPeerVertices, 2000)) AddLine(*p.nets.CurrentNetwork, a, b, 1, 1, 1, true);
  p.state.LogFile.clear();
  std::mt19937 gen(7);
  for (int v = 1; v <= kPeerVertices; ++v) {
    p.nets.CurrentNetwork->vd[size_t(v)]->x = 0.05 + 0.9 * double(gen() % 10000) / 10000;
    p.nets.CurrentNetwork->vd[size_t(v)]->y = 0.05 + 0.9 * double(gen() % 10000) / 10000;
  }
  tk::QtImageSurface surface(*p.Form8);
  p.Form8->SetSurface(&surface);
  p.Form8->MarkVerticesUsing = 10;  // no paint on the resizes
  p.Form8->SetClientWidth(1000);
  p.Form8->SetClientHeight(800);
  p.Form8->MarkVerticesUsing = 1;
  for (auto _ : state) {
    p.Form8->PaintOffScreen = true;
    DrawNetwork(p, int(state.range(0)), false);
    benchmark::DoNotOptimize(surface.Image().constBits());
  }
  p.Form8->SetSurface(nullptr);
  state.SetLabel(state.range(0) == 1 ? "labels" : "no labels");
}
BENCHMARK(BM_LayoutRepaint)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace tulvo

int main(int argc, char** argv) {
#ifdef TULVO_BENCH_QT
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
