// The vector commands against the reading of a network file: a network of 1,000,000 vertices and
// 10,000,000 lines (a third of them edges, some loops) is written in the program's own format and read
// back; then every vector command runs on vectors of 10,000,000 values, and the vertex values from the
// network (neighbour and line sums, extremes, network times vector, loops, coordinates) and the networks
// from vectors run on the network read. Each is reported with its time as a share of the read time of
// the same run ("of_read" below 1 means faster than reading). The partition of equal intervals and the
// permutation from a vector are measured against the read of their vector's own .vec file ("of_vec_read"),
// on reals that are all different and on integers with many ties. Results are disposed after each command.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_run.h"
#include "files/netwrite.h"
#include "model/partition.h"
#include "model/reportwindow.h"
#include "model/vector.h"
#include "partitions/veccommands.h"
#include "partitions/vecnetwork.h"
#include "partitions/vecpartitions.h"
#include "run/program.h"

namespace {

using namespace tulvo;

constexpr int kVertices = 1000000;
constexpr int kLinesPerVertex = 10;
constexpr int kValues = 10000000;

struct Run : BenchRun {
  Run() : BenchRun("vector-bench") {}
  double readSeconds = 0;
  Network* net = nullptr;
  vec *x = nullptr, *y = nullptr, *v = nullptr;  // 10M, 10M, 1M values
  vec* ties = nullptr;  // 10M values with many ties: the integers 0..9999
  clu1* perm = nullptr;
  int keepVectors = 0;
  double valuesReadSeconds = 0, tiesReadSeconds = 0;  // the reads of x and of ties from their .vec files
};

Run& TheRun() { return SharedRun<Run>(); }

void BM_ReadNetworkFile(benchmark::State& state) {
  Run& r = TheRun();
  {
    NewCurrentNetwork(r.p.nets, kVertices, 0);
    Network& net = *r.p.nets.CurrentNetwork;
    std::mt19937 gen(2030);
    net.ReserveLines(size_t(kVertices) * kLinesPerVertex);
    for (int a = 1; a <= kVertices; ++a)
      for (int k = 0; k < kLinesPerVertex; ++k) {
        const int b = gen() % 100 == 0 ? a : 1 + int(gen() % kVertices);
        AddLine(net, a, b, 1, 1, 1 + gen() % 9, gen() % 3 == 0);
      }
    WriteNetworkFile(r.p, net, r.file, 0, true);
    Network* gone = r.p.nets.CurrentNetwork;
    DisposeNetwork(r.p.nets, gone, true);
  }
  for (auto _ : state) {
    r.readSeconds = TimedNetworkRead(state, r);
    state.counters["MB"] = double(std::filesystem::file_size(r.file)) / 1e6;
    state.counters["lines"] = double(r.p.nets.CurrentNetwork->LineCount());
  }
  std::filesystem::remove(r.file);
  r.net = r.p.nets.CurrentNetwork;
  // The operands: two vectors of 10M positive values, one of 1M (the network's), a permutation of 10M.
  VectorLists& l = r.p.Vectors;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> value(0.01, 20);
  r.x = NewVector(r.p, l.VectorList, l.CurrentVector, kValues);
  r.y = NewVector(r.p, l.VectorList, l.CurrentVector, kValues);
  r.v = NewVector(r.p, l.VectorList, l.CurrentVector, kVertices);
  for (int i = 1; i <= kValues; ++i) r.x->p[size_t(i)] = value(gen), r.y->p[size_t(i)] = value(gen);
  for (int i = 1; i <= kVertices; ++i) r.v->p[size_t(i)] = value(gen);
  r.ties = NewVector(r.p, l.VectorList, l.CurrentVector, kValues);
  for (int i = 1; i <= kValues; ++i) r.ties->p[size_t(i)] = double(gen() % 10000);
  r.keepVectors = l.NextVectorNumber;
  NewPartition(r.p, r.p.Partitions.PermutationList, r.perm, kValues, false);
  RandomPermutation(r.p, r.perm->p, kValues);
  r.p.Partitions.CurrentPermutation = r.perm;
}

// Writes the vector to a .vec file and times one read of it (the vector read is disposed).
double TimedVectorRead(Run& r, const vec& v) {
  const std::string name = r.dir + "/big.vec";
  WriteVectorFile(r.p, v, name, 0, true);
  VectorLists& l = r.p.Vectors;
  kazvec keep = l.CurrentVector;
  auto start = std::chrono::steady_clock::now();
  const bool ok = ReadVectorFile(r.p, l.VectorList, name, l.CurrentVector, true);
  const double s = Seconds(start);
  if (ok) DisposeVector(r.p, l.VectorList, l.CurrentVector, false, true);
  l.CurrentVector = keep;
  std::filesystem::remove(name);
  r.p.Form4->Memo1.Clear();
  return ok ? s : 0;
}

// Disposes the vectors and networks a command made.
void Clean(Run& r) {
  VectorLists& l = r.p.Vectors;
  for (;;) {
    kazvec last = l.VectorList;
    while (last && last->nasl) last = last->nasl;
    if (!last || last->oznaka_tabele < r.keepVectors) break;
    l.CurrentVector = last;
    DisposeVector(r.p, l.VectorList, l.CurrentVector, false, true);
  }
  PartitionLists& parts = r.p.Partitions;
  while (parts.PartitionList) {
    parts.CurrentPartition = parts.PartitionList;
    DisposePartition(r.p, parts.PartitionList, parts.CurrentPartition, kPartitionKind, false, true);
  }
  while (parts.PermutationList && parts.PermutationList->nasl) {
    kazclu last = parts.PermutationList;
    while (last->nasl) last = last->nasl;
    DisposePartition(r.p, parts.PermutationList, last, kPermutationKind, false, true);
  }
  parts.CurrentPermutation = r.perm;
  while (r.net && r.net->nasl) {
    Network* last = r.net;
    while (last->nasl) last = last->nasl;
    DisposeNetwork(r.p.nets, last, true);
  }
  r.p.nets.CurrentNetwork = r.net;
  r.p.Form4->Memo1.Clear();
}

// Runs the command with `current` as the current vector and reports its time against the read time.
template <class F>
void Measure(benchmark::State& state, vec* Run::*current, F&& command) {
  Run& r = TheRun();
  if (r.net == nullptr) {
    state.SkipWithError("no network");
    return;
  }
  for (auto _ : state) {
    r.p.Vectors.CurrentVector = r.*current;
    r.p.nets.CurrentNetwork = r.net;
    auto start = std::chrono::steady_clock::now();
    command(r);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["read_s"] = r.readSeconds;
    state.counters["of_read"] = s / r.readSeconds;
    Clean(r);
  }
}

// The read of the two vectors of 10M values that MAKEVECPAR and MAKEVECPERM are measured against.
void BM_ReadVectorFiles(benchmark::State& state) {
  Run& r = TheRun();
  if (r.x == nullptr) {
    state.SkipWithError("no vectors");
    return;
  }
  for (auto _ : state) {
    r.valuesReadSeconds = TimedVectorRead(r, *r.x);
    r.tiesReadSeconds = TimedVectorRead(r, *r.ties);
    state.SetIterationTime(r.valuesReadSeconds);
    state.counters["reals_s"] = r.valuesReadSeconds;
    state.counters["integers_s"] = r.tiesReadSeconds;
  }
}

// Runs the command with `current` as the current vector; its time against the read of that vector.
template <class F>
void MeasureAgainstVectorRead(benchmark::State& state, vec* Run::*current, F&& command) {
  Run& r = TheRun();
  if (r.x == nullptr || r.valuesReadSeconds <= 0 || r.tiesReadSeconds <= 0) {
    state.SkipWithError("no vector read");
    return;
  }
  const double read = current == &Run::ties ? r.tiesReadSeconds : r.valuesReadSeconds;
  for (auto _ : state) {
    r.p.Vectors.CurrentVector = r.*current;
    auto start = std::chrono::steady_clock::now();
    command(r);
    const double s = Seconds(start);
    state.SetIterationTime(s);
    state.counters["vec_read_s"] = read;
    state.counters["of_vec_read"] = s / read;
    Clean(r);
  }
}

#define VECTOR_READ_BENCH(name, current, ...)                                                                  \
  void BM_##name(benchmark::State& state) { MeasureAgainstVectorRead(state, current, [](Run& r) { __VA_ARGS__; }); } \
  BENCHMARK(BM_##name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)

#define VECTOR_BENCH(name, current, ...)                                                         \
  void BM_##name(benchmark::State& state) { Measure(state, current, [](Run& r) { __VA_ARGS__; }); } \
  BENCHMARK(BM_##name)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond)

BENCHMARK(BM_ReadNetworkFile)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadVectorFiles)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// A partition of ten equal intervals and a permutation from 10M values, against the read of the vector:
// reals that are all different, and integers with a thousand ties each.
VECTOR_READ_BENCH(PartitionOfTenIntervals, &Run::x, MakePartitionFromVector(r.p, "#10"));
VECTOR_READ_BENCH(PartitionOfTenIntervalsTies, &Run::ties, MakePartitionFromVector(r.p, "#10"));
VECTOR_READ_BENCH(PermutationFromVector, &Run::x, MakePermutationFromVector(r.p));
VECTOR_READ_BENCH(PermutationFromVectorTies, &Run::ties, MakePermutationFromVector(r.p));

// One vector of 10M values.
VECTOR_BENCH(MultiplyByConstant, &Run::x, MultiplyVectorByConstant(r.p, 2.5));
VECTOR_BENCH(AddConstant, &Run::x, AddConstantToVector(r.p, 2.5));
VECTOR_BENCH(Absolute, &Run::x, AbsoluteOfVector(r.p));
VECTOR_BENCH(SquareRoot, &Run::x, SquareRootOfVector(r.p));
VECTOR_BENCH(Truncate, &Run::x, TruncateVector(r.p));
VECTOR_BENCH(Inverse, &Run::x, InverseOfVector(r.p));
VECTOR_BENCH(NormalizeSum, &Run::x, NormalizeVector(r.p, "Sum"));
VECTOR_BENCH(NormalizeMax, &Run::x, NormalizeVector(r.p, "Max"));
VECTOR_BENCH(Standardize, &Run::x, StandardizeVector(r.p));
VECTOR_BENCH(Exponential, &Run::x, ExponentialOfVector(r.p));
VECTOR_BENCH(Logarithm, &Run::x, LogarithmOfVector(r.p));
VECTOR_BENCH(Power, &Run::x, PowerOfVector(r.p, 1.5));
VECTOR_BENCH(Reorder, &Run::x, ReorderVector(r.p));
VECTOR_BENCH(ConstantVector, &Run::x, MakeConstantVector(r.p, kValues, 3));
// Two vectors of 10M values.
VECTOR_BENCH(AddVectors, &Run::x, AddVectors(r.p, *r.x, *r.y));
VECTOR_BENCH(SubtractVectors, &Run::x, SubtractVectors(r.p, *r.x, *r.y));
VECTOR_BENCH(MultiplyVectors, &Run::x, MultiplyVectors(r.p, *r.x, *r.y));
VECTOR_BENCH(DivideVectors, &Run::x, DivideVectors(r.p, *r.x, *r.y));
VECTOR_BENCH(MinOfVectors, &Run::x, MinMaxOfVectors(r.p, *r.x, *r.y, "Min"));
VECTOR_BENCH(MaxOfVectors, &Run::x, MinMaxOfVectors(r.p, *r.x, *r.y, "Max"));
VECTOR_BENCH(FuseVectors, &Run::x, FuseVectors(r.p, *r.x, *r.y));
VECTOR_BENCH(Correlation, &Run::x, CorrelateVectors(r.p, *r.x, *r.y));
VECTOR_BENCH(Regression, &Run::x, RegressVectors(r.p, *r.x, *r.y));
VECTOR_BENCH(CartesianToPolar, &Run::x, CartesianToPolarVectors(r.p, *r.x, *r.y, true));
VECTOR_BENCH(PolarToCartesian, &Run::x, PolarToCartesianVectors(r.p, *r.x, *r.y, true));
VECTOR_BENCH(ClassifyByThresholds, &Run::x, {
  std::vector<int> classes(size_t(kValues) + 1);
  ClassifyVectorByThresholds(*r.x, classes, kValues, "1 2 3 5 8 13 -1 4 6 7");
});
VECTOR_BENCH(ClassifyByIntervals, &Run::x, {
  std::vector<int> classes(size_t(kValues) + 1);
  ClassifyVectorByIntervals(r.p, *r.x, classes, kValues, 0.5, 0.01);
});
VECTOR_BENCH(TwoModeNetworkRow, &Run::x, MakeTwoModeNetworkFromVector(r.p, true));
// For comparison: an empty network of the same 10,000,001 default vertices.
VECTOR_BENCH(NewNetworkOfTheSameSize, &Run::x, NewCurrentNetwork(r.p.nets, kValues + 1, 1));
// The network of 1M vertices and 10M lines with a vector of 1M values.
VECTOR_BENCH(SumNeighboursAll, &Run::v, { r.p.nets.DirectionMode = DirAll; SumNeighbourValues(r.p, true, true); });
VECTOR_BENCH(SumNeighboursIn, &Run::v, { r.p.nets.DirectionMode = DirIn; SumNeighbourValues(r.p, false, true); });
VECTOR_BENCH(MinNeighboursOut, &Run::v, {
  r.p.nets.DirectionMode = DirOut;
  MinMaxNeighbourValues(r.p, false, "Min", true);
});
VECTOR_BENCH(SumLineValuesAll, &Run::v, { r.p.nets.DirectionMode = DirAll; SumNeighbourValues(r.p, false, false); });
VECTOR_BENCH(MaxLineValuesAll, &Run::v, {
  r.p.nets.DirectionMode = DirAll;
  MinMaxNeighbourValues(r.p, false, "Max", false);
});
VECTOR_BENCH(NetworkTimesVector, &Run::v, MultiplyNetworkByVector(r.p, 1));
VECTOR_BENCH(GetLoops, &Run::v, GetLoopsVector(r.p));
VECTOR_BENCH(GetAllCoordinates, &Run::v, GetAllCoordinateVectors(r.p));
VECTOR_BENCH(PutCoordinateRadiusInPlace, &Run::v, PutCoordinateFromVector(r.p, 4, false));
VECTOR_BENCH(LineValuesFromVectorInPlace, &Run::v, SetLineValuesFromVectors(r.p, *r.v, *r.v, 3, false));
VECTOR_BENCH(VectorTimesNetworkCopy, &Run::v, MultiplyLineValuesByVector(r.p, 1));
VECTOR_BENCH(PutLoopsInPlace, &Run::v, PutLoopsFromVector(r.p, false, true));

}  // namespace

BENCHMARK_MAIN();
