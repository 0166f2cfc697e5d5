// Shrinking by a partition or a hierarchy: the numbering of the new vertices, merged and copied lines,
// the minimum number of merged lines, the vertex records, titles and macro lines, the block types, and
// the refusal of classes that would get no new vertex. Networks of many lines, merged on several
// threads, against a plain merge written here.
#include <bit>
#include <cstdint>
#include <map>
#include <ostream>
#include <random>
#include <tuple>

#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "toolkit/parallel.h"
#include "transform/shrink.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

kazclu ShrinkPartition(TestRun& t, const std::vector<int>& values) {
  PartitionLists& P = t.p.Partitions;
  kazclu c = NewPartition(t.p, P.PartitionList, P.CurrentPartition, int(values.size()), true);
  for (size_t v = 0; v < values.size(); ++v) c->p[v + 1] = values[v];
  return c;
}

std::vector<int> ShrinkEntries(const clu1& c) { return {c.p.begin() + 1, c.p.begin() + 1 + c.dimen}; }

void ShrinkPlace(Network& net, int v, double x, double y) {
  net.vd[size_t(v)]->x = x;
  net.vd[size_t(v)]->y = y;
}

// Six vertices: clusters {1, 2} and {3, 4}, vertices 5 and 6 unshrunk.
Network& SixVertices(TestRun& t) {
  Network& net = MakeNetwork(t, 6, {{1, 3, false, 2}, {2, 4, false, 3}, {3, 1, false, 1}, {1, 2, false, 5},
                                    {5, 6, false, 4}, {5, 1, false, 1}, {2, 3, true, 2}, {1, 3, false, 7, 2}});
  ShrinkPlace(net, 1, 0.1, 0.2);
  ShrinkPlace(net, 2, 0.3, 0.4);
  ShrinkPartition(t, {1, 1, 2, 2, 0, 0});
  return net;
}

TEST(Shrink, MergedLinesSumTheirValuesAndKeepKindDirectionAndRelationApart) {
  TestRun t;
  Network& src = SixVertices(t);
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, true, true));
  const Network& net = *t.p.nets.CurrentNetwork;
  ASSERT_NE(&net, &src);
  EXPECT_EQ(net.dimen, 4);
  // Opposite arcs stay two arcs, an edge stays beside the arcs, relation 2 is merged on its own; the line
  // between the unshrunk vertices is copied; a line inside a cluster becomes a loop.
  EXPECT_EQ(Lines(net), (S{"1->2 5", "2->1 1", "1->1 5", "3->4 4", "3->1 1", "1-2 2", "1->2 r2 7"}));
  ForEachLine(net, [](LineRef, const Line& L) { EXPECT_EQ(L.k, 1); });
  EXPECT_EQ(ShrinkEntries(*t.p.Partitions.CurrentPartition), (std::vector<int>{1, 2, 0, 0}));
  // A cluster of two: "#" and its first member's label, at its members' mean position, with an empty
  // description of its own; an unshrunk vertex keeps its record.
  EXPECT_EQ(net.vd[1]->id, "#v1");
  EXPECT_NEAR(net.vd[1]->x, 0.2, 1e-12);
  EXPECT_NEAR(net.vd[1]->y, 0.3, 1e-12);
  EXPECT_EQ(net.vd[1]->opis->text, "");
  EXPECT_EQ(net.vd[3].get(), src.vd[5].get());
  EXPECT_EQ(net.vd[4].get(), src.vd[6].get());
  EXPECT_EQ(src.LineCount(), 8u);  // the source is unchanged
}

TEST(Shrink, MinimumNumberOfLinks) {
  struct Case {
    int minimum;
    S lines;
  };
  for (const Case& c : {Case{0, {"1->2 5", "2->1 1", "1->1 5", "3->4 4", "3->1 1", "1-2 2", "1->2 r2 7"}},
                        Case{2, {"1->2 5"}}, Case{3, {}}}) {
    TestRun t;
    SixVertices(t);
    ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, c.minimum, 0, 0, false, true));
    EXPECT_EQ(Lines(*t.p.nets.CurrentNetwork), c.lines) << c.minimum;
  }
}

