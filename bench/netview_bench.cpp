// Opening the vertex-line editor on a hub of a million lines and scrolling to its end: the rows are
// built once per opening (one pass over the hub's lines) and formatted only when shown. With Qt the same
// in the real list widget on the offscreen platform.
#include <chrono>

#include <benchmark/benchmark.h>

#include "bench_run.h"
#include "drawing/dodforma.h"
#include "model/network.h"

#ifdef TULVO_BENCH_QT
#include <QApplication>
#include <QListView>
#include <QMainWindow>
#include <QScrollBar>

#include "toolkit/qt/qt_binding.h"
#endif

namespace tulvo {
namespace {

constexpr int kHubLines = 1000000;

// Vertex 1 with a million lines to the others: arcs in, arcs out and edges in turn.
struct HubRun : BenchRun {
  HubRun() : BenchRun("netview") {
    NewCurrentNetwork(p.nets, kHubLines + 1, 0);
    Network& net = *p.nets.CurrentNetwork;
    net.vsebina = "1. hub (" + std::to_string(kHubLines + 1) + ")";
    net.ReserveLines(kHubLines);
    for (int k = 0; k < kHubLines; ++k) {
      const int w = k + 2;
      switch (k % 3) {
        case 0: AddLine(net, w, 1, 1, 1, 1.5, false); break;
        case 1: AddLine(net, 1, w, 1, 2, -0.25, false); break;
        default: AddLine(net, 1, w, 1, 1, 3.0, true); break;
      }
    }
  }
};

void BM_OpenHubEditorAndFormatItsLastRows(benchmark::State& state) {
  HubRun& r = SharedRun<HubRun>();
  TForm2& f = *NetworkWindow(r.p);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    f.ListVertexLines(1, 0);
    // Scrolled to the end: the rows of one screen are formatted.
    f.Lineslist.SetTopIndex(f.Lineslist.Count() - 40);
    size_t chars = 0;
    for (int i = f.Lineslist.Count() - 40; i < f.Lineslist.Count(); ++i) chars += f.Lineslist.Row(i).size();
    benchmark::DoNotOptimize(chars);
    state.SetIterationTime(Seconds(start));
  }
  state.counters["rows"] = double(f.Lineslist.Count());
}
BENCHMARK(BM_OpenHubEditorAndFormatItsLastRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef TULVO_BENCH_QT
void BM_OpenHubEditorInQtAndScrollToTheEnd(benchmark::State& state) {
  HubRun& r = SharedRun<HubRun>();
  TForm2& f = *NetworkWindow(r.p);
  tk::QtBinding binding;
  binding.Attach(f);
  auto* view = qobject_cast<QListView*>(binding.Widget(f.Lineslist));
  if (view == nullptr) {
    state.SkipWithError("no list view");
    return;
  }
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    f.ListVertexLines(1, 0);
    QCoreApplication::processEvents();
    view->repaint();
    view->scrollToBottom();
    QCoreApplication::processEvents();
    view->viewport()->repaint();
    state.SetIterationTime(Seconds(start));
    if (view->verticalScrollBar()->value() != view->verticalScrollBar()->maximum()) state.SkipWithError("not at the end");
  }
  state.counters["rows"] = double(view->model()->rowCount());
  binding.Detach(f);
}
BENCHMARK(BM_OpenHubEditorInQtAndScrollToTheEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace
}  // namespace tulvo

int main(int argc, char** argv) {
#ifdef TULVO_BENCH_QT
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
