/*
 * Runs the symmetric-acyclic decomposition and the clustering with a relational constraint, then
 * cuts the cluster tree into a partition or takes a subtree out as a hierarchy. The tree travels
 * between the commands as the current partition, with its heights or sizes as the current vector,
 * so selecting other objects in between changes the input. For a tree of m entries the commands
 * take the numbers above (m + 1) / 2 as clusters. Accepted prompt values are kept in the menu
 * items once the operation has succeeded.
 */
#include "mainwindow/relconstraintmenu.h"

#include <algorithm>
#include <string>

#include "clustering/clustertree.h"
#include "clustering/relconstraint.h"
#include "clustering/symacyclic.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "model/state.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo::relconstraintmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

inline const char* const kSelectTreeAndHeights = "Select Partition with tree and Vector with heights/sizes!";

// The current partition and vector, of equal sizes; else the warning.
bool TreeAndHeights(Program& p) {
  const clu1* c = p.Partitions.CurrentPartition;
  const vec* v = p.Vectors.CurrentVector;
  if (c == nullptr || v == nullptr || c->dimen != v->dimen) {
    ShowWarning(p.dialogs, kSelectTreeAndHeights);
    return false;
  }
  return true;
}

// A number written with 4 decimals, or false when the text holds none.
bool ParseThreshold(const std::string& text, double& value) {
  if (text.empty()) return false;
  size_t used = 0;
  try {
    // The conversion throws for text that is no number and for one out of range; both count as no
    // threshold.
    value = std::stod(text, &used);
  } catch (...) {
    return false;
  }
  // Trailing text is refused: 1.5x stops after 3 of 4 characters. The value has been written by
  // then, so the result must be tested before it is used.
  return used == text.size();
}

}  // namespace

void WireRelConstraintMenu(Program& p, MainWindow& w) {
  // Size 2 is the lowest SizeCutCommand accepts. The 0 below is no node and makes
  // ExtractSubtreeCommand propose the top one.
  w.SizeofCluster1.Tag = 2;
  w.MakeHierarchy2.Tag = 0;
  w.AcyclicSymmetric1.OnClick = [&p] { SymmetricAcyclicCommand(p); };
  w.Run4.OnClick = [&p] { RelationalConstraintCommand(p); };
  w.Threshold1.OnClick = [&p] { ThresholdCutCommand(p); };
  w.SizeofCluster1.OnClick = [&p] { SizeCutCommand(p); };
  w.MakeHierarchy2.OnClick = [&p] { ExtractSubtreeCommand(p); };
  w.Options5.OnClick = [&p] { p.Form9->ShowGroup(p.Form9->relconst); };
}

void SymmetricAcyclicCommand(Program& p) {
  MainWindow& w = Window(p);
  if (!p.nets.CurrentNetwork || !p.nets.CurrentNetwork->HasVertexData()) return;
  // A false result only adds the warning; the selectors are refreshed either way.
  if (!DecomposeSymmetricAcyclic(p)) ShowWarning(p.dialogs, "There are no bidirected arcs or edges in Network.");
  FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
  FillPartitionCombo(p, p.Partitions.CurrentPartition, w.Clustering, true);
  FillHierarchyCombo(p, p.Hierarchies.CurrentHierarchy, w.Hierarchy);
}

void RelationalConstraintCommand(Program& p) {
  MainWindow& w = Window(p);
  if (!p.nets.CurrentNetwork || p.nets.CurrentNetwork->LineCount() == 0) return;
  const int kind = CheckUndirectedOrDirected(p);
  if (kind == 0) return;
  // The lists count from 0 and the clustering from 1, so the first method is passed as 1.
  if (!ClusterWithRelationalConstraint(p, kind == 1, p.Form9->method.ItemIndex() + 1,
                                       p.Form9->Strategy.ItemIndex() + 1))
    return;
  FillPartitionCombo(p, p.Partitions.CurrentPartition, w.Clustering, true);
  FillVectorCombo(p, p.Vectors.CurrentVector, w.Vector);
  AddTitleToSelector(w.Permutation, p.Partitions.CurrentPermutation->vsebina);
}

