// The cluster tree left by clustering with a relational constraint (a tree partition of m = 2n - 1
// nodes, the parent of every node or 0, and its heights vector) turned into ordinary objects: partitions
// cut at a height or at a cluster size, and the subtree under one cluster as a hierarchy.
//
// Children are rebuilt from the tree partition alone: scanning the nodes upwards, the first child met of
// a node is its left child, the second its right child. Every routine first checks that the current
// partition is such a tree (odd size, parents above their children and among the clusters, every cluster
// with no child or two) and refuses it with a message otherwise, making and logging nothing.
#pragma once

namespace tulvo {

class Core;

// CRCTHRES: the vertices under the highest cluster whose height lies in [0, threshold] share a class;
// needs the heights as the current vector (of the tree's size).
bool CutClusterTreeByThreshold(Core& p, double threshold);
// CRCNUM: the vertices under the highest cluster of exactly `size` vertices share a class.
bool CutClusterTreeBySize(Core& p, int size);
// CRCHIER: the subtree under cluster `node` as a new current hierarchy; needs the heights as the
// current vector.
bool ExtractClusterSubtree(Core& p, int node);

}  // namespace tulvo