TEST(Shrink, TitlesAndMacroLines) {
  TestRun t;
  for (int k = 0; k < 3; ++k) MakeNetwork(t, 12, {});
  for (int k = 0; k < 3; ++k) ShrinkPartition(t, std::vector<int>(12, 0));
  Network* second = t.p.nets.NetworkList->nasl;
  t.p.nets.CurrentNetwork = second;
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, true, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "4. Shrinking N2 according to C3 [1,0] (12)");
  EXPECT_EQ(t.p.Partitions.CurrentPartition->vsebina, "4. Shrinking C3 [0] (12)");
  EXPECT_EQ(LogLines(t).back(), "N 4 SHR 2 3 [1 ,0,1] (12)");
  // Degree density writes its density; without a new partition the option is 2.
  t.p.nets.CurrentNetwork = second;
  t.p.Partitions.CurrentPartition = t.p.Partitions.PartitionList->nasl->nasl;
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, -10, 0.5, 0, false, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->vsebina, "5. Shrinking N2 according to C3 [-10 0.500,0] (12)");
  EXPECT_EQ(LogLines(t).back(), "N 5 SHR 2 3 [-10  0.500,0,2] (12)");
  // No macro line when none is asked for.
  const size_t logged = LogLines(t).size();
  t.p.nets.CurrentNetwork = second;
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, false));
  EXPECT_EQ(LogLines(t).size(), logged);
}

TEST(Shrink, AllClassesZeroKeepEveryVertexAndRecord) {
  TestRun t;
  Network& src = MakeNetwork(t, 3, {{1, 2}, {2, 3, true}, {3, 3}});
  ShrinkPartition(t, {0, 0, 0});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, true));
  const Network& net = *t.p.nets.CurrentNetwork;
  EXPECT_EQ(net.dimen, 3);
  EXPECT_EQ(Lines(net), (S{"1->2 1", "2-3 1", "3->3 1"}));
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(net.vd[size_t(v)].get(), src.vd[size_t(v)].get());
}

TEST(Shrink, ClusterLeftUnshrunkAndClusterOfOneMember) {
  TestRun t;
  Network& src = MakeNetwork(t, 5, {{1, 2}, {2, 4}, {5, 1}});
  src.vd[5]->opis = NewDescCell(" box ic Red");
  ShrinkPartition(t, {3, 0, 3, 0, 1});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 3, true, true));
  const Network& net = *t.p.nets.CurrentNetwork;
  // The class-0 vertices 2 and 4 are one vertex (1), vertex 5 alone is cluster 2, vertices 1 and 3 stay.
  EXPECT_EQ(net.dimen, 4);
  EXPECT_EQ(ShrinkEntries(*t.p.Partitions.CurrentPartition), (std::vector<int>{0, 1, 3, 3}));
  EXPECT_EQ(Lines(net), (S{"3->1 1", "1->1 1", "2->3 1"}));
  EXPECT_EQ(net.vd[1]->id, "#v2");
  EXPECT_EQ(net.vd[2]->id, "v5");
  EXPECT_NE(net.vd[2].get(), src.vd[5].get());
  EXPECT_EQ(net.vd[2]->opis.get(), src.vd[5]->opis.get());
  EXPECT_EQ(net.vd[3].get(), src.vd[1].get());
  EXPECT_EQ(net.vsebina, "2. Shrinking N1 according to C1 [1,3] (4)");
  // The partition is as it was.
  EXPECT_EQ(ShrinkEntries(*t.p.Partitions.PartitionList), (std::vector<int>{3, 0, 3, 0, 1}));
}

TEST(Shrink, TwoModeNetworkKeepsItsRowClusters) {
  TestRun t;
  MakeNetwork(t, 5, {{1, 4}, {2, 5}, {3, 4}}, 3);
  ShrinkPartition(t, {1, 1, 2, 3, 3});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 3);
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen2, 2);
}

TEST(Shrink, FurtherValuesAreAveraged) {
  TestRun t;
  Network& src = MakeNetwork(t, 3, {});
  src.vd[1]->koord = std::make_unique<std::vector<double>>(std::vector<double>{2, 4, 6});
  src.vd[2]->koord = std::make_unique<std::vector<double>>(std::vector<double>{4, 8});
  ShrinkPartition(t, {1, 1, 0});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, true));
  ASSERT_TRUE(t.p.nets.CurrentNetwork->vd[1]->koord);
  EXPECT_EQ(*t.p.nets.CurrentNetwork->vd[1]->koord, (std::vector<double>{3, 6, 3}));
}

