/*
 * Works out when each state of an acyclic network can first be entered and when it must be entered
 * at the latest, and derives the delays and the critical lines from these times. ComputeEventTimes
 * does the arithmetic in a forward pass in topological order and a backward pass from the vertices
 * without outgoing lines. ComputeCriticalPath runs it before making anything, then keeps one
 * record per line and matches records to lines by their position in the list, so the copies have
 * to hold the lines in the same order as the source.
 */
#include "analysis/cpm.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/walks.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/state.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {


double ActivityLength(const Line& L, bool useValues) {
  if (useValues) return L.val;
  return L.val > Epsilon ? 1.0 : 0.0;
}

}  // namespace

bool ComputeEventTimes(const Network& net, bool useValues, std::vector<double>& E, std::vector<double>& L,
                       double& T) {
  const int n = net.dimen;
  LineWalks out, in;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, true, out);
  CollectLineWalks(net, DirIn, WalkOrder::AtPointer, true, in);
  // Holds the incoming lines not yet handled. A vertex joins the queue only at 0, when every line
  // into it has offered its time, so its E is final once it is taken.
  std::vector<int> countdown(size_t(n) + 1, 0), queue;
  for (int v = 1; v <= n; ++v) countdown[size_t(v)] = int(in.End(v) - in.Begin(v));
  E.assign(size_t(n) + 1, 0.0);
  for (int v = 1; v <= n; ++v)
    if (countdown[size_t(v)] == 0) queue.push_back(v);
  for (size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head];
    for (uint64_t e = out.Begin(v); e < out.End(v); ++e) {
      const int w = out.other[e];
      // E starts at 0 and keeps the maximum, so a negative length cannot push a time below 0.
      const double t = E[size_t(v)] + ActivityLength(net.line(out.line[e]), useValues);
      if (t > E[size_t(w)]) E[size_t(w)] = t;
      if (--countdown[size_t(w)] == 0) queue.push_back(w);
    }
  }
  // A vertex on a cycle, or reachable from one, never counts down to 0. E has been overwritten by
  // this point, while L and T are still as the caller passed them.
  for (int v = 1; v <= n; ++v)
    if (countdown[size_t(v)] >= 1) return false;
  // Only vertices without outgoing lines set T. The same loop reloads countdown with the outgoing
  // lines, which the backward pass counts down.
  T = 0;
  for (int v = 1; v <= n; ++v) {
    countdown[size_t(v)] = int(out.End(v) - out.Begin(v));
    if (countdown[size_t(v)] == 0 && E[size_t(v)] > T) T = E[size_t(v)];
  }
  // DBL_MAX lets the first candidate win the minimum; without cycles each vertex leads to one
  // without outgoing lines, so none keeps it.
  L.assign(size_t(n) + 1, DBL_MAX);
  queue.clear();
  for (int j = n; j >= 1; --j)
    if (countdown[size_t(j)] == 0) {
      L[size_t(j)] = T;
      queue.push_back(j);
    }
  // Arcs 1-2 of length 3, 2-4 of 2, 1-3 of 1 and 3-4 of 1 give E = 0, 3, 1, 5 and T = 5; going
  // back from vertex 4 gives L = 0, 3, 4, 5.
  for (size_t head = 0; head < queue.size(); ++head) {
    const int v = queue[head];
    for (uint64_t e = in.Begin(v); e < in.End(v); ++e) {
      const int u = in.other[e];
      const double t = L[size_t(v)] - ActivityLength(net.line(in.line[e]), useValues);
      if (L[size_t(u)] > t) L[size_t(u)] = t;
      if (--countdown[size_t(u)] == 0) queue.push_back(u);
    }
  }
  return true;
}

