// The pairing of opposite arcs and the merging of multiple lines follow each vertex's own list order,
// also when the lists no longer run in the order of the list of all lines (after sorting them).
#include <random>

#include "model/netcopy.h"
#include "transform/direction.h"
#include "transform/removals.h"
#include "transform_testing.h"

namespace tulvo {
namespace {

using namespace testing;

// The pairing as the transform describes it, on the network itself: every arc compared with every later
// line of its vertex's walk (newest first, then from the oldest on), in place.
void ReferencePairing(Network& net, int mode) {
  for (int v = 1; v <= net.dimen; ++v) {
    const LineRef tail = net.vl[size_t(v)];
    if (!tail) continue;
    std::vector<LineRef> walk;
    LineRef e = tail;
    do {
      walk.push_back(e);
      e = NextAt(net, e, v);
    } while (e != tail);
    for (size_t x = 0; x < walk.size(); ++x) {
      Line& r = net.line(walk[x]);
      if (r.edge || r.k <= 0) continue;
      const int u = OtherLineEnd(r, v);
      const bool rOut = LineGoesOut(r, v);
      for (size_t y = x + 1; y < walk.size(); ++y) {
        Line& q = net.line(walk[y]);
        if (q.edge || q.k <= 0 || OtherLineEnd(q, v) != u) continue;
        if (r.i != r.j && LineGoesOut(q, v) == rOut) continue;
        q.k = 0;
        r.edge = r.smer = true;
        r.val = mode == 1 ? r.val + q.val : mode == 2 ? std::min(r.val, q.val) : std::max(r.val, q.val);
        break;
      }
    }
  }
  DeleteMarkedLines(net, 1);
}

// Multiple lines as the transform describes them: the lines of v whose smaller end is v, in insertion
// order, each compared with every later one.
void ReferenceMerge(Network& net, int mode) {
  for (int v = 1; v <= net.dimen; ++v) {
    const LineRef start = net.vl[size_t(v)];
    std::vector<LineRef> order;
    for (LineRef e = FirstLineInOrder(net, start, v, DirAll); e; e = NextLineInOrder(net, start, e, v, DirAll))
      if (net.line(e).i == v) order.push_back(e);
    for (size_t x = 0; x < order.size(); ++x) {
      Line& P = net.line(order[x]);
      if (P.k == 0) continue;
      for (size_t y = x + 1; y < order.size() && P.k > 0; ++y) {
        Line& Q = net.line(order[y]);
        if (Q.j != P.j || Q.nnum != P.nnum) continue;
        if (Q.smer == P.smer && Q.edge == P.edge) {
          Q.k = 0;
          P.val = mode == 1 ? P.val + Q.val : mode == 3 ? std::min(P.val, Q.val) : std::max(P.val, Q.val);
        } else if (Q.edge != P.edge) {
          (Q.edge ? P : Q).k = 0;
        }
      }
    }
  }
  DeleteMarkedLines(net, 1);
}

S Labelled(const Network& net) {
  S out;
  ForEachLine(net, [&](LineRef e, const Line& L) {
    out.push_back(net.LineLabel(e) + (L.edge ? " E " : " A ") + RealToText(L.val, 0, 1));
  });
  return out;
}

// Two equal networks whose vertex lists are reordered by value (so that they leave the list order).
std::vector<L> RandomLines(std::mt19937& gen, int n, int m) {
  std::vector<L> ls;
  for (int x = 0; x < m; ++x)
    ls.push_back({1 + int(gen() % unsigned(n)), 1 + int(gen() % unsigned(n)), gen() % 5 == 0,
                  double(1 + gen() % 6), 1 + int(gen() % 2), IntToText(x)});
  return ls;
}

TEST(ReorderedLists, PairingFollowsTheListsAfterTheyWereSorted) {
  std::mt19937 gen(21);
  for (int round = 0; round < 40; ++round) {
    const int n = 1 + int(gen() % 6), mode = 1 + round % 3;
    const std::vector<L> ls = RandomLines(gen, n, int(gen() % 25));
    TestRun a, b;
    Network& x = MakeNetwork(a, n, ls);
    Network& y = MakeNetwork(b, n, ls);
    SortVertexLinesByValue(a.p, int(ls.size()), 2);
    SortVertexLinesByValue(b.p, int(ls.size()), 2);
    BidirectedArcsToEdges(a.p, a.p.nets.CurrentNetwork, false, mode, false);
    ReferencePairing(y, mode);
    EXPECT_EQ(Labelled(x), Labelled(y)) << "round " << round;
    EXPECT_EQ(CheckNetwork(x), "");
  }
}

TEST(ReorderedLists, MergingFollowsTheListsAfterTheyWereSorted) {
  std::mt19937 gen(22);
  for (int round = 0; round < 40; ++round) {
    const int n = 1 + int(gen() % 6);
    const int mode = round % 3 == 0 ? SumValues : round % 3 == 1 ? MinValue : MaxValue;
    const std::vector<L> ls = RandomLines(gen, n, int(gen() % 25));
    TestRun a, b;
    Network& x = MakeNetwork(a, n, ls);
    Network& y = MakeNetwork(b, n, ls);
    SortVertexLinesByValue(a.p, int(ls.size()), 1);
    SortVertexLinesByValue(b.p, int(ls.size()), 1);
    RemoveLoopsOrMultipleLines(a.p, a.p.nets.CurrentNetwork, false, false, mode, false);
    ReferenceMerge(y, mode);
    EXPECT_EQ(Labelled(x), Labelled(y)) << "round " << round;
    EXPECT_EQ(CheckNetwork(x), "");
  }
}

}  // namespace
}  // namespace tulvo
