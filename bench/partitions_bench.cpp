// The commands on partitions and permutations on 1,000,000 and 10,000,000 vertices: partitions of
// 1,000,000 random classes each (so that Intersection meets about as many pairs as vertices), a random
// permutation, and a 0/1 partition for Merge. Each iteration makes the command's result and disposes it.
// Intersection is also timed once against the read of one of its partitions from its file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/application.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/readfor.h"
#include "model/reportwindow.h"
#include "partitions/compositions.h"
#include "partitions/partcombine.h"
#include "partitions/partcommands.h"
#include "partitions/permcommands.h"
#include "run/program.h"
#include "toolkit/headless/headless.h"

namespace {

using namespace tulvo;

constexpr int kClasses = 1000000;

struct Fixture {
  tk::ScriptedDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  Application p{dialogs, clock, events};
  std::string dir;
  kazclu c1 = nullptr, c2 = nullptr, c3 = nullptr, small = nullptr, perm = nullptr;
  int n;

  explicit Fixture(int size) : n(size) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tulvo-partbench-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    dir = mkdtemp(buf.data());
    p.state.WorkingDir = p.state.NetDir = dir;
    p.state.LogFile.clear();
    PartitionLists& l = p.Partitions;
    tk::Random r;
    r.seed = 2028;
    NewPartition(p, l.PartitionList, c1, n, true);
    NewPartition(p, l.PartitionList, c2, n, true);
    NewPartition(p, l.PartitionList, c3, n, true);
    for (int i = 1; i <= n; ++i) {
      c1->p[size_t(i)] = int(r.Next(kClasses)) + 1;
      c2->p[size_t(i)] = int(r.Next(kClasses)) + 1;
      c3->p[size_t(i)] = int(r.Next(2));
    }
    // The partition of the vertices of the classes 1..kClasses/2 of c2, for Insert.
    int m = 0;
    for (int i = 1; i <= n; ++i) m += c2->p[size_t(i)] <= kClasses / 2;
    NewPartition(p, l.PartitionList, small, m, true);
    NewPartition(p, l.PermutationList, perm, n, false);
    RandomPermutation(p, perm->p, n);
  }
  ~Fixture() { std::filesystem::remove_all(dir); }

  // Makes the operands current again and disposes the result of the last command.
  void Reset() {
    PartitionLists& l = p.Partitions;
    while (l.PartitionList && PartitionCount() > 4) {
      kazclu last = l.PartitionList;
      while (last->nasl) last = last->nasl;
      DisposePartition(p, l.PartitionList, last, kPartitionKind, false, true);
    }
    while (l.PermutationList && l.PermutationList->nasl) {
      kazclu last = l.PermutationList;
      while (last->nasl) last = last->nasl;
      DisposePartition(p, l.PermutationList, last, kPermutationKind, false, true);
    }
    l.CurrentPartition = c1;
    l.CurrentPermutation = perm;
    p.Form4->Memo1.Clear();
  }
  int PartitionCount() const {
    int k = 0;
    for (kazclu c = p.Partitions.PartitionList; c; c = c->nasl) ++k;
    return k;
  }
};

Fixture& Shared(int n) {
  static std::map<int, std::unique_ptr<Fixture>> fixtures;
  if (!fixtures.count(n)) {
    fixtures.clear();  // one size in memory at a time
    fixtures[n] = std::make_unique<Fixture>(n);
  }
  return *fixtures[n];
}

