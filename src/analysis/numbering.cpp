/*
 * Numbers the vertices of the current network by traversal, sorts a network topologically and
 * turns that order into levels. The traversals first copy the lines into a LineWalks and then read
 * neighbours from it, so they run over flat arrays instead of the line records. ComputeNumbering
 * stores a number per vertex, while ComputeRcmNumbering stores a vertex per number.
 * ComputeDepthPartition chains the last two steps: SortTopologically must succeed before
 * ComputeTopologicalLevels fills the partition. The public functions that take a Program read its
 * current network without checking, so one must exist.
 */
#include "analysis/numbering.h"

#include <algorithm>
#include <cstdint>

#include "analysis/cores.h"
#include "analysis/walks.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {


// The set of unnumbered vertices 1..n, with the k-th smallest of them found in log n steps (a binary
// indexed tree of counts).
class UnnumberedVertices {
 public:
  explicit UnnumberedVertices(int n) : n_(n), tree_(size_t(n) + 1) {
    // Entry i counts the i & -i vertices ending at i, and at the start all of them are unnumbered,
    // so the count equals the width.
    for (int i = 1; i <= n; ++i) tree_[size_t(i)] = i & -i;
    top_ = 1;
    while (top_ * 2 <= n) top_ *= 2;
  }
  // Lowers every count that covers v. Call it once per vertex, as a second call would make the
  // counts too small and shift the results of Kth.
  void Remove(int v) {
    for (; v <= n_; v += v & -v) --tree_[size_t(v)];
  }
  // The k-th (1-based) unnumbered vertex; k must not exceed their number.
  int Kth(int k) const {
    // Descends by halving steps, skipping a block while it holds fewer than k vertices. With n = 6
    // and vertex 3 removed, Kth(3) tries step 4 (count 3, not skipped), step 2 (count 2, skipped,
    // k = 1) and step 1 (count 0, skipped), so pos = 3 and the answer is 4.
    int pos = 0;
    for (int step = n_ > 0 ? top_ : 0; step > 0; step /= 2) {
      if (pos + step <= n_ && tree_[size_t(pos + step)] < k) {
        pos += step;
        k -= tree_[size_t(pos)];
      }
    }
    return pos + 1;
  }

 private:
  int n_;
  int top_ = 0;
  std::vector<int> tree_;
};

// Preorder numbers of an iterative depth-first search from the roots 1, 2, ... into number[1..n].
template <class Offset>
void DepthFirstNumbers(const LineWalks& w, int n, std::vector<int>& number) {
  BigArray<SearchSlot<Offset>> slot = MakeSearchSlots<Offset>(w);  // mark: the number
  struct Frame {
    Offset pos, end;
  };
  BigArray<Frame> stack;
  stack.reserve(size_t(n));  // pages are taken only as the stack grows into them
  const int32_t* other = w.other.data();
  int c = 0;
  auto enter = [&](int v) {
    // The walk of v ends where that of v + 1 begins, so the slots need one more entry after vertex
    // n.
    const Offset b = slot[size_t(v)].begin, e = slot[size_t(v) + 1].begin;
    // The number is given on entry, which makes the order preorder; being nonzero, it also marks
    // the vertex as visited, so no vertex is stacked twice and the depth stays within n.
    slot[size_t(v)].mark = ++c;
    FetchNeighbourSlots(slot, other, b, e);
    stack.push_back({b, e});
  };
  for (int root = 1; root <= n; ++root) {
    if (slot[size_t(root)].mark) continue;
    enter(root);
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.pos == f.end) {
        stack.pop_back();
        FetchPathAhead(stack, slot, other);
        continue;
      }
      // The position advances before enter pushes a new frame, so this frame later resumes at its
      // next entry. f is not used after the push, which may move the stack's storage.
      const int x = other[f.pos++];
      if (!slot[size_t(x)].mark) enter(x);
    }
  }
  for (int v = 1; v <= n; ++v) number[size_t(v)] = slot[size_t(v)].mark;
}

}  // namespace