bool ComputeCriticalPath(Program& p, Network*& netVar, bool useValues, bool criticalOnly) {
  Network* source = netVar;
  const Network& net = *source;
  const int n = net.dimen;
  std::vector<double> E, L;
  double T = 0;
  if (!ComputeEventTimes(net, useValues, E, L, T)) return false;
  const int N = net.oznaka_tabele;

  // The activities in the order of the list of all lines.
  struct Activity {
    int tail, head;
    double length;
    bool critical;
  };
  std::vector<Activity> acts;
  acts.reserve(net.LineCount());
  std::vector<int> P0(size_t(n) + 1, 0);
  ForEachLine(net, [&](LineRef, const Line& l) {
    Activity a;
    GetArcEnds(l, a.tail, a.head);
    a.length = ActivityLength(l, useValues);
    // This is the total delay compared with 0, Epsilon absorbing rounding: E = 1 at the tail, L =
    // 5 at the head and length 1 leave a delay of 3, so that line is not critical.
    a.critical = std::fabs(L[size_t(a.head)] - E[size_t(a.tail)] - a.length) < Epsilon;
    if (a.critical) P0[size_t(a.tail)] = P0[size_t(a.head)] = 1;
    acts.push_back(a);
  });
  // The marks turn into vertex numbers of the critical network, in rising order: critical vertices
  // 1, 2 and 4 become 1, 2 and 3.
  int m = 0;
  for (int v = 1; v <= n; ++v)
    if (P0[size_t(v)]) P0[size_t(v)] = ++m;

  // With criticalOnly both pointers stay on the source, so line values may be written only when it
  // is false.
  Network* C1 = source;
  Network* C2 = source;
  if (!criticalOnly) {
    CopyNetwork(p.nets, C1, 0, true);
    p.nets.CurrentNetwork = C1;
    C2 = C1;
    CopyNetwork(p.nets, C2, 0, true);
  }
  Network* K = nullptr;
  NewNetwork(p.nets, K, m, 0);
  K->mulnet = C2->mulnet;
  if (!criticalOnly) {
    size_t k = 0;
    ForEachLine(*C2, [&](LineRef, Line& l) {
      const Activity& a = acts[k++];
      // The free delay measures against the earliest time at the head, the total delay below
      // against the latest.
      l.val = E[size_t(a.head)] - E[size_t(a.tail)] - a.length;
    });
  }
  // Until the lines of K are made the partition holds the new vertex numbers; afterwards it is cut
  // down to 0 and 1.
  kazclu P = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  P->vsebina =
      IntToText(P->oznaka_tabele) + ". Vertices on Critical Path in N" + IntToText(N) + " (" + IntToText(n) + ")";
  for (int v = 1; v <= n; ++v) P->p[size_t(v)] = P0[size_t(v)];
  {
    size_t k = 0;
    const bool shared = K->HasVertexData() && C1->HasVertexData();
    ForEachLine(*C1, [&](LineRef, Line& l) {
      const Activity& a = acts[k++];
      if (a.critical) {
        const int t = P->p[size_t(a.tail)], h = P->p[size_t(a.head)];
        if (shared) {
          K->vd[size_t(t)] = C1->vd[size_t(a.tail)];
          K->vd[size_t(h)] = C1->vd[size_t(a.head)];
        }
        // The value is the activity length and not the one in l, so without useValues it is 1 or
        // 0.
        AddLine(*K, t, h, l.k, l.nnum, a.length, l.edge, {}, l.opis);
      }
      if (!criticalOnly) l.val = L[size_t(a.head)] - E[size_t(a.tail)] - a.length;
    });
  }
  for (int v = 1; v <= n; ++v)
    if (P->p[size_t(v)]) P->p[size_t(v)] = 1;
  if (!criticalOnly) {
    auto title = [&](int number, const std::string& text) {
      return IntToText(number) + ". " + text + " in N" + IntToText(N) + " (" + IntToText(n) + ")";
    };
    C2->vsebina = title(C2->oznaka_tabele, "Free delay times of activities");
    C1->vsebina = title(C1->oznaka_tabele, "Total delay times of activities");
    p.CommandResults[1] = -InfiniteInt;
    double largest = -InfiniteInt;
    // Without negative lengths this equals T, the time given to vertices with no outgoing line;
    // without vertices -InfiniteInt stays.
    for (int v = 1; v <= n; ++v) largest = std::max(largest, L[size_t(v)]);
    p.CommandResults[1] = largest;
    if (useValues) {
      kazvec ve = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
      for (int v = 1; v <= n; ++v) ve->p[size_t(v)] = E[size_t(v)];
      ve->vsebina = title(ve->oznaka_tabele, "The earliest possible times (lengths) of coming into states");
      kazvec vl = NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, n);
      for (int v = 1; v <= n; ++v) vl->p[size_t(v)] = L[size_t(v)];
      vl->vsebina = title(vl->oznaka_tabele, "The latest feasible times (lengths) of coming into states");
    } else {
      kazclu pe = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
      // Without values the times are sums of ones and zeros, so rounding loses nothing.
      for (int v = 1; v <= n; ++v) pe->p[size_t(v)] = int(std::nearbyint(E[size_t(v)]));
      pe->vsebina = title(pe->oznaka_tabele, "The earliest possible times (1) of coming into states");
      kazclu pl = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
      for (int v = 1; v <= n; ++v) pl->p[size_t(v)] = int(std::nearbyint(L[size_t(v)]));
      pl->vsebina = title(pl->oznaka_tabele, "The latest feasible times (1) of coming into states");
    }
  }
  K->vsebina = IntToText(K->oznaka_tabele) +
               (useValues ? ". Critical Path (lengths) in N" : ". Critical Path (1) in N") + IntToText(N) + " (" +
               IntToText(m) + ")";
  AppendToLog(p, "N " + IntToText(K->oznaka_tabele) + " CPM " + IntToText(N) + (useValues ? " L" : " 1") +
                     (criticalOnly ? " S " : " D ") + "(" + IntToText(m) + ")");
  p.nets.CurrentNetwork = K;
  netVar = K;
  return true;
}

}  // namespace tulvo
