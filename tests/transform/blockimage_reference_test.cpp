// The block image of every type against a direct reference: the count matrix of every source vertex
// toward every cluster and the image matrix of every pair of clusters, filled rule by rule in the order
// of the rows, on small random networks with arcs, edges, loops, multiple lines and unshrunk vertices.
#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "model/partition.h"
#include "toolkit/parallel.h"
#include "transform/shrink.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

struct RefLine {
  int a, b;
  bool edge;
};

// The lines of the shrunk network: the copied lines, the arcs of the unshrunk vertices to the clusters,
// those from the clusters, then the arcs between clusters.
std::vector<std::string> Reference(int n, const std::vector<RefLine>& lines, const std::vector<int>& cls, int t,
                                   double d) {
  // New vertices: the classes 1..k by first occurrence, then every vertex of class 0 in vertex order.
  std::vector<int> newv(size_t(n) + 1, 0);
  std::map<int, int> id;
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] != 0 && !id.count(cls[size_t(v)])) {
      const int next = int(id.size()) + 1;
      id[cls[size_t(v)]] = next;
    }
  const int k = int(id.size());
  int next = k;
  for (int v = 1; v <= n; ++v) newv[size_t(v)] = cls[size_t(v)] != 0 ? id[cls[size_t(v)]] : ++next;
  auto cluster = [&](int v) { return newv[size_t(v)] <= k ? newv[size_t(v)] : 0; };
  std::vector<int> s(size_t(k) + 1, 0);
  for (int v = 1; v <= n; ++v)
    if (cluster(v)) ++s[size_t(cluster(v))];
  std::vector<std::vector<int>> out(size_t(n) + 1, std::vector<int>(size_t(k) + 1, 0)), in = out;
  std::vector<std::string> result;
  for (const RefLine& l : lines) {
    if (!cluster(l.a) && !cluster(l.b)) {
      result.push_back(l.edge ? IntToText(std::min(newv[size_t(l.a)], newv[size_t(l.b)])) + "-" +
                                    IntToText(std::max(newv[size_t(l.a)], newv[size_t(l.b)])) + " 1"
                              : IntToText(newv[size_t(l.a)]) + "->" + IntToText(newv[size_t(l.b)]) + " 1");
      continue;
    }
    // An arc counts in its direction, an edge as two arcs.
    for (int dir = 0; dir < (l.edge ? 2 : 1); ++dir) {
      const int from = dir == 0 ? l.a : l.b, to = dir == 0 ? l.b : l.a;
      if (cluster(to)) ++out[size_t(from)][size_t(cluster(to))];
      if (cluster(from)) ++in[size_t(to)][size_t(cluster(from))];
    }
  }
  std::vector<std::vector<int>> image(size_t(k) + 1, std::vector<int>(size_t(k) + 1, t == 3 || t == 4 ? 0 : 1));
  auto arc = [&](int x, int y) { result.push_back(IntToText(x) + "->" + IntToText(y) + " 1"); };
  if (t == 10) {
    std::vector<std::vector<int>> sum(size_t(k) + 1, std::vector<int>(size_t(k) + 1, 0));
    for (int v = 1; v <= n; ++v)
      if (cluster(v))
        for (int b = 1; b <= k; ++b) sum[size_t(cluster(v))][size_t(b)] += out[size_t(v)][size_t(b)];
    for (int a = 1; a <= k; ++a)
      for (int b = 1; b <= k; ++b)
        image[size_t(a)][size_t(b)] =
            double(sum[size_t(a)][size_t(b)]) >= d * s[size_t(a)] * (a == b ? s[size_t(a)] - 1 : s[size_t(b)]);
  }
  // First pass: the out-rules.
  for (int v = 1; v <= n; ++v) {
    const int A = cluster(v);
    for (int b = 1; b <= k; ++b) {
      const int c = out[size_t(v)][size_t(b)], sb = s[size_t(b)];
      if (A) {
        int& cell = image[size_t(A)][size_t(b)];
        if (t == 1 && c > 0) cell = 0;
        if (t == 2 && c < (b == A ? sb - 1 : sb)) cell = 0;
        if (t == 3 && c >= sb) cell = 1;
        if ((t == 5 || t == 7) && c < 1) cell = 0;
        if (t == 9 && c != 1) cell = 0;
        continue;
      }
      const bool ok = t == 1 ? c == 0 : t == 4 || t == 5 ? c >= 1 : t == 9 ? c == 1 : t == 10 ? c >= d * sb : c >= sb;
      if (ok) arc(newv[size_t(v)], b);
    }
  }
  // Second pass: the in-rules; cell (A, B) for a member w of B and a cluster A.
  for (int w = 1; w <= n; ++w) {
    const int B = cluster(w);
    for (int a = 1; a <= k; ++a) {
      const int c = in[size_t(w)][size_t(a)], sa = s[size_t(a)];
      if (B) {
        int& cell = image[size_t(a)][size_t(B)];
        if (t == 4 && c >= sa) cell = 1;
        if ((t == 6 || t == 7) && c < 1) cell = 0;
        if (t == 8 && c != 1) cell = 0;
        continue;
      }
      const bool ok = t == 1 ? c == 0 : t == 3 || t == 6 ? c >= 1 : t == 8 ? c == 1 : t == 10 ? c >= d * sa : c >= sa;
      if (ok) arc(a, newv[size_t(w)]);
    }
  }
  for (int a = 1; a <= k; ++a)
    for (int b = 1; b <= k; ++b)
      if (image[size_t(a)][size_t(b)]) arc(a, b);
  return result;
}

