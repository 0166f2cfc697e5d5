// The transforms of one network against the reading of their input: a network of 1,000,000 vertices and
// 10,000,000 arcs (ten per vertex, to random heads, values 1 to 9) is written in the program's own format
// and read back, and every transform of the family runs on the network read, most of them in place, one
// after the other (so that each starts from what the one before left: after the sorts the list of all
// lines no longer runs through the pool in order, after the deletions the pool has free slots, after
// the reordering by neighbour the vertex lists no longer follow the list of all lines). A star of
// 1,000,000 arcs, each leaf joined to the centre in both directions, is read in the same way and its
// reciprocal arcs merged. Each transform is reported with its time as a share of the read time of its
// network ("of_read" below 1 means faster than reading). Sibling edges are left out: their result grows
// with the squared degrees, not with the input.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "bench_run.h"
#include "files/netread.h"
#include "files/netwrite.h"
#include "model/netcopy.h"
#include "model/state.h"
#include "run/program.h"
#include "transform/additions.h"
#include "transform/direction.h"
#include "transform/linevalues.h"
#include "transform/removals.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kArcsPerVertex = 10;
constexpr int kStarLeaves = 500000;

struct Run : BenchRun {
  explicit Run(const std::string& name) : BenchRun(name) {}
  double readSeconds = 0;
};

Run& Big() {
  static Run* run = [] {
    Run* r = new Run("transform-bench");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Big().dir, ec);
    });
    return r;
  }();
  return *run;
}

Run& Star() {
  static Run* run = [] {
    Run* r = new Run("transform-star-bench");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Star().dir, ec);
    });
    return r;
  }();
  return *run;
}

void WriteAndRead(benchmark::State& state, Run& r, const std::function<void(Network&)>& fill, int n) {
  {
    NewCurrentNetwork(r.p.nets, n, 0);
    fill(*r.p.nets.CurrentNetwork);
    WriteNetworkFile(r.p, *r.p.nets.CurrentNetwork, r.file, 0, true);
    Network* gone = r.p.nets.CurrentNetwork;
    DisposeNetwork(r.p.nets, gone, true);
  }
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  }
}

void BM_ReadNetworkFile(benchmark::State& state) {
  WriteAndRead(state, Big(), [](Network& net) {
    std::mt19937 gen(2024);
    net.ReserveLines(size_t(kVertices) * kArcsPerVertex);
    for (int v = 1; v <= kVertices; ++v)
      for (int k = 0; k < kArcsPerVertex; ++k) AddLine(net, v, 1 + int(gen() % kVertices), 1, 1, 1 + gen() % 9, false);
  }, kVertices);
}

void BM_ReadStarFile(benchmark::State& state) {
  WriteAndRead(state, Star(), [](Network& net) {
    net.ReserveLines(size_t(kStarLeaves) * 2);
    for (int v = 2; v <= kStarLeaves + 1; ++v) {
      AddLine(net, 1, v, 1, 1, 1 + v % 7, false);
      AddLine(net, v, 1, 1, 1, 1 + v % 5, false);
    }
  }, kStarLeaves + 1);
}

// Runs the transform on the current network of the run and reports its time against the read time. A
// transform that makes a new network has it disposed afterwards (not timed), so that the next one starts
// from the network read.
void Measure(benchmark::State& state, Run& r, const std::function<void(Program&)>& command) {
  if (r.p.nets.CurrentNetwork == nullptr) {
    state.SkipWithError("no network");
    return;
  }
  for (auto _ : state) {
    Network* before = r.p.nets.CurrentNetwork;
    auto start = std::chrono::steady_clock::now();
    command(r.p);
    double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
    if (r.p.nets.CurrentNetwork != before) {
      Network* made = r.p.nets.CurrentNetwork;
      DisposeNetwork(r.p.nets, made, true);
      r.p.nets.CurrentNetwork = before;
    }
  }
}