template <class Command>
void Run(benchmark::State& state, Command command) {
  Fixture& f = Shared(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    f.Reset();
    state.ResumeTiming();
    command(f);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

#define PART_BENCH(name, body)                                          \
  void BM_##name(benchmark::State& state) { Run(state, [](Fixture& f) { body; }); } \
  BENCHMARK(BM_##name)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)

PART_BENCH(Binarize, BinarizePartition(f.p, f.p.Partitions.CurrentPartition, "[1-500000,750000]"));
PART_BENCH(FuseClusters, FuseClusters(f.p, f.p.Partitions.CurrentPartition, "[1-500000]", 7));
PART_BENCH(Canonical, CanonizePartition(f.p, false));
PART_BENCH(CanonicalByFrequencies, CanonizeByFrequencies(f.p));
PART_BENCH(Constant, MakeConstantPartition(f.p, f.n, 3));
PART_BENCH(Random, MakeRandomPartition(f.p, f.n, 1000));
PART_BENCH(RandomTwoMode, MakeRandomTwoModePartition(f.p, f.n / 2, f.n - f.n / 2, 100, 100));
PART_BENCH(MakePermutation, MakePermutationFromPartition(f.p, f.p.Partitions.CurrentPermutation));
PART_BENCH(RandomPermutation, MakeRandomPermutation(f.p, f.n));
PART_BENCH(RandomTwoModePermutation, MakeRandomTwoModePermutation(f.p, f.n, f.n / 3));
PART_BENCH(Identity, MakeIdentityPermutation(f.p, f.n));
PART_BENCH(Inverse, MakeInversePermutation(f.p));
PART_BENCH(Mirror, MakeMirrorPermutation(f.p));
PART_BENCH(FusePermutations, FusePermutations(f.p, *f.perm, *f.perm));
PART_BENCH(Reorder, ReorderPartition(f.p));
PART_BENCH(MakePartition, MakePartitionFromPermutation(f.p, 1000));
PART_BENCH(Extract, ExtractPartition(f.p, *f.c1, *f.c2, "[1-500000]"));
PART_BENCH(Merge, MergePartitions(f.p, *f.c1, *f.c2, *f.c3));
PART_BENCH(Cover, CoverPartition(f.p, *f.c1, *f.c3, 5));
PART_BENCH(Add, AddPartitions(f.p, *f.c1, *f.c2));
PART_BENCH(Min, MinPartitions(f.p, *f.c1, *f.c2));
PART_BENCH(Max, MaxPartitions(f.p, *f.c1, *f.c2));
PART_BENCH(FusePartitions, FusePartitions(f.p, *f.c1, *f.c2));
PART_BENCH(Expand, ExpandPartition(f.p, *f.c3, *f.c2, 0));
PART_BENCH(Insert, (f.p.Partitions.CurrentPartition = f.small, InsertPartition(f.p, *f.c1, *f.c2, "[1-500000]")));
PART_BENCH(Intersection, IntersectPartitions(f.p, *f.c1, *f.c2));
// The same with the report silenced (as in Repeat Last Command): the pairs alone, without the report line
// written for each new class.
PART_BENCH(IntersectionSilenced, (f.p.Form9->Button4.Tag = 1, IntersectPartitions(f.p, *f.c1, *f.c2),
                                  f.p.Form9->Button4.Tag = 0));
// Intersection of the two partitions of 10M vertices, with the report and silenced, against the read of
// the first from its .clu file in the same run ("of_read").
void BM_IntersectionAgainstRead(benchmark::State& state) {
  Fixture& f = Shared(10000000);
  const bool silenced = state.range(0) != 0;
  for (auto _ : state) {
    f.Reset();
    const std::string name = f.dir + "/big.clu";
    WritePartitionFile(f.p, *f.c1, name, true, true);
    auto start = std::chrono::steady_clock::now();
    kazclu read = nullptr;
    const bool ok = ReadPartitionFile(f.p, f.p.Partitions.PartitionList, name, read, true, true);
    const double readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove(name);
    if (!ok) {
      state.SkipWithError("the partition was not read");
      break;
    }
    f.Reset();
    f.p.Form9->Button4.Tag = silenced ? 1 : 0;
    start = std::chrono::steady_clock::now();
    IntersectPartitions(f.p, *f.c1, *f.c2);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.p.Form9->Button4.Tag = 0;
    state.SetIterationTime(s);
    state.counters["read_s"] = readSeconds;
    state.counters["of_read"] = s / readSeconds;
    state.counters["classes"] = double(f.p.Partitions.CurrentPartition->p.empty() ? 0 : *std::max_element(
        f.p.Partitions.CurrentPartition->p.begin(), f.p.Partitions.CurrentPartition->p.end()));
  }
}
BENCHMARK(BM_IntersectionAgainstRead)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

PART_BENCH(PartitionTimesPermutation, ComposePartitionPermutation(f.p));
PART_BENCH(PermutationTimesPartition, ComposePermutationPartition(f.p));
PART_BENCH(PartitionTimesPartition, ComposePartitionPartition(f.p, *f.c1, *f.c2));
PART_BENCH(PermutationTimesPermutation, ComposePermutations(f.p, *f.perm, *f.perm));

}  // namespace

BENCHMARK_MAIN();
