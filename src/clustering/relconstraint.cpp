/*
 * Builds a cluster tree by stepping from a node to its nearest neighbour until two nodes choose
 * each other, then joining them into a new node. ClusterWithRelationalConstraint checks its input,
 * has a ConstraintRun copy the lines into a ConstraintGraph, and turns the run's arrays into
 * partitions and vectors. Inside the run, Run picks the pair and marks the joining line dead, and
 * Merge hands the other lines of the pair to the new node. Dead lines stay linked until the end of
 * Merge because the lists are still being walked; only then are their slots freed.
 */
#include "clustering/relconstraint.h"

#include <algorithm>
#include <cmath>

#include "model/core.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/state.h"
#include "model/text.h"
#include "model/vector.h"

namespace tulvo {

// Codes outside 1..3 are clamped to the nearest end so that the table index stays in range: method
// 0 with strategy 9 gives "[Min/Tolerant]".
std::string ConstraintMethodText(int method, int strategy) {
  static const char* const methods[3] = {"[Min", "[Max", "[Avg"};
  static const char* const strategies[3] = {"/Strict]", "/Leader]", "/Tolerant]"};
  return std::string(methods[std::clamp(method, 1, 3) - 1]) + strategies[std::clamp(strategy, 1, 3) - 1];
}

uint32_t LinkLineAtEnds(ConstraintGraph& g, int a, int b, int64_t count, double value, bool edge) {
  uint32_t e;
  if (!g.freeList.empty()) {
    // A reused slot can have a lower number than older lines, so age follows from the list links
    // and never from the slot number.
    e = g.freeList.back();
    g.freeList.pop_back();
    g.lines[e] = ConstraintGraph::Line{};
  } else {
    e = uint32_t(g.lines.size());
    g.lines.emplace_back();
  }
  // The reference is taken only after the pool may have grown, since emplace_back can move the
  // lines.
  ConstraintGraph::Line& L = g.lines[e];
  // Only an edge may have its ends swapped; for an arc the order of tail and head is its
  // direction.
  if (edge && a > b) std::swap(a, b);
  L.tail = a, L.head = b, L.val = value, L.count = count, L.edge = edge, L.alive = true;
  for (int v : {a, b}) {
    uint32_t& entry = g.newest[size_t(v)];
    if (entry == 0) {
      g.NextRef(e, v) = g.PrevRef(e, v) = e;
    } else {
      const uint32_t oldest = g.Next(entry, v);
      g.NextRef(e, v) = oldest;
      g.PrevRef(e, v) = entry;
      g.PrevRef(oldest, v) = e;
      g.NextRef(entry, v) = e;
    }
    entry = e;
  }
  return e;
}

// Each dead line must come here exactly once: a second call would relink neighbours through stale
// links and put the slot on the free list twice.
void UnlinkDeadLine(ConstraintGraph& g, uint32_t e) {
  for (int v : {g.lines[e].tail, g.lines[e].head}) {
    uint32_t& entry = g.newest[size_t(v)];
    const uint32_t next = g.Next(e, v), prev = g.PrevRef(e, v);
    // A line that is its own successor is the last one at v, so the list becomes empty.
    if (next == e) {
      entry = 0;
      continue;
    }
    g.NextRef(prev, v) = next;
    g.PrevRef(next, v) = prev;
    // The predecessor of the newest line is the next newest, which keeps the walking order of the
    // remaining lines.
    if (entry == e) entry = prev;
  }
  g.freeList.push_back(e);
}

// Walks one full circle from the newest line of v, so among parallel lines the newest is found
// first and the others in order of age. The result 0 can stand for "none" because slot 0 holds no
// line. For an edge the direction flag is ignored.
uint32_t FindConstraintLine(const ConstraintGraph& g, int v, int w, bool forward, bool edge) {
  const uint32_t entry = g.newest[size_t(v)];
  if (entry == 0) return 0;
  uint32_t e = entry;
  do {
    const ConstraintGraph::Line& L = g.lines[e];
    if (L.edge == edge) {
      if (edge ? g.Other(e, v) == w : (forward ? L.tail == v && L.head == w : L.tail == w && L.head == v))
        return e;
    }
    e = g.Next(e, v);
  } while (e != entry);
  return 0;
}

namespace {

// One clustering run: the working lines, the tree and the bookkeeping of one merge.
class ConstraintRun {
 public:
  // Node numbers run from 1 to at most 2n - 1, because each merge replaces two open nodes by one;
  // arrays of 2n entries therefore cover them with index 0 unused. Heights start at -1, which
  // remains for vertices and for numbers never used.
  ConstraintRun(Core& p, const Network& net, bool undirected, int method, int strategy)
      : p_(p), n_(net.dimen), undirected_(undirected), method_(method), strategy_(strategy) {
    const size_t nodes = size_t(2 * n_);
    g_.newest.assign(nodes, 0);
    g_.lines.reserve(size_t(net.LineCount()) + 1);
    parent.assign(nodes, 0);
    height.assign(nodes, -1.0);
    left.assign(nodes, 0);
    right.assign(nodes, 0);
    finished_.assign(nodes, 0);
    stamp_.assign(nodes, 0);
    slotOut_.assign(nodes, 0);
    slotIn_.assign(nodes, 0);
    sum_.assign(nodes, 0);
    sameCount_.assign(nodes, 0);
    oppositeCount_.assign(nodes, 0);
    order.reserve(size_t(n_) + 1);
    // The working copy's lists: every line added in the order of the list of all lines.
    ForEachLine(net, [&](LineRef, const Line& L) {
      int tail, head;
      GetArcEnds(L, tail, head);
      LinkLineAtEnds(g_, tail, head, 1, L.val, L.edge);
    });
  }