TEST(Shrink, NegativeOrMissingClassesAreRefused) {
  for (const std::vector<int>& classes : {std::vector<int>{1, -1, 0}, std::vector<int>{1, 999999998, 0}}) {
    TestRun t;
    MakeNetwork(t, 3, {{1, 2}});
    ShrinkPartition(t, classes);
    Network* before = t.p.nets.CurrentNetwork;
    EXPECT_FALSE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, true, true));
    EXPECT_EQ(t.p.nets.CurrentNetwork, before);
    EXPECT_EQ(NetworkCount(t), 1);
    EXPECT_EQ(t.p.Partitions.NextPartitionNumber, 2);
    EXPECT_TRUE(LogLines(t).empty() || LogLines(t).back().find("SHR") == std::string::npos);
    ASSERT_FALSE(Boxes(t).empty());
    EXPECT_EQ(Boxes(t).back().rfind("Warning: ", 0), 0u);
  }
  // A negative class that is left unshrunk is fine.
  TestRun t;
  MakeNetwork(t, 3, {{1, 2}});
  ShrinkPartition(t, {1, -1, 1});
  EXPECT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, -1, false, true));
  EXPECT_EQ(t.p.nets.CurrentNetwork->dimen, 2);
}

// ---------------------------------------------------------------- block types

struct BlockCase {
  const char* what;
  int n;
  std::vector<L> lines;
  std::vector<int> classes;
  int type;
  double density;
  S expected;
};

TEST(Shrink, BlockTypes) {
  // Clusters {1, 2} (new 1) and {4} (new 2); vertex 3 unshrunk (new 3).
  const std::vector<int> two = {1, 1, 0, 2};
  const std::vector<L> triangle = {{1, 2, true}, {2, 3, true}, {1, 3, true}};
  std::vector<L> triangleLoop = triangle;
  triangleLoop.push_back({1, 1});
  const BlockCase cases[] = {
      {"null without lines", 4, {}, two, 1, 0,
       {"3->1 1", "3->2 1", "1->3 1", "2->3 1", "1->1 1", "1->2 1", "2->1 1", "2->2 1"}},
      {"complete without lines: a loop on the cluster of one", 4, {}, two, 2, 0, {"2->2 1"}},
      {"density 0", 4, {{3, 4, false, 5}}, two, 10, 0,
       {"3->1 1", "3->2 1", "1->3 1", "2->3 1", "1->1 1", "1->2 1", "2->1 1", "2->2 1"}},
      {"complete triangle", 3, triangle, {1, 1, 1}, 2, 0, {"1->1 1"}},
      {"row-dominant triangle", 3, triangle, {1, 1, 1}, 3, 0, {}},
      {"row-dominant triangle with a loop", 3, triangleLoop, {1, 1, 1}, 3, 0, {"1->1 1"}},
      {"null with one arc", 2, {{1, 2}}, {1, 2}, 1, 0, {"1->1 1", "2->1 1", "2->2 1"}},
      {"lines between unshrunk vertices are copied with value 1", 3, {{1, 2, false, 7, 1, "x"}}, {0, 0, 1}, 3, 0,
       {"2->3 1"}},
      // Cluster {1, 2} sends every member's one arc to {3}; unshrunk 4 gets arcs from both members.
      {"col-functional", 4, {{1, 3}, {2, 3}, {1, 4}, {2, 4}}, {1, 1, 2, 0}, 9, 0, {"1->3 1", "1->2 1"}},
      {"row-regular", 4, {{1, 3}, {2, 3}, {1, 4}, {2, 4}}, {1, 1, 2, 0}, 5, 0, {"1->3 1", "1->2 1"}},
      {"col-regular: one member of {1, 2} reaches 3", 4, {{1, 3}}, {1, 1, 2, 0}, 6, 0, {"1->2 1"}},
      {"regular needs both ways", 4, {{1, 3}}, {1, 1, 2, 0}, 7, 0, {}},
      {"row-functional: 3 and 4 get one line each from {1, 2}", 4, {{1, 3}, {2, 4}}, {1, 1, 2, 0}, 8, 0,
       {"1->3 1", "1->2 1"}},
      {"col-dominant: 3 gets lines from both members", 4, {{1, 3}, {2, 3}}, {1, 1, 2, 0}, 4, 0, {"1->2 1"}},
      {"density one half", 4, {{1, 3}, {1, 4}, {3, 4, true}}, {1, 1, 2, 2}, 10, 0.5, {"1->2 1", "2->2 1"}},
  };
  for (const BlockCase& c : cases) {
    TestRun t;
    Network& src = MakeNetwork(t, c.n, c.lines);
    ShrinkPartition(t, c.classes);
    ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, -c.type, c.density, 0, false, true)) << c.what;
    const Network& net = *t.p.nets.CurrentNetwork;
    EXPECT_EQ(Lines(net), c.expected) << c.what;
    ForEachLine(net, [&](LineRef e, const Line& L) {
      EXPECT_EQ(L.k, 1) << c.what;
      if (L.opis) {
        EXPECT_EQ(net.LineLabel(e), "x") << c.what;
      }
    });
    EXPECT_EQ(src.LineCount(), c.lines.size());
  }
}