// For arcs 1-2, 1-3, 2-4 added in that order, depth first numbers vertices 1, 2, 3, 4 as 1, 2, 4,
// 3 and breadth first as 1, 2, 3, 4.
void ComputeNumbering(Program& p, int method, int connectivity) {
  const bool depth = method == 1, strong = connectivity == 1;
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  kazclu perm = NewPartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, n, false);
  std::vector<int>& number = perm->p;
  LineWalks w;
  CollectLineWalks(net, strong ? DirOut : DirAll, WalkOrder::InOrder, false, w);
  if (depth) {
    WithOffsetType(w, [&](auto offset) { DepthFirstNumbers<decltype(offset)>(w, n, number); });
  } else {
    int c = 0;
    std::vector<int> queue;
    queue.reserve(size_t(n));
    for (int root = 1; root <= n; ++root) {
      // The permutation itself serves as the visited mark, so its entries must be 0 when the
      // search begins.
      if (number[size_t(root)]) continue;
      number[size_t(root)] = ++c;
      queue.assign(1, root);
      for (size_t head = 0; head < queue.size(); ++head) {
        const int v = queue[head];
        for (uint64_t e = w.Begin(v); e < w.End(v); ++e) {
          const int x = w.other[e];
          if (number[size_t(x)]) continue;
          number[size_t(x)] = ++c;
          queue.push_back(x);
        }
      }
    }
  }
  perm->vsebina = IntToText(perm->oznaka_tabele) + ". " + (strong ? "Strong " : "Weak ") +
                  (depth ? "depth " : "breadth ") + "first numbering of N" + IntToText(net.oznaka_tabele) + " (" +
                  IntToText(n) + ")";
  AppendToLog(p, "P " + IntToText(perm->oznaka_tabele) + " NUMB " + IntToText(net.oznaka_tabele) + " [" +
                     (depth ? "1" : "2") + " " + (strong ? "1" : "2") + "] (" + IntToText(n) + ")");
}

void ComputeRcmNumbering(Program& p, int start) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  std::vector<int> deg;
  CountDegrees(net, deg, DirAll);
  LineWalks w;
  CollectLineWalks(net, DirAll, WalkOrder::AtPointer, false, w);
  p.random.Randomize(p.clock);
  // order[k] is the vertex numbered k; the vertices numbered but not yet processed, order[head..i],
  // are the queue.
  std::vector<int> order(size_t(n) + 1, 0);
  std::vector<uint8_t> numbered(size_t(n) + 1, 0);
  UnnumberedVertices unnumbered(n);
  struct Collected {
    int v, deg, met;
  };
  std::vector<Collected> collected;
  int i = 0;
  bool firstComponent = true;
  // Each pass numbers one component. Here i vertices are numbered and exactly those have been
  // removed from unnumbered, so n - i remain to draw from.
  while (i < n) {
    int j;
    if (firstComponent && start >= 1 && start <= n)
      j = start;
    else
      j = unnumbered.Kth(int(p.random.Next(uint32_t(n - i))) + 1);
    firstComponent = false;
    order[size_t(++i)] = j;
    numbered[size_t(j)] = 1;
    unnumbered.Remove(j);
    // The bound i grows inside the loop as neighbours are appended; the loop ends when the
    // component is exhausted.
    for (int head = i; head <= i; ++head) {
      const int v = order[size_t(head)];
      collected.clear();
      for (uint64_t e = w.Begin(v); e < w.End(v); ++e) {
        const int x = w.other[e];
        if (numbered[size_t(x)]) continue;
        // Marked at collection, before it has a number, so that parallel lines cannot collect x
        // twice.
        numbered[size_t(x)] = 1;
        collected.push_back({x, deg[size_t(x)], int(collected.size())});
      }
      // By ascending degree; of equal degrees the one met later first.
      std::sort(collected.begin(), collected.end(), [](const Collected& a, const Collected& b) {
        // No two entries share met, so the order is fully determined. Neighbours met as 7, 4, 9
        // with degrees 3, 2, 3 are numbered in the order 4, 9, 7.
        return a.deg != b.deg ? a.deg < b.deg : a.met > b.met;
      });
      for (const Collected& c : collected) {
        order[size_t(++i)] = c.v;
        unnumbered.Remove(c.v);
      }
    }
  }
  kazclu perm = NewPartition(p, p.Partitions.PermutationList, p.Partitions.CurrentPermutation, n, false);
  perm->p = std::move(order);
  perm->vsebina = IntToText(perm->oznaka_tabele) + ". RCM numbering of N" + IntToText(net.oznaka_tabele) + " [" +
                  IntToText(start) + "] (" + IntToText(n) + ")";
  AppendToLog(p, "P " + IntToText(perm->oznaka_tabele) + " RCM " + IntToText(net.oznaka_tabele) + " " +
                     IntToText(start) + " (" + IntToText(n) + ")");
}

