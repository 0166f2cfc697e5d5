#include "analysis/paths.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/walks.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

CandidateList::CandidateList(bool nearest, int n) : nearest_(nearest), state_(size_t(n) + 1, 0) {
  if (nearest_) pos_.assign(size_t(n) + 1, -1);
}

void CandidateList::Up(size_t i) {
  const Entry e = heap_[i];
  while (i > 0) {
    const size_t parent = (i - 1) / 4;
    if (!(e < heap_[parent])) break;
    heap_[i] = heap_[parent];
    pos_[size_t(heap_[i].v)] = int32_t(i);
    i = parent;
  }
  heap_[i] = e;
  pos_[size_t(e.v)] = int32_t(i);
}

void CandidateList::Down(size_t i) {
  const Entry e = heap_[i];
  const size_t size = heap_.size();
  for (;;) {
    const size_t first = 4 * i + 1;
    if (first >= size) break;
    size_t best = first;
    const size_t last = std::min(first + 4, size);
    for (size_t k = first + 1; k < last; ++k)
      if (heap_[k] < heap_[best]) best = k;
    if (!(heap_[best] < e)) break;
    heap_[i] = heap_[best];
    pos_[size_t(heap_[i].v)] = int32_t(i);
    i = best;
  }
  heap_[i] = e;
  pos_[size_t(e.v)] = int32_t(i);
}

void CandidateList::Append(int v, double d) {
  state_[size_t(v)] = 1;
  if (!nearest_) {
    fifo_.push_back(v);
    return;
  }
  heap_.push_back({d, next_++, v});
  Up(heap_.size() - 1);
}

void CandidateList::Lowered(int v, double d) {
  if (!nearest_ || state_[size_t(v)] != 1) return;
  const size_t i = size_t(pos_[size_t(v)]);
  heap_[i].d = d;
  Up(i);
}

int CandidateList::Take() {
  if (!nearest_) {
    if (head_ == fifo_.size()) return 0;
    const int v = fifo_[head_++];
    state_[size_t(v)] = 2;
    return v;
  }
  if (heap_.empty()) return 0;
  const int v = heap_[0].v;
  heap_[0] = heap_.back();
  heap_.pop_back();
  if (!heap_.empty()) Down(0);
  state_[size_t(v)] = 2;
  return v;
}

Network* NewNetworkOnVertices(Program& p, const Network& source, const std::vector<int>& vertices) {
  Network* net = nullptr;
  const int k = int(vertices.size()) - 1;
  NewNetwork(p.nets, net, k, 0);
  net->mulnet = source.mulnet;
  if (net->HasVertexData() && source.HasVertexData())
    for (int v = 1; v <= k; ++v) net->vd[size_t(v)] = source.vd[size_t(vertices[size_t(v)])];
  return net;
}