TEST(Shrink, NullImageTooLargeToHoldIsRefused) {
  TestRun t;
  t.p.state.MemoryBudget = 1000;
  const int n = 100000;
  MakeNetwork(t, n, {});
  std::vector<int> classes(static_cast<size_t>(n));
  for (int v = 0; v < n; ++v) classes[size_t(v)] = v + 1;
  ShrinkPartition(t, classes);
  EXPECT_FALSE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, -1, 0, 0, false, true));
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_EQ(Boxes(t).back(), "Warning: Not enough memory!");
}

// ---------------------------------------------------------------- hierarchies

TEST(Shrink, ByHierarchyCloseCutAndBorderNodes) {
  TestRun t;
  Network& src = MakeNetwork(t, 7, {{1, 2}, {3, 4}, {5, 6, true}, {6, 7}, {5, 5}, {2, 5}});
  HierarchyLists& H = t.p.Hierarchies;
  kazhi h = NewHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy);
  h->dimen = 7;
  kaza top = AddChildNode(h->k, "Top", "", 2, 0, kNodeClose, 0);
  kaza inner = AddChildNode(top, "Inner", "", 3, 0, kNodeClose, 0);
  AppendCircular(top->cluster, 1);
  AppendCircular(inner->cluster, 2);
  kaza cut = AddChildNode(h->k, "Cut", "", 4, 0, kNodeCut, 0);
  AppendCircular(cut->cluster, 3);
  AppendCircular(cut->cluster, 4);
  kaza border = AddChildNode(h->k, "B", "", 5, 0, kNodeBorder, 0);
  AppendCircular(border->cluster, 5);
  AppendCircular(border->cluster, 6);
  ASSERT_TRUE(ShrinkNetworkByHierarchy(t.p, t.p.nets.CurrentNetwork, 1, 0));
  const Network& net = *t.p.nets.CurrentNetwork;
  // Top's subtree (1, 2) is cluster 1, the Cut node's (3, 4) cluster 2, Border vertices 5 and 6 and the
  // vertex 7 of no node stay single (3, 4, 5).
  EXPECT_EQ(net.dimen, 5);
  EXPECT_EQ(net.vd[1]->id, "Top");
  EXPECT_EQ(net.vd[2]->id, "");
  EXPECT_EQ(net.vd[2]->opis->text, " empty x_fact 0.01 y_fact 0.01");
  EXPECT_EQ(net.vd[3]->id, "");
  EXPECT_EQ(net.vd[3]->opis->text, " empty x_fact 0.01 y_fact 0.01");
  EXPECT_NE(net.vd[3].get(), src.vd[5].get());
  EXPECT_EQ(net.vd[5].get(), src.vd[7].get());
  // Lines between two Border vertices are not copied; the others are.
  EXPECT_EQ(Lines(net), (S{"1->1 1", "2->2 1", "4->5 1", "1->3 1"}));
  EXPECT_EQ(net.vsebina, "2. Shrinking N1 according to H1 [1] (5)");
  EXPECT_EQ(LogLines(t).back(), "N 2 SHRH 1 1  [1] (5)");
  t.p.nets.CurrentNetwork = &src;
  ASSERT_TRUE(ShrinkNetworkByHierarchy(t.p, t.p.nets.CurrentNetwork, -10, 0.5));
  EXPECT_EQ(LogLines(t).back(), "N 3 SHRH 1 1  [-10 0.500] (5)");
}

