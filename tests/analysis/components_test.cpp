/*
 * Checks strong, weak, periodic and bi-connected components, first on small networks worked out by
 * hand and then on random ones. For the random networks the answer is computed a second time by
 * slow, plain means: reachability from each vertex, closed walks, or the removal of one vertex.
 * The searches number their components in order of completion, so numberings are brought to order
 * of first appearance before they are compared. Seeds are fixed, so a failing round can be
 * repeated.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>

#include "analysis/components.h"
#include "analysis_testing.h"
#include "model/intlist.h"
#include "model/utils.h"

namespace tulvo {
namespace {

using testing::L;
using testing::LogLines;
using testing::MakeNetwork;
using testing::RandomNetwork;
using testing::ReportLines;
using testing::TestRun;
using testing::Values;

// ---------------------------------------------------------------- brute-force references

// reach[v][w]: w can be reached from v along lines in the direction (an edge both ways).
std::vector<std::vector<bool>> Reachability(const Network& net, int dir) {
  const int n = net.dimen;
  std::vector<std::vector<bool>> reach(size_t(n) + 1, std::vector<bool>(size_t(n) + 1, false));
  // Runs a separate search from each vertex, with all arrays sized n + 1 because vertices count
  // from 1.
  for (int s = 1; s <= n; ++s) {
    std::vector<int> todo{s};
    // A vertex reaches itself without a line, which is what makes an isolated vertex a component
    // of its own.
    reach[size_t(s)][size_t(s)] = true;
    while (!todo.empty()) {
      int v = todo.back();
      todo.pop_back();
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, dir); e; e = NextLineAt(net, t, e, v, dir)) {
        int w = OtherLineEnd(net.line(e), v);
        // Marking and pushing both belong to the condition, joined by the comma, so a vertex
        // enters the stack at most once per start.
        if (!reach[size_t(s)][size_t(w)]) reach[size_t(s)][size_t(w)] = true, todo.push_back(w);
      }
    }
  }
  return reach;
}

// Components by mutual reachability, numbered by first appearance, 0 below the minimum size.
std::vector<int> BruteComponents(const Network& net, int dir, int minSize, int& count, int& largest) {
  const int n = net.dimen;
  auto reach = Reachability(net, dir);
  std::vector<int> result(size_t(n) + 1, 0);
  std::vector<bool> done(size_t(n) + 1, false);
  count = largest = 0;
  // Going through the vertices in ascending order is what numbers the components by first
  // appearance.
  for (int v = 1; v <= n; ++v) {
    if (done[size_t(v)]) continue;
    std::vector<int> members;
    for (int w = 1; w <= n; ++w)
      if (reach[size_t(v)][size_t(w)] && reach[size_t(w)][size_t(v)]) members.push_back(w), done[size_t(w)] = true;
    // Comes after the members are marked done but before the count goes up, so a small component
    // is not visited again, keeps 0 and uses up no number. In the cycle with a tail and minimum 2,
    // vertex 4 stays 0 and the count is 1.
    if (int(members.size()) < minSize) continue;
    ++count;
    largest = std::max(largest, int(members.size()));
    for (int w : members) result[size_t(w)] = count;
  }
  return result;
}

// Works on its own copy, so source and target may be the same array; the size passed leaves out
// the unused element 0.
std::vector<int> Canonical(std::vector<int> a) {
  CanonicalRenumber(a, a, int(a.size()) - 1, false);
  return a;
}

// ---------------------------------------------------------------- strong and weak components

// 1 -> 2 -> 3 -> 1 and 3 -> 4.
Network& CycleWithTail(TestRun& t) { return MakeNetwork(t, 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}}); }

TEST(Components, StrongComponentsAreRenumberedByFirstAppearance) {
  TestRun t;
  CycleWithTail(t);
  std::vector<int> raw;
  int largest = 0;
  // FindComponents returns raw numbers in order of completion, which ComputeComponentPartition
  // below turns into 1, 1, 1, 2. Kind 1 is strong and 2 is weak.
  EXPECT_EQ(FindComponents(t.p, raw, 1, 1, largest, false), 2);
  EXPECT_EQ(Values(raw), (std::vector<int>{2, 2, 2, 1}));  // {4} is completed first
  EXPECT_EQ(largest, 3);

  EXPECT_EQ(ComputeComponentPartition(t.p, t.p.Partitions.CurrentPartition, 1, 1, true), 2);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 2}));
}

TEST(Components, SmallComponentsGetZeroAndTheLargestIsReported) {
  TestRun t;
  CycleWithTail(t);
  // Passed by reference: the call sets it to the new partition, which also becomes the current
  // one.
  kazclu part = nullptr;
  EXPECT_EQ(ComputeComponentPartition(t.p, part, 1, 2, true), 1);
  EXPECT_EQ(part, t.p.Partitions.CurrentPartition);
  EXPECT_EQ(Values(part->p), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(part->vsebina, "1. Strong Components of N1 [>=2] (4, comp.=1)");
  // Results 1 to 3 hold the number of components, the size of the largest and its share of the
  // vertices, here 3 / 4 = 0.75.
  EXPECT_EQ(t.p.CommandResults[1], 1);
  EXPECT_EQ(t.p.CommandResults[2], 3);
  EXPECT_DOUBLE_EQ(t.p.CommandResults[3], 0.75);
  std::vector<std::string> r = ReportLines(t);
  ASSERT_GE(r.size(), 7u);
  EXPECT_EQ(r[2], "Strong Components");
  EXPECT_EQ(r[5], " Number of components: 1");
  EXPECT_EQ(r[6], " Size of the largest component: 3 vertices (75.000%).");
  EXPECT_EQ(LogLines(t), (std::vector<std::string>{"Msg Strong Components", "C 1 COMP 1 [1] [2] (4)"}));
}

TEST(Components, WeakComponentsIgnoreDirections) {
  TestRun t;
  CycleWithTail(t);
  EXPECT_EQ(ComputeComponentPartition(t.p, t.p.Partitions.CurrentPartition, 2, 1, true), 1);
  EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Weak Components of N1 [>=1] (4, comp.=1)");
  EXPECT_EQ(LogLines(t).back(), "C 1 COMP 1 [2] [1] (4)");
  EXPECT_EQ(ReportLines(t)[2], "Weak Components");
}

TEST(Components, TitleAndMacroLineOfALargerNetwork) {
  // Strong components of at least two vertices: the cycles on 1-2, 3-5, 6-7, 8-9 and 10-11.
  TestRun t;
  std::vector<L> lines;
  for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 2}, {3, 5}, {6, 7}, {8, 9}, {10, 11}}) {
    // Chains a to b and closes the chain with an arc back, so the pair 3, 5 gives 3 -> 4 -> 5 ->
    // 3.
    for (int v = a; v < b; ++v) lines.push_back({v, v + 1});
    lines.push_back({b, a});
  }
  for (int v = 12; v <= 40; ++v) lines.push_back({v - 1, v});  // a path joins everything, no cycle
  MakeNetwork(t, 40, lines);
  PartitionLists& l = t.p.Partitions;
  // Two partitions already in the list make the result number 3, in its title and in the macro
  // line.
  for (int k = 0; k < 2; ++k) NewPartition(t.p, l.PartitionList, l.CurrentPartition, 40, true);
  EXPECT_EQ(ComputeComponentPartition(t.p, t.p.Partitions.CurrentPartition, 1, 2, true), 5);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "3. Strong Components of N1 [>=2] (40, comp.=5)");
  EXPECT_EQ(LogLines(t).back(), "C 3 COMP 1 [1] [2] (40)");
  EXPECT_EQ(ComputeComponentPartition(t.p, t.p.Partitions.CurrentPartition, 1, 2, false), 5);
  EXPECT_EQ(LogLines(t).back(), "Msg Strong Components");  // no macro line
}

TEST(Components, EdgesJoinBothWaysAndLoopsJoinNothing) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2, true}, {3, 3}});
  std::vector<int> c;
  int largest = 0;
  EXPECT_EQ(FindComponents(t.p, c, 1, 1, largest, false), 2);
  // Compares the numbers with one another and not with fixed values, since the raw numbering
  // follows the order of completion.
  EXPECT_EQ(c[1], c[2]);
  EXPECT_NE(c[3], c[1]);
  EXPECT_EQ(FindComponents(t.p, c, 1, 3, largest, false), 0);
  EXPECT_EQ(Values(c), (std::vector<int>{0, 0, 0}));
  // The largest size covers components that pass the minimum, so it is 0 when none does.
  EXPECT_EQ(largest, 0);
}

TEST(Components, NetworkWithoutLinesHasOneComponentPerVertex) {
  TestRun t;
  MakeNetwork(t, 3, {});
  for (int kind : {1, 2}) {
    EXPECT_EQ(ComputeComponentPartition(t.p, t.p.Partitions.CurrentPartition, kind, 1, false), 3);
    EXPECT_EQ(Values(t.p.Partitions.CurrentPartition->p), (std::vector<int>{1, 2, 3}));
  }
}

TEST(Components, AgreeWithMutualReachabilityOnRandomNetworks) {
  std::mt19937 gen(11);
  for (int round = 0; round < 60; ++round) {
    TestRun t;
    const int n = 1 + int(gen() % 25);
    const Network& net = RandomNetwork(t, gen, n, int(gen() % (2 * n + 1)), round % 4 == 0 ? 0.3 : 0.05);
    for (int kind : {1, 2}) {
      const int minSize = 1 + int(gen() % 3);
      int count = 0, largest = 0;
      // Weak components come from the same reference: with lines followed in both directions,
      // reachability is mutual anyway.
      std::vector<int> want = BruteComponents(net, kind == 1 ? DirOut : DirAll, minSize, count, largest);
      ASSERT_EQ(ComputeComponentPartition(t.p, t.p.Partitions.CurrentPartition, kind, minSize, false), count);
      ASSERT_EQ(t.p.Partitions.CurrentPartition->p, want) << "round " << round << " kind " << kind;
      ASSERT_EQ(t.p.CommandResults[2], largest);
      // The raw numbers of the search give the same pieces.
      std::vector<int> raw;
      int rawLargest = 0;
      ASSERT_EQ(FindComponents(t.p, raw, kind, minSize, rawLargest, false), count);
      ASSERT_EQ(Canonical(raw), want);
    }
  }
}

TEST(Components, ProgressLinesOfAVeryLargeNetwork) {
  TestRun t;
  Network* net = nullptr;
  // One vertex more than a million, and no lines.
  NewNetwork(t.p.nets, net, 1000001, 0);
  t.p.nets.CurrentNetwork = net;
  // Times are in days, so 11.0 / 86400 puts the last progress message eleven seconds back and
  // makes the next one due at once.
  t.p.LastProgressTime = t.clock.now - 11.0 / 86400;
  std::vector<int> c;
  int largest = 0;
  EXPECT_EQ(FindComponents(t.p, c, 2, 1, largest, true), 1000001);
  EXPECT_EQ(ReportLines(t), (std::vector<std::string>{"   0.00% finished. Time spent: 0:00:00", " 100.00% finished."}));
  // The same search with reporting off finds the same count and leaves the report at its two
  // lines.
  EXPECT_EQ(FindComponents(t.p, c, 2, 1, largest, false), 1000001);
  EXPECT_EQ(ReportLines(t).size(), 2u);
}

// ---------------------------------------------------------------- periodic components

std::vector<int> Periodic(TestRun& t, int minSize) {
  // The partition made by the call is the current one afterwards, and its classes are returned
  // from vertex 1 on.
  ComputePeriodicComponents(t.p, minSize);
  return Values(t.p.Partitions.CurrentPartition->p);
}

TEST(PeriodicComponents, CyclesSplitIntoClassesByDistanceModuloThePeriod) {
  {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}, {2, 3}, {3, 1}});
    // The one cycle has length 3, so the period is 3 and each vertex is a class by itself.
    EXPECT_EQ(Periodic(t, 1), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(t.p.CommandResults[1], 3);
    EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "1. Periodic Strong Components of N1 [>=1] (3, comp.=3)");
    EXPECT_EQ(LogLines(t), (std::vector<std::string>{"Msg Periodic Strong Components", "C 1 COMPPER 1 [1] (3)"}));
  }
  {
    TestRun t;  // the chord 2 -> 1 closes a cycle of length 2: period 1
    MakeNetwork(t, 3, {{1, 2}, {2, 3}, {3, 1}, {2, 1}});
    EXPECT_EQ(Periodic(t, 1), (std::vector<int>{1, 1, 1}));
  }
  {
    TestRun t;  // 3 is completed first; then the component of period 2 rooted at 1
    MakeNetwork(t, 3, {{1, 2}, {2, 1}, {2, 3}});
    EXPECT_EQ(Periodic(t, 1), (std::vector<int>{2, 3, 1}));
    // The minimum applies to the strong component and not to its classes: 1 and 2 stay as classes
    // of one vertex because their component has two, while vertex 3 alone gets 0.
    EXPECT_EQ(Periodic(t, 2), (std::vector<int>{1, 2, 0}));
  }
  {
    TestRun t;  // an edge is a cycle of length 2; a loop gives period 1
    MakeNetwork(t, 3, {{1, 2, true}, {3, 3}});
    EXPECT_EQ(Periodic(t, 1), (std::vector<int>{1, 2, 3}));
  }
}

// The period of a strong component as the gcd of the lengths of closed walks through one of its
// vertices, up to 3n steps; classes by the distance from that vertex modulo the period.
std::vector<int> BrutePeriodic(const Network& net, int minSize, int& total) {
  const int n = net.dimen;
  int count = 0, largest = 0;
  std::vector<int> comp = BruteComponents(net, DirOut, minSize, count, largest);
  std::vector<int> cls(size_t(n) + 1, 0);
  std::map<std::pair<int, int>, int> ids;
  total = 0;
  for (int c = 1; c <= count; ++c) {
    // Takes the lowest vertex of the component as the root of the walks; the loop ends because
    // each number up to count has a member.
    int r = 1;
    while (comp[size_t(r)] != c) ++r;
    auto inside = [&](int w) { return comp[size_t(w)] == c; };
    int64_t g = 0;
    // Holds the vertices where a walk of exactly len steps from r can end, a set replaced at each
    // step, unlike a search that keeps what it has reached.
    std::vector<bool> at(size_t(n) + 1, false);
    at[size_t(r)] = true;
    // 3n steps are enough: going from r to a cycle, once around it and back takes fewer than n, at
    // most n and fewer than n steps. That walk and the same one without the cycle both enter the
    // gcd, so it divides each cycle length.
    for (int len = 1; len <= 3 * n; ++len) {
      std::vector<bool> next(size_t(n) + 1, false);
      for (int v = 1; v <= n; ++v) {
        if (!at[size_t(v)]) continue;
        const LineRef t = net.vl[size_t(v)];
        for (LineRef e = FirstLineAt(net, t, v, DirOut); e; e = NextLineAt(net, t, e, v, DirOut)) {
          int w = OtherLineEnd(net.line(e), v);
          if (inside(w)) next[size_t(w)] = true;
        }
      }
      at = next;
      // Starting from 0 works because the gcd of 0 and len is len. With the cycles of lengths 3
      // and 2 above it falls to 1.
      if (at[size_t(r)]) g = GreatestCommonDivisor(g, len);
    }
    // A single vertex without a loop has no closed walk. Period 1 makes it one class and keeps the
    // modulo below from dividing by 0.
    if (g == 0) g = 1;
    // A component of period g splits into exactly g classes, so the sum of the periods is the
    // expected number of classes.
    total += int(g);
    // Distances from r inside the component.
    std::vector<int> dist(size_t(n) + 1, -1);
    std::vector<int> queue{r};
    dist[size_t(r)] = 0;
    for (size_t h = 0; h < queue.size(); ++h) {
      int v = queue[h];
      const LineRef t = net.vl[size_t(v)];
      for (LineRef e = FirstLineAt(net, t, v, DirOut); e; e = NextLineAt(net, t, e, v, DirOut)) {
        int w = OtherLineEnd(net.line(e), v);
        if (inside(w) && dist[size_t(w)] < 0) dist[size_t(w)] = dist[size_t(v)] + 1, queue.push_back(w);
      }
    }
    for (int v = 1; v <= n; ++v) {
      if (!inside(v)) continue;
      // The component belongs to the key, as equal remainders in different components are
      // different classes.
      auto key = std::make_pair(c, int(dist[size_t(v)] % g));
      // The right side is evaluated before the new key is inserted, as C++17 requires for
      // assignment, so the first class gets 1.
      if (!ids.count(key)) ids[key] = int(ids.size()) + 1;
      cls[size_t(v)] = ids[key];
    }
  }
  return Canonical(cls);
}

TEST(PeriodicComponents, AgreeWithClosedWalksOnRandomNetworks) {
  std::mt19937 gen(5);
  for (int round = 0; round < 60; ++round) {
    TestRun t;
    const int n = 1 + int(gen() % 14);
    const Network& net = RandomNetwork(t, gen, n, int(gen() % (2 * n + 1)), round % 5 == 0 ? 0.2 : 0, round % 3 == 0);
    const int minSize = 1 + int(gen() % 2);
    int total = 0;
    std::vector<int> want = BrutePeriodic(net, minSize, total);
    ASSERT_EQ(ComputePeriodicComponents(t.p, minSize), total) << round;
    // Both sides are renumbered, because the search numbers components as it completes them.
    ASSERT_EQ(Canonical(t.p.Partitions.CurrentPartition->p), want) << round;
  }
}

// ---------------------------------------------------------------- bi-components

struct BiResult {
  // Keeps for each vertex its bi-component (one) and the number of bi-components it lies in
  // (points), and for each line the number stored as its relation.
  std::vector<int> one, points, relations;  // relations in the order of the list of all lines
  std::vector<std::vector<int>> members;     // per hierarchy node
  std::vector<std::string> names;
};

// Runs the command with partitions and macro line on, then gathers its results from the lists. The
// relations are read from the current network, which is the copy when makeNew is set.
BiResult BiComponents(TestRun& t, int minSize, bool makeNew = false) {
  ComputeBiComponents(t.p, t.p.Hierarchies.CurrentHierarchy, true, true, minSize, makeNew);
  BiResult r;
  kazclu p2 = t.p.Partitions.CurrentPartition;
  // The list is linked forwards only, so the partition before the current one is found from the
  // head. This relies on the command having added two partitions, with the articulation points
  // last.
  kazclu p1 = t.p.Partitions.PartitionList;
  while (p1->nasl != p2) p1 = p1->nasl;
  r.one = Values(p1->p);
  r.points = Values(p2->p);
  for (LineRef e : testing::AllLines(*t.p.nets.CurrentNetwork))
    r.relations.push_back(t.p.nets.CurrentNetwork->line(e).nnum);
  // The bi-components are the children of the root: naprej leads to the first and desno from one
  // to the next.
  for (kaza node = t.p.Hierarchies.CurrentHierarchy->k->naprej; node; node = node->desno) {
    r.members.push_back(CircularMembers(node->cluster));
    r.names.push_back(node->ime);
  }
  return r;
}

TEST(BiComponents, TwoTrianglesSharingAVertex) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 2, true}, {2, 3, true}, {3, 1, true}, {3, 4, true}, {4, 5, true}, {5, 3, true}});
  BiResult r = BiComponents(t, 3);
  EXPECT_EQ(r.points, (std::vector<int>{1, 1, 2, 1, 1}));
  // Vertex 3 lies in both triangles, so it has no single number and gets the missing class.
  EXPECT_EQ(r.one[2], kMissingClass);
  EXPECT_EQ(r.one[0], r.one[1]);
  EXPECT_EQ(r.one[3], r.one[4]);
  EXPECT_NE(r.one[0], r.one[3]);
  EXPECT_EQ(r.names, (std::vector<std::string>{"1", "2"}));
  ASSERT_EQ(r.members.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    std::set<int> m(r.members[k].begin(), r.members[k].end());
    EXPECT_EQ(m.size(), 3u);
    EXPECT_TRUE(m.count(3));
  }
  // Lines 1-2, 2-3, 3-1 hold the first triangle's number, the other three the other's.
  EXPECT_EQ(r.relations[0], r.one[0]);
  EXPECT_EQ(r.relations[2], r.one[0]);
  EXPECT_EQ(r.relations[3], r.one[3]);
  EXPECT_EQ(r.relations[5], r.one[3]);
  const hier& h = *t.p.Hierarchies.CurrentHierarchy;
  // The root counts memberships and not vertices: 3 + 3 = 6, with vertex 3 counted twice, while
  // the network has 5.
  EXPECT_EQ(h.k->num, 6);
  EXPECT_EQ(h.dimen, 5);
  EXPECT_EQ(h.vsebina, "1. Biconnected Components of N1 [>=3] (5, comp.=2)");
  EXPECT_EQ(t.p.CommandResults[1], 2);
}

TEST(BiComponents, BridgesOfAPathAndTheMinimumSize) {
  {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
    BiResult r = BiComponents(t, 2);
    // Each edge is a bridge and so a bi-component of two vertices; the middle vertex lies in both.
    EXPECT_EQ(r.points, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(r.one[1], kMissingClass);
    EXPECT_EQ(r.members.size(), 2u);
    EXPECT_NE(r.relations[0], r.relations[1]);
    EXPECT_GT(r.relations[0], 0);
  }
  {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}});
    BiResult r = BiComponents(t, 3);
    // With minimum 3 both bridges are too small, and vertices and lines alike fall back to 0,
    // without a missing class for the middle vertex.
    EXPECT_EQ(r.points, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(r.one, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(r.relations, (std::vector<int>{0, 0}));
    EXPECT_TRUE(r.members.empty());
  }
}

TEST(BiComponents, ParallelLinesShareTheirNumber) {
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}, {2, 1}, {1, 2, true}, {2, 3, true}, {3, 1}});
  BiResult r = BiComponents(t, 2);
  // The first three lines all join 1 and 2, in either direction or as an edge, and together with 2
  // - 3 and 3 - 1 they form one bi-component.
  EXPECT_EQ(r.relations, (std::vector<int>{1, 1, 1, 1, 1}));
  EXPECT_EQ(r.points, (std::vector<int>{1, 1, 1}));
}

TEST(BiComponents, WorkOnACopyOrOnTheNetworkItself) {
  {
    TestRun t;
    Network& net = MakeNetwork(t, 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}});
    net.mulnet = "*1* \"friend\"";
    BiComponents(t, 3, true);
    const Network& copy = *t.p.nets.CurrentNetwork;
    EXPECT_NE(&copy, &net);
    EXPECT_EQ(copy.vsebina, "2. Biconnected Components of N1 [>=3] (4)");
    // The relation names are dropped from the copy, whose relation numbers now stand for
    // bi-components; the original keeps both names and numbers.
    EXPECT_TRUE(copy.mulnet.empty());
    EXPECT_EQ(net.mulnet, "*1* \"friend\"");
    EXPECT_EQ(net.line(net.l).nnum, 1);  // the original keeps its relations
    EXPECT_EQ(LogLines(t).back(), "N 2 BIC 1 [3] (4)");
    kazclu p1 = t.p.Partitions.PartitionList;
    EXPECT_EQ(p1->vsebina, "1. Vertices belonging to exactly one bicomponent of N1 (4)");
    EXPECT_EQ(p1->nasl->vsebina, "2. Articulation points in N1 (4)");
  }
  {
    TestRun t;
    Network& net = MakeNetwork(t, 4, {{1, 2}, {2, 3}, {3, 1}, {3, 4}});
    BiResult r = BiComponents(t, 3, false);
    EXPECT_EQ(t.p.nets.CurrentNetwork, &net);
    // Directions are ignored, so the three arcs form a bi-component, while 3 -> 4 is a bridge of
    // two vertices, below the minimum of 3.
    EXPECT_EQ(r.relations, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(LogLines(t).back(), "N 1 BIC 1 [3] (4)");
    EXPECT_EQ(net.vsebina, "1. Biconnected Components of N1 [>=3] (4)");
  }
}

TEST(BiComponents, WithoutPartitionsOrMacroLineTheNetworkKeepsItsTitle) {
  TestRun t;
  Network& net = MakeNetwork(t, 3, {{1, 2, true}, {2, 3, true}, {3, 1, true}});
  net.vsebina = "1. Triangle (3)";
  // The two flags switch off the partitions and the macro line. The hierarchy is made all the
  // same, and its first node holds the triangle's 3 vertices.
  ComputeBiComponents(t.p, t.p.Hierarchies.CurrentHierarchy, false, false, 2, false);
  EXPECT_EQ(net.vsebina, "1. Triangle (3)");
  EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
  EXPECT_EQ(LogLines(t), (std::vector<std::string>{"Msg Biconnected Components"}));
  EXPECT_EQ(t.p.Hierarchies.CurrentHierarchy->k->naprej->num, 3);
}

// Brute force: the number of bi-components holding v is the number of pieces of the network without v
// that hold a neighbour of v; a network's pieces with a line hold 1 + sum (b(v) - 1) bi-components.
int PiecesAround(const Network& net, int v) {
  const int n = net.dimen;
  std::vector<int> seen(size_t(n) + 1, 0);
  int pieces = 0;
  const LineRef t = net.vl[size_t(v)];
  for (LineRef e = FirstLineAt(net, t, v, DirAll); e; e = NextLineAt(net, t, e, v, DirAll)) {
    int s = OtherLineEnd(net.line(e), v);
    // Skips loops at v and neighbours already reached from an earlier one, so the count goes up
    // once per piece.
    if (s == v || seen[size_t(s)]) continue;
    ++pieces;
    std::vector<int> todo{s};
    seen[size_t(s)] = 1;
    while (!todo.empty()) {
      int x = todo.back();
      todo.pop_back();
      const LineRef tx = net.vl[size_t(x)];
      for (LineRef f = FirstLineAt(net, tx, x, DirAll); f; f = NextLineAt(net, tx, f, x, DirAll)) {
        int y = OtherLineEnd(net.line(f), x);
        // The search may not pass through v; otherwise the pieces would join there again.
        if (y != v && !seen[size_t(y)]) seen[size_t(y)] = 1, todo.push_back(y);
      }
    }
  }
  return pieces;
}

// The lines of one number form a connected piece that no single vertex cuts.
bool Biconnected(const std::vector<std::pair<int, int>>& lines) {
  // Vertices are taken from the lines themselves, so the test covers just the piece formed by one
  // number.
  std::set<int> vertices;
  for (auto [a, b] : lines) vertices.insert(a), vertices.insert(b);
  auto connectedWithout = [&](int cut) {
    std::set<int> left(vertices);
    left.erase(cut);
    if (left.empty()) return true;
    std::set<int> reached{*left.begin()};
    bool grew = true;
    // Repeats over the lines until none has exactly one end reached. Inserting both ends is
    // harmless, as one is in the set already.
    while (grew) {
      grew = false;
      for (auto [a, b] : lines) {
        if (a == cut || b == cut) continue;
        if (reached.count(a) != reached.count(b)) reached.insert(a), reached.insert(b), grew = true;
      }
    }
    return reached.size() == left.size();
  };
  // Vertices count from 1, so cutting 0 removes nothing and this tests plain connectedness.
  if (!connectedWithout(0)) return false;
  // Two vertices joined by a line are bi-connected by definition here, which admits bridges.
  if (vertices.size() <= 2) return true;
  for (int v : vertices)
    if (!connectedWithout(v)) return false;
  return true;
}

TEST(BiComponents, AgreeWithCutVerticesOnRandomNetworks) {
  std::mt19937 gen(3);
  for (int round = 0; round < 80; ++round) {
    TestRun t;
    const int n = 2 + int(gen() % 14);
    const Network& net = RandomNetwork(t, gen, n, int(gen() % (2 * n)), 0.5, false);
    BiResult r = BiComponents(t, 2);
    int want = 0;
    int cw = 0;
    // The minimum of 2 leaves out isolated vertices, so want starts as the number of pieces that
    // have a line.
    std::vector<int> comp = BruteComponents(net, DirAll, 2, want, cw);  // pieces with a line
    for (int v = 1; v <= n; ++v) {
      const int b = PiecesAround(net, v);
      ASSERT_EQ(r.points[size_t(v) - 1], b) << "round " << round << " vertex " << v;
      // For a vertex in one bi-component the value is compared with itself, since its number is
      // not known at this point; the loop over the numbered lines below checks it.
      ASSERT_EQ(r.one[size_t(v) - 1], b == 0 ? 0 : b == 1 ? r.one[size_t(v) - 1] : kMissingClass);
      // Two triangles sharing a vertex show the sum: one piece, plus 2 - 1 at the shared vertex
      // and 0 elsewhere, gives 2.
      if (b > 0) want += b - 1;
    }
    ASSERT_EQ(int(t.p.CommandResults[1]), want) << round;
    ASSERT_EQ(int(r.members.size()), want);
    // Every line is numbered, and the lines of each number form one bi-connected piece whose vertices
    // are the members of its node.
    std::map<int, std::vector<std::pair<int, int>>> byNumber;
    for (LineRef e : testing::AllLines(net)) {
      const Line& L = net.line(e);
      ASSERT_GE(L.nnum, 1);
      ASSERT_LE(L.nnum, want);
      byNumber[L.nnum].push_back({L.i, L.j});
    }
    for (auto& [k, lines] : byNumber) {
      ASSERT_TRUE(Biconnected(lines)) << round;
      std::set<int> vertices;
      for (auto [a, b] : lines) vertices.insert(a), vertices.insert(b);
      // The hierarchy nodes stand in the order of the bi-component numbers, so number k is found
      // at position k - 1.
      const std::vector<int>& m = r.members[size_t(k) - 1];
      ASSERT_EQ(std::set<int>(m.begin(), m.end()), vertices);
      // The sets agree already; equal sizes also rule out a vertex listed twice in a node.
      ASSERT_EQ(m.size(), vertices.size());
      for (int v : m) {
        if (r.points[size_t(v) - 1] == 1) {
          ASSERT_EQ(r.one[size_t(v) - 1], k);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tulvo