namespace {


// The length of every walk entry: 1, or the value of its line. The values are first copied out of
// the line records in the order of the pool, so that the lookups in walk order read a compact array.
std::vector<double> EntryLengths(const Network& net, const LineWalks& w, bool useValues) {
  if (!useValues) return std::vector<double>(w.other.size(), 1.0);
  BigArray<double> value(net.PoolSize());
  ForEachLine(net, [&](LineRef e, const Line& L) { value[e] = L.val; }, [](const Line&) {});
  std::vector<double> len(w.other.size());
  const size_t total = w.line.size();
  for (size_t e = 0; e < total; ++e) {
    if (e + 16 < total) __builtin_prefetch(&value[w.line[e + 16]]);
    len[e] = value[w.line[e]];
  }
  return len;
}

bool VertexInNetwork(const Network& net, int v) { return v >= 1 && v <= net.dimen; }

// The partition marking the given vertices of the network with 1, titled like the result network
// with n in place of its size.
void MarkingPartition(Program& p, const std::vector<int>& vertices, int n, const std::string& title) {
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  for (size_t k = 1; k < vertices.size(); ++k) part->p[size_t(vertices[k])] = 1;
  part->vsebina = IntToText(part->oznaka_tabele) + ". " + title + " (" + IntToText(n) + ")";
}

// The search of all shortest paths and walks: distances D from s (0 = not reached) over the walks,
// until t is taken (maximum 0) or the nearest candidate is farther than the maximum. True when t was
// reached (within the maximum).
bool SearchDistances(const LineWalks& w, const std::vector<double>& len, bool nearest, int n, int s, int t,
                     double maximum, std::vector<double>& D) {
  if (s == t) return false;
  CandidateList list(nearest, n);
  int c = s;
  for (;;) {
    const double dc = D[size_t(c)];
    for (uint64_t e = w.Begin(c); e < w.End(c); ++e) {
      const int x = w.other[e];
      const double tx = dc + len[e];
      double& dx = D[size_t(x)];
      if (dx > 0 && dx > tx) {
        dx = tx;
        list.Lowered(x, tx);
      } else if (dx == 0 && x != s && !list.Listed(x)) {
        // A vertex reached at distance exactly 0 stays unreached; it is expanded once all the same.
        dx = tx;
        list.Append(x, tx);
      }
    }
    c = list.Take();
    if (maximum == 0) {
      if (c == t || c == 0) break;
    } else if (c == 0 || !(maximum >= D[size_t(c)])) {
      break;
    }
  }
  return D[size_t(t)] != 0 && (maximum == 0 || D[size_t(t)] <= maximum);
}

}  // namespace

namespace {

// What the one-shortest search keeps of a vertex, in one record so that looking at a neighbour costs
// one memory access.
struct Reached {
  double dist;
  uint64_t via;  // the walk entry by which the vertex was reached
  int32_t from;
  uint8_t reached;
};

// The search of one shortest path from a until b is taken; returns the vertex taken last (b, or 0 when
// b cannot be reached). len(e) is the length of walk entry e.
template <class Len>
int SearchOnePath(const LineWalks& w, int n, int a, int b, bool nearest, Len&& len, std::vector<Reached>& r) {
  r.assign(size_t(n) + 1, Reached{0, UINT64_MAX, 0, 0});
  CandidateList list(nearest, n);
  r[size_t(a)].reached = 1;
  const int32_t* other = w.other.data();
  const uint64_t total = w.other.size();
  int c = a;
  while (c != b && c != 0) {
    const double dc = r[size_t(c)].dist;
    const uint64_t end = w.End(c);
    for (uint64_t e = w.Begin(c); e < end; ++e) {
      if (e + 8 < total) __builtin_prefetch(&r[size_t(other[e + 8])]);
      const int x = other[e];
      const double t = dc + len(e);
      Reached& rx = r[size_t(x)];
      if (rx.reached) {
        if (rx.dist > t) {
          rx.dist = t;
          rx.via = e;
          rx.from = c;
          list.Lowered(x, t);
        }
      } else {
        rx = {t, e, c, 1};
        list.Append(x, t);
      }
    }
    c = list.Take();
  }
  return c;
}

// The line of the k-th entry (from 0) of v's out walk: the k-th out line in the FirstLineAt order.
LineRef LineOfEntry(const Network& net, int v, uint64_t k) {
  const LineRef start = net.vl[size_t(v)];
  LineRef e = FirstLineAt(net, start, v, DirOut);
  for (; k > 0; --k) e = NextLineAt(net, start, e, v, DirOut);
  return e;
}

}  // namespace