TEST(Shrink, HierarchyWithAVertexBeyondTheNetworkIsRefused) {
  TestRun t;
  MakeNetwork(t, 3, {});
  HierarchyLists& H = t.p.Hierarchies;
  kazhi h = NewHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy);
  kaza node = AddChildNode(h->k, "x", "", 2, 0, kNodeClose, 0);
  AppendCircular(node->cluster, 9);
  EXPECT_FALSE(ShrinkNetworkByHierarchy(t.p, t.p.nets.CurrentNetwork, 1, 0));
  EXPECT_EQ(NetworkCount(t), 1);
  EXPECT_EQ(Boxes(t).back(), "Warning: Number in hierarchy to big!");
}

// ---------------------------------------------------------------- many lines

// A line of a shrunk network as these tests compare it, the value by its bits.
struct ShrunkLine {
  int i, j;
  bool smer, edge;
  int rel, mark;
  std::string label;
  uint64_t bits;
  bool operator==(const ShrunkLine&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ShrunkLine& x) {
  return os << x.i << (x.edge ? "-" : x.smer ? "->" : "<-") << x.j << " r" << x.rel << " k" << x.mark << " '"
            << x.label << "' " << std::bit_cast<double>(x.bits);
}

std::vector<ShrunkLine> ShrunkLinesOf(const Network& net) {
  std::vector<ShrunkLine> out;
  ForEachLine(net, [&](LineRef e, const Line& L) {
    out.push_back({L.i, L.j, L.smer, L.edge, L.nnum, L.k, net.LineLabel(e), std::bit_cast<uint64_t>(L.val)});
  });
  return out;
}

// Every vertex's list from its oldest line holds its lines in the order of the list of all lines.
bool VertexListsInListOrder(const Network& net) {
  std::vector<std::vector<LineRef>> want(size_t(net.dimen) + 1);
  ForEachLine(net, [&](LineRef e, const Line& L) {
    want[size_t(L.i)].push_back(e);
    if (L.j != L.i) want[size_t(L.j)].push_back(e);
  });
  for (int v = 1; v <= net.dimen; ++v) {
    std::vector<LineRef> got;
    const LineRef start = net.vl[size_t(v)];
    for (LineRef e = FirstLineInOrder(net, start, v, DirAll); e; e = NextLineInOrder(net, start, e, v, DirAll))
      got.push_back(e);
    if (got != want[size_t(v)]) return false;
  }
  return true;
}

// The lines of the network shrunk by the classes (minimum number of links), merged plainly in the order
// of the list of all lines: a line with a shrunk end joins the merged line of its new ends, kind,
// direction and relation, which stands where its first line stands, sums the values in list order and
// counts up to 32765 lines; a line between two unshrunk vertices is copied with its mark and label.
// Then every line whose count or mark is below the minimum goes, and the others get mark 1.
// With `border` (by a hierarchy) a line between two Border vertices is not copied.
std::vector<ShrunkLine> ShrunkByPlainMerge(const Network& src, const std::vector<int>& classes, int unshrunk,
                                           int minimum, const std::vector<bool>* border = nullptr) {
  const int n = src.dimen;
  std::vector<int> cls(size_t(n) + 1, 0), newv(size_t(n) + 1, 0);
  for (int v = 1; v <= n; ++v) {
    const int c = classes[size_t(v) - 1];
    cls[size_t(v)] = unshrunk != 0 && c == unshrunk ? 0 : unshrunk != 0 && c == 0 ? unshrunk : c;
  }
  std::map<int, int> cluster;
  for (int v = 1; v <= n; ++v)
    if (cls[size_t(v)] != 0 && !cluster.count(cls[size_t(v)])) cluster.emplace(cls[size_t(v)], int(cluster.size()) + 1);
  int next = int(cluster.size());
  for (int v = 1; v <= n; ++v) newv[size_t(v)] = cls[size_t(v)] != 0 ? cluster[cls[size_t(v)]] : ++next;
  struct Made {
    ShrunkLine line;
    double sum;
    int count;  // 0 for a copied line
  };
  std::vector<Made> made;
  std::map<std::tuple<int, int, bool, int>, size_t> merged;
  ForEachLine(src, [&](LineRef e, const Line& L) {
    int tail, head;
    GetArcEnds(L, tail, head);
    tail = newv[size_t(tail)];
    head = newv[size_t(head)];
    ShrunkLine s{std::min(tail, head), std::max(tail, head), L.edge || tail <= head, L.edge, L.nnum, 1, "", 0};
    if (cls[size_t(L.i)] == 0 && cls[size_t(L.j)] == 0) {
      if (L.k < minimum || (border && (*border)[size_t(L.i)] && (*border)[size_t(L.j)])) return;
      s.label = src.LineLabel(e);
      made.push_back({s, L.val, 0});
      return;
    }
    const auto key = L.edge ? std::make_tuple(s.i, s.j, true, L.nnum) : std::make_tuple(tail, head, false, L.nnum);
    auto [it, fresh] = merged.emplace(key, made.size());
    if (fresh) {
      made.push_back({s, L.val, 1});
    } else {
      Made& x = made[it->second];
      x.sum += L.val;
      x.count = std::min(x.count + 1, 32765);
    }
  });
  std::vector<ShrunkLine> out;
  for (Made& x : made) {
    if (x.count != 0 && x.count < minimum) continue;
    x.line.bits = std::bit_cast<uint64_t>(x.sum);
    out.push_back(x.line);
  }
  return out;
}

// n vertices and about m lines: arcs and edges of three relations, loops and multiple lines, negative
// and fractional values, some lines with mark 3 or 0 and some with a label, and `heavy` arcs from vertex
// 1 to vertex 2 among them. With `reuse` some lines are deleted and as many added in their slots, so
// that the list of all lines is not in the order of the pool.
Network& ManyLineNetwork(TestRun& t, int n, int m, int heavy, unsigned seed, bool reuse = true) {
  Network& net = MakeNetwork(t, n, {});
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> value(-10, 10);
  struct Added {
    int a, b, rel;
    bool edge;
    double val;
  };
  std::vector<Added> added;
  auto add = [&](int a, int b) {
    const unsigned r = gen() % 100;
    const int rel = 1 + int(gen() % 3);
    const bool edge = gen() % 3 == 0;
    const double val = r < 20 ? double(int(gen() % 9) - 4) : value(gen);
    const int mark = r == 98 ? 0 : r >= 90 ? 3 : 1;
    AddLine(net, a, b, mark, rel, val, edge, r % 7 == 0 ? "x" : "");
    added.push_back({a, b, rel, edge, val});
  };
  for (int q = 0; q < m; ++q) {
    const int a = 1 + int(gen() % unsigned(n));
    const int b = gen() % 10 == 0 ? a : 1 + int(gen() % unsigned(n));
    add(a, b);
    if (heavy > 0 && q % 2 == 0) {
      AddLine(net, 1, 2, 1, 1, value(gen), false);
      --heavy;
    }
  }
  for (int q = 0; reuse && q < m / 50; ++q) {
    const Added& x = added[gen() % added.size()];
    if (DeleteLine(net, x.a, x.b, x.rel, x.edge, x.val))
      add(1 + int(gen() % unsigned(n)), 1 + int(gen() % unsigned(n)));
  }
  return net;
}

TEST(Shrink, ManyLinesMergeOnAnyNumberOfThreadsAsOneByOne) {
  struct Case {
    const char* what;
    int clusters, unshrunk, minimum, heavy;
    bool reuse;
  };
  const Case cases[] = {
      {"few clusters: nearly every line merges", 40, 0, 3, 0, true},
      {"many clusters: nearly every line makes a line", 2400, 0, 1, 0, true},
      {"the list of all lines in the order of the pool", 2400, 0, 2, 0, false},
      {"class 0 shrunk, class 7 unshrunk, minimum 0", 300, 7, 0, 0, true},
      {"a merged line of more lines than its mark counts goes for a minimum above its mark", 300, 0, 32766,
       33000, true},
  };
  const int n = 3000, m = 72000;
  unsigned seed = 40;
  for (const Case& c : cases) {
    TestRun t;
    Network& src = ManyLineNetwork(t, n, m, c.heavy, ++seed, c.reuse);
    std::mt19937 gen(seed);
    std::vector<int> classes(static_cast<size_t>(n));
    for (int& x : classes) x = gen() % 5 == 0 ? 0 : 1 + int(gen() % unsigned(c.clusters));
    classes[0] = 1;
    classes[1] = 2;
    ShrinkPartition(t, classes);
    const std::vector<ShrunkLine> want = ShrunkByPlainMerge(src, classes, c.unshrunk, c.minimum);
    // The 33,000 arcs from 1 to 2 are counted up to 32765 only, below the minimum.
    if (c.heavy) {
      ASSERT_TRUE(want.empty()) << c.what;
    }
    for (int threads : {1, 2, 8}) {
      tk::ScopedThreadCount scoped(threads);
      t.p.nets.CurrentNetwork = &src;
      ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, c.minimum, 0, c.unshrunk, false, false));
      const Network& net = *t.p.nets.CurrentNetwork;
      ASSERT_NE(&net, &src);
      EXPECT_EQ(ShrunkLinesOf(net), want) << c.what << ", threads " << threads;
      EXPECT_EQ(CheckNetwork(net), "") << c.what << ", threads " << threads;
      EXPECT_TRUE(VertexListsInListOrder(net)) << c.what << ", threads " << threads;
    }
  }
}