// Shrinks the network just made by the classes with the type and compares with the reference.
void ExpectReference(TestRun& t, int n, const std::vector<RefLine>& ref, const std::vector<int>& cls, int type,
                     double d, const std::string& what) {
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, n, true);
  for (int v = 1; v <= n; ++v) c->p[size_t(v)] = cls[size_t(v)];
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, -type, d, 0, false, false)) << what;
  EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), Reference(n, ref, cls, type, d)) << what;
}

// m random lines on n vertices: a loop one time in `loopEvery`, an edge one time in `edgeEvery`, values
// 1 to 5 or all 1, and the line given twice one time in `twiceEvery` (never when 0).
struct RandomLines {
  int loopEvery, edgeEvery;
  bool values;
  int twiceEvery;
  void Make(std::mt19937& g, int n, int m, std::vector<L>& lines, std::vector<RefLine>& ref) const {
    for (int e = 0; e < m; ++e) {
      const int a = 1 + int(g() % unsigned(n)), b = g() % unsigned(loopEvery) == 0 ? a : 1 + int(g() % unsigned(n));
      const bool edge = g() % unsigned(edgeEvery) == 0;
      lines.push_back({a, b, edge, values ? double(1 + g() % 5) : 1});
      ref.push_back({a, b, edge});
      if (twiceEvery > 0 && g() % unsigned(twiceEvery) == 0) lines.push_back(lines.back()), ref.push_back(ref.back());
    }
  }
};

// Small random networks: with few lines in up to six clusters; and dense ones, few vertices in few
// clusters and many lines, so that many blocks pass the tests that ask something of every member and
// many fail at one member only, the first, a middle or the last one.
TEST(BlockImage, EveryTypeMatchesTheCountMatrixOnRandomNetworks) {
  struct Case {
    const char* what;
    unsigned seed;
    int rounds, vertices, classes, lines;  // n from 2 to 1 + vertices, and so on
    RandomLines shape;
    int (*classOf)(std::mt19937&, int classes);
    double (*density)(std::mt19937&);
  };
  const Case cases[] = {
      {"sparse", 107, 60, 24, 6, 70, {8, 3, true, 6},
       [](std::mt19937& g, int classes) { return int(g() % unsigned(classes + 1)) * 3; },  // 0: unshrunk
       [](std::mt19937& g) { return double(g() % 5) / 4; }},
      {"dense", 331, 80, 11, 4, 130, {10, 4, false, 0},
       [](std::mt19937& g, int classes) { return g() % 8 == 0 ? 0 : 1 + int(g() % unsigned(classes)); },
       [](std::mt19937&) { return 0.5; }},
  };
  for (const Case& c : cases) {
    std::mt19937 g(c.seed);
    for (int round = 0; round < c.rounds; ++round) {
      const int n = 2 + int(g() % unsigned(c.vertices)), classes = 1 + int(g() % unsigned(c.classes));
      const int m = int(g() % unsigned(c.lines));
      std::vector<L> lines;
      std::vector<RefLine> ref;
      c.shape.Make(g, n, m, lines, ref);
      std::vector<int> cls(size_t(n) + 1, 0);
      for (int v = 1; v <= n; ++v) cls[size_t(v)] = c.classOf(g, classes);
      for (int type = 1; type <= 10; ++type) {
        const double d = type == 10 ? c.density(g) : 0;
        TestRun t;
        MakeNetwork(t, n, lines);
        ExpectReference(t, n, ref, cls, type, d,
                        std::string(c.what) + " round " + std::to_string(round) + " type " + std::to_string(type) +
                            " density " + std::to_string(d));
      }
    }
  }
}

