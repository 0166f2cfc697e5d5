/*
 * Shrinks a network step by step and then reads the steps backwards into a hierarchy.
 * DecomposeSymmetricAcyclic records each partition with the network it belongs to, going from the
 * input to the smallest network. BuildSymmetricAcyclicHierarchy starts at that smallest network
 * and unfolds the records from last to first, so a cluster's node exists before its members are
 * added. Labels are the only link between the levels, so the "#" names must match those given by
 * the shrinking.
 */
#include "clustering/symacyclic.h"

#include <string>
#include <unordered_map>

#include "analysis/components.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/direction.h"
#include "transform/removals.h"
#include "transform/shrink.h"

namespace tulvo {

namespace {

// Returns a reference, so the empty label has to be a static object that outlives the call.
const std::string& LabelOf(const Network& net, int v) {
  static const std::string none;
  return net.HasVertexData() && net.vd[size_t(v)] ? net.vd[size_t(v)]->id : none;
}

bool IsCluster(const std::string& label) { return !label.empty() && label[0] == '#'; }

// The hierarchy being built: nodes by name (of repeated names the one made last), the last child of
// every node, and each node's own count of members (summed up the tree at the end).
class DecompositionTree {
 public:
  DecompositionTree(Program& p, const Network& N0) : index_(N0) {
    HierarchyLists& l = p.Hierarchies;
    h = NewHierarchy(p, l.HierarchyList, l.CurrentHierarchy);
    h->dimen = N0.dimen;
    nodes_.push_back(h->k);
  }
  // An unknown name falls back to the root, so its members are not lost.
  kaza Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? h->k : it->second;
  }
  // A vertex of a shrunk network (or of N0) with this label joins the node: as a child node when the
  // label names a cluster, else as the N0 vertex of that label, which is counted even when none has it.
  void Add(kaza node, const std::string& label) {
    if (IsCluster(label)) {
      kaza& last = lastChild_[node];
      // The previous last child is passed along and replaced by the new node; the map entry starts
      // as null for a node without children.
      last = AddChildNode(node, label, "", ++nextId_, node->nivo + 1, kNodePlain, 1, last);
      byName_[label] = last;
      nodes_.push_back(last);
      return;
    }
    const int v = index_.Find(label);
    if (v != 0) AppendCircular(node->cluster, v);
    ++node->num;
  }
  void SumCounts() {
    // A node is created after its parent, so going backwards completes each total before it is
    // added upwards. The loop stops before index 0, the root, which has nothing above it.
    for (size_t k = nodes_.size(); k-- > 1;) nodes_[k]->nazaj->num += nodes_[k]->num;
  }
  kazhi h;

 private:
  VertexLabelIndex index_;
  std::unordered_map<std::string, kaza> byName_;
  std::unordered_map<kaza, kaza> lastChild_;
  std::vector<kaza> nodes_;  // in order of creation, the root first
  int nextId_ = 0;
};

}  // namespace