TEST(Shrink, ManyLinesByHierarchyLeaveOutTheLinesBetweenBorderVertices) {
  // Close nodes of ids 2..41 shrink their members, a Border node holds vertices 1..600, the other
  // vertices are in no node: classes 2..41, and 0 for the others.
  const int n = 3000, m = 72000;
  TestRun t;
  Network& src = ManyLineNetwork(t, n, m, 0, 77);
  HierarchyLists& H = t.p.Hierarchies;
  kazhi h = NewHierarchy(t.p, H.HierarchyList, H.CurrentHierarchy);
  h->dimen = n;
  std::vector<kaza> close;
  for (int id = 2; id <= 41; ++id)
    close.push_back(AddChildNode(h->k, "C" + std::to_string(id), "", id, 0, kNodeClose, 0));
  kaza border = AddChildNode(h->k, "B", "", 100, 0, kNodeBorder, 0);
  std::vector<int> classes(static_cast<size_t>(n), 0);
  std::vector<bool> isBorder(size_t(n) + 1, false);
  std::mt19937 gen(77);
  for (int v = 1; v <= n; ++v) {
    if (v <= 600) {
      AppendCircular(border->cluster, v);
      isBorder[size_t(v)] = true;
    } else if (gen() % 3 != 0) {
      const int x = int(gen() % 40);
      AppendCircular(close[size_t(x)]->cluster, v);
      classes[size_t(v) - 1] = x + 2;
    }
  }
  const std::vector<ShrunkLine> want = ShrunkByPlainMerge(src, classes, 0, 1, &isBorder);
  for (int threads : {1, 2, 8}) {
    tk::ScopedThreadCount scoped(threads);
    t.p.nets.CurrentNetwork = &src;
    ASSERT_TRUE(ShrinkNetworkByHierarchy(t.p, t.p.nets.CurrentNetwork, 1, 0));
    EXPECT_EQ(ShrunkLinesOf(*t.p.nets.CurrentNetwork), want) << "threads " << threads;
  }
}

