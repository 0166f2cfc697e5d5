#include "analysis/paths.h"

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

CandidateList::CandidateList(bool nearest, const std::vector<double>& distance, int n)
    : nearest_(nearest), dist_(distance), state_(size_t(n) + 1, 0) {
  if (nearest_) order_.assign(size_t(n) + 1, 0);
}

void CandidateList::Append(int v) {
  state_[size_t(v)] = 1;
  if (!nearest_) {
    fifo_.push_back(v);
    return;
  }
  order_[size_t(v)] = next_++;
  heap_.push({dist_[size_t(v)], order_[size_t(v)], v});
}

void CandidateList::Lowered(int v) {
  if (nearest_ && state_[size_t(v)] == 1) heap_.push({dist_[size_t(v)], order_[size_t(v)], v});
}

int CandidateList::Take() {
  if (!nearest_) {
    if (head_ == fifo_.size()) return 0;
    const int v = fifo_[head_++];
    state_[size_t(v)] = 2;
    return v;
  }
  while (!heap_.empty()) {
    const Entry e = heap_.top();
    heap_.pop();
    // Entries left behind by a lowered distance, and vertices already taken, are skipped.
    if (state_[size_t(e.v)] != 1 || e.d != dist_[size_t(e.v)]) continue;
    state_[size_t(e.v)] = 2;
    return e.v;
  }
  return 0;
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

std::string Num(int64_t v) { return IntToText(v); }

// The length of every walk entry: 1, or the value of its line.
std::vector<double> EntryLengths(const Network& net, const LineWalks& w, bool useValues) {
  std::vector<double> len(w.other.size(), 1.0);
  if (!useValues) return len;
  const size_t total = w.line.size();
  for (size_t e = 0; e < total; ++e) {
    if (e + 16 < total) __builtin_prefetch(&net.line(w.line[e + 16]));
    len[e] = net.line(w.line[e]).val;
  }
  return len;
}

bool VertexInNetwork(const Network& net, int v) { return v >= 1 && v <= net.dimen; }

// The partition marking the given vertices of the network with 1, titled like the result network
// with n in place of its size.
void MarkingPartition(Program& p, const std::vector<int>& vertices, int n, const std::string& title) {
  kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  for (size_t k = 1; k < vertices.size(); ++k) part->p[size_t(vertices[k])] = 1;
  part->vsebina = Num(part->oznaka_tabele) + ". " + title + " (" + Num(n) + ")";
}

// The search of all shortest paths and walks: distances D from s (0 = not reached) over the walks,
// until t is taken (maximum 0) or the nearest candidate is farther than the maximum. True when t was
// reached (within the maximum).
bool SearchDistances(const LineWalks& w, const std::vector<double>& len, bool nearest, int n, int s, int t,
                     double maximum, std::vector<double>& D) {
  if (s == t) return false;
  CandidateList list(nearest, D, n);
  int c = s;
  for (;;) {
    const double dc = D[size_t(c)];
    for (uint64_t e = w.Begin(c); e < w.End(c); ++e) {
      const int x = w.other[e];
      const double tx = dc + len[e];
      double& dx = D[size_t(x)];
      if (dx > 0 && dx > tx) {
        dx = tx;
        list.Lowered(x);
      } else if (dx == 0 && x != s && !list.Listed(x)) {
        // A vertex reached at distance exactly 0 stays unreached; it is expanded once all the same.
        dx = tx;
        list.Append(x);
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

bool FindShortestPath(Program& p, Network*& netVar, int a, int b, bool useValues, bool identify) {
  const Network& net = *netVar;
  const int n = net.dimen;
  if (!VertexInNetwork(net, a) || !VertexInNetwork(net, b)) return false;
  LineWalks w;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, true, w);
  const std::vector<double> len = EntryLengths(net, w, useValues);
  std::vector<double> dist(size_t(n) + 1, 0.0);
  std::vector<uint8_t> reached(size_t(n) + 1, 0);
  std::vector<uint64_t> via(size_t(n) + 1, UINT64_MAX);  // the walk entry by which a vertex was reached
  std::vector<int> from(size_t(n) + 1, 0);
  CandidateList list(useValues, dist, n);
  reached[size_t(a)] = 1;
  int c = a;
  while (c != b && c != 0) {
    const double dc = dist[size_t(c)];
    for (uint64_t e = w.Begin(c); e < w.End(c); ++e) {
      const int x = w.other[e];
      const double t = dc + len[e];
      if (reached[size_t(x)]) {
        if (dist[size_t(x)] > t) {
          dist[size_t(x)] = t;
          via[size_t(x)] = e;
          from[size_t(x)] = c;
          list.Lowered(x);
        }
      } else {
        reached[size_t(x)] = 1;
        dist[size_t(x)] = t;
        via[size_t(x)] = e;
        from[size_t(x)] = c;
        list.Append(x);
      }
    }
    c = list.Take();
  }
  if (c == 0) {
    ReportLine(p, "Cannot reach " + Num(b) + " from " + Num(a));
    p.CommandResults[1] = -InfiniteInt;
    return false;
  }
  // The path backwards from b; negative lengths can leave a cycle of reaching lines instead of a path.
  std::vector<int> back{b};
  std::vector<uint8_t> onPath(size_t(n) + 1, 0);
  onPath[size_t(b)] = 1;
  for (int x = b; x != a;) {
    x = from[size_t(x)];
    if (x == 0 || onPath[size_t(x)]) {
      ShowWarning(p.dialogs, "Negative line values: no shortest path from " + Num(a) + " to " + Num(b) + "!");
      p.CommandResults[1] = -InfiniteInt;
      return false;
    }
    onPath[size_t(x)] = 1;
    back.push_back(x);
  }
  const int L = int(back.size());
  std::vector<int> vertices(size_t(L) + 1, 0);
  for (int k = 1; k <= L; ++k) vertices[size_t(k)] = back[size_t(L - k)];

  p.CommandResults[1] = dist[size_t(b)];
  ReportLine(p, "  Distance is: " + RealToText(dist[size_t(b)], 0, 4));
  const std::string code = std::string(useValues ? "L" : "1") + (identify ? "C" : "N");
  const std::string kind = useValues ? "Shortest Path (lengths)in N" : "Shortest Path (lines) in N";
  const std::string what = kind + Num(net.oznaka_tabele) + " from " + Num(a) + " to " + Num(b);
  if (identify) MarkingPartition(p, vertices, n, what);
  Network* result = NewNetworkOnVertices(p, net, vertices);
  for (int k = 1; k < L; ++k) {
    const Line& S = net.line(w.line[via[size_t(vertices[size_t(k) + 1])]]);
    AddLine(*result, k, k + 1, S.k, S.nnum, S.val, S.edge, {}, S.opis);
  }
  result->vsebina = Num(result->oznaka_tabele) + ". " + what + " (" + Num(L) + ")";
  AppendToLog(p, "N " + Num(result->oznaka_tabele) + " SHP" + code + " " + Num(net.oznaka_tabele) + " [" + Num(a) +
                     "," + Num(b) + "] (" + Num(L) + ")");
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
    ReportLine(p, "Cannot reach " + Num(b) + " from " + Num(a) + X + ".");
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
      "All shortest " + K2 + " in N" + Num(net.oznaka_tabele) + " from " + Num(a) + " to " + Num(b);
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
  result->vsebina = Num(result->oznaka_tabele) + ". " + what + " (" + Num(K) + ")";
  AppendToLog(p, "N " + Num(result->oznaka_tabele) + " SHPA" + code + " " + Num(net.oznaka_tabele) + " [" +
                     Num(a) + "," + Num(b) + "," + RealToText(M, 0, 4) + "] (" + Num(K) + ")");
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