// A network of more lines and more cluster members than one thread takes: counted and tested by several
// threads, the same lines in the same order as the reference.
TEST(BlockImage, EveryTypeMatchesTheCountMatrixOnALargeNetworkWithThreads) {
  tk::ScopedThreadCount four(4);
  std::mt19937 g(211);
  const int n = 70000, m = 80000;
  std::vector<L> lines;
  std::vector<RefLine> ref;
  for (int e = 0; e < m; ++e) {
    const int a = 1 + int(g() % unsigned(n)), b = g() % 50 == 0 ? a : 1 + int(g() % unsigned(n));
    const bool edge = g() % 3 == 0;
    lines.push_back({a, b, edge, 1});
    ref.push_back({a, b, edge});
  }
  std::vector<int> cls(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) cls[size_t(v)] = g() % 20 == 0 ? 0 : 1 + int(g() % 3);
  for (int type = 1; type <= 10; ++type) {
    const double d = type == 10 ? 0.00002 : 0;
    TestRun t;
    MakeNetwork(t, n, lines);
    PartitionLists& P = t.p.Partitions;
    kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, n, true);
    for (int v = 1; v <= n; ++v) c->p[size_t(v)] = cls[size_t(v)];
    ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, -type, d, 0, false, false));
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), Reference(n, ref, cls, type, d)) << "type " << type;
  }
}

// Lines counted by several threads: a vertex count whose last vertex begins a group of 256 numbers, some
// vertices without lines, loops, edges, and free slots in the pool where lines were deleted.
TEST(BlockImage, LinesCountedByThreadsAroundDeletedLines) {
  std::mt19937 g(557);
  const int n = 65535, m = 90000;
  std::vector<L> lines;
  for (int e = 0; e < m; ++e) {
    // The vertices from 60001 to n - 1 get no line, the last one some.
    const int a = g() % 500 == 0 ? n : 1 + int(g() % 60000u), b = g() % 40 == 0 ? a : 1 + int(g() % 60000u);
    lines.push_back({a, b, g() % 3 == 0, double(e + 1)});
  }
  std::vector<int> cls(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) cls[size_t(v)] = g() % 30 == 0 ? 0 : 1 + int(g() % 3);
  // Unshrunk, so that their own counts show: the first and the last vertex, and those around the
  // numbers 256 and 512.
  for (int v : {1, 255, 256, 257, 511, 512, n}) cls[size_t(v)] = 0;
  std::vector<bool> deleted(lines.size(), false);
  for (size_t e = 0; e < lines.size(); e += 1 + g() % 40) deleted[e] = true;
  std::vector<RefLine> ref;
  for (size_t e = 0; e < lines.size(); ++e)
    if (!deleted[e]) ref.push_back({lines[e].a, lines[e].b, lines[e].edge});
  for (int threads : {2, 5})
    for (int type = 1; type <= 10; ++type) {
      tk::ScopedThreadCount count(threads);
      TestRun t;
      Network& net = MakeNetwork(t, n, lines);
      for (size_t e = 0; e < lines.size(); ++e)
        if (deleted[e]) ASSERT_TRUE(DeleteLine(net, lines[e].a, lines[e].b, 1, lines[e].edge, lines[e].value));
      ASSERT_GT(net.PoolSize(), net.LineCount() + 1000);
      ExpectReference(t, n, ref, cls, type, type == 10 ? 0.00003 : 0,
                      std::to_string(threads) + " threads, type " + std::to_string(type));
    }
}