TEST(Shrink, ManyVerticesSitAtTheMeanOfTheirMembersOnAnyNumberOfThreads) {
  // 70,000 vertices in 5,000 clusters and some unshrunk: each cluster's coordinates are its members'
  // summed in vertex order and divided by their number, its further values those of its first member
  // with the others' added as far as both reach.
  const int n = 70000, clusters = 5000;
  TestRun t;
  Network& src = MakeNetwork(t, n, {});
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> coordinate(0, 1);
  std::vector<int> classes(static_cast<size_t>(n));
  for (int v = 1; v <= n; ++v) {
    Vertex& r = *src.vd[size_t(v)];
    r.x = coordinate(gen);
    r.y = coordinate(gen);
    r.z = coordinate(gen);
    if (gen() % 4 == 0) r.koord = std::make_unique<std::vector<double>>(1 + gen() % 3, coordinate(gen));
    classes[size_t(v) - 1] = gen() % 10 == 0 ? 0 : 1 + int(gen() % unsigned(clusters));
  }
  ShrinkPartition(t, classes);
  // The members of each class in vertex order, the classes in order of their first vertex.
  std::map<int, std::vector<int>> members;
  std::vector<int> classOrder;
  for (int v = 1; v <= n; ++v) {
    const int c = classes[size_t(v) - 1];
    if (c == 0) continue;
    if (members[c].empty()) classOrder.push_back(c);
    members[c].push_back(v);
  }
  for (int threads : {1, 2, 8}) {
    tk::ScopedThreadCount scoped(threads);
    t.p.nets.CurrentNetwork = &src;
    ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, false));
    const Network& net = *t.p.nets.CurrentNetwork;
    ASSERT_EQ(net.dimen, int(classOrder.size()) + int(std::count(classes.begin(), classes.end(), 0)));
    for (size_t w = 1; w <= classOrder.size(); ++w) {
      const std::vector<int>& of = members[classOrder[w - 1]];
      double x = 0, y = 0, z = 0;
      for (int v : of) {
        x += src.vd[size_t(v)]->x;
        y += src.vd[size_t(v)]->y;
        z += src.vd[size_t(v)]->z;
      }
      const double size = double(of.size());
      const Vertex& r = *net.vd[w];
      ASSERT_EQ(std::bit_cast<uint64_t>(r.x), std::bit_cast<uint64_t>(x / size)) << "vertex " << w;
      ASSERT_EQ(std::bit_cast<uint64_t>(r.y), std::bit_cast<uint64_t>(y / size)) << "vertex " << w;
      ASSERT_EQ(std::bit_cast<uint64_t>(r.z), std::bit_cast<uint64_t>(z / size)) << "vertex " << w;
      const Vertex& first = *src.vd[size_t(of[0])];
      ASSERT_EQ(bool(r.koord), bool(first.koord)) << "vertex " << w;
      if (first.koord) {
        std::vector<double> want = *first.koord;
        for (size_t q = 1; q < of.size(); ++q)
          if (const auto& more = src.vd[size_t(of[q])]->koord)
            for (size_t e = 0; e < std::min(want.size(), more->size()); ++e) want[e] += (*more)[e];
        for (double& e : want) e /= size;
        ASSERT_EQ(*r.koord, want) << "vertex " << w;
      }
      ASSERT_EQ(r.id, of.size() > 1 ? "#" + first.id : first.id) << "vertex " << w;
    }
  }
}

TEST(Shrink, ManyLinesReportTheirProgressEvery65536Lines) {
  // Every reading of the clock 11 seconds after the one before: each check finds 10 seconds gone.
  TestRun t;
  t.clock.step = 11.0 / 86400.0;
  std::vector<L> lines;
  for (int q = 0; q < 150000; ++q) lines.push_back({1 + q % 4, 1 + (q + 1) % 4});
  MakeNetwork(t, 4, lines);
  ShrinkPartition(t, {1, 1, 2, 0});
  ASSERT_TRUE(ShrinkNetworkByPartition(t.p, t.p.nets.CurrentNetwork, 1, 0, 0, false, false));
  std::vector<std::string> progress;
  for (const std::string& line : t.p.Form4->Memo1.Lines())
    if (line.find("% shrinking lines finished.    Time spent: ") != std::string::npos)
      progress.push_back(line.substr(0, line.find('%')));
  // 65536 and 131072 of 150000 lines, then the end.
  EXPECT_EQ(progress, (S{"  43.69", "  87.38", " 100.00"}));
}

}  // namespace
}  // namespace tulvo
