/*
 * Turns a dissimilarity network into a tree of n - 1 merges and delivers it as a dendrogram file,
 * a permutation and a hierarchy. The command fills a packed triangle from the line values, fixes
 * the coefficients, and lets the merge loop consume that triangle. The merge record it returns
 * then drives all three outputs, linked by names: numbers below kMergeNameBase are vertices,
 * larger ones point back to an earlier step. The file is written and closed before the permutation
 * and hierarchy are made, so a failed write leaves neither behind.
 */
#include "clustering/hiercluster.h"

#include <cmath>

#include "clustering/clusterdendro.h"
#include "model/core.h"
#include "model/logline.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"

namespace tulvo {

namespace {

// Upper bound for the neighbour searches. They compare with strict <, so a dissimilarity of 1e30
// or more is never recorded as nearest.
constexpr double kFar = 1e30;


}  // namespace

LanceWilliams MethodCoefficients(int method, double alpha1, double alpha2, double beta, double gamma) {
  LanceWilliams c;
  c.method = method;
  switch (method) {
    case kClusterGeneral:
      c.alpha1 = alpha1, c.alpha2 = alpha2, c.beta = beta, c.gamma = gamma;
      // Tests the sum of squares, so negative values cannot cancel out: a lone 0.0005 gives 2.5e-7
      // and takes the defaults, a lone 0.01 gives 1e-4 and is kept.
      if (alpha1 * alpha1 + alpha2 * alpha2 + beta * beta + gamma * gamma < 1e-6)
        c.alpha1 = 0.625, c.alpha2 = 0.625, c.beta = -0.25, c.gamma = 0;
      break;
    // With beta 0, gamma -0.5 yields the smaller distance: for 2 and 6, 1 + 3 - 0.5 * 4 = 2. Gamma
    // 0.5 in the next case yields 6.
    case kClusterMinimum: c.alpha1 = 0.5, c.alpha2 = 0.5, c.beta = beta, c.gamma = -0.5; break;
    case kClusterMaximum: c.alpha1 = 0.5, c.alpha2 = 0.5, c.beta = beta, c.gamma = 0.5; break;
    default: c.beta = beta, c.gamma = gamma; break;  // Average and Ward set theirs per merge
  }
  return c;
}

std::string ClusteringMethodText(const LanceWilliams& c) {
  switch (c.method) {
    case kClusterGeneral:
      return "General " + RealToText(c.alpha1, 0, 2) + " " + RealToText(c.alpha2, 0, 2) + " " +
             RealToText(c.beta, 0, 2) + " " + RealToText(c.gamma, 0, 2);
    case kClusterMinimum: return "Minimum";
    case kClusterMaximum: return "Maximum";
    case kClusterAverage: return "Average";
    case kClusterWard: return "Ward";
    default: return "Ward^2";
  }
}

// Each active slot remembers its nearest other slot, so a step scans the slots for the smallest
// distance instead of the whole triangle. The merged cluster reuses slot h; slot e leaves the list
// and is not read again. c is a private copy because some methods rewrite it during the loop.
ClusterMerges AgglomerateClusters(std::vector<double>& d, int n, LanceWilliams c) {
  const int64_t nn = n;
  auto D = [&](int a, int b) -> double& { return d[size_t(PackedTriangleIndex(a, b, nn))]; };
  std::vector<int> name(size_t(n) + 1), size(size_t(n) + 1, 1), nearest(size_t(n) + 1, 0);
  std::vector<double> nearestDist(size_t(n) + 1, kFar);
  // The active slots as a singly linked list: next[0] is the head, 0 ends it.
  std::vector<int> next(size_t(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    name[size_t(i)] = i;
    next[size_t(i - 1)] = i;
    double best = kFar;
    int at = 0;
    for (int m = 1; m <= n; ++m)
      if (m != i && D(i, m) < best) best = D(i, m), at = m;
    nearest[size_t(i)] = at;
    nearestDist[size_t(i)] = best;
  }
  ClusterMerges out;
  out.level.assign(size_t(n) + 1, 0);
  out.left.assign(size_t(n) + 1, 0);
  out.right.assign(size_t(n) + 1, 0);
  const bool ward = c.method == kClusterWard || c.method == kClusterWardSquared;
  for (int s = 1; s < n; ++s) {
    int h = 0;
    double l = kFar;
    for (int k = next[0]; k != 0; k = next[size_t(k)])
      if (nearestDist[size_t(k)] < l) l = nearestDist[size_t(k)], h = k;
    // The level recorded for such a merge is then kFar itself.
    if (h == 0) h = next[0], l = nearestDist[size_t(h)];  // every value at or beyond the far bound
    int e = nearest[size_t(h)];
    // While s < n at least two slots are active, so another slot always exists here.
    if (e == 0 || e == h) {  // no neighbour left in reach: take the next active slot
      e = next[0] == h ? next[size_t(h)] : next[0];
    }
    // Unlink h and e.
    for (int prev = 0, k = next[0]; k != 0;) {
      const int after = next[size_t(k)];
      if (k == h || k == e) {
        // prev stays put after a removal, so neighbouring slots both go: from 1, 2, 3 without 1
        // and 2, next[0] becomes 2 and then 3.
        next[size_t(prev)] = after;
      } else {
        prev = k;
      }
      k = after;
    }
    // Sizes from before the merge; they are added together only at the end of the step.
    const double nh = size[size_t(h)], ne = size[size_t(e)];
    if (c.method == kClusterAverage) c.alpha1 = nh / (nh + ne), c.alpha2 = ne / (nh + ne);
    double bestF = kFar;
    int bestK = 0;
    for (int k = next[0]; k != 0; k = next[size_t(k)]) {
      if (ward) {
        // Weights depend on the size of k, so they change within the loop. Three single vertices
        // give 2/3, 2/3 and -1/3.
        const double nk = size[size_t(k)], w = nh + ne + nk;
        c.alpha1 = (nh + nk) / w, c.alpha2 = (ne + nk) / w, c.beta = -nk / w;
      }
      // Both old distances must be read before D(h, k) is overwritten with the new one.
      const double dh = D(h, k), de = D(e, k);
      const double f = c.alpha1 * dh + c.alpha2 * de + c.beta * l + c.gamma * std::fabs(dh - de);
      D(h, k) = f;
      if (f < bestF) bestF = f, bestK = k;
      // The remembered neighbour has just been merged away, so k searches again. Slot h is still
      // unlinked and is skipped here; the comparison with f below brings it back in.
      if (nearest[size_t(k)] == h || nearest[size_t(k)] == e) {
        double best = kFar;
        int at = 0;
        for (int x = next[0]; x != 0; x = next[size_t(x)])
          if (x != k && D(k, x) < best) best = D(k, x), at = x;
        nearest[size_t(k)] = at;
        nearestDist[size_t(k)] = best;
      }
      if (f < nearestDist[size_t(k)]) nearestDist[size_t(k)] = f, nearest[size_t(k)] = h;
    }
    // Relinked only after the loop, and at the head, so on equal distances the newest cluster is
    // picked first in the next step.
    next[size_t(h)] = next[0];
    next[0] = h;
    nearestDist[size_t(h)] = bestF;
    nearest[size_t(h)] = bestK;
    out.level[size_t(s)] = l;
    // Must run before the name and size of h are updated, since it records the two clusters as
    // they were.
    if (size[size_t(h)] < size[size_t(e)]) {
      out.left[size_t(s)] = name[size_t(e)], out.right[size_t(s)] = name[size_t(h)];
    } else {
      out.left[size_t(s)] = name[size_t(h)], out.right[size_t(s)] = name[size_t(e)];
    }
    name[size_t(h)] = kMergeNameBase + s;
    size[size_t(h)] += size[size_t(e)];
  }
  return out;
}

namespace {

// The merge tree as a hierarchy: a node per merge (named by its number, id the same) and a leaf per
// vertex ("v" and its number), children left before right; each node's name carries its level.
void BuildClusteringHierarchy(Core& p, const ClusterMerges& m, int n) {
  HierarchyLists& l = p.Hierarchies;
  kazhi h = NewHierarchy(p, l.HierarchyList, l.CurrentHierarchy);
  h->dimen = n;
  std::vector<kaza> nodeOfStep(size_t(n) + 1, nullptr);
  nodeOfStep[size_t(n - 1)] = h->k;
  h->k->num = n;
  // Going from the last merge down, a parent is visited before its children, because a merge only
  // refers to earlier steps. The node of step k therefore exists when its turn comes.
  for (int k = n - 1; k >= 1; --k) {
    kaza node = nodeOfStep[size_t(k)];
    node->ime += " [" + RealToText(m.level[size_t(k)], 0, 2) + "]";
    kaza last = nullptr;
    for (int child : {m.left[size_t(k)], m.right[size_t(k)]}) {
      if (child >= kMergeNameBase) {
        last = AddChildNode(node, IntToText(child), "", child, node->nivo + 1, kNodePlain, 1, last);
        nodeOfStep[size_t(child - kMergeNameBase)] = last;
      } else {
        std::string label = IntToText(child);
        label.insert(label.begin(), 'v');
        last = AddChildNode(node, label, "", child, node->nivo + 1, kNodePlain, 1, last);
        last->num = 1;
        AppendCircular(last->cluster, child);
      }
    }
  }
  // The count of a merge node is the number of vertices below it.
  std::vector<int> sizeOf(size_t(n) + 1, 0);
  // Upwards this time, so the totals of both children are ready before their parent needs them.
  for (int k = 1; k < n; ++k) {
    int total = 0;
    for (int child : {m.left[size_t(k)], m.right[size_t(k)]})
      total += child >= kMergeNameBase ? sizeOf[size_t(child - kMergeNameBase)] : 1;
    sizeOf[size_t(k)] = total;
    nodeOfStep[size_t(k)]->num = total;
  }
}

}  // namespace

bool RunHierarchicalClustering(Core& p, int method, const std::string& fileName, int labelMode, double alpha1,
                               double alpha2, double beta, double gamma) {
  Network* netp = p.nets.CurrentNetwork;
  if (netp == nullptr) {
    ShowWarning(p.dialogs, "Input is network (matrix) of dissimilarities!");
    return false;
  }
  const Network& net = *netp;
  const int n = net.dimen;
  if (n < 2) {
    ShowWarning(p.dialogs, "At least two vertices are needed for hierarchical clustering!");
    return false;
  }
  if (n > kMaxClusteredVertices) {
    ShowWarning(p.dialogs, "Hierarchical clustering takes at most " + IntToText(kMaxClusteredVertices) + " vertices!");
    return false;
  }
  if (method < kClusterGeneral || method > kClusterWardSquared) method = kClusterWard;
  // One extra cell because positions start at 1. The count needs 64 bits: 99999 vertices give
  // 4999950000 cells.
  const int64_t cells = PackedTriangleSize(n) + 1;
  if (!FitsInMemory(p, uint64_t(cells) * sizeof(double))) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    return false;
  }
  std::vector<double> d(size_t(cells), 0.0);
  // The last line first, then from the first line on: of parallel lines the one visited last stays.
  if (net.l) {
    const Line& last = net.line(net.l);
    // Direction is lost: lines i to j and j to i share a cell. Loops land on the diagonal, which
    // the merge loop never reads.
    d[size_t(PackedTriangleIndex(last.i, last.j, n))] = last.val;
    for (LineRef e = net.line(net.l).nextl; e != net.l; e = net.line(e).nextl) {
      const Line& L = net.line(e);
      d[size_t(PackedTriangleIndex(L.i, L.j, n))] = L.val;
    }
  }
  const LanceWilliams c = MethodCoefficients(method, alpha1, alpha2, beta, gamma);
  // Only a notice; the clustering goes on. The default coefficients sum to exactly 1 and do not
  // trigger it.
  if (method == kClusterGeneral && c.alpha1 + c.alpha2 + c.beta < 1) p.dialogs.Information("Nonmonotonic method!");
  // The merge levels stay in squared units in the outputs: 3 is clustered as 9.
  if (method == kClusterWardSquared)
    for (double& x : d) x *= x;
  ClusterMerges m = AgglomerateClusters(d, n, c);
  // Swapping with an empty vector releases the triangle's memory before the outputs are built.
  std::vector<double>().swap(d);
  m.level[size_t(n)] = 0;

  const DendrogramLayout layout = ReadDendrogramLayout(p, n, m.level[size_t(n - 1)]);
  const std::string shown = DendrogramFileName(fileName);
  const std::string target = shown.empty() || shown[0] == '/' ? shown : p.state.WorkingDir + "/" + shown;
  p.DataFile.Close();
  p.FileIsUtf8 = false;
  if (!WritableFileName(shown) || !p.DataFile.Create(target, false)) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + shown);
    return false;
  }
  const std::string methodText = ClusteringMethodText(c);
  const std::vector<int> order = WriteClusteringDendrogram(p, net, m, n, methodText, labelMode, layout);
  // Checked because a write error may surface only when buffered data is flushed.
  if (!p.DataFile.Close()) {
    ShowWarning(p.dialogs, "It is not possible to write to file " + shown);
    return false;
  }

  PartitionLists& pl = p.Partitions;
  kazclu perm = NewPartition(p, pl.PermutationList, pl.CurrentPermutation, n, false);
  perm->p = order;
  const std::string of = "] of N" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
  perm->vsebina = IntToText(perm->oznaka_tabele) + ". Hierarchical Clustering Permutation [" + methodText + of;
  BuildClusteringHierarchy(p, m, n);
  kazhi h = p.Hierarchies.CurrentHierarchy;
  h->vsebina = IntToText(h->oznaka_tabele) + ". Hierarchical Clustering [" + methodText + of;

  std::string line =
      "H " + IntToText(h->oznaka_tabele) + " HIERCL " + IntToText(net.oznaka_tabele) + " " + IntToText(method) + " ";
  // Logs the coefficients actually used, so all zeros on input appear as the defaults.
  if (method == kClusterGeneral)
    for (double x : {c.alpha1, c.alpha2, c.beta, c.gamma}) line += LogReal(x, 0, 2) + " ";
  line += IntToText(labelMode) + " " + fileName + " (" + IntToText(n) + ")";
  AppendToLog(p, line);
  return true;
}

}  // namespace tulvo
