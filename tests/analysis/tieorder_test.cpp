// Where several answers are right (equal shortest paths, several maximum flows, several farthest
// vertices) the commands give the one that the plain method finds: a search that walks each vertex's
// lines with FirstLineAt / NextLineAt, keeps its candidates in a list scanned for the nearest, and, for
// the flow, pushes on a residual copy of the network found with FindLineWithMark. These references do
// exactly that on random networks with many ties and parallel lines.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis/distances.h"
#include "analysis/flow.h"
#include "analysis/paths.h"
#include "analysis_testing.h"
#include "model/netcopy.h"
#include "model/state.h"
#include "model/text.h"

namespace tulvo {
namespace {

using testing::RandomNetwork;
using testing::ReportLines;
using testing::TestRun;

// Calls f with the lines that lead out of v, in the order of its line list. The next line is
// looked up from e after f returns, so f must not remove e or relink it.
template <class F>
void ForOutLines(const Network& net, int v, F&& f) {
  const LineRef start = net.vl[size_t(v)];
  for (LineRef e = FirstLineAt(net, start, v, DirOut); e; e = NextLineAt(net, start, e, v, DirOut)) f(e);
}

// The vertices of the one shortest path from a to b, empty when there is none.
std::vector<int> PlainShortestPath(const Network& net, int a, int b, bool useValues) {
  const int n = net.dimen;
  std::vector<double> dist(size_t(n) + 1, 0);
  std::vector<int> from(size_t(n) + 1, 0);
  std::vector<uint8_t> reached(size_t(n) + 1, 0);
  std::vector<int> list;
  reached[size_t(a)] = 1;
  // c is the vertex being settled. The search stops as soon as b itself is taken from the list,
  // not when it is first reached, because with values a shorter way to b may still turn up.
  int c = a;
  while (c != b && c != 0) {
    ForOutLines(net, c, [&](LineRef e) {
      const Line& L = net.line(e);
      const int w = OtherLineEnd(L, c);
      const double t = dist[size_t(c)] + (useValues ? L.val : 1.0);
      if (reached[size_t(w)]) {
        // The strict comparison decides ties: a second way of the same length leaves the earlier
        // predecessor in place.
        if (dist[size_t(w)] > t) dist[size_t(w)] = t, from[size_t(w)] = c;
      } else {
        reached[size_t(w)] = 1, dist[size_t(w)] = t, from[size_t(w)] = c;
        list.push_back(w);
      }
    });
    // Nothing is left to settle and b was not taken, so b cannot be reached from a.
    if (list.empty()) return {};
    size_t best = 0;
    // Without values best stays 0 and the list is a plain queue, which makes this a breadth-first
    // search. With values the strict comparison takes the earliest of the equally near: distances
    // 3, 2, 2 give the second entry.
    if (useValues)
      for (size_t k = 1; k < list.size(); ++k)
        if (dist[size_t(list[k])] < dist[size_t(list[best])]) best = k;
    c = list[best];
    // Erasing keeps the order of the others, on which the next tie depends; swapping in the last
    // entry would change the path found.
    list.erase(list.begin() + long(best));
  }
  // The predecessors lead from b back to a, so the path is built backwards and returned reversed.
  // For a equal to b it is that single vertex.
  std::vector<int> path{b};
  while (path.back() != a) path.push_back(from[size_t(path.back())]);
  return {path.rbegin(), path.rend()};
}

// One arc with its flow, in the vertex numbers of the input network. Flows are compared exactly,
// without a tolerance.
struct FlowArc {
  int tail, head;
  double flow;
  bool operator==(const FlowArc&) const = default;
};

// The flow on every arc of the reference network (edges split), in its list order, for the arcs with flow.
std::vector<FlowArc> PlainMaximumFlow(Program& p, Network& input, int s, int t, bool unit, double& total) {
  // Two networks are kept apart: ref holds the capacities and is a copy only where edges must be
  // split, while work is always a copy, because its values become residuals.
  Network* ref = &input;
  bool anyEdge = false;
  ForEachLine(input, [&](LineRef, const Line& L) { anyEdge |= L.edge; });
  if (anyEdge) {
    CopyNetwork(p.nets, ref, 0, true);
    SplitEdgesIntoArcs(*ref, true);
  }
  Network* work = ref;
  CopyNetwork(p.nets, work, 0, true);
  if (unit) ForEachLine(*work, [](LineRef, Line& L) { L.val = 1; });
  const int n = input.dimen;
  total = 0;
  // Each round searches breadth first for a way from s to t with capacity left and pushes flow
  // along it. The method ends with the first round that does not reach t.
  for (;;) {
    std::vector<LineRef> via(size_t(n) + 1, NoLine);
    std::vector<uint8_t> reached(size_t(n) + 1, 0);
    std::vector<int> queue;
    reached[size_t(s)] = 1;
    size_t next = 0;
    int c = s;
    while (c != t && c != 0) {
      ForOutLines(*work, c, [&](LineRef e) {
        const Line& L = work->line(e);
        const int w = OtherLineEnd(L, c);
        // A line with no more than Epsilon left counts as full. The first usable line to reach a
        // vertex is kept in via, which settles the choice between parallel lines.
        if (L.val > Epsilon && !reached[size_t(w)]) reached[size_t(w)] = 1, via[size_t(w)] = e, queue.push_back(w);
      });
      // Vertices are numbered from 1, so 0 can stand for an exhausted queue and end the search.
      c = next < queue.size() ? queue[next++] : 0;
    }
    if (c != t) break;
    // Walks back from t to s for the smallest residual on the way: residuals of 4, 2 and 3 let 2
    // through.
    double b = InfiniteReal;
    for (int x = t; x != s; x = OtherLineEnd(work->line(via[size_t(x)]), x)) b = std::min(b, work->line(via[size_t(x)]).val);
    const double amount = unit ? 1 : b;
    for (int x = t; x != s;) {
      const LineRef e = via[size_t(x)];
      const int u = OtherLineEnd(work->line(e), x), mark = work->line(e).k, relation = work->line(e).nnum;
      // What is pushed from u to x may be taken back from x to u. The line for that carries the
      // opposite mark, 3 - mark, so 1 and 2 change places; it is added when there is none yet.
      const LineRef r = FindLineWithMark(*work, x, u, 3 - mark, true, false);
      if (r)
        work->line(r).val += amount;
      else
        AddLine(*work, x, u, 3 - mark, relation, amount, false);
      work->line(e).val -= amount;
      x = u;
    }
    total += amount;
  }
  std::vector<double> cap;
  std::vector<std::pair<int, int>> ends;
  // Ends and capacities are taken from ref in list order, so that position k can be matched with
  // the k-th line of work.
  ForEachLine(*ref, [&](LineRef, const Line& L) {
    int a, h;
    GetArcEnds(L, a, h);
    ends.push_back({a, h});
    cap.push_back(unit ? 1 : L.val);
  });
  std::vector<FlowArc> out;
  size_t k = 0;
  ForEachLine(*work, [&](LineRef, const Line& L) {
    // Lines added during the pushes come after the copied ones and are passed over. For the others
    // the flow is capacity less residual: 5 with 2 left gives 3. An arc whose residual has grown
    // is listed with a negative flow.
    if (k < cap.size()) {
      const double f = cap[k] - L.val;
      if (std::fabs(f) > Epsilon) out.push_back({ends[k].first, ends[k].second, f});
    }
    ++k;
  });
  return out;
}

// Gives the source number of each result vertex by comparing the vertex pointers, which works
// because the result shares its vertex objects with the source. Entry k - 1 belongs to result
// vertex k, as long as each one has its match.
std::vector<int> TieOrderSourceVertices(const Network& result, const Network& source) {
  std::vector<int> out;
  for (int k = 1; k <= result.dimen; ++k)
    for (int v = 1; v <= source.dimen; ++v)
      if (result.vd[size_t(k)].get() == source.vd[size_t(v)].get()) out.push_back(v);
  return out;
}

// The remainder of seed by 3 sets the share of edges to none, all or 0.4, and its parity decides
// whether line values count. The two cycles together give all six combinations.
TEST(TieOrder, OneShortestPathIsThePlainSearchsPath) {
  for (int seed = 1; seed <= 80; ++seed) {
    std::mt19937 gen(seed);
    TestRun t;
    Network& net = RandomNetwork(t, gen, 15, 40, seed % 3 == 0 ? 0.0 : seed % 3 == 1 ? 1.0 : 0.4);
    const bool useValues = seed % 2 == 0;
    for (int a : {1, 2}) {
      for (int b : {9, 12, 15}) {
        const std::vector<int> expected = PlainShortestPath(net, a, b, useValues);
        // The command puts its result into var, so a separate pointer is passed and net stays the
        // source for the next pair.
        Network* var = &net;
        ASSERT_EQ(FindShortestPath(t.p, var, a, b, useValues, false), !expected.empty());
        if (!expected.empty()) {
          EXPECT_EQ(TieOrderSourceVertices(*var, net), expected) << seed << " " << a << " " << b;
        }
      }
    }
  }
}

TEST(TieOrder, MaximumFlowLinesAreThePlainMethodsLines) {
  for (int seed = 1; seed <= 80; ++seed) {
    const double edgeShare = seed % 3 == 0 ? 0.0 : seed % 3 == 1 ? 1.0 : 0.4;
    const bool unit = seed % 2 == 0;
    // Two generators with the same seed build equal networks in two programs, so the copies made
    // by the reference do not get among the objects of the program under test.
    std::mt19937 gen(seed), same(seed);
    TestRun t, plain;
    Network& net = RandomNetwork(t, gen, 8, 30, edgeShare);
    Network& copy = RandomNetwork(plain, same, 8, 30, edgeShare);
    for (int s : {1, 2}) {
      for (int k : {6, 8}) {
        double total = 0;
        const std::vector<FlowArc> expected = PlainMaximumFlow(plain.p, copy, s, k, unit, total);
        Network* var = &net;
        // The loaded network is made current again before each call, since the calls before have
        // made networks of their own.
        t.p.nets.CurrentNetwork = &net;
        ASSERT_TRUE(ComputeMaximumFlow(t.p, var, s, k, unit, false, nullptr, 0));
        EXPECT_EQ(t.p.CommandResults[1], total);
        const std::vector<int> vertices = TieOrderSourceVertices(*var, net);
        std::vector<FlowArc> got;
        ForEachLine(*var, [&](LineRef, const Line& L) {
          int a, h;
          GetArcEnds(L, a, h);
          got.push_back({vertices[size_t(a) - 1], vertices[size_t(h) - 1], L.val});
        });
        EXPECT_EQ(got, expected) << seed << " " << s << " " << k;
      }
    }
  }
}

// Expects the lowest start that attains the diameter, with the last vertex that its breadth-first
// search reaches. The diameter report and the distance distribution must name the same pair.
TEST(TieOrder, DiameterPairIsTheFirstStartAndItsLastVertex) {
  for (int seed = 1; seed <= 40; ++seed) {
    std::mt19937 gen(seed);
    TestRun t;
    Network& net = RandomNetwork(t, gen, 12, 16, seed % 2 ? 0.0 : 0.5);
    int best = -InfiniteInt, from = 0, to = 0;
    for (int i = 1; i <= 12; ++i) {
      std::vector<int> dist(13, -1), queue{i};
      dist[size_t(i)] = 0;
      for (size_t h = 0; h < queue.size(); ++h)
        ForOutLines(net, queue[h], [&](LineRef e) {
          // queue[h] is read anew for each line, and ForOutLines takes the vertex by value,
          // because push_back may move the storage of the queue.
          const int w = OtherLineEnd(net.line(e), queue[h]);
          if (dist[size_t(w)] < 0) dist[size_t(w)] = dist[size_t(queue[h])] + 1, queue.push_back(w);
        });
      // A breadth-first queue is ordered by distance, so its last entry is a farthest vertex;
      // vertices out of reach never enter it. The strict comparison keeps the earliest start among
      // equals.
      if (dist[size_t(queue.back())] > best) best = dist[size_t(queue.back())], from = i, to = queue.back();
    }
    ComputeDiameter(t.p);
    const auto r = ReportLines(t);
    const std::string line = " The longest shortest path from v" + IntToText(from) + " (" + IntToText(from) + ") to v" +
                             IntToText(to) + " (" + IntToText(to) + "). Diameter is " + IntToText(best) + ".";
    EXPECT_NE(std::find(r.begin(), r.end(), line), r.end()) << seed << line;
    ComputeDistanceDistribution(t.p, false);
    EXPECT_EQ(ReportLines(t).back(), " The most distant vertices: v" + IntToText(from) + " (" + IntToText(from) +
                                         ") and v" + IntToText(to) + " (" + IntToText(to) + "). Distance is " +
                                         IntToText(best) + ".");
  }
}

}  // namespace
}  // namespace tulvo
