#include "analysis/flow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>

#include "analysis/paths.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {


constexpr uint32_t kNone = UINT32_MAX;

// The residual network. The capacity arcs are the arcs of the network with every edge standing for two
// opposite arcs (the edge as it is written, then, after all lines, its opposite arcs in the order of the
// edges); reverse arcs are added when flow is first pushed against a capacity arc, and kept.
//
// The searches take the out arcs of a vertex in the order of a line list that starts at its newest line:
// when the line added last at the vertex leaves it, that line comes first, then the others in the order
// they were added; otherwise all in the order they were added. The arc against which flow is pushed back
// is the first arc of its kind from the head to the tail in that order, found through an index.
class Residual {
 public:
  Residual(const Network& net, bool unit) : n_(net.dimen) {
    bool anyEdge = false;
    ForEachLine(net, [&](LineRef, const Line& L) { anyEdge |= L.edge; });
    ForEachLine(net, [&](LineRef e, const Line& L) {
      int t, h;
      GetArcEnds(L, t, h);
      AddCapacity(t, h, unit ? 1.0 : L.val, e);
    });
    if (anyEdge)
      ForEachLine(net, [&](LineRef e, const Line& L) {
        if (L.edge) AddCapacity(L.j, L.i, unit ? 1.0 : L.val, e);
      });
    capacityArcs_ = uint32_t(tail_.size());
    res_ = cap_;
    // Out arcs of every vertex in order, and the same sorted by head for the lookups.
    outFirst_.assign(size_t(n_) + 2, 0);
    for (uint32_t a = 0; a < capacityArcs_; ++a) ++outFirst_[size_t(tail_[a]) + 1];
    for (int v = 1; v <= n_ + 1; ++v) outFirst_[size_t(v)] += outFirst_[size_t(v) - 1];
    outArcs_.resize(capacityArcs_);
    std::vector<uint32_t> fill(outFirst_.begin(), outFirst_.end());
    for (uint32_t a = 0; a < capacityArcs_; ++a) outArcs_[fill[size_t(tail_[a])]++] = a;
    byHead_ = outArcs_;
    for (int v = 1; v <= n_; ++v)
      std::sort(byHead_.begin() + outFirst_[size_t(v)], byHead_.begin() + outFirst_[size_t(v) + 1],
                [&](uint32_t x, uint32_t y) { return head_[x] != head_[y] ? head_[x] < head_[y] : x < y; });
    lastAt_.assign(size_t(n_) + 1, kNone);
    for (uint32_t a = 0; a < capacityArcs_; ++a) lastAt_[size_t(tail_[a])] = lastAt_[size_t(head_[a])] = a;
    newestOut_.assign(size_t(n_) + 1, 0);
    for (int v = 1; v <= n_; ++v)
      newestOut_[size_t(v)] = lastAt_[size_t(v)] != kNone && tail_[lastAt_[size_t(v)]] == v;
    touched_.assign(size_t(n_) + 1, 0);
    revFirst_.assign(size_t(n_) + 1, kNone);
    revLast_.assign(size_t(n_) + 1, kNone);
    via_.assign(size_t(n_) + 1, kNone);
  }

  uint32_t CapacityArcs() const { return capacityArcs_; }
  int Tail(uint32_t a) const { return tail_[a]; }
  int Head(uint32_t a) const { return head_[a]; }
  LineRef Origin(uint32_t a) const { return origin_[a]; }
  double Flow(uint32_t a) const { return cap_[a] - res_[a]; }

  // Every capacity arc gets its capacity back, every reverse arc residual 0.
  void Restore() {
    for (size_t a = 0; a < res_.size(); ++a) res_[a] = a < capacityArcs_ ? cap_[a] : 0.0;
  }

  // Augments from s to t until no path is left; onPath[v] := 1 for every vertex of a path. The flow.
  double Augment(int s, int t, bool unit, std::vector<uint8_t>* onPath) {
    double flow = 0;
    if (s == t) return 0;
    for (;;) {
      for (int v : reached_) via_[size_t(v)] = kNone;
      reached_.assign(1, s);
      via_[size_t(s)] = kNone - 1;
      size_t next = 1;
      int c = s;
      while (c != t && c != 0) {
        ForEachOut(c, [&](uint32_t a) {
          if (res_[a] <= Epsilon) return;
          const int w = head_[a];
          if (via_[size_t(w)] != kNone) return;
          via_[size_t(w)] = a;
          reached_.push_back(w);
        });
        c = next < reached_.size() ? reached_[next++] : 0;
      }
      if (c != t) break;
      // The path's own bottleneck: a capacity beyond the program's "infinite" value still goes in one
      // augmentation, not in rounds of that value.
      double bottleneck = std::numeric_limits<double>::infinity();
      for (int x = t; x != s; x = tail_[via_[size_t(x)]]) bottleneck = std::min(bottleneck, res_[via_[size_t(x)]]);
      const double amount = unit ? 1.0 : bottleneck;
      for (int x = t; x != s;) {
        const uint32_t a = via_[size_t(x)];
        const int u = tail_[a];
        Push(a, amount);
        if (onPath) (*onPath)[size_t(x)] = (*onPath)[size_t(u)] = 1;
        x = u;
      }
      flow += amount;
    }
    return flow;
  }

