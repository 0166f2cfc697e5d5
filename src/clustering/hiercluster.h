// Agglomerative hierarchical clustering of a dissimilarity network by the six Lance-Williams methods: the
// merge loop with its nearest-neighbour lists, and the command that turns the merges into an EPS
// dendrogram, a permutation of the vertices in the dendrogram's order and a hierarchy of the merges.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tulvo {

class Core;

// Methods: 1 General (alpha1, alpha2, beta, gamma as given), 2 Minimum, 3 Maximum, 4 Average, 5 Ward,
// 6 Ward^2 (Ward on squared dissimilarities).
inline constexpr int kClusterGeneral = 1, kClusterMinimum = 2, kClusterMaximum = 3, kClusterAverage = 4,
                     kClusterWard = 5, kClusterWardSquared = 6;

// The name of the cluster made at merge step s; vertices are named by their numbers below it.
inline constexpr int kMergeNameBase = 100000;
// The most vertices a clustering takes: vertex numbers must stay below the merge names.
inline constexpr int kMaxClusteredVertices = kMergeNameBase - 1;

// The 1-based position of the unordered pair (i, j) of 1..n in the packed upper triangle with diagonal:
// row 1 holds (1,1)..(1,n), row 2 starts at n + 1.
inline int64_t PackedTriangleIndex(int64_t i, int64_t j, int64_t n) {
  if (i > j) std::swap(i, j);
  return j + (2 * n - i) * (i - 1) / 2;
}
inline int64_t PackedTriangleSize(int64_t n) { return n * (n + 1) / 2; }

// The n - 1 merges: level[s] the dissimilarity at which step s merged left[s] (the larger cluster, or
// the one kept in its slot on equal sizes) with right[s]; names are vertex numbers or kMergeNameBase + s.
// Entry n holds 0, 0, 0.
struct ClusterMerges {
  std::vector<double> level;
  std::vector<int> left, right;
};

// The coefficients a method uses (General: all four near 0 become 0.625, 0.625, -0.25, 0).
struct LanceWilliams {
  int method = kClusterWard;
  double alpha1 = 0, alpha2 = 0, beta = 0, gamma = 0;
};
LanceWilliams MethodCoefficients(int method, double alpha1, double alpha2, double beta, double gamma);
// "General 0.50 0.50 0.00 0.00", "Minimum", "Maximum", "Average", "Ward", "Ward^2".
std::string ClusteringMethodText(const LanceWilliams& c);

// The merge loop on the packed triangle d (index 1..PackedTriangleSize(n), changed in place; Ward^2
// expects it squared already). n >= 2.
ClusterMerges AgglomerateClusters(std::vector<double>& d, int n, LanceWilliams c);

// HIERCL: clusters the vertices of the current network by its line values (a pair without a line is at
// 0), writes the dendrogram (label mode 1 labels, 2 numbers) and makes the permutation and the hierarchy.
// Refuses (message, nothing made, nothing logged) without a network, with fewer than 2 or more than
// kMaxClusteredVertices vertices, when the triangle does not fit in memory, or when the file cannot be
// written.
bool RunHierarchicalClustering(Core& p, int method, const std::string& fileName, int labelMode, double alpha1,
                               double alpha2, double beta, double gamma);

}  // namespace tulvo