// Blocks between clusters of hundreds of members, tested by several threads: regular ones, ones where
// one member of the row cluster (the first, a middle or the last by vertex number) has no line toward
// the other cluster, or one member of the other cluster none from the row cluster, and ones where every
// member has exactly one line but one member two; among random lines and a few unshrunk vertices.
TEST(BlockImage, BlocksThatFailAtOneMemberOfManyWithThreads) {
  tk::ScopedThreadCount four(4);
  std::mt19937 g(433);
  const int n = 70000, k = 110;
  std::vector<int> cls(size_t(n) + 1, 0);
  std::vector<std::vector<int>> members(size_t(k) + 1);  // by class, in vertex order
  for (int v = 1; v <= n; ++v) {
    cls[size_t(v)] = g() % 50 == 0 ? 0 : 1 + int(g() % unsigned(k));
    members[size_t(cls[size_t(v)])].push_back(v);
  }
  enum Variant { Regular, NoRowLine, NoColumnLine, ExactRows, OneRowDoubled, ExactColumns, OneColumnDoubled };
  std::vector<RefLine> ref;
  std::vector<std::pair<int, int>> regular;  // classes (A, B) of the regular blocks
  for (int q = 0; q < 70; ++q) {
    const int A = 1 + int(g() % unsigned(k)), B = q % 9 == 0 ? A : 1 + int(g() % unsigned(k));
    const std::vector<int>& ma = members[size_t(A)];
    const std::vector<int>& mb = members[size_t(B)];
    const size_t sa = ma.size(), sb = mb.size();
    const Variant variant = Variant(q % 7);
    // The member left out or doubled: the first, a middle or the last.
    const size_t which = q % 3 == 0 ? 0 : q % 3 == 1 ? 0 + g() % 100 + 1 : ~size_t(0);
    const size_t pa = std::min(which, sa - 1), pb = std::min(which, sb - 1);
    const bool edge = q % 5 == 0 && variant != ExactColumns && variant != OneColumnDoubled;
    auto add = [&](int a, int b) { ref.push_back({a, b, edge}); };
    switch (variant) {
      case Regular:
      case NoRowLine:
      case NoColumnLine:
        for (size_t i = 0; i < std::max(sa, sb); ++i) {
          size_t x = i % sa, y = i % sb;
          if (variant == NoRowLine && x == pa) x = (pa + 1) % sa;
          if (variant == NoColumnLine && y == pb) y = (pb + 1) % sb;
          add(ma[x], mb[y]);
        }
        if (variant == Regular) regular.push_back({A, B});
        break;
      case ExactRows:
      case OneRowDoubled:
        for (size_t i = 0; i < sa; ++i) add(ma[i], mb[i % sb]);
        if (variant == OneRowDoubled) add(ma[pa], mb[(pa + 1) % sb]);
        break;
      case ExactColumns:
      case OneColumnDoubled:
        for (size_t i = 0; i < sb; ++i) add(ma[i % sa], mb[i]);
        if (variant == OneColumnDoubled) add(ma[(pb + 1) % sa], mb[pb]);
        break;
    }
  }
  for (int e = 0; e < 8000; ++e) ref.push_back({1 + int(g() % unsigned(n)), 1 + int(g() % unsigned(n)), g() % 4 == 0});
  std::shuffle(ref.begin(), ref.end(), g);
  std::vector<L> lines;
  for (const RefLine& r : ref) lines.push_back({r.a, r.b, r.edge, 1});
  // The new vertex of a class: its clusters are numbered by first member.
  std::map<int, int> newOf;
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] != 0 && !newOf.count(cls[size_t(v)])) newOf[cls[size_t(v)]] = int(newOf.size()) + 1;
  for (int type = 2; type <= 9; ++type) {
    TestRun t;
    MakeNetwork(t, n, lines);
    ExpectReference(t, n, ref, cls, type, 0, "type " + std::to_string(type));
    if (type < 5 || type > 7) continue;
    // More lines cannot spoil a regular block: its arc is there whatever the random lines.
    const std::vector<std::string> got = Lines(*t.p.nets.CurrentNetwork);
    for (const auto& [A, B] : regular)
      EXPECT_NE(std::find(got.begin(), got.end(), IntToText(newOf[A]) + "->" + IntToText(newOf[B]) + " 1"), got.end())
          << "type " << type << " classes " << A << ", " << B;
  }
}

}  // namespace
}  // namespace tulvo
