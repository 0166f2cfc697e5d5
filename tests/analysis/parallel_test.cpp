// The analyses that split their work over threads give on one thread and on several the same compact
// adjacency, the same weak and strong components and the same cores, on random networks large enough to
// be split (arcs, edges, loops, parallel lines), also after lines were deleted (free slots in the pool).
// Weak components are also checked against a breadth-first search.
#include <gtest/gtest.h>

#include <queue>
#include <random>

#include "analysis/components.h"
#include "analysis/cores.h"
#include "analysis/walks.h"
#include "analysis_testing.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using testing::RandomNetwork;
using testing::TestRun;

struct Results {
  std::vector<uint64_t> first;
  std::vector<int32_t> other;
  std::vector<int> weak, strong, coresAll, coresIn, coresOut;
  int weakCount = 0, strongCount = 0;
  bool operator==(const Results&) const = default;
};

Results Analyse(TestRun& t, int threads) {
  tk::ScopedThreadCount count(threads);
  Program& p = t.p;
  const Network& net = *p.nets.CurrentNetwork;
  Results r;
  for (int dir : {DirIn, DirOut, DirAll}) {
    LineWalks w;
    CollectNeighbours(net, dir, w);
    r.first.insert(r.first.end(), w.first.begin(), w.first.end());
    r.other.insert(r.other.end(), w.other.begin(), w.other.end());
  }
  int largest = 0;
  r.weakCount = FindComponents(p, r.weak, 2, 1, largest, false);
  kazclu part = nullptr;
  r.strongCount = ComputeComponentPartition(p, part, 1, 2, false);
  r.strong = part->p;
  for (auto [dir, out] : {std::pair{DirAll, &r.coresAll}, {DirIn, &r.coresIn}, {DirOut, &r.coresOut}}) {
    p.nets.DirectionMode = dir;
    ComputeCorePartition(p, part);
    *out = part->p;
  }
  return r;
}

// Weak components numbered by their smallest vertex, by breadth-first search.
std::vector<int> WeakByBreadthFirst(const Network& net) {
  const int n = net.dimen;
  std::vector<std::vector<int>> adj(size_t(n) + 1);
  ForEachLine(net, [&](LineRef, const Line& L) {
    adj[size_t(L.i)].push_back(L.j);
    adj[size_t(L.j)].push_back(L.i);
  });
  std::vector<int> comp(size_t(n) + 1, 0);
  int c = 0;
  for (int s = 1; s <= n; ++s) {
    if (comp[size_t(s)]) continue;
    comp[size_t(s)] = ++c;
    std::queue<int> q;
    q.push(s);
    while (!q.empty()) {
      int v = q.front();
      q.pop();
      for (int u : adj[size_t(v)])
        if (!comp[size_t(u)]) comp[size_t(u)] = c, q.push(u);
    }
  }
  return comp;
}

TEST(AnalysesInParallel, OneThreadAndSeveralAgree) {
  std::mt19937 gen(33);
  for (int round = 0; round < 4; ++round) {
    TestRun t;
    const int n = round < 2 ? 300 : 40000;
    Network& net = RandomNetwork(t, gen, n, round == 1 ? 70000 : 90000, round * 0.3, true);
    if (round == 3) {  // free slots in the pool, and the list of all lines no longer the pool in order
      for (int k = 0; k < 500; ++k) {
        const Line L = net.line(LineRef(1 + gen() % (net.PoolSize() - 1)));
        if (L.i == 0) continue;
        int a = L.i, b = L.j;
        if (!L.edge && !L.smer) std::swap(a, b);
        DeleteLine(net, a, b, L.nnum, L.edge, L.val);
      }
      AddLine(net, 1, 2, 1, 1, 1, false);
    }
    const Results one = Analyse(t, 1);
    EXPECT_TRUE(one == Analyse(t, 3)) << "round " << round;
    EXPECT_TRUE(one == Analyse(t, 8)) << "round " << round;
    std::vector<int> expected = WeakByBreadthFirst(net);
    EXPECT_EQ(std::vector<int>(one.weak.begin() + 1, one.weak.end()),
              std::vector<int>(expected.begin() + 1, expected.end()))
        << "round " << round;
  }
}

}  // namespace
}  // namespace tulvo
