/*
 * Turns a tree of clusters stored as a parent partition into a cut partition or a hierarchy. The
 * public routines first rebuild the two children of the clusters, which also proves that parents
 * have higher numbers than their children. That order replaces recursion: a scan upwards sees
 * children before parents, and a scan downwards sees parents before children. The two cuts label
 * the clusters that qualify, push the labels down to the vertices and renumber them, while the
 * extraction marks the nodes below one cluster and copies them into hierarchy nodes. New objects
 * are made only after the checks have passed.
 */
#include "clustering/clustertree.h"

#include <string>
#include <vector>

#include "model/core.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/logline.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "model/vector.h"

namespace tulvo {

namespace {

inline const std::string kNotATree = "Partition is not a tree of clusters!";
inline const std::string kSelectTreeAndHeights = "Select Partition with tree and Vector with heights/sizes!";

// The tree of the current partition: m nodes, n vertices, the two children of every cluster.
struct ClusterTree {
  // Nodes 1..n are vertices and n+1..m clusters. The child arrays are indexed by node number, and
  // 0 means no child.
  int m = 0, n = 0;
  std::vector<int> left, right;
  bool HasChildren(int x) const { return left[size_t(x)] != 0; }
};

// Reads the children of the tree partition after checking that it is one.
bool ReadClusterTree(Core& p, const clu1* part, ClusterTree& t) {
  if (part == nullptr) {
    ShowWarning(p.dialogs, "Select Partition with tree!");
    return false;
  }
  const int m = part->dimen;
  // Joining n vertices pairwise takes n - 1 clusters, so the size is odd: m = 7 means 4 vertices
  // and clusters 5 to 7.
  if (m < 1 || m % 2 == 0) {
    ShowWarning(p.dialogs, kNotATree);
    return false;
  }
  t.m = m;
  t.n = (m + 1) / 2;
  t.left.assign(size_t(m) + 1, 0);
  t.right.assign(size_t(m) + 1, 0);
  for (int x = 1; x <= m; ++x) {
    const int up = part->p[size_t(x)];
    if (up == 0) continue;
    // The range tests come before the child lookup, so that a bad parent number never indexes the
    // array. A filled right place means a third child. Demanding up > x also rules out cycles.
    if (up <= t.n || up > m || up <= x || t.right[size_t(up)] != 0) {
      ShowWarning(p.dialogs, kNotATree);
      return false;
    }
    (t.left[size_t(up)] == 0 ? t.left : t.right)[size_t(up)] = x;
  }
  // A single child is refused, but a cluster with no children is accepted and later passed over.
  for (int x = t.n + 1; x <= m; ++x)
    if (t.left[size_t(x)] != 0 && t.right[size_t(x)] == 0) {
      ShowWarning(p.dialogs, kNotATree);
      return false;
    }
  return true;
}

// The heights: the current vector, of the tree's size.
const vec* Heights(Core& p, const clu1* part) {
  const vec* h = p.Vectors.CurrentVector;
  if (h == nullptr || part == nullptr || h->dimen != part->dimen) {
    ShowWarning(p.dialogs, kSelectTreeAndHeights);
    return nullptr;
  }
  return h;
}

// Every node under a labelled cluster takes the label of the highest such cluster above it.
void PushLabelsDown(const ClusterTree& t, std::vector<int>& label) {
  // Going down from the top, a label given by a higher cluster overwrites the one a lower cluster
  // had, before that lower cluster passes its own on. A label of -1 means the cluster does not
  // qualify and passes nothing.
  for (int x = t.m; x > t.n; --x)
    if (label[size_t(x)] != -1 && t.HasChildren(x))
      label[size_t(t.left[size_t(x)])] = label[size_t(t.right[size_t(x)])] = label[size_t(x)];
}

// The vertices' labels renumbered 1, 2, ... (0 stays 0) into a new current partition of n vertices;
// returns it after the report line of its number of clusters.
kazclu MakeCutPartition(Core& p, const ClusterTree& t, const std::vector<int>& label) {
  PartitionLists& l = p.Partitions;
  kazclu made = NewPartition(p, l.PartitionList, l.CurrentPartition, t.n, true);
  // Only places 0..n are copied, which leaves the labels of the clusters out of the renumbering.
  std::vector<int> vertices(label.begin(), label.begin() + t.n + 1);
  // The result is the next unused class number, so the number of clusters is one less.
  const int next = CanonicalRenumber(vertices, made->p, t.n, false);
  ReportLine(p, " Number of clusters: " + IntToText(next - 1));
  return made;
}

}  // namespace

bool CutClusterTreeByThreshold(Core& p, double threshold) {
  // This pointer still leads to the tree after the new partition has become current, and the name
  // and the log line take the tree's number from it.
  const clu1* tree = p.Partitions.CurrentPartition;
  ClusterTree t;
  if (!ReadClusterTree(p, tree, t)) return false;
  const vec* h = Heights(p, tree);
  if (h == nullptr) return false;
  BeginReport(p, "Making partition from hierarchical clustering according to threshold value");
  std::vector<int> label(size_t(t.m) + 1, 0);
  for (int x = t.n + 1; x <= t.m; ++x) {
    const double y = h->p[size_t(x)];
    // Vertices start with label 0 and keep it when no qualifying cluster lies above them. With 5 =
    // (1,2) at height 1, 6 = (3,4) at height 2, 7 = (5,6) at height 5 and threshold 3, clusters 5
    // and 6 qualify and the vertices get classes 1, 1, 2, 2.
    label[size_t(x)] = y >= 0 && y <= threshold ? x : -1;
  }
  PushLabelsDown(t, label);
  kazclu made = MakeCutPartition(p, t, label);
  const std::string T = IntToText(tree->oznaka_tabele), H = IntToText(h->oznaka_tabele), n = IntToText(t.n);
  made->vsebina = IntToText(made->oznaka_tabele) + ". Partition from C" + T + " and V" + H + " [th=" +
                  RealToText(threshold, 0, 2) + "] (" + n + ")";
  AppendToLog(p, "C " + IntToText(made->oznaka_tabele) + " CRCTHRES " + T + " " + H + " " +
                     LogReal(threshold, 0, 4) + " (" + n + ")");
  EndReport(p);
  return true;
}

bool CutClusterTreeBySize(Core& p, int size) {
  const clu1* tree = p.Partitions.CurrentPartition;
  ClusterTree t;
  if (!ReadClusterTree(p, tree, t)) return false;
  BeginReport(p, "Making partition from  hierarchical clustering according to cluster size");
  std::vector<int> count(size_t(t.m) + 1, -1);
  for (int x = 1; x <= t.n; ++x) count[size_t(x)] = 1;
  // The upward scan has both child counts ready when it reaches their parent.
  for (int x = t.n + 1; x <= t.m; ++x)
    if (t.HasChildren(x)) count[size_t(x)] = count[size_t(t.left[size_t(x)])] + count[size_t(t.right[size_t(x)])];
  std::vector<int> label(size_t(t.m) + 1, 1);
  // With 5 = (1,2), 6 = (5,3), 7 = (6,4) and size 3, only cluster 6 qualifies: vertices 1, 2 and 3
  // share class 1 and vertex 4 gets 0.
  for (int x = t.n + 1; x <= t.m; ++x) label[size_t(x)] = count[size_t(x)] == size ? x : -1;
  PushLabelsDown(t, label);
  // A cluster's number is at least 2, so a vertex still labelled 1 was reached by no qualifying
  // cluster.
  for (int x = 1; x <= t.n; ++x)
    if (label[size_t(x)] == 1) label[size_t(x)] = 0;
  kazclu made = MakeCutPartition(p, t, label);
  const std::string T = IntToText(tree->oznaka_tabele), n = IntToText(t.n);
  made->vsebina = IntToText(made->oznaka_tabele) + ". Partition from C" + T + " [n=" + IntToText(size) + "] (" + n +
                  ")";
  AppendToLog(p, "C " + IntToText(made->oznaka_tabele) + " CRCNUM " + T + " " + IntToText(size) + " (" + n + ")");
  EndReport(p);
  return true;
}

bool ExtractClusterSubtree(Core& p, int node) {
  const clu1* tree = p.Partitions.CurrentPartition;
  ClusterTree t;
  if (!ReadClusterTree(p, tree, t)) return false;
  const vec* h = Heights(p, tree);
  if (h == nullptr) return false;
  if (node <= t.n || node > t.m || !t.HasChildren(node)) {
    ShowWarning(p.dialogs, "Node " + IntToText(node) + " is not a cluster of the tree!");
    return false;
  }
  BeginReport(p, "Extracting subtree as hierarchy");
  // A cluster child stands before a vertex child.
  for (int x = t.n + 1; x <= t.m; ++x)
    if (t.HasChildren(x) && t.left[size_t(x)] <= t.n && t.right[size_t(x)] > t.n)
      std::swap(t.left[size_t(x)], t.right[size_t(x)]);
  // Marks spread from the chosen cluster to its children in one downward scan, so everything
  // outside the subtree stays unmarked.
  std::vector<uint8_t> marked(size_t(t.m) + 1, 0);
  marked[size_t(node)] = 1;
  for (int x = t.m; x > t.n; --x)
    if (marked[size_t(x)] && t.HasChildren(x)) marked[size_t(t.left[size_t(x)])] = marked[size_t(t.right[size_t(x)])] = 1;
  HierarchyLists& l = p.Hierarchies;
  kazhi hi = NewHierarchy(p, l.HierarchyList, l.CurrentHierarchy);
  hi->dimen = t.n;
  // The hierarchy node of every cluster, by its number (its id).
  std::vector<kaza> nodeOf(size_t(t.m) + 1, nullptr);
  // The root that came with the new hierarchy stands for the chosen cluster itself.
  nodeOf[size_t(node)] = hi->k;
  // The list is later read backwards, so that a node's count is complete before it is added to its
  // parent. For 6 = (5,3) and 5 = (1,2) the nodes are made as 5, 3, 1, 2; backwards, 2 and 1 give
  // 5 a count of 2, then 3 and 5 give the root 3.
  std::vector<kaza> made;  // in order of creation: parents before children
  // A cluster's hierarchy node is made while its parent is handled, and the parent has the higher
  // number, so nodeOf is filled by the time x gets there.
  for (int x = node; x > t.n; --x) {
    if (!marked[size_t(x)]) continue;
    kaza at = nodeOf[size_t(x)];
    at->ime += " [" + RealToText(h->p[size_t(x)], 0, 2) + "]";
    kaza last = nullptr;
    for (int child : {t.left[size_t(x)], t.right[size_t(x)]}) {
      if (child > t.n) {
        last = AddChildNode(at, IntToText(child), "", child, at->nivo + 1, kNodePlain, 1, last);
        nodeOf[size_t(child)] = last;
      } else {
        last = AddChildNode(at, "v" + IntToText(child), "", child, at->nivo + 1, kNodePlain, 1, last);
        // A vertex node counts itself and holds its own number as its only member.
        last->num = 1;
        AppendCircular(last->cluster, child);
      }
      made.push_back(last);
    }
  }
  // Every node counts the vertices below it, as one count up to the root per vertex would give.
  for (size_t k = made.size(); k-- > 0;) made[k]->nazaj->num += made[k]->num;
  const std::string T = IntToText(tree->oznaka_tabele), H = IntToText(h->oznaka_tabele), n = IntToText(t.n);
  hi->vsebina = IntToText(hi->oznaka_tabele) + ". Hierarchy from C" + T + " and V" + H + " [" + IntToText(node) +
                "] (" + n + ")";
  AppendToLog(p, "H " + IntToText(hi->oznaka_tabele) + " CRCHIER " + T + " " + H + " " + IntToText(node) + " (" +
                     n + ")");
  EndReport(p);
  return true;
}

}  // namespace tulvo
