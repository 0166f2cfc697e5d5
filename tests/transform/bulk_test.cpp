// The transforms that work on the lines in bulk (gathered arrays, several threads) against plain
// references written here line by line: keeping the k extreme arcs per vertex, sorting the list of all
// lines, copies and the 2-mode transpose, and deleting marked lines, on random networks whose lists are
// not in the order of the pool (lines sorted, lists reordered, free slots from deletions).
#include <algorithm>
#include <random>
#include <vector>

#include "model/netcopy.h"
#include "model/state.h"
#include "toolkit/parallel.h"
#include "transform/additions.h"
#include "transform/direction.h"
#include "transform/removals.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// The lines of the list of all lines, and every vertex's list in its walk order from its oldest line.
struct Snapshot {
  std::vector<LineRef> all;
  std::vector<std::vector<LineRef>> at;
};
Snapshot Take(const Network& net) {
  Snapshot s;
  ForEachLine(net, [&](LineRef e, const Line&) { s.all.push_back(e); });
  s.at.resize(size_t(net.dimen) + 1);
  for (int v = 1; v <= net.dimen; ++v) {
    const LineRef start = net.vl[size_t(v)];
    for (LineRef e = FirstLineInOrder(net, start, v, DirAll); e; e = NextLineInOrder(net, start, e, v, DirAll))
      s.at[size_t(v)].push_back(e);
  }
  return s;
}