bool FindShortestPath(Program& p, Network*& netVar, int a, int b, bool useValues, bool identify) {
  const Network& net = *netVar;
  const int n = net.dimen;
  if (!VertexInNetwork(net, a) || !VertexInNetwork(net, b)) return false;
  LineWalks w;
  std::vector<Reached> r;
  int c;
  if (useValues) {
    // The lengths are read from the line records as the search meets them, fetched some entries ahead.
    CollectLineWalks(net, DirOut, WalkOrder::AtPointer, true, w);
    const LineRef* lines = w.line.data();
    const uint64_t total = w.line.size();
    c = SearchOnePath(w, n, a, b, true, [&](uint64_t e) {
      if (e + 8 < total) __builtin_prefetch(&net.line(lines[e + 8]).val);
      return net.line(lines[e]).val;
    }, r);
  } else {
    // Lengths 1: the lines are looked up only for the steps of the path found.
    CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, w);
    c = SearchOnePath(w, n, a, b, false, [](uint64_t) { return 1.0; }, r);
  }
  if (c == 0) {
    ReportLine(p, "Cannot reach " + IntToText(b) + " from " + IntToText(a));
    p.CommandResults[1] = -InfiniteInt;
    return false;
  }
  // The path backwards from b; negative lengths can leave a cycle of reaching lines instead of a path.
  std::vector<int> back{b};
  std::vector<uint8_t> onPath(size_t(n) + 1, 0);
  onPath[size_t(b)] = 1;
  for (int x = b; x != a;) {
    x = r[size_t(x)].from;
    if (x == 0 || onPath[size_t(x)]) {
      ShowWarning(p.dialogs,
                  "Negative line values: no shortest path from " + IntToText(a) + " to " + IntToText(b) + "!");
      p.CommandResults[1] = -InfiniteInt;
      return false;
    }
    onPath[size_t(x)] = 1;
    back.push_back(x);
  }
  const int L = int(back.size());
  std::vector<int> vertices(size_t(L) + 1, 0);
  for (int k = 1; k <= L; ++k) vertices[size_t(k)] = back[size_t(L - k)];

  p.CommandResults[1] = r[size_t(b)].dist;
  ReportLine(p, "  Distance is: " + RealToText(r[size_t(b)].dist, 0, 4));
  const std::string code = std::string(useValues ? "L" : "1") + (identify ? "C" : "N");
  const std::string kind = useValues ? "Shortest Path (lengths)in N" : "Shortest Path (lines) in N";
  const std::string what = kind + IntToText(net.oznaka_tabele) + " from " + IntToText(a) + " to " + IntToText(b);
  if (identify) MarkingPartition(p, vertices, n, what);
  Network* result = NewNetworkOnVertices(p, net, vertices);
  for (int k = 1; k < L; ++k) {
    const Reached& step = r[size_t(vertices[size_t(k) + 1])];
    const LineRef line = useValues ? w.line[step.via] : LineOfEntry(net, step.from, step.via - w.Begin(step.from));
    const Line& S = net.line(line);
    AddLine(*result, k, k + 1, S.k, S.nnum, S.val, S.edge, {}, S.opis);
  }
  result->vsebina = IntToText(result->oznaka_tabele) + ". " + what + " (" + IntToText(L) + ")";
  AppendToLog(p, "N " + IntToText(result->oznaka_tabele) + " SHP" + code + " " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(a) + "," + IntToText(b) + "] (" + IntToText(L) + ")");
  netVar = result;
  return true;
}