void BuildSymmetricAcyclicHierarchy(Program& p, const Network& N0, const Network& last,
                                    const std::vector<DecompositionLevel>& levels) {
  DecompositionTree tree(p, N0);
  for (int x = 1; x <= last.dimen; ++x) tree.Add(tree.h->k, LabelOf(last, x));
  std::vector<int> cls, count, lowest;
  // Later levels contain the clusters of earlier ones, so they are unfolded first.
  for (size_t k = levels.size(); k-- > 0;) {
    const clu1& P = *levels[k].partition;
    const Network& X = *levels[k].network;
    const int n = X.dimen;
    cls.assign(size_t(n) + 1, 0);
    int total = 0, without = 0;
    CanonicalRenumberZerosApart(P.p, cls, n, total, without);
    count.assign(size_t(total) + 1, 0);
    lowest.assign(size_t(total) + 1, 0);
    for (int x = 1; x <= n; ++x) {
      const int c = cls[size_t(x)];
      if (c < 1 || c > total) continue;
      if (count[size_t(c)]++ == 0) lowest[size_t(c)] = x;
    }
    // Members of every class, in increasing order.
    std::vector<int> startAt(size_t(total) + 2, 0);
    std::vector<int> members(static_cast<size_t>(n));
    // Start offsets by running sum: class sizes 2, 1, 3 give starts 0, 2, 3 and the end 6. The
    // copy in fill moves forward while startAt keeps the bounds.
    for (int c = 1; c <= total; ++c) startAt[size_t(c) + 1] = startAt[size_t(c)] + count[size_t(c)];
    std::vector<int> fill(startAt);
    for (int x = 1; x <= n; ++x) {
      const int c = cls[size_t(x)];
      if (c >= 1 && c <= total) members[size_t(fill[size_t(c)]++)] = x;
    }
    for (int c = 1; c <= total; ++c) {
      // A class of one vertex was not turned into a cluster; the vertex shows up under its own
      // label at a higher level.
      if (count[size_t(c)] < 2) continue;
      // Names nest: a class whose lowest vertex is "#a" becomes "##a".
      kaza node = tree.Find("#" + LabelOf(X, lowest[size_t(c)]));
      for (int at = startAt[size_t(c)]; at < startAt[size_t(c) + 1]; ++at) tree.Add(node, LabelOf(X, members[size_t(at)]));
    }
  }
  tree.SumCounts();
  kazhi h = tree.h;
  const std::string n0 = IntToText(N0.oznaka_tabele), n = IntToText(N0.dimen);
  h->vsebina = IntToText(h->oznaka_tabele) + ". Symmetric-Acyclic Decomposition of N" + n0 + " (" + n + ")";
  AppendToLog(p, "H " + IntToText(h->oznaka_tabele) + " SYMACIKL " + n0 + " (" + n + ")");
}

bool DecomposeSymmetricAcyclic(Program& p) {
  Network* N0 = p.nets.CurrentNetwork;
  if (N0 == nullptr) return false;
  if (!N0->HasVertexData()) {
    ShowWarning(p.dialogs, "Network without vertex labels cannot be decomposed!");
    return false;
  }
  // References to the program's current pointers, so each step below works on what the step before
  // it made current.
  Network*& current = p.nets.CurrentNetwork;
  clu1*& partition = p.Partitions.CurrentPartition;
  Network* S = N0;  // the last shrunk network
  Network* converted = nullptr;
  std::vector<DecompositionLevel> levels;
  for (;;) {
    Network* X = current;
    BidirectedArcsToEdges(p, current, true, BidirectedMin, false);
    converted = current;
    RemoveLoopsOrMultipleLines(p, current, false, true, 1, false);
    RemoveAllEdgesOrArcs(p, current, true, false, false);
    // Without remaining edges nothing is left to shrink at this stage; converted then serves for
    // the strong components.
    if (current->LineCount() == 0) break;
    ComputeComponentPartition(p, partition, 2, 1, false);
    clu1* weak = partition;
    // The edges-only network served just to find the components; the shrinking needs the converted
    // network with its arcs.
    current = converted;
    if (!ShrinkNetworkByPartition(p, current, 1, 0, 0, false, false)) return false;
    S = current;
    levels.push_back({weak, X});
  }
  current = converted;
  const int strong = ComputeComponentPartition(p, partition, 1, 1, false);
  // As many components as vertices means that each stands alone and there is no cycle to shrink.
  if (strong < converted->dimen) {
    clu1* cycles = partition;
    // The partition was computed on the converted network but is applied to the one it came from,
    // which has the same vertices.
    current = S;
    Network* X = S;
    if (!ShrinkNetworkByPartition(p, current, 1, 0, 0, false, false)) return false;
    S = current;
    levels.push_back({cycles, X});
  }
  if (levels.empty()) return false;
  BuildSymmetricAcyclicHierarchy(p, *N0, *S, levels);
  return true;
}

}  // namespace tulvo
