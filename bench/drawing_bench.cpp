// Painting a network of 10,000 vertices and 100,000 lines onto the drawing window's off-screen picture
// (repainted, and painted first on a new window), and the circular layouts of 1,000,000 vertices.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "bench_run.h"
#include "drawing/draw.h"
#include "drawing/drawlay.h"
#include "drawing/paint.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "model/network.h"
#include "model/partition.h"
#include "toolkit/headless/recording_canvas.h"

#ifdef TULVO_BENCH_QT
#include <QGuiApplication>

#include "toolkit/parallel.h"
#include "toolkit/qt/qt_canvas.h"
#include "toolkit/qt/qt_compose.h"
#endif

namespace tulvo {
namespace {

// The processor time of all the process's threads so far, in seconds.
double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// n vertices at random places, m arcs and edges between random ends; logging off.
void MakeNetwork(BenchRun& r, int n, int m) {
  NewCurrentNetwork(r.p.nets, n, 0);
  Network& net = *r.p.nets.CurrentNetwork;
  tk::Random random;
  random.seed = 12345;
  for (int v = 1; v <= n; ++v) {
    net.vd[size_t(v)]->x = 0.02 + 0.96 * random.NextReal();
    net.vd[size_t(v)]->y = 0.02 + 0.96 * random.NextReal();
  }
  net.ReserveLines(size_t(m));
  for (int k = 0; k < m; ++k) {
    const int a = int(random.Next(uint32_t(n))) + 1, b = int(random.Next(uint32_t(n))) + 1;
    AddLine(net, a, b, 1, 1, 1, k % 2 == 0);
  }
  r.p.state.LogFile.clear();
}

// A canvas that draws nothing: the painter's own cost.
class NullCanvas : public tk::RecordingCanvas {
 public:
  void Polyline(const std::vector<tk::Point>&) override {}
  void Polygon(const std::vector<tk::Point>&) override {}
  void Ellipse(int, int, int, int) override {}
  void Rectangle(int, int, int, int) override {}
  void FillRect(int, int, int, int) override {}
  void TextOut(int, int, const std::string&) override {}
 protected:
  void DoMoveTo(int, int) override {}
  void DoLine(tk::Point, tk::Point) override {}
};

class NullSurface : public tk::Surface {
 public:
  NullCanvas canvas;
  tk::Canvas& ClientCanvas() override { return canvas; }
  void Present() override {}
  void Beep() override {}
};

void BM_PaintPainterOnly(benchmark::State& state) {
  BenchRun r("paint");
  MakeNetwork(r, 10000, 100000);
  NullSurface surface;
  r.p.Form8->SetSurface(&surface);
  for (auto _ : state) DrawNetwork(r.p, 1, true);
  r.p.Form8->SetSurface(nullptr);
}
BENCHMARK(BM_PaintPainterOnly)->Unit(benchmark::kMillisecond);

#ifdef TULVO_BENCH_QT
// The drawing window on the picture, at a client size of 1000 x 800.
void ShowOn(BenchRun& r, tk::QtImageSurface& surface) {
  r.p.Form8->SetSurface(&surface);
  r.p.Form8->MarkVerticesUsing = 10;  // no paint on the resizes
  r.p.Form8->SetClientWidth(1000);
  r.p.Form8->SetClientHeight(800);
  r.p.Form8->MarkVerticesUsing = 1;
}

// The best of three reads of the current network written to a file, in seconds (the network stays).
double ReadSeconds(BenchRun& r) {
  Network* net = r.p.nets.CurrentNetwork;
  WriteNetworkFile(r.p, *net, r.file, 0, true);
  double best = 1e9;
  for (int k = 0; k < 3; ++k) {
    const auto start = std::chrono::steady_clock::now();
    uint8_t format = 0;
    int rows = 0;
    const bool ok = ReadNetworkFile(r.p, r.file, format, rows, true);
    best = std::min(best, Seconds(start));
    if (ok) {
      Network* read = r.p.nets.CurrentNetwork;
      DisposeNetwork(r.p.nets, read, true);
    }
  }
  r.p.nets.CurrentNetwork = net;
  return best;
}

// A repaint of the window, through a bitmap (the window painted twice before, as a layout repaints it),
// beside the read of the network's file.
void BM_PaintOffScreenImage(benchmark::State& state) {
  BenchRun r("paintqt");
  MakeNetwork(r, 10000, 100000);
  const double read = ReadSeconds(r);
  tk::QtImageSurface surface(*r.p.Form8);
  ShowOn(r, surface);
  for (int k = 0; k < 2; ++k) {
    r.p.Form8->PaintOffScreen = true;
    DrawNetwork(r.p, int(state.range(0)), true);
  }
  double total = 0, processor = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double processorStart = ProcessSeconds();
    r.p.Form8->PaintOffScreen = true;  // into a bitmap of the client size, then copied to the window
    DrawNetwork(r.p, int(state.range(0)), true);
    benchmark::DoNotOptimize(surface.Image().constBits());
    total += Seconds(start);
    processor += ProcessSeconds() - processorStart;
  }
  r.p.Form8->SetSurface(nullptr);
  state.counters["read_ms"] = read * 1e3;
  if (state.iterations() > 0) {
    state.counters["of_read"] = total / double(state.iterations()) / read;
    // Beside the time it took, the processor time of all threads: what fewer cores would share.
    state.counters["all_threads_ms"] = processor / double(state.iterations()) * 1e3;
  }
  state.SetLabel(state.range(0) == 1 ? "labels and arrows" : "no labels, no arrows");
}
BENCHMARK(BM_PaintOffScreenImage)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The first paint of a window: a new picture each time, so no text has been drawn on it before.
void BM_PaintFirstOffScreenImage(benchmark::State& state) {
  BenchRun r("paintqt1");
  MakeNetwork(r, 10000, 100000);
  for (auto _ : state) {
    tk::QtImageSurface surface(*r.p.Form8);
    ShowOn(r, surface);
    r.p.Form8->PaintOffScreen = true;
    DrawNetwork(r.p, 1, true);
    benchmark::DoNotOptimize(surface.Image().constBits());
    r.p.Form8->SetSurface(nullptr);
  }
  state.SetLabel("labels and arrows");
}
BENCHMARK(BM_PaintFirstOffScreenImage)->Unit(benchmark::kMillisecond);

// The first paints of a new window of 2,000 vertices, as a layout with the window shown makes them: the
// picture painted with show, then twice repainted through a bitmap; each paint's time in a counter.
void BM_PaintNewWindowFirstPaints(benchmark::State& state) {
  BenchRun r("paintqt3");
  MakeNetwork(r, 2000, 4000);
  double times[3] = {0, 0, 0};
  for (auto _ : state) {
    tk::QtImageSurface surface(*r.p.Form8);
    ShowOn(r, surface);
    for (int k = 0; k < 3; ++k) {
      const auto start = std::chrono::steady_clock::now();
      r.p.Form8->PaintOffScreen = k > 0;
      DrawNetwork(r.p, 1, k == 0);
      benchmark::DoNotOptimize(surface.Image().constBits());
      times[k] += Seconds(start);
    }
    r.p.Form8->SetSurface(nullptr);
  }
  const double runs = double(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["first_ms"] = times[0] / runs * 1e3;
  state.counters["second_ms"] = times[1] / runs * 1e3;
  state.counters["third_ms"] = times[2] / runs * 1e3;
  state.SetLabel("labels and arrows");
}
BENCHMARK(BM_PaintNewWindowFirstPaints)->Unit(benchmark::kMillisecond);

// The composition alone, as a paint of 10,000 vertices and 100,000 lines gives it: the picture of
// 1000 x 800 cleared, the lines between random vertices, then a vertex sprite at each vertex; on one
// thread or on all.
void BM_ComposeNetworkRun(benchmark::State& state) {
  const int w = 1000, h = 800, n = 10000, m = 100000;
  tk::Random random;
  random.seed = 12345;
  std::vector<std::pair<int, int>> at(static_cast<size_t>(n));
  for (auto& [x, y] : at) {
    x = int(w * (0.02 + 0.96 * random.NextReal()));
    y = int(h * (0.02 + 0.96 * random.NextReal()));
  }
  tk::compose::Sprite vertex;
  vertex.left = -4, vertex.top = -4, vertex.width = 9, vertex.height = 9;
  for (int r = 0; r < 9; ++r)
    for (int c = 0; c < 9; ++c) vertex.pixels.push_back((r - 4) * (r - 4) + (c - 4) * (c - 4) <= 16 ? 0xFFFF0000u : 0u);
  vertex.MakeSpans();
  std::vector<tk::compose::Op> ops;
  tk::compose::Op clear;
  clear.kind = tk::compose::Op::Fill;
  clear.colour = 0xFFDDDDDDu;
  clear.right = w, clear.bottom = h;
  ops.push_back(clear);
  for (int k = 0; k < m; ++k) {
    const auto& a = at[random.Next(uint32_t(n))];
    const auto& b = at[random.Next(uint32_t(n))];
    tk::compose::Op op;
    if (!tk::compose::MakeLine(a.first, a.second, b.first, b.second, w, h, false, op.line)) continue;
    op.kind = tk::compose::Op::Stroke;
    op.colour = k % 2 == 0 ? 0xFF0000FFu : 0xFF000000u;
    ops.push_back(op);
  }
  for (const auto& [x, y] : at) {
    tk::compose::Op op;
    op.kind = tk::compose::Op::Stamp;
    op.x = x, op.y = y;
    op.sprite = &vertex;
    ops.push_back(op);
  }
  QImage image(w, h, QImage::Format_RGB32);
  const int threads = state.range(0) == 0 ? tk::ThreadCount() : int(state.range(0));
  // The processor time of all threads, beside the time it took.
  double processor = 0;
  for (auto _ : state) {
    const double start = ProcessSeconds();
    tk::compose::Paint(image.bits(), image.bytesPerLine(), w, h, ops.data(), ops.size(), threads);
    benchmark::DoNotOptimize(image.constBits());
    processor += ProcessSeconds() - start;
  }
  if (state.iterations() > 0) state.counters["all_threads_ms"] = processor / double(state.iterations()) * 1e3;
  state.SetLabel(std::to_string(threads) + " threads");
}
BENCHMARK(BM_ComposeNetworkRun)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

void BM_CircularLayouts(benchmark::State& state) {
  BenchRun r("circle");
  const int n = 1000000;
  NewCurrentNetwork(r.p.nets, n, 0);
  r.p.state.LogFile.clear();
  kazclu& part = r.p.Partitions.CurrentPartition;
  NewPartition(r.p, r.p.Partitions.PartitionList, part, n, true);
  for (int v = 1; v <= n; ++v) part->p[size_t(v)] = int((int64_t(v) * 7919) % 1000) - 500;
  const int kind = int(state.range(0));
  for (auto _ : state) {
    if (kind == 0) LayoutCircularOriginal(r.p);
    else if (kind == 1) LayoutCircularRandom(r.p);
    else LayoutCircularByPartition(r.p);
  }
  state.SetLabel(kind == 0 ? "original" : kind == 1 ? "random" : "by partition of 1000 classes");
}
BENCHMARK(BM_CircularLayouts)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