 private:
  void AddCapacity(int t, int h, double capacity, LineRef origin) {
    tail_.push_back(t);
    head_.push_back(h);
    cap_.push_back(capacity);
    mark_.push_back(1);
    origin_.push_back(origin);
    revNext_.push_back(kNone);
  }

  template <class F>
  void ForEachOut(int c, F&& f) {
    const uint32_t b = outFirst_[size_t(c)], e = outFirst_[size_t(c) + 1];
    uint32_t last = kNone;
    if (newestOut_[size_t(c)]) last = revLast_[size_t(c)] != kNone ? revLast_[size_t(c)] : outArcs_[e - 1];
    if (last != kNone) f(last);
    for (uint32_t k = b; k < e; ++k)
      if (outArcs_[k] != last) f(outArcs_[k]);
    for (uint32_t r = revFirst_[size_t(c)]; r != kNone; r = revNext_[r])
      if (r != last) f(r);
  }

  static uint64_t Key(int v, int u) { return uint64_t(uint32_t(v)) << 32 | uint32_t(u); }

  // The first capacity arc from v to u in the order of v's line list from its newest line.
  uint32_t FirstCapacityArc(int v, int u) const {
    const uint32_t last = lastAt_[size_t(v)];
    if (!touched_[size_t(v)] && last != kNone && tail_[last] == v && head_[last] == u) return last;
    auto b = byHead_.begin() + outFirst_[size_t(v)], e = byHead_.begin() + outFirst_[size_t(v) + 1];
    auto it = std::lower_bound(b, e, u, [&](uint32_t a, int h) { return head_[a] < h; });
    return it != e && head_[*it] == u ? *it : kNone;
  }

  // Pushes the amount along arc a (u -> v): the arc from v to u of the other kind gains it.
  void Push(uint32_t a, double amount) {
    const int u = tail_[a], v = head_[a];
    uint32_t r = kNone;
    if (mark_[a] == 2) {
      r = FirstCapacityArc(v, u);
    } else if (auto it = reverse_.find(Key(v, u)); it != reverse_.end()) {
      r = it->second;
    }
    if (r != kNone) {
      res_[r] += amount;
    } else {
      r = uint32_t(tail_.size());
      tail_.push_back(v);
      head_.push_back(u);
      cap_.push_back(0);
      res_.push_back(amount);
      mark_.push_back(uint8_t(3 - mark_[a]));
      origin_.push_back(NoLine);
      revNext_.push_back(kNone);
      if (revLast_[size_t(v)] != kNone)
        revNext_[revLast_[size_t(v)]] = r;
      else
        revFirst_[size_t(v)] = r;
      revLast_[size_t(v)] = r;
      newestOut_[size_t(v)] = 1;
      newestOut_[size_t(u)] = 0;
      touched_[size_t(v)] = touched_[size_t(u)] = 1;
      if (mark_[r] == 2) reverse_.emplace(Key(v, u), r);
    }
    res_[a] -= amount;
  }

  int n_;
  uint32_t capacityArcs_ = 0;
  std::vector<int> tail_, head_;
  std::vector<double> cap_, res_;
  std::vector<uint8_t> mark_;
  std::vector<LineRef> origin_;
  std::vector<uint32_t> outFirst_, outArcs_, byHead_, lastAt_;
  std::vector<uint8_t> newestOut_, touched_;
  std::vector<uint32_t> revFirst_, revLast_, revNext_;
  std::unordered_map<uint64_t, uint32_t> reverse_;
  std::vector<uint32_t> via_;
  std::vector<int> reached_;
};

bool AllLinesAreEdges(const Network& net) {
  bool all = true;
  ForEachLine(net, [&](LineRef, const Line& L) { all &= L.edge; });
  return all;
}

// The members in list order, each once.
std::vector<int> DistinctInOrder(const std::vector<int>& members, int n) {
  std::vector<uint8_t> seen(size_t(n) + 1, 0);
  std::vector<int> out;
  for (int v : members) {
    if (seen[size_t(v)]) continue;
    seen[size_t(v)] = 1;
    out.push_back(v);
  }
  return out;
}

}  // namespace