// n vertices and m random arcs with values 1..5 (many equal ones) and some loops; then, by `mess`, the
// list of all lines sorted by value, the vertex lists reordered by neighbour, and lines deleted (free
// slots in the pool).
Network& RandomNetwork(TestRun& t, int n, int m, unsigned seed, int mess) {
  std::mt19937 gen(seed);
  NewCurrentNetwork(t.p.nets, n, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  for (int x = 0; x < m; ++x) {
    const int a = 1 + int(gen() % unsigned(n)), b = gen() % 17 == 0 ? a : 1 + int(gen() % unsigned(n));
    AddLine(net, a, b, 1, 1 + int(gen() % 2), double(1 + gen() % 5), false);
  }
  if (mess & 1) SortLinesByValue(t.p, false, 2);
  if (mess & 2) SortLinesAroundVertices(t.p, false, false, false);
  if (mess & 4) RemoveLinesByValue(t.p, false, 2, 2);
  return net;
}

// Keeping the m extreme output arcs, as the lists would be built one line at a time: every line of the
// list of all lines is inserted into the lists of its ends before the first line that it does not come
// after (ascending: the first of at least its value), then the output arcs after the m-th go.
Snapshot KeepExtremeReference(const Network& net, int m, int order, bool ties, bool& gone) {
  const Snapshot old = Take(net);
  Snapshot s;
  s.at.resize(old.at.size());
  for (LineRef e : old.all) {
    const Line& L = net.line(e);
    for (int end = 0; end < (L.i == L.j ? 1 : 2); ++end) {
      const int v = end == 0 ? L.i : L.j;
      auto& list = s.at[size_t(v)];
      auto it = std::find_if(list.begin(), list.end(), [&](LineRef y) {
        return order == 1 ? net.line(y).val >= L.val : net.line(y).val <= L.val;
      });
      list.insert(it, e);
    }
  }
  std::vector<char> goes(net.PoolSize(), 0);
  gone = false;
  if (m > 0) {
    for (int v = 1; v <= net.dimen; ++v) {
      int j = 0;
      double kth = 0;
      for (LineRef e : s.at[size_t(v)]) {
        if (!LineGoesOut(net.line(e), v)) continue;
        if (++j == m) kth = net.line(e).val;
        if (j > m && !(ties && net.line(e).val == kth)) goes[e] = gone = true;
      }
    }
  }
  auto keep = [&](LineRef e) { return !goes[e] && (!gone || net.line(e).k >= 1); };
  for (LineRef e : old.all)
    if (keep(e)) s.all.push_back(e);
  for (auto& list : s.at) list.erase(std::remove_if(list.begin(), list.end(), [&](LineRef e) { return !keep(e); }), list.end());
  return s;
}

TEST(BulkTransforms, KeepingExtremeArcsEqualsInsertingLineByLine) {
  struct Case {
    int n, m, keep, order;
    bool ties;
    int mess, threads;
  };
  const std::vector<Case> cases = {
      {6, 30, 2, 2, false, 0, 1},    {6, 30, 1, 1, true, 1, 1},     {5, 40, 3, 2, true, 3, 1},
      {4, 12, 0, 1, false, 2, 1},    {7, 50, 2, 1, false, 7, 1},    {3, 6, 9, 2, false, 0, 1},
      {3000, 80000, 3, 2, false, 3, 4}, {2000, 90000, 2, 1, true, 5, 4}};
  unsigned seed = 11;
  for (const Case& c : cases) {
    for (int round = 0; round < (c.n < 100 ? 12 : 1); ++round) {
      tk::ScopedThreadCount threads(c.threads);
      TestRun t;
      Network& net = RandomNetwork(t, c.n, c.m, ++seed, c.mess);
      // A line whose mark is already 0 goes with the others, but only when some line goes.
      if (round % 3 == 1) AddLine(net, 1, c.n, 0, 1, 3, false);
      bool gone = false;
      const Snapshot want = KeepExtremeReference(net, c.keep, c.order, c.ties, gone);
      ASSERT_TRUE(KeepExtremeLinesAroundVertices(t.p, false, c.keep, c.order, c.ties));
      const Snapshot got = Take(net);
      EXPECT_EQ(got.all, want.all) << "seed " << seed;
      EXPECT_EQ(got.at, want.at) << "seed " << seed;
      bool allOnes = true;
      ForEachLine(net, [&](LineRef, const Line& L) { allOnes = allOnes && L.k == 1; });
      if (gone) EXPECT_TRUE(allOnes);
      EXPECT_EQ(CheckNetwork(net), "") << "seed " << seed;
    }
  }
}

TEST(BulkTransforms, SortingTheListOfAllLinesIsOneStableSort) {
  for (int threads : {1, 4}) {
    tk::ScopedThreadCount scoped(threads);
    TestRun t;
    Network& net = RandomNetwork(t, 3000, 90000, 5, 6);
    const Snapshot old = Take(net);
    std::vector<LineRef> want = old.all;
    std::stable_sort(want.begin(), want.end(), [&](LineRef x, LineRef y) { return net.line(x).val < net.line(y).val; });
    SortLinesByValue(t.p, false, 1);
    const Snapshot got = Take(net);
    EXPECT_EQ(got.all, want);
    EXPECT_EQ(got.at, old.at);  // the vertex lists stay
    EXPECT_EQ(CheckNetwork(net), "");
  }
}

// Lines as their ends, direction, value and relation, for comparing two networks.
std::vector<std::string> Described(const Network& net, const std::vector<LineRef>& lines) {
  std::vector<std::string> out;
  for (LineRef e : lines) out.push_back(Describe(net, e));
  return out;
}

// Every vertex's lines in the order of the list of all lines, in one pass over it (a loop once).
std::vector<std::vector<LineRef>> ListsInLineOrder(const Network& net, const std::vector<LineRef>& all) {
  std::vector<std::vector<LineRef>> at(size_t(net.dimen) + 1);
  for (LineRef e : all) {
    const Line& L = net.line(e);
    if (L.i >= 1 && L.i <= net.dimen) at[size_t(L.i)].push_back(e);
    if (L.j != L.i && L.j >= 1 && L.j <= net.dimen) at[size_t(L.j)].push_back(e);
  }
  return at;
}

TEST(BulkTransforms, CopiesAndTheTwoModeTransposeKeepTheListOrder) {
  for (int mess : {0, 1, 5, 7}) {
    tk::ScopedThreadCount threads(4);
    TestRun t;
    Network& net = RandomNetwork(t, 2500, 90000, 40 + unsigned(mess), mess);
    const Snapshot old = Take(net);
    const std::vector<std::string> oldLines = Described(net, old.all);
    // A copy holds the lines in the same order, and every vertex's list in the order of the list of all
    // lines, as adding them one by one gives.
    ASSERT_TRUE(CopyNetworkAddVertices(t.p, t.p.nets.CurrentNetwork, 3));
    Network& copy = *t.p.nets.CurrentNetwork;
    const Snapshot c = Take(copy);
    EXPECT_EQ(Described(copy, c.all), oldLines) << "mess " << mess;
    const std::vector<std::vector<LineRef>> copyAt = ListsInLineOrder(copy, c.all);
    for (int v = 1; v <= copy.dimen; ++v)
      ASSERT_EQ(c.at[size_t(v)], copyAt[size_t(v)]) << "mess " << mess << " vertex " << v;
    EXPECT_EQ(CheckNetwork(copy), "");
    // The 2-mode transpose of the first 1000 vertices as rows: rows move behind the 1500 columns, and
    // every arc is turned round.
    t.p.nets.CurrentNetwork = &net;
    net.dimen2 = 1000;
    TransposeTwoModeNetwork(t.p, t.p.nets.CurrentNetwork);
    Network& tr = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(tr.dimen2, 1500);
    auto moved = [](int v) { return v <= 1000 ? v + 1500 : v - 1000; };
    std::vector<std::string> want;
    for (LineRef e : old.all) {
      const Line& L = net.line(e);
      int tail, head;
      GetArcEnds(L, tail, head);
      const int a = moved(head), b = moved(tail);
      std::string s = IntToText(a) + "->" + IntToText(b);
      if (L.nnum != 1) s += " r" + IntToText(L.nnum);
      want.push_back(s + " " + IntToText(int(L.val)));
    }
    const Snapshot r = Take(tr);
    EXPECT_EQ(Described(tr, r.all), want) << "mess " << mess;
    const std::vector<std::vector<LineRef>> trAt = ListsInLineOrder(tr, r.all);
    for (int v = 1; v <= tr.dimen; ++v)
      ASSERT_EQ(r.at[size_t(v)], trAt[size_t(v)]) << "mess " << mess << " vertex " << v;
    EXPECT_EQ(CheckNetwork(tr), "");
  }
}

TEST(BulkTransforms, DeletingOnSeveralThreadsKeepsEveryListsOrder) {
  tk::ScopedThreadCount threads(4);
  TestRun t;
  Network& net = RandomNetwork(t, 2000, 90000, 77, 3);
  const Snapshot old = Take(net);
  std::vector<char> goes(net.PoolSize(), 0);
  for (LineRef e : old.all) goes[e] = net.line(e).val >= 4;
  RemoveLinesByValue(t.p, false, 3.5, InfiniteReal);
  const Snapshot got = Take(net);
  auto kept = [&](std::vector<LineRef> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](LineRef e) { return goes[e] != 0; }), v.end());
    return v;
  };
  EXPECT_EQ(got.all, kept(old.all));
  for (int v = 1; v <= net.dimen; ++v) ASSERT_EQ(got.at[size_t(v)], kept(old.at[size_t(v)])) << "vertex " << v;
  EXPECT_EQ(CheckNetwork(net), "");
}

}  // namespace
}  // namespace tulvo