#define TRANSFORM(name, run, body)                                                   \
  void BM_##name(benchmark::State& state) { Measure(state, run(), [](Program& p) body); } \
  BENCHMARK(BM_##name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
TRANSFORM(Transpose, Big, { TransposeNetwork(p, p.nets.CurrentNetwork, false); })
TRANSFORM(CopyNetworkAddVertices, Big, { CopyNetworkAddVertices(p, p.nets.CurrentNetwork, 10); })
TRANSFORM(SimplifySum, Big, { RemoveLoopsOrMultipleLines(p, p.nets.CurrentNetwork, false, false, SumValues, true); })
TRANSFORM(DeleteLoops, Big, { RemoveLoopsOrMultipleLines(p, p.nets.CurrentNetwork, false, true, SumValues, true); })
TRANSFORM(SimplifyMin, Big, { RemoveLoopsOrMultipleLines(p, p.nets.CurrentNetwork, false, false, MinValue, true); })
TRANSFORM(SimplifyMax, Big, { RemoveLoopsOrMultipleLines(p, p.nets.CurrentNetwork, false, false, MaxValue, true); })
TRANSFORM(BidirectedToOneArc, Big, { BidirectedArcsToOneArc(p, p.nets.CurrentNetwork, false, 1); })
TRANSFORM(BidirectedToOneArcMin, Big, { BidirectedArcsToOneArc(p, p.nets.CurrentNetwork, false, 2); })
TRANSFORM(BidirectedToEdges, Big, { BidirectedArcsToEdges(p, p.nets.CurrentNetwork, false, 1, true); })
TRANSFORM(BidirectedToEdgesMin, Big, { BidirectedArcsToEdges(p, p.nets.CurrentNetwork, false, 2, true); })
TRANSFORM(BidirectedToEdgesMax, Big, { BidirectedArcsToEdges(p, p.nets.CurrentNetwork, false, 3, true); })
TRANSFORM(EdgesToArcs, Big, { EdgesToArcs(p, p.nets.CurrentNetwork, false); })
TRANSFORM(MultiplyLineValues, Big, { MultiplyLineValues(p, 0.5, 0); })
TRANSFORM(AddConstantToLineValues, Big, { AddConstantToLineValues(p, 1, 0); })
TRANSFORM(MinConstantLineValues, Big, { MinConstantLineValues(p, 4, 0); })
TRANSFORM(MaxConstantLineValues, Big, { MaxConstantLineValues(p, 1.5, 0); })
TRANSFORM(AbsLineValues, Big, { AbsLineValues(p, 0); })
TRANSFORM(SqrtAbsLineValues, Big, { SqrtAbsLineValues(p, 0); })
TRANSFORM(ExpLineValues, Big, { ExpLineValues(p, 0); })
TRANSFORM(LnLineValues, Big, { LnLineValues(p, 0); })
TRANSFORM(PowerLineValues, Big, { PowerLineValues(p, 2, 0); })
TRANSFORM(TruncateLineValues, Big, { TruncateLineValues(p, 0); })
TRANSFORM(NormalizeSum, Big, { NormalizeLineValues(p, "Sum", 0); })
TRANSFORM(NormalizeMax, Big, { NormalizeLineValues(p, "Max", 0); })
TRANSFORM(RemoveLinesHigherThan, Big, { RemoveLinesByValue(p, false, 1e9, InfiniteReal); })
TRANSFORM(RemoveLinesLowerThan, Big, { RemoveLinesByValue(p, false, -InfiniteReal, -1e9); })
TRANSFORM(RemoveLinesWithin, Big, { RemoveLinesByValue(p, false, 1e9, 2e9); })
TRANSFORM(SortLinesByValue, Big, { SortLinesByValue(p, false, 2); })
TRANSFORM(SortLinesByValueAscending, Big, { SortLinesByValue(p, false, 1); })
TRANSFORM(TransposeTwoMode, Big, {
  p.nets.CurrentNetwork->dimen2 = kVertices / 2;
  TransposeTwoModeNetwork(p, p.nets.CurrentNetwork);
})
TRANSFORM(AddSourceAndSink, Big, {
  Network* kept = p.nets.CurrentNetwork;
  kept->dimen2 = 0;
  if (!AddSourceAndSink(p, p.nets.CurrentNetwork, 1)) p.nets.CurrentNetwork = kept;
})
TRANSFORM(SetDefaultVertexLabels, Big, { SetDefaultVertexLabels(p, false); })
TRANSFORM(KeepHighestFiveAroundVertices, Big, { KeepExtremeLinesAroundVertices(p, false, 5, 2, false); })
TRANSFORM(SortLinesAroundVertices, Big, { SortLinesAroundVertices(p, false, true, true); })
TRANSFORM(RemoveUpperTriangle, Big, { RemoveTriangle(p, p.nets.CurrentNetwork, false, true); })
TRANSFORM(LineValuesToLineLabels, Big, { LineValuesToLineLabels(p); })
TRANSFORM(SimplifyNumber, Big, { RemoveLoopsOrMultipleLines(p, p.nets.CurrentNetwork, false, false, NumberOfLines, true); })
TRANSFORM(SimplifySingle, Big, { RemoveLoopsOrMultipleLines(p, p.nets.CurrentNetwork, false, false, SingleLine, true); })
TRANSFORM(ArcsToEdges, Big, { ArcsToEdges(p, p.nets.CurrentNetwork, false); })
TRANSFORM(EdgesToArcsOfEdges, Big, { EdgesToArcs(p, p.nets.CurrentNetwork, false); })
TRANSFORM(RemoveAllEdges, Big, { RemoveAllEdgesOrArcs(p, p.nets.CurrentNetwork, false, true, true); })
TRANSFORM(RemoveAllArcs, Big, { RemoveAllEdgesOrArcs(p, p.nets.CurrentNetwork, false, false, true); })

BENCHMARK(BM_ReadStarFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
TRANSFORM(StarBidirectedToOneArc, Star, { BidirectedArcsToOneArc(p, p.nets.CurrentNetwork, true, 1); })
TRANSFORM(StarBidirectedToEdges, Star, { BidirectedArcsToEdges(p, p.nets.CurrentNetwork, true, 1, true); })
TRANSFORM(StarBidirectedToEdgesMin, Star, { BidirectedArcsToEdges(p, p.nets.CurrentNetwork, true, 2, true); })
TRANSFORM(StarBidirectedToOneArcMin, Star, { BidirectedArcsToOneArc(p, p.nets.CurrentNetwork, true, 2); })
TRANSFORM(StarBidirectedToOneArcInPlace, Star, { BidirectedArcsToOneArc(p, p.nets.CurrentNetwork, false, 1); })
TRANSFORM(StarRemoveLowerTriangle, Star, { RemoveTriangle(p, p.nets.CurrentNetwork, false, false); })

}  // namespace

BENCHMARK_MAIN();