bool ComputeMaximumFlow(Program& p, Network*& netVar, int source, int sink, bool unit, bool identify,
                        const std::vector<int>* memberList, int clusterNumber) {
  const Network& net = *netVar;
  const int n = net.dimen;
  const bool pairs = memberList != nullptr;
  static const std::vector<int> kNoMembers;
  const std::vector<int>& members = pairs ? *memberList : kNoMembers;
  if (pairs) {
    for (int v : members)
      if (v < 1 || v > n) return false;
  } else if (source < 1 || source > n || sink < 1 || sink > n || source == sink) {
    return false;
  }
  const bool allEdges = AllLinesAreEdges(net);
  Residual r(net, unit);
  const std::string kind = unit ? "lines" : "values";
  const std::string code = std::string(unit ? "L" : "1") + (identify ? "C" : "N");

  if (!pairs) {
    std::vector<uint8_t> onPath(size_t(n) + 1, 0);
    onPath[size_t(source)] = onPath[size_t(sink)] = 1;
    const double flow = r.Augment(source, sink, unit, &onPath);
    p.CommandResults[1] = flow;
    ReportLine(p, "  Maximum flow is: " + RealToText(flow, 0, 4));
    std::vector<int> vertices{0, source}, number(size_t(n) + 1, 0);
    number[size_t(source)] = 1;
    for (int v = 1; v <= n; ++v) {
      if (!onPath[size_t(v)] || v == source || v == sink) continue;
      vertices.push_back(v);
      number[size_t(v)] = int(vertices.size()) - 1;
    }
    vertices.push_back(sink);
    const int K = int(vertices.size()) - 1;
    number[size_t(sink)] = K;
    const std::string what = "Maximum flow (" + kind + ") in N" + IntToText(net.oznaka_tabele) + " from " +
                             IntToText(source) + " to " + IntToText(sink);
    if (identify) {
      kazclu part = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
      for (size_t k = 1; k < vertices.size(); ++k) part->p[size_t(vertices[k])] = 1;
      part->vsebina =
          IntToText(part->oznaka_tabele) + ". " + what + " (" + IntToText(n) + ", Flow=" + RealToText(flow, 0, 4) + ")";
    }
    Network* result = NewNetworkOnVertices(p, net, vertices);
    for (uint32_t a = 0; a < r.CapacityArcs(); ++a) {
      const double f = r.Flow(a);
      if (!(std::fabs(f) > Epsilon)) continue;
      const int t = number[size_t(r.Tail(a))], h = number[size_t(r.Head(a))];
      if (!t || !h) continue;
      const Line& L = net.line(r.Origin(a));
      AddLine(*result, t, h, L.k, L.nnum, f, false, {}, L.opis);
    }
    result->vsebina =
        IntToText(result->oznaka_tabele) + ". " + what + " (" + IntToText(K) + ", Flow=" + RealToText(flow, 0, 4) + ")";
    AppendToLog(p, "N " + IntToText(result->oznaka_tabele) + " MAXF" + code + " " + IntToText(net.oznaka_tabele) +
                       " [" + IntToText(source) + "," + IntToText(sink) + "] (" + IntToText(K) + ")");
    netVar = result;
    return true;
  }

  // All pairs of the cluster: the result network holds the distinct members in increasing order.
  Network* result = nullptr;
  {
    Network* keep = p.nets.CurrentNetwork;
    p.nets.CurrentNetwork = netVar;
    BuildClusterSubnetwork(p.nets, result, members, false);
    p.nets.CurrentNetwork = keep;
  }
  std::vector<int> number(size_t(n) + 1, 0);
  {
    std::vector<int> sorted = DistinctInOrder(members, n);
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k) number[size_t(sorted[k])] = int(k) + 1;
  }
  const std::vector<int> m = DistinctInOrder(members, n);
  const int K = result->dimen;
  const double start = p.clock.Now();
  p.LastProgressTime = start;
  for (size_t i = 0; i < m.size(); ++i) {
    if (allEdges && i + 1 == m.size()) break;
    const double now = p.clock.Now();
    if (now - p.LastProgressTime > 10.0 / 86400.0) {
      ReportLine(p, IntToText(int64_t(std::nearbyint(double(i) / double(K) * 100.0))) + "% finished. Time spent: " +
                        FormatElapsed(now - start).substr(0, 50));
      p.LastProgressTime = now;
    }
    const int s = m[i];
    for (size_t j = allEdges ? i + 1 : 0; j < m.size(); ++j) {
      const int t = m[j];
      if (s == t) continue;
      const double flow = r.Augment(s, t, unit, nullptr);
      if (flow > 0) AddLine(*result, number[size_t(s)], number[size_t(t)], 1, 1, flow, allEdges);
      r.Restore();
    }
  }
  result->vsebina = IntToText(result->oznaka_tabele) + ". Maximum flow (" + kind + ") in N" +
                    IntToText(net.oznaka_tabele) + " among vertices in Cluster" + IntToText(clusterNumber) + " (" +
                    IntToText(K) + ")";
  AppendToLog(p, "N " + IntToText(result->oznaka_tabele) + " MAFL" + code + " " + IntToText(net.oznaka_tabele) + " " +
                     IntToText(clusterNumber) + "  (" + IntToText(K) + ")");
  netVar = result;
  return true;
}

}  // namespace tulvo