bool FindAllShortestPaths(Program& p, Network*& netVar, int a, int b, bool useValues, bool identify,
                          double maximum) {
  const Network& net = *netVar;
  const int n = net.dimen;
  if (!VertexInNetwork(net, a) || !VertexInNetwork(net, b)) return false;
  std::vector<double> F(size_t(n) + 1, 0.0), B(size_t(n) + 1, 0.0);
  bool found;
  {
    LineWalks w;
    CollectLineWalks(net, DirOut, WalkOrder::AtPointer, true, w);
    found = SearchDistances(w, EntryLengths(net, w, useValues), useValues, n, a, b, maximum, F);
  }
  if (found) {
    LineWalks w;
    CollectLineWalks(net, DirIn, WalkOrder::AtPointer, true, w);
    SearchDistances(w, EntryLengths(net, w, useValues), useValues, n, b, a, maximum, B);
  }
  const bool given = maximum != 0;
  const std::string X = given ? " in " + RealToText(maximum, 0, 4) + " steps" : "";
  double M = given ? maximum : F[size_t(b)];
  p.CommandResults[1] = -InfiniteInt;
  if (!found) {
    ReportLine(p, "Cannot reach " + IntToText(b) + " from " + IntToText(a) + X + ".");
    return false;
  }
  p.CommandResults[1] = F[size_t(b)];
  ReportLine(p, "  Distance is: " + RealToText(F[size_t(b)], 0, 4) + ".");

  std::vector<int> map(size_t(n) + 1, 0), vertices{0, a};
  map[size_t(a)] = 1;
  for (int x = 1; x <= n; ++x) {
    if (x == a || x == b) continue;
    if (F[size_t(x)] > Epsilon && B[size_t(x)] > Epsilon && M + Epsilon > F[size_t(x)] + B[size_t(x)]) {
      vertices.push_back(x);
      map[size_t(x)] = int(vertices.size()) - 1;
    }
  }
  vertices.push_back(b);
  const int K = int(vertices.size()) - 1;
  map[size_t(b)] = K;

  const int decimals = useValues ? 2 : 0;
  const std::string K1 = useValues ? " (length" : " (lines";
  const std::string K2 = std::fabs(M - F[size_t(b)]) > Epsilon
                             ? "Walks" + K1 + " <=" + RealToText(M, 0, decimals) + ")"
                             : "Paths" + K1 + ")";
  const std::string what =
      "All shortest " + K2 + " in N" + IntToText(net.oznaka_tabele) + " from " + IntToText(a) + " to " + IntToText(b);
  if (identify) MarkingPartition(p, vertices, n, what);
  Network* result = NewNetworkOnVertices(p, net, vertices);
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (!map[size_t(L.i)] || !map[size_t(L.j)]) return;
    const double len = useValues ? L.val : 1.0;
    int u = L.i, x = L.j;
    bool take;
    if (L.edge) {
      take = M + Epsilon > F[size_t(u)] + len + B[size_t(x)] || M + Epsilon > F[size_t(x)] + len + B[size_t(u)];
    } else {
      GetArcEnds(L, u, x);
      take = M + Epsilon > F[size_t(u)] + len + B[size_t(x)];
    }
    if (take) AddLine(*result, map[size_t(u)], map[size_t(x)], L.k, L.nnum, L.val, L.edge, {}, L.opis);
  });
  const std::string code = std::string(useValues ? "L" : "1") + (identify ? "C" : "N");
  result->vsebina = IntToText(result->oznaka_tabele) + ". " + what + " (" + IntToText(K) + ")";
  AppendToLog(p, "N " + IntToText(result->oznaka_tabele) + " SHPA" + code + " " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(a) + "," + IntToText(b) + "," + LogReal(M, 0, 4) + "] (" + IntToText(K) + ")");
  netVar = result;
  return true;
}

namespace {

// Marks (1) every vertex reachable from s over the walks; stop is marked when reached but not expanded.
void MarkReachable(const LineWalks& w, int s, int stop, std::vector<int>& marks) {
  std::vector<int> stack{s};
  marks[size_t(s)] = 1;
  if (s == stop) return;
  while (!stack.empty()) {
    const int v = stack.back();
    stack.pop_back();
    for (uint64_t e = w.Begin(v); e < w.End(v); ++e) {
      const int x = w.other[e];
      if (marks[size_t(x)]) continue;
      marks[size_t(x)] = 1;
      if (x != stop) stack.push_back(x);
    }
  }
}

}  // namespace

bool MarkVerticesOnPaths(const Network& net, std::vector<int>& marks, int a, int b) {
  const int n = net.dimen;
  if (int(marks.size()) < n + 1) marks.resize(size_t(n) + 1, 0);
  LineWalks w;
  CollectNeighbours(net, DirOut, w);
  MarkReachable(w, a, b, marks);
  if (!marks[size_t(b)]) return false;
  std::vector<int> backward(size_t(n) + 1, 0);
  CollectNeighbours(net, DirIn, w);
  MarkReachable(w, b, a, backward);
  for (int v = 1; v <= n; ++v) marks[size_t(v)] = marks[size_t(v)] && backward[size_t(v)] ? 1 : 0;
  return true;
}

}  // namespace tulvo