  void Run();

  std::vector<int> parent, left, right, order;
  std::vector<double> height;
  int nodes = 0;  // the last node made

 private:
  void Merge(int c, int w, int m);
  bool Inherited(const ConstraintGraph::Line& L, int u, bool fromC, bool keepAll) const;
  // Reached only for Minimum and Maximum; Average lines are gathered in a separate pass of Merge.
  double Combine(double a, double b) const { return method_ == kConstraintMinimum ? std::min(a, b) : std::max(a, b); }
  // Notes a node met in this merge; its slots of m's lines start empty.
  void Note(int x) {
    // Comparing stamps spares clearing the slot arrays of all nodes at each merge: raising
    // noteStamp_ makes the old slots invalid at once.
    if (stamp_[size_t(x)] == noteStamp_) return;
    stamp_[size_t(x)] = noteStamp_;
    slotOut_[size_t(x)] = slotIn_[size_t(x)] = 0;
  }

  Core& p_;
  ConstraintGraph g_;
  const int n_;
  const bool undirected_;
  const int method_, strategy_;
  std::vector<uint8_t> finished_;
  // Per merge: the nodes met (stamped), m's line to each neighbour by direction, the Average sums.
  std::vector<uint32_t> stamp_;
  uint32_t noteStamp_ = 0;
  std::vector<uint32_t> slotOut_, slotIn_;
  std::vector<double> sum_;
  std::vector<int64_t> sameCount_, oppositeCount_;
  std::vector<uint32_t> killed_;  // lines that died in this merge, free once unlinked
  // Set by Run just before Merge: true when arcs ran both ways between the merged pair, in which
  // case no line is dropped by the strategy.
  bool mutual_ = false;
};

// Decides whether a line of u passes to the new node, where c is the tail and w the head of the
// joining arc. Strict keeps arcs entering c and arcs leaving w. Leader also keeps the arcs
// entering w, and Tolerant keeps everything. With c->w merged under Strict, x->c survives as x->m,
// while c->x and x->w disappear.
bool ConstraintRun::Inherited(const ConstraintGraph::Line& L, int u, bool fromC, bool keepAll) const {
  if (keepAll || L.edge) return true;
  const bool out = L.tail == u;
  if (fromC) return !out || strategy_ == kStrategyTolerant;
  return out || strategy_ != kStrategyStrict;
}

// Moves the lines of c and w to m. Run must already have marked the joining lines dead and put
// them in killed_. Afterwards the lists of c and w are empty, since their live lines are killed
// here and the dead ones are unlinked at the end.
void ConstraintRun::Merge(int c, int w, int m) {
  const bool average = method_ == kConstraintAverage;
  ++noteStamp_;
  // m's newest line to each neighbour by direction (edges count as "in") lives in the slots of the
  // neighbour, valid while the neighbour carries this merge's stamp.
  const bool keepAll = undirected_ || mutual_;
  for (int u : {c, w}) {
    const bool fromC = u == c;
    Note(u);
    const uint32_t entry = g_.newest[size_t(u)];
    if (entry == 0) continue;
    uint32_t e = entry;
    do {
      const uint32_t next = g_.Next(e, u);
      // A copy and not a reference, because LinkLineAtEnds below may enlarge the pool and move its
      // lines.
      ConstraintGraph::Line L = g_.lines[e];
      if (L.alive) {
        const int x = g_.Other(e, u);
        Note(x);
        g_.lines[e].alive = false;
        killed_.push_back(e);
        // A parallel line between c and w first turns into a line between m and w while c is
        // walked. When w is walked it is met again with x equal to m and ends there, so m never
        // gets a loop.
        if (x != m && Inherited(L, u, fromC, keepAll)) {
          const bool out = !L.edge && L.tail == u;  // the new line leaves m
          const int a = out || L.edge ? m : x, b = out || L.edge ? x : m;
          if (average) {
            LinkLineAtEnds(g_, a, b, L.count, L.val, L.edge);
          } else {
            uint32_t& same = out ? slotOut_[size_t(x)] : slotIn_[size_t(x)];
            uint32_t& opposite = out ? slotIn_[size_t(x)] : slotOut_[size_t(x)];
            uint32_t target = 0;
            // Only lines from w are folded into an existing line; parallel lines that c already
            // had stay separate, and the slot remembers the latest one. With Maximum, c-x of 3 and
            // w-x of 5 leave one line m-x of 5.
            if (!fromC && same != 0) {
              target = same;
              g_.lines[target].val = Combine(g_.lines[target].val, L.val);
            } else {
              target = LinkLineAtEnds(g_, a, b, L.count, L.val, L.edge);
              same = target;
            }
            // Arcs in opposite directions between m and x must show the same dissimilarity from
            // both sides, so both take the combined value: under Minimum, m->x of 4 and x->m of 2
            // both become 2.
            if (!L.edge && opposite != 0) {
              const double v = Combine(g_.lines[opposite].val, g_.lines[target].val);
              g_.lines[opposite].val = g_.lines[target].val = v;
            }
          }
        }
      }
      e = next;
    } while (e != entry);
  }
  Note(m);
  if (average && g_.newest[size_t(m)] != 0) {
    // Every group of lines between m and one neighbour becomes one line per direction, all of them
    // carrying the average over the input lines they stand for. The first line of a group in list order
    // stays (its partner, the first of the other direction, too).
    ++noteStamp_;
    std::vector<int> groups;
    const uint32_t entry = g_.newest[size_t(m)];
    uint32_t e = entry;
    do {
      ConstraintGraph::Line& L = g_.lines[e];
      // Lines between m and w that died in the walk above are still in this list and must not
      // enter an average.
      if (L.alive) {
        const int x = g_.Other(e, m);
        const bool out = !L.edge && L.tail == m;
        if (stamp_[size_t(x)] != noteStamp_) {
          stamp_[size_t(x)] = noteStamp_;
          groups.push_back(x);
          slotOut_[size_t(x)] = e;  // the leader
          slotIn_[size_t(x)] = 0;   // its partner
          // Values are weighted by the input lines they stand for. A line of 2 with count 1 and a
          // line of 5 with count 2 give (2 + 10) / 3 = 4, and not 3.5.
          sum_[size_t(x)] = L.val * double(L.count);
          sameCount_[size_t(x)] = L.count;
          oppositeCount_[size_t(x)] = 0;
        } else {
          const ConstraintGraph::Line& S = g_.lines[slotOut_[size_t(x)]];
          const bool leaderOut = !S.edge && S.tail == m;
          sum_[size_t(x)] += L.val * double(L.count);
          if (out == leaderOut) {
            sameCount_[size_t(x)] += L.count;
            L.alive = false;
            killed_.push_back(e);
          } else {
            oppositeCount_[size_t(x)] += L.count;
            if (slotIn_[size_t(x)] == 0) {
              slotIn_[size_t(x)] = e;
            } else {
              L.alive = false;
              killed_.push_back(e);
            }
          }
        }
      }
      e = g_.Next(e, m);
    } while (e != entry);
    for (int x : groups) {
      ConstraintGraph::Line& S = g_.lines[slotOut_[size_t(x)]];
      const int64_t same = sameCount_[size_t(x)], opposite = oppositeCount_[size_t(x)];
      S.val = sum_[size_t(x)] / double(same + opposite);
      S.count = same;
      if (slotIn_[size_t(x)] != 0) {
        ConstraintGraph::Line& P = g_.lines[slotIn_[size_t(x)]];
        // The partner comes round as a line of its own and is averaged over itself alone.
        P.val = S.val * double(opposite) / double(opposite);
        P.count = opposite;
      }
    }
  }
  // Slots are released only now, so no slot could be taken over by a new line while a walk still
  // depended on its links.
  for (uint32_t e : killed_) UnlinkDeadLine(g_, e);
  killed_.clear();
}

// The chain holds nodes with each one the nearest neighbour of the node below it. J is the highest
// node number in use and F the number of finished nodes; a merge finishes two nodes and opens one,
// so the loop ends when no open node is left. The chain survives a merge, and the search goes on
// from the new node on top.
void ConstraintRun::Run() {
  const double start = p_.clock.Now();
  std::vector<int> chain;
  int s = 1, F = 0, J = n_;
  while (F < J) {
    int v;
    if (chain.empty()) {
      while (s <= J && finished_[size_t(s)]) ++s;
      if (s > J) break;
      v = s;
    } else {
      v = chain.back();
      chain.pop_back();
      if (finished_[size_t(v)]) continue;  // a second copy of a node merged already
    }
    if (g_.newest[size_t(v)] == 0) {
      finished_[size_t(v)] = 1;
      ++F;
      continue;
    }
    int pTop = chain.empty() ? 0 : chain.back();
    // After a merge the node below may have lost its line to the new node under the strategy. The
    // limit is then infinite and the search from v starts afresh.
    double d = InfiniteReal;
    if (pTop) {
      uint32_t e = FindConstraintLine(g_, pTop, v, true, undirected_);
      if (!e && !undirected_) e = FindConstraintLine(g_, pTop, v, false, false);
      if (e) d = g_.lines[e].val;
    }
    chain.push_back(v);
    for (int t = 1;; ++t) {
      const double now = p_.clock.Now();
      // The clock counts in days, so this is ten seconds.
      if (now - p_.LastProgressTime > 10.0 / 86400.0) {
        ReportLine(p_, IntToText(std::llround(double(F) / J * 100)) + "% finished. Time spent: " +
                           FormatElapsed(now - start).substr(0, 50));
        p_.LastProgressTime = now;
      }
      int best = 0;
      const uint32_t entry = g_.newest[size_t(v)];
      uint32_t e = entry;
      do {
        const double y = g_.lines[e].val;
        const int x = g_.Other(e, v);
        // Only a strictly smaller value moves the chain on, and a tie goes to the previous node.
        // With d = 2 from node 5, a line of 2 to node 8 is passed over and the one to 5 is taken,
        // so equal values cannot send the chain round in a circle.
        if (y < InfiniteReal && (y < d || (y == d && x == pTop))) best = x, d = y;
        e = g_.Next(e, v);
      } while (e != entry);
      if (best == 0) {  // every line at or beyond InfiniteReal: the node stays a root
        chain.pop_back();
        finished_[size_t(v)] = 1;
        ++F;
        break;
      }
      // In the first round v was just taken up again, so choosing pTop does not yet show that pTop
      // also prefers v. Then pTop is pushed a second time and examined itself; its older copy is
      // skipped later as finished.
      if (best == pTop && t > 1) {
        int c = pTop, w = v;
        // Puts the tail of the joining arc in c, as the strategy rules in Merge expect. An edge is
        // found either way round, so no swap happens there.
        if (!FindConstraintLine(g_, c, w, true, undirected_)) std::swap(c, w);
        const int m = J + 1;
        parent[size_t(c)] = parent[size_t(w)] = m;
        left[size_t(m)] = c, right[size_t(m)] = w;
        // Clusters are left out because their vertices entered the order when they were merged.
        if (c <= n_) order.push_back(c);
        if (w <= n_) order.push_back(w);
        const uint32_t cw = FindConstraintLine(g_, c, w, true, undirected_);
        height[size_t(m)] = g_.lines[cw].val;
        // Marked dead before Merge, so that its walk neither passes the line on nor puts it in
        // killed_ again.
        g_.lines[cw].alive = false;
        killed_.push_back(cw);
        mutual_ = false;
        if (!undirected_) {
          const uint32_t wc = FindConstraintLine(g_, c, w, false, false);
          if (wc) g_.lines[wc].alive = false, killed_.push_back(wc), mutual_ = true;
        }
        finished_[size_t(c)] = finished_[size_t(w)] = 1;
        F += 2;
        Merge(c, w, m);
        // The two top entries are v and pTop, whichever of them is now c; the new node takes their
        // place.
        chain.pop_back();
        chain.pop_back();
        chain.push_back(m);
        J = m;
        nodes = m;
        break;
      }
      chain.push_back(best);
      pTop = v;
      v = best;
    }
  }
}

}  // namespace

bool ClusterWithRelationalConstraint(Core& p, bool undirected, int method, int strategy) {
  Network* netp = p.nets.CurrentNetwork;
  if (netp == nullptr || netp->LineCount() == 0) return false;
  if (method < 1 || method > 3 || strategy < 1 || strategy > 3) {
    ShowWarning(p.dialogs, "Method and strategy must be 1, 2 or 3!");
    return false;
  }
  const Network& net = *netp;
  bool loops = false, other = false;
  ForEachLine(net, [&](LineRef, const Line& L) {
    loops = loops || L.i == L.j;
    other = other || L.edge != undirected;
  });
  if (loops || other) {
    ShowWarning(p.dialogs, loops ? "There are loops in the network. Remove them first."
                                 : "Network must be undirected or directed, not mixed.");
    return false;
  }
  // n vertices allow at most n - 1 merges, hence 2n - 1 nodes; with 4 vertices the clusters are
  // numbered 5 to 7.
  const int n = net.dimen, nodes = 2 * n - 1;
  const std::string text = ConstraintMethodText(method, strategy);
  BeginReport(p, "Clustering with relational constraint " + text);
  ConstraintRun run(p, net, undirected, method, strategy);
  run.Run();
  // Vertices never merged follow in increasing order.
  for (int v = 1; v <= n; ++v)
    if (run.parent[size_t(v)] == 0) run.order.push_back(v);

  PartitionLists& pl = p.Partitions;
  VectorLists& vl = p.Vectors;
  const std::string of = " of N" + IntToText(net.oznaka_tabele);
  const std::string sizeAll = " (" + IntToText(nodes) + ")";
  kazclu tree = NewPartition(p, pl.PartitionList, pl.CurrentPartition, nodes, true);
  for (int x = 1; x <= nodes; ++x) tree->p[size_t(x)] = run.parent[size_t(x)];
  tree->vsebina = IntToText(tree->oznaka_tabele) + ". Clustering with relational constraint (tree) " + text + of +
                  sizeAll;
  kazvec heights = NewVector(p, vl.VectorList, vl.CurrentVector, nodes);
  for (int x = 1; x <= nodes; ++x) heights->p[size_t(x)] = run.height[size_t(x)];
  heights->vsebina = IntToText(heights->oznaka_tabele) + ". Clustering with relational constraint (heights) " +
                     text + of + sizeAll;
  kazclu perm = NewPartition(p, pl.PermutationList, pl.CurrentPermutation, n, false);
  for (int k = 1; k <= n; ++k) perm->p[size_t(k)] = run.order[size_t(k - 1)];
  perm->vsebina = IntToText(perm->oznaka_tabele) + ". Clustering with relational constraint " + text + of + " (" +
                  IntToText(n) + ")";
  kazvec sizes = NewVector(p, vl.VectorList, vl.CurrentVector, nodes);
  for (int x = 1; x <= nodes; ++x) sizes->p[size_t(x)] = x <= n ? 1.0 : -1.0;
  // Children have lower numbers than their cluster, so one pass upwards finds both sizes ready.
  // Numbers without a left child were never used and keep -1.
  for (int x = n + 1; x <= nodes; ++x)
    if (run.left[size_t(x)] != 0)
      sizes->p[size_t(x)] = sizes->p[size_t(run.left[size_t(x)])] + sizes->p[size_t(run.right[size_t(x)])];
  sizes->vsebina = IntToText(sizes->oznaka_tabele) + ". Clustering with relational constraint (size) " + text + of +
                   sizeAll;
  AppendToLog(p, "C " + IntToText(tree->oznaka_tabele) + " RELCONSTRAINT " + IntToText(net.oznaka_tabele) + " [" +
                     IntToText(method) + " " + IntToText(strategy) + "] (" + IntToText(n) + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