void ThresholdCutCommand(Program& p) {
  MainWindow& w = Window(p);
  if (!TreeAndHeights(p)) return;
  const clu1& c = *p.Partitions.CurrentPartition;
  const vec& v = *p.Vectors.CurrentVector;
  const int m = c.dimen;
  // With m = 7 the clusters are 5 to 7. Heights -1, 0.5 and 2 give low 0.5 and high 2, as negative
  // ones are passed over. If all are negative, low stays above high.
  double high = 0, low = InfiniteReal;
  for (int x = (m + 1) / 2 + 1; x <= m; ++x) {
    const double y = v.p[size_t(x)];
    high = std::max(high, y);
    if (y >= 0) low = std::min(low, y);
  }
  if (low > high) {  // no cluster has a height: nothing to choose from
    ShowWarning(p.dialogs, kSelectTreeAndHeights);
    return;
  }
  double threshold = 0;
  // The remembered threshold may come from another tree. Outside the range it gives way to the
  // middle, 1.25 for 0.5 to 2.
  if (!ParseThreshold(w.Threshold1.Hint(), threshold) || threshold < low || threshold > high)
    threshold = (low + high) / 2;
  if (!InputRealInRange(p.dialogs, "Input threshold value", low, high, threshold)) return;
  if (!CutClusterTreeByThreshold(p, threshold)) return;
  AddTitleToSelector(w.Clustering, p.Partitions.CurrentPartition->vsebina);
  w.Threshold1.SetHint(RealToText(threshold, 0, 4));
}

void SizeCutCommand(Program& p) {
  MainWindow& w = Window(p);
  if (!p.Partitions.CurrentPartition) {
    ShowWarning(p.dialogs, "Select Partition with tree!");
    return;
  }
  // Seven entries give k = 4 and sizes 2 to 4. Fewer than 3 entries give k below 2 and so an empty
  // range.
  const int k = (p.Partitions.CurrentPartition->dimen + 1) / 2;
  if (k < 2) {
    ShowWarning(p.dialogs, "Select Partition with tree!");
    return;
  }
  int size = w.SizeofCluster1.Tag;
  if (!InputIntegerInRange(p.dialogs, "Determine clusters", "Number of vertices in cluster: [2.." + IntToText(k) + "]",
                           size, 2, k))
    return;
  if (!CutClusterTreeBySize(p, size)) return;
  AddTitleToSelector(w.Clustering, p.Partitions.CurrentPartition->vsebina);
  w.SizeofCluster1.Tag = size;
}

void ExtractSubtreeCommand(Program& p) {
  MainWindow& w = Window(p);
  if (!TreeAndHeights(p)) return;
  const clu1& c = *p.Partitions.CurrentPartition;
  const int m = c.dimen, first = (m + 1) / 2 + 1;
  int top = 0;
  // Takes the highest parent number among the clusters as the top: parents 7, 7 and 0 of nodes 5
  // to 7 give 7.
  for (int x = first; x <= m; ++x) top = std::max(top, c.p[size_t(x)]);
  if (top < first) {  // no cluster above another: the range offered would be empty
    ShowWarning(p.dialogs, kSelectTreeAndHeights);
    return;
  }
  int node = w.MakeHierarchy2.Tag >= 1 ? w.MakeHierarchy2.Tag : top;
  if (!InputIntegerInRange(p.dialogs, "Generate Hierarchy",
                           "Select node: [" + IntToText(first) + ".." + IntToText(top) + "]", node, first, top))
    return;
  if (!ExtractClusterSubtree(p, node)) return;
  AddTitleToSelector(w.Hierarchy, p.Hierarchies.CurrentHierarchy->vsebina);
  w.MakeHierarchy2.Tag = node;
}

}  // namespace tulvo::relconstraintmenu