// Repeatedly takes vertices whose incoming lines have all been used up. With arcs 1-2, 2-3, 3-2
// only vertex 1 is taken, since 2 and 3 keep waiting for each other, and the result is false.
bool SortTopologically(const Network& net, std::vector<int>& order) {
  const int n = net.dimen;
  std::vector<int> indeg;
  CountDegrees(net, indeg, DirIn);
  LineWalks w;
  CollectLineWalks(net, DirOut, WalkOrder::AtPointer, false, w);
  // The queue is the order itself: order[head..tail] are the vertices taken in but not yet processed.
  order.assign(size_t(n) + 1, 0);
  int tail = 0;
  for (int v = 1; v <= n; ++v)
    if (indeg[size_t(v)] == 0) order[size_t(++tail)] = v;
  for (int head = 1; head <= tail; ++head) {
    const int v = order[size_t(head)];
    for (uint64_t e = w.Begin(v); e < w.End(v); ++e) {
      const int x = w.other[e];
      if (--indeg[size_t(x)] == 0) order[size_t(++tail)] = x;
    }
  }
  return tail == n;
}

int ComputeTopologicalLevels(const Network& net, const std::vector<int>& order, std::vector<int>& levels) {
  const int n = net.dimen;
  levels.assign(size_t(n) + 1, 0);
  for (int k = 1; k <= n && size_t(k) < order.size(); ++k) {
    const int v = order[size_t(k)];
    // An order from a cyclic network ends in zeros; the first of them stops the pass.
    if (v < 1 || v > n) break;
    int& lv = levels[size_t(v)];
    if (lv == 0) lv = 1;
    const LineRef t = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, t, v, DirOut); e; e = NextLineAt(net, t, e, v, DirOut)) {
      int& lw = levels[size_t(OtherLineEnd(net.line(e), v))];
      // All predecessors of v come earlier in the order, so lv is final here. With arcs 1-2, 1-3,
      // 2-3, vertex 3 first gets 2 from vertex 1 and then 3 from vertex 2.
      lw = std::max(lv + 1, lw);
    }
  }
  // Without vertices the range below is empty and has no largest element to read.
  if (n == 0) return -InfiniteInt;
  return *std::max_element(levels.begin() + 1, levels.end());
}

int ComputeDepthPartition(Program& p, kazclu& partition) {
  const Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  std::vector<int> order;
  // Tested before anything is created, so a cyclic network leaves the partition list, the caller's
  // variable and CommandResults as they were.
  if (!SortTopologically(net, order)) return 0;
  partition = NewPartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition, n, true);
  const int depth = ComputeTopologicalLevels(net, order, partition->p);
  p.CommandResults[1] = depth;
  partition->vsebina = IntToText(partition->oznaka_tabele) + ". Depth partition of N" + IntToText(net.oznaka_tabele) +
                       ", depth=" + IntToText(depth) + " (" + IntToText(n) + ")";
  AppendToLog(p, "C " + IntToText(partition->oznaka_tabele) + " DEP " + IntToText(net.oznaka_tabele) + " (" +
                     IntToText(n) + ")");
  return depth;
}

}  // namespace tulvo
